/*
 * Feeds hand-built answers to a DecoderHarness and compares the rows, codes and identification it
 * ends up with against values worked out here. Pattern fills an answer with known bytes, and Byte,
 * Word, SignedWord, S8a and S8b recompute the same bytes, so the formula tests don't lean on the
 * layout tables they check. CheckCoverage sweeps the 256 local identifiers to find gaps and
 * overlaps between blocks, while the acceptance tests pin sign boundaries and short answers. Types
 * 1525 and 1596 are tested alongside 2005 because the three share one layout, though KiaDecoders
 * doesn't register them.
 */
#include "diagnostics/decoders/korean/kia.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::kia_test {
namespace {

using testing::Block;
using testing::CheckRowsUnflagged;
using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::RowCase;

// What a row still reads when no decode has written it; expecting it shows that an answer left the
// row alone.
constexpr float Untouched = DecoderHarness::Untouched;

// The three ECU types of the 1.4 L CAN layout.
constexpr std::array<std::int32_t, 3> Engine14Types = {1525, 1596, 2005};

// A 61 answer of `length` bytes whose data bytes follow a fixed pattern, so that every position
// carries a different value.
PayloadBuilder Pattern(std::uint8_t id, std::size_t length) {
  // The length counts the two header bytes, and k is an index into the whole answer, the same
  // counting the layout positions use.
  PayloadBuilder answer({0x61, id});
  // Starts at 2 to keep the header. The factor 37 is odd, so the values don't repeat within 256
  // positions and a formula reading the wrong byte is likely to show. Byte 6 is 6 * 37 + 11 = 233;
  // byte 7 is 270, which wraps to 14.
  for (std::size_t k = 2; k < length; ++k) answer.Set(k, static_cast<std::uint8_t>(k * 37 + 11));
  return answer;
}
// Must stay in step with Pattern, and holds for positions from 2 up, since the header bytes don't
// follow the rule. Returning long double makes the later divisions real ones: Byte(42) / 100 is
// 0.29, not 0.
long double Byte(std::size_t k) { return static_cast<std::uint8_t>(k * 37 + 11); }
// Low byte first: Word(6) is 233 + 256 * 14 = 3817.
long double Word(std::size_t k) { return Byte(k) + 256 * Byte(k + 1); }
// Two's complement: Word(10) is 41597, so the signed value is -23939.
long double SignedWord(std::size_t k) { return Word(k) >= 32768 ? Word(k) - 65536 : Word(k); }
// Strictly greater, so 128 stays +128 and 129 becomes -127. This is the first generation's signed
// byte.
long double S8a(std::size_t k) { return Byte(k) > 128 ? Byte(k) - 256 : Byte(k); }
// Here 128 already turns negative, and 255 is subtracted instead of 256: 128 gives -127 and 255
// gives 0.
long double S8b(std::size_t k) { return Byte(k) >= 128 ? Byte(k) - 255 : Byte(k); }

// The rows every local identifier 00-FF writes, and which identifiers write anything.
struct Coverage {
  std::int32_t type;
  // Inclusive: rows 0 to lastRow must be filled without a gap.
  std::size_t lastRow;
  // An identifier outside this set must write nothing at all.
  std::set<int> localIds;
};

// Decodes one patterned answer per identifier and counts, row by row, how many identifiers wrote
// it. The count must be 1 up to lastRow and 0 beyond, so a missing row shows as 0 and two blocks
// claiming the same row show as 2.
void CheckCoverage(const Coverage& c) {
  // Counters for rows 0 to 1000; a layout with a higher row would need a larger vector.
  std::vector<int> writes(1001, 0);
  for (int id = 0; id <= 0xFF; ++id) {
    // A fresh harness per identifier, as rows written by an earlier answer would otherwise count
    // again.
    DecoderHarness harness;
    // 100 bytes is more than the longest answer in the value tests, 92, so no row is held back by
    // a short answer.
    harness.Decode(c.type, Pattern(static_cast<std::uint8_t>(id), 100).Build());
    // The rows come as a set, so two lines of one block that write the same row still count once
    // here.
    const auto rows = harness.WrittenRows();
    // Checked both ways: a listed identifier must write something, an unlisted one nothing.
    EXPECT_EQ(!rows.empty(), c.localIds.count(id) == 1) << c.type << " id " << id;
    for (std::size_t row : rows) ++writes[row];
  }
  for (std::size_t row = 0; row < writes.size(); ++row) {
    EXPECT_EQ(writes[row], row <= c.lastRow ? 1 : 0) << c.type << " row " << row;
  }
}

// ------------------------------------------------------------------------------------------------
// The 1.4 L CAN layout (1525, 1596, 2005).

TEST(Engine14Can, LocalIdentifiersTogetherWriteEveryRowOnce) {
  // The numbering has holes: 0x0C, 0x0F, 0x10 to 0x12 and 0x19 are absent, and so is everything
  // above 0x1B.
  const std::set<int> ids = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                             0x0B, 0x0D, 0x0E, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x1A, 0x1B};
  // Last row 522 means 523 rows in total.
  for (std::int32_t type : Engine14Types) CheckCoverage({type, 522, ids});
}

// Hand-picked inputs at the edges of the signed forms, with expected values written out as numbers
// or short sums.
TEST(Engine14Can, AcceptanceValues) {
  for (std::int32_t type : Engine14Types) {
    // A case holds a name, the ECU type, the answer, the row and the expected value; bytes that
    // aren't set are zero. Row 218 is its word times six: 0x1556 is 5462 and gives 32772, more
    // than a signed 16-bit value holds. Row 117 turns 0x80 into -127 * 96 / 127 = -96 and 0xFF
    // into 0. Row 17 needs bytes 38 and 39, so an answer of 39 bytes, which ends at index 38, must
    // leave it untouched rather than use half a word.
    CheckRowsUnflagged({
        {"Flag55x20", type, Block(0x00, 92).Set(55, 0x20), 430, 32},
        {"Flag55x20Row427", type, Block(0x00, 92).Set(55, 0x20), 427, 0},
        {"Flag55x20Row429", type, Block(0x00, 92).Set(55, 0x20), 429, 0},
        {"Flag55x20Row431", type, Block(0x00, 92).Set(55, 0x20), 431, 0},
        {"Flag55x20Row434", type, Block(0x00, 92).Set(55, 0x20), 434, 0},
        {"Flag91x01Row516", type, Block(0x00, 92).Set(91, 0x01), 516, 1},
        {"Flag91x01Row517", type, Block(0x00, 92).Set(91, 0x01), 517, 0},
        {"Row218Full", type, Block(0x0E, 20).Set(12, 0xFF).Set(13, 0xFF), 218, 393210},
        {"Row218PastThirtyTwoBits", type, Block(0x0E, 20).Set(12, 0x56).Set(13, 0x15), 218,
         32772},
        {"Row61Highest", type, Block(0x04, 60).Set(6, 0xFF).Set(7, 0x7F), 61, 65534},
        {"Row61Lowest", type, Block(0x04, 60).Set(7, 0x80), 61, -65536},
        {"Row117S8b80", type, Block(0x07, 14).Set(6, 0x80), 117, -96},
        {"Row117S8bFF", type, Block(0x07, 14).Set(6, 0xFF), 117, 0},
        {"Row117S8b7F", type, Block(0x07, 14).Set(6, 0x7F), 117, 96},
        {"Row17Highest", type, Block(0x01, 40).Set(38, 0xFF).Set(39, 0x7F), 17, 39.975746f},
        {"Row17Lowest", type, Block(0x01, 40).Set(39, 0x80), 17,
         static_cast<float>(-32768 * 39.975746L / 32767)},
        {"Row188", type, Block(0x0D, 60).Set(6, 0x34).Set(7, 0x12), 188, 4660},
        {"Row214ReadsBytes58And59", type, Block(0x0D, 60).Set(58, 0x01).Set(59, 0x02), 214, 513},
        {"Row258Positive", type, Block(0x15, 54).Set(19, 0x40), 258,
         static_cast<float>(16384 * 1536 / 32767.0L)},
        {"Row258Negative", type, Block(0x15, 54).Set(19, 0xC0), 258,
         static_cast<float>(-16384 * 1536 / 32767.0L)},
        {"Row270", type, Block(0x16, 26).Set(16, 0x80), 270, -96},
        {"Row296", type, Block(0x1A, 35).Set(8, 0x10).Set(9, 0x27), 296, 16},
        {"Row302", type, Block(0x1A, 35).Set(16, 0x10), 302, static_cast<float>(16 * 1278 / 32767.0L)},
        {"Row522FF", type, Block(0x17, 24).Set(7, 0xFF), 522, 0},
        {"Row522x81", type, Block(0x17, 24).Set(7, 0x81), 522, -63},
        {"ShortAnswerKeepsRow13", type, Block(0x01, 27), 13, Untouched},
        {"ShortAnswerKeepsRow17", type, Block(0x01, 39), 17, Untouched},
    });
  }
}

// Rows against their formulas over a payload whose every byte differs: the first and last row
// of each line whose constant or position stands out, in every block.
TEST(Engine14Can, Formulas) {
  // The arithmetic stays in long double and is rounded to float once, at the end.
  auto f = [](long double v) { return static_cast<float>(v); };
  // Byte 11 is 162, so this comes to about 72.6; row 315 expects it.
  const long double t11 = Byte(11) * 191.4L / 255 - 49;
  for (std::int32_t type : Engine14Types) {
    // Byte returns long double, which has no bitwise AND, hence the casts to int in the flag
    // cases. Byte 55 is 254, so row 427 with mask 0x80 expects 128. Rows 236 and 237 both read the
    // word at 8, and row 238 goes on with the word at 10; the repeat is part of the layout and
    // must survive a renumbering. Rows 518 to 522 sit inside blocks whose other rows have far
    // lower numbers.
    CheckRowsUnflagged({
        {"Row326", type, Pattern(0x00, 92), 326, f(static_cast<int>(Byte(7)) & 0x20)},
        {"Row404", type, Pattern(0x00, 92), 404, f(static_cast<int>(Byte(41)) & 0x08)},
        {"Row427", type, Pattern(0x00, 92), 427, f(static_cast<int>(Byte(55)) & 0x80)},
        {"Row0", type, Pattern(0x01, 40), 0, f(Byte(6) * 17.37L / 255)},
        {"Row3", type, Pattern(0x01, 40), 3, f(Word(9) / 4)},
        {"Row9", type, Pattern(0x01, 40), 9, f(Word(20) * 5 / 65536)},
        {"Row16", type, Pattern(0x01, 40), 16, f(Byte(36) * 191.4L / 255 - 49)},
        {"Row17", type, Pattern(0x01, 40), 17, f(SignedWord(38) * 39.975746L / 32767)},
        {"Row21", type, Pattern(0x02, 40), 21, f(Byte(9) * 1.33L / 255 - 1.199L)},
        {"Row25", type, Pattern(0x02, 40), 25, f(Word(15) * 1536 / 65535)},
        {"Row37", type, Pattern(0x02, 40), 37, f(Word(38) * 53717.21L / 65535)},
        {"Row39", type, Pattern(0x03, 57), 39, f(Byte(7) * 1275 / 255)},
        {"Row43", type, Pattern(0x03, 57), 43, f(SignedWord(17) * 1277.964119L / 32767)},
        {"Row50", type, Pattern(0x03, 57), 50, f(SignedWord(31) * 799.995117L / 32767)},
        {"Row56", type, Pattern(0x03, 57), 56, f(Word(43) * 5111.934477L / 65535)},
        {"Row60", type, Pattern(0x03, 57), 60, f(Word(55) * 319.8L / 65535)},
        {"Row71", type, Pattern(0x04, 60), 71, f(Word(27) / 1000 + 6)},
        {"Row72", type, Pattern(0x04, 60), 72, f(Word(29) * 32726.5L / 65536)},
        {"Row80", type, Pattern(0x04, 60), 80, f(Word(42) / 10 - 274.1L)},
        {"Row84", type, Pattern(0x04, 60), 84, f(Word(49))},
        {"Row87", type, Pattern(0x04, 60), 87, f(SignedWord(55) * 2047.9L / 32767 - 41)},
        {"Row89", type, Pattern(0x04, 60), 89, f(Byte(59))},
        {"Row92", type, Pattern(0x05, 30), 92, f(Word(10) * 99.94083L / 65536)},
        {"Row97", type, Pattern(0x05, 30), 97, f(SignedWord(20) * 100 / 32767)},
        {"Row100", type, Pattern(0x05, 30), 100, f(SignedWord(26) * 3276.7L / 32767)},
        {"Row101", type, Pattern(0x05, 30), 101, f(Byte(29) * 5 / 255)},
        {"Row518", type, Pattern(0x05, 30), 518, f(Byte(28) * 127500 / 255)},
        {"Row104", type, Pattern(0x06, 48), 104, f(SignedWord(10) * 1536.049128L / 32767)},
        {"Row109", type, Pattern(0x06, 48), 109, f(Word(27) * 205 / 65535)},
        {"Row116", type, Pattern(0x06, 48), 116, f(Word(46) / 10)},
        {"Row519", type, Pattern(0x06, 48), 519, f(Word(25) / 2000)},
        {"Row520", type, Pattern(0x06, 48), 520, f(SignedWord(20) * 39.975746L / 32767)},
        {"Row124", type, Pattern(0x07, 14), 124, f(S8b(13) * 96 / 127)},
        {"Row125", type, Pattern(0x08, 23), 125, f(Byte(6) * 1275 / 255 - 51)},
        {"Row133", type, Pattern(0x08, 23), 133, f(SignedWord(21) * 16.003411L / 32767)},
        {"Row135", type, Pattern(0x09, 34), 135, f(S8b(7) * 1.27L / 127)},
        {"Row137", type, Pattern(0x09, 34), 137, f(Word(10) * 3276.75L / 65536)},
        {"Row151", type, Pattern(0x09, 34), 151, f(Byte(27) * 0.51L / 255)},
        {"Row155", type, Pattern(0x09, 34), 155, f(Word(32) * 200.013429L / 65536)},
        {"Row171", type, Pattern(0x0A, 38), 171, f(S8b(37) * 96 / 127)},
        {"Row181", type, Pattern(0x0B, 38), 181, f(SignedWord(24) * 255.582856L / 32767)},
        {"Row187", type, Pattern(0x0B, 38), 187, f(Word(36) / 10)},
        {"Row216", type, Pattern(0x0E, 20), 216, f(Word(8) * 255.558656L / 65535)},
        {"Row521", type, Pattern(0x0E, 20), 521, f(Byte(7) * 191.4L / 255 - 49)},
        {"Row229", type, Pattern(0x13, 44), 229, f(Byte(24) * 39999 / 255)},
        {"Row234", type, Pattern(0x13, 44), 234, f(Word(42) * 419.4L / 65535)},
        {"Row236", type, Pattern(0x14, 57), 236, f(SignedWord(8) * 800 / 32767)},
        {"Row237RepeatsRow236", type, Pattern(0x14, 57), 237, f(SignedWord(8) * 800 / 32767)},
        {"Row238", type, Pattern(0x14, 57), 238, f(SignedWord(10) * 100 / 32767)},
        {"Row253", type, Pattern(0x14, 57), 253, f(Word(55) * 319.81L / 65536)},
        {"Row261", type, Pattern(0x15, 54), 261, f(S8b(37) * 96 / 127)},
        {"Row264", type, Pattern(0x15, 54), 264, f(Byte(42) / 100)},
        {"Row267", type, Pattern(0x15, 54), 267, f(Word(52) / 10)},
        {"Row275", type, Pattern(0x16, 26), 275, f(S8b(25) * 96 / 127)},
        {"Row278", type, Pattern(0x17, 24), 278, f(SignedWord(15) * 63.5L / 32767)},
        {"Row522", type, Pattern(0x17, 24), 522, f(S8b(7) * 63.5L / 127)},
        {"Row285", type, Pattern(0x18, 61), 285, f(Word(25) * 320 / 65536)},
        {"Row294", type, Pattern(0x18, 61), 294, f(Word(59) * 320 / 65536)},
        {"Row297", type, Pattern(0x1A, 35), 297, f(Byte(10) * 127.5L / 255 - 41)},
        {"Row305", type, Pattern(0x1A, 35), 305, f(Word(22) * 6403 / 65535)},
        {"Row311", type, Pattern(0x1A, 35), 311, f(Word(33))},
        {"Row315", type, Pattern(0x1B, 33), 315, f(t11)},
        {"Row319", type, Pattern(0x1B, 33), 319, f(Word(16) * 39313.1L / 65535)},
        {"Row325", type, Pattern(0x1B, 33), 325, f(Byte(32) * 199 / 255)},
    });
  }
}

// Row 518 lies far from rows 90 to 101 but comes from the same answer, so a block isn't always one
// unbroken run of rows.
TEST(Engine14Can, Block05WritesItsRowsAndRow518Only) {
  for (std::int32_t type : Engine14Types) {
    DecoderHarness harness;
    harness.Decode(type, Pattern(0x05, 30).Build());
    // Both ends are included, which makes 13 expected rows together with 518.
    std::set<std::size_t> expected = DecoderHarness::Rows(90, 101);
    expected.insert(518);
    EXPECT_EQ(harness.WrittenRows(), expected) << type;
    // Holes in the identifier numbering, which must not fall through to a neighbouring block.
    for (std::uint8_t id : {0x0C, 0x0F, 0x19}) {
      DecoderHarness other;
      other.Decode(type, Pattern(id, 100).Build());
      EXPECT_TRUE(other.WrittenRows().empty()) << type << " id " << int{id};
      // Looks at the stored value as well as the record of writes.
      EXPECT_EQ(other.Row(0), Untouched);
    }
  }
}

// The shared layout doesn't mean shared answers: the same messages go to each type, and the
// outcome depends on the routes it was registered with.
TEST(Engine14Can, AnswersAroundTheLayout) {
  // 1525 and 1596 show the identification and the empty-list line; 2005 neither.
  for (std::int32_t type : {1525, 1596}) {
    DecoderHarness harness;
    // The text starts at index 2, right behind the two header bytes.
    harness.Decode(type, PayloadBuilder({0x5A, 0x90}).Text(2, "KNADE163").Build());
    EXPECT_EQ(harness.display.identification[0], "KNADE163") << type;
    // Puts one code on the display first, so that the next answer has something to replace.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x30, 0x80}).Build());
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    // The leading space is part of the line, and the comparison is exact.
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << type;
  }
  DecoderHarness harness;
  harness.Decode(2005, PayloadBuilder({0x5A, 0x90}).Text(2, "KNADE163").Build());
  // The eight identification fields are all still empty, so the 5A answer was ignored.
  EXPECT_EQ(harness.display.identification, (std::array<std::string, 8>{}));
  // After the count come the code bytes 0x01 0x30, shown as 0130, and a status byte 0x80, shown
  // here as M. No texts are loaded into this harness, so the line falls back to the wording for an
  // unknown code.
  harness.Decode(2005, PayloadBuilder({0x58, 0x01, 0x01, 0x30, 0x80}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"M : 0130 - Неизвестная ошибка"}));
  // Needs the filled list from the step before; otherwise an ignored answer would look the same as
  // an emptied list.
  harness.Decode(2005, PayloadBuilder({0x58, 0x00}).Build());
  EXPECT_TRUE(harness.display.shownCodes.empty());
  // A negative answer to request 21, which must not be taken for live data.
  harness.Decode(2005, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
  // Covers the whole sequence, as the harness is the same one since the 5A answer.
  EXPECT_TRUE(harness.WrittenRows().empty());
}

// ------------------------------------------------------------------------------------------------
// KIA engines 2000-2004, 2006.

TEST(KiaEngines, LocalIdentifiersTogetherWriteEveryRowOnce) {
  // 2001 isn't in this test: its row 56 is a gap, which CheckCoverage would report as a failure.
  CheckCoverage({2000, 68, {0x01, 0x02, 0x03, 0x04, 0x05, 0x08}});
  CheckCoverage({2002, 68, {0x01, 0x02, 0x03, 0x04, 0x05, 0x08}});
  CheckCoverage({2003, 64, {0x01, 0x02, 0x03, 0x04, 0x08}});
  // The same 65 rows as 2003, with 0x72 adding rows 65 to 102.
  CheckCoverage({2004, 102, {0x01, 0x02, 0x03, 0x04, 0x08, 0x72}});
  CheckCoverage({2006, 48, {0x01, 0x02, 0x03, 0x04, 0x08, 0x80}});
}

// Does by hand what CheckCoverage can't for a type with a gap: collects the rows of all the
// family's identifiers and compares them with 0 to 55 plus 57.
TEST(KiaEngines, Type2001WritesRow57AndNeverRow56) {
  std::set<std::size_t> all;
  for (std::uint8_t id : {0x01, 0x02, 0x03, 0x04, 0x05, 0x08}) {
    DecoderHarness harness;
    harness.Decode(2001, Pattern(id, 100).Build());
    // 0x08 is on the family's identifier list, but 2001 has no row in it.
    if (id == 0x08) {
      EXPECT_TRUE(harness.WrittenRows().empty());
    }
    const auto rows = harness.WrittenRows();
    all.insert(rows.begin(), rows.end());
  }
  std::set<std::size_t> expected = DecoderHarness::Rows(0, 55);
  expected.insert(57);
  EXPECT_EQ(all, expected);
  // Bit 0x01 of byte 12 feeds two rows of 2001, 45 and 57, so both expect 1. The last case sets
  // all bits of byte 12 to show that none of them reaches row 56.
  CheckRowsUnflagged({{"Row57", 2001, Block(0x01, 15).Set(12, 0x01), 57, 1},
             {"Row45SameBit", 2001, Block(0x01, 15).Set(12, 0x01), 45, 1},
             {"Row56Kept", 2001, Block(0x01, 15).Set(12, 0xFF), 56, Untouched}});
}

// Pins the difference between the generations by giving them the same raw bytes, on the rows where
// each type keeps the value.
TEST(KiaEngines, AcceptanceValues) {
  // For byte 0x80 the first generation gives 128 * 95 / 128 = 95 and the second -127 * 96 / 128 =
  // -95.25. For word 0x8000, set through its high byte 11 alone, they give -32768 * 1536 / 32768 =
  // -1536 and, over 32767, about -1536.047. 2001 finds that word in row 29 instead of 31. The last
  // answer ends at index 32, one byte before the one row 9 needs.
  CheckRowsUnflagged({
      {"S8a80", 2000, Block(0x03, 49).Set(40, 0x80), 21, 95},
      {"S8a81", 2000, Block(0x03, 49).Set(40, 0x81), 21, -94.2578125f},
      {"S8aFF", 2000, Block(0x03, 49).Set(40, 0xFF), 21, -0.7421875f},
      {"S8b80Type2003", 2003, Block(0x03, 49).Set(40, 0x80), 24, -95.25f},
      {"S8b80Type2004", 2004, Block(0x03, 49).Set(40, 0x80), 24, -95.25f},
      {"S8b80Type2006", 2006, Block(0x03, 49).Set(40, 0x80), 21, -95.25f},
      {"S8bFF", 2003, Block(0x03, 49).Set(40, 0xFF), 24, 0},
      {"S8b7F", 2006, Block(0x03, 49).Set(40, 0x7F), 21, 95.25f},
      {"Word8000Type2000", 2000, Block(0x04, 32).Set(11, 0x80), 31, -1536},
      {"Word8000Type2002", 2002, Block(0x04, 32).Set(11, 0x80), 31, -1536},
      {"Word8000Type2001", 2001, Block(0x04, 32).Set(11, 0x80), 29, -1536},
      {"Word8000Type2003", 2003, Block(0x04, 32).Set(11, 0x80), 30, -1536.046875f},
      {"Word8000Type2004", 2004, Block(0x04, 32).Set(11, 0x80), 30, -1536.046875f},
      {"Word8000Type2006", 2006, Block(0x04, 32).Set(11, 0x80), 26, -1536.046875f},
      {"WordFFFFType2000", 2000, Block(0x04, 32).Set(10, 0xFF).Set(11, 0xFF), 31, -0.046875f},
      {"WordFFFFType2001", 2001, Block(0x04, 32).Set(10, 0xFF).Set(11, 0xFF), 29, -0.046875f},
      {"ShortAnswerKeepsRow9", 2000, Block(0x02, 33), 9, Untouched},
  });
}

// Guards against one type picking up another's blocks: 0x05 has no rows in 2003, 2004 or 2006,
// 0x72 belongs to 2004 and 0x80 to 2006.
TEST(KiaEngines, IdentifiersOfOtherTypesChangeNothing) {
  for (auto [type, id] : std::vector<std::pair<std::int32_t, std::uint8_t>>{
           {2001, 0x08}, {2003, 0x05}, {2004, 0x05}, {2006, 0x05}, {2000, 0x72}, {2003, 0x72},
           {2006, 0x72}, {2000, 0x80}, {2004, 0x80}}) {
    // Fresh for each pair, so a write can be pinned to the type and identifier in the message.
    DecoderHarness harness;
    harness.Decode(type, Pattern(id, 100).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type << " id " << int{id};
  }
}

// Samples rows from each block, with the three types mixed so that the points where their
// numbering parts are covered.
TEST(KiaEngines, FirstGenerationFormulas) {
  auto f = [](long double v) { return static_cast<float>(v); };
  // Yields the masked bit, not 0 or 1, as the flag rows do; the inner cast is needed because Byte
  // returns long double.
  auto flag = [](std::size_t k, int mask) { return static_cast<float>(static_cast<int>(Byte(k)) & mask); };
  // Row 0 comes from the word at 6 for 2000 (3817 * 320 / 65536, about 18.64) but from the word at
  // 14 for 2002. The same input moves between types: byte 14 with mask 0x04 is row 66 in 2000 and
  // row 55 in 2001. The pattern lengths are just enough: 52 bytes for 0x02 end with the word at 50
  // that row 15 reads, so shortening one loses its last rows.
  CheckRowsUnflagged({
      {"Row0Type2000", 2000, Pattern(0x02, 52), 0, f(Word(6) * 320 / 65536)},
      {"Row1Type2000", 2000, Pattern(0x02, 52), 1, f(Word(8) / 10)},
      {"Row0Type2002", 2002, Pattern(0x02, 52), 0, f(Word(14) * 320 / 65536)},
      {"Row1Type2001", 2001, Pattern(0x02, 52), 1, f(Word(16) * 2560 / 65536)},
      {"Row2", 2000, Pattern(0x02, 52), 2, f(Word(18) * 1535.3L / 65536)},
      {"Row6", 2001, Pattern(0x02, 52), 6, f(Byte(29) * 40)},
      {"Row10", 2002, Pattern(0x02, 52), 10, f(Byte(35) * 191.2L / 255 - 49)},
      {"Row15", 2000, Pattern(0x02, 52), 15, f(Word(50) * 262.1L / 65536)},
      {"Row17", 2000, Pattern(0x03, 49), 17, f(Byte(24) * 1.33L / 255 - 1.2L)},
      {"Row19", 2001, Pattern(0x03, 49), 19, f(Byte(48) * 320 / 256)},
      {"Row24", 2000, Pattern(0x03, 49), 24, f(S8a(43) * 95 / 128)},
      {"Row27", 2001, Pattern(0x03, 49), 27, f(Word(35) / 4)},
      {"Row28", 2000, Pattern(0x03, 49), 28, f(Word(38) * 1262 / 65536 - 274)},
      {"Row29", 2002, Pattern(0x03, 49), 29, f(Byte(37) * 191.2L / 255 - 49)},
      {"Row32", 2000, Pattern(0x04, 32), 32, f(Word(14) * 195 / 65535 - 101)},
      {"Row30Type2001", 2001, Pattern(0x04, 32), 30, f(Word(14) * 195 / 65535 - 101)},
      {"Row34Type2001", 2001, Pattern(0x04, 32), 34, f(S8a(31) * 95 / 128)},
      {"Row37", 2000, Pattern(0x05, 68), 37, f(Word(66))},
      {"Row35Type2001", 2001, Pattern(0x05, 68), 35, f(Word(66))},
      {"Row41", 2000, Pattern(0x08, 26), 41, f(Word(12) / 64)},
      {"Row42", 2000, Pattern(0x08, 26), 42, f(SignedWord(24) * 256 / 32768)},
      {"Row44", 2002, Pattern(0x08, 26), 44, f(SignedWord(22) * 256 / 32768)},
      {"Row45", 2000, Pattern(0x01, 15), 45, flag(10, 0x02)},
      {"Row54", 2000, Pattern(0x01, 15), 54, flag(12, 0x01)},
      {"Row62", 2000, Pattern(0x01, 15), 62, flag(12, 0x20)},
      {"Row64", 2000, Pattern(0x01, 15), 64, flag(13, 0x04)},
      {"Row66", 2000, Pattern(0x01, 15), 66, flag(14, 0x04)},
      {"Row68", 2000, Pattern(0x01, 15), 68, flag(10, 0x01)},
      {"Row53Type2001", 2001, Pattern(0x01, 15), 53, flag(12, 0x20)},
      {"Row55Type2001", 2001, Pattern(0x01, 15), 55, flag(14, 0x04)},
  });
}

TEST(KiaEngines, SecondGenerationFormulas) {
  auto f = [](long double v) { return static_cast<float>(v); };
  auto flag = [](std::size_t k, int mask) { return static_cast<float>(static_cast<int>(Byte(k)) & mask); };
  // Both types must agree on rows 0 to 64, so the same cases run for each.
  for (std::int32_t type : {2003, 2004}) {
    CheckRowsUnflagged({
        {"Row0", type, Pattern(0x02, 52), 0, f(Word(14) * 319.8L / 65535)},
        {"Row9", type, Pattern(0x02, 52), 9, f(Byte(35) * 191.4L / 255 - 49)},
        {"Row14", type, Pattern(0x02, 52), 14, f(Word(50) * 262.1L / 65535)},
        {"Row16", type, Pattern(0x03, 49), 16, f(Word(8) * 100 / 65535)},
        {"Row23", type, Pattern(0x03, 49), 23, f(Word(38) * 1536 / 65536 - 274)},
        {"Row27", type, Pattern(0x03, 49), 27, f(S8b(43) * 96 / 128)},
        {"Row28", type, Pattern(0x03, 49), 28, f(Byte(48) * 319 / 255)},
        {"Row29", type, Pattern(0x04, 32), 29, f(Word(6) * 196.6L / 65535 - 101)},
        {"Row35", type, Pattern(0x04, 32), 35, f(Byte(31) * 191.4L / 255)},
        {"Row38", type, Pattern(0x08, 26), 38, f(Word(14) * 1024 / 65535)},
        {"Row40", type, Pattern(0x08, 26), 40, f(SignedWord(24) * 256 / 32767)},
        {"Row48", type, Pattern(0x01, 15), 48, flag(9, 0x01)},
        {"Row56", type, Pattern(0x01, 15), 56, flag(11, 0x01)},
        {"Row64", type, Pattern(0x01, 15), 64, flag(14, 0x01)},
    });
  }
  // Cases that hold for one type only: the 0x72 rows of 2004, then the separate layout of 2006.
  // Row 77 has an offset after its division: 41597 / 1000 + 6 is 47.597. Row 101 is the sixth flag
  // of byte 28, whose value 23 has bit 0x02 set, so it expects 2. The 2006 answers to 0x08 and
  // 0x80 are short, 14 and 12 bytes, because their last words start at 12 and 10.
  CheckRowsUnflagged({
      {"Row65", 2004, Pattern(0x72, 35), 65, flag(6, 0x80)},
      {"Row75", 2004, Pattern(0x72, 35), 75, flag(7, 0x01)},
      {"Row76", 2004, Pattern(0x72, 35), 76, f(SignedWord(8) / 10)},
      {"Row77", 2004, Pattern(0x72, 35), 77, f(Word(10) / 1000 + 6)},
      {"Row80", 2004, Pattern(0x72, 35), 80, f(Byte(15))},
      {"Row83", 2004, Pattern(0x72, 35), 83, f(SignedWord(18) * 1277.96L / 32767)},
      {"Row86", 2004, Pattern(0x72, 35), 86, f(Word(24) * 6403 / 65535)},
      {"Row95", 2004, Pattern(0x72, 35), 95, flag(27, 0x01)},
      {"Row101", 2004, Pattern(0x72, 35), 101, flag(28, 0x02)},
      {"Row102", 2004, Pattern(0x72, 35), 102, f(Word(33))},
      {"Row2Type2006", 2006, Pattern(0x02, 52), 2, f(Byte(26) * 100 / 255)},
      {"Row4Type2006", 2006, Pattern(0x02, 52), 4, f(Word(27) * 98.3L / 65535)},
      {"Row9Type2006", 2006, Pattern(0x02, 52), 9, f(Byte(35) * 191.4L / 255 - 49)},
      {"Row11Type2006", 2006, Pattern(0x02, 52), 11, f(Word(42) * 3072.1L / 65535)},
      {"Row15Type2006", 2006, Pattern(0x02, 52), 15, f(Word(50) * 53717.2L / 65535)},
      {"Row20Type2006", 2006, Pattern(0x03, 49), 20, f(Word(38) * 1536 / 65536 - 274)},
      {"Row25Type2006", 2006, Pattern(0x03, 49), 25, f(Byte(48) * 319 / 255)},
      {"Row27Type2006", 2006, Pattern(0x08, 14), 27, f(SignedWord(12) * 50 / 32767)},
      {"Row29Type2006", 2006, Pattern(0x80, 12), 29, f(Word(8) * 319.5L / 65535)},
      {"Row30Type2006", 2006, Pattern(0x80, 12), 30, f(SignedWord(10) * 50 / 32767)},
      {"Row37Type2006", 2006, Pattern(0x01, 15), 37, flag(9, 0x02)},
      {"Row46Type2006", 2006, Pattern(0x01, 15), 46, flag(11, 0x01)},
      {"Row48Type2006", 2006, Pattern(0x01, 15), 48, flag(14, 0x01)},
  });
}

// Runs the non-live answers through one harness in sequence, so the order counts: the code list
// has to be filled before the empty list can be seen to clear it. 2005 is left to the 1.4 L test
// above.
TEST(KiaEngines, AnswersBesideLiveData) {
  for (std::int32_t type : {2000, 2001, 2002, 2003, 2004, 2006}) {
    DecoderHarness harness;
    // The entry is found by the code at its start, and the whole entry is shown behind the status
    // prefix.
    harness.dtcTexts = {"0130 Датчик кислорода"};
    // Status 0x60 is shown as SA, where 0x80 gave M in the 1.4 L test.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x30, 0x60}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"SA : 0130 Датчик кислорода"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type << ": an empty list empties it";
    harness.Decode(type, PayloadBuilder({0x5A, 0x90}).Text(2, "KNA").Build());
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_EQ(harness.display.identification, (std::array<std::string, 8>{})) << type;
    // Checked last, so it speaks for all four answers: none of them touched a live-data row.
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

}  // namespace
}  // namespace kovir::kia_test
