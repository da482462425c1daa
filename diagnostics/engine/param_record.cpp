/*
 * Converts parameter rows to and from their fixed-size record by way of one table of field offsets
 * and sizes. DecodeParamRecord and EncodeParamRecord go through the same constants and mirrored
 * helper pairs, so a layout change made in the table reaches both directions.
 */
#include "diagnostics/engine/param_record.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp1251.h"

namespace kovir {

namespace {

// Where each field of the record lies: offset and size in bytes.
struct RecordField {
  std::size_t offset;
  std::size_t size;
};
constexpr RecordField NameField{0, ParamNameCapacity + 1};
constexpr RecordField DisplayKindField{101, 1};
constexpr RecordField CodeField{102, ParamCodeCapacity + 1};
constexpr RecordField UnitField{113, ParamUnitCapacity + 1};
constexpr RecordField MaxField{124, 4};
constexpr RecordField MinField{128, 4};
constexpr RecordField RequestField{132, ParamRequestCapacity + 1};
static_assert(RequestField.offset + RequestField.size == ParamRecordSize);

// Reads the length byte as unsigned, since a negative char would turn into a huge length. A length
// of 200 in the 11-byte code field is cut to 10, which keeps the read inside the field.
std::string RecordText(std::string_view record, RecordField field) {
  const std::size_t length =
      std::min<std::size_t>(static_cast<unsigned char>(record[field.offset]), field.size - 1);
  return Cp1251ToUtf8(record.substr(field.offset + 1, length));
}

// Bytes are widened as unsigned so that no sign bits spill over the higher ones: 18 FC FF FF gives
// 0xFFFFFC18, which is -1000.
std::int32_t RecordInt32(std::string_view record, RecordField field) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < field.size; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[field.offset + i]))
             << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

// Cuts after the conversion, when one byte is one character; cutting the UTF-8 text could split a
// character.
void PutRecordText(std::string& record, RecordField field, std::string_view utf8) {
  const std::string text = Utf8ToCp1251(utf8).substr(0, field.size - 1);
  record[field.offset] = static_cast<char>(text.size());
  record.replace(field.offset + 1, text.size(), text);
}

void PutRecordInt32(std::string& record, RecordField field, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < field.size; ++i) {
    record[field.offset + i] = static_cast<char>(bits >> (8 * i));
  }
}

}  // namespace

TRecord DecodeParamRecord(std::string_view record) {
  TRecord row;
  row.name = RecordText(record, NameField);
  row.displayKind = static_cast<std::uint8_t>(record[DisplayKindField.offset]);
  row.code = RecordText(record, CodeField);
  row.unit = RecordText(record, UnitField);
  row.max = RecordInt32(record, MaxField);
  row.min = RecordInt32(record, MinField);
  row.request = RecordText(record, RequestField);
  return row;
}

std::string EncodeParamRecord(const TRecord& row) {
  // Zero filling gives the unused tail of each text field a fixed content, as PutRecordText writes
  // only the length and the text.
  std::string record(ParamRecordSize, '\0');
  PutRecordText(record, NameField, row.name);
  record[DisplayKindField.offset] = static_cast<char>(row.displayKind);
  PutRecordText(record, CodeField, row.code);
  PutRecordText(record, UnitField, row.unit);
  PutRecordInt32(record, MaxField, row.max);
  PutRecordInt32(record, MinField, row.min);
  PutRecordText(record, RequestField, row.request.Text());
  return record;
}

}  // namespace kovir
