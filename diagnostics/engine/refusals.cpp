#include "diagnostics/engine/refusals.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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

std::string CommandUnansweredText() { return "ЭБУ не ответил на команду"; }

std::string IdentificationUnansweredText() { return "ЭБУ не ответил на запрос идентификации"; }

std::string RequestRefusedText(std::uint8_t code) {
  return "ЭБУ отклонил запрос: " + RefusalReasonText(code);
}

namespace {

// The first bytes of a request text, plain ("30 0A 06 01", "2101") or in the PLN adapter's form
// ("DD:04:300A0601"), up to the first character that is no hexadecimal pair.
std::vector<std::uint8_t> RequestHead(std::string_view text, std::size_t most) {
  std::vector<std::uint8_t> bytes;
  if (text.starts_with("DD:")) {
    // "DD:" count ":" bytes
    const std::size_t colon = text.find(':', 3);
    if (colon == std::string_view::npos) return bytes;
    text.remove_prefix(colon + 1);
  }
  while (bytes.size() < most) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.size() < 2) break;
    const int high = HexDigit(text[0]);
    const int low = HexDigit(text[1]);
    if (high < 0 || low < 0) break;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    text.remove_prefix(2);
  }
  return bytes;
}

// How many bytes after the service name what is asked for, where the positive answer repeats
// them: the local identifier, the session or routine, the identification option.
std::size_t RepeatedIdentifierLength(std::uint8_t service) {
  switch (service) {
    case 0x10:  // start diagnostic session
    case 0x1A:  // read ECU identification
    case 0x21:  // read data by local identifier
    case 0x30:  // input/output control by local identifier
    case 0x31:  // routine control
    case 0x3B:  // write data by local identifier
      return 1;
    case 0x22:  // read data by identifier
    case 0x2E:  // write data by identifier
    case 0x2F:  // input/output control by identifier
      return 2;
    default:
      return 0;
  }
}

}  // namespace

std::optional<std::uint8_t> RequestService(std::string_view text) {
  const std::vector<std::uint8_t> head = RequestHead(text, 1);
  if (head.empty()) return std::nullopt;
  return head[0];
}

std::string RequestKey(std::string_view request) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string key;
  for (const std::uint8_t byte : RequestHead(request, request.size())) {
    key.push_back(Digits[byte >> 4]);
    key.push_back(Digits[byte & 0x0F]);
  }
  return key;
}

bool AnswersRequest(std::string_view request, const ReceivedAnswer& answer) {
  if (answer.length == 0) return false;
  const std::vector<std::uint8_t> head = RequestHead(request, 3);
  if (head.empty()) return false;
  const std::uint8_t service = head[0];
  const std::uint8_t first = answer.bytes[0];
  if (first == 0xC1 || first == 0xC2 || first == 0x85) return true;
  if (first == 0x7F) return answer.length >= 2 && answer.bytes[1] == service;
  if (first != static_cast<std::uint8_t>(service + 0x40)) return false;
  // An answer too short to carry the identifier is not told apart by it.
  const std::size_t repeated = std::min(RepeatedIdentifierLength(service), head.size() - 1);
  for (std::size_t k = 1; k <= repeated && k < answer.length; ++k) {
    if (answer.bytes[k] != head[k]) return false;
  }
  return true;
}

void RefusalWatch::Sent(RequestPurpose purpose, std::uint8_t command, std::string_view request) {
  const std::optional<std::uint8_t> service = RequestService(request);
  // The same command going out again keeps its count: that is the repeat.
  if (purpose != purpose_ || command != command_ || service != service_) {
    refusals_ = 0;
    pendingSinceMs_.reset();
  }
  purpose_ = purpose;
  command_ = command;
  service_ = service;
}

RefusalWatch::Verdict RefusalWatch::Judge(const ReceivedAnswer& answer, std::uint32_t nowMs) {
  const bool refusal = answer.length >= 3 && answer.bytes[0] == 0x7F;
  const bool ofWhatWasAsked = purpose_ != RequestPurpose::Other && service_ &&
                              refusal && answer.bytes[1] == *service_;
  if (!ofWhatWasAsked) {
    refusals_ = 0;
    pendingSinceMs_.reset();
    return Verdict::None;
  }
  code_ = answer.bytes[2];
  if (code_ == ResponsePendingCode) {
    if (!pendingSinceMs_) pendingSinceMs_ = nowMs;
    if (nowMs - *pendingSinceMs_ < PendingLimitMs) return Verdict::Wait;
    pendingSinceMs_.reset();
    refusals_ = 0;
    return Verdict::GiveUp;
  }
  pendingSinceMs_.reset();
  if (++refusals_ < 2) return Verdict::RepeatOnce;
  refusals_ = 0;
  return Verdict::End;
}

}  // namespace kovir
