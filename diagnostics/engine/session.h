#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kovir {

// Pending command of the session, posted by the window's buttons and cleared by the engine or a
// decoder.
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
inline constexpr std::size_t RxBufferSize = 1001;

// The state of the one serial session, under the names the rest of the program uses.
struct Session {
  std::string CurrentRequest = "81";  // the request being sent or repeated
  // The PLN adapter's and the ELM327's next command, chosen during one receive event (empty
  // when the event chose none); their send step copies it into CurrentRequest.
  std::string OutgoingText;
  std::string ElmEcho;
  std::uint8_t CommandState = Command::None;
  std::uint8_t NewData = 0;     // 1 once a complete answer has arrived in this session
  std::uint8_t LinkActive = 0;  // 1 from session start until stop
  std::uint8_t CanBus = 0;
  std::uint8_t EcuAddress = 0;
  std::uint8_t TesterAddress = 0xF1;
  std::uint8_t LengthByteHeader = 0;
  std::uint8_t SlowInit = 0;
  std::uint8_t SlowInitState = 0;  // 0 none, 1 address sent, 4 key bytes partly in, 2 key sent, 3 done
  std::uint8_t InvertedKeyByte = 0;
  std::array<std::uint8_t, RxBufferSize> RxBuffer{};
  std::int32_t RxState = 0;  // 0 waiting for a frame start, 1 collecting, 2 length header incomplete
  std::int32_t RxPos = 0;
  std::int32_t RxExpectedLength = 0;
  std::int32_t ElmInitState = 0;
  std::uint8_t ConnectAttempts = 0;  // answer time-outs of the session; wraps from 255 to 0
  std::int32_t PollIndex = 0;
  std::uint8_t UsesReceivedFlags = 0;
  std::uint8_t AnalysisFirstSample = 0;
  std::uint8_t AutodetectCounter = 0;
  std::uint8_t AutodetectState = 0;

  // The answer handed to the decoders: service identifier first, zero past its end.
  std::array<std::uint8_t, PayloadSize> Payload{};
  std::uint8_t PayloadLength = 0;
};

}  // namespace kovir
