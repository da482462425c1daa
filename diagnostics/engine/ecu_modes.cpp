#include "diagnostics/engine/ecu_modes.h"

#include <initializer_list>
#include <utility>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/session.h"

namespace kovir {

namespace {

using Range = std::pair<std::int32_t, std::int32_t>;

bool InRanges(std::int32_t type, std::initializer_list<Range> ranges) {
  for (const auto& [first, last] : ranges) {
    if (type >= first && type <= last) return true;
  }
  return false;
}

const std::array<std::string, 8> LadaEngineIdentification = {
    "VIN(Vehicle Identification Number):",
    "Заводской номер блока:",
    "Код блока управления по обозначению поставщика:",
    "Код ПО блока управления по обозначению поставщика:",
    "Условное наименование системы и тип двигателя:",
    "Код для запасных частей:",
    "Дата подготовки прошивки ПЗУ:",
    "Идентификационные данные согласно обозначению производ.:",
};

const std::array<std::string, 8> BodyUnitIdentification = {
    "Идентификационные данные:",
    "Идентификатор пульта ДУ 1 записанного в EEPROM:",
    "Идентификатор пульта ДУ 2 записанного в EEPROM:",
    "Идентификатор пульта ДУ 3 записанного в EEPROM:",
    "Идентификатор пульта ДУ 4 записанного в EEPROM:",
    "", "", "",
};

const std::array<std::string, 8> HyundaiIdentification = {
    "Идентификационный номер автомобиля:",
    "Заводской номер блока управления:",
    "Номер версии детали поставщика:",
    "Код блок управления:",
    "Код программного обеспечения:",
    "Версия программного обеспечения:",
    "Наименование системы и тип двигателя:",
    "Дата подготовки ПЗУ:",
};

// Actuators of the January 5.1 R-83.
const std::vector<std::string> January51Actuators = {
    "Управление форсунками",
    "Управление катушкой зажигания 1-го и 4-го цилиндра",
    "Управление катушкой зажигания 2-го и 3-го цилиндра",
    "Управление реле бензонасоса",
    "Управление реле вентилятора",
    "Управление реле кондиционера",
    "Управление лампой CE",
    "Желаемое положение регулятора ХХ",
    "Желаемые обороты ХХ",
    "Коэффициент коррекции СО",
};

const std::vector<std::string> January72Actuators = {
    "Управление форсункой 1-го цилиндра",
    "Управление форсункой 2-го цилиндра",
    "Управление форсункой 3-го цилиндра",
    "Управление форсункой 4-го цилиндра",
    "Управление катушкой зажигания 1-го и 4-го цилиндра",
    "Управление катушкой зажигания 2-го и 3-го цилиндра",
    "Управление реле бензонасоса",
    "Управление реле вентилятора",
    "Управление реле кондиционера",
    "Управление лампой CE",
    "Управление клапанном продувки адсорбера",
    "Желаемое положение регулятора ХХ",
    "Желаемые обороты ХХ",
};

// Four injectors and four ignition coils, the head of every list below.
const std::vector<std::string> InjectorsAndCoils = {
    "Управление форсункой 1-го цилиндра",
    "Управление форсункой 2-го цилиндра",
    "Управление форсункой 3-го цилиндра",
    "Управление форсункой 4-го цилиндра",
    "Управление катушкой зажигания 1-го цилиндра",
    "Управление катушкой зажигания 2-го цилиндра",
    "Управление катушкой зажигания 3-го цилиндра",
    "Управление катушкой зажигания 4-го цилиндра",
};

std::vector<std::string> InjectorsAndCoilsThen(std::initializer_list<const char*> rest) {
  std::vector<std::string> items = InjectorsAndCoils;
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

const std::vector<std::string> BoschM797Actuators = InjectorsAndCoilsThen({
    "Управление реле бензонасоса",
    "Управление реле вентилятора",
    "Управление реле вентилятора 2",
    "Управление реле кондиционера",
    "Управление лампой CE",
    "Управление реле стартера",
    "Управление клапанном продувки адсорбера",
    "Желаемое положение регулятора ХХ",
    "Желаемые обороты ХХ",
});

const std::vector<std::string> CanEngineActuators = InjectorsAndCoilsThen({
    "Управление реле бензонасоса",
    "Управление реле вентилятора",
    "Управление реле вентилятора 2",
    "Управление реле кондиционера",
    "Управление лампой CE",
    "Управление реле стартера",
    "Желаемые обороты ХХ",
});

const std::vector<std::string> BodyUnitActuators = {
    "Управление моторедуктором двери водителя (открыть)",
    "Управление моторедукторами дверей пассажиров (открыть)",
    "Управление всеми моторедуктороми дверей (закрыть)",
    "Управление моторедуктором задней двери (открыть)",
    "Указатель поворотов левого борта",
    "Указатель поворотов правого борта",
    "Индикатор состояния",
    "Звуковой сигнал",
};

const std::vector<std::string> HyundaiActuators = InjectorsAndCoilsThen({
    "Управление реле бензонасоса",
    "Управление реле вентилятора",
    "Управление реле вентилятора 2",
    "Управление реле кондиционера",
    "Управление лампой CE",
    "Управление клапаном масла",
    "Управление клапанном продувки адсорбера",
});

enum class ConfigurationEditor { Value, OnOff, ValueAndOnOff, List };

void SetUpConfiguration(EcuModeProfile& profile, std::vector<std::string> options,
                        ConfigurationEditor editor) {
  profile.configurationOptions = std::move(options);
  profile.valueEditorVisible =
      editor == ConfigurationEditor::Value || editor == ConfigurationEditor::ValueAndOnOff;
  profile.onOffChoiceVisible =
      editor == ConfigurationEditor::OnOff || editor == ConfigurationEditor::ValueAndOnOff;
  profile.valueListVisible = editor == ConfigurationEditor::List;
  profile.configurationVisible = true;
}

void OfferAdditionalModes(EcuModeProfile& profile) {
  profile.additionalModesVisible = true;
  profile.additionalModesEnabled = true;
}

void OfferIdentification(EcuModeProfile& profile, const std::array<std::string, 8>& captions,
                         int rows) {
  profile.readIdentificationVisible = true;
  profile.readIdentificationEnabled = true;
  profile.identificationCaptions = captions;
  profile.identificationRows = rows;
}

void WithdrawIdentification(EcuModeProfile& profile) {
  profile.readIdentificationVisible = false;
  profile.readIdentificationEnabled = false;
}

void ConfigureCatalogueType(EcuModeProfile& profile, std::int32_t type) {
  const std::string name = GetEcuName(type);
  profile.ecuCaption = name.empty() ? "ЭБУ: " + std::to_string(type) : name;

  if (type >= 117 && type <= 119) {
    profile.readErrorsVisible = false;
    profile.readParametersVisible = false;
    profile.autodetectMode = 1;
  }
  if (type >= 100 && type <= 111) {
    profile.analysisCapable = true;
    OfferIdentification(profile, LadaEngineIdentification, 8);
  }
  if (type == 140) {
    OfferIdentification(profile, BodyUnitIdentification, 5);
    OfferAdditionalModes(profile);
    SetUpConfiguration(profile,
                       {"Конфигурация работы с автономной сиреной",
                        "Конфигурация авторазблокировки дверей при выключении зажигания"},
                       ConfigurationEditor::OnOff);
  }
  if (type == 143) {
    OfferAdditionalModes(profile);
    SetUpConfiguration(profile,
                       {"Включение плафона после выключении зажигания",
                        "Авто разблокировка дверей после выключении зажигания",
                        "Режим ступенчатой разблокировки дверей",
                        "Режим автоматического опускания/поднимания стекол",
                        "Задержка стеклоочистителей после омывателя",
                        "Задержка выключения плафона освещения",
                        "Задержка включения режима энергосбережения"},
                       ConfigurationEditor::ValueAndOnOff);
  }
  if (type == 161) {
    WithdrawIdentification(profile);
    OfferAdditionalModes(profile);
    SetUpConfiguration(profile, {"Размер колес"}, ConfigurationEditor::Value);
    profile.resetGroupVisible = false;
  }
  if (type >= 190 && type <= 194) {
    WithdrawIdentification(profile);
    OfferAdditionalModes(profile);
    profile.configurationVisible = false;
    profile.resetGroupVisible = true;
    profile.softResetVisible = true;
    profile.hardResetVisible = true;
    profile.learningVisible = true;
    profile.learningCaption = "Обучение электроники";
  }
  if (type == 1641) {
    OfferAdditionalModes(profile);
    SetUpConfiguration(profile,
                       {"Функция \"вежливый поворотник\"",
                        "Автоматический задний дворник при движении назад"},
                       ConfigurationEditor::OnOff);
  }
  if (type == 1680) {
    OfferAdditionalModes(profile);
    SetUpConfiguration(profile,
                       {"Единица измерения пробега", "Единица измерения расхода",
                        "Наличие и тип бортового компьютера",
                        "Предупреждение о непристегнутом ремне безопасности",
                        "Предупреждение о превышение скорости", "Функция Freeshift",
                        "Индикация часов", "Внешняя температура",
                        "Подсветка панели приборов в дневном режиме",
                        "Предупреждение о давлении масла", "Подсветка Ambilight"},
                       ConfigurationEditor::List);
  }
  if (InRanges(type, {{1500, 1529}, {1580, 1599}})) {
    OfferIdentification(profile, HyundaiIdentification, 8);
  }
}

void ConfigureActuators(EcuModeProfile& profile, std::int32_t type) {
  auto offer = [&profile](ActuatorControls controls, const std::vector<std::string>& items) {
    profile.actuatorControls = controls;
    profile.actuatorItems = items;
  };
  if (type == 100) offer(ActuatorControls::Full, January51Actuators);
  if (type == 101 || type == 102) offer(ActuatorControls::Full, January72Actuators);
  if (type >= 105 && type <= 107) offer(ActuatorControls::Full, BoschM797Actuators);
  if (type >= 108 && type <= 111) offer(ActuatorControls::Full, CanEngineActuators);
  if (type == 140) offer(ActuatorControls::OnOff, BodyUnitActuators);
  if (type == 1524 || type == 1529 || type == 1595) {
    offer(ActuatorControls::OnOffReturn, HyundaiActuators);
  }
  if (type >= 100 && type <= 111) profile.analysisKeysVisible = true;
}

}  // namespace

EcuModeProfile ConfigureEcuModes(std::int32_t ecuType, const TRecordUserECU* userEcu) {
  EcuModeProfile profile;
  if (ecuType == 999) {
    profile.ecuCaption =
        "ЭБУ: Пользовательский блок - " + (userEcu != nullptr ? userEcu->name : std::string());
  } else {
    ConfigureCatalogueType(profile, ecuType);
  }
  profile.paramCount = GetEcuParamCount(ecuType);

  if (InRanges(ecuType, {{200, 205}, {300, 305}, {400, 402}, {500, 500}, {1000, 1001},
                         {1100, 1102}, {1200, 1203}, {1300, 1307}, {1400, 1406}, {1500, 1529},
                         {1580, 1599}, {1600, 1604}, {1700, 1704}, {1800, 1804}, {2000, 2006},
                         {2100, 2101}})) {
    profile.analysisCapable = true;
    profile.analysisKeysVisible = true;
  }
  ConfigureActuators(profile, ecuType);
  // A reset key whose request the type lacks is not shown: pressed, it would send nothing the
  // unit understands.
  auto hasRequest = [ecuType](std::uint8_t command) {
    return ConfigurationRequest(ecuType, command, ConfigurationChoice{}, ',').has_value();
  };
  profile.softResetVisible = profile.softResetVisible && hasRequest(Command::SoftReset);
  profile.hardResetVisible = profile.hardResetVisible && hasRequest(Command::HardReset);
  profile.learningVisible = profile.learningVisible && hasRequest(Command::ResetWithLearning);
  return profile;
}

}  // namespace kovir
