#pragma once

#include <span>

#include "analyser_views/chart_point.h"

namespace kovir::analyser_views {

// The points a line needs on screen. A line of ascending X drawn in a plot area `widthPixels`
// wide that shows X from `xMinimum` to `xMaximum` keeps, for every pixel column, the first, the
// lowest, the highest and the last of its points in that column (in their order along the line),
// and the nearest point beyond each visible end, so that the line still leaves the plot area
// where it did. The drawn line then covers in every column exactly the Y range of the full line.
// Points whose X or Y is not finite cannot be drawn and are left out; a line whose X does not
// ascend is returned whole (drawing it all is always right). Data and statistics never see this.
ChartPoints ReduceForDisplay(std::span<const ChartPoint> line, double xMinimum, double xMaximum, int widthPixels);

}  // namespace kovir::analyser_views
