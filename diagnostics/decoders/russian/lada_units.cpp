#include "diagnostics/decoders/russian/lada_units.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/formulas.h"
#include "diagnostics/decoders/common/row_runs.h"
#include "diagnostics/decoders/common/row_table.h"
#include "diagnostics/decoders/common/trouble_code_listing.h"
#include "diagnostics/decoders/russian/lada_blocks.h"
#include "diagnostics/engine/session.h"
#include "platform/cp1251.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// The answers of the units that deliver their values in 61 blocks and their codes in 58, and of
// those that deliver them in 62 data identifiers and 59.
constexpr AnswerRoute KlineUnitRoutes[] = {{0x61, ReadRowBlocks}, {0x58, ListCodes58}};

constexpr AnswerRoute CanUnitRoutes[] = {{0x62, ReadRowBlocks}, {0x59, ListCodes59}};

// Byte k when the answer carried it, else 0: the status bytes and identifiers that the hooks
// test never come from past the answer.
std::uint8_t Carried(const Answer& answer, std::size_t k) {
  return k < answer.Length() ? answer.b(k) : 0;
}

// ---------------------------------------------------------------------------------------------
// Climate and heater controllers.

// Answer 61 01 of the heater controllers 120-122: the head of rows 0-13 is common, the rows
// after it differ by type.
RowBlock HeaterBlock(std::int32_t type) {
  std::vector<RowFormula> r;
  AddRun(r, 0,
         {Flags(2, {0x01, 0x02, 0x04, 0x08}), B(2).Field(0xF0, 4),
          Flags(3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40})});
  AddRun(r, 12, {P7(4).Minus(50), P7(6)});
  if (type == 121) {
    AddRun(r, 14, {WL(8).Over(10), Flags(10, {0x01, 0x02, 0x04, 0x08, 0x10})});
  } else if (type == 122) {
    AddRun(r, 14, {WL(12), B(11).Masked(0x0F)});
  }
  return Flagged(0x61, 0x01, std::move(r));
}

const std::vector<RowBlock>& Heater2110Blocks() {
  static const std::vector<RowBlock> blocks = {HeaterBlock(120)};
  return blocks;
}

const std::vector<RowBlock>& KalinaClimateBlocks() {
  static const std::vector<RowBlock> blocks = {HeaterBlock(121)};
  return blocks;
}

const std::vector<RowBlock>& PrioraHeaterBlocks() {
  static const std::vector<RowBlock> blocks = {HeaterBlock(122)};
  return blocks;
}

const std::vector<RowBlock>& PrioraPanasonicClimateBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {Flags(2, {0x01, 0x02, 0x04, 0x08}), Flags(3, {0x01, 0x02, 0x20, 0x80}), WL(4),
            WL(8).Over(10)});
    AddRun(r, 10,
           {Flags(10, {0x01, 0x04, 0x08}), WL(12), B(11), B(14), B(15), B(16).Over(10),
            WL(17).Over(10), WL(19).Over(10)});
    AddRun(r, 20,
           {WL(21).Over(10), Flags(23, {0x01, 0x04}), WL(24), WL(26), WL(28), B(30),
            WL(31).Over(100), B(33).Over(2), B(34).Over(10)});
    AddRun(r, 30, {B(35)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& PrioraHellaClimateBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {Flags(2, {0x01, 0x02, 0x04}), Flags(3, {0x01, 0x02, 0x80}), WL(8).Over(10),
            Flags(10, {0x01, 0x04, 0x08})});
    AddRun(r, 10,
           {B(11), B(14), B(15), WL(17).Over(10), WL(19).Over(10),
            Flags(23, {0x04, 0x10, 0x20, 0x40, 0x80})});
    AddRun(r, 20, {B(30), WL(31).Over(100), B(33).Over(2), WL(36).Over(100), WL(38).Over(100)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& VisteonClimateBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(3).Over(2).Sub(40), B(4).Over(2).Sub(40), B(5).Over(2).Sub(40), B(7), B(8), B(10),
            B(11), B(12).Minus(40), B(13), B(14)});
    AddRun(r, 10, {B(15), Flag(9, 0x01), Flag(16, 0x01)});
    return std::vector<RowBlock>{LowByteBlock(0x01, std::move(r))};
  }();
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Immobilisers.

// The state field of the APS-4, b[2] & 0xE0, by its value shifted down: 0x20 is 1, 0x60 is 2,
// 0xA0 is 3, 0xE0 is 4, the even values 0.
constexpr std::array<float, 8> Aps4States = {0, 1, 0, 2, 0, 3, 0, 4};

const std::vector<RowBlock>& Aps4ImmoBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows23{Row(0, Lookup(2, 0xFF, Aps4States).Field(0xE0, 5))};
    AddRun(rows23, 1, {Flags(2, {0x10, 0x08, 0x04, 0x02})});
    return std::vector<RowBlock>{
        Flagged(0x61, 0x23, std::move(rows23)),
        Flagged(0x70, 0x64, {Row(5, B(3))})};
  }();
  return blocks;
}

// Rows of answer 70 of the APS-6 by its identifier; the decoder flags all of them on any 70.
constexpr int Aps6FirstInputRow = 24;
constexpr int Aps6LastInputRow = 29;

const std::vector<RowBlock>& Aps6ImmoBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows23;
    for (int k = 2; k <= 4; ++k) {
      AddRun(rows23, (k - 2) * 8,
             {Flags(k, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    }
    std::vector<RowBlock> list{Flagged(0x61, 0x23, std::move(rows23))};
    const std::pair<std::uint8_t, int> inputs[] = {{0x65, 24}, {0x51, 25}, {0x64, 26},
                                                   {0x50, 27}, {0x66, 28}, {0x67, 29}};
    for (const auto& [identifier, row] : inputs) {
      list.push_back(RowBlock{0x70, identifier, {Row(row, B(3))}});
    }
    return list;
  }();
  return blocks;
}

const std::vector<RowBlock>& Aps61ImmoBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, {AllFlagsLowestFirst(2), AllFlagsLowestFirst(3)});
    AddRun(r, 16,
           {Flags(4, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}), Flags(5, {0x04, 0x40, 0x80}),
            Flags(6, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
    AddRun(r, 31, {Flags(7, {0x01, 0x04, 0x08, 0x20, 0x40, 0x80})});
    // Rows 37-45 lie past the type's parameter count: kept, never shown.
    std::vector<RowFormula> s;
    AddRun(s, 37, {Flags(2, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}),
                   B(3).Masked(0x07),
                   B(3).Field(0x18, 3),
                   B(3).Field(0xE0, 5)});
    return std::vector<RowBlock>{
        Flagged(0x61, 0x26, std::move(r)),
        Flagged(0x61, 0x23, std::move(s))};
  }();
  return blocks;
}

// The faults of the APS-4 in answer 58: one fixed code per status bit, no letters.
void ListAps4TroubleCodes(DecoderContext& context, const Answer& a) {
  const FixedCode entries[] = {
      {"6032", (Carried(a, 3) & 0x80) != 0, ""}, {"6030", (Carried(a, 3) & 0x40) != 0, ""},
      {"6031", (Carried(a, 3) & 0x20) != 0, ""}, {"6008", (Carried(a, 5) & 0x02) != 0, ""},
      {"6009", (Carried(a, 5) & 0x08) != 0, ""}, {"6004", (Carried(a, 5) & 0x04) != 0, ""},
      {"6003", (Carried(a, 5) & 0x01) != 0, ""}, {"6015", (Carried(a, 7) & 0x02) != 0, ""},
      {"6027", (Carried(a, 7) & 0x01) != 0, ""},
  };
  ListTroubleCodesFromBits(context, entries, false);
}

// The fault of status bit 0x02 has no code of its own. It is listed all the same, so that a
// reported fault never reads as an empty list; a text line never starts with this text (a
// line is matched by its first four characters), so it always gets the unknown-fault ending.
constexpr std::string_view Aps6UnnamedBitCode = "Бит 0x02";

// The faults of the APS-6 in answer 58: the first status group is reported by b[3] (letter S)
// or b[4] (letter A), the rest by b[5] to b[7] (letter A).
void ListAps6TroubleCodes(DecoderContext& context, const Answer& a) {
  static constexpr std::array<std::string_view, 8> FirstGroup = {
      "6001", "6002", "6003", "6004", "6005", "6006", Aps6UnnamedBitCode, "6010"};
  static constexpr std::array<std::string_view, 4> Letters = {"", "A", "S", "SA"};
  static constexpr std::array<std::string_view, 7> FieldCodes = {"6040", "6041", "6042", "6043",
                                                                 "6044", "6045", "6046"};
  static constexpr std::array<std::string_view, 8> Group6 = {"6050", "6051", "6052", "6053",
                                                             "6054", "6055", "6056", "6057"};
  std::vector<FixedCode> entries;
  for (int i = 0; i < 8; ++i) {
    const int bit = 0x80 >> i;
    const int letters = ((Carried(a, 3) & bit) != 0 ? 2 : 0) | ((Carried(a, 4) & bit) != 0 ? 1 : 0);
    entries.push_back({FirstGroup[i], letters != 0, Letters[letters]});
  }
  const std::array<std::string_view, 5> Group5 = {"6011", "6012", "6013", "6014", "6015"};
  for (int i = 0; i < 5; ++i) entries.push_back({Group5[i], (Carried(a, 5) & (0x80 >> i)) != 0, "A"});
  const int field = Carried(a, 5) & 0x07;
  if (field != 0) entries.push_back({FieldCodes[field - 1], true, "A"});
  for (int i = 0; i < 8; ++i) entries.push_back({Group6[i], (Carried(a, 6) & (0x80 >> i)) != 0, "A"});
  entries.push_back({"6058", (Carried(a, 7) & 0x02) != 0, "A"});
  entries.push_back({"6059", (Carried(a, 7) & 0x01) != 0, "A"});
  ListTroubleCodesFromBits(context, entries, true);
}

constexpr std::pair<std::uint8_t, std::string_view> Aps61Group9200[] = {
    {0x80, "6001"}, {0x40, "6002"}, {0x20, "6003"}, {0x10, "6004"},
    {0x08, "6005"}, {0x04, "6060"}, {0x02, "6061"}};
constexpr std::pair<std::uint8_t, std::string_view> Aps61Group9201[] = {{0x02, "6062"},
                                                                        {0x04, "6063"}};
constexpr std::pair<std::uint8_t, std::string_view> Aps61Group9202[] = {
    {0x02, "6064"}, {0x04, "6065"}, {0x08, "6066"}};
constexpr CodeGroup Aps61Groups[] = {
    {"9200", Aps61Group9200}, {"9201", Aps61Group9201}, {"9202", Aps61Group9202}};

// ---------------------------------------------------------------------------------------------
// Body electronics.

const std::vector<RowBlock>& KalinaNormaBodyBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, {Flag(2, 0x01),
                  B(2).Field(0x06, 1),
                  Flags(2, {0x08, 0x10}),
                  Flags(2, {0x40, 0x80})});
    for (int row = 6; row <= 12; ++row) r.push_back(Row(row, B(row - 3)));
    std::vector<RowFormula> rows35{Row(13, B(2))};
    AddRun(rows35, 14, {Flags(3, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    rows35.push_back(Row(22, B(4)));
    rows35.push_back(Row(23, B(5)));
    rows35.push_back(Row(24, B(6)));
    // The routine answer: two-bit fields (mask 0x03) stand where bit 0x04 would be.
    std::vector<RowFormula> rows71;
    AddRun(rows71, 25, {Flags(2, {0x01, 0x02, 0x03, 0x08, 0x10, 0x20, 0x40, 0x80})});
    AddRun(rows71, 33, {Flags(3, {0x01, 0x02, 0x03, 0x08, 0x10})});
    rows71.push_back(Row(38, B(4)));
    rows71.push_back(Row(39, B(5).Scale(0.08L)));
    return std::vector<RowBlock>{
        Flagged(0x61, 0x30, std::move(r)),
        Flagged(0x61, 0x35, std::move(rows35)),
        Flagged(0x71, 0x10, std::move(rows71))};
  }();
  return blocks;
}

const std::vector<RowBlock>& KalinaLuxBodyBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows33{B(4)};
    AddRun(rows33, 1, {Flags(5, {0x80, 0x40, 0x20, 0x04})});
    std::vector<RowFormula> rows34;
    AddRun(rows34, 5, {Flags(2, {0x01, 0x02, 0x04, 0x08, 0x10})});
    rows34.push_back(Row(10, Flag(3, 0x40)));
    AddRun(rows34, 11, {Flags(4, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
    rows34.push_back(Row(17, B(5).Scale(0.08L)));
    std::vector<RowFormula> rows35;
    AddRun(rows35, 18, {Flags(2, {0x80, 0x40, 0x20, 0x10})});
    rows35.push_back(Row(22, B(2).Masked(0x0F)));
    AddRun(rows35, 23, {Flags(3, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01})});
    rows35.push_back(Row(29, B(4)));
    return std::vector<RowBlock>{
        Flagged(0x61, 0x33, std::move(rows33)),
        Flagged(0x61, 0x34, std::move(rows34)),
        Flagged(0x61, 0x35, std::move(rows35))};
  }();
  return blocks;
}

// The faults of the Kalina Lux body unit: the status bits of 61 23, no letters.
void ListKalinaLuxTroubleCodes(DecoderContext& context, const Answer& a) {
  static constexpr std::array<std::string_view, 8> Byte2 = {"8035", "9160", "9170", "9106",
                                                            "9180", "8037", "9165", "9175"};
  static constexpr std::array<std::string_view, 8> Byte3 = {"9191", "9192", "9185", "9420",
                                                            "9300", "9305", "9310", "9440"};
  static constexpr std::array<std::string_view, 2> Byte4 = {"9441", "9400"};
  std::vector<FixedCode> entries;
  for (int i = 0; i < 8; ++i) entries.push_back({Byte2[i], (Carried(a, 2) & (1 << i)) != 0, ""});
  for (int i = 0; i < 8; ++i) entries.push_back({Byte3[i], (Carried(a, 3) & (1 << i)) != 0, ""});
  for (int i = 0; i < 2; ++i) entries.push_back({Byte4[i], (Carried(a, 4) & (1 << i)) != 0, ""});
  ListTroubleCodesFromBits(context, entries, false);
}

const std::vector<RowBlock>& PrioraBodyBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    for (int j = 0; j < 8; ++j) AddRun(r, 8 * j, {AllFlagsLowestFirst(2 + j)});
    AddRun(r, 64, {Flags(10, {0x01, 0x02}), AllFlagsLowestFirst(11)});
    AddRun(r, 74, {B(12), B(13), B(14), AllFlagsLowestFirst(15)});
    AddRun(r, 85, {B(16).Scale(0.0906L), B(17)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& BcmBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0, {AllFlagsLowestFirst(6), AllFlagsLowestFirst(7)});
    AddRun(r, 16, {AllFlagsLowestFirst(8), AllFlagsLowestFirst(12)});
    AddRun(r, 32, {AllFlagsLowestFirst(13), W(14).Times(23).Over(1000), B(4)});
    AddRun(r, 42, {B(9), B(10), B(11)});
    return std::vector<RowBlock>{LowByteBlock(0x01, std::move(r))};
  }();
  return blocks;
}

const std::vector<RowBlock>& PrioraBusoBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {Flags(4, {0x01, 0x02, 0x04, 0x10, 0x20, 0x40, 0x80}),
            Flags(5, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
    AddRun(r, 13, {Flags(6, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}), B(7), B(8)});
    return std::vector<RowBlock>{Flagged(0x61, 0x26, std::move(r))};
  }();
  return blocks;
}

// The text of answer 5A of the Kalina Norma body unit: from b[1] (there is no option byte) to the
// end of the answer, up to a zero byte.
std::string BodyIdentificationText(const Answer& answer) {
  std::string bytes;
  for (std::size_t k = 1; k < answer.Length(); ++k) {
    if (answer.b(k) == 0) break;
    bytes.push_back(static_cast<char>(answer.b(k)));
  }
  return Cp1251ToUtf8(bytes);
}

// Answers 61 20-23 of the Kalina Norma body unit: b[3] .. b[6] as eight hexadecimal digits into
// the identification labels 2-5. An answer that does not carry the four bytes changes nothing.
void ShowBodyHexLabel(DecoderContext& context, const Answer& answer) {
  if (answer.Length() < 7) return;
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t k = 3; k <= 6; ++k) {
    text.push_back(Digits[answer.b(k) >> 4]);
    text.push_back(Digits[answer.b(k) & 0x0F]);
  }
  context.ShowIdentification(1 + (answer.b(1) - 0x20), text);
}

// Answer 61 30 is also the configuration read of the Kalina Norma body unit: its two options
// are bits 0x08 and 0x10 of b[2], as 0 or 1.
void StoreBodyConfiguration(DecoderContext& context, const Answer& answer) {
  if (answer.Length() < 3) return;
  context.StoreConfigurationValue(0, (answer.b(2) & 0x08) != 0 ? 1 : 0);
  context.StoreConfigurationValue(1, (answer.b(2) & 0x10) != 0 ? 1 : 0);
  context.FinishCommand();
}

// Answer 71 of the body control module: every one ends the pending command; routine results
// (71 03) carry the configuration entry that the routine's low identifier byte b[3] chooses.
void StoreBcmConfiguration(DecoderContext& context, const Answer& answer) {
  context.FinishCommand();
  // Routine results carry the routine identifier and at least one byte of value.
  if (Carried(answer, 1) != 0x03 || answer.Length() < 5) return;
  enum class Kind { Bit, Tens, Hundredths };
  struct Option {
    std::uint8_t routine;
    std::size_t entry;
    Kind kind;
  };
  static constexpr Option Options[] = {
      {0x02, 0, Kind::Bit},        {0x06, 1, Kind::Bit},  {0x05, 2, Kind::Bit},
      {0x07, 3, Kind::Bit},        {0x01, 4, Kind::Tens}, {0x03, 5, Kind::Hundredths},
      {0x04, 6, Kind::Hundredths},
  };
  for (const Option& option : Options) {
    if (option.routine != answer.b(3)) continue;
    // The value's bytes must have come with the answer.
    const std::size_t needed = option.kind == Kind::Hundredths ? 6 : 5;
    if (answer.Length() < needed) return;
    double value = 0;
    switch (option.kind) {
      case Kind::Bit:
        value = answer.b(4) & 0x01;
        break;
      case Kind::Tens:
        value = answer.b(4) * 10;
        break;
      case Kind::Hundredths:
        value = answer.WL(4) / 100.0;
        break;
    }
    context.StoreConfigurationValue(option.entry, value);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Power steering.

std::optional<long double> AviaagregatRow0(const Answer& a) { return 47200.0L / (a.W(2) + 1); }
std::optional<long double> AviaagregatRow1(const Answer& a) { return 2400000.0L / (a.W(4) + 1); }

// Rows 0-11 of answer 61 01 of the four steering units, one column per type (150-153).
struct SteeringItem {
  std::array<RowFormula, 4> byType;
};

const std::array<SteeringItem, 12>& SteeringItems() {
  static const std::array<SteeringItem, 12> items = {{
      {{Row(0, Hook(2, 3, AviaagregatRow0)), Row(0, B(2)), Row(0, B(2)), Row(0, B(2))}},
      {{Row(1, Hook(4, 5, AviaagregatRow1)), Row(1, W(3)), Row(1, W(3)), Row(1, W(3))}},
      {{Row(2, B(6).Scale(0.095L)), Row(2, W(5).Scale(0.025L)), Row(2, W(5).Over(10)),
        Row(2, W(5).Scale(0.025L))}},
      {{Row(3, W(9).Scale(0.0044L).SubtractedFrom(9)), Row(3, W(9).Scale(0.005L)),
        Row(3, W(9).Over(10)), Row(3, W(9).Over(200))}},
      // Rows 4-6 of the first unit hold the bit shifted down (0 or 1).
      {{Row(4, B(12).Field(0x04, 2)), Row(4, W(11).Scale(0.005L)), Row(4, W(11).Over(10)),
        Row(4, W(11).Over(20))}},
      {{Row(5, B(14).Field(0x04, 2)), Row(5, W(13).Scale(0.005L)), Row(5, W(13).Over(10)),
        Row(5, W(13).Over(20))}},
      {{Row(6, B(16).Field(0x04, 2)), Row(6, W(15).Scale(0.005L)), Row(6, W(15).Over(10)),
        Row(6, W(15).Over(20))}},
      {{Row(7, W(17).Times(100).Over(255)), Row(7, W(17).Scale(0.096L)), Row(7, W(17).Over(10)),
        Row(7, W(17).Over(10))}},
      {{Row(8, W(19).Times(100).Over(255)), Row(8, W(19).Scale(0.096L)), Row(8, W(19).Over(10)),
        Row(8, W(19).Over(10))}},
      {{Row(9, W(21).Times(100).Over(255)), Row(9, W(21).Scale(0.096L)), Row(9, W(21).Over(10)),
        Row(9, W(21).Over(10))}},
      {{Row(10, B(23).Times(145).Over(255).SubtractedFrom(105)), Row(10, W(23).Over(256)),
        Row(10, W(23)), Row(10, W(23).Over(256))}},
      {{Row(11, B(24)), Row(11, B(25)), Row(11, B(25)), Row(11, B(25))}},
  }};
  return items;
}

// The last row of the parameter count of 150, 151 and 153 (row 18) is never written.
RowBlock SteeringBlock(std::int32_t type) {
  const std::size_t column = static_cast<std::size_t>(type - 150);
  std::vector<RowFormula> r;
  for (const SteeringItem& item : SteeringItems()) r.push_back(item.byType[column]);
  AddRun(r, 12, {Flags(type == 150 ? 27 : 28, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
  if (type == 152) r.push_back(Row(18, W(7).Over(1000)));
  return Flagged(0x61, 0x01, std::move(r));
}

const std::vector<RowBlock>& EpsAviaagregatBlocks() {
  static const std::vector<RowBlock> blocks = {SteeringBlock(150)};
  return blocks;
}

const std::vector<RowBlock>& EpsKalugaBlocks() {
  static const std::vector<RowBlock> blocks = {SteeringBlock(151)};
  return blocks;
}

const std::vector<RowBlock>& EpsSeverBlocks() {
  static const std::vector<RowBlock> blocks = {SteeringBlock(152)};
  return blocks;
}

const std::vector<RowBlock>& EpsKemzBlocks() {
  static const std::vector<RowBlock> blocks = {SteeringBlock(153)};
  return blocks;
}

const std::vector<RowBlock>& EpsMandoBlocks() {
  static const std::vector<RowBlock> blocks = {
      Flagged(0x61, 0xC2,
              Run(0, {B(2).Scale(0.118L), B(3).Minus(128).Scale(0.3L), B(4).Scale(0.3L), B(5),
                      B(6).Times(20), B(7).Scale(0.3L)}))};
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// ABS and ESP.

const std::vector<RowBlock>& Abs53Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    for (int i = 0; i < 4; ++i) r.push_back(Row(i, W(10 + 2 * i).Over(16)));
    AddRun(r, 4, {B(23).Scale(18.1L).Over(255),
                  B(22).Scale(5.1L).Over(255),
                  B(2),
                  Flags(18, {0x01, 0x02}),
                  Flags(19, {0x01, 0x02, 0x04}),
                  AllFlagsLowestFirst(20)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

// Answer 61 02 of the Bosch 8.1 and 9.0 (NIVA): four wheel speeds, and on the 9.0 a fifth word.
RowBlock AbsWheelSpeedBlock(bool niva) {
  std::vector<RowFormula> r;
  for (int i = 0; i < 4; ++i) r.push_back(Row(i, W(2 + 2 * i).Scale(0.05625L)));
  if (niva) r.push_back(Row(5, W(11).Scale(0.05625L)));  // row 4 has no formula here
  return Flagged(0x61, 0x02, std::move(r));
}

const std::vector<RowBlock>& Abs81Blocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows04;
    AddRun(rows04, 6, {Flags(4, {0x80, 0x40, 0x20})});
    AddRun(rows04, 9, {AllFlagsLowestFirst(3)});
    return std::vector<RowBlock>{
        AbsWheelSpeedBlock(false),
        Flagged(0x61, 0x03, Run(4, {B(2).Scale(0.079L), B(3).Scale(0.027L)})),
        Flagged(0x61, 0x04, std::move(rows04))};
  }();
  return blocks;
}

const std::vector<RowBlock>& Abs90NivaBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> rows04;
    AddRun(rows04, 6, {Flags(4, {0x80, 0x40})});
    AddRun(rows04, 9, {AllFlagsLowestFirst(3)});
    return std::vector<RowBlock>{
        AbsWheelSpeedBlock(true),
        Flagged(0x61, 0x03, {Row(8, Equals(3, 0xFF)), Row(4, B(3).Scale(20.32L).Over(255))}),
        Flagged(0x61, 0x04, std::move(rows04))};
  }();
  return blocks;
}

// The answers 62 FD xx of the Bosch 9.0 on CAN: one row list with a column per type, the ESP
// unit (164) having more rows after FD 02's flags and the block FD 03 of its own.
std::vector<RowBlock> Bosch90CanBlocks(bool esp) {
  std::vector<RowFormula> fd00;
  for (int i = 0; i < 5; ++i) fd00.push_back(Row(i, W(3 + 2 * i).Times(3686).Over(65535)));
  std::vector<RowFormula> fd02 = Run(8, {Flag(3, 0x01), Flag(4, 0x01), AllFlags(5)});
  if (esp) AddRun(fd02, 18, {Flags(6, {0x08, 0x04, 0x02, 0x01})});
  AddRun(fd02, esp ? 22 : 18, {W(7).Times(5)});
  std::vector<RowFormula> fd04 = Run(esp ? 28 : 19, {Flag(3, 0x01), Flag(4, 0x01)});
  if (esp) AddRun(fd04, 30, {Flag(5, 0x01)});
  const int fd06First = esp ? 31 : 21;
  std::vector<RowBlock> blocks{
      Flagged(0x62, 0xFD00, std::move(fd00)),
      Flagged(0x62, 0xFD01, Run(5, {B(3).Scale(20.4L).Over(255), Flag(4, 0x01), Flag(5, 0x01)})),
      Flagged(0x62, 0xFD02, std::move(fd02)),
      Flagged(0x62, 0xFD04, std::move(fd04)),
      Flagged(0x62, 0xFD06, Run(fd06First, {B(3).Plus(1714), B(3).Plus(1964)}))};
  if (esp) {
    blocks.push_back(
        Flagged(0x62, 0xFD03,
                Run(23, {SB255(3).Times(497).Over(128), SW(5).Over(10), SW(7).Times(70).Over(32767),
                         SW(9).Scale(888.67L).Over(32767), SW(11).Scale(888.67L).Over(32767)})));
  }
  return blocks;
}

const std::vector<RowBlock>& Abs90GrantaBlocks() {
  static const std::vector<RowBlock> blocks = Bosch90CanBlocks(false);
  return blocks;
}

const std::vector<RowBlock>& Esp90GrantaBlocks() {
  static const std::vector<RowBlock> blocks = Bosch90CanBlocks(true);
  return blocks;
}

// The wheel-size option of the Bosch 8.1, read by 21 01 and written by 3B 01.
constexpr std::string_view WheelSizeOption = "Размер колес";
constexpr std::uint8_t ResponsePending = 0x78;

// 61 01 brings the wheel size into the value box while a read of that option is pending.
void ShowWheelSize(DecoderContext& context, const Answer& answer) {
  if (context.ConfigurationOption() != WheelSizeOption ||
      context.PendingCommand() != Command::ConfigurationRead || answer.Length() < 3) {
    return;
  }
  context.ShowValueText(
      FormatGeneral(answer.b(2) * 200 / 254.0L + 1700, context.DecimalSeparator()));
  context.FinishCommand();
}

// The end of a wheel-size write: confirmed by 7B 01, or refused by 7F 3B (other than "response
// pending"), which ends the write too instead of leaving it to be sent again and again.
void ShowWheelSizeWritten(DecoderContext& context, const char* text) {
  context.FinishCommand();
  context.ShowValueStatus(text);
  context.RefreshValueStatus();
}

bool IsRefusedWheelSizeWrite(const DecoderContext& context, const Answer& answer) {
  return answer.Length() >= 3 && answer.b(1) == 0x3B && answer.b(2) != ResponsePending &&
         context.PendingCommand() == Command::ConfigurationWrite &&
         context.ConfigurationOption() == WheelSizeOption;
}

// ---------------------------------------------------------------------------------------------
// Airbags, gearboxes and instrument clusters.

const std::vector<RowBlock>& AutolivAirbagBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    return std::vector<RowBlock>{Flagged(
        0x61, 0x85,
        Run(0, {ForEachPosition({2, 3, 4, 5, 10, 13}, B(0).Scale(0.0696L)), B(20).Times(3)}))};
  }();
  return blocks;
}

const std::vector<RowBlock>& TakataAirbagBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list = {
        SingleValueBlock(0xC915, Row(20, W(3))),
        SingleValueBlock(0xC953, Row(5, W(3).Scale(1594.45L).Over(65535))),
        Flagged(0x62, 0xC957, Run(0, {Flag(3, 0x20), Flag(3, 0x02), Flag(3, 0x01)})),
        Flagged(0x62, 0xC959, Run(6, {Flag(3, 0x02), Flag(3, 0x01), Flag(3, 0x04), Flag(3, 0x10)})),
        SingleValueBlock(0xC95B, Row(3, B(3))),
        SingleValueBlock(0xC95C, Row(17, Flag(3, 0x01))),
        SingleValueBlock(0xC95D, Row(4, Flag(3, 0x01))),
        SingleValueBlock(0xC95E, Row(18, W(3).Over(100))),
        SingleValueBlock(0xC991, Row(19, W(3))),
    };
    const std::pair<std::int32_t, int> voltages[] = {{0x5910, 10}, {0x5911, 11}, {0x5914, 12},
                                                     {0x5915, 13}, {0x5916, 14}, {0x5917, 15}};
    for (const auto& [identifier, row] : voltages) {
      list.push_back(SingleValueBlock(identifier, Row(row, W(3).Over(100))));
    }
    list.push_back(SingleValueBlock(0xD100, Row(16, B(3))));
    return list;
  }();
  return blocks;
}

const std::vector<RowBlock>& AutomaticBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(5), B(6), W(7), W(9), W(11), SW(13), B(15).Times(100).Over(255),
            B(16).Times(100).Over(255), B(17).Times(100).Over(255), B(18).Minus(56)});
    AddRun(r, 10, {B(19).Scale(2.5L).Over(255), W(20).Times(5140).Over(65535)});
    for (int i = 0; i < 12; ++i) r.push_back(Row(12 + i, W(22 + 2 * i)));
    r.push_back(Row(24, W(46).Over(1000)));
    for (int i = 0; i < 4; ++i)
      r.push_back(Row(25 + i, SW(48 + 2 * i).Over(10)));
    AddRun(r, 29, {W(56), SW(58)});
    for (int i = 0; i < 4; ++i) r.push_back(Row(31 + i, W(60 + 2 * i)));
    AddRun(r, 35,
           {B(68), B(69), Flags(72, {0x80, 0x40, 0x20}), Flag(73, 0x80),
            Flags(74, {0x80, 0x40, 0x20}), B(75)});
    AddRun(r, 45,
           {Flags(76, {0x40, 0x08, 0x04}), B(78).Masked(0x07), B(79).Masked(0x07),
            B(80).Masked(0x07), B(81), B(82).Masked(0x03), Flag(84, 0x80), B(70)});
    return std::vector<RowBlock>{Flagged(0x61, 0x01, std::move(r))};
  }();
  return blocks;
}

// The scalings the gearbox of type 181 shares among its identifiers.
constexpr RowFormula AmtTemperature(int row) { return Row(row, W(3).Over(10).Sub(274)); }
constexpr RowFormula AmtTorque(int row) { return Row(row, W(3).Times(2048).Over(65536).Sub(401)); }
constexpr RowFormula AmtSignedSmall(int row) {
  return Row(row, SW(3).Scale(327.67L).Over(32767));
}
constexpr RowFormula AmtSignedLarge(int row) {
  return Row(row, SW(3).Scale(3276.7L).Over(32767));
}

const std::vector<RowBlock>& AmtZfBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowBlock> list;
    const auto single = [&list](std::int32_t identifier, const RowFormula& formula) {
      list.push_back(SingleValueBlock(identifier, formula));
    };
    single(0x2001, AmtTemperature(0));
    single(0x2002, Row(1, W(3).Over(4)));
    single(0x2003, Row(2, W(3).Over(100)));
    single(0x2004, AmtTorque(3));
    single(0x2005, Row(4, W(3).Over(100)));
    single(0x2026, Row(5, B(3)));
    single(0x202E, Row(6, W(3).Over(8)));
    single(0x2037, AmtTorque(7));
    single(0x2044, Row(8, W(3).Over(800)));
    single(0x205E, AmtTemperature(9));
    single(0x2063, AmtTorque(10));
    single(0x2064, AmtTorque(11));
    single(0x2C01, AmtTemperature(12));
    single(0x2C05, Row(13, B(3)));
    single(0x2C1D, AmtTorque(14));
    single(0x2C1E, AmtTorque(15));
    single(0x2C34, Row(16, Flag(3, 0x01)));
    single(0x2C4D, Row(17, B(3).Minus(41)));
    single(0x2C4E, Row(18, L32(3)));
    single(0x2C7A, Row(19, B(3).Minus(51)));
    single(0x2C7C, Row(20, W(3).Over(8)));
    list.push_back(Flagged(0x62, 0x2C89, Run(21, {Flag(3, 0x80), Flag(3, 0x40)})));
    list.push_back(Flagged(0x62, 0x2C8A, Run(23, {Flag(3, 0x02), B(3).Field(0xC0, 6)})));
    single(0x2D08, Row(25, W(3)));
    single(0x2D43, Row(26, W(3).Over(16)));
    single(0x2D44, Row(27, W(3).Over(16)));
    single(0x2D45, Row(28, W(3).Over(16)));
    single(0x2D46, Row(29, W(3).Over(16)));
    single(0x2D87, AmtSignedSmall(30));
    single(0x2D8A, AmtSignedSmall(31));
    single(0x2D8C, AmtSignedSmall(32));
    single(0x2D8E, Row(33, SB255(3)));
    single(0x2D91, Row(34, B(3).Masked(0x0F)));
    single(0x2D93, Row(35, B(3).Masked(0x0F)));
    single(0x2D96, Row(36, W(3).Over(1000)));
    single(0x2DA8, Row(37, B(3)));
    single(0x2DA9, Row(38, B(3)));
    single(0x2DAE, Row(39, B(3).Masked(0x0F)));
    // Seven counters of four bytes, each offset by 2147484 and wrapped to 32 bits.
    std::vector<RowFormula> counters;
    for (int j = 0; j < 7; ++j) {
      counters.push_back(Row(40 + j, U32(3 + 4 * j).Plus(2147484).Modulo32()));
    }
    list.push_back(Flagged(0x62, 0x2DB0, std::move(counters)));
    single(0x2E02, AmtSignedLarge(47));
    single(0x2E03, Row(48, L32(3)));
    single(0x2E04, Row(49, B(3)));
    single(0x2E05, Row(50, W(3)));
    single(0x2E06, Row(51, W(3)));
    single(0x2E07, Row(52, B(3)));
    single(0x2E08, Row(53, B(3)));
    single(0x2E0A, Row(54, W(3)));
    single(0x2E0B, Row(55, W(3)));
    single(0x2E0C, Row(56, W(3)));
    single(0x2E10, Row(57, B(3)));
    for (int i = 0; i < 5; ++i) single(0x2E11 + i, Row(58 + i, W(3)));
    single(0x2E16, AmtSignedLarge(63));
    single(0x2E17, AmtSignedLarge(64));
    single(0x2E18, AmtSignedLarge(65));
    single(0x2E19, Row(66, B(3)));
    single(0x2E1A, Row(67, W(3)));
    single(0x2E1C, Row(68, B(3).Masked(0x07)));
    single(0x2E1D, Row(69, B(3).Masked(0x0F)));
    single(0x2E1F, Row(70, W(3)));
    for (int i = 0; i < 9; ++i) single(0x2E21 + i, Row(71 + i, W(3)));
    single(0x2E2A, Row(80, W(3).Minus(32768)));
    single(0x2E2B, Row(81, W(3).Minus(32768)));
    single(0x2E2C, Row(82, W(3)));
    single(0x2E2D, Row(83, W(3)));
    single(0x2E2E, Row(84, L32(3)));
    single(0x2E2F, Row(85, B(3).Masked(0x0F)));
    return list;
  }();
  return blocks;
}

const std::vector<RowBlock>& ClusterBlocks() {
  static const std::vector<RowBlock> blocks = [] {
    std::vector<RowFormula> r;
    AddRun(r, 0,
           {B(3), B(4).Over(10), B(5).Minus(41), W(6).Over(4), B(8), B(9).Minus(41),
            W(10).Scale(141.56L).Over(65535), L32(12).Over(10), W(16).Over(10), W(18).Over(2)});
    AddRun(r, 10,
           {B(20).Over(2), W(21).Times(6), W(23), Flags(25, {0x01, 0x02, 0x04, 0x08, 0x10})});
    std::vector<RowFormula> rows0003;
    AddRun(rows0003, 18, {B(3).Over(10),
                          B(4).Times(5).Over(255),
                          B(5).Times(5).Over(255),
                          Flags(6, {0x01, 0x02, 0x04, 0x08})});
    std::vector<RowFormula> s{Row(25, B(3).Masked(0xC0))};
    AddRun(s, 26,
           {Flags(3, {0x20, 0x10}), B(3).Masked(0x0E), Flag(3, 0x01), B(4).Masked(0xC0),
            Flags(4, {0x20, 0x10, 0x08, 0x04}), B(4).Masked(0x03)});
    AddRun(s, 36, {B(5).Field(0x38, 3), B(5).Masked(0x07)});
    return std::vector<RowBlock>{
        Flagged(0x62, 0x0001, std::move(r)),
        Flagged(0x62, 0x0003, std::move(rows0003)),
        Flagged(0x62, 0x0100, std::move(s))};
  }();
  return blocks;
}

}  // namespace

namespace {

// Immobilisers: answer 70 carries values here, not an actuator reply.

void ListAps4Codes(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListAps4TroubleCodes(context, answer);
}
constexpr AnswerRoute Aps4ImmoRoutes[] = {
    {0x61, ReadRowBlocks}, {0x70, ReadRowBlocks}, {0x58, ListAps4Codes}};

// Answer 70 of the APS-6 also flags its input rows received.
void ReadAps6Inputs(DecoderContext& context, const Answer& answer,
                    std::span<const RowBlock> blocks) {
  DecodeBlocks(context, answer, blocks);
  for (int row = Aps6FirstInputRow; row <= Aps6LastInputRow; ++row) context.SetReceived(row);
}
void ListAps6Codes(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListAps6TroubleCodes(context, answer);
}
constexpr AnswerRoute Aps6ImmoRoutes[] = {
    {0x61, ReadRowBlocks}, {0x70, ReadAps6Inputs}, {0x58, ListAps6Codes}};

void ListAps61Codes(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListTroubleCodesGrouped(context, answer, Aps61Groups);
}
constexpr AnswerRoute Aps61ImmoRoutes[] = {{0x61, ReadRowBlocks}, {0x57, ListAps61Codes}};

// Body electronics.

void ListCodesShort(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListTroubleCodes57Short(context, answer);
}

void ShowBodyIdentification(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock>) {
  context.ShowIdentification(0, BodyIdentificationText(answer));
}
// Answers 61 20-23 carry a hexadecimal label; 61 30 also the body configuration.
void ReadKalinaNormaBody(DecoderContext& context, const Answer& answer,
                         std::span<const RowBlock> blocks) {
  if (Carried(answer, 1) >= 0x20 && Carried(answer, 1) <= 0x23) {
    ShowBodyHexLabel(context, answer);
    return;
  }
  DecodeBlocks(context, answer, blocks);
  if (Carried(answer, 1) == 0x30) StoreBodyConfiguration(context, answer);
}
constexpr AnswerRoute KalinaNormaBodyRoutes[] = {{0x5A, ShowBodyIdentification},
                                                 {0x61, ReadKalinaNormaBody},
                                                 {0x71, ReadRowBlocks},
                                                 {0x58, ListCodesShort}};

// Answer 61 23 is the trouble-code list.
void ReadKalinaLuxBody(DecoderContext& context, const Answer& answer,
                       std::span<const RowBlock> blocks) {
  if (Carried(answer, 1) == 0x23) {
    ListKalinaLuxTroubleCodes(context, answer);
  } else {
    DecodeBlocks(context, answer, blocks);
  }
}
constexpr AnswerRoute KalinaLuxBodyRoutes[] = {{0x61, ReadKalinaLuxBody}};

void ListCodes53(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  ListTroubleCodes53(context, answer);
}
constexpr AnswerRoute PrioraBodyRoutes[] = {{0x61, ReadRowBlocks}, {0x53, ListCodes53}};

void StoreBcmConfigurationStep(DecoderContext& context, const Answer& answer,
                               std::span<const RowBlock>) {
  StoreBcmConfiguration(context, answer);
}
constexpr AnswerRoute BcmRoutes[] = {
    {0x71, StoreBcmConfigurationStep}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}};

constexpr AnswerRoute PrioraBusoRoutes[] = {{0x61, ReadRowBlocks}, {0x53, ListCodesShort}};

// Power steering.

// The Mando unit reports its trouble codes in answer 53, records as in answer 58.
constexpr AnswerRoute EpsMandoRoutes[] = {{0x61, ReadRowBlocks}, {0x53, ListCodes58}};

// ABS and ESP.

// Answer 61 01 is the wheel size; answers 7B 01 and 7F tell whether writing it took.
void ReadAbs81(DecoderContext& context, const Answer& answer, std::span<const RowBlock> blocks) {
  if (Carried(answer, 1) == 0x01) {
    ShowWheelSize(context, answer);
  } else {
    DecodeBlocks(context, answer, blocks);
  }
}
void ShowWheelSizeSet(DecoderContext& context, const Answer& answer, std::span<const RowBlock>) {
  if (Carried(answer, 1) == 0x01) ShowWheelSizeWritten(context, "Значение установлено");
}
void ShowWheelSizeRefused(DecoderContext& context, const Answer& answer,
                          std::span<const RowBlock>) {
  if (IsRefusedWheelSizeWrite(context, answer)) {
    ShowWheelSizeWritten(context, "Значение не установлено");
  }
}
constexpr AnswerRoute Abs81Routes[] = {{0x61, ReadAbs81},
                                       {0x7B, ShowWheelSizeSet},
                                       {0x7F, ShowWheelSizeRefused},
                                       {0x58, ListCodes58}};

// The ESP unit, and some clusters, are asked for their codes with the K-line request too, which
// they answer with 58.
constexpr AnswerRoute CanUnitAnd58Routes[] = {
    {0x58, ListCodes58}, {0x62, ReadRowBlocks}, {0x59, ListCodes59}};

// Airbags, gearboxes and instrument clusters.

constexpr AnswerRoute AutolivAirbagRoutes[] = {{0x61, ReadRowBlocks}, {0x57, ListCodesShort}};
constexpr AnswerRoute AutomaticRoutes[] = {{0x61, ReadRowBlocks}, {0x59, ListCodes59}};

}  // namespace

std::span<const RegisteredDecoder> LadaUnitDecoders() {
  static const std::array<RegisteredDecoder, 29> decoders = {{
      {{120}, "DecodeLada2110Heater", KlineUnitRoutes, Heater2110Blocks()},
      {{121}, "DecodeLadaKalinaClimate", KlineUnitRoutes, KalinaClimateBlocks()},
      {{122}, "DecodeLadaPrioraHeater", KlineUnitRoutes, PrioraHeaterBlocks()},
      {{123}, "DecodeLadaPrioraPanasonicClimate", KlineUnitRoutes, PrioraPanasonicClimateBlocks()},
      {{124}, "DecodeLadaPrioraHellaClimate", KlineUnitRoutes, PrioraHellaClimateBlocks()},
      {{125}, "DecodeLadaVisteonClimate", CanUnitRoutes, VisteonClimateBlocks()},
      {{130}, "DecodeLadaAps4Immo", Aps4ImmoRoutes, Aps4ImmoBlocks()},
      {{131}, "DecodeLadaAps6Immo", Aps6ImmoRoutes, Aps6ImmoBlocks()},
      {{132}, "DecodeLadaAps61Immo", Aps61ImmoRoutes, Aps61ImmoBlocks()},
      {{140}, "DecodeLadaKalinaNormaBody", KalinaNormaBodyRoutes, KalinaNormaBodyBlocks()},
      {{141}, "DecodeLadaKalinaLuxBody", KalinaLuxBodyRoutes, KalinaLuxBodyBlocks()},
      {{142}, "DecodeLadaPrioraBody", PrioraBodyRoutes, PrioraBodyBlocks()},
      {{143}, "DecodeLadaBcm", BcmRoutes, BcmBlocks()},
      {{170}, "DecodeLadaPrioraBuso", PrioraBusoRoutes, PrioraBusoBlocks()},
      {{150}, "DecodeLadaEpsAviaagregat", KlineUnitRoutes, EpsAviaagregatBlocks()},
      {{151}, "DecodeLadaEpsKaluga", KlineUnitRoutes, EpsKalugaBlocks()},
      {{152}, "DecodeLadaEpsSever", KlineUnitRoutes, EpsSeverBlocks()},
      {{153}, "DecodeLadaEpsKemz", KlineUnitRoutes, EpsKemzBlocks()},
      {{154}, "DecodeLadaEpsMando", EpsMandoRoutes, EpsMandoBlocks()},
      {{160}, "DecodeLadaAbs53", KlineUnitRoutes, Abs53Blocks()},
      {{161}, "DecodeLadaAbs81", Abs81Routes, Abs81Blocks()},
      {{162}, "DecodeLadaAbs90Niva", KlineUnitRoutes, Abs90NivaBlocks()},
      {{163}, "DecodeLadaAbs90Granta", CanUnitRoutes, Abs90GrantaBlocks()},
      {{164}, "DecodeLadaEsp90Granta", CanUnitAnd58Routes, Esp90GrantaBlocks()},
      {{171}, "DecodeLadaAutolivAirbag", AutolivAirbagRoutes, AutolivAirbagBlocks()},
      {{172}, "DecodeLadaTakataAirbag", CanUnitRoutes, TakataAirbagBlocks()},
      {{180}, "DecodeLadaAutomatic", AutomaticRoutes, AutomaticBlocks()},
      {{181}, "DecodeLadaAmtZf", CanUnitRoutes, AmtZfBlocks()},
      {{190, 193, 194}, "DecodeLadaCluster", CanUnitAnd58Routes, ClusterBlocks()},
  }};
  return decoders;
}

}  // namespace kovir
