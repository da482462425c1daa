#include "recording_analyser/recording_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_analiz_file.h"
#include "recordfile/record_blocks.h"

namespace kovir::recording_analyser {

// ---------------------------------------------------------------------------------------------
// DataTable

namespace {

constexpr std::size_t BitsPerWord = 64;

std::size_t WordsFor(std::size_t rows) { return (rows + BitsPerWord - 1) / BitsPerWord; }

}  // namespace

DataTable::DataTable() { keys_.emplace_back(); }

long double DataTable::Value(std::size_t row, std::size_t column) const {
  if (column >= columns_.size()) return 0;
  const Column& cells = columns_[column];
  return row < cells.held ? cells.values[row] : 0;
}

DataTable::KeyId DataTable::CellKey(std::size_t row, std::size_t column) const {
  if (column >= columns_.size()) return NoKey;
  const Column& cells = columns_[column];
  const std::size_t word = row / BitsPerWord;
  if (word < cells.keyed.size() && (cells.keyed[word] >> (row % BitsPerWord) & 1U) != 0) {
    return cells.key;
  }
  if (cells.otherKeys.empty() || row > std::numeric_limits<std::uint32_t>::max()) return NoKey;
  const auto other = cells.otherKeys.find(static_cast<std::uint32_t>(row));
  return other != cells.otherKeys.end() ? other->second : NoKey;
}

DataTable::KeyId DataTable::ColumnKey(std::size_t column) const {
  return column < columns_.size() ? columns_[column].key : NoKey;
}

DataTable::KeyId DataTable::Intern(std::string_view key) {
  if (key.empty()) return NoKey;
  const auto [entry, added] = keyNumbers_.try_emplace(std::string(key), static_cast<KeyId>(keys_.size()));
  if (added) keys_.emplace_back(key);
  return entry->second;
}

DataTable::KeyId DataTable::Find(std::string_view key) const {
  if (key.empty()) return NoKey;
  const auto entry = keyNumbers_.find(std::string(key));
  return entry != keyNumbers_.end() ? entry->second : NoKey;
}

void DataTable::Set(std::size_t row, std::size_t column, KeyId key, long double value) {
  *WritableCell(row, column, key) = value;
}

long double* DataTable::WritableCellOtherwise(std::size_t row, std::size_t column, KeyId key, std::size_t cellLimit) {
  if (row >= DataTableRows || column >= DataTableColumns) {
    throw std::out_of_range("data table cell outside the table");
  }
  const std::size_t held = column < columns_.size() ? columns_[column].held : 0;
  if (row >= held && cellsHeld_ + (row + 1 - held) > cellLimit) return nullptr;
  if (column >= columns_.size()) columns_.resize(column + 1);
  Column& cells = columns_[column];
  if (row >= cells.values.size()) {
    // The room reserved is taken at once, not a cell at a time; past it the vector grows as it
    // would. Never past the table's rows, so that a row inside the room is a row of the table.
    cells.values.resize(std::min(std::max(row + 1, cells.values.capacity()), DataTableRows));
    cells.keyed.resize(WordsFor(cells.values.size()));
  }
  if (row >= cells.held) Hold(cells, row);

  if (key != NoKey && cells.key == NoKey) cells.key = key;
  std::uint64_t& word = cells.keyed[row / BitsPerWord];
  const std::uint64_t bit = std::uint64_t{1} << (row % BitsPerWord);
  if (key != NoKey && key == cells.key) {
    word |= bit;
    if (!cells.otherKeys.empty()) cells.otherKeys.erase(static_cast<std::uint32_t>(row));
  } else {
    word &= ~bit;
    if (key != NoKey) {
      cells.otherKeys[static_cast<std::uint32_t>(row)] = key;
    } else if (!cells.otherKeys.empty()) {
      cells.otherKeys.erase(static_cast<std::uint32_t>(row));
    }
  }
  return &cells.values[row];
}

void DataTable::Reserve(std::size_t rows) {
  rows = std::min(rows, DataTableRows);
  for (Column& cells : columns_) {
    cells.values.reserve(rows);
    cells.keyed.reserve(WordsFor(rows));
  }
}

void DataTable::Finish(std::size_t rows) {
  rowCount_ = std::min(std::max(rowCount_, rows), DataTableRows);
  for (Column& cells : columns_) {
    // Room left from growing is given back when it is worth a copy of the column.
    const std::size_t held = cells.held;
    cells.values.resize(held);
    cells.keyed.resize(WordsFor(held));
    if (cells.values.capacity() - held > held / 8 + 64) cells.values.shrink_to_fit();
    if (cells.keyed.capacity() - cells.keyed.size() > cells.keyed.size() / 8 + 8) cells.keyed.shrink_to_fit();
  }
}

std::size_t DataTable::MemoryBytes() const {
  // An unordered_map node holds the pair and the next pointer, and the map one bucket pointer
  // per bucket; a std::string keeps its text inside up to 15 characters.
  constexpr std::size_t MapNodeBytes = 2 * sizeof(void*) + sizeof(std::uint32_t) + sizeof(KeyId);
  std::size_t bytes = columns_.capacity() * sizeof(Column);
  for (const Column& cells : columns_) {
    bytes += cells.values.capacity() * sizeof(long double);
    bytes += cells.keyed.capacity() * sizeof(std::uint64_t);
    bytes += cells.otherKeys.size() * MapNodeBytes + cells.otherKeys.bucket_count() * sizeof(void*);
  }
  for (const std::string& key : keys_) {
    bytes += sizeof(std::string) + (key.size() > 15 ? key.capacity() + 1 : 0);
    bytes += MapNodeBytes + sizeof(std::string);  // its entry in the number index
  }
  return bytes;
}

std::string SparseRecordingText(const std::filesystem::path& file, std::size_t megabytes) {
  return "Файл " + file.string() + " не загружен: записи разбросаны по таблице так редко, что ей нужно бы более " +
         std::to_string(megabytes) + " МБ памяти";
}

// ---------------------------------------------------------------------------------------------
// ReadRecording

namespace {

using namespace RecordLayout;

// Records fetched per read of the device.
constexpr std::size_t RecordsPerBlock = 16384;
// Records between two progress reports (told after the block that reaches them): often enough for
// the window to stay responsive, rarely enough to cost nothing.
constexpr std::uint64_t RecordsPerProgress = 65536;

}  // namespace

Recording ReadRecording(const std::filesystem::path& file, DataSetKind kind, const ReadProgress& progress) {
  RecordBlockFile input(file, RecordsPerBlock);
  Recording recording;
  RecordingReadCounts& counts = recording.counts;
  counts.trailingBytes = input.TrailingBytes();
  const std::uint64_t recordCount = input.RecordCount();
  // The first record is read before the end of the file is looked at: a file without one whole
  // record fails as a read past its end.
  if (recordCount == 0) throw PlatformError(FileErrorMessage(ReadBeyondEndOfFileText, file));
  if (progress) progress(0, recordCount);

  DataTable& table = recording.table;
  RawKeyNumbering<DataTable> numbering(table, HighestRecordedSlot + 1);
  const std::size_t cellBudget = static_cast<std::size_t>(
      std::max<std::uint64_t>(recordCount * MaxCellsPerRecord, MinCellBudget));
  const bool storesEmptyKeys = kind == DataSetKind::Data2;
  std::size_t row = 0;
  bool rowsExhausted = false;  // a sample began after row 65535: nothing more fits
  std::uint64_t nextProgress = RecordsPerProgress;

  std::span<const std::uint8_t> block = input.NextBlock();
  // The first record is stored whatever its key, in both data sets.
  const std::uint8_t* firstRecord = block.data();
  const long double firstTime = ExtendedAt(firstRecord, TimeOffset);
  long double previousTime = firstTime;  // the Time that began the current row
  TimeBytes lastTimeBytes = TimeBytesAt(firstRecord);

  for (; !block.empty(); block = input.NextBlock()) {
    const std::uint8_t* const end = block.data() + block.size();
    for (const std::uint8_t* record = block.data(); record != end; record += RecordSize) {
      // Every writer gives each record its form; 48 bytes without it are no record, and a file
      // holding them is another file chosen by mistake (or a recording overwritten), however
      // many records before them look right. Refused at once: its rows are never read.
      if (!HasRecordForm(record)) [[unlikely]] {
        throw PlatformError(FileErrorMessage(NoValidRecordText, file));
      }
      if (!(TimeBytesAt(record) == lastTimeBytes)) [[unlikely]] {
        // Only a Time other than the record before it can begin a row: with the same Time,
        // either that record began the row or this Time begins none. So the Time is decoded
        // once per sample, not once per record.
        lastTimeBytes = TimeBytesAt(record);
        const long double time = ExtendedAt(record, TimeOffset);
        if (time != previousTime && time > firstTime) {
          previousTime = time;
          if (row == 0) {
            // The first sample tells how many records a sample takes: its columns get room for
            // the samples the file holds at that rate, which is never more cells than records.
            const std::uint64_t recordsRead =
                counts.records + static_cast<std::uint64_t>(record - block.data()) / RecordSize;
            table.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(recordCount / recordsRead + 1, DataTableRows)));
          }
          if (row + 1 < DataTableRows) {
            ++row;
          } else {
            rowsExhausted = true;
          }
        }
      }

      const std::size_t keyLength = record[KeyLengthOffset];
      counts.clampedKeys += keyLength > MaxKeyLength ? 1 : 0;
      const std::int32_t slot = SlotAt(record);
      if (static_cast<std::uint32_t>(slot) > static_cast<std::uint32_t>(HighestRecordedSlot)) [[unlikely]] {
        ++counts.slotOutsideTable;
        continue;
      }
      if (rowsExhausted) [[unlikely]] {
        ++counts.rowOutsideTable;
        continue;
      }
      if (keyLength == 0) [[unlikely]] {
        if (!storesEmptyKeys && record != firstRecord) continue;
      }
      const auto column = static_cast<std::size_t>(slot);
      const DataTable::KeyId key = numbering.Number(column, record);
      // The cells this write would add are counted before they are taken.
      long double* const cell = table.WritableCell(row, column, key, cellBudget);
      if (cell == nullptr) [[unlikely]] {
        throw PlatformError(SparseRecordingText(file, cellBudget * sizeof(long double) >> 20));
      }
      CopyExtendedAt(record, ValueOffset, *cell);
    }
    // The block's buffer is used again for the next one: no record there is the first.
    firstRecord = nullptr;
    counts.records += block.size() / RecordSize;
    if (progress && counts.records >= nextProgress) {
      nextProgress = (counts.records / RecordsPerProgress + 1) * RecordsPerProgress;
      progress(counts.records, recordCount);
    }
  }
  counts.validRecords = counts.records - counts.slotOutsideTable;

  // Bytes that are no recording at all (another file chosen by mistake) would show as a data
  // set of zeros in place of the one the user had loaded.
  if (counts.validRecords == 0) throw PlatformError(FileErrorMessage(NoValidRecordText, file));
  table.Finish(row + 1);
  recording.rowClock = static_cast<long double>(row) * 0.25L;
  if (progress) progress(counts.records, recordCount);
  return recording;
}

std::int32_t LastRowIndex(long double rowClock) {
  const long double rows = std::nearbyint(rowClock * 4);
  if (!(rows >= 0)) return 0;
  if (rows > static_cast<long double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rows);
}

}  // namespace kovir::recording_analyser
