#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "chart_views/axis_model.h"
#include "chart_views/chart_point.h"
#include "chart_views/display_reduction.h"

namespace kovir::chart_views {

enum class AxisSide { Left, Right, Bottom };
enum class VerticalAxis { Left, Right };

// The small chart interface the axis editors and Auto boxes work on: a chart's three axes. The
// chart (ChartModel, shown by the Qt chart view) keeps their automatic ends fitted to what it
// shows; tests fit them by hand.
class ChartAxes {
 public:
  virtual ~ChartAxes() = default;
  virtual AxisModel& Axis(AxisSide side) = 0;
};

// What one chart shows: its series (all points of each, never reduced: the display reduces its
// own copy), whether each is shown and on which vertical axis, and the three axes, whose
// automatic ends it fits after every change: the left and right axes to the Y values of the shown
// series on them, the bottom axis to the X values of all shown series. Values that are not finite
// take no part in the fit.
class ChartModel final : public ChartAxes {
 public:
  struct Change {
    enum class Kind { Points, SeriesState, Axes } kind;
    std::size_t series = 0;  // for Points and SeriesState
  };

  explicit ChartModel(std::size_t seriesCount);
  ChartModel(const ChartModel&) = delete;
  ChartModel& operator=(const ChartModel&) = delete;

  std::size_t SeriesCount() const { return series_.size(); }
  // A series is filled with one call; an index past the last series is ignored.
  void SetPoints(std::size_t series, ChartPoints points);
  void Clear(std::size_t series) { SetPoints(series, {}); }
  const ChartPoints& Points(std::size_t series) const { return series_.at(series).points; }
  // What the display needs to know of a series' points, found once when they were set.
  const DisplayLine& Display(std::size_t series) const { return series_.at(series).display; }
  // Shown ("active", "visible"): a hidden series keeps its points and takes no part in the fit.
  void SetShown(std::size_t series, bool shown);
  bool Shown(std::size_t series) const { return series_.at(series).shown; }
  void SetVerticalAxis(std::size_t series, VerticalAxis axis);
  VerticalAxis VerticalAxisOf(std::size_t series) const { return series_.at(series).axis; }

  AxisModel& Axis(AxisSide side) override;
  const AxisModel& Axis(AxisSide side) const;

  // The chart view listens; one listener.
  void SetChangeListener(std::function<void(const Change&)> listener) { listener_ = std::move(listener); }

 private:
  struct Series {
    ChartPoints points;
    DisplayLine display;
    std::optional<DataRange> xRange;
    std::optional<DataRange> yRange;
    bool shown = true;
    VerticalAxis axis = VerticalAxis::Left;
  };
  void Refit();
  void Notify(const Change& change);

  std::vector<Series> series_;
  AxisModel left_;
  AxisModel right_;
  AxisModel bottom_;
  bool fitting_ = false;
  std::function<void(const Change&)> listener_;
};

// The range of the finite values of a line: X (for the bottom axis) or Y.
std::optional<DataRange> XRange(const ChartPoints& points);
std::optional<DataRange> YRange(const ChartPoints& points);

}  // namespace kovir::chart_views
