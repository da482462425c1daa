#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "chart_views/chart_point.h"
#include "chart_views/data_set_view.h"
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
