/*
 * Checks the 80-bit float conversion against literal file bytes, then by round trips over special,
 * random and evenly spaced values. Encoding and decoding each have their own table of fixed
 * patterns, because a round trip alone would pass if both directions shared the same mistake. One
 * helper assembles ten bytes from a mantissa and a sign-and-exponent word, and the other turns
 * bytes into text for comparisons and failure messages. The tests share no state; each random one
 * seeds its own generator with a constant.
 */
#include "platform/extended_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace kovir {
namespace {

// Bytes as the record files hold them: mantissa first (least significant byte first), then the
// exponent with the sign in the top bit of the last byte.
ExtendedBytes Bytes(std::uint64_t mantissa, std::uint16_t signAndExponent) {
  // Nothing is masked or normalised, so patterns the encoder never produces can be built too. For
  // -2.0 the word 0xC000 is the sign bit plus exponent 0x4000, stored as 00 C0.
  ExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(signAndExponent & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
  return bytes;
}

// Prints in file order, so a mantissa reads backwards: 0x9C44000000000000 ends in "44 9C".
// Expected strings need upper-case digits, single spaces and no trailing space.
std::string Hex(const ExtendedBytes& bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += Digits[b >> 4];
    text += Digits[b & 0x0F];
  }
  return text;
}

TEST(ExtendedFloat, KnownValuesEncodeToTheirFileBytes) {
  struct Case {
    long double value;
    const char* bytes;
  };
  // For 10001, which lies between 2^13 and 2^14, the exponent is 13 + 16383 = 0x400C and the
  // mantissa is 10001 shifted left by 50, 0x9C44000000000000. Half of min() is 2^-16383, below the
  // normal range, so it gets exponent field 0 and mantissa 2^(16445 - 16383) = 2^62. The 0.1 and
  // denorm_min rows rely on a long double with a 64-bit mantissa.
  const Case cases[] = {
      {1.0L, "00 00 00 00 00 00 00 80 FF 3F"},
      {0.25L, "00 00 00 00 00 00 00 80 FD 3F"},
      {-2.0L, "00 00 00 00 00 00 00 80 00 C0"},
      {0.5L, "00 00 00 00 00 00 00 80 FE 3F"},
      {2.0L, "00 00 00 00 00 00 00 80 00 40"},
      {3.0L, "00 00 00 00 00 00 00 C0 00 40"},
      {0.1L, "CD CC CC CC CC CC CC CC FB 3F"},
      {10001.0L, "00 00 00 00 00 00 44 9C 0C 40"},
      {0.0L, "00 00 00 00 00 00 00 00 00 00"},
      {-0.0L, "00 00 00 00 00 00 00 00 00 80"},
      {std::numeric_limits<long double>::infinity(), "00 00 00 00 00 00 00 80 FF 7F"},
      {-std::numeric_limits<long double>::infinity(), "00 00 00 00 00 00 00 80 FF FF"},
      {std::numeric_limits<long double>::quiet_NaN(), "00 00 00 00 00 00 00 C0 FF 7F"},
      {std::numeric_limits<long double>::max(), "FF FF FF FF FF FF FF FF FE 7F"},
      {std::numeric_limits<long double>::min(), "00 00 00 00 00 00 00 80 01 00"},
      {std::numeric_limits<long double>::denorm_min(), "01 00 00 00 00 00 00 00 00 00"},
      {-std::numeric_limits<long double>::denorm_min(), "01 00 00 00 00 00 00 00 00 80"},
      {std::numeric_limits<long double>::min() / 2, "00 00 00 00 00 00 00 40 00 00"},
  };
  for (const Case& c : cases) {
    // Comparing text rather than values tells -0.0 from 0.0 and lets the NaN row match. The double
    // is only for the message.
    EXPECT_EQ(Hex(EncodeExtended(c.value)), c.bytes) << static_cast<double>(c.value);
  }
}

TEST(ExtendedFloat, FileBytesDecodeToTheirValues) {
  struct Case {
    ExtendedBytes bytes;
    long double value;
  };
  // Exponent 0x403E is 16446, which cancels the scale of 16446, so mantissa 1 there reads as
  // exactly 1.0.
  const Case cases[] = {
      {Bytes(0x8000000000000000ULL, 0x3FFF), 1.0L},
      {Bytes(0x8000000000000000ULL, 0x3FFD), 0.25L},
      {Bytes(0x8000000000000000ULL, 0xC000), -2.0L},
      {Bytes(0xC000000000000000ULL, 0x4000), 3.0L},
      {Bytes(0x9C44000000000000ULL, 0x400C), 10001.0L},
      {Bytes(0xFFFFFFFFFFFFFFFFULL, 0x7FFE), std::numeric_limits<long double>::max()},
      {Bytes(1, 0x0000), std::numeric_limits<long double>::denorm_min()},
      {Bytes(0x4000000000000000ULL, 0x0000), std::numeric_limits<long double>::min() / 2},
      {Bytes(0x8000000000000000ULL, 0x7FFF), std::numeric_limits<long double>::infinity()},
      {Bytes(0x8000000000000000ULL, 0xFFFF), -std::numeric_limits<long double>::infinity()},
      // Encodings the x87 unit never writes, read by their arithmetic value m * 2^(e-16383-63).
      {Bytes(0x4000000000000000ULL, 0x3FFF), 0.5L},   // unnormal: integer bit clear
      {Bytes(0x0000000000000001ULL, 0x403E), 1.0L},   // unnormal at the bottom of its range
      {Bytes(0x0000000000000000ULL, 0x3FFF), 0.0L},   // pseudo-zero
      {Bytes(0x8000000000000000ULL, 0x0000), std::numeric_limits<long double>::min()},  // pseudo-denormal
  };
  for (const Case& c : cases) {
    const long double value = DecodeExtended(c.bytes);
    EXPECT_EQ(value, c.value) << Hex(c.bytes);
  }
}

// The two zeros compare equal, so only signbit can show that the sign was kept.
TEST(ExtendedFloat, ZerosKeepTheirSign) {
  const long double positive = DecodeExtended(Bytes(0, 0x0000));
  const long double negative = DecodeExtended(Bytes(0, 0x8000));
  EXPECT_EQ(positive, 0.0L);
  EXPECT_FALSE(std::signbit(positive));
  EXPECT_EQ(negative, 0.0L);
  EXPECT_TRUE(std::signbit(negative));
}

// With exponent 0x7FFF only the mantissa 0x8000000000000000 means infinity; the third pattern
// differs from it by one bit.
TEST(ExtendedFloat, EveryPatternWithoutAValueDecodesToNan) {
  const ExtendedBytes patterns[] = {
      Bytes(0xC000000000000000ULL, 0x7FFF),  // quiet NaN
      Bytes(0xC000000000000000ULL, 0xFFFF),  // negative quiet NaN
      Bytes(0x8000000000000001ULL, 0x7FFF),  // signalling NaN
      Bytes(0xFFFFFFFFFFFFFFFFULL, 0x7FFF),
      Bytes(0x0000000000000000ULL, 0x7FFF),  // pseudo-infinity
      Bytes(0x4000000000000000ULL, 0x7FFF),  // pseudo-NaN
      Bytes(0x7FFFFFFFFFFFFFFFULL, 0xFFFF),
  };
  for (const ExtendedBytes& bytes : patterns) {
    EXPECT_TRUE(std::isnan(DecodeExtended(bytes))) << Hex(bytes);
  }
  EXPECT_TRUE(std::signbit(DecodeExtended(Bytes(0xC000000000000000ULL, 0xFFFF))));
}

// The encoder writes one fixed mantissa for NaN, so a signalling NaN comes out quiet.
TEST(ExtendedFloat, NanEncodesAsTheQuietNanPatternWithItsSign) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(Hex(EncodeExtended(-nan)), "00 00 00 00 00 00 00 C0 FF FF");
  EXPECT_EQ(Hex(EncodeExtended(std::numeric_limits<long double>::signaling_NaN())),
            "00 00 00 00 00 00 00 C0 FF 7F");
}

TEST(ExtendedFloat, UnnormalsReadBackAsTheirNormalEncoding) {
  // 0.5 stored as an unnormal under the exponent of 1.0 rewrites as the normal 0.5.
  EXPECT_EQ(Hex(EncodeExtended(DecodeExtended(Bytes(0x4000000000000000ULL, 0x3FFF)))),
            "00 00 00 00 00 00 00 80 FE 3F");
}

TEST(ExtendedFloat, RandomNormalPatternsSurviveDecodeAndEncodeUnchanged) {
  std::mt19937_64 generator(0x4B4F564952ULL);
  std::uniform_int_distribution<int> exponents(1, 0x7FFE);
  for (int i = 0; i < 100000; ++i) {
    // Setting the integer bit keeps the pattern normal. An unnormal would come back with different
    // bytes although its value is the same.
    const std::uint64_t mantissa = generator() | 0x8000000000000000ULL;
    const auto exponent = static_cast<std::uint16_t>(exponents(generator));
    const std::uint16_t sign = (generator() & 1) != 0 ? 0x8000 : 0x0000;
    const ExtendedBytes bytes = Bytes(mantissa, static_cast<std::uint16_t>(sign | exponent));
    const long double value = DecodeExtended(bytes);
    ASSERT_TRUE(std::isfinite(value)) << Hex(bytes);
    ASSERT_EQ(EncodeExtended(value), bytes) << Hex(bytes);
  }
}

TEST(ExtendedFloat, RandomDenormalPatternsSurviveDecodeAndEncodeUnchanged) {
  std::mt19937_64 generator(0x4B4F564952ULL);
  for (int i = 0; i < 10000; ++i) {
    // The shift runs from 1 to 63, giving mantissas of many lengths. A result of 0 is a signed
    // zero, which also survives.
    const std::uint64_t mantissa = generator() >> (1 + generator() % 63);  // integer bit clear
    const ExtendedBytes bytes = Bytes(mantissa, (generator() & 1) != 0 ? 0x8000 : 0x0000);
    ASSERT_EQ(EncodeExtended(DecodeExtended(bytes)), bytes) << Hex(bytes);
  }
}

TEST(ExtendedFloat, ComputedValuesSurviveEncodeAndDecodeExactly) {
  std::mt19937_64 generator(0x4B4F564952ULL);
  std::uniform_real_distribution<long double> unit(-1.0L, 1.0L);
  // The upper limit keeps values finite. Near the lower one ldexp rounds to a denormal or zero
  // before the encoder sees the value, so exact equality still holds.
  std::uniform_int_distribution<int> powers(-16440, 16380);
  for (int i = 0; i < 100000; ++i) {
    const long double value = std::ldexp(unit(generator), powers(generator));
    const ExtendedBytes bytes = EncodeExtended(value);
    ASSERT_EQ(DecodeExtended(bytes), value) << Hex(bytes);
  }
  // Quarter steps from 0 to 2500 are exact in binary, as are the whole numbers.
  for (int sample = 0; sample <= 10000; ++sample) {
    const long double seconds = sample * 0.25L;
    ASSERT_EQ(DecodeExtended(EncodeExtended(seconds)), seconds);
    ASSERT_EQ(DecodeExtended(EncodeExtended(sample)), sample);
  }
}

}  // namespace
}  // namespace kovir
