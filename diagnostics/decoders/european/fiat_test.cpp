/*
 * Checks the Fiat engine decoders from the outside, by feeding whole answers to a DecoderHarness
 * or to ExpectRowsAsListed and comparing the rows or trouble codes that come out. The
 * parameterized suite restates each block of the three tables as text, so the expected values do
 * not come from the tables under test. The single tests add hand-computed edge values, a bit shown
 * in two rows, identifiers a type does not know, the code list of answer 58 and the registry
 * lookup. A changed formula or row number therefore has to be changed in the list here as well.
 */
#include "diagnostics/decoders/european/fiat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"
#include "diagnostics/decoders/european/european_test_support.h"

namespace kovir::fiat_test {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;
using testing::RowListOracle;

// The Fiat engines write their signed word with 65534 taken off.
constexpr testing::SignedNotation FiatSigned{255, 65534};

// One answer of one engine type together with the rows it must write.
struct ListedAnswer {
  std::int32_t type;
  std::uint8_t id;
  // Counts from the 61 itself: 4 covers 61, the identifier, b2 and b3, while 3 is used where the
  // rows read b2 alone.
  std::size_t length;  // up to the last byte the rows read
  // One row per line, as row number, := and expression. Byte numbers count from the 61 as b0, and
  // s(...) marks the signed word. The pointer refers to a string literal, so copying the struct is
  // enough to keep it valid.
  const char* rows;
};

// GoogleTest finds this overload through the namespace of ListedAnswer and uses it to print the
// parameter. The type goes out before std::hex, which stays set on the stream and would turn 2200
// into 898. The identifier is cast to int because a uint8_t would print as a character.
void PrintTo(const ListedAnswer& c, std::ostream* out) {
  *out << c.type << " 61 " << std::hex << int(c.id);
}

// Has no state of its own; it only gives the parameterized test its parameter type.
class FiatEngineRows : public ::testing::TestWithParam<ListedAnswer> {};

// Each answer writes exactly the rows its table line gives, with their values, and reads no byte
// past the answer.
TEST_P(FiatEngineRows, AnswerWritesItsListedRows) {
  const ListedAnswer& c = GetParam();
  // The two leading bytes pick the block, and the oracle works out the expected rows from the
  // text, using the same signed notation as these engines.
  testing::ExpectRowsAsListed(c.type, {0x61, c.id}, c.length, RowListOracle(c.rows, FiatSigned));
}

// Each entry becomes a test of its own, so one wrong formula fails under its own name and leaves
// the others running. A block added to a type's table needs an entry here, since nothing compares
// the two lists for completeness.
INSTANTIATE_TEST_SUITE_P(
    Lists, FiatEngineRows,
    ::testing::Values(
        ListedAnswer{2200, 0x33, 4, "0 := b3/10"},
        ListedAnswer{2200, 0x5D, 4, "1 := (b2:b3)*2621/65535"},
        ListedAnswer{2200, 0x38, 4, "2 := b3*191.2/255"},
        ListedAnswer{2200, 0x52, 4, "3 := b3*118.5/255"}, ListedAnswer{2200, 0x30, 4, "4 := b2:b3"},
        ListedAnswer{2200, 0x3E, 4, "5 := b3*24/255"},
        ListedAnswer{2200, 0x31, 4, "6 := b3*178/255 - 29"},
        ListedAnswer{2200, 0x32, 4, "7 := b3*189/255 - 36"},
        ListedAnswer{2200, 0x35, 4, "8 := (b2:b3)*174.3/65535"},
        ListedAnswer{2200, 0x44, 4, "9 := (b2:b3)*256/65535 - 128"},
        ListedAnswer{2200, 0x62, 4, "10 := (b2:b3)*319.81/65535"},
        ListedAnswer{2200, 0x34, 4, "11 := b3*114/255"},
        ListedAnswer{2200, 0x49, 4, "12 := (b2:b3)*174.3/65535"},
        ListedAnswer{2200, 0x43, 4,
                     "13 := b2&0x04\n14 := b2&0x08\n15 := b3&0x01\n16 := b3&0x08\n17 := "
                     "b3&0x06\n18 := b3&0x20"},
        ListedAnswer{2200, 0x01, 4,
                     "19 := b3&0x80\n25 := b3&0x08\n26 := b3&0x10\n27 := b3&0x40\n32 := b3&0x08"},
        ListedAnswer{2200, 0x4C, 4, "20 := b2&0x02\n29 := b3&0x10\n30 := b3&0x40\n31 := b3&0x08"},
        ListedAnswer{2200, 0x4D, 4, "21 := b2&0x04\n22 := b2&0x08\n23 := b3&0x04\n24 := b3&0x08"},
        ListedAnswer{2200, 0x3B, 4, "28 := b3"}, ListedAnswer{2201, 0x34, 4, "0 := (b2:b3)/10"},
        ListedAnswer{2201, 0x30, 4, "1 := b2:b3"},
        ListedAnswer{2201, 0x38, 4, "2 := (b2:b3)*8191/65535"},
        ListedAnswer{2201, 0x39, 4, "3 := (b2:b3)*131.07/65535"},
        ListedAnswer{2201, 0x52, 4, "4 := (b2:b3)/10"}, ListedAnswer{2201, 0x3C, 4, "5 := b3/10"},
        ListedAnswer{2201, 0x3B, 4, "6 := b3"}, ListedAnswer{2201, 0x31, 4, "7 := b2:b3"},
        ListedAnswer{2201, 0x60, 4, "8 := b2:b3"}, ListedAnswer{2201, 0x47, 4, "9 := b2:b3"},
        ListedAnswer{2201, 0x53, 4, "10 := (b2:b3)/1.6"},
        ListedAnswer{2201, 0x33, 4, "11 := b3 - 40"}, ListedAnswer{2201, 0x32, 4, "12 := b3 - 40"},
        ListedAnswer{2201, 0x37, 4, "13 := s(b2:b3)/10"},
        ListedAnswer{2201, 0x45, 4, "14 := (b2:b3)/1000"},
        ListedAnswer{2201, 0x46, 4, "15 := (b2:b3)/1000"},
        ListedAnswer{2201, 0x54, 4, "16 := (b2:b3)/1000"},
        ListedAnswer{2201, 0x55, 4, "17 := (b2:b3)/1000"},
        ListedAnswer{2201, 0x70, 3, "18 := b2&0x01\n19 := b2&0x02"},
        ListedAnswer{2201, 0x74, 3, "20 := b2&0x08"},
        ListedAnswer{2202, 0x34, 4, "0 := (b2:b3)/10"}, ListedAnswer{2202, 0x30, 4, "1 := b2:b3"},
        ListedAnswer{2202, 0x38, 4, "2 := (b2:b3)*8191/65535"},
        ListedAnswer{2202, 0x39, 4, "3 := (b2:b3)*131.07/65535"},
        ListedAnswer{2202, 0x52, 4, "4 := (b2:b3)/10"}, ListedAnswer{2202, 0x3C, 4, "5 := b3/10"},
        ListedAnswer{2202, 0x31, 4, "6 := b2:b3"}, ListedAnswer{2202, 0x60, 4, "7 := b2:b3"},
        ListedAnswer{2202, 0x47, 4, "8 := (b2:b3)*163/65535 - 100"},
        ListedAnswer{2202, 0x53, 4, "9 := (b2:b3)/1.6"},
        ListedAnswer{2202, 0x33, 4, "10 := b3 - 40"}, ListedAnswer{2202, 0x32, 4, "11 := b3 - 40"},
        ListedAnswer{2202, 0x37, 4, "12 := s(b2:b3)/10"},
        ListedAnswer{2202, 0x45, 4, "13 := (b2:b3)/1000"},
        ListedAnswer{2202, 0x46, 4, "14 := (b2:b3)/1000"},
        ListedAnswer{2202, 0x54, 4, "15 := (b2:b3)/1000"},
        ListedAnswer{2202, 0x55, 4, "16 := (b2:b3)/1000"},
        ListedAnswer{2202, 0x3D, 4, "17 := (b2:b3)/10"},
        ListedAnswer{2202, 0x78, 4, "18 := (b2:b3)/10"},
        ListedAnswer{2202, 0x3E, 4, "19 := (b2:b3)/10"},
        ListedAnswer{2202, 0x3F, 4, "20 := (b2:b3)/10"},
        ListedAnswer{2202, 0x40, 4, "21 := (b2:b3)/10"},
        ListedAnswer{2202, 0x41, 4, "22 := (b2:b3)*160.2/65535"},
        ListedAnswer{2202, 0x42, 4, "23 := (b2:b3)*160.2/65535"},
        ListedAnswer{2202, 0x43, 4, "24 := (b2:b3)*160.2/65535"},
        ListedAnswer{2202, 0x44, 4, "25 := (b2:b3)*160.2/65535"},
        ListedAnswer{2202, 0x70, 3, "26 := b2&0x01\n27 := b2&0x02"},
        ListedAnswer{2202, 0x74, 3, "28 := b2&0x08\n29 := b2&0x02"},
        ListedAnswer{2202, 0x76, 3, "30 := b2&0x08"}, ListedAnswer{2202, 0x49, 3, "31 := b2&0x08"},
        ListedAnswer{2202, 0x4A, 3, "32 := b2&0x02"}, ListedAnswer{2202, 0x7C, 3, "33 := b2&0x0F"},
        ListedAnswer{2202, 0x75, 3, "34 := b2&0x03"}, ListedAnswer{2202, 0x72, 3, "35 := b2"},
        ListedAnswer{2202, 0x7E, 3, "36 := b2&0x01"}),
    [](const ::testing::TestParamInfo<ListedAnswer>& info) {
      // GoogleTest wants names that are unique and made of letters, digits and underscores. Type
      // and identifier together give that as long as no pair is listed twice: type 2200 with 0x5D
      // becomes Type2200Answer61_5D.
      std::ostringstream name;
      name << "Type" << info.param.type << "Answer61_" << std::hex << std::uppercase
           << int(info.param.id);
      return name.str();
    });

// Builds a complete four-byte answer, with high as b2 and low as b3.
PayloadBuilder Answer61(std::uint8_t id, std::uint8_t high, std::uint8_t low) {
  return PayloadBuilder({0x61, id, high, low});
}

TEST(FiatEngines, EdgeValues) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::size_t row;
    float value;
  };
  // The signed rows are tried on both sides of the switch: 0x7FFF is 32767 and gives 3276.7,
  // 0x8000 is 32768 - 65534 = -32766 and gives -3276.6, and 0xFFFF is 1 and gives 0.1. Answers 3B
  // and 47 appear for two types each, because the row or the scaling differs: 0xFFFF in answer 47
  // stays 65535 for 2201 but becomes 163 - 100 = 63 for 2202.
  const std::vector<Case> cases = {
      {"2201 row 13 of 7FFF", 2201, Answer61(0x37, 0x7F, 0xFF), 13, 3276.7f},
      {"2201 row 13 of 8000", 2201, Answer61(0x37, 0x80, 0x00), 13, -3276.6f},
      {"2201 row 13 of FFFF", 2201, Answer61(0x37, 0xFF, 0xFF), 13, 0.1f},
      {"2202 row 12 of 8000", 2202, Answer61(0x37, 0x80, 0x00), 12, -3276.6f},
      {"2200 row 9 of 0000", 2200, Answer61(0x44, 0x00, 0x00), 9, -128.0f},
      {"2200 row 9 of FFFF", 2200, Answer61(0x44, 0xFF, 0xFF), 9, 128.0f},
      {"2201 row 10 of 16", 2201, Answer61(0x53, 0x00, 0x10), 10, 10.0f},
      {"2200 row 17 of b3 = FF", 2200, Answer61(0x43, 0x00, 0xFF), 17, 6.0f},
      {"2200 row 28 from 61 3B", 2200, Answer61(0x3B, 0x00, 0x07), 28, 7.0f},
      {"2201 row 6 from 61 3B", 2201, Answer61(0x3B, 0x00, 0x07), 6, 7.0f},
      {"2201 row 9 unscaled", 2201, Answer61(0x47, 0xFF, 0xFF), 9, 65535.0f},
      {"2202 row 8 scaled", 2202, Answer61(0x47, 0xFF, 0xFF), 8, 63.0f},
  };
  for (const Case& c : cases) {
    // A new harness per case keeps rows written by an earlier case from passing for this one.
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    // Values such as 3276.7 have no exact float form, so a difference of one unit in the last
    // place is accepted.
    EXPECT_PRED2(testing::WithinOneUlp, harness.Row(c.row), c.value) << c.name;
  }
}

TEST(FiatEngines, Type2200ShowsBit3OfAnswer01InTwoRows) {
  DecoderHarness harness;
  // Only bit 3 of b3 is set, so the masks 0x80, 0x10 and 0x40 of rows 19, 26 and 27 must give 0.
  harness.Decode(2200, Answer61(0x01, 0x00, 0x08).Build());
  EXPECT_EQ(harness.Row(25), 8.0f);
  EXPECT_EQ(harness.Row(32), 8.0f);
  EXPECT_EQ(harness.Row(19), 0.0f);
  EXPECT_EQ(harness.Row(26), 0.0f);
  EXPECT_EQ(harness.Row(27), 0.0f);
}

TEST(FiatEngines, IdentifiersOutsideTheTypesTableWriteNothing) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  // 3B is in the tables of 2200 and 2201 but not 2202, and 43 is in those of 2200 and 2202 but not
  // 2201, so these two cases show that the types do not share blocks.
  for (const Case& c : {Case{2200, 0x02}, Case{2201, 0xFF}, Case{2202, 0x3B}, Case{2201, 0x43}}) {
    DecoderHarness harness;
    harness.Decode(c.type, Answer61(c.id, 0x12, 0x34).Build());
    // An answer that starts with 7F instead of 61 must leave the rows alone too; the check below
    // covers both answers.
    harness.Decode(c.type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << std::hex << int(c.id);
  }
}

// Answer 58 without the empty-list line: an empty list empties the shown list.
TEST(FiatEngines, Answer58ListsCodesAndAnEmptyListEmptiesTheShownList) {
  for (std::int32_t type : {2200, 2201, 2202}) {
    DecoderHarness harness;
    // Two texts carry the same code, so the single code 01 30 in the answer must produce two
    // lines, in the order of the texts.
    harness.dtcTexts = {"0130 Датчик", "0130 Цепь"};
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x30, 0x40}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"S : 0130 Датчик", "S : 0130 Цепь"}))
        << type;
    // The same harness is used again on purpose: its list now holds two lines, so finding it empty
    // shows that the answer cleared it.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.stagingCodes.empty()) << type;
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

TEST(FiatEngines, EveryTypeReachesItsDecoder) {
  // The lookup goes through the common registry, so this fails if a Fiat type is no longer
  // registered there.
  for (std::int32_t type : {2200, 2201, 2202}) EXPECT_NE(FindEcuDecoder(type), nullptr) << type;
}

}  // namespace
}  // namespace kovir::fiat_test
