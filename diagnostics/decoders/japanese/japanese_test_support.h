#pragma once

// Test support for the Suzuki and Mitsubishi decoders: each answer block's rows written out
// again, as the row lists give them, over the bytes of a test answer; a check that the decoder
// writes exactly those rows with those values and flags the rows it should.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::japanese_testing {

using testing::DecoderHarness;
using testing::PayloadBuilder;

// The bytes of a test answer, read as the row lists read them.
struct Bytes {
  std::array<std::uint8_t, AnswerBufferSize> at{};

  long double b(int k) const { return at[k]; }
  // u16(bk, bk+1): the first byte named is the high byte.
  long double u16(int k) const { return at[k] * 256 + at[k + 1]; }
  // bk * 65536 + bk+1 * 256 + bk+2.
  long double u24(int k) const { return at[k] * 65536 + at[k + 1] * 256 + at[k + 2]; }
  // bk and mask, kept in place.
  long double And(int k, int mask) const { return at[k] & mask; }
};

using Rows = std::vector<std::pair<std::size_t, long double>>;

// Rows first, first + 1, ... := bk and mask, one mask per row in the order listed.
inline void Masks(Rows& e, std::size_t first, const Bytes& p, int k,
                  std::initializer_list<int> masks) {
  for (int mask : masks) e.emplace_back(first++, p.And(k, mask));
}

// One answer block of one decoder, its rows written out over a test answer's bytes.
using BlockCase = testing::BlockCase<Rows (*)(const Bytes&)>;

inline std::set<std::size_t> RowSet(std::initializer_list<std::pair<std::size_t, std::size_t>> runs) {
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

inline PayloadBuilder AnswerOf(const Bytes& p, std::size_t length) {
  PayloadBuilder answer({});
  for (std::size_t k = 0; k < length; ++k) answer.Set(k, p.at[k]);
  return answer;
}

// Every listed row holds its value (as the 32-bit float the table stores), no other row is
// written, and exactly the expected rows are flagged received.
inline void CheckBlockCase(const BlockCase& c) {
  for (bool complement : {false, true}) {
    SCOPED_TRACE(complement ? "complement filling" : "pattern filling");
    const Bytes p = Filling(c.head, complement);
    DecoderHarness harness;
    harness.Decode(c.type, AnswerOf(p, c.length).Build());
    std::set<std::size_t> expectedRows;
    for (const auto& [row, value] : c.rows(p)) {
      expectedRows.insert(row);
      EXPECT_FLOAT_EQ(harness.Row(row), static_cast<float>(value)) << "row " << row;
    }
    EXPECT_EQ(harness.WrittenRows(), expectedRows);
    EXPECT_EQ(harness.ReceivedRows(), c.received);
  }
}

// The same block one byte short: the rows that read its last byte are neither written nor
// flagged, the others are.
inline void CheckBlockOneByteShort(const BlockCase& c) {
  const Bytes p = Filling(c.head, false);
  DecoderHarness harness;
  harness.Decode(c.type, AnswerOf(p, c.length - 1).Build());
  const std::size_t expected = c.rows(p).size();
  EXPECT_LT(harness.WrittenRows().size(), expected);
  for (std::size_t row : harness.ReceivedRows()) {
    EXPECT_TRUE(harness.WrittenRows().count(row)) << "row " << row << " flagged, not written";
  }
  for (std::size_t row : harness.WrittenRows()) {
    if (c.received.count(row)) {
      EXPECT_TRUE(harness.Received(row)) << "row " << row;
    }
  }
}

}  // namespace kovir::japanese_testing
