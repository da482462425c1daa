/*
 * Builds the popup menu of the six-line chart and carries out its items. Handlers that need a
 * position ask for the bottom-axis value when they run, so the menu keeps none itself. Marks set
 * by two of the items stay in marks_ until the analysis reads them, so marking comes before
 * analysing. Statistics go into results shared with the window, and a processing range is changed
 * together with the editor that shows it.
 */
#include "recording_analyser/ui/record_menu.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>

#include "chart_views/cursor_picking.h"
#include "chart_views/ui/chart_popup.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "platform/number_format.h"
#include "recording_analyser/record_values.h"

namespace kovir::recording_analyser {

using chart_views::LimitEditor;
using chart_views::Named;
using chart_views::Text;

// The chart is the parent of this object and of the QMenu, so Qt deletes both with it.
RecordMenu::RecordMenu(const PanelContext& context, RecordMenuTargets targets, chart_views::ChartView* chart1)
    : QObject(chart1), context_(context), targets_(targets), chart1_(chart1) {
  PopupMenu1 = Named(new QMenu(chart1), "PopupMenu1");
  // The action pointer is passed by reference so that the member, such as N3, is set here; the
  // mark handlers later change the caption through it.
  const auto item = [&](QAction*& action, const char* name, const char* caption, void (RecordMenu::*handler)()) {
    action = PopupMenu1->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
  };
  item(N1, "N1", "Стартовая позиция", &RecordMenu::N1Click);
  item(N2, "N2", "Конечная позиция", &RecordMenu::N2Click);
  item(N3, "N3", "Анализ (от CT до КН)", &RecordMenu::N3Click);
  item(N4, "N4", "Значения записи", &RecordMenu::N4Click);
  item(N9, "N9", "Диапазон обрабоки ДАТА 1 - Старт", &RecordMenu::N9Click);
  item(N10, "N10", "Диапазон обрабоки ДАТА 1 - Стоп", &RecordMenu::N10Click);
  item(N21, "N21", "Диапазон обрабоки ДАТА 2 - Старт", &RecordMenu::N21Click);
  item(N22, "N22", "Диапазон обрабоки ДАТА 2 - Стоп", &RecordMenu::N22Click);
  item(N16, "N16", "Минимальное значения по нижней оси", &RecordMenu::N16Click);
  item(N17, "N17", "Максимальное значения по нижней оси", &RecordMenu::N17Click);
  new chart_views::ChartPopup(chart1, PopupMenu1);
}

double RecordMenu::PopupBottomValue() const { return context_.popupBottomValue(*chart1_); }

void RecordMenu::N1Click() {
  // The caption of N3 is rewritten only when the mark was taken, so it keeps matching the marks
  // the analysis will use.
  if (marks_.MarkStart(PopupBottomValue())) N3->setText(Text(marks_.N3Caption()));
}

void RecordMenu::N2Click() {
  if (marks_.MarkEnd(PopupBottomValue())) N3->setText(Text(marks_.N3Caption()));
}

// Computes the statistics of the marked records for both recordings and writes them side by side
// into one grid. The results stay in the shared statistics after the call.
void RecordMenu::N3Click() {
  StatisticsResults& stats = targets_.statistics;
  const DataSetLoader& loader = context_.loader;
  const chart_views::WindowControls& controls = context_.controls;
  const std::int32_t start = marks_.AnalysisStartRecord();
  const std::int32_t end = marks_.AnalysisEndRecord();
  // Both marks must be set and in order. Marks 10 and 50 pass; 50 and 10 do not, nor do the
  // initial marks 0 and 0, since 0 < 0 fails.
  if (start > -1 && end > -1 && start < end) {
    controls.PageControl1->setTabText(1, Text(RecordRangeCaption(start, end)));
    const std::int32_t columns1 = loader.Data1ColumnCount();
    const std::int32_t columns2 = loader.Data2ColumnCount();
    ComputeColumnStats(loader.Data1(), columns1, StatsRowChoice::Records(start, end), stats.ColumnStats1);
    // Without ДАТА2 its statistics are not recomputed, and the grid is told of 0 columns for it.
    if (columns2 > 0) {
      ComputeColumnStats(loader.Data2(), columns2, StatsRowChoice::Records(start, end), stats.ColumnStats2);
    }
    const std::vector<std::string> captions1 = ColumnCaptions(loader.Data1(), columns1);
    const std::vector<std::string> captions2 = ColumnCaptions(loader.Data2(), columns2);
    const StatsGrid grid = ComparisonGrid(RecordRangeGrid, stats.ColumnStats1, captions1, columns1, stats.ColumnStats2,
                                          captions2, columns2, NumberTextSeparator);
    FillGrid(controls.StringGrid2, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
  }
  // Runs for unusable marks too: the page then opens with the rows it already had.
  context_.ShowPage(1);
  SetGridColumns(controls.StringGrid2);
}

void RecordMenu::N4Click() {
  const DataSetLoader& loader = context_.loader;
  const chart_views::WindowControls& controls = context_.controls;
  // A pointer position that gives no record changes neither caption nor rows, but the page still
  // opens.
  if (const auto record = chart_views::RecordAtCursor(PopupBottomValue())) {
    controls.PageControl1->setTabText(2, Text(RecordPageCaption(*record)));
    const StatsGrid grid = RecordValuesGrid(loader.Data1(), loader.Data1ColumnKeys(), loader.Data1ColumnCount(),
                                            loader.Data2(), loader.Data2ColumnCount(), *record, NumberTextSeparator);
    FillGrid(controls.StringGrid3, grid.rowCount, grid.rows, &StatsGridRow::label, &StatsGridRow::value);
  }
  context_.ShowPage(2);
  SetGridColumns(controls.StringGrid3);
}

// Sets one end of a range from the pointer. The editor is rewritten only when a record was found,
// so otherwise it keeps its text.
void RecordMenu::SetRangeFromPointer(chart_views::ProcessingRange& range, bool start, LimitEditor* editor) {
  // The spin edit's change handler reads the same number back.
  if (const auto record = range.SetFromCursor(start, PopupBottomValue())) editor->SetText(std::to_string(*record));
}

// The ДАТА1 editors are reached through the frame's controls, those of ДАТА2 through the menu's
// targets.
void RecordMenu::N9Click() { SetRangeFromPointer(targets_.ProcessingRange1, true, context_.controls.SpinEdit19); }
void RecordMenu::N10Click() { SetRangeFromPointer(targets_.ProcessingRange1, false, context_.controls.SpinEdit20); }
void RecordMenu::N21Click() { SetRangeFromPointer(targets_.ProcessingRange2, true, targets_.SpinEdit21); }
void RecordMenu::N22Click() { SetRangeFromPointer(targets_.ProcessingRange2, false, targets_.SpinEdit22); }

void RecordMenu::N16Click() {
  // The axis controller knows the charts by number, and this menu always acts on chart 1.
  context_.axes.BottomLimitFromCursor(1, chart_views::AxisEnd::Lower, PopupBottomValue());
}

void RecordMenu::N17Click() {
  context_.axes.BottomLimitFromCursor(1, chart_views::AxisEnd::Upper, PopupBottomValue());
}

}  // namespace kovir::recording_analyser
