/*
 * Describes how 14 Suzuki ECU types turn the bytes of their answers 61 into numbered parameter
 * rows. A table function per type builds its row blocks on the first call and keeps them in a
 * function-local static; a block pairs the second byte of the answer with the formulas that read
 * its other bytes. SuzukiDecoders() gathers these tables into one list and gives each type the
 * same routes. Where a type has two blocks, the rows of the second continue after those of the
 * first, so a row added to the first block moves the start of the second.
 */
#include "diagnostics/decoders/japanese/suzuki.h"

#include <array>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// Every Suzuki unit reads its 61 blocks and lists answer 58. No row is flagged received (the
// list view of these types does not look at the flag), so every block flags nothing. An answer
// 58 that lists no code shows an empty list.
constexpr auto& SuzukiRoutes = BlocksAndCodes58Routes;

// ---------------------------------------------------------------------------------------------
// Engines 2100-2103.
// ---------------------------------------------------------------------------------------------

// 61 00 of the Grand Vitara engines 2100 and 2101, rows 0-31. Rows 14 and 15 both read b[38].
RowBlock GrandVitaraEngineBlock00() {
  std::vector<RowFormula> r;
  // The number passed to AddRun is the row of the first formula, and the formulas after it take
  // the rows that follow: B(13) fills row 0 and B(26) fills row 9. The order of the list therefore
  // decides where a value lands, and the next run has to start at 10.
  AddRun(r, 0,
         {B(13), B(15).Times(100).Over(255), B(16).Minus(40), B(17).Times(2).Over(256),
          B(18).Times(2).Over(256), B(21), W(22).Over(4), B(24), B(25).Over(2).Sub(64),
          B(26).Minus(40)});
  // The factor 3.6 is applied before the division by 100, so a word of 1000 at b[27] and b[28]
  // gives 36 in row 10. Row 19 spans -100 to 100, as b[49] = 255 gives 200 - 100.
  AddRun(r, 10,
         {W(27).Scale(3.6L).Over(100), B(31).Scale(1.275L).Over(255), B(32).Scale(1.275L).Over(255),
          B(37).Times(2000).Over(255), B(38).Times(5).Over(255), B(38).Times(100).Over(255),
          W(39).Over(1000), B(43).Scale(127.5L).Over(255), B(44).Times(100).Over(255),
          B(49).Times(200).Over(255).Sub(100)});
  // Flags yields one row per mask: b[67] fills rows 24 and 25, b[68] rows 26 to 28 and b[69] rows
  // 29 and 30. A row holds the masked bits in place, not 0 or 1, so b[67] = 255 gives 2 in row 24
  // and 64 in row 25.
  AddRun(r, 20,
         {B(51).Times(20).Over(255), B(52).Times(100).Over(255), B(54).Times(100).Over(255),
          B(56).Times(100).Over(255), Flags(67, {2, 64}), Flags(68, {2, 4, 16}),
          Flags(69, {2, 4})});
  // b[70] is the highest byte this block reads, so an answer needs 71 bytes to fill row 31.
  AddRun(r, 31, {Flags(70, {64})});
  return Local(0x00, std::move(r));
}

// Type 2100 adds the block 61 01 to the block it shares with 2101. Its rows start at 32 because
// the shared block ends at row 31.
const std::vector<RowBlock>& Engine2100Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Row 34 keeps one bit of b[47] while row 35 shows the whole byte: b[47] = 7 gives 2 and 7.
    AddRun(r, 32, {B(9), B(14), Flag(47, 2), B(47), Flags(48, {1, 2, 16}), Flags(49, {1, 2, 16})});
    AddRun(r, 42, {Flags(50, {1, 2, 128})});
    return std::vector<RowBlock>{GrandVitaraEngineBlock00(), Local(0x01, std::move(r))};
  }();
  return blocks;
}

// The second block of this type is 61 02, not the 61 01 of type 2100, though both start at row 32.
// A change in GrandVitaraEngineBlock00() reaches both types, so a formula that should differ for
// one of them has to leave the shared function.
const std::vector<RowBlock>& Engine2101Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // ForEachPosition repeats its formula for each listed byte, with B(0) standing for that byte.
    // b[10] to b[13] fill rows 32 to 35, which puts the next formula, b[14], on row 36 and not 33.
    AddRun(r, 32, {ForEachPosition({10, 11, 12, 13}, B(0).Times(5).Over(255)),
                   B(14).Times(100).Over(255),
                   B(15).Times(100).Over(255),
                   B(24).Times(102).Over(255).Sub(2000),
                   B(27).Times(128).Over(255),
                   B(28).Times(100).Over(255),
                   B(29).Times(100).Over(255),
                   B(34).Times(20).Over(255),
                   Flags(37, {8}),
                   Flags(38, {32})});
    return std::vector<RowBlock>{GrandVitaraEngineBlock00(), Local(0x02, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine2102Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The rows do not follow the byte order here: b[38] fills row 6 and b[31] row 7. Sorting this
    // list by byte position would put values into the wrong rows.
    AddRun(r, 0,
           {B(16).Minus(40), W(22).Over(4), B(24), B(25).Over(2).Sub(64), B(26).Minus(40),
            W(27).Scale(3.6L).Over(100), B(38).Times(100).Over(255), B(31).Scale(1.275L).Over(255),
            B(32).Scale(1.275L).Over(255), B(37).Times(2000).Over(255)});
    AddRun(r, 10, {W(39).Over(1000), B(51).Times(20).Over(255), B(54).Times(100).Over(255)});
    return std::vector<RowBlock>{Local(0x00, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine2103Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The two ForEachPosition entries take four rows each, so these 26 entries fill rows 0 to 31.
    // The word at b[27] is only divided by 100, without the 3.6 used for types 2100 to 2102: 1000
    // gives 10 here and 36 there.
    AddRun(r, 0, {B(13),
                  B(14),
                  B(15).Times(100).Over(255),
                  B(16).Minus(40),
                  ForEachPosition({17, 18, 19, 20}, B(0).Times(2).Over(256)),
                  B(21),
                  W(22).Over(4),
                  B(24),
                  B(25).Over(2).Sub(64),
                  B(26).Minus(40),
                  W(27).Over(100),
                  B(29).Times(100).Over(255),
                  ForEachPosition({31, 32, 33, 34}, B(0).Scale(1.275L).Over(255)),
                  B(37).Times(2000).Over(255),
                  B(38).Times(5).Over(255),
                  W(39).Over(1000),
                  W(41).Over(1000),
                  B(43).Scale(127.5L).Over(255),
                  B(44).Times(100).Over(255),
                  W(45),
                  B(51).Times(20).Over(255),
                  B(52).Times(100).Over(255),
                  B(54).Times(100).Over(255),
                  B(55).Scale(19.922L).Over(255).Sub(10),
                  B(56).Times(100).Over(255),
                  B(58).Minus(40)});

    std::vector<RowFormula> r2;
    // Many positions match 61 02 of type 2101, but the scaling differs, for example b[27] is
    // divided by 256 here and by 255 there, so the two lists cannot be merged. The words at b[31]
    // and b[35] are centred on 32768: 32768 / 256 - 128 gives 0, and a word of 0 gives -128.
    AddRun(r2, 32, {ForEachPosition({10, 11, 12, 13}, B(0).Times(5).Over(255)),
                    B(14).Times(100).Over(255),
                    B(15).Times(100).Over(255),
                    B(21).Times(90).Over(255).Sub(45),
                    B(24).Times(9200).Over(255).Sub(2000),
                    B(27).Times(128).Over(256),
                    B(28).Times(100).Over(255),
                    B(29).Times(100).Over(255),
                    W(31).Over(256).Sub(128),
                    B(34).Times(20).Over(255),
                    W(35).Over(256).Sub(128),
                    Flags(37, {8})});
    return std::vector<RowBlock>{Local(0x00, std::move(r)), Local(0x02, std::move(r2))};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Automatic gearbox 2120.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Gearbox2120Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(9), B(11).Times(100).Over(255), B(12).Times(50), B(13).Times(50), B(14),
            B(15).Times(20).Over(255), B(16).Minus(40), B(20).Times(100).Over(255),
            B(21).Times(128).Over(255), B(22).Times(128).Over(255)});
    // b[27] is centred on 128: 128 * 25 - 3200 gives 0, and a byte of 0 gives -3200. For b[41] and
    // b[42] the factor 510 / 255 is 2 per step, so rows 17 and 18 run from -100 to 410.
    AddRun(r, 10,
           {B(27).Times(25).Sub(3200), B(29).Minus(40), B(30), B(31).Times(128).Over(255),
            B(32).Times(128).Over(255), W(37).Over(4), B(39).Minus(40),
            B(41).Times(510).Over(255).Sub(100), B(42).Times(510).Over(255).Sub(100),
            Flags(46, {16, 32, 64})});
    // The mask 252 keeps the upper six bits of b[47] in a single row without shifting them, so
    // b[47] = 255 gives 252 in row 24, not 63.
    AddRun(r, 22,
           {Flags(47, {1, 2, 252}), Flags(48, {1, 2, 8, 16, 128}), Flags(49, {1, 2, 8, 16, 128})});
    // The three flag bytes before this take 3, 5 and 5 rows from row 22 on, which is why this run
    // starts at 35. It ends at row 44.
    AddRun(r, 35, {Flags(50, {1, 2, 4, 32, 64, 128}), Flags(51, {1, 2, 4, 32})});
    return std::vector<RowBlock>{Local(0x00, std::move(r))};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Body control modules 2130, 2131.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Bcm2130Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // This formula is added without AddRun and keeps the row number a formula starts with, which
    // is 0. The run below begins at 1 for that reason.
    r.push_back(B(9));
    // The order of the masks sets the rows, not the order of the bits, and a mask may cover
    // several bits: b[22] = 255 gives 16, 128, 7 and 96 in rows 1 to 4.
    AddRun(r, 1,
           {Flags(22, {16, 128, 7, 96}), Flags(23, {1, 32, 64, 6, 24}),
            Flags(24, {1, 2, 4, 32, 24})});
    AddRun(r, 15, {Flags(25, {1})});
    return std::vector<RowBlock>{Local(0x08, std::move(r))};
  }();
  return blocks;
}

// 2131 writes rows 0-45: row 45 lies one past the 45 rows of the type, so it is held in the
// parameter table but never shown.
const std::vector<RowBlock>& Bcm2131Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // A step of b[22] is worth 3570 / 255 = 14 in row 7, and a step of b[23] is worth 51 / 255 =
    // 0.2 in row 8. The flag rows then go from b[30] straight to b[32], as b[31] has no row.
    AddRun(r, 0,
           {B(9), B(10).Times(100).Over(255), B(11).Times(100).Over(255), B(12).Minus(40),
            B(16).Times(20).Over(255), B(17).Minus(40), W(18).Over(4), B(22).Times(3570).Over(255),
            B(23).Times(51).Over(255), Flags(30, {4})});
    AddRun(r, 10, {Flags(32, {1, 4, 16, 32, 64}), Flags(33, {2, 4, 8, 16, 32, 64})});
    AddRun(r, 21, {Flags(34, {1, 2, 4, 8, 16, 64}), Flags(35, {4, 8, 32, 64, 128})});
    AddRun(r, 32, {Flags(36, {1, 16})});

    // Rows 40 and 41 both carry b[15] and 16.
    std::vector<RowFormula> r2;
    // b[14] is split into its two halves. For 0xA5 row 38 keeps the low four bits, 5, while Field
    // masks with 240 and shifts right by 4, which gives 10 in row 39.
    AddRun(r2, 34, {ForEachPosition({10, 11, 12, 13}, B(0).Scale(349.35L).Over(255)),
                    Flag(14, 15),
                    B(14).Field(240, 4),
                    Flags(15, {16, 16})});
    // A Triple joins three bytes with the highest first, so the start moves by 3: rows 42 to 45
    // begin at b[16], b[19], b[22] and b[25]. The bytes 1, 2, 3 give 65536 + 512 + 3 = 66051. The
    // last one reaches b[27], so row 45 needs an answer of 28 bytes.
    for (int i = 0; i < 4; ++i) r2.push_back(Row(42 + i, Triple(16 + 3 * i)));
    return std::vector<RowBlock>{Local(0x08, std::move(r)), Local(0x09, std::move(r2))};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Heating and air conditioning 2140, 2141.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Climate2140Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The fractional factors are the span over a full byte: 76.5 / 255 is 0.3 per step, so b[10] =
    // 100 gives 30 - 29 = 1 in row 1.
    AddRun(r, 0, {B(9).Scale(0.5L).Add(16.5L),
                  ForEachPosition({10, 11, 12}, B(0).Scale(76.5L).Over(255).Sub(29)),
                  B(13).Times(143).Over(255).Sub(23),
                  B(14).Scale(4447.2L).Over(255),
                  ForEachPosition({17, 18, 19}, B(0)),
                  B(22).Times(5).Over(255),
                  B(23).Times(5).Over(255),
                  Flags(27, {1, 2}),
                  Flags(28, {4}),
                  Flags(29, {1, 2, 4, 8, 16}),
                  Flags(30, {15})});
    return std::vector<RowBlock>{Local(0x08, std::move(r))};
  }();
  return blocks;
}

// Rows 3 and 19 both carry b[12] and 2.
const std::vector<RowBlock>& Climate2141Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // The 1 comes off before the halving, so b[9] = 0 gives -0.5 + 15 = 14.5. With Minus placed
    // after Scale the same byte would give 14.
    AddRun(r, 0,
           {B(9).Minus(1).Scale(0.5L).Add(15), B(10), B(11), Flag(12, 2), B(16).Times(32), B(17),
            B(18).Minus(40), B(24).Scale(127.5L).Over(255).Sub(40),
            B(25).Scale(127.5L).Over(255).Sub(40), B(26).Scale(4447.8L).Over(255)});
    // b[40] to b[42] take rows 14 to 16, which brings the second Flag(12, 2) to row 19. For b[27]
    // the factor is 127.5 / 255 = 0.5 per step, so 80 gives 0 in row 10.
    AddRun(r, 10,
           {B(27).Scale(127.5L).Over(255).Sub(40), B(28).Times(3570).Over(255), B(34).Scale(0.02L),
            B(35).Scale(0.02L), ForEachPosition({40, 41, 42}, B(0).Scale(0.02L)),
            B(46).Scale(0.02L), B(47).Scale(0.02L), Flag(12, 2), B(51).Over(10),
            Flags(62, {1, 2, 8, 128}), Flags(63, {1, 2, 4}), Flags(64, {1, 2, 4})});
    return std::vector<RowBlock>{Local(0x08, std::move(r))};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// SPS units 2150, 2151.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Sps2150Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // b[11] has no row in this type, so b[12] to b[15] fill rows 2 to 5 and b[16] fills row 6.
    AddRun(r, 0, {B(9).Times(40).Over(255),
                  B(10).Times(20).Over(255),
                  ForEachPosition({12, 13, 14, 15}, B(0).Scale(7.7L).Over(255)),
                  B(16)});
    return std::vector<RowBlock>{Local(0x00, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Sps2151Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // b[11] takes row 2 here, so the values from b[12] to b[16] land one row later than in type
    // 2150, in rows 3 to 7.
    AddRun(r, 0, {B(9).Times(40).Over(255),
                  B(10).Times(20).Over(255),
                  B(11).Times(20).Over(255),
                  ForEachPosition({12, 13, 14, 15}, B(0).Scale(7.7L).Over(255)),
                  B(16)});

    // 61 08 carries its values from b[2] on.
    std::vector<RowFormula> r2;
    // The eight positions b[5] to b[12] fill rows 11 to 18, and b[13] to b[16] are not read. A
    // byte of 255 gives 7.5 in these rows, not the 7.7 of block 61 00.
    AddRun(r2, 8, {B(2).Times(40).Over(255),
                   B(3).Times(23).Over(255),
                   B(4),
                   ForEachPosition({5, 6, 7, 8, 9, 10, 11, 12}, B(0).Scale(7.5L).Over(255)),
                   B(17).Scale(7.5L).Over(255),
                   B(18).Scale(7.5L).Over(255),
                   ForEachPosition({22, 23, 24}, B(0)),
                   B(26)});
    return std::vector<RowBlock>{Local(0x00, std::move(r)), Local(0x08, std::move(r2))};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// ABS units 2160, 2161.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Abs2160Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // For b[13] a step is 5.12 / 256 = 0.02, so the byte range 0 to 255 maps evenly to -2.55 to
    // 2.55.
    AddRun(r, 0, {ForEachPosition({9, 10, 11, 12}, B(0)),
                  B(13).Scale(5.12L).Over(256).Sub(2.55L),
                  Flag(17, 1)});

    std::vector<RowFormula> rows08;
    // b[2] is the first byte after 61 08, so an answer of three bytes is enough to fill rows 6 to
    // 8.
    AddRun(rows08, 6, {Flags(2, {1, 8, 16})});
    return std::vector<RowBlock>{Local(0x00, std::move(r)), Local(0x08, std::move(rows08))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Abs2161Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, {ForEachPosition({9, 10, 11, 12}, B(0)),
                  B(13).Scale(5.12L).Over(256).Sub(2.55L),
                  B(14).Times(20).Over(255),
                  Flag(17, 1),
                  B(19).Over(10).Sub(2),
                  B(20).Over(100).Sub(2.56L),
                  B(21).Times(128).Over(256).Sub(128),
                  W(24).Over(4)});

    std::vector<RowFormula> r2;
    // This b[17] belongs to answer 61 08 and is not the b[17] of 61 00 that fills row 6. The three
    // masks of b[2] take rows 11 to 13, which leaves row 16 for this flag.
    AddRun(r2, 11, {Flags(2, {1, 8, 16}),
                    B(3).Scale(20.5L).Over(255),
                    B(4).Scale(20.5L).Over(255),
                    Flag(17, 16)});
    return std::vector<RowBlock>{Local(0x00, std::move(r)), Local(0x08, std::move(r2))};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// All-wheel drive 2170.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Awd2170Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(9).Times(100).Over(255), W(10).Over(4), B(20), B(21), B(28),
            B(32).Times(5100).Over(256), B(33).Times(20).Over(255), B(34).Minus(40),
            W(37).Over(128), W(39).Over(128)});
    // b[43] = 128 is the zero point: 128 * 256 - 32768 gives 0, while a byte of 0 gives -32768 and
    // 255 gives 32512.
    AddRun(r, 10, {B(43).Times(256).Sub(32768), B(45)});
    return std::vector<RowBlock>{Local(0x08, std::move(r))};
  }();
  return blocks;
}

}  // namespace

// The span points into the static array below, so it stays valid after the call. The first call
// also builds the row tables of all the types listed.
std::span<const RegisteredDecoder> SuzukiDecoders() {
  // A new type needs its own table function, an entry here and a larger array size; an entry added
  // without raising the 14 does not compile.
  static const std::array<RegisteredDecoder, 14> decoders = {{
      {{2100}, "DecodeSuzukiEngine2100", SuzukiRoutes, Engine2100Blocks()},
      {{2101}, "DecodeSuzukiEngine2101", SuzukiRoutes, Engine2101Blocks()},
      {{2102}, "DecodeSuzukiEngine2102", SuzukiRoutes, Engine2102Blocks()},
      {{2103}, "DecodeSuzukiEngine2103", SuzukiRoutes, Engine2103Blocks()},
      {{2120}, "DecodeSuzukiGearbox2120", SuzukiRoutes, Gearbox2120Blocks()},
      {{2130}, "DecodeSuzukiBcm2130", SuzukiRoutes, Bcm2130Blocks()},
      {{2131}, "DecodeSuzukiBcm2131", SuzukiRoutes, Bcm2131Blocks()},
      {{2140}, "DecodeSuzukiClimate2140", SuzukiRoutes, Climate2140Blocks()},
      {{2141}, "DecodeSuzukiClimate2141", SuzukiRoutes, Climate2141Blocks()},
      {{2150}, "DecodeSuzukiSps2150", SuzukiRoutes, Sps2150Blocks()},
      {{2151}, "DecodeSuzukiSps2151", SuzukiRoutes, Sps2151Blocks()},
      {{2160}, "DecodeSuzukiAbs2160", SuzukiRoutes, Abs2160Blocks()},
      {{2161}, "DecodeSuzukiAbs2161", SuzukiRoutes, Abs2161Blocks()},
      {{2170}, "DecodeSuzuki4wd2170", SuzukiRoutes, Awd2170Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
