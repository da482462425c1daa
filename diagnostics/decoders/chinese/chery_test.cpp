/*
 * Checks the decoder tables by feeding built answers through the decoders and comparing the rows
 * that come out. Three lists of cases drive one parameterised test, each case naming a unit type,
 * an answer, a row and the expected value worked out independently from the byte positions.
 * Separate tests then cover what single rows cannot show: which rows a type fills, which answers
 * it ignores, what a short answer leaves alone and how trouble codes are listed. The expected row
 * counts and type lists are written out by hand, so a change to a table has to be repeated here.
 */
#include "diagnostics/decoders/chinese/chery.h"

#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/decoders/chinese/chinese_test_support.h"

namespace kovir::chery_test {
namespace {

using testing::Block;
using testing::CheckRowCase;
using testing::DecoderHarness;
using testing::Pattern;
using testing::PatternAnswer;
using testing::PatternWord;
using testing::PatternWordLow;
using testing::PayloadBuilder;
using testing::RowCaseWithinUlp;

// Returning long double keeps the expected values out of integer arithmetic: P(12) * 191 / 255 is
// a fraction, where plain integers would be cut off.
constexpr long double P(std::size_t k) { return Pattern(k); }
// The pair is the one that starts at position k, so PW(58) covers bytes 58 and 59.
constexpr long double PW(std::size_t k) { return PatternWord(k); }
// Same start position as PW but with the low byte first, for the 1409 to 1411 types.
constexpr long double PWL(std::size_t k) { return PatternWordLow(k); }
// The signed byte of these controllers: x - 255 from 128.
constexpr long double SB(std::size_t k) { return Pattern(k) >= 128 ? Pattern(k) - 255.0L : P(k); }
// A signed pair, low byte first: v - 65536 from 32768.
constexpr long double SWL(std::size_t k) { return PWL(k) >= 32768 ? PWL(k) - 65536 : PWL(k); }

// Builds a short answer from the data bytes alone, so a case shows just what follows the
// identifier. It relies on Set extending the two-byte header.
PayloadBuilder Pair61(std::uint8_t id, std::initializer_list<std::uint8_t> bytes) {
  PayloadBuilder answer({0x61, id});
  // Bytes 0 and 1 already hold 61 and the identifier. The data therefore starts at 2, and
  // Pair61(0x25, {0x00, 0x7B, 0xFF}) puts 0x7B at byte 3.
  std::size_t k = 2;
  for (std::uint8_t b : bytes) answer.Set(k++, b);
  return answer;
}

// The fixture adds nothing of its own; it exists so that the three suites below can share one test
// body.
class CheryRow : public ::testing::TestWithParam<RowCaseWithinUlp> {};

// One failing case is reported under its own name, so a wrong constant points straight to its type
// and row.
TEST_P(CheryRow, HoldsItsFormula) { CheckRowCase(GetParam()); }

// Two kinds of input are used. Pattern answers check positions and scales together, since a
// formula that reads another byte normally gives another value. Blocks with one or two bytes set
// check borders and flags: with byte 18 at 0xFF, row 12 must be 16, which shows that mask 0x08 has
// no row. Many lengths are just enough for the last row, such as 94 bytes for byte 93 or 79 for
// the pair at 77. Constant expectations end in a long double divisor, as in -100 / 32767.0L,
// because two integers would divide to 0.
const std::vector<RowCaseWithinUlp> BlockCases = {
    // 1400
    {"Tiggo0", 1400, PatternAnswer(0x01, 60), 0, P(11) * 4.98L / 255},
    {"Tiggo2", 1400, PatternAnswer(0x01, 60), 2, P(12) * 191 / 255 - 40},
    {"Tiggo4", 1400, PatternAnswer(0x01, 60), 4, P(15) * 179.3L / 255 - 90},
    {"Tiggo8", 1400, PatternAnswer(0x01, 60), 8, PW(26)},
    {"Tiggo9", 1400, PatternAnswer(0x01, 60), 9, PW(28) * 2 / 255},
    {"Tiggo15", 1400, PatternAnswer(0x01, 60), 15, P(39) * 0.1L},
    {"Tiggo16", 1400, PatternAnswer(0x01, 60), 16, P(56) * 94.3L / 255 + 10.4L},
    {"Tiggo17", 1400, PatternAnswer(0x01, 60), 17, PW(58)},
    // 1401
    {"A15Row0", 1401, PatternAnswer(0x01, 100), 0, PW(34) / 4},
    {"A15Row2", 1401, PatternAnswer(0x01, 100), 2, P(41) - 40},
    {"A15Row10", 1401, PatternAnswer(0x01, 100), 10, PW(66) / 2560},
    {"A15Row11", 1401, PatternAnswer(0x01, 100), 11, (P(97) * 256 + P(98) * 1533) / 65535},
    {"A15Row11HighByte", 1401, Block(0x01, 100).Set(97, 1), 11, 256 / 65535.0L},
    {"A15Row11LowByte", 1401, Block(0x01, 100).Set(98, 1), 11, 1533 / 65535.0L},
    {"A15Row13", 1401, Block(0x01, 100).Set(25, 0xFF), 13, 16},
    {"A15Row15", 1401, PatternAnswer(0x01, 100), 15, (P(84) - 128) * 13 / 16 + 1},
    {"A15Row16", 1401, PatternAnswer(0x01, 100), 16, (P(90) - 128) * 13 / 16},
    {"A15Row17", 1401, PatternAnswer(0x01, 100), 17, P(68) / 2 - 64},
    {"A15Row21", 1401, PatternAnswer(0x01, 100), 21, P(81) * 191 / 255},
    {"A15Row23", 1401, Block(0x01, 100).Set(22, 0xFF), 23, 4},
    {"A15Row24", 1401, PatternAnswer(0x01, 100), 24, P(62) * 100 / 255},
    // 1404
    {"A3A5Row1", 1404, PatternAnswer(0x01, 94), 1, P(33) * 0.065L},
    {"A3A5Row6Of0x80", 1404, Block(0x01, 94).Set(39, 0x80), 6, -127 * 0.216L},
    {"A3A5Row6Of0xFF", 1404, Block(0x01, 94).Set(39, 0xFF), 6, 0},
    {"A3A5Row6Of0x7F", 1404, Block(0x01, 94).Set(39, 0x7F), 6, 127 * 0.216L},
    {"A3A5Row12", 1404, PatternAnswer(0x01, 94), 12, P(46) - 85},
    {"A3A5Row28", 1404, PatternAnswer(0x01, 94), 28, PW(69) * 140.62L / 65536},
    {"A3A5Row30", 1404, PatternAnswer(0x01, 94), 30, PW(73) * 1310.7L / 65536},
    {"A3A5Row34", 1404, PatternAnswer(0x01, 94), 34, P(78) * 0.75L},
    {"A3A5Row37", 1404, PatternAnswer(0x01, 94), 37, P(93) * 100 / 255},
    // 1405
    {"Qq6UaesRow8", 1405, Block(0x01, 110).Set(15, 0xFF), 8, 128},
    {"Qq6UaesRow12SkipsBit3", 1405, Block(0x01, 110).Set(18, 0xFF), 12, 16},
    {"Qq6UaesRow24SkipsBit5", 1405, Block(0x01, 110).Set(22, 0xFF), 24, 64},
    {"Qq6UaesRow30", 1405, Block(0x01, 110).Set(23, 0xFF), 30, 128},
    {"Qq6UaesRow39", 1405, Block(0x01, 110).Set(25, 0xFF), 39, 32},
    {"Qq6UaesRow54", 1405, Block(0x01, 110).Set(29, 0xFF), 54, 64},
    {"Qq6UaesRow60", 1405, PatternAnswer(0x01, 110), 60, SB(39) * 27.56L / 128},
    {"Qq6UaesRow60Of0x80", 1405, Block(0x01, 110).Set(39, 0x80), 60, -127 * 27.56L / 128},
    {"Qq6UaesRow72", 1405, PatternAnswer(0x01, 110), 72, P(57) * 100 / 256},
    {"Qq6UaesRow83", 1405, PatternAnswer(0x01, 110), 83, PW(71) * 1279.96L / 65535},
    {"Qq6UaesRow88", 1405, PatternAnswer(0x01, 110), 88, P(78) * 0.75L - 191.25L},
    {"Qq6UaesRow93", 1405, PatternAnswer(0x01, 110), 93, PW(90) * 3060.03L / 65535},
    {"Qq6UaesRow98", 1405, PatternAnswer(0x01, 110), 98, SB(97) * 1524 / 128},
    {"Qq6UaesRow100", 1405, PatternAnswer(0x01, 110), 100, SB(99) * 2540 / 128},
    {"Qq6UaesRow101", 1405, Block(0x01, 110).Set(108, 0xFF).Set(109, 0xFF), 101, 393210},
    // 1406
    {"Qq6SiemensRow2", 1406, PatternAnswer(0x01, 73), 2, P(5) * 191 / 255 - 49},
    {"Qq6SiemensRow7", 1406, PatternAnswer(0x01, 73), 7, PW(15) * 5434 / 65535},
    {"Qq6SiemensRow16Of8000", 1406, Block(0x01, 73).Set(59, 0x80), 16,
     -32768 * 100 / 32767.0L},
    {"Qq6SiemensRow16OfFFFF", 1406, Block(0x01, 73).Set(59, 0xFF).Set(60, 0xFF), 16,
     -100 / 32767.0L},
    {"Qq6SiemensRow17", 1406, Block(0x01, 73).Set(61, 0x12).Set(62, 0x34), 17,
     0x1234 * 50 / 32767.0L},
    {"Qq6SiemensRow19", 1406, PatternAnswer(0x01, 73), 19, PW(71) * 7.99L / 65535},
    // 1407
    {"B11Row0", 1407, PatternAnswer(0x01, 75), 0, P(10) * 5 / 255},
    {"B11Row1", 1407, PatternAnswer(0x01, 75), 1, P(10) * 94.05L / 255 + 10.35L},
    {"B11Row7", 1407, PatternAnswer(0x01, 75), 7, P(18) * 5100 / 255},
    {"B11Row12", 1407, PatternAnswer(0x01, 75), 12, P(23) * 89.61L / 255},
    {"B11Row25", 1407, PatternAnswer(0x01, 75), 25, P(38)},
    {"B11Row34", 1407, PatternAnswer(0x01, 75), 34, PW(58)},
    {"B11Row40", 1407, PatternAnswer(0x01, 75), 40, P(74) * 410.3L / 255},
    // 1408
    {"UaesRow1", 1408, PatternAnswer(0x01, 100), 1, P(32) * 17.88L / 255},
    {"UaesRow15", 1408, PatternAnswer(0x01, 100), 15, PW(51) / 10},
    {"UaesRow28", 1408, PatternAnswer(0x01, 100), 28, P(69) * 140.6L / 255},
    {"UaesRow31", 1408, PatternAnswer(0x01, 100), 31, 0 - P(75) * 191.2L / 255},
    {"UaesRow34", 1408, PatternAnswer(0x01, 100), 34, 0 - P(78) * 191.2L / 255},
    {"UaesRow34OfZero", 1408, Block(0x01, 100), 34, 0},
    {"UaesRow39", 1408, PatternAnswer(0x01, 100), 39, PW(91) * 3060 / 65535},
    {"UaesRow42Of0x80", 1408, Block(0x01, 100).Set(95, 0x80), 42, -100},
    {"UaesRow42Of0xFF", 1408, Block(0x01, 100).Set(95, 0xFF), 42, 0},
    {"UaesRow45", 1408, PatternAnswer(0x01, 100), 45, SB(98) * 1524 / 127},
    {"UaesRow46", 1408, PatternAnswer(0x01, 100), 46, P(99) * 0.51L / 255},
    // 1409: the signed pairs count from 32768 down.
    {"Qq3Siemens372Row7", 1409, PatternAnswer(0x01, 73), 7, PWL(15) * 5432 / 65535},
    {"Qq3Siemens372Row9", 1409, PatternAnswer(0x01, 73), 9, PWL(21)},
    {"Qq3Siemens372Row16Of7FFF", 1409, Block(0x01, 73).Set(59, 0xFF).Set(60, 0x7F), 16,
     32767 * 100 / 32728.0L},
    {"Qq3Siemens372Row16Of8000", 1409, Block(0x01, 73).Set(59, 0x00).Set(60, 0x80), 16,
     -32768 * 100 / 32728.0L},
    {"Qq3Siemens372Row16OfFFFF", 1409, Block(0x01, 73).Set(59, 0xFF).Set(60, 0xFF), 16,
     -100 / 32728.0L},
    {"Qq3Siemens372Row17", 1409, PatternAnswer(0x01, 73), 17, SWL(61) * 100 / 32728},
    {"Qq3Siemens372Row19", 1409, PatternAnswer(0x01, 73), 19, PWL(71) * 7.86L / 65535},
    // 1410
    {"Qq3Siemens472Row6", 1410, PatternAnswer(0x01, 79), 6, P(8) * 119.4L / 255},
    {"Qq3Siemens472Row11", 1410, PatternAnswer(0x01, 79), 11, PWL(17) * 1389 / 65535},
    {"Qq3Siemens472Row21", 1410, PatternAnswer(0x01, 79), 21, 72 - P(35) * 93.6L / 255},
    {"Qq3Siemens472Row26", 1410, PatternAnswer(0x01, 79), 26, PWL(44) * 262.1L / 65535},
    {"Qq3Siemens472Row27", 1410, PatternAnswer(0x01, 79), 27, 180 - P(46) * 1530 / 255},
    {"Qq3Siemens472Row29Of8000", 1410, Block(0x01, 79).Set(50, 0x80), 29,
     -32768 * 50 / 32728.0L},
    {"Qq3Siemens472Row31", 1410, PatternAnswer(0x01, 79), 31, SWL(53) * 131 / 32728},
    {"Qq3Siemens472Row35", 1410, PatternAnswer(0x01, 79), 35, PWL(59) * 100.2L / 65535},
    {"Qq3Siemens472Row36OfFFFF", 1410, Block(0x01, 79).Set(61, 0xFF).Set(62, 0xFF), 36,
     -100 / 32728.0L},
    {"Qq3Siemens472Row39", 1410, PatternAnswer(0x01, 79), 39, SWL(66) * 50 / 32728},
    {"Qq3Siemens472Row43", 1410, PatternAnswer(0x01, 79), 43, P(73) * 2},
    {"Qq3Siemens472Row45", 1410, PatternAnswer(0x01, 79), 45, SWL(77) * 131 / 32728},
    // 1411
    {"TroitecRow0", 1411, PatternAnswer(0x01, 74), 0, P(3) * 25.9L / 255},
    {"TroitecRow7", 1411, PatternAnswer(0x01, 74), 7, PWL(16) * 5432 / 65535},
    {"TroitecRow16Of0x80", 1411, Block(0x01, 74).Set(61, 0x80), 16, -100},
    {"TroitecRow17", 1411, PatternAnswer(0x01, 74), 17, SB(63) * 50 / 127},
    {"TroitecRow19", 1411, PatternAnswer(0x01, 74), 19, PWL(72) * 6.55L / 65535},
};
// RowCaseName supplies the last part of each test name. GoogleTest accepts letters, digits and
// underscores there and wants the names unique within a suite, which limits what a new case can be
// called.
INSTANTIATE_TEST_SUITE_P(BlockDecoders, CheryRow, ::testing::ValuesIn(BlockCases),
                         testing::RowCaseName);

// Short answers with known digits make the start position visible: 12 34 is 4660, taken from byte
// 2 for 1402 and from byte 3 for 1412, where a leading 00 fills the unread byte 2. The FF behind
// 7B in Qq3Mm472Row5ByteOnly would turn 12.3 into 3174.3 if the row read a pair. FF FF makes a
// scale show itself directly, which separates 31981 in row 42 of type 1413 from 31.981 in row 43.
// Type 1403 is tested beside 1402 because both use one table.
const std::vector<RowCaseWithinUlp> PerIdentifierCases = {
    {"QqMm372Reads2", 1402, Pair61(0x20, {0x12, 0x34}), 0, 4660},
    {"QqMm372On1403", 1403, Pair61(0x20, {0x12, 0x34}), 0, 4660},
    {"QqMm372Row1", 1402, Pair61(0x23, {0x01, 0x00}), 1, 256 - 40},
    {"QqMm372Row7", 1402, Pair61(0x29, {0x12, 0x34}), 7, 4660 / 500.0L},
    {"QqMm372Row13", 1403, Pair61(0x36, {0x12, 0x34}), 13, 4.66L},
    {"Qq3Mm472Reads3", 1412, Pair61(0x20, {0x00, 0x12, 0x34}), 0, 4660},
    {"Qq3Mm472Row5ByteOnly", 1412, Pair61(0x25, {0x00, 0x7B, 0xFF}), 5, 12.3L},
    {"Qq3Mm472Row14", 1412, Pair61(0x2F, {0x00, 0x7B}), 14, 12.3L},
    {"Qq3Mm472Row17", 1412, Pair61(0x33, {0x00, 0xFF, 0xFF}), 17, 31981},
    {"Qq3Mm472Row19", 1412, Pair61(0x37, {0x00, 0xFF}), 19, 1.63L},
    {"Qq3Mm472Row23", 1412, Pair61(0x45, {0x00, 0xFF, 0xFF}), 23, 131},
    {"Qq3Mm472Row26", 1412, Pair61(0x54, {0x00, 0x12, 0x34}), 26, 466},
    {"Qq3AtMm372Row43", 1413, Pair61(0xC5, {0x00, 0xFF, 0xFF}), 43, 31.981L},
    {"Qq3AtMm372Row42", 1413, Pair61(0xC4, {0x00, 0xFF, 0xFF}), 42, 31981},
    {"Qq3AtMm372Row0", 1413, Pair61(0x18, {0x00, 0x7B, 0xFF}), 0, 123},
    {"Qq3AtMm372Row4", 1413, Pair61(0x1C, {0x00, 0x12, 0x34}), 4, 1165},
    {"Qq3AtMm372Row8", 1413, Pair61(0x23, {0x00, 0x00, 0x10}), 8, -24},
    {"Qq3AtMm372Row11", 1413, Pair61(0x27, {0x00, 0x12, 0x34}), 11, 466},
    {"Qq3AtMm372Row19", 1413, Pair61(0x2F, {0x00, 0x12, 0x34}), 19, 466},
    {"Qq3AtMm372Row24", 1413, Pair61(0x36, {0x00, 0x12, 0x34}), 24, 4.66L},
    {"Qq3AtMm372Row37", 1413, Pair61(0x58, {0x00, 0x12, 0x34}), 37, 466},
    {"Qq3AtMm372Row39", 1413, Pair61(0x5A, {0x00, 0xFF, 0xFF}), 39, 31981},
    {"Qq3AtMm372Row41", 1413, Pair61(0x68, {0x00, 0x12, 0x34}), 41, 466},
    {"Qq3AtMm372Row46", 1413, Pair61(0xCB, {0x00, 0xFF, 0xFF}), 46, 31981},
    {"Qq3AtMm372Row47", 1413, Pair61(0xCC, {0x00, 0x12, 0x34}), 47, 466},
    {"A11MpiRow8", 1414, PatternAnswer(0xB2, 22), 8, P(19)},
    {"A11MpiRow9", 1414, PatternAnswer(0xB2, 22), 9, PW(20) / 10},
    {"A11MpiRow4", 1414, PatternAnswer(0xB2, 22), 4, PW(10) - 40},
    {"A11MpiRow11", 1414, PatternAnswer(0xB0, 22), 11, P(19) * 31.8L / 255},
    {"A11MpiRow14", 1414, PatternAnswer(0xB4, 8), 14, PW(6) - 40},
    {"A11MpiRow17", 1414, Pair61(0x42, {0xFF, 0xFF}), 17, 65535 * 5898 / 65355.0L},
    {"A11MpiRow25", 1414, PatternAnswer(0xB3, 23), 25, PW(14) / 10},
    {"A11MpiRow29", 1414, PatternAnswer(0xB3, 23), 29, P(22)},
    {"A11MpiRow33", 1414, Block(0xB6, 13).Set(10, 0x08), 33, 8},
    {"A11MpiRow34", 1414, Block(0xB6, 13).Set(10, 0x08), 34, 8},
    {"A11MpiRow31", 1414, Block(0xB6, 13).Set(8, 0xFF), 31, 64},
    {"A11MpiRow40", 1414, Pair61(0x3B, {0xFF, 0xFF}), 40, 32},
    {"A11Efi2vRow11", 1415, Pair61(0x37, {0xFF, 0xFF}), 11, 1},
    {"A11Efi2vRow13", 1415, Pair61(0x49, {0xFF}), 13, 1},
    {"A11Efi2vRow6", 1415, Pair61(0x27, {0x12, 0x34}), 6, 466},
    {"A11Efi2vRow16", 1415, Pair61(0x5B, {0x12, 0x34}), 16, 466},
};
// The same fixture with a second list; the prefix keeps these tests apart from the block cases and
// allows them to be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(PerIdentifierDecoders, CheryRow, ::testing::ValuesIn(PerIdentifierCases),
                         testing::RowCaseName);

// Flag rows are mostly tested with more bits set than the row should pass. A byte of 0xFF must
// come out as the weight of the one mask, such as 128 in row 11 of type 1460, so an unmasked byte
// would fail. 0xAB in row 0 of type 1421 must give 0x0B, the lower four bits. For 1470 the byte
// 0x3F splits into 3, 12 and 48: the fields stay at their weight and are not shifted down to 3
// each.
const std::vector<RowCaseWithinUlp> BodyCases = {
    {"ForaBcmRow0", 1420, Block(0x0B, 7).Set(2, 0x05), 0, 1},
    {"ForaBcmRow1", 1420, Block(0x0B, 7).Set(2, 0x05), 1, 0},
    {"ForaBcmRow2", 1420, Block(0x0B, 7).Set(2, 0x05), 2, 4},
    {"ForaBcmRow39", 1420, Block(0x0B, 7).Set(6, 0x80), 39, 128},
    {"ForaBcmRow20", 1420, Block(0x0B, 7).Set(4, 0x10), 20, 16},
    {"Qq6BcmRow0", 1421, Pair61(0x01, {0xAB}), 0, 0x0B},
    {"Qq6BcmRow1", 1421, Pair61(0x02, {0xFF}), 1, 1},
    {"Qq6BcmRow9", 1421, Pair61(0x03, {0x80, 0x00}), 9, 128},
    {"Qq6BcmRow15", 1421, Pair61(0x03, {0x00, 0x80}), 15, 128},
    {"Qq6BcmRow10IgnoresLowBits", 1421, Pair61(0x03, {0x00, 0x03}), 10, 0},
    {"Qq6BcmRow10", 1421, Pair61(0x03, {0x00, 0x04}), 10, 4},
    {"AtechRow0", 1430, PatternAnswer(0x01, 7), 0, P(2)},
    {"AtechRow4", 1430, PatternAnswer(0x01, 7), 4, P(6) / 10},
    {"AtechRow6", 1430, PatternAnswer(0x02, 6), 6, PW(4)},
    {"AmtRow0", 1431, PatternAnswer(0x01, 7), 0, P(3)},
    {"AmtRow3", 1431, PatternAnswer(0x01, 7), 3, P(6) / 10},
    {"AmtRow4", 1431, PatternAnswer(0x02, 6), 4, PW(2)},
    {"AbsRow3", 1460, PatternAnswer(0x01, 34), 3, PW(8) * 511.1L / 65535},
    {"AbsRow4", 1460, PatternAnswer(0x01, 34), 4, PW(10) * 1022.2L / 65535},
    {"AbsRow5", 1460, PatternAnswer(0x01, 34), 5, P(12) * 0.99L / 255},
    {"AbsRow15", 1460, PatternAnswer(0x01, 34), 15, PW(21) * 32.77L / 65535},
    {"AbsRow16", 1460, Block(0x01, 34).Set(23, 0xFF), 16, 64},
    {"AbsRow18", 1460, PatternAnswer(0x01, 34), 18, P(27) * 64 / 255},
    {"AbsRow11", 1460, Block(0x01, 34).Set(19, 0xFF), 11, 128},
    {"AbsRow22", 1460, Block(0x01, 34).Set(33, 0xFF), 22, 16},
    {"AbsRow26", 1460, Block(0x01, 34).Set(30, 0xFF), 26, 1},
    {"AbsRow27", 1460, Block(0x01, 34).Set(17, 0xFF), 27, 16},
    {"AbsRow28", 1460, Block(0x01, 34).Set(18, 0xFF), 28, 1},
    {"SrsRow1", 1470, PatternAnswer(0x08, 12), 1, P(3) * 27 / 255 + 0.8L},
    {"SrsRow7", 1470, PatternAnswer(0x08, 12), 7, P(10) * 7.5L / 255},
    {"SrsRow8", 1470, Block(0x08, 12).Set(11, 0x3F), 8, 3},
    {"SrsRow9", 1470, Block(0x08, 12).Set(11, 0x3F), 9, 12},
    {"SrsRow10", 1470, Block(0x08, 12).Set(11, 0x3F), 10, 48},
};
INSTANTIATE_TEST_SUITE_P(BodyDecoders, CheryRow, ::testing::ValuesIn(BodyCases),
                         testing::RowCaseName);

// Every identifier from 00 to FF, one after the other: the rows that the decoder fills.
std::set<std::size_t> RowsOfEveryAnswer61(std::int32_t type) {
  // A set merges the rows from all identifiers and drops repeats, so the result says which rows
  // can be filled, not how often.
  std::set<std::size_t> rows;
  // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int id = 0; id < 256; ++id) {
    // A new harness for each identifier keeps the rows of one answer from being mixed with those
    // of the one before.
    DecoderHarness harness;
    // 120 bytes exceed what any of these tables reads; the furthest position is byte 109, in type
    // 1405. No row is left out here because of a short answer.
    harness.Decode(type, PatternAnswer(static_cast<std::uint8_t>(id), 120).Build());
    const auto written = harness.WrittenRows();
    // Adds to the rows found so far, because for types such as 1412 one identifier fills one row
    // and the full set appears after the loop.
    rows.insert(written.begin(), written.end());
  }
  return rows;
}

// Compares whole sets, so a gap in the numbering fails just as a row beyond the end does. A
// formula moved onto a row already in use also shows, because its old row goes missing.
TEST(Chery, EveryDecoderFillsExactlyItsRows) {
  struct Case {
    std::int32_t type;
    std::size_t count;
  };
  // The count is the number of rows, not of formulas in the source: a list of positions or masks
  // counts once per element. Type 1400 has runs of 10 and 8, so 18 rows, numbered 0 to 17. Adding
  // a row to a table means raising its number here.
  for (const Case c : {Case{1400, 18}, Case{1401, 25}, Case{1404, 38}, Case{1405, 102},
                       Case{1406, 20}, Case{1407, 41}, Case{1408, 47}, Case{1409, 20},
                       Case{1410, 46}, Case{1411, 20}, Case{1402, 14}, Case{1403, 14},
                       Case{1412, 27}, Case{1413, 48}, Case{1414, 41}, Case{1415, 17},
                       Case{1420, 40}, Case{1421, 16}, Case{1430, 7}, Case{1431, 6},
                       Case{1460, 29}, Case{1470, 11}}) {
    // Rows are numbered from 0, so the last expected one is count - 1. The type is printed on
    // failure because the loop covers many.
    EXPECT_EQ(RowsOfEveryAnswer61(c.type), DecoderHarness::Rows(0, c.count - 1)) << c.type;
  }
}

TEST(Chery, BlockDecodersReadOnlyAnswer61_01) {
  // Types 1421, 1430 and 1431 are missing here and in the next test on purpose of their layout:
  // they read 61 01 and other identifiers as well, so neither rule fits them.
  for (std::int32_t type : {1400, 1401, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1460}) {
    DecoderHarness harness;
    // The right service with the wrong identifier, and long enough that a table applied by mistake
    // would write rows.
    harness.Decode(type, PatternAnswer(0x02, 120).Build());
    // A KWP2000 negative response: 7F, the refused service 21 and a reason byte.
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    // Here byte 1 is 01, as in the accepted answer, and the first byte differs. A decoder that
    // looked at the identifier alone would fill rows from it.
    harness.Decode(type, PayloadBuilder({0x62, 0x01, 0x01, 0x55}).Build());
    // The three answers went into one harness, so a single check covers them all: a row written by
    // any of them makes it fail.
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

TEST(Chery, PerIdentifierDecodersIgnore61_01) {
  // These types have no block for identifier 01. Type 1420 listens to 0B and type 1470 to 08, so
  // they belong here although each reads a single block.
  for (std::int32_t type : {1402, 1403, 1412, 1413, 1414, 1415, 1420, 1470}) {
    DecoderHarness harness;
    harness.Decode(type, PatternAnswer(0x01, 120).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
}

// Guards against half-read values: a row whose last byte is absent must stay as it was instead of
// being computed from what has arrived.
TEST(Chery, RowsBeyondAShortAnswerKeepTheirValues) {
  DecoderHarness harness;
  harness.Decode(1400, PatternAnswer(0x01, 29).Build());  // bytes 0..28
  // Row 8 reads bytes 26 and 27, which are both present, so it is filled.
  EXPECT_TRUE(testing::WithinOneUlp(harness.Row(8), PW(26)));
  // Row 9 needs bytes 28 and 29 and the answer ends at 28. One byte of the pair is there, yet the
  // row has to stay untouched.
  EXPECT_EQ(harness.Row(9), DecoderHarness::Untouched) << "b29 was not carried";
  EXPECT_EQ(harness.Row(17), DecoderHarness::Untouched);
  EXPECT_TRUE(harness.ReceivedRows().empty()) << "these units flag nothing received";
}

// Runs the same sequence for all 22 types, since they share one set of routes: a list of codes, a
// refusal, then an empty list. The order matters, because the refusal is judged by the codes shown
// before it.
TEST(Chery, TroubleCodesWithoutTheEmptyListLine) {
  for (std::int32_t type : {1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410,
                            1411, 1412, 1413, 1414, 1415, 1420, 1421, 1430, 1431, 1460, 1470}) {
    DecoderHarness harness;
    // One text is supplied for two codes, so the first line shows a known code with its text and
    // the second the fallback wording.
    harness.dtcTexts = {"0301 Пропуски воспламенения в цилиндре 1"};
    // After 58 comes the count 2, then records of three bytes: two for the code and one for the
    // status. 03 01 80 is listed as M : 0301 and 01 22 20 as A : 0122.
    harness.Decode(type, PayloadBuilder({0x58, 0x02, 0x03, 0x01, 0x80, 0x01, 0x22, 0x20}).Build());
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"M : 0301 Пропуски воспламенения в цилиндре 1",
                                        "A : 0122 - Неизвестная ошибка"}))
        << type;
    // A refused request says nothing about stored codes, so the two lines already shown must
    // remain.
    harness.Decode(type, PayloadBuilder({0x7F, 0x18, 0x12}).Build());
    EXPECT_EQ(harness.display.shownCodes.size(), 2u) << type;
    // An answer with a count of 0 is a real result: the earlier codes disappear and no line takes
    // their place.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

TEST(Chery, ListingStopsAtTheRecordsTheAnswerCarries) {
  DecoderHarness harness;
  // The count byte 0x54 announces 84 records, but three bytes follow, which is one record. The
  // listing has to end with the data and show that one line. No texts are set here, so the code
  // appears with the fallback wording.
  harness.Decode(1400, PayloadBuilder({0x58, 0x54, 0x03, 0x01, 0x80}).Build());
  EXPECT_EQ(harness.display.shownCodes,
            (std::vector<std::string>{"M : 0301 - Неизвестная ошибка"}));
}

}  // namespace
}  // namespace kovir::chery_test
