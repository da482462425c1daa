#include "platform/clock.h"

#include <thread>

namespace kovir {

namespace {
using Nanoseconds = std::chrono::nanoseconds;
}

SteadyClock::SteadyClock() : origin_(std::chrono::steady_clock::now()) {}

std::uint32_t SteadyClock::TickCount() const {
  auto elapsed = std::chrono::steady_clock::now() - origin_;
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::int64_t SteadyClock::PerformanceCounter() const {
  return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now() - origin_)
      .count();
}

std::int64_t SteadyClock::PerformanceFrequency() const { return 1'000'000'000; }

void SteadyClock::Block(std::chrono::microseconds duration) {
  // Sleep for most of the time, then spin: a pulse edge a scheduler tick late would break the
  // wake-up timing.
  auto end = std::chrono::steady_clock::now() + duration;
  constexpr auto SpinMargin = std::chrono::milliseconds(2);
  if (duration > SpinMargin) std::this_thread::sleep_until(end - SpinMargin);
  while (std::chrono::steady_clock::now() < end) {
  }
}

}  // namespace kovir
