#include "diagnostics/engine/refusals.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kovir {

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

std::string CommandRefusedText(std::string_view naming, std::uint8_t code) {
  return "ЭБУ отклонил команду: " + std::string(naming) + ": " + RefusalReasonText(code);
}

std::string IdentificationRefusedText(std::uint8_t code) {
  return "ЭБУ отклонил запрос идентификации: " + RefusalReasonText(code);
}

std::string CommandUnansweredText(std::string_view naming) {
  return "ЭБУ не ответил на команду: " + std::string(naming);
}

std::string IdentificationUnansweredText() { return "ЭБУ не ответил на запрос идентификации"; }

std::string RequestRefusedText(std::uint8_t code) {
  return "ЭБУ отклонил запрос: " + RefusalReasonText(code);
}

std::string RequestAnsweredOtherwiseText(std::span<const std::uint8_t> request) {
  return "Ответ ЭБУ не соответствует запросу: " + PlainText(request, true);
}

namespace {

// A request whose refusal the user is told: a command of the user, a link of the identification.
bool TellsTheUser(const SpelledRequest& request) {
  return IsUsersCommand(request.purpose) || request.purpose == RequestPurpose::Identification;
}

}  // namespace

RefusalWatch::Counted RefusalWatch::CountedAs(const SpelledRequest& request) {
  return {request.purpose, request.command, request.bytes};
}

void RefusalWatch::Written(const SpelledRequest& request) {
  // Every request written is one the ECU may ask to wait for afresh: its own wait bound starts.
  pendingSinceMs_.reset();
  if (request.purpose == RequestPurpose::Start) {
    restarting_ = true;
    return;
  }
  if (TellsTheUser(request)) {
    if (CountedAs(request) != counted_) {
      counted_ = CountedAs(request);
      refusals_ = 0;
    }
  } else if (!restarting_) {
    refusals_ = 0;  // the panel's own request in the command's place: the command is over
  }
  restarting_ = false;
}

RefusalWatch::Verdict RefusalWatch::Judge(const SpelledRequest& inFlight,
                                          const ReceivedAnswer& answer, std::uint32_t nowMs) {
  // The answer answers the request in flight: a negative one refuses what went out last.
  const bool refusal = answer.length >= 3 && answer.bytes[0] == 0x7F;
  const bool toldToTheUser = TellsTheUser(inFlight);
  // Only a request told to the user has its refusals counted; any other answer leaves the count
  // of the request counted alone.
  if (toldToTheUser && CountedAs(inFlight) != counted_) {
    counted_ = CountedAs(inFlight);
    refusals_ = 0;
  }
  if (!refusal) {
    if (toldToTheUser) refusals_ = 0;
    pendingSinceMs_.reset();
    return Verdict::None;
  }
  code_ = answer.bytes[2];
  if (code_ == ResponsePendingCode) {
    // The ECU has the request, whatever it is for, and asks for time: nothing else may go out
    // before its answer, or two requests would be at the ECU.
    if (!pendingSinceMs_) pendingSinceMs_ = nowMs;
    if (nowMs - *pendingSinceMs_ < PendingLimitMs) return Verdict::Wait;
    pendingSinceMs_.reset();
    if (!toldToTheUser) return Verdict::None;  // the panel's own request: given up unsaid
    refusals_ = 0;
    return Verdict::GiveUp;
  }
  pendingSinceMs_.reset();
  if (!toldToTheUser) return Verdict::None;
  if (++refusals_ < 2) return Verdict::RepeatOnce;
  refusals_ = 0;
  return Verdict::End;
}

}  // namespace kovir
