#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMenu;

namespace kovir::chart_views {

class ChartView;

// A chart's popup menu whose items act where the user right-clicked: the bottom-axis value under
// the click is kept when the menu opens, because by the time an item is chosen the pointer is
// over the menu, right of the point the user meant. Owned by the chart.
class ChartPopup : public QObject {
  Q_OBJECT

 public:
  // Opens `menu` at every right click on `chart`.
  ChartPopup(ChartView* chart, QMenu* menu);

  // The bottom-axis value under the right click that opened the menu last; 0 before any.
  double BottomValue() const { return bottomValue_; }

  // The popup of a chart; none when it has no menu.
  static const ChartPopup* Of(const ChartView& chart);

  // What a right click at `position` (the chart's own coordinates) does: keeps its value and
  // opens the menu there.
  void OpenAt(const QPoint& position);

 private:
  ChartView* chart_;
  QMenu* menu_;
  double bottomValue_ = 0;
};

// The bottom-axis value a chart's popup items act on, when the window chooses it (tests do); none:
// PopupValue gives the value under the right click that opened the chart's menu.
using PopupBottomValue = std::function<double(ChartView&)>;
// The value `choice` gives for `chart`, or without one the value under the right click that opened
// the chart's menu (0 for a chart without a menu).
double PopupValue(const PopupBottomValue& choice, ChartView& chart);

}  // namespace kovir::chart_views
