/*
 * Feeds hand-built ECU answers to the engine decoders 1100, 1101 and 1102 and the gearbox decoder
 * 1110, then checks which rows changed, their values, which rows are flagged received and which
 * trouble codes are shown. Engine values arrive as 62 answers holding a two-byte identifier,
 * gearbox values as one long 61 block. Both are built by small helpers and run through a
 * DecoderHarness, which records the effects of decoding. Value tables take a fresh harness per
 * case, while several trouble code tests send a series of answers to one harness, because what an
 * answer leaves alone matters as much as what it replaces.
 */
#include "diagnostics/decoders/japanese/unit_nissan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir {
namespace {

using testing::DecoderHarness;
using testing::PayloadBuilder;

// A 61 answer with every byte up to `length` - 1 present and zero unless set.
PayloadBuilder Block(std::uint8_t id, std::size_t length) {
  // Indexes count from the service byte, so Set(17, x) fills b17 of the whole answer and the first
  // byte after the block id is b2.
  PayloadBuilder answer({0x61, id});
  answer.Length(length);
  return answer;
}

// One decoded row: the answer, the row and its expected value (Untouched: the row keeps its
// value).
struct RowCase {
  // Printed when the case fails; it spells out the conversion under test, with bN for the byte at
  // index N of the answer.
  const char* name;
  std::int32_t type;
  PayloadBuilder answer;
  // Row numbers belong to the ECU type: the same identifier can land in different rows on
  // different types.
  std::size_t row;
  float value;
};

// A fresh harness per case keeps a row written by an earlier case from satisfying a later one.
void ExpectRows(const std::vector<RowCase>& cases) {
  for (const RowCase& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    // An untouched row must still hold the marker exactly, while converted values get the few-ULP
    // tolerance of EXPECT_FLOAT_EQ, since factors such as 0.0049 have no exact binary form. The
    // comparison relies on the marker being equal to itself, so it cannot be NaN.
    if (c.value == DecoderHarness::Untouched) {
      EXPECT_EQ(harness.Row(c.row), c.value) << c.name;
    } else {
      EXPECT_FLOAT_EQ(harness.Row(c.row), c.value) << c.name;
    }
  }
}

// ----- Engines ----------------------------------------------------------------------------------

PayloadBuilder Data(std::uint16_t identifier, std::initializer_list<std::uint8_t> data) {
  // 62 is the positive answer to service 22 and repeats the requested identifier, high byte first:
  // 0x1279 becomes 62 12 79.
  PayloadBuilder answer({0x62, static_cast<std::uint8_t>(identifier >> 8),
                         static_cast<std::uint8_t>(identifier & 0xFF)});
  // Data starts right after the identifier, hence b3 in the case names. An empty list gives a bare
  // three-byte answer, which the cases for missing data use.
  std::size_t k = 3;
  for (std::uint8_t byte : data) answer.Set(k++, byte);
  return answer;
}

// Every row of an engine is written by exactly one identifier; 1279 is the one identifier
// that writes two.
TEST(NissanEngine, EveryRowIsWrittenByExactlyOneIdentifier) {
  // Maps each engine type to its highest row number; rows count from 0, so 292 stands for 293
  // rows.
  for (const auto& [type, lastRow] : std::map<std::int32_t, std::size_t>{
           {1100, 292}, {1101, 292}, {1102, 220}}) {
    std::map<std::size_t, int> writers;
    std::vector<int> twoRowIdentifiers;
    // The sweep also takes in identifiers that have no row, so a stray write from one of them
    // shows up as a second writer or an extra row.
    for (int identifier = 0x1000; identifier <= 0x14FF; ++identifier) {
      // With a new harness for each identifier, WrittenRows holds the rows of that identifier
      // alone.
      DecoderHarness harness;
      // Two data bytes are enough for one-byte and two-byte values alike; with one byte the
      // two-byte identifiers would write nothing.
      harness.Decode(type, Data(static_cast<std::uint16_t>(identifier), {0xFF, 0xFF}).Build());
      const auto rows = harness.WrittenRows();
      for (std::size_t row : rows) {
        EXPECT_EQ(writers.count(row), 0u)
            << type << " row " << row << " by " << std::hex << identifier << " and "
            << writers[row];
        writers[row] = identifier;
      }
      // Identifiers 0x13xx spread the bits of one byte over several rows, so a pair of rows is
      // legitimate there and they are left out of this list.
      if (rows.size() == 2 && identifier >> 8 != 0x13) twoRowIdentifiers.push_back(identifier);
    }
    // Together these two checks rule out gaps: row numbers are distinct and start at 0 or above,
    // so lastRow + 1 of them with lastRow as the highest must be exactly 0 to lastRow.
    EXPECT_EQ(writers.size(), lastRow + 1) << type;
    EXPECT_EQ(writers.rbegin()->first, lastRow) << type;
    EXPECT_EQ(twoRowIdentifiers, std::vector<int>{0x1279}) << type;
  }
}

// In the case names w is b3 and b4 as an unsigned number, high byte first, and s16 the same two
// bytes in two's complement. For 1285, 0x8000 is 32768, and 32768 * 1600 / 32768 - 100 gives 1500.
// For 1216, 0x8000 is -32768 and gives -64, while 0x7FFF gives 32767 / 512 = 63.998046875.
TEST(NissanEngine, IdentifierValues) {
  const float U = DecoderHarness::Untouched;
  // The same identifier is repeated across types where they differ: 1117 goes to row 20 on 1100
  // but row 16 on 1102, and 1175 with 255 reads 5 on 1100 but 100 on 1101. A two-byte value with a
  // data byte missing must leave its row alone instead of taking the absent byte as zero.
  ExpectRows({
      {"1101 b3 - 50", 1100, Data(0x1101, {60}), 0, 10},
      {"1101 b3 - 50 on 1102", 1102, Data(0x1101, {60}), 0, 10},
      {"1101 b3 - 50 on 1101", 1101, Data(0x1101, {60}), 0, 10},
      {"1102 b3 * 2", 1100, Data(0x1102, {100}), 1, 200},
      {"1103 b3 * 0.08", 1100, Data(0x1103, {100}), 2, 8},
      {"1107 50 - b3", 1100, Data(0x1107, {60}), 5, -10},
      {"110A 110 - b3", 1102, Data(0x110A, {10}), 8, 100},
      {"110B ignored by 1102", 1102, Data(0x110B, {10}), 9, U},
      {"110C on 1102", 1102, Data(0x110C, {10}), 9, 5},
      {"110D b3 * 12.5", 1100, Data(0x110D, {4}), 11, 50},
      {"1116 second of a range", 1102, Data(0x1116, {50}), 15, 1},
      {"1117 b3 * 100 / 256", 1100, Data(0x1117, {64}), 20, 25},
      {"1117 on 1102", 1102, Data(0x1117, {64}), 16, 25},
      {"1123 b3 / 100", 1100, Data(0x1123, {50}), 30, 0.5f},
      {"112D 0x7F", 1100, Data(0x112D, {0x7F}), 39, 127},
      {"112D 0x80", 1100, Data(0x112D, {0x80}), 39, -128},
      {"112D 0xFF", 1100, Data(0x112D, {0xFF}), 39, -1},
      {"112D 0x80 on 1102", 1102, Data(0x112D, {0x80}), 27, -128},
      {"112D 0x80 on 1101", 1101, Data(0x112D, {0x80}), 39, -128},
      {"1134 b3 * 256", 1100, Data(0x1134, {2}), 46, 512},
      {"1135 b3 * 0.5 - 64", 1100, Data(0x1135, {0}), 47, -64},
      {"1136 b3 - 128", 1100, Data(0x1136, {0}), 48, -128},
      {"113D 112 - b3", 1102, Data(0x113D, {12}), 40, 100},
      {"115C b3 * 4 - 512", 1100, Data(0x115C, {0}), 65, -512},
      {"115C ignored by 1102", 1102, Data(0x115C, {0}), 65, U},
      {"115F b3 * 200 / 256", 1100, Data(0x115F, {128}), 66, 100},
      {"116B b3 * 100 / 255", 1100, Data(0x116B, {255}), 75, 100},
      {"116F b3 * 0.0049 - 0.07", 1100, Data(0x116F, {100}), 78, 0.42f},
      {"1170 b3 * 0.4165", 1100, Data(0x1170, {100}), 79, 41.65f},
      {"1171 on 1101 stays in volts", 1101, Data(0x1171, {255}), 80, 5},
      {"1175 in volts on 1100", 1100, Data(0x1175, {255}), 84, 5},
      {"1175 in percent on 1101", 1101, Data(0x1175, {255}), 84, 100},
      {"1176 in percent on 1101", 1101, Data(0x1176, {51}), 85, 20},
      {"117A b3 * 0.33 - 30", 1102, Data(0x117A, {100}), 53, 3},
      {"1185 b3 / 255", 1102, Data(0x1185, {255}), 60, 1},
      {"118C 80 - b3", 1100, Data(0x118C, {81}), 103, -1},
      {"1201 w * 12.5", 1100, Data(0x1201, {0x01, 0x00}), 105, 3200},
      {"1201 on 1102", 1102, Data(0x1201, {0x01, 0x00}), 64, 3200},
      {"1201 without data bytes", 1100, Data(0x1201, {}), 105, U},
      {"1201 with one data byte", 1102, Data(0x1201, {0x01}), 64, U},
      {"1208 w / 2048", 1100, Data(0x1208, {0x08, 0x00}), 112, 1},
      {"1209 w * 0.01 * 3.6", 1100, Data(0x1209, {0x03, 0xE8}), 113, 36},
      {"1213 w * 12.8", 1100, Data(0x1213, {0x00, 0x0A}), 120, 128},
      {"1216 0x8000", 1100, Data(0x1216, {0x80, 0x00}), 123, -64},
      {"1216 0x7FFF", 1100, Data(0x1216, {0x7F, 0xFF}), 123, 63.998046875f},
      {"1216 ignored by 1102", 1102, Data(0x1216, {0x80, 0x00}), 123, U},
      {"1230 w * 3200 / 32768", 1102, Data(0x1230, {0x80, 0x00}), 88, 3200},
      {"124A s16 * 0.002", 1100, Data(0x124A, {0xFF, 0xFF}), 145, -0.002f},
      {"124D w * 0.5 - 16384", 1100, Data(0x124D, {0x00, 0x00}), 148, -16384},
      {"1263 s16 * 64 / 32768", 1102, Data(0x1263, {0x80, 0x00}), 90, -64},
      {"1279 w * 0.001", 1100, Data(0x1279, {0x03, 0xE8}), 162, 1},
      {"1279 w * 5", 1100, Data(0x1279, {0x03, 0xE8}), 163, 5000},
      {"1279 w * 0.001 on 1101", 1101, Data(0x1279, {0x03, 0xE8}), 162, 1},
      {"1279 w * 5 on 1101", 1101, Data(0x1279, {0x03, 0xE8}), 163, 5000},
      {"1279 w * 0.001 on 1102", 1102, Data(0x1279, {0x03, 0xE8}), 95, 1},
      {"1279 w * 5 on 1102", 1102, Data(0x1279, {0x03, 0xE8}), 96, 5000},
      {"1283 w * 0.00023375", 1102, Data(0x1283, {0x03, 0xE8}), 101, 0.23375f},
      {"1285 w * 1600 / 32768 - 100", 1100, Data(0x1285, {0x80, 0x00}), 170, 1500},
      {"1289 w", 1102, Data(0x1289, {0x12, 0x34}), 104, 0x1234},
      {"128A w * 5", 1100, Data(0x128A, {0x00, 0x02}), 174, 10},
      {"130B 0x10: bit 5 clear", 1100, Data(0x130B, {0x10}), 247, 0},
      {"1313 low three bits", 1102, Data(0x1313, {0xFF}), 212, 7},
      {"1314 first mask 2", 1100, Data(0x1314, {0xFF}), 287, 2},
      {"1314 last mask 64", 1102, Data(0x1314, {0xFF}), 220, 64},
  });
}

// Flag rows hold the masked bit itself, not 0 or 1: bit 4 is stored as 16. A clear bit is still
// written, as 0, which differs from an untouched row.
TEST(NissanEngine, FlagGroupsStoreTheBitWeights) {
  struct Case {
    std::int32_t type;
    std::uint16_t identifier;
    std::uint8_t b3;
    std::size_t firstRow;
    std::vector<float> values;
  };
  for (const Case& c : {
           // 0x30 has bits 4 and 5 set. Bit 5 feeds two neighbouring rows, 246 as 32 and 247 as a
           // plain 1, so the weights 64 and 128 move on to rows 248 and 249. In 1313 the first row
           // takes the low three bits together, giving 7, and 1305 starts at mask 4.
           Case{1100, 0x130B, 0x30, 241, {0, 0, 0, 0, 16, 32, 1, 0, 0}},
           Case{1102, 0x130B, 0x30, 171, {0, 0, 0, 0, 16, 32, 1, 0, 0}},
           Case{1100, 0x130B, 0xFF, 241, {1, 2, 4, 8, 16, 32, 1, 64, 128}},
           Case{1100, 0x1313, 0xFF, 284, {7, 8, 16}},
           Case{1102, 0x1313, 0xFF, 212, {7, 8, 16}},
           Case{1100, 0x1305, 0xFF, 202, {4, 8, 16, 32, 64, 128}},
           Case{1102, 0x1305, 0xFF, 132, {4, 8, 16, 32, 64, 128}},
           Case{1101, 0x1301, 0x05, 175, {1, 0, 4}},
       }) {
    DecoderHarness harness;
    harness.Decode(c.type, Data(c.identifier, {c.b3}).Build());
    std::vector<float> values;
    for (std::size_t i = 0; i < c.values.size(); ++i) values.push_back(harness.Row(c.firstRow + i));
    EXPECT_EQ(values, c.values) << c.type << " " << std::hex << c.identifier;
    // Comparing the full set of written rows also catches a group that spills into the rows before
    // or after it.
    EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(c.firstRow, c.firstRow + c.values.size() - 1))
        << c.type << " " << std::hex << c.identifier;
  }
}

TEST(NissanEngine, OnlyTheFirstFourRowsOf1100AreFlaggedReceived) {
  // 1104 is left out because it writes no row, so the fourth row comes from 1105.
  for (std::uint16_t identifier : {0x1101, 0x1102, 0x1103, 0x1105}) {
    DecoderHarness k1100;
    k1100.Decode(1100, Data(identifier, {0x3C}).Build());
    EXPECT_EQ(k1100.ReceivedRows(), k1100.WrittenRows()) << std::hex << identifier;
    // Without this size check two empty sets would pass the comparison above.
    EXPECT_EQ(k1100.ReceivedRows().size(), 1u) << std::hex << identifier;
    for (std::int32_t type : {1101, 1102}) {
      DecoderHarness other;
      other.Decode(type, Data(identifier, {0x3C}).Build());
      // The other two types do store the value; what they lack is the received flag.
      EXPECT_EQ(other.WrittenRows().size(), 1u) << type << " " << std::hex << identifier;
      EXPECT_TRUE(other.ReceivedRows().empty()) << type << " " << std::hex << identifier;
    }
  }
  // Flags would add up in this one harness, so a single check at the end covers a one-byte value,
  // a two-byte value and a flag group.
  DecoderHarness harness;
  harness.Decode(1100, Data(0x1106, {0x3C}).Build());
  harness.Decode(1100, Data(0x1279, {0x03, 0xE8}).Build());
  harness.Decode(1100, Data(0x1301, {0xFF}).Build());
  EXPECT_TRUE(harness.ReceivedRows().empty());
}

TEST(NissanEngine, AnswersThatChangeNothing) {
  for (std::int32_t type : {1100, 1101, 1102}) {
    DecoderHarness harness;
    // A code already on display makes an unwanted clearing of the list visible; with an empty list
    // it would go unnoticed.
    harness.display.shownCodes = {"shown"};
    harness.Decode(type, Data(0x1401, {0x10, 0x10}).Build());
    harness.Decode(type, Data(0x1104, {0x10}).Build());
    harness.Decode(type, Data(0x1310, {0xFF}).Build());
    harness.Decode(type, Data(0x1111, {0x10}).Build());
    // 7F is a negative answer, here refusing service 22, and carries no data.
    harness.Decode(type, PayloadBuilder({0x7F, 0x22, 0x12}).Build());
    // The bytes 11 01 3C would be a valid value of identifier 1101, but they follow a 61 service
    // byte, so the decoder has to check the service first.
    harness.Decode(type, PayloadBuilder({0x61, 0x01, 0x11, 0x01, 0x3C}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"shown"}) << type;
  }
}

TEST(NissanEngine, TroubleCodesOfTheKLineEngines) {
  // A text belongs to a code when it begins with the code's four hex digits. Two texts share 0100
  // and both are shown; the lower-case 0abc must not match 0ABC.
  const std::vector<std::string> texts = {"0100 Текст1", "0100 Текст2", "0abc x"};
  struct Case {
    const char* name;
    std::vector<std::string> shown;
    PayloadBuilder answer;
    std::vector<std::string> expected;
  };
  // After E3 and the record count come records of three bytes: code high, code low, status. Status
  // 0x80 puts M before the colon, 0x40 S and 0x20 A, so 0xE0 gives MSA and 0x00 leaves the prefix
  // empty. Thus 01 00 80 becomes "M : 0100" plus a text, once per matching text. The announced
  // count may exceed the records present; decoding then ends with the last one received.
  const std::vector<Case> cases = {
      {"two records of one code with two texts", {},
       PayloadBuilder({0xE3, 0x02, 0x01, 0x00, 0x80, 0x01, 0x00, 0x20}),
       {"M : 0100 Текст1", "M : 0100 Текст2", "A : 0100 Текст1", "A : 0100 Текст2"}},
      {"a code without text, compared case-sensitively", {},
       PayloadBuilder({0xE3, 0x01, 0x0A, 0xBC, 0x00}), {" : 0ABC - Неизвестная ошибка"}},
      {"an empty answer empties the shown list", {"M : 0100 Текст1"},
       PayloadBuilder({0xE3, 0x00}), {}},
      {"three records announced, one present", {},
       PayloadBuilder({0xE3, 0x03, 0x01, 0x00, 0x80}), {"M : 0100 Текст1", "M : 0100 Текст2"}},
      {"a shorter list replaces a longer one", {"a", "b", "c"},
       PayloadBuilder({0xE3, 0x01, 0x0A, 0xBC, 0xE0}), {"MSA : 0ABC - Неизвестная ошибка"}},
  };
  for (std::int32_t type : {1100, 1102}) {
    for (const Case& c : cases) {
      DecoderHarness harness;
      harness.dtcTexts = texts;
      harness.display.shownCodes = c.shown;
      harness.Decode(type, c.answer.Build());
      EXPECT_EQ(harness.display.shownCodes, c.expected) << type << ": " << c.name;
    }
    // These two engines take codes from E3 answers; a 57 answer must leave their list as it was.
    DecoderHarness harness;
    harness.display.shownCodes = {"shown"};
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"shown"}) << type;
  }
}

// This engine works the other way round: 57 carries the codes and E3 is ignored. A count of zero
// shows a "no errors" line here, where the K-line engines empty the list.
TEST(NissanEngine, TroubleCodesOfTheCanEngine) {
  DecoderHarness harness;
  harness.Decode(1101, PayloadBuilder({0x57, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
  harness.Decode(1101, PayloadBuilder({0xE3, 0x02, 0x01, 0x00, 0x80, 0x01, 0x00, 0x20}).Build());
  EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
  // A real code replaces the "no errors" line instead of joining it. No texts are loaded in this
  // harness, so the unknown-error wording appears.
  harness.Decode(1101, PayloadBuilder({0x57, 0x01, 0x01, 0x00, 0x80}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            std::vector<std::string>{"M : 0100 - Неизвестная ошибка"});
}

// ----- CVT gearboxes ----------------------------------------------------------------------------

TEST(NissanGearbox, Block61_01Values) {
  const float U = DecoderHarness::Untouched;
  // s255 is not two's complement: a byte above 127 has 255 subtracted, so 0x80 is 128 - 255 = -127
  // and 0xFF is 0. Row 15 thus gives -127 * 0.031 = -3.937. Row 34 is a true signed 16-bit value,
  // where 0x8000 gives -32768 * 0.01 = -327.68. Row 56 must widen before adding, so that 255 + 1
  // is 256 and not 0.
  ExpectRows({
      {"1110 row 0 at 212", 1110, Block(0x01, 77).Set(31, 0xD4).Set(17, 0x80), 0, 100},
      {"1110 row 14 s255 0x80", 1110, Block(0x01, 77).Set(31, 0xD4).Set(17, 0x80), 14, -127},
      {"1110 row 14 s255 0x7F", 1110, Block(0x01, 77).Set(17, 0x7F), 14, 127},
      {"1110 row 14 s255 0xFF", 1110, Block(0x01, 77).Set(17, 0xFF), 14, 0},
      {"1110 row 1 b18 * 0.01", 1110, Block(0x01, 77).Set(18, 150), 1, 1.5f},
      {"1110 row 3 b11 * 20 / 255", 1110, Block(0x01, 77).Set(11, 51), 3, 4},
      {"1110 row 4 b10 * 5 / 510", 1110, Block(0x01, 77).Set(10, 102), 4, 1},
      {"1110 row 13 b15 * 32", 1110, Block(0x01, 77).Set(15, 2), 13, 64},
      {"1110 row 15 s255(b19) * 0.031", 1110, Block(0x01, 77).Set(19, 0x80), 15, -3.937f},
      {"1110 row 17 b28 / 64", 1110, Block(0x01, 77).Set(28, 32), 17, 0.5f},
      {"1110 row 23 b34 - 30 unsigned", 1110, Block(0x01, 77).Set(34, 0xFF), 23, 225},
      {"1110 row 25 s255(b36) * 0.01", 1110, Block(0x01, 77).Set(36, 0xFE), 25, -0.01f},
      {"1110 row 33 u16(b52) * 0.001", 1110, Block(0x01, 77).Set(52, 0x03).Set(53, 0xE8), 33, 1},
      {"1110 row 34 0x8000", 1110, Block(0x01, 77).Set(70, 0x80), 34, -327.68f},
      {"1110 row 34 0x7FFF", 1110, Block(0x01, 77).Set(70, 0x7F).Set(71, 0xFF), 34, 327.67f},
      {"1110 row 35 b73 * 32", 1110, Block(0x01, 77).Set(73, 3), 35, 96},
      {"1110 row 50 b56 and 128", 1110, Block(0x01, 77).Set(56, 0xFF), 50, 128},
      {"1110 row 53 b57 and 64", 1110, Block(0x01, 77).Set(57, 0xFF), 53, 64},
      {"1110 row 54 b58 and 16", 1110, Block(0x01, 77).Set(58, 0xFF), 54, 16},
      {"1110 row 56 b65 + 1", 1110, Block(0x01, 77).Set(65, 255), 56, 256},
      {"1110 row 58 b72 and 32", 1110, Block(0x01, 77).Set(72, 0xFF), 58, 32},
      {"1110 row 59 b76", 1110, Block(0x01, 77).Set(76, 9), 59, 9},
      {"1110 ignores 61 02", 1110, Block(0x02, 40).Set(2, 0xFF), 88, U},
  });
}

TEST(NissanGearbox, Gearbox1110TemperatureCurve) {
  // Row 20 follows a curve of b31, not a straight line: the first 212 steps add about 159, the
  // last 43 about 109. Decoding again in the same harness overwrites the row.
  DecoderHarness harness;
  harness.Decode(1110, Block(0x01, 77).Set(31, 0xD4).Build());
  EXPECT_EQ(harness.Row(20), 122.353202819824f);
  harness.Decode(1110, Block(0x01, 77).Set(31, 0).Build());
  EXPECT_EQ(harness.Row(20), -36.6f);
  harness.Decode(1110, Block(0x01, 77).Set(31, 255).Build());
  // Near 231 neighbouring floats lie about 0.000015 apart, so this tolerance allows a few rounding
  // steps at the steep upper end.
  EXPECT_NEAR(harness.Row(20), 231.0441f, 0.0001f);
}

TEST(NissanGearbox, Block61_01FlagsItsRows) {
  DecoderHarness harness;
  // Index 76 is the highest byte the block's rows use, so 77 bytes carry all sixty rows. The bits
  // of b55 go to rows 36 to 43 by weight, lowest bit first.
  harness.Decode(1110, Block(0x01, 77).Set(55, 0xFF).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(0, 59));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(0, 59));
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(harness.Row(36 + i), float(1 << i)) << i;
}

TEST(NissanGearbox, ShortBlockWritesAndFlagsOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // Ten bytes end at index 9. Rows do not follow byte order: row 4 needs b10 and row 3 needs b11,
  // so these low rows drop out while 6 to 11 remain. A row whose byte is absent must be neither
  // written nor flagged.
  harness.Decode(1110, Block(0x01, 10).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(6, 11));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(6, 11));
}

TEST(NissanGearbox, TroubleCodes) {
  for (std::int32_t type : {1110}) {
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
    // Neither a refusal of service 21 nor an E3 list may disturb the line left by the 57 answer;
    // this gearbox reads codes from 57, like engine 1101.
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    harness.Decode(type, PayloadBuilder({0xE3, 0x01, 0x01, 0x00, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

}  // namespace
}  // namespace kovir
