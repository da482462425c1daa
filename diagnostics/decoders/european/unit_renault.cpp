#include "diagnostics/decoders/european/unit_renault.h"

#include <array>
#include <vector>

#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/european/row_runs.h"

namespace kovir {

namespace {

// ---------------------------------------------------------------------------------------------
// Engine controllers: EMS3132 and EMS3134 on the K-line (first and second version) and EMS3130
// on CAN. None of them flags rows received.
// ---------------------------------------------------------------------------------------------

// The EMS3132 (first version): answers 61 A9, 61 AA and 61 AB, rows 0-33.
const std::vector<RowBlock>& Ems3132Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock a9{0x61, 0xA9, {}};
    auto& r9 = a9.rows;
    // The temperature falls as the byte rises: (255 - b13) * 3.7 + 103.
    AddRun(r9, 0, {B(13).Minus(255).Times(-1).Scale(3.7L).Add(103)});
    AddRun(r9, 1, {B(5).Scale(3.7L).Add(103)});
    // (b4 * 32 / 100 + 80) / 100, as one exact integer over 10000.
    AddRun(r9, 2, {B(4).Plus(250).Times(32).Over(10000)});
    AddRun(r9, 3, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    AddRun(r9, 5, {W(2)});
    AddRun(r9, 6, {B(9).Scale(9.76L).Over(1000), B(10).Scale(9.76L).Over(1000)});
    AddRun(r9, 8, {B(15).Scale(0.375L)});
    AddRun(r9, 9, {B(6), B(12), B(11), B(14)});
    AddRun(r9, 13, {W(22), W(24), W(28), W(30), W(26)});

    RowBlock aa{0x61, 0xAA, {}};
    auto& ra = aa.rows;
    AddRun(ra, 18, {W(7).Times(2).Over(500)});
    AddRun(ra, 19, {W(12).Over(10)});
    AddRun(ra, 20, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(ra, 21, {B(11), B(4), B(5), B(6)});
    AddRun(ra, 25, {W(10)});
    AddRun(ra, 26, {B(14)});

    RowBlock ab{0x61, 0xAB, {}};
    AddRun(ab.rows, 27,
           {W(4), B(6), B(7).Times(196).Over(5), B(8).Times(196).Over(5), B(9).Times(16), B(10),
            B(11)});
    return std::vector<RowBlock>{a9, aa, ab};
  }();
  return blocks;
}

// The EMS3134 (first version): the EMS3132 and six more values at the end of 61 AB.
const std::vector<RowBlock>& Ems3134Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list = Ems3132Blocks();
    RowBlock ab{0x61, 0xAB, {}};
    AddRun(ab.rows, 34,
           {B(16).Times(4), B(17).Times(4), B(19).Times(39).Over(10), B(20).Times(39).Over(10),
            B(18).Times(47).Over(10), B(21).Times(39).Over(10)});
    list.push_back(ab);
    return list;
  }();
  return blocks;
}

// The first-version engines are asked for codes with "17 FF 00" and so answer 57; older units
// may still answer 58. Both lists leave an empty list empty.
void DecodeEms313x(DecoderContext& context, const Answer& answer,
                   std::span<const RowBlock> blocks) {
  switch (answer.b(0)) {
    case 0x61:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x58:
      ListTroubleCodes(context, answer, WithoutEmptyLine);
      return;
    case 0x57:
      ListTroubleCodes57(context, answer, WithoutEmptyLine);
      return;
    default:
      return;
  }
}

// The EMS3132 v.2: fourteen answers 61 A2 .. 61 AF, rows 0-427.
const std::vector<RowBlock>& Ems3132V2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      return list.back().rows;
    };

    auto& a2 = block(0xA2);
    AddRun(a2, 0,
           {Bit(5, 2), Bit(4, 1), B(18), Bit(6, 7), Bit(5, 3), Bit(6, 2), Bit(2, 1), Bit(6, 1)});
    AddRun(a2, 8, {B(19).Times(2).Add(-100)});
    AddRun(a2, 9, {Bit(3, 1), Bit(3, 7), Bit(3, 5), Bit(4, 5), Bit(3, 2), B(6), Bytes(2, 5)});
    AddRun(a2, 19,
           {B(8), B(7), Bit(2, 7), Bit(2, 0), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0), Bit(2, 3),
            Bit(6, 6)});
    AddRun(a2, 29, {B(12).Scale(0.4L)});
    AddRun(a2, 30, {Bit(2, 5), Bit(2, 6), Bit(3, 3), Bit(5, 7)});
    AddRun(a2, 34, {B(11).Scale(3.7L).Add(103)});
    AddRun(a2, 35, {Bit(6, 3)});
    AddRun(a2, 36, {W(9)});
    AddRun(a2, 37, {Bit(4, 7), Bit(4, 6), Bit(2, 2), Bit(4, 0)});
    AddRun(a2, 41, {B(16).Scale(0.625L).Add(-40), B(15).Scale(0.625L).Add(-40)});
    AddRun(a2, 43, {B(17).Scale(0.032L).Add(8)});
    AddRun(a2, 44, {B(13).Scale(9.76L), B(14).Scale(9.76L)});

    auto& a3 = block(0xA3);
    AddRun(a3, 46, {B(6), Bytes(2, 5), B(8), B(10), B(7), B(9)});
    AddRun(a3, 55, {B(15).Scale(0.2L)});
    AddRun(a3, 56, {B(14).Times(20)});
    AddRun(a3, 57, {W(11)});
    AddRun(a3, 58, {B(13)});

    auto& a4 = block(0xA4);
    AddRun(a4, 59, {B(17).Scale(0.375L).Add(-23.625L)});
    AddRun(a4, 60,
           {B(5), B(6), Bytes(2, 4), Bit(3, 7), Bit(3, 3), Bit(3, 4), Bit(4, 2), Bit(4, 3)});
    AddRun(a4, 70,
           {Bit(3, 6), Bit(2, 3), Bit(2, 6), Bit(2, 7), Bit(4, 5), Bit(3, 1), Bit(2, 1), Bit(2, 0),
            Bit(2, 2), B(14)});
    AddRun(a4, 80, {B(11), B(10), B(8), B(9), B(7), Bit(2, 5), Bit(2, 4)});
    AddRun(a4, 87, {W(12)});
    AddRun(a4, 88, {W(15).Times(4).Over(1000)});

    auto& a5 = block(0xA5);
    AddRun(a5, 89, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    AddRun(a5, 99, {B(7)});
    AddRun(a5, 100, {W(12)});

    auto& a6 = block(0xA6);
    AddRun(a6, 101, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(a6, 111, {B(9), B(7), B(16)});
    AddRun(a6, 114, {W(12)});
    AddRun(a6, 115, {B(17).Scale(9.76L), B(18).Scale(9.76L)});

    auto& a7 = block(0xA7);
    AddRun(a7, 117, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8), B(9)});
    AddRun(a7, 127, {B(7), B(18)});
    AddRun(a7, 129, {B(15).Scale(0.392L)});
    AddRun(a7, 130, {W(16)});
    AddRun(a7, 131, {W(12)});

    auto& a8 = block(0xA8);
    AddRun(a8, 132, {B(4), B(5), B(2), B(3), Bytes(6, 8), Bit(9, 7), Bit(9, 5), Bit(9, 4)});
    AddRun(a8, 142, {Bit(9, 7), Bit(9, 6)});

    auto& a9 = block(0xA9);
    AddRun(a9, 144, {SW(16), SW(18), SW(20), W(22), W(24), B(14)});
    AddRun(a9, 150, {B(6).Scale(0.4L)});
    AddRun(a9, 151, {B(13).Scale(3.7L).SubtractedFrom(1043.5L)});
    AddRun(a9, 152, {B(5).Scale(3.7L).Add(103)});
    AddRun(a9, 153, {W(2)});
    AddRun(a9, 154, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    AddRun(a9, 156, {B(4).Scale(0.032L).Add(8)});
    AddRun(a9, 157, {B(9).Scale(9.76L), B(10).Scale(9.76L)});
    AddRun(a9, 159, {B(12)});
    AddRun(a9, 160, {B(15).Scale(0.375L)});
    AddRun(a9, 161, {B(11)});

    auto& aa = block(0xAA);
    AddRun(aa, 162, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(aa, 163, {B(10)});
    AddRun(aa, 164, {W(12).Over(100)});
    AddRun(aa, 165, {B(4), B(6), B(5), B(11)});
    AddRun(aa, 169, {W(2)});
    AddRun(aa, 170, {W(7).Scale(0.004L)});
    AddRun(aa, 171, {B(14).Over(255)});

    auto& ab = block(0xAB);
    AddRun(ab, 172, {B(9).Times(16)});
    AddRun(ab, 173, {B(6), B(11), B(10)});
    AddRun(ab, 176, {B(8).Scale(0.392L)});
    AddRun(ab, 177, {W(4)});
    AddRun(ab, 178, {W(2)});
    AddRun(ab, 179, {SB255(7).Scale(0.392L)});

    auto& ac = block(0xAC);
    AddRun(ac, 180, {Bytes(2, 5), Bit(4, 7), Bits(2, 7, 4), Bit(3, 7)});
    AddRun(ac, 190,
           {Bit(4, 4), Bit(4, 2), Bit(3, 2), Bit(5, 0), Bit(5, 6), Bit(3, 5), Bit(3, 6), Bit(4, 5),
            Bit(5, 7), Bit(3, 4)});
    AddRun(ac, 200, {Bit(3, 3), Bit(3, 0), Bit(3, 1), Bit(2, 3), Bit(2, 2), Bit(4, 0)});

    auto& ad = block(0xAD);
    AddRun(ad, 206, {B(17)});
    AddRun(ad, 207, {W(22)});
    AddRun(ad, 208, {W(10)});
    AddRun(ad, 209,
           {Bit(9, 1), Bit(9, 5), Bit(9, 4), Bit(9, 0), Bit(9, 6), Bit(9, 2), Bit(9, 7), Bit(5, 6),
            Bit(2, 6), Bit(5, 4)});
    AddRun(
        ad, 219,
        {Bit(2, 4), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5), Bit(2, 0), Bit(2, 1), Bytes(2, 4)});
    AddRun(ad, 229, {B(5), B(9), B(8), B(6), B(7), Bits(3, 7, 4), B(19)});
    AddRun(ad, 239, {SB255(15), SB255(16), SB255(14)});
    AddRun(ad, 242, {Bits(8, 6, 4), Bits(8, 0, 2), Bit(8, 7), Bits(6, 6, 4)});
    AddRun(ad, 252, {Bits(6, 0, 2), Bit(6, 7), Bits(7, 6, 4), Bits(7, 0, 2)});
    AddRun(ad, 262, {Bit(7, 7)});
    AddRun(ad, 263, {B(13).Times(16).Over(1000)});
    AddRun(ad, 264, {Bit(4, 6), Bit(4, 4), Bit(4, 7), Bit(4, 5), Bit(4, 0), Bit(4, 1)});
    AddRun(ad, 270, {B(20).Scale(0.1664L), B(21).Scale(0.1664L)});
    AddRun(ad, 272, {Bit(2, 3), B(18)});
    AddRun(ad, 274, {B(12).Scale(0.39L)});

    auto& ae = block(0xAE);
    AddRun(
        ae, 275,
        {B(2), B(6), B(4), B(5), Bit(4, 1), Bit(4, 5), Bit(4, 6), Bit(2, 7), Bit(2, 3), Bit(2, 5)});
    AddRun(ae, 285,
           {Bit(2, 4), Bit(2, 2), Bit(2, 1), Bit(2, 6), Bit(2, 0), Bit(6, 4), Bit(6, 6), Bit(6, 7),
            Bit(6, 5), Bit(4, 7)});
    AddRun(ae, 295, {Bits(5, 6, 4), Bit(5, 0), Bit(5, 1), Bit(5, 7), Bits(4, 2, 4), Bit(3, 2)});
    AddRun(ae, 305,
           {Bit(3, 1), Bit(3, 4), Bit(7, 7), Bit(3, 3), Bits(3, 5, 7), Bit(3, 0), Bit(7, 5),
            Bit(7, 6)});
    AddRun(ae, 315, {B(3), B(7), Bit(4, 0)});

    auto& af = block(0xAF);
    AddRun(af, 318,
           {Bit(16, 6), Bit(16, 5), Bit(4, 5), Bit(4, 2), Bit(4, 3), Bit(10, 7), Bit(7, 1),
            Bit(7, 6), Bit(7, 4), Bit(7, 7)});
    AddRun(af, 328,
           {Bit(7, 5), Bit(10, 5), Bit(10, 6), Bit(19, 3), Bit(19, 4), Bit(19, 2), Bit(19, 5),
            Bit(19, 6), Bit(4, 1), Bit(4, 4)});
    AddRun(af, 338, {Bit(19, 7), Bit(19, 1), Bits(13, 7, 2), Bit(22, 7), B(4)});
    AddRun(af, 348, {B(7), B(10), B(13), B(16), B(19), B(22), B(3), B(6), B(9), B(12)});
    AddRun(af, 358, {B(15), B(18), B(21), B(2), B(5), B(8), B(11), B(14), B(17), B(20)});
    AddRun(af, 368,
           {Bit(18, 2), Bit(18, 3), Bit(18, 1), Bit(21, 7), Bit(6, 6), Bit(3, 1), Bit(3, 5),
            Bit(3, 2), Bit(3, 3), Bit(6, 4)});
    AddRun(af, 378,
           {Bit(6, 7), Bit(6, 5), Bit(9, 5), Bit(12, 7), Bit(12, 6), Bit(12, 2), Bit(12, 4),
            Bit(3, 4), Bit(9, 7), Bit(9, 6)});
    AddRun(af, 388,
           {Bit(15, 5), Bit(18, 4), Bit(18, 7), Bit(15, 6), Bit(18, 5), Bit(18, 0), Bit(12, 3),
            Bit(12, 2), Bit(18, 6), Bit(6, 1)});
    AddRun(af, 398,
           {Bit(5, 6), Bit(17, 4), Bit(17, 2), Bit(17, 3), Bit(17, 1), Bit(5, 5), Bit(2, 1),
            Bit(5, 4), Bit(5, 7), Bit(2, 5)});
    AddRun(af, 408,
           {Bit(2, 2), Bit(2, 3), Bit(8, 5), Bit(2, 4), Bits(11, 7, 4), Bit(17, 5), Bit(14, 6)});
    AddRun(af, 418,
           {Bit(8, 7), Bit(8, 6), Bit(17, 7), Bit(14, 5), Bit(11, 3), Bit(11, 2), Bit(17, 6),
            Bit(5, 1), Bit(17, 0), Bit(20, 7)});
    return list;
  }();
  return blocks;
}

// The EMS3134 v.2: the same fourteen answers, rows 0-495.
const std::vector<RowBlock>& Ems3134V2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    auto block = [&list](std::uint8_t id) -> std::vector<RowFormula>& {
      list.push_back(RowBlock{0x61, id, {}});
      return list.back().rows;
    };

    auto& a2 = block(0xA2);
    AddRun(a2, 0, {Bit(5, 2), B(18), Bit(6, 7), Bit(5, 3), Bit(23, 1), Bit(22, 1)});
    AddRun(a2, 6, {B(19).Times(2).Add(-100)});
    AddRun(a2, 7, {Bit(3, 7), Bit(3, 6), Bit(4, 5), B(6), B(22), B(2), B(3), B(23), B(4), B(5)});
    AddRun(a2, 17,
           {B(8), B(7), Bit(23, 6), Bit(2, 7), Bit(6, 5), Bit(6, 4), Bit(6, 0), Bit(3, 0),
            Bit(3, 5), Bit(3, 4)});
    AddRun(a2, 27,
           {Bit(3, 2), Bit(3, 1), Bit(2, 3), Bit(2, 0), Bit(2, 5), Bit(6, 6), Bit(2, 1), Bit(2, 6),
            Bit(2, 4)});
    AddRun(a2, 36, {B(20).Scale(0.4L), B(21).Scale(0.4L)});
    AddRun(a2, 38, {B(12).Scale(0.4686L)});
    AddRun(a2, 39, {Bit(3, 3), Bit(5, 7)});
    AddRun(a2, 41, {B(11).Scale(3.7L).Add(103)});
    AddRun(a2, 42, {Bit(6, 3)});
    AddRun(a2, 43, {W(9)});
    AddRun(a2, 44, {Bit(4, 7), Bit(4, 6), Bit(22, 0), Bit(2, 2), Bit(4, 0)});
    AddRun(a2, 49, {B(16).Scale(0.625L).Add(-40), B(15).Scale(0.625L).Add(-40)});
    AddRun(a2, 51, {B(17).Scale(0.032L).Add(8)});
    AddRun(a2, 52, {B(13).Scale(9.76L), B(14).Scale(9.76L)});
    AddRun(a2, 54,
           {Bit(23, 0), Bits(4, 4, 2), Bit(22, 3), Bit(22, 2), Bit(22, 4), Bit(22, 5), Bit(5, 6),
            Bit(5, 5)});
    AddRun(a2, 64, {Bit(5, 4), Bit(5, 1), Bit(5, 0)});

    auto& a3 = block(0xA3);
    AddRun(a3, 67, {B(6), B(17), B(2), B(3), B(18), B(4), B(5), B(8), B(10), B(7)});
    AddRun(a3, 77, {B(9)});
    AddRun(a3, 78, {B(15).Scale(0.2L)});
    AddRun(a3, 79, {B(14).Times(20)});
    AddRun(a3, 80, {W(11)});
    AddRun(a3, 81, {B(16).Scale(0.0196L)});
    AddRun(a3, 82, {B(13), Bit(18, 7)});

    auto& a4 = block(0xA4);
    AddRun(a4, 84, {B(17).Scale(0.375L).Add(-23.625L)});
    AddRun(a4, 85,
           {B(5), B(6), Bytes(2, 4), Bit(3, 3), Bit(3, 4), Bit(4, 2), Bit(4, 3), Bit(3, 6)});
    AddRun(a4, 95,
           {Bit(3, 0), Bit(2, 6), Bit(2, 7), Bit(3, 1), Bit(2, 1), Bit(2, 0), B(14), B(11), B(10),
            B(8)});
    AddRun(a4, 105, {B(9), B(7), Bit(2, 5), Bit(2, 4)});
    AddRun(a4, 109, {W(12)});
    AddRun(a4, 110, {W(15).Times(4).Over(1000)});
    AddRun(a4, 111, {Bit(2, 2)});

    auto& a5 = block(0xA5);
    AddRun(a5, 112, {B(15), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(
        a5, 122,
        {B(9), B(7), Bit(15, 6), Bit(15, 7), Bit(15, 2), Bits(15, 5, 3), Bit(15, 1), Bit(15, 0)});
    AddRun(a5, 132, {W(12)});
    AddRun(a5, 133, {W(17)});
    AddRun(a5, 134, {B(17).Over(2.55L), B(19).Over(2.55L)});
    AddRun(a5, 136, {W(20).Over(1024)});
    AddRun(a5, 137, {Bit(4, 5)});
    AddRun(a5, 138, {W(22).Times(100).Over(65535)});

    auto& a6 = block(0xA6);
    AddRun(a6, 139, {B(24).Scale(0.3906L), B(25).Scale(0.3906L)});
    AddRun(a6, 141, {B(22).Scale(0.0196L)});
    AddRun(a6, 142, {B(23).Scale(0.4686L)});
    AddRun(a6, 143, {B(21), B(5), B(6), Bytes(2, 4), B(14), B(11), B(10), B(8)});
    AddRun(a6, 153, {B(9), B(7)});
    AddRun(a6, 155, {B(15).Scale(0.39L), B(19).Scale(0.39L), B(20).Scale(0.39L)});
    AddRun(a6, 158, {B(16)});
    AddRun(a6, 159, {W(12)});
    AddRun(a6, 160, {B(17).Scale(9.76L), B(18).Scale(9.76L)});

    auto& a7 = block(0xA7);
    AddRun(a7, 162, {W(19).Scale(0.0018L)});
    AddRun(a7, 163, {B(5), B(6), Bytes(2, 4), B(14), B(11), B(22), B(10), B(21)});
    AddRun(a7, 173, {B(8), B(9), B(7)});
    AddRun(a7, 176, {B(15).Scale(0.392L)});
    AddRun(a7, 177, {W(16)});
    AddRun(a7, 178, {W(12)});
    AddRun(a7, 179, {Bit(4, 7), Bit(4, 6), Bit(4, 4)});

    auto& a8 = block(0xA8);
    AddRun(a8, 182, {B(10), B(4), B(5), B(11), B(2), B(3), Bytes(6, 9)});
    AddRun(a8, 192, {Bit(9, 5), Bit(9, 4), Bit(9, 7), Bit(9, 6)});
    AddRun(a8, 196,
           {W(12).Scale(0.001526L).Add(-50), W(14).Scale(0.001526L).Add(-50),
            W(16).Scale(0.001526L).Add(-50), W(18).Scale(0.001526L).Add(-50),
            W(20).Scale(0.001526L).Add(-50)});
    AddRun(a8, 201, {B(22).Scale(0.39215L).Add(-50)});

    auto& a9 = block(0xA9);
    AddRun(a9, 202, {SW(16), SW(18), SW(20), W(22), W(24)});
    AddRun(a9, 207, {B(14), Bit(13, 7)});
    AddRun(a9, 209, {B(6).Scale(0.4686L)});
    AddRun(a9, 210, {B(5).Scale(3.7L).Add(103)});
    AddRun(a9, 211, {W(2)});
    AddRun(a9, 212, {B(8).Scale(0.625L).Add(-40), B(7).Scale(0.625L).Add(-40)});
    AddRun(a9, 214, {B(4).Scale(0.032L).Add(8)});
    AddRun(a9, 215, {B(9).Scale(9.76L), B(10).Scale(9.76L)});
    AddRun(a9, 217, {Bit(12, 7)});
    AddRun(a9, 218, {B(15).Scale(0.375L)});
    AddRun(a9, 219, {B(11)});

    auto& aa = block(0xAA);
    AddRun(aa, 220, {SW(21).Scale(0.06L)});
    AddRun(aa, 221, {B(6), B(5)});
    AddRun(aa, 223, {B(9).Scale(0.375L).Add(-23.625L)});
    AddRun(aa, 224, {B(20).Scale(0.3906L)});
    AddRun(aa, 225, {W(18).Times(256).Over(3.6L)});
    AddRun(aa, 226, {W(12).Over(100)});
    AddRun(aa, 227, {B(4), B(24), B(23), Bit(24, 7), Bit(24, 6), Bit(23, 7), Bit(23, 6)});
    AddRun(aa, 234, {B(16).Scale(0.4L)});
    AddRun(aa, 235, {B(10).Scale(0.39L)});
    AddRun(aa, 236, {B(17).Scale(0.4L)});
    AddRun(aa, 237, {B(14).Scale(0.39L), B(15).Scale(0.39L)});
    AddRun(aa, 239, {B(11)});
    AddRun(aa, 240, {W(2)});
    AddRun(aa, 241, {W(7).Scale(0.004L)});

    auto& ab = block(0xAB);
    AddRun(ab, 242, {B(25), B(12), B(10), B(11), B(9)});
    AddRun(ab, 247,
           {B(14).Scale(0.3906L), B(23).Scale(0.3906L), B(13).Scale(0.3906L), B(22).Scale(0.3906L),
            B(15).Scale(0.3906L), B(24).Scale(0.3906L)});
    AddRun(ab, 253, {B(16).Scale(0.4L)});
    AddRun(ab, 254, {B(19).Scale(0.39L)});
    AddRun(ab, 255, {B(17).Scale(0.4L)});
    AddRun(ab, 256, {B(20).Scale(0.39L)});
    AddRun(ab, 257, {B(18).Scale(0.4686L)});
    AddRun(ab, 258, {B(21).Scale(0.39L)});
    AddRun(ab, 259, {B(8).Scale(0.392L)});
    AddRun(ab, 260, {W(4)});
    AddRun(ab, 261, {W(2)});
    AddRun(ab, 262, {Bit(7, 7), Bit(6, 7)});

    auto& ac = block(0xAC);
    AddRun(ac, 264, {Bytes(2, 5), Bits(2, 7, 4), Bit(3, 7), Bit(5, 1)});
    AddRun(ac, 274,
           {Bit(4, 4), Bit(4, 2), Bit(3, 2), Bit(5, 0), Bit(3, 6), Bit(4, 5), Bit(3, 4), Bit(3, 3),
            Bit(3, 0), Bit(3, 1)});
    AddRun(ac, 284,
           {Bit(2, 3), Bit(2, 2), Bit(4, 0), Bit(5, 3), Bit(5, 2), Bits(5, 6, 4), Bit(3, 5)});

    auto& ad = block(0xAD);
    AddRun(ad, 293, {B(17)});
    AddRun(ad, 294, {W(24)});
    AddRun(ad, 295, {W(10)});
    AddRun(
        ad, 296,
        {B(22), Bit(9, 5), Bits(9, 0, 2), Bit(9, 7), Bit(5, 7), Bit(2, 7), Bit(5, 5), Bit(2, 5)});
    AddRun(ad, 306, {Bit(2, 0), Bit(2, 1), Bytes(2, 5), B(9), B(8), B(6), B(7)});
    AddRun(ad, 316, {Bits(3, 7, 4), B(19)});
    AddRun(ad, 321, {SB255(15), SB255(16), SB255(14)});
    AddRun(ad, 324, {Bit(8, 5), Bits(8, 0, 2), Bit(8, 7), Bit(6, 5), Bits(6, 0, 2), Bit(6, 7)});
    AddRun(ad, 334, {Bit(7, 5), Bits(7, 0, 2), Bit(7, 7)});
    AddRun(ad, 339, {B(13).Times(16).Over(1000)});
    AddRun(ad, 340, {B(23).Times(16).Over(1000)});
    AddRun(ad, 341, {Bit(4, 7), Bit(4, 5), Bit(4, 0), Bit(4, 1), Bit(2, 3), B(18)});
    AddRun(ad, 347, {B(12).Scale(0.392L)});
    AddRun(ad, 348,
           {Bit(4, 4), Bit(4, 6), Bit(4, 3), Bit(4, 2), Bits(3, 3, 0), Bit(6, 6), Bit(6, 4)});
    AddRun(ad, 358,
           {Bit(6, 3), Bit(7, 6), Bit(7, 4), Bit(7, 3), Bit(8, 6), Bit(8, 4), Bit(8, 3), Bit(9, 6),
            Bit(9, 4), Bit(9, 3)});
    AddRun(ad, 368, {Bits(3, 7, 0)});

    auto& ae = block(0xAE);
    AddRun(
        ae, 376,
        {B(2), B(6), B(4), B(5), Bit(4, 1), Bit(4, 5), Bit(4, 6), Bit(2, 7), Bit(2, 3), Bit(2, 2)});
    AddRun(ae, 386,
           {Bit(2, 1), Bit(2, 6), Bit(2, 0), Bit(7, 7), Bit(4, 7), Bit(5, 5), Bit(5, 0), Bit(5, 1),
            Bit(5, 7), Bit(3, 2)});
    AddRun(ae, 396,
           {Bit(3, 1), Bit(3, 4), Bit(3, 5), Bit(3, 7), Bit(3, 0), Bit(3, 3), B(3), Bit(4, 4),
            Bit(6, 4), Bit(6, 3)});
    AddRun(ae, 406, {B(12)});

    auto& af = block(0xAF);
    AddRun(af, 407,
           {Bit(7, 6), Bit(7, 4), Bit(4, 5), Bit(4, 2), Bit(4, 3), Bit(7, 7), Bit(22, 7), Bit(7, 5),
            Bit(13, 7), Bit(13, 6)});
    AddRun(af, 417,
           {Bit(13, 5), Bit(13, 4), Bit(10, 5), Bit(4, 4), Bit(10, 7), Bit(10, 6), Bit(16, 6),
            Bit(13, 3), Bit(13, 2), Bit(19, 4)});
    AddRun(af, 427, {Bit(19, 2), Bit(19, 5), B(4), B(7), B(10), B(13), B(16), B(19), B(22), B(3)});
    AddRun(af, 437, {B(6), B(9), B(12), B(15), B(18), B(21), B(2), B(5), B(8), B(11)});
    AddRun(af, 447,
           {B(14), B(17), B(20), Bit(6, 6), Bit(6, 4), Bit(3, 5), Bit(3, 2), Bit(3, 3), Bit(6, 7),
            Bit(21, 7)});
    AddRun(af, 457,
           {Bit(6, 5), Bit(12, 7), Bit(12, 6), Bit(12, 2), Bit(12, 4), Bit(9, 5), Bit(3, 4),
            Bit(9, 7), Bit(9, 6), Bit(18, 4)});
    AddRun(af, 467,
           {Bit(18, 2), Bit(15, 6), Bit(18, 5), Bit(18, 0), Bit(12, 3), Bit(12, 2), Bit(5, 6),
            Bit(17, 4), Bit(17, 2), Bit(20, 7)});
    AddRun(af, 477, {Bit(5, 5), Bit(5, 4), Bit(5, 7), Bit(2, 5), Bits(2, 2, 4), Bits(11, 7, 5)});
    AddRun(af, 487,
           {Bit(11, 4), Bit(8, 5), Bit(17, 5), Bit(14, 6), Bit(8, 7), Bit(8, 6), Bit(11, 3),
            Bit(11, 2), Bit(17, 0)});
    return list;
  }();
  return blocks;
}

// The second-version engines: answers 61 and the codes of answer 57 with the empty-list line.
void DecodeEms313xV2(DecoderContext& context, const Answer& answer,
                     std::span<const RowBlock> blocks) {
  switch (answer.b(0)) {
    case 0x61:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x57:
      ListTroubleCodes57(context, answer);
      return;
    default:
      return;
  }
}

}  // namespace

void DecodeRenaultEms3132(DecoderContext& context, const Answer& answer) {
  DecodeEms313x(context, answer, Ems3132Blocks());
}

void DecodeRenaultEms3134(DecoderContext& context, const Answer& answer) {
  DecodeEms313x(context, answer, Ems3134Blocks());
}

void DecodeRenaultEms3132V2(DecoderContext& context, const Answer& answer) {
  DecodeEms313xV2(context, answer, Ems3132V2Blocks());
}

void DecodeRenaultEms3134V2(DecoderContext& context, const Answer& answer) {
  DecodeEms313xV2(context, answer, Ems3134V2Blocks());
}

std::span<const RegisteredDecoder> RenaultDecoders() {
  static const std::vector<RegisteredDecoder> decoders = {
      // Engine controllers.
      {"DecodeRenaultEms3132", DecodeRenaultEms3132, Ems3132Blocks()},
      {"DecodeRenaultEms3134", DecodeRenaultEms3134, Ems3134Blocks()},
      {"DecodeRenaultEms3132V2", DecodeRenaultEms3132V2, Ems3132V2Blocks()},
      {"DecodeRenaultEms3134V2", DecodeRenaultEms3134V2, Ems3134V2Blocks()},
  };
  return decoders;
}

}  // namespace kovir
