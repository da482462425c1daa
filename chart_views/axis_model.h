#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kovir::chart_views {

// The span of the values an axis shows: the smallest and the largest.
struct DataRange {
  double low = 0;
  double high = 0;
  friend bool operator==(const DataRange&, const DataRange&) = default;
};

// One axis of a chart: `Minimum`, `Maximum`, `AutomaticMinimum`, `AutomaticMaximum`.
//
// An automatic end takes its value from the data the axis shows (Fit, called by the chart each
// time what it shows changes); a non-automatic end keeps the value last set, and an end made
// non-automatic keeps the value it had. An axis with no data to show fits its automatic ends to
// 0; an axis whose data has one value fits both ends to it (the display may pad such a range to
// draw it, the model does not). Setting an end beyond the other end is refused with the chart's
// message ("Axis Minimum Value must be <= Maximum", "Axis Maximum Value must be >= Minimum", as a
// PlatformError) and changes nothing; equal ends are allowed.
class AxisModel {
 public:
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  bool AutomaticMinimum() const { return automaticMinimum_; }
  bool AutomaticMaximum() const { return automaticMaximum_; }

  void SetMinimum(double value);
  void SetMaximum(double value);
  void SetAutomaticMinimum(bool automatic);
  void SetAutomaticMaximum(bool automatic);
  // Both ends.
  void SetAutomatic(bool automatic);
  // Both limits at once, both ends made non-automatic, whatever the range was before (so a
  // window that moves past the old maximum needs no care for the order); a minimum above the
  // maximum is refused as SetMinimum refuses it and changes nothing. One change is told.
  void SetRange(double minimum, double maximum);

  // What the axis shows now: none when it shows no value.
  void Fit(std::optional<DataRange> data);
  const std::optional<DataRange>& Data() const { return data_; }

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  // Called after every change of the limits, automatic state or title (the chart view redraws).
  void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  void Changed();
  double FittedLow() const { return data_ ? data_->low : 0; }
  double FittedHigh() const { return data_ ? data_->high : 0; }

  double minimum_ = 0;
  double maximum_ = 0;
  bool automaticMinimum_ = true;
  bool automaticMaximum_ = true;
  std::optional<DataRange> data_;
  std::string title_;
  std::function<void()> listener_;
};

inline constexpr const char* AxisMinimumRefusedText = "Axis Minimum Value must be <= Maximum";
inline constexpr const char* AxisMaximumRefusedText = "Axis Maximum Value must be >= Minimum";

// The axis value at a pixel: linear from `minimum` at the axis's first pixel to `maximum` at
// `firstPixel + lengthPixels`, continued beyond both ends; 0 for an axis shorter than one pixel.
double AxisValueAtPixel(double pixel, double firstPixel, double lengthPixels, double minimum, double maximum);

// The decimals an axis's tick labels need: the fewest (up to `maxDecimals`) with which each of the
// `tickCount` evenly spaced ticks from `minimum` to `maximum` is written exactly; `maxDecimals`
// when none is. A scale of -40..120 with three ticks reads -40, 40, 120, without the ",0" that
// would only take room from a low chart's plot.
int TickLabelDecimals(double minimum, double maximum, int tickCount, int maxDecimals = 3);

}  // namespace kovir::chart_views
