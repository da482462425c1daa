/*
 * Builds row tables shared between controller decoders, plus one formula computed by a function of
 * its own. AddA3A5LayoutRows appends rows to a list that the caller owns and may continue, while
 * Mt20IdentifierBlocks returns a finished table with one block per data identifier. In that table
 * the payload starts at byte 3, after the 62 and the two identifier bytes.
 */
#include "diagnostics/decoders/chinese/chinese_steps.h"

#include <utility>

#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

// Fills rows 0-11 in this order, so a caller's own rows start at 12. Rows 7 and 8 read bytes 41
// and 40: sorting the list by byte would swap them.
void AddA3A5LayoutRows(std::vector<RowFormula>& r, long double row1Scale) {
  AddRun(r, 0,
         {B(2), B(33).Scale(row1Scale), W(34).Over(4), B(36).Times(10), B(37).Times(10), B(38),
          SB255(39).Scale(0.216L), B(41).Minus(40), B(40).Times(5).Over(255), B(43).Minus(40)});
  AddRun(r, 10, {B(42).Times(5).Over(255), B(44).Minus(40)});
}

std::vector<RowBlock> Mt20IdentifierBlocks(Mt20Build build) {
  const bool greatWall = build == Mt20Build::GreatWall;
  std::vector<RowBlock> blocks;
  const auto add = [&blocks](std::int32_t identifier, std::vector<RowFormula> rows) {
    blocks.push_back(Did(static_cast<std::uint16_t>(identifier), std::move(rows)));
  };
  // In the order the controller's identifiers are tested: 0x00.., 0x11.., 0x15.., 0x12...
  add(0x000B, {Row(0, B(3))});
  add(0x000F, {Row(2, B(3).Minus(41))});
  add(0x0005, {Row(3, B(3).Minus(41))});
  add(0x000E, {Row(4, B(3).Times(127).Over(255).Sub(64))});
  add(0x000D, {Row(5, B(3))});
  add(0x000C, {Row(6, W(3).Over(4))});
  add(0x0004, {Row(8, B(3).Times(100).Over(255))});
  if (greatWall) {
    add(0x0006, {Row(9, B(3).Over(128))});
    add(0x0007, {Row(10, B(3).Over(128))});
  } else {
    // Byte 0x99 (153) gives 153 * 199.2 / 255 - 100 = 19.52; the other build's divisor of 128
    // turns it into about 1.2.
    add(0x0006, {Row(9, B(3).Scale(199.2L).Over(255).Sub(100))});
    add(0x0007, {Row(10, B(3).Scale(199.2L).Over(255).Sub(100))});
  }
  add(0x0011, {Row(11, B(3).Times(100).Over(255))});
  add(0x0014, Run(12, {B(3).Scale(1.28L).Over(255), B(4).Scale(199.22L).Over(255).Sub(100)}));
  add(0x0015, Run(14, {B(3).Scale(1.28L).Over(255), B(4).Scale(199.22L).Over(255).Sub(100)}));
  add(0x0021, {Row(16, W(3))});
  std::vector<RowFormula> rows1100 = Run(38, {Flag(3, 0x40), Flag(3, 0x20), Flag(3, 0x10)});
  // Row 48 stands apart from 38-40 because rows 41-47 belong to 0x1101-0x1103.
  if (greatWall) rows1100.push_back(Row(48, Flag(3, 0x01)));
  add(0x1100, std::move(rows1100));
  add(0x1101, Run(41, {Flag(3, 0x08), Flag(3, 0x10)}));
  add(0x1102, Run(43, {Flag(3, 0x01), Flag(3, 0x10), Flag(3, 0x20)}));
  add(0x1103, Run(46, {Flag(3, 0x01), Flag(3, 0x02)}));
  add(0x1141, {Row(1, B(3).Scale(0.1L))});
  add(0x1192, {Row(7, B(3).Times(3188).Over(255))});
  if (greatWall) add(0x1193, {Row(49, W(3).Times(1000).Over(65535))});
  add(0x119D, {Row(17, B(3).Scale(94.1L).Over(255).Add(10.33L))});
  add(0x119E, {Row(18, B(3).Scale(0.1L))});
  add(0x11A1, {Row(19, W(3))});
  if (greatWall) add(0x11A6, {Row(50, B(3).Scale(22.5L).Over(255))});
  if (greatWall) {
    add(0x11AC, {Row(20, W(3).Scale(1.99L * 3.6L).Over(255))});
  } else {
    add(0x11AC, {Row(20, W(3).Scale(7.164L).Over(255))});
  }
  add(0x11D7, {Row(22, W(3))});
  add(0x1509, {Row(21, W(3).Scale(3.98L).Over(255))});
  // Identifier and row advance together: 0x1200-0x1204 are words for rows 29-33, 0x1205-0x1208
  // single bytes for rows 34-37. So 0x1207 lands in row 36.
  for (int k = 0; k <= 4; ++k) add(0x1200 + k, {Row(29 + k, W(3))});
  for (int k = 5; k <= 8; ++k) add(0x1200 + k, {Row(29 + k, B(3))});
  add(0x1212, {Row(23, B(3).Scale(0.5L).Over(255))});
  add(0x121A, {Row(24, B(3))});
  add(0x123F, {Row(25, W(3).Scale(512745.84L).Over(65536))});
  add(0x1241, {Row(26, W(3).Scale(512745.84L).Over(65536))});
  add(0x1243, {Row(27, B(3).Scale(0.5L).Over(255))});
  add(0x12D4, {Row(28, B(3).Scale(0.5L).Over(255))});
  return blocks;
}

std::optional<long double> WeightedPair97(const Answer& answer) {
  // The sum stays an integer until the long double divisor, which keeps the fraction: bytes 1 and
  // 2 give 3322 / 65535, about 0.051.
  return (std::int64_t{answer.b(97)} * 256 + std::int64_t{answer.b(98)} * 1533) / 65535.0L;
}

}  // namespace kovir
