#pragma once

// Reading records in place, for the loaders that must keep pace with the disk: a file read in
// blocks of whole records, and the fields of a record taken straight from its 48 bytes (no
// TRecordAnalizFile, no key text per record). RecordFileReader is the plain way; this is the
// fast one, and both read the same values.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cp1251.h"
#include "platform/extended_float.h"
#include "recordfile/cell_vector.h"
#include "recordfile/record_analiz_file.h"

namespace kovir {

// An open record file, read in blocks of whole records. Opening a file that cannot be opened (or
// a folder) raises PlatformError with the platform's text and the path.
class RecordBlockFile {
 public:
  RecordBlockFile(const std::filesystem::path& path, std::size_t recordsPerBlock);
  ~RecordBlockFile();
  RecordBlockFile(const RecordBlockFile&) = delete;
  RecordBlockFile& operator=(const RecordBlockFile&) = delete;

  // Whole records of the file as opened, and the bytes after the last of them.
  std::uint64_t RecordCount() const { return recordCount_; }
  std::size_t TrailingBytes() const { return trailingBytes_; }

  // The next block of whole records, empty after the last one. A file that lost records after
  // it was measured raises "Read beyond end of file"; a failing device its own error.
  std::span<const std::uint8_t> NextBlock();

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
  std::size_t recordsPerBlock_ = 0;
  std::uint64_t recordCount_ = 0;
  std::uint64_t recordsRead_ = 0;
  std::size_t trailingBytes_ = 0;
  // Every byte of a block is read from the file before the block is handed out, so the buffer is
  // not zeroed first (which would write it twice).
  CellVector<std::uint8_t> buffer_;
};

// Where long double is the x87 extended format itself, a field in its canonical form (a finite
// value with the integer bit set, or zero) already is the long double's own bytes; every other
// encoding, and every other platform, takes the field-by-field decoding.
inline constexpr bool NativeExtended = std::numeric_limits<long double>::digits == 64 &&
                                       std::numeric_limits<long double>::max_exponent == 16384 &&
                                       std::endian::native == std::endian::little && sizeof(long double) >= 10;

// The 80-bit field at `offset` of a record: the same value as DecodeExtended, and on x86-64 a
// plain copy for every finite non-zero value in canonical form. Inline: it runs for every record.
inline long double ExtendedAt(const std::uint8_t* record, std::size_t offset) {
  const std::uint8_t* bytes = record + offset;
  if constexpr (NativeExtended) {
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, bytes + 8, 2);
    const unsigned exponent = signAndExponent & 0x7FFFU;
    const bool integerBit = (bytes[7] & 0x80U) != 0;
    // One unsigned compare for "neither 0 nor 0x7FFF".
    if (exponent - 1U < 0x7FFEU && integerBit) [[likely]] {
      long double value = 0;
      std::memcpy(&value, bytes, 10);
      return value;
    }
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes, 8);
    if (exponent == 0 && mantissa == 0) return (bytes[9] & 0x80U) != 0 ? -0.0L : 0.0L;
  }
  return DecodeExtended(std::span<const std::uint8_t, 10>(bytes, 10));
}

// Stores the 80-bit field at `offset` into `value`, as `value = ExtendedAt(record, offset)` does;
// a field in canonical form is copied as it stands, without passing through the FPU.
inline void CopyExtendedAt(const std::uint8_t* record, std::size_t offset, long double& value) {
  const std::uint8_t* bytes = record + offset;
  if constexpr (NativeExtended) {
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, bytes + 8, 2);
    const unsigned exponent = signAndExponent & 0x7FFFU;
    if (exponent - 1U < 0x7FFEU && (bytes[7] & 0x80U) != 0) [[likely]] {
      std::memcpy(&value, bytes, 10);
      return;
    }
  }
  value = ExtendedAt(record, offset);
}

// The record's Slot.
inline std::int32_t SlotAt(const std::uint8_t* record) {
  std::uint32_t slot = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&slot, record + RecordLayout::SlotOffset, sizeof slot);
  } else {
    for (std::size_t i = 0; i < 4; ++i) {
      slot |= static_cast<std::uint32_t>(record[RecordLayout::SlotOffset + i]) << (8 * i);
    }
  }
  return static_cast<std::int32_t>(slot);
}

// The ten bytes of a record's Time, to tell whether it changed without decoding it.
struct TimeBytes {
  std::uint64_t low = 0;
  std::uint16_t high = 0;
  bool operator==(const TimeBytes&) const = default;
};
inline TimeBytes TimeBytesAt(const std::uint8_t* record) {
  TimeBytes time;
  std::memcpy(&time.low, record + RecordLayout::TimeOffset, 8);
  std::memcpy(&time.high, record + RecordLayout::TimeOffset + 8, 2);
  return time;
}

// A key as it stands in the record: length and code page 1251 bytes, the bytes after the length
// zeroed (on disk they are of no meaning), so two keys compare as two words each.
struct RawKey {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const RawKey&) const = default;
};

struct RawKeyHash {
  std::size_t operator()(const RawKey& key) const {
    return std::hash<std::uint64_t>()(key.low * 0x9E3779B97F4A7C15ULL ^ key.high);
  }
};

// The length of the record's key, its length byte clamped to the 10 characters the field holds.
inline std::size_t KeyLengthAt(const std::uint8_t* record, bool& clamped) {
  const std::size_t length = record[RecordLayout::KeyLengthOffset];
  clamped = length > MaxKeyLength;
  return clamped ? MaxKeyLength : length;
}

// The bytes from the key's length byte to the Value (the length, the field and its filler) as
// they stand, in two words that overlap: two records whose bytes agree here carry the same key.
inline RawKey KeyBytesAt(const std::uint8_t* record) {
  RawKey bytes;
  std::memcpy(&bytes.low, record + RecordLayout::KeyLengthOffset, 8);
  std::memcpy(&bytes.high, record + RecordLayout::ValueOffset - 8, 8);
  return bytes;
}

// The record's key, its length byte clamped to the 10 characters the field holds.
inline RawKey RawKeyAt(const std::uint8_t* record) {
  bool clamped = false;
  const std::size_t length = KeyLengthAt(record, clamped);
  std::array<std::uint8_t, 16> bytes{};
  bytes[0] = static_cast<std::uint8_t>(length);
  std::memcpy(bytes.data() + 1, record + RecordLayout::KeyOffset, length);
  RawKey raw;
  std::memcpy(&raw.low, bytes.data(), 8);
  std::memcpy(&raw.high, bytes.data() + 8, 8);
  return raw;
}


// Turns the raw keys of the records into the key numbers of a table (anything with KeyId, NoKey
// and Intern(std::string_view) for UTF-8 text). Texts are converted from code page 1251 only the
// first time a key is met; after that a record's key costs one compare with the key last seen in
// its column, or one lookup.
template <typename Table>
class RawKeyNumbering {
 public:
  using KeyId = typename Table::KeyId;

  RawKeyNumbering(Table& table, std::size_t columns) : table_(table), lastInColumn_(columns) {}

  // The key number of the record's key; `column` below the number of columns given at
  // construction. A key as the record before it in the column had it costs one compare.
  KeyId Number(std::size_t column, const std::uint8_t* record) {
    LastKey& last = lastInColumn_[column];
    const RawKey bytes = KeyBytesAt(record);
    if (last.bytes == bytes) [[likely]] return last.key;
    return NumberOther(last, bytes, record);
  }

 private:
  // A column starts as if it had met bytes that are all zero: a key of length 0, the empty key,
  // which is what such bytes number to. So the first record of a column needs no test of its own.
  struct LastKey {
    RawKey bytes;  // as KeyBytesAt reads them
    KeyId key = Table::NoKey;
  };

  // A key other than the last one in its column: looked up, or converted and numbered once.
  [[gnu::noinline]] KeyId NumberOther(LastKey& last, const RawKey& bytes, const std::uint8_t* record) {
    const RawKey raw = RawKeyAt(record);
    bool clamped = false;
    const std::size_t length = KeyLengthAt(record, clamped);
    KeyId key = Table::NoKey;
    if (length > 0) {
      const auto known = numbers_.find(raw);
      if (known != numbers_.end()) {
        key = known->second;
      } else {
        const auto* text = reinterpret_cast<const char*>(record + RecordLayout::KeyOffset);
        key = table_.Intern(Cp1251ToUtf8(std::string_view(text, length)));
        numbers_.emplace(raw, key);
      }
    }
    last = {bytes, key};
    return key;
  }
  Table& table_;
  std::vector<LastKey> lastInColumn_;
  std::unordered_map<RawKey, KeyId, RawKeyHash> numbers_;
};

}  // namespace kovir
