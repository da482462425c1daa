/*
 * Drives the decoder registered for ECU type 2400 with hand-built answers and checks what the
 * harness records: row values, received flags and the shown trouble codes. The parameterized cases
 * look at one row per answer; the later tests cover a whole flag run, the full two-byte identifier
 * space, answers that must leave the display alone, and the code list. Each answer gets a fresh
 * harness, except that the trouble code test reuses one to show that a second answer replaces the
 * first list.
 */
#include "diagnostics/decoders/korean/ssangyong.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::ssangyong_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;

constexpr std::int32_t SsangYong = 2400;

// One answer 62 11xx and the value of one row it writes.
struct RowCase {
  const char* name;
  std::uint8_t low;   // P[2]
  std::uint8_t p3;
  std::uint8_t p4;
  std::size_t row;
  float value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowCase; a failing case then prints its name instead of raw bytes.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class SsangYongRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(SsangYongRows, RowTakesItsFormulaAndIsFlagged) {
  const RowCase& c = GetParam();
  DecoderHarness harness;
  // For rows built from one byte, p4 is padding. Row 4 sends 62 11 03 FF 00, and 255 - 60 gives
  // 195.
  harness.Decode(SsangYong, PayloadBuilder({0x62, 0x11, c.low, c.p3, c.p4}).Build());
  EXPECT_EQ(harness.Row(c.row), c.value);
  EXPECT_TRUE(harness.Received(c.row));
  EXPECT_EQ(harness.ReceivedRows(), harness.WrittenRows());
}

// EXPECT_EQ compares floats exactly, so a fractional expectation is worked out in long double and
// narrowed once, here.
constexpr float F(long double value) { return static_cast<float>(value); }

INSTANTIATE_TEST_SUITE_P(
    Engine2400, SsangYongRows,
    ::testing::Values(RowCase{"Row0WordLowFirst", 0x04, 0x34, 0x12, 0, 4660},
                      RowCase{"Row1", 0x05, 0xFF, 0xFF, 1, 65535},
                      RowCase{"Row2", 0x10, 0xFF, 0, 2, F(19.9L)},
                      RowCase{"Row3", 0x01, 0x00, 0, 3, -60},
                      RowCase{"Row4", 0x03, 0xFF, 0, 4, 195},
                      RowCase{"Row5", 0x13, 0xFF, 0, 5, 306},
                      RowCase{"Row6", 0x14, 0xFF, 0x00, 6, 4},
                      RowCase{"Row7", 0x17, 0x00, 0x01, 7, F(256 * 1.2L / 255)},
                      RowCase{"Row8Zero", 0x18, 0x00, 0x00, 8, 10},
                      RowCase{"Row8", 0x18, 0xFF, 0x00, 8, F(10 - 1.2L)},
                      RowCase{"Row9", 0x06, 0xFF, 0, 9, 127},
                      RowCase{"Row10Zero", 0x0B, 0x00, 0x00, 10, -55},
                      RowCase{"Row10", 0x0B, 0xE8, 0x03, 10, F(1000 * 0.1L - 55)},
                      RowCase{"Row11", 0x0D, 0xFF, 0x00, 11, F(2.3L)},
                      RowCase{"Row12", 0x15, 0x00, 0x01, 12, F(256 * 1.2L / 255)},
                      RowCase{"Row13", 0x16, 0xFF, 0x00, 13, F(1.2L)},
                      RowCase{"Row14", 0x0A, 0xFF, 0, 14, 100},
                      RowCase{"Row15", 0x07, 0xE8, 0x03, 15, 100},
                      RowCase{"Row16", 0x0C, 0xFF, 0, 16, 765},
                      RowCase{"Row17", 0x1F, 0xFF, 0x00, 17, F(0.2779L)},
                      RowCase{"Row18", 0x1B, 0x00, 0, 18, -100},
                      RowCase{"Row19Min", 0x50, 0x00, 0, 19, -128},
                      RowCase{"Row19Max", 0x50, 0xFF, 0, 19, 127},
                      RowCase{"Row20", 0x51, 0x80, 0, 20, 0},
                      RowCase{"Row25", 0x47, 0xFF, 0, 25, 32},
                      RowCase{"Row26", 0x48, 0xFF, 0, 26, 2},
                      RowCase{"Row30", 0x48, 0xFF, 0, 30, 64},
                      RowCase{"Row31", 0x49, 0xFF, 0, 31, 1},
                      RowCase{"Row34", 0x49, 0xFF, 0, 34, 64}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(SsangYongEngine2400, FlagIdentifierWritesAndFlagsAllItsRows) {
  DecoderHarness harness;
  harness.Decode(SsangYong, PayloadBuilder({0x62, 0x11, 0x47, 0xFF}).Build());
  // A flag row holds the mask value, not 1: with all bits of FF set, row 24 is 16 and row 25 is
  // 32.
  const std::vector<float> expected = {1, 2, 4, 16, 32};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(harness.Row(21 + k), expected[k]);
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(21, 25));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(21, 25));
}

TEST(SsangYongEngine2400, IdentifiersTogetherWriteEveryRowOnce) {
  // A multiset keeps duplicates. Comparing its distinct rows with 0 to 34 shows that each row is
  // reached, and comparing the sizes shows that no row is written by two identifiers.
  std::multiset<std::size_t> written;
  for (int high = 0; high < 256; ++high) {
    for (int low = 0; low < 256; ++low) {
      DecoderHarness harness;
      harness.Decode(SsangYong, PayloadBuilder({0x62, static_cast<std::uint8_t>(high),
                                                static_cast<std::uint8_t>(low), 0x5A, 0x5A})
                                    .Build());
      const auto rows = harness.WrittenRows();
      if (high != 0x11) {
        EXPECT_TRUE(rows.empty()) << high << " " << low;
      }
      written.insert(rows.begin(), rows.end());
    }
  }
  const auto expected = DecoderHarness::Rows(0, 34);
  EXPECT_EQ(std::set<std::size_t>(written.begin(), written.end()), expected);
  EXPECT_EQ(written.size(), expected.size());
}

TEST(SsangYongEngine2400, OtherAnswersChangeNoRowAndNoFlag) {
  // In turn: an unlisted low byte, a wrong high byte, the answer form with a one-byte identifier,
  // an identification answer and a negative response.
  for (const auto& answer :
       {PayloadBuilder({0x62, 0x11, 0x02, 0xFF, 0xFF}), PayloadBuilder({0x62, 0x12, 0x04, 0x34, 0x12}),
        PayloadBuilder({0x61, 0x04, 0x34, 0x12}), PayloadBuilder({0x5A, 0x90, 0x41}),
        PayloadBuilder({0x7F, 0x22, 0x31})}) {
    DecoderHarness harness;
    harness.Decode(SsangYong, answer.Build());
    EXPECT_TRUE(harness.WrittenRows().empty());
    EXPECT_TRUE(harness.ReceivedRows().empty());
    EXPECT_EQ(harness.display.identification, (std::array<std::string, 8>{}));
  }
}

TEST(SsangYongEngine2400, TroubleCodesWithoutTheEmptyListLine) {
  DecoderHarness harness;
  // Text is known for 0115 alone, so 0200 falls back to the unknown-error wording. Each code is
  // two bytes and a status byte; status 40 shows as S and 00 as a blank.
  harness.dtcTexts = {"0115 Датчик температуры"};
  harness.Decode(SsangYong, PayloadBuilder({0x58, 0x02, 0x01, 0x15, 0x40, 0x02, 0x00, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"S : 0115 Датчик температуры",
                                      " : 0200 - Неизвестная ошибка"}));
  harness.Decode(SsangYong, PayloadBuilder({0x58, 0x00}).Build());
  EXPECT_TRUE(harness.display.shownCodes.empty()) << "an empty answer empties the shown list";
  EXPECT_TRUE(harness.ReceivedRows().empty());
}

}  // namespace
}  // namespace kovir::ssangyong_test
