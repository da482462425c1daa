/*
 * Builds the six-line view around chart 1 and keeps its lines in step with the six lists and their
 * check boxes. Line n belongs to list n and to index n - 1 in the box arrays and the chart's
 * series. A changed list computes its line again from the loaded data, while the boxes change only
 * visibility or axis. The popup menu turns the pointer's place on the bottom axis into record
 * marks, processing ranges, axis limits or filled result pages. Marks, ranges and statistics are
 * kept in the shared state of context_, not in the panel.
 */
#include "recording_analyser/ui/six_line_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

#include "chart_views/cursor_picking.h"
#include "chart_views/line_data.h"
#include "chart_views/ui/chart_popup.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "platform/number_format.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/record_values.h"

namespace kovir::recording_analyser {

using chart_views::LimitEditor;
using chart_views::ListPanel;
using chart_views::ListRow;
using chart_views::Named;
using chart_views::Text;

namespace {

// round(), halves to even.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// The order matters: the lists come first because the rows copy their pointers, then the panels
// and the chart, then the connections. The popup menu is last, as it takes controls.Chart1 for its
// parent.
SixLinePanel::SixLinePanel(const PanelContext& context, QWidget* parent)
    : QObject(parent), context_(context), lines_(context.Chart(1), context.axes) {
  chart_views::ViewControls& controls = context_.controls;
  // The control is taken by reference, so the new list lands in the member itself.
  const auto list = [&](QComboBox*& control, const char* name) {
    control = List(name, parent);
    control->setEnabled(false);
  };
  list(ComboBox1, "ComboBox1");
  list(ComboBox2, "ComboBox2");
  list(ComboBox3, "ComboBox3");
  list(ComboBox4, "ComboBox4");
  list(ComboBox5, "ComboBox5");
  list(ComboBox6, "ComboBox6");
  // Box numbers start at 1 and the arrays at 0: row 4 uses CB_A[3] and CB_V[3].
  const auto row = [&](QComboBox* control, int boxes) {
    return ListRow{control, controls.CB_A[static_cast<std::size_t>(boxes - 1)],
                   controls.CB_V[static_cast<std::size_t>(boxes - 1)]};
  };

  // Under the chart the bottom axis strip `Panel6` and the lists in two halves, `Panel4` at the
  // left and `Panel5` at the right, each half of `Panel3`'s width (LayOutLists).
  Panel3 = Named(new QWidget(parent), "Panel3");
  Panel3->setMinimumHeight(127);
  QWidget* panel6 = NumberedAxisStrip(controls, Panel3, "Panel6", 5, 3, 6, false);
  Panel4 = ListPanel(Panel3, "Panel4", {row(ComboBox1, 1), row(ComboBox2, 2), row(ComboBox3, 3)});
  Panel5 = ListPanel(Panel3, "Panel5", {row(ComboBox4, 4), row(ComboBox5, 5), row(ComboBox6, 6)});
  controls.Chart1 = chart_views::ChartPlace(context_.Chart(1), "Chart1", parent);
  controls.Panel1 = chart_views::ViewPanel(parent, "Panel1", controls.Chart1,
                                           NumberedAxisStrip(controls, parent, "Panel7", 1, 1, 2, true),
                                           NumberedAxisStrip(controls, parent, "Panel2", 3, 2, 4, true), {Panel3});
  // The strip's height is fixed first because the next line reads it. Panel3 then gets room for
  // the strip and the lists, but at least 127: a strip of 32 with lists of 80 gives 127, with
  // lists of 110 it gives 142.
  panel6->setFixedHeight(std::max(32, panel6->sizeHint().height()));
  Panel3->setFixedHeight(std::max(127, panel6->height() + Panel4->sizeHint().height()));
  chart_views::StyleChart1(*controls.Chart1);

  const std::array<QComboBox*, 6> lists = Lists();
  chart_views::ColourSixLineLists(lists);
  for (int line = 1; line <= 6; ++line) {
    const auto k = static_cast<std::size_t>(line - 1);
    // The line number is captured by value, since the loop variable is gone when the signal
    // arrives. currentIndexChanged also fires when code changes the index, not just the user;
    // ComboBoxChange has a guard for that.
    connect(lists[k], &QComboBox::currentIndexChanged, this, [this, line] { ComboBoxChange(line); });
    connect(controls.CB_V[k], &QCheckBox::toggled, this, [this, line] { CB_VClick(line); });
    // No line number is passed here: the handler reads the boxes of all six lines.
    connect(controls.CB_A[k], &QCheckBox::toggled, this, [this] { CB1_AClick(); });
  }
  BuildPopupMenu();
}

// Items appear in the order of the calls below. Each call stores the action in its member, which
// N1Click and N2Click need to rename N3, and gives it an object name by which it can be found.
void SixLinePanel::BuildPopupMenu() {
  PopupMenu1 = Named(new QMenu(context_.controls.Chart1), "PopupMenu1");
  const auto item = [&](QAction*& action, const char* name, const char* caption, void (SixLinePanel::*handler)()) {
    action = PopupMenu1->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
  };
  item(N1, "N1", "Стартовая позиция", &SixLinePanel::N1Click);
  item(N2, "N2", "Конечная позиция", &SixLinePanel::N2Click);
  item(N3, "N3", "Анализ (от CT до КН)", &SixLinePanel::N3Click);
  item(N4, "N4", "Значения записи", &SixLinePanel::N4Click);
  item(N9, "N9", "Диапазон обрабоки ДАТА 1 - Старт", &SixLinePanel::N9Click);
  item(N10, "N10", "Диапазон обрабоки ДАТА 1 - Стоп", &SixLinePanel::N10Click);
  item(N21, "N21", "Диапазон обрабоки ДАТА 2 - Старт", &SixLinePanel::N21Click);
  item(N22, "N22", "Диапазон обрабоки ДАТА 2 - Стоп", &SixLinePanel::N22Click);
  item(N16, "N16", "Минимальное значения по нижней оси", &SixLinePanel::N16Click);
  item(N17, "N17", "Максимальное значения по нижней оси", &SixLinePanel::N17Click);
  new chart_views::ChartPopup(context_.controls.Chart1, PopupMenu1);
}

// Both halves get the same rounded width, and the right one is placed from the right edge. A width
// of 801 gives 400.5, rounded to 400, so Panel5 starts at 401 and one pixel stays free in the
// middle.
void SixLinePanel::LayOutLists() {
  const int halfWidth = RoundHalfEven(Panel3->width() / 2.0);
  // The strip is not kept in a member but found by its object name among Panel3's direct children.
  // The name must stay the one given in the constructor, or the lookup returns null.
  QWidget* panel6 = Panel3->findChild<QWidget*>("Panel6", Qt::FindDirectChildrenOnly);
  const int stripHeight = panel6->height();
  panel6->setGeometry(0, 0, Panel3->width(), stripHeight);
  const int listsHeight = Panel3->height() - stripHeight;
  Panel4->setGeometry(0, stripHeight, halfWidth, listsHeight);
  Panel5->setGeometry(Panel3->width() - halfWidth, stripHeight, halfWidth, listsHeight);
}

// Draws all six lines in one go without reading the CB_V and CB_A boxes, unlike PlotChart1Series,
// which handles one line and follows them.
void SixLinePanel::DrawData1Lines() {
  // Computed in full first, then shown: nothing runs between the lines.
  const DataSetLoader& loader = context_.loader;
  chart_views::ChartModel& chart1 = context_.Chart(1);
  std::vector<chart_views::ChartPoints> lines;
  for (QComboBox* list : Lists()) {
    const auto item = FindComparisonItem(loader, list->currentIndex());
    // A list whose choice finds no item still adds an empty line, so that positions in the vector
    // keep matching the series numbers.
    lines.push_back(item ? chart_views::EveryRowLinePoints(ChartDataSet(*item->set), item->column)
                         : chart_views::ChartPoints{});
  }
  for (std::size_t series = 0; series < lines.size(); ++series) {
    // Each series is hidden while its points are replaced; the second loop shows them again once
    // all are in place.
    chart1.SetShown(series, false);
    chart1.SetPoints(series, std::move(lines[series]));
  }
  // Only the elements were moved from, so lines still has its full size here.
  for (std::size_t series = 0; series < lines.size(); ++series) chart1.SetShown(series, true);
  context_.controls.ProgressBar1->setValue(
      chart_views::ProgressPosition(loader.Data1().LastRow(), loader.Data1().LastRow()));
}

// Computes one line again, with line counted from 1. The new points, the visibility and the axis
// choice go to the chart together in one Refill.
void SixLinePanel::PlotChart1Series(int line) {
  const auto series = static_cast<std::size_t>(line - 1);
  const chart_views::ViewControls& controls = context_.controls;
  const bool visible = controls.CB_V[series]->isChecked();
  const int item = Lists()[series]->currentIndex();
  // An unchecked line is not looked up at all and is refilled with no points, the same as a choice
  // that finds no item.
  const auto found = visible ? FindComparisonItem(context_.loader, item) : std::nullopt;
  // The namespace is spelled out because the member function of the same name would hide the free
  // one.
  lines_.Refill(series, visible, controls.CB_A[series]->isChecked(),
                found ? recording_analyser::PlotChart1Series(context_.loader, item) : chart_views::ChartPoints{});
  // Nothing found, or a set whose LastRow is below 0, leaves the progress bar as it was.
  if (found && found->set->LastRow() >= 0) {
    const auto last = found->set->LastRow();
    controls.ProgressBar1->setValue(chart_views::ProgressPosition(last, last));
  }
}

// While NoGrafics holds, a changed index draws nothing. Otherwise the line is plotted first, so
// that the automatic axes are refreshed with the new points in place.
void SixLinePanel::ComboBoxChange(int line) {
  if (context_.NoGrafics()) return;
  PlotChart1Series(line);
  context_.axes.RefreshChart1AutoAxes();
}

// Passes on the visibility alone; the line's points are not computed again here.
void SixLinePanel::CB_VClick(int line) {
  const auto series = static_cast<std::size_t>(line - 1);
  lines_.ShowLine(series, context_.controls.CB_V[series]->isChecked());
  context_.axes.RefreshChart1AutoAxes();
}

// One changed axis box hands over the state of all six lines, so the axes are always chosen from
// the full picture.
void SixLinePanel::CB1_AClick() {
  std::array<bool, 6> visible{};
  std::array<bool, 6> rightAxis{};
  for (std::size_t series = 0; series < 6; ++series) {
    visible[series] = context_.controls.CB_V[series]->isChecked();
    rightAxis[series] = context_.controls.CB_A[series]->isChecked();
  }
  lines_.PutOnChosenAxes(visible, rightAxis);
}

// --- PopupMenu1 ---

double SixLinePanel::PopupBottomValue() const { return context_.popupBottomValue(*context_.controls.Chart1); }

// The caption of N3 names the marked range, so it is renewed when the mark is taken. If MarkStart
// refuses the position, the old caption stays.
void SixLinePanel::N1Click() {
  chart_views::RecordMarks& marks = context_.state.Marks;
  if (marks.MarkStart(PopupBottomValue())) N3->setText(Text(marks.N3Caption()));
}

void SixLinePanel::N2Click() {
  chart_views::RecordMarks& marks = context_.state.Marks;
  if (marks.MarkEnd(PopupBottomValue())) N3->setText(Text(marks.N3Caption()));
}

// Fills the range page from the marks set by N1 and N2. Without a valid range the computing is
// skipped, but the page is still shown with what it held before.
void SixLinePanel::N3Click() {
  AnalysisState& state = context_.state;
  const DataSetLoader& loader = context_.loader;
  const chart_views::ViewControls& controls = context_.controls;
  const std::int32_t start = state.Marks.AnalysisStartRecord();
  const std::int32_t end = state.Marks.AnalysisEndRecord();
  // Both marks must be set, and the end must lie after the start: 10 and 40 are analysed, 40 and
  // 40 or 40 and 10 are not.
  if (start > -1 && end > -1 && start < end) {
    controls.PageControl1->setTabText(1, Text(RecordRangeCaption(start, end)));
    const std::int32_t columns1 = loader.Data1ColumnCount();
    const std::int32_t columns2 = loader.Data2ColumnCount();
    ComputeColumnStats(loader.Data1(), columns1, StatsRowChoice::Records(start, end), state.ColumnStats1);
    // The same record numbers are applied to both data sets. With no second set, ColumnStats2 is
    // left untouched and columns2 goes to the grid as 0.
    if (columns2 > 0) {
      ComputeColumnStats(loader.Data2(), columns2, StatsRowChoice::Records(start, end), state.ColumnStats2);
    }
    const std::vector<std::string> captions1 = ColumnCaptions(loader.Data1(), columns1);
    const std::vector<std::string> captions2 = ColumnCaptions(loader.Data2(), columns2);
    const StatsGrid grid = ComparisonGrid(RecordRangeGrid, state.ColumnStats1, captions1, columns1, state.ColumnStats2,
                                          captions2, columns2, NumberTextSeparator);
    FillGrid(controls.StringGrid2, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
  }
  context_.ShowPage(1);
  SetGridColumns(controls.StringGrid2);
}

void SixLinePanel::N4Click() {
  const DataSetLoader& loader = context_.loader;
  const chart_views::ViewControls& controls = context_.controls;
  // A pointer position that gives no record leaves tab title and grid unchanged; the page is
  // opened all the same.
  if (const auto record = chart_views::RecordAtCursor(PopupBottomValue())) {
    controls.PageControl1->setTabText(2, Text(RecordPageCaption(*record)));
    const StatsGrid grid = RecordValuesGrid(loader.Data1(), loader.Data1ColumnKeys(), loader.Data1ColumnCount(),
                                            loader.Data2(), loader.Data2ColumnCount(), *record, NumberTextSeparator);
    FillGrid(controls.StringGrid3, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
  }
  context_.ShowPage(2);
  SetGridColumns(controls.StringGrid3);
}

// The range is changed first and decides whether the position counts. Only a record it accepted is
// written to the editor, so a refused one leaves both number and text alone.
void SixLinePanel::SetRangeFromPointer(chart_views::ProcessingRange& range, bool start, LimitEditor* editor) {
  // The spin edit's change handler reads the same number back.
  if (const auto record = range.SetFromCursor(start, PopupBottomValue())) editor->SetText(std::to_string(*record));
}

void SixLinePanel::N9Click() { SetRangeFromPointer(context_.state.ProcessingRange1, true, context_.controls.SpinEdit19); }
void SixLinePanel::N10Click() {
  SetRangeFromPointer(context_.state.ProcessingRange1, false, context_.controls.SpinEdit20);
}
// The second range's editors belong to context_.frame, while those of the first are in
// context_.controls.
void SixLinePanel::N21Click() { SetRangeFromPointer(context_.state.ProcessingRange2, true, context_.frame.SpinEdit21); }
void SixLinePanel::N22Click() { SetRangeFromPointer(context_.state.ProcessingRange2, false, context_.frame.SpinEdit22); }

// The 1 is the chart number, the same as in context_.Chart(1). The pointer's value becomes the
// lower end of the bottom axis here and the upper end in N17Click.
void SixLinePanel::N16Click() {
  context_.axes.BottomLimitFromCursor(1, chart_views::AxisEnd::Lower, PopupBottomValue());
}

void SixLinePanel::N17Click() {
  context_.axes.BottomLimitFromCursor(1, chart_views::AxisEnd::Upper, PopupBottomValue());
}

}  // namespace kovir::recording_analyser
