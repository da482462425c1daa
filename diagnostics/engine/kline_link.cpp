#include "diagnostics/engine/kline_link.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/refusals.h"

namespace kovir {

namespace {

constexpr std::uint8_t TesterSource = 0xF1;
constexpr std::uint32_t IgnoreWaitMs = 20;
// The ECU's 0x55 synchronisation byte and the inverted address 0x7A it ends the handshake with.
constexpr std::uint8_t SyncByte = 0x55;
constexpr std::uint8_t InvertedSlowInitAddress = 0x85;

std::size_t FrameLength(std::span<const std::uint8_t> bytes) {
  if (bytes[0] == 0x80) return static_cast<std::size_t>(bytes[3]) + 5;
  return static_cast<std::size_t>(bytes[0] - 0x80) + 4;
}

}  // namespace

void KLineLink::PrepareSession() {
  KLineLinkState& s = state_;
  writtenFrame_.clear();
  echoAwaited_ = false;
  lineEchoes_ = false;
  unreadAtWrite_ = 0;
  const EcuProfile& profile = host_.Ecu().ecuType.Row();
  s.LengthByteHeader = profile.lengthByte ? 1 : 0;
  s.SlowInit = profile.kLineAdapterStart == StartKind::SlowInit ? 1 : 0;
}

void KLineLink::FastInitialisation() {
  using std::chrono::microseconds;
  Clock& clock = host_.Time();
  const std::int64_t start = clock.PerformanceCounter();
  const std::int64_t perMs = clock.PerformanceFrequency() / 1000;
  auto blockUntil = [&](std::int64_t ms) {
    const std::int64_t remaining = start + ms * perMs - clock.PerformanceCounter();
    if (remaining > 0) clock.Block(microseconds(remaining * 1000 / perMs));
  };
  host_.Port().SetBreak(true);
  blockUntil(25);
  host_.Port().SetBreak(false);
  blockUntil(50);
}

namespace {

// Start bit, 0x7A least significant bit first, stop bit: 200 ms a bit, break = 0. Every edge is
// placed from the one start instant so that late timers do not add up; the last entry is the
// end of the stop bit.
struct Edge {
  std::uint32_t atMs;
  bool breakOn;
};
constexpr std::array<Edge, 6> SlowInitEdges = {
    {{400, false}, {600, true}, {800, false}, {1600, true}, {1800, false}, {2000, false}}};

}  // namespace

void KLineLink::SlowInitialisation(std::function<void()> done) {
  state_.SlowInitState = 1;
  host_.Port().SetBreak(true);
  SlowInitEdge(host_.Time().TickCount(), 0, std::move(done));
}

void KLineLink::SlowInitEdge(std::uint32_t startTick, std::size_t index,
                             std::function<void()> done) {
  const Edge edge = SlowInitEdges[index];
  const std::uint32_t elapsed = host_.Time().TickCount() - startTick;
  host_.After(edge.atMs > elapsed ? edge.atMs - elapsed : 0,
              [this, startTick, index, done = std::move(done)]() mutable {
                if (index + 1 == SlowInitEdges.size()) {
                  done();
                  return;
                }
                host_.Port().SetBreak(SlowInitEdges[index].breakOn);
                SlowInitEdge(startTick, index + 1, std::move(done));
              });
}

void KLineLink::BeginSession(std::function<void()> done) {
  if (state_.SlowInit == 1) {
    // Nothing is written: the first request follows the handshake.
    SlowInitialisation(std::move(done));
    return;
  }
  FastInitialisation();
  host_.SetCurrentRequest(StartRequest());
  host_.DropPendingCommand();
  WriteStartFrame();
  done();
}

std::optional<SpelledRequest> KLineLink::Spell(const ChosenRequest& request) const {
  return SpelledRequest{*Spelling(request), request.bytes, request.purpose, request.command};
}

SpelledRequest KLineLink::StartRequest() const {
  return KLineStartRequest();
}

void KLineLink::WriteStartFrame() {
  BeforeWrite();
  const SpelledRequest& request = host_.CurrentRequest();
  writtenFrame_ = BuildKLineFrame(request.bytes, host_.EcuAddress(), host_.TesterAddress(), false);
  echoAwaited_ = true;
  host_.Port().Write(writtenFrame_);
  host_.RequestWritten(request);
}

bool KLineLink::HeardOwnEcho(std::span<const std::uint8_t> frame) {
  if (!echoAwaited_ || !std::equal(frame.begin(), frame.end(), writtenFrame_.begin(),
                                   writtenFrame_.end())) {
    return false;
  }
  echoAwaited_ = false;
  lineEchoes_ = true;
  return true;
}

void KLineLink::Receive(std::span<const std::uint8_t> chunk) {
  if (chunk.empty()) return;
  if (state_.SlowInit == 1) {
    ReceiveHandshake(chunk);
    return;
  }
  const std::uint32_t now = host_.Time().TickCount();
  if (state_.RxState != 0 && now - lastReceiveMs_ > FrameByteGapMs) {
    DropPartialFrame("the line quiet in mid-frame");
  }
  lastReceiveMs_ = now;
  // The bytes that came before the request was written: whole frames among them are acted on
  // (a late answer is dropped as no answer to the request in flight), but a frame they begin
  // ends with them, so that noise behind an answer never swallows the echo and the answer.
  const std::size_t before = std::min(unreadAtWrite_, chunk.size());
  unreadAtWrite_ -= before;
  if (before > 0) {
    if (ReceiveFrames(chunk.first(before))) return;
    if (state_.RxState != 0) DropPartialFrame("begun before the request written");
    chunk = chunk.subspan(before);
  }
  ReceiveFrames(chunk);
}

void KLineLink::DropPartialFrame(const char* why) {
  KLineLinkState& s = state_;
  if (s.RxState == 0) return;
  host_.Log().Line(LogMarker::Dropped, std::string("an incomplete frame of ") +
                                           std::to_string(s.RxPos) + " bytes, " + why);
  s.Reset();
}

void KLineLink::BeforeWrite() {
  DropPartialFrame("begun before the request written");
  unreadAtWrite_ = host_.Port().BytesAvailable();
}

void KLineLink::ReceiveHandshake(std::span<const std::uint8_t> chunk) {
  KLineLinkState& s = state_;
  auto ignore = [this] { host_.After(IgnoreWaitMs, [] {}); };
  auto sendKeyByte = [this, &s] {
    s.SlowInitState = 2;
    host_.EnableTimer(SessionTimer::FirstCommand, false);
    host_.After(SendWaitMs, [this] {
      host_.Log().Line(LogMarker::Sent, "");
      const std::array<std::uint8_t, 1> key{state_.InvertedKeyByte};
      host_.Port().Write(key);
      host_.EnableTimer(SessionTimer::FirstCommand, true);
    });
  };
  switch (s.SlowInitState) {
    case 1:
      if (chunk[0] != SyncByte) return ignore();
      if (chunk.size() >= 3) {
        s.InvertedKeyByte = static_cast<std::uint8_t>(0xFF - chunk[2]);
        return sendKeyByte();
      }
      std::copy(chunk.begin(), chunk.end(), s.RxBuffer.begin());
      s.RxPos = static_cast<std::int32_t>(chunk.size());
      s.SlowInitState = 4;
      return;
    case 4: {
      const std::size_t room = 3 - static_cast<std::size_t>(s.RxPos);
      const std::size_t take = std::min(room, chunk.size());
      std::copy_n(chunk.begin(), take, s.RxBuffer.begin() + s.RxPos);
      s.RxPos += static_cast<std::int32_t>(take);
      if (s.RxPos < 3) return;
      s.InvertedKeyByte = static_cast<std::uint8_t>(0xFF - s.RxBuffer[2]);
      return sendKeyByte();
    }
    case 2:
      if (chunk[0] != InvertedSlowInitAddress) return ignore();  // the echo of the key byte too
      s.SlowInitState = 3;
      s.SlowInit = 0;
      s.RxPos = 0;
      host_.SetCurrentRequest(SpelledRequest{"10 C0", {0x10, 0xC0}, RequestPurpose::Start, 0});
      return SendLater(host_.CurrentRequest());
    default:
      return;
  }
}

bool KLineLink::ReceiveFrames(std::span<const std::uint8_t> chunk) {
  KLineLinkState& s = state_;
  std::span<const std::uint8_t> rest = chunk;
  while (!rest.empty()) {
    if (s.RxState == 0) return StartFrame(rest);
    if (s.RxState == 2) {
      // The length byte is the fourth byte of the frame: collect up to the first data byte.
      const std::size_t take = std::min<std::size_t>(5 - s.RxPos, rest.size());
      std::copy_n(rest.begin(), take, s.RxBuffer.begin() + s.RxPos);
      s.RxPos += static_cast<std::int32_t>(take);
      rest = rest.subspan(take);
      if (s.RxPos < 5) return false;
      s.RxState = 1;
      s.RxExpectedLength = s.RxBuffer[3] + 5;
      // The rest of this chunk may already complete the frame.
      if (s.RxPos < s.RxExpectedLength) continue;
    } else {
      const std::size_t take =
          std::min<std::size_t>(s.RxExpectedLength - s.RxPos, rest.size());
      std::copy_n(rest.begin(), take, s.RxBuffer.begin() + s.RxPos);
      s.RxPos += static_cast<std::int32_t>(take);
      rest = rest.subspan(take);
      if (s.RxPos < s.RxExpectedLength) return false;
    }
    s.RxState = 0;
    s.RxPos = 0;
    // After a final answer the rest of the read came before the next request and answers
    // nothing; after a frame for another station (the echo of the request, come in pieces) or a
    // "response pending", the rest may still hold the answer.
    if (FinishFrame()) return true;
  }
  return false;
}

bool KLineLink::StartFrame(std::span<const std::uint8_t> bytes) {
  KLineLinkState& s = state_;
  while (!bytes.empty()) {
    const std::uint8_t format = bytes[0];
    if (format < 0x80 || format > 0xBF) return false;  // not a frame start: the chunk is dropped
    if (format == 0x80 && bytes.size() < 4) {
      std::copy(bytes.begin(), bytes.end(), s.RxBuffer.begin());
      s.RxPos = static_cast<std::int32_t>(bytes.size());
      s.RxState = 2;
      return false;
    }
    const std::size_t length = FrameLength(bytes);
    if (bytes.size() > length) {
      // A whole frame before another: the echo of the request is passed over; any other frame
      // is acted on, for a "response pending" and its answer may come in one read.
      if (!HeardOwnEcho(bytes.first(length))) {
        std::copy_n(bytes.begin(), length, s.RxBuffer.begin());
        s.RxExpectedLength = static_cast<std::int32_t>(length);
        if (FinishFrame()) return true;
      }
      bytes = bytes.subspan(length);
      continue;
    }
    std::copy(bytes.begin(), bytes.end(), s.RxBuffer.begin());
    s.RxExpectedLength = static_cast<std::int32_t>(length);
    if (bytes.size() < length) {
      s.RxState = 1;
      s.RxPos = static_cast<std::int32_t>(bytes.size());
      return false;
    }
    return FinishFrame();
  }
  return false;
}

bool KLineLink::FinishFrame() {
  const KLineLinkState& s = state_;
  const std::span<const std::uint8_t> frame(s.RxBuffer.data(),
                                            static_cast<std::size_t>(s.RxExpectedLength));
  const bool lengthByte = frame[0] == 0x80;
  const std::size_t n = lengthByte ? frame[3] : static_cast<std::size_t>(frame[0] - 0x80);
  const std::span<const std::uint8_t> data = frame.subspan(lengthByte ? 4 : 3, n);
  host_.Log().HexLines(LogMarker::KLineFrame, frame, LogMarker::KLinePayload, data);
  if (HeardOwnEcho(frame)) return false;
  if (KLineChecksum(frame.first(frame.size() - 1)) != frame.back()) {
    // A damaged answer is never decoded; the answer time-out asks again.
    host_.Log().Line(LogMarker::Dropped, "checksum");
    return false;
  }
  // The ECU answers the start frame to the source it came from: 0xFC for the types that start
  // with it, 0xF1 for every other request.
  if (frame[1] != TesterSource && frame[1] != host_.TesterAddress()) return false;
  // On a line that echoes, the answer to the request written comes after its echo: what comes
  // before it answers an earlier request (a late answer to a repeat of the same request).
  if (lineEchoes_ && echoAwaited_) {
    host_.Log().Line(LogMarker::Dropped, "an answer before the echo of the request written");
    return false;
  }
  // The measure that tells the engine controllers apart: the data length + 4 with the length
  // in the format byte, + 3 with a separate length byte.
  const bool taken = host_.CompleteAnswer(
      data, AnswerMeasures{static_cast<std::int32_t>(n) + (lengthByte ? 3 : 4), 0});
  // After a "response pending" the answer it promised may follow in the same read.
  const bool pending = n >= 3 && data[0] == 0x7F && data[2] == ResponsePendingCode;
  return taken && !pending;
}

void KLineLink::SendAfterAnswer(std::optional<SpelledRequest>) { SendLater(host_.CurrentRequest()); }

std::vector<std::uint8_t> KLineLink::Frame(const SpelledRequest& request) {
  BeforeWrite();
  const bool lengthByte = state_.LengthByteHeader == 1;
  // Polling sends the same few requests again and again: a frame is built from the request's
  // bytes only when the request or the header changed since the last one.
  if (!pollFrameValid_ || request.bytes != pollRequest_ ||
      host_.EcuAddress() != pollEcuAddress_ || lengthByte != pollLengthByte_) {
    pollRequest_ = request.bytes;
    pollEcuAddress_ = host_.EcuAddress();
    pollLengthByte_ = lengthByte;
    pollFrame_ = BuildKLineFrame(pollRequest_, pollEcuAddress_, TesterSource, lengthByte);
    pollFrameValid_ = true;
  }
  writtenFrame_ = pollFrame_;
  echoAwaited_ = true;
  return pollFrame_;
}

void KLineLink::RepeatFirstCommand() {
  state_.Reset();
  if (state_.SlowInit == 1) {
    SlowInitialisation([] {});
    return;
  }
  FastInitialisation();
  WriteStartFrame();
}

}  // namespace kovir
