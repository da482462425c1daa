/*
 * Checks the real clock by blocking for a few milliseconds and reading its counters before and
 * after.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace kovir {
namespace {

TEST(SteadyClock, BlockWaitsAtLeastItsDurationOnThePerformanceCounter) {
  SteadyClock clock;
  const std::int64_t start = clock.PerformanceCounter();
  clock.Block(std::chrono::microseconds(3000));
  const std::int64_t elapsed = clock.PerformanceCounter() - start;
  // Converts counts to microseconds: 3,000,000 counts at 1,000,000,000 per second give 3000.
  EXPECT_GE(elapsed * 1'000'000 / clock.PerformanceFrequency(), 3000);
}

TEST(SteadyClock, TickCountFollowsThePerformanceCounter) {
  SteadyClock clock;
  std::uint32_t before = clock.TickCount();
  clock.Block(std::chrono::microseconds(5000));
  EXPECT_GE(clock.TickCount() - before, 4u);
}

}  // namespace
}  // namespace kovir
