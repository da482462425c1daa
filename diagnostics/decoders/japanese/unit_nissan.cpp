/*
 * Turns the answers of nineteen Nissan control units into numbered value rows and describes the
 * units to the decoder registry. Decoding is mostly data: a RowBlock names a service and an
 * identifier and lists row formulas that read fixed byte positions. Gearbox, steering and
 * all-wheel drive blocks are mainly built row by row, engine and climate tables are grouped by
 * identifier, and the body modules and clusters are written as text that ParseFields turns into
 * formulas. NissanDecoders joins each unit's blocks with routes that choose, by the answer's
 * service byte, between running blocks and listing trouble codes. Tables are function-local
 * statics, built on first use.
 */
#include "diagnostics/decoders/japanese/unit_nissan.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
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
  // The list holds bit numbers, not masks as in AddBitRows, so bit 4 is written 4 and not 16. A
  // bit left out of the list uses up no row: with firstRow 52 and {7, 5, 4}, bit 7 goes to row 52,
  // bit 5 to row 53 and bit 4 to row 54. firstRow is a copy, so the caller must work out the next
  // free row itself.
  for (int bit : bits) rows.push_back(BitNumberRow(firstRow++, k, bit));
}

// 62 answers given as (identifier, row formula) in table order: one block per identifier, its
// rows in the order listed; with `flagRows` every row is flagged received after its value.
struct DataRow {
  std::uint16_t identifier;
  // formula.row is the final row number within the unit, not an offset inside the identifier's
  // block. Several entries may share one identifier when an answer fills more than one row.
  RowFormula formula;
};
// Groups the entries by searching the blocks built so far, so an identifier that returns later in
// the table joins its first block. FieldBlocks below behaves differently and opens a second block
// in that case. Without flagRows the received range of each block stays at -1, -1.
std::vector<RowBlock> DataBlocks(std::span<const DataRow> table, bool flagRows) {
  std::vector<RowBlock> blocks;
  for (const DataRow& entry : table) {
    RowBlock* block = nullptr;
    for (RowBlock& b : blocks) {
      // The loop needs no break: a block is added only when no block has the identifier, so at
      // most one can match.
      if (b.identifier == entry.identifier) block = &b;
    }
    if (block == nullptr) {
      // Growing the vector may move its blocks, which would leave older pointers dangling. The
      // pointer is therefore taken from emplace_back itself and is not kept beyond this entry.
      block = &blocks.emplace_back(RowBlock{0x62, entry.identifier, {}, -1, -1});
    }
    block->rows.push_back(entry.formula);
    if (flagRows) {
      const std::int16_t row = entry.formula.row;
      // The range widens to the lowest and highest row of the block, with -1 meaning that no row
      // has been seen yet. Identifier 4007 of unit 1161 fills rows 6 to 31 and ends with exactly
      // that range. Rows of a flagged identifier should therefore be numbered without gaps, or the
      // range takes in rows that belong to others.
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
// Two data bytes, high byte first. With the factor 0.005 that many entries use, b[3] = 0x0B and
// b[4] = 0x54 give w = 2900 and a value of 14.5.
constexpr RowFormula W3 = WordRow(0, 3);
constexpr RowFormula S8 = SignedByteRow(0, 3, RowForm::S256);
constexpr RowFormula S16 = SignedWordRow(0, 3, RowSource::Word);

// w * 0.01 * 3.6: two fractional factors, applied one after the other in extended precision.
std::optional<long double> WordHundredthsTimes3_6(const Answer& a) {
  // A word of 1000 becomes 10 and then 36. Since 0.01 and 3.6 have no exact binary form, merging
  // them into a single 0.036 could change the last digits of a result. The optional holds a value
  // on every path here.
  return a.W(3) * 0.01L * 3.6L;
}

// One line of the data-identifier table: `count` consecutive identifiers from `identifier`
// with the same value, into consecutive rows from the first row of each engine.
struct EngineEntry {
  std::uint16_t identifier;
  // Carries row 0 as a placeholder. EngineBlocks writes the real row into a copy, because the same
  // entry serves both columns.
  RowFormula value;
  // Engine 1101 uses this column as well; it has none of its own.
  std::int16_t row1100;
  std::int16_t row1102;  // NoRow: ECU type 1102 ignores the identifier
  // With count 2, entry 1115 stands for identifiers 1115 and 1116: rows 18 and 19 in the first
  // column, rows 14 and 15 in the second. Identifier and row advance together, so a run with a gap
  // in either needs separate entries.
  std::uint8_t count = 1;
};
// Row numbers start at 0, so -1 cannot collide with a real row.
constexpr std::int16_t NoRow = -1;

// Identifier, value, row of 1100, row of 1102, number of consecutive identifiers.
const std::vector<EngineEntry>& EngineIdentifiers() {
  // In both columns an entry starts at the row where the one before it ends, with its count
  // included and NoRow entries passed over. Entry 1115 starts at row 18 with count 2, so 1117
  // starts at row 20. Inserting an identifier or changing a count therefore means renumbering what
  // follows, the flag rows of group 13 included.
  static const std::vector<EngineEntry> entries = [] {
    // Identifier 1279 stands here twice on purpose of its two scalings: w * 0.001 in row 162 and w
    // * 5 in row 163. Both entries end up in one block, so a single answer fills both rows.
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
      // Masks take rows in the order listed. For 1305 the list starts at mask 4, so row 202 holds
      // that bit, row 203 holds mask 8, and bits 0 and 1 get no row.
      for (std::uint8_t mask : masks) {
        // Both row counters are the lambda's own parameters, so counting them up does not reach
        // the caller. NoRow must not be counted up: -1 would turn into row 0 at the second mask
        // and the flag would land on another value.
        e.push_back({identifier, BitRow(0, 3, mask), static_cast<std::int16_t>(row1100++),
                     static_cast<std::int16_t>(row1102 == NoRow ? NoRow : row1102++)});
      }
    };
    // The named list keeps its backing array alive until the lambda returns, so it can be handed
    // to several flags calls.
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
    // The call before this one already stores the same bit by its weight, 0 or 32, in row 246 (176
    // for 1102). This row shows it as 0 or 1. It interrupts the run of masks, which is why 130B
    // needs a second flags call starting at row 248.
    e.push_back({0x130B, B3.Field(48, 5), 247, 177});  // bit 5 of b[3] as 0 or 1
    flags(0x130B, 248, 178, {64, 128});
    flags(0x130C, 250, 180, all);
    flags(0x130D, 258, 188, {1, 2, 4, 8, 16, 32, 64});
    flags(0x130E, 265, 195, {1, 2, 4, 8, 16, 32});
    flags(0x130F, 271, 201, all);
    flags(0x1311, 279, 209, {1, 2, 4});
    // Engine 1102 has no rows for this identifier, so its numbering goes straight from 211 to 212.
    flags(0x1312, 282, NoRow, {1, 2});
    // Mask 7 covers bits 0 to 2 in one row, so these three masks fill rows 284 to 286 although
    // they touch five bits.
    flags(0x1313, 284, 212, {7, 8, 16});
    flags(0x1314, 287, 215, {2, 4, 8, 16, 32, 64});
    return e;
  }();
  return entries;
}

// Engine 1101 is missing here because it takes the rows of 1100 and then changes two identifiers.
enum class EngineColumn { Row1100, Row1102 };

// The 62 blocks of one engine: one block per identifier, its entries in table order. Rows 0-3
// of 1100 are flagged received after their values when `flagFirstRows` is set.
std::vector<RowBlock> EngineBlocks(EngineColumn column, bool flagFirstRows) {
  // Expands the shared entry list for one column: entries without a row there are dropped, runs
  // are unrolled, and each formula goes to the block of its identifier. The blocks come out in the
  // order in which their identifiers first appear.
  std::vector<RowBlock> blocks;
  // Finds the block of an identifier or appends a new one. The reference it returns holds only
  // until the next append, since growing the vector can move the blocks; the loop below asks again
  // for each formula.
  auto blockOf = [&blocks](std::uint16_t identifier) -> RowBlock& {
    for (RowBlock& block : blocks) {
      if (block.identifier == identifier) return block;
    }
    blocks.push_back(RowBlock{0x62, identifier, {}, -1, -1});
    return blocks.back();
  };
  for (const EngineEntry& entry : EngineIdentifiers()) {
    const int first = column == EngineColumn::Row1100 ? entry.row1100 : entry.row1102;
    // Skipping the entry as a whole means 1102 gets no block for an identifier it has no row for,
    // instead of a block without rows.
    if (first == NoRow) continue;
    for (int i = 0; i < entry.count; ++i) {
      // A copy, because the entry list is shared by the engines and its formulas must keep their
      // placeholder row.
      RowFormula formula = entry.value;
      formula.row = static_cast<std::int16_t>(first + i);
      // The cast returns the sum to sixteen bits; identifier + i is computed as int.
      RowBlock& block = blockOf(static_cast<std::uint16_t>(entry.identifier + i));
      block.rows.push_back(formula);
      // Rows 0 to 3 come from four different identifiers, 1101, 1102, 1103 and 1105, so a range of
      // one row per block is enough and no block has its range set twice.
      if (flagFirstRows && formula.row <= 3) {
        block.receivedFirst = formula.row;
        block.receivedLast = formula.row;
      }
    }
  }
  return blocks;
}

const std::vector<RowBlock>& Engine1100Blocks() {
  // The flag argument is the one difference from the blocks that engine 1101 starts with: here
  // rows 0 to 3 are marked received.
  static const std::vector<RowBlock> blocks = EngineBlocks(EngineColumn::Row1100, true);
  return blocks;
}

// The CAN engine: the rows of 1100, nothing flagged, and identifiers 1175 and 1176 in percent.
const std::vector<RowBlock>& Engine1101Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Builds a private copy of the 1100 rows. The factor change below stays inside it and does not
    // reach the blocks of engine 1100.
    std::vector<RowBlock> b = EngineBlocks(EngineColumn::Row1100, false);
    for (RowBlock& block : b) {
      if (block.identifier != 0x1175 && block.identifier != 0x1176) continue;
      // The shared entry for these two identifiers is b[3] * 5 / 255. Replacing the factor keeps
      // the divisor, so the value becomes b[3] * 100 / 255 and a full byte reads 100 where engine
      // 1100 shows 5. The change relies on that entry staying in the form Times then Over.
      for (RowFormula& formula : block.rows) formula.factor = 100;
    }
    return b;
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine1102Blocks() {
  // Uses the second row column, in which entries marked NoRow are absent, so the same identifier
  // usually has a lower row number here than for 1100.
  static const std::vector<RowBlock> blocks = EngineBlocks(EngineColumn::Row1102, false);
  return blocks;
}

// 62 answers of the groups 11, 12 and 13 only.
void DecodeEngineData(DecoderContext& context, const Answer& answer,
                      std::span<const RowBlock> blocks) {
  // b(1) is the high byte of the identifier: in an answer that starts 62 11 05 it is 11. Since the
  // engine tables hold identifiers of these three groups and no others, an answer from another
  // group leaves the rows untouched.
  const std::uint8_t group = answer.b(1);
  if (group == 0x11 || group == 0x12 || group == 0x13) DecodeBlocks(context, answer, blocks);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// CVT gearboxes 1110 and 1111: blocks 61 01 (and 61 02 of 1111) at fixed byte positions.
// ---------------------------------------------------------------------------------------------

// The temperature curve of 1110 row 20 over b[31], highest power first.
constexpr std::array<long double, 6> Gearbox1110Temperature = {
    2.344e-09L, -1.387e-06L, 0.0003193L, -0.03501L, 2.302L, -36.6L};

// One block holds the whole 61 01 answer of unit 1110. The rows follow the order of display and
// not the order of bytes, so row 0 reads b[31] and row 4 reads b[10]. A byte may feed more than
// one row.
const std::vector<RowBlock>& Gearbox1110Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // The last two numbers mark rows 0 to 59 as received, which matches the rows filled below
    // without a gap. Adding a row at the end means raising the 59 too.
    RowBlock block01{0x61, 0x01, {}, 0, 59};
    auto& r = block01.rows;
    // The 32 is taken off before the factor: b[31] = 104 gives 72, then 360, then 40. An offset
    // applied after the division would give a different result.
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
    // Reads the same b[31] as row 0, but through a fifth-degree curve. With the constant term
    // last, b[31] = 0 gives -36.6, and b[31] = 100 gives about 47.54.
    r.push_back(PolynomialRow(20, 31, Gearbox1110Temperature));
    r.push_back(ByteRow(21, 32).Times(32));
    r.push_back(ByteRow(22, 33).Scale(0.01L));
    r.push_back(ByteRow(23, 34).Plus(-30));
    r.push_back(ByteRow(24, 35).Plus(-30));
    r.push_back(SignedByteRow(25, 36, RowForm::S255).Scale(0.01L));
    r.push_back(ByteRow(26, 37).Scale(0.025L));
    r.push_back(ByteRow(27, 38).Scale(0.025L));
    // Six words at bytes 42, 44, 46, 48, 50 and 52 fill rows 28 to 33. A word of 2350 becomes
    // 2.35.
    for (int i = 0; i < 6; ++i) r.push_back(WordRow(28 + i, 42 + 2 * i).Scale(0.001L));
    r.push_back(SignedWordRow(34, 70, RowSource::Word).Scale(0.01L));
    r.push_back(ByteRow(35, 73).Times(32));
    // Takes the eight bits of b[55] into rows 36 to 43, so the next list starts at row 44.
    AddAllBitRows(r, 36, 55);
    // The list holds masks. Mask 64 is left out, so bit 6 of b[56] has no row and seven rows, 44
    // to 50, are used.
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

namespace {

// Unit 1111 sends much the same first bytes as 1110 but numbers its rows mostly in byte order and
// adds a second answer, 61 02. Formulas cannot be copied between the two by row number: b[31] is
// row 27 here and is shown unconverted.
const std::vector<RowBlock>& Gearbox1111Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Rows 0 to 87 belong to answer 61 01 and rows 88 to 109 to answer 61 02. Each block flags its
    // own range, so one answer does not mark the other's rows as received.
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
    // Bytes 24 to 27 share one formula and fill rows 20 to 23. The factor 64 over 10 turns a
    // signed 5 into 32.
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
    // Rows 38 to 43 read the words at bytes 42 to 52, the positions that unit 1110 uses for its
    // rows 28 to 33.
    for (int i = 0; i < 6; ++i) r.push_back(WordRow(38 + i, 42 + 2 * i).Over(1000));
    // From here to row 83 the flags are listed from the high bit down. The first row of each call
    // is the previous first row plus the number of bits in the previous list: 44 plus 8 is 52, and
    // 52 plus 7 is 59. Adding or removing a bit shifts every first row after it, and the byte rows
    // 84 to 87 as well.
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
    // Twelve words follow one another without a gap: six unsigned at bytes 2 to 12, then six
    // signed at bytes 14 to 24. That is why the single bytes begin at 26.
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

namespace {

// ---------------------------------------------------------------------------------------------
// Electric power steering 1140, 1141, 1142.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Steering1140Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 8};
    // In a 61 answer the data starts at b[2], after the service byte and a one-byte identifier, so
    // row i reads byte 2 + i and the nine rows end at b[10].
    for (int i = 0; i <= 8; ++i) block01.rows.push_back(ByteRow(i, 2 + i));
    return std::vector<RowBlock>{block01};
  }();
  return blocks;
}

// Has the same byte layout as the start of unit 1141's answer but not the same formulas: rows 2
// and 3 are signed tenths here, while 1141 takes these words unsigned and undivided. Keep the two
// tables apart.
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
    // Rows 10 to 14 take b[16] apart, and bit 6 is used twice, alone in row 11 and as the upper
    // bit of row 12. For b[16] = 0xDA the rows are 1, 1, 2, 3 and 1.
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
  // Offsets outside first..last add no row and do not advance the row counter, so a partial group
  // is numbered without holes.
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
  // The byte at offset 8 gives three rows: bit 7, bit 6, and bits 2 and 1 as one number. The other
  // fifteen offsets give one row each, which makes the 18 rows of a whole group.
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
    // None of the 1141 blocks flags rows as received. The unit's rows are spread over four 61
    // answers and eleven 62 identifiers, and the row numbers run on across them from 0 to 201.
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
    // A signed word times 0.0155, kept as an integer product and one division: 1000 gives 155000
    // and then 15.5.
    r.push_back(SignedWordRow(20, 23, RowSource::Word).Times(155).Over(10000));
    r.push_back(SignedWordRow(21, 25, RowSource::Word).Times(155).Over(10000));
    r.push_back(BitNumberRow(22, 19, 7));
    r.push_back(ByteRow(23, 19).ShiftMask(5, 3));
    r.push_back(ByteRow(24, 20).ShiftMask(6, 3));
    r.push_back(ByteRow(25, 20).ShiftMask(4, 7));

    // Rows 26-169: the tail of a group before the answer's data, seven whole groups, and the
    // head of a last group; nothing from byte 130 on.
    RowBlock block06{0x61, 0x06, {}, -1, -1};
    // The counter is passed by reference through the nine calls that follow, so it carries the
    // next free row from group to group. Rows 0 to 25 belong to answer 61 01.
    int row = 26;
    // The group would start at byte -7, before the answer. Limiting it to offsets 9 to 15 means
    // bytes 2 to 8 are read and no negative position is formed. It fills rows 26 to 32.
    AddSteeringGroup(block06.rows, row, -7, 9, 15);
    // The start runs through 9, 25, 41, 57, 73, 89 and 105, seven groups of 18 rows each, which
    // fill rows 33 to 158.
    for (int p = 9; p <= 105; p += 16) AddSteeringGroup(block06.rows, row, p, 0, 15);
    // Offsets 0 to 8 cover bytes 121 to 129. With three rows for the last of them this gives 11
    // rows, 159 to 169. The count has to end there because the 61 84 block starts at the fixed row
    // 170.
    AddSteeringGroup(block06.rows, row, 121, 0, 8);

    RowBlock block84{0x61, 0x84, {}, -1, -1};
    // Takes the top bit of each of the bytes 2 to 21, one row per byte, and leaves the lower seven
    // bits unread.
    for (int i = 0; i < 20; ++i) block84.rows.push_back(BitNumberRow(170 + i, 2 + i, 7));

    RowBlock block02{0x61, 0x02, {ByteRow(198, 2)}, -1, -1};

    // The order of blocks does not follow row numbers: 61 02 fills row 198, between the 62
    // identifiers 1408 in row 197 and 0164 in row 199. Every formula carries its own row, so the
    // position in the list does not matter for numbering.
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
    // The 62 identifiers go into the same list as the 61 blocks, which is why this unit needs a
    // route that serves both services.
    for (RowBlock& block : DataBlocks(data, false)) all.push_back(block);
    return all;
  }();
  return blocks;
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// All-wheel drive 1150, 1151.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Awd1150Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Rows 0 to 10 are flagged as one range although they read bytes in mixed order, from b[2] up
    // to b[29].
    RowBlock block01{0x61, 0x01, {}, 0, 10};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 2).Times(12).Over(100));
    r.push_back(ByteRow(1, 5));
    r.push_back(ByteRow(2, 6));
    // Shift 6 with mask 3 keeps bits 7 and 6 of b[29] as a number from 0 to 3: 0x80 gives 2.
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
  // Unit 1151 shares row 0 with 1150 and then goes its own way: b[5], which is row 1 there, is row
  // 3 here.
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
    // Eight words at bytes 11 to 25 fill rows 9 to 16. Dividing by 256 makes the high byte the
    // whole part and the low byte the fraction, so 0x0180 reads 1.5.
    for (int i = 0; i < 8; ++i) r.push_back(WordRow(9 + i, 11 + 2 * i).Over(256));
    AddBitsOf(r, 17, 27, {4, 5});
    AddBitsOf(r, 19, 28, {2, 3});
    // Rows 21 to 24 split b[29] into three two-bit numbers and one flag. Bit 6 is counted twice,
    // as the upper bit of row 23 and alone in row 24.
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
constexpr AnswerRoute AwdRoutes[] = {{0x61, ReadRowBlocks}, {0x59, ListCodes59NoEmptyLine}};

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Climate control 1160, 1161: one parameter group per data identifier.
// ---------------------------------------------------------------------------------------------

constexpr RowFormula Byte3(int row) { return ByteRow(row, 3); }

// Built in three steps that must keep their order, because the row numbers are written out: fixed
// entries for rows 0 to 38, the bits of identifier 4007 for rows 39 to 64, and the remaining
// entries from row 65. In a 62 answer the data starts at b[3], after the service byte and a
// two-byte identifier.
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
    // Three bytes of eight bits fill rows 39 to 62, so the two bits of b[6] below can use the
    // fixed rows 63 and 64. Extending the loop would make the rows overlap.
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
    // Merges the entries by identifier, so the 26 rows of 4007 become one block. With false, no
    // row of unit 1160 is marked received, unlike unit 1161 below.
    return DataBlocks(t, false);
  }();
  return blocks;
}

// Uses many of the same identifiers as 1160 with other meanings for their bytes. Identifier 4009
// is a byte less 40 there, but here a word in tenths less 400, so 4250 reads 25. Changes to one
// table should not be carried over to the other.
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
    // Runs through the bits upwards, the reverse of unit 1160. Rows 6 to 29 come from the loop,
    // then row 30 takes bit 6 and row 31 bit 7 of b[6]. Copying the loop from the other unit would
    // mirror the flags within each byte.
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
    // With true, each identifier flags its own rows. This works as a single range because the two
    // identifiers with several rows here, 4004 and 4007, number them without gaps.
    return DataBlocks(t, true);
  }();
  return blocks;
}

// Answers 62 of the decoder's table and the 59 listing.
constexpr AnswerRoute ClimateRoutes[] = {{0x62, ReadRowBlocks},
                                       {0x59, ListCodes59NoEmptyLine}};

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Body control modules 1130-1133 and instrument clusters 1190-1192: hundreds of door, lamp,
// switch and gauge states, each table line one list of fields in the units' own notation.
// ---------------------------------------------------------------------------------------------
//
// A field list is written as the units' documentation lists the values, one row per field in
// the order written, fields separated by ", ":
//   bN         byte N                        wN   bN * 256 + b(N+1)
//   tN         bN * 65536 + b(N+1) * 256 + b(N+2)
//   bN.k       bit k of bN as 0 or 1         bN[h..l] / wN[h..l]  bits h down to l, shifted
//   bA to bB   one row per byte              bN.h to bN.l  one row per bit, in that direction
//   bA.7 to bB.0                             bits 7 to 0 of each byte from A to B
//   then " × F", " / D", " + C" or " - C" in that order: the integer product first, then the
//   division in extended precision, then the offset.

constexpr std::string_view Times = "\xC3\x97";      // ×
// Both signs are spelled as UTF-8 bytes and compared byte by byte with the table text, so the
// string literals of the tables must be compiled as UTF-8 or lines containing × stop parsing. A
// plain hyphen is accepted for minus as well.
constexpr std::string_view MinusSign = "\xE2\x88\x92";  // −

bool ParseNumber(std::string_view text, int& value) {
  // Six digits at most keep the value at or below 999999, so the sum cannot overflow an int. Empty
  // text fails here too, which is how a missing number in a field such as "b3." is caught. After a
  // failure value may hold a partial number.
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// One source term: bN, wN, tN with an optional .k or [h..l].
struct Term {
  RowSource source = RowSource::Byte;
  int byte = 0;
  // A single bit is a field with high equal to low. The parser keeps low at or below high, so the
  // width high - low + 1 is at least 1.
  int high = -1;  // bit or field: bits high..low; -1: the whole source
  int low = -1;
};

// Reads the letter for the width, then the byte number, then an optional bit or field. For
// "w47[8..0]" this gives a 16-bit source at byte 47 with high 8 and low 0. When it returns false
// the term may be partly filled and must not be used.
bool ParseTerm(std::string_view text, Term& term) {
  if (text.size() < 2) return false;
  const std::size_t width = text[0] == 'b' ? 8 : text[0] == 'w' ? 16 : text[0] == 't' ? 24 : 0;
  if (width == 0) return false;
  term.source = width == 8 ? RowSource::Byte : width == 16 ? RowSource::Word : RowSource::Triple;
  text.remove_prefix(1);
  // Finds where the byte number ends. If neither sign is present, end is npos, and substr then
  // returns the rest of the text, so "b20" needs no case of its own.
  const std::size_t end = text.find_first_of(".[");
  if (!ParseNumber(text.substr(0, end), term.byte) || term.byte > 255) return false;
  if (end == std::string_view::npos) return true;
  std::string_view rest = text.substr(end);
  if (rest[0] == '.') {
    if (!ParseNumber(rest.substr(1), term.high)) return false;
    term.low = term.high;
  } else {
    const std::size_t dots = rest.find("..");
    // Requiring the closing bracket also protects the length calculated below: with ']' in last
    // place, rest.size() - dots - 3 cannot go below zero. In "[8..0]" dots is 2, so the numbers
    // are cut out as "8" and "0".
    if (dots == std::string_view::npos || rest.back() != ']') return false;
    if (!ParseNumber(rest.substr(1, dots - 1), term.high)) return false;
    if (!ParseNumber(rest.substr(dots + 2, rest.size() - dots - 3), term.low)) return false;
    // A field is written from the high bit down, so "[3..4]" is rejected and not silently turned
    // round.
    if (term.low > term.high) return false;
  }
  // Refuses bits beyond the source, such as b3.8 or w5[16..0]. For a whole source high is -1, but
  // that case has already returned above.
  return term.high < static_cast<int>(width);
}

RowFormula TermRow(int row, const Term& term) {
  RowFormula formula = SourceRow(row, term.source, term.byte);
  if (term.high < 0) return formula;
  // Moves the lowest bit of the field to position 0 and keeps as many bits as the field is wide.
  // For b7[4..3] the shift is 3 and the mask 3; for w47[8..0] the shift is 0 and the mask 511. The
  // widest source has 24 bits, so the shift of 1u stays within 32 bits.
  return formula.ShiftMask(term.low, (1u << (term.high - term.low + 1)) - 1);
}

// The result has at least one part, even for empty text, so callers may read element 0 without a
// check. Two separators in a row give an empty part, which the parsers then reject. The parts are
// views into the text passed in and are valid as long as that text is.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + separator.size());
  }
}

// The terms of one field or run.
bool ParseRun(const Term& from, const Term& to, std::vector<Term>& terms) {
  // Runs are defined for single bytes; a run that starts or ends with a word or a triple fails.
  if (from.source != RowSource::Byte || to.source != RowSource::Byte) return false;
  if (from.high < 0 && to.high < 0) {  // bA to bB
    // Byte runs go upwards. A reversed run would otherwise give no rows and go unnoticed, so it is
    // refused.
    if (from.byte > to.byte) return false;
    for (int k = from.byte; k <= to.byte; ++k) terms.push_back(Term{RowSource::Byte, k});
    return true;
  }
  if (from.high != from.low || to.high != to.low) return false;
  if (from.byte == to.byte) {  // bN.h to bN.l, either direction
    // The direction in the text decides the row order: b2.7 to b2.0 counts down, b3.0 to b3.7
    // counts up. The rows follow in exactly that order.
    const int step = from.high <= to.high ? 1 : -1;
    for (int bit = from.high;; bit += step) {
      terms.push_back(Term{RowSource::Byte, from.byte, bit, bit});
      // The end is tested after the term is added, so the last bit is included and a run from a
      // bit to itself gives one row.
      if (bit == to.high) return true;
    }
  }
  // Across bytes the one accepted form goes from bit 7 of the first byte to bit 0 of the last. For
  // example, b19.7 to b23.0 gives five bytes of eight bits, 40 rows, which matches rows 13 to 52
  // of cluster 1191.
  if (from.byte > to.byte || from.high != 7 || to.high != 0) return false;  // bA.7 to bB.0
  for (int k = from.byte; k <= to.byte; ++k) {
    for (int bit = 7; bit >= 0; --bit) terms.push_back(Term{RowSource::Byte, k, bit, bit});
  }
  return true;
}

// Appends the rows of a field list from `row` on; false when the text is not a field list.
bool ParseFields(std::string_view text, int row, std::vector<RowFormula>& rows) {
  for (std::string_view field : Split(text, ", ")) {
    // A field is cut at single spaces, so "w3 × 6 / 100" becomes five words. Doubled spaces give
    // an empty word and make the line fail.
    const std::vector<std::string_view> words = Split(field, " ");
    std::vector<Term> terms(1);
    if (!ParseTerm(words[0], terms[0])) return false;
    std::size_t next = 1;
    // A run uses up three words, and the operators then start at index 3 and apply to every row of
    // the run. An unfinished "b3 to" does not get in here and fails in the operator loop, where
    // "to" has no number after it.
    if (words.size() >= 3 && words[1] == "to") {
      Term to;
      if (!ParseTerm(words[2], to)) return false;
      const Term from = terms[0];
      terms.clear();
      if (!ParseRun(from, to, terms)) return false;
      next = 3;
    }
    // The defaults change nothing, and the tests further down skip them, so a field without
    // operators keeps the formula exactly as TermRow made it.
    int factor = 1, divisor = 1, add = 0;
    for (; next < words.size(); next += 2) {
      int number = 0;
      // Operators come in pairs with a number, so a lone word at the end fails here.
      if (next + 1 >= words.size() || !ParseNumber(words[next + 1], number)) return false;
      const std::string_view op = words[next];
      // The operators are collected first and applied later in a fixed order, whatever order they
      // have in the text. If one occurs twice, the last number counts. A division by 0 matches no
      // branch and makes the line fail.
      if (op == Times) {
        factor = number;
      } else if (op == "/" && number != 0) {
        divisor = number;
      } else if (op == "+") {
        add = number;
      } else if (op == "-" || op == MinusSign) {
        add = -number;
      } else {
        return false;
      }
    }
    for (const Term& term : terms) {
      // Rows are numbered from a local copy of the first row. The caller learns how many were used
      // from the size of the list.
      RowFormula formula = TermRow(row++, term);
      if (factor != 1) formula = formula.Times(factor);
      if (divisor != 1) formula = formula.Over(divisor);
      // Applied last, after factor and divisor. In "w18[15..10] × 10 - 500" a field value of 62
      // becomes 620 and then 120.
      if (add != 0) formula = formula.Add(add);
      rows.push_back(formula);
    }
  }
  return true;
}

// One table line: an answer's identifier (61: "01"; 62: "30 01"; several 62 identifiers that
// take one value each: "12 05, 12 06"), its rows and the fields of each identifier.
struct FieldLine {
  std::uint8_t service;
  // Hex pairs with capital letters. Several identifiers are separated by a comma and a space, and
  // each takes the full field list.
  std::string_view identifiers;
  std::int16_t first;
  // Not used for building rows, which are numbered from first alone. It states where the line
  // should end, so that NissanBodyTableLines lets the count be compared with it.
  std::int16_t last;
  std::string_view fields;
};

// Reads pairs of hex digits from the left, the earlier pair being the higher byte: "30 01" gives
// 0x3001 and "01" gives 1. One bad pair empties the whole result, not just its own identifier.
std::vector<int> ParseIdentifiers(std::string_view text) {
  std::vector<int> identifiers;
  for (std::string_view one : Split(text, ", ")) {
    int value = 0;
    for (std::string_view pair : Split(one, " ")) {
      int digit = 0;
      if (pair.size() != 2) return {};
      for (char c : pair) {
        // Lower-case hex digits are not accepted; they give -1 and the line then yields no rows.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return {};
        digit = digit * 16 + d;
      }
      value = value * 256 + digit;
    }
    identifiers.push_back(value);
  }
  return identifiers;
}

// The rows one table line gives, numbered from its first row; a line that does not parse gives
// none, which the table tests catch.
std::vector<std::pair<int, std::vector<RowFormula>>> LineRows(const FieldLine& line) {
  std::vector<std::pair<int, std::vector<RowFormula>>> result;
  int row = line.first;
  for (int identifier : ParseIdentifiers(line.identifiers)) {
    std::vector<RowFormula> rows;
    // The same field text is parsed again for each identifier because the rows differ. One failure
    // drops the whole line, including identifiers already done, so a line is either complete or
    // absent.
    if (!ParseFields(line.fields, row, rows)) return {};
    // Carries the numbering over to the next identifier. The line from 12 05 to 12 0B has six
    // identifiers with one field each and so fills rows 197 to 202.
    row += static_cast<int>(rows.size());
    result.emplace_back(identifier, std::move(rows));
  }
  return result;
}

enum class Flagging { None, WrittenRows };

// The blocks of a table: consecutive lines of one identifier form one block; an identifier that
// comes back after another starts a block of its own, which DecodeBlocks runs as well, in table
// order. With WrittenRows each block flags the run of its rows received.
std::vector<RowBlock> FieldBlocks(std::span<const FieldLine> lines, Flagging flagging) {
  // Merging looks back at the last block alone, so the order of the table lines is part of their
  // meaning. Moving a line away from its neighbours with the same identifier splits the block and
  // also its received range.
  std::vector<RowBlock> blocks;
  for (const FieldLine& line : lines) {
    for (auto& [identifier, rows] : LineRows(line)) {
      // The test for an empty list must come first, since back() has no element to return before
      // the first block exists. The service is compared as well, because the same identifier
      // number may occur under 61 and 62.
      if (blocks.empty() || blocks.back().service != line.service ||
          blocks.back().identifier != identifier) {
        blocks.push_back(RowBlock{line.service, identifier, {}, -1, -1});
      }
      RowBlock& block = blocks.back();
      for (const RowFormula& formula : rows) {
        block.rows.push_back(formula);
        if (flagging == Flagging::None) continue;
        // Keeps the lowest and the highest row of the block, starting from -1 for none. The result
        // is one continuous range, whatever order the rows are written in.
        if (block.receivedFirst < 0 || formula.row < block.receivedFirst) {
          block.receivedFirst = formula.row;
        }
        if (formula.row > block.receivedLast) block.receivedLast = formula.row;
      }
    }
  }
  return blocks;
}

}  // namespace

namespace {

// Body control module 1130: twenty bytes of 61 01, flagged received.
constexpr FieldLine Bcm1130Lines[] = {
    {0x61, "01", 0, 19, "b2 to b21"},
};

// Body control module 1131: one 62 data identifier per line (or several that take one value
// each); nothing is flagged received.
constexpr FieldLine Bcm1131Lines[] = {
    {0x62, "80 00", 0, 0, "w3 / 100"},
    {0x62, "80 01", 1, 1, "w3 / 100"},
    {0x62, "80 02", 2, 2, "b3"},
    {0x62, "80 03", 3, 3, "b3"},
    {0x62, "80 05", 4, 4, "b3.7"},
    {0x62, "80 06", 5, 5, "t3"},
    {0x62, "80 04", 6, 6, "b3"},
    {0x62, "80 07", 7, 7, "w3 × 6 / 100"},
    {0x62, "01 03", 8, 12, "b3.0 to b3.3, b3.7"},
    {0x62, "01 04", 13, 22, "b3.0 to b3.3, b3.7, b4.0 to b4.3, b4.7"},
    {0x62, "01 05", 23, 23, "w3"},
    {0x62, "01 08", 24, 97,
     "b3.3, b3.6, b3.7, b4.0 to b4.7, b7[2..1], b7[4..3], b7.4 to b7.7, b8.0, b8.1, b8[4..3], "
     "b8[6..5], b8.7, w10 / 100, w12 / 100, b14.6, b14.7, b15[2..1], b15[4..3], b15[6..5], "
     "b15.7, b16.7, b17.2, b17.4 to b17.7, b18.1, b18.2, b18.6, b18.7, b20, b21, b22 / 10, b24, "
     "b27[6..3], b27.7, b28.0, b28.2 to b28.7, b29.0, b29.1, b29.4, b29.7, b30.0 to b30.7, "
     "b31.0 to b31.5, b31.7, b32.6, b32.7"},
    {0x62, "01 09", 98, 151,
     "b3[4..2], b3.3 to b3.7, b4.0 to b4.7, b5.2 to b5.7, b6.3 to b6.7, b7.3 to b7.7, "
     "b8.2 to b8.4, b8.6, b8.7, b9.6, b9.7, b10.0 to b10.7, b11.7, b13[7..6] × 49 / 10000, "
     "b13.7, b14[7..4] × 49 / 10000, b15[2..1], b16.7, b17.5 to b17.7"},
    {0x62, "01 1E", 152, 159, "b3.0 to b3.7"},
    {0x62, "01 50", 160, 160, "b7.3"},
    {0x62, "01 0B", 161, 161, "b3.7"},
    {0x62, "01 0C", 162, 171, "t3, t6, t9, t12, t15, t18, t21, t24, t27, t30"},
    {0x62, "01 0D", 172, 172, "b3"},
    {0x62, "01 2A", 173, 176, "b3[6..4], b3.5 to b3.7"},
    {0x62, "01 51", 177, 184, "b3.0 to b3.3, b4.0 to b4.3"},
    {0x62, "01 52", 185, 192, "b3.0 to b3.3, b4.0 to b4.3"},
    {0x62, "12 01", 193, 193, "b3[2..1]"},
    {0x62, "12 02", 194, 194, "b3.0"},
    {0x62, "12 03", 195, 195, "b3[2..1]"},
    {0x62, "12 04", 196, 196, "b3[6..3]"},
    {0x62, "12 05, 12 06, 12 07, 12 08, 12 0A, 12 0B", 197, 202, "b3.0"},
    {0x62, "12 10", 203, 203, "b3.7"},
    {0x62, "12 11", 204, 204, "b3[7..4]"},
    {0x62, "12 12, 12 14", 205, 206, "b3[2..1]"},
    {0x62, "12 16, 12 17, 12 1F, 12 21, 12 22, 12 23", 207, 212, "b3.0"},
    {0x62, "12 24", 213, 213, "b3[2..1]"},
    {0x62, "12 25, 12 2A", 214, 215, "b3.0"},
    {0x62, "12 2B, 12 2E", 216, 217, "b3[4..2]"},
    {0x62, "13 01", 218, 218, "b3.0"},
    {0x62, "13 02", 219, 219, "b3[2..1]"},
    {0x62, "13 04", 220, 220, "b3[6..3]"},
    {0x62, "13 0A", 221, 221, "b3[2..1]"},
    {0x62, "13 0B", 222, 222, "b3"},
    {0x62, "13 0C", 223, 223, "b3.0"},
    {0x62, "13 0D", 224, 224, "b3[4..2]"},
    {0x62, "13 0E, 13 0F", 225, 226, "b3[6..3]"},
    {0x62, "13 10, 13 11, 13 21", 227, 229, "b3[2..1]"},
    {0x62, "14 01, 14 02, 14 04", 230, 232, "b3.0"},
    {0x62, "14 11", 233, 233, "b3[2..1]"},
    {0x62, "14 12, 14 13, 14 14", 234, 236, "b3.0"},
    {0x62, "11 01", 237, 237, "b3.0"},
    {0x62, "11 02", 238, 238, "b3[4..2]"},
    {0x62, "11 03", 239, 239, "b3"},
    {0x62, "11 04, 11 05, 11 06", 240, 242, "b3[2..1]"},
    {0x62, "11 07", 243, 243, "b3[4..2]"},
    {0x62, "11 08", 244, 244, "b3"},
    {0x62, "11 09, 11 0A, 11 0B, 11 0C, 11 0D", 245, 249, "b3.0"},
    {0x62, "11 10", 250, 250, "b3[2..1]"},
    {0x62, "11 11, 11 12", 251, 252, "b3[4..2]"},
    {0x62, "11 13, 11 14", 253, 254, "b3"},
    {0x62, "11 15, 11 18", 255, 256, "b3.0"},
    {0x62, "11 1A", 257, 257, "b3 × 30"},
    {0x62, "11 1B", 258, 258, "b3 × 10"},
    {0x62, "11 1C, 11 1D, 11 1F", 259, 261, "b3"},
    {0x62, "11 21, 11 22, 11 23", 262, 264, "b3.0"},
    {0x62, "11 24", 265, 265, "b3"},
    {0x62, "11 25, 11 26, 11 27, 11 29, 11 2A", 266, 270, "b3.0"},
    {0x62, "11 30", 271, 271, "b3 × 5 / 100"},
    {0x62, "11 31", 272, 272, "b3[7..6]"},
    {0x62, "11 32", 273, 273, "b3[6..3]"},
    {0x62, "11 33, 11 34, 11 35, 11 36", 274, 277, "b3.0"},
    {0x62, "11 37", 278, 278, "b3[6..3]"},
    {0x62, "11 38", 279, 279, "b3.0"},
    {0x62, "11 39", 280, 280, "b3[6..3]"},
    {0x62, "11 3A", 281, 281, "b3[7..6]"},
    {0x62, "11 3B, 11 3C, 11 3D, 11 3E, 11 3F", 282, 286, "b3"},
    {0x62, "11 41", 287, 287, "b3.0"},
    {0x62, "11 42, 11 43", 288, 289, "b3[2..1]"},
    {0x62, "11 44, 11 45, 11 47", 290, 292, "b3"},
    {0x62, "11 4A, 11 4B, 11 4C, 11 4E, 11 50, 11 51", 293, 298, "b3.0"},
    {0x62, "11 52, 11 53, 11 54, 11 55", 299, 302, "b3"},
    {0x62, "11 56", 303, 303, "b3 × 10"},
    {0x62, "11 57, 11 58", 304, 305, "b3"},
    {0x62, "11 5A", 306, 306, "b3[4..2]"},
    {0x62, "11 5B, 11 5C", 307, 308, "b3.0"},
    {0x62, "11 5D", 309, 309, "b3[2..1]"},
    {0x62, "11 5E", 310, 310, "b3"},
    {0x62, "11 61", 311, 311, "b3[2..1]"},
    {0x62,
     "11 62, 11 63, 11 64, 11 65, 11 66, 11 69, 11 70, 11 71, 11 72, 11 73, 11 74, 11 75, "
     "11 76, 11 77, 11 78, 11 7A, 11 7B, 11 7C, 11 7E",
     312, 330, "b3.0"},
    {0x62, "11 81", 331, 331, "b3"},
    {0x62, "11 87", 332, 332, "b3 / 100 + 250"},
    {0x62, "11 88, 11 89, 11 8A, 11 8B, 11 8C, 11 8D, 11 8E, 11 8F", 333, 340, "b3"},
    {0x62, "12 09", 341, 341, "b3"},
};

const std::vector<RowBlock>& Bcm1130Blocks() {
  // One table line gives one block: bytes 2 to 21 unchanged in rows 0 to 19, with that range
  // marked received.
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1130Lines, Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Bcm1131Blocks() {
  // Flagging::None leaves the received range of these blocks at -1, -1, so decoding writes values
  // without a received range for them.
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1131Lines, Flagging::None);
  return blocks;
}

}  // namespace

namespace {

// Body control module 1132. Answer 61 08 fills two row groups with two layouts of the same
// bytes: its second group is a block of its own after 61 1F, and DecodeBlocks runs both. Both
// rows of 61 05 take b2.7 (one block). Rows 404-406 are fields of at most 13 bits of w2, w4
// and w6 whose place in the word is not known: the low 13 bits are taken. Every row written
// is flagged received.
constexpr FieldLine Bcm1132Lines[] = {
    {0x62, "30 01", 0, 0, "w3 / 100"},
    {0x62, "30 02", 1, 1, "t3"},
    {0x62, "30 03", 2, 2, "b3"},
    {0x61, "01", 3, 30,
     "b2.7, b2.6, b2.4 to b2.0, b3.7, b3.5, b3.4, b11.2, b3.2 to b3.0, b4.7, b4.5 to b4.2, "
     "b4.0, b5.7 to b5.0"},
    {0x61, "01", 31, 44,
     "b6.7, b6.6, b7.6, b7[6..5], b7.3 to b7.1, b9.7, b9[6..5], b9[4..3], b9[2..1], b10.7, "
     "b10[6..5], b10[4..3]"},
    {0x61, "01", 45, 56,
     "b10[2..1], b11.7, b11[5..4], b12.7, b12[6..5], b12[4..3], b12[2..1], b13.7, b14 / 100, "
     "b15.6, b15[7..5], b15[4..2]"},
    {0x61, "01", 57, 71,
     "b13[7..5], b16[7..4], b16[2..0], b17.2 to b17.5, b19, b20.1, b20.0, b21.7, b24.7, b27.7, "
     "b30.7, b33.7"},
    {0x61, "01", 72, 90,
     "b40.7 to b40.0, b42[7..6], b42.2, b44[6..3], b45.7, b45[6..5], b45[2..1], b46 × 10, "
     "b42.4, b3.6, b2.5, b6[7..5]"},
    {0x61, "01", 91, 105,
     "b42[3..1], t55, b11.1, b41.7, b3.3, b4.6, b4.1, b7.0, b8.7 to b8.4, b8[4..3], b8[2..1], "
     "b11.0"},
    {0x61, "01", 106, 128,
     "b13.1, b13.0, b15.7, b18[7..4], b16.7 to b16.5, b20.7 to b20.2, b42.7, b41.4 to b41.0, "
     "b45[4..3], b17[5..1], b41.5, b42.3"},
    {0x61, "01", 129, 146,
     "b43.6 to b43.0, b53.0, b36.7, b36[6..5], b36[4..3], b36[2..1], b37.7, b37[6..5], "
     "b37[4..3], b37[2..1], b47.7, b47[6..5]"},
    {0x61, "01", 147, 158,
     "b47[4..3], b47[2..1], b48.7, b48[6..5], b48[4..3], b48[2..1], b54.7, b54[6..5], "
     "b54[4..3], b54[2..1], b38.7, b38[6..3]"},
    {0x61, "01", 159, 170,
     "b39.7, b39[6..3], b44.7, b81[7..5], b85[6..3], b86.7, b87.7, b88.7, b89.7, b90.7, b91.7, "
     "b92.7"},
    {0x61, "01", 171, 182,
     "b93.7, b94.7, b95.7, b96.7, b49.7, b49[7..5], b49[4..2], b50.7, b50[6..4], b50[3..1], "
     "b51[7..6], b51[6..3]"},
    {0x61, "01", 183, 205,
     "b52.7, b52[6..2], b53[7..5], b82[7..5], b83[7..5], b84.7 to b84.0, b85.7 to b85.4, b81.7, "
     "b81.6, b82.7, b82.6, b83.7, b83.6"},
    {0x61, "03", 206, 210, "b2.7, b2.3 to b2.0"},
    {0x61, "04", 211, 220, "b2.7, b2.3 to b2.0, b3.3 to b3.0, b3.7"},
    {0x61, "08", 221, 255,
     "b2.7 to b2.3, b3.7 to b3.0, b4.7 to b4.2, b6.7 to b6.2, b6[2..1], b7.7 to b7.5, w8 / 100, "
     "w10 / 100, b13.7, b14.7, b14[6..5], b14[4..3]"},
    {0x61, "08", 256, 271,
     "b14[2..1], b15.7, b16.7 to b16.5, b16.3, b16.2, b17.7, b17.2 to b17.0, b19, b20, b21 / 10, "
     "b22, b23"},
    {0x61, "08", 272, 293,
     "b24.7 to b24.5, b25.7 to b25.1, b26.7, b31, b32.7, b16.4, b2.2 to b2.0, b4.1, b4.0, b5.7, "
     "b5[6..5], b5[4..3]"},
    {0x61, "08", 294, 309,
     "b5[2..1], b12.7, b7.4 to b7.0, b13[4..3], b13[2..1], b15[6..5], b15[4..3], b15[2..1], "
     "b16.1, b16.0, b17.6, b18.7"},
    {0x61, "08", 310, 331,
     "b24.4, b24[4..3], b24[2..1], b25.0, b17.5 to b17.3, b27[6..3], b28.7, b28[6..3], b29.7, "
     "b29[6..3], b30.7, b30[6..3], b26.3 to b26.0, b27.7 to b27.4"},
    {0x61, "09", 332, 379,
     "b2.7 to b2.3, b2[4..2], b3.7 to b3.0, b4.7 to b4.2, b5.7 to b5.3, b6.7 to b6.3, "
     "b7.7 to b7.0, b9.7 to b9.2, b11 × 5 / 255, b12.7, b4.0, b4.1"},
    {0x61, "09", 380, 403,
     "b5.2 to b5.0, b6.2 to b6.0, b8.7 to b8.1, b9.0, b9.1, b8.0, b10.7, b10.6, b10[6..5], "
     "b10[4..3], b10[2..1], b12[6..5], b12[4..3], b12[2..1]"},
    {0x61, "0A", 404, 406, "w2[12..0], w4[12..0], w6[12..0]"},
    {0x61, "0B", 407, 407, "b2"},
    {0x61, "10", 408, 418,
     "w2, b4 × 25 / 100, b5 × 25 / 100, b6 × 25 / 100, b7 × 25 / 100, b8.7 to b8.4, b10.7, "
     "b10.6"},
    {0x61, "1E", 419, 426, "b2.7 to b2.0"},
    {0x61, "1F", 427, 430, "b2.7, b5.7, b8.7, b11.7"},
    {0x61, "08", 431, 465,
     "b2.7 to b2.3, b3.7 to b3.0, b4.7 to b4.2, b6.7 to b6.2, b6[2..1], b7.7 to b7.5, w8 / 100, "
     "w10 / 100, b13.7, b14.7, b14[6..5], b14[4..3]"},
    {0x61, "08", 466, 488,
     "b14[2..1], b15.7, b16.7 to b16.5, b16.3, b16.2, b17.7 to b17.0, b19, b20, b21 / 10, b22, "
     "b23, b24.7 to b24.5"},
    {0x61, "08", 489, 506,
     "b25.7 to b25.1, b26.7, b26[6..3], b27[6..3], b27.7, b28.7, b28[6..3], b29.7, b29[6..3], "
     "b30.7, b30[6..3], b31"},
    {0x61, "08", 507, 517,
     "b32.7, b16.4, b2.2 to b2.0, b4.1, b4.0, b5.7, b5[6..5], b5[4..3], b5[2..1]"},
    {0x61, "02", 518, 518, "b2.7"},
    {0x61, "05", 519, 520, "b2.7, b2.7"},
};

// Body control module 1133. Row 310 is a field of at most 14 bits of w55 and row 403 one of at
// most 12 bits of w69, their place in the word not known: the low bits are taken. Every row
// written is flagged received.
constexpr FieldLine Bcm1133Lines[] = {
    {0x62, "30 01", 0, 0, "w3 / 100"},
    {0x62, "30 02", 1, 1, "t3"},
    {0x62, "30 03", 2, 2, "b3"},
    {0x61, "03", 3, 7, "b2.7, b2.3 to b2.0"},
    {0x61, "04", 8, 17, "b2.7, b2.3 to b2.0, b3.3 to b3.0, b3.7"},
    {0x61, "09", 18, 49,
     "b2.7 to b2.3, b2[4..2], b3.7 to b3.0, b4.7 to b4.2, b5.7 to b5.3, b6.7, b6.6, b7.7, b7.6, "
     "b7.4, b7.3, b7.1"},
    {0x61, "09", 50, 78,
     "b7.0, b9.7 to b9.2, b4.0, b4.1, b5.2 to b5.0, b6.2 to b6.0, b8.6 to b8.0, b10.6, "
     "b10[6..5], b10[4..3], b10[2..1], b12[6..5], b12[4..3], b12[2..1]"},
    {0x61, "1E", 79, 85, "b2.7 to b2.1"},
    {0x61, "08", 86, 120,
     "b2.7 to b2.3, b3.7 to b3.0, b4.7 to b4.2, b6.7 to b6.2, b6[2..1], b7.7 to b7.5, w8 / 100, "
     "w10 / 100, b13.7, b14.7, b14[6..5], b14[4..3]"},
    {0x61, "08", 121, 136,
     "b14[2..1], b15.7, b16.7 to b16.5, b16.3, b16.2, b17.7, b17.2 to b17.0, b19, b20, b21 / 10, "
     "b22, b23"},
    {0x61, "08", 137, 154,
     "b24.6, b25.7 to b25.1, b26.7, b27[6..3], b28.7, b28[6..3], b29.7, b29[6..3], b30.7, "
     "b30[6..3], b31, b32.7"},
    {0x61, "08", 155, 169,
     "b16.4, b2.2 to b2.0, b4.1, b4.0, b5.7, b5[6..5], b5[4..3], b5[2..1], b26.3 to b26.0, "
     "b17.6"},
    {0x61, "02", 170, 170, "b2.7"},
    {0x61, "B1", 171, 172, "t10, b2"},
    {0x61, "B2", 173, 174, "b2, t10"},
    {0x61, "5E", 175, 185, "b2.7 to b2.0, b3, b4.7, b4.5"},
    {0x61, "58", 186, 205,
     "b2.7, b2[6..4], b3.7, b3[6..4], b4.7, b4[6..4], b5, b6.7, b10.7, b10[4..2], b11, "
     "b15 to b23"},
    {0x61, "58", 206, 217,
     "b27.7, w33, w35, w37, w39, w41, w43, w45, w47, w49, b51.7, b51[6..4]"},
    {0x61, "57", 218, 242,
     "b5.7 to b5.3, b5.1, b7.7, b8, b10.7 to b10.1, b13.7 to b13.0, b15.7, b6"},
    {0x61, "54", 243, 244, "b2.7, b3.7"},
    {0x61, "51", 245, 245, "b12"},
    {0x61, "50", 246, 248, "b3.7, b3[6..3], b7.4"},
    {0x61, "B3", 249, 250, "t10, b2"},
    {0x61, "B4", 251, 252, "b2, t10"},
    {0x61, "0E", 253, 266, "b2.7 to b2.0, b3.7, b4, b5, b6.7 to b6.5"},
    {0x61, "01", 267, 278,
     "b2.7, b2.6, b2.4, b2.3, b8.6, b3.4, b11.2, b3.2, b3.1, b4.7, b4.2, b4.0"},
    {0x61, "01", 279, 292,
     "b5.6, b5.5, b5.2, b6.7, b6.6, b9[6..5], b9[4..3], b9[2..1], b10[6..5], b10[2..1], "
     "b11[5..4], b12[6..5], b12[2..1], b14 × 2 / 100"},
    {0x61, "01", 293, 309,
     "b15.6, b15[7..5], b15[4..2], b13[7..5], b16[2..0], b40.6 to b40.4, b40.2, b40.0, "
     "b42[7..6], b44[6..3], b45.7, b45[2..1], b2.5, b6[7..5], b42[3..1]"},
    {0x61, "01", 310, 310, "w55[13..0]"},
    {0x61, "01", 311, 324,
     "b11.1, b41.7, b3.3, b4.1, b7.0, b8.7, b11.0, b13.1, b13.0, b15.7, b18[7..4], "
     "b16.7 to b16.5"},
    {0x61, "01", 325, 346,
     "b41.4 to b41.0, b17[5..1], b42.3, b43.6 to b43.0, b53[4..0], b36.7, b36[6..5], b36[4..3], "
     "b36[2..1], b37.7, b37[6..5], b37[4..3]"},
    {0x61, "01", 347, 358,
     "b37[2..1], b47.7, b47[6..5], b47[4..3], b47[2..1], b48.7, b48.5, b48[7..4], b54[4..3], "
     "b54[2..1], b38.7, b38[6..3]"},
    {0x61, "01", 359, 370,
     "b39.7, b39[6..3], b44.7, b81[7..5], b85[6..3], b86.7, b87.7, b88.7, b89.7, b90.7, b91.7, "
     "b92.7"},
    {0x61, "01", 371, 382,
     "b93.7, b94.7, b95.7, b96.7, b49.7, b49[7..5], b49[4..2], b50.7, b50[6..4], b50[3..1], "
     "b51[7..6], b51[6..3]"},
    {0x61, "01", 383, 402,
     "b52.7, b52[6..2], b53[7..5], b82[7..5], b83[7..5], b84.7, b84.5, b84.3, b84.1, b84.0, "
     "b85.7 to b85.4, b81.7, b81.6, b82.7, b82.6, b83.7, b83.6"},
    {0x61, "01", 403, 403, "w69[11..0]"},
    {0x61, "01", 404, 407, "b8.5, b19.0, b19[5..3], b19.7"},
};

const std::vector<RowBlock>& Bcm1132Blocks() {
  // The lines of the second 61 08 layout must stay apart from the first. Side by side they would
  // merge into one block with the range 221 to 517, which would take in rows 332 to 430 of other
  // identifiers. As the table stands, the two blocks have the ranges 221 to 331 and 431 to 517.
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1132Lines, Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Bcm1133Blocks() {
  // Unlike in 1132, the lines of each identifier stand together here, so each answer has a single
  // block. Its layouts resemble those of 1132 but leave out various bits, so row numbers do not
  // carry over between the units.
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1133Lines, Flagging::WrittenRows);
  return blocks;
}

// Answers 62 and 61 of the table and the 59 listing.
constexpr AnswerRoute BcmRoutes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59NoEmptyLine}};

}  // namespace

namespace {

// Instrument cluster 1190: 61 01, rows 0-15 flagged received.
constexpr FieldLine Cluster1190Lines[] = {
    {0x61, "01", 0, 0, "b15 - 40"},
    {0x61, "01", 1, 1, "w12 / 8"},
    {0x61, "01", 2, 2, "b14"},
    {0x61, "01", 3, 3, "b39 - 40"},
    {0x61, "01", 4, 4, "w37 / 10"},
    {0x61, "01", 5, 5, "w10"},
    {0x61, "01", 6, 11, "b18 to b23"},
    {0x61, "01", 12, 15, "b32 to b35"},
};

// Instrument cluster 1191: blocks 61 01, 61 02 and 61 03, each flagging its run of rows
// received. Row 104 has no value: it stays unflagged. Rows 134, 141, 144 and 157 are fields of
// 9, 14, 12 and 12 bits of their words, their place in the word not known: the low bits are
// taken. Block 61 03 does not read byte 39.
constexpr FieldLine Cluster1191Lines[] = {
    {0x61, "01", 0, 0, "w5 / 100"},
    {0x61, "01", 1, 1, "w7 / 100"},
    {0x61, "01", 2, 2, "t9"},
    {0x61, "01", 3, 3, "w12 / 8"},
    {0x61, "01", 4, 4, "b14 × 8 / 10"},
    {0x61, "01", 5, 5, "b15 - 40"},
    {0x61, "01", 6, 12, "b18.7 to b18.4, b18.2 to b18.0"},
    {0x61, "01", 13, 52, "b19.7 to b23.0"},
    {0x61, "01", 53, 53, "b24.7"},
    {0x61, "01", 54, 55, "b26.7, b26.3"},
    {0x61, "01", 56, 56, "b26[3..2]"},
    {0x61, "01", 57, 57, "b26.0"},
    {0x61, "01", 58, 58, "b27"},
    {0x61, "01", 59, 59, "b28.7"},
    {0x61, "01", 60, 60, "b28[7..6]"},
    {0x61, "01", 61, 84, "b32.7 to b34.0"},
    {0x61, "01", 85, 86, "b35.7, b35.6"},
    {0x61, "01", 87, 87, "w37 / 10"},
    {0x61, "01", 88, 88, "b39 - 40"},
    {0x61, "01", 89, 89, "b40.7"},
    {0x61, "01", 90, 90, "b41.7"},
    {0x61, "01", 91, 95, "b35.5 to b35.1"},
    {0x61, "01", 96, 96, "b16 × 51 / 255"},
    {0x61, "01", 97, 101, "b24.6, b24.5, b24.2 to b24.0"},
    {0x61, "01", 102, 102, "b25.7"},
    {0x61, "01", 103, 103, "b29.7"},
    {0x61, "01", 105, 105, "b45 × 996 / 2550"},
    {0x61, "01", 106, 106, "b46 / 10"},
    {0x61, "01", 107, 108, "b25.3, b25.4"},
    {0x61, "01", 109, 109, "b25[7..6]"},
    {0x61, "01", 110, 110, "b35.0"},
    {0x61, "01", 111, 111, "b36.7"},
    {0x61, "01", 112, 112, "b57 × 5 / 10"},
    {0x61, "01", 113, 113, "b59[4..0]"},
    {0x61, "01", 114, 114, "b60[6..3]"},
    {0x61, "01", 115, 119, "b61.7 to b61.3"},
    {0x61, "01", 120, 120, "b61[4..2]"},
    {0x61, "01", 121, 121, "b62.7"},
    {0x61, "01", 122, 122, "b62[6..3]"},
    {0x61, "01", 123, 123, "b63.7"},
    {0x61, "01", 124, 124, "b64.7"},
    {0x61, "01", 125, 125, "b64[7..6]"},
    {0x61, "01", 126, 126, "b65"},
    {0x61, "01", 127, 127, "b30"},
    {0x61, "01", 128, 130, "b29.2 to b29.0"},
    {0x61, "01", 131, 131, "b30.7"},
    {0x61, "01", 132, 132, "b25.2"},
    {0x61, "01", 133, 133, "b63[5..4]"},
    {0x61, "01", 134, 134, "w47[8..0] / 100"},
    {0x61, "01", 135, 135, "b25[2..1]"},
    {0x61, "01", 136, 136, "b31[7..6]"},
    {0x61, "01", 137, 138, "b31.3, b31.2"},
    {0x61, "01", 139, 139, "b36.6"},
    {0x61, "01", 140, 140, "b66"},
    {0x61, "01", 141, 141, "w67[13..0]"},
    {0x61, "01", 142, 142, "w68[15..10]"},
    {0x61, "01", 143, 143, "b70.3"},
    {0x61, "01", 144, 144, "w71[11..0]"},
    {0x61, "01", 145, 145, "b72[4..3]"},
    {0x61, "01", 146, 147, "b72.1, b72.0"},
    {0x61, "01", 148, 148, "b24[5..4]"},
    {0x61, "01", 149, 149, "b73.7"},
    {0x61, "01", 150, 150, "b73[7..6]"},
    {0x61, "01", 151, 151, "b74.7"},
    {0x61, "01", 152, 152, "b74[7..6]"},
    {0x61, "01", 153, 153, "b75"},
    {0x61, "01", 154, 156, "b76[7..6], b77[7..6], b78[7..6]"},
    {0x61, "01", 157, 157, "w79[11..0]"},
    {0x61, "01", 158, 158, "b81.7"},
    {0x61, "01", 159, 159, "w82"},
    {0x61, "01", 160, 160, "b31.1"},
    {0x61, "01", 161, 161, "b36.5"},
    {0x61, "01", 162, 163, "b41.6, b41.5"},
    {0x61, "01", 164, 164, "b41[6..4]"},
    {0x61, "01", 165, 165, "b41[2..1]"},
    {0x61, "01", 166, 166, "b42.7"},
    {0x61, "01", 167, 167, "b48[7..6]"},
    {0x61, "01", 168, 172, "b48.4 to b48.0"},
    {0x61, "01", 173, 173, "b49.7"},
    {0x61, "01", 174, 174, "b49[6..3]"},
    {0x61, "01", 175, 175, "b50.7"},
    {0x61, "01", 176, 176, "b51.7"},
    {0x61, "01", 177, 177, "b51[7..6]"},
    {0x61, "01", 178, 178, "b51[6..4]"},
    {0x61, "01", 179, 179, "b51.1"},
    {0x61, "01", 180, 181, "b52.7, b52.4"},
    {0x61, "01", 182, 182, "b52[5..3]"},
    {0x61, "01", 183, 183, "b52.0"},
    {0x61, "01", 184, 185, "b53.7, b53.4"},
    {0x61, "01", 186, 186, "b53[5..3]"},
    {0x61, "01", 187, 187, "b53.0"},
    {0x61, "01", 188, 189, "b54.7, b54.4"},
    {0x61, "01", 190, 190, "b54[6..3]"},
    {0x61, "01", 191, 191, "b58.7"},
    {0x61, "01", 192, 192, "b58[6..5]"},
    {0x61, "01", 193, 193, "b58[4..3]"},
    {0x61, "01", 194, 194, "b84.7"},
    {0x61, "01", 195, 195, "b84[5..4]"},
    {0x61, "01", 196, 196, "b84[3..2]"},
    {0x61, "01", 197, 197, "b84.0"},
    {0x61, "01", 198, 198, "b85.7"},
    {0x61, "01", 199, 199, "b85[6..5]"},
    {0x61, "01", 200, 200, "b85[4..3]"},
    {0x61, "01", 201, 201, "b85[2..1]"},
    {0x61, "01", 202, 202, "b86.7"},
    {0x61, "01", 203, 203, "b86[6..5]"},
    {0x61, "01", 204, 204, "b86[4..3]"},
    {0x61, "01", 205, 205, "b86[2..1]"},
    {0x61, "01", 206, 206, "b87.7"},
    {0x61, "01", 207, 207, "b87[6..5]"},
    {0x61, "01", 208, 208, "b87[4..3]"},
    {0x61, "01", 209, 209, "b87[2..1]"},
    {0x61, "01", 210, 210, "b88.7"},
    {0x61, "01", 211, 211, "b88[6..5]"},
    {0x61, "01", 212, 212, "b88.3"},
    {0x61, "01", 213, 213, "b89.7"},
    {0x61, "01", 214, 214, "b92.7"},
    {0x61, "01", 215, 215, "b92[5..3]"},
    {0x61, "01", 216, 216, "b92.0"},
    {0x61, "01", 217, 217, "b93.7"},
    {0x61, "01", 218, 221, "b94 × 25 / 100, b95 × 25 / 100, b96 × 25 / 100, b97 × 25 / 100"},
    {0x61, "01", 222, 222, "b98.7"},
    {0x61, "01", 223, 223, "b98[6..5]"},
    {0x61, "01", 224, 224, "b98[4..3]"},
    {0x61, "01", 225, 225, "b98[2..1]"},
    {0x61, "01", 226, 231, "b99.7, b99.5 to b99.1"},
    {0x61, "01", 232, 234, "b36.4 to b36.2"},

    {0x61, "02", 235, 241, "b2.7 to b2.1"},
    {0x61, "02", 242, 289, "b3.7 to b8.0"},
    {0x61, "02", 290, 295, "b9.7, b9.6, b9.4 to b9.1"},
    {0x61, "02", 296, 303, "b11.7 to b11.0"},
    {0x61, "02", 304, 304, "b12.7"},
    {0x61, "02", 305, 328, "b13.7 to b15.0"},
    {0x61, "02", 329, 335, "b16.7 to b16.1"},
    {0x61, "02", 336, 342, "b17.7 to b17.1"},
    {0x61, "02", 343, 346, "b18.7 to b18.4"},
    {0x61, "02", 347, 347, "b12.1"},
    {0x61, "02", 348, 348, "b10.6"},
    {0x61, "02", 349, 349, "b12.0"},
    {0x61, "02", 350, 350, "b9.0"},
    {0x61, "02", 351, 351, "b10.7"},
    {0x61, "02", 352, 359, "b19.7 to b19.0"},
    {0x61, "02", 360, 375, "b21.7 to b22.0"},
    {0x61, "02", 376, 376, "b23.6"},
    {0x61, "02", 377, 379, "b24.7 to b24.5"},
    {0x61, "02", 380, 380, "b23.7"},
    {0x61, "02", 381, 385, "b12.2, b12.6 to b12.3"},
    {0x61, "02", 386, 387, "b23.5, b23.4"},
    {0x61, "02", 388, 389, "b10.5, b10.4"},
    {0x61, "02", 390, 390, "b16.0"},
    {0x61, "02", 391, 395, "b24.4 to b24.0"},
    {0x61, "02", 396, 399, "b25.7 to b25.4"},
    {0x61, "02", 400, 402, "b10.3 to b10.1"},
    {0x61, "02", 403, 410, "b26.7 to b26.5, b26.3, b26.4, b26.2 to b26.0"},
    {0x61, "02", 411, 412, "b27.7, b27.6"},
    {0x61, "02", 413, 413, "b25.3"},
    {0x61, "02", 414, 414, "b2.0"},
    {0x61, "02", 415, 418, "b18.3 to b18.0"},
    {0x61, "02", 419, 426, "b20.7 to b20.0"},
    {0x61, "02", 427, 430, "b23.3 to b23.0"},
    {0x61, "02", 431, 433, "b25.2 to b25.0"},
    {0x61, "02", 434, 439, "b27.5 to b27.0"},
    {0x61, "02", 440, 447, "b28.7 to b28.0"},
    {0x61, "02", 448, 455, "b29.6, b29.7, b29.5 to b29.0"},
    {0x61, "02", 456, 471, "b30.7 to b31.0"},
    {0x61, "02", 472, 478, "b32.7 to b32.4, b32.2 to b32.0"},

    {0x61, "03", 479, 515, "b2 to b38"},
    {0x61, "03", 516, 526, "b40 to b50"},
};

// Instrument cluster 1192: 61 01, rows 0-53 flagged received; rows 13 and 14 have no value and
// stay unflagged.
constexpr FieldLine Cluster1192Lines[] = {
    {0x61, "01", 0, 0, "w5 / 100"},
    {0x61, "01", 1, 1, "w7 / 100"},
    {0x61, "01", 2, 2, "t9"},
    {0x61, "01", 3, 3, "w12 / 8"},
    {0x61, "01", 4, 4, "b14 × 8 / 10"},
    {0x61, "01", 5, 5, "b15 - 40"},
    {0x61, "01", 6, 6, "b25.1"},
    {0x61, "01", 7, 7, "w38 / 10"},
    {0x61, "01", 8, 8, "b40 - 40"},
    {0x61, "01", 9, 9, "b42.7"},
    {0x61, "01", 10, 10, "b17.7"},
    {0x61, "01", 11, 11, "w17[15..11] + 650"},
    {0x61, "01", 12, 12, "w18[15..10] × 10 - 500"},
    {0x61, "01", 15, 15, "b21[7..6]"},
    {0x61, "01", 16, 31, "b23.7 to b24.0"},
    {0x61, "01", 32, 37, "b25.7 to b25.2"},
    {0x61, "01", 38, 38, "b28.7"},
    {0x61, "01", 39, 40, "b31.7, b31.2"},
    {0x61, "01", 41, 41, "b31[2..1]"},
    {0x61, "01", 42, 49, "b35.6, b35.7, b35.5 to b35.0"},
    {0x61, "01", 50, 53, "b36.7 to b36.4"},
};

const std::vector<RowBlock>& Cluster1190Blocks() {
  // The lines list rows in display order while the bytes jump about: row 0 is b[15] less 40, so 65
  // reads 25, and row 3 is b[39] less 40.
  static const std::vector<RowBlock> blocks =
      FieldBlocks(Cluster1190Lines, Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Cluster1191Blocks() {
  // The lines form three blocks, one per answer: 61 01 from row 0 to 234, 61 02 from row 235 to
  // 478 and 61 03 from row 479 to 526. Each answer therefore has its own received range.
  static const std::vector<RowBlock> blocks =
      FieldBlocks(Cluster1191Lines, Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Cluster1192Blocks() {
  // Rows 11 and 12 take the top bits of overlapping words, w17 and w18. For w18 = 0xC800 the upper
  // six bits are 50, so row 12 gives 50 * 10 - 500 = 0.
  static const std::vector<RowBlock> blocks =
      FieldBlocks(Cluster1192Lines, Flagging::WrittenRows);
  return blocks;
}

}  // namespace

// The 1192 cluster reports FFFF in unused records: skipped like 0000 and AAAA.
std::vector<NissanTableLine> NissanBodyTableLines() {
  // Gives, for each line of the seven text tables, its stated first and last row and the number of
  // rows its text really produces. A correct line has fields equal to last - first + 1. A line
  // that does not parse counts 0 and so shows up, whereas the decoder would just lack its rows. A
  // new text table has to be added to the calls below to be covered.
  std::vector<NissanTableLine> result;
  auto add = [&result](std::int32_t type, std::span<const FieldLine> lines) {
    for (const FieldLine& line : lines) {
      int fields = 0;
      // Adds up the rows of all identifiers of the line, as the stated range covers them together:
      // a line with 19 identifiers and the field b3.0 counts 19, for rows 312 to 330.
      for (const auto& entry : LineRows(line)) fields += static_cast<int>(entry.second.size());
      result.push_back({type, line.first, line.last, fields});
    }
  };
  add(1130, Bcm1130Lines);
  add(1131, Bcm1131Lines);
  add(1132, Bcm1132Lines);
  add(1133, Bcm1133Lines);
  add(1190, Cluster1190Lines);
  add(1191, Cluster1191Lines);
  add(1192, Cluster1192Lines);
  return result;
}

namespace {

// The answer routes of the Nissan units.
void ReadEngineData(DecoderContext& context, const Answer& answer,
                    std::span<const RowBlock> blocks) {
  // Puts the group test of DecodeEngineData in front of the row blocks, which the plain
  // ReadRowBlocks route would not do.
  DecodeEngineData(context, answer, blocks);
}
// The blocks parameter is there to fit the handler signature that the routes share. Trouble codes
// are listed from the answer alone, so it is left unnamed.
void ListCodesE3(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListTroubleCodesE3(context, answer);
}
// The 1192 cluster reports FFFF in unused records: skipped like 0000 and AAAA.
void ListCodes59SkippingFfff(DecoderContext& context, const Answer& answer,
                             std::span<const RowBlock>) {
  ListUdsTroubleCodes(context, answer, WithoutEmptyLine, "FFFF");
}

constexpr AnswerRoute EngineE3Routes[] = {{0x62, ReadEngineData}, {0xE3, ListCodesE3}};
// Engine 1101 reads data like the other two engines but sends its trouble codes in answer 57,
// where 1100 and 1102 use E3. Answer 57 goes to ListCodes58, as it also does for both gearboxes,
// two of the steering units and body module 1130.
constexpr AnswerRoute Engine57Routes[] = {{0x62, ReadEngineData}, {0x57, ListCodes58}};
constexpr AnswerRoute Blocks61Codes57Routes[] = {{0x61, ReadRowBlocks}, {0x57, ListCodes58}};
constexpr AnswerRoute Blocks61Codes59Routes[] = {{0x61, ReadRowBlocks},
                                                 {0x59, ListCodes59NoEmptyLine}};
constexpr AnswerRoute Blocks62Codes59Routes[] = {{0x62, ReadRowBlocks},
                                                 {0x59, ListCodes59NoEmptyLine}};
// The 1141 table mixes 61 and 62 blocks, so one catch-all entry sends both to the row blocks.
// Trouble codes keep their own entry for 59, placed ahead of the catch-all.
constexpr AnswerRoute Steering1141Routes[] = {{0x59, ListCodes59NoEmptyLine},
                                              {EveryOtherService, ReadRowBlocks}};
// Differs from the routes of clusters 1190 and 1191 in the trouble code handler alone, which here
// also drops records of FFFF.
constexpr AnswerRoute Cluster1192Routes[] = {{0x61, ReadRowBlocks},
                                             {0x59, ListCodes59SkippingFfff}};

}  // namespace

// Joins each ECU type with its decoder name, its routes and its blocks. Routes and blocks have to
// agree: a unit whose table holds 62 identifiers needs a route for 62, or those blocks are never
// reached.
std::span<const RegisteredDecoder> NissanDecoders() {
  // The first call builds the tables of all nineteen units, because each entry calls its blocks
  // function. The size is written out, so a new unit needs a higher number here; too many entries
  // for the size do not compile.
  static const std::array<RegisteredDecoder, 19> decoders = {{
      {{1100}, "DecodeNissanEngine1100", EngineE3Routes, Engine1100Blocks()},
      {{1101}, "DecodeNissanEngine1101", Engine57Routes, Engine1101Blocks()},
      {{1102}, "DecodeNissanEngine1102", EngineE3Routes, Engine1102Blocks()},
      {{1110}, "DecodeNissanGearbox1110", Blocks61Codes57Routes, Gearbox1110Blocks()},
      {{1111}, "DecodeNissanGearbox1111", Blocks61Codes57Routes, Gearbox1111Blocks()},
      {{1140}, "DecodeNissanSteering1140", Blocks61Codes57Routes, Steering1140Blocks()},
      {{1141}, "DecodeNissanSteering1141", Steering1141Routes, Steering1141Blocks()},
      {{1142}, "DecodeNissanSteering1142", Blocks61Codes57Routes, Steering1142Blocks()},
      {{1150}, "DecodeNissan4wd1150", AwdRoutes, Awd1150Blocks()},
      {{1151}, "DecodeNissan4wd1151", AwdRoutes, Awd1151Blocks()},
      {{1160}, "DecodeNissanClimate1160", ClimateRoutes, Climate1160Blocks()},
      {{1161}, "DecodeNissanClimate1161", ClimateRoutes, Climate1161Blocks()},
      {{1130}, "DecodeNissanBcm1130", Blocks61Codes57Routes, Bcm1130Blocks()},
      {{1131}, "DecodeNissanBcm1131", Blocks62Codes59Routes, Bcm1131Blocks()},
      {{1132}, "DecodeNissanBcm1132", BcmRoutes, Bcm1132Blocks()},
      {{1133}, "DecodeNissanBcm1133", BcmRoutes, Bcm1133Blocks()},
      {{1190}, "DecodeNissanCluster1190", Blocks61Codes59Routes, Cluster1190Blocks()},
      {{1191}, "DecodeNissanCluster1191", Blocks61Codes59Routes, Cluster1191Blocks()},
      {{1192}, "DecodeNissanCluster1192", Cluster1192Routes, Cluster1192Blocks()},
  }};
  // The span does not own its entries. It stays valid after the return because the array is
  // static.
  return decoders;
}

}  // namespace kovir
