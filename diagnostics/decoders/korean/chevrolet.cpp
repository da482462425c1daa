/*
 * Holds the row tables of the Chevrolet engine controllers and one automatic gearbox. Six engine
 * units share one layout with a column per unit, from which EngineBlocks picks the rows of a
 * column; the gearbox has a table of its own for a single local identifier. The Delphi controller
 * is read by data identifier instead, so its table holds one block per identifier and uses
 * separate routes. ChevroletDecoders joins unit numbers, decoder names, routes and tables, and its
 * first call builds them all.
 */
#include "diagnostics/decoders/korean/chevrolet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/korean/engine_layout.h"

namespace kovir {

namespace {

using korean_layout::BlocksOf;
using korean_layout::LayoutLine;
using korean_layout::No;

// Live data by local identifier and trouble codes without the empty-list line; nothing else.
constexpr auto& ChevroletRoutes = BlocksAndCodes58Routes;

// ------------------------------------------------------------------------------------------------
// Engine controllers 1700-1705: one layout, words high byte first, most values in the same place.

enum Engine : std::size_t { E1700, E1701, E1702, E1703, E1704, E1705 };

// Spans -49 at a raw 0 to 191.4 - 49 = 142.4 at 255.
constexpr RowFormula Temperature(int k) { return B(k).Scale(191.4L).Over(255).Sub(49); }
// The full word 65535 stands for 321.1, so a raw 0 gives 0 and one count is worth about 0.0049.
constexpr RowFormula Volts(int k) { return W(k).Scale(321.1L).Over(65535); }
// The factor 50 covers the whole signed span, so results lie between about -25 and 25: 13107 gives
// 10 and -13107 gives -10.
constexpr RowFormula Signed50(int k) { return SW(k).Times(50).Over(65535); }

// A line holds a local identifier, the first row for each of the six engines and the formulas.
// Several formulas fill consecutive rows: the 0x02 line starting at row 2 has three, so the next
// one starts at 5. No marks an engine that does not show the value. ForEachPosition repeats a
// formula written for position 0 at each listed position: on 1702, bytes 18 to 21 of 0x0B become
// rows 31-34.
const std::vector<LayoutLine<6>>& EngineLayout() {
  using Line = LayoutLine<6>;
  // One position may be read differently per engine, as with SW(7) for 1703 and Volts(7) for 1704,
  // so a formula cannot be moved to another column unchecked. Column 1705 repeats column 1700 for
  // rows 0-54, except that row 52 reads W(15) instead of W(14), and adds rows 55-77. Some bytes
  // appear twice, once raw and once through EqualsFlag(2): on 1704, B(3) of 0x0D is row 39 and
  // also row 47.
  static const std::vector<Line> layout = {
      // Columns: 1700, 1701, 1702, 1703, 1704, 1705.
      {0x01, {22, No, No, No, No, 22}, {W(2).Over(205)}},
      {0x01, {No, No, No, No, 19, No}, {Volts(3)}},
      {0x01, {18, No, No, No, No, 18}, {W(4).Over(205)}},
      {0x01, {No, No, No, No, 20, No}, {Volts(5)}},
      {0x01, {19, No, No, No, No, 19}, {W(6).Over(205)}},
      {0x01, {No, No, No, 19, No, No}, {SW(7).Times(160).Over(65535)}},
      {0x01, {No, No, No, No, 21, No}, {Volts(7)}},
      {0x01, {23, No, No, No, No, 23}, {W(8).Over(205)}},
      {0x01, {No, 18, 16, No, No, No}, {W(9).Over(100)}},
      {0x01, {No, No, No, 20, No, No}, {W(9).Times(320).Over(65535)}},
      {0x01, {No, No, No, No, 22, No}, {Volts(9)}},
      {0x01, {No, No, No, No, No, 67}, {Volts(10)}},
      {0x01, {No, No, No, 21, No, 63}, {W(21).Times(320).Over(65535)}},
      {0x01, {No, No, No, No, 23, 68}, {Volts(23)}},
      {0x01, {No, No, No, No, 24, 69}, {W(25).Times(118).Over(65535)}},
      {0x01, {20, No, No, No, No, 20}, {W(28).Over(205)}},
      {0x01, {No, No, No, 22, No, No}, {W(29).Times(320).Over(65535)}},
      {0x01, {No, No, No, No, 25, No}, {Volts(29)}},
      {0x01, {21, No, No, No, No, 21}, {W(30).Over(205)}},
      {0x01, {No, No, No, No, 26, No}, {Volts(33)}},
      {0x02, {0, 0, 0, 0, 0, 0}, {Temperature(2), Temperature(3)}},
      {0x02, {2, 2, 2, 2, 2, 2}, {B(4).Times(100).Over(255), B(5).Over(8), B(6)}},
      {0x02, {5, 5, 5, 5, 5, 5}, {W(7)}},
      {0x02, {6, 6, 6, 6, 6, 6}, {B(9).Times(119).Over(255), B(11).Times(119).Over(255)}},
      {0x02, {8, 8, 8, 8, 8, 8}, {W(13).Over(47), W(15).Over(62.5L), W(17).Over(250)}},
      {0x02, {11, 11, 11, 11, 11, 11}, {SW(21).Over(250)}},
      {0x02, {12, 12, 12, 12, 12, 12}, {B(23), B(24)}},
      {0x02, {14, 14, 14, 14, 14, 14}, {B(25).Times(100).Over(255)}},
      {0x02, {15, No, No, No, 15, 15}, {B(26).Times(100).Over(255)}},
      {0x02, {17, No, No, 16, 17, 17}, {B(27).Times(100).Over(255)}},
      {0x02, {16, 15, 15, 15, 16, 16}, {B(29).Times(12)}},
      {0x02, {No, 16, No, 17, No, 59}, {W(30).Scale(29.5L).Over(65535)}},
      {0x02, {No, 17, No, 18, No, 60}, {W(32).Scale(29.5L).Over(65535)}},
      {0x02, {No, No, No, No, 18, 66}, {B(46).Times(3111).Over(255)}},
      {0x03, {24, 19, 17, 23, No, 24},
       ForEachPosition({2, 3, 4, 5}, B(0).Minus(192).Times(-1).Over(2.677L))},
      {0x03, {28, No, No, No, No, 28}, {B(8).Minus(64).Over(2.677L)}},
      {0x03, {No, 23, 21, 27, No, No}, {W(9).Times(96).Over(65535).Sub(23)}},
      {0x04, {No, 24, 22, 28, No, 55}, {W(3).Scale(319810.8L).Over(65535)}},
      {0x04, {No, 25, 23, No, No, 56}, {Signed50(7)}},
      {0x04, {No, 26, 24, 29, No, 57}, {Signed50(19), Signed50(23)}},
      {0x05, {No, No, No, 31, No, 64}, {SB255(6).Times(50).Over(128)}},
      {0x05, {No, 28, 26, No, No, 61}, {Signed50(7)}},
      {0x05, {No, No, No, 32, No, 65}, {SW(14).Scale(131.1L).Over(65535)}},
      {0x05, {29, No, No, No, No, 29}, {Triple(31)}},
      {0x06, {No, 29, 27, 33, No, 62}, {W(3).Times(100).Over(65535)}},
      {0x06, {No, No, No, 34, No, No}, {W(14)}},
      {0x07, {30, No, No, No, No, 30}, {W(15)}},
      {0x0B, {32, 30, 28, 35, 27, 32}, {Flag(2, 0x01)}},
      {0x0B, {33, No, No, No, No, 33}, ForEachPosition({3, 4, 8}, Flag(0, 0x01))},
      {0x0B, {36, 31, 29, 36, No, 36}, ForEachPosition({9, 10}, Flag(0, 0x01))},
      {0x0B, {No, No, No, No, 28, No}, {Flag(11, 0x01)}},
      {0x0B, {38, 33, 31, 38, 29, 38}, ForEachPosition({18, 19, 20, 21}, Flag(0, 0x01))},
      {0x0B, {42, No, No, No, No, 42}, {Flag(22, 0x01)}},
      {0x0B, {No, 37, 35, 42, No, No}, {Flag(23, 0x01)}},
      {0x0B, {31, No, No, No, No, 31}, {B(25).Minus(18).Times(200).Over(255)}},
      {0x0B, {No, No, No, No, 33, No}, {Flag(26, 0x01)}},
      {0x0B, {43, No, No, No, 34, 43}, {B(28)}},
      {0x0B, {No, No, No, No, 35, No}, {Volts(30)}},
      {0x0C, {44, 38, 36, 43, No, 44}, {Flag(2, 0x01)}},
      {0x0C, {45, No, No, No, No, 45},
       {Flag(5, 0x01), W(7), B(9), Temperature(16), Temperature(17)}},
      {0x0C, {No, No, No, No, 36, 70}, {W(24).Times(80).Over(65535)}},
      {0x0C, {No, No, No, No, 37, 71}, {Volts(26)}},
      {0x0C, {50, 39, 37, 44, No, 50}, {B(33)}},
      {0x0C, {No, 40, 38, 45, No, No}, {B(33).EqualsFlag(2)}},
      {0x0D, {No, No, No, No, 38, No}, {Flag(2, 0x01)}},
      {0x0D, {51, No, No, No, 39, 51}, {B(3)}},
      {0x0D, {No, No, No, No, 47, No}, {B(3).EqualsFlag(2)}},
      {0x0D, {No, No, No, No, 40, 74}, {Flag(5, 0x01)}},
      {0x0D, {53, No, No, No, No, 53}, {Flag(6, 0x01)}},
      {0x0D, {No, No, No, No, 41, 75}, {W(13).Times(100).Over(65535)}},
      {0x0D, {52, No, No, No, No, No}, {W(14)}},
      {0x0D, {No, No, No, No, 42, 52}, {W(15)}},
      {0x0D, {No, No, No, No, 43, 76},
       {B(26).Times(-96).Over(255).Add(72), B(27).Times(-96).Over(255).Add(72)}},
      {0x15, {No, No, No, No, 45, 72}, {B(20), B(21)}},
      {0x17, {54, No, No, No, No, 54}, {Triple(9).Over(600)}},
  };
  return layout;
}

// Selects one column of the layout for each engine. The identifier list passed to BlocksOf names
// exactly the local identifiers for which that column holds a row; when a line gives an engine its
// first row under another identifier, that identifier has to join the engine's list.
const std::vector<RowBlock>& EngineBlocks(Engine engine) {
  // The entries stand in the order of the Engine enum, because the enum value picks both the
  // layout column and the element returned below. All six are built on the first call, whichever
  // engine is asked for.
  static const std::array<std::vector<RowBlock>, 6> blocks = {
      BlocksOf(EngineLayout(), E1700, {0x02, 0x01, 0x03, 0x05, 0x07, 0x0B, 0x0C, 0x0D, 0x17}),
      BlocksOf(EngineLayout(), E1701, {0x02, 0x01, 0x03, 0x04, 0x05, 0x06, 0x0B, 0x0C}),
      BlocksOf(EngineLayout(), E1702, {0x02, 0x01, 0x03, 0x04, 0x05, 0x06, 0x0B, 0x0C}),
      BlocksOf(EngineLayout(), E1703, {0x02, 0x01, 0x03, 0x04, 0x05, 0x06, 0x0B, 0x0C}),
      BlocksOf(EngineLayout(), E1704, {0x02, 0x01, 0x0B, 0x0C, 0x0D, 0x15}),
      BlocksOf(EngineLayout(), E1705,
               {0x02, 0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0C, 0x0D, 0x15, 0x17}),
  };
  // The index is not checked, so engine has to be one of the six enum values, 0 to 5.
  return blocks[engine];
}

// ------------------------------------------------------------------------------------------------
// Lacetti automatic gearbox 1730: local identifier 01 alone.

const std::vector<RowBlock>& AutomaticBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Rows 0-9 are numbered by hand; from row 10 on, AddRun counts the rows itself.
    std::vector<RowFormula> rows = {
        Row(0, W(2).Over(4)),
        Row(1, B(4)),
        Row(2, W(5).Over(4)),
        Row(3, W(7).Over(4)),
        Row(4, B(9).Minus(40)),
        Row(5, B(10).Minus(40)),
        Row(6, B(11).Times(20).Over(255)),
        Row(7, B(12).Times(100).Over(255)),
        Row(8, B(13).Scale(4.98L).Over(255)),
        Row(9, B(14).Times(1275).Over(255)),
    };
    // A run gives consecutive rows, and Flags uses up one row per mask: b[15] fills rows 10-13,
    // b[16] rows 14-17, then B(17) is row 18 and the low two bits of B(18) are row 19. An extra
    // mask here would run into the next call, which starts at 20.
    AddRun(rows, 10,
           {Flags(15, {0x01, 0x02, 0x04, 0x08}), Flags(16, {0x01, 0x02, 0x04, 0x08}), B(17),
            B(18).Masked(0x03)});
    // Fills rows 20-31. Mask 0x07 keeps three bits, so rows 20 and 22 hold 0 to 7. Row 24 is
    // centred on 128: 6375 / 255 is 25 per count, and 128 * 25 - 3200 = 0.
    AddRun(rows, 20,
           {B(19).Masked(0x07), Flag(20, 0x01), B(21).Masked(0x07), B(22).Times(8).Over(255),
            B(23).Times(6375).Over(255).Sub(3200), Flags(24, {0x01, 0x02}),
            Flags(25, {0x01, 0x02, 0x04, 0x08, 0x10})});
    // Rows 32-34 use one formula on bytes 26 to 28: 512 / 256 doubles the raw value, so 50 gives 0
    // and 255 gives 410.
    AddRun(rows, 32, {ForEachPosition({26, 27, 28}, B(0).Times(512).Over(256).Sub(100))});
    // Hands the row list over instead of copying it, so rows must not be used after this line.
    return std::vector<RowBlock>{Local(0x01, std::move(rows))};
  }();
  return blocks;
}

// ------------------------------------------------------------------------------------------------
// Lacetti Delphi engine controller 1706 (and 1203): one value per data identifier of answer 62,
// byte P[3] or word W(3); 0014 and 0015 carry two bytes.

// Data identifiers first..last write rows row, row + 1, ... with one formula.
void AddIdentifiers(std::vector<RowBlock>& blocks, std::int32_t first, std::int32_t last, int row,
                    const RowFormula& formula) {
  // Both ends are included and the row advances with the identifier: 0x1201 to 0x1204 from row 30
  // fill rows 30-33. The counter is wider than the 16-bit identifier, so a range ending at 0xFFFF
  // would still stop. If first is greater than last, nothing is added.
  for (std::int32_t identifier = first; identifier <= last; ++identifier) {
    blocks.push_back(Did(static_cast<std::uint16_t>(identifier), {Row(row++, formula)}));
  }
}
void AddIdentifier(std::vector<RowBlock>& blocks, std::int32_t identifier, int row,
                   const RowFormula& formula) {
  // A range of one, so a single identifier takes the same path as a run of them.
  AddIdentifiers(blocks, identifier, identifier, row, formula);
}
// One identifier whose rows are flags of P[3], one per mask in order.
void AddFlags(std::vector<RowBlock>& blocks, std::int32_t identifier, int row,
              std::initializer_list<std::uint8_t> masks) {
  // The masks all test the same byte and go into one block, since they arrive under one
  // identifier. They take as many rows as there are masks.
  blocks.push_back(Did(static_cast<std::uint16_t>(identifier), Run(row, {Flags(3, masks)})));
}

// Lists the blocks in rising order of identifier while the row numbers jump about. Together they
// fill rows 0-161, each exactly once, so a widened range or a longer mask list would collide with
// a row in use elsewhere in the list.
const std::vector<RowBlock>& DelphiBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // The value starts at position 3, behind the 62 and the two identifier bytes. These constants
    // are starting points: deriving a formula from one gives a new formula and leaves the constant
    // as it is.
    const RowFormula byte = B(3);
    const RowFormula word = W(3);
    const RowFormula percent = byte.Times(100).Over(255);
    // Offset 41 here, where the gearbox table above uses 40: a raw 41 gives 0.
    const RowFormula temperature = byte.Minus(41);
    // Spans 0 to 0.5 over the byte: a raw 102 gives 102 * 0.5 / 255 = 0.2.
    const RowFormula fifth = byte.Scale(0.5L).Over(255);
    std::vector<RowBlock> b;
    AddIdentifier(b, 0x0003, 119, byte);
    AddIdentifier(b, 0x0004, 8, percent);
    AddIdentifier(b, 0x0005, 3, temperature);
    // Two identifiers on rows 9 and 10, centred near the middle of the byte: 0 gives -100, 128
    // about 0 and 255 gives 99.2.
    AddIdentifiers(b, 0x0006, 0x0007, 9, byte.Scale(199.2L).Over(255).Sub(100));
    AddIdentifier(b, 0x000B, 0, byte);
    AddIdentifier(b, 0x000C, 6, word.Over(4));
    AddIdentifier(b, 0x000D, 5, byte);
    AddIdentifier(b, 0x000E, 4, byte.Times(127).Over(255).Sub(64));
    AddIdentifier(b, 0x000F, 2, temperature);
    AddIdentifier(b, 0x0011, 11, percent);
    // Each of these two identifiers carries two separate bytes with different scales, so one block
    // holds two rows: 0x0014 fills rows 12 and 13, 0x0015 rows 14 and 15. The word formula would
    // join the two bytes into one number.
    for (const auto& [identifier, row] : {std::pair{0x0014, 12}, std::pair{0x0015, 14}}) {
      b.push_back(Did(static_cast<std::uint16_t>(identifier),
                      Run(row, {B(3).Scale(1.28L).Over(255),
                                B(4).Scale(199.22L).Over(255).Sub(100)})));
    }
    AddIdentifier(b, 0x001F, 83, word);
    AddIdentifier(b, 0x0021, 16, word);
    AddIdentifier(b, 0x002E, 66, percent);
    AddIdentifier(b, 0x002F, 68, percent);
    AddIdentifier(b, 0x0030, 129, byte);
    AddIdentifier(b, 0x0031, 109, word);
    // Same offset as temperature, but on a word; the shared constant reads one byte only and
    // cannot be used.
    AddIdentifier(b, 0x003C, 123, word.Minus(41));
    AddIdentifier(b, 0x0042, 98, word.Over(1000));
    AddIdentifier(b, 0x0043, 65, word.Times(2).Over(65535));
    AddIdentifier(b, 0x0044, 59, word.Times(25610).Over(65535));
    AddIdentifier(b, 0x0045, 60, percent);
    AddIdentifier(b, 0x0047, 61, percent);
    AddIdentifiers(b, 0x0049, 0x004A, 62, percent);
    AddIdentifier(b, 0x004C, 64, percent);
    AddIdentifier(b, 0x004D, 110, word);
    // The masks stand in row order, not bit order: 0x40 is row 133 and 0x80, though the highest
    // bit, is row 138. The next identifier starts at 139.
    AddFlags(b, 0x1100, 133, {0x40, 0x20, 0x10, 0x08, 0x01, 0x80});
    AddFlags(b, 0x1101, 139, {0x08, 0x40, 0x20, 0x04, 0x10});
    AddFlags(b, 0x1102, 144, {0x10, 0x20, 0x04, 0x01, 0x08, 0x02});
    AddFlags(b, 0x1103, 150, {0x80, 0x40, 0x01, 0x02});
    AddFlags(b, 0x1104, 154, {0x80, 0x40, 0x04, 0x20, 0x10, 0x08});
    AddIdentifier(b, 0x1141, 1, byte.Scale(0.1L));
    AddIdentifier(b, 0x1144, 70, byte.Times(5).Over(255));
    AddIdentifiers(b, 0x1145, 0x1146, 73, byte.Scale(1.106L).Over(255));
    AddIdentifier(b, 0x114B, 76, byte.Times(5).Over(255));
    AddIdentifier(b, 0x114E, 71, byte.Times(5).Over(255));
    AddIdentifier(b, 0x1152, 99, percent);
    AddIdentifier(b, 0x1155, 75, byte.Times(5).Over(255));
    AddIdentifier(b, 0x115E, 72, byte);
    AddIdentifier(b, 0x1164, 90, byte);
    AddIdentifier(b, 0x116F, 53, temperature);
    AddIdentifier(b, 0x1170, 67, percent);
    AddIdentifier(b, 0x1171, 113, percent);
    AddIdentifier(b, 0x1190, 55, byte);
    AddIdentifier(b, 0x1192, 7, byte.Times(3188).Over(255));
    AddIdentifier(b, 0x1193, 56, word.Times(1000).Over(65535));
    AddIdentifier(b, 0x119B, 88, percent);
    AddIdentifier(b, 0x119D, 17, byte.Scale(94.1L).Over(255).Add(10.33L));
    AddIdentifier(b, 0x119E, 18, byte.Scale(0.1L));
    AddIdentifier(b, 0x11A0, 58, byte);
    AddIdentifier(b, 0x11A1, 19, word);
    // Counts in threes from a base of 300: 0 gives 300 and 255 gives 1065.
    AddIdentifier(b, 0x11A3, 111, byte.Times(3).Add(300));
    AddIdentifier(b, 0x11A6, 57, byte.Scale(22.5L).Over(255));
    AddIdentifier(b, 0x11AC, 20, word.Scale(1.99L * 3.6L).Over(255));
    AddIdentifier(b, 0x11BB, 84, word.Times(200).Over(65535));
    AddIdentifier(b, 0x11C1, 93, word.Times(400).Over(65535));
    AddIdentifier(b, 0x11D7, 22, word);
    AddIdentifier(b, 0x11E2, 54, temperature);
    AddIdentifier(b, 0x11E4, 38, word);
    AddIdentifier(b, 0x11E6, 39, word);
    AddIdentifier(b, 0x11E8, 40, byte);
    AddIdentifier(b, 0x1200, 29, byte);
    // Eight neighbouring identifiers need two calls because the width changes: 0x1201 to 0x1204
    // are words on rows 30-33, 0x1205 to 0x1208 bytes on rows 34-37.
    AddIdentifiers(b, 0x1201, 0x1204, 30, word);
    AddIdentifiers(b, 0x1205, 0x1208, 34, byte);
    AddIdentifier(b, 0x1212, 23, fifth);
    AddIdentifier(b, 0x121A, 24, byte);
    AddIdentifier(b, 0x121E, 108, word.Times(10));
    AddIdentifiers(b, 0x1227, 0x1228, 41, word);
    AddIdentifiers(b, 0x1235, 0x1236, 43, word.Times(5));
    AddIdentifiers(b, 0x1237, 0x1239, 45, byte);
    AddIdentifier(b, 0x123F, 25, word.Scale(512745.84L).Over(65536));
    AddIdentifier(b, 0x1241, 26, word.Scale(512745.84L).Over(65536));
    AddIdentifier(b, 0x1243, 27, fifth);
    // The zero point is at 4086 * 8 = 32688; a raw 32696 gives 1.
    AddIdentifier(b, 0x1292, 52, word.Over(8).Sub(4086));
    AddIdentifier(b, 0x12B0, 77, word.Times(200).Over(65535));
    AddIdentifier(b, 0x12B1, 78, word.Times(128).Over(65535));
    AddIdentifiers(b, 0x12B4, 0x12B5, 79, word.Times(200).Over(65535));
    AddIdentifiers(b, 0x12B7, 0x12B8, 81, word.Times(200).Over(65535));
    AddIdentifier(b, 0x12C5, 69, percent);
    AddIdentifier(b, 0x12D4, 28, fifth);
    AddIdentifier(b, 0x12E2, 122, temperature);
    AddIdentifier(b, 0x12E5, 112, word.Times(500).Over(65535).Sub(255));
    AddIdentifier(b, 0x12ED, 91, byte.Times(16).Over(255).Sub(9));
    AddIdentifier(b, 0x131E, 89, word.Times(128).Over(65535));
    AddIdentifier(b, 0x133A, 100, byte);
    AddIdentifiers(b, 0x133C, 0x133F, 48, word);
    AddIdentifier(b, 0x139E, 114, word);
    AddIdentifiers(b, 0x13AA, 0x13AB, 115, word);
    AddIdentifier(b, 0x13AE, 117, word);
    AddIdentifiers(b, 0x144B, 0x144C, 85, word.Scale(1023.98L).Over(65536));
    AddIdentifier(b, 0x1469, 92, word.Times(4098).Over(65535).Sub(4097));
    // These six identifiers alternate between two groups of rows: 0x1471, 0x1473 and 0x1475 fill
    // rows 124-126, and 0x1472, 0x1474 and 0x1476 fill rows 130-132. A range call would number
    // them in a row, so each is added singly. Minus(128) puts zero at the middle of the byte,
    // while Over(255) gives 0 to 1.
    AddIdentifier(b, 0x1471, 124, byte.Minus(128));
    AddIdentifier(b, 0x1472, 130, byte.Minus(128));
    AddIdentifier(b, 0x1473, 125, byte.Minus(128));
    AddIdentifier(b, 0x1474, 131, byte.Minus(128));
    AddIdentifier(b, 0x1475, 126, byte.Over(255));
    AddIdentifier(b, 0x1476, 132, byte.Over(255));
    AddIdentifiers(b, 0x1500, 0x1501, 101, word.Times(4092).Over(65535).Sub(2048));
    AddIdentifier(b, 0x1504, 118, byte);
    AddIdentifier(b, 0x1505, 95, byte);
    AddIdentifier(b, 0x1506, 103, byte);
    AddIdentifier(b, 0x1509, 21, word.Scale(3.98L).Over(255));
    // 1024 / 65536 is 1/64, so a raw 640 gives 10.
    AddIdentifier(b, 0x150B, 120, word.Times(1024).Over(65536));
    AddIdentifier(b, 0x1522, 94, word.Times(128).Over(65535));
    // Spans -256 at a raw 0 to 256 at 65535.
    AddIdentifier(b, 0x153D, 96, word.Times(512).Over(65535).Sub(256));
    AddIdentifier(b, 0x1541, 87, word.Times(512).Over(65536));
    AddIdentifier(b, 0x1543, 97, byte);
    AddIdentifiers(b, 0x1544, 0x1547, 104, byte);
    // Rows 160 and 161 are the highest of this table.
    AddFlags(b, 0x1551, 160, {0x01, 0x02});
    AddIdentifier(b, 0x1603, 121, temperature);
    AddIdentifiers(b, 0x1678, 0x1679, 127, fifth);
    return b;
  }();
  return blocks;
}

}  // namespace

// The Delphi controller: live data by data identifier, trouble codes in a counted answer 59.
constexpr AnswerRoute LacettiDelphiRoutes[] = {{0x62, ReadRowBlocks}, {0x59, ListCodes59Counted}};

// Returns a view of a static vector that is never changed after it is built, so the span stays
// valid. The Delphi entry lists two unit numbers, 1203 and 1706, which share one table and differ
// from the other entries in their routes.
std::span<const RegisteredDecoder> ChevroletDecoders() {
  // The number in an entry and the enum value passed to EngineBlocks have to agree; a mismatch
  // would still compile and show another engine's rows.
  static const std::vector<RegisteredDecoder> decoders = {
      {{1700}, "DecodeLacettiSiriusD42", ChevroletRoutes, EngineBlocks(E1700)},
      {{1701}, "DecodeLacettiEngine15L16L", ChevroletRoutes, EngineBlocks(E1701)},
      {{1702}, "DecodeNexiaE3", ChevroletRoutes, EngineBlocks(E1702)},
      {{1703}, "DecodeLacetti15", ChevroletRoutes, EngineBlocks(E1703)},
      {{1704}, "DecodeLacetti16", ChevroletRoutes, EngineBlocks(E1704)},
      {{1705}, "DecodeLacettiSirius", ChevroletRoutes, EngineBlocks(E1705)},
      {{1730}, "DecodeLacettiAutomatic", ChevroletRoutes, AutomaticBlocks()},
      {{1203, 1706}, "DecodeLacettiDelphi", LacettiDelphiRoutes, DelphiBlocks()},
  };
  return decoders;
}

}  // namespace kovir
