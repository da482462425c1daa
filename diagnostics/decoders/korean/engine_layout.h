#pragma once

// The layout lines of the Korean engine controllers: the notation their tables are written in
// and the step that turns a family's lines into each decoder's blocks. Shared by the make units
// whose controllers use one layout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace korean_layout {

// The values of a layout line are written in the common notation (common/formulas.h); the row
// comes from the line's column.

// A dash in a row column: the decoder has no such row.
constexpr int No = -1;

// One line of a family's layout as the family's table prints it: the local identifier of the
// answer, the row each decoder of the family writes (one column per decoder, No for a dash), and
// the line's values. A line of several values fills that row and the rows after it.
template <std::size_t Decoders>
struct LayoutLine {
  std::uint8_t localId;
  std::array<int, Decoders> rows;
  std::vector<RowFormula> values;
};

// The blocks of one decoder of a family: for each local identifier, tested in the given order,
// the lines of that identifier that the decoder has, in the layout's order. An identifier that
// the decoder has no row for gets no block, so its answers change nothing.
template <std::size_t Decoders>
std::vector<RowBlock> BlocksOf(const std::vector<LayoutLine<Decoders>>& layout, std::size_t decoder,
                               std::initializer_list<std::uint8_t> localIds) {
  std::vector<RowBlock> blocks;
  for (std::uint8_t localId : localIds) {
    std::vector<RowFormula> rows;
    for (const LayoutLine<Decoders>& line : layout) {
      if (line.localId != localId || line.rows[decoder] == No) continue;
      int row = line.rows[decoder];
      for (const RowFormula& value : line.values) rows.push_back(Row(row++, value));
    }
    if (!rows.empty()) blocks.push_back(Local(localId, std::move(rows)));
  }
  return blocks;
}

// The blocks of every decoder of a family, by column.
template <std::size_t Decoders>
std::vector<std::vector<RowBlock>> FamilyBlocks(const std::vector<LayoutLine<Decoders>>& layout,
                                                std::initializer_list<std::uint8_t> localIds) {
  std::vector<std::vector<RowBlock>> family;
  for (std::size_t decoder = 0; decoder < Decoders; ++decoder) {
    family.push_back(BlocksOf(layout, decoder, localIds));
  }
  return family;
}

}  // namespace korean_layout

// The 1.4 L CAN engine controllers' layout (Hyundai 1525 and 1596, KIA 2005): 22 local
// identifiers, rows 0-522, identifiers in the order they are tested.
const std::vector<RowBlock>& Engine14CanBlocks();

}  // namespace kovir
