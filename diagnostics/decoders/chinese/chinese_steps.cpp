#include "diagnostics/decoders/chinese/chinese_steps.h"

#include <utility>

#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

void AddA3A5LayoutRows(std::vector<RowFormula>& r, long double row1Scale) {
  r.push_back(ByteRow(0, 2));
  r.push_back(ByteRow(1, 33).Scale(row1Scale));
  r.push_back(WordRow(2, 34).Over(4));
  r.push_back(ByteRow(3, 36).Times(10));
  r.push_back(ByteRow(4, 37).Times(10));
  r.push_back(ByteRow(5, 38));
  r.push_back(SignedByteRow(6, 39, RowForm::S255).Scale(0.216L));
  r.push_back(ByteRow(7, 41).Minus(40));
  r.push_back(ByteRow(8, 40).Times(5).Over(255));
  r.push_back(ByteRow(9, 43).Minus(40));
  r.push_back(ByteRow(10, 42).Times(5).Over(255));
  r.push_back(ByteRow(11, 44).Minus(40));
}

std::vector<RowBlock> Mt20IdentifierBlocks(Mt20Build build) {
  const bool greatWall = build == Mt20Build::GreatWall;
  std::vector<RowBlock> blocks;
  const auto add = [&blocks](std::int32_t identifier, std::vector<RowFormula> rows) {
    blocks.push_back(RowBlock{0x62, identifier, std::move(rows), -1, -1});
  };
  // In the order the controller's identifiers are tested: 0x00.., 0x11.., 0x15.., 0x12...
  add(0x000B, {ByteRow(0, 3)});
  add(0x000F, {ByteRow(2, 3).Minus(41)});
  add(0x0005, {ByteRow(3, 3).Minus(41)});
  add(0x000E, {ByteRow(4, 3).Times(127).Over(255).Sub(64)});
  add(0x000D, {ByteRow(5, 3)});
  add(0x000C, {WordRow(6, 3).Over(4)});
  add(0x0004, {ByteRow(8, 3).Times(100).Over(255)});
  if (greatWall) {
    add(0x0006, {ByteRow(9, 3).Over(128)});
    add(0x0007, {ByteRow(10, 3).Over(128)});
  } else {
    add(0x0006, {ByteRow(9, 3).Scale(199.2L).Over(255).Sub(100)});
    add(0x0007, {ByteRow(10, 3).Scale(199.2L).Over(255).Sub(100)});
  }
  add(0x0011, {ByteRow(11, 3).Times(100).Over(255)});
  add(0x0014, {ByteRow(12, 3).Scale(1.28L).Over(255), ByteRow(13, 4).Scale(199.22L).Over(255).Sub(100)});
  add(0x0015, {ByteRow(14, 3).Scale(1.28L).Over(255), ByteRow(15, 4).Scale(199.22L).Over(255).Sub(100)});
  add(0x0021, {WordRow(16, 3)});
  std::vector<RowFormula> rows1100 = {BitRow(38, 3, 0x40), BitRow(39, 3, 0x20), BitRow(40, 3, 0x10)};
  if (greatWall) rows1100.push_back(BitRow(48, 3, 0x01));
  add(0x1100, std::move(rows1100));
  add(0x1101, {BitRow(41, 3, 0x08), BitRow(42, 3, 0x10)});
  add(0x1102, {BitRow(43, 3, 0x01), BitRow(44, 3, 0x10), BitRow(45, 3, 0x20)});
  add(0x1103, {BitRow(46, 3, 0x01), BitRow(47, 3, 0x02)});
  add(0x1141, {ByteRow(1, 3).Scale(0.1L)});
  add(0x1192, {ByteRow(7, 3).Times(3188).Over(255)});
  if (greatWall) add(0x1193, {WordRow(49, 3).Times(1000).Over(65535)});
  add(0x119D, {ByteRow(17, 3).Scale(94.1L).Over(255).Add(10.33L)});
  add(0x119E, {ByteRow(18, 3).Scale(0.1L)});
  add(0x11A1, {WordRow(19, 3)});
  if (greatWall) add(0x11A6, {ByteRow(50, 3).Scale(22.5L).Over(255)});
  if (greatWall) {
    add(0x11AC, {WordRow(20, 3).Scale(1.99L * 3.6L).Over(255)});
  } else {
    add(0x11AC, {WordRow(20, 3).Scale(7.164L).Over(255)});
  }
  add(0x11D7, {WordRow(22, 3)});
  add(0x1509, {WordRow(21, 3).Scale(3.98L).Over(255)});
  for (int k = 0; k <= 4; ++k) add(0x1200 + k, {WordRow(29 + k, 3)});
  for (int k = 5; k <= 8; ++k) add(0x1200 + k, {ByteRow(29 + k, 3)});
  add(0x1212, {ByteRow(23, 3).Scale(0.5L).Over(255)});
  add(0x121A, {ByteRow(24, 3)});
  add(0x123F, {WordRow(25, 3).Scale(512745.84L).Over(65536)});
  add(0x1241, {WordRow(26, 3).Scale(512745.84L).Over(65536)});
  add(0x1243, {ByteRow(27, 3).Scale(0.5L).Over(255)});
  add(0x12D4, {ByteRow(28, 3).Scale(0.5L).Over(255)});
  return blocks;
}

std::optional<long double> WeightedPair97(const Answer& answer) {
  return (std::int64_t{answer.b(97)} * 256 + std::int64_t{answer.b(98)} * 1533) / 65535.0L;
}

}  // namespace kovir
