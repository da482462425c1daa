/*
 * Feeds handmade diagnostic answers to the engine decoders and compares the parameter rows, texts
 * and code lists they leave behind. A test builds a payload, hands it with a decoder type to a
 * harness, then reads back row values and the rows written by the latest decode. Identifier sweeps
 * show that rows are covered without overlap, hand-picked bytes probe limits and signs, and a
 * pattern answer compares whole layouts with formulas written out again. Row values survive
 * between decodes of one harness, so the per-answer sweeps start a fresh one for each identifier.
 */
#include "diagnostics/decoders/korean/hyundai.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::hyundai_test {
namespace {

using testing::Block;
using testing::CheckRowsUnflagged;
using testing::DecoderHarness;
using testing::Filled;
using testing::PayloadBuilder;
using testing::RowCase;

// The value a row holds in a harness before a decoder has written it. Tests compare against it to
// prove that a row was left alone, and CheckFormulas finds the rows of several decodes by it, so
// an expected result must differ from this marker to be noticed as written.
constexpr float Untouched = DecoderHarness::Untouched;

// Every row first..last after one answer, and no other row: `values` for the rows it names,
// `otherwise` for the rest.
void CheckWholeBlock(const char* name, std::int32_t type, const PayloadBuilder& answer,
                     std::size_t first, std::size_t last,
                     const std::map<std::size_t, float>& values, float otherwise) {
  // A fresh harness keeps rows of an earlier answer out of both the values and the written set, so
  // the closing comparison speaks of this one answer alone.
  DecoderHarness harness;
  harness.Decode(type, answer.Build());
  for (std::size_t row = first; row <= last; ++row) {
    // `values` holds the exceptions and `otherwise` the common case, so a zero block can be
    // described by its offsets alone: for 1514 only rows 1, 2 and 16 are named and the other 22
    // are expected to be 0. Only first..last is walked, so a row named outside that range is not
    // compared here.
    const auto found = values.find(row);
    const float expected = found != values.end() ? found->second : otherwise;
    // The comparison is exact, with no tolerance. An expected value has to round to the same float
    // as the decoder's result, which is why callers compute fractions in long double and cast
    // last.
    EXPECT_EQ(harness.Row(row), expected) << name << " (type " << type << ", row " << row << ")";
  }
  // Catches what the loop cannot see, a write to a row outside first..last. Rows includes both
  // ends, so Rows(0, 24) stands for 25 rows.
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(first, last)) << name;
}

// Numbers the values consecutively, using the by-value parameter as the running row. RowsFrom(19,
// {1, 1, 4, 2, 4, 8}) gives row 19 the value 1 and row 24 the value 8. A value left out of a list
// would shift all later ones by one row.
std::map<std::size_t, float> RowsFrom(std::size_t first, std::initializer_list<float> values) {
  std::map<std::size_t, float> rows;
  for (float value : values) rows[first++] = value;
  return rows;
}

// Joins partial row maps into one. map::insert leaves an existing key alone, so if two parts named
// the same row the earlier part would win. The callers pass parts that do not overlap, such as
// rows 0-18 and 19-24 for 1514.
std::map<std::size_t, float> Merge(std::initializer_list<std::map<std::size_t, float>> parts) {
  std::map<std::size_t, float> rows;
  for (const auto& part : parts) rows.insert(part.begin(), part.end());
  return rows;
}

// ------------------------------------------------------------------------------------------------
// Which rows each local identifier writes.

struct Coverage {
  std::int32_t type;
  // Number of rows the type is expected to write, so the last row is paramCount - 1. It has to be
  // at least 1, because the subtraction in CheckLocalIdentifiers is unsigned and would wrap for 0.
  std::size_t paramCount;
  // The identifiers expected to write at least one row. The elements are int so that the set
  // compares directly with the `handled` set collected in the sweep.
  std::set<int> localIds;
};

// Over all local identifiers, each decoder writes every row below its type's parameter count
// exactly once, and only the identifiers of its layout write anything.
void CheckLocalIdentifiers(const std::vector<Coverage>& cases) {
  for (const Coverage& c : cases) {
    std::set<int> handled;
    // A multiset keeps repeats. If two identifiers both wrote row 7, a plain set would hide it,
    // while here the row is stored twice and the size check at the end fails.
    std::multiset<std::size_t> written;
    // The counter is an int because a uint8_t could never reach 256 and the loop would not end.
    // All 256 values are tried, so an identifier that the layout does not list is caught if it
    // writes anything.
    for (int id = 0; id < 256; ++id) {
      DecoderHarness harness;
      // 255 bytes are more than the longest block in these tests needs, the 162 bytes of 1522, so
      // a missing row cannot be blamed on a short answer. What the rows hold is not looked at
      // here, only which ones were written.
      harness.Decode(c.type, Filled(static_cast<std::uint8_t>(id), 255, 0x5A).Build());
      const auto rows = harness.WrittenRows();
      // An identifier counts as handled as soon as it writes one row. One that is accepted without
      // writing a row does not show up in this set.
      if (!rows.empty()) handled.insert(id);
      written.insert(rows.begin(), rows.end());
    }
    EXPECT_EQ(handled, c.localIds) << c.type;
    const auto expected = DecoderHarness::Rows(0, c.paramCount - 1);
    // The distinct rows must be exactly 0 to paramCount - 1, which exposes gaps as well as rows
    // past the end. Repeats vanish in this set, so the size comparison that follows is needed to
    // complete the proof.
    EXPECT_EQ(std::set<std::size_t>(written.begin(), written.end()), expected) << c.type;
    // When the distinct rows match, a larger size can only come from repeats: rows {0, 1, 1}
    // reduce to {0, 1} but have size 3.
    EXPECT_EQ(written.size(), expected.size()) << c.type << ": a row written by two answers";
  }
}

// Sweeps the K-line types 1500 to 1523, 1581 and 1582. The named sets group types that answer to
// the same identifiers while their row counts differ, for example 1500, 1501 and 1502 with 31, 36
// and 38 rows from the same six blocks.
TEST(HyundaiKLineEngines, LocalIdentifiersTogetherWriteEveryRowOnce) {
  const std::set<int> v13 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  const std::set<int> v2 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  // The NoSensor sets leave out 61 04, the block from which 1503 and 1508 take their two oxygen
  // rows. Types 1507, 1510 and 1513 use these sets, and SmallEngineV2V4IgnoreIdentifiersTheyLack
  // checks the same absence directly.
  const std::set<int> v2NoSensor = {0x01, 0x02, 0x03, 0x05, 0x06, 0x07};
  // Identifier 0x09 is what sets v.4 apart from v.2 in this table. Both 1507 and 1508 read the
  // word at P[14] from it.
  const std::set<int> v4 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09};
  const std::set<int> v4NoSensor = {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09};
  // Types 1514 to 1523 carry everything in one long block 61 01. For them no two answers can
  // overlap, so the sweep mainly proves the row count and the silence of the other 255
  // identifiers.
  const std::set<int> single = {0x01};
  const std::vector<Coverage> cases = {
      {1500, 31, v13},
      {1501, 36, v13},
      {1502, 38, v13},
      {1503, 51, v2},
      {1504, 31, v13},
      {1505, 36, v13},
      {1506, 38, v13},
      {1507, 45, v4NoSensor},
      {1508, 52, v4},
      {1509, 49, v2},
      {1510, 43, v2NoSensor},
      {1511, 51, v2},
      {1512, 49, v2},
      {1513, 43, v2NoSensor},
      {1514, 25, single},
      {1515, 24, single},
      {1516, 21, single},
      {1517, 35, single},
      {1518, 37, single},
      {1519, 43, single},
      {1520, 48, single},
      {1521, 34, single},
      {1522, 39, single},
      {1523, 32, single},
      {1581, 60, {0x01, 0x02, 0x03, 0x04, 0x91}},
      {1582, 61, {0x01, 0x02, 0x03, 0x04, 0x06, 0x91}},
  };
  CheckLocalIdentifiers(cases);
}

// An answer must carry the block's highest byte for every row to be written; one byte less and
// the rows that read it keep their values.
struct LastByteCase {
  std::int32_t type;
  std::uint8_t id;
  std::size_t length;  // highest byte read + 1
  // The rows that read the byte at length - 1. It is often one row, but several flags can share a
  // byte: the block 61 01 of 1582 ends with P[14], which holds the flags of rows 57 to 60.
  std::set<std::size_t> rowsOfLastByte;
};

void CheckLastBytes(const std::vector<LastByteCase>& cases) {
  for (const LastByteCase& c : cases) {
    // Two harnesses are needed because the comparison uses both written sets at once, and a second
    // decode in the same harness would replace the first set.
    DecoderHarness full;
    full.Decode(c.type, Filled(c.id, c.length, 0x01).Build());
    DecoderHarness cut;
    // Dropping one byte removes index length - 1 and nothing else. For 1508 and 61 02 the full
    // answer has P[0] to P[31]; cut to 31 bytes it lacks P[31], the byte of row 9, so only that
    // row may go missing.
    cut.Decode(c.type, Filled(c.id, c.length - 1, 0x01).Build());
    std::set<std::size_t> missing;
    for (std::size_t row : full.WrittenRows()) {
      if (!cut.WrittenRows().count(row)) missing.insert(row);
    }
    // The cast to int makes the identifier print as a number, because a uint8_t would be streamed
    // as a character. The number is decimal, so 0x91 appears as 145.
    EXPECT_EQ(missing, c.rowsOfLastByte) << c.type << " 61 " << int(c.id);
    // `missing` only collects rows that the full answer had. If the cut answer wrote a row that
    // the full one did not, the two sizes would add up to more than the full set, and this line
    // detects it.
    EXPECT_EQ(cut.WrittenRows().size() + missing.size(), full.WrittenRows().size())
        << c.type << " 61 " << int(c.id);
  }
}

TEST(HyundaiKLineEngines, EachBlockNeedsItsLastByte) {
  // Each length is pinned from both sides. If a row needed a higher byte, it would be absent from
  // the full decode too and so not count as missing; if it needed less, the cut would lose
  // nothing. A word needs both its bytes, as with row 34 of 1581, whose word starts at P[22] and
  // ends at P[23].
  CheckLastBytes({
      {1522, 0x01, 162, {38}}, {1523, 0x01, 162, {31}}, {1514, 0x01, 78, {18}},
      {1516, 0x01, 78, {14}},  {1519, 0x01, 102, {35}}, {1520, 0x01, 102, {40}},
      {1581, 0x02, 43, {14}},  {1581, 0x03, 48, {26}},  {1581, 0x04, 32, {33}},
      {1582, 0x06, 23, {37}},  {1581, 0x91, 24, {34}},  {1582, 0x01, 15, {57, 58, 59, 60}},
      {1500, 0x04, 14, {12}},  {1508, 0x02, 32, {9}},   {1503, 0x07, 27, {32}},
      {1502, 0x05, 10, {4}},   {1506, 0x06, 14, {14}},  {1508, 0x01, 9, {51}},
  });
}

// ------------------------------------------------------------------------------------------------
// 1.1-1.6 L, layouts v.1 and v.3.

TEST(HyundaiKLineEngines, SmallEngineV1V3Values) {
  // The largest word scaled by 320 / 65536. The integer product 20971200 fits an int, the division
  // happens in long double, and the result, 319.9951171875, is the number that the case for row 0
  // of 1500 writes as a literal.
  const float rpmFull = static_cast<float>(65535 * 320 / 65536.0L);
  // The s8a cases pin the sign rule at its edge: 0x80 stays +128 and gives 128 * 95 / 128 = 95,
  // while 0x81 becomes -127 and gives -94.2578125. Row 7 separates the two layouts, with 255 for
  // v.1 and 318 for v.3 from the same byte. Where Untouched is the expected value, as for row 19
  // of 1500, the answer must not write that row at all.
  CheckRowsUnflagged({
      {"Engine1500Row4S8aOf0x80", 1500, Block(0x05, 10).Set(9, 0x80), 4, 95.0f},
      {"Engine1500Row4S8aOf0x81", 1500, Block(0x05, 10).Set(9, 0x81), 4, -94.2578125f},
      {"Engine1500Row4S8aOf0xFF", 1500, Block(0x05, 10).Set(9, 0xFF), 4, -0.7421875f},
      {"Engine1500Row7V1", 1500, Block(0x06, 14).Set(2, 255), 7, 255.0f},
      {"Engine1501Row7V1", 1501, Block(0x06, 14).Set(2, 255), 7, 255.0f},
      {"Engine1502Row7V1", 1502, Block(0x06, 14).Set(2, 255), 7, 255.0f},
      {"Engine1504Row7V3", 1504, Block(0x06, 14).Set(2, 255), 7, 318.0f},
      {"Engine1505Row7V3", 1505, Block(0x06, 14).Set(2, 255), 7, 318.0f},
      {"Engine1506Row7V3", 1506, Block(0x06, 14).Set(2, 255), 7, 318.0f},
      {"Engine1500Row14WordMinimum", 1500, Block(0x06, 14).Set(13, 0x80), 14, -100.0f},
      {"Engine1500Row14WordMaximum", 1500, Block(0x06, 14).Set(12, 0xFF).Set(13, 0x7F), 14,
       99.9969482421875f},
      {"Engine1500Row0", 1500, Block(0x02, 10).Set(8, 0xFF).Set(9, 0xFF), 0, 319.9951171875f},
      {"Engine1504Row0", 1504, Filled(0x02, 10, 0xFF), 0, rpmFull},
      {"Engine1501Row22FlagOfP2", 1501, Block(0x01, 8).Set(2, 0xFF), 22, 1.0f},
      {"Engine1501Row23FlagOfP2", 1501, Block(0x01, 8).Set(2, 0xFF), 23, 8.0f},
      {"Engine1501Row24FlagOfP2", 1501, Block(0x01, 8).Set(2, 0xFF), 24, 16.0f},
      {"Engine1501Row19OxygenZero", 1501, Block(0x05, 10), 19, -0.2f},
      {"Engine1502Row22SecondOxygen", 1502, Block(0x05, 10).Set(5, 0xFF), 22,
       static_cast<float>(255 * 1.13L / 256 - 0.2L)},
      {"Engine1500HasNoOxygenRow", 1500, Block(0x05, 10).Set(4, 0xFF), 19, Untouched},
      {"Engine1500Row17", 1500, Block(0x05, 10).Set(7, 0x34).Set(8, 0x12), 17,
       static_cast<float>(0x1234 * 1536 / 65536.0L)},
      {"Engine1500Row15", 1500, Block(0x05, 10).Set(6, 200), 15, 2000.0f},
      {"Engine1505Row21SignedWord", 1505, Block(0x06, 14).Set(8, 0x00).Set(9, 0x80), 21, -1536.0f},
      {"Engine1506Row20", 1506, Block(0x06, 14).Set(10, 0xFF).Set(11, 0xFF), 20,
       static_cast<float>(65535 * 200 / 65536.0L)},
      {"Engine1500Row8", 1500, Block(0x06, 14).Set(5, 0x03).Set(6, 0x01), 8, 64.75f},
      {"Engine1500Row18", 1500, Block(0x04, 14).Set(2, 0x80).Set(3, 0x01), 18, 1.5f},
      {"Engine1500Row9", 1500, Filled(0x04, 14, 0xFF), 9,
       static_cast<float>(65535 * 175 / 65536.0L)},
      {"Engine1500Row1", 1500, Block(0x03, 8).Set(4, 255), 1, 18.0f},
      {"Engine1500Row2", 1500, Block(0x03, 8).Set(6, 255), 2,
       static_cast<float>(255 * 191.2L / 255 - 48)},
      {"Engine1500Row3ZeroByte", 1500, Block(0x03, 8), 3, -48.0f},
      {"Engine1502Row37LastFlag", 1502, Block(0x01, 8).Set(7, 0x08), 37, 8.0f},
      {"Engine1500Row30LastFlag", 1500, Block(0x01, 8).Set(7, 0x01), 30, 1.0f},
  });
}

// The 61 03 answer that ends after P[4] writes the rows it carries and keeps the others.
TEST(HyundaiKLineEngines, SmallEngineShortAnswerWritesOnlyWhatItCarries) {
  DecoderHarness harness;
  // The five bytes P[0] to P[4] hold the whole word at P[2] and the byte P[4]. The word 0x8000
  // gives 32768 * 5 / 65536 = 2.5 for row 5, and 255 gives 18 for row 1. The other rows of the
  // block need bytes from P[5] on, so they have to be skipped one by one while the rest of the
  // answer is still used.
  harness.Decode(1500, Block(0x03, 5).Set(2, 0x00).Set(3, 0x80).Set(4, 255).Build());
  EXPECT_EQ(harness.Row(5), 2.5f);
  EXPECT_EQ(harness.Row(1), 18.0f);
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{1, 5}));
}

TEST(HyundaiKLineEngines, SmallEngineV1V3IgnoreTheV2Identifiers) {
  for (std::int32_t type : {1500, 1501, 1502, 1504, 1505, 1506}) {
    for (std::uint8_t id : {0x07, 0x09}) {
      DecoderHarness harness;
      // 40 bytes are more than the 27 and 16 that v.2 and v.4 need for these identifiers. The
      // silence therefore proves that the identifier is unknown to the decoder and not that the
      // answer was too short.
      harness.Decode(type, Filled(id, 40, 0xFF).Build());
      EXPECT_TRUE(harness.WrittenRows().empty()) << type << " 61 " << int(id);
    }
  }
}

// ------------------------------------------------------------------------------------------------
// 1.1-1.6 L, layouts v.2 and v.4.

TEST(HyundaiKLineEngines, SmallEngineV2V4Values) {
  // Builds a new answer on each call, since Set changes the builder it is called on. 27 bytes
  // reach P[26], the highest byte this block uses, so no row is lost to the length.
  const auto p07 = [] { return Block(0x07, 27); };
  // P[20] to P[23] are set to 10, 20, 30 and 40 together, so a row that read its neighbour's byte
  // would give a different result. P[26] times 5 minus 50 runs from -50 to 1225, and the same byte
  // lands in row 27, 28, 31 or 32 depending on the type. A flag case sets all bits of its byte yet
  // expects just its own mask, such as 32 for 0x20, which shows that flags are not shifted down to
  // 1.
  CheckRowsUnflagged({
      {"Engine1510Row18S8aOf0x80", 1510, Block(0x06, 12).Set(2, 0x80), 18, 96.0f},
      {"Engine1510Row18S8aOf0x81", 1510, Block(0x06, 12).Set(2, 0x81), 18, -95.25f},
      {"Engine1510Row18S8aOf0xFF", 1510, Block(0x06, 12).Set(2, 0xFF), 18, -0.75f},
      {"Engine1508Row24S8aOfP5", 1508, Block(0x06, 12).Set(5, 0x80), 24, 96.0f},
      {"Engine1509Row25WordMinimum", 1509, p07().Set(6, 0x00).Set(7, 0x80), 25, -7679.39990234375f},
      {"Engine1509Row25WordMaximum", 1509, p07().Set(6, 0xFF).Set(7, 0x7F), 25, 7679.16552734375f},
      {"Engine1508Row26WordMinimum", 1508, p07().Set(7, 0x80), 26, -7679.39990234375f},
      {"Engine1503Row28", 1503, p07().Set(20, 10).Set(21, 20).Set(22, 30).Set(23, 40), 28,
       static_cast<float>(10 * 191.3L / 255)},
      {"Engine1503Row29", 1503, p07().Set(20, 10).Set(21, 20).Set(22, 30).Set(23, 40), 29,
       static_cast<float>(20 * 191.3L / 255)},
      {"Engine1503Row30", 1503, p07().Set(20, 10).Set(21, 20).Set(22, 30).Set(23, 40), 30,
       static_cast<float>(30 * 191.3L / 255)},
      {"Engine1503Row31", 1503, p07().Set(20, 10).Set(21, 20).Set(22, 30).Set(23, 40), 31,
       static_cast<float>(40 * 191.3L / 255)},
      {"Engine1511Row29AsEngine1503", 1511, p07().Set(21, 20), 29,
       static_cast<float>(20 * 191.3L / 255)},
      {"Engine1510Row27ZeroByte", 1510, p07(), 27, -50.0f},
      {"Engine1510Row27FullByte", 1510, p07().Set(26, 255), 27, 1225.0f},
      {"Engine1509Row31FullByte", 1509, p07().Set(26, 255), 31, 1225.0f},
      {"Engine1507Row28FullByte", 1507, p07().Set(26, 255), 28, 1225.0f},
      {"Engine1508Row32FullByte", 1508, p07().Set(26, 255), 32, 1225.0f},
      {"Engine1509Row24", 1509, p07().Set(2, 0x00).Set(3, 0x80), 24, 0.5f},
      {"Engine1508Row33", 1508, Block(0x09, 16).Set(14, 0xFF).Set(15, 0xFF), 33, 5999.478515625f},
      {"Engine1507Row29", 1507, Block(0x09, 16).Set(14, 0xFF).Set(15, 0xFF), 29, 5999.478515625f},
      {"Engine1507Row18", 1507, Block(0x02, 32).Set(25, 255), 18, 10200.0f},
      {"Engine1508Row20", 1508, Block(0x02, 32).Set(25, 255), 20, 10200.0f},
      {"Engine1503Row5", 1503, Block(0x02, 32).Set(23, 0xFF).Set(24, 0xFF), 5,
       static_cast<float>(65535 * 98.3L / 65536)},
      {"Engine1503Row1", 1503, Block(0x02, 32).Set(12, 0x00).Set(13, 0x80), 1,
       static_cast<float>(32768 * 256.2L / 65536)},
      {"Engine1509Row15Oxygen", 1509, Block(0x04, 17).Set(6, 0xFF), 15,
       static_cast<float>(255 * 1.13L / 256 - 0.2L)},
      {"Engine1508Row17SecondOxygen", 1508, Block(0x04, 17), 17, -0.2f},
      {"Engine1503Row19", 1503, Block(0x05, 11).Set(9, 0x01).Set(10, 0x01), 19, 64.25f},
      {"Engine1507Row15", 1507, Block(0x03, 20).Set(18, 0x00).Set(19, 0x80), 15, 50.0f},
      {"Engine1510Row22", 1510, Block(0x06, 12).Set(10, 255), 22, 318.75f},
      {"Engine1510Row42LastFlag", 1510, Block(0x01, 9).Set(8, 0xFF), 42, 32.0f},
      {"Engine1509Row48LastFlag", 1509, Block(0x01, 9).Set(8, 0xFF), 48, 32.0f},
      {"Engine1503Row50LastFlag", 1503, Block(0x01, 9).Set(8, 0xFF), 50, 32.0f},
      {"Engine1507Row44LastFlag", 1507, Block(0x01, 9).Set(8, 0xFF), 44, 32.0f},
      {"Engine1508Row51LastFlag", 1508, Block(0x01, 9).Set(8, 0xFF), 51, 32.0f},
      {"Engine1503Row49FlagOfP7", 1503, Block(0x01, 9).Set(7, 0xFF), 49, 8.0f},
  });
}

TEST(HyundaiKLineEngines, SmallEngineV2V4IgnoreIdentifiersTheyLack) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  // Among these layouts 0x09 belongs to v.4 alone, so the four v.2 types tried here must ignore
  // it, and 0x04 is tried on the three types whose identifier sets lack it. The 40 bytes are more
  // than either block needs.
  for (const Case& c : {Case{1503, 0x09}, Case{1509, 0x09}, Case{1510, 0x09}, Case{1511, 0x09},
                        Case{1510, 0x04}, Case{1513, 0x04}, Case{1507, 0x04}}) {
    DecoderHarness harness;
    harness.Decode(c.type, Filled(c.id, 40, 0xFF).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << int(c.id);
  }
}

// ------------------------------------------------------------------------------------------------
// 1.8/2.0 L v.2.

TEST(HyundaiKLineEngines, MidEngineV2ZeroBlock) {
  // With a zero payload each row shows its bare offset, so a wrong additive constant is visible
  // without any scaling. Row 27 gives -24 because a zero byte falls into the lower of its two
  // ranges, and row 28 gives -51. The rows not named have no offset and must be exactly 0.
  CheckWholeBlock(
      "Engine1522ZeroAfterP1", 1522, Block(0x01, 162), 0, 38,
      {{2, -49.0f}, {6, -49.0f}, {4, -41.0f}, {24, 60.0f}, {25, 60.0f}, {27, -24.0f}, {28, -51.0f}},
      0.0f);
}

TEST(HyundaiKLineEngines, MidEngineV2Values) {
  // 162 bytes are the shortest answer that lets 1522 write row 38, whose byte is P[161]. The other
  // types of this test are given the same length.
  const auto full = [] { return Block(0x01, 162); };
  // P[59] is split into two ranges. 127 gives 127 * 47.6 / 127 - 24 = 23.6, the next step 128
  // drops to -72, and 255 climbs to 127 * 96.4 / 128 - 72 = 23.646875, so testing 127 and 128 pins
  // the border. Words are sent low byte first: 0x34 then 0x12 means 0x1234, or 4660. The word at
  // P[77] is row 15, 16 or 14 for 1517, 1522 and 1523, so row numbers cannot be carried from one
  // type to another.
  CheckRowsUnflagged({
      {"Engine1522Row27P59Is127", 1522, full().Set(59, 127), 27, 23.6f},
      {"Engine1522Row27P59Is128", 1522, full().Set(59, 128), 27, -72.0f},
      {"Engine1522Row27P59Is255", 1522, full().Set(59, 255), 27, 23.646875f},
      {"Engine1523Row21P59Is127", 1523, full().Set(59, 127), 21, 23.6f},
      {"Engine1523Row21P59Is128", 1523, full().Set(59, 128), 21, -72.0f},
      {"Engine1523Row21P59Is255", 1523, full().Set(59, 255), 21, 23.646875f},
      {"Engine1522Row17WordMinimum", 1522, full().Set(90, 0x00).Set(91, 0x80), 17, -131.1f},
      {"Engine1522Row17WordMaximum", 1522, full().Set(90, 0xFF).Set(91, 0x7F), 17,
       static_cast<float>(32767 * 131.1L / 32768)},
      {"Engine1522Row17WordMinusOne", 1522, full().Set(90, 0xFF).Set(91, 0xFF), 17,
       static_cast<float>(-131.1L / 32768)},
      {"Engine1522Row29FlagOfP15", 1522, full().Set(15, 0xFF), 29, 2.0f},
      {"Engine1522Row30FlagOfP15", 1522, full().Set(15, 0xFF), 30, 4.0f},
      {"Engine1522Row31FlagOfP15", 1522, full().Set(15, 0xFF), 31, 8.0f},
      {"Engine1522Row29LowBitOnly", 1522, full().Set(15, 0x01), 29, 0.0f},
      {"Engine1522Row31LowBitOnly", 1522, full().Set(15, 0x01), 31, 0.0f},
      {"Engine1517Row15", 1517, full().Set(77, 0x34).Set(78, 0x12), 15,
       static_cast<float>(0x1234 * 262.1L / 65535)},
      {"Engine1522Row16", 1522, full().Set(77, 0x34).Set(78, 0x12), 16,
       static_cast<float>(0x1234 * 262.1L / 65535)},
      {"Engine1523Row14", 1523, full().Set(77, 0x34).Set(78, 0x12), 14,
       static_cast<float>(0x1234 * 262.1L / 65535)},
      {"Engine1517Row4FullByte", 1517, full().Set(7, 255), 4, 214.0f},
      {"Engine1518Row10", 1518, full().Set(16, 0xFF).Set(17, 0xFF), 10, 2048.0f},
      {"Engine1518Row15", 1518, full().Set(41, 0xFF).Set(42, 0xFF), 15, 319.9419f},
      {"Engine1518Row20", 1518, full().Set(95, 255), 20, 100.0f},
      {"Engine1517Row22", 1517, full().Set(143, 100), 22, static_cast<float>(100 * 0.37L + 60)},
      {"Engine1523Row19", 1523, full().Set(144, 100), 19, static_cast<float>(100 * 0.37L + 60)},
      {"Engine1522Row28FullWord", 1522, full().Set(86, 0xFF).Set(87, 0xFF), 28,
       static_cast<float>(102.1L - 51)},
      {"Engine1517Row28FlagOfP37", 1517, full().Set(37, 0xFF), 28, 1.0f},
      {"Engine1518Row33FlagOfP38", 1518, full().Set(38, 0xFF), 33, 4.0f},
      {"Engine1517Row34", 1517, full().Set(161, 77), 34, 77.0f},
      {"Engine1523Row29", 1523, full().Set(147, 12), 29, 12.0f},
      {"Engine1523Row30", 1523, full().Set(148, 13), 30, 13.0f},
      {"Engine1522Row12", 1522, full().Set(32, 0x34).Set(33, 0x12), 12, 4660.0f},
      {"Engine1522Row13", 1522, full().Set(34, 0x34).Set(35, 0x12), 13, 4660.0f},
  });
}

// ------------------------------------------------------------------------------------------------
// 1.8/2.0 L v.1.

TEST(HyundaiKLineEngines, MidEngineV1FullAndZeroBlocks) {
  // A payload of 0xFF shows the top of each unsigned range, but a signed word of 0xFFFF is -1 and
  // not the maximum, so rows 13 and 14 sit just below zero and row 16 is 1 - 1 / 32768. Scales
  // over 255 or 65535 reach their full constant, while 5 / 256 per step stops at 4.98046875. All
  // 25 rows are named, so the fallback 0 is not used.
  CheckWholeBlock(
      "Engine1514FullAfterP1", 1514, Filled(0x01, 78, 0xFF), 0, 24,
      Merge({RowsFrom(0, {25.9f, 142.1f, 142.1f, 120.0f, 120.0f, 4.98046875f, 5205.3f, 255.0f,
                          65535.0f, 65535.0f, 319.9419f, 319.9419f, 262.1f,
                          static_cast<float>(-131.1L / 32768), static_cast<float>(-50.1L / 32768),
                          100.0f, 0.999969482421875f, 100.0f, 262.1f}),
             RowsFrom(19, {1, 1, 4, 2, 4, 8})}),
      0.0f);
  // Rows 1 and 2 show their -49 offset, and row 16 shows the 1 that is added after its signed word
  // is divided by 32768.
  CheckWholeBlock("Engine1514ZeroAfterP1", 1514, Block(0x01, 78), 0, 24,
                  {{1, -49.0f}, {2, -49.0f}, {16, 1.0f}}, 0.0f);
  // 1516 has 21 rows. The row with the added 1 is number 12 here instead of 16, though its word
  // starts at P[61] as in 1514.
  CheckWholeBlock("Engine1516ZeroAfterP1", 1516, Block(0x01, 78), 0, 20,
                  {{1, -49.0f}, {2, -49.0f}, {12, 1.0f}}, 0.0f);
}

TEST(HyundaiKLineEngines, MidEngineV1Values) {
  // 78 bytes reach P[77], the high byte of the last word of the block at P[76]. With the rest left
  // at zero, each case shows the effect of just the bytes it sets.
  const auto full = [] { return Block(0x01, 78); };
  // Setting only P[54] to 0x80 makes the word at P[53] 0x8000, the lowest signed value, and 1514
  // and 1515 put it into rows 13 and 12. Row 16 of 1514 starts at -32768 / 32768 + 1 = 0, and the
  // 1516 case with 32767 shows the upper end, just under 2. The factor 319941.9 / 65535000 is
  // 319.9419 / 65535 with both parts times 1000, so the two spellings describe one scale.
  CheckRowsUnflagged({
      {"Engine1514Row13WordMinimum", 1514, full().Set(54, 0x80), 13, -131.1f},
      {"Engine1515Row12WordMinimum", 1515, full().Set(54, 0x80), 12, -131.1f},
      {"Engine1516Row10", 1516, full().Set(44, 0x34).Set(45, 0x12), 10,
       static_cast<float>(0x1234 * 262.1L / 65535)},
      {"Engine1514Row10", 1514, full().Set(28, 0x34).Set(29, 0x12), 10,
       static_cast<float>(0x1234 * 319941.9L / 65535000)},
      {"Engine1515Row10", 1515, full().Set(28, 0x34).Set(29, 0x12), 10,
       static_cast<float>(0x1234 * 319941.9L / 65535000)},
      {"Engine1514Row16WordMinimum", 1514, full().Set(62, 0x80), 16, 0.0f},
      {"Engine1516Row12WordMaximum", 1516, full().Set(61, 0xFF).Set(62, 0x7F), 12,
       static_cast<float>(32767 / 32768.0L + 1)},
      {"Engine1515Row23FlagOfP75", 1515, full().Set(75, 0xFF), 23, 8.0f},
      {"Engine1516Row15FlagOfP26", 1516, full().Set(26, 0xFF), 15, 1.0f},
      {"Engine1516Row20FlagOfP75", 1516, full().Set(75, 0x08), 20, 8.0f},
      {"Engine1515Row17", 1515, full().Set(76, 0xFF).Set(77, 0xFF), 17, 262.1f},
  });
}

// ------------------------------------------------------------------------------------------------
// 2.7 L v.1.

TEST(HyundaiKLineEngines, LargeEngineV1FullAndZeroBlocks) {
  // The result of a word scaled by 318.9588 / 65535 at its largest input, where the two 65535
  // cancel. Rows 15 and 16 expect it.
  const float temperatureWord = 318.9588f;
  // The falling rows 17 to 22 are lowest at a full byte: 72 - 95.7 = -23.7. Rows 25 and 26
  // subtract their offset after scaling, 262.1 - 132.7 = 129.4. The three lists cover rows 0-16,
  // 17-35 and 36-42 and so name all 43 rows. The flags at the end are in row order, which starts
  // with P[99] and then goes back to P[28].
  CheckWholeBlock("Engine1519FullAfterP1", 1519, Filled(0x01, 102, 0xFF), 0, 42,
                  Merge({RowsFrom(0, {25.9f, 4.98046875f, 142.1f, 4.98046875f, 142.1f, 4.98046875f,
                                      120.0f, 120.0f, 4.98046875f, 13347.3f, 255.0f, 65535.0f,
                                      65535.0f, 255.0f, 255.0f, temperatureWord, temperatureWord}),
                         RowsFrom(17, {-23.7f, -23.7f, -23.7f, -23.7f, -23.7f, -23.7f, 262.1f,
                                       262.1f, 129.4f, 129.4f, 51.1f, 51.1f, 99.609375f, 99.609375f,
                                       1279.9f, 100.0f, static_cast<float>(-50.1L / 32768),
                                       static_cast<float>(65535 * 100 / 65536.0L), 262.1f}),
                         RowsFrom(36, {8, 2, 1, 1, 4, 1, 2})}),
                  0.0f);
  // The counterpart of the full block: rows 17 to 22 now stand at their maximum of 72, and the
  // rows with offsets show -49, -132.7 and -51. Rows without an offset are left to the fallback 0.
  CheckWholeBlock("Engine1519ZeroAfterP1", 1519, Block(0x01, 102), 0, 42,
                  Merge({{{2, -49.0f}, {4, -49.0f}},
                         RowsFrom(17, {72, 72, 72, 72, 72, 72}),
                         RowsFrom(25, {-132.7f, -132.7f, -51.0f, -51.0f})}),
                  0.0f);
  // In 1521 the six falling rows start at 15 instead of 17. None of its 34 rows shows the offsets
  // -132.7 or -51 that 1519 has, which the fallback of 0 confirms.
  CheckWholeBlock("Engine1521ZeroAfterP1", 1521, Block(0x01, 102), 0, 33,
                  Merge({{{2, -49.0f}, {4, -49.0f}}, RowsFrom(15, {72, 72, 72, 72, 72, 72})}),
                  0.0f);
}

TEST(HyundaiKLineEngines, LargeEngineV1Values) {
  // 102 bytes reach P[101], the high byte of the word at P[100], which is the last one these types
  // read.
  const auto full = [] { return Block(0x01, 102); };
  // P[77] and P[78] are read differently by type: 1520 takes them as two rows, 128 * 100 / 256 =
  // 50 and 64 * 100 / 256 = 25, while 1519 joins them into one word for row 31. Row 9 differs in
  // its scale alone, 16383.8 for 1520 and 13347.3 for 1521 at the same full word. The signed word
  // at P[81] is row 33, 38 or 24 for 1519, 1520 and 1521; setting its high byte P[82] to 0x80
  // gives the minimum.
  CheckRowsUnflagged({
      {"Engine1520Row9", 1520, Filled(0x01, 102, 0xFF), 9, 16383.8f},
      {"Engine1521Row9", 1521, Filled(0x01, 102, 0xFF), 9, 13347.3f},
      {"Engine1519Row33WordMinimum", 1519, full().Set(82, 0x80), 33, -50.1f},
      {"Engine1520Row38WordMinimum", 1520, full().Set(82, 0x80), 38, -50.1f},
      {"Engine1521Row24WordMinimum", 1521, full().Set(82, 0x80), 24, -50.1f},
      {"Engine1520Row27FullByte", 1520, full().Set(63, 255), 27, 51.1f},
      {"Engine1520Row28ZeroByte", 1520, full(), 28, -51.0f},
      {"Engine1520Row28", 1520, full().Set(64, 100), 28,
       static_cast<float>(100 * 102.1L / 255 - 51)},
      {"Engine1520Row35", 1520, full().Set(77, 128), 35, 50.0f},
      {"Engine1520Row36", 1520, full().Set(78, 64), 36, 25.0f},
      {"Engine1519Row31", 1519, full().Set(77, 0x00).Set(78, 0x80), 31,
       static_cast<float>(32768 * 1279.9L / 65535)},
      {"Engine1520Row16", 1520, full().Set(32, 0xFF).Set(33, 0xFF), 16, 318.9588f},
      {"Engine1520Row18", 1520, full().Set(36, 0xFF).Set(37, 0xFF), 18, 318.9588f},
      {"Engine1520Row24", 1520, full().Set(43, 255), 24, -23.7f},
      {"Engine1521Row20", 1521, full().Set(43, 100), 20,
       static_cast<float>(72 - 100 * 95.7L / 255)},
      {"Engine1521Row33FlagOfP62", 1521, full().Set(62, 0xFF), 33, 2.0f},
      {"Engine1520Row41FlagOfP99", 1520, full().Set(99, 0xFF), 41, 8.0f},
      {"Engine1521Row26", 1521, full().Set(100, 0xFF).Set(101, 0xFF), 26, 262.1f},
  });
}

// ------------------------------------------------------------------------------------------------
// 2.0 L v.3 and 2.4 L v.1.

TEST(HyundaiKLineEngines, EngineV3And24Values) {
  // 32 bytes reach P[31], the last byte of this block, which feeds row 33 of 1581 and row 28 of
  // 1582.
  const auto p04 = [] { return Block(0x04, 32); };
  // The signed words are divided by 32767, not 32768, so their range is lopsided: 0x7FFF gives
  // exactly 1536, but 0x8000 gives -32768 * 1536 / 32767, which rounds to -1536.046875. The
  // falling bytes start at 191.3 for 0 and end at 191.3 - 191.6. For row 19 of 1582, 0x10 in the
  // low byte is 16, and 16 / 4 = 4. Row 35 of 1582 gets 51 * 100 / 255 = 20.
  CheckRowsUnflagged({
      {"Engine1581Row27WordMinimum", 1581, p04().Set(6, 0x00).Set(7, 0x80), 27, -1536.046875f},
      {"Engine1582Row22WordMinimum", 1582, p04().Set(6, 0x00).Set(7, 0x80), 22, -1536.046875f},
      {"Engine1581Row27WordMaximum", 1581, p04().Set(6, 0xFF).Set(7, 0x7F), 27, 1536.0f},
      {"Engine1581Row27WordMinusOne", 1581, p04().Set(6, 0xFF).Set(7, 0xFF), 27,
       static_cast<float>(-1536 / 32767.0L)},
      {"Engine1581Row29", 1581, p04().Set(14, 0x00).Set(15, 0x80), 29, -1536.046875f},
      {"Engine1581Row30ZeroByte", 1581, p04(), 30, 191.3f},
      {"Engine1582Row28FullByte", 1582, p04().Set(31, 255), 28,
       static_cast<float>(191.3L - 191.6L)},
      {"Engine1581Row34WordZero", 1581, Block(0x91, 24), 34, -50.0f},
      {"Engine1581Row34WordFull", 1581, Block(0x91, 24).Set(22, 0xFF).Set(23, 0xFF), 34, 50.0f},
      {"Engine1582Row38WordZero", 1582, Block(0x91, 24), 38, -50.0f},
      {"Engine1582Row38WordFull", 1582, Block(0x91, 24).Set(22, 0xFF).Set(23, 0xFF), 38, 50.0f},
      {"Engine1581Row15", 1581, Block(0x03, 48).Set(8, 0xFF).Set(9, 0xFF), 15, 100.0f},
      {"Engine1581Row18", 1581, Block(0x03, 48).Set(14, 0xFF), 18, 1.33f},
      {"Engine1582Row17", 1582, Block(0x03, 48).Set(24, 0xFF), 17, 1.33f},
      {"Engine1581Row21", 1581, Block(0x03, 48).Set(29, 0xFF).Set(30, 0xFF), 21, 100.0f},
      {"Engine1581Row22", 1581, Block(0x03, 48).Set(33, 0xFF).Set(34, 0xFF), 22, 100.0f},
      {"Engine1582Row19", 1582, Block(0x03, 48).Set(35, 0x10).Set(36, 0x00), 19, 4.0f},
      {"Engine1582Row21", 1582, Block(0x03, 48).Set(47, 255), 21, 319.0f},
      {"Engine1581Row3", 1581, Block(0x02, 43).Set(23, 255), 3, 5.0f},
      {"Engine1581Row5", 1581, Block(0x02, 43).Set(25, 255), 5, 20.4f},
      {"Engine1582Row3", 1582, Block(0x02, 43).Set(24, 255), 3, 100.0f},
      {"Engine1582Row4", 1582, Block(0x02, 43).Set(28, 255), 4, 17.4f},
      {"Engine1582Row8", 1582, Block(0x02, 43).Set(35, 0xFF).Set(36, 0xFF), 8, 100.0f},
      {"Engine1582Row35", 1582, Block(0x06, 23).Set(18, 51), 35, 20.0f},
  });
}

TEST(HyundaiKLineEngines, EngineV3And24WholeBlocks) {
  // This and the next constant are the formulas at byte 255, about 142.4 and 1.33. They are worked
  // out in long double and rounded once, because CheckWholeBlock compares exactly.
  const float warm = static_cast<float>(255 * 191.4L / 255 - 49);
  const float lambda = static_cast<float>(255 * 1.33L / 255);
  // The three rows with the -49 offset are 7 to 9 in 1581 and 5 to 7 in 1582. The second layout
  // has no rows for P[23] and P[25], so the rows behind them have lower numbers.
  CheckWholeBlock("Engine1581Block02Zero", 1581, Block(0x02, 43), 0, 14,
                  RowsFrom(7, {-49, -49, -49}), 0.0f);
  CheckWholeBlock("Engine1582Block02Zero", 1582, Block(0x02, 43), 0, 12,
                  RowsFrom(5, {-49, -49, -49}), 0.0f);
  // Row 1 is the word divided by 10, which gives 6553.5 at full scale. The list for 1582 below is
  // the same without the 5 of P[23] and the 20.4 of P[25].
  CheckWholeBlock("Engine1581Block02Full", 1581, Filled(0x02, 43, 0xFF), 0, 14,
                  RowsFrom(0, {319.8f, 6553.5f, 1535.3f, 5.0f, 100.0f, 20.4f, 17.4f, warm, warm,
                               warm, 100.0f, 209.0f, 209.0f, 209.0f, 209.0f}),
                  0.0f);
  CheckWholeBlock("Engine1582Block02Full", 1582, Filled(0x02, 43, 0xFF), 0, 12,
                  RowsFrom(0, {319.8f, 6553.5f, 1535.3f, 100.0f, 17.4f, warm, warm, warm, 100.0f,
                               209.0f, 209.0f, 209.0f, 209.0f}),
                  0.0f);
  // Row 23 is the word divided by 4, 65535 / 4 = 16383.75, and row 25 is 192 - 96 = 96. The range
  // starts at 15 because rows 0 to 14 belong to 61 02, and this answer must not touch them.
  CheckWholeBlock("Engine1581Block03Full", 1581, Filled(0x03, 48, 0xFF), 15, 26,
                  RowsFrom(15, {100.0f, 2550.0f, 2550.0f, lambda, lambda, 2550.0f, 100.0f, 100.0f,
                                16383.75f, warm, 96.0f, 319.0f}),
                  0.0f);
  // Together with the full block this shows the span of the offset rows: row 25 runs from -96 to
  // 96, and row 24 starts at -49.
  CheckWholeBlock("Engine1581Block03Zero", 1581, Block(0x03, 48), 15, 26,
                  {{24, -49.0f}, {25, -96.0f}}, 0.0f);
  CheckWholeBlock(
      "Engine1582Block03Full", 1582, Filled(0x03, 48, 0xFF), 13, 21,
      RowsFrom(13, {100.0f, 2550.0f, 2550.0f, lambda, lambda, 2550.0f, 16383.75f, 96.0f, 319.0f}),
      0.0f);
  // A word of 0xFFFF reads as -1, so rows 27 to 29 give -1536 / 32767, about -0.047, and not a
  // maximum. Rows 30 to 33 are the low end of the falling scale, written as a difference so that
  // the expected value rounds as the formula does.
  CheckWholeBlock(
      "Engine1581Block04Full", 1581, Filled(0x04, 32, 0xFF), 27, 33,
      Merge(
          {RowsFrom(27, {static_cast<float>(-1536 / 32767.0L), static_cast<float>(-1536 / 32767.0L),
                         static_cast<float>(-1536 / 32767.0L)}),
           RowsFrom(30,
                    {static_cast<float>(191.3L - 191.6L), static_cast<float>(191.3L - 191.6L),
                     static_cast<float>(191.3L - 191.6L), static_cast<float>(191.3L - 191.6L)})}),
      0.0f);
  // Of these two types only 1582 has this block. Its first four words reach 480 and the other four
  // 319.942, with row 35 between them coming from a single byte that reaches 100.
  CheckWholeBlock("Engine1582Block06Full", 1582, Filled(0x06, 23, 0xFF), 29, 37,
                  RowsFrom(29, {480.0f, 480.0f, 480.0f, 480.0f, 319.942f, 319.942f, 100.0f,
                                319.942f, 319.942f}),
                  0.0f);
  // With all bits set, each flag row holds its own mask, so the list is the mask order of P[8] to
  // P[14]: 16, 8, 4, 1 from P[8], then 128, 64, 2, 1 from P[9] and so on. A bit without a mask in
  // the list, such as 0x02 of P[8], has no row.
  CheckWholeBlock("Engine1581Block01Full", 1581, Filled(0x01, 15, 0xFF), 35, 59,
                  RowsFrom(35, {16, 8, 4, 1,  128, 64, 2,  1, 64, 32, 16, 8, 4,
                                2,  1, 1, 64, 32,  1,  16, 4, 16, 4,  2,  1}),
                  0.0f);
  // 1582 lacks three flags of 1581: 0x04 of P[8] and both 0x40 and 0x20 of P[12]. That leaves 22
  // flag rows, 39 to 60.
  CheckWholeBlock(
      "Engine1582Block01Full", 1582, Filled(0x01, 15, 0xFF), 39, 60,
      RowsFrom(39, {16, 8, 1, 128, 64, 2, 1, 64, 32, 16, 8, 4, 2, 1, 1, 1, 16, 4, 16, 4, 2, 1}),
      0.0f);
}

TEST(HyundaiKLineEngines, EngineV3And24IgnoreIdentifiersTheyLack) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  // 61 06 belongs to 1582 and not to 1581, and 61 05 to neither. 60 bytes exceed the longest block
  // of both types, the 48 bytes of 61 03, so length is not the reason for the silence.
  for (const Case& c : {Case{1581, 0x06}, Case{1581, 0x05}, Case{1582, 0x05}}) {
    DecoderHarness harness;
    harness.Decode(c.type, Filled(c.id, 60, 0xFF).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << int(c.id);
  }
}

// ------------------------------------------------------------------------------------------------
// Every formula of the widest decoders of each layout, written out again in the layouts' own
// notation and checked on an answer whose bytes take many values (both halves of every signed
// form among them).

class Pattern {
 public:
  // Fills positions 2 to 255 with k * 73 + 41 modulo 256. As 73 is odd, no two of these positions
  // get the same byte, so a formula that reads the wrong position meets a different value. P[2] is
  // 187 and P[3] is 4, which makes the word at P[2] 187 + 4 * 256 = 1211.
  Pattern() {
    for (std::size_t k = 2; k < bytes_.size(); ++k) {
      bytes_[k] = static_cast<std::uint8_t>((k * 73 + 41) & 0xFF);
    }
  }
  // A 61 answer with this local identifier and the pattern's bytes after it, 255 bytes long.
  PayloadBuilder Answer(std::uint8_t id) const {
    PayloadBuilder answer({0x61, id});
    // The builder already holds 61 and the identifier at 0 and 1, so the copy starts at 2. Index
    // 254 is the last one sent: P(255) exists in the pattern but not in the answer, so a formula
    // must stay below it.
    for (std::size_t k = 2; k < 255; ++k) answer.Set(k, bytes_[k]);
    return answer;
  }
  // Returns 64 bits so that products in the formulas stay exact: 65535 * 347729 is about 22.8
  // billion and would not fit an int. Being signed, it also lets expressions such as P(40) - 41 go
  // below zero. The index is not checked, so k must be below 256, and below 255 for the words
  // built on it.
  std::int64_t P(std::size_t k) const { return bytes_[k]; }
  // Word with its low byte first: 0x34 at k and 0x12 at k + 1 give 52 + 256 * 18 = 4660.
  std::int64_t LE(std::size_t k) const { return P(k) + 256 * P(k + 1); }
  // The same word as a signed value: from 32768 up, 65536 is taken off, so 0x8000 is -32768 and
  // 0xFFFF is -1.
  std::int64_t s16(std::size_t k) const { return LE(k) >= 32768 ? LE(k) - 65536 : LE(k); }
  // The comparison is strict, so 128 itself stays positive. The range is -127 to 128, with 0x80 as
  // +128 and 0x81 as -127, unlike an ordinary signed byte, where 0x80 is -128.
  std::int64_t s8a(std::size_t k) const { return P(k) > 128 ? P(k) - 256 : P(k); }
  // Here 128 is already negative, and 255 is subtracted instead of 256, so 0x80 gives -127 and
  // both 0x00 and 0xFF give 0. The range is -127 to 127. Using s8a in its place would change the
  // result for each byte from 0x80 on.
  std::int64_t s8b(std::size_t k) const { return P(k) >= 128 ? P(k) - 255 : P(k); }
  // Word with its high byte first: 0x12 then 0x34 gives 4660. The formulas use it for the words at
  // P[11] and P[13] of 61 16 in 1580, 1591 and 1599, while 1526 and 1528 read the same words low
  // byte first.
  std::int64_t BE(std::size_t k) const { return 256 * P(k) + P(k + 1); }
  // Four bytes low first, as a signed 32-bit value.
  std::int64_t L32L(std::size_t k) const {
    // The sum is built in 64 bits, where it can reach 4294967295 without overflow, and is then
    // folded: all ones becomes 4294967295 - 4294967296 = -1, and a lone 0x80 in the last byte
    // gives -2147483648.
    const std::int64_t v = P(k) + 256 * P(k + 1) + 65536 * P(k + 2) + 16777216 * P(k + 3);
    return v >= 2147483648LL ? v - 4294967296LL : v;
  }

 private:
  // Zero-initialised, which fixes positions 0 and 1, the two that the constructor does not set and
  // the formulas do not read.
  std::array<std::uint8_t, 256> bytes_{};
};

// One line of a layout: which answer carries the row, and what the formula gives for the pattern's
// bytes. The tables are grouped by answer and not sorted by row.
struct Expected {
  std::uint8_t id;
  std::size_t row;
  // Kept in long double so that the single rounding to float happens at the comparison in
  // CheckFormulas. Brace initialisation does not allow a silent conversion from int64 to long
  // double, which is why plain bytes and flags are cast explicitly in the tables.
  long double value;
};

// Decodes the pattern answer of every local identifier named, then checks each expected row and
// that no other row was written.
void CheckFormulas(const char* name, std::int32_t type, const Pattern& q,
                   const std::vector<Expected>& rows) {
  // One harness takes all answers of the type, so the rows pile up in its table. An answer that
  // overwrote another answer's row with something else would spoil that row's value.
  DecoderHarness harness;
  std::set<std::uint8_t> ids;
  // Many rows share an answer. Collecting the identifiers in a set decodes each answer once, in
  // ascending order of identifier.
  for (const Expected& e : rows) ids.insert(e.id);
  for (std::uint8_t id : ids) harness.Decode(type, q.Answer(id).Build());
  std::set<std::size_t> expectedRows;
  for (const Expected& e : rows) {
    expectedRows.insert(e.row);
    // Rounds the long double result once and compares without tolerance, so even a slightly
    // different constant, such as 319.8 for 319.942, can be told apart.
    EXPECT_EQ(harness.Row(e.row), static_cast<float>(e.value))
        << name << " row " << e.row << " (61 " << int(e.id) << ")";
  }
  // Each Decode resets the written set, so compare against every row changed from the marker.
  std::set<std::size_t> changed;
  // Scans the whole parameter table and not just the rows named, so a write past the type's last
  // row is found as well.
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    if (harness.Row(row) != Untouched) changed.insert(row);
  }
  // The equality works in both directions: an expected row that stayed at the marker and an
  // unexpected row that changed both make the sets differ.
  EXPECT_EQ(changed, expectedRows) << name;
}

TEST(HyundaiKLineEngines, SmallEngineV1V3Formulas) {
  const Pattern q;
  // Two oxygen sensors, v.1 (1502) and v.3 (1506): the same but for row 7.
  for (std::int32_t type : {1502, 1506}) {
    // The one formula that depends on the type. P[2] of the pattern is 187, so row 7 is 187 for
    // 1502 and 187 * 318 / 255 = 233.2 for 1506.
    const long double row7 = type == 1502 ? q.P(2) : q.P(2) * 318 / 255.0L;
    // The table covers all 38 rows of the type. Row 4 shows the sign rule at work: P[9] is 186,
    // s8a turns it into -70, and -70 * 95 / 128 = -51.953125. Flags keep their bit weight: P[2] is
    // 187, binary 10111011, so mask 0x10 gives 16 and not 1.
    CheckFormulas(type == 1502 ? "Engine1502" : "Engine1506", type, q,
                  {
                      {0x02, 0, q.LE(8) * 320 / 65536.0L},
                      {0x03, 5, q.LE(2) * 5 / 65536.0L},
                      {0x03, 1, q.P(4) * 18 / 255.0L},
                      {0x03, 2, q.P(6) * 191.2L / 255 - 48},
                      {0x03, 3, q.P(5) * 191.2L / 255 - 48},
                      {0x03, 6, q.P(7) * 100 / 255.0L},
                      {0x04, 18, q.LE(2) / 256.0L},
                      {0x04, 13, q.LE(4) * 100 / 65536.0L},
                      {0x04, 9, q.LE(6) * 175 / 65536.0L},
                      {0x04, 10, q.LE(8) * 175 / 65536.0L},
                      {0x04, 11, q.LE(10) * 175 / 65536.0L},
                      {0x04, 12, q.LE(12) * 175 / 65536.0L},
                      {0x05, 16, q.P(3) * 100 / 256.0L},
                      {0x05, 15, q.P(6) * 10.0L},
                      {0x05, 17, q.LE(7) * 1536 / 65536.0L},
                      {0x05, 4, q.s8a(9) * 95 / 128.0L},
                      {0x05, 19, q.P(4) * 1.13L / 256 - 0.2L},
                      {0x05, 22, q.P(5) * 1.13L / 256 - 0.2L},
                      {0x06, 7, row7},
                      {0x06, 8, q.LE(5) / 4.0L},
                      {0x06, 20, q.LE(10) * 200 / 65536.0L},
                      {0x06, 14, q.s16(12) * 100 / 32768.0L},
                      {0x06, 21, q.s16(8) * 1536 / 32768.0L},
                      {0x01, 23, static_cast<long double>(q.P(2) & 0x01)},
                      {0x01, 24, static_cast<long double>(q.P(2) & 0x08)},
                      {0x01, 25, static_cast<long double>(q.P(2) & 0x10)},
                      {0x01, 26, static_cast<long double>(q.P(3) & 0x01)},
                      {0x01, 27, static_cast<long double>(q.P(3) & 0x02)},
                      {0x01, 28, static_cast<long double>(q.P(3) & 0x08)},
                      {0x01, 29, static_cast<long double>(q.P(3) & 0x10)},
                      {0x01, 30, static_cast<long double>(q.P(3) & 0x20)},
                      {0x01, 31, static_cast<long double>(q.P(3) & 0x40)},
                      {0x01, 32, static_cast<long double>(q.P(4) & 0x10)},
                      {0x01, 33, static_cast<long double>(q.P(4) & 0x20)},
                      {0x01, 34, static_cast<long double>(q.P(7) & 0x01)},
                      {0x01, 35, static_cast<long double>(q.P(7) & 0x02)},
                      {0x01, 36, static_cast<long double>(q.P(7) & 0x04)},
                      {0x01, 37, static_cast<long double>(q.P(7) & 0x08)},
                  });
  }
}

// Checks v.2 and v.4 in full. 1508 has three rows that 1503 lacks, from P[25] of 61 02, the word
// at P[18] of 61 03 and the word at P[14] of 61 09. It lacks two of 1503's, the words at P[9] of
// 61 05 and P[2] of 61 07. That turns 51 rows into 52, and some row numbers differ between the
// tables while others agree.
TEST(HyundaiKLineEngines, SmallEngineV2V4Formulas) {
  const Pattern q;
  // Keeps the masked bit in place, so the result is 0 or the mask. P[4] of the pattern is 77,
  // binary 01001101: mask 0x08 gives 8, while 0x02 and 0x10 give 0. The cast is needed because the
  // value goes into a braced Expected.
  const auto bit = [&q](std::size_t k, int mask) {
    return static_cast<long double>(q.P(k) & mask);
  };
  // Two oxygen sensors, v.2.
  CheckFormulas("Engine1503", 1503, q,
                {
                    {0x02, 0, q.LE(10) * 320 / 65536.0L},
                    {0x02, 1, q.LE(12) * 256.2L / 65536},
                    {0x02, 2, q.LE(14) * 1536 / 65536.0L},
                    {0x02, 3, q.LE(20) * 5 / 65536.0L},
                    {0x02, 4, q.P(22) * 100 / 255.0L},
                    {0x02, 5, q.LE(23) * 98.3L / 65536},
                    {0x02, 6, q.P(27) * 17.9L / 255},
                    {0x02, 7, q.P(28) * 100 / 255.0L},
                    {0x02, 8, q.P(29) * 191.2L / 255 - 48},
                    {0x02, 9, q.P(31) * 191.2L / 255 - 48},
                    {0x03, 10, q.LE(4) * 100 / 65536.0L},
                    {0x03, 11, q.P(10) * 208.1L / 255},
                    {0x03, 12, q.P(11) * 208.1L / 255},
                    {0x03, 13, q.P(12) * 208.1L / 255},
                    {0x03, 14, q.P(13) * 208.1L / 255},
                    {0x04, 15, q.P(6) * 1.13L / 256 - 0.2L},
                    {0x04, 16, q.P(16) * 1.13L / 256 - 0.2L},
                    {0x05, 17, q.P(2) * 10.0L},
                    {0x05, 18, q.LE(3) * 100 / 65536.0L},
                    {0x05, 19, q.LE(9) / 4.0L},
                    {0x06, 20, q.s8a(2) * 96 / 128.0L},
                    {0x06, 21, q.s8a(3) * 96 / 128.0L},
                    {0x06, 22, q.s8a(4) * 96 / 128.0L},
                    {0x06, 23, q.s8a(5) * 96 / 128.0L},
                    {0x06, 24, q.P(10) * 320 / 256.0L},
                    {0x07, 25, q.LE(2) / 65536.0L},
                    {0x07, 26, q.s16(6) * 7679.4L / 32768},
                    {0x07, 27, q.LE(10) * 100 / 65536.0L},
                    {0x07, 28, q.P(20) * 191.3L / 255},
                    {0x07, 29, q.P(21) * 191.3L / 255},
                    {0x07, 30, q.P(22) * 191.3L / 255},
                    {0x07, 31, q.P(23) * 191.3L / 255},
                    {0x07, 32, q.P(26) * 5 - 50.0L},
                    {0x01, 33, bit(4, 0x02)},
                    {0x01, 34, bit(4, 0x08)},
                    {0x01, 35, bit(4, 0x10)},
                    {0x01, 36, bit(5, 0x01)},
                    {0x01, 37, bit(5, 0x02)},
                    {0x01, 38, bit(5, 0x04)},
                    {0x01, 39, bit(5, 0x08)},
                    {0x01, 40, bit(5, 0x10)},
                    {0x01, 41, bit(6, 0x01)},
                    {0x01, 42, bit(6, 0x02)},
                    {0x01, 43, bit(6, 0x04)},
                    {0x01, 44, bit(6, 0x08)},
                    {0x01, 45, bit(6, 0x10)},
                    {0x01, 46, bit(6, 0x20)},
                    {0x01, 47, bit(7, 0x01)},
                    {0x01, 48, bit(7, 0x04)},
                    {0x01, 49, bit(7, 0x08)},
                    {0x01, 50, bit(8, 0x20)},
                });
  // Two oxygen sensors, v.4.
  CheckFormulas("Engine1508", 1508, q,
                {
                    {0x02, 0, q.LE(10) * 320 / 65536.0L},
                    {0x02, 1, q.LE(12) * 256.2L / 65536},
                    {0x02, 2, q.LE(14) * 1536 / 65536.0L},
                    {0x02, 3, q.LE(20) * 5 / 65536.0L},
                    {0x02, 4, q.P(22) * 100 / 255.0L},
                    {0x02, 5, q.LE(23) * 98.3L / 65536},
                    {0x02, 20, q.P(25) * 40.0L},
                    {0x02, 6, q.P(27) * 17.9L / 255},
                    {0x02, 7, q.P(28) * 100 / 255.0L},
                    {0x02, 8, q.P(29) * 191.2L / 255 - 48},
                    {0x02, 9, q.P(31) * 191.2L / 255 - 48},
                    {0x03, 10, q.LE(4) * 100 / 65536.0L},
                    {0x03, 11, q.P(10) * 208.1L / 255},
                    {0x03, 12, q.P(11) * 208.1L / 255},
                    {0x03, 13, q.P(12) * 208.1L / 255},
                    {0x03, 14, q.P(13) * 208.1L / 255},
                    {0x03, 15, q.LE(18) * 100 / 65536.0L},
                    {0x04, 16, q.P(6) * 1.13L / 256 - 0.2L},
                    {0x04, 17, q.P(16) * 1.13L / 256 - 0.2L},
                    {0x05, 18, q.P(2) * 10.0L},
                    {0x05, 19, q.LE(3) * 100 / 65536.0L},
                    {0x06, 21, q.s8a(2) * 96 / 128.0L},
                    {0x06, 22, q.s8a(3) * 96 / 128.0L},
                    {0x06, 23, q.s8a(4) * 96 / 128.0L},
                    {0x06, 24, q.s8a(5) * 96 / 128.0L},
                    {0x06, 25, q.P(10) * 320 / 256.0L},
                    {0x07, 26, q.s16(6) * 7679.4L / 32768},
                    {0x07, 27, q.LE(10) * 100 / 65536.0L},
                    {0x07, 28, q.P(20) * 191.3L / 255},
                    {0x07, 29, q.P(21) * 191.3L / 255},
                    {0x07, 30, q.P(22) * 191.3L / 255},
                    {0x07, 31, q.P(23) * 191.3L / 255},
                    {0x07, 32, q.P(26) * 5 - 50.0L},
                    {0x09, 33, q.LE(14) * 5999.57L / 65536},
                    {0x01, 34, bit(4, 0x02)},
                    {0x01, 35, bit(4, 0x08)},
                    {0x01, 36, bit(4, 0x10)},
                    {0x01, 37, bit(5, 0x01)},
                    {0x01, 38, bit(5, 0x02)},
                    {0x01, 39, bit(5, 0x04)},
                    {0x01, 40, bit(5, 0x08)},
                    {0x01, 41, bit(5, 0x10)},
                    {0x01, 42, bit(6, 0x01)},
                    {0x01, 43, bit(6, 0x02)},
                    {0x01, 44, bit(6, 0x04)},
                    {0x01, 45, bit(6, 0x08)},
                    {0x01, 46, bit(6, 0x10)},
                    {0x01, 47, bit(6, 0x20)},
                    {0x01, 48, bit(7, 0x01)},
                    {0x01, 49, bit(7, 0x04)},
                    {0x01, 50, bit(7, 0x08)},
                    {0x01, 51, bit(8, 0x20)},
                });
}

TEST(HyundaiKLineEngines, MidEngineV2Formulas) {
  const Pattern q;
  const auto bit = [&q](std::size_t k, int mask) {
    return static_cast<long double>(q.P(k) & mask);
  };
  // The pattern puts 252 at P[59], so the upper branch is taken here: (252 - 128) * 96.4 / 128 -
  // 72 = 21.3875. The lower branch is left to the cases with 127 in MidEngineV2Values.
  const long double p59 =
      q.P(59) < 128 ? q.P(59) * 47.6L / 127 - 24 : (q.P(59) - 128) * 96.4L / 128 - 72;
  // All 39 rows come from 61 01. Rows 27 and 28 read P[59] and P[86], which lie before the bytes
  // of several earlier rows, so row order and byte order part there. The last three rows are raw
  // bytes.
  CheckFormulas("Engine1522", 1522, q,
                {
                    {0x01, 0, q.P(2) * 25.9L / 255},
                    {0x01, 1, q.P(4) * 5 / 256.0L},
                    {0x01, 2, q.P(5) * 191.1L / 255 - 49},
                    {0x01, 3, q.P(6) * 5 / 256.0L},
                    {0x01, 4, q.P(7) - 41.0L},
                    {0x01, 5, q.P(9) * 5 / 256.0L},
                    {0x01, 6, q.P(10) * 191.1L / 255 - 49},
                    {0x01, 7, q.P(11) * 5 / 256.0L},
                    {0x01, 8, q.P(12) * 120 / 255.0L},
                    {0x01, 9, q.P(14) * 120 / 255.0L},
                    {0x01, 10, q.LE(16) * 2048 / 65535.0L},
                    {0x01, 11, static_cast<long double>(q.P(31))},
                    {0x01, 12, static_cast<long double>(q.LE(32))},
                    {0x01, 13, static_cast<long double>(q.LE(34))},
                    {0x01, 14, q.LE(39) * 319.9419L / 65535},
                    {0x01, 15, q.LE(41) * 319.9419L / 65535},
                    {0x01, 16, q.LE(77) * 262.1L / 65535},
                    {0x01, 17, q.s16(90) * 131.1L / 32768},
                    {0x01, 18, q.s16(92) * 50.1L / 32768},
                    {0x01, 19, q.P(94) * 100 / 255.0L},
                    {0x01, 20, q.P(95) * 100 / 255.0L},
                    {0x01, 21, q.LE(100) * 100 / 65535.0L},
                    {0x01, 22, q.LE(102) * 200 / 65535.0L},
                    {0x01, 23, q.LE(107) * 262.1L / 65535},
                    {0x01, 24, q.P(143) * 0.37L + 60},
                    {0x01, 25, q.P(144) * 0.37L + 60},
                    {0x01, 26, q.LE(157) * 100 / 65535.0L},
                    {0x01, 27, p59},
                    {0x01, 28, q.LE(86) * 102.1L / 65535 - 51},
                    {0x01, 29, bit(15, 0x02)},
                    {0x01, 30, bit(15, 0x04)},
                    {0x01, 31, bit(15, 0x08)},
                    {0x01, 32, bit(37, 0x01)},
                    {0x01, 33, bit(38, 0x01)},
                    {0x01, 34, bit(38, 0x02)},
                    {0x01, 35, bit(38, 0x04)},
                    {0x01, 36, static_cast<long double>(q.P(147))},
                    {0x01, 37, static_cast<long double>(q.P(148))},
                    {0x01, 38, static_cast<long double>(q.P(161))},
                });
}

TEST(HyundaiKLineEngines, MidEngineV1Formulas) {
  const Pattern q;
  const auto bit = [&q](std::size_t k, int mask) {
    return static_cast<long double>(q.P(k) & mask);
  };
  // The flags of P[26], P[27] and P[75] take the last six rows although their bytes lie among the
  // other fields. Row 16 is checked on a negative word: P[61] is 142 and P[62] is 215, which gives
  // 55182 - 65536 = -10354, and -10354 / 32768 + 1 is about 0.684.
  CheckFormulas("Engine1514", 1514, q,
                {
                    {0x01, 0, q.P(2) * 25.9L / 255},
                    {0x01, 1, q.P(5) * 191.1L / 255 - 49},
                    {0x01, 2, q.P(7) * 191.1L / 255 - 49},
                    {0x01, 3, q.P(9) * 120 / 255.0L},
                    {0x01, 4, q.P(11) * 120 / 255.0L},
                    {0x01, 5, q.P(12) * 5 / 256.0L},
                    {0x01, 6, q.LE(15) * 5205.3L / 65535},
                    {0x01, 7, static_cast<long double>(q.P(20))},
                    {0x01, 8, static_cast<long double>(q.LE(21))},
                    {0x01, 9, static_cast<long double>(q.LE(23))},
                    {0x01, 10, q.LE(28) * 319941.9L / 65535000},
                    {0x01, 11, q.LE(30) * 319941.9L / 65535000},
                    {0x01, 12, q.LE(44) * 262.1L / 65535},
                    {0x01, 13, q.s16(53) * 131.1L / 32768},
                    {0x01, 14, q.s16(55) * 50.1L / 32768},
                    {0x01, 15, q.LE(59) * 100 / 65535.0L},
                    {0x01, 16, q.s16(61) / 32768.0L + 1},
                    {0x01, 17, q.LE(69) * 100 / 65535.0L},
                    {0x01, 18, q.LE(76) * 262.1L / 65535},
                    {0x01, 19, bit(26, 0x01)},
                    {0x01, 20, bit(27, 0x01)},
                    {0x01, 21, bit(27, 0x04)},
                    {0x01, 22, bit(75, 0x02)},
                    {0x01, 23, bit(75, 0x04)},
                    {0x01, 24, bit(75, 0x08)},
                });
}

TEST(HyundaiKLineEngines, LargeEngineV1Formulas) {
  const Pattern q;
  const auto bit = [&q](std::size_t k, int mask) {
    return static_cast<long double>(q.P(k) & mask);
  };
  // The result drops as the byte rises, from 72 at 0 to -23.7 at 255. P[38] is 255 in the pattern,
  // so the first falling row is checked at its lowest end, and P[39] is 72, which gives about
  // 44.98.
  const auto falling = [&q](std::size_t k) { return 72 - q.P(k) * 95.7L / 255; };
  // 1520 is the widest of its group with 48 rows. Rows 29 and 30 subtract 132.7 after scaling,
  // while rows 25 and 26 use the same scale without an offset. Among the flags, those of P[99]
  // come before those of P[28], so the flag rows do not follow the byte order.
  CheckFormulas("Engine1520", 1520, q,
                {
                    {0x01, 0, q.P(2) * 25.9L / 255},
                    {0x01, 1, q.P(4) * 5 / 256.0L},
                    {0x01, 2, q.P(5) * 191.1L / 255 - 49},
                    {0x01, 3, q.P(6) * 5 / 256.0L},
                    {0x01, 4, q.P(7) * 191.1L / 255 - 49},
                    {0x01, 5, q.P(8) * 5 / 256.0L},
                    {0x01, 6, q.P(9) * 120 / 255.0L},
                    {0x01, 7, q.P(11) * 120 / 255.0L},
                    {0x01, 8, q.P(12) * 5 / 256.0L},
                    {0x01, 9, q.LE(13) * 16383.8L / 65535},
                    {0x01, 10, static_cast<long double>(q.P(20))},
                    {0x01, 11, static_cast<long double>(q.LE(21))},
                    {0x01, 12, static_cast<long double>(q.LE(23))},
                    {0x01, 13, static_cast<long double>(q.P(26))},
                    {0x01, 14, static_cast<long double>(q.P(27))},
                    {0x01, 15, q.LE(30) * 318.9588L / 65535},
                    {0x01, 16, q.LE(32) * 318.9588L / 65535},
                    {0x01, 17, q.LE(34) * 318.9588L / 65535},
                    {0x01, 18, q.LE(36) * 318.9588L / 65535},
                    {0x01, 19, falling(38)},
                    {0x01, 20, falling(39)},
                    {0x01, 21, falling(40)},
                    {0x01, 22, falling(41)},
                    {0x01, 23, falling(42)},
                    {0x01, 24, falling(43)},
                    {0x01, 25, q.LE(56) * 262.1L / 65535},
                    {0x01, 26, q.LE(58) * 262.1L / 65535},
                    {0x01, 27, q.P(63) * 102.1L / 255 - 51},
                    {0x01, 28, q.P(64) * 102.1L / 255 - 51},
                    {0x01, 29, q.LE(67) * 262.1L / 65535 - 132.7L},
                    {0x01, 30, q.LE(69) * 262.1L / 65535 - 132.7L},
                    {0x01, 31, q.LE(71) * 102.1L / 65535 - 51},
                    {0x01, 32, q.LE(73) * 102.1L / 65535 - 51},
                    {0x01, 33, q.P(75) * 100 / 256.0L},
                    {0x01, 34, q.P(76) * 100 / 256.0L},
                    {0x01, 35, q.P(77) * 100 / 256.0L},
                    {0x01, 36, q.P(78) * 100 / 256.0L},
                    {0x01, 37, q.LE(79) * 100 / 65535.0L},
                    {0x01, 38, q.s16(81) * 50.1L / 32768},
                    {0x01, 39, q.LE(91) * 100 / 65536.0L},
                    {0x01, 40, q.LE(100) * 262.1L / 65535},
                    {0x01, 41, bit(99, 0x08)},
                    {0x01, 42, bit(99, 0x02)},
                    {0x01, 43, bit(28, 0x01)},
                    {0x01, 44, bit(29, 0x01)},
                    {0x01, 45, bit(29, 0x04)},
                    {0x01, 46, bit(62, 0x01)},
                    {0x01, 47, bit(62, 0x02)},
                });
  // 1519 leaves out four rows of 1520, the words at P[32] and P[36] and the bytes P[63] and P[64].
  // It also takes P[77] and P[78] as one word for row 31 instead of two byte rows. That makes 43
  // rows instead of 48.
  CheckFormulas("Engine1519", 1519, q,
                {
                    {0x01, 0, q.P(2) * 25.9L / 255},
                    {0x01, 1, q.P(4) * 5 / 256.0L},
                    {0x01, 2, q.P(5) * 191.1L / 255 - 49},
                    {0x01, 3, q.P(6) * 5 / 256.0L},
                    {0x01, 4, q.P(7) * 191.1L / 255 - 49},
                    {0x01, 5, q.P(8) * 5 / 256.0L},
                    {0x01, 6, q.P(9) * 120 / 255.0L},
                    {0x01, 7, q.P(11) * 120 / 255.0L},
                    {0x01, 8, q.P(12) * 5 / 256.0L},
                    {0x01, 9, q.LE(13) * 13347.3L / 65535},
                    {0x01, 10, static_cast<long double>(q.P(20))},
                    {0x01, 11, static_cast<long double>(q.LE(21))},
                    {0x01, 12, static_cast<long double>(q.LE(23))},
                    {0x01, 13, static_cast<long double>(q.P(26))},
                    {0x01, 14, static_cast<long double>(q.P(27))},
                    {0x01, 15, q.LE(30) * 318.9588L / 65535},
                    {0x01, 16, q.LE(34) * 318.9588L / 65535},
                    {0x01, 17, falling(38)},
                    {0x01, 18, falling(39)},
                    {0x01, 19, falling(40)},
                    {0x01, 20, falling(41)},
                    {0x01, 21, falling(42)},
                    {0x01, 22, falling(43)},
                    {0x01, 23, q.LE(56) * 262.1L / 65535},
                    {0x01, 24, q.LE(58) * 262.1L / 65535},
                    {0x01, 25, q.LE(67) * 262.1L / 65535 - 132.7L},
                    {0x01, 26, q.LE(69) * 262.1L / 65535 - 132.7L},
                    {0x01, 27, q.LE(71) * 102.1L / 65535 - 51},
                    {0x01, 28, q.LE(73) * 102.1L / 65535 - 51},
                    {0x01, 29, q.P(75) * 100 / 256.0L},
                    {0x01, 30, q.P(76) * 100 / 256.0L},
                    {0x01, 31, q.LE(77) * 1279.9L / 65535},
                    {0x01, 32, q.LE(79) * 100 / 65535.0L},
                    {0x01, 33, q.s16(81) * 50.1L / 32768},
                    {0x01, 34, q.LE(91) * 100 / 65536.0L},
                    {0x01, 35, q.LE(100) * 262.1L / 65535},
                    {0x01, 36, bit(99, 0x08)},
                    {0x01, 37, bit(99, 0x02)},
                    {0x01, 38, bit(28, 0x01)},
                    {0x01, 39, bit(29, 0x01)},
                    {0x01, 40, bit(29, 0x04)},
                    {0x01, 41, bit(62, 0x01)},
                    {0x01, 42, bit(62, 0x02)},
                });
}

TEST(HyundaiKLineEngines, EngineV3And24Formulas) {
  const Pattern q;
  const auto bit = [&q](std::size_t k, int mask) {
    return static_cast<long double>(q.P(k) & mask);
  };
  // A falling scale with other constants than the one in LargeEngineV1Formulas. P[28] is 37, which
  // gives 191.3 - 37 * 191.6 / 255, about 163.5.
  const auto falling = [&q](std::size_t k) { return 191.3L - q.P(k) * 191.6L / 255; };
  // 61 91 contributes a single row, a word scaled to 100 with 50 taken off, so its range is -50 to
  // 50. The flags of 61 01 take the last 25 row numbers, 35 to 59, although that identifier is the
  // lowest.
  CheckFormulas("Engine1581", 1581, q,
                {
                    {0x02, 0, q.LE(6) * 319.8L / 65535},
                    {0x02, 1, q.LE(8) / 10.0L},
                    {0x02, 2, q.LE(18) * 1535.3L / 65535},
                    {0x02, 3, q.P(23) * 5 / 255.0L},
                    {0x02, 4, q.P(24) * 100 / 255.0L},
                    {0x02, 5, q.P(25) * 20.4L / 255},
                    {0x02, 6, q.P(28) * 17.4L / 255},
                    {0x02, 7, q.P(30) * 191.4L / 255 - 49},
                    {0x02, 8, q.P(31) * 191.4L / 255 - 49},
                    {0x02, 9, q.P(32) * 191.4L / 255 - 49},
                    {0x02, 10, q.LE(35) * 100 / 65535.0L},
                    {0x02, 11, q.P(39) * 209 / 255.0L},
                    {0x02, 12, q.P(40) * 209 / 255.0L},
                    {0x02, 13, q.P(41) * 209 / 255.0L},
                    {0x02, 14, q.P(42) * 209 / 255.0L},
                    {0x03, 15, q.LE(8) * 100 / 65535.0L},
                    {0x03, 16, q.P(10) * 10.0L},
                    {0x03, 17, q.P(12) * 10.0L},
                    {0x03, 18, q.P(14) * 1.33L / 255},
                    {0x03, 19, q.P(24) * 1.33L / 255},
                    {0x03, 20, q.P(28) * 10.0L},
                    {0x03, 21, q.LE(29) * 100 / 65535.0L},
                    {0x03, 22, q.LE(33) * 100 / 65535.0L},
                    {0x03, 23, q.LE(35) / 4.0L},
                    {0x03, 24, q.P(37) * 191.4L / 255 - 49},
                    {0x03, 25, q.P(39) * 192 / 255.0L - 96},
                    {0x03, 26, q.P(47) * 319 / 255.0L},
                    {0x04, 27, q.s16(6) * 1536 / 32767.0L},
                    {0x04, 28, q.s16(10) * 1536 / 32767.0L},
                    {0x04, 29, q.s16(14) * 1536 / 32767.0L},
                    {0x04, 30, falling(28)},
                    {0x04, 31, falling(29)},
                    {0x04, 32, falling(30)},
                    {0x04, 33, falling(31)},
                    {0x91, 34, q.LE(22) * 100 / 65535.0L - 50},
                    {0x01, 35, bit(8, 0x10)},
                    {0x01, 36, bit(8, 0x08)},
                    {0x01, 37, bit(8, 0x04)},
                    {0x01, 38, bit(8, 0x01)},
                    {0x01, 39, bit(9, 0x80)},
                    {0x01, 40, bit(9, 0x40)},
                    {0x01, 41, bit(9, 0x02)},
                    {0x01, 42, bit(9, 0x01)},
                    {0x01, 43, bit(10, 0x40)},
                    {0x01, 44, bit(10, 0x20)},
                    {0x01, 45, bit(10, 0x10)},
                    {0x01, 46, bit(10, 0x08)},
                    {0x01, 47, bit(10, 0x04)},
                    {0x01, 48, bit(10, 0x02)},
                    {0x01, 49, bit(10, 0x01)},
                    {0x01, 50, bit(11, 0x01)},
                    {0x01, 51, bit(12, 0x40)},
                    {0x01, 52, bit(12, 0x20)},
                    {0x01, 53, bit(12, 0x01)},
                    {0x01, 54, bit(13, 0x10)},
                    {0x01, 55, bit(13, 0x04)},
                    {0x01, 56, bit(14, 0x10)},
                    {0x01, 57, bit(14, 0x04)},
                    {0x01, 58, bit(14, 0x02)},
                    {0x01, 59, bit(14, 0x01)},
                });
  // Against 1581 this table drops eight rows, five scaled values and three flags, and gains the
  // nine of 61 06, which makes 61 in all. Formulas that the two types share are the same, but from
  // row 3 on their row numbers differ.
  CheckFormulas("Engine1582", 1582, q,
                {
                    {0x02, 0, q.LE(6) * 319.8L / 65535},
                    {0x02, 1, q.LE(8) / 10.0L},
                    {0x02, 2, q.LE(18) * 1535.3L / 65535},
                    {0x02, 3, q.P(24) * 100 / 255.0L},
                    {0x02, 4, q.P(28) * 17.4L / 255},
                    {0x02, 5, q.P(30) * 191.4L / 255 - 49},
                    {0x02, 6, q.P(31) * 191.4L / 255 - 49},
                    {0x02, 7, q.P(32) * 191.4L / 255 - 49},
                    {0x02, 8, q.LE(35) * 100 / 65535.0L},
                    {0x02, 9, q.P(39) * 209 / 255.0L},
                    {0x02, 10, q.P(40) * 209 / 255.0L},
                    {0x02, 11, q.P(41) * 209 / 255.0L},
                    {0x02, 12, q.P(42) * 209 / 255.0L},
                    {0x03, 13, q.LE(8) * 100 / 65535.0L},
                    {0x03, 14, q.P(10) * 10.0L},
                    {0x03, 15, q.P(12) * 10.0L},
                    {0x03, 16, q.P(14) * 1.33L / 255},
                    {0x03, 17, q.P(24) * 1.33L / 255},
                    {0x03, 18, q.P(28) * 10.0L},
                    {0x03, 19, q.LE(35) / 4.0L},
                    {0x03, 20, q.P(39) * 192 / 255.0L - 96},
                    {0x03, 21, q.P(47) * 319 / 255.0L},
                    {0x04, 22, q.s16(6) * 1536 / 32767.0L},
                    {0x04, 23, q.s16(10) * 1536 / 32767.0L},
                    {0x04, 24, q.s16(14) * 1536 / 32767.0L},
                    {0x04, 25, falling(28)},
                    {0x04, 26, falling(29)},
                    {0x04, 27, falling(30)},
                    {0x04, 28, falling(31)},
                    {0x06, 29, q.LE(6) * 480 / 65535.0L},
                    {0x06, 30, q.LE(8) * 480 / 65535.0L},
                    {0x06, 31, q.LE(10) * 480 / 65535.0L},
                    {0x06, 32, q.LE(12) * 480 / 65535.0L},
                    {0x06, 33, q.LE(14) * 319.942L / 65535},
                    {0x06, 34, q.LE(16) * 319.942L / 65535},
                    {0x06, 35, q.P(18) * 100 / 255.0L},
                    {0x06, 36, q.LE(19) * 319.942L / 65535},
                    {0x06, 37, q.LE(21) * 319.942L / 65535},
                    {0x91, 38, q.LE(22) * 100 / 65535.0L - 50},
                    {0x01, 39, bit(8, 0x10)},
                    {0x01, 40, bit(8, 0x08)},
                    {0x01, 41, bit(8, 0x01)},
                    {0x01, 42, bit(9, 0x80)},
                    {0x01, 43, bit(9, 0x40)},
                    {0x01, 44, bit(9, 0x02)},
                    {0x01, 45, bit(9, 0x01)},
                    {0x01, 46, bit(10, 0x40)},
                    {0x01, 47, bit(10, 0x20)},
                    {0x01, 48, bit(10, 0x10)},
                    {0x01, 49, bit(10, 0x08)},
                    {0x01, 50, bit(10, 0x04)},
                    {0x01, 51, bit(10, 0x02)},
                    {0x01, 52, bit(10, 0x01)},
                    {0x01, 53, bit(11, 0x01)},
                    {0x01, 54, bit(12, 0x01)},
                    {0x01, 55, bit(13, 0x10)},
                    {0x01, 56, bit(13, 0x04)},
                    {0x01, 57, bit(14, 0x10)},
                    {0x01, 58, bit(14, 0x04)},
                    {0x01, 59, bit(14, 0x02)},
                    {0x01, 60, bit(14, 0x01)},
                });
}

// ------------------------------------------------------------------------------------------------
// The other answers of every K-line engine decoder.

// ------------------------------------------------------------------------------------------------
// CAN petrol engines. The layouts written out again in their own notation, row by row, and
// checked on the pattern answer of every local identifier.

// A dash in a row column: the decoder has no such row.
constexpr int No = -1;

// The expected rows of one decoder, built the way the layouts list them.
class Formulas {
 public:
  // Drops a dash row. The check has to come before the cast, because -1 turned into size_t would
  // be a huge row number. Passing the value as a parameter also lets callers hand over plain
  // integers: the conversion to long double takes place at the call and not inside the braces.
  void Row(std::uint8_t id, int row, long double value) {
    if (row != No) rows.push_back({id, static_cast<std::size_t>(row), value});
  }
  // "value(i) for i = a, b, c": one row per position from `first` on.
  template <class Value>
  void Run(std::uint8_t id, int first, std::initializer_list<int> positions, Value value) {
    // Without this return the counter would start at -1: Row would skip the first position, but
    // first++ would then give row 0 to the second one and row 1 to the third.
    if (first == No) return;
    // Rows follow the order of the list and not the order of the bytes. With the positions {63,
    // 67, 65, 69} from row 70 on, the word at P[67] becomes row 71 and the one at P[65] row 72.
    for (int i : positions) Row(id, first++, value(i));
  }
  // Flags of byte k, one row per mask in the order given, kept unshifted.
  void Flags(const Pattern& q, std::uint8_t id, int first, std::size_t k,
             std::initializer_list<int> masks) {
    // Flags counts its rows upwards as Run does, so a dash has to end the call before the counter
    // moves.
    if (first == No) return;
    // Masks 0x10, 0x08 and 0x01 of P[9], starting from row 2, make rows 2, 3 and 4, each holding 0
    // or its own mask.
    for (int mask : masks) Row(id, first++, static_cast<long double>(q.P(k) & mask));
  }
  // Filled by the calls in any order and then handed to CheckFormulas, which gathers identifiers
  // and rows itself. One Formulas object describes one type, since dashes are dropped as the rows
  // are added.
  std::vector<Expected> rows;
};

// Describes three types in one list. Each line names the row for 1598, 1599 and 1580 in that
// order, and a new Formulas is built for each type, so a line with No adds nothing for that type.
TEST(HyundaiCanEngines, CanEngineV3V4Formulas) {
  const Pattern q;
  const std::array<std::int32_t, 3> types = {1598, 1599, 1580};
  for (std::size_t column = 0; column < types.size(); ++column) {
    // Picks the current type's entry from the three columns: at(12, 10, 10) is 12 for 1598 and 10
    // for the other two. The lambda holds a copy of column, so it is made anew in each turn of the
    // loop.
    const auto at = [column](int r1598, int r1599, int r1580) {
      return std::array<int, 3>{r1598, r1599, r1580}[column];
    };
    Formulas f;
    f.Run(0x01, at(0, 0, 0), {6, 7}, [&](int i) { return q.P(i) * 17.37L / 255; });
    // The word at P[9] is taken whole here, while CanEngineV1Formulas divides the same word by 4.
    f.Row(0x01, at(2, 2, 2), q.LE(9));
    f.Row(0x01, at(3, 3, 3), q.P(11) * 10);
    f.Row(0x01, at(4, 4, 4), q.LE(16) * 320 / 65535.0L);
    f.Row(0x01, at(5, 5, 5), q.LE(18) * 2560 / 65535.0L);
    f.Row(0x01, at(6, 6, 6), q.LE(25) * 320 / 65535.0L);
    f.Row(0x01, at(7, 7, 7), q.P(27) * 191.4L / 255 - 49);
    f.Row(0x01, at(8, 8, 8), q.LE(33) * 320 / 65535.0L);
    f.Row(0x01, at(9, 9, 9), q.P(35) * 191.4L / 255 - 49);
    // Rows 10 and 11 exist for 1598 alone. They are the reason why the rows of 61 02 start at 12
    // for that type and at 10 for the other two.
    f.Row(0x01, at(10, No, No), q.P(37));
    f.Row(0x01, at(11, No, No), q.s16(38) * 39.975746L / 32767);
    f.Run(0x02, at(12, 10, 10), {6, 8}, [&](int i) { return q.P(i) * 1.33L / 255 - 1.199L; });
    f.Row(0x02, at(14, 12, 12), q.LE(10) * 314.57L / 65535);
    f.Row(0x02, at(15, 13, 13), q.P(14) * 319 / 255.0L);
    f.Row(0x02, at(16, 14, 14), q.LE(15) * 1536 / 65535.0L);
    f.Row(0x02, at(17, 15, 15), q.LE(21) * 100 / 65535.0L);
    f.Run(0x02, at(18, No, 16), {24, 26, 28, 30},
          [&](int i) { return q.LE(i) * 53717.21L / 65535; });
    // First row of the leading flags. It must be a real row for each type, because row + 4 and row
    // + 8 would turn a dash into rows 3 and 7 and get past the check in Row. Nine flags follow
    // from it, 22 to 30 for 1598, so that type goes on at 31.
    int row = at(22, 16, 20);
    f.Flags(q, 0x04, row, 6, {0x08, 0x04, 0x02, 0x01});
    f.Flags(q, 0x04, row + 4, 7, {0x08, 0x04, 0x02, 0x01});
    f.Flags(q, 0x04, row + 8, 8, {0x08});
    f.Flags(q, 0x04, at(No, 25, 29), 8, {0x04});
    f.Flags(q, 0x04, at(31, 26, 30), 9, {0x04, 0x02, 0x01});
    f.Flags(q, 0x04, at(34, No, No), 10, {0x08, 0x02});
    f.Flags(q, 0x04, at(36, 29, 33), 11, {0x04, 0x01});
    f.Flags(q, 0x04, at(38, 31, 35), 12, {0x08});
    f.Flags(q, 0x04, at(39, No, No), 12, {0x04, 0x01});
    f.Flags(q, 0x04, at(41, 32, 36), 13, {0x08});
    f.Flags(q, 0x04, at(42, 33, 37), 15, {0x04, 0x02});
    f.Flags(q, 0x04, at(No, 35, 39), 16, {0x02, 0x01});
    f.Flags(q, 0x04, at(44, No, No), 17, {0x08, 0x04});
    f.Flags(q, 0x04, at(No, 37, 41), 17, {0x01});
    f.Flags(q, 0x04, at(No, 38, 42), 18, {0x08, 0x04});
    // Again a base that is used with offsets, so no type may have a dash here. Two flags of P[18],
    // two of P[21] and one of P[23] make five rows: 46 to 50, 40 to 44 or 44 to 48.
    row = at(46, 40, 44);
    f.Flags(q, 0x04, row, 18, {0x02, 0x01});
    f.Flags(q, 0x04, row + 2, 21, {0x02, 0x01});
    f.Flags(q, 0x04, row + 4, 23, {0x01});
    f.Flags(q, 0x06, at(No, 45, No), 8, {0x04, 0x02, 0x01});
    // 61 09 is read by 1599 and 1580 but not by 1598, and so is 61 0A below. If all lines of an
    // identifier are dashes for a type, CheckFormulas does not decode that answer at all; the
    // identifier tests prove its silence instead.
    f.Flags(q, 0x09, at(No, 48, 49), 6, {0x04, 0x02, 0x01});
    f.Row(0x0A, at(No, 51, 52), q.s16(6) * 3276.7L / 32767);
    f.Row(0x0A, at(No, 52, 53), q.LE(8) / 1000.0L + 6);
    f.Row(0x0A, at(No, 53, 54), q.LE(10) / 2.0L - 41);
    f.Run(0x0A, at(No, 54, 55), {12, 13}, [&](int i) { return q.P(i); });
    f.Row(0x0A, at(No, 56, 57), q.LE(15) * 100 / 65535.0L);
    f.Row(0x0A, at(No, 57, 58), q.LE(17) * 6403 / 65535.0L);
    f.Row(0x0A, at(No, 58, 59), q.P(19));
    f.Row(0x10, at(No, 59, 60), q.LE(8));
    f.Run(0x10, at(51, 60, 61), {20, 21}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
    f.Run(0x11, at(53, 62, 63), {7, 8, 9, 10},
          [&](int i) { return q.P(i) * 191.5L / 255 - 96.3L; });
    f.Row(0x11, at(57, 66, 67), q.P(21));
    f.Row(0x11, at(No, 67, 68), q.s16(35));
    f.Row(0x11, at(58, 68, 69), q.P(40) - 41);
    f.Row(0x11, at(No, 69, 70), q.LE(44) * 5201.2L / 65535);
    f.Row(0x14, at(59, 70, 71), q.LE(15) * 319.8L / 65535);
    f.Row(0x14, at(60, 71, 72), q.P(17) * 510 / 255.0L);
    f.Row(0x14, at(61, No, No), q.P(19) * 102 / 255.0L);
    f.Row(0x14, at(62, No, 73), q.LE(22) * 319.8L / 65535);
    f.Row(0x14, at(63, No, 74), q.P(24) / 10.0L);
    f.Row(0x14, at(64, No, No), q.s16(33) * 98.3L / 32767);
    f.Row(0x14, at(65, No, No), q.LE(35) * 319.8L / 65535);
    f.Run(0x16, at(66, 72, 75), {7, 9}, [&](int i) { return q.LE(i); });
    // These two words have the high byte first, in the same answer whose words at P[7] and P[9]
    // have the low byte first. 1598 has no rows for them.
    f.Run(0x16, at(No, 74, 77), {11, 13}, [&](int i) { return q.BE(i) * 16 / 65535.0L; });
    // 1598 reads P[16] as s8b, so both 0x00 and 0xFF come out as 0. The other two types have no
    // row for this byte.
    f.Row(0x16, at(68, No, No), q.s8b(16) * 2.54L / 128);
    f.Row(0x16, at(69, 76, 79), q.s16(17) * 50 / 32767.0L);
    f.Run(0x16, at(70, 77, 80), {26, 27}, [&](int i) { return q.P(i) * 99.7L / 255; });
    f.Run(0x19, at(72, No, No), {7, 9}, [&](int i) { return q.s16(i) * 1536 / 32767.0L; });
    // Eight bytes in two groups, P[15] to P[18] and P[23] to P[26], become the consecutive rows 74
    // to 81. The four bytes between the groups have no row.
    f.Run(0x19, at(74, No, No), {15, 16, 17, 18, 23, 24, 25, 26},
          [&](int i) { return q.P(i) * 193.1L / 255 - 192.3L; });
    f.Row(0x1B, at(82, 79, 82), q.LE(6));
    f.Row(0x1B, at(No, 80, 83), q.LE(8));
    f.Row(0x1C, at(83, No, No), q.P(48) * 191.4L / 255 - 49);
    f.Run(0x1D, at(84, 81, 84), {6, 8, 10, 12, 22, 24, 26, 28}, [&](int i) { return q.LE(i); });
    f.Run(0x1F, at(92, 89, 92), {6, 8, 10}, [&](int i) { return q.LE(i) * 480 / 65535.0L; });
    f.Run(0x1F, at(95, 92, 95), {12, 14}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
    f.Row(0x1F, at(97, 94, 97), q.P(26) * 99.6L / 255);
    f.Run(0x1F, at(98, 95, 98), {27, 29}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
    f.Row(0x1F, at(100, 97, 100), q.s16(31) * 99.9L / 32767);
    f.Run(0x1F, at(101, 98, 101), {33, 35, 37, 39},
          [&](int i) { return q.LE(i) * 640 / 65535.0L; });
    // Divided by 65536, while the other words of this block that are scaled to 320 are divided by
    // 65535. At 0xFFFF that is 319.9951171875 against 320, so the two must be kept apart.
    f.Row(0x1F, at(105, No, No), q.LE(41) * 320 / 65536.0L);
    f.Row(0x1F, at(106, 102, 105), q.P(43));
    f.Row(0x20, at(107, 103, 106), q.P(11) * 95.6L / 255 + 60);
    // Runs downwards from -41 at 0 to -41 - 95.7 = -136.7 at 255. The row before it runs the other
    // way, from 60 up to 155.6.
    f.Row(0x20, at(108, 104, 107), -41 - q.P(12) * 95.7L / 255);
    f.Row(0x20, at(109, 105, 108), q.P(15) * 95.6L / 255 + 60);
    f.Row(0x20, at(110, 106, 109), -41 - q.P(16) * 95.7L / 255);
    f.Run(0x20, at(111, 107, 110), {19, 21}, [&](int i) { return q.LE(i) * 100 / 65535.0L; });
    f.Run(0x20, at(113, No, No), {23, 25}, [&](int i) { return q.LE(i) * 100 / 65535.0L - 51; });
    // A word times 347729 needs more than 32 bits. The int64 that LE returns keeps the product
    // exact until the division.
    f.Run(0x23, at(No, 109, No), {6, 8}, [&](int i) { return q.LE(i) * 347729 / 65535.0L; });
    f.Row(0x23, at(No, 111, No), q.P(11) * 10 / 255.0L);
    f.Row(0x23, at(No, 112, No), q.s16(12) * 173862 / 32767.0L);
    f.Run(0x23, at(No, 113, No), {16, 18}, [&](int i) { return q.LE(i) * 1536 / 65535.0L; });
    f.Row(0x23, at(No, 115, No), q.P(24) * 127.5L / 255);
    f.Row(0x23, at(No, 116, No), q.LE(25) * 262.14L / 65535);
    f.Run(0x23, at(No, 117, No), {27, 29, 31, 33, 35, 37, 39, 41},
          [&](int i) { return q.LE(i) * 262.1L / 65535; });
    CheckFormulas("CanEngineV3V4", types[column], q, f.rows);
  }
}

// 1526 has rows 0 to 98, and 1528 has the same rows plus 27 more, all numbered from 99 on. Shared
// rows therefore keep one number, and a helper for the extra rows is enough where the neighbouring
// tests need a column table.
TEST(HyundaiCanEngines, CanEngineV1Formulas) {
  const Pattern q;
  for (std::int32_t type : {1526, 1528}) {
    const bool only1528 = type == 1528;
    // Turns an extra row into a dash for 1526: r1528(99) is 99 for 1528 and No for 1526, and Row,
    // Run and Flags then skip it.
    const auto r1528 = [only1528](int row) { return only1528 ? row : No; };
    Formulas f;
    f.Run(0x01, 0, {6, 7}, [&](int i) { return q.P(i) * 17.37L / 255; });
    f.Row(0x01, 2, q.LE(9) / 4.0L);
    f.Row(0x01, 3, q.P(11) * 10);
    // Words of 61 01 are divided by 65536 here, while 1598, 1599 and 1580 divide by 65535 in the
    // same places.
    f.Row(0x01, 4, q.LE(16) * 320 / 65536.0L);
    f.Row(0x01, 5, q.LE(18) * 2560 / 65536.0L);
    f.Row(0x01, 6, q.LE(25) * 320 / 65536.0L);
    f.Row(0x01, 7, q.P(27) * 191.4L / 255 - 49);
    f.Row(0x01, 8, q.LE(33) * 320 / 65536.0L);
    f.Row(0x01, 9, q.P(35) * 191.4L / 255 - 49);
    f.Run(0x02, 10, {6, 8}, [&](int i) { return q.P(i) * 1.33L / 255 - 1.199L; });
    f.Row(0x02, 12, q.LE(10) * 314.57L / 65535);
    f.Row(0x02, 13, q.P(14) * 319 / 255.0L);
    f.Row(0x02, 14, q.LE(15) * 1536 / 65535.0L);
    f.Row(0x02, 15, q.LE(21) * 100 / 65535.0L);
    f.Run(0x02, 16, {24, 26, 28, 30}, [&](int i) { return q.LE(i) * 53717.21L / 65535; });
    // A two-bit field and not a pair of flags, so one row holds 0 to 3. P[6] of the pattern is
    // 223, whose two low bits give 3.
    f.Row(0x03, 20, q.P(6) & 0x03);
    f.Flags(q, 0x04, 21, 6, {0x08, 0x04, 0x02, 0x01});
    f.Flags(q, 0x04, 25, 7, {0x08, 0x04, 0x02, 0x01});
    f.Flags(q, 0x04, 29, 8, {0x08, 0x04});
    // This flag of P[8] sits between shared flags but has row 99, so the shared numbering stays
    // unbroken: the line before ends at row 30 and the line after starts at 31.
    f.Flags(q, 0x04, r1528(99), 8, {0x01});
    f.Flags(q, 0x04, 31, 9, {0x04, 0x02, 0x01});
    f.Flags(q, 0x04, 34, 10, {0x01});
    f.Flags(q, 0x04, 35, 11, {0x08, 0x04});
    f.Flags(q, 0x04, 37, 13, {0x08});
    f.Flags(q, 0x04, 38, 15, {0x04, 0x02});
    f.Flags(q, 0x04, 40, 16, {0x02, 0x01});
    f.Flags(q, 0x04, 42, 17, {0x01});
    f.Flags(q, 0x04, 43, 18, {0x08, 0x04, 0x02, 0x01});
    f.Flags(q, 0x04, 47, 21, {0x02, 0x01});
    f.Flags(q, 0x04, 49, 23, {0x02});
    f.Flags(q, 0x09, r1528(100), 6, {0x04, 0x02, 0x01});
    f.Row(0x0A, r1528(103), q.s16(6) / 10.0L);
    f.Row(0x0A, r1528(104), q.LE(8) / 1000.0L + 6);
    f.Row(0x0A, r1528(105), q.LE(10) / 2.0L - 41);
    f.Run(0x0A, r1528(106), {12, 13}, [&](int i) { return q.P(i); });
    f.Row(0x0A, r1528(108), q.LE(15) * 100 / 65535.0L);
    f.Row(0x0A, r1528(109), q.LE(17) * 6403 / 65535.0L);
    f.Row(0x0A, r1528(110), q.P(19));
    f.Row(0x10, 50, q.LE(8));
    f.Run(0x10, 51, {20, 21}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
    f.Run(0x11, 53, {7, 8, 9, 10}, [&](int i) { return q.P(i) * 191.5L / 255 - 96.3L; });
    f.Row(0x11, 57, q.P(21));
    f.Row(0x11, 58, q.s16(35));
    f.Row(0x11, 59, q.P(40) - 41);
    f.Row(0x11, 60, q.LE(44) * 5201.2L / 65535);
    f.Row(0x14, 61, q.LE(15) * 319.8L / 65535);
    f.Row(0x14, 62, q.P(17) * 510 / 255.0L);
    f.Row(0x14, r1528(111), q.P(19) * 102 / 255.0L);
    f.Run(0x16, 63, {7, 9}, [&](int i) { return q.LE(i); });
    // Rows 65 and 67 use P[27] and P[28], where 1598, 1599 and 1580 take P[26] and P[27] with the
    // same scale. The signed word between them has row 66, so the two bytes cannot be one Run.
    f.Row(0x16, 65, q.P(27) * 99.7L / 255);
    f.Row(0x16, 66, q.s16(17) * 50 / 32767.0L);
    f.Row(0x16, 67, q.P(28) * 99.7L / 255);
    // Low byte first here, although 1599 and 1580 read the same two words high byte first. The
    // scale is the same, so only the byte order tells the layouts apart.
    f.Run(0x16, 68, {11, 13}, [&](int i) { return q.LE(i) * 16 / 65535.0L; });
    f.Run(0x19, r1528(112), {7, 9}, [&](int i) { return q.s16(i) * 1536 / 32767.0L; });
    f.Run(0x19, r1528(114), {15, 16, 17, 18, 23, 24, 25, 26},
          [&](int i) { return q.P(i) * 193.1L / 255 - 192.3L; });
    f.Run(0x1B, 70, {6, 8}, [&](int i) { return q.LE(i); });
    f.Run(0x1D, 72, {6, 8, 10, 12, 22, 24, 26, 28}, [&](int i) { return q.LE(i); });
    f.Run(0x1F, 80, {6, 8, 10}, [&](int i) { return q.LE(i) * 480 / 65535.0L; });
    f.Run(0x1F, 83, {12, 14}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
    f.Row(0x1F, 85, q.P(26) * 99.6L / 255);
    f.Run(0x1F, 86, {27, 29}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
    f.Row(0x1F, 88, q.s16(31) * 99.9L / 32767);
    f.Run(0x1F, 89, {33, 35, 37, 39}, [&](int i) { return q.LE(i) * 640 / 65535.0L; });
    // 65535 here against 65536 in row 105 of 1598, for the same word at P[41].
    f.Row(0x1F, r1528(122), q.LE(41) * 320 / 65535.0L);
    f.Row(0x1F, r1528(123), q.P(43));
    f.Row(0x20, 93, q.P(11) * 95.6L / 255 + 60);
    // The minus applies to a signed 64-bit value, so the result is a plain negative number. The
    // line means the same as -41 - P * 95.7 / 255 in CanEngineV3V4Formulas.
    f.Row(0x20, 94, -q.P(12) * 95.7L / 255 - 41);
    f.Row(0x20, 95, q.P(15) * 95.6L / 255 + 60);
    f.Row(0x20, 96, -q.P(16) * 95.7L / 255 - 41);
    f.Row(0x20, 97, q.P(20) * 99.7L / 255);
    f.Row(0x20, 98, q.LE(21) * 100 / 65535.0L);
    f.Run(0x20, r1528(124), {23, 25}, [&](int i) { return q.LE(i) * 100 / 65535.0L - 51; });
    CheckFormulas("CanEngineV1", type, q, f.rows);
  }
}

// Three types share this list, with more dashes than the v.3 and v.4 group. Of the three, 1590
// alone answers to 61 05, 61 08 and 61 80, and 1592 alone to 61 06, while 1592 and 1593 share 61
// 91, 61 95 and 61 96.
TEST(HyundaiCanEngines, CanEngineV2V4V5Formulas) {
  const Pattern q;
  const std::array<std::int32_t, 3> types = {1590, 1592, 1593};
  for (std::size_t column = 0; column < types.size(); ++column) {
    const auto at = [column](int r1590, int r1592, int r1593) {
      return std::array<int, 3>{r1590, r1592, r1593}[column];
    };
    Formulas f;
    // The flags of 61 01 have the highest row numbers of each type, from 41, 54 and 44 up,
    // although they are listed first. CheckFormulas does not depend on the order of the lines.
    f.Flags(q, 0x01, at(41, 54, 44), 8, {0x10, 0x08});
    f.Flags(q, 0x01, at(43, No, No), 8, {0x04});
    f.Flags(q, 0x01, at(No, 56, 46), 8, {0x01});
    f.Flags(q, 0x01, at(No, 57, 47), 9, {0x80});
    f.Flags(q, 0x01, at(44, 58, 48), 9, {0x40});
    f.Flags(q, 0x01, at(45, No, No), 9, {0x10, 0x08});
    f.Flags(q, 0x01, at(47, 59, 49), 9, {0x02});
    f.Flags(q, 0x01, at(No, 60, 50), 9, {0x01});
    f.Flags(q, 0x01, at(48, 61, 51), 10, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    f.Flags(q, 0x01, at(55, No, No), 11, {0x04});
    f.Flags(q, 0x01, at(56, 68, 58), 11, {0x01});
    f.Flags(q, 0x01, at(No, 69, 59), 12, {0x40, 0x20});
    f.Flags(q, 0x01, at(57, 71, 61), 12, {0x01});
    f.Flags(q, 0x01, at(No, 72, 62), 13, {0x10, 0x04});
    f.Flags(q, 0x01, at(No, 74, 64), 14, {0x10, 0x04});
    f.Flags(q, 0x01, at(58, 76, 66), 14, {0x01});
    f.Row(0x02, at(0, 0, 0), q.LE(14) * 319.8L / 65535);
    f.Row(0x02, at(1, 1, 1), q.LE(16) * 2560 / 65535.0L);
    f.Row(0x02, at(No, 2, 2), q.LE(18) * 1535.3L / 65535);
    f.Row(0x02, at(2, No, No), q.P(25) * 5 / 255.0L);
    f.Row(0x02, at(3, 3, 3), q.P(26) * 100 / 255.0L);
    // 1590 and 1593 read the same word at P[27] into the same row 4 but with different ceilings,
    // 98.3 and 100, so two lines are needed. 1592 has no row for it.
    f.Row(0x02, at(4, No, No), q.LE(27) * 98.3L / 65535);
    f.Row(0x02, at(No, No, 4), q.LE(27) * 100 / 65535.0L);
    f.Row(0x02, at(5, No, No), q.P(29) * 40);
    f.Row(0x02, at(6, 4, 5), q.P(31) * 17.4L / 255);
    f.Run(0x02, at(7, 5, 6), {33, 34, 35}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
    f.Row(0x02, at(10, 8, 9), q.LE(38) * 100 / 65535.0L);
    f.Row(0x02, at(11, No, No), q.LE(42) * 3072.1L / 65535);
    f.Run(0x02, at(12, 9, 10), {44, 46, 48, 50},
          [&](int i) { return q.LE(i) * 53717.2L / 65535; });
    f.Row(0x03, at(No, 13, 14), q.LE(8) * 100 / 65535.0L);
    f.Run(0x03, at(No, 14, 15), {10, 12}, [&](int i) { return q.P(i); });
    f.Run(0x03, at(No, 16, 17), {14, 24}, [&](int i) { return q.P(i) * 1.3L / 255; });
    f.Row(0x03, at(No, 18, 19), q.s8b(26) * 2.5L / 128);
    f.Row(0x03, at(16, 19, 20), q.P(28) * 10);
    f.Row(0x03, at(17, No, 21), q.LE(29) * 100 / 65535.0L);
    f.Row(0x03, at(No, No, 22), q.LE(33) * 200 / 65535.0L);
    f.Row(0x03, at(18, 20, 23), q.LE(35) / 4.0L);
    f.Row(0x03, at(19, No, No), q.P(37) * 191.4L / 255 - 49);
    // Each step is 1536 / 65536 with 274 taken off at the end: a zero word gives -274 and a full
    // one just under 1262.
    f.Row(0x03, at(20, No, No), q.LE(38) * 1536 / 65536.0L - 274);
    // 1590 treats P[40] to P[43] as four s8b bytes, while 1592 and 1593 take P[40] alone as an
    // unsigned byte from -96 to 96. The byte 0xFF is 0 in the first reading and 96 in the second.
    f.Run(0x03, at(21, No, No), {40, 41, 42, 43}, [&](int i) { return q.s8b(i) * 96 / 128.0L; });
    f.Row(0x03, at(No, 21, 24), q.P(40) * 192 / 255.0L - 96);
    f.Row(0x03, at(25, 22, 25), q.P(48) * 319 / 255.0L);
    f.Row(0x04, at(No, 23, 26), q.s16(6) * 1536 / 32767.0L);
    f.Row(0x04, at(26, 24, 27), q.s16(10) * 1536 / 32767.0L);
    f.Row(0x04, at(No, 25, 28), q.s16(14) * 1536 / 32767.0L);
    f.Run(0x04, at(No, 26, 29), {28, 29, 30, 31},
          [&](int i) { return q.P(i) * 193.1L / 255 - 192.3L; });
    f.Run(0x05, at(27, No, No), {18, 20, 22, 24, 34, 36, 38, 40, 50, 52},
          [&](int i) { return q.LE(i); });
    f.Run(0x06, at(No, 30, No), {6, 8, 10, 12}, [&](int i) { return q.LE(i) * 480 / 65535.0L; });
    f.Run(0x06, at(No, 34, No), {14, 16}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
    f.Row(0x06, at(No, 36, No), q.P(18) * 100 / 255.0L);
    // This pair ends at 319.942, while the pair at P[14] and P[16] ends at 320. The single byte at
    // P[18] lies between them, which is why this pair starts at an odd position.
    f.Run(0x06, at(No, 37, No), {19, 21}, [&](int i) { return q.LE(i) * 319.942L / 65535; });
    f.Row(0x08, at(37, No, No), q.s16(12) * 50 / 32767.0L);
    f.Run(0x80, at(38, No, No), {6, 8}, [&](int i) { return q.LE(i) * 319.5L / 65535; });
    f.Row(0x80, at(40, No, No), q.s16(10) * 50 / 32767.0L);
    // The offset is 51 here and 50 in the 61 91 row of 1581 and 1582, so a full word gives 49 and
    // not 50.
    f.Row(0x91, at(No, 39, 33), q.LE(22) * 100 / 65535.0L - 51);
    f.Row(0x95, at(No, 40, 34), q.LE(10) * 512 / 65535.0L - 256);
    f.Row(0x95, at(No, 41, 35), q.LE(12) * 100 / 65535.0L);
    f.Row(0x95, at(No, 42, 36), q.LE(14) * 100 / 65535.0L - 51);
    f.Row(0x95, at(No, 43, 37), -q.P(16) * 95.7L / 255 - 41.1L);
    f.Row(0x95, at(No, 44, 38), q.LE(24) * 640 / 65535.0L);
    // 1592 has a row for each of the words at P[24], P[26], P[28] and P[30]. 1593 has none for
    // P[26], which is why the four are split over three lines.
    f.Row(0x95, at(No, 45, No), q.LE(26) * 640 / 65535.0L);
    f.Run(0x95, at(No, 46, 39), {28, 30}, [&](int i) { return q.LE(i) * 640 / 65535.0L; });
    f.Row(0x95, at(No, 48, No), q.s16(49) * 99.9L / 32767);
    f.Flags(q, 0x96, at(No, 49, No), 10, {0x01});
    f.Flags(q, 0x96, at(No, 50, No), 11, {0x01});
    f.Row(0x96, at(No, 51, 41), q.LE(12) * 319.8L / 65535);
    f.Flags(q, 0x96, at(No, 52, 42), 14, {0x01});
    f.Row(0x96, at(No, 53, 43), q.LE(15) * 319.8L / 65535);
    CheckFormulas("CanEngineV2V4V5", types[column], q, f.rows);
  }
}

TEST(HyundaiCanEngines, Engine1527Formulas) {
  const Pattern q;
  Formulas f;
  // The flags of 61 01 take rows 0 to 9 in this type, ahead of the scaled values, unlike in 1590,
  // 1592 and 1593, where they come last.
  f.Flags(q, 0x01, 0, 8, {0x10, 0x08});
  f.Flags(q, 0x01, 2, 9, {0x10, 0x08, 0x01});
  f.Flags(q, 0x01, 5, 10, {0x20, 0x10, 0x01});
  f.Flags(q, 0x01, 8, 11, {0x01});
  f.Flags(q, 0x01, 9, 12, {0x40});
  f.Row(0x02, 10, q.LE(8) / 10.0L);
  f.Row(0x02, 11, q.LE(16) * 2560 / 65535.0L);
  f.Row(0x02, 12, q.P(29) * 40);
  f.Row(0x02, 13, q.P(31) * 17.37L / 255);
  f.Row(0x02, 14, q.P(35) * 191.4L / 255 - 49);
  f.Row(0x02, 15, q.P(39) * 100 / 255.0L);
  f.Run(0x03, 16, {7, 9}, [&](int i) { return q.P(i) * 100 / 255.0L; });
  f.Run(0x03, 18, {14, 15, 24, 25}, [&](int i) { return q.P(i) * 1.27L / 255 - 1.17L; });
  f.Row(0x03, 22, q.P(28) * 10);
  f.Run(0x03, 23, {40, 41, 42, 43, 44, 45}, [&](int i) { return q.s8b(i) * 96 / 128.0L; });
  f.Row(0x03, 29, q.P(48) * 319 / 255.0L);
  f.Run(0x04, 30, {7, 9}, [&](int i) { return q.P(i) * 2 / 255.0L; });
  f.Run(0x04, 32, {10, 12}, [&](int i) { return q.s16(i) * 1536 / 32767.0L; });
  f.Run(0x04, 34, {28, 29, 30, 31, 32, 33}, [&](int i) { return q.P(i) * 191.4L / 255; });
  f.Run(0x06, 40, {6, 8, 10}, [&](int i) { return q.LE(i) * 480 / 65535.0L; });
  f.Run(0x06, 43, {14, 16}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Flags(q, 0x9B, 45, 7, {0x08, 0x04});
  f.Flags(q, 0x9B, 47, 8, {0x02});
  f.Flags(q, 0x9B, 48, 9, {0x10});
  f.Row(0x9B, 49, q.P(13));
  // The words from P[16] to P[30] alternate between the scales 127.9 and 205, so they are listed
  // singly and not as a Run.
  f.Row(0x9B, 50, q.LE(16) * 127.9L / 65535);
  f.Row(0x9B, 51, q.LE(18) * 205 / 65535.0L);
  f.Row(0x9B, 52, q.LE(20) * 127.9L / 65535);
  f.Row(0x9B, 53, q.LE(22) * 205 / 65535.0L);
  f.Row(0x9B, 54, q.LE(24) * 127.9L / 65535);
  f.Row(0x9B, 55, q.LE(26) * 205 / 65535.0L);
  f.Row(0x9B, 56, q.LE(28) * 127.9L / 65535);
  f.Row(0x9B, 57, q.LE(30) * 205 / 65535.0L);
  f.Run(0x9B, 58, {36, 37, 38, 39, 40, 41, 42, 43}, [&](int i) { return q.P(i); });
  f.Row(0x9B, 66, q.P(57) * 200 / 255.0L - 101);
  f.Row(0x9B, 67, q.P(58) * 63.8L / 255 - 33);
  f.Row(0x9B, 68, q.P(59) * 100 / 255.0L);
  // Each step is 8192 / 65536 = 0.125, so the row spans -4098 to 65535 / 8 - 4098 = 4093.875.
  f.Row(0x9B, 69, q.LE(60) * 8192 / 65536.0L - 4098);
  // The middle two words are crossed: row 71 comes from P[67] and row 72 from P[65].
  // AcceptanceValues checks the same crossing with the small words 1, 2, 3 and 4.
  f.Run(0x9B, 70, {63, 67, 65, 69}, [&](int i) { return q.LE(i) * 512 / 65536.0L - 256; });
  CheckFormulas("Engine1527", 1527, q, f.rows);
}

// One type with 265 rows from 24 identifiers, so the rows are plain numbers without a column
// helper. Rows rise from line to line, and a wrong first row would make two lines overlap or leave
// a gap, which the comparison of row sets or values reveals.
TEST(HyundaiCanEngines, Engine1591Formulas) {
  const Pattern q;
  Formulas f;
  f.Run(0x01, 0, {6, 7}, [&](int i) { return q.P(i) * 17.37L / 255; });
  f.Row(0x01, 2, q.LE(9));
  f.Row(0x01, 3, q.P(11) * 10);
  f.Row(0x01, 4, q.LE(14) / 10.0L);
  f.Row(0x01, 5, q.LE(16) * 320 / 65535.0L);
  f.Row(0x01, 6, q.LE(18) * 2560 / 65535.0L);
  f.Row(0x01, 7, q.LE(25) * 320 / 65535.0L);
  f.Run(0x01, 8, {27, 30}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
  f.Run(0x01, 10, {31, 33}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Run(0x01, 12, {35, 36}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
  f.Row(0x01, 14, q.P(37));
  f.Row(0x01, 15, q.s16(38) * 39.975746L / 32767);
  f.Run(0x02, 16, {6, 8}, [&](int i) { return q.P(i) * 1.33L / 255 - 1.199L; });
  f.Row(0x02, 18, q.LE(10) * 314.57L / 65535);
  f.Row(0x02, 19, q.P(14) * 319 / 255.0L);
  f.Row(0x02, 20, q.LE(15) * 1536 / 65535.0L);
  f.Row(0x02, 21, q.LE(21) * 100 / 65535.0L);
  f.Run(0x02, 22, {24, 26, 28, 30}, [&](int i) { return q.LE(i) * 53717.21L / 65535; });
  f.Flags(q, 0x04, 26, 6, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x04, 30, 7, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x04, 34, 8, {0x08, 0x04, 0x01});
  f.Flags(q, 0x04, 37, 9, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x04, 41, 10, {0x08});
  f.Flags(q, 0x04, 42, 11, {0x04, 0x01});
  f.Flags(q, 0x04, 44, 12, {0x08, 0x04, 0x01});
  f.Flags(q, 0x04, 47, 13, {0x08, 0x01});
  f.Flags(q, 0x04, 49, 15, {0x04, 0x02});
  f.Flags(q, 0x04, 51, 16, {0x02, 0x01});
  f.Flags(q, 0x04, 53, 17, {0x01});
  f.Flags(q, 0x04, 54, 18, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x04, 58, 21, {0x02, 0x01});
  f.Flags(q, 0x04, 60, 23, {0x01});
  f.Flags(q, 0x06, 61, 6, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x06, 65, 7, {0x08});
  f.Flags(q, 0x06, 66, 8, {0x04, 0x02, 0x01});
  f.Flags(q, 0x09, 69, 6, {0x04, 0x02, 0x01});
  f.Row(0x0A, 72, q.s16(6) * 3276.7L / 32767);
  f.Row(0x0A, 73, q.LE(8) / 1000.0L + 6);
  f.Row(0x0A, 74, q.LE(10) / 2.0L - 41);
  f.Run(0x0A, 75, {12, 13}, [&](int i) { return q.P(i); });
  f.Row(0x0A, 77, q.P(14) / 2.0L);
  f.Row(0x0A, 78, q.LE(15) * 100 / 65535.0L);
  f.Row(0x0A, 79, q.LE(17) * 6403 / 65535.0L);
  f.Row(0x0A, 80, q.P(19));
  f.Row(0x10, 81, q.LE(8));
  f.Run(0x10, 82, {20, 21}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
  f.Run(0x11, 84, {7, 8, 9, 10}, [&](int i) { return q.P(i) * 191.5L / 255 - 96.3L; });
  f.Row(0x11, 88, q.P(21));
  f.Row(0x11, 89, q.s16(35));
  f.Row(0x11, 90, q.P(40) - 41);
  f.Run(0x11, 91, {42, 44}, [&](int i) { return q.LE(i) * 5201.2L / 65535; });
  // The first row of a line is the previous first row plus the number of masks there. P[8] has
  // three masks, 0x08, 0x02 and 0x01, so row 101 is followed by 104.
  f.Flags(q, 0x12, 93, 6, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 97, 7, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 101, 8, {0x08, 0x02, 0x01});
  f.Flags(q, 0x12, 104, 9, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 108, 10, {0x02, 0x01});
  f.Flags(q, 0x12, 110, 12, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 114, 13, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 118, 14, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 122, 16, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 126, 17, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 130, 18, {0x02, 0x01});
  f.Flags(q, 0x12, 132, 20, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x12, 136, 21, {0x01});
  f.Row(0x13, 137, q.P(7) * 318.9L / 255);
  f.Row(0x13, 138, q.s16(8) * 1310.7L / 32767);
  // Three signed 32-bit values, low byte first, for rows 139 to 141. Such a value can exceed the
  // 24 bits that a float holds exactly, and then the row is the nearest float.
  f.Run(0x13, 139, {10, 14, 18}, [&](int i) { return q.L32L(i); });
  f.Row(0x14, 142, q.P(14) * 99.5L / 255);
  f.Row(0x14, 143, q.LE(15) * 319.8L / 65535);
  f.Row(0x14, 144, q.P(17) * 510 / 255.0L);
  f.Row(0x14, 145, q.LE(22) * 319.8L / 65535);
  f.Row(0x14, 146, q.P(24) / 10.0L);
  f.Row(0x14, 147, q.s16(33) * 98.3L / 32767);
  f.Row(0x14, 148, q.LE(35) * 319.8L / 65535);
  f.Row(0x14, 149, q.s16(37) * 799.5L / 32767);
  f.Row(0x14, 150, q.P(39));
  f.Run(0x16, 151, {7, 9}, [&](int i) { return q.LE(i); });
  // High byte first, right after two words with the low byte first. Neighbouring bytes of the
  // pattern differ, so reading them in the wrong order would show.
  f.Run(0x16, 153, {11, 13}, [&](int i) { return q.BE(i) * 16 / 65535.0L; });
  f.Row(0x16, 155, q.s16(17) * 50 / 32767.0L);
  f.Run(0x16, 156, {26, 27}, [&](int i) { return q.P(i) * 99.7L / 255; });
  f.Run(0x1B, 158, {6, 8}, [&](int i) { return q.LE(i); });
  f.Run(0x1D, 160, {6, 8, 10, 12, 22, 24, 26, 28}, [&](int i) { return q.LE(i); });
  f.Run(0x1E, 168, {26, 28}, [&](int i) { return q.LE(i); });
  f.Run(0x1F, 170, {6, 8, 10}, [&](int i) { return q.LE(i) * 480 / 65535.0L; });
  f.Run(0x1F, 173, {12, 14}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Row(0x1F, 175, q.P(26) * 99.6L / 255);
  f.Run(0x1F, 176, {27, 29}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Row(0x1F, 178, q.s16(31) * 99.9L / 32767);
  f.Run(0x1F, 179, {33, 35, 37, 39}, [&](int i) { return q.LE(i) * 640 / 65535.0L; });
  f.Row(0x1F, 183, q.P(43));
  f.Row(0x20, 184, q.P(10));
  f.Row(0x20, 185, q.P(11) * 95.6L / 255 + 60);
  f.Row(0x20, 186, -q.P(12) * 95.7L / 255 - 41);
  f.Row(0x20, 187, q.P(15) * 95.6L / 255 + 60);
  f.Row(0x20, 188, -q.P(16) * 95.7L / 255 - 41);
  f.Run(0x20, 189, {19, 21}, [&](int i) { return q.LE(i) * 100 / 65535.0L; });
  f.Row(0x21, 191, q.LE(6) * 100 / 65535.0L);
  f.Row(0x21, 192, q.LE(10) * 5201.2L / 65535);
  f.Run(0x21, 193, {46, 48}, [&](int i) { return q.LE(i) * 475 / 65535.0L; });
  f.Run(0x21, 195, {50, 52}, [&](int i) { return q.s16(i) * 5 / 32767.0L; });
  f.Row(0x21, 197, q.s8b(55) * 99 / 128.0L);
  f.Run(0x21, 198, {56, 58}, [&](int i) { return q.s16(i) * 200 / 32767.0L; });
  f.Run(0x21, 200, {60, 62, 64, 66}, [&](int i) { return q.s16(i) * 4.999852L / 32767; });
  f.Row(0x22, 204, q.P(6) * 191.4L / 255 - 49);
  f.Row(0x22, 205, q.P(7) * 5 / 255.0L);
  f.Row(0x22, 206, q.LE(8) / 2.0L);
  f.Row(0x22, 207, q.LE(10) * 320 / 65535.0L);
  f.Row(0x22, 208, q.P(12));
  f.Row(0x22, 209, q.P(13) * 99.6L / 255);
  f.Row(0x22, 210, q.P(14) / 10.0L);
  f.Row(0x22, 211, q.P(15) * 99.2L / 255);
  f.Run(0x23, 212, {6, 8}, [&](int i) { return q.LE(i) * 347729 / 65535.0L; });
  f.Row(0x23, 214, q.P(11) * 10 / 255.0L);
  // The signed word times 173862 can reach about -5.7 billion, so this product needs 64 bits as
  // well.
  f.Row(0x23, 215, q.s16(12) * 173862 / 32767.0L);
  f.Run(0x23, 216, {16, 18}, [&](int i) { return q.LE(i) * 1536 / 65535.0L; });
  f.Row(0x23, 218, q.P(24) * 127.5L / 255);
  f.Row(0x23, 219, q.LE(25) * 262.14L / 65535);
  f.Run(0x23, 220, {27, 29, 31, 33, 35, 37, 39, 41},
        [&](int i) { return q.LE(i) * 262.1L / 65535; });
  f.Row(0x25, 228, q.P(6) * 191.4L / 255 - 49);
  // The low bit comes first here, so 0x01 of P[7] is row 229 and 0x02 is row 230. The other flag
  // lists of this test go from the high mask down.
  f.Flags(q, 0x25, 229, 7, {0x01, 0x02});
  f.Row(0x25, 231, q.P(9) * 10);
  f.Flags(q, 0x26, 232, 6, {0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x26, 236, 7, {0x08});
  f.Flags(q, 0x26, 237, 8, {0x08, 0x02, 0x01});
  f.Run(0x27, 240, {6, 7}, [&](int i) { return q.P(i) * 127.5L / 255; });
  f.Row(0x27, 242, q.P(8) - 41);
  f.Row(0x27, 243, q.P(9) * 127.5L / 255);
  f.Row(0x27, 244, q.P(10));
  f.Run(0x28, 245, {6, 8}, [&](int i) { return q.LE(i) * 1439.82L / 65535; });
  f.Run(0x28, 247, {10, 12}, [&](int i) { return q.LE(i) * 800 / 65535.0L; });
  f.Row(0x28, 249, q.s16(16) * 104.2L / 32767);
  f.Row(0x28, 250, q.s16(18) * 200 / 32767.0L);
  f.Run(0x28, 251, {20, 22}, [&](int i) { return q.s16(i) * 256 / 32767.0L; });
  // The words at P[24] and P[26] are unsigned, those from P[34] to P[40] signed, and those from
  // P[42] on unsigned again, all divided by 1000. From 0x8000 up the two readings lie 65.536
  // apart, so the runs cannot be joined.
  f.Run(0x28, 253, {24, 26}, [&](int i) { return q.LE(i) / 1000.0L; });
  f.Run(0x28, 255, {34, 36, 38, 40}, [&](int i) { return q.s16(i) / 1000.0L; });
  f.Run(0x28, 259, {42, 44, 46, 48, 50}, [&](int i) { return q.LE(i) / 1000.0L; });
  f.Row(0x28, 264, q.P(58));
  CheckFormulas("Engine1591", 1591, q, f.rows);
}

TEST(HyundaiCanEngines, Engine1594Formulas) {
  const Pattern q;
  // Eight masks, high bit first, for bytes in which each bit has a row. The array behind the list
  // lives as long as this variable, so it can be handed to several calls.
  const std::initializer_list<int> all = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  Formulas f;
  f.Run(0x01, 0, {6, 7}, [&](int i) { return q.P(i) * 17.37L / 255; });
  f.Row(0x01, 2, q.LE(9));
  f.Row(0x01, 3, q.P(11) * 10);
  f.Row(0x01, 4, q.LE(12) * 320 / 65536.0L);
  // Row 4 is divided by 65536, and row 6, with the same factor 320, by 65535. At 0xFFFF they give
  // 319.9951171875 and 320.
  f.Row(0x01, 5, q.LE(14) / 10.0L);
  f.Row(0x01, 6, q.LE(16) * 320 / 65535.0L);
  f.Row(0x01, 7, q.LE(18) * 2560 / 65535.0L);
  f.Row(0x01, 8, q.LE(20) * 4.99L / 65535);
  f.Row(0x01, 9, q.P(22) * 100 / 255.0L);
  f.Row(0x01, 10, q.LE(23) * 100 / 65535.0L);
  f.Row(0x01, 11, q.LE(25) * 320 / 65535.0L);
  f.Row(0x01, 12, q.P(27) * 191.4L / 255 - 49);
  f.Row(0x01, 13, q.LE(28) * 4.99L / 65535);
  f.Row(0x01, 14, q.P(30) * 191.4L / 255 - 49);
  f.Run(0x01, 15, {31, 33}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Run(0x01, 17, {35, 36}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
  f.Run(0x02, 19, {6, 7, 8, 9}, [&](int i) { return q.P(i) * 1.33L / 255 - 1.199L; });
  f.Run(0x02, 23, {10, 12}, [&](int i) { return q.LE(i) * 314.57L / 65535; });
  f.Row(0x02, 25, q.P(14) * 319 / 255.0L);
  f.Row(0x02, 26, q.LE(15) * 1536 / 65535.0L);
  f.Run(0x02, 27, {17, 19, 21}, [&](int i) { return q.LE(i) * 100 / 65535.0L; });
  f.Row(0x02, 30, q.P(23) * 100 / 255.0L);
  f.Flags(q, 0x03, 31, 6, all);
  f.Flags(q, 0x03, 39, 7, all);
  // Masks 0x10, 0x04 and 0x02 of P[8] have no row, so this line makes five rows and the next
  // begins at 52.
  f.Flags(q, 0x03, 47, 8, {0x80, 0x40, 0x20, 0x08, 0x01});
  f.Flags(q, 0x03, 52, 9, all);
  f.Flags(q, 0x04, 60, 6, all);
  f.Flags(q, 0x04, 68, 7, {0x80, 0x40, 0x20, 0x02, 0x01});
  f.Flags(q, 0x04, 73, 8, {0x80, 0x40, 0x20, 0x01});
  f.Flags(q, 0x04, 77, 9, all);
  f.Flags(q, 0x05, 85, 6, all);
  f.Flags(q, 0x05, 93, 7, all);
  f.Flags(q, 0x05, 101, 8, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x05, 108, 9, {0x08, 0x04, 0x02, 0x01});
  f.Row(0x06, 112, q.P(6) * 99.6L / 255);
  f.Run(0x06, 113, {7, 9}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Run(0x06, 115, {11, 12}, [&](int i) { return q.P(i) * 100 / 255.0L; });
  f.Row(0x06, 117, q.P(21) * 191.2L / 255 - 49);
  f.Row(0x06, 118, q.s16(23) * 63.9L / 32767);
  f.Row(0x06, 119, q.LE(25) * 3072.1L / 65535);
  f.Run(0x06, 120, {27, 28, 29, 30}, [&](int i) { return q.P(i) * 10; });
  f.Run(0x06, 124, {31, 33}, [&](int i) { return q.LE(i) * 15.99L / 65535; });
  f.Row(0x06, 126, q.s16(35) * 159.9L / 32767);
  f.Run(0x06, 127, {37, 38}, [&](int i) { return q.s8b(i) * 1.27L / 128; });
  f.Row(0x06, 129, q.LE(39) * 200 / 65535.0L);
  f.Row(0x06, 130, q.P(41));
  f.Row(0x06, 131, q.LE(42) * 4096 / 65536.0L - 2048);
  // From P[44] to P[58] the words alternate between ceilings of 127.92 and 200, and make rows 132
  // to 139.
  f.Row(0x06, 132, q.LE(44) * 127.92L / 65535);
  f.Row(0x06, 133, q.LE(46) * 200 / 65535.0L);
  f.Row(0x06, 134, q.LE(48) * 127.92L / 65535);
  f.Row(0x06, 135, q.LE(50) * 200 / 65535.0L);
  f.Row(0x06, 136, q.LE(52) * 127.92L / 65535);
  f.Row(0x06, 137, q.LE(54) * 200 / 65535.0L);
  f.Row(0x06, 138, q.LE(56) * 127.92L / 65535);
  f.Row(0x06, 139, q.LE(58) * 200 / 65535.0L);
  // Falls from 32 at 0 to 32 - 63.78 = -31.78 at 255.
  f.Row(0x06, 140, 32 - q.P(65) * 63.78L / 255);
  f.Row(0x06, 141, q.P(66) * 100 / 255.0L);
  f.Row(0x06, 142, q.LE(67) * 8192 / 65536.0L - 4098);
  f.Row(0x06, 143, q.P(69) * 13489.25L / 255 - 1321.3L);
  f.Run(0x06, 144, {70, 72, 74, 76}, [&](int i) { return q.LE(i) * 512 / 65536.0L - 256; });
  f.Run(0x06, 148, {78, 79}, [&](int i) { return q.P(i) * 100.04L / 255; });
  f.Row(0x06, 150, q.P(80) * 100 / 255.0L);
  f.Row(0x06, 151, q.LE(82));
  f.Run(0x06, 152, {84, 86, 88, 90}, [&](int i) { return q.LE(i) * 512 / 65536.0L - 256; });
  f.Run(0x06, 156, {92, 93}, [&](int i) { return q.P(i) * 100.04L / 255; });
  f.Run(0x07, 158, {6, 8, 10, 12, 14, 16, 18, 20},
        [&](int i) { return q.LE(i) * 497.6L / 65535; });
  f.Run(0x07, 166, {22, 23, 24, 25, 26, 27, 28, 29},
        [&](int i) { return q.s8b(i) * 96 / 128.0L; });
  f.Row(0x07, 174, q.P(30) * 127500 / 255.0L);
  f.Run(0x07, 175, {43, 45}, [&](int i) { return q.P(i) * 2 / 255.0L; });
  f.Run(0x07, 177, {53, 55}, [&](int i) { return q.s16(i) * 1536 / 32767.0L; });
  // P[69] and P[70] are left out, so the twelve rows 179 to 190 come from two groups of six bytes.
  f.Run(0x07, 179, {63, 64, 65, 66, 67, 68, 71, 72, 73, 74, 75, 76},
        [&](int i) { return q.P(i) * 191.4L / 255; });
  f.Row(0x07, 191, q.P(79));
  f.Row(0x07, 192, q.P(81) * 1275 / 255.0L - 51);
  f.Run(0x07, 193, {82, 84, 86, 88}, [&](int i) { return q.LE(i) * 480 / 65535.0L; });
  f.Run(0x07, 197, {90, 92, 94, 96}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Run(0x08, 201, {6, 7, 8, 9}, [&](int i) { return q.P(i) * 100 / 255.0L; });
  // Fourteen words in three groups, starting at P[18], P[34] and P[50]. The rows run on from 205
  // to 218 without a gap where the bytes have one.
  f.Run(0x08, 205, {18, 20, 22, 24, 26, 28, 34, 36, 38, 40, 42, 44, 50, 52},
        [&](int i) { return q.LE(i); });
  f.Row(0x08, 219, q.P(68) * 100 / 255.0L);
  f.Run(0x08, 220, {69, 70, 71, 72, 73, 74, 75, 76}, [&](int i) { return q.P(i); });
  f.Row(0x08, 228, q.P(77) / 255.0L);
  f.Row(0x0A, 229, q.P(7) * 2 / 255.0L);
  f.Run(0x0A, 230, {8, 10, 12, 14}, [&](int i) { return q.LE(i) * 1024 / 65536.0L; });
  f.Flags(q, 0x0A, 234, 16, {0x01});
  f.Run(0x0B, 235, {6, 8, 10, 12, 14, 16}, [&](int i) { return q.LE(i) * 497.6L / 65535; });
  f.Row(0x0B, 241, q.LE(18) * 1599.08L / 65535);
  f.Run(0x0B, 242, {20, 22}, [&](int i) { return q.LE(i) * 32 / 65535.0L; });
  // 257 / 65535 is 1 / 255, so the row is the word divided by 255 and reaches 257 at 0xFFFF.
  f.Row(0x0B, 244, q.LE(24) * 257 / 65535.0L);
  CheckFormulas("Engine1594", 1594, q, f.rows);
}

TEST(HyundaiCanEngines, Engine1595Formulas) {
  const Pattern q;
  Formulas f;
  f.Flags(q, 0x01, 40, 8, {0x10, 0x08, 0x04});
  f.Flags(q, 0x01, 43, 9, {0x40, 0x10, 0x08, 0x02, 0x01});
  f.Flags(q, 0x01, 48, 10, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x01, 55, 11, {0x01});
  f.Flags(q, 0x01, 56, 12, {0x40, 0x20, 0x01});
  f.Flags(q, 0x01, 59, 13, {0x10, 0x04});
  f.Flags(q, 0x01, 61, 14, {0x04, 0x02, 0x01});
  f.Row(0x02, 0, q.LE(6) * 319.8L / 65535);
  f.Row(0x02, 1, q.LE(8) / 10.0L);
  f.Row(0x02, 2, q.LE(14) * 319.8L / 65535);
  // The divisor is 65535000, so a full word gives 2.56 and not the 2560 that 1597 gets from the
  // same word.
  f.Row(0x02, 3, q.LE(16) * 2560 / 65535000.0L);
  f.Row(0x02, 4, q.LE(18) * 1535.3L / 65535);
  f.Row(0x02, 5, q.P(25) * 5 / 255.0L);
  f.Row(0x02, 6, q.P(26) * 100 / 255.0L);
  f.Row(0x02, 7, q.LE(27) * 100 / 65535.0L);
  f.Row(0x02, 8, q.P(29) * 40);
  f.Row(0x02, 9, q.P(31) * 24 / 255.0L);
  f.Row(0x02, 10, q.P(32) * 100 / 255.0L);
  f.Run(0x02, 11, {33, 35}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
  f.Row(0x02, 13, q.LE(38) * 100 / 65535.0L);
  f.Run(0x02, 14, {44, 46, 48, 50}, [&](int i) { return q.LE(i) * 262.1L / 65535; });
  f.Run(0x03, 18, {6, 8}, [&](int i) { return q.LE(i) * 100 / 65535.0L; });
  // 1.2 is taken off here, while 1526, 1594 and 1598 take off 1.199 from the same kind of byte. At
  // a zero byte the two differ by 0.001.
  f.Run(0x03, 20, {14, 24}, [&](int i) { return q.P(i) * 1.33L / 255 - 1.2L; });
  f.Row(0x03, 22, q.P(28) * 10);
  f.Row(0x03, 23, q.LE(29) * 100 / 65535.0L);
  f.Row(0x03, 24, q.LE(35) / 4.0L);
  f.Row(0x03, 25, q.P(37) * 191.4L / 255 - 49);
  f.Row(0x03, 26, q.LE(38) * 1536 / 65536.0L - 274);
  f.Run(0x03, 27, {40, 41, 42, 43}, [&](int i) { return q.s8b(i) * 96 / 128.0L; });
  f.Row(0x03, 31, q.P(48) * 319 / 255.0L);
  f.Row(0x04, 32, q.LE(6) * 2 / 65535.0L);
  f.Row(0x04, 33, q.s16(10) * 1536 / 32767.0L);
  f.Row(0x04, 34, q.LE(14) * 196.6L / 65535 - 101);
  f.Run(0x04, 35, {28, 29, 30, 31}, [&](int i) { return q.P(i) * 191.4L / 255; });
  // The only row that 61 05 yields for this type. The high byte of the word is P[67], so an answer
  // shorter than 68 bytes gives nothing.
  f.Row(0x05, 39, q.LE(66));
  f.Run(0x08, 64, {6, 8, 10, 12, 14}, [&](int i) { return q.LE(i) / 64.0L; });
  f.Run(0x08, 69, {22, 24}, [&](int i) { return q.s16(i) * 256 / 32767.0L; });
  f.Flags(q, 0x72, 71, 6, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x72, 79, 7, {0x04, 0x02, 0x01});
  f.Row(0x72, 82, q.s16(8) / 10.0L);
  f.Row(0x72, 83, q.LE(10) / 1000.0L + 6);
  // No offset here, while 1591 and 1597 subtract 41 after the same division by 2.
  f.Row(0x72, 84, q.LE(12) / 2.0L);
  f.Run(0x72, 85, {14, 15}, [&](int i) { return q.P(i); });
  f.Row(0x72, 87, q.P(16) * 12.75L / 255);
  f.Row(0x72, 88, q.P(17));
  f.Row(0x72, 89, q.s16(18) * 1277.96L / 32767);
  f.Row(0x72, 90, q.LE(20) * 314.6L / 65535);
  f.Row(0x72, 91, q.LE(22) * 100 / 65535.0L);
  f.Row(0x72, 92, q.LE(24) * 6403 / 65535.0L);
  f.Row(0x72, 93, q.P(26));
  f.Flags(q, 0x72, 94, 27, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x72, 102, 28, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  f.Row(0x72, 109, q.LE(33));
  // One decoding for the three types of the controller.
  CheckFormulas("Engine1595", 1595, q, f.rows);
  CheckFormulas("Engine1524", 1524, q, f.rows);
  CheckFormulas("Engine1529", 1529, q, f.rows);
}

TEST(HyundaiCanEngines, Engine1597Formulas) {
  const Pattern q;
  Formulas f;
  f.Flags(q, 0x01, 75, 8, {0x10, 0x08, 0x01});
  f.Flags(q, 0x01, 78, 9, {0x40, 0x02, 0x01});
  f.Flags(q, 0x01, 81, 10, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x01, 88, 11, {0x01});
  f.Flags(q, 0x01, 89, 12, {0x40, 0x20, 0x01});
  f.Flags(q, 0x01, 92, 13, {0x10, 0x04});
  f.Flags(q, 0x01, 94, 14, {0x10, 0x04, 0x01});
  f.Row(0x02, 0, q.LE(14) * 319.8L / 65535);
  f.Row(0x02, 1, q.LE(16) * 2560 / 65535.0L);
  // Several position lists of this type are out of byte order, and the order is what assigns the
  // rows: P[35] is row 2, P[33] row 3 and P[34] row 4. Sorting such a list would swap values
  // between rows.
  f.Run(0x02, 2, {35, 33, 34}, [&](int i) { return q.P(i) * 191.4L / 255 - 49; });
  f.Row(0x02, 5, q.LE(18) * 1535.3L / 65535);
  f.Row(0x02, 6, q.P(26) * 100 / 255.0L);
  f.Row(0x02, 7, q.LE(38) * 100 / 65535.0L);
  f.Row(0x02, 8, q.P(31) * 17.4L / 255);
  f.Run(0x02, 9, {44, 46, 48, 50}, [&](int i) { return q.LE(i) * 53717.2L / 65535; });
  f.Row(0x03, 13, q.LE(7) * 100 / 65535.0L);
  f.Row(0x03, 14, q.P(48) * 319 / 255.0L);
  f.Row(0x03, 15, q.LE(35) / 4.0L);
  f.Row(0x03, 16, q.P(12) * 10);
  f.Row(0x03, 17, q.P(37) * 191.4L / 255 - 49);
  f.Row(0x03, 18, q.P(40) * 192 / 255.0L - 96);
  f.Row(0x03, 19, q.P(10) * 10);
  // The word at P[6] comes last, as row 22, after those at P[10] and P[14].
  f.Run(0x04, 20, {10, 14, 6}, [&](int i) { return q.s16(i) * 1536 / 32767.0L; });
  f.Run(0x05, 23, {17, 19, 21, 23, 33, 35, 37, 39}, [&](int i) { return q.LE(i); });
  // The fourth word of this scale, at P[6], is not in this run because its row, 38, lies behind
  // the four rows that end at 320.
  f.Run(0x06, 31, {12, 8, 10}, [&](int i) { return q.LE(i) * 480 / 65535.0L; });
  f.Run(0x06, 34, {19, 21, 14, 16}, [&](int i) { return q.LE(i) * 320 / 65535.0L; });
  f.Row(0x06, 38, q.LE(6) * 480 / 65535.0L);
  f.Row(0x06, 39, q.P(18) * 100 / 255.0L);
  f.Flags(q, 0x0A, 40, 6, {0x01});
  f.Row(0x0A, 41, q.s16(8) / 10.0L);
  f.Row(0x0A, 42, q.LE(10) / 1000.0L + 6);
  f.Row(0x0A, 43, q.LE(12) / 2.0L - 41);
  f.Run(0x0A, 44, {14, 15}, [&](int i) { return q.P(i); });
  f.Row(0x0A, 46, q.P(16) / 20.0L);
  f.Row(0x0A, 47, q.LE(22) * 100 / 65535.0L);
  f.Row(0x0A, 48, q.LE(24) * 6403 / 65535.0L);
  f.Row(0x0A, 49, q.P(26));
  f.Flags(q, 0x0A, 50, 35, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
  f.Flags(q, 0x0A, 56, 36, {0x02, 0x01});
  f.Row(0x95, 58, q.LE(10) * 512 / 65535.0L - 256);
  f.Row(0x95, 59, q.LE(12) * 100 / 65535.0L);
  f.Row(0x95, 60, q.LE(14) * 100 / 65535.0L - 50);
  // A whole word falls from -41 to -136.7 here, while 1592 and 1593 use the single byte P[16] and
  // start at -41.1.
  f.Row(0x95, 61, -41 - q.LE(16) * 95.7L / 65535);
  // The last word starts at P[31], not at P[30] as in 1592 and 1593, so the positions are not
  // evenly spaced and byte 30 belongs to no row.
  f.Run(0x95, 62, {24, 26, 28, 31}, [&](int i) { return q.LE(i) * 640 / 65535.0L; });
  f.Row(0x95, 66, q.s16(49) * 99.9L / 32767);
  // The row numbers of 61 96 do not follow the byte positions: the flag of P[7] is row 73, that of
  // P[8] row 70 and that of P[9] row 68.
  f.Row(0x96, 67, q.LE(15) * 319.8L / 65535);
  f.Flags(q, 0x96, 68, 9, {0x01});
  f.Flags(q, 0x96, 69, 11, {0x01});
  f.Flags(q, 0x96, 70, 8, {0x01});
  f.Flags(q, 0x96, 71, 14, {0x01});
  f.Row(0x96, 72, q.P(41) * 102 / 255.0L);
  f.Flags(q, 0x96, 73, 7, {0x01});
  f.Flags(q, 0x96, 74, 10, {0x01});
  CheckFormulas("Engine1597", 1597, q, f.rows);
}

TEST(HyundaiCanEngines, LocalIdentifiersTogetherWriteEveryRowOnce) {
  // The counts have to agree with the formula tests: 1594 ends at row 244 there and so counts 245
  // here. 1526 and 1528 count 99 and 126, the difference being the 27 extra rows. A row added to a
  // decoder needs its count raised here, and a new block needs its identifier added.
  CheckLocalIdentifiers({
      {1598, 115, {0x01, 0x02, 0x04, 0x10, 0x11, 0x14, 0x16, 0x19, 0x1B, 0x1C, 0x1D, 0x1F, 0x20}},
      {1599, 125,
       {0x01, 0x02, 0x04, 0x06, 0x09, 0x0A, 0x10, 0x11, 0x14, 0x16, 0x1B, 0x1D, 0x1F, 0x20, 0x23}},
      {1580, 112, {0x01, 0x02, 0x04, 0x09, 0x0A, 0x10, 0x11, 0x14, 0x16, 0x1B, 0x1D, 0x1F, 0x20}},
      {1526, 99, {0x01, 0x02, 0x03, 0x04, 0x10, 0x11, 0x14, 0x16, 0x1B, 0x1D, 0x1F, 0x20}},
      {1528, 126,
       {0x01, 0x02, 0x03, 0x04, 0x09, 0x0A, 0x10, 0x11, 0x14, 0x16, 0x19, 0x1B, 0x1D, 0x1F, 0x20}},
      {1590, 59, {0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x80}},
      {1592, 77, {0x01, 0x02, 0x03, 0x04, 0x06, 0x91, 0x95, 0x96}},
      {1593, 67, {0x01, 0x02, 0x03, 0x04, 0x91, 0x95, 0x96}},
      {1527, 74, {0x01, 0x02, 0x03, 0x04, 0x06, 0x9B}},
      {1591, 265, {0x01, 0x02, 0x04, 0x06, 0x09, 0x0A, 0x10, 0x11, 0x12, 0x13, 0x14, 0x16,
                   0x1B, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x25, 0x26, 0x27, 0x28}},
      {1594, 245, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x0B}},
      {1595, 110, {0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x72}},
      // 1524 and 1529 count 71 rows; 61 72 writes rows 71-109 for them all the same.
      {1524, 110, {0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x72}},
      {1529, 110, {0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x72}},
      {1597, 97, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0A, 0x95, 0x96}},
  });
}

TEST(HyundaiCanEngines, EachBlockNeedsItsLastByte) {
  // For 1591 and 61 21 the last word starts at P[66], so 68 bytes are needed and row 203 is the
  // one lost. For 1527 the word at P[69] feeds row 73, the last entry of its crossed list.
  CheckLastBytes({
      {1598, 0x1C, 49, {83}},
      {1599, 0x11, 46, {69}},
      {1599, 0x23, 43, {124}},
      {1528, 0x20, 27, {125}},
      {1590, 0x05, 54, {36}},
      {1592, 0x02, 52, {12}},
      {1527, 0x9B, 71, {73}},
      {1591, 0x21, 68, {203}},
      {1591, 0x13, 22, {141}},
      {1594, 0x07, 98, {200}},
      {1597, 0x02, 52, {12}},
      {1595, 0x05, 68, {39}},
  });
}

TEST(HyundaiCanEngines, AcceptanceValues) {
  // Rounds a long double once to float, the same step that CheckFormulas applies to its values.
  const auto f = [](long double value) { return static_cast<float>(value); };
  // The 32-bit cases set single bytes to prove their weight: 0x01 in the first byte gives 1, in
  // the last 16777216. 16777217 has no exact float, so the literal and the decoded row both round
  // to the nearest one. The LL in -32768LL * 173862 is needed because the product, about -5.7
  // billion, does not fit an int. For row 255 of 1591 the bytes 0x18 and 0xFC make 0xFC18, which
  // is -1000 as a signed word and -1 after the division by 1000.
  CheckRowsUnflagged({
      {"Engine1591Row139One", 1591, Block(0x13, 22).Set(10, 0x01), 139, 1.0f},
      {"Engine1591Row139MinusOne", 1591,
       Block(0x13, 22).Set(10, 0xFF).Set(11, 0xFF).Set(12, 0xFF).Set(13, 0xFF), 139, -1.0f},
      {"Engine1591Row139Lowest", 1591, Block(0x13, 22).Set(13, 0x80), 139, -2147483648.0f},
      {"Engine1591Row140HighestByteLast", 1591, Block(0x13, 22).Set(17, 0x01), 140, 16777216.0f},
      {"Engine1591Row141NearestFloat", 1591,
       Block(0x13, 22).Set(18, 0x01).Set(19, 0x00).Set(20, 0x00).Set(21, 0x01), 141,
       16777217.0f},
      {"Engine1591Row212ProductPast32Bits", 1591, Block(0x23, 43).Set(6, 0xFF).Set(7, 0xFF), 212,
       347729.0f},
      {"Engine1591Row215SignedProduct", 1591, Block(0x23, 43).Set(12, 0x00).Set(13, 0x80), 215,
       f(-32768LL * 173862 / 32767.0L)},
      {"Engine1591Row151LowByteFirst", 1591, Block(0x16, 28).Set(7, 0x34).Set(8, 0x12), 151,
       4660.0f},
      {"Engine1591Row153HighByteFirst", 1591, Block(0x16, 28).Set(11, 0x12).Set(12, 0x34), 153,
       f(4660 * 16 / 65535.0L)},
      {"Engine1591Row255SignedWord", 1591, Block(0x28, 59).Set(34, 0x18).Set(35, 0xFC), 255,
       -1.0f},
      {"Engine1591Row229LowBitFirst", 1591, Block(0x25, 10).Set(7, 0x03), 229, 1.0f},
      {"Engine1591Row230", 1591, Block(0x25, 10).Set(7, 0x03), 230, 2.0f},
      {"Engine1591Row197S8bOf0x80", 1591, Block(0x21, 68).Set(55, 0x80), 197,
       f(-127 * 99 / 128.0L)},
      {"Engine1591Row197S8bOf0xFF", 1591, Block(0x21, 68).Set(55, 0xFF), 197, 0.0f},
      {"Engine1591Row186NegatedByteZero", 1591, Block(0x20, 23), 186, -41.0f},
      {"Engine1591Row186NegatedByteFull", 1591, Block(0x20, 23).Set(12, 0xFF), 186, f(-136.7L)},
      {"Engine1599Row74HighByteFirst", 1599, Block(0x16, 28).Set(11, 0x12).Set(12, 0x34), 74,
       f(4660 * 16 / 65535.0L)},
      {"Engine1598HasNoHighByteFirstWord", 1598, Block(0x16, 28).Set(11, 0x12).Set(12, 0x34), 74,
       Untouched},
      {"Engine1599Row109ProductPast32Bits", 1599, Block(0x23, 43).Set(6, 0xFF).Set(7, 0xFF), 109,
       347729.0f},
      {"Engine1599Row112SignedProduct", 1599, Block(0x23, 43).Set(13, 0x80), 112,
       f(-32768LL * 173862 / 32767.0L)},
      {"Engine1598Row68S8bOf0x80", 1598, Block(0x16, 28).Set(16, 0x80), 68,
       f(-127 * 2.54L / 128)},
      {"Engine1598Row68S8bOf0xFF", 1598, Block(0x16, 28).Set(16, 0xFF), 68, 0.0f},
      {"Engine1580Row100SignedWordLowest", 1580, Block(0x1F, 44).Set(32, 0x80), 100,
       f(-32768 * 99.9L / 32767)},
      {"Engine1527Row70", 1527, Block(0x9B, 71).Set(63, 1).Set(65, 2).Set(67, 3).Set(69, 4), 70,
       -255.9921875f},
      {"Engine1527Row71WordAt67", 1527,
       Block(0x9B, 71).Set(63, 1).Set(65, 2).Set(67, 3).Set(69, 4), 71, -255.9765625f},
      {"Engine1527Row72WordAt65", 1527,
       Block(0x9B, 71).Set(63, 1).Set(65, 2).Set(67, 3).Set(69, 4), 72, -255.984375f},
      {"Engine1527Row73", 1527, Block(0x9B, 71).Set(63, 1).Set(65, 2).Set(67, 3).Set(69, 4), 73,
       -255.96875f},
      {"Engine1527Row69Offset4098", 1527, Block(0x9B, 71), 69, -4098.0f},
      {"Engine1527Row69Full", 1527, Block(0x9B, 71).Set(60, 0xFF).Set(61, 0xFF), 69, 4093.875f},
      {"Engine1527Row23S8bOf0x80", 1527, Block(0x03, 49).Set(40, 0x80), 23, -95.25f},
      {"Engine1527Row5", 1527, Block(0x01, 13).Set(10, 0xFF), 5, 32.0f},
      {"Engine1595Row3Over65535000", 1595, Block(0x02, 52).Set(16, 0xFF).Set(17, 0xFF), 3,
       f(2.56L)},
      {"Engine1595Row82", 1595, Block(0x72, 35).Set(8, 0xFF).Set(9, 0xFF), 82, f(-0.1L)},
      {"Engine1524Row82", 1524, Block(0x72, 35).Set(8, 0xFF).Set(9, 0xFF), 82, f(-0.1L)},
      {"Engine1529Row109PastTheCount", 1529, Block(0x72, 35).Set(33, 0x02), 109, 2.0f},
      {"Engine1595Row83", 1595, Block(0x72, 35), 83, 6.0f},
      {"Engine1595Row20Minus1p2", 1595, Block(0x03, 49), 20, f(-1.2L)},
      {"Engine1595Row69SignedWordLowest", 1595, Block(0x08, 26).Set(23, 0x80), 69,
       f(-32768 * 256 / 32767.0L)},
      {"Engine1594Row244Times257", 1594, Block(0x0B, 26).Set(24, 0xFF).Set(25, 0xFF), 244,
       257.0f},
      {"Engine1594Row140", 1594, Block(0x06, 94).Set(65, 0xFF), 140, f(-31.78L)},
      {"Engine1594Row142Offset4098", 1594, Block(0x06, 94), 142, -4098.0f},
      {"Engine1594Row143", 1594, Block(0x06, 94), 143, f(-1321.3L)},
      {"Engine1594Row4Over65536", 1594, Block(0x01, 37).Set(12, 0xFF).Set(13, 0xFF), 4,
       f(65535 * 320 / 65536.0L)},
      {"Engine1594Row6Over65535", 1594, Block(0x01, 37).Set(16, 0xFF).Set(17, 0xFF), 6, 320.0f},
      {"Engine1594Row127S8bOf0x80", 1594, Block(0x06, 94).Set(37, 0x80), 127,
       f(-127 * 1.27L / 128)},
      {"Engine1594Row166S8bOf0x7F", 1594, Block(0x07, 98).Set(22, 0x7F), 166, 95.25f},
      {"Engine1597Row65WordAt31", 1597, Block(0x95, 51).Set(31, 0xFF).Set(32, 0xFF), 65, 640.0f},
      {"Engine1597Row65IgnoresByte30", 1597, Block(0x95, 51).Set(30, 0xFF), 65, 0.0f},
      {"Engine1597Row61Zero", 1597, Block(0x95, 51), 61, -41.0f},
      {"Engine1597Row61Full", 1597, Block(0x95, 51).Set(16, 0xFF).Set(17, 0xFF), 61, f(-136.7L)},
      {"Engine1597Row60Minus50", 1597, Block(0x95, 51), 60, -50.0f},
      {"Engine1597Row46", 1597, Block(0x0A, 37).Set(16, 200), 46, 10.0f},
      {"Engine1597Row41", 1597, Block(0x0A, 37).Set(8, 0xFF).Set(9, 0xFF), 41, f(-0.1L)},
      // Constants beside a near neighbour.
      {"Engine1598Row12Minus1p199", 1598, Block(0x02, 31), 12, f(-1.199L)},
      {"Engine1598Row105Over65536", 1598, Block(0x1F, 44).Set(41, 0xFF).Set(42, 0xFF), 105,
       f(65535 * 320 / 65536.0L)},
      {"Engine1528Row122Over65535", 1528, Block(0x1F, 44).Set(41, 0xFF).Set(42, 0xFF), 122,
       320.0f},
      {"Engine1526Row4Over65536", 1526, Block(0x01, 36).Set(16, 0xFF).Set(17, 0xFF), 4,
       f(65535 * 320 / 65536.0L)},
      {"Engine1526Row20TwoBitField", 1526, Block(0x03, 7).Set(6, 0xFF), 20, 3.0f},
      {"Engine1526Row94Zero", 1526, Block(0x20, 27), 94, -41.0f},
      {"Engine1528Row94Full", 1528, Block(0x20, 27).Set(12, 0xFF), 94, f(-136.7L)},
      {"Engine1526Row66SignedWordLowest", 1526, Block(0x16, 29).Set(18, 0x80), 66,
       f(-32768 * 50 / 32767.0L)},
      {"Engine1599Row116Times262p14", 1599, Block(0x23, 43).Set(25, 0xFF).Set(26, 0xFF), 116,
       f(262.14L)},
      {"Engine1599Row117Times262p1", 1599, Block(0x23, 43).Set(27, 0xFF).Set(28, 0xFF), 117,
       f(262.1L)},
      {"Engine1592Row43Minus41p1", 1592, Block(0x95, 51), 43, f(-41.1L)},
      {"Engine1593Row37Minus41p1", 1593, Block(0x95, 51), 37, f(-41.1L)},
      {"Engine1592Row40", 1592, Block(0x95, 51), 40, -256.0f},
      {"Engine1590Row38Times319p5", 1590, Block(0x80, 12).Set(6, 0xFF).Set(7, 0xFF), 38,
       f(319.5L)},
      {"Engine1592Row37Times319p942", 1592, Block(0x06, 23).Set(19, 0xFF).Set(20, 0xFF), 37,
       f(319.942L)},
      {"Engine1593Row41Times319p8", 1593, Block(0x96, 17).Set(12, 0xFF).Set(13, 0xFF), 41,
       f(319.8L)},
      {"Engine1590Row20Offset274", 1590, Block(0x03, 49), 20, -274.0f},
      {"Engine1590Row4Times98p3", 1590, Block(0x02, 51).Set(27, 0xFF).Set(28, 0xFF), 4,
       f(98.3L)},
      {"Engine1593Row4Times100", 1593, Block(0x02, 51).Set(27, 0xFF).Set(28, 0xFF), 4, 100.0f},
      {"Engine1590Row21S8bOf0x80", 1590, Block(0x03, 49).Set(40, 0x80), 21, -95.25f},
      {"Engine1590Row21S8bOf0xFF", 1590, Block(0x03, 49).Set(40, 0xFF), 21, 0.0f},
      {"Engine1592Row18S8bOf0x80", 1592, Block(0x03, 49).Set(26, 0x80), 18,
       f(-127 * 2.5L / 128)},
      {"Engine1592Row21Unsigned", 1592, Block(0x03, 49).Set(40, 0xFF), 21, 96.0f},
      {"Engine1590Row26SignedWordLowest", 1590, Block(0x04, 16).Set(11, 0x80), 26,
       f(-32768 * 1536 / 32767.0L)},
  });
}

// Row 49 of 1590 is the flag 0x20 of P[10], between the flags 0x40 and 0x10.
TEST(HyundaiCanEngines, Engine1590FlagsOfBlock01) {
  // 61 01 gives this type 18 flag rows, 41 to 58. With a single bit set the other 17 must be 0, so
  // a swap with a neighbouring mask would show.
  CheckWholeBlock("Engine1590Row49", 1590, Block(0x01, 15).Set(10, 0x20), 41, 58, {{49, 32.0f}},
                  0.0f);
}

// An answer 61 05 that ends before byte 67 leaves row 39 as it was.
TEST(HyundaiCanEngines, Engine1595ShortBlock05KeepsRow39) {
  DecoderHarness harness;
  // 67 bytes end with P[66], the low byte of the word. A decoder that went on with half a word
  // would write a value here instead of leaving the row alone.
  harness.Decode(1595, Block(0x05, 67).Set(66, 0x01).Build());
  EXPECT_EQ(harness.Row(39), Untouched);
  EXPECT_TRUE(harness.WrittenRows().empty());
  // The same harness now gets both bytes of the word, 1 + 256 * 1 = 257, which shows that the
  // short answer before it did no lasting harm.
  harness.Decode(1595, Block(0x05, 68).Set(66, 0x01).Set(67, 0x01).Build());
  EXPECT_EQ(harness.Row(39), 257.0f);
}

// Local identifiers of a sibling decoder change nothing.
TEST(HyundaiCanEngines, IdentifiersOfOtherTypesChangeNothing) {
  // Among these are identifiers that a related type does handle, such as 0x23 of 1599 tried on
  // 1598, and near neighbours of a known one, such as 0x9A beside the 0x9B of 1527.
  const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> cases = {
      {1598, {0x06, 0x09, 0x0A, 0x23}}, {1580, {0x06, 0x19, 0x1C, 0x23}},
      {1526, {0x09, 0x0A, 0x19}},       {1590, {0x06, 0x91, 0x95, 0x96}},
      {1592, {0x05, 0x08, 0x80}},       {1593, {0x05, 0x06, 0x08, 0x80}},
      {1527, {0x05, 0x9A}},             {1591, {0x03, 0x24}},
      {1594, {0x09}},                   {1595, {0x06, 0x07}},
      {1597, {0x07, 0x08}},
  };
  for (const auto& [type, ids] : cases) {
    for (std::uint8_t id : ids) {
      DecoderHarness harness;
      // 255 bytes with all bits set, so a short answer cannot explain an empty written set.
      harness.Decode(type, Filled(id, 255, 0xFF).Build());
      EXPECT_TRUE(harness.WrittenRows().empty()) << type << " 61 " << int(id);
    }
  }
}

// ------------------------------------------------------------------------------------------------
// What every Hyundai engine decoder shares, K-line and CAN.

const std::vector<std::int32_t> AllTypes = {
    1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513,
    1514, 1515, 1516, 1517, 1518, 1519, 1520, 1521, 1522, 1523, 1581, 1582, 1524, 1526,
    1527, 1528, 1529, 1580, 1590, 1591, 1592, 1593, 1594, 1595, 1597, 1598, 1599};

TEST(HyundaiEngines, IdentificationFillsTheKoreanLabels) {
  for (std::int32_t type : AllTypes) {
    // One harness per type and not per answer: texts from earlier answers stay in place, and the
    // end of the test relies on that.
    DecoderHarness harness;
    // The text starts at P[2]. The slot is not simply the low digit of the identifier: 0x90, 0x92
    // and 0x95 go to slots 0, 2 and 5, but 0x97 goes to 6 and 0x99 to 7, while 0x96 and 0x98 fill
    // none.
    harness.Decode(type, PayloadBuilder({0x5A, 0x90}).Text(2, "KMHDN41BP6U123456").Build());
    EXPECT_EQ(harness.display.identification[0], "KMHDN41BP6U123456") << type;
    // The length 5 has to be given. A string built from the literal alone would stop at the zero
    // byte, CD would never be sent, and the cut at the zero could not be tested.
    harness.Decode(type, PayloadBuilder({0x5A, 0x95}).Text(2, std::string("AB\0CD", 5)).Build());
    EXPECT_EQ(harness.display.identification[5], "AB") << type << ": a zero byte ends the text";
    harness.Decode(type, PayloadBuilder({0x5A, 0x99}).Text(2, "0512").Build());
    EXPECT_EQ(harness.display.identification[7], "0512") << type;
    // Puts a text into slot 2 first, so that the empty text found afterwards can only come from
    // the next answer clearing it.
    harness.Decode(type, PayloadBuilder({0x5A, 0x92}).Text(2, "X").Build());
    harness.Decode(type, PayloadBuilder({0x5A, 0x92}).Build());
    EXPECT_EQ(harness.display.identification[2], "") << type << ": LEN 2 gives the empty text";
    // A copy of all slots, taken before the two unknown identifiers are sent, shows that they
    // neither fill a slot nor disturb one.
    const auto before = harness.display.identification;
    harness.Decode(type, PayloadBuilder({0x5A, 0x98}).Text(2, "NOPE").Build());
    harness.Decode(type, PayloadBuilder({0x5A, 0x96}).Text(2, "NOPE").Build());
    EXPECT_EQ(harness.display.identification, before) << type << ": 5A 98 and 5A 96";
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

TEST(HyundaiEngines, TroubleCodesWithTheEmptyListLine) {
  for (std::int32_t type : AllTypes) {
    DecoderHarness harness;
    // Each entry starts with its four-digit code. 0130 is listed here and 0300 is not, so one
    // answer exercises both the known text and the fallback line for an unknown code.
    harness.dtcTexts = {"0130 Датчик кислорода"};
    // After the count 2 come three bytes per code: two for the number, shown as hex digits, and
    // one for the status. The status 0xA0 is shown as MA and 0x40 as S.
    harness.Decode(type, PayloadBuilder({0x58, 0x02, 0x01, 0x30, 0xA0, 0x03, 0x00, 0x40}).Build());
    EXPECT_EQ(
        harness.display.shownCodes,
        (std::vector<std::string>{"MA : 0130 Датчик кислорода", "S : 0300 - Неизвестная ошибка"}))
        << type;
    // A count of zero leaves a single line saying that no faults were found. Its leading space is
    // part of the text compared.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.stagingCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << type;
  }
}

TEST(HyundaiEngines, NegativeAndOtherAnswersChangeNothing) {
  for (std::int32_t type : AllTypes) {
    DecoderHarness harness;
    // A marker line in place of an empty list, so that a decoder which cleared the codes on an
    // unrelated answer would be noticed.
    harness.display.shownCodes = {"x"};
    // One negative answer, a 61 with identifier 0, and two answers that start with other service
    // bytes. The 61 00 has 200 bytes, more than the longest block needs, so only its identifier
    // can keep it from being decoded.
    for (const auto& answer :
         {PayloadBuilder({0x7F, 0x21, 0x12}), Filled(0x00, 200, 0xFF),
          PayloadBuilder({0x62, 0x01, 0x01, 0xFF, 0xFF}), PayloadBuilder({0x71, 0x12, 0xFF})}) {
      harness.Decode(type, answer.Build());
      // Checked after each answer and not once at the end, since the written set describes one
      // decode.
      EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    }
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{"x"})) << type;
    EXPECT_EQ(harness.display.identification, (std::array<std::string, 8>{})) << type;
  }
}

// ------------------------------------------------------------------------------------------------
// Diesel engines 1583-1586.

constexpr float F(long double value) { return static_cast<float>(value); }

TEST(HyundaiDieselEngines, LocalIdentifiersTogetherWriteEveryRowOnce) {
  // 1583 and 1584 answer to the same eight identifiers, and 1585 and 1586 to the same fourteen.
  // Within each pair the blocks differ, with 51 and 50 rows, and 95 and 119.
  const std::set<int> small = {0x01, 0x02, 0x04, 0x05, 0x06, 0x07, 0x11, 0x17};
  const std::set<int> large = {0x01, 0x02, 0x03, 0x04, 0x06, 0x07, 0x0B,
                               0x0F, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x27};
  const std::vector<Coverage> cases = {
      {1583, 51, small}, {1584, 50, small}, {1585, 95, large}, {1586, 119, large}};
  // The same sweep as CheckLocalIdentifiers, with a fresh harness for each identifier so that a
  // written set belongs to one answer.
  for (const Coverage& c : cases) {
    std::set<int> handled;
    std::multiset<std::size_t> written;
    for (int id = 0; id < 256; ++id) {
      DecoderHarness harness;
      harness.Decode(c.type, Filled(static_cast<std::uint8_t>(id), 255, 0x5A).Build());
      const auto rows = harness.WrittenRows();
      if (!rows.empty()) handled.insert(id);
      // Repeats are kept here, so the size comparison at the end reveals a row that two answers
      // write.
      written.insert(rows.begin(), rows.end());
    }
    EXPECT_EQ(handled, c.localIds) << c.type;
    const auto expected = DecoderHarness::Rows(0, c.paramCount - 1);
    EXPECT_EQ(std::set<std::size_t>(written.begin(), written.end()), expected) << c.type;
    EXPECT_EQ(written.size(), expected.size()) << c.type << ": a row written by two answers";
  }
}

TEST(HyundaiDieselEngines, RowsTakeTheirLayoutFormulas) {
  // Words in these cases have the high byte first: 0x12 then 0x34 gives 4660 for row 49 of 1583.
  // The 32-bit value starts at P[2], so 0x01 in P[4] counts 256. The S8b cases follow the rule of
  // Pattern::s8b, with 0x80 as -127 and 0xFF as 0. P[16] is row 36 in 1583 but row 35 in 1584,
  // which has no row for P[15]. Row 26 of 1585 turns 0xAB into 0x0B, so it keeps the low four
  // bits.
  CheckRowsUnflagged({
      // 1583 and 1584: one layout, two constants and one row apart.
      {"1583Row1", 1583, Block(0x01, 36).Set(7, 0x33), 1, F(51 * 212.5L / 255)},
      {"1584Row1", 1584, Block(0x01, 36).Set(7, 0x33), 1, F(51 * 150.1L / 255)},
      {"1583Row5", 1583, Block(0x01, 36).Set(13, 0x10), 5, F(16 * 202.1L / 255 - 51)},
      {"1583Row7", 1583, Block(0x01, 36).Set(14, 0xFF), 7, 8},
      {"1583Row11", 1583, Block(0x01, 36).Set(15, 0xFF), 11, 32},
      {"1583Row25", 1583, Block(0x01, 36).Set(35, 0xFF), 25, F(212.5L)},
      {"1584Row25", 1584, Block(0x01, 36).Set(35, 0xFF), 25, F(150.1L)},
      {"1583Row30", 1583, Block(0x02, 20).Set(16, 0x00), 30, -32},
      {"1583Row33", 1583, Block(0x02, 20).Set(19, 0xC8), 33, 200},
      {"1583Row35", 1583, Block(0x04, 35).Set(15, 0xFF), 35, 1},
      {"1583Row36", 1583, Block(0x04, 35).Set(16, 0x80), 36, F(128 * 3275.7L / 255)},
      {"1584Row35", 1584, Block(0x04, 35).Set(16, 0x80), 35, F(128 * 3275.7L / 255)},
      {"1584Row36", 1584, Block(0x04, 35).Set(32, 0x00), 36, -34},
      {"1584Row37", 1584, Block(0x04, 35).Set(34, 0xFF), 37, 2},
      {"1583Row39S8bMin", 1583, Block(0x05, 47).Set(36, 0x80), 39, -127},
      {"1583Row39S8bFF", 1583, Block(0x05, 47).Set(36, 0xFF), 39, 0},
      {"1583Row39S8b7F", 1583, Block(0x05, 47).Set(36, 0x7F), 39, 127},
      {"1584Row38S8bMin", 1584, Block(0x05, 47).Set(36, 0x80), 38, -127},
      {"1583Row42", 1583, Block(0x05, 47).Set(45, 0xFF), 42, 499},
      {"1584Row46", 1584, Block(0x06, 27).Set(26, 0xFF), 46, 100},
      {"1583Row49", 1583, Block(0x11, 4).Set(2, 0x12).Set(3, 0x34), 49, 4660},
      {"1584Row49", 1584, Block(0x17, 4).Set(2, 0xFF).Set(3, 0xFF), 49, F(99.9L)},
      // 1585.
      {"1585Row4", 1585, Block(0x01, 36).Set(12, 0xFF), 4, 162},
      {"1585Row26", 1585, Block(0x01, 36).Set(32, 0xAB), 26, 0x0B},
      {"1585Row29", 1585, Block(0x01, 36).Set(35, 0xFF), 29, 2000001},
      {"1585Row32", 1585, Block(0x02, 29).Set(8, 0x64), 32, F(100 * 586.9L / 255 - 57.89L)},
      {"1585Row39", 1585, Block(0x02, 29).Set(17, 0xFF), 39, 1300},
      {"1585Row40", 1585, Block(0x02, 29).Set(18, 0xFF), 40, 100},
      {"1585Row42", 1585, Block(0x02, 29).Set(23, 0x80).Set(24, 0x00), 42, 73},
      {"1585Row43", 1585, Block(0x02, 29).Set(25, 0x00), 43, -41},
      {"1585Row47", 1585, Block(0x03, 51).Set(50, 0x07), 47, 7},
      {"1585Row50", 1585, Block(0x04, 34).Set(18, 0x00), 50, -1000},
      {"1585Row55", 1585, Block(0x06, 37).Set(33, 0xFF), 55, 255 * 7843},
      {"1585Row56", 1585, Block(0x06, 37).Set(35, 0x0B).Set(36, 0x20), 56, F(10.8L)},
      {"1585Row65", 1585, Block(0x07, 38).Set(29, 0x00), 65, -1281},
      {"1585Row69", 1585, Block(0x07, 38).Set(36, 0xFF).Set(37, 0xFF), 69, 100},
      {"1585Row70Plain", 1585, Block(0x0B, 6).Set(4, 0x01), 70, 256},
      {"1585Row70Min", 1585, Block(0x0B, 6).Set(2, 0x80), 70, -2147483648.0f},
      {"1585Row70AllOnes", 1585, Filled(0x0B, 6, 0xFF), 70, -1},
      {"1585Row73Whole", 1585, Block(0x18, 3).Set(2, 0xFF), 73, 255},
      {"1585Row76", 1585, Block(0x1B, 4).Set(2, 0x01).Set(3, 0x01), 76, F(128.5L)},
      {"1585Row78", 1585, Block(0x27, 30).Set(6, 0xFF), 78, 4},
      {"1585Row79S16Min", 1585, Block(0x27, 30).Set(8, 0x80), 79, F(-3276.8L)},
      {"1585Row79S16Max", 1585, Block(0x27, 30).Set(8, 0x7F).Set(9, 0xFF), 79, F(3276.7L)},
      {"1585Row79S16AllOnes", 1585, Block(0x27, 30).Set(8, 0xFF).Set(9, 0xFF), 79, F(-0.1L)},
      {"1585Row81", 1585, Block(0x27, 30).Set(13, 0x02), 81, -40},
      {"1585Row87", 1585, Block(0x27, 30).Set(28, 0xFF), 87, 32},
      {"1585Row94", 1585, Block(0x27, 30).Set(29, 0xFF), 94, 1},
      // 1586.
      {"1586Row1", 1586, Block(0x01, 35).Set(7, 0xFF), 1, 2000001},
      {"1586Row2", 1586, Block(0x01, 35).Set(9, 0xFF), 2, 3276},
      {"1586Row12", 1586, Block(0x01, 35).Set(15, 0xFF), 12, 8},
      {"1586Row25", 1586, Block(0x01, 35).Set(27, 0xFF), 25, 3500},
      {"1586Row44", 1586, Block(0x03, 49).Set(48, 0x00), 44, 99},
      {"1586Row49", 1586, Block(0x04, 34).Set(13, 0xFF), 49, 2000001},
      {"1586Row52", 1586, Block(0x04, 34).Set(18, 0x80), 52, 0},
      {"1586Row62", 1586, Block(0x06, 29).Set(14, 0xFF), 62, 1},
      {"1586Row67", 1586, Block(0x06, 29).Set(28, 0xFF), 67, 99},
      {"1586Row76", 1586, Block(0x07, 23).Set(20, 0xFF), 76, 100},
      {"1586Row77", 1586, Block(0x07, 23).Set(22, 0xFF), 77, 5000},
      {"1586Row78", 1586, Block(0x0B, 6).Set(2, 0x80), 78, -2147483648.0f},
      {"1586Row81Percent", 1586, Block(0x18, 3).Set(2, 0xFF), 81, 100},
      {"1586Row85", 1586, Block(0x27, 31).Set(6, 0xFF), 85, 128},
      {"1586Row92", 1586, Block(0x27, 31).Set(6, 0xFF), 92, 1},
      {"1586Row93", 1586, Block(0x27, 31).Set(7, 0xFF), 93, 4},
      {"1586Row96", 1586, Block(0x27, 31).Set(8, 0x80), 96, F(-3276.8L)},
      {"1586Row102", 1586, Block(0x27, 31).Set(18, 0x80), 102, F(-32768 * 1277.964119L / 32767)},
      {"1586Row103", 1586, Block(0x27, 31).Set(20, 0xFF).Set(21, 0xFF), 103, F(314.6L)},
      {"1586Row104", 1586, Block(0x27, 31).Set(26, 0x2A), 104, 42},
      {"1586Row105", 1586, Block(0x27, 31).Set(27, 0xFF), 105, 128},
      {"1586Row113", 1586, Block(0x27, 31).Set(30, 0xFF), 113, 32},
      {"1586Row118", 1586, Block(0x27, 31).Set(30, 0xFF), 118, 1},
  });
}

// Adds the exact row range of some blocks to the single-row cases above. For 1584 a full byte
// gives 29.75 in row 36, which is 255 / 4 = 63.75 above the -34 expected there for a zero byte.
TEST(HyundaiDieselEngines, BlocksWriteOnlyTheirRows) {
  // 61 04 to 1584 writes rows 34-37; P[15] is not read.
  CheckWholeBlock("1584LocalId04", 1584, Filled(0x04, 35, 0xFF), 34, 37,
                  {{34, 100}, {35, F(3275.7L)}, {36, 29.75f}, {37, 2}}, 0);
  // The same answer gives 255 in row 73 of 1585 and 100 in row 81 of 1586: the first type keeps
  // the byte as it is, the second scales it to a percentage.
  CheckWholeBlock("1585LocalId18", 1585, Block(0x18, 3).Set(2, 0xFF), 73, 73, {{73, 255}}, 0);
  CheckWholeBlock("1586LocalId18", 1586, Block(0x18, 3).Set(2, 0xFF), 81, 81, {{81, 100}}, 0);
  // The same 51 bytes give 1585 two rows, 46 and 47, but 1586 only row 44. The range check proves
  // that 1586 does not write a second one.
  CheckWholeBlock("1585LocalId03", 1585, Filled(0x03, 51, 0xFF), 46, 47, {{46, 1300}, {47, 255}},
                  0);
  CheckWholeBlock("1586LocalId03", 1586, Filled(0x03, 51, 0xFF), 44, 44, {{44, 1300}}, 0);
  // 61 05 belongs to 1583 and 1584, and 61 03 to 1585 and 1586, so each pair is tried with the
  // identifier that only the other pair handles.
  for (const auto& [type, id] : std::vector<std::pair<std::int32_t, std::uint8_t>>{
           {1585, 0x05}, {1586, 0x05}, {1583, 0x03}, {1584, 0x03}}) {
    DecoderHarness harness;
    harness.Decode(type, Filled(id, 60, 0xFF).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type << " 61 " << int(id);
  }
}

TEST(HyundaiDieselEngines, IdentificationAndTroubleCodes) {
  for (std::int32_t type : {1583, 1584, 1585, 1586}) {
    // All answers go through one harness in sequence, so the answer with no codes has to replace
    // the code shown before it.
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x5A, 0x97}).Text(2, "D4FA").Build());
    EXPECT_EQ(harness.display.identification[6], "D4FA") << type;
    harness.dtcTexts = {"0380 Свеча накаливания"};
    // One code, 03 80, with the status 0x80: the number becomes 0380 and finds its text, and the
    // status is shown as M.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0x80, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0380 Свеча накаливания"}))
        << type;
    // This test reads shownCodes, where TroubleCodesWithTheEmptyListLine reads stagingCodes, so
    // between them both lists are checked after a count of zero.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    // The harness reports received rows apart from written ones, and a negative answer must leave
    // both sets empty.
    EXPECT_TRUE(harness.ReceivedRows().empty()) << type;
  }
}

}  // namespace
}  // namespace kovir::hyundai_test
