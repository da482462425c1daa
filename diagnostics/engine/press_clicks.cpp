#include "diagnostics/engine/press_clicks.h"

namespace kovir {

PressClicks::LastPress PressClicks::LastPressOf(const PressedCommand* pending) const {
  if (!last_) return LastPress::Ended;
  if (taken_ < last_->click) return LastPress::Untaken;
  return pending != nullptr && pending->click == last_->click && !pending->answered
             ? LastPress::UnderWay
             : LastPress::Ended;
}

bool PressClicks::Clicked(PressedCommand& command, LastPress last) {
  if (last_ && SameCommand(*last_, command)) {
    // A double click: its first click may be written and answered already, and a device must not
    // run twice for it.
    if (WithinDoubleClick(command)) return false;
    // The click asks for what is under way.
    if (last != LastPress::Ended) return false;
  }
  command.click = ++clicks_;
  last_ = command;
  return true;
}

bool PressClicks::WithinDoubleClick(const PressedCommand& command) const {
  // Both clocks are 32-bit millisecond counters that wrap: the unsigned difference is the time
  // between the clicks across a wrap too.
  if (command.clickedAtEventMs && last_->clickedAtEventMs) {
    return *command.clickedAtEventMs - *last_->clickedAtEventMs <= doubleClickMs_;
  }
  return command.pressedAtMs - last_->pressedAtMs <= doubleClickMs_;
}

}  // namespace kovir
