#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kovir {

// The 80-bit extended float of the record files: 64-bit mantissa with an explicit integer bit,
// 15-bit exponent with bias 16383, sign bit; 10 bytes, little-endian. Converted field by field,
// so the result does not depend on how the compiler lays out long double.
using ExtendedBytes = std::array<std::uint8_t, 10>;

ExtendedBytes EncodeExtended(long double value);
long double DecodeExtended(std::span<const std::uint8_t, 10> bytes);

}  // namespace kovir
