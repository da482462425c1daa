#pragma once

#include <QObject>
#include <array>

#include "recording_analyser/ui/panel_context.h"

class QAction;
class QComboBox;
class QMenu;

namespace kovir::recording_analyser {

// What a value chart's menu sets and fills: the value marks both charts' menus share, and the
// statistics.
struct ValueMenuTargets {
  chart_views::ValueMarks& ProcessingValues;  // `ProcessingStartValue`, `ProcessingEndValue`
  StatisticsResults& statistics;
};

// The popup menu of the Y=F(x) view (`Chart2`, chart 2: `PopupMenu2`) or the extended Y=F(x)
// view (`Chart3`, chart 3: `PopupMenu3`): the value marks, the statistics over the marks and at
// one value of the view's X list, and the bottom-axis limits from the pointer.
class ValueChartMenu : public QObject {
  Q_OBJECT

 public:
  // The names of the popup menu and its six items, in their order.
  struct Names {
    const char* menu;
    std::array<const char*, 6> items;
  };
  // Builds the menu on `chartView`. The context's and the targets' referents, the chart and the X
  // list must outlive the menu.
  ValueChartMenu(const PanelContext& context, ValueMenuTargets targets, int chart, chart_views::ChartView* chartView,
                 const QComboBox* xList, const Names& names);

  // "Начальное значение" and "Конечное значение" (`N5`, `N6`; `N11`, `N12`).
  void ValueMarkAt(bool start, double bottomAxisValue);
  // "Обработка от СТ до КН" (`N7`; `N13`): the statistics between the value marks.
  void ValueRangeStatisticsClick();
  // "Значение" (`N8`; `N14`).
  void ValueStatisticsAt(double bottomAxisValue);
  // The lower and upper bottom-axis limit (`N18`, `N24`; `N19`, `N25`).
  void BottomLimitAt(bool upper, double bottomAxisValue);

  // `PopupMenu2` or `PopupMenu3`, and its item "Обработка от СТ до КН".
  QMenu* Menu = nullptr;
  QAction* ProcessingItem = nullptr;  // "Обработка от СТ до КН" (`N7`; `N13`)

 private:
  double PopupBottomValue() const;

  PanelContext context_;
  ValueMenuTargets targets_;
  const int chart_;
  chart_views::ChartView* chartView_;
  const QComboBox* xList_;
};

}  // namespace kovir::recording_analyser
