/*
 * Turns the loaded parameters and the ECU type's binary limit file into the tolerance analysis
 * table, then derives from that table the grid to show and the parameters to poll.
 * BuildAnalysisTable resets the rows, names them from the catalogue, has the limit file decoded,
 * binds rows by source code and finally joins the limits by key. LayOutAnalysisGrid and
 * SelectAnalysedParameters only read the result, so the table must be built first. The caller owns
 * the tables; nothing is kept here between calls.
 */
#include "diagnostics/views/analysis_table.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <span>
#include <system_error>

#include "diagnostics/views/analysis_catalogue.h"
#include "platform/cp1251.h"
#include "platform/extended_float.h"
#include "platform/file_error.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// Within a 48-byte record, byte 0 is the name length, bytes 1 to 15 the name, and two 10-byte
// extended numbers start at 16 and 32. Bytes 26 to 31 and 42 to 47 are not read.
constexpr std::size_t DopNameCapacity = 15;
constexpr std::size_t DopMinOffset = 16;
constexpr std::size_t DopMaxOffset = 32;
// Only rows 0..200 of the analysis table take limits, and only from the first 201 records.
constexpr std::size_t LimitedRows = 201;

// A default record has an empty name and the no-limit values, so a cleared row cannot restrict
// anything.
void ClearLimits(DopLimitTable& limits) { limits.fill(TRecordDop{}); }

TRecordDop DecodeDopRecord(std::span<const std::uint8_t, DopRecordSize> record) {
  TRecordDop row;
  // A length byte of 200 becomes 15, which keeps the name from running into the lower limit at
  // byte 16.
  const std::size_t length = std::min<std::size_t>(record[0], DopNameCapacity);
  row.name = Cp1251ToUtf8(
      std::string_view(reinterpret_cast<const char*>(record.data() + 1), length));
  row.minLimit = DecodeExtended(record.subspan<DopMinOffset, 10>());
  row.maxLimit = DecodeExtended(record.subspan<DopMaxOffset, 10>());
  return row;
}

}  // namespace

std::optional<std::string> ReadDopLimitFile(const std::filesystem::path& file,
                                            DopLimitTable& limits) {
  // Comes before every early return, so that a missing or unreadable file leaves no limits behind.
  ClearLimits(limits);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) return std::nullopt;
  // On Linux a directory can be opened as a stream and fails only when read, so it is sorted out
  // beforehand.
  if (std::filesystem::is_directory(file, ignored)) return FileErrorMessage(EISDIR, file);
  // Streams need not set errno; clearing it keeps an older error from being reported as this one,
  // and EACCES or EIO stands in if it stays zero.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileErrorMessage(errno != 0 ? errno : EACCES, file);
  std::vector<std::uint8_t> bytes(AnalysisTableSize * DopRecordSize);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the 301 * 48 = 14448 bytes asked for sets only eof and fail, which is
  // normal; bad alone means a read error. gcount then gives the real length.
  if (in.bad()) return FileErrorMessage(errno != 0 ? errno : EIO, file);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  DecodeDopLimits(bytes, limits);
  return std::nullopt;
}

void DecodeDopLimits(std::span<const std::uint8_t> bytes, DopLimitTable& limits) {
  ClearLimits(limits);
  // Integer division drops a partial record: 88 bytes give 88 / 48 = 1 record.
  const std::size_t records = std::min(bytes.size() / DopRecordSize, AnalysisTableSize);
  for (std::size_t i = 0; i < records; ++i) {
    limits[i] = DecodeDopRecord(bytes.subspan(i * DopRecordSize).first<DopRecordSize>());
  }
}

std::optional<std::string> BuildAnalysisTable(AnalysisTable& table, DopLimitTable& limits,
                                              const ParamTable& params, std::int32_t paramCount,
                                              const std::filesystem::path& dopFile) {
  // The defaults of a row are parameter 0 and limits of 0, which would count as bound and limited,
  // so absence has to be written explicitly.
  for (TRecordAnaliz& row : table) {
    row.paramIndex = AbsentParameter;
    row.minLimit = NoMinLimit;
    row.maxLimit = NoMaxLimit;
  }
  for (std::size_t k = 0; k < AnalysisCatalogueSize; ++k) {
    table[k].key = AnalysisCatalogue[k].key;
    table[k].caption = AnalysisCatalogue[k].caption;
  }
  // This row lies outside the catalogue, so the loop above does not name it.
  table[IdleFlagRow].key = IdleFlagKey;

  // The error is only kept for the return: the table is still completed, without limits.
  std::optional<std::string> error = ReadDopLimitFile(dopFile, limits);

  // The last parameter row with a code is the one bound.
  const std::int32_t rows = std::clamp<std::int32_t>(paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string& code = params[static_cast<std::size_t>(r)].code;
    if (code.empty()) continue;
    // No early exit, because one code feeds many rows; UBAT alone binds 20.
    for (std::size_t k = 0; k < AnalysisCatalogueSize; ++k) {
      if (AnalysisCatalogue[k].source == code) table[k].paramIndex = r;
    }
    if (code == IdleFlagKey) table[IdleFlagRow].paramIndex = r;
  }

  for (std::size_t k = 0; k < LimitedRows; ++k) {
    // Running through all the records lets a later match overwrite an earlier one: TOG with 1 and
    // 2, then TOG with 80 and 95, ends at 80 and 95.
    for (std::size_t i = 0; i < LimitedRows; ++i) {
      if (table[k].key != limits[i].name) continue;
      table[k].minLimit = limits[i].minLimit;
      table[k].maxLimit = limits[i].maxLimit;
    }
  }
  return error;
}

AnalysisGrid LayOutAnalysisGrid(const AnalysisTable& table, char decimalSeparator) {
  AnalysisGrid grid;
  for (std::size_t k = 0; k < AnalysisCatalogueSize; ++k) {
    const TRecordAnaliz& row = table[k];
    if (!row.Bound()) continue;
    AnalysisGridRow line;
    // Unbound rows are skipped, so a grid position is not a table row: without MAP, table row 20
    // is missing and grid row 20 shows table row 21.
    line.tableRow = k;
    line.caption = row.caption;
    line.minimum =
        row.minLimit == NoMinLimit ? NoLimitText : FormatGeneral(row.minLimit, decimalSeparator);
    line.maximum =
        row.maxLimit == NoMaxLimit ? NoLimitText : FormatGeneral(row.maxLimit, decimalSeparator);
    grid.rows.push_back(std::move(line));
  }
  return grid;
}

void SelectAnalysedParameters(ParamTable& params, std::int32_t paramCount,
                              const AnalysisTable& table) {
  // Guards the indexing below against a negative count or one beyond the parameter table.
  const std::int32_t rows = std::clamp<std::int32_t>(paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < rows; ++r) {
    TRecord& param = params[static_cast<std::size_t>(r)];
    param.selected = std::any_of(table.begin(), table.end(), [&](const TRecordAnaliz& row) {
      return row.key == param.code;
    });
  }
}

}  // namespace kovir
