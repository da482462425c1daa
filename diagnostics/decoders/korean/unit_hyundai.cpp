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
#include "diagnostics/decoders/korean/korean_layout.h"

namespace kovir {

namespace {

// ------------------------------------------------------------------------------------------------
// What every Hyundai engine decoder shares.

// The engine controllers' answers: identification, live-data blocks by local identifier, trouble
// codes with the empty-list line. No row is flagged received.
void DecodeHyundaiEngineAnswer(DecoderContext& context, const Answer& answer,
                               std::span<const RowBlock> blocks) {
  switch (answer.b(0)) {
    case 0x5A:
      ShowEcuIdentification(context, answer, KoreanIdentification);
      return;
    case 0x61:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x58:
      ListTroubleCodes(context, answer, WithEmptyLine);
      return;
    default:
      return;
  }
}

// The values of a layout line, in the notation of the engine layouts: P(k) is byte k, LE(k) the
// word low byte first, s8a and s16 the signed forms, Bit(k, mask) a flag kept unshifted. The row
// comes from the line's column.
constexpr RowFormula P(int k) { return ByteRow(0, k); }
constexpr RowFormula LE(int k) { return WordLowRow(0, k); }
constexpr RowFormula Bit(int k, std::uint8_t mask) { return BitRow(0, k, mask); }
constexpr RowFormula s8a(const RowFormula& f) { return f.As(RowForm::S256gt); }
constexpr RowFormula s16(const RowFormula& f) { return f.As(RowForm::Signed16); }

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.1-1.6 L, layouts v.1 and v.3 (ECU types 1500-1502, 1504-1506). The
// sensor variants add rows, which moves the flag rows down; v.3 differs from v.1 in row 7 only.

enum SmallEngineV1V3 : std::size_t { E1500, E1501, E1502, E1504, E1505, E1506 };

const std::vector<std::vector<RowBlock>>& SmallEngineV1V3Blocks() {
  using Line = LayoutLine<6>;
  static const auto family = FamilyBlocks<6>(
      std::vector<Line>{
          // Columns: 1500, 1501, 1502 (v.1), 1504, 1505, 1506 (v.3).
          {0x02, {0, 0, 0, 0, 0, 0}, {LE(8).Times(320).Over(65536)}},
          {0x03, {5, 5, 5, 5, 5, 5}, {LE(2).Times(5).Over(65536)}},
          {0x03, {1, 1, 1, 1, 1, 1}, {P(4).Times(18).Over(255)}},
          {0x03, {2, 2, 2, 2, 2, 2}, {P(6).Scale(191.2L).Over(255).Sub(48)}},
          {0x03, {3, 3, 3, 3, 3, 3}, {P(5).Scale(191.2L).Over(255).Sub(48)}},
          {0x03, {6, 6, 6, 6, 6, 6}, {P(7).Times(100).Over(255)}},
          {0x04, {18, 18, 18, 18, 18, 18}, {LE(2).Over(256)}},
          {0x04, {13, 13, 13, 13, 13, 13}, {LE(4).Times(100).Over(65536)}},
          {0x04, {9, 9, 9, 9, 9, 9}, {LE(6).Times(175).Over(65536)}},
          {0x04, {10, 10, 10, 10, 10, 10}, {LE(8).Times(175).Over(65536)}},
          {0x04, {11, 11, 11, 11, 11, 11}, {LE(10).Times(175).Over(65536)}},
          {0x04, {12, 12, 12, 12, 12, 12}, {LE(12).Times(175).Over(65536)}},
          {0x05, {16, 16, 16, 16, 16, 16}, {P(3).Times(100).Over(256)}},
          {0x05, {15, 15, 15, 15, 15, 15}, {P(6).Times(10)}},
          {0x05, {17, 17, 17, 17, 17, 17}, {LE(7).Times(1536).Over(65536)}},
          {0x05, {4, 4, 4, 4, 4, 4}, {s8a(P(9)).Times(95).Over(128)}},
          {0x05, {No, 19, 19, No, 19, 19}, {P(4).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x05, {No, No, 22, No, No, 22}, {P(5).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x06, {7, 7, 7, No, No, No}, {P(2)}},
          {0x06, {No, No, No, 7, 7, 7}, {P(2).Times(318).Over(255)}},
          {0x06, {8, 8, 8, 8, 8, 8}, {LE(5).Over(4)}},
          {0x06, {No, 20, 20, No, 20, 20}, {LE(10).Times(200).Over(65536)}},
          {0x06, {14, 14, 14, 14, 14, 14}, {s16(LE(12)).Times(100).Over(32768)}},
          {0x06, {No, 21, 21, No, 21, 21}, {s16(LE(8)).Times(1536).Over(32768)}},
          // Flags of answer 61 01.
          {0x01, {19, 22, 23, 19, 22, 23}, {Bit(2, 0x01)}},
          {0x01, {20, 23, 24, 20, 23, 24}, {Bit(2, 0x08)}},
          {0x01, {21, 24, 25, 21, 24, 25}, {Bit(2, 0x10)}},
          {0x01, {22, 25, 26, 22, 25, 26}, {Bit(3, 0x01)}},
          {0x01, {23, 26, 27, 23, 26, 27}, {Bit(3, 0x02)}},
          {0x01, {24, 27, 28, 24, 27, 28}, {Bit(3, 0x08)}},
          {0x01, {25, 28, 29, 25, 28, 29}, {Bit(3, 0x10)}},
          {0x01, {26, 29, 30, 26, 29, 30}, {Bit(3, 0x20)}},
          {0x01, {27, 30, 31, 27, 30, 31}, {Bit(3, 0x40)}},
          {0x01, {28, 31, 32, 28, 31, 32}, {Bit(4, 0x10)}},
          {0x01, {29, 32, 33, 29, 32, 33}, {Bit(4, 0x20)}},
          {0x01, {30, 33, 34, 30, 33, 34}, {Bit(7, 0x01)}},
          {0x01, {No, 34, 35, No, 34, 35}, {Bit(7, 0x02)}},
          {0x01, {No, 35, 36, No, 35, 36}, {Bit(7, 0x04)}},
          {0x01, {No, No, 37, No, No, 37}, {Bit(7, 0x08)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.1-1.6 L, layouts v.2 and v.4 (ECU types 1503, 1507-1513). v.4 adds
// three values and local identifier 09 and drops LE(9) / 4 of 61 05 and LE(2) / 65536 of 61 07.

enum SmallEngineV2V4 : std::size_t { E1510, E1509, E1503, E1507, E1508 };

const std::vector<std::vector<RowBlock>>& SmallEngineV2V4Blocks() {
  using Line = LayoutLine<5>;
  static const auto family = FamilyBlocks<5>(
      std::vector<Line>{
          // Columns: 1510, 1509, 1503 (v.2), 1507, 1508 (v.4).
          {0x02, {0, 0, 0, 0, 0}, {LE(10).Times(320).Over(65536)}},
          {0x02, {1, 1, 1, 1, 1}, {LE(12).Scale(256.2L).Over(65536)}},
          {0x02, {2, 2, 2, 2, 2}, {LE(14).Times(1536).Over(65536)}},
          {0x02, {3, 3, 3, 3, 3}, {LE(20).Times(5).Over(65536)}},
          {0x02, {4, 4, 4, 4, 4}, {P(22).Times(100).Over(255)}},
          {0x02, {5, 5, 5, 5, 5}, {LE(23).Scale(98.3L).Over(65536)}},
          {0x02, {No, No, No, 18, 20}, {P(25).Times(40)}},
          {0x02, {6, 6, 6, 6, 6}, {P(27).Scale(17.9L).Over(255)}},
          {0x02, {7, 7, 7, 7, 7}, {P(28).Times(100).Over(255)}},
          {0x02, {8, 8, 8, 8, 8}, {P(29).Scale(191.2L).Over(255).Sub(48)}},
          {0x02, {9, 9, 9, 9, 9}, {P(31).Scale(191.2L).Over(255).Sub(48)}},
          {0x03, {10, 10, 10, 10, 10}, {LE(4).Times(100).Over(65536)}},
          {0x03, {11, 11, 11, 11, 11}, {P(10).Scale(208.1L).Over(255)}},
          {0x03, {12, 12, 12, 12, 12}, {P(11).Scale(208.1L).Over(255)}},
          {0x03, {13, 13, 13, 13, 13}, {P(12).Scale(208.1L).Over(255)}},
          {0x03, {14, 14, 14, 14, 14}, {P(13).Scale(208.1L).Over(255)}},
          {0x03, {No, No, No, 15, 15}, {LE(18).Times(100).Over(65536)}},
          {0x04, {No, 15, 15, No, 16}, {P(6).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x04, {No, No, 16, No, 17}, {P(16).Scale(1.13L).Over(256).Sub(0.2L)}},
          {0x05, {15, 16, 17, 16, 18}, {P(2).Times(10)}},
          {0x05, {16, 17, 18, 17, 19}, {LE(3).Times(100).Over(65536)}},
          {0x05, {17, 18, 19, No, No}, {LE(9).Over(4)}},
          {0x06, {18, 19, 20, 19, 21}, {s8a(P(2)).Times(96).Over(128)}},
          {0x06, {19, 20, 21, 20, 22}, {s8a(P(3)).Times(96).Over(128)}},
          {0x06, {20, 21, 22, 21, 23}, {s8a(P(4)).Times(96).Over(128)}},
          {0x06, {21, 22, 23, 22, 24}, {s8a(P(5)).Times(96).Over(128)}},
          {0x06, {22, 23, 24, 23, 25}, {P(10).Times(320).Over(256)}},
          {0x07, {No, 24, 25, No, No}, {LE(2).Over(65536)}},
          {0x07, {No, 25, 26, No, 26}, {s16(LE(6)).Scale(7679.4L).Over(32768)}},
          {0x07, {No, 26, 27, No, 27}, {LE(10).Times(100).Over(65536)}},
          {0x07, {23, 27, 28, 24, 28}, {P(20).Scale(191.3L).Over(255)}},
          {0x07, {24, 28, 29, 25, 29}, {P(21).Scale(191.3L).Over(255)}},
          {0x07, {25, 29, 30, 26, 30}, {P(22).Scale(191.3L).Over(255)}},
          {0x07, {26, 30, 31, 27, 31}, {P(23).Scale(191.3L).Over(255)}},
          {0x07, {27, 31, 32, 28, 32}, {P(26).Times(5).Sub(50)}},
          {0x09, {No, No, No, 29, 33}, {LE(14).Scale(5999.57L).Over(65536)}},
          // Flags of answer 61 01.
          {0x01, {28, 32, 33, 30, 34}, {Bit(4, 0x02)}},
          {0x01, {29, 33, 34, 31, 35}, {Bit(4, 0x08)}},
          {0x01, {30, 34, 35, 32, 36}, {Bit(4, 0x10)}},
          {0x01, {31, 35, 36, 33, 37}, {Bit(5, 0x01)}},
          {0x01, {32, 36, 37, 34, 38}, {Bit(5, 0x02)}},
          {0x01, {33, 37, 38, 35, 39}, {Bit(5, 0x04)}},
          {0x01, {34, 38, 39, 36, 40}, {Bit(5, 0x08)}},
          {0x01, {35, 39, 40, 37, 41}, {Bit(5, 0x10)}},
          {0x01, {36, 40, 41, 38, 42}, {Bit(6, 0x01)}},
          {0x01, {37, 41, 42, 39, 43}, {Bit(6, 0x02)}},
          {0x01, {38, 42, 43, 40, 44}, {Bit(6, 0x04)}},
          {0x01, {39, 43, 44, 41, 45}, {Bit(6, 0x08)}},
          {0x01, {40, 44, 45, 42, 46}, {Bit(6, 0x10)}},
          {0x01, {41, 45, 46, 43, 47}, {Bit(6, 0x20)}},
          {0x01, {No, 46, 47, No, 48}, {Bit(7, 0x01)}},
          {0x01, {No, 47, 48, No, 49}, {Bit(7, 0x04)}},
          {0x01, {No, No, 49, No, 50}, {Bit(7, 0x08)}},
          {0x01, {42, 48, 50, 44, 51}, {Bit(8, 0x20)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09});
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.8/2.0 L v.2 (ECU types 1517, 1518, 1522, 1523): one block, 61 01.

// P[59] in two linear ranges split at 128, which do not join: 127 gives 23.6, 128 gives -72.
constexpr RowBranches TwoRangesOfP59 = {P(59).Scale(47.6L).Over(127).Sub(24),
                                        P(59).Minus(128).Scale(96.4L).Over(128).Sub(72)};

enum MidEngineV2 : std::size_t { E1517, E1518, E1522, E1523 };

const std::vector<std::vector<RowBlock>>& MidEngineV2Blocks() {
  using Line = LayoutLine<4>;
  static const auto family = FamilyBlocks<4>(
      std::vector<Line>{
          // Columns: 1517, 1518, 1522, 1523.
          {0x01, {0, 0, 0, 0}, {P(2).Scale(25.9L).Over(255)}},
          {0x01, {1, 1, 1, 1}, {P(4).Times(5).Over(256)}},
          {0x01, {2, 2, 2, 2}, {P(5).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {3, 3, 3, 3}, {P(6).Times(5).Over(256)}},
          {0x01, {4, 4, 4, 4}, {P(7).Minus(41)}},
          {0x01, {5, 5, 5, 5}, {P(9).Times(5).Over(256)}},
          {0x01, {6, 6, 6, 6}, {P(10).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {7, 7, 7, 7}, {P(11).Times(5).Over(256)}},
          {0x01, {8, 8, 8, 8}, {P(12).Times(120).Over(255), P(14).Times(120).Over(255)}},
          {0x01, {10, 10, 10, 10}, {LE(16).Times(2048).Over(65535)}},
          {0x01, {11, 11, 11, 11}, {P(31)}},
          {0x01, {12, 12, 12, 12}, {LE(32), LE(34)}},
          {0x01, {14, 14, 14, No}, {LE(39).Scale(319.9419L).Over(65535)}},
          {0x01, {No, 15, 15, No}, {LE(41).Scale(319.9419L).Over(65535)}},
          {0x01, {15, 16, 16, 14}, {LE(77).Scale(262.1L).Over(65535)}},
          {0x01, {16, 17, 17, No}, {s16(LE(90)).Scale(131.1L).Over(32768)}},
          {0x01, {17, 18, 18, No}, {s16(LE(92)).Scale(50.1L).Over(32768)}},
          {0x01, {18, 19, 19, No}, {P(94).Times(100).Over(255)}},
          {0x01, {No, 20, 20, No}, {P(95).Times(100).Over(255)}},
          {0x01, {19, 21, 21, 15}, {LE(100).Times(100).Over(65535)}},
          {0x01, {20, 22, 22, 16}, {LE(102).Times(200).Over(65535)}},
          {0x01, {21, 23, 23, 17}, {LE(107).Scale(262.1L).Over(65535)}},
          {0x01, {22, 24, 24, 18}, {P(143).Scale(0.37L).Add(60), P(144).Scale(0.37L).Add(60)}},
          {0x01, {24, 26, 26, 20}, {LE(157).Times(100).Over(65535)}},
          {0x01, {No, No, 27, 21}, {P(59).IfBelow(128, TwoRangesOfP59)}},
          {0x01, {No, No, 28, No}, {LE(86).Scale(102.1L).Over(65535).Sub(51)}},
          {0x01, {25, 27, 29, 22},
           {Bit(15, 0x02), Bit(15, 0x04), Bit(15, 0x08), Bit(37, 0x01), Bit(38, 0x01),
            Bit(38, 0x02), Bit(38, 0x04)}},
          {0x01, {32, 34, 36, 29}, {P(147), P(148), P(161)}},
      },
      {0x01});
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 1.8/2.0 L v.1 (ECU types 1514-1516): one block, 61 01.

enum MidEngineV1 : std::size_t { E1514, E1515, E1516 };

const std::vector<std::vector<RowBlock>>& MidEngineV1Blocks() {
  using Line = LayoutLine<3>;
  static const auto family = FamilyBlocks<3>(
      std::vector<Line>{
          // Columns: 1514, 1515, 1516.
          {0x01, {0, 0, 0}, {P(2).Scale(25.9L).Over(255)}},
          {0x01, {1, 1, 1},
           {P(5).Scale(191.1L).Over(255).Sub(49), P(7).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {3, 3, 3}, {P(9).Times(120).Over(255), P(11).Times(120).Over(255)}},
          {0x01, {5, 5, 5}, {P(12).Times(5).Over(256)}},
          {0x01, {6, 6, 6}, {LE(15).Scale(5205.3L).Over(65535)}},
          {0x01, {7, 7, 7}, {P(20)}},
          {0x01, {8, 8, 8}, {LE(21), LE(23)}},
          {0x01, {10, 10, No}, {LE(28).Scale(319941.9L).Over(65535000)}},
          {0x01, {11, No, No}, {LE(30).Scale(319941.9L).Over(65535000)}},
          {0x01, {12, 11, 10}, {LE(44).Scale(262.1L).Over(65535)}},
          {0x01, {13, 12, No}, {s16(LE(53)).Scale(131.1L).Over(32768)}},
          {0x01, {14, 13, No}, {s16(LE(55)).Scale(50.1L).Over(32768)}},
          {0x01, {15, 14, 11}, {LE(59).Times(100).Over(65535)}},
          {0x01, {16, 15, 12}, {s16(LE(61)).Over(32768).Add(1)}},
          {0x01, {17, 16, 13}, {LE(69).Times(100).Over(65535)}},
          {0x01, {18, 17, 14}, {LE(76).Scale(262.1L).Over(65535)}},
          {0x01, {19, 18, 15},
           {Bit(26, 0x01), Bit(27, 0x01), Bit(27, 0x04), Bit(75, 0x02), Bit(75, 0x04),
            Bit(75, 0x08)}},
      },
      {0x01});
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 2.7 L v.1 (ECU types 1519-1521): one block, 61 01.

enum LargeEngineV1 : std::size_t { E1519, E1520, E1521 };

const std::vector<std::vector<RowBlock>>& LargeEngineV1Blocks() {
  using Line = LayoutLine<3>;
  static const auto family = FamilyBlocks<3>(
      std::vector<Line>{
          // Columns: 1519, 1520, 1521.
          {0x01, {0, 0, 0}, {P(2).Scale(25.9L).Over(255)}},
          {0x01, {1, 1, 1}, {P(4).Times(5).Over(256)}},
          {0x01, {2, 2, 2}, {P(5).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {3, 3, 3}, {P(6).Times(5).Over(256)}},
          {0x01, {4, 4, 4}, {P(7).Scale(191.1L).Over(255).Sub(49)}},
          {0x01, {5, 5, 5}, {P(8).Times(5).Over(256)}},
          {0x01, {6, 6, 6}, {P(9).Times(120).Over(255), P(11).Times(120).Over(255)}},
          {0x01, {8, 8, 8}, {P(12).Times(5).Over(256)}},
          {0x01, {No, 9, No}, {LE(13).Scale(16383.8L).Over(65535)}},
          {0x01, {9, No, 9}, {LE(13).Scale(13347.3L).Over(65535)}},
          {0x01, {10, 10, 10}, {P(20)}},
          {0x01, {11, 11, 11}, {LE(21), LE(23)}},
          {0x01, {13, 13, 13}, {P(26), P(27)}},
          {0x01, {15, 15, No}, {LE(30).Scale(318.9588L).Over(65535)}},
          {0x01, {No, 16, No}, {LE(32).Scale(318.9588L).Over(65535)}},
          {0x01, {16, 17, No}, {LE(34).Scale(318.9588L).Over(65535)}},
          {0x01, {No, 18, No}, {LE(36).Scale(318.9588L).Over(65535)}},
          {0x01, {17, 19, 15},
           ForEachPosition({38, 39, 40, 41, 42, 43},
                           P(0).Scale(95.7L).Over(255).SubtractedFrom(72))},
          {0x01, {23, 25, 21},
           {LE(56).Scale(262.1L).Over(65535), LE(58).Scale(262.1L).Over(65535)}},
          // Rows 27-28 of 1520: single bytes whose scale is not known for certain; they take
          // the byte form of the family's -51 .. 51.1 rows (LE * 102.1 / 65535 - 51 below).
          {0x01, {No, 27, No},
           {P(63).Scale(102.1L).Over(255).Sub(51), P(64).Scale(102.1L).Over(255).Sub(51)}},
          {0x01, {25, 29, No},
           {LE(67).Scale(262.1L).Over(65535).Sub(132.7L),
            LE(69).Scale(262.1L).Over(65535).Sub(132.7L)}},
          {0x01, {27, 31, No},
           {LE(71).Scale(102.1L).Over(65535).Sub(51), LE(73).Scale(102.1L).Over(65535).Sub(51)}},
          {0x01, {29, 33, No}, {P(75).Times(100).Over(256), P(76).Times(100).Over(256)}},
          {0x01, {No, 35, No}, {P(77).Times(100).Over(256), P(78).Times(100).Over(256)}},
          {0x01, {31, No, No}, {LE(77).Scale(1279.9L).Over(65535)}},
          {0x01, {32, 37, 23}, {LE(79).Times(100).Over(65535)}},
          {0x01, {33, 38, 24}, {s16(LE(81)).Scale(50.1L).Over(32768)}},
          {0x01, {34, 39, 25}, {LE(91).Times(100).Over(65536)}},
          {0x01, {35, 40, 26}, {LE(100).Scale(262.1L).Over(65535)}},
          {0x01, {36, 41, 27},
           {Bit(99, 0x08), Bit(99, 0x02), Bit(28, 0x01), Bit(29, 0x01), Bit(29, 0x04),
            Bit(62, 0x01), Bit(62, 0x02)}},
      },
      {0x01});
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line petrol engines 2.0 L v.3 and 2.4 L v.1 (ECU types 1581, 1582): several short blocks.
// Byte positions repeat between local identifiers; a row follows from both together.

enum EngineV3And24 : std::size_t { E1581, E1582 };

const std::vector<std::vector<RowBlock>>& EngineV3And24Blocks() {
  using Line = LayoutLine<2>;
  static const auto family = FamilyBlocks<2>(
      std::vector<Line>{
          // Columns: 1581, 1582.
          {0x02, {0, 0}, {LE(6).Scale(319.8L).Over(65535)}},
          {0x02, {1, 1}, {LE(8).Over(10)}},
          {0x02, {2, 2}, {LE(18).Scale(1535.3L).Over(65535)}},
          {0x02, {3, No}, {P(23).Times(5).Over(255)}},
          {0x02, {4, 3}, {P(24).Times(100).Over(255)}},
          {0x02, {5, No}, {P(25).Scale(20.4L).Over(255)}},
          {0x02, {6, 4}, {P(28).Scale(17.4L).Over(255)}},
          {0x02, {7, 5},
           {P(30).Scale(191.4L).Over(255).Sub(49), P(31).Scale(191.4L).Over(255).Sub(49),
            P(32).Scale(191.4L).Over(255).Sub(49)}},
          {0x02, {10, 8}, {LE(35).Times(100).Over(65535)}},
          {0x02, {11, 9}, ForEachPosition({39, 40, 41, 42}, P(0).Times(209).Over(255))},
          {0x03, {15, 13}, {LE(8).Times(100).Over(65535)}},
          {0x03, {16, 14}, {P(10).Times(10), P(12).Times(10)}},
          {0x03, {18, 16}, {P(14).Scale(1.33L).Over(255), P(24).Scale(1.33L).Over(255)}},
          {0x03, {20, 18}, {P(28).Times(10)}},
          {0x03, {21, No}, {LE(29).Times(100).Over(65535), LE(33).Times(100).Over(65535)}},
          {0x03, {23, 19}, {LE(35).Over(4)}},
          {0x03, {24, No}, {P(37).Scale(191.4L).Over(255).Sub(49)}},
          {0x03, {25, 20}, {P(39).Times(192).Over(255).Sub(96)}},
          {0x03, {26, 21}, {P(47).Times(319).Over(255)}},
          {0x04, {27, 22},
           {s16(LE(6)).Times(1536).Over(32767), s16(LE(10)).Times(1536).Over(32767),
            s16(LE(14)).Times(1536).Over(32767)}},
          {0x04, {30, 25},
           ForEachPosition({28, 29, 30, 31}, P(0).Scale(191.6L).Over(255).SubtractedFrom(191.3L))},
          {0x06, {No, 29},
           {LE(6).Times(480).Over(65535), LE(8).Times(480).Over(65535),
            LE(10).Times(480).Over(65535), LE(12).Times(480).Over(65535)}},
          {0x06, {No, 33},
           {LE(14).Scale(319.942L).Over(65535), LE(16).Scale(319.942L).Over(65535)}},
          {0x06, {No, 35}, {P(18).Times(100).Over(255)}},
          {0x06, {No, 36},
           {LE(19).Scale(319.942L).Over(65535), LE(21).Scale(319.942L).Over(65535)}},
          {0x91, {34, 38}, {LE(22).Times(100).Over(65535).Sub(50)}},
          {0x01, {35, 39}, {Bit(8, 0x10), Bit(8, 0x08)}},
          {0x01, {37, No}, {Bit(8, 0x04)}},
          {0x01, {38, 41},
           {Bit(8, 0x01), Bit(9, 0x80), Bit(9, 0x40), Bit(9, 0x02), Bit(9, 0x01), Bit(10, 0x40),
            Bit(10, 0x20), Bit(10, 0x10)}},
          {0x01, {46, 49},
           {Bit(10, 0x08), Bit(10, 0x04), Bit(10, 0x02), Bit(10, 0x01), Bit(11, 0x01)}},
          {0x01, {51, No}, {Bit(12, 0x40), Bit(12, 0x20)}},
          {0x01, {53, 54},
           {Bit(12, 0x01), Bit(13, 0x10), Bit(13, 0x04), Bit(14, 0x10), Bit(14, 0x04),
            Bit(14, 0x02), Bit(14, 0x01)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x06, 0x91});
  return family;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The decoders.

void DecodeHyundaiEngine1500(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1500]);
}
void DecodeHyundaiEngine1501(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1501]);
}
void DecodeHyundaiEngine1502(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1502]);
}
void DecodeHyundaiEngine1504(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1504]);
}
void DecodeHyundaiEngine1505(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1505]);
}
void DecodeHyundaiEngine1506(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV1V3Blocks()[E1506]);
}

void DecodeHyundaiEngine1510(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1510]);
}
void DecodeHyundaiEngine1509(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1509]);
}
void DecodeHyundaiEngine1503(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1503]);
}
void DecodeHyundaiEngine1507(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1507]);
}
void DecodeHyundaiEngine1508(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, SmallEngineV2V4Blocks()[E1508]);
}

void DecodeHyundaiEngine1517(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1517]);
}
void DecodeHyundaiEngine1518(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1518]);
}
void DecodeHyundaiEngine1522(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1522]);
}
void DecodeHyundaiEngine1523(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV2Blocks()[E1523]);
}

void DecodeHyundaiEngine1514(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV1Blocks()[E1514]);
}
void DecodeHyundaiEngine1515(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV1Blocks()[E1515]);
}
void DecodeHyundaiEngine1516(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, MidEngineV1Blocks()[E1516]);
}

void DecodeHyundaiEngine1519(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, LargeEngineV1Blocks()[E1519]);
}
void DecodeHyundaiEngine1520(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, LargeEngineV1Blocks()[E1520]);
}
void DecodeHyundaiEngine1521(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, LargeEngineV1Blocks()[E1521]);
}

void DecodeHyundaiEngine1581(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, EngineV3And24Blocks()[E1581]);
}
void DecodeHyundaiEngine1582(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, EngineV3And24Blocks()[E1582]);
}

std::span<const RegisteredDecoder> HyundaiDecoders() {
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
  };
  return decoders;
}

}  // namespace kovir

// ------------------------------------------------------------------------------------------------
// Diesel engines (ECU types 1583-1586): words high byte first. 1583 and 1584 share one layout
// (1584 lacks 1583's row 35 and scales rows 1 and 25 by 150.1 instead of 212.5); 1585 and 1586
// are built alike, but their bytes, constants and rows differ throughout.

namespace kovir {

namespace {

// P[k] * 100 / 255, the diesel layouts' most common value.
constexpr RowFormula Percent(int k) { return ByteRow(0, k).Times(100).Over(255); }

enum DieselSmall : std::size_t { E1583, E1584 };

const std::vector<std::vector<RowBlock>>& DieselSmallBlocks() {
  using Line = LayoutLine<2>;
  static const auto family = FamilyBlocks<2>(
      std::vector<Line>{
          // Columns: 1583, 1584.
          {0x01, {0, 0}, {Percent(6)}},
          {0x01, {1, No}, {P(7).Scale(212.5L).Over(255)}},
          {0x01, {No, 1}, {P(7).Scale(150.1L).Over(255)}},
          {0x01, {2, 2}, ForEachPosition({8, 10}, Percent(0))},
          {0x01, {4, 4}, {P(11).Times(3500).Over(255)}},
          {0x01, {5, 5}, {P(13).Scale(202.1L).Over(255).Sub(51)}},
          {0x01, {6, 6}, ForEachMask(14, {0x40, 0x08, 0x02, 0x01})},
          {0x01, {10, 10}, ForEachMask(15, {0x80, 0x20, 0x01})},
          {0x01, {13, 13}, ForEachPosition({16, 17}, P(0).Times(5000).Over(255))},
          {0x01, {15, 15}, {Bit(18, 0x01), Bit(19, 0x01)}},
          {0x01, {17, 17}, {Percent(20)}},
          {0x01, {18, 18}, {P(21).Scale(20.8L).Over(255)}},
          {0x01, {19, 19}, {P(22).Times(300).Over(255)}},
          {0x01, {20, 20}, {P(23).Scale(997.6L).Over(255)}},
          {0x01, {21, 21}, {Bit(24, 0x01), Bit(25, 0x01)}},
          {0x01, {23, 23}, {Percent(28)}},
          {0x01, {24, 24}, {Bit(34, 0x01)}},
          {0x01, {25, No}, {P(35).Scale(212.5L).Over(255)}},
          {0x01, {No, 25}, {P(35).Scale(150.1L).Over(255)}},
          {0x02, {26, 26}, {Percent(7)}},
          {0x02, {27, 27}, {P(8).Times(5000).Over(255)}},
          {0x02, {28, 28}, {Percent(11)}},
          {0x02, {29, 29}, {P(15).Times(5000).Over(255)}},
          {0x02, {30, 30}, {P(16).Times(64).Over(256).Sub(32)}},
          {0x02, {31, 31}, {P(17).Times(1201).Over(255)}},
          {0x02, {32, 32}, {Percent(18)}},
          {0x02, {33, 33}, {P(19)}},
          {0x04, {34, 34}, {Percent(6)}},
          {0x04, {35, No}, {Bit(15, 0x01)}},
          {0x04, {36, 35}, {P(16).Scale(3275.7L).Over(255)}},
          {0x04, {37, 36}, {P(32).Times(64).Over(256).Sub(34)}},
          {0x04, {38, 37}, {Bit(34, 0x02)}},
          {0x05, {39, 38}, {SignedByteRow(0, 36, RowForm::S255)}},
          {0x05, {40, 39}, {Percent(41)}},
          {0x05, {41, 40}, ForEachPosition({44, 45}, P(0).Times(600).Over(255).Sub(101))},
          {0x05, {43, 42}, {Bit(46, 0x01)}},
          {0x06, {44, 43}, {Bit(6, 0x01), Bit(23, 0x01)}},
          {0x06, {46, 45}, ForEachPosition({25, 26}, Percent(0))},
          {0x07, {48, 47}, {Bit(10, 0x01)}},
          {0x11, {49, 48}, {WordRow(0, 2)}},
          {0x17, {50, 49}, {WordRow(0, 2).Scale(99.9L).Over(65535)}},
      },
      {0x01, 0x02, 0x04, 0x05, 0x06, 0x07, 0x11, 0x17});
  return family;
}

constexpr std::initializer_list<std::uint8_t> DieselLargeLocalIds = {
    0x01, 0x02, 0x03, 0x04, 0x06, 0x07, 0x0B, 0x0F, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x27};

const std::vector<RowBlock>& Diesel1585Blocks() {
  using Line = LayoutLine<1>;
  static const auto family = FamilyBlocks<1>(
      std::vector<Line>{
          {0x01, {0}, ForEachPosition({6, 8, 10}, Percent(0))},
          {0x01, {3}, {P(11).Times(3500).Over(255)}},
          {0x01, {4}, ForEachPosition({12, 13}, P(0).Times(213).Over(255).Sub(51))},
          {0x01, {6}, ForEachMask(14, {0x80, 0x20, 0x04, 0x01})},
          {0x01, {10}, ForEachMask(15, {0x40, 0x02, 0x01})},
          {0x01, {13}, ForEachPosition({16, 17}, P(0).Times(5000).Over(255))},
          {0x01, {15}, {Bit(18, 0x01)}},
          {0x01, {16}, {Percent(19)}},
          {0x01, {17}, {P(21).Scale(25.8L).Over(255)}},
          {0x01, {18}, {P(22).Times(300).Over(255)}},
          {0x01, {19}, {P(23).Times(1000).Over(255)}},
          {0x01, {20}, {Bit(24, 0x01), Bit(25, 0x01), Bit(26, 0x01)}},
          {0x01, {23}, {P(27).Times(10)}},
          {0x01, {24}, {Percent(28)}},
          {0x01, {25}, {P(29).Times(213).Over(255).Sub(51)}},
          {0x01, {26}, {ByteRow(0, 32).Masked(0x0F)}},
          {0x01, {27}, {Bit(33, 0x01), Bit(34, 0x01)}},
          {0x01, {29}, {P(35).Times(2000001).Over(255)}},
          {0x02, {30}, {P(6).Times(6000).Over(255)}},
          {0x02, {31}, {Percent(7)}},
          {0x02, {32}, {P(8).Scale(586.9L).Over(255).Sub(57.89L)}},
          {0x02, {33}, {P(8).Times(5000).Over(255)}},
          {0x02, {34}, {Percent(10)}},
          {0x02, {35}, {P(13).Times(5000).Over(255)}},
          {0x02, {36}, {Percent(14)}},
          {0x02, {37}, {P(15).Times(5000).Over(255)}},
          {0x02, {38}, {P(16).Times(64).Over(256).Sub(32)}},
          {0x02, {39}, {P(17).Times(1201).Over(255).Add(99)}},
          {0x02, {40}, {Percent(18)}},
          {0x02, {41}, ForEachPosition({21, 23}, WordRow(0, 0).Times(110).Over(65536).Add(18))},
          {0x02, {43}, {P(25).Minus(41)}},
          {0x02, {44}, {WordRow(0, 26).Times(110).Over(65536).Add(18)}},
          {0x02, {45}, {P(28)}},
          {0x03, {46}, {P(48).Times(1201).Over(255).Add(99)}},
          {0x03, {47}, {P(50)}},
          {0x04, {48}, {Percent(6)}},
          {0x04, {49}, {P(16).Over(20)}},
          {0x04, {50}, {P(18).Times(2000).Over(256).Sub(1000)}},
          {0x04, {51}, {Bit(24, 0x01), Bit(28, 0x01)}},
          {0x04, {53}, {P(32).Times(64).Over(256).Sub(32)}},
          {0x04, {54}, {Percent(33)}},
          {0x06, {55}, {P(33).Times(7843)}},
          {0x06, {56}, {WordRow(0, 35).Over(10).Sub(274)}},
          {0x07, {57}, ForEachPosition({14, 15, 16, 18, 19}, Percent(0))},
          {0x07, {62}, ForEachPosition({23, 25, 27}, WordRow(0, 0).Times(100).Over(65535))},
          {0x07, {65}, {WordRow(0, 29).Times(2560).Over(65535).Sub(1281)}},
          {0x07, {66}, {P(31).Times(20).Over(255).Sub(10)}},
          {0x07, {67}, ForEachPosition({32, 34, 36}, WordRow(0, 0).Times(100).Over(65535))},
          {0x0B, {70}, {L32Row(0, 2)}},
          {0x0F, {71}, {P(2)}},
          {0x17, {72}, {P(2).Scale(99.6L).Over(255)}},
          {0x18, {73}, {P(2)}},
          {0x19, {74}, {Percent(2)}},
          {0x1A, {75}, {Percent(2)}},
          {0x1B, {76}, {WordRow(0, 2).Over(2)}},
          {0x27, {77}, ForEachMask(6, {0x08, 0x04})},
          {0x27, {79}, {s16(WordRow(0, 8)).Scale(3276.7L).Over(32767)}},
          {0x27, {80}, {WordRow(0, 10).Scale(65.54L).Over(65535).Add(6)}},
          {0x27, {81}, {WordRow(0, 12).Over(2).Sub(41)}},
          {0x27, {82}, {P(14), P(15)}},
          {0x27, {84}, {P(16).Scale(12.75L).Over(255)}},
          {0x27, {85}, {WordRow(0, 22).Times(100).Over(65535)}},
          {0x27, {86}, {WordRow(0, 24).Times(6403).Over(65535)}},
          {0x27, {87}, ForEachMask(28, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x27, {93}, ForEachMask(29, {0x02, 0x01})},
      },
      DieselLargeLocalIds);
  return family[0];
}

const std::vector<RowBlock>& Diesel1586Blocks() {
  using Line = LayoutLine<1>;
  static const auto family = FamilyBlocks<1>(
      std::vector<Line>{
          {0x01, {0}, {Percent(6)}},
          {0x01, {1}, {P(7).Times(2000001).Over(255)}},
          {0x01, {2}, {P(9).Times(3276).Over(255)}},
          {0x01, {3}, {Percent(10)}},
          {0x01, {4}, {P(11).Times(3500).Over(255)}},
          {0x01, {5}, ForEachPosition({12, 13}, P(0).Times(213).Over(255).Sub(51))},
          {0x01, {7}, ForEachMask(14, {0x80, 0x20, 0x04, 0x01})},
          {0x01, {11}, ForEachMask(15, {0x40, 0x08, 0x02, 0x01})},
          {0x01, {15}, ForEachPosition({16, 17}, P(0).Times(5000).Over(255))},
          {0x01, {17}, {Bit(18, 0x01)}},
          {0x01, {18}, ForEachPosition({19, 20}, Percent(0))},
          {0x01, {20}, {P(21).Scale(25.8L).Over(255)}},
          {0x01, {21}, {P(22).Times(300).Over(255)}},
          {0x01, {22}, {P(23).Times(1000).Over(255)}},
          {0x01, {23}, {Bit(24, 0x01), Bit(25, 0x01)}},
          {0x01, {25}, {P(27).Times(3500).Over(255)}},
          {0x01, {26}, {Percent(28)}},
          {0x01, {27}, {P(29).Times(213).Over(255).Sub(51)}},
          {0x01, {28}, {ByteRow(0, 32).Masked(0x0F)}},
          {0x01, {29}, {Bit(33, 0x01), Bit(34, 0x01)}},
          {0x02, {31}, {P(6).Times(6000).Over(255)}},
          {0x02, {32}, {Percent(7)}},
          {0x02, {33}, {P(8).Times(5000).Over(255)}},
          {0x02, {34}, {Percent(10)}},
          {0x02, {35}, ForEachPosition({12, 13}, P(0).Times(5000).Over(255))},
          {0x02, {37}, {Percent(14)}},
          {0x02, {38}, {P(16).Times(64).Over(256).Sub(32)}},
          {0x02, {39}, ForEachPosition({21, 23}, WordRow(0, 0).Times(110).Over(65536).Add(18))},
          {0x02, {41}, {P(25).Minus(41)}},
          {0x02, {42}, {WordRow(0, 26).Times(110).Over(65536).Add(18)}},
          {0x02, {43}, {P(28)}},
          {0x03, {44}, {P(48).Times(1201).Over(255).Add(99)}},
          {0x04, {45}, {Percent(6)}},
          {0x04, {46}, {P(7).Times(5000).Over(255)}},
          {0x04, {47}, {P(8).Times(213).Over(255).Sub(51)}},
          {0x04, {48}, {P(9).Times(1000).Over(255)}},
          {0x04, {49}, {P(13).Times(2000001).Over(255)}},
          {0x04, {50}, {P(16).Over(20)}},
          {0x04, {51}, {Percent(17)}},
          {0x04, {52}, {P(18).Times(2000).Over(256).Sub(1000)}},
          {0x04, {53}, {Percent(19)}},
          {0x04, {54}, {Bit(27, 0x01), Bit(28, 0x01)}},
          {0x04, {56}, {P(29).Times(213).Over(255).Sub(51)}},
          {0x04, {57}, {P(32).Times(64).Over(256).Sub(32)}},
          {0x04, {58}, {Percent(33)}},
          {0x06, {59}, {Bit(6, 0x01), Bit(11, 0x01), Bit(13, 0x01), Bit(14, 0x01), Bit(15, 0x01)}},
          {0x06, {64}, ForEachPosition({16, 17}, P(0).Times(200).Over(255).Sub(101))},
          {0x06, {66}, {P(20).Times(7500).Over(255)}},
          {0x06, {67}, {P(28).Times(200).Over(255).Sub(101)}},
          {0x07, {68}, {Percent(9)}},
          {0x07, {69}, {P(13).Times(5000).Over(255)}},
          {0x07, {70}, ForEachPosition({14, 15, 16, 17, 18, 19, 20}, Percent(0))},
          {0x07, {77}, {P(22).Times(5000).Over(255)}},
          {0x0B, {78}, {L32Row(0, 2)}},
          {0x0F, {79}, {P(2)}},
          {0x17, {80}, {P(2).Scale(99.6L).Over(255)}},
          {0x18, {81}, {Percent(2)}},
          {0x19, {82}, {Percent(2)}},
          {0x1A, {83}, {Percent(2)}},
          {0x1B, {84}, {WordRow(0, 2).Over(2)}},
          {0x27, {85}, ForEachMask(6, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x27, {93}, ForEachMask(7, {0x04, 0x02, 0x01})},
          {0x27, {96}, {s16(WordRow(0, 8)).Scale(3276.7L).Over(32767)}},
          {0x27, {97}, {WordRow(0, 10).Scale(65.54L).Over(65535).Add(6)}},
          {0x27, {98}, {WordRow(0, 12).Over(2).Sub(41)}},
          {0x27, {99}, {P(14), P(15)}},
          {0x27, {101}, {P(16).Scale(12.75L).Over(255)}},
          {0x27, {102}, {s16(WordRow(0, 18)).Scale(1277.964119L).Over(32767)}},
          {0x27, {103}, {WordRow(0, 20).Scale(314.6L).Over(65535)}},
          {0x27, {104}, {P(26)}},
          {0x27, {105}, ForEachMask(27, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x27, {113}, ForEachMask(30, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
      },
      DieselLargeLocalIds);
  return family[0];
}

}  // namespace

void DecodeHyundaiEngine1583(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, DieselSmallBlocks()[E1583]);
}
void DecodeHyundaiEngine1584(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, DieselSmallBlocks()[E1584]);
}
void DecodeHyundaiEngine1585(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Diesel1585Blocks());
}
void DecodeHyundaiEngine1586(DecoderContext& c, const Answer& a) {
  DecodeHyundaiEngineAnswer(c, a, Diesel1586Blocks());
}

std::span<const RegisteredDecoder> HyundaiDieselDecoders() {
  static const std::vector<RegisteredDecoder> decoders = {
      {"DecodeHyundaiEngine1583", DecodeHyundaiEngine1583, DieselSmallBlocks()[E1583]},
      {"DecodeHyundaiEngine1584", DecodeHyundaiEngine1584, DieselSmallBlocks()[E1584]},
      {"DecodeHyundaiEngine1585", DecodeHyundaiEngine1585, Diesel1585Blocks()},
      {"DecodeHyundaiEngine1586", DecodeHyundaiEngine1586, Diesel1586Blocks()},
  };
  return decoders;
}

}  // namespace kovir
