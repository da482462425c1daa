// Fuzz target for the session analyser's loader: an .akd file comes from another machine, so any
// bytes must load without a fault, and what is loaded must be what the records say. The oracle
// reads the same bytes record by record on its own (a model of the table: the last record for
// each cell, rows from Time × 4 half to even, "PRIZHH" in slot 22, everything outside the table
// skipped, a file with nothing inside or with 48 bytes without the form of a written record
// (Valid byte 1, bytes 21-23, 34-35 and 45-47 zero) refused) and compares every cell and the last sample index;
// then the full analysis and the processing statistics run over the loaded table, which must read
// nothing outside it.
//
// `make fuzz` runs it; `make test` replays testdata/analysis_file_corpus.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "platform/platform_error.h"
#include "recordfile/record_analiz_file.h"
#include "recordfile/record_file_error.h"
#include "session_analyser/processing_statistics.h"
#include "session_analyser/sample_range_analysis.h"
#include "session_analyser/sample_table.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::fuzzing::OracleFailed;
using kovir::session_analyser::AnalysisResults;
using kovir::session_analyser::SampleTable;

bool SameValue(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b;
}

struct ModelCell {
  std::string key;
  long double value = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::filesystem::path file = kovir::fuzzing::WorkFolder() / "fuzz.akd";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  // The model: rows and slots of the table, the last record of each cell.
  std::map<std::pair<std::int32_t, std::int32_t>, ModelCell> model;
  bool stored = false;
  long double lastTime = 0;
  std::uint64_t skipped = 0;
  bool formless = false;
  for (std::size_t at = 0; at + kovir::RecordSize <= input.size(); at += kovir::RecordSize) {
    const kovir::TRecordAnalizFile record =
        kovir::DecodeRecord(input.subspan(at).first<kovir::RecordSize>()).record;
    for (const std::size_t reserved : kovir::RecordLayout::ReservedOffsets) {
      if (input[at + reserved] != 0) formless = true;
    }
    if (record.valid != 1) formless = true;
    const long double quarters = record.time * 4;
    const long double row = std::nearbyint(quarters);  // the default rounding: halves to even
    const std::int32_t slot = record.key == "PRIZHH" ? 22 : record.slot;
    if (!std::isfinite(quarters) || row < 0 || row > 65535 || slot < 0 || slot > 25) {
      ++skipped;
      continue;
    }
    model[{static_cast<std::int32_t>(row), slot}] = {record.key, record.value};
    stored = true;
    lastTime = record.time;
  }

  SampleTable table;
  table.Set(3, 4, "OLD", 7);  // a previous table, which a failed load must keep
  const std::uint64_t records = input.size() / kovir::RecordSize;
  try {
    const SampleTable::LoadCounts counts = table.Load(file);
    if (records == 0) OracleFailed("a file without a whole record loaded");
    if (!stored) OracleFailed("a file without one record inside the table loaded");
    if (formless) OracleFailed("a file with bytes that are no record loaded");
    if (counts.records != records || counts.skipped != skipped) OracleFailed("record counts differ from the model");
    if (counts.trailingBytes != input.size() % kovir::RecordSize) OracleFailed("trailing bytes miscounted");
  } catch (const kovir::PlatformError& error) {
    if (records != 0 && stored && !formless) OracleFailed("a file with a record inside the table failed to load");
    if (records != 0 && std::string(error.what()).rfind(kovir::NoValidRecordText, 0) != 0) {
      OracleFailed("a file that is no analysis file refused with another text");
    }
    if (table.Key(3, 4) != "OLD" || table.Value(3, 4) != 7) OracleFailed("a failed load changed the table");
    return 0;
  }

  if (!SameValue(table.LastSampleTime(), lastTime)) OracleFailed("last sample time differs");
  const std::int32_t lastIndex = table.LastSampleIndex();
  if (lastIndex < 0 || lastIndex > 65535) OracleFailed("last sample index outside the table");
  if (lastIndex != static_cast<std::int32_t>(std::nearbyint(std::fmax(lastTime * 4, 0.0L)))) {
    OracleFailed("last sample index is not the last stored Time × 4");
  }
  std::int32_t highestRow = -1;
  for (const auto& [cell, expected] : model) {
    const auto [row, slot] = cell;
    highestRow = std::max(highestRow, row);
    if (table.Key(row, slot) != expected.key || !SameValue(table.Value(row, slot), expected.value)) {
      OracleFailed("a cell differs from the last record that addressed it");
    }
  }
  for (std::int32_t row = 0; row <= highestRow + 1 && row < SampleTable::Rows; ++row) {
    for (std::int32_t slot = 0; slot < SampleTable::Slots; ++slot) {
      if (model.contains({row, slot})) continue;
      if (table.HasKey(row, slot) || table.Value(row, slot) != 0) OracleFailed("a cell no record addressed is filled");
    }
  }

  // The analyses over the loaded table and beyond it.
  AnalysisResults results{};
  results[0] = -7;
  kovir::session_analyser::AnalyzeSampleRange(table, 0, lastIndex, results);
  kovir::session_analyser::AnalyzeSampleRange(table, -5, 70000, results);
  if (results[0] != -7) OracleFailed("the full analysis wrote below result 21");
  const std::int32_t xSlot = size > 0 ? data[0] % 27 - 1 : 2;  // slot -1 and 26 included
  kovir::session_analyser::ComputeStatsInRange(table, xSlot, 100, 0, 5000, results);
  if (const auto found = kovir::session_analyser::FindValueAtOrAbove(table, xSlot, 5, -1)) {
    kovir::session_analyser::ComputeStatsAtValue(table, xSlot, 5, *found, results);
    if (results[0] < 1) OracleFailed("the value found selects no sample");
  }
  return 0;
}
