#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "platform/timers.h"

namespace kovir {

// How the session engine's inputs wait while one of its deferred steps is pending. A wait of the
// engine is a step: "in T milliseconds, continue with S". While a step is pending (or the engine
// holds, as while a message's box is open), every input (received bytes, the engine's timers,
// the start/stop action, a posted command) is queued and handled after it in arrival order, so
// the bytes on the wire and the state changes are those of a program that busy-waits, while the
// window keeps painting.
class InputQueue {
 public:
  // How an input waits: in arrival order, as received bytes, or (a stop, the watchdog) ahead of
  // the received bytes that wait, which a stopped session no longer reads.
  enum class Kind { Ordered, ReceivedBytes, AheadOfReceivedBytes };

  // `holding` says whether the engine holds its inputs besides its pending steps.
  InputQueue(Timers& timers, std::function<bool()> holding)
      : timers_(timers), holding_(std::move(holding)) {}
  ~InputQueue();
  InputQueue(const InputQueue&) = delete;
  InputQueue& operator=(const InputQueue&) = delete;

  // The input is handled now, or queued while a step is pending.
  void Input(std::function<void()> handler, Kind kind = Kind::Ordered);
  // Received bytes handled as a receive event of their own right after the one under way (after
  // any wait it started), before any input that came in meanwhile.
  void InputNext(std::function<void()> handler);
  // The queued inputs, for as long as no step is pending.
  void RunQueued();
  // A step: `next` runs `ms` milliseconds from now; every input that comes in meanwhile waits.
  void After(std::uint32_t ms, std::function<void()> next);
  bool StepPending() const { return !steps_.empty() || holding_(); }

 private:
  struct QueuedInput {
    std::function<void()> handler;
    Kind kind;
  };
  Timers& timers_;
  std::function<bool()> holding_;
  std::deque<QueuedInput> queued_;
  bool draining_ = false;  // RunQueued is at work
  // The steps scheduled and not yet finished, by their own number: a step stays here while it
  // runs, so that whatever comes in meanwhile waits for it.
  std::map<std::uint64_t, DeferredId> steps_;
  std::uint64_t nextStep_ = 0;
};

}  // namespace kovir
