/*
 * Puts a simulated device behind the scripted port. Bytes the program writes are fed to the device
 * inside the write call, its immediate bytes are received before that call returns, and its
 * delayed pieces are queued on the timers. Successive answers share one queue, kept by the last
 * due time and the count of pending pieces, so a later answer cannot overtake an earlier one.
 */
#include "testing/ecusim/simulated_line.h"

#include <algorithm>
#include <utility>

#include "platform/file_error.h"

namespace kovir::testing {

SimulatedLine::SimulatedLine(FakeSerialPort& port, const Clock& clock, Timers& timers,
                             std::unique_ptr<Device> device,
                             std::chrono::milliseconds answerDelay)
    : port_(port),
      clock_(clock),
      timers_(timers),
      device_(std::move(device)),
      answerDelayMs_(static_cast<std::uint32_t>(answerDelay.count())) {
  // The hook captures this object, so the line must outlive the last write to the port.
  port_.DuringWrite([this](std::span<const std::uint8_t> bytes) { Heard(bytes); });
}

// The system's serial port reports a hung-up line with this text.
void SimulatedLine::Unplug() { port_.Disconnect(AdapterDisconnectedText); }

void SimulatedLine::Heard(std::span<const std::uint8_t> bytes) {
  const std::uint32_t now = clock_.TickCount();
  lastByteMs_ = now;
  DeviceReply reply = device_->Feed(bytes);
  port_.Receive(reply.immediate);
  std::uint32_t due = now + answerDelayMs_ + reply.lateByMs;
  const auto gap = static_cast<std::uint32_t>(SimulatedPieceGap.count());
  for (std::vector<std::uint8_t>& piece : reply.delayed) {
    // With a 25 ms delay, an answer 100 ms late to a write at 0 is due at 125; a write at 50 would
    // be answered at 75 and is moved to 135. With nothing pending, lastDueMs_ is stale and
    // ignored.
    if (pendingPieces_ > 0) due = std::max(due, lastDueMs_ + gap);
    lastDueMs_ = due;
    ++pendingPieces_;
    timers_.Defer(due - now, [this, piece = std::move(piece)] {
      --pendingPieces_;
      port_.Receive(piece);
    });
    due += gap;
  }
  if (device_->HasPartial()) {
    const auto quiet = static_cast<std::uint32_t>(SimulatedPartialFrameTimeout.count());
    timers_.Defer(quiet, [this, quietMs = quiet] {
      // Each write that leaves a partial frame starts its own timer, and only one that finds the
      // line quiet long enough acts. After bytes at 0 and 60, the timer at 100 sees 40 ms of quiet
      // and does nothing; the one at 160 drops the frame.
      if (device_->HasPartial() && clock_.TickCount() - lastByteMs_ >= quietMs) device_->Pause();
    });
  }
}

std::unique_ptr<Device> KLineEcu(const EcuScript& script, std::uint8_t address) {
  KLineEcuOptions options;
  options.ecuAddress = address;
  auto device = std::make_unique<KLineDevice>(options, false);
  device->LoadScript(script);
  return device;
}

std::unique_ptr<Device> PlnAdapter(const EcuScript& script, PlnAdapterOptions options) {
  auto device = std::make_unique<PlnDevice>(std::move(options));
  device->LoadScript(script);
  return device;
}

std::unique_ptr<Device> Elm327Adapter(const EcuScript& script) {
  auto device = std::make_unique<Elm327Device>();
  device->LoadScript(script);
  return device;
}

}  // namespace kovir::testing
