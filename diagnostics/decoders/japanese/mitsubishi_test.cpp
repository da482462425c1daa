/*
 * Checks the Mitsubishi decoders against a second, hand-written statement of their formulas. Each
 * block function takes the bytes of a test answer and returns the row numbers and values expected
 * from them; the case table joins it to a type, the answer's leading bytes, its length and the
 * rows to be flagged. Parameterized tests run that table through a fresh harness, at full length
 * and one byte short. Further tests pin single values, compare the rows of each type with the ECU
 * catalogue, feed answers that must be ignored, and follow the trouble code list. A formula change
 * in the decoder needs the matching change here.
 */
#include "diagnostics/decoders/japanese/mitsubishi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/japanese/japanese_test_support.h"
#include "diagnostics/engine/ecu_catalogue.h"

namespace kovir::mitsubishi_test {
namespace {

using japanese_testing::AnswerOf;
using japanese_testing::BlockCase;
using japanese_testing::Bytes;
using japanese_testing::CheckBlockCase;
using japanese_testing::CheckBlockOneByteShort;
using japanese_testing::Filling;
using japanese_testing::Masks;
using japanese_testing::RowSet;
using japanese_testing::Rows;
using testing::Block;
using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::ValueCase;

// ---------------------------------------------------------------------------------------------
// Every row of every block, written out again from the row lists.

Rows Engine1900Block01(const Bytes& p) {
  // b and u16 return long double, so these divisions keep their fraction: a word of 1001 gives
  // 125.125, not 125.
  return {{0, p.u16(4) / 8},
          {1, p.b(2) * 18.68L / 255},
          {2, p.b(6) * 1992.19L / 255},
          {3, 2 * p.b(3)}};
}
Rows Engine1900Block02(const Bytes& p) { return {{4, p.b(3) - 40}, {5, p.b(2) - 40}}; }
Rows Engine1900Block03(const Bytes& p) {
  return {{6, p.u16(2) * 0.49L / 255}, {7, p.b(6) * 159.38L / 255}};
}
Rows Engine1900Block04(const Bytes& p) {
  // The decoder's position list is spelled out row by row here, so a mistake in how positions
  // expand shows up as a wrong value.
  return {{8, p.b(4) * 4.98048L / 255},  {9, p.b(5) * 4.98048L / 255},
          {10, p.b(6) * 4.98048L / 255}, {11, p.b(2) * 4.98048L / 255},
          {12, p.b(4) * 4.98048L / 255}, {13, p.b(3) * 4.98048L / 255}};
}
Rows Engine1900Block05(const Bytes& p) {
  return {{14, p.b(2) - 20}, {15, p.b(3) * 65.28L / 255}, {16, p.b(5) - 20}, {17, p.b(6) - 20}};
}
Rows Engine1900Block07(const Bytes& p) {
  // With the pattern filling b[4] is 4 * 73 + 29 = 321, cut to 65, so row 18 expects 65 * 99.45 /
  // 255 - 49.92 = -24.57. The complement, 190, expects 24.18, so both signs are covered.
  return {{18, p.b(4) * 99.45L / 255 - 49.92L},
          {19, p.b(6) * 99.45L / 255 - 49.92L},
          {20, p.b(3) * 99.45L / 255 - 49.92L},
          {21, p.b(5) * 99.45L / 255 - 49.92L}};
}
Rows Engine1900Block08(const Bytes& p) {
  return {{22, p.b(3) * 89.65L / 255}, {23, 100 * p.b(4) / 255}};
}
Rows Engine1900Block0F(const Bytes& p) { return {{24, 100 * p.b(2) / 255}}; }
Rows Engine1900Block12(const Bytes& p) {
  return {{25, 100 * p.b(4) / 255}, {26, p.u16(2) * 0.31L / 255}};
}
Rows Engine1900Block1A(const Bytes& p) {
  return {{27, 100 * p.b(3) / 255}, {28, 100 * p.b(2) / 255}};
}
Rows Engine1900Block1D(const Bytes& p) {
  Rows e;
  // Masks handles one byte per call, so the list is split wherever the source byte changes, and
  // each call restates its first row: 29, 30-34, 35, 36, 37.
  Masks(e, 29, p, 5, {1});
  Masks(e, 30, p, 2, {8, 4, 64, 16, 128});
  Masks(e, 35, p, 3, {1});
  Masks(e, 36, p, 2, {2});
  Masks(e, 37, p, 5, {2});
  return e;
}
Rows Engine1900Block1E(const Bytes& p) {
  Rows e;
  Masks(e, 38, p, 2, {1, 32, 4, 2, 8});
  return e;
}

Rows Gearbox1930Block01(const Bytes& p) {
  return {{0, p.u16(2) / 2}, {1, p.b(4) * 4.98048L / 255}};
}
Rows Gearbox1930Block02(const Bytes& p) {
  Rows e = {{2, p.u16(3) / 2},        {3, p.u16(5) / 2},        {4, p.b(7) - 40},
            {5, p.b(8) * 33.15L / 255}, {6, 714 * p.b(9) / 255}, {7, p.b(10) - 51}};
  // Mask 64 is absent, so seven masks end at row 14.
  Masks(e, 8, p, 11, {1, 2, 4, 8, 16, 32, 128});
  return e;
}
Rows Gearbox1930Block03(const Bytes& p) {
  Rows e;
  // Byte n goes to row 15 + (n - 2): b[2] to row 15, b[7] to row 20.
  for (int n = 2; n <= 7; ++n) e.emplace_back(15 + (n - 2), 100 - 100 * p.b(n) / 255);
  return e;
}
Rows Gearbox1930Block04(const Bytes& p) {
  Rows e;
  // The first rows follow from the mask counts: two from 21, five from 23, eight from 28 up to 35.
  Masks(e, 21, p, 2, {2, 8});
  Masks(e, 23, p, 3, {2, 4, 8, 32, 128});
  Masks(e, 28, p, 4, {1, 2, 4, 8, 16, 32, 64, 128});
  return e;
}

Rows Gearbox1931Block03(const Bytes& p) {
  // The powers are written out instead of sharing the decoder's coefficient arrays, so a wrong
  // coefficient or a reversed order there would fail. At x = 100 row 1 is 23.44 - 138.7 + 319.3 -
  // 350.1 + 230.2 - 36.6 = 47.54.
  const long double x = p.b(15);
  return {{0, x},
          {1, 2.344e-9L * (x * x * x * x * x) - 1.387e-6L * (x * x * x * x) +
                  0.0003193L * (x * x * x) - 0.03501L * (x * x) + 2.302L * x - 36.6L},
          {2, 0.0000286L * (x * x * x) - 0.00951L * (x * x) + 1.46L * x - 30.1L},
          {3, 32 * p.b(2)},
          {4, 32 * (p.b(2) - 2)},
          {5, 64 * p.b(3)},
          {6, 64 * (p.b(3) - 2)},
          {7, p.b(6) / 100}};
}
Rows Gearbox1931Block10(const Bytes& p) {
  // Row 8 is the lower 16 bits of row 9: bytes 1, 2, 3 from b[29] give 515 and 66051. A 24-bit
  // whole number fits a 32-bit float exactly, so nothing is lost in storing it.
  return {{8, p.u16(30)}, {9, p.b(29) * 65536 + p.b(30) * 256 + p.b(31)}};
}
Rows Gearbox1931Block05(const Bytes& p) {
  // Rows 10 and 12 share one word and rows 11 and 13 another, once scaled by 0.001 and once raw.
  return {{10, p.u16(8) * 0.001L}, {11, p.u16(2) * 0.001L}, {12, p.u16(8)},
          {13, p.u16(2)},          {14, p.And(15, 16)},      {15, p.And(16, 16)}};
}
Rows Gearbox1931Block06(const Bytes& p) {
  return {{16, p.And(3, 8)}, {17, p.And(2, 16)}, {18, p.And(3, 8)}, {19, p.b(4) + 1}};
}
Rows Gearbox1931Block07(const Bytes& p) {
  Rows e;
  // The repeated mask 1 is intended by the row list: rows 26 and 27 expect the same bit.
  Masks(e, 20, p, 2, {16, 32, 64, 128, 4, 8, 1, 1});
  Masks(e, 28, p, 4, {1, 16, 64});
  return e;
}

Rows Abs1960Block01(const Bytes& p) {
  return {{0, p.u16(2) * 0.01L}, {1, p.u16(4) * 0.01L}, {2, p.u16(6) * 0.01L},
          {3, p.u16(8) * 0.01L}};
}

Rows Awd1970Block16(const Bytes& p) {
  // The two rows read the same byte but cross zero at different points: row 0 at 127, since 127 *
  // 30.6 / 255 = 15.24, and row 1 at 128.
  return {{0, p.b(3) * 30.6L / 255 - 15.24L}, {1, (p.b(3) - 128) / 8}};
}
Rows Awd1970Block01(const Bytes& p) {
  Rows e = {{2, p.b(7) * 3.06L / 255}, {3, 3 * p.b(7) / 255}, {6, p.b(2)}};
  Masks(e, 7, p, 2, {1, 2, 4});
  return e;
}
Rows Awd1970Block0D(const Bytes& p) {
  // Row 4 reads the highest byte, b[11], so this low row is among the first to be lost when the
  // answer is short.
  return {{4, p.b(11)},
          {5, p.b(4)},
          {26, p.And(2, 1)},
          {27, p.And(3, 1)},
          {28, p.b(5) / 10},
          {29, p.And(6, 1)},
          {30, (p.b(7) * 65536 + p.b(8) * 256 + p.b(9)) / 10},
          {31, p.b(10) / 2 - 40}};
}
Rows Awd1970Block04(const Bytes& p) {
  // With the pattern filling b[2] and b[3] are 175 and 248, a word of 45048, so row 10 expects
  // (45048 - 4096) / 2 = 20476.
  return {{10, (p.u16(2) - 4096) / 2}, {11, (p.u16(4) - 4096) / 2}, {12, p.b(6)}};
}
Rows Awd1970Block05(const Bytes& p) {
  // Row 13 divides by 256, unlike the 255 of the other percentage-like rows, and row 14 takes b[3]
  // as the high byte.
  return {{13, 100 * p.b(2) / 256}, {14, p.b(3) * 256 + p.b(2)}};
}
Rows Awd1970Block07(const Bytes& p) {
  return {{15, p.u16(2) / 2},    {16, p.u16(4) / 2},    {17, p.u16(6) / 2},
          {18, p.u16(8) / 2},    {19, p.u16(10) / 100}, {20, p.u16(12) / 100},
          {21, p.u16(14) / 100}, {22, p.u16(16) / 100}};
}
Rows Awd1970Block0A(const Bytes& p) {
  // The word is centred on 32768 and the two bytes on 128; raw values below the centre give
  // negative rows.
  return {{23, (p.u16(2) - 32768) / 100}, {24, (p.b(4) - 128) / 10}, {25, (p.b(5) - 128) / 10}};
}
Rows Awd1970Block13(const Bytes& p) {
  return {{32, p.And(2, 1)}, {33, p.u16(3) / 64}, {34, p.u16(5) / 64}};
}
Rows Awd1970Block30(const Bytes& p) {
  return {{35, (p.b(4) * 65536 + p.b(5) * 256 + p.b(6)) / 10}};
}

Rows Cluster1990BlockA3(const Bytes& p) { return {{0, (p.b(4) - 14) * 0.88L}}; }
Rows Cluster1990BlockAD(const Bytes& p) {
  // Low byte first, the reverse of u24, which is why the sum is written out.
  return {{1, p.b(2) + p.b(3) * 256 + p.b(4) * 65536}};
}

// Every Mitsubishi block flags the rows it writes.
const BlockCase MitsubishiBlockCases[] = {
    {"Type1900Block01", 1900, {0x61, 0x01}, 7, Engine1900Block01, RowSet({{0, 3}})},
    {"Type1900Block02", 1900, {0x61, 0x02}, 4, Engine1900Block02, RowSet({{4, 5}})},
    {"Type1900Block03", 1900, {0x61, 0x03}, 7, Engine1900Block03, RowSet({{6, 7}})},
    {"Type1900Block04", 1900, {0x61, 0x04}, 7, Engine1900Block04, RowSet({{8, 13}})},
    {"Type1900Block05", 1900, {0x61, 0x05}, 7, Engine1900Block05, RowSet({{14, 17}})},
    {"Type1900Block07", 1900, {0x61, 0x07}, 7, Engine1900Block07, RowSet({{18, 21}})},
    {"Type1900Block08", 1900, {0x61, 0x08}, 5, Engine1900Block08, RowSet({{22, 23}})},
    {"Type1900Block0F", 1900, {0x61, 0x0F}, 3, Engine1900Block0F, RowSet({{24, 24}})},
    {"Type1900Block12", 1900, {0x61, 0x12}, 5, Engine1900Block12, RowSet({{25, 26}})},
    {"Type1900Block1A", 1900, {0x61, 0x1A}, 4, Engine1900Block1A, RowSet({{27, 28}})},
    {"Type1900Block1D", 1900, {0x61, 0x1D}, 6, Engine1900Block1D, RowSet({{29, 37}})},
    {"Type1900Block1E", 1900, {0x61, 0x1E}, 3, Engine1900Block1E, RowSet({{38, 42}})},
    {"Type1930Block01", 1930, {0x61, 0x01}, 5, Gearbox1930Block01, RowSet({{0, 1}})},
    {"Type1930Block02", 1930, {0x61, 0x02}, 12, Gearbox1930Block02, RowSet({{2, 14}})},
    {"Type1930Block03", 1930, {0x61, 0x03}, 8, Gearbox1930Block03, RowSet({{15, 20}})},
    {"Type1930Block04", 1930, {0x61, 0x04}, 5, Gearbox1930Block04, RowSet({{21, 35}})},
    {"Type1931Block03", 1931, {0x61, 0x03}, 16, Gearbox1931Block03, RowSet({{0, 7}})},
    {"Type1931Block10", 1931, {0x61, 0x10}, 32, Gearbox1931Block10, RowSet({{8, 9}})},
    {"Type1931Block05", 1931, {0x61, 0x05}, 17, Gearbox1931Block05, RowSet({{10, 15}})},
    {"Type1931Block06", 1931, {0x61, 0x06}, 5, Gearbox1931Block06, RowSet({{16, 19}})},
    {"Type1931Block07", 1931, {0x61, 0x07}, 5, Gearbox1931Block07, RowSet({{20, 30}})},
    {"Type1960Block01", 1960, {0x61, 0x01}, 10, Abs1960Block01, RowSet({{0, 3}})},
    {"Type1970Block16", 1970, {0x61, 0x16}, 4, Awd1970Block16, RowSet({{0, 1}})},
    {"Type1970Block01", 1970, {0x61, 0x01}, 8, Awd1970Block01, RowSet({{2, 3}, {6, 9}})},
    {"Type1970Block0D", 1970, {0x61, 0x0D}, 12, Awd1970Block0D, RowSet({{4, 5}, {26, 31}})},
    {"Type1970Block04", 1970, {0x61, 0x04}, 7, Awd1970Block04, RowSet({{10, 12}})},
    {"Type1970Block05", 1970, {0x61, 0x05}, 4, Awd1970Block05, RowSet({{13, 14}})},
    {"Type1970Block07", 1970, {0x61, 0x07}, 18, Awd1970Block07, RowSet({{15, 22}})},
    {"Type1970Block0A", 1970, {0x61, 0x0A}, 6, Awd1970Block0A, RowSet({{23, 25}})},
    {"Type1970Block13", 1970, {0x61, 0x13}, 7, Awd1970Block13, RowSet({{32, 34}})},
    {"Type1970Block30", 1970, {0x61, 0x30}, 7, Awd1970Block30, RowSet({{35, 35}})},
    {"Type1990BlockA3", 1990, {0x61, 0xA3}, 5, Cluster1990BlockA3, RowSet({{0, 0}})},
    {"Type1990BlockAD", 1990, {0x61, 0xAD}, 5, Cluster1990BlockAD, RowSet({{1, 1}})},
};

// Carries no state of its own; it ties the tests below to the block table, so a new table entry is
// run by both of them.
class MitsubishiBlocks : public ::testing::TestWithParam<BlockCase> {};

// Two fillings are needed for the flag rows. In the pattern b[2] is 0xAF, where mask 16 gives 0;
// in the complement it is 0x50, where the same mask gives 16. A single filling could not tell a
// wrong mask from a clear bit.
TEST_P(MitsubishiBlocks, WritesAndFlagsEveryRowFromItsFormula) {
  CheckBlockCase(GetParam());
}

// This relies on each length in the table being the highest byte read plus one. Cutting the last
// byte must then cost at least one row; with spare bytes in the length the row count would not
// drop and the check would fail.
TEST_P(MitsubishiBlocks, AnswerOneByteShortFlagsOnlyTheRowsItCarries) {
  CheckBlockOneByteShort(GetParam());
}

// The case name becomes the test name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Mitsubishi, MitsubishiBlocks, ::testing::ValuesIn(MitsubishiBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Together the blocks of a type fill exactly its rows, each row from one local identifier.
TEST(Mitsubishi, BlocksOfATypeFillExactlyItsRows) {
  // Rows already claimed, by type, gathered over all the blocks of that type.
  std::map<std::int32_t, std::set<std::size_t>> filled;
  for (const BlockCase& c : MitsubishiBlockCases) {
    // A fresh harness for each block, so that WrittenRows holds this block's rows and not those of
    // earlier ones.
    DecoderHarness harness;
    harness.Decode(c.type, AnswerOf(Filling(c.head, false), c.length).Build());
    for (std::size_t row : harness.WrittenRows()) {
      // insert reports false when another block of the type has already filled the row.
      EXPECT_TRUE(filled[c.type].insert(row).second) << c.name << " row " << row;
    }
  }
  // Stops here if a type has no block in the table, since the loop below visits just the types it
  // finds.
  ASSERT_EQ(filled.size(), 6u);
  for (const auto& [type, rows] : filled) {
    // The catalogue's count sets the last row expected: type 1960 fills rows 0 to 3 and so needs a
    // count of 4. Adding a row to a decoder means keeping the catalogue in step.
    const auto count = static_cast<std::size_t>(GetEcuParamCount(type));
    EXPECT_EQ(rows, RowSet({{0, count - 1}})) << type;
  }
}

// ---------------------------------------------------------------------------------------------
// Single values.

PayloadBuilder Answer61(std::initializer_list<std::uint8_t> bytes) {
  // The caller gives the whole answer including its first byte, so answers that start with 0x7F
  // are built here too.
  PayloadBuilder answer(bytes);
  return answer;
}

// Takes a type, an answer, one row and the value that row must hold.
class MitsubishiValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(MitsubishiValues, RowHoldsTheValue) {
  const ValueCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  // Compared exactly, not within a tolerance, so fractional expectations are written as float
  // literals such as 47.54f.
  EXPECT_EQ(harness.Row(c.row), c.value);
}

// What a row reads as long as nothing was written to it. Cases that expect it show that an answer
// was ignored, which a plain 0 could not, as 0 is also a valid result.
constexpr float Untouched = DecoderHarness::Untouched;

// The inputs are chosen at ends and for byte order. Distinct bytes make a swapped order visible:
// 1, 2, 3 is 66051 with the high byte first and 197121 with the low byte first.
const ValueCase MitsubishiValueCases[] = {
    {"Type1900Row4", 1900, Answer61({0x61, 0x02, 0x00, 0x00}), 4, -40},
    {"Type1900Row5", 1900, Answer61({0x61, 0x02, 0x00, 0x00}), 5, -40},
    {"Type1930Row15Of255", 1930, Block(0x03, 8).Set(2, 0xFF), 15, 0},
    {"Type1930Row15Of0", 1930, Block(0x03, 8).Set(2, 0x00), 15, 100},
    {"Type1931Row1Of100", 1931, Block(0x03, 16).Set(15, 100), 1, 47.54f},
    {"Type1931Row1Of0", 1931, Block(0x03, 16).Set(15, 0), 1, -36.6f},
    {"Type1931Row2Of0", 1931, Block(0x03, 16).Set(15, 0), 2, -30.1f},
    {"Type1931Row3Of0", 1931, Block(0x03, 16).Set(2, 0), 3, 0},
    {"Type1931Row4Of0", 1931, Block(0x03, 16).Set(2, 0), 4, -64},
    {"Type1931Row9HighByteFirst", 1931, Block(0x10, 32).Set(29, 1).Set(30, 2).Set(31, 3), 9,
     66051},
    {"Type1970Row1", 1970, Answer61({0x61, 0x16, 0x00, 0x00}), 1, -16},
    {"Type1970Row23", 1970, Answer61({0x61, 0x0A, 0x00, 0x00}), 23, -327.68f},
    {"Type1970Row14LowByteFirst", 1970, Answer61({0x61, 0x05, 0x34, 0x12}), 14, 4660},
    {"Type1990Row1LowByteFirst", 1990, Answer61({0x61, 0xAD, 0x01, 0x02, 0x03}), 1, 197121},
    {"Type1990Row0", 1990, Answer61({0x61, 0xA3, 0x00, 0x00, 0x00}), 0, -12.32f},
    {"Type1960Ignores61_02", 1960, Block(0x02, 10).Set(2, 7), 0, Untouched},
    {"Type1990Ignores61_01", 1990, Block(0x01, 10).Set(4, 7), 0, Untouched},
    {"Type1900NegativeAnswer", 1900, Answer61({0x7F, 0x21, 0x12}), 0, Untouched},
};

INSTANTIATE_TEST_SUITE_P(Mitsubishi, MitsubishiValues, ::testing::ValuesIn(MitsubishiValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The row holds 47.54 rounded to a 32-bit float, which shows as 47.5400009155273 with 15
// significant digits.
TEST(Mitsubishi, Type1931Row1IsTheStoredFloatOf47_54) {
  DecoderHarness harness;
  harness.Decode(1931, Block(0x03, 16).Set(15, 100).Build());
  char text[32];
  // Widening to double keeps the float's rounding error, and 15 digits are enough to show it; a
  // row kept as a double would print 47.54.
  std::snprintf(text, sizeof text, "%.15g", static_cast<double>(harness.Row(1)));
  EXPECT_STREQ(text, "47.5400009155273");
}

TEST(Mitsubishi, Type1900Block1DWritesItsMasksAndFlagsEveryRow) {
  DecoderHarness harness;
  harness.Decode(1900, Answer61({0x61, 0x1D, 0xFF, 0x00, 0x00, 0x00}).Build());
  // With just b[2] set, the six rows that read it hold their mask values, while rows 29, 35 and 37
  // read b[5] and b[3] and hold 0.
  const std::vector<float> expected = {0, 8, 4, 64, 16, 128, 0, 2, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(harness.Row(29 + i), expected[i]) << "row " << 29 + i;
  }
  // Rows holding 0 are flagged as well: the flag says that the byte arrived, not that the bit is
  // set.
  EXPECT_EQ(harness.ReceivedRows(), RowSet({{29, 37}}));
}

TEST(Mitsubishi, Type1960Answer61_02ChangesAndFlagsNothing) {
  DecoderHarness harness;
  // Type 1960 has a block for local identifier 01 but none for 02, so even a long enough answer
  // must leave no trace.
  harness.Decode(1960, Block(0x02, 10).Set(2, 0xFF).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
  EXPECT_TRUE(harness.ReceivedRows().empty());
}

// A short answer flags only the rows it carries: 61 0D of 1970 without b[7]..b[11].
TEST(Mitsubishi, ShortAnswerFlagsOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // Seven bytes end at b[6]. Rows 4, 30 and 31 need b[11], b[7]-b[9] and b[10] and drop out, while
  // row 5 from b[4] survives although row 4 does not. Row 28 is 50 / 10 = 5.
  harness.Decode(1970, Block(0x0D, 7).Set(5, 50).Build());
  EXPECT_EQ(harness.ReceivedRows(), (std::set<std::size_t>{5, 26, 27, 28, 29}));
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{5, 26, 27, 28, 29}));
  EXPECT_EQ(harness.Row(28), 5.0f);
}

TEST(Mitsubishi, OtherAnswersWriteNothing) {
  for (const BlockCase& c : MitsubishiBlockCases) {
    DecoderHarness harness;
    harness.Decode(c.type, Answer61({0x7F, 0x21, 0x12}).Build());
    auto other = Filling(c.head, false);
    // Local identifier and length still match the block, so the first byte alone must keep the
    // answer from being decoded.
    other.at[0] = 0x62;
    harness.Decode(c.type, AnswerOf(other, c.length).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.name;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.name;
    // Neither answer may reach the trouble code list. The checks come after both decodes, so a
    // trace left by either one fails here.
    EXPECT_TRUE(harness.display.shownCodes.empty()) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Trouble codes.

TEST(Mitsubishi, TroubleCodesListedFromAnswer58) {
  for (std::int32_t type : {1900, 1930, 1931, 1960, 1970, 1990}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    // Bytes 0x01 0x23 are shown as the digits 0123; the closing 0xA0 does not appear in the text.
    // No descriptions are loaded yet, so the unknown-error wording is expected.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x23, 0xA0}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MA : 0123 - Неизвестная ошибка"}));
    // Now a description starts with the same four digits and is shown after the prefix. The
    // neighbouring 0124 entry makes sure the match is on the code and not just on the first or
    // last text.
    harness.dtcTexts = {"0123 Датчик положения дроссельной заслонки", "0124 Другая"};
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x23, 0xA0}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MA : 0123 Датчик положения дроссельной заслонки"}));
    // An answer with no code empties the shown list.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    // The previous decode left one entry, so an empty list proves that it was cleared. The row
    // checks after it cover all three answers: trouble codes never touch the parameter rows.
    EXPECT_TRUE(harness.display.shownCodes.empty());
    EXPECT_TRUE(harness.WrittenRows().empty());
    EXPECT_TRUE(harness.ReceivedRows().empty());
  }
}

}  // namespace
}  // namespace kovir::mitsubishi_test
