/*
 * Turns a choice in the comparison lists into the points of a chart line: an item index becomes a
 * series, and the series selects a data set and a column read through a ChartDataSet.
 */
#include "recording_analyser/chart_data_set.h"

#include "chart_views/line_data.h"

namespace kovir::recording_analyser {

namespace {

chart_views::SeriesId SeriesOfColumn(const ItemColumn& where) {
  return {where.dataSet == DataSetId::Data1 ? chart_views::DataSetChoice::First : chart_views::DataSetChoice::Second,
          where.column};
}

}  // namespace

chart_views::ChosenSeriesId ComparisonSeries(const DataSetLoader& loader, int item) {
  // Checked here because the loader takes an unsigned index; with 5 items, 4 is the last one
  // accepted.
  if (item < 0 || static_cast<std::size_t>(item) >= loader.ComparisonListItems().size()) return std::nullopt;
  return SeriesOfColumn(loader.ComparisonItemColumn(static_cast<std::size_t>(item)));
}

std::optional<std::size_t> ComparisonItemOf(const DataSetLoader& loader, chart_views::SeriesId series) {
  // Searches with the same mapping as ComparisonSeries, so the two directions cannot drift apart.
  for (std::size_t item = 0; item < loader.ComparisonListItems().size(); ++item) {
    if (SeriesOfColumn(loader.ComparisonItemColumn(item)) == series) return item;
  }
  return std::nullopt;
}

const DataSet& SetOf(const DataSetLoader& loader, chart_views::SeriesId series) {
  return series.set == chart_views::DataSetChoice::First ? loader.Data1() : loader.Data2();
}

chart_views::ChartPoints PlotChart1Series(const DataSetLoader& loader, chart_views::ChosenSeriesId series) {
  if (!series) return {};
  return chart_views::KeyedFilteredLinePoints(ChartDataSet(SetOf(loader, *series)), series->column);
}

}  // namespace kovir::recording_analyser
