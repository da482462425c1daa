/*
 * Turns the answers of chassis control units into numbered rows by means of tables, with hardly
 * any decoding code of its own. Each table function builds its blocks once, in a function-local
 * static, from formulas over bytes of the answer, and hands out a const reference. Units that
 * resemble each other share one table with a column per member, and an enum gives the index of
 * each member's finished block list. KoreanChassisDecoders ties ECU type numbers, a decoder name,
 * a route list and one of these block lists together. The route list sends service 0x58 to a
 * trouble-code listing and the other services to ReadRowBlocks, which works from the blocks.
 */
#include "diagnostics/decoders/korean/korean_chassis.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/korean/engine_layout.h"

namespace kovir {

namespace {

using namespace korean_layout;

// ------------------------------------------------------------------------------------------------
// What every chassis decoder shares.

// The chassis units' answers: the live-data blocks (answer 61, or 71 for the immobilisers), then
// the trouble codes. Hyundai lists them with the empty-list line, KIA without it (an empty list
// empties the shown list). Identification answers and every other answer change nothing.
constexpr AnswerRoute ChassisRoutes[] = {{0x58, ListCodes58}, {EveryOtherService, ReadRowBlocks}};
// Differs from ChassisRoutes in the 0x58 handler alone. The entries for 2030 and for 2040/2041 use
// it, while their row blocks are the ones that other ECU types use too.
constexpr AnswerRoute ChassisRoutesNoEmptyLine[] = {{0x58, ListCodes58NoEmptyLine},
                                                    {EveryOtherService, ReadRowBlocks}};

// The words of a layout whose members differ in byte order: the layout writes them high byte
// first (W(k)); a member that sends its words low byte first reads them through LowByteFirst.

std::vector<RowBlock> LowByteFirst(std::vector<RowBlock> blocks) {
  // The list is taken by value, so the rewrite works on this function's own copy, or on a list the
  // caller has moved in.
  for (RowBlock& block : blocks) {
    for (RowFormula& formula : block.rows) {
      // Only the source changes; position, scaling and offset stay as the layout wrote them, and
      // formulas with any other source, such as single bytes, pass through untouched. With bytes
      // 0x10 0x20 at position 6, W(6).Over(4) gives 4128 / 4 = 1032, and after the switch 8208 / 4
      // = 2052.
      if (formula.source == RowSource::Word) formula.source = RowSource::WordLow;
    }
  }
  return blocks;
}

// The 2-bit fields of b[k] from the lowest up, each moved down to 0-3: b & 0x03,
// (b & 0x0C) >> 2, (b & 0x30) >> 4, (b & 0xC0) >> 6; `count` of them.
std::vector<RowFormula> TwoBitFields(int k, int count = 4) {
  // `count` must not exceed 4, since a fifth mask would lie above the byte. In a layout line the
  // fields take consecutive rows from the line's row number: TwoBitFields(17, 3) at row 10 fills
  // rows 10 to 12, and the bits 0xC0 of that byte get no row from it.
  std::vector<RowFormula> fields;
  // Mask and shift grow together, two bits a step, so every field ends up at bit 0. A byte of 0xB4
  // gives 0, 1, 3 and 2 in this order.
  for (int i = 0; i < count; ++i) fields.push_back(B(k).Field(0x03u << (2 * i), 2 * i));
  return fields;
}

// One row of a block that each member computes its own way: a formula per member, nothing where
// the member has no such row.
template <std::size_t Members>
struct MemberLine {
  // One number for all members. This is the difference from LayoutLine, where each member has a
  // row number of its own but the formula is shared.
  int row;
  // The position in the array is the member's index, so the formulas must stand in the order of
  // the family's enum. An initialiser shorter than the array leaves the remaining members empty.
  std::array<std::optional<RowFormula>, Members> values;
};

// Turns a table written line by line into one block list per member. The outer index of the result
// is the member's column, which is what lets callers pick a member by its enum value. `Members` is
// deduced from the type of the lines.
template <std::size_t Members>
std::vector<std::vector<RowBlock>> MemberBlocks(std::uint8_t localId,
                                                const std::vector<MemberLine<Members>>& lines) {
  std::vector<std::vector<RowBlock>> family;
  for (std::size_t member = 0; member < Members; ++member) {
    std::vector<RowFormula> rows;
    for (const MemberLine<Members>& line : lines) {
      // A member without a formula just gets no row here. The numbers of its later rows don't move
      // up, because they come from the line and not from a counter.
      if (!line.values[member]) continue;
      rows.push_back(Row(line.row, *line.values[member]));
    }
    // All lines belong to the one local id, so each member gets exactly one block, even if it has
    // few rows.
    family.push_back({Local(localId, std::move(rows))});
  }
  return family;
}

// ------------------------------------------------------------------------------------------------
// CAN automatic gearboxes, layout A (ECU types 1531, 1534, 1533; 1537 decodes as 1533), words low
// byte first.

enum GearboxA : std::size_t { G1531, G1534, G1533 };

// Each line gives a row number per member, in the order of GearboxA, and `No` where the member
// lacks the row. Within a column the numbers run on without a gap through both answers: 0-20 for
// G1531, 0-22 for G1534 and 0-26 for G1533. The same number can therefore stand for different
// bytes: row 9 is b[22] for G1531 but b[21] for the other two. Adding a row in the middle for one
// member means renumbering the rest of that column only.
const std::vector<std::vector<RowBlock>>& GearboxLayoutABlocks() {
  using Line = LayoutLine<3>;
  // The first call builds the family, and the language guarantees a single construction even if
  // several threads arrive at once. The last argument holds the local ids that occur in the lines.
  // Worked values: bytes 0x20 0x03 at position 6 make the word 0x0320, so row 0 is 800 / 4 = 200;
  // a word of 2048 at position 18 gives 2048 / 4 - 513 = -1.
  static const auto family = FamilyBlocks(
      std::vector<Line>{
          {0xA0, {0, 0, 0}, {WL(6).Over(4)}},
          {0xA0, {1, 1, 1}, {B(8)}},
          {0xA0, {2, 2, 2}, {B(9).Times(100).Over(255)}},
          {0xA0, {No, No, 3}, {B(10).Times(100).Over(255)}},
          {0xA0, {3, 3, 4}, {WL(11).Over(4)}},
          {0xA0, {4, 4, 5}, {WL(13).Over(4)}},
          {0xA0, {5, 5, 6}, {B(15).Minus(41)}},
          {0xA0, {6, 6, 7}, {WL(16).Over(1000)}},
          {0xA0, {7, 7, 8}, {WL(18).Over(4).Sub(513)}},
          {0xA0, {8, 8, No}, {B(20).Scale(18.8L).Over(255)}},
          {0xA0, {No, 9, 9}, {B(21).Times(100).Over(255)}},
          {0xA0, {9, 10, No}, {B(22).Masked(0x0F)}},
          {0xA0, {No, No, 10}, {B(22).Masked(0x1F)}},
          {0xA0, {10, 11, 11}, {B(23).Masked(0x0F)}},
          {0xA0, {11, 12, No}, {B(24).Masked(0x0F)}},
          {0xA0, {12, No, 12}, {Flag(24, 0x10)}},
          {0xA0, {No, 13, No}, {B(25).Field(0xC0, 6)}},
          {0xA0, {No, 14, No}, {B(26).Masked(0x03)}},
          {0xA0, {13, 15, No}, {B(29).Masked(0x7F)}},
          {0xA0, {No, No, 13}, {B(24)}},
          {0xA0, {No, No, 14}, {Flag(26, 0x01)}},
          {0xA0, {No, No, 15}, {Flag(27, 0x10)}},
          {0xA0, {No, No, 16}, {Flag(27, 0x04)}},
          {0xA0, {No, No, 17}, {Flag(27, 0x01)}},
          {0xA0, {14, 16, 18}, {Flag(29, 0x80)}},
          {0xA1, {15, 17, No}, {Flag(6, 0x20)}},
          {0xA1, {16, 18, No}, {B(13).Times(100).Over(255)}},
          {0xA1, {17, No, No}, {B(14).Times(100).Over(255)}},
          {0xA1, {No, 19, No}, {B(14).Times(10).Over(255)}},
          {0xA1, {18, 20, No}, {B(15).Times(100).Over(255)}},
          {0xA1, {No, No, 19}, {B(10)}},
          {0xA1, {No, No, 20}, {B(11)}},
          {0xA1, {No, No, 21}, {B(18).Times(1275).Over(255)}},
          {0xA1, {No, No, 22}, {B(19).Times(1275).Over(255)}},
          {0xA1, {No, No, 23}, {B(20).Times(1275).Over(255)}},
          {0xA1, {No, No, 24}, {B(21).Times(1275).Over(255)}},
          {0xA1, {19, 21, 25}, {B(34).Times(1275).Over(255)}},
          {0xA1, {20, 22, No}, {B(43).Times(100).Over(255)}},
          {0xA1, {No, No, 26}, {B(44).Times(1275).Over(255)}},
      },
      {0xA0, 0xA1});
  return family;
}

// CAN automatic gearboxes, layout B (Hyundai 1532, KIA 2030), words low byte first.
const std::vector<RowBlock>& GearboxLayoutBBlocks() {
  using Line = LayoutLine<1>;
  // A line with several formulas names only its first row, and the others follow on.
  // ForEachPosition({10, 12}, ...) at row 3 fills rows 3 and 4, the three flags at row 9 fill rows
  // 9 to 11, and Flags(41, ...) at row 16 fills 16 to 18. The next line has to start after them,
  // so one more formula in a line pushes up the numbers of all lines below it.
  static const auto blocks = BlocksOf(
      std::vector<Line>{
          {0xA0, {0}, {WL(6).Over(4)}},
          {0xA0, {1}, {B(8)}},
          {0xA0, {2}, {B(9).Times(100).Over(255)}},
          {0xA0, {3}, ForEachPosition({10, 12}, WL(0).Over(4))},
          {0xA0, {5}, {B(15).Times(100).Over(255)}},
          {0xA0, {6}, {WL(16).Over(4).Sub(513)}},
          {0xA0, {7}, ForEachPosition({22, 23}, B(0).Times(100).Over(255))},
          {0xA0, {9}, {Flag(28, 0x01), Flag(29, 0x01), Flag(30, 0x01)}},
          {0xA0, {12}, {B(35).Minus(41)}},
          {0xA0, {13}, {WL(36).Over(1000)}},
          // The gear positions come in the reverse order of their bytes.
          {0xA0, {14}, {B(39).Masked(0x0F), B(38).Masked(0x0F)}},
          {0xA0, {16}, Flags(41, {0x40, 0x10, 0x01})},
          {0xA0, {19}, {Flag(42, 0x10)}},
          {0xA0, {20}, {Flag(45, 0x08)}},
          {0xA1, {21}, {B(9).Times(100).Over(255)}},
      },
      0, {0xA0, 0xA1});
  return blocks;
}

// CAN automatic gearboxes, layout C (ECU types 1535, 1536, 1538, 1539): words high byte first,
// except in 1539. 1538 has no row 21.

enum GearboxC : std::size_t { G1535, G1536, G1538, G1539 };

// The first seven rows are the same for the four members; after that the columns part, and a given
// row number may come from different bytes. Row 7 is b[17] for G1535 and G1536 but b[22] for G1538
// and G1539. In each column the numbers stay consecutive, also across the step from answer A0 to
// A1.
const std::vector<std::vector<RowBlock>>& GearboxLayoutCBlocks() {
  using Line = LayoutLine<4>;
  // The lambda is run on the spot, so that one member can still be altered before the family
  // becomes the const static that callers see.
  static const auto family = [] {
    auto members = FamilyBlocks(
        std::vector<Line>{
            {0xA0, {0, 0, 0, 0}, {W(6).Over(4)}},
            {0xA0, {1, 1, 1, 1}, {B(8)}},
            {0xA0, {2, 2, 2, 2}, {B(9).Times(100).Over(255)}},
            {0xA0, {3, 3, 3, 3}, {W(10).Over(4)}},
            {0xA0, {4, 4, 4, 4}, {W(12).Over(4)}},
            {0xA0, {5, 5, 5, 5}, {B(14).Times(100).Over(255)}},
            {0xA0, {6, 6, 6, 6}, {W(15).Over(4).Sub(513)}},
            {0xA0, {7, 7, No, No}, {B(17).Times(100).Over(255)}},
            {0xA0, {8, 8, No, No}, {B(18).Times(100).Over(255)}},
            {0xA0, {9, 9, No, No}, {B(19).Times(100).Over(255)}},
            {0xA0, {10, 10, No, No}, {B(20).Times(100).Over(255)}},
            {0xA0, {No, 11, No, No}, {B(21).Times(100).Over(255)}},
            {0xA0, {No, No, 7, 7}, {B(22).Times(100).Over(255)}},
            {0xA0, {No, No, 8, 8}, {B(23).Times(100).Over(255)}},
            {0xA0, {No, No, 9, 9}, {B(24).Times(100).Over(255)}},
            {0xA0, {No, No, 10, 10}, {Flag(28, 0x01)}},
            {0xA0, {11, 12, 11, No}, {B(34).Times(100).Over(255)}},
            {0xA0, {No, No, No, 11}, {B(32).Times(100).Over(255)}},
            {0xA0, {12, 13, 12, 12}, {B(35).Minus(41)}},
            {0xA0, {No, No, 13, 13}, {W(36).Over(1000)}},
            {0xA0, {13, 14, 14, 14}, {B(38)}},
            {0xA0, {14, 15, 15, 15}, {B(39)}},
            {0xA0, {15, 16, No, No}, {B(41).Masked(0x03)}},
            {0xA0, {No, No, 16, 16}, {Flag(41, 0x01)}},
            {0xA0, {16, 17, 17, 17}, {B(42).Field(0x30, 4)}},
            {0xA0, {17, 18, No, No}, {B(44).Field(0x30, 4)}},
            {0xA0, {18, 19, No, No}, {B(44).Field(0x0C, 2)}},
            {0xA0, {19, 20, No, No}, {B(44).Masked(0x03)}},
            {0xA1, {20, 21, 18, No}, {B(8).Scale(18.8L).Over(255)}},
            {0xA1, {21, 22, 19, 18}, {B(7)}},
            {0xA1, {22, 23, 20, 19}, {B(9).Times(100).Over(255)}},
            {0xA1, {No, No, No, 20}, {B(11).Masked(0x0F)}},
        },
        {0xA0, 0xA1});
    // Five rows of 1539 change here, those from the words at 6, 10, 12, 15 and 36; its byte rows
    // and the other three members keep their formulas. The list is moved out and the result
    // assigned back to the same slot, so the enum index stays right. A word added to the 1539
    // column must be written as W(k), like the others, to be switched along with them.
    members[G1539] = LowByteFirst(std::move(members[G1539]));
    return members;
  }();
  return family;
}

// ------------------------------------------------------------------------------------------------
// K-line automatic gearbox 1530 (answer 61 41), words low byte first.

// Rows 10 and 11 of 1530 take a one-hot byte through a fixed map. A byte that is not in the map
// (none or several bits set, and 0x80 for row 11) leaves the row as it was.
struct OneHotEntry {
  // Compared as a whole value and not used as a mask, so an entry matches only when no other bit
  // is set.
  std::uint8_t byte;
  float value;
};
// 0x40 and 0x80 share the value 9, so the row can't tell these two apart. The other entries give
// the number of the set bit, for example 0x08 gives 3.
constexpr std::array<OneHotEntry, 8> SelectorMap = {
    {{0x01, 0}, {0x02, 1}, {0x04, 2}, {0x08, 3}, {0x10, 4}, {0x20, 5}, {0x40, 9}, {0x80, 9}}};
// The values don't follow the bit order: 0x01 gives 9, while 0x08 gives 1. They can't be replaced
// by a bit count as the lower entries of SelectorMap could.
constexpr std::array<OneHotEntry, 7> GearMap = {
    {{0x01, 9}, {0x02, 8}, {0x04, 7}, {0x08, 1}, {0x10, 2}, {0x20, 3}, {0x40, 6}}};

// Looks the byte up entry by entry and returns nothing if no entry equals it. With SelectorMap,
// 0x04 gives 2, while 0x05 and 0x00 give nothing, which is different from giving the value 0 that
// 0x01 stands for.
template <std::size_t N>
std::optional<long double> OneHot(const std::array<OneHotEntry, N>& map, std::uint8_t byte) {
  for (const OneHotEntry& entry : map) {
    if (entry.byte == byte) return entry.value;
  }
  return std::nullopt;
}

// The byte position 20 also stands in the Hook call for row 10 in Gearbox1530Blocks, so the two
// must be changed together.
std::optional<long double> SelectorPosition(const Answer& a) {
  return OneHot(SelectorMap, a.b(20));
}
// As with SelectorPosition, position 21 is repeated in the Hook call for row 11.
std::optional<long double> GearPosition(const Answer& a) { return OneHot(GearMap, a.b(21)); }

// Most rows are plain formulas; rows 10 and 11 go through hook functions because a map lookup may
// yield no value, which arithmetic on a byte can't express. Rows 3 and 7 each start a pair, so
// their neighbours 4 and 8 have no line of their own.
const std::vector<RowBlock>& Gearbox1530Blocks() {
  using Line = LayoutLine<1>;
  // Worked values: b[14] = 51 gives 51 * 100 / 255 = 20 in row 5, a word of 4000 at position 15
  // gives 4000 / 4 - 513 = 487 in row 6, and b[19] = 100 gives 59 in row 9.
  static const auto blocks = BlocksOf(
      std::vector<Line>{
          {0x41, {0}, {WL(6).Over(4)}},
          {0x41, {1}, {B(8)}},
          {0x41, {2}, {B(9).Times(100).Over(255)}},
          {0x41, {3}, ForEachPosition({10, 12}, WL(0).Over(4))},
          {0x41, {5}, {B(14).Times(100).Over(255)}},
          {0x41, {6}, {WL(15).Over(4).Sub(513)}},
          {0x41, {7}, ForEachPosition({17, 18}, B(0).Times(100).Over(255))},
          {0x41, {9}, {B(19).Minus(41)}},
          {0x41, {10}, {Hook(20, 20, SelectorPosition)}},
          {0x41, {11}, {Hook(21, 21, GearPosition)}},
          // A yes/no row: 1 while bit 0 of the byte is clear, 0 once it is set.
          {0x41, {12}, {B(22).Masked(0x01).EqualsFlag(0)}},
          {0x41, {13}, {Flag(22, 0x10)}},
      },
      0, {0x41});
  return blocks;
}

// K-line automatic gearboxes 1555-1558 (answer 61 01), words high byte first.

enum GearboxKLine : std::size_t { G1555, G1556, G1557, G1558 };

// The members agree up to row 10. G1555 then has an extra row from b[21], which puts its following
// rows one number above those of the others: b[22] is row 12 there and row 11 elsewhere. The
// columns end at row 23, 20, 17 and 21, in enum order.
const std::vector<std::vector<RowBlock>>& Gearbox1555Blocks() {
  using Line = LayoutLine<4>;
  // b[29] is split into three rows by its bit pairs, from the higher to the lower: 0x2D gives 2, 3
  // and 1. The factor for b[30] is 18.75, not the 18.8 of the CAN layouts, so a full byte gives
  // 18.75 here.
  static const auto family = FamilyBlocks(
      std::vector<Line>{
          {0x01, {0, 0, 0, 0}, {W(6).Over(4)}},
          {0x01, {1, 1, 1, 1}, {B(8)}},
          {0x01, {2, 2, 2, 2}, {B(9).Times(100).Over(255)}},
          {0x01, {3, 3, 3, 3}, {W(10).Over(4)}},
          {0x01, {4, 4, 4, 4}, {W(12).Over(4)}},
          {0x01, {5, 5, 5, 5}, {B(14).Times(100).Over(255)}},
          {0x01, {6, 6, 6, 6}, {W(15).Over(4).Sub(513)}},
          {0x01, {7, 7, 7, 7}, {B(17).Times(100).Over(255)}},
          {0x01, {8, 8, 8, 8}, {B(18).Times(100).Over(255)}},
          {0x01, {9, 9, 9, 9}, {B(19).Times(100).Over(255)}},
          {0x01, {10, 10, 10, 10}, {B(20).Times(100).Over(255)}},
          {0x01, {11, No, No, No}, {B(21).Times(100).Over(255)}},
          {0x01, {12, 11, 11, 11}, {B(22).Minus(41)}},
          {0x01, {13, 12, 12, 12}, {B(23)}},
          {0x01, {14, 13, 13, 13}, {B(24)}},
          {0x01, {15, 14, No, 14}, {B(26).Masked(0x03)}},
          {0x01, {16, 15, 14, 15}, {B(27).Field(0x30, 4)}},
          {0x01, {17, No, No, No}, {B(28).Masked(0x03)}},
          {0x01, {18, 16, No, 16}, {B(29).Field(0x30, 4)}},
          {0x01, {19, 17, No, 17}, {B(29).Field(0x0C, 2)}},
          {0x01, {20, 18, No, 18}, {B(29).Masked(0x03)}},
          {0x01, {21, 19, 15, 19}, {B(30).Scale(18.75L).Over(255)}},
          {0x01, {No, No, 16, No}, {B(32).Masked(0x0F)}},
          {0x01, {22, No, 17, 20}, {B(33).Times(100).Over(255)}},
          {0x01, {23, 20, No, 21}, {B(35).Masked(0x0F)}},
      },
      {0x01});
  return family;
}

// ------------------------------------------------------------------------------------------------
// Immobilisers (answer 71, routine 12): the whole byte b[2], then bits 0x01, 0x02 and 0x04 of
// b[3], b[4] and b[5], kept unshifted. 1540 and 1541 take rows 0-5 only.

const std::array<RowFormula, 10>& ImmobiliserRows() {
  // The order matters as well as the numbers, because shorter variants take the first entries of
  // this array. Since the bits stay in place, b[3] = 0x06 gives 0, 2 and 4 in rows 1 to 3, not 0,
  // 1 and 1.
  static const std::array<RowFormula, 10> rows = {
      Row(0, B(2)),
      Row(1, Flag(3, 0x01)), Row(2, Flag(3, 0x02)), Row(3, Flag(3, 0x04)),
      Row(4, Flag(4, 0x01)), Row(5, Flag(4, 0x02)), Row(6, Flag(4, 0x04)),
      Row(7, Flag(5, 0x01)), Row(8, Flag(5, 0x02)), Row(9, Flag(5, 0x04)),
  };
  return rows;
}

// Copies the first `rowCount` rows into a block. The count is used directly as an iterator offset,
// so it must lie between 0 and 10. With 6 the copy ends at bit 0x02 of b[4], and b[5] isn't read
// at all.
std::vector<RowBlock> ImmobiliserBlocks(std::size_t rowCount) {
  const auto& rows = ImmobiliserRows();
  // The block is written out in full because it answers to 0x71 with 0x12, whereas the tables
  // built with Local are for answer 61.
  return {RowBlock{0x71, 0x12, std::vector<RowFormula>(rows.begin(), rows.begin() + rowCount)}};
}

const std::vector<RowBlock>& Immobiliser1540Blocks() {
  static const auto blocks = ImmobiliserBlocks(6);
  return blocks;
}
// Shared by four ECU types, 1542, 1543, 2040 and 2041, so a changed row count or formula reaches
// all of them.
const std::vector<RowBlock>& Immobiliser1542Blocks() {
  static const auto blocks = ImmobiliserBlocks(10);
  return blocks;
}

// ------------------------------------------------------------------------------------------------
// Four-wheel drive (answer 61 C0): 1550 reads its words low byte first, 1551 high byte first.

enum FourWheelDrive : std::size_t { D1550, D1551 };

// Both members number their rows alike, so the table is one of formulas per member. The byte
// positions agree up to row 8. From row 9 on, 1550 sends two-byte words where 1551 sends single
// bytes for three rows, and so the flag of row 13 sits in b[24] for 1550 and in b[23] for 1551.
const std::vector<std::vector<RowBlock>>& FourWheelDriveBlocks() {
  using Line = MemberLine<2>;
  // Row 8 shows why even equal positions have two formulas: 0x1F gives 15 for 1550, which keeps
  // the low four bits, and 31 for 1551. The scaled words of 1550 run from 0 to 8191.9, the latter
  // at 65535.
  static const auto family = MemberBlocks(
      0xC0, std::vector<Line>{
                {0, {WL(6).Over(4), W(6).Over(4)}},
                {1, {B(8), B(8)}},
                {2, {B(9).Times(100).Over(255), B(9).Times(100).Over(255)}},
                {3, {B(10).Over(10), B(10).Over(10)}},
                {4, {B(11).Over(10), B(11).Over(10)}},
                {5, {B(12).Times(10), B(12).Times(10)}},
                {6, {B(13), B(13)}},
                {7, {B(14), B(14)}},
                {8, {B(15).Masked(0x0F), B(15)}},
                {9, {WL(16).Scale(8191.9L).Over(65535), B(16)}},
                {10, {WL(18).Scale(8191.9L).Over(65535), B(17)}},
                {11, {WL(20).Scale(8191.9L).Over(65535), B(18)}},
                // An unsigned word with an offset, not a signed form: -601 to 64934.
                {12, {WL(22).Scale(8191.9L).Over(65535), W(21).Minus(601)}},
                {13, {Flag(24, 0x01), Flag(23, 0x01)}},
                {14, {std::nullopt, B(24).Scale(63.75L).Over(255)}},
            });
  return family;
}

// ------------------------------------------------------------------------------------------------
// Electric power steering, layout A (answer 61 01; ECU types 1560, 1564, 1565, 1566): the members
// differ in two constants, in row 4 and in the fields of b[22] they take as rows 13-15.

enum SteeringA : std::size_t { S1560, S1564, S1565, S1566 };

struct SteeringMember {
  long double k0;  // row 0: W(2) * k0 / 65535
  long double k1;  // row 1: s8b(b[4]) * k1 / 127
  // Taken from the signed word at 8, either in tenths or in quarters: a raw value of 100 becomes
  // 10 or 25.
  RowFormula row4;
  // May differ in length: 1564 has two entries and ends at row 14, the other members have three
  // and end at row 15.
  std::vector<RowFormula> rows13;  // rows 13.. in order
};

// Builds the single block of one member. No row numbers are written here: the position of a
// formula in `values` is its row number, so inserting or removing one renumbers all that follow.
std::vector<RowBlock> SteeringLayoutA(const SteeringMember& member) {
  std::vector<RowFormula> values = {
      W(2).Scale(member.k0).Over(65535),
      SB255(4).Scale(member.k1).Over(127),
      SW(5).Over(10),
      SB255(7),
      member.row4,
      SB255(10),
      SB255(11),
      SW(12).Over(10),
      B(15),
      B(16),
      B(17),
      W(18).Over(100),
      W(20),
  };
  // The fixed list has thirteen entries, rows 0 to 12, and row4 is the fifth of them. That is why
  // the appended fields begin at row 13; a further entry above would move them.
  values.insert(values.end(), member.rows13.begin(), member.rows13.end());
  std::vector<RowFormula> rows;
  AddRun(rows, 0, {RunItems(std::move(values))});
  return {Local(0x01, std::move(rows))};
}

// Builds the family from the few values in which the members differ. The blocks come out in the
// order of the `members` array, which has to match the enum SteeringA.
const std::vector<std::vector<RowBlock>>& SteeringLayoutABlocks() {
  static const auto family = [] {
    const RowFormula tenths = SW(8).Over(10);
    // 8192 / 32768 is exactly one quarter, so this is the signed word divided by 4.
    const RowFormula quarters = SW(8).Times(8192).Over(32768);
    const RowFormula field0C = B(22).Field(0x0C, 2);
    const RowFormula field30 = B(22).Field(0x30, 4);
    const RowFormula bit40 = Flag(22, 0x40);
    // The order within the last braces decides the rows. With b[22] = 0x64 the fields are 1
    // (0x0C), 2 (0x30) and 64 (0x40, unshifted); 1560 shows them as 1, 2, 64 in rows 13 to 15,
    // while 1565 and 1566 show 2, 64, 1.
    const std::array<SteeringMember, 4> members = {{
        {255.6L, 13, tenths, {field0C, field30, bit40}},
        {256, 12.7L, quarters, {field30, bit40}},
        {256, 12.7L, quarters, {field30, bit40, field0C}},
        {256, 12.7L, tenths, {field30, bit40, field0C}},
    }};
    std::vector<std::vector<RowBlock>> blocks;
    for (const SteeringMember& member : members) blocks.push_back(SteeringLayoutA(member));
    return blocks;
  }();
  return family;
}

// Electric power steering, layout B (answer 61 01; ECU types 1561, 1562).

enum SteeringB : std::size_t { S1561, S1562 };

// Rows 0 to 2 differ only in their scale. From row 7 the positions differ too: 1561 has two single
// bytes at 9 and 10, 1562 has words there and further on. The word at 11 is therefore row 9 for
// 1561 but row 8 for 1562, and the word at 13 is row 10 or row 9.
const std::vector<std::vector<RowBlock>>& SteeringLayoutBBlocks() {
  using Line = MemberLine<2>;
  static const auto family = MemberBlocks(
      0x01, std::vector<Line>{
                {0, {B(2).Scale(24.5L).Over(255), B(2).Scale(28.5L).Over(255)}},
                {1, {B(3).Scale(24.5L).Over(255), B(3).Scale(28.5L).Over(255)}},
                {2, {B(4).Scale(6.63L).Over(255), B(4).Scale(10.03L).Over(255)}},
                {3, {B(5), B(5)}},
                {4, {B(6), B(6)}},
                {5, {B(7).Times(4), B(7).Times(4)}},
                {6, {B(8).Times(4), B(8).Times(4)}},
                {7, {B(9).Scale(5.02L).Over(255), SW(9).Over(10)}},
                {8, {B(10).Scale(5.02L).Over(255), SW(11).Over(10)}},
                {9, {SW(11).Over(10), SW(13).Scale(186.39L).Over(32768)}},
                {10, {SW(13).Scale(186.39L).Over(32768), B(15)}},
            });
  return family;
}

// Electric power steering, layout C (answer 61 A2; ECU type 1563).
const std::vector<RowBlock>& SteeringLayoutCBlocks() {
  using Line = LayoutLine<1>;
  // Row 1 is scaled first and then lowered by 8, so it runs from -8 at 0 to 6.1 at 255. Row 4
  // reaches 5100 at a full byte.
  static const auto blocks = BlocksOf(
      std::vector<Line>{
          {0xA2, {0}, {B(2).Times(30).Over(255)}},
          {0xA2, {1}, {B(3).Scale(14.1L).Over(255).Sub(8)}},
          {0xA2, {2}, {B(4).Scale(67.6L).Over(255)}},
          {0xA2, {3}, {B(5)}},
          {0xA2, {4}, {B(6).Times(20)}},
          {0xA2, {5}, {B(7).Scale(67.6L).Over(255)}},
      },
      0, {0xA2});
  return blocks;
}

// ------------------------------------------------------------------------------------------------
// ABS/ESP (answer 61 01; 1571 also 61 02-04). Rows 0-21 are common but for rows 0 and 5 of 1570;
// 1571 and 1572 share rows 22-46, 1570 has rows 22-51 of its own.

enum Abs : std::size_t { A1570, A1571, A1572 };

// Lines with several formulas name their first row only, as the four bytes at row 6 do for rows 6
// to 9. Counted that way, each column is free of gaps and ends at row 51 for 1570, 49 for 1571 and
// 46 for 1572. 1570 mixes byte orders: its row 0 reads a word low byte first, while its words from
// position 28 on are high byte first, so the order is chosen per formula and not for the whole
// member.
const std::vector<std::vector<RowBlock>>& AbsBlocks() {
  using Line = LayoutLine<3>;
  // TwoBitFields(21, 3) leaves out the top two bits of b[21]; 1570 takes them as its row 22. Among
  // the offset words of 1570, row 43 runs from -4.25 to 99.95, and row 51 is 0 at a raw 32767.
  // Rows 48 and 49 of 1571 compare the whole byte with 0xFF, so 0xFE gives 0.
  static const auto family = FamilyBlocks(
      std::vector<Line>{
          {0x01, {0, No, No}, {WL(6).Over(4)}},
          {0x01, {No, 0, 0}, {W(6).Over(4)}},
          {0x01, {1, 1, 1}, {B(8)}},
          {0x01, {2, 2, 2}, {B(9).Times(100).Over(255)}},
          {0x01, {3, 3, 3}, {B(10)}},
          {0x01, {4, 4, 4}, {B(11).Times(16).Over(255)}},
          {0x01, {5, No, No}, {B(12).Times(6).Over(255)}},
          {0x01, {No, 5, 5}, {B(12)}},
          {0x01, {6, 6, 6}, ForEachPosition({13, 14, 15, 16}, B(0))},
          {0x01, {10, 10, 10}, TwoBitFields(17, 3)},
          {0x01, {13, 13, 13}, {B(18).Times(4).Over(255).Sub(2.99L)}},
          {0x01, {14, 14, 14}, {B(19).Over(10)}},
          {0x01, {15, 15, 15}, TwoBitFields(20)},
          {0x01, {19, 19, 19}, TwoBitFields(21, 3)},
          // 1571 and 1572.
          {0x01, {No, 22, 22}, TwoBitFields(22)},
          {0x01, {No, 26, 26}, {Flag(23, 0x01)}},
          {0x01, {No, 27, 27}, TwoBitFields(24)},
          {0x01, {No, 31, 31}, TwoBitFields(25)},
          {0x01, {No, 35, 35}, TwoBitFields(26)},
          {0x01, {No, 39, 39}, {SW(27).Over(10)}},
          {0x01, {No, 40, 40}, TwoBitFields(29, 2)},
          {0x01, {No, 42, 42}, {SW(30).Scale(131.07L).Over(32767)}},
          {0x01, {No, 43, 43}, {SW(32).Over(5)}},
          {0x01, {No, 44, 44}, {SW(34).Times(501).Over(32767)}},
          {0x01, {No, 45, 45}, {B(36).Masked(0x03)}},
          {0x01, {No, 46, 46}, {SW(37).Scale(131.1L).Over(32767)}},
          {0x02, {No, 47, No}, {B(2)}},
          {0x03, {No, 48, No}, {B(2).EqualsFlag(0xFF)}},
          {0x04, {No, 49, No}, {B(2).EqualsFlag(0xFF)}},
          // 1570: unsigned words with offsets, not signed forms.
          {0x01, {22, No, No}, {B(21).Field(0xC0, 6)}},
          {0x01, {23, No, No}, TwoBitFields(22)},
          {0x01, {27, No, No}, {Flag(23, 0x01)}},
          {0x01, {28, No, No}, TwoBitFields(24)},
          {0x01, {32, No, No}, TwoBitFields(25)},
          {0x01, {36, No, No}, TwoBitFields(26)},
          {0x01, {40, No, No}, TwoBitFields(27, 2)},
          {0x01, {42, No, No}, {W(28).Over(20).Sub(3276.7L)}},
          {0x01, {43, No, No}, {W(30).Scale(104.2L).Over(65535).Sub(4.25L)}},
          {0x01, {44, No, No}, {W(32).Times(4096).Over(65536).Sub(129)}},
          {0x01, {45, No, No}, ForEachPosition({34, 35, 36, 37}, B(0))},
          {0x01, {49, No, No}, {B(38).Masked(0x0F)}},
          {0x01, {50, No, No}, {B(38).Field(0x30, 4)}},
          {0x01, {51, No, No}, {W(39).Minus(32767)}},
      },
      {0x01, 0x02, 0x03, 0x04});
  return family;
}

}  // namespace

// CAN automatic gearboxes.
// K-line automatic gearboxes.
// Immobilisers.
// Four-wheel drive.
// Electric power steering.
// ABS/ESP.
std::span<const RegisteredDecoder> KoreanChassisDecoders() {
  // The vector must be static because the returned span only points into it. The index has to be
  // the enum name and not a place derived from the type number: in GearboxA, 1534 comes before
  // 1533. Some tables serve several entries, namely layout B for 1532 and 2030 and the G1533
  // column for 1533 and 1537, so an edit made for one type changes the other as well. Each type
  // number stands in one entry only.
  static const std::vector<RegisteredDecoder> decoders = {
      {{1531}, "DecodeHyundaiGearbox1531", ChassisRoutes, GearboxLayoutABlocks()[G1531]},
      {{1532}, "DecodeHyundaiGearbox1532", ChassisRoutes, GearboxLayoutBBlocks()},
      {{1533}, "DecodeHyundaiGearbox1533", ChassisRoutes, GearboxLayoutABlocks()[G1533]},
      {{1534}, "DecodeHyundaiGearbox1534", ChassisRoutes, GearboxLayoutABlocks()[G1534]},
      {{1535}, "DecodeHyundaiGearbox1535", ChassisRoutes, GearboxLayoutCBlocks()[G1535]},
      {{1536}, "DecodeHyundaiGearbox1536", ChassisRoutes, GearboxLayoutCBlocks()[G1536]},
      {{1537}, "DecodeHyundaiGearbox1537", ChassisRoutes, GearboxLayoutABlocks()[G1533]},
      {{1538}, "DecodeHyundaiGearbox1538", ChassisRoutes, GearboxLayoutCBlocks()[G1538]},
      {{1539}, "DecodeHyundaiGearbox1539", ChassisRoutes, GearboxLayoutCBlocks()[G1539]},
      {{2030}, "DecodeKiaGearbox2030", ChassisRoutesNoEmptyLine, GearboxLayoutBBlocks()},
      {{1530}, "DecodeHyundaiGearbox1530", ChassisRoutes, Gearbox1530Blocks()},
      {{1555}, "DecodeHyundaiGearbox1555", ChassisRoutes, Gearbox1555Blocks()[G1555]},
      {{1556}, "DecodeHyundaiGearbox1556", ChassisRoutes, Gearbox1555Blocks()[G1556]},
      {{1557}, "DecodeHyundaiGearbox1557", ChassisRoutes, Gearbox1555Blocks()[G1557]},
      {{1558}, "DecodeHyundaiGearbox1558", ChassisRoutes, Gearbox1555Blocks()[G1558]},
      {{1540, 1541}, "DecodeHyundaiImmobiliser1540", ChassisRoutes, Immobiliser1540Blocks()},
      {{1542, 1543}, "DecodeHyundaiImmobiliser1542", ChassisRoutes, Immobiliser1542Blocks()},
      {{2040, 2041}, "DecodeKiaImmobiliser2040", ChassisRoutesNoEmptyLine, Immobiliser1542Blocks()},
      {{1550}, "DecodeHyundai4wd1550", ChassisRoutes, FourWheelDriveBlocks()[D1550]},
      {{1551}, "DecodeHyundai4wd1551", ChassisRoutes, FourWheelDriveBlocks()[D1551]},
      {{1560}, "DecodeHyundaiSteering1560", ChassisRoutes, SteeringLayoutABlocks()[S1560]},
      {{1561}, "DecodeHyundaiSteering1561", ChassisRoutes, SteeringLayoutBBlocks()[S1561]},
      {{1562}, "DecodeHyundaiSteering1562", ChassisRoutes, SteeringLayoutBBlocks()[S1562]},
      {{1563}, "DecodeHyundaiSteering1563", ChassisRoutes, SteeringLayoutCBlocks()},
      {{1564}, "DecodeHyundaiSteering1564", ChassisRoutes, SteeringLayoutABlocks()[S1564]},
      {{1565}, "DecodeHyundaiSteering1565", ChassisRoutes, SteeringLayoutABlocks()[S1565]},
      {{1566}, "DecodeHyundaiSteering1566", ChassisRoutes, SteeringLayoutABlocks()[S1566]},
      {{1570}, "DecodeHyundaiAbs1570", ChassisRoutes, AbsBlocks()[A1570]},
      {{1571}, "DecodeHyundaiAbs1571", ChassisRoutes, AbsBlocks()[A1571]},
      {{1572}, "DecodeHyundaiAbs1572", ChassisRoutes, AbsBlocks()[A1572]},
  };
  return decoders;
}

}  // namespace kovir
