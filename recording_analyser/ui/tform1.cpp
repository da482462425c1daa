/*
 * Builds the main window of the recording analyser and answers its controls: two recordings are
 * loaded, drawn as charts and summed up in result grids and a report. The constructor creates the
 * widgets first, then fills the fixed lists and reads the derived parameters, and each step relies
 * on widgets made before it. Both loads go through `RunLoad` into `loader_`, from which the lists,
 * ranges and rule report are refreshed, and for ДАТА1 the chart lines and column statistics too.
 * List and box handlers change the chart lines, then let `axisSync_` refit the axes where the
 * limits may have moved. The range strip and the chart's popup menu both end in the same two
 * processing ranges.
 */
#include "recording_analyser/ui/tform1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "analyser_views/ui/axis_controls.h"
#include "analyser_views/ui/chart_colours.h"
#include "analyser_views/ui/chart_styles.h"
#include "analyser_views/ui/chart_popup.h"
#include "analyser_views/ui/chart_view.h"
#include "analyser_views/ui/form_widgets.h"
#include "analyser_views/ui/limit_editor.h"
#include "analyser_views/ui/view_layout.h"
#include "analyser_views/cursor_picking.h"
#include "analyser_views/line_data.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/program_folder.h"
#include "platform/qt/message_box.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/record_values.h"
#include "recording_analyser/rule_report.h"

namespace kovir::recording_analyser {

using analyser_views::AutoBox;
using analyser_views::Box;
using analyser_views::AxisEditor;
using analyser_views::ChartModel;
using analyser_views::ChartView;
using analyser_views::LimitEditor;
using analyser_views::Named;
using analyser_views::SelectItem;
using analyser_views::Text;
using analyser_views::AxisStrip;
using analyser_views::ListPanel;
using analyser_views::ListRow;
using analyser_views::ViewPanel;

namespace {

// The processing methods of the three curves of the extended Y=F(x) view.
const char* const ProcessingMethods[] = {
    "Исходные данные",
    "По средним точкам",
    "По минимальным точкам",
    "По максимальным точкам",
    "Разница |макс|-|мин|",
    "По средним точкам (сглаживание)",
    "Пропорциональное изменение",
    "Прямая через крайние точки",
    "Количество точек",
    "По средним точкам(Апроксимация тип 1)",
    "По минимальным точкам(Апроксимация тип 1)",
    "По максимальным точкам(Апроксимация тип 1)",
    "По средним точкам(Апроксимация тип 2)",
    "По минимальным точкам(Апроксимация тип 2)",
    "По максимальным точкам(Апроксимация тип 2)",
    "По средним точкам(Апроксимация тип 3)",
    "По минимальным точкам(Апроксимация тип 3)",
    "По максимальным точкам(Апроксимация тип 3)",
};

// The curve types of the offset view; the second curve has one more.
const char* const CurveTypes[] = {"Исходные данные", "Variant 1", "Variant 2", "Variant 3",
                                  "Variant 4", "Апроксимация тип 1", "Variant 6", "Variant 7",
                                  "Variant 8", "Variant 9"};
// The number of types offered by `CB4_1_1` and `CB4_3_1`, one less than the ten entries of the
// array. FormCreate adds one for `CB4_2_1`, so that list ends with "Variant 9" and the others with
// "Variant 8". A count above 9 needs a further array entry, or the second list would read past its
// end.
constexpr int CurveTypeCount = 9;

// The minimum of 24 characters is a default that a caller may lower afterwards, as BuildRangeStrip
// does for `CB_Lim_1`.
QComboBox* List(const QString& name, QWidget* parent) {
  auto* list = Named(new QComboBox(parent), name);
  list->setMinimumContentsLength(24);
  // Long captions do not widen the window; the open list shows them whole.
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return list;
}

// The editor starts disabled, so nothing can be typed before there is data to apply it to. The
// load handlers enable the editors of the set they loaded; the offset view's six are enabled
// already in BuildViews.
LimitEditor* SpinEditBox(const QString& name, QWidget* parent) {
  auto* spin = Named(new LimitEditor(parent), name);
  spin->setEnabled(false);
  return spin;
}

// A grid of two columns whose first row is a fixed, empty header: grid row r is table row r - 1.
QTableWidget* Grid(const QString& name, int rows, QWidget* parent) {
  // `rows` counts the header as a row, so the table gets one less: `StringGrid6`, asked for with
  // 5, has 4 table rows. FillGrid uses the same counting, and the two must stay in step.
  auto* grid = Named(new QTableWidget(rows - 1, 2, parent), name);
  grid->setHorizontalHeaderLabels({QString(), QString()});
  grid->horizontalHeader()->setVisible(true);
  grid->verticalHeader()->setVisible(false);
  QFont font = grid->font();
  font.setBold(true);
  font.setPixelSize(16);
  grid->setFont(font);
  return grid;
}

// Runs a rule after each resize of the widget it watches.
class ResizeRule : public QObject {
 public:
  // The rule object is a child of the widget it watches and is deleted with it. That is why
  // WhenResized can create one without keeping the pointer.
  ResizeRule(QWidget* watched, std::function<void()> rule) : QObject(watched), rule_(std::move(rule)) {
    watched->installEventFilter(this);
  }
  // Returning false passes the event on, so the widget still handles its own resize. By the time a
  // resize event arrives the widget already has its new size, which the rule can therefore read.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Resize) rule_();
    return false;
  }

 private:
  std::function<void()> rule_;
};

// round(), halves to even.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Writes a grid's rows: grid row r is table row r - 1 under the header. Rows not written keep
// their text.
template <class Row>
void FillGrid(QTableWidget* grid, int rowCount, const std::vector<Row>& rows,
              const std::string Row::*label, const std::string Row::*value) {
  // A smaller count drops the rows at the end and a larger one adds empty rows. A count of 0 would
  // give -1 table rows, hence the lower bound.
  grid->setRowCount(std::max(0, rowCount - 1));
  for (const Row& row : rows) {
    // Row 0 is the header and rows from `rowCount` on do not exist in the table, so both are
    // passed over. With a `rowCount` of 5, rows 1 to 4 are written to table rows 0 to 3.
    if (row.row < 1 || row.row >= rowCount) continue;
    // The table takes ownership of the new item and deletes the one it replaces, so refilling a
    // grid after each load does not pile up items.
    grid->setItem(row.row - 1, 0, new QTableWidgetItem(QString::fromStdString(row.*label)));
    grid->setItem(row.row - 1, 1, new QTableWidgetItem(QString::fromStdString(row.*value)));
  }
}

// An empty document still has one block, so the block count alone would report one line for an
// empty memo. The text is tested first to give 0 there.
std::size_t LineCount(const QPlainTextEdit* memo) {
  return memo->toPlainText().isEmpty() ? 0 : static_cast<std::size_t>(memo->document()->blockCount());
}

}  // namespace

// The axis controller is given pointers to the four chart models, so they must outlive it. Its
// message callback looks up `showMessage` in `options_` at the moment of the call, so it uses
// whatever function is set by then and not a copy taken during construction.
TForm1::TForm1(TForm1Options options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      axisSync_(analyser_views::AnalyserKind::Recording, {&chart1Model_, &chart2Model_, &chart3Model_, &chart4Model_},
                timers_, [this](const std::string& text) { options_.showMessage(text); }) {
  analyser_views::CompleteWindowOptions(options_, this, OpenDialog1Filter);
  // A caller may supply its own source for the pointer position; otherwise it is read from the
  // popup attached to the chart. A chart without a popup gives 0.0.
  if (!options_.popupBottomAxisValue) {
    options_.popupBottomAxisValue = [](ChartView& chart) {
      const analyser_views::ChartPopup* popup = analyser_views::ChartPopup::Of(chart);
      return popup != nullptr ? popup->BottomValue() : 0.0;
    };
  }
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых от PLN-mini/PLN-VARAVIR/KOVIR-RAZORADODOD (версия 1.8)"));
  resize(1116, 769);
  // The order matters: FormCreate writes to `Memo1` and fills lists that BuildWindow creates, so
  // it cannot run before it.
  BuildWindow();
  FormCreate();
  BuildViewControls();
}

TForm1::~TForm1() {
  // The views and the control binding refer to the chart models and the axis controller, which
  // are members: they go first.
  delete axisControls_;
  // Left to the base class, the central widget would be deleted only after this class's members
  // are gone, while its chart views still refer to the models. Deleting it here also takes it off
  // the window's list of children, so it is not deleted twice.
  delete centralWidget();
}

// Creates the parts in the order they depend on each other. The axis binding and the six-line
// wiring index the editors, boxes and lists made by BuildViews, and the resize rules watch
// `Panel3` and the parent of `StringGrid1`, so all of these must exist before they are used.
void TForm1::BuildWindow() {
  const analyser_views::WindowFrame frame = analyser_views::BuildWindowFrame(this);
  QWidget* central = frame.central;
  QVBoxLayout* layout = frame.column;
  BuildToolbar(central);
  BuildRangeStrip(central);
  // The views above, the result pages below; the green splitter moves the border.
  Splitter1 = frame.splitter;
  BuildViews(frame.viewArea);
  BuildPages(Splitter1);
  analyser_views::PlaceSplitter(frame, PageControl1, 577);

  auto* panel21 = Named(new QWidget(central), "Panel21");
  auto* bottom = new QHBoxLayout(panel21);
  bottom->setContentsMargins(2, 2, 2, 2);
  ProgressBar1 = analyser_views::ProgressBar(panel21);
  StatusBar1 = Named(new QStatusBar(panel21), "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  // Each takes half of the line.
  bottom->addWidget(ProgressBar1, 1);
  bottom->addWidget(StatusBar1, 1);
  layout->addWidget(panel21);

  BindAxisControls();
  BuildSixLineView();
  // The halves inside `Panel3` are placed by hand, not by a layout, so they must follow the
  // panel's own width. The panel can be resized by the layouts around it without the window
  // changing size, so the window's resizeEvent is not enough.
  WhenResized(Panel3, [this] { FormResize(); });
  // SetGridColumns takes its width from the grid's parent, so the parent is watched and not the
  // grid itself.
  WhenResized(StringGrid1->parentWidget(), [this] { FormResize(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

  // The comparison lists offer the columns of both recordings, the lists of `data1Lists_` those of
  // ДАТА1 alone. The split decides what a load of ДАТА2 touches: ShowData2Items changes the first
  // group and leaves the second as it is.
  comparisonLists_ = {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, CB4_1, CB4_2, CB4_3};
  data1Lists_ = {ComboBox7, ComboBox8, ComboBox9, ComboBox10, ComboBox11, ComboBox15, CB_Lim_1};
  // Nothing that starts a load or reads the data sets can start while a load runs.
  loadBlockedControls_ = {SpeedButton1, SpeedButton6, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton7,
                          Panel19, Panel1, Panel9, Panel14, Panel4_A, PageControl1};
}

void TForm1::BuildToolbar(QWidget* parent) {
  Panel8 = analyser_views::Toolbar(parent, {{&SpeedButton1, "SpeedButton1", "Открыть ДАТА1", 137},
                                             {&SpeedButton6, "SpeedButton6", "Открыть ДАТА2", 137},
                                             {&SpeedButton3, "SpeedButton3", "6-ть графиков", 137},
                                             {&SpeedButton4, "SpeedButton4", "Y=F(x)", 113},
                                             {&SpeedButton5, "SpeedButton5", "расширеный Y=F(x)", 153},
                                             {&SpeedButton7, "SpeedButton7", "Со смещением", 153},
                                             {&SpeedButton2, "SpeedButton2", "Анализ", 113},
                                             {&SpeedButton8, "SpeedButton8", "Настройка", 113}});
  SpeedButton2->setVisible(false);
  SpeedButton8->setVisible(false);
  connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(SpeedButton6, &QPushButton::clicked, this, &TForm1::SpeedButton6Click);
  connect(SpeedButton3, &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
}

void TForm1::BuildRangeStrip(QWidget* parent) {
  Panel19 = analyser_views::RangeStrip(parent);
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
  const QFont bold = analyser_views::StripFont(Panel19);
  const auto label = [&](const char* name, const char* caption) {
    return analyser_views::StripLabel(Panel19, name, caption);
  };
  SpinEdit19 = SpinEditBox("SpinEdit19", Panel19);
  SpinEdit20 = SpinEditBox("SpinEdit20", Panel19);
  SpinEdit21 = SpinEditBox("SpinEdit21", Panel19);
  SpinEdit22 = SpinEditBox("SpinEdit22", Panel19);
  const auto onText = [this](LimitEditor* editor, void (TForm1::*handler)()) {
    connect(editor, &LimitEditor::TextChanged, this, handler);
  };
  onText(SpinEdit19, &TForm1::SpinEdit19Change);
  onText(SpinEdit20, &TForm1::SpinEdit20Change);
  onText(SpinEdit21, &TForm1::SpinEdit21Change);
  onText(SpinEdit22, &TForm1::SpinEdit22Change);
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
  onText(SpinEditLimMin_1, &TForm1::SpinEditLimMin_1Change);
  onText(SpinEditLimMax_1, &TForm1::SpinEditLimMax_1Change);
  No_Grafics = Named(new QCheckBox(QStringLiteral("Не рисовать графики"), Panel19), "No_Grafics");
  // Replaces the 24 characters set by List. The list shares the upper row with the first record
  // range, and a smaller minimum leaves that range's editors more room; the stretch given below
  // lets it grow again in a wider window.
  CB_Lim_1->setMinimumContentsLength(12);
  upper->addWidget(ChB_Limit_1);
  upper->addWidget(CB_Lim_1, 1);
  lower->addWidget(label("Label6", "от"));
  lower->addWidget(SpinEditLimMin_1);
  lower->addWidget(label("Label5", "до"));
  lower->addWidget(SpinEditLimMax_1);
  lower->addSpacing(12);
  lower->addWidget(No_Grafics);
  lower->addStretch(1);
}

void TForm1::BuildViews(QWidget* parent) {
  // `SpinEdit1` lands at index 0 and `SpinEdit18` at index 17. BindAxisControls turns these
  // indexes straight into axis editors, so the order of creation must not change.
  for (int k = 1; k <= 18; ++k) SpinEdit.push_back(SpinEditBox(QStringLiteral("SpinEdit%1").arg(k), parent));
  analyser_views::AddViewBoxes(parent, CheckBox, CB_V, CB_A);
  // The offset view's editors and boxes are there from the start.
  SpinEdit4LMax = SpinEditBox("SpinEdit4LMax", parent);
  SpinEdit4LMin = SpinEditBox("SpinEdit4LMin", parent);
  SpinEdit4RMax = SpinEditBox("SpinEdit4RMax", parent);
  SpinEdit4RMin = SpinEditBox("SpinEdit4RMin", parent);
  SpinEdit4BMin = SpinEditBox("SpinEdit4BMin", parent);
  SpinEdit4BMax = SpinEditBox("SpinEdit4BMax", parent);
  CB4_L_A = Box("CB4_L_A", "Auto", true, parent);
  CB4_R_A = Box("CB4_R_A", "Auto", true, parent);
  CB4_B_A = Box("CB4_B_A", "Auto", true, parent);
  // SpinEditBox has just disabled the six editors; they are switched on again here because the
  // offset view's axes do not wait for a load, unlike `SpinEdit1` to `SpinEdit18`, which
  // Button1Click enables.
  for (QWidget* offsetAxis : std::initializer_list<QWidget*>{SpinEdit4LMax, SpinEdit4LMin, SpinEdit4RMax, SpinEdit4RMin,
                                                             SpinEdit4BMin, SpinEdit4BMax, CB4_L_A, CB4_R_A, CB4_B_A}) {
    offsetAxis->setEnabled(true);
  }
  const auto axisStrip = [&](QWidget* owner, const char* name, QWidget* first, QWidget* autoBox, QWidget* second,
                             bool vertical) { return AxisStrip(owner, name, first, autoBox, second, vertical, 4); };
  // Takes the numbers as they appear in the control names and turns them into indexes. For
  // `Panel6` the arguments 5, 3, 6 pick `SpinEdit[4]`, `CheckBox[2]` and `SpinEdit[5]`, that is
  // `SpinEdit5`, `CheckBox3` and `SpinEdit6`.
  const auto numbered = [&](QWidget* owner, const char* name, int first, int autoBox, int second, bool vertical) {
    return axisStrip(owner, name, SpinEdit[first - 1], CheckBox[autoBox - 1], SpinEdit[second - 1], vertical);
  };
  // `boxes` is the number in the names of the row's axis and visibility boxes, counted from 1.
  // Zero stands for a row with a list and no boxes, as for `ComboBox8`, `ComboBox15` and
  // `ComboBox18`.
  const auto row = [&](QComboBox* list, int boxes) {
    return boxes > 0 ? ListRow{list, CB_A[boxes - 1], CB_V[boxes - 1]} : ListRow{list};
  };
  // Stores the new view in the given member and returns it as well, so that it can be created
  // right inside the ViewPanel call that places it.
  const auto chart = [&](ChartView*& view, ChartModel& model, const char* name) {
    view = analyser_views::ChartPlace(model, name, parent);
    return view;
  };
  const auto list = [&](QComboBox*& control, const char* name) { control = List(name, parent); };
  list(ComboBox1, "ComboBox1");
  list(ComboBox2, "ComboBox2");
  list(ComboBox3, "ComboBox3");
  list(ComboBox4, "ComboBox4");
  list(ComboBox5, "ComboBox5");
  list(ComboBox6, "ComboBox6");
  list(ComboBox7, "ComboBox7");
  list(ComboBox8, "ComboBox8");
  list(ComboBox9, "ComboBox9");
  list(ComboBox10, "ComboBox10");
  list(ComboBox11, "ComboBox11");
  list(ComboBox15, "ComboBox15");
  list(ComboBox16, "ComboBox16");
  list(ComboBox17, "ComboBox17");
  list(ComboBox18, "ComboBox18");
  list(CB4_1, "CB4_1");
  list(CB4_2, "CB4_2");
  list(CB4_3, "CB4_3");
  list(CB4_1_1, "CB4_1_1");
  list(CB4_2_1, "CB4_2_1");
  list(CB4_3_1, "CB4_3_1");
  // These six stay disabled until the first ДАТА1 load, after which Button1Click enables them.
  for (QComboBox* sixLines : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) {
    sixLines->setEnabled(false);
  }

  // Six-line view: under the chart the bottom axis strip `Panel6` and the lists in two halves,
  // `Panel4` at the left and `Panel5` at the right, each half of `Panel3`'s width (FormResize).
  Panel3 = Named(new QWidget(parent), "Panel3");
  Panel3->setMinimumHeight(127);
  // FormResize finds this strip by the name "Panel6" among the direct children of `Panel3` and
  // uses the result without a null test. Renaming it or giving it another parent would break that
  // lookup.
  QWidget* panel6 = numbered(Panel3, "Panel6", 5, 3, 6, false);
  Panel4 = ListPanel(Panel3, "Panel4", {row(ComboBox1, 1), row(ComboBox2, 2), row(ComboBox3, 3)});
  Panel5 = ListPanel(Panel3, "Panel5", {row(ComboBox4, 4), row(ComboBox5, 5), row(ComboBox6, 6)});
  Panel1 = ViewPanel(parent, "Panel1", chart(Chart1, chart1Model_, "Chart1"), numbered(parent, "Panel7", 1, 1, 2, true),
                     numbered(parent, "Panel2", 3, 2, 4, true), {Panel3});
  // The strip is at least 32 pixels high, and `Panel3` below is at least 127 or as high as strip
  // and lists together. With size hints of 28 for the strip and 110 for the lists, the strip gets
  // 32 and `Panel3` gets 142. The lists' hint is taken from `Panel4` alone, since both halves hold
  // three rows of the same kind.
  panel6->setFixedHeight(std::max(32, panel6->sizeHint().height()));
  Panel3->setFixedHeight(std::max(127, panel6->height() + Panel4->sizeHint().height()));

  Panel9 = ViewPanel(parent, "Panel9", chart(Chart2, chart2Model_, "Chart2"), numbered(parent, "Panel10", 7, 4, 8, true),
                     numbered(parent, "Panel13", 11, 6, 12, true),
                     {numbered(parent, "Panel12", 9, 5, 10, false),
                      ListPanel(parent, "Panel11", {row(ComboBox7, 7), row(ComboBox8, 0), row(ComboBox9, 8),
                                                    row(ComboBox10, 9)})});

  Panel14 = ViewPanel(parent, "Panel14", chart(Chart3, chart3Model_, "Chart3"),
                      numbered(parent, "Panel18", 17, 7, 18, true), numbered(parent, "Panel15", 13, 8, 14, true),
                      {numbered(parent, "Panel16", 15, 9, 16, false),
                       ListPanel(parent, "Panel17", {row(ComboBox11, 10), row(ComboBox15, 0), row(ComboBox16, 11),
                                                     row(ComboBox17, 12), row(ComboBox18, 0)})});

  QWidget* panel4S = Named(new QWidget(parent), "Panel4_S");
  auto* offsetLists = new QGridLayout(panel4S);
  const std::pair<QComboBox*, QComboBox*> offsetRows[] = {{CB4_1, CB4_1_1}, {CB4_2, CB4_2_1}, {CB4_3, CB4_3_1}};
  int line = 0;
  for (const auto& [parameter, type] : offsetRows) {
    // The counter is raised before use because the same number names the label, `Label4_1_3` to
    // `Label4_3_3`, and gives the grid row. Grid row 0 therefore stays empty and takes no space
    // for a widget.
    ++line;
    parameter->setParent(panel4S);
    type->setParent(panel4S);
    offsetLists->addWidget(parameter, line, 0);
    offsetLists->addWidget(Named(new QLabel(QStringLiteral("Тип:"), panel4S), QStringLiteral("Label4_%1_3").arg(line)),
                           line, 1);
    offsetLists->addWidget(type, line, 2);
  }
  // Column 3 holds nothing; it takes the spare width so that the lists and their captions stay
  // together at the left.
  offsetLists->setColumnStretch(3, 1);
  Panel4_A = ViewPanel(parent, "Panel4_A", chart(Chart4, chart4Model_, "Chart4"),
                       axisStrip(parent, "Panel4_L", SpinEdit4LMax, CB4_L_A, SpinEdit4LMin, true),
                       axisStrip(parent, "Panel4_R", SpinEdit4RMax, CB4_R_A, SpinEdit4RMin, true),
                       {axisStrip(parent, "panel4_B", SpinEdit4BMin, CB4_B_A, SpinEdit4BMax, false), panel4S});

  analyser_views::StyleChart1(*Chart1);
  analyser_views::StyleChart2(*Chart2);
  analyser_views::StyleChart3(*Chart3);
  analyser_views::StyleChart4(*Chart4);

  // The six-line view is the one left showing at the start. From here on ShowView keeps a single
  // view visible in the shared area.
  Panel9->setVisible(false);
  Panel14->setVisible(false);
  Panel4_A->setVisible(false);
}

void TForm1::BindAxisControls() {
  axisControls_ = new analyser_views::AxisControls(axisSync_, this);
  // The index is cast to the enumerator, so the first 18 values of `AxisEditor` and the first 9 of
  // `AutoBox` must follow the order of the two vectors. `SpinEdit5`, for instance, sits at index 4
  // and is bound as value 4. Reordering either side would compile and tie editors to the wrong
  // axis ends.
  for (int k = 0; k < 18; ++k) axisControls_->Bind(static_cast<AxisEditor>(k), SpinEdit[static_cast<std::size_t>(k)]);
  for (int k = 0; k < 9; ++k) axisControls_->Bind(static_cast<AutoBox>(k), CheckBox[static_cast<std::size_t>(k)]);
  // The offset view's controls are separate members outside the two vectors, so they are bound by
  // name.
  axisControls_->Bind(AxisEditor::SpinEdit4LMax, SpinEdit4LMax);
  axisControls_->Bind(AxisEditor::SpinEdit4LMin, SpinEdit4LMin);
  axisControls_->Bind(AxisEditor::SpinEdit4RMax, SpinEdit4RMax);
  axisControls_->Bind(AxisEditor::SpinEdit4RMin, SpinEdit4RMin);
  axisControls_->Bind(AxisEditor::SpinEdit4BMin, SpinEdit4BMin);
  axisControls_->Bind(AxisEditor::SpinEdit4BMax, SpinEdit4BMax);
  axisControls_->Bind(AutoBox::CB4_L_A, CB4_L_A);
  axisControls_->Bind(AutoBox::CB4_R_A, CB4_R_A);
  axisControls_->Bind(AutoBox::CB4_B_A, CB4_B_A);
}

void TForm1::WhenResized(QWidget* widget, std::function<void()> rule) { new ResizeRule(widget, std::move(rule)); }

void TForm1::BuildPages(QWidget* parent) {
  analyser_views::AddResultPages(*this, parent, 60, "Анализ всех данных", Grid);
  StringGrid6 = Grid("StringGrid6", 5, PageControl1);
  Memo1 = Named(new QPlainTextEdit(PageControl1), "Memo1");
  Memo1->setReadOnly(true);
  Memo2 = Named(new QPlainTextEdit(PageControl1), "Memo2");
  QFont memoFont = Memo2->font();
  memoFont.setBold(true);
  memoFont.setPixelSize(16);
  Memo2->setFont(memoFont);
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The order of the pages is part of the code's contract: ShowRuleReport opens the report with
  // ShowPage(7), and N3Click and N4Click use pages 1 and 2. A page inserted before one of these
  // shifts its index, and the calls must change with it.
  PageControl1->addTab(StringGrid6, QStringLiteral("Анализ"));
  PageControl1->addTab(Memo1, QStringLiteral("Окно действий"));
  PageControl1->addTab(Memo2, QStringLiteral("Отчет"));
}

void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);

  DerivedParameterSet derived = ReadDerivedParameters(options_.programFolder / "modul.set");
  // The loader is replaced by a new one that carries the derived parameters, so this must happen
  // before any recording is loaded; later it would discard what the old loader holds.
  loader_ = DataSetLoader(std::move(derived.table));
  if (derived.warning) AppendMemo1(*derived.warning);

  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8,
                          ComboBox9, ComboBox10}) {
    list->clear();
  }
  for (QComboBox* methods : {ComboBox16, ComboBox17, ComboBox18}) {
    for (const char* method : ProcessingMethods) methods->addItem(QString::fromUtf8(method));
    SelectItem(methods, 0);
  }
  for (QComboBox* types : {CB4_1_1, CB4_2_1, CB4_3_1}) {
    const int count = types == CB4_2_1 ? CurveTypeCount + 1 : CurveTypeCount;
    for (int i = 0; i < count; ++i) types->addItem(QString::fromUtf8(CurveTypes[i]));
    SelectItem(types, 0);
  }
  // A modul.set that could not be read is reported; the program goes on without derived
  // parameters.
  if (derived.fileError) options_.showMessage(*derived.fileError);
}

void TForm1::ShowStatus(const std::string& text) { StatusBar1->showMessage(Text(text)); }

void TForm1::AppendMemo1(const std::string& line) { Memo1->appendPlainText(Text(line)); }

bool TForm1::RunLoad(const std::string& dataSet, const std::string& file,
                     const std::function<LoadResult(const LoadProgressCallback&)>& load, LoadResult& result) {
  // The earlier state of each control is kept, not assumed to be enabled. A button that was still
  // disabled before the load, such as one waiting for the first ДАТА1, is put back as disabled and
  // not switched on by accident.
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
    // Two kinds of failure end in false: a PlatformError, which is reported below, and a load that
    // returns with a status other than Loaded, for which nothing is shown here. After an exception
    // `result` keeps the value the caller gave it, so callers must test the return value before
    // using it.
    loaded = result.status == LoadStatus::Loaded;
  } catch (const PlatformError& error) {
    // The status line must not go on saying the file is being read: it tells that the load
    // failed and why (the message's first line); the message names the file as well.
    const std::string message = error.what();
    // Cuts the message at its first line break: "A" is kept from "A", a break and "B". Without a
    // break, find returns npos and substr takes the whole message.
    ShowStatus("Открытие файла " + dataSet + "(Ошибка: " + message.substr(0, message.find('\n')) +
               "): " + file);
    options_.showMessage(message);
  }
  for (std::size_t i = 0; i < loadBlockedControls_.size(); ++i) loadBlockedControls_[i]->setEnabled(wasEnabled[i]);
  return loaded;
}

void TForm1::ShowData1Lists() {
  const int data1Items = loader_.Data1ItemCount();
  for (QComboBox* list : comparisonLists_) {
    // Clearing, adding and selecting would each raise currentIndexChanged, and for the six-line
    // lists that replots a line and refits the axes. With signals blocked the lists change
    // quietly, and Button1Click draws the lines once afterwards.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& item : loader_.ComparisonListItems()) list->addItem(Text(item));
    // The selection is worked out from the number of ДАТА1 items, not from the list's own length,
    // because a comparison list may also hold ДАТА2 items behind them. The lists of the second
    // group hold ДАТА1 items alone and use their own count.
    list->setCurrentIndex(SelectionAfterData1Load(data1Items));
  }
  for (QComboBox* list : data1Lists_) {
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& item : loader_.Data1ListItems()) list->addItem(Text(item));
    list->setCurrentIndex(SelectionAfterData1Load(list->count()));
  }
}

// Replaces the tail of each comparison list and leaves the ДАТА1 items at its head alone. With 10
// ДАТА1 items, an old list of 16 and 14 new items, the entries 15 down to 10 are removed, items 10
// to 13 are added, and the list ends with 14.
void TForm1::ShowData2Items() {
  const int data1Items = loader_.Data1ItemCount();
  const std::vector<std::string>& items = loader_.ComparisonListItems();
  for (QComboBox* list : comparisonLists_) {
    const QSignalBlocker blocker(list);
    // Read before the tail is removed, because removing the selected entry makes the list move its
    // selection by itself. The saved index is what the new selection is derived from.
    const int selected = list->currentIndex();
    while (list->count() > data1Items) list->removeItem(list->count() - 1);
    for (std::size_t i = static_cast<std::size_t>(data1Items); i < items.size(); ++i) list->addItem(Text(items[i]));
    list->setCurrentIndex(SelectionAfterData2Load(selected, data1Items, list->count()));
  }
}

void TForm1::Button1Click() {
  // RunLoad processes events while it reads, so handlers can run in the middle of a load; this
  // test keeps a second one from starting.
  if (loader_.Loading()) return;
  const std::string file = options_.openDialog(this);
  // An empty name means no file was chosen. The handler leaves before anything is logged, so the
  // loaded data and the status line stay as they were.
  if (file.empty()) return;
  AppendMemo1("Открытие файла ДАТА1: " + file);
  ShowStatus("Открытие файла ДАТА1(Чтение данных): " + file);
  LoadResult result;
  if (!RunLoad("ДАТА1", file, [&](const LoadProgressCallback& progress) { return loader_.LoadData1(file, progress); },
               result)) {
    return;
  }
  for (const std::string& note : result.notes) AppendMemo1(note);
  // The lists must be refilled before the lines are drawn, because DrawData1Lines reads which
  // column each list has selected.
  ShowData1Lists();

  ShowStatus("Открытие файла ДАТА1(Рисование графиков): " + file);
  if (!No_Grafics->isChecked()) {
    DrawData1Lines();
    axisSync_.ResetAfterLoad();
  }
  DrawViewsAfterData1Load();
  // Enabling has to wait until RunLoad has returned: it writes back the state each control had
  // before the load, so buttons enabled earlier would be disabled again on the first load.
  for (QPushButton* button : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7}) {
    button->setEnabled(true);
  }
  for (QWidget* control : std::initializer_list<QWidget*>{SpinEditLimMin_1, SpinEditLimMax_1, ComboBox1, ComboBox2,
                                                          ComboBox3, ComboBox4, ComboBox5, ComboBox6, SpinEdit19,
                                                          SpinEdit20}) {
    control->setEnabled(true);
  }
  for (QCheckBox* box : CB_V) box->setEnabled(true);
  for (QCheckBox* box : CB_A) box->setEnabled(true);
  for (LimitEditor* spin : SpinEdit) spin->setEnabled(true);
  for (QCheckBox* box : CheckBox) box->setEnabled(true);
  SpinEdit19->SetText("0");
  SpinEdit20->SetText(std::to_string(result.lastRow));
  // The range is set directly after the editors, so that it spans the whole recording whatever the
  // editors' change handlers made of the new texts. A `lastRow` of 499 gives the range 0 to 499.
  ProcessingRange1 = {0, result.lastRow};
  // The flags are counted from 1, unlike the indexes of `CheckBox`. All of them are switched on,
  // also those the user had turned off for the previous recording.
  for (int flag = 1; flag <= analyser_views::AutoBoxCount; ++flag) axisSync_.SetAutoFlag(flag, true);
  // The bounds in force are shown: the editors say 0 as the bounds are.
  LimitMin = 0;
  LimitMax = 0;
  SpinEditLimMin_1->SetText("0");
  SpinEditLimMax_1->SetText("0");

  ShowStatus("Открытие файла ДАТА1(Анализ данных): " + file);
  ShowWholeRecordingStats();
  ShowRuleReport(DataSetId::Data1, file);
}

void TForm1::SpeedButton6Click() {
  if (loader_.Loading()) return;
  const std::string file = options_.openDialog(this);
  if (file.empty()) return;
  AppendMemo1("Окрытие файла ДАТА2: " + file);
  ShowStatus("Открытие файла ДАТА2(Чтение данных): " + file);
  LoadResult result;
  // Follows the same path as a ДАТА1 load but draws nothing and computes no column statistics. A
  // ДАТА2 column reaches the six-line chart when it is picked in one of the lists, through
  // ComboBoxChange.
  if (!RunLoad("ДАТА2", file, [&](const LoadProgressCallback& progress) { return loader_.LoadData2(file, progress); },
               result)) {
    return;
  }
  for (const std::string& note : result.notes) AppendMemo1(note);
  ShowData2Items();

  SpinEdit21->setEnabled(true);
  SpinEdit22->setEnabled(true);
  SpinEdit21->SetText("0");
  SpinEdit22->SetText(std::to_string(result.lastRow));
  ProcessingRange2 = {0, result.lastRow};

  ShowStatus("Открытие файла ДАТА2(Анализ данных): " + file);
  ShowRuleReport(DataSetId::Data2, file);
}

void TForm1::ShowWholeRecordingStats() {
  const DataSet& data1 = loader_.Data1();
  const std::int32_t columns = loader_.Data1ColumnCount();
  // `ColumnStats1` is shared with N3Click, which overwrites it with the figures of the marked
  // range. It holds the result of whichever of the two ran last, so it cannot be taken for
  // whole-recording statistics later on.
  ComputeColumnStats(data1, columns, StatsRowChoice::Records(0, data1.LastRow()), ColumnStats1);
  const std::vector<std::string> captions = ColumnCaptions(data1, columns);
  const StatsGrid grid = WholeRecordingGrid(ColumnStats1, captions, columns, NumberTextSeparator);
  FillGrid(StringGrid1, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
}

// The rule analysis of a loaded set, its rows in `StringGrid6`, its verdicts in `Memo2`, the
// status line and the page "Отчет".
void TForm1::ShowRuleReport(DataSetId set, const std::string& file) {
  const bool data1 = set == DataSetId::Data1;
  const DataSet& data = data1 ? loader_.Data1() : loader_.Data2();
  RuleArray& results = data1 ? RuleResults1 : RuleResults2;
  // The rules run over the whole set, from record 0 to its last row, whatever the processing
  // ranges say. Each set has its own result array, so analysing ДАТА2 leaves the results of ДАТА1
  // in place.
  AnalyzeWholeRecording(data, data1 ? loader_.Data1ColumnCount() : loader_.Data2ColumnCount(), 0, data.LastRow(),
                        RuleThresholds, results);
  const RuleReport report = WriteRuleReport(results, set, NumberTextSeparator);
  FillGrid(StringGrid6, report.gridRowCount, report.rows, &RuleGridRow::caption, &RuleGridRow::value);
  // `Memo2` serves both recordings. The report itself says whether it replaces the memo or is
  // added below what is there, so the clearing must come before the lines are appended.
  if (report.clearsMemo) Memo2->clear();
  for (const std::string& line : report.memoLines) Memo2->appendPlainText(Text(line));
  ShowStatus(RuleReportStatus(set, file, report.criticalCount));
  // The lines are counted after the report has been appended, so the decision to open the page
  // sees the memo as the user will. Page 7 is "Отчет".
  if (ShowsReportPage(set, LineCount(Memo2))) ShowPage(7);
}

// --- Views, layout and result pages ---

void TForm1::ShowView(QWidget* panel) {
  // The other views are hidden before the wanted one is shown, so two views never share the area,
  // not even briefly. The wanted one is skipped in the loop, which spares a view that is already
  // open from being hidden and shown again.
  for (QWidget* view : {Panel1, Panel9, Panel14, Panel4_A}) {
    if (view != panel) view->setVisible(false);
  }
  panel->setVisible(true);
}

void TForm1::SpeedButton3Click() { ShowView(Panel1); }

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// The layouts keep the editors at the ends of their strips; what is left are the widths that
// follow the window: the two halves of the six-line view's lists and the result grids' columns.
void TForm1::FormResize() {
  if (Panel3 == nullptr || PageControl1 == nullptr) return;  // not built yet
  // Halves go to the even number, so an odd width leaves or shares one pixel in the middle. At 801
  // each half is 400 and `Panel5` starts at 401, one pixel after `Panel4` ends; at 803 each half
  // is 402 and `Panel5` starts at 401, one pixel before it ends.
  const int halfWidth = RoundHalfEven(Panel3->width() / 2.0);
  QWidget* panel6 = Panel3->findChild<QWidget*>("Panel6", Qt::FindDirectChildrenOnly);
  const int stripHeight = panel6->height();
  panel6->setGeometry(0, 0, Panel3->width(), stripHeight);
  const int listsHeight = Panel3->height() - stripHeight;
  Panel4->setGeometry(0, stripHeight, halfWidth, listsHeight);
  Panel5->setGeometry(Panel3->width() - halfWidth, stripHeight, halfWidth, listsHeight);
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5}) SetGridColumns(grid);
}

void TForm1::SetGridColumns(QTableWidget* grid) {
  // Every grid fills its page: its width is the page area's, shown or not.
  const int width = grid->parentWidget() != nullptr ? grid->parentWidget()->width() : grid->width();
  // The value column is fixed at 70 and the label column gets the width less 100, which leaves 30
  // pixels free: a page 800 wide gives 700 and 70. Below 100 the label column is held at 0, as a
  // negative width makes no sense.
  grid->setColumnWidth(0, std::max(0, width - 100));
  grid->setColumnWidth(1, 70);
}

void TForm1::PageControl1Change() {
  for (QTableWidget* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5, StringGrid6}) {
    SetGridColumns(grid);
  }
}

void TForm1::ShowPage(int page) {
  // With the signal blocked, PageControl1Change does not run when code opens a page. A caller that
  // needs the columns fitted calls SetGridColumns itself, as N3Click and N4Click do.
  const QSignalBlocker quiet(PageControl1);
  PageControl1->setCurrentIndex(page);
}

// --- The range and limit strip ---

void TForm1::SpinEdit19Change() {
  // StartEdited takes the typed text into the range and may hand back a text to show in its place,
  // which is then written to the editor. The end editor has no such step: its text stays as typed.
  if (const auto shown = ProcessingRange1.StartEdited(SpinEdit19->Text(), analyser_views::RangeStartRule::KeptAtZeroOrAbove)) {
    SpinEdit19->SetText(*shown);
  }
}

void TForm1::SpinEdit20Change() { ProcessingRange1.EndEdited(SpinEdit20->Text()); }

void TForm1::SpinEdit21Change() {
  if (const auto shown = ProcessingRange2.StartEdited(SpinEdit21->Text(), analyser_views::RangeStartRule::KeptAtZeroOrAbove)) {
    SpinEdit21->SetText(*shown);
  }
}

void TForm1::SpinEdit22Change() { ProcessingRange2.EndEdited(SpinEdit22->Text()); }

void TForm1::SpinEditLimMin_1Change() { analyser_views::LimitBoundEdited(LimitMin, SpinEditLimMin_1->Text()); }

void TForm1::SpinEditLimMax_1Change() { analyser_views::LimitBoundEdited(LimitMax, SpinEditLimMax_1->Text()); }

// --- Six-line view ---

void TForm1::BuildSixLineView() {
  const std::array<QComboBox*, 6> lists = {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6};
  analyser_views::ColourSixLineLists(lists);
  // `line` runs from 1 to 6 like the control names, while the arrays start at 0, hence the
  // subtraction here and in the handlers. The list and visibility handlers are told their line;
  // CB1_AClick is not, because it reads all six pairs of boxes anew.
  for (int line = 1; line <= 6; ++line) {
    QComboBox* list = lists[static_cast<std::size_t>(line - 1)];
    connect(list, &QComboBox::currentIndexChanged, this, [this, line] { ComboBoxChange(line); });
    connect(CB_V[static_cast<std::size_t>(line - 1)], &QCheckBox::toggled, this, [this, line] { CB_VClick(line); });
    connect(CB_A[static_cast<std::size_t>(line - 1)], &QCheckBox::toggled, this, [this] { CB1_AClick(); });
  }

  PopupMenu1 = Named(new QMenu(Chart1), "PopupMenu1");
  const auto item = [&](QAction*& action, const char* name, const char* caption, void (TForm1::*handler)()) {
    action = PopupMenu1->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
  };
  item(N1, "N1", "Стартовая позиция", &TForm1::N1Click);
  item(N2, "N2", "Конечная позиция", &TForm1::N2Click);
  item(N3, "N3", "Анализ (от CT до КН)", &TForm1::N3Click);
  item(N4, "N4", "Значения записи", &TForm1::N4Click);
  item(N9, "N9", "Диапазон обрабоки ДАТА 1 - Старт", &TForm1::N9Click);
  item(N10, "N10", "Диапазон обрабоки ДАТА 1 - Стоп", &TForm1::N10Click);
  item(N21, "N21", "Диапазон обрабоки ДАТА 2 - Старт", &TForm1::N21Click);
  item(N22, "N22", "Диапазон обрабоки ДАТА 2 - Стоп", &TForm1::N22Click);
  item(N16, "N16", "Минимальное значения по нижней оси", &TForm1::N16Click);
  item(N17, "N17", "Максимальное значения по нижней оси", &TForm1::N17Click);
  // The pointer is not kept. When a menu handler asks for the position, the default function set
  // in the constructor finds the popup again with ChartPopup::Of.
  new analyser_views::ChartPopup(Chart1, PopupMenu1);
}

void TForm1::DrawData1Lines() {
  // Computed in full first, then shown: nothing runs between the lines.
  const std::vector<QComboBox*> lists = {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6};
  std::vector<analyser_views::ChartPoints> lines;
  for (QComboBox* list : lists) {
    // A list whose selection matches no column gives no item, and its line gets an empty set of
    // points. This removes the line of the previous recording, which would otherwise stay on the
    // chart.
    const auto item = FindComparisonItem(loader_, list->currentIndex());
    lines.push_back(item ? analyser_views::EveryRowLinePoints(ChartDataSet(*item->set), item->column)
                         : analyser_views::ChartPoints{});
  }
  // The series are hidden while their points are exchanged and are shown together afterwards, so
  // old and new lines do not appear side by side.
  for (std::size_t series = 0; series < lines.size(); ++series) {
    chart1Model_.SetShown(series, false);
    chart1Model_.SetPoints(series, std::move(lines[series]));
  }
  for (std::size_t series = 0; series < lines.size(); ++series) chart1Model_.SetShown(series, true);
  // The last row is passed both as the position and as the total, which moves the bar to its end.
  ProgressBar1->setValue(analyser_views::ProgressPosition(loader_.Data1().LastRow(), loader_.Data1().LastRow()));
}

void TForm1::PlotChart1Series(int line) {
  const auto series = static_cast<std::size_t>(line - 1);
  const bool visible = CB_V[series]->isChecked();
  const std::vector<QComboBox*> lists = {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6};
  const int item = lists[series]->currentIndex();
  // A hidden line is not looked up at all, so Refill receives empty points for it and the column
  // is not read.
  const auto found = visible ? FindComparisonItem(loader_, item) : std::nullopt;
  // The qualified name is needed: inside this class the plain name finds the member function being
  // run, not the free function of the namespace that computes the points.
  sixLines_.Refill(series, visible, CB_A[series]->isChecked(),
                   found ? recording_analyser::PlotChart1Series(loader_, item) : analyser_views::ChartPoints{});
  // A set without rows has no valid last row, so the progress bar is left where it is.
  if (found && found->set->LastRow() >= 0) {
    const auto last = found->set->LastRow();
    ProgressBar1->setValue(analyser_views::ProgressPosition(last, last));
  }
}

void TForm1::ComboBoxChange(int line) {
  if (No_Grafics->isChecked()) return;
  PlotChart1Series(line);
  // The axes are refitted after the line has its new points, because automatic limits must be
  // taken from what is now on the chart. With "Не рисовать графики" checked neither step runs, and
  // a new choice in the list changes no line.
  axisSync_.RefreshChart1AutoAxes();
}

void TForm1::CB_VClick(int line) {
  const auto series = static_cast<std::size_t>(line - 1);
  sixLines_.VisibilityClick(series, CB_V[series]->isChecked());
  axisSync_.RefreshChart1AutoAxes();
}

void TForm1::CB1_AClick() {
  // Both states are gathered for all six lines and handed over in one call, so the handler need
  // not know which box was clicked.
  std::array<bool, 6> visible{};
  std::array<bool, 6> rightAxis{};
  for (std::size_t series = 0; series < 6; ++series) {
    visible[series] = CB_V[series]->isChecked();
    rightAxis[series] = CB_A[series]->isChecked();
  }
  sixLines_.CB1_AClick(visible, rightAxis);
}

// --- PopupMenu1: record marks, record values, processing ranges, bottom-axis limits ---

void TForm1::N1Click() {
  // The menu item `N3` shows the marks in its caption. The text is renewed when the call reports
  // that the mark was taken, and N2Click does the same for the end mark.
  if (Marks.MarkStart(PopupBottomValue(Chart1))) N3->setText(Text(Marks.N3Caption()));
}

void TForm1::N2Click() {
  if (Marks.MarkEnd(PopupBottomValue(Chart1))) N3->setText(Text(Marks.N3Caption()));
}

void TForm1::N3Click() {
  const std::int32_t start = Marks.AnalysisStartRecord();
  const std::int32_t end = Marks.AnalysisEndRecord();
  // Both marks must be set, with values of -1 and below counting as unset, and the start must lie
  // before the end: 120 and 121 are analysed, 120 and 120 are not. Otherwise the page still opens
  // below, with the caption and figures it had before.
  if (start > -1 && end > -1 && start < end) {
    PageControl1->setTabText(1, Text(RecordRangeCaption(start, end)));
    const std::int32_t columns1 = loader_.Data1ColumnCount();
    const std::int32_t columns2 = loader_.Data2ColumnCount();
    ComputeColumnStats(loader_.Data1(), columns1, StatsRowChoice::Records(start, end), ColumnStats1);
    // The same record numbers are applied to both recordings. A ДАТА2 without columns is skipped,
    // and the grid is told so by a column count of 0.
    if (columns2 > 0) ComputeColumnStats(loader_.Data2(), columns2, StatsRowChoice::Records(start, end), ColumnStats2);
    const std::vector<std::string> captions1 = ColumnCaptions(loader_.Data1(), columns1);
    const std::vector<std::string> captions2 = ColumnCaptions(loader_.Data2(), columns2);
    const StatsGrid grid = ComparisonGrid(RecordRangeGrid, ColumnStats1, captions1, columns1, ColumnStats2, captions2,
                                          columns2, NumberTextSeparator);
    FillGrid(StringGrid2, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
  }
  ShowPage(1);
  SetGridColumns(StringGrid2);
}

void TForm1::N4Click() {
  // If the pointer position yields no record, the caption and the grid keep their earlier contents
  // and the page is opened all the same.
  if (const auto record = analyser_views::RecordAtCursor(PopupBottomValue(Chart1))) {
    PageControl1->setTabText(2, Text(RecordPageCaption(*record)));
    const StatsGrid grid = RecordValuesGrid(loader_.Data1(), loader_.Data1ColumnKeys(), loader_.Data1ColumnCount(),
                                            loader_.Data2(), loader_.Data2ColumnCount(), *record,
                                            NumberTextSeparator);
    FillGrid(StringGrid3, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
  }
  ShowPage(2);
  SetGridColumns(StringGrid3);
}

void TForm1::SetRangeFromPointer(analyser_views::ProcessingRange& range, bool start, LimitEditor* editor) {
  // The spin edit's change handler reads the same number back.
  if (const auto record = range.SetFromCursor(start, PopupBottomValue(Chart1))) editor->SetText(std::to_string(*record));
}

// The four handlers differ in the range, the end and the editor they pass. The three must belong
// together: an editor of the other range would show a number that its own change handler then
// stores in the wrong range.
void TForm1::N9Click() { SetRangeFromPointer(ProcessingRange1, true, SpinEdit19); }
void TForm1::N10Click() { SetRangeFromPointer(ProcessingRange1, false, SpinEdit20); }
void TForm1::N21Click() { SetRangeFromPointer(ProcessingRange2, true, SpinEdit21); }
void TForm1::N22Click() { SetRangeFromPointer(ProcessingRange2, false, SpinEdit22); }

void TForm1::N16Click() {
  // The position goes to the axis controller as the plain axis value, without being turned into a
  // record number first as N4Click does. N17Click passes the upper end in the same way.
  axisSync_.BottomLimitFromCursor(1, analyser_views::AxisEnd::Lower, PopupBottomValue(Chart1));
}

void TForm1::N17Click() {
  axisSync_.BottomLimitFromCursor(1, analyser_views::AxisEnd::Upper, PopupBottomValue(Chart1));
}

}  // namespace kovir::recording_analyser
