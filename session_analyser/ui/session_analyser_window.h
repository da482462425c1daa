#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "chart_views/marks_and_ranges.h"
#include "chart_views/ui/view_layout.h"
#include "chart_views/parameter_views.h"
#include "chart_views/ui/chart_popup.h"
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
// three chart views (six lines, Y=F(x), extended Y=F(x)), the full analysis, record values and
// processing statistics on the result pages.
//
// The sample table, the charts' models, the marks and ranges and the axis controller are owned
// here; the widgets show them. Every handler computes what it shows first and then shows it; none
// lets the event loop run in the middle, so no handler can be entered again while it runs.
// Popup items act on the bottom-axis value under the pointer where the chart's menu was opened;
// the handlers take that value, so tests call them with the value they mean.
class SessionAnalyserWindow : public QMainWindow, public chart_views::ViewControls {
  Q_OBJECT

 public:
  // With the program's own options.
  SessionAnalyserWindow();
  explicit SessionAnalyserWindow(SessionAnalyserWindowOptions options, QWidget* parent = nullptr);
  ~SessionAnalyserWindow() override;

  const SampleTable& Samples() const { return sampleTable_; }
  const chart_views::ChartModel& ChartModel(int chart) const;
  const chart_views::AxisSyncController& AxisSync() const { return *axisSync_; }
  const chart_views::RecordMarks& Marks() const { return marks_; }
  const chart_views::ValueMarks& ValueMarks() const { return valueMarks_; }
  const chart_views::ProcessingRange& Range() const { return range_; }

  // Handlers, named as the controls and events they serve.
  void Button1Click();                    // SpeedButton1 "Открыть"
  void Button2Click();                    // SpeedButton2 "Анализ" (hidden)
  void SpeedButton3Click();               // "6-ть графиков"
  void SpeedButton4Click();               // "Y=F(x)"
  void SpeedButton5Click();               // "расширеный Y=F(x)"
  void N1Click(double bottomAxisValue);   // "Стартовая позиция"
  void N2Click(double bottomAxisValue);   // "Конечная позиция"
  void N3Click();                         // "Анализ (от CT до КН)"
  void N4Click(double bottomAxisValue);   // "Значения записи"
  void N9Click(double bottomAxisValue);   // "Диапазон обрабоки - Старт"
  void N10Click(double bottomAxisValue);  // "Диапазон обрабоки - Стоп"
  void N5Click(double bottomAxisValue);   // Chart2 "Начальное значение"
  void N6Click(double bottomAxisValue);   // Chart2 "Конечное значение"
  void N7Click();                         // Chart2 "Обработка от СТ до КН"
  void N8Click(double bottomAxisValue);   // Chart2 "Значение"
  void N11Click(double bottomAxisValue);  // Chart3 "Начальное значение"
  void N12Click(double bottomAxisValue);  // Chart3 "Конечное значение"
  void N13Click();                        // Chart3 "Обработка от СТ до КН"
  void N14Click(double bottomAxisValue);  // Chart3 "Значение"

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

  // The load's steps 5 to 10, also after a cancelled dialog.
  void RedrawAfterLoad();
  void RefillChartSeries(int line);  // line 1..6, also ComboBox1Change .. ComboBox6Change
  void CB1_AClick();
  void ComboBoxYChange(int series);  // Series7..9 as 0..2
  void ComboBox8Change();
  void ComboBox15Change();
  // What the shared views' handlers read of the controls and the processing range.
  chart_views::YOfXControls Chart2Controls() const;
  chart_views::ExtendedControls Chart3Controls() const;
  chart_views::YOfXRows PlotRows() const;
  void SpinEdit19Change();
  void SpinEdit20Change();
  // Statistics over the value marks and at one value, on Chart2 or Chart3.
  void ProcessValueRange(int chart);
  void ProcessValue(int chart, double bottomAxisValue);
  // N5, N6 (chart 2), N11, N12 (chart 3).
  void ValueMarkAt(int chart, bool start, double bottomAxisValue);
  void ShowGrid(QTableWidget* grid, const std::vector<GridRow>& rows);
  int EntryOf(const QComboBox* box) const;
  chart_views::ChartModel& Model(int chart);
  void Report(const std::string& message);

  SessionAnalyserWindowOptions options_;
  SampleTable sampleTable_;
  SampleTableYOfXSource source_{sampleTable_};
  AnalysisResults analysisResults_{};
  chart_views::RecordMarks marks_ = chart_views::RecordMarks::ForSessionAnalyser();
  chart_views::ValueMarks valueMarks_;
  chart_views::ProcessingRange range_;
  std::unique_ptr<Timers> timers_;
  std::array<std::unique_ptr<chart_views::ChartModel>, 3> charts_;
  std::unique_ptr<chart_views::AxisSyncController> axisSync_;
  std::unique_ptr<chart_views::AxisControls> axisControls_;
  // The three views, shared with the recording analyser; a line is redrawn by a view button only
  // when it no longer shows what the range and lists ask for.
  std::unique_ptr<chart_views::SixLineView> sixLines_;
  std::unique_ptr<chart_views::YOfXView> yOfX_;
  std::unique_ptr<chart_views::ExtendedYOfXView> extended_;
  // The popup menus of Chart1 .. Chart3, with the point of the right click that opened each.
  std::array<chart_views::ChartPopup*, 3> popups_{};

 public:
  // Controls keep the names the mechanics' manuals and screenshots use (those both analysers'
  // windows have are in ViewControls).
  // ComboBox1..ComboBox11 and ComboBox15..ComboBox18: element k - 1 is ComboBox<k>, null for
  // the numbers the form does not have (12..14).
  std::vector<QComboBox*> ComboBox;

  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  // N1..N14: element k - 1 is N<k>.
  std::vector<QAction*> N;
};

}  // namespace kovir::session_analyser
