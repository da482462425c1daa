/*
 * Checks that row formulas turn answer bytes into the expected numbers and that blocks write and
 * flag the right rows. The formula tests pass hand-made payloads straight to EvaluateRow, so
 * neither block matching nor the length check of DecodeBlocks plays a part in them. The block
 * tests run DecodeBlocks against a DecoderHarness and look at which rows were written, which were
 * flagged received and what they hold. The two results are kept apart on purpose: a formula that
 * declines leaves its row unwritten but flagged, while one that needs bytes past the payload
 * leaves it neither. The last test ties both paths together by comparing every stored row with
 * EvaluateRow.
 */
#include "diagnostics/decoders/common/row_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::row_table_test {
namespace {

using testing::BuiltAnswer;
using testing::DecoderHarness;
using testing::PayloadBuilder;

// Bytes are picked where the readings differ. 0x80 separates the signed byte forms: 128 - 255 =
// -127, 128 - 256 = -128, and S256gt leaves 128 alone because it only subtracts above 128. FF FE
// separates the byte orders: high first it is 65534 - 65536 = -2, low first 65279 - 65536 = -257.
TEST(RowFormulas, SourcesFormsAndScaling) {
  const auto a = PayloadBuilder({0x61, 0x01, 0x80, 0xFF, 0x12, 0x34, 0xFF, 0xFE}).Build();
  struct Case {
    RowFormula formula;
    long double value;
  };
  // The chained cases fix the order of the steps. Offset comes before the divisor and add comes
  // last: (128 - 128) / 256 - 0.5 = -0.5. Bit rows stay unshifted, so mask 0x10 on 0x12 gives 16,
  // not 1.
  for (const Case& c : {Case{ByteRow(0, 2), 128}, Case{SignedByteRow(0, 2, RowForm::S255), -127},
                        Case{SignedByteRow(0, 2, RowForm::S256), -128},
                        Case{SignedByteRow(0, 2, RowForm::S256gt), 128},
                        Case{SignedByteRow(0, 3, RowForm::S255), 0},
                        Case{SignedByteRow(0, 3, RowForm::S256), -1},
                        Case{WordRow(0, 4), 0x1234}, Case{WordLowRow(0, 4), 0x3412},
                        Case{SignedWordRow(0, 6, RowSource::Word), -2},
                        Case{SignedWordRow(0, 6, RowSource::WordLow), -257},
                        Case{ByteRow(0, 2).Plus(-40), 88},
                        Case{ByteRow(0, 2).Plus(-128).Over(256).Add(-0.5L), -0.5L},
                        Case{ByteRow(0, 4).Times(5).Scale(0.287L).Over(256), 5 * 18 * 0.287L / 256},
                        Case{BitRow(0, 4, 0x10), 16}, Case{BitRow(0, 4, 0x01), 0}}) {
    const auto value = EvaluateRow(c.formula, a);
    ASSERT_TRUE(value.has_value());
    // Compared as floats because a row stores a 32-bit float; the expected expression may group
    // its operations differently and differ in the last bits of a long double.
    EXPECT_EQ(static_cast<float>(*value), static_cast<float>(c.value));
  }
}

// A formula that needs bytes the answer did not carry would show a value made of zeros.
TEST(RowBlocks, RowsNeedingBytesPastTheAnswerAreNeitherWrittenNorFlagged) {
  // The run 0..3 is wider than the formulas on purpose: row 3 has none, and a run must not flag
  // such a row.
  RowBlock block{0x61, 0x01, {ByteRow(0, 2), WordRow(1, 3), ByteRow(2, 5)}, 0, 3};
  const std::array<RowBlock, 1> blocks = {block};
  DecoderHarness harness;
  PayloadBuilder answer({0x61, 0x01, 0x07, 0x01, 0x02, 0x09});
  // Row 2 needs b[5] and is dropped as well, although the builder was given a nonzero byte there;
  // the payload length decides, not the buffer's content.
  answer.Length(4);  // carries b[0..3]: row 1 needs b[4]
  ASSERT_TRUE(DecodeBlocks(harness.context, answer.Build(), blocks));
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{0}));
  EXPECT_EQ(harness.ReceivedRows(), (std::set<std::size_t>{0})) << "row 3 has no formula";
  EXPECT_EQ(harness.Row(1), DecoderHarness::Untouched);
}

TEST(RowBlocks, HookThatDeclinesKeepsTheValueButTheRowIsFlagged) {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer
  // RowHook. The 2 and 3 declare the bytes it reads; the last one must be the highest, since the
  // length check relies on it and cannot look inside the hook.
  RowBlock block{0x61, 0x02, {HookRow(5, 2, 3, [](const Answer& a) -> std::optional<long double> {
                   if (a.b(3) == 0) return std::nullopt;
                   return a.b(2) / static_cast<long double>(a.b(3));
                 })},
                 5, 5};
  const std::array<RowBlock, 1> blocks = {block};
  DecoderHarness harness;
  DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x02, 0x09, 0x00}).Build(), blocks);
  EXPECT_EQ(harness.Row(5), DecoderHarness::Untouched);
  EXPECT_TRUE(harness.Received(5));
  // Same harness, now with a nonzero b[3]: 9 / 3 = 3 replaces the untouched value, so an earlier
  // decline does not block a later write.
  DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x02, 0x09, 0x03}).Build(), blocks);
  EXPECT_EQ(harness.Row(5), 3.0f);
}

TEST(RowBlocks, OnlyTheMatchingServiceAndIdentifierDecode) {
  // The 62 block compares two bytes, 0xF1 * 256 + 0x90 = 0xF190, so its data starts at b[3]; the
  // 61 block compares b[1] alone and its data starts at b[2].
  const std::array<RowBlock, 2> blocks = {RowBlock{0x61, 0x01, {ByteRow(0, 2)}, 0, 0},
                                          RowBlock{0x62, 0xF190, {ByteRow(1, 3)}, 1, 1}};
  DecoderHarness harness;
  EXPECT_FALSE(DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x02, 0x01}).Build(), blocks));
  // A negative response starts with 0x7F, which is neither block's service, so the service it
  // rejects in b[1] is not looked at.
  EXPECT_FALSE(DecodeBlocks(harness.context, PayloadBuilder({0x7F, 0x21, 0x12}).Build(), blocks));
  EXPECT_TRUE(DecodeBlocks(harness.context, PayloadBuilder({0x62, 0xF1, 0x90, 0x05}).Build(), blocks));
  EXPECT_EQ(harness.Row(1), 5.0f);
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{1}));
}

// A payload from its bytes, zero past them.
BuiltAnswer AnswerOf(const std::vector<std::uint8_t>& bytes) {
  // Bytes are set by position, so an index in a case's byte list is the same k that its formula
  // names.
  PayloadBuilder builder({});
  for (std::size_t k = 0; k < bytes.size(); ++k) builder.Set(k, bytes[k]);
  return builder.Build();
}

// Bytes `head` followed by zeros up to position at, then `tail` from there.
std::vector<std::uint8_t> BytesAt(std::vector<std::uint8_t> head, std::size_t at,
                                  std::initializer_list<std::uint8_t> tail) {
  // After both resizes head is exactly `at` bytes long, zero-filled if it was shorter and cut if
  // it was longer, so the first tail byte is b[at]. For example {0x61, 0x13} with at = 10 leaves
  // b[2..9] zero and puts the tail at b[10].
  head.resize(std::max(head.size(), at), 0);
  head.resize(at);
  head.insert(head.end(), tail);
  return head;
}

// The two branches of row 7 of the Opel Multec decoders: (b16 - 127) * 90 / 127 below 128,
// else (b16 - 128) * 90 / 127.
constexpr RowBranches OpelFormA = {ByteRow(0, 16).Minus(127).Times(90).Over(127),
                                   ByteRow(0, 16).Minus(128).Times(90).Over(127)};
// The P[59] value of the Hyundai K-line engines 1522 and 1523: two linear ranges split at 128.
constexpr RowBranches Hyundai1522P59 = {
    ByteRow(0, 59).Scale(47.6L).Over(127).Sub(24),
    ByteRow(0, 59).Minus(128).Scale(96.4L).Over(128).Sub(72)};
// A sign bit with a seven-bit magnitude.
constexpr RowBranches SignAndMagnitude = {ByteRow(0, 2).Masked(0x7F).Times(-1),
                                          ByteRow(0, 2).Masked(0x7F)};
// The polynomial of row 20 of the Nissan gearbox 1110 and row 2 of its 61 03 sibling.
constexpr std::array<long double, 6> NissanGearboxPolynomial = {
    2.344e-09L, -1.387e-06L, 0.0003193L, -0.03501L, 2.302L, -36.6L};
// Highest power first. At x = 100 the terms are 28.6 - 95.1 + 146 - 30.1 = 49.4, the value
// expected in ArithmeticForms.
constexpr std::array<long double, 4> NissanCubic = {0.0000286L, -0.00951L, 1.46L, -30.1L};
// Entry i is 5 * i. Sixteen entries cover a four-bit field completely, while a whole byte can
// index past the end. The formulas keep only a span of this table, so it has to outlive them; at
// namespace scope it does.
constexpr std::array<float, 16> SixteenSteps = {0,  5,  10, 15, 20, 25, 30, 35,
                                                40, 45, 50, 55, 60, 65, 70, 75};

// Cases are filled by position, so the member order here is part of every table below.
struct FormCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  RowFormula formula;
  std::optional<long double> value;  // nothing: the row keeps its value
};

// Each case's value, stored as the 32-bit float a row holds.
void ExpectValues(const std::vector<FormCase>& cases) {
  // The row number inside a formula has no effect here, since no row is written; it only ties a
  // case to the row its name mentions.
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = AnswerOf(c.bytes);
    const auto value = EvaluateRow(c.formula, answer);
    // Compares presence in both directions: an unexpected value fails as surely as a missing one.
    // It also guards the dereference below. A failed ASSERT leaves this helper at once, so the
    // remaining cases of the table are not run; the trace name tells which case stopped it.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(static_cast<float>(*value), static_cast<float>(*c.value));
    }
  }
}

// Worked values: 0xFFDF3B64 + 2147484 is exactly 2^32, so modulo 2^32 gives 0. P7 of FF FF drops
// both top bits: 127 * 128 + 127 - 50 = 16333. 01 02 03 is 0x010203 = 66051 high byte first and
// 0x030201 = 197121 low byte first.
TEST(RowFormulas, WideSourcesFieldsAndForms) {
  // Field takes its mask in place and shifts it too: 0x38 with shift 3 becomes (x >> 3) & 7, so
  // 0x3F gives 7. ShiftMask takes the mask for the shifted value: 0xABCD >> 4 = 0xABC, and & 0xFF
  // leaves 0xBC. Swapping the two builders changes the result. Masked does not shift, so 0xC0 on
  // 0xFF stays 192.
  const std::vector<FormCase> cases = {
      {"Type181Row40FourBytesPlus2147484WrapModulo2To32", {0x62, 0x2D, 0xB0, 0xFF, 0xDF, 0x3B, 0x64},
       U32Row(40, 3).Plus(2147484).Modulo32(), 0},
      {"Type181Row40ZeroBytesGive2147484", {0x62, 0x2D, 0xB0, 0, 0, 0, 0},
       U32Row(40, 3).Plus(2147484).Modulo32(), 2147484},
      {"Type181Row18L32Positive", {0x62, 0x2C, 0x4E, 0x00, 0x01, 0x00, 0x00}, L32Row(18, 3), 65536},
      {"Type190Row7L32AllOnesOverTen", BytesAt({0x62, 0x00, 0x01}, 12, {0xFF, 0xFF, 0xFF, 0xFF}),
       L32Row(7, 12).Over(10), -0.1L},
      {"Type1591Row139L32LowFirstNegative", BytesAt({0x61, 0x13}, 10, {0x00, 0x00, 0x00, 0x80}),
       L32LowRow(139, 10), -2147483648.0L},
      {"Type1591Row139L32LowFirstPositive", BytesAt({0x61, 0x13}, 10, {0x01, 0x02, 0x03, 0x04}),
       L32LowRow(139, 10), 67305985},
      {"FourBytesLowFirstUnsigned", {0x61, 0x01, 0x00, 0x00, 0x00, 0x80}, U32LowRow(0, 2),
       2147483648.0L},
      {"Type1700ThreeBytesHighFirst", {0x61, 0x05, 0x01, 0x02, 0x03}, TripleRow(0, 2), 66051},
      {"ThreeBytesLowFirst", {0x61, 0x05, 0x01, 0x02, 0x03}, TripleLowRow(0, 2), 197121},
      {"Type120Row12P7Minus50Zero", {0x61, 0x01, 0, 0, 0x00, 0x00}, P7Row(12, 4).Minus(50), -50},
      {"Type120Row12P7IgnoresBit7", {0x61, 0x01, 0, 0, 0xFF, 0xFF}, P7Row(12, 4).Minus(50), 16333},
      {"Type120Row13P7", {0x61, 0x01, 0, 0, 0, 0, 0x05, 0x01}, P7Row(13, 6), 133},
      {"Opel2303SignedByte254At0x80", {0x61, 0x01, 0x80}, SignedByteRow(0, 2, RowForm::S254), -126},
      {"Opel2303SignedByte254At0xFE", {0x61, 0x01, 0xFE}, SignedByteRow(0, 2, RowForm::S254), 0},
      {"Opel2303SignedByte254At0xFF", {0x61, 0x01, 0xFF}, SignedByteRow(0, 2, RowForm::S254), 1},
      {"Fiat2201Word65534At0x8000", {0x61, 0x01, 0x80, 0x00}, WordRow(0, 2).As(RowForm::S65534),
       -32766},
      {"Fiat2201Word65534At0xFFFF", {0x61, 0x01, 0xFF, 0xFF}, WordRow(0, 2).As(RowForm::S65534), 1},
      {"Type190Row36MaskedThenShifted", {0x62, 0x01, 0x00, 0, 0, 0x3F}, ByteRow(36, 5).Field(0x38, 3),
       7},
      {"Type132Row44MaskedThenShifted", {0x61, 0x23, 0, 0xFF}, ByteRow(44, 3).Field(0x18, 3), 3},
      {"Type132Row45MaskedThenShifted", {0x61, 0x23, 0, 0xFF}, ByteRow(45, 3).Field(0xE0, 5), 7},
      {"Type190Row25FieldUnshifted", {0x62, 0x01, 0x00, 0xFF}, ByteRow(25, 3).Masked(0xC0), 192},
      {"Type1670Row206ShiftedThenMaskedKeepsBit7", {0x62, 0x30, 0x30, 0x80},
       ByteRow(206, 3).ShiftMask(7, 0x0F), 1},
      {"WordShiftedThenMasked", {0x61, 0x01, 0xAB, 0xCD}, WordRow(0, 2).ShiftMask(4, 0xFF), 0xBC},
      {"Type1671BitNumberSet", {0x62, 0x30, 0x01, 0x30}, BitNumberRow(0, 3, 4), 1},
      {"Type1671BitNumberClear", {0x62, 0x30, 0x01, 0x30}, BitNumberRow(0, 3, 6), 0},
  };
  ExpectValues(cases);
}

// Covers what follows the source: exact products, divisors, rounding, comparisons, polynomials,
// branches, lookups and skip values. Halves go to the even neighbour, so 7.5 gives 8 but 2.5 gives
// 2. 65535 * 121361 = 7953393135 does not fit 32 bits, so the product needs 64-bit arithmetic to
// come back as 121361 after the division.
TEST(RowFormulas, ArithmeticForms) {
  // The zero test applies to the divisor after its offset: word 0 plus 1 divides normally, while
  // word 65535 with offset -65535 writes nothing. Branch cases sit on both sides of the threshold:
  // 127 gives 47.6 - 24 = 23.6, 128 gives 0 - 72 = -72. In the lookup, Field replaces the 0xFF
  // mask, so 0xA3 selects entry 10, which is 50; the unshifted 0x10 is index 16, one past the
  // table.
  const std::vector<FormCase> cases = {
      {"Opel2300Row4FiveMinusByteScaled", BytesAt({0x61, 0x01}, 13, {51}),
       ByteRow(4, 13).Times(5).Over(255).SubtractedFrom(5), 4},
      {"Hyundai1598Row61SignedWordTimes65534Max", BytesAt({0x61, 0x04}, 6, {0xFF, 0x7F}),
       SignedWordRow(61, 6, RowSource::WordLow).Times(65534).Over(32767), 65534},
      {"Hyundai1598Row61SignedWordTimes65534Min", BytesAt({0x61, 0x04}, 6, {0x00, 0x80}),
       SignedWordRow(61, 6, RowSource::WordLow).Times(65534).Over(32767), -65536},
      {"NegativeFactor", {0x61, 0x01, 7}, ByteRow(0, 2).Times(-3), -21},
      {"Type181Row80WordMinus32768", {0x62, 0x2E, 0x2A, 0x00, 0x00}, WordRow(80, 3).Minus(32768),
       -32768},
      {"Type181Row0OffsetAlwaysSubtracted", {0x62, 0x20, 0x01, 0x0A, 0xB4},
       WordRow(0, 3).Over(10).Sub(274), 0},
      {"Type108Row3RoundOf7Point5", BytesAt({0x61, 0x01}, 9, {6}), ByteRow(3, 9).Scale(1.25L).Rounded(),
       8},
      {"Type108Row3RoundOf2Point5", BytesAt({0x61, 0x01}, 9, {2}), ByteRow(3, 9).Scale(1.25L).Rounded(),
       2},
      {"RoundOf2Point5GivesTwo", {0x61, 0x01, 5}, ByteRow(0, 2).Over(2).Rounded(), 2},
      {"RoundOf3Point5GivesFour", {0x61, 0x01, 7}, ByteRow(0, 2).Over(2).Rounded(), 4},
      {"Type109Row9ExactProductPast32Bits", BytesAt({0x62, 0x00, 0x01}, 19, {0xFF, 0xFF}),
       WordRow(9, 19).Times(121361).Over(65535), 121361},
      {"Hyundai1599Row109ExactProductPast32Bits", BytesAt({0x61, 0x23}, 6, {0xFF, 0xFF}),
       WordLowRow(109, 6).Times(347729).Over(65535), 347729},
      {"DivisionByWordPlusOne", {0x61, 0x01, 50, 0x00, 0x09}, ByteRow(0, 2).Times(100).OverWord(3, 1),
       500},
      {"DivisionByZeroWordWritesNothing", {0x61, 0x01, 50, 0x00, 0x00},
       ByteRow(0, 2).Times(100).OverWord(3), std::nullopt},
      {"DivisionByWordPlusOneThatWrapsToZeroWritesNothing", {0x61, 0x01, 50, 0xFF, 0xFF},
       ByteRow(0, 2).OverWord(3, -65535), std::nullopt},
      {"ZeroConstantDivisorWritesNothing", {0x61, 0x01, 50}, ByteRow(0, 2).Over(0), std::nullopt},
      {"Type162Row8OneWhenByteIsFF", {0x61, 0x03, 0, 0xFF}, EqualsRow(8, 3, 0xFF), 1},
      {"Type162Row8ZeroWhenByteIsFE", {0x61, 0x03, 0, 0xFE}, EqualsRow(8, 3, 0xFF), 0},
      {"Nissan1110Row20PolynomialAtZero", BytesAt({0x61, 0x01}, 31, {0}),
       PolynomialRow(20, 31, NissanGearboxPolynomial), -36.6L},
      {"NissanRow2CubicAt100", BytesAt({0x61, 0x03}, 15, {100}), PolynomialRow(2, 15, NissanCubic),
       49.4L},
      {"Hyundai1522P59BelowTheSplit", BytesAt({0x61, 0x01}, 59, {127}),
       ByteRow(0, 59).IfBelow(128, Hyundai1522P59), 23.6L},
      {"Hyundai1522P59AtTheSplit", BytesAt({0x61, 0x01}, 59, {128}),
       ByteRow(0, 59).IfBelow(128, Hyundai1522P59), -72},
      {"Hyundai1522P59Top", BytesAt({0x61, 0x01}, 59, {255}),
       ByteRow(0, 59).IfBelow(128, Hyundai1522P59), 23.646875L},
      {"Opel2300Row7FormAAt0x7F", BytesAt({0x61, 0x01}, 16, {0x7F}),
       ByteRow(7, 16).IfBelow(128, OpelFormA), 0},
      {"Opel2300Row7FormAAt0x80", BytesAt({0x61, 0x01}, 16, {0x80}),
       ByteRow(7, 16).IfBelow(128, OpelFormA), 0},
      {"Opel2300Row7FormAAt0x00", BytesAt({0x61, 0x01}, 16, {0x00}),
       ByteRow(7, 16).IfBelow(128, OpelFormA), -90},
      {"Opel2300Row7FormAAt0xFF", BytesAt({0x61, 0x01}, 16, {0xFF}),
       ByteRow(7, 16).IfBelow(128, OpelFormA), 90},
      {"BranchOnABitSet", {0x61, 0x01, 0x85}, ByteRow(0, 2).IfBits(0x80, SignAndMagnitude), -5},
      {"BranchOnABitClear", {0x61, 0x01, 0x05}, ByteRow(0, 2).IfBits(0x80, SignAndMagnitude), 5},
      {"LookupOfSixteenByShiftedField", {0x61, 0x01, 0xA3},
       LookupRow(0, 2, 0xFF, SixteenSteps).Field(0xF0, 4), 50},
      {"LookupPastItsTableWritesNothing", {0x61, 0x01, 0x10}, LookupRow(0, 2, 0xFF, SixteenSteps),
       std::nullopt},
      {"SkipValueKeepsTheRow", {0x61, 0x01, 0xFF, 0xFF}, WordRow(0, 2).SkipWhen(0xFFFF).Over(10),
       std::nullopt},
      {"SkipValueOtherwiseDecodes", {0x61, 0x01, 0x00, 0x64}, WordRow(0, 2).SkipWhen(0xFFFF).Over(10),
       10},
  };
  ExpectValues(cases);
}

// At x = 0 just the last coefficient counts; at 255 all of them do. The two highest terms, about
// 2527 and -5865, largely cancel, so a misplaced or slightly wrong coefficient shows up clearly.
TEST(RowFormulas, Nissan1110Row20PolynomialRisesToAbout231) {
  const auto answer = AnswerOf(BytesAt({0x61, 0x01}, 31, {255}));
  const auto value = EvaluateRow(PolynomialRow(20, 31, NissanGearboxPolynomial), answer);
  ASSERT_TRUE(value.has_value());
  EXPECT_NEAR(static_cast<double>(*value), 231.04, 0.01);
}

// Sources of three and four bytes, and a divisor word, near the end of a short answer: the row
// is neither written nor flagged, as for bytes and words.
TEST(RowBlocks, WideSourcesPastTheAnswerAreNeitherWrittenNorFlagged) {
  // Static because IfBelow stores the address of the pair, not a copy.
  static constexpr RowBranches readsByte9 = {ByteRow(0, 9), ByteRow(0, 2)};
  // With b[0..5] present, rows 0 to 3 each miss just b[6]. Row 4 has its own byte but not its
  // divisor word at b[6..7]. Row 5 can read its tested byte b[2] = 78, yet 78 < 128 selects the
  // formula that needs b[9]. Row 6 ends exactly at b[5] and is the one that must decode.
  RowBlock block{0x62, 0x2C4E,
                 {L32Row(0, 3), TripleRow(1, 4), U32LowRow(2, 3), P7Row(3, 5),
                  ByteRow(4, 3).OverWord(6, 1), ByteRow(5, 2).IfBelow(128, readsByte9),
                  TripleRow(6, 3)},
                 0, 6};
  const std::array<RowBlock, 1> blocks = {block};
  DecoderHarness harness;
  PayloadBuilder answer({0x62, 0x2C, 0x4E, 0x00, 0x00, 0x01, 0x00, 0x02, 0x03, 0x04});
  answer.Length(6);  // carries b[0..5]
  ASSERT_TRUE(DecodeBlocks(harness.context, answer.Build(), blocks));
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{6}));
  EXPECT_EQ(harness.ReceivedRows(), (std::set<std::size_t>{6}));
  // b[3..5] = 00 00 01, high byte first.
  EXPECT_EQ(harness.Row(6), 1.0f);
}

// A conditional row keeps its value and is still flagged, as a declining hook is.
TEST(RowBlocks, ZeroDivisorAndSkipValueKeepTheValueButFlagTheRow) {
  // Both rows hang on the same zero word at b[3..4]: for row 0 it is the divisor, for row 1 the
  // raw skip value. All bytes are present, so the length check passes and the rows are still
  // flagged.
  RowBlock block{0x61, 0x07, {ByteRow(0, 2).OverWord(3), WordRow(1, 3).SkipWhen(0)}, 0, 1};
  const std::array<RowBlock, 1> blocks = {block};
  DecoderHarness harness;
  DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x07, 0x09, 0x00, 0x00}).Build(), blocks);
  EXPECT_TRUE(harness.WrittenRows().empty());
  EXPECT_EQ(harness.ReceivedRows(), (std::set<std::size_t>{0, 1}));
  EXPECT_EQ(harness.Row(0), DecoderHarness::Untouched);
}

TEST(RowBlocks, A62AnswerMatchesByItsLowIdentifierByteOrByTheWholeIdentifier) {
  // The run -1, -1 flags nothing; this test is about written rows alone. For LowByte the
  // identifier is just b[2], hence 0x90 and not 0xF190.
  RowBlock low{0x62, 0x90, {ByteRow(0, 3)}, -1, -1};
  low.match = IdentifierMatch::LowByte;
  const RowBlock full{0x62, 0xF190, {ByteRow(1, 3)}, -1, -1};
  // For F1 90 both blocks match and both must write: the search does not stop at the first match.
  const std::array<RowBlock, 2> blocks = {low, full};
  {
    DecoderHarness harness;
    ASSERT_TRUE(DecodeBlocks(harness.context, PayloadBuilder({0x62, 0xF1, 0x90, 0x05}).Build(), blocks));
    EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{0, 1}));
  }
  {
    // A fresh harness, so that row 1 from the answer above cannot linger. With high byte 00 the
    // full identifier is 0x0090, which leaves the low-byte block as the one match.
    DecoderHarness harness;
    ASSERT_TRUE(DecodeBlocks(harness.context, PayloadBuilder({0x62, 0x00, 0x90, 0x05}).Build(), blocks));
    EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{0}));
  }
  DecoderHarness harness;
  // The low byte is 0x91 here, so a right high byte does not help either block.
  EXPECT_FALSE(DecodeBlocks(harness.context, PayloadBuilder({0x62, 0xF1, 0x91, 0x05}).Build(), blocks));
}

TEST(RowBlocks, WordAndServiceOnlyMatching) {
  // Standard matching would compare b[1] alone for a service other than 62, and 0x01 can never
  // equal 0x0117; a two-byte identifier on such a service needs Word.
  RowBlock word{0x6E, 0x0117, {ByteRow(0, 3)}, -1, -1};
  word.match = IdentifierMatch::Word;
  // With ServiceOnly the identifier 0 is not compared, so b[1] is free to carry data, and row 1
  // reads it there.
  RowBlock any{0x51, 0, {ByteRow(1, 1)}, -1, -1};
  any.match = IdentifierMatch::ServiceOnly;
  const std::array<RowBlock, 2> blocks = {word, any};
  DecoderHarness harness;
  EXPECT_TRUE(DecodeBlocks(harness.context, PayloadBuilder({0x6E, 0x01, 0x17, 0x02}).Build(), blocks));
  EXPECT_FALSE(DecodeBlocks(harness.context, PayloadBuilder({0x6E, 0x01, 0x18, 0x02}).Build(), blocks));
  EXPECT_TRUE(DecodeBlocks(harness.context, PayloadBuilder({0x51, 0x33}).Build(), blocks));
  EXPECT_EQ(harness.Row(0), 2.0f);
  EXPECT_EQ(harness.Row(1), 0x33);
}

// An identifier listed twice writes both sets of rows; a layout shared by several types is
// placed at each type's first row without a copy.
TEST(RowBlocks, SeveralBlocksOfOneAnswerAndSharedLayouts) {
  // Static because the block holds just a span of the layout.
  static const std::array<RowFormula, 2> layout = {ByteRow(0, 2), WordRow(1, 3).Over(10)};
  RowBlock first{0x61, 0x05, {ByteRow(7, 2)}, 7, 7};
  // The received run is given in final row numbers, 300 and 301, because rowBase is not added to
  // it; it is added to the layout's own rows 0 and 1.
  RowBlock again{0x61, 0x05, {}, 300, 301};
  again.shared = layout;
  again.rowBase = 300;
  const std::array<RowBlock, 2> blocks = {first, again};
  DecoderHarness harness;
  ASSERT_TRUE(DecodeBlocks(harness.context, PayloadBuilder({0x61, 0x05, 0x21, 0x01, 0x00}).Build(), blocks));
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{7, 300, 301}));
  EXPECT_EQ(harness.ReceivedRows(), (std::set<std::size_t>{7, 300, 301}));
  EXPECT_EQ(harness.Row(300), 0x21);
  // The word 0x0100 is 256, over 10.
  EXPECT_EQ(harness.Row(301), 25.6f);
}

TEST(RowBlocks, PlaceRowsPutsALayoutAtEachDecodersRows) {
  // The row numbers in the layout are placeholders; PlaceRows overwrites each one with the entry
  // at the same index in the row list.
  static const std::array<RowFormula, 3> layout = {ByteRow(0, 3).Scale(0.1L), ByteRow(0, 4),
                                                   ByteRow(0, 3).ShiftMask(7, 0x0F)};
  const RowBlock v2{0x62, 0x3030, PlaceRows(layout, {1, 2, 206}), -1, -1};
  // The wide run 0..400 must not affect what is written, so both blocks are held to the same kind
  // of check.
  const RowBlock v1{0x62, 0x3030, PlaceRows(layout, {1, 2, 215}), 0, 400};
  EXPECT_EQ(PlaceRows(layout, {4}).size(), 1u) << "a layout formula without a row is left out";
  for (const auto& [block, rows] :
       {std::pair{v2, std::set<std::size_t>{1, 2, 206}}, std::pair{v1, std::set<std::size_t>{1, 2, 215}}}) {
    const std::array<RowBlock, 1> blocks = {block};
    DecoderHarness harness;
    DecodeBlocks(harness.context, PayloadBuilder({0x62, 0x30, 0x30, 0x80, 0x09}).Build(), blocks);
    EXPECT_EQ(harness.WrittenRows(), rows);
    // The highest row in each set, 206 or 215, comes from the third formula: 0x80 >> 7 = 1. It
    // shows that the formulas kept their order when placed.
    EXPECT_EQ(harness.Row(*rows.rbegin()), 1.0f);
    EXPECT_EQ(harness.Row(1), 12.8f);
  }
}

// Rows 22-25 of the Hyundai 1591: LE(i) * 53717.21 / 65535 for i = 24, 26, 28, 30.
TEST(RowBlocks, OneFormulaOverAListOfPositions) {
  std::vector<RowFormula> rows;
  // The zeros in WordLowRow(0, 0) are placeholders for row and position. Rows are numbered by
  // order in the list, so position 26 goes to row 23 whatever its distance from 24.
  AddRowsAt(rows, 22, {24, 26, 28, 30}, WordLowRow(0, 0).Scale(53717.21L).Over(65535));
  const std::array<RowBlock, 1> blocks = {RowBlock{0x61, 0x01, rows, -1, -1}};
  DecoderHarness harness;
  PayloadBuilder answer({0x61, 0x01});
  // Row 22 reads 65535, which cancels the divisor and leaves the scale itself. Rows 23 and 24 read
  // zeros.
  answer.Set(24, 0xFF).Set(25, 0xFF).Set(30, 0x01);
  // Row 25 reads b[30] and b[31], so the payload has to reach b[31] even though that byte is zero;
  // low byte first, the word is 1.
  DecodeBlocks(harness.context, answer.Set(31, 0x00).Build(), blocks);
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(22, 25));
  EXPECT_EQ(harness.Row(22), 53717.21f);
  EXPECT_EQ(harness.Row(23), 0.0f);
  EXPECT_EQ(harness.Row(25), static_cast<float>(53717.21L / 65535));
}


// A block stores bit rows and rows that come out as exact integers without the extended-precision
// step; every row must still hold exactly the float of its formula's value, bit for bit, for
// every form (signed readings, fields, skip values, products past 24 and 32 bits, modulo 2^32,
// rounding, an added or scaled zero or one).
TEST(RowBlocks, EveryRowHoldsTheFloatOfItsFormulaBitForBit) {
  // Each formula needs its own row number, or a later one would overwrite an earlier result before
  // it is compared. No formula reads past b[9], so the length check never drops a row here.
  static const RowFormula formulas[] = {
      ByteRow(0, 2),
      ByteRow(1, 2).Minus(40).Times(-3),
      SignedByteRow(2, 3, RowForm::S255),
      SignedByteRow(3, 3, RowForm::S256gt).Times(7),
      WordRow(4, 2).Times(121361),
      WordLowRow(5, 4).As(RowForm::Signed16),
      WordRow(6, 4).As(RowForm::S65534).Rounded(),
      TripleRow(7, 3).Times(1000003),
      U32Row(8, 2).Plus(2147484).Modulo32(),
      L32LowRow(9, 5),
      U32Row(10, 4).Times(-4294967),
      P7Row(11, 6).Minus(50),
      ByteRow(12, 7).Field(0x38, 3),
      WordRow(13, 6).ShiftMask(4, 0xFFF),
      WordRow(14, 8).SkipWhen(0xFFFF),
      BitRow(15, 9, 0x80),
      BitNumberRow(16, 9, 3),
      ByteRow(17, 2).Add(-0.0L),
      ByteRow(18, 2).Scale(1.0L).Over(1.0L),
      ByteRow(19, 2).Over(10),
      WordRow(20, 2).Scale(0.287L).Over(256).Sub(0.5L),
      ByteRow(21, 3).Times(5).Over(255).SubtractedFrom(5),
      ByteRow(22, 3).Scale(1.25L).Rounded(),
      ByteRow(23, 2).Times(100).OverWord(8, 1),
  };
  // The run must cover every formula's row, as each written row is also expected to be flagged;
  // extend it when adding a formula.
  const std::array<RowBlock, 1> blocks = {
      RowBlock{0x61, 0x01, {std::begin(formulas), std::end(formulas)}, 0, 23}};
  for (int pattern = 0; pattern < 256; ++pattern) {
    PayloadBuilder builder({0x61, 0x01});
    for (std::size_t k = 2; k < 12; ++k) {
      // The cast keeps the low eight bits: pattern 255 at k = 2 gives 255 * 5 + 63 * 2 = 1401,
      // stored as 121. The factors depend on k, so neighbouring bytes generally differ and a wrong
      // position or byte order is noticed. Pattern 0 gives all zeros.
      builder.Set(k, static_cast<std::uint8_t>(pattern * (k * 2 + 1) + (pattern >> 2) * k));
    }
    const auto answer = builder.Build();
    // New for each pattern; otherwise a value left by the previous one could hide a row that was
    // not written.
    DecoderHarness harness;
    ASSERT_TRUE(DecodeBlocks(harness.context, answer, blocks));
    for (const RowFormula& formula : formulas) {
      SCOPED_TRACE("pattern " + std::to_string(pattern) + ", row " + std::to_string(formula.row));
      const auto value = EvaluateRow(formula, answer);
      const auto row = static_cast<std::size_t>(formula.row);
      if (!value) {
        // With no value there is nothing to compare, so the row must still hold the untouched
        // mark, and the continue keeps *value from being read.
        EXPECT_EQ(harness.Row(row), DecoderHarness::Untouched);
        continue;
      }
      // Bits are compared because == treats -0 and +0 as equal, and row 17, which adds -0.0, must
      // give +0 for a zero byte. Large products such as row 10 can pass 2^53, where an extra step
      // through a double could round twice and end on a neighbouring float.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(harness.Row(row)),
                std::bit_cast<std::uint32_t>(static_cast<float>(*value)));
      EXPECT_TRUE(harness.Received(row));
    }
  }
}

}  // namespace
}  // namespace kovir::row_table_test
