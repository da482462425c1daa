#include "testing/window_snapshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace kovir::testing {

bool SaveSnapshot(QWidget& widget, const std::string& fileName) {
  const char* folder = std::getenv("KOVIR_TEST_OUTPUT");
  QString path = folder != nullptr && *folder != '\0' ? QString::fromLocal8Bit(folder)
                                                      : QStringLiteral(KOVIR_SNAPSHOT_FOLDER);
  if (!QDir().mkpath(path)) return false;
  if (widget.width() < 800 || widget.height() < 600) widget.resize(1280, 800);
  const QPixmap picture = widget.grab();
  if (picture.isNull()) return false;
  return picture.save(QDir(path).filePath(QString::fromStdString(fileName)), "PNG");
}

}  // namespace kovir::testing
