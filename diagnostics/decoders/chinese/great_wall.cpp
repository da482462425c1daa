/*
 * Describes thirteen Great Wall controller types as row tables and registers each with its answer
 * routes. Most engine tables are a single block for answer 61 01, put together from runs of
 * consecutive rows; the MT20 tables hold one block per data identifier, and the ABS tables spread
 * their rows over three local blocks. Tables with common parts share them through MitRows,
 * AbsBlocks or the functions in chinese_steps. The tables are local statics built on first use, so
 * GreatWallDecoders can hand out a span without any set-up call.
 */
#include "diagnostics/decoders/chinese/great_wall.h"

#include <array>
#include <utility>
#include <vector>

#include "diagnostics/decoders/chinese/chinese_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

namespace {

// ---- Engine controllers that send every row in one 61 01 block --------------------------------

const std::vector<RowBlock>& Gw413efBlocks() {
  // Rows 0-24 in runs of 10, 10 and 5. The start of a run is the previous start plus that run's
  // row count, so a new entry in the middle means renumbering what follows.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Times comes before Over, which maps the full byte range onto the factor: byte 40 gives 5 at
    // 255 and 1 at 51.
    AddRun(r, 0,
           {B(2), B(33).Scale(0.068L), W(34).Over(4), B(36).Times(10), B(37).Times(10), B(38),
            SB255(39).Scale(0.216L), B(40).Times(5).Over(255), B(41).Minus(40),
            B(42).Times(5).Over(255)});
    AddRun(r, 10,
           {B(43).Minus(40), B(44).Minus(40), B(45).Times(5).Over(255), B(46).Minus(85),
            W(48).Over(10), B(53).Times(5).Over(255), B(54), B(55).Times(5).Over(255),
            B(56).Times(5).Over(255), B(57).Times(100).Over(255)});
    // The last entry centres byte 68 on 128: 0 gives -64, 128 gives 0 and 255 gives 63.5.
    AddRun(r, 20,
           {B(58).Times(5).Over(255), B(59).Times(5).Over(255), B(66).Over(10), B(67).Over(10),
            B(68).Over(2).Sub(64)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Uecus2gBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Fills rows 0-11, which is why the next run starts at 12. A change to that function's layout
    // reaches this table too.
    AddA3A5LayoutRows(r, 0.068L);
    // The word at 46 comes before byte 45, so rows 12 and 13 are not in byte order. With the
    // divisor 65536 a word of 0x8000 gives exactly half of the factor, 29998.5.
    AddRun(r, 12,
           {W(46).Times(59997).Over(65536), B(45).Times(5).Over(255), W(50).Over(10), B(52),
            B(53).Times(5).Over(255), W(55).Times(100).Over(65536), B(67).Over(10),
            B(68).Over(2).Sub(64), W(72).Scale(140.62L).Over(65536), B(86).Times(5).Over(255)});
    AddRun(r, 22, {B(87).Times(5).Over(255)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& DeepSpaceflightBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // An offset after the scaling sets the lower end of a range. Byte 12 runs from -40 at 0 to 151
    // - 40 = 111 at 255, and byte 9 from 10.4 to 104.7.
    AddRun(r, 0,
           {B(9).Scale(94.3L).Over(255).Add(10.4L), B(10).Over(10),
            B(12).Times(151).Over(255).Sub(40), B(14).Times(151).Over(255).Sub(40),
            B(15).Scale(179.3L).Over(255).Sub(90), B(17).Times(20), B(24).Times(99).Over(255),
            B(25), W(26), W(28).Times(2).Over(255)});
    AddRun(r, 10, {B(33).Scale(1.127L).Over(255), B(39).Scale(0.1L), B(72).Scale(3.6L)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& DeepDelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The list follows the row order, not the byte order: rows 3 and 4 read bytes 35 and 34, rows
    // 7 and 8 read bytes 14 and 13.
    AddRun(r, 0,
           {B(8), B(33).Over(10), B(20).Times(25), B(35).Times(190).Over(255).Sub(40),
            B(34).Times(190).Over(255).Sub(40), B(39), B(29).Scale(94.3L).Over(255).Add(10.4L),
            B(14).Times(5).Over(255), B(13).Times(5).Over(255), B(15)});
    AddRun(r, 10,
           {B(22), B(16).Times(5).Over(255), B(27).Times(100).Over(255),
            B(21).Scale(20.4L).Over(255), B(19).Scale(179.3L).Over(255).Sub(90),
            B(32).Scale(1.127L).Over(255), W(17), B(28).Times(100).Over(256), B(36).Scale(12.5L),
            B(37).Over(10)});
    // Flags yields one row per mask, in the order of the masks. Byte 43 fills rows 20-26 and byte
    // 44 rows 27-33, so the run for byte 45 starts at 34.
    AddRun(r, 20,
           {Flags(43, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40}),
            Flags(44, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40})});
    AddRun(r, 34, {Flags(45, {0x01, 0x08, 0x10, 0x20, 0x80})});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Me797Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(B(2));
    // The flags here go from the highest bit down. A bit left out, such as 0x08 of byte 18, leaves
    // no gap in the rows: 8 and 7 masks fill rows 1-15, and the next run starts at 16.
    AddRun(r, 1,
           {Flags(15, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}),
            Flags(18, {0x80, 0x40, 0x20, 0x10, 0x04, 0x02, 0x01})});
    AddRun(r, 16,
           {Flags(22, {0x80, 0x40, 0x10, 0x08, 0x04, 0x02, 0x01}),
            Flags(23, {0x10, 0x08, 0x02, 0x01})});
    AddRun(r, 27,
           {Flags(24, {0x10, 0x08, 0x04, 0x02, 0x01}), Flags(25, {0x20, 0x10, 0x02, 0x01}),
            Flags(26, {0x04, 0x02, 0x01})});
    // The 5, 2 and 5 masks fill rows 39-50, which puts the first measured value at row 51.
    AddRun(r, 39,
           {Flags(27, {0x40, 0x20, 0x10, 0x02, 0x01}), Flags(28, {0x02, 0x01}),
            Flags(29, {0x40, 0x20, 0x04, 0x02, 0x01})});
    // The offset of bytes 41, 43 and 44 is 41 in this table, not the 40 of the GW413EF and
    // UECUS-2G tables: a raw 41 gives 0 here and 1 there.
    AddRun(r, 51,
           {B(33).Times(18).Over(255), W(34).Over(4), B(36).Times(10), B(37).Times(10), B(38),
            SB255(39).Scale(27.45L).Over(128), B(40).Times(5).Over(255), B(41).Minus(41),
            B(42).Times(5).Over(255), B(43).Minus(41)});
    // Rows 61-93. ForEachPosition repeats one formula with B(0) moved to each listed position, so
    // bytes 60-62 become rows 70-72 and bytes 75-78 rows 80-83. The word at 88 is centred near its
    // middle: 0x8000 gives about 1536.1 - 1536 = 0.1. The last word covers bytes 108 and 109, so
    // the table reaches 110 bytes into the answer.
    AddRun(r, 61,
           {B(44).Minus(41), B(45).Scale(4.98L).Over(255), W(48).Over(10), B(50).Times(5).Over(255),
            B(55).Times(5).Over(255), B(56).Times(5).Over(255), B(57).Times(100).Over(256),
            B(58).Times(5).Over(255), B(59).Times(5).Over(255),
            ForEachPosition({60, 61, 62}, B(0).Times(100).Over(256)), B(63), B(66).Over(10),
            B(67).Over(10), B(68).Over(2).Sub(64), W(69).Scale(140.51L).Over(65535),
            W(71).Scale(1280.03L).Over(65535), W(73).Scale(1280.03L).Over(65535),
            ForEachPosition({75, 76, 77, 78}, B(0).Scale(191.44L).Over(255)),
            B(81).Times(2).Over(255), B(83).Times(5).Over(255), B(84).Times(5).Over(255),
            W(88).Scale(3072.15L).Over(65535).Sub(1536), W(90).Scale(3072.15L).Over(65535),
            B(93).Scale(99.65L).Over(255), SB255(94).Scale(99.3L).Over(128),
            SB255(95).Scale(99.3L).Over(128), B(96).Times(100).Over(256), W(108)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

// Rows 0-40, which both MIT controllers send alike.
std::vector<RowFormula> MitRows() {
  std::vector<RowFormula> r;
  // Some bytes feed two rows with different scales. Byte 17 at 51 gives 1 in row 4 and 18.8 + 10 =
  // 28.8 in row 5; byte 15 does the same for rows 1 and 2.
  AddRun(r, 0,
         {B(8), B(15).Times(94).Over(255).Add(10.4L), B(15).Times(5).Over(255), B(16).Over(10),
          B(17).Times(5).Over(255), B(17).Times(94).Over(255).Add(10),
          B(18).Scale(191.2L).Over(255).Sub(40), B(20).Scale(191.2L).Over(255).Sub(40),
          B(21).Scale(179.3L).Over(255).Sub(90), B(22).Scale(179.3L).Over(255).Sub(90)});
  // Thirty-one rows, 10-40. Bytes 29 and 39 are again read twice, for rows 16 and 17 and for rows
  // 23 and 24.
  AddRun(r, 10,
         {B(23).Times(5100).Over(255), B(24).Times(5).Over(255),
          ForEachPosition({25, 26, 27, 28}, B(0).Scale(89.3L).Over(255)),
          B(29).Times(100).Over(255), B(29).Times(5).Over(255), B(31), W(32),
          W(34).Scale(524.3L).Over(65535), B(36), B(38).Scale(12.5L), B(39).Scale(1.127L).Over(255),
          B(39).Times(100).Over(256), ForEachPosition({40, 41, 42, 43}, B(0)),
          B(44).Times(100).Over(256), B(45).Over(10), B(62).Times(94).Over(255).Add(10.4L), W(63),
          W(69), W(71), B(73).Times(100).Over(256), B(74).Scale(191.2L).Over(255).Sub(40),
          B(78).Times(94).Over(255).Add(10.4L), B(79), W(80).Times(1222).Over(65535),
          W(82).Times(34359).Over(65535)});
  // Returned by value, so a caller can append to its own list without touching the other's.
  return r;
}

const std::vector<RowBlock>& MitBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r = MitRows();
    // Continues directly after the shared rows: byte 48 fills rows 41-45 and byte 49 rows 46 and
    // 47. A row added to MitRows would take number 41 and collide with this run.
    AddRun(r, 41, {Flags(48, {0x01, 0x02, 0x04, 0x08, 0x10}), Flag(49, 0x01), Flag(49, 0x02)});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

// The shared rows as they are, without the flag rows 41-47.
const std::vector<RowBlock>& Mit2Blocks() {
  static const std::vector<RowBlock> blocks = {Local(0x01, MitRows())};
  return blocks;
}

// One run numbers the whole table from 0, so an entry inserted anywhere moves all rows after it.
// The measured values end at row 34 and the flags begin at row 35. The block is read from 61 01
// although the type uses ChineseUdsRoutes, since those routes send 61 and 62 to the same reader.
const std::vector<RowBlock>& HoverH5Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The order of the flag bytes matters: the low half of byte 63 comes before byte 59, the high
    // half after it. Among the values, 0.703125 is 180 / 256, so byte 25 at 128 gives exactly 90 -
    // 90 = 0.
    AddRun(r, 0, {B(19).Scale(94.41L).Over(255).Add(10.35L),
                  B(20).Over(10),
                  B(22).Scale(191.2L).Over(255).Sub(40),
                  B(24).Scale(191.2L).Over(255).Sub(40),
                  B(25).Scale(0.703125L).Sub(90),
                  B(27).Times(20),
                  B(31).Times(5).Over(255),
                  ForEachPosition({32, 33, 34, 35}, B(0).Scale(89.3L).Over(255)),
                  B(36).Scale(4.98L).Over(255),
                  B(37).Times(100).Over(255),
                  B(38),
                  W(39),
                  W(41).Scale(0.0078125L),
                  B(43),
                  B(45).Scale(12.5L),
                  B(46).Scale(1.127L).Over(255),
                  B(47).Over(128),
                  B(48),
                  B(49).Over(128),
                  B(50),
                  B(51).Times(100).Over(256),
                  B(52).Scale(0.1L),
                  L32(65).Scale(0.1L),
                  B(69).Scale(94.41L).Over(255).Add(10.35L),
                  W(70),
                  B(80).Scale(99.61L).Over(255),
                  B(81).Scale(0.75L).Sub(40),
                  B(86).Scale(0.5L * 3.6L),
                  W(87).Scale(3.98L).Over(255).Add(200),
                  W(89).Scale(133693.44L).Over(255),
                  B(91).Times(4).Over(255).Sub(1.5L),
                  W(93).Scale(1.99L * 3.6L).Over(255),
                  AllFlagsLowestFirst(55),
                  Flags(56, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40}),
                  Flags(57, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}),
                  Flags(58, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40}),
                  Flags(62, {0x01, 0x04, 0x10, 0x40}),
                  Flags(63, {0x01, 0x02, 0x04, 0x08}),
                  AllFlagsLowestFirst(59),
                  Flags(63, {0x10, 0x20, 0x40, 0x80})});
    return std::vector<RowBlock>{Local(0x01, std::move(r))};
  }();
  return blocks;
}

// ---- The MT20 controllers read by data identifier ---------------------------------------------

const std::vector<RowBlock>& DelphiMt20Blocks() {
  // This build adds rows 48, 49 and 50 to the table.
  static const std::vector<RowBlock> blocks = Mt20IdentifierBlocks(Mt20Build::GreatWall);
  return blocks;
}

// The test build of the Hover H5 controller answers the MT20 identifiers and also sends one
// value in 61 01.
const std::vector<RowBlock>& HoverH5TestBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Row 51 is the first one free, as the Great Wall identifier table ends at row 50.
    std::vector<RowBlock> b{Local(0x01, {Row(51, B(20).Over(10))})};
    // Going through the function makes sure that the table is built before it is copied. The
    // insert copies the blocks, so the table that type 1300 uses stays unchanged.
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
  // Positions of the high bytes; a speed is a word and takes the following byte as well.
  std::array<int, 4> wheelSpeeds;
  // May equal a wheel speed's position, as 17 does in one map and 2 in the other, because the two
  // values arrive in different answers.
  int pressure;
  int flags;
  int moreFlags;
};

// Turns a byte map into three blocks whose rows do not overlap: 0-3 for the speeds, 4 for the
// pressure and 5 onward for the flags. The answers can thus arrive in any order without
// overwriting one another's rows.
std::vector<RowBlock> AbsBlocks(const AbsByteMap& map) {
  std::vector<RowFormula> speeds;
  // W(0) is moved to each wheel's position. A word of 0x0640 is 1600 and gives 1600 / 16 = 100.
  AddRun(speeds, 0,
         {ForEachPosition(
             {map.wheelSpeeds[0], map.wheelSpeeds[1], map.wheelSpeeds[2], map.wheelSpeeds[3]},
             W(0).Over(16))});
  std::vector<RowFormula> flags;
  // The whole first byte goes before the second, whose bit 0x10 gets no row.
  AddRun(flags, 5, {AllFlagsLowestFirst(map.flags),
                    Flags(map.moreFlags, {0x01, 0x02, 0x04, 0x08, 0x20, 0x40, 0x80})});
  return {Local(0x02, std::move(speeds)),
          Local(0x03, {Row(4, B(map.pressure).Scale(20.3L).Over(255))}),
          Local(0x04, std::move(flags))};
}

const std::vector<RowBlock>& GreatWallAbsBlocks() {
  // The values lie far apart here; the last speed takes bytes 113 and 114.
  static const std::vector<RowBlock> blocks = AbsBlocks({{17, 33, 81, 113}, 17, 33, 49});
  return blocks;
}

const std::vector<RowBlock>& HoverH5AbsBlocks() {
  // The compact layout: four words back to back from byte 2, right after 61 02.
  static const std::vector<RowBlock> blocks = AbsBlocks({{2, 4, 6, 8}, 2, 3, 4});
  return blocks;
}

// Row 1 has a raised floor: byte 3 gives 0.8 at 0 and 27.8 at 255.
const std::vector<RowBlock>& SrsBlocks() {
  static const std::vector<RowBlock> blocks = {
      Local(0x01, Run(0, {B(2).Times(40).Over(255), B(3).Times(27).Over(255).Add(0.8L),
                          B(5).Scale(7.5L).Over(255), B(6).Scale(7.5L).Over(255)}))};
  return blocks;
}

}  // namespace

// The first call builds the tables named in the list, and later calls return the same array. The
// routes must suit how a controller reports trouble codes: types 1300, 1308 and 1309 list them
// from answer 59, the others use BlocksAndCodes58Routes. The array size has to grow with the list.
std::span<const RegisteredDecoder> GreatWallDecoders() {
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
  return decoders;
}

}  // namespace kovir
