#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/engine/param_table.h"

namespace kovir {

// The tolerance analysis table: 301 rows, rows 0..220 the statistics of the catalogue, row 299
// the idle flag, the rest empty. It lives for the whole run and is rebuilt on every load of an
// analysable ECU type.
inline constexpr std::size_t AnalysisTableSize = 301;
inline constexpr std::int32_t AbsentParameter = 999;  // the ECU type has no such parameter
inline constexpr long double NoMinLimit = -999999;
inline constexpr long double NoMaxLimit = 999999;

struct TRecordAnaliz {
  std::int32_t paramIndex = 0;  // ParamTable row the statistic comes from, or AbsentParameter
  std::string caption;
  std::string key;
  long double minLimit = 0;
  long double maxLimit = 0;

  bool Bound() const { return paramIndex != AbsentParameter; }
};
using AnalysisTable = std::array<TRecordAnaliz, AnalysisTableSize>;

// One record of the ECU type's limit file DATA_ECU/<type>.dop.
struct TRecordDop {
  std::string name;
  long double minLimit = NoMinLimit;
  long double maxLimit = NoMaxLimit;
};
using DopLimitTable = std::array<TRecordDop, AnalysisTableSize>;

inline constexpr std::size_t DopRecordSize = 48;

// Reads the limit file into `limits`. Every row is emptied first, so a type without a limit
// file, or with a shorter one, is never judged by the limits of the type loaded before it.
// A missing file gives no limits and no error. At most 301 records are read, a trailing partial
// record is ignored and a name length above 15 counts as 15. A file that exists but cannot be
// read gives its file error (returned for the window to show) and no limits.
std::optional<std::string> ReadDopLimitFile(const std::filesystem::path& file,
                                            DopLimitTable& limits);

// The records of a limit file's bytes by the same rules (the file reader's decoding step).
void DecodeDopLimits(std::span<const std::uint8_t> bytes, DopLimitTable& limits);


// Builds the analysis table for the loaded parameters: keys and captions from the catalogue,
// every row bound to the last parameter row carrying its source code, limits of rows 0..200
// from the limit file (the last matching record wins). Returns the limit file's error, if any.
std::optional<std::string> BuildAnalysisTable(AnalysisTable& table, DopLimitTable& limits,
                                              const ParamTable& params, std::int32_t paramCount,
                                              const std::filesystem::path& dopFile);

// A data row of the analysis grid: one bound statistic of rows 0..220, in catalogue order.
struct AnalysisGridRow {
  std::size_t tableRow = 0;
  std::string caption;
  std::string value;    // written by the analysis cycle
  std::string minimum;  // "---" without a lower limit
  std::string maximum;  // "---" without an upper limit
  std::string verdict;  // written by the analysis cycle
};
struct AnalysisGrid {
  std::vector<AnalysisGridRow> rows;  // AnalysisRowCount = rows.size()
};

inline constexpr const char* NoLimitText = "---";

AnalysisGrid LayOutAnalysisGrid(const AnalysisTable& table, char decimalSeparator);

// The column headers of the analysis grid.
inline constexpr std::array<const char*, 5> AnalysisGridHeaders = {
    "Наименование параметра", "Значение", "Мин", "Мах", "Норма"};

// The parameters the analysis view polls: every row whose code is the key of an analysis row,
// and so also every row with an empty code (the empty rows of the table carry an empty key).
// The other rows are unticked.
void SelectAnalysedParameters(ParamTable& params, std::int32_t paramCount,
                              const AnalysisTable& table);

}  // namespace kovir
