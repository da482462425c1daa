#include "recordfile/record_analiz_file.h"

#include <algorithm>
#include <string_view>

#include "platform/cp1251.h"
#include "platform/extended_float.h"

namespace kovir {

namespace {

using namespace RecordLayout;

// The program's constant in every check word; readers never verify it, so it only has to stay
// the same from one version of the program to the next.
constexpr std::uint16_t RecordCheckConstant = 0x4B56;

void PutExtended(RecordBytes& bytes, std::size_t offset, long double value) {
  const ExtendedBytes extended = EncodeExtended(value);
  std::copy(extended.begin(), extended.end(), bytes.begin() + offset);
}

void PutUint32(RecordBytes& bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

long double GetExtended(std::span<const std::uint8_t, RecordSize> bytes, std::size_t offset) {
  return DecodeExtended(bytes.subspan(offset).first<10>());
}

std::uint32_t GetUint32(std::span<const std::uint8_t, RecordSize> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

}  // namespace

RecordBytes EncodeRecord(const TRecordAnalizFile& record) {
  RecordBytes bytes{};  // the unused key bytes and every filler stay zero
  PutExtended(bytes, TimeOffset, record.time);

  // Code page 1251 has one byte per character, so cutting its bytes cuts on whole characters.
  const std::string key = Utf8ToCp1251(record.key);
  const std::size_t keyLength = std::min(key.size(), MaxKeyLength);
  bytes[KeyLengthOffset] = static_cast<std::uint8_t>(keyLength);
  std::copy_n(key.begin(), keyLength, bytes.begin() + KeyOffset);

  PutExtended(bytes, ValueOffset, record.value);
  PutUint32(bytes, SlotOffset, static_cast<std::uint32_t>(record.slot));
  PutUint32(bytes, CheckWordOffset, record.checkWord);
  bytes[ValidOffset] = record.valid;
  return bytes;
}

DecodedRecord DecodeRecord(std::span<const std::uint8_t, RecordSize> bytes) {
  DecodedRecord decoded;
  TRecordAnalizFile& record = decoded.record;
  record.time = GetExtended(bytes, TimeOffset);

  std::size_t keyLength = bytes[KeyLengthOffset];
  if (keyLength > MaxKeyLength) {
    keyLength = MaxKeyLength;
    decoded.keyLengthClamped = true;
  }
  const auto* key = reinterpret_cast<const char*>(bytes.data() + KeyOffset);
  record.key = Cp1251ToUtf8(std::string_view(key, keyLength));

  record.value = GetExtended(bytes, ValueOffset);
  record.slot = static_cast<std::int32_t>(GetUint32(bytes, SlotOffset));
  record.checkWord = GetUint32(bytes, CheckWordOffset);
  record.valid = bytes[ValidOffset];
  return decoded;
}

// The value's ten bytes folded into 16 bits: each step turns the word left by five bits and
// mixes in the next byte, so every byte and its position count; then the program's constant.
std::uint32_t RecordCheckWord(long double value) {
  const ExtendedBytes bytes = EncodeExtended(value);
  return RecordCheckWord(std::span<const std::uint8_t, 10>(bytes));
}

std::uint32_t RecordCheckWord(std::span<const std::uint8_t, 10> valueBytes) {
  std::uint16_t folded = 0;
  for (std::uint8_t byte : valueBytes) {
    folded = static_cast<std::uint16_t>((folded << 5) | (folded >> 11));
    folded ^= byte;
  }
  return static_cast<std::uint16_t>(folded ^ RecordCheckConstant);
}

}  // namespace kovir
