#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "chart_views/chart_point.h"
#include "chart_views/data_set_view.h"
#include "chart_views/sample_rhythm.h"
#include "chart_views/series_id.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// ДАТА1 or ДАТА2 as the charts read it: the table's rows, its last loaded row from the row
// clock, a cell's key and value. It refers to the data set, which must outlive it.
class ChartDataSet final : public chart_views::DataSetView {
 public:
  explicit ChartDataSet(const DataSet& set) : set_(set) {}

  std::size_t RowCount() const override { return set_.table.RowCount(); }
  std::int64_t LastLoadedRow() const override { return set_.LastRow(); }
  bool KeyPresent(std::size_t row, std::size_t column) const override {
    return set_.table.CellKey(row, column) != DataTable::NoKey;
  }
  long double Value(std::size_t row, std::size_t column) const override { return set_.table.Value(row, column); }
  // A row per sample, column 0 its time (keyed "KD<type>-000" by the diagnostic program): where
  // the time steps by a gap (chart_views::IsSampleGap over the step in whole ticks: 3 s or more,
  // or 1 s or more that misses a whole usual step of the recording), the program took no sample
  // meanwhile (a silence, a stop, a screen polling no parameter); shorter steps, and a rate that
  // changes, break nothing. The times of an older recording that is no such clock never break. Whether the time column is
  // such a clock and its usual step are found by each load (DataSet::timeInTicks,
  // DataSet::usualStepTicks), so a view made before a load reads the set loaded now.
  bool GapBefore(std::size_t row) const override {
    if (!set_.timeInTicks || row == 0) return false;
    const long double step = set_.table.Value(row, 0) - set_.table.Value(row - 1, 0);
    return chart_views::IsSampleGap(TicksOfTimeStep(step), set_.usualStepTicks);
  }

 private:
  const DataSet& set_;
};

// The series item `item` of the comparison lists (`ComboBox1` .. `ComboBox6`, `CB4_1` .. `CB4_3`)
// stands for, as the window fills them: the "ДАТА1: " items come first (columns of the first
// data set), then the "ДАТА2: " items (of the second). None for an index the lists do not hold.
chart_views::ChosenSeriesId ComparisonSeries(const DataSetLoader& loader, int item);
// The item of the comparison lists that stands for a series; none for a series they do not list.
std::optional<std::size_t> ComparisonItemOf(const DataSetLoader& loader, chart_views::SeriesId series);
// The data set a series is a column of: ДАТА1 or ДАТА2.
const DataSet& SetOf(const DataSetLoader& loader, chart_views::SeriesId series);

// `PlotChart1Series1` .. `PlotChart1Series6`: the points of the six-line chart's line for the
// series its list chooses; none without a series.
chart_views::ChartPoints PlotChart1Series(const DataSetLoader& loader, chart_views::ChosenSeriesId series);

}  // namespace kovir::recording_analyser
