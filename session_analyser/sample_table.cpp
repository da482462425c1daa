#include "session_analyser/sample_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "chart_views/sample_rhythm.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "recordfile/record_blocks.h"
#include "recordfile/record_file_error.h"

namespace kovir::session_analyser {

namespace {

using namespace RecordLayout;

constexpr std::string_view IdleFlagKey = "PRIZHH";
// How the key field of the idle flag starts in a record: its length byte, then its text.
constexpr char IdleFlagField[] = "\6PRIZHH";
static_assert(sizeof IdleFlagField == IdleFlagKey.size() + 2);
// Records fetched per read of the device.
constexpr std::size_t RecordsPerBlock = 16384;

}  // namespace

SampleTable::SampleTable() { keyTexts_.emplace_back(); }

SampleTable::KeyId SampleTable::Intern(std::string_view key) {
  if (key.empty()) return NoKey;
  const auto [entry, added] = keyNumbers_.try_emplace(std::string(key), static_cast<KeyId>(keyTexts_.size()));
  if (added) keyTexts_.emplace_back(key);
  return entry->second;
}

SampleTable::KeyId SampleTable::FindKey(std::string_view key) const {
  if (key.empty()) return NoKey;
  const auto entry = keyNumbers_.find(std::string(key));
  return entry != keyNumbers_.end() ? entry->second : NoKey;
}

void SampleTable::Set(std::int32_t row, std::int32_t slot, std::string_view key, long double value) {
  if (!Inside(row, slot)) throw std::out_of_range("sample table cell outside the table");
  HeldCell(row, slot, Intern(key)) = value;
  usualSampleStep_ = 0;
}

std::int32_t SampleTable::UsualSampleStep() const {
  if (usualSampleStep_ == 0) {
    chart_views::SampleRhythm rhythm;
    std::int32_t previous = -1;
    for (std::int32_t row = 0; row < rowsHeld_; ++row) {
      if (!HasSample(row)) continue;
      if (previous >= 0) rhythm.AddStep(row - previous);
      previous = row;
    }
    // A step is at most Rows - 1 ticks.
    usualSampleStep_ = static_cast<std::int32_t>(rhythm.UsualStep());
  }
  return usualSampleStep_;
}

bool SampleTable::GapBefore(std::int32_t row) const {
  if (!HasSample(row)) return false;
  const std::int32_t usual = UsualSampleStep();
  for (std::int32_t before = row - 1; before >= 0; --before) {
    if (HasSample(before)) return chart_views::IsSampleGap(row - before, usual);
  }
  return false;
}

void SampleTable::Reserve(std::int32_t rows) {
  const std::size_t cells = static_cast<std::size_t>(std::clamp(rows, 0, Rows)) * Slots;
  values_.reserve(cells);
  keys_.reserve(cells);
}

void SampleTable::HoldRows(std::int32_t rows) {
  const std::size_t held = values_.size();
  const std::size_t cells = static_cast<std::size_t>(rows) * Slots;
  if (cells <= held) return;
  if (cells > values_.capacity()) {
    // Past the room taken ahead the table doubles (never past the whole table), so a file read
    // in time order is copied a few times in all, not once per row.
    Reserve(static_cast<std::int32_t>(std::max(cells, 2 * values_.capacity()) / Slots));
  }
  // New rows are emptied as they are reached, while they are about to be written anyway.
  values_.resize(cells);
  keys_.resize(cells);
  std::memset(static_cast<void*>(values_.data() + held), 0, (cells - held) * sizeof(long double));
  std::memset(static_cast<void*>(keys_.data() + held), 0, (cells - held) * sizeof(KeyId));
  rowsHeld_ = rows;
}

void SampleTable::SetLastSampleTime(long double time) {
  lastSampleTime_ = time;
  const std::int32_t row = SampleRowOfTime(time);
  lastSampleIndex_ = row < 0 ? 0 : row;
}

SampleTable::LoadCounts SampleTable::Load(const std::filesystem::path& file) {
  RecordBlockFile input(file, RecordsPerBlock);
  const std::uint64_t recordCount = input.RecordCount();
  // The first record is read before the end of the file is looked at: a file without one whole
  // record fails as a read past its end.
  if (recordCount == 0) throw PlatformError(FileErrorMessage(ReadBeyondEndOfFileText, file));

  SampleTable loaded;
  RawKeyNumbering<SampleTable> numbering(loaded, Slots);
  LoadCounts counts;
  counts.trailingBytes = input.TrailingBytes();
  bool reserved = false;
  // The Time of the last stored record is taken when its sample ends, not at every record.
  bool stored = false;
  bool storedInSample = false;
  long double lastTime = 0;

  // The records of one sample share their Time: it is decoded and rounded, and its row found,
  // only when its ten bytes change. The records in between write straight into the row.
  std::span<const std::uint8_t> block = input.NextBlock();
  TimeBytes timeBytes = TimeBytesAt(block.data());
  timeBytes.low = ~timeBytes.low;  // so the first record begins a sample like any other
  long double time = 0;
  std::int32_t row = -1;
  long double* rowValues = nullptr;
  KeyId* rowKeys = nullptr;
  std::uint64_t recordsBefore = 0;  // records of the blocks before this one

  for (; !block.empty(); block = input.NextBlock()) {
    const std::uint8_t* const end = block.data() + block.size();
    for (const std::uint8_t* record = block.data(); record != end; record += RecordSize) {
      // 48 bytes without the form every writer gives a record are no record: the file is
      // another one chosen by mistake (or an analysis file overwritten), however many records
      // before them look right, and it is refused at once.
      if (!HasRecordForm(record)) [[unlikely]] throw PlatformError(FileErrorMessage(NoValidRecordText, file));
      if (!(TimeBytesAt(record) == timeBytes)) [[unlikely]] {
        if (storedInSample) {
          lastTime = time;
          stored = true;
          storedInSample = false;
        }
        const std::uint64_t recordsRead = recordsBefore + static_cast<std::uint64_t>(record - block.data()) / RecordSize;
        if (!reserved && recordsRead > 0) {
          // The first sample tells how many records a sample takes: the table gets room once for
          // the samples the file holds at that rate.
          loaded.Reserve(static_cast<std::int32_t>(std::min<std::uint64_t>(recordCount / recordsRead + 1, Rows)));
          reserved = true;
        }
        timeBytes = TimeBytesAt(record);
        time = ExtendedAt(record, TimeOffset);
        row = SampleRowOfTime(time);
        if (row >= 0) {
          if (row >= loaded.rowsHeld_) loaded.HoldRows(row + 1);
          rowValues = loaded.values_.data() + Index(row, 0);
          rowKeys = loaded.keys_.data() + Index(row, 0);
        }
      }

      const std::size_t keyLength = record[KeyLengthOffset];
      counts.clampedKeys += keyLength > MaxKeyLength ? 1 : 0;
      // "PRIZHH" exactly: its length and its text, case counting.
      const bool idleFlag = std::memcmp(record + KeyLengthOffset, IdleFlagField, 1 + IdleFlagKey.size()) == 0;
      const std::int32_t slot = idleFlag ? IdleFlagSlot : SlotAt(record);
      if (row < 0 || static_cast<std::uint32_t>(slot) >= static_cast<std::uint32_t>(Slots)) {
        ++counts.skipped;
        continue;
      }
      rowKeys[slot] = numbering.Number(static_cast<std::size_t>(slot), record);
      CopyExtendedAt(record, ValueOffset, rowValues[slot]);
      storedInSample = true;
    }
    recordsBefore += block.size() / RecordSize;
  }
  if (storedInSample) {
    lastTime = time;
    stored = true;
  }
  counts.records = recordsBefore;
  // Records of which not one has a cell are no analysis file (another file chosen by mistake):
  // taken, they would show as a file of zeros in place of the one the user had loaded.
  if (!stored) throw PlatformError(FileErrorMessage(NoValidRecordText, file));
  loaded.SetLastSampleTime(lastTime);

  *this = std::move(loaded);
  return counts;
}

std::int32_t SampleRowOfTime(long double time) {
  // Checked before rounding, so a huge or non-finite Time never reaches an integer conversion.
  if (!(time >= -1.0L && time <= static_cast<long double>(SampleTable::Rows))) return -1;
  const std::int64_t row = Round(time * 4);
  return row >= 0 && row < SampleTable::Rows ? static_cast<std::int32_t>(row) : -1;
}

}  // namespace kovir::session_analyser
