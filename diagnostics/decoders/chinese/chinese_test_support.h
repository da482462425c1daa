#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::testing {

// A byte pattern that gives every position its own value, so that a row that reads the wrong
// byte shows.
constexpr std::uint8_t Pattern(std::size_t k) { return static_cast<std::uint8_t>(k * 7 + 3); }
constexpr long double PatternWord(std::size_t k) { return Pattern(k) * 256.0L + Pattern(k + 1); }
constexpr long double PatternWordLow(std::size_t k) {
  return Pattern(k) + Pattern(k + 1) * 256.0L;
}

// An answer 61 `id` whose bytes 2 .. length-1 carry the pattern.
inline PayloadBuilder PatternAnswer(std::uint8_t id, std::size_t length) {
  PayloadBuilder answer({0x61, id});
  for (std::size_t k = 2; k < length; ++k) answer.Set(k, Pattern(k));
  return answer;
}

// One row of one ECU type after one answer, its value the formula's exact value (the stored
// float holds it within one unit in the last place).
struct RowCaseWithinUlp {
  std::string name;
  std::int32_t type;
  PayloadBuilder answer;
  std::size_t row;
  long double expected;
};

inline void PrintTo(const RowCaseWithinUlp& c, std::ostream* out) {
  *out << c.name << " (type " << c.type << ", row " << c.row << ")";
}

inline std::string RowCaseName(const ::testing::TestParamInfo<RowCaseWithinUlp>& info) {
  return info.param.name;
}

// The stored value is a 32-bit float: equal to the expected value within one unit in the last
// place.
inline ::testing::AssertionResult WithinOneUlp(float actual, long double expected) {
  const float want = static_cast<float>(expected);
  if (actual == want || std::nextafter(want, actual) == actual) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "row holds " << actual << ", expected " << want;
}

// Decodes the case's answer with its type and checks its row.
inline void CheckRowCase(const RowCaseWithinUlp& c) {
  DecoderHarness harness;
  const auto answer = c.answer.Build();
  harness.Decode(c.type, answer);
  EXPECT_TRUE(harness.written.test(c.row)) << "row " << c.row << " not written";
  EXPECT_TRUE(WithinOneUlp(harness.Row(c.row), c.expected));
}

}  // namespace kovir::testing
