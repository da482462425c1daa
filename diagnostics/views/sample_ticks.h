#pragma once

#include <cstdint>

namespace kovir {

// The time of a recording's samples in presentation ticks (250 ms) counted from its start, on
// the engine's millisecond clock: a silence, a stop or a screen that polls no parameter leaves
// its ticks out, so the files show it as a gap on their time axis rather than closing it up.
// Each sample gets a tick later than the one before, however late or early the timer fires.
class SampleTicks {
 public:
  static constexpr std::uint32_t TickMs = 250;

  // The recording starts now: tick 0.
  void Start(std::uint32_t nowMs) {
    lastMs_ = nowMs;
    elapsedMs_ = 0;
    lastTick_ = -1;
  }
  // The tick of a sample taken now: the nearest tick to the time since the start, and at least
  // one after the sample before. The millisecond clock may wrap; only its steps are added up.
  std::int64_t Next(std::uint32_t nowMs) {
    elapsedMs_ += static_cast<std::uint32_t>(nowMs - lastMs_);
    lastMs_ = nowMs;
    const auto nearest = static_cast<std::int64_t>((elapsedMs_ + TickMs / 2) / TickMs);
    lastTick_ = nearest > lastTick_ ? nearest : lastTick_ + 1;
    return lastTick_;
  }
  std::int64_t LastTick() const { return lastTick_; }

 private:
  std::uint32_t lastMs_ = 0;
  std::uint64_t elapsedMs_ = 0;
  std::int64_t lastTick_ = -1;
};

}  // namespace kovir
