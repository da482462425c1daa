#include "diagnostics/ui/command_key.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace kovir::diagnostics {

namespace {

// The desktop's event clock counts milliseconds in 32 bits (an X server's time wraps so); the
// double click is judged on the unsigned difference, which holds across a wrap.
std::uint32_t EventMs(const QInputEvent& event) {
  return static_cast<std::uint32_t>(event.timestamp());
}

}  // namespace

CommandKey::CommandKey(const char* name, const char* caption, QWidget* parent)
    : QPushButton(QString::fromUtf8(caption), parent) {
  setObjectName(name);
}

// The button emits clicked from inside its release handler: the stamp is there for the click's
// handler, and gone after, so that a later click no event made carries none. A click handled in a
// nested event loop has its own stamp, and the outer one's comes back after it.
void CommandKey::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<std::uint32_t> outer = std::exchange(clickEventMs_, EventMs(*event));
  QPushButton::mouseReleaseEvent(event);
  clickEventMs_ = outer;
}

void CommandKey::keyReleaseEvent(QKeyEvent* event) {
  const std::optional<std::uint32_t> outer = std::exchange(clickEventMs_, EventMs(*event));
  QPushButton::keyReleaseEvent(event);
  clickEventMs_ = outer;
}

}  // namespace kovir::diagnostics
