#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "chart_views/data_set_view.h"
#include "session_analyser/sample_table.h"

namespace kovir::session_analyser {

// The sample table as the charts read it: its rows, its last sample, a cell's key and value. It
// refers to the table, which must outlive it. A row or column beyond the 32-bit range reads as a
// cell outside the table, never as a wrapped index.
class ChartSampleTable final : public chart_views::DataSetView {
 public:
  explicit ChartSampleTable(const SampleTable& table) : table_(table) {}

  std::size_t RowCount() const override { return static_cast<std::size_t>(table_.RowCount()); }
  std::int64_t LastLoadedRow() const override { return table_.LastSampleIndex(); }
  bool KeyPresent(std::size_t row, std::size_t column) const override {
    return Fits(row) && Fits(column) && table_.HasKey(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column));
  }
  // A row on a tick with no sample (the program was not sampling, or samples are taken every
  // second tick) holds no cell at all: no point is drawn for it.
  bool RowHoldsSample(std::size_t row) const override {
    return Fits(row) && table_.HasSample(static_cast<std::int32_t>(row));
  }
  // The line breaks where samples stopped (SampleTable::GapBefore): a file sampled every second
  // tick, or at a rate that changes, draws a connected line.
  bool GapBefore(std::size_t row) const override {
    return Fits(row) && table_.GapBefore(static_cast<std::int32_t>(row));
  }
  long double Value(std::size_t row, std::size_t column) const override {
    if (!Fits(row) || !Fits(column)) return 0.0L;
    return table_.Value(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column));
  }

 private:
  static bool Fits(std::size_t index) {
    return index <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  }

  const SampleTable& table_;
};

}  // namespace kovir::session_analyser
