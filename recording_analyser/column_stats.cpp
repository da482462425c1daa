/*
 * Computes five figures for each parameter column over a chosen part of a recording and lays them
 * out as grid rows. ComputeColumnStats picks the rows by record number or by the value of one
 * column and writes a flat array, five entries per column from column 1 on, followed by the number
 * of chosen rows for the value choices. The grid builders read that array back with the same
 * layout, so the index arithmetic on both sides has to match. Values and limits are rounded to the
 * same digit before they are compared.
 */
#include "recording_analyser/column_stats.h"

#include <algorithm>
#include <cmath>

#include "chart_views/cursor_picking.h"
#include "chart_views/span_rounding.h"
#include "platform/number_format.h"
#include "recording_analyser/captions/parameter_captions.h"

namespace kovir::recording_analyser {

using chart_views::RoundBySpan;
using chart_views::SpanDigit;

// Both ends belong to the range; ComputeColumnStats clips them to the loaded rows.
StatsRowChoice StatsRowChoice::Records(std::int32_t first, std::int32_t last) {
  StatsRowChoice c;
  c.kind = Kind::RecordRange;
  c.first = first;
  c.last = last;
  return c;
}

StatsRowChoice StatsRowChoice::InValueRange(std::int32_t xColumn, std::int32_t span, double start, double end) {
  StatsRowChoice c;
  c.kind = Kind::ValueRange;
  c.xColumn = xColumn;
  c.span = span;
  c.start = start;
  c.end = end;
  return c;
}

StatsRowChoice StatsRowChoice::AtValue(std::int32_t xColumn, std::int32_t span, double value) {
  StatsRowChoice c;
  c.kind = Kind::AtValue;
  c.xColumn = xColumn;
  c.span = span;
  c.value = value;
  return c;
}

namespace {

// Starting values that the first ordinary reading replaces. With no chosen row they stay, so the
// minimum reads 999999 and the maximum -999999, while mean, delta and share come out as 0.
constexpr double MinimumStart = 999999;
constexpr double MaximumStart = -999999;
// Once more values than this are counted, sum and count are halved together. The mean does not
// change at that moment, but older rows weigh less from then on, so the order of the rows matters.
constexpr double HalvingCount = 200;

struct Accumulator {
  double minimum = MinimumStart;
  double maximum = MaximumStart;
  double sum = 0;
  // A weight, not a number of rows: the 201st value brings it to 201 and then to 100.5, and after
  // 300 values it stands at 199.5. The rows are therefore counted separately.
  double count = 0;

  void Add(double v) {
    if (v < minimum) minimum = v;
    if (v > maximum) maximum = v;
    sum += v;
    count += 1;
    if (count > HalvingCount) {
      sum /= 2;
      count /= 2;
    }
  }
};

// The last row loaded for the set that its table holds, or -1.
std::int64_t LastLoadedRow(const DataSet& set) {
  // The cast comes before the subtraction, so an empty table gives -1 instead of wrapping around
  // to a huge unsigned number.
  return std::min<std::int64_t>(set.LastRow(), static_cast<std::int64_t>(set.table.RowCount()) - 1);
}

std::string Format(long double v, char separator) { return FormatGeneral(v, separator); }

constexpr const char* StatNames[5] = {"MIN ", "MAX ", "SRED ", "DELTA ", "PROC "};

// MIN and MAX are recorded values and read as the recording holds them; the mean, the delta and
// the share are computed and keep all their digits.
std::string StatText(int statIndex, long double v, char separator) {
  return statIndex < 2 ? FormatShortestFloat(v, separator) : Format(v, separator);
}

const std::string& CaptionOf(std::span<const std::string> captions, std::int32_t c) {
  static const std::string empty;
  // A negative column becomes a very large unsigned number in the cast and so gets the empty text
  // too.
  return static_cast<std::size_t>(c) < captions.size() ? captions[c] : empty;
}

// Appends five rows per parameter column, numbered from firstRow. Column 0, the time, is passed
// over, but its caption keeps its place, so captions are indexed by column number.
void AddBlock(StatsGrid& grid, int firstRow, std::string_view prefix, const ColumnStats& stats,
              std::span<const std::string> captions, std::int32_t columnCount, char separator) {
  int row = firstRow;
  for (std::int32_t c = 1; c < columnCount; ++c) {
    const std::size_t base = 5 * static_cast<std::size_t>(c - 1);
    for (int k = 0; k < 5; ++k) {
      // Figures beyond the end of the array show as 0, so a grid can be built before any
      // statistics were computed.
      const long double value = base + k < stats.size() ? stats[base + k] : 0.0L;
      grid.rows.push_back({row++, std::string(prefix) + StatNames[k] + CaptionOf(captions, c), StatText(k, value, separator)});
    }
  }
}

int Groups(std::int32_t columnCount) { return columnCount > 1 ? columnCount - 1 : 0; }

long double StoredCount(const ColumnStats& stats, std::int32_t columnCount) {
  const std::size_t entry = StatsCountEntry(columnCount);
  return entry < stats.size() ? stats[entry] : 0.0L;
}

}  // namespace

void ComputeColumnStats(const DataSet& set, std::int32_t columnCount, const StatsRowChoice& choice,
                        ColumnStats& stats) {
  const DataTable& table = set.table;
  // Grows the array but does not clear it: entries of columns outside this call keep their earlier
  // contents.
  if (stats.size() < ColumnStatsSize) stats.resize(ColumnStatsSize, 0.0L);
  // Parameter columns 1..lastColumn; the time column is not one of them.
  const std::int32_t lastColumn =
      std::clamp<std::int32_t>(columnCount - 1, 0, static_cast<std::int32_t>(DataTableColumns - 1));
  // One accumulator more than there are parameter columns, so that a column number serves as the
  // index; entry 0 stays unused.
  std::vector<Accumulator> acc(static_cast<std::size_t>(lastColumn) + 1);

  const std::int64_t lastLoaded = LastLoadedRow(set);
  std::int64_t from = 0;
  std::int64_t to = lastLoaded;
  if (choice.kind == StatsRowChoice::Kind::RecordRange) {
    from = std::max<std::int64_t>(choice.first, 0);
    // With nothing loaded the end is -1 and the loop does not run.
    to = std::min<std::int64_t>(choice.last, lastLoaded);
  }
  const bool atValue = choice.kind == StatsRowChoice::Kind::AtValue;
  const std::int32_t digit = SpanDigit(choice.span);
  // For a single value both limits are the same rounded number, which turns the range test below
  // into a test for equality.
  const double low = RoundBySpan(atValue ? choice.value : choice.start, digit);
  const double high = RoundBySpan(atValue ? choice.value : choice.end, digit);

  std::uint64_t chosen = 0;
  for (std::int64_t r = from; r <= to; ++r) {
    const auto row = static_cast<std::size_t>(r);
    if (choice.kind != StatsRowChoice::Kind::RecordRange) {
      // Without a column to compare, no row is chosen and the count stays 0.
      if (choice.xColumn < 0) break;
      const double x =
          RoundBySpan(static_cast<double>(table.Value(row, static_cast<std::size_t>(choice.xColumn))), digit);
      if (!(low <= x && x <= high)) continue;
    }
    ++chosen;
    for (std::int32_t c = 1; c <= lastColumn; ++c) {
      acc[c].Add(static_cast<double>(table.Value(row, static_cast<std::size_t>(c))));
    }
  }

  for (std::int32_t c = 1; c <= lastColumn; ++c) {
    const Accumulator& a = acc[c];
    // Column 1 fills entries 0 to 4, column 2 entries 5 to 9, the layout that AddBlock reads.
    long double* out = &stats[5 * static_cast<std::size_t>(c - 1)];
    out[0] = a.minimum;
    out[1] = a.maximum;
    out[2] = a.count == 0 ? 0.0L : static_cast<long double>(a.sum / a.count);
    out[3] = std::fabs(out[1]) - std::fabs(out[0]);
    // For a minimum of 10, a maximum of 14 and a mean of 12, the delta is 4 and the share 4 * 100
    // / 12, about 33.3. A mean of 0 would divide by zero, so the share is 0 then.
    out[4] = out[2] == 0 ? 0.0L : out[3] * 100 / out[2];
  }
  if (choice.kind != StatsRowChoice::Kind::RecordRange && lastColumn > 0) {
    // Directly after the last block: with 4 columns the blocks end at entry 14 and the count goes
    // to 15. A choice by record numbers leaves this entry as it was.
    stats[5 * static_cast<std::size_t>(lastColumn)] = static_cast<long double>(chosen);
  }
}

std::vector<std::string> ColumnCaptions(const DataSet& set, std::int32_t columnCount) {
  std::vector<std::string> captions;
  // Keys are taken from the first row, the time column included.
  for (std::int32_t c = 0; c < columnCount; ++c) captions.push_back(GetParameterCaption(set.table.Key(0, c)));
  return captions;
}

StatsGrid WholeRecordingGrid(const ColumnStats& stats1, std::span<const std::string> captions1,
                             std::int32_t columnCount1, char decimalSeparator) {
  StatsGrid grid;
  grid.rowCount = 5 * Groups(columnCount1) + 1;
  AddBlock(grid, 1, "", stats1, captions1, columnCount1, decimalSeparator);
  return grid;
}

StatsGrid ComparisonGrid(const StatsGridLayout& layout, const ColumnStats& stats1,
                         std::span<const std::string> captions1, std::int32_t columnCount1,
                         const ColumnStats& stats2, std::span<const std::string> captions2,
                         std::int32_t columnCount2, char decimalSeparator) {
  StatsGrid grid;
  const bool data2 = columnCount2 > 0;
  // With 3 and 2 columns there are 10 + 5 = 15 figure rows; the second block starts at row 11, the
  // count row is 16, and rowCount is 17 because numbering starts at 1.
  const int statRows = 5 * Groups(columnCount1) + (data2 ? 5 * Groups(columnCount2) : 0);
  grid.rowCount = statRows + 1 + (layout.countRow ? 1 : 0);
  AddBlock(grid, 1, layout.data1Prefix, stats1, captions1, columnCount1, decimalSeparator);
  if (data2) AddBlock(grid, 5 * Groups(columnCount1) + 1, "D2:", stats2, captions2, columnCount2, decimalSeparator);
  if (layout.countRow) {
    std::string counts = Format(StoredCount(stats1, columnCount1), decimalSeparator);
    // Both counts in the one cell, kept apart so that 12 and 7 never read as 127.
    if (data2 && layout.data2Count) counts += " / " + Format(StoredCount(stats2, columnCount2), decimalSeparator);
    grid.rows.push_back({statRows + 1, "Количество записей", counts});
  }
  return grid;
}

// Returns the smallest rounded value that is not below the wanted one. The column need not be
// sorted, so the loaded rows are read to the end: for 10 among 12, 9 and 11 the answer is 11.
std::optional<double> FindValueAtOrAbove(const DataSet& data1, std::int32_t xColumn, std::int32_t span,
                                         double value) {
  if (xColumn < 0) return std::nullopt;
  const std::int32_t digit = SpanDigit(span);
  const double wanted = RoundBySpan(value, digit);
  std::optional<double> found;
  const std::int64_t lastLoaded = LastLoadedRow(data1);
  for (std::int64_t r = 0; r <= lastLoaded; ++r) {
    const double x = RoundBySpan(
        static_cast<double>(data1.table.Value(static_cast<std::size_t>(r), static_cast<std::size_t>(xColumn))), digit);
    if (x >= wanted && (!found || x < *found)) found = x;
  }
  return found;
}

std::string NoValueAtOrAboveText(double roundedValue, char decimalSeparator) {
  // The namespace has to be spelled out; the bare name would find this function and call it again
  // without end.
  return chart_views::NoValueAtOrAboveText(roundedValue, decimalSeparator);
}

std::string RecordRangeCaption(std::int32_t first, std::int32_t last) {
  return "Анализ (от " + std::to_string(first) + " до " + std::to_string(last) + ") записи";
}

std::string ValueRangeCaption(double start, double end, char decimalSeparator) {
  return "Обработка (от " + Format(start, decimalSeparator) + " до " + Format(end, decimalSeparator) + ") значения";
}

std::string ValueCaption(double roundedValue, char decimalSeparator) {
  return "Значение " + Format(roundedValue, decimalSeparator);
}

}  // namespace kovir::recording_analyser
