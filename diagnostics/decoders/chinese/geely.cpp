#include "diagnostics/decoders/chinese/geely.h"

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

const std::vector<RowBlock>& M797Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(Row(0, W(34).Over(4)));
    r.push_back(Row(1, B(38)));
    r.push_back(Row(2, B(33).Scale(0.07L)));
    // This controller's signed byte turns negative only above 128: 0x80 stays 128.
    r.push_back(Row(3, SB256gt(39).Scale(0.22L)));
    r.push_back(Row(4, B(41).Minus(40)));
    r.push_back(Row(5, B(40).Scale(0.02L)));
    r.push_back(Row(6, B(36).Times(10)));
    r.push_back(Row(7, B(37).Times(10)));
    r.push_back(Row(8, W(50).Over(10)));
    r.push_back(Row(9, B(67).Scale(0.1L)));
    r.push_back(Row(10, B(66).Scale(0.1L)));
    r.push_back(Row(11, B(68).Scale(0.5L).Sub(64)));
    // 191.25 - b * 0.75 - 191.25: from 0 down to -191.25, never positive.
    AddRowsAt(r, 12, {78, 79, 80, 81}, B(0).Scale(-0.75L));
    r.push_back(Row(16, B(84).Scale(1.99L).Over(255)));
    r.push_back(Row(17, B(90).Scale(1.99L).Over(255)));
    r.push_back(Row(18, W(92).Scale(11.95L).Over(255)));
    r.push_back(Row(19, B(86).Scale(0.02L)));
    r.push_back(Row(20, B(87).Scale(0.02L)));
    r.push_back(Row(21, B(96).Scale(0.75L).Sub(48)));
    r.push_back(Row(22, W(97).Scale(0.025L)));
    r.push_back(Row(23, W(74).Scale(0.02L)));
    r.push_back(Row(24, W(76).Scale(0.02L)));
    r.push_back(Row(25, W(72).Scale(0.54L).Over(255)));
    r.push_back(Row(26, B(52)));
    r.push_back(Row(27, B(53).Scale(0.02L)));
    r.push_back(Row(28, W(56).Scale(0.39L).Over(255)));
    r.push_back(Row(29, B(58).Scale(0.39L)));
    r.push_back(Row(30, B(59).Scale(0.39L)));
    r.push_back(Row(31, B(62).Scale(2.56L)));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mt20u2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(Row(0, B(19).Scale(94.41L).Over(255).Add(10.35L)));
    r.push_back(Row(1, B(20).Over(10)));
    r.push_back(Row(2, B(22).Minus(40)));
    r.push_back(Row(3, B(24).Minus(40)));
    r.push_back(Row(4, B(25).Scale(0.703125L).Sub(90)));
    r.push_back(Row(5, B(38)));
    r.push_back(Row(6, W(39)));
    r.push_back(Row(7, W(41).Scale(0.0078125L)));
    r.push_back(Row(8, B(45).Scale(12.5L)));
    r.push_back(Row(9, B(86).Scale(0.5L * 3.6L)));
    r.push_back(Row(10, L32(65).Scale(0.1L)));
    r.push_back(Row(11, W(70)));
    r.push_back(Row(12, B(52).Scale(0.1L)));
    r.push_back(Row(13, B(69).Scale(94.41L).Over(255).Add(10.35L)));
    r.push_back(Row(14, B(80).Scale(99.61L).Over(255)));
    r.push_back(Row(15, B(81).Scale(0.75L).Sub(40)));
    r.push_back(Row(16, W(87).Scale(3.98L).Over(255).Add(200)));
    r.push_back(Row(17, W(89).Scale(133693.44L).Over(255)));
    r.push_back(Row(18, B(91).Times(4).Over(255).Sub(1.5L)));
    r.push_back(Row(19, W(93).Scale(1.99L * 3.6L).Over(255)));
    return std::vector<RowBlock>{Answer61(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& DelphiMt20Blocks() {
  static const std::vector<RowBlock> blocks = Mt20IdentifierBlocks(Mt20Build::Geely);
  return blocks;
}

const std::vector<RowBlock>& AbsMk70Blocks() {
  static const std::vector<RowBlock> blocks = {
      Answer61(0x01, {Row(0, B(4)), Row(1, B(7)), Row(2, B(10)), Row(3, B(13))})};
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> GeelyDecoders() {
  static const std::array<RegisteredDecoder, 4> decoders = {{
      {{1200}, "DecodeGeelyM797", BlocksAndCodes58Routes, M797Blocks()},
      {{1201}, "DecodeGeelyMt20u2", BlocksAndCodes58Routes, Mt20u2Blocks()},
      {{1202}, "DecodeGeelyDelphiMt20", ChineseUdsRoutes, DelphiMt20Blocks()},
      {{1210}, "DecodeGeelyAbsMk70", BlocksAndCodes58Routes, AbsMk70Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
