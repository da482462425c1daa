/*
 * Checks the decoders of controller types 1300 to 1309, 1360, 1361 and 1370 by feeding them answer
 * bytes and looking at the display rows and trouble code lines that result. Two tables of cases
 * hold the formulas, one for answers 61 that carry a numbered block and one for answers 62 that
 * carry a data identifier, and a single parameterized test runs both. The plain tests below cover
 * what a single formula cannot: which rows an answer writes in total, what is ignored, what a
 * truncated answer yields and how trouble codes are listed. Expected values are computed here from
 * the same byte pattern that fills the answers, so a wrong offset shows up as a wrong value.
 */
#include "diagnostics/decoders/chinese/great_wall.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_test_support.h"

namespace kovir::great_wall_test {
namespace {

using testing::Block;
using testing::CheckRowCase;
using testing::DecoderHarness;
using testing::Pattern;
using testing::PatternAnswer;
using testing::PatternWord;
using testing::PayloadBuilder;
using testing::RowCaseWithinUlp;

// The conversion to long double comes before any arithmetic in the tables. In integers a byte of
// 50 in P(k) * 5 / 255 would truncate to 0 instead of giving about 0.98, and an unsigned P(k) - 40
// would wrap for bytes below 40.
constexpr long double P(std::size_t k) { return Pattern(k); }
// The word takes bytes k and k + 1 with the high byte first, so k + 1 must also lie within the
// answer. HoverAbsRow0 spells the order out: 00 64 is 100, and 100 / 16 gives 6.25.
constexpr long double PW(std::size_t k) { return PatternWord(k); }
// The signed byte of these controllers: x - 255 from 128.
constexpr long double SB(std::size_t k) { return Pattern(k) >= 128 ? Pattern(k) - 255.0L : P(k); }
// The masked bit stays in its place and is not shifted down, because flag rows hold the bit's own
// weight: with mask 0x80 a set flag is expected as 128, not 1.
constexpr long double Bits(std::size_t k, unsigned mask) { return Pattern(k) & mask; }

// An answer 62 of data identifier hi:lo carrying the two data bytes.
PayloadBuilder Did(std::uint8_t hi, std::uint8_t lo, std::uint8_t b3, std::uint8_t b4 = 0) {
  // The identifier's bytes sit at 1 and 2, so data starts at byte 3. The answer has five bytes
  // even when b4 is left out, so a formula that reads a word sees a low byte of 0 rather than a
  // missing one. Some rows take one byte of the two: identifier 12 05 with data 12 34 gives row 34
  // the value 0x12, while 12 04 gives row 33 the whole 0x1234.
  return PayloadBuilder({0x62, hi, lo, b3, b4});
}

// The leading :: is needed to reach GoogleTest's namespace, since plain testing names the one that
// supplies Block, Pattern and DecoderHarness.
class GreatWallRow : public ::testing::TestWithParam<RowCaseWithinUlp> {};

// One body serves both tables. A case brings its name, controller type, answer, row and expected
// value, so covering another formula takes a table line and no new test.
TEST_P(GreatWallRow, HoldsItsFormula) { CheckRowCase(GetParam()); }

// Offsets count from the first byte of the answer: 61 is byte 0, the block number is byte 1 and
// data starts at 2. The length given to PatternAnswer and Block includes those two, so
// PatternAnswer(0x03, 3) is just enough for P(2). Block leaves its data at zero, so a case sets
// only the bytes it needs. Type 1308 row 25 is a signed four-byte number in tenths at bytes 65 to
// 68: 01 at byte 67 gives 256 / 10 = 25.6, and 80 at byte 65 gives -2147483648 / 10.
const std::vector<RowCaseWithinUlp> BlockCases = {
    // 1301
    {"Gw413efRow0", 1301, PatternAnswer(0x01, 70), 0, P(2)},
    {"Gw413efRow1", 1301, PatternAnswer(0x01, 70), 1, P(33) * 0.068L},
    {"Gw413efRow2", 1301, PatternAnswer(0x01, 70), 2, PW(34) / 4},
    {"Gw413efRow3", 1301, PatternAnswer(0x01, 70), 3, P(36) * 10},
    {"Gw413efRow4", 1301, PatternAnswer(0x01, 70), 4, P(37) * 10},
    {"Gw413efRow5", 1301, PatternAnswer(0x01, 70), 5, P(38)},
    {"Gw413efRow6Of0x80", 1301, Block(0x01, 70).Set(39, 0x80), 6, -27.432L},
    {"Gw413efRow6Of0xFF", 1301, Block(0x01, 70).Set(39, 0xFF), 6, 0},
    {"Gw413efRow6Of0x7F", 1301, Block(0x01, 70).Set(39, 0x7F), 6, 27.432L},
    {"Gw413efRow7", 1301, PatternAnswer(0x01, 70), 7, P(40) * 5 / 255},
    {"Gw413efRow8", 1301, PatternAnswer(0x01, 70), 8, P(41) - 40},
    {"Gw413efRow9", 1301, PatternAnswer(0x01, 70), 9, P(42) * 5 / 255},
    {"Gw413efRow10", 1301, PatternAnswer(0x01, 70), 10, P(43) - 40},
    {"Gw413efRow11", 1301, PatternAnswer(0x01, 70), 11, P(44) - 40},
    {"Gw413efRow12", 1301, PatternAnswer(0x01, 70), 12, P(45) * 5 / 255},
    {"Gw413efRow13", 1301, PatternAnswer(0x01, 70), 13, P(46) - 85},
    {"Gw413efRow14", 1301, PatternAnswer(0x01, 70), 14, PW(48) / 10},
    {"Gw413efRow15", 1301, PatternAnswer(0x01, 70), 15, P(53) * 5 / 255},
    {"Gw413efRow16", 1301, PatternAnswer(0x01, 70), 16, P(54)},
    {"Gw413efRow17", 1301, PatternAnswer(0x01, 70), 17, P(55) * 5 / 255},
    {"Gw413efRow18", 1301, PatternAnswer(0x01, 70), 18, P(56) * 5 / 255},
    {"Gw413efRow19", 1301, PatternAnswer(0x01, 70), 19, P(57) * 100 / 255},
    {"Gw413efRow20", 1301, PatternAnswer(0x01, 70), 20, P(58) * 5 / 255},
    {"Gw413efRow21", 1301, PatternAnswer(0x01, 70), 21, P(59) * 5 / 255},
    {"Gw413efRow22", 1301, PatternAnswer(0x01, 70), 22, P(66) / 10},
    {"Gw413efRow23", 1301, PatternAnswer(0x01, 70), 23, P(67) / 10},
    {"Gw413efRow24", 1301, PatternAnswer(0x01, 70), 24, P(68) / 2 - 64},
    // 1302
    {"Uecus2gRow1", 1302, PatternAnswer(0x01, 90), 1, P(33) * 0.068L},
    {"Uecus2gRow6", 1302, PatternAnswer(0x01, 90), 6, SB(39) * 0.216L},
    {"Uecus2gRow7", 1302, PatternAnswer(0x01, 90), 7, P(41) - 40},
    {"Uecus2gRow8", 1302, PatternAnswer(0x01, 90), 8, P(40) * 5 / 255},
    {"Uecus2gRow9", 1302, PatternAnswer(0x01, 90), 9, P(43) - 40},
    {"Uecus2gRow10", 1302, PatternAnswer(0x01, 90), 10, P(42) * 5 / 255},
    {"Uecus2gRow11", 1302, PatternAnswer(0x01, 90), 11, P(44) - 40},
    {"Uecus2gRow12", 1302, PatternAnswer(0x01, 90), 12, PW(46) * 59997 / 65536},
    {"Uecus2gRow12OfFFFF", 1302, Block(0x01, 90).Set(46, 0xFF).Set(47, 0xFF), 12,
     65535.0L * 59997 / 65536},
    {"Uecus2gRow13", 1302, PatternAnswer(0x01, 90), 13, P(45) * 5 / 255},
    {"Uecus2gRow14", 1302, PatternAnswer(0x01, 90), 14, PW(50) / 10},
    {"Uecus2gRow15", 1302, PatternAnswer(0x01, 90), 15, P(52)},
    {"Uecus2gRow16", 1302, PatternAnswer(0x01, 90), 16, P(53) * 5 / 255},
    {"Uecus2gRow17", 1302, PatternAnswer(0x01, 90), 17, PW(55) * 100 / 65536},
    {"Uecus2gRow18", 1302, PatternAnswer(0x01, 90), 18, P(67) / 10},
    {"Uecus2gRow19", 1302, PatternAnswer(0x01, 90), 19, P(68) / 2 - 64},
    {"Uecus2gRow20", 1302, PatternAnswer(0x01, 90), 20, PW(72) * 140.62L / 65536},
    {"Uecus2gRow21", 1302, PatternAnswer(0x01, 90), 21, P(86) * 5 / 255},
    {"Uecus2gRow22", 1302, PatternAnswer(0x01, 90), 22, P(87) * 5 / 255},
    // 1303
    {"SpaceflightRow0", 1303, PatternAnswer(0x01, 80), 0, P(9) * 94.3L / 255 + 10.4L},
    {"SpaceflightRow1", 1303, PatternAnswer(0x01, 80), 1, P(10) / 10},
    {"SpaceflightRow2", 1303, PatternAnswer(0x01, 80), 2, P(12) * 151 / 255 - 40},
    {"SpaceflightRow3", 1303, PatternAnswer(0x01, 80), 3, P(14) * 151 / 255 - 40},
    {"SpaceflightRow4", 1303, PatternAnswer(0x01, 80), 4, P(15) * 179.3L / 255 - 90},
    {"SpaceflightRow5", 1303, PatternAnswer(0x01, 80), 5, P(17) * 20},
    {"SpaceflightRow6", 1303, PatternAnswer(0x01, 80), 6, P(24) * 99 / 255},
    {"SpaceflightRow7", 1303, PatternAnswer(0x01, 80), 7, P(25)},
    {"SpaceflightRow8", 1303, PatternAnswer(0x01, 80), 8, PW(26)},
    {"SpaceflightRow9", 1303, PatternAnswer(0x01, 80), 9, PW(28) * 2 / 255},
    {"SpaceflightRow10", 1303, PatternAnswer(0x01, 80), 10, P(33) * 1.127L / 255},
    {"SpaceflightRow11", 1303, PatternAnswer(0x01, 80), 11, P(39) * 0.1L},
    {"SpaceflightRow12", 1303, PatternAnswer(0x01, 80), 12, P(72) * 3.6L},
    // 1304
    {"DeepDelphiRow0", 1304, PatternAnswer(0x01, 50), 0, P(8)},
    {"DeepDelphiRow1", 1304, PatternAnswer(0x01, 50), 1, P(33) / 10},
    {"DeepDelphiRow2", 1304, PatternAnswer(0x01, 50), 2, P(20) * 25},
    {"DeepDelphiRow3", 1304, PatternAnswer(0x01, 50), 3, P(35) * 190 / 255 - 40},
    {"DeepDelphiRow4", 1304, PatternAnswer(0x01, 50), 4, P(34) * 190 / 255 - 40},
    {"DeepDelphiRow5", 1304, PatternAnswer(0x01, 50), 5, P(39)},
    {"DeepDelphiRow6", 1304, PatternAnswer(0x01, 50), 6, P(29) * 94.3L / 255 + 10.4L},
    {"DeepDelphiRow7", 1304, PatternAnswer(0x01, 50), 7, P(14) * 5 / 255},
    {"DeepDelphiRow8", 1304, PatternAnswer(0x01, 50), 8, P(13) * 5 / 255},
    {"DeepDelphiRow9", 1304, PatternAnswer(0x01, 50), 9, P(15)},
    {"DeepDelphiRow10", 1304, PatternAnswer(0x01, 50), 10, P(22)},
    {"DeepDelphiRow11", 1304, PatternAnswer(0x01, 50), 11, P(16) * 5 / 255},
    {"DeepDelphiRow12", 1304, PatternAnswer(0x01, 50), 12, P(27) * 100 / 255},
    {"DeepDelphiRow13", 1304, PatternAnswer(0x01, 50), 13, P(21) * 20.4L / 255},
    {"DeepDelphiRow14", 1304, PatternAnswer(0x01, 50), 14, P(19) * 179.3L / 255 - 90},
    {"DeepDelphiRow15", 1304, PatternAnswer(0x01, 50), 15, P(32) * 1.127L / 255},
    {"DeepDelphiRow16", 1304, PatternAnswer(0x01, 50), 16, PW(17)},
    {"DeepDelphiRow17", 1304, PatternAnswer(0x01, 50), 17, P(28) * 100 / 256},
    {"DeepDelphiRow18", 1304, PatternAnswer(0x01, 50), 18, P(36) * 12.5L},
    {"DeepDelphiRow19", 1304, PatternAnswer(0x01, 50), 19, P(37) / 10},
    {"DeepDelphiRow20", 1304, Block(0x01, 50).Set(43, 0xFF), 20, 0x01},
    {"DeepDelphiRow26", 1304, Block(0x01, 50).Set(43, 0xFF), 26, 0x40},
    {"DeepDelphiRow27", 1304, Block(0x01, 50).Set(44, 0xFF), 27, 0x01},
    {"DeepDelphiRow33", 1304, Block(0x01, 50).Set(44, 0xFF), 33, 0x40},
    {"DeepDelphiRow34", 1304, Block(0x01, 50).Set(45, 0xFF), 34, 0x01},
    {"DeepDelphiRow35", 1304, Block(0x01, 50).Set(45, 0xFF), 35, 0x08},
    {"DeepDelphiRow37", 1304, Block(0x01, 50).Set(45, 0xFF), 37, 0x20},
    {"DeepDelphiRow38", 1304, Block(0x01, 50).Set(45, 0xFF), 38, 0x80},
    // 1305
    {"Me797Row0", 1305, PatternAnswer(0x01, 110), 0, P(2)},
    {"Me797Row1", 1305, Block(0x01, 110).Set(15, 0xFF), 1, 0x80},
    {"Me797Row8", 1305, Block(0x01, 110).Set(15, 0xFF), 8, 0x01},
    {"Me797Row13SkipsBit3", 1305, Block(0x01, 110).Set(18, 0xFF), 13, 0x04},
    {"Me797Row15", 1305, Block(0x01, 110).Set(18, 0xFF), 15, 0x01},
    {"Me797Row18SkipsBit5", 1305, Block(0x01, 110).Set(22, 0xFF), 18, 0x10},
    {"Me797Row23", 1305, Block(0x01, 110).Set(23, 0xFF), 23, 0x10},
    {"Me797Row25", 1305, Block(0x01, 110).Set(23, 0xFF), 25, 0x02},
    {"Me797Row27", 1305, Block(0x01, 110).Set(24, 0xFF), 27, 0x10},
    {"Me797Row31", 1305, Block(0x01, 110).Set(24, 0xFF), 31, 0x01},
    {"Me797Row32", 1305, Block(0x01, 110).Set(25, 0xFF), 32, 0x20},
    {"Me797Row34", 1305, Block(0x01, 110).Set(25, 0xFF), 34, 0x02},
    {"Me797Row36", 1305, Block(0x01, 110).Set(26, 0xFF), 36, 0x04},
    {"Me797Row39", 1305, Block(0x01, 110).Set(27, 0xFF), 39, 0x40},
    {"Me797Row42", 1305, Block(0x01, 110).Set(27, 0xFF), 42, 0x02},
    {"Me797Row44", 1305, Block(0x01, 110).Set(28, 0xFF), 44, 0x02},
    {"Me797Row45", 1305, Block(0x01, 110).Set(28, 0xFF), 45, 0x01},
    {"Me797Row46", 1305, Block(0x01, 110).Set(29, 0xFF), 46, 0x40},
    {"Me797Row48", 1305, Block(0x01, 110).Set(29, 0xFF), 48, 0x04},
    {"Me797Row50", 1305, Block(0x01, 110).Set(29, 0xFF), 50, 0x01},
    {"Me797Row51", 1305, PatternAnswer(0x01, 110), 51, P(33) * 18 / 255},
    {"Me797Row52", 1305, PatternAnswer(0x01, 110), 52, PW(34) / 4},
    {"Me797Row56", 1305, PatternAnswer(0x01, 110), 56, SB(39) * 27.45L / 128},
    {"Me797Row58", 1305, PatternAnswer(0x01, 110), 58, P(41) - 41},
    {"Me797Row61", 1305, PatternAnswer(0x01, 110), 61, P(44) - 41},
    {"Me797Row62", 1305, PatternAnswer(0x01, 110), 62, P(45) * 4.98L / 255},
    {"Me797Row63", 1305, PatternAnswer(0x01, 110), 63, PW(48) / 10},
    {"Me797Row64", 1305, PatternAnswer(0x01, 110), 64, P(50) * 5 / 255},
    {"Me797Row67", 1305, PatternAnswer(0x01, 110), 67, P(57) * 100 / 256},
    {"Me797Row72", 1305, PatternAnswer(0x01, 110), 72, P(62) * 100 / 256},
    {"Me797Row73", 1305, PatternAnswer(0x01, 110), 73, P(63)},
    {"Me797Row76", 1305, PatternAnswer(0x01, 110), 76, P(68) / 2 - 64},
    {"Me797Row77", 1305, PatternAnswer(0x01, 110), 77, PW(69) * 140.51L / 65535},
    {"Me797Row79", 1305, PatternAnswer(0x01, 110), 79, PW(73) * 1280.03L / 65535},
    {"Me797Row80", 1305, PatternAnswer(0x01, 110), 80, P(75) * 191.44L / 255},
    {"Me797Row83", 1305, PatternAnswer(0x01, 110), 83, P(78) * 191.44L / 255},
    {"Me797Row84", 1305, PatternAnswer(0x01, 110), 84, P(81) * 2 / 255},
    {"Me797Row87", 1305, PatternAnswer(0x01, 110), 87, PW(88) * 3072.15L / 65535 - 1536},
    {"Me797Row88", 1305, PatternAnswer(0x01, 110), 88, PW(90) * 3072.15L / 65535},
    {"Me797Row89", 1305, PatternAnswer(0x01, 110), 89, P(93) * 99.65L / 255},
    {"Me797Row90Of0x80", 1305, Block(0x01, 110).Set(94, 0x80), 90, -127 * 99.3L / 128},
    {"Me797Row91", 1305, PatternAnswer(0x01, 110), 91, SB(95) * 99.3L / 128},
    {"Me797Row92", 1305, PatternAnswer(0x01, 110), 92, P(96) * 100 / 256},
    {"Me797Row93", 1305, PatternAnswer(0x01, 110), 93, PW(108)},
    // 1306 and 1307
    {"MitRow0", 1306, PatternAnswer(0x01, 90), 0, P(8)},
    {"MitRow1", 1306, PatternAnswer(0x01, 90), 1, P(15) * 94 / 255 + 10.4L},
    {"MitRow2", 1306, PatternAnswer(0x01, 90), 2, P(15) * 5 / 255},
    {"MitRow5", 1306, PatternAnswer(0x01, 90), 5, P(17) * 94 / 255 + 10},
    {"MitRow6", 1306, PatternAnswer(0x01, 90), 6, P(18) * 191.2L / 255 - 40},
    {"MitRow7", 1306, PatternAnswer(0x01, 90), 7, P(20) * 191.2L / 255 - 40},
    {"MitRow9", 1306, PatternAnswer(0x01, 90), 9, P(22) * 179.3L / 255 - 90},
    {"MitRow10", 1306, PatternAnswer(0x01, 90), 10, P(23) * 5100 / 255},
    {"MitRow12", 1306, PatternAnswer(0x01, 90), 12, P(25) * 89.3L / 255},
    {"MitRow15", 1306, PatternAnswer(0x01, 90), 15, P(28) * 89.3L / 255},
    {"MitRow16", 1306, PatternAnswer(0x01, 90), 16, P(29) * 100 / 255},
    {"MitRow17", 1306, PatternAnswer(0x01, 90), 17, P(29) * 5 / 255},
    {"MitRow18", 1306, PatternAnswer(0x01, 90), 18, P(31)},
    {"MitRow19", 1306, PatternAnswer(0x01, 90), 19, PW(32)},
    {"MitRow20", 1306, PatternAnswer(0x01, 90), 20, PW(34) * 524.3L / 65535},
    {"MitRow22", 1306, PatternAnswer(0x01, 90), 22, P(38) * 12.5L},
    {"MitRow23", 1306, PatternAnswer(0x01, 90), 23, P(39) * 1.127L / 255},
    {"MitRow24", 1306, PatternAnswer(0x01, 90), 24, P(39) * 100 / 256},
    {"MitRow28", 1306, PatternAnswer(0x01, 90), 28, P(43)},
    {"MitRow30", 1306, PatternAnswer(0x01, 90), 30, P(45) / 10},
    {"MitRow31", 1306, PatternAnswer(0x01, 90), 31, P(62) * 94 / 255 + 10.4L},
    {"MitRow33", 1306, PatternAnswer(0x01, 90), 33, PW(69)},
    {"MitRow36", 1306, PatternAnswer(0x01, 90), 36, P(74) * 191.2L / 255 - 40},
    {"MitRow37", 1306, PatternAnswer(0x01, 90), 37, P(78) * 94 / 255 + 10.4L},
    {"MitRow39", 1306, PatternAnswer(0x01, 90), 39, PW(80) * 1222 / 65535},
    {"MitRow40OfFFFF", 1306, Block(0x01, 90).Set(82, 0xFF).Set(83, 0xFF), 40, 34359},
    {"MitRow40Of8000", 1306, Block(0x01, 90).Set(82, 0x80), 40, 32768.0L * 34359 / 65535},
    {"MitRow41", 1306, PatternAnswer(0x01, 90), 41, Bits(48, 0x01)},
    {"MitRow45", 1306, Block(0x01, 90).Set(48, 0xFF), 45, 0x10},
    {"MitRow46", 1306, Block(0x01, 90).Set(49, 0xFF), 46, 0x01},
    {"MitRow47", 1306, Block(0x01, 90).Set(49, 0xFF), 47, 0x02},
    {"Mit2Row40OfFFFF", 1307, Block(0x01, 90).Set(82, 0xFF).Set(83, 0xFF), 40, 34359},
    {"Mit2Row40Of8000", 1307, Block(0x01, 90).Set(82, 0x80), 40, 32768.0L * 34359 / 65535},
    {"Mit2Row35", 1307, PatternAnswer(0x01, 90), 35, P(73) * 100 / 256},
    // 1308
    {"HoverH5Row0", 1308, PatternAnswer(0x01, 100), 0, P(19) * 94.41L / 255 + 10.35L},
    {"HoverH5Row1", 1308, PatternAnswer(0x01, 100), 1, P(20) / 10},
    {"HoverH5Row2", 1308, PatternAnswer(0x01, 100), 2, P(22) * 191.2L / 255 - 40},
    {"HoverH5Row4", 1308, PatternAnswer(0x01, 100), 4, P(25) * 0.703125L - 90},
    {"HoverH5Row5", 1308, PatternAnswer(0x01, 100), 5, P(27) * 20},
    {"HoverH5Row6", 1308, PatternAnswer(0x01, 100), 6, P(31) * 5 / 255},
    {"HoverH5Row10", 1308, PatternAnswer(0x01, 100), 10, P(35) * 89.3L / 255},
    {"HoverH5Row11", 1308, PatternAnswer(0x01, 100), 11, P(36) * 4.98L / 255},
    {"HoverH5Row14", 1308, PatternAnswer(0x01, 100), 14, PW(39)},
    {"HoverH5Row15", 1308, PatternAnswer(0x01, 100), 15, PW(41) * 0.0078125L},
    {"HoverH5Row17", 1308, PatternAnswer(0x01, 100), 17, P(45) * 12.5L},
    {"HoverH5Row19", 1308, PatternAnswer(0x01, 100), 19, P(47) / 128},
    {"HoverH5Row21", 1308, PatternAnswer(0x01, 100), 21, P(49) / 128},
    {"HoverH5Row23", 1308, PatternAnswer(0x01, 100), 23, P(51) * 100 / 256},
    {"HoverH5Row24", 1308, PatternAnswer(0x01, 100), 24, P(52) * 0.1L},
    {"HoverH5Row25Negative", 1308, Block(0x01, 100).Set(65, 0x80), 25, -214748364.8L},
    {"HoverH5Row25Positive", 1308, Block(0x01, 100).Set(67, 0x01), 25, 25.6L},
    {"HoverH5Row26", 1308, PatternAnswer(0x01, 100), 26, P(69) * 94.41L / 255 + 10.35L},
    {"HoverH5Row27", 1308, PatternAnswer(0x01, 100), 27, PW(70)},
    {"HoverH5Row28", 1308, PatternAnswer(0x01, 100), 28, P(80) * 99.61L / 255},
    {"HoverH5Row29", 1308, PatternAnswer(0x01, 100), 29, P(81) * 0.75L - 40},
    {"HoverH5Row30", 1308, PatternAnswer(0x01, 100), 30, P(86) * 0.5L * 3.6L},
    {"HoverH5Row31", 1308, PatternAnswer(0x01, 100), 31, PW(87) * 3.98L / 255 + 200},
    {"HoverH5Row32", 1308, PatternAnswer(0x01, 100), 32, PW(89) * 133693.44L / 255},
    {"HoverH5Row33", 1308, PatternAnswer(0x01, 100), 33, P(91) * 4 / 255 - 1.5L},
    {"HoverH5Row34", 1308, PatternAnswer(0x01, 100), 34, PW(93) * 1.99L * 3.6L / 255},
    {"HoverH5Row35", 1308, Block(0x01, 100).Set(55, 0xFF), 35, 0x01},
    {"HoverH5Row42", 1308, Block(0x01, 100).Set(55, 0xFF), 42, 0x80},
    {"HoverH5Row49", 1308, Block(0x01, 100).Set(56, 0xFF), 49, 0x40},
    {"HoverH5Row50SkipsBit0", 1308, Block(0x01, 100).Set(57, 0xFF), 50, 0x02},
    {"HoverH5Row56", 1308, Block(0x01, 100).Set(57, 0xFF), 56, 0x80},
    {"HoverH5Row63", 1308, Block(0x01, 100).Set(58, 0xFF), 63, 0x40},
    {"HoverH5Row65", 1308, Block(0x01, 100).Set(62, 0xFF), 65, 0x04},
    {"HoverH5Row67", 1308, Block(0x01, 100).Set(62, 0xFF), 67, 0x40},
    {"HoverH5Row71", 1308, Block(0x01, 100).Set(63, 0xFF), 71, 0x08},
    {"HoverH5Row72", 1308, Block(0x01, 100).Set(59, 0xFF), 72, 0x01},
    {"HoverH5Row79", 1308, Block(0x01, 100).Set(59, 0xFF), 79, 0x80},
    {"HoverH5Row80", 1308, Block(0x01, 100).Set(63, 0xFF), 80, 0x10},
    {"HoverH5Row83", 1308, Block(0x01, 100).Set(63, 0xFF), 83, 0x80},
    // 1309, answer 61 01
    {"HoverH5TestRow51", 1309, PatternAnswer(0x01, 30), 51, P(20) / 10},
    // 1360 and 1361
    {"AbsRow0", 1360, PatternAnswer(0x02, 120), 0, PW(17) / 16},
    {"AbsRow1", 1360, PatternAnswer(0x02, 120), 1, PW(33) / 16},
    {"AbsRow2", 1360, PatternAnswer(0x02, 120), 2, PW(81) / 16},
    {"AbsRow3", 1360, PatternAnswer(0x02, 120), 3, PW(113) / 16},
    {"AbsRow4", 1360, PatternAnswer(0x03, 20), 4, P(17) * 20.3L / 255},
    {"AbsRow5", 1360, Block(0x04, 50).Set(33, 0xFF), 5, 0x01},
    {"AbsRow12", 1360, Block(0x04, 50).Set(33, 0xFF), 12, 0x80},
    {"AbsRow16SkipsBit4", 1360, Block(0x04, 50).Set(49, 0xFF), 17, 0x20},
    {"AbsRow19", 1360, Block(0x04, 50).Set(49, 0xFF), 19, 0x80},
    {"HoverAbsRow0", 1361, PayloadBuilder({0x61, 0x02, 0x00, 0x64, 0x00, 0xC8, 0, 0, 0, 0}), 0,
     6.25L},
    {"HoverAbsRow1", 1361, PatternAnswer(0x02, 10), 1, PW(4) / 16},
    {"HoverAbsRow3", 1361, PatternAnswer(0x02, 10), 3, PW(8) / 16},
    {"HoverAbsRow4", 1361, PatternAnswer(0x03, 3), 4, P(2) * 20.3L / 255},
    {"HoverAbsRow6", 1361, Block(0x04, 5).Set(3, 0xFF), 6, 0x02},
    {"HoverAbsRow15", 1361, Block(0x04, 5).Set(4, 0xFF), 15, 0x04},
    {"HoverAbsRow16SkipsBit4", 1361, Block(0x04, 5).Set(4, 0xFF), 16, 0x08},
    {"HoverAbsRow17", 1361, Block(0x04, 5).Set(4, 0xFF), 17, 0x20},
    // 1370
    {"SrsRow0", 1370, PatternAnswer(0x01, 7), 0, P(2) * 40 / 255},
    {"SrsRow1Of0", 1370, Block(0x01, 7), 1, 0.8L},
    {"SrsRow1OfFF", 1370, Block(0x01, 7).Set(3, 0xFF), 1, 27.8L},
    {"SrsRow2", 1370, PatternAnswer(0x01, 7), 2, P(5) * 7.5L / 255},
    {"SrsRow3", 1370, PatternAnswer(0x01, 7), 3, P(6) * 7.5L / 255},
};

// Case names become part of the test names, so they must be unique within one table. Cases named
// after a byte value pin the ends of a range: the signed byte gives -127 * 0.216 = -27.432 for 80,
// 0 for FF and 27.432 for 7F. The FFFF cases matter for width, as 65535 * 34359 is 2251717065,
// more than a signed 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(Blocks, GreatWallRow, ::testing::ValuesIn(BlockCases), testing::RowCaseName);

// The MT20 data identifiers (1300; 1309 answers them alike).
const std::vector<RowCaseWithinUlp> IdentifierCases = {
    {"Mt20Row0", 1300, Did(0x00, 0x0B, 0xC8), 0, 200},
    {"Mt20Row2", 1300, Did(0x00, 0x0F, 0x10), 2, 16 - 41},
    {"Mt20Row3", 1300, Did(0x00, 0x05, 0xC8), 3, 200 - 41},
    {"Mt20Row4", 1300, Did(0x00, 0x0E, 0xC8), 4, 200.0L * 127 / 255 - 64},
    {"Mt20Row5", 1300, Did(0x00, 0x0D, 0x37), 5, 0x37},
    {"Mt20Row6", 1300, Did(0x00, 0x0C, 0x12, 0x34), 6, 0x1234 / 4.0L},
    {"Mt20Row8", 1300, Did(0x00, 0x04, 0x99), 8, 0x99 * 100 / 255.0L},
    {"Mt20Row9", 1300, Did(0x00, 0x06, 0x99), 9, 0x99 / 128.0L},
    {"Mt20Row10", 1300, Did(0x00, 0x07, 0x81), 10, 0x81 / 128.0L},
    {"Mt20Row11", 1300, Did(0x00, 0x11, 0x99), 11, 0x99 * 100 / 255.0L},
    {"Mt20Row12", 1300, Did(0x00, 0x14, 0x99, 0x42), 12, 0x99 * 1.28L / 255},
    {"Mt20Row13", 1300, Did(0x00, 0x14, 0x99, 0x42), 13, 0x42 * 199.22L / 255 - 100},
    {"Mt20Row14", 1300, Did(0x00, 0x15, 0x77, 0xE0), 14, 0x77 * 1.28L / 255},
    {"Mt20Row15", 1300, Did(0x00, 0x15, 0x77, 0xE0), 15, 0xE0 * 199.22L / 255 - 100},
    {"Mt20Row16", 1300, Did(0x00, 0x21, 0xAB, 0xCD), 16, 0xABCD},
    {"Mt20Row38", 1300, Did(0x11, 0x00, 0xFF), 38, 0x40},
    {"Mt20Row39", 1300, Did(0x11, 0x00, 0xFF), 39, 0x20},
    {"Mt20Row40", 1300, Did(0x11, 0x00, 0xFF), 40, 0x10},
    {"Mt20Row48", 1300, Did(0x11, 0x00, 0xFF), 48, 0x01},
    {"Mt20Row41", 1300, Did(0x11, 0x01, 0xFF), 41, 0x08},
    {"Mt20Row42", 1300, Did(0x11, 0x01, 0xFF), 42, 0x10},
    {"Mt20Row43", 1300, Did(0x11, 0x02, 0xFF), 43, 0x01},
    {"Mt20Row44", 1300, Did(0x11, 0x02, 0xFF), 44, 0x10},
    {"Mt20Row45", 1300, Did(0x11, 0x02, 0xFF), 45, 0x20},
    {"Mt20Row46", 1300, Did(0x11, 0x03, 0xFF), 46, 0x01},
    {"Mt20Row47", 1300, Did(0x11, 0x03, 0xFF), 47, 0x02},
    {"Mt20Row1", 1300, Did(0x11, 0x41, 0x99), 1, 0x99 * 0.1L},
    {"Mt20Row7", 1300, Did(0x11, 0x92, 0x99), 7, 0x99 * 3188 / 255.0L},
    {"Mt20Row49", 1300, Did(0x11, 0x93, 0xFF, 0xFF), 49, 1000},
    {"Mt20Row17", 1300, Did(0x11, 0x9D, 0x99), 17, 0x99 * 94.1L / 255 + 10.33L},
    {"Mt20Row18", 1300, Did(0x11, 0x9E, 0x99), 18, 0x99 * 0.1L},
    {"Mt20Row19", 1300, Did(0x11, 0xA1, 0x12, 0x34), 19, 0x1234},
    {"Mt20Row50", 1300, Did(0x11, 0xA6, 0x99), 50, 0x99 * 22.5L / 255},
    {"Mt20Row20", 1300, Did(0x11, 0xAC, 0x12, 0x34), 20, 0x1234 * 1.99L * 3.6L / 255},
    {"Mt20Row22", 1300, Did(0x11, 0xD7, 0x12, 0x34), 22, 0x1234},
    {"Mt20Row21", 1300, Did(0x15, 0x09, 0x12, 0x34), 21, 0x1234 * 3.98L / 255},
    {"Mt20Row29", 1300, Did(0x12, 0x00, 0x12, 0x34), 29, 0x1234},
    {"Mt20Row33", 1300, Did(0x12, 0x04, 0x12, 0x34), 33, 0x1234},
    {"Mt20Row34", 1300, Did(0x12, 0x05, 0x12, 0x34), 34, 0x12},
    {"Mt20Row37", 1300, Did(0x12, 0x08, 0x12, 0x34), 37, 0x12},
    {"Mt20Row23", 1300, Did(0x12, 0x12, 0x99), 23, 0x99 * 0.5L / 255},
    {"Mt20Row24", 1300, Did(0x12, 0x1A, 0x99), 24, 0x99},
    {"Mt20Row25", 1300, Did(0x12, 0x3F, 0x12, 0x34), 25, 0x1234 * 512745.84L / 65536},
    {"Mt20Row26", 1300, Did(0x12, 0x41, 0x12, 0x34), 26, 0x1234 * 512745.84L / 65536},
    {"Mt20Row27", 1300, Did(0x12, 0x43, 0x99), 27, 0x99 * 0.5L / 255},
    {"Mt20Row28", 1300, Did(0x12, 0xD4, 0x99), 28, 0x99 * 0.5L / 255},
    {"HoverH5TestRow9", 1309, Did(0x00, 0x06, 0x99), 9, 0x99 / 128.0L},
    {"HoverH5TestRow49", 1309, Did(0x11, 0x93, 0x80, 0x00), 49, 32768 * 1000 / 65535.0L},
    {"HoverH5TestRow50", 1309, Did(0x11, 0xA6, 0x99), 50, 0x99 * 22.5L / 255},
};

// The separate prefix keeps these tests apart from the Blocks ones, though they share the fixture
// and the body. Two rows may come from one identifier: 00 14 with data 99 42 gives row 12 the
// value 153 * 1.28 / 255 = 0.768 and row 13 the value 66 * 199.22 / 255 - 100, about -48.44.
INSTANTIATE_TEST_SUITE_P(Identifiers, GreatWallRow, ::testing::ValuesIn(IdentifierCases),
                         testing::RowCaseName);

// Every answer writes exactly the rows of its block and no others.
TEST(GreatWall, AnswersWriteTheirRowsOnly) {
  // Pairs one answer with the complete set of rows it may touch, so a type appears once for each
  // answer worth checking.
  struct Expectation {
    // Selects the decoder; the same bytes can mean different rows under another type, as 61 01
    // does for 1300 and 1309.
    std::int32_t type;
    // Kept as a builder and turned into bytes only when it is decoded.
    PayloadBuilder answer;
    // Zero-based row indices. An empty set is a real expectation: the answer must leave the rows
    // alone.
    std::set<std::size_t> rows;
  };
  // The length of 120 covers the furthest bytes read, 113 and 114 for row 3 of type 1360, so no
  // row drops out for lack of data. Rows includes both of its ends. Both identifier bytes count:
  // 11 41 writes row 1 but 12 41 writes row 26. One flag byte may feed rows that are not adjacent,
  // as 11 00 does with 38, 39, 40 and 48. Identifiers 15 0A and 00 01 belong to no row.
  const std::vector<Expectation> expectations = {
      {1301, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 24)},
      {1302, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 22)},
      {1303, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 12)},
      {1304, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 38)},
      {1305, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 93)},
      {1306, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 47)},
      {1307, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 40)},
      {1308, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 83)},
      {1309, PatternAnswer(0x01, 120), {51}},
      {1300, PatternAnswer(0x01, 120), {}},
      {1300, Did(0x11, 0x41, 0x10), {1}},
      {1300, Did(0x12, 0x41, 0x10, 0x20), {26}},
      {1300, Did(0x11, 0x00, 0xFF), {38, 39, 40, 48}},
      {1300, Did(0x15, 0x0A, 0x10, 0x20), {}},
      {1300, Did(0x00, 0x01, 0x10, 0x20), {}},
      {1309, Did(0x11, 0x41, 0x10), {1}},
      {1360, PatternAnswer(0x02, 120), DecoderHarness::Rows(0, 3)},
      {1360, PatternAnswer(0x03, 120), {4}},
      {1360, PatternAnswer(0x04, 120), DecoderHarness::Rows(5, 19)},
      {1360, PatternAnswer(0x01, 120), {}},
      {1361, PatternAnswer(0x02, 120), DecoderHarness::Rows(0, 3)},
      {1361, PatternAnswer(0x03, 120), {4}},
      {1361, PatternAnswer(0x04, 120), DecoderHarness::Rows(5, 19)},
      {1361, PatternAnswer(0x01, 120), {}},
      {1370, PatternAnswer(0x01, 120), DecoderHarness::Rows(0, 3)},
      {1370, PatternAnswer(0x02, 120), {}},
  };
  for (const auto& e : expectations) {
    // A new harness for each entry keeps the rows of one answer out of the next comparison.
    DecoderHarness harness;
    harness.Decode(e.type, e.answer.Build());
    // Comparing whole sets catches a missing row as well as a stray one, which the formula cases
    // cannot do because each looks at a single row. The message gives only the type, so where a
    // type has several entries the printed sets tell which one failed.
    EXPECT_EQ(harness.WrittenRows(), e.rows) << e.type;
    // The harness keeps this record apart from the written rows, and it must stay empty even for
    // the answers that fill a whole block.
    EXPECT_TRUE(harness.ReceivedRows().empty()) << e.type;
  }
}

// Types 1306 and 1307 share the layout of rows 0 to 40, and only 1306 goes on to the flag rows 41
// to 47. Comparing the two directly lets the many formula cases of 1306 vouch for 1307 too, which
// has only a few of its own.
TEST(GreatWall, Mit2LeavesTheMitFlagRowsAlone) {
  DecoderHarness mit;
  DecoderHarness mit2;
  // Both decoders get the same bytes, so any difference between the harnesses comes from the type
  // alone.
  const auto answer = PatternAnswer(0x01, 90).Build();
  mit.Decode(1306, answer);
  mit2.Decode(1307, answer);
  // The comparison is exact, without a tolerance: the same formula on the same bytes has to give
  // the same number.
  for (std::size_t row = 0; row <= 40; ++row) EXPECT_EQ(mit.Row(row), mit2.Row(row)) << row;
  for (std::size_t row = 41; row <= 47; ++row) {
    // Asks whether the row was written, not what it holds, because a flag that is clear in the
    // pattern is a valid 0.
    EXPECT_TRUE(mit.written.test(row)) << row;
    // The marker for a row that was not written differs in meaning from a flag of 0, so writing
    // zeros here would not pass for leaving the row alone.
    EXPECT_EQ(mit2.Row(row), DecoderHarness::Untouched) << row;
  }
}

// The answers here are well formed but belong to no row of these types: an unused block, a
// negative response and an unrelated service.
TEST(GreatWall, OtherAnswersChangeNothing) {
  for (std::int32_t type : {1300, 1301, 1305, 1308, 1309, 1360, 1361, 1370}) {
    DecoderHarness harness;
    // Block 05 is read by none of the listed types, although it is long enough to fill any of
    // their layouts.
    harness.Decode(type, PatternAnswer(0x05, 120).Build());
    // In the diagnostic protocol 7F marks a negative response, followed by the refused service,
    // here 21, and a reason code. A 21 request is answered by 61 when it succeeds, so this is the
    // refusal of a block read.
    harness.Decode(type, PayloadBuilder({0x7F, 0x21, 0x12}).Build());
    // After the first byte this equals the answer 62 11 41 10 that writes row 1 for types 1300 and
    // 1309, so only the service byte keeps it from being decoded.
    harness.Decode(type, PayloadBuilder({0x63, 0x11, 0x41, 0x10}).Build());
    EXPECT_TRUE(harness.WrittenRows().empty()) << type;
  }
  // The 61 controllers do not read data identifiers.
  DecoderHarness harness;
  harness.Decode(1301, Did(0x11, 0x41, 0x10).Build());
  // Type 1308 lists its trouble codes from answer 59 just as 1300 does, yet takes its rows from
  // block 01. The form of the codes therefore does not tell where a type's rows come from.
  harness.Decode(1308, Did(0x11, 0x41, 0x10).Build());
  EXPECT_TRUE(harness.WrittenRows().empty());
}

// A value whose bytes lie past the answer's end is not written.
TEST(GreatWall, ShortAnswerWritesOnlyTheRowsItCarries) {
  DecoderHarness harness;
  // Identifier 00 14 feeds row 12 from byte 3 and row 13 from byte 4. The answer ends after byte
  // 3, so the first row is still written and the second is skipped; one missing byte does not
  // discard the whole answer.
  harness.Decode(1300, PayloadBuilder({0x62, 0x00, 0x14, 0x99}).Build());
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{12}));
  // The four words of this block start at bytes 17, 33, 81 and 113. With 50 bytes the first two
  // fit and the last two lie beyond the end.
  harness.Decode(1360, PatternAnswer(0x02, 50).Build());
  // Row 12 from the previous answer is not expected here, so this set describes the second answer
  // alone.
  EXPECT_EQ(harness.WrittenRows(), (std::set<std::size_t>{0, 1}));
}

// An answer 59 holds a count and then records of four bytes: two for the code, one for the status
// and one that does not appear in the expected lines. A new answer 59 replaces the list shown
// before it.
TEST(GreatWall, Answer59ListsCountedRecords) {
  for (std::int32_t type : {1300, 1308, 1309}) {
    DecoderHarness harness;
    // Two texts share the code 0102 to show that both are listed, while 0506 has a text but is
    // absent from the first answer and must not appear.
    harness.dtcTexts = {"0102 Датчик А", "0102 Датчик Б", "0506 Другой"};
    // The count of 2 covers the records 01 02 A0 00 and 03 04 00 00. Reading them as three-byte
    // records would put the second code at 00 03 instead of 03 04.
    harness.Decode(type, PayloadBuilder({0x59, 0x02, 0x01, 0x02, 0xA0, 0x00, 0x03, 0x04, 0x00,
                                         0x00})
                             .Build());
    // Two records give three lines, in the order of the answer: 0102 appears once for each of its
    // texts, with the same status prefix, and 0304 has no text and falls back to the unknown error
    // wording. Status A0 gives the prefix MA, and 00 gives a blank.
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"MA : 0102 Датчик А", "MA : 0102 Датчик Б",
                                        " : 0304 - Неизвестная ошибка"}))
        << type;
    // These controllers do not answer 58.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x05, 0x06, 0x00}).Build());
    // The ignored answer names 0506, which does have a text, so decoding it would change the
    // count. Staying at 3 shows that it neither adds a line nor clears the list.
    EXPECT_EQ(harness.display.shownCodes.size(), 3u) << type;
    // A count of zero still counts as an answer: it removes the lines of the earlier one and puts
    // no placeholder in their place.
    harness.Decode(type, PayloadBuilder({0x59, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

// The counterpart for the other ten types, which list codes from answer 58 with three bytes to a
// record: the code and its status. No type appears in both lists, so a type added to the decoders
// belongs in one or the other.
TEST(GreatWall, Answer58ListsWithoutTheEmptyLine) {
  for (std::int32_t type : {1301, 1302, 1303, 1304, 1305, 1306, 1307, 1360, 1361, 1370}) {
    DecoderHarness harness;
    // One record, code 01 02 with status 40, and no fourth byte as in answer 59.
    harness.Decode(type, PayloadBuilder({0x58, 0x01, 0x01, 0x02, 0x40}).Build());
    // No texts were given to this harness, so the code gets the unknown error wording. Status 40
    // gives the prefix S.
    EXPECT_EQ(harness.display.shownCodes,
              (std::vector<std::string>{"S : 0102 - Неизвестная ошибка"}))
        << type;
    // A valid answer 59 with one four-byte record, which these types must pass over; the line from
    // answer 58 has to survive it, with none added.
    harness.Decode(type, PayloadBuilder({0x59, 0x01, 0x05, 0x06, 0x00, 0x00}).Build());
    EXPECT_EQ(harness.display.shownCodes.size(), 1u) << type;
    // As with answer 59 for the other types, a zero count clears the list and leaves it truly
    // empty, without a line saying that there are no errors.
    harness.Decode(type, PayloadBuilder({0x58, 0x00}).Build());
    EXPECT_TRUE(harness.display.shownCodes.empty()) << type;
  }
}

}  // namespace
}  // namespace kovir::great_wall_test
