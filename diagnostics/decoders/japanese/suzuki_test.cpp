/*
 * Tests the Suzuki decoders by feeding raw answers to a DecoderHarness and reading back the rows
 * written and the codes shown. The expected rows of a block come from functions written separately
 * from the decoder tables, so a wrong byte, factor or row number on one side shows up as a
 * difference. SuzukiBlockCases ties these functions to a type, an answer head and a length, and
 * feeds the parameterised block tests as well as two loops over all types. SuzukiValueCases pins
 * single results as plain numbers, and the remaining tests cover ignored answers, short answers
 * and the code list of answer 58.
 */
#include "diagnostics/decoders/japanese/suzuki.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/japanese/japanese_test_support.h"
#include "diagnostics/engine/ecu_catalogue.h"

namespace kovir::suzuki_test {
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

Rows GrandVitaraEngine00(const Bytes& p) {
  // The row numbers are spelled out instead of counted, so a formula dropped from or inserted into
  // a run of the decoder table shifts its rows and fails here. Types 2100 and 2101 both use this
  // function.
  Rows e = {{0, p.b(13)},
            {1, 100 * p.b(15) / 255},
            {2, p.b(16) - 40},
            {3, 2 * p.b(17) / 256},
            {4, 2 * p.b(18) / 256},
            {5, p.b(21)},
            {6, p.u16(22) / 4},
            {7, p.b(24)},
            {8, p.b(25) / 2 - 64},
            {9, p.b(26) - 40},
            {10, p.u16(27) * 3.6L / 100},
            {11, p.b(31) * 1.275L / 255},
            {12, p.b(32) * 1.275L / 255},
            {13, 2000 * p.b(37) / 255},
            {14, 5 * p.b(38) / 255},
            {15, 100 * p.b(38) / 255},
            {16, p.u16(39) / 1000},
            {17, p.b(43) * 127.5L / 255},
            {18, 100 * p.b(44) / 255},
            {19, 200 * p.b(49) / 255 - 100},
            {20, 20 * p.b(51) / 255},
            {21, 100 * p.b(52) / 255},
            {22, 100 * p.b(54) / 255},
            {23, 100 * p.b(56) / 255}};
  // Masks adds one expected row per mask, beginning at the given row: b[67] fills rows 24 and 25,
  // so the next call has to start at 26.
  Masks(e, 24, p, 67, {2, 64});
  Masks(e, 26, p, 68, {2, 4, 16});
  Masks(e, 29, p, 69, {2, 4});
  Masks(e, 31, p, 70, {64});
  return e;
}

Rows Engine2100Block01(const Bytes& p) {
  // Rows 34 and 35 read the same byte, first its bit of weight 2 and then the whole of b[47].
  Rows e = {{32, p.b(9)}, {33, p.b(14)}, {34, p.And(47, 2)}, {35, p.b(47)}};
  Masks(e, 36, p, 48, {1, 2, 16});
  Masks(e, 39, p, 49, {1, 2, 16});
  Masks(e, 42, p, 50, {1, 2, 128});
  return e;
}

Rows Engine2101Block02(const Bytes& p) {
  Rows e;
  // The row follows from the distance to the first byte: n = 12 gives row 32 + 2 = 34. The loop
  // ends at row 35, and the list below goes on at 36.
  for (int n = 10; n <= 13; ++n) e.emplace_back(32 + (n - 10), 5 * p.b(n) / 255);
  e.insert(e.end(), {{36, 100 * p.b(14) / 255},
                     {37, 100 * p.b(15) / 255},
                     {38, 102 * p.b(24) / 255 - 2000},
                     {39, 128 * p.b(27) / 255},
                     {40, 100 * p.b(28) / 255},
                     {41, 100 * p.b(29) / 255},
                     {42, 20 * p.b(34) / 255},
                     {43, p.And(37, 8)},
                     {44, p.And(38, 32)}});
  return e;
}

Rows Engine2102Block00(const Bytes& p) {
  // Rows 6 to 9 read b[38], b[31], b[32] and b[37] in that order, which pins a list that does not
  // follow the byte positions.
  return {{0, p.b(16) - 40},
          {1, p.u16(22) / 4},
          {2, p.b(24)},
          {3, p.b(25) / 2 - 64},
          {4, p.b(26) - 40},
          {5, p.u16(27) * 3.6L / 100},
          {6, 100 * p.b(38) / 255},
          {7, p.b(31) * 1.275L / 255},
          {8, p.b(32) * 1.275L / 255},
          {9, 2000 * p.b(37) / 255},
          {10, p.u16(39) / 1000},
          {11, 20 * p.b(51) / 255},
          {12, 100 * p.b(54) / 255}};
}

Rows Engine2103Block00(const Bytes& p) {
  Rows e = {{0, p.b(13)}, {1, p.b(14)}, {2, 100 * p.b(15) / 255}, {3, p.b(16) - 40}};
  // b[17] to b[20] fill rows 4 to 7, so the list after the loop starts at 8.
  for (int n = 17; n <= 20; ++n) e.emplace_back(4 + (n - 17), 2 * p.b(n) / 256);
  e.insert(e.end(), {{8, p.b(21)},
                     {9, p.u16(22) / 4},
                     {10, p.b(24)},
                     {11, p.b(25) / 2 - 64},
                     {12, p.b(26) - 40},
                     {13, p.u16(27) / 100},
                     {14, 100 * p.b(29) / 255}});
  // b[31] to b[34] fill rows 15 to 18, and the list goes on at 19 with b[37].
  for (int n = 31; n <= 34; ++n) e.emplace_back(15 + (n - 31), p.b(n) * 1.275L / 255);
  e.insert(e.end(), {{19, 2000 * p.b(37) / 255},
                     {20, 5 * p.b(38) / 255},
                     {21, p.u16(39) / 1000},
                     {22, p.u16(41) / 1000},
                     {23, p.b(43) * 127.5L / 255},
                     {24, 100 * p.b(44) / 255},
                     {25, p.u16(45)},
                     {26, 20 * p.b(51) / 255},
                     {27, 100 * p.b(52) / 255},
                     {28, 100 * p.b(54) / 255},
                     {29, p.b(55) * 19.922L / 255 - 10},
                     {30, 100 * p.b(56) / 255},
                     {31, p.b(58) - 40}});
  return e;
}

Rows Engine2103Block02(const Bytes& p) {
  Rows e;
  for (int n = 10; n <= 13; ++n) e.emplace_back(32 + (n - 10), 5 * p.b(n) / 255);
  // b[24] is scaled by 9200 and b[27] is divided by 256 here, against 102 and 255 in
  // Engine2101Block02, so the two blocks need separate functions although they read many of the
  // same bytes.
  e.insert(e.end(), {{36, 100 * p.b(14) / 255},
                     {37, 100 * p.b(15) / 255},
                     {38, 90 * p.b(21) / 255 - 45},
                     {39, 9200 * p.b(24) / 255 - 2000},
                     {40, 128 * p.b(27) / 256},
                     {41, 100 * p.b(28) / 255},
                     {42, 100 * p.b(29) / 255},
                     {43, p.u16(31) / 256 - 128},
                     {44, 20 * p.b(34) / 255},
                     {45, p.u16(35) / 256 - 128},
                     {46, p.And(37, 8)}});
  return e;
}

Rows Gearbox2120Block00(const Bytes& p) {
  Rows e = {{0, p.b(9)},
            {1, 100 * p.b(11) / 255},
            {2, 50 * p.b(12)},
            {3, 50 * p.b(13)},
            {4, p.b(14)},
            {5, 20 * p.b(15) / 255},
            {6, p.b(16) - 40},
            {7, 100 * p.b(20) / 255},
            {8, 128 * p.b(21) / 255},
            {9, 128 * p.b(22) / 255},
            {10, 25 * p.b(27) - 3200},
            {11, p.b(29) - 40},
            {12, p.b(30)},
            {13, 128 * p.b(31) / 255},
            {14, 128 * p.b(32) / 255},
            {15, p.u16(37) / 4},
            {16, p.b(39) - 40},
            {17, 510 * p.b(41) / 255 - 100},
            {18, 510 * p.b(42) / 255 - 100}};
  Masks(e, 19, p, 46, {16, 32, 64});
  // The mask 252 covers six bits but takes one row, 24, so the flags of b[48] start at 25.
  Masks(e, 22, p, 47, {1, 2, 252});
  Masks(e, 25, p, 48, {1, 2, 8, 16, 128});
  Masks(e, 30, p, 49, {1, 2, 8, 16, 128});
  Masks(e, 35, p, 50, {1, 2, 4, 32, 64, 128});
  Masks(e, 41, p, 51, {1, 2, 4, 32});
  return e;
}

Rows Bcm2130Block08(const Bytes& p) {
  Rows e = {{0, p.b(9)}};
  // The start rows advance by the number of masks before them: 4, 5 and 5 masks after row 1 lead
  // to the starts 5, 10 and 15.
  Masks(e, 1, p, 22, {16, 128, 7, 96});
  Masks(e, 5, p, 23, {1, 32, 64, 6, 24});
  Masks(e, 10, p, 24, {1, 2, 4, 32, 24});
  Masks(e, 15, p, 25, {1});
  return e;
}

Rows Bcm2131Block08(const Bytes& p) {
  Rows e = {{0, p.b(9)},
            {1, 100 * p.b(10) / 255},
            {2, 100 * p.b(11) / 255},
            {3, p.b(12) - 40},
            {4, 20 * p.b(16) / 255},
            {5, p.b(17) - 40},
            {6, p.u16(18) / 4},
            {7, 3570 * p.b(22) / 255},
            {8, 51 * p.b(23) / 255}};
  // b[30] gives row 9 and the next flags come from b[32]; no row is expected for b[31].
  Masks(e, 9, p, 30, {4});
  Masks(e, 10, p, 32, {1, 4, 16, 32, 64});
  Masks(e, 15, p, 33, {2, 4, 8, 16, 32, 64});
  Masks(e, 21, p, 34, {1, 2, 4, 8, 16, 64});
  Masks(e, 27, p, 35, {4, 8, 32, 64, 128});
  Masks(e, 32, p, 36, {1, 16});
  return e;
}

Rows Bcm2131Block09(const Bytes& p) {
  Rows e;
  for (int n = 10; n <= 13; ++n) e.emplace_back(34 + (n - 10), p.b(n) * 349.35L / 255);
  // For row 39 the upper half of the byte is masked and shifted down to 0 to 15: 0xA5 & 240 is
  // 160, and 160 >> 4 is 10. Rows 40 and 41 expect the same bit of b[15].
  e.insert(e.end(), {{38, p.And(14, 15)},
                     {39, (p.at[14] & 240) >> 4},
                     {40, p.And(15, 16)},
                     {41, p.And(15, 16)}});
  // Each row joins three bytes, the first one weighted 65536. For i = 3 the start is 16 + 9 = 25,
  // so row 45 reads b[25] to b[27].
  for (int i = 0; i < 4; ++i) {
    const int n = 16 + 3 * i;
    e.emplace_back(42 + i, p.b(n) * 65536 + p.b(n + 1) * 256 + p.b(n + 2));
  }
  return e;
}

Rows Climate2140Block08(const Bytes& p) {
  // Row 0 moves by 0.5 per step from 16.5, so b[9] = 10 gives 21.5.
  Rows e = {{0, p.b(9) * 0.5L + 16.5L}};
  for (int n = 10; n <= 12; ++n) e.emplace_back(1 + (n - 10), p.b(n) * 76.5L / 255 - 29);
  e.insert(e.end(), {{4, 143 * p.b(13) / 255 - 23},
                     {5, p.b(14) * 4447.2L / 255},
                     {6, p.b(17)},
                     {7, p.b(18)},
                     {8, p.b(19)},
                     {9, 5 * p.b(22) / 255},
                     {10, 5 * p.b(23) / 255}});
  Masks(e, 11, p, 27, {1, 2});
  Masks(e, 13, p, 28, {4});
  Masks(e, 14, p, 29, {1, 2, 4, 8, 16});
  // The mask 15 keeps the low four bits of b[30] together in one row, 19, the last of the type.
  Masks(e, 19, p, 30, {15});
  return e;
}

Rows Climate2141Block08(const Bytes& p) {
  // The brackets in row 0 matter, since the 1 comes off before the halving: b[9] = 3 gives 2 * 0.5
  // + 15 = 16. Rows 3 and 19 expect the same bit of b[12].
  Rows e = {{0, (p.b(9) - 1) * 0.5L + 15},
            {1, p.b(10)},
            {2, p.b(11)},
            {3, p.And(12, 2)},
            {4, 32 * p.b(16)},
            {5, p.b(17)},
            {6, p.b(18) - 40},
            {7, p.b(24) * 127.5L / 255 - 40},
            {8, p.b(25) * 127.5L / 255 - 40},
            {9, p.b(26) * 4447.8L / 255},
            {10, p.b(27) * 127.5L / 255 - 40},
            {11, 3570 * p.b(28) / 255},
            {12, p.b(34) * 0.02L},
            {13, p.b(35) * 0.02L},
            {14, p.b(40) * 0.02L},
            {15, p.b(41) * 0.02L},
            {16, p.b(42) * 0.02L},
            {17, p.b(46) * 0.02L},
            {18, p.b(47) * 0.02L},
            {19, p.And(12, 2)},
            {20, p.b(51) / 10}};
  // The masks of b[62] take rows 21 to 24, those of b[63] rows 25 to 27 and those of b[64] rows 28
  // to 30.
  Masks(e, 21, p, 62, {1, 2, 8, 128});
  Masks(e, 25, p, 63, {1, 2, 4});
  Masks(e, 28, p, 64, {1, 2, 4});
  return e;
}

Rows Sps2150Block00(const Bytes& p) {
  Rows e = {{0, 40 * p.b(9) / 255}, {1, 20 * p.b(10) / 255}};
  // The loop starts at b[12] and row 2, since b[11] has no row in this type.
  for (int n = 12; n <= 15; ++n) e.emplace_back(2 + (n - 12), p.b(n) * 7.7L / 255);
  e.emplace_back(6, p.b(16));
  return e;
}

Rows Sps2151Block00(const Bytes& p) {
  Rows e = {{0, 40 * p.b(9) / 255}, {1, 20 * p.b(10) / 255}, {2, 20 * p.b(11) / 255}};
  // Here b[11] already fills row 2, so the same four bytes as in type 2150 start at row 3.
  for (int n = 12; n <= 15; ++n) e.emplace_back(3 + (n - 12), p.b(n) * 7.7L / 255);
  e.emplace_back(7, p.b(16));
  return e;
}

Rows Sps2151Block08(const Bytes& p) {
  // The rows begin at 8 because block 61 00 of this type ends at row 7.
  Rows e = {{8, 40 * p.b(2) / 255}, {9, 23 * p.b(3) / 255}, {10, p.b(4)}};
  // Eight bytes fill rows 11 to 18; the list then jumps to b[17] for row 19.
  for (int n = 5; n <= 12; ++n) e.emplace_back(11 + (n - 5), p.b(n) * 7.5L / 255);
  e.insert(e.end(), {{19, p.b(17) * 7.5L / 255},
                     {20, p.b(18) * 7.5L / 255},
                     {21, p.b(22)},
                     {22, p.b(23)},
                     {23, p.b(24)},
                     {24, p.b(26)}});
  return e;
}

Rows Abs2160Block00(const Bytes& p) {
  return {{0, p.b(9)},  {1, p.b(10)}, {2, p.b(11)}, {3, p.b(12)},
          {4, p.b(13) * 5.12L / 256 - 2.55L}, {5, p.And(17, 1)}};
}

Rows Abs2160Block08(const Bytes& p) {
  Rows e;
  // The three masks all read b[2], the only byte this block uses after its head.
  Masks(e, 6, p, 2, {1, 8, 16});
  return e;
}

Rows Abs2161Block00(const Bytes& p) {
  return {{0, p.b(9)},
          {1, p.b(10)},
          {2, p.b(11)},
          {3, p.b(12)},
          {4, p.b(13) * 5.12L / 256 - 2.55L},
          {5, 20 * p.b(14) / 255},
          {6, p.And(17, 1)},
          {7, p.b(19) / 10 - 2},
          {8, p.b(20) / 100 - 2.56L},
          {9, 128 * p.b(21) / 256 - 128},
          {10, p.u16(24) / 4}};
}

Rows Abs2161Block08(const Bytes& p) {
  Rows e;
  // The masks fill rows 11 to 13, so b[3] follows at row 14. Rows 0 to 10 belong to block 61 00 of
  // this type.
  Masks(e, 11, p, 2, {1, 8, 16});
  e.insert(e.end(),
           {{14, p.b(3) * 20.5L / 255}, {15, p.b(4) * 20.5L / 255}, {16, p.And(17, 16)}});
  return e;
}

Rows Awd2170Block08(const Bytes& p) {
  // Row 10 is centred on b[43] = 128, which gives 256 * 128 - 32768 = 0.
  return {{0, 100 * p.b(9) / 255},
          {1, p.u16(10) / 4},
          {2, p.b(20)},
          {3, p.b(21)},
          {4, p.b(28)},
          {5, 5100 * p.b(32) / 256},
          {6, 20 * p.b(33) / 255},
          {7, p.b(34) - 40},
          {8, p.u16(37) / 128},
          {9, p.u16(39) / 128},
          {10, 256 * p.b(43) - 32768},
          {11, p.b(45)}};
}

// No Suzuki decoder flags a row received.
const std::set<std::size_t> None;

// The number after the head is the answer length, one more than the highest byte the block reads:
// b[70] in 61 00 of type 2100 makes it 71. The two must stay in step, because the short-answer
// test takes one byte off and expects the rows of that byte to be left alone. A formula that reads
// further needs a larger length here.
const BlockCase SuzukiBlockCases[] = {
    {"Type2100Block00", 2100, {0x61, 0x00}, 71, GrandVitaraEngine00, None},
    {"Type2100Block01", 2100, {0x61, 0x01}, 51, Engine2100Block01, None},
    {"Type2101Block00", 2101, {0x61, 0x00}, 71, GrandVitaraEngine00, None},
    {"Type2101Block02", 2101, {0x61, 0x02}, 39, Engine2101Block02, None},
    {"Type2102Block00", 2102, {0x61, 0x00}, 55, Engine2102Block00, None},
    {"Type2103Block00", 2103, {0x61, 0x00}, 59, Engine2103Block00, None},
    {"Type2103Block02", 2103, {0x61, 0x02}, 38, Engine2103Block02, None},
    {"Type2120Block00", 2120, {0x61, 0x00}, 52, Gearbox2120Block00, None},
    {"Type2130Block08", 2130, {0x61, 0x08}, 26, Bcm2130Block08, None},
    {"Type2131Block08", 2131, {0x61, 0x08}, 37, Bcm2131Block08, None},
    {"Type2131Block09", 2131, {0x61, 0x09}, 28, Bcm2131Block09, None},
    {"Type2140Block08", 2140, {0x61, 0x08}, 31, Climate2140Block08, None},
    {"Type2141Block08", 2141, {0x61, 0x08}, 65, Climate2141Block08, None},
    {"Type2150Block00", 2150, {0x61, 0x00}, 17, Sps2150Block00, None},
    {"Type2151Block00", 2151, {0x61, 0x00}, 17, Sps2151Block00, None},
    {"Type2151Block08", 2151, {0x61, 0x08}, 27, Sps2151Block08, None},
    {"Type2160Block00", 2160, {0x61, 0x00}, 18, Abs2160Block00, None},
    {"Type2160Block08", 2160, {0x61, 0x08}, 3, Abs2160Block08, None},
    {"Type2161Block00", 2161, {0x61, 0x00}, 26, Abs2161Block00, None},
    {"Type2161Block08", 2161, {0x61, 0x08}, 18, Abs2161Block08, None},
    {"Type2170Block08", 2170, {0x61, 0x08}, 46, Awd2170Block08, None},
};

// Both TEST_P bodies below use this fixture, so a case added to SuzukiBlockCases runs at its full
// length and again one byte short.
class SuzukiBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SuzukiBlocks, WritesEveryRowFromItsFormulaAndFlagsNone) {
  CheckBlockCase(GetParam());
}

// For 61 00 of type 2161 the length drops from 26 to 25. The word at b[24] then lacks its second
// byte, so row 10 must stay unwritten.
TEST_P(SuzukiBlocks, AnswerOneByteShortLeavesTheRowsOfItsLastByte) {
  CheckBlockOneByteShort(GetParam());
}

// The case name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Suzuki, SuzukiBlocks, ::testing::ValuesIn(SuzukiBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Together the blocks of a type fill exactly its rows (2131 one row past them).
TEST(Suzuki, BlocksOfATypeFillExactlyItsRows) {
  std::map<std::int32_t, std::set<std::size_t>> filled;
  for (const BlockCase& c : SuzukiBlockCases) {
    // A fresh harness for each case makes WrittenRows() hold the rows of this block alone.
    DecoderHarness harness;
    harness.Decode(c.type, AnswerOf(Filling(c.head, false), c.length).Build());
    for (std::size_t row : harness.WrittenRows()) {
      // insert reports false when the row is already in the set, which means that two blocks of
      // one type write the same row.
      EXPECT_TRUE(filled[c.type].insert(row).second) << c.name << " row " << row;
    }
  }
  ASSERT_EQ(filled.size(), 14u);
  for (const auto& [type, rows] : filled) {
    const std::size_t count = static_cast<std::size_t>(GetEcuParamCount(type));
    // Rows count from 0, so the last row is normally count - 1. Type 2131 has 45 rows and also
    // fills row 45, which equals the count.
    const std::size_t last = type == 2131 ? count : count - 1;
    // Comparing against the whole range from 0 to the last row catches a gap as well as a row too
    // many.
    EXPECT_EQ(rows, RowSet({{0, last}})) << type;
  }
}

// ---------------------------------------------------------------------------------------------
// Single values.

class SuzukiValues : public ::testing::TestWithParam<ValueCase> {};

// The comparison is exact, so the expected numbers should be ones a float holds exactly, such as
// 14.5 or 66051.
TEST_P(SuzukiValues, RowHoldsTheValue) {
  const ValueCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  EXPECT_EQ(harness.Row(c.row), c.value);
}

// The value the harness returns for a row that was not written, used as the expected result of the
// ignored answers.
constexpr float Untouched = DecoderHarness::Untouched;

// The results are plain numbers, so a mistake made both in a decoder table and in its expected
// function can still be caught. A flag byte of 0xFF shows what each mask keeps, and a byte of 0
// shows the bare offset, as -64 for b[25] of type 2100. The ignored answers carry a telling byte:
// 61 01 with b[9] = 7 would put 7 into row 0 of type 2160 if it were read as 61 00.
const ValueCase SuzukiValueCases[] = {
    {"Type2100Row24BitWeight2", 2100, Block(0x00, 71).Set(67, 0xFF), 24, 2},
    {"Type2100Row25BitWeight64", 2100, Block(0x00, 71).Set(67, 0xFF), 25, 64},
    {"Type2100Row8HalfMinus64", 2100, Block(0x00, 71).Set(25, 0), 8, -64},
    {"Type2100Row2Minus40", 2100, Block(0x00, 71).Set(16, 0), 2, -40},
    {"Type2101Row38", 2101, Block(0x02, 25).Set(24, 0xFF), 38, -1898},
    {"Type2120Row10", 2120, Block(0x00, 52).Set(27, 0), 10, -3200},
    {"Type2120Row22", 2120, Block(0x00, 52).Set(47, 0xFF), 22, 1},
    {"Type2120Row23", 2120, Block(0x00, 52).Set(47, 0xFF), 23, 2},
    {"Type2120Row24WideMask", 2120, Block(0x00, 52).Set(47, 0xFF), 24, 252},
    {"Type2130Row1", 2130, Block(0x08, 26).Set(22, 0xFF), 1, 16},
    {"Type2130Row2", 2130, Block(0x08, 26).Set(22, 0xFF), 2, 128},
    {"Type2130Row3", 2130, Block(0x08, 26).Set(22, 0xFF), 3, 7},
    {"Type2130Row4", 2130, Block(0x08, 26).Set(22, 0xFF), 4, 96},
    {"Type2131Row42HighByteFirst", 2131,
     Block(0x09, 28).Set(16, 0x01).Set(17, 0x02).Set(18, 0x03), 42, 66051},
    {"Type2131Row45FromByte25", 2131, Block(0x09, 28).Set(25, 0x01).Set(26, 0x02).Set(27, 0x03),
     45, 66051},
    {"Type2131Row39TopFourBits", 2131, Block(0x09, 28).Set(14, 0xA5), 39, 10},
    {"Type2131Row38LowFourBits", 2131, Block(0x09, 28).Set(14, 0xA5), 38, 5},
    {"Type2141Row0", 2141, Block(0x08, 65).Set(9, 0), 0, 14.5f},
    {"Type2170Row10Zero", 2170, Block(0x08, 46).Set(43, 0), 10, -32768},
    {"Type2170Row10Half", 2170, Block(0x08, 46).Set(43, 0x80), 10, 0},
    {"Type2160Ignores61_01", 2160, Block(0x01, 18).Set(9, 7), 0, Untouched},
    {"Type2170Ignores61_00", 2170, Block(0x00, 46).Set(9, 255), 0, Untouched},
    {"Type2100NegativeAnswer", 2100, PayloadBuilder({0x7F, 0x21, 0x12}), 0, Untouched},
};

INSTANTIATE_TEST_SUITE_P(Suzuki, SuzukiValues, ::testing::ValuesIn(SuzukiValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Suzuki, Type2102Answers61_01And61_08ChangeNothing) {
  for (std::uint8_t id : {0x01, 0x08}) {
    DecoderHarness harness;
    // 80 bytes are more than the longest block in SuzukiBlockCases needs, so the rows stay
    // unwritten because of the block number and not for lack of data.
    harness.Decode(2102, AnswerOf(Filling({0x61, id}, false), 80).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << int(id);
  }
}

TEST(Suzuki, Type2131Row45IsWrittenByA28ByteAnswer) {
  DecoderHarness harness;
  // Only b[27] is set, the lowest of the three bytes of row 45, so the row must equal 7. A wrong
  // byte order would give 7 * 65536.
  harness.Decode(2131, Block(0x09, 28).Set(27, 0x07).Build());
  EXPECT_EQ(harness.Row(45), 7.0f);
  // With 27 bytes the last triple is incomplete. The check looks at the written mark and not at
  // the value, since the answer before has already put 7 into this row; it relies on the marks
  // starting afresh with each Decode.
  harness.Decode(2131, Block(0x09, 27).Set(26, 0x07).Build());
  EXPECT_FALSE(harness.written.test(45)) << "b[27] was not carried";
}

TEST(Suzuki, OtherAnswersWriteNothing) {
  for (const BlockCase& c : SuzukiBlockCases) {
    DecoderHarness harness;
    // A negative answer starts with 7F, so it matches neither 61 nor 58.
    harness.Decode(c.type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    // No case uses block number 05, and at 80 bytes the answer is long enough for the blocks that
    // do exist.
    harness.Decode(c.type, Block(0x05, 80).Build());
    // This answer has the right block number and the full length, and only its first byte is
    // changed from 61 to 62, so it shows that the first byte is checked as well.
    auto other = Filling(c.head, false);
    other.at[0] = 0x62;
    harness.Decode(c.type, AnswerOf(other, c.length).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.name;
    EXPECT_TRUE(harness.display.shownCodes.empty()) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Trouble codes.

TEST(Suzuki, TroubleCodesListedFromAnswer58) {
  for (std::int32_t type : {2100, 2101, 2102, 2103, 2120, 2130, 2131, 2140, 2141, 2150, 2151,
                            2160, 2161, 2170}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    // After 58 and the count 1 comes one record of three bytes: 01 23 is shown as the code 0123,
    // and A0 leads to the letters MA. No texts are loaded yet, so the fallback wording follows the
    // code.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x23, 0xA0}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MA : 0123 - Неизвестная ошибка"}));
    // The entry is matched by the code at its start, and the line then shows it in place of the
    // bare code with the fallback wording.
    harness.dtcTexts = {"0123 Датчик положения дроссельной заслонки"};
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x23, 0xA0}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MA : 0123 Датчик положения дроссельной заслонки"}));
    // An answer with no code empties the shown list.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    // The list still held a code from the answer before, so an empty list proves that it was
    // cleared and not just left unfilled.
    EXPECT_TRUE(harness.display.shownCodes.empty());
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

TEST(Suzuki, TroubleCodesListOnlyRecordsTheAnswerCarries) {
  DecoderHarness harness;
  // The count says three records, but only 01 23 80 is complete; 04 56 lacks its third byte and is
  // not listed. The third byte 80 gives the letter M alone, where A0 gives MA, so the A goes with
  // the bit 0x20.
  harness.Decode(2100, PayloadBuilder({0x58, 0x03, 0x01, 0x23, 0x80, 0x04, 0x56}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"M : 0123 - Неизвестная ошибка"}));
}

}  // namespace
}  // namespace kovir::suzuki_test
