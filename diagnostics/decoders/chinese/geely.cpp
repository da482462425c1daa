/*
 * Describes four controller types as row tables and pairs each with the routes that pick a handler
 * by the answer's first byte. The tables are function-local statics: the first call to
 * GeelyDecoders builds them, and the references stay valid until the program ends. Types 1200,
 * 1201 and 1210 read their rows from answer 61 01, while 1202 gets its rows from answers 62, one
 * identifier at a time.
 */
#include "diagnostics/decoders/chinese/geely.h"

#include <array>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// Rows 0-31 come from three adjoining runs of 3, 9 and 20 rows. Adding an entry inside a run moves
// the later rows of that run, so the next run's start must move too.
const std::vector<RowBlock>& M797Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, {W(34).Over(4), B(38), B(33).Scale(0.07L)});
    // This controller's signed byte turns negative only above 128: 0x80 stays 128.
    AddRun(r, 3, {SB256gt(39).Scale(0.22L),
                  B(41).Minus(40),
                  B(40).Scale(0.02L),
                  B(36).Times(10),
                  B(37).Times(10),
                  W(50).Over(10),
                  B(67).Scale(0.1L),
                  B(66).Scale(0.1L),
                  B(68).Scale(0.5L).Sub(64)});
    // 191.25 - b * 0.75 - 191.25: from 0 down to -191.25, never positive.
    AddRun(r, 12, {ForEachPosition({78, 79, 80, 81}, B(0).Scale(-0.75L)),
                   B(84).Scale(1.99L).Over(255),
                   B(90).Scale(1.99L).Over(255),
                   W(92).Scale(11.95L).Over(255),
                   B(86).Scale(0.02L),
                   B(87).Scale(0.02L),
                   B(96).Scale(0.75L).Sub(48),
                   W(97).Scale(0.025L),
                   W(74).Scale(0.02L),
                   W(76).Scale(0.02L),
                   W(72).Scale(0.54L).Over(255),
                   B(52),
                   B(53).Scale(0.02L),
                   W(56).Scale(0.39L).Over(255),
                   B(58).Scale(0.39L),
                   B(59).Scale(0.39L),
                   B(62).Scale(2.56L)});
    // The block matches only local identifier 01; an answer 61 02 writes no rows.
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mt20u2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(19).Scale(94.41L).Over(255).Add(10.35L), B(20).Over(10), B(22).Minus(40),
            B(24).Minus(40), B(25).Scale(0.703125L).Sub(90), B(38), W(39), W(41).Scale(0.0078125L),
            B(45).Scale(12.5L), B(86).Scale(0.5L * 3.6L)});
    // Row 10 is a signed 32-bit number, high byte first, from bytes 65-68: FF FF FF FF is -1 and
    // gives -0.1, while 00 00 01 00 gives 25.6.
    AddRun(r, 10,
           {L32(65).Scale(0.1L), W(70), B(52).Scale(0.1L),
            B(69).Scale(94.41L).Over(255).Add(10.35L), B(80).Scale(99.61L).Over(255),
            B(81).Scale(0.75L).Sub(40), W(87).Scale(3.98L).Over(255).Add(200),
            W(89).Scale(133693.44L).Over(255), B(91).Times(4).Over(255).Sub(1.5L),
            W(93).Scale(1.99L * 3.6L).Over(255)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& DelphiMt20Blocks() {
  static const std::vector<RowBlock> blocks = Mt20IdentifierBlocks(Mt20Build::Geely);
  return blocks;
}

// The values lie three bytes apart, the last at byte 13, so an answer of 14 bytes covers the
// table.
const std::vector<RowBlock>& AbsMk70Blocks() {
  static const std::vector<RowBlock> blocks = {Local(0x01, Run(0, {B(4), B(7), B(10), B(13)}))};
  return blocks;
}

}  // namespace

// The array size must follow the number of entries. The span points into the static array and so
// outlives the call.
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
