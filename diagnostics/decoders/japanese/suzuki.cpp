#include "diagnostics/decoders/japanese/suzuki.h"

#include <array>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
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
  RowBlock block{0x61, 0x00, {}, -1, -1};
  auto& r = block.rows;
  r.push_back(Row(0, B(13)));
  r.push_back(Row(1, B(15).Times(100).Over(255)));
  r.push_back(Row(2, B(16).Minus(40)));
  r.push_back(Row(3, B(17).Times(2).Over(256)));
  r.push_back(Row(4, B(18).Times(2).Over(256)));
  r.push_back(Row(5, B(21)));
  r.push_back(Row(6, W(22).Over(4)));
  r.push_back(Row(7, B(24)));
  r.push_back(Row(8, B(25).Over(2).Sub(64)));
  r.push_back(Row(9, B(26).Minus(40)));
  r.push_back(Row(10, W(27).Scale(3.6L).Over(100)));
  r.push_back(Row(11, B(31).Scale(1.275L).Over(255)));
  r.push_back(Row(12, B(32).Scale(1.275L).Over(255)));
  r.push_back(Row(13, B(37).Times(2000).Over(255)));
  r.push_back(Row(14, B(38).Times(5).Over(255)));
  r.push_back(Row(15, B(38).Times(100).Over(255)));
  r.push_back(Row(16, W(39).Over(1000)));
  r.push_back(Row(17, B(43).Scale(127.5L).Over(255)));
  r.push_back(Row(18, B(44).Times(100).Over(255)));
  r.push_back(Row(19, B(49).Times(200).Over(255).Sub(100)));
  r.push_back(Row(20, B(51).Times(20).Over(255)));
  r.push_back(Row(21, B(52).Times(100).Over(255)));
  r.push_back(Row(22, B(54).Times(100).Over(255)));
  r.push_back(Row(23, B(56).Times(100).Over(255)));
  AddBitRows(r, 24, 67, {2, 64});
  AddBitRows(r, 26, 68, {2, 4, 16});
  AddBitRows(r, 29, 69, {2, 4});
  AddBitRows(r, 31, 70, {64});
  return block;
}

const std::vector<RowBlock>& Engine2100Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, -1, -1};
    auto& r = block01.rows;
    r.push_back(Row(32, B(9)));
    r.push_back(Row(33, B(14)));
    r.push_back(Row(34, Flag(47, 2)));
    r.push_back(Row(35, B(47)));
    AddBitRows(r, 36, 48, {1, 2, 16});
    AddBitRows(r, 39, 49, {1, 2, 16});
    AddBitRows(r, 42, 50, {1, 2, 128});
    return std::vector<RowBlock>{GrandVitaraEngineBlock00(), block01};
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine2101Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block02{0x61, 0x02, {}, -1, -1};
    auto& r = block02.rows;
    AddRowsAt(r, 32, {10, 11, 12, 13}, B(0).Times(5).Over(255));
    r.push_back(Row(36, B(14).Times(100).Over(255)));
    r.push_back(Row(37, B(15).Times(100).Over(255)));
    r.push_back(Row(38, B(24).Times(102).Over(255).Sub(2000)));
    r.push_back(Row(39, B(27).Times(128).Over(255)));
    r.push_back(Row(40, B(28).Times(100).Over(255)));
    r.push_back(Row(41, B(29).Times(100).Over(255)));
    r.push_back(Row(42, B(34).Times(20).Over(255)));
    AddBitRows(r, 43, 37, {8});
    AddBitRows(r, 44, 38, {32});
    return std::vector<RowBlock>{GrandVitaraEngineBlock00(), block02};
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine2102Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(Row(0, B(16).Minus(40)));
    r.push_back(Row(1, W(22).Over(4)));
    r.push_back(Row(2, B(24)));
    r.push_back(Row(3, B(25).Over(2).Sub(64)));
    r.push_back(Row(4, B(26).Minus(40)));
    r.push_back(Row(5, W(27).Scale(3.6L).Over(100)));
    r.push_back(Row(6, B(38).Times(100).Over(255)));
    r.push_back(Row(7, B(31).Scale(1.275L).Over(255)));
    r.push_back(Row(8, B(32).Scale(1.275L).Over(255)));
    r.push_back(Row(9, B(37).Times(2000).Over(255)));
    r.push_back(Row(10, W(39).Over(1000)));
    r.push_back(Row(11, B(51).Times(20).Over(255)));
    r.push_back(Row(12, B(54).Times(100).Over(255)));
    return std::vector<RowBlock>{block00};
  }();
  return blocks;
}

const std::vector<RowBlock>& Engine2103Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(Row(0, B(13)));
    r.push_back(Row(1, B(14)));
    r.push_back(Row(2, B(15).Times(100).Over(255)));
    r.push_back(Row(3, B(16).Minus(40)));
    AddRowsAt(r, 4, {17, 18, 19, 20}, B(0).Times(2).Over(256));
    r.push_back(Row(8, B(21)));
    r.push_back(Row(9, W(22).Over(4)));
    r.push_back(Row(10, B(24)));
    r.push_back(Row(11, B(25).Over(2).Sub(64)));
    r.push_back(Row(12, B(26).Minus(40)));
    r.push_back(Row(13, W(27).Over(100)));
    r.push_back(Row(14, B(29).Times(100).Over(255)));
    AddRowsAt(r, 15, {31, 32, 33, 34}, B(0).Scale(1.275L).Over(255));
    r.push_back(Row(19, B(37).Times(2000).Over(255)));
    r.push_back(Row(20, B(38).Times(5).Over(255)));
    r.push_back(Row(21, W(39).Over(1000)));
    r.push_back(Row(22, W(41).Over(1000)));
    r.push_back(Row(23, B(43).Scale(127.5L).Over(255)));
    r.push_back(Row(24, B(44).Times(100).Over(255)));
    r.push_back(Row(25, W(45)));
    r.push_back(Row(26, B(51).Times(20).Over(255)));
    r.push_back(Row(27, B(52).Times(100).Over(255)));
    r.push_back(Row(28, B(54).Times(100).Over(255)));
    r.push_back(Row(29, B(55).Scale(19.922L).Over(255).Sub(10)));
    r.push_back(Row(30, B(56).Times(100).Over(255)));
    r.push_back(Row(31, B(58).Minus(40)));

    RowBlock block02{0x61, 0x02, {}, -1, -1};
    auto& r2 = block02.rows;
    AddRowsAt(r2, 32, {10, 11, 12, 13}, B(0).Times(5).Over(255));
    r2.push_back(Row(36, B(14).Times(100).Over(255)));
    r2.push_back(Row(37, B(15).Times(100).Over(255)));
    r2.push_back(Row(38, B(21).Times(90).Over(255).Sub(45)));
    r2.push_back(Row(39, B(24).Times(9200).Over(255).Sub(2000)));
    r2.push_back(Row(40, B(27).Times(128).Over(256)));
    r2.push_back(Row(41, B(28).Times(100).Over(255)));
    r2.push_back(Row(42, B(29).Times(100).Over(255)));
    r2.push_back(Row(43, W(31).Over(256).Sub(128)));
    r2.push_back(Row(44, B(34).Times(20).Over(255)));
    r2.push_back(Row(45, W(35).Over(256).Sub(128)));
    AddBitRows(r2, 46, 37, {8});
    return std::vector<RowBlock>{block00, block02};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Automatic gearbox 2120.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Gearbox2120Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(Row(0, B(9)));
    r.push_back(Row(1, B(11).Times(100).Over(255)));
    r.push_back(Row(2, B(12).Times(50)));
    r.push_back(Row(3, B(13).Times(50)));
    r.push_back(Row(4, B(14)));
    r.push_back(Row(5, B(15).Times(20).Over(255)));
    r.push_back(Row(6, B(16).Minus(40)));
    r.push_back(Row(7, B(20).Times(100).Over(255)));
    r.push_back(Row(8, B(21).Times(128).Over(255)));
    r.push_back(Row(9, B(22).Times(128).Over(255)));
    r.push_back(Row(10, B(27).Times(25).Sub(3200)));
    r.push_back(Row(11, B(29).Minus(40)));
    r.push_back(Row(12, B(30)));
    r.push_back(Row(13, B(31).Times(128).Over(255)));
    r.push_back(Row(14, B(32).Times(128).Over(255)));
    r.push_back(Row(15, W(37).Over(4)));
    r.push_back(Row(16, B(39).Minus(40)));
    r.push_back(Row(17, B(41).Times(510).Over(255).Sub(100)));
    r.push_back(Row(18, B(42).Times(510).Over(255).Sub(100)));
    AddBitRows(r, 19, 46, {16, 32, 64});
    AddBitRows(r, 22, 47, {1, 2, 252});
    AddBitRows(r, 25, 48, {1, 2, 8, 16, 128});
    AddBitRows(r, 30, 49, {1, 2, 8, 16, 128});
    AddBitRows(r, 35, 50, {1, 2, 4, 32, 64, 128});
    AddBitRows(r, 41, 51, {1, 2, 4, 32});
    return std::vector<RowBlock>{block00};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Body control modules 2130, 2131.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Bcm2130Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(B(9));
    AddBitRows(r, 1, 22, {16, 128, 7, 96});
    AddBitRows(r, 5, 23, {1, 32, 64, 6, 24});
    AddBitRows(r, 10, 24, {1, 2, 4, 32, 24});
    AddBitRows(r, 15, 25, {1});
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

// 2131 writes rows 0-45: row 45 lies one past the 45 rows of the type, so it is held in the
// parameter table but never shown.
const std::vector<RowBlock>& Bcm2131Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(Row(0, B(9)));
    r.push_back(Row(1, B(10).Times(100).Over(255)));
    r.push_back(Row(2, B(11).Times(100).Over(255)));
    r.push_back(Row(3, B(12).Minus(40)));
    r.push_back(Row(4, B(16).Times(20).Over(255)));
    r.push_back(Row(5, B(17).Minus(40)));
    r.push_back(Row(6, W(18).Over(4)));
    r.push_back(Row(7, B(22).Times(3570).Over(255)));
    r.push_back(Row(8, B(23).Times(51).Over(255)));
    AddBitRows(r, 9, 30, {4});
    AddBitRows(r, 10, 32, {1, 4, 16, 32, 64});
    AddBitRows(r, 15, 33, {2, 4, 8, 16, 32, 64});
    AddBitRows(r, 21, 34, {1, 2, 4, 8, 16, 64});
    AddBitRows(r, 27, 35, {4, 8, 32, 64, 128});
    AddBitRows(r, 32, 36, {1, 16});

    // Rows 40 and 41 both carry b[15] and 16.
    RowBlock block09{0x61, 0x09, {}, -1, -1};
    auto& r2 = block09.rows;
    AddRowsAt(r2, 34, {10, 11, 12, 13}, B(0).Scale(349.35L).Over(255));
    r2.push_back(Row(38, Flag(14, 15)));
    r2.push_back(Row(39, B(14).Field(240, 4)));
    AddBitRows(r2, 40, 15, {16, 16});
    for (int i = 0; i < 4; ++i) r2.push_back(Row(42 + i, Triple(16 + 3 * i)));
    return std::vector<RowBlock>{block08, block09};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Heating and air conditioning 2140, 2141.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Climate2140Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(Row(0, B(9).Scale(0.5L).Add(16.5L)));
    AddRowsAt(r, 1, {10, 11, 12}, B(0).Scale(76.5L).Over(255).Sub(29));
    r.push_back(Row(4, B(13).Times(143).Over(255).Sub(23)));
    r.push_back(Row(5, B(14).Scale(4447.2L).Over(255)));
    AddRowsAt(r, 6, {17, 18, 19}, B(0));
    r.push_back(Row(9, B(22).Times(5).Over(255)));
    r.push_back(Row(10, B(23).Times(5).Over(255)));
    AddBitRows(r, 11, 27, {1, 2});
    AddBitRows(r, 13, 28, {4});
    AddBitRows(r, 14, 29, {1, 2, 4, 8, 16});
    AddBitRows(r, 19, 30, {15});
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

// Rows 3 and 19 both carry b[12] and 2.
const std::vector<RowBlock>& Climate2141Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(Row(0, B(9).Minus(1).Scale(0.5L).Add(15)));
    r.push_back(Row(1, B(10)));
    r.push_back(Row(2, B(11)));
    r.push_back(Row(3, Flag(12, 2)));
    r.push_back(Row(4, B(16).Times(32)));
    r.push_back(Row(5, B(17)));
    r.push_back(Row(6, B(18).Minus(40)));
    r.push_back(Row(7, B(24).Scale(127.5L).Over(255).Sub(40)));
    r.push_back(Row(8, B(25).Scale(127.5L).Over(255).Sub(40)));
    r.push_back(Row(9, B(26).Scale(4447.8L).Over(255)));
    r.push_back(Row(10, B(27).Scale(127.5L).Over(255).Sub(40)));
    r.push_back(Row(11, B(28).Times(3570).Over(255)));
    r.push_back(Row(12, B(34).Scale(0.02L)));
    r.push_back(Row(13, B(35).Scale(0.02L)));
    AddRowsAt(r, 14, {40, 41, 42}, B(0).Scale(0.02L));
    r.push_back(Row(17, B(46).Scale(0.02L)));
    r.push_back(Row(18, B(47).Scale(0.02L)));
    r.push_back(Row(19, Flag(12, 2)));
    r.push_back(Row(20, B(51).Over(10)));
    AddBitRows(r, 21, 62, {1, 2, 8, 128});
    AddBitRows(r, 25, 63, {1, 2, 4});
    AddBitRows(r, 28, 64, {1, 2, 4});
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// SPS units 2150, 2151.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Sps2150Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(Row(0, B(9).Times(40).Over(255)));
    r.push_back(Row(1, B(10).Times(20).Over(255)));
    AddRowsAt(r, 2, {12, 13, 14, 15}, B(0).Scale(7.7L).Over(255));
    r.push_back(Row(6, B(16)));
    return std::vector<RowBlock>{block00};
  }();
  return blocks;
}

const std::vector<RowBlock>& Sps2151Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    r.push_back(Row(0, B(9).Times(40).Over(255)));
    r.push_back(Row(1, B(10).Times(20).Over(255)));
    r.push_back(Row(2, B(11).Times(20).Over(255)));
    AddRowsAt(r, 3, {12, 13, 14, 15}, B(0).Scale(7.7L).Over(255));
    r.push_back(Row(7, B(16)));

    // 61 08 carries its values from b[2] on.
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r2 = block08.rows;
    r2.push_back(Row(8, B(2).Times(40).Over(255)));
    r2.push_back(Row(9, B(3).Times(23).Over(255)));
    r2.push_back(Row(10, B(4)));
    AddRowsAt(r2, 11, {5, 6, 7, 8, 9, 10, 11, 12}, B(0).Scale(7.5L).Over(255));
    r2.push_back(Row(19, B(17).Scale(7.5L).Over(255)));
    r2.push_back(Row(20, B(18).Scale(7.5L).Over(255)));
    AddRowsAt(r2, 21, {22, 23, 24}, B(0));
    r2.push_back(Row(24, B(26)));
    return std::vector<RowBlock>{block00, block08};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// ABS units 2160, 2161.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Abs2160Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    AddRowsAt(r, 0, {9, 10, 11, 12}, B(0));
    r.push_back(Row(4, B(13).Scale(5.12L).Over(256).Sub(2.55L)));
    r.push_back(Row(5, Flag(17, 1)));

    RowBlock block08{0x61, 0x08, {}, -1, -1};
    AddBitRows(block08.rows, 6, 2, {1, 8, 16});
    return std::vector<RowBlock>{block00, block08};
  }();
  return blocks;
}

const std::vector<RowBlock>& Abs2161Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block00{0x61, 0x00, {}, -1, -1};
    auto& r = block00.rows;
    AddRowsAt(r, 0, {9, 10, 11, 12}, B(0));
    r.push_back(Row(4, B(13).Scale(5.12L).Over(256).Sub(2.55L)));
    r.push_back(Row(5, B(14).Times(20).Over(255)));
    r.push_back(Row(6, Flag(17, 1)));
    r.push_back(Row(7, B(19).Over(10).Sub(2)));
    r.push_back(Row(8, B(20).Over(100).Sub(2.56L)));
    r.push_back(Row(9, B(21).Times(128).Over(256).Sub(128)));
    r.push_back(Row(10, W(24).Over(4)));

    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r2 = block08.rows;
    AddBitRows(r2, 11, 2, {1, 8, 16});
    r2.push_back(Row(14, B(3).Scale(20.5L).Over(255)));
    r2.push_back(Row(15, B(4).Scale(20.5L).Over(255)));
    r2.push_back(Row(16, Flag(17, 16)));
    return std::vector<RowBlock>{block00, block08};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// All-wheel drive 2170.
// ---------------------------------------------------------------------------------------------

const std::vector<RowBlock>& Awd2170Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block08{0x61, 0x08, {}, -1, -1};
    auto& r = block08.rows;
    r.push_back(Row(0, B(9).Times(100).Over(255)));
    r.push_back(Row(1, W(10).Over(4)));
    r.push_back(Row(2, B(20)));
    r.push_back(Row(3, B(21)));
    r.push_back(Row(4, B(28)));
    r.push_back(Row(5, B(32).Times(5100).Over(256)));
    r.push_back(Row(6, B(33).Times(20).Over(255)));
    r.push_back(Row(7, B(34).Minus(40)));
    r.push_back(Row(8, W(37).Over(128)));
    r.push_back(Row(9, W(39).Over(128)));
    r.push_back(Row(10, B(43).Times(256).Sub(32768)));
    r.push_back(Row(11, B(45)));
    return std::vector<RowBlock>{block08};
  }();
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> SuzukiDecoders() {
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
