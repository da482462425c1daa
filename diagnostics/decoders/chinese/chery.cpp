/*
 * Describes, as constant tables, how the diagnostic answers of a family of vehicle control units
 * become numbered rows of values. Each builder assembles a list of blocks, where a block ties one
 * local identifier of a 61 answer to the formulas that fill its rows, and CheryDecoders registers
 * these lists under unit type numbers with one shared set of routes. Positions count from the
 * start of the answer: byte 0 is 61 and byte 1 the identifier, so data begins at byte 2. Within a
 * type the rows run from 0 without gaps, and a formula inserted into a run shifts the rows behind
 * it.
 */
#include "diagnostics/decoders/chinese/chery.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// Answers 61 ids[0], ids[1], ... fill rows first, first + 1, ... with one formula each.
void AddPerIdentifier(std::vector<RowBlock>& blocks, int firstRow,
                      std::initializer_list<std::uint8_t> ids, const RowFormula& formula) {
  // The counter is a by-value copy, so the caller's numbering does not advance and the next call
  // has to name its own first row. For example, {0x2D, 0x2E, 0x2F} from row 12 takes rows 12, 13
  // and 14, and the following call starts at 15. The order of the list decides the row, not the
  // size of the identifier.
  for (std::uint8_t id : ids) blocks.push_back(Local(id, {Row(firstRow++, formula)}));
}

// ---- Engine controllers that send every row in one 61 01 block --------------------------------

const std::vector<RowBlock>& TiggoDelphiBlocks() {
  // The lambda runs once, on the first call, and the finished list then lives until the program
  // ends, so the returned reference stays valid. C++ lets concurrent first callers wait for that
  // one run. The other builders use the same scheme or initialise the static directly.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Row order is not byte order: row 0 comes from byte 11 and row 1 from byte 10. The offset
    // applies after the scale, so for row 2 a byte of 0 gives -40 and 255 gives 191 - 40 = 151.
    AddRun(r, 0,
           {B(11).Scale(4.98L).Over(255), B(10).Over(10), B(12).Times(191).Over(255).Sub(40),
            B(14).Times(191).Over(255).Sub(40), B(15).Scale(179.3L).Over(255).Sub(90),
            B(23).Scale(4.98L).Over(255), B(24).Times(99).Over(255), B(25), W(26),
            W(28).Times(2).Over(255)});
    // Starts at 10 because the run above holds ten formulas; the two numbers have to be changed
    // together. In row 16 a byte of 0 gives 10.4 and 255 gives 94.3 + 10.4 = 104.7. The last row,
    // 17, needs bytes 58 and 59, so an answer must carry 60 bytes to fill the whole table.
    AddRun(r, 10,
           {B(30), B(31).Times(3187).Over(255), B(33).Scale(1.127L).Over(255), B(37),
            B(38).Times(99).Over(255), B(39).Scale(0.1L), B(56).Scale(94.3L).Over(255).Add(10.4L),
            W(58)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& A15Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Rows 2 to 5 alternate between two neighbouring bytes in swapped order: byte 41 comes before
    // 40, and 43 before 42. Sorting the list by position would exchange those rows.
    AddRun(r, 0,
           {W(34).Over(4), B(36).Times(10), B(41).Minus(40), B(40).Times(5).Over(255),
            B(43).Minus(40), B(42).Times(5).Over(255), B(53).Scale(4.98L).Over(255),
            B(55).Times(100).Over(255), B(48).Times(5).Over(255), B(49)});
    AddRun(r, 10, {W(66).Over(2560)});
    // Row 11 weighs bytes 97 and 98 separately, by 256 and 1533 over 65535, so an ordinary 16-bit
    // read cannot express it. The helper takes the row number itself and adds one row, which is
    // why the next run resumes at 12.
    r.push_back(WeightedPair97Row(11));
    // Rows 15 and 16 centre on 128 and differ by the final + 1: a byte of 128 gives 1 in row 15
    // and 0 in row 16, while a byte of 0 gives -104 + 1 = -103 and -104. The four positions 78 to
    // 81 take rows 18 to 21, so the flag after them lands in row 22.
    AddRun(r, 12, {B(86).Scale(1.275L).Over(255),
                   Flag(25, 0x10),
                   Flag(25, 0x01),
                   B(84).Minus(128).Times(13).Over(16).Add(1),
                   B(90).Minus(128).Times(13).Over(16),
                   B(68).Over(2).Sub(64),
                   ForEachPosition({78, 79, 80, 81}, B(0).Times(191).Over(255)),
                   Flag(29, 0x01),
                   Flag(22, 0x04),
                   B(62).Times(100).Over(255)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& A3A5Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The helper supplies rows 0 to 11, and the run below relies on that count by starting at 12.
    // Its second argument is the scale of row 1, taken from byte 33: a byte of 100 gives 6.5.
    AddA3A5LayoutRows(r, 0.065L);
    // The two ForEachPosition entries widen the run: bytes 60 to 62 fill rows 22 to 24 and bytes
    // 75 to 78 fill rows 31 to 34, so 21 entries end at row 37. The pairs from 69, 71 and 73
    // divide by 65536, not 65535, so a full pair stays just under the scale.
    AddRun(r, 12, {B(46).Minus(85),
                   B(45).Times(5).Over(255),
                   W(48).Over(10),
                   B(50).Times(5).Over(255),
                   W(51),
                   B(55).Times(5).Over(255),
                   B(56).Times(5).Over(255),
                   B(57).Times(100).Over(255),
                   B(58).Times(5).Over(255),
                   B(59).Times(5).Over(255),
                   ForEachPosition({60, 61, 62}, B(0).Times(100).Over(255)),
                   B(66).Over(10),
                   B(67).Over(10),
                   B(68).Over(2).Sub(64),
                   W(69).Scale(140.62L).Over(65536),
                   W(71).Scale(1310.7L).Over(65536),
                   W(73).Scale(1310.7L).Over(65536),
                   ForEachPosition({75, 76, 77, 78}, B(0).Scale(0.75L)),
                   B(83).Times(5).Over(255),
                   B(84).Times(5).Over(255),
                   B(93).Times(100).Over(255)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Qq6UaesBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // This formula is given no row number and fills row 0, which is why the flag run after it
    // begins at 1.
    r.push_back(B(2));
    // Eight flags of byte 15 fill rows 1 to 8, then seven of byte 18 fill rows 9 to 15. Mask 0x08
    // is absent from the second list and leaves no empty row: row 12 holds 0x10. Each flag keeps
    // its weight, so a set bit there reads 16, not 1.
    AddRun(r, 1, {AllFlagsLowestFirst(15), Flags(18, {0x01, 0x02, 0x04, 0x10, 0x20, 0x40, 0x80})});
    // The mask lists decide the start of the next run: three masks of byte 21 take rows 16 to 18
    // and seven of byte 22 take 19 to 25, hence 26 below. With 0x20 left out, row 24 holds 0x40.
    AddRun(r, 16,
           {Flags(21, {0x01, 0x02, 0x04}), Flags(22, {0x01, 0x02, 0x04, 0x08, 0x10, 0x40, 0x80})});
    AddRun(r, 26,
           {Flags(23, {0x01, 0x02, 0x08, 0x10, 0x80}), Flags(24, {0x01, 0x02, 0x04, 0x08, 0x10})});
    AddRun(r, 36,
           {Flags(25, {0x01, 0x02, 0x10, 0x20}), Flags(26, {0x01, 0x02, 0x04}),
            Flags(27, {0x01, 0x02, 0x10, 0x20, 0x40})});
    // Flags end at row 54; from row 55 on the table holds scaled values. Two masks and five masks
    // make rows 48 to 54, so adding a mask here would push each measured value down by one row
    // unless the later starts move too.
    AddRun(r, 48,
           {Flags(28, {0x01, 0x02}), Flags(29, {0x01, 0x02, 0x04, 0x20, 0x40}),
            B(33).Scale(17.88L).Over(255), W(34).Over(4), B(36).Times(10)});
    // The signed byte of row 60 counts x - 255 from 128 up, so 0xFF reads as 0 and 0x80 as -127.
    // Over 128 that gives -127 * 27.56 / 128, about -27.3, and the negative end does not quite
    // reach the full scale.
    AddRun(r, 58,
           {B(37).Times(10), B(38), SB255(39).Scale(27.56L).Over(128), B(40).Scale(4.98L).Over(255),
            B(41).Minus(40), B(42).Scale(4.98L).Over(255), B(43).Minus(40), B(44).Minus(40),
            B(45).Scale(4.98L).Over(255), W(48).Over(10)});
    // Several divisors stand side by side here and are not interchangeable: row 72 and rows 75 to
    // 77 divide by 256, others by 255, 128 or 65535. Rows 85 to 88 run from -191.25 for a byte of
    // 0 up to 0 for 255, as 255 * 0.75 = 191.25. Row 101 is worth 6 per count, since 393210 /
    // 65535 = 6, and needs bytes 108 and 109.
    AddRun(r, 68,
           {B(50).Scale(4.98L).Over(255), W(51), B(55).Scale(4.98L).Over(255),
            B(56).Scale(4.98L).Over(255), B(57).Times(100).Over(256), B(58).Scale(4.98L).Over(255),
            B(59).Scale(4.98L).Over(255), ForEachPosition({60, 61, 62}, B(0).Times(100).Over(256)),
            B(63), B(66).Over(10), B(67).Over(10), B(68).Over(2).Sub(64),
            W(69).Scale(140.08L).Over(65535), W(71).Scale(1279.96L).Over(65535),
            W(73).Scale(1279.96L).Over(65535),
            ForEachPosition({75, 76, 77, 78}, B(0).Scale(0.75L).Sub(191.25L)),
            B(81).Times(2).Over(255), B(83).Times(5).Over(255), B(84).Times(5).Over(255),
            B(87).Times(2).Over(255), W(90).Scale(3060.03L).Over(65535), B(92).Scale(0.75L).Sub(48),
            B(93).Times(1530).Over(255), SB255(94).Scale(99.06L).Over(128),
            SB255(95).Scale(99.06L).Over(128), SB255(97).Times(1524).Over(128),
            B(98).Scale(0.5L).Over(255), SB255(99).Times(2540).Over(128),
            W(108).Times(393210).Over(65535)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Qq6SiemensBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Rows 2 and 4 range from -49 for a byte of 0 to 191 - 49 = 142 for 255. The 16-bit rows of
    // this table take the high byte first, unlike the 1409 to 1411 tables, which read many of the
    // same quantities low byte first.
    AddRun(r, 0,
           {B(2).Scale(25.9L).Over(255), B(4).Scale(4.9L).Over(255),
            B(5).Times(191).Over(255).Sub(49), B(6).Scale(4.9L).Over(255),
            B(7).Times(191).Over(255).Sub(49), B(8).Scale(4.9L).Over(255),
            B(12).Scale(4.9L).Over(255), W(15).Times(5434).Over(65535), B(20), W(21)});
    // Rows 16 and 17 are signed 16-bit values over 32767, so the negative end slightly overshoots:
    // 0x8000 in row 16 gives -32768 * 100 / 32767, about -100.003. 0xFFFF gives -100 / 32767.
    AddRun(r, 10,
           {W(23), W(28).Scale(20.302L).Over(65535), W(30).Scale(20.302L).Over(65535),
            W(44).Scale(262.14L).Over(65535), B(57).Scale(99.6L).Over(255), B(58),
            SW(59).Times(100).Over(32767), SW(61).Times(50).Over(32767), B(65),
            W(71).Scale(7.99L).Over(65535)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& B11DelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Byte 10 feeds two rows: row 0 scales it to 0 to 5, row 1 turns the same reading into 10.35
    // to 104.4. The whole table is one run, so an inserted formula renumbers the rest up to row
    // 40. The position lists fill rows 9 to 12 and 22 to 25. Rows 7 and 20 are steps of 20 and
    // 12.5 per count, from 5100 / 255 and 3187.5 / 255.
    AddRun(r, 0, {B(10).Times(5).Over(255),
                  B(10).Scale(94.05L).Over(255).Add(10.35L),
                  B(11).Over(10),
                  B(13).Scale(191.2L).Over(255).Sub(40),
                  B(15).Scale(191.2L).Over(255).Sub(40),
                  B(16).Scale(179.1L).Over(255).Sub(90),
                  B(17).Scale(179.1L).Over(255).Sub(90),
                  B(18).Times(5100).Over(255),
                  B(19).Times(4972).Over(255),
                  ForEachPosition({20, 21, 22, 23}, B(0).Scale(89.61L).Over(255)),
                  B(24).Scale(4.972L).Over(255),
                  B(25).Scale(99.6L).Over(255),
                  B(26),
                  W(27),
                  W(29).Scale(511.1L).Over(65535),
                  B(31),
                  B(32).Scale(99.6L).Over(255),
                  B(33).Scale(3187.5L).Over(255),
                  B(34).Scale(1.122L).Over(255),
                  ForEachPosition({35, 36, 37, 38}, B(0)),
                  B(39).Scale(99.6L).Over(255),
                  B(40).Over(10),
                  B(41).Scale(99.6L).Over(255),
                  B(42).Scale(99.6L).Over(255),
                  B(48).Scale(179.1L).Over(255).Sub(90),
                  B(49).Times(4972).Over(255),
                  B(52).Times(4972).Over(255),
                  B(57).Scale(94.05L).Over(255).Add(10.35L),
                  W(58),
                  B(62).Scale(191.2L).Over(255).Sub(40),
                  B(63).Scale(191.2L).Over(255).Sub(40),
                  B(68).Scale(99.45L).Over(255),
                  B(70).Scale(1.096L).Over(255),
                  B(73).Scale(94.05L).Over(255).Add(10.35L),
                  B(74).Scale(410.3L).Over(255)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& UaesBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The layout resembles the 1405 table without its flag rows, but the constants differ: the
    // signed byte of row 6 divides by 127 here, so 0x80, read as -127, gives exactly -27.56.
    AddRun(r, 0,
           {B(2), B(32).Scale(17.88L).Over(255), W(34).Over(4), B(36).Times(10), B(37).Times(10),
            B(38), SB255(39).Scale(27.56L).Over(127), B(40).Scale(4.97L).Over(255), B(41).Minus(40),
            B(42).Scale(4.97L).Over(255)});
    AddRun(r, 10,
           {B(43).Minus(40), B(44).Minus(40), B(45).Scale(4.97L).Over(255), W(48).Over(10),
            B(50).Scale(4.97L).Over(255), W(51).Over(10), B(54).Scale(4.97L).Over(255),
            B(55).Scale(4.97L).Over(255), B(56).Scale(99.6L).Over(255),
            B(57).Scale(4.97L).Over(255)});
    // The list of three positions fills rows 21 to 23, which brings the last pair, from byte 73,
    // to row 30 and makes the next run start at 31.
    AddRun(r, 20,
           {B(58).Scale(4.97L).Over(255),
            ForEachPosition({60, 61, 62}, B(0).Scale(99.6L).Over(255)), B(63), B(66).Over(10),
            B(67).Over(10), B(68).Over(2).Sub(64), B(69).Scale(140.6L).Over(255),
            W(71).Times(1277).Over(65535), W(73).Times(1277).Over(65535)});
    // Zero or negative: 0 - b * 191.2 / 255.
    AddRun(r, 31, {ForEachPosition({75, 76, 77, 78}, B(0).Times(-1).Scale(191.2L).Over(255)),
                   B(81).Scale(1.99L).Over(255),
                   B(83).Times(5).Over(255),
                   B(84).Times(5).Over(255),
                   B(87).Scale(1.99L).Over(255),
                   W(91).Times(3060).Over(65535),
                   B(93).Scale(191.2L).Over(255).Sub(48),
                   B(94).Times(1530).Over(255),
                   SB255(95).Times(100).Over(127),
                   SB255(96).Times(100).Over(127),
                   B(97).Scale(99.6L).Over(255),
                   SB255(98).Times(1524).Over(127),
                   B(99).Scale(0.51L).Over(255)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

// The Siemens and Troitec controllers send their pairs low byte first. Their signed pairs count
// from 32768 down like any 16-bit two's-complement value; only the scale is over 32728.
RowFormula SiemensSignedRow(int row, int k, std::int64_t range) {
  // The divisor lies below the largest 16-bit magnitude, so results can pass the nominal range a
  // little: with range 100, 0x7FFF gives 32767 * 100 / 32728, about 100.12, and 0x8000 about
  // -100.12. The row number is already bound in, so callers append the result directly instead of
  // placing it in a run.
  return Row(row, SWL(k).Times(range).Over(32728));
}

const std::vector<RowBlock>& Qq3Siemens372Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Follows the 1406 table closely, but row 6 reads byte 11 where that one reads byte 12, and
    // the 16-bit rows take the low byte first: bytes 34 12 mean 0x1234.
    AddRun(r, 0,
           {B(2).Scale(25.9L).Over(255), B(4).Scale(4.896L).Over(255),
            B(5).Scale(191.5L).Over(255).Sub(49), B(6).Scale(4.896L).Over(255),
            B(7).Scale(191.5L).Over(255).Sub(49), B(8).Scale(4.896L).Over(255),
            B(11).Scale(4.896L).Over(255), WL(15).Times(5432).Over(65535), B(20), WL(21)});
    AddRun(r, 10,
           {WL(23), WL(28).Scale(32.03L).Over(65535), WL(30).Scale(32.03L).Over(65535),
            WL(44).Scale(262.1L).Over(65535), B(57).Scale(99.6L).Over(255), B(58)});
    // These two rows sit between runs, so their numbers are written out: six formulas from row 10
    // end at 15, and the run after them resumes at 18.
    r.push_back(SiemensSignedRow(16, 59, 100));
    r.push_back(SiemensSignedRow(17, 61, 100));
    AddRun(r, 18, {B(65), WL(71).Scale(7.86L).Over(65535)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Qq3Siemens472Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Byte 8 fills both row 5 and row 6 with different scales, so the rows after them stand one
    // further down than in the 1409 table.
    AddRun(r, 0,
           {B(2).Scale(25.9L).Over(255), B(4).Times(5).Over(255),
            B(5).Scale(192.2L).Over(255).Sub(49), B(6).Times(5).Over(255),
            B(7).Scale(192.2L).Over(255).Sub(49), B(8).Times(5).Over(255),
            B(8).Scale(119.4L).Over(255), WL(10).Scale(117.9L).Over(65535),
            B(12).Times(5).Over(255), WL(13).Times(2051).Over(65535)});
    // Rows 18 to 21 fall as the byte rises: 0 gives 72 and 255 gives 72 - 93.6 = -21.6. Row 27
    // does the same from 180 in steps of 6, so 30 gives 0. The five low-first pairs at even
    // positions 36 to 44 fill rows 22 to 26.
    AddRun(r, 10,
           {WL(15).Times(5432).Over(65535), WL(17).Times(1389).Over(65535), B(20), WL(21), WL(23),
            B(25).Scale(24.99L).Over(255), WL(28).Scale(31.999L).Over(65535),
            WL(30).Scale(31.999L).Over(65535),
            ForEachPosition({32, 33, 34, 35}, B(0).Scale(93.6L).Over(255).SubtractedFrom(72)),
            ForEachPosition({36, 38, 40, 42, 44}, WL(0).Scale(262.1L).Over(65535)),
            B(46).Times(1530).Over(255).SubtractedFrom(180), B(47)});
    // The last argument is the value reached near full scale and differs from row to row: 131 for
    // row 31, 50 for its neighbours.
    r.push_back(SiemensSignedRow(29, 49, 50));
    r.push_back(SiemensSignedRow(30, 51, 50));
    r.push_back(SiemensSignedRow(31, 53, 131));
    r.push_back(SiemensSignedRow(32, 55, 50));
    AddRun(r, 33, {B(57).Scale(99.6L).Over(255), B(58), WL(59).Scale(100.2L).Over(65535)});
    r.push_back(SiemensSignedRow(36, 61, 100));
    r.push_back(SiemensSignedRow(37, 63, 50));
    // A single unsigned byte between signed rows needs an explicit row number, since there is no
    // run here to count for it.
    r.push_back(Row(38, B(65)));
    r.push_back(SiemensSignedRow(39, 66, 50));
    AddRun(r, 40, {WL(68).Scale(199.8L).Over(65535),
                   WL(70).Scale(7.86L).Over(65535),
                   B(72),
                   B(73).Times(2),
                   WL(75).Scale(262.1L).Over(65535)});
    // The last pair covers bytes 77 and 78, so this table needs an answer of 79 bytes to fill
    // completely.
    r.push_back(SiemensSignedRow(45, 77, 131));
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Qq3TroitecBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The unsigned rows sit one byte later than in the 1406 table: 2 becomes 3, 15 becomes 16, 71
    // becomes 72.
    AddRun(r, 0,
           {B(3).Scale(25.9L).Over(255), B(5).Scale(4.9L).Over(255),
            B(6).Scale(191.5L).Over(255).Sub(49), B(7).Scale(4.9L).Over(255),
            B(8).Scale(191.5L).Over(255).Sub(49), B(9).Scale(4.9L).Over(255),
            B(13).Scale(4.9L).Over(255), WL(16).Times(5432).Over(65535), B(21), WL(22)});
    // Rows 16 and 17 read one signed byte each, at 61 and 63, not a 16-bit pair. Over 127 the byte
    // 0x80 gives exactly -100 in row 16 and -50 in row 17, and 0xFF gives 0 in both.
    AddRun(r, 10,
           {WL(24), WL(29).Scale(32.03L).Over(65535), WL(31).Scale(32.03L).Over(65535),
            WL(45).Scale(262.1L).Over(65535), B(58).Scale(99.6L).Over(255), B(59),
            SB255(61).Times(100).Over(127), SB255(63).Times(50).Over(127), B(66),
            WL(72).Scale(6.55L).Over(65535)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

// ---- Engine controllers read one local identifier at a time ------------------------------------

// 1402 and 1403: the value from b[2].
const std::vector<RowBlock>& QqMm372Blocks() {
  // Rows do not follow identifier order: 0x21 goes to row 3 and 0x23 to row 1, so each number is
  // spelled out. An answer 61 23 01 00 puts 256 - 40 = 216 into row 1.
  static const std::vector<RowBlock> blocks = {
      Local(0x20, {Row(0, W(2))}),
      Local(0x21, {Row(3, W(2).Over(10))}),
      Local(0x22, {Row(2, W(2).Minus(40))}),
      Local(0x23, {Row(1, W(2).Minus(40))}),
      Local(0x24, {Row(4, W(2).Over(10))}),
      Local(0x25, {Row(5, W(2).Over(10))}),
      Local(0x27, {Row(6, W(2).Over(10))}),
      Local(0x29, {Row(7, W(2).Over(500))}),
      Local(0x2B, {Row(8, W(2))}),
      Local(0x2C, {Row(9, W(2).Over(10))}),
      Local(0x43, {Row(10, W(2).Over(10))}),
      Local(0x50, {Row(11, W(2))}),
      Local(0x35, {Row(12, W(2).Over(1000))}),
      // Beyond the 13 rows of 1402; the last row of 1403.
      Local(0x36, {Row(13, W(2).Over(1000))}),
  };
  return blocks;
}

// 1412: the value from b[3] (b[2] is not read).
const std::vector<RowBlock>& Qq3Mm472Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    b.push_back(Local(0x20, {Row(0, W(3))}));
    b.push_back(Local(0x21, {Row(1, W(3).Over(10))}));
    b.push_back(Local(0x22, {Row(2, W(3).Minus(40))}));
    b.push_back(Local(0x23, {Row(3, W(3).Minus(40))}));
    b.push_back(Local(0x24, {Row(4, W(3).Over(10))}));
    // Identifiers 0x25 and 0x27 use one byte, while 0x24 before them uses two. With bytes 00 7B FF
    // after the identifier, row 5 becomes 123 / 10 = 12.3 and the FF has no effect.
    b.push_back(Local(0x25, {Row(5, B(3).Over(10))}));
    b.push_back(Local(0x27, {Row(6, B(3).Over(10))}));
    b.push_back(Local(0x28, {Row(7, W(3).Times(8192).Over(65535))}));
    b.push_back(Local(0x29, {Row(8, W(3).Times(131).Over(65535))}));
    b.push_back(Local(0x2A, {Row(9, W(3))}));
    b.push_back(Local(0x2B, {Row(10, W(3))}));
    b.push_back(Local(0x2C, {Row(11, W(3).Over(10))}));
    AddPerIdentifier(b, 12, {0x2D, 0x2E, 0x2F}, B(3).Over(10));
    // A full pair FF FF gives 31981 in rows 15 to 17, so one count is worth about 0.488.
    AddPerIdentifier(b, 15, {0x31, 0x32, 0x33}, W(3).Times(31981).Over(65535));
    b.push_back(Local(0x35, {Row(18, W(3))}));
    b.push_back(Local(0x37, {Row(19, B(3).Scale(1.63L).Over(255))}));
    b.push_back(Local(0x42, {Row(20, W(3).Over(10))}));
    b.push_back(Local(0x43, {Row(21, W(3).Over(10))}));
    // Two identifiers share the scale of 0x29 above, and they take rows 22 and 23, so 0x46
    // continues at 24.
    AddPerIdentifier(b, 22, {0x44, 0x45}, W(3).Times(131).Over(65535));
    b.push_back(Local(0x46, {Row(24, W(3))}));
    b.push_back(Local(0x50, {Row(25, W(3).Over(10))}));
    b.push_back(Local(0x54, {Row(26, W(3).Over(10))}));
    return b;
  }();
  return blocks;
}

// 1413: the value from b[3] (b[2] is not read).
const std::vector<RowBlock>& Qq3AtMm372Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    b.push_back(Local(0x18, {Row(0, B(3))}));
    // Numbering goes on across calls by hand: two identifiers from row 1 use 1 and 2, so 0x1B
    // takes row 3. Scales are not common to the tables either: 0x2B is scaled by 131 / 65535 here
    // and left as it is in the 1412 table.
    AddPerIdentifier(b, 1, {0x19, 0x1A}, W(3));
    b.push_back(Local(0x1B, {Row(3, B(3))}));
    b.push_back(Local(0x1C, {Row(4, W(3).Over(4))}));
    b.push_back(Local(0x20, {Row(5, W(3))}));
    b.push_back(Local(0x21, {Row(6, W(3).Over(10))}));
    // The subtraction can go below zero: a pair of 00 10 gives 16 - 40 = -24.
    AddPerIdentifier(b, 7, {0x22, 0x23}, W(3).Minus(40));
    // The list skips 0x26 yet the rows stay dense: 0x27 goes to row 11, not 12.
    AddPerIdentifier(b, 9, {0x24, 0x25, 0x27}, W(3).Over(10));
    b.push_back(Local(0x28, {Row(12, W(3).Times(8192).Over(65535))}));
    b.push_back(Local(0x29, {Row(13, W(3).Times(131).Over(65535))}));
    b.push_back(Local(0x2A, {Row(14, W(3))}));
    b.push_back(Local(0x2B, {Row(15, W(3).Times(131).Over(65535))}));
    AddPerIdentifier(b, 16, {0x2C, 0x2D, 0x2E, 0x2F}, W(3).Over(10));
    AddPerIdentifier(b, 20, {0x31, 0x32, 0x33}, W(3).Times(31981).Over(65535));
    AddPerIdentifier(b, 23, {0x35, 0x36}, W(3).Over(1000));
    AddPerIdentifier(b, 25, {0x37, 0x38}, B(3).Scale(1.63L).Over(255));
    b.push_back(Local(0x42, {Row(27, W(3).Over(10))}));
    b.push_back(Local(0x43, {Row(28, W(3))}));
    AddPerIdentifier(b, 29, {0x44, 0x45}, W(3).Times(131).Over(65535));
    b.push_back(Local(0x46, {Row(31, W(3).Over(1000))}));
    b.push_back(Local(0x4C, {Row(32, W(3).Over(10))}));
    b.push_back(Local(0x4D, {Row(33, B(3).Scale(1.63L).Over(255))}));
    AddPerIdentifier(b, 34, {0x50, 0x51, 0x57, 0x58}, W(3).Over(10));
    AddPerIdentifier(b, 38, {0x59, 0x5A}, W(3).Times(31981).Over(65535));
    AddPerIdentifier(b, 40, {0x63, 0x68}, W(3).Over(10));
    b.push_back(Local(0xC4, {Row(42, W(3).Times(31981).Over(65535))}));
    // 31.981 here, not 31981 as its neighbours.
    b.push_back(Local(0xC5, {Row(43, W(3).Scale(31.981L).Over(65535))}));
    // The identifiers jump from 0xC7 to 0xCB, while the rows run on as 44, 45 and 46.
    AddPerIdentifier(b, 44, {0xC6, 0xC7, 0xCB}, W(3).Times(31981).Over(65535));
    b.push_back(Local(0xCC, {Row(47, W(3).Over(10))}));
    return b;
  }();
  return blocks;
}

// 1414: six identifiers carry a group of values.
const std::vector<RowBlock>& A11MpiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    // One answer fills ten rows here, so a value is found by its offset as well as by the
    // identifier. Row 8 is the single byte 19; byte 18 is passed over, and the next pair starts at
    // 20.
    b.push_back(
        Local(0xB2, Run(0, {W(2), W(4).Over(10), W(6).Minus(40), W(8).Minus(40), W(10).Minus(40),
                            W(12).Over(10), W(14).Over(10), W(16), B(19), W(20).Over(10)})));
    b.push_back(
        Local(0xB0, Run(10, {B(16).Scale(130.5L).Over(255), B(19).Scale(31.8L).Over(255)})));
    b.push_back(Local(0xB4, Run(12, {W(2), W(4).Over(10), W(6).Minus(40)})));
    b.push_back(Local(0x37, {Row(15, B(2).Scale(1.63L).Over(255))}));
    b.push_back(Local(0x35, {Row(16, W(2))}));
    // 65355, not 65535.
    b.push_back(Local(0x42, {Row(17, W(2).Times(5898).Over(65355))}));
    b.push_back(Local(0x4D, {Row(18, B(2).Scale(1.63L).Over(255))}));
    // This block is built in a local variable because its rows come from three sources: a first
    // pair, a run of pairs and a loop of single bytes. It is moved into the list at the end and
    // must not be used after that.
    RowBlock b3 = Local(0xB3, {Row(19, W(2))});
    // Six pairs two bytes apart fill rows 20 to 25, the last one from bytes 14 and 15, so the
    // single bytes can begin at 16.
    AddRun(b3.rows, 20, {ForEachPosition({4, 6, 8, 10, 12, 14}, W(0).Over(10))});
    // Row and position advance at different speeds: i = 0 reads byte 16 into row 26, and i = 3
    // reads byte 22 into row 29. The odd bytes between them are not read.
    for (int i = 0; i < 4; ++i) b3.rows.push_back(Row(26 + i, B(16 + 2 * i)));
    b.push_back(std::move(b3));
    // Rows 33 and 34 both carry bit 3 of b[10].
    b.push_back(Local(0xB6, Run(30, {Flag(6, 0x02), Flag(8, 0x40), Flag(9, 0x01), Flag(10, 0x08),
                                     Flag(10, 0x08), Flag(11, 0x01), Flag(12, 0x01)})));
    // Flags keep the weight of their bit, so a set bit gives 2 in row 37, not 1.
    b.push_back(Local(0x39, {Row(37, Flag(2, 0x02))}));
    b.push_back(Local(0x60, {Row(38, Flag(2, 0x02))}));
    // Two flags come from two different bytes of one answer: FF FF gives 8 in row 39 and 32 in row
    // 40.
    b.push_back(Local(0x3B, Run(39, {Flag(2, 0x08), Flag(3, 0x20)})));
    return b;
  }();
  return blocks;
}

// 1415: the value from b[2].
const std::vector<RowBlock>& A11Efi2vBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    b.push_back(Local(0x20, {Row(0, W(2))}));
    b.push_back(Local(0x21, {Row(1, W(2).Over(10))}));
    // Grouped identifiers share a formula and take consecutive rows: 0x22 and 0x23 fill 2 and 3,
    // so the next group begins at 4 and ends at 6 with 0x27.
    AddPerIdentifier(b, 2, {0x22, 0x23}, W(2).Minus(40));
    AddPerIdentifier(b, 4, {0x24, 0x25, 0x27}, W(2).Over(10));
    b.push_back(Local(0x28, {Row(7, W(2).Times(8192).Over(65535))}));
    b.push_back(Local(0x2A, {Row(8, W(2))}));
    b.push_back(Local(0x2C, {Row(9, W(2).Over(10))}));
    b.push_back(Local(0x35, {Row(10, W(2).Over(1000))}));
    // The full pair FF FF maps to 1, so this row is a fraction between 0 and 1.
    b.push_back(Local(0x37, {Row(11, W(2).Over(65535))}));
    b.push_back(Local(0x42, {Row(12, W(2).Over(10))}));
    // This row needs one data byte and masks its lowest bit, so FF gives 1.
    b.push_back(Local(0x49, {Row(13, Flag(2, 0x01))}));
    b.push_back(Local(0x4D, {Row(14, W(2).Over(65535))}));
    b.push_back(Local(0x58, {Row(15, W(2))}));
    b.push_back(Local(0x5B, {Row(16, W(2).Over(10))}));
    return b;
  }();
  return blocks;
}

// ---- Body units, gearboxes, ABS and airbag unit ------------------------------------------------

const std::vector<RowBlock>& ForaBcmBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block = Local(0x0B, {});
    // Five bytes give eight rows each, lowest bit first: row 8 * k + n holds bit n of byte 2 + k.
    // For k = 4 that is byte 6 in rows 32 to 39, so 0x80 there gives 128 in row 39. The block
    // begins without rows and the loop fills it in place.
    for (int k = 0; k < 5; ++k) AddRun(block.rows, 8 * k, {AllFlagsLowestFirst(2 + k)});
    return std::vector<RowBlock>{std::move(block)};
  }();
  return blocks;
}

const std::vector<RowBlock>& Qq6BcmBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> b;
    // The four-bit value of 61 01 goes to row 0, which no other answer fills.
    b.push_back(Local(0x01, {Row(0, Flag(2, 0x0F))}));
    // The rest of the data byte is masked away, so FF gives 1 in row 1.
    b.push_back(Local(0x02, {Row(1, Flag(2, 0x01))}));
    RowBlock b3 = Local(0x03, {});
    AddRun(b3.rows, 2, {AllFlagsLowestFirst(2)});
    // The eight flags of byte 2 end at row 9, so byte 3 continues at 10. Its mask list begins at
    // 0x04: the two lowest bits are not read, and a byte of 0x03 leaves row 10 at 0.
    AddRun(b3.rows, 10, {Flags(3, {0x04, 0x08, 0x10, 0x20, 0x40, 0x80})});
    b.push_back(std::move(b3));
    return b;
  }();
  return blocks;
}

const std::vector<RowBlock>& Qq6AtechBlocks() {
  // The first block ends at row 4 with a value in tenths, so the second starts at 5 with its two
  // pairs. Both blocks count byte positions anew, as each describes a separate answer.
  static const std::vector<RowBlock> blocks = {
      Local(0x01, Run(0, {B(2), B(3), B(4), B(5), B(6).Over(10)})),
      Local(0x02, Run(5, {W(2), W(4)})),
  };
  return blocks;
}

// 61 01 of the AMT gearbox starts at b[3], one byte later than the ATECH's.
const std::vector<RowBlock>& Qq6AmtBlocks() {
  static const std::vector<RowBlock> blocks = {
      Local(0x01, Run(0, {B(3), B(4), B(5), B(6).Over(10)})),
      Local(0x02, Run(4, {W(2), W(4)})),
  };
  return blocks;
}

const std::vector<RowBlock>& AbsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Rows follow neither byte order nor a common bit order. Byte 18 supplies row 10 and, far
    // below, row 28; byte 33 fills rows 19 to 22 before byte 30 fills rows 23 to 26. The four-flag
    // lists run from the highest mask down, so row 11 holds 0x80 of byte 19 and row 14 holds 0x10.
    // Sorting any of these lists would change which signal a row shows.
    AddRun(r, 0, {ForEachPosition({2, 4, 6, 8}, W(0).Scale(511.1L).Over(65535)),
                  W(10).Scale(1022.2L).Over(65535),
                  B(12).Scale(0.99L).Over(255),
                  Flag(14, 0x02),
                  Flag(14, 0x01),
                  Flag(16, 0x02),
                  Flag(16, 0x01),
                  Flag(18, 0x02),
                  Flags(19, {0x80, 0x40, 0x20, 0x10}),
                  W(21).Scale(32.77L).Over(65535),
                  B(23).Times(64).Over(255),
                  B(25).Times(64).Over(255),
                  B(27).Times(64).Over(255),
                  Flags(33, {0x80, 0x40, 0x20, 0x10}),
                  Flags(30, {0x08, 0x04, 0x02, 0x01}),
                  Flag(17, 0x10),
                  Flag(18, 0x01)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& SrsBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Row 1 has a floor: a byte of 0 gives 0.8 and 255 gives 27.8. Byte 4 is skipped, and the six
    // bytes 5 to 10 fill rows 2 to 7 with 0 to 7.5.
    AddRun(r, 0, {B(2).Times(40).Over(255),
                  B(3).Times(27).Over(255).Add(0.8L),
                  ForEachPosition({5, 6, 7, 8, 9, 10}, B(0).Scale(7.5L).Over(255))});
    // Two-bit fields kept at their weight.
    AddRun(r, 8, {Flag(11, 0x03), Flag(11, 0x0C), Flag(11, 0x30)});
    return std::vector<RowBlock>{Local(0x08, std::move(r))};
  }();
  return blocks;
}

}  // namespace

// The span points into a static array, so it stays valid after the return and the caller must not
// free it.
std::span<const RegisteredDecoder> CheryDecoders() {
  // The first call runs the builders for all entries. The size 21 counts table entries, not unit
  // types: 1402 and 1403 share one entry, which makes 22 types. A new entry means raising the size
  // as well, since excess initialisers do not compile.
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
