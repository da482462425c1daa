#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/request.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/startup_settings.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace kovir {

// The engine's silence timers that a link arms and disarms. KeepAlive is the PLN adapter's
// channel keep-alive while the engine controller is detected.
enum class SessionTimer { FirstCommand, Answer, Watchdog, KeepAlive };

// What a link measured of a complete answer besides its payload. While the engine detects
// which LADA engine controller is fitted, it tells them apart by these numbers.
struct AnswerMeasures {
  // L: K-line the data length + 4 (length in the format byte) or + 3 (separate length byte);
  // PLN adapter the byte count of the data line; ELM327 the hexadecimal characters of the
  // answer text once cleaned and cut.
  std::int32_t length = 0;
  // C: the bytes an ELM327 answer text gave; 0 for the other adapters.
  std::int32_t byteCount = 0;
};

inline constexpr std::size_t RxBufferSize = 1001;

// What a link has gathered of an answer that is not whole yet.
struct ReceiveBuffer {
  std::array<std::uint8_t, RxBufferSize> RxBuffer{};
  // 0 waiting for a start, 1 collecting, 2 (K-line) length header incomplete
  std::int32_t RxState = 0;
  std::int32_t RxPos = 0;
  // What was gathered is dropped: the next bytes start a new answer.
  void Reset() {
    RxState = 0;
    RxPos = 0;
  }
  bool InBounds() const { return RxPos >= 0 && static_cast<std::size_t>(RxPos) <= RxBufferSize; }
};

// What the session engine offers to the link of the adapter kind: the session's request and
// addresses, and the ways back into the session. The link's own receive and handshake state
// stays in the link.
class LinkHost {
 public:
  virtual ~LinkHost() = default;
  // The request being sent or repeated (`CurrentRequest`), as the link spelled it; a link's
  // set-up steps replace it.
  virtual const SpelledRequest& CurrentRequest() const = 0;
  virtual void SetCurrentRequest(SpelledRequest request) = 0;
  virtual std::uint8_t EcuAddress() const = 0;
  virtual std::uint8_t TesterAddress() const = 0;
  // The session's first command is going out: a command posted before it is dropped.
  virtual void DropPendingCommand() = 0;
  // One more answer time-out of the session (`ConnectAttempts`, wrapping from 255 to 0); the
  // count after it.
  virtual std::uint8_t CountConnectAttempt() = 0;
  // An exchange that carried no answer at all: the poll moves on one row, whose request (as
  // the link spells it) is the next.
  virtual void PollNextRow() = 0;
  virtual const SelectedEcu& Ecu() const = 0;
  virtual const StartupSettings& Settings() const = 0;
  virtual SerialPort& Port() = 0;
  virtual Clock& Time() = 0;
  virtual ExchangeLog& Log() = 0;
  // A wait of the link: `next` runs `ms` milliseconds from now; every engine input that comes
  // in meanwhile waits until it has run, as if the wait had been a busy loop.
  virtual void After(std::uint32_t ms, std::function<void()> next) = 0;
  virtual void EnableTimer(SessionTimer timer, bool enabled) = 0;
  // A frame of the ECU, as bytes (service identifier first; what passes 255 bytes, the most its
  // length can say, is not kept): when it answers the request in flight it is decoded and the
  // next request is sent. Every link hands over its measures of the answer with it.
  // Whether the answer was taken: one that does not answer the request in flight is logged as
  // dropped and left, the answer time-out running on, and the bytes after it may still hold the
  // answer.
  virtual bool CompleteAnswer(std::span<const std::uint8_t> payload,
                              const AnswerMeasures& measures) = 0;
  // The link wrote this request: until it is answered, only its answer is handed on. One that
  // asks the ECU nothing (the adapter's own commands) changes nothing.
  virtual void RequestWritten(const SpelledRequest& request) = 0;
  // The port refused to write this request (the adapter gone, the port closed under it): nothing
  // of it went out, so it is not in flight, and a command it carries is not written by it.
  virtual void WriteRefused(const SpelledRequest& /*request*/) {}
  // A request (the next one after an answer, or the repeat after a silence) is about to be written
  // at the end of its send wait: the bytes that came in while it waited came before it, and are
  // read first, every line of them (the rest of an earlier read too), so that a late answer among
  // them is paired with the request it answers (the one still in flight, or an earlier command's)
  // and never taken or dropped as this write's. The adapter's own command that asks the ECU
  // nothing (the PLN adapter's empty command owed to a line of no payload) goes first, as the line
  // it answers came first. Whether
  // they carried an answer to the request in flight (a "response pending" among them), or closed
  // its exchange with the adapter's own text and the session has sent the next request for it
  // (ExchangeClosedWithoutAnswer): then the request is not written.
  virtual bool AnsweredWhileWriteWaited(const SpelledRequest& write) = 0;
  // The request to repeat (CurrentRequest) is a command the user pressed that has not been
  // written yet: the repeat after a silence writes it, whatever the attempt, since the command
  // must go out at once or never.
  virtual bool FirstWriteOfCommandDue() const { return false; }
  // A send wait is over and `request` is about to be written: what goes out instead, where the
  // user has replaced the command it carries by a click during the wait (the request that keeps
  // the link up, and the command ends); nothing at all once "Стоп" was clicked (the stop is taken
  // right after the wait, and nothing is written after the click). Otherwise `request` itself.
  virtual std::optional<SpelledRequest> StillWanted(SpelledRequest request) { return request; }
  // The adapter closed the exchange of the request in flight with its own text and its prompt, no
  // message of the ECU in it, and takes the next request now; `how` it closed it: the ECU's
  // silence to that very request is known only from "NO DATA" after its echo, otherwise the ECU
  // may have the request. The session writes a command of the user at once: one pressed and not
  // written yet goes out, and the command that the text answered ends, told by what the text
  // says, the view's requests going on. Whether it wrote anything; otherwise the link waits for
  // the answer time-out as after any unanswered request.
  virtual bool ExchangeClosedWithoutAnswer(ExchangeClose /*how*/) { return false; }
  // Bytes of this receive event that belong to the next line: they are handled as a receive
  // event of their own right after this one (after any wait it started), before any input
  // that came in meanwhile.
  virtual void ReceiveLater(std::vector<std::uint8_t> rest) = 0;
  // Whether what becomes of the write marked `writeMark` (Link::LastWriteMark) is still to be told:
  // a command the adapter had not taken up when it ended.
  virtual bool WatchesWrite(std::uint64_t /*writeMark*/) const { return false; }
  // The adapter's exchange of the watched write marked `writeMark` has come, whole, after the
  // write ended: the ECU's last message in it that answers that write (its positive answer or its
  // refusal); nullptr when none does, and then `how` the adapter closed the exchange.
  virtual void WatchedExchangeCame(std::uint64_t /*writeMark*/, const ReceivedAnswer* /*answer*/,
                                   ExchangeClose /*how*/) {}
  // A message of the ECU that the link hands to no request in flight (it stands in an exchange of
  // an earlier write, behind echoes of later lines, or came before the request written): it may be
  // the outcome of a command of the user's whose answer came out of its place. `offeredAsTheAnswer`:
  // it stood where the answer of the request in flight stands, was offered as that answer
  // (CompleteAnswer) and was not taken, so it may still be that write's own.
  virtual void MessageNotTaken(const ReceivedAnswer& /*message*/, bool /*offeredAsTheAnswer*/) {}
  // The link has begun a frame and watches the line: its LineQuietCheck runs `ms` milliseconds
  // from now, an input of the engine like its timers (while a step is pending it waits its turn
  // behind the inputs before it). Each call starts the wait afresh; 0 ends it.
  virtual void CheckLineQuietAfter(std::uint32_t ms) = 0;
};

// What an adapter does itself, stated once by each link: the send and repeat steps every link
// shares (LinkSteps) do exactly what the adapter leaves to them, and nothing above the links asks
// which adapter it is for these.
struct LinkCapabilities {
  // The adapter frames each request for the ECU, adds the ECU's checksum and takes the answers
  // apart itself, so the link talks text to it (the PLN adapter, the ELM327); otherwise the link
  // builds and checks the ECU's frames and drops a half-gathered frame before a repeat.
  bool framesItself = false;
  // The link adds a checksum of its own to each request it writes: the K-line frame's (part of
  // the ECU's frame the link builds), the sum byte of the PLN adapter's commands. The ELM327
  // takes plain text.
  bool addsChecksum = false;
  // No adapter repeats an unanswered request by itself: the answer time-out does, and which of
  // its attempts repeat the pending request (rather than the ECU's start request) is the link's:
  // the first four of the session on the K-line, attempts 4-7, 12-15, ... through an adapter.
  bool repeatsPendingFirstFourOnly = false;
  // The adapter takes an empty line as "the last command again" (the ELM327): nothing may leave
  // it to guess, so the request is always spelled out, and no empty line is ever written to it.
  bool emptyLineRepeatsLastCommand = false;
  // The link bounds its lines itself: what passes its line limit is dropped up to the line's
  // end and what follows is kept, so a read of any size is handed to it whole (the PLN adapter's
  // and the ELM327's CR lines). Otherwise a read of more than the engine takes at once is a
  // fault of the line and is dropped before the link sees it (a K-line flood).
  bool dropsOverlongLinesItself = false;
};

// One adapter kind: how its port is opened, how the session's first command is sent, how
// answers are reassembled from the received bytes, and how requests are framed and repeated.
class Link {
 public:
  virtual ~Link() = default;
  virtual LinkCapabilities Capabilities() const = 0;
  virtual std::uint32_t BaudRate() const = 0;
  virtual bool SetsDtr() const = 0;
  virtual std::uint32_t OpenWaitMs() const = 0;
  // Session start, before the port is opened: the link's own per-type settings.
  virtual void PrepareSession() {}
  // After the port is open and the wait is over: wake the ECU or set up the adapter and write
  // the first command, then call `done`.
  virtual void BeginSession(std::function<void()> done) = 0;
  // Bytes read in one receive event. Every whole frame or exchange among them is acted on now;
  // only what is not whole yet waits for more bytes.
  virtual void Receive(std::span<const std::uint8_t> chunk) = 0;
  // What was gathered of an answer is dropped (a stop, the watchdog, a flood of bytes).
  virtual void ResetReceive() = 0;
  virtual const ReceiveBuffer& Received() const = 0;
  // The request chosen above the links, in the spelling this adapter takes: the plain text (the
  // K-line, the ELM327: its bytes as its table writes them) or the adapter form (the PLN
  // adapter), with the bytes it asks of the ECU, its purpose and command. Nothing when the
  // spelling is no request: to the ELM327 an empty line is "the last command again", never a
  // request for the ECU. The K-line link frames any bytes.
  virtual std::optional<SpelledRequest> Spell(const ChosenRequest& request) const = 0;
  // The end of a receive event that completed an answer: write the next request. The K-line
  // link sends CurrentRequest; the adapters that take text send `outgoing`, the request chosen
  // in this receive event as Spell spelled it (nothing when none was: the PLN adapter is sent
  // its empty command).
  virtual void SendAfterAnswer(std::optional<SpelledRequest> outgoing) = 0;
  // The first-command time-out, every 2 s until the first answer.
  virtual void RepeatFirstCommand() = 0;
  // The answer time-out while the session runs.
  virtual void RepeatAfterSilence() = 0;
  // The channel keep-alive while the engine controller is detected: CurrentRequest
  // goes out at once in the adapter's framing, without a log line. Only a link that arms the
  // keep-alive (the PLN adapter's, on its ready line) writes anything.
  virtual void KeepChannelAlive() {}
  // The adapter has taken a request and still owes the prompt that closes its exchange (the
  // ELM327, which takes a request only after its prompt): a byte written before it would cut
  // the exchange short or, the adapter stalled, wait in the line and reach the ECU whenever the
  // adapter wakes. A command of the user waits for the prompt.
  virtual bool OwesPrompt() const { return false; }
  // A mark of the request written last, by which its exchange is known when the adapter gives it
  // back later (LinkHost::WatchedExchangeCame); 0 where the adapter answers every write at once.
  virtual std::uint64_t LastWriteMark() const { return 0; }
  // The adapter still owes the exchange of the write so marked: no prompt has closed it, whether
  // nothing of it has come or its echo (and even the ECU's lines) came and the prompt is held (the
  // ELM327, which hands on an exchange at its prompt). Such a write may still reach the ECU, or
  // have reached it, whenever the adapter answers again: what the ECU did with it is not known yet.
  virtual bool ExchangeOwed(std::uint64_t /*writeMark*/) const { return false; }
  // The check the link asked for with LinkHost::CheckLineQuietAfter is due: a frame begun and
  // not whole that the line has left quiet for too long is no frame.
  virtual void LineQuietCheck() {}
};

}  // namespace kovir
