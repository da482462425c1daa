#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "chart_views/series_id.h"
#include "recording_analyser/column_stats.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// The variability of one column over records start..stop (ComputeVariability1 over ДАТА1,
// ComputeVariability2 over ДАТА2), into entries 0..10 of ColumnStats1: MIN, MAX, the running mean
// (halved past 200) and DELTA, PROC of records start+1..stop, then the smallest step change above
// 1 %, the largest step change and the counts of step changes in (10, 25], (25, 50], (50, 100]
// and above 100 %. A step change is |p - v| * 100 / |p| from the earlier value p; a zero p adds
// no step change. Record start only supplies the first earlier value. Rows are cut to the rows
// loaded for the set.
void ComputeVariability(const DataSet& set, std::int32_t start, std::int32_t stop, std::int32_t column,
                        ColumnStats& stats1);

// One line of the offset view, as the analysis reads it.
struct VariabilityGraph {
  const DataSet* set = nullptr;
  std::int32_t column = 0;
  std::int32_t start = 0;
  std::int32_t stop = 0;
  std::string caption;  // from the key of the column in its own data set
};

// The graph of a series of ДАТА1 or ДАТА2 (what a comparison-list item stands for), or none
// without a series.
std::optional<VariabilityGraph> VariabilityGraphOf(const DataSetLoader& loader, chart_views::ChosenSeriesId series,
                                                   std::int32_t start, std::int32_t stop);

// The variability analysis of the three graphs into StringGrid6 (34 rows): rows 11 * (n - 1) + 1
// to + 11 for graph n, "MIN " + caption ... "-6- " + caption. Each graph's rows are taken right
// after its own computation; the last graph's results stay in ColumnStats1.
StatsGrid VariabilityAnalysis(std::span<const VariabilityGraph> graphs, ColumnStats& stats1, char decimalSeparator);

}  // namespace kovir::recording_analyser
