#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kovir {

// A periodic timer with the rule the engine relies on: enabling a timer that is already
// enabled leaves its running period alone; disabling and enabling it, or giving it another
// interval while it runs, starts a fresh period. Setting the interval it already has changes
// nothing. A disabled timer never fires.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(std::uint32_t ms) = 0;
  virtual std::uint32_t Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

// Identifies a deferred step so that it can be cancelled.
using DeferredId = std::uint64_t;

// Timers and deferred steps, all run on the one thread that runs the engine. A deferred step is
// "at time T, continue with S": the engine's waits are deferred steps, never busy loops.
class Timers {
 public:
  virtual ~Timers() = default;
  // A new timer, disabled, interval 1000 ms (the form timers' default).
  virtual std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) = 0;
  // Runs `step` once, `delayMs` milliseconds from now; steps due at the same time run in the
  // order they were deferred.
  virtual DeferredId Defer(std::uint32_t delayMs, std::function<void()> step) = 0;
  // Cancels a step that has not run yet; cancelling one that ran or was cancelled is harmless.
  virtual void Cancel(DeferredId id) = 0;
};

}  // namespace kovir
