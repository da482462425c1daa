#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "chart_views/ui/view_layout.h"
#include "platform/qt/qt_timers.h"
#include "recording_analyser/data_set_loader.h"
#include "chart_views/ui/extended_panel.h"
#include "chart_views/ui/six_line_panel.h"
#include "chart_views/ui/view_panels.h"
#include "chart_views/ui/y_of_x_panel.h"
#include "recording_analyser/loader_views.h"
#include "recording_analyser/ui/offset_panel.h"
#include "recording_analyser/ui/panel_context.h"
#include "chart_views/ui/record_menu.h"
#include "chart_views/ui/value_chart_menu.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QWidget;

namespace kovir::chart_views {
class AxisControls;
}

namespace kovir::recording_analyser {

// The filter of OpenDialog1: "Analiz files|*.apm|All files|*.*" in the dialog's own notation.
inline constexpr const char* OpenDialog1Filter = "Analiz files (*.apm);;All files (*.*)";

// Where the main window finds modul.set, how it asks for a recording and how it reports errors
// (the analysers' common window options), and which bottom-axis value a chart's popup items act
// on.
struct RecordingAnalyserWindowOptions : chart_views::WindowOptions {
  // The bottom-axis value a chart's popup items act on; by default the value under the right
  // click that opened the chart's menu.
  std::function<double(chart_views::ChartView&)> popupBottomAxisValue;
};

// The main window of Vorodev_PLNMiniRec: the frame that holds the two recordings ДАТА1 and ДАТА2,
// the toolbar, the range strip, the view panels and the result pages. The data sets and lists
// are the core's (DataSetLoader); the frame loads them, shows the whole recording's statistics
// and the rule report. It composes the six-line, Y=F(x) and extended Y=F(x) panels both analysers
// share over ДАТА1 and ДАТА2 with the charts' popup menus, and adds its own offset view, to which
// it hands the loader, the charts' models and the axis controller, and what the view fills (its
// targets). The menus' statistics run here, over both data sets.
class RecordingAnalyserWindow : public QMainWindow, public chart_views::WindowControls {
  Q_OBJECT

 public:
  explicit RecordingAnalyserWindow(
      RecordingAnalyserWindowOptions options = chart_views::ProgramWindowOptions<RecordingAnalyserWindowOptions>(),
      QWidget* parent = nullptr);
  ~RecordingAnalyserWindow() override;

  const DataSetLoader& Loader() const { return loader_; }
  // The axis editors, Auto boxes, `AxisAutoFlags`, `PendingAxisSync` and `Timer1`.
  chart_views::AxisSyncController& AxisSync() { return axisSync_; }
  chart_views::ChartModel& Chart1Model() { return chart1Model_; }
  chart_views::ChartModel& Chart2Model() { return chart2Model_; }
  chart_views::ChartModel& Chart3Model() { return chart3Model_; }
  chart_views::ChartModel& Chart4Model() { return chart4Model_; }

  // The view panels.
  chart_views::SixLinePanel& SixLines() { return *sixLines_; }
  chart_views::YOfXPanel& YOfX() { return *yOfX_; }
  chart_views::ExtendedPanel& Extended() { return *extended_; }
  OffsetPanel& Offset() { return *offset_; }
  // The processing ranges and limit bounds the Y=F(x) views plot.
  const PlotRanges& Ranges() const { return ranges_; }
  // The popup menus of `Chart1` .. `Chart3`, the ones both analysers have.
  chart_views::RecordMenu& Chart1Menu() { return *chart1Menu_; }
  chart_views::ValueChartMenu& Chart2Menu() { return *chart2Menu_; }
  chart_views::ValueChartMenu& Chart3Menu() { return *chart3Menu_; }

  // Handlers, named as the controls and events they serve.
  void Button1Click();       // SpeedButton1 "Открыть ДАТА1"
  void SpeedButton6Click();  // SpeedButton6 "Открыть ДАТА2"
  void SpeedButton3Click();  // "6-ть графиков"
  void SpeedButton4Click();  // "Y=F(x)"
  void SpeedButton5Click();  // "расширеный Y=F(x)"
  void SpeedButton7Click();  // "Со смещением"
  // The rule of all four view buttons: the button's view panel shown, the other three hidden.
  void ShowView(QWidget* panel);
  void FormResize();
  void PageControl1Change();
  // The range and limit strip.
  void SpinEdit19Change();
  void SpinEdit20Change();
  void SpinEdit21Change();
  void SpinEdit22Change();
  void SpinEditLimMin_1Change();
  void SpinEditLimMax_1Change();

  // Controls keep the names the mechanics' manuals and screenshots use (those both analysers'
  // windows have are in WindowControls, each view's in its panel).
  QPushButton* SpeedButton6 = nullptr;
  QPushButton* SpeedButton7 = nullptr;
  QPushButton* SpeedButton8 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  // The rest of the range strip, and the page "Анализ".
  chart_views::LimitEditor* SpinEdit21 = nullptr;
  chart_views::LimitEditor* SpinEdit22 = nullptr;
  QCheckBox* ChB_Limit_1 = nullptr;
  QComboBox* CB_Lim_1 = nullptr;
  chart_views::LimitEditor* SpinEditLimMin_1 = nullptr;
  chart_views::LimitEditor* SpinEditLimMax_1 = nullptr;
  QCheckBox* No_Grafics = nullptr;
  QTableWidget* StringGrid6 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void BuildWindow();
  void BuildToolbar(QWidget* parent);
  void BuildRangeStrip(QWidget* parent);
  void BuildViews(QWidget* parent);
  void BuildPages(QWidget* parent);
  void BindAxisControls();
  // The charts' popup menus over the data sets.
  void BuildPopupMenus();
  // What the popup menus ask of the window: the statistics of the marked records, a record's
  // values, the statistics of a chart's X over the value marks or at one value (with the span of
  // the chart's bottom axis), and a result page shown with its grid's column rule.
  void AnalyseRecords(std::int32_t start, std::int32_t end);
  void ShowRecord(std::int32_t record);
  void ProcessRange(int chart, std::int32_t span);
  void ProcessValueAt(int chart, double bottomAxisValue, std::int32_t span);
  void ShowResultPage(int page);
  // The X list of `Chart2` (chart 2) or `Chart3` (chart 3).
  const QComboBox* XList(int chart) const;
  // What the offset view and the popup menus all reach of the frame.
  PanelContext Context();
  // The processing ranges and the limit variable the Y=F(x) views plot.
  chart_views::YOfXRows PlotRows() const;
  // The rows of "Анализ" of the offset view on their page.
  void ShowAnalysis(const StatsGrid& rows);
  // What the shared view panels ask of this window.
  chart_views::ViewPanelHost PanelHost();
  void ShowStatus(const std::string& text);
  void AppendMemo1(const std::string& line);
  // Runs one load with the controls that start loads or views disabled, showing its progress.
  // Returns false when the load did not take effect (its error has been reported, and the
  // status line says that the load of `dataSet` from `file` failed).
  bool RunLoad(const std::string& dataSet, const std::string& file,
               const std::function<LoadResult(const LoadProgressCallback&)>& load, LoadResult& result);
  void ShowData1Lists();
  void ShowData2Items();
  // Shows a page from the program (a change the user did not make runs no PageControl1Change).
  void ShowPage(int page);
  chart_views::ViewPanels Views() const { return {sixLines_, yOfX_, extended_}; }
  void ShowWholeRecordingStats();
  void ShowRuleReport(DataSetId set, const std::string& file);

  // The thresholds of the rule analysis and its results for ДАТА1 and ДАТА2.
  struct RuleArrays {
    RuleArray RuleThresholds{};
    RuleArray RuleResults1{};
    RuleArray RuleResults2{};
  };

  RecordingAnalyserWindowOptions options_;
  DataSetLoader loader_;
  // ДАТА1 and ДАТА2 as the Y=F(x) views read them.
  LoaderYOfXSource source_{loader_};
  // The charts' data and axes; the chart views show them. They and the timers outlive the
  // widgets (the destructor removes the views first).
  chart_views::ChartModel chart1Model_{6};
  chart_views::ChartModel chart2Model_{6};
  chart_views::ChartModel chart3Model_{6};
  chart_views::ChartModel chart4Model_{3};
  QtTimers timers_;
  chart_views::AxisSyncController axisSync_;
  chart_views::AxisControls* axisControls_ = nullptr;
  // The panels belong to the view area, which the destructor removes first.
  chart_views::SixLinePanel* sixLines_ = nullptr;
  chart_views::YOfXPanel* yOfX_ = nullptr;
  chart_views::ExtendedPanel* extended_ = nullptr;
  OffsetPanel* offset_ = nullptr;
  chart_views::RecordMenu* chart1Menu_ = nullptr;
  chart_views::ValueChartMenu* chart2Menu_ = nullptr;
  chart_views::ValueChartMenu* chart3Menu_ = nullptr;

  // The lists by role, for the loaders' passes over them.
  std::vector<QComboBox*> comparisonLists_;  // ComboBox1..6, CB4_1..3: ДАТА1 and ДАТА2 items
  std::vector<QComboBox*> data1Lists_;       // ComboBox7..11, ComboBox15, CB_Lim_1
  std::vector<QWidget*> loadBlockedControls_;

  PlotRanges ranges_;
  chart_views::ValueMarks processingValues_;  // shared by the menus of `Chart2` and `Chart3`
  StatisticsResults statistics_;
  RuleArrays rules_;
};

}  // namespace kovir::recording_analyser
