#include "session_analyser/sample_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "recordfile/record_file_reader.h"

namespace kovir::session_analyser {

namespace {

constexpr std::string_view IdleFlagKey = "PRIZHH";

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
  if (row >= rowsHeld_) {
    // Grown by at least half again, so a file read in time order costs few copies.
    const std::size_t rows = std::max<std::size_t>(static_cast<std::size_t>(row) + 1,
                                                   std::min<std::size_t>(Rows, rowsHeld_ + rowsHeld_ / 2));
    if (values_.capacity() < rows * Slots) {
      values_.reserve(rows * Slots);
      keys_.reserve(rows * Slots);
    }
    rowsHeld_ = row + 1;
    values_.resize(static_cast<std::size_t>(rowsHeld_) * Slots, 0.0L);
    keys_.resize(static_cast<std::size_t>(rowsHeld_) * Slots, NoKey);
  }
  values_[Index(row, slot)] = value;
  keys_[Index(row, slot)] = Intern(key);
}

void SampleTable::SetLastSampleTime(long double time) {
  lastSampleTime_ = time;
  const std::int32_t row = SampleRowOfTime(time);
  lastSampleIndex_ = row < 0 ? 0 : row;
}

SampleTable::LoadCounts SampleTable::Load(const std::filesystem::path& file) {
  RecordFileReader reader(file);
  // The first record is read before the end of the file is looked at: a file without one whole
  // record fails as a read past its end.
  if (reader.RecordCount() == 0) throw PlatformError(FileErrorMessage(ReadBeyondEndOfFileText, file));

  SampleTable loaded;
  LoadCounts counts;
  counts.trailingBytes = reader.TrailingBytes();
  bool stored = false;
  long double lastTime = 0;
  while (const std::optional<TRecordAnalizFile> record = reader.Next()) {
    ++counts.records;
    const std::int32_t row = SampleRowOfTime(record->time);
    const std::int32_t slot = record->key == IdleFlagKey ? IdleFlagSlot : record->slot;
    if (row < 0 || slot < 0 || slot >= Slots) {
      ++counts.skipped;
      continue;
    }
    loaded.Set(row, slot, record->key, record->value);
    lastTime = record->time;
    stored = true;
  }
  counts.clampedKeys = reader.ClampedKeyCount();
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
