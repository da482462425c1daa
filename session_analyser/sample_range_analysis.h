#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "session_analyser/sample_table.h"

namespace kovir::session_analyser {

// The results of the statistics engines, 80-bit each: the full analysis writes 21..220 (result
// r labelled by AnalysisNames row r), the processing statistics 0..92 (labelled by
// ProcessingNames row r). Whichever ran last decides 21..92; each caller shows its results at
// once, so a grid never mixes the two.
inline constexpr std::size_t AnalysisResultCount = 221;
using AnalysisResults = std::array<long double, AnalysisResultCount>;

inline constexpr std::size_t FirstFullAnalysisResult = 21;
inline constexpr std::size_t LastFullAnalysisResult = 220;

// The full analysis of samples first..last of the table: idle detection on the idle flag
// (slot 22), minima, maxima and means over the range and at idle, changes from sample to sample,
// time in the oxygen-sensor and fuel-trim bands, idle oscillation times per coolant band, and a
// second pass counting the idle time spent in the lowest and highest fifth of each idle range.
// Sample first only starts the idle detection and gives the previous values; samples
// first + 1..last are processed. Writes results 21..220 and nothing else.
//
// The time figures (the times, the shares of time, the means, the 5 s of flagged idling before
// idle counts) follow the file's time column, as the diagnostic program's analysis page counts
// them: each sample stands for the ticks since the sample before, one after a silence
// (statistics::TicksOfStep), so a file of a slow ECU, with fewer samples, gives the same times;
// the total is the time from sample first to sample last. Idling starts on the 20th tick with the
// flag on, sample first counting one: the sample that completes the 5 s idles for its ticks from
// the 20th on. So the idle and warm-idle times are the page's for the same samples, less the
// ticks before the file's first sample when the page's confirmation began before it.
//
// The range is cut to the loaded samples, 0..LastSampleIndex(); a range left empty (or of one
// sample) processes nothing and every statistic shows its start value, a percentage 0.
void AnalyzeSampleRange(const SampleTable& table, std::int32_t first, std::int32_t last, AnalysisResults& results);

}  // namespace kovir::session_analyser
