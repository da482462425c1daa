#include "diagnostics/ui/grid_column_fit.h"

#include <QEvent>
#include <QTableWidget>

#include <utility>

#include "chart_views/ui/view_layout.h"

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
  chart_views::FitNameAndValueColumns(grid_, grid_->viewport()->width(), minimumWidths_, SmallestNameWidth);
}

bool GridColumnFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) Fit();
  return QObject::eventFilter(watched, event);
}

}  // namespace kovir::diagnostics
