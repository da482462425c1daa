#pragma once

#include <chrono>
#include <cstdint>

namespace kovir {

// Time as the engine sees it: a millisecond tick that wraps like the system tick count, and a
// performance counter for the wake-up pulses whose edges must be exact.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t TickCount() const = 0;          // milliseconds, wraps after ~49.7 days
  virtual std::int64_t PerformanceCounter() const = 0;  // counts of PerformanceFrequency()
  virtual std::int64_t PerformanceFrequency() const = 0;
  // Blocks the caller for `duration` (measured on the performance counter). Only the
  // fast-initialisation pulse may block; every other wait is a deferred step.
  virtual void Block(std::chrono::microseconds duration) = 0;
};

// A wait that ends once more than the stated time has passed since it was started, measured
// on the tick count (so it survives the tick wrapping around).
class Deadline {
 public:
  Deadline(const Clock& clock, std::uint32_t waitMs)
      : clock_(&clock), start_(clock.TickCount()), waitMs_(waitMs) {}
  bool Passed() const { return Elapsed() > waitMs_; }
  std::uint32_t Elapsed() const { return clock_->TickCount() - start_; }
  // Milliseconds until Passed() turns true (at least 1 while not passed).
  std::uint32_t Remaining() const { return Passed() ? 0 : waitMs_ - Elapsed() + 1; }

 private:
  const Clock* clock_;
  std::uint32_t start_;
  std::uint32_t waitMs_;
};

// The real clock: monotonic time of the system.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  std::uint32_t TickCount() const override;
  std::int64_t PerformanceCounter() const override;
  std::int64_t PerformanceFrequency() const override;
  void Block(std::chrono::microseconds duration) override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace kovir
