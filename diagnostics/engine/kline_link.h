#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/link_steps.h"

namespace kovir {

// The K-line link's own state: the frame being gathered, its header form and the handshake of
// the slow initialisation.
struct KLineLinkState : ReceiveBuffer {
  std::int32_t RxExpectedLength = 0;
  std::uint8_t LengthByteHeader = 0;
  std::uint8_t SlowInit = 0;
  // 0 none, 1 address sent, 4 key bytes partly in, 2 key sent, 3 done
  std::uint8_t SlowInitState = 0;
  std::uint8_t InvertedKeyByte = 0;
};

// A plain K-line interface driven by the program itself: the ECU is woken by holding the
// transmit line at the space level (the serial break), every request is a KWP2000 frame with a
// checksum, and the interface hears its own transmission, so the echo of each request comes
// back before the answer.
class KLineLink final : public LinkSteps {
 public:
  explicit KLineLink(LinkHost& host) : LinkSteps(host) {}

  // The link builds and checks the ECU's frames and checksums every frame.
  LinkCapabilities Capabilities() const override {
    return {.framesItself = false,
            .addsChecksum = true,
            .repeatsPendingFirstFourOnly = true};
  }
  std::uint32_t BaudRate() const override { return 10400; }
  bool SetsDtr() const override { return true; }
  std::uint32_t OpenWaitMs() const override { return 300; }
  void PrepareSession() override;
  void BeginSession(std::function<void()> done) override;
  void Receive(std::span<const std::uint8_t> chunk) override;
  void ResetReceive() override {
    state_.Reset();
    unreadAtWrite_ = 0;
  }
  // The bytes of one frame come one after another: a frame still incomplete after the line has
  // been quiet this long never completes, and what comes next starts afresh. The longest frame
  // (260 bytes) takes 250 ms at 10400 baud; the bytes within it are never apart by more than a
  // few milliseconds, however the port's driver cuts them into reads.
  static constexpr std::uint32_t FrameByteGapMs = 250;
  const ReceiveBuffer& Received() const override { return state_; }
  // The plain text, as the request's table writes it (logged; the link frames the bytes).
  static std::optional<std::string> Spelling(const ChosenRequest& request) {
    return PlainText(request.bytes, request.blanks);
  }
  std::optional<SpelledRequest> Spell(const ChosenRequest& request) const override;
  void SendAfterAnswer(std::optional<SpelledRequest> outgoing) override;
  void RepeatFirstCommand() override;

  // The wake-up pulse: break at 0, cleared after 25 ms, back after 50 ms (blocks its 50 ms).
  void FastInitialisation();
  // The address 0x7A at 5 baud, break being bit 0; `done` runs 2 s after the start bit.
  void SlowInitialisation(std::function<void()> done);

  // The link's state, for the checks that start it mid-session.
  KLineLinkState& State() { return state_; }
  const KLineLinkState& State() const { return state_; }

 private:
  void SlowInitEdge(std::uint32_t startTick, std::size_t index, std::function<void()> done);
  void ReceiveHandshake(std::span<const std::uint8_t> chunk);
  // Gathers frames from the bytes and acts on each whole one; returns true once the session has
  // taken a final answer (not a "response pending"), whose read then ends.
  bool ReceiveFrames(std::span<const std::uint8_t> chunk);
  // Takes the chunk in state 0: acts on its whole frames (passing over the request's own echo)
  // and starts collecting the last; returns true as ReceiveFrames does.
  bool StartFrame(std::span<const std::uint8_t> chunk);
  // The frame in RxBuffer is whole; returns true when it was a final answer for the tester that
  // the session took.
  bool FinishFrame();
  // A frame begun and not completed is dropped and logged, for this reason.
  void DropPartialFrame(const char* why);
  // The link is about to write a request: a frame begun before it can never take in the
  // request's echo or answer, nor can the bytes that wait unread now.
  void BeforeWrite();
  // Whether the frame is the line's echo of the request written last; the line then echoes,
  // and from now on no answer counts before its request's echo.
  bool HeardOwnEcho(std::span<const std::uint8_t> frame);
  // The session's start request written at once in the start frame's form (the type's tester
  // address).
  void WriteStartFrame();

  // A request framed for polling: the short or the length-byte header, source 0xF1.
  std::vector<std::uint8_t> Frame(const SpelledRequest& request) override;
  ReceiveBuffer& Receiving() override { return state_; }
  SpelledRequest StartRequest() const override;

  KLineLinkState state_;
  // The frame written last, whose echo a line that hears its own writes gives back before the
  // answer; whether that echo is still awaited; whether this session's line echoes at all.
  std::vector<std::uint8_t> writtenFrame_;
  bool echoAwaited_ = false;
  bool lineEchoes_ = false;
  // The bytes that waited unread when the request was written, not read yet: they came before
  // its echo, and no frame they begin takes in what follows them.
  std::size_t unreadAtWrite_ = 0;
  // The tick of the last read that brought bytes.
  std::uint32_t lastReceiveMs_ = 0;
  // The request framed last and its frame (see Frame).
  std::vector<std::uint8_t> pollRequest_;
  std::uint8_t pollEcuAddress_ = 0;
  bool pollLengthByte_ = false;
  bool pollFrameValid_ = false;
  std::vector<std::uint8_t> pollFrame_;
};

}  // namespace kovir
