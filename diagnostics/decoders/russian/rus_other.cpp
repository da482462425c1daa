/*
 * Decodes the raw answers of ten Russian vehicle control units into numbered parameter rows. Each
 * engine has a static list of blocks; a block pairs an answer's service and identifier bytes with
 * formulas that turn bytes b[k] into one row value each. The registration table at the end joins
 * vehicle type numbers to a decoder name, a route table and such a list. The routes send trouble
 * code answers to a code lister and everything else to the block reader. Row numbers are the
 * contract throughout: the blocks of one engine continue one another's numbering, so moving a
 * formula moves the value shown under that number.
 */
#include "diagnostics/decoders/russian/rus_other.h"

#include <array>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"

namespace kovir {

namespace {

// Parameter blocks first, then the trouble codes. An empty 58 list shows no line of its own: the
// shown list simply becomes empty.
constexpr AnswerRoute BlocksAndCodesRoutes[] = {{0x58, ListCodes58NoEmptyLine},
                                              {EveryOtherService, ReadRowBlocks}};

// ---- Bosch ME17.9.7, Euro-3 and Euro-4 ------------------------------------------------------

// Rows 0-62 of answer 61 01, the same in both engines.
void AddMe1797Rows(std::vector<RowFormula>& r) {
  // AddRun numbers its formulas consecutively from the given row, so this run fills rows 0-6 and
  // the next one has to start at 7. Inserting an entry means renumbering what follows. For the
  // temperature-like rows a raw 100 in b[10] gives 100 * 0.75 - 48 = 27.
  AddRun(r, 0, {W(2).Over(4),
                W(4).Over(4),
                W(6).Over(4),
                W(8).Scale(0.75L).Add(-48),
                B(10).Scale(0.75L).Add(-48),
                B(11).Scale(0.75L).Add(-48),
                B(12).Scale(0.015625L)});
  // Rows 7-10 come from the neighbouring bytes b[13] to b[16], one per pass.
  for (int i = 0; i < 4; ++i) {
    r.push_back(Row(7 + i, SB255(13 + i).Scale(0.75L)));
  }
  AddRun(r, 11,
         {W(17).Over(1000), W(19).Over(10), W(21).Over(10), W(23).Times(100).Over(255),
          W(25).Times(15984).Over(655360), W(27).Times(41942).Over(6553600),
          W(29).Times(1536).Over(65536), W(31).Times(3072).Over(65536),
          W(33).Times(1536).Over(65536), SW(35).Times(100).Over(32768)});
  // Plus shifts the raw value before the division, while Add elsewhere shifts the finished result.
  // Raw 128 in b[41] therefore gives (128 + 128) / 256 = 1, and raw 0 gives 0.5.
  AddRun(r, 21,
         {W(37).Times(2).Over(65536), B(39).Over(100), B(40).Over(100), B(41).Plus(128).Over(256),
          W(42).Times(2).Over(65536), B(44).Over(100), B(45).Over(100),
          W(46).Times(1024).Over(655360), B(49).Over(10), W(50).Scale(1.25L).Over(256)});
  // Words take two bytes, hence the step of 2: rows 31-34 read the words at b[52], b[54], b[56]
  // and b[58].
  for (int i = 0; i < 4; ++i) {
    r.push_back(Row(31 + i, W(52 + 2 * i).Times(21066).Over(65536000)));
  }
  AddRun(r, 35, {B(60).Scale(1.275L).Over(100),
                 B(61).Scale(1.275L).Over(100),
                 B(62).Plus(128).Over(256),
                 B(63).Over(100),
                 B(64).Times(622).Over(2550000)});
  for (int i = 0; i < 4; ++i) r.push_back(Row(40 + i, W(66 + 2 * i)));
  for (int i = 0; i < 4; ++i) r.push_back(Row(44 + i, B(74 + i)));
  for (int i = 0; i < 4; ++i) r.push_back(Row(48 + i, W(78 + 2 * i)));
  for (int i = 0; i < 4; ++i) {
    r.push_back(Row(52 + i, SB255(85 + i).Scale(0.75L)));
  }
  // Rows 56-58, followed by 59-62 from the loop below. Row 62 is the last one common to both
  // engines, so each caller carries on at 63.
  AddRun(r, 56, {B(106), W(108).Times(2).Over(65536), W(110).Times(14090).Over(6553600)});
  for (int i = 0; i < 4; ++i) r.push_back(Row(59 + i, B(112 + i).Times(100).Over(255)));
}

// The status bits of b[48], b[65], b[107] and b[116] from `firstRow` on; b[107] has no row
// for 0x40.
void AddMe1797StatusBits(std::vector<RowFormula>& r, int firstRow) {
  // The offsets 8, 14 and 21 are running totals of the rows used so far: eight bits, then six,
  // then seven. With the closing eight bits the group takes 29 rows, 65-93 when it starts at 65.
  // Adding a mask to one byte shifts the offsets of all the bytes after it.
  AddRun(r, firstRow, {AllFlagsLowestFirst(48)});
  AddRun(r, firstRow + 8, {Flags(65, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
  AddRun(r, firstRow + 14, {Flags(107, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80})});
  AddRun(r, firstRow + 21, {AllFlagsLowestFirst(116)});
}

// The lambda runs on the first call only; later calls return the same vector, so the reference
// stays valid for the rest of the program. The other block lists are built the same way.
const std::vector<RowBlock>& Me1797Euro3Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMe1797Rows(r);
    // Two engine-specific rows, 63 and 64, push the status bits to 65.
    AddRun(r, 63, {B(117), B(118)});
    AddMe1797StatusBits(r, 65);
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Me1797Euro4Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddMe1797Rows(r);
    // Nine rows, 63-71, so the status bits start at 72 here rather than 65. Bytes b[117] and
    // b[118], rows 63 and 64 in the Euro-3 list, are rows 70 and 71 in this one.
    AddRun(r, 63, {B(120).Times(100).Over(255),
                   W(121).Scale(102.32L).Over(65536),
                   B(126).Times(16),
                   W(127).Times(320).Over(65536),
                   W(129).Over(256),
                   B(119),
                   B(125),
                   B(117),
                   B(118)});
    AddMe1797StatusBits(r, 72);
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

// ---- Mikas 10.3, 10.3+ and 7.6 --------------------------------------------------------------

// Rows 0-33 of answer 61 01, the same in the three engines.
void AddMikasRows(std::vector<RowFormula>& r) {
  AddRun(r, 0,
         {W(18), W(20).Over(10), SW(22).Over(10), W(24).Over(100), W(26).Over(10), W(28),
          B(30).Plus(-40), B(31).Plus(-40), W(32).Over(100), W(34).Over(10)});
  // Flags yields one row per listed mask, in the order listed. Five values take rows 10-14 and the
  // six masks of b[14] rows 15-20, which is why the next run starts at 21.
  AddRun(r, 10,
         {B(36), B(37).Over(10), W(38), B(41).Scale(1.25L).Over(256), B(42).Over(10),
          Flags(14, {0x01, 0x02, 0x04, 0x08, 0x10, 0x80})});
  AddRun(r, 21, {Flags(15, {0x01, 0x02, 0x04, 0x08, 0x40}), AllFlagsLowestFirst(16)});
}

// Answer 61 E0: one formula, its row in the 10.3 engines and its row in the 7.6 (-1: none).
struct MikasE0Item {
  // The two columns differ because the 7.6 has four more rows from answer 61 01, so its E0 rows
  // begin at 38 and not at 34.
  int rowMikas103;
  int rowMikas76;
  RowFormula formula;  // row set from the columns
};
// The five entries marked -1 leave no gap in the 7.6 numbering: its rows run 38 to 42, with 41
// following directly after 40. A new entry needs the array size raised as well.
const std::array<MikasE0Item, 10> MikasE0Items = {{
    {34, 38, W(18).Over(10000)},
    {35, 39, W(32)},
    {36, 40, W(34).Over(10000)},
    {37, -1, W(38).Over(10)},
    {38, -1, B(42).Over(10)},
    {39, -1, B(43).Over(10)},
    {40, -1, B(44).Over(10)},
    {41, -1, B(45).Over(10)},
    {42, 41, W(46).Scale(1.25L).Over(256)},
    {43, 42, W(48)},
}};

// Builds the E0 block for one engine family by picking its column and skipping the entries it
// lacks. Row then gives the shared formula the number that applies to this engine.
RowBlock MikasE0Block(bool mikas76) {
  std::vector<RowFormula> r;
  for (const MikasE0Item& item : MikasE0Items) {
    const int row = mikas76 ? item.rowMikas76 : item.rowMikas103;
    if (row < 0) continue;
    r.push_back(Row(row, item.formula));
  }
  return Flagged(0x61, 0xE0, std::move(r));
}

// Answer 61 E2 values are W(k) * 1.25 / 256, one row per word, except the one the engine scales
// by 1472 / 65536.
RowFormula MikasE2Row(int row, int k) { return Row(row, W(k).Scale(1.25L).Over(256)); }
// Same layout as MikasE2Row with the other scale: raw 32768 gives 32768 * 1472 / 65536 = 736,
// where the usual scale would give 160.
RowFormula MikasE2WideRow(int row, int k) { return Row(row, W(k).Times(1472).Over(65536)); }

const std::vector<RowBlock>& Mikas103Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows01;
    AddMikasRows(rows01);
    // Rows 52 and 53 lie beyond the parameter count of types 201 and 301: written, never shown.
    std::vector<RowFormula> r;
    // E2 rows start at 44, right after the last E0 row, 43. The word at b[4] has the wide scale in
    // this engine, so it is added by hand between the two ordinary forms.
    r.push_back(MikasE2Row(44, 2));
    r.push_back(MikasE2WideRow(45, 4));
    int row = 46;
    // The offsets are listed because they are not evenly spaced: the words at b[8] and b[22] get
    // no row. Eight offsets from row 46 end at row 53.
    for (int k : {6, 10, 12, 14, 16, 18, 20, 24}) r.push_back(MikasE2Row(row++, k));
    return std::vector<RowBlock>{
        Flagged(0x61, 0x01, std::move(rows01)),
        MikasE0Block(false),
        Flagged(0x61, 0xE2, std::move(r))};
  }();
  return blocks;
}

// Shares the 61 01 and E0 rows with the 10.3 and differs in E2 alone: the word at b[4] has the
// ordinary scale here, and the wide scale belongs to b[20].
const std::vector<RowBlock>& Mikas103PlusBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows01;
    AddMikasRows(rows01);
    std::vector<RowFormula> r;
    int row = 44;
    for (int k : {2, 4, 6, 10, 12, 14, 18}) r.push_back(MikasE2Row(row++, k));
    // Seven ordinary rows from 44 end at 50, so this fixed 51 must change if an offset is added to
    // the list above.
    r.push_back(MikasE2WideRow(51, 20));
    return std::vector<RowBlock>{
        Flagged(0x61, 0x01, std::move(rows01)),
        MikasE0Block(false),
        Flagged(0x61, 0xE2, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Mikas76Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows01;
    AddMikasRows(rows01);
    // Rows 34-37 exist in this engine only and come from the words at b[45] to b[51]. They are the
    // reason its E0 and E2 rows are numbered differently from the 10.3.
    for (int i = 0; i < 4; ++i) rows01.push_back(Row(34 + i, W(45 + 2 * i)));
    // Row 55 lies beyond the parameter count of types 400 and 500: written, never shown.
    std::vector<RowFormula> rowsE2;
    // Thirteen evenly spaced words, b[2] to b[26], give rows 43-55, all with the ordinary scale.
    for (int i = 0; i < 13; ++i) rowsE2.push_back(MikasE2Row(43 + i, 2 + 2 * i));
    return std::vector<RowBlock>{
        Flagged(0x61, 0x01, std::move(rows01)),
        MikasE0Block(true),
        Flagged(0x61, 0xE2, std::move(rowsE2))};
  }();
  return blocks;
}

// ---- Mikas 11 Euro-2 and type 203: words low byte first -------------------------------------

// Rows 0-34 of answer 61 01.
void AddMikas11Rows(std::vector<RowFormula>& r) {
  // WL takes the low byte first. With b[4] = 0x80 and b[5] = 0x01 the word is 0x0180 = 384, and
  // row 1 shows 384 / 128 = 3; using W instead would read 0x8001 and show about 256.
  AddRun(r, 0,
         {WL(2).Over(2), WL(4).Over(128), WL(6).Over(128), WL(8).Over(128), WL(10).Over(1000),
          WL(12).Over(16), WL(14).Over(16), WL(16).Over(128), WL(18).Over(200), WL(20).Over(256)});
  AddRun(r, 10,
         {WL(22).Over(128), WL(24).Over(8192), WL(26).Over(128), WL(28).Over(128), WL(35).Over(128),
          WL(37).Over(2), WL(39).Over(128), WL(41), WL(44).Over(1000), WL(46).Over(8192)});
  AddRun(r, 20,
         {SWL(48).Over(8192), SWL(50).Over(8192), B(52), SWL(53).Scale(0.75L), SWL(55).Scale(0.75L),
          B(62)});
  // These states take a whole byte each and only bit 0 is tested, so rows 26-30 come from five
  // bytes, b[30] to b[34], not from five bits of one. The bytes lie between the measured words of
  // the answer, while the rows are gathered at the end.
  for (int i = 0; i < 5; ++i) r.push_back(Row(26 + i, Flag(30 + i, 0x01)));
  r.push_back(Row(31, Flag(43, 0x01)));
  for (int i = 0; i < 3; ++i) r.push_back(Row(32 + i, Flag(57 + i, 0x01)));
}

// Rows 35-42 of answer 61 03.
void AddMikas11Block03Rows(std::vector<RowFormula>& r) {
  r.push_back(Row(35, WL(2).Over(256)));
  // Rows 36-41 read the six words from b[4] to b[14]; raw 2560 gives 2560 * 1.25 / 256 = 12.5.
  for (int i = 0; i < 6; ++i) r.push_back(Row(36 + i, WL(4 + 2 * i).Scale(1.25L).Over(256)));
  r.push_back(Row(42, WL(16).Times(4)));
}

// Returns a new block by value on each call, so the Euro-2 list and the type 203 list each own a
// copy.
RowBlock Mikas11Block01() {
  std::vector<RowFormula> r;
  AddMikas11Rows(r);
  return Flagged(0x61, 0x01, std::move(r));
}

RowBlock Mikas11Block03() {
  std::vector<RowFormula> r;
  AddMikas11Block03Rows(r);
  return Flagged(0x61, 0x03, std::move(r));
}

const std::vector<RowBlock>& Mikas11Euro2Blocks() {
  static const std::vector<RowBlock> blocks = {Mikas11Block01(), Mikas11Block03()};
  return blocks;
}

// Type 203 reads the same answers and adds rows of its own to each, flagged with them.
const std::vector<RowBlock>& GazType203Blocks() {
  static const std::vector<RowBlock> blocks = {
      Mikas11Block01(),
      Flagged(0x61, 0x01, Run(46, {WL(64).Over(1000), Flag(63, 0x01)})),
      Mikas11Block03(),
      Flagged(
          0x61, 0x03,
          Run(43, {WL(18).Scale(1.25L).Over(256), WL(20).Times(4), WL(22).Scale(1.25L).Over(256)})),
  };
  return blocks;
}

// ---- Bosch ME17.9.71 Euro-5 on CAN: answers 62, data from b[3] ----------------------------------

// Full-scale constants as the engine gives them (x * 191.4 / 255 - 49, x / 65535, x / 32767).
RowFormula Me17971Temperature(int row, int k) {
  return Row(row, B(k).Scale(191.4L).Over(255).Add(-49));
}

// The blocks match on the identifier's low byte b[2] only; the high byte is not tested.
const std::vector<RowBlock>& Me17971Euro5Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    // Rows 0-79 all belong to the first block. The temperature rows 1, 21 and 29 go through the
    // helper, which splits the runs around them, so each AddRun restarts at the next free number.
    r.push_back(Row(0, B(4).Over(10)));
    r.push_back(Me17971Temperature(1, 5));
    AddRun(r, 2,
           {W(6).Over(4), B(8).Times(319).Over(255), SB255(9).Scale(95.3L).Over(127),
            W(10).Scale(419.4L).Over(65535), SW(12).Times(800).Over(32767),
            W(14).Times(100).Over(65535), W(16).Scale(1535.96L).Over(65535), W(18).Over(10),
            B(20).Scale(0.996L).Over(255).Add(0.5L), W(21).Over(200)});
    AddRun(r, 12,
           {B(23).Over(10), W(24).Over(200), W(26).Times(2).Over(65535),
            B(28).Scale(3.98L).Over(255), SW(29).Scale(13.107L).Over(32767),
            W(31).Times(2).Over(65535), SB255(33).Scale(0.031L).Over(127),
            B(34).Scale(0.9961L).Over(255), W(35).Scale(141.56L).Over(65535)});
    r.push_back(Me17971Temperature(21, 37));
    AddRun(r, 22, {W(38).Scale(102.4L).Over(65535),
                   SW(40).Times(2).Over(32767),
                   B(42).Times(10),
                   W(43).Times(200).Over(65535),
                   W(45).Over(10),
                   SW(47).Times(100).Over(32767),
                   SW(49).Times(100).Over(32767)});
    r.push_back(Me17971Temperature(29, 51));
    // Rows 30-39: three bits of b[52], then seven of b[53]. Masks are listed highest bit first for
    // this engine, and bits left out of a list, such as 0x20 of b[53], get no row.
    AddRun(r, 30,
           {Flags(52, {0x40, 0x20, 0x01}), Flags(53, {0x80, 0x40, 0x10, 0x08, 0x04, 0x02, 0x01})});
    AddRun(r, 40,
           {Flags(54, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x01}),
            Flags(55, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    // The factor 393210 / 65535 is exactly 6, so a raw 1000 in row 55 shows 6000. It is written as
    // full scale over raw maximum like its neighbours.
    AddRun(r, 55,
           {W(56).Times(393210).Over(65535), B(61).Times(4000).Over(255),
            Flags(62, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    AddRun(r, 65,
           {W(63).Times(256).Over(65535), B(65).Times(199).Over(255), W(68).Over(1000),
            W(70).Scale(99.941L).Over(65535), SW(72).Scale(255.58L).Over(32767),
            SB255(74).Scale(63.5L).Over(127), Flags(75, {0x08, 0x04, 0x02, 0x01})});
    AddRun(r, 75,
           {B(76), B(77).Times(8).Over(255), W(78).Scale(1.99992L).Over(65535), B(80), B(81)});

    std::vector<RowFormula> rows02;
    // The offset nearly cancels the full scale: raw 0 gives -3.812 and raw 65535 gives 3.8211 -
    // 3.812 = 0.0091.
    rows02.push_back(Row(80, W(18).Scale(3.8211L).Over(65535).Add(-3.812L)));
    for (int i = 0; i < 5; ++i) rows02.push_back(Row(81 + i, W(28 + 2 * i)));

    std::vector<RowFormula> r3;
    // Here the data starts at b[3], directly after the service byte and the two identifier bytes.
    // Ten formulas fill rows 86-95, and the next run goes on to 99.
    AddRun(r3, 86,
           {B(3).Scale(24.02L).Over(255), B(4).Scale(4.98L).Over(255), B(5).Scale(4.98L).Over(255),
            W(6).Times(320).Over(65535), W(8).Times(80).Over(65535), W(10).Times(80).Over(65535),
            W(12).Scale(211.2L).Over(65535), W(14).Scale(211.2L).Over(65535),
            W(16).Scale(327.675L).Over(65535), W(18).Times(131070).Over(65535)});
    AddRun(r3, 96,
           {W(20).Scale(327.675L).Over(65535), W(22).Times(131070).Over(65535),
            W(24).Times(40).Over(65535), W(26).Times(320).Over(65535)});

    std::vector<RowFormula> rows06;
    AddRun(rows06, 100, {Flags(3, {0x80, 0x02})});

    std::vector<RowFormula> r7;
    for (int i = 0; i < 4; ++i) r7.push_back(Row(102 + i, W(18 + 2 * i).Times(40).Over(65535)));
    for (int i = 0; i < 4; ++i) {
      r7.push_back(Row(106 + i, SB255(26 + i).Scale(95.3L).Over(127)));
    }
    // Two values and four bits make rows 110-115, so the last block can start at 116.
    AddRun(r7, 110, {B(30).Scale(191.4L).Over(255),
                     B(31).Scale(191.4L).Over(255),
                     Flags(32, {0x08, 0x04, 0x02, 0x01})});

    std::vector<RowFormula> rB;
    AddRun(rB, 116,
           {Flags(3, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}), Flag(4, 0x10), B(5)});
    // The range is centred on zero: raw 0 gives -25 and raw 65535 gives 50 - 25 = 25.
    AddRun(rB, 126, {W(6).Times(50).Over(65535).Add(-25)});
    std::vector<RowBlock> all{
        Flagged(0x62, 0x01, std::move(r)),
        Flagged(0x62, 0x02, std::move(rows02)),
        Flagged(0x62, 0x03, std::move(r3)),
        Flagged(0x62, 0x06, std::move(rows06)),
        Flagged(0x62, 0x07, std::move(r7)),
        Flagged(0x62, 0x0B, std::move(rB))};
    // Applied to every block once the list is complete, so a block added above is covered too.
    // Identifiers that differ only in b[1] select the same block and fill the same rows.
    for (RowBlock& block : all) block.match = IdentifierMatch::LowByte;
    return all;
  }();
  return blocks;
}

// ---- UAZ climate ----------------------------------------------------------------------------

const std::vector<RowBlock>& UazClimateBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    r.push_back(Row(0, B(2).Over(10)));
    // Rows 1-5 read b[3] to b[7] and the next loop starts at b[9], so b[8] has no row; b[14] is
    // passed over in the same way.
    for (int i = 0; i < 5; ++i) r.push_back(Row(1 + i, B(3 + i)));
    for (int i = 0; i < 5; ++i) r.push_back(Row(6 + i, B(9 + i)));
    // The offset allows values below zero: raw 61 gives 0 and raw 100 gives 39.
    AddRun(r, 11, {B(15).Plus(-61), B(16).Plus(-61)});
    for (int i = 0; i < 3; ++i) r.push_back(Row(13 + i, B(17 + i)));
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

// ---- UAZ body unit --------------------------------------------------------------------------

// The routine replies 71 10 and 71 11 carry states too; they are decoded like 61 blocks.
const std::vector<RowBlock>& UazBodyBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, {Flags(2, {0x80, 0x40, 0x20, 0x10, 0x01})});
    // Shares b[2] with the flag rows 0-4, which leave out exactly these bits. For b[2] = 0x8A the
    // field is (0x8A & 0x0E) >> 1 = 5, and of the five flags only the 0x80 one is set.
    r.push_back(Row(5, B(2).Field(0x0E, 1)));  // bits 1-3 as a number 0-7
    for (int i = 0; i < 3; ++i) r.push_back(Row(6 + i, B(3 + i)));
    // Two scales alternate over b[6] to b[9]. In row 10 a raw 150 gives 150 * 20.4 / 255 = 12.
    AddRun(r, 9, {B(6).Scale(24.5L).Over(255),
                  B(7).Scale(20.4L).Over(255),
                  B(8).Scale(24.5L).Over(255),
                  B(9).Scale(20.4L).Over(255)});

    std::vector<RowFormula> r65;
    AddRun(r65, 13, {B(2), Flags(3, {0x80, 0x40, 0x20, 0x10, 0x04, 0x02, 0x01})});
    for (int i = 0; i < 3; ++i) r65.push_back(Row(21 + i, B(4 + i)));

    std::vector<RowFormula> routine11;
    // Rows 24-26 continue after the last row of 61 65, and the 71 10 rows follow from 27. The rows
    // thus run 71 11 before 71 10.
    AddRun(routine11, 24, {Flags(6, {0x80, 0x40, 0x20})});

    std::vector<RowFormula> r10;
    AddRun(r10, 27,
           {Flags(2, {0x01, 0x04, 0x08, 0x40, 0x80}), Flags(3, {0x01, 0x02, 0x04, 0x08}),
            B(4).Scale(24.5L).Over(255)});
    AddRun(r10, 37, {B(5).Scale(20.4L).Over(255)});
    return std::vector<RowBlock>{
        Flagged(0x61, 0x30, std::move(r)),
        Flagged(0x61, 0x65, std::move(r65)),
        Flagged(0x71, 0x11, std::move(routine11)),
        Flagged(0x71, 0x10, std::move(r10))};
  }();
  return blocks;
}

}  // namespace

namespace {
// This engine's code answers start with 59 instead of 58, so it needs its own route table; its 62
// answers reach the block reader through the second entry.
constexpr AnswerRoute Me17971Euro5Routes[] = {{0x59, ListCodes59NoEmptyLine},
                                              {EveryOtherService, ReadRowBlocks}};
}  // namespace

// The span points into the static array, which keeps it valid after the return. The first call
// also builds all ten block lists, since each entry calls its list function. A type number selects
// rows as well as a decoder, so a new type can join an existing entry only if its row numbering is
// the same.
std::span<const RegisteredDecoder> RusOtherDecoders() {
  static const std::array<RegisteredDecoder, 10> decoders = {{
      {{200, 300}, "DecodeGazMe1797Euro3", BlocksAndCodesRoutes, Me1797Euro3Blocks()},
      {{204, 303}, "DecodeGazMe1797Euro4", BlocksAndCodesRoutes, Me1797Euro4Blocks()},
      {{201, 301, 401}, "DecodeMikas103", BlocksAndCodesRoutes, Mikas103Blocks()},
      {{402}, "DecodeMikas103Plus", BlocksAndCodesRoutes, Mikas103PlusBlocks()},
      {{400, 500}, "DecodeMikas76", BlocksAndCodesRoutes, Mikas76Blocks()},
      {{202, 302}, "DecodeMikas11Euro2", BlocksAndCodesRoutes, Mikas11Euro2Blocks()},
      {{203}, "DecodeGazType203", BlocksAndCodesRoutes, GazType203Blocks()},
      {{205}, "DecodeGazMe17971Euro5", Me17971Euro5Routes, Me17971Euro5Blocks()},
      {{320}, "DecodeUazClimate", BlocksAndCodesRoutes, UazClimateBlocks()},
      {{330}, "DecodeUazBody", BlocksAndCodesRoutes, UazBodyBlocks()},
  }};
  return decoders;
}

}  // namespace kovir
