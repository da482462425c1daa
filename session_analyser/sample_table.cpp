#include "session_analyser/sample_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "recordfile/record_blocks.h"

namespace kovir::session_analyser {

namespace {

using namespace RecordLayout;

constexpr std::string_view IdleFlagKey = "PRIZHH";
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
}

void SampleTable::Reserve(std::int32_t rows) {
  const std::size_t cells = static_cast<std::size_t>(std::clamp(rows, 0, Rows)) * Slots;
  values_.reserve(cells);
  keys_.reserve(cells);
}

void SampleTable::HoldRows(std::int32_t rows) {
  const std::size_t cells = static_cast<std::size_t>(rows) * Slots;
  if (cells > values_.capacity()) {
    // Past the room taken ahead the table doubles (never past the whole table), so a file read
    // in time order is copied a few times in all, not once per row.
    Reserve(static_cast<std::int32_t>(std::max(cells, 2 * values_.capacity()) / Slots));
  }
  // New rows are emptied as they are reached, while they are about to be written anyway.
  values_.resize(cells, 0.0L);
  keys_.resize(cells, NoKey);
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
  bool stored = false;
  bool reserved = false;
  long double lastTime = 0;
  // The records of one sample share their Time: it is decoded and rounded only when its ten
  // bytes change.
  TimeBytes timeBytes;
  long double time = 0;
  std::int32_t row = -1;

  for (std::span<const std::uint8_t> block = input.NextBlock(); !block.empty(); block = input.NextBlock()) {
    for (std::size_t offset = 0; offset < block.size(); offset += RecordSize) {
      const std::uint8_t* record = block.data() + offset;
      ++counts.records;
      if (counts.records == 1 || !(TimeBytesAt(record) == timeBytes)) {
        if (counts.records > 1 && !reserved) {
          // The first sample tells how many records a sample takes: the table gets room once for
          // the samples the file holds at that rate.
          loaded.Reserve(static_cast<std::int32_t>(
              std::min<std::uint64_t>(recordCount / (counts.records - 1) + 1, Rows)));
          reserved = true;
        }
        timeBytes = TimeBytesAt(record);
        time = ExtendedAt(record, TimeOffset);
        row = SampleRowOfTime(time);
      }

      bool clamped = false;
      const std::size_t keyLength = KeyLengthAt(record, clamped);
      if (clamped) ++counts.clampedKeys;
      const bool idleFlag = keyLength == IdleFlagKey.size() &&
                            std::memcmp(record + KeyOffset, IdleFlagKey.data(), IdleFlagKey.size()) == 0;
      const std::int32_t slot = idleFlag ? IdleFlagSlot : SlotAt(record);
      if (row < 0 || slot < 0 || slot >= Slots) {
        ++counts.skipped;
        continue;
      }
      const KeyId keyId = numbering.Number(static_cast<std::size_t>(slot), record);
      CopyExtendedAt(record, ValueOffset, loaded.HeldCell(row, slot, keyId));
      lastTime = time;
      stored = true;
    }
  }
  loaded.SetLastSampleTime(stored ? lastTime : 0.0L);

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
