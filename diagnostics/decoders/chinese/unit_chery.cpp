/*
 * Holds the row tables of a family of control units and registers them under their unit numbers. A
 * table is a list of blocks; a block names one 61 answer by its local identifier and lists
 * formulas that map byte offsets to rows. Many engine controllers send one large 61 01 block,
 * while others spread their rows over many identifiers with one value or a small group in each.
 * CheryDecoders ties unit numbers to tables, and its first call builds them. Within a table the
 * row numbers run on across blocks, so inserting a row means renumbering what follows.
 */
#include "diagnostics/decoders/chinese/unit_chery.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// One answer 61 with the given local identifier; these units flag no row received.
RowBlock Answer61(std::uint8_t id, std::vector<RowFormula> rows) {
  // The rows are taken by value and moved on, so a caller can pass a braced list or give up a
  // vector it has finished filling.
  return RowBlock{0x61, id, std::move(rows), -1, -1};
}

// Answers 61 ids[0], ids[1], ... fill rows first, first + 1, ... with one formula each.
void AddPerIdentifier(std::vector<RowBlock>& blocks, int firstRow,
                      std::initializer_list<std::uint8_t> ids, RowFormula formula) {
  // The formula is a private copy whose row is overwritten on each pass, so the row number a
  // caller passes is only a placeholder. Rows follow the position in the list, not the identifier:
  // first row 9 with 24, 25, 27 gives rows 9, 10 and 11, with no gap for 26. An empty list adds
  // nothing.
  for (std::uint8_t id : ids) {
    formula.row = static_cast<std::int16_t>(firstRow++);
    blocks.push_back(Answer61(id, {formula}));
  }
}

// ---- Engine controllers that send every row in one 61 01 block --------------------------------

const std::vector<RowBlock>& TiggoDelphiBlocks() {
  // The lambda runs once, on the first call, and C++ guards that initialization against concurrent
  // callers. Later calls return the same object, so references to it stay valid until static
  // destruction. The other table functions here work the same way.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Rows 0 and 1 take their bytes in reverse order, b[11] and then b[10].
    r.push_back(ByteRow(0, 11).Scale(4.98L).Over(255));
    r.push_back(ByteRow(1, 10).Over(10));
    r.push_back(ByteRow(2, 12).Times(191).Over(255).Sub(40));
    r.push_back(ByteRow(3, 14).Times(191).Over(255).Sub(40));
    // Sub acts after the scaling: 0 gives -90, 128 gives about 0 and 255 gives 89.3.
    r.push_back(ByteRow(4, 15).Scale(179.3L).Over(255).Sub(90));
    r.push_back(ByteRow(5, 23).Scale(4.98L).Over(255));
    r.push_back(ByteRow(6, 24).Times(99).Over(255));
    r.push_back(ByteRow(7, 25));
    r.push_back(WordRow(8, 26));
    // A pair divided by 255, not 65535, so the result can pass 2: a count of 255 gives 2 and 65535
    // gives 514.
    r.push_back(WordRow(9, 28).Times(2).Over(255));
    r.push_back(ByteRow(10, 30));
    r.push_back(ByteRow(11, 31).Times(3187).Over(255));
    r.push_back(ByteRow(12, 33).Scale(1.127L).Over(255));
    r.push_back(ByteRow(13, 37));
    r.push_back(ByteRow(14, 38).Times(99).Over(255));
    r.push_back(ByteRow(15, 39).Scale(0.1L));
    r.push_back(ByteRow(16, 56).Scale(94.3L).Over(255).Add(10.4L));
    r.push_back(WordRow(17, 58));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 24 from b[22] onwards, apart from the pair helper, which picks its own offsets.
// Rows are listed in row order while the offsets jump back and forth, so find a byte by its second
// argument and not by its place in the list.
const std::vector<RowBlock>& A15Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Quarter steps: a pair worth 3400 gives 850.
    r.push_back(WordRow(0, 34).Over(4));
    r.push_back(ByteRow(1, 36).Times(10));
    // Minus shifts the raw count, with no scaling to follow: 40 gives 0, 130 gives 90 and 0 gives
    // -40.
    r.push_back(ByteRow(2, 41).Minus(40));
    r.push_back(ByteRow(3, 40).Times(5).Over(255));
    r.push_back(ByteRow(4, 43).Minus(40));
    r.push_back(ByteRow(5, 42).Times(5).Over(255));
    r.push_back(ByteRow(6, 53).Scale(4.98L).Over(255));
    r.push_back(ByteRow(7, 55).Times(100).Over(255));
    r.push_back(ByteRow(8, 48).Times(5).Over(255));
    r.push_back(ByteRow(9, 49));
    r.push_back(WordRow(10, 66).Over(2560));
    // The only row here given without an offset; the helper decides which bytes are weighted, so a
    // change of layout for row 11 cannot be made on this line.
    r.push_back(WeightedPair97Row(11));
    r.push_back(ByteRow(12, 86).Scale(1.275L).Over(255));
    r.push_back(BitRow(13, 25, 0x10));
    r.push_back(BitRow(14, 25, 0x01));
    // The count is centred before it is scaled: (b - 128) * 13 / 16 + 1. So 128 gives 1, 144 gives
    // 14 and 0 gives -103. Row 16 uses the same slope without the final 1, so its centre stays at
    // 0.
    r.push_back(ByteRow(15, 84).Minus(128).Times(13).Over(16).Add(1));
    r.push_back(ByteRow(16, 90).Minus(128).Times(13).Over(16));
    // Half steps around 128: 128 gives 0, 0 gives -64 and 255 gives 63.5.
    r.push_back(ByteRow(17, 68).Over(2).Sub(64));
    // Four neighbouring bytes share one formula; rows 18 to 21 take b[78] to b[81], which is why
    // the next row is 22.
    AddRowsAt(r, 18, {78, 79, 80, 81}, ByteRow(0, 0).Times(191).Over(255));
    r.push_back(BitRow(22, 29, 0x01));
    r.push_back(BitRow(23, 22, 0x04));
    r.push_back(ByteRow(24, 62).Times(100).Over(255));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& A3A5Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The rows added directly in this function start at 12; the lower numbers are left to this
    // shared helper. The factor is passed in, so it can differ between callers while the layout
    // stays common.
    AddA3A5LayoutRows(r, 0.065L);
    // The zero point is 85 here, not the 40 used for similar rows in other tables: 85 gives 0 and
    // 0 gives -85.
    r.push_back(ByteRow(12, 46).Minus(85));
    r.push_back(ByteRow(13, 45).Times(5).Over(255));
    r.push_back(WordRow(14, 48).Over(10));
    r.push_back(ByteRow(15, 50).Times(5).Over(255));
    r.push_back(WordRow(16, 51));
    r.push_back(ByteRow(17, 55).Times(5).Over(255));
    r.push_back(ByteRow(18, 56).Times(5).Over(255));
    r.push_back(ByteRow(19, 57).Times(100).Over(255));
    r.push_back(ByteRow(20, 58).Times(5).Over(255));
    r.push_back(ByteRow(21, 59).Times(5).Over(255));
    AddRowsAt(r, 22, {60, 61, 62}, ByteRow(0, 0).Times(100).Over(255));
    r.push_back(ByteRow(25, 66).Over(10));
    r.push_back(ByteRow(26, 67).Over(10));
    r.push_back(ByteRow(27, 68).Over(2).Sub(64));
    // The divisor is 65536, so even the highest count, 65535, stays just under 140.62, and 32768
    // gives exactly half, 70.31. The 1405 table divides by 65535 for the same offsets and does
    // reach its full scale.
    r.push_back(WordRow(28, 69).Scale(140.62L).Over(65536));
    r.push_back(WordRow(29, 71).Scale(1310.7L).Over(65536));
    r.push_back(WordRow(30, 73).Scale(1310.7L).Over(65536));
    // Rows 31 to 34 run from 0 to 191.25, as 255 * 0.75 = 191.25. The 1405 table reads the same
    // four offsets but subtracts 191.25 afterwards.
    AddRowsAt(r, 31, {75, 76, 77, 78}, ByteRow(0, 0).Scale(0.75L));
    r.push_back(ByteRow(35, 83).Times(5).Over(255));
    r.push_back(ByteRow(36, 84).Times(5).Over(255));
    r.push_back(ByteRow(37, 93).Times(100).Over(255));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 101: one raw byte, then single bits in rows 1 to 54, then scaled values from row
// 55 on. A bit group takes as many rows as it has masks, so adding or dropping a mask shifts the
// first row of the groups after it.
const std::vector<RowBlock>& Qq6UaesBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2));
    AddAllBitRows(r, 1, 15);
    // Seven masks, since 0x08 is left out: 0x04 goes to row 11 and 0x10 directly to row 12. The
    // rows stay dense although the bits do not.
    AddBitRows(r, 9, 18, {0x01, 0x02, 0x04, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 16, 21, {0x01, 0x02, 0x04});
    AddBitRows(r, 19, 22, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80});
    // Five masks for rows 26 to 30; bits 0x04, 0x20 and 0x40 of b[23] get no row.
    AddBitRows(r, 26, 23, {0x01, 0x02, 0x08, 0x10, 0x80});
    AddBitRows(r, 31, 24, {0x01, 0x02, 0x04, 0x08, 0x10});
    AddBitRows(r, 36, 25, {0x01, 0x02, 0x10, 0x20});
    AddBitRows(r, 40, 26, {0x01, 0x02, 0x04});
    AddBitRows(r, 43, 27, {0x01, 0x02, 0x10, 0x20, 0x40});
    AddBitRows(r, 48, 28, {0x01, 0x02});
    AddBitRows(r, 50, 29, {0x01, 0x02, 0x04, 0x20, 0x40});
    r.push_back(ByteRow(55, 33).Scale(17.88L).Over(255));
    r.push_back(WordRow(56, 34).Over(4));
    r.push_back(ByteRow(57, 36).Times(10));
    r.push_back(ByteRow(58, 37).Times(10));
    r.push_back(ByteRow(59, 38));
    // Signed rows in this table divide by 128, so a value of 64 gives 13.78, half of the 27.56
    // range, and the positive end stops just short of it. The 1408 table divides by 127 instead.
    r.push_back(SignedByteRow(60, 39, RowForm::S255).Scale(27.56L).Over(128));
    r.push_back(ByteRow(61, 40).Scale(4.98L).Over(255));
    r.push_back(ByteRow(62, 41).Minus(40));
    r.push_back(ByteRow(63, 42).Scale(4.98L).Over(255));
    r.push_back(ByteRow(64, 43).Minus(40));
    r.push_back(ByteRow(65, 44).Minus(40));
    r.push_back(ByteRow(66, 45).Scale(4.98L).Over(255));
    r.push_back(WordRow(67, 48).Over(10));
    r.push_back(ByteRow(68, 50).Scale(4.98L).Over(255));
    r.push_back(WordRow(69, 51));
    r.push_back(ByteRow(70, 55).Scale(4.98L).Over(255));
    r.push_back(ByteRow(71, 56).Scale(4.98L).Over(255));
    // Divides by 256, so 255 gives about 99.6 and never a full 100; the same holds for rows 75 to
    // 77.
    r.push_back(ByteRow(72, 57).Times(100).Over(256));
    r.push_back(ByteRow(73, 58).Scale(4.98L).Over(255));
    r.push_back(ByteRow(74, 59).Scale(4.98L).Over(255));
    AddRowsAt(r, 75, {60, 61, 62}, ByteRow(0, 0).Times(100).Over(256));
    r.push_back(ByteRow(78, 63));
    r.push_back(ByteRow(79, 66).Over(10));
    r.push_back(ByteRow(80, 67).Over(10));
    r.push_back(ByteRow(81, 68).Over(2).Sub(64));
    r.push_back(WordRow(82, 69).Scale(140.08L).Over(65535));
    r.push_back(WordRow(83, 71).Scale(1279.96L).Over(65535));
    r.push_back(WordRow(84, 73).Scale(1279.96L).Over(65535));
    // Runs from -191.25 at 0 up to exactly 0 at 255, so these rows are never positive.
    AddRowsAt(r, 85, {75, 76, 77, 78}, ByteRow(0, 0).Scale(0.75L).Sub(191.25L));
    r.push_back(ByteRow(89, 81).Times(2).Over(255));
    r.push_back(ByteRow(90, 83).Times(5).Over(255));
    r.push_back(ByteRow(91, 84).Times(5).Over(255));
    r.push_back(ByteRow(92, 87).Times(2).Over(255));
    r.push_back(WordRow(93, 90).Scale(3060.03L).Over(65535));
    // Zero lies at a count of 64, since 64 * 0.75 = 48; the range is -48 to 143.25.
    r.push_back(ByteRow(94, 92).Scale(0.75L).Sub(48));
    r.push_back(ByteRow(95, 93).Times(1530).Over(255));
    r.push_back(SignedByteRow(96, 94, RowForm::S255).Scale(99.06L).Over(128));
    r.push_back(SignedByteRow(97, 95, RowForm::S255).Scale(99.06L).Over(128));
    r.push_back(SignedByteRow(98, 97, RowForm::S255).Times(1524).Over(128));
    r.push_back(ByteRow(99, 98).Scale(0.5L).Over(255));
    r.push_back(SignedByteRow(100, 99, RowForm::S255).Times(2540).Over(128));
    // 393210 is 6 * 65535, so a count of 1000 gives 6000. At the highest count the product before
    // the division is about 25.8 billion, more than 32 bits hold.
    r.push_back(WordRow(101, 108).Times(393210).Over(65535));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 19. Pairs are read with WordRow here, whereas the 1409 table reads nearly the
// same offsets with WordLowRow. Copying a line between the two swaps the byte order: the bytes 01
// 00 are 256 one way and 1 the other.
const std::vector<RowBlock>& Qq6SiemensBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2).Scale(25.9L).Over(255));
    r.push_back(ByteRow(1, 4).Scale(4.9L).Over(255));
    // 0 gives -49 and 255 gives 191 - 49 = 142.
    r.push_back(ByteRow(2, 5).Times(191).Over(255).Sub(49));
    r.push_back(ByteRow(3, 6).Scale(4.9L).Over(255));
    r.push_back(ByteRow(4, 7).Times(191).Over(255).Sub(49));
    r.push_back(ByteRow(5, 8).Scale(4.9L).Over(255));
    r.push_back(ByteRow(6, 12).Scale(4.9L).Over(255));
    r.push_back(WordRow(7, 15).Times(5434).Over(65535));
    r.push_back(ByteRow(8, 20));
    r.push_back(WordRow(9, 21));
    r.push_back(WordRow(10, 23));
    r.push_back(WordRow(11, 28).Scale(20.302L).Over(65535));
    r.push_back(WordRow(12, 30).Scale(20.302L).Over(65535));
    r.push_back(WordRow(13, 44).Scale(262.14L).Over(65535));
    r.push_back(ByteRow(14, 57).Scale(99.6L).Over(255));
    r.push_back(ByteRow(15, 58));
    // A signed pair scaled so that 32767 gives 100; the most negative count, -32768, lands
    // slightly below -100. Row 17 does the same with a range of 50.
    r.push_back(SignedWordRow(16, 59, RowSource::Word).Times(100).Over(32767));
    r.push_back(SignedWordRow(17, 61, RowSource::Word).Times(50).Over(32767));
    r.push_back(ByteRow(18, 65));
    r.push_back(WordRow(19, 71).Scale(7.99L).Over(65535));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 40, with runs of four equal formulas at rows 9 to 12 and 22 to 25.
const std::vector<RowBlock>& B11DelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // b[10] feeds two rows with different scales: a count of 255 gives 5 in row 0 and 94.05 +
    // 10.35 = 104.4 in row 1. A count of 0 gives 0 and 10.35.
    r.push_back(ByteRow(0, 10).Times(5).Over(255));
    r.push_back(ByteRow(1, 10).Scale(94.05L).Over(255).Add(10.35L));
    r.push_back(ByteRow(2, 11).Over(10));
    r.push_back(ByteRow(3, 13).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(4, 15).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(5, 16).Scale(179.1L).Over(255).Sub(90));
    r.push_back(ByteRow(6, 17).Scale(179.1L).Over(255).Sub(90));
    // 5100 / 255 is exactly 20 per count, while row 8 uses 4972 / 255, about 19.5, so the two rows
    // differ for equal bytes.
    r.push_back(ByteRow(7, 18).Times(5100).Over(255));
    r.push_back(ByteRow(8, 19).Times(4972).Over(255));
    AddRowsAt(r, 9, {20, 21, 22, 23}, ByteRow(0, 0).Scale(89.61L).Over(255));
    r.push_back(ByteRow(13, 24).Scale(4.972L).Over(255));
    r.push_back(ByteRow(14, 25).Scale(99.6L).Over(255));
    r.push_back(ByteRow(15, 26));
    r.push_back(WordRow(16, 27));
    r.push_back(WordRow(17, 29).Scale(511.1L).Over(65535));
    r.push_back(ByteRow(18, 31));
    r.push_back(ByteRow(19, 32).Scale(99.6L).Over(255));
    // A step of 12.5 per count: 80 gives 1000 and 255 gives 3187.5.
    r.push_back(ByteRow(20, 33).Scale(3187.5L).Over(255));
    r.push_back(ByteRow(21, 34).Scale(1.122L).Over(255));
    // Copies b[35] to b[38] into rows 22 to 25 unscaled.
    AddRowsAt(r, 22, {35, 36, 37, 38}, ByteRow(0, 0));
    r.push_back(ByteRow(26, 39).Scale(99.6L).Over(255));
    r.push_back(ByteRow(27, 40).Over(10));
    r.push_back(ByteRow(28, 41).Scale(99.6L).Over(255));
    r.push_back(ByteRow(29, 42).Scale(99.6L).Over(255));
    r.push_back(ByteRow(30, 48).Scale(179.1L).Over(255).Sub(90));
    r.push_back(ByteRow(31, 49).Times(4972).Over(255));
    r.push_back(ByteRow(32, 52).Times(4972).Over(255));
    r.push_back(ByteRow(33, 57).Scale(94.05L).Over(255).Add(10.35L));
    r.push_back(WordRow(34, 58));
    r.push_back(ByteRow(35, 62).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(36, 63).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(37, 68).Scale(99.45L).Over(255));
    r.push_back(ByteRow(38, 70).Scale(1.096L).Over(255));
    r.push_back(ByteRow(39, 73).Scale(94.05L).Over(255).Add(10.35L));
    r.push_back(ByteRow(40, 74).Scale(410.3L).Over(255));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 46. The layout resembles the value part of the 1405 table, but offsets and
// divisors differ in places: the pair scaled to about 3060 sits at b[91] here and at b[90] there.
// Check each line on its own before carrying a change from one table to the other.
const std::vector<RowBlock>& UaesBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2));
    r.push_back(ByteRow(1, 32).Scale(17.88L).Over(255));
    r.push_back(WordRow(2, 34).Over(4));
    r.push_back(ByteRow(3, 36).Times(10));
    r.push_back(ByteRow(4, 37).Times(10));
    r.push_back(ByteRow(5, 38));
    // Over 127, so a signed value of 127 gives the full 27.56.
    r.push_back(SignedByteRow(6, 39, RowForm::S255).Scale(27.56L).Over(127));
    r.push_back(ByteRow(7, 40).Scale(4.97L).Over(255));
    r.push_back(ByteRow(8, 41).Minus(40));
    r.push_back(ByteRow(9, 42).Scale(4.97L).Over(255));
    r.push_back(ByteRow(10, 43).Minus(40));
    r.push_back(ByteRow(11, 44).Minus(40));
    r.push_back(ByteRow(12, 45).Scale(4.97L).Over(255));
    r.push_back(WordRow(13, 48).Over(10));
    r.push_back(ByteRow(14, 50).Scale(4.97L).Over(255));
    // Divided by 10 here, while the 1404 and 1405 tables show the pair at b[51] unscaled.
    r.push_back(WordRow(15, 51).Over(10));
    r.push_back(ByteRow(16, 54).Scale(4.97L).Over(255));
    r.push_back(ByteRow(17, 55).Scale(4.97L).Over(255));
    r.push_back(ByteRow(18, 56).Scale(99.6L).Over(255));
    r.push_back(ByteRow(19, 57).Scale(4.97L).Over(255));
    r.push_back(ByteRow(20, 58).Scale(4.97L).Over(255));
    AddRowsAt(r, 21, {60, 61, 62}, ByteRow(0, 0).Scale(99.6L).Over(255));
    r.push_back(ByteRow(24, 63));
    r.push_back(ByteRow(25, 66).Over(10));
    r.push_back(ByteRow(26, 67).Over(10));
    r.push_back(ByteRow(27, 68).Over(2).Sub(64));
    // A single byte at b[69], where the 1404 and 1405 tables read a pair; b[70] is not used here.
    r.push_back(ByteRow(28, 69).Scale(140.6L).Over(255));
    r.push_back(WordRow(29, 71).Times(1277).Over(65535));
    r.push_back(WordRow(30, 73).Times(1277).Over(65535));
    // Zero or negative: 0 - b * 191.2 / 255.
    AddRowsAt(r, 31, {75, 76, 77, 78}, ByteRow(0, 0).Times(-1).Scale(191.2L).Over(255));
    r.push_back(ByteRow(35, 81).Scale(1.99L).Over(255));
    r.push_back(ByteRow(36, 83).Times(5).Over(255));
    r.push_back(ByteRow(37, 84).Times(5).Over(255));
    r.push_back(ByteRow(38, 87).Scale(1.99L).Over(255));
    r.push_back(WordRow(39, 91).Times(3060).Over(65535));
    // Reaches 191.2 - 48 = 143.2 at 255, and crosses 0 near a count of 64.
    r.push_back(ByteRow(40, 93).Scale(191.2L).Over(255).Sub(48));
    r.push_back(ByteRow(41, 94).Times(1530).Over(255));
    r.push_back(SignedByteRow(42, 95, RowForm::S255).Times(100).Over(127));
    r.push_back(SignedByteRow(43, 96, RowForm::S255).Times(100).Over(127));
    r.push_back(ByteRow(44, 97).Scale(99.6L).Over(255));
    r.push_back(SignedByteRow(45, 98, RowForm::S255).Times(1524).Over(127));
    r.push_back(ByteRow(46, 99).Scale(0.51L).Over(255));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// The Siemens and Troitec controllers send their pairs low byte first. Their signed pairs count
// from 32768 down like any 16-bit two's-complement value; only the scale is over 32728.
RowFormula SiemensSignedRow(int row, int k, std::int64_t range) {
  // Example with range 100: the bytes 00 80 form 0x8000, which is -32768, and give about -100.12.
  // A count of 32728 gives exactly 100, so the largest count, 32767, goes slightly beyond the
  // range.
  return SignedWordRow(row, k, RowSource::WordLow).Times(range).Over(32728);
}

// Fills rows 0 to 19 from the same offsets as the 1406 table, except that row 6 reads b[11]
// instead of b[12]. Byte order, some scales and the range of row 17 differ, so the two are not
// interchangeable.
const std::vector<RowBlock>& Qq3Siemens372Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2).Scale(25.9L).Over(255));
    r.push_back(ByteRow(1, 4).Scale(4.896L).Over(255));
    r.push_back(ByteRow(2, 5).Scale(191.5L).Over(255).Sub(49));
    r.push_back(ByteRow(3, 6).Scale(4.896L).Over(255));
    r.push_back(ByteRow(4, 7).Scale(191.5L).Over(255).Sub(49));
    r.push_back(ByteRow(5, 8).Scale(4.896L).Over(255));
    r.push_back(ByteRow(6, 11).Scale(4.896L).Over(255));
    // Low byte first: the bytes 10 27 are 0x2710, or 10000, which gives about 829.
    r.push_back(WordLowRow(7, 15).Times(5432).Over(65535));
    r.push_back(ByteRow(8, 20));
    r.push_back(WordLowRow(9, 21));
    r.push_back(WordLowRow(10, 23));
    r.push_back(WordLowRow(11, 28).Scale(32.03L).Over(65535));
    r.push_back(WordLowRow(12, 30).Scale(32.03L).Over(65535));
    r.push_back(WordLowRow(13, 44).Scale(262.1L).Over(65535));
    r.push_back(ByteRow(14, 57).Scale(99.6L).Over(255));
    r.push_back(ByteRow(15, 58));
    r.push_back(SiemensSignedRow(16, 59, 100));
    r.push_back(SiemensSignedRow(17, 61, 100));
    r.push_back(ByteRow(18, 65));
    r.push_back(WordLowRow(19, 71).Scale(7.86L).Over(65535));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 45. It shares the start of its layout with the 1409 table but adds rows in
// between, so equal row numbers soon mean different bytes: b[20] is row 8 there and row 12 here.
const std::vector<RowBlock>& Qq3Siemens472Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2).Scale(25.9L).Over(255));
    r.push_back(ByteRow(1, 4).Times(5).Over(255));
    r.push_back(ByteRow(2, 5).Scale(192.2L).Over(255).Sub(49));
    r.push_back(ByteRow(3, 6).Times(5).Over(255));
    r.push_back(ByteRow(4, 7).Scale(192.2L).Over(255).Sub(49));
    r.push_back(ByteRow(5, 8).Times(5).Over(255));
    // b[8] is used a second time: 255 gives 5 in row 5 and 119.4 in row 6.
    r.push_back(ByteRow(6, 8).Scale(119.4L).Over(255));
    r.push_back(WordLowRow(7, 10).Scale(117.9L).Over(65535));
    r.push_back(ByteRow(8, 12).Times(5).Over(255));
    r.push_back(WordLowRow(9, 13).Times(2051).Over(65535));
    r.push_back(WordLowRow(10, 15).Times(5432).Over(65535));
    r.push_back(WordLowRow(11, 17).Times(1389).Over(65535));
    r.push_back(ByteRow(12, 20));
    r.push_back(WordLowRow(13, 21));
    r.push_back(WordLowRow(14, 23));
    r.push_back(ByteRow(15, 25).Scale(24.99L).Over(255));
    r.push_back(WordLowRow(16, 28).Scale(31.999L).Over(65535));
    r.push_back(WordLowRow(17, 30).Scale(31.999L).Over(65535));
    // The scaled value is taken away from 72, so the row falls as the byte rises: 0 gives 72 and
    // 255 gives 72 - 93.6 = -21.6.
    AddRowsAt(r, 18, {32, 33, 34, 35}, ByteRow(0, 0).Scale(93.6L).Over(255).SubtractedFrom(72));
    // Five pairs two bytes apart fill rows 22 to 26. The offsets are those of the first, low byte,
    // so the list has to step by 2.
    AddRowsAt(r, 22, {36, 38, 40, 42, 44}, WordLowRow(0, 0).Scale(262.1L).Over(65535));
    // Works out as 180 - 6 * b: 0 gives 180, 30 gives 0 and higher counts go negative.
    r.push_back(ByteRow(27, 46).Times(1530).Over(255).SubtractedFrom(180));
    r.push_back(ByteRow(28, 47));
    r.push_back(SiemensSignedRow(29, 49, 50));
    r.push_back(SiemensSignedRow(30, 51, 50));
    r.push_back(SiemensSignedRow(31, 53, 131));
    r.push_back(SiemensSignedRow(32, 55, 50));
    r.push_back(ByteRow(33, 57).Scale(99.6L).Over(255));
    r.push_back(ByteRow(34, 58));
    // Unsigned here, although the 1409 table reads the pair at b[59] as signed; a pair of 0x8000
    // gives about 50.1, not a negative value.
    r.push_back(WordLowRow(35, 59).Scale(100.2L).Over(65535));
    r.push_back(SiemensSignedRow(36, 61, 100));
    r.push_back(SiemensSignedRow(37, 63, 50));
    r.push_back(ByteRow(38, 65));
    r.push_back(SiemensSignedRow(39, 66, 50));
    r.push_back(WordLowRow(40, 68).Scale(199.8L).Over(65535));
    r.push_back(WordLowRow(41, 70).Scale(7.86L).Over(65535));
    r.push_back(ByteRow(42, 72));
    r.push_back(ByteRow(43, 73).Times(2));
    r.push_back(WordLowRow(44, 75).Scale(262.1L).Over(65535));
    r.push_back(SiemensSignedRow(45, 77, 131));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 19 with offsets mostly one higher than in the 1409 table, for instance b[3] for
// b[2] and b[16] for b[15]. Rows 6, 16 and 17 break that pattern, so a uniform shift would not
// reproduce this table.
const std::vector<RowBlock>& Qq3TroitecBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 3).Scale(25.9L).Over(255));
    r.push_back(ByteRow(1, 5).Scale(4.9L).Over(255));
    r.push_back(ByteRow(2, 6).Scale(191.5L).Over(255).Sub(49));
    r.push_back(ByteRow(3, 7).Scale(4.9L).Over(255));
    r.push_back(ByteRow(4, 8).Scale(191.5L).Over(255).Sub(49));
    r.push_back(ByteRow(5, 9).Scale(4.9L).Over(255));
    r.push_back(ByteRow(6, 13).Scale(4.9L).Over(255));
    r.push_back(WordLowRow(7, 16).Times(5432).Over(65535));
    r.push_back(ByteRow(8, 21));
    r.push_back(WordLowRow(9, 22));
    r.push_back(WordLowRow(10, 24));
    r.push_back(WordLowRow(11, 29).Scale(32.03L).Over(65535));
    r.push_back(WordLowRow(12, 31).Scale(32.03L).Over(65535));
    r.push_back(WordLowRow(13, 45).Scale(262.1L).Over(65535));
    r.push_back(ByteRow(14, 58).Scale(99.6L).Over(255));
    r.push_back(ByteRow(15, 59));
    // Single signed bytes, where the 1409 table has signed pairs. A value of 127 gives 100 in row
    // 16 and 50 in row 17; b[60] and b[62] are not read.
    r.push_back(SignedByteRow(16, 61, RowForm::S255).Times(100).Over(127));
    r.push_back(SignedByteRow(17, 63, RowForm::S255).Times(50).Over(127));
    r.push_back(ByteRow(18, 66));
    r.push_back(WordLowRow(19, 72).Scale(6.55L).Over(65535));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// ---- Engine controllers read one local identifier at a time ------------------------------------

// 1402 and 1403: the value from b[2].
const std::vector<RowBlock>& QqMm372Blocks() {
  // Row numbers do not follow the identifiers: 21 fills row 3 and 23 fills row 1. Each answer
  // carries one pair, so a row is filled only by its own identifier.
  static const std::vector<RowBlock> blocks = {
      Answer61(0x20, {WordRow(0, 2)}),
      Answer61(0x21, {WordRow(3, 2).Over(10)}),
      Answer61(0x22, {WordRow(2, 2).Minus(40)}),
      Answer61(0x23, {WordRow(1, 2).Minus(40)}),
      Answer61(0x24, {WordRow(4, 2).Over(10)}),
      Answer61(0x25, {WordRow(5, 2).Over(10)}),
      Answer61(0x27, {WordRow(6, 2).Over(10)}),
      Answer61(0x29, {WordRow(7, 2).Over(500)}),
      Answer61(0x2B, {WordRow(8, 2)}),
      Answer61(0x2C, {WordRow(9, 2).Over(10)}),
      Answer61(0x43, {WordRow(10, 2).Over(10)}),
      Answer61(0x50, {WordRow(11, 2)}),
      Answer61(0x35, {WordRow(12, 2).Over(1000)}),
      // Beyond the 13 rows of 1402; the last row of 1403.
      Answer61(0x36, {WordRow(13, 2).Over(1000)}),
  };
  return blocks;
}

// 1412: the value from b[3] (b[2] is not read).
const std::vector<RowBlock>& Qq3Mm472Blocks() {
  // Fills rows 0 to 26, this time in the order of the identifiers. Whether a value is one byte or
  // a pair varies by identifier: 24 is read as a pair, 25 and 27 as the single byte b[3].
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    b.push_back(Answer61(0x20, {WordRow(0, 3)}));
    b.push_back(Answer61(0x21, {WordRow(1, 3).Over(10)}));
    b.push_back(Answer61(0x22, {WordRow(2, 3).Minus(40)}));
    b.push_back(Answer61(0x23, {WordRow(3, 3).Minus(40)}));
    b.push_back(Answer61(0x24, {WordRow(4, 3).Over(10)}));
    b.push_back(Answer61(0x25, {ByteRow(5, 3).Over(10)}));
    b.push_back(Answer61(0x27, {ByteRow(6, 3).Over(10)}));
    // Full scale is 8192 at 65535, so one count is about an eighth: 800 gives roughly 100.
    b.push_back(Answer61(0x28, {WordRow(7, 3).Times(8192).Over(65535)}));
    b.push_back(Answer61(0x29, {WordRow(8, 3).Times(131).Over(65535)}));
    b.push_back(Answer61(0x2A, {WordRow(9, 3)}));
    b.push_back(Answer61(0x2B, {WordRow(10, 3)}));
    b.push_back(Answer61(0x2C, {WordRow(11, 3).Over(10)}));
    // 2D, 2E and 2F become rows 12, 13 and 14, as three blocks with one formula each.
    AddPerIdentifier(b, 12, {0x2D, 0x2E, 0x2F}, ByteRow(0, 3).Over(10));
    AddPerIdentifier(b, 15, {0x31, 0x32, 0x33}, WordRow(0, 3).Times(31981).Over(65535));
    b.push_back(Answer61(0x35, {WordRow(18, 3)}));
    b.push_back(Answer61(0x37, {ByteRow(19, 3).Scale(1.63L).Over(255)}));
    b.push_back(Answer61(0x42, {WordRow(20, 3).Over(10)}));
    b.push_back(Answer61(0x43, {WordRow(21, 3).Over(10)}));
    AddPerIdentifier(b, 22, {0x44, 0x45}, WordRow(0, 3).Times(131).Over(65535));
    b.push_back(Answer61(0x46, {WordRow(24, 3)}));
    b.push_back(Answer61(0x50, {WordRow(25, 3).Over(10)}));
    b.push_back(Answer61(0x54, {WordRow(26, 3).Over(10)}));
    return b;
  }();
  return blocks;
}

// 1413: the value from b[3] (b[2] is not read).
const std::vector<RowBlock>& Qq3AtMm372Blocks() {
  // Fills rows 0 to 47. Runs of identifiers with equal scaling are grouped, and the first row of a
  // call has to equal the previous first row plus the length of the previous list. Formulas for
  // the same identifier can differ from the 1412 table: 43 is unscaled here and divided by 10
  // there.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    b.push_back(Answer61(0x18, {ByteRow(0, 3)}));
    AddPerIdentifier(b, 1, {0x19, 0x1A}, WordRow(0, 3));
    b.push_back(Answer61(0x1B, {ByteRow(3, 3)}));
    b.push_back(Answer61(0x1C, {WordRow(4, 3).Over(4)}));
    b.push_back(Answer61(0x20, {WordRow(5, 3)}));
    b.push_back(Answer61(0x21, {WordRow(6, 3).Over(10)}));
    AddPerIdentifier(b, 7, {0x22, 0x23}, WordRow(0, 3).Minus(40));
    AddPerIdentifier(b, 9, {0x24, 0x25, 0x27}, WordRow(0, 3).Over(10));
    b.push_back(Answer61(0x28, {WordRow(12, 3).Times(8192).Over(65535)}));
    b.push_back(Answer61(0x29, {WordRow(13, 3).Times(131).Over(65535)}));
    b.push_back(Answer61(0x2A, {WordRow(14, 3)}));
    // Scaled to 131 at 65535, while the 1412 table shows identifier 2B as the plain count.
    b.push_back(Answer61(0x2B, {WordRow(15, 3).Times(131).Over(65535)}));
    AddPerIdentifier(b, 16, {0x2C, 0x2D, 0x2E, 0x2F}, WordRow(0, 3).Over(10));
    AddPerIdentifier(b, 20, {0x31, 0x32, 0x33}, WordRow(0, 3).Times(31981).Over(65535));
    AddPerIdentifier(b, 23, {0x35, 0x36}, WordRow(0, 3).Over(1000));
    AddPerIdentifier(b, 25, {0x37, 0x38}, ByteRow(0, 3).Scale(1.63L).Over(255));
    b.push_back(Answer61(0x42, {WordRow(27, 3).Over(10)}));
    b.push_back(Answer61(0x43, {WordRow(28, 3)}));
    AddPerIdentifier(b, 29, {0x44, 0x45}, WordRow(0, 3).Times(131).Over(65535));
    b.push_back(Answer61(0x46, {WordRow(31, 3).Over(1000)}));
    b.push_back(Answer61(0x4C, {WordRow(32, 3).Over(10)}));
    b.push_back(Answer61(0x4D, {ByteRow(33, 3).Scale(1.63L).Over(255)}));
    // The list skips from 51 to 57, yet the rows run on from 34 to 37.
    AddPerIdentifier(b, 34, {0x50, 0x51, 0x57, 0x58}, WordRow(0, 3).Over(10));
    AddPerIdentifier(b, 38, {0x59, 0x5A}, WordRow(0, 3).Times(31981).Over(65535));
    AddPerIdentifier(b, 40, {0x63, 0x68}, WordRow(0, 3).Over(10));
    b.push_back(Answer61(0xC4, {WordRow(42, 3).Times(31981).Over(65535)}));
    // 31.981 here, not 31981 as its neighbours.
    b.push_back(Answer61(0xC5, {WordRow(43, 3).Scale(31.981L).Over(65535)}));
    AddPerIdentifier(b, 44, {0xC6, 0xC7, 0xCB}, WordRow(0, 3).Times(31981).Over(65535));
    b.push_back(Answer61(0xCC, {WordRow(47, 3).Over(10)}));
    return b;
  }();
  return blocks;
}

// 1414: six identifiers carry a group of values.
const std::vector<RowBlock>& A11MpiBlocks() {
  // Fills rows 0 to 40. Blocks stand in row order and not by identifier, which is why B2 comes
  // before B0. Changing the size of a group moves the rows of the blocks after it.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    // Ten rows from one answer. Row 8 takes only b[19], so b[18] is skipped, and row 9 continues
    // with the pair at b[20].
    b.push_back(Answer61(0xB2, {WordRow(0, 2), WordRow(1, 4).Over(10), WordRow(2, 6).Minus(40),
                                WordRow(3, 8).Minus(40), WordRow(4, 10).Minus(40),
                                WordRow(5, 12).Over(10), WordRow(6, 14).Over(10), WordRow(7, 16),
                                ByteRow(8, 19), WordRow(9, 20).Over(10)}));
    b.push_back(Answer61(0xB0, {ByteRow(10, 16).Scale(130.5L).Over(255),
                                ByteRow(11, 19).Scale(31.8L).Over(255)}));
    b.push_back(Answer61(0xB4, {WordRow(12, 2), WordRow(13, 4).Over(10), WordRow(14, 6).Minus(40)}));
    b.push_back(Answer61(0x37, {ByteRow(15, 2).Scale(1.63L).Over(255)}));
    b.push_back(Answer61(0x35, {WordRow(16, 2)}));
    // 65355, not 65535.
    b.push_back(Answer61(0x42, {WordRow(17, 2).Times(5898).Over(65355)}));
    b.push_back(Answer61(0x4D, {ByteRow(18, 2).Scale(1.63L).Over(255)}));
    // Kept as a named block so that more rows can be appended before it is moved into the list; b3
    // must not be read after that move.
    RowBlock b3 = Answer61(0xB3, {WordRow(19, 2)});
    AddRowsAt(b3.rows, 20, {4, 6, 8, 10, 12, 14}, WordRow(0, 0).Over(10));
    // Rows 26 to 29 read single bytes at every second offset: b[16], b[18], b[20] and b[22].
    for (int i = 0; i < 4; ++i) b3.rows.push_back(ByteRow(26 + i, 16 + 2 * i));
    b.push_back(std::move(b3));
    // Rows 33 and 34 both carry bit 3 of b[10].
    b.push_back(Answer61(0xB6, {BitRow(30, 6, 0x02), BitRow(31, 8, 0x40), BitRow(32, 9, 0x01),
                                BitRow(33, 10, 0x08), BitRow(34, 10, 0x08), BitRow(35, 11, 0x01),
                                BitRow(36, 12, 0x01)}));
    b.push_back(Answer61(0x39, {BitRow(37, 2, 0x02)}));
    b.push_back(Answer61(0x60, {BitRow(38, 2, 0x02)}));
    b.push_back(Answer61(0x3B, {BitRow(39, 2, 0x08), BitRow(40, 3, 0x20)}));
    return b;
  }();
  return blocks;
}

// 1415: the value from b[2].
const std::vector<RowBlock>& A11Efi2vBlocks() {
  // Fills rows 0 to 16, one row per identifier. Some scales differ from the 1412 and 1413 tables
  // even where the identifier is the same, besides the value starting one byte earlier.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    b.push_back(Answer61(0x20, {WordRow(0, 2)}));
    b.push_back(Answer61(0x21, {WordRow(1, 2).Over(10)}));
    AddPerIdentifier(b, 2, {0x22, 0x23}, WordRow(0, 2).Minus(40));
    AddPerIdentifier(b, 4, {0x24, 0x25, 0x27}, WordRow(0, 2).Over(10));
    b.push_back(Answer61(0x28, {WordRow(7, 2).Times(8192).Over(65535)}));
    b.push_back(Answer61(0x2A, {WordRow(8, 2)}));
    b.push_back(Answer61(0x2C, {WordRow(9, 2).Over(10)}));
    b.push_back(Answer61(0x35, {WordRow(10, 2).Over(1000)}));
    // Normalizes the pair to the range 0 to 1: 65535 gives 1 and 32768 gives about 0.5.
    b.push_back(Answer61(0x37, {WordRow(11, 2).Over(65535)}));
    b.push_back(Answer61(0x42, {WordRow(12, 2).Over(10)}));
    b.push_back(Answer61(0x49, {BitRow(13, 2, 0x01)}));
    b.push_back(Answer61(0x4D, {WordRow(14, 2).Over(65535)}));
    b.push_back(Answer61(0x58, {WordRow(15, 2)}));
    b.push_back(Answer61(0x5B, {WordRow(16, 2).Over(10)}));
    return b;
  }();
  return blocks;
}

// ---- Body units, gearboxes, ABS and airbag unit ------------------------------------------------

const std::vector<RowBlock>& ForaBcmBlocks() {
  // Fills 40 rows from a single 61 0B answer, one per bit of b[2] to b[6].
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block = Answer61(0x0B, {});
    // Byte 2 + k owns rows 8 * k to 8 * k + 7: k = 0 gives rows 0 to 7 from b[2], k = 4 gives rows
    // 32 to 39 from b[6].
    for (int k = 0; k < 5; ++k) AddAllBitRows(block.rows, 8 * k, 2 + k);
    return std::vector<RowBlock>{std::move(block)};
  }();
  return blocks;
}

// Fills rows 0 to 15 from three answers. They reuse the offset b[2], and only the identifier tells
// which row a byte belongs to.
const std::vector<RowBlock>& Qq6BcmBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    // The four-bit value of 61 01 goes to row 0, which no other answer fills.
    b.push_back(Answer61(0x01, {BitRow(0, 2, 0x0F)}));
    b.push_back(Answer61(0x02, {BitRow(1, 2, 0x01)}));
    RowBlock b3 = Answer61(0x03, {});
    AddAllBitRows(b3.rows, 2, 2);
    // Starts at 0x04, so bits 0x01 and 0x02 of b[3] have no row; 0x04 is row 10 and 0x80 is row
    // 15.
    AddBitRows(b3.rows, 10, 3, {0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    b.push_back(std::move(b3));
    return b;
  }();
  return blocks;
}

// Fills rows 0 to 6 from two answers; only row 4 is scaled, where a byte of 125 gives 12.5.
const std::vector<RowBlock>& Qq6AtechBlocks() {
  static const std::vector<RowBlock> blocks = {
      Answer61(0x01, {ByteRow(0, 2), ByteRow(1, 3), ByteRow(2, 4), ByteRow(3, 5),
                      ByteRow(4, 6).Over(10)}),
      Answer61(0x02, {WordRow(5, 2), WordRow(6, 4)}),
  };
  return blocks;
}

// 61 01 of the AMT gearbox starts at b[3], one byte later than the ATECH's.
const std::vector<RowBlock>& Qq6AmtBlocks() {
  // There are four rows in the first answer, one fewer than in the ATECH table, so the pairs of 61
  // 02 land in rows 4 and 5 instead of 5 and 6. Their offsets are the same in both tables.
  static const std::vector<RowBlock> blocks = {
      Answer61(0x01, {ByteRow(0, 3), ByteRow(1, 4), ByteRow(2, 5), ByteRow(3, 6).Over(10)}),
      Answer61(0x02, {WordRow(4, 2), WordRow(5, 4)}),
  };
  return blocks;
}

// Fills rows 0 to 28 from one answer. Several bytes are visited more than once: b[18] gives row 10
// with mask 0x02 and, much later, row 28 with mask 0x01.
const std::vector<RowBlock>& AbsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRowsAt(r, 0, {2, 4, 6, 8}, WordRow(0, 0).Scale(511.1L).Over(65535));
    // Twice the scale of the four pairs above: a count of 65535 gives 1022.2 here and 511.1 there.
    r.push_back(WordRow(4, 10).Scale(1022.2L).Over(65535));
    r.push_back(ByteRow(5, 12).Scale(0.99L).Over(255));
    r.push_back(BitRow(6, 14, 0x02));
    r.push_back(BitRow(7, 14, 0x01));
    r.push_back(BitRow(8, 16, 0x02));
    r.push_back(BitRow(9, 16, 0x01));
    r.push_back(BitRow(10, 18, 0x02));
    // High bits first: 0x80 goes to row 11 and 0x10 to row 14. Reversing the list would compile
    // and swap the rows.
    AddBitRows(r, 11, 19, {0x80, 0x40, 0x20, 0x10});
    r.push_back(WordRow(15, 21).Scale(32.77L).Over(65535));
    r.push_back(ByteRow(16, 23).Times(64).Over(255));
    r.push_back(ByteRow(17, 25).Times(64).Over(255));
    r.push_back(ByteRow(18, 27).Times(64).Over(255));
    AddBitRows(r, 19, 33, {0x80, 0x40, 0x20, 0x10});
    AddBitRows(r, 23, 30, {0x08, 0x04, 0x02, 0x01});
    r.push_back(BitRow(27, 17, 0x10));
    r.push_back(BitRow(28, 18, 0x01));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Fills rows 0 to 10 from answer 61 08; the other one-block tables for whole units mostly use 61
// 01. b[4] is not read.
const std::vector<RowBlock>& SrsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2).Times(40).Over(255));
    // 0 gives 0.8 and 255 gives 27 + 0.8 = 27.8.
    r.push_back(ByteRow(1, 3).Times(27).Over(255).Add(0.8L));
    AddRowsAt(r, 2, {5, 6, 7, 8, 9, 10}, ByteRow(0, 0).Scale(7.5L).Over(255));
    // Two-bit fields kept at their weight.
    r.push_back(BitRow(8, 11, 0x03));
    // Because the field is not shifted down, the possible results are 0, 4, 8 and 12, not 0 to 3.
    r.push_back(BitRow(9, 11, 0x0C));
    // By the same rule this gives 0, 16, 32 or 48; the top two bits of b[11] have no row.
    r.push_back(BitRow(10, 11, 0x30));
    return std::vector<RowBlock>{Answer61(0x08, std::move(r))};
  }();
  return blocks;
}

}  // namespace

// The span points into a static array, so it stays valid after the return. Units 1402 and 1403
// share one entry and one table.
std::span<const RegisteredDecoder> CheryDecoders() {
  // The size has to match the entries: one too many fails to compile, but with one too few the
  // array is filled up with a value-initialized entry, provided the type allows it.
  static const std::array<RegisteredDecoder, 21> decoders = {{
      {{1400}, "DecodeCheryTiggoDelphi", BlocksAndCodes58Routes, TiggoDelphiBlocks()},
      {{1401}, "DecodeCheryA15", BlocksAndCodes58Routes, A15Blocks()},
      {{1404}, "DecodeCheryA3A5", BlocksAndCodes58Routes, A3A5Blocks()},
      {{1405}, "DecodeCheryQq6Uaes", BlocksAndCodes58Routes, Qq6UaesBlocks()},
      {{1406}, "DecodeCheryQq6Siemens", BlocksAndCodes58Routes, Qq6SiemensBlocks()},
      {{1407}, "DecodeCheryB11Delphi", BlocksAndCodes58Routes, B11DelphiBlocks()},
      {{1408}, "DecodeCheryUaes", BlocksAndCodes58Routes, UaesBlocks()},
      {{1409}, "DecodeCheryQq3Siemens372", BlocksAndCodes58Routes, Qq3Siemens372Blocks()},
      {{1410}, "DecodeCheryQq3Siemens472", BlocksAndCodes58Routes, Qq3Siemens472Blocks()},
      {{1411}, "DecodeCheryQq3Troitec", BlocksAndCodes58Routes, Qq3TroitecBlocks()},
      {{1402, 1403}, "DecodeCheryQqMm372", BlocksAndCodes58Routes, QqMm372Blocks()},
      {{1412}, "DecodeCheryQq3Mm472", BlocksAndCodes58Routes, Qq3Mm472Blocks()},
      {{1413}, "DecodeCheryQq3AtMm372", BlocksAndCodes58Routes, Qq3AtMm372Blocks()},
      {{1414}, "DecodeCheryA11Mpi", BlocksAndCodes58Routes, A11MpiBlocks()},
      {{1415}, "DecodeCheryA11Efi2v", BlocksAndCodes58Routes, A11Efi2vBlocks()},
      {{1420}, "DecodeCheryForaBcm", BlocksAndCodes58Routes, ForaBcmBlocks()},
      {{1421}, "DecodeCheryQq6Bcm", BlocksAndCodes58Routes, Qq6BcmBlocks()},
      {{1430}, "DecodeCheryQq6Atech", BlocksAndCodes58Routes, Qq6AtechBlocks()},
      {{1431}, "DecodeCheryQq6Amt", BlocksAndCodes58Routes, Qq6AmtBlocks()},
      {{1460}, "DecodeCheryAbs", BlocksAndCodes58Routes, AbsBlocks()},
      {{1470}, "DecodeCherySrs", BlocksAndCodes58Routes, SrsBlocks()},
  }};
  return decoders;
}

}  // namespace kovir
