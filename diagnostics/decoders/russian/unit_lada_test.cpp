/*
 * Checks the January decoders through a harness that takes a type number and a payload and then
 * exposes the rows, flags and display. Types 100, 101 and 102 stand for the 5.1 R83, 5.1 Euro-2
 * and 7.2 tables. The tests cover single formulas, the exact row range of each block, answers cut
 * short, and the replies that carry no rows. Received and written are checked apart, because a row
 * can be flagged without getting a value.
 */
#include "diagnostics/decoders/russian/unit_lada.h"

#include <gtest/gtest.h>

#include <cmath>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/engine/session.h"

namespace kovir {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;

// A 61 answer with every byte up to `length` - 1 present and zero unless set.
PayloadBuilder Block(std::uint8_t id, std::size_t length) {
  PayloadBuilder answer({0x61, id});
  answer.Length(length);
  return answer;
}

TEST(LadaJanuary, EdgeCases) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;  // DecoderHarness::Untouched: the row keeps its value
  };
  // The ratio case sets only low bytes, so its words are 100 and 50 and the result 10 / 0.75. Idle
  // steps 3 and 4 expect the same 16 because the lookup table repeats that value.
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
  // A new harness for each case keeps a value left by an earlier one from passing as Untouched.
  // EXPECT_EQ compares floats exactly, so an expected value must be the very float the formula
  // yields.
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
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
  // Each length is the highest byte the block reads plus one: the last word of the R83 block
  // starts at b[30], hence 32, and row 18 of the 7.2 reads b[36], hence 37.
  for (const Case& c : {Case{100, 0x01, 32, 0, 74}, Case{100, 0x03, 11, 75, 88},
                        Case{101, 0x01, 34, 0, 74}, Case{101, 0x03, 11, 75, 88},
                        Case{102, 0x01, 37, 0, 80}, Case{102, 0x03, 12, 81, 87},
                        Case{102, 0x04, 27, 88, 106}}) {
    DecoderHarness harness;
    // The word at b[28] must not be 0, or row 74 of type 100 would be received but not written and
    // the second check would fail.
    harness.Decode(c.type, Block(c.id, c.length).Set(24, 1).Set(28, 1).Build());
    EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(c.first, c.last))
        << c.type << " 61 " << int(c.id);
    EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(c.first, c.last))
        << c.type << " 61 " << int(c.id);
  }
}

TEST(LadaJanuary, RatioRowIsFlaggedEvenWhenItKeepsItsValue) {
  DecoderHarness harness;
  harness.Decode(100, Block(0x01, 32).Build());
  EXPECT_TRUE(harness.Received(74));
  EXPECT_EQ(harness.Row(74), DecoderHarness::Untouched);
}

TEST(LadaJanuary, ShortAnswerWritesOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // Row 0 is 100 - 40 = 60. Row 17 comes from b[2], so a high row number can be filled although
  // row 2, read from b[12], is not.
  harness.Decode(100, Block(0x01, 12).Set(10, 100).Build());  // bytes 0..11
  EXPECT_EQ(harness.Row(0), 60.0f);
  EXPECT_EQ(harness.Row(2), DecoderHarness::Untouched) << "b[12] was not carried";
  EXPECT_FALSE(harness.Received(2));
  EXPECT_TRUE(harness.Received(17)) << "bits of b[2] were carried";
}

TEST(LadaJanuary, OtherAnswersOfTheEngine) {
  DecoderHarness harness;
  harness.dtcTexts = {"0300 Пропуски воспламенения"};
  harness.Decode(100, PayloadBuilder({0x58, 0x01, 0x03, 0x00, 0xE0}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"MSA : 0300 Пропуски воспламенения"}));
  // A count of 0 must give the line for no errors, not an empty list.
  harness.Decode(101, PayloadBuilder({0x58, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}));
  harness.Decode(102, PayloadBuilder({0x5A, 0x98}).Text(2, "ABC").Build());
  EXPECT_EQ(harness.display.identification[5], "ABC");
  harness.commandState = Command::ActuatorOn;
  harness.Decode(100, PayloadBuilder({0x70, 0x42, 0x01, 0x50}).Build());
  // The last reply byte 0x50 is shown in decimal, as 80, and the command state moves on from
  // ActuatorOn.
  EXPECT_EQ(harness.display.ioValue, "80");
  EXPECT_EQ(harness.commandState, Command::ActuatorAnswered);
  // Neither a negative reply nor a 61 answer with an identifier missing from the table may write a
  // row.
  harness.Decode(100, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
  harness.Decode(100, PayloadBuilder({0x61, 0x02, 0x01}).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
}

}  // namespace
}  // namespace kovir
