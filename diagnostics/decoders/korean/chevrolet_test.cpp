/*
 * Feeds hand-built answers to the decoders of types 1700-1705, 1730, 1706 and 1203 through a
 * harness and checks the rows and display lines that result. Both groups of types are tested on
 * one plan: a sweep over the whole identifier space shows that each row is written by exactly one
 * answer, a table of sample answers pins down formulas, and the remaining tests cover trouble code
 * lists and answers that must change nothing. The sweeps ignore values and the tables sample only
 * some rows, so neither replaces the other. The first group is swept by a one-byte identifier, the
 * second by a two-byte one.
 */
#include "diagnostics/decoders/korean/chevrolet.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::chevrolet_test {
namespace {

using testing::Block;
using testing::DecoderHarness;
using testing::Filled;
using testing::PayloadBuilder;
using testing::RowCase;

// Expected values are worked out in long double and rounded to float once, at the end. The row
// checks use EXPECT_EQ, which allows no tolerance, so rounding at intermediate steps could make a
// correct row fail by its last bit.
constexpr float F(long double value) { return static_cast<float>(value); }

// ------------------------------------------------------------------------------------------------
// Engines 1700-1705 and the gearbox 1730.

struct Coverage {
  // The decoder number passed to Decode, also printed on failure to tell which entry of the table
  // broke.
  std::int32_t type;
  // The number of rows, not the highest row: 55 stands for rows 0-54. It must be at least 1,
  // because the test subtracts 1 from this unsigned value.
  std::size_t paramCount;
  // The identifiers that write at least one row. One that is missing here, or listed without
  // writing anything, fails the test.
  std::set<int> localIds;
};

// Tries all 256 one-byte identifiers on each decoder and pools the rows they write. Adding a row
// or an identifier to a decoder means updating its entry here.
TEST(ChevroletEngines, LocalIdentifiersTogetherWriteEveryRowOnce) {
  // Shared by 1701, 1702 and 1703, which answer to the same identifiers but differ in their number
  // of rows.
  const std::set<int> engine = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0B, 0x0C};
  const std::vector<Coverage> cases = {
      {1700, 55, {0x01, 0x02, 0x03, 0x05, 0x07, 0x0B, 0x0C, 0x0D, 0x17}},
      {1701, 41, engine},
      {1702, 39, engine},
      {1703, 46, engine},
      {1704, 48, {0x01, 0x02, 0x0B, 0x0C, 0x0D, 0x15}},
      {1705, 78, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0C, 0x0D, 0x15, 0x17}},
      {1730, 35, {0x01}},
  };
  // The two containers do different work: the set collects identifiers, while the multiset keeps
  // duplicates, so that a row written by two answers stays visible after pooling.
  for (const Coverage& c : cases) {
    std::set<int> handled;
    std::multiset<std::size_t> written;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int id = 0; id < 256; ++id) {
      // A new harness for each identifier keeps rows written by earlier answers out of this one's
      // result.
      DecoderHarness harness;
      // The length of 255 leaves room for rows read far into an answer, such as the one at offset
      // 46 in block 0x02 of type 1704. The filler value does not matter, since only the fact of
      // writing is checked: 0x5A is not 2, so row 45 of type 1703 becomes 0 and must still count
      // as written.
      harness.Decode(c.type, Filled(static_cast<std::uint8_t>(id), 255, 0x5A).Build());
      const auto rows = harness.WrittenRows();
      if (!rows.empty()) handled.insert(id);
      written.insert(rows.begin(), rows.end());
      EXPECT_TRUE(harness.ReceivedRows().empty()) << c.type;
    }
    EXPECT_EQ(handled, c.localIds) << c.type;
    // Both ends of the range are included, so a paramCount of 35 gives rows 0-34.
    const auto expected = DecoderHarness::Rows(0, c.paramCount - 1);
    // Turning the multiset into a set drops duplicates, so this check finds only missing rows and
    // rows beyond the expected range.
    EXPECT_EQ(std::set<std::size_t>(written.begin(), written.end()), expected) << c.type;
    // With the sets equal, a larger multiset can only mean that some row came from more than one
    // identifier.
    EXPECT_EQ(written.size(), expected.size()) << c.type << ": a row written by two answers";
  }
}

// Has no state of its own; it only lets the table below run as separate tests, one for each
// RowCase.
class ChevroletRows : public ::testing::TestWithParam<RowCase> {};

// Looks at the one row named by the case. Other rows written by the same answer go unchecked here,
// so a case says nothing about its neighbours.
TEST_P(ChevroletRows, RowTakesItsFormula) {
  const RowCase& c = GetParam();
  DecoderHarness harness;
  harness.Decode(c.type, c.answer.Build());
  EXPECT_EQ(harness.Row(c.row), c.value);
}

// Offsets count from zero over the whole answer, and words are read high byte first: 0x08, 0x02 at
// offsets 2 and 3 make 2050, and 2050 / 205 gives 10. Signed cases sit at the edges of their
// range: word 0x8000 is -32768, times 0.004 gives -131.072, and 0xFFFF is -1, giving -0.004. The
// S8b cases count differently: 0x80 is -127 steps of 0.390625, 0x7F is +127, and 0xFF is 0 rather
// than -1. The names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Engines, ChevroletRows,
    ::testing::Values(
        RowCase{"1700Row22", 1700, Block(0x01, 32).Set(2, 0x08).Set(3, 0x02), 22, F(2050 / 205.0L)},
        RowCase{"1704Row19", 1704, Block(0x01, 35).Set(3, 0xFF).Set(4, 0xFF), 19, F(321.1L)},
        RowCase{"1703Row19S16", 1703, Block(0x01, 31).Set(7, 0x80), 19, F(-32768 * 160 / 65535.0L)},
        RowCase{"1701Row18", 1701, Block(0x01, 11).Set(9, 0x01).Set(10, 0x00), 18, F(2.56L)},
        RowCase{"1703Row20", 1703, Block(0x01, 31).Set(9, 0xFF).Set(10, 0xFF), 20, 320},
        RowCase{"1705Row67", 1705, Block(0x01, 32).Set(10, 0xFF).Set(11, 0xFF), 67, F(321.1L)},
        RowCase{"1705Row69", 1705, Block(0x01, 32).Set(25, 0xFF).Set(26, 0xFF), 69, 118},
        RowCase{"1700Row21", 1700, Block(0x01, 32).Set(30, 0x01).Set(31, 0x9A), 21, 2},
        RowCase{"1704Row26", 1704, Block(0x01, 35).Set(33, 0xFF).Set(34, 0xFF), 26, F(321.1L)},
        RowCase{"1702Row0", 1702, Block(0x02, 30).Set(2, 0x00), 0, -49},
        RowCase{"1702Row1", 1702, Block(0x02, 30).Set(3, 0xFF), 1, F(191.4L - 49)},
        RowCase{"1700Row3", 1700, Block(0x02, 30).Set(5, 0x28), 3, 5},
        RowCase{"1700Row5", 1700, Block(0x02, 30).Set(7, 0x0B).Set(8, 0xB8), 5, 3000},
        RowCase{"1700Row9", 1700, Block(0x02, 30).Set(15, 0x00).Set(16, 0x7D), 9, 2},
        RowCase{"1700Row11S16Min", 1700, Block(0x02, 30).Set(21, 0x80), 11, F(-131.072L)},
        RowCase{"1700Row11S16AllOnes", 1700, Block(0x02, 30).Set(21, 0xFF).Set(22, 0xFF), 11,
                F(-0.004L)},
        RowCase{"1701Row15", 1701, Block(0x02, 34).Set(29, 0x0A), 15, 120},
        RowCase{"1700Row16", 1700, Block(0x02, 30).Set(29, 0x0A), 16, 120},
        RowCase{"1703Row17", 1703, Block(0x02, 34).Set(30, 0xFF).Set(31, 0xFF), 17, F(29.5L)},
        RowCase{"1704Row18", 1704, Block(0x02, 47).Set(46, 0xFF), 18, 3111},
        RowCase{"1700Row24", 1700, Block(0x03, 9).Set(2, 0x00), 24, F(192 / 2.677L)},
        RowCase{"1702Row20", 1702, Block(0x03, 11).Set(5, 0xFF), 20, F(-63 / 2.677L)},
        RowCase{"1705Row28", 1705, Block(0x03, 9).Set(8, 0x00), 28, F(-64 / 2.677L)},
        RowCase{"1703Row27", 1703, Block(0x03, 11).Set(9, 0xFF).Set(10, 0xFF), 27, 73},
        RowCase{"1705Row55", 1705, Block(0x04, 25).Set(3, 0xFF).Set(4, 0xFF), 55, F(319810.8L)},
        RowCase{"1701Row27", 1701, Block(0x04, 25).Set(23, 0x80), 27, F(-32768 * 50 / 65535.0L)},
        RowCase{"1703Row31S8bMin", 1703, Block(0x05, 16).Set(6, 0x80), 31, F(-49.609375L)},
        RowCase{"1703Row31S8bFF", 1703, Block(0x05, 16).Set(6, 0xFF), 31, 0},
        RowCase{"1703Row31S8b7F", 1703, Block(0x05, 16).Set(6, 0x7F), 31, F(49.609375L)},
        RowCase{"1705Row65", 1705, Block(0x05, 34).Set(14, 0x80), 65, F(-32768 * 131.1L / 65535)},
        RowCase{"1700Row29Triple", 1700, Block(0x05, 34).Set(31, 0x01).Set(32, 0x02).Set(33, 0x03),
                29, 66051},
        RowCase{"1703Row34", 1703, Block(0x06, 16).Set(14, 0x12).Set(15, 0x34), 34, 4660},
        RowCase{"1705Row30", 1705, Block(0x07, 17).Set(15, 0x12).Set(16, 0x34), 30, 4660},
        RowCase{"1704Row28", 1704, Block(0x0B, 32).Set(11, 0xFF), 28, 1},
        RowCase{"1700Row31BelowOffset", 1700, Block(0x0B, 29).Set(25, 0x00), 31,
                F(-18 * 200 / 255.0L)},
        RowCase{"1705Row31", 1705, Block(0x0B, 29).Set(25, 0xFF), 31, F(237 * 200 / 255.0L)},
        RowCase{"1704Row35", 1704, Block(0x0B, 32).Set(30, 0xFF).Set(31, 0xFF), 35, F(321.1L)},
        RowCase{"1705Row48", 1705, Block(0x0C, 34).Set(16, 0xFF), 48, F(191.4L - 49)},
        RowCase{"1705Row46", 1705, Block(0x0C, 34).Set(7, 0x12).Set(8, 0x34), 46, 4660},
        RowCase{"1704Row36", 1704, Block(0x0C, 28).Set(24, 0xFF).Set(25, 0xFF), 36, 80},
        RowCase{"1701Row39", 1701, Block(0x0C, 34).Set(33, 0x02), 39, 2},
        RowCase{"1701Row40EqualsTwo", 1701, Block(0x0C, 34).Set(33, 0x02), 40, 1},
        RowCase{"1702Row38EqualsTwo", 1702, Block(0x0C, 34).Set(33, 0x02), 38, 1},
        RowCase{"1703Row45EqualsTwo", 1703, Block(0x0C, 34).Set(33, 0x02), 45, 1},
        RowCase{"1703Row45NotTwo", 1703, Block(0x0C, 34).Set(33, 0x03), 45, 0},
        RowCase{"1704Row47EqualsTwo", 1704, Block(0x0D, 28).Set(3, 0x02), 47, 1},
        RowCase{"1700Row52WordAt14", 1700, Block(0x0D, 17).Set(14, 0x12).Set(15, 0x34), 52, 4660},
        RowCase{"1704Row42WordAt15", 1704, Block(0x0D, 28).Set(15, 0x12).Set(16, 0x34), 42, 4660},
        RowCase{"1705Row52WordAt15", 1705, Block(0x0D, 28).Set(15, 0x12).Set(16, 0x34), 52, 4660},
        RowCase{"1704Row43", 1704, Block(0x0D, 28).Set(26, 0xFF), 43, -24},
        RowCase{"1705Row77", 1705, Block(0x0D, 28).Set(27, 0x00), 77, 72},
        RowCase{"1704Row46", 1704, Block(0x15, 22).Set(21, 0x07), 46, 7},
        RowCase{"1705Row54", 1705, Block(0x17, 12).Set(9, 0x01).Set(10, 0x00).Set(11, 0x58), 54,
                F(65624 / 600.0L)},
        // Gearbox 1730.
        RowCase{"1730Row0", 1730, Block(0x01, 29).Set(2, 0x0B).Set(3, 0xB8), 0, 750},
        RowCase{"1730Row4", 1730, Block(0x01, 29).Set(9, 0x00), 4, -40},
        RowCase{"1730Row8", 1730, Block(0x01, 29).Set(13, 0xFF), 8, F(4.98L)},
        RowCase{"1730Row13", 1730, Block(0x01, 29).Set(15, 0xFF), 13, 8},
        RowCase{"1730Row19Field", 1730, Block(0x01, 29).Set(18, 0xFF), 19, 3},
        RowCase{"1730Row20Field", 1730, Block(0x01, 29).Set(19, 0xFF), 20, 7},
        RowCase{"1730Row22Field", 1730, Block(0x01, 29).Set(21, 0xFE), 22, 6},
        RowCase{"1730Row24", 1730, Block(0x01, 29).Set(23, 0x00), 24, -3200},
        RowCase{"1730Row31", 1730, Block(0x01, 29).Set(25, 0xFF), 31, 16},
        RowCase{"1730Row34", 1730, Block(0x01, 29).Set(28, 0x80), 34, 156}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Covers answers that these decoders must ignore, checking rows, the code list and the
// identification fields together.
TEST(ChevroletEngines, UnlistedIdentifiersAndOtherAnswersChangeNothing) {
  struct Case {
    std::int32_t type;
    PayloadBuilder answer;
  };
  // Identifiers 0x04 and 0x03 are used by sibling decoders but are absent from the coverage lists
  // of 1700 and 1704. The others are an answer starting with 0x5A, a negative response (0x7F), and
  // a two-byte identifier answer that type 1706 does decode, into row 6.
  const std::vector<Case> cases = {
      {1700, Filled(0x04, 40, 0xFF)},
      {1704, Filled(0x03, 40, 0xFF)},
      {1705, PayloadBuilder({0x5A, 0x90, 0x41, 0x42})},
      {1730, PayloadBuilder({0x7F, 0x21, 0x12})},
      {1701, PayloadBuilder({0x62, 0x00, 0x0C, 0x1A, 0xF8})},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    // Seeded so that a decoder that clears the list is caught; with an empty list, clearing it
    // would look the same as leaving it alone.
    harness.display.shownCodes = {"x"};
    harness.Decode(c.type, c.answer.Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type;
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"x"})) << c.type;
    EXPECT_EQ(harness.display.identification, (std::array<std::string, 8>{})) << c.type;
  }
}

// The byte after 0x58 is the number of codes, and each code takes three bytes: two for the code
// and one for the status. Status 0x20 is shown as A and 0xC0 as MS.
TEST(ChevroletEngines, TroubleCodesWithoutTheEmptyListLine) {
  for (std::int32_t type : {1700, 1701, 1702, 1703, 1704, 1705, 1730}) {
    DecoderHarness harness;
    // Only 0335 has a text, so the same answer exercises both paths: a known code shows its whole
    // text entry, while 0100 falls back to the unknown-error line.
    harness.dtcTexts = {"0335 Датчик положения коленвала"};
    harness.Decode(type, PayloadBuilder({0x58, 0x02, 0x03, 0x35, 0x20, 0x01, 0x00, 0xC0}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"A : 0335 Датчик положения коленвала",
                                        "MS : 0100 - Неизвестная ошибка"}))
        << type;
    // Reuses the harness while it still shows two codes, so the check proves that a count of zero
    // clears the list and puts no placeholder line in it.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

// ------------------------------------------------------------------------------------------------
// Lacetti Delphi 1706, also serving 1203.

const std::vector<std::int32_t> DelphiTypes = {1706, 1203};

// The same proof as for the one-byte identifiers, over two-byte ones. Two data bytes follow the
// identifier, enough for rows that read a word.
TEST(LacettiDelphi, IdentifiersTogetherWriteEveryRowOnce) {
  for (std::int32_t type : DelphiTypes) {
    std::multiset<std::size_t> written;
    std::set<int> groups;
    // One harness for all 65536 identifiers, so that the sanitizer build runs this in seconds.
    DecoderHarness harness;
    // Both counters are int for the same reason as in the one-byte sweep: a byte-sized counter
    // would never reach 256.
    for (int high = 0; high < 256; ++high) {
      for (int low = 0; low < 256; ++low) {
        // Since the harness is reused, the sweep depends on its record of written rows covering
        // just the latest Decode. If rows piled up across calls, they would be counted again and
        // again and the size check would fail.
        harness.Decode(type, PayloadBuilder({0x62, static_cast<std::uint8_t>(high),
                                             static_cast<std::uint8_t>(low), 0x5A, 0x5A})
                                 .Build());
        // Skips building a row set for identifiers that write nothing, which matters over 65536
        // passes. This tests the harness's own record, not the local multiset of the same name.
        if (harness.written.none()) continue;
        const auto rows = harness.WrittenRows();
        if (!rows.empty()) groups.insert(high);
        written.insert(rows.begin(), rows.end());
      }
    }
    // Compares only the high bytes of the identifiers that wrote something; which low bytes are
    // used is left to the sample table.
    EXPECT_EQ(groups, (std::set<int>{0x00, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16})) << type;
    const auto expected = DecoderHarness::Rows(0, 161);
    // Rows 0-161 make 162 in all, and both types must cover them completely.
    EXPECT_EQ(std::set<std::size_t>(written.begin(), written.end()), expected) << type;
    EXPECT_EQ(written.size(), expected.size()) << type << ": a row written by two identifiers";
  }
}

// Unlike RowCase, a case here lists the complete effect of an answer, so a stray extra row fails
// it too.
struct DelphiCase {
  const char* name;
  PayloadBuilder answer;
  std::map<std::size_t, float> rows;  // every row the answer writes
};

// Runs one table against both types, so a change that makes 1706 and 1203 differ in any of these
// answers fails here.
TEST(LacettiDelphi, IdentifiersWriteTheirRows) {
  // Flag rows keep the weight of their bit instead of becoming 0 or 1: in 1100, 0xFF gives row 133
  // the value 64 and row 137 the value 1. Scales can be told apart by their divisor: in 123F,
  // 0x8000 is exactly half of the full scale, so the divisor is 65536, while the signed word rows
  // of types 1701, 1703 and 1705 use 65535. For 000C, 0x1AF8 is 6904, and a quarter of that is
  // 1726.
  const std::vector<DelphiCase> cases = {
      {"000CWordOverFour", PayloadBuilder({0x62, 0x00, 0x0C, 0x1A, 0xF8}), {{6, 1726}}},
      {"0014TwoRows", PayloadBuilder({0x62, 0x00, 0x14, 0xFF, 0xFF}), {{12, 1.28f}, {13, 99.22f}}},
      {"0015TwoRows", PayloadBuilder({0x62, 0x00, 0x15, 0x00, 0x00}), {{14, 0}, {15, -100}}},
      {"0005Offset", PayloadBuilder({0x62, 0x00, 0x05, 0x00}), {{3, -41}}},
      {"0007RangeSecond", PayloadBuilder({0x62, 0x00, 0x07, 0xFF}), {{10, F(99.2L)}}},
      {"0044", PayloadBuilder({0x62, 0x00, 0x44, 0xFF, 0xFF}), {{59, 25610}}},
      {"004ARangeSecond", PayloadBuilder({0x62, 0x00, 0x4A, 0xFF}), {{63, 100}}},
      {"1100Flags", PayloadBuilder({0x62, 0x11, 0x00, 0xFF}),
       {{133, 64}, {134, 32}, {135, 16}, {136, 8}, {137, 1}, {138, 128}}},
      {"1104Flags", PayloadBuilder({0x62, 0x11, 0x04, 0xFF}),
       {{154, 128}, {155, 64}, {156, 4}, {157, 32}, {158, 16}, {159, 8}}},
      {"119D", PayloadBuilder({0x62, 0x11, 0x9D, 0xFF}), {{17, F(94.1L + 10.33L)}}},
      {"11A3", PayloadBuilder({0x62, 0x11, 0xA3, 0x0A}), {{111, 330}}},
      {"11AC", PayloadBuilder({0x62, 0x11, 0xAC, 0x00, 0xFF}), {{20, F(255 * 1.99L * 3.6L / 255)}}},
      {"1204RangeLast", PayloadBuilder({0x62, 0x12, 0x04, 0x12, 0x34}), {{33, 4660}}},
      {"1239RangeLast", PayloadBuilder({0x62, 0x12, 0x39, 0x07}), {{47, 7}}},
      {"123F", PayloadBuilder({0x62, 0x12, 0x3F, 0x80, 0x00}), {{25, F(512745.84L / 2)}}},
      {"1292", PayloadBuilder({0x62, 0x12, 0x92, 0x00, 0x00}), {{52, -4086}}},
      {"133FRangeLast", PayloadBuilder({0x62, 0x13, 0x3F, 0x00, 0x10}), {{51, 16}}},
      {"1469", PayloadBuilder({0x62, 0x14, 0x69, 0x00, 0x00}), {{92, -4097}}},
      {"1471Offset", PayloadBuilder({0x62, 0x14, 0x71, 0x00}), {{124, -128}}},
      {"1476", PayloadBuilder({0x62, 0x14, 0x76, 0xFF}), {{132, 1}}},
      {"1500Min", PayloadBuilder({0x62, 0x15, 0x00, 0x00, 0x00}), {{101, -2048}}},
      {"1500Max", PayloadBuilder({0x62, 0x15, 0x00, 0xFF, 0xFF}), {{101, 2044}}},
      {"1547RangeLast", PayloadBuilder({0x62, 0x15, 0x47, 0x09}), {{107, 9}}},
      {"1551Flags", PayloadBuilder({0x62, 0x15, 0x51, 0xFF}), {{160, 1}, {161, 2}}},
      {"1679RangeLast", PayloadBuilder({0x62, 0x16, 0x79, 0xFF}), {{128, 0.5f}}},
  };
  for (std::int32_t type : DelphiTypes) {
    for (const DelphiCase& c : cases) {
      DecoderHarness harness;
      harness.Decode(type, c.answer.Build());
      // Gathers the expected row numbers while the values are checked, for the exact comparison
      // after the loop.
      std::set<std::size_t> rows;
      for (const auto& [row, value] : c.rows) {
        rows.insert(row);
        EXPECT_EQ(harness.Row(row), value) << c.name << " (type " << type << ", row " << row << ")";
      }
      // Requires equality in both directions: a listed row that was not written fails, and so does
      // a written row that is not listed.
      EXPECT_EQ(harness.WrittenRows(), rows) << c.name << " (type " << type << ")";
      EXPECT_TRUE(harness.ReceivedRows().empty()) << c.name;
    }
  }
}

// The first two answers probe the identifier lookup: 0013 lies in a high-byte group that has rows
// but has none itself, and group 0x10 has no rows at all. The rest start with other response
// bytes. The 0x58 answer matters most, because the engine and gearbox types read that form as
// trouble codes, while these two types must leave the list alone.
TEST(LacettiDelphi, OtherAnswersChangeNothing) {
  for (std::int32_t type : DelphiTypes) {
    for (const auto& answer :
         {PayloadBuilder({0x62, 0x00, 0x13, 0xFF, 0xFF}), PayloadBuilder({0x62, 0x10, 0x00, 0xFF}),
          PayloadBuilder({0x61, 0x02, 0xFF, 0xFF}), PayloadBuilder({0x5A, 0x90, 0x41}),
          PayloadBuilder({0x58, 0x01, 0x01, 0x33, 0x80}), PayloadBuilder({0x7F, 0x22, 0x31})}) {
      DecoderHarness harness;
      // The placeholder entry makes an unwanted clearing of the list visible.
      harness.display.shownCodes = {"x"};
      harness.Decode(type, answer.Build());
      EXPECT_TRUE(harness.WrittenRows().empty()) << type;
      EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"x"})) << type;
      EXPECT_EQ(harness.display.identification, (std::array<std::string, 8>{})) << type;
    }
  }
}

// These types take trouble codes from 0x59 answers with four bytes per code, one more than in the
// 0x58 form.
TEST(LacettiDelphi, CountedTroubleCodes) {
  for (std::int32_t type : DelphiTypes) {
    DecoderHarness harness;
    // The third byte of a group is the status and the fourth has no effect: 0420 has status 0x00
    // followed by 0xFF and is shown with an empty prefix, whereas 0x80 gives 0133 the prefix M.
    harness.Decode(type,
                   PayloadBuilder({0x59, 0x02, 0x01, 0x33, 0x80, 0x00, 0x04, 0x20, 0x00, 0xFF})
                       .Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0133 - Неизвестная ошибка",
                                        " : 0420 - Неизвестная ошибка"}))
        << type;
    // Two texts begin with the same code. One received code then produces two lines, both with its
    // status prefix, so the list can be longer than the count in the answer.
    harness.dtcTexts = {"0133 Датчик кислорода", "0133 медленный отклик"};
    harness.Decode(type, PayloadBuilder({0x59, 0x01, 0x01, 0x33, 0x20, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"A : 0133 Датчик кислорода", "A : 0133 медленный отклик"}))
        << type;
    // Runs while the two lines of the previous answer are still shown, so an empty list here can
    // only come from this answer.
    harness.Decode(type, PayloadBuilder({0x59, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type << ": an empty answer empties the list";
  }
}

}  // namespace
}  // namespace kovir::chevrolet_test
