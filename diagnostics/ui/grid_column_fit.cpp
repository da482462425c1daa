#include "diagnostics/ui/grid_column_fit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kovir::diagnostics {

namespace {

// However narrow the window, a name keeps this much room; the grid scrolls sideways instead.
constexpr int SmallestNameWidth = 70;

}  // namespace

GridColumnFit::GridColumnFit(QTableWidget* grid, std::vector<int> minimumWidths)
    : QObject(grid), grid_(grid), minimumWidths_(std::move(minimumWidths)) {
  grid_->viewport()->installEventFilter(this);
}

void GridColumnFit::Fit() {
  const QFontMetricsF metrics(grid_->font());
  // The item delegate keeps this much free on each side of a cell's text, and the grid line is
  // drawn inside the column.
  const int margins =
      2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) +
      (grid_->showGrid() ? 1 : 0);
  const auto needed = [&](const QTableWidgetItem* item) {
    return item == nullptr ? 0
                           : static_cast<int>(std::ceil(metrics.horizontalAdvance(item->text()))) + margins;
  };
  int valueWidths = 0;
  for (int column = 1; column < grid_->columnCount(); ++column) {
    const std::size_t minimum = static_cast<std::size_t>(column - 1);
    int width = minimum < minimumWidths_.size() ? minimumWidths_[minimum] : 0;
    for (int row = 0; row < grid_->rowCount(); ++row) width = std::max(width, needed(grid_->item(row, column)));
    if (grid_->columnWidth(column) != width) grid_->setColumnWidth(column, width);
    valueWidths += width;
  }
  const int nameWidth = std::max(SmallestNameWidth, grid_->viewport()->width() - valueWidths);
  if (grid_->columnWidth(0) != nameWidth) grid_->setColumnWidth(0, nameWidth);
  for (int row = 0; row < grid_->rowCount(); ++row) {
    QTableWidgetItem* name = grid_->item(row, 0);
    if (name == nullptr) continue;
    const QString hint = needed(name) > nameWidth ? name->text() : QString();
    if (name->toolTip() != hint) name->setToolTip(hint);
  }
}

bool GridColumnFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) Fit();
  return QObject::eventFilter(watched, event);
}

}  // namespace kovir::diagnostics
