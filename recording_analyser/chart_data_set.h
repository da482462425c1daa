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
#include "chart_views/series_id.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// ДАТА1 or ДАТА2 as the charts read it: the table's rows, its last loaded row from the row
// clock, a cell's key and value. It refers to the data set, which must outlive it.
class ChartDataSet final : public chart_views::DataSetView {
 public:
  explicit ChartDataSet(const DataSet& set) : set_(set), timed_(HasTimeColumn(set)) {}

  std::size_t RowCount() const override { return set_.table.RowCount(); }
  std::int64_t LastLoadedRow() const override { return set_.LastRow(); }
  bool KeyPresent(std::size_t row, std::size_t column) const override {
    return set_.table.CellKey(row, column) != DataTable::NoKey;
  }
  long double Value(std::size_t row, std::size_t column) const override { return set_.table.Value(row, column); }
  // A row per sample, column 0 its time (keyed "KD<type>-000" by the diagnostic program): where
  // the time jumps by more than a tick and a half, the program took no sample meanwhile (a
  // silence, a stop, a screen polling no parameter). The times of an older recording run on
  // 0.25 s apart and never break.
  bool GapBefore(std::size_t row) const override {
    if (!timed_ || row == 0) return false;
    return set_.table.Value(row, 0) - set_.table.Value(row - 1, 0) > GapSeconds;
  }
  static constexpr long double GapSeconds = 0.375L;

 private:
  // Whether column 0 is the recording's clock: keyed as the time column and running on in ticks
  // of 0.25 s, one tick between most samples.
  static bool HasTimeColumn(const DataSet& set) {
    const std::string_view key = set.table.KeyText(set.table.ColumnKey(0));
    if (key.size() < 7 || key.substr(0, 2) != "KD" || key.substr(key.size() - 4) != "-000") return false;
    if (!std::all_of(key.begin() + 2, key.end() - 4, [](char c) { return c >= '0' && c <= '9'; })) return false;
    const std::span<const long double> times = set.table.Values(0);
    std::size_t oneTick = 0;
    for (std::size_t row = 1; row < times.size(); ++row) {
      const long double step = times[row] - times[row - 1];
      if (!(step > 0.125L)) return false;
      const long double ticks = step / 0.25L;
      if (std::fabs(ticks - std::nearbyint(ticks)) > 0.01L) return false;
      if (std::nearbyint(ticks) == 1) ++oneTick;
    }
    return 2 * oneTick >= times.size();
  }

  const DataSet& set_;
  bool timed_;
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
