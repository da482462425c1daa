#include "diagnostics/views/configuration_options.h"

#include <array>
#include <cmath>

#include "diagnostics/engine/ecu_profile.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

using Editor = ConfigurationEditor;

// The value lists of the cluster 1680, item index 0 first: the index is what the cluster
// reports and what a write sends.
constexpr std::array<std::string_view, 2> MileageUnits = {"КМ", "Мили"};
constexpr std::array<std::string_view, 4> ConsumptionUnits = {"Литр", "Галлон UK", "Галлон US",
                                                              "Зарезервированно"};
constexpr std::array<std::string_view, 4> TripComputers = {
    "Без БК", "БК объем / пробег", "БК пробег / объем", "Не используется"};
constexpr std::array<std::string_view, 2> ActiveOrNot = {"Активно", "Неактивно"};
constexpr std::array<std::string_view, 4> FreeshiftKinds = {
    "Без функции Freeshift", "С функцией Freeshift но без индикации",
    "С функцией Freeshift и с индикацией", "Не используется"};
constexpr std::array<std::string_view, 4> OutsideTemperatureKinds = {
    "Без контроля внешней температуры", "Индикация внешней температуры",
    "Измерение внешней температуры", "Индикация и измерение внешней температуры"};

constexpr std::span<const std::string_view> NoItems{};

constexpr std::array<ConfigurationOption, 23> Options = {{
    {140, "Конфигурация работы с автономной сиреной", 0, Editor::OnOff, NoItems},
    {140, "Конфигурация авторазблокировки дверей при выключении зажигания", 1, Editor::OnOff,
     NoItems},
    {143, "Включение плафона после выключении зажигания", 0, Editor::OnOff, NoItems},
    {143, "Авто разблокировка дверей после выключении зажигания", 1, Editor::OnOff, NoItems},
    {143, "Режим ступенчатой разблокировки дверей", 2, Editor::OnOff, NoItems},
    {143, "Режим автоматического опускания/поднимания стекол", 3, Editor::OnOff, NoItems},
    {143, "Задержка стеклоочистителей после омывателя", 4, Editor::RoundedNumber, NoItems},
    {143, "Задержка выключения плафона освещения", 5, Editor::Number, NoItems},
    {143, "Задержка включения режима энергосбережения", 6, Editor::Number, NoItems},
    {161, "Размер колес", -1, Editor::DecoderFilled, NoItems},
    {1641, "Функция \"вежливый поворотник\"", 0, Editor::OnOff, NoItems},
    {1641, "Автоматический задний дворник при движении назад", 1, Editor::OnOff, NoItems},
    {1680, "Единица измерения пробега", 0, Editor::List, MileageUnits},
    {1680, "Единица измерения расхода", 1, Editor::List, ConsumptionUnits},
    {1680, "Наличие и тип бортового компьютера", 2, Editor::List, TripComputers},
    {1680, "Предупреждение о непристегнутом ремне безопасности", 3, Editor::List, ActiveOrNot},
    {1680, "Предупреждение о превышение скорости", 4, Editor::List, ActiveOrNot},
    {1680, "Функция Freeshift", 5, Editor::List, FreeshiftKinds},
    {1680, "Индикация часов", 6, Editor::List, ActiveOrNot},
    {1680, "Внешняя температура", 7, Editor::List, OutsideTemperatureKinds},
    {1680, "Подсветка панели приборов в дневном режиме", 8, Editor::List, ActiveOrNot},
    {1680, "Предупреждение о давлении масла", 9, Editor::Hundredfold, NoItems},
    {1680, "Подсветка Ambilight", 10, Editor::List, ActiveOrNot},
}};

// The nearest integer, halves to even, kept as a float: a value beyond the 64-bit range is
// whole already, so nothing is ever converted to an integer that cannot hold it.
long double RoundedToInteger(long double value) {
  constexpr long double WholeFrom = 4611686018427387904.0L;  // 2^62
  if (std::fabs(value) >= WholeFrom) return value;
  return static_cast<long double>(Round(value));
}

// The item a reported entry selects: -1 (none) unless its rounded value is an index of the list.
int ListIndexOf(long double entry, std::size_t itemCount) {
  if (!std::isfinite(entry)) return -1;
  const long double rounded = RoundedToInteger(entry);
  if (rounded < 0 || rounded >= static_cast<long double>(itemCount)) return -1;
  return static_cast<int>(rounded);
}

}  // namespace

std::span<const ConfigurationOption> ConfigurationOptions() { return Options; }

const ConfigurationOption* FindConfigurationOption(std::int32_t ecuType, std::string_view text) {
  for (const ConfigurationOption& option : Options) {
    if (option.ecuType == ecuType && option.text == text) return &option;
  }
  return nullptr;
}

ConfigurationReadBack ReadBackConfiguration(std::int32_t ecuType, std::string_view option,
                                            std::span<const double> configValues,
                                            std::uint8_t& configValuesReady,
                                            char decimalSeparator) {
  configValuesReady = 0;
  ConfigurationReadBack readBack;
  const ConfigurationOption* chosen = FindConfigurationOption(ecuType, option);
  if (chosen == nullptr || chosen->entry < 0 ||
      static_cast<std::size_t>(chosen->entry) >= configValues.size()) {
    return readBack;
  }
  const long double entry = configValues[static_cast<std::size_t>(chosen->entry)];
  switch (chosen->editor) {
    case Editor::OnOff:
      // Anything but 0 or 1 does not fit the radio buttons: they keep what they show.
      if (entry == 0) readBack.switchedOn = false;
      if (entry == 1) readBack.switchedOn = true;
      break;
    case Editor::RoundedNumber:
      if (std::isfinite(entry)) {
        readBack.valueText = FormatGeneral(RoundedToInteger(entry), decimalSeparator);
      }
      break;
    case Editor::Number:
      readBack.valueText = FormatGeneral(entry, decimalSeparator);
      break;
    case Editor::Hundredfold:
      readBack.valueText = FormatGeneral(entry * 100, decimalSeparator);
      break;
    case Editor::List:
      readBack.listIndex = ListIndexOf(entry, chosen->listItems.size());
      break;
    case Editor::DecoderFilled:
      break;
  }
  return readBack;
}

ConfigurationEditorSwitch SwitchConfigurationEditor(std::int32_t ecuType,
                                                    std::string_view option) {
  ConfigurationEditorSwitch editors;
  const ConfigurationOption* chosen = FindConfigurationOption(ecuType, option);
  if (chosen == nullptr) return editors;
  const ConfigurationSet set = ProfileOf(ecuType).configuration;
  if (set == ConfigurationSet::ComfortUnit) {
    const bool onOff = chosen->editor == Editor::OnOff;
    editors.valueEditorVisible = !onOff;
    editors.onOffChoiceVisible = onOff;
  } else if (set == ConfigurationSet::InstrumentCluster) {
    const bool valueBox = chosen->editor == Editor::Hundredfold;
    editors.valueEditorVisible = valueBox;
    editors.valueListVisible = !valueBox;
    // The oil-pressure warning keeps the hidden list's items.
    if (!valueBox) editors.listItems = chosen->listItems;
  }
  return editors;
}

}  // namespace kovir
