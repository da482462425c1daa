/*
 * Checks the tables of types 1800 to 1804 against a second statement of the same rows, written as
 * text and evaluated by a separate parser. The parameterised test runs one list per type and
 * identifier over many answers; the later tests pin edge values, foreign identifiers, the code
 * list and which types have a decoder. What a decoding writes stays in its harness, so independent
 * cases each make a new one, while some tests decode two answers in a row on the same harness.
 */
#include "diagnostics/decoders/european/citroen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/european/european_test_support.h"

namespace kovir::citroen_test {
namespace {

using testing::Block;
using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::RowListOracle;

// The row lists of the engine answers, as the decoders are reviewed against them.

constexpr const char* Type1800C0 = R"(
0 := b2*32
1 := b3/10
2 := b6*209/255
3 := b7&0x01
4 := 1 when b8 = 1, else 0
5 := b9*100/255
6 := b10*4.998/255
7 := b12 - 40
8 := b14 - 40
9 := b15*1305/255
)";
// Rows continue where the C0 list stops. The lists of one type never share a row, so the order in
// which the answers arrive does not change the final table.
constexpr const char* Type1800C1 = R"(
10 := b6*96/255 - 36
11 := b7*208.8/255
12 := b8*208.8/255
)";
constexpr const char* Type1800C2 = R"(
13 := b3*40
14 := b9*4.97/255
15 := b10*4.97/255
)";
constexpr const char* Type1800C4 = R"(
16 := b6*100/255
17 := b20
18 := b22&0x07
)";
// Starts at row 2, as rows 0 and 1 stand in this type's C4 list.
constexpr const char* Type1801C0 = R"(
2 := b6*99.44/255
3 := b7&0x01
4 := 1 when b8 = 1, else 0
5 := b9 - 128
6 := b10*5.0005/255
7 := b12*191.4/255 - 48
8 := b14*191.4/255 - 48
9 := b15*10
)";
constexpr const char* Type1801C1 = R"(
10 := b6*192/255 - 96
11 := b7*435/255
12 := b8*435/255
)";
constexpr const char* Type1801C2 = R"(
13 := b9*4.97/255
14 := b10*4.97/255
)";
constexpr const char* Type1801C4 = R"(
0 := b2*40
1 := b3*28.1/255
15 := b6*100/255
16 := b20*318/255
17 := b22&0x07
)";
constexpr const char* Type1802C0 = R"(
0 := b2*32
1 := b3/10
2 := b6*99.44/255
3 := b9*120/255
4 := b10*5/255
5 := b12 - 40
6 := b14 - 40
7 := b15*3977/255
)";
constexpr const char* Type1802C1 = R"(
8 := b6*90/255 - 30
9 := b7*30/255
10 := b8*30/255
)";
constexpr const char* Type1802C2 = R"(
11 := b9*5/255
12 := b10*5/255
)";
constexpr const char* Type1802C4 = R"(
13 := b20
)";
constexpr const char* Type1803CC = R"(
0 := b5*32
)";
// The bytes are not in rising order: a decoder that read b8, b9, b10 for rows 6 to 8 would fail on
// the random trials.
constexpr const char* Type1803C5 = R"(
6 := b10 - 40
7 := b8 - 40
8 := b9 - 40
)";
// Row 2 is left out because C8 carries it; writing it from this answer would fail the check, which
// compares the whole set of written rows.
constexpr const char* Type1803C7 = R"(
1 := b6/10
3 := b10*99/255
4 := b11*802999.95/255 - 3000
5 := b12*1000/255
)";
constexpr const char* Type1803C8 = R"(
2 := b8*99.95/255
9 := b6*1999/255
10 := b7*99/255
11 := b10*1499/255
12 := b11*320/255 - 180
13 := b12*320/255 - 180
)";
constexpr const char* Type1803C4 = R"(
14 := b17*3000/255
15 := b23
16 := b25&0x07
17 := b26 - 40
)";
// The notation multiplies and divides before it subtracts, so row 6 for b12 = FF is 155 - 184 =
// -29.
constexpr const char* Type1804C0 = R"(
0 := b2*32
1 := b3/10
2 := b6*100/255
3 := b7&0x01
4 := 1 when b8 = 1, else 0
5 := b9*5001/255
6 := 155 - b12*184/255
7 := 155 - b14*184/255
8 := b15*400/255
9 := b18
)";
constexpr const char* Type1804C1 = R"(
10 := b6*96/255 - 36
11 := b7*30/255
12 := b8*30/255
)";
constexpr const char* Type1804C2 = R"(
13 := b9*5/255
14 := b10*5/255
)";
constexpr const char* Type1804C4 = R"(
15 := b6*408/255
16 := b20
17 := b22&0x07
)";

// One answer to check. In Type1803C4 the last byte read is b26, so its length is 27; a greater
// length would no longer show that b26 is the last byte needed.
struct ListedAnswer {
  const char* name;
  std::int32_t type;
  std::uint8_t id;
  std::size_t length;  // up to the last byte the list reads
  const char* rows;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure instead of the raw bytes of the struct.
void PrintTo(const ListedAnswer& c, std::ostream* out) { *out << c.name; }

// Needs no set-up of its own, since the check makes a new harness for every trial.
class CitroenEngineRows : public ::testing::TestWithParam<ListedAnswer> {};

// Each answer writes exactly the rows its list gives, with the list's values, and reads no byte
// past the answer.
TEST_P(CitroenEngineRows, AnswerWritesItsListedRows) {
  const ListedAnswer& c = GetParam();
  // The random bytes are seeded from the type and the identifier, so a failing trial comes back
  // with the same bytes on the next run.
  testing::ExpectRowsAsListed(c.type, {0x61, c.id}, c.length, RowListOracle(c.rows));
}

// A new list is checked only once it has an entry here; the constant alone runs nothing.
INSTANTIATE_TEST_SUITE_P(Lists, CitroenEngineRows,
                         ::testing::Values(ListedAnswer{"Type1800C0", 1800, 0xC0, 16, Type1800C0},
                                           ListedAnswer{"Type1800C1", 1800, 0xC1, 9, Type1800C1},
                                           ListedAnswer{"Type1800C2", 1800, 0xC2, 11, Type1800C2},
                                           ListedAnswer{"Type1800C4", 1800, 0xC4, 23, Type1800C4},
                                           ListedAnswer{"Type1801C0", 1801, 0xC0, 16, Type1801C0},
                                           ListedAnswer{"Type1801C1", 1801, 0xC1, 9, Type1801C1},
                                           ListedAnswer{"Type1801C2", 1801, 0xC2, 11, Type1801C2},
                                           ListedAnswer{"Type1801C4", 1801, 0xC4, 23, Type1801C4},
                                           ListedAnswer{"Type1802C0", 1802, 0xC0, 16, Type1802C0},
                                           ListedAnswer{"Type1802C1", 1802, 0xC1, 9, Type1802C1},
                                           ListedAnswer{"Type1802C2", 1802, 0xC2, 11, Type1802C2},
                                           ListedAnswer{"Type1802C4", 1802, 0xC4, 21, Type1802C4},
                                           ListedAnswer{"Type1803CC", 1803, 0xCC, 6, Type1803CC},
                                           ListedAnswer{"Type1803C5", 1803, 0xC5, 11, Type1803C5},
                                           ListedAnswer{"Type1803C7", 1803, 0xC7, 13, Type1803C7},
                                           ListedAnswer{"Type1803C8", 1803, 0xC8, 13, Type1803C8},
                                           ListedAnswer{"Type1803C4", 1803, 0xC4, 27, Type1803C4},
                                           ListedAnswer{"Type1804C0", 1804, 0xC0, 19, Type1804C0},
                                           ListedAnswer{"Type1804C1", 1804, 0xC1, 9, Type1804C1},
                                           ListedAnswer{"Type1804C2", 1804, 0xC2, 11, Type1804C2},
                                           ListedAnswer{"Type1804C4", 1804, 0xC4, 23, Type1804C4}),
                         [](const ::testing::TestParamInfo<ListedAnswer>& info) {
                           // The name becomes part of the test name, so it must be unique in the
                           // suite and free of spaces and punctuation.
                           return std::string(info.param.name);
                         });

// Values worked out by hand, independent of the list parser: both ends of offset ranges, and bytes
// that tell an equality from a bit test or a mask.
TEST(CitroenEngines, EdgeValues) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  // Row 4 is 1 for b8 = 01 alone; FF has the lowest bit set too and still gives 0, which a mask of
  // 01 would not.
  const std::vector<Case> cases = {
      {"1800 row 4 of b8 = 01", 1800, Block(0xC0, 16).Set(8, 0x01), 4, 1.0f},
      {"1800 row 4 of b8 = 02", 1800, Block(0xC0, 16).Set(8, 0x02), 4, 0.0f},
      {"1801 row 4 of b8 = FF", 1801, Block(0xC0, 16).Set(8, 0xFF), 4, 0.0f},
      {"1804 row 4 of b8 = 01", 1804, Block(0xC0, 19).Set(8, 0x01), 4, 1.0f},
      {"1801 row 5 of b9 = 00", 1801, Block(0xC0, 16).Set(9, 0x00), 5, -128.0f},
      {"1801 row 5 of b9 = FF", 1801, Block(0xC0, 16).Set(9, 0xFF), 5, 127.0f},
      {"1804 row 6 of b12 = 00", 1804, Block(0xC0, 19).Set(12, 0x00), 6, 155.0f},
      {"1804 row 6 of b12 = FF", 1804, Block(0xC0, 19).Set(12, 0xFF), 6, -29.0f},
      {"1803 row 4 of b11 = 00", 1803, Block(0xC7, 13).Set(11, 0x00), 4, -3000.0f},
      {"1803 row 12 of b11 = 00", 1803, Block(0xC8, 13).Set(11, 0x00), 12, -180.0f},
      {"1800 row 18 of b22 = FF", 1800, Block(0xC4, 23).Set(22, 0xFF), 18, 7.0f},
  };
  for (const Case& c : cases) {
    // A new harness per case, so that no row is left over from the case before.
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value) << c.name;
  }
}

TEST(CitroenEngines, Type1801TakesRows0And1FromAnswerC4) {
  DecoderHarness harness;
  // b2 is set here as well: a decoder that took row 0 from C0, as type 1800 does, would write 5 *
  // 32 = 160.
  harness.Decode(1801, Block(0xC0, 16).Set(2, 5).Build());
  EXPECT_EQ(harness.Row(0), DecoderHarness::Untouched);
  EXPECT_EQ(harness.Row(1), DecoderHarness::Untouched);
  harness.Decode(1801, Block(0xC4, 23).Set(2, 5).Build());
  // 5 * 40 = 200 is exact in a float, so plain equality will do. For row 1 it is enough that it
  // was written, as b3 is not set here.
  EXPECT_EQ(harness.Row(0), 200.0f);
  EXPECT_TRUE(harness.written.test(1));
}

TEST(CitroenEngines, EachTypeIgnoresTheOthersIdentifiers) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  // Each pair gives a type an identifier that belongs to other engines, except C3, which none of
  // the five has.
  for (const Case& c : {Case{1803, 0xC0}, Case{1803, 0xC1}, Case{1803, 0xC2}, Case{1800, 0xC5},
                        Case{1801, 0xC7}, Case{1802, 0xC8}, Case{1804, 0xCC}, Case{1800, 0xC3}}) {
    DecoderHarness harness;
    // Thirty bytes are more than the longest listed answer, 27, so an empty result comes from the
    // identifier and not from a short answer.
    harness.Decode(c.type, Block(c.id, 30).Build());
    // A negative response starts with 7F, which has no route, so it must leave the rows alone too.
    harness.Decode(c.type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << std::hex << int(c.id);
  }
}

TEST(CitroenEngines, TypesWithoutDecoderChangeNothing) {
  // Checked at the lookup: a null result means there is no decoder to run for the type.
  for (std::int32_t type : {1805, 1806, 1807, 1820}) {
    EXPECT_EQ(FindEcuDecoder(type), nullptr) << type;
  }
}

// Answer 57 without the empty-list line: an empty list empties the shown list.
TEST(CitroenEngines, Answer57ListsCodesAndAnEmptyListEmptiesTheShownList) {
  for (std::int32_t type : {1800, 1801, 1802, 1803, 1804}) {
    DecoderHarness harness;
    harness.dtcTexts = {"03A1 Текст"};
    // One code, 03 A1, followed by 80; its two bytes as hex digits pick the text that starts with
    // 03A1.
    harness.Decode(type, PayloadBuilder({0x57, 0x01, 0x03, 0xA1, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"M : 03A1 Текст"})) << type;
    // Same harness on purpose: the list must hold a code beforehand, or the empty answer would
    // prove nothing.
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_TRUE(harness.display.stagingCodes.empty()) << type;
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

TEST(CitroenEngines, EveryTypeReachesItsDecoder) {
  // Looks the types up in the common registry, so it also fails when the decoders exist but are
  // not entered there.
  for (std::int32_t type : {1800, 1801, 1802, 1803, 1804}) EXPECT_NE(FindEcuDecoder(type), nullptr) << type;
}

}  // namespace
}  // namespace kovir::citroen_test
