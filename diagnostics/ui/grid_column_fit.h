#pragma once

#include <QObject>
#include <vector>

class QEvent;
class QTableWidget;

namespace kovir::diagnostics {

// Keeps the columns of a grid of names and values whole. The grid's first column holds names;
// each other column (values, limits, verdicts) is as wide as its widest text at the grid's font
// and never narrower than its own minimum; the name column takes what the grid's viewport has
// left, and a name too long for it shows whole as its cell's hint. The columns are fitted again
// whenever the viewport changes size (the window, a scroll bar coming or going); whoever changes
// the grid's texts calls Fit.
class GridColumnFit : public QObject {
 public:
  // `minimumWidths`: the smallest widths of columns 1, 2, ...; a column without one may shrink
  // to its text.
  GridColumnFit(QTableWidget* grid, std::vector<int> minimumWidths);

  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget* grid_;
  std::vector<int> minimumWidths_;
};

}  // namespace kovir::diagnostics
