/*
 * Draws a loaded sample table in three switchable chart views and fills five result grids with
 * statistics or record values taken from it. Button1Click loads a file, then RedrawAfterLoad
 * passes it on: points go into the chart models, the axes are reset, the controls are enabled and
 * the whole table is analysed. After that the handlers read the lists and boxes afresh and hand
 * their state to the view objects, while the popup actions turn the pointer's bottom-axis value
 * into marks and the marks into results. The choices made between those calls live in range_,
 * marks_ and valueMarks_. Control names count from 1 but the containers from 0, so ComboBox8 is
 * ComboBox[7].
 */
#include "session_analyser/ui/tform1.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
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
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/combo_box_fit.h"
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

using chart_views::AutoBox;
using chart_views::AxisEditor;
using chart_views::AxisSide;
using chart_views::ChartView;
using chart_views::LimitEditor;
using chart_views::Named;
using chart_views::SelectItem;
using chart_views::Text;
using chart_views::ListRow;
using chart_views::AxisStrip;
using chart_views::ViewPanel;
using chart_views::ListPanel;

namespace {

// The result pages, by their index in PageControl1.
constexpr int TabSheet2 = 0;  // "Анализ все данных"
constexpr int TabSheet3 = 1;  // "Анализ (от CT до КН)"
constexpr int TabSheet4 = 2;  // "Запись №"
constexpr int TabSheet1 = 3;  // "Обработка (от СТ до КН)"
constexpr int TabSheet5 = 4;  // "Значение"

// A limit editor starts at "0" and disabled; RedrawAfterLoad enables it, so no limit can be typed
// before the first load.
LimitEditor* Editor(const QString& name, QWidget* parent) {
  auto* editor = Named(new LimitEditor(parent), name);
  editor->SetText("0");
  editor->setEnabled(false);
  return editor;
}

// Makes a read-only table of two columns. Both Qt headers are hidden because row 0 serves as the
// header: FormCreate writes it and ShowGrid leaves it alone.
QTableWidget* Grid(const QString& name, int rows, QWidget* parent) {
  auto* grid = Named(new QTableWidget(rows, 2, parent), name);
  grid->horizontalHeader()->setVisible(false);
  grid->verticalHeader()->setVisible(false);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont font = grid->font();
  font.setBold(true);
  font.setPixelSize(16);
  grid->setFont(font);
  return grid;
}

// QTableWidget returns null for a cell that was never set, so the first write creates the item.
// Later writes change only its text, which keeps the item's other properties, such as its
// background.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) {
    grid->setItem(row, column, new QTableWidgetItem(Text(text)));
  } else {
    item->setText(Text(text));
  }
}

}  // namespace

// Delegates with the program's own options; a caller with other options uses the constructor
// below.
TForm1::TForm1() : TForm1(chart_views::ProgramWindowOptions<TForm1Options>()) {}

// The order of construction matters. The options are completed before anything can report or open
// a dialog, the models exist before the controller and views that refer to them, and the widgets
// exist before ConnectHandlers and FormCreate use them.
TForm1::TForm1(TForm1Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  chart_views::CompleteWindowOptions(options_, this, OpenDialog1Filter);
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых из программы KOVIR RAZORADODOD (версия 1.1)"));
  resize(1116, 769);

  // Created before axisSync_, which receives a reference to these timers.
  timers_ = std::make_unique<QtTimers>();
  charts_[0] = std::make_unique<chart_views::ChartModel>(6);
  charts_[1] = std::make_unique<chart_views::ChartModel>(3);
  charts_[2] = std::make_unique<chart_views::ChartModel>(3);
  // The controller takes four axis sets. This window has three charts, so the last place is null.
  axisSync_ = std::make_unique<chart_views::AxisSyncController>(
      chart_views::AnalyserKind::Session,
      std::array<chart_views::ChartAxes*, 4>{charts_[0].get(), charts_[1].get(), charts_[2].get(), nullptr},
      *timers_, [this](const std::string& message) { Report(message); });
  axisControls_ = std::make_unique<chart_views::AxisControls>(*axisSync_);
  sixLines_ = std::make_unique<chart_views::SixLineView>(Model(1), *axisSync_);
  yOfX_ = std::make_unique<chart_views::YOfXView>(source_, Model(2), *axisSync_,
                                                     chart_views::RedrawRule::WhenChanged);
  extended_ = std::make_unique<chart_views::ExtendedYOfXView>(source_, Model(3), *axisSync_,
                                                                 chart_views::RedrawRule::WhenChanged);

  // BuildWindow needs the models, because each ChartView is made on one. ConnectHandlers
  // dereferences the finished widgets, and FormCreate fills the lists last.
  BuildWindow();
  chart_views::FitComboBoxes(*this);
  ConnectHandlers();
  FormCreate();
}

// Takes the widget tree down by hand instead of leaving it to the QMainWindow base, whose
// destructor runs only after the members of this class are gone.
TForm1::~TForm1() {
  // The chart views show the models and the controls are bound to the controller: the widgets go
  // first, then what they show.
  delete takeCentralWidget();
  // These four were built with a reference to *axisSync_, so the controller is released after
  // them. Its timers and chart models are still alive here, since they go with the remaining
  // members.
  axisControls_.reset();
  extended_.reset();
  yOfX_.reset();
  sixLines_.reset();
  axisSync_.reset();
}

// Charts are numbered from 1, so Model(3) is charts_[2]. The checked at() throws for a number
// outside the container instead of reading past it.
const chart_views::ChartModel& TForm1::ChartModel(int chart) const { return *charts_.at(chart - 1); }
chart_views::ChartModel& TForm1::Model(int chart) { return *charts_.at(chart - 1); }

// Messages from loading, axis handling and processing pass through here, so whoever supplies
// options_.showMessage decides how they appear.
void TForm1::Report(const std::string& message) { options_.showMessage(message); }

// ---------------------------------------------------------------------------------------------
// The window's controls.

void TForm1::BuildWindow() {
  // Splitter1 must be set before BuildPages uses it, and BuildPages must run before PlaceSplitter,
  // which takes PageControl1.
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

void TForm1::BuildToolbar(QWidget* parent) {
  // The toolbar gets the address of each button member, so the SpeedButton pointers can be used
  // only after this call.
  Panel8 = chart_views::Toolbar(parent, {{&SpeedButton1, "SpeedButton1", "Открыть", 137},
                                          {&SpeedButton2, "SpeedButton2", "Анализ", 113},
                                          {&SpeedButton3, "SpeedButton3", "6-ть графиков", 137},
                                          {&SpeedButton4, "SpeedButton4", "Y=F(x)", 113},
                                          {&SpeedButton5, "SpeedButton5", "расширеный Y=F(x)", 153}});
  // The analysis button stays hidden; RedrawAfterLoad calls Button2Click itself at the end of each
  // redraw.
  SpeedButton2->setVisible(false);
}

void TForm1::BuildRangeStrip(QWidget* parent) {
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
  row->addStretch(1);
}

void TForm1::BuildViews(QWidget* area) {
  // SpinEdit holds the 18 axis limit editors only. SpinEdit19 and SpinEdit20 are separate members,
  // because they set the record range and are not bound to an axis.
  for (int k = 1; k <= 18; ++k) SpinEdit.push_back(Editor(QStringLiteral("SpinEdit%1").arg(k), area));
  chart_views::AddViewBoxes(area, CheckBox, CB_V, CB_A);
  // There are no lists 12, 13 and 14, so ComboBox[11] to ComboBox[13] stay null. Loops over this
  // container must name the lists they want, as the one below does.
  ComboBox.assign(18, nullptr);
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18}) {
    auto* box = Named(new QComboBox(area), QStringLiteral("ComboBox%1").arg(k));
    // With this policy the size hint comes from the minimum length and not from the longest entry,
    // so long parameter names do not widen the whole panel.
    box->setMinimumContentsLength(24);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox[k - 1] = box;
  }
  // The span covers the first six lists, one for each line of the six-line view.
  chart_views::ColourSixLineLists(std::span<QComboBox* const, 6>(ComboBox.data(), 6));
  // Before a load there is nothing to draw; RedrawAfterLoad enables these lists.
  for (int k = 0; k < 6; ++k) ComboBox[k]->setEnabled(false);

  // Takes control numbers counted from 1: strip("Panel6", 5, 3, 6, false) joins SpinEdit[4],
  // CheckBox[2] and SpinEdit[5].
  const auto strip = [&](const char* name, int first, int autoBox, int second, bool vertical) {
    return AxisStrip(area, name, SpinEdit[first - 1], CheckBox[autoBox - 1], SpinEdit[second - 1], vertical, 2);
  };
  // List and box numbers run apart after 7, hence two arguments: row(9, 8) pairs ComboBox[8] with
  // CB_A[7] and CB_V[7]. A box number of 0 makes a row with the list alone.
  const auto row = [&](int list, int boxes) {
    return boxes > 0 ? ListRow{ComboBox[list - 1], CB_A[boxes - 1], CB_V[boxes - 1]} : ListRow{ComboBox[list - 1]};
  };
  const auto chart = [&](int number) {
    ChartView* view = chart_views::ChartPlace(Model(number), QStringLiteral("Chart%1").arg(number), area);
    return view;
  };

  // Six-line view: under the chart the bottom axis strip, then the lists in two halves.
  QWidget* panel3 = Named(new QWidget(area), "Panel3");
  auto* panel3Layout = new QVBoxLayout(panel3);
  panel3Layout->setContentsMargins(0, 0, 0, 0);
  panel3Layout->setSpacing(0);
  panel3Layout->addWidget(strip("Panel6", 5, 3, 6, false));
  auto* halves = new QHBoxLayout;
  halves->addWidget(ListPanel(panel3, "Panel4", {row(1, 1), row(2, 2), row(3, 3)}, 2), 1);
  halves->addWidget(ListPanel(panel3, "Panel5", {row(4, 4), row(5, 5), row(6, 6)}, 2), 1);
  panel3Layout->addLayout(halves);
  Chart1 = chart(1);
  Panel1 = ViewPanel(area, "Panel1", Chart1, strip("Panel7", 1, 1, 2, true), strip("Panel2", 3, 2, 4, true), {panel3});

  Chart2 = chart(2);
  // List 8 chooses X and has no boxes. Lists 7, 9 and 10 choose the three Y series and use boxes
  // 7, 8 and 9, the same pairing that ConnectHandlers and Chart2Controls rely on.
  Panel9 = ViewPanel(area, "Panel9", Chart2, strip("Panel10", 7, 4, 8, true), strip("Panel13", 11, 6, 12, true),
                     {ListPanel(area, "Panel11", {row(7, 7), row(8, 0), row(9, 8), row(10, 9)}, 2),
                      strip("Panel12", 9, 5, 10, false)});

  Chart3 = chart(3);
  // Lists 11 and 15 choose Y and X for the whole chart. The three series differ by their method,
  // so the boxes 10 to 12 stand beside lists 16 to 18.
  Panel14 = ViewPanel(area, "Panel14", Chart3, strip("Panel18", 17, 7, 18, true), strip("Panel15", 13, 8, 14, true),
                      {ListPanel(area, "Panel17", {row(11, 0), row(15, 0), row(16, 10), row(17, 11), row(18, 12)}, 2),
                       strip("Panel16", 15, 9, 16, false)});

  // The window starts in the six-line view. The three view buttons keep the same rule of one
  // visible panel.
  Panel9->setVisible(false);
  Panel14->setVisible(false);

  // Every chart: black background, white axes, grid and labels.
  chart_views::StyleChart1(*Chart1);
  Chart1->SetChartColours(chart_views::chart_colours::clBlack, chart_views::chart_colours::clWhite,
                          chart_views::chart_colours::clWhite, chart_views::chart_colours::clWhite);
  chart_views::StyleChart2(*Chart2);
  chart_views::StyleChart3(*Chart3);
}

void TForm1::BuildPages() {
  // Grid is handed over as the maker of the result tables. FormCreate dereferences StringGrid1 to
  // StringGrid5, so this has to run before it.
  chart_views::AddResultPages(*this, Splitter1, 120, "Анализ все данных", Grid);
}

void TForm1::BuildPopupMenus() {
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  PopupMenu2 = Named(new QMenu(this), "PopupMenu2");
  PopupMenu3 = Named(new QMenu(this), "PopupMenu3");
  // Action Nk is kept at N[k - 1]. The captions of N3, N7 and N13 given below are only initial
  // ones: setting a mark replaces them.
  N.assign(14, nullptr);
  const auto item = [&](QMenu* menu, int k, const char* caption) {
    N[k - 1] = Named(menu->addAction(QString::fromUtf8(caption)), QStringLiteral("N%1").arg(k));
  };
  item(PopupMenu1, 1, "Стартовая позиция");
  item(PopupMenu1, 2, "Конечная позиция");
  item(PopupMenu1, 3, "Анализ (от CT до КН)");
  item(PopupMenu1, 4, "Значения записи");
  item(PopupMenu1, 9, "Диапазон обрабоки - Старт");
  item(PopupMenu1, 10, "Диапазон обрабоки - Стоп");
  item(PopupMenu2, 5, "Начальное значение");
  item(PopupMenu2, 6, "Конечное значение");
  item(PopupMenu2, 7, "Обработка от СТ до КН");
  item(PopupMenu2, 8, "Значение");
  item(PopupMenu3, 11, "Начальное значение");
  item(PopupMenu3, 12, "Конечное значение");
  item(PopupMenu3, 13, "Обработка от СТ до КН");
  item(PopupMenu3, 14, "Значение");
}

void TForm1::ConnectHandlers() {
  connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(SpeedButton2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(SpeedButton3, &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
  connect(SpeedButton4, &QPushButton::clicked, this, &TForm1::SpeedButton4Click);
  connect(SpeedButton5, &QPushButton::clicked, this, &TForm1::SpeedButton5Click);
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

  // The line number is captured by value, since each lambda runs long after the loop has ended.
  for (int line = 1; line <= 6; ++line) {
    connect(ComboBox[line - 1], &QComboBox::currentIndexChanged, this, [this, line] { RefillChartSeries(line); });
    connect(CB_V[line - 1], &QCheckBox::toggled, this, [this, line] { sixLines_->VisibilityClick(line - 1, CB_V[line - 1]->isChecked()); });
    connect(CB_A[line - 1], &QCheckBox::toggled, this, &TForm1::CB1_AClick);
  }
  // Maps series 0, 1 and 2 to lists 7, 9 and 10, skipping list 8, which holds X. The boxes have no
  // such gap: series 1 uses ComboBox[8] but CB_V[7] and CB_A[7].
  const int yLists[] = {7, 9, 10};
  for (int series = 0; series < 3; ++series) {
    connect(ComboBox[yLists[series] - 1], &QComboBox::currentIndexChanged, this,
            [this, series] { ComboBoxYChange(series); });
    connect(CB_V[6 + series], &QCheckBox::toggled, this, [this, series] { yOfX_->VisibilityClick(series, Chart2Controls()); });
    connect(CB_A[6 + series], &QCheckBox::toggled, this, [this] { yOfX_->CB7_AClick(Chart2Controls()); });
    connect(CB_V[9 + series], &QCheckBox::toggled, this, [this, series] { extended_->VisibilityClick(series, CB_V[9 + series]->isChecked()); });
    connect(CB_A[9 + series], &QCheckBox::toggled, this, [this] { extended_->CB10_AClick(Chart3Controls()); });
  }
  connect(ComboBox[7], &QComboBox::currentIndexChanged, this, &TForm1::ComboBox8Change);
  // These five lists share one handler, because it reads the state of the whole view and need not
  // know which list changed.
  for (int k : {11, 15, 16, 17, 18}) {
    connect(ComboBox[k - 1], &QComboBox::currentIndexChanged, this, &TForm1::ComboBox15Change);
  }

  // The control number is cast straight to the enumerator, so the order of AxisEditor and AutoBox
  // must follow the numbering of SpinEdit and CheckBox. Reordering either enum would bind the
  // controls to other axes.
  for (int k = 1; k <= 18; ++k) axisControls_->Bind(static_cast<AxisEditor>(k - 1), SpinEdit[k - 1]);
  for (int k = 1; k <= 9; ++k) axisControls_->Bind(static_cast<AutoBox>(k - 1), CheckBox[k - 1]);
  connect(SpinEdit19, &LimitEditor::TextChanged, this, &TForm1::SpinEdit19Change);
  connect(SpinEdit20, &LimitEditor::TextChanged, this, &TForm1::SpinEdit20Change);

  popups_ = {new chart_views::ChartPopup(Chart1, PopupMenu1), new chart_views::ChartPopup(Chart2, PopupMenu2),
             new chart_views::ChartPopup(Chart3, PopupMenu3)};
  // Wraps a handler that needs a position on the bottom axis. The value is read from the chart's
  // popup when the action is triggered, not when it is connected, so each use gets the current
  // one. N3, N7 and N13 are connected directly because they work from stored marks.
  const auto at = [this](int chart, void (TForm1::*handler)(double)) {
    return [this, chart, handler] { (this->*handler)(popups_[chart - 1]->BottomValue()); };
  };
  connect(N[0], &QAction::triggered, this, at(1, &TForm1::N1Click));
  connect(N[1], &QAction::triggered, this, at(1, &TForm1::N2Click));
  connect(N[2], &QAction::triggered, this, &TForm1::N3Click);
  connect(N[3], &QAction::triggered, this, at(1, &TForm1::N4Click));
  connect(N[8], &QAction::triggered, this, at(1, &TForm1::N9Click));
  connect(N[9], &QAction::triggered, this, at(1, &TForm1::N10Click));
  connect(N[4], &QAction::triggered, this, at(2, &TForm1::N5Click));
  connect(N[5], &QAction::triggered, this, at(2, &TForm1::N6Click));
  connect(N[6], &QAction::triggered, this, &TForm1::N7Click);
  connect(N[7], &QAction::triggered, this, at(2, &TForm1::N8Click));
  connect(N[10], &QAction::triggered, this, at(3, &TForm1::N11Click));
  connect(N[11], &QAction::triggered, this, at(3, &TForm1::N12Click));
  connect(N[12], &QAction::triggered, this, &TForm1::N13Click);
  connect(N[13], &QAction::triggered, this, at(3, &TForm1::N14Click));
}

// Fills the lists and gives the controls their starting state. It runs once, after the handlers
// are connected, which is why filling must not raise signals.
void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);

  for (int k = 1; k <= 10; ++k) ComboBox[k - 1]->clear();
  for (QComboBox* box : {ComboBox[0], ComboBox[1], ComboBox[2], ComboBox[3], ComboBox[4], ComboBox[5], ComboBox[6],
                         ComboBox[7], ComboBox[8], ComboBox[9], ComboBox[14], ComboBox[10]}) {
    // Adding the first entry to an empty QComboBox moves its index from -1 to 0 and emits
    // currentIndexChanged. Unblocked, that would start redraws while the other lists are still
    // empty.
    const QSignalBlocker blocker(box);
    for (const ParameterListEntry& entry : ParameterList) box->addItem(Text(entry.text));
  }
  for (int line = 1; line <= 6; ++line) SelectItem(ComboBox[line - 1], line - 1);
  SelectItem(ComboBox[6], 0);
  // Entry 2 is the starting X here and in list 15, so both Y=F(x) views open with the same X.
  SelectItem(ComboBox[7], 2);
  SelectItem(ComboBox[8], 1);
  SelectItem(ComboBox[9], 3);
  SelectItem(ComboBox[10], 0);
  SelectItem(ComboBox[14], 2);
  for (int k : {16, 17, 18}) {
    // The blocker lives to the end of the loop body, so it covers setCurrentIndex as well as the
    // filling.
    const QSignalBlocker blocker(ComboBox[k - 1]);
    for (std::string_view method : MethodList) ComboBox[k - 1]->addItem(Text(method));
    ComboBox[k - 1]->setCurrentIndex(0);
  }
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) {
    // Row 0 is written only here. ShowGrid starts at row 1 and depends on this header being in
    // place.
    SetCell(grid, 0, 0, std::string(GridHeaderName));
    SetCell(grid, 0, 1, std::string(GridHeaderValue));
    // The header row looks like the fixed row it stands for.
    for (int column = 0; column < 2; ++column) grid->item(0, column)->setBackground(grid->palette().button());
  }
}

// The base class handles the event first, then the result columns are fitted again.
void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TForm1::FormResize() {
  // The layouts place the editors, lists and boxes; the grids keep their column rule.
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) ShowColumnRule(grid);
}

void TForm1::PageControl1Change() {
  // All five grids are fitted again, because one that was hidden took its width from the page
  // shown at that time.
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) ShowColumnRule(grid);
}

void TForm1::ShowColumnRule(QTableWidget* grid) {
  // A grid not laid out yet takes the width of the page it will fill.
  const int width = grid->isVisible() ? grid->width() : PageControl1->currentWidget()->width();
  chart_views::FitResultColumns(grid, width);
}

void TForm1::ShowGrid(QTableWidget* grid, const std::vector<GridRow>& rows) {
  // The row count includes the header, so rows must contain a header row too, although its text is
  // not copied. Five rows give a grid of five and write rows 1 to 4; an empty vector would remove
  // the header, which nothing writes again.
  grid->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 1; r < rows.size(); ++r) {
    SetCell(grid, static_cast<int>(r), 0, rows[r][0]);
    SetCell(grid, static_cast<int>(r), 1, rows[r][1]);
  }
  // New values may be wider than the value column was made for.
  ShowColumnRule(grid);
}

// Gives -1 when the list has no selected entry, as QComboBox does.
int TForm1::EntryOf(const QComboBox* box) const { return box->currentIndex(); }

// ---------------------------------------------------------------------------------------------
// Loading.

void TForm1::Button1Click() {
  // An empty name means that no file was chosen, and the load is skipped.
  const std::string file = options_.openDialog(this);
  if (!file.empty()) {
    try {
      // Skipped records do not fail the load: their number is reported and the records that were
      // read are drawn.
      const SampleTable::LoadCounts counts = sampleTable_.Load(file);
      if (counts.skipped > 0) Report(SkippedRecordsText(counts.skipped));
    } catch (const PlatformError& error) {
      // The table keeps what it held; nothing is redrawn, enabled or analysed.
      Report(error.what());
      return;
    }
  }
  // Also reached when no file was chosen. The table already held is then drawn again, and the
  // record range and axes are reset as after a load.
  RedrawAfterLoad();
}

void TForm1::RedrawAfterLoad() {
  const std::int32_t last = sampleTable_.LastSampleIndex();

  // Every line from the chosen entries, computed before any chart changes.
  std::array<chart_views::ChartPoints, 6> lines;
  for (int line = 1; line <= 6; ++line) lines[line - 1] = SixLineSeries(sampleTable_, EntryOf(ComboBox[line - 1]));
  for (int line = 0; line < 6; ++line) {
    // The points are moved into the model, so the lines array must not be read after this loop.
    Model(1).SetPoints(line, std::move(lines[line]));
    Model(1).SetShown(line, true);
  }
  // A series of the extended view with a method stays empty until the view is processed.
  yOfX_->DrawAfterData1Load(Chart2Controls());
  extended_->DrawAfterData1Load(Chart3Controls());
  ProgressBar1->setValue(100);
  // Comes after all three models have received their points, so that the axes are reset for the
  // new data.
  axisSync_->ResetAfterLoad();

  for (QPushButton* button : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) button->setEnabled(true);
  for (int line = 0; line < 6; ++line) ComboBox[line]->setEnabled(true);
  for (QCheckBox* box : CB_V) box->setEnabled(true);
  for (QCheckBox* box : CB_A) box->setEnabled(true);
  for (LimitEditor* editor : SpinEdit) editor->setEnabled(true);
  SpinEdit19->setEnabled(true);
  SpinEdit20->setEnabled(true);
  for (QCheckBox* box : CheckBox) box->setEnabled(true);

  SpinEdit19->SetText("0");
  SpinEdit20->SetText(std::to_string(last));
  // The range is also set directly, so it does not depend on whether the editors report a change
  // of text.
  range_.start = 0;
  range_.end = last;

  // Fills the first result page, so the statistics of the whole table are there without a further
  // click.
  Button2Click();
}

void TForm1::Button2Click() {
  // Covers the whole table whatever range_ says. The four analyses share analysisResults_, and
  // each turns it into grid text at once, so the next one can overwrite it without changing a page
  // already filled.
  AnalyzeSampleRange(sampleTable_, 0, sampleTable_.LastSampleIndex(), analysisResults_);
  ShowGrid(StringGrid1, FullAnalysisGrid(analysisResults_));
}

// ---------------------------------------------------------------------------------------------
// Views.

void TForm1::SpeedButton3Click() {
  // The other panels are hidden first, so two views are never visible together. Nothing is
  // redrawn, unlike in the other two view buttons: this chart is filled at load and whenever one
  // of its lists changes.
  Panel14->setVisible(false);
  Panel9->setVisible(false);
  Panel1->setVisible(true);
}

// Collects the state of the Y=F(x) controls at the moment of the call. Series s takes its boxes
// from index 6 + s, while its entry comes from list 7, 9 or 10.
chart_views::YOfXControls TForm1::Chart2Controls() const {
  chart_views::YOfXControls controls;
  controls.xItem = EntryOf(ComboBox[7]);
  controls.yItems = {EntryOf(ComboBox[6]), EntryOf(ComboBox[8]), EntryOf(ComboBox[9])};
  for (std::size_t s = 0; s < 3; ++s) {
    controls.visible[s] = CB_V[6 + s]->isChecked();
    controls.rightAxis[s] = CB_A[6 + s]->isChecked();
  }
  controls.xCaption = ComboBox[7]->currentText().toStdString();
  return controls;
}

// Collects the state of the extended view. Series s takes its method from ComboBox[15 + s] and its
// boxes from index 9 + s, so series 0 is list 16 with boxes 10.
chart_views::ExtendedControls TForm1::Chart3Controls() const {
  chart_views::ExtendedControls controls;
  controls.xItem = EntryOf(ComboBox[14]);
  controls.yItem = EntryOf(ComboBox[10]);
  for (std::size_t s = 0; s < 3; ++s) {
    controls.methods[s] = EntryOf(ComboBox[15 + s]);
    controls.visible[s] = CB_V[9 + s]->isChecked();
    controls.rightAxis[s] = CB_A[9 + s]->isChecked();
  }
  controls.xCaption = ComboBox[14]->currentText().toStdString();
  controls.yCaption = ComboBox[10]->currentText().toStdString();
  return controls;
}

// Built anew for each redraw. Editing SpinEdit19 or SpinEdit20 changes only range_, so the charts
// follow at the next redraw that passes these rows.
chart_views::YOfXRows TForm1::PlotRows() const { return {range_.start, range_.end, 0, 0, {}}; }

void TForm1::SpeedButton4Click() {
  Panel1->setVisible(false);
  Panel14->setVisible(false);
  Panel9->setVisible(true);
  yOfX_->SpeedButton4Click(Chart2Controls(), PlotRows());
  ProgressBar1->setValue(100);
}

void TForm1::ComboBoxYChange(int series) {
  yOfX_->YListChange(series, Chart2Controls(), PlotRows());
  ProgressBar1->setValue(100);
}

void TForm1::ComboBox8Change() {
  yOfX_->ComboBox8Change(Chart2Controls(), PlotRows());
  ProgressBar1->setValue(100);
}

void TForm1::SpeedButton5Click() {
  Panel1->setVisible(false);
  Panel9->setVisible(false);
  Panel14->setVisible(true);
  // The methods go back to entry 0 each time the view is opened. This must precede Chart3Controls,
  // which reads the lists for the redraw.
  for (int k : {16, 17, 18}) SelectItem(ComboBox[k - 1], 0);
  extended_->SpeedButton5Click(Chart3Controls(), PlotRows());
  ProgressBar1->setValue(100);
}

void TForm1::ComboBox15Change() {
  // Passes the whole state, since the change may have come from X, Y or any of the three methods.
  extended_->ComboBox15Change(Chart3Controls(), PlotRows());
  ProgressBar1->setValue(100);
}

// ---------------------------------------------------------------------------------------------
// Six-line view.

void TForm1::RefillChartSeries(int line) {
  // Lines are numbered from 1 as in the control names, while the view and the box containers count
  // from 0.
  const auto series = static_cast<std::size_t>(line - 1);
  const bool visible = CB_V[series]->isChecked();
  // For a hidden line the table is not read: an empty series is passed and the progress bar is
  // left as it was.
  sixLines_->Refill(series, visible, CB_A[series]->isChecked(),
                    visible ? SixLineSeries(sampleTable_, EntryOf(ComboBox[series])) : chart_views::ChartPoints{});
  if (visible) ProgressBar1->setValue(100);
}

// One handler serves all six axis boxes, so it passes the state of every line and not just the one
// clicked.
void TForm1::CB1_AClick() {
  std::array<bool, 6> visible{};
  std::array<bool, 6> rightAxis{};
  for (std::size_t line = 0; line < 6; ++line) {
    visible[line] = CB_V[line]->isChecked();
    rightAxis[line] = CB_A[line]->isChecked();
  }
  sixLines_->CB1_AClick(visible, rightAxis);
}

// ---------------------------------------------------------------------------------------------
// Record marks, record values, the full analysis of the marked range.

void TForm1::N1Click(double bottomAxisValue) {
  // The caption of N3 is renewed only when the mark was accepted; a refused one leaves the menu as
  // it was.
  if (marks_.MarkStart(bottomAxisValue)) N[2]->setText(Text(marks_.N3Caption()));
}

void TForm1::N2Click(double bottomAxisValue) {
  if (marks_.MarkEnd(bottomAxisValue)) N[2]->setText(Text(marks_.N3Caption()));
}

void TForm1::N3Click() {
  const std::int32_t start = marks_.AnalysisStartRecord();
  const std::int32_t end = marks_.AnalysisEndRecord();
  // Marks that do not allow an analysis leave the caption and grid of the page as they were, but
  // the page is still opened below.
  if (RecordMarksAllowAnalysis(start, end)) {
    AnalyzeSampleRange(sampleTable_, start, end, analysisResults_);
    PageControl1->setTabText(TabSheet3, Text(AnalysisRangeCaption(start, end)));
    ShowGrid(StringGrid2, FullAnalysisGrid(analysisResults_));
  }
  PageControl1->setCurrentIndex(TabSheet3);
  // The grid is measured again once its page is current, because while hidden it took the width of
  // another page.
  ShowColumnRule(StringGrid2);
}

void TForm1::N4Click(double bottomAxisValue) {
  // Without a record at the pointer the page opens with what it showed before. Otherwise the
  // values are collected first, then the tab caption and the grid are changed together.
  if (const auto record = chart_views::RecordAtCursor(bottomAxisValue)) {
    const std::vector<GridRow> grid = RecordValuesGrid(sampleTable_, *record);
    PageControl1->setTabText(TabSheet4, Text(RecordPageCaption(*record)));
    ShowGrid(StringGrid3, grid);
  }
  PageControl1->setCurrentIndex(TabSheet4);
  ShowColumnRule(StringGrid3);
}

// ---------------------------------------------------------------------------------------------
// Processing range.

void TForm1::N9Click(double bottomAxisValue) {
  // The flag chooses the end of the range: true sets the start, false in N10Click the end. The
  // editor is updated only when a record comes back.
  if (const auto record = range_.SetFromCursor(true, bottomAxisValue)) SpinEdit19->SetText(std::to_string(*record));
}

void TForm1::N10Click(double bottomAxisValue) {
  if (const auto record = range_.SetFromCursor(false, bottomAxisValue)) SpinEdit20->SetText(std::to_string(*record));
}

void TForm1::SpinEdit19Change() {
  // A negative start stays as typed; the loops begin at sample 0 all the same.
  range_.StartEdited(SpinEdit19->Text(), chart_views::RangeStartRule::AsTyped);
}

// Only range_ changes here; no chart is redrawn while the user types.
void TForm1::SpinEdit20Change() { range_.EndEdited(SpinEdit20->Text()); }

// ---------------------------------------------------------------------------------------------
// Value marks and the processing statistics.

void TForm1::ValueMarkAt(int chart, bool start, double bottomAxisValue) {
  if (const auto error = chart_views::ValueMarkAt(valueMarks_, Model(2), chart, start, bottomAxisValue)) {
    Report(*error);
    return;
  }
  // N[6] is N7 in the menu of chart 2 and N[12] is N13 in that of chart 3. The marks themselves
  // are one shared set, so a new mark counts for both charts although only one caption changes.
  N[chart == 2 ? 6 : 12]->setText(Text(valueMarks_.ProcessingCaption()));
}

// Both menus lead to the same three methods and differ only in the chart number, 2 or 3, which
// selects the X list and the bottom axis used there.
void TForm1::N5Click(double bottomAxisValue) { ValueMarkAt(2, true, bottomAxisValue); }
void TForm1::N6Click(double bottomAxisValue) { ValueMarkAt(2, false, bottomAxisValue); }
void TForm1::N11Click(double bottomAxisValue) { ValueMarkAt(3, true, bottomAxisValue); }
void TForm1::N12Click(double bottomAxisValue) { ValueMarkAt(3, false, bottomAxisValue); }
void TForm1::N7Click() { ProcessValueRange(2); }
void TForm1::N13Click() { ProcessValueRange(3); }
void TForm1::N8Click(double bottomAxisValue) { ProcessValue(2, bottomAxisValue); }
void TForm1::N14Click(double bottomAxisValue) { ProcessValue(3, bottomAxisValue); }

void TForm1::ProcessValueRange(int chart) {
  const double start = valueMarks_.ProcessingStartValue;
  const double end = valueMarks_.ProcessingEndValue;
  // The start must be strictly below the end: marks at 1000 and 2000 are processed, two marks at
  // 1000 are not. In that case the page opens with its earlier content.
  if (start < end) {
    const chart_views::AxisModel& bottom = Model(chart).Axis(AxisSide::Bottom);
    // The span comes from the axis limits now in force, so zooming the chart can change the
    // statistics computed for the same marks.
    const std::int32_t span = chart_views::AxisSpan(bottom.Minimum(), bottom.Maximum());
    // ComboBox[7] is the X list of chart 2 and ComboBox[14] that of chart 3. The list entry is
    // translated because the sample table is addressed by slot, not by list position.
    const std::int32_t xSlot = SlotOfParameterEntry(EntryOf(ComboBox[chart == 2 ? 7 : 14]));
    ComputeStatsInRange(sampleTable_, xSlot, span, start, end, analysisResults_);
    PageControl1->setTabText(TabSheet1, Text(ProcessingRangeCaption(start, end)));
    ShowGrid(StringGrid4, ProcessingGrid(analysisResults_));
  }
  PageControl1->setCurrentIndex(TabSheet1);
  ShowColumnRule(StringGrid4);
}

void TForm1::ProcessValue(int chart, double bottomAxisValue) {
  // The value under the pointer with its sign and exponent.
  const double value = chart_views::BottomAxisValueAtCursor(bottomAxisValue);
  const chart_views::AxisModel& bottom = Model(chart).Axis(AxisSide::Bottom);
  const std::int32_t span = chart_views::AxisSpan(bottom.Minimum(), bottom.Maximum());
  const std::int32_t xSlot = SlotOfParameterEntry(EntryOf(ComboBox[chart == 2 ? 7 : 14]));
  // The search starts from the pointer's value because a click rarely hits a sample exactly.
  const std::optional<double> found = FindValueAtOrAbove(sampleTable_, xSlot, span, value);
  if (!found) {
    // The value is rounded by the axis span for the message. Returning here leaves the caption,
    // the grid and the current page unchanged, unlike ProcessValueRange, which opens its page in
    // any case.
    Report(chart_views::NoValueAtOrAboveText(chart_views::RoundBySpan(value, chart_views::SpanDigit(span))));
    return;
  }
  // The statistics and the caption use the value found in the table, which may differ from the one
  // under the pointer.
  ComputeStatsAtValue(sampleTable_, xSlot, span, *found, analysisResults_);
  PageControl1->setTabText(TabSheet5, Text(ValueCaption(*found)));
  ShowGrid(StringGrid5, ProcessingGrid(analysisResults_));
  PageControl1->setCurrentIndex(TabSheet5);
  ShowColumnRule(StringGrid5);
}

}  // namespace kovir::session_analyser
