#pragma once

#include <cstdint>
#include <optional>

#include "session_analyser/sample_range_analysis.h"
#include "session_analyser/sample_table.h"

namespace kovir::session_analyser {

// The X values of a Y=F(x) view are matched after rounding to a number of decimals that follows
// the width of the chart's bottom axis: the span digit d is 0 (whole units) for a span above 50,
// -1 (tenths) above 10, -2 (hundredths) above 2, and -3 (thousandths) below that.
std::int32_t SpanDigit(std::int32_t span);
// 10^d as a 64-bit float: 1, 0.1, 0.01 or 0.001.
double SpanStep(std::int32_t digit);
// The span of an axis: its maximum and minimum each rounded half to even, the difference.
std::int32_t AxisSpan(long double minimum, long double maximum);

// x rounded to the span digit: floor(x / f + 1/2) × f with f = 10^d as a 64-bit float and the
// quotient in 80-bit precision, the product narrowed to a 64-bit float. Halves round up, for
// negative values too (-1.7 → -2, -1.4 → -1, -0.3 → 0 in whole units); 0.25 in tenths is 0.2,
// because the 64-bit tenth is slightly above 0.1. A value too large to round (or not a number)
// comes back as it is.
double RoundBySpan(double x, std::int32_t digit);

// The processing statistics over the samples 0..LastSampleIndex() whose X value (the value in
// xSlot, narrowed to a 64-bit float) rounds to the rounded `value`, or lies between the rounded
// ends: the number of samples, minimum, maximum, mean, spread (|maximum| − |minimum|) and spread
// in per cent of the mean of each parameter, the oxygen-sensor and fuel-trim bands in per cent of
// the samples, and the time the engine speed was more than 50 off its target per coolant band.
// Write results 0..92 and nothing else. With no sample selected every statistic shows its start
// value and every percentage 0.
void ComputeStatsAtValue(const SampleTable& table, std::int32_t xSlot, std::int32_t span, double value,
                         AnalysisResults& results);
void ComputeStatsInRange(const SampleTable& table, std::int32_t xSlot, std::int32_t span, double startValue,
                         double endValue, AnalysisResults& results);

// The value the statistics at one value take for a click at `value`: the smallest rounded X
// value of the samples at or above the rounded `value`; none when no sample reaches it.
std::optional<double> FindValueAtOrAbove(const SampleTable& table, std::int32_t xSlot, std::int32_t span,
                                         double value);

}  // namespace kovir::session_analyser
