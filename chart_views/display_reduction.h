#pragma once

#include <span>

#include "chart_views/chart_point.h"

namespace kovir::chart_views {

// What the display needs to know of a line, found once when its points are set, so that a zoom
// or pan reads only the points it shows: whether every point can be drawn (finite X and Y) and
// whether X ascends among those that can. Only a line with points that cannot be drawn keeps a
// copy of the others.
class DisplayLine {
 public:
  DisplayLine() = default;
  explicit DisplayLine(std::span<const ChartPoint> line);

  // The drawable points of `line`, which must be the line this was made from, unchanged.
  std::span<const ChartPoint> Drawable(std::span<const ChartPoint> line) const {
    return allDrawable_ ? line : std::span<const ChartPoint>(drawable_);
  }
  bool Ascending() const { return ascending_; }

 private:
  bool allDrawable_ = true;
  bool ascending_ = true;
  ChartPoints drawable_;  // only when some point cannot be drawn
};

// The points a line needs on screen. A line of ascending X drawn in a plot area `widthPixels`
// wide that shows X from `xMinimum` to `xMaximum` keeps, for every pixel column, the first, the
// lowest, the highest and the last of its points in that column (in their order along the line),
// and the nearest point beyond each visible end, so that the line still leaves the plot area
// where it did. The drawn line then covers in every column exactly the Y range of the full line.
// Points whose X or Y is not finite cannot be drawn and are left out; a break (ChartPoint::gap)
// is kept in its place, the pieces on either side reduced apart. A line whose X does not ascend
// is returned whole (drawing it all is always right). Data and statistics never see this.
ChartPoints ReduceForDisplay(std::span<const ChartPoint> line, double xMinimum, double xMaximum, int widthPixels);

// The same for a line prepared once: the visible points are found by binary search, and only
// what is drawn is copied.
ChartPoints ReduceForDisplay(std::span<const ChartPoint> line, const DisplayLine& prepared, double xMinimum,
                             double xMaximum, int widthPixels);

}  // namespace kovir::chart_views
