#include "diagnostics/engine/press_life.h"

#include <algorithm>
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

void PressLife::Written(const SpelledRequest& request, std::uint64_t writeMark) {
  if (!request.AsksTheEcu()) return;
  // A replaced press's exchange is over once another request goes out in its place.
  SettleReplaced(nullptr);
  if (PressedCommand* pressed = Pending(); pressed && IsWriteOf(*pressed, request)) {
    pressed->written = true;
    pressed->lastWriteMark = writeMark;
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
  Tell(std::move(pressed), NotWrittenNoAnswer);
}

bool PressLife::Watches(std::uint64_t writeMark, std::uint64_t lastWriteMark) const {
  if (writeMark == 0) return false;
  for (const PressedCommand& told : untakenTold_) {
    if (told.lastWriteMark == writeMark) return true;
  }
  const PressedCommand* pressed = Pending();
  return pressed != nullptr && pressed->written && !pressed->answered &&
         pressed->lastWriteMark == writeMark && writeMark != lastWriteMark;
}

void PressLife::WatchedExchangeCame(std::uint64_t writeMark, const ReceivedAnswer* answer) {
  const auto told = std::find_if(untakenTold_.begin(), untakenTold_.end(),
                                 [writeMark](const PressedCommand& pressed) {
                                   return pressed.lastWriteMark == writeMark;
                                 });
  if (told != untakenTold_.end()) {
    const PressedCommand pressed = std::move(*told);
    untakenTold_.erase(told);
    std::string text = PressedCommandUnansweredText(pressed);
    if (answer != nullptr && Positive(pressed, *answer)) {
      text = PressedCommandCarriedOutLateText(pressed);
    } else if (const std::optional<std::uint8_t> refusal =
                   answer != nullptr ? Refusal(*answer) : std::nullopt) {
      text = PressedCommandRefusedText(pressed, *refusal);
    }
    observer_.ShowRefusal(RequestPurpose::Command, text);
    return;
  }
  PressedCommand* pressed = Pending();
  if (pressed == nullptr || pressed->lastWriteMark != writeMark || answer == nullptr) return;
  // The adapter held its write and gave its exchange back after a later one: carried out, it is
  // never written again; refused that late, it is not repeated.
  if (Positive(*pressed, *answer)) {
    pressed->answered = true;
    End(NotWrittenNoAnswer);
  } else if (const std::optional<std::uint8_t> refusal = Refusal(*answer)) {
    pressed->refusal = refusal;
    End(NotWrittenNoAnswer);
  }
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
  if (Pending() == nullptr) return;
  PressedCommand pressed = std::move(*session_.Pressed);
  session_.Pressed.reset();
  session_.CommandState = Command::None;
  // Its own answer carried it out: nothing to tell.
  if (!pressed.answered) Tell(std::move(pressed), unwrittenReason);
}

void PressLife::Tell(PressedCommand pressed, std::string_view unwrittenReason) {
  // The adapter still holds its last write: the ECU may yet get it, so no word says what the ECU
  // did; the write's exchange will.
  pressed.writeUntaken =
      pressed.written && writeUntaken_ && writeUntaken_(pressed.lastWriteMark);
  observer_.ShowRefusal(RequestPurpose::Command, PressedCommandEndText(pressed, unwrittenReason));
  if (!pressed.writeUntaken) return;
  // A link that never gives the exchanges back keeps no more than a few watched.
  constexpr std::size_t MostWatched = 16;
  if (untakenTold_.size() == MostWatched) untakenTold_.erase(untakenTold_.begin());
  untakenTold_.push_back(std::move(pressed));
}

}  // namespace kovir
