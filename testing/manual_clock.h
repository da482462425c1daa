#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/timers.h"

namespace kovir::testing {

// Time that moves only when a test moves it. Advancing runs every deferred step and timer tick
// that falls due on the way, in time order (ties in the order they were scheduled), each seeing
// the clock at its own due time. Block() moves time on without running anything, as a blocked
// thread would.
class ManualClock final : public Clock, public Timers {
 public:
  explicit ManualClock(std::uint32_t startTickMs = 0);
  ~ManualClock() override;

  // Clock
  std::uint32_t TickCount() const override;
  std::int64_t PerformanceCounter() const override;  // microseconds
  std::int64_t PerformanceFrequency() const override;
  void Block(std::chrono::microseconds duration) override;

  // Timers
  std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
  DeferredId Defer(std::uint32_t delayMs, std::function<void()> step) override;
  void Cancel(DeferredId id) override;

  // Test control.
  void Advance(std::chrono::microseconds duration);
  void AdvanceMs(std::uint32_t ms) { Advance(std::chrono::milliseconds(ms)); }
  // Advances to the next due step or tick and runs it; false when nothing is scheduled.
  bool RunNext();
  std::size_t PendingSteps() const { return steps_.size(); }
  std::int64_t NowMicroseconds() const { return nowUs_; }

 private:
  class ManualTimer;
  struct Step {
    std::int64_t dueUs;
    std::uint64_t order;
    std::function<void()> run;
  };
  struct Due {
    std::int64_t dueUs;
    std::uint64_t order;
  };
  std::optional<Due> NextDue() const;
  void RunDue(const Due& due);

  std::int64_t nowUs_;
  std::uint64_t nextOrder_ = 1;
  DeferredId nextStepId_ = 1;
  std::map<DeferredId, Step> steps_;
  std::vector<ManualTimer*> timers_;
};

}  // namespace kovir::testing
