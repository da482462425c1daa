#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyser_views/axis_sync_controller.h"
#include "analyser_views/chart_model.h"
#include "analyser_views/marks_and_ranges.h"
#include "analyser_views/ui/chart_popup.h"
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

namespace kovir::analyser_views {
class AxisControls;
class ChartView;
class LimitEditor;
}  // namespace kovir::analyser_views

namespace kovir::session_analyser {

// The filter of OpenDialog1: "Analiz KD files|*.akd|All files|*.*" in the dialog's own notation.
inline constexpr const char* OpenDialog1Filter = "Analiz KD files (*.akd);;All files (*.*)";

// How the main window asks for an analysis file, reports errors and runs its timer. The program
// uses the defaults; tests answer the dialog with a file name and collect the messages instead of
// showing boxes.
struct TForm1Options {
  std::filesystem::path programFolder;
  // OpenDialog1: the chosen file name, or empty when the user cancelled.
  std::function<std::string(QWidget* parent)> openDialog;
  std::function<void(const std::string&)> showMessage;
};
TForm1Options DefaultTForm1Options();

// The main window of Vorodev_KOVIRDiag: one analysis file in the sample table, its parameters in
// three chart views (six lines, Y=F(x), extended Y=F(x)), the full analysis, record values and
// processing statistics on the result pages.
//
// The sample table, the charts' models, the marks and ranges and the axis controller are owned
// here; the widgets show them. Every handler computes what it shows first and then shows it; none
// lets the event loop run in the middle, so no handler can be entered again while it runs.
// Popup items act on the bottom-axis value under the pointer where the chart's menu was opened;
// the handlers take that value, so tests call them with the value they mean.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(TForm1Options options = DefaultTForm1Options(), QWidget* parent = nullptr);
  ~TForm1() override;

  const SampleTable& Samples() const { return sampleTable_; }
  const analyser_views::ChartModel& ChartModel(int chart) const;
  const analyser_views::AxisSyncController& AxisSync() const { return *axisSync_; }
  const analyser_views::RecordMarks& Marks() const { return marks_; }
  const analyser_views::ValueMarks& ValueMarks() const { return valueMarks_; }
  const analyser_views::ProcessingRange& Range() const { return range_; }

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
  QWidget* BuildViews(QWidget* parent);
  void BuildPages();
  void BuildPopupMenus();
  void ConnectHandlers();
  void FormCreate();
  void FormResize();
  void PageControl1Change();
  void ShowColumnRule(QTableWidget* grid);

  // The load's steps 5 to 10, also after a cancelled dialog.
  void RedrawAfterLoad();
  void RefillChartSeries(int line);  // line 1..6
  void ComboBoxLineChange(int line);
  void CB_VLineClick(int line);
  void CB1_AClick();
  void ComboBoxYChange(int series);  // Series7..9 as 0..2
  void ComboBox8Change();
  void CB7_AClick();
  void CB7_VClick(int series);
  void ComboBox15Change();
  void CB10_AClick();
  void CB10_VClick(int series);
  void SpinEdit19Change();
  void SpinEdit20Change();
  // Statistics over the value marks and at one value, on Chart2 or Chart3.
  void ProcessValueRange(int chart);
  void ProcessValue(int chart, double bottomAxisValue);
  std::optional<double> Chart2ValueAtCursor(double bottomAxisValue);
  // Draws a Y=F(x) series of Chart2 (chart 2, series 0..2) or Chart3 (chart 3) for a drawing.
  void DrawYOfX(int chart, int series, const YOfXDrawing& drawing);
  YOfXDrawing Chart2Drawing(int series) const;
  YOfXDrawing Chart3Drawing(int method) const;
  void ShowGrid(QTableWidget* grid, const std::vector<GridRow>& rows);
  int EntryOf(const QComboBox* box) const;
  analyser_views::ChartModel& Model(int chart);
  void Report(const std::string& message);

  TForm1Options options_;
  SampleTable sampleTable_;
  AnalysisResults analysisResults_{};
  analyser_views::RecordMarks marks_ = analyser_views::RecordMarks::ForSessionAnalyser();
  analyser_views::ValueMarks valueMarks_;
  analyser_views::ProcessingRange range_;
  std::unique_ptr<Timers> timers_;
  std::array<std::unique_ptr<analyser_views::ChartModel>, 3> charts_;
  std::unique_ptr<analyser_views::AxisSyncController> axisSync_;
  std::unique_ptr<analyser_views::AxisControls> axisControls_;
  // What each series of Chart2 and Chart3 shows; none when it shows nothing that matches a
  // drawing (emptied, or left empty by the load for a method).
  std::array<std::optional<YOfXDrawing>, 3> chart2Drawn_;
  std::array<std::optional<YOfXDrawing>, 3> chart3Drawn_;
  // The popup menus of Chart1 .. Chart3, with the point of the right click that opened each.
  std::array<analyser_views::ChartPopup*, 3> popups_{};

 public:
  // Controls keep the names the mechanics' manuals and screenshots use.
  QWidget* Panel8 = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QPushButton* SpeedButton4 = nullptr;
  QPushButton* SpeedButton5 = nullptr;

  QWidget* Panel19 = nullptr;
  analyser_views::LimitEditor* SpinEdit19 = nullptr;
  analyser_views::LimitEditor* SpinEdit20 = nullptr;

  QSplitter* Splitter1 = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* Panel9 = nullptr;
  QWidget* Panel14 = nullptr;
  analyser_views::ChartView* Chart1 = nullptr;
  analyser_views::ChartView* Chart2 = nullptr;
  analyser_views::ChartView* Chart3 = nullptr;

  // ComboBox1..ComboBox11 and ComboBox15..ComboBox18: element k - 1 is ComboBox<k>, null for
  // the numbers the form does not have (12..14).
  std::vector<QComboBox*> ComboBox;
  // Axis limit editors SpinEdit1..SpinEdit18, Auto boxes CheckBox1..CheckBox9, visibility boxes
  // CB1_V..CB12_V and right-axis boxes CB1_A..CB12_A; element k - 1 is control k.
  std::vector<analyser_views::LimitEditor*> SpinEdit;
  std::vector<QCheckBox*> CheckBox;
  std::vector<QCheckBox*> CB_V;
  std::vector<QCheckBox*> CB_A;

  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  // N1..N14: element k - 1 is N<k>.
  std::vector<QAction*> N;

  QTabWidget* PageControl1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QTableWidget* StringGrid2 = nullptr;
  QTableWidget* StringGrid3 = nullptr;
  QTableWidget* StringGrid4 = nullptr;
  QTableWidget* StringGrid5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
};

}  // namespace kovir::session_analyser
