#include "diagnostics/engine/kline_link.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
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

// The length, header and checksum included, of the frame whose format byte starts `bytes`: 0
// when the byte is no format byte; more than `bytes` hold while a length byte is still to come.
std::size_t FrameLength(std::span<const std::uint8_t> bytes) {
  const std::uint8_t format = bytes[0];
  if (format < 0x80 || format > 0xBF) return 0;
  if (format != 0x80) return static_cast<std::size_t>(format - 0x80) + 4;
  return bytes.size() >= 4 ? static_cast<std::size_t>(bytes[3]) + 5 : 5;
}

bool Sound(std::span<const std::uint8_t> frame) {
  return KLineChecksum(frame.first(frame.size() - 1)) == frame.back();
}

std::string ByteCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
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
  std::optional<std::string> text = Spelling(request);
  if (!text) return std::nullopt;
  return SpelledRequest{std::move(*text), request.bytes, request.purpose, request.command};
}

SpelledRequest KLineLink::StartRequest() const {
  return KLineStartRequest();
}

void KLineLink::WriteStartFrame() {
  BeforeWrite();
  const SpelledRequest& request = host_.CurrentRequest();
  writtenFrame_ = BuildKLineFrame(request.bytes, host_.EcuAddress(), host_.TesterAddress(), false);
  echoAwaited_ = true;
  WriteFrame(writtenFrame_, request);
}

bool KLineLink::IsOwnEcho(std::span<const std::uint8_t> frame) const {
  return echoAwaited_ &&
         std::equal(frame.begin(), frame.end(), writtenFrame_.begin(), writtenFrame_.end());
}

bool KLineLink::HeardOwnEcho(std::span<const std::uint8_t> frame, bool withinEcuData) {
  if (!IsOwnEcho(frame)) return false;
  echoAwaited_ = false;
  // An answer may carry the request's own bytes: a line that does not echo would be taken for
  // one that does, and every answer after it dropped as one before its echo.
  if (!withinEcuData) lineEchoes_ = true;
  return true;
}

void KLineLink::Receive(std::span<const std::uint8_t> chunk) {
  if (chunk.empty()) return;
  if (state_.SlowInit == 1) {
    ReceiveHandshake(chunk);
    return;
  }
  // The bytes that waited unread when the request was written came before it: a late answer
  // among them, however whole, would be taken for the request and leave the link one write
  // behind for good.
  const std::size_t before = std::min(unreadAtWrite_, chunk.size());
  if (before > 0) {
    unreadAtWrite_ -= before;
    if (host_.Log().Writing()) {
      host_.Log().Line(LogMarker::Dropped, ByteCount(before) +
                                               " unread when the request was written: " +
                                               HexBytes(chunk.first(before)));
    }
    chunk = chunk.subspan(before);
    if (chunk.empty()) return;
  }
  lastByteMs_ = host_.Time().TickCount();
  KLineLinkState& s = state_;
  if (s.RxState == 0 || s.RxPos <= 0 || !s.InBounds()) {
    s.Reset();
    gatheredMarks_ = {};
    Search(chunk, {}, false);
  } else {
    // The frame begun may complete now, or prove false; either way the search goes on in the
    // bytes gathered and read, as one.
    joined_.assign(s.RxBuffer.begin(), s.RxBuffer.begin() + s.RxPos);
    joined_.insert(joined_.end(), chunk.begin(), chunk.end());
    const SearchMarks marks = gatheredMarks_;
    s.Reset();
    gatheredMarks_ = {};
    Search(joined_, marks, false);
  }
  WatchLine();
}

void KLineLink::ResetReceive() {
  ++receiveEpoch_;
  DropPartialFrame("the receive reset");
  state_.Reset();
  unreadAtWrite_ = 0;
  gatheredMarks_ = {};
  WatchLine();
}

void KLineLink::WatchLine() {
  const bool begun = state_.RxState != 0;
  if (!begun && !watchingLine_) return;
  watchingLine_ = begun;
  host_.CheckLineQuietAfter(begun ? FrameByteGapMs + 1 : 0);
}

void KLineLink::LineQuietCheck() {
  KLineLinkState& s = state_;
  if (s.SlowInit == 1 || s.RxState == 0 || s.RxPos <= 0 || !s.InBounds()) return;
  const std::uint32_t now = host_.Time().TickCount();
  // Bytes wait unread: they came while the check waited (the program busy), and a read that
  // brings them is on its way.
  if (host_.Port().BytesAvailable() > 0) lastByteMs_ = now;
  const std::uint32_t quietMs = now - lastByteMs_;
  if (quietMs <= FrameByteGapMs) {
    watchingLine_ = true;
    host_.CheckLineQuietAfter(FrameByteGapMs + 1 - quietMs);
    return;
  }
  joined_.assign(s.RxBuffer.begin(), s.RxBuffer.begin() + s.RxPos);
  ecuAddress_ = host_.EcuAddress();
  testerAddress_ = host_.TesterAddress();
  // Its format byte was a false start: whatever whole frames the bytes after it hold are found.
  // When the ECU's header began it, they are what came of its data: the echo among them tells
  // nothing of the line.
  const std::size_t ecuData = EcuHeader(joined_) ? joined_.size() : gatheredMarks_.ecuData;
  DropPartialFrame("the line quiet in mid-frame");
  Search(std::span<const std::uint8_t>(joined_).subspan(1),
         SearchMarks{.ecuData = ecuData > 0 ? ecuData - 1 : 0}, true);
  WatchLine();
}

void KLineLink::DropPartialFrame(const char* why) {
  KLineLinkState& s = state_;
  gatheredMarks_ = {};
  if (s.RxState == 0) return;
  if (host_.Log().Writing()) {
    const auto held = std::span<const std::uint8_t>(s.RxBuffer).first(static_cast<std::size_t>(
        std::clamp<std::int32_t>(s.RxPos, 0, static_cast<std::int32_t>(s.RxBuffer.size()))));
    host_.Log().Line(LogMarker::Dropped, "an incomplete frame of " + ByteCount(held.size()) +
                                             ", " + why +
                                             (held.empty() ? "" : ": " + HexBytes(held)));
  }
  s.Reset();
}

void KLineLink::DropFrameBegunAtSilence() {
  DropPartialFrame("the answer time-out in mid-frame");
  state_.Reset();
  WatchLine();
}

void KLineLink::BeforeWrite() {
  ++receiveEpoch_;
  DropPartialFrame("begun before the request written");
  unreadAtWrite_ = host_.Port().BytesAvailable();
  WatchLine();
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

bool KLineLink::ToTester(std::span<const std::uint8_t> frame) const {
  // The ECU answers the start frame to the source it came from: 0xFC for the types that start
  // with it, 0xF1 for every other request.
  return frame[1] == TesterSource || frame[1] == testerAddress_;
}

bool KLineLink::EcuHeader(std::span<const std::uint8_t> frame) const {
  return frame.size() >= 3 && ToTester(frame) && frame[2] == ecuAddress_;
}

bool KLineLink::Unmistakable(std::span<const std::uint8_t> frame) const {
  return IsOwnEcho(frame) || EcuHeader(frame);
}

bool KLineLink::MayBeUnmistakable(std::span<const std::uint8_t> begun) const {
  if (echoAwaited_ && begun.size() <= writtenFrame_.size() &&
      std::equal(begun.begin(), begun.end(), writtenFrame_.begin())) {
    return true;
  }
  if (begun.size() > 1 && !ToTester(begun)) {
    return false;
  }
  return begun.size() <= 2 || begun[2] == ecuAddress_;
}

KLineLink::Inside KLineLink::FramesInside(std::span<const std::uint8_t> bytes, std::size_t at,
                                          std::size_t length, bool lineQuiet) const {
  bool maybe = false;
  for (std::size_t inside = at + 1; inside < at + length; ++inside) {
    const std::size_t innerLength = FrameLength(bytes.subspan(inside));
    if (innerLength == 0) continue;
    if (innerLength > bytes.size() - inside) {
      if (lineQuiet) continue;
      // What follows the ECU's header is that frame's data until it is whole.
      if (EcuHeader(bytes.subspan(inside))) return Inside::MaybeUnmistakable;
      maybe = maybe || MayBeUnmistakable(bytes.subspan(inside));
      continue;
    }
    const std::span<const std::uint8_t> inner = bytes.subspan(inside, innerLength);
    if (Sound(inner) && Unmistakable(inner)) return Inside::Unmistakable;
  }
  return maybe ? Inside::MaybeUnmistakable : Inside::Nothing;
}

void KLineLink::Search(std::span<const std::uint8_t> bytes, SearchMarks marks, bool lineQuiet) {
  ecuAddress_ = host_.EcuAddress();
  testerAddress_ = host_.TesterAddress();
  // Whether a final answer was taken in this search, and the receive state it began with.
  bool answerTaken = false;
  const std::uint64_t epoch = receiveEpoch_;
  std::size_t from = 0;  // the bytes before it are taken or passed over
  std::size_t logged = marks.logged;
  std::size_t ecuData = marks.ecuData;
  // The first frame begun and not whole. Its value is set before it is emptied: g++ 12 cannot
  // tell that the value of an empty optional is never read.
  std::optional<std::size_t> begun = 0;
  begun.reset();
  // The frames that start from here on are not judged yet: they are the data of a frame that
  // the ECU's header began, not whole yet.
  std::size_t judgedTo = bytes.size();
  // The bytes from `from` up to `to` that the log does not show yet are logged as no frame;
  // when the line is quiet, the frame dropped for it has shown them.
  const auto logPassedOver = [&](std::size_t to) {
    const std::size_t unlogged = std::max(from, logged);
    if (!lineQuiet && to > unlogged) LogNoFrame(bytes.subspan(unlogged, to - unlogged));
  };
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::size_t length = FrameLength(bytes.subspan(at));
    if (length == 0) continue;
    if (length > bytes.size() - at) {
      const bool ecuHeader = EcuHeader(bytes.subspan(at));
      if (lineQuiet) {
        // It never completes, and the frames within it may be found; what came of its data
        // still tells nothing of the line's echo.
        if (ecuHeader) ecuData = bytes.size();
        continue;
      }
      if (!begun) begun = at;
      // The bytes within the length the ECU's header announces are its data: no frame among
      // them counts until it is whole (and fails its checksum) or the line falls quiet.
      if (ecuHeader) {
        judgedTo = at;
        break;
      }
      continue;
    }
    const std::span<const std::uint8_t> frame = bytes.subspan(at, length);
    const bool sound = Sound(frame);
    // A frame the ECU's header began that fails its checksum is a false start; the frames
    // within it may be taken, but its echo tells nothing of the line.
    if (!sound && EcuHeader(frame)) ecuData = std::max(ecuData, at + length);
    if (begun) {
      // Inside a frame begun, a frame is no more than bytes of it, unless it is one that noise
      // cannot make: the request's echo, or a frame of the ECU. One judged before stays as
      // judged.
      if (at + length <= marks.judged || !sound || !Unmistakable(frame)) continue;
    } else if (!sound || !Unmistakable(frame)) {
      // A checksum that fails is a false start; so is a frame for another station, or to the
      // tester from another address, that an unmistakable frame starts inside (noise whose sum
      // came right by chance). Either is logged (unless the log shows its bytes already), and
      // searched from its next byte. While a frame begun inside it may still prove
      // unmistakable, the frame waits as one begun.
      const Inside inside = sound ? FramesInside(bytes, at, length, lineQuiet) : Inside::Nothing;
      const bool falseStart = !sound || inside == Inside::Unmistakable;
      if (!falseStart && inside == Inside::MaybeUnmistakable && !lineQuiet) {
        begun = at;
        continue;
      }
      if (at + length > logged) {
        logPassedOver(at);
        const bool lengthByte = frame[0] == 0x80;
        host_.Log().HexLines(LogMarker::KLineFrame, frame, LogMarker::KLinePayload,
                             frame.subspan(lengthByte ? 4 : 3, length - (lengthByte ? 5 : 4)));
        if (!sound) {
          host_.Log().Line(LogMarker::Dropped, "checksum");
        } else if (falseStart) {
          host_.Log().Line(LogMarker::Dropped, "a frame of the ECU starts inside it");
        } else if (ToTester(frame)) {
          host_.Log().Line(LogMarker::Dropped, "not from the ECU's address");
        }
        logged = at + length;
      }
      if (falseStart) continue;
      // A frame for another station, or from one, is passed over whole.
      from = at + length;
      at = from - 1;
      continue;
    }
    logPassedOver(at);
    begun.reset();
    // Behind the answer taken, the read holds what the ECU said before the next request goes
    // out: every frame of it is heard, and none is taken as that request's answer.
    if (TakeFrame(frame, at + length == bytes.size(), at < ecuData, answerTaken)) {
      answerTaken = true;
    }
    from = at + length;
    logged = std::max(logged, from);
    at = from - 1;
  }
  logPassedOver(begun.value_or(bytes.size()));
  // A frame begun before a write, or before the link was reset, can never complete: the session
  // the answer taken moved on (a restart, a stop) drops it.
  if (begun && receiveEpoch_ == epoch) {
    const auto fromBegun = [&](std::size_t mark) { return mark > *begun ? mark - *begun : 0; };
    Keep(bytes.subspan(*begun), {fromBegun(logged), fromBegun(judgedTo), fromBegun(ecuData)});
  }
}

void KLineLink::LogNoFrame(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || !host_.Log().Writing()) return;
  host_.Log().Line(LogMarker::Dropped,
                   "no frame in " + ByteCount(bytes.size()) + ": " + HexBytes(bytes));
}

void KLineLink::Keep(std::span<const std::uint8_t> bytes, SearchMarks marks) {
  KLineLinkState& s = state_;
  // A frame not whole holds fewer bytes than its length, 260 at most; a frame for another
  // station waits only for a frame begun inside it: fewer than 520.
  const std::size_t kept = std::min(bytes.size(), s.RxBuffer.size());
  std::copy_n(bytes.begin(), kept, s.RxBuffer.begin());
  s.RxPos = static_cast<std::int32_t>(kept);
  const bool lengthToCome = bytes[0] == 0x80 && kept < 4;
  s.RxState = lengthToCome ? 2 : 1;
  s.RxExpectedLength =
      lengthToCome ? 0 : static_cast<std::int32_t>(FrameLength(bytes.first(kept)));
  gatheredMarks_ = {std::min(marks.logged, kept), std::min(marks.judged, kept),
                    std::min(marks.ecuData, kept)};
}

bool KLineLink::TakeFrame(std::span<const std::uint8_t> frame, bool endsRead, bool withinEcuData,
                          bool afterAnswerTaken) {
  const bool lengthByte = frame[0] == 0x80;
  const std::size_t n = lengthByte ? frame[3] : static_cast<std::size_t>(frame[0] - 0x80);
  const std::span<const std::uint8_t> data = frame.subspan(lengthByte ? 4 : 3, n);
  // The echo is passed over; the log shows it only as a read of its own, when no answer
  // follows it.
  if (HeardOwnEcho(frame, withinEcuData)) {
    if (endsRead) host_.Log().HexLines(LogMarker::KLineFrame, frame, LogMarker::KLinePayload, data);
    return false;
  }
  host_.Log().HexLines(LogMarker::KLineFrame, frame, LogMarker::KLinePayload, data);
  // On a line that echoes, the answer to the request written comes after its echo: what comes
  // before it answers an earlier request (a late answer to a repeat of the same request, or a
  // command's answer slower than its time-out), which may still tell what became of a command.
  if (lineEchoes_ && echoAwaited_) {
    host_.Log().Line(LogMarker::Dropped, "an answer before the echo of the request written");
    host_.MessageNotTaken(ReceivedAnswer(data), false);
    return false;
  }
  // It came in the read of the answer taken, before the next request was written: it answers an
  // earlier request (a command's answer slower than its time-out, a repeat's), never the next.
  if (afterAnswerTaken) {
    host_.Log().Line(LogMarker::Dropped, "a message behind the answer taken");
    host_.MessageNotTaken(ReceivedAnswer(data), false);
    return false;
  }
  // The measure that tells the engine controllers apart: the data length + 4 with the length
  // in the format byte, + 3 with a separate length byte.
  const bool taken = host_.CompleteAnswer(
      data, AnswerMeasures{static_cast<std::int32_t>(n) + (lengthByte ? 3 : 4), 0});
  // Left by the request in flight, it may still be a command's answer come late.
  if (!taken) host_.MessageNotTaken(ReceivedAnswer(data), true);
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
