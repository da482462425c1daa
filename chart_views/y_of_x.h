#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "chart_views/chart_point.h"
#include "chart_views/data_set_view.h"

namespace kovir::chart_views {

// The Y=F(x) views: one parameter (Y) against another (X), one point per row of a processing
// range.

// The limit variable ("Ограничить по переменной"): only rows whose value in column `column`
// (`CB_Lim_1`'s item) lies between `LimitMin` and `LimitMax`, both inclusive, are plotted while
// `checked` (`ChB_Limit_1`).
struct LimitVariable {
  bool checked = false;
  std::size_t column = 0;
  std::int32_t LimitMin = 0;
  std::int32_t LimitMax = 0;
};

// The limit test of row r, for rows of either data set: the limit parameter is a column of the
// first set, so a row of the second set is judged by the first set's row of the same index
// (`data1`). A row past the first set's loaded rows has no limit value and does not pass while
// the limit is checked.
bool RowPassesLimit(const LimitVariable& limit, const DataSetView& data1, std::int64_t row);

// Whether a row is plotted; an empty test passes every row (a program without a limit variable).
using RowTest = std::function<bool(std::int64_t row)>;

// The pairs of one Y=F(x) line in row order: for each row start .. end of `set` (cut to the rows
// loaded; an end below the start gives none) that holds a sample and passes `passes`, X = the
// row's value in `xColumn` and Y = its value in `yColumn`, narrowed to 64-bit floats (a row on a
// tick without a sample holds no value of either). These are also the pair lists `PointPairs1`,
// `PointPairs2` and `PointPairs` that the processing methods take.
ChartPoints CollectPairs(const DataSetView& set, std::int64_t start, std::int64_t end, std::size_t xColumn,
                         std::size_t yColumn, const RowTest& passes = {});

// A Y=F(x) line as its series holds it: the pairs of CollectPairs ordered by X, equal X in row
// order. Where the recording has a gap (DataSetView::GapBefore: samples stopped before the row;
// a step under 1 s is never one, whatever the ticks without a sample in it) the line
// breaks: the pairs of each stretch without a gap are ordered by X on their own, the stretches
// follow one another in row order, and a break between two of them (at the largest finite X of
// the one before, so a line whose stretches follow one another in X still ascends) keeps the
// line from joining a sample taken before a gap to one taken after it. A set without gaps gives
// one stretch: every pair ordered by X.
ChartPoints YOfXLine(const DataSetView& set, std::int64_t start, std::int64_t end, std::size_t xColumn,
                     std::size_t yColumn, const RowTest& passes = {});

}  // namespace kovir::chart_views
