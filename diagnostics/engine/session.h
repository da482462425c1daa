#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/engine/pressed_command.h"
#include "diagnostics/engine/request.h"

namespace kovir {

// Pending command of the session, posted by the window's buttons and cleared by the engine, or by
// the result a decoder hands back.
namespace Command {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t ActuatorAnswered = 1;
inline constexpr std::uint8_t ReadCodes = 2;
inline constexpr std::uint8_t ClearCodes = 3;
inline constexpr std::uint8_t Stopping = 5;
inline constexpr std::uint8_t Parameters = 11;
inline constexpr std::uint8_t ActuatorOn = 20;
inline constexpr std::uint8_t ActuatorOff = 21;
inline constexpr std::uint8_t ActuatorReturn = 22;
inline constexpr std::uint8_t ActuatorSet = 23;
inline constexpr std::uint8_t ActuatorQuery = 24;
inline constexpr std::uint8_t ConfigurationRead = 26;
inline constexpr std::uint8_t ConfigurationWrite = 27;
inline constexpr std::uint8_t SoftReset = 28;
inline constexpr std::uint8_t HardReset = 29;
inline constexpr std::uint8_t ResetWithLearning = 30;
}  // namespace Command

inline constexpr std::size_t PayloadSize = 256;
// The payload buffer of an answer as it is handed on: service identifier first, zero past the
// answer's length.
using AnswerPayload = std::span<const std::uint8_t, PayloadSize>;

// A complete answer as the engine hands it on, to the decoder, the detection of the engine
// controller and the choice of the next request: the payload buffer, service identifier first
// and zero past the answer's length, and that length. What passes 255 bytes, the most its
// length can say, is not kept.
struct ReceivedAnswer {
  ReceivedAnswer() = default;
  explicit ReceivedAnswer(std::span<const std::uint8_t> payload)
      : length(static_cast<std::uint8_t>(std::min<std::size_t>(payload.size(), 255))) {
    std::copy_n(payload.begin(), length, bytes.begin());
  }
  AnswerPayload Payload() const { return bytes; }

  std::array<std::uint8_t, PayloadSize> bytes{};
  std::uint8_t length = 0;
};

// The ECU's start request on the K-line ("81"): what a session that starts or stops holds until
// its link sets up its own.
inline SpelledRequest KLineStartRequest() { return SpelledRequest{"81", {0x81}, RequestPurpose::Start, 0}; }

// What the session, its scheduler and its link share, under the names the rest of the program
// uses. What a link gathers of an answer and where it is in its handshake is the link's own.
struct Session {
  std::uint8_t CommandState = Command::None;
  // The command the user pressed, as it was pressed: pending while `CommandState` holds its
  // code. A decoder's confirmation, answer 54, a start or a stop that changes the code ends it.
  std::optional<PressedCommand> Pressed;
  std::uint8_t NewData = 0;     // 1 once a complete answer has arrived in this session
  std::uint8_t LinkActive = 0;  // 1 from session start until stop
  std::uint8_t EcuAddress = 0;
  std::uint8_t TesterAddress = 0xF1;
  std::uint8_t ConnectAttempts = 0;  // answer time-outs of the session; wraps from 255 to 0
  std::int32_t PollIndex = 0;
  // Rounds of the parameter poll completed in this session: one more each time the poll comes
  // back to row 0. A ticked row that no answer wrote in a whole round is not being given.
  std::uint32_t PollRounds = 0;
  std::uint8_t UsesReceivedFlags = 0;
  std::uint8_t AnalysisFirstSample = 0;
  std::uint8_t AutodetectCounter = 0;
  std::uint8_t AutodetectState = 0;
  // The ECU refused the identification chain: it is not asked again until the user opens the
  // identification anew or a session starts.
  bool IdentificationRefused = false;
  // The identification request asked last (its bytes), what the engine made of the ECU's
  // answer to it, and the requests the ECU refused: a refused one is passed over, the chain
  // going on with the next, until the user opens the identification anew or a session starts.
  enum class IdentificationTurn : std::uint8_t { Answered, Repeat, PassOver };
  std::vector<std::uint8_t> IdentificationAsked;
  IdentificationTurn IdentificationNext = IdentificationTurn::Answered;
  std::vector<std::vector<std::uint8_t>> RefusedIdentifiers;
  // The parameter requests the ECU refused in the polling round in progress: their rows are
  // passed over until the next round asks them once again. Kept by their bytes.
  std::vector<std::vector<std::uint8_t>> RefusedThisRound;

  // The pressed command still pending (nothing once `CommandState` has moved on from its code).
  PressedCommand* PendingPress() {
    return Pressed && Pressed->code == CommandState ? &*Pressed : nullptr;
  }
  const PressedCommand* PendingPress() const {
    return Pressed && Pressed->code == CommandState ? &*Pressed : nullptr;
  }

  // A session starts: nothing polled, answered, asked or refused yet.
  void StartAfresh() {
    PollIndex = 0;
    PollRounds = 0;
    NewData = 0;
    ConnectAttempts = 0;
    IdentificationRefused = false;
    IdentificationAsked.clear();
    IdentificationNext = IdentificationTurn::Answered;
    RefusedIdentifiers.clear();
    RefusedThisRound.clear();
  }
};

// What the decoding of an answer asks of the session: the pending command after it (nothing: it
// stands), and the messages whose boxes the user must close before the next request.
struct AnswerOutcome {
  std::optional<std::uint8_t> command;
  std::vector<std::string> userMessages;
};

}  // namespace kovir
