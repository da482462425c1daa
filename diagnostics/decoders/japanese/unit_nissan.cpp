#include "diagnostics/decoders/japanese/unit_nissan.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// ---------------------------------------------------------------------------------------------
// Engines 1100, 1101, 1102: one data identifier per 62 answer, its data bytes b[3] and b[4].
// ---------------------------------------------------------------------------------------------

// The value of an identifier reads b[3] (and b[4]); the row is set per ECU type.
constexpr RowFormula B3 = ByteRow(0, 3);
constexpr RowFormula W3 = WordRow(0, 3);
constexpr RowFormula S8 = SignedByteRow(0, 3, RowForm::S256);
constexpr RowFormula S16 = SignedWordRow(0, 3, RowSource::Word);
// c - b[3], exact.
constexpr RowFormula Minus(std::int32_t c) { return B3.Plus(-c).Times(-1); }

// Speed from a word in hundredths of a metre per second, multiplied in the order the ECU's
// documentation writes it.
std::optional<long double> WordHundredthsTimes3_6(const Answer& a) {
  return a.W(3) * 0.01L * 3.6L;
}

// Bit 5 of b[3], as 0 or 1: the upper bit of the two-bit field at bits 4-5.
std::optional<long double> Flag130BBit5(const Answer& a) { return (a.b(3) & 48) >> 5; }

// One line of the data-identifier table: `count` consecutive identifiers from `identifier`
// with the same value, into consecutive rows from the first row of each engine.
struct EngineEntry {
  std::uint16_t identifier;
  RowFormula value;
  std::int16_t row1100;
  std::int16_t row1102;  // NoRow: ECU type 1102 ignores the identifier
  std::uint8_t count = 1;
};
constexpr std::int16_t NoRow = -1;

// Identifier, value, row of 1100, row of 1102, number of consecutive identifiers.
const std::vector<EngineEntry>& EngineIdentifiers() {
  static const std::vector<EngineEntry> entries = [] {
    std::vector<EngineEntry> e = {
        // Group 11: one data byte b[3].
        {0x1101, B3.Plus(-50), 0, 0},
        {0x1102, B3.Times(2), 1, 1},
        {0x1103, B3.Scale(0.08L), 2, 2},
        {0x1105, B3.Scale(0.02L), 3, 3},
        {0x1106, B3.Plus(-50), 4, 4},
        {0x1107, Minus(50), 5, 5},
        {0x1108, Minus(70), 6, 6},
        {0x1109, Minus(80), 7, 7},
        {0x110A, Minus(110), 8, 8},
        {0x110B, B3.Scale(0.5L), 9, NoRow},
        {0x110C, B3.Scale(0.5L), 10, 9},
        {0x110D, B3.Scale(12.5L), 11, 10},
        {0x110E, B3.Scale(0.02L), 12, NoRow},
        {0x110F, B3, 13, NoRow},
        {0x1110, B3.Scale(0.5L), 14, 11},
        {0x1112, B3.Scale(0.5L), 15, 12},
        {0x1113, B3.Scale(0.04L), 16, 13},
        {0x1114, B3.Scale(0.04L), 17, NoRow},
        {0x1115, B3.Scale(0.02L), 18, 14, 2},
        {0x1117, B3.Times(100).Over(256), 20, 16},
        {0x1118, B3.Scale(0.01L), 21, 17},
        {0x1119, B3.Scale(0.01L), 22, NoRow},
        {0x111A, B3.Scale(0.01L), 23, 18},
        {0x111B, B3.Scale(0.01L), 24, NoRow},
        {0x111C, B3.Scale(0.02L), 25, 19},
        {0x111D, B3.Scale(0.02L), 26, NoRow},
        {0x111E, B3.Scale(0.35L), 27, 20},
        {0x1121, B3.Scale(0.02L), 28, 21},
        {0x1122, B3.Scale(0.02L), 29, NoRow},
        {0x1123, B3.Over(100), 30, 22},
        {0x1124, B3.Over(100), 31, NoRow},
        {0x1125, B3.Over(100), 32, 23},
        {0x1126, B3.Over(100), 33, NoRow},
        {0x1127, B3, 34, NoRow, 2},
        {0x1129, B3.Scale(0.02L), 36, 24, 2},
        {0x112B, B3, 38, 26},
        {0x112D, S8, 39, 27},
        {0x112E, B3.Scale(12.5L), 40, 28},
        {0x112F, B3, 41, NoRow},
        {0x1130, B3.Scale(0.5L), 42, 29},
        {0x1131, Minus(50), 43, 30},
        {0x1132, Minus(60), 44, 31},
        {0x1133, Minus(110), 45, 32},
        {0x1134, B3.Times(256), 46, 33},
        {0x1135, B3.Scale(0.5L).Add(-64), 47, 34},
        {0x1136, B3.Plus(-128), 48, 35},
        {0x1137, B3.Plus(-128), 49, NoRow},
        {0x1138, B3.Times(100).Over(256), 50, 36},
        {0x1139, B3.Times(100).Over(256), 51, NoRow},
        {0x113A, B3.Scale(0.5L).Add(-64), 52, 37},
        {0x113B, B3.Plus(-128), 53, 38},
        {0x113C, Minus(112), 54, 39, 2},
        {0x1144, B3, 56, 41},
        {0x1146, B3, 57, 42},
        {0x1147, B3.Plus(-100), 58, 43, 2},
        {0x114E, B3.Scale(0.4L), 60, 45},
        {0x114F, B3.Scale(0.4L), 61, NoRow},
        {0x1150, B3.Times(10), 62, 46},
        {0x1157, B3, 63, NoRow},
        {0x115B, B3.Scale(0.75L), 64, NoRow},
        {0x115C, B3.Times(4).Add(-512), 65, NoRow},
        {0x115F, B3.Times(200).Over(256), 66, NoRow},
        {0x1161, B3.Times(200).Over(256), 67, NoRow},
        {0x1162, Minus(60), 68, 47},
        {0x1163, B3.Scale(0.5L).Add(-64), 69, NoRow},
        {0x1164, B3.Scale(0.5L).Add(-64), 70, 48, 2},
        {0x1167, B3.Scale(0.75L).Add(-48), 72, NoRow},
        {0x1168, B3, 73, NoRow},
        {0x116A, B3.Scale(0.75L).Add(-48), 74, NoRow},
        {0x116B, B3.Times(100).Over(255), 75, NoRow},
        {0x116D, B3.Scale(0.39L), 76, NoRow},
        {0x116E, B3.Scale(0.0049L).Add(-0.07L), 77, NoRow, 2},
        {0x1170, B3.Scale(0.4165L), 79, NoRow},
        {0x1171, B3.Times(5).Over(255), 80, NoRow},
        {0x1172, B3.Scale(0.05L), 81, NoRow},
        {0x1173, B3.Times(5).Over(255), 82, NoRow},
        {0x1174, S8, 83, 50},
        {0x1175, B3.Times(5).Over(255), 84, NoRow, 2},
        {0x1177, B3.Scale(0.5L), 86, NoRow},
        {0x1178, B3, 87, 51},
        {0x1179, B3.Scale(0.33L).Add(-30), 88, 52, 2},
        {0x117B, B3.Scale(0.5L), 90, 54, 2},
        {0x117D, B3.Scale(0.026L), 92, 56},
        {0x117E, B3.Scale(0.026L), 93, NoRow},
        {0x117F, B3, 94, 57},
        {0x1181, B3.Scale(0.75L), 95, NoRow},
        {0x1182, B3.Scale(0.02L), 96, 58},
        {0x1183, B3, 97, NoRow},
        {0x1184, B3, 98, 59},
        {0x1185, B3.Over(255), 99, 60},
        {0x1187, B3.Times(20), 100, NoRow},
        {0x118A, B3, 101, 61, 2},
        {0x118C, Minus(80), 103, 63},
        {0x118F, B3, 104, NoRow},

        // Group 12: two data bytes, w = b[3] * 256 + b[4].
        {0x1201, W3.Scale(12.5L), 105, 64},
        {0x1202, W3.Scale(12.5L), 106, NoRow},
        {0x1203, W3, 107, 65},
        {0x1204, W3.Scale(0.005L), 108, 66},
        {0x1205, W3.Scale(0.005L), 109, NoRow},
        {0x1206, W3.Scale(0.01L), 110, 67},
        {0x1207, W3.Scale(0.01L), 111, NoRow},
        {0x1208, W3.Over(2048), 112, 68},
        {0x1209, HookRow(0, 3, 4, WordHundredthsTimes3_6), 113, 69},
        {0x120D, W3.Scale(0.005L), 114, 70, 4},
        {0x1211, W3.Scale(12.8L), 118, NoRow, 3},
        {0x1214, W3.Scale(0.005L), 121, 74, 2},
        {0x1216, S16.Over(512), 123, NoRow, 2},
        {0x1219, W3, 125, 76},
        {0x121B, W3.Over(2048), 126, 77, 2},
        {0x121F, W3.Scale(0.005L), 128, NoRow},
        {0x1221, W3.Scale(0.005L), 129, 79, 3},
        {0x1225, W3.Scale(0.005L), 132, 82},
        {0x1226, W3.Scale(0.005L), 133, NoRow},
        {0x1227, W3.Scale(0.11L), 134, NoRow},
        {0x1228, W3.Over(4), 135, NoRow},
        {0x122A, W3.Scale(0.05625L), 136, 83, 2},
        {0x122D, W3.Times(3200).Over(32768), 138, 85, 4},
        {0x1232, W3.Scale(0.001518L), 142, NoRow},
        {0x1246, W3.Times(5), 143, 89},
        {0x1249, S16.Scale(0.002L), 144, NoRow, 2},
        {0x124B, W3.Times(5), 146, NoRow, 2},
        {0x124D, W3.Scale(0.5L).Add(-16384), 148, NoRow, 2},
        {0x1257, W3.Scale(0.03125L), 150, NoRow},
        {0x1258, S16.Scale(0.78125L), 151, NoRow},
        {0x125A, S16.Scale(0.0048L), 152, NoRow, 2},
        {0x125D, S16.Scale(0.0055L), 154, NoRow, 2},
        {0x1261, S16.Scale(0.046875L), 156, NoRow},
        {0x1263, S16.Times(64).Over(32768), 157, 90},
        {0x1264, W3, 158, 91},
        {0x126A, W3.Scale(0.1L), 159, 92},
        {0x1277, W3.Times(5), 160, 93, 2},
        {0x1279, W3.Scale(0.001L), 162, 95},
        {0x1279, W3.Times(5), 163, 96},
        {0x127D, W3, 164, 97},
        {0x127F, W3.Times(5), 165, 98},
        {0x1281, W3.Times(20), 166, 99},
        {0x1282, W3.Scale(0.00023375L), 167, 100, 2},
        {0x1284, W3.Times(10), 169, NoRow},
        {0x1285, W3.Times(1600).Over(32768).Add(-100), 170, NoRow},
        {0x1286, W3.Over(2048), 171, 102},
        {0x1288, W3, 172, 103, 2},
        {0x128A, W3.Times(5), 174, NoRow},
    };

    // Group 13: flags of b[3], one row per mask, as the bit's weight.
    auto flags = [&e](std::uint16_t identifier, int row1100, int row1102,
                      std::initializer_list<std::uint8_t> masks) {
      for (std::uint8_t mask : masks) {
        e.push_back({identifier, BitRow(0, 3, mask), static_cast<std::int16_t>(row1100++),
                     static_cast<std::int16_t>(row1102 == NoRow ? NoRow : row1102++)});
      }
    };
    const std::initializer_list<std::uint8_t> all = {1, 2, 4, 8, 16, 32, 64, 128};
    flags(0x1301, 175, 105, {1, 2, 4});
    flags(0x1302, 178, 108, all);
    flags(0x1303, 186, 116, all);
    flags(0x1304, 194, 124, all);
    flags(0x1305, 202, 132, {4, 8, 16, 32, 64, 128});
    flags(0x1306, 208, 138, all);
    flags(0x1307, 216, 146, all);
    flags(0x1308, 224, 154, {8, 16, 32, 64, 128});
    flags(0x1309, 229, 159, {1, 2, 4, 8, 16, 32});
    flags(0x130A, 235, 165, {1, 2, 4, 8, 16, 32});
    flags(0x130B, 241, 171, {1, 2, 4, 8, 16, 32});
    e.push_back({0x130B, HookRow(0, 3, 3, Flag130BBit5), 247, 177});
    flags(0x130B, 248, 178, {64, 128});
    flags(0x130C, 250, 180, all);
    flags(0x130D, 258, 188, {1, 2, 4, 8, 16, 32, 64});
    flags(0x130E, 265, 195, {1, 2, 4, 8, 16, 32});
    flags(0x130F, 271, 201, all);
    flags(0x1311, 279, 209, {1, 2, 4});
    flags(0x1312, 282, NoRow, {1, 2});
    flags(0x1313, 284, 212, {7, 8, 16});
    flags(0x1314, 287, 215, {2, 4, 8, 16, 32, 64});
    return e;
  }();
  return entries;
}

enum class EngineColumn { Row1100, Row1102 };

// The 62 blocks of one engine: one block per identifier, its entries in table order. Rows 0-3
// of 1100 are flagged received after their values when `flagFirstRows` is set.
std::vector<RowBlock> EngineBlocks(EngineColumn column, bool flagFirstRows) {
  std::vector<RowBlock> blocks;
  auto blockOf = [&blocks](std::uint16_t identifier) -> RowBlock& {
    for (RowBlock& block : blocks) {
      if (block.identifier == identifier) return block;
    }
    blocks.push_back(RowBlock{0x62, identifier, {}, -1, -1});
    return blocks.back();
  };
  for (const EngineEntry& entry : EngineIdentifiers()) {
    const int first = column == EngineColumn::Row1100 ? entry.row1100 : entry.row1102;
    if (first == NoRow) continue;
    for (int i = 0; i < entry.count; ++i) {
      RowFormula formula = entry.value;
      formula.row = static_cast<std::int16_t>(first + i);
      RowBlock& block = blockOf(static_cast<std::uint16_t>(entry.identifier + i));
      block.rows.push_back(formula);
      if (flagFirstRows && formula.row <= 3) {
        block.receivedFirst = formula.row;
        block.receivedLast = formula.row;
      }
    }
  }
  return blocks;
}

const std::vector<RowBlock>& Engine1100Blocks() {
  static const std::vector<RowBlock> blocks = EngineBlocks(EngineColumn::Row1100, true);
  return blocks;
}

// The CAN engine: the rows of 1100, nothing flagged, and identifiers 1175 and 1176 in percent.
const std::vector<RowBlock>& Engine1101Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b = EngineBlocks(EngineColumn::Row1100, false);
    for (RowBlock& block : b) {
      if (block.identifier != 0x1175 && block.identifier != 0x1176) continue;
      for (RowFormula& formula : block.rows) formula.factor = 100;
    }
    return b;
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine1102Blocks() {
  static const std::vector<RowBlock> blocks = EngineBlocks(EngineColumn::Row1102, false);
  return blocks;
}

// The E3 listing: whole records only, and an empty answer empties the shown list.
void ListTroubleCodesE3(DecoderContext& context, const Answer& answer) {
  ListTroubleCodes(context, answer, WithoutEmptyLine);
}

// 62 answers of the groups 11, 12 and 13 only.
void DecodeEngineData(DecoderContext& context, const Answer& answer,
                      std::span<const RowBlock> blocks) {
  const std::uint8_t group = answer.b(1);
  if (group == 0x11 || group == 0x12 || group == 0x13) DecodeBlocks(context, answer, blocks);
}

}  // namespace

void DecodeNissanEngine1100(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x62) DecodeEngineData(context, answer, Engine1100Blocks());
  if (answer.b(0) == 0xE3) ListTroubleCodesE3(context, answer);
}

void DecodeNissanEngine1102(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x62) DecodeEngineData(context, answer, Engine1102Blocks());
  if (answer.b(0) == 0xE3) ListTroubleCodesE3(context, answer);
}

void DecodeNissanEngine1101(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x62) DecodeEngineData(context, answer, Engine1101Blocks());
  if (answer.b(0) == 0x57) ListTroubleCodes57(context, answer);
}

namespace {

// ---------------------------------------------------------------------------------------------
// CVT gearboxes 1110 and 1111: blocks 61 01 (and 61 02 of 1111) at fixed byte positions.
// ---------------------------------------------------------------------------------------------

// The temperature curve of 1110 row 20 over b[31]; the powers are exact, the products and the
// sum are taken in the order written.
std::optional<long double> Gearbox1110Temperature(const Answer& a) {
  const long double x = a.b(31);
  const long double x2 = x * x;
  const long double x3 = x2 * x;
  const long double x4 = x3 * x;
  const long double x5 = x4 * x;
  return 2.344e-09L * x5 - 1.387e-06L * x4 + 0.0003193L * x3 - 0.03501L * x2 + 2.302L * x -
         36.6L;
}

const std::vector<RowBlock>& Gearbox1110Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 59};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 31).Plus(-32).Times(5).Over(9));
    r.push_back(ByteRow(1, 18).Scale(0.01L));
    r.push_back(ByteRow(2, 16).Times(32));
    r.push_back(ByteRow(3, 11).Times(20).Over(255));
    r.push_back(ByteRow(4, 10).Times(5).Over(510));
    r.push_back(ByteRow(5, 12));
    r.push_back(ByteRow(6, 4));
    r.push_back(ByteRow(7, 5));
    r.push_back(ByteRow(8, 6).Times(32));
    r.push_back(ByteRow(9, 7).Times(32));
    r.push_back(ByteRow(10, 8).Times(5).Over(255));
    r.push_back(ByteRow(11, 9).Times(5).Over(255));
    r.push_back(ByteRow(12, 14).Times(32));
    r.push_back(ByteRow(13, 15).Times(32));
    r.push_back(SignedByteRow(14, 17, RowForm::S255));
    r.push_back(SignedByteRow(15, 19, RowForm::S255).Scale(0.031L));
    r.push_back(ByteRow(16, 20).Times(8).Over(255));
    r.push_back(ByteRow(17, 28).Over(64));
    r.push_back(ByteRow(18, 29).Scale(0.025L));
    r.push_back(ByteRow(19, 30).Scale(0.025L));
    r.push_back(HookRow(20, 31, 31, Gearbox1110Temperature));
    r.push_back(ByteRow(21, 32).Times(32));
    r.push_back(ByteRow(22, 33).Scale(0.01L));
    r.push_back(ByteRow(23, 34).Plus(-30));
    r.push_back(ByteRow(24, 35).Plus(-30));
    r.push_back(SignedByteRow(25, 36, RowForm::S255).Scale(0.01L));
    r.push_back(ByteRow(26, 37).Scale(0.025L));
    r.push_back(ByteRow(27, 38).Scale(0.025L));
    for (int i = 0; i < 6; ++i) r.push_back(WordRow(28 + i, 42 + 2 * i).Scale(0.001L));
    r.push_back(SignedWordRow(34, 70, RowSource::Word).Scale(0.01L));
    r.push_back(ByteRow(35, 73).Times(32));
    AddAllBitRows(r, 36, 55);
    AddBitRows(r, 44, 56, {1, 2, 4, 8, 16, 32, 128});
    AddBitRows(r, 51, 57, {1, 16, 64});
    AddBitRows(r, 54, 58, {16});
    r.push_back(ByteRow(55, 64));
    r.push_back(ByteRow(56, 65).Plus(1));
    r.push_back(ByteRow(57, 67));
    AddBitRows(r, 58, 72, {32});
    r.push_back(ByteRow(59, 76));
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

}  // namespace

void DecodeNissanGearbox1110(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x61) DecodeBlocks(context, answer, Gearbox1110Blocks());
  if (answer.b(0) == 0x57) ListTroubleCodes57(context, answer);
}

std::span<const RegisteredDecoder> NissanDecoders() {
  static const std::array<RegisteredDecoder, 4> decoders = {{
      {"DecodeNissanEngine1100", DecodeNissanEngine1100, Engine1100Blocks()},
      {"DecodeNissanEngine1101", DecodeNissanEngine1101, Engine1101Blocks()},
      {"DecodeNissanEngine1102", DecodeNissanEngine1102, Engine1102Blocks()},
      {"DecodeNissanGearbox1110", DecodeNissanGearbox1110, Gearbox1110Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
