#include "diagnostics/decoders/korean/unit_ssangyong.h"

#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// One block per data identifier 11xx, in the order the controller's identifiers are tested.
// Words are low byte first. Every row written is flagged received; a flag identifier writes all
// of its rows before any of them is flagged.
RowBlock Id(std::int32_t identifier, std::vector<RowFormula> rows) {
  const auto first = rows.front().row;
  const auto last = rows.back().row;
  return RowBlock{0x62, identifier, std::move(rows), first, last};
}

std::vector<RowFormula> FlagRows(int firstRow, std::initializer_list<std::uint8_t> masks) {
  std::vector<RowFormula> rows;
  AddBitRows(rows, firstRow, 3, masks);
  return rows;
}

const std::vector<RowBlock>& Engine2400Blocks() {
  static const std::vector<RowBlock> blocks = {
      Id(0x1104, {WordLowRow(0, 3)}),
      Id(0x1105, {WordLowRow(1, 3)}),
      Id(0x1110, {ByteRow(2, 3).Scale(19.9L).Over(255)}),
      Id(0x1101, {ByteRow(3, 3).Minus(60)}),
      Id(0x1103, {ByteRow(4, 3).Minus(60)}),
      Id(0x1113, {ByteRow(5, 3).Times(306).Over(255)}),
      Id(0x1114, {WordLowRow(6, 3).Times(4).Over(255)}),
      Id(0x1117, {WordLowRow(7, 3).Scale(1.2L).Over(255)}),
      Id(0x1118, {WordLowRow(8, 3).Scale(1.2L).Over(255).SubtractedFrom(10)}),
      Id(0x1106, {ByteRow(9, 3).Times(127).Over(255)}),
      Id(0x110B, {WordLowRow(10, 3).Scale(0.1L).Sub(55)}),
      Id(0x110D, {WordLowRow(11, 3).Scale(2.3L).Over(255)}),
      Id(0x1115, {WordLowRow(12, 3).Scale(1.2L).Over(255)}),
      Id(0x1116, {WordLowRow(13, 3).Scale(1.2L).Over(255)}),
      Id(0x110A, {ByteRow(14, 3).Times(100).Over(255)}),
      Id(0x1107, {WordLowRow(15, 3).Over(10)}),
      Id(0x110C, {ByteRow(16, 3).Times(3)}),
      Id(0x111F, {WordLowRow(17, 3).Scale(0.2779L).Over(255)}),
      Id(0x111B, {ByteRow(18, 3).Times(200).Over(255).Sub(100)}),
      Id(0x1150, {ByteRow(19, 3).Minus(128)}),
      Id(0x1151, {ByteRow(20, 3).Minus(128)}),
      Id(0x1147, FlagRows(21, {0x01, 0x02, 0x04, 0x10, 0x20})),
      Id(0x1148, FlagRows(26, {0x02, 0x08, 0x10, 0x20, 0x40})),
      Id(0x1149, FlagRows(31, {0x01, 0x08, 0x10, 0x40})),
  };
  return blocks;
}

}  // namespace

// Live data by data identifier, trouble codes without the empty-list line.
constexpr AnswerRoute Engine2400Routes[] = {{0x62, ReadRowBlocks},
                                           {0x58, ListCodes58NoEmptyLine}};

std::span<const RegisteredDecoder> SsangYongDecoders() {
  static const std::vector<RegisteredDecoder> decoders = {
      {{2400}, "DecodeSsangYongEngine2400", Engine2400Routes, Engine2400Blocks()},
  };
  return decoders;
}

}  // namespace kovir
