#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "chart_views/chart_point.h"
#include "chart_views/data_set_view.h"
#include "chart_views/sample_rhythm.h"

namespace kovir::chart_views {

// A data set for tests: the values of each column over the rows, every cell keyed unless
// unkeyed; all rows loaded unless told otherwise.
class TestDataSet final : public DataSetView {
 public:
  explicit TestDataSet(std::vector<std::vector<long double>> columns) : columns_(std::move(columns)) {
    for (const auto& column : columns_) rows_ = std::max(rows_, column.size());
    lastLoadedRow_ = static_cast<std::int64_t>(rows_) - 1;
  }
  TestDataSet& Unkey(std::size_t row, std::size_t column) {
    unkeyed_.insert({row, column});
    return *this;
  }
  // A row on which no sample was taken (a set placing its samples at their time).
  TestDataSet& WithoutSample(std::size_t row) {
    withoutSample_.insert(row);
    return *this;
  }
  // The set's usual step between samples, in rows of one tick (1 unless told): rows without a
  // sample break the line only where the step to a row's sample is a gap (IsSampleGap).
  TestDataSet& UsualStep(std::int64_t rows) {
    usualStep_ = rows;
    return *this;
  }
  // Samples were left out before this row (a set with a row per sample).
  TestDataSet& GapBeforeRow(std::size_t row) {
    gapBefore_.insert(row);
    return *this;
  }
  TestDataSet& LoadedUpTo(std::int64_t lastRow) {
    lastLoadedRow_ = lastRow;
    return *this;
  }

  std::size_t RowCount() const override { return rows_; }
  std::int64_t LastLoadedRow() const override { return lastLoadedRow_; }
  bool KeyPresent(std::size_t row, std::size_t column) const override {
    return column < columns_.size() && row < columns_[column].size() && !unkeyed_.contains({row, column});
  }
  long double Value(std::size_t row, std::size_t column) const override {
    if (column >= columns_.size() || row >= columns_[column].size()) return 0;
    return columns_[column][row];
  }
  bool RowHoldsSample(std::size_t row) const override { return !withoutSample_.contains(row); }
  bool GapBefore(std::size_t row) const override {
    if (gapBefore_.contains(row)) return true;
    if (!RowHoldsSample(row)) return false;
    for (std::size_t before = row; before-- > 0;) {
      if (RowHoldsSample(before)) return IsSampleGap(static_cast<std::int64_t>(row - before), usualStep_);
    }
    return false;
  }

 private:
  std::vector<std::vector<long double>> columns_;
  std::size_t rows_ = 0;
  std::int64_t lastLoadedRow_ = -1;
  std::set<std::pair<std::size_t, std::size_t>> unkeyed_;
  std::set<std::size_t> withoutSample_;
  std::set<std::size_t> gapBefore_;
  std::int64_t usualStep_ = 1;
};

// Points at X = 0, 1, 2 ... with the given Y values.
inline ChartPoints PointsInOrder(const std::vector<double>& ys) {
  ChartPoints points;
  for (const double y : ys) points.push_back({static_cast<double>(points.size()), y});
  return points;
}

inline void PrintTo(const ChartPoint& point, std::ostream* os) {
  if (point.gap) {
    *os << "(break at " << point.x << ")";
    return;
  }
  *os << "(" << point.x << ", " << point.y << ")";
}

}  // namespace kovir::chart_views
