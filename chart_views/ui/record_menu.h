#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/marks_and_ranges.h"
#include "chart_views/ui/chart_popup.h"

class QAction;
class QMenu;

namespace kovir::chart_views {

class AxisSyncController;
class ChartView;
class LimitEditor;

// An item of a popup menu: its object name and caption.
struct PopupItemName {
  const char* name;
  const char* caption;
};

// A processing range the record menu sets from the pointer, with the editors that show its ends
// (whose change handlers read the number back) and its two items.
struct RecordMenuRange {
  ProcessingRange* range;
  LimitEditor* startEditor;
  LimitEditor* endEditor;
  PopupItemName start;
  PopupItemName end;
};

// What the record menu does in its window beyond its own marks.
struct RecordMenuSetup {
  // Where the marks start.
  RecordMarks marks = RecordMarks::NotSet();
  // "Анализ (от CT до КН)" (`N3`): the analysis of the marked records, asked for only when the
  // marks allow one (both set, the start below the end).
  std::function<void(std::int32_t start, std::int32_t end)> analyseMarkedRecords;
  // "Значения записи" (`N4`): the values of the record under the pointer, asked for only when the
  // pointer is at a record.
  std::function<void(std::int32_t record)> showRecordValues;
  // Shows a result page after `N3` (page 1) or `N4` (page 2), whether it changed or not.
  std::function<void(int page)> showPage;
  // The processing ranges, in the menu's order: `N9`, `N10`, and `N21`, `N22` for a second one.
  std::vector<RecordMenuRange> ranges;
  // The axes whose bottom limits of `Chart1` `N16` and `N17` set from the pointer; none: the
  // menu has no such items.
  AxisSyncController* bottomLimits = nullptr;
  // None: the value under the right click.
  PopupBottomValue popupBottomValue;
};

// The six-line view's popup menu `PopupMenu1` on `Chart1`, the same in both analysers: the record
// marks `N1` and `N2` (whose values `N3` shows), the analysis of the marked records, record
// values, the processing ranges and, where the window has them, the bottom-axis limits, each at
// the record under the right click that opened the menu. The window computes and shows what the
// analyses give.
class RecordMenu : public QObject {
  Q_OBJECT

 public:
  // The setup's referents and the chart must outlive the menu, which belongs to the chart.
  RecordMenu(ChartView* chart1, RecordMenuSetup setup);

  // The record marks `AnalysisStartRecord` and `AnalysisEndRecord` that `N1` and `N2` set.
  const RecordMarks& Marks() const { return marks_; }

  // What the items do, at a given bottom-axis value.
  void MarkStart(double bottomAxisValue);
  void MarkEnd(double bottomAxisValue);
  void AnalyseMarkedRecords();
  void ShowRecordValues(double bottomAxisValue);
  void RangeEndAt(std::size_t range, bool start, double bottomAxisValue);
  void BottomLimitAt(AxisEnd end, double bottomAxisValue);

  // Handlers, named as the items they serve, at the value under the right click.
  void N1Click();   // "Стартовая позиция"
  void N2Click();   // "Конечная позиция"
  void N3Click();   // "Анализ (от CT до КН)"
  void N4Click();   // "Значения записи"
  void N9Click();   // the first processing range: start
  void N10Click();  //   and stop
  void N21Click();  // the second processing range: start
  void N22Click();  //   and stop
  void N16Click();  // bottom-axis lower limit from the pointer
  void N17Click();  // bottom-axis upper limit from the pointer

  // Items the menu does not have are null.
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

  ChartView* chart1_;
  RecordMenuSetup setup_;
  RecordMarks marks_;
};

}  // namespace kovir::chart_views
