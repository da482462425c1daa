#pragma once

#include "diagnostics/program/screen.h"

namespace kovir {

// The exit button goes one level back: from a data view to the list, from the list or a working
// panel to the mode menu. The first rule that matches decides; with nothing to leave, nothing
// changes. Returns whether the mode menu was shown (its buttons then take the menu's width).
bool ExitOneLevel(Screen& screen);

}  // namespace kovir
