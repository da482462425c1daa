/*
 * Pins down the bytes that configuration and identification requests carry, for chosen types and
 * for the whole catalogue. Most tests build a ConfigurationChoice with Option, pass it to
 * ConfigurationRequest and compare the result in two spellings: testing::Plain, whose blanks must
 * match too, and testing::Adapter, where "DD:" is followed by the byte count and then the bytes
 * without blanks. Two tests also walk the rows of EcuProfiles, so an option added to the catalogue
 * is checked without a new case. The identification test feeds simulated answers back through
 * Chain to follow the order of the requests.
 */
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/panel_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/session.h"
#include "testing/spelled_choice.h"

namespace kovir {
namespace {

// Leaves both radio buttons off, so a test of a switch option has to set switchedOn or switchedOff
// itself. The texts are copied into the choice, so a pointer into a temporary string only has to
// live through the call.
ConfigurationChoice Option(const char* option, const char* value = "", const char* item = "") {
  ConfigurationChoice choice;
  choice.option = option;
  choice.value = value;
  choice.listItem = item;
  return choice;
}

// The expected bytes fix the scale and byte order of each value. For type 143 a delay of 3 becomes
// 300, 0x012C, sent low byte first as 2C 01, and 655 becomes 65500, 0xFFDC, sent as DC FF. The
// value 25 goes as the single byte 02, a tenth of it with the half dropped. "1800,5" gives 80
// where "1800" gives 7F, so the fraction counts and is read with the ',' passed as the decimal
// separator.
TEST(ConfigurationRequests, ValueBoxOptions) {
  struct Case {
    std::int32_t type;
    ConfigurationChoice choice;
    const char* plain;
    const char* adapter;
  };
  for (const Case& c : {
           Case{143, Option("Задержка выключения плафона освещения", "3"), "31 01 00 03 2C 01",
                "DD:06:310100032C01"},
           Case{143, Option("Задержка включения режима энергосбережения", "655"),
                "31 01 00 04 DC FF", "DD:06:31010004DCFF"},
           Case{143, Option("Задержка стеклоочистителей после омывателя", "25"), "31 01 00 01 02",
                "DD:05:3101000102"},
           Case{161, Option("Размер колес", "1800"), "3B 01 7F", "DD:03:3B017F"},
           Case{161, Option("Размер колес", "1850"), "3B 01 BE", "DD:03:3B01BE"},
           Case{161, Option("Размер колес", "1800,5"), "3B 01 80", "DD:03:3B0180"},
           Case{1680, Option("Предупреждение о давлении масла", "50"), "2E 01 19 00",
                "DD:04:2E011900"},
           Case{1680, Option("Единица измерения расхода", "", "Галлон UK"), "2E 01 05 01",
                "DD:04:2E010501"},
           Case{1680, Option("Внешняя температура", "", "Индикация и измерение внешней температуры"),
                "2E 01 22 03", "DD:04:2E012203"},
       }) {
    const auto request = ConfigurationRequest(c.type, Command::ConfigurationWrite, c.choice, ',');
    ASSERT_TRUE(request.has_value()) << c.choice.option << " " << c.choice.value;
    EXPECT_EQ(testing::Plain(request), c.plain) << c.choice.option;
    EXPECT_EQ(testing::Adapter(request), c.adapter) << c.choice.option;
  }
}

// Several limits follow from the width of the value: 656 times 100 is 65600, above the 65535 that
// two bytes hold, and a tenth of 2560 is 256, one more than a byte holds. Text that is no number
// and an empty box are refused in the same way as a number out of range.
TEST(ConfigurationRequests, ValuesThatDoNotFitTheRequestAreRefused) {
  struct Case {
    std::int32_t type;
    ConfigurationChoice choice;
  };
  for (const Case& c : {Case{143, Option("Задержка выключения плафона освещения", "656")},
                        Case{143, Option("Задержка выключения плафона освещения", "-1")},
                        Case{143, Option("Задержка стеклоочистителей после омывателя", "2560")},
                        Case{161, Option("Размер колес", "1699")},
                        Case{161, Option("Размер колес", "1902")},
                        Case{161, Option("Размер колес", "big")},
                        Case{1680, Option("Предупреждение о давлении масла", "25600")},
                        Case{1680, Option("Предупреждение о давлении масла", "")}}) {
    // Declared inside the loop so that each case starts with an empty text; a message left by an
    // earlier case would otherwise hide a missing one.
    std::string refusal;
    EXPECT_FALSE(ConfigurationRequest(c.type, Command::ConfigurationWrite, c.choice, ',', &refusal))
        << c.choice.option << " " << c.choice.value;
    EXPECT_FALSE(refusal.empty()) << c.choice.option << " " << c.choice.value;
  }
}

// With neither button set there is nothing to write, so the first request must be absent. The byte
// for "on" belongs to the option, not to switches in general: 80 for the option of type 1641, 0F
// for the one of type 140.
TEST(ConfigurationRequests, SwitchOptionsFollowTheRadioButtons) {
  ConfigurationChoice choice = Option("Функция \"вежливый поворотник\"");
  EXPECT_FALSE(ConfigurationRequest(1641, Command::ConfigurationWrite, choice, ','));
  choice.switchedOn = true;
  EXPECT_EQ(testing::Plain(ConfigurationRequest(
                1641, Command::ConfigurationWrite, choice, ',')),
            "3B2F80");
  // The two buttons are independent flags in the choice, so the first is cleared by hand to keep
  // only one of them set.
  choice.switchedOn = false;
  choice.switchedOff = true;
  EXPECT_EQ(testing::Adapter(ConfigurationRequest(1641, Command::ConfigurationWrite, choice, ',')),
            "DD:03:3B2F00");
  choice = Option("Конфигурация работы с автономной сиреной");
  choice.switchedOn = true;
  EXPECT_EQ(testing::Plain(ConfigurationRequest(140, Command::ConfigurationWrite, choice, ',')), "3B 31 0F");
}

// An empty choice is enough to read type 140 but not type 1680, whose read request depends on the
// option. Resets go through with an empty choice, and type 190 checks the case of a type that has
// neither an idle request nor a hard reset.
TEST(ConfigurationRequests, ReadsIdleRequestsAndResets) {
  EXPECT_EQ(testing::Plain(ConfigurationRequest(140, Command::ConfigurationRead, {}, ',')), "21 30");
  EXPECT_EQ(testing::Adapter(ConfigurationRequest(1680, Command::ConfigurationRead,
                                 Option("Подсветка Ambilight"), ',')),
            "DD:03:22011B");
  EXPECT_FALSE(ConfigurationRequest(1680, Command::ConfigurationRead, {}, ','));
  EXPECT_EQ(testing::Plain(ConfigurationIdleRequest(143)), "220001");
  EXPECT_EQ(testing::Adapter(ConfigurationIdleRequest(143)), "DD:03:220001");
  EXPECT_EQ(testing::Plain(ConfigurationIdleRequest(192)), "22 02 00");
  EXPECT_FALSE(ConfigurationIdleRequest(190));
  EXPECT_EQ(
      testing::Adapter(ConfigurationRequest(1680, Command::SoftReset, {}, ',')),
      "DD:02:1103");
  EXPECT_EQ(testing::Plain(ConfigurationRequest(191, Command::HardReset, {}, ',')), "1190");
  EXPECT_EQ(testing::Plain(ConfigurationRequest(192, Command::ResetWithLearning, {}, ',')), "1191");
  EXPECT_FALSE(ConfigurationRequest(190, Command::HardReset, {}, ','));
}

// Every option the window offers can be read, whichever type offers it.
TEST(ConfigurationRequests, EveryOfferedOptionCanBeRead) {
  // Counts the options visited, because the loops would pass without checking anything if the
  // catalogue or its option lists were empty.
  int offered = 0;
  for (const EcuProfile& row : EcuProfiles()) {
    for (const std::string& option : ConfigureEcuModes(row).configurationOptions) {
      ++offered;
      ConfigurationChoice choice;
      choice.option = option;
      EXPECT_TRUE(ConfigurationRequest(row, Command::ConfigurationRead, choice, ','))
          << row.type << " " << option;
    }
  }
  EXPECT_GT(offered, 0);
}

// Which keys of the configuration panel write something for the chosen option, whatever its
// editor holds; the panel disables the others while it is so.
TEST(ConfigurationRequests, KeysThatWriteNothingForTheChosenOption) {
  namespace C = Command;
  struct Case {
    std::int32_t type;
    const char* option;
    std::array<bool, 5> writes;  // read, write, soft reset, hard reset, with learning
  };
  // The cases separate what a key depends on. Type 1680 keeps its soft reset with no option, and
  // also with an option that belongs to type 143, while read and write go dead in both cases; type
  // 140 can still be read with no option chosen.
  for (const Case& c : {
           Case{143, "Режим ступенчатой разблокировки дверей", {true, true, false, false, false}},
           Case{143, "", {false, false, false, false, false}},
           Case{140, "", {true, false, false, false, false}},
           Case{140, "Конфигурация работы с автономной сиреной", {true, true, false, false, false}},
           Case{1680, "Подсветка Ambilight", {true, true, true, false, false}},
           Case{1680, "", {false, false, true, false, false}},
           Case{161, "Размер колес", {true, true, false, false, false}},
           Case{191, "", {false, false, true, true, true}},
           Case{190, "", {false, false, false, false, false}},
           Case{1680, "Режим ступенчатой разблокировки дверей", {false, false, true, false, false}},
       }) {
    const std::array<std::uint8_t, 5> keys = {C::ConfigurationRead, C::ConfigurationWrite,
                                              C::SoftReset, C::HardReset, C::ResetWithLearning};
    // The index ties keys[k] to writes[k], so the order of the keys must stay that of the columns
    // in Case.
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // The key is printed through int because a std::uint8_t would be streamed as a character.
      EXPECT_EQ(ConfigurationKeyWrites(ProfileOf(c.type), keys[k], c.option), c.writes[k])
          << c.type << " " << c.option << " key " << int(keys[k]);
    }
  }
  // Every option offered is written with some value of its editor.
  for (const EcuProfile& row : EcuProfiles()) {
    const EcuModeProfile modes = ConfigureEcuModes(row);
    for (const std::string& option : modes.configurationOptions) {
      EXPECT_TRUE(ConfigurationKeyWrites(row, C::ConfigurationWrite, option)) << row.type;
      const ConfigurationOption* found = FindConfigurationOption(row, option);
      ASSERT_NE(found, nullptr) << row.type << " " << option;
      // The editor kind of an option is not asked; one candidate for each kind is tried and a
      // single accepted one is enough. Two numbers are needed because ranges differ: "1800" suits
      // the wheel size of type 161 but exceeds the delays of type 143, which "1" fits. An option
      // with a new kind of editor or another range may need a further candidate here.
      std::vector<ConfigurationChoice> choices;
      ConfigurationChoice on = Option(option.c_str());
      on.switchedOn = true;
      choices.push_back(on);
      choices.push_back(Option(option.c_str(), "1800"));
      choices.push_back(Option(option.c_str(), "1"));
      for (std::string_view item : found->listItems) {
        choices.push_back(Option(option.c_str(), "", std::string(item).c_str()));
      }
      EXPECT_TRUE(std::any_of(choices.begin(), choices.end(), [&](const ConfigurationChoice& choice) {
        return ConfigurationRequest(row, C::ConfigurationWrite, choice, ',').has_value();
      })) << row.type << " " << option;
    }
  }
}

// Plays the ECU for the given number of steps and returns the requests in the order they were
// asked. The parameters describe the positive answer: its service byte, and whether the option is
// echoed in byte 2 or in byte 1.
std::vector<std::string> Chain(std::int32_t type, std::uint8_t service, bool optionInByte2,
                               int steps) {
  std::vector<std::string> requests;
  std::array<std::uint8_t, 3> answer{0x7F, 0x00, 0x00};  // a negative answer starts the chain
  for (int i = 0; i < steps; ++i) {
    const auto request = IdentificationRequest(type, answer);
    requests.push_back(testing::Plain(request));
    // The ECU answers the request it was sent.
    const std::string& plain = testing::Plain(request);
    // Takes the option from the last two characters of the request, so "22 00 91" gives 0x91. The
    // text must end in two hexadecimal digits, otherwise the conversion throws.
    const auto option = static_cast<std::uint8_t>(std::stoi(plain.substr(plain.size() - 2), nullptr, 16));
    // For option 0x91, service 0x62 with the option in byte 2 gives 62 00 91, and service 0x5A
    // with it in byte 1 gives 5A 91 00. The unused byte stays zero.
    answer = {service, optionInByte2 ? std::uint8_t{0x00} : option, optionInByte2 ? option : std::uint8_t{0x00}};
  }
  return requests;
}

// Each of these chains has eight requests, so nine steps are run: the ninth must be the first
// request again.
TEST(IdentificationRequests, ChainsRunRoundWhileThePanelIsShown) {
  EXPECT_EQ(Chain(108, 0x62, true, 9),
            (std::vector<std::string>{"22 00 90", "22 00 91", "22 00 92", "22 00 94", "22 00 97",
                                      "22 00 98", "22 00 99", "22 00 9A", "22 00 90"}));
  EXPECT_EQ(Chain(100, 0x5A, false, 9),
            (std::vector<std::string>{"1A 90", "1A 91", "1A 92", "1A 94", "1A 97", "1A 98",
                                      "1A 99", "1A 9A", "1A 90"}));
  EXPECT_EQ(Chain(1500, 0x5A, false, 9),
            (std::vector<std::string>{"1A 90", "1A 91", "1A 92", "1A 93", "1A 94", "1A 95",
                                      "1A 97", "1A 99", "1A 90"}));
  // One answer, three outcomes: type 140 expects it and moves on to its next request, type 108
  // does not and starts again from 22 00 90, and type 1600 has no chain and gives nothing.
  const std::array<std::uint8_t, 3> body{0x5A, 0x80, 0x00};
  EXPECT_EQ(testing::Plain(IdentificationRequest(140, body)), "21 20");
  EXPECT_EQ(testing::Adapter(IdentificationRequest(140, body)), "DD:02:2120");
  EXPECT_EQ(testing::Adapter(IdentificationRequest(108, body)), "DD:03:220090");
  EXPECT_FALSE(IdentificationRequest(1600, body));
}

}  // namespace
}  // namespace kovir
