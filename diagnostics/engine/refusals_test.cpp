#include "diagnostics/engine/refusals.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/engine_test_fixture.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/panel_requests.h"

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
  EXPECT_EQ(CommandRefusedText(0x11), "ЭБУ отклонил команду: сервис не поддерживается");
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
    EXPECT_EQ(RequestService(c.text), c.service) << c.name;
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
    plan.actuatorItem = "Управление реле вентилятора";
    PlanChanged();
  }

  // An answer of the ECU, then the 200 ms before the next request.
  void Answer(const Bytes& data) {
    Receive(BuildKLineFrame(data, 0xF1, GetEcuKLineAddress(selected.ecuType),
                            UsesLengthByte(selected.ecuType)));
    clock.AdvanceMs(200);
  }
  Bytes Frame(std::string_view request) const {
    return BuildKLineFrame(RequestBytes(request), GetEcuKLineAddress(selected.ecuType), 0xF1,
                           UsesLengthByte(selected.ecuType));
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
  };
  const Command commands[] = {{"actuator on", kovir::Command::ActuatorOn, false},
                              {"actuator off", kovir::Command::ActuatorOff, false},
                              {"control returned to the ECU", kovir::Command::ActuatorReturn, false},
                              {"codes cleared", kovir::Command::ClearCodes, true}};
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
              : ActuatorRequest(100, plan.actuatorItem, command.code, "", nullptr)->plain;
      const std::uint8_t service = RequestBytes(request).at(0);
      Polling();
      Engine().PostCommand(command.code);
      Answer({0x61, 0x01, 0x10});  // the poll's answer: the command goes out next
      ASSERT_EQ(WritesOf(request), 1u);
      Answer({0x7F, service, code});
      EXPECT_EQ(WritesOf(request), 2u) << "one repeat";
      EXPECT_TRUE(observer.refusals.empty());
      Answer({0x7F, service, code});
      EXPECT_EQ(WritesOf(request), 2u) << "no more";
      EXPECT_EQ(State().CommandState, kovir::Command::None);
      ASSERT_EQ(observer.refusals.size(), 1u);
      EXPECT_EQ(observer.refusals[0].first, RequestPurpose::Command);
      EXPECT_EQ(observer.refusals[0].second, CommandRefusedText(code));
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
  plan.configurationChoice.option = "Задержка выключения плафона освещения";
  plan.configurationChoice.value = "3";
  PlanChanged();
  StartSession();
  Answer({0xC1, 0xEF, 0x8F});
  Answer({0x62, 0x00, 0x01});
  Engine().PostCommand(Command::ConfigurationWrite);
  Answer({0x62, 0x00, 0x01});
  ASSERT_EQ(WritesOf("31 01 00 03 2C 01"), 1u);
  Answer({0x7F, 0x31, 0x33});
  Answer({0x7F, 0x31, 0x33});
  EXPECT_EQ(WritesOf("31 01 00 03 2C 01"), 2u);
  ASSERT_EQ(observer.refusals.size(), 1u);
  EXPECT_EQ(observer.refusals[0].second, "ЭБУ отклонил команду: доступ запрещен");
  EXPECT_EQ(Writes().back(), Frame("22 00 01")) << "the panel's idle request";
}

TEST_F(RefusalTest, AnAcceptedRepeatKeepsTheCommandAndALaterRefusalCountsAfresh) {
  Polling();
  Engine().PostCommand(Command::ActuatorOn);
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
  Engine().PostCommand(Command::ActuatorOn);
  Answer({0x61, 0x01, 0x10});
  const std::size_t writes = Writes().size();
  for (int k = 0; k < 3; ++k) Answer({0x7F, 0x30, ResponsePendingCode});
  EXPECT_EQ(Writes().size(), writes) << "the ECU asked to wait";
  EXPECT_TRUE(Engine().TimerEnabled(SessionTimer::Answer)) << "a silence is still noticed";
  EXPECT_TRUE(observer.refusals.empty());
  Answer({0x70, 0x0A, 0x06});
  EXPECT_GT(Writes().size(), writes) << "the promised answer lets the session go on";
}

TEST_F(RefusalTest, RefusalOfAParameterRequestIsNoRefusedCommand) {
  Polling();
  Engine().PostCommand(Command::ActuatorOn);
  // The poll's request was refused just as the command was posted: the command still goes out.
  Answer({0x7F, 0x21, 0x12});
  Answer({0x7F, 0x21, 0x12});
  EXPECT_TRUE(observer.refusals.empty());
  EXPECT_EQ(State().CommandState, Command::ActuatorOn);
}

TEST_F(RefusalTest, RefusedIdentificationIsToldOnceAndNotAskedUntilTheUserAsksAgain) {
  plan.parameters = false;
  plan.identification = true;
  PlanChanged();
  StartSession();
  Answer({0xC1, 0xEF, 0x8F});  // the start's answer asks for the idle request
  Answer({0x61, 0x01, 0x10});  // the chain's first request follows
  ASSERT_EQ(WritesOf("1A 90"), 1u);
  Answer({0x7F, 0x1A, 0x11});
  Answer({0x7F, 0x1A, 0x11});
  ASSERT_EQ(observer.refusals.size(), 1u);
  EXPECT_EQ(observer.refusals[0].first, RequestPurpose::Identification);
  EXPECT_EQ(observer.refusals[0].second, IdentificationRefusedText(0x11));
  EXPECT_EQ(WritesOf("1A 90"), 2u);
  EXPECT_EQ(Writes().back(), Frame("2101")) << "the idle request keeps the link up";
  for (int k = 0; k < 5; ++k) Answer({0x61, 0x01, 0x10});
  EXPECT_EQ(WritesOf("1A 90"), 2u);
  EXPECT_EQ(observer.refusals.size(), 1u) << "said once";
  Engine().AskIdentificationAgain();
  Answer({0x61, 0x01, 0x10});
  EXPECT_EQ(WritesOf("1A 90"), 3u);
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
