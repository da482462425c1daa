/*
 * Checks the manual clock's promises about order, time and timer periods. The tests share one
 * pattern: handlers note the tick count or a flag, the clock is moved by a chosen amount, and the
 * notes are compared with exact times. No real time passes, so the boundaries can be tested to the
 * millisecond. The last test uses the clock to drive a Deadline.
 */
#include "testing/manual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovir::testing {
namespace {

TEST(ManualClock, DeferredStepsRunInTimeOrderAtTheirOwnTime) {
  ManualClock clock;
  std::vector<std::string> log;
  clock.Defer(200, [&] { log.push_back("b@" + std::to_string(clock.TickCount())); });
  clock.Defer(20, [&] { log.push_back("a@" + std::to_string(clock.TickCount())); });
  // Steps b and c are both due at 200 ms; b was deferred first, so it runs first.
  clock.Defer(200, [&] { log.push_back("c@" + std::to_string(clock.TickCount())); });
  clock.AdvanceMs(199);
  EXPECT_EQ(log, (std::vector<std::string>{"a@20"}));
  clock.AdvanceMs(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a@20", "b@200", "c@200"}));
  EXPECT_EQ(clock.PendingSteps(), 0u);
}

TEST(ManualClock, CancelledStepNeverRuns) {
  ManualClock clock;
  bool ran = false;
  DeferredId id = clock.Defer(10, [&] { ran = true; });
  clock.Cancel(id);
  clock.Cancel(id);  // harmless a second time
  clock.AdvanceMs(100);
  EXPECT_FALSE(ran);
}

TEST(ManualClock, StepDeferredByAStepRunsInTheSameAdvanceWhenDue) {
  ManualClock clock;
  std::vector<std::uint32_t> at;
  clock.Defer(10, [&] {
    at.push_back(clock.TickCount());
    // The delay counts from this step's own time, 10, and not from the target of the advance, so
    // the inner step is due at 30.
    clock.Defer(20, [&] { at.push_back(clock.TickCount()); });
  });
  clock.AdvanceMs(50);
  EXPECT_EQ(at, (std::vector<std::uint32_t>{10, 30}));
  EXPECT_EQ(clock.TickCount(), 50u);
}

TEST(ManualClock, TimerFiresEveryIntervalWhileEnabled) {
  ManualClock clock;
  std::vector<std::uint32_t> ticks;
  auto timer = clock.CreateTimer([&] { ticks.push_back(clock.TickCount()); });
  timer->SetInterval(250);
  clock.AdvanceMs(1000);
  EXPECT_TRUE(ticks.empty()) << "a new timer is disabled";
  timer->SetEnabled(true);
  clock.AdvanceMs(1000);
  // The timer was enabled at 1000, so its first tick falls at 1250; the tick due exactly at the
  // target, 2000, still runs.
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1250, 1500, 1750, 2000}));
  timer->SetEnabled(false);
  clock.AdvanceMs(1000);
  EXPECT_EQ(ticks.size(), 4u);
}

// The 60 s watchdog is re-armed by enabling it after every request; that must not postpone it.
TEST(ManualClock, EnablingARunningTimerKeepsItsPeriod) {
  ManualClock clock;
  int fired = 0;
  auto watchdog = clock.CreateTimer([&] { ++fired; });
  watchdog->SetInterval(60000);
  watchdog->SetEnabled(true);
  clock.AdvanceMs(59000);
  // A period restarted here would end at 119000 and leave the count at 0 when the clock reaches
  // 60000.
  watchdog->SetEnabled(true);
  watchdog->SetInterval(60000);  // the same interval changes nothing either
  clock.AdvanceMs(1000);
  EXPECT_EQ(fired, 1);
}

TEST(ManualClock, DisableEnableOrNewIntervalStartsAFreshPeriod) {
  ManualClock clock;
  std::vector<std::uint32_t> ticks;
  auto timer = clock.CreateTimer([&] { ticks.push_back(clock.TickCount()); });
  timer->SetInterval(3000);
  timer->SetEnabled(true);
  clock.AdvanceMs(2000);
  timer->SetEnabled(false);
  timer->SetEnabled(true);  // fresh period from 2000
  // Moves to 4000, past the end of the first period at 3000 but short of the fresh one's at 5000.
  clock.AdvanceMs(2000);
  EXPECT_TRUE(ticks.empty());
  timer->SetInterval(5000);  // fresh period from 4000
  clock.AdvanceMs(5000);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{9000}));
}

TEST(ManualClock, TimerDestroyedInsideItsOwnTickStopsCleanly) {
  ManualClock clock;
  std::unique_ptr<Timer> timer;
  int fired = 0;
  timer = clock.CreateTimer([&] {
    ++fired;
    // Destroying the timer takes it off the clock's list, so the tick that would be due at 20 is
    // no longer found.
    timer.reset();
  });
  timer->SetInterval(10);
  timer->SetEnabled(true);
  clock.AdvanceMs(100);
  EXPECT_EQ(fired, 1);
}

TEST(ManualClock, BlockMovesTimeWithoutRunningAnything) {
  ManualClock clock;
  bool ran = false;
  clock.Defer(10, [&] { ran = true; });
  clock.Block(std::chrono::microseconds(25000));
  EXPECT_FALSE(ran);
  EXPECT_EQ(clock.PerformanceCounter(), 25000);
  EXPECT_EQ(clock.TickCount(), 25u);
  EXPECT_TRUE(clock.RunNext());  // overdue step runs at once, time does not go back
  EXPECT_TRUE(ran);
  EXPECT_EQ(clock.TickCount(), 25u);
  EXPECT_FALSE(clock.RunNext());
}

TEST(ManualClock, DeadlinePassesOnlyAfterMoreThanItsTime) {
  ManualClock clock(0xFFFFFF00u);  // close to the tick wrapping around
  Deadline wait(clock, 200);
  clock.AdvanceMs(200);
  EXPECT_FALSE(wait.Passed());
  // At exactly 200 ms the wait still holds and reports 1 ms left; it passes at 201.
  EXPECT_EQ(wait.Remaining(), 1u);
  clock.AdvanceMs(1);
  EXPECT_TRUE(wait.Passed());
  EXPECT_EQ(wait.Remaining(), 0u);
}

}  // namespace
}  // namespace kovir::testing
