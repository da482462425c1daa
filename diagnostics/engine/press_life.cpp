#include "diagnostics/engine/press_life.h"

#include <string>
#include <utility>

#include "diagnostics/engine/refusals.h"

namespace kovir {

namespace {

bool Positive(const PressedCommand& pressed, const ReceivedAnswer& answer) {
  return answer.bytes[0] == static_cast<std::uint8_t>(pressed.request.bytes[0] + 0x40);
}

// The ECU's negative answer with its reason code: a refusal, or its "response pending".
std::optional<std::uint8_t> NegativeCode(const ReceivedAnswer& answer) {
  if (answer.bytes[0] != 0x7F || answer.length < 3) return std::nullopt;
  return answer.bytes[2];
}

// The ECU's refusal of the request (not its "response pending"): its reason code.
std::optional<std::uint8_t> Refusal(const ReceivedAnswer& answer) {
  const std::optional<std::uint8_t> code = NegativeCode(answer);
  return code == ResponsePendingCode ? std::nullopt : code;
}

}  // namespace

PressedCommand& PressLife::Take(PressedCommand command, bool heldByWait) {
  command.written = false;
  command.answered = false;
  command.unansweredWrites = 0;
  command.refusal.reset();
  command.heldByWait = heldByWait;
  command.replacedByClick = false;
  session_.CommandState = command.code;
  session_.Pressed = std::move(command);
  return *session_.Pressed;
}

void PressLife::Replaced(const SpelledRequest* inFlight) {
  PressedCommand* pressed = Pending();
  if (pressed == nullptr) return;
  // Written, and its exchange still open: its answer may yet carry it out.
  if (pressed->written && !pressed->answered && inFlight != nullptr &&
      IsWriteOf(*pressed, *inFlight)) {
    SettleReplaced(nullptr);  // one before it has had its exchange closed already
    replaced_ = std::move(*session_.Pressed);
    session_.Pressed.reset();
    session_.CommandState = Command::None;
    return;
  }
  // Never written, it is told, so that the user does not take it for carried out; written, it
  // is told by its true end: its answer never came, or the ECU refused it.
  End(NotWrittenReplaced);
}

bool PressLife::IsWriteOf(const PressedCommand& pressed, const SpelledRequest& request) {
  return IsUsersCommand(request.purpose) && request.command == pressed.code &&
         request.AsksTheEcu() && request.bytes == pressed.request.bytes;
}

bool PressLife::IsPendingWrite(const SpelledRequest& request) const {
  const PressedCommand* pressed = Pending();
  return pressed != nullptr && IsWriteOf(*pressed, request);
}

void PressLife::Written(const SpelledRequest& request) {
  if (!request.AsksTheEcu()) return;
  // A replaced press's exchange is over once another request goes out in its place.
  SettleReplaced(nullptr);
  if (PressedCommand* pressed = Pending(); pressed && IsWriteOf(*pressed, request)) {
    pressed->written = true;
  }
}

void PressLife::Answered(const SpelledRequest& inFlight, const ReceivedAnswer& answer,
                         bool asksToWait) {
  if (replaced_) SettleReplaced(IsWriteOf(*replaced_, inFlight) ? &answer : nullptr);
  PressedCommand* pressed = Pending();
  if (pressed == nullptr) return;
  if (IsWriteOf(*pressed, inFlight)) {
    // The ECU speaks again: the press's silence so far is over, and its positive answer is its
    // outcome.
    pressed->unansweredWrites = 0;
    if (Positive(*pressed, answer)) {
      pressed->answered = true;
      pressed->refusal.reset();
    } else if (const std::optional<std::uint8_t> refusal = Refusal(answer)) {
      pressed->refusal = refusal;
    }
  } else if (asksToWait && !pressed->written) {
    // The ECU asks to wait for the request before the command: that is what holds it.
    pressed->heldByWait = true;
  }
}

void PressLife::TimedOut(const SpelledRequest* inFlight) {
  PressedCommand* pressed = Pending();
  if (pressed == nullptr || inFlight == nullptr || !IsWriteOf(*pressed, *inFlight)) return;
  // One the ECU has taken up once goes on as before: its outcome came.
  if (pressed->answered) return;
  // Refused, then met by silence: the refusal is its end, whatever the line does next.
  if (pressed->refusal || ++pressed->unansweredWrites >= 2) End(NotWrittenNoAnswer);
}

void PressLife::SettleReplaced(const ReceivedAnswer* answer) {
  if (!replaced_) return;
  PressedCommand pressed = std::move(*replaced_);
  replaced_.reset();
  if (answer != nullptr) {
    if (Positive(pressed, *answer)) return;
    const std::optional<std::uint8_t> code = NegativeCode(*answer);
    if (code == ResponsePendingCode) {
      replaced_ = std::move(pressed);  // the ECU has it and asks to wait: still open
      return;
    }
    if (code) pressed.refusal = code;
  }
  observer_.ShowRefusal(RequestPurpose::Command, PressedCommandEndText(pressed, NotWrittenNoAnswer));
}

const PressedCommand* PressLife::WriteDue(std::uint32_t inMs) {
  const PressedCommand* pressed = Pending();
  if (pressed == nullptr) return nullptr;
  const std::uint32_t at = clock_.TickCount() - pressed->pressedAtMs + inMs;
  if (!pressed->written) {
    if (at <= PressedCommandFirstWriteMs) return pressed;
    EndLate();
    return nullptr;
  }
  if (at <= PressedCommandLifeMs) return pressed;
  End(NotWrittenNoAnswer);
  return nullptr;
}

std::uint32_t PressLife::FirstWriteTimeLeft() const {
  const PressedCommand* pressed = Pending();
  if (pressed == nullptr) return 0;
  const std::uint32_t sincePress = clock_.TickCount() - pressed->pressedAtMs;
  return sincePress >= PressedCommandFirstWriteMs ? 0 : PressedCommandFirstWriteMs - sincePress;
}

void PressLife::FirstWriteTimeOver() {
  // A write that was due within the time has gone out before this is taken.
  const PressedCommand* pressed = Pending();
  if (pressed == nullptr || pressed->written ||
      clock_.TickCount() - pressed->pressedAtMs < PressedCommandFirstWriteMs) {
    return;
  }
  EndLate();
}

void PressLife::End(std::string_view unwrittenReason) {
  const PressedCommand* pressed = Pending();
  if (pressed == nullptr) return;
  // Its own answer carried it out: nothing to tell.
  const bool tell = !pressed->answered;
  const std::string text = PressedCommandEndText(*pressed, unwrittenReason);
  session_.Pressed.reset();
  session_.CommandState = Command::None;
  if (tell) observer_.ShowRefusal(RequestPurpose::Command, text);
}

}  // namespace kovir
