/*
 * Turns the answers of three January engines into numbered display rows, identification, trouble
 * codes and actuator replies. Each public decoder passes the answer and its engine's table to
 * DecodeJanuary, which picks the handling by the first byte. A table is a list of RowBlocks: the
 * two bytes an answer starts with, the row formulas and the first and last row they fill. Row
 * numbers run on from block to block within an engine, so inserting a row moves the ones behind it
 * and the block limits with them. The tables are built on first use and then kept.
 */
#include "diagnostics/decoders/russian/unit_lada.h"

#include <array>
#include <optional>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// The January engines' common answers: identification, parameter blocks, trouble codes with the
// empty-list line, actuator replies.
void DecodeJanuary(DecoderContext& context, const Answer& answer,
                   std::span<const RowBlock> blocks) {
  // Only a 61 answer depends on the engine's table; the other three replies are treated alike for
  // all engines. A first byte not listed here, such as the negative reply 0x7F, leaves the rows as
  // they were.
  switch (answer.b(0)) {
    case 0x5A:
      ShowEcuIdentification(context, answer, LadaIdentification);
      return;
    case 0x61:
      DecodeBlocks(context, answer, blocks);
      return;
    case 0x58:
      ListTroubleCodes(context, answer, WithEmptyLine);
      return;
    case 0x70:
      ShowActuatorReply(context, answer);
      return;
    default:
      return;
  }
}

// Fuel consumption per hour from the fuel flow and the speed; only while the speed word is not 0.
std::optional<long double> January51FuelPerDistance(const Answer& a) {
  // Keeps the division below from dividing by zero. The row then holds its earlier value, yet it
  // still counts as received.
  if (a.WL(28) == 0) return std::nullopt;
  // With 100 in the word at b[24] and 50 in the word at b[28] this is 10 / (1 * 0.75), about
  // 13.33.
  return a.WL(24) * 0.1L / (a.WL(28) / 50.0L * 0.75L);
}

// The speed range of the idle regulator, by the three low bits of b[9].
constexpr std::array<float, 8> IdleRegulatorSteps = {2, 4, 8, 16, 16, 32, 64, 128};

// Answer 61 03 of the January 5.1 engines (rows 75-88).
RowBlock January51Block03() {
  RowBlock block{0x61, 0x03, {}, 75, 88};
  auto& r = block.rows;
  r.push_back(ByteRow(75, 2).Times(5).Over(256));
  r.push_back(ByteRow(76, 3).Times(5).Over(256));
  r.push_back(ByteRow(77, 4).Times(5).Over(256));
  r.push_back(ByteRow(78, 5).Times(5).Scale(0.287L).Over(256));
  r.push_back(ByteRow(79, 6).Times(5).Over(256));
  r.push_back(ByteRow(80, 7).Times(5).Over(256));
  // Each mask takes the next row, so b[8] fills rows 81 and 82 and b[9] rows 83-85. A bit row
  // holds the masked value, not 0 or 1: bit 0x04 of b[10] puts 4 into row 88.
  AddBitRows(r, 81, 8, {0x02, 0x80});
  AddBitRows(r, 83, 9, {0x02, 0x08, 0x10});
  // The mask 0x07 limits the index to 0-7, which the eight table entries cover in full. Indexes 3
  // and 4 both give 16.
  r.push_back(LookupRow(86, 9, 0x07, IdleRegulatorSteps));
  AddBitRows(r, 87, 10, {0x02, 0x04});
  return block;
}

// Rows 2-11 of answer 61 01, the same on all three engines.
void AddJanuaryEngineRows(std::vector<RowFormula>& r) {
  r.push_back(ByteRow(2, 12));
  r.push_back(ByteRow(3, 13).Times(40));
  r.push_back(ByteRow(4, 14).Times(10));
  r.push_back(ByteRow(5, 15));
  r.push_back(ByteRow(6, 16));
  // Plus is applied before the division, so the byte 0x80 gives (128 + 128) / 256 = 1 and the
  // range is 0.5 to about 1.496.
  r.push_back(ByteRow(7, 17).Plus(128).Over(256));
  // S255 subtracts 255 from a negative byte, not 256: 0x80 becomes -127 and, halved, -63.5, while
  // 0xFF becomes 0.
  r.push_back(SignedByteRow(8, 18, RowForm::S255).Over(2));
  r.push_back(ByteRow(9, 19));
  // Add comes after the scaling, unlike Plus: a byte of 100 gives 5 + 5.2 = 10.2.
  r.push_back(ByteRow(10, 20).Scale(0.05L).Add(5.2L));
  r.push_back(ByteRow(11, 21).Times(10));
}

// Rows 0-17 of answer 61 01 of the Euro-2 engine, which the January 7.2 shares.
void AddEuro2EngineRows(std::vector<RowFormula>& r) {
  r.push_back(ByteRow(0, 10).Plus(-40));
  r.push_back(ByteRow(1, 11).Plus(128).Scale(14.7L).Over(256));
  AddJanuaryEngineRows(r);
  r.push_back(ByteRow(12, 22).Scale(1.25L).Over(256));
  // Low byte first: b[24] is the low half of the word and b[25] the high half.
  r.push_back(WordLowRow(13, 24).Over(125));
  r.push_back(WordLowRow(14, 26).Scale(0.1L));
  r.push_back(WordLowRow(15, 28).Over(6));
  r.push_back(WordLowRow(16, 30).Over(50));
  r.push_back(WordLowRow(17, 32).Over(128));
}

const std::vector<RowBlock>& January51R83Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 74};
    auto& r = block01.rows;
    r.push_back(ByteRow(0, 10).Plus(-40));
    r.push_back(ByteRow(1, 11).Plus(-128).Over(256).Add(-0.5L));
    AddJanuaryEngineRows(r);
    // There is no single-byte row for b[22] as in AddEuro2EngineRows, so the same five word
    // formulas start two bytes and one row earlier here.
    r.push_back(WordLowRow(12, 22).Over(125));
    r.push_back(WordLowRow(13, 24).Scale(0.1L));
    r.push_back(WordLowRow(14, 26).Over(6));
    r.push_back(WordLowRow(15, 28).Over(50));
    r.push_back(WordLowRow(16, 30).Over(128));
    AddBitRows(r, 17, 2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddBitRows(r, 23, 3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddAllBitRows(r, 29, 4);
    AddAllBitRows(r, 37, 5);
    AddAllBitRows(r, 45, 6);
    AddAllBitRows(r, 53, 7);
    AddAllBitRows(r, 61, 8);
    AddBitRows(r, 69, 9, {0x01, 0x10, 0x20, 0x40, 0x80});
    // The hook reads the words at b[24] and b[28], which makes b[29] the last byte it needs.
    r.push_back(HookRow(74, 24, 29, January51FuelPerDistance));
    // The list copies block01 as it stands, so its rows must be complete before this line.
    return std::vector<RowBlock>{block01, January51Block03()};
  }();
  return blocks;
}

const std::vector<RowBlock>& January51Euro2Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 74};
    auto& r = block01.rows;
    AddEuro2EngineRows(r);
    AddBitRows(r, 18, 2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddBitRows(r, 24, 3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    AddAllBitRows(r, 30, 4);
    AddAllBitRows(r, 38, 5);
    AddAllBitRows(r, 46, 6);
    AddBitRows(r, 54, 7, {0x01, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 60, 8, {0x01, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 66, 9, {0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 73, 23, {0x01, 0x02});
    return std::vector<RowBlock>{block01, January51Block03()};
  }();
  return blocks;
}

const std::vector<RowBlock>& January72Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    RowBlock block01{0x61, 0x01, {}, 0, 80};
    auto& r = block01.rows;
    AddEuro2EngineRows(r);
    // Needs an answer of at least 37 bytes; a byte of 60 gives 20. This extra row pushes the bit
    // rows one further than in the Euro-2 table.
    r.push_back(ByteRow(18, 36).Plus(-40));
    AddAllBitRows(r, 19, 2);
    AddAllBitRows(r, 27, 3);
    AddAllBitRows(r, 35, 4);
    AddBitRows(r, 43, 5, {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddAllBitRows(r, 50, 6);
    AddBitRows(r, 58, 7, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 65, 8, {0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 72, 9, {0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80});
    AddBitRows(r, 79, 23, {0x01, 0x02});

    // January51Block03 cannot serve here: its rows 75-88 would run into rows 75-80 of this
    // engine's 61 01.
    RowBlock block03{0x61, 0x03, {}, 81, 87};
    auto& r3 = block03.rows;
    r3.push_back(ByteRow(81, 2));
    r3.push_back(ByteRow(82, 3).Times(5).Over(256));
    r3.push_back(ByteRow(83, 4).Times(5).Over(256));
    r3.push_back(ByteRow(84, 5).Times(5).Scale(0.287L).Over(256));
    r3.push_back(ByteRow(85, 6).Times(5).Over(256));
    r3.push_back(ByteRow(86, 7).Times(5).Over(256));
    r3.push_back(ByteRow(87, 11).Times(5).Over(256));

    RowBlock block04{0x61, 0x04, {}, 88, 106};
    auto& r4 = block04.rows;
    // With b[2] = 0 and b[3] = 0x40 the word is 16384 and the row 0.00390625.
    r4.push_back(WordLowRow(88, 2).Over(4194304));
    for (int i = 0; i < 3; ++i) r4.push_back(WordLowRow(89 + i, 4 + 2 * i).Over(2));
    for (int i = 0; i < 4; ++i) r4.push_back(WordLowRow(92 + i, 10 + 2 * i).Over(32768));
    for (int i = 0; i < 4; ++i) r4.push_back(WordLowRow(96 + i, 18 + 2 * i));
    // Seven masks for rows 100-106; 0x40 has no row, so bit 0x80 lands in row 106.
    AddBitRows(r4, 100, 26, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80});
    return std::vector<RowBlock>{block01, block03, block04};
  }();
  return blocks;
}

}  // namespace

void DecodeLadaJanuary51R83(DecoderContext& context, const Answer& answer) {
  DecodeJanuary(context, answer, January51R83Blocks());
}

void DecodeLadaJanuary51Euro2(DecoderContext& context, const Answer& answer) {
  DecodeJanuary(context, answer, January51Euro2Blocks());
}

void DecodeLadaJanuary72(DecoderContext& context, const Answer& answer) {
  DecodeJanuary(context, answer, January72Blocks());
}

std::span<const RegisteredDecoder> LadaDecoders() {
  // The first call also builds the three block tables. The array is static, so the returned span
  // stays valid after the return; a new entry needs the array size raised as well.
  static const std::array<RegisteredDecoder, 3> decoders = {{
      {"DecodeLadaJanuary51R83", DecodeLadaJanuary51R83, January51R83Blocks()},
      {"DecodeLadaJanuary51Euro2", DecodeLadaJanuary51Euro2, January51Euro2Blocks()},
      {"DecodeLadaJanuary72", DecodeLadaJanuary72, January72Blocks()},
  }};
  return decoders;
}

}  // namespace kovir
