#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/link_steps.h"

namespace kovir {

// The K-line link's own state: the frame being gathered, its header form and the handshake of
// the slow initialisation. What is gathered (RxBuffer up to RxPos) starts with the format byte
// of a frame begun (RxState 1, its length RxExpectedLength; 2 while a separate length byte is
// still to come) and holds every byte read after it. A frame begun is one not whole yet, or a
// frame for another station that a frame of the ECU may still prove false.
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
  // Frames are found in what is read, wherever they start: bytes that start no frame are
  // passed over, and a format byte whose frame fails its checksum is a false start, after which
  // the search goes on from the next byte. An answer is a frame of the ECU: to the tester, from
  // the ECU's address, its checksum good. A frame for another station, or to the tester from
  // another address, is passed over whole, unless a frame of the ECU starts inside it (noise
  // whose sum came right by chance): then it is a false start too. The bytes within the length a
  // frame begun by the ECU's header announces are its data: no frame among them is taken, nor
  // taken for the echo, unless that frame fails its checksum whole or the line falls quiet
  // before it completes. Behind any other frame begun and not whole yet, only the request's echo
  // or a frame of the ECU is taken, and it shows that the frame begun was none. A frame is taken
  // only whole, with a good checksum, a frame of the ECU or the request's echo, so noise and
  // other stations are never taken.
  void Receive(std::span<const std::uint8_t> chunk) override;
  void ResetReceive() override;
  // The bytes of one frame come one after another: a frame still incomplete after the line has
  // been quiet this long never completes, and the search goes on from its next byte. The longest
  // frame (260 bytes) takes 250 ms at 10400 baud; the bytes within it are never apart by more
  // than a few milliseconds, however the port's driver cuts them into reads. The quiet is
  // measured by the link while it waits, not between the program's reads, which come late
  // whenever the program is busy: a check finds the line quiet only when no byte has come for
  // this long, none waiting unread either.
  static constexpr std::uint32_t FrameByteGapMs = 250;
  void LineQuietCheck() override;
  const ReceiveBuffer& Received() const override { return state_; }
  // The plain text, as the request's table writes it (logged; the link frames the bytes).
  // Nothing for an empty one: a frame without a request is no question the ECU can answer.
  static std::optional<std::string> Spelling(const ChosenRequest& request) {
    if (request.bytes.empty()) return std::nullopt;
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
  // What a search leaves marked in the bytes it keeps, each a count of bytes from their start:
  // those in the log already (in a false start's lines); those whose whole frames were judged
  // (behind a frame begun, a frame judged stays as judged); those within the length that a frame
  // begun by the ECU's header announced, whose echo tells nothing of the line.
  struct SearchMarks {
    std::size_t logged = 0;
    std::size_t judged = 0;
    std::size_t ecuData = 0;
  };
  // Searches the bytes (what was gathered, then what was read) for frames and acts on each one
  // found; keeps, from the first frame begun and not whole, what may still complete. When the
  // line is quiet no more bytes come: nothing is kept. Once the session has taken a final answer
  // (not a "response pending"), the rest came before the next request: its frames are logged and
  // heard as messages out of their place, none taken as an answer.
  void Search(std::span<const std::uint8_t> bytes, SearchMarks marks, bool lineQuiet);
  // A whole frame with a good checksum, the request's echo or a frame of the ECU, and whether
  // the read ends with it, whether it lies within the data of a frame the ECU began, and whether
  // it came behind a final answer the session took in the same search: returns true when it was
  // a final answer that the session took.
  bool TakeFrame(std::span<const std::uint8_t> frame, bool endsRead, bool withinEcuData,
                 bool afterAnswerTaken);
  // Whether a whole frame with a good checksum is for the tester (its address, or 0xF1).
  bool ToTester(std::span<const std::uint8_t> frame) const;
  // Whether the frame, whole or begun, starts with the ECU's header: to the tester, from the
  // ECU's address (the one its requests go to). False while the header is not all in.
  bool EcuHeader(std::span<const std::uint8_t> frame) const;
  // Whether a whole frame with a good checksum is one that noise cannot make: the request's
  // echo, or a frame of the ECU.
  bool Unmistakable(std::span<const std::uint8_t> frame) const;
  // Whether a frame begun and not whole (its bytes so far) may still prove unmistakable.
  bool MayBeUnmistakable(std::span<const std::uint8_t> begun) const;
  // Whether an unmistakable frame starts inside the whole frame at `at`, or may still prove to
  // (one begun inside it is not whole yet, and the line not quiet), or none does.
  enum class Inside { Nothing, Unmistakable, MaybeUnmistakable };
  Inside FramesInside(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length,
                      bool lineQuiet) const;
  // Bytes passed over as no frame are logged.
  void LogNoFrame(std::span<const std::uint8_t> bytes);
  // Keeps the frame begun at the start of `bytes` and what follows it, with the search's marks.
  void Keep(std::span<const std::uint8_t> bytes, SearchMarks marks);
  // A frame begun and not completed is dropped and logged with its bytes, for this reason.
  void DropPartialFrame(const char* why);
  // The answer time-out: a frame begun before it is dropped and logged.
  void DropFrameBegunAtSilence() override;
  // The quiet check runs while a frame is begun.
  void WatchLine();
  // The link is about to write a request: a frame begun before it can never take in the
  // request's echo or answer, nor can the bytes that wait unread now.
  void BeforeWrite();
  // Whether the frame is the line's echo of the request written last, still awaited.
  bool IsOwnEcho(std::span<const std::uint8_t> frame) const;
  // Whether the frame is the line's echo of the request written last. Unless the echo lies
  // within the data of a frame the ECU began, the line then echoes, and from now on no answer
  // counts before its request's echo.
  bool HeardOwnEcho(std::span<const std::uint8_t> frame, bool withinEcuData);
  // The session's start request written at once in the start frame's form (the type's tester
  // address).
  void WriteStartFrame();

  // A request framed for polling: the short or the length-byte header, source 0xF1.
  std::vector<std::uint8_t> Frame(const SpelledRequest& request) override;
  void FrameNotWritten() override { echoAwaited_ = false; }
  ReceiveBuffer& Receiving() override { return state_; }
  SpelledRequest StartRequest() const override;

  KLineLinkState state_;
  // The frame written last, whose echo a line that hears its own writes gives back before the
  // answer; whether that echo is still awaited; whether this session's line echoes at all.
  std::vector<std::uint8_t> writtenFrame_;
  bool echoAwaited_ = false;
  bool lineEchoes_ = false;
  // The bytes that waited unread when the request was written, not read yet: they came before
  // the request, and nothing among them answers it, a whole frame no more than a part.
  std::size_t unreadAtWrite_ = 0;
  // Counts the writes and resets of the receive state: a search whose answer taken led to either
  // keeps no frame begun.
  std::uint64_t receiveEpoch_ = 0;
  // The tick when bytes last came: read, or found waiting by the quiet check.
  std::uint32_t lastByteMs_ = 0;
  // What the search marked in the bytes gathered.
  SearchMarks gatheredMarks_;
  // The ECU's and the tester's addresses, taken from the session as each search begins: whose
  // frames it takes.
  std::uint8_t ecuAddress_ = 0;
  std::uint8_t testerAddress_ = 0;
  bool watchingLine_ = false;
  // What was gathered followed by what was read, searched as one.
  std::vector<std::uint8_t> joined_;
  // The request framed last and its frame (see Frame).
  std::vector<std::uint8_t> pollRequest_;
  std::uint8_t pollEcuAddress_ = 0;
  bool pollLengthByte_ = false;
  bool pollFrameValid_ = false;
  std::vector<std::uint8_t> pollFrame_;
};

}  // namespace kovir
