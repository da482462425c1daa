#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kovir::chart_views {

// What the charts read of a loaded data set. Each program's tables adapt to this in a few lines,
// so the chart code depends on no program.
//
// Rows are samples 0.25 s apart; columns are parameters. A cell holds an 80-bit value and says
// whether it carries a key (a cell without a key holds no sample of that parameter).
class DataSetView {
 public:
  virtual ~DataSetView() = default;

  // The rows the table holds: 0 .. RowCount() - 1 may be read.
  virtual std::size_t RowCount() const = 0;
  // The index of the last row the set's load filled (round(row clock * 4), halves to even);
  // negative when nothing was loaded.
  virtual std::int64_t LastLoadedRow() const = 0;
  // Cells outside the table carry no key and hold 0.
  virtual bool KeyPresent(std::size_t row, std::size_t column) const = 0;
  virtual long double Value(std::size_t row, std::size_t column) const = 0;
  // Whether the row holds a sample: a row of a tick on which no sample was taken (a set placing
  // its samples at their time) holds none, gives no point and no pair.
  virtual bool RowHoldsSample(std::size_t /*row*/) const { return true; }
  // Whether a gap lies just before this row: samples stopped between the sample before it and
  // the row's (IsSampleGap: a step of 3 s or more, or of 1 s or more that misses a whole usual
  // step of the set), so the line breaks before the row. Rows without a sample break nothing by
  // themselves: a set sampled every second tick, or whose rate changes, draws a connected line.
  virtual bool GapBefore(std::size_t /*row*/) const { return false; }
};

// The rows of a set that may be read: 0 .. ReadableLastRow(set). Every chart loop is cut to
// them, so a range, mark or neighbour past the loaded rows never reads a stale or absent cell.
// -1 when none may be read.
inline std::int64_t ReadableLastRow(const DataSetView& set) {
  const auto tableLast = static_cast<std::int64_t>(std::min<std::size_t>(
                             set.RowCount(), std::numeric_limits<std::int64_t>::max())) -
                         1;
  return std::min(set.LastLoadedRow(), tableLast);
}

// Whether `row` lies among the readable rows of the set.
inline bool RowReadable(const DataSetView& set, std::int64_t row) {
  return row >= 0 && row <= ReadableLastRow(set);
}

// A range of rows, both ends inclusive; empty when last < first.
struct RowSpan {
  std::int64_t first = 0;
  std::int64_t last = -1;
  bool Empty() const { return last < first; }
  std::int64_t Count() const { return Empty() ? 0 : last - first + 1; }
};

// The rows of [start, end] that may be read: a negative start begins at 0, an end past the
// loaded rows stops at the last of them.
inline RowSpan ReadableRows(const DataSetView& set, std::int64_t start, std::int64_t end) {
  return RowSpan{std::max<std::int64_t>(start, 0), std::min(end, ReadableLastRow(set))};
}

}  // namespace kovir::chart_views
