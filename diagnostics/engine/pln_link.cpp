#include "diagnostics/engine/pln_link.h"

#include <algorithm>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/request_forms.h"
#include "platform/cp1251.h"

namespace kovir {

namespace {

// A line that has begun but not ended is given this long to come in whole.
constexpr std::uint32_t LineWaitMs = 20;
constexpr std::uint8_t Cr = 0x0D;
// The start request of a K-line ECU in the adapter form.
constexpr std::string_view KLineStartRequest = "DD:01:81";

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

void PlnLink::PrepareSession() { state_.CanBus = 0; }

void PlnLink::BeginSession(std::function<void()> done) {
  const std::int32_t type = host_.Ecu().ecuType;
  state_.CanBus = IsCanEcu(type) ? 1 : 0;
  host_.SetCurrentRequest(
      BuildAdapterChannelSetup(type, host_.EcuAddress(), host_.TesterAddress()));
  host_.DropPendingCommand();
  // The set-up goes out at once and unlogged; the adapter's "PS" says the channel is ready.
  host_.Port().Write(Frame(host_.CurrentRequest()));
  done();
}

void PlnLink::Receive(std::span<const std::uint8_t> chunk) {
  if (chunk.empty()) return;
  PlnLinkState& s = state_;
  const auto cr = std::find(chunk.begin(), chunk.end(), Cr);
  const auto lineBytes = static_cast<std::size_t>(cr - chunk.begin());
  const std::size_t collected =
      s.RxState == 1 ? static_cast<std::size_t>(std::clamp<std::int32_t>(
                           s.RxPos, 0, static_cast<std::int32_t>(MaxLineLength)))
                     : 0;
  if (collected + lineBytes > MaxLineLength) {
    // No adapter line is this long: what came up to its CR is noise. An answer line behind the
    // CR in the same read is no noise: it starts afresh.
    const std::size_t dropped = cr == chunk.end() ? chunk.size() : lineBytes + 1;
    host_.Log().Line(LogMarker::Dropped, "more than " + std::to_string(MaxLineLength) +
                                             " characters without CR: " +
                                             std::to_string(collected + dropped) +
                                             " characters dropped");
    s.RxState = 0;
    s.RxPos = 0;
    if (cr != chunk.end()) host_.ReceiveLater(std::vector<std::uint8_t>(cr + 1, chunk.end()));
    return;
  }
  std::copy_n(chunk.begin(), lineBytes, s.RxBuffer.begin() + static_cast<std::ptrdiff_t>(collected));
  if (cr == chunk.end()) {
    s.RxPos = static_cast<std::int32_t>(collected + lineBytes);
    if (s.RxState == 0) {
      s.RxState = 1;
      host_.After(LineWaitMs, [] {});
    }
    return;
  }
  s.RxState = 0;
  s.RxPos = 0;
  const std::string line = LineText(std::span(s.RxBuffer).first(collected + lineBytes));
  // What follows the CR starts the next line; it is taken as a receive event of its own once
  // this line has been answered.
  host_.ReceiveLater(std::vector<std::uint8_t>(cr + 1, chunk.end()));
  HandleLine(line);
}

void PlnLink::HandleLine(std::string_view line) {
  host_.Log().Line(LogMarker::AdapterText, Cp1251ToUtf8(line));
  if (line.starts_with("PS")) {
    host_.EnableTimer(SessionTimer::FirstCommand, false);
    host_.EnableTimer(SessionTimer::Answer, false);
    host_.EnableTimer(SessionTimer::KeepAlive, true);
    const std::string start = state_.CanBus == 0 ? std::string(KLineStartRequest)
                                                 : GetAdapterStartRequest(host_.Ecu().ecuType);
    SendAfterAnswer(start);
    return;
  }
  if (line.starts_with("PD")) {
    const auto bytes = ParsePlnDataLine(line);
    if (!bytes) {
      // Nothing of a damaged answer is decoded; the answer time-out asks again.
      host_.Log().Line(LogMarker::Dropped, "not hexadecimal");
      return;
    }
    // The detection of the engine controller goes by the count the line announces, not by
    // the bytes it carried.
    host_.CompleteAnswer(
        *bytes, AnswerMeasures{static_cast<std::int32_t>(*PlnHexPair(line[3], line[4])), 0});
    return;
  }
  // A line without payload: the adapter is answered with the empty command.
  SendAfterAnswer("");
}

void PlnLink::SendAfterAnswer(std::string_view outgoingText) {
  host_.SetCurrentRequest(std::string(outgoingText));
  SendLater(std::string(outgoingText));
}

void PlnLink::RepeatFirstCommand() {
  host_.Log().Line(LogMarker::FirstCommandRepeat, host_.CurrentRequest());
  host_.DropPendingCommand();
  host_.Port().Write(Frame(host_.CurrentRequest()));
}

// While the engine controller is detected, the channel is kept open with the command the
// engine left in CurrentRequest (a channel set-up, or the empty command).
void PlnLink::KeepChannelAlive() { host_.Port().Write(Frame(host_.CurrentRequest())); }

std::string PlnLink::FirstRowRequest() const {
  return RowRequest(host_.Ecu().params[0].request).adapter;
}

std::string PlnLink::StartRequest() const {
  const std::int32_t type = host_.Ecu().ecuType;
  return IsCanEcu(type) ? GetAdapterStartRequest(type) : std::string(KLineStartRequest);
}

void PlnLink::RepeatChosen(const std::string& command, bool) {
  host_.Log().Line(LogMarker::AnswerRepeat, command);
}

}  // namespace kovir
