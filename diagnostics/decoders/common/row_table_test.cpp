#include "diagnostics/decoders/common/row_table.h"

#include <gtest/gtest.h>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;

TEST(RowFormulas, SourcesFormsAndScaling) {
  const auto a = PayloadBuilder({0x61, 0x01, 0x80, 0xFF, 0x12, 0x34, 0xFF, 0xFE}).Build();
  struct Case {
    RowFormula formula;
    long double value;
  };
  for (const Case& c :
       {Case{ByteRow(0, 2), 128}, Case{SignedByteRow(0, 2, RowForm::S255), -127},
        Case{SignedByteRow(0, 2, RowForm::S256), -128},
        Case{SignedByteRow(0, 2, RowForm::S256gt), 128},
        Case{SignedByteRow(0, 3, RowForm::S255), 0}, Case{SignedByteRow(0, 3, RowForm::S256), -1},
        Case{WordRow(0, 4), 0x1234}, Case{WordLowRow(0, 4), 0x3412},
        Case{SignedWordRow(0, 6, RowSource::Word), -2},
        Case{SignedWordRow(0, 6, RowSource::WordLow), -257}, Case{ByteRow(0, 2).Plus(-40), 88},
        Case{ByteRow(0, 2).Plus(-128).Over(256).Add(-0.5L), -0.5L},
        Case{ByteRow(0, 4).Times(5).Scale(0.287L).Over(256), 5 * 18 * 0.287L / 256},
        Case{BitRow(0, 4, 0x10), 16}, Case{BitRow(0, 4, 0x01), 0}}) {
    const auto value = EvaluateRow(c.formula, a);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(static_cast<float>(*value), static_cast<float>(c.value));
  }
}

// A formula that needs bytes the answer did not carry would show a value made of zeros.
TEST(RowBlocks, RowsNeedingBytesPastTheAnswerAreNeitherWrittenNorFlagged) {
  RowBlock block{0x61, 0x01, {ByteRow(0, 2), WordRow(1, 3), ByteRow(2, 5)}, 0, 3};
  const std::array<RowBlock, 1> blocks = {block};
  DecoderHarness harness;
  PayloadBuilder answer({0x61, 0x01, 0x07, 0x01, 0x02, 0x09});
  answer.Length(4);  // carries b[0..3]: row 1 needs b[4]
  ASSERT_TRUE(DecodeBlocks(harness.context, answer.Build(), blocks));
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{0}));
  EXPECT_EQ(harness.ReceivedRows(), (std::set<std::size_t>{0})) << "row 3 has no formula";
  EXPECT_EQ(harness.Row(1), DecoderHarness::Untouched);
}

TEST(RowBlocks, HookThatDeclinesKeepsTheValueButTheRowIsFlagged) {
  RowBlock block{0x61,
                 0x02,
                 {HookRow(5, 2, 3,
                          [](const Answer& a) -> std::optional<long double> {
                            if (a.b(3) == 0) return std::nullopt;
                            return a.b(2) / static_cast<long double>(a.b(3));
                          })},
                 5,
                 5};
  const std::array<RowBlock, 1> blocks = {block};
  DecoderHarness harness;
  DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x02, 0x09, 0x00}).Build(), blocks);
  EXPECT_EQ(harness.Row(5), DecoderHarness::Untouched);
  EXPECT_TRUE(harness.Received(5));
  DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x02, 0x09, 0x03}).Build(), blocks);
  EXPECT_EQ(harness.Row(5), 3.0f);
}

TEST(RowBlocks, OnlyTheMatchingServiceAndIdentifierDecode) {
  const std::array<RowBlock, 2> blocks = {RowBlock{0x61, 0x01, {ByteRow(0, 2)}, 0, 0},
                                          RowBlock{0x62, 0xF190, {ByteRow(1, 3)}, 1, 1}};
  DecoderHarness harness;
  EXPECT_FALSE(DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x02, 0x01}).Build(), blocks));
  EXPECT_FALSE(DecodeBlocks(harness.context, PayloadBuilder({0x7F, 0x21, 0x12}).Build(), blocks));
  EXPECT_TRUE(
      DecodeBlocks(harness.context, PayloadBuilder({0x62, 0xF1, 0x90, 0x05}).Build(), blocks));
  EXPECT_EQ(harness.Row(1), 5.0f);
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{1}));
}

// The forms of the Opel and Fiat engines: a byte less 254, a word less 65534, and a byte about
// its middle (Opel 2300 row 7 scales it by 90/127).
TEST(RowFormulas, FormsLess254Less65534AndAboutTheMiddle) {
  struct Case {
    const char* name;
    RowFormula formula;
    std::uint8_t high;
    std::uint8_t low;
    long double value;
  };
  const Case cases[] = {
      {"Opel2303Row17Of7F", SignedByteRow(0, 2, RowForm::S254), 0x7F, 0, 127},
      {"Opel2303Row17Of80", SignedByteRow(0, 2, RowForm::S254), 0x80, 0, -126},
      {"Opel2303Row17OfFE", SignedByteRow(0, 2, RowForm::S254), 0xFE, 0, 0},
      {"Opel2303Row17OfFF", SignedByteRow(0, 2, RowForm::S254), 0xFF, 0, 1},
      {"Fiat2201Row13Of7FFF", SignedWordRow(0, 2, RowSource::Word, RowForm::S65534).Over(10), 0x7F,
       0xFF, 3276.7L},
      {"Fiat2201Row13Of8000", SignedWordRow(0, 2, RowSource::Word, RowForm::S65534).Over(10), 0x80,
       0x00, -3276.6L},
      {"Fiat2201Row13OfFFFF", SignedWordRow(0, 2, RowSource::Word, RowForm::S65534).Over(10), 0xFF,
       0xFF, 0.1L},
      {"Opel2300Row7Of7F", SignedByteRow(0, 2, RowForm::Centre127).Times(90).Over(127), 0x7F, 0, 0},
      {"Opel2300Row7Of80", SignedByteRow(0, 2, RowForm::Centre127).Times(90).Over(127), 0x80, 0, 0},
      {"Opel2300Row7Of00", SignedByteRow(0, 2, RowForm::Centre127).Times(90).Over(127), 0x00, 0,
       -90},
      {"Opel2300Row7OfFF", SignedByteRow(0, 2, RowForm::Centre127).Times(90).Over(127), 0xFF, 0,
       90},
  };
  for (const Case& c : cases) {
    const auto a = PayloadBuilder({0x61, 0x01, c.high, c.low}).Build();
    const auto value = EvaluateRow(c.formula, a);
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(static_cast<float>(*value), static_cast<float>(c.value)) << c.name;
  }
}

}  // namespace
}  // namespace kovir
