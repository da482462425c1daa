/*
 * Builds the grid rows, tab caption, page number or message that a chart's statistics command
 * should show, without touching a control itself. Both entry points turn the X parameter into a
 * column, make one row choice, run it over ДАТА1 and, if it has columns, ДАТА2, and lay out the
 * results. The caller owns stats1 and stats2, which keep their figures between calls; the range
 * statistics rely on this when the marks allow no new run.
 */
#include "recording_analyser/value_statistics.h"

#include <limits>

#include "chart_views/cursor_picking.h"
#include "chart_views/span_rounding.h"

namespace kovir::recording_analyser {

namespace {

constexpr int ValueRangePage = 3;
constexpr int ValuePage = 4;

// The X parameter's column, as a column number of either set; none past the 32-bit column
// numbers of the statistics (no table has that many columns).
std::optional<std::int32_t> XColumn(chart_views::ParameterColumn x) {
  // The size check comes before the cast, which could otherwise turn a larger number into another
  // column.
  if (!x || *x > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  return static_cast<std::int32_t>(*x);
}

StatsGrid Grid(const DataSetLoader& loader, const StatsGridLayout& layout, const ColumnStats& stats1,
               const ColumnStats& stats2, char separator) {
  const std::vector<std::string> captions1 = ColumnCaptions(loader.Data1(), loader.Data1ColumnCount());
  const std::vector<std::string> captions2 = ColumnCaptions(loader.Data2(), loader.Data2ColumnCount());
  return ComparisonGrid(layout, stats1, captions1, loader.Data1ColumnCount(), stats2, captions2,
                        loader.Data2ColumnCount(), separator);
}

}  // namespace

ValueStatsUpdate ValueRangeStatistics(const DataSetLoader& loader, const chart_views::ValueMarks& marks,
                                      chart_views::ParameterColumn x,
                                      std::int32_t span, ColumnStats& stats1, ColumnStats& stats2,
                                      char decimalSeparator) {
  ValueStatsUpdate update;
  update.page = ValueRangePage;
  const double start = marks.ProcessingStartValue;
  const double end = marks.ProcessingEndValue;
  const auto xColumn = XColumn(x);
  // Equal marks do not run either: the comparison is strict, so 14 to 14 leaves the stored
  // statistics as they are.
  const bool run = start < end && xColumn.has_value();
  if (run) {
    update.tabCaption = ValueRangeCaption(start, end, decimalSeparator);
    const StatsRowChoice choice = StatsRowChoice::InValueRange(*xColumn, span, start, end);
    ComputeColumnStats(loader.Data1(), loader.Data1ColumnCount(), choice, stats1);
    if (loader.Data2ColumnCount() > 0) ComputeColumnStats(loader.Data2(), loader.Data2ColumnCount(), choice, stats2);
  }
  // The grid is built even without a run, because its last row supplies the count row pushed
  // below.
  StatsGrid grid = Grid(loader, ValueRangeGrid, stats1, stats2, decimalSeparator);
  if (run) {
    update.rowCount = grid.rowCount;
    update.rows = std::move(grid.rows);
  } else if (!grid.rows.empty()) {
    // The statistics rows stay; only the count row shows the stored counts.
    update.rows.push_back(grid.rows.back());
  }
  return update;
}

ValueStatsUpdate ValueStatisticsAt(const DataSetLoader& loader, bool extendedView, double bottomAxisValue,
                                   chart_views::ParameterColumn x,
                                   std::int32_t span, ColumnStats& stats1, ColumnStats& stats2,
                                   char decimalSeparator) {
  ValueStatsUpdate update;
  // The default page is 3, so -1 must be set before the early returns, or they would ask for a
  // page change.
  update.page = -1;
  const auto xColumn = XColumn(x);
  if (!xColumn) return update;
  const double pointer = chart_views::BottomAxisValueAtCursor(bottomAxisValue);
  // Only ДАТА1 is searched: a pointer at 13.3 over X values 13 and 14 finds 14, and ДАТА2 is then
  // matched against that 14 even where it has a nearer X.
  const auto found = FindValueAtOrAbove(loader.Data1(), *xColumn, span, pointer);
  if (!found) {
    update.message = NoValueAtOrAboveText(
        chart_views::RoundBySpan(pointer, chart_views::SpanDigit(span)), decimalSeparator);
    return update;
  }
  update.page = ValuePage;
  update.tabCaption = ValueCaption(*found, decimalSeparator);
  const StatsRowChoice choice = StatsRowChoice::AtValue(*xColumn, span, *found);
  ComputeColumnStats(loader.Data1(), loader.Data1ColumnCount(), choice, stats1);
  if (loader.Data2ColumnCount() > 0) ComputeColumnStats(loader.Data2(), loader.Data2ColumnCount(), choice, stats2);
  StatsGrid grid = Grid(loader, extendedView ? ExtendedValueGrid : ValueGrid, stats1, stats2, decimalSeparator);
  update.rowCount = grid.rowCount;
  update.rows = std::move(grid.rows);
  return update;
}

}  // namespace kovir::recording_analyser
