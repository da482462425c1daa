// Fuzz target for the texts every file and window goes through: code page 1251 and number
// texts.
//
// Oracles: any bytes decode from code page 1251 and encode back to the same bytes; encoding any
// text, decoding and encoding again changes nothing; a number the program writes (any extended
// value, any precision, either separator) reads back, to within the precision it was written
// with, and writes again as the same text; an integer text that reads writes back as a text
// that reads as the same integer.
//
// Input: the first 10 bytes are an extended value, then a precision byte and a separator byte;
// the whole input is also taken as a text in code page 1251 and in UTF-8.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp1251.h"
#include "platform/extended_float.h"
#include "platform/number_format.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::fuzzing::OracleFailed;

void CheckCodePage(std::string_view bytes) {
  const std::string utf8 = kovir::Cp1251ToUtf8(bytes);
  if (kovir::Utf8ToCp1251(utf8) != bytes) OracleFailed("code page 1251 bytes do not survive a read and a write");
  const std::string encoded = kovir::Utf8ToCp1251(bytes);  // the same bytes taken as UTF-8
  if (kovir::Utf8ToCp1251(kovir::Cp1251ToUtf8(encoded)) != encoded) {
    OracleFailed("an encoded text changes when decoded and encoded again");
  }
}

void CheckNumberText(long double value, int precision, char separator) {
  const std::string text = kovir::FormatGeneral(value, separator, precision);
  if (std::isnan(value)) {
    if (text != "NAN") OracleFailed("NaN is not written as NAN");
    return;
  }
  if (std::isinf(value)) {
    if (text != (value < 0 ? "-INF" : "INF")) OracleFailed("an infinity is not written as INF");
    return;
  }
  const std::optional<long double> read = kovir::TryStrToFloat(text, separator);
  if (!read) OracleFailed("a number text the program wrote does not read back");
  // Rounded to `precision` digits (at most 18, and only as fine as the smallest normal value).
  const int digits = std::clamp(precision, 1, 18);
  const long double tolerance =
      std::fabs(value) * std::pow(10.0L, 1 - digits) + std::numeric_limits<long double>::denorm_min() * 4 +
      (std::fabs(value) < std::numeric_limits<long double>::min() * 1e20L ? std::fabs(value) : 0);
  if (!(std::fabs(*read - value) <= tolerance)) OracleFailed("a number text reads back as another value");
  if (std::fabs(value) >= std::numeric_limits<long double>::min() * 1e20L &&
      kovir::FormatGeneral(*read, separator, precision) != text) {
    OracleFailed("a number text read back writes as another text");
  }
  const std::string shortText = kovir::FormatGeneral4(value, separator);
  if (!kovir::TryStrToFloat(shortText, separator)) OracleFailed("a short number text does not read back");
}

void CheckIntegerText(std::string_view text) {
  const std::optional<std::int32_t> value = kovir::TryStrToInt(text);
  if (!value) return;
  if (kovir::TryStrToInt(std::to_string(*value)) != value) OracleFailed("an integer does not read back");
  if (*value >= 0 && kovir::TryStrToInt("$" + kovir::UpperHex(static_cast<std::uint32_t>(*value))) != value) {
    OracleFailed("a hexadecimal integer does not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckCodePage(text);
  CheckIntegerText(text);
  if (const auto read = kovir::TryStrToFloat(text, ',')) CheckNumberText(*read, 15, ',');
  if (size >= 12) {
    const long double value = kovir::DecodeExtended(input.first<10>());
    const int precision = input[10] % 20;  // out-of-range precisions are clamped by the writer
    const char separator = (input[11] & 1) != 0 ? ',' : '.';
    CheckNumberText(value, precision, separator);
  }
  return 0;
}
