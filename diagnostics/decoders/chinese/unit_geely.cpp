/*
 * Describes the answers of the Geely units as tables: each formula ties a result row to a payload
 * position and a scaling, and the formulas are grouped into blocks. The block lists are
 * function-local statics, built on first use and valid until the program ends. GeelyDecoders joins
 * each list with a number, a name and a set of routes, so its first call builds them all.
 */
#include "diagnostics/decoders/chinese/unit_geely.h"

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

// Positions count from the service identifier at byte 0, so with 0x61 and 0x01 in front the first
// data byte is at position 2.
const std::vector<RowBlock>& M797Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(WordRow(0, 34).Over(4));
    r.push_back(ByteRow(1, 38));
    r.push_back(ByteRow(2, 33).Scale(0.07L));
    // This controller's signed byte turns negative only above 128: 0x80 stays 128.
    r.push_back(SignedByteRow(3, 39, RowForm::S256gt).Scale(0.22L));
    r.push_back(ByteRow(4, 41).Minus(40));
    r.push_back(ByteRow(5, 40).Scale(0.02L));
    r.push_back(ByteRow(6, 36).Times(10));
    r.push_back(ByteRow(7, 37).Times(10));
    r.push_back(WordRow(8, 50).Over(10));
    r.push_back(ByteRow(9, 67).Scale(0.1L));
    r.push_back(ByteRow(10, 66).Scale(0.1L));
    // The offset centres the value: 128 gives 0, 0 gives -64 and 255 gives 63.5.
    r.push_back(ByteRow(11, 68).Scale(0.5L).Sub(64));
    // 191.25 - b * 0.75 - 191.25: from 0 down to -191.25, never positive.
    AddRowsAt(r, 12, {78, 79, 80, 81}, ByteRow(0, 0).Scale(-0.75L));
    r.push_back(ByteRow(16, 84).Scale(1.99L).Over(255));
    r.push_back(ByteRow(17, 90).Scale(1.99L).Over(255));
    // A whole word is divided by 255, not 65535, so the result goes far beyond the factor: 255
    // gives 11.95, and 65535 gives 257 * 11.95 = 3071.15.
    r.push_back(WordRow(18, 92).Scale(11.95L).Over(255));
    r.push_back(ByteRow(19, 86).Scale(0.02L));
    r.push_back(ByteRow(20, 87).Scale(0.02L));
    r.push_back(ByteRow(21, 96).Scale(0.75L).Sub(48));
    r.push_back(WordRow(22, 97).Scale(0.025L));
    r.push_back(WordRow(23, 74).Scale(0.02L));
    r.push_back(WordRow(24, 76).Scale(0.02L));
    r.push_back(WordRow(25, 72).Scale(0.54L).Over(255));
    r.push_back(ByteRow(26, 52));
    r.push_back(ByteRow(27, 53).Scale(0.02L));
    r.push_back(WordRow(28, 56).Scale(0.39L).Over(255));
    r.push_back(ByteRow(29, 58).Scale(0.39L));
    r.push_back(ByteRow(30, 59).Scale(0.39L));
    r.push_back(ByteRow(31, 62).Scale(2.56L));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mt20u2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(ByteRow(0, 19).Scale(94.41L).Over(255).Add(10.35L));
    r.push_back(ByteRow(1, 20).Over(10));
    r.push_back(ByteRow(2, 22).Minus(40));
    r.push_back(ByteRow(3, 24).Minus(40));
    // 0.703125 is 180 / 256, so 0 gives -90, 128 gives exactly 0 and 255 gives about 89.3.
    r.push_back(ByteRow(4, 25).Scale(0.703125L).Sub(90));
    r.push_back(ByteRow(5, 38));
    r.push_back(WordRow(6, 39));
    r.push_back(WordRow(7, 41).Scale(0.0078125L));
    r.push_back(ByteRow(8, 45).Scale(12.5L));
    r.push_back(ByteRow(9, 86).Scale(0.5L * 3.6L));
    // This row spans four bytes, 65 to 68, and ends just before byte 69 of row 13.
    r.push_back(L32Row(10, 65).Scale(0.1L));
    r.push_back(WordRow(11, 70));
    r.push_back(ByteRow(12, 52).Scale(0.1L));
    r.push_back(ByteRow(13, 69).Scale(94.41L).Over(255).Add(10.35L));
    r.push_back(ByteRow(14, 80).Scale(99.61L).Over(255));
    r.push_back(ByteRow(15, 81).Scale(0.75L).Sub(40));
    r.push_back(WordRow(16, 87).Scale(3.98L).Over(255).Add(200));
    r.push_back(WordRow(17, 89).Scale(133693.44L).Over(255));
    // The range is -1.5 for 0 to 2.5 for 255.
    r.push_back(ByteRow(18, 91).Times(4).Over(255).Sub(1.5L));
    r.push_back(WordRow(19, 93).Scale(1.99L * 3.6L).Over(255));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& DelphiMt20Blocks() {
  static const std::vector<RowBlock> blocks = Mt20IdentifierBlocks(Mt20Build::Geely);
  return blocks;
}

// The four values lie three bytes apart, at positions 4, 7, 10 and 13.
const std::vector<RowBlock>& AbsMk70Blocks() {
  static const std::vector<RowBlock> blocks = {
      Answer61(0x01, {ByteRow(0, 4), ByteRow(1, 7), ByteRow(2, 10), ByteRow(3, 13)})};
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> GeelyDecoders() {
  // The array size is written out, so it has to grow with a new entry; a list longer than the size
  // does not compile.
  static const std::array<RegisteredDecoder, 4> decoders = {{
      {{1200}, "DecodeGeelyM797", BlocksAndCodes58Routes, M797Blocks()},
      {{1201}, "DecodeGeelyMt20u2", BlocksAndCodes58Routes, Mt20u2Blocks()},
      {{1202}, "DecodeGeelyDelphiMt20", ChineseUdsRoutes, DelphiMt20Blocks()},
      {{1210}, "DecodeGeelyAbsMk70", BlocksAndCodes58Routes, AbsMk70Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
