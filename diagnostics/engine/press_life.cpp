#include "diagnostics/engine/press_life.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "diagnostics/engine/refusals.h"
#include "diagnostics/engine/request_in_flight.h"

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

// Whether a message that answers no request in flight is the command's own outcome: its positive
// answer carrying back what the answer of its service carries of it (70 0A 06 and the state to
// 30 0A 06 01; 71 10 and the routine's status to 31 10 12 00 20), or a refusal of its service
// (not its "response pending").
bool OwnOutcome(const PressedCommand& pressed, const ReceivedAnswer& answer,
                RoutineNaming naming) {
  const std::vector<std::uint8_t>& request = pressed.request.bytes;
  if (request.empty()) return false;
  if (Refusal(answer)) return answer.bytes[1] == request[0];
  return CarriesAllBack(request, answer, naming);
}

bool IsResponsePending(const ReceivedAnswer* answer) {
  return answer != nullptr && NegativeCode(*answer) == ResponsePendingCode;
}

// What an exchange closed without an answer leaves known of the press's write: cut short, or
// nothing known; the ECU's silence is known only from the adapter's "NO DATA" after the echo.
void NoteClosed(PressedCommand& pressed, ExchangeClose how) {
  if (how == ExchangeClose::Interrupted) pressed.interrupted = true;
  if (how == ExchangeClose::Unknown) pressed.writeUntaken = true;
}

}  // namespace

PressedCommand& PressLife::Take(PressedCommand command, bool heldByWait) {
  command.written = false;
  command.writes = 0;
  command.answered = false;
  command.unansweredWrites = 0;
  command.refusal.reset();
  command.heldByWait = heldByWait;
  command.replacedByClick = false;
  command.clickReason = {};
  command.writeUntaken = false;
  command.interrupted = false;
  command.openAtLinkEnd = false;
  command.answerAmbiguous = false;
  command.watchedUntilMs.reset();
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
  owed_.Written(request.bytes, IsUsersCommand(request.purpose), writeMark);
  // A replaced press's exchange is over once another request goes out in its place.
  SettleReplaced(nullptr);
  if (PressedCommand* pressed = Pending(); pressed && IsWriteOf(*pressed, request)) {
    pressed->written = true;
    ++pressed->writes;
    pressed->lastWriteMark = writeMark;
  }
}

void PressLife::Answered(const SpelledRequest& inFlight, const ReceivedAnswer& answer,
                         bool asksToWait) {
  owed_.NewAnswer();
  if (!asksToWait) owed_.TakenFor(inFlight.bytes, answer);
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
  // A positive that may be its own has come: written again, the device would move twice. It
  // ends told that it may have been carried out.
  // Refused, then met by silence: the refusal is its end, whatever the line does next.
  if (pressed->answerAmbiguous || pressed->refusal || ++pressed->unansweredWrites >= 2) {
    End(NotWrittenNoAnswer);
  }
}

void PressLife::SettleReplaced(const ReceivedAnswer* answer, ExchangeClose how) {
  if (!replaced_) return;
  PressedCommand pressed = std::move(*replaced_);
  replaced_.reset();
  if (answer == nullptr) NoteClosed(pressed, how);
  if (answer != nullptr) {
    if (Positive(pressed, *answer)) {
      owed_.Settled(pressed.request.bytes);
      return;
    }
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
  for (const PressedCommand& told : watched_) {
    if (told.lastWriteMark == writeMark) return true;
  }
  const PressedCommand* pressed = Pending();
  return pressed != nullptr && pressed->written && !pressed->answered &&
         pressed->lastWriteMark == writeMark && writeMark != lastWriteMark;
}

void PressLife::TellOutcome(const PressedCommand& pressed, const ReceivedAnswer* answer) {
  std::string text = PressedCommandUnansweredText(pressed);
  if (answer != nullptr && Positive(pressed, *answer)) {
    owed_.Settled(pressed.request.bytes);
    text = PressedCommandCarriedOutLateText(pressed);
  } else if (const std::optional<std::uint8_t> refusal =
                 answer != nullptr ? Refusal(*answer) : std::nullopt) {
    text = PressedCommandRefusedText(pressed, *refusal);
  }
  if (answer == nullptr || !Positive(pressed, *answer)) RememberToldNotCarriedOut(pressed);
  observer_.ShowRefusal(RequestPurpose::Command, text);
}

void PressLife::RememberToldNotCarriedOut(PressedCommand pressed) {
  if (toldNotCarriedOut_.size() == MostWatched) {
    toldNotCarriedOut_.erase(toldNotCarriedOut_.begin());
  }
  toldNotCarriedOut_.push_back(std::move(pressed));
}

bool PressLife::AnswersAnotherRequest(const SpelledRequest& inFlight,
                                      const ReceivedAnswer& answer) const {
  if (NegativeCode(answer) || !inFlight.AsksTheEcu()) return false;
  // The ECU answers what it was asked last: an answer that carries back the request in flight is
  // its own, whatever earlier command it could be the answer of too; but it answers in the order it
  // was asked, so one that carries back an earlier write still owed, which the line's order
  // settles (a slow poll, the command written in its repeat slot), is that write's, and the command
  // waits for an answer of its own.
  if (CarriesBack(inFlight.bytes, answer, naming_)) {
    return IsUsersCommand(inFlight.purpose) && owed_.AnswersAnEarlierWrite(inFlight.bytes, answer);
  }
  const auto carries = [&](const std::vector<std::uint8_t>& other) {
    return !other.empty() && other != inFlight.bytes && CarriesAllBack(other, answer, naming_);
  };
  const auto answersPress = [&](const PressedCommand& pressed) {
    return carries(pressed.request.bytes);
  };
  const PressedCommand* pending = PendingWritten();
  if (std::ranges::any_of(watched_, answersPress) || (replaced_ && answersPress(*replaced_)) ||
      (pending != nullptr && answersPress(*pending)) ||
      std::ranges::any_of(toldNotCarriedOut_, answersPress)) {
    return true;
  }
  // A command is never carried out by another request's answer (the communication's start
  // answered late, C1 to an 81 written before).
  return IsUsersCommand(inFlight.purpose) && owed_.CarriesAllBackAWritten(inFlight.bytes, answer);
}

bool PressLife::IsOpenWrite(const SpelledRequest& request) const {
  const PressedCommand* pressed = PendingWritten();
  return (pressed != nullptr && IsWriteOf(*pressed, request)) ||
         (replaced_ && IsWriteOf(*replaced_, request));
}

void PressLife::EndAllButOpen(const SpelledRequest* openWrite) {
  const auto open = [&](const PressedCommand& pressed) {
    return (openWrite != nullptr && IsWriteOf(pressed, *openWrite)) || ExchangeOwed(pressed);
  };
  if (replaced_ && !open(*replaced_)) SettleReplaced(nullptr);
  const PressedCommand* pressed = PendingWritten();
  if (pressed == nullptr || !open(*pressed)) End(NotWrittenLinkStopped);
}

bool PressLife::AdapterOwesAnExchange() const {
  const auto owed = [this](const PressedCommand& pressed) { return ExchangeOwed(pressed); };
  const PressedCommand* pressed = PendingWritten();
  return (pressed != nullptr && owed(*pressed)) || (replaced_ && owed(*replaced_)) ||
         std::ranges::any_of(watched_, owed);
}

void PressLife::EndAtLinkEnd(const SpelledRequest* openWrite, bool owedIsOpen) {
  const auto open = [&](const PressedCommand& pressed) {
    return (openWrite != nullptr && IsWriteOf(pressed, *openWrite)) ||
           (owedIsOpen && ExchangeOwed(pressed));
  };
  if (replaced_) {
    if (open(*replaced_)) {
      PressedCommand pressed = std::move(*replaced_);
      replaced_.reset();
      pressed.openAtLinkEnd = true;
      Tell(std::move(pressed), NotWrittenLinkStopped);
    } else {
      SettleReplaced(nullptr);
    }
  }
  if (PressedCommand* pressed = Pending();
      pressed != nullptr && PendingWritten() == pressed && open(*pressed)) {
    pressed->openAtLinkEnd = true;
  }
  End(NotWrittenLinkStopped);
}

void PressLife::WatchedExchangeCame(std::uint64_t writeMark, const ReceivedAnswer* answer,
                                    ExchangeClose how) {
  owed_.NewAnswer();
  // The ECU asks to wait: the outcome is still to come.
  if (IsResponsePending(answer)) return;
  const auto told = std::find_if(watched_.begin(), watched_.end(),
                                 [writeMark](const PressedCommand& pressed) {
                                   return pressed.lastWriteMark == writeMark;
                                 });
  if (told != watched_.end()) {
    // Neither the ECU's answer nor its known silence (the exchange ended at a later line's echo,
    // or by another text of the adapter's): the answer may still come, out of its place, soon.
    if (answer == nullptr && how != ExchangeClose::EcuSilent) {
      if (!told->watchedUntilMs) told->watchedUntilMs = clock_.TickCount() + WatchedAfterExchangeMs;
      return;
    }
    const PressedCommand pressed = std::move(*told);
    watched_.erase(told);
    TellOutcome(pressed, answer);
    return;
  }
  PressedCommand* pressed = Pending();
  if (pressed == nullptr || pressed->lastWriteMark != writeMark) return;
  if (answer == nullptr) {
    // Cut short, the write may have reached the ECU: the press ends now, never written again.
    // Otherwise, whatever ends it later, its end tells what this exchange left known.
    if (how == ExchangeClose::Interrupted) {
      EndClosedWithoutAnswer(how);
    } else {
      NoteClosed(*pressed, how);
    }
    return;
  }
  // The adapter held its write and gave its exchange back after a later one: carried out, it is
  // never written again; refused that late, it is not repeated.
  if (Positive(*pressed, *answer)) {
    pressed->answered = true;
    owed_.Settled(pressed->request.bytes);
    End(NotWrittenNoAnswer);
  } else if (const std::optional<std::uint8_t> refusal = Refusal(*answer)) {
    pressed->refusal = refusal;
    End(NotWrittenNoAnswer);
  }
}

void PressLife::ForgetWatchedPastTheirTime() {
  const std::uint32_t now = clock_.TickCount();
  // A command of the same service written after it, whose exchange the adapter has passed on:
  // the adapter passes the exchanges in the order written, so until then no message of that
  // command's has come; from then on its refusal, or the same command's answer, would read alike.
  const auto writtenLater = [this](const PressedCommand& told, const PressedCommand* other) {
    return other != nullptr && other->written && other->lastWriteMark > told.lastWriteMark &&
           !other->request.bytes.empty() && !told.request.bytes.empty() &&
           other->request.bytes[0] == told.request.bytes[0] &&
           !(exchangeOwed_ && exchangeOwed_(other->lastWriteMark));
  };
  std::vector<bool> forget(watched_.size(), false);
  for (std::size_t k = 0; k < watched_.size(); ++k) {
    PressedCommand& pressed = watched_[k];
    // The adapter still owes its write's exchange: its answer comes in its place, before a later
    // write's.
    if (exchangeOwed_ && exchangeOwed_(pressed.lastWriteMark)) continue;
    if (pressed.lastWriteMark == 0) {
      // A link that marks no write: its answer is looked for a short while.
      if (!pressed.watchedUntilMs) pressed.watchedUntilMs = now + WatchedAfterExchangeMs;
      forget[k] = static_cast<std::int32_t>(now - *pressed.watchedUntilMs) > 0;
      continue;
    }
    // Its exchange came without its answer (cut short by the adapter) or was lost: its answer is
    // told whenever it comes within the session, until a later write of its service, passed on,
    // makes a message of that service no longer its own for sure.
    forget[k] = writtenLater(pressed, Pending()) ||
                writtenLater(pressed, replaced_ ? &*replaced_ : nullptr) ||
                std::any_of(watched_.begin(), watched_.end(), [&](const PressedCommand& other) {
                  return writtenLater(pressed, &other);
                });
  }
  std::vector<PressedCommand> kept;
  for (std::size_t k = 0; k < watched_.size(); ++k) {
    if (!forget[k]) kept.push_back(std::move(watched_[k]));
  }
  watched_ = std::move(kept);
}

void PressLife::MessageHeard(const ReceivedAnswer& answer, bool pollMayCarryIt,
                             const SpelledRequest* inFlight, bool inFlightsPlace) {
  owed_.NewAnswer();
  // Whether the message may be the answer of the command's write in flight: it stood in that
  // write's place, or that write is a repeat and it may answer an earlier one.
  const auto mayAnswerTheWrite = [&](const PressedCommand& pressed) {
    return inFlight == nullptr || !IsWriteOf(pressed, *inFlight) || inFlightsPlace ||
           pressed.writes > 1;
  };
  if (inFlight != nullptr && IsUsersCommand(inFlight->purpose) &&
      owed_.AnswersAnEarlierWrite(inFlight->bytes, answer)) {
    // The answer of an earlier write, come while the command is in flight: it names no press.
    // Where it stood in the command's place it may be the command's own all the same: the command
    // is never written again, and it is carried out by a second answer that the line's order
    // gives it, or else told that it may have been carried out.
    owed_.SettleEarlierWrite(inFlight->bytes, answer);
    for (PressedCommand* open : {Pending(), replaced_ ? &*replaced_ : nullptr}) {
      if (open != nullptr && IsWriteOf(*open, *inFlight) && mayAnswerTheWrite(*open)) {
        open->answerAmbiguous = true;
      }
    }
    return;
  }
  // The pending press's own positive answer, as it reads, that could as well be another request's:
  // it names the press only if its own answer never comes, and it is never written again.
  PressedCommand* pending = Pending();
  const bool ambiguous = pending != nullptr && pending->written && !pending->answered &&
                         !NegativeCode(answer) && OwnOutcome(*pending, answer, naming_) &&
                         mayAnswerTheWrite(*pending) && ReadsAlikeForAnother(*pending, answer);
  // Whatever comes while a request is in flight and does not answer it (on the K-line, before its
  // echo) is no answer of that write. A press whose first write it is keeps waiting for its own;
  // one whose repeat it is was written before, and its command carried back is that write's
  // answer: carried out, it is never written again.
  const bool named = Heard(answer, pollMayCarryIt, [&](const PressedCommand& pressed) {
    if (!OwnOutcome(pressed, answer, naming_)) return false;
    const bool positive = Positive(pressed, answer);
    if (inFlight != nullptr && IsWriteOf(pressed, *inFlight) &&
        !(positive && pressed.writes > 1)) {
      return false;
    }
    return !(positive && ReadsAlikeForAnother(pressed, answer));
  });
  if (ambiguous && Pending() == pending) pending->answerAmbiguous = true;
  // No press took it: it is the answer of the one request still owed that it carries back, if one.
  if (!named) owed_.HeardOutOfPlace(answer);
}

bool PressLife::ReadsAlikeForAnother(const PressedCommand& pressed,
                                     const ReceivedAnswer& answer) const {
  const auto pressAlike = [&](const PressedCommand& other) {
    return other.request.bytes != pressed.request.bytes &&
           CarriesAllBack(other.request.bytes, answer, naming_);
  };
  // A press told refused or unanswered whose every write is past the time its answer can come
  // (its writes all go out within its life from the click) makes nothing ambiguous any more.
  const auto toldAlike = [&](const PressedCommand& other) {
    return clock_.TickCount() - other.pressedAtMs <=
               PressedCommandLifeMs + AnswersOwed::LongestLateAnswerMs &&
           pressAlike(other);
  };
  const PressedCommand* pending = PendingWritten();
  return owed_.OwedAlike(pressed.request.bytes, answer) ||
         std::ranges::any_of(watched_, pressAlike) || (replaced_ && pressAlike(*replaced_)) ||
         (pending != nullptr && pressAlike(*pending)) ||
         std::ranges::any_of(toldNotCarriedOut_, toldAlike);
}

bool PressLife::MayAnswerAnother(const ReceivedAnswer& answer) const {
  const auto carries = [&](const PressedCommand& pressed) {
    return CarriesBack(pressed.request.bytes, answer, naming_);
  };
  const PressedCommand* pending = PendingWritten();
  return owed_.CarriesBackAnOwed(answer) || std::ranges::any_of(watched_, carries) ||
         (replaced_ && carries(*replaced_)) || (pending != nullptr && carries(*pending)) ||
         std::ranges::any_of(toldNotCarriedOut_, carries);
}

void PressLife::EndedWriteAnswered(const SpelledRequest& write, const ReceivedAnswer& answer) {
  // Taken as that write's answer: the press whose request it was, not another whose answer reads
  // alike.
  (void)Heard(answer, false, [&](const PressedCommand& pressed) {
    return pressed.request.bytes == write.bytes && OwnOutcome(pressed, answer, naming_);
  });
}

bool PressLife::Heard(const ReceivedAnswer& answer, bool pollMayCarryIt,
                      const std::function<bool(const PressedCommand&)>& answers) {
  ForgetWatchedPastTheirTime();
  // The oldest press it answers: the adapter passes the exchanges on in the order written.
  const auto told = std::find_if(watched_.begin(), watched_.end(), answers);
  if (told != watched_.end()) {
    const PressedCommand pressed = std::move(*told);
    watched_.erase(told);
    TellOutcome(pressed, &answer);
    return true;
  }
  if (replaced_ && answers(*replaced_)) {
    SettleReplaced(&answer);
    return true;
  }
  PressedCommand* pressed = Pending();
  if (pressed != nullptr && pressed->written && !pressed->answered && answers(*pressed)) {
    // Its answer came out of its place (behind echoes of later lines, or late): carried out, it
    // is never written again; refused, it ends told.
    if (Positive(*pressed, answer)) {
      pressed->answered = true;
      owed_.Settled(pressed->request.bytes);
    } else {
      pressed->refusal = Refusal(answer);
    }
    End(NotWrittenNoAnswer);
    return true;
  }
  // A command told refused or unanswered that the ECU carried out after all (slower than the
  // answer time-out, or at the repeat after its refusal): its positive answer says so, once. A
  // refusal tells nothing new: it was not carried out.
  if (pollMayCarryIt || NegativeCode(answer)) return false;
  const auto late = std::ranges::find_if(toldNotCarriedOut_, answers);
  if (late == toldNotCarriedOut_.end()) return false;
  const PressedCommand carriedOut = std::move(*late);
  toldNotCarriedOut_.erase(late);
  owed_.Settled(carriedOut.request.bytes);
  observer_.ShowRefusal(RequestPurpose::Command, PressedCommandCarriedOutLateText(carriedOut));
  return true;
}

std::optional<std::uint32_t> PressLife::LifeLeftMs(const PressedCommand& pressed,
                                                   const SpelledRequest* inFlightInTime) const {
  const std::uint32_t since = clock_.TickCount() - pressed.pressedAtMs;
  if (since < PressedCommandLifeMs) return PressedCommandLifeMs - since;
  // A write still within its answer time is no silence yet: its exchange tells the end (its
  // answer, or the time-out after which no write of the press is due any more).
  if (inFlightInTime != nullptr && IsWriteOf(pressed, *inFlightInTime)) return std::nullopt;
  return 0;
}

const PressedCommand* PressLife::PendingWritten() const {
  const PressedCommand* pressed = Pending();
  return pressed != nullptr && pressed->written && !pressed->answered ? pressed : nullptr;
}

std::optional<std::uint32_t> PressLife::NextLifeMarkInMs(
    const SpelledRequest* inFlightInTime) const {
  std::optional<std::uint32_t> next;
  for (const PressedCommand* pressed :
       {PendingWritten(), replaced_ ? &*replaced_ : nullptr}) {
    if (pressed == nullptr) continue;
    const std::optional<std::uint32_t> left = LifeLeftMs(*pressed, inFlightInTime);
    if (left && (!next || *left < *next)) next = left;
  }
  return next;
}

void PressLife::LifeMarksDue(const SpelledRequest* inFlightInTime) {
  // Told now: its silence known, or its outcome not known (the adapter still owes the exchange)
  // and watched.
  if (replaced_ && LifeLeftMs(*replaced_, inFlightInTime) == 0u) SettleReplaced(nullptr);
  if (const PressedCommand* pressed = PendingWritten();
      pressed != nullptr && LifeLeftMs(*pressed, inFlightInTime) == 0u) {
    End(NotWrittenNoAnswer);
  }
}

void PressLife::EndClosedWithoutAnswer(ExchangeClose how) {
  PressedCommand* pressed = Pending();
  if (pressed == nullptr) return;
  NoteClosed(*pressed, how);
  End(NotWrittenNoAnswer);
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
  // The adapter still owes its last write's exchange, or closed it with a text of its own: the ECU
  // may have it or get it yet, so no word says what the ECU did; its answer will, when it comes.
  pressed.interrupted = pressed.written && pressed.interrupted;
  pressed.writeUntaken =
      pressed.written && !pressed.interrupted &&
      (pressed.writeUntaken || (exchangeOwed_ && exchangeOwed_(pressed.lastWriteMark)));
  observer_.ShowRefusal(RequestPurpose::Command, PressedCommandEndText(pressed, unwrittenReason));
  // The link ends with it: nothing more of it will be heard.
  if (pressed.openAtLinkEnd) return;
  if (!pressed.writeUntaken && !pressed.interrupted) {
    // Told refused or unanswered: an ECU slower than the answer time-out may carry a write of it
    // out yet (the first one, or the repeat after its refusal).
    if (pressed.written) RememberToldNotCarriedOut(std::move(pressed));
    return;
  }
  // A link that never gives the exchanges back keeps no more than a few watched.
  if (watched_.size() == MostWatched) watched_.erase(watched_.begin());
  // Its exchange closed already (cut short): its answer, if any, comes soon or never.
  if (pressed.interrupted) pressed.watchedUntilMs = clock_.TickCount() + WatchedAfterExchangeMs;
  watched_.push_back(std::move(pressed));
}

}  // namespace kovir
