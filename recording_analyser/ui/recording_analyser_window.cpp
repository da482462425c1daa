/*
 * Runs the main window: it loads two recordings, offers their columns in lists, draws them in four
 * views and writes statistics and rule verdicts to result pages. A load goes from the file dialog
 * through RunLoad to the loader; when it succeeds, the click handler renews lists, editors, ranges
 * and reports. Panels, menus and strip editors share the ranges, statistics, chart models and axis
 * controller that the window holds. Construction order matters: the strip comes before the views,
 * the views before their menus and the axis bindings.
 */
#include "recording_analyser/ui/recording_analyser_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chart_views/ui/axis_controls.h"
#include "chart_views/ui/chart_popup.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/combo_box_fit.h"
#include "chart_views/ui/view_layout.h"
#include "chart_views/line_data.h"
#include "chart_views/processing_methods.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/derived_parameters.h"
#include "recording_analyser/record_values.h"
#include "recording_analyser/rule_report.h"

namespace kovir::recording_analyser {

using chart_views::AutoBox;
using chart_views::AxisEditor;
using chart_views::ChartView;
using chart_views::LimitEditor;
using chart_views::Named;
using chart_views::Text;

namespace {

// An empty QTextDocument still has one block, so empty text is tested first; otherwise a blank
// memo would count as one line.
std::size_t LineCount(const QPlainTextEdit* memo) {
  return memo->toPlainText().isEmpty() ? 0 : static_cast<std::size_t>(memo->document()->blockCount());
}

}  // namespace

// The axis controller's message function looks up options_.showMessage only when called, so it
// uses whatever service is set there by then.
RecordingAnalyserWindow::RecordingAnalyserWindow(RecordingAnalyserWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      axisSync_(chart_views::SyncedCharts::Chart1To4, {&chart1Model_, &chart2Model_, &chart3Model_, &chart4Model_},
                timers_, [this](const std::string& text) { options_.showMessage(text); }) {
  // Must come before BuildWindow: the panels and menus made there receive copies of the service
  // functions, and a later change to options_ would not reach them.
  chart_views::CompleteWindowOptions(options_, this, OpenDialog1Filter);
  // A function supplied by the caller is kept; the default is put in only where there is none.
  if (!options_.popupBottomAxisValue) {
    options_.popupBottomAxisValue = [](ChartView& chart) { return chart_views::PopupValue({}, chart); };
  }
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых от PLN-mini/PLN-VARAVIR/KOVIR-RAZORADODOD (версия 1.8)"));
  resize(1116, 769);
  BuildWindow();
  chart_views::FitComboBoxes(*this);
  // Comes last because it may write to Memo1, which BuildWindow creates, and because it fills the
  // loader the finished panels refer to.
  FormCreate();
}

RecordingAnalyserWindow::~RecordingAnalyserWindow() {
  // The panels, their views and the control binding refer to the loader, the chart models and
  // the axis controller, which are members: they go first.
  delete axisControls_;
  // Left to the base class, the child widgets would be deleted only after the window's own members
  // were gone, and a panel's destructor could then touch a dead model.
  delete centralWidget();
}

// Creates the widgets in order of dependency. The offset panel is given the No_Grafics box and the
// popup menus the range editors, so the strip has to exist before BuildViews. The lists of
// controls gathered at the end need every panel and the result pages.
void RecordingAnalyserWindow::BuildWindow() {
  const chart_views::WindowFrame frame = chart_views::BuildWindowFrame(this);
  QWidget* central = frame.central;
  QVBoxLayout* layout = frame.column;
  BuildToolbar(central);
  BuildRangeStrip(central);
  // The views above, the result pages below; the green splitter moves the border.
  Splitter1 = frame.splitter;
  BuildViews(frame.viewArea);
  BuildPages(Splitter1);
  chart_views::PlaceSplitter(frame, PageControl1, 577);

  auto* panel21 = Named(new QWidget(central), "Panel21");
  auto* bottom = new QHBoxLayout(panel21);
  bottom->setContentsMargins(2, 2, 2, 2);
  ProgressBar1 = chart_views::ProgressBar(panel21);
  StatusBar1 = Named(new QStatusBar(panel21), "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  // Each takes half of the line.
  bottom->addWidget(ProgressBar1, 1);
  bottom->addWidget(StatusBar1, 1);
  layout->addWidget(panel21);

  // Needs the axis editors of all four views, so it cannot move above BuildViews.
  BindAxisControls();
  // These two can get a new size while the window keeps its own, for instance when a hidden view
  // is laid out on being shown, so resizeEvent alone is not enough.
  chart_views::WhenResized(sixLines_->Panel3, [this] { FormResize(); });
  chart_views::WhenResized(StringGrid1->parentWidget(), [this] { FormResize(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

  const chart_views::SixLinePanel& six = *sixLines_;
  // The grouping decides what a load refills. These nine lists offer series of both recordings and
  // change with either load; the seven below offer parameters of ДАТА1 alone and change only when
  // it is loaded.
  comparisonLists_ = {six.ComboBox1, six.ComboBox2, six.ComboBox3, six.ComboBox4, six.ComboBox5,
                      six.ComboBox6, offset_->CB4_1, offset_->CB4_2, offset_->CB4_3};
  data1Lists_ = {yOfX_->ComboBox7,      yOfX_->ComboBox8,      yOfX_->ComboBox9, yOfX_->ComboBox10,
                 extended_->ComboBox11, extended_->ComboBox15, CB_Lim_1};
  // Nothing that starts a load or reads the data sets can start while a load runs.
  loadBlockedControls_ = {SpeedButton1,     SpeedButton6,     SpeedButton3,      SpeedButton4,
                          SpeedButton5,     SpeedButton7,     Panel19,           sixLines_->Panel1,
                          yOfX_->Panel9,    extended_->Panel14, offset_->Panel4_A, PageControl1};
}

void RecordingAnalyserWindow::BuildToolbar(QWidget* parent) {
  Panel8 = chart_views::Toolbar(parent, {{&SpeedButton1, "SpeedButton1", "Открыть ДАТА1", 137},
                                          {&SpeedButton6, "SpeedButton6", "Открыть ДАТА2", 137},
                                          {&SpeedButton3, "SpeedButton3", "6-ть графиков", 137},
                                          {&SpeedButton4, "SpeedButton4", "Y=F(x)", 113},
                                          {&SpeedButton5, "SpeedButton5", "расширеный Y=F(x)", 153},
                                          {&SpeedButton7, "SpeedButton7", "Со смещением", 153},
                                          {&SpeedButton2, "SpeedButton2", "Анализ", 113},
                                          {&SpeedButton8, "SpeedButton8", "Настройка", 113}});
  SpeedButton2->setVisible(false);
  SpeedButton8->setVisible(false);
  // The handler of SpeedButton1 is Button1Click; the other buttons connected here have handlers
  // named after them.
  connect(SpeedButton1, &QPushButton::clicked, this, &RecordingAnalyserWindow::Button1Click);
  connect(SpeedButton6, &QPushButton::clicked, this, &RecordingAnalyserWindow::SpeedButton6Click);
  connect(SpeedButton3, &QPushButton::clicked, this, &RecordingAnalyserWindow::SpeedButton3Click);
  connect(SpeedButton4, &QPushButton::clicked, this, &RecordingAnalyserWindow::SpeedButton4Click);
  connect(SpeedButton5, &QPushButton::clicked, this, &RecordingAnalyserWindow::SpeedButton5Click);
  connect(SpeedButton7, &QPushButton::clicked, this, &RecordingAnalyserWindow::SpeedButton7Click);
}

void RecordingAnalyserWindow::BuildRangeStrip(QWidget* parent) {
  Panel19 = chart_views::RangeStrip(parent);
  // Two rows, each laid out on its own from the left.
  auto* rows = new QVBoxLayout(Panel19);
  rows->setContentsMargins(4, 2, 4, 2);
  rows->setSpacing(2);
  auto* upper = new QHBoxLayout;
  auto* lower = new QHBoxLayout;
  upper->setSpacing(4);
  lower->setSpacing(4);
  rows->addLayout(upper);
  rows->addLayout(lower);
  const QFont bold = chart_views::StripFont(Panel19);
  const auto label = [&](const char* name, const char* caption) {
    return chart_views::StripLabel(Panel19, name, caption);
  };
  // The four range editors are created before the labels and placed in the rows further down; only
  // the addWidget calls decide where they appear.
  SpinEdit19 = SpinEditBox("SpinEdit19", Panel19);
  SpinEdit20 = SpinEditBox("SpinEdit20", Panel19);
  SpinEdit21 = SpinEditBox("SpinEdit21", Panel19);
  SpinEdit22 = SpinEditBox("SpinEdit22", Panel19);
  // The handlers take no argument and read the text from their editor, so each must be connected
  // to the editor it reads.
  const auto onText = [this](LimitEditor* editor, void (RecordingAnalyserWindow::*handler)()) {
    connect(editor, &LimitEditor::TextChanged, this, handler);
  };
  onText(SpinEdit19, &RecordingAnalyserWindow::SpinEdit19Change);
  onText(SpinEdit20, &RecordingAnalyserWindow::SpinEdit20Change);
  onText(SpinEdit21, &RecordingAnalyserWindow::SpinEdit21Change);
  onText(SpinEdit22, &RecordingAnalyserWindow::SpinEdit22Change);
  // The two record ranges one above the other, each followed by the limit controls: side by
  // side the ranges would leave their editors too narrow for a record number at 1024 pixels.
  upper->addWidget(label("Label1", "Обрабатывать диапазон записей(1) от"));
  upper->addWidget(SpinEdit19);
  upper->addWidget(label("Label2", "до"));
  upper->addWidget(SpinEdit20);
  upper->addSpacing(12);
  lower->addWidget(label("Label3", "Обрабатывать диапазон записей(2) от"));
  lower->addWidget(SpinEdit21);
  lower->addWidget(label("Label4", "до"));
  lower->addWidget(SpinEdit22);
  lower->addSpacing(12);

  ChB_Limit_1 = Named(new QCheckBox(QStringLiteral("Ограничить по переменной"), Panel19), "ChB_Limit_1");
  ChB_Limit_1->setFont(bold);
  CB_Lim_1 = List("CB_Lim_1", Panel19);
  SpinEditLimMin_1 = SpinEditBox("SpinEditLimMin_1", Panel19);
  SpinEditLimMax_1 = SpinEditBox("SpinEditLimMax_1", Panel19);
  onText(SpinEditLimMin_1, &RecordingAnalyserWindow::SpinEditLimMin_1Change);
  onText(SpinEditLimMax_1, &RecordingAnalyserWindow::SpinEditLimMax_1Change);
  No_Grafics = Named(new QCheckBox(QStringLiteral("Не рисовать графики"), Panel19), "No_Grafics");
  CB_Lim_1->setMinimumContentsLength(12);
  upper->addWidget(ChB_Limit_1);
  // The stretch factor lets this list take the spare width of the upper row, while the lower row
  // ends in an empty stretch instead.
  upper->addWidget(CB_Lim_1, 1);
  lower->addWidget(label("Label6", "от"));
  lower->addWidget(SpinEditLimMin_1);
  lower->addWidget(label("Label5", "до"));
  lower->addWidget(SpinEditLimMax_1);
  lower->addSpacing(12);
  lower->addWidget(No_Grafics);
  lower->addStretch(1);
}

// Makes the set of callbacks through which the three shared panels reach the window. Each panel
// gets a set of its own, but all of them lead back to the same check box, ranges and loader.
chart_views::ViewPanelHost RecordingAnalyserWindow::PanelHost() {
  chart_views::ViewPanelHost host;
  // The box is looked up at each call, so ticking it affects the next redraw without the panels
  // being told.
  host.noGrafics = [this] { return No_Grafics->isChecked(); };
  host.plotRows = [this] { return PlotRows(); };
  host.showPlotDone = [this] { ProgressBar1->setValue(100); };
  // A six-line list chooses among the series of both recordings: a series of a set not loaded
  // stands for no line.
  host.sixLine = [this](chart_views::ChosenSeriesId series) -> std::optional<chart_views::ChartPoints> {
    // A negative last row marks a set without records. Returning no value, rather than an empty
    // list of points, tells the panel that there is no line at all.
    if (!series || SetOf(loader_, *series).LastRow() < 0) return std::nullopt;
    return recording_analyser::PlotChart1Series(loader_, series);
  };
  host.methodNames = chart_views::ProcessingMethodNames;
  host.redraw = chart_views::RedrawRule::Always;
  host.secondSet = true;
  host.sixLineAutoAxesFollow = true;
  return host;
}

// Bundles references to the loader, the axis controller and the window itself, which serves as the
// frame's controls. The two service functions are copied as they are now. The result can be a
// temporary, but the window must outlive whoever keeps it.
PanelContext RecordingAnalyserWindow::Context() {
  return PanelContext{loader_,
                      {&chart1Model_, &chart2Model_, &chart3Model_, &chart4Model_},
                      axisSync_,
                      *this,
                      options_.showMessage,
                      options_.popupBottomAxisValue};
}

// Takes a snapshot for one plot. Ranges and bounds come from ranges_, which the editor handlers
// keep up to date, while the check box and the limit parameter are read straight from their
// widgets. Later edits do not alter a snapshot already handed out.
chart_views::YOfXRows RecordingAnalyserWindow::PlotRows() const {
  chart_views::YOfXRows rows;
  rows.start1 = ranges_.ProcessingRange1.start;
  rows.end1 = ranges_.ProcessingRange1.end;
  rows.start2 = ranges_.ProcessingRange2.start;
  rows.end2 = ranges_.ProcessingRange2.end;
  rows.limit.checked = ChB_Limit_1->isChecked();
  // Without a limit parameter no row has a limit value to pass: the column past the table reads 0.
  rows.limit.column = chart_views::ChosenParameter(CB_Lim_1).value_or(DataTableColumns);
  rows.limit.LimitMin = ranges_.LimitMin;
  rows.limit.LimitMax = ranges_.LimitMax;
  return rows;
}

// Receives the rows of the offset view's analysis. The columns are fitted explicitly because
// ShowPage holds back the signal that would do it.
void RecordingAnalyserWindow::ShowAnalysis(const StatsGrid& rows) {
  FillGrid(StringGrid6, rows.rowCount, rows.rows, &StatsGridRow::label, &StatsGridRow::value);
  ShowPage(5);
  SetGridColumns(StringGrid6);
}

// The panels are created before BuildPopupMenus, which attaches menus to their charts. The offset
// panel receives the No_Grafics pointer by value, so that box must already exist; the other panels
// look it up through the window.
void RecordingAnalyserWindow::BuildViews(QWidget* parent) {
  const PanelContext context = Context();
  sixLines_ = new chart_views::SixLinePanel(chart1Model_, axisSync_, PanelHost(), parent);
  yOfX_ = new chart_views::YOfXPanel(source_, chart2Model_, axisSync_, PanelHost(), parent);
  extended_ = new chart_views::ExtendedPanel(source_, chart3Model_, axisSync_, PanelHost(), parent);
  offset_ = new OffsetPanel(
      context, {No_Grafics, statistics_, [this](const StatsGrid& rows) { ShowAnalysis(rows); }}, parent);
  BuildPopupMenus();
}

// Connects the shared menu classes to this window's data. The menus get pointers to ranges_,
// processingValues_, the models and the axis controller, so all of these must stay at the same
// address while the menus live.
void RecordingAnalyserWindow::BuildPopupMenus() {
  chart_views::RecordMenuSetup records;
  // Both marks start at record 0, so they span no records until the user sets one.
  records.marks = chart_views::RecordMarks::AtFirstRecord();
  // The callback only computes and fills the grid; opening the page is a separate callback,
  // showPage.
  records.analyseMarkedRecords = [this](std::int32_t start, std::int32_t end) { AnalyseRecords(start, end); };
  records.showRecordValues = [this](std::int32_t record) { ShowRecord(record); };
  records.showPage = [this](int page) { ShowResultPage(page); };
  // Each entry ties one processing range to its start and stop editors and to the names and
  // captions of its two items. Range and editors have to belong together, or a pick would show in
  // one strip row and change the other.
  records.ranges = {{&ranges_.ProcessingRange1, SpinEdit19, SpinEdit20, {"N9", "Диапазон обрабоки ДАТА 1 - Старт"},
                     {"N10", "Диапазон обрабоки ДАТА 1 - Стоп"}},
                    {&ranges_.ProcessingRange2, SpinEdit21, SpinEdit22, {"N21", "Диапазон обрабоки ДАТА 2 - Старт"},
                     {"N22", "Диапазон обрабоки ДАТА 2 - Стоп"}}};
  records.bottomLimits = &axisSync_;
  records.popupBottomValue = options_.popupBottomAxisValue;
  chart1Menu_ = new chart_views::RecordMenu(sixLines_->Chart1, std::move(records));

  // Builds the menu of chart 2 or chart 3. The chart number is captured by value, since the
  // callbacks run long after this call has returned.
  const auto valueMenu = [this](int chart, ChartView* view, const char* name, std::array<const char*, 6> items) {
    chart_views::ValueChartMenuSetup values;
    values.chart = chart;
    values.model = chart == 2 ? &chart2Model_ : &chart3Model_;
    values.chart2 = &chart2Model_;
    // Both menus point to the same marks, so values marked on one chart are also those the other
    // works with.
    values.marks = &processingValues_;
    values.processValueRange = [this, chart](std::int32_t span) { ProcessRange(chart, span); };
    values.processValue = [this, chart](double value, std::int32_t span) { ProcessValueAt(chart, value, span); };
    values.showMessage = options_.showMessage;
    values.bottomLimits = &axisSync_;
    values.menuName = name;
    values.itemNames = items;
    values.popupBottomValue = options_.popupBottomAxisValue;
    return new chart_views::ValueChartMenu(view, std::move(values));
  };
  chart2Menu_ = valueMenu(2, yOfX_->Chart2, "PopupMenu2", {"N5", "N6", "N7", "N8", "N18", "N24"});
  chart3Menu_ = valueMenu(3, extended_->Chart3, "PopupMenu3", {"N11", "N12", "N13", "N14", "N19", "N25"});
}

// Chart 2 gives ComboBox8 and any other number ComboBox15, so callers should pass only 2 or 3.
const QComboBox* RecordingAnalyserWindow::XList(int chart) const {
  return chart == 2 ? yOfX_->ComboBox8 : extended_->ComboBox15;
}

// The page must hold a grid: for a memo page the cast gives null, and SetGridColumns needs a real
// table.
void RecordingAnalyserWindow::ShowResultPage(int page) {
  ShowPage(page);
  SetGridColumns(qobject_cast<QTableWidget*>(PageControl1->widget(page)));
}

// Fills the comparison page for the records between the marks, which are taken as given.
// Statistics come first, since the grid is built from them and from the column captions.
void RecordingAnalyserWindow::AnalyseRecords(std::int32_t start, std::int32_t end) {
  PageControl1->setTabText(1, Text(RecordRangeCaption(start, end)));
  const std::int32_t columns1 = loader_.Data1ColumnCount();
  const std::int32_t columns2 = loader_.Data2ColumnCount();
  ComputeColumnStats(loader_.Data1(), columns1, StatsRowChoice::Records(start, end), statistics_.ColumnStats1);
  // With no ДАТА2 loaded its stored statistics are left alone; the column count of 0 passed below
  // tells the grid that there is no second recording.
  if (columns2 > 0) {
    ComputeColumnStats(loader_.Data2(), columns2, StatsRowChoice::Records(start, end), statistics_.ColumnStats2);
  }
  const std::vector<std::string> captions1 = ColumnCaptions(loader_.Data1(), columns1);
  const std::vector<std::string> captions2 = ColumnCaptions(loader_.Data2(), columns2);
  const StatsGrid grid = ComparisonGrid(RecordRangeGrid, statistics_.ColumnStats1, captions1, columns1,
                                        statistics_.ColumnStats2, captions2, columns2, NumberTextSeparator);
  FillGrid(StringGrid2, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
}

// The same record number is looked up in both recordings, so values of ДАТА1 and ДАТА2 at one
// index appear together.
void RecordingAnalyserWindow::ShowRecord(std::int32_t record) {
  PageControl1->setTabText(2, Text(RecordPageCaption(record)));
  const StatsGrid grid = RecordValuesGrid(loader_.Data1(), loader_.Data1ColumnKeys(), loader_.Data1ColumnCount(),
                                          loader_.Data2(), loader_.Data2ColumnCount(), record, NumberTextSeparator);
  FillGrid(StringGrid3, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
}

// Takes the parameter from the list of the chart that asked and the value range from the shared
// marks. The returned update may carry a message, rows, a caption or a page, and ShowGridUpdate
// applies whichever are present.
void RecordingAnalyserWindow::ProcessRange(int chart, std::int32_t span) {
  Context().ShowGridUpdate(StringGrid4, ValueRangeStatistics(loader_, processingValues_,
                                                             chart_views::ChosenParameter(XList(chart)), span,
                                                             statistics_.ColumnStats1, statistics_.ColumnStats2,
                                                             NumberTextSeparator));
}

// Statistics around a single value. They go to StringGrid5 rather than StringGrid4, so the last
// result for a value range is not overwritten. The comparison with 3 tells the computation which
// of the two charts was clicked.
void RecordingAnalyserWindow::ProcessValueAt(int chart, double bottomAxisValue, std::int32_t span) {
  Context().ShowGridUpdate(StringGrid5, ValueStatisticsAt(loader_, chart == 3, bottomAxisValue,
                                                          chart_views::ChosenParameter(XList(chart)), span,
                                                          statistics_.ColumnStats1, statistics_.ColumnStats2,
                                                          NumberTextSeparator));
}

// Links each limit editor and Auto box to its key in the axis controller. The shared panels bind
// their own through Views, while those of the offset view are listed here. A key paired with the
// wrong widget would send a typed limit to another axis.
void RecordingAnalyserWindow::BindAxisControls() {
  axisControls_ = new chart_views::AxisControls(axisSync_, this);
  Views().BindAxisControls(*axisControls_);
  const OffsetPanel& offset = *offset_;
  axisControls_->Bind(AxisEditor::SpinEdit4LMax, offset.SpinEdit4LMax);
  axisControls_->Bind(AxisEditor::SpinEdit4LMin, offset.SpinEdit4LMin);
  axisControls_->Bind(AxisEditor::SpinEdit4RMax, offset.SpinEdit4RMax);
  axisControls_->Bind(AxisEditor::SpinEdit4RMin, offset.SpinEdit4RMin);
  axisControls_->Bind(AxisEditor::SpinEdit4BMin, offset.SpinEdit4BMin);
  axisControls_->Bind(AxisEditor::SpinEdit4BMax, offset.SpinEdit4BMax);
  axisControls_->Bind(AutoBox::CB4_L_A, offset.CB4_L_A);
  axisControls_->Bind(AutoBox::CB4_R_A, offset.CB4_R_A);
  axisControls_->Bind(AutoBox::CB4_B_A, offset.CB4_B_A);
}

void RecordingAnalyserWindow::BuildPages(QWidget* parent) {
  // The window passes itself as the set of controls to fill, and Grid as the function that makes
  // each table, so PageControl1 is available only after this call.
  chart_views::AddResultPages(*this, parent, 60, "Анализ всех данных", Grid);
  // Of the 5 grid rows one is the header, so the table starts with 4.
  StringGrid6 = Grid("StringGrid6", 5, PageControl1);
  Memo1 = Named(new QPlainTextEdit(PageControl1), "Memo1");
  Memo1->setReadOnly(true);
  Memo2 = Named(new QPlainTextEdit(PageControl1), "Memo2");
  QFont memoFont = Memo2->font();
  memoFont.setBold(true);
  memoFont.setPixelSize(16);
  Memo2->setFont(memoFont);
  // Without wrapping a report line stays on one row, and its end is reached with the horizontal
  // scroll bar.
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The order of these calls fixes the page numbers used elsewhere: this grid is page 5, which
  // ShowAnalysis opens, Memo1 is 6, and Memo2 is 7, which ShowRuleReport opens. A page inserted
  // before them would shift those numbers.
  PageControl1->addTab(StringGrid6, QStringLiteral("Анализ"));
  PageControl1->addTab(Memo1, QStringLiteral("Окно действий"));
  PageControl1->addTab(Memo2, QStringLiteral("Отчет"));
}

void RecordingAnalyserWindow::FormCreate() {
  // Adds the maximized flag to the present state instead of replacing the other flags.
  setWindowState(windowState() | Qt::WindowMaximized);

  DerivedParameterSet derived = ReadDerivedParameters(options_.programFolder / "modul.set");
  // Assigns into the existing member. The panels already hold references to loader_, and these
  // stay valid because the object keeps its address.
  loader_ = DataSetLoader(std::move(derived.table));
  // A warning is only logged in Memo1, whereas a file error below is also put before the user as a
  // message.
  if (derived.warning) AppendMemo1(*derived.warning);

  // A modul.set that could not be read is reported; the program goes on without derived
  // parameters.
  if (derived.fileError) options_.showMessage(*derived.fileError);
}

void RecordingAnalyserWindow::ShowStatus(const std::string& text) { StatusBar1->showMessage(Text(text)); }

void RecordingAnalyserWindow::AppendMemo1(const std::string& line) { Memo1->appendPlainText(Text(line)); }

// Runs one load with the window locked against actions that would disturb it, and returns true
// only if the data set was loaded. A PlatformError is reported here and goes no further; result
// then keeps the value the caller gave it, because the assignment never took place.
bool RecordingAnalyserWindow::RunLoad(const std::string& dataSet, const std::string& file,
                     const std::function<LoadResult(const LoadProgressCallback&)>& load, LoadResult& result) {
  // Remembers each state instead of enabling everything afterwards: a control that was disabled
  // before the load, such as an editor still waiting for its recording, must not become usable
  // through a load that failed.
  std::vector<bool> wasEnabled;
  for (QWidget* control : loadBlockedControls_) {
    wasEnabled.push_back(control->isEnabled());
    control->setEnabled(false);
  }
  const LoadProgressCallback progress = [this](const LoadProgress& step) {
    ProgressBar1->setValue(step.Percent());
    // The window stays responsive while long recordings are read; the controls that could start
    // another load or a view are disabled meanwhile, and the core refuses a second load anyway.
    QCoreApplication::processEvents();
  };
  bool loaded = false;
  try {
    result = load(progress);
    // Any other status counts as not loaded, and the caller then stops without touching lists or
    // results.
    loaded = result.status == LoadStatus::Loaded;
  } catch (const PlatformError& error) {
    // The status line must not go on saying the file is being read: it tells that the load
    // failed and why (the message's first line); the message names the file as well.
    const std::string message = error.what();
    // Keeps the message up to its first line break. Without a break, find returns npos and substr
    // takes the whole text.
    ShowStatus("Открытие файла " + dataSet + "(Ошибка: " + message.substr(0, message.find('\n')) +
               "): " + file);
    options_.showMessage(message);
  }
  // Reached after a failure as well, since the exception ends in the handler above. States are
  // matched by index, so the list of controls must not change during a load.
  for (std::size_t i = 0; i < loadBlockedControls_.size(); ++i) loadBlockedControls_[i]->setEnabled(wasEnabled[i]);
  return loaded;
}

// Rebuilds every parameter list after a ДАТА1 load. Each item carries the series or parameter it
// stands for, so later code asks the item and need not work it out from its position.
void RecordingAnalyserWindow::ShowData1Lists() {
  const int data1Items = loader_.Data1ItemCount();
  for (QComboBox* list : comparisonLists_) {
    // Clearing and refilling would otherwise report a change for intermediate selections and start
    // redraws. The caller draws once when all lists are ready.
    const QSignalBlocker blocker(list);
    list->clear();
    const std::vector<std::string>& items = loader_.ComparisonListItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
      chart_views::AddSeries(list, Text(items[i]), ComparisonSeries(loader_, static_cast<int>(i)));
    }
    list->setCurrentIndex(SelectionAfterData1Load(data1Items));
  }
  for (QComboBox* list : data1Lists_) {
    const QSignalBlocker blocker(list);
    list->clear();
    const std::vector<std::string>& items = loader_.Data1ListItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
      chart_views::AddParameter(list, Text(items[i]), Data1Parameter(loader_, static_cast<int>(i)));
    }
    // These lists hold parameters of ДАТА1 alone, so their own count decides the selection; the
    // lists above use the ДАТА1 item count.
    list->setCurrentIndex(SelectionAfterData1Load(list->count()));
  }
}

// Replaces only the ДАТА2 part of the comparison lists. With 10 items of ДАТА1 and 14 in the list,
// the last 4 are removed and the new items are appended from index 10 on.
void RecordingAnalyserWindow::ShowData2Items() {
  const int data1Items = loader_.Data1ItemCount();
  const std::vector<std::string>& items = loader_.ComparisonListItems();
  for (QComboBox* list : comparisonLists_) {
    const QSignalBlocker blocker(list);
    // Read before any item is removed, because removing the selected one makes Qt move the
    // selection.
    const int selected = list->currentIndex();
    while (list->count() > data1Items) list->removeItem(list->count() - 1);
    for (std::size_t i = static_cast<std::size_t>(data1Items); i < items.size(); ++i) {
      chart_views::AddSeries(list, Text(items[i]), ComparisonSeries(loader_, static_cast<int>(i)));
    }
    // The new selection is worked out from the old index, the number of ДАТА1 items and the new
    // total, so it can take into account that the chosen item belonged to the replaced part.
    list->setCurrentIndex(SelectionAfterData2Load(selected, data1Items, list->count()));
  }
}

// Opens ДАТА1 and rebuilds everything that depends on it. The order carries weight: old results
// are cleared before new ones are written, and the lists are filled before drawing, since the
// charts take their series from the selections.
void RecordingAnalyserWindow::Button1Click() {
  // RunLoad processes events while it reads, so a handler can be entered during a load; this keeps
  // a second file dialog from opening.
  if (loader_.Loading()) return;
  const std::string file = options_.openDialog(this);
  if (file.empty()) return;
  AppendMemo1("Открытие файла ДАТА1: " + file);
  ShowStatus("Открытие файла ДАТА1(Чтение данных): " + file);
  LoadResult result;
  // After a failed or refused load the lists, charts and result pages are not touched; RunLoad has
  // already reported any error.
  if (!RunLoad("ДАТА1", file, [&](const LoadProgressCallback& progress) { return loader_.LoadData1(file, progress); },
               result)) {
    return;
  }
  for (const std::string& note : result.notes) AppendMemo1(note);
  // The results of the recording before are not this one's.
  chart_views::ClearResultPages(*this, 0);
  ShowData1Lists();

  ShowStatus("Открытие файла ДАТА1(Рисование графиков): " + file);
  // With the box ticked, the six lines, the progress bar and the axis reset are skipped together.
  // The two panels after this block are called in either case and can query the box through their
  // host.
  if (!No_Grafics->isChecked()) {
    // Series1 .. Series6 of a ДАТА1 load: every row of each list's column, as stored.
    sixLines_->DrawAllLines([this](chart_views::ChosenSeriesId series) {
      return series ? chart_views::EveryRowLinePoints(ChartDataSet(SetOf(loader_, *series)), series->column)
                    : chart_views::ChartPoints{};
    });
    // Position and total are both the last row, so the bar is set to the end of the pass.
    ProgressBar1->setValue(chart_views::ProgressPosition(loader_.Data1().LastRow(), loader_.Data1().LastRow()));
    axisSync_.ResetAfterLoad();
  }
  yOfX_->DrawAfterData1Load();
  extended_->DrawAfterData1Load();
  // Has to follow RunLoad, which puts back the states from before the load and would undo this.
  // SpeedButton6 is among them, so ДАТА2 is made available by a ДАТА1 load.
  for (QPushButton* button : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7}) {
    button->setEnabled(true);
  }
  for (QWidget* control : std::initializer_list<QWidget*>{SpinEditLimMin_1, SpinEditLimMax_1, SpinEdit19, SpinEdit20}) {
    control->setEnabled(true);
  }
  for (QWidget* control : Views().ControlsEnabledByLoad()) control->setEnabled(true);
  // The editors and the range are both set to the whole recording: with a last row of 499 they
  // read 0 and 499. The range is assigned after the texts, so it holds these numbers whatever the
  // change handlers made of each text.
  SpinEdit19->SetText("0");
  SpinEdit20->SetText(std::to_string(result.lastRow));
  ranges_.ProcessingRange1 = {0, result.lastRow};
  // Auto flags are numbered from 1, so the last one equals AutoBoxCount and the loop includes it.
  for (int flag = 1; flag <= chart_views::AutoBoxCount; ++flag) axisSync_.SetAutoFlag(flag, true);
  // The bounds in force are shown: the editors say 0 as the bounds are.
  ranges_.LimitMin = 0;
  ranges_.LimitMax = 0;
  SpinEditLimMin_1->SetText("0");
  SpinEditLimMax_1->SetText("0");

  ShowStatus("Открытие файла ДАТА1(Анализ данных): " + file);
  ShowWholeRecordingStats();
  // Comes last because its status text replaces the analysis stage shown above, and because it may
  // switch to the report page.
  ShowRuleReport(DataSetId::Data1, file);
}

// Opens ДАТА2 beside the ДАТА1 already loaded. It follows the same steps but draws no chart
// itself: the new series are added to the comparison lists, and the ДАТА1 range and limit bounds
// are left as the user set them.
void RecordingAnalyserWindow::SpeedButton6Click() {
  if (loader_.Loading()) return;
  const std::string file = options_.openDialog(this);
  if (file.empty()) return;
  AppendMemo1("Окрытие файла ДАТА2: " + file);
  ShowStatus("Открытие файла ДАТА2(Чтение данных): " + file);
  LoadResult result;
  if (!RunLoad("ДАТА2", file, [&](const LoadProgressCallback& progress) { return loader_.LoadData2(file, progress); },
               result)) {
    return;
  }
  for (const std::string& note : result.notes) AppendMemo1(note);
  // The results that took in the ДАТА2 before, the counts kept for the statistics included, are
  // not this one's.
  chart_views::ClearResultPages(*this, 0);
  statistics_.ColumnStats2 = MakeColumnStats();
  ShowData2Items();

  SpinEdit21->setEnabled(true);
  SpinEdit22->setEnabled(true);
  SpinEdit21->SetText("0");
  SpinEdit22->SetText(std::to_string(result.lastRow));
  // Assigned directly after the editor texts, so the range covers all of ДАТА2 independently of
  // the editors' handlers.
  ranges_.ProcessingRange2 = {0, result.lastRow};

  ShowStatus("Открытие файла ДАТА2(Анализ данных): " + file);
  ShowRuleReport(DataSetId::Data2, file);
}

// Covers ДАТА1 from record 0 to its last row and writes into ColumnStats1, the object later
// statistics also use. Only a ДАТА1 load calls it, so this page does not change when ДАТА2 is
// opened.
void RecordingAnalyserWindow::ShowWholeRecordingStats() {
  const DataSet& data1 = loader_.Data1();
  const std::int32_t columns = loader_.Data1ColumnCount();
  ComputeColumnStats(data1, columns, StatsRowChoice::Records(0, data1.LastRow()), statistics_.ColumnStats1);
  const std::vector<std::string> captions = ColumnCaptions(data1, columns);
  const StatsGrid grid = WholeRecordingGrid(statistics_.ColumnStats1, captions, columns, NumberTextSeparator);
  FillGrid(StringGrid1, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
  // New values may be wider than the value column was made for.
  SetGridColumns(StringGrid1);
}

// The rule analysis of a loaded set, its rows in `StringGrid6`, its verdicts in `Memo2`, the
// status line and the page "Отчет".
void RecordingAnalyserWindow::ShowRuleReport(DataSetId set, const std::string& file) {
  const bool data1 = set == DataSetId::Data1;
  const DataSet& data = data1 ? loader_.Data1() : loader_.Data2();
  // A reference into rules_, so the results of one recording survive the analysis of the other and
  // can be reported together with it.
  RuleArray& results = data1 ? rules_.RuleResults1 : rules_.RuleResults2;
  AnalyzeWholeRecording(data, data1 ? loader_.Data1ColumnCount() : loader_.Data2ColumnCount(), 0, data.LastRow(),
                        rules_.RuleThresholds, results);
  // A ДАТА1 load reports on ДАТА1 alone, even if results of an earlier ДАТА2 are still stored. A
  // ДАТА2 load passes both sets of results.
  const std::vector<RuleReport> reports = LoadedRuleReports(
      rules_.RuleResults1, data1 ? std::nullopt : std::optional<std::span<const long double>>(rules_.RuleResults2),
      NumberTextSeparator);
  // The page and the memo take the reports whole: nothing an earlier file left (its report, the
  // offset view's analysis) stays among them.
  StringGrid6->clearContents();
  Memo2->clear();
  for (const RuleReport& report : reports) {
    // Every report writes to the same grid, and FillGrid leaves unwritten cells as they are, which
    // is why the grid is emptied once before the loop and not inside it.
    FillGrid(StringGrid6, report.gridRowCount, report.rows, &RuleGridRow::caption, &RuleGridRow::value);
    for (const std::string& line : report.memoLines) Memo2->appendPlainText(Text(line));
  }
  // Relies on there being at least one report; the last one supplies the critical count for the
  // status line.
  ShowStatus(RuleReportStatus(set, file, reports.back().criticalCount));
  // The number of lines now in the memo helps decide whether the report page opens by itself, so
  // this has to come after the loop.
  if (ShowsReportPage(set, LineCount(Memo2))) ShowPage(7);
}

// --- Views, layout and result pages ---

void RecordingAnalyserWindow::ShowView(QWidget* panel) {
  // The other views are hidden before the chosen one is shown, so two never compete for the same
  // area. A view that is already open is skipped and does not flicker.
  for (QWidget* view : {sixLines_->Panel1, yOfX_->Panel9, extended_->Panel14, offset_->Panel4_A}) {
    if (view != panel) view->setVisible(false);
  }
  panel->setVisible(true);
}

// Only switches the view; unlike the other view buttons it runs no panel handler afterwards.
void RecordingAnalyserWindow::SpeedButton3Click() { ShowView(sixLines_->Panel1); }

void RecordingAnalyserWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// The layouts keep the editors at the ends of their strips; what is left are the widths that
// follow the window: the two halves of the six-line view's lists and the result grids' columns.
void RecordingAnalyserWindow::FormResize() {
  // Both are tested because the six-line panel is created before the pages, and a resize can
  // arrive between the two.
  if (sixLines_ == nullptr || PageControl1 == nullptr) return;  // not built yet
  sixLines_->LayOutLists();
  // StringGrid6 is not in this list; ShowAnalysis and PageControl1Change fit its columns.
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) SetGridColumns(grid);
}

void RecordingAnalyserWindow::PageControl1Change() {
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5, StringGrid6}) {
    SetGridColumns(grid);
  }
}

// Since the page-change signal is blocked, PageControl1Change does not run, and callers that want
// fitted columns call SetGridColumns themselves.
void RecordingAnalyserWindow::ShowPage(int page) {
  const QSignalBlocker quiet(PageControl1);
  PageControl1->setCurrentIndex(page);
}

// --- The range and limit strip ---

void RecordingAnalyserWindow::SpinEdit19Change() {
  // A text comes back only when the editor should show something other than what was typed.
  // Rewriting the editor on every change would interfere with typing.
  if (const auto shown =
          ranges_.ProcessingRange1.StartEdited(SpinEdit19->Text(), chart_views::RangeStartRule::KeptAtZeroOrAbove)) {
    SpinEdit19->SetText(*shown);
  }
}

// The end of a range is only stored: unlike the start, it never causes the editor to be rewritten.
void RecordingAnalyserWindow::SpinEdit20Change() { ranges_.ProcessingRange1.EndEdited(SpinEdit20->Text()); }

void RecordingAnalyserWindow::SpinEdit21Change() {
  if (const auto shown =
          ranges_.ProcessingRange2.StartEdited(SpinEdit21->Text(), chart_views::RangeStartRule::KeptAtZeroOrAbove)) {
    SpinEdit21->SetText(*shown);
  }
}

void RecordingAnalyserWindow::SpinEdit22Change() { ranges_.ProcessingRange2.EndEdited(SpinEdit22->Text()); }

void RecordingAnalyserWindow::SpinEditLimMin_1Change() {
  // Updates the stored bound in place. Nothing is redrawn here; the value takes effect when a plot
  // next asks for PlotRows.
  chart_views::LimitBoundEdited(ranges_.LimitMin, SpinEditLimMin_1->Text());
}

void RecordingAnalyserWindow::SpinEditLimMax_1Change() {
  chart_views::LimitBoundEdited(ranges_.LimitMax, SpinEditLimMax_1->Text());
}

// --- The view buttons ---

void RecordingAnalyserWindow::SpeedButton4Click() {
  // The panel is made visible before its handler runs, so the drawing starts in a view that is
  // already shown.
  ShowView(yOfX_->Panel9);
  yOfX_->SpeedButton4Click();
}

void RecordingAnalyserWindow::SpeedButton5Click() {
  ShowView(extended_->Panel14);
  extended_->SpeedButton5Click();
}

void RecordingAnalyserWindow::SpeedButton7Click() {
  // The same order holds here: the offset panel expects its click handler to run once the view is
  // shown.
  ShowView(offset_->Panel4_A);
  offset_->SpeedButton7Click();
}

}  // namespace kovir::recording_analyser
