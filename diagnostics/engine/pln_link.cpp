#include "diagnostics/engine/pln_link.h"

#include <algorithm>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/request_forms.h"
#include "platform/cp1251.h"

namespace kovir {

namespace {

// A line that has begun but not ended is given this long to come in whole.
constexpr std::uint32_t LineWaitMs = 20;
constexpr std::uint8_t Cr = 0x0D;

int PlnHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two characters as one hexadecimal byte; no value when either is no digit.
std::optional<std::uint8_t> PlnHexPair(char high, char low) {
  const int h = PlnHexDigit(high);
  const int l = PlnHexDigit(low);
  if (h < 0 || l < 0) return std::nullopt;
  return static_cast<std::uint8_t>(h * 16 + l);
}

std::string LineText(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ParsePlnDataLine(std::string_view line) {
  // "PD" separator count separator digits: positions 4-5 hold the count.
  if (line.size() < 5) return std::nullopt;
  const auto count = PlnHexPair(line[3], line[4]);
  if (!count) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t at = 6 + 2 * i;
    if (at + 1 >= line.size()) break;  // the line ends before the count: nothing is made up
    // A character below "0" is the adapter's gap: no byte there, and none after it.
    if (line[at] < '0' || line[at + 1] < '0') break;
    const auto byte = PlnHexPair(line[at], line[at + 1]);
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

void PlnLink::PrepareSession() { state_ = PlnLinkState{}; }

void PlnLink::BeginSession(std::function<void()> done) {
  const EcuProfile& profile = host_.Ecu().ecuType.Row();
  state_.CanBus = profile.can ? 1 : 0;
  host_.SetCurrentRequest(AdapterSetUpCommand(
      AdapterChannelSetup(profile, host_.EcuAddress(), host_.TesterAddress())));
  host_.DropPendingCommand();
  // The set-up goes out at once and unlogged; the adapter's "PS" says the channel is ready.
  Write(host_.CurrentRequest());
  done();
}

void PlnLink::ResetReceive() {
  state_.Reset();
  state_.droppingLine = false;
}

void PlnLink::Receive(std::span<const std::uint8_t> chunk) {
  PlnLinkState& s = state_;
  // Lines that are only dropped (noise, the port's echo) are passed over within this read; what
  // follows a line that was acted on waits for a receive event of its own.
  while (!chunk.empty()) {
    const auto cr = std::find(chunk.begin(), chunk.end(), Cr);
    const auto lineBytes = static_cast<std::size_t>(cr - chunk.begin());
    const bool ended = cr != chunk.end();
    const std::span<const std::uint8_t> rest =
        ended ? chunk.subspan(lineBytes + 1) : std::span<const std::uint8_t>();
    if (s.droppingLine) {
      // The noise goes on to its CR: no part of it is a line of its own.
      if (!ended) return;
      s.droppingLine = false;
      host_.Log().Line(LogMarker::Dropped, "the rest of a line of more than " +
                                               std::to_string(MaxLineLength) + " characters: " +
                                               std::to_string(lineBytes + 1) +
                                               " characters dropped");
      chunk = rest;
      continue;
    }
    const auto collected = static_cast<std::size_t>(
        std::clamp<std::int32_t>(s.RxPos, 0, static_cast<std::int32_t>(MaxLineLength)));
    if (collected + lineBytes > MaxLineLength) {
      // No adapter line is this long: it is noise, dropped whole up to its CR. An answer line
      // behind the CR is no noise: it starts afresh.
      const std::size_t dropped = ended ? lineBytes + 1 : chunk.size();
      host_.Log().Line(LogMarker::Dropped, "more than " + std::to_string(MaxLineLength) +
                                               " characters without CR: " +
                                               std::to_string(collected + dropped) +
                                               " characters dropped");
      s.Reset();
      s.droppingLine = !ended;
      chunk = rest;
      continue;
    }
    std::copy_n(chunk.begin(), lineBytes,
                s.RxBuffer.begin() + static_cast<std::ptrdiff_t>(collected));
    if (!ended) {
      s.RxPos = static_cast<std::int32_t>(collected + lineBytes);
      s.RxState = 1;
      // Only the first piece of a line waits for the rest.
      if (collected == 0) host_.After(LineWaitMs, [] {});
      return;
    }
    const std::string line = LineText(std::span(s.RxBuffer).first(collected + lineBytes));
    s.Reset();
    if (HandleLine(line, rest)) return;
    chunk = rest;
  }
}

bool PlnLink::IsEchoOfCommandWritten(std::string_view line) {
  std::deque<WrittenCommand>& unheard = state_.unheardEchoes;
  for (std::size_t k = 0; k < unheard.size(); ++k) {
    const WrittenCommand& command = unheard[k];
    const std::string& text = command.text;
    const std::vector<std::uint8_t> frame = AdapterCommand(text, true);
    const auto sum = static_cast<char>(frame[frame.size() - 2]);
    bool echo = false;
    if (command.emptyLineDue) {
      echo = line.empty();
    } else if (text.empty()) {
      echo = line.empty() || line == std::string_view(&sum, 1);
    } else {
      echo = line == text || (line.size() == text.size() + 1 && line.starts_with(text));
    }
    if (!echo) continue;
    // A sum byte that is CR ends the echo's first line early; the command's own CR follows.
    const bool emptyLineDue = !command.emptyLineDue && sum == static_cast<char>(Cr) && line == text;
    WrittenCommand heard = command;
    // The echoes come back in the order written: older ones not heard by now never will be.
    unheard.erase(unheard.begin(), unheard.begin() + static_cast<std::ptrdiff_t>(k + 1));
    if (emptyLineDue) unheard.push_front(WrittenCommand{heard.text, true});
    return true;
  }
  return false;
}

bool PlnLink::HandleLine(std::string_view line, std::span<const std::uint8_t> rest) {
  host_.Log().Line(LogMarker::AdapterText, Cp1251ToUtf8(line));
  if (IsEchoOfCommandWritten(line)) {
    // The port hears its own writes (a K-line cable, a loopback): the adapter said nothing.
    host_.Log().Line(LogMarker::Dropped, "echo of the command written");
    return false;
  }
  // What followed this line's CR starts the next line; it is taken as a receive event of its
  // own once this line has been acted on.
  const auto actOn = [&] {
    host_.ReceiveLater(std::vector<std::uint8_t>(rest.begin(), rest.end()));
  };
  if (line.starts_with("PS")) {
    actOn();
    host_.EnableTimer(SessionTimer::FirstCommand, false);
    host_.EnableTimer(SessionTimer::Answer, false);
    host_.EnableTimer(SessionTimer::KeepAlive, true);
    SendAfterAnswer(StartRequest());
    return true;
  }
  if (line.starts_with("PD")) {
    const auto bytes = ParsePlnDataLine(line);
    if (!bytes) {
      // Nothing of a damaged answer is decoded; the answer time-out asks again.
      host_.Log().Line(LogMarker::Dropped, "not hexadecimal");
      return false;
    }
    actOn();
    // The detection of the engine controller goes by the count the line announces, not by
    // the bytes it carried.
    if (!host_.CompleteAnswer(
            *bytes, AnswerMeasures{static_cast<std::int32_t>(*PlnHexPair(line[3], line[4])), 0})) {
      // Left by the request in flight, it may still be a command's answer come late.
      host_.MessageNotTaken(ReceivedAnswer(*bytes), true);
    }
    return true;
  }
  if (state_.lineAnswered) {
    // One empty command for each command written: a device that answers the empty command
    // with another line of no payload would otherwise keep the link busy with nothing for ever.
    host_.Log().Line(LogMarker::Dropped, "no payload after the empty command: not answered");
    return false;
  }
  // A line without payload: the adapter is answered with the empty command.
  actOn();
  state_.lineAnswered = true;
  SendAfterAnswer(std::nullopt);
  return true;
}

std::vector<std::uint8_t> PlnLink::Frame(const SpelledRequest& request) {
  std::deque<WrittenCommand>& unheard = state_.unheardEchoes;
  unheard.push_back(WrittenCommand{request.text});
  if (unheard.size() > MaxUnheardEchoes) unheard.pop_front();
  if (!request.text.empty()) state_.lineAnswered = false;
  return LinkSteps::Frame(request);
}

std::string PlnAdapterForm(std::span<const std::uint8_t> bytes) {
  return "DD:" + HexByte(static_cast<std::uint8_t>(bytes.size())) + ":" + PlainText(bytes, false);
}

std::vector<std::uint8_t> AdapterRequestBytes(const ChosenRequest& request) {
  if (request.purpose == RequestPurpose::Start &&
      request.bytes == std::vector<std::uint8_t>{0x10, 0xC0}) {
    return {0x21, 0xA9};
  }
  return request.bytes;
}

std::optional<std::string> PlnLink::Spelling(const ChosenRequest& request) {
  // Nothing for an empty request: "DD:00:" asks the ECU nothing, and its silence would be told.
  if (request.bytes.empty()) return std::nullopt;
  return PlnAdapterForm(AdapterRequestBytes(request));
}

std::optional<SpelledRequest> PlnLink::Spell(const ChosenRequest& request) const {
  if (request.bytes.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes = AdapterRequestBytes(request);
  std::string text = PlnAdapterForm(bytes);
  return SpelledRequest{std::move(text), std::move(bytes), request.purpose, request.command};
}

void PlnLink::SendAfterAnswer(std::optional<SpelledRequest> outgoing) {
  // Nothing chosen: the adapter's empty command.
  SpelledRequest request = outgoing ? std::move(*outgoing) : AdapterSetUpCommand("");
  host_.SetCurrentRequest(request);
  SendLater(std::move(request));
}

void PlnLink::RepeatFirstCommand() {
  host_.Log().Line(LogMarker::FirstCommandRepeat, host_.CurrentRequest().text);
  host_.DropPendingCommand();
  Write(host_.CurrentRequest());
}

// While the engine controller is detected, the channel is kept open with the command the
// engine left in CurrentRequest (a channel set-up, or the empty command).
void PlnLink::KeepChannelAlive() { Write(host_.CurrentRequest()); }

SpelledRequest PlnLink::StartRequest() const {
  const std::vector<std::uint8_t> bytes = state_.CanBus == 1
                                              ? host_.Ecu().ecuType.Row().plnStartRequest
                                              : KLineStartRequest().bytes;
  return SpelledRequest{PlnAdapterForm(bytes), bytes, RequestPurpose::Start, 0};
}

void PlnLink::RepeatChosen(const SpelledRequest& command, bool) {
  host_.Log().Line(LogMarker::AnswerRepeat, command.text);
}

}  // namespace kovir
