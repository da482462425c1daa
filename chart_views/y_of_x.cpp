#include "chart_views/y_of_x.h"

namespace kovir::chart_views {

bool RowPassesLimit(const LimitVariable& limit, const DataSetView& data1, std::int64_t row) {
  if (!limit.checked) return true;
  if (!RowReadable(data1, row)) return false;
  const long double v = data1.Value(static_cast<std::size_t>(row), limit.column);
  return static_cast<long double>(limit.LimitMin) <= v && v <= static_cast<long double>(limit.LimitMax);
}

ChartPoints CollectPairs(const DataSetView& set, std::int64_t start, std::int64_t end, std::size_t xColumn,
                         std::size_t yColumn, const RowTest& passes) {
  ChartPoints pairs;
  const RowSpan rows = ReadableRows(set, start, end);
  pairs.reserve(static_cast<std::size_t>(rows.Count()));
  for (std::int64_t r = rows.first; r <= rows.last; ++r) {
    if (passes && !passes(r)) continue;
    const auto row = static_cast<std::size_t>(r);
    pairs.push_back({static_cast<double>(set.Value(row, xColumn)), static_cast<double>(set.Value(row, yColumn))});
  }
  return pairs;
}

ChartPoints YOfXLine(const DataSetView& set, std::int64_t start, std::int64_t end, std::size_t xColumn,
                     std::size_t yColumn, const RowTest& passes) {
  return SortedForChart(CollectPairs(set, start, end, xColumn, yColumn, passes));
}

}  // namespace kovir::chart_views
