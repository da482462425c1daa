#pragma once

#include <QWindow>
#include <cstddef>
#include <vector>

namespace kovir::testing {

// The top-level windows as the window manager stacks them, bottom first: the root window's
// _NET_CLIENT_LIST_STACKING, read with xprop. Empty when no window manager keeps the list (no
// X server, or a bare one).
std::vector<WId> WindowManagerStacking();

// Where `window` stands in `stacking` (0 at the bottom); the list's size when it is not there.
std::ptrdiff_t StackingPlace(const std::vector<WId>& stacking, WId window);

}  // namespace kovir::testing
