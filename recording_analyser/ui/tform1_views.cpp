// The Y=F(x) view, the extended Y=F(x) view and the offset view of the main window: their extra
// controls, popup menus and handlers. What each handler draws, shows and computes is the core's
// (YOfXView, ExtendedYOfXView, OffsetView, the value statistics); the handlers read the controls,
// call it and show what comes back.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

#include "analyser_views/cursor_picking.h"
#include "analyser_views/span_rounding.h"
#include "analyser_views/ui/chart_colours.h"
#include "analyser_views/ui/chart_popup.h"
#include "analyser_views/ui/chart_view.h"
#include "analyser_views/ui/form_widgets.h"
#include "analyser_views/ui/limit_editor.h"
#include "platform/number_format.h"
#include "recording_analyser/ui/tform1.h"

namespace kovir::recording_analyser {

using analyser_views::AxisEnd;
using analyser_views::AxisSide;
using analyser_views::ChartView;
using analyser_views::LimitEditor;
using analyser_views::Named;
using analyser_views::Box;
using analyser_views::Text;

namespace {

// A "D2" label or box in the colour of the ДАТА2 line it names, on black so that white and gray
// stay readable.
template <class Widget>
void ColourOnBlack(Widget* widget, const QColor& colour) {
  // A child widget normally lets its parent's background show through, so the black Window colour
  // would not appear unless the widget fills its own background.
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

// A combo box paints from different palette roles for its closed button and for its text field or
// drop-down, depending on the style. Both pairs are set so that coloured text never lands on a
// light background in one of those states.
void ListColours(QComboBox* list, const QColor& text) {
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::Button, Qt::black);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  list->setPalette(palette);
}

// Takes every widget out of a grid layout so that it can be laid out anew.
void EmptyGrid(QGridLayout* grid) {
  // Taking an item shifts the following ones down, so index 0 is taken until the count reaches
  // zero. Deleting the item frees only the layout's wrapper: the widget it stood for stays a child
  // of its panel and can be added again.
  while (grid->count() > 0) {
    QLayoutItem* item = grid->takeAt(0);
    delete item;
  }
}

// The editor of an offset graph's start or stop: disabled while its change is handled, enabled
// again however the handling ends, keeping the keyboard focus for the user's next keystroke.
class DisabledMeanwhile {
 public:
  // The focus is recorded before the editor is disabled, because Qt takes the focus away from a
  // widget as it becomes disabled and the answer would then be false.
  explicit DisabledMeanwhile(QWidget* editor) : editor_(editor), hadFocus_(editor->hasFocus()) {
    editor_->setEnabled(false);
  }
  // The editor is enabled before the focus is given back, since a disabled widget cannot take it.
  // As a destructor this runs on an early return and on an exception alike.
  ~DisabledMeanwhile() {
    editor_->setEnabled(true);
    if (hadFocus_) editor_->setFocus();
  }
  // A copy would enable the editor when it was destroyed, while the first object still needed it
  // disabled, so copying is ruled out.
  DisabledMeanwhile(const DisabledMeanwhile&) = delete;
  DisabledMeanwhile& operator=(const DisabledMeanwhile&) = delete;

 private:
  QWidget* editor_;
  bool hadFocus_;
};

}  // namespace

// Expects the lists, the CB_A and CB_V boxes, the view buttons and the charts to exist already, as
// it uses their pointers unchecked. The three view objects are made first because the handlers
// call through them, and the signals are connected last so that filling the layouts runs no
// handler.
void TForm1::BuildViewControls() {
  namespace colours = analyser_views::chart_colours;
  yOfXView_ = std::make_unique<YOfXView>(loader_, chart2Model_, axisSync_);
  extendedView_ = std::make_unique<ExtendedYOfXView>(loader_, chart3Model_, axisSync_);
  offsetView_ = std::make_unique<OffsetView>(loader_, chart4Model_, axisSync_);

  // Y=F(x): the lists with their boxes, "DATA 2" and the "D2" labels beside the Y lists.
  QWidget* panel11 = ComboBox7->parentWidget();
  // The cast is unchecked, here and for the two panels below: each panel must have been given a
  // QGridLayout when it was built, and any other layout type would make the calls that follow
  // undefined.
  auto* grid11 = static_cast<QGridLayout*>(panel11->layout());
  EmptyGrid(grid11);
  CB_D2_1 = Box("CB_D2_1", "DATA 2", false, panel11, true);
  LB_2_A = Named(new QLabel("D2", panel11), "LB_2_A");
  LB_2_B = Named(new QLabel("D2", panel11), "LB_2_B");
  LB_2_C = Named(new QLabel("D2", panel11), "LB_2_C");
  ColourOnBlack(LB_2_A, colours::clGreen);
  ColourOnBlack(LB_2_B, colours::clWhite);
  ColourOnBlack(LB_2_C, colours::clGray);
  ListColours(ComboBox7, colours::clRed);
  ListColours(ComboBox9, colours::clBlue);
  ListColours(ComboBox10, colours::clYellow);
  // The number in `boxes` counts from 1, as in the control names, while the arrays count from 0: 7
  // selects CB_A[6] and CB_V[6].
  const struct {
    QComboBox* list;
    QLabel* d2;
    int boxes;
  } rows11[] = {{ComboBox7, LB_2_A, 7}, {ComboBox9, LB_2_B, 8}, {ComboBox10, LB_2_C, 9}};
  int row = 0;
  for (const auto& r : rows11) {
    grid11->addWidget(r.list, row, 0);
    grid11->addWidget(r.d2, row, 1);
    grid11->addWidget(CB_A[static_cast<std::size_t>(r.boxes - 1)], row, 2);
    grid11->addWidget(CB_V[static_cast<std::size_t>(r.boxes - 1)], row, 3);
    ++row;
  }
  // The loop has left `row` at 3, so the X list goes into the fourth row, below the three Y lists,
  // with "DATA 2" under the column of visibility boxes.
  grid11->addWidget(ComboBox8, row, 0);
  grid11->addWidget(CB_D2_1, row, 3);
  // Only the list column takes spare width. A grid keeps its column count when it is emptied, so
  // running to columnCount() also clears any stretch left from the earlier layout.
  for (int column = 0; column < grid11->columnCount(); ++column) grid11->setColumnStretch(column, column == 0 ? 1 : 0);

  // Extended view: X and Y, then each method box with its series' boxes.
  QWidget* panel17 = ComboBox11->parentWidget();
  auto* grid17 = static_cast<QGridLayout*>(panel17->layout());
  EmptyGrid(grid17);
  CB_D2_2_1 = Box("CB_D2_2_1", "D2", false, panel17, true);
  CB_D2_2_2 = Box("CB_D2_2_2", "D2", false, panel17, true);
  CB_D2_2_3 = Box("CB_D2_2_3", "D2", false, panel17, true);
  // Each "D2" box on a black patch of its own, its caption in the colour of its ДАТА2 series.
  const std::pair<QCheckBox*, QColor> d2Boxes[] = {
      {CB_D2_2_1, colours::clGreen}, {CB_D2_2_2, colours::clWhite}, {CB_D2_2_3, colours::clGray}};
  std::vector<QWidget*> d2Patches;
  // The box moves from the panel into the patch, which then owns it. The patch carries the black
  // background, and the style sheet sets the caption colour on the box itself, with name() giving
  // the #rrggbb form that style sheets accept.
  for (const auto& [box, colour] : d2Boxes) {
    auto* patch = new QWidget(panel17);
    ColourOnBlack(patch, colour);
    auto* patchLayout = new QHBoxLayout(patch);
    patchLayout->setContentsMargins(4, 0, 4, 0);
    box->setParent(patch);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; font-weight: bold; }").arg(colour.name()));
    patchLayout->addWidget(box);
    d2Patches.push_back(patch);
  }
  ListColours(ComboBox16, colours::clRed);
  ListColours(ComboBox17, colours::clBlue);
  ListColours(ComboBox18, colours::clYellow);
  grid17->addWidget(ComboBox15, 0, 0);
  grid17->addWidget(ComboBox11, 0, 1);
  const struct {
    QComboBox* method;
    QCheckBox* d2;
    int boxes;
  } rows17[] = {{ComboBox16, CB_D2_2_1, 10}, {ComboBox17, CB_D2_2_2, 11}, {ComboBox18, CB_D2_2_3, 12}};
  // Row 0 holds the X and Y lists, so the method rows start at 1. The patches are looked up by
  // position, row 1 taking d2Patches[0], which means `d2Boxes` and `rows17` must list the boxes in
  // the same order.
  row = 1;
  for (const auto& r : rows17) {
    // The method list spans columns 0 and 1, making it as wide as the X and Y lists above it
    // together.
    grid17->addWidget(r.method, row, 0, 1, 2);
    grid17->addWidget(d2Patches[static_cast<std::size_t>(row - 1)], row, 2);
    grid17->addWidget(CB_A[static_cast<std::size_t>(r.boxes - 1)], row, 3);
    grid17->addWidget(CB_V[static_cast<std::size_t>(r.boxes - 1)], row, 4);
    ++row;
  }
  for (int column = 0; column < grid17->columnCount(); ++column) grid17->setColumnStretch(column, column < 2 ? 1 : 0);

  // Offset view: each row from its list to the right: "От", start, "До", stop, "Тип:", type;
  // `SpinEdit4_3` right of `CB4_2_1`; the graph's boxes at the right end.
  QWidget* panel4S = CB4_1->parentWidget();
  auto* grid4 = static_cast<QGridLayout*>(panel4S->layout());
  EmptyGrid(grid4);
  // Every editor is created as a child of the panel, so the panel deletes it. The member pointers
  // do not own anything.
  const auto editor = [&](const char* name) { return Named(new LimitEditor(panel4S), name); };
  SpinEdit4_1_Start = editor("SpinEdit4_1_Start");
  SpinEdit4_1_Stop = editor("SpinEdit4_1_Stop");
  SpinEdit4_2_Start = editor("SpinEdit4_2_Start");
  SpinEdit4_2_Stop = editor("SpinEdit4_2_Stop");
  SpinEdit4_3_Start = editor("SpinEdit4_3_Start");
  SpinEdit4_3_Stop = editor("SpinEdit4_3_Stop");
  SpinEdit4_3 = editor("SpinEdit4_3");
  CB13_V = Box("CB13_V", "Видимость", true, panel4S, true);
  CB14_V = Box("CB14_V", "Видимость", true, panel4S, true);
  CB15_V = Box("CB15_V", "Видимость", true, panel4S, true);
  CB13_A = Box("CB13_A", "Правая ось", false, panel4S, true);
  CB14_A = Box("CB14_A", "Правая ось", false, panel4S, true);
  CB15_A = Box("CB15_A", "Правая ось", false, panel4S, true);
  ListColours(CB4_1, colours::clRed);
  ListColours(CB4_2, colours::clBlue);
  ListColours(CB4_3, colours::clYellow);
  const struct {
    QComboBox* list;
    LimitEditor* start;
    LimitEditor* stop;
    QComboBox* type;
    QCheckBox* right;
    QCheckBox* visible;
  } rows4[] = {{CB4_1, SpinEdit4_1_Start, SpinEdit4_1_Stop, CB4_1_1, CB13_A, CB13_V},
               {CB4_2, SpinEdit4_2_Start, SpinEdit4_2_Stop, CB4_2_1, CB14_A, CB14_V},
               {CB4_3, SpinEdit4_3_Start, SpinEdit4_3_Stop, CB4_3_1, CB15_A, CB15_V}};
  row = 0;
  for (const auto& r : rows4) {
    const int n = row + 1;
    grid4->addWidget(r.list, row, 0);
    grid4->addWidget(Named(new QLabel("От", panel4S), QStringLiteral("Label4_%1_1").arg(n)), row, 1);
    grid4->addWidget(r.start, row, 2);
    grid4->addWidget(Named(new QLabel("До", panel4S), QStringLiteral("Label4_%1_2").arg(n)), row, 3);
    grid4->addWidget(r.stop, row, 4);
    // A type label may already exist on the panel, where emptying the grid left it as a child. It
    // is found by its object name, for instance Label4_1_3 for the first row, and reused, so that
    // a second label does not appear over the first.
    QLabel* typeLabel = panel4S->findChild<QLabel*>(QStringLiteral("Label4_%1_3").arg(n));
    if (typeLabel == nullptr) typeLabel = Named(new QLabel("Тип:", panel4S), QStringLiteral("Label4_%1_3").arg(n));
    grid4->addWidget(typeLabel, row, 5);
    grid4->addWidget(r.type, row, 6);
    grid4->addWidget(r.right, row, 9);
    grid4->addWidget(r.visible, row, 10);
    ++row;
  }
  // This editor sits in the row of graph 2. Column 8 stays empty and takes all the spare width,
  // which pushes the boxes in columns 9 and 10 to the right edge.
  grid4->addWidget(SpinEdit4_3, 1, 7);
  for (int column = 0; column < grid4->columnCount(); ++column) grid4->setColumnStretch(column, column == 8 ? 1 : 0);

  // Handlers.
  connect(SpeedButton4, &QPushButton::clicked, this, &TForm1::SpeedButton4Click);
  connect(SpeedButton5, &QPushButton::clicked, this, &TForm1::SpeedButton5Click);
  connect(SpeedButton7, &QPushButton::clicked, this, &TForm1::SpeedButton7Click);
  // currentIndexChanged is emitted for changes made by the program too, so code that sets one of
  // these lists without wanting a redraw has to block its signals, as SpeedButton5Click does. The
  // index it carries is dropped, because the handlers read the lists themselves.
  const auto onChange = [this](QComboBox* list, void (TForm1::*handler)()) {
    connect(list, &QComboBox::currentIndexChanged, this, handler);
  };
  // Unlike the lists, `clicked` is emitted only for a user's click or a call of click(), so
  // setChecked() from the program runs none of these handlers.
  const auto onClick = [this](QCheckBox* box, void (TForm1::*handler)()) {
    connect(box, &QCheckBox::clicked, this, handler);
  };
  onChange(ComboBox8, &TForm1::ComboBox8Change);
  onChange(ComboBox7, &TForm1::ComboBox7Change);
  onChange(ComboBox9, &TForm1::ComboBox9Change);
  onChange(ComboBox10, &TForm1::ComboBox10Change);
  // One handler is enough for the three boxes: it reads the state of all of them through
  // Chart2Controls, so it does not matter which one was clicked.
  for (QCheckBox* box : {CB_A[6], CB_A[7], CB_A[8]}) onClick(box, &TForm1::CB7_AClick);
  onClick(CB_V[6], &TForm1::CB7_VClick);
  onClick(CB_V[7], &TForm1::CB8_VClick);
  onClick(CB_V[8], &TForm1::CB9_VClick);
  onClick(CB_D2_1, &TForm1::CB_D2_1Click);

  for (QComboBox* list : {ComboBox15, ComboBox11, ComboBox16, ComboBox17, ComboBox18}) {
    onChange(list, &TForm1::ComboBox15Change);
  }
  for (QCheckBox* box : {CB_A[9], CB_A[10], CB_A[11]}) onClick(box, &TForm1::CB10_AClick);
  // Series 0 to 2 belong to the visibility boxes CB_V[9] to CB_V[11], and 3 to 5 to the "D2"
  // boxes. The lambdas copy the pair's values, since this table is gone by the time a box is
  // clicked.
  const std::pair<QCheckBox*, std::size_t> extendedBoxes[] = {{CB_V[9], 0},    {CB_V[10], 1},   {CB_V[11], 2},
                                                             {CB_D2_2_1, 3}, {CB_D2_2_2, 4}, {CB_D2_2_3, 5}};
  for (const auto& [box, series] : extendedBoxes) {
    connect(box, &QCheckBox::clicked, this,
            [this, box = box, series = series] { extendedView_->VisibilityClick(series, box->isChecked()); });
  }

  onChange(CB4_1, &TForm1::CB4_1Change);
  onChange(CB4_1_1, &TForm1::CB4_1Change);
  onChange(CB4_2, &TForm1::CB4_2Change);
  onChange(CB4_2_1, &TForm1::CB4_2Change);
  onChange(CB4_3, &TForm1::CB4_3Change);
  onChange(CB4_3_1, &TForm1::CB4_3Change);
  // The flag is true for a start editor and false for a stop editor. With the graph number it lets
  // one handler serve six editors and find the right one again from its own table.
  const std::tuple<LimitEditor*, int, bool> offsetEditors[] = {
      {SpinEdit4_1_Start, 1, true}, {SpinEdit4_1_Stop, 1, false}, {SpinEdit4_2_Start, 2, true},
      {SpinEdit4_2_Stop, 2, false}, {SpinEdit4_3_Start, 3, true}, {SpinEdit4_3_Stop, 3, false}};
  for (const auto& [e, graph, start] : offsetEditors) {
    connect(e, &LimitEditor::TextChanged, this, [this, graph = graph, start = start] { OffsetEditorChange(graph, start); });
  }
  const std::pair<QCheckBox*, int> offsetBoxes[] = {{CB13_V, 1}, {CB14_V, 2}, {CB15_V, 3}};
  for (const auto& [box, graph] : offsetBoxes) {
    connect(box, &QCheckBox::clicked, this,
            [this, graph = graph] { offsetView_->VisibilityClick(graph, Chart4Controls()); });
  }
  for (QCheckBox* box : {CB13_A, CB14_A, CB15_A}) onClick(box, &TForm1::CB13_AClick);

  // Popup menus of the three charts, in their order.
  const auto popup = [this](ChartView* chart, const char* name) {
    // The chart is the menu's parent, so the menu is deleted together with its chart.
    auto* menu = Named(new QMenu(chart), name);
    new analyser_views::ChartPopup(chart, menu);
    return menu;
  };
  // The object name makes an item findable without a member of its own. The action is returned for
  // the items whose caption changes later: only N7 and N13 are kept, and ValueMarkAt rewrites
  // their texts.
  const auto item = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, std::move(handler));
    return action;
  };
  constexpr const char* Lower = "Минимальное значения по нижней оси";
  constexpr const char* Upper = "Максимальное значения по нижней оси";
  PopupMenu2 = popup(Chart2, "PopupMenu2");
  item(PopupMenu2, "N5", "Начальное значение", [this] { N5Click(); });
  item(PopupMenu2, "N6", "Конечное значение", [this] { N6Click(); });
  N7 = item(PopupMenu2, "N7", "Обработка от СТ до КН", [this] { N7Click(); });
  item(PopupMenu2, "N8", "Значение", [this] { N8Click(); });
  // The bottom-axis value is read inside the lambda, so it is the one current when the item is
  // chosen, not when the menu is built. The same holds for the limit items of the other two menus.
  item(PopupMenu2, "N18", Lower, [this] { BottomLimitAt(2, false, PopupBottomValue(Chart2)); });
  item(PopupMenu2, "N24", Upper, [this] { BottomLimitAt(2, true, PopupBottomValue(Chart2)); });
  PopupMenu3 = popup(Chart3, "PopupMenu3");
  item(PopupMenu3, "N11", "Начальное значение", [this] { N11Click(); });
  item(PopupMenu3, "N12", "Конечное значение", [this] { N12Click(); });
  N13 = item(PopupMenu3, "N13", "Обработка от СТ до КН", [this] { N13Click(); });
  item(PopupMenu3, "N14", "Значение", [this] { N14Click(); });
  item(PopupMenu3, "N19", Lower, [this] { BottomLimitAt(3, false, PopupBottomValue(Chart3)); });
  item(PopupMenu3, "N25", Upper, [this] { BottomLimitAt(3, true, PopupBottomValue(Chart3)); });
  PopupMenu4 = popup(Chart4, "PopupMenu4");
  item(PopupMenu4, "N15", "Точка начала графика 1", [this] { N15Click(); });
  item(PopupMenu4, "N23", "Точка начала графика 2", [this] { N23Click(); });
  item(PopupMenu4, "N31", "Точка начала графика 3", [this] { N31Click(); });
  item(PopupMenu4, "N20", Lower, [this] { BottomLimitAt(4, false, PopupBottomValue(Chart4)); });
  item(PopupMenu4, "N26", Upper, [this] { BottomLimitAt(4, true, PopupBottomValue(Chart4)); });
  item(PopupMenu4, "N27", "Анализ", [this] { N27Click(); });
}

// --- What the handlers read ---

YOfXControls TForm1::Chart2Controls() const {
  YOfXControls c;
  c.xItem = ComboBox8->currentIndex();
  c.yItems = {ComboBox7->currentIndex(), ComboBox9->currentIndex(), ComboBox10->currentIndex()};
  for (std::size_t line = 0; line < 3; ++line) {
    c.visible[line] = CB_V[6 + line]->isChecked();
    c.rightAxis[line] = CB_A[6 + line]->isChecked();
  }
  c.data2 = CB_D2_1->isChecked();
  c.noGrafics = No_Grafics->isChecked();
  c.xCaption = ComboBox8->currentText().toStdString();
  return c;
}

ExtendedControls TForm1::Chart3Controls() const {
  ExtendedControls c;
  c.xItem = ComboBox15->currentIndex();
  c.yItem = ComboBox11->currentIndex();
  c.methods = {ComboBox16->currentIndex(), ComboBox17->currentIndex(), ComboBox18->currentIndex()};
  // Series 0 to 2 take boxes 9 to 11 of the arrays, so the third method, ComboBox18, goes with
  // CB_V[11] and CB_A[11].
  for (std::size_t s = 0; s < 3; ++s) {
    c.visible[s] = CB_V[9 + s]->isChecked();
    c.rightAxis[s] = CB_A[9 + s]->isChecked();
  }
  c.data2Visible = {CB_D2_2_1->isChecked(), CB_D2_2_2->isChecked(), CB_D2_2_3->isChecked()};
  c.noGrafics = No_Grafics->isChecked();
  c.xCaption = ComboBox15->currentText().toStdString();
  c.yCaption = ComboBox11->currentText().toStdString();
  return c;
}

OffsetControls TForm1::Chart4Controls() const {
  OffsetControls c;
  const struct {
    QComboBox* list;
    QComboBox* type;
    LimitEditor* start;
    LimitEditor* stop;
    QCheckBox* visible;
    QCheckBox* right;
  } rows[] = {{CB4_1, CB4_1_1, SpinEdit4_1_Start, SpinEdit4_1_Stop, CB13_V, CB13_A},
              {CB4_2, CB4_2_1, SpinEdit4_2_Start, SpinEdit4_2_Stop, CB14_V, CB14_A},
              {CB4_3, CB4_3_1, SpinEdit4_3_Start, SpinEdit4_3_Stop, CB15_V, CB15_A}};
  // The start and stop are passed as the text in the editors, with no conversion here. All three
  // graphs are filled in even when the caller is about to redraw only one.
  for (std::size_t g = 0; g < 3; ++g) {
    OffsetGraphControls& graph = c.graphs[g];
    graph.item = rows[g].list->currentIndex();
    graph.type = rows[g].type->currentIndex();
    graph.startText = rows[g].start->Text();
    graph.stopText = rows[g].stop->Text();
    graph.visible = rows[g].visible->isChecked();
    graph.rightAxis = rows[g].right->isChecked();
  }
  c.lagText = SpinEdit4_3->Text();
  c.noGrafics = No_Grafics->isChecked();
  return c;
}

YOfXRows TForm1::PlotRows() const {
  YOfXRows rows;
  rows.start1 = ProcessingRange1.start;
  rows.end1 = ProcessingRange1.end;
  rows.start2 = ProcessingRange2.start;
  rows.end2 = ProcessingRange2.end;
  rows.limit.checked = ChB_Limit_1->isChecked();
  // The index counts entries of the limit list, not table columns, so it has to be translated.
  // Both bounds are tested before the loader is asked: an empty list gives -1, which fails the
  // first test, and an index beyond the loaded items fails the second.
  const int limitItem = CB_Lim_1->currentIndex();
  // Without a limit parameter no row has a limit value to pass: the column past the table reads 0.
  rows.limit.column = limitItem >= 0 && static_cast<std::size_t>(limitItem) < loader_.Data1ListItems().size()
                          ? loader_.Data1ItemColumn(static_cast<std::size_t>(limitItem))
                          : DataTableColumns;
  rows.limit.LimitMin = LimitMin;
  rows.limit.LimitMax = LimitMax;
  return rows;
}

// Going through the option lets a caller supply the value without a real right click. The option
// must hold a function, since calling an empty std::function throws.
double TForm1::PopupBottomValue(ChartView* chart) const { return options_.popupBottomAxisValue(*chart); }

// --- ДАТА1 load ---

void TForm1::DrawViewsAfterData1Load() {
  // Both views get only their control states here, without processing rows. The offset view is
  // left alone and draws its lines when SpeedButton7Click opens it.
  yOfXView_->DrawAfterData1Load(Chart2Controls());
  extendedView_->DrawAfterData1Load(Chart3Controls());
}

// --- Y=F(x) ---

void TForm1::ShowPlotDone(bool plotted) {
  // Each plot is computed in one pass: the bar shows it done.
  if (plotted) ProgressBar1->setValue(100);
}

// The panel is shown before the plot is made. The bar goes to 100 whatever No_Grafics says,
// whereas the list handlers below move it only when that box is clear.
void TForm1::SpeedButton4Click() {
  ShowView(Panel9);
  yOfXView_->SpeedButton4Click(Chart2Controls(), PlotRows());
  ShowPlotDone(true);
}

void TForm1::ComboBox8Change() {
  yOfXView_->ComboBox8Change(Chart2Controls(), PlotRows());
  ShowPlotDone(!No_Grafics->isChecked());
}

// The first argument is the zero-based line, not the list's number: 0 for ComboBox7, 1 for
// ComboBox9 and 2 for ComboBox10, in the order of yItems in Chart2Controls.
void TForm1::ComboBox7Change() {
  yOfXView_->YListChange(0, Chart2Controls(), PlotRows());
  ShowPlotDone(!No_Grafics->isChecked());
}

void TForm1::ComboBox9Change() {
  yOfXView_->YListChange(1, Chart2Controls(), PlotRows());
  ShowPlotDone(!No_Grafics->isChecked());
}

void TForm1::ComboBox10Change() {
  yOfXView_->YListChange(2, Chart2Controls(), PlotRows());
  ShowPlotDone(!No_Grafics->isChecked());
}
void TForm1::CB7_AClick() { yOfXView_->CB7_AClick(Chart2Controls()); }
void TForm1::CB7_VClick() { yOfXView_->VisibilityClick(0, Chart2Controls()); }
void TForm1::CB8_VClick() { yOfXView_->VisibilityClick(1, Chart2Controls()); }
void TForm1::CB9_VClick() { yOfXView_->VisibilityClick(2, Chart2Controls()); }
void TForm1::CB_D2_1Click() { yOfXView_->CB_D2_1Click(Chart2Controls()); }

// --- Extended Y=F(x) ---

void TForm1::SpeedButton5Click() {
  ShowView(Panel14);
  // The methods return to their first entry before the controls are read, so the view always opens
  // with them. Without the blocker each list that really changed would run ComboBox15Change,
  // costing up to three extra plots before the wanted one.
  for (QComboBox* methods : {ComboBox16, ComboBox17, ComboBox18}) {
    const QSignalBlocker quiet(methods);  // set from the program: no change handling
    methods->setCurrentIndex(0);
  }
  extendedView_->SpeedButton5Click(Chart3Controls(), PlotRows());
  ShowPlotDone(true);
}

// Serves the X list, the Y list and the three method lists alike, so every such change passes the
// complete state of the extended view.
void TForm1::ComboBox15Change() {
  extendedView_->ComboBox15Change(Chart3Controls(), PlotRows());
  ShowPlotDone(!No_Grafics->isChecked());
}
void TForm1::CB10_AClick() { extendedView_->CB10_AClick(Chart3Controls()); }

// --- Offset view ---

void TForm1::SpeedButton7Click() {
  ShowView(Panel4_A);
  // Each editor whose text changes runs its change handler, which redraws its graph by type;
  // the raw lines below then replace them.
  const std::string stop = std::to_string(offsetView_->OpenStop());
  // The stops are set before the starts, so the redraws in between use the new stop with the old
  // start. The controls are read again only after both loops, and OpenView therefore sees the
  // final pair on all three graphs, for example 0 and 500 if OpenStop gives 500.
  for (LimitEditor* e : {SpinEdit4_1_Stop, SpinEdit4_2_Stop, SpinEdit4_3_Stop}) e->SetText(stop);
  for (LimitEditor* e : {SpinEdit4_1_Start, SpinEdit4_2_Start, SpinEdit4_3_Start}) e->SetText("0");
  offsetView_->OpenView(Chart4Controls());
  ShowPlotDone(true);
}

void TForm1::RedrawOffsetGraph(int graph) {
  offsetView_->Redraw(graph, Chart4Controls());
  ShowPlotDone(!No_Grafics->isChecked());
}
// Runs for a change of either the parameter list or the curve type list of graph 1; the two
// handlers below do the same for graphs 2 and 3.
void TForm1::CB4_1Change() { RedrawOffsetGraph(1); }
void TForm1::CB4_2Change() { RedrawOffsetGraph(2); }
void TForm1::CB4_3Change() { RedrawOffsetGraph(3); }

void TForm1::OffsetEditorChange(int graph, bool start) {
  LimitEditor* const editors[3][2] = {{SpinEdit4_1_Start, SpinEdit4_1_Stop},
                                      {SpinEdit4_2_Start, SpinEdit4_2_Stop},
                                      {SpinEdit4_3_Start, SpinEdit4_3_Stop}};
  if (graph < 1 || graph > 3) return;
  LimitEditor* editor = editors[graph - 1][start ? 0 : 1];
  // The namespace is written out because this method's own name hides the free function. That
  // function judges the text and returns one of three outcomes: leave it, report an error, or take
  // the text it hands back.
  const OffsetEditorStep step = recording_analyser::OffsetEditorChange(editor->Text());
  if (step.kind == OffsetEditorStep::Kind::Ignore) return;
  // Placed after the Ignore case, so text that needs no action leaves the editor enabled and
  // undisturbed. From here on both the error return and the normal end restore it.
  const DisabledMeanwhile disabled(editor);
  if (step.kind == OffsetEditorStep::Kind::Error) {
    options_.showMessage(step.text);
    return;
  }
  // The nesting ends once the text handed back equals what the editor already holds, because
  // setting an equal text is not a change.
  editor->SetText(step.text);  // a changed text runs this handler again, inside this one
  RedrawOffsetGraph(graph);
}

void TForm1::CB13_AClick() { offsetView_->CB13_AClick(Chart4Controls()); }

void TForm1::OffsetStartAt(int graph, double bottomAxisValue) {
  if (graph < 1 || graph > 3) return;
  const auto record = analyser_views::OffsetStartAtCursor(bottomAxisValue);
  // Without a usable record for this bottom-axis value the editor and the graph stay as they are.
  if (!record) return;
  LimitEditor* const starts[] = {SpinEdit4_1_Start, SpinEdit4_2_Start, SpinEdit4_3_Start};
  // Graph numbers start at 1, so graph 2 sets starts[1]. A changed text already redraws through
  // the editor's handler; the explicit redraw below also covers a click on the record that the
  // editor shows already.
  starts[graph - 1]->SetText(std::to_string(*record));
  RedrawOffsetGraph(graph);
}

void TForm1::N15Click() { OffsetStartAt(1, PopupBottomValue(Chart4)); }
void TForm1::N23Click() { OffsetStartAt(2, PopupBottomValue(Chart4)); }
void TForm1::N31Click() { OffsetStartAt(3, PopupBottomValue(Chart4)); }

void TForm1::N27Click() {
  const StatsGrid grid = offsetView_->VariabilityRows(Chart4Controls(), ColumnStats1, NumberTextSeparator);
  // The grid's row numbers count a heading row that the table widget does not store as an item
  // row, so the count drops by one and row 1 lands in table row 0. setItem does not enlarge the
  // table, so the rows must fit this count.
  StringGrid6->setRowCount(grid.rowCount - 1);
  for (const StatsGridRow& r : grid.rows) {
    StringGrid6->setItem(r.row - 1, 0, new QTableWidgetItem(Text(r.label)));
    StringGrid6->setItem(r.row - 1, 1, new QTableWidgetItem(Text(r.value)));
  }
  // The page is shown before the columns are sized, because the widths are computed from the
  // grid's own width and a page that is still hidden may not have been laid out yet.
  ShowPage(5);
  SetGridColumns(StringGrid6);
}

// --- Value marks, value statistics and bottom-axis limits of the popup menus ---

void TForm1::ValueMarkAt(int chart, bool start, double bottomAxisValue) {
  // Both charts set the same ProcessingValues, so one pair of marks serves the Y=F(x) and the
  // extended view. On an error the message is shown and the item's caption stays as it was.
  if (const auto error = analyser_views::ValueMarkAt(ProcessingValues, chart2Model_, chart, start, bottomAxisValue)) {
    options_.showMessage(*error);
    return;
  }
  (chart == 2 ? N7 : N13)->setText(Text(ProcessingValues.ProcessingCaption()));
}

void TForm1::N5Click() { ValueMarkAt(2, true, PopupBottomValue(Chart2)); }
void TForm1::N6Click() { ValueMarkAt(2, false, PopupBottomValue(Chart2)); }
void TForm1::N11Click() { ValueMarkAt(3, true, PopupBottomValue(Chart3)); }
void TForm1::N12Click() { ValueMarkAt(3, false, PopupBottomValue(Chart3)); }

// Applies just the parts that the update carries, and a message does not stop the rest. The row
// count has to come before the rows, since it sizes the table they are written to.
void TForm1::ShowGridUpdate(QTableWidget* grid, const ValueStatsUpdate& update) {
  if (update.message) options_.showMessage(*update.message);
  if (update.rowCount) grid->setRowCount(*update.rowCount - 1);
  for (const StatsGridRow& r : update.rows) {
    // Rows may lie beyond the current size, so the table grows as needed: with 5 table rows, row 6
    // has index 5, which is out of range, and the count becomes 6. setItem would not add the row
    // by itself.
    if (r.row - 1 >= grid->rowCount()) grid->setRowCount(r.row);
    grid->setItem(r.row - 1, 0, new QTableWidgetItem(Text(r.label)));
    grid->setItem(r.row - 1, 1, new QTableWidgetItem(Text(r.value)));
  }
  // indexOf finds the tab only if the grid itself is the page, not a widget nested inside one.
  if (update.tabCaption) PageControl1->setTabText(PageControl1->indexOf(grid), Text(*update.tabCaption));
  // A negative page number means that the user stays on the current page, and the column widths
  // are then left alone too.
  if (update.page >= 0) {
    ShowPage(update.page);
    SetGridColumns(grid);
  }
}

void TForm1::N7Click() {
  const analyser_views::AxisModel& bottom = chart2Model_.Axis(AxisSide::Bottom);
  ShowGridUpdate(StringGrid4, ValueRangeStatistics(loader_, ProcessingValues, ComboBox8->currentIndex(),
                                                   analyser_views::AxisSpan(bottom.Minimum(), bottom.Maximum()),
                                                   ColumnStats1, ColumnStats2, NumberTextSeparator));
}

// Works like N7Click on the same marks and the same result grid, but takes the X parameter and the
// bottom axis from the extended view.
void TForm1::N13Click() {
  const analyser_views::AxisModel& bottom = chart3Model_.Axis(AxisSide::Bottom);
  ShowGridUpdate(StringGrid4, ValueRangeStatistics(loader_, ProcessingValues, ComboBox15->currentIndex(),
                                                   analyser_views::AxisSpan(bottom.Minimum(), bottom.Maximum()),
                                                   ColumnStats1, ColumnStats2, NumberTextSeparator));
}

void TForm1::ValueStatisticsAt(int chart, double bottomAxisValue) {
  // Only 3 selects the extended view; any other number is treated as the Y=F(x) chart. The flag
  // picks the axis and the X list together, so the two cannot come from different views.
  const bool extended = chart == 3;
  const analyser_views::AxisModel& bottom = (extended ? chart3Model_ : chart2Model_).Axis(AxisSide::Bottom);
  ShowGridUpdate(StringGrid5,
                 recording_analyser::ValueStatisticsAt(
                     loader_, extended, bottomAxisValue, (extended ? ComboBox15 : ComboBox8)->currentIndex(),
                     analyser_views::AxisSpan(bottom.Minimum(), bottom.Maximum()), ColumnStats1, ColumnStats2,
                     NumberTextSeparator));
}

void TForm1::N8Click() { ValueStatisticsAt(2, PopupBottomValue(Chart2)); }
void TForm1::N14Click() { ValueStatisticsAt(3, PopupBottomValue(Chart3)); }

void TForm1::BottomLimitAt(int chart, bool upper, double bottomAxisValue) {
  // The limit goes through the axis controller, which the header ties to the axis editors and Auto
  // boxes, instead of being written to the chart model directly.
  axisSync_.BottomLimitFromCursor(chart, upper ? AxisEnd::Upper : AxisEnd::Lower, bottomAxisValue);
}

}  // namespace kovir::recording_analyser
