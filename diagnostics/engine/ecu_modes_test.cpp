/*
 * Checks the mode profile that ConfigureEcuModes builds for a type number: captions, visible
 * panels and keys, actuator items and configuration options. Most tests take sample types and
 * compare fields with literal values, streaming the type into the failure message where they loop.
 * One test instead walks a whole range of numbers and holds the visible reset keys against
 * ConfigurationRequest, so that the profile and the request builder cannot drift apart. Each call
 * yields a separate profile, and no test needs set-up by another.
 */
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_modes.h"

#include <gtest/gtest.h>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/session.h"

namespace kovir {
namespace {

// The autodetection types must switch off even the two reading modes, errors and parameters,
// besides having no rows to poll.
TEST(EcuModes, AutodetectionTypesOfferNoModeAndPollNothing) {
  for (std::int32_t type : {117, 118, 119}) {
    const auto profile = ConfigureEcuModes(type);
    EXPECT_EQ(profile.autodetectMode, 1) << type;
    EXPECT_FALSE(profile.readErrorsVisible);
    EXPECT_FALSE(profile.readParametersVisible);
    EXPECT_FALSE(profile.readIdentificationVisible);
    EXPECT_FALSE(profile.additionalModesVisible);
    EXPECT_EQ(profile.paramCount, 0);
  }
  // The counter-check: an ordinary engine type must not carry the autodetection mark.
  EXPECT_EQ(ConfigureEcuModes(100).autodetectMode, 0);
}

// Three sources of the caption are covered: the catalogue name, the bare number where there is no
// name, and the user's own record.
TEST(EcuModes, CaptionIsTheCatalogueNameOrTheTypeNumber) {
  EXPECT_EQ(ConfigureEcuModes(100).ecuCaption, "ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
  EXPECT_EQ(ConfigureEcuModes(203).ecuCaption, "ЭБУ: 203");
  EXPECT_EQ(ConfigureEcuModes(2500).ecuCaption, "ЭБУ: 2500");
  TRecordUserECU user;
  user.name = "Мой блок";
  // The record goes in by pointer as an optional second argument; its name is appended to the
  // fixed text for a user-defined unit.
  const auto profile = ConfigureEcuModes(999, &user);
  EXPECT_EQ(profile.ecuCaption, "ЭБУ: Пользовательский блок - Мой блок");
  EXPECT_FALSE(profile.readIdentificationVisible);
  EXPECT_FALSE(profile.additionalModesVisible);
  EXPECT_TRUE(profile.readErrorsVisible);
}

// Types without the panel must report zero rows as well as a hidden panel. 1530 is among them
// although 1529 and 1580 carry the Hyundai set-up.
TEST(EcuModes, IdentificationPanelPerType) {
  struct Case {
    std::int32_t type;
    bool offered;
    int rows;
    const char* firstCaption;
  };
  for (const Case& c : {Case{100, true, 8, "VIN(Vehicle Identification Number):"},
                        Case{111, true, 8, "VIN(Vehicle Identification Number):"},
                        Case{140, true, 5, "Идентификационные данные:"},
                        Case{1500, true, 8, "Идентификационный номер автомобиля:"},
                        Case{1599, true, 8, "Идентификационный номер автомобиля:"},
                        Case{1530, false, 0, ""}, Case{112, false, 0, ""},
                        Case{161, false, 0, ""}, Case{192, false, 0, ""}}) {
    const auto profile = ConfigureEcuModes(c.type);
    EXPECT_EQ(profile.readIdentificationVisible, c.offered) << c.type;
    EXPECT_EQ(profile.identificationRows, c.rows) << c.type;
    // Caption 0 is read even where rows is 0, so an unused caption has to exist and be empty.
    EXPECT_EQ(profile.identificationCaptions[0], c.firstCaption) << c.type;
  }
  // Index 4 is the last of the five rows of type 140, which shows that the list is filled to its
  // end.
  EXPECT_EQ(ConfigureEcuModes(140).identificationCaptions[4],
            "Идентификатор пульта ДУ 4 записанного в EEPROM:");
  EXPECT_EQ(ConfigureEcuModes(1520).identificationCaptions[7], "Дата подготовки ПЗУ:");
}

// The item count and the last item together pin down a list without spelling it out: 100 ends
// after 10 items, 102 after 13.
TEST(EcuModes, ActuatorBoxPerType) {
  struct Case {
    std::int32_t type;
    ActuatorControls controls;
    std::size_t items;
    const char* lastItem;
  };
  for (const Case& c :
       {Case{100, ActuatorControls::Full, 10, "Коэффициент коррекции СО"},
        Case{102, ActuatorControls::Full, 13, "Желаемые обороты ХХ"},
        Case{103, ActuatorControls::None, 0, ""},
        Case{106, ActuatorControls::Full, 17, "Желаемые обороты ХХ"},
        Case{110, ActuatorControls::Full, 15, "Желаемые обороты ХХ"},
        Case{140, ActuatorControls::OnOff, 8, "Звуковой сигнал"},
        Case{1529, ActuatorControls::OnOffReturn, 15, "Управление клапанном продувки адсорбера"},
        Case{1595, ActuatorControls::OnOffReturn, 15, "Управление клапанном продувки адсорбера"},
        Case{1600, ActuatorControls::None, 0, ""}}) {
    const auto profile = ConfigureEcuModes(c.type);
    EXPECT_EQ(profile.actuatorControls, c.controls) << c.type;
    // ASSERT rather than EXPECT: a wrong size leaves the test here, before back() could be called
    // on an empty list.
    ASSERT_EQ(profile.actuatorItems.size(), c.items) << c.type;
    if (c.items > 0) {
      EXPECT_EQ(profile.actuatorItems.back(), c.lastItem) << c.type;
    }
  }
  EXPECT_EQ(ConfigureEcuModes(108).actuatorItems[7], "Управление катушкой зажигания 4-го цилиндра");
}

// Both flags are expected to agree for every type tried, either both set or both clear.
TEST(EcuModes, AnalysisAndMeasurementKeys) {
  for (std::int32_t type : {100, 103, 111, 200, 205, 303, 500, 1307, 1529, 1580, 2101}) {
    const auto profile = ConfigureEcuModes(type);
    EXPECT_TRUE(profile.analysisKeysVisible) << type;
    EXPECT_TRUE(profile.analysisCapable) << type;
  }
  // 305 and 1579 are no types: a number takes nothing from the types around it.
  for (std::int32_t type : {112, 120, 305, 1308, 1530, 1579, 1705, 2102, 999}) {
    const auto profile = ConfigureEcuModes(type);
    EXPECT_FALSE(profile.analysisKeysVisible) << type;
    EXPECT_FALSE(profile.analysisCapable) << type;
  }
}

// The editors shown follow from the options: on/off options call for the choice, numeric ones for
// the value editor.
TEST(EcuModes, ConfigurationPanelPerType) {
  const auto body = ConfigureEcuModes(140);
  EXPECT_TRUE(body.configurationVisible);
  EXPECT_EQ(body.configurationOptions.size(), 2u);
  EXPECT_TRUE(body.onOffChoiceVisible);
  EXPECT_FALSE(body.valueEditorVisible);

  const auto abs = ConfigureEcuModes(161);
  EXPECT_EQ(abs.configurationOptions, (std::vector<std::string>{"Размер колес"}));
  EXPECT_TRUE(abs.valueEditorVisible);
  EXPECT_FALSE(abs.onOffChoiceVisible);
  EXPECT_FALSE(abs.resetGroupVisible);
  EXPECT_TRUE(abs.additionalModesVisible);

  // Type 143 mixes four on/off options with three numeric ones, so both editors are shown.
  EXPECT_EQ(ConfigureEcuModes(143).configurationOptions.size(), 7u);
  EXPECT_TRUE(ConfigureEcuModes(143).valueEditorVisible);
  EXPECT_TRUE(ConfigureEcuModes(143).onOffChoiceVisible);
  EXPECT_EQ(ConfigureEcuModes(1641).configurationOptions[0], "Функция \"вежливый поворотник\"");
  // Ten of the eleven options of 1680 pick from a list, hence the value list.
  EXPECT_TRUE(ConfigureEcuModes(1680).valueListVisible);
  EXPECT_EQ(ConfigureEcuModes(1680).configurationOptions.size(), 11u);
}

TEST(EcuModes, ClusterTypesOfferTheThreeResets) {
  const auto cluster = ConfigureEcuModes(191);
  EXPECT_FALSE(cluster.configurationVisible);
  EXPECT_TRUE(cluster.hardResetVisible);
  EXPECT_TRUE(cluster.learningVisible);
  EXPECT_EQ(cluster.learningCaption, "Обучение электроники");
  EXPECT_FALSE(cluster.readIdentificationVisible);
  EXPECT_FALSE(cluster.readIdentificationEnabled);
}

// A reset key is shown only where the type has its request: pressed elsewhere it would send
// nothing the unit understands (the cluster 190 and the body unit 143 among them).
TEST(EcuModes, EveryResetKeyShownHasItsRequest) {
  int shown = 0;
  for (std::int32_t type = 1; type <= 3000; ++type) {
    // Numbers without a catalogue name are skipped, so the test speaks for named types only.
    if (GetEcuName(type).empty()) continue;
    const EcuModeProfile profile = ConfigureEcuModes(type);
    const std::pair<bool, std::uint8_t> keys[] = {{profile.softResetVisible, Command::SoftReset},
                                                  {profile.hardResetVisible, Command::HardReset},
                                                  {profile.learningVisible, Command::ResetWithLearning}};
    for (const auto& [visible, command] : keys) {
      const bool request = ConfigurationRequest(type, command, ConfigurationChoice{}, ',').has_value();
      // Equality checks both directions: a key without a request fails, and so does a request
      // whose key is hidden.
      EXPECT_EQ(visible, request) << "type " << type << ", command " << int{command};
      shown += visible ? 1 : 0;
    }
  }
  // Without this the loop would also pass if no key were ever shown.
  EXPECT_GT(shown, 0);
  EXPECT_FALSE(ConfigureEcuModes(143).softResetVisible);
  EXPECT_FALSE(ConfigureEcuModes(190).hardResetVisible);
}

// Every set-up is complete: a type chosen after another shows nothing of the first.
TEST(EcuModes, NothingOfAnEarlierTypeIsLeftOver) {
  const auto body = ConfigureEcuModes(143);
  EXPECT_FALSE(body.hardResetVisible);
  EXPECT_FALSE(body.learningVisible);
  // The default caption, unlike the one that the cluster 191 sets.
  EXPECT_EQ(body.learningCaption, "СБРОС С ОБУЧЕНИЕМ");
  const auto plain = ConfigureEcuModes(120);
  EXPECT_FALSE(plain.configurationVisible);
  EXPECT_TRUE(plain.actuatorItems.empty());
  EXPECT_EQ(plain.identificationRows, 0);
  EXPECT_FALSE(plain.additionalModesVisible);
  EXPECT_TRUE(plain.resetGroupVisible);
}

// A number without catalogue rows, even a negative one, gives 0 and no failure.
TEST(EcuModes, ParameterCountComesFromTheCatalogue) {
  EXPECT_EQ(ConfigureEcuModes(100).paramCount, 88);
  EXPECT_EQ(ConfigureEcuModes(999).paramCount, 0);
  EXPECT_EQ(ConfigureEcuModes(-5).paramCount, 0);
}

}  // namespace
}  // namespace kovir
