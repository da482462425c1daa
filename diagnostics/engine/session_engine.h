#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/engine/input_queue.h"
#include "diagnostics/engine/link.h"
#include "diagnostics/engine/poll_plan.h"
#include "diagnostics/engine/press_clicks.h"
#include "diagnostics/engine/press_life.h"
#include "diagnostics/engine/request_in_flight.h"
#include "diagnostics/engine/request_scheduler.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/session_observer.h"
#include "diagnostics/engine/startup_settings.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/timers.h"

namespace kovir {

// The hand-over of a complete answer, with its length and the pending command it is decoded
// under, to the decoder of the selected ECU type.
using AnswerDispatch = std::function<AnswerOutcome(std::int32_t ecuType, AnswerPayload payload,
                                                   std::uint8_t payloadLength,
                                                   std::uint8_t pendingCommand)>;
// The refusal of a start with no port chosen.
inline constexpr const char* NoPortChosenText = "Порт не выбран";
// The link panel of the status bar while a session repeats its start unanswered, and after the
// watchdog ended a silent session, until the next start.
inline constexpr const char* NoEcuAnswerText = "Нет ответа от ЭБУ";
// The link status while the ECU answers.
inline constexpr const char* EcuAnswersText = "Связь с ЭБУ установлена";
// The link panel while the ECU asks the tester to wait for its answer ("response pending").
inline constexpr const char* EcuAsksToWaitText = "ЭБУ просит подождать ответа";


// The diagnostic session: start and stop, the silence timers, the hand-over of every complete
// answer, and the adapter's link. It owns no I/O: the port, the timers, the clock and the log
// come from outside, and everything it shows goes through the observer.
//
// Its waits are deferred steps. While one is pending, every input (received bytes, the
// engine's timers, the start/stop action, a posted command) waits and is handled after the step
// in arrival order, so the bytes on the wire and the state changes are those of a program
// that busy-waits, while the window keeps painting. A message that a decoder leaves for the user
// is such a step too: the answer's next request waits until the window reports the message's
// box closed, as it waited for the modal box the decoder showed.
//
// Failures on the way in change nothing: a start with no port chosen, or whose port will not
// open, is refused before the log is created or any session state is touched, and its message
// names the port and the system's reason. An adapter lost mid-session (the device vanished, the
// other end hung up) ends the session as the watchdog does, halts the presentation as a stop
// does, says "Адаптер отключен" in the link status until the next start, and is the log's last
// line.
//
// Silence is told: from the first repeat after a time-out, at the start or mid-session, the link
// status says "Нет ответа от ЭБУ", and "Связь с ЭБУ установлена" again with the next message of
// the ECU, whichever write it answers; a time-out after the ECU has spoken since the write tells no
// silence. The watchdog's stop leaves it there until the next start.
//
// One request is in flight at a time (RequestInFlight): the link spells it and tells what it
// wrote, as bytes; an answer is handed on only when it answers that request; any other frame is
// logged and left, and the answer time-out runs on, so an answer that comes late never pairs
// with the request after it. A "response pending" keeps the request in flight, whatever it is
// for: nothing else goes out before its answer.
//
// Refusals are told: the ECU's negative answer to a command of the user ends it after one repeat
// (RefusalWatch), the view's own requests going on; a refused identifier is passed over and told
// in its line; a refused parameter block waits for the next polling round. "Response pending"
// waits for the promised answer, PendingAnswerWaitMs a time, for PendingLimitMs at most.
//
// A command goes out as it was pressed (Session::Pressed): its request is fixed at the press, and
// another actuator or option picked meanwhile changes nothing. Its life, from the click to its one
// end, is PressLife's. It takes the next slot whatever panels are shown, and is written at the
// link's first free moment after the press (the answer to the request in flight, or that request's
// answer time-out; through an adapter that owes any prompt, only after the last one it owes,
// whatever chose the command), before any poll request and before the ECU's start request (one
// clicked in the send wait before a write takes that write), or never: one pressed while the ECU
// does not answer (silent, its start request awaiting an answer with no message of the ECU since
// its write) ends at the press, and one that
// could not be written within PressedCommandFirstWriteMs of its press ends then. It lives
// PressedCommandLifeMs from its press: its repeat (after a silence or a refusal) goes out only in
// the place of what the link writes then, and where that would be the ECU's start request, or past
// its time, the command ends instead; a start request written ends it whatever wrote it, so nothing
// of it reaches the ECU after a restart. One whose outcome never comes (its request and the repeat
// after a silence both unanswered, the session stopped or ended, a new session begun) ends too; a
// refused one met by silence at its repeat ends with its refusal. An adapter's own text closing the
// command's exchange ("NO DATA") ends it, and a command pressed while the adapter waits only for
// the poll's repeat goes out at once. Each end is told once, naming the command and why, unless its
// own answer carried it out. "ЭБУ не ответил на команду" only where the ECU's silence to it is
// known (the line's silence on the K-line and the PLN adapter, the chip's "NO DATA" after the
// command's echo); one whose last write's exchange the adapter still owes, or cut short
// ("STOPPED"), is told that it may be carried out, and what the ECU did with it is told once more
// when its answer comes: an answer of the ECU is paired with the command it answers wherever the
// adapter passes it on (PressLife). A written press ends at its 5-s mark whether or not a write is
// due; a new press replaces it, and a written one it replaces ends when the exchange of its write
// closes, or at its own mark. A second click of the same key before its command was written, while
// its write awaits its answer, or within the desktop's double-click interval of the first click,
// is the same press. Nothing is written after a click on "Стоп"
// (a command or a poll a wait was about to write included); a command whose exchange is open then
// is told by what the ECU does with it: the stopped link reads on, writing nothing, until that
// exchange closes, its answer time runs out or the port closes (then it may have been carried out);
// while the adapter still owes the exchange of a command's write (the pending, the replaced or a
// watched press's), it reads on until the port closes, whatever the answer time. An answer read
// then is taken as without the stop: decoded under the command it answers, so a value read or a
// reset's confirmation is shown, its messages one after another, holding nothing back. Whose an
// answer is, in the turn of the request in flight or out of its place, and whether a silence may
// be an earlier write's, the model of the line in whose_answer.h decides (PressLife asks it): an
// answer another write owns by it is never taken for the request in flight.
// Any 54 confirms a clearing; a user-defined ECU's routines are paired by their local
// identifier, and its row answered with an answer of its service that carries back no request
// still owed is passed over for the round and told once. A command whose press an answer read in a
// wait has ended is not written at that wait's end, nor is a write whose press's mark has passed
// meanwhile (the press ends as at its mark). What
// the port brings during a send wait is read before the write; a write the port refuses is no
// write; every write's answer time runs from it. A routine an actuator key starts ends at the ECU's
// positive answer to it, as a configuration write or a reset does.
//
// Inputs are never starved: a stop and the watchdog go ahead of the received bytes waiting, one
// read waits at most, and a start pressed while the port of the stopped session closes is taken
// once it has closed.
//
// Engine auto-detection (types 117-119): the first data answer that names the engine
// controller replaces the selected type, and is neither decoded nor answered; one second
// later the detected type's files are loaded, the port is closed and a session of that type
// starts as the start button would. A file that cannot be loaded is shown and leaves the link
// stopped. A stop meanwhile stands: the files are loaded, no session starts.
class SessionEngine final : private LinkHost {
 public:
  struct Environment {
    SerialPort& port;
    Timers& timers;
    Clock& clock;
    ExchangeLog& log;
    SessionObserver& observer;
  };

  SessionEngine(SelectedEcu& selected, StartupSettings& settings, Environment environment);
  ~SessionEngine() override;

  void SetDispatch(AnswerDispatch dispatch) { dispatch_ = std::move(dispatch); }
  // What is polled, which the next request is chosen by after every answer; nothing until it
  // is set. The program sets it afresh whenever what it shows changes.
  void SetPollPlan(PollPlan plan) { plan_ = std::move(plan); }
  // Where the data files of a detected engine controller are read from; the program folder
  // unless set.
  void SetProgramFolder(std::filesystem::path folder) { programFolder_ = std::move(folder); }
  // The desktop's double-click interval: a second click of one key within it of the first is the
  // same press, whatever the engine did between (its write and answer included).
  void SetDoubleClickInterval(std::uint32_t ms) { clicks_.SetDoubleClickInterval(ms); }

  // Inputs.
  void StartOrStop();   // starts a session, or stops the running one
  void BytesArrived();  // the port has bytes waiting
  // A code the panels' requests follow (the parameters, the codes read or cleared): it replaces
  // the pending command.
  void PostCommand(std::uint8_t commandState);
  // A command as the user pressed it (PressedCommand): it replaces the pending command, and its
  // request is what goes out for it, whatever is chosen on the screen since.
  void PostCommand(PressedCommand command);
  // The user opens the identification anew: a chain the ECU refused is asked again.
  void AskIdentificationAgain();
  // The user has closed the box of the message shown last (SessionObserver::ShowUserMessage).
  void UserMessageClosed();

  Session& State() { return session_; }
  const Session& State() const { return session_; }
  // The session's request, to send and in flight, for the checks that start it mid-session.
  RequestInFlight& Requests() { return inFlight_; }
  const RequestInFlight& Requests() const { return inFlight_; }
  // The link of the session started last (none before the first start), for the checks of
  // a link's own state.
  Link* CurrentLink() { return link_.get(); }
  bool StepPending() const { return inputs_.StepPending(); }
  // Whether the last session started has had a complete answer: until then the parameter rows
  // hold the zeros of the start (or of the data files), which are no values read.
  bool Answered() const { return answered_; }
  // Whether the ECU has fallen silent: from the first repeat after an answer time-out (or of the
  // first request) until the next complete answer. The values held meanwhile are no readings.
  bool Silent() const { return silent_; }
  bool Stopping() const { return closeTimer_->Enabled(); }
  std::uint32_t AnswerTimeoutMs() const { return answerTimer_->Interval(); }
  bool TimerEnabled(SessionTimer timer) const {
    return const_cast<SessionEngine*>(this)->TimerFor(timer).Enabled();
  }

  // The most bytes one receive event takes; more waiting bytes are a fault of the line and are
  // dropped, unless the link bounds its lines itself (the PLN adapter's).
  static constexpr std::size_t ReadBufferSize = 1024;

 private:
  // LinkHost
  const SpelledRequest& CurrentRequest() const override { return inFlight_.Outgoing(); }
  void SetCurrentRequest(SpelledRequest request) override {
    inFlight_.SetOutgoing(std::move(request));
  }
  std::uint8_t EcuAddress() const override { return session_.EcuAddress; }
  std::uint8_t TesterAddress() const override { return session_.TesterAddress; }
  void DropPendingCommand() override;
  std::uint8_t CountConnectAttempt() override { return ++session_.ConnectAttempts; }
  void PollNextRow() override;
  const SelectedEcu& Ecu() const override { return selected_; }
  const StartupSettings& Settings() const override { return settings_; }
  SerialPort& Port() override { return env_.port; }
  Clock& Time() override { return env_.clock; }
  ExchangeLog& Log() override { return env_.log; }
  void After(std::uint32_t ms, std::function<void()> next) override;
  void EnableTimer(SessionTimer timer, bool enabled) override;
  bool CompleteAnswer(std::span<const std::uint8_t> payload,
                      const AnswerMeasures& measures) override;
  void RequestWritten(const SpelledRequest& request) override;
  void WriteRefused(const SpelledRequest& request) override;
  bool AnsweredWhileWriteWaited(const SpelledRequest& write) override;
  bool FirstWriteOfCommandDue() const override;
  std::optional<SpelledRequest> StillWanted(SpelledRequest request) override;
  bool ExchangeClosedWithoutAnswer(ExchangeClose how) override;
  void ReceiveLater(std::vector<std::uint8_t> rest) override;
  bool WatchesWrite(std::uint64_t writeMark) const override;
  void WatchedExchangeCame(std::uint64_t writeMark, const ReceivedAnswer* answer,
                           ExchangeClose how) override;
  void MessageNotTaken(const ReceivedAnswer& message, bool offeredAsTheAnswer) override;
  void CheckLineQuietAfter(std::uint32_t ms) override;

  // The answer's next request: chosen by the answer and what the refusal watch made of it, then
  // sent by the link.
  void ContinueAfterAnswer(const ReceivedAnswer& answer, RefusalWatch::Verdict verdict);
  // The part of it that chooses the next request and has the link send it.
  void SendNextRequest(const ReceivedAnswer& answer, RefusalWatch::Verdict verdict);
  // Whether a complete answer that does not answer the request in flight is all the same the ECU's
  // answer to a row's request, a catalogue type's or a user-defined ECU's: a positive answer of
  // that request's service that carries back no request still owed an answer, nor a command whose
  // outcome may still come (so it is no late answer of one), the ECU naming otherwise what the
  // list asks (61 05 to 21 03). Never one the ECU gives whatever was asked (C1, C2, 85) nor a
  // negative one, which keep their own rules.
  bool AnswersTheRowOtherwise(const ReceivedAnswer& answer) const;
  // Such an answer ends the request's exchange: its rows are passed over for the round as a
  // refused block's are, shown as not given, the poll goes on, and the user is told once in the
  // session for each request.
  void RowAnsweredOtherwise(const ReceivedAnswer& answer);
  // The command or the identification request that the ECU refused twice, or kept asking to
  // wait for, ends; the user is told.
  void EndRefused(RefusalWatch::Verdict verdict);
  // The ECU refused a request the panel polls by itself (a parameter block, the idle request).
  void PanelRequestRefused(const ReceivedAnswer& answer);
  // The rows that the request just answered polls are marked refused by the ECU, or given again.
  void MarkRowsOfAnsweredRequest(bool refused);
  // The rows of the request just answered are marked refused, and its request is passed over for
  // the rest of the polling round.
  void PassOverRowsOfAnsweredRequest();
  // The ECU has answered the request in flight (`asksToWait`: with a "response pending", which
  // keeps it in flight): its silence is over, and the link panel says so.
  void EcuAnswered(bool asksToWait);
  // A configuration write or a reset that the ECU confirmed ends.
  void EndAnsweredCommand(const ReceivedAnswer& answer);
  // The request in flight (nothing: none is).
  const SpelledRequest* InFlight() const;
  // The request in flight while its answer time runs (nothing once the time-out has met it).
  const SpelledRequest* InFlightInTime() const;
  // The request chosen, as the link spells it for its adapter; nothing when none was chosen or
  // its spelling is no request.
  std::optional<SpelledRequest> Spelled(const ScheduledRequest& chosen) const;
  // Before a repeat after a silence: a pressed command that is no longer pending (ended, or
  // replaced by a new press) is not what goes out again.
  void RepeatNoStaleCommand();
  // Whether the request carries a command of a key whose press is no longer pending (ended, or
  // replaced by a new press): it is never written again.
  bool NoLongerPressed(const SpelledRequest& request) const;
  // The idle request (or the K-line start request, where the idle request spells nothing) is
  // what goes out next in place of a command no longer wanted.
  void OutgoingIdleRequest();
  // A click (a key, a panel, "Стоп") while a wait holds the engine's inputs back: the pending
  // command is replaced from the click on, though the click is taken after the wait; a write of it
  // the wait was about to make ends it unwritten, for `reason`.
  void ClickedWhileWaiting(std::string_view reason = NotWrittenReplaced);
  // Whether the ECU does not answer now: silent, not answered yet in this session, or asked to
  // start again with nothing heard of it since. A command pressed then is not held for it.
  bool EcuNotAnswering() const;
  // What held a press that could not be written by its first-write mark, the ECU not asking to
  // wait: a box of the program's own open since the press, the ECU's silence, or else its answer
  // so slow that the link was busy with it all that time.
  const char* LateReason(const PressedCommand& pressed) const;
  // The ECU is asked to start again: the pending command ends, told.
  void EndCommandAtRestart();
  // The life mark timer runs to the next mark of a written press.
  void ArmLifeMark();
  // The command's write whose exchange is still open: the request in flight, a write of the
  // pending or the replaced press, within its answer time or waited for after a "response
  // pending" (past it, while the stopped link reads on for what the adapter owes). Nothing when
  // there is none.
  const SpelledRequest* OpenCommandWrite() const;
  // A stop with a command's exchange open, or owed by the adapter: the link writes nothing more,
  // but reads on until that exchange closes, its answer time runs out with nothing owed, or the
  // port closes (then HaltLink), so that the command is told by what the ECU did with it.
  void BeginDrain();
  // Whether the stopped link has nothing left to read for: no command's write open, no command's
  // exchange owed by the adapter.
  bool DrainOver() const;
  // A complete answer while the stopping link reads: the open command's own answer ends it, and
  // is decoded as it would have been without the stop.
  bool DrainAnswer(const ReceivedAnswer& answer);
  // Whether an answer that answers the request in flight is in truth another request's late answer
  // (PressLife::AnswersAnotherRequest): never taken for the one in flight.
  bool AnswersAnotherRequest(const ReceivedAnswer& answer) const;
  // Whether a complete answer is the one of the request in flight (and no other command's late
  // answer): the only answer taken, whether the session runs or its stopped link reads on.
  bool TakesAnswer(const ReceivedAnswer& answer) const;
  // The answer handed to the decoder of the selected type, under the pending command when it
  // answers that command's write (or no press is pending), else under none.
  AnswerOutcome Decode(const ReceivedAnswer& answer, bool answersThePress);
  // The messages a decoder left for the user about an answer read after "Стоп": shown one after
  // another, each once the box before it is closed, holding nothing (no modal message stands
  // between a stop and the port).
  void ShowMessagesAfterStop(const std::vector<std::string>& messages);
  void MessageAfterStopClosed();
  // Whether a message would answer a request the screen polls too (a row's request, the idle
  // request): then it says nothing of a command with the same bytes.
  bool PollMayCarry(const ReceivedAnswer& message) const;
  // The user's command click is taken: it is the pending press from now on, unless it ends at
  // once (no session, an ECU that does not answer, its first-write time over). The pending press,
  // when it is to be written.
  const PressedCommand* TakeCommandClick(PressedCommand command);
  // The adapter has closed the exchange of the request in flight with its own text: the ECU
  // gave nothing to the write. A silence is told once the answer time-out has run from the
  // first such write since the last answer, whatever was written after it.
  void NoteUnansweredWrite();
  void UnansweredForATimeOut();
  // An answer came, or the link stopped: nothing is left unanswered.
  void ForgetUnansweredWrites();
  // The adapter has closed the exchange of the request in flight without an answer: `request`
  // goes out now rather than at the answer time-out.
  void WriteWhileLinkFree(SpelledRequest request);
  void Start();
  void Stop();
  // The link stops: nothing in flight or gathered, nothing more written for this session.
  void HaltLink();
  void FinishStart();
  void FirstRequestRepeat();
  void AnswerTimeout();
  void Watchdog();
  bool DetectEngineController(const ReceivedAnswer& answer, const AnswerMeasures& measures);
  void RestartWithDetectedType();
  void KeepAliveWhileDetecting();
  // The session ends without the user's stop; the link status says why (nothing: the ECU ended
  // the communication itself).
  void EndSession(std::string_view linkStatus = "");
  void PortClosed();
  void TellSilence();
  // A message of the ECU that no request in flight took: the ECU is not silent.
  void EcuHeard();
  void LinkLost(const std::string& reason);
  // Reads what the port holds and hands it on; whether anything was read.
  bool ReadReceivedBytes();
  void ReceiveChunk(std::span<const std::uint8_t> chunk);
  // Hands on the oldest rest of a read still waiting (ReceiveLater); whether there was one.
  bool ReceiveOldestRest();
  Timer& TimerFor(SessionTimer timer);

  SelectedEcu& selected_;
  StartupSettings& settings_;
  Environment env_;
  Session session_;
  // The presses of the user, from their clicks to their one end each; the adapter's hold on their
  // writes is the link's to say.
  PressLife press_{session_, env_.observer, env_.clock,
                   [this](std::uint64_t writeMark) {
                     return link_ && link_->ExchangeOwed(writeMark);
                   },
                   [this](const PressedCommand& pressed) { return LateReason(pressed); }};
  AnswerDispatch dispatch_;
  PollPlan plan_;
  std::unique_ptr<Link> link_;
  std::string device_;  // the port the session opened
  std::unique_ptr<Timer> firstRequestTimer_;  // first-command time-out
  std::unique_ptr<Timer> answerTimer_;        // answer time-out
  std::unique_ptr<Timer> watchdogTimer_;      // 60 s watchdog
  std::unique_ptr<Timer> closeTimer_;         // closes the port 3 s after a stop
  std::unique_ptr<Timer> restartTimer_;  // the restart 1 s after an engine controller was detected
  std::unique_ptr<Timer> keepAliveTimer_;  // the PLN adapter's keep-alive while detecting
  std::unique_ptr<Timer> lineQuietTimer_;  // the link's check of a line left quiet mid-frame
  // The end of the pressed command's time for its first write.
  std::unique_ptr<Timer> commandFirstWriteTimer_;
  // The answer time-out counted from the first write the adapter closed unanswered.
  std::unique_ptr<Timer> unansweredTimer_;
  // The next life mark of a written press (PressLife::NextLifeMarkInMs).
  std::unique_ptr<Timer> lifeMarkTimer_;
  std::filesystem::path programFolder_;
  // A read of the port waits in the queue: it will take every byte waiting then, so a further
  // "bytes arrived" adds nothing.
  bool readQueued_ = false;
  // The rests of reads handed on to receive events of their own (ReceiveLater) and not read yet,
  // oldest first: a write's wait reads them before the write, else each is read in its own event.
  std::deque<std::vector<std::uint8_t>> readsLater_;
  // A start pressed while the stopped session's port was closing: taken once it has closed.
  bool startAfterClose_ = false;
  // "Стоп" was clicked in the running session: nothing more is written for it.
  bool stopClicked_ = false;
  // The session is stopped, and its link reads on for the exchange of a command's write still open
  // (BeginDrain).
  bool draining_ = false;
  // The stopped link's wait for the open write's answer has run out while the adapter still owed a
  // command's exchange: it reads on until the port closes, the write still open.
  bool readsUntilPortClose_ = false;
  // The clicks of the user's commands: which is a press of its own, which the same press as the
  // click before it, and which has been taken. Any other click (a panel, a code, "Стоп") forgets
  // the last.
  PressClicks clicks_;
  // The request written to the ECU and not answered yet; nothing between an answer and the next
  // request. Only its answer is handed on, so at most one request is ever in flight.
  RequestInFlight inFlight_;
  std::uint32_t answerTimeoutMs_ = 3000;  // the answer time-out outside a "response pending"
  int panelRefusalsInARow_ = 0;  // the panel's own requests refused with no answer between
  // The rows' requests the ECU has answered otherwise in this session: each is told once.
  std::vector<std::vector<std::uint8_t>> answeredOtherwise_;
  std::deque<std::string> heldMessages_;  // shown first, then the rest in turn
  // When the last box of held messages was closed (nothing: none was in this run).
  std::optional<std::uint32_t> heldMessagesClosedAtMs_;
  // The messages of answers read after "Стоп": the first is shown, the rest in turn; they hold
  // nothing.
  std::deque<std::string> messagesAfterStop_;
  // The answer whose next request waits for the held messages' boxes to close.
  ReceivedAnswer answerAwaitingMessages_;
  RefusalWatch::Verdict verdictAwaitingMessages_ = RefusalWatch::Verdict::None;
  bool answered_ = false;  // a complete answer since the last session start
  std::uint64_t answersTaken_ = 0;  // answers to the request in flight, ever
  bool silent_ = false;
  // The request in flight is answered "response pending": the ECU asks to wait for its answer.
  bool waitingAfterPending_ = false;
  // The adapter closed the last exchange with its own text and takes a request now; the poll's
  // repeat waits for the answer time-out, a command pressed meanwhile does not.
  bool linkFree_ = false;
  std::uint32_t lastWriteAtMs_ = 0;  // when the last request was written
  // A message of the ECU came, taken or not, since the last request was written.
  bool heardSinceWrite_ = false;
  // The answer time-out has run since the last request was written.
  bool timedOutSinceWrite_ = false;
  // The requests written at once in the adapter's send wait after it closed an exchange
  // unanswered (WriteWhileLinkFree), ever.
  std::uint64_t writesWhileLinkFree_ = 0;
  // The adapter has closed a write without an answer since the last answer.
  bool writeLeftUnanswered_ = false;
  RefusalWatch refusals_;
  InputQueue inputs_;  // last: its steps are cancelled before anything they reach goes
};

}  // namespace kovir
