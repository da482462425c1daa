/*
 * Describes, as data, how answer bytes become numbered rows for ECU types 1001 and 1010. Each
 * table is built once, on first use, as runs of formulas gathered into one block for local
 * identifier 0x01. The decoder list then ties each type to its table and to the answer routes both
 * share. Row numbers follow from a run's start and the order of its formulas, so order matters as
 * much as the formulas do.
 */
#include "diagnostics/decoders/chinese/byd.h"

#include <array>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// AddRun takes the first row number, then gives the formulas consecutive rows, with one row for
// each flag mask. The run at 20 puts byte 39 in row 20, word 57 in row 21 and the eight bits of
// byte 42 in rows 22 to 29. A formula put into the middle of a run shifts those after it.
const std::vector<RowBlock>& FlyerDelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Byte 2 carries nothing this controller shows.
    AddRun(r, 0,
           {B(3), B(10).Times(94).Over(255).Add(10.4L), B(11).Over(10),
            B(13).Scale(191.2L).Over(255).Sub(40), B(15).Scale(191.2L).Over(255).Sub(40),
            B(16).Scale(179.3L).Over(255).Sub(90), B(18).Times(20), B(19),
            B(24).Times(498).Over(25500), B(25).Times(100).Over(255)});
    AddRun(r, 10,
           {B(26), B(32).Times(3187).Over(255), W(27), B(29).Scale(21.7L).Over(255), B(30),
            B(33).Scale(1.127L).Over(255), B(34).Over(128), B(35), B(36).Over(128), B(37)});
    AddRun(r, 20, {B(39).Over(10), W(57), AllFlagsLowestFirst(42)});
    // Bit 0x80 of byte 43 and bit 0x01 of byte 44 get no row, so the run takes 7 + 7 rows, 30 to
    // 43.
    AddRun(r, 30,
           {Flags(43, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40}),
            Flags(44, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80})});
    AddRun(r, 44,
           {Flags(45, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40}),
            Flags(49, {0x01, 0x04, 0x10, 0x40})});
    AddRun(r, 55, {Flags(50, {0x01, 0x02, 0x04, 0x08}), AllFlagsLowestFirst(46)});
    AddRun(r, 67, {Flags(50, {0x10, 0x20, 0x40, 0x80})});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& F3AbsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The word formula is repeated at bytes 2, 4, 6 and 8 for rows 0 to 3; the 0 in W(0) is
    // replaced by each position. Byte 30 is listed highest bit first, so 0x80 lands in row 12 and
    // 0x01 in row 19.
    AddRun(r, 0, {ForEachPosition({2, 4, 6, 8}, W(0).Times(2).Over(255)),
                  B(21).Scale(31.875L).Over(255),
                  B(23).Scale(31.875L).Over(255),
                  W(25).Scale(0.25L).Over(255),
                  W(27).Scale(0.25L).Over(255),
                  Flag(16, 0x04),
                  Flag(16, 0x01),
                  Flag(18, 0x02),
                  Flag(18, 0x04),
                  Flags(30, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

}  // namespace

// The array is static, so the returned span stays valid after the call. Its size is written out
// and must grow with a new entry.
std::span<const RegisteredDecoder> BydDecoders() {
  static const std::array<RegisteredDecoder, 2> decoders = {{
      {{1001}, "DecodeBydFlyerDelphi", BlocksAndCodes58Routes, FlyerDelphiBlocks()},
      {{1010}, "DecodeBydF3Abs", BlocksAndCodes58Routes, F3AbsBlocks()},
  }};
  return decoders;
}

}  // namespace kovir
