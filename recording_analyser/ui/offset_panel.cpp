/*
 * Builds the view of chart 4, with three graphs that each have a series list, a start, a stop and
 * a curve type, and turns user input into redraws. Handlers identify a graph by a number from 1 to
 * 3, and Chart4Controls collects the state of all three rows for view_. Text set by code takes the
 * same change path as typed text, so handlers that call SetText must expect OffsetEditorChange to
 * run inside them. Widgets are created and filled before signals are connected, so construction
 * draws nothing.
 */
#include "recording_analyser/ui/offset_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>

#include "chart_views/cursor_picking.h"
#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_popup.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "platform/number_format.h"
#include "chart_views/ui/view_colours.h"

namespace kovir::recording_analyser {

using chart_views::AxisStrip;
using chart_views::Box;
using chart_views::LimitEditor;
using chart_views::Named;
using chart_views::ListColours;

namespace {

// The curve types; the second curve has one more.
const char* const CurveTypes[] = {"Исходные данные", "Variant 1", "Variant 2", "Variant 3",
                                  "Variant 4", "Апроксимация тип 1", "Variant 6", "Variant 7",
                                  "Variant 8", "Variant 9"};
// Counts the types offered for graphs 1 and 3; graph 2 takes one more, so "Variant 9" appears in
// CB4_2_1 only. The array must keep at least CurveTypeCount + 1 names.
constexpr int CurveTypeCount = 9;

// The editor of a graph's start or stop: disabled while its change is handled, enabled again
// however the handling ends, keeping the keyboard focus for the user's next keystroke.
class DisabledMeanwhile {
 public:
  // The focus is noted before disabling, because Qt takes the focus away from a widget that is
  // disabled.
  explicit DisabledMeanwhile(QWidget* editor) : editor_(editor), hadFocus_(editor->hasFocus()) {
    editor_->setEnabled(false);
  }
  // The editor is enabled first, since a disabled widget cannot take the focus.
  ~DisabledMeanwhile() {
    editor_->setEnabled(true);
    if (hadFocus_) editor_->setFocus();
  }
  // A second guard made by copying would enable the editor when the first of the two ends, while
  // the change is still being handled.
  DisabledMeanwhile(const DisabledMeanwhile&) = delete;
  DisabledMeanwhile& operator=(const DisabledMeanwhile&) = delete;

 private:
  QWidget* editor_;
  bool hadFocus_;
};

}  // namespace

// The parent widget also owns this object, and the connections use it as their context, so they
// end with it.
OffsetPanel::OffsetPanel(const PanelContext& context, OffsetPanelTargets targets, QWidget* parent)
    : QObject(parent),
      context_(context),
      targets_(std::move(targets)),
      view_(context.loader, context.Chart(4), context.axes) {
  // The axis editors and boxes can be used from the start.
  const auto axisEditor = [&](const char* name) {
    LimitEditor* editor = SpinEditBox(name, parent);
    editor->setEnabled(true);
    return editor;
  };
  SpinEdit4LMax = axisEditor("SpinEdit4LMax");
  SpinEdit4LMin = axisEditor("SpinEdit4LMin");
  SpinEdit4RMax = axisEditor("SpinEdit4RMax");
  SpinEdit4RMin = axisEditor("SpinEdit4RMin");
  SpinEdit4BMin = axisEditor("SpinEdit4BMin");
  SpinEdit4BMax = axisEditor("SpinEdit4BMax");
  CB4_L_A = Box("CB4_L_A", "Auto", true, parent, true);
  CB4_R_A = Box("CB4_R_A", "Auto", true, parent, true);
  CB4_B_A = Box("CB4_B_A", "Auto", true, parent, true);

  // Creates the lists, editors and boxes of all three graphs, which the connections further down
  // dereference.
  QWidget* panel4S = BuildGraphRows(parent);
  // Must precede the panel, the styling and the popup menu, which all use Chart4.
  Chart4 = chart_views::ChartPlace(context_.Chart(4), "Chart4", parent);
  Panel4_A = chart_views::ViewPanel(parent, "Panel4_A", Chart4,
                                    AxisStrip(parent, "Panel4_L", SpinEdit4LMax, CB4_L_A, SpinEdit4LMin, true, 4),
                                    AxisStrip(parent, "Panel4_R", SpinEdit4RMax, CB4_R_A, SpinEdit4RMin, true, 4),
                                    {AxisStrip(parent, "panel4_B", SpinEdit4BMin, CB4_B_A, SpinEdit4BMax, false, 4),
                                     panel4S});
  chart_views::StyleChart4(*Chart4);
  Panel4_A->setVisible(false);

  // A graph's series list and type list share one number, so a change in either redraws that whole
  // graph.
  const auto onChange = [this](QComboBox* list, int graph) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, graph] { RedrawGraph(graph); });
  };
  onChange(CB4_1, 1);
  onChange(CB4_1_1, 1);
  onChange(CB4_2, 2);
  onChange(CB4_2_1, 2);
  onChange(CB4_3, 3);
  onChange(CB4_3_1, 3);
  // The flag is true for a start and false for a stop; with the graph number it lets
  // OffsetEditorChange find the editor again.
  const std::tuple<LimitEditor*, int, bool> editors[] = {
      {SpinEdit4_1_Start, 1, true}, {SpinEdit4_1_Stop, 1, false}, {SpinEdit4_2_Start, 2, true},
      {SpinEdit4_2_Stop, 2, false}, {SpinEdit4_3_Start, 3, true}, {SpinEdit4_3_Stop, 3, false}};
  for (const auto& [e, graph, start] : editors) {
    connect(e, &LimitEditor::TextChanged, this, [this, graph = graph, start = start] { OffsetEditorChange(graph, start); });
  }
  const std::pair<QCheckBox*, int> visibleBoxes[] = {{CB13_V, 1}, {CB14_V, 2}, {CB15_V, 3}};
  for (const auto& [box, graph] : visibleBoxes) {
    // Runs on user clicks only, as Qt does not emit clicked for setChecked.
    connect(box, &QCheckBox::clicked, this, [this, graph = graph] { view_.ShowLine(graph, Chart4Controls()); });
  }
  for (QCheckBox* box : {CB13_A, CB14_A, CB15_A}) connect(box, &QCheckBox::clicked, this, &OffsetPanel::CB13_AClick);
  BuildPopupMenu();
}

// `Panel4_S`: each row from its list to the right: "От", start, "До", stop, "Тип:", type;
// `SpinEdit4_3` right of `CB4_2_1`; the graph's boxes at the right end.
QWidget* OffsetPanel::BuildGraphRows(QWidget* parent) {
  namespace colours = chart_views::chart_colours;
  QWidget* panel4S = Named(new QWidget(parent), "Panel4_S");
  auto* grid4 = new QGridLayout(panel4S);
  const auto list = [&](const char* name) { return List(name, panel4S); };
  CB4_1 = list("CB4_1");
  CB4_1_1 = list("CB4_1_1");
  CB4_2 = list("CB4_2");
  CB4_2_1 = list("CB4_2_1");
  CB4_3 = list("CB4_3");
  CB4_3_1 = list("CB4_3_1");
  for (QComboBox* types : {CB4_1_1, CB4_2_1, CB4_3_1}) {
    // Graph 2 gets 10 types and the others 9. An index means the same type in all three lists,
    // because each is filled from the start of CurveTypes.
    const int count = types == CB4_2_1 ? CurveTypeCount + 1 : CurveTypeCount;
    for (int i = 0; i < count; ++i) types->addItem(QString::fromUtf8(CurveTypes[i]));
    chart_views::SelectItem(types, 0);
  }
  const auto editor = [&](const char* name) { return Named(new LimitEditor(panel4S), name); };
  SpinEdit4_1_Start = editor("SpinEdit4_1_Start");
  SpinEdit4_1_Stop = editor("SpinEdit4_1_Stop");
  SpinEdit4_2_Start = editor("SpinEdit4_2_Start");
  SpinEdit4_2_Stop = editor("SpinEdit4_2_Stop");
  SpinEdit4_3_Start = editor("SpinEdit4_3_Start");
  SpinEdit4_3_Stop = editor("SpinEdit4_3_Stop");
  // Belongs to no start or stop pair: Chart4Controls passes its text on as lagText. This class
  // attaches no change handler to it, so a new value is picked up the next time the controls are
  // collected.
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
  // One entry per graph, in graph order; the loop index gives both the grid row and the number in
  // the label names.
  const struct {
    QComboBox* list;
    LimitEditor* start;
    LimitEditor* stop;
    QComboBox* type;
    QCheckBox* right;
    QCheckBox* visible;
  } rows[] = {{CB4_1, SpinEdit4_1_Start, SpinEdit4_1_Stop, CB4_1_1, CB13_A, CB13_V},
              {CB4_2, SpinEdit4_2_Start, SpinEdit4_2_Stop, CB4_2_1, CB14_A, CB14_V},
              {CB4_3, SpinEdit4_3_Start, SpinEdit4_3_Stop, CB4_3_1, CB15_A, CB15_V}};
  int row = 0;
  for (const auto& r : rows) {
    // The second row, for example, names its labels Label4_2_1, Label4_2_2 and Label4_2_3.
    const int n = row + 1;
    grid4->addWidget(r.list, row, 0);
    grid4->addWidget(Named(new QLabel("От", panel4S), QStringLiteral("Label4_%1_1").arg(n)), row, 1);
    grid4->addWidget(r.start, row, 2);
    grid4->addWidget(Named(new QLabel("До", panel4S), QStringLiteral("Label4_%1_2").arg(n)), row, 3);
    grid4->addWidget(r.stop, row, 4);
    grid4->addWidget(Named(new QLabel("Тип:", panel4S), QStringLiteral("Label4_%1_3").arg(n)), row, 5);
    grid4->addWidget(r.type, row, 6);
    grid4->addWidget(r.right, row, 9);
    grid4->addWidget(r.visible, row, 10);
    ++row;
  }
  // Row 1 is graph 2, the only row that uses column 7. Column 8 stays empty and takes the spare
  // width, which pushes the boxes in columns 9 and 10 to the right edge.
  grid4->addWidget(SpinEdit4_3, 1, 7);
  grid4->setColumnStretch(8, 1);
  return panel4S;
}

void OffsetPanel::BuildPopupMenu() {
  PopupMenu4 = Named(new QMenu(Chart4), "PopupMenu4");
  new chart_views::ChartPopup(Chart4, PopupMenu4);
  const auto item = [this](const char* name, const char* caption, std::function<void()> handler) {
    QAction* action = PopupMenu4->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, std::move(handler));
  };
  // The two axis items copy this lambda, because the local one is gone by the time the menu is
  // used.
  const auto bottomLimit = [this](chart_views::AxisEnd end) {
    context_.axes.BottomLimitFromCursor(4, end, PopupBottomValue());
  };
  // PopupBottomValue is called when the item is chosen and not while the menu is built, so each
  // use gets the current position.
  item("N15", "Точка начала графика 1", [this] { OffsetStartAt(1, PopupBottomValue()); });
  item("N23", "Точка начала графика 2", [this] { OffsetStartAt(2, PopupBottomValue()); });
  item("N31", "Точка начала графика 3", [this] { OffsetStartAt(3, PopupBottomValue()); });
  item("N20", "Минимальное значения по нижней оси", [=] { bottomLimit(chart_views::AxisEnd::Lower); });
  item("N26", "Максимальное значения по нижней оси", [=] { bottomLimit(chart_views::AxisEnd::Upper); });
  item("N27", "Анализ", [this] { N27Click(); });
}

double OffsetPanel::PopupBottomValue() const { return context_.popupBottomValue(*Chart4); }

// Element g holds graph g + 1. Start, stop and lag are passed as the raw editor text, not as
// numbers, and type is an index into CurveTypes.
OffsetControls OffsetPanel::Chart4Controls() const {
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
  for (std::size_t g = 0; g < 3; ++g) {
    OffsetGraphControls& graph = c.graphs[g];
    graph.series = chart_views::ChosenSeries(rows[g].list);
    graph.type = rows[g].type->currentIndex();
    graph.startText = rows[g].start->Text();
    graph.stopText = rows[g].stop->Text();
    graph.visible = rows[g].visible->isChecked();
    graph.rightAxis = rows[g].right->isChecked();
  }
  c.lagText = SpinEdit4_3->Text();
  c.noGrafics = NoGrafics();
  return c;
}

void OffsetPanel::SpeedButton7Click() {
  // Each editor whose text changes runs its change handler, which redraws its graph by type;
  // the raw lines below then replace them.
  const std::string stop = std::to_string(view_.OpenStop());
  for (LimitEditor* e : {SpinEdit4_1_Stop, SpinEdit4_2_Stop, SpinEdit4_3_Stop}) e->SetText(stop);
  for (LimitEditor* e : {SpinEdit4_1_Start, SpinEdit4_2_Start, SpinEdit4_3_Start}) e->SetText("0");
  view_.OpenView(Chart4Controls());
  // Reports the plot as done regardless of No_Grafics, whereas RedrawGraph reports it only while
  // drawing is switched on.
  context_.ShowPlotDone(true);
}

void OffsetPanel::RedrawGraph(int graph) {
  // The controls of all three graphs are passed although only one is redrawn.
  view_.Redraw(graph, Chart4Controls());
  context_.ShowPlotDone(!NoGrafics());
}

// Handles a changed start or stop in three ways: ignored text returns at once, an error shows its
// message and draws nothing, and other text is written back in the form ReadOffsetEditor gave it
// before the graph is redrawn.
void OffsetPanel::OffsetEditorChange(int graph, bool start) {
  LimitEditor* const editors[3][2] = {{SpinEdit4_1_Start, SpinEdit4_1_Stop},
                                      {SpinEdit4_2_Start, SpinEdit4_2_Stop},
                                      {SpinEdit4_3_Start, SpinEdit4_3_Stop}};
  // Checked before graph - 1 is used as an array index.
  if (graph < 1 || graph > 3) return;
  LimitEditor* editor = editors[graph - 1][start ? 0 : 1];
  const OffsetEditorStep step = recording_analyser::ReadOffsetEditor(editor->Text());
  if (step.kind == OffsetEditorStep::Kind::Ignore) return;
  // Placed after the ignore test, so ignored text leaves the editor and its focus untouched. From
  // here on the destructor enables the editor on the error return as well as at the end.
  const DisabledMeanwhile disabled(editor);
  if (step.kind == OffsetEditorStep::Kind::Error) {
    context_.showMessage(step.text);
    return;
  }
  // The nesting stops once ReadOffsetEditor returns the text it was given, because SetText then
  // changes nothing.
  editor->SetText(step.text);  // a changed text runs this handler again, inside this one
  // Comes after SetText because the redraw reads the editors again and has to see the rewritten
  // text.
  RedrawGraph(graph);
}

void OffsetPanel::CB13_AClick() { view_.PutOnChosenAxes(Chart4Controls()); }

// Puts the record under the cursor into the start editor of the given graph; for graph 2 that is
// starts[1], SpinEdit4_2_Start. When OffsetStartAtCursor yields no record, the old start stays and
// nothing is redrawn.
void OffsetPanel::OffsetStartAt(int graph, double bottomAxisValue) {
  if (graph < 1 || graph > 3) return;
  const auto record = chart_views::OffsetStartAtCursor(bottomAxisValue);
  if (!record) return;
  LimitEditor* const starts[] = {SpinEdit4_1_Start, SpinEdit4_2_Start, SpinEdit4_3_Start};
  starts[graph - 1]->SetText(std::to_string(*record));
  // A changed text has already caused a redraw through OffsetEditorChange; this call also covers a
  // record equal to the current start, where no change is signalled.
  RedrawGraph(graph);
}

// Read from the box at each call, so a switch made between two redraws counts at the next one.
bool OffsetPanel::NoGrafics() const { return targets_.No_Grafics->isChecked(); }

// Computes the rows from the current controls and the statistics in ColumnStats1, then leaves
// showing them to the showAnalysis callback supplied with the targets.
void OffsetPanel::N27Click() {
  targets_.showAnalysis(
      view_.VariabilityRows(Chart4Controls(), targets_.statistics.ColumnStats1, NumberTextSeparator));
}

}  // namespace kovir::recording_analyser
