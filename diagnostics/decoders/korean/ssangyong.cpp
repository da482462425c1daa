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
const std::vector<RowBlock>& Engine2400Blocks() {
  static const std::vector<RowBlock> blocks = {
      Flagged(0x62, 0x1104, {Row(0, WL(3))}),
      Flagged(0x62, 0x1105, {Row(1, WL(3))}),
      Flagged(0x62, 0x1110, {Row(2, B(3).Scale(19.9L).Over(255))}),
      Flagged(0x62, 0x1101, {Row(3, B(3).Minus(60))}),
      Flagged(0x62, 0x1103, {Row(4, B(3).Minus(60))}),
      Flagged(0x62, 0x1113, {Row(5, B(3).Times(306).Over(255))}),
      Flagged(0x62, 0x1114, {Row(6, WL(3).Times(4).Over(255))}),
      Flagged(0x62, 0x1117, {Row(7, WL(3).Scale(1.2L).Over(255))}),
      Flagged(0x62, 0x1118, {Row(8, WL(3).Scale(1.2L).Over(255).SubtractedFrom(10))}),
      Flagged(0x62, 0x1106, {Row(9, B(3).Times(127).Over(255))}),
      Flagged(0x62, 0x110B, {Row(10, WL(3).Scale(0.1L).Sub(55))}),
      Flagged(0x62, 0x110D, {Row(11, WL(3).Scale(2.3L).Over(255))}),
      Flagged(0x62, 0x1115, {Row(12, WL(3).Scale(1.2L).Over(255))}),
      Flagged(0x62, 0x1116, {Row(13, WL(3).Scale(1.2L).Over(255))}),
      Flagged(0x62, 0x110A, {Row(14, B(3).Times(100).Over(255))}),
      Flagged(0x62, 0x1107, {Row(15, WL(3).Over(10))}),
      Flagged(0x62, 0x110C, {Row(16, B(3).Times(3))}),
      Flagged(0x62, 0x111F, {Row(17, WL(3).Scale(0.2779L).Over(255))}),
      Flagged(0x62, 0x111B, {Row(18, B(3).Times(200).Over(255).Sub(100))}),
      Flagged(0x62, 0x1150, {Row(19, B(3).Minus(128))}),
      Flagged(0x62, 0x1151, {Row(20, B(3).Minus(128))}),
      Flagged(0x62, 0x1147, Run(21, {Flags(3, {0x01, 0x02, 0x04, 0x10, 0x20})})),
      Flagged(0x62, 0x1148, Run(26, {Flags(3, {0x02, 0x08, 0x10, 0x20, 0x40})})),
      Flagged(0x62, 0x1149, Run(31, {Flags(3, {0x01, 0x08, 0x10, 0x40})})),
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
