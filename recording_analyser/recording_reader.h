#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recordfile/cell_vector.h"
#include "recordfile/record_file_error.h"

namespace kovir::recording_analyser {

// A data table has room for 65536 samples (rows 0..65535) and for every slot the diagnostic
// program records (its time column 0 and up to 700 parameters, slots 0..700). Derived columns
// are added behind the recorded ones, up to 1251 columns in all (the size of Data1ColumnKeys).
inline constexpr std::size_t DataTableRows = 65536;
inline constexpr std::int32_t HighestRecordedSlot = 700;
inline constexpr std::size_t DataTableColumns = 1251;

// The cells of one recording: a row is one sample, a column the Slot of the recorded records,
// and every cell holds a key and a value (80-bit extended, kept as long double).
//
// Cells are stored by column: the values of a column are one dense vector over the rows up to the
// last row the column holds (rows after it read as empty cells, so a column written only now and
// then takes no memory for the rows after its last cell), and as
// nearly every cell of a column carries the same key, the key is kept once per column with one
// bit per cell saying "this cell carries the column's key". The few cells whose key differs
// (a slot reused for another parameter) are kept aside by row. A cell that was never written,
// or that was written with an empty key, has the empty key; a cell never written has value 0.
//
// Keys are UTF-8 and are numbered as they are first seen (KeyId); the empty key is NoKey.
class DataTable {
 public:
  using KeyId = std::uint32_t;
  static constexpr KeyId NoKey = 0;

  DataTable();

  // Rows 0..RowCount()-1 and columns 0..ColumnCount()-1 exist; outside them every cell is empty.
  std::size_t RowCount() const { return rowCount_; }
  std::size_t ColumnCount() const { return columns_.size(); }

  std::string_view Key(std::size_t row, std::size_t column) const { return KeyText(CellKey(row, column)); }
  long double Value(std::size_t row, std::size_t column) const;
  KeyId CellKey(std::size_t row, std::size_t column) const;
  // The values of a column, one per row up to the last row it holds (at most RowCount()); the
  // rows after them hold 0.
  std::span<const long double> Values(std::size_t column) const {
    if (column >= columns_.size()) return {};
    return std::span<const long double>(columns_[column].values.data(), columns_[column].held);
  }
  // The key most cells of a column carry: the first non-empty key written into it.
  KeyId ColumnKey(std::size_t column) const;

  // The number of a key text, given a new number when it was not seen before.
  KeyId Intern(std::string_view key);
  // The number of a key text, or NoKey when the table has never seen it.
  KeyId Find(std::string_view key) const;
  // The text of a key; it stays valid, and in place, for the life of the table.
  std::string_view KeyText(KeyId key) const { return keys_[key]; }

  // Writes one cell; rows and columns grow to hold it. A row from DataTableRows or a column from
  // DataTableColumns on raises std::out_of_range.
  void Set(std::size_t row, std::size_t column, KeyId key, long double value);
  void Set(std::size_t row, std::size_t column, std::string_view key, long double value) {
    Set(row, column, Intern(key), value);
  }
  // The value of a cell, to be written in place at once (as Set does, without its value passing
  // through a long double on the way); the cell takes `key`. Null, and nothing changed, when the
  // cells the write adds (the rows up to it that its column does not hold yet) would make the
  // table hold more than `cellLimit` cells. Inline for the common case of a reading: a keyed cell
  // at or after the last row of its column, inside the room it has.
  long double* WritableCell(std::size_t row, std::size_t column, KeyId key,
                            std::size_t cellLimit = std::numeric_limits<std::size_t>::max()) {
    if (column < columns_.size()) {
      Column& cells = columns_[column];
      if (row < cells.values.size() && key == cells.key && key != NoKey && cells.otherKeys.empty()) [[likely]] {
        if (row >= cells.held) {
          if (cellsHeld_ + (row + 1 - cells.held) > cellLimit) return nullptr;
          Hold(cells, row);
        }
        cells.keyed[row / 64] |= std::uint64_t{1} << (row % 64);
        return &cells.values[row];
      }
    }
    return WritableCellOtherwise(row, column, key, cellLimit);
  }
  // Room for this many rows in every column the table has, so that a reading whose length is
  // known ahead does not move its columns while they grow.
  void Reserve(std::size_t rows);
  // Makes the table RowCount() rows long (at least `rows`) and gives back the room the column
  // vectors kept for growth.
  void Finish(std::size_t rows);
  // The cells the columns hold room for: the sum over the columns of the rows up to their last.
  std::size_t CellsHeld() const { return cellsHeld_; }

  // The bytes the table holds on the heap, for the memory budget of a data set.
  std::size_t MemoryBytes() const;

 private:
  struct Column {
    // Rows 0..held-1 are the column's; `values` may run on past them (never past DataTableRows),
    // room taken in steps rather than one cell at a time, not yet written; `keyed` has a word
    // for each 64 of them.
    CellVector<long double> values;
    std::size_t held = 0;
    std::vector<std::uint64_t> keyed;                       // bit per row: carries `key`
    KeyId key = NoKey;
    std::unordered_map<std::uint32_t, KeyId> otherKeys;  // row -> key of cells that differ
  };

  // Makes rows held..row of a column held, row inside its room; the rows before `row` that no
  // record wrote are emptied.
  void Hold(Column& cells, std::size_t row) {
    if (row > cells.held) {
      std::memset(static_cast<void*>(cells.values.data() + cells.held), 0, (row - cells.held) * sizeof(long double));
    }
    cellsHeld_ += row + 1 - cells.held;
    cells.held = row + 1;
    if (row >= rowCount_) rowCount_ = row + 1;
  }
  // WritableCell for every other case: a new column, a row past the room, a key other than the
  // column's. A row from DataTableRows or a column from DataTableColumns on raises
  // std::out_of_range.
  long double* WritableCellOtherwise(std::size_t row, std::size_t column, KeyId key, std::size_t cellLimit);

  std::vector<Column> columns_;
  std::size_t rowCount_ = 0;
  std::size_t cellsHeld_ = 0;
  // A deque, so that a key text stays where it is while later keys are added: a string_view of
  // KeyText lives as long as the table.
  std::deque<std::string> keys_;
  std::unordered_map<std::string, KeyId> keyNumbers_;
};

// A recording of the diagnostic program holds about one cell per record. Cells a recording
// may take: MaxCellsPerRecord per record, and MinCellBudget whatever its size (32 MiB).
inline constexpr std::size_t MaxCellsPerRecord = 16;
inline constexpr std::size_t MinCellBudget = 2 * 1024 * 1024;
// The refusal of a recording whose table would be far larger than its records.
std::string SparseRecordingText(const std::filesystem::path& file, std::size_t megabytes);

// Which data set a recording is read into: ДАТА1 stores no record with an empty key (the first
// record excepted), ДАТА2 stores every record.
enum class DataSetKind { Data1, Data2 };

// How far a reading got: records handled so far of all whole records of the file.
using ReadProgress = std::function<void(std::uint64_t recordsRead, std::uint64_t recordCount)>;

// What the reading met besides the stored cells.
struct RecordingReadCounts {
  std::uint64_t records = 0;            // whole records read
  std::uint64_t slotOutsideTable = 0;   // skipped: Slot below 0 or above HighestRecordedSlot
  std::uint64_t rowOutsideTable = 0;    // skipped: sample after row 65535
  std::uint64_t clampedKeys = 0;        // key length byte above 10, read as 10 characters
  std::uint64_t validRecords = 0;       // Slot inside the table (0..HighestRecordedSlot)
  std::size_t trailingBytes = 0;        // bytes after the last whole record, ignored
};

struct Recording {
  DataTable table;
  long double rowClock = 0;  // 0.25 per row after the first: the last row is rowClock * 4
  RecordingReadCounts counts;
};

// Reads an .apm recording into a fresh table. A new row begins when a record's Time differs from
// the Time that began the current row and is greater than the first record's Time; a record lands
// in the current row at column Slot, replacing what an earlier record of that row left there.
// Records whose Slot or row falls outside the table are skipped and counted.
//
// A file that cannot be opened or read, or that holds no whole record, raises PlatformError with
// the platform's file error text ("Read beyond end of file" for a file shorter than one record)
// and the file's path on a second line; nothing read before the error is kept. A file that is
// not a recording at all (another file chosen by mistake, whatever its size) is refused the same
// way with NoValidRecordText: one whose whole records include 48 bytes without the form every
// writer gives a record (HasRecordForm: Valid 1, the reserved bytes zero), refused at the first
// of them, or one of which not one record has its Slot inside the table. A recording whose records lie so far
// apart in the table that its cells would need far more memory than its records (more than
// MaxCellsPerRecord cells per record, beyond MinCellBudget) is refused with SparseRecordingText,
// before that memory is taken. `progress` is called now and then while records are read, and
// once at the end.
Recording ReadRecording(const std::filesystem::path& file, DataSetKind kind,
                        const ReadProgress& progress = {});

// The refusal of a file that holds whole records but not one valid one.
using kovir::NoValidRecordText;

// The index of the last row of a data set with this row clock, rounded to the nearest integer.
std::int32_t LastRowIndex(long double rowClock);

}  // namespace kovir::recording_analyser
