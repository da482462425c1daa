#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "recording_analyser/column_stats.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser::testing {

// One sample: the keys it carries and their values.
using Sample = std::vector<std::pair<std::string, long double>>;

// A data set with a time column and one column per key, in the order the keys first appear;
// `columnCount` counts the time column.
struct TestDataSet {
  DataSet set;
  std::int32_t columnCount = 0;
};

inline TestDataSet MakeDataSet(const std::vector<Sample>& samples) {
  TestDataSet result;
  std::map<std::string, std::size_t> columnOf;
  for (std::size_t row = 0; row < samples.size(); ++row) {
    result.set.table.Set(row, 0, "TIME", static_cast<long double>(row) / 4);
    for (const auto& [key, value] : samples[row]) {
      auto [it, added] = columnOf.emplace(key, columnOf.size() + 1);
      result.set.table.Set(row, it->second, key, value);
    }
  }
  result.set.table.Finish(samples.size());
  result.set.rowClock = samples.empty() ? 0 : static_cast<long double>(samples.size() - 1) / 4;
  result.columnCount = static_cast<std::int32_t>(columnOf.size() + 1);
  return result;
}

// A data set of one column, "P", holding the values in order.
inline TestDataSet OneColumn(const std::vector<long double>& values) {
  std::vector<Sample> samples;
  for (long double v : values) samples.push_back({{"P", v}});
  return MakeDataSet(samples);
}

// The value column of a statistics grid, row by row.
inline std::vector<std::string> GridValues(const StatsGrid& grid) {
  std::vector<std::string> values;
  for (const StatsGridRow& row : grid.rows) values.push_back(row.value);
  return values;
}

}  // namespace kovir::recording_analyser::testing
