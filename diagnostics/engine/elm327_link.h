#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/link_steps.h"

namespace kovir {

// The steps of the ELM327's set-up chain (`ElmInitState`); Requests is the request phase.
namespace ElmStep {
inline constexpr std::int32_t Reset = 0;          // "AT Z", written by the session start
inline constexpr std::int32_t Protocol = 1;       // "AT SP5", "AT SP6" or "AT SP4"
inline constexpr std::int32_t IsoBaudRate = 2;    // "AT IB10"; CAN types go straight to Header
inline constexpr std::int32_t KLineHeader = 3;    // "AT SH81" <address> "F1"
inline constexpr std::int32_t Header = 4;         // "AT SW00" or the CAN header "AT SH7E0"
inline constexpr std::int32_t Requests = 5;
inline constexpr std::int32_t WakeUpPeriod = 6;   // "AT SW96" (5-baud types 1600 and 1603)
inline constexpr std::int32_t SlowInitAddress = 7;  // "AT IIA7A"
inline constexpr std::int32_t WakeUpMessage = 8;  // "AT WM817AF13E"
inline constexpr std::int32_t AnswerTimeout = 9;  // "AT STFF"
inline constexpr std::int32_t EchoOn = 11;        // "AT E1"
inline constexpr std::int32_t HeadersOff = 12;    // "AT H0"
}  // namespace ElmStep

// What a request-phase answer of the chip hands on, once it has been cleaned and cut.
struct ElmPayload {
  std::vector<std::uint8_t> bytes;
  bool complete = false;  // AnswerComplete
};

// Converts the answer text left after the echo and any noise before the answer are cut
// ("6101AABB", or for a CAN type the chip's multi-frame form "0140:6200011122331:...") into
// payload bytes. A multi-frame answer carries its byte count T in the digits before "0:": exactly
// T bytes are taken (fewer only when the text ends early), the last frame's padding never;
// `count` is that T when the text begins after the count. A text that starts with no answer's first
// digit hands nothing on. No value when the text is not usable (a count that is not
// hexadecimal).
// An answer whose first byte is `positiveAnswer` (the positive answer to the request written:
// C1 to the start request 81, E3 to A3) is converted whatever its first digit.
std::optional<ElmPayload> ConvertElmAnswer(std::string_view text, bool canBus,
                                           std::optional<std::size_t> count = std::nullopt,
                                           std::optional<std::uint8_t> positiveAnswer = std::nullopt);

// One exchange of the chip, from the echo of a request to the chip's prompt, and how far the
// request phase has acted on it.
struct ElmExchange {
  // The exchange's whole lines so far, blanks left out, empty ones dropped.
  std::vector<std::string> lines;
  // The exchange's last line was ended by the prompt, not by its CR: it is no message.
  bool lastLineUnclosed = false;
  // The request phase acts on each line as it comes in: how many have been, whether the first
  // was looked at for the echo, whether a message of the ECU was read, whether the answer was
  // taken (the lines after it answer nothing), and what no message could be made of.
  std::size_t linesActedOn = 0;
  bool echoPassed = false;
  bool framed = false;
  bool answered = false;
  std::string unused;
  // The exchange began in what came after the last set-up answer, before the session's first
  // request was written: it answers no request of the session.
  bool begunBeforeRequest = false;
  // The exchange lost its prompt: it ended where the echo of a request written after it began.
  bool endedByEcho = false;
  // The exchange is of a request written before the last one owed: it is stale.
  bool ofAnEarlierWrite = false;
  // The mark of the request written whose exchange this is (0: none is known).
  std::uint64_t ofWrite = 0;
  // What became of that write has been told from this exchange: its messages tell nothing more.
  bool outcomeTold = false;
  // The exchange is the answer of a request whose echo came before it, in an exchange of its own
  // (the stand-in's order): its lines from `answerFrom` on (after the echo of a later line that
  // opens it, if one does) are that request's.
  bool echoedBefore = false;
  std::size_t answerFrom = 0;
};

// A request written whose exchange the chip still owes: the echo that opens that exchange, the
// request its messages answer (kept for a command of the user's, whose late outcome the session
// may watch), and its mark (Link::LastWriteMark).
struct ElmOwedExchange {
  std::string echo;
  SpelledRequest request;
  std::uint64_t mark = 0;
  // Its echo came and the echo of a later line ended that exchange: a stand-in that echoes every
  // line as it gets it still owes the answer and the prompt, which come in the order of the lines.
  bool echoed = false;
  // An exchange is known by its first line, the echo.
  bool operator==(const std::string& line) const { return echo == line; }
};

// The ELM327 link's own state: the line being gathered (RxBuffer, RxPos) and the exchange it
// belongs to, the step of the set-up chain, the request written last (whose echo the chip gives
// back as the exchange's first line), and whether the ECU is reached over CAN.
struct ElmLinkState : ReceiveBuffer, ElmExchange {
  std::int32_t ElmInitState = ElmStep::Reset;
  SpelledRequest Written;
  std::uint8_t CanBus = 0;
  // Every character of the exchange so far, the dropped ones included.
  std::size_t exchangeCharacters = 0;
  // The line being received has passed the line limit without its CR: it is noise, and
  // everything up to its CR is dropped, over as many reads as it takes.
  bool droppingLine = false;
  // What came after a set-up exchange's prompt in the same read: the next exchange's beginning,
  // read once the step's command has gone out. What the last set-up answer's read carried
  // answers no request of the session.
  std::vector<std::uint8_t> afterPrompt;
  // The characters that waited unread when the request in flight was written: they came before
  // it, and answer it not.
  std::size_t unreadAtWrite = 0;
  // The requests written whose exchanges the chip still owes, oldest first: it gives one exchange
  // for every request written, in order, however long it stalls. Only the exchange of the last
  // one can answer the request in flight.
  std::vector<ElmOwedExchange> owed;
  // The newest stale exchange that would answer the request in flight: should the line stay
  // quiet without the exchanges still owed (the chip lost a request, or dropped an exchange), it
  // is the answer after all.
  std::optional<ElmExchange> heldStale;
  // The requests written in the request phase (the last one's mark), and how many of them had
  // gone out when the last exchange's prompt came. The owed are the newest requests written, so
  // those written before that prompt are the oldest of them: should the line stay quiet after it,
  // their exchanges are lost.
  std::uint64_t requestsWritten = 0;
  std::uint64_t writtenBeforePrompt = 0;
  // Until this tick no command is written: the line's quiet has given up exchanges still owed,
  // which a chip that works through what it queued one line at a time may still be busy with. The
  // answer time-out's worth of quiet after that, they are lost.
  std::optional<std::uint32_t> forgivenUntilMs;
  // Until this tick the line's quiet gives up no exchange whose echo has come: the stand-in
  // answers its lines in turn, each when the ECU has spoken. Set at each prompt and echo.
  std::optional<std::uint32_t> echoedWaitUntilMs;
};

// An adapter built on the ELM327 chip, at 38400 baud. The chip is set up with a chain of AT
// commands chosen by ECU type; then each request goes out as hexadecimal text, and the chip
// hands on the exchange as lines up to its prompt ">": the echo of the request, then every
// message of the ECU (a "response pending" and the answer after it included) on a line of its
// own, or its own texts ("SEARCHING...", "NO DATA"). Each message becomes a frame of bytes for the
// session; nothing is ever written for a line, and no empty line is ever written to the chip,
// which would take it as "the last command again". The chip frames, checksums and (on CAN)
// reassembles by itself. Whether a message answers the request written is the one answer rule's
// (AnswersRequest): of several exchanges in one read (a burst after a stall, a late answer with
// its repeat's) the newest that answers is the answer, and what the last set-up answer's read
// carried answers nothing. The link counts the requests it wrote whose exchanges have not come
// back (repeats during a stall, "81" start requests): the exchanges of the earlier ones are stale,
// however the reads cut the burst, and the exchange of the last one is acted on as soon as it is
// whole.
class Elm327Link final : public LinkSteps {
 public:
  // An exchange still without its prompt after this many characters is dropped. A line of more
  // than MaxLineLength characters is noise, dropped up to its CR; RxBuffer never holds more.
  static constexpr std::size_t DropThreshold = 800;
  static constexpr std::size_t MaxLineLength = RxBufferSize - 1;
  // The most lines an exchange keeps; the oldest go first.
  static constexpr std::size_t MaxLines = 64;

  explicit Elm327Link(LinkHost& host) : LinkSteps(host) {}

  // The chip frames, checksums and takes apart the ECU's messages and wakes the ECU; it takes
  // plain text.
  LinkCapabilities Capabilities() const override {
    return {.framesItself = true,
            .addsChecksum = false,
            .repeatsPendingFirstFourOnly = false,
            .emptyLineRepeatsLastCommand = true,
            .dropsOverlongLinesItself = true};
  }

  std::uint32_t BaudRate() const override { return 38400; }
  bool SetsDtr() const override { return false; }
  std::uint32_t OpenWaitMs() const override { return 1500; }
  void PrepareSession() override;
  void BeginSession(std::function<void()> done) override;
  void Receive(std::span<const std::uint8_t> chunk) override;
  void ResetReceive() override;
  const ReceiveBuffer& Received() const override { return state_; }
  // The plain text. Nothing for an empty one: the chip would take the empty line for its last
  // command again.
  static std::optional<std::string> Spelling(const ChosenRequest& request) {
    if (request.bytes.empty()) return std::nullopt;
    return PlainText(request.bytes, request.blanks);
  }
  std::optional<SpelledRequest> Spell(const ChosenRequest& request) const override;
  // The send step: the command of the current step (in the request phase the outgoing request;
  // nothing chosen, the request being repeated) goes out with CR after 200 ms.
  void SendAfterAnswer(std::optional<SpelledRequest> outgoing) override;
  void RepeatFirstCommand() override;
  // The line stayed quiet after an exchange's prompt: the exchanges owed by the requests written
  // before that prompt are lost, so a later exchange is paired with its own request; a stale
  // exchange held that would answer the request in flight is taken.
  void LineQuietCheck() override;
  // In the request phase, until the exchange of every request written has come back, and for the
  // answer time-out after the line's quiet gave any up.
  bool OwesPrompt() const override;
  // The requests written are marked by their count.
  std::uint64_t LastWriteMark() const override { return state_.requestsWritten; }
  // No prompt has closed its exchange yet, whether or not its echo has come.
  bool ExchangeOwed(std::uint64_t writeMark) const override;

  // The command of a set-up step (the step may move on at once, as for a CAN type from
  // IsoBaudRate to Header): "AT Z" for Reset, whose answer is awaited; empty for Requests.
  std::string StepCommand(std::int32_t& step) const;

  // The link's state, for the checks that start it mid-session.
  ElmLinkState& State() { return state_; }
  const ElmLinkState& State() const { return state_; }

 private:
  // Reads the characters of one receive event: each whole line joins its exchange, and each
  // exchange the prompt ends joins `whole` (in the request phase) or is acted on as a set-up
  // answer, after which what follows is kept for the next event (then it says false). An
  // exchange begun in `keptFromSetUp` answers no request.
  bool Gather(std::span<const std::uint8_t> chunk, std::vector<ElmExchange>& whole,
              bool& prompted, bool keptFromSetUp);
  // The line gathered is whole (by its CR, or cut short by the prompt): it joins the exchange's
  // lines. Whether a line joined them.
  bool EndLine(bool byPrompt = false);
  // Whether the exchange being gathered has any character yet.
  bool ExchangeBegun() const;
  // The whole exchanges of one read, in the order they came. The last one that answers the
  // request written is its answer; the ones before it are stale, logged and dropped; the ones
  // after it came before the next request was written and answer nothing.
  void ActOnRead(std::vector<ElmExchange>& whole);
  // Whether a message of the ECU in the whole exchange answers the request written.
  bool AnswersWritten(const ElmExchange& exchange) const;
  // How the ECU names its routines: its answers are read so.
  RoutineNaming Naming() const;
  // Which of the owed exchanges this one is: that of the oldest request owed whose echo opens it,
  // or (no such echo) of the oldest owed; nothing when none is owed. While the oldest owed has
  // had its echo already, a whole exchange is its answer, in the order of the lines, whatever
  // echo opens it.
  std::optional<std::size_t> OwedPlace(const ElmExchange& exchange) const;
  // The exchange is nothing but the echo of an owed request, ended by the echo of a later line:
  // that request is marked echoed (the owed ones before it not echoed are lost), and its answer
  // is still owed. Whether it was.
  bool EchoOnly(ElmExchange& exchange);
  // The line just ended is the echo of an owed request not echoed yet, in an exchange that answers
  // the oldest owed echoed one: that request is marked echoed as EchoOnly does.
  void MarkEchoed(std::size_t place);
  // Whether the exchange is one of a request written before the last one owed: a later exchange
  // is still to come, and this one is stale.
  bool OfAnEarlierWrite(const ElmExchange& exchange) const;
  // The whole exchange came back: it and the exchanges owed before it are no longer owed, and
  // it is marked with its write, and as stale when that was earlier than the last one owed. The
  // session is told what it carried when it watches that write and the exchange shows its echo.
  void PayOwed(ElmExchange& exchange);
  // The messages of the ECU in an exchange not handed to the request in flight are offered to the
  // session: one may be a command's answer out of its place.
  void OfferMessages(const ElmExchange& exchange);
  // The ECU's last message in the whole exchange that answers `request`; nothing when none does.
  std::optional<ReceivedAnswer> AnswerIn(const ElmExchange& exchange,
                                         const SpelledRequest& request) const;
  // Whether the line just ended is the echo of a request written after the one the exchange is
  // of (for an exchange begun before the request written: of any request owed). An exchange
  // whose prompt was lost (a set-up leftover, an exchange cut off) ends there, and the echo opens
  // the next.
  bool EchoOfALaterWrite() const;
  // The exchange being gathered ends before its last line, which opens the next one.
  void EndAtEcho(std::vector<ElmExchange>& whole);
  // The prompt has ended the exchange: its lines are acted on. Whether the ECU's answer to the
  // request in flight was taken in it, or, without one, the next request has gone out for it.
  bool HandleExchange(ElmExchange& exchange, bool afterAnswer);
  // What was gathered of the exchange is dropped: the next characters begin a new one.
  void ClearExchange();
  void HandleSetUpAnswer(std::string_view answer);
  // Acts on the exchange's lines not acted on yet: the echo is passed over, each message of the
  // ECU is handed on as a frame (one behind the answer taken is logged and offered as a message
  // out of its place, never taken), the chip's texts and noise are kept for the log. Before the
  // exchange's end only a "response pending" is handed on: the answer, and the chip's
  // multi-frame form, wait for the prompt, before which the chip takes no request.
  void ActOnLines(ElmExchange& exchange, bool exchangeEnded);
  // The stale exchange held is no answer any more.
  void DropHeldStale();
  // How many of the owed exchanges are of requests written before the last exchange's prompt.
  std::size_t OwedBeforePrompt() const;
  // The exchange carried no message of the ECU: the session writes a command of the user at
  // once (whether it did); otherwise the poll moves on one row and the answer time-out, running
  // on, repeats. `how`: what the chip's texts in the exchange say of the request.
  bool NotUsable(ExchangeClose how);
  ReceiveBuffer& Receiving() override { return state_; }
  // Remembers what is written: its echo opens the exchange that answers it. An empty text is
  // never written.
  std::vector<std::uint8_t> Frame(const SpelledRequest& request) override;
  // A request the port refused is owed no exchange: the chip never had it.
  void FrameNotWritten() override;
  // Before the request phase, the step's command (the step may move on, as StepCommand says).
  std::optional<SpelledRequest> PendingSetUpCommand() override;
  // "81" for a K-line ECU, the type's own for a CAN one.
  SpelledRequest StartRequest() const override;
  ElmLinkState state_;
  // Counts the resets from outside (a stop, the watchdog): a receive event that sees it change
  // under an exchange it handed on reads no further.
  std::uint64_t resets_ = 0;
};

}  // namespace kovir
