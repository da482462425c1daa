/*
 * Holds the formulas that turn the data answers of engine types 2200, 2201 and 2202 into numbered
 * rows, and lists one decoder per type. A type number selects an entry of FiatDecoders, whose
 * blocks tie a local identifier to the rows it fills and the bytes they read. The tables differ in
 * row numbers and scaling even where their identifiers agree, so a formula cannot be carried from
 * one type to another unchecked. Each table is built on first use and only read after that.
 */
#include "diagnostics/decoders/european/fiat.h"

#include <initializer_list>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// Every parameter has its own local identifier: answer 61 carries it in b1 and the value in b2
// (high byte) and b3 (low byte). One block per identifier, in the order the decoder tests them.
// The signed word of 2201 and 2202 is taken less 65534 from 0x8000 up.
const std::vector<RowBlock>& Engine2200Blocks() {
  // The blocks fill rows 0 to 32 between them, but not in block order: the flags of 01 and 4C are
  // scattered, so each names its own row, while 43 and 4D number theirs from a first row. Run(13,
  // ...) gives its six flags rows 13 to 18, so a flag inserted in the middle moves those after it.
  // A flag row holds the masked bits unshifted: b3 = 0xFF gives row 17 the value 6 under mask
  // 0x06.
  static const std::vector<RowBlock> blocks = {
      Local(0x33, {Row(0, B(3).Over(10))}),
      Local(0x5D, {Row(1, W(2).Times(2621).Over(65535))}),
      Local(0x38, {Row(2, B(3).Scale(191.2L).Over(255))}),
      Local(0x52, {Row(3, B(3).Scale(118.5L).Over(255))}),
      Local(0x30, {Row(4, W(2))}),
      Local(0x3E, {Row(5, B(3).Times(24).Over(255))}),
      Local(0x31, {Row(6, B(3).Times(178).Over(255).Add(-29))}),
      Local(0x32, {Row(7, B(3).Times(189).Over(255).Add(-36))}),
      Local(0x35, {Row(8, W(2).Scale(174.3L).Over(65535))}),
      Local(0x44, {Row(9, W(2).Times(256).Over(65535).Add(-128))}),
      Local(0x62, {Row(10, W(2).Scale(319.81L).Over(65535))}),
      Local(0x34, {Row(11, B(3).Times(114).Over(255))}),
      Local(0x49, {Row(12, W(2).Scale(174.3L).Over(65535))}),
      Local(0x43, Run(13, {Flag(2, 0x04), Flag(2, 0x08), Flag(3, 0x01), Flag(3, 0x08),
                           Flag(3, 0x06), Flag(3, 0x20)})),
      // Rows 25 and 32 both show bit 3 of b3.
      Local(0x01, {Row(19, Flag(3, 0x80)), Row(25, Flag(3, 0x08)), Row(26, Flag(3, 0x10)),
                   Row(27, Flag(3, 0x40)), Row(32, Flag(3, 0x08))}),
      Local(0x4C, {Row(20, Flag(2, 0x02)), Row(29, Flag(3, 0x10)), Row(30, Flag(3, 0x40)),
                   Row(31, Flag(3, 0x08))}),
      Local(0x4D, Run(21, {Flag(2, 0x04), Flag(2, 0x08), Flag(3, 0x04), Flag(3, 0x08)})),
      Local(0x3B, {Row(28, B(3))}),
  };
  return blocks;
}

// Identifiers shared with 2200 may scale differently here: 33 is b3/10 there and b3 - 40 here, so
// b3 = 0x5A (90) gives 9 there and 50 here.
const std::vector<RowBlock>& Engine2201Blocks() {
  // Row 13 is the only signed one. Row 3 works out at 0.002 per count, so a word of 500 gives 1.
  static const std::vector<RowBlock> blocks = {
      Local(0x34, {Row(0, W(2).Over(10))}),
      Local(0x30, {Row(1, W(2))}),
      Local(0x38, {Row(2, W(2).Times(8191).Over(65535))}),
      Local(0x39, {Row(3, W(2).Scale(131.07L).Over(65535))}),
      Local(0x52, {Row(4, W(2).Over(10))}),
      Local(0x3C, {Row(5, B(3).Over(10))}),
      Local(0x3B, {Row(6, B(3))}),
      Local(0x31, {Row(7, W(2))}),
      Local(0x60, {Row(8, W(2))}),
      Local(0x47, {Row(9, W(2))}),
      Local(0x53, {Row(10, W(2).Over(1.6L))}),
      Local(0x33, {Row(11, B(3).Add(-40))}),
      Local(0x32, {Row(12, B(3).Add(-40))}),
      Local(0x37, {Row(13, W(2).As(RowForm::S65534).Over(10))}),
      Local(0x45, {Row(14, W(2).Over(1000))}),
      Local(0x46, {Row(15, W(2).Over(1000))}),
      Local(0x54, {Row(16, W(2).Over(1000))}),
      Local(0x55, {Row(17, W(2).Over(1000))}),
      Local(0x70, Run(18, {Flag(2, 0x01), Flag(2, 0x02)})),
      Local(0x74, {Row(20, Flag(2, 0x08))}),
  };
  return blocks;
}

// There is no block for 3B, so the rows from 31 to 55 sit one lower than in 2201: 31 fills row 7
// there and row 6 here. Answer 47 is the raw word there, but here it is spread over -100 to 63.
const std::vector<RowBlock>& Engine2202Blocks() {
  // Rows 33 and 34 keep several bits as one number: b2 = 0x1A gives 10 under mask 0x0F and 2 under
  // mask 0x03.
  static const std::vector<RowBlock> blocks = {
      Local(0x34, {Row(0, W(2).Over(10))}),
      Local(0x30, {Row(1, W(2))}),
      Local(0x38, {Row(2, W(2).Times(8191).Over(65535))}),
      Local(0x39, {Row(3, W(2).Scale(131.07L).Over(65535))}),
      Local(0x52, {Row(4, W(2).Over(10))}),
      Local(0x3C, {Row(5, B(3).Over(10))}),
      Local(0x31, {Row(6, W(2))}),
      Local(0x60, {Row(7, W(2))}),
      Local(0x47, {Row(8, W(2).Times(163).Over(65535).Add(-100))}),
      Local(0x53, {Row(9, W(2).Over(1.6L))}),
      Local(0x33, {Row(10, B(3).Add(-40))}),
      Local(0x32, {Row(11, B(3).Add(-40))}),
      Local(0x37, {Row(12, W(2).As(RowForm::S65534).Over(10))}),
      Local(0x45, {Row(13, W(2).Over(1000))}),
      Local(0x46, {Row(14, W(2).Over(1000))}),
      Local(0x54, {Row(15, W(2).Over(1000))}),
      Local(0x55, {Row(16, W(2).Over(1000))}),
      Local(0x3D, {Row(17, W(2).Over(10))}),
      Local(0x78, {Row(18, W(2).Over(10))}),
      Local(0x3E, {Row(19, W(2).Over(10))}),
      Local(0x3F, {Row(20, W(2).Over(10))}),
      Local(0x40, {Row(21, W(2).Over(10))}),
      Local(0x41, {Row(22, W(2).Scale(160.2L).Over(65535))}),
      Local(0x42, {Row(23, W(2).Scale(160.2L).Over(65535))}),
      Local(0x43, {Row(24, W(2).Scale(160.2L).Over(65535))}),
      Local(0x44, {Row(25, W(2).Scale(160.2L).Over(65535))}),
      Local(0x70, Run(26, {Flag(2, 0x01), Flag(2, 0x02)})),
      Local(0x74, Run(28, {Flag(2, 0x08), Flag(2, 0x02)})),
      Local(0x76, {Row(30, Flag(2, 0x08))}),
      Local(0x49, {Row(31, Flag(2, 0x08))}),
      Local(0x4A, {Row(32, Flag(2, 0x02))}),
      Local(0x7C, {Row(33, Flag(2, 0x0F))}),
      Local(0x75, {Row(34, Flag(2, 0x03))}),
      Local(0x72, {Row(35, B(2))}),
      Local(0x7E, {Row(36, Flag(2, 0x01))}),
  };
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> FiatDecoders() {
  // The list is static because the returned span only points at it. Building it calls the three
  // block functions, so their tables are complete before the list is and outlive it at program
  // exit.
  static const std::vector<RegisteredDecoder> decoders = {
      {{2200}, "DecodeFiatEngine2200", BlocksAndCodes58Routes, Engine2200Blocks()},
      {{2201}, "DecodeFiatEngine2201", BlocksAndCodes58Routes, Engine2201Blocks()},
      {{2202}, "DecodeFiatEngine2202", BlocksAndCodes58Routes, Engine2202Blocks()},
  };
  return decoders;
}

}  // namespace kovir
