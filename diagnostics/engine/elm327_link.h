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

// Converts the answer text left after the echo and prefix cut ("6101AABB", or for a CAN type
// the chip's multi-frame form "0140:6200011122331:...") into payload bytes. A multi-frame
// answer carries its byte count T in the digits before "0:": exactly T bytes are taken (fewer
// only when the text ends early), the last frame's padding never; `count` is that T when the
// prefix cut has already taken the count away. A text that starts with no answer's first
// digit hands nothing on. No value when the text is not usable (a count that is not
// hexadecimal).
std::optional<ElmPayload> ConvertElmAnswer(std::string_view text, bool canBus,
                                           std::optional<std::size_t> count = std::nullopt);

// The ELM327 link's own state: the text gathered up to the chip's prompt, the step of the set-up
// chain, the request the chip echoes, and whether the ECU is reached over CAN.
struct ElmLinkState : ReceiveBuffer {
  std::int32_t ElmInitState = ElmStep::Reset;
  std::string ElmEcho;
  std::uint8_t CanBus = 0;
};

// An adapter built on the ELM327 chip, at 38400 baud. The chip is set up with a chain of AT
// commands chosen by ECU type; then each request goes out as hexadecimal text and each answer
// is read up to the chip's prompt ">", freed of the echo of the request and of leading noise,
// and converted to bytes. The chip frames, checksums and (on CAN) reassembles by itself.
class Elm327Link final : public LinkSteps {
 public:
  // Characters gathered without a prompt are dropped from this many on; RxBuffer never holds
  // more than MaxCollected.
  static constexpr std::size_t DropThreshold = 800;
  static constexpr std::size_t MaxCollected = RxBufferSize - 1;

  explicit Elm327Link(LinkHost& host) : LinkSteps(host) {}

  // The chip frames, checksums and takes apart the ECU's messages and wakes the ECU; it takes
  // plain text.
  LinkCapabilities Capabilities() const override {
    return {.framesItself = true,
            .addsChecksum = false,
            .repeatsPendingFirstFourOnly = false,
            .emptyLineRepeatsLastCommand = true};
  }

  std::uint32_t BaudRate() const override { return 38400; }
  bool SetsDtr() const override { return false; }
  std::uint32_t OpenWaitMs() const override { return 1500; }
  void PrepareSession() override;
  void BeginSession(std::function<void()> done) override;
  void Receive(std::span<const std::uint8_t> chunk) override;
  void ResetReceive() override { state_.Reset(); }
  const ReceiveBuffer& Received() const override { return state_; }
  // The plain text. Nothing for an empty one: the chip would take the empty line for its last
  // command again.
  static std::optional<std::string> Spelling(const ChosenRequest& request) {
    if (request.plain.empty()) return std::nullopt;
    return request.plain;
  }
  std::optional<std::string> Spell(const ChosenRequest& request) const override {
    return Spelling(request);
  }
  // The send step: the command of the current step (in the request phase the outgoing text,
  // which becomes ElmEcho) goes out with CR after 200 ms.
  void SendAfterAnswer(std::string_view outgoingText) override;
  void RepeatFirstCommand() override;

  // The command of a set-up step (the step may move on at once, as for a CAN type from
  // IsoBaudRate to Header); empty for Reset, whose repeat is a lone CR, and for Requests.
  std::string StepCommand(std::int32_t& step) const;

  // The link's state, for the checks that start it mid-session.
  ElmLinkState& State() { return state_; }
  const ElmLinkState& State() const { return state_; }

 private:
  void HandleSetUpAnswer(std::string_view answer);
  void HandleRequestAnswer(std::string_view answer);
  // The answer cannot be used: the poll moves on one row and the answer time-out sends.
  void NotUsable();
  void Write(const std::string& command);
  ReceiveBuffer& Receiving() override { return state_; }
  // Before the request phase, the step's command (the step may move on, as StepCommand says).
  std::optional<std::string> PendingSetUpCommand() override;
  // "81" for a K-line ECU, the type's own for a CAN one.
  std::string StartRequest() const override;
  // The pending request sent again is echoed again.
  void RepeatChosen(const std::string& command, bool pending) override;
  ElmLinkState state_;
};

}  // namespace kovir
