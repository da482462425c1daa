/*
 * Builds chart lines from one column of a data set, over its readable rows.
 * KeyedFilteredLinePoints numbers the keyed cells consecutively and smooths single spikes;
 * EveryRowLinePoints uses the row number as X and the raw value as Y.
 */
#include "chart_views/line_data.h"

#include <cmath>

namespace kovir::chart_views {

// Compares magnitudes, ignoring sign: a value at least three times larger or smaller than both
// neighbours gives way to the one before. For 10, 40, 12 the result is 10; for 10, 40, 20 it stays
// 40.
long double FilterSpike(long double p, long double v, long double q) {
  const long double absV = std::fabs(v);
  const long double absP = std::fabs(p);
  const long double absQ = std::fabs(q);
  const bool apartFromP = absV >= 3 * absP || 3 * absV <= absP;
  const bool apartFromQ = absV >= 3 * absQ || 3 * absV <= absQ;
  return apartFromP && apartFromQ ? p : v;
}

ChartPoints KeyedFilteredLinePoints(const DataSetView& set, std::size_t column) {
  ChartPoints points;
  std::size_t drawn = 0;  // the X of the next point: the points before it, breaks left out
  bool gapPending = false;
  const std::int64_t last = ReadableLastRow(set);
  for (std::int64_t i = 0; i <= last; ++i) {
    const auto row = static_cast<std::size_t>(i);
    // Noted before the key test, so a gap at a row without a key still breaks the line at the next
    // keyed one.
    if (set.GapBefore(row)) gapPending = true;
    if (!set.KeyPresent(row, column)) continue;
    long double v = set.Value(row, column);
    if (i > 0 && i < last) v = FilterSpike(set.Value(row - 1, column), v, set.Value(row + 1, column));
    // After three points, at X 0 to 2, the break goes to 2.5. Before the first point there is
    // nothing to break.
    if (gapPending && drawn > 0) points.push_back(GapAt(static_cast<double>(drawn) - 0.5));
    gapPending = false;
    points.push_back({static_cast<double>(drawn), static_cast<double>(v)});
    ++drawn;
  }
  return points;
}

ChartPoints EveryRowLinePoints(const DataSetView& set, std::size_t column) {
  ChartPoints points;
  const std::int64_t last = ReadableLastRow(set);
  if (last >= 0) points.reserve(static_cast<std::size_t>(last) + 1);
  std::int64_t firstWithoutSample = -1;  // of the run of rows without a sample just passed
  for (std::int64_t i = 0; i <= last; ++i) {
    const auto row = static_cast<std::size_t>(i);
    if (!set.RowHoldsSample(row)) {
      if (firstWithoutSample < 0) firstWithoutSample = i;
      continue;
    }
    if (set.GapBefore(row) && !points.empty()) {
      // If rows 5 to 7 hold no sample and a gap precedes row 8, the break goes to X = 5; with no
      // such rows it goes to 7.5.
      points.push_back(GapAt(firstWithoutSample >= 0 ? static_cast<double>(firstWithoutSample)
                                                     : static_cast<double>(i) - 0.5));
    }
    firstWithoutSample = -1;
    points.push_back({static_cast<double>(i), static_cast<double>(set.Value(row, column))});
  }
  return points;
}

}  // namespace kovir::chart_views
