#pragma once

#include <cstdint>
#include <vector>

namespace kovir::chart_views {

// A point as a chart series holds it: X and Y narrowed to 64-bit floats. The pair lists of the
// extended views (`PointPairs1`, `PointPairs2`, `PointPairs`) and `ProcessedPoints` are lists of
// these too.
struct ChartPoint {
  double x = 0;
  double y = 0;
  // A break in the line at X: the line ends at the point before and starts again at the point
  // after, with nothing drawn between (a recording's time without a sample). Its Y is no value.
  bool gap = false;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
// The break of a line at `x`.
inline ChartPoint GapAt(double x) { return ChartPoint{x, 0, true}; }
using ChartPoints = std::vector<ChartPoint>;

// Orders points as a series that keeps its X ascending holds them after adding them one by one:
// ascending X, points of equal X in the order they were added. A point whose X is not a number
// has no place on the axis; such points go last, in the order they were added.
void SortForChart(ChartPoints& points);
ChartPoints SortedForChart(ChartPoints points);

// The position of a progress bar after `done` of `total` steps: round(done * 100 / total),
// halves to even, within 0..100; a loop of a single step (total 0) shows 100.
int ProgressPosition(long double done, long double total);

}  // namespace kovir::chart_views
