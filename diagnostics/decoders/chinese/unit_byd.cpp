/*
 * Builds two tables that turn the bytes of a 61 01 answer into numbered rows, and offers both for
 * registration. BydDecoders pairs a unit number with a name, the shared routes and one table; its
 * first call makes the table functions build their statics, which then last until the program
 * ends. In a formula the row number comes first and the byte offset second, so swapping them still
 * compiles.
 */
#include "diagnostics/decoders/chinese/unit_byd.h"

#include <array>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// One answer 61 with the given local identifier; these units flag no row received.
RowBlock Answer61(std::uint8_t id, std::vector<RowFormula> rows) {
  return RowBlock{0x61, id, std::move(rows), -1, -1};
}

// Fills rows 0 to 70 without a gap. Row numbers do not follow byte order: row 11 reads b[32], row
// 12 goes back to b[27].
const std::vector<RowBlock>& FlyerDelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Byte 2 carries nothing this controller shows.
    r.push_back(ByteRow(0, 3));
    // The offset is added after scaling: 0 gives 10.4 and 255 gives 94 + 10.4 = 104.4.
    r.push_back(ByteRow(1, 10).Times(94).Over(255).Add(10.4L));
    r.push_back(ByteRow(2, 11).Over(10));
    r.push_back(ByteRow(3, 13).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(4, 15).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(5, 16).Scale(179.3L).Over(255).Sub(90));
    r.push_back(ByteRow(6, 18).Times(20));
    r.push_back(ByteRow(7, 19));
    r.push_back(ByteRow(8, 24).Times(498).Over(25500));
    r.push_back(ByteRow(9, 25).Times(100).Over(255));
    r.push_back(ByteRow(10, 26));
    r.push_back(ByteRow(11, 32).Times(3187).Over(255));
    r.push_back(WordRow(12, 27));
    r.push_back(ByteRow(13, 29).Scale(21.7L).Over(255));
    r.push_back(ByteRow(14, 30));
    r.push_back(ByteRow(15, 33).Scale(1.127L).Over(255));
    r.push_back(ByteRow(16, 34).Over(128));
    r.push_back(ByteRow(17, 35));
    r.push_back(ByteRow(18, 36).Over(128));
    r.push_back(ByteRow(19, 37));
    r.push_back(ByteRow(20, 39).Over(10));
    r.push_back(WordRow(21, 57));
    // Eight bits of b[42] take rows 22 to 29, so the next group has to start at 30.
    AddAllBitRows(r, 22, 42);
    AddBitRows(r, 30, 43, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    AddBitRows(r, 37, 44, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 44, 45, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    AddBitRows(r, 51, 49, {0x01, 0x04, 0x10, 0x40});
    AddBitRows(r, 55, 50, {0x01, 0x02, 0x04, 0x08});
    AddAllBitRows(r, 59, 46);
    // The high half of b[50]; its low half went to rows 55 to 58, with b[46] in between.
    AddBitRows(r, 67, 50, {0x10, 0x20, 0x40, 0x80});
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& F3AbsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The zeros in the formula are placeholders: rows 0 to 3 take the offsets 2, 4, 6 and 8.
    AddRowsAt(r, 0, {2, 4, 6, 8}, WordRow(0, 0).Times(2).Over(255));
    r.push_back(ByteRow(4, 21).Scale(31.875L).Over(255));
    r.push_back(ByteRow(5, 23).Scale(31.875L).Over(255));
    r.push_back(WordRow(6, 25).Scale(0.25L).Over(255));
    r.push_back(WordRow(7, 27).Scale(0.25L).Over(255));
    r.push_back(BitRow(8, 16, 0x04));
    r.push_back(BitRow(9, 16, 0x01));
    r.push_back(BitRow(10, 18, 0x02));
    r.push_back(BitRow(11, 18, 0x04));
    // Masks run from the top bit down, so row 12 is 0x80 and row 19 is 0x01.
    AddBitRows(r, 12, 30, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> BydDecoders() {
  static const std::array<RegisteredDecoder, 2> decoders = {{
      {{1001}, "DecodeBydFlyerDelphi", BlocksAndCodes58Routes, FlyerDelphiBlocks()},
      {{1010}, "DecodeBydF3Abs", BlocksAndCodes58Routes, F3AbsBlocks()},
  }};
  return decoders;
}

}  // namespace kovir
