#pragma once

#include <cstdint>

namespace kovir::recording_analyser {

// X values are compared at a precision chosen from the span of the chart's bottom axis:
// span = round(maximum) - round(minimum), halves to even.
std::int32_t AxisSpan(long double axisMinimum, long double axisMaximum);

// Decimals kept for a span: above 50 none, 11..50 one, 3..10 two, 2 or less three.
int DecimalsForSpan(std::int32_t span);
// 10 to the power of minus the decimals, computed in extended precision, kept as a double.
double StepForSpan(std::int32_t span);

// v to the nearest multiple of the span's step, halves up: floor(v / step + 1/2) * step in
// extended precision, so that -1.24 at one decimal gives -1.2 like 1.24 gives 1.2. The multiple
// is formed as n / 10^decimals, so a rounded value is the double nearest its decimal text
// (12.6 comes back as the double 12.6) and equal decimals compare equal.
double RoundForSpan(double v, std::int32_t span);

}  // namespace kovir::recording_analyser
