#include "diagnostics/engine/link_steps.h"

namespace kovir {

std::vector<std::uint8_t> AdapterCommand(std::string_view text, bool addsChecksum) {
  std::vector<std::uint8_t> command(text.begin(), text.end());
  if (addsChecksum) {
    unsigned sum = 0;
    for (std::uint8_t c : command) sum += c;
    command.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  }
  command.push_back(0x0D);
  return command;
}

std::vector<std::uint8_t> LinkSteps::Frame(const std::string& request) {
  return AdapterCommand(request, Capabilities().addsChecksum);
}

std::string LinkSteps::FirstRowRequest() const { return host_.Ecu().params[0].request; }

void LinkSteps::SendLater(std::string request) {
  host_.After(SendWaitMs, [this, request = std::move(request)] {
    host_.Log().Line(LogMarker::Sent, request);
    host_.Port().Write(Frame(request));
    host_.RequestWritten(request);
    Receiving().RxState = 0;
    host_.EnableTimer(SessionTimer::Answer, true);
    host_.EnableTimer(SessionTimer::Watchdog, true);
  });
}

void LinkSteps::RepeatAfterSilence() {
  const LinkCapabilities facts = Capabilities();
  std::string command;
  if (std::optional<std::string> step = PendingSetUpCommand()) {
    command = std::move(*step);
  } else {
    // A half-gathered frame would never be completed by the answer to the repeat.
    if (!facts.framesItself) Receiving().Reset();
    const std::uint8_t attempts = host_.CountConnectAttempt();
    if (host_.CurrentRequest() == "81") host_.SetCurrentRequest(FirstRowRequest());
    const bool pending =
        facts.repeatsPendingFirstFourOnly ? attempts >= 1 && attempts <= 4 : (attempts & 0x04) != 0;
    command = pending ? host_.CurrentRequest() : StartRequest();
    RepeatChosen(command, pending);
  }
  host_.After(SendWaitMs, [this, command] {
    host_.Port().Write(Frame(command));
    host_.RequestWritten(command);
    Receiving().RxState = 0;
  });
}

}  // namespace kovir
