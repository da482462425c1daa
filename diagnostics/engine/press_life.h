#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "diagnostics/engine/answers_owed.h"
#include "diagnostics/engine/pressed_command.h"
#include "diagnostics/engine/request.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/session_observer.h"
#include "diagnostics/engine/whose_answer.h"
#include "platform/clock.h"

namespace kovir {

// The life of the commands the user pressed, from the click to their one end, owned in one
// place. The pending press is the session's (Session::Pressed, which the scheduler puts in the
// next slot); a written press that a new one replaced while its write was in flight is kept here
// until that exchange closes. What the session does is told to it as it happens: a press taken, a
// request written, an answer to the request in flight, an answer time-out, another press or code,
// and the ends the link meets (a stop, a start request, the adapter's own text).
//
// Every end of a press goes through End (or, for a replaced one, its settling), which tells the
// press once, by name, unless its own answer carried it out: written, that its answer never came
// ("ЭБУ не ответил на команду"), or the ECU's refusal of it, or, where a positive answer that may
// be its own came and could as well be another request's, that it may have been carried out;
// never written, "Команда не выполнена" with the reason it could not go out. So a press is carried out once, or told.
//
// A written press whose outcome is not known when it ends is told so instead, and watched: through
// an ELM327 whose exchange of its last write is still owed (no echo of it came, or its echo came and
// its prompt did not), or that closed that exchange with a text of its own ("STOPPED") rather than
// the ECU's answer or its silence. The ECU may have it, or get it when the adapter answers again.
// When the adapter gives that write's exchange back, or whenever a message of the ECU that answers
// no request in flight is the command's own answer (its positive answer repeating the command's
// service and bytes, or a refusal of its service), wherever it stands in what the adapter passes
// on, what the ECU did with it is told once more: carried out late, refused, or, for the chip's "NO
// DATA" after the write's echo, not answered. A pending or replaced press that such a message
// answers ends by it: carried out, it ends untold and is never written again; refused, it ends
// told. Whose a message is, whether a silence may be an earlier write's (then "ЭБУ не ответил на
// команду" is said with the outcome left open) and when a held positive names its command, the
// model of the line in whose_answer.h decides; this class acts on its verdicts.
//
// Its marks count from the click: a first write within PressedCommandFirstWriteMs, any write
// within PressedCommandLifeMs; past them the press ends where it would have been written, and at
// its life mark a written press (a replaced one too) ends whether or not a write is due.
class PressLife {
 public:
  // Whether the adapter still owes the exchange of the write with this mark (Link::ExchangeOwed);
  // unset, every exchange closes with the write's answer or its silence.
  using ExchangeOwedCheck = std::function<bool(std::uint64_t writeMark)>;
  // What held a press not written by its first-write mark, where the ECU did not ask to wait: its
  // silence ("нет ответа от ЭБУ"), an answer so slow that the link was busy with it, or a box of
  // the program's own. Unset, the ECU's silence.
  using LateReasonCheck = std::function<const char*(const PressedCommand&)>;

  PressLife(Session& session, SessionObserver& observer, Clock& clock,
            ExchangeOwedCheck exchangeOwed = nullptr, LateReasonCheck lateReason = nullptr)
      : session_(session), observer_(observer), clock_(clock),
        exchangeOwed_(std::move(exchangeOwed)), lateReason_(std::move(lateReason)),
        owed_(exchangeOwed_, &clock_) {}

  // How the session's ECU names its routines in its answers (a session starts with it).
  void SetRoutineNaming(RoutineNaming naming) {
    naming_ = naming;
    owed_.SetRoutineNaming(naming);
  }

  // The press's moment is its click, however long a wait of the engine holds it back after.
  void Clicked(PressedCommand& command) const { command.pressedAtMs = clock_.TickCount(); }
  // The click is taken: the press is the pending command from now on (what it replaces has been
  // ended by Replaced). `heldByWait`: the ECU is asking to wait for the request in flight.
  PressedCommand& Take(PressedCommand command, bool heldByWait);
  // A new press or code replaces the pending press. Never written, it ends told; written with its
  // exchange still open (`inFlight` is its write), it waits for that exchange (SettleReplaced);
  // else it ends told by its true end.
  void Replaced(const SpelledRequest* inFlight);

  // The pending press, while `CommandState` holds its code.
  PressedCommand* Pending() { return session_.PendingPress(); }
  const PressedCommand* Pending() const { return session_.PendingPress(); }
  // Whether `request` is a write of this press.
  static bool IsWriteOf(const PressedCommand& pressed, const SpelledRequest& request);
  // Whether `request` is a write of the pending press.
  bool IsPendingWrite(const SpelledRequest& request) const;

  // The link wrote `request` (marked `writeMark`): a write of the pending press marks it written,
  // and any request that asks the ECU ends the exchange of a replaced press still waiting. The
  // request is owed one more answer from now on.
  void Written(const SpelledRequest& request, std::uint64_t writeMark = 0);
  // An answer to the request in flight (`inFlight`) was taken: a replaced press's exchange
  // settles with it; the pending press's own answer is its outcome (or its refusal), and a
  // "response pending" (`asksToWait`) to the request before it holds it back. Any other answer
  // settles the writes it can answer (AnswersOwed::TakenFor).
  // `inItsTime`: it came before the write's answer time-out.
  void Answered(const SpelledRequest& inFlight, const ReceivedAnswer& answer, bool asksToWait,
                bool inItsTime = true);
  // The answer time-out met the request in flight (nothing: none was): after the pending press's
  // repeat met it too, or after the ECU refused it, the press ends.
  void TimedOut(const SpelledRequest* inFlight);
  // The exchange of a written press a new one replaced has closed with this answer (nothing:
  // without an answer to it): carried out by its positive answer it ends without a word, a
  // "response pending" keeps it open, anything else tells it.
  // Without an answer, `how` the adapter closed the exchange says what is known of the ECU.
  void SettleReplaced(const ReceivedAnswer* answer, ExchangeClose how = ExchangeClose::EcuSilent);
  // The exchange of the replaced press has closed without an answer, another request written in
  // its place or its life over: where its silence may be an earlier write's, its outcome is left
  // open, as the pending press's at its time-out.
  void SettleReplacedUnanswered();

  // Whether what the adapter gives back for the write marked `writeMark` is wanted: the write of a
  // press told without its outcome, or the pending press's write that is no longer the last
  // written (`lastWriteMark`), whose exchange the normal answer path does not take.
  bool Watches(std::uint64_t writeMark, std::uint64_t lastWriteMark) const;
  // The exchange of the watched write has come back with this answer of the ECU to it (nothing:
  // none, and then `how` the adapter closed it). A press told without its outcome is told what
  // became of it: its answer, or the ECU's known silence ("NO DATA" after the write's echo); an
  // exchange with neither (another text of the adapter's, an echo-only line) keeps it watched
  // (ForgetWatchedPastTheirTime). The pending press ends by its answer; without one it will be
  // told that it may be carried out, unless the ECU's silence is known.
  void WatchedExchangeCame(std::uint64_t writeMark, const ReceivedAnswer* answer,
                           ExchangeClose how = ExchangeClose::EcuSilent);
  // A message of the ECU that answers no request in flight (`inFlight`, if any): WhatAMessageTells
  // chooses the write it settles and the press it names, held where a later write may own it; a
  // pending or replaced press whose own positive it may be is never written again, and is told that
  // it may have been carried out if its own never comes.
  // `pollMayCarryIt`: a request the screen polls would be answered by it too, so, where no write
  // still in the order can have it, it says nothing of a command told refused or unanswered.
  // `inFlightsPlace`: the message stood where the answer of the write in flight stands (read after
  // its echo and not taken), so it may be that write's own; else (read before the write's echo, or
  // behind an answer taken) it is not.
  void MessageHeard(const ReceivedAnswer& answer, bool pollMayCarryIt = false,
                    const SpelledRequest* inFlight = nullptr, bool inFlightsPlace = false);
  // The answer to `write`, taken as the one in flight, where the press whose write it was has
  // ended already (told unanswered at its time-out, the repeat's wait under way): that press is
  // told what the ECU did, as by MessageHeard, and no other press whose answer reads alike.
  void EndedWriteAnswered(const SpelledRequest& write, const ReceivedAnswer& answer);
  // Whether an answer that answers the request in flight is in truth another request's
  // (kovir::AnswersAnotherRequest): it is that request's, never the one in flight's.
  // `pollMayCarryIt`, asked only where it matters: a request the screen polls would be answered by
  // it too.
  bool AnswersAnotherRequest(const SpelledRequest& inFlight, const ReceivedAnswer& answer,
                             const std::function<bool()>& pollMayCarryIt = nullptr) const;
  // The link stopped or a new one starts: no exchange of the writes watched will come, and no
  // answer of a command told refused or unanswered, nor of any request written before.
  void ForgetWatched() {
    watched_.clear();
    toldNotCarriedOut_.clear();
    owed_.Clear();
    held_.clear();
  }
  // Whether a positive answer could be another request's, late: it carries back what its
  // service's answer carries of a request still owed an answer (AnswersOwed), or of a command
  // whose outcome may still come (watched, replaced, pending, or told refused or unanswered).
  bool MayAnswerAnother(const ReceivedAnswer& answer) const;
  // Whether `request` is the write of the pending or the replaced press whose exchange is still
  // open (written, its outcome not come).
  bool IsOpenWrite(const SpelledRequest& request) const;
  // The session stops with `openWrite` (the request in flight within its answer time, or waited
  // for after a "response pending"; nothing: none is) still open: every press but the one whose
  // write it is, or whose last write's exchange the adapter still owes, ends now ("Команда не
  // выполнена, связь остановлена" where it never went out), and that one is left to its
  // exchange, which the stopping link still reads.
  void EndAllButOpen(const SpelledRequest* openWrite);
  // Whether the adapter still owes the exchange of the last write of the pending, the replaced or
  // a watched press: what the ECU did with that command may still come.
  bool AdapterOwesAnExchange() const;
  // The link ends: the pending and the replaced press end, told. One whose write is `openWrite`
  // (the exchange still open: its answer time not run, or a "response pending" to it), or, with
  // `owedIsOpen` (the stopped link read on for it), one whose last write's exchange the adapter
  // still owes, is told that it may have been carried out ("Связь остановлена, команда могла быть
  // выполнена, проверьте результат"); every other as its end says.
  void EndAtLinkEnd(const SpelledRequest* openWrite, bool owedIsOpen = false);
  // How long until the next life mark of the pending or the replaced press (nothing: neither is
  // written and waiting). `inFlightInTime`: the request in flight while its answer time runs.
  std::optional<std::uint32_t> NextLifeMarkInMs(const SpelledRequest* inFlightInTime) const;
  // A life mark has come: the written press whose 5 s are over ends, told (the pending one, or the
  // replaced one still waiting for its exchange), unless its last write is the request in flight
  // still within its answer time (`inFlightInTime`): that exchange ends it, as a write due would.
  void LifeMarksDue(const SpelledRequest* inFlightInTime);
  // The adapter closed the exchange of the pending press's write without an answer, `how`: the
  // press ends, told that the ECU did not answer where that is known, else that it may have been
  // carried out, and is then watched.
  void EndClosedWithoutAnswer(ExchangeClose how);

  // The pending press if a write of it `inMs` from now keeps its marks; past them, or once a
  // positive that may be its own has come (written again, the device could move twice), it ends,
  // told.
  const PressedCommand* WriteDue(std::uint32_t inMs);
  // How long the pending press, taken now, has left for its first write (0: its time is over).
  std::uint32_t FirstWriteTimeLeft() const;
  // Its first-write mark has come: unwritten, the press ends, told.
  void FirstWriteTimeOver();

  // The one end of the pending press without its outcome (see the class).
  void End(std::string_view unwrittenReason);
  // The end of a press whose first write could not come in time: the ECU kept asking to wait, did
  // not answer, or answered so slowly that the link was busy with it all that time.
  void EndLate() {
    if (const PressedCommand* pressed = Pending()) End(LateReason(*pressed));
  }

 private:
  const char* LateReason(const PressedCommand& pressed) const {
    if (pressed.heldByWait) return NotWrittenEcuAsksToWait;
    return lateReason_ ? lateReason_(pressed) : NotWrittenNoAnswer;
  }
  // Tells the end of a press without its outcome (see the class); one whose outcome is not known
  // is watched for it.
  void Tell(PressedCommand pressed, std::string_view unwrittenReason);
  // How long the written press has left to its life mark: 0 once it is due; nothing while, past
  // its mark, its last write is the request in flight still within its answer time.
  std::optional<std::uint32_t> LifeLeftMs(const PressedCommand& pressed,
                                          const SpelledRequest* inFlightInTime) const;
  // The pending press, written and not answered yet.
  const PressedCommand* PendingWritten() const;
  // A press told "ЭБУ не ответил на команду" or "ЭБУ отклонил команду" is remembered for its late
  // answer: the ECU may have carried out a write of it all the same (slower than the answer
  // time-out, or the repeat after a refusal).
  void RememberToldNotCarriedOut(PressedCommand pressed);
  // The written press's silence may be an earlier write's (SilenceMayBeAnEarlierWrites): noted for
  // the words of its end.
  void NoteSilenceMayBeAnEarlierWrites(PressedCommand& pressed) const;
  // Whether the adapter still owes the exchange of the press's last write.
  bool ExchangeOwed(const PressedCommand& pressed) const {
    return pressed.written && exchangeOwed_ && exchangeOwed_(pressed.lastWriteMark);
  }
  // The presses a message may be the outcome of, in the order it is offered to them (see
  // WhatAMessageTells): the watched ones oldest first, the replaced one, the pending one written
  // and not answered, those told refused or unanswered oldest first. Valid until a press changes.
  std::span<const OpenPress> Offered(const SpelledRequest* inFlight) const;
  // The press offered in that place (as Offered last gave them), and its place among the presses of
  // its standing.
  PressedCommand* OfferedPress(std::size_t k);
  std::size_t PlaceAmongItsStanding(std::size_t k) const;
  // A message may be these presses' own positive and reads alike for another request: never
  // written again, they are told that they may have been carried out if their own never comes.
  void MarkMayBeOwn(const std::vector<std::size_t>& offered);
  // The message is the outcome of the press offered in that place: a watched one is told it, a
  // replaced one settles with it, the pending one ends by it, one told refused or unanswered is
  // told carried out late.
  void Named(std::size_t k, const ReceivedAnswer& answer);
  // Tells what became of a watched press: carried out late, refused, or not answered.
  void TellOutcome(const PressedCommand& pressed, const ReceivedAnswer* answer);
  // The watched press in that place has its answer: it is told it, and watched no more.
  void TellWatchedOutcome(std::size_t at, const ReceivedAnswer& answer);
  // The press told refused or unanswered in that place was carried out after all (by this answer,
  // if known): told so, once.
  void TellCarriedOutLate(std::size_t at, const ReceivedAnswer* answer = nullptr);
  // The watched presses whose write's exchange has closed without their answer are watched until
  // a command of their service is written after them (for a link that marks no write, a short
  // while); then they are forgotten, so that a later press's outcome is never told as theirs.
  void ForgetWatchedPastTheirTime();

  Session& session_;
  SessionObserver& observer_;
  Clock& clock_;
  // A written press that a new one replaced while its write was in flight: it ends when that
  // exchange closes, told unless its positive answer came.
  std::optional<PressedCommand> replaced_;
  ExchangeOwedCheck exchangeOwed_;
  LateReasonCheck lateReason_;
  // How long a watched press of a link that marks no write is still paired with a message after
  // its write's exchange closed without its answer.
  static constexpr std::uint32_t WatchedAfterExchangeMs = 3000;
  // The presses told without their outcome, whose outcome has not come yet, oldest first.
  std::vector<PressedCommand> watched_;
  // The presses told "ЭБУ не ответил на команду" or "ЭБУ отклонил команду" in this session, oldest
  // first: an ECU slower than the answer time-out may still carry one out, and its positive answer
  // then says so.
  std::vector<PressedCommand> toldNotCarriedOut_;
  // What each request written in this session is still owed: a positive answer that carries one
  // of them back, and not the command in flight, is that request's.
  AnswersOwed owed_;
  RoutineNaming naming_ = RoutineNaming::CatalogueForms;
  // A link that never answers keeps no more than a few of each.
  static constexpr std::size_t MostWatched = 16;
  // Scratch space for the presses offered to a message (Offered).
  mutable std::vector<OpenPress> offered_;
  // A positive held for the order (MessageTells::held): the earlier write the search gave it to is
  // settled by it; that write's press is told carried out late once every later write that could
  // own it has had its own answer, and it names nobody once one of them leaves the owed without
  // one (TellHeldWhereTheOrderShows).
  struct HeldForTheOrder {
    ReceivedAnswer answer;
    std::vector<std::uint8_t> earlier;  // the earlier write's request
    std::uint64_t earlierOrder = 0;     // the place of the write it settled in the order asked
    std::vector<std::uint64_t> later;   // the places of the later writes that could own it
    // The click of the pending press marked by it alone (nothing: none was).
    std::optional<std::uint64_t> markedClick;
  };
  std::vector<HeldForTheOrder> held_;
  // Holds the message for the order, settling the earlier write (see held_); `markedClick`: the
  // press it alone marked.
  void HoldForTheOrder(const ReceivedAnswer& answer, const SettledWrite& earlier,
                       std::optional<std::uint64_t> markedClick);
  // Tells the presses of the held positives whose order is shown now.
  void TellHeldWhereTheOrderShows();
};

}  // namespace kovir
