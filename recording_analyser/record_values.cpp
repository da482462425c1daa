/*
 * Builds the label and value rows for one record across two data sets, ДАТА1's columns first and
 * ДАТА2's numbered on behind them. Captions do not depend on the record, while values pass through
 * the RecordLoaded check, so a record missing from one set blanks only that set's values.
 */
#include "recording_analyser/record_values.h"

#include "platform/number_format.h"
#include "recording_analyser/captions/parameter_captions.h"

namespace kovir::recording_analyser {
namespace {

// Both bounds matter: the table can hold rows past LastRow(), and LastRow() alone does not bound
// the table access.
bool RecordLoaded(const DataSet& set, std::int32_t record) {
  return record >= 0 && record <= set.LastRow() && static_cast<std::size_t>(record) < set.table.RowCount();
}

// The value cell of column `column` of a set at `record`: the record's time for the time column.
std::string ValueText(const DataSet& set, std::size_t column, std::int32_t record, char decimalSeparator) {
  if (!RecordLoaded(set, record)) return {};
  // Computed from the record number, not read from the table: record 3 gives 0,75.
  if (column == 0) return FormatGeneral(static_cast<long double>(record) / 4, decimalSeparator);
  return FormatShortestFloat(set.table.Value(static_cast<std::size_t>(record), column), decimalSeparator);
}

}  // namespace

StatsGrid RecordValuesGrid(const DataSet& data1, std::span<const TRecordAnalizOut> data1ColumnKeys,
                           std::int32_t data1ColumnCount, const DataSet& data2, std::int32_t data2ColumnCount,
                           std::int32_t record, char decimalSeparator) {
  const std::int32_t c1 = std::max<std::int32_t>(data1ColumnCount, 0);
  const std::int32_t c2 = std::max<std::int32_t>(data2ColumnCount, 0);
  StatsGrid grid;
  // One more than the rows filled, for row 0.
  grid.rowCount = c1 + c2 + 1;
  for (std::int32_t c = 0; c < c1; ++c) {
    const auto column = static_cast<std::size_t>(c);
    // A column beyond the given keys gets the caption of an empty key instead of a read past the
    // span.
    const std::string key = column < data1ColumnKeys.size() ? data1ColumnKeys[column].key : std::string();
    grid.rows.push_back({c + 1, "D1: " + GetParameterCaption(key), ValueText(data1, column, record, decimalSeparator)});
  }
  for (std::int32_t c = 0; c < c2; ++c) {
    const auto column = static_cast<std::size_t>(c);
    grid.rows.push_back({c1 + 1 + c, "D2: " + GetParameterCaption(std::string(data2.table.Key(0, column))),
                         ValueText(data2, column, record, decimalSeparator)});
  }
  return grid;
}

std::string RecordPageCaption(std::int32_t record) { return "Запись № " + std::to_string(record); }

}  // namespace kovir::recording_analyser
