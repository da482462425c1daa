// Fuzz target for the tolerance limit files DATA_ECU/<type>.dop, which come with installations
// and may be damaged or of another format.
//
// Oracles: every whole 48-byte record up to the 301st is read and nothing else (the rows after
// the last record are empty, without limits); a name never holds more than 15 characters of
// code page 1251 and only the bytes of its own record; its limits are the 80-bit floats at
// offsets 16 and 32 of its own record; the table read from any cut of the input agrees with the
// full read on the records the cut holds whole. The analysis table built from the file as
// DATA_ECU/<type>.dop, with every statistic bound, takes for each of its rows 0..200 the limits
// of the last of the first 201 records named with its key (none: no limits), and the rest take
// none; the grid lists every statistic in catalogue order with its caption, and shows a limit as
// "---" exactly when it is the no-limit value, else as its general number text with the
// decimal separator asked for and no other.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "diagnostics/views/analysis_catalogue.h"
#include "diagnostics/views/analysis_table.h"
#include "platform/cp1251.h"
#include "platform/extended_float.h"
#include "platform/number_format.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::DopLimitTable;
using kovir::DopRecordSize;
using kovir::fuzzing::OracleFailed;

bool SameLimit(long double x, long double y) { return x == y || (x != x && y != y); }

bool SameRow(const kovir::TRecordDop& a, const kovir::TRecordDop& b) {
  return a.name == b.name && SameLimit(a.minLimit, b.minLimit) && SameLimit(a.maxLimit, b.maxLimit);
}

// The model's limit text of one grid cell.
void CheckLimitText(const std::string& text, long double limit, long double noLimit, char separator) {
  if (limit == noLimit) {
    if (text != kovir::NoLimitText) OracleFailed("a missing limit not shown as ---");
    return;
  }
  if (text != kovir::FormatGeneral(limit, separator)) OracleFailed("a limit shown as another number");
  if (text.find(separator == ',' ? '.' : ',') != std::string::npos) {
    OracleFailed("a limit shown with the other decimal separator");
  }
}

// Every parameter code of the catalogue on a row of its own, so every statistic is bound.
const kovir::ParamTable& AllSourcesBound(std::int32_t& rows) {
  static const auto params = [] {
    auto table = std::make_unique<kovir::ParamTable>();
    std::size_t row = 0;
    for (const kovir::AnalysisCatalogueRow& entry : kovir::AnalysisCatalogue) {
      (*table)[row++].code = std::string(entry.source);
    }
    return table;
  }();
  rows = static_cast<std::int32_t>(kovir::AnalysisCatalogueSize);
  return *params;
}

void CheckAnalysisGrid(std::span<const std::uint8_t> input, const kovir::DopLimitTable& read) {
  const std::filesystem::path folder = kovir::fuzzing::WorkFolder() / "program";
  std::filesystem::create_directories(folder / "DATA_ECU");
  const std::filesystem::path file = kovir::DopLimitFile(folder, 100);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  std::int32_t rows = 0;
  const kovir::ParamTable& params = AllSourcesBound(rows);
  auto table = std::make_unique<kovir::AnalysisTable>();
  auto limits = std::make_unique<kovir::DopLimitTable>();
  if (kovir::BuildAnalysisTable(*table, *limits, params, rows, file)) OracleFailed("the limit file was refused");

  // The last of the first 201 records by name.
  std::map<std::string, std::size_t> lastRecord;
  const std::size_t records = std::min<std::size_t>(input.size() / DopRecordSize, 201);
  for (std::size_t i = 0; i < records; ++i) lastRecord[read[i].name] = i;
  for (std::size_t k = 0; k < kovir::AnalysisCatalogueSize; ++k) {
    long double min = kovir::NoMinLimit;
    long double max = kovir::NoMaxLimit;
    const auto found = lastRecord.find(std::string(kovir::AnalysisCatalogue[k].key));
    if (k < 201 && found != lastRecord.end()) {
      min = read[found->second].minLimit;
      max = read[found->second].maxLimit;
    }
    if (!SameLimit((*table)[k].minLimit, min) || !SameLimit((*table)[k].maxLimit, max)) {
      OracleFailed("a statistic took limits other than its key's last record");
    }
  }
  for (const char separator : {',', '.'}) {
    const kovir::AnalysisGrid grid = kovir::LayOutAnalysisGrid(*table, separator);
    if (grid.rows.size() != kovir::AnalysisCatalogueSize) OracleFailed("a bound statistic not in the grid");
    for (std::size_t n = 0; n < grid.rows.size(); ++n) {
      const kovir::AnalysisGridRow& line = grid.rows[n];
      if (line.tableRow != n) OracleFailed("the grid out of catalogue order");
      if (line.caption != kovir::AnalysisCatalogue[n].caption) OracleFailed("a grid caption differs");
      CheckLimitText(line.minimum, (*table)[n].minLimit, kovir::NoMinLimit, separator);
      CheckLimitText(line.maximum, (*table)[n].maxLimit, kovir::NoMaxLimit, separator);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  auto full = std::make_unique<DopLimitTable>();
  kovir::DecodeDopLimits(input, *full);
  const std::size_t records = std::min(size / DopRecordSize, full->size());
  for (std::size_t i = 0; i < full->size(); ++i) {
    const kovir::TRecordDop& row = (*full)[i];
    if (kovir::Utf8ToCp1251(row.name).size() > 15) OracleFailed("a name longer than 15");
    if (i >= records && !SameRow(row, kovir::TRecordDop{})) OracleFailed("a row past the records");
    if (i < records) {
      const std::uint8_t* record = data + i * DopRecordSize;
      const std::size_t length = std::min<std::size_t>(record[0], 15);
      if (kovir::Utf8ToCp1251(row.name) != std::string(reinterpret_cast<const char*>(record + 1), length)) {
        OracleFailed("a name other than its record's bytes");
      }
      if (!SameLimit(row.minLimit, kovir::DecodeExtended(std::span<const std::uint8_t, 10>(record + 16, 10))) ||
          !SameLimit(row.maxLimit, kovir::DecodeExtended(std::span<const std::uint8_t, 10>(record + 32, 10)))) {
        OracleFailed("limits other than its record's floats");
      }
    }
  }
  // A cut inside the last record leaves the records before it as they were.
  if (records > 0) {
    const std::size_t cut = (records - 1) * DopRecordSize + (size % DopRecordSize == 0 ? 17 : 0);
    auto partial = std::make_unique<DopLimitTable>();
    kovir::DecodeDopLimits(input.first(std::min(cut, size)), *partial);
    for (std::size_t i = 0; i + 1 < records; ++i) {
      if (!SameRow((*partial)[i], (*full)[i])) OracleFailed("a cut changed an earlier record");
    }
    if (!SameRow((*partial)[records - 1], kovir::TRecordDop{})) {
      OracleFailed("a partial record was read");
    }
  }
  CheckAnalysisGrid(input, *full);
  return 0;
}
