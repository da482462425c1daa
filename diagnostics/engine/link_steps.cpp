/*
 * Puts a chosen request on the wire for whichever adapter is in use and tells the host how the
 * write went. SendLater and RepeatAfterSilence both choose first and write after a wait, asking
 * the host again in between, since an answer may arrive or the choice may lapse meanwhile. Both
 * then go through Write, which frames the request, and WriteFrame, which hands the bytes to the
 * port. The receive state is reset only after the write, so the next answer is gathered from its
 * beginning.
 */
#include "diagnostics/engine/link_steps.h"

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/elm327_link.h"
#include "diagnostics/engine/kline_link.h"
#include "diagnostics/engine/pln_link.h"

namespace kovir {

std::vector<std::uint8_t> AdapterCommand(std::string_view text, bool addsChecksum) {
  std::vector<std::uint8_t> command(text.begin(), text.end());
  if (addsChecksum) {
    // The sum covers the text alone, so it is taken before the CR is appended: the characters of
    // "DD:01:81" add up to 0x1C6, which leaves C6.
    unsigned sum = 0;
    for (std::uint8_t c : command) sum += c;
    command.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  }
  command.push_back(0x0D);
  return command;
}

std::unique_ptr<Link> MakeAdapterLink(AdapterKind adapterType, LinkHost& host) {
  switch (adapterType) {
    case AdapterKind::KLine:
      return std::make_unique<KLineLink>(host);
    case AdapterKind::Pln:
      return std::make_unique<PlnLink>(host);
    case AdapterKind::Elm327:
      return std::make_unique<Elm327Link>(host);
  }
  return nullptr;
}

SpelledRequest AdapterSetUpCommand(std::string text) {
  return SpelledRequest{std::move(text), {}, RequestPurpose::AdapterSetUp, 0};
}

std::vector<std::uint8_t> LinkSteps::Frame(const SpelledRequest& request) {
  return AdapterCommand(request.text, Capabilities().addsChecksum);
}

SpelledRequest LinkSteps::FirstRowRequest() const {
  // Reads row 0 without a size check, so the ECU needs at least one parameter row. A row the link
  // cannot spell leaves the current request in place.
  return Spell(host_.Ecu().params[0].request.Request()).value_or(host_.CurrentRequest());
}

void LinkSteps::Write(const SpelledRequest& request) { WriteFrame(Frame(request), request); }

void LinkSteps::WriteFrame(std::span<const std::uint8_t> frame, const SpelledRequest& request) {
  if (!host_.Port().Write(frame)) {
    // The link drops its notes on the frame before the host hears of the refusal, so whatever the
    // host does next meets a link that expects no answer to it.
    FrameNotWritten();
    host_.WriteRefused(request);
    return;
  }
  host_.RequestWritten(request);
}

void LinkSteps::SendLater(SpelledRequest chosen) {
  host_.After(SendWaitMs, [this, chosen = std::move(chosen)] {
    if (host_.AnsweredWhileWriteWaited(chosen)) return;
    // What is logged and written from here on is the host's reply, not the captured choice; an
    // empty reply ends the send with no timer started.
    const std::optional<SpelledRequest> request = host_.StillWanted(chosen);
    if (!request) return;
    host_.Log().Line(LogMarker::Sent, request->text);
    Write(*request);
    Receiving().RxState = 0;
    host_.EnableTimer(SessionTimer::Answer, true);
    host_.EnableTimer(SessionTimer::Watchdog, true);
  });
}

void LinkSteps::RepeatChosen(const SpelledRequest& command, bool /*pending*/) {
  if (IsUsersCommand(command.purpose)) host_.Log().Line(LogMarker::AnswerRepeat, command.text);
}

void LinkSteps::RepeatAfterSilence() {
  const LinkCapabilities facts = Capabilities();
  SpelledRequest command;
  std::optional<bool> pending;  // nothing for a set-up step's command
  if (std::optional<SpelledRequest> step = PendingSetUpCommand()) {
    command = std::move(*step);
  } else {
    // A half-gathered frame would never be completed by the answer to the repeat.
    if (!facts.framesItself) DropFrameBegunAtSilence();
    // Counted only on this branch: repeating a set-up step does not use up an attempt.
    const std::uint8_t attempts = host_.CountConnectAttempt();
    if (host_.CurrentRequest().text == KLineStartRequest().text) {
      host_.SetCurrentRequest(FirstRowRequest());
    }
    // With repeatsPendingFirstFourOnly, attempts 1 to 4 repeat the pending request and later ones
    // send the start request. Otherwise bit 2 alternates them in fours: 1 to 3 send the start
    // request, 4 to 7 the pending one, 8 to 11 the start request again.
    pending = host_.FirstWriteOfCommandDue() ||
              (facts.repeatsPendingFirstFourOnly ? attempts >= 1 && attempts <= 4
                                                 : (attempts & 0x04) != 0);
    command = *pending ? host_.CurrentRequest() : StartRequest();
  }
  host_.After(SendWaitMs, [this, chosen = std::move(command), pending] {
    // Tests whether the optional holds a value, not the value itself: a start request, held as
    // false, takes this path too, and only set-up commands skip it.
    if (pending) {
      // An answer that came while the repeat waited is taken first: a request (a command among
      // them) is written again only when no answer to it has been received.
      if (host_.AnsweredWhileWriteWaited(chosen)) return;
    }
    const std::optional<SpelledRequest> command = host_.StillWanted(chosen);
    if (!command) return;
    if (pending) RepeatChosen(*command, *pending);
    Write(*command);
    Receiving().RxState = 0;
    // The repeat's answer time runs from its write, not from the time-out that chose it.
    if (pending) {
      host_.EnableTimer(SessionTimer::Answer, false);
      host_.EnableTimer(SessionTimer::Answer, true);
    }
  });
}

}  // namespace kovir
