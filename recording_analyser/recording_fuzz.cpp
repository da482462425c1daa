// Fuzz target for the recording analyser's inputs: .apm recordings (written by other programs
// and machines, cut short by full disks) and modul.set.
//
// Oracle: a simple model of the formats, written record by record from the field decoders,
// against what the reader, both loads and the derived columns make of the same bytes: every
// cell (key and value), the row count and row clock, the counts of skipped records, every
// modul.set entry, every derived column and its cells, and the named columns of both data sets.
// A load is refused exactly when the model refuses it: no whole record, a record without the
// form every writer gives one (Valid byte 1, bytes 21-23, 34-35 and 45-47 zero), a table that
// would outgrow the memory budget, or no record whose slot lies in the table (bytes that are no
// recording at all).
//
// Input: the recording, then modul.set, separated by PartSeparator.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/extended_float.h"
#include "platform/platform_error.h"
#include "recording_analyser/data_set_loader.h"
#include "recording_analyser/derived_parameters.h"
#include "recording_analyser/recording_reader.h"
#include "recordfile/record_analiz_file.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

namespace ra = kovir::recording_analyser;
using kovir::fuzzing::OracleFailed;

bool SameValue(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

struct Cell {
  std::string key;
  long double value = 0;
};

// The table as the format describes it: cells by row and slot.
struct ModelTable {
  std::vector<std::map<std::size_t, Cell>> rows{1};
  ra::RecordingReadCounts counts;
  std::size_t columns = 0;
  bool formless = false;  // some whole record lacks the form of a written record

  std::size_t CellsHeld() const {
    std::map<std::size_t, std::size_t> lastRow;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (const auto& [slot, cell] : rows[row]) lastRow[slot] = row;
    }
    std::size_t cells = 0;
    for (const auto& [slot, row] : lastRow) cells += row + 1;
    return cells;
  }
};

ModelTable ModelRecording(std::span<const std::uint8_t> bytes, ra::DataSetKind kind) {
  ModelTable model;
  model.counts.trailingBytes = bytes.size() % kovir::RecordSize;
  long double firstTime = 0;
  long double rowTime = 0;
  bool exhausted = false;
  for (std::size_t at = 0; at + kovir::RecordSize <= bytes.size(); at += kovir::RecordSize) {
    const kovir::DecodedRecord decoded = kovir::DecodeRecord(bytes.subspan(at).first<kovir::RecordSize>());
    const kovir::TRecordAnalizFile& record = decoded.record;
    for (const std::size_t reserved : kovir::RecordLayout::ReservedOffsets) {
      if (bytes[at + reserved] != 0) model.formless = true;
    }
    if (record.valid != 1) model.formless = true;
    const bool first = model.counts.records == 0;
    ++model.counts.records;
    if (decoded.keyLengthClamped) ++model.counts.clampedKeys;
    if (first) {
      firstTime = rowTime = record.time;
    } else if (record.time != rowTime && record.time > firstTime) {
      // A record whose Time differs from the one that began the row, and is past the first,
      // begins the next row.
      rowTime = record.time;
      if (model.rows.size() < ra::DataTableRows) {
        model.rows.emplace_back();
      } else {
        exhausted = true;
      }
    }
    if (record.slot < 0 || record.slot > ra::HighestRecordedSlot) {
      ++model.counts.slotOutsideTable;
      continue;
    }
    ++model.counts.validRecords;
    if (exhausted) {
      ++model.counts.rowOutsideTable;
    } else if (first || !record.key.empty() || kind == ra::DataSetKind::Data2) {
      const auto slot = static_cast<std::size_t>(record.slot);
      model.rows.back()[slot] = {record.key, record.value};
      model.columns = std::max(model.columns, slot + 1);
    }
  }
  return model;
}

std::size_t CellBudget(std::uint64_t records) {
  return static_cast<std::size_t>(std::max<std::uint64_t>(records * ra::MaxCellsPerRecord, ra::MinCellBudget));
}

// The reader's refusals: nothing to read, bytes that are no record, a table beyond the memory
// budget, or no record in the table's slots.
bool Refused(const ModelTable& model) {
  return model.counts.records == 0 || model.formless || model.counts.validRecords == 0 ||
         model.CellsHeld() > CellBudget(model.counts.records);
}

void CompareTable(const ModelTable& model, const ra::DataTable& table, long double rowClock) {
  if (table.RowCount() != model.rows.size()) OracleFailed("the row count differs from the model");
  if (table.ColumnCount() != model.columns) OracleFailed("the column count differs from the model");
  if (!SameValue(rowClock, static_cast<long double>(model.rows.size() - 1) * 0.25L)) {
    OracleFailed("the row clock differs from the model");
  }
  for (std::size_t row = 0; row < model.rows.size(); ++row) {
    for (std::size_t column = 0; column < model.columns; ++column) {
      const auto found = model.rows[row].find(column);
      const Cell expected = found != model.rows[row].end() ? found->second : Cell{};
      if (table.Key(row, column) != expected.key) OracleFailed("a cell's key differs from the model");
      if (!SameValue(table.Value(row, column), expected.value)) OracleFailed("a cell's value differs from the model");
    }
  }
}

void CompareCounts(const ra::RecordingReadCounts& a, const ra::RecordingReadCounts& b) {
  if (a.records != b.records || a.slotOutsideTable != b.slotOutsideTable || a.rowOutsideTable != b.rowOutsideTable ||
      a.clampedKeys != b.clampedKeys || a.trailingBytes != b.trailingBytes || a.validRecords != b.validRecords) {
    OracleFailed("the read counts differ from the model");
  }
}

// modul.set, entry by entry from its field offsets.
std::vector<ra::TDerivedParameter> ModelDerivedParameters(std::span<const std::uint8_t> bytes) {
  std::vector<ra::TDerivedParameter> entries;
  const auto text = [](std::span<const std::uint8_t> record, std::size_t offset, std::size_t most) {
    const std::size_t length = std::min<std::size_t>(record[offset], most);
    return kovir::Cp1251ToUtf8(std::string(reinterpret_cast<const char*>(record.data() + offset + 1), length));
  };
  for (std::size_t at = 0; at + ra::DerivedParameterRecordSize <= bytes.size() && entries.size() < ra::MaxDerivedParameters;
       at += ra::DerivedParameterRecordSize) {
    const auto record = bytes.subspan(at, ra::DerivedParameterRecordSize);
    entries.push_back({text(record, 4, 10), text(record, 15, ra::MaxNewKeyLength),
                       kovir::DecodeExtended(record.subspan(120).first<10>()),
                       kovir::DecodeExtended(record.subspan(136).first<10>()),
                       kovir::DecodeExtended(record.subspan(152).first<10>())});
  }
  return entries;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = kovir::fuzzing::SplitParts({data, size}, 2);
  const std::span<const std::uint8_t> recording(reinterpret_cast<const std::uint8_t*>(parts[0].data()), parts[0].size());
  const std::span<const std::uint8_t> modulSet(reinterpret_cast<const std::uint8_t*>(parts[1].data()), parts[1].size());
  const std::filesystem::path file = kovir::fuzzing::WorkFolder() / "recording.apm";
  const std::filesystem::path modulSetFile = kovir::fuzzing::WorkFolder() / "modul.set";
  WriteFile(file, parts[0]);
  WriteFile(modulSetFile, parts[1]);

  // modul.set against its model.
  const ra::DerivedParameterSet set = ra::ReadDerivedParameters(modulSetFile);
  const std::vector<ra::TDerivedParameter> entries = ModelDerivedParameters(modulSet);
  if (set.fileError || set.table.size() != entries.size()) OracleFailed("modul.set entries differ from the model");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ra::TDerivedParameter& a = set.table[i];
    const ra::TDerivedParameter& b = entries[i];
    if (a.sourceKey != b.sourceKey || a.newKey != b.newKey || !SameValue(a.operation, b.operation) ||
        !SameValue(a.operand1, b.operand1) || !SameValue(a.operand2, b.operand2)) {
      OracleFailed("a modul.set entry differs from the model");
    }
  }

  ra::DataSetLoader loader(set.table, [](std::string_view key) { return std::string(key); });
  for (const ra::DataSetKind kind : {ra::DataSetKind::Data1, ra::DataSetKind::Data2}) {
    const ModelTable model = ModelRecording(recording, kind);
    const bool refused = Refused(model);
    try {
      const ra::Recording read = ra::ReadRecording(file, kind);
      if (refused) OracleFailed("a recording the model refuses was read");
      CompareTable(model, read.table, read.rowClock);
      CompareCounts(model.counts, read.counts);
      if (kind == ra::DataSetKind::Data1) {
        const ra::LoadResult result = loader.LoadData1(file);
        if (result.status != ra::LoadStatus::Loaded) OracleFailed("ДАТА1 did not load");
        CompareCounts(model.counts, result.counts);
      } else {
        const ra::LoadResult result = loader.LoadData2(file);
        if (result.status != ra::LoadStatus::Loaded) OracleFailed("ДАТА2 did not load");
        CompareTable(model, loader.Data2().table, loader.Data2().rowClock);
        if (loader.Data2ColumnCount() != static_cast<std::int32_t>(
                std::count_if(model.rows[0].begin(), model.rows[0].end(),
                              [](const auto& cell) { return !cell.second.key.empty(); }))) {
          OracleFailed("the named ДАТА2 columns differ from the model");
        }
        continue;
      }
    } catch (const kovir::PlatformError&) {
      if (!refused) OracleFailed("a recording the model reads was refused");
      continue;
    }

    // ДАТА1's derived columns: for each named column of row 0 in column order, each entry on its
    // key in table order, behind the recorded columns while the table has room.
    const ra::DataTable& table = loader.Data1().table;
    std::size_t next = model.columns;
    std::size_t named = 0;
    for (const auto& [column, cell] : model.rows[0]) {
      if (cell.key.empty()) continue;
      ++named;
      for (const ra::TDerivedParameter& entry : entries) {
        if (entry.sourceKey != cell.key || next >= ra::DataTableColumns) continue;
        for (std::size_t row = 0; row < model.rows.size(); ++row) {
          const auto source = model.rows[row].find(column);
          const bool carries = source != model.rows[row].end() && source->second.key == cell.key;
          const std::string key = carries ? entry.newKey : "";
          const long double value =
              carries ? ra::DerivedValue(entry, source->second.value).value_or(0) : 0;
          if (table.Key(row, next) != key || !SameValue(table.Value(row, next), value)) {
            OracleFailed("a derived cell differs from the model");
          }
        }
        if (!entry.newKey.empty()) ++named;
        ++next;
      }
    }
    if (loader.Data1DerivedColumns().size() != next - model.columns) OracleFailed("derived columns are missing");
    if (loader.Data1ColumnCount() != static_cast<std::int32_t>(named)) OracleFailed("the named ДАТА1 columns differ");
  }
  return 0;
}
