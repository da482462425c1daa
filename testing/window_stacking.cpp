/*
 * Asks the X server, through the xprop and xdotool programs, how windows are stacked, and types
 * text as a user would. The stacking is read anew on each look, because the window manager changes
 * it in its own time. ProcessEventsUntilStacked repeats that look while events are processed,
 * until the order fits or the deadline passes.
 */
#include "testing/window_stacking.h"

#include <QProcess>
#include <QString>
#include <algorithm>

#include "testing/event_wait.h"

namespace kovir::testing {

std::vector<WId> WindowManagerStacking() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-root"), QStringLiteral("-notype"),
               QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  if (!xprop.waitForFinished(30000) || xprop.exitCode() != 0) return {};
  // "_NET_CLIENT_LIST_STACKING:  window id # 0x400006, 0x40000d"
  const QString listed = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype ids = listed.indexOf(QLatin1Char('#'));
  // Without a "#" the answer holds no window list, which is treated like a failed call.
  if (ids < 0) return {};
  std::vector<WId> windows;
  for (const QString& id : listed.mid(ids + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool read = false;
    // Base 0 lets the 0x prefix choose hexadecimal.
    const WId window = id.trimmed().toULongLong(&read, 0);
    if (read) windows.push_back(window);
  }
  return windows;
}

std::ptrdiff_t StackingPlace(const std::vector<WId>& stacking, WId window) {
  // A window that is not listed gets the list's size as its place, one past the last valid one.
  return std::find(stacking.begin(), stacking.end(), window) - stacking.begin();
}

bool ProcessEventsUntilStacked(const std::vector<WId>& windows, std::string& seen,
                               int deadlineMs) {
  return ProcessEventsUntil(
      [&] {
        const std::vector<WId> stacking = WindowManagerStacking();
        const auto size = static_cast<std::ptrdiff_t>(stacking.size());
        seen = "at";
        bool inOrder = true;
        std::ptrdiff_t below = -1;
        for (std::size_t k = 0; k < windows.size(); ++k) {
          const std::ptrdiff_t place = StackingPlace(stacking, windows[k]);
          seen += (k == 0 ? " " : ", ") + std::to_string(place);
          // Other windows may lie between: places 0 and 2 of 3 are in order. A missing window
          // fails the first comparison, and a window named twice fails the second.
          inOrder = inOrder && place < size && place > below;
          below = place;
        }
        seen += " of " + std::to_string(size) + " (bottom first)";
        return inOrder;
      },
      deadlineMs);
}

bool TypeOnTheXServer(const std::string& text) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"),
                 QStringLiteral("--"), QString::fromStdString(text)});
  // The exit status is checked as well, since the exit code means nothing after a crash.
  return xdotool.waitForFinished(30000) && xdotool.exitStatus() == QProcess::NormalExit &&
         xdotool.exitCode() == 0;
}

}  // namespace kovir::testing
