/*
 * Turns the answers of Hyundai engine controllers into numbered display rows. Each engine family
 * has a table whose lines give a local identifier, the starting row for each controller type and
 * the formulas that fill the rows from there; a table is expanded once into block lists. A small
 * decoder per controller type picks its list and hands it to DecodeHyundaiEngineAnswer, which
 * dispatches on the first answer byte. Two registries pair the decoder names and functions with
 * the same block lists, so a layout change reaches both together.
 */
#include "diagnostics/decoders/korean/unit_hyundai.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/korean/engine_layout.h"

namespace kovir {

namespace {

using namespace korean_layout;

// ------------------------------------------------------------------------------------------------
// What every Hyundai engine decoder shares.

// The engine controllers' answers: identification, live-data blocks by local identifier, trouble
// codes with the empty-list line. No row is flagged received.
void DecodeHyundaiEngineAnswer(DecoderContext& context, const Answer& answer,
                               std::span<const RowBlock> blocks) {
  // The first byte is the response identifier, which is the requested service plus 0x40: 5A
  // answers 1A, 61 answers 21 and 58 answers 18. A negative response starts with 7F, so it matches
  // no case and falls through to the default.
  switch (answer.b(0)) {
    case 0x5A:
      // Identification does not look at the block list, so the controller types decoded through
      // this function share the one KoreanIdentification layout, whatever their rows are.
      ShowEcuIdentification(context, answer, KoreanIdentification);
      return;
    case 0x61:
      // This is the one case that uses the caller's blocks. Positions in the formulas count from
      // the start of the answer, so position 2 is the first byte after 61 and the local
      // identifier; a table copied from a source that counts data bytes from 0 would need shifting
      // by two.
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x58:
      // The choice of WithEmptyLine matters when no code is stored: the list then gets its own
      // line saying so, where the SsangYong decoder leaves it empty.
      ListTroubleCodes(context, answer, WithEmptyLine);
      return;
    default:
      // An answer with another first byte is dropped without a trace: the context is not touched,
      // so rows keep the values of the last answer that was decoded.
      return;
  }
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.1-1.6 L, layouts v.1 and v.3 (ECU types 1500-1502, 1504-1506). The
// sensor variants add rows, which moves the flag rows down; v.3 differs from v.1 in row 7 only.

enum SmallEngineV1V3 : std::size_t { E1500, E1501, E1502, E1504, E1505, E1506 };

// The enumerators above are the column indexes, and 1503 is not among them: E1504 is 3, not 4. A
// column therefore has to be picked by its enumerator and cannot be worked out from the ECU type.
// Enumerators, column comment and row lists must keep one order, because the columns are plain
// numbers to the compiler and a swapped pair would show one controller's values in another's rows.
const std::vector<std::vector<RowBlock>>& SmallEngineV1V3Blocks() {
  using Line = LayoutLine<6>;
  // A line holds a local identifier, one starting row per column and the formulas for that row and
  // the following ones; No leaves the line out of a column. {0x05, {No, 19, 19, No, 19, 19}, ...}
  // gives 1501, 1502, 1505 and 1506 a row 19 and gives 1500 and 1504 nothing. The local static is
  // filled on the first call, once even if several threads arrive together, and lives until the
  // program ends, so references handed out stay valid.
  static const auto family = FamilyBlocks<6>(
      std::vector<Line>{
          // Columns: 1500, 1501, 1502 (v.1), 1504, 1505, 1506 (v.3).
          {0x02, {0, 0, 0, 0, 0, 0}, {WL(8).Times(320).Over(65536)}},
          {0x03, {5, 5, 5, 5, 5, 5}, {WL(2).Times(5).Over(65536)}},
          {0x03, {1, 1, 1, 1, 1, 1}, {B(4).Times(18).Over(255)}},
          {0x03, {2, 2, 2, 2, 2, 2}, {B(6).Scale(191.2L).Over(255).Sub(48)}},
          {0x03, {3, 3, 3, 3, 3, 3}, {B(5).Scale(191.2L).Over(255).Sub(48)}},
          {0x03, {6, 6, 6, 6, 6, 6}, {B(7).Times(100).Over(255)}},
          {0x04, {18, 18, 18, 18, 18, 18}, {WL(2).Over(256)}},
          {0x04, {13, 13, 13, 13, 13, 13}, {WL(4).Times(100).Over(65536)}},
          {0x04, {9, 9, 9, 9, 9, 9}, {WL(6).Times(175).Over(65536)}},
          {0x04, {10, 10, 10, 10, 10, 10}, {WL(8).Times(175).Over(65536)}},
          {0x04, {11, 11, 11, 11, 11, 11}, {WL(10).Times(175).Over(65536)}},
          {0x04, {12, 12, 12, 12, 12, 12}, {WL(12).Times(175).Over(65536)}},
          {0x05, {16, 16, 16, 16, 16, 16}, {B(3).Times(100).Over(256)}},
          {0x05, {15, 15, 15, 15, 15, 15}, {B(6).Times(10)}},
          {0x05, {17, 17, 17, 17, 17, 17}, {WL(7).Times(1536).Over(65536)}},
          {0x05, {4, 4, 4, 4, 4, 4}, {SB256gt(9).Times(95).Over(128)}},
          {0x05, {No, 19, 19, No, 19, 19}, {B(4).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x05, {No, No, 22, No, No, 22}, {B(5).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x06, {7, 7, 7, No, No, No}, {B(2)}},
          {0x06, {No, No, No, 7, 7, 7}, {B(2).Times(318).Over(255)}},
          {0x06, {8, 8, 8, 8, 8, 8}, {WL(5).Over(4)}},
          {0x06, {No, 20, 20, No, 20, 20}, {WL(10).Times(200).Over(65536)}},
          {0x06, {14, 14, 14, 14, 14, 14}, {SWL(12).Times(100).Over(32768)}},
          {0x06, {No, 21, 21, No, 21, 21}, {SWL(8).Times(1536).Over(32768)}},
          // Flags of answer 61 01.
          {0x01, {19, 22, 23, 19, 22, 23}, {Masked(2, 0x01)}},
          {0x01, {20, 23, 24, 20, 23, 24}, {Masked(2, 0x08)}},
          {0x01, {21, 24, 25, 21, 24, 25}, {Masked(2, 0x10)}},
          {0x01, {22, 25, 26, 22, 25, 26}, {Masked(3, 0x01)}},
          {0x01, {23, 26, 27, 23, 26, 27}, {Masked(3, 0x02)}},
          {0x01, {24, 27, 28, 24, 27, 28}, {Masked(3, 0x08)}},
          {0x01, {25, 28, 29, 25, 28, 29}, {Masked(3, 0x10)}},
          {0x01, {26, 29, 30, 26, 29, 30}, {Masked(3, 0x20)}},
          {0x01, {27, 30, 31, 27, 30, 31}, {Masked(3, 0x40)}},
          {0x01, {28, 31, 32, 28, 31, 32}, {Masked(4, 0x10)}},
          {0x01, {29, 32, 33, 29, 32, 33}, {Masked(4, 0x20)}},
          {0x01, {30, 33, 34, 30, 33, 34}, {Masked(7, 0x01)}},
          {0x01, {No, 34, 35, No, 34, 35}, {Masked(7, 0x02)}},
          {0x01, {No, 35, 36, No, 35, 36}, {Masked(7, 0x04)}},
          {0x01, {No, No, 37, No, No, 37}, {Masked(7, 0x08)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
  // Each column numbers its rows without gaps, whatever the order of the lines: 1500 and 1504 end
  // at row 30, 1501 and 1505 at 35, 1502 and 1506 at 37. The first flag is row 19, 22 or 23, after
  // 0, 3 or 4 extra sensor rows, so a new value row in a column means raising its later rows by
  // one. Row 7 shows the step from v.1 to v.3: a raw 51 stays 51 in v.1 and becomes 51 * 318 / 255
  // = 63.6 in v.3.
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.1-1.6 L, layouts v.2 and v.4 (ECU types 1503, 1507-1513). v.4 adds
// three values and local identifier 09 and drops WL(9) / 4 of 61 05 and WL(2) / 65536 of 61 07.

enum SmallEngineV2V4 : std::size_t { E1510, E1509, E1503, E1507, E1508 };

// The column order follows the layouts, not the ECU numbers: 1510, 1509 and 1503 are v.2 with a
// growing set of rows, then come 1507 and 1508 of v.4. E1510 is thus 0 and E1503 is 2. Sorting the
// enumerators by number without moving the columns would mix up the controllers.
const std::vector<std::vector<RowBlock>>& SmallEngineV2V4Blocks() {
  using Line = LayoutLine<5>;
  // The scalings are linear, raw value times a span over a divisor, plus an offset. A word of
  // 16384 at bytes 10-11 of 61 02 gives 16384 * 320 / 65536 = 80. Byte 29 runs from -48 at raw 0
  // to 191.2 - 48 = 143.2 at raw 255. The divisor decides whether full scale is reached: over 255
  // a byte can reach its factor, over 256 it stops short, as byte 10 of 61 06 does with 255 * 320
  // / 256 = 318.75.
  static const auto family = FamilyBlocks<5>(
      std::vector<Line>{
          // Columns: 1510, 1509, 1503 (v.2), 1507, 1508 (v.4).
          {0x02, {0, 0, 0, 0, 0}, {WL(10).Times(320).Over(65536)}},
          {0x02, {1, 1, 1, 1, 1}, {WL(12).Scale(256.2L).Over(65536)}},
          {0x02, {2, 2, 2, 2, 2}, {WL(14).Times(1536).Over(65536)}},
          {0x02, {3, 3, 3, 3, 3}, {WL(20).Times(5).Over(65536)}},
          {0x02, {4, 4, 4, 4, 4}, {B(22).Times(100).Over(255)}},
          {0x02, {5, 5, 5, 5, 5}, {WL(23).Scale(98.3L).Over(65536)}},
          {0x02, {No, No, No, 18, 20}, {B(25).Times(40)}},
          {0x02, {6, 6, 6, 6, 6}, {B(27).Scale(17.9L).Over(255)}},
          {0x02, {7, 7, 7, 7, 7}, {B(28).Times(100).Over(255)}},
          {0x02, {8, 8, 8, 8, 8}, {B(29).Scale(191.2L).Over(255).Sub(48)}},
          {0x02, {9, 9, 9, 9, 9}, {B(31).Scale(191.2L).Over(255).Sub(48)}},
          {0x03, {10, 10, 10, 10, 10}, {WL(4).Times(100).Over(65536)}},
          {0x03, {11, 11, 11, 11, 11}, {B(10).Scale(208.1L).Over(255)}},
          {0x03, {12, 12, 12, 12, 12}, {B(11).Scale(208.1L).Over(255)}},
          {0x03, {13, 13, 13, 13, 13}, {B(12).Scale(208.1L).Over(255)}},
          {0x03, {14, 14, 14, 14, 14}, {B(13).Scale(208.1L).Over(255)}},
          {0x03, {No, No, No, 15, 15}, {WL(18).Times(100).Over(65536)}},
          {0x04, {No, 15, 15, No, 16}, {B(6).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x04, {No, No, 16, No, 17}, {B(16).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x05, {15, 16, 17, 16, 18}, {B(2).Times(10)}},
          {0x05, {16, 17, 18, 17, 19}, {WL(3).Times(100).Over(65536)}},
          {0x05, {17, 18, 19, No, No}, {WL(9).Over(4)}},
          {0x06, {18, 19, 20, 19, 21}, {SB256gt(2).Times(96).Over(128)}},
          {0x06, {19, 20, 21, 20, 22}, {SB256gt(3).Times(96).Over(128)}},
          {0x06, {20, 21, 22, 21, 23}, {SB256gt(4).Times(96).Over(128)}},
          {0x06, {21, 22, 23, 22, 24}, {SB256gt(5).Times(96).Over(128)}},
          {0x06, {22, 23, 24, 23, 25}, {B(10).Times(320).Over(256)}},
          {0x07, {No, 24, 25, No, No}, {WL(2).Over(65536)}},
          {0x07, {No, 25, 26, No, 26}, {SWL(6).Scale(7679.4L).Over(32768)}},
          {0x07, {No, 26, 27, No, 27}, {WL(10).Times(100).Over(65536)}},
          {0x07, {23, 27, 28, 24, 28}, {B(20).Scale(191.3L).Over(255)}},
          {0x07, {24, 28, 29, 25, 29}, {B(21).Scale(191.3L).Over(255)}},
          {0x07, {25, 29, 30, 26, 30}, {B(22).Scale(191.3L).Over(255)}},
          {0x07, {26, 30, 31, 27, 31}, {B(23).Scale(191.3L).Over(255)}},
          {0x07, {27, 31, 32, 28, 32}, {B(26).Times(5).Sub(50)}},
          {0x09, {No, No, No, 29, 33}, {WL(14).Scale(5999.57L).Over(65536)}},
          // Flags of answer 61 01.
          {0x01, {28, 32, 33, 30, 34}, {Masked(4, 0x02)}},
          {0x01, {29, 33, 34, 31, 35}, {Masked(4, 0x08)}},
          {0x01, {30, 34, 35, 32, 36}, {Masked(4, 0x10)}},
          {0x01, {31, 35, 36, 33, 37}, {Masked(5, 0x01)}},
          {0x01, {32, 36, 37, 34, 38}, {Masked(5, 0x02)}},
          {0x01, {33, 37, 38, 35, 39}, {Masked(5, 0x04)}},
          {0x01, {34, 38, 39, 36, 40}, {Masked(5, 0x08)}},
          {0x01, {35, 39, 40, 37, 41}, {Masked(5, 0x10)}},
          {0x01, {36, 40, 41, 38, 42}, {Masked(6, 0x01)}},
          {0x01, {37, 41, 42, 39, 43}, {Masked(6, 0x02)}},
          {0x01, {38, 42, 43, 40, 44}, {Masked(6, 0x04)}},
          {0x01, {39, 43, 44, 41, 45}, {Masked(6, 0x08)}},
          {0x01, {40, 44, 45, 42, 46}, {Masked(6, 0x10)}},
          {0x01, {41, 45, 46, 43, 47}, {Masked(6, 0x20)}},
          {0x01, {No, 46, 47, No, 48}, {Masked(7, 0x01)}},
          {0x01, {No, 47, 48, No, 49}, {Masked(7, 0x04)}},
          {0x01, {No, No, 49, No, 50}, {Masked(7, 0x08)}},
          {0x01, {42, 48, 50, 44, 51}, {Masked(8, 0x20)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09});
  // A row number means nothing without its column. Row 15 is byte 2 of 61 05 in 1510, byte 6 of 61
  // 04 in 1509 and 1503, and the word at 18 of 61 03 in 1507 and 1508. The last rows are 42, 48,
  // 50, 44 and 51 in column order. Identifier 09 has a line for the two v.4 columns alone, but it
  // stands in the one list that serves the whole family.
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.8/2.0 L v.2 (ECU types 1517, 1518, 1522, 1523): one block, 61 01.

// P[59] in two linear ranges split at 128, which do not join: 127 gives 23.6, 128 gives -72.
constexpr RowBranches TwoRangesOfP59 = {B(59).Scale(47.6L).Over(127).Sub(24),
                                        B(59).Minus(128).Scale(96.4L).Over(128).Sub(72)};

// The numbers jump from 1518 to 1522 because 1519 to 1521 have a table of their own,
// LargeEngineV1Blocks; E1522 is 2 and E1523 is 3.
enum MidEngineV2 : std::size_t { E1517, E1518, E1522, E1523 };

// The live data of these four controllers comes in one long answer, so the identifier is 0x01 on
// each line and the byte position alone tells the values apart. Positions run up to 161, which
// means that a row near the end of the table depends on a much longer answer than one near its
// start.
const std::vector<std::vector<RowBlock>>& MidEngineV2Blocks() {
  using Line = LayoutLine<4>;
  // Several formulas on one line fill consecutive rows: bytes 12 and 14 go to rows 8 and 9, which
  // is why the next line starts at 10. Byte 59 picks its formula by value. Raw 0 to 127 take the
  // first branch, from -24 to 23.6; raw 128 to 255 take the second, from -72 to 127 * 96.4 / 128 -
  // 72, about 23.65. The value therefore drops from 23.6 to -72 in one raw step, and averaging the
  // two formulas would be wrong.
  static const auto family = FamilyBlocks<4>(
      std::vector<Line>{
          // Columns: 1517, 1518, 1522, 1523.
          {0x01, {0, 0, 0, 0}, {B(2).Scale(25.9L).Over(255)}},
          {0x01, {1, 1, 1, 1}, {B(4).Times(5).Over(256)}},
          {0x01, {2, 2, 2, 2}, {B(5).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {3, 3, 3, 3}, {B(6).Times(5).Over(256)}},
          {0x01, {4, 4, 4, 4}, {B(7).Minus(41)}},
          {0x01, {5, 5, 5, 5}, {B(9).Times(5).Over(256)}},
          {0x01, {6, 6, 6, 6}, {B(10).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {7, 7, 7, 7}, {B(11).Times(5).Over(256)}},
          {0x01, {8, 8, 8, 8}, {B(12).Times(120).Over(255), B(14).Times(120).Over(255)}},
          {0x01, {10, 10, 10, 10}, {WL(16).Times(2048).Over(65535)}},
          {0x01, {11, 11, 11, 11}, {B(31)}},
          {0x01, {12, 12, 12, 12}, {WL(32), WL(34)}},
          {0x01, {14, 14, 14, No}, {WL(39).Scale(319.9419L).Over(65535)}},
          {0x01, {No, 15, 15, No}, {WL(41).Scale(319.9419L).Over(65535)}},
          {0x01, {15, 16, 16, 14}, {WL(77).Scale(262.1L).Over(65535)}},
          {0x01, {16, 17, 17, No}, {SWL(90).Scale(131.1L).Over(32768)}},
          {0x01, {17, 18, 18, No}, {SWL(92).Scale(50.1L).Over(32768)}},
          {0x01, {18, 19, 19, No}, {B(94).Times(100).Over(255)}},
          {0x01, {No, 20, 20, No}, {B(95).Times(100).Over(255)}},
          {0x01, {19, 21, 21, 15}, {WL(100).Times(100).Over(65535)}},
          {0x01, {20, 22, 22, 16}, {WL(102).Times(200).Over(65535)}},
          {0x01, {21, 23, 23, 17}, {WL(107).Scale(262.1L).Over(65535)}},
          {0x01, {22, 24, 24, 18}, {B(143).Scale(0.37L).Add(60), B(144).Scale(0.37L).Add(60)}},
          {0x01, {24, 26, 26, 20}, {WL(157).Times(100).Over(65535)}},
          {0x01, {No, No, 27, 21}, {B(59).IfBelow(128, TwoRangesOfP59)}},
          {0x01, {No, No, 28, No}, {WL(86).Scale(102.1L).Over(65535).Sub(51)}},
          {0x01, {25, 27, 29, 22},
           {Masked(15, 0x02), Masked(15, 0x04), Masked(15, 0x08), Masked(37, 0x01), Masked(38, 0x01),
            Masked(38, 0x02), Masked(38, 0x04)}},
          {0x01, {32, 34, 36, 29}, {B(147), B(148), B(161)}},
      },
      {0x01});
  // Rows 0 to 13 are the same in the four columns. From row 14 on they part: it is the word at 39
  // in 1517, 1518 and 1522, but the word at 77 in 1523, which has no line for 39 or 41. The last
  // rows are 34, 36, 38 and 31. The seven flags and the three raw bytes 147, 148 and 161 close
  // each column, so an added value row moves these ten as well.
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.8/2.0 L v.1 (ECU types 1514-1516): one block, 61 01.

enum MidEngineV1 : std::size_t { E1514, E1515, E1516 };

// This is kept apart from MidEngineV2Blocks although many formulas are equal, because they sit at
// other bytes: the pair scaled by 120 / 255 is read from bytes 12 and 14 there and from 9 and 11
// here. Merging the tables would need separate lines for nearly each value and would save nothing.
const std::vector<std::vector<RowBlock>>& MidEngineV1Blocks() {
  using Line = LayoutLine<3>;
  // The factor 319941.9 over 65535000 is the 319.9419 over 65535 of the v.2 table with both
  // numbers multiplied by 1000, so a word of 65535 gives 319.9419 in both. The signed word at 61
  // is shifted to lie around 1: raw -32768 gives 0, raw 0 gives 1 and raw 32767 gives just under
  // 2. Signed words divide by 32768, so the negative end reaches the full factor and the positive
  // end stops just short of it.
  static const auto family = FamilyBlocks<3>(
      std::vector<Line>{
          // Columns: 1514, 1515, 1516.
          {0x01, {0, 0, 0}, {B(2).Scale(25.9L).Over(255)}},
          {0x01, {1, 1, 1},
           {B(5).Scale(191.1L).Over(255).Sub(49), B(7).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {3, 3, 3}, {B(9).Times(120).Over(255), B(11).Times(120).Over(255)}},
          {0x01, {5, 5, 5}, {B(12).Times(5).Over(256)}},
          {0x01, {6, 6, 6}, {WL(15).Scale(5205.3L).Over(65535)}},
          {0x01, {7, 7, 7}, {B(20)}},
          {0x01, {8, 8, 8}, {WL(21), WL(23)}},
          {0x01, {10, 10, No}, {WL(28).Scale(319941.9L).Over(65535000)}},
          {0x01, {11, No, No}, {WL(30).Scale(319941.9L).Over(65535000)}},
          {0x01, {12, 11, 10}, {WL(44).Scale(262.1L).Over(65535)}},
          {0x01, {13, 12, No}, {SWL(53).Scale(131.1L).Over(32768)}},
          {0x01, {14, 13, No}, {SWL(55).Scale(50.1L).Over(32768)}},
          {0x01, {15, 14, 11}, {WL(59).Times(100).Over(65535)}},
          {0x01, {16, 15, 12}, {SWL(61).Over(32768).Add(1)}},
          {0x01, {17, 16, 13}, {WL(69).Times(100).Over(65535)}},
          {0x01, {18, 17, 14}, {WL(76).Scale(262.1L).Over(65535)}},
          {0x01, {19, 18, 15},
           {Masked(26, 0x01), Masked(27, 0x01), Masked(27, 0x04), Masked(75, 0x02), Masked(75, 0x04),
            Masked(75, 0x08)}},
      },
      {0x01});
  // Columns get shorter from left to right and end at rows 24, 23 and 20. The last line holds six
  // flags from bytes 26, 27 and 75, and the order in which the formulas are listed sets their
  // rows: for 1516, byte 26 is row 15 and the three masks of byte 75 are rows 18 to 20. Reordering
  // the list would relabel flags without any error.
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 2.7 L v.1 (ECU types 1519-1521): one block, 61 01.

enum LargeEngineV1 : std::size_t { E1519, E1520, E1521 };

const std::vector<std::vector<RowBlock>>& LargeEngineV1Blocks() {
  using Line = LayoutLine<3>;
  // ForEachPosition takes a formula written for position 0 and repeats it at each listed position,
  // one row each. Bytes 38 to 43 so become six rows: 17-22 in 1519, 19-24 in 1520 and 15-20 in
  // 1521. SubtractedFrom(72) reverses the direction, from 72 at raw 0 down to 72 - 95.7 = -23.7 at
  // raw 255. Bytes 77 and 78 are one word in 1519 but two separate bytes in 1520, hence two lines
  // over the same positions.
  static const auto family = FamilyBlocks<3>(
      std::vector<Line>{
          // Columns: 1519, 1520, 1521.
          {0x01, {0, 0, 0}, {B(2).Scale(25.9L).Over(255)}},
          {0x01, {1, 1, 1}, {B(4).Times(5).Over(256)}},
          {0x01, {2, 2, 2}, {B(5).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {3, 3, 3}, {B(6).Times(5).Over(256)}},
          {0x01, {4, 4, 4}, {B(7).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {5, 5, 5}, {B(8).Times(5).Over(256)}},
          {0x01, {6, 6, 6}, {B(9).Times(120).Over(255), B(11).Times(120).Over(255)}},
          {0x01, {8, 8, 8}, {B(12).Times(5).Over(256)}},
          {0x01, {No, 9, No}, {WL(13).Scale(16383.8L).Over(65535)}},
          {0x01, {9, No, 9}, {WL(13).Scale(13347.3L).Over(65535)}},
          {0x01, {10, 10, 10}, {B(20)}},
          {0x01, {11, 11, 11}, {WL(21), WL(23)}},
          {0x01, {13, 13, 13}, {B(26), B(27)}},
          {0x01, {15, 15, No}, {WL(30).Scale(318.9588L).Over(65535)}},
          {0x01, {No, 16, No}, {WL(32).Scale(318.9588L).Over(65535)}},
          {0x01, {16, 17, No}, {WL(34).Scale(318.9588L).Over(65535)}},
          {0x01, {No, 18, No}, {WL(36).Scale(318.9588L).Over(65535)}},
          {0x01, {17, 19, 15},
           ForEachPosition({38, 39, 40, 41, 42, 43},
                           B(0).Scale(95.7L).Over(255).SubtractedFrom(72))},
          {0x01, {23, 25, 21},
           {WL(56).Scale(262.1L).Over(65535), WL(58).Scale(262.1L).Over(65535)}},
          // Rows 27-28 of 1520: single bytes whose scale is not known for certain; they take
          // the byte form of the family's -51 .. 51.1 rows (LE * 102.1 / 65535 - 51 below).
          {0x01, {No, 27, No},
           {B(63).Scale(102.1L).Over(255).Sub(51), B(64).Scale(102.1L).Over(255).Sub(51)}},
          {0x01, {25, 29, No},
           {WL(67).Scale(262.1L).Over(65535).Sub(132.7L),
            WL(69).Scale(262.1L).Over(65535).Sub(132.7L)}},
          {0x01, {27, 31, No},
           {WL(71).Scale(102.1L).Over(65535).Sub(51), WL(73).Scale(102.1L).Over(65535).Sub(51)}},
          {0x01, {29, 33, No}, {B(75).Times(100).Over(256), B(76).Times(100).Over(256)}},
          {0x01, {No, 35, No}, {B(77).Times(100).Over(256), B(78).Times(100).Over(256)}},
          {0x01, {31, No, No}, {WL(77).Scale(1279.9L).Over(65535)}},
          {0x01, {32, 37, 23}, {WL(79).Times(100).Over(65535)}},
          {0x01, {33, 38, 24}, {SWL(81).Scale(50.1L).Over(32768)}},
          {0x01, {34, 39, 25}, {WL(91).Times(100).Over(65536)}},
          {0x01, {35, 40, 26}, {WL(100).Scale(262.1L).Over(65535)}},
          {0x01, {36, 41, 27},
           {Masked(99, 0x08), Masked(99, 0x02), Masked(28, 0x01), Masked(29, 0x01), Masked(29, 0x04),
            Masked(62, 0x01), Masked(62, 0x02)}},
      },
      {0x01});
  // The last rows are 42, 47 and 33. 1520 is the longest column because it alone has the words at
  // 32 and 36 and the single bytes 63 and 64. The closing flags start with byte 99 and then go
  // back to 28, 29 and 62; this is the row order, so sorting them by byte would move each flag to
  // another row.
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 2.0 L v.3 and 2.4 L v.1 (ECU types 1581, 1582): several short blocks.
// Byte positions repeat between local identifiers; a row follows from both together.

enum EngineV3And24 : std::size_t { E1581, E1582 };

// Here the local identifier matters as much as the position. The word at 8 is divided by 10 in 61
// 02 and scaled to 100 in 61 03, while byte 8 of 61 01 holds flags. A line filed under the wrong
// identifier would still compile and would show a plausible but unrelated number.
const std::vector<std::vector<RowBlock>>& EngineV3And24Blocks() {
  using Line = LayoutLine<2>;
  // 1582 first falls behind 1581 and then overtakes it. It lacks bytes 23 and 25 of 61 02, two
  // words and a byte of 61 03, so byte 28 of 61 04 is row 30 in 1581 and 25 in 1582. Then 61 06,
  // which has lines for 1582 alone, adds rows 29 to 37, and 61 91 lands on 34 and 38. The four
  // bytes at 28 to 31 of 61 04 count downward, from 191.3 at raw 0 to -0.3 at raw 255.
  static const auto family = FamilyBlocks<2>(
      std::vector<Line>{
          // Columns: 1581, 1582.
          {0x02, {0, 0}, {WL(6).Scale(319.8L).Over(65535)}},
          {0x02, {1, 1}, {WL(8).Over(10)}},
          {0x02, {2, 2}, {WL(18).Scale(1535.3L).Over(65535)}},
          {0x02, {3, No}, {B(23).Times(5).Over(255)}},
          {0x02, {4, 3}, {B(24).Times(100).Over(255)}},
          {0x02, {5, No}, {B(25).Scale(20.4L).Over(255)}},
          {0x02, {6, 4}, {B(28).Scale(17.4L).Over(255)}},
          {0x02, {7, 5},
           {B(30).Scale(191.4L).Over(255).Sub(49), B(31).Scale(191.4L).Over(255).Sub(49),
            B(32).Scale(191.4L).Over(255).Sub(49)}},
          {0x02, {10, 8}, {WL(35).Times(100).Over(65535)}},
          {0x02, {11, 9}, ForEachPosition({39, 40, 41, 42}, B(0).Times(209).Over(255))},
          {0x03, {15, 13}, {WL(8).Times(100).Over(65535)}},
          {0x03, {16, 14}, {B(10).Times(10), B(12).Times(10)}},
          {0x03, {18, 16}, {B(14).Scale(1.33L).Over(255), B(24).Scale(1.33L).Over(255)}},
          {0x03, {20, 18}, {B(28).Times(10)}},
          {0x03, {21, No}, {WL(29).Times(100).Over(65535), WL(33).Times(100).Over(65535)}},
          {0x03, {23, 19}, {WL(35).Over(4)}},
          {0x03, {24, No}, {B(37).Scale(191.4L).Over(255).Sub(49)}},
          {0x03, {25, 20}, {B(39).Times(192).Over(255).Sub(96)}},
          {0x03, {26, 21}, {B(47).Times(319).Over(255)}},
          {0x04, {27, 22},
           {SWL(6).Times(1536).Over(32767), SWL(10).Times(1536).Over(32767),
            SWL(14).Times(1536).Over(32767)}},
          {0x04, {30, 25},
           ForEachPosition({28, 29, 30, 31}, B(0).Scale(191.6L).Over(255).SubtractedFrom(191.3L))},
          {0x06, {No, 29},
           {WL(6).Times(480).Over(65535), WL(8).Times(480).Over(65535),
            WL(10).Times(480).Over(65535), WL(12).Times(480).Over(65535)}},
          {0x06, {No, 33},
           {WL(14).Scale(319.942L).Over(65535), WL(16).Scale(319.942L).Over(65535)}},
          {0x06, {No, 35}, {B(18).Times(100).Over(255)}},
          {0x06, {No, 36},
           {WL(19).Scale(319.942L).Over(65535), WL(21).Scale(319.942L).Over(65535)}},
          {0x91, {34, 38}, {WL(22).Times(100).Over(65535).Sub(50)}},
          {0x01, {35, 39}, {Masked(8, 0x10), Masked(8, 0x08)}},
          {0x01, {37, No}, {Masked(8, 0x04)}},
          {0x01, {38, 41},
           {Masked(8, 0x01), Masked(9, 0x80), Masked(9, 0x40), Masked(9, 0x02), Masked(9, 0x01), Masked(10, 0x40),
            Masked(10, 0x20), Masked(10, 0x10)}},
          {0x01, {46, 49},
           {Masked(10, 0x08), Masked(10, 0x04), Masked(10, 0x02), Masked(10, 0x01), Masked(11, 0x01)}},
          {0x01, {51, No}, {Masked(12, 0x40), Masked(12, 0x20)}},
          {0x01, {53, 54},
           {Masked(12, 0x01), Masked(13, 0x10), Masked(13, 0x04), Masked(14, 0x10), Masked(14, 0x04),
            Masked(14, 0x02), Masked(14, 0x01)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x06, 0x91});
  // The columns end at rows 59 and 60. The flags of 61 01 stand last in the table and take the
  // highest rows, from 35 in 1581 and from 39 in 1582, although 01 is the lowest identifier. The
  // flag list is cut into several lines because 1582 leaves out three masks, one of byte 8 and two
  // of byte 12; each cut keeps its rows consecutive.
  return family;
}


// ------------------------------------------------------------------------------------------------
// CAN petrol engines 2.0/2.4 L, versions 3 and 4 (ECU types 1598, 1599, 1580). Words are low
// byte first but for the two words of 61 16 at bytes 11-14, which 1599 and 1580 take high byte
// first.

enum CanEngineV3V4 : std::size_t { E1598, E1599, E1580 };

// The columns run 1598, 1599, 1580, so the lowest ECU number has the highest index, 2. Byte order
// needs care in 61 16: bytes 10 00 at position 11 are 0x1000 = 4096 when read high byte first, and
// 4096 * 16 / 65535 is about 1.0. Read low byte first like the other words here, the same bytes
// would be 16 and the row would show almost nothing.
const std::vector<std::vector<RowBlock>>& CanEngineV3V4Blocks() {
  using Line = LayoutLine<3>;
  // Flag runs are broken wherever one column leaves a flag out, since a line gives one starting
  // row per column and its formulas follow without a gap. In 61 04 the first nine flags are rows
  // 22-30, 16-24 and 20-28; mask 0x04 of byte 8 then stands alone because 1598 does not show it,
  // and the next run starts at 31, 26 and 30. Joining such lines would give 1598 a row too many
  // and shift its later rows.
  static const auto family = FamilyBlocks<3>(
      std::vector<Line>{
          // Columns: 1598, 1599, 1580.
          {0x01, {0, 0, 0}, ForEachPosition({6, 7}, B(0).Scale(17.37L).Over(255))},
          {0x01, {2, 2, 2}, {WL(9)}},
          {0x01, {3, 3, 3}, {B(11).Times(10)}},
          {0x01, {4, 4, 4}, {WL(16).Times(320).Over(65535)}},
          {0x01, {5, 5, 5}, {WL(18).Times(2560).Over(65535)}},
          {0x01, {6, 6, 6}, {WL(25).Times(320).Over(65535)}},
          {0x01, {7, 7, 7}, {B(27).Scale(191.4L).Over(255).Sub(49)}},
          {0x01, {8, 8, 8}, {WL(33).Times(320).Over(65535)}},
          {0x01, {9, 9, 9}, {B(35).Scale(191.4L).Over(255).Sub(49)}},
          {0x01, {10, No, No}, {B(37)}},
          {0x01, {11, No, No}, {SWL(38).Scale(39.975746L).Over(32767)}},
          {0x02, {12, 10, 10}, ForEachPosition({6, 8}, B(0).Scale(1.33L).Over(255).Sub(1.199L))},
          {0x02, {14, 12, 12}, {WL(10).Scale(314.57L).Over(65535)}},
          {0x02, {15, 13, 13}, {B(14).Times(319).Over(255)}},
          {0x02, {16, 14, 14}, {WL(15).Times(1536).Over(65535)}},
          {0x02, {17, 15, 15}, {WL(21).Times(100).Over(65535)}},
          {0x02, {18, No, 16},
           ForEachPosition({24, 26, 28, 30}, WL(0).Scale(53717.21L).Over(65535))},
          {0x04, {22, 16, 20},
           {Masked(6, 0x08), Masked(6, 0x04), Masked(6, 0x02), Masked(6, 0x01), Masked(7, 0x08), Masked(7, 0x04),
            Masked(7, 0x02), Masked(7, 0x01), Masked(8, 0x08)}},
          {0x04, {No, 25, 29}, {Masked(8, 0x04)}},
          {0x04, {31, 26, 30}, Flags(9, {0x04, 0x02, 0x01})},
          {0x04, {34, No, No}, Flags(10, {0x08, 0x02})},
          {0x04, {36, 29, 33}, {Masked(11, 0x04), Masked(11, 0x01), Masked(12, 0x08)}},
          {0x04, {39, No, No}, Flags(12, {0x04, 0x01})},
          {0x04, {41, 32, 36}, {Masked(13, 0x08), Masked(15, 0x04), Masked(15, 0x02)}},
          {0x04, {No, 35, 39}, Flags(16, {0x02, 0x01})},
          {0x04, {44, No, No}, Flags(17, {0x08, 0x04})},
          {0x04, {No, 37, 41}, {Masked(17, 0x01), Masked(18, 0x08), Masked(18, 0x04)}},
          {0x04, {46, 40, 44},
           {Masked(18, 0x02), Masked(18, 0x01), Masked(21, 0x02), Masked(21, 0x01), Masked(23, 0x01)}},
          {0x06, {No, 45, No}, Flags(8, {0x04, 0x02, 0x01})},
          {0x09, {No, 48, 49}, Flags(6, {0x04, 0x02, 0x01})},
          {0x0A, {No, 51, 52}, {SWL(6).Scale(3276.7L).Over(32767)}},
          {0x0A, {No, 52, 53}, {WL(8).Over(1000).Add(6)}},
          {0x0A, {No, 53, 54}, {WL(10).Over(2).Sub(41)}},
          {0x0A, {No, 54, 55}, {B(12), B(13)}},
          {0x0A, {No, 56, 57}, {WL(15).Times(100).Over(65535)}},
          {0x0A, {No, 57, 58}, {WL(17).Times(6403).Over(65535)}},
          {0x0A, {No, 58, 59}, {B(19)}},
          {0x10, {No, 59, 60}, {WL(8)}},
          {0x10, {51, 60, 61}, ForEachPosition({20, 21}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x11, {53, 62, 63},
           ForEachPosition({7, 8, 9, 10}, B(0).Scale(191.5L).Over(255).Sub(96.3L))},
          {0x11, {57, 66, 67}, {B(21)}},
          {0x11, {No, 67, 68}, {SWL(35)}},
          {0x11, {58, 68, 69}, {B(40).Minus(41)}},
          {0x11, {No, 69, 70}, {WL(44).Scale(5201.2L).Over(65535)}},
          {0x14, {59, 70, 71}, {WL(15).Scale(319.8L).Over(65535)}},
          {0x14, {60, 71, 72}, {B(17).Times(510).Over(255)}},
          {0x14, {61, No, No}, {B(19).Times(102).Over(255)}},
          {0x14, {62, No, 73}, {WL(22).Scale(319.8L).Over(65535)}},
          {0x14, {63, No, 74}, {B(24).Over(10)}},
          {0x14, {64, No, No}, {SWL(33).Scale(98.3L).Over(32767)}},
          {0x14, {65, No, No}, {WL(35).Scale(319.8L).Over(65535)}},
          {0x16, {66, 72, 75}, {WL(7), WL(9)}},
          {0x16, {No, 74, 77}, {W(11).Times(16).Over(65535), W(13).Times(16).Over(65535)}},
          {0x16, {68, No, No}, {SB255(16).Scale(2.54L).Over(128)}},
          {0x16, {69, 76, 79}, {SWL(17).Times(50).Over(32767)}},
          {0x16, {70, 77, 80}, ForEachPosition({26, 27}, B(0).Scale(99.7L).Over(255))},
          {0x19, {72, No, No}, ForEachPosition({7, 9}, SWL(0).Times(1536).Over(32767))},
          {0x19, {74, No, No},
           ForEachPosition({15, 16, 17, 18, 23, 24, 25, 26},
                           B(0).Scale(193.1L).Over(255).Sub(192.3L))},
          {0x1B, {82, 79, 82}, {WL(6)}},
          {0x1B, {No, 80, 83}, {WL(8)}},
          {0x1C, {83, No, No}, {B(48).Scale(191.4L).Over(255).Sub(49)}},
          {0x1D, {84, 81, 84}, ForEachPosition({6, 8, 10, 12, 22, 24, 26, 28}, WL(0))},
          {0x1F, {92, 89, 92}, ForEachPosition({6, 8, 10}, WL(0).Times(480).Over(65535))},
          {0x1F, {95, 92, 95}, ForEachPosition({12, 14}, WL(0).Times(320).Over(65535))},
          {0x1F, {97, 94, 97}, {B(26).Scale(99.6L).Over(255)}},
          {0x1F, {98, 95, 98}, ForEachPosition({27, 29}, WL(0).Times(320).Over(65535))},
          {0x1F, {100, 97, 100}, {SWL(31).Scale(99.9L).Over(32767)}},
          {0x1F, {101, 98, 101},
           ForEachPosition({33, 35, 37, 39}, WL(0).Times(640).Over(65535))},
          {0x1F, {105, No, No}, {WL(41).Times(320).Over(65536)}},
          {0x1F, {106, 102, 105}, {B(43)}},
          {0x20, {107, 103, 106}, {B(11).Scale(95.6L).Over(255).Add(60)}},
          {0x20, {108, 104, 107}, {B(12).Scale(95.7L).Over(255).SubtractedFrom(-41)}},
          {0x20, {109, 105, 108}, {B(15).Scale(95.6L).Over(255).Add(60)}},
          {0x20, {110, 106, 109}, {B(16).Scale(95.7L).Over(255).SubtractedFrom(-41)}},
          {0x20, {111, 107, 110}, ForEachPosition({19, 21}, WL(0).Times(100).Over(65535))},
          {0x20, {113, No, No}, ForEachPosition({23, 25}, WL(0).Times(100).Over(65535).Sub(51))},
          {0x23, {No, 109, No}, ForEachPosition({6, 8}, WL(0).Times(347729).Over(65535))},
          {0x23, {No, 111, No}, {B(11).Times(10).Over(255)}},
          {0x23, {No, 112, No}, {SWL(12).Times(173862).Over(32767)}},
          {0x23, {No, 113, No}, ForEachPosition({16, 18}, WL(0).Times(1536).Over(65535))},
          {0x23, {No, 115, No}, {B(24).Scale(127.5L).Over(255)}},
          {0x23, {No, 116, No}, {WL(25).Scale(262.14L).Over(65535)}},
          {0x23, {No, 117, No},
           ForEachPosition({27, 29, 31, 33, 35, 37, 39, 41}, WL(0).Scale(262.1L).Over(65535))},
      },
      {0x01, 0x02, 0x04, 0x06, 0x09, 0x0A, 0x10, 0x11, 0x14, 0x16, 0x19, 0x1B, 0x1C, 0x1D, 0x1F,
       0x20, 0x23});
  // The last rows are 114, 124 and 111. The identifier list is the union over the three columns:
  // 19 and 1C have lines for 1598 alone, 06 and 23 for 1599 alone, and 09 and 0A for 1599 and
  // 1580. A line whose identifier is not in this list would have no block to go to, so a new
  // identifier has to be entered in both places.
  return family;
}

// ------------------------------------------------------------------------------------------------
// CAN petrol engines 2.0/2.4 L, version 1 (ECU types 1526, 1528): 1528 adds rows 99-125.

enum CanEngineV1 : std::size_t { E1526, E1528 };

// The rows that 1526 has carry the same numbers in 1528, and the extra ones are appended from 99
// on. The lines are sorted by identifier and byte, not by row, which is why row 99, a flag of byte
// 8 in 61 04, stands between the lines for rows 29 and 31.
const std::vector<std::vector<RowBlock>>& CanEngineV1Blocks() {
  using Line = LayoutLine<2>;
  // This resembles CanEngineV3V4Blocks but is not interchangeable with it. The word at 9 of 61 01
  // is divided by 4 here and taken as it is there: raw 3200 shows as 800 here. The words at 11 and
  // 13 of 61 16 are low byte first here. In 61 20, Times(-1) followed by Sub(41) gives the same
  // line as SubtractedFrom(-41) in the other table, from -41 at raw 0 to -136.7 at raw 255.
  static const auto family = FamilyBlocks<2>(
      std::vector<Line>{
          // Columns: 1526, 1528.
          {0x01, {0, 0}, ForEachPosition({6, 7}, B(0).Scale(17.37L).Over(255))},
          {0x01, {2, 2}, {WL(9).Over(4)}},
          {0x01, {3, 3}, {B(11).Times(10)}},
          {0x01, {4, 4}, {WL(16).Times(320).Over(65536)}},
          {0x01, {5, 5}, {WL(18).Times(2560).Over(65536)}},
          {0x01, {6, 6}, {WL(25).Times(320).Over(65536)}},
          {0x01, {7, 7}, {B(27).Scale(191.4L).Over(255).Sub(49)}},
          {0x01, {8, 8}, {WL(33).Times(320).Over(65536)}},
          {0x01, {9, 9}, {B(35).Scale(191.4L).Over(255).Sub(49)}},
          {0x02, {10, 10}, ForEachPosition({6, 8}, B(0).Scale(1.33L).Over(255).Sub(1.199L))},
          {0x02, {12, 12}, {WL(10).Scale(314.57L).Over(65535)}},
          {0x02, {13, 13}, {B(14).Times(319).Over(255)}},
          {0x02, {14, 14}, {WL(15).Times(1536).Over(65535)}},
          {0x02, {15, 15}, {WL(21).Times(100).Over(65535)}},
          {0x02, {16, 16}, ForEachPosition({24, 26, 28, 30}, WL(0).Scale(53717.21L).Over(65535))},
          // A two-bit field, 0 to 3.
          {0x03, {20, 20}, {B(6).Masked(0x03)}},
          {0x04, {21, 21}, Flags(6, {0x08, 0x04, 0x02, 0x01})},
          {0x04, {25, 25}, Flags(7, {0x08, 0x04, 0x02, 0x01})},
          {0x04, {29, 29}, Flags(8, {0x08, 0x04})},
          {0x04, {No, 99}, {Masked(8, 0x01)}},
          {0x04, {31, 31}, Flags(9, {0x04, 0x02, 0x01})},
          {0x04, {34, 34}, {Masked(10, 0x01)}},
          {0x04, {35, 35}, Flags(11, {0x08, 0x04})},
          {0x04, {37, 37}, {Masked(13, 0x08)}},
          {0x04, {38, 38}, Flags(15, {0x04, 0x02})},
          {0x04, {40, 40}, Flags(16, {0x02, 0x01})},
          {0x04, {42, 42}, {Masked(17, 0x01)}},
          {0x04, {43, 43}, Flags(18, {0x08, 0x04, 0x02, 0x01})},
          {0x04, {47, 47}, Flags(21, {0x02, 0x01})},
          {0x04, {49, 49}, {Masked(23, 0x02)}},
          {0x09, {No, 100}, Flags(6, {0x04, 0x02, 0x01})},
          {0x0A, {No, 103}, {SWL(6).Over(10)}},
          {0x0A, {No, 104}, {WL(8).Over(1000).Add(6)}},
          {0x0A, {No, 105}, {WL(10).Over(2).Sub(41)}},
          {0x0A, {No, 106}, {B(12), B(13)}},
          {0x0A, {No, 108}, {WL(15).Times(100).Over(65535)}},
          {0x0A, {No, 109}, {WL(17).Times(6403).Over(65535)}},
          {0x0A, {No, 110}, {B(19)}},
          {0x10, {50, 50}, {WL(8)}},
          {0x10, {51, 51}, ForEachPosition({20, 21}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x11, {53, 53},
           ForEachPosition({7, 8, 9, 10}, B(0).Scale(191.5L).Over(255).Sub(96.3L))},
          {0x11, {57, 57}, {B(21)}},
          {0x11, {58, 58}, {SWL(35)}},
          {0x11, {59, 59}, {B(40).Minus(41)}},
          {0x11, {60, 60}, {WL(44).Scale(5201.2L).Over(65535)}},
          {0x14, {61, 61}, {WL(15).Scale(319.8L).Over(65535)}},
          {0x14, {62, 62}, {B(17).Times(510).Over(255)}},
          {0x14, {No, 111}, {B(19).Times(102).Over(255)}},
          {0x16, {63, 63}, {WL(7), WL(9)}},
          {0x16, {65, 65}, {B(27).Scale(99.7L).Over(255)}},
          {0x16, {66, 66}, {SWL(17).Times(50).Over(32767)}},
          {0x16, {67, 67}, {B(28).Scale(99.7L).Over(255)}},
          {0x16, {68, 68}, ForEachPosition({11, 13}, WL(0).Times(16).Over(65535))},
          {0x19, {No, 112}, ForEachPosition({7, 9}, SWL(0).Times(1536).Over(32767))},
          {0x19, {No, 114},
           ForEachPosition({15, 16, 17, 18, 23, 24, 25, 26},
                           B(0).Scale(193.1L).Over(255).Sub(192.3L))},
          {0x1B, {70, 70}, {WL(6), WL(8)}},
          {0x1D, {72, 72}, ForEachPosition({6, 8, 10, 12, 22, 24, 26, 28}, WL(0))},
          {0x1F, {80, 80}, ForEachPosition({6, 8, 10}, WL(0).Times(480).Over(65535))},
          {0x1F, {83, 83}, ForEachPosition({12, 14}, WL(0).Times(320).Over(65535))},
          {0x1F, {85, 85}, {B(26).Scale(99.6L).Over(255)}},
          {0x1F, {86, 86}, ForEachPosition({27, 29}, WL(0).Times(320).Over(65535))},
          {0x1F, {88, 88}, {SWL(31).Scale(99.9L).Over(32767)}},
          {0x1F, {89, 89}, ForEachPosition({33, 35, 37, 39}, WL(0).Times(640).Over(65535))},
          {0x1F, {No, 122}, {WL(41).Times(320).Over(65535)}},
          {0x1F, {No, 123}, {B(43)}},
          {0x20, {93, 93}, {B(11).Scale(95.6L).Over(255).Add(60)}},
          {0x20, {94, 94}, {B(12).Times(-1).Scale(95.7L).Over(255).Sub(41)}},
          {0x20, {95, 95}, {B(15).Scale(95.6L).Over(255).Add(60)}},
          {0x20, {96, 96}, {B(16).Times(-1).Scale(95.7L).Over(255).Sub(41)}},
          {0x20, {97, 97}, {B(20).Scale(99.7L).Over(255)}},
          {0x20, {98, 98}, {WL(21).Times(100).Over(65535)}},
          {0x20, {No, 124}, ForEachPosition({23, 25}, WL(0).Times(100).Over(65535).Sub(51))},
      },
      {0x01, 0x02, 0x03, 0x04, 0x09, 0x0A, 0x10, 0x11, 0x14, 0x16, 0x19, 0x1B, 0x1D, 0x1F, 0x20});
  // 1526 ends at row 98 and 1528 at 125. Identifiers 09, 0A and 19 have lines for 1528 alone. In
  // 61 16 the neighbouring bytes 27 and 28 are rows 65 and 67, with the signed word at 17 between
  // them as row 66, so the two bytes cannot be folded into one ForEachPosition run.
  return family;
}

// ------------------------------------------------------------------------------------------------
// CAN petrol engines 2.0 L v.2, 2.4 L v.4 and 2.0 L v.5 (ECU types 1590, 1592, 1593): one
// arrangement of the blocks 01-04, each decoder with its own selection and row order.

enum CanEngineV2V4V5 : std::size_t { E1590, E1592, E1593 };

// The flags of 61 01 come first in the table but take the highest rows, 41-58, 54-76 and 44-66.
// They are written one mask to a line because the three selections differ too often for runs: of
// the first four masks of byte 8, 1590 has three and the other two have three, but not the same
// three.
const std::vector<std::vector<RowBlock>>& CanEngineV2V4V5Blocks() {
  using Line = LayoutLine<3>;
  // The same bytes can mean different things per column. Byte 40 of 61 03 opens a run of four
  // signed bytes for 1590, rows 21-24, and is a single unsigned byte for 1592 and 1593, where raw
  // 0 is -96 and raw 255 is 96. The word at 27 of 61 02 has factor 98.3 for 1590, 100 for 1593 and
  // no row for 1592. For 1590 the word at 38 of 61 03 is raw * 1536 / 65536 - 274, so 12800 gives
  // 300 - 274 = 26.
  static const auto family = FamilyBlocks<3>(
      std::vector<Line>{
          // Columns: 1590, 1592, 1593.
          {0x01, {41, 54, 44}, {Masked(8, 0x10)}},
          {0x01, {42, 55, 45}, {Masked(8, 0x08)}},
          {0x01, {43, No, No}, {Masked(8, 0x04)}},
          {0x01, {No, 56, 46}, {Masked(8, 0x01)}},
          {0x01, {No, 57, 47}, {Masked(9, 0x80)}},
          {0x01, {44, 58, 48}, {Masked(9, 0x40)}},
          {0x01, {45, No, No}, {Masked(9, 0x10)}},
          {0x01, {46, No, No}, {Masked(9, 0x08)}},
          {0x01, {47, 59, 49}, {Masked(9, 0x02)}},
          {0x01, {No, 60, 50}, {Masked(9, 0x01)}},
          {0x01, {48, 61, 51}, {Masked(10, 0x40)}},
          {0x01, {49, 62, 52}, {Masked(10, 0x20)}},
          {0x01, {50, 63, 53}, {Masked(10, 0x10)}},
          {0x01, {51, 64, 54}, {Masked(10, 0x08)}},
          {0x01, {52, 65, 55}, {Masked(10, 0x04)}},
          {0x01, {53, 66, 56}, {Masked(10, 0x02)}},
          {0x01, {54, 67, 57}, {Masked(10, 0x01)}},
          {0x01, {55, No, No}, {Masked(11, 0x04)}},
          {0x01, {56, 68, 58}, {Masked(11, 0x01)}},
          {0x01, {No, 69, 59}, {Masked(12, 0x40)}},
          {0x01, {No, 70, 60}, {Masked(12, 0x20)}},
          {0x01, {57, 71, 61}, {Masked(12, 0x01)}},
          {0x01, {No, 72, 62}, {Masked(13, 0x10)}},
          {0x01, {No, 73, 63}, {Masked(13, 0x04)}},
          {0x01, {No, 74, 64}, {Masked(14, 0x10)}},
          {0x01, {No, 75, 65}, {Masked(14, 0x04)}},
          {0x01, {58, 76, 66}, {Masked(14, 0x01)}},
          {0x02, {0, 0, 0}, {WL(14).Scale(319.8L).Over(65535)}},
          {0x02, {1, 1, 1}, {WL(16).Times(2560).Over(65535)}},
          {0x02, {No, 2, 2}, {WL(18).Scale(1535.3L).Over(65535)}},
          {0x02, {2, No, No}, {B(25).Times(5).Over(255)}},
          {0x02, {3, 3, 3}, {B(26).Times(100).Over(255)}},
          {0x02, {4, No, No}, {WL(27).Scale(98.3L).Over(65535)}},
          {0x02, {No, No, 4}, {WL(27).Times(100).Over(65535)}},
          {0x02, {5, No, No}, {B(29).Times(40)}},
          {0x02, {6, 4, 5}, {B(31).Scale(17.4L).Over(255)}},
          {0x02, {7, 5, 6}, ForEachPosition({33, 34, 35}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x02, {10, 8, 9}, {WL(38).Times(100).Over(65535)}},
          {0x02, {11, No, No}, {WL(42).Scale(3072.1L).Over(65535)}},
          {0x02, {12, 9, 10},
           ForEachPosition({44, 46, 48, 50}, WL(0).Scale(53717.2L).Over(65535))},
          {0x03, {No, 13, 14}, {WL(8).Times(100).Over(65535)}},
          {0x03, {No, 14, 15}, {B(10), B(12)}},
          {0x03, {No, 16, 17}, ForEachPosition({14, 24}, B(0).Scale(1.3L).Over(255))},
          {0x03, {No, 18, 19}, {SB255(26).Scale(2.5L).Over(128)}},
          {0x03, {16, 19, 20}, {B(28).Times(10)}},
          {0x03, {17, No, 21}, {WL(29).Times(100).Over(65535)}},
          {0x03, {No, No, 22}, {WL(33).Times(200).Over(65535)}},
          {0x03, {18, 20, 23}, {WL(35).Over(4)}},
          {0x03, {19, No, No}, {B(37).Scale(191.4L).Over(255).Sub(49)}},
          {0x03, {20, No, No}, {WL(38).Times(1536).Over(65536).Sub(274)}},
          {0x03, {21, No, No}, ForEachPosition({40, 41, 42, 43}, SB255(0).Times(96).Over(128))},
          {0x03, {No, 21, 24}, {B(40).Times(192).Over(255).Sub(96)}},
          {0x03, {25, 22, 25}, {B(48).Times(319).Over(255)}},
          {0x04, {No, 23, 26}, {SWL(6).Times(1536).Over(32767)}},
          {0x04, {26, 24, 27}, {SWL(10).Times(1536).Over(32767)}},
          {0x04, {No, 25, 28}, {SWL(14).Times(1536).Over(32767)}},
          {0x04, {No, 26, 29},
           ForEachPosition({28, 29, 30, 31}, B(0).Scale(193.1L).Over(255).Sub(192.3L))},
          {0x05, {27, No, No}, ForEachPosition({18, 20, 22, 24, 34, 36, 38, 40, 50, 52}, WL(0))},
          {0x06, {No, 30, No}, ForEachPosition({6, 8, 10, 12}, WL(0).Times(480).Over(65535))},
          {0x06, {No, 34, No}, ForEachPosition({14, 16}, WL(0).Times(320).Over(65535))},
          {0x06, {No, 36, No}, {B(18).Times(100).Over(255)}},
          {0x06, {No, 37, No}, ForEachPosition({19, 21}, WL(0).Scale(319.942L).Over(65535))},
          {0x08, {37, No, No}, {SWL(12).Times(50).Over(32767)}},
          {0x80, {38, No, No}, ForEachPosition({6, 8}, WL(0).Scale(319.5L).Over(65535))},
          {0x80, {40, No, No}, {SWL(10).Times(50).Over(32767)}},
          {0x91, {No, 39, 33}, {WL(22).Times(100).Over(65535).Sub(51)}},
          {0x95, {No, 40, 34}, {WL(10).Times(512).Over(65535).Sub(256)}},
          {0x95, {No, 41, 35}, {WL(12).Times(100).Over(65535)}},
          {0x95, {No, 42, 36}, {WL(14).Times(100).Over(65535).Sub(51)}},
          {0x95, {No, 43, 37}, {B(16).Times(-1).Scale(95.7L).Over(255).Sub(41.1L)}},
          {0x95, {No, 44, 38}, {WL(24).Times(640).Over(65535)}},
          {0x95, {No, 45, No}, {WL(26).Times(640).Over(65535)}},
          {0x95, {No, 46, 39}, ForEachPosition({28, 30}, WL(0).Times(640).Over(65535))},
          {0x95, {No, 48, No}, {SWL(49).Scale(99.9L).Over(32767)}},
          {0x96, {No, 49, No}, {Masked(10, 0x01)}},
          {0x96, {No, 50, No}, {Masked(11, 0x01)}},
          {0x96, {No, 51, 41}, {WL(12).Scale(319.8L).Over(65535)}},
          {0x96, {No, 52, 42}, {Masked(14, 0x01)}},
          {0x96, {No, 53, 43}, {WL(15).Scale(319.8L).Over(65535)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x80, 0x91, 0x95, 0x96});
  // The last rows are 58, 76 and 66. Identifiers 05, 08 and 80 have lines for 1590 alone and 06
  // for 1592 alone, while 91, 95 and 96 serve 1592 and 1593. Since the selections differ this
  // much, a row added for one controller should be checked against its own column, not against its
  // neighbours.
  return family;
}

// ------------------------------------------------------------------------------------------------
// The CAN petrol engines with a layout of their own: one column, the decoder's rows.

using OwnLine = LayoutLine<1>;

// Adapts the family format to a table with a single column: the index 0 names that column, and the
// result is one flat block list that goes to DecodeHyundaiEngineAnswer without an enumerator. It
// returns by value and keeps nothing, so each caller stores the result in a local static to avoid
// expanding the table again for each answer.
std::vector<RowBlock> OwnBlocks(const std::vector<OwnLine>& layout,
                                std::initializer_list<std::uint8_t> localIds) {
  // localIds is a view of an array that belongs to the caller's expression, so it is valid during
  // this call and must not be stored for later.
  return BlocksOf(layout, 0, localIds);
}

// 2.7 L v.1 (ECU type 1527).
const std::vector<RowBlock>& Engine1527Blocks() {
  // Rows follow the listed order of positions, not their size. The run {63, 67, 65, 69} gives row
  // 70 the word at 63, row 71 the one at 67, row 72 the one at 65 and row 73 the one at 69;
  // sorting it would swap rows 71 and 72. The offset -256 centres these words: raw 32768 gives 256
  // - 256 = 0. The word at 60 has its zero slightly off the middle, at 32784, because 32784 / 8 =
  // 4098.
  static const auto blocks = OwnBlocks(
      {
          {0x01, {0}, Flags(8, {0x10, 0x08})},
          {0x01, {2}, Flags(9, {0x10, 0x08, 0x01})},
          {0x01, {5}, Flags(10, {0x20, 0x10, 0x01})},
          {0x01, {8}, {Masked(11, 0x01)}},
          {0x01, {9}, {Masked(12, 0x40)}},
          {0x02, {10}, {WL(8).Over(10)}},
          {0x02, {11}, {WL(16).Times(2560).Over(65535)}},
          {0x02, {12}, {B(29).Times(40)}},
          {0x02, {13}, {B(31).Scale(17.37L).Over(255)}},
          {0x02, {14}, {B(35).Scale(191.4L).Over(255).Sub(49)}},
          {0x02, {15}, {B(39).Times(100).Over(255)}},
          {0x03, {16}, ForEachPosition({7, 9}, B(0).Times(100).Over(255))},
          {0x03, {18}, ForEachPosition({14, 15, 24, 25}, B(0).Scale(1.27L).Over(255).Sub(1.17L))},
          {0x03, {22}, {B(28).Times(10)}},
          {0x03, {23},
           ForEachPosition({40, 41, 42, 43, 44, 45}, SB255(0).Times(96).Over(128))},
          {0x03, {29}, {B(48).Times(319).Over(255)}},
          {0x04, {30}, ForEachPosition({7, 9}, B(0).Times(2).Over(255))},
          {0x04, {32}, ForEachPosition({10, 12}, SWL(0).Times(1536).Over(32767))},
          {0x04, {34},
           ForEachPosition({28, 29, 30, 31, 32, 33}, B(0).Scale(191.4L).Over(255))},
          {0x06, {40}, ForEachPosition({6, 8, 10}, WL(0).Times(480).Over(65535))},
          {0x06, {43}, ForEachPosition({14, 16}, WL(0).Times(320).Over(65535))},
          {0x9B, {45}, Flags(7, {0x08, 0x04})},
          {0x9B, {47}, {Masked(8, 0x02)}},
          {0x9B, {48}, {Masked(9, 0x10)}},
          {0x9B, {49}, {B(13)}},
          {0x9B, {50}, {WL(16).Scale(127.9L).Over(65535)}},
          {0x9B, {51}, {WL(18).Times(205).Over(65535)}},
          {0x9B, {52}, {WL(20).Scale(127.9L).Over(65535)}},
          {0x9B, {53}, {WL(22).Times(205).Over(65535)}},
          {0x9B, {54}, {WL(24).Scale(127.9L).Over(65535)}},
          {0x9B, {55}, {WL(26).Times(205).Over(65535)}},
          {0x9B, {56}, {WL(28).Scale(127.9L).Over(65535)}},
          {0x9B, {57}, {WL(30).Times(205).Over(65535)}},
          {0x9B, {58}, ForEachPosition({36, 37, 38, 39, 40, 41, 42, 43}, B(0))},
          {0x9B, {66}, {B(57).Times(200).Over(255).Sub(101)}},
          {0x9B, {67}, {B(58).Scale(63.8L).Over(255).Sub(33)}},
          {0x9B, {68}, {B(59).Times(100).Over(255)}},
          {0x9B, {69}, {WL(60).Times(8192).Over(65536).Sub(4098)}},
          // The words in the order 63, 67, 65, 69; byte 62 is not read.
          {0x9B, {70},
           ForEachPosition({63, 67, 65, 69}, WL(0).Times(512).Over(65536).Sub(256))},
      },
      {0x01, 0x02, 0x03, 0x04, 0x06, 0x9B});
  // The column runs from row 0 to 73 without a gap, and here the flags of 61 01 come first, as
  // rows 0 to 9. Identifier 9B supplies rows 45 to 73. Its words at 16 to 30 alternate between the
  // factors 127.9 and 205, so they are written one by one rather than as a run with one formula.
  return blocks;
}

// 1.8 L v.1 (ECU type 1591). Two words high byte first (rows 153-154) and three signed 32-bit
// values low byte first (rows 139-141).
const std::vector<RowBlock>& Engine1591Blocks() {
  // Three readings of multi-byte values meet in this table. In 61 16 the words at 7 and 9 are low
  // byte first, while those at 11 and 13 are high byte first. In 61 13 the 32-bit values start at
  // 10, 14 and 18, four bytes apart, so the last one needs the answer to reach byte 21. Masks run
  // from high to low in most runs, but byte 7 of 61 25 lists 0x01 before 0x02, so row 229 is the
  // lower bit.
  static const auto blocks = OwnBlocks(
      {
          {0x01, {0}, ForEachPosition({6, 7}, B(0).Scale(17.37L).Over(255))},
          {0x01, {2}, {WL(9)}},
          {0x01, {3}, {B(11).Times(10)}},
          {0x01, {4}, {WL(14).Over(10)}},
          {0x01, {5}, {WL(16).Times(320).Over(65535)}},
          {0x01, {6}, {WL(18).Times(2560).Over(65535)}},
          {0x01, {7}, {WL(25).Times(320).Over(65535)}},
          {0x01, {8}, ForEachPosition({27, 30}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x01, {10}, ForEachPosition({31, 33}, WL(0).Times(320).Over(65535))},
          {0x01, {12}, ForEachPosition({35, 36}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x01, {14}, {B(37)}},
          {0x01, {15}, {SWL(38).Scale(39.975746L).Over(32767)}},
          {0x02, {16}, ForEachPosition({6, 8}, B(0).Scale(1.33L).Over(255).Sub(1.199L))},
          {0x02, {18}, {WL(10).Scale(314.57L).Over(65535)}},
          {0x02, {19}, {B(14).Times(319).Over(255)}},
          {0x02, {20}, {WL(15).Times(1536).Over(65535)}},
          {0x02, {21}, {WL(21).Times(100).Over(65535)}},
          {0x02, {22}, ForEachPosition({24, 26, 28, 30}, WL(0).Scale(53717.21L).Over(65535))},
          {0x04, {26}, Flags(6, {0x08, 0x04, 0x02, 0x01})},
          {0x04, {30}, Flags(7, {0x08, 0x04, 0x02, 0x01})},
          {0x04, {34}, Flags(8, {0x08, 0x04, 0x01})},
          {0x04, {37}, Flags(9, {0x08, 0x04, 0x02, 0x01})},
          {0x04, {41}, {Masked(10, 0x08)}},
          {0x04, {42}, Flags(11, {0x04, 0x01})},
          {0x04, {44}, Flags(12, {0x08, 0x04, 0x01})},
          {0x04, {47}, Flags(13, {0x08, 0x01})},
          {0x04, {49}, Flags(15, {0x04, 0x02})},
          {0x04, {51}, Flags(16, {0x02, 0x01})},
          {0x04, {53}, {Masked(17, 0x01)}},
          {0x04, {54}, Flags(18, {0x08, 0x04, 0x02, 0x01})},
          {0x04, {58}, Flags(21, {0x02, 0x01})},
          {0x04, {60}, {Masked(23, 0x01)}},
          {0x06, {61}, Flags(6, {0x08, 0x04, 0x02, 0x01})},
          {0x06, {65}, {Masked(7, 0x08)}},
          {0x06, {66}, Flags(8, {0x04, 0x02, 0x01})},
          {0x09, {69}, Flags(6, {0x04, 0x02, 0x01})},
          {0x0A, {72}, {SWL(6).Scale(3276.7L).Over(32767)}},
          {0x0A, {73}, {WL(8).Over(1000).Add(6)}},
          {0x0A, {74}, {WL(10).Over(2).Sub(41)}},
          {0x0A, {75}, {B(12), B(13)}},
          {0x0A, {77}, {B(14).Over(2)}},
          {0x0A, {78}, {WL(15).Times(100).Over(65535)}},
          {0x0A, {79}, {WL(17).Times(6403).Over(65535)}},
          {0x0A, {80}, {B(19)}},
          {0x10, {81}, {WL(8)}},
          {0x10, {82}, ForEachPosition({20, 21}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x11, {84}, ForEachPosition({7, 8, 9, 10}, B(0).Scale(191.5L).Over(255).Sub(96.3L))},
          {0x11, {88}, {B(21)}},
          {0x11, {89}, {SWL(35)}},
          {0x11, {90}, {B(40).Minus(41)}},
          {0x11, {91}, ForEachPosition({42, 44}, WL(0).Scale(5201.2L).Over(65535))},
          {0x12, {93}, Flags(6, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {97}, Flags(7, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {101}, Flags(8, {0x08, 0x02, 0x01})},
          {0x12, {104}, Flags(9, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {108}, Flags(10, {0x02, 0x01})},
          {0x12, {110}, Flags(12, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {114}, Flags(13, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {118}, Flags(14, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {122}, Flags(16, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {126}, Flags(17, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {130}, Flags(18, {0x02, 0x01})},
          {0x12, {132}, Flags(20, {0x08, 0x04, 0x02, 0x01})},
          {0x12, {136}, {Masked(21, 0x01)}},
          {0x13, {137}, {B(7).Scale(318.9L).Over(255)}},
          {0x13, {138}, {SWL(8).Scale(1310.7L).Over(32767)}},
          {0x13, {139}, {L32L(10), L32L(14), L32L(18)}},
          {0x14, {142}, {B(14).Scale(99.5L).Over(255)}},
          {0x14, {143}, {WL(15).Scale(319.8L).Over(65535)}},
          {0x14, {144}, {B(17).Times(510).Over(255)}},
          {0x14, {145}, {WL(22).Scale(319.8L).Over(65535)}},
          {0x14, {146}, {B(24).Over(10)}},
          {0x14, {147}, {SWL(33).Scale(98.3L).Over(32767)}},
          {0x14, {148}, {WL(35).Scale(319.8L).Over(65535)}},
          {0x14, {149}, {SWL(37).Scale(799.5L).Over(32767)}},
          {0x14, {150}, {B(39)}},
          {0x16, {151}, {WL(7), WL(9)}},
          {0x16, {153}, {W(11).Times(16).Over(65535), W(13).Times(16).Over(65535)}},
          {0x16, {155}, {SWL(17).Times(50).Over(32767)}},
          {0x16, {156}, ForEachPosition({26, 27}, B(0).Scale(99.7L).Over(255))},
          {0x1B, {158}, {WL(6), WL(8)}},
          {0x1D, {160}, ForEachPosition({6, 8, 10, 12, 22, 24, 26, 28}, WL(0))},
          {0x1E, {168}, {WL(26), WL(28)}},
          {0x1F, {170}, ForEachPosition({6, 8, 10}, WL(0).Times(480).Over(65535))},
          {0x1F, {173}, ForEachPosition({12, 14}, WL(0).Times(320).Over(65535))},
          {0x1F, {175}, {B(26).Scale(99.6L).Over(255)}},
          {0x1F, {176}, ForEachPosition({27, 29}, WL(0).Times(320).Over(65535))},
          {0x1F, {178}, {SWL(31).Scale(99.9L).Over(32767)}},
          {0x1F, {179}, ForEachPosition({33, 35, 37, 39}, WL(0).Times(640).Over(65535))},
          {0x1F, {183}, {B(43)}},
          {0x20, {184}, {B(10)}},
          {0x20, {185}, {B(11).Scale(95.6L).Over(255).Add(60)}},
          {0x20, {186}, {B(12).Times(-1).Scale(95.7L).Over(255).Sub(41)}},
          {0x20, {187}, {B(15).Scale(95.6L).Over(255).Add(60)}},
          {0x20, {188}, {B(16).Times(-1).Scale(95.7L).Over(255).Sub(41)}},
          {0x20, {189}, ForEachPosition({19, 21}, WL(0).Times(100).Over(65535))},
          {0x21, {191}, {WL(6).Times(100).Over(65535)}},
          {0x21, {192}, {WL(10).Scale(5201.2L).Over(65535)}},
          {0x21, {193}, ForEachPosition({46, 48}, WL(0).Times(475).Over(65535))},
          {0x21, {195}, ForEachPosition({50, 52}, SWL(0).Times(5).Over(32767))},
          {0x21, {197}, {SB255(55).Times(99).Over(128)}},
          {0x21, {198}, ForEachPosition({56, 58}, SWL(0).Times(200).Over(32767))},
          {0x21, {200},
           ForEachPosition({60, 62, 64, 66}, SWL(0).Scale(4.999852L).Over(32767))},
          {0x22, {204}, {B(6).Scale(191.4L).Over(255).Sub(49)}},
          {0x22, {205}, {B(7).Times(5).Over(255)}},
          {0x22, {206}, {WL(8).Over(2)}},
          {0x22, {207}, {WL(10).Times(320).Over(65535)}},
          {0x22, {208}, {B(12)}},
          {0x22, {209}, {B(13).Scale(99.6L).Over(255)}},
          {0x22, {210}, {B(14).Over(10)}},
          {0x22, {211}, {B(15).Scale(99.2L).Over(255)}},
          {0x23, {212}, ForEachPosition({6, 8}, WL(0).Times(347729).Over(65535))},
          {0x23, {214}, {B(11).Times(10).Over(255)}},
          {0x23, {215}, {SWL(12).Times(173862).Over(32767)}},
          {0x23, {216}, ForEachPosition({16, 18}, WL(0).Times(1536).Over(65535))},
          {0x23, {218}, {B(24).Scale(127.5L).Over(255)}},
          {0x23, {219}, {WL(25).Scale(262.14L).Over(65535)}},
          {0x23, {220},
           ForEachPosition({27, 29, 31, 33, 35, 37, 39, 41}, WL(0).Scale(262.1L).Over(65535))},
          {0x25, {228}, {B(6).Scale(191.4L).Over(255).Sub(49)}},
          {0x25, {229}, Flags(7, {0x01, 0x02})},
          {0x25, {231}, {B(9).Times(10)}},
          {0x26, {232}, Flags(6, {0x08, 0x04, 0x02, 0x01})},
          {0x26, {236}, {Masked(7, 0x08)}},
          {0x26, {237}, Flags(8, {0x08, 0x02, 0x01})},
          {0x27, {240}, ForEachPosition({6, 7}, B(0).Scale(127.5L).Over(255))},
          {0x27, {242}, {B(8).Minus(41)}},
          {0x27, {243}, {B(9).Scale(127.5L).Over(255)}},
          {0x27, {244}, {B(10)}},
          {0x28, {245}, ForEachPosition({6, 8}, WL(0).Scale(1439.82L).Over(65535))},
          {0x28, {247}, ForEachPosition({10, 12}, WL(0).Times(800).Over(65535))},
          {0x28, {249}, {SWL(16).Scale(104.2L).Over(32767)}},
          {0x28, {250}, {SWL(18).Times(200).Over(32767)}},
          {0x28, {251}, ForEachPosition({20, 22}, SWL(0).Times(256).Over(32767))},
          {0x28, {253}, ForEachPosition({24, 26}, WL(0).Over(1000))},
          {0x28, {255}, ForEachPosition({34, 36, 38, 40}, SWL(0).Over(1000))},
          {0x28, {259}, ForEachPosition({42, 44, 46, 48, 50}, WL(0).Over(1000))},
          {0x28, {264}, {B(58)}},
      },
      {0x01, 0x02, 0x04, 0x06, 0x09, 0x0A, 0x10, 0x11, 0x12, 0x13, 0x14, 0x16, 0x1B, 0x1D, 0x1E,
       0x1F, 0x20, 0x21, 0x22, 0x23, 0x25, 0x26, 0x27, 0x28});
  // This is the longest of the single-column petrol tables, with rows 0 to 264 spread over 24
  // identifiers. A row inserted in the middle would push the rest of them, so the starting row of
  // each later line has to be raised; the step between two neighbouring starts must equal the
  // number of formulas on the first of them, as with Flags(8, ...) of three masks at 34 and the
  // next line at 37.
  return blocks;
}

// 3.3 L v.1 (ECU type 1594).
const std::vector<RowBlock>& Engine1594Blocks() {
  // AllFlags(k) fills eight rows, one per bit of byte k, as the starts show: 31 for byte 6 of 61
  // 03, then 39 for byte 7. Flags is used where some bits have no row. The twelve positions in 61
  // 07 skip 69 and 70, so rows 179-184 are bytes 63-68 and rows 185-190 are bytes 71-76. Byte 65
  // of 61 06 counts down, from 32 at raw 0 to 32 - 63.78 = -31.78 at raw 255.
  static const auto blocks = OwnBlocks(
      {
          {0x01, {0}, ForEachPosition({6, 7}, B(0).Scale(17.37L).Over(255))},
          {0x01, {2}, {WL(9)}},
          {0x01, {3}, {B(11).Times(10)}},
          {0x01, {4}, {WL(12).Times(320).Over(65536)}},
          {0x01, {5}, {WL(14).Over(10)}},
          {0x01, {6}, {WL(16).Times(320).Over(65535)}},
          {0x01, {7}, {WL(18).Times(2560).Over(65535)}},
          {0x01, {8}, {WL(20).Scale(4.99L).Over(65535)}},
          {0x01, {9}, {B(22).Times(100).Over(255)}},
          {0x01, {10}, {WL(23).Times(100).Over(65535)}},
          {0x01, {11}, {WL(25).Times(320).Over(65535)}},
          {0x01, {12}, {B(27).Scale(191.4L).Over(255).Sub(49)}},
          {0x01, {13}, {WL(28).Scale(4.99L).Over(65535)}},
          {0x01, {14}, {B(30).Scale(191.4L).Over(255).Sub(49)}},
          {0x01, {15}, ForEachPosition({31, 33}, WL(0).Times(320).Over(65535))},
          {0x01, {17}, ForEachPosition({35, 36}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x02, {19}, ForEachPosition({6, 7, 8, 9}, B(0).Scale(1.33L).Over(255).Sub(1.199L))},
          {0x02, {23}, ForEachPosition({10, 12}, WL(0).Scale(314.57L).Over(65535))},
          {0x02, {25}, {B(14).Times(319).Over(255)}},
          {0x02, {26}, {WL(15).Times(1536).Over(65535)}},
          {0x02, {27}, ForEachPosition({17, 19, 21}, WL(0).Times(100).Over(65535))},
          {0x02, {30}, {B(23).Times(100).Over(255)}},
          {0x03, {31}, AllFlags(6)},
          {0x03, {39}, AllFlags(7)},
          {0x03, {47}, Flags(8, {0x80, 0x40, 0x20, 0x08, 0x01})},
          {0x03, {52}, AllFlags(9)},
          {0x04, {60}, AllFlags(6)},
          {0x04, {68}, Flags(7, {0x80, 0x40, 0x20, 0x02, 0x01})},
          {0x04, {73}, Flags(8, {0x80, 0x40, 0x20, 0x01})},
          {0x04, {77}, AllFlags(9)},
          {0x05, {85}, AllFlags(6)},
          {0x05, {93}, AllFlags(7)},
          {0x05, {101}, Flags(8, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x05, {108}, Flags(9, {0x08, 0x04, 0x02, 0x01})},
          {0x06, {112}, {B(6).Scale(99.6L).Over(255)}},
          {0x06, {113}, ForEachPosition({7, 9}, WL(0).Times(320).Over(65535))},
          {0x06, {115}, ForEachPosition({11, 12}, B(0).Times(100).Over(255))},
          {0x06, {117}, {B(21).Scale(191.2L).Over(255).Sub(49)}},
          {0x06, {118}, {SWL(23).Scale(63.9L).Over(32767)}},
          {0x06, {119}, {WL(25).Scale(3072.1L).Over(65535)}},
          {0x06, {120}, ForEachPosition({27, 28, 29, 30}, B(0).Times(10))},
          {0x06, {124}, ForEachPosition({31, 33}, WL(0).Scale(15.99L).Over(65535))},
          {0x06, {126}, {SWL(35).Scale(159.9L).Over(32767)}},
          {0x06, {127}, ForEachPosition({37, 38}, SB255(0).Scale(1.27L).Over(128))},
          {0x06, {129}, {WL(39).Times(200).Over(65535)}},
          {0x06, {130}, {B(41)}},
          {0x06, {131}, {WL(42).Times(4096).Over(65536).Sub(2048)}},
          {0x06, {132}, {WL(44).Scale(127.92L).Over(65535)}},
          {0x06, {133}, {WL(46).Times(200).Over(65535)}},
          {0x06, {134}, {WL(48).Scale(127.92L).Over(65535)}},
          {0x06, {135}, {WL(50).Times(200).Over(65535)}},
          {0x06, {136}, {WL(52).Scale(127.92L).Over(65535)}},
          {0x06, {137}, {WL(54).Times(200).Over(65535)}},
          {0x06, {138}, {WL(56).Scale(127.92L).Over(65535)}},
          {0x06, {139}, {WL(58).Times(200).Over(65535)}},
          {0x06, {140}, {B(65).Scale(63.78L).Over(255).SubtractedFrom(32)}},
          {0x06, {141}, {B(66).Times(100).Over(255)}},
          {0x06, {142}, {WL(67).Times(8192).Over(65536).Sub(4098)}},
          {0x06, {143}, {B(69).Scale(13489.25L).Over(255).Sub(1321.3L)}},
          {0x06, {144},
           ForEachPosition({70, 72, 74, 76}, WL(0).Times(512).Over(65536).Sub(256))},
          {0x06, {148}, ForEachPosition({78, 79}, B(0).Scale(100.04L).Over(255))},
          {0x06, {150}, {B(80).Times(100).Over(255)}},
          {0x06, {151}, {WL(82)}},
          {0x06, {152},
           ForEachPosition({84, 86, 88, 90}, WL(0).Times(512).Over(65536).Sub(256))},
          {0x06, {156}, ForEachPosition({92, 93}, B(0).Scale(100.04L).Over(255))},
          {0x07, {158},
           ForEachPosition({6, 8, 10, 12, 14, 16, 18, 20}, WL(0).Scale(497.6L).Over(65535))},
          {0x07, {166},
           ForEachPosition({22, 23, 24, 25, 26, 27, 28, 29}, SB255(0).Times(96).Over(128))},
          {0x07, {174}, {B(30).Times(127500).Over(255)}},
          {0x07, {175}, ForEachPosition({43, 45}, B(0).Times(2).Over(255))},
          {0x07, {177}, ForEachPosition({53, 55}, SWL(0).Times(1536).Over(32767))},
          {0x07, {179},
           ForEachPosition({63, 64, 65, 66, 67, 68, 71, 72, 73, 74, 75, 76},
                           B(0).Scale(191.4L).Over(255))},
          {0x07, {191}, {B(79)}},
          {0x07, {192}, {B(81).Times(1275).Over(255).Sub(51)}},
          {0x07, {193}, ForEachPosition({82, 84, 86, 88}, WL(0).Times(480).Over(65535))},
          {0x07, {197}, ForEachPosition({90, 92, 94, 96}, WL(0).Times(320).Over(65535))},
          {0x08, {201}, ForEachPosition({6, 7, 8, 9}, B(0).Times(100).Over(255))},
          {0x08, {205},
           ForEachPosition({18, 20, 22, 24, 26, 28, 34, 36, 38, 40, 42, 44, 50, 52}, WL(0))},
          {0x08, {219}, {B(68).Times(100).Over(255)}},
          {0x08, {220}, ForEachPosition({69, 70, 71, 72, 73, 74, 75, 76}, B(0))},
          {0x08, {228}, {B(77).Over(255)}},
          {0x0A, {229}, {B(7).Times(2).Over(255)}},
          {0x0A, {230}, ForEachPosition({8, 10, 12, 14}, WL(0).Times(1024).Over(65536))},
          {0x0A, {234}, {Masked(16, 0x01)}},
          {0x0B, {235},
           ForEachPosition({6, 8, 10, 12, 14, 16}, WL(0).Scale(497.6L).Over(65535))},
          {0x0B, {241}, {WL(18).Scale(1599.08L).Over(65535)}},
          {0x0B, {242}, ForEachPosition({20, 22}, WL(0).Times(32).Over(65535))},
          {0x0B, {244}, {WL(24).Times(257).Over(65535)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x0B});
  // The rows run from 0 to 244 in step with the table, so identifier and row number rise together
  // here. The flags of 61 03 to 61 05 are rows 31 to 111, between the values of 61 02 and those of
  // 61 06. The words at 44 to 58 of 61 06 alternate between the factors 127.92 and 200 and so need
  // a line each.
  return blocks;
}

// M(G) 7.9.8 (ECU types 1524, 1529, 1595). 1524 and 1529 count 71 rows, but 61 72 writes rows
// 71-109 for them all the same.
const std::vector<RowBlock>& Engine1595Blocks() {
  // The flags of 61 01 are listed first but shown after the values of 61 02 to 61 05: they are
  // rows 40 to 63, while the values are rows 0 to 39. Answer 61 08 follows with rows 64 to 70,
  // where a word of 640 shows as 640 / 64 = 10. In 61 02 the run {33, 35} leaves out byte 34, so
  // rows 11 and 12 are not neighbouring bytes.
  static const auto blocks = OwnBlocks(
      {
          {0x01, {40}, Flags(8, {0x10, 0x08, 0x04})},
          {0x01, {43}, Flags(9, {0x40, 0x10, 0x08, 0x02, 0x01})},
          {0x01, {48}, Flags(10, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x01, {55}, {Masked(11, 0x01)}},
          {0x01, {56}, Flags(12, {0x40, 0x20, 0x01})},
          {0x01, {59}, Flags(13, {0x10, 0x04})},
          {0x01, {61}, Flags(14, {0x04, 0x02, 0x01})},
          {0x02, {0}, {WL(6).Scale(319.8L).Over(65535)}},
          {0x02, {1}, {WL(8).Over(10)}},
          {0x02, {2}, {WL(14).Scale(319.8L).Over(65535)}},
          {0x02, {3}, {WL(16).Times(2560).Over(65535000)}},
          {0x02, {4}, {WL(18).Scale(1535.3L).Over(65535)}},
          {0x02, {5}, {B(25).Times(5).Over(255)}},
          {0x02, {6}, {B(26).Times(100).Over(255)}},
          {0x02, {7}, {WL(27).Times(100).Over(65535)}},
          {0x02, {8}, {B(29).Times(40)}},
          {0x02, {9}, {B(31).Times(24).Over(255)}},
          {0x02, {10}, {B(32).Times(100).Over(255)}},
          {0x02, {11}, ForEachPosition({33, 35}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x02, {13}, {WL(38).Times(100).Over(65535)}},
          {0x02, {14}, ForEachPosition({44, 46, 48, 50}, WL(0).Scale(262.1L).Over(65535))},
          {0x03, {18}, ForEachPosition({6, 8}, WL(0).Times(100).Over(65535))},
          {0x03, {20}, ForEachPosition({14, 24}, B(0).Scale(1.33L).Over(255).Sub(1.2L))},
          {0x03, {22}, {B(28).Times(10)}},
          {0x03, {23}, {WL(29).Times(100).Over(65535)}},
          {0x03, {24}, {WL(35).Over(4)}},
          {0x03, {25}, {B(37).Scale(191.4L).Over(255).Sub(49)}},
          {0x03, {26}, {WL(38).Times(1536).Over(65536).Sub(274)}},
          {0x03, {27}, ForEachPosition({40, 41, 42, 43}, SB255(0).Times(96).Over(128))},
          {0x03, {31}, {B(48).Times(319).Over(255)}},
          {0x04, {32}, {WL(6).Times(2).Over(65535)}},
          {0x04, {33}, {SWL(10).Times(1536).Over(32767)}},
          {0x04, {34}, {WL(14).Scale(196.6L).Over(65535).Sub(101)}},
          {0x04, {35}, ForEachPosition({28, 29, 30, 31}, B(0).Scale(191.4L).Over(255))},
          // Needs the answer to reach byte 67; a shorter 61 05 leaves row 39 as it was.
          {0x05, {39}, {WL(66)}},
          {0x08, {64}, ForEachPosition({6, 8, 10, 12, 14}, WL(0).Over(64))},
          {0x08, {69}, ForEachPosition({22, 24}, SWL(0).Times(256).Over(32767))},
          {0x72, {71}, AllFlags(6)},
          {0x72, {79}, Flags(7, {0x04, 0x02, 0x01})},
          {0x72, {82}, {SWL(8).Over(10)}},
          {0x72, {83}, {WL(10).Over(1000).Add(6)}},
          {0x72, {84}, {WL(12).Over(2)}},
          {0x72, {85}, {B(14), B(15)}},
          {0x72, {87}, {B(16).Scale(12.75L).Over(255)}},
          {0x72, {88}, {B(17)}},
          {0x72, {89}, {SWL(18).Scale(1277.96L).Over(32767)}},
          {0x72, {90}, {WL(20).Scale(314.6L).Over(65535)}},
          {0x72, {91}, {WL(22).Times(100).Over(65535)}},
          {0x72, {92}, {WL(24).Times(6403).Over(65535)}},
          {0x72, {93}, {B(26)}},
          {0x72, {94}, AllFlags(27)},
          {0x72, {102}, Flags(28, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x72, {109}, {WL(33)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x72});
  // The two identifiers 08 and 72 were numbered after the flags, which keeps rows 0 to 63
  // independent of them. Inside 61 72 the eight flags of byte 6 open at row 71 and those of byte
  // 27 at 94; byte 28 shows seven flags, 102 to 108, because mask 0x80 has no row, and the word at
  // 33 closes the column as row 109.
  return blocks;
}

// 2.4 L v.2 (ECU type 1597). Several runs read their bytes out of order, as listed.
const std::vector<RowBlock>& Engine1597Blocks() {
  // The listed order is what ties a byte to its row. In 61 02 the positions {35, 33, 34} make row
  // 2 byte 35, row 3 byte 33 and row 4 byte 34; in 61 04 the positions {10, 14, 6} become rows 20,
  // 21 and 22. In 61 06 the words at 12, 8 and 10 are rows 31 to 33, and the first word of that
  // group, at 6, is not shown until row 38. Tidying a run into ascending order would mislabel
  // values.
  static const auto blocks = OwnBlocks(
      {
          {0x01, {75}, Flags(8, {0x10, 0x08, 0x01})},
          {0x01, {78}, Flags(9, {0x40, 0x02, 0x01})},
          {0x01, {81}, Flags(10, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x01, {88}, {Masked(11, 0x01)}},
          {0x01, {89}, Flags(12, {0x40, 0x20, 0x01})},
          {0x01, {92}, Flags(13, {0x10, 0x04})},
          {0x01, {94}, Flags(14, {0x10, 0x04, 0x01})},
          {0x02, {0}, {WL(14).Scale(319.8L).Over(65535)}},
          {0x02, {1}, {WL(16).Times(2560).Over(65535)}},
          {0x02, {2}, ForEachPosition({35, 33, 34}, B(0).Scale(191.4L).Over(255).Sub(49))},
          {0x02, {5}, {WL(18).Scale(1535.3L).Over(65535)}},
          {0x02, {6}, {B(26).Times(100).Over(255)}},
          {0x02, {7}, {WL(38).Times(100).Over(65535)}},
          {0x02, {8}, {B(31).Scale(17.4L).Over(255)}},
          {0x02, {9}, ForEachPosition({44, 46, 48, 50}, WL(0).Scale(53717.2L).Over(65535))},
          {0x03, {13}, {WL(7).Times(100).Over(65535)}},
          {0x03, {14}, {B(48).Times(319).Over(255)}},
          {0x03, {15}, {WL(35).Over(4)}},
          {0x03, {16}, {B(12).Times(10)}},
          {0x03, {17}, {B(37).Scale(191.4L).Over(255).Sub(49)}},
          {0x03, {18}, {B(40).Times(192).Over(255).Sub(96)}},
          {0x03, {19}, {B(10).Times(10)}},
          {0x04, {20}, ForEachPosition({10, 14, 6}, SWL(0).Times(1536).Over(32767))},
          {0x05, {23}, ForEachPosition({17, 19, 21, 23, 33, 35, 37, 39}, WL(0))},
          {0x06, {31}, ForEachPosition({12, 8, 10}, WL(0).Times(480).Over(65535))},
          {0x06, {34}, ForEachPosition({19, 21, 14, 16}, WL(0).Times(320).Over(65535))},
          {0x06, {38}, {WL(6).Times(480).Over(65535)}},
          {0x06, {39}, {B(18).Times(100).Over(255)}},
          {0x0A, {40}, {Masked(6, 0x01)}},
          {0x0A, {41}, {SWL(8).Over(10)}},
          {0x0A, {42}, {WL(10).Over(1000).Add(6)}},
          {0x0A, {43}, {WL(12).Over(2).Sub(41)}},
          {0x0A, {44}, {B(14), B(15)}},
          {0x0A, {46}, {B(16).Over(20)}},
          {0x0A, {47}, {WL(22).Times(100).Over(65535)}},
          {0x0A, {48}, {WL(24).Times(6403).Over(65535)}},
          {0x0A, {49}, {B(26)}},
          {0x0A, {50}, Flags(35, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x0A, {56}, Flags(36, {0x02, 0x01})},
          {0x95, {58}, {WL(10).Times(512).Over(65535).Sub(256)}},
          {0x95, {59}, {WL(12).Times(100).Over(65535)}},
          {0x95, {60}, {WL(14).Times(100).Over(65535).Sub(50)}},
          // A word, not the byte 16 alone.
          {0x95, {61}, {WL(16).Scale(95.7L).Over(65535).SubtractedFrom(-41)}},
          // The last word at bytes 31-32, not 30.
          {0x95, {62}, ForEachPosition({24, 26, 28, 31}, WL(0).Times(640).Over(65535))},
          {0x95, {66}, {SWL(49).Scale(99.9L).Over(32767)}},
          {0x96, {67}, {WL(15).Scale(319.8L).Over(65535)}},
          {0x96, {68}, {Masked(9, 0x01)}},
          {0x96, {69}, {Masked(11, 0x01)}},
          {0x96, {70}, {Masked(8, 0x01)}},
          {0x96, {71}, {Masked(14, 0x01)}},
          {0x96, {72}, {B(41).Times(102).Over(255)}},
          {0x96, {73}, {Masked(7, 0x01)}},
          {0x96, {74}, {Masked(10, 0x01)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0A, 0x95, 0x96});
  // Values and single flags of the other answers take rows 0 to 74, and the flags of 61 01 close
  // the column as rows 75 to 96. The single-bit lines of 61 96 take their rows in the order of
  // bytes 9, 11, 8, 14, 7 and 10, with the value of byte 41 as row 72 in between, so they cannot
  // be written as one run.
  return blocks;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The decoders.

void DecodeHyundaiEngine1500(DecoderContext& c, const Answer& a) {
  // These small functions bind one block list to the common decoder, which gives each controller
  // type a plain function that the registry can point to. The registry entry names the same list
  // again, so when a decoder is moved to another table both places have to change, or the
  // registered blocks would describe rows other than those decoded.
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1500]);
}
// Compared with 1500 this column has three more values, row 19 from 61 05 and rows 20 and 21 from
// 61 06, and two more flags from byte 7 of 61 01, rows 34 and 35.
void DecodeHyundaiEngine1501(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1501]);
}
// Adds byte 5 of 61 05 as row 22 to what 1501 shows, which moves the flags down by one, and takes
// a third extra flag from byte 7 as row 37.
void DecodeHyundaiEngine1502(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1502]);
}
// The row numbers are those of 1500. Byte 2 of 61 06 is scaled here, so a raw 255 shows as 318 in
// row 7 instead of 255.
void DecodeHyundaiEngine1504(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1504]);
}
// Has the rows of 1501 with the v.3 scaling in row 7, so a change to the sensor rows of one has to
// be weighed for the other.
void DecodeHyundaiEngine1505(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1505]);
}
// Stands to 1502 as 1505 stands to 1501: the same rows, including the two sensor bytes of 61 05 in
// rows 19 and 22, with row 7 scaled.
void DecodeHyundaiEngine1506(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1506]);
}

// The smallest v.2 selection. It has no row for 61 04, and of 61 07 it shows nothing before byte
// 20, so row 22 from 61 06 is followed by byte 20 of 61 07 as row 23.
void DecodeHyundaiEngine1510(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1510]);
}
// Shows byte 6 of 61 04 as row 15 and the three words at 2, 6 and 10 of 61 07 as rows 24 to 26,
// none of which 1510 has.
void DecodeHyundaiEngine1509(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1509]);
}
// Takes byte 16 of 61 04 as a second sensor value in row 16. From there on its rows are one higher
// than those of 1509, until the extra flag in row 49 makes it two.
void DecodeHyundaiEngine1503(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1503]);
}
// The v.4 column without rows for 61 04. Its additions are the word at 18 of 61 03 in row 15, byte
// 25 of 61 02 in row 18 and the word of 61 09 in row 29.
void DecodeHyundaiEngine1507(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1507]);
}
// Has the v.4 additions together with both bytes of 61 04, rows 16 and 17, so byte 25 of 61 02
// moves on to row 20 and the word of 61 09 to row 33.
void DecodeHyundaiEngine1508(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1508]);
}

// Has neither the word at 41 nor byte 95, nor the split value of byte 59, so its rows after 14 lag
// behind those of 1518 and 1522.
void DecodeHyundaiEngine1517(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1517]);
}
// Inserts the word at 41 as row 15 and byte 95 as row 20; from row 21 on its numbers are two above
// those of 1517.
void DecodeHyundaiEngine1518(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1518]);
}
// Equal to 1518 up to row 26. Byte 59 and the word at 86 then come in as rows 27 and 28, which
// moves the seven flags to row 29 and after.
void DecodeHyundaiEngine1522(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1522]);
}
// Shows the split value of byte 59 like 1522, but in row 21, since it leaves out the words at 39,
// 41, 90 and 92 and the bytes 94 and 95.
void DecodeHyundaiEngine1523(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1523]);
}

// The fullest of the three v.1 columns: the words at 28 and 30 are both shown, as rows 10 and 11.
void DecodeHyundaiEngine1514(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV1Blocks()[E1514]);
}
// Leaves out the word at 30, so each row after 10 is one lower than in 1514.
void DecodeHyundaiEngine1515(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV1Blocks()[E1515]);
}
// Leaves out the words at 28, 30, 53 and 55. The word at 44 therefore follows directly on row 9 as
// row 10, and the flags begin at 15.
void DecodeHyundaiEngine1516(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV1Blocks()[E1516]);
}

void DecodeHyundaiEngine1519(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, LargeEngineV1Blocks()[E1519]);
}
// Shows four words from 30 to 37 as rows 15 to 18, of which 1519 has two, and so begins the
// six-byte run at row 19.
void DecodeHyundaiEngine1520(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, LargeEngineV1Blocks()[E1520]);
}
// Has no rows for the words from 30 to 37 or for bytes 63 to 78. The run of bytes 38 to 43 starts
// at row 15, and the word at 79 comes right after the pair at 56 and 58, as row 23.
void DecodeHyundaiEngine1521(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, LargeEngineV1Blocks()[E1521]);
}

// This column has no line for 61 06, so an answer with that identifier holds nothing for it to
// show.
void DecodeHyundaiEngine1581(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, EngineV3And24Blocks()[E1581]);
}
// Shows nine values of 61 06 in rows 29 to 37, between those of 61 04 and the word of 61 91.
void DecodeHyundaiEngine1582(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, EngineV3And24Blocks()[E1582]);
}

// Shows byte 37 and the signed word at 38 of 61 01 in rows 10 and 11, which the two others do not,
// so its 61 02 values start at 12 instead of 10.
void DecodeHyundaiEngine1598(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV3V4Blocks()[E1598]);
}
// Leaves out the four words at 24 to 30 of 61 02, so its flags start at row 16. In return it is
// the one column with 61 06 and 61 23, the latter in rows 109 to 124.
void DecodeHyundaiEngine1599(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV3V4Blocks()[E1599]);
}
// Combines both neighbours: the four words of 61 02 in rows 16 to 19 as 1598 has them, and the
// rows of 61 09 and 61 0A as 1599 has them.
void DecodeHyundaiEngine1580(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV3V4Blocks()[E1580]);
}

// Has no rows for 61 09, 61 0A or 61 19; a controller that sends them changes nothing on the
// display.
void DecodeHyundaiEngine1526(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV1Blocks()[E1526]);
}
// Because the shared rows keep their numbers, a correction to one of rows 0 to 98 has to be right
// for 1526 too; rows from 99 on concern this decoder alone.
void DecodeHyundaiEngine1528(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV1Blocks()[E1528]);
}

// The odd one in its family: 61 91, 61 95 and 61 96 have no rows here, while ten raw words of 61
// 05 fill rows 27 to 36.
void DecodeHyundaiEngine1590(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV2V4V5Blocks()[E1590]);
}
// Shows 61 06 in rows 30 to 38, which neither neighbour does, and has the most rows of the three.
void DecodeHyundaiEngine1592(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV2V4V5Blocks()[E1592]);
}
// Follows 1592 closely but leaves out 61 06 and adds three words of 61 02 and 61 03, at 27, 29 and
// 33, in rows 4, 21 and 22.
void DecodeHyundaiEngine1593(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, CanEngineV2V4V5Blocks()[E1593]);
}

// From here on each controller has a table to itself, so the list is passed whole and no
// enumerator is involved.
void DecodeHyundaiEngine1527(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Engine1527Blocks());
}
// The first call expands the whole table of 265 rows; later calls cost no more than for a small
// layout, because the function returns a reference to the finished list.
void DecodeHyundaiEngine1591(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Engine1591Blocks());
}
// The list is indexed by identifier and not by row, so the 245 rows fill up piece by piece as the
// ten answers come in.
void DecodeHyundaiEngine1594(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Engine1594Blocks());
}
// Rows 71 to 109 depend on 61 72 alone. A controller that does not send this answer leaves them
// untouched.
void DecodeHyundaiEngine1595(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Engine1595Blocks());
}
// The out-of-order runs are already resolved in the block list, so the decoding path is the same
// as for the others.
void DecodeHyundaiEngine1597(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Engine1597Blocks());
}

// Pairs each petrol decoder's name and function with the block list that the function itself
// decodes with. The first call asks for each of the tables and so expands them together, which
// takes longer than the later ones.
std::span<const RegisteredDecoder> HyundaiDecoders() {
  // The vector is a local static so that the returned span has something lasting to point to. The
  // entries name the block lists by enumerator, in the order of the columns; name, function and
  // enumerator of an entry have to carry the same ECU number, and the compiler would accept a
  // mix-up. The last entry uses Engine14CanBlocks, which is defined near the end, outside the
  // unnamed namespace.
  static const std::vector<RegisteredDecoder> decoders = {
      // K-line petrol engines.
      {"DecodeHyundaiEngine1500", DecodeHyundaiEngine1500, SmallEngineV1V3Blocks()[E1500]},
      {"DecodeHyundaiEngine1501", DecodeHyundaiEngine1501, SmallEngineV1V3Blocks()[E1501]},
      {"DecodeHyundaiEngine1502", DecodeHyundaiEngine1502, SmallEngineV1V3Blocks()[E1502]},
      {"DecodeHyundaiEngine1504", DecodeHyundaiEngine1504, SmallEngineV1V3Blocks()[E1504]},
      {"DecodeHyundaiEngine1505", DecodeHyundaiEngine1505, SmallEngineV1V3Blocks()[E1505]},
      {"DecodeHyundaiEngine1506", DecodeHyundaiEngine1506, SmallEngineV1V3Blocks()[E1506]},
      {"DecodeHyundaiEngine1510", DecodeHyundaiEngine1510, SmallEngineV2V4Blocks()[E1510]},
      {"DecodeHyundaiEngine1509", DecodeHyundaiEngine1509, SmallEngineV2V4Blocks()[E1509]},
      {"DecodeHyundaiEngine1503", DecodeHyundaiEngine1503, SmallEngineV2V4Blocks()[E1503]},
      {"DecodeHyundaiEngine1507", DecodeHyundaiEngine1507, SmallEngineV2V4Blocks()[E1507]},
      {"DecodeHyundaiEngine1508", DecodeHyundaiEngine1508, SmallEngineV2V4Blocks()[E1508]},
      {"DecodeHyundaiEngine1517", DecodeHyundaiEngine1517, MidEngineV2Blocks()[E1517]},
      {"DecodeHyundaiEngine1518", DecodeHyundaiEngine1518, MidEngineV2Blocks()[E1518]},
      {"DecodeHyundaiEngine1522", DecodeHyundaiEngine1522, MidEngineV2Blocks()[E1522]},
      {"DecodeHyundaiEngine1523", DecodeHyundaiEngine1523, MidEngineV2Blocks()[E1523]},
      {"DecodeHyundaiEngine1514", DecodeHyundaiEngine1514, MidEngineV1Blocks()[E1514]},
      {"DecodeHyundaiEngine1515", DecodeHyundaiEngine1515, MidEngineV1Blocks()[E1515]},
      {"DecodeHyundaiEngine1516", DecodeHyundaiEngine1516, MidEngineV1Blocks()[E1516]},
      {"DecodeHyundaiEngine1519", DecodeHyundaiEngine1519, LargeEngineV1Blocks()[E1519]},
      {"DecodeHyundaiEngine1520", DecodeHyundaiEngine1520, LargeEngineV1Blocks()[E1520]},
      {"DecodeHyundaiEngine1521", DecodeHyundaiEngine1521, LargeEngineV1Blocks()[E1521]},
      {"DecodeHyundaiEngine1581", DecodeHyundaiEngine1581, EngineV3And24Blocks()[E1581]},
      {"DecodeHyundaiEngine1582", DecodeHyundaiEngine1582, EngineV3And24Blocks()[E1582]},
      // CAN petrol engines.
      {"DecodeHyundaiEngine1598", DecodeHyundaiEngine1598, CanEngineV3V4Blocks()[E1598]},
      {"DecodeHyundaiEngine1599", DecodeHyundaiEngine1599, CanEngineV3V4Blocks()[E1599]},
      {"DecodeHyundaiEngine1580", DecodeHyundaiEngine1580, CanEngineV3V4Blocks()[E1580]},
      {"DecodeHyundaiEngine1526", DecodeHyundaiEngine1526, CanEngineV1Blocks()[E1526]},
      {"DecodeHyundaiEngine1528", DecodeHyundaiEngine1528, CanEngineV1Blocks()[E1528]},
      {"DecodeHyundaiEngine1590", DecodeHyundaiEngine1590, CanEngineV2V4V5Blocks()[E1590]},
      {"DecodeHyundaiEngine1592", DecodeHyundaiEngine1592, CanEngineV2V4V5Blocks()[E1592]},
      {"DecodeHyundaiEngine1593", DecodeHyundaiEngine1593, CanEngineV2V4V5Blocks()[E1593]},
      {"DecodeHyundaiEngine1527", DecodeHyundaiEngine1527, Engine1527Blocks()},
      {"DecodeHyundaiEngine1591", DecodeHyundaiEngine1591, Engine1591Blocks()},
      {"DecodeHyundaiEngine1594", DecodeHyundaiEngine1594, Engine1594Blocks()},
      {"DecodeHyundaiEngine1595", DecodeHyundaiEngine1595, Engine1595Blocks()},
      {"DecodeHyundaiEngine1597", DecodeHyundaiEngine1597, Engine1597Blocks()},
      {"DecodeHyundaiEngine1525", DecodeHyundaiEngine1525, Engine14CanBlocks()},
  };
  // Converts to a span over the static vector. With an automatic vector the span would dangle as
  // soon as the function returned.
  return decoders;
}

}  // namespace kovir

// ------------------------------------------------------------------------------------------------
// Diesel engines (ECU types 1583-1586): words high byte first. 1583 and 1584 share one layout
// (1584 lacks 1583's row 35 and scales rows 1 and 25 by 150.1 instead of 212.5); 1585 and 1586
// are built alike, but their bytes, constants and rows differ throughout.

namespace kovir {

namespace {

// b[k] * 100 / 255, the diesel layouts' most common value.
constexpr RowFormula PercentOf255(int k) { return ByteRow(0, k).Times(100).Over(255); }

// Only 1583 and 1584 share columns. 1585 and 1586 have too little in common for that and get a
// one-column table each.
enum DieselSmall : std::size_t { E1583, E1584 };

// Where the two types scale a byte differently, it stands on two lines with complementary No
// entries. A raw 102 in byte 7 of 61 01 is two fifths of full scale: 102 * 212.5 / 255 = 85 in
// 1583 and 102 * 150.1 / 255 = 60.04 in 1584.
const std::vector<std::vector<RowBlock>>& DieselSmallBlocks() {
  using Line = LayoutLine<2>;
  // PercentOf255 returns a formula, so it works both at a fixed byte and, written for position 0,
  // inside ForEachPosition: {8, 10} gives rows 2 and 3 and skips byte 9. Positions start at 6 in
  // 61 01 to 61 07 but at 2 in 61 11 and 61 17. An offset can differ from line to line: byte 16 of
  // 61 02 is raw / 4 - 32, so 128 gives 0, while byte 32 of 61 04 is raw / 4 - 34.
  static const auto family = FamilyBlocks<2>(
      std::vector<Line>{
          // Columns: 1583, 1584.
          {0x01, {0, 0}, {PercentOf255(6)}},
          {0x01, {1, No}, {B(7).Scale(212.5L).Over(255)}},
          {0x01, {No, 1}, {B(7).Scale(150.1L).Over(255)}},
          {0x01, {2, 2}, ForEachPosition({8, 10}, PercentOf255(0))},
          {0x01, {4, 4}, {B(11).Times(3500).Over(255)}},
          {0x01, {5, 5}, {B(13).Scale(202.1L).Over(255).Sub(51)}},
          {0x01, {6, 6}, Flags(14, {0x40, 0x08, 0x02, 0x01})},
          {0x01, {10, 10}, Flags(15, {0x80, 0x20, 0x01})},
          {0x01, {13, 13}, ForEachPosition({16, 17}, B(0).Times(5000).Over(255))},
          {0x01, {15, 15}, {Masked(18, 0x01), Masked(19, 0x01)}},
          {0x01, {17, 17}, {PercentOf255(20)}},
          {0x01, {18, 18}, {B(21).Scale(20.8L).Over(255)}},
          {0x01, {19, 19}, {B(22).Times(300).Over(255)}},
          {0x01, {20, 20}, {B(23).Scale(997.6L).Over(255)}},
          {0x01, {21, 21}, {Masked(24, 0x01), Masked(25, 0x01)}},
          {0x01, {23, 23}, {PercentOf255(28)}},
          {0x01, {24, 24}, {Masked(34, 0x01)}},
          {0x01, {25, No}, {B(35).Scale(212.5L).Over(255)}},
          {0x01, {No, 25}, {B(35).Scale(150.1L).Over(255)}},
          {0x02, {26, 26}, {PercentOf255(7)}},
          {0x02, {27, 27}, {B(8).Times(5000).Over(255)}},
          {0x02, {28, 28}, {PercentOf255(11)}},
          {0x02, {29, 29}, {B(15).Times(5000).Over(255)}},
          {0x02, {30, 30}, {B(16).Times(64).Over(256).Sub(32)}},
          {0x02, {31, 31}, {B(17).Times(1201).Over(255)}},
          {0x02, {32, 32}, {PercentOf255(18)}},
          {0x02, {33, 33}, {B(19)}},
          {0x04, {34, 34}, {PercentOf255(6)}},
          {0x04, {35, No}, {Masked(15, 0x01)}},
          {0x04, {36, 35}, {B(16).Scale(3275.7L).Over(255)}},
          {0x04, {37, 36}, {B(32).Times(64).Over(256).Sub(34)}},
          {0x04, {38, 37}, {Masked(34, 0x02)}},
          {0x05, {39, 38}, {SB255(36)}},
          {0x05, {40, 39}, {PercentOf255(41)}},
          {0x05, {41, 40}, ForEachPosition({44, 45}, B(0).Times(600).Over(255).Sub(101))},
          {0x05, {43, 42}, {Masked(46, 0x01)}},
          {0x06, {44, 43}, {Masked(6, 0x01), Masked(23, 0x01)}},
          {0x06, {46, 45}, ForEachPosition({25, 26}, PercentOf255(0))},
          {0x07, {48, 47}, {Masked(10, 0x01)}},
          {0x11, {49, 48}, {W(2)}},
          {0x17, {50, 49}, {W(2).Scale(99.9L).Over(65535)}},
      },
      {0x01, 0x02, 0x04, 0x05, 0x06, 0x07, 0x11, 0x17});
  // 1583 ends at row 50 and 1584 at 49. The columns agree up to row 34. Then 1583 has a flag of
  // byte 15 of 61 04 as row 35, which 1584 lacks, so the rest of 1584 is one row lower.
  return family;
}

// An initializer_list does not own its elements. At namespace scope the array behind it lives as
// long as the program, so both diesel tables can use the list whenever they are first built; a
// list held in a function's automatic variable would not outlast the call. Each of the 14
// identifiers has lines in both tables.
constexpr std::initializer_list<std::uint8_t> DieselLargeLocalIds = {
    0x01, 0x02, 0x03, 0x04, 0x06, 0x07, 0x0B, 0x0F, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x27};

// Written with FamilyBlocks for one column, not with OwnBlocks, so the result is a list of lists
// holding a single element, and that element is what the function returns.
const std::vector<RowBlock>& Diesel1585Blocks() {
  using Line = LayoutLine<1>;
  // Words are high byte first: bytes 80 00 at position 21 of 61 02 are 32768, and 32768 * 110 /
  // 65536 + 18 = 73. Byte 8 of 61 02 is used twice on purpose of the layout, as rows 32 and 33
  // with different scalings. Byte 32 of 61 01 is masked with 0x0F, so row 26 shows 0 to 15 and
  // ignores the upper half. The run in 61 07 leaves out byte 17, so row 60 is byte 18.
  static const auto family = FamilyBlocks<1>(
      std::vector<Line>{
          {0x01, {0}, ForEachPosition({6, 8, 10}, PercentOf255(0))},
          {0x01, {3}, {B(11).Times(3500).Over(255)}},
          {0x01, {4}, ForEachPosition({12, 13}, B(0).Times(213).Over(255).Sub(51))},
          {0x01, {6}, Flags(14, {0x80, 0x20, 0x04, 0x01})},
          {0x01, {10}, Flags(15, {0x40, 0x02, 0x01})},
          {0x01, {13}, ForEachPosition({16, 17}, B(0).Times(5000).Over(255))},
          {0x01, {15}, {Masked(18, 0x01)}},
          {0x01, {16}, {PercentOf255(19)}},
          {0x01, {17}, {B(21).Scale(25.8L).Over(255)}},
          {0x01, {18}, {B(22).Times(300).Over(255)}},
          {0x01, {19}, {B(23).Times(1000).Over(255)}},
          {0x01, {20}, {Masked(24, 0x01), Masked(25, 0x01), Masked(26, 0x01)}},
          {0x01, {23}, {B(27).Times(10)}},
          {0x01, {24}, {PercentOf255(28)}},
          {0x01, {25}, {B(29).Times(213).Over(255).Sub(51)}},
          {0x01, {26}, {ByteRow(0, 32).Masked(0x0F)}},
          {0x01, {27}, {Masked(33, 0x01), Masked(34, 0x01)}},
          {0x01, {29}, {B(35).Times(2000001).Over(255)}},
          {0x02, {30}, {B(6).Times(6000).Over(255)}},
          {0x02, {31}, {PercentOf255(7)}},
          {0x02, {32}, {B(8).Scale(586.9L).Over(255).Sub(57.89L)}},
          {0x02, {33}, {B(8).Times(5000).Over(255)}},
          {0x02, {34}, {PercentOf255(10)}},
          {0x02, {35}, {B(13).Times(5000).Over(255)}},
          {0x02, {36}, {PercentOf255(14)}},
          {0x02, {37}, {B(15).Times(5000).Over(255)}},
          {0x02, {38}, {B(16).Times(64).Over(256).Sub(32)}},
          {0x02, {39}, {B(17).Times(1201).Over(255).Add(99)}},
          {0x02, {40}, {PercentOf255(18)}},
          {0x02, {41}, ForEachPosition({21, 23}, W(0).Times(110).Over(65536).Add(18))},
          {0x02, {43}, {B(25).Minus(41)}},
          {0x02, {44}, {W(26).Times(110).Over(65536).Add(18)}},
          {0x02, {45}, {B(28)}},
          {0x03, {46}, {B(48).Times(1201).Over(255).Add(99)}},
          {0x03, {47}, {B(50)}},
          {0x04, {48}, {PercentOf255(6)}},
          {0x04, {49}, {B(16).Over(20)}},
          {0x04, {50}, {B(18).Times(2000).Over(256).Sub(1000)}},
          {0x04, {51}, {Masked(24, 0x01), Masked(28, 0x01)}},
          {0x04, {53}, {B(32).Times(64).Over(256).Sub(32)}},
          {0x04, {54}, {PercentOf255(33)}},
          {0x06, {55}, {B(33).Times(7843)}},
          {0x06, {56}, {W(35).Over(10).Sub(274)}},
          {0x07, {57}, ForEachPosition({14, 15, 16, 18, 19}, PercentOf255(0))},
          {0x07, {62}, ForEachPosition({23, 25, 27}, W(0).Times(100).Over(65535))},
          {0x07, {65}, {W(29).Times(2560).Over(65535).Sub(1281)}},
          {0x07, {66}, {B(31).Times(20).Over(255).Sub(10)}},
          {0x07, {67}, ForEachPosition({32, 34, 36}, W(0).Times(100).Over(65535))},
          {0x0B, {70}, {L32Row(0, 2)}},
          {0x0F, {71}, {B(2)}},
          {0x17, {72}, {B(2).Scale(99.6L).Over(255)}},
          {0x18, {73}, {B(2)}},
          {0x19, {74}, {PercentOf255(2)}},
          {0x1A, {75}, {PercentOf255(2)}},
          {0x1B, {76}, {W(2).Over(2)}},
          {0x27, {77}, Flags(6, {0x08, 0x04})},
          {0x27, {79}, {SW(8).Scale(3276.7L).Over(32767)}},
          {0x27, {80}, {W(10).Scale(65.54L).Over(65535).Add(6)}},
          {0x27, {81}, {W(12).Over(2).Sub(41)}},
          {0x27, {82}, {B(14), B(15)}},
          {0x27, {84}, {B(16).Scale(12.75L).Over(255)}},
          {0x27, {85}, {W(22).Times(100).Over(65535)}},
          {0x27, {86}, {W(24).Times(6403).Over(65535)}},
          {0x27, {87}, Flags(28, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x27, {93}, Flags(29, {0x02, 0x01})},
      },
      DieselLargeLocalIds);
  // Element 0 is the sole column. The reference points into the static, so it stays valid after
  // the return; the rows run from 0 to 94.
  return family[0];
}

// Looks like Diesel1585Blocks line by line but must not be edited in parallel. Byte 7 of 61 01 has
// a row here and none there, byte 27 has the factor 3500 / 255 here and is multiplied by 10 there,
// and byte 2 of 61 18 is scaled to 100 here and raw there.
const std::vector<RowBlock>& Diesel1586Blocks() {
  using Line = LayoutLine<1>;
  // Offsets turn unsigned bytes into ranges around zero: byte 12 of 61 01 runs from -51 at raw 0
  // to 213 - 51 = 162 at raw 255, and byte 18 of 61 04 is raw * 2000 / 256 - 1000, which is 0 at
  // raw 128. The five flags of 61 06 each come from bit 0 of a different byte, 6, 11, 13, 14 and
  // 15, so they are listed with Masked; Flags takes several masks of one byte.
  static const auto family = FamilyBlocks<1>(
      std::vector<Line>{
          {0x01, {0}, {PercentOf255(6)}},
          {0x01, {1}, {B(7).Times(2000001).Over(255)}},
          {0x01, {2}, {B(9).Times(3276).Over(255)}},
          {0x01, {3}, {PercentOf255(10)}},
          {0x01, {4}, {B(11).Times(3500).Over(255)}},
          {0x01, {5}, ForEachPosition({12, 13}, B(0).Times(213).Over(255).Sub(51))},
          {0x01, {7}, Flags(14, {0x80, 0x20, 0x04, 0x01})},
          {0x01, {11}, Flags(15, {0x40, 0x08, 0x02, 0x01})},
          {0x01, {15}, ForEachPosition({16, 17}, B(0).Times(5000).Over(255))},
          {0x01, {17}, {Masked(18, 0x01)}},
          {0x01, {18}, ForEachPosition({19, 20}, PercentOf255(0))},
          {0x01, {20}, {B(21).Scale(25.8L).Over(255)}},
          {0x01, {21}, {B(22).Times(300).Over(255)}},
          {0x01, {22}, {B(23).Times(1000).Over(255)}},
          {0x01, {23}, {Masked(24, 0x01), Masked(25, 0x01)}},
          {0x01, {25}, {B(27).Times(3500).Over(255)}},
          {0x01, {26}, {PercentOf255(28)}},
          {0x01, {27}, {B(29).Times(213).Over(255).Sub(51)}},
          {0x01, {28}, {ByteRow(0, 32).Masked(0x0F)}},
          {0x01, {29}, {Masked(33, 0x01), Masked(34, 0x01)}},
          {0x02, {31}, {B(6).Times(6000).Over(255)}},
          {0x02, {32}, {PercentOf255(7)}},
          {0x02, {33}, {B(8).Times(5000).Over(255)}},
          {0x02, {34}, {PercentOf255(10)}},
          {0x02, {35}, ForEachPosition({12, 13}, B(0).Times(5000).Over(255))},
          {0x02, {37}, {PercentOf255(14)}},
          {0x02, {38}, {B(16).Times(64).Over(256).Sub(32)}},
          {0x02, {39}, ForEachPosition({21, 23}, W(0).Times(110).Over(65536).Add(18))},
          {0x02, {41}, {B(25).Minus(41)}},
          {0x02, {42}, {W(26).Times(110).Over(65536).Add(18)}},
          {0x02, {43}, {B(28)}},
          {0x03, {44}, {B(48).Times(1201).Over(255).Add(99)}},
          {0x04, {45}, {PercentOf255(6)}},
          {0x04, {46}, {B(7).Times(5000).Over(255)}},
          {0x04, {47}, {B(8).Times(213).Over(255).Sub(51)}},
          {0x04, {48}, {B(9).Times(1000).Over(255)}},
          {0x04, {49}, {B(13).Times(2000001).Over(255)}},
          {0x04, {50}, {B(16).Over(20)}},
          {0x04, {51}, {PercentOf255(17)}},
          {0x04, {52}, {B(18).Times(2000).Over(256).Sub(1000)}},
          {0x04, {53}, {PercentOf255(19)}},
          {0x04, {54}, {Masked(27, 0x01), Masked(28, 0x01)}},
          {0x04, {56}, {B(29).Times(213).Over(255).Sub(51)}},
          {0x04, {57}, {B(32).Times(64).Over(256).Sub(32)}},
          {0x04, {58}, {PercentOf255(33)}},
          {0x06, {59}, {Masked(6, 0x01), Masked(11, 0x01), Masked(13, 0x01), Masked(14, 0x01), Masked(15, 0x01)}},
          {0x06, {64}, ForEachPosition({16, 17}, B(0).Times(200).Over(255).Sub(101))},
          {0x06, {66}, {B(20).Times(7500).Over(255)}},
          {0x06, {67}, {B(28).Times(200).Over(255).Sub(101)}},
          {0x07, {68}, {PercentOf255(9)}},
          {0x07, {69}, {B(13).Times(5000).Over(255)}},
          {0x07, {70}, ForEachPosition({14, 15, 16, 17, 18, 19, 20}, PercentOf255(0))},
          {0x07, {77}, {B(22).Times(5000).Over(255)}},
          {0x0B, {78}, {L32Row(0, 2)}},
          {0x0F, {79}, {B(2)}},
          {0x17, {80}, {B(2).Scale(99.6L).Over(255)}},
          {0x18, {81}, {PercentOf255(2)}},
          {0x19, {82}, {PercentOf255(2)}},
          {0x1A, {83}, {PercentOf255(2)}},
          {0x1B, {84}, {W(2).Over(2)}},
          {0x27, {85}, Flags(6, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x27, {93}, Flags(7, {0x04, 0x02, 0x01})},
          {0x27, {96}, {SW(8).Scale(3276.7L).Over(32767)}},
          {0x27, {97}, {W(10).Scale(65.54L).Over(65535).Add(6)}},
          {0x27, {98}, {W(12).Over(2).Sub(41)}},
          {0x27, {99}, {B(14), B(15)}},
          {0x27, {101}, {B(16).Scale(12.75L).Over(255)}},
          {0x27, {102}, {SW(18).Scale(1277.964119L).Over(32767)}},
          {0x27, {103}, {W(20).Scale(314.6L).Over(65535)}},
          {0x27, {104}, {B(26)}},
          {0x27, {105}, Flags(27, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x27, {113}, Flags(30, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
      },
      DieselLargeLocalIds);
  // The rows run from 0 to 118, 24 more than in 1585. Much of the difference lies in 61 27, where
  // bytes 6, 7, 27 and 30 give 25 flags here, while 1585 shows ten flags from bytes 6, 28 and 29.
  return family[0];
}

}  // namespace

// Diesel answers take the same route as the petrol ones: identification, live data and trouble
// codes are told apart by the first byte, and the byte order of the words is a matter of the
// table's formulas alone.
void DecodeHyundaiEngine1583(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, DieselSmallBlocks()[E1583]);
}
// Shows the smaller of the two full scales, 150.1, in rows 1 and 25, and has no row for byte 15 of
// 61 04.
void DecodeHyundaiEngine1584(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, DieselSmallBlocks()[E1584]);
}
// Passes the whole list, as the table has no second column to choose from.
void DecodeHyundaiEngine1585(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Diesel1585Blocks());
}
// Shares with 1585 the list of identifiers but none of the lines, so a changed formula there has
// no effect here.
void DecodeHyundaiEngine1586(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Diesel1586Blocks());
}

// Kept separate from HyundaiDecoders, so a caller that wants the decoders of both kinds has to ask
// for both spans; neither list contains an entry of the other.
std::span<const RegisteredDecoder> HyundaiDieselDecoders() {
  // Filling this vector expands the three diesel tables on the first call. Each entry repeats the
  // block list used by its function, and the two have to stay in step.
  static const std::vector<RegisteredDecoder> decoders = {
      {"DecodeHyundaiEngine1583", DecodeHyundaiEngine1583, DieselSmallBlocks()[E1583]},
      {"DecodeHyundaiEngine1584", DecodeHyundaiEngine1584, DieselSmallBlocks()[E1584]},
      {"DecodeHyundaiEngine1585", DecodeHyundaiEngine1585, Diesel1585Blocks()},
      {"DecodeHyundaiEngine1586", DecodeHyundaiEngine1586, Diesel1586Blocks()},
  };
  // The span covers the four entries of the static vector and remains valid for the rest of the
  // program.
  return decoders;
}

}  // namespace kovir

namespace kovir {

// ------------------------------------------------------------------------------------------------
// 1.4 L CAN engines (Hyundai ECU types 1525 and 1596; KIA 2005 decodes the same layout in its own
// unit). Rows 518-522 come last in the parameter files, so they sit at the end of their blocks.

const std::vector<RowBlock>& Engine14CanBlocks() {
  using Line = korean_layout::LayoutLine<1>;
  // 191.4 / 255 - 49: the temperature byte of these controllers.
  const RowFormula temperature = B(0).Scale(191.4L).Over(255).Sub(49);
  // The temperature formula is written for position 0, so even a single byte goes through
  // ForEachPosition, as {27} does; used bare, it would read byte 0, the response identifier. Raw 0
  // is -49 and raw 255 is 142.4. The flags of 61 00 stand first but are rows 326 to 517. Byte 55
  // lists its masks out of order, so row 428 is 0x10 and row 430 is 0x20. Positions {8, 8} in 61
  // 14 fill rows 236 and 237 from one word.
  static const auto blocks = korean_layout::BlocksOf(
      std::vector<Line>{
          // 00: flags.
          {0x00, {326}, Flags(7, {0x20, 0x04, 0x02, 0x01})},
          {0x00, {330}, AllFlags(9)},
          {0x00, {338}, Flags(11, {0x80, 0x40, 0x20, 0x08, 0x04, 0x02, 0x01})},
          {0x00, {345}, Flags(13, {0x80, 0x40, 0x20, 0x08, 0x04, 0x02, 0x01})},
          {0x00, {352}, AllFlags(15)},
          {0x00, {360}, Flags(17, {0x08, 0x04})},
          {0x00, {362}, Flags(19, {0x20, 0x10, 0x08, 0x04})},
          {0x00, {366}, Flags(21, {0x80, 0x20, 0x10, 0x08, 0x04, 0x02})},
          {0x00, {372}, Flags(23, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x00, {378}, Flags(24, {0x04, 0x02})},
          {0x00, {380}, Flags(25, {0x04, 0x02, 0x01})},
          {0x00, {383}, Flags(27, {0x20, 0x10, 0x08, 0x01})},
          {0x00, {387}, AllFlags(29)},
          {0x00, {395}, Flags(31, {0x80, 0x04, 0x02, 0x01})},
          {0x00, {399}, Flags(33, {0x02, 0x01})},
          {0x00, {401}, Flags(35, {0x08, 0x04, 0x02})},
          {0x00, {404}, {Masked(41, 0x08)}},
          {0x00, {405}, Flags(45, {0x08, 0x04, 0x02, 0x01})},
          {0x00, {409}, Flags(47, {0x08, 0x04, 0x02, 0x01})},
          {0x00, {413}, Flags(49, {0x80, 0x02, 0x01})},
          {0x00, {416}, AllFlags(51)},
          {0x00, {424}, Flags(53, {0x04, 0x02, 0x01})},
          {0x00, {427}, Flags(55, {0x80, 0x10, 0x08, 0x20, 0x04, 0x40, 0x02, 0x01})},
          {0x00, {435}, Flags(57, {0x40, 0x20, 0x10, 0x08, 0x01})},
          {0x00, {440}, Flags(59, {0x02, 0x01})},
          {0x00, {442}, Flags(61, {0x08, 0x04, 0x02, 0x01})},
          {0x00, {446}, {Masked(63, 0x01)}},
          {0x00, {447}, Flags(65, {0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x00, {452}, Flags(67, {0x08, 0x04, 0x02, 0x01})},
          {0x00, {456}, Flags(73, {0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x00, {461}, AllFlags(75)},
          {0x00, {469}, Flags(77, {0x80, 0x40, 0x20, 0x10, 0x08, 0x02, 0x01})},
          {0x00, {476}, AllFlags(79)},
          {0x00, {484}, Flags(81, {0x80, 0x40, 0x01})},
          {0x00, {487}, Flags(83, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02})},
          {0x00, {494}, Flags(85, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02})},
          {0x00, {501}, AllFlags(87)},
          {0x00, {509}, Flags(89, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x00, {516}, Flags(91, {0x01, 0x02})},
          // 01.
          {0x01, {0}, ForEachPosition({6, 7}, B(0).Scale(17.37L).Over(255))},
          {0x01, {2}, {B(8).Times(100).Over(255)}},
          {0x01, {3}, {WL(9).Over(4)}},
          {0x01, {4}, {B(11).Times(10)}},
          {0x01, {5}, {WL(12).Times(320).Over(65536)}},
          {0x01, {6}, {WL(14).Over(4)}},
          {0x01, {7}, {WL(16).Times(320).Over(65536)}},
          {0x01, {8}, {WL(18).Times(2560).Over(65536)}},
          {0x01, {9}, {WL(20).Times(5).Over(65536)}},
          {0x01, {10}, {B(22).Times(100).Over(255)}},
          {0x01, {11}, {WL(23).Times(100).Over(65536)}},
          {0x01, {12}, {WL(25).Times(320).Over(65536)}},
          {0x01, {13}, ForEachPosition({27}, temperature)},
          {0x01, {14}, {WL(33).Times(320).Over(65536)}},
          {0x01, {15}, ForEachPosition({35, 36}, temperature)},
          {0x01, {17}, {SWL(38).Scale(39.975746L).Over(32767)}},
          // 02.
          {0x02, {18}, ForEachPosition({6, 7, 8, 9}, B(0).Scale(1.33L).Over(255).Sub(1.199L))},
          {0x02, {22}, ForEachPosition({10, 12}, WL(0).Scale(314.57L).Over(65535))},
          {0x02, {24}, {B(14).Times(319).Over(255)}},
          {0x02, {25}, {WL(15).Times(1536).Over(65535)}},
          {0x02, {26}, ForEachPosition({17, 19, 21}, WL(0).Times(100).Over(65535))},
          {0x02, {29}, {B(23).Times(100).Over(255)}},
          {0x02, {30},
           ForEachPosition({24, 26, 28, 30, 32, 34, 36, 38}, WL(0).Scale(53717.21L).Over(65535))},
          // 03.
          {0x03, {38}, {B(6).Scale(3.984375L).Over(255)}},
          {0x03, {39}, {B(7).Times(1275).Over(255)}},
          {0x03, {40}, ForEachPosition({12, 14}, WL(0).Over(10))},
          {0x03, {42}, {B(16).Times(100).Over(255)}},
          {0x03, {43}, {SWL(17).Scale(1277.964119L).Over(32767)}},
          {0x03, {44}, {WL(19).Scale(314.6L).Over(65535)}},
          {0x03, {45}, {B(21).Times(100).Over(255)}},
          {0x03, {46}, {SWL(22).Scale(99.997253L).Over(32767)}},
          {0x03, {47}, ForEachPosition({24, 26}, WL(0).Scale(80.018315L).Over(65535))},
          {0x03, {49}, ForEachPosition({29, 31}, SWL(0).Scale(799.995117L).Over(32767))},
          {0x03, {51}, ForEachPosition({33, 35}, WL(0).Scale(80.018315L).Over(65535))},
          {0x03, {53}, ForEachPosition({37, 39, 41, 43}, WL(0).Scale(5111.934477L).Over(65535))},
          {0x03, {57}, ForEachPosition({46, 48}, B(0).Times(100).Over(255))},
          {0x03, {59}, ForEachPosition({53, 55}, WL(0).Scale(319.8L).Over(65535))},
          // 04.
          {0x04, {61}, {SWL(6).Times(65534).Over(32767)}},
          {0x04, {62}, ForEachPosition({8, 12}, SWL(0).Scale(327.67L).Over(32767))},
          {0x04, {64}, {B(14)}},
          {0x04, {65}, ForEachPosition({15, 17}, SWL(0).Scale(3276.7L).Over(32767))},
          {0x04, {67}, ForEachPosition({19, 21}, SWL(0).Scale(6553.4L).Over(32767))},
          {0x04, {69}, {SWL(23).Scale(399.992676L).Over(32767)}},
          {0x04, {70}, {SWL(25).Scale(32.767L).Over(32767)}},
          {0x04, {71}, {WL(27).Over(1000).Add(6)}},
          {0x04, {72}, {WL(29).Scale(32726.5L).Over(65536)}},
          {0x04, {73}, ForEachPosition({31, 32}, B(0))},
          {0x04, {75}, {B(33).Scale(12.75L).Over(255)}},
          {0x04, {76}, ForEachPosition({34, 36}, WL(0).Over(1000))},
          {0x04, {78}, {SWL(38).Scale(3276.7L).Over(32767)}},
          {0x04, {79}, {WL(40).Over(1000)}},
          {0x04, {80}, {WL(42).Over(10).Sub(274.1L)}},
          {0x04, {81}, {WL(44).Over(1000)}},
          {0x04, {82}, {WL(46).Scale(799.997559L).Over(65535)}},
          {0x04, {83}, {B(48)}},
          {0x04, {84}, {WL(49)}},
          {0x04, {85}, ForEachPosition({51, 53}, SWL(0).Scale(2047.9L).Over(32767))},
          {0x04, {87}, {SWL(55).Scale(2047.9L).Over(32767).Sub(41)}},
          {0x04, {88}, {SWL(57).Scale(2047.9L).Over(32767)}},
          {0x04, {89}, {B(59)}},
          // 05.
          {0x05, {90}, ForEachPosition({6, 8}, SWL(0).Scale(3276.7L).Over(32767))},
          {0x05, {92}, {WL(10).Scale(99.94083L).Over(65536)}},
          {0x05, {93}, ForEachPosition({12, 14, 16, 18}, SWL(0).Scale(3276.7L).Over(32767))},
          {0x05, {97}, {SWL(20).Times(100).Over(32767)}},
          {0x05, {98}, ForEachPosition({22, 24, 26}, SWL(0).Scale(3276.7L).Over(32767))},
          {0x05, {101}, {B(29).Times(5).Over(255)}},
          {0x05, {518}, {B(28).Times(127500).Over(255)}},
          // 06.
          {0x06, {102}, ForEachPosition({6, 8, 10}, SWL(0).Scale(1536.049128L).Over(32767))},
          {0x06, {105}, ForEachPosition({12, 14}, WL(0).Scale(2.000128L).Over(65535))},
          {0x06, {107}, {WL(22).Scale(4.999625L).Over(65535)}},
          {0x06, {108}, {B(24)}},
          {0x06, {109}, {WL(27).Times(205).Over(65535)}},
          {0x06, {110}, {WL(29).Over(10)}},
          {0x06, {111}, {SWL(31).Scale(3276.7L).Over(32767)}},
          {0x06, {112}, {WL(33).Scale(32.77L).Over(65535)}},
          {0x06, {113}, {B(35)}},
          {0x06, {114}, ForEachPosition({42, 44, 46}, WL(0).Over(10))},
          {0x06, {519}, {WL(25).Over(2000)}},
          {0x06, {520}, {SWL(20).Scale(39.975746L).Over(32767)}},
          // 07.
          {0x07, {117},
           ForEachPosition({6, 7, 8, 9, 10, 11, 12, 13}, SB255(0).Times(96).Over(127))},
          // 08.
          {0x08, {125}, {B(6).Times(1275).Over(255).Sub(51)}},
          {0x08, {126}, ForEachPosition({7, 9}, WL(0).Scale(2.000128L).Over(65535))},
          {0x08, {128}, {WL(11).Times(16).Over(65535)}},
          {0x08, {129}, {WL(13).Scale(1310.7L).Over(65535)}},
          {0x08, {130}, {WL(15).Over(100)}},
          {0x08, {131}, {WL(17).Scale(1310.7L).Over(65535)}},
          {0x08, {132}, {WL(19).Times(16).Over(65535)}},
          {0x08, {133}, {SWL(21).Scale(16.003411L).Over(32767)}},
          // 09.
          {0x09, {134}, ForEachPosition({6, 7}, SB255(0).Scale(1.27L).Over(127))},
          {0x09, {136}, {SWL(8).Scale(1.000049L).Over(32767)}},
          {0x09, {137}, {WL(10).Scale(3276.75L).Over(65536)}},
          {0x09, {138}, ForEachPosition({12, 13, 14}, B(0).Scale(0.996094L).Over(255))},
          {0x09, {141}, ForEachPosition({15, 16}, B(0))},
          {0x09, {143}, {WL(17).Scale(200.013429L).Over(65536)}},
          {0x09, {144}, ForEachPosition({19, 20}, B(0))},
          {0x09, {146}, {WL(21).Scale(200.013429L).Over(65536)}},
          {0x09, {147}, {B(23)}},
          {0x09, {148}, ForEachPosition({24, 25, 26, 27}, B(0).Scale(0.51L).Over(255))},
          {0x09, {152}, ForEachPosition({28, 29}, SB255(0).Scale(1.27L).Over(127))},
          {0x09, {154}, ForEachPosition({30, 32}, WL(0).Scale(200.013429L).Over(65536))},
          // 0A.
          {0x0A, {156},
           ForEachPosition({22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37},
                           SB255(0).Times(96).Over(127))},
          // 0B.
          {0x0B, {172}, ForEachPosition({6, 8, 10, 12}, SWL(0).Scale(255.582856L).Over(32767))},
          {0x0B, {176}, ForEachPosition({14, 16}, WL(0).Scale(99.993439L).Over(65536))},
          {0x0B, {178},
           ForEachPosition({18, 20, 22, 24}, SWL(0).Scale(255.582856L).Over(32767))},
          {0x0B, {182}, ForEachPosition({26, 28}, WL(0).Scale(99.993439L).Over(65536))},
          {0x0B, {184}, ForEachPosition({30, 32, 34, 36}, WL(0).Over(10))},
          // 0D.
          {0x0D, {188},
           ForEachPosition({6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32,
                            34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58},
                           WL(0))},
          // 0E.
          {0x0E, {215}, ForEachPosition({6}, temperature)},
          {0x0E, {216}, {WL(8).Scale(255.558656L).Over(65535)}},
          {0x0E, {217}, {WL(10).Over(10)}},
          {0x0E, {218}, {WL(12).Times(393210).Over(65535)}},
          {0x0E, {219}, {WL(14)}},
          {0x0E, {220}, ForEachPosition({16, 17}, B(0))},
          {0x0E, {222}, {WL(18).Over(10)}},
          {0x0E, {521}, ForEachPosition({7}, temperature)},
          // 13.
          {0x13, {223}, ForEachPosition({6, 7, 8, 9}, SB255(0).Times(96).Over(127))},
          {0x13, {227}, {SWL(14).Times(100).Over(32767)}},
          {0x13, {228}, {WL(22).Scale(319.81L).Over(65535)}},
          {0x13, {229}, {B(24).Times(39999).Over(255)}},
          {0x13, {230}, ForEachPosition({29, 30}, temperature)},
          {0x13, {232}, {B(34).Times(4).Over(255)}},
          {0x13, {233}, {B(41).Times(1275).Over(255)}},
          {0x13, {234}, {WL(42).Scale(419.4L).Over(65535)}},
          // 14. Row 237 repeats row 236.
          {0x14, {235}, {B(7).Times(100).Over(255)}},
          {0x14, {236}, ForEachPosition({8, 8}, SWL(0).Times(800).Over(32767))},
          {0x14, {238}, {SWL(10).Times(100).Over(32767)}},
          {0x14, {239}, {WL(12).Times(80).Over(65536)}},
          {0x14, {240}, {SWL(14).Scale(6553.4L).Over(32767)}},
          {0x14, {241}, {B(18).Times(100).Over(255)}},
          {0x14, {242}, {B(21)}},
          {0x14, {243}, ForEachPosition({24, 26}, WL(0).Times(100).Over(65536))},
          {0x14, {245}, {B(28).Scale(99.6L).Over(255)}},
          {0x14, {246}, ForEachPosition({33, 35}, WL(0).Scale(319.81L).Over(65536))},
          {0x14, {248}, {WL(45).Times(100).Over(65536)}},
          {0x14, {249}, ForEachPosition({47, 49, 51}, WL(0).Times(80).Over(65536))},
          {0x14, {252}, ForEachPosition({53, 55}, WL(0).Scale(319.81L).Over(65536))},
          // 15.
          {0x15, {254}, {WL(6).Scale(319.81L).Over(65535)}},
          {0x15, {255}, {SWL(8).Times(1536).Over(32767)}},
          {0x15, {256}, {WL(12).Times(200).Over(65535).Sub(101)}},
          {0x15, {257}, {B(15).Times(2).Over(255)}},
          {0x15, {258}, {SWL(18).Times(1536).Over(32767)}},
          {0x15, {259}, {WL(22).Times(200).Over(65535).Sub(101)}},
          {0x15, {260}, {WL(24).Times(16).Over(65535)}},
          {0x15, {261}, {SB255(37).Times(96).Over(127)}},
          {0x15, {262}, ForEachPosition({40, 41, 42}, B(0).Over(100))},
          {0x15, {265}, {B(49).Times(100).Over(255)}},
          {0x15, {266}, {WL(50).Scale(319.81L).Over(65535)}},
          {0x15, {267}, {WL(52).Over(10)}},
          // 16.
          {0x16, {268},
           ForEachPosition({14, 15, 16, 17, 22, 23, 24, 25}, SB255(0).Times(96).Over(127))},
          // 17.
          {0x17, {276}, {SWL(8).Scale(255.582856L).Over(32767)}},
          {0x17, {277}, {WL(12).Times(100).Over(65536)}},
          {0x17, {278}, {SWL(15).Scale(63.5L).Over(32767)}},
          {0x17, {279}, {SWL(17).Times(256).Over(32767)}},
          {0x17, {280}, {WL(22).Times(100).Over(65536)}},
          {0x17, {522}, {SB255(7).Scale(63.5L).Over(127)}},
          // 18.
          {0x18, {281},
           ForEachPosition({9, 11, 13, 15, 25, 27, 29, 31, 41, 43, 45, 47, 57, 59},
                           WL(0).Times(320).Over(65536))},
          // 1A.
          {0x1A, {295}, {SWL(6).Scale(3276.7L).Over(32767)}},
          {0x1A, {296}, {WL(8).Over(1000).Add(6)}},
          {0x1A, {297}, {B(10).Scale(127.5L).Over(255).Sub(41)}},
          {0x1A, {298}, ForEachPosition({12, 13}, B(0))},
          {0x1A, {300}, {B(14).Over(2)}},
          {0x1A, {301}, {B(15)}},
          {0x1A, {302}, {SWL(16).Times(1278).Over(32767)}},
          {0x1A, {303}, {WL(18).Scale(314.6L).Over(65535)}},
          {0x1A, {304}, {WL(20).Over(100)}},
          {0x1A, {305}, {WL(22).Times(6403).Over(65535)}},
          {0x1A, {306}, {B(24)}},
          {0x1A, {307}, {WL(25)}},
          {0x1A, {308}, {SWL(27).Scale(3276.7L).Over(32767)}},
          {0x1A, {309}, ForEachPosition({29, 31, 33}, WL(0))},
          // 1B.
          {0x1B, {312}, {WL(6).Scale(319.8L).Over(65535)}},
          {0x1B, {313}, {WL(8).Over(10)}},
          {0x1B, {314}, {B(10).Scale(4.8L).Over(255)}},
          {0x1B, {315}, ForEachPosition({11}, temperature)},
          {0x1B, {316}, {B(12).Scale(4.8L).Over(255)}},
          {0x1B, {317}, ForEachPosition({13}, temperature)},
          {0x1B, {318}, {WL(14).Scale(319.8L).Over(65535)}},
          {0x1B, {319}, {WL(16).Scale(39313.1L).Over(65535)}},
          {0x1B, {320}, {B(18).Times(100).Over(255)}},
          {0x1B, {321}, {WL(25).Scale(227.4L).Over(65535)}},
          {0x1B, {322}, {B(27)}},
          {0x1B, {323}, {B(28).Times(100).Over(255)}},
          {0x1B, {324}, {B(30).Times(418).Over(255)}},
          {0x1B, {325}, {B(32).Times(199).Over(255)}},
      },
      0,
      {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x13,
       0x14, 0x15, 0x16, 0x17, 0x18, 0x1A, 0x1B});
  // The rows run from 0 to 522 without a gap, but five of them do not follow their neighbours: 518
  // is in 61 05, 519 and 520 are in 61 06, 521 is in 61 0E and 522 is in 61 17. When looking for
  // the next free number, take the highest row of the whole table and not that of the last line.
  // Identifier 0C is missing from the list because no line uses it.
  return blocks;
}

// Stands outside the unnamed namespace, next to its table, and is registered through
// HyundaiDecoders further up.
void DecodeHyundaiEngine1525(DecoderContext& c, const Answer& a) {
  // The table is a flat list here, since BlocksOf has already taken column 0.
  DecodeHyundaiEngineAnswer(c, a, Engine14CanBlocks());
}

}  // namespace kovir
