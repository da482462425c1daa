/*
 * Checks the controller tables from outside, by feeding built answers to a decoder chosen by type
 * number and reading back rows or shown trouble codes. Parameterized cases compare single rows
 * with values worked out here in long double, apart from the formula builders. The remaining tests
 * cover what single rows can't show: the order and separation of the status bits, the exact set of
 * rows written, equal results across the types of a group, and how the code list reacts to answers
 * 58, 59 and 7F.
 */
#include "diagnostics/decoders/chinese/china_engines.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_test_support.h"

namespace kovir::china_engines_test {
namespace {

using testing::Block;
using testing::CheckRowCase;
using testing::DecoderHarness;
using testing::Pattern;
using testing::PatternAnswer;
using testing::PatternWord;
using testing::PayloadBuilder;
using testing::RowCaseWithinUlp;

// Returning long double keeps the fraction in expectations such as P(36) / 128, which integer
// division would cut off.
constexpr long double P(std::size_t k) { return Pattern(k); }
constexpr long double PW(std::size_t k) { return PatternWord(k); }
// Mirrors SB255: 0x7F stays 127, 0x80 becomes -127 and 0xFF becomes 0. Subtracting 256 instead
// would put each negative value one step too low.
constexpr long double SB(std::size_t k) { return Pattern(k) >= 128 ? Pattern(k) - 255.0L : P(k); }

// One fixture serves both case lists below; the instantiation names tell the Motronic and MT20U
// runs apart.
class ChinaEngineRow : public ::testing::TestWithParam<RowCaseWithinUlp> {};

TEST_P(ChinaEngineRow, HoldsItsFormula) { CheckRowCase(GetParam()); }

// Types 1490, 1491 and 1492 stand for their whole groups, which
// EveryBlockOfAControllerDecodesAlike ties together. Pattern answers show that a row reads the
// right position, and single bytes set by hand reach the edges: 0x80 and 0xFF for the signed
// bytes, 0 and 0xFFFF for the shifted word of row 42. The rows next to a ForEachPosition group
// also catch a wrong row count in it.
const std::vector<RowCaseWithinUlp> MotronicCases = {
    {"Me797Row0", 1490, PatternAnswer(0x01, 110), 0, P(2)},
    {"Me797Row1", 1490, PatternAnswer(0x01, 110), 1, P(33) * 0.068L},
    {"Me797Row2", 1490, PatternAnswer(0x01, 110), 2, PW(34) / 4},
    {"Me797Row6Of0x80", 1490, Block(0x01, 110).Set(39, 0x80), 6, -127 * 0.216L},
    {"Me797Row6Of0xFF", 1490, Block(0x01, 110).Set(39, 0xFF), 6, 0},
    {"Me797Row12", 1490, PatternAnswer(0x01, 110), 12, P(45) * 5 / 255},
    {"Me797Row13", 1490, PatternAnswer(0x01, 110), 13, P(46) - 85},
    {"Me797Row16", 1490, PatternAnswer(0x01, 110), 16, PW(51)},
    {"Me797Row24", 1490, PatternAnswer(0x01, 110), 24, P(60) * 100 / 256},
    {"Me797Row31", 1490, PatternAnswer(0x01, 110), 31, PW(69) * 140.51L / 65535},
    {"Me797Row33", 1490, PatternAnswer(0x01, 110), 33, PW(73) * 1280.03L / 65535},
    {"Me797Row37", 1490, PatternAnswer(0x01, 110), 37, P(78) * 0.75L},
    {"Me797Row41", 1490, PatternAnswer(0x01, 110), 41, P(87) * 2 / 255},
    {"Me797Row42OfZero", 1490, Block(0x01, 110), 42, -1536},
    {"Me797Row42OfFFFF", 1490, Block(0x01, 110).Set(88, 0xFF).Set(89, 0xFF), 42, 1536.15L},
    {"Me797Row43", 1490, PatternAnswer(0x01, 110), 43, PW(90) * 3072.15L / 65535},
    {"Me797Row44", 1490, PatternAnswer(0x01, 110), 44, P(92) * 0.75L - 48},
    {"Me797Row46", 1490, PatternAnswer(0x01, 110), 46, SB(94) * 99.3L / 128},
    {"Me797Row47Of0x80", 1490, Block(0x01, 110).Set(95, 0x80), 47, -127 * 99.3L / 128},
    {"Me797Row48", 1490, PatternAnswer(0x01, 110), 48, P(96) * 100 / 256},
    {"Me797Row49", 1490, PatternAnswer(0x01, 110), 49, SB(97) * 1524 / 128},
    {"Me797Row51Of0xFF", 1490, Block(0x01, 110).Set(99, 0xFF), 51, 0},
    {"Me797Row51", 1490, PatternAnswer(0x01, 110), 51, SB(99) * 2540 / 128},
    {"Me797Row52", 1490, PatternAnswer(0x01, 110), 52, PW(108)},
    {"Me797Row54", 1490, Block(0x01, 110).Set(15, 0x40), 54, 64},
    {"M797MafRow6Of0xFF", 1491, Block(0x01, 100).Set(39, 0xFF), 6, 0},
    {"M797MafRow13OfFFFF", 1491, Block(0x01, 100).Set(46, 0xFF).Set(47, 0xFF), 13,
     65535.0L * 59997 / 65536},
    {"M797MafRow14", 1491, PatternAnswer(0x01, 100), 14, PW(50) / 10},
    {"M797MafRow17", 1491, PatternAnswer(0x01, 100), 17, PW(55) * 100 / 65536},
    {"M797MafRow19", 1491, PatternAnswer(0x01, 100), 19, P(59) * 0.39L},
    {"M797MafRow20", 1491, PatternAnswer(0x01, 100), 20, P(62) * 2.56L},
    {"M797MafRow24", 1491, PatternAnswer(0x01, 100), 24, PW(72) * 140.62L / 65536},
    {"M797MafRow25", 1491, PatternAnswer(0x01, 100), 25, PW(74) * 0.02L},
    {"M797MafRow27", 1491, PatternAnswer(0x01, 100), 27, 0 - P(78) * 0.75L},
    {"M797MafRow30", 1491, PatternAnswer(0x01, 100), 30, 0 - P(81) * 0.75L},
    {"M797MafRow34", 1491, PatternAnswer(0x01, 100), 34, P(90) * 1.99L / 255},
    {"M797MafRow35", 1491, PatternAnswer(0x01, 100), 35, PW(92) * 11.95L / 255},
    {"M797MafRow36", 1491, PatternAnswer(0x01, 100), 36, P(96) * 0.75L - 48},
    {"M797MafRow37", 1491, PatternAnswer(0x01, 100), 37, PW(97) * 0.025L},
    {"M797MapRow13", 1492, PatternAnswer(0x01, 100), 13, P(46) - 85},
    {"M797MapRow14", 1492, PatternAnswer(0x01, 100), 14, P(48) * 5 / 255},
    {"M797MapRow17", 1492, PatternAnswer(0x01, 100), 17, P(54)},
    {"M797MapRow19", 1492, PatternAnswer(0x01, 100), 19, P(62) * 100 / 255},
    {"M797MapRow20", 1492, PatternAnswer(0x01, 100), 20, PW(66) / 2560},
    {"M797MapRow21", 1492, PatternAnswer(0x01, 100), 21, P(68) / 2 - 64},
    {"M797MapRow25", 1492, PatternAnswer(0x01, 100), 25, P(81) * 191 / 255},
    {"M797MapRow26", 1492, PatternAnswer(0x01, 100), 26, (P(84) - 128) * 13 / 16 + 1},
    {"M797MapRow27", 1492, PatternAnswer(0x01, 100), 27, P(86) * 1.275L / 255},
    {"M797MapRow28", 1492, PatternAnswer(0x01, 100), 28, (P(90) - 128) * 13 / 16},
    {"M797MapRow29", 1492, PatternAnswer(0x01, 100), 29, (P(97) * 256 + P(98) * 1533) / 65535},
    {"M797MapRow29HighByte", 1492, Block(0x01, 100).Set(97, 1), 29, 256 / 65535.0L},
    {"M797MapRow29LowByte", 1492, Block(0x01, 100).Set(98, 1), 29, 1533 / 65535.0L},
};
INSTANTIATE_TEST_SUITE_P(Motronic, ChinaEngineRow, ::testing::ValuesIn(MotronicCases),
                         testing::RowCaseName);

// Rows 4 and 5 are checked for both versions because only they differ; the shared rows are checked
// through one version or the other. Row 31 gets 0x40 and then its complement 0xBF, so a formula
// that reads any bit but 6 of byte 43 fails one of the two. Type 1000 has its own case for row 4,
// which shows that it uses the first version's slope.
const std::vector<RowCaseWithinUlp> Mt20uCases = {
    {"V1Row1", 1493, PatternAnswer(0x01, 80), 1, P(9) * 94 / 255 + 10.4L},
    {"V1Row2", 1493, PatternAnswer(0x01, 80), 2, P(11) * 4.98L / 255},
    {"V1Row3", 1493, PatternAnswer(0x01, 80), 3, P(10) / 10},
    {"V1Row4", 1493, PatternAnswer(0x01, 80), 4, P(12) * 191.2L / 255 - 40},
    {"V1Row5", 1493, PatternAnswer(0x01, 80), 5, P(14) * 191.2L / 255 - 40},
    {"V2Row4", 1494, PatternAnswer(0x01, 80), 4, P(12) * 151 / 255 - 40},
    {"V2Row5", 1494, PatternAnswer(0x01, 80), 5, P(14) * 151 / 255 - 40},
    {"V2Row6", 1494, PatternAnswer(0x01, 80), 6, P(15) * 179.3L / 255 - 90},
    {"V1Row7", 1493, PatternAnswer(0x01, 80), 7, P(17) * 20},
    {"V1Row12", 1493, PatternAnswer(0x01, 80), 12, PW(28) * 2 / 255},
    {"V1Row14", 1493, PatternAnswer(0x01, 80), 14, P(32) * 3187 / 255},
    {"V1Row17", 1493, PatternAnswer(0x01, 80), 17, P(36) / 128},
    {"V1Row19", 1493, PatternAnswer(0x01, 80), 19, P(38) * 99 / 255},
    {"V1Row21", 1493, PatternAnswer(0x01, 80), 21, P(56) * 94.3L / 255 + 10.4L},
    {"V1Row22", 1493, PatternAnswer(0x01, 80), 22, PW(57)},
    {"V1Row24", 1493, PatternAnswer(0x01, 80), 24, P(73) * 1.8L},
    {"V1Row25", 1493, PatternAnswer(0x01, 80), 25, P(16) * 179.1L / 255 - 90},
    {"V1Row26", 1493, PatternAnswer(0x01, 80), 26, P(18) * 4.972L / 255},
    {"V1Row30", 1493, PatternAnswer(0x01, 80), 30, P(22) * 89.61L / 255},
    {"V1Row31Set", 1493, Block(0x01, 80).Set(43, 0x40), 31, 1},
    {"V1Row31Clear", 1493, Block(0x01, 80).Set(43, 0xBF), 31, 0},
    {"V1Row32", 1493, PatternAnswer(0x01, 80), 32, P(72) * 94.3L / 255 + 10.4L},
    {"V1Row33", 1493, PatternAnswer(0x01, 80), 33, P(34) / 128},
    {"V2Row34", 1494, PatternAnswer(0x01, 80), 34, P(69) * 1.127L / 255},
    {"BydF3Row4", 1000, PatternAnswer(0x01, 80), 4, P(12) * 191.2L / 255 - 40},
};
INSTANTIATE_TEST_SUITE_P(Mt20u, ChinaEngineRow, ::testing::ValuesIn(Mt20uCases),
                         testing::RowCaseName);

// The status bits in row order from S, as weights of bytes 15, 18, 21, 22 ... 29.
struct StatusBit {
  std::size_t byte;
  // Both the bit to set in the answer and the value expected in its row, since these rows keep the
  // bit at its weight.
  std::uint8_t weight;
};
// Entry i belongs to row first + i, so the order has to match AddMotronicStatusRows exactly. Entry
// 8, for example, is bit 0x01 of byte 18 and belongs to row first + 8, which is row 61 for type
// 1490.
constexpr std::array<StatusBit, 54> StatusBits = {{
    {15, 0x80}, {15, 0x40}, {15, 0x20}, {15, 0x10}, {15, 0x08}, {15, 0x04}, {15, 0x02},
    {15, 0x01}, {18, 0x01}, {18, 0x02}, {18, 0x04}, {18, 0x10}, {18, 0x20}, {18, 0x40},
    {18, 0x80}, {21, 0x01}, {21, 0x02}, {21, 0x04}, {22, 0x80}, {22, 0x40}, {22, 0x10},
    {22, 0x08}, {22, 0x04}, {22, 0x02}, {22, 0x01}, {23, 0x80}, {23, 0x10}, {23, 0x08},
    {23, 0x02}, {23, 0x01}, {24, 0x10}, {24, 0x08}, {24, 0x04}, {24, 0x02}, {24, 0x01},
    {25, 0x20}, {25, 0x10}, {25, 0x02}, {25, 0x01}, {26, 0x04}, {26, 0x02}, {26, 0x01},
    {27, 0x40}, {27, 0x20}, {27, 0x10}, {27, 0x02}, {27, 0x01}, {28, 0x02}, {28, 0x01},
    {29, 0x40}, {29, 0x20}, {29, 0x04}, {29, 0x02}, {29, 0x01},
}};

// Walks a single set bit through all 54 entries and looks at all 54 rows each time, so swapped
// rows and rows that react to a foreign bit both show up.
TEST(ChinaEngines, StatusBitsFromTheirFirstRow) {
  struct Case {
    std::int32_t type;
    // The row passed to AddMotronicStatusRows by the table of this type. It changes whenever a row
    // is added or removed before the status bits.
    std::size_t first;
  };
  for (const Case c : {Case{1490, 53}, Case{1491, 38}, Case{1492, 30}}) {
    for (std::size_t i = 0; i < StatusBits.size(); ++i) {
      // Only this bit set: its own row holds its weight, every other status row 0.
      DecoderHarness harness;
      // The rest of the block stays at zero, so a nonzero status row can only come from this bit.
      harness.Decode(c.type,
                     Block(0x01, 110).Set(StatusBits[i].byte, StatusBits[i].weight).Build());
      for (std::size_t j = 0; j < StatusBits.size(); ++j) {
        // A bit of weight 0x40 must read 64, not 1; Bit(43, 6) of the MT20U table is the one that
        // yields 1.
        EXPECT_EQ(harness.Row(c.first + j), i == j ? StatusBits[i].weight : 0)
            << c.type << " bit " << i << " row " << c.first + j;
      }
    }
    // The bits that no row reads change no status row.
    DecoderHarness harness;
    // Indexed by the byte's position in the answer, so 30 entries reach byte 29. A mask holds bits
    // left out of StatusBits: byte 25 has rows for 0x20, 0x10, 0x02 and 0x01, together 0x33, which
    // leaves 0xCC. Giving one of these bits a row means taking it out of its mask.
    std::array<std::uint8_t, 30> unread = {};
    unread[18] = 0x08;
    unread[21] = 0xF8;
    unread[22] = 0x20;
    unread[23] = 0x64;
    unread[24] = 0xE0;
    unread[25] = 0xCC;
    unread[26] = 0xF8;
    unread[27] = 0x8C;
    unread[28] = 0xFC;
    unread[29] = 0x88;
    auto onlyUnread = Block(0x01, 110);
    for (std::size_t k = 15; k < 30; ++k) {
      // Byte 15 has a row for each of its bits, and bytes 16, 17, 19 and 20 belong to no status
      // row, so their masks stay zero and they are skipped.
      if (unread[k] != 0) onlyUnread.Set(k, unread[k]);
    }
    harness.Decode(c.type, onlyUnread.Build());
    for (std::size_t j = 0; j < StatusBits.size(); ++j) {
      EXPECT_EQ(harness.Row(c.first + j), 0) << c.type << " row " << c.first + j;
    }
  }
}

// Compares the whole set of written rows, so both a gap in the numbering and a row past the end
// fail.
TEST(ChinaEngines, EveryDecoderFillsExactlyItsRows) {
  struct Case {
    std::int32_t type;
    std::size_t count;
  };
  // The Motronic counts are the first status row plus 54: 53 + 54 = 107, 38 + 54 = 92 and 30 + 54
  // = 84. The MT20U table ends at row 34 and has 35 rows. A new formula in a table has to raise
  // its count here.
  for (const Case c : {Case{1090, 107}, Case{1091, 92}, Case{1092, 84}, Case{1093, 35},
                       Case{1094, 35}, Case{1000, 35}}) {
    DecoderHarness harness;
    harness.Decode(c.type, PatternAnswer(0x01, 120).Build());
    EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(0, c.count - 1)) << c.type;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.type;
  }
}

// Lets the row cases above test one type per controller: if a type were registered with another
// table, its rows would differ from those of the first type in its group.
TEST(ChinaEngines, EveryBlockOfAControllerDecodesAlike) {
  // Has to list the same type numbers as the entries of ChinaEngineDecoders, including 1000 with
  // the first MT20U version. A type missing here would go unchecked.
  const std::vector<std::vector<std::int32_t>> groups = {
      {1090, 1290, 1390, 1490}, {1091, 1291, 1391, 1491}, {1092, 1292, 1392, 1492},
      {1093, 1293, 1393, 1493, 1000}, {1094, 1294, 1394, 1494}};
  for (const auto& group : groups) {
    DecoderHarness first;
    first.Decode(group.front(), PatternAnswer(0x01, 120).Build());
    for (std::int32_t type : group) {
      DecoderHarness other;
      other.Decode(type, PatternAnswer(0x01, 120).Build());
      // Without this, two decoders that write nothing would compare equal and the test would pass.
      ASSERT_FALSE(other.WrittenRows().empty()) << type;
      EXPECT_EQ(other.WrittenRows(), first.WrittenRows()) << type;
      for (std::size_t row : first.WrittenRows()) {
        EXPECT_EQ(other.Row(row), first.Row(row)) << type << " row " << row;
      }
    }
  }
}

// The tables describe block 0x01 only, so block 0x02 must write no row even though its answer is
// long enough for each formula.
TEST(ChinaEngines, OtherAnswersChangeNothing) {
  for (std::int32_t type : {1090, 1091, 1092, 1093, 1094, 1000}) {
    DecoderHarness harness;
    harness.Decode(type, PatternAnswer(0x02, 120).Build());
    // A negative answer: 7F, the refused service 21 and a reason byte. It goes to the same
    // harness, so a row written by either answer fails the check below.
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

TEST(ChinaEngines, TroubleCodesOfAnswer58) {
  // One type from each of the five tables, plus 1000, which shares the first MT20U version.
  for (std::int32_t type : {1090, 1291, 1392, 1493, 1094, 1000}) {
    DecoderHarness harness;
    // A count of 1, then one three-byte record: code 01 02 and status 0x40, which is shown as the
    // S before the colon. The text after the code means "unknown error".
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x02, 0x40}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"S : 0102 - Неизвестная ошибка"}))
        << type;
    // Sent while a code is listed, because only then can the test see that a refused request
    // leaves the list as it was.
    harness.Decode(type, PayloadBuilder({0x7F, 0x18, 0x12}).Build());
    EXPECT_EQ(harness.display.shownCodes.size(), 1u) << type;
    // A count of zero is a valid answer and must empty the list, without leaving a placeholder
    // line.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

// The MT20U types asked with "19 DA FF 00" answer 59 with a count of four-byte records.
TEST(ChinaEngines, Mt20uListsAnswer59) {
  // Type 1000 has the same routes but is left out here, as the test covers the types that are
  // asked with the 19 request; its answer 58 is checked above.
  for (std::int32_t type : {1093, 1094, 1293, 1294, 1393, 1394, 1493, 1494}) {
    DecoderHarness harness;
    // A count of 2, then records of four bytes: 01 02 A0 00 and 03 04 00 00. Status A0 is shown as
    // MA and status 00 as nothing, which leaves the line starting with a blank. Reading three-byte
    // records as in answer 58 would take 00 03 as the second code.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0x01, 0x02, 0xA0, 0x00, 0x03, 0x04, 0x00,
                                         0x00})
                             .Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MA : 0102 - Неизвестная ошибка",
                                        " : 0304 - Неизвестная ошибка"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x59, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
    // The same decoder also takes answer 58 with its three-byte records, so both routes have to
    // stay in Mt20uRoutes.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x05, 0x06, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{" : 0506 - Неизвестная ошибка"}))
        << type;
  }
}

TEST(ChinaEngines, MotronicIgnoresAnswer59) {
  DecoderHarness harness;
  // Puts a code in the list first, so that ignoring answer 59 can be told apart from clearing the
  // list.
  harness.Decode(1090, PayloadBuilder({0x58, 0x01, 0x05, 0x06, 0x00}).Build());
  // If this answer were routed, 0102 would replace 0506 or join it in the list.
  harness.Decode(1090, PayloadBuilder({0x59, 0x01, 0x01, 0x02, 0xA0, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{" : 0506 - Неизвестная ошибка"}));
}

}  // namespace
}  // namespace kovir::china_engines_test
