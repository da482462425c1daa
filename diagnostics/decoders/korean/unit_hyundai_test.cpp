/*
 * Feeds hand-built diagnostic answers to the Hyundai K-line petrol and diesel decoders and
 * compares the parameter rows, identification labels and trouble code lines they leave in a
 * DecoderHarness. Block and Filled build a 61 answer, the harness picks the decoder by numeric
 * engine type, and CheckRows, CheckWholeBlock or CheckFormulas reads the rows back. Row layouts
 * are tested from three sides: which identifiers write which rows, chosen byte values at the edges
 * of a formula, and complete formula lists run over a byte pattern. Float comparisons are exact,
 * so an expected value is either a float literal or a long double expression narrowed to float at
 * the end.
 */
#include "diagnostics/decoders/korean/unit_hyundai.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;

// Marker that a row holds until a decoder writes it. The tests compare rows with it by plain
// equality, so it has to be a value that equals itself, and a row decoded to exactly this number
// would look unwritten to CheckFormulas.
constexpr float Untouched = DecoderHarness::Untouched;

// A 61 answer of `length` payload bytes, zero after the local identifier unless set.
PayloadBuilder Block(std::uint8_t id, std::size_t length) {
  // Indexes into the answer count from the 0x61 byte: P[0] is 0x61, P[1] the local identifier, and
  // data starts at P[2]. The length includes those two bytes, so Block(0x05, 10) has P[9] as its
  // last byte.
  PayloadBuilder answer({0x61, id});
  answer.Length(length);
  return answer;
}

// A 61 answer of `length` payload bytes, every byte after the local identifier `fill`.
PayloadBuilder Filled(std::uint8_t id, std::size_t length, std::uint8_t fill) {
  // The size comes from the highest index set, length - 1, so asking for one byte less really
  // drops the last byte. EachBlockNeedsItsLastByte relies on that. A length of 2 or less gives
  // just the two header bytes.
  PayloadBuilder answer({0x61, id});
  for (std::size_t k = 2; k < length; ++k) answer.Set(k, fill);
  return answer;
}

// One row after one answer: the value the row must hold (Untouched: the row keeps its value).
struct RowCase {
  // Shown in the failure message together with type and row; it has no effect on the decoding.
  const char* name;
  std::int32_t type;
  // Held as a builder and turned into bytes by Build() when the case runs, so a case can start
  // from Block or Filled and override single bytes with Set.
  PayloadBuilder answer;
  std::size_t row;
  // Compared without tolerance. Where the literal would not show its origin, cases write the
  // formula in long double and cast the result once, so the expected value gets one rounding to
  // float.
  float value;
};

// Checks one row per case and says nothing about the other rows the same answer writes;
// CheckWholeBlock and CheckFormulas cover those.
void CheckRows(const std::vector<RowCase>& cases) {
  for (const RowCase& c : cases) {
    // A new harness per case keeps a row written by an earlier case from satisfying a later one,
    // and makes an Untouched expectation meaningful.
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_EQ(harness.Row(c.row), c.value)
        << c.name << " (type " << c.type << ", row " << c.row << ")";
    // Writing a row and flagging it received are tracked separately. These decoders must leave the
    // flags alone even when the answer fills rows.
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.name << ": no row is flagged received";
  }
}

// Every row first..last after one answer, and no other row: `values` for the rows it names,
// `otherwise` for the rest.
void CheckWholeBlock(const char* name, std::int32_t type, const PayloadBuilder& answer,
                     std::size_t first, std::size_t last,
                     const std::map<std::size_t, float>& values, float otherwise) {
  // One harness and one answer, so the written set compared at the end belongs to this answer
  // alone.
  DecoderHarness harness;
  harness.Decode(type, answer.Build());
  for (std::size_t row = first; row <= last; ++row) {
    const auto found = values.find(row);
    // A row missing from `values` falls back to `otherwise`. For a zero block that is 0, so the
    // map needs to list just the rows whose formula has an additive constant, such as -49 or 72.
    const float expected = found != values.end() ? found->second : otherwise;
    EXPECT_EQ(harness.Row(row), expected) << name << " (type " << type << ", row " << row << ")";
  }
  // The loop above would miss a write outside first..last; comparing the written set with the
  // exact range catches it, and also a row inside the range that was skipped.
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(first, last)) << name;
}

// Numbers the values consecutively from `first`: RowsFrom(7, {-49, -49, -49}) gives rows 7, 8 and
// 9. Inserting or removing a value in a list shifts the expected row of everything after it.
std::map<std::size_t, float> RowsFrom(std::size_t first, std::initializer_list<float> values) {
  std::map<std::size_t, float> rows;
  for (float value : values) rows[first++] = value;
  return rows;
}

// map::insert keeps the entry that is already there, so if two parts named the same row the
// earlier part would win silently. Parts must therefore cover separate rows, for example 0-18 from
// one list and 19-24 from the next.
std::map<std::size_t, float> Merge(std::initializer_list<std::map<std::size_t, float>> parts) {
  std::map<std::size_t, float> rows;
  for (const auto& part : parts) rows.insert(part.begin(), part.end());
  return rows;
}

// ------------------------------------------------------------------------------------------------
// Which rows each local identifier writes.

struct Coverage {
  // Engine type handed to the harness, which selects the decoder by it.
  std::int32_t type;
  // Number of rows the type owns. The rows run from 0 without gaps, so 31 means rows 0 to 30.
  std::size_t paramCount;
  // Exact set of second bytes for which a 61 answer writes something. A missing identifier fails
  // the test as much as an extra one.
  std::set<int> localIds;
};

// Over all local identifiers, each decoder writes every row below its type's parameter count
// exactly once, and only the identifiers of its layout write anything.
TEST(HyundaiKLineEngines, LocalIdentifiersTogetherWriteEveryRowOnce) {
  // Names follow the layout versions: v.1 and v.3 answer the same six identifiers, v.2 adds 0x07,
  // and v.4 adds 0x07 and 0x09.
  const std::set<int> v13 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  const std::set<int> v2 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  // In these layouts 0x04 carries the oxygen sensor rows and nothing else (rows 15 and 16 of type
  // 1503), so types without those rows have no 0x04 block at all.
  const std::set<int> v2NoSensor = {0x01, 0x02, 0x03, 0x05, 0x06, 0x07};
  const std::set<int> v4 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09};
  const std::set<int> v4NoSensor = {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09};
  const std::set<int> single = {0x01};
  // Types 1511, 1512 and 1513 repeat the counts and sets of 1503, 1509 and 1510, whose decoders
  // they share. The engines marked `single` receive their whole parameter set in the one 61 01
  // block.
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
  for (const Coverage& c : cases) {
    // `handled` gathers identifiers that wrote at least one row. `written` is a multiset so that a
    // row written under two identifiers stays in it twice.
    std::set<int> handled;
    std::multiset<std::size_t> written;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end. It is narrowed at the call.
    for (int id = 0; id < 256; ++id) {
      DecoderHarness harness;
      // 255 bytes is longer than the longest block read here (162 bytes, types 1517, 1518, 1522
      // and 1523), so an identifier that writes nothing does so because it is not in the layout,
      // not because the answer was short.
      harness.Decode(c.type, Filled(static_cast<std::uint8_t>(id), 255, 0x5A).Build());
      const auto rows = harness.WrittenRows();
      if (!rows.empty()) handled.insert(id);
      written.insert(rows.begin(), rows.end());
    }
    EXPECT_EQ(handled, c.localIds) << c.type;
    const auto expected = DecoderHarness::Rows(0, c.paramCount - 1);
    EXPECT_EQ(std::set<std::size_t>(written.begin(), written.end()), expected) << c.type;
    // The set comparison before this proves that no row is missing or surplus; equal sizes then
    // prove that none came twice. For type 1500, 32 entries over 31 distinct rows would mean two
    // identifiers share a row. A row written twice within one answer does not show, since
    // WrittenRows is itself a set.
    EXPECT_EQ(written.size(), expected.size()) << c.type << ": a row written by two answers";
  }
}

// An answer must carry the block's highest byte for every row to be written; one byte less and
// the rows that read it keep their values.
TEST(HyundaiKLineEngines, EachBlockNeedsItsLastByte) {
  // Length guards work per row, not per block: cutting the last byte must cost exactly the rows
  // that read it. For type 1581 block 0x91, row 34 uses the word in P[22] and P[23], so the length
  // is 24 and 23 bytes lose that row.
  struct Case {
    std::int32_t type;
    std::uint8_t id;
    std::size_t length;  // highest byte read + 1
    // Usually one row, but several flags can share the last byte: rows 57 to 60 of type 1582 are
    // four bits of P[14], so they disappear together.
    std::set<std::size_t> rowsOfLastByte;
  };
  const std::vector<Case> cases = {
      {1522, 0x01, 162, {38}}, {1523, 0x01, 162, {31}}, {1514, 0x01, 78, {18}},
      {1516, 0x01, 78, {14}},  {1519, 0x01, 102, {35}}, {1520, 0x01, 102, {40}},
      {1581, 0x02, 43, {14}},  {1581, 0x03, 48, {26}},  {1581, 0x04, 32, {33}},
      {1582, 0x06, 23, {37}},  {1581, 0x91, 24, {34}},  {1582, 0x01, 15, {57, 58, 59, 60}},
      {1500, 0x04, 14, {12}},  {1508, 0x02, 32, {9}},   {1503, 0x07, 27, {32}},
      {1502, 0x05, 10, {4}},   {1506, 0x06, 14, {14}},  {1508, 0x01, 9, {51}},
  };
  for (const Case& c : cases) {
    // Two separate harnesses, because a shared one would still hold the rows of the full answer
    // when the cut one is decoded.
    DecoderHarness full;
    full.Decode(c.type, Filled(c.id, c.length, 0x01).Build());
    DecoderHarness cut;
    cut.Decode(c.type, Filled(c.id, c.length - 1, 0x01).Build());
    // Rows that the full answer writes and the cut answer does not.
    std::set<std::size_t> missing;
    for (std::size_t row : full.WrittenRows()) {
      if (!cut.WrittenRows().count(row)) missing.insert(row);
    }
    EXPECT_EQ(missing, c.rowsOfLastByte) << c.type << " 61 " << int(c.id);
    // The set difference cannot reveal a row that the cut answer alone writes. The sizes add up
    // only if the rows of the cut answer are a subset of those of the full one.
    EXPECT_EQ(cut.WrittenRows().size() + missing.size(), full.WrittenRows().size())
        << c.type << " 61 " << int(c.id);
  }
}

// ------------------------------------------------------------------------------------------------
// 1.1-1.6 L, layouts v.1 and v.3.

TEST(HyundaiKLineEngines, SmallEngineV1V3Values) {
  // The full word 65535 divided by 65536 stays just under the nominal range: 320 - 320/65536 =
  // 319.9951171875. The Engine1500Row0 case spells out the same number as a literal.
  const float rpmFull = static_cast<float>(65535 * 320 / 65536.0L);
  // Words are little-endian: P[7] = 0x34 and P[8] = 0x12 mean 0x1234. The signed byte behind row 4
  // treats 0x80 as +128, so it gives +95, while 0x81 is -127 and gives -127 * 95 / 128 =
  // -94.2578125. Flag rows keep the weight of their bit instead of becoming 0 or 1, which is why
  // P[2] = 0xFF gives 8 and 16. Row 7 is the one formula that differs between v.1 (255 at full
  // byte) and v.3 (318).
  CheckRows({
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
  // With five bytes the answer ends at P[4]. Row 5 reads the word in P[2] and P[3], 0x8000 * 5 /
  // 65536 = 2.5, and row 1 reads P[4], 255 * 18 / 255 = 18. Rows 3, 2 and 6 need P[5], P[6] and
  // P[7] and must stay as they were.
  DecoderHarness harness;
  harness.Decode(1500, Block(0x03, 5).Set(2, 0x00).Set(3, 0x80).Set(4, 255).Build());
  EXPECT_EQ(harness.Row(5), 2.5f);
  EXPECT_EQ(harness.Row(1), 18.0f);
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{1, 5}));
}

// Identifiers 0x07 and 0x09 belong to the v.2 and v.4 layouts of the same engine sizes, so a
// decoder that fell through to the wrong layout would show up here.
TEST(HyundaiKLineEngines, SmallEngineV1V3IgnoreTheV2Identifiers) {
  for (std::int32_t type : {1500, 1501, 1502, 1504, 1505, 1506}) {
    for (std::uint8_t id : {0x07, 0x09}) {
      DecoderHarness harness;
      // 40 bytes is more than v.2 and v.4 need for these blocks (27 and 16), so an empty result
      // cannot be the length guard at work.
      harness.Decode(type, Filled(id, 40, 0xFF).Build());
      EXPECT_TRUE(harness.WrittenRows().empty()) << type << " 61 " << int(id);
    }
  }
}

// ------------------------------------------------------------------------------------------------
// 1.1-1.6 L, layouts v.2 and v.4.

TEST(HyundaiKLineEngines, SmallEngineV2V4Values) {
  // Returns a new zeroed 61 07 answer at each call, which the cases then alter. Its length of 27
  // is the least that reaches P[26], the highest byte read in this block.
  const auto p07 = [] { return Block(0x07, 27); };
  // The same signed byte form as in v.1 and v.3, here scaled by 96: 0x80 gives +96 and 0x81 gives
  // -95.25. The bytes 10, 20, 30 and 40 in P[20] to P[23] differ so that a row reading its
  // neighbour's byte fails. One P[26] formula, P * 5 - 50, lands in row 27, 31, 28 or 32 depending
  // on the type, because types without certain sensors number their later rows lower.
  CheckRows({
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

// Covers both ways an identifier can be absent: the v.2 types have no 0x09, and the types without
// oxygen sensor rows have no 0x04, including 1513, which goes through the decoder of 1510.
TEST(HyundaiKLineEngines, SmallEngineV2V4IgnoreIdentifiersTheyLack) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
  for (const Case& c : {Case{1503, 0x09}, Case{1509, 0x09}, Case{1510, 0x09}, Case{1511, 0x09},
                        Case{1510, 0x04}, Case{1513, 0x04}, Case{1507, 0x04}}) {
    DecoderHarness harness;
    // At 40 bytes the answer is longer than the 17 that block 0x04 and the 16 that block 0x09
    // need, so length cannot be what stops a write.
    harness.Decode(c.type, Filled(c.id, 40, 0xFF).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type << " 61 " << int(c.id);
  }
}

// ------------------------------------------------------------------------------------------------
// 1.8/2.0 L v.2.

TEST(HyundaiKLineEngines, MidEngineV2ZeroBlock) {
  // With zero data a row shows its additive constant, so the listed rows are those with an offset:
  // -49 for rows 2 and 6, -41 for row 4, +60 for rows 24 and 25, -24 for row 27 and -51 for row
  // 28. The remaining rows are pure scalings or flags and give 0.
  CheckWholeBlock(
      "Engine1522ZeroAfterP1", 1522, Block(0x01, 162), 0, 38,
      {{2, -49.0f}, {6, -49.0f}, {4, -41.0f}, {24, 60.0f}, {25, 60.0f}, {27, -24.0f}, {28, -51.0f}},
      0.0f);
}

TEST(HyundaiKLineEngines, MidEngineV2Values) {
  // A zeroed answer reaching P[161], the highest byte read. Each case sets just the bytes of its
  // own row.
  const auto full = [] { return Block(0x01, 162); };
  // P[59] uses two linear pieces that meet at 128. Up to 127 it is P * 47.6 / 127 - 24, so 127
  // gives 23.6; from 128 on it is (P - 128) * 96.4 / 128 - 72, so 128 drops to -72 and 255 climbs
  // back to 23.646875. The cases sit on both sides of the jump for types 1522 and 1523. P[15] =
  // 0x01 must leave rows 29 and 31 at 0, since the flags there are the bits 0x02, 0x04 and 0x08.
  CheckRows({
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
  // All bits set read differently in signed and unsigned fields. Unsigned words give their full
  // range, such as 262.1, but a signed word of 0xFFFF is -1, so rows 13 and 14 come out as tiny
  // negative numbers and row 16, which adds 1, as 1 - 1/32768. Rows 19 to 24 are flags and show
  // the weight of their own bit.
  CheckWholeBlock(
      "Engine1514FullAfterP1", 1514, Filled(0x01, 78, 0xFF), 0, 24,
      Merge({RowsFrom(0, {25.9f, 142.1f, 142.1f, 120.0f, 120.0f, 4.98046875f, 5205.3f, 255.0f,
                          65535.0f, 65535.0f, 319.9419f, 319.9419f, 262.1f,
                          static_cast<float>(-131.1L / 32768), static_cast<float>(-50.1L / 32768),
                          100.0f, 0.999969482421875f, 100.0f, 262.1f}),
             RowsFrom(19, {1, 1, 4, 2, 4, 8})}),
      0.0f);
  // Row 16 is 1 for zero data because its formula is the signed word / 32768 + 1; rows 1 and 2
  // carry the offset -49.
  CheckWholeBlock("Engine1514ZeroAfterP1", 1514, Block(0x01, 78), 0, 24,
                  {{1, -49.0f}, {2, -49.0f}, {16, 1.0f}}, 0.0f);
  // Type 1516 has fewer rows ahead of that word, so the same formula sits in row 12 here instead
  // of row 16.
  CheckWholeBlock("Engine1516ZeroAfterP1", 1516, Block(0x01, 78), 0, 20,
                  {{1, -49.0f}, {2, -49.0f}, {12, 1.0f}}, 0.0f);
}

TEST(HyundaiKLineEngines, MidEngineV1Values) {
  // Zeroed 61 01 answer of this layout, ending at P[77], the high byte of its last word.
  const auto full = [] { return Block(0x01, 78); };
  // Setting the high byte of a little-endian word to 0x80 over zeros makes the signed minimum
  // -32768: P[54] gives -131.1, and P[62] gives -1 + 1 = 0 in row 16. The scale 319941.9 /
  // 65535000 equals 319.9419 / 65535, and the quotient is written in the first form on purpose to
  // match the layout. Bytes P[44] and P[45] feed row 12 of type 1514 but row 10 of type 1516.
  CheckRows({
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
  // Result of a full word in the rows scaled by 318.9588 / 65535; type 1519 has two such rows, 15
  // and 16.
  const float temperatureWord = 318.9588f;
  // Rows 17 to 22 fall as their byte rises, 72 - P * 95.7 / 255, so a full byte yields the low
  // end, -23.7. Rows 33 and 34 show the two word forms side by side: the signed one reads 0xFFFF
  // as -1, while the unsigned one divides by 65536 and stops just below 100.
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
  // The falling rows sit at their upper end, 72, when the bytes are zero. Rows 25 and 26 start at
  // -132.7 and rows 27 and 28 at -51.
  CheckWholeBlock("Engine1519ZeroAfterP1", 1519, Block(0x01, 102), 0, 42,
                  Merge({{{2, -49.0f}, {4, -49.0f}},
                         RowsFrom(17, {72, 72, 72, 72, 72, 72}),
                         RowsFrom(25, {-132.7f, -132.7f, -51.0f, -51.0f})}),
                  0.0f);
  // The six falling rows start at 15 in type 1521 rather than 17, and this decoder ends at row 33.
  CheckWholeBlock("Engine1521ZeroAfterP1", 1521, Block(0x01, 102), 0, 33,
                  Merge({{{2, -49.0f}, {4, -49.0f}}, RowsFrom(15, {72, 72, 72, 72, 72, 72})}),
                  0.0f);
}

TEST(HyundaiKLineEngines, LargeEngineV1Values) {
  // Zeroed 61 01 answer ending at P[101], the high byte of the last word of the block.
  const auto full = [] { return Block(0x01, 102); };
  // P[77] and P[78] are two separate percentages in type 1520 (128 gives 50, 64 gives 25) but one
  // little-endian word in type 1519, where 0x00 and 0x80 mean 32768. The word in P[13] and P[14]
  // is also scaled by type: full scale is 16383.8 for 1520 and 13347.3 for 1519 and 1521. The
  // shared layout therefore cannot be carried from one type to another without checking these
  // fields.
  CheckRows({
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
  // Zeroed 61 04 answer, long enough to include P[31], the last of the four falling bytes.
  const auto p04 = [] { return Block(0x04, 32); };
  // The signed words here divide by 32767, not 32768, so the maximum is exactly 1536 while the
  // minimum goes slightly past the range, to about -1536.047. Rows 30 to 33 of type 1581 fall from
  // 191.3 as the byte grows and end near -0.3. The word in block 0x91 is centred: zero gives -50
  // and 0xFFFF gives +50. In row 19 of type 1582, P[35] = 0x10 is the low byte, so the result is
  // 16 / 4 = 4.
  CheckRows({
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
  // Full-byte value of the rows that scale by 191.4 / 255 and subtract 49, about 142.4.
  const float warm = static_cast<float>(255 * 191.4L / 255 - 49);
  // Full-byte value of the two rows per type scaled by 1.33 / 255.
  const float lambda = static_cast<float>(255 * 1.33L / 255);
  // The three -49 rows begin at 7 for type 1581 and at 5 for type 1582, because 1581 also decodes
  // P[23] and P[25] into rows 3 and 5, which 1582 lacks.
  CheckWholeBlock("Engine1581Block02Zero", 1581, Block(0x02, 43), 0, 14,
                  RowsFrom(7, {-49, -49, -49}), 0.0f);
  CheckWholeBlock("Engine1582Block02Zero", 1582, Block(0x02, 43), 0, 12,
                  RowsFrom(5, {-49, -49, -49}), 0.0f);
  // Every scale of this block reaches its nominal maximum, since bytes divide by 255 and words by
  // 65535; row 1 is the word / 10, hence 6553.5.
  CheckWholeBlock("Engine1581Block02Full", 1581, Filled(0x02, 43, 0xFF), 0, 14,
                  RowsFrom(0, {319.8f, 6553.5f, 1535.3f, 5.0f, 100.0f, 20.4f, 17.4f, warm, warm,
                               warm, 100.0f, 209.0f, 209.0f, 209.0f, 209.0f}),
                  0.0f);
  CheckWholeBlock("Engine1582Block02Full", 1582, Filled(0x02, 43, 0xFF), 0, 12,
                  RowsFrom(0, {319.8f, 6553.5f, 1535.3f, 100.0f, 17.4f, warm, warm, warm, 100.0f,
                               209.0f, 209.0f, 209.0f, 209.0f}),
                  0.0f);
  // Row 23 is the word / 4, so 0xFFFF gives 16383.75. Row 25 spans -96 to 96 and therefore ends at
  // 96 here.
  CheckWholeBlock("Engine1581Block03Full", 1581, Filled(0x03, 48, 0xFF), 15, 26,
                  RowsFrom(15, {100.0f, 2550.0f, 2550.0f, lambda, lambda, 2550.0f, 100.0f, 100.0f,
                                16383.75f, warm, 96.0f, 319.0f}),
                  0.0f);
  // Zero data leaves two rows with an offset, -49 in row 24 and -96 in row 25.
  CheckWholeBlock("Engine1581Block03Zero", 1581, Block(0x03, 48), 15, 26,
                  {{24, -49.0f}, {25, -96.0f}}, 0.0f);
  // Type 1582 skips three values that 1581 takes from this block (its rows 21, 22 and 24), so nine
  // rows remain and they start at 13.
  CheckWholeBlock(
      "Engine1582Block03Full", 1582, Filled(0x03, 48, 0xFF), 13, 21,
      RowsFrom(13, {100.0f, 2550.0f, 2550.0f, lambda, lambda, 2550.0f, 16383.75f, 96.0f, 319.0f}),
      0.0f);
  // The three signed words read 0xFFFF as -1, which gives -1536 / 32767 rather than a full-scale
  // value. The four byte rows end at 191.3 - 191.6.
  CheckWholeBlock(
      "Engine1581Block04Full", 1581, Filled(0x04, 32, 0xFF), 27, 33,
      Merge(
          {RowsFrom(27, {static_cast<float>(-1536 / 32767.0L), static_cast<float>(-1536 / 32767.0L),
                         static_cast<float>(-1536 / 32767.0L)}),
           RowsFrom(30,
                    {static_cast<float>(191.3L - 191.6L), static_cast<float>(191.3L - 191.6L),
                     static_cast<float>(191.3L - 191.6L), static_cast<float>(191.3L - 191.6L)})}),
      0.0f);
  // Block 0x06 exists for type 1582 and not for 1581.
  CheckWholeBlock("Engine1582Block06Full", 1582, Filled(0x06, 23, 0xFF), 29, 37,
                  RowsFrom(29, {480.0f, 480.0f, 480.0f, 480.0f, 319.942f, 319.942f, 100.0f,
                                319.942f, 319.942f}),
                  0.0f);
  // With all bits set each row shows the mask it was built from. The list goes byte by byte from
  // P[8] to P[14], within a byte from the higher bit to the lower: 16, 8, 4, 1 come from P[8] and
  // the next 128, 64, 2, 1 from P[9].
  CheckWholeBlock("Engine1581Block01Full", 1581, Filled(0x01, 15, 0xFF), 35, 59,
                  RowsFrom(35, {16, 8, 4, 1,  128, 64, 2,  1, 64, 32, 16, 8, 4,
                                2,  1, 1, 64, 32,  1,  16, 4, 16, 4,  2,  1}),
                  0.0f);
  // Same bytes as for 1581 without three flags, 0x04 of P[8] and 0x40 and 0x20 of P[12], so 22
  // rows instead of 25.
  CheckWholeBlock(
      "Engine1582Block01Full", 1582, Filled(0x01, 15, 0xFF), 39, 60,
      RowsFrom(39, {16, 8, 1, 128, 64, 2, 1, 64, 32, 16, 8, 4, 2, 1, 1, 1, 16, 4, 16, 4, 2, 1}),
      0.0f);
}

// Block 0x06 is part of 1582 alone, and neither type has 0x05. The 60 byte answers exceed the
// longest block of these decoders, 48 bytes, which leaves the identifier as the reason for the
// empty result.
TEST(HyundaiKLineEngines, EngineV3And24IgnoreIdentifiersTheyLack) {
  struct Case {
    std::int32_t type;
    std::uint8_t id;
  };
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
  // 73 is odd, so k * 73 modulo 256 does not repeat for 256 consecutive k, and the bytes from
  // index 2 up are all different. A formula that reads the wrong index thus meets another byte
  // value. P(2) is (146 + 41) = 187 and P(3) is 260 & 0xFF = 4. Indexes 0 and 1 stay zero here
  // because the answer has its 0x61 and identifier there.
  Pattern() {
    for (std::size_t k = 2; k < bytes_.size(); ++k) {
      bytes_[k] = static_cast<std::uint8_t>((k * 73 + 41) & 0xFF);
    }
  }
  // A 61 answer with this local identifier and the pattern's bytes after it, 255 bytes long.
  PayloadBuilder Answer(std::uint8_t id) const {
    // Indexes match on both sides: byte k of the answer is P(k) of the pattern. The same data
    // follows whatever identifier is asked for, so blocks differ in what the decoder reads, not in
    // content.
    PayloadBuilder answer({0x61, id});
    for (std::size_t k = 2; k < 255; ++k) answer.Set(k, bytes_[k]);
    return answer;
  }
  // Widened to a signed 64-bit integer so that the products in the expected formulas cannot
  // overflow and the signed forms can go negative.
  std::int64_t P(std::size_t k) const { return bytes_[k]; }
  // Little-endian word whose low byte is at k: LE(2) = 187 + 256 * 4 = 1211. It reads k + 1 too,
  // so k has to stay below 255.
  std::int64_t LE(std::size_t k) const { return P(k) + 256 * P(k + 1); }
  // Two's complement word, where 32768 already counts as negative. LE(8) is 113 + 256 * 186 =
  // 47729, so s16(8) is 47729 - 65536 = -17807, and row 21 of type 1502 is expected at -17807 *
  // 1536 / 32768 = -834.703125.
  std::int64_t s16(std::size_t k) const { return LE(k) >= 32768 ? LE(k) - 65536 : LE(k); }
  // Unlike two's complement, 128 stays +128 and the negative half starts at 129, which becomes
  // -127. P(9) is 186, so s8a(9) is -70 and row 4 of type 1502 comes to -70 * 95 / 128 =
  // -51.953125. Changing the comparison to >= would turn the 0x80 case negative.
  std::int64_t s8a(std::size_t k) const { return P(k) > 128 ? P(k) - 256 : P(k); }

 private:
  // Zero-initialised, since the constructor fills it from index 2 on.
  std::array<std::uint8_t, 256> bytes_{};
};

struct Expected {
  // Local identifier of the answer that carries the row; CheckFormulas collects these to learn
  // which answers to send.
  std::uint8_t id;
  std::size_t row;
  // Kept in long double until CheckFormulas narrows it, so intermediate steps do not add float
  // rounding that would break the exact comparison.
  long double value;
};

// Decodes the pattern answer of every local identifier named, then checks each expected row and
// that no other row was written.
void CheckFormulas(const char* name, std::int32_t type, const Pattern& q,
                   const std::vector<Expected>& rows) {
  // One harness takes all the answers, so the rows of the different blocks pile up in the same
  // table and are checked together at the end.
  DecoderHarness harness;
  // A set, so each identifier is decoded once however many rows name it, and in ascending order
  // whatever the order of the list.
  std::set<std::uint8_t> ids;
  for (const Expected& e : rows) ids.insert(e.id);
  for (std::uint8_t id : ids) harness.Decode(type, q.Answer(id).Build());
  std::set<std::size_t> expectedRows;
  for (const Expected& e : rows) {
    expectedRows.insert(e.row);
    EXPECT_EQ(harness.Row(e.row), static_cast<float>(e.value))
        << name << " row " << e.row << " (61 " << int(e.id) << ")";
  }
  // Each Decode resets the written set, so compare against every row changed from the marker.
  std::set<std::size_t> changed;
  // Scans the whole parameter table, not just the rows of the type, so a stray write past the
  // parameter count is caught as well.
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    if (harness.Row(row) != Untouched) changed.insert(row);
  }
  EXPECT_EQ(changed, expectedRows) << name;
}

TEST(HyundaiKLineEngines, SmallEngineV1V3Formulas) {
  // Both types run on the same bytes, which makes their one difference stand out.
  const Pattern q;
  // Two oxygen sensors, v.1 (1502) and v.3 (1506): the same but for row 7.
  for (std::int32_t type : {1502, 1506}) {
    // P(2) is 187, so v.1 expects 187 itself and v.3 expects 187 * 318 / 255 = 233.2.
    const long double row7 = type == 1502 ? q.P(2) : q.P(2) * 318 / 255.0L;
    // P(3) is 4, so its one set bit is 0x04, which belongs to no row. The six flag rows 26 to 31
    // taken from P(3) must therefore be 0, and a mask one position off would fail.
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

// Type 1508 is not 1503 with rows appended. It drops two v.2 rows (the word at 9 in block 0x05 and
// the word at 2 in block 0x07) and adds three: P(25) in 0x02, the word at 18 in 0x03 and the word
// at 14 in 0x09. That turns 51 rows into 52 and shifts the numbers in between. The row for P(25)
// is number 20, although the rest of block 0x02 fills rows 0 to 9.
TEST(HyundaiKLineEngines, SmallEngineV2V4Formulas) {
  const Pattern q;
  // Gives the masked bit with its weight, 0 or the mask itself, because the decoders store flags
  // that way and do not reduce them to 0 or 1. The later formula tests define the same helper.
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

// The whole layout arrives in block 0x01, so a single answer fills all 39 rows.
TEST(HyundaiKLineEngines, MidEngineV2Formulas) {
  const Pattern q;
  const auto bit = [&q](std::size_t k, int mask) {
    return static_cast<long double>(q.P(k) & mask);
  };
  // P(59) is 252 in the pattern, so this test runs the upper piece: 124 * 96.4 / 128 - 72 =
  // 21.3875. The lower piece is covered by the cases for 0 and 127 in the two MidEngineV2 tests
  // above.
  const long double p59 =
      q.P(59) < 128 ? q.P(59) * 47.6L / 127 - 24 : (q.P(59) - 128) * 96.4L / 128 - 72;
  // Mind the divisors: words here divide by 65535, so a full word reaches its nominal maximum,
  // while the rows with * 5 / 256 stop at 4.98. Swapping 255 for 256 changes the float and fails
  // the exact comparison.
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
  // The pattern exercises both signs of the signed words. s16(53) is 36678 - 65536 = -28858 and
  // s16(61) is -10354, which puts row 16 at about 0.684, while s16(55) is +8664.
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
  // Falling scale: P(38) is 255, which gives 72 - 95.7 = -23.7, and P(39) is 72, which gives about
  // 44.98. Rows 19 to 24 of type 1520 and rows 17 to 22 of type 1519 use it on bytes 38 to 43.
  const auto falling = [&q](std::size_t k) { return 72 - q.P(k) * 95.7L / 255; };
  // The widest decoder of this group, 48 rows. The flags in rows 41 and 42 come from P(99), ahead
  // of those from P(28), P(29) and P(62), so flag rows do not follow byte order.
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
  // Type 1519 has five rows fewer than 1520: it leaves out the words at 32 and 36 and the bytes 63
  // and 64, and joins bytes 77 and 78 into one word. Its word at 13 also has a smaller scale,
  // 13347.3. Both are listed in full so that a change to the code they have in common is checked
  // against each.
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
  // A different falling scale from the one for the 2.7 L engines. P(28) is 37, giving 191.3 - 37 *
  // 191.6 / 255, about 163.5.
  const auto falling = [&q](std::size_t k) { return 191.3L - q.P(k) * 191.6L / 255; };
  // Five answers, 0x01 to 0x04 and 0x91, make up the 60 rows. Row numbers do not follow the
  // identifiers: block 0x01 holds the flags and fills the last rows, 35 to 59.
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
  // Type 1582 adds block 0x06 with nine rows (29 to 37) and drops eight values of 1581: two from
  // block 0x02, three from 0x03 and three flags from 0x01. The net result is 61 rows against 60.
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

const std::vector<std::int32_t> AllTypes = {1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508,
                                            1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517,
                                            1518, 1519, 1520, 1521, 1522, 1523, 1581, 1582};

// The second byte of a 5A answer selects the label, and the mapping is not a plain subtraction:
// 0x90, 0x92 and 0x95 go to labels 0, 2 and 5, but 0x99 goes to label 7, since 0x96 and 0x98 have
// no label.
TEST(HyundaiKLineEngines, IdentificationFillsTheKoreanLabels) {
  for (std::int32_t type : AllTypes) {
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x5A, 0x90}).Text(2, "KMHDN41BP6U123456").Build());
    EXPECT_EQ(harness.display.identification[0], "KMHDN41BP6U123456") << type;
    // The explicit length 5 keeps the zero byte and the CD after it in the string. Built from the
    // bare literal, the text would already stop at AB and the check would prove nothing.
    harness.Decode(type, PayloadBuilder({0x5A, 0x95}).Text(2, std::string("AB\0CD", 5)).Build());
    EXPECT_EQ(harness.display.identification[5], "AB") << type << ": a zero byte ends the text";
    harness.Decode(type, PayloadBuilder({0x5A, 0x99}).Text(2, "0512").Build());
    EXPECT_EQ(harness.display.identification[7], "0512") << type;
    // Label 2 is filled first so that the empty result after the two-byte answer shows it was
    // overwritten, not merely left blank from the start.
    harness.Decode(type, PayloadBuilder({0x5A, 0x92}).Text(2, "X").Build());
    harness.Decode(type, PayloadBuilder({0x5A, 0x92}).Build());
    EXPECT_EQ(harness.display.identification[2], "") << type << ": LEN 2 gives the empty text";
    // A copy of the labels as they stand, with several already filled, so that a write to any of
    // them by the next two answers would be noticed.
    const auto before = harness.display.identification;
    harness.Decode(type, PayloadBuilder({0x5A, 0x98}).Text(2, "NOPE").Build());
    harness.Decode(type, PayloadBuilder({0x5A, 0x96}).Text(2, "NOPE").Build());
    EXPECT_EQ(harness.display.identification, before) << type << ": 5A 98 and 5A 96";
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

TEST(HyundaiKLineEngines, TroubleCodesWithTheEmptyListLine) {
  for (std::int32_t type : AllTypes) {
    DecoderHarness harness;
    harness.dtcTexts = {"0130 Датчик кислорода"};
    // After the 0x58 and the count come three bytes per code: two for the number, shown as four
    // hex digits, and one for status. Status 0xA0 yields the letters MA and 0x40 yields S. The
    // number is looked up at the start of the lines in dtcTexts; 0130 is found, while 0300 is not
    // and gets the fallback text.
    harness.Decode(type, PayloadBuilder({0x58, 0x02, 0x01, 0x30, 0xA0, 0x03, 0x00, 0x40}).Build());
    EXPECT_EQ(
        harness.display.shownCodes,
        (std::vector<std::string>{"MA : 0130 Датчик кислорода", "S : 0300 - Неизвестная ошибка"}))
        << type;
    // A count of zero must replace the two codes of the previous answer with a single line saying
    // that no faults were found. The leading space belongs to that text.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.stagingCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << type;
  }
}

TEST(HyundaiKLineEngines, NegativeAndOtherAnswersChangeNothing) {
  for (std::int32_t type : AllTypes) {
    DecoderHarness harness;
    // A placeholder in the list makes even a clearing of the codes visible, which an empty list
    // would hide.
    harness.display.shownCodes = {"x"};
    // Four kinds of answer to ignore: a negative response (0x7F), a 61 answer with identifier
    // 0x00, which no layout has, and answers whose first byte, 0x62 or 0x71, is not one the
    // decoders handle. The second has 200 data-filled bytes, so its length would pass every guard.
    for (const auto& answer :
         {PayloadBuilder({0x7F, 0x21, 0x12}), Filled(0x00, 200, 0xFF),
          PayloadBuilder({0x62, 0x01, 0x01, 0xFF, 0xFF}), PayloadBuilder({0x71, 0x12, 0xFF})}) {
      harness.Decode(type, answer.Build());
      // Checked inside the loop, because the written set starts over at each Decode and a check
      // after the loop would see the last answer alone.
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
  // Types 1583 and 1584 share these eight identifiers, and 1585 and 1586 share the fourteen below.
  // Blocks 0x05 and 0x11 occur in the small set alone, 0x03 and 0x0B among others in the large
  // one.
  const std::set<int> small = {0x01, 0x02, 0x04, 0x05, 0x06, 0x07, 0x11, 0x17};
  const std::set<int> large = {0x01, 0x02, 0x03, 0x04, 0x06, 0x07, 0x0B,
                               0x0F, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x27};
  const std::vector<Coverage> cases = {
      {1583, 51, small}, {1584, 50, small}, {1585, 95, large}, {1586, 119, large}};
  // Same method as for the K-line petrol types: try all 256 identifiers with full-length answers,
  // then compare identifiers, rows and the total number of writes.
  for (const Coverage& c : cases) {
    std::set<int> handled;
    std::multiset<std::size_t> written;
    for (int id = 0; id < 256; ++id) {
      DecoderHarness harness;
      harness.Decode(c.type, Filled(static_cast<std::uint8_t>(id), 255, 0x5A).Build());
      const auto rows = harness.WrittenRows();
      if (!rows.empty()) handled.insert(id);
      written.insert(rows.begin(), rows.end());
    }
    EXPECT_EQ(handled, c.localIds) << c.type;
    const auto expected = DecoderHarness::Rows(0, c.paramCount - 1);
    EXPECT_EQ(std::set<std::size_t>(written.begin(), written.end()), expected) << c.type;
    // Fails when two identifiers write the same row, which the set comparison above cannot tell.
    EXPECT_EQ(written.size(), expected.size()) << c.type << ": a row written by two answers";
  }
}

TEST(HyundaiDieselEngines, RowsTakeTheirLayoutFormulas) {
  // Words here are big-endian, unlike the petrol layouts: 0x12, 0x34 in P[2] and P[3] is 4660. The
  // signed byte in block 0x05 is a form of its own, with 0x7F = 127, 0x80 = -127 and 0xFF = 0,
  // that is P - 255 from 128 up. Block 0x0B starts with a signed 32-bit value, so P[4] = 1 alone
  // is 256 and P[2] = 0x80 alone is -2147483648. Type 1584 has one row fewer than 1583, so after
  // row 34 the same value sits one row lower: 36 becomes 35, 39 becomes 38.
  CheckRows({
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

TEST(HyundaiDieselEngines, BlocksWriteOnlyTheirRows) {
  // 61 04 to 1584 writes rows 34-37; P[15] is not read.
  CheckWholeBlock("1584LocalId04", 1584, Filled(0x04, 35, 0xFF), 34, 37,
                  {{34, 100}, {35, F(3275.7L)}, {36, 29.75f}, {37, 2}}, 0);
  // Block 0x18 is one byte in both large types, yet 1585 stores it as it is, 255, and 1586 scales
  // it to a percentage, 100. The next check is the counterpart.
  CheckWholeBlock("1585LocalId18", 1585, Block(0x18, 3).Set(2, 0xFF), 73, 73, {{73, 255}}, 0);
  CheckWholeBlock("1586LocalId18", 1586, Block(0x18, 3).Set(2, 0xFF), 81, 81, {{81, 100}}, 0);
  // Type 1585 takes two rows from block 0x03, the second from P[50]; type 1586 takes one and
  // ignores the rest of the same 51 bytes.
  CheckWholeBlock("1585LocalId03", 1585, Filled(0x03, 51, 0xFF), 46, 47, {{46, 1300}, {47, 255}},
                  0);
  CheckWholeBlock("1586LocalId03", 1586, Filled(0x03, 51, 0xFF), 44, 44, {{44, 1300}}, 0);
  // Identifiers that the other pair of diesel types does use: 0x05 belongs to 1583 and 1584, 0x03
  // to 1585 and 1586. At 60 bytes the answers are longer than those blocks (47 and 51), so a
  // decoder mixing up the two layouts would write rows here.
  for (const auto& [type, id] : std::vector<std::pair<std::int32_t, std::uint8_t>>{
           {1585, 0x05}, {1586, 0x05}, {1583, 0x03}, {1584, 0x03}}) {
    DecoderHarness harness;
    harness.Decode(type, Filled(id, 60, 0xFF).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type << " 61 " << int(id);
  }
}

// One harness per type goes through all the answer kinds in turn, so the later checks also show
// that an answer replaces what an earlier one displayed.
TEST(HyundaiDieselEngines, IdentificationAndTroubleCodes) {
  for (std::int32_t type : {1583, 1584, 1585, 1586}) {
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x5A, 0x97}).Text(2, "D4FA").Build());
    EXPECT_EQ(harness.display.identification[6], "D4FA") << type;
    harness.dtcTexts = {"0380 Свеча накаливания"};
    // One code with status 0x80, which yields the single letter M; together with the petrol test,
    // where 0xA0 gives MA, it ties the letter A to bit 0x20.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x03, 0x80, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0380 Свеча накаливания"}))
        << type;
    // The shown list has to hold the single no-faults line afterwards, with the earlier code gone.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, (std::vector<std::string>{" Ошибки не обнаружены"}))
        << type;
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    // Holds for the negative response just decoded, since the written set starts afresh with each
    // Decode.
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << type;
  }
}

}  // namespace
}  // namespace kovir
