#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "chart_views/marks_and_ranges.h"
#include "chart_views/ui/view_layout.h"
#include "chart_views/parameter_views.h"
#include "chart_views/ui/extended_panel.h"
#include "chart_views/ui/record_menu.h"
#include "chart_views/ui/six_line_panel.h"
#include "chart_views/ui/value_chart_menu.h"
#include "chart_views/ui/view_panel_host.h"
#include "chart_views/ui/view_panels.h"
#include "chart_views/ui/y_of_x_panel.h"
#include "session_analyser/sample_range_analysis.h"
#include "session_analyser/sample_table.h"
#include "session_analyser/session_views.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace kovir {
class Timers;
}

namespace kovir::chart_views {
class AxisControls;
}

namespace kovir::session_analyser {

// The filter of OpenDialog1: "Analiz KD files|*.akd|All files|*.*" in the dialog's own notation.
inline constexpr const char* OpenDialog1Filter = "Analiz KD files (*.akd);;All files (*.*)";

// How the main window asks for an analysis file, reports errors and runs its timer (the
// analysers' common window options).
struct SessionAnalyserWindowOptions : chart_views::WindowOptions {};

// The main window of Vorodev_KOVIRDiag: one analysis file in the sample table, its parameters in
// the three chart views both analysers share (six lines, Y=F(x), extended Y=F(x)), the full
// analysis, record values and processing statistics on the result pages.
//
// The window is the frame and the loader: it owns the sample table, the charts' models, the value
// marks and range and the axis controller, composes the shared view panels and the charts' popup
// menus over the sample table, and adds its analysis pages. Every handler computes what it shows
// first and then shows it; none lets the event loop run in the middle, so no handler can be entered
// again while it runs. Popup items act on the bottom-axis value under the pointer where the
// chart's menu was opened; the analyses take that value, so tests call them with the value they
// mean.
class SessionAnalyserWindow : public QMainWindow, public chart_views::WindowControls {
  Q_OBJECT

 public:
  // With the program's own options.
  SessionAnalyserWindow();
  explicit SessionAnalyserWindow(SessionAnalyserWindowOptions options, QWidget* parent = nullptr);
  ~SessionAnalyserWindow() override;

  const SampleTable& Samples() const { return sampleTable_; }
  const chart_views::ChartModel& ChartModel(int chart) const;
  const chart_views::AxisSyncController& AxisSync() const { return *axisSync_; }
  const chart_views::RecordMarks& Marks() const { return recordMenu_->Marks(); }
  const chart_views::ValueMarks& ValueMarks() const { return valueMarks_; }
  const chart_views::ProcessingRange& Range() const { return range_; }

  // The view panels.
  chart_views::SixLinePanel& SixLines() { return *views_.sixLines; }
  chart_views::YOfXPanel& YOfX() { return *views_.yOfX; }
  chart_views::ExtendedPanel& Extended() { return *views_.extended; }
  const chart_views::ViewPanels& Views() const { return views_; }

  // Handlers, named as the controls they serve.
  void Button1Click();       // SpeedButton1 "Открыть"
  void Button2Click();       // SpeedButton2 "Анализ" (hidden)
  void SpeedButton3Click();  // "6-ть графиков"
  void SpeedButton4Click();  // "Y=F(x)"
  void SpeedButton5Click();  // "расширеный Y=F(x)"

  // The analysis pages, each at the bottom-axis value of the chart whose item asks for it.
  // Record marks on `Chart1` ("Стартовая позиция", "Конечная позиция"; `N1`, `N2`).
  void MarkAnalysisStart(double bottomAxisValue);
  void MarkAnalysisEnd(double bottomAxisValue);
  // "Анализ (от CT до КН)" (`N3`): the full analysis of the marked records.
  void AnalyseMarkedRecords();
  // "Значения записи" (`N4`): the values of the record under the pointer.
  void ShowRecordValues(double bottomAxisValue);
  // "Диапазон обрабоки - Старт" and "- Стоп" (`N9`, `N10`): the processing range's ends.
  void StartRangeAt(double bottomAxisValue);
  void EndRangeAt(double bottomAxisValue);
  // "Начальное значение", "Конечное значение" on `Chart2` (chart 2: `N5`, `N6`) or `Chart3`
  // (chart 3: `N11`, `N12`).
  void ValueMarkAt(int chart, bool start, double bottomAxisValue);
  // "Обработка от СТ до КН" (`N7`, `N13`): the statistics between the value marks of the chart's X.
  void ProcessValueRange(int chart);
  // "Значение" (`N8`, `N14`): the statistics at the next X at or above the pointer.
  void ProcessValue(int chart, double bottomAxisValue);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildWindow();
  void BuildToolbar(QWidget* parent);
  void BuildRangeStrip(QWidget* parent);
  void BuildViews(QWidget* area);
  void BuildPages();
  void BuildPopupMenus();
  void ConnectHandlers();
  void FormCreate();
  void FormResize();
  void PageControl1Change();
  void ShowColumnRule(QTableWidget* grid);
  // Shows a result page from a popup item, with its grid's column rule.
  void ShowPage(int page);
  // What the popup menus ask of the window: the analysis of the marked records, a record's
  // values, and the statistics of a chart's X over the value marks or at one value, with the
  // span of the chart's bottom axis.
  void AnalyseRecords(std::int32_t start, std::int32_t end);
  void ShowRecord(std::int32_t record);
  void ProcessRange(int chart, std::int32_t span);
  void ProcessValueAt(int chart, double bottomAxisValue, std::int32_t span);
  chart_views::ValueChartMenu& ValueMenu(int chart) { return *valueMenus_.at(static_cast<std::size_t>(chart - 2)); }
  // What the shared view panels ask of this window.
  chart_views::ViewPanelHost PanelHost();

  // The load's steps 5 to 10, also after a cancelled dialog.
  void RedrawAfterLoad();
  void SpinEdit19Change();
  void SpinEdit20Change();
  void ShowGrid(QTableWidget* grid, const std::vector<GridRow>& rows);
  // The X list of `Chart2` (chart 2) or `Chart3` (chart 3).
  const QComboBox* XList(int chart);
  chart_views::ChartModel& Model(int chart);
  void Report(const std::string& message);

  SessionAnalyserWindowOptions options_;
  SampleTable sampleTable_;
  SampleTableYOfXSource source_{sampleTable_};
  AnalysisResults analysisResults_{};
  chart_views::ValueMarks valueMarks_;
  chart_views::ProcessingRange range_;
  std::unique_ptr<Timers> timers_;
  std::array<std::unique_ptr<chart_views::ChartModel>, 3> charts_;
  std::unique_ptr<chart_views::AxisSyncController> axisSync_;
  std::unique_ptr<chart_views::AxisControls> axisControls_;
  // The three views, shared with the recording analyser; they belong to the view area. A line is
  // redrawn by a view button only when it no longer shows what the range and lists ask for.
  chart_views::ViewPanels views_;
  // The popup menus of Chart1 (its record marks not set at first) and of Chart2 and Chart3; they
  // belong to their charts.
  chart_views::RecordMenu* recordMenu_ = nullptr;
  std::array<chart_views::ValueChartMenu*, 2> valueMenus_{};

 public:
  // Controls keep the names the mechanics' manuals and screenshots use (those both analysers'
  // windows have are in WindowControls, each view's in its panel).
  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* N4 = nullptr;
  QAction* N9 = nullptr;
  QAction* N10 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* N5 = nullptr;
  QAction* N6 = nullptr;
  QAction* N7 = nullptr;
  QAction* N8 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QAction* N11 = nullptr;
  QAction* N12 = nullptr;
  QAction* N13 = nullptr;
  QAction* N14 = nullptr;
};

}  // namespace kovir::session_analyser
