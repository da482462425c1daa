#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "recording_analyser/recording_reader.h"

namespace kovir::recording_analyser {

// modul.set: the derived-parameter definitions beside the program, 216-byte records, no header.
inline constexpr std::size_t DerivedParameterRecordSize = 216;
// DerivedParameterTable has entries 0..500.
inline constexpr std::size_t MaxDerivedParameters = 501;
// NewKey ends at byte 119 of its record: a length byte at 15 and at most 104 characters.
inline constexpr std::size_t MaxNewKeyLength = 104;

// One modul.set record: a column computed from the recorded column whose key is SourceKey.
// Operation 1 adds Operand1; Operation 2 multiplies by Operand1 and divides by Operand2; any
// other Operation gives the derived column its key but no value.
struct TDerivedParameter {
  std::string sourceKey;  // UTF-8; at most 10 characters in the file
  std::string newKey;     // UTF-8; at most 104 characters in the file
  long double operation = 0;
  long double operand1 = 0;
  long double operand2 = 0;
};

// What start-up read from modul.set. DerivedParameterCount is table.size() - 1 (-1: none).
struct DerivedParameterSet {
  std::vector<TDerivedParameter> table;  // DerivedParameterTable, at most 501 entries
  // The platform's error text when the file exists but could not be read; the table is then
  // empty and the program goes on without derived parameters.
  std::optional<std::string> fileError;
  // A note for the actions window when the file holds more records than the table (the first
  // 501 are used).
  std::optional<std::string> warning;

  std::int32_t DerivedParameterCount() const { return static_cast<std::int32_t>(table.size()) - 1; }
};

// Reads modul.set. A missing or empty file gives no entry and no warning; bytes after the last
// whole record are ignored; a key length byte above its field is clamped to the field. A file
// that exists but cannot be read gives no entry and its error text.
DerivedParameterSet ReadDerivedParameters(const std::filesystem::path& file);

// The record as modul.set holds it, for tests and tools that write the file.
std::string EncodeDerivedParameter(const TDerivedParameter& parameter);

// The value of a derived cell from the value of its source cell, or nullopt when the entry
// gives none (an Operation other than 1 and 2, or Operation 2 with Operand2 = 0).
std::optional<long double> DerivedValue(const TDerivedParameter& parameter, long double source);

// Where one derived column of a table comes from.
struct DerivedColumn {
  std::size_t column = 0;        // the derived column
  std::size_t sourceColumn = 0;  // the recorded column it is computed from
  std::size_t entry = 0;         // its entry of DerivedParameterTable
};

// Adds the derived columns to a table of a recording. Their places are taken from row 0: for
// each named column of row 0 in column order, and within it for each entry in table order whose
// SourceKey equals the column's key exactly, one derived column, the first of them directly
// behind every column the table has (behind the last named column in a recording whose named
// columns lie together from column 0). In every row whose source cell carries the SourceKey,
// the derived cell gets NewKey and its value; in any other row it stays empty, so the columns
// keep the layout of row 0. Columns beyond DataTableColumns are not added; `notAdded` counts them.
std::vector<DerivedColumn> AddDerivedColumns(DataTable& table, const std::vector<TDerivedParameter>& parameters,
                                             std::size_t* notAdded = nullptr);

}  // namespace kovir::recording_analyser
