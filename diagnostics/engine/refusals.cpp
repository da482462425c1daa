#include "diagnostics/engine/refusals.h"

#include <cstdio>

namespace kovir {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string RefusalReasonText(std::uint8_t code) {
  switch (code) {
    case 0x11:
      return "сервис не поддерживается";
    case 0x12:
      return "подфункция не поддерживается";
    case 0x22:
      return "условия не выполнены";
    case 0x31:
      return "значение вне допустимого диапазона";
    case 0x33:
      return "доступ запрещен";
    default: {
      char number[8];
      std::snprintf(number, sizeof number, "%02X", static_cast<unsigned>(code));
      return std::string("код ") + number;
    }
  }
}

std::string CommandRefusedText(std::uint8_t code) {
  return "ЭБУ отклонил команду: " + RefusalReasonText(code);
}

std::string IdentificationRefusedText(std::uint8_t code) {
  return "ЭБУ отклонил запрос идентификации: " + RefusalReasonText(code);
}

std::optional<std::uint8_t> RequestService(std::string_view text) {
  if (text.starts_with("DD:")) {
    // "DD:" count ":" bytes
    const std::size_t colon = text.find(':', 3);
    if (colon == std::string_view::npos) return std::nullopt;
    text.remove_prefix(colon + 1);
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.size() < 2) return std::nullopt;
  const int high = HexDigit(text[0]);
  const int low = HexDigit(text[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<std::uint8_t>(high * 16 + low);
}

void RefusalWatch::Sent(RequestPurpose purpose, std::uint8_t command, std::string_view request) {
  const std::optional<std::uint8_t> service = RequestService(request);
  // The same command going out again keeps its count: that is the repeat.
  if (purpose != purpose_ || command != command_ || service != service_) refusals_ = 0;
  purpose_ = purpose;
  command_ = command;
  service_ = service;
}

RefusalWatch::Verdict RefusalWatch::Judge(const ReceivedAnswer& answer) {
  const bool refusal = answer.length >= 3 && answer.bytes[0] == 0x7F;
  const bool ofWhatWasAsked = purpose_ != RequestPurpose::Other && service_ &&
                              refusal && answer.bytes[1] == *service_;
  if (!ofWhatWasAsked) {
    refusals_ = 0;
    return Verdict::None;
  }
  code_ = answer.bytes[2];
  if (code_ == ResponsePendingCode) return Verdict::Wait;
  if (++refusals_ < 2) return Verdict::RepeatOnce;
  refusals_ = 0;
  return Verdict::End;
}

}  // namespace kovir
