#include "diagnostics/decoders/japanese/unit_nissan.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// ---------------------------------------------------------------------------------------------
// Forms several Nissan units share.
// ---------------------------------------------------------------------------------------------

// Rows from `firstRow` on: the listed bits of b[k] as 0 or 1, in the order given.
void AddBitsOf(std::vector<RowFormula>& rows, int firstRow, int k,
               std::initializer_list<int> bits) {
  for (int bit : bits) rows.push_back(BitNumberRow(firstRow++, k, bit));
}

// 62 answers given as (identifier, row formula) in table order: one block per identifier, its
// rows in the order listed; with `flagRows` every row is flagged received after its value.
struct DataRow {
  std::uint16_t identifier;
  RowFormula formula;
};
std::vector<RowBlock> DataBlocks(std::span<const DataRow> table, bool flagRows) {
  std::vector<RowBlock> blocks;
  for (const DataRow& entry : table) {
    RowBlock* block = nullptr;
    for (RowBlock& b : blocks) {
      if (b.identifier == entry.identifier) block = &b;
    }
    if (block == nullptr) {
      block = &blocks.emplace_back(RowBlock{0x62, entry.identifier, {}, -1, -1});
    }
    block->rows.push_back(entry.formula);
    if (flagRows) {
      const std::int16_t row = entry.formula.row;
      if (block->receivedFirst < 0 || row < block->receivedFirst) block->receivedFirst = row;
      if (row > block->receivedLast) block->receivedLast = row;
    }
  }
  return blocks;
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Engines 1100, 1101, 1102: one data identifier per 62 answer, its data bytes b[3] and b[4].
// ---------------------------------------------------------------------------------------------

// The value of an identifier reads b[3] (and b[4]); the row is set per ECU type.
constexpr RowFormula B3 = ByteRow(0, 3);
constexpr RowFormula W3 = WordRow(0, 3);
constexpr RowFormula S8 = SignedByteRow(0, 3, RowForm::S256);
constexpr RowFormula S16 = SignedWordRow(0, 3, RowSource::Word);

// w * 0.01 * 3.6: two fractional factors, applied one after the other in extended precision.
std::optional<long double> WordHundredthsTimes3_6(const Answer& a) {
  return a.W(3) * 0.01L * 3.6L;
}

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
        {0x1107, B3.SubtractedFrom(50), 5, 5},
        {0x1108, B3.SubtractedFrom(70), 6, 6},
        {0x1109, B3.SubtractedFrom(80), 7, 7},
        {0x110A, B3.SubtractedFrom(110), 8, 8},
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
        {0x1131, B3.SubtractedFrom(50), 43, 30},
        {0x1132, B3.SubtractedFrom(60), 44, 31},
        {0x1133, B3.SubtractedFrom(110), 45, 32},
        {0x1134, B3.Times(256), 46, 33},
        {0x1135, B3.Scale(0.5L).Add(-64), 47, 34},
        {0x1136, B3.Plus(-128), 48, 35},
        {0x1137, B3.Plus(-128), 49, NoRow},
        {0x1138, B3.Times(100).Over(256), 50, 36},
        {0x1139, B3.Times(100).Over(256), 51, NoRow},
        {0x113A, B3.Scale(0.5L).Add(-64), 52, 37},
        {0x113B, B3.Plus(-128), 53, 38},
        {0x113C, B3.SubtractedFrom(112), 54, 39, 2},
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
        {0x1162, B3.SubtractedFrom(60), 68, 47},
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
        {0x118C, B3.SubtractedFrom(80), 103, 63},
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
    e.push_back({0x130B, B3.Field(48, 5), 247, 177});  // bit 5 of b[3] as 0 or 1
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

// The temperature curve of 1110 row 20 over b[31], highest power first.
constexpr std::array<long double, 6> Gearbox1110Temperature = {
    2.344e-09L, -1.387e-06L, 0.0003193L, -0.03501L, 2.302L, -36.6L};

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
    r.push_back(PolynomialRow(20, 31, Gearbox1110Temperature));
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

namespace {

const std::vector<RowBlock>& Gearbox1111Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 87};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 4));
    r.push_back(ByteRow(1, 5));
    r.push_back(ByteRow(2, 6).Times(32));
    r.push_back(ByteRow(3, 7).Times(32));
    r.push_back(ByteRow(4, 8).Times(5).Over(255));
    r.push_back(ByteRow(5, 9).Times(5).Over(255));
    r.push_back(ByteRow(6, 10).Times(5).Over(510));
    r.push_back(ByteRow(7, 11).Times(20).Over(255));
    r.push_back(ByteRow(8, 12));
    r.push_back(ByteRow(9, 13));
    r.push_back(ByteRow(10, 14).Times(32));
    r.push_back(ByteRow(11, 15).Times(64));
    r.push_back(ByteRow(12, 16).Times(32));
    r.push_back(SignedByteRow(13, 17, RowForm::S255));
    r.push_back(ByteRow(14, 18).Over(100));
    r.push_back(SignedByteRow(15, 19, RowForm::S255).Times(31).Over(1000));
    r.push_back(ByteRow(16, 20).Times(8).Over(255));
    r.push_back(ByteRow(17, 21).Times(8).Over(255));
    r.push_back(ByteRow(18, 22).Times(100).Over(255));
    r.push_back(ByteRow(19, 23).Times(8).Over(255));
    for (int i = 0; i < 4; ++i) {
      r.push_back(SignedByteRow(20 + i, 24 + i, RowForm::S255).Times(64).Over(10));
    }
    r.push_back(ByteRow(24, 28).Over(64));
    r.push_back(ByteRow(25, 29).Times(25).Over(1000));
    r.push_back(ByteRow(26, 30).Times(25).Over(1000));
    r.push_back(ByteRow(27, 31));
    r.push_back(ByteRow(28, 32).Times(32));
    r.push_back(ByteRow(29, 33).Over(100));
    r.push_back(SignedByteRow(30, 34, RowForm::S255).Plus(-30));
    r.push_back(SignedByteRow(31, 35, RowForm::S255).Plus(-30));
    r.push_back(SignedByteRow(32, 36, RowForm::S255).Over(100));
    r.push_back(ByteRow(33, 37).Times(25).Over(1000));
    r.push_back(ByteRow(34, 38).Times(25).Over(1000));
    r.push_back(SignedByteRow(35, 39, RowForm::S255).Times(2).Add(-100));
    r.push_back(SignedByteRow(36, 40, RowForm::S255).Times(2).Add(-100));
    r.push_back(ByteRow(37, 41).Times(50));
    for (int i = 0; i < 6; ++i) r.push_back(WordRow(38 + i, 42 + 2 * i).Over(1000));
    AddBitsOf(r, 44, 55, {7, 6, 5, 4, 3, 2, 1, 0});
    AddBitsOf(r, 52, 56, {7, 5, 4, 3, 2, 1, 0});
    AddBitsOf(r, 59, 57, {7, 6, 4, 3, 2, 0});
    AddBitsOf(r, 65, 58, {4, 2});
    AddBitsOf(r, 67, 59, {5, 3, 2, 1, 0});
    AddBitsOf(r, 72, 60, {5, 4, 3});
    AddBitsOf(r, 75, 61, {3, 2, 1, 0});
    AddBitsOf(r, 79, 62, {4, 1, 0});
    AddBitsOf(r, 82, 63, {4, 1});
    r.push_back(ByteRow(84, 64));
    r.push_back(ByteRow(85, 65));
    r.push_back(ByteRow(86, 66));
    r.push_back(ByteRow(87, 68));

    RowBlock block02{0x61, 0x02, {}, 88, 109};
    auto& r2 = block02.rows;
    for (int i = 0; i < 6; ++i) r2.push_back(WordRow(88 + i, 2 + 2 * i));
    for (int i = 0; i < 6; ++i) r2.push_back(SignedWordRow(94 + i, 14 + 2 * i, RowSource::Word));
    r2.push_back(ByteRow(100, 26));
    r2.push_back(ByteRow(101, 27));
    r2.push_back(ByteRow(102, 28));
    r2.push_back(SignedByteRow(103, 29, RowForm::S255));
    r2.push_back(SignedByteRow(104, 30, RowForm::S255));
    r2.push_back(SignedByteRow(105, 31, RowForm::S255));
    r2.push_back(SignedWordRow(106, 32, RowSource::Word));
    r2.push_back(SignedWordRow(107, 34, RowSource::Word));
    r2.push_back(ByteRow(108, 36));
    r2.push_back(SignedByteRow(109, 37, RowForm::S255));
    return std::vector<RowBlock>{block01, block02};
  }();
  return blocks;
}

}  // namespace

void DecodeNissanGearbox1111(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x61) DecodeBlocks(context, answer, Gearbox1111Blocks());
  if (answer.b(0) == 0x57) ListTroubleCodes57(context, answer);
}

namespace {

// ---------------------------------------------------------------------------------------------
// Electric power steering 1140, 1141, 1142.
// ---------------------------------------------------------------------------------------------

// The UDS listing of the steering, all-wheel-drive and climate units: an answer that lists no
// code shows an empty list.
void ListUdsCodes(DecoderContext& context, const Answer& answer) {
  ListUdsTroubleCodes(context, answer, WithoutEmptyLine);
}

const std::vector<RowBlock>& Steering1140Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 8};
    for (int i = 0; i <= 8; ++i) block01.rows.push_back(ByteRow(i, 2 + i));
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

const std::vector<RowBlock>& Steering1142Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 18};
    auto& r = block01.rows;
    r.push_back(WordRow(0, 2).Over(256));
    r.push_back(SignedByteRow(1, 4, RowForm::S255).Over(10));
    r.push_back(SignedWordRow(2, 5, RowSource::Word).Over(10));
    r.push_back(SignedWordRow(3, 7, RowSource::Word).Over(10));
    r.push_back(SignedByteRow(4, 9, RowForm::S255));
    r.push_back(SignedByteRow(5, 10, RowForm::S255));
    r.push_back(SignedByteRow(6, 11, RowForm::S255).Over(10));
    r.push_back(ByteRow(7, 12).Plus(-50));
    r.push_back(ByteRow(8, 13));
    r.push_back(WordRow(9, 14).Over(100));
    r.push_back(BitNumberRow(10, 16, 7));
    r.push_back(BitNumberRow(11, 16, 6));
    r.push_back(ByteRow(12, 16).ShiftMask(5, 3));
    r.push_back(ByteRow(13, 16).ShiftMask(3, 3));
    r.push_back(ByteRow(14, 16).ShiftMask(1, 3));
    r.push_back(SignedByteRow(15, 17, RowForm::S255));
    r.push_back(SignedByteRow(16, 18, RowForm::S255).Over(10));
    r.push_back(ByteRow(17, 19).Plus(-50));
    r.push_back(ByteRow(18, 20));
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

// One 16-byte group of answer 61 06 of 1141 that starts at byte p: its offsets first..last,
// 18 rows for a whole group, appended from `row` on.
void AddSteeringGroup(std::vector<RowFormula>& r, int& row, int p, int first, int last) {
  auto in = [&](int offset) { return offset >= first && offset <= last; };
  for (int offset : {0, 1}) {
    if (in(offset)) r.push_back(ByteRow(row++, p + offset));
  }
  for (int offset : {2, 3, 4}) {
    if (in(offset)) r.push_back(ByteRow(row++, p + offset).Over(10));
  }
  for (int offset : {5, 6}) {
    if (in(offset)) r.push_back(ByteRow(row++, p + offset));
  }
  if (in(7)) r.push_back(SignedByteRow(row++, p + 7, RowForm::S255));
  if (in(8)) {
    r.push_back(BitNumberRow(row++, p + 8, 7));
    r.push_back(BitNumberRow(row++, p + 8, 6));
    r.push_back(ByteRow(row++, p + 8).ShiftMask(1, 3));
  }
  for (int offset : {9, 10}) {
    if (in(offset)) r.push_back(ByteRow(row++, p + offset));
  }
  for (int offset : {11, 12}) {
    if (in(offset)) r.push_back(SignedByteRow(row++, p + offset, RowForm::S255));
  }
  for (int offset : {13, 14, 15}) {
    if (in(offset)) r.push_back(SignedByteRow(row++, p + offset, RowForm::S255).Over(10));
  }
}

const std::vector<RowBlock>& Steering1141Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, -1, -1};
    auto& r = block01.rows;
    r.push_back(WordRow(0, 2).Over(256));
    r.push_back(SignedByteRow(1, 4, RowForm::S255).Over(10));
    r.push_back(WordRow(2, 5));
    r.push_back(WordRow(3, 7));
    r.push_back(SignedByteRow(4, 9, RowForm::S255));
    r.push_back(SignedByteRow(5, 10, RowForm::S255));
    r.push_back(ByteRow(6, 11).Over(10));
    r.push_back(ByteRow(7, 12).Plus(-50));
    r.push_back(ByteRow(8, 13));
    r.push_back(WordRow(9, 14).Over(100));
    r.push_back(BitNumberRow(10, 16, 7));
    r.push_back(ByteRow(11, 16).ShiftMask(5, 3));
    r.push_back(BitNumberRow(12, 21, 7));
    r.push_back(BitNumberRow(13, 20, 7));
    r.push_back(ByteRow(14, 16).ShiftMask(5, 3));
    r.push_back(BitNumberRow(15, 22, 7));
    r.push_back(BitNumberRow(16, 22, 4));
    r.push_back(BitNumberRow(17, 22, 3));
    r.push_back(ByteRow(18, 22).ShiftMask(2, 3));
    r.push_back(BitNumberRow(19, 22, 0));
    r.push_back(SignedWordRow(20, 23, RowSource::Word).Times(155).Over(10000));
    r.push_back(SignedWordRow(21, 25, RowSource::Word).Times(155).Over(10000));
    r.push_back(BitNumberRow(22, 19, 7));
    r.push_back(ByteRow(23, 19).ShiftMask(5, 3));
    r.push_back(ByteRow(24, 20).ShiftMask(6, 3));
    r.push_back(ByteRow(25, 20).ShiftMask(4, 7));

    // Rows 26-169: the tail of a group before the answer's data, seven whole groups, and the
    // head of a last group; nothing from byte 130 on.
    RowBlock block06{0x61, 0x06, {}, -1, -1};
    int row = 26;
    AddSteeringGroup(block06.rows, row, -7, 9, 15);
    for (int p = 9; p <= 105; p += 16) AddSteeringGroup(block06.rows, row, p, 0, 15);
    AddSteeringGroup(block06.rows, row, 121, 0, 8);

    RowBlock block84{0x61, 0x84, {}, -1, -1};
    for (int i = 0; i < 20; ++i) block84.rows.push_back(BitNumberRow(170 + i, 2 + i, 7));

    RowBlock block02{0x61, 0x02, {ByteRow(198, 2)}, -1, -1};

    std::vector<RowBlock> all = {block01, block06, block84, block02};
    const std::vector<DataRow> data = {
        {0x1403, ByteRow(190, 3).Over(10)},
        {0x1404, SignedWordRow(191, 3, RowSource::Word)},
        {0x1402, ByteRow(192, 3)},
        {0x1401, ByteRow(193, 3)},
        {0x1405, SignedByteRow(194, 3, RowForm::S255)},
        {0x1406, SignedByteRow(195, 3, RowForm::S255)},
        {0x1407, SignedByteRow(196, 3, RowForm::S255).Over(10)},
        {0x1408, BitNumberRow(197, 3, 7)},
        {0x0164, ByteRow(199, 3)},
        {0x0165, ByteRow(200, 3)},
        {0x0166, ByteRow(201, 3)},
    };
    for (RowBlock& block : DataBlocks(data, false)) all.push_back(block);
    return all;
  }();
  return blocks;
}

}  // namespace

void DecodeNissanSteering1140(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x61) DecodeBlocks(context, answer, Steering1140Blocks());
  if (answer.b(0) == 0x57) ListTroubleCodes57(context, answer);
}

void DecodeNissanSteering1141(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x59) return ListUdsCodes(context, answer);
  DecodeBlocks(context, answer, Steering1141Blocks());
}

void DecodeNissanSteering1142(DecoderContext& context, const Answer& answer) {
  if (answer.b(0) == 0x61) DecodeBlocks(context, answer, Steering1142Blocks());
  if (answer.b(0) == 0x57) ListTroubleCodes57(context, answer);
}

namespace {

// ---------------------------------------------------------------------------------------------
// All-wheel drive 1150, 1151.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Awd1150Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 10};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 2).Times(12).Over(100));
    r.push_back(ByteRow(1, 5));
    r.push_back(ByteRow(2, 6));
    r.push_back(ByteRow(3, 29).ShiftMask(6, 3));
    r.push_back(WordRow(4, 21).Over(256));
    r.push_back(WordRow(5, 23).Over(256));
    r.push_back(ByteRow(6, 3));
    r.push_back(ByteRow(7, 4));
    r.push_back(ByteRow(8, 7));
    r.push_back(ByteRow(9, 8));
    r.push_back(ByteRow(10, 9));
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

const std::vector<RowBlock>& Awd1151Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 36};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 2).Times(12).Over(100));
    r.push_back(ByteRow(1, 3).Over(2));
    r.push_back(ByteRow(2, 4).Over(250));
    r.push_back(ByteRow(3, 5));
    r.push_back(ByteRow(4, 6));
    r.push_back(ByteRow(5, 7).Times(100).Over(255));
    r.push_back(ByteRow(6, 8).Times(2));
    r.push_back(ByteRow(7, 9).Times(5));
    r.push_back(ByteRow(8, 10).Over(50));
    for (int i = 0; i < 8; ++i) r.push_back(WordRow(9 + i, 11 + 2 * i).Over(256));
    AddBitsOf(r, 17, 27, {4, 5});
    AddBitsOf(r, 19, 28, {2, 3});
    r.push_back(ByteRow(21, 29).ShiftMask(1, 3));
    r.push_back(ByteRow(22, 29).ShiftMask(3, 3));
    r.push_back(ByteRow(23, 29).ShiftMask(5, 3));
    r.push_back(BitNumberRow(24, 29, 6));
    AddBitsOf(r, 25, 30, {0, 1, 2, 3, 4, 5, 6, 7});
    AddBitsOf(r, 33, 31, {0, 1});
    r.push_back(ByteRow(35, 31).ShiftMask(3, 3));
    r.push_back(BitNumberRow(36, 31, 4));
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

// Answer 61 01 and the 59 listing.
void DecodeAwd(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks) {
  if (answer.b(0) == 0x61) DecodeBlocks(context, answer, blocks);
  if (answer.b(0) == 0x59) ListUdsCodes(context, answer);
}

}  // namespace

void DecodeNissan4wd1150(DecoderContext& context, const Answer& answer) {
  DecodeAwd(context, answer, Awd1150Blocks());
}

void DecodeNissan4wd1151(DecoderContext& context, const Answer& answer) {
  DecodeAwd(context, answer, Awd1151Blocks());
}

namespace {

// ---------------------------------------------------------------------------------------------
// Climate control 1160, 1161: one parameter group per data identifier.
// ---------------------------------------------------------------------------------------------

constexpr RowFormula Byte3(int row) { return ByteRow(row, 3); }

const std::vector<RowBlock>& Climate1160Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<DataRow> t = {
        {0x0C06, Byte3(0).Plus(40)},
        {0x0C07, Byte3(1).Plus(40)},
        {0x0C08, Byte3(2).Plus(40)},
        {0x0C09, Byte3(3).Times(5)},
        {0x0C0A, Byte3(4).Plus(40)},
        {0x0C0B, Byte3(5).Plus(40)},
        {0x0C0C, Byte3(6).Plus(40)},
        {0x0C0D, Byte3(7).Plus(40)},
        {0x0C0E, Byte3(8).Times(5)},
        {0x0C0F, Byte3(9).Times(5)},
        {0x0C10, Byte3(10).Plus(100)},
        {0x0C11, ByteRow(11, 3).ShiftMask(6, 3)},
        {0x0C11, BitNumberRow(12, 3, 7)},
        {0x0C12, BitNumberRow(13, 3, 7)},
        {0x0C12, ByteRow(14, 3).ShiftMask(6, 3)},
        {0xF40D, Byte3(15)},
        // F0 12 carries a ten-bit value in u16(b[3], b[4]); its position in the word is not
        // known, the low ten bits are taken.
        {0xF012, WordRow(16, 3).Masked(0x3FF)},
        {0x1101, SignedByteRow(17, 3, RowForm::S255)},
        {0x1102, Byte3(18).Plus(-40)},
        {0x1107, Byte3(19).Over(100)},
        {0x1201, WordRow(20, 3)},
        {0x120D, WordRow(21, 3)},
        {0x1301, Byte3(22)},
        {0x1301, Byte3(23)},
        {0x1302, Byte3(24)},
        {0x1303, Byte3(25)},
        {0x130C, BitNumberRow(26, 3, 7)},
        {0x130D, BitNumberRow(27, 3, 7)},
        {0x1312, Byte3(28)},
        {0xF0D0, TripleRow(29, 3)},
        {0xD001, Byte3(30).Over(10)},
        {0xD002, BitNumberRow(31, 3, 7)},
        {0xD003, Byte3(32)},
        {0x4001, BitNumberRow(33, 3, 7)},
        {0x4002, BitNumberRow(34, 3, 7)},
        {0x4003, BitNumberRow(35, 3, 7)},
        {0x4004, Byte3(36)},
        {0x4005, BitNumberRow(37, 3, 7)},
        {0x4006, BitNumberRow(38, 3, 7)},
    };
    // 40 07: bits 7 to 0 of b[3], b[4], b[5], then bits 7 and 6 of b[6].
    int row = 39;
    for (int k = 3; k <= 5; ++k) {
      for (int bit = 7; bit >= 0; --bit) t.push_back({0x4007, BitNumberRow(row++, k, bit)});
    }
    t.push_back({0x4007, BitNumberRow(63, 6, 7)});
    t.push_back({0x4007, BitNumberRow(64, 6, 6)});
    const std::initializer_list<DataRow> rest = {
        {0x4008, Byte3(65).Plus(-40)},
        {0x4009, Byte3(66).Plus(-40)},
        {0x400A, Byte3(67).Plus(-40)},
        {0x400B, Byte3(68).Times(5)},
        {0x400C, Byte3(69).Plus(-40)},
        {0x400D, Byte3(70).Plus(-40)},
        {0x400F, Byte3(71).Plus(-40)},
        {0x4010, Byte3(72).Times(5)},
        {0x4012, Byte3(73).Plus(-100)},
        {0x4013, BitNumberRow(74, 3, 7)},
        {0x4014, ByteRow(75, 3).ShiftMask(6, 3)},
        {0xF467, Byte3(76).Plus(-40)},
        {0xF40C, WordRow(77, 3)},
        {0x4015, BitNumberRow(78, 3, 7)},
        {0x4016, ByteRow(79, 3).ShiftMask(6, 3)},
        {0x4017, BitNumberRow(80, 3, 7)},
        {0x4018, BitNumberRow(81, 3, 6)},
        {0x4032, BitNumberRow(82, 3, 0)},
        {0x4020, WordRow(83, 3)},
        {0x4027, BitNumberRow(84, 3, 7)},
        {0x4027, BitNumberRow(85, 3, 6)},
        {0x4027, BitNumberRow(86, 3, 5)},
        {0x4027, BitNumberRow(87, 3, 4)},
        {0x4027, BitNumberRow(88, 3, 3)},
        {0x4021, Byte3(89).Plus(-40)},
        {0x4022, Byte3(90).Plus(-40)},
        {0x4023, Byte3(91).Plus(-40)},
        {0x4024, Byte3(92).Plus(-40)},
        {0x4025, Byte3(93).Plus(-100)},
        {0x4026, BitNumberRow(94, 3, 7)},
        {0x4028, ByteRow(95, 3).ShiftMask(6, 3)},
        {0x402E, BitNumberRow(96, 3, 7)},
        {0x4030, BitNumberRow(97, 3, 7)},
        {0x4030, BitNumberRow(98, 3, 6)},
        {0x4030, BitNumberRow(99, 3, 5)},
        {0x4019, Byte3(100).Over(2).Add(-6)},
        {0x402A, BitNumberRow(101, 3, 7)},
        {0x402B, BitNumberRow(102, 3, 7)},
        {0x402C, BitNumberRow(103, 3, 7)},
        {0x402F, BitNumberRow(104, 3, 7)},
        {0x402F, Byte3(105)},
        {0x400E, Byte3(106).Plus(-40)},
        {0x4011, Byte3(107).Times(5)},
        {0x4031, Byte3(108)},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return DataBlocks(t, false);
  }();
  return blocks;
}

const std::vector<RowBlock>& Climate1161Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<DataRow> t = {
        {0x4002, BitNumberRow(0, 3, 7)},
        {0x4003, BitNumberRow(1, 3, 7)},
        {0x4004, Byte3(2).Times(5).Over(10)},
        {0x4004, Byte3(3)},
        {0x4005, Byte3(4)},
        {0x4006, Byte3(5)},
    };
    // 40 07: bits 0 to 7 of b[3], b[4], b[5], then bits 6 and 7 of b[6].
    int row = 6;
    for (int k = 3; k <= 5; ++k) {
      for (int bit = 0; bit <= 7; ++bit) t.push_back({0x4007, BitNumberRow(row++, k, bit)});
    }
    t.push_back({0x4007, BitNumberRow(30, 6, 6)});
    t.push_back({0x4007, BitNumberRow(31, 6, 7)});
    const std::initializer_list<DataRow> rest = {
        {0x4008, Byte3(32).Plus(-40)},
        {0x4009, WordRow(33, 3).Over(10).Add(-400)},
        {0x400A, WordRow(34, 3).Over(10).Add(-400)},
        {0x400B, Byte3(35).Times(5)},
        {0x400C, Byte3(36).Plus(-40)},
        {0x400D, Byte3(37).Plus(-40)},
        {0x400F, Byte3(38).Plus(-40)},
        {0x4010, Byte3(39).Times(5)},
        {0x4012, Byte3(40).Plus(-100)},
        {0x4013, BitNumberRow(41, 3, 7)},
        {0x4014, BitNumberRow(42, 3, 7)},
        {0x4015, BitNumberRow(43, 3, 7)},
        {0x4016, BitNumberRow(44, 3, 7)},
        {0x4017, BitNumberRow(45, 3, 7)},
        {0x4018, BitNumberRow(46, 3, 7)},
        {0x4019, Byte3(47).Times(5).Over(10).Add(-30)},
        {0x402A, BitNumberRow(48, 3, 7)},
        {0x402B, BitNumberRow(49, 3, 7)},
        {0x402C, ByteRow(50, 3).ShiftMask(1, 3)},
        {0x402F, Byte3(51)},
        {0x4030, BitNumberRow(52, 3, 7)},
        {0x4031, BitNumberRow(53, 3, 7)},
        {0x40B7, BitNumberRow(54, 3, 7)},
        {0x40B8, BitNumberRow(55, 3, 7)},
        {0x422F, Byte3(56)},
        {0x4230, Byte3(57)},
        {0x4231, Byte3(58)},
        {0x4232, Byte3(59)},
        {0x4235, Byte3(60)},
        {0x4236, Byte3(61)},
        {0x4237, Byte3(62)},
        {0x424F, BitNumberRow(63, 3, 7)},
        {0x4259, Byte3(64)},
        {0x428B, BitNumberRow(65, 3, 7)},
        {0x428C, BitNumberRow(66, 3, 7)},
        {0x428D, BitNumberRow(67, 3, 7)},
        {0x428E, BitNumberRow(68, 3, 7)},
        {0xD001, Byte3(69).Over(10)},
        {0xD002, Byte3(70)},
        {0xD003, WordRow(71, 3).Over(100)},
        {0xF0D0, TripleRow(72, 3)},
        {0xF467, Byte3(73).Plus(-40)},
        {0xF40C, WordRow(74, 3)},
        {0x4246, BitNumberRow(75, 3, 7)},
        {0x4247, Byte3(76).Over(100)},
        {0x4252, BitNumberRow(77, 3, 7)},
        {0x4255, Byte3(78).Times(50)},
        {0x4256, BitNumberRow(79, 3, 7)},
        {0x4258, Byte3(80)},
        {0x4266, BitNumberRow(81, 3, 7)},
        {0x425A, BitNumberRow(82, 3, 7)},
        {0x425B, BitNumberRow(83, 3, 7)},
        {0x425E, BitNumberRow(84, 3, 7)},
        {0x425F, Byte3(85).Times(25).Over(100).Add(1150)},
        {0x426A, Byte3(86).Times(4).Over(10)},
        {0x426C, WordRow(87, 3).Over(10)},
        {0x426F, BitNumberRow(88, 3, 7)},
        {0x4001, BitNumberRow(89, 3, 7)},
        {0x4020, WordRow(90, 3)},
        {0xF012, WordRow(91, 3).Masked(0x3FF)},  // the low ten bits, as for 1160
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return DataBlocks(t, true);
  }();
  return blocks;
}

// Answers 62 of the decoder's table and the 59 listing.
void DecodeClimate(DecoderContext& context, const Answer& answer,
                   std::span<const RowBlock> blocks) {
  if (answer.b(0) == 0x62) DecodeBlocks(context, answer, blocks);
  if (answer.b(0) == 0x59) ListUdsCodes(context, answer);
}

}  // namespace

void DecodeNissanClimate1160(DecoderContext& context, const Answer& answer) {
  DecodeClimate(context, answer, Climate1160Blocks());
}

void DecodeNissanClimate1161(DecoderContext& context, const Answer& answer) {
  DecodeClimate(context, answer, Climate1161Blocks());
}

std::span<const RegisteredDecoder> NissanDecoders() {
  static const std::array<RegisteredDecoder, 12> decoders = {{
      {"DecodeNissanEngine1100", DecodeNissanEngine1100, Engine1100Blocks()},
      {"DecodeNissanEngine1101", DecodeNissanEngine1101, Engine1101Blocks()},
      {"DecodeNissanEngine1102", DecodeNissanEngine1102, Engine1102Blocks()},
      {"DecodeNissanGearbox1110", DecodeNissanGearbox1110, Gearbox1110Blocks()},
      {"DecodeNissanGearbox1111", DecodeNissanGearbox1111, Gearbox1111Blocks()},
      {"DecodeNissanSteering1140", DecodeNissanSteering1140, Steering1140Blocks()},
      {"DecodeNissanSteering1141", DecodeNissanSteering1141, Steering1141Blocks()},
      {"DecodeNissanSteering1142", DecodeNissanSteering1142, Steering1142Blocks()},
      {"DecodeNissan4wd1150", DecodeNissan4wd1150, Awd1150Blocks()},
      {"DecodeNissan4wd1151", DecodeNissan4wd1151, Awd1151Blocks()},
      {"DecodeNissanClimate1160", DecodeNissanClimate1160, Climate1160Blocks()},
      {"DecodeNissanClimate1161", DecodeNissanClimate1161, Climate1161Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
