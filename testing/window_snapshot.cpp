/*
 * Saves pictures of a widget as PNG files, either drawn by the widget itself or copied from the
 * screen. Both ways share one folder choice and report a failure at any stage as false.
 */
#include "testing/window_snapshot.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace kovir::testing {
namespace {

// The folder the pictures go to; empty when it cannot be made.
QString SnapshotFolder() {
  // A variable that is set but empty counts as unset, so the built-in folder is used.
  const char* folder = std::getenv("KOVIR_TEST_OUTPUT");
  QString path = folder != nullptr && *folder != '\0' ? QString::fromLocal8Bit(folder)
                                                      : QStringLiteral(KOVIR_SNAPSHOT_FOLDER);
  return QDir().mkpath(path) ? path : QString();
}

}  // namespace

bool SaveSnapshot(QWidget& widget, const std::string& fileName) {
  const QString path = SnapshotFolder();
  if (path.isEmpty()) return false;
  // One small side is enough: 700 by 900 becomes 1280 by 800, and the widget keeps that size
  // afterwards.
  if (widget.width() < 800 || widget.height() < 600) widget.resize(1280, 800);
  const QPixmap picture = widget.grab();
  if (picture.isNull()) return false;
  return picture.save(QDir(path).filePath(QString::fromStdString(fileName)), "PNG");
}

bool SaveScreenSnapshot(const QWidget& widget, const std::string& fileName) {
  const QString path = SnapshotFolder();
  QScreen* screen = widget.screen();
  if (path.isEmpty() || screen == nullptr) return false;
  const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
  // Window 0 stands for the whole screen, hence the widget's corner in global coordinates.
  const QPixmap picture = screen->grabWindow(0, topLeft.x(), topLeft.y(), widget.width(), widget.height());
  if (picture.isNull()) return false;
  return picture.save(QDir(path).filePath(QString::fromStdString(fileName)), "PNG");
}

}  // namespace kovir::testing
