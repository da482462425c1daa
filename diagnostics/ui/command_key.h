#pragma once

#include <QPushButton>
#include <cstdint>
#include <optional>

class QKeyEvent;
class QMouseEvent;

namespace kovir::diagnostics {

// A key that posts a command for the ECU (an actuator's, the configuration's, clearing the codes).
// Two clicks of it within the desktop's double-click interval are one press, and that is judged
// by when the user made them: the time stamps of the input events that made the clicks, not the
// moments a busy event loop came to them. While the key's click is handled, it says the stamp of
// the mouse or key release that made it.
class CommandKey final : public QPushButton {
 public:
  CommandKey(const char* name, const char* caption, QWidget* parent);

  // The time stamp (the desktop's event clock) of the release that made the click handled now;
  // nothing for a click that no input event made (click(), a shortcut's animated click).
  std::optional<std::uint32_t> ClickEventMs() const { return clickEventMs_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::optional<std::uint32_t> clickEventMs_;
};

}  // namespace kovir::diagnostics
