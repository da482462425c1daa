#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace kovir {

// One 48-byte record of an .apm recording or an .akd analysis file. Little-endian, no file
// header; a file is a plain sequence of records:
//
//   offset  0  10 bytes  Time      80-bit extended (.apm: sample number; .akd: seconds)
//   offset 10   1 byte   Key length L, 0..10
//   offset 11  10 bytes  Key       L characters of code page 1251, the rest undefined
//   offset 21   3 bytes  zero
//   offset 24  10 bytes  Value     80-bit extended
//   offset 34   2 bytes  zero
//   offset 36   4 bytes  Slot      signed 32-bit: the column of the record within its sample
//   offset 40   4 bytes  CheckWord derived from Value; upper 16 bits zero; nobody checks it
//   offset 44   1 byte   Valid     1 in every record written
//   offset 45   3 bytes  zero
struct TRecordAnalizFile {
  long double time = 0;
  std::string key;  // UTF-8 in the program; at most 10 characters of code page 1251 on disk
  long double value = 0;
  std::int32_t slot = 0;
  std::uint32_t checkWord = 0;
  std::uint8_t valid = 0;
};

inline constexpr std::size_t RecordSize = 48;
inline constexpr std::size_t MaxKeyLength = 10;

// Where the fields lie in the 48 bytes (for readers that decode records in place).
namespace RecordLayout {
inline constexpr std::size_t TimeOffset = 0;
inline constexpr std::size_t KeyLengthOffset = 10;
inline constexpr std::size_t KeyOffset = 11;
inline constexpr std::size_t ValueOffset = 24;
inline constexpr std::size_t SlotOffset = 36;
inline constexpr std::size_t CheckWordOffset = 40;
inline constexpr std::size_t ValidOffset = 44;
// The bytes every writer leaves zero: after the key field, after the value, after Valid.
inline constexpr std::size_t ReservedOffsets[] = {21, 22, 23, 34, 35, 45, 46, 47};
}  // namespace RecordLayout
using RecordBytes = std::array<std::uint8_t, RecordSize>;

// The record as it is written: a key longer than 10 bytes in code page 1251 is cut to 10, and
// the bytes after the key and the fillers are zero.
RecordBytes EncodeRecord(const TRecordAnalizFile& record);

struct DecodedRecord {
  TRecordAnalizFile record;
  // The length byte said more than the field holds; the key was read as the whole 10 bytes.
  bool keyLengthClamped = false;
};
// Reads every field of one record. A length byte above 10 is never trusted: the key is cut to
// the 10 bytes of its field.
DecodedRecord DecodeRecord(std::span<const std::uint8_t, RecordSize> bytes);

// Whether 48 bytes have the form every writer of recordings and analysis files gives a record:
// Valid 1 and the reserved bytes zero. The key, the value, the slot and the check word may be
// anything; bytes of another kind of file have this form by chance about once in 2^72 records.
// Every record of a file passes here, so the nine bytes are read as three words (the last key
// byte with the three after it, the two after the value, Valid with the three after it) and
// compared at once; the masks and the word of Valid are spelled as bytes, whatever the machine's
// byte order.
inline bool HasRecordForm(const std::uint8_t* record) {
  using Bytes4 = std::array<std::uint8_t, 4>;
  constexpr std::uint32_t AfterKeyMask = std::bit_cast<std::uint32_t>(Bytes4{0, 0xFF, 0xFF, 0xFF});
  constexpr std::uint32_t ValidAndAfter = std::bit_cast<std::uint32_t>(Bytes4{1, 0, 0, 0});
  constexpr std::size_t KeyEndOffset = RecordLayout::KeyOffset + MaxKeyLength - 1;  // 20
  constexpr std::size_t AfterValueOffset = RecordLayout::ValueOffset + 10;           // 34
  std::uint32_t keyEnd = 0;      // bytes 20..23: the key field's last byte, then 21..23
  std::uint16_t afterValue = 0;  // bytes 34..35
  std::uint32_t validEnd = 0;    // bytes 44..47: Valid, then 45..47
  std::memcpy(&keyEnd, record + KeyEndOffset, sizeof keyEnd);
  std::memcpy(&afterValue, record + AfterValueOffset, sizeof afterValue);
  std::memcpy(&validEnd, record + RecordLayout::ValidOffset, sizeof validEnd);
  return ((keyEnd & AfterKeyMask) | afterValue | (validEnd ^ ValidAndAfter)) == 0;
}

// The check word of a record with this value: derived from the value's 10 bytes and a fixed
// constant of the program, upper 16 bits zero.
std::uint32_t RecordCheckWord(long double value);

// The same check word from the value's ten bytes as they are written (for encoders that have
// them at hand already).
std::uint32_t RecordCheckWord(std::span<const std::uint8_t, 10> valueBytes);

}  // namespace kovir
