#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recordfile/cell_vector.h"

namespace kovir::session_analyser {

// The sample table of the session analyser: 65536 samples (rows 0..65535), one every 0.25 s, of
// 26 cells (slots 0..25) each. In an analysis file slots 0..21 hold the parameters and the
// record keyed "ALLTIME", slot 22 the idle flag keyed "PRIZHH"; slots 23..25 are never written.
//
// A cell holds the key of the record that filled it and the record's 80-bit value. Keys are
// numbered once, when the file is read (KeyId; the empty key is NoKey), so the analyses compare
// numbers, not texts. Only the rows up to the last one a load wrote are held; every other cell
// reads as the empty key with value 0, as a cell no record addressed.
//
// The data-set side the chart views read (row count, last loaded row, key present, value) is
// RowCount(), LastSampleIndex(), HasKey() and Value().
class SampleTable {
 public:
  using KeyId = std::uint32_t;
  static constexpr KeyId NoKey = 0;
  static constexpr std::int32_t Rows = 65536;
  static constexpr std::int32_t Slots = 26;
  // The column a record keyed "PRIZHH" goes to, whatever its Slot says.
  static constexpr std::int32_t IdleFlagSlot = 22;

  SampleTable();

  // What a load met besides the records it stored.
  struct LoadCounts {
    std::uint64_t records = 0;       // whole records read
    std::uint64_t skipped = 0;       // a row outside 0..65535 (Time negative, not finite or too
                                     // large) or a Slot outside 0..25: no cell to hold them
    std::uint64_t clampedKeys = 0;   // key length byte above 10, read as 10 characters
    std::size_t trailingBytes = 0;   // a piece shorter than a record after the last one, ignored
  };

  // Reads an .akd analysis file into a cleared table that replaces this one only when the
  // reading succeeded. Record by record, in file order: row = Time × 4 rounded half to even,
  // slot 22 for the key "PRIZHH" (case and length count) and the record's Slot otherwise; the
  // cell takes the record's key and value, a later record for the same cell overwriting an
  // earlier one. LastSampleTime() becomes the Time of the last record stored.
  //
  // A file that cannot be opened, holds no whole record ("Read beyond end of file") or fails
  // while it is read raises PlatformError with the platform's text and the file's path. A file
  // that is no analysis file, whatever its size, is refused the same way with NoValidRecordText:
  // one whose whole records include 48 bytes without the form every writer gives a record
  // (HasRecordForm: Valid 1, the reserved bytes zero), or one whose records all lie outside the
  // table. Either way the table and LastSampleTime() stay as they were.
  LoadCounts Load(const std::filesystem::path& file);

  // Rows the table has room for: always Rows.
  std::int32_t RowCount() const { return Rows; }
  // The Time of the last record the last load stored (0 before the first load).
  long double LastSampleTime() const { return lastSampleTime_; }
  // LastSampleTime() × 4 rounded half to even: the last sample the views and analyses read.
  std::int32_t LastSampleIndex() const { return lastSampleIndex_; }

  // Cells outside the table (a row outside 0..65535, a slot outside 0..25) read as empty.
  KeyId CellKey(std::int32_t row, std::int32_t slot) const {
    return Inside(row, slot) && row < rowsHeld_ ? keys_[Index(row, slot)] : NoKey;
  }
  bool HasKey(std::int32_t row, std::int32_t slot) const { return CellKey(row, slot) != NoKey; }
  // Whether a record filled a cell of the row: a tick on which the diagnostic program took no
  // sample (a silence, a stop, a screen polling no parameter) is a row without one, which no
  // statistic counts.
  bool HasSample(std::int32_t row) const {
    for (std::int32_t slot = 0; slot < Slots; ++slot) {
      if (HasKey(row, slot)) return true;
    }
    return false;
  }
  // The usual step between the samples, in ticks: the most common step between rows holding a
  // sample (chart_views::SampleRhythm), 1 for a table of fewer than two samples. An ECU answering
  // every tick gives a sample every tick; a slower poll fewer.
  std::int32_t UsualSampleStep() const;
  // Whether a gap lies just before this row: it holds a sample, and samples stopped since the
  // sample before it (chart_views::IsSampleGap: a step of 3 s or more, or of 1 s or more that
  // misses a whole usual step). Shorter steps are the poll's rhythm, no gap; the first sample
  // has no gap before it.
  bool GapBefore(std::int32_t row) const;
  long double Value(std::int32_t row, std::int32_t slot) const {
    return Inside(row, slot) && row < rowsHeld_ ? values_[Index(row, slot)] : 0.0L;
  }
  std::string_view Key(std::int32_t row, std::int32_t slot) const { return KeyText(CellKey(row, slot)); }

  // The number of a key text, NoKey when no cell ever carried it (the empty key included).
  KeyId FindKey(std::string_view key) const;
  // The text of a key number; it stays in place for the life of the table.
  std::string_view KeyText(KeyId key) const {
    return key < keyTexts_.size() ? std::string_view(keyTexts_[key]) : std::string_view();
  }
  // Key numbers run from NoKey to KeyCount() - 1.
  std::size_t KeyCount() const { return keyTexts_.size(); }

  // Writes one cell, numbering its key; the row is held from now on. Rows and slots outside the
  // table are refused with std::out_of_range.
  void Set(std::int32_t row, std::int32_t slot, std::string_view key, long double value);
  // Sets the Time of the last stored record, as a load does when it ends.
  void SetLastSampleTime(long double time);
  // The number of a key text, given a new number when it was not seen before.
  KeyId Intern(std::string_view key);

 private:
  static bool Inside(std::int32_t row, std::int32_t slot) {
    return row >= 0 && row < Rows && slot >= 0 && slot < Slots;
  }
  static std::size_t Index(std::int32_t row, std::int32_t slot) {
    return static_cast<std::size_t>(row) * Slots + static_cast<std::size_t>(slot);
  }
  // Room for this many rows (at most Rows), so that a load whose length is known ahead does
  // not move the table while it grows.
  void Reserve(std::int32_t rows);
  // Makes rows 0..rows-1 held, the new ones empty.
  void HoldRows(std::int32_t rows);
  // Makes a cell inside the table held, and gives its value to be written; its key is written.
  long double& HeldCell(std::int32_t row, std::int32_t slot, KeyId key) {
    if (row >= rowsHeld_) HoldRows(row + 1);
    keys_[Index(row, slot)] = key;
    return values_[Index(row, slot)];
  }

  // Rows 0..rowsHeld_-1 of Slots cells each; HoldRows empties a row when it is reached.
  CellVector<long double> values_;
  CellVector<KeyId> keys_;
  std::int32_t rowsHeld_ = 0;
  long double lastSampleTime_ = 0;
  std::int32_t lastSampleIndex_ = 0;
  // UsualSampleStep() once found; 0 until then, and again after a cell is set.
  mutable std::int32_t usualSampleStep_ = 0;
  // A deque, so a key text stays where it is while later keys are added.
  std::deque<std::string> keyTexts_;
  std::unordered_map<std::string, KeyId> keyNumbers_;
};

// The row of a record with this Time: Time × 4 rounded half to even, or -1 when that is no row
// of the table (negative, not finite, beyond 65535).
std::int32_t SampleRowOfTime(long double time);

}  // namespace kovir::session_analyser
