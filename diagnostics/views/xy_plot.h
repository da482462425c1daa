#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "chart_views/chart_point.h"

namespace kovir {

// The memory of the y=F(x) chart: the newest 101 different value pairs (X, Y), in a ring that
// is filled once and then overwrites its oldest slot. A pair the ring already holds is never
// stored twice, so a steady engine leaves one point. Until the ring has been filled once, a pair
// stored in a tick is drawn from the next tick on; afterwards every slot is drawn every tick.
// The comparison is exact: pairs that differ in the last bit are different pairs.
class XYPlot {
 public:
  static constexpr std::size_t SlotCount = 101;

  // Every slot back to (0, 0), writing from slot 0 again.
  void Reset();

  // One tick with the current pair: stores it when it is new and hands back the points to draw,
  // ordered by ascending X (equal X in slot order), as the curve joins them.
  chart_views::ChartPoints Plot(double x, double y);

  const std::array<chart_views::ChartPoint, SlotCount>& XYPlotPoints() const { return points_; }
  std::uint8_t XYPlotIndex() const { return index_; }  // the next slot to write
  bool XYPlotWrapped() const { return wrapped_; }     // the ring has been filled once

 private:
  bool Holds(const chart_views::ChartPoint& pair, std::size_t slots) const;

  std::array<chart_views::ChartPoint, SlotCount> points_{};
  std::uint8_t index_ = 0;
  bool wrapped_ = false;
};

}  // namespace kovir
