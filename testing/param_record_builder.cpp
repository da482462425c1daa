/*
 * Builds single records of the parameter and tolerance files from plain values. The parameter
 * record goes through the program's own encoder, while the tolerance record is laid out here byte
 * by byte.
 */
#include "testing/param_record_builder.h"

#include <algorithm>

#include "diagnostics/engine/param_record.h"
#include "platform/extended_float.h"

namespace kovir::testing {

std::string ParamRecordBytes(const ParamRecordFields& fields) {
  TRecord row;
  row.name = fields.name;
  row.displayKind = fields.displayKind;
  row.code = fields.code;
  row.unit = fields.unit;
  row.max = fields.max;
  row.min = fields.min;
  row.request = fields.request;
  return EncodeParamRecord(row);
}

std::string DopRecordBytes(std::string_view name, long double minimum, long double maximum,
                           int lengthByte) {
  constexpr std::size_t NameCapacity = 15;
  std::string record(48, '\0');
  // A longer name is cut, so that it ends before the lower limit at offset 16.
  const std::string_view text = name.substr(0, NameCapacity);
  // A given length is stored even when it disagrees with the name: 20 stays 20 for a name of three
  // bytes.
  record[0] = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(text.size()));
  record.replace(1, text.size(), text);
  const ExtendedBytes low = EncodeExtended(minimum);
  const ExtendedBytes high = EncodeExtended(maximum);
  record.replace(16, low.size(), std::string(low.begin(), low.end()));
  record.replace(32, high.size(), std::string(high.begin(), high.end()));
  return record;
}

}  // namespace kovir::testing
