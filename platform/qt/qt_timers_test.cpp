#include "platform/qt/qt_timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <vector>

#include "testing/event_wait.h"

namespace kovir {
namespace {

using testing::ProcessEventsFor;
using testing::ProcessEventsUntil;

void RunEventsFor(int ms) { ProcessEventsFor(ms); }

TEST(QtTimers, DeferredStepsRunOnceInOrderAndCancelledOnesNever) {
  QtTimers timers;
  std::vector<int> ran;
  timers.Defer(30, [&] { ran.push_back(2); });
  timers.Defer(5, [&] { ran.push_back(1); });
  DeferredId cancelled = timers.Defer(10, [&] { ran.push_back(99); });
  timers.Cancel(cancelled);
  timers.Cancel(cancelled);
  ASSERT_TRUE(ProcessEventsUntil([&] { return ran.size() >= 2; }));
  RunEventsFor(20);  // time for the cancelled step, had it not been cancelled
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(QtTimers, TimerTicksOnlyWhileEnabledAndKeepsItsPeriodWhenEnabledAgain) {
  QtTimers timers;
  int ticks = 0;
  auto timer = timers.CreateTimer([&] { ++ticks; });
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 1000u);
  timer->SetInterval(40);
  timer->SetEnabled(true);
  // Re-enabling every 10 ms must not keep postponing the tick: the ticks come while it goes on
  // (waited for up to 15 s, for a busy machine).
  QElapsedTimer clock;
  clock.start();
  while (ticks < 2 && clock.elapsed() < 15000) {
    timer->SetEnabled(true);
    RunEventsFor(10);
  }
  EXPECT_GE(ticks, 2);
  timer->SetEnabled(false);
  const int stopped = ticks;
  RunEventsFor(100);
  EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace kovir
