/*
 * Describes as data how the answers of nineteen control unit types become numbered rows of values,
 * and registers one decoder for each type. Row formulas are grouped into RowBlock lists keyed by
 * service and identifier; DataBlocks, EngineBlocks and FieldBlocks do the grouping, and the
 * smaller units build their blocks directly. A route list per unit then picks a handler by the
 * answer's service: row blocks for data answers, a listing function for trouble codes. The tables
 * sit in function-local statics that are built once, at the latest on the first call of
 * NissanDecoders, and are only read afterwards. Row numbers are written by hand, so the start of
 * one run has to match the length of the run before it.
 */
#include "diagnostics/decoders/japanese/nissan.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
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
  // firstRow is a by-value copy, so the caller's number does not move and the next call must be
  // given its own start. AddBitsOf(r, 52, 56, {7, 5, 4, 3, 2, 1, 0}) fills rows 52 to 58 with bit
  // 7 in row 52, and the call after it therefore starts at 59.
  for (int bit : bits) rows.push_back(Row(firstRow++, Bit(k, bit)));
}

// 62 answers given as (identifier, row formula) in table order: one block per identifier, its
// rows in the order listed; with `flagRows` every row is flagged received after its value.
struct DataRow {
  // Several entries may carry the same identifier; DataBlocks then puts their formulas into one
  // block.
  std::uint16_t identifier;
  // Already holds its final row number, so the position of an entry in the table decides its place
  // inside the block but not the row it fills.
  RowFormula formula;
};
// Each entry is looked up among the blocks made so far, so entries of one identifier meet in one
// block even when other identifiers stand between them. FieldBlocks differs here: it joins
// neighbouring lines only. The linear search is paid once per table, because the callers keep the
// result in a static.
std::vector<RowBlock> DataBlocks(std::span<const DataRow> table, bool flagRows) {
  std::vector<RowBlock> blocks;
  for (const DataRow& entry : table) {
    // The pointer is looked up afresh for every entry, since adding a block can move the vector's
    // storage and leave older pointers dangling.
    RowBlock* block = nullptr;
    for (RowBlock& b : blocks) {
      if (b.identifier == entry.identifier) block = &b;
    }
    if (block == nullptr) {
      // emplace_back returns the element after a possible reallocation, so this pointer holds
      // until the next block is added. The new block starts without rows, and its place in the
      // result is that of the first entry naming the identifier.
      block = &blocks.emplace_back(RowBlock{0x62, entry.identifier, {}});
    }
    block->rows.push_back(entry.formula);
    if (flagRows) {
      const std::int16_t row = entry.formula.row;
      // A negative receivedFirst means that no row has been counted yet, so the first row sets it
      // whatever its number. Later rows only widen the bounds: identifier 4004 of the 1161 table
      // has rows 2 and 3 and ends with 2 as first and 3 as last.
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

// w * 0.01 * 3.6: two fractional factors, applied one after the other in extended precision.
std::optional<long double> WordHundredthsTimes3_6(const Answer& a) {
  // A raw word of 1000 gives 10 and then 36. The L suffixes keep both products in long double; a
  // single factor of 0.036 could round the last digit differently, which is why identifier 1209
  // reaches this function through Hook instead of using a chained Scale.
  return a.W(3) * 0.01L * 3.6L;
}

// One line of the data-identifier table: `count` consecutive identifiers from `identifier`
// with the same value, into consecutive rows from the first row of each engine.
struct EngineEntry {
  // First identifier of the run; step i of the run stands for identifier + i.
  std::uint16_t identifier;
  // Shared by the engines, so it does not hold the final row: EngineBlocks stamps a copy with the
  // row of the chosen column.
  RowFormula value;
  // Used for engine 1101 as well, which has no column of its own.
  std::int16_t row1100;
  std::int16_t row1102;  // NoRow: ECU type 1102 ignores the identifier
  // Identifiers and rows advance together. The entry {0x120D, ..., 114, 70, 4} stands for 120D to
  // 1210, which fill rows 114 to 117 of 1100 and rows 70 to 73 of 1102.
  std::uint8_t count = 1;
};
// Row numbers start at 0, so -1 cannot be mistaken for a real row.
constexpr std::int16_t NoRow = -1;

// Identifier, value, row of 1100, row of 1102, number of consecutive identifiers.
const std::vector<EngineEntry>& EngineIdentifiers() {
  // The lambda runs once, on the first call. Both row columns are read from this one list, so a
  // formula changed here changes for 1100 and 1102 alike.
  static const std::vector<EngineEntry> entries = [] {
    // Entries of one identifier keep this order inside their block. Identifier 1279 is listed
    // twice and so yields two rows from the same word: a raw 2000 gives 2 in row 162 of 1100 and
    // 10000 in row 163. A row inserted in the middle shifts the later numbers of its column by
    // hand, including the starts passed to `flags` further down.
    std::vector<EngineEntry> e = {
        // Group 11: one data byte b[3].
        {0x1101, B(3).Plus(-50), 0, 0},
        {0x1102, B(3).Times(2), 1, 1},
        {0x1103, B(3).Scale(0.08L), 2, 2},
        {0x1105, B(3).Scale(0.02L), 3, 3},
        {0x1106, B(3).Plus(-50), 4, 4},
        {0x1107, B(3).SubtractedFrom(50), 5, 5},
        {0x1108, B(3).SubtractedFrom(70), 6, 6},
        {0x1109, B(3).SubtractedFrom(80), 7, 7},
        {0x110A, B(3).SubtractedFrom(110), 8, 8},
        {0x110B, B(3).Scale(0.5L), 9, NoRow},
        {0x110C, B(3).Scale(0.5L), 10, 9},
        {0x110D, B(3).Scale(12.5L), 11, 10},
        {0x110E, B(3).Scale(0.02L), 12, NoRow},
        {0x110F, B(3), 13, NoRow},
        {0x1110, B(3).Scale(0.5L), 14, 11},
        {0x1112, B(3).Scale(0.5L), 15, 12},
        {0x1113, B(3).Scale(0.04L), 16, 13},
        {0x1114, B(3).Scale(0.04L), 17, NoRow},
        {0x1115, B(3).Scale(0.02L), 18, 14, 2},
        {0x1117, B(3).Times(100).Over(256), 20, 16},
        {0x1118, B(3).Scale(0.01L), 21, 17},
        {0x1119, B(3).Scale(0.01L), 22, NoRow},
        {0x111A, B(3).Scale(0.01L), 23, 18},
        {0x111B, B(3).Scale(0.01L), 24, NoRow},
        {0x111C, B(3).Scale(0.02L), 25, 19},
        {0x111D, B(3).Scale(0.02L), 26, NoRow},
        {0x111E, B(3).Scale(0.35L), 27, 20},
        {0x1121, B(3).Scale(0.02L), 28, 21},
        {0x1122, B(3).Scale(0.02L), 29, NoRow},
        {0x1123, B(3).Over(100), 30, 22},
        {0x1124, B(3).Over(100), 31, NoRow},
        {0x1125, B(3).Over(100), 32, 23},
        {0x1126, B(3).Over(100), 33, NoRow},
        {0x1127, B(3), 34, NoRow, 2},
        {0x1129, B(3).Scale(0.02L), 36, 24, 2},
        {0x112B, B(3), 38, 26},
        {0x112D, SB256(3), 39, 27},
        {0x112E, B(3).Scale(12.5L), 40, 28},
        {0x112F, B(3), 41, NoRow},
        {0x1130, B(3).Scale(0.5L), 42, 29},
        {0x1131, B(3).SubtractedFrom(50), 43, 30},
        {0x1132, B(3).SubtractedFrom(60), 44, 31},
        {0x1133, B(3).SubtractedFrom(110), 45, 32},
        {0x1134, B(3).Times(256), 46, 33},
        {0x1135, B(3).Scale(0.5L).Add(-64), 47, 34},
        {0x1136, B(3).Plus(-128), 48, 35},
        {0x1137, B(3).Plus(-128), 49, NoRow},
        {0x1138, B(3).Times(100).Over(256), 50, 36},
        {0x1139, B(3).Times(100).Over(256), 51, NoRow},
        {0x113A, B(3).Scale(0.5L).Add(-64), 52, 37},
        {0x113B, B(3).Plus(-128), 53, 38},
        {0x113C, B(3).SubtractedFrom(112), 54, 39, 2},
        {0x1144, B(3), 56, 41},
        {0x1146, B(3), 57, 42},
        {0x1147, B(3).Plus(-100), 58, 43, 2},
        {0x114E, B(3).Scale(0.4L), 60, 45},
        {0x114F, B(3).Scale(0.4L), 61, NoRow},
        {0x1150, B(3).Times(10), 62, 46},
        {0x1157, B(3), 63, NoRow},
        {0x115B, B(3).Scale(0.75L), 64, NoRow},
        {0x115C, B(3).Times(4).Add(-512), 65, NoRow},
        {0x115F, B(3).Times(200).Over(256), 66, NoRow},
        {0x1161, B(3).Times(200).Over(256), 67, NoRow},
        {0x1162, B(3).SubtractedFrom(60), 68, 47},
        {0x1163, B(3).Scale(0.5L).Add(-64), 69, NoRow},
        {0x1164, B(3).Scale(0.5L).Add(-64), 70, 48, 2},
        {0x1167, B(3).Scale(0.75L).Add(-48), 72, NoRow},
        {0x1168, B(3), 73, NoRow},
        {0x116A, B(3).Scale(0.75L).Add(-48), 74, NoRow},
        {0x116B, B(3).Times(100).Over(255), 75, NoRow},
        {0x116D, B(3).Scale(0.39L), 76, NoRow},
        {0x116E, B(3).Scale(0.0049L).Add(-0.07L), 77, NoRow, 2},
        {0x1170, B(3).Scale(0.4165L), 79, NoRow},
        {0x1171, B(3).Times(5).Over(255), 80, NoRow},
        {0x1172, B(3).Scale(0.05L), 81, NoRow},
        {0x1173, B(3).Times(5).Over(255), 82, NoRow},
        {0x1174, SB256(3), 83, 50},
        {0x1175, B(3).Times(5).Over(255), 84, NoRow, 2},
        {0x1177, B(3).Scale(0.5L), 86, NoRow},
        {0x1178, B(3), 87, 51},
        {0x1179, B(3).Scale(0.33L).Add(-30), 88, 52, 2},
        {0x117B, B(3).Scale(0.5L), 90, 54, 2},
        {0x117D, B(3).Scale(0.026L), 92, 56},
        {0x117E, B(3).Scale(0.026L), 93, NoRow},
        {0x117F, B(3), 94, 57},
        {0x1181, B(3).Scale(0.75L), 95, NoRow},
        {0x1182, B(3).Scale(0.02L), 96, 58},
        {0x1183, B(3), 97, NoRow},
        {0x1184, B(3), 98, 59},
        {0x1185, B(3).Over(255), 99, 60},
        {0x1187, B(3).Times(20), 100, NoRow},
        {0x118A, B(3), 101, 61, 2},
        {0x118C, B(3).SubtractedFrom(80), 103, 63},
        {0x118F, B(3), 104, NoRow},

        // Group 12: two data bytes, w = b[3] * 256 + b[4].
        {0x1201, W(3).Scale(12.5L), 105, 64},
        {0x1202, W(3).Scale(12.5L), 106, NoRow},
        {0x1203, W(3), 107, 65},
        {0x1204, W(3).Scale(0.005L), 108, 66},
        {0x1205, W(3).Scale(0.005L), 109, NoRow},
        {0x1206, W(3).Scale(0.01L), 110, 67},
        {0x1207, W(3).Scale(0.01L), 111, NoRow},
        {0x1208, W(3).Over(2048), 112, 68},
        {0x1209, Hook(3, 4, WordHundredthsTimes3_6), 113, 69},
        {0x120D, W(3).Scale(0.005L), 114, 70, 4},
        {0x1211, W(3).Scale(12.8L), 118, NoRow, 3},
        {0x1214, W(3).Scale(0.005L), 121, 74, 2},
        {0x1216, SW(3).Over(512), 123, NoRow, 2},
        {0x1219, W(3), 125, 76},
        {0x121B, W(3).Over(2048), 126, 77, 2},
        {0x121F, W(3).Scale(0.005L), 128, NoRow},
        {0x1221, W(3).Scale(0.005L), 129, 79, 3},
        {0x1225, W(3).Scale(0.005L), 132, 82},
        {0x1226, W(3).Scale(0.005L), 133, NoRow},
        {0x1227, W(3).Scale(0.11L), 134, NoRow},
        {0x1228, W(3).Over(4), 135, NoRow},
        {0x122A, W(3).Scale(0.05625L), 136, 83, 2},
        {0x122D, W(3).Times(3200).Over(32768), 138, 85, 4},
        {0x1232, W(3).Scale(0.001518L), 142, NoRow},
        {0x1246, W(3).Times(5), 143, 89},
        {0x1249, SW(3).Scale(0.002L), 144, NoRow, 2},
        {0x124B, W(3).Times(5), 146, NoRow, 2},
        {0x124D, W(3).Scale(0.5L).Add(-16384), 148, NoRow, 2},
        {0x1257, W(3).Scale(0.03125L), 150, NoRow},
        {0x1258, SW(3).Scale(0.78125L), 151, NoRow},
        {0x125A, SW(3).Scale(0.0048L), 152, NoRow, 2},
        {0x125D, SW(3).Scale(0.0055L), 154, NoRow, 2},
        {0x1261, SW(3).Scale(0.046875L), 156, NoRow},
        {0x1263, SW(3).Times(64).Over(32768), 157, 90},
        {0x1264, W(3), 158, 91},
        {0x126A, W(3).Scale(0.1L), 159, 92},
        {0x1277, W(3).Times(5), 160, 93, 2},
        {0x1279, W(3).Scale(0.001L), 162, 95},
        {0x1279, W(3).Times(5), 163, 96},
        {0x127D, W(3), 164, 97},
        {0x127F, W(3).Times(5), 165, 98},
        {0x1281, W(3).Times(20), 166, 99},
        {0x1282, W(3).Scale(0.00023375L), 167, 100, 2},
        {0x1284, W(3).Times(10), 169, NoRow},
        {0x1285, W(3).Times(1600).Over(32768).Add(-100), 170, NoRow},
        {0x1286, W(3).Over(2048), 171, 102},
        {0x1288, W(3), 172, 103, 2},
        {0x128A, W(3).Times(5), 174, NoRow},
    };

    // Group 13: flags of b[3], one row per mask, as the bit's weight.
    auto flags = [&e](std::uint16_t identifier, int row1100, int row1102,
                      std::initializer_list<std::uint8_t> masks) {
      // row1100 and row1102 are the lambda's own copies and advance once per mask. The call for
      // 1301 with masks 1, 2 and 4 fills rows 175 to 177 of 1100 and rows 105 to 107 of 1102.
      for (std::uint8_t mask : masks) {
        // NoRow must not be incremented: for 1312 the second mask would otherwise get row 0 of
        // engine 1102 and be decoded there. The casts are needed because a braced initializer
        // refuses the narrowing from int to int16_t.
        e.push_back({identifier, Flag(3, mask), static_cast<std::int16_t>(row1100++),
                     static_cast<std::int16_t>(row1102 == NoRow ? NoRow : row1102++)});
      }
    };
    // Lowest bit first. A call with this list uses eight rows, for example 178 to 185 of 1100 for
    // identifier 1302.
    const std::initializer_list<std::uint8_t> all = {1, 2, 4, 8, 16, 32, 64, 128};
    // Each call starts where the one before it ended: 175 plus three masks is 178, and 178 plus
    // eight is 186. Adding or removing a mask moves every later start in the same column.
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
    // Bit 5 is reported twice for this identifier: row 246 of 1100 holds it by its weight through
    // mask 32, and row 247 holds it as 0 or 1. The `flags` calls for 130B are split around this
    // entry because its row lies between those of masks 32 and 64.
    e.push_back({0x130B, B(3).Field(48, 5), 247, 177});  // bit 5 of b[3] as 0 or 1
    flags(0x130B, 248, 178, {64, 128});
    flags(0x130C, 250, 180, all);
    flags(0x130D, 258, 188, {1, 2, 4, 8, 16, 32, 64});
    flags(0x130E, 265, 195, {1, 2, 4, 8, 16, 32});
    flags(0x130F, 271, 201, all);
    flags(0x1311, 279, 209, {1, 2, 4});
    flags(0x1312, 282, NoRow, {1, 2});
    // Mask 7 spans the three low bits, so the first row of this call, 284 in 1100 and 212 in 1102,
    // is not a single flag. Engine 1102 has no rows for 1312, which is why its column goes
    // straight from 211 to 212 while the other one moves from 282 to 284 in between.
    flags(0x1313, 284, 212, {7, 8, 16});
    flags(0x1314, 287, 215, {2, 4, 8, 16, 32, 64});
    return e;
  }();
  return entries;
}

// Selects which row column EngineBlocks reads; the formulas are the same for both.
enum class EngineColumn { Row1100, Row1102 };

// The 62 blocks of one engine: one block per identifier, its entries in table order. Rows 0-3
// of 1100 are flagged received after their values when `flagFirstRows` is set.
std::vector<RowBlock> EngineBlocks(EngineColumn column, bool flagFirstRows) {
  std::vector<RowBlock> blocks;
  auto blockOf = [&blocks](std::uint16_t identifier) -> RowBlock& {
    // Finds the block of an identifier seen before, so that the two entries of 1279, or the split
    // calls for 130B, end up in one block. The returned reference holds only until another block
    // is added; the loop below asks for it again for each row.
    for (RowBlock& block : blocks) {
      if (block.identifier == identifier) return block;
    }
    blocks.push_back(RowBlock{0x62, identifier, {}});
    return blocks.back();
  };
  for (const EngineEntry& entry : EngineIdentifiers()) {
    const int first = column == EngineColumn::Row1100 ? entry.row1100 : entry.row1102;
    // An identifier without a row in this column gets no block at all, so an answer carrying it
    // has nothing to match. 110B, for example, exists for 1100 and 1101 but not for 1102.
    if (first == NoRow) continue;
    for (int i = 0; i < entry.count; ++i) {
      // Makes a numbered copy; the shared table entry is const and stays as it is for the other
      // engines.
      const RowFormula formula = Row(first + i, entry.value);
      // The sum is computed as int, hence the cast back to 16 bits. For {0x1115, ..., 18, 14, 2}
      // the second pass asks for block 1116 and fills row 19 of 1100 or row 15 of 1102.
      RowBlock& block = blockOf(static_cast<std::uint16_t>(entry.identifier + i));
      block.rows.push_back(formula);
      // The bounds are simply set to the row in hand instead of being widened. That is enough
      // because rows 0 to 3 belong to four identifiers, 1101, 1102, 1103 and 1105, with one row
      // each. Two flagged rows in the same block would overwrite each other's bounds.
      if (flagFirstRows && formula.row <= 3) {
        block.receivedFirst = formula.row;
        block.receivedLast = formula.row;
      }
    }
  }
  return blocks;
}

const std::vector<RowBlock>& Engine1100Blocks() {
  // This is the one call that asks for the first rows to be flagged; the other two engines pass
  // false.
  static const std::vector<RowBlock> blocks = EngineBlocks(EngineColumn::Row1100, true);
  return blocks;
}

// The CAN engine: the rows of 1100, nothing flagged, and identifiers 1175 and 1176 in percent.
const std::vector<RowBlock>& Engine1101Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // A separate set of blocks is built, so the change below does not reach those of engine 1100.
    std::vector<RowBlock> b = EngineBlocks(EngineColumn::Row1100, false);
    for (RowBlock& block : b) {
      if (block.identifier != 0x1175 && block.identifier != 0x1176) continue;
      // The shared table gives both identifiers times 5 over 255. Replacing only the factor keeps
      // the divisor, so a raw 255 gives 100 here and 5 in engine 1100. The match is by identifier,
      // so a further row added to 1175 or 1176 would receive the same factor.
      for (RowFormula& formula : block.rows) formula.factor = 100;
    }
    return b;
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine1102Blocks() {
  // The second column leaves out the identifiers marked NoRow and numbers the remaining ones
  // differently: row 9 is identifier 110C here, but 110B in engine 1100.
  static const std::vector<RowBlock> blocks = EngineBlocks(EngineColumn::Row1102, false);
  return blocks;
}

// 62 answers of the groups 11, 12 and 13 only.
void DecodeEngineData(DecoderContext& context, const Answer& answer,
                      std::span<const RowBlock> blocks) {
  // b(1) is the high byte of the identifier, since the service comes first and the data starts at
  // b[3]. An answer 62 11 01 5A passes as group 11, and block 1101 turns 0x5A into 90 - 50 = 40.
  // For any other group the function returns without decoding a block.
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

const std::vector<RowBlock>& Gearbox1110Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // The values stand in row order, not in byte order, so the byte positions jump about. Row 0 is
    // the Fahrenheit to Celsius conversion of b[31]: a raw 212 gives (212 - 32) * 5 / 9 = 100.
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(31).Plus(-32).Times(5).Over(9), B(18).Scale(0.01L), B(16).Times(32),
            B(11).Times(20).Over(255), B(10).Times(5).Over(510), B(12), B(4), B(5), B(6).Times(32),
            B(7).Times(32)});
    // Ten values for rows 10 to 19. Times 8 over 255 maps the full byte range onto 0 to 8, so
    // b[20] = 255 gives 8; b[28] counts in steps of 1/64, so 96 gives 1.5.
    AddRun(r, 10,
           {B(8).Times(5).Over(255), B(9).Times(5).Over(255), B(14).Times(32), B(15).Times(32),
            SB255(17), SB255(19).Scale(0.031L), B(20).Times(8).Over(255), B(28).Over(64),
            B(29).Scale(0.025L), B(30).Scale(0.025L)});
    // Row 20 reads b[31] a second time, now through the fitted curve. With the constant term last,
    // a raw 0 gives -36.6 and a raw 100 gives about 47.5. The coefficients must stay in descending
    // order of power, or each one would be applied to the wrong term.
    AddRun(r, 20,
           {B(31).Polynomial(Gearbox1110Temperature), B(32).Times(32), B(33).Scale(0.01L),
            B(34).Plus(-30), B(35).Plus(-30), SB255(36).Scale(0.01L), B(37).Scale(0.025L),
            B(38).Scale(0.025L)});
    // Six words at bytes 42, 44 and so on up to 52 fill rows 28 to 33; the step of two keeps the
    // words from overlapping. A raw 1500 gives 1.5.
    for (int i = 0; i < 6; ++i) r.push_back(Row(28 + i, W(42 + 2 * i).Scale(0.001L)));
    // One item can yield several rows. AllFlagsLowestFirst(55) takes rows 36 to 43, one per bit,
    // which is why the next run begins at 44 although only three items are listed here.
    AddRun(r, 34, {SW(70).Scale(0.01L), B(73).Times(32), AllFlagsLowestFirst(55)});
    // Seven masks of b[56] give rows 44 to 50 and three of b[57] give rows 51 to 53. Mask 64 of
    // b[56] has no row, so the list cannot be replaced by all eight flags without moving the rows
    // that follow.
    AddRun(r, 44, {Flags(56, {1, 2, 4, 8, 16, 32, 128}), Flags(57, {1, 16, 64})});
    AddRun(r, 54, {Flags(58, {16}), B(64), B(65).Plus(1), B(67), Flags(72, {32}), B(76)});
    // The whole answer becomes one block with rows 0 to 59. r is not used again, so it can be
    // moved from.
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

}  // namespace

namespace {

const std::vector<RowBlock>& Gearbox1111Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Here the rows do follow the bytes of the answer, from b[4] upwards. Nothing can be carried
    // over from the 1110 table by row number: row 0 is the plain b[4] here and a converted b[31]
    // there.
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(4), B(5), B(6).Times(32), B(7).Times(32), B(8).Times(5).Over(255),
            B(9).Times(5).Over(255), B(10).Times(5).Over(510), B(11).Times(20).Over(255), B(12),
            B(13)});
    // Fractions are written as a whole factor and a whole divisor in this table: times 31 over
    // 1000 is the 0.031 that 1110 applies to the same byte, b[19].
    AddRun(r, 10,
           {B(14).Times(32), B(15).Times(64), B(16).Times(32), SB255(17), B(18).Over(100),
            SB255(19).Times(31).Over(1000), B(20).Times(8).Over(255), B(21).Times(8).Over(255),
            B(22).Times(100).Over(255), B(23).Times(8).Over(255)});
    for (int i = 0; i < 4; ++i) {
      // Bytes 24 to 27 fill rows 20 to 23. 64 over 10 is a factor of 6.4, so a value of 10 becomes
      // 64.
      r.push_back(Row(20 + i, SB255(24 + i).Times(64).Over(10)));
    }
    AddRun(r, 24,
           {B(28).Over(64), B(29).Times(25).Over(1000), B(30).Times(25).Over(1000), B(31),
            B(32).Times(32), B(33).Over(100), SB255(34).Plus(-30), SB255(35).Plus(-30),
            SB255(36).Over(100), B(37).Times(25).Over(1000)});
    AddRun(r, 34,
           {B(38).Times(25).Over(1000), SB255(39).Times(2).Add(-100), SB255(40).Times(2).Add(-100),
            B(41).Times(50)});
    for (int i = 0; i < 6; ++i) r.push_back(Row(38 + i, W(42 + 2 * i).Over(1000)));
    // The status bytes b[55] to b[63] give 0 or 1 with the highest bit first, where 1110 uses
    // masks with the lowest first. Bits without a row are left out, so each start row follows from
    // the length of the lists before it: eight bits from 44 lead to 52, seven more to 59, six more
    // to 65.
    AddBitsOf(r, 44, 55, {7, 6, 5, 4, 3, 2, 1, 0});
    AddBitsOf(r, 52, 56, {7, 5, 4, 3, 2, 1, 0});
    AddBitsOf(r, 59, 57, {7, 6, 4, 3, 2, 0});
    AddBitsOf(r, 65, 58, {4, 2});
    AddBitsOf(r, 67, 59, {5, 3, 2, 1, 0});
    AddBitsOf(r, 72, 60, {5, 4, 3});
    AddBitsOf(r, 75, 61, {3, 2, 1, 0});
    AddBitsOf(r, 79, 62, {4, 1, 0});
    AddBitsOf(r, 82, 63, {4, 1});
    AddRun(r, 84, {B(64), B(65), B(66), B(68)});

    // The second answer continues the same numbering at row 88, right after the four values that
    // end the first answer at row 87. The two arrive as separate answers, so their rows need
    // separate blocks; both count their bytes from b[2] or later.
    std::vector<RowFormula> r2;
    // Twelve words lie back to back: W at bytes 2 to 12 for rows 88 to 93, then SW at bytes 14 to
    // 24 for rows 94 to 99. The last word ends at b[25], and the single bytes below therefore
    // start at b[26].
    for (int i = 0; i < 6; ++i) r2.push_back(Row(88 + i, W(2 + 2 * i)));
    for (int i = 0; i < 6; ++i) r2.push_back(Row(94 + i, SW(14 + 2 * i)));
    AddRun(r2, 100, {B(26),
                     B(27),
                     B(28),
                     SB255(29),
                     SB255(30),
                     SB255(31),
                     SW(32),
                     SW(34),
                     B(36),
                     SB255(37)});
    return std::vector<RowBlock>{
        Flagged(0x61, 0x01, std::move(r)),
        Flagged(0x61, 0x02, std::move(r2))};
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
    std::vector<RowFormula> rows01;
    // Nine raw bytes, b[2] to b[10], fill rows 0 to 8. The offset of 2 skips the service and the
    // identifier of the answer.
    for (int i = 0; i <= 8; ++i) rows01.push_back(Row(i, B(2 + i)));
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(rows01))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Steering1142Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Dividing a word by 256 puts its high byte before the decimal point: bytes 0C 80 are 3200,
    // and 3200 / 256 gives 12.5.
    AddRun(r, 0,
           {W(2).Over(256), SB255(4).Over(10), SW(5).Over(10), SW(7).Over(10), SB255(9), SB255(10),
            SB255(11).Over(10), B(12).Plus(-50), B(13), W(14).Over(100)});
    // b[16] is split into five rows. With 0xB6, bit 7 gives 1 and bit 6 gives 0; shifting by 5, 3
    // and 1 and keeping two bits each time gives 1, 2 and 3 for rows 12 to 14.
    AddRun(r, 10,
           {Bit(16, 7), Bit(16, 6), B(16).ShiftMask(5, 3), B(16).ShiftMask(3, 3),
            B(16).ShiftMask(1, 3), SB255(17), SB255(18).Over(10), B(19).Plus(-50), B(20)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

// One 16-byte group of answer 61 06 of 1141 that starts at byte p: its offsets first..last,
// 18 rows for a whole group, appended from `row` on.
void AddSteeringGroup(std::vector<RowFormula>& r, int& row, int p, int first, int last) {
  // An offset outside first to last adds no row and does not advance `row`, so a partial group
  // stays densely numbered. The filter also makes the negative start p = -7 usable: with offsets 9
  // to 15 only bytes 2 to 8 are ever named.
  auto in = [&](int offset) { return offset >= first && offset <= last; };
  // The order of these steps is the row order inside a group. Since `row` is a reference, each
  // added row also moves the caller's number, and the next group continues from there.
  for (int offset : {0, 1}) {
    if (in(offset)) r.push_back(Row(row++, B(p + offset)));
  }
  for (int offset : {2, 3, 4}) {
    if (in(offset)) r.push_back(Row(row++, B(p + offset).Over(10)));
  }
  for (int offset : {5, 6}) {
    if (in(offset)) r.push_back(Row(row++, B(p + offset)));
  }
  if (in(7)) r.push_back(Row(row++, SB255(p + 7)));
  // This is the one offset that yields three rows, which is how sixteen bytes come to eighteen
  // rows. A byte of 0xC6 gives 1 for bit 7, 1 for bit 6 and (0xC6 >> 1) & 3 = 3.
  if (in(8)) {
    r.push_back(Row(row++, Bit(p + 8, 7)));
    r.push_back(Row(row++, Bit(p + 8, 6)));
    r.push_back(Row(row++, B(p + 8).ShiftMask(1, 3)));
  }
  for (int offset : {9, 10}) {
    if (in(offset)) r.push_back(Row(row++, B(p + offset)));
  }
  for (int offset : {11, 12}) {
    if (in(offset)) r.push_back(Row(row++, SB255(p + offset)));
  }
  for (int offset : {13, 14, 15}) {
    if (in(offset)) r.push_back(Row(row++, SB255(p + offset).Over(10)));
  }
}

const std::vector<RowBlock>& Steering1141Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Bytes in the same place as in 1142 do not always share its formula: the words at 5 and 7 are
    // taken as they are here, while 1142 reads them as SW and divides by 10. The two tables have
    // to be changed separately.
    AddRun(r, 0,
           {W(2).Over(256), SB255(4).Over(10), W(5), W(7), SB255(9), SB255(10), B(11).Over(10),
            B(12).Plus(-50), B(13), W(14).Over(100)});
    AddRun(r, 10,
           {Bit(16, 7), B(16).ShiftMask(5, 3), Bit(21, 7), Bit(20, 7), B(16).ShiftMask(5, 3),
            Bit(22, 7), Bit(22, 4), Bit(22, 3), B(22).ShiftMask(2, 3), Bit(22, 0)});
    // 155 over 10000 is a factor of 0.0155, so a value of 2000 gives 31. The six values end this
    // answer at row 25, and the groups of answer 06 go on from 26.
    AddRun(r, 20,
           {SW(23).Times(155).Over(10000), SW(25).Times(155).Over(10000), Bit(19, 7),
            B(19).ShiftMask(5, 3), B(20).ShiftMask(6, 3), B(20).ShiftMask(4, 7)});

    // Rows 26-169: the tail of a group before the answer's data, seven whole groups, and the
    // head of a last group; nothing from byte 130 on.
    std::vector<RowFormula> rows06;
    // Handed by reference to all the calls below, so the groups number themselves one after the
    // other.
    int row = 26;
    // The answer's data starts at b[2] in the middle of a group. Counted from -7, offsets 9 to 15
    // are bytes 2 to 8, and they give seven rows, 26 to 32.
    AddSteeringGroup(rows06, row, -7, 9, 15);
    // p takes the values 9, 25, 41, 57, 73, 89 and 105. Seven groups of eighteen rows fill 33 to
    // 158 and use the bytes up to 120.
    for (int p = 9; p <= 105; p += 16) AddSteeringGroup(rows06, row, p, 0, 15);
    // Offsets 0 to 8 are bytes 121 to 129. They give eleven rows, 159 to 169, because the last
    // one, offset 8, yields three; the next table can then start at 170.
    AddSteeringGroup(rows06, row, 121, 0, 8);

    std::vector<RowFormula> rows84;
    // Only the top bit of each byte from b[2] to b[21] is used, one row per byte, for rows 170 to
    // 189.
    for (int i = 0; i < 20; ++i) rows84.push_back(Row(170 + i, Bit(2 + i, 7)));

    // Row 198 has a block of its own here although its number lies between those of the list
    // below. That works because each formula carries its row number, so the order of the blocks
    // need not follow the rows.
    std::vector<RowBlock> all = {
        Local(0x01, std::move(r)),
        Local(0x06, std::move(rows06)),
        Local(0x84, std::move(rows84)),
        Local(0x02, {Row(198, B(2))})};
    // Listed by row rather than by identifier: 1402 fills row 192 and 1401 row 193. Sorting the
    // identifiers is harmless only if each keeps its own row number.
    const std::vector<DataRow> data = {
        {0x1403, Row(190, B(3).Over(10))},
        {0x1404, Row(191, SW(3))},
        {0x1402, Row(192, B(3))},
        {0x1401, Row(193, B(3))},
        {0x1405, Row(194, SB255(3))},
        {0x1406, Row(195, SB255(3))},
        {0x1407, Row(196, SB255(3).Over(10))},
        {0x1408, Row(197, Bit(3, 7))},
        {0x0164, Row(199, B(3))},
        {0x0165, Row(200, B(3))},
        {0x0166, Row(201, B(3))},
    };
    // The 62 blocks join the same list, so one table serves both kinds of answer, and
    // Steering1141Routes sends them all to ReadRowBlocks. The temporary vector lives until the
    // loop ends; each block is copied out of it.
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
    std::vector<RowFormula> r;
    // The first ten values fill rows 0 to 9 in an order that jumps between bytes. b[2] times 12
    // over 100 gives 12 for a raw 100, and the words at 21 and 23 count in 1/256, so 384 gives
    // 1.5.
    AddRun(r, 0,
           {B(2).Times(12).Over(100), B(5), B(6), B(29).ShiftMask(6, 3), W(21).Over(256),
            W(23).Over(256), B(3), B(4), B(7), B(8)});
    AddRun(r, 10, {B(9)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Awd1151Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Nearly every byte from b[2] to b[10] has a scale of its own: 125 in b[4] gives 0.5, 255 in
    // b[7] gives 100, and 75 in b[10] gives 1.5. Nine values end at row 8, so the words below
    // begin at row 9.
    AddRun(r, 0, {B(2).Times(12).Over(100),
                  B(3).Over(2),
                  B(4).Over(250),
                  B(5),
                  B(6),
                  B(7).Times(100).Over(255),
                  B(8).Times(2),
                  B(9).Times(5),
                  B(10).Over(50)});
    // Eight words at bytes 11 to 25, in steps of 1/256, fill rows 9 to 16. The last of them ends
    // at b[26], and the bit rows start with b[27].
    for (int i = 0; i < 8; ++i) r.push_back(Row(9 + i, W(11 + 2 * i).Over(256)));
    // Bits are listed lowest first in this unit: bit 4 of b[27] is row 17 and bit 5 is row 18.
    AddBitsOf(r, 17, 27, {4, 5});
    AddBitsOf(r, 19, 28, {2, 3});
    // Packed two-bit fields: with b[29] = 0x2C, shifting by 1, 3 and 5 and keeping two bits gives
    // 2, 1 and 1 for rows 21 to 23, and bit 6 gives 0 for row 24.
    AddRun(r, 21, {B(29).ShiftMask(1, 3),
                   B(29).ShiftMask(3, 3),
                   B(29).ShiftMask(5, 3),
                   Bit(29, 6)});
    AddBitsOf(r, 25, 30, {0, 1, 2, 3, 4, 5, 6, 7});
    AddBitsOf(r, 33, 31, {0, 1});
    AddRun(r, 35, {B(31).ShiftMask(3, 3), Bit(31, 4)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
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

constexpr RowFormula Byte3(int row) { return Row(row, B(3)); }

const std::vector<RowBlock>& Climate1160Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Byte3(n) sets the row first, and the chained calls then change the value: the 3 in its name
    // is the data byte, so Byte3(9).Times(5) is b[3] times 5 in row 9. An identifier listed twice
    // gives two rows from one answer. With b[3] = 0xC0, 0C12 gives 1 in row 13 and (0xC0 >> 6) & 3
    // = 3 in row 14.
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
        {0x0C11, Row(11, B(3).ShiftMask(6, 3))},
        {0x0C11, Row(12, Bit(3, 7))},
        {0x0C12, Row(13, Bit(3, 7))},
        {0x0C12, Row(14, B(3).ShiftMask(6, 3))},
        {0xF40D, Byte3(15)},
        // F0 12 carries a ten-bit value in u16(b[3], b[4]); its position in the word is not
        // known, the low ten bits are taken.
        {0xF012, Row(16, W(3).Masked(0x3FF))},
        {0x1101, Row(17, SB255(3))},
        {0x1102, Byte3(18).Plus(-40)},
        {0x1107, Byte3(19).Over(100)},
        {0x1201, Row(20, W(3))},
        {0x120D, Row(21, W(3))},
        {0x1301, Byte3(22)},
        {0x1301, Byte3(23)},
        {0x1302, Byte3(24)},
        {0x1303, Byte3(25)},
        {0x130C, Row(26, Bit(3, 7))},
        {0x130D, Row(27, Bit(3, 7))},
        {0x1312, Byte3(28)},
        {0xF0D0, Row(29, Triple(3))},
        {0xD001, Byte3(30).Over(10)},
        {0xD002, Row(31, Bit(3, 7))},
        {0xD003, Byte3(32)},
        {0x4001, Row(33, Bit(3, 7))},
        {0x4002, Row(34, Bit(3, 7))},
        {0x4003, Row(35, Bit(3, 7))},
        {0x4004, Byte3(36)},
        {0x4005, Row(37, Bit(3, 7))},
        {0x4006, Row(38, Bit(3, 7))},
    };
    // 40 07: bits 7 to 0 of b[3], b[4], b[5], then bits 7 and 6 of b[6].
    int row = 39;
    // Twenty-four rows, highest bit first: bit 7 of b[3] is row 39, bit 7 of b[4] is row 47 and
    // bit 0 of b[5] is row 62. The two rows of b[6] that follow are numbered by hand and rely on
    // this count.
    for (int k = 3; k <= 5; ++k) {
      for (int bit = 7; bit >= 0; --bit) t.push_back({0x4007, Row(row++, Bit(k, bit))});
    }
    // Only the two upper bits of b[6] have rows, so they stand outside the loop. They carry the
    // same identifier and therefore join the block of the twenty-four rows above.
    t.push_back({0x4007, Row(63, Bit(6, 7))});
    t.push_back({0x4007, Row(64, Bit(6, 6))});
    // The rest is a list of its own so that the generated 4007 entries stand between rows 38 and
    // 65. Here 4019 divides before it subtracts, so a raw 50 gives 25 - 6 = 19. 402F reports its
    // top bit in row 104 and the whole byte in row 105: 0x81 gives 1 and 129.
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
        {0x4013, Row(74, Bit(3, 7))},
        {0x4014, Row(75, B(3).ShiftMask(6, 3))},
        {0xF467, Byte3(76).Plus(-40)},
        {0xF40C, Row(77, W(3))},
        {0x4015, Row(78, Bit(3, 7))},
        {0x4016, Row(79, B(3).ShiftMask(6, 3))},
        {0x4017, Row(80, Bit(3, 7))},
        {0x4018, Row(81, Bit(3, 6))},
        {0x4032, Row(82, Bit(3, 0))},
        {0x4020, Row(83, W(3))},
        {0x4027, Row(84, Bit(3, 7))},
        {0x4027, Row(85, Bit(3, 6))},
        {0x4027, Row(86, Bit(3, 5))},
        {0x4027, Row(87, Bit(3, 4))},
        {0x4027, Row(88, Bit(3, 3))},
        {0x4021, Byte3(89).Plus(-40)},
        {0x4022, Byte3(90).Plus(-40)},
        {0x4023, Byte3(91).Plus(-40)},
        {0x4024, Byte3(92).Plus(-40)},
        {0x4025, Byte3(93).Plus(-100)},
        {0x4026, Row(94, Bit(3, 7))},
        {0x4028, Row(95, B(3).ShiftMask(6, 3))},
        {0x402E, Row(96, Bit(3, 7))},
        {0x4030, Row(97, Bit(3, 7))},
        {0x4030, Row(98, Bit(3, 6))},
        {0x4030, Row(99, Bit(3, 5))},
        {0x4019, Byte3(100).Over(2).Add(-6)},
        {0x402A, Row(101, Bit(3, 7))},
        {0x402B, Row(102, Bit(3, 7))},
        {0x402C, Row(103, Bit(3, 7))},
        {0x402F, Row(104, Bit(3, 7))},
        {0x402F, Byte3(105)},
        {0x400E, Byte3(106).Plus(-40)},
        {0x4011, Byte3(107).Times(5)},
        {0x4031, Byte3(108)},
    };
    // Copies the entries into `t`. `rest` merely refers to an array that lasts as long as this
    // scope, so it must not be kept beyond it.
    t.insert(t.end(), rest.begin(), rest.end());
    // No row of 1160 is flagged received; the table of 1161 passes true instead.
    return DataBlocks(t, false);
  }();
  return blocks;
}

const std::vector<RowBlock>& Climate1161Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Identifiers shared with 1160 have other rows here and partly other formulas: 4009 is a byte
    // minus 40 there, but a word divided by 10 minus 400 here. A change to one climate table does
    // not apply to the other.
    std::vector<DataRow> t = {
        {0x4002, Row(0, Bit(3, 7))},
        {0x4003, Row(1, Bit(3, 7))},
        {0x4004, Byte3(2).Times(5).Over(10)},
        {0x4004, Byte3(3)},
        {0x4005, Byte3(4)},
        {0x4006, Byte3(5)},
    };
    // 40 07: bits 0 to 7 of b[3], b[4], b[5], then bits 6 and 7 of b[6].
    int row = 6;
    // The bit order is the reverse of 1160: bit 0 of b[3] is row 6, bit 7 of b[3] is row 13 and
    // bit 7 of b[5] is row 29. Turning the inner loop round would mirror the eight rows of each
    // byte while the number of rows still looked right.
    for (int k = 3; k <= 5; ++k) {
      for (int bit = 0; bit <= 7; ++bit) t.push_back({0x4007, Row(row++, Bit(k, bit))});
    }
    // Bit 6 comes before bit 7, in keeping with the ascending order of the loop, and the two take
    // the numbers 30 and 31 that follow it.
    t.push_back({0x4007, Row(30, Bit(6, 6))});
    t.push_back({0x4007, Row(31, Bit(6, 7))});
    // The chained steps apply from left to right. For 4009 a word of 4250 gives 425 - 400 = 25;
    // for 4019 a byte of 100 gives 500 / 10 - 30 = 20; for 425F a byte of 200 gives 5000 / 100 +
    // 1150 = 1200.
    const std::initializer_list<DataRow> rest = {
        {0x4008, Byte3(32).Plus(-40)},
        {0x4009, Row(33, W(3).Over(10).Add(-400))},
        {0x400A, Row(34, W(3).Over(10).Add(-400))},
        {0x400B, Byte3(35).Times(5)},
        {0x400C, Byte3(36).Plus(-40)},
        {0x400D, Byte3(37).Plus(-40)},
        {0x400F, Byte3(38).Plus(-40)},
        {0x4010, Byte3(39).Times(5)},
        {0x4012, Byte3(40).Plus(-100)},
        {0x4013, Row(41, Bit(3, 7))},
        {0x4014, Row(42, Bit(3, 7))},
        {0x4015, Row(43, Bit(3, 7))},
        {0x4016, Row(44, Bit(3, 7))},
        {0x4017, Row(45, Bit(3, 7))},
        {0x4018, Row(46, Bit(3, 7))},
        {0x4019, Byte3(47).Times(5).Over(10).Add(-30)},
        {0x402A, Row(48, Bit(3, 7))},
        {0x402B, Row(49, Bit(3, 7))},
        {0x402C, Row(50, B(3).ShiftMask(1, 3))},
        {0x402F, Byte3(51)},
        {0x4030, Row(52, Bit(3, 7))},
        {0x4031, Row(53, Bit(3, 7))},
        {0x40B7, Row(54, Bit(3, 7))},
        {0x40B8, Row(55, Bit(3, 7))},
        {0x422F, Byte3(56)},
        {0x4230, Byte3(57)},
        {0x4231, Byte3(58)},
        {0x4232, Byte3(59)},
        {0x4235, Byte3(60)},
        {0x4236, Byte3(61)},
        {0x4237, Byte3(62)},
        {0x424F, Row(63, Bit(3, 7))},
        {0x4259, Byte3(64)},
        {0x428B, Row(65, Bit(3, 7))},
        {0x428C, Row(66, Bit(3, 7))},
        {0x428D, Row(67, Bit(3, 7))},
        {0x428E, Row(68, Bit(3, 7))},
        {0xD001, Byte3(69).Over(10)},
        {0xD002, Byte3(70)},
        {0xD003, Row(71, W(3).Over(100))},
        {0xF0D0, Row(72, Triple(3))},
        {0xF467, Byte3(73).Plus(-40)},
        {0xF40C, Row(74, W(3))},
        {0x4246, Row(75, Bit(3, 7))},
        {0x4247, Byte3(76).Over(100)},
        {0x4252, Row(77, Bit(3, 7))},
        {0x4255, Byte3(78).Times(50)},
        {0x4256, Row(79, Bit(3, 7))},
        {0x4258, Byte3(80)},
        {0x4266, Row(81, Bit(3, 7))},
        {0x425A, Row(82, Bit(3, 7))},
        {0x425B, Row(83, Bit(3, 7))},
        {0x425E, Row(84, Bit(3, 7))},
        {0x425F, Byte3(85).Times(25).Over(100).Add(1150)},
        {0x426A, Byte3(86).Times(4).Over(10)},
        {0x426C, Row(87, W(3).Over(10))},
        {0x426F, Row(88, Bit(3, 7))},
        {0x4001, Row(89, Bit(3, 7))},
        {0x4020, Row(90, W(3))},
        {0xF012, Row(91, W(3).Masked(0x3FF))},  // the low ten bits, as for 1160
    };
    t.insert(t.end(), rest.begin(), rest.end());
    // With flagging on, each identifier's block gets its own bounds, for example 6 to 31 for 4007
    // and a single row for an identifier listed once.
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
// switch and gauge states, each table line the values of one answer in the common notation
// (formulas.h, row_runs.h): one row per value, ranges of bytes and bits one row each.
// ---------------------------------------------------------------------------------------------

// One table line: an answer's identifiers (61: {0x01}; 62: {0x3001}; several 62 identifiers
// that take one value each), the rows it names, and its values in row order from the first
// row, the values of each identifier in turn.
struct ValueLine {
  // The constructor is not explicit, which lets the tables write each line as a plain braced list.
  // The parameter `values` holds run items that may each stand for several rows, while the member
  // of the same name holds the expanded formulas.
  ValueLine(std::uint8_t service, std::initializer_list<std::uint16_t> identifiers, int first,
            int last, std::initializer_list<RunItems> values)
      : service(service), identifiers(identifiers), first(first), last(last) {
    // The formulas are numbered from 0 for now, because one line can serve several identifiers;
    // LineRows gives them their final numbers. The this-> is needed since the parameter hides the
    // member.
    AddRun(this->values, 0, values);
  }
  // Part of the block key: FieldBlocks starts a new block when the service changes, even if the
  // identifier stays the same.
  std::uint8_t service;
  // Every identifier listed receives the complete value list, so a line covers as many rows as
  // identifiers times values.
  std::vector<std::uint16_t> identifiers;
  // Row of the first value of the first identifier; all the other rows of the line are counted on
  // from here.
  int first;
  // Not used when rows are built, since those follow from `first` and the number of values. It is
  // only reported by NissanBodyTableLines, so a wrong number here leaves the decoding unchanged
  // but no longer agrees with the count given there.
  int last;
  std::vector<RowFormula> values;
};

// The rows one table line gives, by identifier, numbered from its first row.
std::vector<std::pair<int, std::vector<RowFormula>>> LineRows(const ValueLine& line) {
  std::vector<std::pair<int, std::vector<RowFormula>>> result;
  // Runs on across the identifiers. In the line that lists 1205, 1206, 1207, 1208, 120A and 120B
  // from row 197 with one bit each, 1205 gets row 197 and 120B gets row 202.
  int row = line.first;
  for (const std::uint16_t identifier : line.identifiers) {
    std::vector<RowFormula> rows;
    // The last argument is the index of the final value and not a count, hence size() - 1. The
    // line itself stays unchanged, so it can be expanded again, as NissanBodyTableLines does.
    AddRowsOf(rows, row, line.values, 0, static_cast<int>(line.values.size()) - 1);
    // Moves on by the rows really made, read before `rows` is moved into the result.
    row += static_cast<int>(rows.size());
    result.emplace_back(identifier, std::move(rows));
  }
  return result;
}

// None leaves the received bounds of a block alone; WrittenRows sets them to the lowest and the
// highest row of that block.
enum class Flagging { None, WrittenRows };

// The blocks of a table: consecutive lines of one identifier form one block; an identifier that
// comes back after another starts a block of its own, which DecodeBlocks runs as well, in table
// order. With WrittenRows each block flags the run of its rows received.
std::vector<RowBlock> FieldBlocks(std::span<const ValueLine> lines, Flagging flagging) {
  std::vector<RowBlock> blocks;
  for (const ValueLine& line : lines) {
    // The vector returned by LineRows lives until this loop ends, so the bindings may refer into
    // it.
    for (auto& [identifier, rows] : LineRows(line)) {
      // Only the last block is compared. A long answer can be spread over many lines and still
      // form one block, while 61 08 of unit 1132 gets two: one with rows 221 to 331, and another
      // with rows 431 to 517 after 61 1F. A lookup among all blocks, as DataBlocks does it, would
      // merge them.
      if (blocks.empty() || blocks.back().service != line.service ||
          blocks.back().identifier != identifier) {
        blocks.push_back(RowBlock{line.service, identifier, {}});
      }
      // Taken after the push_back above, which may have moved the blocks; no block is added while
      // this reference is in use.
      RowBlock& block = blocks.back();
      for (const RowFormula& formula : rows) {
        block.rows.push_back(formula);
        // The formula has been stored already at this point; only the bounds are skipped.
        if (flagging == Flagging::None) continue;
        // A negative value means no row yet. The bounds belong to the block and not to the
        // identifier, so the two 61 08 blocks of unit 1132 each keep a run of their own.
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
const std::vector<ValueLine>& Bcm1130Lines() {
  // Bytes includes both ends: b[2] to b[21] are twenty rows, and row n is b[n + 2].
  static const std::vector<ValueLine> lines = {
      {0x61, {0x01}, 0, 19, {Bytes(2, 21)}},
  };
  return lines;
}

// Body control module 1131: one 62 data identifier per line (or several that take one value
// each); nothing is flagged received.
const std::vector<ValueLine>& Bcm1131Lines() {
  // Bits gives one row per bit, in the direction written, and FieldAt gives one row for a whole
  // field: the line of 0104 has 4 + 1 + 4 + 1 = 10 rows, 13 to 22. Lines stand in row order, so
  // 8004 with row 6 comes after 8006. Where identifiers share a line their order is the row order:
  // the nineteen from 1162 to 117E fill rows 312 to 330.
  static const std::vector<ValueLine> lines = {
      {0x62, {0x8000}, 0, 0, {W(3).Over(100)}},
      {0x62, {0x8001}, 1, 1, {W(3).Over(100)}},
      {0x62, {0x8002}, 2, 2, {B(3)}},
      {0x62, {0x8003}, 3, 3, {B(3)}},
      {0x62, {0x8005}, 4, 4, {Bit(3, 7)}},
      {0x62, {0x8006}, 5, 5, {Triple(3)}},
      {0x62, {0x8004}, 6, 6, {B(3)}},
      {0x62, {0x8007}, 7, 7, {W(3).Times(6).Over(100)}},
      {0x62, {0x0103}, 8, 12, {Bits(3, 0, 3), Bit(3, 7)}},
      {0x62, {0x0104}, 13, 22, {Bits(3, 0, 3), Bit(3, 7), Bits(4, 0, 3), Bit(4, 7)}},
      {0x62, {0x0105}, 23, 23, {W(3)}},
      {0x62, {0x0108}, 24, 97, {Bit(3, 3), Bit(3, 6), Bit(3, 7), Bits(4, 0, 7), FieldAt(7, 1, 0x03),
          FieldAt(7, 3, 0x03), Bits(7, 4, 7), Bit(8, 0), Bit(8, 1), FieldAt(8, 3, 0x03),
          FieldAt(8, 5, 0x03), Bit(8, 7), W(10).Over(100), W(12).Over(100), Bit(14, 6),
          Bit(14, 7), FieldAt(15, 1, 0x03), FieldAt(15, 3, 0x03), FieldAt(15, 5, 0x03),
          Bit(15, 7), Bit(16, 7), Bit(17, 2), Bits(17, 4, 7), Bit(18, 1), Bit(18, 2), Bit(18, 6),
          Bit(18, 7), B(20), B(21), B(22).Over(10), B(24), FieldAt(27, 3, 0x0F), Bit(27, 7),
          Bit(28, 0), Bits(28, 2, 7), Bit(29, 0), Bit(29, 1), Bit(29, 4), Bit(29, 7),
          Bits(30, 0, 7), Bits(31, 0, 5), Bit(31, 7), Bit(32, 6), Bit(32, 7)}},
      {0x62, {0x0109}, 98, 151, {FieldAt(3, 2, 0x07), Bits(3, 3, 7), Bits(4, 0, 7), Bits(5, 2, 7),
          Bits(6, 3, 7), Bits(7, 3, 7), Bits(8, 2, 4), Bit(8, 6), Bit(8, 7), Bit(9, 6), Bit(9, 7),
          Bits(10, 0, 7), Bit(11, 7), FieldAt(13, 6, 0x03).Times(49).Over(10000), Bit(13, 7),
          FieldAt(14, 4, 0x0F).Times(49).Over(10000), FieldAt(15, 1, 0x03), Bit(16, 7),
          Bits(17, 5, 7)}},
      {0x62, {0x011E}, 152, 159, {Bits(3, 0, 7)}},
      {0x62, {0x0150}, 160, 160, {Bit(7, 3)}},
      {0x62, {0x010B}, 161, 161, {Bit(3, 7)}},
      {0x62, {0x010C}, 162, 171, {Triple(3), Triple(6), Triple(9), Triple(12), Triple(15),
          Triple(18), Triple(21), Triple(24), Triple(27), Triple(30)}},
      {0x62, {0x010D}, 172, 172, {B(3)}},
      {0x62, {0x012A}, 173, 176, {FieldAt(3, 4, 0x07), Bits(3, 5, 7)}},
      {0x62, {0x0151}, 177, 184, {Bits(3, 0, 3), Bits(4, 0, 3)}},
      {0x62, {0x0152}, 185, 192, {Bits(3, 0, 3), Bits(4, 0, 3)}},
      {0x62, {0x1201}, 193, 193, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1202}, 194, 194, {Bit(3, 0)}},
      {0x62, {0x1203}, 195, 195, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1204}, 196, 196, {FieldAt(3, 3, 0x0F)}},
      {0x62, {0x1205, 0x1206, 0x1207, 0x1208, 0x120A, 0x120B}, 197, 202, {Bit(3, 0)}},
      {0x62, {0x1210}, 203, 203, {Bit(3, 7)}},
      {0x62, {0x1211}, 204, 204, {FieldAt(3, 4, 0x0F)}},
      {0x62, {0x1212, 0x1214}, 205, 206, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1216, 0x1217, 0x121F, 0x1221, 0x1222, 0x1223}, 207, 212, {Bit(3, 0)}},
      {0x62, {0x1224}, 213, 213, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1225, 0x122A}, 214, 215, {Bit(3, 0)}},
      {0x62, {0x122B, 0x122E}, 216, 217, {FieldAt(3, 2, 0x07)}},
      {0x62, {0x1301}, 218, 218, {Bit(3, 0)}},
      {0x62, {0x1302}, 219, 219, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1304}, 220, 220, {FieldAt(3, 3, 0x0F)}},
      {0x62, {0x130A}, 221, 221, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x130B}, 222, 222, {B(3)}},
      {0x62, {0x130C}, 223, 223, {Bit(3, 0)}},
      {0x62, {0x130D}, 224, 224, {FieldAt(3, 2, 0x07)}},
      {0x62, {0x130E, 0x130F}, 225, 226, {FieldAt(3, 3, 0x0F)}},
      {0x62, {0x1310, 0x1311, 0x1321}, 227, 229, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1401, 0x1402, 0x1404}, 230, 232, {Bit(3, 0)}},
      {0x62, {0x1411}, 233, 233, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1412, 0x1413, 0x1414}, 234, 236, {Bit(3, 0)}},
      {0x62, {0x1101}, 237, 237, {Bit(3, 0)}},
      {0x62, {0x1102}, 238, 238, {FieldAt(3, 2, 0x07)}},
      {0x62, {0x1103}, 239, 239, {B(3)}},
      {0x62, {0x1104, 0x1105, 0x1106}, 240, 242, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1107}, 243, 243, {FieldAt(3, 2, 0x07)}},
      {0x62, {0x1108}, 244, 244, {B(3)}},
      {0x62, {0x1109, 0x110A, 0x110B, 0x110C, 0x110D}, 245, 249, {Bit(3, 0)}},
      {0x62, {0x1110}, 250, 250, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1111, 0x1112}, 251, 252, {FieldAt(3, 2, 0x07)}},
      {0x62, {0x1113, 0x1114}, 253, 254, {B(3)}},
      {0x62, {0x1115, 0x1118}, 255, 256, {Bit(3, 0)}},
      {0x62, {0x111A}, 257, 257, {B(3).Times(30)}},
      {0x62, {0x111B}, 258, 258, {B(3).Times(10)}},
      {0x62, {0x111C, 0x111D, 0x111F}, 259, 261, {B(3)}},
      {0x62, {0x1121, 0x1122, 0x1123}, 262, 264, {Bit(3, 0)}},
      {0x62, {0x1124}, 265, 265, {B(3)}},
      {0x62, {0x1125, 0x1126, 0x1127, 0x1129, 0x112A}, 266, 270, {Bit(3, 0)}},
      {0x62, {0x1130}, 271, 271, {B(3).Times(5).Over(100)}},
      {0x62, {0x1131}, 272, 272, {FieldAt(3, 6, 0x03)}},
      {0x62, {0x1132}, 273, 273, {FieldAt(3, 3, 0x0F)}},
      {0x62, {0x1133, 0x1134, 0x1135, 0x1136}, 274, 277, {Bit(3, 0)}},
      {0x62, {0x1137}, 278, 278, {FieldAt(3, 3, 0x0F)}},
      {0x62, {0x1138}, 279, 279, {Bit(3, 0)}},
      {0x62, {0x1139}, 280, 280, {FieldAt(3, 3, 0x0F)}},
      {0x62, {0x113A}, 281, 281, {FieldAt(3, 6, 0x03)}},
      {0x62, {0x113B, 0x113C, 0x113D, 0x113E, 0x113F}, 282, 286, {B(3)}},
      {0x62, {0x1141}, 287, 287, {Bit(3, 0)}},
      {0x62, {0x1142, 0x1143}, 288, 289, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x1144, 0x1145, 0x1147}, 290, 292, {B(3)}},
      {0x62, {0x114A, 0x114B, 0x114C, 0x114E, 0x1150, 0x1151}, 293, 298, {Bit(3, 0)}},
      {0x62, {0x1152, 0x1153, 0x1154, 0x1155}, 299, 302, {B(3)}},
      {0x62, {0x1156}, 303, 303, {B(3).Times(10)}},
      {0x62, {0x1157, 0x1158}, 304, 305, {B(3)}},
      {0x62, {0x115A}, 306, 306, {FieldAt(3, 2, 0x07)}},
      {0x62, {0x115B, 0x115C}, 307, 308, {Bit(3, 0)}},
      {0x62, {0x115D}, 309, 309, {FieldAt(3, 1, 0x03)}},
      {0x62, {0x115E}, 310, 310, {B(3)}},
      {0x62, {0x1161}, 311, 311, {FieldAt(3, 1, 0x03)}},
      {0x62,
       {0x1162, 0x1163, 0x1164, 0x1165, 0x1166, 0x1169, 0x1170, 0x1171, 0x1172, 0x1173, 0x1174,
        0x1175, 0x1176, 0x1177, 0x1178, 0x117A, 0x117B, 0x117C, 0x117E},
       312, 330, {Bit(3, 0)}},
      {0x62, {0x1181}, 331, 331, {B(3)}},
      {0x62, {0x1187}, 332, 332, {B(3).Over(100).Add(250)}},
      {0x62, {0x1188, 0x1189, 0x118A, 0x118B, 0x118C, 0x118D, 0x118E, 0x118F}, 333, 340, {B(3)}},
      {0x62, {0x1209}, 341, 341, {B(3)}},
  };
  return lines;
}

const std::vector<RowBlock>& Bcm1130Blocks() {
  // The table has a single line, so this gives one block with the bounds 0 and 19.
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1130Lines(), Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Bcm1131Blocks() {
  // Neighbouring lines never share an identifier in this table, so each identifier becomes a block
  // of its own.
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1131Lines(), Flagging::None);
  return blocks;
}

}  // namespace

namespace {

// Body control module 1132. Answer 61 08 fills two row groups with two layouts of the same
// bytes: its second group is a block of its own after 61 1F, and DecodeBlocks runs both. Both
// rows of 61 05 take b2.7 (one block). Rows 404-406 are fields of at most 13 bits of w2, w4
// and w6 whose place in the word is not known: the low 13 bits are taken. Every row written
// is flagged received.
const std::vector<ValueLine>& Bcm1132Lines() {
  // The lines of 61 01, rows 3 to 205, follow one another directly and so become one block; a line
  // of another identifier placed among them would split both the block and its received run.
  // Bits(2, 4, 0) counts down, so bit 4 takes the first of its five rows and bit 0 the last. In
  // rows 404 to 406 a word of 0xE005 gives 5, because the upper three bits are dropped.
  static const std::vector<ValueLine> lines = {
      {0x62, {0x3001}, 0, 0, {W(3).Over(100)}},
      {0x62, {0x3002}, 1, 1, {Triple(3)}},
      {0x62, {0x3003}, 2, 2, {B(3)}},
      {0x61, {0x01}, 3, 30, {Bit(2, 7), Bit(2, 6), Bits(2, 4, 0), Bit(3, 7), Bit(3, 5), Bit(3, 4),
          Bit(11, 2), Bits(3, 2, 0), Bit(4, 7), Bits(4, 5, 2), Bit(4, 0), Bits(5, 7, 0)}},
      {0x61, {0x01}, 31, 44, {Bit(6, 7), Bit(6, 6), Bit(7, 6), FieldAt(7, 5, 0x03), Bits(7, 3, 1),
          Bit(9, 7), FieldAt(9, 5, 0x03), FieldAt(9, 3, 0x03), FieldAt(9, 1, 0x03), Bit(10, 7),
          FieldAt(10, 5, 0x03), FieldAt(10, 3, 0x03)}},
      {0x61, {0x01}, 45, 56, {FieldAt(10, 1, 0x03), Bit(11, 7), FieldAt(11, 4, 0x03), Bit(12, 7),
          FieldAt(12, 5, 0x03), FieldAt(12, 3, 0x03), FieldAt(12, 1, 0x03), Bit(13, 7),
          B(14).Over(100), Bit(15, 6), FieldAt(15, 5, 0x07), FieldAt(15, 2, 0x07)}},
      {0x61, {0x01}, 57, 71, {FieldAt(13, 5, 0x07), FieldAt(16, 4, 0x0F), FieldAt(16, 0, 0x07),
          Bits(17, 2, 5), B(19), Bit(20, 1), Bit(20, 0), Bit(21, 7), Bit(24, 7), Bit(27, 7),
          Bit(30, 7), Bit(33, 7)}},
      {0x61, {0x01}, 72, 90, {Bits(40, 7, 0), FieldAt(42, 6, 0x03), Bit(42, 2),
          FieldAt(44, 3, 0x0F), Bit(45, 7), FieldAt(45, 5, 0x03), FieldAt(45, 1, 0x03),
          B(46).Times(10), Bit(42, 4), Bit(3, 6), Bit(2, 5), FieldAt(6, 5, 0x07)}},
      {0x61, {0x01}, 91, 105, {FieldAt(42, 1, 0x07), Triple(55), Bit(11, 1), Bit(41, 7), Bit(3, 3),
          Bit(4, 6), Bit(4, 1), Bit(7, 0), Bits(8, 7, 4), FieldAt(8, 3, 0x03),
          FieldAt(8, 1, 0x03), Bit(11, 0)}},
      {0x61, {0x01}, 106, 128, {Bit(13, 1), Bit(13, 0), Bit(15, 7), FieldAt(18, 4, 0x0F),
          Bits(16, 7, 5), Bits(20, 7, 2), Bit(42, 7), Bits(41, 4, 0), FieldAt(45, 3, 0x03),
          FieldAt(17, 1, 0x1F), Bit(41, 5), Bit(42, 3)}},
      {0x61, {0x01}, 129, 146, {Bits(43, 6, 0), Bit(53, 0), Bit(36, 7), FieldAt(36, 5, 0x03),
          FieldAt(36, 3, 0x03), FieldAt(36, 1, 0x03), Bit(37, 7), FieldAt(37, 5, 0x03),
          FieldAt(37, 3, 0x03), FieldAt(37, 1, 0x03), Bit(47, 7), FieldAt(47, 5, 0x03)}},
      {0x61, {0x01}, 147, 158, {FieldAt(47, 3, 0x03), FieldAt(47, 1, 0x03), Bit(48, 7),
          FieldAt(48, 5, 0x03), FieldAt(48, 3, 0x03), FieldAt(48, 1, 0x03), Bit(54, 7),
          FieldAt(54, 5, 0x03), FieldAt(54, 3, 0x03), FieldAt(54, 1, 0x03), Bit(38, 7),
          FieldAt(38, 3, 0x0F)}},
      {0x61, {0x01}, 159, 170, {Bit(39, 7), FieldAt(39, 3, 0x0F), Bit(44, 7), FieldAt(81, 5, 0x07),
          FieldAt(85, 3, 0x0F), Bit(86, 7), Bit(87, 7), Bit(88, 7), Bit(89, 7), Bit(90, 7),
          Bit(91, 7), Bit(92, 7)}},
      {0x61, {0x01}, 171, 182, {Bit(93, 7), Bit(94, 7), Bit(95, 7), Bit(96, 7), Bit(49, 7),
          FieldAt(49, 5, 0x07), FieldAt(49, 2, 0x07), Bit(50, 7), FieldAt(50, 4, 0x07),
          FieldAt(50, 1, 0x07), FieldAt(51, 6, 0x03), FieldAt(51, 3, 0x0F)}},
      {0x61, {0x01}, 183, 205, {Bit(52, 7), FieldAt(52, 2, 0x1F), FieldAt(53, 5, 0x07),
          FieldAt(82, 5, 0x07), FieldAt(83, 5, 0x07), Bits(84, 7, 0), Bits(85, 7, 4), Bit(81, 7),
          Bit(81, 6), Bit(82, 7), Bit(82, 6), Bit(83, 7), Bit(83, 6)}},
      {0x61, {0x03}, 206, 210, {Bit(2, 7), Bits(2, 3, 0)}},
      {0x61, {0x04}, 211, 220, {Bit(2, 7), Bits(2, 3, 0), Bits(3, 3, 0), Bit(3, 7)}},
      {0x61, {0x08}, 221, 255, {Bits(2, 7, 3), Bits(3, 7, 0), Bits(4, 7, 2), Bits(6, 7, 2),
          FieldAt(6, 1, 0x03), Bits(7, 7, 5), W(8).Over(100), W(10).Over(100), Bit(13, 7),
          Bit(14, 7), FieldAt(14, 5, 0x03), FieldAt(14, 3, 0x03)}},
      {0x61, {0x08}, 256, 271, {FieldAt(14, 1, 0x03), Bit(15, 7), Bits(16, 7, 5), Bit(16, 3),
          Bit(16, 2), Bit(17, 7), Bits(17, 2, 0), B(19), B(20), B(21).Over(10), B(22), B(23)}},
      {0x61, {0x08}, 272, 293, {Bits(24, 7, 5), Bits(25, 7, 1), Bit(26, 7), B(31), Bit(32, 7),
          Bit(16, 4), Bits(2, 2, 0), Bit(4, 1), Bit(4, 0), Bit(5, 7), FieldAt(5, 5, 0x03),
          FieldAt(5, 3, 0x03)}},
      {0x61, {0x08}, 294, 309, {FieldAt(5, 1, 0x03), Bit(12, 7), Bits(7, 4, 0),
          FieldAt(13, 3, 0x03), FieldAt(13, 1, 0x03), FieldAt(15, 5, 0x03), FieldAt(15, 3, 0x03),
          FieldAt(15, 1, 0x03), Bit(16, 1), Bit(16, 0), Bit(17, 6), Bit(18, 7)}},
      {0x61, {0x08}, 310, 331, {Bit(24, 4), FieldAt(24, 3, 0x03), FieldAt(24, 1, 0x03), Bit(25, 0),
          Bits(17, 5, 3), FieldAt(27, 3, 0x0F), Bit(28, 7), FieldAt(28, 3, 0x0F), Bit(29, 7),
          FieldAt(29, 3, 0x0F), Bit(30, 7), FieldAt(30, 3, 0x0F), Bits(26, 3, 0),
          Bits(27, 7, 4)}},
      {0x61, {0x09}, 332, 379, {Bits(2, 7, 3), FieldAt(2, 2, 0x07), Bits(3, 7, 0), Bits(4, 7, 2),
          Bits(5, 7, 3), Bits(6, 7, 3), Bits(7, 7, 0), Bits(9, 7, 2), B(11).Times(5).Over(255),
          Bit(12, 7), Bit(4, 0), Bit(4, 1)}},
      {0x61, {0x09}, 380, 403, {Bits(5, 2, 0), Bits(6, 2, 0), Bits(8, 7, 1), Bit(9, 0), Bit(9, 1),
          Bit(8, 0), Bit(10, 7), Bit(10, 6), FieldAt(10, 5, 0x03), FieldAt(10, 3, 0x03),
          FieldAt(10, 1, 0x03), FieldAt(12, 5, 0x03), FieldAt(12, 3, 0x03),
          FieldAt(12, 1, 0x03)}},
      {0x61, {0x0A}, 404, 406, {W(2).ShiftMask(0, 0x1FFF), W(4).ShiftMask(0, 0x1FFF),
          W(6).ShiftMask(0, 0x1FFF)}},
      {0x61, {0x0B}, 407, 407, {B(2)}},
      {0x61, {0x10}, 408, 418, {W(2), B(4).Times(25).Over(100), B(5).Times(25).Over(100),
          B(6).Times(25).Over(100), B(7).Times(25).Over(100), Bits(8, 7, 4), Bit(10, 7),
          Bit(10, 6)}},
      {0x61, {0x1E}, 419, 426, {Bits(2, 7, 0)}},
      {0x61, {0x1F}, 427, 430, {Bit(2, 7), Bit(5, 7), Bit(8, 7), Bit(11, 7)}},
      {0x61, {0x08}, 431, 465, {Bits(2, 7, 3), Bits(3, 7, 0), Bits(4, 7, 2), Bits(6, 7, 2),
          FieldAt(6, 1, 0x03), Bits(7, 7, 5), W(8).Over(100), W(10).Over(100), Bit(13, 7),
          Bit(14, 7), FieldAt(14, 5, 0x03), FieldAt(14, 3, 0x03)}},
      {0x61, {0x08}, 466, 488, {FieldAt(14, 1, 0x03), Bit(15, 7), Bits(16, 7, 5), Bit(16, 3),
          Bit(16, 2), Bits(17, 7, 0), B(19), B(20), B(21).Over(10), B(22), B(23),
          Bits(24, 7, 5)}},
      {0x61, {0x08}, 489, 506, {Bits(25, 7, 1), Bit(26, 7), FieldAt(26, 3, 0x0F),
          FieldAt(27, 3, 0x0F), Bit(27, 7), Bit(28, 7), FieldAt(28, 3, 0x0F), Bit(29, 7),
          FieldAt(29, 3, 0x0F), Bit(30, 7), FieldAt(30, 3, 0x0F), B(31)}},
      {0x61, {0x08}, 507, 517, {Bit(32, 7), Bit(16, 4), Bits(2, 2, 0), Bit(4, 1), Bit(4, 0),
          Bit(5, 7), FieldAt(5, 5, 0x03), FieldAt(5, 3, 0x03), FieldAt(5, 1, 0x03)}},
      {0x61, {0x02}, 518, 518, {Bit(2, 7)}},
      {0x61, {0x05}, 519, 520, {Bit(2, 7), Bit(2, 7)}},
  };
  return lines;
}

// Body control module 1133. Row 310 is a field of at most 14 bits of w55 and row 403 one of at
// most 12 bits of w69, their place in the word not known: the low bits are taken. Every row
// written is flagged received.
const std::vector<ValueLine>& Bcm1133Lines() {
  // The order of the values decides the row. B1 and B3 list the three-byte value first and b[2]
  // second, B2 and B4 the other way round, so exchanging the two would swap rows without changing
  // any count. Mask 0x3FFF drops the top two bits of the word for row 310, and 0xFFF the top four
  // for row 403: a word of 0xF123 there gives 0x123.
  static const std::vector<ValueLine> lines = {
      {0x62, {0x3001}, 0, 0, {W(3).Over(100)}},
      {0x62, {0x3002}, 1, 1, {Triple(3)}},
      {0x62, {0x3003}, 2, 2, {B(3)}},
      {0x61, {0x03}, 3, 7, {Bit(2, 7), Bits(2, 3, 0)}},
      {0x61, {0x04}, 8, 17, {Bit(2, 7), Bits(2, 3, 0), Bits(3, 3, 0), Bit(3, 7)}},
      {0x61, {0x09}, 18, 49, {Bits(2, 7, 3), FieldAt(2, 2, 0x07), Bits(3, 7, 0), Bits(4, 7, 2),
          Bits(5, 7, 3), Bit(6, 7), Bit(6, 6), Bit(7, 7), Bit(7, 6), Bit(7, 4), Bit(7, 3),
          Bit(7, 1)}},
      {0x61, {0x09}, 50, 78, {Bit(7, 0), Bits(9, 7, 2), Bit(4, 0), Bit(4, 1), Bits(5, 2, 0),
          Bits(6, 2, 0), Bits(8, 6, 0), Bit(10, 6), FieldAt(10, 5, 0x03), FieldAt(10, 3, 0x03),
          FieldAt(10, 1, 0x03), FieldAt(12, 5, 0x03), FieldAt(12, 3, 0x03),
          FieldAt(12, 1, 0x03)}},
      {0x61, {0x1E}, 79, 85, {Bits(2, 7, 1)}},
      {0x61, {0x08}, 86, 120, {Bits(2, 7, 3), Bits(3, 7, 0), Bits(4, 7, 2), Bits(6, 7, 2),
          FieldAt(6, 1, 0x03), Bits(7, 7, 5), W(8).Over(100), W(10).Over(100), Bit(13, 7),
          Bit(14, 7), FieldAt(14, 5, 0x03), FieldAt(14, 3, 0x03)}},
      {0x61, {0x08}, 121, 136, {FieldAt(14, 1, 0x03), Bit(15, 7), Bits(16, 7, 5), Bit(16, 3),
          Bit(16, 2), Bit(17, 7), Bits(17, 2, 0), B(19), B(20), B(21).Over(10), B(22), B(23)}},
      {0x61, {0x08}, 137, 154, {Bit(24, 6), Bits(25, 7, 1), Bit(26, 7), FieldAt(27, 3, 0x0F),
          Bit(28, 7), FieldAt(28, 3, 0x0F), Bit(29, 7), FieldAt(29, 3, 0x0F), Bit(30, 7),
          FieldAt(30, 3, 0x0F), B(31), Bit(32, 7)}},
      {0x61, {0x08}, 155, 169, {Bit(16, 4), Bits(2, 2, 0), Bit(4, 1), Bit(4, 0), Bit(5, 7),
          FieldAt(5, 5, 0x03), FieldAt(5, 3, 0x03), FieldAt(5, 1, 0x03), Bits(26, 3, 0),
          Bit(17, 6)}},
      {0x61, {0x02}, 170, 170, {Bit(2, 7)}},
      {0x61, {0xB1}, 171, 172, {Triple(10), B(2)}},
      {0x61, {0xB2}, 173, 174, {B(2), Triple(10)}},
      {0x61, {0x5E}, 175, 185, {Bits(2, 7, 0), B(3), Bit(4, 7), Bit(4, 5)}},
      {0x61, {0x58}, 186, 205, {Bit(2, 7), FieldAt(2, 4, 0x07), Bit(3, 7), FieldAt(3, 4, 0x07),
          Bit(4, 7), FieldAt(4, 4, 0x07), B(5), Bit(6, 7), Bit(10, 7), FieldAt(10, 2, 0x07),
          B(11), Bytes(15, 23)}},
      {0x61, {0x58}, 206, 217, {Bit(27, 7), W(33), W(35), W(37), W(39), W(41), W(43), W(45), W(47),
          W(49), Bit(51, 7), FieldAt(51, 4, 0x07)}},
      {0x61, {0x57}, 218, 242, {Bits(5, 7, 3), Bit(5, 1), Bit(7, 7), B(8), Bits(10, 7, 1),
          Bits(13, 7, 0), Bit(15, 7), B(6)}},
      {0x61, {0x54}, 243, 244, {Bit(2, 7), Bit(3, 7)}},
      {0x61, {0x51}, 245, 245, {B(12)}},
      {0x61, {0x50}, 246, 248, {Bit(3, 7), FieldAt(3, 3, 0x0F), Bit(7, 4)}},
      {0x61, {0xB3}, 249, 250, {Triple(10), B(2)}},
      {0x61, {0xB4}, 251, 252, {B(2), Triple(10)}},
      {0x61, {0x0E}, 253, 266, {Bits(2, 7, 0), Bit(3, 7), B(4), B(5), Bits(6, 7, 5)}},
      {0x61, {0x01}, 267, 278, {Bit(2, 7), Bit(2, 6), Bit(2, 4), Bit(2, 3), Bit(8, 6), Bit(3, 4),
          Bit(11, 2), Bit(3, 2), Bit(3, 1), Bit(4, 7), Bit(4, 2), Bit(4, 0)}},
      {0x61, {0x01}, 279, 292, {Bit(5, 6), Bit(5, 5), Bit(5, 2), Bit(6, 7), Bit(6, 6),
          FieldAt(9, 5, 0x03), FieldAt(9, 3, 0x03), FieldAt(9, 1, 0x03), FieldAt(10, 5, 0x03),
          FieldAt(10, 1, 0x03), FieldAt(11, 4, 0x03), FieldAt(12, 5, 0x03), FieldAt(12, 1, 0x03),
          B(14).Times(2).Over(100)}},
      {0x61, {0x01}, 293, 309, {Bit(15, 6), FieldAt(15, 5, 0x07), FieldAt(15, 2, 0x07),
          FieldAt(13, 5, 0x07), FieldAt(16, 0, 0x07), Bits(40, 6, 4), Bit(40, 2), Bit(40, 0),
          FieldAt(42, 6, 0x03), FieldAt(44, 3, 0x0F), Bit(45, 7), FieldAt(45, 1, 0x03), Bit(2, 5),
          FieldAt(6, 5, 0x07), FieldAt(42, 1, 0x07)}},
      {0x61, {0x01}, 310, 310, {W(55).ShiftMask(0, 0x3FFF)}},
      {0x61, {0x01}, 311, 324, {Bit(11, 1), Bit(41, 7), Bit(3, 3), Bit(4, 1), Bit(7, 0), Bit(8, 7),
          Bit(11, 0), Bit(13, 1), Bit(13, 0), Bit(15, 7), FieldAt(18, 4, 0x0F), Bits(16, 7, 5)}},
      {0x61, {0x01}, 325, 346, {Bits(41, 4, 0), FieldAt(17, 1, 0x1F), Bit(42, 3), Bits(43, 6, 0),
          FieldAt(53, 0, 0x1F), Bit(36, 7), FieldAt(36, 5, 0x03), FieldAt(36, 3, 0x03),
          FieldAt(36, 1, 0x03), Bit(37, 7), FieldAt(37, 5, 0x03), FieldAt(37, 3, 0x03)}},
      {0x61, {0x01}, 347, 358, {FieldAt(37, 1, 0x03), Bit(47, 7), FieldAt(47, 5, 0x03),
          FieldAt(47, 3, 0x03), FieldAt(47, 1, 0x03), Bit(48, 7), Bit(48, 5),
          FieldAt(48, 4, 0x0F), FieldAt(54, 3, 0x03), FieldAt(54, 1, 0x03), Bit(38, 7),
          FieldAt(38, 3, 0x0F)}},
      {0x61, {0x01}, 359, 370, {Bit(39, 7), FieldAt(39, 3, 0x0F), Bit(44, 7), FieldAt(81, 5, 0x07),
          FieldAt(85, 3, 0x0F), Bit(86, 7), Bit(87, 7), Bit(88, 7), Bit(89, 7), Bit(90, 7),
          Bit(91, 7), Bit(92, 7)}},
      {0x61, {0x01}, 371, 382, {Bit(93, 7), Bit(94, 7), Bit(95, 7), Bit(96, 7), Bit(49, 7),
          FieldAt(49, 5, 0x07), FieldAt(49, 2, 0x07), Bit(50, 7), FieldAt(50, 4, 0x07),
          FieldAt(50, 1, 0x07), FieldAt(51, 6, 0x03), FieldAt(51, 3, 0x0F)}},
      {0x61, {0x01}, 383, 402, {Bit(52, 7), FieldAt(52, 2, 0x1F), FieldAt(53, 5, 0x07),
          FieldAt(82, 5, 0x07), FieldAt(83, 5, 0x07), Bit(84, 7), Bit(84, 5), Bit(84, 3),
          Bit(84, 1), Bit(84, 0), Bits(85, 7, 4), Bit(81, 7), Bit(81, 6), Bit(82, 7), Bit(82, 6),
          Bit(83, 7), Bit(83, 6)}},
      {0x61, {0x01}, 403, 403, {W(69).ShiftMask(0, 0xFFF)}},
      {0x61, {0x01}, 404, 407, {Bit(8, 5), Bit(19, 0), FieldAt(19, 3, 0x07), Bit(19, 7)}},
  };
  return lines;
}

const std::vector<RowBlock>& Bcm1132Blocks() {
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1132Lines(), Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Bcm1133Blocks() {
  // The blocks follow the row numbers, not the identifiers: 61 03 starts at row 3, and 61 01 comes
  // last with rows 267 to 407.
  static const std::vector<RowBlock> blocks = FieldBlocks(Bcm1133Lines(), Flagging::WrittenRows);
  return blocks;
}

// Answers 62 and 61 of the table and the 59 listing.
constexpr AnswerRoute BcmRoutes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x59, ListCodes59NoEmptyLine}};

}  // namespace

namespace {

// Instrument cluster 1190: 61 01, rows 0-15 flagged received.
const std::vector<ValueLine>& Cluster1190Lines() {
  // All the lines name 61 01, so they join in one block although each formula has a line of its
  // own. b[15] = 130 gives 130 - 40 = 90 in row 0, and a word of 6400 at byte 12 gives 800 in row
  // 1.
  static const std::vector<ValueLine> lines = {
      {0x61, {0x01}, 0, 0, {B(15).Sub(40)}},
      {0x61, {0x01}, 1, 1, {W(12).Over(8)}},
      {0x61, {0x01}, 2, 2, {B(14)}},
      {0x61, {0x01}, 3, 3, {B(39).Sub(40)}},
      {0x61, {0x01}, 4, 4, {W(37).Over(10)}},
      {0x61, {0x01}, 5, 5, {W(10)}},
      {0x61, {0x01}, 6, 11, {Bytes(18, 23)}},
      {0x61, {0x01}, 12, 15, {Bytes(32, 35)}},
  };
  return lines;
}

// Rows 0-5 of the CAN clusters 1191 and 1192, from 61 01.
RunItems CanClusterFirstValues() {
  // Six values are returned as one item, which a table line takes as a single entry of its value
  // list and still numbers as six rows. A change here alters rows 0 to 5 of both clusters at once.
  // A raw 150 in b[14] gives 150 * 8 / 10 = 120.
  return RunItems({W(5).Over(100), W(7).Over(100), Triple(9), W(12).Over(8),
                   B(14).Times(8).Over(10), B(15).Sub(40)});
}

// Instrument cluster 1191: blocks 61 01, 61 02 and 61 03, each flagging its run of rows
// received. Row 104 has no value: it stays unflagged. Rows 134, 141, 144 and 157 are fields of
// 9, 14, 12 and 12 bits of their words, their place in the word not known: the low bits are
// taken. Block 61 03 does not read byte 39.
const std::vector<ValueLine>& Cluster1191Lines() {
  // Each line names its first row, so the jump from 103 to 105 needs only a line that starts at
  // 105. Bits 3 and 4 of b[26] in rows 406 and 407, and bits 6 and 7 of b[29] in rows 448 and 449,
  // stand in ascending order among descending ranges; one Bits(29, 7, 0) would swap the latter
  // pair. In row 105 a raw 255 gives 255 * 996 / 2550 = 99.6, and in row 142 a word of 0x2C00
  // gives 0x2C00 >> 10 = 11.
  static const std::vector<ValueLine> lines = {
      {0x61, {0x01}, 0, 5, {CanClusterFirstValues()}},
      {0x61, {0x01}, 6, 12, {Bits(18, 7, 4), Bits(18, 2, 0)}},
      {0x61, {0x01}, 13, 52, {Bits(19, 7, 0), Bits(20, 7, 0), Bits(21, 7, 0), Bits(22, 7, 0),
          Bits(23, 7, 0)}},
      {0x61, {0x01}, 53, 53, {Bit(24, 7)}},
      {0x61, {0x01}, 54, 55, {Bit(26, 7), Bit(26, 3)}},
      {0x61, {0x01}, 56, 56, {FieldAt(26, 2, 0x03)}},
      {0x61, {0x01}, 57, 57, {Bit(26, 0)}},
      {0x61, {0x01}, 58, 58, {B(27)}},
      {0x61, {0x01}, 59, 59, {Bit(28, 7)}},
      {0x61, {0x01}, 60, 60, {FieldAt(28, 6, 0x03)}},
      {0x61, {0x01}, 61, 84, {Bits(32, 7, 0), Bits(33, 7, 0), Bits(34, 7, 0)}},
      {0x61, {0x01}, 85, 86, {Bit(35, 7), Bit(35, 6)}},
      {0x61, {0x01}, 87, 87, {W(37).Over(10)}},
      {0x61, {0x01}, 88, 88, {B(39).Sub(40)}},
      {0x61, {0x01}, 89, 89, {Bit(40, 7)}},
      {0x61, {0x01}, 90, 90, {Bit(41, 7)}},
      {0x61, {0x01}, 91, 95, {Bits(35, 5, 1)}},
      {0x61, {0x01}, 96, 96, {B(16).Times(51).Over(255)}},
      {0x61, {0x01}, 97, 101, {Bit(24, 6), Bit(24, 5), Bits(24, 2, 0)}},
      {0x61, {0x01}, 102, 102, {Bit(25, 7)}},
      {0x61, {0x01}, 103, 103, {Bit(29, 7)}},
      {0x61, {0x01}, 105, 105, {B(45).Times(996).Over(2550)}},
      {0x61, {0x01}, 106, 106, {B(46).Over(10)}},
      {0x61, {0x01}, 107, 108, {Bit(25, 3), Bit(25, 4)}},
      {0x61, {0x01}, 109, 109, {FieldAt(25, 6, 0x03)}},
      {0x61, {0x01}, 110, 110, {Bit(35, 0)}},
      {0x61, {0x01}, 111, 111, {Bit(36, 7)}},
      {0x61, {0x01}, 112, 112, {B(57).Times(5).Over(10)}},
      {0x61, {0x01}, 113, 113, {FieldAt(59, 0, 0x1F)}},
      {0x61, {0x01}, 114, 114, {FieldAt(60, 3, 0x0F)}},
      {0x61, {0x01}, 115, 119, {Bits(61, 7, 3)}},
      {0x61, {0x01}, 120, 120, {FieldAt(61, 2, 0x07)}},
      {0x61, {0x01}, 121, 121, {Bit(62, 7)}},
      {0x61, {0x01}, 122, 122, {FieldAt(62, 3, 0x0F)}},
      {0x61, {0x01}, 123, 123, {Bit(63, 7)}},
      {0x61, {0x01}, 124, 124, {Bit(64, 7)}},
      {0x61, {0x01}, 125, 125, {FieldAt(64, 6, 0x03)}},
      {0x61, {0x01}, 126, 126, {B(65)}},
      {0x61, {0x01}, 127, 127, {B(30)}},
      {0x61, {0x01}, 128, 130, {Bits(29, 2, 0)}},
      {0x61, {0x01}, 131, 131, {Bit(30, 7)}},
      {0x61, {0x01}, 132, 132, {Bit(25, 2)}},
      {0x61, {0x01}, 133, 133, {FieldAt(63, 4, 0x03)}},
      {0x61, {0x01}, 134, 134, {W(47).ShiftMask(0, 0x1FF).Over(100)}},
      {0x61, {0x01}, 135, 135, {FieldAt(25, 1, 0x03)}},
      {0x61, {0x01}, 136, 136, {FieldAt(31, 6, 0x03)}},
      {0x61, {0x01}, 137, 138, {Bit(31, 3), Bit(31, 2)}},
      {0x61, {0x01}, 139, 139, {Bit(36, 6)}},
      {0x61, {0x01}, 140, 140, {B(66)}},
      {0x61, {0x01}, 141, 141, {W(67).ShiftMask(0, 0x3FFF)}},
      {0x61, {0x01}, 142, 142, {W(68).ShiftMask(10, 0x3F)}},
      {0x61, {0x01}, 143, 143, {Bit(70, 3)}},
      {0x61, {0x01}, 144, 144, {W(71).ShiftMask(0, 0xFFF)}},
      {0x61, {0x01}, 145, 145, {FieldAt(72, 3, 0x03)}},
      {0x61, {0x01}, 146, 147, {Bit(72, 1), Bit(72, 0)}},
      {0x61, {0x01}, 148, 148, {FieldAt(24, 4, 0x03)}},
      {0x61, {0x01}, 149, 149, {Bit(73, 7)}},
      {0x61, {0x01}, 150, 150, {FieldAt(73, 6, 0x03)}},
      {0x61, {0x01}, 151, 151, {Bit(74, 7)}},
      {0x61, {0x01}, 152, 152, {FieldAt(74, 6, 0x03)}},
      {0x61, {0x01}, 153, 153, {B(75)}},
      {0x61, {0x01}, 154, 156, {FieldAt(76, 6, 0x03), FieldAt(77, 6, 0x03), FieldAt(78, 6, 0x03)}},
      {0x61, {0x01}, 157, 157, {W(79).ShiftMask(0, 0xFFF)}},
      {0x61, {0x01}, 158, 158, {Bit(81, 7)}},
      {0x61, {0x01}, 159, 159, {W(82)}},
      {0x61, {0x01}, 160, 160, {Bit(31, 1)}},
      {0x61, {0x01}, 161, 161, {Bit(36, 5)}},
      {0x61, {0x01}, 162, 163, {Bit(41, 6), Bit(41, 5)}},
      {0x61, {0x01}, 164, 164, {FieldAt(41, 4, 0x07)}},
      {0x61, {0x01}, 165, 165, {FieldAt(41, 1, 0x03)}},
      {0x61, {0x01}, 166, 166, {Bit(42, 7)}},
      {0x61, {0x01}, 167, 167, {FieldAt(48, 6, 0x03)}},
      {0x61, {0x01}, 168, 172, {Bits(48, 4, 0)}},
      {0x61, {0x01}, 173, 173, {Bit(49, 7)}},
      {0x61, {0x01}, 174, 174, {FieldAt(49, 3, 0x0F)}},
      {0x61, {0x01}, 175, 175, {Bit(50, 7)}},
      {0x61, {0x01}, 176, 176, {Bit(51, 7)}},
      {0x61, {0x01}, 177, 177, {FieldAt(51, 6, 0x03)}},
      {0x61, {0x01}, 178, 178, {FieldAt(51, 4, 0x07)}},
      {0x61, {0x01}, 179, 179, {Bit(51, 1)}},
      {0x61, {0x01}, 180, 181, {Bit(52, 7), Bit(52, 4)}},
      {0x61, {0x01}, 182, 182, {FieldAt(52, 3, 0x07)}},
      {0x61, {0x01}, 183, 183, {Bit(52, 0)}},
      {0x61, {0x01}, 184, 185, {Bit(53, 7), Bit(53, 4)}},
      {0x61, {0x01}, 186, 186, {FieldAt(53, 3, 0x07)}},
      {0x61, {0x01}, 187, 187, {Bit(53, 0)}},
      {0x61, {0x01}, 188, 189, {Bit(54, 7), Bit(54, 4)}},
      {0x61, {0x01}, 190, 190, {FieldAt(54, 3, 0x0F)}},
      {0x61, {0x01}, 191, 191, {Bit(58, 7)}},
      {0x61, {0x01}, 192, 192, {FieldAt(58, 5, 0x03)}},
      {0x61, {0x01}, 193, 193, {FieldAt(58, 3, 0x03)}},
      {0x61, {0x01}, 194, 194, {Bit(84, 7)}},
      {0x61, {0x01}, 195, 195, {FieldAt(84, 4, 0x03)}},
      {0x61, {0x01}, 196, 196, {FieldAt(84, 2, 0x03)}},
      {0x61, {0x01}, 197, 197, {Bit(84, 0)}},
      {0x61, {0x01}, 198, 198, {Bit(85, 7)}},
      {0x61, {0x01}, 199, 199, {FieldAt(85, 5, 0x03)}},
      {0x61, {0x01}, 200, 200, {FieldAt(85, 3, 0x03)}},
      {0x61, {0x01}, 201, 201, {FieldAt(85, 1, 0x03)}},
      {0x61, {0x01}, 202, 202, {Bit(86, 7)}},
      {0x61, {0x01}, 203, 203, {FieldAt(86, 5, 0x03)}},
      {0x61, {0x01}, 204, 204, {FieldAt(86, 3, 0x03)}},
      {0x61, {0x01}, 205, 205, {FieldAt(86, 1, 0x03)}},
      {0x61, {0x01}, 206, 206, {Bit(87, 7)}},
      {0x61, {0x01}, 207, 207, {FieldAt(87, 5, 0x03)}},
      {0x61, {0x01}, 208, 208, {FieldAt(87, 3, 0x03)}},
      {0x61, {0x01}, 209, 209, {FieldAt(87, 1, 0x03)}},
      {0x61, {0x01}, 210, 210, {Bit(88, 7)}},
      {0x61, {0x01}, 211, 211, {FieldAt(88, 5, 0x03)}},
      {0x61, {0x01}, 212, 212, {Bit(88, 3)}},
      {0x61, {0x01}, 213, 213, {Bit(89, 7)}},
      {0x61, {0x01}, 214, 214, {Bit(92, 7)}},
      {0x61, {0x01}, 215, 215, {FieldAt(92, 3, 0x07)}},
      {0x61, {0x01}, 216, 216, {Bit(92, 0)}},
      {0x61, {0x01}, 217, 217, {Bit(93, 7)}},
      {0x61, {0x01}, 218, 221, {B(94).Times(25).Over(100), B(95).Times(25).Over(100),
          B(96).Times(25).Over(100), B(97).Times(25).Over(100)}},
      {0x61, {0x01}, 222, 222, {Bit(98, 7)}},
      {0x61, {0x01}, 223, 223, {FieldAt(98, 5, 0x03)}},
      {0x61, {0x01}, 224, 224, {FieldAt(98, 3, 0x03)}},
      {0x61, {0x01}, 225, 225, {FieldAt(98, 1, 0x03)}},
      {0x61, {0x01}, 226, 231, {Bit(99, 7), Bits(99, 5, 1)}},
      {0x61, {0x01}, 232, 234, {Bits(36, 4, 2)}},

      {0x61, {0x02}, 235, 241, {Bits(2, 7, 1)}},
      {0x61, {0x02}, 242, 289, {Bits(3, 7, 0), Bits(4, 7, 0), Bits(5, 7, 0), Bits(6, 7, 0),
          Bits(7, 7, 0), Bits(8, 7, 0)}},
      {0x61, {0x02}, 290, 295, {Bit(9, 7), Bit(9, 6), Bits(9, 4, 1)}},
      {0x61, {0x02}, 296, 303, {Bits(11, 7, 0)}},
      {0x61, {0x02}, 304, 304, {Bit(12, 7)}},
      {0x61, {0x02}, 305, 328, {Bits(13, 7, 0), Bits(14, 7, 0), Bits(15, 7, 0)}},
      {0x61, {0x02}, 329, 335, {Bits(16, 7, 1)}},
      {0x61, {0x02}, 336, 342, {Bits(17, 7, 1)}},
      {0x61, {0x02}, 343, 346, {Bits(18, 7, 4)}},
      {0x61, {0x02}, 347, 347, {Bit(12, 1)}},
      {0x61, {0x02}, 348, 348, {Bit(10, 6)}},
      {0x61, {0x02}, 349, 349, {Bit(12, 0)}},
      {0x61, {0x02}, 350, 350, {Bit(9, 0)}},
      {0x61, {0x02}, 351, 351, {Bit(10, 7)}},
      {0x61, {0x02}, 352, 359, {Bits(19, 7, 0)}},
      {0x61, {0x02}, 360, 375, {Bits(21, 7, 0), Bits(22, 7, 0)}},
      {0x61, {0x02}, 376, 376, {Bit(23, 6)}},
      {0x61, {0x02}, 377, 379, {Bits(24, 7, 5)}},
      {0x61, {0x02}, 380, 380, {Bit(23, 7)}},
      {0x61, {0x02}, 381, 385, {Bit(12, 2), Bits(12, 6, 3)}},
      {0x61, {0x02}, 386, 387, {Bit(23, 5), Bit(23, 4)}},
      {0x61, {0x02}, 388, 389, {Bit(10, 5), Bit(10, 4)}},
      {0x61, {0x02}, 390, 390, {Bit(16, 0)}},
      {0x61, {0x02}, 391, 395, {Bits(24, 4, 0)}},
      {0x61, {0x02}, 396, 399, {Bits(25, 7, 4)}},
      {0x61, {0x02}, 400, 402, {Bits(10, 3, 1)}},
      {0x61, {0x02}, 403, 410, {Bits(26, 7, 5), Bit(26, 3), Bit(26, 4), Bits(26, 2, 0)}},
      {0x61, {0x02}, 411, 412, {Bit(27, 7), Bit(27, 6)}},
      {0x61, {0x02}, 413, 413, {Bit(25, 3)}},
      {0x61, {0x02}, 414, 414, {Bit(2, 0)}},
      {0x61, {0x02}, 415, 418, {Bits(18, 3, 0)}},
      {0x61, {0x02}, 419, 426, {Bits(20, 7, 0)}},
      {0x61, {0x02}, 427, 430, {Bits(23, 3, 0)}},
      {0x61, {0x02}, 431, 433, {Bits(25, 2, 0)}},
      {0x61, {0x02}, 434, 439, {Bits(27, 5, 0)}},
      {0x61, {0x02}, 440, 447, {Bits(28, 7, 0)}},
      {0x61, {0x02}, 448, 455, {Bit(29, 6), Bit(29, 7), Bits(29, 5, 0)}},
      {0x61, {0x02}, 456, 471, {Bits(30, 7, 0), Bits(31, 7, 0)}},
      {0x61, {0x02}, 472, 478, {Bits(32, 7, 4), Bits(32, 2, 0)}},

      {0x61, {0x03}, 479, 515, {Bytes(2, 38)}},
      {0x61, {0x03}, 516, 526, {Bytes(40, 50)}},
  };
  return lines;
}

// Instrument cluster 1192: 61 01, rows 0-53 flagged received; rows 13 and 14 have no value and
// stay unflagged.
const std::vector<ValueLine>& Cluster1192Lines() {
  // Rows 11 and 12 take the upper bits of a word and shift the result by an offset: 0x5000 >> 11
  // is 10, which gives 660 in row 11, and 0xF000 >> 10 is 60, which gives 60 * 10 - 500 = 100 in
  // row 12. The mask is applied before the factor and the offset. Bit 6 of b[35] comes before bit
  // 7 in rows 42 and 43, so the byte cannot be written as one range.
  static const std::vector<ValueLine> lines = {
      {0x61, {0x01}, 0, 5, {CanClusterFirstValues()}},
      {0x61, {0x01}, 6, 6, {Bit(25, 1)}},
      {0x61, {0x01}, 7, 7, {W(38).Over(10)}},
      {0x61, {0x01}, 8, 8, {B(40).Sub(40)}},
      {0x61, {0x01}, 9, 9, {Bit(42, 7)}},
      {0x61, {0x01}, 10, 10, {Bit(17, 7)}},
      {0x61, {0x01}, 11, 11, {W(17).ShiftMask(11, 0x1F).Add(650)}},
      {0x61, {0x01}, 12, 12, {W(18).ShiftMask(10, 0x3F).Times(10).Sub(500)}},
      {0x61, {0x01}, 15, 15, {FieldAt(21, 6, 0x03)}},
      {0x61, {0x01}, 16, 31, {Bits(23, 7, 0), Bits(24, 7, 0)}},
      {0x61, {0x01}, 32, 37, {Bits(25, 7, 2)}},
      {0x61, {0x01}, 38, 38, {Bit(28, 7)}},
      {0x61, {0x01}, 39, 40, {Bit(31, 7), Bit(31, 2)}},
      {0x61, {0x01}, 41, 41, {FieldAt(31, 1, 0x03)}},
      {0x61, {0x01}, 42, 49, {Bit(35, 6), Bit(35, 7), Bits(35, 5, 0)}},
      {0x61, {0x01}, 50, 53, {Bits(36, 7, 4)}},
  };
  return lines;
}

const std::vector<RowBlock>& Cluster1190Blocks() {
  static const std::vector<RowBlock> blocks =
      FieldBlocks(Cluster1190Lines(), Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Cluster1191Blocks() {
  // The lines of each identifier stand together, so three blocks come out, with the bounds 0 to
  // 234, 235 to 478 and 479 to 526.
  static const std::vector<RowBlock> blocks =
      FieldBlocks(Cluster1191Lines(), Flagging::WrittenRows);
  return blocks;
}

const std::vector<RowBlock>& Cluster1192Blocks() {
  static const std::vector<RowBlock> blocks =
      FieldBlocks(Cluster1192Lines(), Flagging::WrittenRows);
  return blocks;
}

}  // namespace

// Lists every table line with its unit type, its declared first and last row and the number of
// rows it really yields. The lines are expanded through LineRows, the function the decoders'
// blocks come from, so the counts match what is decoded. The result is a fresh vector owned by the
// caller.
std::vector<NissanTableLine> NissanBodyTableLines() {
  std::vector<NissanTableLine> result;
  auto add = [&result](std::int32_t type, std::span<const ValueLine> lines) {
    for (const ValueLine& line : lines) {
      // Adds up the rows over all identifiers of the line. Where the declared bounds fit, the sum
      // equals last - first + 1, as for the line with six identifiers and rows 197 to 202.
      int fields = 0;
      for (const auto& entry : LineRows(line)) fields += static_cast<int>(entry.second.size());
      result.push_back({type, line.first, line.last, fields});
    }
  };
  // These seven units are the ones described by ValueLine tables. The engines, gearboxes,
  // steering, all-wheel drive and climate units build their blocks in other ways and do not appear
  // in the result.
  add(1130, Bcm1130Lines());
  add(1131, Bcm1131Lines());
  add(1132, Bcm1132Lines());
  add(1133, Bcm1133Lines());
  add(1190, Cluster1190Lines());
  add(1191, Cluster1191Lines());
  add(1192, Cluster1192Lines());
  return result;
}

namespace {

// The answer routes of the Nissan units.
void ReadEngineData(DecoderContext& context, const Answer& answer,
                    std::span<const RowBlock> blocks) {
  // Engine answers take this handler instead of ReadRowBlocks, so that the check of the identifier
  // group comes before the blocks are searched.
  DecodeEngineData(context, answer, blocks);
}
// The blocks are accepted and ignored: handlers in a route list share one signature, and a code
// listing needs no row table.
void ListCodesE3(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListTroubleCodesE3(context, answer);
}
// The 1192 cluster reports FFFF in unused records: skipped like 0000 and AAAA.
void ListCodes59SkippingFfff(DecoderContext& context, const Answer& answer,
                             std::span<const RowBlock>) {
  ListUdsTroubleCodes(context, answer, WithoutEmptyLine, "FFFF");
}

// Shared by engines 1100 and 1102; the blocks registered beside it make the difference between
// them.
constexpr AnswerRoute EngineE3Routes[] = {{0x62, ReadEngineData}, {0xE3, ListCodesE3}};
// Engine 1101 takes its data by the same handler, but its trouble codes come in answers that begin
// with 57 and go to ListCodes58.
constexpr AnswerRoute Engine57Routes[] = {{0x62, ReadEngineData}, {0x57, ListCodes58}};
// For both gearboxes, steering units 1140 and 1142 and body control module 1130, whose blocks all
// belong to service 61.
constexpr AnswerRoute Blocks61Codes57Routes[] = {{0x61, ReadRowBlocks}, {0x57, ListCodes58}};
// For clusters 1190 and 1191. Cluster 1192 needs a list of its own because of its unused records.
constexpr AnswerRoute Blocks61Codes59Routes[] = {{0x61, ReadRowBlocks},
                                                 {0x59, ListCodes59NoEmptyLine}};
// For body control module 1131, whose table has 62 identifiers only, so no line for 61 is needed.
constexpr AnswerRoute Blocks62Codes59Routes[] = {{0x62, ReadRowBlocks},
                                                 {0x59, ListCodes59NoEmptyLine}};
// The table of this unit mixes blocks made by Local with 62 blocks, so whatever is not a 59
// listing goes to ReadRowBlocks, and the block keys decide which rows apply.
constexpr AnswerRoute Steering1141Routes[] = {{0x59, ListCodes59NoEmptyLine},
                                              {EveryOtherService, ReadRowBlocks}};
// Differs from Blocks61Codes59Routes only in the listing handler, which also leaves out records
// that read FFFF.
constexpr AnswerRoute Cluster1192Routes[] = {{0x61, ReadRowBlocks},
                                             {0x59, ListCodes59SkippingFfff}};

}  // namespace

// The first call builds the blocks of all nineteen units, because each entry calls its block
// function; later calls only return the view. A new unit needs its block function, a route list
// and a line here.
std::span<const RegisteredDecoder> NissanDecoders() {
  // The size must equal the number of lines: too small a number does not compile, while too large
  // a number can leave empty decoders at the end. In each line the blocks and the routes have to
  // fit together, since a block whose service has no route is never reached.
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
  // The span points into the static array, so it stays valid for callers after the function
  // returns.
  return decoders;
}

}  // namespace kovir
