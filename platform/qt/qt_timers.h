#pragma once

#include <QObject>
#include <map>

#include "platform/timers.h"

class QTimer;

namespace kovir {

// Timers and deferred steps on QTimer, run by the event loop of the main thread.
class QtTimers final : public QObject, public Timers {
  Q_OBJECT

 public:
  explicit QtTimers(QObject* parent = nullptr);
  ~QtTimers() override;

  std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
  DeferredId Defer(std::uint32_t delayMs, std::function<void()> step) override;
  void Cancel(DeferredId id) override;

 private:
  DeferredId nextId_ = 1;
  std::map<DeferredId, QTimer*> pending_;
};

}  // namespace kovir
