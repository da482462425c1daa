#include "diagnostics/decoders/chinese/byd.h"

#include <array>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// One answer 61 with the given local identifier; these units flag no row received.
RowBlock Answer61(std::uint8_t id, std::vector<RowFormula> rows) {
  return RowBlock{0x61, id, std::move(rows), -1, -1};
}

const std::vector<RowBlock>& FlyerDelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Byte 2 carries nothing this controller shows.
    r.push_back(Row(0, B(3)));
    r.push_back(Row(1, B(10).Times(94).Over(255).Add(10.4L)));
    r.push_back(Row(2, B(11).Over(10)));
    r.push_back(Row(3, B(13).Scale(191.2L).Over(255).Sub(40)));
    r.push_back(Row(4, B(15).Scale(191.2L).Over(255).Sub(40)));
    r.push_back(Row(5, B(16).Scale(179.3L).Over(255).Sub(90)));
    r.push_back(Row(6, B(18).Times(20)));
    r.push_back(Row(7, B(19)));
    r.push_back(Row(8, B(24).Times(498).Over(25500)));
    r.push_back(Row(9, B(25).Times(100).Over(255)));
    r.push_back(Row(10, B(26)));
    r.push_back(Row(11, B(32).Times(3187).Over(255)));
    r.push_back(Row(12, W(27)));
    r.push_back(Row(13, B(29).Scale(21.7L).Over(255)));
    r.push_back(Row(14, B(30)));
    r.push_back(Row(15, B(33).Scale(1.127L).Over(255)));
    r.push_back(Row(16, B(34).Over(128)));
    r.push_back(Row(17, B(35)));
    r.push_back(Row(18, B(36).Over(128)));
    r.push_back(Row(19, B(37)));
    r.push_back(Row(20, B(39).Over(10)));
    r.push_back(Row(21, W(57)));
    AddAllBitRows(r, 22, 42);
    AddBitRows(r, 30, 43, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    AddBitRows(r, 37, 44, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 44, 45, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    AddBitRows(r, 51, 49, {0x01, 0x04, 0x10, 0x40});
    AddBitRows(r, 55, 50, {0x01, 0x02, 0x04, 0x08});
    AddAllBitRows(r, 59, 46);
    AddBitRows(r, 67, 50, {0x10, 0x20, 0x40, 0x80});
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& F3AbsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRowsAt(r, 0, {2, 4, 6, 8}, W(0).Times(2).Over(255));
    r.push_back(Row(4, B(21).Scale(31.875L).Over(255)));
    r.push_back(Row(5, B(23).Scale(31.875L).Over(255)));
    r.push_back(Row(6, W(25).Scale(0.25L).Over(255)));
    r.push_back(Row(7, W(27).Scale(0.25L).Over(255)));
    r.push_back(Row(8, Flag(16, 0x04)));
    r.push_back(Row(9, Flag(16, 0x01)));
    r.push_back(Row(10, Flag(18, 0x02)));
    r.push_back(Row(11, Flag(18, 0x04)));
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
