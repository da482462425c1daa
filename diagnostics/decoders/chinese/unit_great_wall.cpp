/*
 * Describes the answers of the Great Wall units as tables instead of decoding code. Each formula
 * ties a result row to a payload position and a scaling; blocks group the formulas under the
 * answer they read. The finished lists sit in function-local statics, so they are built on first
 * use and stay valid until the program ends. GreatWallDecoders joins each list with a number, a
 * name and a set of routes, which makes its first call build them all. Row numbers are given by
 * hand, so inserting a row in the middle of a block means renumbering the rows after it.
 */
#include "diagnostics/decoders/chinese/unit_great_wall.h"

#include <array>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// One answer 61 with the given local identifier; these units flag no row received.
RowBlock Answer61(std::uint8_t id, std::vector<RowFormula> rows) {
  // The rows are taken by value and moved into the block, so a caller that passes a finished list
  // with std::move avoids copying it.
  return RowBlock{0x61, id, std::move(rows), -1, -1};
}

// ---- Engine controllers that send every row in one 61 01 block --------------------------------

const std::vector<RowBlock>& Gw413efBlocks() {
  // The lambda runs once, when the function is first called; later calls return the same list.
  // Positions include the two leading bytes 0x61 and 0x01, so position 2 in row 0 is the first
  // data byte.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2));
    r.push_back(ByteRow(1, 33).Scale(0.068L));
    // The word fills bytes 34 and 35 and counts in quarters: 3200 gives 800.
    r.push_back(WordRow(2, 34).Over(4));
    r.push_back(ByteRow(3, 36).Times(10));
    r.push_back(ByteRow(4, 37).Times(10));
    r.push_back(ByteRow(5, 38));
    // The S255 form subtracts 255 from 0x80 upwards, so 0x7F and 0x80 become 127 and -127, or
    // 27.432 and -27.432 after scaling. 0xFF gives 0, not -1 as in two's complement.
    r.push_back(SignedByteRow(6, 39, RowForm::S255).Scale(0.216L));
    // Maps the full byte range to 0 to 5: 51 gives 1 and 255 gives 5.
    r.push_back(ByteRow(7, 40).Times(5).Over(255));
    r.push_back(ByteRow(8, 41).Minus(40));
    r.push_back(ByteRow(9, 42).Times(5).Over(255));
    r.push_back(ByteRow(10, 43).Minus(40));
    r.push_back(ByteRow(11, 44).Minus(40));
    r.push_back(ByteRow(12, 45).Times(5).Over(255));
    r.push_back(ByteRow(13, 46).Minus(85));
    r.push_back(WordRow(14, 48).Over(10));
    r.push_back(ByteRow(15, 53).Times(5).Over(255));
    r.push_back(ByteRow(16, 54));
    r.push_back(ByteRow(17, 55).Times(5).Over(255));
    r.push_back(ByteRow(18, 56).Times(5).Over(255));
    r.push_back(ByteRow(19, 57).Times(100).Over(255));
    r.push_back(ByteRow(20, 58).Times(5).Over(255));
    r.push_back(ByteRow(21, 59).Times(5).Over(255));
    r.push_back(ByteRow(22, 66).Over(10));
    r.push_back(ByteRow(23, 67).Over(10));
    // Halving and then subtracting 64 puts zero at 128; the ends are -64 for 0 and 63.5 for 255.
    r.push_back(ByteRow(24, 68).Over(2).Sub(64));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Uecus2gBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The shared helper goes first and fills the rows below 12; the rows added here continue from
    // there. A change to the helper's row numbers would have to be matched here.
    AddA3A5LayoutRows(r, 0.068L);
    r.push_back(WordRow(12, 46).Times(59997).Over(65536));
    r.push_back(ByteRow(13, 45).Times(5).Over(255));
    r.push_back(WordRow(14, 50).Over(10));
    r.push_back(ByteRow(15, 52));
    r.push_back(ByteRow(16, 53).Times(5).Over(255));
    // The divisor is 65536, so 32768 gives exactly 50 and the largest word, 65535, stays just
    // below 100.
    r.push_back(WordRow(17, 55).Times(100).Over(65536));
    r.push_back(ByteRow(18, 67).Over(10));
    r.push_back(ByteRow(19, 68).Over(2).Sub(64));
    r.push_back(WordRow(20, 72).Scale(140.62L).Over(65536));
    r.push_back(ByteRow(21, 86).Times(5).Over(255));
    r.push_back(ByteRow(22, 87).Times(5).Over(255));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& DeepSpaceflightBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 9).Scale(94.3L).Over(255).Add(10.4L));
    r.push_back(ByteRow(1, 10).Over(10));
    // The end points are -40 for 0 and 151 - 40 = 111 for 255.
    r.push_back(ByteRow(2, 12).Times(151).Over(255).Sub(40));
    r.push_back(ByteRow(3, 14).Times(151).Over(255).Sub(40));
    // 0 gives -90 and 255 gives 179.3 - 90 = 89.3.
    r.push_back(ByteRow(4, 15).Scale(179.3L).Over(255).Sub(90));
    r.push_back(ByteRow(5, 17).Times(20));
    r.push_back(ByteRow(6, 24).Times(99).Over(255));
    r.push_back(ByteRow(7, 25));
    r.push_back(WordRow(8, 26));
    // A word divided by 255 can go far past 2: 255 gives 2, but 65535 gives 514.
    r.push_back(WordRow(9, 28).Times(2).Over(255));
    r.push_back(ByteRow(10, 33).Scale(1.127L).Over(255));
    r.push_back(ByteRow(11, 39).Scale(0.1L));
    r.push_back(ByteRow(12, 72).Scale(3.6L));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& DeepDelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 8));
    r.push_back(ByteRow(1, 33).Over(10));
    r.push_back(ByteRow(2, 20).Times(25));
    // Rows 3 and 4 read bytes 35 and 34, the reverse of their row order. Both run from -40 for 0
    // to 150 for 255.
    r.push_back(ByteRow(3, 35).Times(190).Over(255).Sub(40));
    r.push_back(ByteRow(4, 34).Times(190).Over(255).Sub(40));
    r.push_back(ByteRow(5, 39));
    r.push_back(ByteRow(6, 29).Scale(94.3L).Over(255).Add(10.4L));
    r.push_back(ByteRow(7, 14).Times(5).Over(255));
    r.push_back(ByteRow(8, 13).Times(5).Over(255));
    r.push_back(ByteRow(9, 15));
    r.push_back(ByteRow(10, 22));
    r.push_back(ByteRow(11, 16).Times(5).Over(255));
    r.push_back(ByteRow(12, 27).Times(100).Over(255));
    r.push_back(ByteRow(13, 21).Scale(20.4L).Over(255));
    r.push_back(ByteRow(14, 19).Scale(179.3L).Over(255).Sub(90));
    r.push_back(ByteRow(15, 32).Scale(1.127L).Over(255));
    r.push_back(WordRow(16, 17));
    // Dividing by 256 keeps the top value at about 99.6, while row 12 divides by 255 and reaches
    // exactly 100.
    r.push_back(ByteRow(17, 28).Times(100).Over(256));
    r.push_back(ByteRow(18, 36).Scale(12.5L));
    r.push_back(ByteRow(19, 37).Over(10));
    // Each mask takes the next row number, so seven masks from row 20 fill rows 20 to 26 and the
    // next group starts at 27. Bit 0x80 of this byte has no row.
    AddBitRows(r, 20, 43, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    AddBitRows(r, 27, 44, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    // Only five bits have rows, 34 to 38; a skipped bit leaves no gap in the row numbers, so 0x08
    // is row 35.
    AddBitRows(r, 34, 45, {0x01, 0x08, 0x10, 0x20, 0x80});
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Me797Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 2));
    // The masks run from the high bit down, so row 1 is 0x80 and row 8 is 0x01. The order of the
    // masks decides the row of each bit and must not be sorted.
    AddBitRows(r, 1, 15, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    // Bit 0x08 is left out, so the seven masks fill rows 9 to 15 and the next group starts at 16.
    // The groups below follow on in the same way up to row 50.
    AddBitRows(r, 9, 18, {0x80, 0x40, 0x20, 0x10, 0x04, 0x02, 0x01});
    AddBitRows(r, 16, 22, {0x80, 0x40, 0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r, 23, 23, {0x10, 0x08, 0x02, 0x01});
    AddBitRows(r, 27, 24, {0x10, 0x08, 0x04, 0x02, 0x01});
    AddBitRows(r, 32, 25, {0x20, 0x10, 0x02, 0x01});
    AddBitRows(r, 36, 26, {0x04, 0x02, 0x01});
    AddBitRows(r, 39, 27, {0x40, 0x20, 0x10, 0x02, 0x01});
    AddBitRows(r, 44, 28, {0x02, 0x01});
    AddBitRows(r, 46, 29, {0x40, 0x20, 0x04, 0x02, 0x01});
    r.push_back(ByteRow(51, 33).Times(18).Over(255));
    r.push_back(WordRow(52, 34).Over(4));
    r.push_back(ByteRow(53, 36).Times(10));
    r.push_back(ByteRow(54, 37).Times(10));
    r.push_back(ByteRow(55, 38));
    // With S255 the signed value lies between -127 and 127, so the result stays within about 27.24
    // on either side of zero.
    r.push_back(SignedByteRow(56, 39, RowForm::S255).Scale(27.45L).Over(128));
    r.push_back(ByteRow(57, 40).Times(5).Over(255));
    // The offset here is 41, while the Gw413ef table subtracts 40 from the same position: a raw
    // 120 gives 79 here and 80 there.
    r.push_back(ByteRow(58, 41).Minus(41));
    r.push_back(ByteRow(59, 42).Times(5).Over(255));
    r.push_back(ByteRow(60, 43).Minus(41));
    r.push_back(ByteRow(61, 44).Minus(41));
    r.push_back(ByteRow(62, 45).Scale(4.98L).Over(255));
    r.push_back(WordRow(63, 48).Over(10));
    r.push_back(ByteRow(64, 50).Times(5).Over(255));
    r.push_back(ByteRow(65, 55).Times(5).Over(255));
    r.push_back(ByteRow(66, 56).Times(5).Over(255));
    r.push_back(ByteRow(67, 57).Times(100).Over(256));
    r.push_back(ByteRow(68, 58).Times(5).Over(255));
    r.push_back(ByteRow(69, 59).Times(5).Over(255));
    // The row and position in the template are only placeholders: rows 70, 71 and 72 read bytes
    // 60, 61 and 62 with the template's scaling.
    AddRowsAt(r, 70, {60, 61, 62}, ByteRow(0, 0).Times(100).Over(256));
    r.push_back(ByteRow(73, 63));
    r.push_back(ByteRow(74, 66).Over(10));
    r.push_back(ByteRow(75, 67).Over(10));
    r.push_back(ByteRow(76, 68).Over(2).Sub(64));
    r.push_back(WordRow(77, 69).Scale(140.51L).Over(65535));
    r.push_back(WordRow(78, 71).Scale(1280.03L).Over(65535));
    r.push_back(WordRow(79, 73).Scale(1280.03L).Over(65535));
    AddRowsAt(r, 80, {75, 76, 77, 78}, ByteRow(0, 0).Scale(191.44L).Over(255));
    r.push_back(ByteRow(84, 81).Times(2).Over(255));
    r.push_back(ByteRow(85, 83).Times(5).Over(255));
    r.push_back(ByteRow(86, 84).Times(5).Over(255));
    // The offset makes the word cover both signs: 0 gives -1536, 65535 gives 1536.15, and the
    // middle value 32768 gives about 0.1, not exactly 0.
    r.push_back(WordRow(87, 88).Scale(3072.15L).Over(65535).Sub(1536));
    r.push_back(WordRow(88, 90).Scale(3072.15L).Over(65535));
    r.push_back(ByteRow(89, 93).Scale(99.65L).Over(255));
    r.push_back(SignedByteRow(90, 94, RowForm::S255).Scale(99.3L).Over(128));
    r.push_back(SignedByteRow(91, 95, RowForm::S255).Scale(99.3L).Over(128));
    r.push_back(ByteRow(92, 96).Times(100).Over(256));
    // The last value read, from bytes 108 and 109, lies well past the others.
    r.push_back(WordRow(93, 108));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// Rows 0-40, which both MIT controllers send alike.
std::vector<RowFormula> MitRows() {
  // The list is returned by value, so each caller owns its copy and may append to it without
  // changing the other controller's rows.
  std::vector<RowFormula> r;
  r.push_back(ByteRow(0, 8));
  // Some bytes feed two rows with different scalings. For byte 15, a raw 255 gives 104.4 in row 1
  // and 5 in row 2; bytes 17, 29 and 39 are also read twice.
  r.push_back(ByteRow(1, 15).Times(94).Over(255).Add(10.4L));
  r.push_back(ByteRow(2, 15).Times(5).Over(255));
  r.push_back(ByteRow(3, 16).Over(10));
  r.push_back(ByteRow(4, 17).Times(5).Over(255));
  r.push_back(ByteRow(5, 17).Times(94).Over(255).Add(10));
  r.push_back(ByteRow(6, 18).Scale(191.2L).Over(255).Sub(40));
  r.push_back(ByteRow(7, 20).Scale(191.2L).Over(255).Sub(40));
  r.push_back(ByteRow(8, 21).Scale(179.3L).Over(255).Sub(90));
  r.push_back(ByteRow(9, 22).Scale(179.3L).Over(255).Sub(90));
  // 5100 / 255 is exactly 20, so 40 gives 800.
  r.push_back(ByteRow(10, 23).Times(5100).Over(255));
  r.push_back(ByteRow(11, 24).Times(5).Over(255));
  AddRowsAt(r, 12, {25, 26, 27, 28}, ByteRow(0, 0).Scale(89.3L).Over(255));
  r.push_back(ByteRow(16, 29).Times(100).Over(255));
  r.push_back(ByteRow(17, 29).Times(5).Over(255));
  r.push_back(ByteRow(18, 31));
  r.push_back(WordRow(19, 32));
  r.push_back(WordRow(20, 34).Scale(524.3L).Over(65535));
  r.push_back(ByteRow(21, 36));
  r.push_back(ByteRow(22, 38).Scale(12.5L));
  r.push_back(ByteRow(23, 39).Scale(1.127L).Over(255));
  r.push_back(ByteRow(24, 39).Times(100).Over(256));
  AddRowsAt(r, 25, {40, 41, 42, 43}, ByteRow(0, 0));
  r.push_back(ByteRow(29, 44).Times(100).Over(256));
  r.push_back(ByteRow(30, 45).Over(10));
  r.push_back(ByteRow(31, 62).Times(94).Over(255).Add(10.4L));
  r.push_back(WordRow(32, 63));
  r.push_back(WordRow(33, 69));
  r.push_back(WordRow(34, 71));
  r.push_back(ByteRow(35, 73).Times(100).Over(256));
  r.push_back(ByteRow(36, 74).Scale(191.2L).Over(255).Sub(40));
  r.push_back(ByteRow(37, 78).Times(94).Over(255).Add(10.4L));
  r.push_back(ByteRow(38, 79));
  r.push_back(WordRow(39, 80).Times(1222).Over(65535));
  r.push_back(WordRow(40, 82).Times(34359).Over(65535));
  return r;
}

const std::vector<RowBlock>& MitBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r = MitRows();
    // The shared list ends at row 40, so these five bits become rows 41 to 45, and the two bits of
    // byte 49 follow as 46 and 47.
    AddBitRows(r, 41, 48, {0x01, 0x02, 0x04, 0x08, 0x10});
    r.push_back(BitRow(46, 49, 0x01));
    r.push_back(BitRow(47, 49, 0x02));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mit2Blocks() {
  // This controller has the shared rows only, without the flag rows 41 to 47.
  static const std::vector<RowBlock> blocks = {Answer61(0x01, MitRows())};
  return blocks;
}

const std::vector<RowBlock>& HoverH5Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 19).Scale(94.41L).Over(255).Add(10.35L));
    r.push_back(ByteRow(1, 20).Over(10));
    r.push_back(ByteRow(2, 22).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(3, 24).Scale(191.2L).Over(255).Sub(40));
    r.push_back(ByteRow(4, 25).Scale(0.703125L).Sub(90));
    r.push_back(ByteRow(5, 27).Times(20));
    r.push_back(ByteRow(6, 31).Times(5).Over(255));
    // Four bytes from 32 on become rows 7 to 10, which is why the next row is 11.
    AddRowsAt(r, 7, {32, 33, 34, 35}, ByteRow(0, 0).Scale(89.3L).Over(255));
    r.push_back(ByteRow(11, 36).Scale(4.98L).Over(255));
    r.push_back(ByteRow(12, 37).Times(100).Over(255));
    r.push_back(ByteRow(13, 38));
    r.push_back(WordRow(14, 39));
    r.push_back(WordRow(15, 41).Scale(0.0078125L));
    r.push_back(ByteRow(16, 43));
    r.push_back(ByteRow(17, 45).Scale(12.5L));
    r.push_back(ByteRow(18, 46).Scale(1.127L).Over(255));
    r.push_back(ByteRow(19, 47).Over(128));
    r.push_back(ByteRow(20, 48));
    r.push_back(ByteRow(21, 49).Over(128));
    r.push_back(ByteRow(22, 50));
    r.push_back(ByteRow(23, 51).Times(100).Over(256));
    r.push_back(ByteRow(24, 52).Scale(0.1L));
    r.push_back(L32Row(25, 65).Scale(0.1L));
    r.push_back(ByteRow(26, 69).Scale(94.41L).Over(255).Add(10.35L));
    r.push_back(WordRow(27, 70));
    r.push_back(ByteRow(28, 80).Scale(99.61L).Over(255));
    r.push_back(ByteRow(29, 81).Scale(0.75L).Sub(40));
    r.push_back(ByteRow(30, 86).Scale(0.5L * 3.6L));
    // The offset is the lowest result: 0 gives 200, and 65535 gives 257 * 3.98 + 200 = 1222.86.
    r.push_back(WordRow(31, 87).Scale(3.98L).Over(255).Add(200));
    r.push_back(WordRow(32, 89).Scale(133693.44L).Over(255));
    r.push_back(ByteRow(33, 91).Times(4).Over(255).Sub(1.5L));
    r.push_back(WordRow(34, 93).Scale(1.99L * 3.6L).Over(255));
    // All eight bits of byte 55 get a row, 35 to 42, so the next group starts at 43.
    AddAllBitRows(r, 35, 55);
    AddBitRows(r, 43, 56, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    // This group starts at mask 0x02, unlike its neighbours, so row 50 is bit 0x02 and row 56 is
    // bit 0x80.
    AddBitRows(r, 50, 57, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 57, 58, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
    AddBitRows(r, 64, 62, {0x01, 0x04, 0x10, 0x40});
    // Byte 63 is split: its low four bits are rows 68 to 71 and its high four bits are rows 80 to
    // 83, because the eight rows of byte 59 come between them.
    AddBitRows(r, 68, 63, {0x01, 0x02, 0x04, 0x08});
    AddAllBitRows(r, 72, 59);
    AddBitRows(r, 80, 63, {0x10, 0x20, 0x40, 0x80});
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

// ---- The MT20 controllers read by data identifier ---------------------------------------------

const std::vector<RowBlock>& DelphiMt20Blocks() {
  static const std::vector<RowBlock> blocks = Mt20IdentifierBlocks(Mt20Build::GreatWall);
  return blocks;
}

// The test build of the Hover H5 controller answers the MT20 identifiers and also sends one
// value in 61 01.
const std::vector<RowBlock>& HoverH5TestBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Row 51 gets a block of its own, since it comes in the 61 01 answer and not under a data
    // identifier; a raw 135 gives 13.5.
    std::vector<RowBlock> b{Answer61(0x01, {ByteRow(51, 20).Over(10)})};
    // Bound by reference and then copied element by element, so the list that the plain MT20
    // decoder uses stays unchanged.
    const auto& mt20 = DelphiMt20Blocks();
    b.insert(b.end(), mt20.begin(), mt20.end());
    return b;
  }();
  return blocks;
}

// ---- ABS and airbag ---------------------------------------------------------------------------

// Where the two ABS builds place their values: the four wheel speeds of 61 02, the value of
// 61 03 and the two flag bytes of 61 04.
struct AbsByteMap {
  // Each entry is the position of the first byte of a two-byte word.
  std::array<int, 4> wheelSpeeds;
  int pressure;
  int flags;
  // Seven bits of this byte are used; 0x10 has no row.
  int moreFlags;
};

// The row numbers are the same for both builds and only the positions differ: speeds are rows 0 to
// 3, the value of 61 03 is row 4, and the flags are rows 5 to 12 and 13 to 19.
std::vector<RowBlock> AbsBlocks(const AbsByteMap& map) {
  std::vector<RowFormula> speeds;
  // The raw word counts in sixteenths: 1600 gives 100.
  AddRowsAt(speeds, 0,
            {map.wheelSpeeds[0], map.wheelSpeeds[1], map.wheelSpeeds[2], map.wheelSpeeds[3]},
            WordRow(0, 0).Over(16));
  std::vector<RowFormula> flags;
  AddAllBitRows(flags, 5, map.flags);
  AddBitRows(flags, 13, map.moreFlags, {0x01, 0x02, 0x04, 0x08, 0x20, 0x40, 0x80});
  return {Answer61(0x02, std::move(speeds)),
          Answer61(0x03, {ByteRow(4, map.pressure).Scale(20.3L).Over(255)}),
          Answer61(0x04, std::move(flags))};
}

const std::vector<RowBlock>& GreatWallAbsBlocks() {
  // Position 17 serves both the first wheel speed and the pressure without a clash, because the
  // two are read from different answers, 61 02 and 61 03.
  static const std::vector<RowBlock> blocks = AbsBlocks({{17, 33, 81, 113}, 17, 33, 49});
  return blocks;
}

const std::vector<RowBlock>& HoverH5AbsBlocks() {
  // Here the values are packed from position 2, right after the service and local identifiers,
  // with the four words side by side.
  static const std::vector<RowBlock> blocks = AbsBlocks({{2, 4, 6, 8}, 2, 3, 4});
  return blocks;
}

const std::vector<RowBlock>& SrsBlocks() {
  // Byte 4 is skipped. The second row has an offset, so it runs from 0.8 for 0 to 27.8 for 255,
  // while the others start at 0.
  static const std::vector<RowBlock> blocks = {Answer61(
      0x01, {ByteRow(0, 2).Times(40).Over(255), ByteRow(1, 3).Times(27).Over(255).Add(0.8L),
             ByteRow(2, 5).Scale(7.5L).Over(255), ByteRow(3, 6).Scale(7.5L).Over(255)})};
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> GreatWallDecoders() {
  // The number of entries is part of the type and has to be raised with each addition. HoverH5
  // takes the UDS routes although its rows come in a 61 01 block, so the routes cannot be told
  // from the block alone.
  static const std::array<RegisteredDecoder, 13> decoders = {{
      {{1300}, "DecodeGreatWallDelphiMt20", ChineseUdsRoutes, DelphiMt20Blocks()},
      {{1301}, "DecodeGreatWallGw413ef", BlocksAndCodes58Routes, Gw413efBlocks()},
      {{1302}, "DecodeGreatWallUecus2g", BlocksAndCodes58Routes, Uecus2gBlocks()},
      {{1303}, "DecodeGreatWallDeepSpaceflight", BlocksAndCodes58Routes, DeepSpaceflightBlocks()},
      {{1304}, "DecodeGreatWallDeepDelphi", BlocksAndCodes58Routes, DeepDelphiBlocks()},
      {{1305}, "DecodeGreatWallMe797", BlocksAndCodes58Routes, Me797Blocks()},
      {{1306}, "DecodeGreatWallMit", BlocksAndCodes58Routes, MitBlocks()},
      {{1307}, "DecodeGreatWallMit2", BlocksAndCodes58Routes, Mit2Blocks()},
      {{1308}, "DecodeHoverH5", ChineseUdsRoutes, HoverH5Blocks()},
      {{1309}, "DecodeHoverH5Test", ChineseUdsRoutes, HoverH5TestBlocks()},
      {{1360}, "DecodeGreatWallAbs", BlocksAndCodes58Routes, GreatWallAbsBlocks()},
      {{1361}, "DecodeHoverH5Abs", BlocksAndCodes58Routes, HoverH5AbsBlocks()},
      {{1370}, "DecodeGreatWallSrs", BlocksAndCodes58Routes, SrsBlocks()},
  }};
  // The span points into the static array and stays valid after the return.
  return decoders;
}

}  // namespace kovir
