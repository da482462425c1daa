/*
 * Describes how the single large answer of six Opel engine types, 2300 to 2305, is split into
 * rows. Each type has a function that appends runs of expressions in row order, wraps them with
 * Answer01 into one block for identifier 01, and keeps the result in a static table. The three
 * Multec types draw on a shared expression list, while the Simtec types spell out their own.
 * OpelDecoders pairs each type number with its table. As all six answer under the same identifier,
 * only the type number decides which layout is applied.
 */
#include "diagnostics/decoders/european/opel.h"

#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/common/row_runs.h"

namespace kovir {

namespace {

// Every Opel engine sends its whole parameter set in one answer 61 01. The Multec engines centre
// their signed byte b16 about 0x7F/0x80 (both give 0); the Simtec engines take a byte less 254
// and a word less 65534 from 0x80 and 0x8000 up.
constexpr RowBranches MultecCentredB16 = {B(16).Minus(127).Times(90).Over(127),
                                          B(16).Minus(128).Times(90).Over(127)};

// The Multec-H expressions of rows 0-49, which the Multec-F and Multec-U reuse row for row.
const std::vector<RowFormula>& MultecExpressions() {
  // The lambda lets the list be filled in steps and still be const; it runs once, on the first
  // call.
  static const std::vector<RowFormula> expressions = [] {
    std::vector<RowFormula> e;
    // The second argument of AddRun is the row of the first expression, so each run must start
    // where the one before ended. Rows 3 and 4 read the same b13 in opposite directions: 0 gives
    // -40 and 5, 255 gives 151 and 0. Row 7 takes the first branch below 128, so b16 = 0 gives
    // -90, and the second from 128 up, so 255 gives 90.
    AddRun(e, 0,
           {B(10).Times(5).Over(255), B(10).Scale(0.94L).Over(255).Add(0.1L), B(11).Over(10),
            B(13).Times(191).Over(255).Add(-40), B(13).Times(5).Over(255).SubtractedFrom(5),
            B(14).Times(5).Over(255), B(15).Times(191).Over(255).Add(-40),
            B(16).IfBelow(128, MultecCentredB16), B(17).Times(100).Over(255), B(19)});
    AddRun(e, 10,
           {B(20).Times(90).Over(255), B(21).Times(90).Over(255), B(22).Times(90).Over(255),
            B(23).Times(90).Over(255), B(24).Scale(4.98L).Over(255), B(25).Times(100).Over(255),
            B(26).Times(263).Over(255), B(27).Times(6375).Over(255), B(28).Scale(21.7L).Over(255),
            B(29)});
    AddRun(e, 20,
           {B(30).Times(3188).Over(255), B(31).Times(3188).Over(255), B(32).Scale(1.129L).Over(255),
            B(33), B(34), B(35), B(38).Over(10), B(39).Times(100).Over(255),
            B(40).Times(100).Over(255), B(50).Times(5).Over(255)});
    AddRun(e, 30,
           {Flag(41, 0x01), Flag(41, 0x02), Flag(41, 0x04), Flag(41, 0x08), Flag(41, 0x10),
            Flag(41, 0x20), Flag(41, 0x40), Flag(42, 0x01), Flag(42, 0x04), Flag(42, 0x08)});
    // Row 46 is the last one taken from b43 and rows 47 to 49 read b44. The other two Multec types
    // stop copying at 46 and add their own bits of b44, so a row inserted before this point also
    // shifts their copies.
    AddRun(e, 40,
           {Flag(42, 0x40), Flag(43, 0x04), Flag(43, 0x08), Flag(43, 0x10), Flag(43, 0x20),
            Flag(43, 0x40), Flag(43, 0x80), Flag(44, 0x01), Flag(44, 0x02), Flag(44, 0x04)});
    return e;
  }();
  return expressions;
}

// Wraps a finished row list as the only block of a table, since these engines put everything under
// identifier 01.
std::vector<RowBlock> Answer01(std::vector<RowFormula> rows) {
  return {Local(0x01, std::move(rows))};
}

// Multec-H: rows 0-49.
const std::vector<RowBlock>& Engine2300Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The last two arguments are the first and last expression to copy, both included, so 0 to 49
    // gives 50 rows.
    AddRun(r, 0, MultecExpressions(), 0, 49);
    return Answer01(r);
  }();
  return blocks;
}

// Multec-F: the Multec-H rows 0-46 and four bits of b44.
const std::vector<RowBlock>& Engine2301Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, MultecExpressions(), 0, 46);
    // Rows 47 to 50 test bits 0x01, 0x04, 0x10 and 0x40, so row 48 differs from Multec-H, where it
    // shows 0x02.
    AddRun(r, 47, {Flag(44, 0x01), Flag(44, 0x04), Flag(44, 0x10), Flag(44, 0x40)});
    return Answer01(r);
  }();
  return blocks;
}

// Multec-U: the Multec-H rows without the two of b13, one row of b18, and one bit of b44.
const std::vector<RowBlock>& Engine2302Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, MultecExpressions(), 0, 2);
    AddRun(r, 3, {B(18).Times(51).Over(255)});
    // Expressions 3 and 4 are left out and one row is put in their place, so from here each row is
    // one below its Multec-H number: expression 5 lands in row 4 and expression 46 in row 45,
    // which makes 46 the next free row.
    AddRun(r, 4, MultecExpressions(), 5, 46);
    AddRun(r, 46, {Flag(44, 0x40)});
    return Answer01(r);
  }();
  return blocks;
}

// Simtec 7.0: rows 0-42.
const std::vector<RowBlock>& Engine2303Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Two rows each come from b13 and b14, one rising and one falling. With b13 = 0, row 2 is 0
    // and row 3 is 140; with b13 = 255 they are 5 and 140 - 180 = -40.
    AddRun(r, 0,
           {W(10).Times(7008).Over(65535), B(12).Over(10), B(13).Times(5).Over(255),
            B(13).Times(180).Over(255).SubtractedFrom(140), B(14).Times(5).Over(255),
            B(14).Times(243).Over(255).SubtractedFrom(205), B(15).Times(96).Over(255).Add(-24),
            B(16).Times(96).Over(255), B(17).Times(96).Over(255), B(18).Times(96).Over(255)});
    // Row 13 divides a word by 256, which makes b22 the whole part and b23 the fraction: 0x0180
    // gives 1.5. Rows 17 and 18 are signed bytes, where 0x7F is 127, 0x80 is -126 and 0xFF is 1.
    AddRun(r, 10,
           {B(19).Times(96).Over(255), B(20).Scale(4.98L).Over(255), B(21).Times(8160).Over(255),
            W(22).Over(256), B(24), B(25), B(26), SB254(27), SB254(28),
            B(29).Times(4080).Over(255)});
    // Rows do not follow byte order: the measured values up to b43 come first, and the flags of
    // b34 to b37 follow from row 27 on.
    AddRun(r, 20,
           {B(30).Scale(4.98L).Over(255), B(31), B(32).Times(100).Over(255), B(38),
            B(39).Times(100).Over(255), B(41).Times(100).Over(255), B(43).Times(100).Over(255),
            Flag(34, 0x01), Flag(34, 0x04), Flag(34, 0x08)});
    AddRun(r, 30, {Flag(34, 0x10), Flag(34, 0x20), Flag(34, 0x80)});
    AddRun(
        r, 33,
        {Flag(35, 0x01), Flag(35, 0x02), Flag(35, 0x04), Flag(35, 0x10), Flag(35, 0x80)});
    AddRun(r, 38, {Flag(36, 0x01), Flag(36, 0x08), Flag(37, 0x01), Flag(37, 0x02), Flag(37, 0x08)});
    return Answer01(r);
  }();
  return blocks;
}

// SimTec 56.5: rows 0-40.
const std::vector<RowBlock>& Engine2304Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {W(10).Times(8192).Over(65535), B(12).Over(10), B(13).Times(191).Over(255).Add(-48),
            B(14).Times(191).Over(255).Add(-48), B(15).Times(96).Over(255).Add(-24),
            B(16).Times(48).Over(255), B(17).Times(48).Over(255), B(18).Times(48).Over(255),
            B(19).Times(48).Over(255), W(21)});
    AddRun(r, 10,
           {W(23).Scale(209.8L).Over(65535), B(25), B(27), B(29).Times(100).Over(255), SB254(31),
            SB254(33), W(35), B(37).Scale(4.98L).Over(255), B(38), B(39).Times(100).Over(255)});
    // Rows 24 to 29 scale b67 to b72 alike at 0.02 per count, so 50 gives 1.
    AddRun(r, 20,
           {B(40).Times(100).Over(255), B(48), B(49).Times(100).Over(255),
            B(50).Times(100).Over(255), B(67).Scale(5.1L).Over(255), B(68).Scale(5.1L).Over(255),
            B(69).Scale(5.1L).Over(255), B(70).Scale(5.1L).Over(255), B(71).Scale(5.1L).Over(255),
            B(72).Scale(5.1L).Over(255)});
    AddRun(r, 30,
           {Flag(41, 0x04), Flag(41, 0x08), Flag(42, 0x04), Flag(43, 0x10), Flag(43, 0x20),
            Flag(43, 0x40), Flag(43, 0x80), Flag(46, 0x04), Flag(46, 0x20), Flag(47, 0x02)});
    // b74 is the highest byte this table reads, well past the other flags, which end at b47.
    AddRun(r, 40, {Flag(74, 0x01)});
    return Answer01(r);
  }();
  return blocks;
}

// Simtec 7.1: rows 0-69.
const std::vector<RowBlock>& Engine2305Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Row 4 applies its factor after the signed reading, so 0x80 gives -126 * 0.2 = -25.2.
    AddRun(r, 0,
           {B(34).Scale(25.9L).Over(255), W(35).Over(4), B(38).Times(3188).Over(255),
            B(39).Over(10), SB254(40).Scale(0.2L), B(41).Times(5).Over(255), B(42).Add(-40),
            B(43).Times(5).Over(255), B(44).Add(-40), B(46).Times(5).Over(255)});
    AddRun(r, 10,
           {W(47).Times(2357).Over(65535), B(51).Times(5).Over(255), B(52).Times(5).Over(255),
            B(54).Times(100).Over(255), B(55).Times(5).Over(255), B(56).Times(5).Over(255),
            B(58).Times(100).Over(255), B(64).Scale(10.36L).Over(255), B(67).Over(10),
            B(68).Over(10)});
    // Row 20 is centred on 128: 0 gives -64, 128 gives 0 and 255 gives 63.5. Row 27 scales a
    // signed byte so that 127 gives 50.
    AddRun(
        r, 20,
        {B(69).Over(2).Add(-64), B(71).Times(5100).Over(255), W(75).Over(205), B(79), B(80), B(81),
         B(82), SB254(85).Times(50).Over(127), B(87).Times(5).Over(255), B(88).Times(5).Over(255)});
    // Rows 31 and 32 do the same for signed words, where 32767 gives 50. Rows 34 and 35 each test
    // two bits of b11 at once, so row 34 can be 0, 1, 16 or 17.
    AddRun(r, 30,
           {B(97), SW65534(98).Times(50).Over(32767), SW65534(104).Times(50).Over(32767),
            SB254(106).Times(50).Over(127), Flag(11, 0x11), Flag(11, 0x88), Flag(22, 0x01),
            Flag(22, 0x02), Flag(23, 0x02), Flag(23, 0x04)});
    AddRun(r, 40,
           {Flag(23, 0x01), Flag(23, 0x40), Flag(24, 0x04), Flag(24, 0x20), Flag(24, 0x10),
            Flag(24, 0x08), Flag(25, 0x02), Flag(25, 0x04), Flag(26, 0x10), Flag(26, 0x20)});
    // Wider masks keep their bits in place: b28 = 0x21 gives 1 in row 53 and 32 in row 54. Rows 56
    // and 57 split b30 between them, so 0x05 gives 1 and 4.
    AddRun(r, 50,
           {Flag(26, 0x01), Flag(26, 0x02), Flag(27, 0x01), Flag(28, 0x03), Flag(28, 0x30),
            Flag(29, 0x07), Flag(30, 0x01), Flag(30, 0xFE)});
    AddRun(
        r, 58,
        {Flag(32, 0x08), Flag(32, 0x10), Flag(32, 0x07), Flag(32, 0x40), Flag(32, 0x80)});
    // Rows 64 to 69 show single bits of b11, four of which also feed rows 34 and 35, so a change
    // to how b11 is read touches both places.
    AddRun(r, 63, {Flag(10, 0x02),
                   Flag(11, 0x01),
                   Flag(11, 0x08),
                   Flag(11, 0x10),
                   Flag(11, 0x20),
                   Flag(11, 0x40),
                   Flag(11, 0x80)});
    return Answer01(r);
  }();
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> OpelDecoders() {
  // A type paired with the wrong table would still accept its 61 01 answer and fill the rows with
  // other values, so number, name and table have to be kept in step. The list is static because
  // the returned span points into it.
  static const std::vector<RegisteredDecoder> decoders = {
      {{2300}, "DecodeOpelEngine2300", BlocksAndCodes58Routes, Engine2300Blocks()},
      {{2301}, "DecodeOpelEngine2301", BlocksAndCodes58Routes, Engine2301Blocks()},
      {{2302}, "DecodeOpelEngine2302", BlocksAndCodes58Routes, Engine2302Blocks()},
      {{2303}, "DecodeOpelEngine2303", BlocksAndCodes58Routes, Engine2303Blocks()},
      {{2304}, "DecodeOpelEngine2304", BlocksAndCodes58Routes, Engine2304Blocks()},
      {{2305}, "DecodeOpelEngine2305", BlocksAndCodes58Routes, Engine2305Blocks()},
  };
  return decoders;
}

}  // namespace kovir
