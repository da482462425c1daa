/*
 * Keeps the latest distinct (x, y) pairs in a fixed ring and returns a copy ordered for the chart.
 * Plot skips a pair the ring already holds; new pairs fill the slots from 0 and, once wrapped_ is
 * set, overwrite the oldest.
 */
#include "diagnostics/views/xy_plot.h"

#include <algorithm>

namespace kovir {

using chart_views::ChartPoint;
using chart_views::ChartPoints;

void XYPlot::Reset() {
  points_.fill(ChartPoint{});
  index_ = 0;
  wrapped_ = false;
}

bool XYPlot::Holds(const ChartPoint& pair, std::size_t slots) const {
  return std::any_of(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(slots),
                     [&](const ChartPoint& slot) { return slot == pair; });
}

ChartPoints XYPlot::Plot(double x, double y) {
  const ChartPoint pair{x, y};
  ChartPoints drawn;
  if (!wrapped_) {
    // The free slot is part of the search: it holds (0, 0), so (0, 0) is never stored before
    // the ring is full.
    const bool present = Holds(pair, std::size_t{index_} + 1);
    if (!present) points_[index_] = pair;
    const std::size_t shown = index_ >= 1 ? index_ : 1;
    drawn.assign(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(shown));
    if (!present) ++index_;
  } else {
    if (!Holds(pair, SlotCount)) {
      points_[index_] = pair;
      ++index_;
    }
    drawn.assign(points_.begin(), points_.end());
  }
  // Keeps index_ below SlotCount between calls, so the next slot write and the search over index_
  // + 1 slots stay inside the ring.
  if (index_ > SlotCount - 1) {
    index_ = 0;
    wrapped_ = true;
  }
  // Sorts only the copy, since the ring must stay in order of arrival.
  chart_views::SortForChart(drawn);
  return drawn;
}

}  // namespace kovir
