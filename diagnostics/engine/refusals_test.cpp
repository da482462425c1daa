#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/refusals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/panel_requests.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RefusalTexts, CommonCodesByNameOthersByNumber) {
  struct Case {
    std::uint8_t code;
    const char* reason;
  };
  for (const Case& c : {Case{0x11, "сервис не поддерживается"},
                        Case{0x12, "подфункция не поддерживается"},
                        Case{0x22, "условия не выполнены"},
                        Case{0x31, "значение вне допустимого диапазона"},
                        Case{0x33, "доступ запрещен"}, Case{0x7E, "код 7E"},
                        Case{0x00, "код 00"}}) {
    EXPECT_EQ(RefusalReasonText(c.code), c.reason) << int{c.code};
  }
  EXPECT_EQ(CommandRefusedText("Управление реле бензонасоса (Включить устройство)", 0x11),
            "ЭБУ отклонил команду: Управление реле бензонасоса (Включить устройство): сервис не "
            "поддерживается");
  EXPECT_EQ(CommandUnansweredText("Сброс (SOFT RESET)"),
            "ЭБУ не ответил на команду: Сброс (SOFT RESET)");
  EXPECT_EQ(IdentificationRefusedText(0x22),
            "ЭБУ отклонил запрос идентификации: условия не выполнены");
}

TEST(RefusalTexts, ServiceOfARequestInEveryForm) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::uint8_t> service;
  };
  for (const Case& c : {Case{"plain with blanks", "30 0A 06 01", 0x30},
                        Case{"plain without blanks", "2101", 0x21},
                        Case{"adapter form", "DD:04:300A0601", 0x30},
                        Case{"lower case", "1a90", 0x1A},
                        Case{"empty command", "", std::nullopt},
                        Case{"adapter form without bytes", "DD:00:", std::nullopt},
                        Case{"adapter form cut short", "DD:04", std::nullopt},
                        Case{"not hexadecimal", "ZZ 01", std::nullopt},
                        Case{"one digit", "3", std::nullopt}}) {
    EXPECT_EQ(testing::RequestService(c.text), c.service) << c.name;
  }
}

// Each request's refusals are its own: what goes out, what (if anything) answers it, and the
// verdict the answer gets.
TEST(RefusalCount, EachRequestIsCountedAsItself) {
  using Verdict = RefusalWatch::Verdict;
  const SpelledRequest fan{"30 0A 06 01", {0x30, 0x0A, 0x06, 0x01}, RequestPurpose::Command,
                           Command::ActuatorOn};
  const SpelledRequest pump{"30 09 06 01", {0x30, 0x09, 0x06, 0x01}, RequestPurpose::Command,
                            Command::ActuatorOn};
  const SpelledRequest block{"21 01", {0x21, 0x01}, RequestPurpose::RowPoll, 0};
  const SpelledRequest start = KLineStartRequest();
  const Bytes refused = {0x7F, 0x30, 0x22};
  const Bytes started = {0xC1, 0xEF, 0x8F};
  const Bytes blockRead = {0x61, 0x01, 0x10};
  struct Step {
    const SpelledRequest* written;
    Bytes answer;  // none: unanswered
    Verdict verdict = Verdict::None;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"refused twice in a row", {{&fan, refused, Verdict::RepeatOnce}, {&fan, refused, Verdict::End}}},
      {"refused, accepted, refused",
       {{&fan, refused, Verdict::RepeatOnce},
        {&fan, {0x70, 0x0A, 0x06}},
        {&fan, refused, Verdict::RepeatOnce}}},
      {"refused, unanswered, the start answered, refused",
       {{&fan, refused, Verdict::RepeatOnce}, {&fan, {}}, {&start, started}, {&fan, refused, Verdict::End}}},
      {"refused, the start refused, refused",
       {{&fan, refused, Verdict::RepeatOnce}, {&start, {0x7F, 0x81, 0x22}}, {&fan, refused, Verdict::End}}},
      {"refused, the start and the block its answer calls for, refused",
       {{&fan, refused, Verdict::RepeatOnce},
        {&start, started},
        {&block, blockRead},
        {&fan, refused, Verdict::End}}},
      {"refused, the block in its place, refused",
       {{&fan, refused, Verdict::RepeatOnce}, {&block, blockRead}, {&fan, refused, Verdict::RepeatOnce}}},
      {"refused, another command in its place, refused",
       {{&fan, refused, Verdict::RepeatOnce},
        {&pump, refused, Verdict::RepeatOnce},
        {&fan, refused, Verdict::RepeatOnce}}},
      {"the start refused twice", {{&start, {0x7F, 0x81, 0x22}}, {&start, {0x7F, 0x81, 0x22}}}},
  };
  for (const Case& c : cases) {
    RefusalWatch watch;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      const Step& step = c.steps[k];
      watch.Written(*step.written);
      if (step.answer.empty()) continue;
      EXPECT_EQ(watch.Judge(*step.written, ReceivedAnswer(step.answer), 0), step.verdict)
          << c.name << ", step " << k;
    }
  }
}

// A K-line session with the type-100 ECU on the parameter panel, polling "21 01".
class RefusalTest : public testing::EngineTest {
 protected:
  RefusalTest() {
    selected.paramCount = 2;
    selected.params[0].request = "2101";
    selected.params[1].request = "2101";
    selected.params[1].selected = true;
    plan.parameters = true;
    actuatorItem = "Управление реле вентилятора";
    PlanChanged();
  }

  // An answer of the ECU, then the 200 ms before the next request.
  void Answer(const Bytes& data) {
    Receive(BuildKLineFrame(data, 0xF1, GetEcuKLineAddress(selected.ecuType),
                            selected.ecuType.Row().lengthByte));
    clock.AdvanceMs(200);
  }
  Bytes Frame(std::string_view request) const {
    return BuildKLineFrame(RequestBytes(request), GetEcuKLineAddress(selected.ecuType), 0xF1,
                           selected.ecuType.Row().lengthByte);
  }
  std::size_t WritesOf(std::string_view request) const {
    const Bytes frame = Frame(request);
    const auto writes = Writes();
    return static_cast<std::size_t>(std::count(writes.begin(), writes.end(), frame));
  }
  // Started, answered and polling.
  void Polling() {
    StartSession();
    Answer({0xC1, 0xEF, 0x8F});
    Answer({0x61, 0x01, 0x10});
  }
};

TEST_F(RefusalTest, RefusedCommandEndsAfterOneRepeatTellsWhyAndThePollGoesOn) {
  struct Command {
    const char* name;
    std::uint8_t code;
    bool troubleCodes;  // the trouble-code panel instead of the parameters
    const char* naming;  // as the user is told of it
  };
  const Command commands[] = {
      {"actuator on", kovir::Command::ActuatorOn, false,
       "Управление реле вентилятора (Включить устройство)"},
      {"actuator off", kovir::Command::ActuatorOff, false,
       "Управление реле вентилятора (Выключить устройство)"},
      {"control returned to the ECU", kovir::Command::ActuatorReturn, false,
       "Управление реле вентилятора (Вернуть управление ЭБУ)"},
      {"codes cleared", kovir::Command::ClearCodes, true, "Коды неисправностей (СБРОС)"}};
  const std::uint8_t codes[] = {0x11, 0x12, 0x22, 0x31, 0x33, 0x7E};
  for (const Command& command : commands) {
    for (const std::uint8_t code : codes) {
      SCOPED_TRACE(std::string(command.name) + ", code " + std::to_string(code));
      engine.reset();
      port.ClearEvents();
      observer.errors.clear();
      observer.refusals.clear();
      plan.troubleCodes = command.troubleCodes;
      plan.parameters = !command.troubleCodes;
      PlanChanged();
      const std::string request =
          command.troubleCodes
              ? GetClearCodesRequest(100, 0)
              : testing::Plain(ActuatorRequest(100, actuatorItem, command.code, "", nullptr));
      const std::uint8_t service = RequestBytes(request).at(0);
      // The answer to the view's own request: the block, or the list of codes.
      const Bytes viewsAnswer =
          command.troubleCodes
              ? Bytes{static_cast<std::uint8_t>(RequestBytes(GetReadCodesRequest(100, 0)).at(0) +
                                                0x40),
                      0x00}
              : Bytes{0x61, 0x01, 0x10};
      Polling();
      if (command.troubleCodes) Answer(viewsAnswer);  // the codes are read from now on
      Press(command.code);
      Answer(viewsAnswer);  // the poll's answer: the command goes out next
      ASSERT_EQ(WritesOf(request), 1u);
      Answer({0x7F, service, code});
      EXPECT_EQ(WritesOf(request), 2u) << "one repeat";
      EXPECT_TRUE(observer.refusals.empty());
      Answer({0x7F, service, code});
      EXPECT_EQ(WritesOf(request), 2u) << "no more";
      EXPECT_EQ(State().CommandState, kovir::Command::None);
      ASSERT_EQ(observer.refusals.size(), 1u);
      EXPECT_EQ(observer.refusals[0].first, RequestPurpose::Command);
      EXPECT_EQ(observer.refusals[0].second, std::string("ЭБУ отклонил команду: ") +
                                                 command.naming + ": " +
                                                 RefusalReasonText(code));
      // The view's own request goes out at once.
      const std::string next = command.troubleCodes ? GetReadCodesRequest(100, 0) : "2101";
      EXPECT_EQ(Writes().back(), Frame(next));
      Engine().StartOrStop();
      clock.AdvanceMs(3000);
    }
  }
}

TEST_F(RefusalTest, RefusedConfigurationWriteEndsAndTheIdleRequestGoesOn) {
  selected.ecuType = 143;
  plan.parameters = false;
  plan.configuration = true;
  configurationChoice.option = "Задержка выключения плафона освещения";
  configurationChoice.value = "3";
  PlanChanged();
  StartSession();
  Answer({0xC1, 0xEF, 0x8F});  // the start's answer asks for row 0's request
  Answer({0x61, 0x01, 0x10});  // then the panel's idle request follows
  Press(Command::ConfigurationWrite);
  Answer({0x62, 0x00, 0x01});
  ASSERT_EQ(WritesOf("31 01 00 03 2C 01"), 1u);
  Answer({0x7F, 0x31, 0x33});
  Answer({0x7F, 0x31, 0x33});
  EXPECT_EQ(WritesOf("31 01 00 03 2C 01"), 2u);
  ASSERT_EQ(observer.refusals.size(), 1u);
  EXPECT_EQ(observer.refusals[0].second,
            "ЭБУ отклонил команду: Задержка выключения плафона освещения (Установить значение "
            "3): доступ запрещен");
  EXPECT_EQ(Writes().back(), Frame("22 00 01")) << "the panel's idle request";
}

TEST_F(RefusalTest, AnAcceptedRepeatKeepsTheCommandAndALaterRefusalCountsAfresh) {
  Polling();
  Press(Command::ActuatorOn);
  Answer({0x61, 0x01, 0x10});
  Answer({0x7F, 0x30, 0x22});  // conditions not correct yet
  Answer({0x70, 0x0A, 0x06});  // carried out on the repeat
  EXPECT_TRUE(observer.refusals.empty());
  EXPECT_EQ(State().CommandState, Command::ActuatorOn) << "the decoder settles it, not a count";
  Answer({0x7F, 0x30, 0x22});
  EXPECT_TRUE(observer.refusals.empty()) << "one refusal after an accepted request is repeated";
}

TEST_F(RefusalTest, ResponsePendingWaitsForTheAnswerWithoutSendingAndWithoutCounting) {
  Polling();
  Press(Command::ActuatorOn);
  Answer({0x61, 0x01, 0x10});
  const std::size_t writes = Writes().size();
  for (int k = 0; k < 3; ++k) Answer({0x7F, 0x30, ResponsePendingCode});
  EXPECT_EQ(Writes().size(), writes) << "the ECU asked to wait";
  EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer)) << "a silence is still noticed";
  EXPECT_TRUE(observer.refusals.empty());
  Answer({0x70, 0x0A, 0x06});
  EXPECT_GT(Writes().size(), writes) << "the promised answer lets the session go on";
}

// A request the link writes itself after a silence (its repeat, the start request "81") is
// judged as itself: its "response pending" has its own 30 s, its refusal its own count.
TEST_F(RefusalTest, ARequestTheLinkWritesAfterASilenceIsJudgedAsItself) {
  struct Case {
    const char* name;
    bool command;          // the fan relay switched on and refused once before the silence
    const char* repeat;    // what the link writes after the silence, waited for
    Bytes answerOfRepeat;  // the ECU's answer to it
  };
  const std::vector<Case> cases = {
      {"a 78 stream, a silence, then the repeat's 81 answered with 78s", false, "81",
       {0x7F, 0x81, ResponsePendingCode}},
      {"a 78 stream, a silence, then the block's repeat answered with 78s", false, "2101",
       {0x7F, 0x21, ResponsePendingCode}},
      {"a command refused once, a silence, the repeat's 81 refused", true, "81",
       {0x7F, 0x81, 0x22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    observer.refusals.clear();
    Polling();
    if (c.command) {
      Press(Command::ActuatorOn);
      Answer({0x61, 0x01, 0x10});
      Answer({0x7F, 0x30, 0x22});  // refused once: the command goes out again
    } else {
      // The block is taken up, the ECU asking to wait for it for 10 s.
      for (int k = 0; k < 5; ++k) {
        Receive(BuildKLineFrame(Bytes{0x7F, 0x21, ResponsePendingCode}, 0xF1, 0x10, false));
        clock.AdvanceMs(2000);
      }
    }
    // Silence: the link repeats the pending request, and from its fifth attempt on asks the ECU
    // to start.
    const Bytes repeat = Frame(c.repeat);
    const std::size_t before = Writes().size();
    for (int ms = 0; ms < 40000 && (Writes().size() == before || Writes().back() != repeat);
         ms += 100) {
      clock.AdvanceMs(100);
    }
    ASSERT_EQ(Writes().back(), repeat);
    clock.AdvanceMs(30);
    const std::size_t written = Writes().size();
    if (c.answerOfRepeat[2] == ResponsePendingCode) {
      // The ECU asks to wait for the repeat for as long as the tester listens.
      for (int k = 0; k < 15; ++k) {
        Receive(BuildKLineFrame(c.answerOfRepeat, 0xF1, 0x10, false));
        clock.AdvanceMs(1990);
        EXPECT_EQ(Writes().size(), written) << "written within 30 s of the repeat's first 78";
      }
    } else {
      Answer(c.answerOfRepeat);
      // The silence met the refused command's repeat: it ended then, told once with the
      // refusal's reason; the 81's refusal is no second refusal of it.
      ASSERT_EQ(observer.refusals.size(), 1u);
      EXPECT_EQ(observer.refusals[0].second,
                "ЭБУ отклонил команду: Управление реле вентилятора (Включить устройство): условия "
                "не выполнены");
      EXPECT_EQ(State().CommandState, Command::None);
    }
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

// A command refused, its repeat unanswered, the link's "81" after the silence (the session's
// fifth answer time-out), then the command refused again: the start request between the two
// refusals neither adds to the command's count nor clears it, so the command ends and is told,
// and is written no more.
TEST_F(RefusalTest, AStartRequestBetweenTwoRefusalsOfACommandLeavesItsCount) {
  const Bytes command =
      Frame(testing::Plain(ActuatorRequest(100, actuatorItem, Command::ActuatorOn, "", nullptr)));
  Polling();
  // Four silences earlier in the session: from now on a silence's repeat asks the ECU to start.
  // (Each repeat's answer time runs from its write, 200 ms after the time-out that chose it.)
  clock.AdvanceMs(4 * 3200);
  ASSERT_EQ(State().ConnectAttempts, 4);
  // The ECU answers every request 10 ms after it, but the command's repeat.
  int commandWrites = 0;
  port.DuringWrite([&](std::span<const std::uint8_t> written) {
    Bytes answer = {0x61, 0x01, 0x10};
    if (Bytes(written.begin(), written.end()) == command) {
      if (++commandWrites == 2) return;
      answer = {0x7F, 0x30, 0x22};
    } else if (Bytes(written.begin(), written.end()) == Frame("81")) {
      answer = {0xC1, 0xEF, 0x8F};
    }
    clock.Defer(10, [this, answer] { Receive(BuildKLineFrame(answer, 0xF1, 0x10, false)); });
  });
  // The block's repeat answered, the ECU answering again: the command pressed now goes out
  // after the next answer.
  Answer({0x61, 0x01, 0x10});
  Press(Command::ActuatorOn);
  for (int step = 0; step < 2000; ++step) clock.AdvanceMs(10);
  port.DuringWrite(nullptr);
  ASSERT_GE(WritesOf("81"), 1u) << "the silence's repeat asked the ECU to start";
  // Told once, by its refusal: the silence at its repeat ends it with the reason it was refused.
  ASSERT_EQ(observer.refusals.size(), 1u) << "the command told";
  EXPECT_EQ(observer.refusals[0].second,
            "ЭБУ отклонил команду: Управление реле вентилятора (Включить устройство): условия не "
            "выполнены");
  EXPECT_EQ(State().CommandState, Command::None) << "the command ended";
  EXPECT_LE(WritesOf(testing::Plain(ActuatorRequest(100, actuatorItem, Command::ActuatorOn,
                                                    "", nullptr))),
            3u)
      << "the command written after its second refusal";
}

TEST_F(RefusalTest, RefusalOfAParameterRequestIsNoRefusedCommand) {
  Polling();
  Press(Command::ActuatorOn);
  // The poll's request was refused just as the command was posted: the command still goes out.
  Answer({0x7F, 0x21, 0x12});
  Answer({0x7F, 0x21, 0x12});
  EXPECT_TRUE(observer.refusals.empty());
  EXPECT_EQ(State().CommandState, Command::ActuatorOn);
}

// The request the last write carried (the K-line frame's data), as the ECU reads it.
Bytes LastRequest(const std::vector<Bytes>& writes) {
  if (writes.empty() || writes.back().size() < 4) return {};
  const Bytes& frame = writes.back();
  return Bytes(frame.begin() + 3, frame.end() - 1);
}

// The identification chain of a LADA engine (1A 90, 91, 92, 94, 97, 98, 99, 9A) with one or all
// of its identifiers refused: a refused one is asked twice, said in its own line once, and passed
// over; the others are asked and answered in turn; nothing is asked again for it until the user
// opens the identification anew.
TEST_F(RefusalTest, RefusedIdentifiersArePassedOverAndToldInTheirLines) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> refused;  // identifiers the ECU refuses with 7F 1A 12
  };
  const std::vector<std::uint8_t> chain = {0x90, 0x91, 0x92, 0x94, 0x97, 0x98, 0x99, 0x9A};
  for (const Case& c : {Case{"the first", {0x90}}, Case{"one in the middle", {0x94}},
                        Case{"the last", {0x9A}}, Case{"two", {0x91, 0x98}},
                        Case{"every one", chain}}) {
    SCOPED_TRACE(c.name);
    engine.reset();
    port.ClearEvents();
    observer.identificationRefusals.clear();
    observer.refusals.clear();
    plan.parameters = false;
    plan.identification = true;
    PlanChanged();
    StartSession();
    Answer({0xC1, 0xEF, 0x8F});  // the start's answer asks for the idle request
    Answer({0x61, 0x01, 0x10});  // the chain's first request follows
    // The ECU answers 60 requests as it would: the identification's text, or the refusal.
    std::map<std::uint8_t, int> asked;
    for (int k = 0; k < 60; ++k) {
      const Bytes request = LastRequest(Writes());
      ASSERT_GE(request.size(), 2u);
      if (request[0] != 0x1A) {
        Answer({0x61, 0x01, 0x10});  // the idle request
        continue;
      }
      ++asked[request[1]];
      const bool refuses =
          std::find(c.refused.begin(), c.refused.end(), request[1]) != c.refused.end();
      Answer(refuses ? Bytes{0x7F, 0x1A, 0x12} : Bytes{0x5A, request[1], 'X'});
    }
    for (const std::uint8_t identifier : chain) {
      const bool refused =
          std::find(c.refused.begin(), c.refused.end(), identifier) != c.refused.end();
      if (refused) {
        EXPECT_EQ(asked[identifier], 2) << "asked, repeated once, then passed over: "
                                        << int{identifier};
      } else {
        EXPECT_GE(asked[identifier], 3) << "the chain goes on round: " << int{identifier};
      }
    }
    ASSERT_EQ(observer.identificationRefusals.size(), c.refused.size()) << "each said once";
    for (std::size_t k = 0; k < c.refused.size(); ++k) {
      const auto at = std::find(chain.begin(), chain.end(), c.refused[k]);
      EXPECT_EQ(observer.identificationRefusals[k].first,
                static_cast<std::size_t>(at - chain.begin()));
      EXPECT_EQ(observer.identificationRefusals[k].second, IdentificationRefusedText(0x12));
    }
    EXPECT_TRUE(observer.refusals.empty()) << "no message box for the identification";
    if (c.refused.size() == chain.size()) {
      EXPECT_EQ(Writes().back(), Frame("2101")) << "the idle request keeps the link up";
    }
    // The user opens the identification anew: the refused ones are asked again.
    Engine().AskIdentificationAgain();
    std::map<std::uint8_t, int> askedAgain;
    for (int k = 0; k < 2 * static_cast<int>(chain.size()) + 2; ++k) {
      const Bytes request = LastRequest(Writes());
      if (request.size() >= 2 && request[0] == 0x1A) {
        ++askedAgain[request[1]];
        Answer({0x5A, request[1], 'Y'});
      } else {
        Answer({0x61, 0x01, 0x10});
      }
    }
    for (const std::uint8_t identifier : c.refused) {
      EXPECT_GE(askedAgain[identifier], 1) << int{identifier};
    }
    Engine().StartOrStop();
    clock.AdvanceMs(3000);
  }
}

TEST_F(RefusalTest, SilenceMidSessionIsToldFromTheFirstRepeatUntilTheNextAnswer) {
  Polling();
  EXPECT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");
  EXPECT_FALSE(Engine().Silent());
  clock.AdvanceMs(2999);
  EXPECT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");
  clock.AdvanceMs(1);  // the answer time-out: the request is repeated
  EXPECT_EQ(observer.linkStatus, NoEcuAnswerText);
  EXPECT_TRUE(Engine().Silent());
  Answer({0x61, 0x01, 0x10});
  EXPECT_EQ(observer.linkStatus, "Связь с ЭБУ установлена");
  EXPECT_FALSE(Engine().Silent());
}

TEST_F(RefusalTest, EveryStartClearsWhatTheRowsHeldAsReadAndTellsTheViews) {
  Polling();
  selected.params[1].read = true;  // as a decoder leaves it
  Engine().StartOrStop();
  clock.AdvanceMs(3000);
  const int before = observer.valuesCleared;
  StartSession();
  EXPECT_FALSE(selected.params[1].read);
  EXPECT_EQ(observer.valuesCleared, before + 1);
}

}  // namespace
}  // namespace kovir
