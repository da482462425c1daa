#include "platform/extended_float.h"

#include <cmath>
#include <limits>

namespace kovir {

namespace {

constexpr int ExponentBias = 16383;
constexpr int MantissaBits = 64;
constexpr std::uint16_t NonFiniteExponent = 0x7FFF;   // infinities and NaNs
constexpr std::uint16_t LargestExponent = 0x7FFE;     // of a finite value
constexpr std::uint64_t IntegerBit = 0x8000000000000000ULL;
constexpr std::uint64_t QuietNanMantissa = 0xC000000000000000ULL;
// A field value (e) with mantissa m stands for m * 2^(e - ExponentBias - 63); exponent 0 stands
// for the same scale as exponent 1, without the integer bit.
constexpr int MantissaScale = ExponentBias + MantissaBits - 1;  // 16446
constexpr int DenormalScale = MantissaScale - 1;                 // 16445

ExtendedBytes Pack(bool negative, std::uint16_t exponent, std::uint64_t mantissa) {
  ExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(exponent & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(((exponent >> 8) & 0x7F) | (negative ? 0x80 : 0x00));
  return bytes;
}

// The mantissa of a magnitude already scaled into [0, 2^64); the scaling by a power of two is
// exact, so this only drops digits a long double wider than 64 bits would carry.
std::uint64_t MantissaOf(long double scaled) {
  return static_cast<std::uint64_t>(scaled);
}

}  // namespace

ExtendedBytes EncodeExtended(long double value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Pack(negative, NonFiniteExponent, QuietNanMantissa);
  if (std::isinf(value)) return Pack(negative, NonFiniteExponent, IntegerBit);
  if (value == 0) return Pack(negative, 0, 0);

  const long double magnitude = std::fabs(value);
  int power = 0;
  const long double fraction = std::frexp(magnitude, &power);  // magnitude = fraction * 2^power
  // fraction is in [0.5, 1): the integer bit sits at 2^(power - 1).
  const int exponent = power - 1 + ExponentBias;
  if (exponent > LargestExponent) return Pack(negative, NonFiniteExponent, IntegerBit);
  if (exponent <= 0) {
    // Too small for the integer bit: a denormal, exponent field 0, mantissa = value / 2^-16445.
    return Pack(negative, 0, MantissaOf(std::ldexp(magnitude, DenormalScale)));
  }
  return Pack(negative, static_cast<std::uint16_t>(exponent),
              MantissaOf(std::ldexp(fraction, MantissaBits)));
}

// Encodings the x87 unit itself would not produce are read by their arithmetic meaning where
// they have one: an unnormal or pseudo-denormal (integer bit not matching the exponent) is
// m * 2^(e - 16383 - 63) with e = max(exponent, 1), which a long double holds exactly. The
// exponent 0x7FFF without the integer bit (pseudo-infinity, pseudo-NaN) has no value and reads
// as NaN, as does every real NaN; NaNs keep their sign but not their payload.
long double DecodeExtended(std::span<const std::uint8_t, 10> bytes) {
  std::uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | bytes[i];
  const auto exponent = static_cast<std::uint16_t>(bytes[8] | ((bytes[9] & 0x7F) << 8));
  const bool negative = (bytes[9] & 0x80) != 0;

  long double magnitude = 0;
  if (exponent == NonFiniteExponent) {
    const bool infinity = mantissa == IntegerBit;
    magnitude = infinity ? std::numeric_limits<long double>::infinity()
                         : std::numeric_limits<long double>::quiet_NaN();
  } else {
    const int scale = (exponent == 0 ? 1 : exponent) - MantissaScale;
    magnitude = std::ldexp(static_cast<long double>(mantissa), scale);
  }
  return std::copysign(magnitude, negative ? -1.0L : 1.0L);
}

}  // namespace kovir
