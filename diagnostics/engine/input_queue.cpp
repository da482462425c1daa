#include "diagnostics/engine/input_queue.h"

#include <algorithm>

namespace kovir {

InputQueue::~InputQueue() {
  for (const auto& [step, id] : steps_) timers_.Cancel(id);
}

void InputQueue::Input(std::function<void()> handler, Kind kind) {
  if (StepPending()) {
    auto at = queued_.end();
    if (kind == Kind::AheadOfReceivedBytes) {
      at = std::find_if(queued_.begin(), queued_.end(), [](const QueuedInput& input) {
        return input.kind == Kind::ReceivedBytes;
      });
    }
    queued_.insert(at, QueuedInput{std::move(handler), kind});
    return;
  }
  handler();
  RunQueued();  // the rest of a chunk the handler left for a receive event of its own
}

void InputQueue::InputNext(std::function<void()> handler) {
  queued_.push_front(QueuedInput{std::move(handler), Kind::ReceivedBytes});
}

void InputQueue::RunQueued() {
  // An input handled inside a handler (a port that hears its own writes) must not run the
  // queue ahead of the handler it interrupted.
  if (draining_) return;
  draining_ = true;
  while (!StepPending() && !queued_.empty()) {
    auto handler = std::move(queued_.front().handler);
    queued_.pop_front();
    handler();
  }
  draining_ = false;
}

void InputQueue::After(std::uint32_t ms, std::function<void()> next) {
  // The step counts as pending until it has returned: a port that delivers inside the step's
  // write, a timer or a press meanwhile is queued behind it, and cannot replace the link the
  // step still runs in.
  const std::uint64_t step = ++nextStep_;
  steps_[step] = timers_.Defer(ms, [this, step, next = std::move(next)] {
    next();
    steps_.erase(step);
    RunQueued();
  });
}

}  // namespace kovir
