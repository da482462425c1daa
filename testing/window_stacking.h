#pragma once

#include <QWindow>
#include <cstddef>
#include <string>
#include <vector>

namespace kovir::testing {

// The top-level windows as the window manager stacks them, bottom first: the root window's
// _NET_CLIENT_LIST_STACKING, read with xprop. Empty when no window manager keeps the list (no
// X server, or a bare one).
std::vector<WId> WindowManagerStacking();

// Where `window` stands in `stacking` (0 at the bottom); the list's size when it is not there.
std::ptrdiff_t StackingPlace(const std::vector<WId>& stacking, WId window);

// Lets the event loop run until the window manager stacks `windows` in this order, bottom first,
// each of them in its list, or `deadlineMs` have passed; returns whether it does. `seen` tells
// where each stood at the last look ("at 0, 2, 1 of 3 (bottom first)").
bool ProcessEventsUntilStacked(const std::vector<WId>& windows, std::string& seen,
                               int deadlineMs = 15000);

// Keys typed on the X server's keyboard (xdotool, through the XTEST extension): the server hands
// them to the window that has its focus, and Qt to the widget that has the window's, as it would a
// mechanic's typing. `text` is typed character by character (" " the space bar). Whether xdotool
// ran; false with no X server.
bool TypeOnTheXServer(const std::string& text);

}  // namespace kovir::testing
