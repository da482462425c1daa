/*
 * Picks a rounding step from the extent of a chart's bottom axis and rounds values to it; step and
 * rounding both go through DecimalsForSpan, so they agree for a given span.
 */
#include "recording_analyser/value_rounding.h"

#include <cmath>

#include "platform/number_format.h"

namespace kovir::recording_analyser {

std::int32_t AxisSpan(long double axisMinimum, long double axisMaximum) {
  return static_cast<std::int32_t>(Round(axisMaximum) - Round(axisMinimum));
}

int DecimalsForSpan(std::int32_t span) {
  if (span > 50) return 0;
  if (span >= 11) return 1;
  if (span >= 3) return 2;
  // Zero and negative spans end here too: an axis from 10 to 5 gives -5.
  return 3;
}

double StepForSpan(std::int32_t span) {
  return static_cast<double>(std::pow(10.0L, -static_cast<long double>(DecimalsForSpan(span))));
}

double RoundForSpan(double v, std::int32_t span) {
  // 10^decimals is exact in extended precision; dividing by the step is multiplying by it.
  const long double scale = std::pow(10.0L, static_cast<long double>(DecimalsForSpan(span)));
  return static_cast<double>(std::floor(static_cast<long double>(v) * scale + 0.5L) / scale);
}

}  // namespace kovir::recording_analyser
