/*
 * Thins a line to the points that matter at a given plot width. DisplayLine first sets aside what
 * cannot be drawn and notes whether X ascends; ReduceForDisplay then finds the visible part by
 * binary search and walks it one pixel column at a time. The DisplayLine must come from the same,
 * unchanged line, because it may hand back that line itself instead of a copy.
 */
#include "chart_views/display_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kovir::chart_views {
namespace {

// A break is kept where its X can be placed; it is drawn as the end of one piece of the line.
bool CanBeDrawn(const ChartPoint& p) { return std::isfinite(p.x) && (p.gap || std::isfinite(p.y)); }

}  // namespace

DisplayLine::DisplayLine(std::span<const ChartPoint> line) {
  allDrawable_ = std::all_of(line.begin(), line.end(), CanBeDrawn);
  if (!allDrawable_) {
    drawable_.reserve(line.size());
    for (const ChartPoint& p : line) {
      if (CanBeDrawn(p)) drawable_.push_back(p);
    }
  }
  // Drawable() chooses between the line and the copy by allDrawable_, so both must be ready by
  // now. With NaN X gone the order test is valid, and equal X count as ascending.
  const std::span<const ChartPoint> drawable = Drawable(line);
  ascending_ = std::is_sorted(drawable.begin(), drawable.end(),
                              [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
}

ChartPoints ReduceForDisplay(std::span<const ChartPoint> line, double xMinimum, double xMaximum, int widthPixels) {
  return ReduceForDisplay(line, DisplayLine(line), xMinimum, xMaximum, widthPixels);
}

ChartPoints ReduceForDisplay(std::span<const ChartPoint> line, const DisplayLine& prepared, double xMinimum,
                             double xMaximum, int widthPixels) {
  const std::span<const ChartPoint> drawable = prepared.Drawable(line);
  // Four points per column and one beyond each end is the most a line without breaks can need, 402
  // at 100 pixels, so a line no longer than that is copied whole. The binary searches below need
  // ascending X.
  if (!prepared.Ascending() || widthPixels <= 0 || drawable.size() <= 4 * static_cast<std::size_t>(widthPixels) + 2) {
    return ChartPoints(drawable.begin(), drawable.end());
  }
  // The ends may come in either order.
  const double low = std::min(xMinimum, xMaximum);
  const double high = std::max(xMinimum, xMaximum);
  const auto firstVisible = static_cast<std::size_t>(
      std::lower_bound(drawable.begin(), drawable.end(), low, [](const ChartPoint& p, double x) { return p.x < x; }) -
      drawable.begin());
  const auto endVisible = static_cast<std::size_t>(
      std::upper_bound(drawable.begin(), drawable.end(), high, [](double x, const ChartPoint& p) { return x < p.x; }) -
      drawable.begin());

  ChartPoints reduced;
  reduced.reserve(std::min<std::size_t>(drawable.size(), 4 * static_cast<std::size_t>(widthPixels) + 2));
  if (firstVisible > 0) reduced.push_back(drawable[firstVisible - 1]);
  const double span = high - low;
  const auto columnOf = [&](double x) -> std::int64_t {
    // A view of no width would divide by zero; its points share column 0.
    if (!(span > 0)) return 0;
    const double column = std::floor((x - low) / span * widthPixels);
    // The inner clamp keeps the cast within the integer's range. The outer one puts X at the right
    // end, which computes to widthPixels, into the last column.
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::clamp(column, -1.0, static_cast<double>(widthPixels))), 0,
                                    widthPixels - 1);
  };
  std::size_t begin = firstVisible;
  while (begin < endVisible) {
    // Every break is kept, in its place: the pieces of the line on either side are reduced apart.
    if (drawable[begin].gap) {
      reduced.push_back(drawable[begin]);
      ++begin;
      continue;
    }
    const std::int64_t column = columnOf(drawable[begin].x);
    std::size_t end = begin + 1;
    std::size_t lowest = begin;
    std::size_t highest = begin;
    // Ascending X keeps a column's points together, so one pass finds them; a break also ends the
    // run. On equal Y the earlier point stays.
    while (end < endVisible && !drawable[end].gap && columnOf(drawable[end].x) == column) {
      if (drawable[end].y < drawable[lowest].y) lowest = end;
      if (drawable[end].y > drawable[highest].y) highest = end;
      ++end;
    }
    const std::size_t last = end - 1;
    // First, lowest, highest and last in their order along the line, each once.
    std::size_t keep[4] = {begin, std::min(lowest, highest), std::max(lowest, highest), last};
    // The four indices never decrease, so duplicates are neighbours and comparing with the
    // previous one is enough. A column with a single point names it four times and adds it once;
    // SIZE_MAX matches no index.
    std::size_t previous = SIZE_MAX;
    for (const std::size_t index : keep) {
      if (index != previous) reduced.push_back(drawable[index]);
      previous = index;
    }
    begin = end;
  }
  if (endVisible < drawable.size()) reduced.push_back(drawable[endVisible]);
  return reduced;
}

}  // namespace kovir::chart_views
