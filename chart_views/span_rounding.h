#pragma once

#include <cstdint>

namespace kovir::chart_views {

// The X values of the Y=F(x) views are matched after rounding to a number of
// decimals that follows the width of the chart's bottom axis.

// The span of an axis: its maximum and minimum each rounded half to even, the difference, held
// to the 32-bit range.
std::int32_t AxisSpan(long double minimum, long double maximum);

// The span digit d: 0 (whole units) for a span above 50, -1 (tenths) above 10, -2 (hundredths)
// above 2, and -3 (thousandths) below that.
std::int32_t SpanDigit(std::int32_t span);
// 10^d as a 64-bit float: 1, 0.1, 0.01 or 0.001 (any digit other than 0, -1, -2 is taken as -3).
double SpanStep(std::int32_t digit);

// x rounded to the span digit, halves up: n = floor(x / f + 1/2) with f = SpanStep(digit) and
// the quotient in extended precision, so -1.7 → -2, -1.4 → -1, -0.3 → 0 in whole units, and
// 0.25 in tenths is 0.2 because the 64-bit tenth lies slightly above 0.1. The result is formed
// as n / 10^-d, the double nearest its decimal text (12.6 comes back as the double 12.6), so
// equal decimals compare equal. A value too large to round, or not a finite number, comes back
// as it is.
double RoundBySpan(double x, std::int32_t digit);

}  // namespace kovir::chart_views
