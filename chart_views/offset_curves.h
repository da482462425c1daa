#pragma once

#include <cstddef>
#include <cstdint>

#include "chart_views/chart_point.h"
#include "chart_views/data_set_view.h"

namespace kovir::chart_views {

// The offset view's curves (`Chart4`, graphs 1 to 3): a parameter drawn from a start record of
// its own, each point at X = the number of points before it, so every graph starts at X = 0.

// Items of the "Тип:" lists (`CB4_1_1` .. `CB4_3_1`); `Variant9` is in graph 2's list only.
enum class OffsetCurveType {
  Raw = 0,          // "Исходные данные"
  Variant1 = 1,     // mean of the record and the next
  Variant2 = 2,     // mean of the record and the one after next
  Variant3 = 3,     // a value lets through only a rise of more than 5 %
  Variant4 = 4,     // three-point means, 5, 2, -1 end weights
  Approximation1 = 5,  // "Апроксимация тип 1": moving means of half-width 10
  Variant6 = 6,     // 101 passes of the four-point relaxation
  Variant7 = 7,     // graph 2 steps in graph 1's direction K records earlier
  Variant8 = 8,     // graph 2 steps against it
  Variant9 = 9,     // draws nothing
};

// What one redraw of graph n reads from its controls.
struct OffsetCurveRequest {
  int graph = 1;                     // 1, 2 or 3
  int type = 0;                      // item index of the graph's "Тип:" list
  bool firstSet = true;              // the graph's series is a column of the first data set
  std::int64_t start = 0;            // "От"
  std::int64_t stop = 0;             // "До"
  std::int64_t lag = 0;              // K of `SpinEdit4_3` (graph 2, "Variant 7" and "Variant 8")
  std::size_t graph1Column = 0;      // the first set's column graph 1's direction is read from
};

// The points of graph n (the redraw of `TForm1.CB4_1Change` .. `CB4_3Change` from its step 3 on,
// for a checked "Видимость" box). `set` and `column` are those of the graph's series; `data1` is
// the first data set, whose column `graph1Column` gives graph 1's direction to "Variant 7" and
// "Variant 8".
//
// The records run from the start to the stop, cut to the set's loaded rows (a negative start
// begins at 0, a stop past the last loaded row ends there); the cut ends are the range's ends in
// the formulas. A record whose cell carries no key gives no point (types 0 to 5, 7, 8), and so
// does a record whose formula needs a neighbour, window value or lagged graph 1 value outside
// the loaded rows. A series of the second set draws type 0 only; "Variant 7" and "Variant 8" draw
// in graph 2 only, for a series of the first set; "Variant 9" draws nothing. All arithmetic is in 80-bit floats.
ChartPoints OffsetCurve(const OffsetCurveRequest& request, const DataSetView& set, std::size_t column,
                        const DataSetView& data1);

// The raw curve that opening the view (`TForm1.SpeedButton7Click`) draws for a graph: the values
// of records 0 .. `lastRecord` (the first set's last row) whatever their key, as far as the graph's set
// has loaded rows.
ChartPoints OffsetRawCurve(const DataSetView& set, std::size_t column, std::int64_t lastRecord);

}  // namespace kovir::chart_views
