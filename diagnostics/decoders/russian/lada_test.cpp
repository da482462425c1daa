/*
 * Feeds hand-built answers to the LADA decoders and compares the rows, flags, texts and command
 * state they leave behind with values worked out here. The row functions restate a block as pairs
 * of row number and expected value, computed from the answer's bytes, and the case tables join
 * such a function to a decoder type, the leading bytes, a length and the rows to be flagged. Two
 * parameterised tests run those tables, once at full length and once a byte short, while the value
 * tables pin single results such as sign changes and rounding. State lives in a DecoderHarness, so
 * where several answers go to one harness their order matters.
 */
#include "diagnostics/decoders/russian/lada.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/russian/lada_test_support.h"
#include "diagnostics/engine/session.h"

namespace kovir::lada_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using namespace lada_testing;

// Inputs at the turning points of types 100 to 102. S255 takes 255 off a byte whose top bit is
// set: 0x80 becomes -127, and half of that is -63.5, while 0xFF becomes 0. Idle steps 3 and 4 both
// give 16 and 7 gives 128, so that row is not a linear scale. Bit rows hold the masked bit and not
// 1, which is why 0x04 gives 4 and bit 0x80 gives 128.
TEST(LadaJanuary, EdgeCases) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;  // DecoderHarness::Untouched: the row keeps its value
  };
  // Bytes that are not set count as zero, so the coolant case reads 0 - 40. In the 7.2 case for 61
  // 04, b[2] and b[3] form the word 0x0040, and 64 / 16384 is 0.00390625. Type 101 has to leave
  // the same row alone because it does not decode that block.
  const std::vector<Case> cases = {
      {"S255 of 0x80", 100, Block(0x01, 32).Set(18, 0x80), 8, -63.5f},
      {"S255 of 0xFF", 100, Block(0x01, 32).Set(18, 0xFF), 8, 0.0f},
      {"coolant", 100, Block(0x01, 32), 0, -40.0f},
      {"speed 0 leaves the ratio", 100, Block(0x01, 32), 74, DecoderHarness::Untouched},
      {"ratio", 100, Block(0x01, 32).Set(24, 100).Set(28, 50), 74, 10.0f / 0.75f},
      {"idle steps 3", 100, Block(0x03, 11).Set(9, 0x03), 86, 16.0f},
      {"idle steps 4", 100, Block(0x03, 11).Set(9, 0x04), 86, 16.0f},
      {"idle steps 7", 100, Block(0x03, 11).Set(9, 0x07), 86, 128.0f},
      {"hidden row 88", 100, Block(0x03, 11).Set(10, 0x04), 88, 4.0f},
      {"plus 128", 100, Block(0x01, 32).Set(17, 0x80), 7, 1.0f},
      {"lambda Euro-2", 101, Block(0x01, 34).Set(11, 0x80), 1, 14.7f},
      {"Euro-2 ignores 61 04", 101, Block(0x04, 27).Set(2, 0x40), 88, DecoderHarness::Untouched},
      {"7.2 decodes 61 04", 102, Block(0x04, 27).Set(2, 0x00).Set(3, 0x40), 88, 0.00390625f},
      {"7.2 air temperature", 102, Block(0x01, 37).Set(36, 60), 18, 20.0f},
      {"7.2 bit 0x80 of b[26]", 102, Block(0x04, 27).Set(26, 0xFF), 106, 128.0f},
  };
  for (const Case& c : cases) {
    // A new harness for each case: a row keeps its value when an answer does not write it, so a
    // result from an earlier case would spoil the Untouched checks.
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    // The comparison is exact and also covers the Untouched cases, so that marker has to compare
    // equal to itself; a NaN would fail here.
    EXPECT_EQ(harness.Row(c.row), c.value) << c.name;
  }
}

TEST(LadaJanuary, Block61_01WritesAndFlagsItsRows) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
    std::size_t length;
    std::size_t first;
    std::size_t last;
  };
  // First and last row are both inclusive, and the blocks of a type follow on without a gap: type
  // 102 uses 0 to 80, 81 to 87 and 88 to 106. A change in the row count of one block therefore
  // moves the first row of the next.
  for (const Case& c : {Case{100, 0x01, 32, 0, 74}, Case{100, 0x03, 11, 75, 88},
                        Case{101, 0x01, 34, 0, 74}, Case{101, 0x03, 11, 75, 88},
                        Case{102, 0x01, 37, 0, 80}, Case{102, 0x03, 12, 81, 87},
                        Case{102, 0x04, 27, 88, 106}}) {
    DecoderHarness harness;
    // Non-zero b[24] and b[28] let type 100 compute its ratio in row 74. With zeros that row is
    // flagged but keeps its value, and it would be missing from the written rows.
    harness.Decode(c.type, Block(c.id, c.length).Set(24, 1).Set(28, 1).Build());
    EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(c.first, c.last))
        << c.type << " 61 " << int(c.id);
    EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(c.first, c.last))
        << c.type << " 61 " << int(c.id);
  }
}

// Flag and value are separate: the flag says that the answer carried the row's bytes, even when
// those bytes give no ratio to store. Code that reads row 74 cannot take a set flag as proof of a
// new value.
TEST(LadaJanuary, RatioRowIsFlaggedEvenWhenItKeepsItsValue) {
  DecoderHarness harness;
  harness.Decode(100, Block(0x01, 32).Build());
  EXPECT_TRUE(harness.Received(74));
  EXPECT_EQ(harness.Row(74), DecoderHarness::Untouched);
}

TEST(LadaJanuary, ShortAnswerWritesOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // Row 0 is b[10] - 40, so 100 gives 60. Rows do not follow byte order: row 17 comes from b[2]
  // and is received, while the lower-numbered row 2 needs b[12], the first byte beyond this
  // answer.
  harness.Decode(100, Block(0x01, 12).Set(10, 100).Build());  // bytes 0..11
  EXPECT_EQ(harness.Row(0), 60.0f);
  EXPECT_EQ(harness.Row(2), DecoderHarness::Untouched) << "b[12] was not carried";
  EXPECT_FALSE(harness.Received(2));
  EXPECT_TRUE(harness.Received(17)) << "bits of b[2] were carried";
}

// One harness takes all the answers, across three types, so each check also shows that a new code
// list replaces the former one instead of being added to it. None of these answers may write a
// row, which the last line checks for the whole sequence.
TEST(LadaJanuary, OtherAnswersOfTheEngine) {
  DecoderHarness harness;
  harness.dtcTexts = {"0300 Пропуски воспламенения"};
  // One record: code 03 00 and status 0xE0. Three status bits are set and three letters appear;
  // further down, 0x80 alone gives M and 0x20 alone gives A, which leaves S for 0x40. The text is
  // found by the code's four digits.
  harness.Decode(100, PayloadBuilder({0x58, 0x01, 0x03, 0x00, 0xE0}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"MSA : 0300 Пропуски воспламенения"}));
  harness.Decode(101, PayloadBuilder({0x58, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  harness.Decode(102, PayloadBuilder({0x5A, 0x98}).Text(2, "ABC").Build());
  EXPECT_EQ(harness.display.identification[5], "ABC");
  // The state is set before the reply because the reply has to move it from ActuatorOn to
  // ActuatorAnswered. The value byte 0x50 is shown in decimal, as 80.
  harness.commandState = Command::ActuatorOn;
  harness.Decode(100, PayloadBuilder({0x70, 0x42, 0x01, 0x50}).Build());
  EXPECT_EQ(harness.display.ioValue, "80");
  EXPECT_EQ(harness.commandState, Command::ActuatorAnswered);
  // A negative response (0x7F) and a 61 block that type 100 has no rows for must both pass without
  // touching a row.
  harness.Decode(100, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
  harness.Decode(100, PayloadBuilder({0x61, 0x02, 0x01}).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
}


// ---------------------------------------------------------------------------------------------
// The Bosch, Itelma and M86 engines: every row of every block against its formula.

void Mp70Rows0To17(Rows& e, const Bytes& p) {
  // Rows shared by the blocks of types 103 and 104, kept in one place so that the two lists cannot
  // drift apart. Some scales are offset or fall as the byte rises: row 3 gives 48 for 128 (96 -
  // 48), and row 4 gives 108 for 0 and 0 for 144. Rows 18 to 20 are left to the callers, because
  // the two types compute them differently.
  e.insert(e.end(), {{0, p.b(9) * 0.01953L},
                     {1, p.b(10) * 0.05L},
                     {2, p.b(11) * 0.0943L},
                     {3, p.b(12) * 0.75L - 48},
                     {4, 108 - p.b(13) * 0.75L},
                     {5, p.b(14) * 0.75L},
                     {6, 100 * p.b(15) / 255},
                     {7, p.b(16)},
                     {8, 40 * p.b(17)},
                     {9, p.W(18) * 0.024L},
                     {10, p.b(20)},
                     {11, 10 * p.b(21)},
                     {12, p.b(22)},
                     {13, p.b(24) - 128},
                     {14, 10 * p.b(25)},
                     {15, p.b(26) / 4},
                     {16, p.b(27) / 4},
                     {17, p.b(28) * 0.00443L}});
}

// The second shared stretch. Bits gives consecutive rows to the masks in the order listed, so the
// seven masks of b[35] fill rows 33 to 39 and b[37] starts at row 40. Masks left out here cannot
// simply be added: type 104 shows bit 0x20 of b[35], bit 0x80 of b[37] and more bits of b[34] in
// rows 91 to 98, and a longer list would shift the rows after it.
void Mp70Rows21To44(Rows& e, const Bytes& p) {
  e.insert(e.end(), {{21, 100 * p.b(32) / 256}, {22, p.b(35) * 0.00443L}, {23, p.b(36) * 0.0039L}});
  AllBits(e, 24, p, 33);
  Bits(e, 32, p, 34, {0x01});
  Bits(e, 33, p, 35, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
  Bits(e, 40, p, 37, {0x01, 0x04, 0x08, 0x20, 0x40});
}

Rows Mp70Euro2Block01(const Bytes& p) {
  Rows e;
  Mp70Rows0To17(e, p);
  e.insert(e.end(), {{18, p.b(29)}, {19, p.b(30)}, {20, p.b(31)}});
  Mp70Rows21To44(e, p);
  return e;
}

// Follows the type 103 layout up to row 44, except for rows 18 to 20, and then goes on to row 98.
// The block needs 92 bytes, since row 82 reads b[91].
Rows Mp70Euro3Block01(const Bytes& p) {
  Rows e;
  Mp70Rows0To17(e, p);
  // These three words are split: the high byte is where type 103 has its one-byte value, and the
  // low byte lies nine positions later. Row 19 takes off 65536 whatever the sign bit says, so
  // 0x0000 gives -4.096 and 0xFFFF gives -0.0000625; reading it as a signed word would turn 0x0000
  // into 0.
  e.insert(e.end(), {{18, (256 * p.b(29) + p.b(38)) / 32768},
                     {19, (256 * p.b(30) + p.b(39) - 65536) * 0.0000625L},
                     {20, (256 * p.b(31) + p.b(40)) / 32768}});
  Mp70Rows21To44(e, p);
  e.insert(e.end(), {{45, p.W(41) / 0.1L},
                     {46, p.W(43) / 0.75L},
                     {47, p.b(45) * 0.75L - 48},
                     {48, p.b(46) * 0.75L - 48},
                     {49, (p.b(47) - 128) * 0.04902L},
                     {50, p.b(48) * 0.05L},
                     {51, p.b(49) / 128},
                     {52, p.b(50) * 0.48098L},
                     {53, p.b(51) * 0.48098L},
                     {54, p.W(52)},
                     {55, p.W(54)}});
  // In rows 56 to 63 the row number and the byte index happen to be equal, so one counter serves
  // both. That ends at row 64, which reads a word from b[64] and b[65].
  for (int k = 56; k <= 59; ++k) e.emplace_back(k, p.b(k) / 0.4096L);
  for (int k = 60; k <= 63; ++k) e.emplace_back(k, 108 - p.b(k) * 0.75L);
  // The offsets differ between neighbours. Rows 73 to 75 take off 128, so 0x80 gives 0, but row 76
  // takes off 256 and gives -1.28 for the same byte. Row 67 takes off 65536 and stays below zero
  // for any word, reaching -0.001 at 0xFFFF.
  e.insert(e.end(), {{64, (p.W(64) - 32768) * 0.00390625L},
                     {65, p.W(66) / 16384},
                     {66, p.b(68) * 0.05L},
                     {67, (p.W(69) - 65536) * 0.001L},
                     {68, p.W(71) * 0.024L},
                     {69, p.W(73) * 0.024L},
                     {70, p.W(75) * 0.024L},
                     {71, p.W(77) * 0.024L},
                     {72, (p.W(79) - 65536) * 0.0000625L},
                     {73, (p.b(81) - 128) * 0.01L},
                     {74, (p.b(82) - 128) * 0.01L},
                     {75, (p.b(83) - 128) * 0.01L},
                     {76, (p.b(84) - 256) * 0.01L},
                     {77, p.b(85) * 0.01L},
                     {78, p.b(86)},
                     {79, p.b(88)},
                     {80, 100 * p.b(89) / 256},
                     {81, p.b(90) / 128},
                     {82, (p.b(91) - 60) * 0.75L}});
  AllBits(e, 83, p, 87);
  // The flags that the shared rows skipped, from bytes they have already used. They sit at the end
  // so that rows 0 to 44 keep the same numbers in both types.
  Bits(e, 91, p, 35, {0x20});
  Bits(e, 92, p, 34, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
  Bits(e, 98, p, 37, {0x80});
  return e;
}

// Mixes three readings of a byte or word. S255 gives -127 for 0x80, so row 8 is -95.25; SW is a
// signed word, so 0xFF00 in row 36 is -256 and gives 3072 * -256 / 65536 = -12; row 9 has a
// negative factor and turns 4 into -3.
Rows M797Euro2Block01(const Bytes& p) {
  Rows e = {{0, p.b(3) * 0.75L - 48},
            {1, p.b(4) * 0.75L - 48},
            {2, p.b(5) * 0.75L - 48},
            {3, p.b(6) * 0.073675L},
            {4, p.b(7) * 1.25L},
            {5, 100 * p.b(8) / 255},
            {6, 40 * p.b(9)},
            {7, p.W(10) * 0.1L},
            {8, p.S255(12) * 191.25L / 255},
            {9, p.b(13) * -0.75L},
            {10, p.W(14) * 0.75L / 32},
            {11, p.b(16) * 0.75L},
            {12, p.b(17) / 64},
            {13, p.W(18) * 0.0133L},
            {14, 10 * p.b(20)},
            {15, p.b(21)},
            {16, p.W(22) * 102.4L / 65536},
            {17, 100 * p.SW(24) / 32768},
            {18, (p.b(26) * 1.33L - 51) / 255},
            {19, 2 * p.W(27) / 65536},
            {20, 16 * p.W(29) / 65536},
            {21, 100 * p.b(31) / 256},
            {22, p.W(32) * 19.5313L / 1000},
            {23, 100 * p.SW(34) / 1560},
            {24, 100 * p.SW(36) / 1560},
            {25, p.W(38)},
            {26, p.W(40)},
            {27, p.W(42)},
            {28, p.W(44)},
            {29, p.W(46)},
            {30, 6 * p.W(48)},
            {31, p.W(52) * 140.625L / 65536},
            {32, p.b(54)},
            {33, 100 * p.SW(55) / 32768},
            {34, 100 * p.SW(57) / 32768},
            {35, 2 * p.W(60) / 65536},
            {36, 3072 * p.SW(61) / 65536}};
  // Rows follow the order of the masks, not of the bits: 0x02 and 0x04 take rows 37 and 38, and
  // 0x01 comes after them in row 39. Sorting the masks would swap these rows.
  Bits(e, 37, p, 63, {0x02, 0x04});
  Bits(e, 39, p, 63, {0x01});
  AllBits(e, 40, p, 64);
  AllBits(e, 48, p, 65);
  Bits(e, 56, p, 66, {0x01});
  return e;
}

// Builds on the type 105 list, so a change there changes type 106 too. It adds rows 68 to 75 and
// leaves out 57 to 67, which block 03 fills. The flags in rows 73 to 75 come from b[66], the byte
// whose lowest bit is already row 56.
Rows M797Euro3Block01(const Bytes& p) {
  Rows e = M797Euro2Block01(p);
  Bits(e, 73, p, 66, {0x02, 0x04, 0x08});
  e.insert(e.end(), {{68, (p.b(68) * 1.33L - 51) / 255},
                     {69, p.b(69) * 0.04L},
                     {70, p.S255(70) * 0.01L},
                     {71, p.b(71) / 256},
                     {72, (p.W(72) - 32768) * 12.5L / 65536}});
  return e;
}

// Serves types 105 and 106 alike. Data starts at b[2], right after the two leading bytes. Row 65
// adds 128 before scaling, so a byte of 0 gives about 6.27 and 127 gives 12.5.
Rows M797Block03(const Bytes& p) {
  return {{57, p.W(2) * 0.0176L},      {58, 5 * p.b(4) / 256},
          {59, 5 * p.W(5) / 1024},     {60, 5 * p.W(7) / 1024},
          {61, 5 * p.W(9) / 1024},     {62, 5 * p.b(11) / 256},
          {63, 5 * p.W(12) / 1024},    {64, 2 * p.W(14)},
          {65, (p.b(16) + 128) * 12.5L / 255}, {66, 5 * p.W(17) / 1024},
          {67, 2 * p.W(19)}};
}

Rows Me1797KlineBlock01(const Bytes& p) {
  Rows e = {{0, p.b(3) / 10},
            {1, p.b(5) * 0.75L - 48},
            {2, p.W(6) / 4},
            {3, p.b(8) * 1.25L},
            {4, p.S255(9) * 0.75L},
            {5, p.W(10) / 156.2L},
            {6, p.W(12) * 0.02441406L},
            {7, p.W(14) * 0.0015259L},
            {8, p.W(16) * 0.0234375L},
            {9, p.W(18) * 0.1L},
            {10, p.b(20) * 0.00390625L + 0.5L},
            {11, p.b(21) * 0.005L},
            {12, p.b(22) * 0.01L},
            {13, p.b(23) * 0.005L},
            {14, p.W(24) * 0.00003052L},
            {15, p.b(26) * 0.015625L},
            {16, p.SW(27) * 0.0004L},
            {17, p.W(29) * 0.00003052L},
            {18, p.S255(31) * 0.00024414L},
            {19, p.b(32) * 0.00390625L},
            {20, p.W(33) * 0.0000006L * 3600},
            {21, p.b(35) * 0.75L - 48},
            {22, p.W(36) * 0.0015625L},
            {23, p.SW(38) * 0.00006104L},
            {24, p.S255(40) * 0.75L},
            {25, 10 * p.b(41)},
            {26, p.SW(42) * 0.00305176L},
            {27, p.W(44) * 0.1L},
            {28, p.SW(46) * 0.00305176L},
            {29, p.SW(48) * 0.00305176L},
            {30, p.b(50) * 0.75L - 48},
            {31, 6 * p.W(56)}};
  // Masks are left out of b[51], b[52] and b[55], so those bytes fill four, six and seven rows.
  // The first row of each call is the previous first row plus that count: 32, 36, 42, 50, 58.
  Bits(e, 32, p, 51, {0x01, 0x04, 0x20, 0x40});
  Bits(e, 36, p, 52, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  AllBits(e, 42, p, 53);
  AllBits(e, 50, p, 54);
  Bits(e, 58, p, 55, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
  return e;
}

// The flag changes the byte order of rows 74 and 76 alone; the other words stay high byte first.
// Bytes 01 02 give 2 * 0x0102 = 516 for type 107 and 2 * 0x0201 = 1026 for type 112.
Rows Me1797KlineBlock03(const Bytes& p, bool lowByteFirst) {
  return {{65, p.b(2) * 0.0942L},
          {66, p.b(3) * 0.01953125L},
          {67, p.b(4) * 0.01953125L},
          {68, p.W(5) * 0.1L},
          {69, p.W(7) * 0.0012207L},
          {70, p.W(9) * 0.0012207L},
          {71, p.W(11) * 0.00322266L},
          {72, p.W(13) * 0.00322266L},
          {73, p.b(14) * 0.005L},
          {74, 2 * (lowByteFirst ? p.WL(15) : p.W(15))},
          {75, p.b(17) * 0.005L},
          {76, 2 * (lowByteFirst ? p.WL(18) : p.W(18))},
          {77, p.W(20) * 0.00007629L}};
}
// The case table stores a function that takes just the bytes, so the byte order is fixed here and
// on the next line instead of being passed in.
Rows Me1797Euro3Block03(const Bytes& p) { return Me1797KlineBlock03(p, false); }
Rows M74KlineBlock03(const Bytes& p) { return Me1797KlineBlock03(p, true); }

// The words are not evenly spaced: after b[43] the next one starts at b[47], so b[45] and b[46]
// belong to no row. Replacing the list by a loop with a step of two would misplace rows 83 to 86.
Rows Me1797KlineBlock02(const Bytes& p) {
  return {{78, p.W(35)}, {79, p.W(37)}, {80, p.W(39)}, {81, p.W(41)}, {82, p.W(43)},
          {83, p.W(47)}, {84, p.W(49)}, {85, p.W(51)}, {86, p.W(53)}};
}

// Scales are written as full-scale value over 65535, 255, 32767 or 127, so the largest raw value
// lands on the stated limit. The negative end of a signed word goes slightly past it: -32768 *
// 13.1 / 32767 is about -13.1004 in row 15.
Rows M86Block01(const Bytes& p) {
  Rows e = {{0, p.b(4) / 10},
            {1, p.W(5) * 49200.5L / 65535 - 49},
            {2, p.W(7) / 4},
            {3, p.b(9) * 318.8L / 255},
            {4, p.S255(10) * 95.3L / 127},
            {5, p.W(11) * 419.42L / 65535},
            {6, p.W(13) * 1599.1L / 65535},
            {7, 100 * p.W(15) / 65535},
            {8, p.W(17) * 1535.93L / 65535},
            {9, p.b(21) / 255 + 0.5L},
            {10, p.b(22) * 1.27L / 255},
            {11, p.b(23) / 10},
            {12, p.b(24) * 1.27L / 255},
            {13, 2 * p.W(25) / 65535},
            {14, p.b(27) * 3.98L / 255},
            {15, p.SW(28) * 13.1L / 32767},
            {16, 2 * p.W(30) / 65535},
            {17, p.S255(32) * 0.00024414L},
            {18, p.b(33) / 255},
            {19, p.W(34) * 141.56L / 65535},
            {20, p.b(36) * 191.4L / 255 - 49},
            {21, 100 * p.W(37) / 65535},
            {22, 2 * p.SW(39) / 32767},
            {23, p.S255(41) * 95.3L / 127},
            {24, 10 * p.b(42)},
            {25, 100 * p.SW(43) / 32767},
            {26, p.W(45) / 10},
            {27, 100 * p.SW(47) / 32767},
            {28, 100 * p.SW(49) / 32767},
            {29, p.b(51) * 191.4L / 255 - 49}};
  // This engine lists its masks from the high bit to the low bit, the reverse of the lists above,
  // so AllBits is not used even for the full bytes b[54] to b[56]. Row 64, a word, sits between
  // two groups of flags.
  Bits(e, 30, p, 52, {0x40, 0x20, 0x04, 0x01});
  Bits(e, 34, p, 53, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  Bits(e, 40, p, 54, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  Bits(e, 48, p, 55, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  Bits(e, 56, p, 56, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  e.emplace_back(64, 6 * p.W(57));
  Bits(e, 65, p, 61, {0x80, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  Bits(e, 72, p, 62, {0x04, 0x02});
  e.insert(e.end(), {{74, 4096 * p.W(63) / 65535}, {75, 4096 * p.W(65) / 65535}});
  return e;
}

// Starts at row 76, where block 0001 ends. Values and signed words alternate in rows 76 to 83: the
// first kind runs from -3.812 at 0 to 1.813 at 0xFFFF, and the second is centred on zero.
Rows M86Block02(const Bytes& p) {
  Rows e = {{76, p.W(19) * 5.625L / 65535 - 3.812L}, {77, p.SW(21) * 232.818L / 32767},
            {78, p.W(23) * 5.625L / 65535 - 3.812L}, {79, p.SW(25) * 232.818L / 32767},
            {80, p.W(27) * 5.625L / 65535 - 3.812L}, {81, p.SW(29) * 232.818L / 32767},
            {82, p.W(31) * 5.625L / 65535 - 3.812L}, {83, p.SW(33) * 232.818L / 32767},
            {84, p.W(35)}, {85, p.W(37)}, {86, p.W(39)}, {87, p.W(41)}, {88, p.W(43)}};
  Bits(e, 89, p, 45, {0x80, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  Bits(e, 96, p, 46, {0x08, 0x04, 0x02, 0x01});
  e.insert(e.end(), {{100, p.W(47)}, {101, p.W(49)}, {102, p.W(51)}, {103, p.W(53)}});
  return e;
}

// The rows come in two stretches, 104 to 112 and 135 to 147. Rows 113 to 134 in between belong to
// block 0007 and to the single-value identifiers, so this block must neither write nor flag them.
Rows M86Block03(const Bytes& p) {
  Rows e = {{104, p.b(25)}};
  Bits(e, 105, p, 26, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  e.insert(e.end(), {{111, p.b(29) - 41},
                     {112, 40 * p.b(30)},
                     {135, p.b(3) * 0.0942L},
                     {136, p.b(4) * 0.01953125L},
                     {137, p.b(5) * 0.01953125L},
                     {138, p.W(6) * 320.308L / 65535},
                     {139, p.W(8) * 0.0012207L},
                     {140, p.W(10) * 0.0012207L},
                     {141, p.W(12) * 0.00322266L},
                     {142, p.W(14) * 0.00322266L},
                     {143, p.b(16) * 0.005L},
                     {144, 2 * p.W(17)},
                     {145, p.b(19) * 0.005L},
                     {146, 2 * p.W(20)},
                     {147, p.W(22) * 0.00007629L}});
  return e;
}

// Rows 117 to 120 use S255, so 0x80 gives -127 * 95.3 / 127 = -95.3 and both 0x00 and 0xFF give 0.
Rows M86Block07(const Bytes& p) {
  return {{113, 5 * p.W(19) / 65535},     {114, 5 * p.W(21) / 65535},
          {115, 5 * p.W(23) / 65535},     {116, 5 * p.W(25) / 65535},
          {117, p.S255(27) * 95.3L / 127}, {118, p.S255(28) * 95.3L / 127},
          {119, p.S255(29) * 95.3L / 127}, {120, p.S255(30) * 95.3L / 127}};
}

// The M86's single-value identifiers: row, identifier and formula.
template <std::size_t Row>
Rows ByteValue(const Bytes& p) { return {{Row, p.b(3)}}; }
// The mask keeps the lowest bit alone, so a byte of 0x03 gives 1. The row is a template argument
// because the case table needs a separate function for each row, with no other parameter.
template <std::size_t Row>
Rows FlagValue(const Bytes& p) { return {{Row, p.Bit(3, 0x01)}}; }
// A word in b[3] and b[4], so its answer is five bytes long, one more than the single-byte
// identifiers.
Rows M86Row122(const Bytes& p) { return {{122, p.W(3) / 1000}}; }
Rows M86Row131(const Bytes& p) { return {{131, p.W(3) / 10}}; }

// Block 01 of the M74 on CAN as its own list gives it, rows 0-31; `row9` is the one row the
// M74 with the pressure sensor computes otherwise.
void M74CanValueRows(Rows& e, const Bytes& p, long double row9) {
  // The positions are those of the K-line list for type 107 moved up by one, since the identifier
  // takes two bytes on CAN. Row 1 is a word here, so 00 80 gives 128 * 0.75 - 48 = 48. Row 3 is
  // rounded, and nearbyint in its default mode sends halves to the even number: 2.5 becomes 2 and
  // 7.5 becomes 8.
  e.insert(e.end(), {{0, p.b(4) / 10},
                     {1, p.W(5) * 0.75L - 48},
                     {2, p.W(7) / 4},
                     {3, std::nearbyint(p.b(9) * 1.25L)},
                     {4, p.S255(10) * 0.75L},
                     {5, p.W(11) / 156.2L},
                     {6, p.W(13) * 0.02441406L},
                     {7, p.W(15) * 0.0015259L},
                     {8, p.W(17) * 0.0234375L},
                     {9, row9},
                     {10, p.b(21) * 0.00390625L + 0.5L},
                     {11, p.b(22) * 0.005L},
                     {12, p.b(23) * 0.01L},
                     {13, p.b(24) * 0.005L},
                     {14, p.W(25) * 0.00003052L},
                     {15, p.b(27) * 0.015625L},
                     {16, p.SW(28) * 0.0004L},
                     {17, p.W(30) * 0.00003052L},
                     {18, p.S255(32) * 0.00024414L},
                     {19, p.b(33) * 0.00390625L},
                     {20, p.W(34) * 0.0000006L * 3600},
                     {21, p.b(36) * 0.75L - 48},
                     {22, p.W(37) * 0.0015625L},
                     {23, p.SW(39) * 0.00006104L},
                     {24, p.S255(41) * 0.75L},
                     {25, 10 * p.b(42)},
                     {26, p.SW(43) * 0.00305176L},
                     {27, p.W(45) * 0.1L},
                     {28, p.SW(47) * 0.00305176L},
                     {29, p.SW(49) * 0.00305176L},
                     {30, p.b(51) * 0.75L - 48},
                     {31, 6 * p.W(57)}});
}

Rows M74CanBlock01(const Bytes& p) {
  Rows e;
  M74CanValueRows(e, p, p.W(19) * 0.1L);
  Bits(e, 32, p, 52, {0x01, 0x04, 0x20, 0x40});
  Bits(e, 36, p, 53, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  AllBits(e, 42, p, 54);
  AllBits(e, 50, p, 55);
  Bits(e, 58, p, 56, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
  return e;
}

// Differs from type 108 in b[55], where mask 0x02 has no row. The flags of b[56] therefore start
// at 57 and the block ends at row 63, which is why blocks 03 and 02 of this type also begin one
// row earlier.
Rows Me1797CanBlock01(const Bytes& p) {
  Rows e;
  M74CanValueRows(e, p, p.W(19) * 0.1L);
  Bits(e, 32, p, 52, {0x01, 0x04, 0x20, 0x40});
  Bits(e, 36, p, 53, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  AllBits(e, 42, p, 54);
  Bits(e, 50, p, 55, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
  Bits(e, 57, p, 56, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
  return e;
}

Rows M74MapCanBlock01(const Bytes& p) {
  Rows e;
  // Row 9 reaches 121361 at 0xFFFF. Two extra words then take rows 32 and 33, which moves the
  // flags that follow up by two against type 108.
  M74CanValueRows(e, p, p.W(19) * 121361.0L / 65535);
  e.insert(e.end(), {{32, 4096 * p.W(63) / 65536}, {33, 4096 * p.W(65) / 65536}});
  Bits(e, 34, p, 52, {0x01, 0x04, 0x20, 0x40});
  Bits(e, 38, p, 53, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
  AllBits(e, 44, p, 54);
  AllBits(e, 52, p, 55);
  Bits(e, 60, p, 56, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
  // In b[60] mask 0x02 comes first, in row 67, and the remaining masks follow from row 68; in
  // b[61] 0x02 also precedes 0x01. The order of the masks decides the row numbers.
  Bits(e, 67, p, 60, {0x02});
  Bits(e, 68, p, 60, {0x01, 0x04, 0x08, 0x10});
  Bits(e, 72, p, 61, {0x02, 0x01});
  return e;
}

// Blocks 03 and 02 of the CAN engines, at each type's own first row.
Rows CanBlock03(const Bytes& p, std::size_t first) {
  // Thirteen consecutive rows counted from the type's own first row, so the block 02 that follows
  // starts thirteen later: 65 and 78 for type 108, 64 and 77 for 109, 74 and 87 for 110.
  return {{first, p.b(3) * 0.0942L},
          {first + 1, p.b(4) * 0.01953125L},
          {first + 2, p.b(5) * 0.01953125L},
          {first + 3, p.W(6) * 0.1L},
          {first + 4, p.W(8) * 0.0012207L},
          {first + 5, p.W(10) * 0.0012207L},
          {first + 6, p.W(12) * 0.00322266L},
          {first + 7, p.W(14) * 0.00322266L},
          {first + 8, p.b(16) * 0.005L},
          {first + 9, 2 * p.W(17)},
          {first + 10, p.b(19) * 0.005L},
          {first + 11, 2 * p.W(20)},
          {first + 12, p.W(22) * 0.00007629L}};
}
Rows CanBlock02(const Bytes& p, std::size_t first) {
  // Nine words, each one byte later than in the K-line list, with the same gap: b[46] and b[47]
  // belong to no row.
  return {{first, p.W(36)},     {first + 1, p.W(38)}, {first + 2, p.W(40)},
          {first + 3, p.W(42)}, {first + 4, p.W(44)}, {first + 5, p.W(48)},
          {first + 6, p.W(50)}, {first + 7, p.W(52)}, {first + 8, p.W(54)}};
}
template <std::size_t First>
Rows CanBlock03At(const Bytes& p) { return CanBlock03(p, First); }
template <std::size_t First>
Rows CanBlock02At(const Bytes& p) { return CanBlock02(p, First); }

// Each case runs twice, with a filling and with its complement, so a flag that reads 0 in one pass
// reads 1 in the other. Comparing the sets of rows as well as the values catches a row that the
// decoder writes but the list does not name.
TEST_P(LadaBlocks, WritesEveryRowFromItsFormulaAndFlagsItsRuns) {
  const BlockCase& c = GetParam();
  for (bool complement : {false, true}) {
    const Bytes p = Filling(c.head, complement);
    PayloadBuilder answer({});
    for (std::size_t k = 0; k < c.length; ++k) answer.Set(k, p.at[k]);
    // Created inside the loop, so rows written in the first pass cannot hide a row that the second
    // one misses.
    DecoderHarness harness;
    harness.Decode(c.type, answer.Build());
    std::set<std::size_t> expectedRows;
    for (const auto& [row, value] : c.rows(p)) {
      expectedRows.insert(row);
      // The expected value is computed in long double and narrowed once. EXPECT_FLOAT_EQ allows a
      // difference of four units in the last place, which leaves room for the decoder to round in
      // another order.
      EXPECT_FLOAT_EQ(harness.Row(row), static_cast<float>(value))
          << "row " << row << (complement ? " (complement)" : "");
    }
    EXPECT_EQ(harness.WrittenRows(), expectedRows);
    EXPECT_EQ(harness.ReceivedRows(), c.received);
  }
}

// The same block one byte short: the rows that read its last byte are neither written nor flagged.
TEST_P(LadaBlocks, AnswerOneByteShortLeavesTheRowsOfItsLastByte) {
  const BlockCase& c = GetParam();
  const Bytes p = Filling(c.head, false);
  PayloadBuilder answer({});
  // Writing k + 1 < length instead of k < length - 1 avoids an unsigned wrap-around if a length
  // were zero.
  for (std::size_t k = 0; k + 1 < c.length; ++k) answer.Set(k, p.at[k]);
  DecoderHarness harness;
  harness.Decode(c.type, answer.Build());
  const std::size_t expected = c.rows(p).size();
  // This holds because a table's length is one more than the highest byte its rows read. A longer
  // length would drop an unused byte, no row would be lost, and the check would fail.
  EXPECT_LT(harness.WrittenRows().size(), expected);
  // A block with a single row has nothing left once its last byte is gone. For example, 62 20 39
  // is five bytes long and holds just row 122, a word that needs b[4].
  if (expected > 1 && !c.everyRowReadsTheLastByte) {
    EXPECT_FALSE(harness.WrittenRows().empty()) << "rows before the last byte";
  }
  // Checks one direction: a flagged row must also have been written, so no row may be reported as
  // received without its bytes.
  for (std::size_t row : harness.ReceivedRows()) EXPECT_TRUE(harness.WrittenRows().count(row)) << row;
}

// Each entry names the type, the leading bytes, the answer length, the row function and the rows
// to be flagged. For type 106 the flagged rows have a gap, because 57 to 67 arrive with block 03.
// Types 107 and 112 share two functions and differ in block 03, where the byte order changes.
const BlockCase KlineEngineBlockCases[] = {
    {"Type103Block01", 103, {0x61, 0x01}, 38, Mp70Euro2Block01, Runs({{0, 44}})},
    {"Type104Block01", 104, {0x61, 0x01}, 92, Mp70Euro3Block01, Runs({{0, 98}})},
    {"Type105Block01", 105, {0x61, 0x01}, 67, M797Euro2Block01, Runs({{0, 56}})},
    {"Type105Block03", 105, {0x61, 0x03}, 21, M797Block03, Runs({{57, 67}})},
    {"Type106Block01", 106, {0x61, 0x01}, 74, M797Euro3Block01, Runs({{0, 56}, {68, 75}})},
    {"Type106Block03", 106, {0x61, 0x03}, 21, M797Block03, Runs({{57, 67}})},
    {"Type107Block01", 107, {0x61, 0x01}, 58, Me1797KlineBlock01, Runs({{0, 64}})},
    {"Type107Block03", 107, {0x61, 0x03}, 22, Me1797Euro3Block03, Runs({{65, 77}})},
    {"Type107Block02", 107, {0x61, 0x02}, 55, Me1797KlineBlock02, Runs({{78, 86}})},
    {"Type112Block01", 112, {0x61, 0x01}, 58, Me1797KlineBlock01, Runs({{0, 64}})},
    {"Type112Block03", 112, {0x61, 0x03}, 22, M74KlineBlock03, Runs({{65, 77}})},
    {"Type112Block02", 112, {0x61, 0x02}, 55, Me1797KlineBlock02, Runs({{78, 86}})},
};

// The case name becomes part of the test name, and GoogleTest accepts only letters, digits and
// underscores there and requires names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(KlineEngines, LadaBlocks, ::testing::ValuesIn(KlineEngineBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LadaValues, RowHoldsTheValue) {
  const ValueCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  // Exact equality, unlike the block test: the expected literal has to be the very float the
  // decoder stores.
  EXPECT_EQ(harness.Row(c.row), c.value);
}

// Single results that a block test would not explain: the split word of row 19, offsets of 128 and
// 256, S255 at 0x80 and 0xFF, and both ends of a signed word. The entries with Untouched send a
// block the type does not decode, with a non-zero byte where a known block would have data.
const ValueCase KlineEngineValueCases[] = {
    {"Type104Row19SplitWordOfZeros", 104, Block(0x01, 92).Set(30, 0x00).Set(39, 0x00), 19,
     -4.096f},
    {"Type104Row19SplitWordOfOnes", 104, Block(0x01, 92).Set(30, 0xFF).Set(39, 0xFF), 19,
     -0.0000625f},
    {"Type104Row76Minus256", 104, Block(0x01, 92).Set(84, 0x80), 76, -1.28f},
    {"Type104Row73Minus128", 104, Block(0x01, 92).Set(81, 0x80), 73, 0.0f},
    {"Type104Row74Minus128", 104, Block(0x01, 92).Set(82, 0x80), 74, 0.0f},
    {"Type104Row75Minus128", 104, Block(0x01, 92).Set(83, 0x80), 75, 0.0f},
    {"Type104Row67AlwaysNegative", 104, Block(0x01, 92).Set(69, 0xFF).Set(70, 0xFF), 67,
     -0.001f},
    {"Type105Row36SignedWord", 105, Block(0x01, 67).Set(61, 0xFF).Set(62, 0x00), 36, -12.0f},
    {"Type105Row8S255", 105, Block(0x01, 67).Set(12, 0x80), 8, -95.25f},
    {"Type105Row9NegativeFactor", 105, Block(0x01, 67).Set(13, 4), 9, -3.0f},
    {"Type105Ignores61_02", 105, Block(0x02, 67).Set(16, 0x10), 11, DecoderHarness::Untouched},
    {"Type103Ignores61_03", 103, Block(0x03, 38).Set(16, 0x10), 7, DecoderHarness::Untouched},
    {"Type107Row74HighByteFirst", 107, Block(0x03, 22).Set(15, 0x01).Set(16, 0x02), 74, 516.0f},
    {"Type112Row74LowByteFirst", 112, Block(0x03, 22).Set(15, 0x01).Set(16, 0x02), 74, 1026.0f},
    {"Type107Row16SignedWord", 107, Block(0x01, 58).Set(27, 0x80).Set(28, 0x00), 16, -13.1072f},
    {"Type112Row16SignedWord", 112, Block(0x01, 58).Set(27, 0x80).Set(28, 0x00), 16, -13.1072f},
    {"Type107Row16MostPositive", 107, Block(0x01, 58).Set(27, 0x7F).Set(28, 0xFF), 16, 13.1068f},
    {"Type107Row4S255", 107, Block(0x01, 58).Set(9, 0x80), 4, -95.25f},
    {"Type112Row4S255", 112, Block(0x01, 58).Set(9, 0x80), 4, -95.25f},
    {"Type107Row4S255OfFF", 107, Block(0x01, 58).Set(9, 0xFF), 4, 0.0f},
    {"Type107Ignores61_04", 107, Block(0x04, 58).Set(3, 50), 0, DecoderHarness::Untouched},
};

INSTANTIATE_TEST_SUITE_P(KlineEngines, LadaValues, ::testing::ValuesIn(KlineEngineValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Flags add up over the answers given to one harness. Block 01 leaves the gap from 57 to 67, and
// block 03 closes it without clearing the others, giving 0 to 75 without a break.
TEST(KlineEngines, Type106FlagsRows57To67OnlyFromBlock03) {
  DecoderHarness harness;
  harness.Decode(106, Block(0x01, 74).Build());
  EXPECT_EQ(harness.ReceivedRows(), Runs({{0, 56}, {68, 75}}));
  harness.Decode(106, Block(0x03, 21).Build());
  EXPECT_EQ(harness.ReceivedRows(), Runs({{0, 75}}));
}

TEST(KlineEngines, IdentificationTroubleCodesAndActuatorReplies) {
  for (std::int32_t type : {103, 104, 105, 106, 107, 112}) {
    SCOPED_TRACE(type);
    DecoderHarness harness;
    harness.dtcTexts = {"0300 Пропуски воспламенения"};
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0x00, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0300 Пропуски воспламенения"}));
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
    harness.Decode(type, PayloadBuilder({0x5A, 0x9A}).Text(2, "1037").Build());
    EXPECT_EQ(harness.display.identification[7], "1037");
    harness.commandState = Command::ActuatorOn;
    // The third byte is 0x00, so the value 0x50 is not shown, yet the command still counts as
    // answered. This check has to come before the reply with 0x01, since the text 80 would
    // otherwise still be there.
    harness.Decode(type, PayloadBuilder({0x70, 0x42, 0x00, 0x50}).Build());
    EXPECT_EQ(harness.display.ioValue, "");
    EXPECT_EQ(harness.commandState, Command::ActuatorAnswered);
    harness.Decode(type, PayloadBuilder({0x70, 0x42, 0x01, 0x50}).Build());
    EXPECT_EQ(harness.display.ioValue, "80");
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    // A 62 block is the CAN form, and the K-line engines must not take it for their 61 01.
    harness.Decode(type, PayloadBuilder({0x62, 0x00, 0x01, 0x10}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

// This engine needs both identifier bytes to match: 62 2A 01 is row 134 and 62 00 01 is the large
// first block, although the low byte is the same. Together the identifiers cover rows 0 to 147
// once.
const BlockCase M86BlockCases[] = {
    {"Type111Block0001", 111, {0x62, 0x00, 0x01}, 67, M86Block01, Runs({{0, 75}})},
    {"Type111Block0002", 111, {0x62, 0x00, 0x02}, 55, M86Block02, Runs({{76, 103}})},
    {"Type111Block0003", 111, {0x62, 0x00, 0x03}, 31, M86Block03, Runs({{104, 112}, {135, 147}})},
    {"Type111Block0007", 111, {0x62, 0x00, 0x07}, 31, M86Block07, Runs({{113, 120}})},
    {"Type111Block2035", 111, {0x62, 0x20, 0x35}, 4, ByteValue<121>, Runs({{121, 121}})},
    {"Type111Block2039", 111, {0x62, 0x20, 0x39}, 5, M86Row122, Runs({{122, 122}})},
    {"Type111Block203A", 111, {0x62, 0x20, 0x3A}, 4, FlagValue<123>, Runs({{123, 123}})},
    {"Type111Block203B", 111, {0x62, 0x20, 0x3B}, 4, FlagValue<124>, Runs({{124, 124}})},
    {"Type111Block203C", 111, {0x62, 0x20, 0x3C}, 4, FlagValue<125>, Runs({{125, 125}})},
    {"Type111Block203E", 111, {0x62, 0x20, 0x3E}, 4, ByteValue<126>, Runs({{126, 126}})},
    {"Type111Block2041", 111, {0x62, 0x20, 0x41}, 4, FlagValue<127>, Runs({{127, 127}})},
    {"Type111Block2042", 111, {0x62, 0x20, 0x42}, 4, FlagValue<128>, Runs({{128, 128}})},
    {"Type111Block2043", 111, {0x62, 0x20, 0x43}, 4, FlagValue<129>, Runs({{129, 129}})},
    {"Type111Block2093", 111, {0x62, 0x20, 0x93}, 4, ByteValue<130>, Runs({{130, 130}})},
    {"Type111Block222A", 111, {0x62, 0x22, 0x2A}, 5, M86Row131, Runs({{131, 131}})},
    {"Type111Block222F", 111, {0x62, 0x22, 0x2F}, 4, FlagValue<132>, Runs({{132, 132}})},
    {"Type111Block2A00", 111, {0x62, 0x2A, 0x00}, 4, FlagValue<133>, Runs({{133, 133}})},
    {"Type111Block2A01", 111, {0x62, 0x2A, 0x01}, 4, FlagValue<134>, Runs({{134, 134}})},
};

INSTANTIATE_TEST_SUITE_P(M86Engine, LadaBlocks, ::testing::ValuesIn(M86BlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In the case with high byte 0x12, b[4] is 50 and would give 5 in row 0 if the decoder looked at
// the low byte alone. The expected value of row 15 is computed, not written as -13.1, because it
// lies just past that limit.
const ValueCase M86ValueCases[] = {
    {"Type111Row15MostNegative", 111, Did(0x00, 0x01, 67).Set(28, 0x80).Set(29, 0x00), 15,
     static_cast<float>(-32768 * 13.1L / 32767)},
    {"Type111Row123FlagOnly", 111, Did(0x20, 0x3A, 4).Set(3, 0x03), 123, 1.0f},
    {"Type111Row117S255", 111, Did(0x00, 0x07, 31).Set(27, 0x80), 117, -95.3f},
    {"Type111IgnoresHighByte12", 111, Did(0x12, 0x01, 67).Set(4, 50), 0, DecoderHarness::Untouched},
    {"Type111Row111Minus41", 111, Did(0x00, 0x03, 31).Set(29, 41), 111, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(M86Engine, LadaValues, ::testing::ValuesIn(M86ValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// -32768 / 32767 is slightly more than one in size, so the result is about -13.1004. A decoder
// that clamped to -13.1 or divided by 32768 would fail here.
TEST(M86Engine, Row15LiesSlightlyBelowMinus13_1) {
  DecoderHarness harness;
  harness.Decode(111, Did(0x00, 0x01, 67).Set(28, 0x80).Set(29, 0x00).Build());
  EXPECT_LT(harness.Row(15), -13.1f);
}

// Walks the gap between the two stretches of block 0003. A decoder that flagged one run from 104
// to 147 would report values that did not arrive.
TEST(M86Engine, Block0003LeavesTheRowsOfOtherIdentifiers) {
  DecoderHarness harness;
  harness.Decode(111, Did(0x00, 0x03, 31).Build());
  for (std::size_t row = 113; row <= 134; ++row) {
    EXPECT_FALSE(harness.Received(row)) << row;
    EXPECT_EQ(harness.Row(row), DecoderHarness::Untouched) << row;
  }
}

// Answers every CAN engine shares: identification by b[2] whatever b[1] is, trouble codes with
// skipped records, actuator replies.
void ExpectCommonCanAnswers(std::int32_t type) {
  SCOPED_TRACE(type);
  DecoderHarness harness;
  // The high byte 0x12 here and 0x00 in the next answer show that identification goes by b[2]
  // alone, even for type 111, whose data blocks need both bytes.
  harness.Decode(type, PayloadBuilder({0x62, 0x12, 0x90}).Text(3, "XTA21700080000001").Build());
  EXPECT_EQ(harness.display.identification[0], "XTA21700080000001");
  harness.Decode(type, PayloadBuilder({0x62, 0x00, 0x9A}).Text(3, "M86").Build());
  EXPECT_EQ(harness.display.identification[7], "M86");
  // Must not reach a row. On type 111 the low byte 0x93 also belongs to 62 20 93, which fills row
  // 130, so this catches a match on the low byte alone.
  harness.Decode(type, PayloadBuilder({0x62, 0x00, 0x93}).Text(3, "X").Build());
  EXPECT_TRUE(harness.WrittenRows().empty());

  // After three leading bytes come records of four: two code bytes, one more byte and the status.
  // No text has been loaded yet, so the decoder falls back to its wording for an unknown code;
  // loading dtcTexts earlier would change the result.
  harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x80}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"M : 0123 - Неизвестная ошибка"}));
  // A record with code 00 00 is skipped, and a list with nothing else in it reads as no faults,
  // although its status byte is set.
  harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x80}).Build());
  EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  harness.dtcTexts = {"0123 Датчик положения дроссельной заслонки"};
  // The first record, with code AA AA, is skipped, and decoding goes on to the next one instead of
  // stopping. Status 0x20 gives the letter A.
  harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0xAA, 0xAA, 0x00, 0x80, 0x01, 0x23,
                                       0x00, 0x20})
                           .Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"A : 0123 Датчик положения дроссельной заслонки"}));

  // A value set beforehand shows that a reply with 0x00 in b[3] leaves the text as it was. With
  // 0x01 the byte 0x55 replaces it, as 85.
  harness.display.ioValue = "7";
  harness.commandState = Command::ActuatorOn;
  harness.Decode(type, PayloadBuilder({0x6F, 0x00, 0x01, 0x00, 0x55}).Build());
  EXPECT_EQ(harness.display.ioValue, "7");
  EXPECT_EQ(harness.commandState, Command::ActuatorAnswered);
  harness.Decode(type, PayloadBuilder({0x6F, 0x00, 0x01, 0x01, 0x55}).Build());
  EXPECT_EQ(harness.display.ioValue, "85");

  // A negative response and two answers in the K-line form. If 5A 90 were decoded here, it would
  // overwrite identification slot 0, so the last check looks for the text stored at the start.
  harness.Decode(type, PayloadBuilder({0x7F, 0x22, 0x31}).Build());
  harness.Decode(type, PayloadBuilder({0x61, 0x01, 0x10, 0x20}).Build());
  harness.Decode(type, PayloadBuilder({0x5A, 0x90, 0x41}).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
  EXPECT_EQ(harness.display.identification[0], "XTA21700080000001");
}

TEST(M86Engine, IdentificationTroubleCodesAndActuatorReplies) { ExpectCommonCanAnswers(111); }

// The first row of blocks 03 and 02 is one past the end of the block before it, so a type's
// template arguments and runs have to change together. The last two entries repeat a block with
// another high byte, 0x12 and 0xF1: types 108 to 110 go by the low byte.
const BlockCase CanEngineBlockCases[] = {
    {"Type108Block01", 108, {0x62, 0x00, 0x01}, 59, M74CanBlock01, Runs({{0, 64}})},
    {"Type108Block03", 108, {0x62, 0x00, 0x03}, 24, CanBlock03At<65>, Runs({{65, 77}})},
    {"Type108Block02", 108, {0x62, 0x00, 0x02}, 56, CanBlock02At<78>, Runs({{78, 86}})},
    {"Type109Block01", 109, {0x62, 0x00, 0x01}, 59, Me1797CanBlock01, Runs({{0, 63}})},
    {"Type109Block03", 109, {0x62, 0x00, 0x03}, 24, CanBlock03At<64>, Runs({{64, 76}})},
    {"Type109Block02", 109, {0x62, 0x00, 0x02}, 56, CanBlock02At<77>, Runs({{77, 85}})},
    {"Type110Block01", 110, {0x62, 0x00, 0x01}, 67, M74MapCanBlock01, Runs({{0, 73}})},
    {"Type110Block03", 110, {0x62, 0x00, 0x03}, 24, CanBlock03At<74>, Runs({{74, 86}})},
    {"Type110Block02", 110, {0x62, 0x00, 0x02}, 56, CanBlock02At<87>, Runs({{87, 95}})},
    {"Type108Block01AnyHighByte", 108, {0x62, 0x12, 0x01}, 59, M74CanBlock01, Runs({{0, 64}})},
    {"Type110Block03AnyHighByte", 110, {0x62, 0xF1, 0x03}, 24, CanBlock03At<74>, Runs({{74, 86}})},
};

INSTANTIATE_TEST_SUITE_P(CanEngines, LadaBlocks, ::testing::ValuesIn(CanEngineBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Row 3 is tested at 2.5, 7.5 and 3.75, which become 2, 8 and 4. For row 9 of type 110, 0x4E20 is
// 20000, and 20000 * 121361 is 2427220000, more than a signed 32-bit integer holds; the expected
// 37037.00390625 is the float nearest to the true quotient.
const ValueCase CanEngineValueCases[] = {
    {"Type108Row3HalfToEvenDown", 108, Did(0x00, 0x01, 59).Set(9, 2), 3, 2.0f},
    {"Type108Row3HalfToEvenUp", 108, Did(0x00, 0x01, 59).Set(9, 6), 3, 8.0f},
    {"Type109Row3Rounded", 109, Did(0x00, 0x01, 59).Set(9, 3), 3, 4.0f},
    {"Type110Row9FullScale", 110, Did(0x00, 0x01, 67).Set(19, 0xFF).Set(20, 0xFF), 9, 121361.0f},
    {"Type110Row9NoWrapAround", 110, Did(0x00, 0x01, 67).Set(19, 0x4E).Set(20, 0x20), 9,
     37037.00390625f},
    {"Type108Row1Word", 108, Did(0x00, 0x01, 59).Set(5, 0x00).Set(6, 0x80), 1, 48.0f},
    {"Type108IgnoresOtherLowByte", 108, Did(0x00, 0x04, 59).Set(4, 50), 0,
     DecoderHarness::Untouched},
};

INSTANTIATE_TEST_SUITE_P(CanEngines, LadaValues, ::testing::ValuesIn(CanEngineValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanEngines, IdentificationTroubleCodesAndActuatorReplies) {
  for (std::int32_t type : {108, 109, 110}) ExpectCommonCanAnswers(type);
}

// The label has 17 characters and fills b[3] to b[19], while ZZ would start at b[20] and must not
// appear. Type 108 stands for the decoders that match data blocks by low byte, and 111 for the one
// that matches both.
TEST(CanEngines, LabelTakesTheSeventeenBytesAfterTheIdentifier) {
  for (std::int32_t type : {108, 111}) {
    DecoderHarness harness;
    PayloadBuilder answer({0x62, 0x12, 0x90});
    answer.Text(3, "XTA217030C0123456").Text(20, "ZZ").Length(20);
    harness.Decode(type, answer.Build());
    EXPECT_EQ(harness.display.identification[0], "XTA217030C0123456") << type;
  }
}

}  // namespace
}  // namespace kovir::lada_test
