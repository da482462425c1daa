#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kovir {

// The sum of the bytes modulo 256.
std::uint8_t KLineChecksum(std::span<const std::uint8_t> bytes);

// A KWP2000 frame: short header [0x80 + n][target][source][data][checksum] for up to 63 data
// bytes, or, when asked for or when the data are longer, the length-byte header
// [0x80][target][source][n][data][checksum].
std::vector<std::uint8_t> BuildKLineFrame(std::span<const std::uint8_t> data, std::uint8_t target,
                                          std::uint8_t source, bool lengthByteHeader);

}  // namespace kovir
