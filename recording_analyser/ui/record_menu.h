#pragma once

#include <QObject>

#include "recording_analyser/ui/panel_context.h"

class QAction;
class QMenu;

namespace kovir::chart_views {
class ChartView;
}

namespace kovir::recording_analyser {

// What the record menu sets and fills beyond its own marks.
struct RecordMenuTargets {
  chart_views::ProcessingRange& ProcessingRange1;  // `N9`, `N10`, shown in `SpinEdit19`, `SpinEdit20`
  chart_views::ProcessingRange& ProcessingRange2;  // `N21`, `N22`, shown in `SpinEdit21`, `SpinEdit22`
  chart_views::LimitEditor* SpinEdit21;
  chart_views::LimitEditor* SpinEdit22;
  StatisticsResults& statistics;  // the analysis of the marked records
};

// The six-line view's popup menu `PopupMenu1` on `Chart1`: record marks, the analysis of the
// marked records, record values, the processing ranges of ДАТА1 and ДАТА2 and the bottom-axis
// limits, each at the record under the right click that opened the menu.
class RecordMenu : public QObject {
  Q_OBJECT

 public:
  // The context's and the targets' referents and the chart must outlive the menu.
  RecordMenu(const PanelContext& context, RecordMenuTargets targets, chart_views::ChartView* chart1);

  // The record marks `AnalysisStartRecord` and `AnalysisEndRecord` that `N1` and `N2` set.
  const chart_views::RecordMarks& Marks() const { return marks_; }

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
  RecordMenuTargets targets_;
  chart_views::ChartView* chart1_;
  // Both marks start at record 0.
  chart_views::RecordMarks marks_ = chart_views::RecordMarks::AtFirstRecord();
};

}  // namespace kovir::recording_analyser
