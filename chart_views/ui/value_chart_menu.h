#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "chart_views/marks_and_ranges.h"
#include "chart_views/ui/chart_popup.h"

class QAction;
class QMenu;

namespace kovir::chart_views {

class AxisSyncController;
class ChartModel;
class ChartView;

// What a value chart's menu does in its window beyond the value marks.
struct ValueChartMenuSetup {
  // 2: `Chart2` (Y=F(x)), 3: `Chart3` (extended Y=F(x)).
  int chart = 2;
  // The chart's own model (its bottom axis gives the statistics' span) and `Chart2`'s, whose
  // shown lines the marks read.
  const ChartModel* model = nullptr;
  const ChartModel* chart2 = nullptr;
  // `ProcessingStartValue` and `ProcessingEndValue`, which the menus of both charts share.
  ValueMarks* marks = nullptr;
  // "Обработка от СТ до КН" (`N7`, `N13`): the statistics between the marks.
  std::function<void(std::int32_t span)> processValueRange;
  // "Значение" (`N8`, `N14`): the statistics at the value under the pointer.
  std::function<void(double bottomAxisValue, std::int32_t span)> processValue;
  // A mark the chart cannot take.
  std::function<void(const std::string&)> showMessage;
  // The axes whose bottom limits of the chart the last two items set; none: the menu has four.
  AxisSyncController* bottomLimits = nullptr;
  // The names of the menu and of its items, in order.
  const char* menuName = nullptr;
  std::array<const char*, 6> itemNames{};
  // None: the value under the right click.
  PopupBottomValue popupBottomValue;
};

// The popup menu of the Y=F(x) view (`Chart2`: `PopupMenu2`) or of the extended Y=F(x) view
// (`Chart3`: `PopupMenu3`), the same in both analysers: the value marks, the statistics over the
// marks and at one value of the view's X, and, where the window has them, the bottom-axis limits
// from the pointer.
class ValueChartMenu : public QObject {
  Q_OBJECT

 public:
  // The setup's referents and the chart must outlive the menu, which belongs to the chart.
  ValueChartMenu(ChartView* chartView, ValueChartMenuSetup setup);

  // "Начальное значение" and "Конечное значение" (`N5`, `N6`; `N11`, `N12`).
  void ValueMarkAt(bool start, double bottomAxisValue);
  // "Обработка от СТ до КН" (`N7`; `N13`).
  void ValueRangeStatisticsClick();
  // "Значение" (`N8`; `N14`).
  void ValueStatisticsAt(double bottomAxisValue);
  // The lower and upper bottom-axis limit (`N18`, `N24`; `N19`, `N25`).
  void BottomLimitAt(bool upper, double bottomAxisValue);

  // `PopupMenu2` or `PopupMenu3`, its items in order (the last two null when the menu has four),
  // and its item "Обработка от СТ до КН".
  QMenu* Menu = nullptr;
  std::array<QAction*, 6> Items{};
  QAction* ProcessingItem = nullptr;

 private:
  double PopupBottomValue() const;
  std::int32_t BottomAxisSpan() const;

  ChartView* chartView_;
  ValueChartMenuSetup setup_;
};

}  // namespace kovir::chart_views
