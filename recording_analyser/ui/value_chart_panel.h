#pragma once

#include <QObject>
#include <array>

#include "recording_analyser/ui/panel_context.h"

class QAction;
class QComboBox;
class QMenu;

namespace kovir::recording_analyser {

// What the Y=F(x) view (`Chart2`, chart 2) and the extended Y=F(x) view (`Chart3`, chart 3) have
// alike: the chart's popup menu with its value marks, the statistics over the marks and at one
// value, and the bottom-axis limits from the pointer.
class ValueChartPanel : public QObject {
  Q_OBJECT

 public:
  // "Начальное значение" and "Конечное значение" (`N5`, `N6`; `N11`, `N12`).
  void ValueMarkAt(bool start, double bottomAxisValue);
  // "Обработка от СТ до КН" (`N7`; `N13`): the statistics between the value marks.
  void ValueRangeStatisticsClick();
  // "Значение" (`N8`; `N14`).
  void ValueStatisticsAt(double bottomAxisValue);
  // The lower and upper bottom-axis limit (`N18`, `N24`; `N19`, `N25`).
  void BottomLimitAt(bool upper, double bottomAxisValue);

 protected:
  // The context's referents must outlive the panel.
  ValueChartPanel(const PanelContext& context, int chart, QObject* parent);

  // The names of the popup menu and its six items, in their order.
  struct PopupNames {
    const char* menu;
    std::array<const char*, 6> items;
  };
  // Builds the chart's popup menu; returns it.
  QMenu* BuildPopupMenu(chart_views::ChartView* chart, const PopupNames& names);
  // The view's X list.
  virtual const QComboBox* XList() const = 0;
  double PopupBottomValue() const;

  PanelContext context_;
  const int chart_;
  chart_views::ChartView* chartView_ = nullptr;
  QAction* processingItem_ = nullptr;  // "Обработка от СТ до КН"
};

}  // namespace kovir::recording_analyser
