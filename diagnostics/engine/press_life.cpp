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
  // (A positive answer of its service: its service + 0x40.)
  return !pressed.request.bytes.empty() &&
         answer.bytes[0] == static_cast<std::uint8_t>(pressed.request.bytes[0] + 0x40);
}

bool IsResponsePending(const ReceivedAnswer* answer) {
  return answer != nullptr && NegativeCodeOf(*answer) == ResponsePendingCode;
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
  command.firstWriteOrder = 0;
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
  command.silenceMayBeAnEarlierWrites = false;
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
  SettleReplacedUnanswered();
  if (PressedCommand* pressed = Pending(); pressed && IsWriteOf(*pressed, request)) {
    if (!pressed->written) pressed->firstWriteOrder = owed_.WritesSoFar();
    pressed->written = true;
    ++pressed->writes;
    pressed->lastWriteMark = writeMark;
  }
}

void PressLife::Answered(const SpelledRequest& inFlight, const ReceivedAnswer& answer,
                         bool asksToWait, bool inItsTime) {
  owed_.NewAnswer();
  if (!asksToWait) {
    owed_.TakenFor(inFlight.bytes, answer, inItsTime,
                   inFlight.purpose == RequestPurpose::Start);
  }
  if (replaced_) SettleReplaced(IsWriteOf(*replaced_, inFlight) ? &answer : nullptr);
  PressedCommand* pressed = Pending();
  if (pressed == nullptr) {
    TellHeldWhereTheOrderShows();
    return;
  }
  if (IsWriteOf(*pressed, inFlight)) {
    // The ECU speaks again: the press's silence so far is over, and its positive answer is its
    // outcome.
    pressed->unansweredWrites = 0;
    if (Positive(*pressed, answer)) {
      pressed->answered = true;
      pressed->refusal.reset();
    } else if (const std::optional<std::uint8_t> refusal = RefusalOf(answer)) {
      pressed->refusal = refusal;
    }
  } else if (asksToWait && !pressed->written) {
    // The ECU asks to wait for the request before the command: that is what holds it.
    pressed->heldByWait = true;
  }
  TellHeldWhereTheOrderShows();
}

void PressLife::TimedOut(const SpelledRequest* inFlight) {
  PressedCommand* pressed = Pending();
  if (pressed == nullptr || inFlight == nullptr || !IsWriteOf(*pressed, *inFlight)) return;
  // One the ECU has taken up once goes on as before: its outcome came.
  if (pressed->answered) return;
  // Its own answer may come behind an earlier write's: written again, the device would move twice.
  NoteSilenceMayBeAnEarlierWrites(*pressed);
  // A positive that may be its own has come: written again, the device would move twice. It
  // ends told that it may have been carried out.
  // Refused, then met by silence: the refusal is its end, whatever the line does next.
  if (pressed->answerAmbiguous || pressed->silenceMayBeAnEarlierWrites || pressed->refusal ||
      ++pressed->unansweredWrites >= 2) {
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
      owed_.Settled(pressed.request.bytes, answer);
      return;
    }
    const std::optional<std::uint8_t> code = NegativeCodeOf(*answer);
    if (code == ResponsePendingCode) {
      replaced_ = std::move(pressed);  // the ECU has it and asks to wait: still open
      return;
    }
    if (code) pressed.refusal = code;
  }
  Tell(std::move(pressed), NotWrittenNoAnswer);
}

void PressLife::NoteSilenceMayBeAnEarlierWrites(PressedCommand& pressed) const {
  // Met by a silence that may be an earlier write's (SilenceMayBeAnEarlierWrites): it ends told that
  // the ECU did not answer it, and that it may have been carried out all the same. Refused before,
  // its refusal is its end.
  if (pressed.written && !pressed.refusal &&
      SilenceMayBeAnEarlierWrites(owed_.Views(), pressed.request.bytes)) {
    pressed.silenceMayBeAnEarlierWrites = true;
  }
}

void PressLife::SettleReplacedUnanswered() {
  if (replaced_) NoteSilenceMayBeAnEarlierWrites(*replaced_);
  SettleReplaced(nullptr);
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
    owed_.Settled(pressed.request.bytes, answer);
    text = PressedCommandCarriedOutLateText(pressed);
  } else if (const std::optional<std::uint8_t> refusal =
                 answer != nullptr ? RefusalOf(*answer) : std::nullopt) {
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

bool PressLife::AnswersAnotherRequest(const SpelledRequest& inFlight, const ReceivedAnswer& answer,
                                      const std::function<bool()>& pollMayCarryIt) const {
  // (Most answers are the poll's own at once: the presses and the writes are not gathered then.)
  const bool command = IsUsersCommand(inFlight.purpose);
  return MayAnswerAnotherRequest(inFlight.bytes, command, owed_.CommandOwed(), answer, naming_) &&
         kovir::AnswersAnotherRequest(Offered(&inFlight), owed_.Views(), inFlight.bytes, command,
                                      !command && pollMayCarryIt && pollMayCarryIt(), answer,
                                      naming_);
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
    owed_.Settled(pressed->request.bytes, answer);
    End(NotWrittenNoAnswer);
  } else if (const std::optional<std::uint8_t> refusal = RefusalOf(*answer)) {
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
  ForgetWatchedPastTheirTime();
  MessageOutOfPlace message{.answer = &answer,
                            .inFlight = {},
                            .commandInFlight = false,
                            .inFlightsPlace = inFlightsPlace,
                            .pollMayCarryIt = pollMayCarryIt,
                            .ownWrite = {}};
  if (inFlight != nullptr && inFlight->AsksTheEcu()) {
    message.inFlight = inFlight->bytes;
    message.commandInFlight = IsUsersCommand(inFlight->purpose);
  }
  const PressedCommand* pending = Pending();
  const bool pendingWasAmbiguous = pending != nullptr && pending->answerAmbiguous;
  const MessageTells tells = WhatAMessageTells(Offered(inFlight), owed_.Views(), message, naming_);
  MarkMayBeOwn(tells.mayBeOwn);
  if (tells.held) {
    // The command in flight that it alone marked is not written again, and its own message tells.
    const bool marked = pending != nullptr && pending->answerAmbiguous && !pendingWasAmbiguous;
    HoldForTheOrder(answer, *tells.settles,
                    marked ? std::optional<std::uint64_t>(pending->click) : std::nullopt);
  } else {
    owed_.SettleChosen(tells.settles);
    if (tells.named) {
      Named(*tells.named, answer);
    } else if (!tells.settles) {
      // No press took it, and no write still in the order can answer it: the exception.
      owed_.HeardOutOfPlace(answer,
                            inFlightsPlace ? std::span<const std::uint8_t>() : message.inFlight);
    }
  }
  TellHeldWhereTheOrderShows();
}

void PressLife::HoldForTheOrder(const ReceivedAnswer& answer, const SettledWrite& earlier,
                                std::optional<std::uint64_t> markedClick) {
  const std::span<const OwedRequest> owed = owed_.Views();
  const OwedRequest& request = owed[earlier.request];
  const std::uint64_t order = request.owed[earlier.write].order;
  const std::span<const OpenPress> presses = Offered(nullptr);
  if (held_.size() == MostWatched) held_.erase(held_.begin());
  held_.push_back(
      {.answer = answer,
       .earlier = std::vector<std::uint8_t>(request.bytes.begin(), request.bytes.end()),
       .earlierOrder = order,
       .later = LaterWritesThatMayOwn(owed, answer, naming_, order, owed_.WritesSoFar(),
                                      request.bytes,
                                      PressOfTheWrite(presses, request.bytes, order).nextPressFrom),
       .markedClick = markedClick});
  // The search gives it to that write: a later message can no longer be its answer.
  owed_.SettleChosen(earlier);
}

void PressLife::TellHeldWhereTheOrderShows() {
  // How a later write that could own a held positive stands: its answer may still come, it has
  // had one (a message settled it, or the adapter closed its exchange), or it left the owed
  // without one (its time over, or the order of the line), so that nothing tells whose the
  // positive was.
  // (The views are taken anew for each: telling a press may settle a write and build them again.)
  enum class Later { Owing, Answered, Unknown };
  const auto stands = [&](std::uint64_t order) {
    for (const OwedRequest& request : owed_.Views()) {
      for (const OwedWrite& write : request.owed) {
        if (write.order == order) return MayTakeALateAnswer(write) ? Later::Owing : Later::Answered;
      }
    }
    return owed_.AnsweredByAMessage(order) ? Later::Answered : Later::Unknown;
  };
  for (std::size_t k = 0; k < held_.size();) {
    bool owing = false;
    bool unknown = false;
    for (const std::uint64_t order : held_[k].later) {
      const Later later = stands(order);
      owing = owing || later == Later::Owing;
      unknown = unknown || later == Later::Unknown;
    }
    if (owing && !unknown) {
      ++k;
      continue;
    }
    const HeldForTheOrder told = std::move(held_[k]);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(k));
    if (unknown) continue;
    // Every later write it could have answered has had its own answer: it was the earlier
    // write's, settled when it was held; telling it settles nothing more.
    owed_.AnswerSettledAlready();
    if (const std::optional<std::size_t> press =
            PressOfTheWrite(Offered(nullptr), told.earlier, told.earlierOrder).press) {
      Named(*press, told.answer);
    }
    // The command it marked keeps its own outcome: its own message, or what comes after it.
    if (PressedCommand* pressed = Pending();
        pressed != nullptr && told.markedClick && pressed->click == *told.markedClick) {
      pressed->answerAmbiguous = false;
    }
  }
}

bool PressLife::MayAnswerAnother(const ReceivedAnswer& answer) const {
  return kovir::MayAnswerAnother(Offered(nullptr), owed_.Views(), answer, naming_);
}

void PressLife::EndedWriteAnswered(const SpelledRequest& write, const ReceivedAnswer& answer) {
  // Taken as that write's answer: the press whose request it was, not another whose answer reads
  // alike. (The same message as the answer just taken: it settled that write already.)
  ForgetWatchedPastTheirTime();
  MessageOutOfPlace message;
  message.answer = &answer;
  message.ownWrite = write.bytes;
  const MessageTells tells = WhatAMessageTells(Offered(nullptr), owed_.Views(), message, naming_);
  if (tells.named) Named(*tells.named, answer);
  TellHeldWhereTheOrderShows();
}

std::span<const OpenPress> PressLife::Offered(const SpelledRequest* inFlight) const {
  offered_.clear();
  const auto offer = [&](const PressedCommand& pressed, PressStanding standing) {
    offered_.push_back(
        {.request = pressed.request.bytes,
         .standing = standing,
         .writes = static_cast<std::size_t>(std::max(pressed.writes, 0)),
         .firstOrder = pressed.firstWriteOrder,
         .writeInFlight = inFlight != nullptr && IsWriteOf(pressed, *inFlight),
         // (Every write of a press goes out within its life from the click.)
         .pastItsTime = clock_.TickCount() - pressed.pressedAtMs >
                        PressedCommandLifeMs + AnswersOwed::LongestLateAnswerMs});
  };
  for (const PressedCommand& pressed : watched_) offer(pressed, PressStanding::Watched);
  if (replaced_) offer(*replaced_, PressStanding::Replaced);
  if (const PressedCommand* pending = PendingWritten()) offer(*pending, PressStanding::Pending);
  for (const PressedCommand& pressed : toldNotCarriedOut_) {
    offer(pressed, PressStanding::ToldNotCarriedOut);
  }
  return offered_;
}

void PressLife::MarkMayBeOwn(const std::vector<std::size_t>& offered) {
  for (const std::size_t k : offered) {
    if (PressedCommand* pressed = OfferedPress(k)) {
      pressed->answerAmbiguous = true;
    }
  }
}

std::size_t PressLife::PlaceAmongItsStanding(std::size_t k) const {
  // The order of Offered: the watched ones, the replaced one, the pending one, the told ones.
  const std::size_t replaced = replaced_ ? 1 : 0;
  const std::size_t pending = PendingWritten() != nullptr ? 1 : 0;
  switch (offered_[k].standing) {
    case PressStanding::Watched:
      return k;
    case PressStanding::Replaced:
    case PressStanding::Pending:
      return 0;
    case PressStanding::ToldNotCarriedOut:
      return k - watched_.size() - replaced - pending;
  }
  return 0;
}

PressedCommand* PressLife::OfferedPress(std::size_t k) {
  const std::size_t at = PlaceAmongItsStanding(k);
  switch (offered_[k].standing) {
    case PressStanding::Watched:
      return &watched_[at];
    case PressStanding::Replaced:
      return &*replaced_;
    case PressStanding::Pending:
      return Pending();
    case PressStanding::ToldNotCarriedOut:
      return &toldNotCarriedOut_[at];
  }
  return nullptr;
}

void PressLife::Named(std::size_t k, const ReceivedAnswer& answer) {
  const std::size_t at = PlaceAmongItsStanding(k);
  switch (offered_[k].standing) {
    case PressStanding::Watched:
      TellWatchedOutcome(at, answer);
      return;
    case PressStanding::Replaced:
      SettleReplaced(&answer);
      return;
    case PressStanding::Pending: {
      // Its answer came out of its place (behind echoes of later lines, or late): carried out, it
      // is never written again; refused, it ends told.
      PressedCommand* pressed = Pending();
      if (Positive(*pressed, answer)) {
        pressed->answered = true;
        owed_.Settled(pressed->request.bytes, &answer);
      } else {
        pressed->refusal = RefusalOf(answer);
      }
      End(NotWrittenNoAnswer);
      return;
    }
    case PressStanding::ToldNotCarriedOut:
      TellCarriedOutLate(at, &answer);
      return;
  }
}

void PressLife::TellWatchedOutcome(std::size_t at, const ReceivedAnswer& answer) {
  const PressedCommand pressed = std::move(watched_[at]);
  watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(at));
  TellOutcome(pressed, &answer);
}

void PressLife::TellCarriedOutLate(std::size_t at, const ReceivedAnswer* answer) {
  // A command told refused or unanswered that the ECU carried out after all (slower than the
  // answer time-out, or at the repeat after its refusal): its positive answer says so, once.
  const PressedCommand carriedOut = std::move(toldNotCarriedOut_[at]);
  toldNotCarriedOut_.erase(toldNotCarriedOut_.begin() + static_cast<std::ptrdiff_t>(at));
  owed_.Settled(carriedOut.request.bytes, answer);
  observer_.ShowRefusal(RequestPurpose::Command, PressedCommandCarriedOutLateText(carriedOut));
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
  if (replaced_ && LifeLeftMs(*replaced_, inFlightInTime) == 0u) SettleReplacedUnanswered();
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
  // A positive that may be its own has come since it was chosen again (its repeat after a refusal
  // waiting its send wait): written again, the device could move twice. It ends now, its outcome
  // left open.
  if (at <= PressedCommandLifeMs && !pressed->answerAmbiguous) return pressed;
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
