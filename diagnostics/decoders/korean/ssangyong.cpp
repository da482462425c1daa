#include "diagnostics/decoders/korean/ssangyong.h"

#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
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
  AddRun(rows, firstRow, {Flags(3, masks)});
  return rows;
}

const std::vector<RowBlock>& Engine2400Blocks() {
  static const std::vector<RowBlock> blocks = {
      Id(0x1104, {Row(0, WL(3))}),
      Id(0x1105, {Row(1, WL(3))}),
      Id(0x1110, {Row(2, B(3).Scale(19.9L).Over(255))}),
      Id(0x1101, {Row(3, B(3).Minus(60))}),
      Id(0x1103, {Row(4, B(3).Minus(60))}),
      Id(0x1113, {Row(5, B(3).Times(306).Over(255))}),
      Id(0x1114, {Row(6, WL(3).Times(4).Over(255))}),
      Id(0x1117, {Row(7, WL(3).Scale(1.2L).Over(255))}),
      Id(0x1118, {Row(8, WL(3).Scale(1.2L).Over(255).SubtractedFrom(10))}),
      Id(0x1106, {Row(9, B(3).Times(127).Over(255))}),
      Id(0x110B, {Row(10, WL(3).Scale(0.1L).Sub(55))}),
      Id(0x110D, {Row(11, WL(3).Scale(2.3L).Over(255))}),
      Id(0x1115, {Row(12, WL(3).Scale(1.2L).Over(255))}),
      Id(0x1116, {Row(13, WL(3).Scale(1.2L).Over(255))}),
      Id(0x110A, {Row(14, B(3).Times(100).Over(255))}),
      Id(0x1107, {Row(15, WL(3).Over(10))}),
      Id(0x110C, {Row(16, B(3).Times(3))}),
      Id(0x111F, {Row(17, WL(3).Scale(0.2779L).Over(255))}),
      Id(0x111B, {Row(18, B(3).Times(200).Over(255).Sub(100))}),
      Id(0x1150, {Row(19, B(3).Minus(128))}),
      Id(0x1151, {Row(20, B(3).Minus(128))}),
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
