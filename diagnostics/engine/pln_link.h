#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/link_steps.h"

namespace kovir {

// The bytes of a "PD" line ("PD:03:6101AA"): the count in characters 4-5, then two
// hexadecimal digits per byte from character 7 on. Only the line's own characters are taken:
// conversion stops at the line's end or at a pair holding a character below "0" (which the
// adapter uses for no digit), so fewer bytes than the count may come back. No value when the
// count or a pair within the line is not hexadecimal.
std::optional<std::vector<std::uint8_t>> ParsePlnDataLine(std::string_view line);

// The maker's PLN adapter: it does the K-line or CAN work itself and talks in text lines at
// 38400 baud. A session opens a channel with the set-up command ("DS:01:..."), waits for the
// adapter's ready line "PS", and then sends every request as "DD:<count>:<digits>"; each ECU
// answer comes back as a "PD" line. Every command carries a checksum and ends with CR; the
// adapter's lines end with CR and carry no checksum.
// A command written, as its echo would come back.
struct WrittenCommand {
  std::string text;
  // Its sum byte was CR: the echo's line of its characters has been read, its empty line is due.
  bool emptyLineDue = false;
};

// The PLN link's own state: the line being gathered and whether the channel is a CAN one, and
// what it needs to take every line whole and to tell the adapter's lines from the port's echo.
// A line is gathered while RxPos is above 0: the send and repeat steps that start a new answer
// (RxState 0) leave a line that has begun alone, so its head is never lost and its tail never
// taken as a line.
struct PlnLinkState : ReceiveBuffer {
  std::uint8_t CanBus = 0;
  // The line being received has passed the line limit without its CR: it is noise, and
  // everything up to its CR is dropped, over as many reads as it takes.
  bool droppingLine = false;
  // The commands written whose echo has not been heard, oldest first: a port that hears its
  // own writes gives each back as a line, with or without its sum byte. The lines of one read are
  // taken in turn, each after the command the one before it asked for, so an echo may be read
  // after a later command has gone out.
  std::deque<WrittenCommand> unheardEchoes;
  // A line of no payload has been answered with the empty command since the last command other
  // than the empty command was written.
  bool lineAnswered = false;
};

// A request's bytes in the adapter's form: "DD:", the byte count in two upper-case hexadecimal
// digits, ":", two digits per byte ("DD:02:2101").
std::string PlnAdapterForm(std::span<const std::uint8_t> bytes);

// The bytes the PLN adapter is asked for a request chosen above the links. After the ECU's 5-baud
// wake-up has ended (answer 85) the other links start the diagnostic session ("10 C0"); the PLN
// adapter has opened it itself and is asked for local identifier A9 instead, as it always has
// been.
std::vector<std::uint8_t> AdapterRequestBytes(const ChosenRequest& request);

class PlnLink final : public LinkSteps {
 public:
  // A line holds at most this many characters before its CR; RxBuffer keeps room for the CR.
  static constexpr std::size_t MaxLineLength = RxBufferSize - 1;
  // The most commands whose echo is awaited at once; the oldest is forgotten first.
  static constexpr std::size_t MaxUnheardEchoes = 8;

  explicit PlnLink(LinkHost& host) : LinkSteps(host) {}

  // The adapter frames, checksums and takes apart the ECU's messages and wakes the ECU; the link
  // adds the sum of each command, and drops a line of noise up to its CR itself.
  LinkCapabilities Capabilities() const override {
    return {.framesItself = true,
            .addsChecksum = true,
            .repeatsPendingFirstFourOnly = false,
            .dropsOverlongLinesItself = true};
  }

  std::uint32_t BaudRate() const override { return 38400; }
  bool SetsDtr() const override { return true; }
  std::uint32_t OpenWaitMs() const override { return 300; }
  void PrepareSession() override;
  void BeginSession(std::function<void()> done) override;
  void Receive(std::span<const std::uint8_t> chunk) override;
  void ResetReceive() override;
  const ReceiveBuffer& Received() const override { return state_; }
  // The adapter form of the request's bytes (PlnAdapterForm). The request that follows the
  // 5-baud wake-up's end is the adapter's own: see AdapterRequestBytes.
  static std::optional<std::string> Spelling(const ChosenRequest& request);
  std::optional<SpelledRequest> Spell(const ChosenRequest& request) const override;
  // The send step: the outgoing request (the empty command when none) becomes CurrentRequest and
  // goes out after 200 ms.
  void SendAfterAnswer(std::optional<SpelledRequest> outgoing) override;
  void RepeatFirstCommand() override;
  void KeepChannelAlive() override;

  // The link's state, for the checks that start it mid-session.
  PlnLinkState& State() { return state_; }
  const PlnLinkState& State() const { return state_; }

 private:
  // Acts on one whole line; `rest`, what followed its CR in the read, is left for a receive
  // event of its own before anything is handed on or sent. False when the line was only logged
  // and dropped: `rest` is then the caller's to take at once.
  bool HandleLine(std::string_view line, std::span<const std::uint8_t> rest);
  // The line is the port's echo of a command written: its characters alone, or followed by one
  // byte (its sum byte, or what the line made of it).
  bool IsEchoOfCommandWritten(std::string_view line);
  // Every command the link writes goes through here: it is remembered to tell its echo.
  std::vector<std::uint8_t> Frame(const SpelledRequest& request) override;
  ReceiveBuffer& Receiving() override { return state_; }
  // "DD:01:81" for a K-line ECU, the type's own for a CAN one.
  SpelledRequest StartRequest() const override;
  // Every repeat is logged with the text sent.
  void RepeatChosen(const SpelledRequest& command, bool pending) override;

  PlnLinkState state_;
};

}  // namespace kovir
