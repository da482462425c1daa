/*
 * Turns the rows of a data set into points of Y against X. Both builders cut the range to the
 * readable rows, skip rows without a sample and then apply the row test; CollectPairs keeps row
 * order, while YOfXLine sorts each stretch between gaps.
 */
#include "chart_views/y_of_x.h"

#include <cmath>

namespace kovir::chart_views {

bool RowPassesLimit(const LimitVariable& limit, const DataSetView& data1, std::int64_t row) {
  if (!limit.checked) return true;
  if (!RowReadable(data1, row)) return false;
  const long double v = data1.Value(static_cast<std::size_t>(row), limit.column);
  // A NaN value fails both comparisons and does not pass, nor does any row when `LimitMin` exceeds
  // `LimitMax`.
  return static_cast<long double>(limit.LimitMin) <= v && v <= static_cast<long double>(limit.LimitMax);
}

ChartPoints CollectPairs(const DataSetView& set, std::int64_t start, std::int64_t end, std::size_t xColumn,
                         std::size_t yColumn, const RowTest& passes) {
  ChartPoints pairs;
  const RowSpan rows = ReadableRows(set, start, end);
  pairs.reserve(static_cast<std::size_t>(rows.Count()));
  for (std::int64_t r = rows.first; r <= rows.last; ++r) {
    const auto row = static_cast<std::size_t>(r);
    if (!set.RowHoldsSample(row)) continue;
    if (passes && !passes(r)) continue;
    pairs.push_back({static_cast<double>(set.Value(row, xColumn)), static_cast<double>(set.Value(row, yColumn))});
  }
  return pairs;
}

ChartPoints YOfXLine(const DataSetView& set, std::int64_t start, std::int64_t end, std::size_t xColumn,
                     std::size_t yColumn, const RowTest& passes) {
  ChartPoints line;
  ChartPoints stretch;  // the pairs since the last gap, in row order
  bool gapPending = false;
  // The stretch ordered by X goes onto the line, after a break when a stretch came before it.
  const auto closeStretch = [&] {
    // A gap before the first plotted row therefore adds no break.
    if (stretch.empty()) return;
    SortForChart(stretch);
    if (!line.empty()) {
      double breakX = std::nan("");
      for (auto p = line.rbegin(); p != line.rend() && !p->gap; ++p) {
        // Negated so that the starting NaN gives way to the first finite X: from 3 and 1 it takes
        // 3, then keeps it. Without a finite X it stays NaN.
        if (std::isfinite(p->x) && !(p->x <= breakX)) breakX = p->x;
      }
      line.push_back(GapAt(breakX));
    }
    line.insert(line.end(), stretch.begin(), stretch.end());
    stretch.clear();
  };
  const RowSpan rows = ReadableRows(set, start, end);
  line.reserve(static_cast<std::size_t>(rows.Count()));
  for (std::int64_t r = rows.first; r <= rows.last; ++r) {
    const auto row = static_cast<std::size_t>(r);
    if (!set.RowHoldsSample(row)) continue;
    // Noted before the row test, so a gap at a rejected row still splits the line: with a gap
    // before row 5 and row 5 rejected, the break comes at row 6.
    if (set.GapBefore(row)) gapPending = true;
    if (passes && !passes(r)) continue;
    if (gapPending) {
      closeStretch();
      gapPending = false;
    }
    stretch.push_back({static_cast<double>(set.Value(row, xColumn)), static_cast<double>(set.Value(row, yColumn))});
  }
  // No gap follows the last stretch, so it is closed here.
  closeStretch();
  return line;
}

}  // namespace kovir::chart_views
