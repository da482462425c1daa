#include "diagnostics/engine/kline_frame.h"

#include <algorithm>
#include <optional>
#include <string>


namespace kovir {

namespace {

std::optional<std::uint8_t> RequestHexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> RequestBytes(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits.push_back(c);
  }
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < digits.size() && bytes.size() < 255; i += 2) {
    const auto high = RequestHexDigit(digits[i]);
    const auto low = RequestHexDigit(digits[i + 1]);
    if (high && low) bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

std::uint8_t KLineChecksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

std::vector<std::uint8_t> BuildKLineFrame(std::span<const std::uint8_t> data, std::uint8_t target,
                                          std::uint8_t source, bool lengthByteHeader) {
  const std::size_t n = std::min<std::size_t>(data.size(), 255);
  std::vector<std::uint8_t> frame;
  frame.reserve(n + 5);
  if (lengthByteHeader || n > 63) {
    frame = {0x80, target, source, static_cast<std::uint8_t>(n)};
  } else {
    frame = {static_cast<std::uint8_t>(0x80 + n), target, source};
  }
  frame.insert(frame.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  frame.push_back(KLineChecksum(frame));
  return frame;
}

}  // namespace kovir
