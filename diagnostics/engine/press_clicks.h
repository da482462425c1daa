#pragma once

#include <cstdint>
#include <optional>

#include "diagnostics/engine/pressed_command.h"

namespace kovir {

// Which click of a command key is a press of its own and which is the same press as the click
// before it. A press is one command, written or told once: a second click of the same key (the
// same request, item and value) is the same press while the first click's press is under way
// (not taken yet because a wait of the engine holds it, or pending and its outcome still to come),
// and within the desktop's double-click interval of the first click whatever came between, its
// write and answer included, so that a double click never runs a door motor twice. Once the
// first click's press has ended (carried out, or told not carried out: never written into a
// silence, unanswered, refused, replaced) and the interval is over, the next click of the key is
// a press of its own, written or told by its own end, however the one before it ended. The
// interval is measured between the clicks' own input events where both carry their time stamp
// (a program busy for a second comes to a double click's second click long after the user made
// it), else between the moments the engine took them.
class PressClicks {
 public:
  // Where the press of the last click stands, as the engine knows it.
  enum class LastPress {
    Untaken,   // clicked while a wait of the engine held its inputs: not taken yet
    UnderWay,  // the pending press, not written yet or its outcome still to come
    Ended,     // carried out, or told (or replaced by another key's press)
  };

  void SetDoubleClickInterval(std::uint32_t ms) { doubleClickMs_ = ms; }

  // A click of a command key (its moment `pressedAtMs` set, and `clickedAtEventMs` where an
  // input event made it): the same press as the last click's (nothing changes, and nothing is to
  // be taken or told for it), or a press of its own, numbered in `command.click` and the last
  // click from now on. `last` says where the last click's press stands (LastPressOf).
  bool Clicked(PressedCommand& command, LastPress last);
  // Where the last click's press stands, from the pending press of the session (nothing: none).
  LastPress LastPressOf(const PressedCommand* pending) const;
  // Any other click (a panel, a code, "Стоп"): a click of a key after it is a press of its own.
  void Forget() { last_.reset(); }

  // The click numbered `click` is taken: what comes of it is the engine's from now on.
  void Taken(std::uint64_t click) { taken_ = click; }
  // The last click, while it waits to be taken; nothing once it has been, or forgotten.
  const PressedCommand* Untaken() const {
    return last_ && taken_ < last_->click ? &*last_ : nullptr;
  }
  // Whether a click was taken at or after the one numbered `click`.
  bool TakenSince(std::uint64_t click) const { return taken_ >= click; }
  // The number of the last click of a command key (0: none yet).
  std::uint64_t Count() const { return clicks_; }

 private:
  // Whether `command` was clicked within the double-click interval of the last click.
  bool WithinDoubleClick(const PressedCommand& command) const;

  std::optional<PressedCommand> last_;
  std::uint32_t doubleClickMs_ = DefaultDoubleClickMs;
  std::uint64_t clicks_ = 0;
  std::uint64_t taken_ = 0;
};

}  // namespace kovir
