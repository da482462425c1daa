/*
 * Checks the two decoders by feeding them built answers and comparing the rows and code lines that
 * come out. A table of cases drives one parameterised test, with one expected value for one row in
 * each case. Numeric rows mostly use a patterned answer whose bytes the expected formulas can
 * compute again, while flag rows use a block with one byte set to 0xFF. Separate tests cover the
 * exact set of rows written, the byte shared by two groups of rows, and the trouble code list.
 */
#include "diagnostics/decoders/chinese/byd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_test_support.h"

namespace kovir::byd_test {
namespace {

using testing::Block;
using testing::CheckRowCase;
using testing::DecoderHarness;
using testing::Pattern;
using testing::PatternAnswer;
using testing::PatternWord;
using testing::PayloadBuilder;
using testing::RowCaseWithinUlp;

// Returning long double makes the expected formulas divide without truncation: P(34) / 128 keeps
// its fraction, which integer division would drop.
constexpr long double P(std::size_t k) { return Pattern(k); }
constexpr long double PW(std::size_t k) { return PatternWord(k); }

// The fixture holds no state; each test gets its whole case through GetParam.
class BydRow : public ::testing::TestWithParam<RowCaseWithinUlp> {};

TEST_P(BydRow, HoldsItsFormula) { CheckRowCase(GetParam()); }

// A case gives its name, ECU type, answer, row and expected value. A flag row holds the masked bit
// itself and not 1, so with byte 43 at 0xFF row 36 is 0x40. Most flag groups are probed at their
// first and last rows, which shows a shifted run or a reversed bit order. The word 0xFFFF pins the
// scale of the first ABS row: 65535 * 2 / 255 = 514.
const std::vector<RowCaseWithinUlp> Cases = {
    // 1001
    {"FlyerRow0", 1001, PatternAnswer(0x01, 60), 0, P(3)},
    {"FlyerRow1", 1001, PatternAnswer(0x01, 60), 1, P(10) * 94 / 255 + 10.4L},
    {"FlyerRow2", 1001, PatternAnswer(0x01, 60), 2, P(11) / 10},
    {"FlyerRow3", 1001, PatternAnswer(0x01, 60), 3, P(13) * 191.2L / 255 - 40},
    {"FlyerRow4", 1001, PatternAnswer(0x01, 60), 4, P(15) * 191.2L / 255 - 40},
    {"FlyerRow5", 1001, PatternAnswer(0x01, 60), 5, P(16) * 179.3L / 255 - 90},
    {"FlyerRow6", 1001, PatternAnswer(0x01, 60), 6, P(18) * 20},
    {"FlyerRow7", 1001, PatternAnswer(0x01, 60), 7, P(19)},
    {"FlyerRow8", 1001, PatternAnswer(0x01, 60), 8, P(24) * 498 / 25500},
    {"FlyerRow9", 1001, PatternAnswer(0x01, 60), 9, P(25) * 100 / 255},
    {"FlyerRow10", 1001, PatternAnswer(0x01, 60), 10, P(26)},
    {"FlyerRow11", 1001, PatternAnswer(0x01, 60), 11, P(32) * 3187 / 255},
    {"FlyerRow12", 1001, PatternAnswer(0x01, 60), 12, PW(27)},
    {"FlyerRow13", 1001, PatternAnswer(0x01, 60), 13, P(29) * 21.7L / 255},
    {"FlyerRow14", 1001, PatternAnswer(0x01, 60), 14, P(30)},
    {"FlyerRow15", 1001, PatternAnswer(0x01, 60), 15, P(33) * 1.127L / 255},
    {"FlyerRow16", 1001, PatternAnswer(0x01, 60), 16, P(34) / 128},
    {"FlyerRow17", 1001, PatternAnswer(0x01, 60), 17, P(35)},
    {"FlyerRow18", 1001, PatternAnswer(0x01, 60), 18, P(36) / 128},
    {"FlyerRow19", 1001, PatternAnswer(0x01, 60), 19, P(37)},
    {"FlyerRow20", 1001, PatternAnswer(0x01, 60), 20, P(39) / 10},
    {"FlyerRow21", 1001, PatternAnswer(0x01, 60), 21, PW(57)},
    {"FlyerRow22", 1001, Block(0x01, 60).Set(42, 0xFF), 22, 0x01},
    {"FlyerRow29", 1001, Block(0x01, 60).Set(42, 0xFF), 29, 0x80},
    {"FlyerRow30", 1001, Block(0x01, 60).Set(43, 0xFF), 30, 0x01},
    {"FlyerRow36", 1001, Block(0x01, 60).Set(43, 0xFF), 36, 0x40},
    {"FlyerRow37SkipsBit0", 1001, Block(0x01, 60).Set(44, 0xFF), 37, 0x02},
    {"FlyerRow43", 1001, Block(0x01, 60).Set(44, 0xFF), 43, 0x80},
    {"FlyerRow44", 1001, Block(0x01, 60).Set(45, 0xFF), 44, 0x01},
    {"FlyerRow50", 1001, Block(0x01, 60).Set(45, 0xFF), 50, 0x40},
    {"FlyerRow51", 1001, Block(0x01, 60).Set(49, 0xFF), 51, 0x01},
    {"FlyerRow52", 1001, Block(0x01, 60).Set(49, 0xFF), 52, 0x04},
    {"FlyerRow54", 1001, Block(0x01, 60).Set(49, 0xFF), 54, 0x40},
    {"FlyerRow55", 1001, Block(0x01, 60).Set(50, 0xFF), 55, 0x01},
    {"FlyerRow58", 1001, Block(0x01, 60).Set(50, 0xFF), 58, 0x08},
    {"FlyerRow59", 1001, Block(0x01, 60).Set(46, 0xFF), 59, 0x01},
    {"FlyerRow66", 1001, Block(0x01, 60).Set(46, 0xFF), 66, 0x80},
    {"FlyerRow67", 1001, Block(0x01, 60).Set(50, 0xFF), 67, 0x10},
    {"FlyerRow70", 1001, Block(0x01, 60).Set(50, 0xFF), 70, 0x80},
    // 1010
    {"F3AbsRow0OfFFFF", 1010, Block(0x01, 31).Set(2, 0xFF).Set(3, 0xFF), 0, 514},
    {"F3AbsRow0", 1010, PatternAnswer(0x01, 31), 0, PW(2) * 2 / 255},
    {"F3AbsRow1", 1010, PatternAnswer(0x01, 31), 1, PW(4) * 2 / 255},
    {"F3AbsRow2", 1010, PatternAnswer(0x01, 31), 2, PW(6) * 2 / 255},
    {"F3AbsRow3", 1010, PatternAnswer(0x01, 31), 3, PW(8) * 2 / 255},
    {"F3AbsRow4", 1010, PatternAnswer(0x01, 31), 4, P(21) * 31.875L / 255},
    {"F3AbsRow5", 1010, PatternAnswer(0x01, 31), 5, P(23) * 31.875L / 255},
    {"F3AbsRow6", 1010, PatternAnswer(0x01, 31), 6, PW(25) * 0.25L / 255},
    {"F3AbsRow7", 1010, PatternAnswer(0x01, 31), 7, PW(27) * 0.25L / 255},
    {"F3AbsRow8", 1010, Block(0x01, 31).Set(16, 0xFF), 8, 0x04},
    {"F3AbsRow9", 1010, Block(0x01, 31).Set(16, 0xFF), 9, 0x01},
    {"F3AbsRow10", 1010, Block(0x01, 31).Set(18, 0xFF), 10, 0x02},
    {"F3AbsRow11", 1010, Block(0x01, 31).Set(18, 0xFF), 11, 0x04},
    {"F3AbsRow12", 1010, Block(0x01, 31).Set(30, 0xFF), 12, 0x80},
    {"F3AbsRow15", 1010, Block(0x01, 31).Set(30, 0xFF), 15, 0x10},
    {"F3AbsRow19", 1010, Block(0x01, 31).Set(30, 0xFF), 19, 0x01},
};

// Each entry of Cases becomes a test of its own, so one wrong row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Byd, BydRow, ::testing::ValuesIn(Cases), testing::RowCaseName);

// Compares whole sets of rows, so a row written by mistake fails as surely as a missing one, which
// the single-row cases cannot show.
TEST(Byd, AnswersWriteTheirRowsOnly) {
  struct Expectation {
    std::int32_t type;
    PayloadBuilder answer;
    std::set<std::size_t> rows;
  };
  // Both ends of Rows are included: 0 to 70 is 71 rows. The ABS answer is longer than its table
  // needs, and the extra bytes must add no rows. The last three answers must write nothing: local
  // identifier 0x02 has no block, 0x62 answers another service, and 0x7F is a negative response.
  const std::vector<Expectation> expectations = {
      {1001, PatternAnswer(0x01, 60), DecoderHarness::Rows(0, 70)},
      {1010, PatternAnswer(0x01, 60), DecoderHarness::Rows(0, 19)},
      {1001, PatternAnswer(0x02, 60), {}},
      {1010, PayloadBuilder({0x62, 0x00, 0x01, 0x10, 0x20}), {}},
      {1010, PayloadBuilder({0x7F, 0x21, 0x12}), {}},
  };
  for (const auto& e : expectations) {
    // A fresh harness for each answer keeps rows written by an earlier one out of the comparison.
    DecoderHarness harness;
    harness.Decode(e.type, e.answer.Build());
    EXPECT_EQ(harness.WrittenRows(), e.rows) << e.type;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << e.type;
  }
}

// Byte 50 feeds two groups of rows: bits 0-3 and bits 4-7.
TEST(Byd, FlyerReadsByte50Twice) {
  DecoderHarness harness;
  // 0x5A is 0101 1010 in binary, so each half has two bits set and two clear, in opposite
  // patterns. Mixing up the halves or the bit order would therefore change the result.
  harness.Decode(1001, Block(0x01, 60).Set(50, 0x5A).Build());
  const std::vector<float> low = {0, 0x02, 0, 0x08};
  const std::vector<float> high = {0x10, 0, 0x40, 0};
  // Index i walks both groups together: rows 55 to 58 take the low half, rows 67 to 70 the high
  // half.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(harness.Row(55 + i), low[i]) << 55 + i;
    EXPECT_EQ(harness.Row(67 + i), high[i]) << 67 + i;
  }
}

TEST(Byd, Answer58ListsWithoutTheEmptyLine) {
  // Both types are tried because they share the same answer routes.
  for (std::int32_t type : {1001, 1010}) {
    DecoderHarness harness;
    // After 0x58 comes the number of codes, here 1, then two code bytes and a status byte. Bytes
    // 01 02 are shown as 0102, and the Russian text means "Unknown error".
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x02, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0102 - Неизвестная ошибка"}))
        << type;
    // The same harness is used again on purpose: a count of 0 must leave the list empty, with
    // neither the earlier code nor a placeholder line in it.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

}  // namespace
}  // namespace kovir::byd_test
