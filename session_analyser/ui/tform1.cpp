#include "session_analyser/ui/tform1.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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

#include "analyser_views/chart_point.h"
#include "analyser_views/cursor_picking.h"
#include "analyser_views/span_rounding.h"
#include "analyser_views/ui/axis_controls.h"
#include "analyser_views/ui/chart_colours.h"
#include "analyser_views/ui/chart_styles.h"
#include "analyser_views/ui/chart_view.h"
#include "analyser_views/ui/form_widgets.h"
#include "analyser_views/ui/limit_editor.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/program_folder.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_timers.h"
#include "session_analyser/name_tables.h"
#include "session_analyser/processing_statistics.h"
#include "session_analyser/result_grids.h"

namespace kovir::session_analyser {

using analyser_views::AutoBox;
using analyser_views::BlackStrip;
using analyser_views::KeepNarrow;
using analyser_views::Box;
using analyser_views::AxisEditor;
using analyser_views::AxisSide;
using analyser_views::ChartView;
using analyser_views::LimitEditor;
using analyser_views::Named;
using analyser_views::SelectItem;
using analyser_views::Text;
using analyser_views::VerticalAxis;

namespace {

// The result pages, by their index in PageControl1.
constexpr int TabSheet2 = 0;  // "Анализ все данных"
constexpr int TabSheet3 = 1;  // "Анализ (от CT до КН)"
constexpr int TabSheet4 = 2;  // "Запись №"
constexpr int TabSheet1 = 3;  // "Обработка (от СТ до КН)"
constexpr int TabSheet5 = 4;  // "Значение"

LimitEditor* Editor(const QString& name, QWidget* parent) {
  auto* editor = Named(new LimitEditor(parent), name);
  editor->SetText("0");
  editor->setEnabled(false);
  return editor;
}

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

void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) {
    grid->setItem(row, column, new QTableWidgetItem(Text(text)));
  } else {
    item->setText(Text(text));
  }
}

}  // namespace

TForm1Options DefaultTForm1Options() {
  TForm1Options options;
  options.programFolder = ProgramFolder();
  return options;
}

TForm1::TForm1(TForm1Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  if (!options_.openDialog) {
    options_.openDialog = [](QWidget* dialogParent) {
      return QFileDialog::getOpenFileName(dialogParent, QString(), QString(), QString::fromUtf8(OpenDialog1Filter))
          .toStdString();
    };
  }
  if (!options_.showMessage) {
    options_.showMessage = [this](const std::string& text) { ShowMessage(this, text); };
  }
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых из программы KOVIR RAZORADODOD (версия 1.1)"));
  resize(1116, 769);

  timers_ = std::make_unique<QtTimers>();
  charts_[0] = std::make_unique<analyser_views::ChartModel>(6);
  charts_[1] = std::make_unique<analyser_views::ChartModel>(3);
  charts_[2] = std::make_unique<analyser_views::ChartModel>(3);
  axisSync_ = std::make_unique<analyser_views::AxisSyncController>(
      analyser_views::AnalyserKind::Session,
      std::array<analyser_views::ChartAxes*, 4>{charts_[0].get(), charts_[1].get(), charts_[2].get(), nullptr},
      *timers_, [this](const std::string& message) { Report(message); });
  axisControls_ = std::make_unique<analyser_views::AxisControls>(*axisSync_);

  BuildWindow();
  ConnectHandlers();
  FormCreate();
}

TForm1::~TForm1() {
  // The chart views show the models and the controls are bound to the controller: the widgets go
  // first, then what they show.
  delete takeCentralWidget();
  axisControls_.reset();
  axisSync_.reset();
}

const analyser_views::ChartModel& TForm1::ChartModel(int chart) const { return *charts_.at(chart - 1); }
analyser_views::ChartModel& TForm1::Model(int chart) { return *charts_.at(chart - 1); }

void TForm1::Report(const std::string& message) { options_.showMessage(message); }

// ---------------------------------------------------------------------------------------------
// The window's controls.

void TForm1::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);

  BuildToolbar(central);
  BuildRangeStrip(central);

  Splitter1 = Named(new QSplitter(Qt::Vertical, central), "Splitter1");
  Splitter1->setHandleWidth(7);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setStyleSheet("QSplitter::handle { background: #008000; }");
  Splitter1->addWidget(BuildViews(Splitter1));
  BuildPages();
  Splitter1->addWidget(PageControl1);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({560, 192});
  layout->addWidget(Splitter1, 1);

  ProgressBar1 = Named(new QProgressBar(central), "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);

  BuildPopupMenus();
}

void TForm1::BuildToolbar(QWidget* parent) {
  Panel8 = Named(new QWidget(parent), "Panel8");
  auto* row = new QHBoxLayout(Panel8);
  row->setContentsMargins(8, 4, 8, 4);
  const auto button = [&](QPushButton*& control, const char* name, const char* caption, int width) {
    control = Named(new QPushButton(QString::fromUtf8(caption), Panel8), name);
    control->setFlat(true);
    control->setFixedSize(width, 33);
    row->addWidget(control);
  };
  button(SpeedButton1, "SpeedButton1", "Открыть", 137);
  button(SpeedButton2, "SpeedButton2", "Анализ", 113);
  button(SpeedButton3, "SpeedButton3", "6-ть графиков", 137);
  button(SpeedButton4, "SpeedButton4", "Y=F(x)", 113);
  button(SpeedButton5, "SpeedButton5", "расширеный Y=F(x)", 153);
  row->addStretch(1);
  for (QPushButton* view : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) view->setEnabled(false);
  SpeedButton2->setVisible(false);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(Panel8);
}

void TForm1::BuildRangeStrip(QWidget* parent) {
  Panel19 = Named(new QWidget(parent), "Panel19");
  auto* row = new QHBoxLayout(Panel19);
  row->setContentsMargins(16, 2, 16, 2);
  QFont bold = Panel19->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  const auto label = [&](const char* name, const char* caption) {
    auto* text = Named(new QLabel(QString::fromUtf8(caption), Panel19), name);
    text->setFont(bold);
    return text;
  };
  SpinEdit19 = Editor("SpinEdit19", Panel19);
  SpinEdit20 = Editor("SpinEdit20", Panel19);
  row->addWidget(label("Label1", "Обрабатывать диапазон записей от"));
  row->addWidget(SpinEdit19);
  row->addWidget(label("Label2", "до"));
  row->addWidget(SpinEdit20);
  row->addStretch(1);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(Panel19);
}

QWidget* TForm1::BuildViews(QWidget* parent) {
  using namespace analyser_views::chart_colours;
  auto* area = Named(new QWidget(parent), "ViewArea");
  auto* areaLayout = new QVBoxLayout(area);
  areaLayout->setContentsMargins(0, 0, 0, 0);

  for (int k = 1; k <= 18; ++k) SpinEdit.push_back(Editor(QStringLiteral("SpinEdit%1").arg(k), area));
  for (int k = 1; k <= 9; ++k) CheckBox.push_back(Box(QStringLiteral("CheckBox%1").arg(k), "Auto", true, area));
  for (int k = 1; k <= 12; ++k) {
    CB_V.push_back(Box(QStringLiteral("CB%1_V").arg(k), QStringLiteral("Видимость"), true, area));
    CB_A.push_back(Box(QStringLiteral("CB%1_A").arg(k), QStringLiteral("Правая ось"), false, area));
  }
  ComboBox.assign(18, nullptr);
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18}) {
    auto* box = Named(new QComboBox(area), QStringLiteral("ComboBox%1").arg(k));
    box->setMinimumContentsLength(24);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox[k - 1] = box;
  }
  // The six lists are drawn in their lines' colours on black (teal for the gray line).
  const QColor listColours[] = {clRed, clGreen, clYellow, clBlue, clWhite, clTeal};
  for (int k = 0; k < 6; ++k) {
    ComboBox[k]->setStyleSheet(
        QStringLiteral("QComboBox, QComboBox QAbstractItemView { color: %1; background: black; }")
            .arg(listColours[k].name()));
    ComboBox[k]->setEnabled(false);
  }

  // An axis strip: upper-limit editor, Auto box, lower-limit editor (side strips top to bottom,
  // bottom strips lower limit left, upper limit right).
  const auto axisStrip = [&](QWidget* owner, const char* name, int first, int autoBox, int second, bool vertical) {
    QWidget* strip = BlackStrip(name, owner);
    QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(strip)) : new QHBoxLayout(strip);
    box->setContentsMargins(2, 2, 2, 2);
    for (QWidget* control : std::initializer_list<QWidget*>{SpinEdit[first - 1], CheckBox[autoBox - 1]}) {
      control->setParent(strip);
      box->addWidget(control);
    }
    CheckBox[autoBox - 1]->setStyleSheet("QCheckBox { color: white; }");
    box->addStretch(1);
    SpinEdit[second - 1]->setParent(strip);
    box->addWidget(SpinEdit[second - 1]);
    if (vertical) KeepNarrow(strip);
    return strip;
  };
  // Lists with their right-axis and visibility boxes, one row per list.
  const auto listPanel = [&](QWidget* owner, const char* name, std::vector<std::pair<int, int>> rows) {
    QWidget* panel = Named(new QWidget(owner), name);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    int line = 0;
    for (const auto& [list, boxes] : rows) {
      ComboBox[list - 1]->setParent(panel);
      grid->addWidget(ComboBox[list - 1], line, 0);
      if (boxes > 0) {
        CB_A[boxes - 1]->setParent(panel);
        CB_V[boxes - 1]->setParent(panel);
        grid->addWidget(CB_A[boxes - 1], line, 1);
        grid->addWidget(CB_V[boxes - 1], line, 2);
      }
      ++line;
    }
    grid->setColumnStretch(0, 1);
    return panel;
  };
  // A view: the chart between its side strips, then its bottom axis strip and its lists.
  const auto view = [&](const char* name, ChartView*& chart, int number, const char* left, int l1, int lb, int l2,
                        const char* right, int r1, int rb, int r2) {
    QWidget* panel = Named(new QWidget(area), name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    chart = Named(new ChartView(Model(number), panel), QStringLiteral("Chart%1").arg(number));
    chart->setMinimumSize(200, 120);
    middle->addWidget(axisStrip(panel, left, l1, lb, l2, true));
    middle->addWidget(chart, 1);
    middle->addWidget(axisStrip(panel, right, r1, rb, r2, true));
    column->addLayout(middle, 1);
    areaLayout->addWidget(panel, 1);
    return std::pair{panel, column};
  };

  // Six-line view: the bottom axis strip, then the lists in two halves.
  auto [panel1, column1] = view("Panel1", Chart1, 1, "Panel7", 1, 1, 2, "Panel2", 3, 2, 4);
  Panel1 = panel1;
  QWidget* panel3 = Named(new QWidget(Panel1), "Panel3");
  auto* panel3Layout = new QVBoxLayout(panel3);
  panel3Layout->setContentsMargins(0, 0, 0, 0);
  panel3Layout->setSpacing(0);
  panel3Layout->addWidget(axisStrip(panel3, "Panel6", 5, 3, 6, false));
  auto* halves = new QHBoxLayout;
  halves->addWidget(listPanel(panel3, "Panel4", {{1, 1}, {2, 2}, {3, 3}}), 1);
  halves->addWidget(listPanel(panel3, "Panel5", {{4, 4}, {5, 5}, {6, 6}}), 1);
  panel3Layout->addLayout(halves);
  column1->addWidget(panel3);

  auto [panel9, column9] = view("Panel9", Chart2, 2, "Panel10", 7, 4, 8, "Panel13", 11, 6, 12);
  Panel9 = panel9;
  column9->addWidget(listPanel(Panel9, "Panel11", {{7, 7}, {8, 0}, {9, 8}, {10, 9}}));
  column9->addWidget(axisStrip(Panel9, "Panel12", 9, 5, 10, false));

  auto [panel14, column14] = view("Panel14", Chart3, 3, "Panel18", 17, 7, 18, "Panel15", 13, 8, 14);
  Panel14 = panel14;
  column14->addWidget(listPanel(Panel14, "Panel17", {{11, 0}, {15, 0}, {16, 10}, {17, 11}, {18, 12}}));
  column14->addWidget(axisStrip(Panel14, "Panel16", 15, 9, 16, false));

  Panel9->setVisible(false);
  Panel14->setVisible(false);

  // Every chart: black background, white axes, grid and labels.
  analyser_views::StyleChart1(*Chart1);
  Chart1->SetChartColours(clBlack, clWhite, clWhite, clWhite);
  analyser_views::StyleChart2(*Chart2);
  analyser_views::StyleChart3(*Chart3);
  return area;
}

void TForm1::BuildPages() {
  PageControl1 = Named(new QTabWidget(Splitter1), "PageControl1");
  PageControl1->setMinimumHeight(120);
  StringGrid1 = Grid("StringGrid1", 500, PageControl1);
  StringGrid2 = Grid("StringGrid2", 500, PageControl1);
  StringGrid3 = Grid("StringGrid3", 50, PageControl1);
  StringGrid4 = Grid("StringGrid4", 5, PageControl1);
  StringGrid5 = Grid("StringGrid5", 5, PageControl1);
  PageControl1->addTab(StringGrid1, QStringLiteral("Анализ все данных"));
  PageControl1->addTab(StringGrid2, QStringLiteral("Анализ (от CT до КН)"));
  PageControl1->addTab(StringGrid3, QStringLiteral("Запись №"));
  PageControl1->addTab(StringGrid4, QStringLiteral("Обработка (от СТ до КН)"));
  PageControl1->addTab(StringGrid5, QStringLiteral("Значение"));
  PageControl1->setCurrentIndex(TabSheet2);
}

void TForm1::BuildPopupMenus() {
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  PopupMenu2 = Named(new QMenu(this), "PopupMenu2");
  PopupMenu3 = Named(new QMenu(this), "PopupMenu3");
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

  for (int line = 1; line <= 6; ++line) {
    connect(ComboBox[line - 1], &QComboBox::currentIndexChanged, this, [this, line] { ComboBoxLineChange(line); });
    connect(CB_V[line - 1], &QCheckBox::toggled, this, [this, line] { CB_VLineClick(line); });
    connect(CB_A[line - 1], &QCheckBox::toggled, this, &TForm1::CB1_AClick);
  }
  const int yLists[] = {7, 9, 10};
  for (int series = 0; series < 3; ++series) {
    connect(ComboBox[yLists[series] - 1], &QComboBox::currentIndexChanged, this,
            [this, series] { ComboBoxYChange(series); });
    connect(CB_V[6 + series], &QCheckBox::toggled, this, [this, series] { CB7_VClick(series); });
    connect(CB_A[6 + series], &QCheckBox::toggled, this, &TForm1::CB7_AClick);
    connect(CB_V[9 + series], &QCheckBox::toggled, this, [this, series] { CB10_VClick(series); });
    connect(CB_A[9 + series], &QCheckBox::toggled, this, &TForm1::CB10_AClick);
  }
  connect(ComboBox[7], &QComboBox::currentIndexChanged, this, &TForm1::ComboBox8Change);
  for (int k : {11, 15, 16, 17, 18}) {
    connect(ComboBox[k - 1], &QComboBox::currentIndexChanged, this, &TForm1::ComboBox15Change);
  }

  for (int k = 1; k <= 18; ++k) axisControls_->Bind(static_cast<AxisEditor>(k - 1), SpinEdit[k - 1]);
  for (int k = 1; k <= 9; ++k) axisControls_->Bind(static_cast<AutoBox>(k - 1), CheckBox[k - 1]);
  connect(SpinEdit19, &LimitEditor::TextChanged, this, &TForm1::SpinEdit19Change);
  connect(SpinEdit20, &LimitEditor::TextChanged, this, &TForm1::SpinEdit20Change);

  popups_ = {new analyser_views::ChartPopup(Chart1, PopupMenu1), new analyser_views::ChartPopup(Chart2, PopupMenu2),
             new analyser_views::ChartPopup(Chart3, PopupMenu3)};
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

void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);

  for (int k = 1; k <= 10; ++k) ComboBox[k - 1]->clear();
  for (QComboBox* box : {ComboBox[0], ComboBox[1], ComboBox[2], ComboBox[3], ComboBox[4], ComboBox[5], ComboBox[6],
                         ComboBox[7], ComboBox[8], ComboBox[9], ComboBox[14], ComboBox[10]}) {
    const QSignalBlocker blocker(box);
    for (const ParameterListEntry& entry : ParameterList) box->addItem(Text(entry.text));
  }
  for (int line = 1; line <= 6; ++line) SelectItem(ComboBox[line - 1], line - 1);
  SelectItem(ComboBox[6], 0);
  SelectItem(ComboBox[7], 2);
  SelectItem(ComboBox[8], 1);
  SelectItem(ComboBox[9], 3);
  SelectItem(ComboBox[10], 0);
  SelectItem(ComboBox[14], 2);
  for (int k : {16, 17, 18}) {
    const QSignalBlocker blocker(ComboBox[k - 1]);
    for (std::string_view method : MethodList) ComboBox[k - 1]->addItem(Text(method));
    ComboBox[k - 1]->setCurrentIndex(0);
  }
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) {
    SetCell(grid, 0, 0, std::string(GridHeaderName));
    SetCell(grid, 0, 1, std::string(GridHeaderValue));
    // The header row looks like the fixed row it stands for.
    for (int column = 0; column < 2; ++column) grid->item(0, column)->setBackground(grid->palette().button());
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TForm1::FormResize() {
  // The layouts place the editors, lists and boxes; the grids keep their column rule.
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) ShowColumnRule(grid);
}

void TForm1::PageControl1Change() {
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) ShowColumnRule(grid);
}

void TForm1::ShowColumnRule(QTableWidget* grid) {
  // A grid not laid out yet takes the width of the page it will fill.
  const int width = grid->isVisible() ? grid->width() : PageControl1->currentWidget()->width();
  grid->setColumnWidth(0, std::max(width - 100, 0));
  grid->setColumnWidth(1, 70);
}

void TForm1::ShowGrid(QTableWidget* grid, const std::vector<GridRow>& rows) {
  grid->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 1; r < rows.size(); ++r) {
    SetCell(grid, static_cast<int>(r), 0, rows[r][0]);
    SetCell(grid, static_cast<int>(r), 1, rows[r][1]);
  }
}

int TForm1::EntryOf(const QComboBox* box) const { return box->currentIndex(); }

// ---------------------------------------------------------------------------------------------
// Loading.

void TForm1::Button1Click() {
  const std::string file = options_.openDialog(this);
  if (!file.empty()) {
    try {
      const SampleTable::LoadCounts counts = sampleTable_.Load(file);
      if (counts.skipped > 0) Report(SkippedRecordsText(counts.skipped));
    } catch (const PlatformError& error) {
      // The table keeps what it held; nothing is redrawn, enabled or analysed.
      Report(error.what());
      return;
    }
  }
  RedrawAfterLoad();
}

void TForm1::RedrawAfterLoad() {
  const std::int32_t last = sampleTable_.LastSampleIndex();

  // Every series from the chosen entries, computed before any chart changes.
  std::array<analyser_views::ChartPoints, 6> lines;
  for (int line = 1; line <= 6; ++line) lines[line - 1] = SixLineSeries(sampleTable_, EntryOf(ComboBox[line - 1]));
  const int yLists[] = {7, 9, 10};
  std::array<YOfXDrawing, 3> chart2;
  std::array<std::optional<YOfXDrawing>, 3> chart3;
  for (int s = 0; s < 3; ++s) {
    chart2[s] = DrawingFor(sampleTable_, 0, last, EntryOf(ComboBox[7]), EntryOf(ComboBox[yLists[s] - 1]));
    // A series with a method stays empty until the extended view is processed.
    if (EntryOf(ComboBox[15 + s]) == 0) {
      chart3[s] = DrawingFor(sampleTable_, 0, last, EntryOf(ComboBox[14]), EntryOf(ComboBox[10]));
    }
  }

  Model(2).Axis(AxisSide::Bottom).SetTitle(ComboBox[7]->currentText().toStdString());
  for (int line = 0; line < 6; ++line) {
    Model(1).SetPoints(line, std::move(lines[line]));
    Model(1).SetShown(line, true);
  }
  for (int s = 0; s < 3; ++s) {
    Model(2).SetPoints(s, YOfXSeries(sampleTable_, chart2[s]));
    Model(2).SetShown(s, true);
    chart2Drawn_[s] = chart2[s];
    Model(3).SetPoints(s, chart3[s] ? YOfXSeries(sampleTable_, *chart3[s]) : analyser_views::ChartPoints{});
    Model(3).SetShown(s, true);
    chart3Drawn_[s] = chart3[s];
  }
  ProgressBar1->setValue(100);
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
  range_.start = 0;
  range_.end = last;

  Button2Click();
}

void TForm1::Button2Click() {
  AnalyzeSampleRange(sampleTable_, 0, sampleTable_.LastSampleIndex(), analysisResults_);
  ShowGrid(StringGrid1, FullAnalysisGrid(analysisResults_));
}

// ---------------------------------------------------------------------------------------------
// Views.

void TForm1::SpeedButton3Click() {
  Panel14->setVisible(false);
  Panel9->setVisible(false);
  Panel1->setVisible(true);
}

YOfXDrawing TForm1::Chart2Drawing(int series) const {
  const int yLists[] = {7, 9, 10};
  return DrawingFor(sampleTable_, range_.start, range_.end, EntryOf(ComboBox[7]),
                    EntryOf(ComboBox[yLists[series] - 1]));
}

YOfXDrawing TForm1::Chart3Drawing(int method) const {
  return DrawingFor(sampleTable_, range_.start, range_.end, EntryOf(ComboBox[14]), EntryOf(ComboBox[10]), method);
}

void TForm1::DrawYOfX(int chart, int series, const YOfXDrawing& drawing) {
  Model(chart).SetPoints(series, YOfXSeries(sampleTable_, drawing));
  (chart == 2 ? chart2Drawn_ : chart3Drawn_)[series] = drawing;
}

void TForm1::SpeedButton4Click() {
  Panel1->setVisible(false);
  Panel14->setVisible(false);
  Panel9->setVisible(true);
  // A line is redrawn whenever it no longer shows the range and lists asked for now; a line that
  // does stays as it is.
  for (int s = 0; s < 3; ++s) {
    const YOfXDrawing wanted = Chart2Drawing(s);
    if (chart2Drawn_[s] == wanted) continue;
    DrawYOfX(2, s, wanted);
    Model(2).SetShown(s, true);
  }
  ProgressBar1->setValue(100);
  axisSync_->Post(7);
}

void TForm1::ComboBoxYChange(int series) {
  analyser_views::ChartModel& chart = Model(2);
  const YOfXDrawing wanted = Chart2Drawing(series);
  chart.Axis(AxisSide::Bottom).SetAutomatic(true);
  chart.Axis(AxisSide::Left).SetAutomatic(true);
  chart.Axis(AxisSide::Bottom).SetTitle(ComboBox[7]->currentText().toStdString());
  DrawYOfX(2, series, wanted);
  chart.SetShown(series, true);
  ProgressBar1->setValue(100);
}

void TForm1::ComboBox8Change() {
  analyser_views::ChartModel& chart = Model(2);
  std::array<YOfXDrawing, 3> wanted;
  for (int s = 0; s < 3; ++s) wanted[s] = Chart2Drawing(s);
  for (AxisSide side : {AxisSide::Bottom, AxisSide::Left, AxisSide::Right}) chart.Axis(side).SetAutomatic(true);
  for (AutoBox box : {AutoBox::CheckBox4, AutoBox::CheckBox5, AutoBox::CheckBox6}) axisSync_->SetBoxChecked(box, true);
  for (int flag : {4, 5, 6}) axisSync_->SetAutoFlag(flag, true);
  chart.Axis(AxisSide::Bottom).SetTitle(ComboBox[7]->currentText().toStdString());
  for (int s = 0; s < 3; ++s) {
    DrawYOfX(2, s, wanted[s]);
    chart.SetShown(s, true);
  }
  ProgressBar1->setValue(100);
  axisSync_->Post(7);
}

void TForm1::CB7_AClick() {
  for (int s = 0; s < 3; ++s) {
    if (!CB_V[6 + s]->isChecked()) continue;
    Model(2).SetVerticalAxis(s, CB_A[6 + s]->isChecked() ? VerticalAxis::Right : VerticalAxis::Left);
  }
  axisSync_->ReapplyAutoBoxes(2);
}

void TForm1::CB7_VClick(int series) { Model(2).SetShown(series, CB_V[6 + series]->isChecked()); }

void TForm1::SpeedButton5Click() {
  Panel1->setVisible(false);
  Panel9->setVisible(false);
  Panel14->setVisible(true);
  for (int k : {16, 17, 18}) SelectItem(ComboBox[k - 1], 0);
  for (int s = 0; s < 3; ++s) {
    const YOfXDrawing wanted = Chart3Drawing(0);
    if (chart3Drawn_[s] == wanted) continue;
    DrawYOfX(3, s, wanted);
    Model(3).SetShown(s, true);
  }
  ProgressBar1->setValue(100);
  axisSync_->Post(13);
}

void TForm1::ComboBox15Change() {
  analyser_views::ChartModel& chart = Model(3);
  std::array<YOfXDrawing, 3> wanted;
  for (int s = 0; s < 3; ++s) wanted[s] = Chart3Drawing(EntryOf(ComboBox[15 + s]));
  for (AxisSide side : {AxisSide::Bottom, AxisSide::Left, AxisSide::Right}) chart.Axis(side).SetAutomatic(true);
  for (AutoBox box : {AutoBox::CheckBox7, AutoBox::CheckBox8, AutoBox::CheckBox9}) axisSync_->SetBoxChecked(box, true);
  for (int flag : {7, 8, 9}) axisSync_->SetAutoFlag(flag, true);
  chart.Axis(AxisSide::Bottom).SetTitle(ComboBox[14]->currentText().toStdString());
  chart.Axis(AxisSide::Left).SetTitle(ComboBox[10]->currentText().toStdString());
  chart.Axis(AxisSide::Right).SetTitle(ComboBox[10]->currentText().toStdString());
  for (int s = 0; s < 3; ++s) {
    DrawYOfX(3, s, wanted[s]);
    // A hidden series gets its points and stays hidden until its box is checked.
    chart.SetShown(s, CB_V[9 + s]->isChecked());
  }
  ProgressBar1->setValue(100);
  axisSync_->Post(13);
}

void TForm1::CB10_AClick() {
  for (int s = 0; s < 3; ++s) {
    if (!CB_V[9 + s]->isChecked()) continue;
    Model(3).SetVerticalAxis(s, CB_A[9 + s]->isChecked() ? VerticalAxis::Right : VerticalAxis::Left);
  }
  axisSync_->ReapplyAutoBoxes(3);
}

void TForm1::CB10_VClick(int series) { Model(3).SetShown(series, CB_V[9 + series]->isChecked()); }

// ---------------------------------------------------------------------------------------------
// Six-line view.

void TForm1::RefillChartSeries(int line) {
  analyser_views::ChartModel& chart = Model(1);
  const std::size_t series = static_cast<std::size_t>(line - 1);
  if (!CB_V[line - 1]->isChecked()) {
    // An unchecked line is emptied and stays off.
    chart.Clear(series);
    chart.SetShown(series, false);
    return;
  }
  chart.SetPoints(series, SixLineSeries(sampleTable_, EntryOf(ComboBox[line - 1])));
  chart.SetShown(series, true);
  chart.SetVerticalAxis(series, CB_A[line - 1]->isChecked() ? VerticalAxis::Right : VerticalAxis::Left);
  ProgressBar1->setValue(100);
}

void TForm1::ComboBoxLineChange(int line) { RefillChartSeries(line); }

void TForm1::CB_VLineClick(int line) {
  Model(1).SetShown(static_cast<std::size_t>(line - 1), CB_V[line - 1]->isChecked());
}

void TForm1::CB1_AClick() {
  for (int line = 0; line < 6; ++line) {
    if (!CB_V[line]->isChecked()) continue;
    Model(1).SetVerticalAxis(line, CB_A[line]->isChecked() ? VerticalAxis::Right : VerticalAxis::Left);
  }
  axisSync_->ReapplyAutoBoxes(1);
}

// ---------------------------------------------------------------------------------------------
// Record marks, record values, the full analysis of the marked range.

void TForm1::N1Click(double bottomAxisValue) {
  const auto record = analyser_views::RecordAtCursor(bottomAxisValue);
  if (!record) return;
  marks_.SetStart(*record);
  N[2]->setText(Text(marks_.N3Caption()));
}

void TForm1::N2Click(double bottomAxisValue) {
  const auto record = analyser_views::RecordAtCursor(bottomAxisValue);
  if (!record) return;
  marks_.SetEnd(*record);
  N[2]->setText(Text(marks_.N3Caption()));
}

void TForm1::N3Click() {
  const std::int32_t start = marks_.AnalysisStartRecord();
  const std::int32_t end = marks_.AnalysisEndRecord();
  if (RecordMarksAllowAnalysis(start, end)) {
    AnalyzeSampleRange(sampleTable_, start, end, analysisResults_);
    PageControl1->setTabText(TabSheet3, Text(AnalysisRangeCaption(start, end)));
    ShowGrid(StringGrid2, FullAnalysisGrid(analysisResults_));
  }
  PageControl1->setCurrentIndex(TabSheet3);
  ShowColumnRule(StringGrid2);
}

void TForm1::N4Click(double bottomAxisValue) {
  if (const auto record = analyser_views::RecordAtCursor(bottomAxisValue)) {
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
  const auto record = analyser_views::RecordAtCursor(bottomAxisValue);
  if (!record) return;
  range_.start = *record;
  SpinEdit19->SetText(std::to_string(range_.start));
}

void TForm1::N10Click(double bottomAxisValue) {
  const auto record = analyser_views::RecordAtCursor(bottomAxisValue);
  if (!record) return;
  range_.end = *record;
  SpinEdit20->SetText(std::to_string(range_.end));
}

void TForm1::SpinEdit19Change() {
  // A negative start stays as typed; the loops begin at sample 0 all the same.
  range_.StartEdited(SpinEdit19->Text(), analyser_views::RangeStartRule::AsTyped);
}

void TForm1::SpinEdit20Change() { range_.EndEdited(SpinEdit20->Text()); }

// ---------------------------------------------------------------------------------------------
// Value marks and the processing statistics.

std::optional<double> TForm1::Chart2ValueAtCursor(double bottomAxisValue) {
  // The value is read through the first shown line of Chart2; with none shown there is none,
  // and the conversion of the empty text fails as the platform reports it.
  for (int s = 0; s < 3; ++s) {
    if (Model(2).Shown(s)) return analyser_views::ValueAtCursor(bottomAxisValue);
  }
  try {
    StrToFloat("", NumberTextSeparator);
  } catch (const PlatformError& error) {
    Report(error.what());
  }
  return std::nullopt;
}

void TForm1::N5Click(double bottomAxisValue) {
  const std::optional<double> value = Chart2ValueAtCursor(bottomAxisValue);
  if (!value) return;
  valueMarks_.ProcessingStartValue = *value;
  N[6]->setText(Text(valueMarks_.ProcessingCaption()));
}

void TForm1::N6Click(double bottomAxisValue) {
  const std::optional<double> value = Chart2ValueAtCursor(bottomAxisValue);
  if (!value) return;
  valueMarks_.ProcessingEndValue = *value;
  N[6]->setText(Text(valueMarks_.ProcessingCaption()));
}

void TForm1::N11Click(double bottomAxisValue) {
  valueMarks_.ProcessingStartValue = analyser_views::BottomAxisValueAtCursor(bottomAxisValue);
  N[12]->setText(Text(valueMarks_.ProcessingCaption()));
}

void TForm1::N12Click(double bottomAxisValue) {
  valueMarks_.ProcessingEndValue = analyser_views::BottomAxisValueAtCursor(bottomAxisValue);
  N[12]->setText(Text(valueMarks_.ProcessingCaption()));
}

void TForm1::N7Click() { ProcessValueRange(2); }
void TForm1::N13Click() { ProcessValueRange(3); }
void TForm1::N8Click(double bottomAxisValue) { ProcessValue(2, bottomAxisValue); }
void TForm1::N14Click(double bottomAxisValue) { ProcessValue(3, bottomAxisValue); }

void TForm1::ProcessValueRange(int chart) {
  const double start = valueMarks_.ProcessingStartValue;
  const double end = valueMarks_.ProcessingEndValue;
  if (start < end) {
    const analyser_views::AxisModel& bottom = Model(chart).Axis(AxisSide::Bottom);
    const std::int32_t span = analyser_views::AxisSpan(bottom.Minimum(), bottom.Maximum());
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
  const double value = analyser_views::BottomAxisValueAtCursor(bottomAxisValue);
  const analyser_views::AxisModel& bottom = Model(chart).Axis(AxisSide::Bottom);
  const std::int32_t span = analyser_views::AxisSpan(bottom.Minimum(), bottom.Maximum());
  const std::int32_t xSlot = SlotOfParameterEntry(EntryOf(ComboBox[chart == 2 ? 7 : 14]));
  const std::optional<double> found = FindValueAtOrAbove(sampleTable_, xSlot, span, value);
  if (!found) {
    Report(analyser_views::NoValueAtOrAboveText(analyser_views::RoundBySpan(value, analyser_views::SpanDigit(span))));
    return;
  }
  ComputeStatsAtValue(sampleTable_, xSlot, span, *found, analysisResults_);
  PageControl1->setTabText(TabSheet5, Text(ValueCaption(*found)));
  ShowGrid(StringGrid5, ProcessingGrid(analysisResults_));
  PageControl1->setCurrentIndex(TabSheet5);
  ShowColumnRule(StringGrid5);
}

}  // namespace kovir::session_analyser
