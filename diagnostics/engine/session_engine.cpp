#include "diagnostics/engine/session_engine.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/autodetect.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/link_steps.h"
#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "platform/program_folder.h"

namespace kovir {

namespace {

constexpr std::uint32_t FirstCommandTimeoutMs = 2000;
constexpr std::uint32_t WatchdogMs = 60000;
constexpr std::uint32_t CloseDelayMs = 3000;
constexpr std::uint32_t DetectionRestartMs = 1000;
constexpr std::uint32_t KeepAliveMs = 1000;
// The service that starts a routine of the ECU (31 <routine> ...), answered 71 once it runs.
constexpr std::uint8_t RoutineStartService = 0x31;

}  // namespace

SessionEngine::SessionEngine(SelectedEcu& selected, StartupSettings& settings,
                             Environment environment)
    : selected_(selected),
      settings_(settings),
      env_(environment),
      inputs_(environment.timers, [this] { return !heldMessages_.empty(); }) {
  firstRequestTimer_ = env_.timers.CreateTimer([this] { inputs_.Input([this] { FirstRequestRepeat(); }); });
  answerTimer_ = env_.timers.CreateTimer([this] { inputs_.Input([this] { AnswerTimeout(); }); });
  // A watchdog tick, like a stop, goes ahead of the received bytes waiting: whatever the line
  // brings in, a silent session ends within its minute.
  watchdogTimer_ = env_.timers.CreateTimer(
      [this] { inputs_.Input([this] { Watchdog(); }, InputQueue::Kind::AheadOfReceivedBytes); });
  closeTimer_ = env_.timers.CreateTimer([this] { inputs_.Input([this] { PortClosed(); }); });
  keepAliveTimer_ =
      env_.timers.CreateTimer([this] { inputs_.Input([this] { KeepAliveWhileDetecting(); }); });
  firstRequestTimer_->SetInterval(FirstCommandTimeoutMs);
  answerTimer_->SetInterval(3000);
  watchdogTimer_->SetInterval(WatchdogMs);
  closeTimer_->SetInterval(CloseDelayMs);
  restartTimer_ = env_.timers.CreateTimer([this] { inputs_.Input([this] { RestartWithDetectedType(); }); });
  restartTimer_->SetInterval(DetectionRestartMs);
  keepAliveTimer_->SetInterval(KeepAliveMs);
  // One check a call: the link asks again while its frame is still begun.
  lineQuietTimer_ = env_.timers.CreateTimer([this] {
    lineQuietTimer_->SetEnabled(false);
    inputs_.Input([this] {
      if ((session_.LinkActive == 1 || draining_) && link_) link_->LineQuietCheck();
    });
  });
  commandFirstWriteTimer_ = env_.timers.CreateTimer([this] {
    commandFirstWriteTimer_->SetEnabled(false);
    inputs_.Input([this] { press_.FirstWriteTimeOver(); });
  });
  commandFirstWriteTimer_->SetInterval(PressedCommandFirstWriteMs);
  // Told at its time, not after the send wait of the next request: telling writes nothing.
  unansweredTimer_ = env_.timers.CreateTimer([this] {
    unansweredTimer_->SetEnabled(false);
    UnansweredForATimeOut();
  });
  // A written press ends at its life mark whether or not a write is due then.
  lifeMarkTimer_ = env_.timers.CreateTimer([this] {
    lifeMarkTimer_->SetEnabled(false);
    inputs_.Input([this] {
      if (session_.LinkActive != 1) return;
      press_.LifeMarksDue(InFlightInTime());
      ArmLifeMark();
    });
  });
  env_.port.SetDataReadyHandler([this](std::size_t) { BytesArrived(); });
  env_.port.SetErrorHandler(
      [this](const std::string& reason) { inputs_.Input([this, reason] { LinkLost(reason); }); });
}

SessionEngine::~SessionEngine() {
  env_.port.SetDataReadyHandler(nullptr);
  env_.port.SetErrorHandler(nullptr);
}

void SessionEngine::After(std::uint32_t ms, std::function<void()> next) {
  inputs_.After(ms, std::move(next));
}

Timer& SessionEngine::TimerFor(SessionTimer timer) {
  switch (timer) {
    case SessionTimer::FirstCommand:
      return *firstRequestTimer_;
    case SessionTimer::Answer:
      return *answerTimer_;
    case SessionTimer::KeepAlive:
      return *keepAliveTimer_;
    case SessionTimer::Watchdog:
    default:
      return *watchdogTimer_;
  }
}

void SessionEngine::EnableTimer(SessionTimer timer, bool enabled) {
  // A stopping link writes nothing: its answer time is the engine's to run.
  if (draining_) return;
  TimerFor(timer).SetEnabled(enabled);
}

void SessionEngine::StartOrStop() {
  // "Стоп" is taken like any click: a command's write that a wait of the engine was about to make
  // after the click does not go out, nor anything else; the stop follows right after the wait.
  clicks_.Forget();
  if (session_.LinkActive == 1 && !Stopping()) {
    ClickedWhileWaiting(NotWrittenLinkStopped);
    stopClicked_ = true;
  }
  inputs_.Input(
      [this] {
        // The port of the last session is still closing: a new start would open it under the
        // pending close, so it is taken once the port has closed. Every press counts: a second
        // one meanwhile takes the start back.
        if (Stopping()) {
          startAfterClose_ = !startAfterClose_;
          return;
        }
        if (session_.LinkActive == 0) {
          Start();
        } else {
          Stop();
        }
      },
      InputQueue::Kind::AheadOfReceivedBytes);
}

void SessionEngine::ArmLifeMark() {
  lifeMarkTimer_->SetEnabled(false);
  const std::optional<std::uint32_t> next = press_.NextLifeMarkInMs(InFlightInTime());
  if (!next) return;
  lifeMarkTimer_->SetInterval(std::max<std::uint32_t>(*next, 1));
  lifeMarkTimer_->SetEnabled(true);
}

void SessionEngine::ClickedWhileWaiting(std::string_view reason) {
  if (!inputs_.StepPending()) return;  // taken at once
  if (PressedCommand* pressed = press_.Pending(); pressed && !pressed->replacedByClick) {
    pressed->replacedByClick = true;
    pressed->clickReason = reason;
  }
}

std::optional<SpelledRequest> SessionEngine::StillWanted(SpelledRequest request) {
  // Nothing is written after the click on "Стоп", not even the request that keeps the link up:
  // the stop is taken right after this wait, and ends the pending command by what it knows.
  if (stopClicked_ || draining_) return std::nullopt;
  // A command clicked during this wait, the last click and not taken yet, takes this write: it goes
  // before the request chosen at the answer, as it would have had it been clicked a moment
  // earlier. An ECU slow to answer would otherwise keep it off the line for a whole exchange, past
  // its time.
  if (const PressedCommand* untaken = clicks_.Untaken()) {
    const PressedCommand* taken = TakeCommandClick(*untaken);
    // A command the click replaced is not written now.
    if (NoLongerPressed(request)) {
      OutgoingIdleRequest();
      request = inFlight_.Outgoing();
    }
    if (taken != nullptr && !waitingAfterPending_ && link_ && !link_->OwesPrompt()) {
      if (std::optional<SpelledRequest> spelled = link_->Spell(taken->request)) {
        inFlight_.SetOutgoing(*spelled);
        return spelled;
      }
    }
  }
  const PressedCommand* pressed = press_.Pending();
  if (pressed != nullptr && !pressed->replacedByClick && press_.IsPendingWrite(request) &&
      link_ && link_->OwesPrompt()) {
    // Whatever chose it, a command is not written before the prompt the adapter still owes:
    // the request that keeps the link up goes instead, and the command waits, within its time.
    OutgoingIdleRequest();
    return inFlight_.Outgoing();
  }
  if (pressed != nullptr && pressed->replacedByClick && press_.IsPendingWrite(request)) {
    // The click that replaces it (a key, a panel, "Стоп") came before this write: it ends now as
    // it would have at the click (told by its true end: never written, or its write left without
    // its answer), and the request that keeps the link up goes in its place; the click is taken
    // right after.
    press_.End(pressed->clickReason);
    OutgoingIdleRequest();
    return inFlight_.Outgoing();
  }
  // A command whose press has ended since the write was chosen (an answer read in this wait
  // carried it out, or told it refused) is never written again: the device would switch again.
  // Nor is one whose moment has passed while the wait ran late (the program busy): it ends as
  // it would have at its mark.
  if (NoLongerPressed(request) ||
      (press_.IsPendingWrite(request) && press_.WriteDue(0) == nullptr)) {
    OutgoingIdleRequest();
    return inFlight_.Outgoing();
  }
  return request;
}

void SessionEngine::OutgoingIdleRequest() {
  std::optional<SpelledRequest> idle = Spelled(ChooseIdleRequest(session_, selected_));
  inFlight_.SetOutgoing(idle ? std::move(*idle) : KLineStartRequest());
}

void SessionEngine::PostCommand(std::uint8_t commandState) {
  clicks_.Forget();
  ClickedWhileWaiting();
  inputs_.Input([this, commandState, commandClicksBefore = clicks_.Count()] {
    // A command clicked after it has been taken already, at the end of the wait both came in.
    if (clicks_.TakenSince(commandClicksBefore + 1)) return;
    press_.Replaced(InFlight());
    session_.CommandState = commandState;
    session_.Pressed.reset();
  });
}

void SessionEngine::PostCommand(PressedCommand command) {
  press_.Clicked(command);
  // A second click of the key before its command's outcome came (a double click, a click repeated
  // while the command waits for its slot or for its answer) is the same press: one command, told
  // once if at all.
  if (!clicks_.Clicked(command, clicks_.LastPressOf(press_.Pending()))) return;
  ClickedWhileWaiting();
  // Clicked while a send wait holds the engine, it takes the write that wait ends in (StillWanted),
  // before the request chosen at the answer.
  inputs_.Input([this, command = std::move(command)]() mutable {
    // Taken already, at the end of the send wait it was clicked in; or a later click of another
    // key was, and this one was never the pending command.
    if (clicks_.TakenSince(command.click)) {
      if (clicks_.TakenSince(command.click + 1)) {
        env_.observer.ShowRefusal(RequestPurpose::Command,
                                  PressedCommandNotCarriedOutText(command, NotWrittenReplaced));
      }
      return;
    }
    const PressedCommand* pressed = TakeCommandClick(std::move(command));
    // The adapter has closed the last exchange and waits only for the repeat's time: the command
    // goes out now.
    if (pressed != nullptr && linkFree_) {
      if (std::optional<SpelledRequest> spelled = link_->Spell(pressed->request)) {
        WriteWhileLinkFree(std::move(*spelled));
      }
    }
  });
}

const PressedCommand* SessionEngine::TakeCommandClick(PressedCommand command) {
  clicks_.Taken(command.click);
  // A new press replaces the pending command, with its own request.
  press_.Replaced(InFlight());
  const PressedCommand& pressed = press_.Take(std::move(command), waitingAfterPending_);
  ArmLifeMark();  // a written press it replaced keeps its own mark
  // A command is written at once or never: with no session, or an ECU that does not answer
  // now, it is not held for a later answer.
  if (session_.LinkActive != 1) {
    press_.End(NotWrittenLinkStopped);
    return nullptr;
  }
  if (EcuNotAnswering()) {
    press_.End(NotWrittenNoAnswer);
    return nullptr;
  }
  // Held back past its first-write time, it ends now; else its mark comes at its time.
  const std::uint32_t left = press_.FirstWriteTimeLeft();
  if (left == 0) {
    press_.EndLate();
    return nullptr;
  }
  commandFirstWriteTimer_->SetEnabled(false);
  commandFirstWriteTimer_->SetInterval(left);
  commandFirstWriteTimer_->SetEnabled(true);
  return &pressed;
}

const SpelledRequest* SessionEngine::InFlight() const {
  return inFlight_.Pending() ? &inFlight_.Current() : nullptr;
}

const SpelledRequest* SessionEngine::InFlightInTime() const {
  return timedOutSinceWrite_ ? nullptr : InFlight();
}

bool SessionEngine::EcuNotAnswering() const {
  // While the engine controller is detected the session is a probe: its answers only name the
  // controller, and a restart follows. A start request in flight that the ECU has not spoken
  // since is no sign that it answers; once a message of the ECU has come since its write, a key
  // pressed waits for that exchange and is written after it.
  return silent_ || !answered_ || selected_.profile.autodetectMode == 1 ||
         (inFlight_.Pending() && inFlight_.Current().purpose == RequestPurpose::Start &&
          !heardSinceWrite_);
}

bool SessionEngine::FirstWriteOfCommandDue() const {
  const PressedCommand* pressed = press_.Pending();
  return pressed != nullptr && !pressed->written && press_.IsPendingWrite(inFlight_.Outgoing());
}

bool SessionEngine::ExchangeClosedWithoutAnswer(ExchangeClose how) {
  if (draining_) {
    // The stopping link waited for this exchange: the adapter's text is the command's end.
    if (const SpelledRequest* open = OpenCommandWrite()) {
      press_.SettleReplaced(nullptr, how);
      if (press_.IsPendingWrite(*open)) press_.EndClosedWithoutAnswer(how);
      if (DrainOver()) HaltLink();
    }
    return false;
  }
  if (session_.LinkActive != 1 || !link_ || !inFlight_.Pending()) return false;
  NoteUnansweredWrite();
  // A replaced command whose write this was gets no answer now.
  press_.SettleReplaced(nullptr, how);
  // The adapter says the ECU gave nothing to the command, or that it cut the exchange short: that
  // ends the command, not the link; cut short, the command may have reached the ECU.
  const bool commandAnswered = press_.IsPendingWrite(inFlight_.Current());
  if (commandAnswered) press_.EndClosedWithoutAnswer(how);
  const PressedCommand* due = press_.WriteDue(LinkSteps::SendWaitMs);
  std::optional<SpelledRequest> request;
  // A prompt still owed (an exchange the adapter queued) holds the command back.
  if (due != nullptr && !due->written && !link_->OwesPrompt()) {
    request = link_->Spell(due->request);
  } else if (commandAnswered) {
    // The view's requests go on at once, as after an answer.
    request = Spelled(ChooseNextRequest(plan_, session_, selected_, {}));
    if (!request) request = Spelled(ChooseIdleRequest(session_, selected_));
  }
  if (!request) {
    // The poll's repeat waits for the answer time-out; a command pressed meanwhile need not.
    linkFree_ = true;
    return false;
  }
  WriteWhileLinkFree(std::move(*request));
  return true;
}

void SessionEngine::NoteUnansweredWrite() {
  // Counted from the first write left unanswered since the last answer: the writes after it,
  // a command's among them, each with a fresh answer time-out, do not put the silence off.
  if (writeLeftUnanswered_) return;
  writeLeftUnanswered_ = true;
  const std::uint32_t since = env_.clock.TickCount() - lastWriteAtMs_;
  unansweredTimer_->SetEnabled(false);
  unansweredTimer_->SetInterval(since < answerTimeoutMs_ ? answerTimeoutMs_ - since : 1);
  unansweredTimer_->SetEnabled(true);
}

void SessionEngine::UnansweredForATimeOut() {
  if (session_.LinkActive != 1 || !writeLeftUnanswered_) return;
  TellSilence();
}

void SessionEngine::ForgetUnansweredWrites() {
  writeLeftUnanswered_ = false;
  unansweredTimer_->SetEnabled(false);
}

void SessionEngine::WriteWhileLinkFree(SpelledRequest request) {
  // Nothing is in flight any more: a late answer to the request before pairs with nothing, and
  // this one gets its own answer time-out.
  ++writesWhileLinkFree_;
  linkFree_ = false;
  inFlight_.Clear();
  answerTimer_->SetEnabled(false);
  inFlight_.SetOutgoing(request);
  link_->SendAfterAnswer(std::move(request));
}

void SessionEngine::DropPendingCommand() {
  press_.End(NotWrittenLinkStopped);
  session_.CommandState = Command::None;
}

void SessionEngine::RepeatNoStaleCommand() {
  // A command the user pressed goes out again only while it is the one pending: one that ended,
  // or that a new press replaced, is never repeated after a silence. The idle request asks
  // instead, and the scheduler takes the pending command up at its answer.
  if (NoLongerPressed(inFlight_.Outgoing())) OutgoingIdleRequest();
}

bool SessionEngine::NoLongerPressed(const SpelledRequest& request) const {
  return IsUsersCommand(request.purpose) && IsPressedCommandCode(request.command) &&
         !press_.IsPendingWrite(request);
}

std::optional<SpelledRequest> SessionEngine::Spelled(const ScheduledRequest& chosen) const {
  if (!chosen.request) return std::nullopt;
  return link_->Spell(*chosen.request);
}

void SessionEngine::AskIdentificationAgain() {
  inputs_.Input([this] {
    session_.IdentificationRefused = false;
    session_.RefusedIdentifiers.clear();
  });
}

void SessionEngine::BytesArrived() {
  // However often the port says so while a step is pending, one read takes all that waits:
  // a line that talks without pause cannot pile up inputs ahead of a stop.
  if (readQueued_) return;
  readQueued_ = true;
  inputs_.Input(
      [this] {
        readQueued_ = false;
        ReadReceivedBytes();
      },
      InputQueue::Kind::ReceivedBytes);
}

bool SessionEngine::ReadReceivedBytes() {
  const std::size_t waiting = env_.port.BytesAvailable();
  if (waiting == 0) return false;
  std::vector<std::uint8_t> bytes(waiting);
  bytes.resize(env_.port.Read(bytes));
  if (bytes.empty()) return false;
  // A link that drops its own overlong lines keeps the answer behind the noise of a big read.
  if (bytes.size() > ReadBufferSize && session_.LinkActive == 1 && link_ &&
      !link_->Capabilities().dropsOverlongLinesItself) {
    link_->ResetReceive();
    env_.log.Line(LogMarker::Dropped,
                  "more than " + std::to_string(ReadBufferSize) + " bytes at once: " +
                      std::to_string(bytes.size()) + " bytes dropped");
    return true;
  }
  ReceiveChunk(bytes);
  return true;
}

void SessionEngine::ReceiveChunk(std::span<const std::uint8_t> chunk) {
  // No session listens: stray bytes. A stopping link still reads for a command's open exchange.
  if ((session_.LinkActive == 0 && !draining_) || !link_) return;
  link_->Receive(chunk);
}

void SessionEngine::RequestWritten(const SpelledRequest& request) {
  // Whoever chose it (the scheduler, the link's start or its repeat after a silence), the
  // request at the ECU is the one its answers are judged against: its own wait bound, its own
  // refusals.
  linkFree_ = false;
  lastWriteAtMs_ = env_.clock.TickCount();
  timedOutSinceWrite_ = false;
  heardSinceWrite_ = false;
  if (request.AsksTheEcu()) refusals_.Written(request);
  press_.Written(request, link_ ? link_->LastWriteMark() : 0);
  ArmLifeMark();
  // The ECU is asked to start again: a command still waiting for its outcome is never written
  // after that (it would drive a device long after the press).
  if (request.purpose == RequestPurpose::Start) EndCommandAtRestart();
  inFlight_.Written(request);
}

void SessionEngine::WriteRefused(const SpelledRequest& request) {
  // Nothing went out: the request in flight stays what it was, and a command it carries stays
  // unwritten, so that its end tells that it never left the computer. The adapter lost, the
  // port's error ends the session.
  env_.log.Line(LogMarker::LinkLost, "the write of " + request.text + " refused on " + device_ +
                                         ": " + env_.port.LastError());
}

const char* SessionEngine::LateReason(const PressedCommand& pressed) const {
  const bool boxSincePress =
      !heldMessages_.empty() ||
      (heldMessagesClosedAtMs_ &&
       static_cast<std::int32_t>(*heldMessagesClosedAtMs_ - pressed.pressedAtMs) >= 0);
  if (boxSincePress) return NotWrittenMessageOpen;
  return silent_ ? NotWrittenNoAnswer : NotWrittenEcuSlow;
}

void SessionEngine::EndCommandAtRestart() { press_.End(NotWrittenNoAnswer); }

bool SessionEngine::AnsweredWhileWriteWaited(const SpelledRequest& write) {
  // The adapter's own command owed to the line before the rests goes first: what came after that
  // line waits behind it.
  if (!write.AsksTheEcu() && !readsLater_.empty()) return false;
  const std::uint64_t answersBefore = answersTaken_;
  const std::uint64_t writesBefore = writesWhileLinkFree_;
  // An exchange closed unanswered meanwhile has had the next request (a command, or the view's)
  // sent in its place already: a repeat written too would go out ahead of it, and that request
  // would follow before the repeat's prompt.
  const auto answered = [&] {
    return answersTaken_ != answersBefore || writesWhileLinkFree_ != writesBefore;
  };
  // Everything that came before the write is acted on before it, in the order it came: the rests
  // of earlier reads whose lines wait for an event of their own, then what the port holds. A
  // command's answer among several lines of one read must carry it out before its repeat goes.
  while (!answered() && (ReceiveOldestRest() || ReadReceivedBytes())) {
  }
  return answered();
}

bool SessionEngine::WatchesWrite(std::uint64_t writeMark) const {
  return press_.Watches(writeMark, link_ ? link_->LastWriteMark() : 0);
}

void SessionEngine::WatchedExchangeCame(std::uint64_t writeMark, const ReceivedAnswer* answer,
                                        ExchangeClose how) {
  press_.WatchedExchangeCame(writeMark, answer, how);
}

void SessionEngine::MessageNotTaken(const ReceivedAnswer& message, bool offeredAsTheAnswer) {
  if (session_.LinkActive != 1 && !draining_) return;
  if (session_.LinkActive == 1) EcuHeard();
  press_.MessageHeard(message, PollMayCarry(message), InFlight(), offeredAsTheAnswer);
}

void SessionEngine::EcuHeard() {
  // The ECU speaks, whichever write its message answers: it is not silent, and a key pressed now
  // is written (after the command under way, if one is). The request in flight may still go
  // without its own answer; its time-out repeats it without telling a silence.
  heardSinceWrite_ = true;
  if (!silent_ || !answered_) return;
  silent_ = false;
  env_.observer.ShowLinkStatus(EcuAnswersText);
}

bool SessionEngine::AnswersAnotherRequest(const ReceivedAnswer& answer) const {
  // Where no write still in the order can have it, a message that a request the screen polls would
  // be answered by too says nothing of a command: the poll in flight takes it.
  return press_.AnswersAnotherRequest(inFlight_.Current(), answer,
                                      [&] { return PollMayCarry(answer); });
}

bool SessionEngine::PollMayCarry(const ReceivedAnswer& message) const {
  // The rows' requests: the idle request is row 0's.
  const std::int32_t rows =
      std::clamp<std::int32_t>(selected_.paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
  for (std::int32_t row = 0; row < rows; ++row) {
    if (CarriesBack(selected_.params[static_cast<std::size_t>(row)].request.Request().bytes,
                    message, inFlight_.Naming())) {
      return true;
    }
  }
  return false;
}

void SessionEngine::ReceiveLater(std::vector<std::uint8_t> rest) {
  if (rest.empty()) return;
  readsLater_.push_back(std::move(rest));
  // (A write's wait may have read it already: then this event finds nothing of its own.)
  inputs_.InputNext([this] { ReceiveOldestRest(); });
}

bool SessionEngine::ReceiveOldestRest() {
  if (readsLater_.empty()) return false;
  const std::vector<std::uint8_t> rest = std::move(readsLater_.front());
  readsLater_.pop_front();
  ReceiveChunk(rest);
  return true;
}

void SessionEngine::CheckLineQuietAfter(std::uint32_t ms) {
  lineQuietTimer_->SetEnabled(false);
  if (ms == 0) return;
  lineQuietTimer_->SetInterval(ms);
  lineQuietTimer_->SetEnabled(true);
}

void SessionEngine::Start() {
  // A user-defined ECU whose files did not load knows no request to ask: it is not started, and
  // the mechanic is told what is wrong with its files rather than sent to check the wiring.
  if (selected_.ecuType.Row().userDefined && !selected_.loadFailure.empty()) {
    env_.observer.ShowError(selected_.loadFailure);
    return;
  }
  // The port is opened first: a start that cannot reach the adapter leaves no log file behind
  // and keeps the values on show.
  if (settings_.portName.empty()) {
    env_.observer.ShowError(NoPortChosenText);
    return;
  }
  // A stored name is checked as a typed one: only a terminal under /dev is opened and written.
  try {
    device_ = SerialDevicePath(settings_.portName);
  } catch (const PlatformError& refusal) {
    env_.observer.ShowError(refusal.Text());
    return;
  }
  link_ = MakeAdapterLink(settings_.adapterType, *this);
  if (!link_) return;
  if (!env_.port.Open(device_, link_->BaudRate())) {
    link_.reset();
    env_.observer.ShowError(PortErrorMessage(env_.port.LastError(), device_));
    return;
  }

  const EcuProfile& profile = selected_.ecuType.Row();
  session_.StartAfresh();
  env_.observer.ShowLinkStatus("");
  env_.log.StartSession(profile.type, std::string(profile.name));
  answerTimeoutMs_ = profile.firstAnswerTimeoutMs;
  answerTimer_->SetInterval(answerTimeoutMs_);
  answerTimer_->SetEnabled(false);
  // The ECU's answers are paired with their requests as it names its routines.
  inFlight_.Reset(RoutineNamingOf(profile));
  press_.SetRoutineNaming(RoutineNamingOf(profile));
  linkFree_ = false;
  timedOutSinceWrite_ = false;
  stopClicked_ = false;
  draining_ = false;
  readsUntilPortClose_ = false;
  // The new link's marks start afresh.
  press_.ForgetWatched();
  ForgetUnansweredWrites();
  panelRefusalsInARow_ = 0;
  answeredOtherwise_.clear();
  session_.TesterAddress = profile.testerAddress;
  if (profile.userDefined) {
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int32_t>(selected_.userEcuIndex, 0, UserEcuListSize - 1));
    session_.EcuAddress = selected_.userEcus.rows[index].address;
  } else {
    session_.EcuAddress = profile.kLineAddress;
  }
  ClearRowsForSession(selected_);
  answered_ = false;
  silent_ = false;
  waitingAfterPending_ = false;
  refusals_.Reset();
  env_.observer.ShowValuesCleared();
  session_.UsesReceivedFlags = profile.marksReceivedRows ? 1 : 0;
  // Every start gets a full minute, whatever an earlier session left of the watchdog's period.
  watchdogTimer_->SetEnabled(false);
  watchdogTimer_->SetEnabled(true);
  env_.observer.SetPresentationTimer(true);
  session_.AnalysisFirstSample = 1;
  if (selected_.profile.autodetectMode == 1) {
    session_.AutodetectCounter = 0;
    session_.AutodetectState = 1;
  }

  link_->PrepareSession();
  if (link_->SetsDtr()) env_.port.SetDtr(true);  // a refusal (pseudo-terminals) is harmless
  After(link_->OpenWaitMs(), [this] { link_->BeginSession([this] { FinishStart(); }); });
}

void SessionEngine::FinishStart() {
  firstRequestTimer_->SetEnabled(true);
  session_.LinkActive = 1;
  env_.observer.ShowSessionRunning(true);
}

void SessionEngine::Stop() {
  stopClicked_ = true;
  env_.observer.ShowSessionRunning(false);
  session_.LinkActive = 0;
  env_.observer.SetSessionActionEnabled(false);
  closeTimer_->SetEnabled(true);
  env_.observer.ShowLinkStatus("Остановка связи");
  // A command whose answer is on its way, or whose exchange the adapter still owes, is told by what
  // the ECU did with it: the link reads on, writing nothing.
  if (OpenCommandWrite() != nullptr || press_.AdapterOwesAnExchange()) {
    BeginDrain();
  } else {
    HaltLink();
  }
  env_.observer.SetPresentationTimer(false);
  // A stopped session needs no watchdog; left running it would stop the next session early.
  watchdogTimer_->SetEnabled(false);
}

const SpelledRequest* SessionEngine::OpenCommandWrite() const {
  if (!link_ || !inFlight_.Pending()) return nullptr;
  if (timedOutSinceWrite_ && !readsUntilPortClose_) return nullptr;
  const SpelledRequest& write = inFlight_.Current();
  return press_.IsOpenWrite(write) ? &write : nullptr;
}

void SessionEngine::BeginDrain() {
  draining_ = true;
  linkFree_ = false;
  // Past its answer time, a write whose exchange the adapter still owes stays open: whatever the
  // adapter gives back of it comes while the port is open, or never.
  readsUntilPortClose_ = timedOutSinceWrite_;
  // Every other press ends now; the open ones end by their exchanges.
  press_.EndAllButOpen(OpenCommandWrite());
  // Nothing more is written for the session: only the answer time of the open write runs on.
  firstRequestTimer_->SetEnabled(false);
  keepAliveTimer_->SetEnabled(false);
  lifeMarkTimer_->SetEnabled(false);
  commandFirstWriteTimer_->SetEnabled(false);
  ForgetUnansweredWrites();
  if (!readsUntilPortClose_ && !answerTimer_->Enabled()) answerTimer_->SetEnabled(true);
}

bool SessionEngine::DrainOver() const {
  return OpenCommandWrite() == nullptr && !press_.AdapterOwesAnExchange();
}

bool SessionEngine::TakesAnswer(const ReceivedAnswer& answer) const {
  return inFlight_.Answers(answer) && !AnswersAnotherRequest(answer);
}

AnswerOutcome SessionEngine::Decode(const ReceivedAnswer& answer, bool answersThePress) {
  if (!dispatch_) return {};
  return dispatch_(selected_.ecuType, answer.Payload(), answer.length,
                   answersThePress ? session_.CommandState : Command::None);
}

bool SessionEngine::DrainAnswer(const ReceivedAnswer& answer) {
  const SpelledRequest* open = OpenCommandWrite();
  if (open == nullptr || !TakesAnswer(answer)) {
    env_.log.Line(LogMarker::Dropped, "no answer to the request in flight");
    return false;
  }
  const bool refusal = answer.bytes[0] == 0x7F && answer.length >= 3;
  if (refusal && answer.bytes[2] == ResponsePendingCode) {
    // The ECU has the command and asks to wait: its answer is awaited while the port is open.
    waitingAfterPending_ = true;
    answerTimer_->SetEnabled(false);
    answerTimer_->SetInterval(RefusalWatch::PendingAnswerWaitMs);
    answerTimer_->SetEnabled(true);
    return true;
  }
  // The start's or the communication's own answers say nothing of the command.
  if (!refusal && answer.bytes[0] != static_cast<std::uint8_t>(open->bytes[0] + 0x40)) {
    return false;
  }
  press_.Answered(*open, answer, false);
  // Taken as without the stop: decoded under the pending command it answers, so its result (a
  // value read, the reset's confirmation) is shown. The code it leaves chooses no next request,
  // and its messages hold nothing: nothing is written after the click, and the port closes at its
  // time.
  const bool answersThePress = press_.Pending() == nullptr || press_.IsPendingWrite(*open);
  ShowMessagesAfterStop(Decode(answer, answersThePress).userMessages);
  // The exchange is closed: the refused command is told by its refusal.
  inFlight_.Answered();
  if (DrainOver()) HaltLink();
  return true;
}

void SessionEngine::ShowMessagesAfterStop(const std::vector<std::string>& messages) {
  if (messages.empty()) return;
  const bool boxOpen = !messagesAfterStop_.empty();
  messagesAfterStop_.insert(messagesAfterStop_.end(), messages.begin(), messages.end());
  if (boxOpen) return;  // shown in turn as the user closes the one shown
  const std::string text = messagesAfterStop_.front();  // the observer may report it closed at once
  env_.observer.ShowUserMessage(text);
}

void SessionEngine::HaltLink() {
  // The command whose exchange is still open when the link ends (its answer time not run, or
  // waited for after a "response pending", or, the stopped link reading on for it, still owed by
  // the adapter) may have been carried out.
  const SpelledRequest* open = OpenCommandWrite();
  const bool owedIsOpen = draining_;
  session_.LinkActive = 0;
  linkFree_ = false;
  draining_ = false;
  readsUntilPortClose_ = false;
  inFlight_.SetOutgoing(KLineStartRequest());
  // A command still waiting for its outcome will not get one from this session.
  press_.EndAtLinkEnd(open, owedIsOpen);
  press_.ForgetWatched();
  session_.CommandState = Command::None;
  if (link_) link_->ResetReceive();
  inFlight_.Clear();
  answerTimer_->SetEnabled(false);
  firstRequestTimer_->SetEnabled(false);
  keepAliveTimer_->SetEnabled(false);  // nothing may be written for a stopped session
  lineQuietTimer_->SetEnabled(false);
  lifeMarkTimer_->SetEnabled(false);
  ForgetUnansweredWrites();
}

void SessionEngine::PollNextRow() {
  ++session_.PollIndex;
  if (session_.PollIndex >= selected_.paramCount || session_.PollIndex < 0) session_.PollIndex = 0;
  const auto row =
      std::min<std::size_t>(static_cast<std::size_t>(session_.PollIndex), ParamTableSize - 1);
  // A row without a request leaves the request being repeated as it is.
  if (auto request = link_->Spell(selected_.params[row].request.Request())) {
    inFlight_.SetOutgoing(std::move(*request));
  }
}

bool SessionEngine::CompleteAnswer(std::span<const std::uint8_t> payload,
                                   const AnswerMeasures& measures) {
  // The decoders and the scheduler read the answer's buffer zero past its end.
  const ReceivedAnswer answer(payload);
  if (draining_) return DrainAnswer(answer);
  // An answer late for a request already answered or repeated, or one that no request asked
  // for, would be taken for the answer to the next: the session would run out of step with the
  // ECU for good. It is left, and the answer time-out runs on. So is the late positive answer of
  // another command (one told unanswered, or replaced), however its service matches: it is told
  // as that command's.
  if (!TakesAnswer(answer)) {
    // A row the ECU answers naming something else has had its answer all the same: it is no
    // silence.
    if (AnswersTheRowOtherwise(answer)) {
      RowAnsweredOtherwise(answer);
      return true;
    }
    env_.log.Line(LogMarker::Dropped, "no answer to the request in flight");
    // A link that stopped the answer time-out for what it took to be an answer lets it run
    // again (before the first answer the first command's own repeat is at work).
    if (session_.LinkActive == 1 && !firstRequestTimer_->Enabled()) {
      answerTimer_->SetEnabled(true);
    }
    return false;
  }
  ++answersTaken_;
  ForgetUnansweredWrites();
  const RefusalWatch::Verdict verdict =
      refusals_.Judge(inFlight_.Current(), answer, env_.clock.TickCount());
  // The answer is the outcome of the press it answers, a replaced one's included. A command's
  // write whose press has ended already (told unanswered at its time-out, the repeat's wait
  // under way) has its answer all the same: what the ECU did with it is told once more.
  const bool pressEnded = IsUsersCommand(inFlight_.Current().purpose) &&
                          !press_.IsOpenWrite(inFlight_.Current()) &&
                          !press_.IsPendingWrite(inFlight_.Current());
  press_.Answered(inFlight_.Current(), answer, verdict == RefusalWatch::Verdict::Wait,
                  !timedOutSinceWrite_);
  if (pressEnded) press_.EndedWriteAnswered(inFlight_.Current(), answer);
  // The ECU has the request and asks for time: it stays in flight, and a longer wait starts.
  const bool pending = verdict == RefusalWatch::Verdict::Wait;
  session_.NewData = 1;
  EcuAnswered(pending);
  // The detection answer is neither decoded nor answered: the restart follows.
  if (DetectEngineController(answer, measures)) return true;
  // Only the pressed command's own answer gives its outcome. While one is pending, an answer to
  // any other request (a poll whose bytes or answer are the command's own, the late answer to a
  // command a new press replaced) is decoded as no command's: it neither shows the command's
  // result nor ends it, and the command goes out in the next slot.
  const bool answersThePress =
      press_.Pending() == nullptr || press_.IsPendingWrite(inFlight_.Current());
  AnswerOutcome outcome = Decode(answer, answersThePress);
  if (outcome.command && answersThePress) session_.CommandState = *outcome.command;
  ArmLifeMark();
  if (!outcome.userMessages.empty()) {
    // The answer's handling ends only when the user has closed the message: the next request
    // is chosen by this answer then.
    answerAwaitingMessages_ = answer;
    verdictAwaitingMessages_ = verdict;
    heldMessages_.assign(outcome.userMessages.begin(), outcome.userMessages.end());
    const std::string text = heldMessages_.front();  // the observer may report it closed at once
    env_.observer.ShowUserMessage(text);
    return true;
  }
  ContinueAfterAnswer(answer, verdict);
  return true;
}

void SessionEngine::UserMessageClosed() {
  // A held box, if any, was shown last: no answer read after "Стоп" raises one.
  if (heldMessages_.empty()) {
    MessageAfterStopClosed();
    return;
  }
  heldMessages_.pop_front();
  if (!heldMessages_.empty()) {
    const std::string text = heldMessages_.front();
    env_.observer.ShowUserMessage(text);
    return;
  }
  heldMessagesClosedAtMs_ = env_.clock.TickCount();
  ContinueAfterAnswer(answerAwaitingMessages_, verdictAwaitingMessages_);
  inputs_.RunQueued();
}

void SessionEngine::MessageAfterStopClosed() {
  if (messagesAfterStop_.empty()) return;  // no message is waiting for its box
  messagesAfterStop_.pop_front();
  // The next one is shown; nothing waits for it, and nothing is written.
  if (messagesAfterStop_.empty()) return;
  const std::string text = messagesAfterStop_.front();
  env_.observer.ShowUserMessage(text);
}

void SessionEngine::EndRefused(RefusalWatch::Verdict verdict) {
  const bool unanswered = verdict == RefusalWatch::Verdict::GiveUp;
  const std::uint8_t code = refusals_.RefusalCode();
  const SpelledRequest& ended = inFlight_.Current();
  if (IsUsersCommand(ended.purpose)) {
    // Told by its name: the pressed command (refused, or kept waiting after a refusal: the
    // refusal is why it ended), or the codes cleared. The view's own requests go on at once.
    if (press_.IsPendingWrite(ended)) {
      press_.End(NotWrittenNoAnswer);
    } else if (ended.command == Command::ClearCodes &&
               session_.CommandState == Command::ClearCodes) {
      session_.CommandState = Command::None;
      session_.Pressed.reset();
      env_.observer.ShowRefusal(RequestPurpose::Command,
                                unanswered ? CommandUnansweredText(ClearCodesNaming())
                                           : CommandRefusedText(ClearCodesNaming(), code));
    }
    // A command that a new press or another code replaced ended with it: nothing more to tell.
    return;
  }
  // One identification the ECU does not give is passed over: the chain goes on with the next,
  // and the field says why it stays empty.
  session_.RefusedIdentifiers.push_back(session_.IdentificationAsked);
  session_.IdentificationNext = Session::IdentificationTurn::PassOver;
  env_.observer.ShowIdentificationRefused(
      IdentificationLine(selected_.ecuType.Row(), session_.IdentificationAsked),
      unanswered ? IdentificationUnansweredText() : IdentificationRefusedText(code));
}

void SessionEngine::PanelRequestRefused(const ReceivedAnswer& answer) {
  // The rows of a refused block are passed over for the rest of the polling round, so the other
  // blocks keep their rate; they show as not read.
  PassOverRowsOfAnsweredRequest();
  // Refused again with nothing answered between: the ECU refuses what the panel asks, which the
  // status bar says rather than that the link is well.
  if (++panelRefusalsInARow_ >= 2 && answer.length >= 3) {
    env_.observer.ShowLinkStatus(RequestRefusedText(answer.bytes[2]));
  }
}

void SessionEngine::ContinueAfterAnswer(const ReceivedAnswer& answer,
                                        RefusalWatch::Verdict verdict) {
  switch (verdict) {
    case RefusalWatch::Verdict::Wait:
      // The ECU has the request and asks for time: its answer is awaited a little longer than
      // it may take, nothing is sent. Each "response pending" starts the wait afresh.
      answerTimer_->SetInterval(RefusalWatch::PendingAnswerWaitMs);
      answerTimer_->SetEnabled(true);
      watchdogTimer_->SetEnabled(true);
      return;
    case RefusalWatch::Verdict::End:
    case RefusalWatch::Verdict::GiveUp:
      EndRefused(verdict);
      break;
    case RefusalWatch::Verdict::RepeatOnce:
      if (inFlight_.Current().purpose == RequestPurpose::Identification) {
        session_.IdentificationNext = Session::IdentificationTurn::Repeat;
      }
      break;
    case RefusalWatch::Verdict::None:
      if (answer.bytes[0] == 0x7F && answer.bytes[2] == ResponsePendingCode) {
        break;  // the panel's request is taken up: no refusal, and no answer with rows yet
      }
      if (answer.bytes[0] == 0x7F) {
        PanelRequestRefused(answer);
      } else if (answer.bytes[0] != 0x7F) {
        panelRefusalsInARow_ = 0;
        MarkRowsOfAnsweredRequest(false);
        EndAnsweredCommand(answer);
      }
      break;
  }
  SendNextRequest(answer, verdict);
}

bool SessionEngine::AnswersTheRowOtherwise(const ReceivedAnswer& answer) const {
  if (session_.LinkActive != 1 || !inFlight_.Pending()) return false;
  const SpelledRequest& asked = inFlight_.Current();
  return asked.purpose == RequestPurpose::RowPoll && asked.AsksTheEcu() && answer.length > 0 &&
         !GivenWhateverWasAsked(answer) &&
         answer.bytes[0] == static_cast<std::uint8_t>(asked.bytes[0] + 0x40) &&
         !press_.MayAnswerAnother(answer);
}

void SessionEngine::EcuAnswered(bool asksToWait) {
  // The request stays in flight while the ECU asks for time, and a longer wait starts.
  waitingAfterPending_ = asksToWait;
  if (!asksToWait) inFlight_.Answered();
  answerTimer_->SetEnabled(false);
  firstRequestTimer_->SetEnabled(false);
  watchdogTimer_->SetEnabled(false);
  keepAliveTimer_->SetEnabled(false);
  answered_ = true;
  silent_ = false;
  if (asksToWait) {
    env_.observer.ShowLinkStatus(EcuAsksToWaitText);
  } else {
    answerTimer_->SetInterval(answerTimeoutMs_);
    env_.observer.ShowLinkStatus(EcuAnswersText);
  }
}

void SessionEngine::RowAnsweredOtherwise(const ReceivedAnswer& answer) {
  const std::vector<std::uint8_t> asked = inFlight_.Current().bytes;
  env_.log.Line(LogMarker::Dropped, "an answer that names another request than the one in flight");
  ++answersTaken_;
  ForgetUnansweredWrites();
  press_.Answered(inFlight_.Current(), answer, false, !timedOutSinceWrite_);
  // The ECU answers, but not what the row asks: the row holds no reading of it.
  PassOverRowsOfAnsweredRequest();
  EcuAnswered(false);
  if (std::ranges::find(answeredOtherwise_, asked) == answeredOtherwise_.end()) {
    answeredOtherwise_.push_back(asked);
    env_.observer.ShowError(RequestAnsweredOtherwiseText(asked));
  }
  // No answer of the row's request is carried: the poll goes on as after a refusal.
  SendNextRequest(ReceivedAnswer{}, RefusalWatch::Verdict::None);
}

void SessionEngine::SendNextRequest(const ReceivedAnswer& answer, RefusalWatch::Verdict verdict) {
  // A command pressed while the answer was awaited goes out next, and a refused one goes out
  // again, unless that would be past its time (3 s from the press for its first write, 5 s for
  // any): then it ends.
  press_.WriteDue(LinkSteps::SendWaitMs);
  ScheduledRequest next = ChooseNextRequest(plan_, session_, selected_, answer);
  if (next.stopCommunication) {
    // The ECU has ended the communication: the session ends with it, port closed, nothing sent.
    EndSession();
    return;
  }
  const LinkCapabilities link = link_->Capabilities();
  std::optional<SpelledRequest> request = Spelled(next);
  const bool chosenAsksNothing = next.request && next.request->bytes.empty();
  if (!request) {
    // Nothing chosen, the screen polling nothing: the previous request goes out again, unless it
    // served a command or the identification, which must never be sent again unasked for; then
    // the idle request keeps the link up. An adapter that takes an empty line for its last
    // command is given the request in full.
    const RequestPurpose sent = inFlight_.Current().purpose;
    if (IsUsersCommand(sent) || sent == RequestPurpose::Identification) {
      if (IsUsersCommand(sent) && verdict == RefusalWatch::Verdict::RepeatOnce) {
        // The screen no longer sends the command the ECU has just refused: it ends now, told.
        EndRefused(RefusalWatch::Verdict::End);
      }
      request = Spelled(ChooseIdleRequest(session_, selected_));
    } else if (link.emptyLineRepeatsLastCommand) {
      request = inFlight_.Outgoing().text.empty()
                    ? Spelled(ChooseIdleRequest(session_, selected_))
                    : std::optional<SpelledRequest>(inFlight_.Outgoing());
    } else if (inFlight_.Outgoing().AsksTheEcu() &&
               ((plan_.AsksNothing() && inFlight_.Outgoing().purpose == RequestPurpose::RowPoll) ||
                chosenAsksNothing)) {
      // A screen with nothing to ask keeps the link up with the poll's request asked last, on
      // every adapter: the PLN adapter's empty command has no answer, and the ECU would be
      // judged silent and started again while it answers everything. So does a request chosen
      // from a table field that holds none (a user ECU's empty request): the links write no
      // frame without a request, and the one asked last goes again.
      request = inFlight_.Outgoing();
    }
  }
  if (link.emptyLineRepeatsLastCommand && !request) {
    // No request to spell: nothing is written, and the answer time-out's repeat follows.
    answerTimer_->SetEnabled(true);
    watchdogTimer_->SetEnabled(true);
    return;
  }
  // Nothing to send: the K-line link sends its CurrentRequest again, the PLN adapter is sent its
  // empty command.
  if (request) inFlight_.SetOutgoing(*request);
  link_->SendAfterAnswer(std::move(request));
}

void SessionEngine::PassOverRowsOfAnsweredRequest() {
  MarkRowsOfAnsweredRequest(true);
  const std::vector<std::uint8_t>& request = inFlight_.Current().bytes;
  if (!request.empty() && std::ranges::find(session_.RefusedThisRound, request) ==
                              session_.RefusedThisRound.end()) {
    session_.RefusedThisRound.push_back(request);
  }
}

void SessionEngine::MarkRowsOfAnsweredRequest(bool refused) {
  const std::vector<std::uint8_t>& answered = inFlight_.Current().bytes;
  if (answered.empty()) return;
  const std::int32_t rows =
      std::clamp<std::int32_t>(selected_.paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
  for (std::int32_t row = 0; row < rows; ++row) {
    TRecord& record = selected_.params[static_cast<std::size_t>(row)];
    // Given again: only a row marked refused can change.
    if (!refused && !record.refused) continue;
    // The rows the answer carries, whatever request their data file names.
    if (RequestCarriesRow(selected_, row, answered)) record.refused = refused;
  }
}

void SessionEngine::EndAnsweredCommand(const ReceivedAnswer& answer) {
  // A configuration write or a reset is done once the ECU confirms it: going on it would
  // write the value again and again. So is a routine an actuator key starts (the horn, a door
  // motor, a turn signal): the ECU's positive answer to its start says it runs it for the time
  // its request names, and every further write would run it again.
  const SpelledRequest& answered = inFlight_.Current();
  if (!IsUsersCommand(answered.purpose) || !answered.AsksTheEcu()) return;
  const std::uint8_t command = answered.command;
  const bool routine = command >= Command::ActuatorOn && command <= Command::ActuatorQuery &&
                       answered.bytes[0] == RoutineStartService;
  const bool once = routine || command == Command::ConfigurationWrite ||
                    command == Command::SoftReset || command == Command::HardReset ||
                    command == Command::ResetWithLearning;
  if (!once || session_.CommandState != command) return;
  // The answer to a write that a new press replaced confirms that one, not the new one.
  if (press_.Pending() != nullptr && !press_.IsPendingWrite(answered)) return;
  if (answer.bytes[0] == static_cast<std::uint8_t>(answered.bytes[0] + 0x40)) {
    // The routine's answer is the actuator's answer: the parameters are polled again.
    session_.CommandState = routine ? Command::ActuatorAnswered : Command::None;
  }
}

bool SessionEngine::DetectEngineController(const ReceivedAnswer& answer,
                                           const AnswerMeasures& measures) {
  if (selected_.profile.autodetectMode != 1) return false;
  const auto detected =
      DetectedEngineType(selected_.ecuType, answer.Payload(), measures, session_.EcuAddress);
  if (!detected) return false;
  selected_.ecuType = *detected;
  session_.AutodetectState = 2;
  selected_.profile.autodetectMode = 0;
  restartTimer_->SetEnabled(true);
  return true;
}

// One second after a detection: the detected type's set-up and files, then a new session
// with it on a freshly opened port.
void SessionEngine::RestartWithDetectedType() {
  restartTimer_->SetEnabled(false);
  // A stop (or a lost adapter) in the meantime is the user's last word: no new session.
  const bool restart = session_.LinkActive == 1;
  session_.PollIndex = 0;
  HaltLink();

  std::string loadError;
  try {
    LoadDetectedEcu(selected_, programFolder_.empty() ? ProgramFolder() : programFolder_);
  } catch (const PlatformError& error) {
    loadError = error.Text();
  }
  env_.observer.ShowDetectedEcu();

  // The link of the detection session stops, as a stop would, but at once.
  env_.observer.ShowSessionRunning(false);
  env_.port.Close();
  HaltLink();
  session_.NewData = 0;
  env_.observer.ShowLinkStatus("");

  if (!loadError.empty()) {
    // Without the detected type's files there is nothing to poll: the port stays closed.
    env_.observer.ShowError(loadError);
    return;
  }
  if (restart) Start();
}

void SessionEngine::TellSilence() {
  // Told at the start and mid-session alike: the link panel must not say the link is up
  // while the ECU says nothing, and the values held meanwhile are no new readings.
  silent_ = true;
  env_.observer.ShowLinkStatus(NoEcuAnswerText);
}

void SessionEngine::FirstRequestRepeat() {
  if (!link_) return;
  if (session_.LinkActive == 1) TellSilence();
  if (selected_.profile.autodetectMode == 1 && selected_.ecuType == AutodetectKLine) {
    AlternateDetectionAddress(session_);
  }
  link_->RepeatFirstCommand();
}

// The PLN adapter's keep-alive while detecting, every second until an answer: 117
// sets its channel up again, alternating the address as the first-command repeats do; 118
// and 119 send the empty command.
void SessionEngine::KeepAliveWhileDetecting() {
  if (selected_.profile.autodetectMode != 1 || !link_) return;
  std::string text;
  if (selected_.ecuType == AutodetectKLine) {
    AlternateDetectionAddress(session_);
    text = AdapterChannelSetup(selected_.ecuType.Row(), session_.EcuAddress, 0xF1);
  }
  inFlight_.SetOutgoing(AdapterSetUpCommand(text));
  press_.End(NotWrittenNoAnswer);
  session_.CommandState = Command::None;
  link_->KeepChannelAlive();
}

void SessionEngine::AnswerTimeout() {
  if (draining_) {
    answerTimer_->SetEnabled(false);
    timedOutSinceWrite_ = true;
    // The adapter still owes a command's exchange: what the ECU did with it may come while the
    // port is open, and its write stays open until then.
    readsUntilPortClose_ = press_.AdapterOwesAnExchange();
    // Otherwise the open write got no answer in its time: its end says what is known.
    if (!readsUntilPortClose_) HaltLink();
    return;
  }
  answerTimeoutMs_ = settings_.longKeepAlive == 1 ? 5000 : 3000;
  answerTimer_->SetInterval(answerTimeoutMs_);
  if (session_.LinkActive != 1 || !link_) return;
  timedOutSinceWrite_ = true;
  ArmLifeMark();  // a press waiting for this exchange is due now
  waitingAfterPending_ = false;
  // "Нет ответа от ЭБУ" is said of an ECU that said nothing since the request went out.
  if (!heardSinceWrite_) TellSilence();
  press_.TimedOut(InFlight());
  // The link is free: a command pressed while the request in flight went unanswered is written
  // now in the repeat's place (before any start request), and one unanswered is repeated there;
  // past its time it ends instead. Should the link write the ECU's start request in that place,
  // the command ends there (RequestWritten).
  const PressedCommand* due = press_.WriteDue(LinkSteps::SendWaitMs);
  RepeatNoStaleCommand();
  if (link_->OwesPrompt()) {
    // The adapter has not closed the exchange in flight: a command written now would cut it
    // short or, the adapter stalled, wait in the line and reach the ECU whenever it wakes. The
    // link's own repeat goes out; the command waits for the prompt, within its time.
    if (IsUsersCommand(inFlight_.Outgoing().purpose)) OutgoingIdleRequest();
  } else if (due != nullptr && !due->written) {
    if (std::optional<SpelledRequest> spelled = link_->Spell(due->request)) {
      inFlight_.SetOutgoing(std::move(*spelled));
    }
  }
  link_->RepeatAfterSilence();
}

// A minute without an answer: the user is told so until the next start.
void SessionEngine::Watchdog() { EndSession(NoEcuAnswerText); }

void SessionEngine::EndSession(std::string_view linkStatus) {
  env_.observer.ShowSessionRunning(false);
  env_.port.Close();
  session_.ConnectAttempts = 0;
  HaltLink();
  session_.NewData = 0;
  // Once is enough: a watchdog left running would fire into the next session.
  watchdogTimer_->SetEnabled(false);
  // "Связь с ЭБУ установлена" would show a dead link as a live one.
  env_.observer.ShowLinkStatus(linkStatus);
  env_.observer.ShowLinkDown();
}

void SessionEngine::LinkLost(const std::string& reason) {
  // The stopping link can read no more: the command it waited for may have been carried out.
  if (draining_) HaltLink();
  if (session_.LinkActive == 1) {
    env_.log.Line(LogMarker::LinkLost, "link lost on " + device_ + ": " + reason);
    // Told in the link panel too, until the next start: the box may be closed long before.
    EndSession(AdapterDisconnectedText);
    // Nothing comes any more: the views must not look live either.
    env_.observer.SetPresentationTimer(false);
  }
  env_.observer.ShowError(PortErrorMessage(reason, device_));
}

void SessionEngine::PortClosed() {
  // The port closes with a command's exchange still open: told that it may have been carried out.
  if (draining_) HaltLink();
  env_.observer.ShowLinkStatus("");
  env_.observer.SetSessionActionEnabled(true);
  env_.port.Close();
  closeTimer_->SetEnabled(false);
  if (startAfterClose_) {
    startAfterClose_ = false;
    Start();
  }
}

}  // namespace kovir
