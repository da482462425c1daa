/*
 * Builds the analyser's main window, loads a file into the sample table and writes the analyses of
 * that table to five result grids. Construction has a fixed order: options, chart models, axis
 * controller, widgets, signal connections and last the starting entries. A load runs from
 * Button1Click through RedrawAfterLoad to Button2Click, which analyses the whole table. The popup
 * menus call back into AnalyseRecords, ShowRecord, ProcessRange and ProcessValueAt, which end in
 * ShowGrid. The menus, editors and plots meet in range_ and valueMarks_, and the analyses share
 * analysisResults_ as their output buffer.
 */
#include "session_analyser/ui/session_analyser_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>

#include "chart_views/chart_point.h"
#include "chart_views/cursor_picking.h"
#include "chart_views/span_rounding.h"
#include "chart_views/ui/axis_controls.h"
#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/combo_box_fit.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/view_layout.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/program_folder.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_timers.h"
#include "session_analyser/name_tables.h"
#include "session_analyser/processing_statistics.h"
#include "session_analyser/result_grids.h"

namespace kovir::session_analyser {

using chart_views::LimitEditor;
using chart_views::Named;
using chart_views::SelectItem;
using chart_views::Text;

namespace {

// The result pages, by their index in PageControl1.
constexpr int TabSheet2 = 0;  // "Анализ все данных"
// These indexes go straight to setTabText and setCurrentIndex, so they have to follow the order of
// the pages. The number in a name is not the index: TabSheet1 is the fourth page, index 3.
constexpr int TabSheet3 = 1;  // "Анализ (от CT до КН)"
constexpr int TabSheet4 = 2;  // "Запись №"
constexpr int TabSheet1 = 3;  // "Обработка (от СТ до КН)"
constexpr int TabSheet5 = 4;  // "Значение"

// Makes an editor for one end of the record range. It stays disabled until RedrawAfterLoad enables
// it, and its "0" is set before ConnectHandlers, so no handler of this window runs for it.
LimitEditor* Editor(const QString& name, QWidget* parent) {
  auto* editor = Named(new LimitEditor(parent), name);
  editor->SetText("0");
  editor->setEnabled(false);
  return editor;
}

// The factory BuildPages hands to AddResultPages. `rows` counts the heading row too, because the
// heading lives in row 0 of the cells.
QTableWidget* Grid(const QString& name, int rows, QWidget* parent) {
  auto* grid = Named(new QTableWidget(rows, 2, parent), name);
  // Qt's own headers are hidden because FormCreate writes the heading into row 0.
  grid->horizontalHeader()->setVisible(false);
  grid->verticalHeader()->setVisible(false);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont font = grid->font();
  font.setBold(true);
  // A size in pixels keeps the text height independent of the screen's logical DPI.
  font.setPixelSize(16);
  grid->setFont(font);
  return grid;
}

// QTableWidget gives null for a cell that was never set, so the first write makes the item and the
// grid takes ownership of it. Later writes change only the text, which keeps other item properties
// such as the heading's background.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) {
    grid->setItem(row, column, new QTableWidgetItem(Text(text)));
  } else {
    item->setText(Text(text));
  }
}

}  // namespace

SessionAnalyserWindow::SessionAnalyserWindow()
    : SessionAnalyserWindow(chart_views::ProgramWindowOptions<SessionAnalyserWindowOptions>()) {}

SessionAnalyserWindow::SessionAnalyserWindow(SessionAnalyserWindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
  // Completed before anything else, because Report calls options_.showMessage without checking
  // that it is set.
  chart_views::CompleteWindowOptions(options_, this, OpenDialog1Filter);
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых из программы KOVIR RAZORADODOD (версия 1.1)"));
  resize(1116, 769);

  timers_ = std::make_unique<QtTimers>();
  // charts_[k] belongs to chart k + 1: six series for the six-line view, three for each Y=F(x)
  // view.
  charts_[0] = std::make_unique<chart_views::ChartModel>(6);
  charts_[1] = std::make_unique<chart_views::ChartModel>(3);
  charts_[2] = std::make_unique<chart_views::ChartModel>(3);
  // The controller receives plain pointers to the models and a reference to the timers, so those
  // have to exist first and outlive it. The fourth place is null because this window has three
  // charts.
  axisSync_ = std::make_unique<chart_views::AxisSyncController>(
      chart_views::SyncedCharts::Chart1To3,
      std::array<chart_views::ChartAxes*, 4>{charts_[0].get(), charts_[1].get(), charts_[2].get(), nullptr},
      *timers_, [this](const std::string& message) { Report(message); });
  axisControls_ = std::make_unique<chart_views::AxisControls>(*axisSync_);

  BuildWindow();
  chart_views::FitComboBoxes(*this);
  // Connecting needs the widgets BuildWindow made. FormCreate comes afterwards, which is why it
  // blocks the lists' signals while it fills them.
  ConnectHandlers();
  FormCreate();
}

SessionAnalyserWindow::~SessionAnalyserWindow() {
  // The view panels show the models and the controls are bound to the controller: the widgets go
  // first, then what they show.
  delete takeCentralWidget();
  // The axis controls were built on the controller, so they go before it. The timers and models it
  // was given are members that are destroyed after this body, so they are still alive here.
  axisControls_.reset();
  axisSync_.reset();
}

// Charts are numbered from 1. A number outside 1 to 3 makes at() throw std::out_of_range; 0 does
// so too, as -1 turns into a huge unsigned index.
const chart_views::ChartModel& SessionAnalyserWindow::ChartModel(int chart) const { return *charts_.at(chart - 1); }
chart_views::ChartModel& SessionAnalyserWindow::Model(int chart) { return *charts_.at(chart - 1); }

void SessionAnalyserWindow::Report(const std::string& message) { options_.showMessage(message); }

// Any number but 2 falls through to the extended view's list; the value menus pass 2 or 3.
const QComboBox* SessionAnalyserWindow::XList(int chart) {
  return chart == 2 ? YOfX().ComboBox8 : Extended().ComboBox15;
}

// ---------------------------------------------------------------------------------------------
// The window's controls.

void SessionAnalyserWindow::BuildWindow() {
  // The order of the steps matters: PlaceSplitter takes PageControl1, so the pages are built
  // before it, and the popup menus need both the charts from BuildViews and the editors from
  // BuildRangeStrip.
  const chart_views::WindowFrame frame = chart_views::BuildWindowFrame(this);
  Splitter1 = frame.splitter;
  BuildToolbar(frame.central);
  BuildRangeStrip(frame.central);
  BuildViews(frame.viewArea);
  BuildPages();
  chart_views::PlaceSplitter(frame, PageControl1, 560);
  ProgressBar1 = chart_views::ProgressBar(frame.central);
  frame.column->addWidget(ProgressBar1);

  BuildPopupMenus();
}

void SessionAnalyserWindow::BuildToolbar(QWidget* parent) {
  // Each entry carries the address of the member that receives the button, so the members can be
  // used as soon as this call returns.
  Panel8 = chart_views::Toolbar(parent, {{&SpeedButton1, "SpeedButton1", "Открыть", 137},
                                          {&SpeedButton2, "SpeedButton2", "Анализ", 113},
                                          {&SpeedButton3, "SpeedButton3", "6-ть графиков", 137},
                                          {&SpeedButton4, "SpeedButton4", "Y=F(x)", 113},
                                          {&SpeedButton5, "SpeedButton5", "расширеный Y=F(x)", 153}});
  // Hidden, but its handler still works: RedrawAfterLoad calls Button2Click directly.
  SpeedButton2->setVisible(false);
}

void SessionAnalyserWindow::BuildRangeStrip(QWidget* parent) {
  Panel19 = chart_views::RangeStrip(parent);
  auto* row = new QHBoxLayout(Panel19);
  row->setContentsMargins(16, 2, 16, 2);
  const auto label = [&](const char* name, const char* caption) {
    return chart_views::StripLabel(Panel19, name, caption);
  };
  SpinEdit19 = Editor("SpinEdit19", Panel19);
  SpinEdit20 = Editor("SpinEdit20", Panel19);
  row->addWidget(label("Label1", "Обрабатывать диапазон записей от"));
  row->addWidget(SpinEdit19);
  row->addWidget(label("Label2", "до"));
  row->addWidget(SpinEdit20);
  // The stretch takes the spare width, which keeps the labels and editors together at the left.
  row->addStretch(1);
}

// Gives each panel its own set of callbacks. Several of them capture this window, which is why the
// destructor deletes the panels while the window's members still exist.
chart_views::ViewPanelHost SessionAnalyserWindow::PanelHost() {
  chart_views::ViewPanelHost host;
  // range_ is read at the time of the call, so a redraw sees what the editors or popup items set
  // last.
  host.plotRows = [this] { return chart_views::YOfXRows{range_.start, range_.end, 0, 0, {}}; };
  // ProgressBar1 is made after the panels, so this must not be called while BuildViews runs.
  host.showPlotDone = [this] { ProgressBar1->setValue(100); };
  // Every entry draws a line; one outside the parameter list an empty one.
  host.sixLine = [this](chart_views::ChosenSeriesId series) -> std::optional<chart_views::ChartPoints> {
    return SixLineSeries(sampleTable_, series);
  };
  host.methodNames = MethodList;
  host.redraw = chart_views::RedrawRule::WhenChanged;
  return host;
}

void SessionAnalyserWindow::BuildViews(QWidget* area) {
  views_.sixLines = new chart_views::SixLinePanel(Model(1), *axisSync_, PanelHost(), area);
  // source_ reads from sampleTable_ itself, so a newly loaded file reaches both Y=F(x) panels
  // without handing them a new source.
  views_.yOfX = new chart_views::YOfXPanel(source_, Model(2), *axisSync_, PanelHost(), area);
  views_.extended = new chart_views::ExtendedPanel(source_, Model(3), *axisSync_, PanelHost(), area);
  // The axis editors show 0 until a file is loaded.
  for (LimitEditor* editor : views_.AxisEditors()) editor->SetText("0");
  // Every chart: black background, white axes, grid and labels.
  SixLines().Chart1->SetChartColours(chart_views::chart_colours::clBlack, chart_views::chart_colours::clWhite,
                                     chart_views::chart_colours::clWhite, chart_views::chart_colours::clWhite);
}

void SessionAnalyserWindow::BuildPages() {
  chart_views::AddResultPages(*this, Splitter1, 120, "Анализ все данных", Grid);
}

void SessionAnalyserWindow::BuildPopupMenus() {
  chart_views::RecordMenuSetup records;
  records.marks = chart_views::RecordMarks::NotSet();
  records.analyseMarkedRecords = [this](std::int32_t start, std::int32_t end) { AnalyseRecords(start, end); };
  records.showRecordValues = [this](std::int32_t record) { ShowRecord(record); };
  records.showPage = [this](int page) { ShowPage(page); };
  records.ranges = {{&range_, SpinEdit19, SpinEdit20, {"N9", "Диапазон обрабоки - Старт"},
                     {"N10", "Диапазон обрабоки - Стоп"}}};
  recordMenu_ = new chart_views::RecordMenu(SixLines().Chart1, std::move(records));
  const chart_views::RecordMenu& menu1 = *recordMenu_;
  PopupMenu1 = menu1.PopupMenu1;
  N1 = menu1.N1;
  N2 = menu1.N2;
  N3 = menu1.N3;
  N4 = menu1.N4;
  N9 = menu1.N9;
  N10 = menu1.N10;

  const auto valueMenu = [this](int chart, chart_views::ChartView* view, const char* name,
                                std::array<const char*, 6> items) {
    chart_views::ValueChartMenuSetup values;
    values.chart = chart;
    values.model = &Model(chart);
    values.chart2 = &Model(2);
    // Both value menus share one set of marks. A start set on Chart2 therefore also bounds a range
    // processed from Chart3, even if its X list shows another parameter.
    values.marks = &valueMarks_;
    // The chart number is captured by value because the callbacks live on after this function
    // returns.
    values.processValueRange = [this, chart](std::int32_t span) { ProcessRange(chart, span); };
    values.processValue = [this, chart](double value, std::int32_t span) { ProcessValueAt(chart, value, span); };
    values.showMessage = [this](const std::string& message) { Report(message); };
    values.menuName = name;
    // The array has six places but the calls below give four names; the remaining two are null
    // pointers.
    values.itemNames = items;
    return new chart_views::ValueChartMenu(view, std::move(values));
  };
  // ValueMenu subtracts 2 from the chart number to find its index, so Chart2's menu has to come
  // first.
  valueMenus_ = {valueMenu(2, YOfX().Chart2, "PopupMenu2", {"N5", "N6", "N7", "N8"}),
                 valueMenu(3, Extended().Chart3, "PopupMenu3", {"N11", "N12", "N13", "N14"})};
  // Copies the first four item pointers into the window's named members, so the order of the
  // addresses given below has to match the order of the menu's items.
  const auto take = [](const chart_views::ValueChartMenu& menu, QMenu*& popup, std::array<QAction**, 4> items) {
    popup = menu.Menu;
    for (std::size_t k = 0; k < items.size(); ++k) *items[k] = menu.Items[k];
  };
  take(ValueMenu(2), PopupMenu2, {&N5, &N6, &N7, &N8});
  take(ValueMenu(3), PopupMenu3, {&N11, &N12, &N13, &N14});
}

void SessionAnalyserWindow::ConnectHandlers() {
  connect(SpeedButton1, &QPushButton::clicked, this, &SessionAnalyserWindow::Button1Click);
  connect(SpeedButton2, &QPushButton::clicked, this, &SessionAnalyserWindow::Button2Click);
  connect(SpeedButton3, &QPushButton::clicked, this, &SessionAnalyserWindow::SpeedButton3Click);
  connect(SpeedButton4, &QPushButton::clicked, this, &SessionAnalyserWindow::SpeedButton4Click);
  connect(SpeedButton5, &QPushButton::clicked, this, &SessionAnalyserWindow::SpeedButton5Click);
  connect(PageControl1, &QTabWidget::currentChanged, this, &SessionAnalyserWindow::PageControl1Change);

  views_.BindAxisControls(*axisControls_);
  // Setting the text from code reaches these handlers just as typing does, so a program that
  // writes an editor also changes range_.
  connect(SpinEdit19, &LimitEditor::TextChanged, this, &SessionAnalyserWindow::SpinEdit19Change);
  connect(SpinEdit20, &LimitEditor::TextChanged, this, &SessionAnalyserWindow::SpinEdit20Change);
}

void SessionAnalyserWindow::FormCreate() {
  // Adds the maximised flag to the current state, so it takes effect when the window is shown; the
  // size set in the constructor is the one to return to.
  setWindowState(windowState() | Qt::WindowMaximized);

  const chart_views::SixLinePanel& six = SixLines();
  const chart_views::YOfXPanel& yOfX = YOfX();
  const chart_views::ExtendedPanel& extended = Extended();
  // The six-line lists choose series, the Y=F(x) lists parameters: the same entries either way.
  for (QComboBox* box : six.Lists()) {
    // Clearing and filling a list changes its current index, which would otherwise set off redraws
    // with half-filled lists. The blocker ends with each pass of the loop.
    const QSignalBlocker blocker(box);
    box->clear();
    for (std::size_t entry = 0; entry < ParameterList.size(); ++entry) {
      chart_views::AddSeries(box, Text(ParameterList[entry].text), SeriesOfEntry(static_cast<int>(entry)));
    }
  }
  for (QComboBox* box : {yOfX.ComboBox7, yOfX.ComboBox8, yOfX.ComboBox9, yOfX.ComboBox10, extended.ComboBox15,
                         extended.ComboBox11}) {
    const QSignalBlocker blocker(box);
    box->clear();
    for (std::size_t entry = 0; entry < ParameterList.size(); ++entry) {
      // The entries are added in the order of ParameterList, and ProcessRange and ProcessValueAt
      // later turn a list position back into a table slot. Sorting or filtering a list would break
      // that.
      chart_views::AddParameter(box, Text(ParameterList[entry].text), ParameterOfEntry(static_cast<int>(entry)));
    }
  }
  const std::array<QComboBox*, 6> lines = six.Lists();
  for (int line = 0; line < 6; ++line) SelectItem(lines[static_cast<std::size_t>(line)], line);
  // ComboBox8 and ComboBox15 are the X lists and both start on entry 2, the engine speed; the
  // other lists choose what is drawn against it.
  SelectItem(yOfX.ComboBox7, 0);
  SelectItem(yOfX.ComboBox8, 2);
  SelectItem(yOfX.ComboBox9, 1);
  SelectItem(yOfX.ComboBox10, 3);
  SelectItem(extended.ComboBox11, 0);
  SelectItem(extended.ComboBox15, 2);
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) {
    SetCell(grid, 0, 0, std::string(GridHeaderName));
    SetCell(grid, 0, 1, std::string(GridHeaderValue));
    // The header row looks like the fixed row it stands for.
    for (int column = 0; column < 2; ++column) grid->item(0, column)->setBackground(grid->palette().button());
  }
}

void SessionAnalyserWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void SessionAnalyserWindow::FormResize() {
  // The layouts place the editors, lists and boxes; the grids keep their column rule.
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) ShowColumnRule(grid);
}

// Fits all five grids, since those on hidden pages may have been fitted with a width borrowed from
// another page.
void SessionAnalyserWindow::PageControl1Change() {
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) ShowColumnRule(grid);
}

// Needs PageControl1 to have a current page: for a grid that is not visible, that page's width
// stands in for the grid's own.
void SessionAnalyserWindow::ShowColumnRule(QTableWidget* grid) {
  // A grid not laid out yet takes the width of the page it will fill.
  const int width = grid->isVisible() ? grid->width() : PageControl1->currentWidget()->width();
  chart_views::FitResultColumns(grid, width);
}

// Row 0 of `rows` stands for the heading and is not copied, so the loop starts at 1: 201 rows fill
// grid rows 1 to 200. `rows` must not be empty, because a row count of 0 would remove the heading
// as well.
void SessionAnalyserWindow::ShowGrid(QTableWidget* grid, const std::vector<GridRow>& rows) {
  grid->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 1; r < rows.size(); ++r) {
    SetCell(grid, static_cast<int>(r), 0, rows[r][0]);
    SetCell(grid, static_cast<int>(r), 1, rows[r][1]);
  }
  // New values may be wider than the value column was made for.
  ShowColumnRule(grid);
}

// ---------------------------------------------------------------------------------------------
// Loading.

void SessionAnalyserWindow::Button1Click() {
  // An empty name means the dialog was cancelled. That skips the load but not the redraw below, so
  // the table already held is drawn and analysed again and the range returns to the whole file.
  const std::string file = options_.openDialog(this);
  if (!file.empty()) {
    try {
      const SampleTable::LoadCounts counts = sampleTable_.Load(file);
      // Skipped records do not fail the load; the user is told their number and the valid ones are
      // shown.
      if (counts.skipped > 0) Report(SkippedRecordsText(counts.skipped));
    } catch (const PlatformError& error) {
      // The table keeps what it held, and so do the pages; nothing is redrawn, enabled or analysed.
      Report(error.what());
      return;
    }
    // The results of the file before are not this file's.
    chart_views::ClearResultPages(*this, 1);
  }
  RedrawAfterLoad();
}

void SessionAnalyserWindow::RedrawAfterLoad() {
  // An index, not a count: forty samples give 39.
  const std::int32_t last = sampleTable_.LastSampleIndex();

  // Every line from the chosen entries, computed before any chart changes.
  SixLines().DrawAllLines([this](chart_views::ChosenSeriesId series) { return SixLineSeries(sampleTable_, series); });
  // A series of the extended view with a method stays empty until the view is processed.
  YOfX().DrawAfterData1Load();
  Extended().DrawAfterData1Load();
  ProgressBar1->setValue(100);
  // Posts a deferred sync that brings the axis limits into the editors, so it follows the drawing
  // of all three charts.
  axisSync_->ResetAfterLoad();

  for (QPushButton* button : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) button->setEnabled(true);
  for (QWidget* control : views_.ControlsEnabledByLoad()) control->setEnabled(true);
  SpinEdit19->setEnabled(true);
  SpinEdit20->setEnabled(true);

  SpinEdit19->SetText("0");
  SpinEdit20->SetText(std::to_string(last));
  // Set directly as well, so the range covers the whole table whether or not setting the texts
  // raised a change.
  range_.start = 0;
  range_.end = last;

  Button2Click();
}

// Covers the whole table whatever range_ says; the range editors do not narrow this page.
void SessionAnalyserWindow::Button2Click() {
  AnalyzeSampleRange(sampleTable_, 0, sampleTable_.LastSampleIndex(), analysisResults_);
  ShowGrid(StringGrid1, FullAnalysisGrid(analysisResults_));
}

// ---------------------------------------------------------------------------------------------
// Views.

void SessionAnalyserWindow::SpeedButton3Click() {
  // Only switches panels. The other two view buttons also run their panel's own handler, which may
  // redraw lines. The old panels are hidden first, so two are not laid out side by side.
  Extended().Panel14->setVisible(false);
  YOfX().Panel9->setVisible(false);
  SixLines().Panel1->setVisible(true);
}

void SessionAnalyserWindow::SpeedButton4Click() {
  SixLines().Panel1->setVisible(false);
  Extended().Panel14->setVisible(false);
  YOfX().Panel9->setVisible(true);
  YOfX().SpeedButton4Click();
}

void SessionAnalyserWindow::SpeedButton5Click() {
  SixLines().Panel1->setVisible(false);
  YOfX().Panel9->setVisible(false);
  Extended().Panel14->setVisible(true);
  // The panel's handler also sets the methods back to raw data, so a processed series is drawn raw
  // after this click.
  Extended().SpeedButton5Click();
}

// ---------------------------------------------------------------------------------------------
// The popup items: record marks, record values, the full analysis of the marked range, the
// processing range, value marks and the processing statistics.

void SessionAnalyserWindow::MarkAnalysisStart(double bottomAxisValue) { recordMenu_->MarkStart(bottomAxisValue); }
void SessionAnalyserWindow::MarkAnalysisEnd(double bottomAxisValue) { recordMenu_->MarkEnd(bottomAxisValue); }
void SessionAnalyserWindow::AnalyseMarkedRecords() { recordMenu_->AnalyseMarkedRecords(); }
void SessionAnalyserWindow::ShowRecordValues(double bottomAxisValue) { recordMenu_->ShowRecordValues(bottomAxisValue); }
// The 0 is the position in records.ranges, which has one entry here; the flag chooses its start or
// its end.
void SessionAnalyserWindow::StartRangeAt(double bottomAxisValue) { recordMenu_->RangeEndAt(0, true, bottomAxisValue); }
void SessionAnalyserWindow::EndRangeAt(double bottomAxisValue) { recordMenu_->RangeEndAt(0, false, bottomAxisValue); }

// Accepts chart 2 or 3 only; for other numbers ValueMenu's at() throws std::out_of_range.
void SessionAnalyserWindow::ValueMarkAt(int chart, bool start, double bottomAxisValue) {
  ValueMenu(chart).ValueMarkAt(start, bottomAxisValue);
}

void SessionAnalyserWindow::ProcessValueRange(int chart) { ValueMenu(chart).ValueRangeStatisticsClick(); }

void SessionAnalyserWindow::ProcessValue(int chart, double bottomAxisValue) {
  ValueMenu(chart).ValueStatisticsAt(bottomAxisValue);
}

void SessionAnalyserWindow::ShowPage(int page) {
  PageControl1->setCurrentIndex(page);
  // Fitted explicitly because currentChanged is not raised when the page is already current. The
  // cast relies on each page being the grid itself; for a grid inside a container it would give
  // null.
  ShowColumnRule(qobject_cast<QTableWidget*>(PageControl1->widget(page)));
}

// Called by the record menu for marks in the right order; with reversed marks the menu just shows
// the page.
void SessionAnalyserWindow::AnalyseRecords(std::int32_t start, std::int32_t end) {
  // The other analyses write to the same analysisResults_, so the grid has to be filled before the
  // next one runs. Pages shown earlier are unaffected, as their cells hold finished texts.
  AnalyzeSampleRange(sampleTable_, start, end, analysisResults_);
  PageControl1->setTabText(TabSheet3, Text(AnalysisRangeCaption(start, end)));
  ShowGrid(StringGrid2, FullAnalysisGrid(analysisResults_));
}

// The record is not checked against the table: past the last sample the page still appears, with
// empty values but a time.
void SessionAnalyserWindow::ShowRecord(std::int32_t record) {
  const std::vector<GridRow> grid = RecordValuesGrid(sampleTable_, record);
  PageControl1->setTabText(TabSheet4, Text(RecordPageCaption(record)));
  ShowGrid(StringGrid3, grid);
}

void SessionAnalyserWindow::SpinEdit19Change() {
  // A negative start stays as typed; the loops begin at sample 0 all the same.
  range_.StartEdited(SpinEdit19->Text(), chart_views::RangeStartRule::AsTyped);
}

// An end past the last sample is kept as well: with forty samples, 100 stays 100 and the plots
// still stop at sample 39.
void SessionAnalyserWindow::SpinEdit20Change() { range_.EndEdited(SpinEdit20->Text()); }

// Computes statistics over the samples whose X lies between the value marks. range_ is not passed
// on, so samples outside the plotted records count too.
void SessionAnalyserWindow::ProcessRange(int chart, std::int32_t span) {
  const double start = valueMarks_.ProcessingStartValue;
  const double end = valueMarks_.ProcessingEndValue;
  // Equal or reversed marks compute nothing: the page is still opened, with the caption and rows
  // it had.
  if (start < end) {
    // The list position is translated into a slot of the sample table; the two are different
    // numberings.
    const std::int32_t xSlot = SlotOfParameterEntry(XList(chart)->currentIndex());
    ComputeStatsInRange(sampleTable_, xSlot, span, start, end, analysisResults_);
    PageControl1->setTabText(TabSheet1, Text(ProcessingRangeCaption(start, end)));
    ShowGrid(StringGrid4, ProcessingGrid(analysisResults_));
  }
  PageControl1->setCurrentIndex(TabSheet1);
  ShowColumnRule(StringGrid4);
}

void SessionAnalyserWindow::ProcessValueAt(int chart, double bottomAxisValue, std::int32_t span) {
  // The value under the pointer with its sign and exponent.
  const double value = chart_views::BottomAxisValueAtCursor(bottomAxisValue);
  const std::int32_t xSlot = SlotOfParameterEntry(XList(chart)->currentIndex());
  // Looks for the next X that occurs in the table, since the pointer rarely hits one exactly: at
  // -12.3 among whole numbers from -20 to 19 it finds -12. The span of the bottom axis goes along
  // because it sets how finely values are matched.
  const std::optional<double> found = FindValueAtOrAbove(sampleTable_, xSlot, span, value);
  if (!found) {
    // The message rounds the value to the digit that suits the axis span. Returning here leaves
    // the page, its caption and the current tab as they were.
    Report(chart_views::NoValueAtOrAboveText(chart_views::RoundBySpan(value, chart_views::SpanDigit(span))));
    return;
  }
  // Uses the X that was found, not the pointer's value, so at least the sample it came from can
  // match.
  ComputeStatsAtValue(sampleTable_, xSlot, span, *found, analysisResults_);
  PageControl1->setTabText(TabSheet5, Text(ValueCaption(*found)));
  ShowGrid(StringGrid5, ProcessingGrid(analysisResults_));
  PageControl1->setCurrentIndex(TabSheet5);
  ShowColumnRule(StringGrid5);
}

}  // namespace kovir::session_analyser
