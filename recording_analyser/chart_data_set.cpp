#include "recording_analyser/chart_data_set.h"

#include "chart_views/line_data.h"

namespace kovir::recording_analyser {

std::optional<ComparisonItem> FindComparisonItem(const DataSetLoader& loader, int item) {
  if (item < 0 || static_cast<std::size_t>(item) >= loader.ComparisonListItems().size()) return std::nullopt;
  const ItemColumn column = loader.ComparisonItemColumn(static_cast<std::size_t>(item));
  const bool data1 = column.dataSet == DataSetId::Data1;
  return ComparisonItem{data1 ? &loader.Data1() : &loader.Data2(), column.column, data1};
}

chart_views::ChartPoints PlotChart1Series(const DataSetLoader& loader, int item) {
  const auto found = FindComparisonItem(loader, item);
  if (!found) return {};
  return chart_views::KeyedFilteredLinePoints(ChartDataSet(*found->set), found->column);
}

}  // namespace kovir::recording_analyser
