#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// RuleThresholds, RuleResults1 and RuleResults2 have 1251 entries each; the rule analysis uses
// thresholds 0..36 and results 0..60 and never touches the rest.
inline constexpr std::size_t RuleArraySize = 1251;
inline constexpr std::size_t RuleThresholdCount = 37;
inline constexpr std::size_t RuleResultCount = 61;
using RuleArray = std::array<long double, RuleArraySize>;

// The limits the rules compare against (entries 0..36 of RuleThresholds).
extern const std::array<long double, RuleThresholdCount> RuleThresholdValues;

// The rule analysis of one data set (AnalyzeWholeRecording over ДАТА1 into RuleResults1,
// AnalyzeWholeRecording2 over ДАТА2 into RuleResults2): walks rows first..last of the set and
// judges the on-board voltage, idle, the oxygen sensors, the fuel trims, the coolant and
// intake-air temperatures, standing still and the catalyst (times in seconds, counts in
// samples), from the cells whose canonical key is one of the rule inputs. A time counts the
// ticks its samples stand for when column 0 is the diagnostic program's clock
// (DataSet::timeInTicks): the ticks since the sample before, one for the first row and after a
// gap (chart_views::IsSampleGap), so a slow ECU's fewer samples give the same times and a
// silence none; any other file counts a quarter of a second per sample.
//
// `columnCount` is the set's count of named columns, the time column included, so the
// parameter columns read are 1..columnCount-1. Rows are cut to the rows loaded for the set and
// columns to the columns its table holds; last below first gives 61 zeros. Writes thresholds
// 0..36 and results 0..60; every call starts from a zero working state.
void AnalyzeWholeRecording(const DataSet& set, std::int32_t columnCount, std::int32_t first,
                           std::int32_t last, RuleArray& thresholds, RuleArray& results);

}  // namespace kovir::recording_analyser
