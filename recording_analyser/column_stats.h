#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// ColumnStats1 / ColumnStats2: parameter column c (1 and up) owns the five entries from
// 5 * (c - 1): MIN, MAX, SRED, DELTA, PROC. The value operations store the number of chosen rows
// right after the last parameter column's group. Sized for every column a table can hold.
inline constexpr std::size_t ColumnStatsSize = 5 * (DataTableColumns - 1) + 1;
using ColumnStats = std::vector<long double>;
inline ColumnStats MakeColumnStats() { return ColumnStats(ColumnStatsSize, 0.0L); }

// The entry of the chosen-row count for a set with `columnCount` columns (time column included).
inline std::size_t StatsCountEntry(std::int32_t columnCount) {
  return columnCount > 1 ? 5 * static_cast<std::size_t>(columnCount - 1) : 0;
}

// Which rows the statistics take: a range of records, the rows whose X (the value in xColumn,
// rounded to the step of `span`) lies between the rounded start and end, or equals the rounded
// value.
struct StatsRowChoice {
  enum class Kind { RecordRange, ValueRange, AtValue };
  Kind kind = Kind::RecordRange;
  std::int32_t first = 0;  // record range, inclusive
  std::int32_t last = -1;
  std::int32_t xColumn = 0;
  std::int32_t span = 0;
  double start = 0;  // value range, inclusive
  double end = 0;
  double value = 0;  // single value

  static StatsRowChoice Records(std::int32_t first, std::int32_t last);
  static StatsRowChoice InValueRange(std::int32_t xColumn, std::int32_t span, double start, double end);
  static StatsRowChoice AtValue(std::int32_t xColumn, std::int32_t span, double value);
};

// MIN, MAX, a running mean (the sum and the count are halved each time the count passes 200, so
// later rows weigh more), DELTA = |MAX| - |MIN| and PROC = DELTA * 100 / SRED of every parameter
// column 1..columnCount-1 over the chosen rows, accumulated in doubles. A column no row reaches
// gets 999999, -999999, 0, 0, 0; SRED and PROC are 0 on a zero divisor. Rows are cut to the rows
// loaded for the set. The value choices also store the number of chosen rows. Entries of other
// columns keep what they held.
void ComputeColumnStats(const DataSet& set, std::int32_t columnCount, const StatsRowChoice& choice,
                        ColumnStats& stats);

// The caption of each column of a set (entry c for column c): its row-0 key through
// GetParameterCaption.
std::vector<std::string> ColumnCaptions(const DataSet& set, std::int32_t columnCount);

struct StatsGridRow {
  int row = 0;
  std::string label;  // column 0
  std::string value;  // column 1
};

struct StatsGrid {
  int rowCount = 1;
  std::vector<StatsGridRow> rows;
};

// "Анализ всех данных" (StringGrid1): "MIN " + caption ... "PROC " + caption for every parameter
// column of ДАТА1, 5 * (count - 1) + 1 rows.
StatsGrid WholeRecordingGrid(const ColumnStats& stats1, std::span<const std::string> captions1,
                             std::int32_t columnCount1, char decimalSeparator);

// The statistics of a range or a value (StringGrid2, StringGrid4, StringGrid5): a ДАТА1 block
// labelled data1Prefix + "MIN " + caption ..., and when ДАТА2 is loaded (columnCount2 > 0) a
// "D2:" block after it captioned from ДАТА2's own keys, then for the value operations the
// "Количество записей" row right after the last block.
struct StatsGridLayout {
  std::string_view data1Prefix = "D1:";  // "" for the single value of the extended view
  bool countRow = false;                 // the value operations
  bool data2Count = false;               // the value range shows both counts in one cell: "12 / 7"
};
StatsGrid ComparisonGrid(const StatsGridLayout& layout, const ColumnStats& stats1,
                         std::span<const std::string> captions1, std::int32_t columnCount1,
                         const ColumnStats& stats2, std::span<const std::string> captions2,
                         std::int32_t columnCount2, char decimalSeparator);

inline constexpr StatsGridLayout RecordRangeGrid{"D1:", false, false};
inline constexpr StatsGridLayout ValueRangeGrid{"D1:", true, true};
inline constexpr StatsGridLayout ValueGrid{"D1:", true, false};
inline constexpr StatsGridLayout ExtendedValueGrid{"", true, false};

// The "Значение" search: the smallest rounded X of ДАТА1 at or above the rounded value, or none.
std::optional<double> FindValueAtOrAbove(const DataSet& data1, std::int32_t xColumn, std::int32_t span,
                                         double value);
// The message when no X of ДАТА1 lies at or above the rounded value.
std::string NoValueAtOrAboveText(double roundedValue, char decimalSeparator);

// Page captions of the results.
std::string RecordRangeCaption(std::int32_t first, std::int32_t last);
std::string ValueRangeCaption(double start, double end, char decimalSeparator);
std::string ValueCaption(double roundedValue, char decimalSeparator);

}  // namespace kovir::recording_analyser
