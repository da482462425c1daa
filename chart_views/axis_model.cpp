/*
 * Keeps the two ends of a chart axis, refusing limits set out of order and refitting automatic
 * ends. Fit stores the data range, so an end made automatic later takes its value at once, without
 * another Fit. Each change ends by telling the listener once, while a refused limit throws before
 * anything is written. The two free functions are plain arithmetic and use no axis.
 */
#include "chart_views/axis_model.h"

#include <algorithm>
#include <cmath>

#include "platform/platform_error.h"

namespace kovir::chart_views {

void AxisModel::SetMinimum(double value) {
  if (value > maximum_) throw PlatformError(AxisMinimumRefusedText);
  minimum_ = value;
  Changed();
}

void AxisModel::SetMaximum(double value) {
  if (value < minimum_) throw PlatformError(AxisMaximumRefusedText);
  maximum_ = value;
  Changed();
}

void AxisModel::SetAutomaticMinimum(bool automatic) {
  automaticMinimum_ = automatic;
  if (automatic) minimum_ = FittedLow();
  Changed();
}

void AxisModel::SetAutomaticMaximum(bool automatic) {
  automaticMaximum_ = automatic;
  if (automatic) maximum_ = FittedHigh();
  Changed();
}

void AxisModel::SetAutomatic(bool automatic) {
  automaticMinimum_ = automatic;
  automaticMaximum_ = automatic;
  if (automatic) {
    minimum_ = FittedLow();
    maximum_ = FittedHigh();
  }
  Changed();
}

void AxisModel::SetRange(double minimum, double maximum) {
  if (minimum > maximum) throw PlatformError(AxisMinimumRefusedText);
  automaticMinimum_ = false;
  automaticMaximum_ = false;
  minimum_ = minimum;
  maximum_ = maximum;
  Changed();
}

void AxisModel::Fit(std::optional<DataRange> data) {
  data_ = data;
  if (automaticMinimum_) minimum_ = FittedLow();
  if (automaticMaximum_) maximum_ = FittedHigh();
  Changed();
}

void AxisModel::SetTitle(std::string title) {
  title_ = std::move(title);
  Changed();
}

void AxisModel::Changed() {
  if (listener_) listener_();
}

double AxisValueAtPixel(double pixel, double firstPixel, double lengthPixels, double minimum, double maximum) {
  // The negated test also catches a NaN length, and it keeps a zero length away from the division.
  if (!(lengthPixels >= 1)) return 0;
  return minimum + (pixel - firstPixel) * (maximum - minimum) / lengthPixels;
}

int TickLabelDecimals(double minimum, double maximum, int tickCount, int maxDecimals) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || tickCount < 2) return maxDecimals;
  for (int decimals = 0; decimals < maxDecimals; ++decimals) {
    const long double scale = std::pow(10.0L, decimals);
    bool exact = true;
    for (int tick = 0; tick < tickCount && exact; ++tick) {
      const long double units =
          (minimum + (static_cast<long double>(maximum) - minimum) * tick / (tickCount - 1)) * scale;
      // For 0..7 with three ticks the middle one is 3.5: half a unit off with no decimals, but 35
      // whole units with one, so the answer is 1. The small allowance absorbs binary rounding.
      exact = std::fabs(units - std::round(units)) <= 1e-9L * std::max(1.0L, std::fabs(units));
    }
    if (exact) return decimals;
  }
  return maxDecimals;
}

}  // namespace kovir::chart_views
