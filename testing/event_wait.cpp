/*
 * Both waits keep handling Qt events on the calling thread, so timers and posted events run while
 * a test waits.
 */
#include "testing/event_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kovir::testing {

bool ProcessEventsUntil(const std::function<bool()>& condition, int deadlineMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    // One last look, so a condition that has just come true still counts.
    if (timer.elapsed() >= deadlineMs) return condition();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void ProcessEventsFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace kovir::testing
