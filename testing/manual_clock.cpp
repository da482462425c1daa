/*
 * Simulates time as a count of microseconds in nowUs_, so that code which waits can be tested
 * without waiting. Deferred steps and timers live in separate containers but draw their order
 * numbers from one counter, which settles ties between the two kinds. Advance and RunNext ask
 * NextDue for the earliest entry and hand it to RunDue, which moves the clock and calls the
 * handler. Handlers run inside that call and may themselves schedule, cancel or destroy entries.
 */
#include "testing/manual_clock.h"

#include <algorithm>

namespace kovir::testing {

class ManualClock::ManualTimer final : public Timer {
 public:
  ManualTimer(ManualClock& clock, std::function<void()> onTick)
      : clock_(&clock), onTick_(std::move(onTick)) {
    clock_->timers_.push_back(this);
  }
  ~ManualTimer() override {
    if (clock_ != nullptr) std::erase(clock_->timers_, this);
  }

  void SetInterval(std::uint32_t ms) override {
    if (ms == intervalMs_) return;
    intervalMs_ = ms;
    if (enabled_) Restart();
  }
  std::uint32_t Interval() const override { return intervalMs_; }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;  // enabling a running timer keeps its period
    enabled_ = enabled;
    if (enabled_) Restart();
  }
  bool Enabled() const override { return enabled_; }

  // An interval of 0 never comes due; if it did, its due time would stand still and Advance would
  // not end.
  bool Armed() const { return enabled_ && intervalMs_ > 0; }
  std::int64_t DueUs() const { return dueUs_; }
  std::uint64_t Order() const { return order_; }
  // Adds the interval to the due time, not to the current time: with 10 ms and a Block to 25 ms,
  // the ticks due at 10 and 20 both run at 25, and the next is due at 30.
  void Fire() {
    // The next period starts now, whatever the tick handler does to the clock.
    dueUs_ += static_cast<std::int64_t>(intervalMs_) * 1000;
    order_ = clock_->nextOrder_++;
    // Must stay last: the handler may destroy this timer, so no member may be touched after it.
    onTick_();
  }
  void Detach() { clock_ = nullptr; }

 private:
  void Restart() {
    dueUs_ = clock_->nowUs_ + static_cast<std::int64_t>(intervalMs_) * 1000;
    order_ = clock_->nextOrder_++;
  }

  ManualClock* clock_;
  std::function<void()> onTick_;
  std::uint32_t intervalMs_ = 1000;
  bool enabled_ = false;
  std::int64_t dueUs_ = 0;
  std::uint64_t order_ = 0;
};

ManualClock::ManualClock(std::uint32_t startTickMs)
    : nowUs_(static_cast<std::int64_t>(startTickMs) * 1000) {}

ManualClock::~ManualClock() {
  // A timer may outlive the clock; without this its destructor would reach into a destroyed list.
  for (ManualTimer* timer : timers_) timer->Detach();
}

std::uint32_t ManualClock::TickCount() const {
  return static_cast<std::uint32_t>(nowUs_ / 1000);
}

std::int64_t ManualClock::PerformanceCounter() const { return nowUs_; }

std::int64_t ManualClock::PerformanceFrequency() const { return 1'000'000; }

void ManualClock::Block(std::chrono::microseconds duration) { nowUs_ += duration.count(); }

std::unique_ptr<Timer> ManualClock::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<ManualTimer>(*this, std::move(onTick));
}

DeferredId ManualClock::Defer(std::uint32_t delayMs, std::function<void()> step) {
  DeferredId id = nextStepId_++;
  steps_.emplace(id, Step{nowUs_ + static_cast<std::int64_t>(delayMs) * 1000, nextOrder_++,
                          std::move(step)});
  return id;
}

void ManualClock::Cancel(DeferredId id) { steps_.erase(id); }

std::optional<ManualClock::Due> ManualClock::NextDue() const {
  std::optional<Due> best;
  auto consider = [&best](std::int64_t dueUs, std::uint64_t order) {
    if (!best || dueUs < best->dueUs || (dueUs == best->dueUs && order < best->order)) {
      best = Due{dueUs, order};
    }
  };
  for (const auto& [id, step] : steps_) consider(step.dueUs, step.order);
  for (const ManualTimer* timer : timers_) {
    if (timer->Armed()) consider(timer->DueUs(), timer->Order());
  }
  return best;
}

void ManualClock::RunDue(const Due& due) {
  nowUs_ = std::max(nowUs_, due.dueUs);
  for (auto it = steps_.begin(); it != steps_.end(); ++it) {
    if (it->second.order == due.order) {
      // Moved out and erased before it runs, so that the step can defer or cancel others without
      // disturbing this iterator.
      auto run = std::move(it->second.run);
      steps_.erase(it);
      run();
      return;
    }
  }
  for (ManualTimer* timer : timers_) {
    if (timer->Armed() && timer->Order() == due.order) {
      timer->Fire();
      return;
    }
  }
}

void ManualClock::Advance(std::chrono::microseconds duration) {
  const std::int64_t targetUs = nowUs_ + duration.count();
  // Looked up afresh each round, because a handler may have added or removed entries.
  for (auto due = NextDue(); due && due->dueUs <= targetUs; due = NextDue()) RunDue(*due);
  // A step may Block past the target; time then stays where the step left it.
  nowUs_ = std::max(nowUs_, targetUs);
}

bool ManualClock::RunNext() {
  auto due = NextDue();
  if (!due) return false;
  RunDue(*due);
  return true;
}

}  // namespace kovir::testing
