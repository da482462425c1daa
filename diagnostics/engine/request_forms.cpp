#include "diagnostics/engine/request_forms.h"

#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir {

std::string HexByte(std::uint8_t value) { return UpperHex(value, 2); }

RequestForms RowRequest(std::string_view request) {
  const std::int64_t bytes = Round(static_cast<long double>(request.size()) / 2);
  return {std::string(request), "DD:" + UpperHex(static_cast<std::uint32_t>(bytes), 2) + ":" +
                                    std::string(request)};
}

RequestForms Request(std::string_view plain) {
  std::string digits;
  for (char c : plain) {
    if (c != ' ') digits.push_back(c);
  }
  return {std::string(plain),
          "DD:" + HexByte(static_cast<std::uint8_t>(digits.size() / 2)) + ":" + digits};
}

std::string OutOfRangeRefusal(std::string_view text) {
  return "Значение '" + std::string(text) + "' не помещается в запрос";
}

ByteValue ByteFromInteger(std::string_view text, std::int64_t (*encode)(std::int64_t)) {
  const auto value = TryStrToInt(text);
  if (!value) {
    return {std::nullopt, "'" + std::string(text) + "' is not a valid integer value"};
  }
  const std::int64_t byte = encode(*value);
  if (byte < 0 || byte > 255) return {std::nullopt, OutOfRangeRefusal(text)};
  return {static_cast<std::uint8_t>(byte), {}};
}

ByteValue ByteFromNumber(std::string_view text, char decimalSeparator,
                         std::int64_t (*encode)(long double)) {
  const auto value = TryStrToFloat(text, decimalSeparator);
  if (!value) {
    return {std::nullopt, "'" + std::string(text) + "' is not a valid floating point value"};
  }
  const std::int64_t byte = encode(*value);
  if (byte < 0 || byte > 255) return {std::nullopt, OutOfRangeRefusal(text)};
  return {static_cast<std::uint8_t>(byte), {}};
}

}  // namespace kovir
