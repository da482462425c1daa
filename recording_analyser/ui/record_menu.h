#pragma once

#include <QObject>

#include "recording_analyser/ui/panel_context.h"

class QAction;
class QMenu;

namespace kovir::chart_views {
class ChartView;
}

namespace kovir::recording_analyser {

// The six-line view's popup menu `PopupMenu1` on `Chart1`: record marks, the analysis of the
// marked records, record values, the processing ranges of ДАТА1 and ДАТА2 and the bottom-axis
// limits, each at the record under the right click that opened the menu.
class RecordMenu : public QObject {
  Q_OBJECT

 public:
  // The context's referents and the chart must outlive the menu.
  RecordMenu(const PanelContext& context, chart_views::ChartView* chart1);

  // Handlers, named as the items they serve.
  void N1Click();   // "Стартовая позиция"
  void N2Click();   // "Конечная позиция"
  void N3Click();   // "Анализ (от CT до КН)"
  void N4Click();   // "Значения записи"
  void N9Click();   // processing range of ДАТА1: start
  void N10Click();  //   and stop
  void N21Click();  // processing range of ДАТА2: start
  void N22Click();  //   and stop
  void N16Click();  // bottom-axis lower limit from the pointer
  void N17Click();  // bottom-axis upper limit from the pointer

  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* N4 = nullptr;
  QAction* N9 = nullptr;
  QAction* N10 = nullptr;
  QAction* N21 = nullptr;
  QAction* N22 = nullptr;
  QAction* N16 = nullptr;
  QAction* N17 = nullptr;

 private:
  double PopupBottomValue() const;
  void SetRangeFromPointer(chart_views::ProcessingRange& range, bool start, chart_views::LimitEditor* editor);

  PanelContext context_;
  chart_views::ChartView* chart1_;
};

}  // namespace kovir::recording_analyser
