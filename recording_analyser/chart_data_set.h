#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "chart_views/chart_point.h"
#include "chart_views/data_set_view.h"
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

// What an item of the comparison lists (`ComboBox1` .. `ComboBox6`, `CB4_1` .. `CB4_3`) stands
// for: the "ДАТА1: " items come first, then the "ДАТА2: " items.
struct ComparisonItem {
  const DataSet* set = nullptr;
  std::size_t column = 0;
  bool data1 = true;
};
// None for an index the lists do not hold (no selection, or a list of an earlier load).
std::optional<ComparisonItem> FindComparisonItem(const DataSetLoader& loader, int item);

// `PlotChart1Series1` .. `PlotChart1Series6`: the points of the six-line chart's line whose list
// selects `item`; none for an item the lists do not hold.
chart_views::ChartPoints PlotChart1Series(const DataSetLoader& loader, int item);

}  // namespace kovir::recording_analyser
