#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyser_views/axis_sync_controller.h"
#include "analyser_views/chart_model.h"
#include "analyser_views/marks_and_ranges.h"
#include "analyser_views/ui/view_layout.h"
#include "platform/qt/qt_timers.h"
#include "recording_analyser/column_stats.h"
#include "recording_analyser/data_set_loader.h"
#include "recording_analyser/derived_parameters.h"
#include "recording_analyser/rule_analysis.h"
#include "recording_analyser/offset_view.h"
#include "recording_analyser/value_statistics.h"
#include "recording_analyser/y_of_x_views.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace kovir::analyser_views {
class AxisControls;
}

namespace kovir::recording_analyser {

// The filter of OpenDialog1: "Analiz files|*.apm|All files|*.*" in the dialog's own notation.
inline constexpr const char* OpenDialog1Filter = "Analiz files (*.apm);;All files (*.*)";

// Where the main window finds modul.set, how it asks for a recording and how it reports errors
// (the analysers' common window options), and which bottom-axis value a chart's popup items act
// on.
struct TForm1Options : analyser_views::WindowOptions {
  // The bottom-axis value a chart's popup items act on; by default the value under the right
  // click that opened the chart's menu.
  std::function<double(analyser_views::ChartView&)> popupBottomAxisValue;
};

// The main window of Vorodev_PLNMiniRec: the two recordings ДАТА1 and ДАТА2, their parameter
// lists and the result pages. The data sets and lists are the core's (DataSetLoader); the
// window shows them.
class TForm1 : public QMainWindow, public analyser_views::ViewControls {
  Q_OBJECT

 public:
  explicit TForm1(TForm1Options options = analyser_views::ProgramWindowOptions<TForm1Options>(),
                  QWidget* parent = nullptr);
  ~TForm1() override;

  const DataSetLoader& Loader() const { return loader_; }
  // The axis editors, Auto boxes, `AxisAutoFlags`, `PendingAxisSync` and `Timer1`.
  analyser_views::AxisSyncController& AxisSync() { return axisSync_; }
  analyser_views::ChartModel& Chart1Model() { return chart1Model_; }
  analyser_views::ChartModel& Chart2Model() { return chart2Model_; }
  analyser_views::ChartModel& Chart3Model() { return chart3Model_; }
  analyser_views::ChartModel& Chart4Model() { return chart4Model_; }

  // Handlers, named as the controls and events they serve.
  void Button1Click();       // SpeedButton1 "Открыть ДАТА1"
  void SpeedButton6Click();  // SpeedButton6 "Открыть ДАТА2"
  void SpeedButton3Click();  // "6-ть графиков"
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

  // Six-line view (`Chart1`, lines 1 .. 6: `Series1` .. `Series6`, `ComboBox1` .. `ComboBox6`,
  // `CB1_A` .. `CB6_A`, `CB1_V` .. `CB6_V`).
  void PlotChart1Series(int line);  // PlotChart1Series1 .. PlotChart1Series6
  void ComboBoxChange(int line);    // ComboBox1Change .. ComboBox6Change
  void CB_VClick(int line);         // CB1_VClick .. CB6_VClick
  void CB1_AClick();                // every "Правая ось" box of the view
  // PopupMenu1 of `Chart1`.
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

  // What the views, popup items and analyses share.
  analyser_views::RecordMarks Marks = analyser_views::RecordMarks::ForRecordingAnalyser();
  analyser_views::ValueMarks ProcessingValues;  // `ProcessingStartValue`, `ProcessingEndValue`
  analyser_views::ProcessingRange ProcessingRange1;  // `ProcessingRangeStart1`, `ProcessingRangeEnd1`
  analyser_views::ProcessingRange ProcessingRange2;
  std::int32_t LimitMin = 0;
  std::int32_t LimitMax = 0;
  ColumnStats ColumnStats1 = MakeColumnStats();
  ColumnStats ColumnStats2 = MakeColumnStats();
  RuleArray RuleThresholds{};
  RuleArray RuleResults1{};
  RuleArray RuleResults2{};

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void BuildWindow();
  void BuildToolbar(QWidget* parent);
  void BuildRangeStrip(QWidget* parent);
  void BuildViews(QWidget* parent);
  void BuildPages(QWidget* parent);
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
  // The widths of a result grid's two columns: the grid's width less 100, and 70.
  void SetGridColumns(QTableWidget* grid);
  // Runs `rule` each time `widget` has been resized (its new size is in place).
  void WhenResized(QWidget* widget, std::function<void()> rule);
  void BindAxisControls();
  void BuildSixLineView();
  // Series1 .. Series6 of a ДАТА1 load: every row of each list's column, as stored.
  void DrawData1Lines();
  void ShowWholeRecordingStats();
  void ShowRuleReport(DataSetId set, const std::string& file);
  void SetRangeFromPointer(analyser_views::ProcessingRange& range, bool start, analyser_views::LimitEditor* editor);

  TForm1Options options_;
  DataSetLoader loader_;
  // The charts' data and axes; the chart views show them. They and the timers outlive the
  // widgets (the destructor removes the views first).
  analyser_views::ChartModel chart1Model_{6};
  analyser_views::ChartModel chart2Model_{6};
  analyser_views::ChartModel chart3Model_{6};
  analyser_views::ChartModel chart4Model_{3};
  QtTimers timers_;
  analyser_views::AxisSyncController axisSync_;
  analyser_views::AxisControls* axisControls_ = nullptr;
  analyser_views::SixLineView sixLines_{chart1Model_, axisSync_};

 public:
  // Controls keep the names the mechanics' manuals and screenshots use (those both analysers'
  // windows have are in ViewControls).
  QPushButton* SpeedButton6 = nullptr;
  QPushButton* SpeedButton7 = nullptr;
  QPushButton* SpeedButton8 = nullptr;

  analyser_views::LimitEditor* SpinEdit21 = nullptr;
  analyser_views::LimitEditor* SpinEdit22 = nullptr;
  QCheckBox* ChB_Limit_1 = nullptr;
  QComboBox* CB_Lim_1 = nullptr;
  analyser_views::LimitEditor* SpinEditLimMin_1 = nullptr;
  analyser_views::LimitEditor* SpinEditLimMax_1 = nullptr;
  QCheckBox* No_Grafics = nullptr;

  QWidget* Panel4_A = nullptr;
  // Six-line view: the list strip under the chart and its two halves.
  QWidget* Panel3 = nullptr;
  QWidget* Panel4 = nullptr;
  QWidget* Panel5 = nullptr;
  analyser_views::ChartView* Chart4 = nullptr;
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

  // The parameter lists: ComboBox1..ComboBox11 (index 1..11), ComboBox15, CB4_1..CB4_3.
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  QComboBox* ComboBox7 = nullptr;
  QComboBox* ComboBox8 = nullptr;
  QComboBox* ComboBox9 = nullptr;
  QComboBox* ComboBox10 = nullptr;
  QComboBox* ComboBox11 = nullptr;
  QComboBox* ComboBox15 = nullptr;
  QComboBox* CB4_1 = nullptr;
  QComboBox* CB4_2 = nullptr;
  QComboBox* CB4_3 = nullptr;
  // The processing methods of the extended view and the curve types of the offset view.
  QComboBox* ComboBox16 = nullptr;
  QComboBox* ComboBox17 = nullptr;
  QComboBox* ComboBox18 = nullptr;
  QComboBox* CB4_1_1 = nullptr;
  QComboBox* CB4_2_1 = nullptr;
  QComboBox* CB4_3_1 = nullptr;

  // The offset view's axis editors and Auto boxes.
  analyser_views::LimitEditor* SpinEdit4LMax = nullptr;
  analyser_views::LimitEditor* SpinEdit4LMin = nullptr;
  analyser_views::LimitEditor* SpinEdit4RMax = nullptr;
  analyser_views::LimitEditor* SpinEdit4RMin = nullptr;
  analyser_views::LimitEditor* SpinEdit4BMin = nullptr;
  analyser_views::LimitEditor* SpinEdit4BMax = nullptr;
  QCheckBox* CB4_L_A = nullptr;
  QCheckBox* CB4_R_A = nullptr;
  QCheckBox* CB4_B_A = nullptr;

  QTableWidget* StringGrid6 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 private:
  // The lists by role, for the loaders' passes over them.
  std::vector<QComboBox*> comparisonLists_;  // ComboBox1..6, CB4_1..3: ДАТА1 and ДАТА2 items
  std::vector<QComboBox*> data1Lists_;       // ComboBox7..11, ComboBox15, CB_Lim_1
  std::vector<QWidget*> loadBlockedControls_;

  // --- Y=F(x), extended Y=F(x) and offset views, value statistics (tform1_views.cpp) ---
 public:
  // The ДАТА1 load's drawing of `Series7` .. `Series12`.
  void DrawViewsAfterData1Load();
  // Y=F(x)
  void SpeedButton4Click();
  void ComboBox8Change();
  void ComboBox7Change();
  void ComboBox9Change();
  void ComboBox10Change();
  void CB7_AClick();
  void CB7_VClick();
  void CB8_VClick();
  void CB9_VClick();
  void CB_D2_1Click();
  // Extended Y=F(x)
  void SpeedButton5Click();
  void ComboBox15Change();
  void CB10_AClick();
  // Offset view
  void SpeedButton7Click();
  void CB4_1Change();
  void CB4_2Change();
  void CB4_3Change();
  // The start ("От") and stop ("До") editors of graph 1 .. 3.
  void OffsetEditorChange(int graph, bool start);
  void CB13_AClick();
  // Popup items; the ...At forms take the bottom-axis value under the pointer.
  void N5Click();
  void N6Click();
  void N7Click();
  void N8Click();
  void N11Click();
  void N12Click();
  void N13Click();
  void N14Click();
  void N15Click();
  void N23Click();
  void N31Click();
  void N27Click();
  void ValueMarkAt(int chart, bool start, double bottomAxisValue);  // N5, N6 (2), N11, N12 (3)
  void ValueStatisticsAt(int chart, double bottomAxisValue);       // N8 (2), N14 (3)
  void OffsetStartAt(int graph, double bottomAxisValue);           // N15, N23, N31
  void BottomLimitAt(int chart, bool upper, double bottomAxisValue);  // N18, N24, N19, N25, N20, N26

  QCheckBox* CB_D2_1 = nullptr;  // "DATA 2"
  QLabel* LB_2_A = nullptr;
  QLabel* LB_2_B = nullptr;
  QLabel* LB_2_C = nullptr;
  QCheckBox* CB_D2_2_1 = nullptr;
  QCheckBox* CB_D2_2_2 = nullptr;
  QCheckBox* CB_D2_2_3 = nullptr;
  analyser_views::LimitEditor* SpinEdit4_1_Start = nullptr;
  analyser_views::LimitEditor* SpinEdit4_1_Stop = nullptr;
  analyser_views::LimitEditor* SpinEdit4_2_Start = nullptr;
  analyser_views::LimitEditor* SpinEdit4_2_Stop = nullptr;
  analyser_views::LimitEditor* SpinEdit4_3_Start = nullptr;
  analyser_views::LimitEditor* SpinEdit4_3_Stop = nullptr;
  analyser_views::LimitEditor* SpinEdit4_3 = nullptr;
  QCheckBox* CB13_V = nullptr;
  QCheckBox* CB14_V = nullptr;
  QCheckBox* CB15_V = nullptr;
  QCheckBox* CB13_A = nullptr;
  QCheckBox* CB14_A = nullptr;
  QCheckBox* CB15_A = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QMenu* PopupMenu4 = nullptr;
  QAction* N7 = nullptr;
  QAction* N13 = nullptr;

 private:
  void BuildViewControls();
  YOfXControls Chart2Controls() const;
  ExtendedControls Chart3Controls() const;
  OffsetControls Chart4Controls() const;
  YOfXRows PlotRows() const;
  void RedrawOffsetGraph(int graph);
  void ShowPlotDone(bool plotted);
  void ShowGridUpdate(QTableWidget* grid, const ValueStatsUpdate& update);
  double PopupBottomValue(analyser_views::ChartView* chart) const;
  std::unique_ptr<YOfXView> yOfXView_;
  std::unique_ptr<ExtendedYOfXView> extendedView_;
  std::unique_ptr<OffsetView> offsetView_;
};

}  // namespace kovir::recording_analyser
