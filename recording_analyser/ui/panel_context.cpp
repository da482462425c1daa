/*
 * Writes finished results into the frame's widgets: progress, result page and grid text. A
 * statistics result is applied in a fixed order, message first, then row count, cells, page
 * caption and page. Column widths come last, because they are fitted to the page area.
 */
#include "recording_analyser/ui/panel_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/view_layout.h"

namespace kovir::recording_analyser {

using chart_views::LimitEditor;
using chart_views::Named;
using chart_views::Text;

// A plot that did not happen leaves the bar where it was.
void PanelContext::ShowPlotDone(bool plotted) const {
  if (plotted) controls.ProgressBar1->setValue(100);
}

void PanelContext::ShowPage(int page) const {
  // With the signal held back the page-change handler does not refit the columns, so callers that
  // need it do so themselves.
  const QSignalBlocker quiet(controls.PageControl1);
  controls.PageControl1->setCurrentIndex(page);
}

void PanelContext::ShowGridUpdate(QTableWidget* grid, const ValueStatsUpdate& update) const {
  if (update.message) showMessage(*update.message);
  // The count includes the header: 5 gives 4 table rows.
  if (update.rowCount) grid->setRowCount(*update.rowCount - 1);
  for (const StatsGridRow& r : update.rows) {
    // Grows the grid for a row beyond its end: row 7 in a grid of 4 table rows makes it 7 rows
    // long.
    if (r.row - 1 >= grid->rowCount()) grid->setRowCount(r.row);
    grid->setItem(r.row - 1, 0, new QTableWidgetItem(Text(r.label)));
    grid->setItem(r.row - 1, 1, new QTableWidgetItem(Text(r.value)));
  }
  QTabWidget* pages = controls.PageControl1;
  if (update.tabCaption) pages->setTabText(pages->indexOf(grid), Text(*update.tabCaption));
  // A negative page leaves the user on the page now open.
  if (update.page >= 0) {
    ShowPage(update.page);
    SetGridColumns(grid);
  }
}

QTableWidget* Grid(const QString& name, int rows, QWidget* parent) {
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

void SetGridColumns(QTableWidget* grid) {
  // Every grid fills its page: its width is the page area's, shown or not.
  const int width = grid->parentWidget() != nullptr ? grid->parentWidget()->width() : grid->width();
  chart_views::FitResultColumns(grid, width);
}

}  // namespace kovir::recording_analyser
