/*
 * Checks the user-defined ECU's decoding at three depths. The lowest feeds single answers to the
 * formula and trouble-code functions, the next loads definition files from disk and decodes with
 * the result, and the last runs a K-line session whose dispatch builds a context for each answer.
 * The fixtures keep the decoder's state in plain members, so a test sets a row, passes an answer
 * through the context and reads back the row's value and received flag. Rows that must stay
 * untouched are recognised by a value the formula could not have produced.
 */
#include "diagnostics/decoders/user_ecu/user_ecu_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/kline_frame.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// An answer in the form the decoders take it: a fixed buffer plus a length. The bytes after the
// answer are zero, so a missing length check would read zeros instead of failing. The answer must
// fit in PayloadSize bytes, since the copy does not check.
struct Payload {
  explicit Payload(const Bytes& bytes) : length(static_cast<std::uint8_t>(bytes.size())) {
    std::copy(bytes.begin(), bytes.end(), payload.begin());
  }
  std::array<std::uint8_t, PayloadSize> payload{};
  std::uint8_t length;
};

// The .dt line `0;21 01;5;1;-1;0;0;-1;0;2;6101;`: x = b5 + 256 × b6 as it stands.
TRecordUserECUData WordLine() {
  // With k2, k3 and k5 at zero the formula becomes (0 + 0 + x) / (0 + 1 + 0), so k1 = k4 = -1
  // passes x through unchanged.
  TRecordUserECUData row;
  row.request = "21 01";
  // Offsets count from the answer's first byte, the prefix included: in 61 01 00 00 00 34 12 the
  // word starts at 34.
  row.dataOffset = 5;
  row.dataType = 1;
  row.k1 = -1;
  row.k4 = -1;
  // Counted in answer bytes, while the prefix text holds two digits for each of them.
  row.prefixLength = 2;
  row.prefix = "6101";
  return row;
}

// Holds the table the decoder writes to and a context bound to it. The context is declared last
// because members are built in order of declaration and it takes the three before it.
class UserEcuDecoderTest : public ::testing::Test {
 protected:
  // The row's value after the answer, from `before`; the row not received before it.
  float Decode(const Bytes& answer, const TRecordUserECUData& formula, float before = 7.5F) {
    formulas[0] = formula;
    // Value and flag are both reset, so a case that writes nothing cannot pass on what the case
    // before it left in the row.
    params[0].value = before;
    params[0].received = false;
    const Payload a(answer);
    DecodeUserEcuParameters(a.payload, a.length, formulas, 1, context);
    return params[0].value;
  }

  UserEcuParams formulas{};
  ParamTable params;
  DtcTextTable texts;
  DecoderDisplay display;
  DecoderContext context{params, texts, display};
};

TEST_F(UserEcuDecoderTest, FormulaRows) {
  TRecordUserECUData signedByte = WordLine();
  signedByte.dataType = 2;
  signedByte.dataOffset = 2;
  // The answer's second byte is 7, so the row gives (100 + 2 - 14) / (3.5 - 3 + 0.5) = 88 / 1 =
  // 88.
  TRecordUserECUData scaled;  // (k2 + k4·k5 − k4·x) / (k3·x − k1 + k3·k5)
  scaled.k1 = 3;
  scaled.k2 = 100;
  scaled.k3 = 0.5;
  scaled.k4 = 2;
  scaled.k5 = 1;
  scaled.dataOffset = 1;
  TRecordUserECUData zeroDenominator;  // k3·x − k1 + k3·k5 = 2·5 − 10 + 0
  zeroDenominator.k1 = 10;
  zeroDenominator.k3 = 2;
  zeroDenominator.dataOffset = 1;
  TRecordUserECUData unknownType = WordLine();
  unknownType.dataType = 3;
  // The answer 61 01 followed by the buffer's zeros would match all sixteen digits, and a word at
  // offset 0 lies inside the answer. That leaves the comparison of prefix length with answer
  // length as the one thing that stops this row.
  TRecordUserECUData longPrefix = WordLine();
  longPrefix.prefixLength = 8;
  longPrefix.prefix = "6101000000000000";
  longPrefix.dataOffset = 0;
  // x is 1, so the quotient is 1e300 / 1e-300 = 1e600. The check on the value after its conversion
  // to float catches it even where long double can hold it.
  TRecordUserECUData hugeValue;  // a finite quotient no float holds
  hugeValue.k2 = 1e300;
  hugeValue.k3 = 1e-300;
  hugeValue.dataOffset = 1;
  // Paired with signedByte at the same offset: FF reads as 255 here, while 80 reads there as 128 -
  // 256 = -128.
  TRecordUserECUData unsignedByte = WordLine();
  unsignedByte.dataType = 0;
  unsignedByte.dataOffset = 2;
  // A row the formulas write is received, as a compiled decoder's row is, so the list shows its
  // value; a row they leave keeps its value and is not received.
  struct Case {
    const char* name;
    Bytes answer;
    TRecordUserECUData formula;
    float expected;
    bool received;
  };
  const std::vector<Case> cases = {
      {"WordLowByteFirst", {0x61, 0x01, 0, 0, 0, 0x34, 0x12}, WordLine(), 0x1234, true},
      {"UnsignedByteFF", {0x61, 0x01, 0xFF}, unsignedByte, 255, true},
      {"OtherBlockLeavesTheRow", {0x61, 0x02, 0, 0, 0, 0x34, 0x12}, WordLine(), 7.5F, false},
      {"SignedByte80", {0x61, 0x01, 0x80}, signedByte, -128, true},
      {"SignedByte7F", {0x61, 0x01, 0x7F}, signedByte, 127, true},
      {"EmptyPrefixMatchesEveryAnswer", {0x50, 0x07}, scaled,
       static_cast<float>((100 + 2 * 1 - 2 * 7.0L) / (0.5L * 7 - 3 + 0.5L * 1)), true},
      {"ZeroDenominatorKeepsTheValue", {0x61, 0x05}, zeroDenominator, 7.5F, false},
      {"UnknownDataTypeKeepsTheValue", {0x61, 0x01, 0, 0, 0, 0x34, 0x12}, unknownType, 7.5F,
       false},
      {"WordPastTheAnswerIsNotWritten", {0x61, 0x01, 0, 0, 0, 0x34}, WordLine(), 7.5F, false},
      {"AnswerShorterThanThePrefix", {0x61, 0x01}, longPrefix, 7.5F, false},
      {"ResultBeyondAFloatKeepsTheValue", {0x61, 0x01}, hugeValue, 7.5F, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.answer, c.formula), c.expected) << c.name;
    // Reads the flag left by the Decode call just above, so the two checks must keep this order.
    EXPECT_EQ(params[0].received, c.received) << c.name;
  }
}

// The formula file's own line, read as the program reads it.
TEST_F(UserEcuDecoderTest, DtLineForAWordOfBlock01) {
  ParseUserEcuParams("0;21 01;5;1;-1;0;0;-1;0;2;6101;\r\n", formulas);
  // A copy, because Decode assigns its argument to formulas[0].
  const TRecordUserECUData row = formulas[0];
  // CD + 256 · AB gives 0xABCD; the trailing 0x11 belongs to no row and changes nothing.
  EXPECT_EQ(Decode({0x61, 0x01, 0, 0, 0, 0xCD, 0xAB, 0x11}, row), 0xABCD);
  // The digits 6102 differ from the prefix 6101, so the row keeps the starting value.
  EXPECT_EQ(Decode({0x61, 0x02, 0, 0, 0, 0xCD, 0xAB, 0x11}, row), 7.5F);
}

TEST_F(UserEcuDecoderTest, EveryRowOfTheCountIsDecodedAndReceived) {
  // Row r passes on byte r, and without a prefix it accepts the answer. Row 3 is just as decodable
  // as the others (it would give 3), so the count of 3 passed below is what keeps it at -5.
  for (std::size_t r = 0; r < 4; ++r) {
    formulas[r].dataOffset = static_cast<std::uint8_t>(r);
    formulas[r].k1 = -1;
    formulas[r].k4 = -1;
    params[r].value = -5;
  }
  const Payload a({0x61, 0x01, 0x02, 0x03});
  DecodeUserEcuParameters(a.payload, a.length, formulas, 3, context);
  EXPECT_EQ(params[0].value, 0x61);
  EXPECT_EQ(params[1].value, 0x01);
  EXPECT_EQ(params[2].value, 0x02);
  EXPECT_EQ(params[3].value, -5) << "beyond the parameter count";
  for (std::size_t r = 0; r < 3; ++r) EXPECT_TRUE(params[r].received) << r;
  EXPECT_FALSE(params[3].received) << "beyond the parameter count";
}

// Codes are taken in the answer's order, and the text lines of one code in the file's order. In
// CodePastTheAnswerIsNotListed the second record starts at 2 + 3 = 5 and needs byte 6 of a
// six-byte answer, so the listing stops after the first code.
TEST(UserEcuTroubleCodes, Answer58ListsTheTextLinesOfItsCodesInFileOrder) {
  const DtcTextTable texts = {"0102 first", "0102 second", "0304 other", "0506 unseen"};
  TRecordUserECU entry;
  struct Case {
    const char* name;
    Bytes answer;
    std::uint8_t codeListMode;
    // An empty list and nullopt differ: the decoder shows the empty list in place of the old one,
    // but leaves the shown list alone on nullopt.
    std::optional<Lines> expected;
  };
  const std::vector<Case> cases = {
      {"TwoCodes", {0x58, 0x02, 0x01, 0x02, 0x00, 0x03, 0x04, 0x00}, 0,
       Lines{"0102 first", "0102 second", "0304 other"}},
      {"InTheOrderOfTheCodes", {0x58, 0x02, 0x03, 0x04, 0x00, 0x01, 0x02, 0x00}, 0,
       Lines{"0304 other", "0102 first", "0102 second"}},
      {"CodeWithoutTextAddsNothing", {0x58, 0x01, 0x07, 0x07, 0x00}, 0, Lines{}},
      {"NoCodes", {0x58, 0x00}, 0, Lines{}},
      {"CodePastTheAnswerIsNotListed", {0x58, 0x02, 0x03, 0x04, 0x00, 0x01}, 0,
       Lines{"0304 other"}},
      {"ListedByTheUnitItself", {0x58, 0x02, 0x01, 0x02, 0x00, 0x03, 0x04, 0x00}, 1,
       std::nullopt},
      {"OtherAnswer", {0x61, 0x02, 0x01, 0x02}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    entry.codeListMode = c.codeListMode;
    const Payload a(c.answer);
    EXPECT_EQ(ListUserEcuTroubleCodes(a.payload, a.length, entry, texts), c.expected) << c.name;
  }
}

// A user ECU's files made on one workshop PC load on the next: the formula file's numbers give the
// same values whichever mark they were written with and whichever mark the user's settings give.
TEST(UserEcuFormulaFile, DecodesTheSameWhicheverMarkItWasWrittenWith) {
  struct Written {
    const char* name;
    const char* dt;
  };
  // Row 0: 0,75·b[2] − 40 of 61 01; row 1: the word b[3] + 256·b[4] of 61 01 over 4; row 2: the
  // signed byte b[2] of 61 03 times 2,5E-1.
  const Written files[] = {
      {"comma", "0;21 01;2;0;-1;-40;0;-0,75;0;2;6101;\r\n1;21 01;3;1;-1,0;0;0;-0,25;0;2;6101;\r\n"
                "2;21 03;2;2;-1;0;0;-2,5E-1;0;2;6103;\r\n"},
      {"point", "0;21 01;2;0;-1;-40;0;-0.75;0;2;6101;\r\n1;21 01;3;1;-1.0;0;0;-0.25;0;2;6101;\r\n"
                "2;21 03;2;2;-1;0;0;-2.5E-1;0;2;6103;\r\n"},
  };
  // Both settings are crossed with both files, so the mark in the file also differs from the mark
  // in the settings in two of the four runs.
  for (const char settingsMark : {',', '.'}) {
    for (const Written& file : files) {
      SCOPED_TRACE(std::string(file.name) + " in the file, '" + settingsMark + "' in the settings");
      testing::TempFolder home;
      home.Write("USER_ECU/list.txt", "0;Mine;16;0;0;0;3;0;18 00;14 00;\r\n");
      home.Write("USER_ECU/0.dt", file.dt);
      home.Write("USER_ECU/0.err", "");
      std::string rec;
      // One parameter record for each of the three formula rows.
      for (const char* name : {"A", "B", "C"}) {
        rec += testing::ParamRecordBytes({.name = name, .displayKind = 0, .code = "", .unit = "",
                                          .max = 0, .min = 0, .request = "2101"});
      }
      home.Write("USER_ECU/0.rec", rec);
      std::filesystem::create_directories(home / "ini");
      // Chosen as a choice in the tree would take it, with the settings' own mark.
      SelectedEcu selected;
      // The node is chosen before the ECU, and both calls fill the same selection.
      ChooseNode(selected, home.Path(), UserDefinedEcuType);
      ASSERT_EQ(ChooseEcu(selected, home.Path(), UserDefinedEcuType, 0, settingsMark),
                SelectionOutcome::Loaded);
      EXPECT_EQ(selected.loadWarnings, std::vector<std::string>{});
      ASSERT_EQ(selected.paramCount, 3);
      DtcTextTable texts;
      DecoderDisplay display;
      DecoderContext context{selected.params, texts, display};
      // 7B is 123 for row 0, and 40 1F is the word 0x1F40 = 8000 for row 1. Row 2 expects 6103 and
      // is passed over.
      const Payload block01({0x61, 0x01, 0x7B, 0x40, 0x1F});
      DecodeUserEcuParameters(block01.payload, block01.length, selected.userEcuParams, 3, context);
      // F6 is 246 - 256 = -10 as a signed byte. Rows 0 and 1 do not match this block and keep
      // their values, so all three can be checked together afterwards.
      const Payload block03({0x61, 0x03, 0xF6});
      DecodeUserEcuParameters(block03.payload, block03.length, selected.userEcuParams, 3, context);
      EXPECT_EQ(selected.params[0].value, 52.25F);  // 0,75·123 − 40
      EXPECT_EQ(selected.params[1].value, 2000.0F);  // 0x1F40 / 4
      EXPECT_EQ(selected.params[2].value, -2.5F);   // −10 · 0,25
    }
  }
}

// The user-defined ECU in a session on the K-line adapter: every answer goes to its decoder, as
// the program dispatches it, with the definition of the chosen user ECU.
class UserEcuSessionTest : public testing::EngineTest {
 protected:
  UserEcuSessionTest() {
    selected.ecuType = 999;
    selected.paramCount = 3;
    // A row other than the first, so the test depends on UserEcuOf following the index.
    selected.userEcuIndex = 2;
    selected.userEcus.rows[2].address = 0x33;
    selected.userEcus.rows[2].readCodesRequest = "18 00";
    selected.userEcuParams[0] = WordLine();
    selected.userEcuParams[1].request = "21 02";
    selected.userEcuParams[2].request = "21 03";
    selected.dtcTexts = {"0102 first", "0102 second", "0304 other"};
    Engine().SetDispatch([this](std::int32_t type, AnswerPayload payload, std::uint8_t length,
                                std::uint8_t pendingCommand) {
      dispatchedTypes.push_back(type);
      DecoderContext context(selected.params, selected.dtcTexts, display);
      context.BeginAnswer(pendingCommand);
      // The context is given a pointer to this local, so it has to live until the dispatch below
      // returns. Its entry refers into `selected`, which is how a later change of codeListMode
      // takes effect.
      const UserEcuDefinition userEcu = UserEcuOf(selected);
      context.SetUserEcu(&userEcu);
      DecoderResult result = DispatchEcuAnswer(type, context, kovir::Answer(payload, length));
      ApplyToDisplay(result, display);  // as the program shows it
      return AnswerOutcome{result.command, std::move(result.userMessages)};
    });
  }
  // Answers name the tester F1 first and the unit 33 second; the requests built in
  // ModeMenuPollsTheRowsInTurn swap the two.
  static Bytes Frame(const Bytes& data) { return BuildKLineFrame(data, 0xF1, 0x33, false); }

  DecoderDisplay display;
};

TEST_F(UserEcuSessionTest, AnswersAreDecodedByFormulaAndListedFromTheTexts) {
  plan.idle = true;
  PlanChanged();
  StartSession();
  Receive(Frame({0xC1, 0xEF, 0x8F}));
  clock.AdvanceMs(200);
  // The trouble codes are read from the answer to the idle request on.
  plan.idle = false;
  plan.troubleCodes = true;
  PlanChanged();
  Receive(Frame({0x61, 0x01, 0, 0, 0, 0x34, 0x12}));
  EXPECT_EQ(selected.params[0].value, 0x1234);
  EXPECT_TRUE(selected.params[0].received) << "decoded by its formula";
  EXPECT_TRUE(display.shownCodes.empty());
  clock.AdvanceMs(200);
  Receive(Frame({0x58, 0x02, 0x01, 0x02, 0x00, 0x03, 0x04, 0x00}));
  EXPECT_EQ(display.shownCodes, (Lines{"0102 first", "0102 second", "0304 other"}));
  // In mode 0 the answer 58 00 would yield an empty list and clear the display; in mode 1 it
  // yields nullopt, so the earlier lines remain.
  selected.userEcus.rows[2].codeListMode = 1;
  clock.AdvanceMs(200);
  Receive(Frame({0x58, 0x00}));
  EXPECT_EQ(display.shownCodes, (Lines{"0102 first", "0102 second", "0304 other"}))
      << "the unit lists its codes itself";
  // The answer to the session start (C1) is dispatched too, followed by one 61 and two 58 answers.
  EXPECT_EQ(dispatchedTypes.size(), 4u);
}

TEST_F(UserEcuSessionTest, ModeMenuPollsTheRowsInTurn) {
  StartSession();
  Receive(Frame({0xC1, 0xEF, 0x8F}));
  clock.AdvanceMs(200);
  plan.idle = true;
  PlanChanged();
  std::vector<Bytes> requests;
  // Each answer echoes the block of the last request, found at index 4 after three header bytes
  // and the service byte. Four rounds over three rows show the return from block 3 to block 1.
  for (int i = 0; i < 4; ++i) {
    Receive(Frame({0x61, Writes().back().at(4)}));  // the block asked for
    clock.AdvanceMs(200);
    requests.push_back(Writes().back());
  }
  auto request = [](std::uint8_t block) {
    return BuildKLineFrame(Bytes{0x21, block}, 0x33, 0xF1, false);
  };
  EXPECT_EQ(requests, (std::vector<Bytes>{request(1), request(2), request(3), request(1)}));
}

}  // namespace
}  // namespace kovir
