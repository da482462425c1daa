#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "platform/timers.h"
#include "testing/ecusim/simulated_device.h"
#include "testing/fake_serial_port.h"

namespace kovir::testing {

// A simulated device behind the scripted serial port, on the test's clock: what the program
// writes reaches the device, its echo comes back at once, its answers after the answer delay and
// one piece after another SimulatedPieceGap apart, and an unfinished frame is dropped once the
// line has been quiet for SimulatedPartialFrameTimeout, as ecusim does on a terminal. A whole
// session then runs in the milliseconds the clock is advanced by.
class SimulatedLine {
 public:
  SimulatedLine(FakeSerialPort& port, const Clock& clock, Timers& timers,
                std::unique_ptr<Device> device,
                std::chrono::milliseconds answerDelay = SimulatedAnswerDelay);
  SimulatedLine(const SimulatedLine&) = delete;
  SimulatedLine& operator=(const SimulatedLine&) = delete;

  // The adapter is pulled out: the port reports the error and closes.
  void Unplug();

 private:
  void Heard(std::span<const std::uint8_t> bytes);

  FakeSerialPort& port_;
  const Clock& clock_;
  Timers& timers_;
  std::unique_ptr<Device> device_;
  std::uint32_t answerDelayMs_;
  std::uint32_t lastByteMs_ = 0;
  std::uint32_t lastDueMs_ = 0;  // when the last answer piece written so far goes out
  std::size_t pendingPieces_ = 0;
};

// The K-line ECU of ecusim's default: echo on, answering at `address`.
std::unique_ptr<Device> KLineEcu(const EcuScript& script, std::uint8_t address = 0x10);
std::unique_ptr<Device> PlnAdapter(const EcuScript& script, PlnAdapterOptions options = {});
std::unique_ptr<Device> Elm327Adapter(const EcuScript& script);

}  // namespace kovir::testing
