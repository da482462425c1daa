/*
 * Checks what ChooseNextRequest picks after a given answer, through the spelling that each kind of
 * adapter gets. A test fills the plan, the session and the selected ECU, hands in the answer's
 * bytes, and compares the text that would go out and what the call left in the session. The
 * session lives on between calls of one test, so consecutive expectations follow one conversation
 * and their order matters. Loops over cases put in a fresh session, so that the poll position, a
 * pending command or a refused block does not reach the next case.
 */
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/request_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/pressed_command.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::SpelledChoice;

// Holds the three inputs of a choice as plain members, which a test changes directly before it
// asks for the next request.
class RequestSchedulerTest : public ::testing::Test {
 protected:
  // Row 0 gets a request here because it is the fallback of the scheduler: the idle request, the
  // row polled after a wrap and the first request after the start all come from it.
  RequestSchedulerTest() {
    ecu.ecuType = 100;
    ecu.paramCount = 88;
    ecu.params[0].request = "2101";
  }

  // The choice as the link of the adapter kind spells it.
  SpelledChoice Choose(const Bytes& answer, std::int32_t adapterType = 0) {
    // Adapter kind 0 leaves its text in currentRequest; kinds 1 and 2 leave theirs in
    // outgoingText, with currentRequest unset. A test has to read the field that belongs to the
    // kind it asked for.
    return testing::SpellFor(adapterType,
                             ChooseNextRequest(plan, session, ecu, ReceivedAnswer(answer)));
  }
  std::string Next(const Bytes& answer) { return Choose(answer).currentRequest.value_or("<none>"); }
  // A key pressed for this actuator (and typed value) or configuration choice: its command as
  // the program makes it, pending (nothing pressed when the key has no request for it).
  void Press(std::uint8_t code, std::string_view item, std::string_view value = "",
             const ConfigurationChoice& choice = {}) {
    // The code is set even when CommandOfKey makes no command. That leaves a code with nothing
    // pressed for it, the state which Parameters() and Configuration() have to end. The type's row
    // is read here, so a test must set ecuType before it presses a key.
    session.CommandState = code;
    session.Pressed = CommandOfKey(ecu.ecuType.Row(), code, item, value, choice, '.');
  }

  // Rows 1..n with these requests, ticked as given.
  void Rows(std::initializer_list<std::pair<const char*, bool>> rows) {
    // Row 0 is left alone, as it holds the fallback request.
    int row = 1;
    for (const auto& [request, selected] : rows) {
      ecu.params[row].request = request;
      ecu.params[row].selected = selected;
      ++row;
    }
    // The count includes row 0, since PollNextRow() wraps when the index reaches it: four rows
    // give 5, and indexes 1 to 4 can be polled. Rows left from an earlier, longer list stay in the
    // table but out of reach.
    ecu.paramCount = row;
  }

  PollPlan plan;  // what is polled
  Session session;
  SelectedEcu ecu;
};

TEST_F(RequestSchedulerTest, PollPassesOverRowsTheAnswerAlreadyCarried) {
  plan.parameters = true;
  Rows({{"2101", true}, {"2101", true}, {"2101", true}, {"2102", true}});
  // The answer 61 01 belongs to request 21 01 (0x61 less 0x40 is 0x21). Rows 1 to 3 ask just that,
  // so the search goes on to row 4.
  EXPECT_EQ(Next({0x61, 0x01, 0x10}), "2102");
  EXPECT_EQ(session.PollIndex, 4);
  // From index 4 the next step reaches the count of 5 and wraps. Row 0 is returned without being
  // compared with the answer.
  EXPECT_EQ(Next({0x61, 0x02, 0x10}), "2101") << "row 0 after the wrap";
  EXPECT_EQ(session.PollIndex, 0);
}

TEST_F(RequestSchedulerTest, PollCases) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> rows;  // rows 1..n
    std::int32_t pollIndex;
    Bytes answer;
    std::int32_t nextPollIndex;
    const char* request;
  };
  // In the first case the search starts after index 2, steps over the unticked rows 3 and 4 and
  // stops at 5. In the second it also reaches row 5, but that row asks 21 02, which 61 02 has just
  // answered, so the next step wraps to row 0.
  const std::vector<Case> cases = {
      {"unticked rows are passed over", {{"2101", true}, {"2102", true}, {"2103", false},
                                         {"2104", false}, {"2105", true}},
       2, {0x61, 0x02}, 5, "2105"},
      {"same request as the answered row wraps to row 0",
       {{"2101", true}, {"2102", true}, {"2103", false}, {"2104", false}, {"2102", true}},
       2, {0x61, 0x02}, 0, "2101"},
      {"nothing ticked", {{"2101", false}, {"2102", false}}, 0, {0x61, 0x01}, 0, "2101"},
      {"no rows", {}, 0, {0x61, 0x01}, 0, "2101"},
      {"a negative answer matches no row", {{"2101", true}}, 0, {0x7F, 0x21, 0x12}, 1, "2101"},
      {"lower-case requests are the same bytes", {{"21a0", true}, {"21a1", true}}, 0,
       {0x61, 0xA0}, 2, "21A1"},
  };
  for (const Case& c : cases) {
    // Ticks and requests of the case before must not remain. This empties row 0 as well, so its
    // request is put back next.
    for (auto& row : ecu.params) row = TRecord{};
    ecu.params[0].request = "2101";
    plan = PollPlan{};
    plan.parameters = true;
    Rows({});
    int r = 1;
    for (const auto& [request, selected] : c.rows) {
      ecu.params[r].request = request;
      ecu.params[r].selected = selected;
      ++r;
    }
    // A count of 0 is a case of its own: the search loop of PollNextRow() then runs no step, and
    // row 0 is returned at once.
    ecu.paramCount = c.rows.empty() ? 0 : r;
    session = Session{};
    session.PollIndex = c.pollIndex;
    EXPECT_EQ(Next(c.answer), c.request) << c.name;
    EXPECT_EQ(session.PollIndex, c.nextPollIndex) << c.name;
  }
}

// The answered request is the answer's service less 0x40 and as many of its bytes as the row's
// request holds (two digits a byte; a digit without a pair asks nothing): only a row asking
// exactly that is passed over.
TEST_F(RequestSchedulerTest, PollPassesOverOnlyARowSpellingTheWholeAnsweredRequest) {
  struct Case {
    const char* name;
    const char* request;  // row 1, ticked; row 2 "2199", ticked
    Bytes answer;
    const char* next;
  };
  // A request longer than the answer is compared with zeros past the answer's end: 61 01 counts as
  // 21 01 00 00, so "21010000" is passed over. For the answer 0x30, 0x30 less 0x40 is -16, which
  // as 32 bits is FFFFFFF0; a row spelling that is still asked.
  const std::vector<Case> cases = {
      {"three bytes answered", "210101", {0x61, 0x01, 0x01, 0x55}, "2199"},
      {"a third byte that differs", "210102", {0x61, 0x01, 0x01}, "210102"},
      {"five digits are two bytes", "21011", {0x61, 0x01}, "2199"},
      {"three digits are one byte", "210", {0x61, 0x01}, "2199"},
      {"seven digits are three bytes", "2101010", {0x61, 0x01, 0x01, 0x00}, "2199"},
      {"a longer request than the answer's bytes", "21010000", {0x61, 0x01}, "2199"},
      {"a service below 0x40", "FFFFFFF0", {0x30}, "FFFFFFF0"},
      // Chosen, but no link spells a request without bytes: nothing new is written for it.
      {"an empty request", "", {0x61}, "<none>"},
  };
  for (const Case& c : cases) {
    plan = PollPlan{};
    plan.parameters = true;
    // No answer here belongs to 21 99, so "2199" comes out exactly when row 1 was passed over.
    Rows({{c.request, true}, {"2199", true}});
    session = Session{};
    EXPECT_EQ(Next(c.answer), c.next) << c.name;
  }
}

TEST_F(RequestSchedulerTest, ModeMenuAsksTheIdleRequestInTheAdapterSpelling) {
  plan.idle = true;
  EXPECT_EQ(Next({0x61, 0x01}), "2101");
  // Kind 1 writes the number of bytes before the digits, 02 for 21 01, and drops blanks. Kind 2
  // sends the text as the row has it.
  EXPECT_EQ(Choose({0x61, 0x01}, 1).outgoingText, "DD:02:2101");
  EXPECT_EQ(Choose({0x61, 0x01}, 2).outgoingText, "2101");
  ecu.params[0].request = "21012";  // five digits: two bytes, the last digit asks nothing
  EXPECT_EQ(Choose({0x61, 0x01}, 1).outgoingText, "DD:02:2101");
}

TEST_F(RequestSchedulerTest, ClearingRepeatsUntilConfirmedThenReads) {
  plan.troubleCodes = true;
  // Only the code is set, with no command pressed, so TroubleCodes() takes the clear request from
  // the type's table. Neither the refusal nor the unrelated answer changes the code, and the
  // request is therefore chosen again each time.
  session.CommandState = Command::ClearCodes;
  EXPECT_EQ(Next({0x7F, 0x14, 0x22}), "14 00 00");
  EXPECT_EQ(Next({0x61, 0x01}), "14 00 00");
  EXPECT_EQ(session.CommandState, Command::ClearCodes);
  // TroubleCodes() still picks the clear request first; SpecialAnswers() then replaces it with the
  // reading one and moves the code on, so the next answer no longer leads to clearing.
  EXPECT_EQ(Next({0x54, 0x00, 0x00}), "18 00 FF 00");
  EXPECT_EQ(session.CommandState, Command::ReadCodes);
  EXPECT_EQ(Choose({0x58, 0x00}, 1).outgoingText, "DD:04:1800FF00");
}

TEST_F(RequestSchedulerTest, ClearConfirmationOnTheParameterPanelStillTurnsToReading) {
  plan.parameters = true;
  session.CommandState = Command::ClearCodes;
  // Special answers are handled after the panels' rules, whichever panel is shown, so 0x54
  // replaces the row that Parameters() has just chosen.
  EXPECT_EQ(Next({0x54, 0x00}), "18 00 FF 00");
  EXPECT_EQ(session.CommandState, Command::ReadCodes);
}

TEST_F(RequestSchedulerTest, SpecialAnswers) {
  struct Case {
    std::int32_t type;
    std::uint8_t autodetect;
    std::int32_t adapter;
    Bytes answer;
    const char* text;
  };
  // The blank tells two sources apart: "21 01" is the fixed autodetection request, "2101" is row
  // 0's. Kind 1 drops blanks, so for type 119 only AutodetectState shows which branch ran. Type
  // 1603 has a wake-up request that reads differently for kind 1, and type 100 has none, so 0x85
  // chooses nothing there.
  for (const Case& c : {Case{1603, 0, 0, {0x85}, "10 C0"}, Case{1603, 0, 2, {0x85}, "10 C0"},
                        Case{1603, 0, 1, {0x85}, "DD:02:21A9"}, Case{1600, 0, 0, {0x85}, "10 C0"},
                        Case{100, 0, 0, {0x85}, "<previous>"},
                        Case{117, 1, 0, {0xC1, 0xEF, 0x8F}, "21 01"},
                        Case{119, 1, 1, {0xC1, 0xEF, 0x8F}, "DD:02:2101"},
                        Case{100, 0, 0, {0xC1, 0xEF, 0x8F}, "2101"},
                        Case{100, 0, 0, {0x50, 0x81}, "2101"}}) {
    ecu.ecuType = c.type;
    ecu.profile.autodetectMode = c.autodetect;
    // With nothing polled, no panel's rule sets a request, and whatever comes out is due to the
    // answer alone.
    plan = PollPlan{};
    session = Session{};
    const SpelledChoice next = Choose(c.answer, c.adapter);
    const std::string text =
        c.adapter == 0 ? next.currentRequest.value_or("<previous>") : next.outgoingText;
    EXPECT_EQ(text, c.text) << c.type << " adapter " << c.adapter;
    if (c.autodetect == 1) {
      EXPECT_EQ(session.AutodetectState, 1);
    }
  }
}

TEST_F(RequestSchedulerTest, StopCommunicationAnswerSendsNothing) {
  plan.idle = true;
  // The idle rule has already chosen row 0's request when C2 is handled, and C2 only raises the
  // flag without taking that choice back. Whoever uses the result must look at the flag first.
  const SpelledChoice next = Choose({0xC2});
  EXPECT_TRUE(next.stopCommunication);
}

TEST_F(RequestSchedulerTest, ActuatorCommandReplacesThePollUntilSettled) {
  ecu.ecuType = 107;
  plan.parameters = true;
  Rows({{"2101", true}});
  Press(Command::ActuatorOn, "Управление реле стартера");
  EXPECT_EQ(Next({0x61, 0x01}), "30 0E 06 01");
  // A refusal does not end the command here: the scheduler keeps a pressed command pending, and it
  // is chosen again after each answer until something else settles it.
  EXPECT_EQ(Next({0x7F, 0x30, 0x22}), "30 0E 06 01");
  // Parameters() returns with the pressed command before it reaches PollNextRow(), so polling
  // later goes on from the same row.
  EXPECT_EQ(session.PollIndex, 0) << "the poll stands still";
  EXPECT_EQ(Choose({0x61, 0x01}, 1).outgoingText, "DD:04:300E0601");
}

// A key without a request ends the command; the parameters are polled again.
TEST_F(RequestSchedulerTest, ActuatorKeyWithoutARequestCancelsTheCommand) {
  ecu.ecuType = 102;
  plan.parameters = true;
  Rows({{"2102", true}});
  // Type 102 makes no command of this key, so only the code is set. Parameters() drops the code
  // and polls in the same call, so no turn is lost; row 1 asks 21 02, which 61 01 did not answer.
  Press(Command::ActuatorQuery, "Управление реле бензонасоса");
  EXPECT_EQ(Next({0x61, 0x01}), "2102");
  EXPECT_EQ(session.CommandState, Command::None);
}

TEST_F(RequestSchedulerTest, RefusedValueDropsTheCommandAndTheNormalRequestGoesOut) {
  plan.parameters = true;
  Rows({{"2102", true}});
  // The value is refused at the press: no command is made of it.
  std::string refusal;
  EXPECT_FALSE(ActuatorCommand(ecu.ecuType.Row(), "Желаемые обороты ХХ", Command::ActuatorSet,
                               "300", &refusal));
  EXPECT_FALSE(refusal.empty());
  // The same refused value through the key: the code is set with no command behind it, as for a
  // key without a request.
  Press(Command::ActuatorSet, "Желаемые обороты ХХ", "300");
  const SpelledChoice next = Choose({0x61, 0x01});
  EXPECT_EQ(next.currentRequest, "2102");
  EXPECT_EQ(session.CommandState, Command::None);

  ecu.ecuType = 161;
  plan = PollPlan{};
  plan.configuration = true;
  ConfigurationChoice choice;
  choice.option = "Размер колес";
  choice.value = "2500";
  // Emptied so that the text of the actuator's refusal cannot satisfy the check below.
  refusal.clear();
  EXPECT_FALSE(ConfigurationCommand(ecu.ecuType.Row(), Command::ConfigurationWrite, choice, '.',
                                    &refusal));
  EXPECT_FALSE(refusal.empty());
  Press(Command::ConfigurationWrite, "", "", choice);
  const SpelledChoice config = Choose({0x61, 0x01});
  // The blank shows that this is the idle request from the type's table and not row 0's "2101".
  EXPECT_EQ(config.currentRequest, "21 01") << "the panel's idle request";
  EXPECT_EQ(session.CommandState, Command::None);
}

TEST_F(RequestSchedulerTest, ConfigurationPanel) {
  ecu.ecuType = 143;
  plan.configuration = true;
  EXPECT_EQ(Next({0x62, 0x00, 0x01}), "220001");
  ConfigurationChoice choice;
  choice.option = "Задержка выключения плафона освещения";
  choice.value = "3";
  Press(Command::ConfigurationWrite, "", "", choice);
  EXPECT_EQ(Next({0x62, 0x00, 0x01}), "31 01 00 03 2C 01");
  EXPECT_EQ(Choose({0x62}, 1).outgoingText, "DD:06:310100032C01");
  // The type changes before the key is pressed, because Press() makes the command from the current
  // type's row. It also replaces the write still pending from type 143, which would otherwise go
  // out.
  ecu.ecuType = 190;
  Press(Command::HardReset, "");
  EXPECT_EQ(Choose({0x62}).currentRequest, std::nullopt) << "no request, and no idle request";
  EXPECT_EQ(session.CommandState, Command::None) << "a command the type cannot send ends";
}

TEST_F(RequestSchedulerTest, AnswerDrivenSequences) {
  struct Case {
    std::int32_t type;
    Bytes answer;
    const char* request;
  };
  Rows({{"2110", true}});
  plan.parameters = true;
  // Parameters() first sets the polled row's request, then lets the first matching step of the
  // type's sequence replace it. Both leading bytes have to fit: for type 131 the answer 70 51
  // leads to 30 64 01, while 70 52 leaves row 1's 2110 in place.
  for (const Case& c : {Case{131, {0x70, 0x51}, "30 64 01"}, Case{140, {0x61, 0x35}, "31 10 00 00 00"},
                        Case{154, {0x7F, 0x21}, "21 C2"}, Case{162, {0x61, 0x04}, "21 02"},
                        Case{170, {0x61, 0x01}, "21 26"}, Case{330, {0x71, 0x10}, "21 30"},
                        Case{131, {0x70, 0x52}, "2110"}}) {
    ecu.ecuType = c.type;
    // Starting from index 0, the poll lands on row 1. With the session kept, every second case
    // would wrap to row 0 instead.
    session = Session{};
    EXPECT_EQ(Next(c.answer), c.request) << c.type;
  }
}

TEST_F(RequestSchedulerTest, LaterPanelsWinAndNoPanelRepeatsThePrevious) {
  EXPECT_EQ(Choose({0x61, 0x01}).currentRequest, std::nullopt);
  EXPECT_EQ(Choose({0x61, 0x01}, 1).outgoingText, "");
  plan.idle = true;
  plan.troubleCodes = true;
  // The idle rule runs before the trouble codes and a later Set() overwrites an earlier one, so
  // row 0's request gives way.
  EXPECT_EQ(Next({0x61, 0x01}), "18 00 FF 00");
}

TEST_F(RequestSchedulerTest, IdentificationPanel) {
  ecu.ecuType = 108;
  plan.identification = true;
  EXPECT_EQ(Next({0x62, 0xF1, 0x94}), "22 00 97");
  // The first call left IdentificationNext at Answered, and nothing here marks the refusal in the
  // session, so the request is looked up from the answer's bytes alone.
  EXPECT_EQ(Next({0x7F, 0x22, 0x31}), "22 00 90");
}

TEST_F(RequestSchedulerTest, UserEcuPollsItsOwnParametersInTurn) {
  ecu.ecuType = 999;
  ecu.paramCount = 3;
  // Index 1 rather than 0, so that the code requests below prove that the chosen user ECU's row is
  // read.
  ecu.userEcuIndex = 1;
  ecu.userEcus.rows[1].readCodesRequest = "18 00";
  ecu.userEcus.rows[1].clearCodesRequest = "14 00";
  for (int row = 0; row < 3; ++row) ecu.userEcuParams[row].request = "21 0" + std::to_string(row);
  plan.idle = true;
  std::vector<std::string> requests;
  for (int i = 0; i < 4; ++i) requests.push_back(Next({0x61, 0x01}));
  // NextUserParameter() takes the index before it advances it, so a user ECU begins at parameter
  // 0, while the poll of the other types advances first and begins at row 1.
  EXPECT_EQ(requests, (std::vector<std::string>{"21 00", "21 01", "21 02", "21 00"}));
  plan = PollPlan{};
  plan.troubleCodes = true;
  EXPECT_EQ(Next({0x58}), "18 00");
  session.CommandState = Command::ClearCodes;
  EXPECT_EQ(Next({0x58}), "14 00");
  EXPECT_EQ(Next({0x54}), "18 00");
}

// A block the ECU refused at the round's start (the session's first request asks row 0's block)
// is passed over for the rest of that round, as with every other type, and asked again in the
// next round; so is one refused at index 0 of a later round.
TEST_F(RequestSchedulerTest, UserEcuBlockRefusedAtTheRoundsStartWaitsForTheNextRound) {
  ecu.ecuType = 999;
  ecu.paramCount = 3;
  ecu.userEcuParams[0].request = "21 01";
  ecu.userEcuParams[1].request = "21 02";
  ecu.userEcuParams[2].request = "21 03";
  plan.parameters = true;
  const Bytes refusal = {0x7F, 0x21, 0x12};
  // The engine keeps each refused request for the round, as it does for every type.
  session.RefusedThisRound.push_back({0x21, 0x01});
  std::vector<std::string> requests;
  for (int k = 0; k < 6; ++k) {
    requests.push_back(Next(refusal));
    // The scheduler reads the list of refused blocks and empties it at a new round, but does not
    // add to it, so the test enters the refusal itself.
    if (requests.back() == "21 01") session.RefusedThisRound.push_back({0x21, 0x01});
  }
  // In the first round PollRounds is 0, so index 0 does not empty the list and 21 01 is passed
  // over. After 21 03 the index wraps and PollRounds becomes 1; index 0 then empties the list and
  // 21 01 is asked. Refused again, it is missing until the following wrap.
  EXPECT_EQ(requests,
            (std::vector<std::string>{"21 02", "21 03", "21 01", "21 02", "21 03", "21 01"}));
}

// The user ECU's requests go out in the adapter's form, as catalogue requests do, not as the
// empty command.
TEST_F(RequestSchedulerTest, UserEcuRequestsTakeTheFormOfTheAdapter) {
  ecu.ecuType = 999;
  ecu.paramCount = 2;
  ecu.userEcus.rows[0].readCodesRequest = "18 00 FF 00";
  ecu.userEcus.rows[0].clearCodesRequest = "14FF00";
  ecu.userEcuParams[0].request = "21 01";
  ecu.userEcuParams[1].request = "2102";
  struct Case {
    const char* name;
    std::int32_t adapterType;
    std::vector<std::string> polled;
    const char* readCodes;
    const char* clearCodes;
  };
  for (const Case& c :
       {Case{"PlnAdapter", 1, {"DD:02:2101", "DD:02:2102"}, "DD:04:1800FF00", "DD:03:14FF00"},
        Case{"Elm327", 2, {"21 01", "2102"}, "18 00 FF 00", "14FF00"}}) {
    session = Session{};
    plan = PollPlan{};
    plan.idle = true;
    std::vector<std::string> polled;
    // Two calls go once through both parameters. "21 01" and "2102" are written differently on
    // purpose: kind 1 brings them to one form, kind 2 keeps each as written.
    for (int i = 0; i < 2; ++i) {
      const SpelledChoice next = Choose({0x61, 0x01}, c.adapterType);
      EXPECT_EQ(next.currentRequest, std::nullopt) << c.name;
      polled.push_back(next.outgoingText);
    }
    EXPECT_EQ(polled, c.polled) << c.name;
    plan = PollPlan{};
    plan.troubleCodes = true;
    EXPECT_EQ(Choose({0x58}, c.adapterType).outgoingText, c.readCodes) << c.name;
    session.CommandState = Command::ClearCodes;
    EXPECT_EQ(Choose({0x58}, c.adapterType).outgoingText, c.clearCodes) << c.name;
    EXPECT_EQ(Choose({0x54}, c.adapterType).outgoingText, c.readCodes) << c.name;
  }
}

// Every key of every type, through every adapter: a request is chosen whole, or nothing is. An
// empty request would reach the adapter as an empty line, which an ELM327 takes for "the last
// command again" (a configuration write, written twice).
TEST_F(RequestSchedulerTest, EveryKeyOfEveryTypeChoosesAWholeRequestOrNothing) {
  const std::uint8_t keys[] = {Command::None,          Command::ReadCodes,
                               Command::ClearCodes,    Command::ActuatorOn,
                               Command::ActuatorOff,   Command::ActuatorReturn,
                               Command::ActuatorSet,   Command::ActuatorQuery,
                               Command::ConfigurationRead, Command::ConfigurationWrite,
                               Command::SoftReset,     Command::HardReset,
                               Command::ResetWithLearning};
  int types = 0;
  for (std::int32_t type = 1; type <= 3000; ++type) {
    if (GetEcuName(type).empty()) continue;
    ++types;
    const EcuModeProfile profile = ConfigureEcuModes(type);
    ecu.ecuType = type;
    ecu.profile = profile;
    ecu.paramCount = 2;
    ecu.params[0].request = "2101";
    ecu.params[1].request = "2102";
    ecu.params[1].selected = true;
    std::vector<std::string> items = profile.actuatorItems;
    // One empty entry keeps the remainder below from dividing by zero, and the keys are still
    // tried for a type without items or options.
    if (items.empty()) items.push_back("");
    std::vector<std::string> options = profile.configurationOptions;
    if (options.empty()) options.push_back("");
    for (std::int32_t adapter = 0; adapter <= 2; ++adapter) {
      for (const std::uint8_t key : keys) {
        for (int panel = 0; panel < 4; ++panel) {
          // Runs to the length of the longer list while the shorter one starts over, so each item
          // and each option is used at least once, though not every pair of them.
          for (std::size_t choice = 0; choice < std::max(items.size(), options.size()); ++choice) {
            plan = PollPlan{};
            plan.parameters = panel == 0;
            plan.troubleCodes = panel == 1;
            plan.configuration = panel == 2;
            plan.identification = panel == 3;
            ConfigurationChoice chosen;
            chosen.option = options[choice % options.size()];
            chosen.value = "1";
            chosen.switchedOn = true;
            // Has to come before Press(), which writes the code and the command into the session.
            session = Session{};
            Press(key, items[choice % items.size()], "1", chosen);
            const SpelledChoice next = Choose({0x61, 0x01}, adapter);
            const std::string where = "type " + std::to_string(type) + ", adapter " +
                                      std::to_string(adapter) + ", key " + std::to_string(key) +
                                      ", panel " + std::to_string(panel);
            if (next.currentRequest) {
              ASSERT_FALSE(next.currentRequest->empty()) << where;
              ASSERT_TRUE(testing::RequestService(*next.currentRequest).has_value()) << where;
            }
            if (!next.outgoingText.empty()) {
              ASSERT_TRUE(testing::RequestService(next.outgoingText).has_value()) << where;
            }
            // A key the type has no request for ends rather than waiting for ever.
            const bool sent = next.currentRequest || !next.outgoingText.empty();
            // Checked on the configuration panel only, because Configuration() is the rule that
            // ends a configuration or reset code with no command behind it.
            if (!sent && panel == 2 && key >= Command::ConfigurationRead) {
              ASSERT_EQ(session.CommandState, Command::None) << where;
            }
          }
        }
      }
    }
  }
  // Without a single named type the loops would check nothing and the test would still pass.
  EXPECT_GT(types, 0);
}

}  // namespace
}  // namespace kovir
