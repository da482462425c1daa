/*
 * Turns text into request bytes and back. Table text is stripped of blanks and read pair by pair,
 * and the bytes are spelled again from the same blanks flag. A typed value is parsed, passed
 * through the caller's encoder and range-checked, so the result holds either a byte or a refusal.
 */
#include "diagnostics/engine/request_forms.h"

#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir {

std::string HexByte(std::uint8_t value) { return UpperHex(value, 2); }

namespace {

std::optional<std::uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

}  // namespace

ChosenRequest RequestOfText(std::string_view text, RequestPurpose purpose, std::uint8_t command) {
  ChosenRequest request{{}, purpose, command, text.find(' ') != std::string_view::npos};
  std::string digits;
  // Pairs are formed after the blanks are gone, so "2 101" gives 21 01 just as "21 01" does.
  for (char c : text) {
    if (c != ' ') digits.push_back(c);
  }
  for (std::size_t i = 0; i + 1 < digits.size() && request.bytes.size() < 255; i += 2) {
    const auto high = HexDigit(digits[i]);
    const auto low = HexDigit(digits[i + 1]);
    // Tests that both digits exist, not their values, so "00" yields a zero byte. A bad pair still
    // uses up its two characters: "2G01" gives only 01.
    if (high && low) request.bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return request;
}

std::string PlainText(std::span<const std::uint8_t> bytes, bool blanks) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const std::uint8_t byte : bytes) {
    if (blanks && !text.empty()) text.push_back(' ');
    text.push_back(Digits[byte >> 4]);
    text.push_back(Digits[byte & 0x0F]);
  }
  return text;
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
  // Checked while still 64 bits wide: narrowed first, 256 would pass as 0. The refusal quotes the
  // typed text, not the encoded number.
  if (byte < 0 || byte > 255) return {std::nullopt, OutOfRangeRefusal(text)};
  return {static_cast<std::uint8_t>(byte), {}};
}

ByteValue ByteFromNumber(std::string_view text, char decimalSeparator,
                         std::int64_t (*encode)(long double)) {
  const auto value = TryStrToFloat(text, decimalSeparator);
  if (!value) {
    return {std::nullopt, "'" + std::string(text) + "' is not a valid floating point value"};
  }
  // Any fraction is settled by the encoder, so the range applies to its whole result, not to the
  // typed number.
  const std::int64_t byte = encode(*value);
  if (byte < 0 || byte > 255) return {std::nullopt, OutOfRangeRefusal(text)};
  return {static_cast<std::uint8_t>(byte), {}};
}

}  // namespace kovir
