/*
 * Describes how the answers of a LADA instrument cluster and a LADA Vesta power steering unit
 * become numbered rows, and registers both as decoders. Each table pairs a two-byte data
 * identifier with row formulas; a route list picks the handler by the first answer byte, and the
 * row handler works from the table. The first data byte is byte 3, after the answer byte 62 and
 * the identifier. The cluster has its own route list because a reset answer must be confirmed to
 * the user, while the steering unit uses a shared list.
 */
#include "diagnostics/decoders/european/renault.h"

#include <cstdint>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// ---------------------------------------------------------------------------------------------
// The LADA units built on Renault platforms: the instrument cluster on CAN v.2 (1682, which the
// LADA panels 191 and 192 share) and the LADA Vesta's power steering (1662).
// ---------------------------------------------------------------------------------------------

namespace {

// 1682, 191 and 192, the LADA cluster on CAN v.2: answers 62 00 01, 00 03 and 01 00-06 00, rows
// 0-44. Every row it writes is flagged received: the list view of the LADA panels shows only
// received rows.
const std::vector<RowBlock>& LadaClusterCanV2Blocks() {
  // Several formulas map a full raw range onto a physical one: in row 1 a raw 255 gives 25.5, and
  // in row 10 the factor 393210 is six times 65535, so a word of 1000 gives 6000. Rows 2 and 5
  // have their zero at a raw 41. Under 0x0100 the masks split bytes 3 and 4 completely without
  // overlap; Field masks before it shifts, so 0x80 with (0xC0, 6) gives 2.
  static const std::vector<RowBlock> blocks = {
      Flagged(0x62, 0x0001,
              Run(0, {B(3), B(4).Scale(25.5L).Over(255), B(5).Minus(41), W(6).Over(4), B(8),
                      B(9).Minus(41), W(10).Scale(141.556L).Over(65535),
                      L32(12).Over(10), W(16).Over(10), B(21).Over(2),
                      W(21).Times(393210).Over(65535), W(23), Flag(25, 0x10),
                      Flag(25, 0x08), Flag(25, 0x04), Flag(25, 0x02), Flag(25, 0x01)})),
      Flagged(0x62, 0x0003,
              Run(17, {B(3).Scale(25.5L).Over(255), B(4).Times(5).Over(255),
                       B(5).Times(5).Over(255), B(6).Times(5).Over(255), B(7).Times(5).Over(255),
                       B(8).Times(5).Over(255), Flag(9, 0x01), Flag(9, 0x02),
                       Flag(9, 0x04), Flag(9, 0x08)})),
      Flagged(0x62, 0x0100,
              Run(27, {Flag(3, 0x01), Flag(4, 0x04), Flag(4, 0x08), B(5).Masked(0x07),
                       B(5).Field(0x38, 3), Flag(3, 0x10), Flag(3, 0x20),
                       B(3).Field(0xC0, 6), B(3).Field(0x0E, 1), B(4).Masked(0x03),
                       Flag(4, 0x10), Flag(4, 0x20), B(4).Field(0xC0, 6)})),
      Flagged(0x62, 0x0200, {Row(40, L32(3))}),
      Flagged(0x62, 0x0300, {Row(41, B(3))}),
      Flagged(0x62, 0x0400, {Row(42, W(3))}),
      Flagged(0x62, 0x0500, {Row(43, W(3))}),
      Flagged(0x62, 0x0600, {Row(44, Flag(3, 0x02))}),
  };
  return blocks;
}

// The user learns that the reset was carried out; the next request waits for the box.
void ConfirmReset(DecoderContext& context, const Answer&, std::span<const RowBlock>) {
  // The command is finished before the message is shown. The answer and the blocks are unused, but
  // the route list needs this signature; no rows are written here.
  context.FinishCommand();
  context.ShowUserMessage("Команда сброс: выполнена");
}

// An answer byte is the request service plus 0x40: 51 answers the reset 11, 62 the read by
// identifier 22 and 59 the trouble code request 19.
constexpr AnswerRoute LadaClusterCanV2Routes[] = {
    {0x51, ConfirmReset}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}};

// 1662 (LADA Vesta): one data identifier per value (0x0102 three).
const std::vector<RowBlock>& LadaVestaPowerSteeringBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    // Formulas that several identifiers share are named once. Examples: word10 turns 32767 into 0
    // and 32867 into 10, half12 turns 4 into 14, double51 turns 100 into 149, and tenths21 has its
    // zero at a raw 210.
    const RowFormula word10 = W(3).Over(10).Sub(3276.7L);
    const RowFormula bit0 = Flag(3, 0x01);
    const RowFormula bits2 = Flag(3, 0x03);
    const RowFormula half12 = B(3).Over(2).Add(12);
    const RowFormula offset128 = B(3).Minus(128);
    const RowFormula double51 = B(3).Times(2).Sub(51);
    const RowFormula tenths21 = W(3).Over(10).Sub(21);
    struct Entry {
      std::int32_t identifier;
      int row;
      RowFormula formula;
    };
    const Entry entries[] = {
        {0x0100, 0, W(3).Sub(3277.7L)},   {0x0101, 1, word10},
        {0x0103, 5, offset128},           {0x0104, 6, word10},
        {0x0112, 7, tenths21},            {0x0113, 8, offset128},
        {0x0115, 9, B(3)},                {0x0116, 10, B(3)},
        {0x0119, 11, Flag(3, 0x07)},    {0x011A, 12, bits2},
        {0x011D, 13, W(3).Minus(32767)},  {0x011E, 14, B(3)},
        {0x011F, 15, tenths21},           {0x012A, 16, bit0},
        {0x012C, 17, offset128},          {0x012D, 18, double51},
        {0x012E, 19, double51},           {0x012F, 20, W(3).Times(256).Over(65535)},
        {0x0131, 21, bit0},               {0x0151, 22, bit0},
        {0x015A, 23, bit0},               {0x0160, 24, B(3)},
        {0x0162, 25, B(3)},               {0x0164, 26, bits2},
        {0x0165, 27, bits2},              {0x0166, 28, bits2},
        {0x0168, 29, B(3)},               {0x0169, 30, B(3)},
        {0x0170, 31, half12},             {0x0171, 32, bit0},
        {0x0172, 33, half12},             {0x0173, 34, B(3).Over(2)},
        {0x017D, 35, bits2},              {0x0182, 36, bit0},
        {0x0185, 37, word10},             {0x0192, 38, L32(3).Over(100)},
        {0x01BE, 39, bits2},              {0x0204, 40, W(3).Over(100)},
        {0x0501, 41, bits2},              {0x0503, 42, bits2},
    };
    std::vector<RowBlock> list;
    std::vector<RowFormula> flags;
    // The only identifier with several rows fills rows 2-4, which the entries above leave free
    // between 1 and 5. It is added first, so the order of blocks differs from the order of rows;
    // the row numbers alone decide where a value lands.
    AddRun(flags, 2, {Flag(3, 0x01), Flag(3, 0x02), Flag(3, 0x04)});
    list.push_back(Did(0x0102, std::move(flags)));
    // Each entry becomes a block of its own with a single row. The vector is created anew in every
    // pass because its contents are moved into the block.
    for (const Entry& e : entries) {
      std::vector<RowFormula> b;
      AddRun(b, e.row, {e.formula});
      list.push_back(Did(e.identifier, std::move(b)));
    }
    return list;
  }();
  return blocks;
}

}  // namespace

std::span<const RegisteredDecoder> RenaultLadaDecoders() {
  // Three identifiers share the cluster decoder, so a change to its table or routes affects them
  // all. The vector is static because the caller receives only a span over it.
  static const std::vector<RegisteredDecoder> decoders = {
      {{191, 192, 1682}, "DecodeLadaClusterCanV2", LadaClusterCanV2Routes,
       LadaClusterCanV2Blocks()},
      {{1662}, "DecodeLadaVestaPowerSteering", PowerSteering59Routes,
       LadaVestaPowerSteeringBlocks()},
  };
  return decoders;
}

}  // namespace kovir
