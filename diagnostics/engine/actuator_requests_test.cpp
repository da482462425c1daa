/*
 * Pins down how a command key, an ECU type and an actuator caption become request bytes, and which
 * keys are live for a chosen actuator. Fixed tables drive ActuatorRequest through exact spellings,
 * combinations that must yield nothing and values that must be refused with a reason. The key
 * table then asks ActuatorKeyWrites, which sees no value, and holds its reply against what
 * ActuatorRequest makes, so the two cannot drift apart for those rows. The last test walks the
 * lists that ConfigureEcuModes gives instead of a fixed table.
 */
#include "diagnostics/engine/actuator_requests.h"

#include <gtest/gtest.h>

#include <array>

#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/session.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

// The type selects the set and the caption the entry in it: one and the same valve caption gives
// 30 0D 06 00 for type 101 and 30 10 06 00 for type 105. A set value is typed in decimal and
// becomes the last byte, so 80 ends the request in 50, and 255 with blanks around it ends it in
// FF.
TEST(ActuatorRequests, RequestsInBothSpellings) {
  struct Case {
    std::int32_t type;
    const char* item;
    std::uint8_t command;
    const char* value;
    const char* plain;
    // The plain bytes without their spaces, behind DD and a two-digit byte count: 30 61 01 becomes
    // DD:03:306101.
    const char* adapter;
  };
  for (const Case& c : {
           Case{107, "Управление реле стартера", Command::ActuatorOn, "", "30 0E 06 01",
                "DD:04:300E0601"},
           Case{109, "Управление катушкой зажигания 3-го цилиндра", Command::ActuatorReturn, "",
                "2F 00 07 00", "DD:04:2F000700"},
           Case{1595, "Управление клапаном масла", Command::ActuatorOff, "", "30 24 07 00",
                "DD:04:30240700"},
           Case{1529, "Управление форсункой 1-го цилиндра", Command::ActuatorOn, "", "30 39 07 FF",
                "DD:04:303907FF"},
           Case{100, "Желаемые обороты ХХ", Command::ActuatorSet, "80", "30 42 07 50",
                "DD:04:30420750"},
           Case{100, "Коэффициент коррекции СО", Command::ActuatorQuery, "", "30 61 01",
                "DD:03:306101"},
           Case{110, "Желаемые обороты ХХ", Command::ActuatorSet, " 255 ", "2F 00 42 07 FF",
                "DD:05:2F004207FF"},
           Case{101, "Управление клапанном продувки адсорбера", Command::ActuatorOff, "",
                "30 0D 06 00", "DD:04:300D0600"},
           Case{105, "Управление клапанном продувки адсорбера", Command::ActuatorOff, "",
                "30 10 06 00", "DD:04:30100600"},
           Case{140, "Звуковой сигнал", Command::ActuatorOn, "", "31 10 00 01 30",
                "DD:05:3110000130"},
       }) {
    const auto request = ActuatorRequest(c.type, c.item, c.command, c.value);
    // ASSERT leaves the whole test at the first case without a request, so the spelling checks
    // below are not run on an empty optional.
    ASSERT_TRUE(request.has_value()) << c.type << " " << c.item;
    EXPECT_EQ(testing::Plain(request), c.plain) << c.type << " " << c.item;
    EXPECT_EQ(testing::Adapter(request), c.adapter) << c.type << " " << c.item;
  }
}

TEST(ActuatorRequests, CommandsAnItemDoesNotHaveFindNothing) {
  struct Case {
    std::int32_t type;
    const char* item;
    std::uint8_t command;
  };
  // Nothing is found for a command the item lacks, for an item the type lacks, or for a command
  // that is no actuator command: ReadCodes fails even for a relay that type 100 can switch.
  for (const Case& c : {Case{102, "Управление реле бензонасоса", Command::ActuatorQuery},
                        Case{102, "Управление реле бензонасоса", Command::ActuatorSet},
                        Case{100, "Желаемые обороты ХХ", Command::ActuatorOn},
                        Case{140, "Звуковой сигнал", Command::ActuatorOff},
                        Case{1595, "Управление клапаном масла", Command::ActuatorQuery},
                        Case{103, "Управление реле бензонасоса", Command::ActuatorOn},
                        Case{108, "Управление клапанном продувки адсорбера", Command::ActuatorOn},
                        Case{100, "", Command::ActuatorOn},
                        Case{100, "Управление реле бензонасоса", Command::ReadCodes}}) {
    // The cast prints the command as a number; a std::uint8_t would be streamed as a character.
    EXPECT_FALSE(ActuatorRequest(c.type, c.item, c.command, "").has_value())
        << c.type << " " << c.item << " " << int(c.command);
  }
}

// Only a whole number 0..255 goes into the request's one value byte.
TEST(ActuatorRequests, ValuesThatDoNotFitOneByteAreRefused) {
  // 4294967296 is 2 to the 32nd: cut to 32 bits before the range check it would pass as 0.
  for (const char* value : {"300", "-1", "abc", "", "1,5", "4294967296"}) {
    // A fresh string for each value, so that the reason left by one refusal cannot satisfy the
    // check of the next.
    std::string refusal;
    EXPECT_FALSE(ActuatorRequest(100, "Желаемые обороты ХХ", Command::ActuatorSet, value, &refusal))
        << value;
    EXPECT_FALSE(refusal.empty()) << value;
  }
  std::string refusal;
  // The result is ignored here; only the wording of the reason matters, with the typed text quoted
  // in it.
  ActuatorRequest(100, "Желаемые обороты ХХ", Command::ActuatorSet, "x1", &refusal);
  EXPECT_EQ(refusal, "'x1' is not a valid integer value");
}

// Which keys write something for the chosen item, by the item and not by what the value box
// holds; the panel disables the others while the item is chosen.
TEST(ActuatorRequests, KeysThatWriteNothingForTheChosenItem) {
  namespace C = Command;
  struct Case {
    std::int32_t type;
    const char* item;
    std::array<bool, 5> writes;  // on, off, return, set, query
  };
  for (const Case& c : {
           Case{100, "Желаемое положение регулятора ХХ", {false, false, true, true, true}},
           Case{110, "Желаемые обороты ХХ", {false, false, true, true, true}},
           Case{100, "Коэффициент коррекции СО", {false, false, true, true, true}},
           Case{100, "Управление реле бензонасоса", {true, true, true, false, false}},
           Case{109, "Управление катушкой зажигания 3-го цилиндра", {true, true, true, false, false}},
           Case{1595, "Управление клапаном масла", {true, true, true, false, false}},
           Case{140, "Звуковой сигнал", {true, false, false, false, false}},
           // An item of another family, none at all, a type without actuators.
           Case{108, "Управление клапанном продувки адсорбера", {false, false, false, false, false}},
           Case{100, "", {false, false, false, false, false}},
           Case{140, "", {false, false, false, false, false}},
           Case{103, "Управление реле бензонасоса", {false, false, false, false, false}},
       }) {
    // The order must stay that of Case::writes, since index k pairs a key with its expected flag.
    const std::array<std::uint8_t, 5> keys = {C::ActuatorOn, C::ActuatorOff, C::ActuatorReturn,
                                              C::ActuatorSet, C::ActuatorQuery};
    for (std::size_t k = 0; k < keys.size(); ++k) {
      EXPECT_EQ(ActuatorKeyWrites(ProfileOf(c.type), c.item, keys[k]), c.writes[k])
          << c.type << " " << c.item << " key " << int(keys[k]);
      // A key that writes for the item makes its request of a value that fits; one that does
      // not makes none of any value.
      for (const char* value : {"80", ""}) {
        // The one pairing where the two functions differ by design: the set key counts as writing
        // for a regulator, yet an empty value is refused, so there is no request to expect.
        if (c.writes[k] && keys[k] == C::ActuatorSet && value[0] == '\0') continue;
        EXPECT_EQ(ActuatorRequest(c.type, c.item, keys[k], value).has_value(), c.writes[k])
            << c.type << " " << c.item << " key " << int(keys[k]) << " value " << value;
      }
    }
  }
}

// Every actuator the window offers for a type has a request for the keys it shows.
TEST(ActuatorRequests, EveryOfferedSwitchableActuatorCanBeSwitchedOn) {
  for (std::int32_t type : {100, 101, 102, 105, 106, 107, 108, 109, 110, 111, 140, 1524, 1529, 1595}) {
    for (const std::string& item : ConfigureEcuModes(type).actuatorItems) {
      // rfind from position 0 tests for a prefix. The CO coefficient is a regulator too but lacks
      // that prefix, so it is named in full.
      const bool regulator = item.rfind("Желаем", 0) == 0 || item == "Коэффициент коррекции СО";
      // A regulator has no on request, and its query needs no value, so the empty value below
      // suits both kinds.
      const std::uint8_t command = regulator ? Command::ActuatorQuery : Command::ActuatorOn;
      EXPECT_TRUE(ActuatorRequest(type, item, command, "").has_value()) << type << " " << item;
    }
  }
}

}  // namespace
}  // namespace kovir
