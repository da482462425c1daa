#pragma once

#include <cstddef>

#include "chart_views/chart_point.h"
#include "chart_views/data_set_view.h"

namespace kovir::chart_views {

// The lines of the six-line chart (`Chart1`): one parameter against the record number.

// A single-record spike or drop, drawn as the previous record's value: v, in magnitude at least
// three times or at most a third of each neighbour p (the record before) and q (the record
// after), gives p; anything else, a step beside one neighbour included, gives v. Computed in
// 80-bit precision.
long double FilterSpike(long double p, long double v, long double q);

// The keyed rows of a column, spikes filtered (a six-line view's line drawn for its list, where
// the window filters spikes). Rows 0 .. the last loaded row, in order: a row whose cell carries no key
// gives no point, so the points after it close up (X is the number of points before it); rows
// strictly between the first and the last pass through FilterSpike with the stored neighbours,
// keyed or not, never with a value the filter already replaced. Where the set has a gap before a
// row, a break (GapAt, half a point before the row's point) keeps the line from crossing it.
ChartPoints KeyedFilteredLinePoints(const DataSetView& set, std::size_t column);

// Every row of a column, keyed or not, unfiltered, X = the row number: rows 0 .. the last loaded
// row (a six-line view's lines where the window does not filter, and after a first set's load
// where it does). Rows that hold no sample give no point; where the set has a gap before a row
// (DataSetView::GapBefore) a break lies at the first row without a sample before it, or half a
// row before the row when none is: no line is drawn across a gap, and a set sampled every second
// tick, or at a rate that changes, draws a line joining its samples.
ChartPoints EveryRowLinePoints(const DataSetView& set, std::size_t column);

}  // namespace kovir::chart_views
