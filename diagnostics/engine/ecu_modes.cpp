/*
 * Works out what the main window offers for one ECU type, from the type's catalogue row.
 * ConfigureEcuModes starts with a fresh EcuModeProfile, whose defaults stand wherever no step
 * changes them. The row's mode set-up and actuator set each pick a branch that fills in captions,
 * lists and visibility flags from the constants here. The reset keys are checked against the
 * type's requests last, because that check narrows what the earlier branches have switched on.
 */
#include "diagnostics/engine/ecu_modes.h"

#include <initializer_list>
#include <utility>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/ecu_profile.h"

namespace kovir {

namespace {

// The position in the array is the row on the panel; this set-up shows all eight.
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

// The array has a fixed size of eight, so three blanks fill it up. The set-up passes a row count
// of 5, which keeps them off the panel.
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

// The coils are driven in pairs here, so the list cannot start from InjectorsAndCoils, which names
// four single coils.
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

// Works on a copy, so the shared head stays as it is. It runs while the constants below are being
// initialised, which happens in order of definition: InjectorsAndCoils must stay above them, or
// they would be built from a vector not yet constructed.
std::vector<std::string> InjectorsAndCoilsThen(std::initializer_list<const char*> rest) {
  std::vector<std::string> items = InjectorsAndCoils;
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

// Eight items from the head and nine of its own make 17. The last two are desired values rather
// than switches, which is why this list goes with the full controls.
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

// Differs from the Bosch M7.9.7 list in having neither the purge valve nor the desired idle
// regulator position: 15 items.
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

// Has no desired-value items, which fits the controls it is offered with: on, off and return,
// without set or a value box.
const std::vector<std::string> HyundaiActuators = InjectorsAndCoilsThen({
    "Управление реле бензонасоса",
    "Управление реле вентилятора",
    "Управление реле вентилятора 2",
    "Управление реле кондиционера",
    "Управление лампой CE",
    "Управление клапаном масла",
    "Управление клапанном продувки адсорбера",
});

// The choice holds for the whole configuration panel, not for a single option, so a list that
// mixes switches and values needs ValueAndOnOff.
enum class PanelEditors { Value, OnOff, ValueAndOnOff, List };

void SetUpConfiguration(EcuModeProfile& profile, std::vector<std::string> options,
                        PanelEditors editor) {
  profile.configurationOptions = std::move(options);
  // All three flags are assigned whatever they held before: ValueAndOnOff gives true, true, false,
  // and List gives false, false, true.
  profile.valueEditorVisible =
      editor == PanelEditors::Value || editor == PanelEditors::ValueAndOnOff;
  profile.onOffChoiceVisible =
      editor == PanelEditors::OnOff || editor == PanelEditors::ValueAndOnOff;
  profile.valueListVisible = editor == PanelEditors::List;
  profile.configurationVisible = true;
}

void OfferAdditionalModes(EcuModeProfile& profile) {
  profile.additionalModesVisible = true;
  profile.additionalModesEnabled = true;
}

// `rows` is how many captions, counted from the first, are shown, so it must not exceed the eight
// the array holds.
void OfferIdentification(EcuModeProfile& profile, const std::array<std::string, 8>& captions,
                         int rows) {
  profile.readIdentificationVisible = true;
  profile.readIdentificationEnabled = true;
  profile.identificationCaptions = captions;
  profile.identificationRows = rows;
}

// On a fresh profile the button is hidden already but enabled by default, so the enabled flag is
// what really changes. Captions and row count are left alone.
void WithdrawIdentification(EcuModeProfile& profile) {
  profile.readIdentificationVisible = false;
  profile.readIdentificationEnabled = false;
}

// A number the catalogue does not name is shown as it is.
void ConfigureCatalogueType(EcuModeProfile& profile, const EcuProfile& row) {
  profile.ecuCaption =
      row.name.empty() ? "ЭБУ: " + std::to_string(row.type) : std::string(row.name);

  // There is no default branch, so a compiler that warns of unhandled enumerators can point here
  // when a set-up is added. A value without a branch would leave the profile's defaults.
  switch (row.modes) {
    case ModeSetUp::Plain:
      break;
    // Hides the two mode buttons that are visible by default and sets the mode, which is 0 for the
    // other set-ups.
    case ModeSetUp::Autodetect:
      profile.readErrorsVisible = false;
      profile.readParametersVisible = false;
      profile.autodetectMode = 1;
      break;
    case ModeSetUp::LadaEngine:
      // Makes the type capable of analysis without showing the analysis keys; those depend on the
      // row's own flag in ConfigureEcuModes.
      profile.analysisCapable = true;
      OfferIdentification(profile, LadaEngineIdentification, 8);
      break;
    case ModeSetUp::BodyUnit:
      // Five rows: the unit's identification data and four remote controls.
      OfferIdentification(profile, BodyUnitIdentification, 5);
      OfferAdditionalModes(profile);
      SetUpConfiguration(profile,
                         {"Конфигурация работы с автономной сиреной",
                          "Конфигурация авторазблокировки дверей при выключении зажигания"},
                         PanelEditors::OnOff);
      break;
    // The options mix functions to switch with delays, so both the value box and the on/off choice
    // are shown.
    case ModeSetUp::ComfortUnit:
      OfferAdditionalModes(profile);
      SetUpConfiguration(profile,
                         {"Включение плафона после выключении зажигания",
                          "Авто разблокировка дверей после выключении зажигания",
                          "Режим ступенчатой разблокировки дверей",
                          "Режим автоматического опускания/поднимания стекол",
                          "Задержка стеклоочистителей после омывателя",
                          "Задержка выключения плафона освещения",
                          "Задержка включения режима энергосбережения"},
                         PanelEditors::ValueAndOnOff);
      break;
    case ModeSetUp::Dashboard:
      WithdrawIdentification(profile);
      OfferAdditionalModes(profile);
      SetUpConfiguration(profile, {"Размер колес"}, PanelEditors::Value);
      // The soft reset flag keeps its default of true here, so it is the group's flag that takes
      // the reset keys away.
      profile.resetGroupVisible = false;
      break;
    // All three keys are asked for here, but only provisionally: ConfigureEcuModes drops those for
    // which the row has no request.
    case ModeSetUp::ResetCluster:
      WithdrawIdentification(profile);
      OfferAdditionalModes(profile);
      profile.configurationVisible = false;
      profile.resetGroupVisible = true;
      profile.softResetVisible = true;
      profile.hardResetVisible = true;
      profile.learningVisible = true;
      profile.learningCaption = "Обучение электроники";
      break;
    case ModeSetUp::BodyController:
      OfferAdditionalModes(profile);
      SetUpConfiguration(profile,
                         {"Функция \"вежливый поворотник\"",
                          "Автоматический задний дворник при движении назад"},
                         PanelEditors::OnOff);
      break;
    case ModeSetUp::InstrumentCluster:
      OfferAdditionalModes(profile);
      SetUpConfiguration(profile,
                         {"Единица измерения пробега", "Единица измерения расхода",
                          "Наличие и тип бортового компьютера",
                          "Предупреждение о непристегнутом ремне безопасности",
                          "Предупреждение о превышение скорости", "Функция Freeshift",
                          "Индикация часов", "Внешняя температура",
                          "Подсветка панели приборов в дневном режиме",
                          "Предупреждение о давлении масла", "Подсветка Ambilight"},
                         PanelEditors::List);
      // Only the list's visibility is set here; the entries to choose from are not part of this
      // profile.
      break;
    case ModeSetUp::HyundaiEngine:
      // Unlike the Lada engines this does not set analysisCapable, so such a type gets it only
      // through the row's analysisKeys.
      OfferIdentification(profile, HyundaiIdentification, 8);
      break;
  }
}

void ConfigureActuators(EcuModeProfile& profile, const EcuProfile& row) {
  // Sets the controls and their items together, so that one is not changed without the other. For
  // None it is not called, and the defaults of no controls and an empty list remain.
  auto offer = [&profile](ActuatorControls controls, const std::vector<std::string>& items) {
    profile.actuatorControls = controls;
    profile.actuatorItems = items;
  };
  switch (row.actuators) {
    case ActuatorSet::None:
      break;
    case ActuatorSet::January51:
      offer(ActuatorControls::Full, January51Actuators);
      break;
    case ActuatorSet::January72:
      offer(ActuatorControls::Full, January72Actuators);
      break;
    case ActuatorSet::BoschM797:
      offer(ActuatorControls::Full, BoschM797Actuators);
      break;
    case ActuatorSet::CanEngines:
      offer(ActuatorControls::Full, CanEngineActuators);
      break;
    case ActuatorSet::BodyUnit:
      offer(ActuatorControls::OnOff, BodyUnitActuators);
      break;
    case ActuatorSet::Hyundai:
      // The only set here that offers return without the full controls.
      offer(ActuatorControls::OnOffReturn, HyundaiActuators);
      break;
  }
}

}  // namespace

// A user-defined row skips the mode set-up, so its mode flags start from the defaults, but it
// still goes through the analysis, actuator and reset key steps. A null `userEcu` is allowed and
// leaves the caption without a name after the dash.
EcuModeProfile ConfigureEcuModes(const EcuProfile& row, const TRecordUserECU* userEcu) {
  EcuModeProfile profile;
  if (row.userDefined) {
    profile.ecuCaption =
        "ЭБУ: Пользовательский блок - " + (userEcu != nullptr ? userEcu->name : std::string());
  } else {
    ConfigureCatalogueType(profile, row);
  }
  profile.paramCount = row.rows;
  // Showing the keys implies the capability, so both are set; for a Lada engine the first is true
  // already.
  if (row.analysisKeys) {
    profile.analysisCapable = true;
    profile.analysisKeysVisible = true;
  }
  ConfigureActuators(profile, row);
  // A reset key whose request the type lacks is not shown: pressed, it would send nothing the
  // unit understands.
  auto hasRequest = [&row](std::uint8_t command) {
    // Only the presence of a request counts, so an empty choice and a fixed decimal separator will
    // do, and the request itself is thrown away.
    return ConfigurationRequest(row, command, ConfigurationChoice{}, ',').has_value();
  };
  // The old flag is part of each condition, so this step can hide a key but never bring one up. On
  // a plain type the hard reset flag is false by default and stays so even if the row has a
  // request for it, while the soft reset, true by default, stays only if it has one.
  profile.softResetVisible = profile.softResetVisible && hasRequest(Command::SoftReset);
  profile.hardResetVisible = profile.hardResetVisible && hasRequest(Command::HardReset);
  profile.learningVisible = profile.learningVisible && hasRequest(Command::ResetWithLearning);
  return profile;
}

}  // namespace kovir
