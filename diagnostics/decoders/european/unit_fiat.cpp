/*
 * Decodes the answers of three engine controllers purely by table: for each unit a list of blocks
 * ties a local identifier to the rows it fills, with the byte position, bit mask or scaling of
 * each row. Id builds one block, and FiatDecoders joins each table to a unit number, a decoder
 * name and the shared routes for row blocks and trouble codes. The tables are function-local
 * statics, built on first use and handed out by reference, so they must not be changed afterwards.
 */
#include "diagnostics/decoders/european/unit_fiat.h"

#include <initializer_list>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// Every parameter has its own local identifier: answer 61 carries it in b1 and the value in b2
// (high byte) and b3 (low byte). One block per identifier, in the order the decoder tests them.
// The signed word of 2201 and 2202 is taken less 65534 from 0x8000 up.
RowBlock Id(std::uint8_t id, std::initializer_list<RowFormula> rows) {
  // 0x61 ties the block to answer 61 and the single identifier byte. The list is copied into a
  // vector because the array behind an initializer list does not outlive the caller's expression.
  return RowBlock{0x61, id, std::vector<RowFormula>(rows)};
}

const std::vector<RowBlock>& Engine2200Blocks() {
  // Multiplying before dividing fixes both ends of a range: row 6 is b3 * 178 / 255 - 29, so 0
  // gives -29 and 255 gives 149. The byte rows of this unit take b3, while the bit rows choose b2
  // or b3 one by one.
  static const std::vector<RowBlock> blocks = {
      Id(0x33, {ByteRow(0, 3).Over(10)}),
      Id(0x5D, {WordRow(1, 2).Times(2621).Over(65535)}),
      Id(0x38, {ByteRow(2, 3).Scale(191.2L).Over(255)}),
      Id(0x52, {ByteRow(3, 3).Scale(118.5L).Over(255)}),
      Id(0x30, {WordRow(4, 2)}),
      Id(0x3E, {ByteRow(5, 3).Times(24).Over(255)}),
      Id(0x31, {ByteRow(6, 3).Times(178).Over(255).Add(-29)}),
      Id(0x32, {ByteRow(7, 3).Times(189).Over(255).Add(-36)}),
      Id(0x35, {WordRow(8, 2).Scale(174.3L).Over(65535)}),
      Id(0x44, {WordRow(9, 2).Times(256).Over(65535).Add(-128)}),
      Id(0x62, {WordRow(10, 2).Scale(319.81L).Over(65535)}),
      Id(0x34, {ByteRow(11, 3).Times(114).Over(255)}),
      Id(0x49, {WordRow(12, 2).Scale(174.3L).Over(65535)}),
      Id(0x43, {BitRow(13, 2, 0x04), BitRow(14, 2, 0x08), BitRow(15, 3, 0x01), BitRow(16, 3, 0x08),
                BitRow(17, 3, 0x06), BitRow(18, 3, 0x20)}),
      // Rows 25 and 32 both show bit 3 of b3.
      Id(0x01, {BitRow(19, 3, 0x80), BitRow(25, 3, 0x08), BitRow(26, 3, 0x10), BitRow(27, 3, 0x40),
                BitRow(32, 3, 0x08)}),
      Id(0x4C,
         {BitRow(20, 2, 0x02), BitRow(29, 3, 0x10), BitRow(30, 3, 0x40), BitRow(31, 3, 0x08)}),
      Id(0x4D,
         {BitRow(21, 2, 0x04), BitRow(22, 2, 0x08), BitRow(23, 3, 0x04), BitRow(24, 3, 0x08)}),
      Id(0x3B, {ByteRow(28, 3)}),
  };
  return blocks;
}

const std::vector<RowBlock>& Engine2201Blocks() {
  // Row 13 shows the signed form at work: 0x7FFF stays 32767 and gives 3276.7 after the division,
  // while 0x8000 becomes 32768 - 65534 = -32766 and gives -3276.6.
  static const std::vector<RowBlock> blocks = {
      Id(0x34, {WordRow(0, 2).Over(10)}),
      Id(0x30, {WordRow(1, 2)}),
      Id(0x38, {WordRow(2, 2).Times(8191).Over(65535)}),
      Id(0x39, {WordRow(3, 2).Scale(131.07L).Over(65535)}),
      Id(0x52, {WordRow(4, 2).Over(10)}),
      Id(0x3C, {ByteRow(5, 3).Over(10)}),
      Id(0x3B, {ByteRow(6, 3)}),
      Id(0x31, {WordRow(7, 2)}),
      Id(0x60, {WordRow(8, 2)}),
      Id(0x47, {WordRow(9, 2)}),
      Id(0x53, {WordRow(10, 2).Over(1.6L)}),
      Id(0x33, {ByteRow(11, 3).Add(-40)}),
      Id(0x32, {ByteRow(12, 3).Add(-40)}),
      Id(0x37, {WordRow(13, 2).As(RowForm::S65534).Over(10)}),
      Id(0x45, {WordRow(14, 2).Over(1000)}),
      Id(0x46, {WordRow(15, 2).Over(1000)}),
      Id(0x54, {WordRow(16, 2).Over(1000)}),
      Id(0x55, {WordRow(17, 2).Over(1000)}),
      Id(0x70, {BitRow(18, 2, 0x01), BitRow(19, 2, 0x02)}),
      Id(0x74, {BitRow(20, 2, 0x08)}),
  };
  return blocks;
}

const std::vector<RowBlock>& Engine2202Blocks() {
  // Rows 0-5 match 2201, but identifier 31 is row 6 here and row 7 there, so the two tables cannot
  // be shared. Row 8 spreads its word from -100 at 0 to 63 at 65535.
  static const std::vector<RowBlock> blocks = {
      Id(0x34, {WordRow(0, 2).Over(10)}),
      Id(0x30, {WordRow(1, 2)}),
      Id(0x38, {WordRow(2, 2).Times(8191).Over(65535)}),
      Id(0x39, {WordRow(3, 2).Scale(131.07L).Over(65535)}),
      Id(0x52, {WordRow(4, 2).Over(10)}),
      Id(0x3C, {ByteRow(5, 3).Over(10)}),
      Id(0x31, {WordRow(6, 2)}),
      Id(0x60, {WordRow(7, 2)}),
      Id(0x47, {WordRow(8, 2).Times(163).Over(65535).Add(-100)}),
      Id(0x53, {WordRow(9, 2).Over(1.6L)}),
      Id(0x33, {ByteRow(10, 3).Add(-40)}),
      Id(0x32, {ByteRow(11, 3).Add(-40)}),
      Id(0x37, {WordRow(12, 2).As(RowForm::S65534).Over(10)}),
      Id(0x45, {WordRow(13, 2).Over(1000)}),
      Id(0x46, {WordRow(14, 2).Over(1000)}),
      Id(0x54, {WordRow(15, 2).Over(1000)}),
      Id(0x55, {WordRow(16, 2).Over(1000)}),
      Id(0x3D, {WordRow(17, 2).Over(10)}),
      Id(0x78, {WordRow(18, 2).Over(10)}),
      Id(0x3E, {WordRow(19, 2).Over(10)}),
      Id(0x3F, {WordRow(20, 2).Over(10)}),
      Id(0x40, {WordRow(21, 2).Over(10)}),
      Id(0x41, {WordRow(22, 2).Scale(160.2L).Over(65535)}),
      Id(0x42, {WordRow(23, 2).Scale(160.2L).Over(65535)}),
      Id(0x43, {WordRow(24, 2).Scale(160.2L).Over(65535)}),
      Id(0x44, {WordRow(25, 2).Scale(160.2L).Over(65535)}),
      Id(0x70, {BitRow(26, 2, 0x01), BitRow(27, 2, 0x02)}),
      Id(0x74, {BitRow(28, 2, 0x08), BitRow(29, 2, 0x02)}),
      Id(0x76, {BitRow(30, 2, 0x08)}),
      Id(0x49, {BitRow(31, 2, 0x08)}),
      Id(0x4A, {BitRow(32, 2, 0x02)}),
      Id(0x7C, {BitRow(33, 2, 0x0F)}),
      Id(0x75, {BitRow(34, 2, 0x03)}),
      Id(0x72, {ByteRow(35, 2)}),
      Id(0x7E, {BitRow(36, 2, 0x01)}),
  };
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> FiatDecoders() {
  // The vector is static because the returned span owns nothing and must still point at live
  // entries after the return. Another unit needs one more entry here with its number, name, routes
  // and table.
  static const std::vector<RegisteredDecoder> decoders = {
      {{2200}, "DecodeFiatEngine2200", BlocksAndCodes58Routes, Engine2200Blocks()},
      {{2201}, "DecodeFiatEngine2201", BlocksAndCodes58Routes, Engine2201Blocks()},
      {{2202}, "DecodeFiatEngine2202", BlocksAndCodes58Routes, Engine2202Blocks()},
  };
  return decoders;
}

}  // namespace kovir
