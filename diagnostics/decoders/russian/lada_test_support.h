#pragma once

// What the LADA decoder tests share: answers to build, the formulas' notation written out again,
// and the parameterised fixtures (their tests are in lada_test.cpp; every LADA test file
// instantiates them with its own cases).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::lada_testing {

using testing::Block;
using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::ValueCase;

// A 62 answer with the data identifier hi lo and every byte up to `length` - 1 present.
inline PayloadBuilder Did(std::uint8_t high, std::uint8_t low, std::size_t length) {
  PayloadBuilder answer({0x62, high, low});
  answer.Length(length);
  return answer;
}

// The bytes of a test answer. The formulas below are written out again from the row lists, with
// their own notation helpers, so that a wrong byte, sign form, word order or factor in a decoder
// table shows up as a wrong value.
struct Bytes {
  std::array<std::uint8_t, AnswerBufferSize> at{};

  long double b(int k) const { return at[k]; }
  long double W(int k) const { return at[k] * 256 + at[k + 1]; }
  long double WL(int k) const { return at[k] + at[k + 1] * 256; }
  long double SW(int k) const { return W(k) >= 32768 ? W(k) - 65536 : W(k); }
  long double S255(int k) const { return at[k] < 128 ? at[k] : at[k] - 255.0L; }
  long double Bit(int k, int mask) const { return at[k] & mask; }
  long double P7(int k) const { return (at[k + 1] & 0x7F) * 128 + (at[k] & 0x7F); }
  long double U32(int k) const { return W(k) * 65536 + W(k + 2); }
  long double L32(int k) const { return U32(k) >= 2147483648.0L ? U32(k) - 4294967296.0L : U32(k); }
};

using Rows = std::vector<std::pair<std::size_t, long double>>;

// Rows first, first + 1, ... := b[k] & mask, one mask per row.
inline void Bits(Rows& e, std::size_t first, const Bytes& p, int k,
                 std::initializer_list<int> masks) {
  for (int mask : masks) e.emplace_back(first++, p.Bit(k, mask));
}
inline void AllBits(Rows& e, std::size_t first, const Bytes& p, int k) {
  Bits(e, first, p, k, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
}

// One answer block of one decoder, its rows written out over a test answer's bytes.
using BlockCase = testing::BlockCase<Rows (*)(const Bytes&)>;

inline std::set<std::size_t> Runs(std::initializer_list<std::pair<std::size_t, std::size_t>> runs) {
  std::set<std::size_t> rows;
  for (auto [first, last] : runs) {
    for (std::size_t row = first; row <= last; ++row) rows.insert(row);
  }
  return rows;
}

// Two fillings: a pattern that makes neighbouring bytes differ, and its complement, so that every
// byte is read once with its high bit set and once without.
inline Bytes Filling(const std::vector<std::uint8_t>& head, bool complement) {
  Bytes p;
  for (std::size_t k = 0; k < p.at.size(); ++k) {
    const auto pattern = static_cast<std::uint8_t>(k * 73 + 29);
    p.at[k] = complement ? static_cast<std::uint8_t>(~pattern) : pattern;
  }
  std::copy(head.begin(), head.end(), p.at.begin());
  return p;
}

class LadaBlocks : public ::testing::TestWithParam<BlockCase> {};

// Single values from the row lists' own examples.
class LadaValues : public ::testing::TestWithParam<ValueCase> {};

}  // namespace kovir::lada_testing
