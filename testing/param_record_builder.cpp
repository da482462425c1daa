#include "testing/param_record_builder.h"

#include <algorithm>

#include "platform/cp1251.h"
#include "platform/extended_float.h"

namespace kovir::testing {

namespace {

void PutText(std::string& record, std::size_t offset, std::size_t fieldSize,
             const std::string& utf8) {
  const std::string text = Utf8ToCp1251(utf8).substr(0, fieldSize - 1);
  record[offset] = static_cast<char>(text.size());
  std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

void PutInt32(std::string& record, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<char>(bits >> (8 * i));
}

}  // namespace

std::string ParamRecordBytes(const ParamRecordFields& fields) {
  std::string record(196, '\0');
  PutText(record, 0, 101, fields.name);
  record[101] = static_cast<char>(fields.displayKind);
  PutText(record, 102, 11, fields.code);
  PutText(record, 113, 11, fields.unit);
  PutInt32(record, 124, fields.max);
  PutInt32(record, 128, fields.min);
  PutText(record, 132, 64, fields.request);
  return record;
}

std::string DopRecordBytes(std::string_view name, long double minimum, long double maximum,
                           int lengthByte) {
  constexpr std::size_t NameCapacity = 15;
  std::string record(48, '\0');
  const std::string_view text = name.substr(0, NameCapacity);
  record[0] = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(text.size()));
  record.replace(1, text.size(), text);
  const ExtendedBytes low = EncodeExtended(minimum);
  const ExtendedBytes high = EncodeExtended(maximum);
  record.replace(16, low.size(), std::string(low.begin(), low.end()));
  record.replace(32, high.size(), std::string(high.begin(), high.end()));
  return record;
}

}  // namespace kovir::testing
