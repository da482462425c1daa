/*
 * Shrinks a window that, with its frame, exceeds the free area of its screen, and moves it to that
 * area's corner.
 */
#include "platform/qt/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kovir {

void FitIntoScreen(QWidget& window, const QRect& available) {
  if (available.isEmpty()) return;
  // Before the window is shown both geometries are equal, so this difference is empty.
  const QSize shownFrame = window.frameGeometry().size() - window.geometry().size();
  const QSize frame = window.isVisible() && !shownFrame.isEmpty() ? shownFrame : AssumedWindowFrame;
  const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
  // A minimum larger than the screen would keep a maximised window's edges off it too.
  const QSize minimum = window.minimumSize().boundedTo(room);
  // Lowered before the resize, because Qt does not resize a widget below its minimum size.
  if (minimum != window.minimumSize()) window.setMinimumSize(minimum);
  if (window.width() <= room.width() && window.height() <= room.height()) return;
  window.resize(window.size().boundedTo(room));
  window.move(available.topLeft());
}

void FitIntoScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) FitIntoScreen(window, screen->availableGeometry());
}

}  // namespace kovir
