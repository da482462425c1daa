/*
 * Describes where seven KIA engine ECU types keep their live values and registers a decoder for
 * each of them. A layout line names a local identifier, the first row it fills per ECU type, and
 * the formulas that turn answer bytes into row values; FamilyBlocks and BlocksOf make row blocks
 * from such lines. KiaDecoders then pairs the blocks with one shared set of answer routes, so the
 * types differ in layout alone. The tables here are function-local statics, built during the first
 * KiaDecoders call and reused afterwards. A column's place inside a line must match the enum that
 * indexes the result.
 */
#include "diagnostics/decoders/korean/kia.h"

#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/korean/engine_layout.h"

namespace kovir {

namespace {

using namespace korean_layout;

// The KIA engine controllers' answers: live-data blocks by local identifier, then trouble codes
// without the empty-list line (an empty list empties the shown list). Identification answers
// and every other answer change nothing.
constexpr auto& KiaEngineRoutes = BlocksAndCodes58Routes;

// ------------------------------------------------------------------------------------------------
// First generation (ECU types 2000, 2002, 2001): s8a bytes, words mostly over 65536, signed words
// over 32768. 2002 differs from 2000 in rows 0 and 1; 2001 has a subset, numbered closer.

enum FirstGeneration : std::size_t { E2000, E2002, E2001 };

// Gives one set of row blocks per column, to be indexed by FirstGeneration. The column order is
// therefore 2000, 2002, 2001, as in the enum, and not numeric. The row number in a line belongs to
// its first formula and the others follow on: {9, 9, 9} with positions 33 and 35 fills rows 9 and
// 10, so the next line starts at 11. No means the type has no such row. Adding a formula to a line
// runs into the rows of the next one unless those are renumbered.
const std::vector<std::vector<RowBlock>>& FirstGenerationBlocks() {
  using Line = LayoutLine<3>;
  // Written against position 0 as a template, which ForEachPosition moves to the listed bytes. Raw
  // 0 gives -49 and raw 255 gives 142.2.
  const RowFormula temperature = B(0).Scale(191.2L).Over(255).Sub(49);
  // Raw 0 gives -1.2 and raw 255 gives 0.13.
  const RowFormula lambda = B(0).Scale(1.33L).Over(255).Sub(1.2L);
  // The sign test is strictly greater than 128, so 0x80 stays positive and gives 128 * 95 / 128 =
  // 95, while 0x81 becomes -127 and gives about -94.26.
  const RowFormula knock = SB256gt(0).Times(95).Over(128);
  // The lines follow row numbers, not identifiers, which is why 0x01 comes last. Some rows leave
  // the common divisor: row 32 divides by 65535, and the byte of row 19 by 256. A flag row carries
  // the masked bit itself, so mask 0x20 gives 32 or 0, not 1. The closing list holds the
  // identifiers of the whole family; 0x08 is in it although 2001 has No in those lines, so that
  // answer writes nothing for 2001.
  static const auto family = FamilyBlocks(
      std::vector<Line>{
          {0x02, {0, No, No}, {WL(6).Times(320).Over(65536)}},
          {0x02, {1, No, No}, {WL(8).Over(10)}},
          {0x02, {No, 0, 0}, {WL(14).Times(320).Over(65536)}},
          {0x02, {No, 1, 1}, {WL(16).Times(2560).Over(65536)}},
          {0x02, {2, 2, 2}, {WL(18).Scale(1535.3L).Over(65536)}},
          {0x02, {3, 3, 3}, {B(25).Times(5).Over(255)}},
          {0x02, {4, 4, 4}, {B(26).Times(100).Over(255)}},
          {0x02, {5, 5, 5}, {WL(27).Times(100).Over(65536)}},
          {0x02, {6, 6, 6}, {B(29).Times(40)}},
          {0x02, {7, 7, 7}, {B(31).Times(24).Over(255)}},
          {0x02, {8, 8, 8}, {B(32).Times(100).Over(255)}},
          {0x02, {9, 9, 9}, ForEachPosition({33, 35}, temperature)},
          {0x02, {11, 11, 11}, {WL(38).Times(100).Over(65536)}},
          {0x02, {12, 12, 12}, ForEachPosition({44, 46, 48, 50}, WL(0).Scale(262.1L).Over(65536))},
          {0x03, {16, 16, 16}, ForEachPosition({14, 24}, lambda)},
          {0x03, {18, 18, 18}, {B(9).Times(100).Over(255)}},
          {0x03, {19, 19, 19}, {B(48).Times(320).Over(256)}},
          {0x03, {20, 20, 20}, {WL(29).Times(100).Over(65536)}},
          {0x03, {21, 21, 21}, ForEachPosition({40, 41, 42, 43}, knock)},
          {0x03, {25, 25, 25}, {B(7).Times(100).Over(255)}},
          {0x03, {26, 26, 26}, {B(28).Times(10)}},
          {0x03, {27, 27, 27}, {WL(35).Over(4)}},
          {0x03, {28, 28, No}, {WL(38).Times(1262).Over(65536).Sub(274)}},
          {0x03, {29, 29, No}, ForEachPosition({37}, temperature)},
          {0x04, {30, 30, 28}, {B(7).Times(2).Over(255)}},
          {0x04, {31, 31, 29}, {SWL(10).Times(1536).Over(32768)}},
          {0x04, {32, 32, 30}, {WL(14).Times(195).Over(65535).Sub(101)}},
          {0x04, {33, 33, 31}, ForEachPosition({28, 29, 30, 31}, knock)},
          {0x05, {37, 37, 35}, {WL(66)}},
          {0x08, {38, 38, No}, ForEachPosition({6, 8, 10, 12}, WL(0).Over(64))},
          {0x08, {42, 42, No}, {SWL(24).Times(256).Over(32768)}},
          {0x08, {43, 43, No}, {WL(14).Over(64)}},
          {0x08, {44, 44, No}, {SWL(22).Times(256).Over(32768)}},
          {0x01, {45, 45, 36},
           {Flag(10, 0x02), Flag(14, 0x02), Flag(9, 0x10), Flag(9, 0x08), Flag(9, 0x02), Flag(9, 0x01)}},
          {0x01, {51, 51, 42},
           {Flag(8, 0x04), Flag(8, 0x10), Flag(9, 0x40), Flag(12, 0x01), Flag(10, 0x20), Flag(10, 0x08)}},
          {0x01, {57, 57, 48},
           {Flag(8, 0x08), Flag(10, 0x04), Flag(10, 0x40), Flag(10, 0x10), Flag(11, 0x01),
            Flag(12, 0x20)}},
          {0x01, {63, 63, No}, Flags(13, {0x10, 0x04})},
          {0x01, {65, 65, 54}, Flags(14, {0x01, 0x04})},
          {0x01, {67, 67, No}, {Flag(12, 0x40), Flag(10, 0x01)}},
          // 2001 computes one flag more, past its rows (row 56 stays as it was).
          {0x01, {No, No, 57}, {Flag(12, 0x01)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x05, 0x08});
  // The static outlives the call, so the reference stays valid for the caller.
  return family;
}

// ------------------------------------------------------------------------------------------------
// Second generation, ECU types 2003 and 2004 (2004 adds local identifier 72): s8b bytes, words
// mostly over 65535, signed words over 32767.

enum SecondGeneration : std::size_t { E2003, E2004 };

// Gives one set of row blocks per column, indexed by SecondGeneration. Rows 0 to 64 are the same
// in both columns. The 0x72 lines hold No for 2003 and carry on from row 65 to row 102 for 2004,
// so a further row for both types can't share one number right after 64.
const std::vector<std::vector<RowBlock>>& SecondGenerationBlocks() {
  using Line = LayoutLine<2>;
  // The factor is 191.4 here against 191.2 in the first generation, so raw 255 gives 142.4.
  const RowFormula temperature = B(0).Scale(191.4L).Over(255).Sub(49);
  // SB255 takes 255 off a byte from 128 up: 0x80 is -127 and gives -127 * 96 / 128 = -95.25, and
  // 0xFF gives 0. Row 23 divides by 65536 amid the 65535 divisors. AllFlags fills eight rows, from
  // mask 0x80 down to 0x01, so position 6 takes rows 65 to 72 and the next line starts at 73.
  static const auto family = FamilyBlocks(
      std::vector<Line>{
          {0x02, {0, 0}, {WL(14).Scale(319.8L).Over(65535)}},
          {0x02, {1, 1}, {WL(16).Times(2560).Over(65535)}},
          {0x02, {2, 2}, {WL(18).Scale(1535.3L).Over(65535)}},
          {0x02, {3, 3}, {B(25).Times(5).Over(255)}},
          {0x02, {4, 4}, {B(26).Times(100).Over(255)}},
          {0x02, {5, 5}, {WL(27).Times(100).Over(65535)}},
          {0x02, {6, 6}, {B(31).Times(24).Over(255)}},
          {0x02, {7, 7}, {B(32).Times(100).Over(255)}},
          {0x02, {8, 8}, ForEachPosition({33, 35}, temperature)},
          {0x02, {10, 10}, {WL(38).Times(100).Over(65535)}},
          {0x02, {11, 11}, ForEachPosition({44, 46, 48, 50}, WL(0).Scale(262.1L).Over(65535))},
          {0x03, {15, 15}, ForEachPosition({6, 8}, WL(0).Times(100).Over(65535))},
          {0x03, {17, 17}, ForEachPosition({14, 24}, B(0).Scale(1.33L).Over(255).Sub(1.2L))},
          {0x03, {19, 19}, {B(28).Times(10)}},
          {0x03, {20, 20}, {WL(29).Times(100).Over(65535)}},
          {0x03, {21, 21}, {WL(35).Over(4)}},
          {0x03, {22, 22}, ForEachPosition({37}, temperature)},
          {0x03, {23, 23}, {WL(38).Times(1536).Over(65536).Sub(274)}},
          {0x03, {24, 24}, ForEachPosition({40, 41, 42, 43}, SB255(0).Times(96).Over(128))},
          {0x03, {28, 28}, {B(48).Times(319).Over(255)}},
          {0x04, {29, 29}, {WL(6).Scale(196.6L).Over(65535).Sub(101)}},
          {0x04, {30, 30}, {SWL(10).Times(1536).Over(32767)}},
          {0x04, {31, 31}, {WL(14).Scale(196.6L).Over(65535).Sub(101)}},
          {0x04, {32, 32}, ForEachPosition({28, 29, 30, 31}, B(0).Scale(191.4L).Over(255))},
          {0x08, {36, 36}, ForEachPosition({6, 8, 14}, WL(0).Times(1024).Over(65535))},
          {0x08, {39, 39}, ForEachPosition({22, 24}, SWL(0).Times(256).Over(32767))},
          {0x01, {41, 41}, Flags(8, {0x10, 0x08, 0x04})},
          {0x01, {44, 44}, Flags(9, {0x40, 0x10, 0x08, 0x02, 0x01})},
          {0x01, {49, 49}, Flags(10, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x01, {56, 56}, {Flag(11, 0x01)}},
          {0x01, {57, 57}, Flags(12, {0x40, 0x20, 0x01})},
          {0x01, {60, 60}, Flags(13, {0x10, 0x04})},
          {0x01, {62, 62}, Flags(14, {0x04, 0x02, 0x01})},
          {0x72, {No, 65}, AllFlags(6)},
          {0x72, {No, 73}, Flags(7, {0x04, 0x02, 0x01})},
          {0x72, {No, 76}, {SWL(8).Over(10)}},
          {0x72, {No, 77}, {WL(10).Over(1000).Add(6)}},
          {0x72, {No, 78}, {WL(12).Over(2)}},
          {0x72, {No, 79}, ForEachPosition({14, 15}, B(0))},
          {0x72, {No, 81}, {B(16).Scale(12.75L).Over(255)}},
          {0x72, {No, 82}, {B(17)}},
          {0x72, {No, 83}, {SWL(18).Scale(1277.96L).Over(32767)}},
          {0x72, {No, 84}, {WL(20).Scale(314.6L).Over(65535)}},
          {0x72, {No, 85}, {WL(22).Times(100).Over(65535)}},
          {0x72, {No, 86}, {WL(24).Times(6403).Over(65535)}},
          {0x72, {No, 87}, {B(26)}},
          {0x72, {No, 88}, AllFlags(27)},
          {0x72, {No, 96}, Flags(28, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02})},
          {0x72, {No, 102}, {WL(33)}},
      },
      {0x01, 0x02, 0x03, 0x04, 0x08, 0x72});
  return family;
}

// ------------------------------------------------------------------------------------------------
// Second generation, ECU type 2006 (2.0 L): a layout of its own.

const std::vector<RowBlock>& Engine2006Blocks() {
  using Line = LayoutLine<1>;
  // Shared by rows 7 to 9 (bytes 33, 34 and 35) and row 19 (byte 37).
  const RowFormula temperature = B(0).Scale(191.4L).Over(255).Sub(49);
  // Rows can't be carried over from 2003 by number: byte 26 is row 2 here and row 4 there, and the
  // word at 50 is scaled by 53717.2 instead of 262.1.
  static const auto blocks = BlocksOf(
      std::vector<Line>{
          {0x02, {0}, {WL(14).Scale(319.8L).Over(65535)}},
          {0x02, {1}, {WL(16).Times(2560).Over(65535)}},
          {0x02, {2}, {B(26).Times(100).Over(255)}},
          {0x02, {3}, {B(25).Times(5).Over(255)}},
          {0x02, {4}, {WL(27).Scale(98.3L).Over(65535)}},
          {0x02, {5}, {B(29).Times(40)}},
          {0x02, {6}, {B(31).Scale(17.4L).Over(255)}},
          {0x02, {7}, ForEachPosition({33, 34, 35}, temperature)},
          {0x02, {10}, {WL(38).Times(100).Over(65535)}},
          {0x02, {11}, {WL(42).Scale(3072.1L).Over(65535)}},
          {0x02, {12}, ForEachPosition({44, 46, 48, 50}, WL(0).Scale(53717.2L).Over(65535))},
          {0x03, {16}, {B(28).Times(10)}},
          {0x03, {17}, {WL(29).Times(100).Over(65535)}},
          {0x03, {18}, {WL(35).Over(4)}},
          {0x03, {19}, ForEachPosition({37}, temperature)},
          {0x03, {20}, {WL(38).Times(1536).Over(65536).Sub(274)}},
          {0x03, {21}, ForEachPosition({40, 41, 42, 43}, SB255(0).Times(96).Over(128))},
          {0x03, {25}, {B(48).Times(319).Over(255)}},
          {0x04, {26}, {SWL(10).Times(1536).Over(32767)}},
          {0x08, {27}, {SWL(12).Times(50).Over(32767)}},
          {0x80, {28}, ForEachPosition({6, 8}, WL(0).Scale(319.5L).Over(65535))},
          {0x80, {30}, {SWL(10).Times(50).Over(32767)}},
          {0x01, {31}, Flags(8, {0x10, 0x08, 0x04})},
          {0x01, {34}, Flags(9, {0x40, 0x10, 0x08, 0x02})},
          {0x01, {38}, Flags(10, {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
          {0x01, {45}, Flags(11, {0x04, 0x01})},
          {0x01, {47}, {Flag(12, 0x01)}},
          {0x01, {48}, {Flag(14, 0x01)}},
      },
      0, {0x01, 0x02, 0x03, 0x04, 0x08, 0x80});
  return blocks;
}

}  // namespace

// The 1.4 L CAN controller: the Hyundai layout, KIA's answers around it.
std::span<const RegisteredDecoder> KiaDecoders() {
  // The subscripts use the enum names because 2001 sits in the last column: a plain 1 would hand
  // it the rows of 2002. Building this list runs the layout functions above, so their statics are
  // finished before it and, since statics are destroyed in reverse order, outlive it.
  static const std::vector<RegisteredDecoder> decoders = {
      {{2000}, "DecodeKiaEngine2000", KiaEngineRoutes, FirstGenerationBlocks()[E2000]},
      {{2001}, "DecodeKiaEngine2001", KiaEngineRoutes, FirstGenerationBlocks()[E2001]},
      {{2002}, "DecodeKiaEngine2002", KiaEngineRoutes, FirstGenerationBlocks()[E2002]},
      {{2003}, "DecodeKiaEngine2003", KiaEngineRoutes, SecondGenerationBlocks()[E2003]},
      {{2004}, "DecodeKiaEngine2004", KiaEngineRoutes, SecondGenerationBlocks()[E2004]},
      {{2005}, "DecodeKiaEngine2005", KiaEngineRoutes, Engine14CanBlocks()},
      {{2006}, "DecodeKiaEngine2006", KiaEngineRoutes, Engine2006Blocks()},
  };
  // The span owns nothing; it views the static vector, which doesn't change once built.
  return decoders;
}

}  // namespace kovir
