/*
 * Runs raw answers through a DecoderHarness and checks the Geely decoders from three sides: the
 * value a row holds, the exact set of rows an answer writes, and the trouble code lines shown. The
 * Cases table feeds the parameterised GeelyRow test, which hands each case to CheckRowCase. The
 * remaining tests build their own harness, and the trouble code tests keep one harness over
 * several answers because they check what a later answer does to an earlier list.
 */
#include "diagnostics/decoders/chinese/geely.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_test_support.h"

namespace kovir::geely_test {
namespace {

using testing::Block;
using testing::CheckRowCase;
using testing::DecoderHarness;
using testing::Pattern;
using testing::PatternAnswer;
using testing::PatternWord;
using testing::PayloadBuilder;
using testing::RowCaseWithinUlp;

// Returning long double keeps the expected values free of integer division: Pattern(20) is 143,
// and P(20) / 10 is 14.3, not 14.
constexpr long double P(std::size_t k) { return Pattern(k); }
// The word starting at k has its high byte first, as W(k) reads it in the tables.
constexpr long double PW(std::size_t k) { return PatternWord(k); }

// Builds a five-byte answer 62. The fourth argument may be left out for identifiers that carry one
// byte; the payload then ends in a zero that their rows do not read.
PayloadBuilder Did(std::uint8_t hi, std::uint8_t lo, std::uint8_t b3, std::uint8_t b4 = 0) {
  return PayloadBuilder({0x62, hi, lo, b3, b4});
}

// The fixture holds nothing, since a case brings its type, answer, row and expected value, and
// CheckRowCase makes a fresh harness for it.
class GeelyRow : public ::testing::TestWithParam<RowCaseWithinUlp> {};

TEST_P(GeelyRow, HoldsItsFormula) { CheckRowCase(GetParam()); }

// The expected values repeat the formulas by hand, so a wrong position or scale in a table shows
// up as a difference. Most single-block cases use the byte pattern; cases for sign and limits
// start from a zero block and set just the bytes in question. For M797 row 3, 0x80 stays 128 and
// gives 28.16, while 0x81 becomes 129 - 256 = -127 and gives -27.94. DelphiMt20Row47 shows that a
// flag row holds the masked bit itself: 0xFF under mask 0x02 gives 2, not 1.
const std::vector<RowCaseWithinUlp> Cases = {
    // 1200
    {"M797Row0", 1200, PatternAnswer(0x01, 100), 0, PW(34) / 4},
    {"M797Row1", 1200, PatternAnswer(0x01, 100), 1, P(38)},
    {"M797Row2", 1200, PatternAnswer(0x01, 100), 2, P(33) * 0.07L},
    {"M797Row3Of0x80", 1200, Block(0x01, 100).Set(39, 0x80), 3, 28.16L},
    {"M797Row3Of0x81", 1200, Block(0x01, 100).Set(39, 0x81), 3, -27.94L},
    {"M797Row3Of0xFF", 1200, Block(0x01, 100).Set(39, 0xFF), 3, -0.22L},
    {"M797Row3Of0x7F", 1200, Block(0x01, 100).Set(39, 0x7F), 3, 127 * 0.22L},
    {"M797Row4", 1200, PatternAnswer(0x01, 100), 4, P(41) - 40},
    {"M797Row5", 1200, PatternAnswer(0x01, 100), 5, P(40) * 0.02L},
    {"M797Row6", 1200, PatternAnswer(0x01, 100), 6, P(36) * 10},
    {"M797Row7", 1200, PatternAnswer(0x01, 100), 7, P(37) * 10},
    {"M797Row8", 1200, PatternAnswer(0x01, 100), 8, PW(50) / 10},
    {"M797Row9", 1200, PatternAnswer(0x01, 100), 9, P(67) * 0.1L},
    {"M797Row10", 1200, PatternAnswer(0x01, 100), 10, P(66) * 0.1L},
    {"M797Row11", 1200, PatternAnswer(0x01, 100), 11, P(68) * 0.5L - 64},
    {"M797Row12OfFF", 1200, Block(0x01, 100).Set(78, 0xFF), 12, -191.25L},
    {"M797Row12Of00", 1200, Block(0x01, 100), 12, 0},
    {"M797Row13", 1200, PatternAnswer(0x01, 100), 13, 191.25L - P(79) * 0.75L - 191.25L},
    {"M797Row14", 1200, PatternAnswer(0x01, 100), 14, 191.25L - P(80) * 0.75L - 191.25L},
    {"M797Row15OfFF", 1200, Block(0x01, 100).Set(81, 0xFF), 15, -191.25L},
    {"M797Row16", 1200, PatternAnswer(0x01, 100), 16, P(84) * 1.99L / 255},
    {"M797Row17", 1200, PatternAnswer(0x01, 100), 17, P(90) * 1.99L / 255},
    {"M797Row18", 1200, PatternAnswer(0x01, 100), 18, PW(92) * 11.95L / 255},
    {"M797Row19", 1200, PatternAnswer(0x01, 100), 19, P(86) * 0.02L},
    {"M797Row20", 1200, PatternAnswer(0x01, 100), 20, P(87) * 0.02L},
    {"M797Row21", 1200, PatternAnswer(0x01, 100), 21, P(96) * 0.75L - 48},
    {"M797Row22", 1200, PatternAnswer(0x01, 100), 22, PW(97) * 0.025L},
    {"M797Row23", 1200, PatternAnswer(0x01, 100), 23, PW(74) * 0.02L},
    {"M797Row24", 1200, PatternAnswer(0x01, 100), 24, PW(76) * 0.02L},
    {"M797Row25", 1200, PatternAnswer(0x01, 100), 25, PW(72) * 0.54L / 255},
    {"M797Row26", 1200, PatternAnswer(0x01, 100), 26, P(52)},
    {"M797Row27", 1200, PatternAnswer(0x01, 100), 27, P(53) * 0.02L},
    {"M797Row28", 1200, PatternAnswer(0x01, 100), 28, PW(56) * 0.39L / 255},
    {"M797Row29", 1200, PatternAnswer(0x01, 100), 29, P(58) * 0.39L},
    {"M797Row30", 1200, PatternAnswer(0x01, 100), 30, P(59) * 0.39L},
    {"M797Row31", 1200, PatternAnswer(0x01, 100), 31, P(62) * 2.56L},
    // 1201
    {"Mt20u2Row0", 1201, PatternAnswer(0x01, 100), 0, P(19) * 94.41L / 255 + 10.35L},
    {"Mt20u2Row1", 1201, PatternAnswer(0x01, 100), 1, P(20) / 10},
    {"Mt20u2Row2", 1201, PatternAnswer(0x01, 100), 2, P(22) - 40},
    {"Mt20u2Row3", 1201, PatternAnswer(0x01, 100), 3, P(24) - 40},
    {"Mt20u2Row4", 1201, PatternAnswer(0x01, 100), 4, P(25) * 0.703125L - 90},
    {"Mt20u2Row5", 1201, PatternAnswer(0x01, 100), 5, P(38)},
    {"Mt20u2Row6", 1201, PatternAnswer(0x01, 100), 6, PW(39)},
    {"Mt20u2Row7", 1201, PatternAnswer(0x01, 100), 7, PW(41) * 0.0078125L},
    {"Mt20u2Row8", 1201, PatternAnswer(0x01, 100), 8, P(45) * 12.5L},
    {"Mt20u2Row9", 1201, PatternAnswer(0x01, 100), 9, P(86) * 0.5L * 3.6L},
    {"Mt20u2Row10Negative", 1201, Block(0x01, 100).Set(65, 0x80), 10, -214748364.8L},
    {"Mt20u2Row10Positive", 1201, Block(0x01, 100).Set(67, 0x01), 10, 25.6L},
    {"Mt20u2Row10AllOnes", 1201,
     Block(0x01, 100).Set(65, 0xFF).Set(66, 0xFF).Set(67, 0xFF).Set(68, 0xFF), 10, -0.1L},
    {"Mt20u2Row11", 1201, PatternAnswer(0x01, 100), 11, PW(70)},
    {"Mt20u2Row12", 1201, PatternAnswer(0x01, 100), 12, P(52) * 0.1L},
    {"Mt20u2Row13", 1201, PatternAnswer(0x01, 100), 13, P(69) * 94.41L / 255 + 10.35L},
    {"Mt20u2Row14", 1201, PatternAnswer(0x01, 100), 14, P(80) * 99.61L / 255},
    {"Mt20u2Row15", 1201, PatternAnswer(0x01, 100), 15, P(81) * 0.75L - 40},
    {"Mt20u2Row16", 1201, PatternAnswer(0x01, 100), 16, PW(87) * 3.98L / 255 + 200},
    {"Mt20u2Row17", 1201, PatternAnswer(0x01, 100), 17, PW(89) * 133693.44L / 255},
    {"Mt20u2Row18", 1201, PatternAnswer(0x01, 100), 18, P(91) * 4 / 255 - 1.5L},
    {"Mt20u2Row19", 1201, PatternAnswer(0x01, 100), 19, PW(93) * 1.99L * 3.6L / 255},
    // 1210
    {"AbsMk70Row0", 1210, PatternAnswer(0x01, 14), 0, P(4)},
    {"AbsMk70Row1", 1210, PatternAnswer(0x01, 14), 1, P(7)},
    {"AbsMk70Row2", 1210, PatternAnswer(0x01, 14), 2, P(10)},
    {"AbsMk70Row3", 1210, PatternAnswer(0x01, 14), 3, P(13)},
    // 1202: the rows it scales otherwise than the Great Wall MT20, and a sample of the others
    {"DelphiMt20Row9", 1202, Did(0x00, 0x06, 0x99), 9, 0x99 * 199.2L / 255 - 100},
    {"DelphiMt20Row10", 1202, Did(0x00, 0x07, 0x10), 10, 0x10 * 199.2L / 255 - 100},
    {"DelphiMt20Row20", 1202, Did(0x11, 0xAC, 0x12, 0x34), 20, 0x1234 * 7.164L / 255},
    {"DelphiMt20Row0", 1202, Did(0x00, 0x0B, 0xC8), 0, 200},
    {"DelphiMt20Row4", 1202, Did(0x00, 0x0E, 0xC8), 4, 200.0L * 127 / 255 - 64},
    {"DelphiMt20Row6", 1202, Did(0x00, 0x0C, 0x12, 0x34), 6, 0x1234 / 4.0L},
    {"DelphiMt20Row13", 1202, Did(0x00, 0x14, 0x99, 0x42), 13, 0x42 * 199.22L / 255 - 100},
    {"DelphiMt20Row1", 1202, Did(0x11, 0x41, 0x99), 1, 0x99 * 0.1L},
    {"DelphiMt20Row7", 1202, Did(0x11, 0x92, 0x99), 7, 0x99 * 3188 / 255.0L},
    {"DelphiMt20Row17", 1202, Did(0x11, 0x9D, 0x99), 17, 0x99 * 94.1L / 255 + 10.33L},
    {"DelphiMt20Row21", 1202, Did(0x15, 0x09, 0x12, 0x34), 21, 0x1234 * 3.98L / 255},
    {"DelphiMt20Row26", 1202, Did(0x12, 0x41, 0x12, 0x34), 26, 0x1234 * 512745.84L / 65536},
    {"DelphiMt20Row36", 1202, Did(0x12, 0x07, 0x12), 36, 0x12},
    {"DelphiMt20Row47", 1202, Did(0x11, 0x03, 0xFF), 47, 0x02},
};

// The case's name becomes the last part of the test name, as in
// Geely/GeelyRow.HoldsItsFormula/M797Row0. GoogleTest needs these names to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Geely, GeelyRow, ::testing::ValuesIn(Cases), testing::RowCaseName);

// Compares whole sets, so both a missing row and an extra one fail. The formula cases above cannot
// notice an extra row, since they look at one row each.
TEST(Geely, AnswersWriteTheirRowsOnly) {
  struct Expectation {
    std::int32_t type;
    PayloadBuilder answer;
    std::set<std::size_t> rows;
  };
  // The empty sets are the answers a type must ignore: 61 01 for the identifier-driven 1202, an
  // answer 62 for the three block-driven types, an unknown local block 02, and the negative
  // response 7F. Identifiers 0x1193 and 0x11A6 belong to the Great Wall build alone, and 0x150A is
  // the neighbour of the known 0x1509. For 0x1100 a data byte of 0xFF writes rows 38-40 but not
  // row 48, which is again Great Wall's.
  const std::vector<Expectation> expectations = {
      {1200, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 31)},
      {1201, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 19)},
      {1210, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 3)},
      {1202, PatternAnswer(0x01, 120), {}},
      {1202, Did(0x11, 0x00, 0xFF), {38, 39, 40}},
      {1202, Did(0x11, 0x93, 0xFF, 0xFF), {}},
      {1202, Did(0x11, 0xA6, 0xFF), {}},
      {1202, Did(0x15, 0x0A, 0x10, 0x20), {}},
      {1202, Did(0x12, 0x41, 0x10, 0x20), {26}},
      {1200, Did(0x11, 0x41, 0x10), {}},
      {1201, Did(0x11, 0x41, 0x10), {}},
      {1210, Did(0x11, 0x41, 0x10), {}},
      {1200, PatternAnswer(0x02, 120), {}},
      {1210, PayloadBuilder({0x7F, 0x21, 0x12}), {}},
  };
  for (const auto& e : expectations) {
    // A new harness per answer keeps rows written by one expectation out of the next one's set.
    DecoderHarness harness;
    harness.Decode(e.type, e.answer.Build());
    EXPECT_EQ(harness.WrittenRows(), e.rows) << e.type;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << e.type;
  }
}

// The three answers go to one harness in this order, because the second and third checks depend on
// the list left by the one before.
TEST(Geely, DelphiMt20ListsAnswer59) {
  DecoderHarness harness;
  // After 59 and the count 02 come two records of four bytes. The first two bytes print as the
  // code, 0102 and 0304; the third sets the letters in front, A0 giving MA and 00 giving none. The
  // Russian text means "Unknown error".
  harness.Decode(1202, PayloadBuilder({0x59, 0x02, 0x01, 0x02, 0xA0, 0x00, 0x03, 0x04, 0x00,
                                       0x00})
                           .Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"MA : 0102 - Неизвестная ошибка",
                                      " : 0304 - Неизвестная ошибка"}));
  // ChineseUdsRoutes has no entry for 58, so this answer with one code leaves the two lines
  // standing.
  harness.Decode(1202, PayloadBuilder({0x58, 0x01, 0x05, 0x06, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes.size(), 2u);
  // A count of zero is still a valid listing and clears the earlier lines.
  harness.Decode(1202, PayloadBuilder({0x59, 0x00}).Build());
  EXPECT_TRUE(harness.display.shownCodes.empty());
}

// Covers the three types that use BlocksAndCodes58Routes. Here a record has three bytes, two for
// the code and one for the status, so 01 02 20 prints as 0102 with the letter A.
TEST(Geely, Answer58ListsWithoutTheEmptyLine) {
  for (std::int32_t type : {1200, 1201, 1210}) {
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x02, 0x20}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"A : 0102 - Неизвестная ошибка"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x59, 0x01, 0x05, 0x06, 0x00, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes.size(), 1u) << type;
    // Zero codes must leave the list empty, with no placeholder line in it.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

}  // namespace
}  // namespace kovir::geely_test
