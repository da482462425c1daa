#include "diagnostics/engine/pressed_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/session.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

// A key pressed makes its command there and then: the request of the chosen type's table, what
// it serves, and the item and key the user is told about should it end without its outcome.
TEST(PressedCommand, KeyMakesItsRequestItemAndValueAtThePress) {
  struct Case {
    const char* name;
    std::int32_t type;
    std::uint8_t code;
    std::string item;  // the actuator (the option is in `choice`)
    std::string value;
    ConfigurationChoice choice;
    const char* request;  // plain, as the K-line link spells it
    RequestPurpose purpose;
    const char* told;     // as the user is told when the ECU does not answer it
  };
  const std::vector<Case> cases = {
      {"fuel pump switched on", 100, Command::ActuatorOn, "Управление реле бензонасоса", "",
       {}, "30 09 06 01", RequestPurpose::Command,
       "ЭБУ не ответил на команду: Управление реле бензонасоса (Включить устройство)"},
      {"CE lamp switched off", 102, Command::ActuatorOff, "Управление лампой CE", "", {},
       "30 0C 06 00", RequestPurpose::Command,
       "ЭБУ не ответил на команду: Управление лампой CE (Выключить устройство)"},
      {"idle speed set to the typed 80", 100, Command::ActuatorSet, "Желаемые обороты ХХ", "80",
       {}, "30 42 07 50", RequestPurpose::Command,
       "ЭБУ не ответил на команду: Желаемые обороты ХХ (Установить значение 80)"},
      {"starter relay's control returned", 107, Command::ActuatorReturn,
       "Управление реле стартера", "", {}, "30 0E 00", RequestPurpose::Command,
       "ЭБУ не ответил на команду: Управление реле стартера (Вернуть управление ЭБУ)"},
      {"courtesy light delay written", 143, Command::ConfigurationWrite, "", "",
       {"Задержка выключения плафона освещения", false, false, "3", ""}, "31 01 00 03 2C 01",
       RequestPurpose::Configuration,
       "ЭБУ не ответил на команду: Задержка выключения плафона освещения "
       "(Установить значение 3)"},
      {"door unlocking switched on", 143, Command::ConfigurationWrite, "", "",
       {"Авто разблокировка дверей после выключении зажигания", true, false, "", ""},
       "31 01 00 06 01", RequestPurpose::Configuration,
       "ЭБУ не ответил на команду: Авто разблокировка дверей после выключении зажигания "
       "(Установить значение Включено)"},
      {"wheel size read", 161, Command::ConfigurationRead, "", "",
       {"Размер колес", false, false, "", ""}, "21 01", RequestPurpose::Configuration,
       "ЭБУ не ответил на команду: Размер колес (Узнать значение)"},
      {"cluster's hard reset", 191, Command::HardReset, "", "", {}, "1190",
       RequestPurpose::Reset, "ЭБУ не ответил на команду: Сброс (HARD RESET)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pressed = CommandOfKey(ProfileOf(c.type), c.code, c.item, c.value, c.choice, '.');
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->code, c.code);
    EXPECT_EQ(testing::Plain(pressed->request), c.request);
    EXPECT_EQ(pressed->request.purpose, c.purpose);
    EXPECT_EQ(pressed->request.command, c.code);
    EXPECT_EQ(PressedCommandUnansweredText(*pressed), c.told);
  }
}

// A key that has no request for the chosen item, or whose value does not fit, makes no command;
// only the value is refused with a reason.
TEST(PressedCommand, KeyWithoutARequestOrWithAValueThatDoesNotFitMakesNone) {
  struct Case {
    const char* name;
    std::int32_t type;
    std::uint8_t code;
    std::string item;
    std::string value;
    ConfigurationChoice choice;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"no actuator chosen", 100, Command::ActuatorOn, "", "", {}, false},
      {"a relay has no value to set", 100, Command::ActuatorSet, "Управление реле бензонасоса",
       "1", {}, false},
      {"the fuel pump of 102 is not queried", 102, Command::ActuatorQuery,
       "Управление реле бензонасоса", "", {}, false},
      {"300 does not fit the idle speed's byte", 100, Command::ActuatorSet,
       "Желаемые обороты ХХ", "300", {}, true},
      {"no hard reset on 190", 190, Command::HardReset, "", "", {}, false},
      {"a wheel size of 2500 does not fit", 161, Command::ConfigurationWrite, "", "",
       {"Размер колес", false, false, "2500", ""}, true},
      {"the codes read are no key of a panel", 100, Command::ReadCodes, "", "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string refusal;
    EXPECT_FALSE(
        CommandOfKey(ProfileOf(c.type), c.code, c.item, c.value, c.choice, '.', &refusal));
    EXPECT_EQ(!refusal.empty(), c.refused) << refusal;
  }
}

// The pending command is the one pressed while `CommandState` holds its code: a decoder's
// confirmation, answer 54, a start or a stop that changes the code ends it.
TEST(PressedCommand, PendingOnlyWhileTheCodeIsItsOwn) {
  Session session;
  session.Pressed = ActuatorCommand(ProfileOf(100), "Управление реле бензонасоса",
                                    Command::ActuatorOn, "");
  ASSERT_TRUE(session.Pressed.has_value());
  session.CommandState = Command::ActuatorOn;
  EXPECT_NE(session.PendingPress(), nullptr);
  session.CommandState = Command::ActuatorAnswered;
  EXPECT_EQ(session.PendingPress(), nullptr);
  session.CommandState = Command::ActuatorOff;
  EXPECT_EQ(session.PendingPress(), nullptr) << "another code is no press of this command";
}

}  // namespace
}  // namespace kovir
