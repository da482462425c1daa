/*
 * Decodes the answers of five engine-controller types, 1800 to 1804, from tables. A function per
 * engine builds its row blocks; a block ties one local identifier to formulas, each turning one
 * answer byte into one row. The list at the end pairs every type with its blocks and with one
 * shared route table, which sends 61 answers to the row reader and 57 answers to the trouble-code
 * listing. Bytes count from 0: B(0) is 61, B(1) the identifier, and data starts at B(2).
 */
#include "diagnostics/decoders/european/citroen.h"

#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/common/row_runs.h"

namespace kovir {

namespace {

// The parameters come in short 61 answers, one local identifier each; every decoder writes its
// rows from fixed bytes of the answer.
const std::vector<RowBlock>& SagemS2000Blocks() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> c0;
    // A run gives its formulas consecutive rows in the order written, here 0 to 9. Inserting a
    // formula moves every later row of the run, while unused bytes such as b4 and b5 leave no gap
    // in the rows.
    AddRun(c0, 0,
           {B(2).Times(32), B(3).Over(10), B(6).Times(209).Over(255), Flag(7, 0x01),
            Equals(8, 0x01), B(9).Times(100).Over(255), B(10).Scale(4.998L).Over(255),
            B(12).Add(-40), B(14).Add(-40), B(15).Times(1305).Over(255)});
    std::vector<RowFormula> c1;
    // The offset comes after the scaling: b6 = 255 gives 96 - 36 = 60, and b6 = 0 gives -36.
    AddRun(c1, 10,
           {B(6).Times(96).Over(255).Add(-36), B(7).Scale(208.8L).Over(255),
            B(8).Scale(208.8L).Over(255)});
    std::vector<RowFormula> c2;
    AddRun(c2, 13,
           {B(3).Times(40), B(9).Scale(4.97L).Over(255), B(10).Scale(4.97L).Over(255)});
    std::vector<RowFormula> c4;
    // Flag keeps the masked bits as a number, so with mask 07 row 18 runs from 0 to 7.
    AddRun(c4, 16, {B(6).Times(100).Over(255), B(20), Flag(22, 0x07)});
    return std::vector<RowBlock>{
        Local(0xC0, std::move(c0)),
        Local(0xC1, std::move(c1)),
        Local(0xC2, std::move(c2)),
        Local(0xC4, std::move(c4))};
  }();
  return blocks;
}

// Rows 0 and 1 of this engine come with answer 61 C4.
const std::vector<RowBlock>& C4Nfu16Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> c0;
    AddRun(c0, 2,
           {B(6).Scale(99.44L).Over(255), Flag(7, 0x01), Equals(8, 0x01), B(9).Add(-128),
            B(10).Scale(5.0005L).Over(255), B(12).Scale(191.4L).Over(255).Add(-48),
            B(14).Scale(191.4L).Over(255).Add(-48), B(15).Times(10)});
    std::vector<RowFormula> c1;
    AddRun(
        c1, 10,
        {B(6).Times(192).Over(255).Add(-96), B(7).Times(435).Over(255), B(8).Times(435).Over(255)});
    std::vector<RowFormula> c2;
    AddRun(c2, 13, {B(9).Scale(4.97L).Over(255), B(10).Scale(4.97L).Over(255)});
    std::vector<RowFormula> c4;
    // Two runs in one block, because rows 2 to 14 belong to the other three answers.
    AddRun(c4, 0, {B(2).Times(40), B(3).Scale(28.1L).Over(255)});
    AddRun(c4, 15, {B(6).Times(100).Over(255), B(20).Times(318).Over(255), Flag(22, 0x07)});
    return std::vector<RowBlock>{
        Local(0xC0, std::move(c0)),
        Local(0xC1, std::move(c1)),
        Local(0xC2, std::move(c2)),
        Local(0xC4, std::move(c4))};
  }();
  return blocks;
}

// This engine has no flag rows: b7 and b8 of answer C0 are not used, so the numbering departs from
// type 1800 at row 3 and ends at row 13.
const std::vector<RowBlock>& C4Rfj20Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> c0;
    AddRun(c0, 0,
           {B(2).Times(32), B(3).Over(10), B(6).Scale(99.44L).Over(255), B(9).Times(120).Over(255),
            B(10).Times(5).Over(255), B(12).Add(-40), B(14).Add(-40), B(15).Times(3977).Over(255)});
    std::vector<RowFormula> c1;
    AddRun(c1, 8,
           {B(6).Times(90).Over(255).Add(-30), B(7).Times(30).Over(255), B(8).Times(30).Over(255)});
    std::vector<RowFormula> c2;
    AddRun(c2, 11, {B(9).Times(5).Over(255), B(10).Times(5).Over(255)});
    std::vector<RowFormula> c4;
    AddRun(c4, 13, {B(20)});
    return std::vector<RowBlock>{
        Local(0xC0, std::move(c0)),
        Local(0xC1, std::move(c1)),
        Local(0xC2, std::move(c2)),
        Local(0xC4, std::move(c4))};
  }();
  return blocks;
}

// The diesel: its own identifiers CC, C5, C7, C8 and C4.
const std::vector<RowBlock>& C4Td16Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> cc;
    AddRun(cc, 0, {B(5).Times(32)});
    std::vector<RowFormula> c5;
    // Row 6 takes b10, ahead of b8 and b9 for rows 7 and 8; sorting the formulas by byte would
    // exchange the rows' values.
    AddRun(c5, 6, {B(10).Add(-40), B(8).Add(-40), B(9).Add(-40)});
    std::vector<RowFormula> c7;
    AddRun(c7, 1, {B(6).Over(10)});
    // One step of b11 is worth about 3149 in row 4: 0 gives -3000, 1 about 149 and 255 gives
    // 799999.95. Row 2, between the two runs, comes with C8.
    AddRun(c7, 3,
           {B(10).Times(99).Over(255), B(11).Scale(802999.95L).Over(255).Add(-3000),
            B(12).Times(1000).Over(255)});
    std::vector<RowFormula> c8;
    AddRun(c8, 2, {B(8).Scale(99.95L).Over(255)});
    AddRun(c8, 9,
           {B(6).Times(1999).Over(255), B(7).Times(99).Over(255), B(10).Times(1499).Over(255),
            B(11).Times(320).Over(255).Add(-180), B(12).Times(320).Over(255).Add(-180)});
    std::vector<RowFormula> c4;
    AddRun(c4, 14, {B(17).Times(3000).Over(255), B(23), Flag(25, 0x07), B(26).Add(-40)});
    return std::vector<RowBlock>{
        Local(0xCC, std::move(cc)),
        Local(0xC5, std::move(c5)),
        Local(0xC7, std::move(c7)),
        Local(0xC8, std::move(c8)),
        Local(0xC4, std::move(c4))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mm6lpBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> c0;
    // Rows 6 and 7 fall as their bytes rise.
    AddRun(c0, 0,
           {B(2).Times(32), B(3).Over(10), B(6).Times(100).Over(255), Flag(7, 0x01),
            Equals(8, 0x01), B(9).Times(5001).Over(255),
            B(12).Times(184).Over(255).SubtractedFrom(155),
            B(14).Times(184).Over(255).SubtractedFrom(155), B(15).Times(400).Over(255), B(18)});
    std::vector<RowFormula> c1;
    AddRun(c1, 10,
           {B(6).Times(96).Over(255).Add(-36), B(7).Times(30).Over(255), B(8).Times(30).Over(255)});
    std::vector<RowFormula> c2;
    AddRun(c2, 13, {B(9).Times(5).Over(255), B(10).Times(5).Over(255)});
    std::vector<RowFormula> c4;
    AddRun(c4, 15, {B(6).Times(408).Over(255), B(20), Flag(22, 0x07)});
    return std::vector<RowBlock>{
        Local(0xC0, std::move(c0)),
        Local(0xC1, std::move(c1)),
        Local(0xC2, std::move(c2)),
        Local(0xC4, std::move(c4))};
  }();
  return blocks;
}

// Codes come in answer 57; an empty list leaves the shown list empty.
constexpr AnswerRoute CitroenEngineRoutes[] = {{0x61, ReadRowBlocks},
                                             {0x57, ListCodes58NoEmptyLine}};

}  // namespace

std::span<const RegisteredDecoder> CitroenDecoders() {
  // The block functions run while this list is built, so their tables are finished before it and
  // destroyed after it. Within one engine's blocks each row number occurs once; a repeated one
  // would let two formulas write the same row.
  static const std::vector<RegisteredDecoder> decoders = {
      {{1800}, "DecodeCitroenC3SagemS2000", CitroenEngineRoutes, SagemS2000Blocks()},
      {{1801}, "DecodeCitroenC4Nfu16", CitroenEngineRoutes, C4Nfu16Blocks()},
      {{1802}, "DecodeCitroenC4Rfj20", CitroenEngineRoutes, C4Rfj20Blocks()},
      {{1803}, "DecodeCitroenC4Td16", CitroenEngineRoutes, C4Td16Blocks()},
      {{1804}, "DecodePeugeotMm6lp", CitroenEngineRoutes, Mm6lpBlocks()},
  };
  return decoders;
}

}  // namespace kovir
