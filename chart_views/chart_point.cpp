/*
 * Orders chart points by X and turns the progress of a loop into a bar position.
 */
#include "chart_views/chart_point.h"

#include <algorithm>
#include <cmath>

#include "platform/number_format.h"

namespace kovir::chart_views {

void SortForChart(ChartPoints& points) {
  // NaN would break the strict weak ordering that sorting requires, so those points are moved
  // behind `placed` and left unsorted.
  const auto placed = std::stable_partition(points.begin(), points.end(),
                                            [](const ChartPoint& p) { return !std::isnan(p.x); });
  std::stable_sort(points.begin(), placed, [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
}

ChartPoints SortedForChart(ChartPoints points) {
  SortForChart(points);
  return points;
}

int ProgressPosition(long double done, long double total) {
  // The negated test also catches a NaN total.
  if (!(total > 0)) return 100;
  const std::int64_t position = Round(done * 100 / total);
  return static_cast<int>(std::clamp<std::int64_t>(position, 0, 100));
}

}  // namespace kovir::chart_views
