/*
 * Holds the points of a chart's series and fits its three axes to the ranges of the series that
 * are shown. A setter stores its change, announces the series and then refits the axes, which ends
 * in one announcement for the axes together, so a listener hears of the series before the axes
 * move.
 */
#include "chart_views/chart_model.h"

#include <algorithm>
#include <cmath>

namespace kovir::chart_views {
namespace {

template <typename Coordinate>
std::optional<DataRange> RangeOf(const ChartPoints& points, Coordinate coordinate) {
  std::optional<DataRange> range;
  for (const ChartPoint& point : points) {
    const double value = coordinate(point);
    // Skips NaN and infinities, which would spoil the range; with no finite value the result stays
    // empty.
    if (!std::isfinite(value)) continue;
    if (!range) {
      range = DataRange{value, value};
    } else {
      range->low = std::min(range->low, value);
      range->high = std::max(range->high, value);
    }
  }
  return range;
}

void Widen(std::optional<DataRange>& into, const std::optional<DataRange>& range) {
  if (!range) return;
  if (!into) {
    into = range;
    return;
  }
  into->low = std::min(into->low, range->low);
  into->high = std::max(into->high, range->high);
}

}  // namespace

std::optional<DataRange> XRange(const ChartPoints& points) {
  return RangeOf(points, [](const ChartPoint& p) { return p.x; });
}

std::optional<DataRange> YRange(const ChartPoints& points) {
  // A break's Y is no value.
  return RangeOf(points, [](const ChartPoint& p) { return p.gap ? std::nan("") : p.y; });
}

ChartModel::ChartModel(std::size_t seriesCount) : series_(seriesCount) {
  const auto axesChanged = [this] {
    // Stays silent during a refit, which announces the axes itself once all three are done.
    if (!fitting_) Notify({Change::Kind::Axes});
  };
  left_.SetChangeListener(axesChanged);
  right_.SetChangeListener(axesChanged);
  bottom_.SetChangeListener(axesChanged);
}

void ChartModel::SetPoints(std::size_t series, ChartPoints points) {
  // An index past the last series is ignored without a notification.
  if (series >= series_.size()) return;
  Series& s = series_[series];
  s.points = std::move(points);
  s.display = DisplayLine(s.points);
  // The ranges are kept with the points, so that showing a series or moving it to another axis
  // need not scan them again.
  s.xRange = XRange(s.points);
  s.yRange = YRange(s.points);
  Notify({Change::Kind::Points, series});
  Refit();
}

void ChartModel::SetShown(std::size_t series, bool shown) {
  if (series >= series_.size() || series_[series].shown == shown) return;
  series_[series].shown = shown;
  Notify({Change::Kind::SeriesState, series});
  Refit();
}

void ChartModel::SetVerticalAxis(std::size_t series, VerticalAxis axis) {
  if (series >= series_.size() || series_[series].axis == axis) return;
  series_[series].axis = axis;
  Notify({Change::Kind::SeriesState, series});
  Refit();
}

AxisModel& ChartModel::Axis(AxisSide side) {
  switch (side) {
    case AxisSide::Left: return left_;
    case AxisSide::Right: return right_;
    case AxisSide::Bottom: break;
  }
  return bottom_;
}

// The cast is sound because the other overload only picks a member and changes nothing.
const AxisModel& ChartModel::Axis(AxisSide side) const { return const_cast<ChartModel*>(this)->Axis(side); }

void ChartModel::Refit() {
  std::optional<DataRange> left;
  std::optional<DataRange> right;
  std::optional<DataRange> bottom;
  for (const Series& s : series_) {
    if (!s.shown) continue;
    Widen(s.axis == VerticalAxis::Left ? left : right, s.yRange);
    // A shown series counts towards the bottom axis whichever vertical axis it uses.
    Widen(bottom, s.xRange);
  }
  fitting_ = true;
  left_.Fit(left);
  right_.Fit(right);
  bottom_.Fit(bottom);
  fitting_ = false;
  Notify({Change::Kind::Axes});
}

void ChartModel::Notify(const Change& change) {
  if (listener_) listener_(change);
}

}  // namespace kovir::chart_views
