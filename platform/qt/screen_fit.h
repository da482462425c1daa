#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace kovir {

// The room the window manager's frame (title bar and borders) takes around a window that is not
// shown yet: the true frame is known only once the window is on the screen.
inline constexpr QSize AssumedWindowFrame{8, 38};

// Opens `window` inside `available`, a screen's area less its panels: a window larger than that
// area, frame included, shrinks to fit it and is placed at the area's top left; a window that fits
// keeps its size and place. A minimum size larger than the area is lowered to it.
void FitIntoScreen(QWidget& window, const QRect& available);

// The same for the available area of the screen the window opens on.
void FitIntoScreen(QWidget& window);

}  // namespace kovir
