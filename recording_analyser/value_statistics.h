#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chart_views/marks_and_ranges.h"
#include "chart_views/parameter_views.h"
#include "recording_analyser/column_stats.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// The value statistics of the two Y=F(x) charts: "Обработка от СТ до КН" (`N7`, `N13`) into
// `StringGrid4` and "Значение" (`N8`, `N14`) into `StringGrid5`. The value marks they read
// ("Начальное значение", "Конечное значение") are set by the charts' shared SetValueMark.

using chart_views::SetValueMark;
using chart_views::ValueMark;

// What a statistics item writes into its grid and page.
struct ValueStatsUpdate {
  std::optional<std::string> tabCaption;  // `TabSheet1` / `TabSheet5`; none: the caption stays
  std::optional<int> rowCount;            // none: the grid keeps its rows
  std::vector<StatsGridRow> rows;
  int page = 3;                           // the page of `PageControl1` to show; -1: none
  std::optional<std::string> message;     // shown in a message box
};

// `N7Click` (Chart2, X of `ComboBox8`) and `N13Click` (Chart3, X of `ComboBox15`): when the start
// mark lies below the end mark (negative marks included) and an X parameter is chosen, the
// statistics of the rows whose X (rounded to the step of `span`) lies in the rounded range, for
// ДАТА1 and, when loaded, ДАТА2 in the same column; the "Количество записей" row in every case,
// with the counts stored by the last value operation when the marks did not allow one; page 3.
ValueStatsUpdate ValueRangeStatistics(const DataSetLoader& loader, const chart_views::ValueMarks& marks,
                                      chart_views::ParameterColumn x,
                                      std::int32_t span, ColumnStats& stats1, ColumnStats& stats2,
                                      char decimalSeparator);

// `N8Click` (Chart2, `extendedView` false) and `N14Click` (Chart3, true, ДАТА1 labels without
// "D1:"): the smallest rounded X of ДАТА1 at or above the rounded value under the pointer, and
// the statistics of the rows at that X for ДАТА1 and, when loaded, ДАТА2; page 4. When ДАТА1
// holds no X at or above it, the message says so and nothing else changes; without an X
// parameter nothing changes.
ValueStatsUpdate ValueStatisticsAt(const DataSetLoader& loader, bool extendedView, double bottomAxisValue,
                                   chart_views::ParameterColumn x,
                                   std::int32_t span, ColumnStats& stats1, ColumnStats& stats2,
                                   char decimalSeparator);

}  // namespace kovir::recording_analyser
