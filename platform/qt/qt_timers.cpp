/*
 * Periodic timers and cancellable one-shot steps, both fired by the Qt event loop. CreateTimer
 * gives its caller an independent timer object, while Defer keeps a waiting step's QTimer in
 * pending_ under its id. Firing or Cancel, whichever comes first, erases that entry, so a late
 * Cancel finds nothing and returns.
 */
#include "platform/qt/qt_timers.h"

#include <QTimer>

namespace kovir {

namespace {

class QtTimer final : public Timer {
 public:
  explicit QtTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, [this] { onTick_(); });
  }

  void SetInterval(std::uint32_t ms) override {
    // Setting the interval it already has must not restart the period under way.
    if (static_cast<int>(ms) == timer_.interval()) return;
    // A running QTimer restarts with a new interval: a fresh period, as the engine expects.
    timer_.setInterval(static_cast<int>(ms));
    // Needed when the old interval was 0: the timer was enabled yet stopped, and only Start() sets
    // it going.
    if (enabled_) Start();
  }
  std::uint32_t Interval() const override { return static_cast<std::uint32_t>(timer_.interval()); }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;  // enabling a running timer keeps its period
    enabled_ = enabled;
    if (enabled_) {
      Start();
    } else {
      timer_.stop();
    }
  }
  bool Enabled() const override { return enabled_; }

 private:
  void Start() {
    // An interval of 0 never fires, as a form timer with interval 0 does.
    if (timer_.interval() > 0) {
      timer_.start();
    } else {
      timer_.stop();
    }
  }

  std::function<void()> onTick_;
  QTimer timer_;
  bool enabled_ = false;
};

}  // namespace

QtTimers::QtTimers(QObject* parent) : QObject(parent) {}

QtTimers::~QtTimers() {
  for (auto& [id, timer] : pending_) delete timer;
}

std::unique_ptr<Timer> QtTimers::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<QtTimer>(std::move(onTick));
}

DeferredId QtTimers::Defer(std::uint32_t delayMs, std::function<void()> step) {
  const DeferredId id = nextId_++;
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, [this, id, step = std::move(step)] {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    // This timer is still emitting its signal, so it is deleted later, from the event loop.
    found->second->deleteLater();
    // Erased before the step runs, so a step may cancel its own id harmlessly.
    pending_.erase(found);
    step();
  });
  pending_.emplace(id, timer);
  timer->start(static_cast<int>(delayMs));
  return id;
}

void QtTimers::Cancel(DeferredId id) {
  auto found = pending_.find(id);
  if (found == pending_.end()) return;
  // Deletion waits for the event loop; stopping now keeps the step from firing meanwhile.
  found->second->stop();
  found->second->deleteLater();
  pending_.erase(found);
}

}  // namespace kovir
