/*
 * Feeds hand-built diagnostic answers to the Nissan decoders and compares the outcome: row values,
 * rows written, rows flagged as received and the list of shown trouble codes. An answer is built
 * byte by byte, decoded in a DecoderHarness under a type number and then read back from that
 * harness. Row data arrives under service byte 0x62 with a two-byte identifier or 0x61 with a
 * one-byte one; trouble codes arrive under 0x57, 0x59 or 0xE3, depending on the type. A harness
 * keeps shown codes and received flags from one answer to the next, while WrittenRows covers the
 * latest answer alone.
 */
#include "diagnostics/decoders/japanese/nissan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/common/decoder_test_harness.h"

namespace kovir::nissan_test {
namespace {

using testing::Block;
using testing::CheckRows;
using testing::DecoderHarness;
using testing::Filled;
using testing::FilledDid;
using testing::PayloadBuilder;
using testing::RowCase;

// ----- Engines ----------------------------------------------------------------------------------

PayloadBuilder Data(std::uint16_t identifier, std::initializer_list<std::uint8_t> data) {
  // The identifier goes out high byte first, so 0x1101 gives the header 62 11 01. Case names count
  // bytes from the start of the answer, which makes the first data byte b3 and a 16-bit value w
  // the pair b3, b4.
  PayloadBuilder answer({0x62, static_cast<std::uint8_t>(identifier >> 8),
                         static_cast<std::uint8_t>(identifier & 0xFF)});
  // Data starts right behind the three header bytes.
  std::size_t k = 3;
  // The answer ends with the last data byte given, so an empty or one-byte list makes an answer
  // too short for a 16-bit identifier. The 0x1201 cases rely on this.
  for (std::uint8_t byte : data) answer.Set(k++, byte);
  return answer;
}

// Every row of an engine is written by exactly one identifier; 1279 is the one identifier
// that writes two.
TEST(NissanEngine, EveryRowIsWrittenByExactlyOneIdentifier) {
  // The number beside each type is its highest row, not its row count: 292 stands for 293 rows and
  // 220 for 221.
  for (const auto& [type, lastRow] :
       std::map<std::int32_t, std::size_t>{{1100, 292}, {1101, 292}, {1102, 220}}) {
    // Maps a row to the identifier that wrote it. It lives through the whole sweep of one type, so
    // a second writer is noticed however far apart the two identifiers are.
    std::map<std::size_t, int> writers;
    std::vector<int> twoRowIdentifiers;
    // Sweeps 1280 identifiers, those without a row included, so an identifier that writes a row
    // unexpectedly shows up as a second writer or as a row too many.
    for (int identifier = 0x1000; identifier <= 0x14FF; ++identifier) {
      DecoderHarness harness;
      // Two data bytes are needed even for one-byte identifiers, because the sweep does not know
      // which ones read a 16-bit value; with a single byte those would write nothing and their
      // rows would seem to be missing.
      harness.Decode(type, Data(static_cast<std::uint16_t>(identifier), {0xFF, 0xFF}).Build());
      const auto rows = harness.WrittenRows();
      for (std::size_t row : rows) {
        // The message is evaluated only when the check fails, and then the row is already in the
        // map, so reading writers[row] there adds no entry.
        EXPECT_EQ(writers.count(row), 0u) << type << " row " << row << " by " << std::hex
                                          << identifier << " and " << writers[row];
        writers[row] = identifier;
      }
      // Identifiers 0x13xx are left out because they hold flag groups, where one byte fills
      // several rows by design: 0x1313 fills three.
      if (rows.size() == 2 && identifier >> 8 != 0x13) twoRowIdentifiers.push_back(identifier);
    }
    // This count and the highest key checked next prove together that there is no gap: 293
    // different rows with 292 as the highest can only be rows 0 to 292.
    EXPECT_EQ(writers.size(), lastRow + 1) << type;
    EXPECT_EQ(writers.rbegin()->first, lastRow) << type;
    // The sweep runs upwards and the vector holds exactly one entry, so a further identifier with
    // two rows fails here even if its rows are new.
    EXPECT_EQ(twoRowIdentifiers, std::vector<int>{0x1279}) << type;
  }
}

// Checks one scale or offset at a time, often at the ends of the range. The same identifier may
// land on different rows by type: 0x1117 fills row 20 on 1100 but row 16 on 1102, as 1102 lacks
// some identifiers and numbers its rows without them.
TEST(NissanEngine, IdentifierValues) {
  // Stands for a row that the answer left alone. Expecting it proves that an identifier is ignored
  // or that the answer was too short, which an expected 0 could not tell from a stored zero.
  const float U = DecoderHarness::Untouched;
  // Signed bytes here are two's complement: 0x80 gives 128 - 256 = -128 and 0xFF gives -1. Words
  // work alike: on 0x1216, 0x8000 is -32768 / 512 = -64 and 0x7FFF is 32767 / 512 = 63.998046875.
  // On 0x1285 the word is unsigned, so 0x8000 gives 32768 * 1600 / 32768 - 100 = 1500.
  CheckRows({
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

// A flag row holds the masked byte without shifting it down, so bit 4 is stored as 16 and not as
// 1. The seventh row of 0x130B is different: it turns bit 5 into 0 or 1, while the row before it
// stores the same bit as 32.
TEST(NissanEngine, FlagGroupsStoreTheBitWeights) {
  struct Case {
    std::int32_t type;
    std::uint16_t identifier;
    std::uint8_t b3;
    std::size_t firstRow;
    // Expected rows in order from firstRow. The length also sets where the group must end, so a
    // group that writes one row more or less fails the WrittenRows check.
    std::vector<float> values;
  };
  // With 0x30, bits 4 and 5 are set: rows 245 and 246 hold 16 and 32, row 247 holds 1 and the
  // others 0. Groups do not move by one fixed distance between the types: 0x1305 starts 70 rows
  // lower on 1102 than on 1100, but 0x1313 starts 72 rows lower. On 0x1305 the first row has
  // weight 4, so bits 0 and 1 have no row.
  for (const Case& c : {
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
    // Exact comparison works because small whole numbers have exact float values.
    EXPECT_EQ(values, c.values) << c.type << " " << std::hex << c.identifier;
    EXPECT_EQ(harness.WrittenRows(),
              DecoderHarness::Rows(c.firstRow, c.firstRow + c.values.size() - 1))
        << c.type << " " << std::hex << c.identifier;
  }
}

// The received flag is separate from the stored value: the three engine types all store the rows
// of these identifiers, but 1100 alone flags them, and only for the identifiers in the first loop.
TEST(NissanEngine, OnlyTheFirstFourRowsOf1100AreFlaggedReceived) {
  // 0x1104 is missing from the run because it writes no row on any of the three types.
  for (std::uint16_t identifier : {0x1101, 0x1102, 0x1103, 0x1105}) {
    DecoderHarness k1100;
    k1100.Decode(1100, Data(identifier, {0x3C}).Build());
    EXPECT_EQ(k1100.ReceivedRows(), k1100.WrittenRows()) << std::hex << identifier;
    // Without this size check, the comparison above would also pass when both sets are empty, that
    // is, when nothing was decoded.
    EXPECT_EQ(k1100.ReceivedRows().size(), 1u) << std::hex << identifier;
    for (std::int32_t type : {1101, 1102}) {
      DecoderHarness other;
      other.Decode(type, Data(identifier, {0x3C}).Build());
      // Proves that the answer was decoded, so the empty set of received rows below means
      // unflagged rows and not an ignored answer.
      EXPECT_EQ(other.WrittenRows().size(), 1u) << type << " " << std::hex << identifier;
      EXPECT_TRUE(other.ReceivedRows().empty()) << type << " " << std::hex << identifier;
    }
  }
  // Received flags stay set from one answer to the next, so the single check at the end covers a
  // one-byte value, a word with two rows and a flag group.
  DecoderHarness harness;
  harness.Decode(1100, Data(0x1106, {0x3C}).Build());
  harness.Decode(1100, Data(0x1279, {0x03, 0xE8}).Build());
  harness.Decode(1100, Data(0x1301, {0xFF}).Build());
  EXPECT_TRUE(harness.ReceivedRows().empty());
}

// Covers identifiers without a row that lie between used ones, a refusal and a foreign service.
// None of them may disturb the trouble codes already on display.
TEST(NissanEngine, AnswersThatChangeNothing) {
  for (std::int32_t type : {1100, 1101, 1102}) {
    DecoderHarness harness;
    // A list filled beforehand makes both clearing and replacing visible; an empty one would hide
    // a decoder that clears it by mistake.
    harness.display.shownCodes = {"shown"};
    harness.Decode(type, Data(0x1401, {0x10, 0x10}).Build());
    harness.Decode(type, Data(0x1104, {0x10}).Build());
    harness.Decode(type, Data(0x1310, {0xFF}).Build());
    harness.Decode(type, Data(0x1111, {0x10}).Build());
    // 0x7F opens a negative response in the diagnostic protocols; the next bytes are the refused
    // service, here 0x22, and a reason code.
    harness.Decode(type, PayloadBuilder({0x7F, 0x22, 0x12}).Build());
    // Carries 11 01 3C, which behind 0x62 would set row 0 to 60 - 50 = 10. The service byte 0x61
    // alone must keep these engines from reading it.
    harness.Decode(type, PayloadBuilder({0x61, 0x01, 0x11, 0x01, 0x3C}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"shown"}) << type;
  }
}

// On 1100 and 1102 the answer is 0xE3, a record count and then three bytes per record: code high,
// code low, status. Status bits become letters in the order M for 0x80, S for 0x40 and A for 0x20,
// so 0xE0 prints MSA and 0x00 prints nothing before the colon.
TEST(NissanEngine, TroubleCodesOfTheKLineEngines) {
  // Two texts share the code 0100, and each gives a line of its own. The third is in lower case
  // while the decoder prints codes in upper case, so 0ABC does not find it and gets the fallback,
  // Russian for "unknown error".
  const std::vector<std::string> texts = {"0100 Текст1", "0100 Текст2", "0abc x"};
  struct Case {
    const char* name;
    std::vector<std::string> shown;
    PayloadBuilder answer;
    std::vector<std::string> expected;
  };
  // The first case has two records and two matching texts, hence 2 * 2 = 4 lines, grouped by
  // record. The fourth announces three records, but its five bytes hold the two-byte head and one
  // record, so the announced count must give way to the length.
  const std::vector<Case> cases = {
      {"two records of one code with two texts",
       {},
       PayloadBuilder({0xE3, 0x02, 0x01, 0x00, 0x80, 0x01, 0x00, 0x20}),
       {"M : 0100 Текст1", "M : 0100 Текст2", "A : 0100 Текст1", "A : 0100 Текст2"}},
      {"a code without text, compared case-sensitively",
       {},
       PayloadBuilder({0xE3, 0x01, 0x0A, 0xBC, 0x00}),
       {" : 0ABC - Неизвестная ошибка"}},
      {"an empty answer empties the shown list",
       {"M : 0100 Текст1"},
       PayloadBuilder({0xE3, 0x00}),
       {}},
      {"three records announced, one present",
       {},
       PayloadBuilder({0xE3, 0x03, 0x01, 0x00, 0x80}),
       {"M : 0100 Текст1", "M : 0100 Текст2"}},
      {"a shorter list replaces a longer one",
       {"a", "b", "c"},
       PayloadBuilder({0xE3, 0x01, 0x0A, 0xBC, 0xE0}),
       {"MSA : 0ABC - Неизвестная ошибка"}},
  };
  for (std::int32_t type : {1100, 1102}) {
    for (const Case& c : cases) {
      DecoderHarness harness;
      harness.dtcTexts = texts;
      // Starting from the case's own list shows that an answer replaces the lines and never
      // appends: three old lines become one, and a count of 0 leaves none.
      harness.display.shownCodes = c.shown;
      harness.Decode(type, c.answer.Build());
      EXPECT_EQ(harness.display.shownCodes, c.expected) << type << ": " << c.name;
    }
    // The K-line types take no codes from a 0x57 answer. The same bytes make 1101 print its
    // message that no errors were found, so the service decides and not the content.
    DecoderHarness harness;
    harness.display.shownCodes = {"shown"};
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"shown"}) << type;
  }
}

// Runs three answers through one harness, each check building on the list the former answer left.
// The order matters: the ignored 0xE3 answer can only be recognised because a known line is
// already shown.
TEST(NissanEngine, TroubleCodesOfTheCanEngine) {
  DecoderHarness harness;
  // A count of 0 under 0x57 gives one line, Russian for "no errors found" with a leading space,
  // where 0xE3 with a count of 0 on the K-line types leaves the list empty.
  harness.Decode(1101, PayloadBuilder({0x57, 0x00}).Build());
  EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
  // This very answer gives four lines on 1100; here the earlier message must survive it.
  harness.Decode(1101, PayloadBuilder({0xE3, 0x02, 0x01, 0x00, 0x80, 0x01, 0x00, 0x20}).Build());
  EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
  // A real record removes the message that no errors were found. The harness has no code texts
  // here, so 0100 gets the fallback text.
  harness.Decode(1101, PayloadBuilder({0x57, 0x01, 0x01, 0x00, 0x80}).Build());
  EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"M : 0100 - Неизвестная ошибка"});
}

// ----- CVT gearboxes ----------------------------------------------------------------------------

TEST(NissanGearbox, Block61_01Values) {
  // Used for the 61 02 case: 1110 reads only block 61 01, and row 88 is where 1111 stores the
  // start of its own 61 02.
  const float U = DecoderHarness::Untouched;
  // In a 61 block, b0 is the service, b1 the identifier and b2 the first data byte; bytes not set
  // are 0. The s255 values subtract 255, not 256, from bytes above 0x7F: 0x80 gives -127 and 0xFF
  // gives 0, so row 15 is -127 * 0.031 = -3.937. Words are ordinary two's complement: 0x8000 gives
  // -327.68 in row 34. Row 23 reads its byte unsigned, 255 - 30 = 225.
  CheckRows({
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

// Row 20 does not follow a straight line: from 0 to 212 it rises by about 0.75 per count, from 212
// to 255 by about 2.5. Two end points alone would therefore not pin it down, and the middle value
// is checked too.
TEST(NissanGearbox, Gearbox1110TemperatureCurve) {
  DecoderHarness harness;
  harness.Decode(1110, Block(0x01, 77).Set(31, 0xD4).Build());
  // Compared exactly, so regrouping the formula can fail here through a different rounding of the
  // float even when the mathematics is unchanged.
  EXPECT_EQ(harness.Row(20), 122.353202819824f);
  harness.Decode(1110, Block(0x01, 77).Set(31, 0).Build());
  EXPECT_EQ(harness.Row(20), -36.6f);
  harness.Decode(1110, Block(0x01, 77).Set(31, 255).Build());
  // The tolerance leaves room for rounding: neighbouring floats near 231 are about 0.000015 apart,
  // so 0.0001 allows some six steps.
  EXPECT_NEAR(harness.Row(20), 231.0441f, 0.0001f);
}

// On 1110 the flags of b55 run upwards from bit 0 in row 36 to bit 7 in row 43, and each row keeps
// its bit weight: row 39 holds 8. The answer also shows that a full block flags each row it
// writes.
TEST(NissanGearbox, Block61_01FlagsItsRows) {
  DecoderHarness harness;
  harness.Decode(1110, Block(0x01, 77).Set(55, 0xFF).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(0, 59));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(0, 59));
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(harness.Row(36 + i), float(1 << i)) << i;
}

// Length is judged per row, not per block. Ten bytes end at b9, so row 4, which reads b10, and row
// 3, which reads b11, stay untouched and unflagged although rows 6 to 11 are filled.
TEST(NissanGearbox, ShortBlockWritesAndFlagsOnlyTheRowsItCarries) {
  DecoderHarness harness;
  harness.Decode(1110, Block(0x01, 10).Build());
  EXPECT_EQ(harness.WrittenRows(), DecoderHarness::Rows(6, 11));
  EXPECT_EQ(harness.ReceivedRows(), DecoderHarness::Rows(6, 11));
}

// 1110 takes its codes from 0x57 answers. A refusal and an 0xE3 answer with a valid record follow,
// and neither may change the message the first answer left.
TEST(NissanGearbox, TroubleCodes) {
  for (std::int32_t type : {1110}) {
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    harness.Decode(type, PayloadBuilder({0xE3, 0x01, 0x01, 0x00, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
    EXPECT_TRUE(harness.WrittenRows().empty());
  }
}

// 1111 reads a block of the same identifier as 1110 but lays it out differently. Byte b31 goes
// into row 27 as it is, 212 for 0xD4, while 1110 turns it into 100 in row 0 and 122.35 in row 20.
TEST(NissanGearbox, Gearbox1111Values) {
  const float U = DecoderHarness::Untouched;
  // Flags are stored as 0 or 1 here, not as bit weights. Row 53 gets 0 from 0x40 since that is bit
  // 6 and the row reads bit 5. The s255 rule applies before scale and offset: row 35 is -127 * 2 -
  // 100 = -354, and row 30 is 0 - 30 = -30 for 0xFF. Words stay two's complement, so 0xFFFE in row
  // 107 is -2.
  CheckRows({
      {"1111 row 27 b31 unconverted", 1111, Block(0x01, 77).Set(31, 0xD4).Set(17, 0x80), 27, 212},
      {"1111 row 13 s255 0x80", 1111, Block(0x01, 77).Set(31, 0xD4).Set(17, 0x80), 13, -127},
      {"1111 row 13 s255 0xFF", 1111, Block(0x01, 77).Set(17, 0xFF), 13, 0},
      {"1111 row 11 b15 * 64", 1111, Block(0x01, 77).Set(15, 2), 11, 128},
      {"1111 row 15 s255(b19) * 31 / 1000", 1111, Block(0x01, 77).Set(19, 0x80), 15, -3.937f},
      {"1111 row 18 b22 * 100 / 255", 1111, Block(0x01, 77).Set(22, 51), 18, 20},
      {"1111 row 20 s255(b24) * 64 / 10", 1111, Block(0x01, 77).Set(24, 0x80), 20, -812.8f},
      {"1111 row 23 s255(b27) * 64 / 10", 1111, Block(0x01, 77).Set(27, 10), 23, 64},
      {"1111 row 30 s255(b34) - 30", 1111, Block(0x01, 77).Set(34, 0xFF), 30, -30},
      {"1111 row 35 s255(b39) * 2 - 100", 1111, Block(0x01, 77).Set(39, 0x80), 35, -354},
      {"1111 row 37 b41 * 50", 1111, Block(0x01, 77).Set(41, 3), 37, 150},
      {"1111 row 43 u16(b52) / 1000", 1111, Block(0x01, 77).Set(52, 0x03).Set(53, 0xE8), 43, 1},
      {"1111 row 52 bit 7 of b56", 1111, Block(0x01, 77).Set(56, 0x80), 52, 1},
      {"1111 row 53 bit 5 of b56", 1111, Block(0x01, 77).Set(56, 0x40), 53, 0},
      {"1111 row 62 bit 3 of b57", 1111, Block(0x01, 77).Set(57, 0x08), 62, 1},
      {"1111 row 66 bit 2 of b58", 1111, Block(0x01, 77).Set(58, 0x04), 66, 1},
      {"1111 row 78 bit 0 of b61", 1111, Block(0x01, 77).Set(61, 0x01), 78, 1},
      {"1111 row 83 bit 1 of b63", 1111, Block(0x01, 77).Set(63, 0x02), 83, 1},
      {"1111 row 85 b65 unchanged", 1111, Block(0x01, 77).Set(65, 255), 85, 255},
      {"1111 row 87 b68", 1111, Block(0x01, 77).Set(68, 9), 87, 9},
      {"1111 row 88 u16(b2)", 1111, Block(0x02, 38).Set(2, 0xFF).Set(3, 0xFF), 88, 65535},
      {"1111 row 94 s16(b14)", 1111, Block(0x02, 38).Set(14, 0x80), 94, -32768},
      {"1111 row 105 s255(b31)", 1111, Block(0x02, 38).Set(31, 0x81), 105, -126},
      {"1111 row 107 s16(b34)", 1111, Block(0x02, 38).Set(34, 0xFF).Set(35, 0xFE), 107, -2},
      {"1111 row 109 s255(b37)", 1111, Block(0x02, 38).Set(37, 0x80), 109, -127},
      {"1111 ignores 61 03", 1111, Block(0x03, 38).Set(2, 1), 88, U},
  });
}

// Here b55 runs downwards, bit 7 in row 44 first, the opposite of 1110, whose first row for this
// byte is bit 0.
TEST(NissanGearbox, Gearbox1111BitsOfB55) {
  DecoderHarness harness;
  harness.Decode(1111, Block(0x01, 77).Set(55, 0xFF).Build());
  for (std::size_t row = 44; row <= 51; ++row) EXPECT_EQ(harness.Row(row), 1.0f) << row;
  // All bits set says nothing about their order, so one bit is sent alone. Using the same harness
  // also proves that a cleared bit is written as 0 and does not leave the former 1 standing.
  harness.Decode(1111, Block(0x01, 77).Set(55, 0x80).Build());
  EXPECT_EQ(harness.Row(44), 1.0f);
  for (std::size_t row = 45; row <= 51; ++row) EXPECT_EQ(harness.Row(row), 0.0f) << row;
}

// ----- Which rows each block answer writes and flags ----------------------------------------

TEST(NissanBlocks, EachAnswerWritesAndFlagsItsRows) {
  // Written and received rows are listed apart because a type may store values without flagging
  // them, as 1141 does in all its cases here.
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::set<std::size_t> written;
    std::set<std::size_t> received;
  };
  const auto rows = DecoderHarness::Rows;
  const std::set<std::size_t> none;
  // Many lengths are just enough for the last row: 1111 needs 69 bytes because row 87 reads b68,
  // and 1140 needs 11 because row 8 reads b10. Cut to ten bytes, 1110 keeps rows 6 to 11 but 1111
  // rows 0 to 5, since they order their rows differently. Raising 1141's block 61 06 from 130 to
  // 255 bytes must add no row.
  const std::vector<Case> cases = {
      {"1110 61 01", 1110, Block(0x01, 77), rows(0, 59), rows(0, 59)},
      {"1110 61 01 of 10 bytes", 1110, Block(0x01, 10), rows(6, 11), rows(6, 11)},
      {"1111 61 01", 1111, Block(0x01, 69), rows(0, 87), rows(0, 87)},
      {"1111 61 01 of 10 bytes", 1111, Block(0x01, 10), rows(0, 5), rows(0, 5)},
      {"1111 61 02", 1111, Block(0x02, 38), rows(88, 109), rows(88, 109)},
      {"1140 61 01", 1140, Block(0x01, 11), rows(0, 8), rows(0, 8)},
      {"1140 61 02", 1140, Block(0x02, 11), none, none},
      {"1142 61 01", 1142, Block(0x01, 21), rows(0, 18), rows(0, 18)},
      {"1141 61 01", 1141, Block(0x01, 27), rows(0, 25), none},
      {"1141 61 06", 1141, Block(0x06, 130), rows(26, 169), none},
      {"1141 61 06 to the buffer's end", 1141, Block(0x06, 255), rows(26, 169), none},
      {"1141 61 84", 1141, Block(0x84, 22), rows(170, 189), none},
      {"1141 61 02", 1141, Block(0x02, 3), rows(198, 198), none},
      {"1150 61 01", 1150, Block(0x01, 30), rows(0, 10), rows(0, 10)},
      {"1151 61 01", 1151, Block(0x01, 32), rows(0, 36), rows(0, 36)},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_EQ(harness.WrittenRows(), c.written) << c.name;
    EXPECT_EQ(harness.ReceivedRows(), c.received) << c.name;
  }
}

// Every data identifier of a unit writes its own rows, and together they write every row once.
TEST(NissanBlocks, DataIdentifiersWriteEveryRowOnce) {
  // The flagged field tells whether the type marks its rows as received: 1161 marks each row it
  // writes, 1160 none.
  struct Case {
    std::int32_t type;
    std::size_t lastRow;
    bool flagged;
  };
  for (const Case& c : {Case{1160, 108, false}, Case{1161, 91, true}}) {
    std::map<std::size_t, int> writers;
    // One harness for all 65536 identifiers (a fresh one each would make the sanitizer build
    // crawl); its received flags are cleared before each answer.
    DecoderHarness harness;
    for (int identifier = 0; identifier <= 0xFFFF; ++identifier) {
      // Flags survive a decode, so without this reset the received rows would pile up over the
      // identifiers and no longer match the rows of the current answer.
      for (auto& row : harness.params) row.received = false;
      // Four data bytes reach b6, which identifier 0x4007 reads. With fewer, rows of the longer
      // identifiers would stay unwritten and the final count would fall short.
      harness.Decode(
          c.type, Data(static_cast<std::uint16_t>(identifier), {0xFF, 0xFF, 0xFF, 0xFF}).Build());
      // WrittenRows starts afresh with each answer. If it gathered rows over the loop, the first
      // row found would come back at the next identifier and fail the check for a second writer.
      for (std::size_t row : harness.WrittenRows()) {
        EXPECT_EQ(writers.count(row), 0u) << c.type << " row " << row;
        writers[row] = identifier;
      }
      EXPECT_EQ(harness.ReceivedRows(), c.flagged ? harness.WrittenRows() : std::set<std::size_t>{})
          << c.type << " " << std::hex << identifier;
    }
    EXPECT_EQ(writers.size(), c.lastRow + 1) << c.type;
    EXPECT_EQ(writers.rbegin()->first, c.lastRow) << c.type;
  }
  // 1141 gets rows 190 to 201 from eleven single identifiers, too few to need the full sweep. Row
  // 198 belongs to this range but comes from block 61 02.
  std::set<std::size_t> written1141;
  for (int identifier :
       {0x1401, 0x1402, 0x1403, 0x1404, 0x1405, 0x1406, 0x1407, 0x1408, 0x0164, 0x0165, 0x0166}) {
    DecoderHarness harness;
    harness.Decode(1141, Data(static_cast<std::uint16_t>(identifier), {0xFF, 0xFF}).Build());
    // One row per identifier, together with the set comparison at the end, proves that no two
    // share a row: eleven identifiers can only fill eleven rows if all are different.
    EXPECT_EQ(harness.WrittenRows().size(), 1u) << std::hex << identifier;
    EXPECT_TRUE(harness.ReceivedRows().empty());
    written1141.insert(*harness.WrittenRows().begin());
  }
  std::set<std::size_t> expected = DecoderHarness::Rows(190, 201);
  expected.erase(198);
  EXPECT_EQ(written1141, expected);
}

// ----- Steering ---------------------------------------------------------------------------------

// A 130-byte 61 06 whose byte k is k, so that each row shows which byte it read.
PayloadBuilder Steering6106() {
  // Filling starts at 2 to keep the service and identifier bytes. The highest value is 129, so no
  // byte wraps; from 0x80 on, the s255 rows turn negative, as row 166 shows with b128: 128 - 255 =
  // -127.
  PayloadBuilder answer = Block(0x06, 130);
  for (std::size_t k = 2; k < 130; ++k) answer.Set(k, static_cast<std::uint8_t>(k));
  return answer;
}

// Covers the three steering types. They share the s255 rule for single signed bytes and two's
// complement for words, but not the rows: row 0 is the plain byte b2 on 1140 and the word at b2
// divided by 256 on 1141, where 0x1280 gives 4736 / 256 = 18.5.
TEST(NissanSteering, Values) {
  const float U = DecoderHarness::Untouched;
  // Field cases set neighbouring bits to prove the mask: 0xE0 shr 5 is 7, and "and 3" drops the
  // top bit to leave 3. Fields may overlap: on 1142, bit 6 of b16 is row 11 and also the upper bit
  // of row 12. Identifiers 0x1409 and 0x0167 lie just past used ones, and their rows must stay
  // untouched.
  CheckRows({
      {"1140 row 0 b2", 1140, Block(0x01, 11).Set(2, 7), 0, 7},
      {"1140 row 8 b10", 1140, Block(0x01, 11).Set(10, 9), 8, 9},
      {"1141 row 0 u16 / 256", 1141, Block(0x01, 27).Set(2, 0x12).Set(3, 0x80), 0, 18.5f},
      {"1141 row 1 s255 0x80", 1141, Block(0x01, 27).Set(4, 0x80), 1, -12.7f},
      {"1141 row 1 s255 0xFF", 1141, Block(0x01, 27).Set(4, 0xFF), 1, 0},
      {"1141 row 2 u16 unsigned", 1141, Block(0x01, 27).Set(5, 0x80), 2, 32768},
      {"1141 row 6 b11 / 10", 1141, Block(0x01, 27).Set(11, 0xFF), 6, 25.5f},
      {"1141 row 11 (b16 shr 5) and 3", 1141, Block(0x01, 27).Set(16, 0xE0), 11, 3},
      {"1141 row 14 same field", 1141, Block(0x01, 27).Set(16, 0x40), 14, 2},
      {"1141 row 12 bit 7 of b21", 1141, Block(0x01, 27).Set(21, 0x80), 12, 1},
      {"1141 row 18 (b22 shr 2) and 3", 1141, Block(0x01, 27).Set(22, 0x0C), 18, 3},
      {"1141 row 19 bit 0 of b22", 1141, Block(0x01, 27).Set(22, 0x01), 19, 1},
      {"1141 row 20 0x8000", 1141, Block(0x01, 27).Set(23, 0x80).Set(24, 0x00), 20, -507.904f},
      {"1141 row 20 0xFFFF", 1141, Block(0x01, 27).Set(23, 0xFF).Set(24, 0xFF), 20, -0.0155f},
      {"1141 row 21 s16(b25) * 155 / 10000", 1141, Block(0x01, 27).Set(25, 0x03).Set(26, 0xE8), 21,
       15.5f},
      {"1141 row 23 (b19 shr 5) and 3", 1141, Block(0x01, 27).Set(19, 0x60), 23, 3},
      {"1141 row 24 b20 shr 6", 1141, Block(0x01, 27).Set(20, 0xC0), 24, 3},
      {"1141 row 25 (b20 shr 4) and 7", 1141, Block(0x01, 27).Set(20, 0xF0), 25, 7},
      {"1141 row 26 b2", 1141, Steering6106(), 26, 2},
      {"1141 row 32 s255(b8) / 10", 1141, Steering6106().Set(8, 0x80), 32, -12.7f},
      {"1141 row 33 b9", 1141, Steering6106(), 33, 9},
      {"1141 row 35 b11 / 10", 1141, Steering6106(), 35, 1.1f},
      {"1141 row 40 s255(b16)", 1141, Steering6106().Set(16, 0xFE), 40, -1},
      {"1141 row 41 bit 7 of b17", 1141, Steering6106().Set(17, 0x80), 41, 1},
      {"1141 row 42 bit 6 of b17", 1141, Steering6106().Set(17, 0x40), 42, 1},
      {"1141 row 43 (b17 shr 1) and 3", 1141, Steering6106().Set(17, 0x06), 43, 3},
      {"1141 row 50 s255(b24) / 10", 1141, Steering6106(), 50, 2.4f},
      {"1141 row 51 b25", 1141, Steering6106(), 51, 25},
      {"1141 row 158 s255(b120) / 10", 1141, Steering6106(), 158, 12},
      {"1141 row 159 b121", 1141, Steering6106(), 159, 121},
      {"1141 row 161 b123 / 10", 1141, Steering6106(), 161, 12.3f},
      {"1141 row 166 s255(b128)", 1141, Steering6106(), 166, -127},
      {"1141 row 169 (b129 shr 1) and 3", 1141, Steering6106().Set(129, 0x04), 169, 2},
      {"1141 row 170 bit 7 of b2", 1141, Block(0x84, 22).Set(2, 0x80), 170, 1},
      {"1141 row 189 bit 7 of b21", 1141, Block(0x84, 22).Set(21, 0x7F), 189, 0},
      {"1141 62 1403 b3 / 10", 1141, Data(0x1403, {25}), 190, 2.5f},
      {"1141 62 1404 s16", 1141, Data(0x1404, {0xFF, 0xFF}), 191, -1},
      {"1141 62 1401 b3", 1141, Data(0x1401, {7}), 193, 7},
      {"1141 62 1407 s255 / 10", 1141, Data(0x1407, {0x80}), 196, -12.7f},
      {"1141 62 1408 bit 7", 1141, Data(0x1408, {0x80}), 197, 1},
      {"1141 61 02 b2", 1141, Block(0x02, 3).Set(2, 4), 198, 4},
      {"1141 62 0166 b3", 1141, Data(0x0166, {6}), 201, 6},
      {"1141 62 1409 nothing", 1141, Data(0x1409, {6}), 197, U},
      {"1141 62 0167 nothing", 1141, Data(0x0167, {6}), 201, U},
      {"1142 row 2 s16 0x8000 / 10", 1142, Block(0x01, 21).Set(5, 0x80), 2, -3276.8f},
      {"1142 row 6 s255(b11) / 10", 1142, Block(0x01, 21).Set(11, 0x80), 6, -12.7f},
      {"1142 row 7 b12 - 50", 1142, Block(0x01, 21), 7, -50},
      {"1142 row 11 bit 6 of b16", 1142, Block(0x01, 21).Set(16, 0x40), 11, 1},
      {"1142 row 12 (b16 shr 5) and 3", 1142, Block(0x01, 21).Set(16, 0x60), 12, 3},
      {"1142 row 13 (b16 shr 3) and 3", 1142, Block(0x01, 21).Set(16, 0x10), 13, 2},
      {"1142 row 14 (b16 shr 1) and 3", 1142, Block(0x01, 21).Set(16, 0x02), 14, 1},
      {"1142 row 16 s255(b18) / 10", 1142, Block(0x01, 21).Set(18, 0xFF), 16, 0},
      {"1142 row 17 b19 - 50", 1142, Block(0x01, 21).Set(19, 60), 17, 10},
  });
}

// Compares two answers that agree up to b129. A row that read further would see 0xA5 in one and no
// byte at all in the other, and the two values would differ.
TEST(NissanSteering, Answer6106ReadsNothingFromByte130On) {
  DecoderHarness plain;
  plain.Decode(1141, Steering6106().Build());
  PayloadBuilder longer = Steering6106();
  // 0xA5 is neither 0 nor all ones, so a stray read shows up in most masks and scales.
  for (std::size_t k = 130; k < 255; ++k) longer.Set(k, 0xA5);
  DecoderHarness withTail;
  withTail.Decode(1141, longer.Build());
  for (std::size_t row = 26; row <= 169; ++row) {
    EXPECT_EQ(plain.Row(row), withTail.Row(row)) << row;
  }
}

// The types fall into two groups by the service that carries their codes: 0x57 for 1140 and 1142,
// 0x59 for the others listed here. Each group must ignore the other's answer.
TEST(NissanSteering, TroubleCodes) {
  for (std::int32_t type : {1140, 1142}) {
    DecoderHarness harness;
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"});
    // A 0x59 answer has a three-byte head and then four bytes per record: code high, code low, a
    // third byte that is not shown, and the status. Here that is code 0100 with status 0x80, which
    // the second group prints as M.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x00, 0x00, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{" Ошибки не обнаружены"})
        << type << " ignores 59";
  }
  for (std::int32_t type : {1141, 1150, 1151, 1160, 1161}) {
    DecoderHarness harness;
    harness.dtcTexts = {"0100 Текст"};
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x00, 0x00, 0x80}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"M : 0100 Текст"}) << type;
    // The same bytes print the message that no errors were found on 1140. Here the code listed
    // before must remain.
    harness.Decode(type, PayloadBuilder({0x57, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"M : 0100 Текст"})
        << type << " ignores 57";
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

// A 59 answer that lists no code, or only the codes 0000 and AAAA, empties the shown list.
TEST(NissanSteering, UdsAnswerWithoutCodesEmptiesTheShownList) {
  // Unlike a 0x57 answer with a count of 0, an empty 0x59 answer puts no message in the list.
  for (std::int32_t type : {1141, 1150, 1151, 1160, 1161}) {
    // The second answer gives its two codes the statuses 0x80 and 0x20, which would print M and A
    // for an ordinary code. They are skipped for the code alone, whatever the status says.
    for (const auto& answer :
         {PayloadBuilder({0x59, 0x02, 0xFF}),
          PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xAA, 0xAA, 0x00, 0x20})}) {
      DecoderHarness harness;
      harness.display.shownCodes = {"M : 0100 Текст"};
      harness.Decode(type, answer.Build());
      EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
    }
  }
}

// ----- All-wheel drive --------------------------------------------------------------------------

TEST(NissanAwd, Values) {
  // Rows do not follow byte order on 1150: row 1 reads b5 and row 6 reads b3. On 1151, b29 and b31
  // serve overlapping fields: 0x40 in b29 gives 2 in the two-bit row 23 and 1 in row 24. Row 3 of
  // 1150 keeps the top two bits, so 0xBF shr 6 gives 2.
  CheckRows({
      {"1150 row 0 12 * b2 / 100", 1150, Block(0x01, 30).Set(2, 50), 0, 6},
      {"1150 row 1 b5", 1150, Block(0x01, 30).Set(5, 5), 1, 5},
      {"1150 row 3 b29 shr 6", 1150, Block(0x01, 30).Set(29, 0xBF), 3, 2},
      {"1150 row 4 u16(b21) / 256", 1150, Block(0x01, 30).Set(21, 0x02).Set(22, 0x80), 4, 2.5f},
      {"1150 row 5 u16(b23) / 256", 1150, Block(0x01, 30).Set(23, 0x01), 5, 1},
      {"1150 row 6 b3", 1150, Block(0x01, 30).Set(3, 3), 6, 3},
      {"1150 row 10 b9", 1150, Block(0x01, 30).Set(9, 9), 10, 9},
      {"1151 row 1 b3 / 2", 1151, Block(0x01, 32).Set(3, 3), 1, 1.5f},
      {"1151 row 2 b4 / 250", 1151, Block(0x01, 32).Set(4, 125), 2, 0.5f},
      {"1151 row 5 100 * b7 / 255", 1151, Block(0x01, 32).Set(7, 51), 5, 20},
      {"1151 row 6 2 * b8", 1151, Block(0x01, 32).Set(8, 200), 6, 400},
      {"1151 row 7 5 * b9", 1151, Block(0x01, 32).Set(9, 200), 7, 1000},
      {"1151 row 8 b10 / 50", 1151, Block(0x01, 32).Set(10, 25), 8, 0.5f},
      {"1151 row 9 u16(b11) / 256", 1151, Block(0x01, 32).Set(11, 0xFF).Set(12, 0xFF), 9,
       65535.0f / 256},
      {"1151 row 16 u16(b25) / 256", 1151, Block(0x01, 32).Set(25, 0x04), 16, 4},
      {"1151 row 17 bit 4 of b27", 1151, Block(0x01, 32).Set(27, 0x10), 17, 1},
      {"1151 row 18 bit 5 of b27", 1151, Block(0x01, 32).Set(27, 0x10), 18, 0},
      {"1151 row 20 bit 3 of b28", 1151, Block(0x01, 32).Set(28, 0x08), 20, 1},
      {"1151 row 21 (b29 shr 1) and 3", 1151, Block(0x01, 32).Set(29, 0x06), 21, 3},
      {"1151 row 22 (b29 shr 3) and 3", 1151, Block(0x01, 32).Set(29, 0x08), 22, 1},
      {"1151 row 23 (b29 shr 5) and 3", 1151, Block(0x01, 32).Set(29, 0x40), 23, 2},
      {"1151 row 24 bit 6 of b29", 1151, Block(0x01, 32).Set(29, 0x40), 24, 1},
      {"1151 row 34 bit 1 of b31", 1151, Block(0x01, 32).Set(31, 0x02), 34, 1},
      {"1151 row 35 (b31 shr 3) and 3", 1151, Block(0x01, 32).Set(31, 0x18), 35, 3},
      {"1151 row 36 bit 4 of b31", 1151, Block(0x01, 32).Set(31, 0x10), 36, 1},
  });
}

// b30 fills rows 25 to 32 upwards from bit 0. Testing both end bits on one harness also shows that
// row 25 goes back to 0 when its bit is cleared.
TEST(NissanAwd, Awd1151BitsOfB30) {
  DecoderHarness harness;
  harness.Decode(1151, Block(0x01, 32).Set(30, 0x01).Build());
  EXPECT_EQ(harness.Row(25), 1.0f);
  for (std::size_t row = 26; row <= 32; ++row) EXPECT_EQ(harness.Row(row), 0.0f) << row;
  harness.Decode(1151, Block(0x01, 32).Set(30, 0x80).Build());
  EXPECT_EQ(harness.Row(32), 1.0f);
  EXPECT_EQ(harness.Row(25), 0.0f);
}

// ----- Climate ----------------------------------------------------------------------------------

TEST(NissanClimate, Values) {
  // An answer one byte short must leave its row alone: 0xF0D0 needs three data bytes, and two are
  // not taken as a smaller number.
  const float U = DecoderHarness::Untouched;
  // The same identifier can differ between the types: 0x4019 is 13 / 2 - 6 = 0.5 on 1160 but 5 *
  // 100 / 10 - 30 = 20 on 1161. Row order can differ inside a type: 0x0C11 puts the two-bit field
  // before bit 7, 0x0C12 after it. For 0xF012, 0xFC05 keeps its low ten bits, which are 5. On
  // 1161, 0x4009 gives 0x0FA0 = 4000, and 4000 / 10 - 400 = 0.
  CheckRows({
      {"1160 0C06 b3 + 40", 1160, Data(0x0C06, {0}), 0, 40},
      {"1160 0C09 5 * b3", 1160, Data(0x0C09, {3}), 3, 15},
      {"1160 0C10 b3 + 100", 1160, Data(0x0C10, {1}), 10, 101},
      {"1160 0C11 b3 shr 6", 1160, Data(0x0C11, {0xC0}), 11, 3},
      {"1160 0C11 bit 7", 1160, Data(0x0C11, {0xC0}), 12, 1},
      {"1160 0C12 bit 7", 1160, Data(0x0C12, {0x40}), 13, 0},
      {"1160 0C12 b3 shr 6", 1160, Data(0x0C12, {0x40}), 14, 1},
      {"1160 F012 low ten bits", 1160, Data(0xF012, {0xFF, 0xFF}), 16, 1023},
      {"1160 F012 upper bits dropped", 1160, Data(0xF012, {0xFC, 0x05}), 16, 5},
      {"1160 1101 s255 0x80", 1160, Data(0x1101, {0x80}), 17, -127},
      {"1160 1101 s255 0xFF", 1160, Data(0x1101, {0xFF}), 17, 0},
      {"1160 1107 b3 / 100", 1160, Data(0x1107, {50}), 19, 0.5f},
      {"1160 1301 first row", 1160, Data(0x1301, {9}), 22, 9},
      {"1160 1301 second row", 1160, Data(0x1301, {9}), 23, 9},
      {"1160 F0D0 three bytes", 1160, Data(0xF0D0, {0xFF, 0xFF, 0xFF}), 29, 16777215},
      {"1160 F0D0 with two bytes", 1160, Data(0xF0D0, {0xFF, 0xFF}), 29, U},
      {"1160 D001 b3 / 10", 1160, Data(0xD001, {5}), 30, 0.5f},
      {"1160 4007 bits of b6", 1160, Data(0x4007, {0, 0, 0, 0x40}), 64, 1},
      {"1160 4008 b3 - 40", 1160, Data(0x4008, {0}), 65, -40},
      {"1160 4012 b3 - 100", 1160, Data(0x4012, {0}), 73, -100},
      {"1160 F40C u16", 1160, Data(0xF40C, {0x12, 0x34}), 77, 0x1234},
      {"1160 4018 bit 6", 1160, Data(0x4018, {0x40}), 81, 1},
      {"1160 4032 bit 0", 1160, Data(0x4032, {0x01}), 82, 1},
      {"1160 4027 bit 7", 1160, Data(0x4027, {0x80}), 84, 1},
      {"1160 4027 bit 3", 1160, Data(0x4027, {0x08}), 88, 1},
      {"1160 4030 bit 5", 1160, Data(0x4030, {0x20}), 99, 1},
      {"1160 4019 b3 / 2 - 6", 1160, Data(0x4019, {13}), 100, 0.5f},
      {"1160 402F bit 7", 1160, Data(0x402F, {0x81}), 104, 1},
      {"1160 402F b3", 1160, Data(0x402F, {0x81}), 105, 129},
      {"1160 4011 5 * b3", 1160, Data(0x4011, {4}), 107, 20},
      {"1160 4099 nothing", 1160, Data(0x4099, {4}), 0, U},
      {"1161 4004 5 * b3 / 10", 1161, Data(0x4004, {7}), 2, 3.5f},
      {"1161 4004 b3", 1161, Data(0x4004, {7}), 3, 7},
      {"1161 4009 0x0FA0", 1161, Data(0x4009, {0x0F, 0xA0}), 33, 0},
      {"1161 4009 0", 1161, Data(0x4009, {0x00, 0x00}), 33, -400},
      {"1161 4019 5 * b3 / 10 - 30", 1161, Data(0x4019, {100}), 47, 20},
      {"1161 402C (b3 shr 1) and 3", 1161, Data(0x402C, {0x06}), 50, 3},
      {"1161 D003 u16 / 100", 1161, Data(0xD003, {0x03, 0xE8}), 71, 10},
      {"1161 F0D0 three bytes", 1161, Data(0xF0D0, {0x01, 0x02, 0x03}), 72, 66051},
      {"1161 4247 b3 / 100", 1161, Data(0x4247, {5}), 76, 0.05f},
      {"1161 4255 50 * b3", 1161, Data(0x4255, {3}), 78, 150},
      {"1161 425F 0", 1161, Data(0x425F, {0}), 85, 1150},
      {"1161 425F 200", 1161, Data(0x425F, {0xC8}), 85, 1200},
      {"1161 426A 4 * b3 / 10", 1161, Data(0x426A, {5}), 86, 2},
      {"1161 426C u16 / 10", 1161, Data(0x426C, {0x00, 0x19}), 87, 2.5f},
      {"1161 F012 low ten bits", 1161, Data(0xF012, {0x07, 0xFF}), 91, 1023},
      {"1161 4099 nothing", 1161, Data(0x4099, {4}), 0, U},
  });
}

// Both types spread 0x4007 over 26 rows, but in opposite bit orders. Bit 7 of b3 is row 39 on
// 1160, the first of its run, and row 13 on 1161, the eighth, because 1161 starts the byte at bit
// 0.
TEST(NissanClimate, Identifier4007BitOrders) {
  DecoderHarness k1160;
  k1160.Decode(1160, Data(0x4007, {0x80, 0x00, 0x00, 0x00}).Build());
  EXPECT_EQ(k1160.Row(39), 1.0f);
  for (std::size_t row = 40; row <= 64; ++row) EXPECT_EQ(k1160.Row(row), 0.0f) << row;
  EXPECT_EQ(k1160.WrittenRows(), DecoderHarness::Rows(39, 64));
  EXPECT_TRUE(k1160.ReceivedRows().empty());

  DecoderHarness k1161;
  k1161.Decode(1161, Data(0x4007, {0x80, 0x00, 0x00, 0x00}).Build());
  // The run starts at row 6, so bit 7 of the first byte is 6 + 7 = 13, and the other 25 rows must
  // be written as 0.
  for (std::size_t row = 6; row <= 31; ++row) {
    EXPECT_EQ(k1161.Row(row), row == 13 ? 1.0f : 0.0f) << row;
  }
  EXPECT_EQ(k1161.WrittenRows(), DecoderHarness::Rows(6, 31));
  EXPECT_EQ(k1161.ReceivedRows(), DecoderHarness::Rows(6, 31));

  // Checks the fourth byte of the run. Bit 6 lands one row before the end, with row 31 left for
  // the bit above it; on 1160 the same data sets row 64, the last row.
  DecoderHarness bit6;
  bit6.Decode(1161, Data(0x4007, {0x00, 0x00, 0x00, 0x40}).Build());
  EXPECT_EQ(bit6.Row(30), 1.0f);
  EXPECT_EQ(bit6.Row(31), 0.0f);
}

// The climate types take no rows from 61 blocks, so that answer must have no effect even though it
// carries data. 0x7F 0x22 0x31 is a refusal of a 0x22 request.
TEST(NissanClimate, AnswersThatChangeNothing) {
  for (std::int32_t type : {1160, 1161}) {
    DecoderHarness harness;
    harness.display.shownCodes = {"shown"};
    harness.Decode(type, Data(0x4099, {0xFF}).Build());
    harness.Decode(type, PayloadBuilder({0x7F, 0x22, 0x31}).Build());
    harness.Decode(type, PayloadBuilder({0x61, 0x01, 0xFF, 0xFF}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << type;
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"shown"}) << type;
  }
}

// ----- Body control modules and instrument clusters --------------------------------------------

// Every table line gives exactly one field per row it names.
TEST(NissanBody, EveryTableLineHasOneFieldPerRow) {
  // Checks the decoder's table itself without decoding an answer, so a slip in a line is reported
  // with its type and rows.
  const std::vector<NissanTableLine> lines = NissanBodyTableLines();
  // An empty list would make the loop below pass without checking a single line.
  EXPECT_FALSE(lines.empty());
  for (const NissanTableLine& line : lines) {
    // Both ends of the range count, hence the + 1: rows 0 to 19 need 20 fields.
    EXPECT_EQ(line.fields, line.lastRow - line.firstRow + 1)
        << line.ecuType << " rows " << line.firstRow << "-" << line.lastRow;
  }
}

// Each row of a type's count is written by exactly one answer (61 08 of 1132 fills two groups),
// and no other row is; rows without a value are named.
TEST(NissanBody, EveryRowIsWrittenByExactlyOneAnswer) {
  struct Case {
    std::int32_t type;
    std::size_t count;
    // Rows inside the count that no answer fills: 104 on 1191, and 13 and 14 on 1192. They must
    // stay unwritten; a decoder that starts to fill one fails the comparison at the end.
    std::set<std::size_t> unwritten;
    std::vector<int> groups62;  // high bytes of the 62 identifiers tried
  };
  // A type needs its high bytes listed here to have its 62 identifiers tried at all. Leaving out
  // one of the six groups of 1131 would make the rows of that group look missing.
  const std::vector<Case> cases = {
      {1130, 20, {}, {}},
      {1131, 342, {}, {0x80, 0x01, 0x11, 0x12, 0x13, 0x14}},
      {1132, 521, {}, {0x30}},
      {1133, 408, {}, {0x30}},
      {1190, 16, {}, {}},
      {1191, 527, {104}, {}},
      {1192, 54, {13, 14}, {}},
  };
  for (const Case& c : cases) {
    std::map<std::size_t, int> writers;
    auto decode = [&](std::uint8_t service, int identifier) {
      // Every identifier gets a new harness and an answer of 100 bytes, the length the other tests
      // give to 1191's block 61 01. Length therefore keeps no row from being written, and a
      // missing row means that no identifier names it.
      DecoderHarness harness;
      // Every byte up to 99 is 0xFF.
      const PayloadBuilder answer = service == 0x62 ? FilledDid(identifier, 100, 0xFF)
                                                    : Filled(identifier, 100, 0xFF);
      harness.Decode(c.type, answer.Build());
      for (std::size_t row : harness.WrittenRows()) {
        EXPECT_EQ(writers.count(row), 0u) << c.type << " row " << row << " by " << std::hex
                                          << identifier << " and " << writers[row];
        writers[row] = identifier;
      }
    };
    // All 256 block identifiers are tried, so a block that should be ignored but writes a row is
    // caught too.
    for (int id = 0; id <= 0xFF; ++id) decode(0x61, id);
    for (int group : c.groups62) {
      // Builds the identifier from its high byte: 0x30 * 256 + 3 is 0x3003.
      for (int low = 0; low <= 0xFF; ++low) decode(0x62, group * 256 + low);
    }
    std::set<std::size_t> expected;
    for (std::size_t row = 0; row < c.count; ++row) {
      if (c.unwritten.count(row) == 0) expected.insert(row);
    }
    std::set<std::size_t> written;
    for (const auto& entry : writers) written.insert(entry.first);
    // Comparing whole sets catches both directions, a row within the count that nobody wrote and a
    // row written beyond the count.
    EXPECT_EQ(written, expected) << c.type;
  }
}

// Names the service in tables where 62 answers stand beside 61 blocks; the answer is the one Data
// builds.
PayloadBuilder Data62(std::uint16_t identifier, std::initializer_list<std::uint8_t> data) {
  return Data(identifier, data);
}

// In the case names, b is a byte, w a 16-bit and t a 24-bit number starting at the given byte,
// high byte first. b8.6 is bit 6 of b8, and b13[7..6] is a bit field moved down to 0. For example,
// t30 with b30 = 1, b31 = 0 and b32 = 2 is 65536 + 2 = 65538.
TEST(NissanBody, Values) {
  // Fields are masked and shifted before scaling: 0xC0 in b13 gives 3 * 49 / 10000 = 0.0147. Words
  // may overlap: on 1192, w17 shr 11 and w18 shr 10 both touch b18, yet each reads its own bits,
  // 31 + 650 = 681 and 10 * 63 - 500 = 130. Blocks B1 and B2 of 1133 hold the same two fields in
  // opposite row order. Word w8 of 1132's block 61 08 fills rows 250 and 460 alike.
  const std::vector<RowCase> cases = {
      {"1130 61 01 b2 into row 0", 1130, Block(0x01, 22).Set(2, 0x7B), 0, 123},
      {"1130 61 01 b21 into row 19", 1130, Block(0x01, 22).Set(21, 0xFE), 19, 254},
      {"1131 80 06 t3", 1131, Data62(0x8006, {0xFF, 0xFF, 0xFF}), 5, 16777215},
      {"1131 80 07 w3 x 6 / 100", 1131, Data62(0x8007, {0x00, 0x32}), 7, 3},
      {"1131 80 00 w3 / 100", 1131, Data62(0x8000, {0x01, 0xF4}), 0, 5},
      {"1131 80 05 b3.7", 1131, Data62(0x8005, {0x80}), 4, 1},
      {"1131 11 87 b3 / 100 + 250", 1131, Data62(0x1187, {0x00}), 332, 250},
      {"1131 11 87 b3 = 255", 1131, Data62(0x1187, {0xFF}), 332, 252.55f},
      {"1131 01 09 b13[7..6] x 49 / 10000", 1131, Data62(0x0109, {}).Set(13, 0xC0).Length(18),
       144, 0.0147f},
      {"1131 01 09 row 144 ignores b14", 1131,
       Data62(0x0109, {}).Set(13, 0xC0).Set(14, 0xFF).Length(18), 144, 0.0147f},
      {"1131 01 09 b14[7..4] x 49 / 10000", 1131, Data62(0x0109, {}).Set(14, 0xF0).Length(18),
       146, 0.0735f},
      {"1131 01 0C t30 into row 171", 1131, Data62(0x010C, {}).Set(30, 0x01).Set(32, 0x02),
       171, 65538},
      {"1131 12 04 b3[6..3]", 1131, Data62(0x1204, {0x78}), 196, 15},
      {"1131 11 1A b3 x 30", 1131, Data62(0x111A, {0x02}), 257, 60},
      {"1131 11 30 b3 x 5 / 100", 1131, Data62(0x1130, {0xFF}), 271, 12.75f},
      {"1131 11 7E into row 330", 1131, Data62(0x117E, {0x01}), 330, 1},
      {"1131 12 09 into row 341", 1131, Data62(0x1209, {0x2A}), 341, 42},
      {"1132 30 01 w3 / 100", 1132, Data62(0x3001, {0x01, 0xF4}), 0, 5},
      {"1132 30 02 t3", 1132, Data62(0x3002, {0xFF, 0xFF, 0xFF}), 1, 16777215},
      {"1132 61 09 b11 = 51", 1132, Block(0x09, 13).Set(11, 51), 376, 1},
      {"1132 61 09 b11 = 255", 1132, Block(0x09, 13).Set(11, 255), 376, 5},
      {"1132 61 10 b4 = 255", 1132, Block(0x10, 11).Set(4, 255), 409, 63.75f},
      {"1132 61 01 b11.2 between b3.4 and b3.2", 1132, Block(0x01, 97).Set(11, 0x04), 13, 1},
      {"1132 61 01 t55", 1132, Block(0x01, 97).Set(55, 0x01).Set(57, 0x03), 92, 65539},
      {"1132 61 01 b46 x 10", 1132, Block(0x01, 97).Set(46, 0xFF), 86, 2550},
      {"1132 61 0A low 13 bits of w2", 1132, Block(0x0A, 8).Set(2, 0xFF).Set(3, 0xFF), 404,
       8191},
      {"1132 61 08 w8 / 100, first group", 1132, Block(0x08, 33).Set(8, 0x01).Set(9, 0xF4), 250,
       5},
      {"1132 61 08 w8 / 100, second group", 1132, Block(0x08, 33).Set(8, 0x01).Set(9, 0xF4), 460,
       5},
      {"1132 61 08 b21 / 10", 1132, Block(0x08, 33).Set(21, 25), 269, 2.5f},
      {"1132 61 05 row 519", 1132, Block(0x05, 3).Set(2, 0x80), 519, 1},
      {"1132 61 05 row 520", 1132, Block(0x05, 3).Set(2, 0x80), 520, 1},
      {"1133 61 B1 t10", 1133, Block(0xB1, 13).Set(2, 5).Set(10, 1), 171, 65536},
      {"1133 61 B1 b2", 1133, Block(0xB1, 13).Set(2, 5).Set(10, 1), 172, 5},
      {"1133 61 B2 b2", 1133, Block(0xB2, 13).Set(2, 5).Set(10, 1), 173, 5},
      {"1133 61 B2 t10", 1133, Block(0xB2, 13).Set(2, 5).Set(10, 1), 174, 65536},
      {"1133 61 B4 t10", 1133, Block(0xB4, 13).Set(10, 1), 252, 65536},
      {"1133 61 58 w33", 1133, Block(0x58, 53).Set(33, 0xFF).Set(34, 0xFF), 207, 65535},
      {"1133 61 58 w49", 1133, Block(0x58, 53).Set(49, 0xFF).Set(50, 0xFF), 215, 65535},
      {"1133 61 01 b14 x 2 / 100", 1133, Block(0x01, 97).Set(14, 255), 292, 5.1f},
      {"1133 61 01 b8.6 between b2.3 and b3.4", 1133, Block(0x01, 97).Set(8, 0x40), 271, 1},
      {"1133 61 01 low 14 bits of w55", 1133, Block(0x01, 97).Set(55, 0xFF).Set(56, 0xFF), 310,
       16383},
      {"1133 61 01 low 12 bits of w69", 1133, Block(0x01, 97).Set(69, 0xFF).Set(70, 0xFF), 403,
       4095},
      {"1133 61 01 b19[5..3]", 1133, Block(0x01, 97).Set(19, 0x38), 406, 7},
      {"1190 b15 - 40", 1190, Block(0x01, 40), 0, -40},
      {"1190 w12 / 8", 1190, Block(0x01, 40).Set(12, 0xFF).Set(13, 0xFF), 1, 8191.875f},
      {"1190 w37 / 10", 1190, Block(0x01, 40).Set(37, 0x01).Set(38, 0x00), 4, 25.6f},
      {"1190 b35 into row 15", 1190, Block(0x01, 40).Set(35, 9), 15, 9},
      {"1192 w17 shr 11 + 650", 1192, Block(0x01, 43).Set(17, 0xFF).Set(18, 0xFF), 11, 681},
      {"1192 w17 = 0", 1192, Block(0x01, 43), 11, 650},
      {"1192 10 x (w18 shr 10) - 500", 1192, Block(0x01, 43).Set(18, 0xFC), 12, 130},
      {"1192 w18 = 0", 1192, Block(0x01, 43), 12, -500},
      {"1192 t9", 1192, Block(0x01, 43).Set(9, 0x01), 2, 65536},
      {"1192 8 x b14 / 10", 1192, Block(0x01, 43).Set(14, 5), 4, 4},
      {"1192 b35 bit 6 into row 42", 1192, Block(0x01, 43).Set(35, 0x40), 42, 1},
      {"1192 b35 bit 6 not row 43", 1192, Block(0x01, 43).Set(35, 0x40), 43, 0},
      {"1192 b21 shr 6", 1192, Block(0x01, 43).Set(21, 0xC0), 15, 3},
      {"1191 t9", 1191, Block(0x01, 100).Set(10, 0x01), 2, 256},
      {"1191 996 x b45 / 2550", 1191, Block(0x01, 100).Set(45, 255), 105, 99.6f},
      {"1191 51 x b16 / 255", 1191, Block(0x01, 100).Set(16, 255), 96, 51},
      {"1191 25 x b94 / 100", 1191, Block(0x01, 100).Set(94, 4), 218, 1},
      {"1191 w68 shr 10", 1191, Block(0x01, 100).Set(68, 0xFF).Set(69, 0xFF), 142, 63},
      {"1191 low 9 bits of w47 / 100", 1191, Block(0x01, 100).Set(47, 0xFF).Set(48, 0xFF), 134,
       5.11f},
      {"1191 low 14 bits of w67", 1191, Block(0x01, 100).Set(67, 0xFF).Set(68, 0xFF), 141,
       16383},
      {"1191 low 12 bits of w71", 1191, Block(0x01, 100).Set(71, 0xFF).Set(72, 0xFF), 144, 4095},
      {"1191 low 12 bits of w79", 1191, Block(0x01, 100).Set(79, 0xFF).Set(80, 0xFF), 157, 4095},
      {"1191 b59 and 31", 1191, Block(0x01, 100).Set(59, 0xFF), 113, 31},
      {"1191 w82", 1191, Block(0x01, 100).Set(82, 0x12).Set(83, 0x34), 159, 0x1234},
      {"1191 61 02 b2.0 into row 414", 1191, Block(0x02, 33).Set(2, 0x01), 414, 1},
      {"1191 61 02 b29.6 into row 448", 1191, Block(0x02, 33).Set(29, 0x40), 448, 1},
      {"1191 61 02 b26.3 before b26.4", 1191, Block(0x02, 33).Set(26, 0x08), 406, 1},
      {"1191 61 03 b38 into row 515", 1191, Block(0x03, 51).Set(38, 7), 515, 7},
      {"1191 61 03 b40 into row 516", 1191, Block(0x03, 51).Set(40, 8), 516, 8},
  };
  CheckRows(cases);
}

// Bit runs of the clusters, in the order the rows take them.
TEST(NissanBody, ClusterBitRuns) {
  // Only shows that rows 6 to 12 each read a set bit of b18; with all bits set, their order stays
  // open.
  DecoderHarness b18;
  b18.Decode(1191, Block(0x01, 100).Set(18, 0xFF).Build());
  for (std::size_t row = 6; row <= 12; ++row) EXPECT_EQ(b18.Row(row), 1.0f) << row;

  // Bit 0 of b2 is split off from its byte: rows 235 to 241 stay 0 while the bit appears far away
  // in row 414. A plain run of eight rows would get this wrong.
  DecoderHarness b2;
  b2.Decode(1191, Block(0x02, 33).Set(2, 0x01).Build());
  for (std::size_t row = 235; row <= 241; ++row) EXPECT_EQ(b2.Row(row), 0.0f) << row;
  EXPECT_EQ(b2.Row(414), 1.0f);

  // bits 7 to 0 of b19 to b23: the one set bit, bit 0 of b20, is row 13 + 8 + 7.
  DecoderHarness run;
  run.Decode(1191, Block(0x01, 100).Set(20, 0x01).Build());
  // Five bytes of eight bits make these 40 rows. Requiring 0 in all but one row excludes a bit
  // that is copied twice or a byte read out of turn.
  for (std::size_t row = 13; row <= 52; ++row) {
    EXPECT_EQ(run.Row(row), row == 28 ? 1.0f : 0.0f) << row;
  }
}

TEST(NissanBody, ReceivedFlags) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::set<std::size_t> written;
    std::set<std::size_t> received;
  };
  // Joins several inclusive runs into one set, since block 61 08 of 1132 fills two separate
  // ranges.
  auto rows = [](std::initializer_list<std::pair<std::size_t, std::size_t>> runs) {
    std::set<std::size_t> all;
    for (const auto& [first, last] : runs) {
      for (std::size_t row : DecoderHarness::Rows(first, last)) all.insert(row);
    }
    return all;
  };
  // The rows without a value must be neither written nor flagged, so they are taken out of the
  // sets used for both comparisons.
  std::set<std::size_t> rows1191 = DecoderHarness::Rows(0, 234);
  rows1191.erase(104);
  std::set<std::size_t> rows1192 = DecoderHarness::Rows(0, 53);
  rows1192.erase(13);
  rows1192.erase(14);
  // Row n of 1130 reads byte n + 2, so ten bytes carry b2 to b9 and fill rows 0 to 7 alone. 1131
  // stores its rows without flagging them.
  const std::vector<Case> cases = {
      {"1130 61 01", 1130, Block(0x01, 22), rows({{0, 19}}), rows({{0, 19}})},
      {"1130 short 61 01 carries rows 0-7", 1130, Block(0x01, 10), rows({{0, 7}}),
       rows({{0, 7}})},
      {"1131 never flags", 1131, Data62(0x0103, {0x0F}), rows({{8, 12}}), {}},
      {"1132 61 08", 1132, Block(0x08, 33), rows({{221, 331}, {431, 517}}),
       rows({{221, 331}, {431, 517}})},
      {"1132 62 30 03", 1132, Data62(0x3003, {1}), rows({{2, 2}}), rows({{2, 2}})},
      {"1132 61 05", 1132, Block(0x05, 3), rows({{519, 520}}), rows({{519, 520}})},
      {"1133 61 01", 1133, Block(0x01, 97), rows({{267, 407}}), rows({{267, 407}})},
      {"1133 61 09", 1133, Block(0x09, 13), rows({{18, 78}}), rows({{18, 78}})},
      {"1190 61 01", 1190, Block(0x01, 40), rows({{0, 15}}), rows({{0, 15}})},
      {"1191 61 01", 1191, Block(0x01, 100), rows1191, rows1191},
      {"1191 61 02", 1191, Block(0x02, 33), rows({{235, 478}}), rows({{235, 478}})},
      {"1191 61 03", 1191, Block(0x03, 51), rows({{479, 526}}), rows({{479, 526}})},
      {"1192 61 01", 1192, Block(0x01, 43), rows1192, rows1192},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_EQ(harness.WrittenRows(), c.written) << c.name;
    EXPECT_EQ(harness.ReceivedRows(), c.received) << c.name;
  }
  // States the sizes as plain numbers: rows 221 to 331 and 431 to 517 are 111 + 87 = 198, and rows
  // 267 to 407 are 141. The second count is right on the same harness because WrittenRows drops
  // the rows of the answer before.
  DecoderHarness count;
  count.Decode(1132, Block(0x08, 33).Build());
  EXPECT_EQ(count.WrittenRows().size(), 198u);
  count.Decode(1133, Block(0x01, 97).Build());
  EXPECT_EQ(count.WrittenRows().size(), 141u);
}

// Block 61 03 of 1191 skips byte 39.
TEST(NissanBody, Cluster1191Block03ReadsNoByte39) {
  // Rows 515 and 516 read b38 and b40, with no row for the byte between. Two blocks that differ in
  // b39 alone must therefore give the same values all through; a table that read on without the
  // gap would shift the later rows by one byte.
  DecoderHarness zero;
  zero.Decode(1191, Block(0x03, 51).Build());
  DecoderHarness set;
  set.Decode(1191, Block(0x03, 51).Set(39, 0x55).Build());
  for (std::size_t row = 479; row <= 526; ++row) EXPECT_EQ(set.Row(row), zero.Row(row)) << row;
}

TEST(NissanBody, AnswersThatChangeNothing) {
  struct Case {
    std::int32_t type;
    PayloadBuilder answer;
  };
  // These answers are long enough to carry data, so it is the identifier or the service that makes
  // them ignored. Several lie beside used ones: 0x3004 follows 0x3003 on 1132, and 0x8008 follows
  // 0x8007 on 1131.
  const std::vector<Case> cases = {
      {1130, Block(0x02, 22)},          {1130, Data62(0x0101, {1})},
      {1131, Data62(0x0106, {0xFF})},   {1131, Data62(0x110E, {0xFF})},
      {1131, Data62(0x8008, {0xFF})},   {1131, Block(0x01, 40)},
      {1132, Block(0x06, 40)},          {1132, Block(0x07, 40)},
      {1132, Block(0x0C, 40)},          {1132, Block(0x11, 40)},
      {1132, Data62(0x3004, {1})},      {1133, Block(0x05, 40)},
      {1133, Block(0x0A, 40)},          {1133, Block(0x10, 40)},
      {1133, Block(0x1F, 40)},          {1133, Block(0x52, 40)},
      {1190, Block(0x02, 40)},          {1191, Block(0x04, 100)},
      {1192, Block(0x02, 60)},          {1192, Data62(0x0101, {1})},
  };
  // A refused request must leave both the rows and the codes already shown as they are, on all
  // seven types.
  for (std::int32_t type : {1130, 1131, 1132, 1133, 1190, 1191, 1192}) {
    DecoderHarness harness;
    harness.display.shownCodes = {"shown"};
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x31}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
    EXPECT_EQ(harness.display.shownCodes, std::vector<std::string>{"shown"}) << type;
  }
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.Decode(c.type, c.answer.Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.type;
    EXPECT_TRUE(harness.ReceivedRows().empty()) << c.type;
  }
}

// 1130 gets its codes from 0x57 with three-byte records, the other types from 0x59 with four-byte
// records. The status 0xA0 has the bits 0x80 and 0x20, hence MA.
TEST(NissanBody, TroubleCodes) {
  struct Case {
    const char* name;
    std::int32_t type;
    PayloadBuilder answer;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> texts = {"0123 Текст"};
  // The cut-off 1131 answers fix how many records count. They fit (length - 3) / 4 rounded to the
  // nearest whole number, halves going to the even one: length 9 gives 1.5 and two records, 13
  // gives 2.5 and two, 5 gives 0.5 and none. A record cut before its status is listed without
  // letters. FFFF is skipped by 1192 even with status 0x2F, but 1191 lists it.
  const std::vector<Case> cases = {
      {"1130 57 with letters", 1130,
       PayloadBuilder({0x57, 0x02, 0x01, 0x23, 0xA0, 0x45, 0x67, 0x00}),
       {"MA : 0123 Текст", " : 4567 - Неизвестная ошибка"}},
      {"1130 57 without records", 1130, PayloadBuilder({0x57, 0x00}),
       {" Ошибки не обнаружены"}},
      {"1130 57 lists only records inside the answer", 1130,
       PayloadBuilder({0x57, 0x02, 0x01, 0x23, 0x80}), {"M : 0123 Текст"}},
      {"1131 59 of length 9: two records", 1131,
       PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x80, 0x45, 0x67}),
       {"M : 0123 Текст", " : 4567 - Неизвестная ошибка"}},
      {"1131 59 of length 13: two records", 1131,
       PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x80, 0x45, 0x67, 0x00, 0x00, 0x89,
                       0xAB}),
       {"M : 0123 Текст", " : 4567 - Неизвестная ошибка"}},
      {"1131 59 of length 5: none", 1131, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23}), {}},
      {"1132 59 of only 0000 and AAAA", 1132,
       PayloadBuilder({0x59, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xAA, 0xAA, 0x00, 0x20}), {}},
      {"1133 59 one record", 1133, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x20}),
       {"A : 0123 Текст"}},
      {"1190 59 one record", 1190, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x20}),
       {"A : 0123 Текст"}},
      {"1191 59 one record", 1191, PayloadBuilder({0x59, 0x02, 0xFF, 0x01, 0x23, 0x00, 0x20}),
       {"A : 0123 Текст"}},
      {"1191 59 keeps FFFF", 1191, PayloadBuilder({0x59, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0x00}),
       {" : FFFF - Неизвестная ошибка"}},
      {"1192 59 skips FFFF", 1192,
       PayloadBuilder({0x59, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0x2F, 0x01, 0x23, 0x00, 0x08}),
       {" : 0123 Текст"}},
      {"1192 59 of only FFFF", 1192, PayloadBuilder({0x59, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0x2F}),
       {}},
  };
  for (const Case& c : cases) {
    DecoderHarness harness;
    harness.dtcTexts = texts;
    // No expected list contains this line, so a case passes only if the answer replaced the list,
    // also where the result is empty.
    harness.display.shownCodes = {"shown before"};
    harness.Decode(c.type, c.answer.Build());
    EXPECT_EQ(harness.display.shownCodes, c.expected) << c.name;
    EXPECT_TRUE(harness.WrittenRows().empty()) << c.name;
  }
  // Repeats the 1192 case without loaded texts: FFFF is still skipped, and 0123 stays in the list
  // with the fallback text. Status 0x08 has no letter, so nothing stands before the colon.
  DecoderHarness unknown;
  unknown.Decode(1192,
                 PayloadBuilder({0x59, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0x2F, 0x01, 0x23, 0x00, 0x08})
                     .Build());
  EXPECT_EQ(unknown.display.shownCodes,
            std::vector<std::string>{" : 0123 - Неизвестная ошибка"});
}

}  // namespace
}  // namespace kovir::nissan_test
