#pragma once

#include <cstdint>
#include <optional>

#include "session_analyser/sample_range_analysis.h"
#include "session_analyser/sample_table.h"

namespace kovir::session_analyser {

// The processing statistics over the samples 0..LastSampleIndex() whose X value (the value in
// xSlot, narrowed to a 64-bit float) rounds to the rounded `value`, or lies between the rounded
// ends: the number of samples, minimum, maximum, mean, spread (|maximum| − |minimum|) and spread
// in per cent of the mean of each parameter, the oxygen-sensor and fuel-trim bands in per cent of
// the samples' time, and the time the engine speed was more than 50 off its target per coolant
// band. The time, the shares and the means count the ticks each sample stands for (the step from
// the sample before, one after a silence: statistics::TicksOfStep).
// Write results 0..92 and nothing else. With no sample selected every statistic shows its start
// value and every percentage 0.
// X values are rounded as chart_views/span_rounding.h rounds them for `span`.
void ComputeStatsAtValue(const SampleTable& table, std::int32_t xSlot, std::int32_t span, double value,
                         AnalysisResults& results);
void ComputeStatsInRange(const SampleTable& table, std::int32_t xSlot, std::int32_t span, double startValue,
                         double endValue, AnalysisResults& results);

// The value the statistics at one value take for a click at `value`: the smallest rounded X
// value of the samples at or above the rounded `value`; none when no sample reaches it.
std::optional<double> FindValueAtOrAbove(const SampleTable& table, std::int32_t xSlot, std::int32_t span,
                                         double value);

}  // namespace kovir::session_analyser
