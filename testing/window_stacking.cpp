#include "testing/window_stacking.h"

#include <QProcess>
#include <QString>
#include <algorithm>

namespace kovir::testing {

std::vector<WId> WindowManagerStacking() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-root"), QStringLiteral("-notype"),
               QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0) return {};
  // "_NET_CLIENT_LIST_STACKING:  window id # 0x400006, 0x40000d"
  const QString listed = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype ids = listed.indexOf(QLatin1Char('#'));
  if (ids < 0) return {};
  std::vector<WId> windows;
  for (const QString& id : listed.mid(ids + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool read = false;
    const WId window = id.trimmed().toULongLong(&read, 0);
    if (read) windows.push_back(window);
  }
  return windows;
}

std::ptrdiff_t StackingPlace(const std::vector<WId>& stacking, WId window) {
  return std::find(stacking.begin(), stacking.end(), window) - stacking.begin();
}

}  // namespace kovir::testing
