/*
 * Tests how configuration values come into the panel's editors and which editors an option brings
 * up. Two parameterised suites run over the tables ReadBackCases and SwitchCases, whose rows hold
 * an ECU type, an option text and the expected outcome; an empty optional there means that the
 * control must be left as it is. ProfileOf supplies the profile row for the type number, and the
 * function under test gets that row together with the option. The plain tests pin an item's
 * wording, the decimal separator and the agreement between a row's options and its configured
 * modes.
 */
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/views/configuration_options.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_modes.h"

namespace kovir {
namespace {

// Values without a whole number to round to: the list cases expect no item for them, and the wiper
// delay leaves its box alone for NaN.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// One read-back: `value` is put at `entry`, which must stay below the 101 values the test
// allocates. An `expected` of {} demands that no editor changes.
struct ReadBackCase {
  const char* name;
  std::int32_t ecuType;
  const char* option;
  int entry;      // the entry set in the configuration values
  double value;
  ConfigurationReadBack expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadBackCase; without it a failure would dump the struct's bytes instead of the case name.
void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }

// This builder and the two below set one optional and leave the other two empty, so a case also
// fails when a second editor is touched.
ConfigurationReadBack OnOff(bool on) {
  ConfigurationReadBack readBack;
  readBack.switchedOn = on;
  return readBack;
}
ConfigurationReadBack Text(std::string text) {
  ConfigurationReadBack readBack;
  readBack.valueText = std::move(text);
  return readBack;
}
// An index of -1 is a value in its own right: it clears the selection, while an empty listIndex
// would keep the item shown.
ConfigurationReadBack Item(int index) {
  ConfigurationReadBack readBack;
  readBack.listIndex = index;
  return readBack;
}

// Worked values: the oil pressure is shown times 100, so 0.125 becomes "12,5". List indexes round
// first and are checked against the items afterwards: 1.6 becomes 2, which is past the two mileage
// items 0 and 1, hence -1, while -0.5 becomes 0 and still selects an item. The radio buttons react
// to 1 and 0 and ignore 2 or 0.5. The last four rows have no read-back for their option, yet the
// ready flag is cleared for them too.
const ReadBackCase ReadBackCases[] = {
    {"ConsumptionTwoIsGallonUs", 1680, "Единица измерения расхода", 1, 2, Item(2)},
    {"MileageMilesOne", 1680, "Единица измерения пробега", 0, 1, Item(1)},
    {"ListIndexRoundsHalfToEven", 1680, "Функция Freeshift", 5, 2.5, Item(2)},
    {"ListIndexRoundsHalfUpToEven", 1680, "Функция Freeshift", 5, 1.5, Item(2)},
    {"ListIndexPastTheItemsSelectsNothing", 1680, "Единица измерения пробега", 0, 2, Item(-1)},
    {"ListIndexRoundingPastTheItems", 1680, "Единица измерения пробега", 0, 1.6, Item(-1)},
    {"NegativeListIndexSelectsNothing", 1680, "Индикация часов", 6, -1, Item(-1)},
    {"HalfBelowZeroRoundsToItemZero", 1680, "Индикация часов", 6, -0.5, Item(0)},
    {"HugeListIndexSelectsNothing", 1680, "Внешняя температура", 7, 1e300, Item(-1)},
    {"NaNListIndexSelectsNothing", 1680, "Внешняя температура", 7, NaN, Item(-1)},
    {"InfiniteListIndexSelectsNothing", 1680, "Подсветка Ambilight", 10, Inf, Item(-1)},
    {"OilPressureTimesHundred", 1680, "Предупреждение о давлении масла", 9, 0.35, Text("35")},
    {"OilPressureFraction", 1680, "Предупреждение о давлении масла", 9, 0.125, Text("12,5")},
    {"WiperDelayRoundsHalfToEven", 143, "Задержка стеклоочистителей после омывателя", 4, 2.5,
     Text("2")},
    {"WiperDelayRoundsHalfUp", 143, "Задержка стеклоочистителей после омывателя", 4, 3.5,
     Text("4")},
    {"WiperDelayHugeStaysWhole", 143, "Задержка стеклоочистителей после омывателя", 4, 1e20,
     Text("1E20")},
    {"WiperDelayNaNLeavesTheBox", 143, "Задержка стеклоочистителей после омывателя", 4, NaN, {}},
    {"LightDelayAsNumber", 143, "Задержка выключения плафона освещения", 5, 1.5, Text("1,5")},
    {"EnergySavingDelayAsNumber", 143, "Задержка включения режима энергосбережения", 6, 30,
     Text("30")},
    {"SteppedUnlockOn", 143, "Режим ступенчатой разблокировки дверей", 2, 1, OnOff(true)},
    {"SteppedUnlockOff", 143, "Режим ступенчатой разблокировки дверей", 2, 0, OnOff(false)},
    {"SirenTwoLeavesTheButtons", 140, "Конфигурация работы с автономной сиреной", 0, 2, {}},
    {"SirenOn", 140, "Конфигурация работы с автономной сиреной", 0, 1, OnOff(true)},
    {"AutoUnlockOff", 140, "Конфигурация авторазблокировки дверей при выключении зажигания", 1,
     0, OnOff(false)},
    {"CourtesyIndicatorOn", 1641, "Функция \"вежливый поворотник\"", 0, 1, OnOff(true)},
    {"RearWiperHalfLeavesTheButtons", 1641, "Автоматический задний дворник при движении назад", 1,
     0.5, {}},
    {"WheelSizeIsTheDecodersOwn", 161, "Размер колес", 0, 1, {}},
    {"NoOptionSelected", 1680, "", 1, 2, {}},
    {"OptionOfAnotherType", 143, "Единица измерения расхода", 1, 2, {}},
    {"ResetOnlyTypes", 190, "", 0, 1, {}},
};

class ConfigurationReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ConfigurationReadBackTest, SelectedOptionsEntryComesIntoItsEditor) {
  const ReadBackCase& c = GetParam();
  // The fill has to come before the case's own entry is written, or it would overwrite c.value.
  // None of the expected texts or button states results from a 7, so reading a wrong entry fails
  // those cases.
  std::array<double, 101> values{};
  values.fill(7);  // the other entries must not be looked at
  values[static_cast<std::size_t>(c.entry)] = c.value;
  // Starts raised, so that the check below sees the call clear it.
  std::uint8_t ready = 1;
  const ConfigurationReadBack readBack =
      ReadBackConfiguration(ProfileOf(c.ecuType), c.option, values, ready, ',');
  EXPECT_EQ(ready, 0) << "a refresh is consumed once, whatever it shows";
  EXPECT_EQ(readBack.switchedOn, c.expected.switchedOn);
  EXPECT_EQ(readBack.valueText, c.expected.valueText);
  EXPECT_EQ(readBack.listIndex, c.expected.listIndex);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within the suite, which binds the `name` of each case.
INSTANTIATE_TEST_SUITE_P(Options, ConfigurationReadBackTest, ::testing::ValuesIn(ReadBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Complements the case ConsumptionTwoIsGallonUs, which checks only the index 2: here the item at
// that index is tied to its wording, so reordering the list is noticed.
TEST(ConfigurationReadBack, ConsumptionEntryTwoNamesGallonUs) {
  const ConfigurationOption* option = FindConfigurationOption(ProfileOf(1680), "Единица измерения расхода");
  // Both ASSERTs end the test early, since the lines after them dereference the option and index
  // its third item.
  ASSERT_NE(option, nullptr);
  ASSERT_EQ(option->listItems.size(), 4u);
  EXPECT_EQ(option->listItems[2], "Галлон US");
}

TEST(ConfigurationReadBack, PointSeparatorIsUsedWhereTheSettingsSaySo) {
  std::array<double, 11> values{};
  // Entry 5 is the light delay's, as in the case LightDelayAsNumber; 2.25 is exact in binary, so
  // the text has no rounding tail.
  values[5] = 2.25;
  std::uint8_t ready = 1;
  EXPECT_EQ(ReadBackConfiguration(ProfileOf(143), "Задержка выключения плафона освещения", values,
                                  ready, '.')
                .valueText,
            "2.25");
}

// Every type's options come in the order its set-up fills the option list: the row's options
// are the options its window offers, for every type.
TEST(ConfigurationOptions, EveryTypeListsTheOptionsOfItsSetUp) {
  for (const EcuProfile& row : EcuProfiles()) {
    std::vector<std::string> listed;
    for (const ConfigurationOption& option : row.configurationOptions) {
      listed.emplace_back(option.text);
    }
    // Vector equality compares count and order as well as the texts. EXPECT lets the loop go on to
    // the other types, and the type number in the message tells which one differs.
    EXPECT_EQ(listed, ConfigureEcuModes(row).configurationOptions) << row.type;
  }
}

// For the three visibilities, false demands that the control is hidden and nullopt that its
// visibility is not touched.
struct SwitchCase {
  const char* name;
  std::int32_t ecuType;
  const char* option;
  std::optional<bool> valueEditor;
  std::optional<bool> onOff;
  std::optional<bool> list;
  std::vector<std::string> items;  // the refill; none when empty
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// The body unit 143 swaps the value box and the radio buttons and leaves the list at nullopt; the
// cluster 1680 swaps the value box and the list and leaves the buttons at nullopt. The item texts
// are compared in order, because a read-back selects by index.
const SwitchCase SwitchCases[] = {
    {"BodyUnitSteppedUnlockShowsTheButtons", 143, "Режим ступенчатой разблокировки дверей", false,
     true, std::nullopt, {}},
    {"BodyUnitLightDelayShowsTheValueBox", 143, "Задержка выключения плафона освещения", true,
     false, std::nullopt, {}},
    {"BodyUnitWiperDelayShowsTheValueBox", 143, "Задержка стеклоочистителей после омывателя", true,
     false, std::nullopt, {}},
    {"ClusterFreeshiftRefillsTheList", 1680, "Функция Freeshift", false, std::nullopt, true,
     {"Без функции Freeshift", "С функцией Freeshift но без индикации",
      "С функцией Freeshift и с индикацией", "Не используется"}},
    {"ClusterMileageRefillsTheList", 1680, "Единица измерения пробега", false, std::nullopt, true,
     {"КМ", "Мили"}},
    {"ClusterOilPressureShowsTheValueBox", 1680, "Предупреждение о давлении масла", true,
     std::nullopt, false, {}},
    {"BodyUnit140KeepsItsEditors", 140, "Конфигурация работы с автономной сиреной", std::nullopt,
     std::nullopt, std::nullopt, {}},
    {"WheelSizeKeepsItsEditor", 161, "Размер колес", std::nullopt, std::nullopt, std::nullopt, {}},
    {"NoOptionChangesNothing", 1680, "", std::nullopt, std::nullopt, std::nullopt, {}},
};

class ConfigurationEditorSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ConfigurationEditorSwitchTest, ChosenOptionPicksItsEditor) {
  const SwitchCase& c = GetParam();
  const ConfigurationEditorSwitch editors = SwitchConfigurationEditor(ProfileOf(c.ecuType), c.option);
  EXPECT_EQ(editors.valueEditorVisible, c.valueEditor);
  EXPECT_EQ(editors.onOffChoiceVisible, c.onOff);
  EXPECT_EQ(editors.valueListVisible, c.list);
  // An empty `items` demands that no refill is given at all, which differs from a refill with an
  // empty list.
  if (c.items.empty()) {
    EXPECT_FALSE(editors.listItems.has_value());
  } else {
    // Stops the test before the optional is dereferenced, which would be undefined when it is
    // empty.
    ASSERT_TRUE(editors.listItems.has_value());
    // The items are string views, so they are copied into strings to be comparable with c.items.
    EXPECT_EQ(std::vector<std::string>(editors.listItems->begin(), editors.listItems->end()),
              c.items);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, ConfigurationEditorSwitchTest, ::testing::ValuesIn(SwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir
