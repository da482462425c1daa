/*
 * Builds K-line frames front to back: header, data, then the checksum, which must come last
 * because it sums every byte before it.
 */
#include "diagnostics/engine/kline_frame.h"

#include <algorithm>
#include <optional>
#include <string>


namespace kovir {

std::uint8_t KLineChecksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

std::vector<std::uint8_t> BuildKLineFrame(std::span<const std::uint8_t> data, std::uint8_t target,
                                          std::uint8_t source, bool lengthByteHeader) {
  // Data beyond 255 bytes are cut off without notice, since one length byte cannot count more.
  const std::size_t n = std::min<std::size_t>(data.size(), 255);
  std::vector<std::uint8_t> frame;
  frame.reserve(n + 5);
  // 63 bytes give 0xBF, the highest short format byte.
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
