/*
 * Describes the answers of five engine controller variants as tables of row formulas and registers
 * them as decoders. Each registered entry ties a group of type numbers to a name, to routes picked
 * by the first byte of an answer, and to the blocks that turn bytes of answer 61 01 into numbered
 * rows. The three Motronic tables begin with shared engine rows, go on with their own runs and end
 * with shared status bits, so the rows in between decide where the status bits start. The two
 * MT20U tables come from one builder that takes the differing rows as arguments.
 */
#include "diagnostics/decoders/chinese/china_engines.h"

#include <array>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// ---- ME7.9.7 and M7.9.7 ------------------------------------------------------------------------

// Rows 0-12 of answer 61 01, the same on the three controllers.
void AddMotronicEngineRows(std::vector<RowFormula>& r) {
  // AddRun numbers its formulas upwards from the given row, so a formula inserted here shifts the
  // ones behind it. SB255 takes 255, not 256, from a byte of 0x80 or more: 0x80 reads as -127 and
  // 0xFF as 0, which gives row 6 a range of -127 * 0.216 to 127 * 0.216.
  AddRun(r, 0,
         {B(2), B(33).Scale(0.068L), W(34).Over(4), B(36).Times(10), B(37).Times(10), B(38),
          SB255(39).Scale(0.216L), B(40).Times(5).Over(255), B(41).Minus(40),
          B(42).Times(5).Over(255)});
  AddRun(r, 10, {B(43).Minus(40), B(44).Minus(40), B(45).Times(5).Over(255)});
}

// The 54 status bits of the three controllers from row `first` on, each kept at its weight.
// Byte 15 runs from bit 7 down, bytes 18 and 21 from bit 0 up, the others from their highest
// bit down.
void AddMotronicStatusRows(std::vector<RowFormula>& r, int first) {
  // Each offset is the number of bits listed before it: 8 for byte 15, 8 + 7 = 15 after byte 18,
  // and so on up to 49 + 5 = 54. Adding or dropping a bit means moving every later offset, or rows
  // would collide or stay empty.
  AddRun(r, first, {Flags(15, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
  // Bit 0x08 has no row, so 0x10 follows 0x04 directly and byte 18 takes seven rows, not eight.
  AddRun(r, first + 8, {Flags(18, {0x01, 0x02, 0x04, 0x10, 0x20, 0x40, 0x80})});
  AddRun(r, first + 15, {Flags(21, {0x01, 0x02, 0x04})});
  AddRun(r, first + 18, {Flags(22, {0x80, 0x40, 0x10, 0x08, 0x04, 0x02, 0x01})});
  AddRun(r, first + 25, {Flags(23, {0x80, 0x10, 0x08, 0x02, 0x01})});
  AddRun(r, first + 30, {Flags(24, {0x10, 0x08, 0x04, 0x02, 0x01})});
  AddRun(r, first + 35, {Flags(25, {0x20, 0x10, 0x02, 0x01})});
  AddRun(r, first + 39, {Flags(26, {0x04, 0x02, 0x01})});
  AddRun(r, first + 42, {Flags(27, {0x40, 0x20, 0x10, 0x02, 0x01})});
  AddRun(r, first + 47, {Flags(28, {0x02, 0x01})});
  AddRun(r, first + 49, {Flags(29, {0x40, 0x20, 0x04, 0x02, 0x01})});
}

// The lambda fills the table once, on the first call. Later calls return a reference to the same
// vector, which lives until the program ends.
const std::vector<RowBlock>& Me797Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMotronicEngineRows(r);
    AddRun(r, 13,
           {B(46).Minus(85), W(48).Over(10), B(50).Times(5).Over(255), W(51),
            B(53).Times(5).Over(255), B(54), B(55).Times(5).Over(255), B(56).Times(5).Over(255),
            B(57).Times(100).Over(255), B(58).Times(5).Over(255)});
    // ForEachPosition puts each listed position in place of the 0 in B(0) and takes one row for
    // each, so bytes 60 to 62 fill rows 24 to 26 and byte 63 lands in row 27. W(88) is shifted
    // after scaling: 0 gives -1536 and 0xFFFF gives 3072.15 - 1536 = 1536.15.
    AddRun(r, 23,
           {B(59).Times(5).Over(255), ForEachPosition({60, 61, 62}, B(0).Times(100).Over(256)),
            B(63), B(66).Over(10), B(67).Over(10), B(68).Over(2).Sub(64),
            W(69).Scale(140.51L).Over(65535), W(71).Scale(1280.03L).Over(65535),
            W(73).Scale(1280.03L).Over(65535), ForEachPosition({75, 76, 77, 78}, B(0).Scale(0.75L)),
            B(81).Times(2).Over(255), B(83).Times(5).Over(255), B(84).Times(5).Over(255),
            B(87).Times(2).Over(255), W(88).Scale(3072.15L).Over(65535).Sub(1536),
            W(90).Scale(3072.15L).Over(65535), B(92).Scale(0.75L).Sub(48),
            B(93).Times(100).Over(255), SB255(94).Scale(99.3L).Over(128),
            SB255(95).Scale(99.3L).Over(128), B(96).Times(100).Over(256),
            SB255(97).Times(1524).Over(128), B(98).Scale(0.5L).Over(255),
            SB255(99).Times(2540).Over(128), W(108)});
    // W(108) fills row 52, so the status bits take rows 53 to 106.
    AddMotronicStatusRows(r, 53);
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

// Row 13 is a scaled word here, where the other two Motronic tables have byte 46 minus 85, so
// formulas can't be carried over by row number.
const std::vector<RowBlock>& M797MafBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMotronicEngineRows(r);
    // Dividing by 65536 keeps the largest word just below the factor: 0xFFFF gives 65535 * 59997 /
    // 65536, about 59996.08.
    AddRun(r, 13,
           {W(46).Times(59997).Over(65536), W(50).Over(10), B(52), B(53).Times(5).Over(255),
            W(55).Times(100).Over(65536), B(58).Scale(0.39L), B(59).Scale(0.39L),
            B(62).Scale(2.56L), B(66).Over(10), B(67).Over(10)});
    AddRun(r, 23,
           {B(68).Over(2).Sub(64), W(72).Scale(140.62L).Over(65536), W(74).Scale(0.02L),
            W(76).Scale(0.02L)});
    // Zero or negative: 0 - b * 0.75.
    AddRun(r, 27, {ForEachPosition({78, 79, 80, 81}, B(0).Times(-1).Scale(0.75L)),
                   B(84).Scale(1.99L).Over(255),
                   B(86).Times(5).Over(255),
                   B(87).Times(5).Over(255),
                   B(90).Scale(1.99L).Over(255)});
    // A 16-bit value over 255.
    AddRun(r, 35, {W(92).Scale(11.95L).Over(255), B(96).Scale(0.75L).Sub(48), W(97).Scale(0.025L)});
    AddMotronicStatusRows(r, 38);
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& M797MapBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMotronicEngineRows(r);
    // Steps apply from left to right. In row 26 a byte of 128 gives 0 * 13 / 16 + 1 = 1 and a byte
    // of 0 gives -104 + 1 = -103; row 28 has the same slope without the final 1.
    AddRun(r, 13, {B(46).Minus(85),
                   B(48).Times(5).Over(255),
                   B(49),
                   B(53).Times(5).Over(255),
                   B(54),
                   B(55).Times(100).Over(255),
                   B(62).Times(100).Over(255),
                   W(66).Over(2560),
                   B(68).Over(2).Sub(64),
                   ForEachPosition({78, 79, 80, 81}, B(0).Times(191).Over(255)),
                   B(84).Minus(128).Times(13).Over(16).Add(1),
                   B(86).Scale(1.275L).Over(255),
                   B(90).Minus(128).Times(13).Over(16)});
    // Two bytes with separate weights, not a plain word: (b97 * 256 + b98 * 1533) / 65535. The row
    // carries its own number, 29, and so is appended without AddRun.
    r.push_back(WeightedPair97Row(29));
    AddMotronicStatusRows(r, 30);
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

// ---- Delphi MT20U --------------------------------------------------------------------------------

// Answer 61 01 of both versions, which differ only in the temperature rows 4 and 5.
RowBlock Mt20uBlock(RowFormula row4, RowFormula row5) {
  std::vector<RowFormula> r;
  AddRun(r, 0, {B(2),
                B(9).Times(94).Over(255).Add(10.4L),
                B(11).Scale(4.98L).Over(255),
                B(10).Over(10)});
  // These rows bring their own numbers, so a caller has to build them as rows 4 and 5, the gap
  // between the runs starting at 0 and 6.
  r.push_back(row4);
  r.push_back(row5);
  AddRun(r, 6,
         {B(15).Scale(179.3L).Over(255).Sub(90), B(17).Times(20), B(23).Scale(4.98L).Over(255),
          B(24).Times(100).Over(255), B(25), W(26), W(28).Times(2).Over(255), B(30),
          B(32).Times(3187).Over(255), B(33).Scale(1.127L).Over(255)});
  AddRun(r, 16,
         {B(35), B(36).Over(128), B(37), B(38).Times(99).Over(255), B(39).Over(10),
          B(56).Scale(94.3L).Over(255).Add(10.4L), W(57), B(68).Scale(99.6L).Over(255),
          B(73).Scale(1.8L), B(16).Scale(179.1L).Over(255).Sub(90)});
  AddRun(r, 26,
         {B(18).Scale(4.972L).Over(255),
          ForEachPosition({19, 20, 21, 22}, B(0).Scale(89.61L).Over(255))});
  // 0 or 1, unlike the status bits of the Motronic controllers.
  AddRun(r, 31, {Bit(43, 6),
                 B(72).Scale(94.3L).Over(255).Add(10.4L),
                 B(34).Over(128),
                 B(69).Scale(1.127L).Over(255)});
  return Local(0x01, std::move(r));
}

const std::vector<RowBlock>& Mt20uV1Blocks() {
  static const std::vector<RowBlock> blocks = {
      Mt20uBlock(Row(4, B(12).Scale(191.2L).Over(255).Sub(40)),
                 Row(5, B(14).Scale(191.2L).Over(255).Sub(40))),
  };
  return blocks;
}

// Differs from the first version in the slope only: a byte of 255 gives 151 - 40 = 111 here and
// 191.2 - 40 = 151.2 there, while 0 gives -40 in both.
const std::vector<RowBlock>& Mt20uV2Blocks() {
  static const std::vector<RowBlock> blocks = {
      Mt20uBlock(Row(4, B(12).Times(151).Over(255).Sub(40)),
                 Row(5, B(14).Times(151).Over(255).Sub(40))),
  };
  return blocks;
}

// The MT20U types that the engine asks with "19 DA FF 00" answer 59 with a count; the others
// answer 58.
constexpr AnswerRoute Mt20uRoutes[] = {
    {0x59, ListCodes59Counted}, {0x61, ReadRowBlocks}, {0x58, ListCodes58NoEmptyLine}};

}  // namespace

std::span<const RegisteredDecoder> ChinaEngineDecoders() {
  // Static because the returned span owns nothing and must still point at live entries after the
  // call.
  static const std::array<RegisteredDecoder, 5> decoders = {{
      {{1090, 1290, 1390, 1490}, "DecodeChinaMe797", BlocksAndCodes58Routes, Me797Blocks()},
      {{1091, 1291, 1391, 1491}, "DecodeChinaM797Maf", BlocksAndCodes58Routes, M797MafBlocks()},
      {{1092, 1292, 1392, 1492}, "DecodeChinaM797Map", BlocksAndCodes58Routes, M797MapBlocks()},
      {{1000, 1093, 1293, 1393, 1493}, "DecodeChinaMt20uV1", Mt20uRoutes, Mt20uV1Blocks()},
      {{1094, 1294, 1394, 1494}, "DecodeChinaMt20uV2", Mt20uRoutes, Mt20uV2Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
