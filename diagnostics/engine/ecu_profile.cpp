/*
 * Builds one row of settings per ECU type and turns such a row into command text for the adapters.
 * The settings come from the catalogue lookups and from the ProfileLines table here, which holds
 * just what a type states for itself. MakeRow merges the two, starting from another type's row
 * where the type is a copy, and Table keeps the sorted result for the life of the program.
 * ProfileOf and EcuProfiles read that table, while the option search and the command functions
 * work on a finished row. StatedColumns goes back to the unmerged sources to report which columns
 * a type states.
 */
#include "diagnostics/engine/ecu_profile.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_type_lines.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// What one type states of its row beyond the catalogue: each column it leaves unset keeps the
// default of EcuProfile or, for a copy (As{N} in its catalogue line), the value of the type it
// copies. A type is found by its number only: no line speaks for a type but its own, so a type
// added next to another takes nothing of it.
struct ProfileLine {
  // The search key. The lines below use designated initialisers, which C++ accepts only in
  // declaration order, so moving a field in this struct means reordering the lines that name it.
  std::int32_t type = 0;
  std::optional<std::uint8_t> testerAddress{};         // see EcuProfile::testerAddress
  std::optional<std::string_view> elmTesterByte{};     // see EcuProfile::elmTesterByte
  std::optional<StartKind> start{};                    // SlowInit: the ECU wakes at 5 baud
  std::optional<StartKind> kLineAdapterStart{};        // see EcuProfile::kLineAdapterStart
  std::optional<bool> lengthByte{};                    // K-line frames with a length byte
  std::optional<bool> marksReceivedRows{};             // the list view marks unreceived rows
  // The spans here do not own their elements; they view the constant arrays below, which live as
  // long as the program.
  std::span<const AnswerSequenceStep> sequence{};      // empty: none stated
  std::optional<ModeSetUp> modes{};
  std::optional<IdentificationChain> identification{};
  std::optional<ConfigurationSet> configuration{};
  // Since empty means unstated, a copy cannot drop the options of its source through its own line,
  // it can only replace them.
  std::span<const ConfigurationOption> configurationOptions{};  // empty: none stated
  std::optional<ActuatorSet> actuators{};
  std::optional<bool> analysisKeys{};                  // the tolerance analysis, measurement keys
  // Whether a decoder takes the answers; unset: a type with rows has one. False for the types
  // whose answers no decoder takes yet; true for the user-defined ECU, by its own formula file.
  std::optional<bool> decoded{};
};

// The answer-driven request sequences of the parameter polling: after an answer of this service
// and option, the next request.
const AnswerSequenceStep Sequence130[] = {
    {0x61, 0x23, "30 64 01"},
    {0x70, 0x64, "21 23"},
};
// A ring of seven requests: the answer 61 23 leads to 30 65 01, and so on until 70 67 leads back
// to 21 23. A positive answer carries the service of the request plus 0x40, so 21 is answered by
// 61 and 30 by 70.
const AnswerSequenceStep Sequence131[] = {
    {0x61, 0x23, "30 65 01"},
    {0x70, 0x65, "30 51 01"},
    {0x70, 0x51, "30 64 01"},
    {0x70, 0x64, "30 50 01"},
    {0x70, 0x50, "30 66 01"},
    {0x70, 0x66, "30 67 01"},
    {0x70, 0x67, "21 23"},
};
// Two requests in turn: 21 23 and 21 26 each follow the answer of the other.
const AnswerSequenceStep Sequence132[] = {
    {0x61, 0x26, "21 23"},
    {0x61, 0x23, "21 26"},
};
// The ring mixes two services: 21 30, 21 35, then 31 10 00 00 00, whose answer 71 10 starts it
// again. Each step must name the answer to the request before it, or the round breaks off there.
const AnswerSequenceStep Sequence140[] = {
    {0x61, 0x30, "21 35"},
    {0x61, 0x35, "31 10 00 00 00"},
    {0x71, 0x10, "21 30"},
};
// Runs through 21 33, 21 34 and 21 35 and back to the first.
const AnswerSequenceStep Sequence141[] = {
    {0x61, 0x33, "21 34"},
    {0x61, 0x34, "21 35"},
    {0x61, 0x35, "21 33"},
};
// The service and option of an answer are bytes from 0 to 255, so -1 can equal neither: this step
// names no particular answer, only the request 21 C2.
const AnswerSequenceStep Sequence154[] = {
    {-1, -1, "21 C2"},
};
// Runs through the options 02, 03 and 04 and back to 02.
const AnswerSequenceStep Sequence161[] = {
    {0x61, 0x02, "21 03"},
    {0x61, 0x03, "21 04"},
    {0x61, 0x04, "21 02"},
};
// The same steps as for type 161, kept as an array of its own so that either type can change
// without the other.
const AnswerSequenceStep Sequence162[] = {
    {0x61, 0x02, "21 03"},
    {0x61, 0x03, "21 04"},
    {0x61, 0x04, "21 02"},
};
const AnswerSequenceStep Sequence170[] = {
    {-1, -1, "21 26"},
};
// Four requests over two services; the last answer, 71 10, leads back to 21 30.
const AnswerSequenceStep Sequence330[] = {
    {0x61, 0x30, "21 65"},
    {0x61, 0x65, "31 11 00"},
    {0x71, 0x11, "31 10 00"},
    {0x71, 0x10, "21 30"},
};
// The options of the configuration panels: the item, its read request, its on/off requests,
// the entry of the configuration values it reads back and its editor.
using Editor = ConfigurationEditor;
// For the options whose editor offers no list of values.
constexpr std::span<const std::string_view> NoItems{};
// The value lists of the cluster 1680, item index 0 first: the index is what the cluster
// reports and what a write sends.
constexpr std::string_view MileageUnits[] = {"КМ", "Мили"};
// The reserved entry holds index 3, so a cluster reporting 3 still finds a text. Removing or
// reordering entries would shift the meaning of the index that is written.
constexpr std::string_view ConsumptionUnits[] = {"Литр", "Галлон UK", "Галлон US",
                                                 "Зарезервированно"};
// Index 3 is listed as unused for the same reason: the positions have to match the numbers of the
// cluster.
constexpr std::string_view TripComputers[] = {"Без БК", "БК объем / пробег",
                                              "БК пробег / объем", "Не используется"};
// Index 0 means active and 1 inactive, the reverse of the usual flag. Several options of the
// cluster share this list.
constexpr std::string_view ActiveOrNot[] = {"Активно", "Неактивно"};
// The indexes 0 to 2 are the real choices; entry 3 only gives a text to the remaining number.
constexpr std::string_view FreeshiftKinds[] = {
    "Без функции Freeshift", "С функцией Freeshift но без индикации",
    "С функцией Freeshift и с индикацией", "Не используется"};
// Here the four indexes are four real settings, from no monitoring at 0 to display and measurement
// together at 3.
constexpr std::string_view OutsideTemperatureKinds[] = {
    "Без контроля внешней температуры", "Индикация внешней температуры",
    "Измерение внешней температуры", "Индикация и измерение внешней температуры"};
// clang-format off
const ConfigurationOption BodyUnitOptions[] = {
    {"Конфигурация работы с автономной сиреной", {}, "3B 31 0F", "3B 31 F0", 0, Editor::OnOff,
     NoItems},
    {"Конфигурация авторазблокировки дверей при выключении зажигания", {}, "3B 36 0F",
     "3B 36 F0", 1, Editor::OnOff, NoItems},
};
// The on/off options read with 31 03 and write with 31 01, the last byte being 01 for on and 00
// for off. The three delays have no ready-made write request, because their value is entered as a
// number. The indexes 0 to 6 are the places of the values read back, so they must stay in step
// with whatever fills those values.
const ConfigurationOption ComfortUnitOptions[] = {
    {"Включение плафона после выключении зажигания", "31 03 00 02", "31 01 00 02 01",
     "31 01 00 02 00", 0, Editor::OnOff, NoItems},
    {"Авто разблокировка дверей после выключении зажигания", "31 03 00 06", "31 01 00 06 01",
     "31 01 00 06 00", 1, Editor::OnOff, NoItems},
    {"Режим ступенчатой разблокировки дверей", "31 03 00 05", "31 01 00 05 01",
     "31 01 00 05 00", 2, Editor::OnOff, NoItems},
    {"Режим автоматического опускания/поднимания стекол", "31 03 00 07", "31 01 00 07 01",
     "31 01 00 07 00", 3, Editor::OnOff, NoItems},
    {"Задержка стеклоочистителей после омывателя", "31 03 00 01", {}, {}, 4,
     Editor::RoundedNumber, NoItems},
    {"Задержка выключения плафона освещения", "31 03 00 03", {}, {}, 5, Editor::Number, NoItems},
    {"Задержка включения режима энергосбережения", "31 03 00 04", {}, {}, 6, Editor::Number,
     NoItems},
};
// Index -1 points at no entry of the configuration values; the editor kind says that the decoder
// fills it in.
const ConfigurationOption DashboardOptions[] = {
    {"Размер колес", "21 01", {}, {}, -1, Editor::DecoderFilled, NoItems},
};
// The write texts stand without spaces between the bytes, unlike the read texts beside them.
const ConfigurationOption BodyControllerOptions[] = {
    {"Функция \"вежливый поворотник\"", "21 5B", "3B2F80", "3B2F00", 0, Editor::OnOff, NoItems},
    {"Автоматический задний дворник при движении назад", "21 5E", "3B5801", "3B5800", 1,
     Editor::OnOff, NoItems},
};
// The value index counts the options in table order, not by identifier: 22 01 22 has index 7 and
// 22 01 18 has index 8. Every option but the oil pressure warning picks from a list, and none has
// a fixed on/off request.
const ConfigurationOption InstrumentClusterOptions[] = {
    {"Единица измерения пробега", "22 01 04", {}, {}, 0, Editor::List, MileageUnits},
    {"Единица измерения расхода", "22 01 05", {}, {}, 1, Editor::List, ConsumptionUnits},
    {"Наличие и тип бортового компьютера", "22 01 06", {}, {}, 2, Editor::List, TripComputers},
    {"Предупреждение о непристегнутом ремне безопасности", "22 01 09", {}, {}, 3, Editor::List,
     ActiveOrNot},
    {"Предупреждение о превышение скорости", "22 01 0F", {}, {}, 4, Editor::List, ActiveOrNot},
    {"Функция Freeshift", "22 01 17", {}, {}, 5, Editor::List, FreeshiftKinds},
    {"Индикация часов", "22 01 21", {}, {}, 6, Editor::List, ActiveOrNot},
    {"Внешняя температура", "22 01 22", {}, {}, 7, Editor::List, OutsideTemperatureKinds},
    {"Подсветка панели приборов в дневном режиме", "22 01 18", {}, {}, 8, Editor::List,
     ActiveOrNot},
    {"Предупреждение о давлении масла", "22 01 19", {}, {}, 9, Editor::Hundredfold, NoItems},
    {"Подсветка Ambilight", "22 01 1B", {}, {}, 10, Editor::List, ActiveOrNot},
};
// clang-format on

// One line for every type that differs from the defaults, ascending by type. The types 100 up
// to the user's ECU mark the rows not yet received, as a few others do.
// clang-format off
constexpr ProfileLine ProfileLines[] = {
    {.type = 100, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .actuators = ActuatorSet::January51,
     .analysisKeys = true},
    {.type = 101, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .actuators = ActuatorSet::January72,
     .analysisKeys = true},
    {.type = 102, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .actuators = ActuatorSet::January72,
     .analysisKeys = true},
    {.type = 103, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .analysisKeys = true},
    {.type = 104, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .analysisKeys = true},
    {.type = 105, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .actuators = ActuatorSet::BoschM797,
     .analysisKeys = true},
    {.type = 106, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .actuators = ActuatorSet::BoschM797,
     .analysisKeys = true},
    {.type = 107, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::Lada, .actuators = ActuatorSet::BoschM797,
     .analysisKeys = true},
    {.type = 108, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::LadaCan, .actuators = ActuatorSet::CanEngines,
     .analysisKeys = true},
    {.type = 109, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::LadaCan, .actuators = ActuatorSet::CanEngines,
     .analysisKeys = true},
    {.type = 110, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::LadaCan, .actuators = ActuatorSet::CanEngines,
     .analysisKeys = true},
    {.type = 111, .marksReceivedRows = true, .modes = ModeSetUp::LadaEngine,
     .identification = IdentificationChain::LadaCan, .actuators = ActuatorSet::CanEngines,
     .analysisKeys = true},
    {.type = 112, .marksReceivedRows = true},
    {.type = 117, .marksReceivedRows = true, .modes = ModeSetUp::Autodetect},
    {.type = 118, .marksReceivedRows = true, .modes = ModeSetUp::Autodetect},
    {.type = 119, .marksReceivedRows = true, .modes = ModeSetUp::Autodetect},
    {.type = 120, .marksReceivedRows = true},
    {.type = 121, .marksReceivedRows = true},
    {.type = 122, .marksReceivedRows = true},
    {.type = 123, .marksReceivedRows = true},
    {.type = 124, .marksReceivedRows = true},
    {.type = 125, .marksReceivedRows = true},
    {.type = 130, .marksReceivedRows = true, .sequence = Sequence130},
    {.type = 131, .marksReceivedRows = true, .sequence = Sequence131},
    {.type = 132, .marksReceivedRows = true, .sequence = Sequence132},
    {.type = 140, .marksReceivedRows = true, .sequence = Sequence140, .modes = ModeSetUp::BodyUnit,
     .identification = IdentificationChain::BodyUnit, .configuration = ConfigurationSet::BodyUnit,
     .configurationOptions = BodyUnitOptions, .actuators = ActuatorSet::BodyUnit},
    {.type = 141, .marksReceivedRows = true, .sequence = Sequence141},
    {.type = 142, .marksReceivedRows = true},
    {.type = 143, .marksReceivedRows = true, .modes = ModeSetUp::ComfortUnit,
     .configuration = ConfigurationSet::ComfortUnit, .configurationOptions = ComfortUnitOptions},
    {.type = 150, .marksReceivedRows = true},
    {.type = 151, .marksReceivedRows = true},
    {.type = 152, .marksReceivedRows = true},
    {.type = 153, .marksReceivedRows = true},
    {.type = 154, .marksReceivedRows = true, .sequence = Sequence154},
    {.type = 160, .marksReceivedRows = true},
    {.type = 161, .marksReceivedRows = true, .sequence = Sequence161, .modes = ModeSetUp::Dashboard,
     .configuration = ConfigurationSet::Dashboard, .configurationOptions = DashboardOptions},
    {.type = 162, .marksReceivedRows = true, .sequence = Sequence162},
    {.type = 163, .marksReceivedRows = true},
    {.type = 164, .marksReceivedRows = true},
    {.type = 170, .marksReceivedRows = true, .sequence = Sequence170},
    {.type = 171, .marksReceivedRows = true},
    {.type = 172, .marksReceivedRows = true},
    {.type = 180, .marksReceivedRows = true},
    {.type = 181, .marksReceivedRows = true},
    {.type = 190, .marksReceivedRows = true, .modes = ModeSetUp::ResetCluster},
    {.type = 191, .marksReceivedRows = true, .modes = ModeSetUp::ResetCluster,
     .configuration = ConfigurationSet::ResetCluster},
    {.type = 192, .marksReceivedRows = true, .modes = ModeSetUp::ResetCluster,
     .configuration = ConfigurationSet::ResetCluster},
    {.type = 193, .marksReceivedRows = true, .modes = ModeSetUp::ResetCluster},
    {.type = 194, .marksReceivedRows = true, .modes = ModeSetUp::ResetCluster},
    {.type = 200, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 201, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 202, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 203, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 204, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 205, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 300, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 301, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 302, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 303, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 320, .marksReceivedRows = true},
    {.type = 330, .marksReceivedRows = true, .sequence = Sequence330},
    {.type = 400, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 401, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 402, .marksReceivedRows = true, .analysisKeys = true},
    {.type = 500, .marksReceivedRows = true, .analysisKeys = true},
    {.type = UserDefinedEcuType, .marksReceivedRows = true, .decoded = true},
    {.type = 1000, .analysisKeys = true},
    {.type = 1001, .analysisKeys = true},
    {.type = 1100, .testerAddress = 0xFC, .elmTesterByte = "FC", .analysisKeys = true},
    {.type = 1101, .analysisKeys = true},
    {.type = 1102, .testerAddress = 0xFC, .analysisKeys = true},
    {.type = 1110, .marksReceivedRows = true},
    {.type = 1111, .marksReceivedRows = true},
    {.type = 1130, .marksReceivedRows = true},
    {.type = 1132, .marksReceivedRows = true},
    {.type = 1140, .marksReceivedRows = true},
    {.type = 1142, .marksReceivedRows = true},
    {.type = 1150, .marksReceivedRows = true},
    {.type = 1151, .marksReceivedRows = true},
    {.type = 1190, .marksReceivedRows = true},
    {.type = 1191, .marksReceivedRows = true},
    {.type = 1192, .marksReceivedRows = true},
    {.type = 1200, .analysisKeys = true},
    {.type = 1201, .analysisKeys = true},
    {.type = 1202, .analysisKeys = true},
    {.type = 1203, .analysisKeys = true},
    {.type = 1300, .analysisKeys = true},
    {.type = 1301, .analysisKeys = true},
    {.type = 1302, .analysisKeys = true},
    {.type = 1303, .analysisKeys = true},
    {.type = 1304, .analysisKeys = true},
    {.type = 1305, .analysisKeys = true},
    {.type = 1306, .analysisKeys = true},
    {.type = 1307, .analysisKeys = true},
    {.type = 1400, .analysisKeys = true},
    {.type = 1401, .analysisKeys = true},
    {.type = 1402, .analysisKeys = true},
    {.type = 1403, .analysisKeys = true},
    {.type = 1404, .analysisKeys = true},
    {.type = 1405, .analysisKeys = true},
    {.type = 1406, .analysisKeys = true},
    {.type = 1500, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1501, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1502, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1503, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1504, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1505, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1506, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1507, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1508, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1509, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1510, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1511, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1512, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1513, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1514, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1515, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1516, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1517, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1518, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1519, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1520, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1521, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1522, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1523, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1524, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .actuators = ActuatorSet::Hyundai,
     .analysisKeys = true},
    {.type = 1525, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1526, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1527, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1528, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1529, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .actuators = ActuatorSet::Hyundai,
     .analysisKeys = true},
    {.type = 1580, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1581, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1582, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1583, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1584, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1585, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1586, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1590, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1591, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1592, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1593, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1594, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1595, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .actuators = ActuatorSet::Hyundai,
     .analysisKeys = true},
    {.type = 1596, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1597, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1598, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1599, .modes = ModeSetUp::HyundaiEngine,
     .identification = IdentificationChain::Hyundai, .analysisKeys = true},
    {.type = 1600, .start = StartKind::SlowInit, .kLineAdapterStart = StartKind::SlowInit,
     .analysisKeys = true},
    {.type = 1601, .analysisKeys = true},
    {.type = 1602, .analysisKeys = true},
    {.type = 1603, .start = StartKind::SlowInit, .analysisKeys = true},
    {.type = 1604, .analysisKeys = true},
    {.type = 1641, .modes = ModeSetUp::BodyController,
     .configurationOptions = BodyControllerOptions},
    {.type = 1651, .marksReceivedRows = true},
    {.type = 1680, .modes = ModeSetUp::InstrumentCluster,
     .configuration = ConfigurationSet::InstrumentCluster,
     .configurationOptions = InstrumentClusterOptions},
    {.type = 1700, .analysisKeys = true},
    {.type = 1701, .analysisKeys = true},
    {.type = 1702, .analysisKeys = true},
    {.type = 1703, .analysisKeys = true},
    {.type = 1704, .analysisKeys = true},
    {.type = 1800, .analysisKeys = true},
    {.type = 1801, .analysisKeys = true},
    {.type = 1802, .analysisKeys = true},
    {.type = 1803, .analysisKeys = true},
    {.type = 1804, .analysisKeys = true},
    {.type = 1805, .decoded = false},
    {.type = 1806, .decoded = false},
    {.type = 1807, .decoded = false},
    {.type = 1820, .decoded = false},
    {.type = 2000, .analysisKeys = true},
    {.type = 2001, .analysisKeys = true},
    {.type = 2002, .analysisKeys = true},
    {.type = 2003, .analysisKeys = true},
    {.type = 2004, .analysisKeys = true},
    {.type = 2005, .analysisKeys = true},
    {.type = 2006, .analysisKeys = true},
    {.type = 2100, .lengthByte = true, .analysisKeys = true},
    {.type = 2101, .lengthByte = true, .analysisKeys = true},
    {.type = 2102, .lengthByte = true},
    {.type = 2130, .lengthByte = true},
    {.type = 2140, .lengthByte = true},
    {.type = 2150, .lengthByte = true},
    {.type = 2160, .lengthByte = true},
};
// clang-format on

constexpr bool StrictlyIncreasing(std::span<const ProfileLine> lines) {
  // Starts at the second line, so an empty table or one with a single line counts as ordered.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Equality fails too: two lines for one type would leave the second unreachable, as the search
    // stops at the first.
    if (lines[i - 1].type >= lines[i].type) return false;
  }
  return true;
}
// Checked by the compiler, because OwnLine searches by halving: a line out of order could make
// other types lose theirs without any error at run time.
static_assert(StrictlyIncreasing(ProfileLines));

// Finds the line of exactly this type, or returns nullptr where it has none. The pointer leads
// into the constant table, so it stays valid and must not be freed.
const ProfileLine* OwnLine(std::int32_t type) {
  const auto* found =
      std::lower_bound(std::begin(ProfileLines), std::end(ProfileLines), type,
                       [](const ProfileLine& line, std::int32_t t) { return line.type < t; });
  // The search gives the first line not below the number, which may belong to another type: 1579
  // lands on 1580 and must be turned down. The end check comes first, since the end must not be
  // dereferenced.
  if (found == std::end(ProfileLines) || found->type != type) return nullptr;
  return found;
}

// Overwrites a column only if the line states it. What counts is whether the optional holds a
// value, not the value itself, so a stated false replaces an earlier true.
template <typename Value>
void Take(const std::optional<Value>& stated, Value& column) {
  if (stated) column = *stated;
}

// Layers the row, with later layers overruling earlier ones: defaults or the source's row, then
// the catalogue, then the type's own line, and last the values that depend on the start kind.
// Changing that order changes which source wins.
EcuProfile MakeRow(std::int32_t type) {
  // A copy starts from the row of the type it copies, every other type from the defaults.
  const std::optional<std::int32_t> source = CopiedEcuType(type);
  // The source's row is built in full, its own line included, and may itself be a copy. The
  // recursion ends at a type that copies nothing, so a chain of copies must never lead back to
  // itself.
  EcuProfile row = source ? MakeRow(*source) : EcuProfile{};
  // The row of a copy still carries the number of its source here. The type and the user mark are
  // therefore set anew for both kinds of row.
  row.type = type;
  row.userDefined = type == UserDefinedEcuType;
  // The catalogue's columns; its lookups take a copy's source's lines themselves.
  row.name = EcuNameView(type);
  row.rows = GetEcuParamCount(type);
  row.can = IsCanEcu(type);
  row.kLineAddress = GetEcuKLineAddress(type);
  row.canRequestId = GetEcuCanRequestId(type);
  // The catalogue holds requests as text. One lookup gives two start requests, the plain one and
  // the one for the PLN adapter, of which only the bytes are kept.
  const CatalogueStartRequest start = StartRequestText(type);
  row.startRequest = RequestOfText(start.plain);
  row.plnStartRequest = RequestOfText(start.plnAdapter).bytes;
  row.readCodesRequest = RequestOfText(ReadCodesRequestText(type));
  row.clearCodesRequest = RequestOfText(ClearCodesRequestText(type));
  // A copy keeps the answer of its source, because recomputing it from the row count would lose a
  // false stated there. For other types this is a first guess that the own line may overrule, as
  // 1805 does with its false.
  if (!source) row.decoded = row.rows > 0;
  // Many types have no line at all; they stay as the catalogue and the defaults or the source left
  // them.
  if (const ProfileLine* line = OwnLine(type)) {
    Take(line->testerAddress, row.testerAddress);
    Take(line->elmTesterByte, row.elmTesterByte);
    Take(line->start, row.start);
    Take(line->kLineAdapterStart, row.kLineAdapterStart);
    Take(line->lengthByte, row.lengthByte);
    Take(line->marksReceivedRows, row.marksReceivedRows);
    // A span has no unset state, so emptiness is tested in its place; assigning without the test
    // would wipe the sequence that a copy took over. The options below are handled alike.
    if (!line->sequence.empty()) row.sequence = line->sequence;
    Take(line->modes, row.modes);
    Take(line->identification, row.identification);
    Take(line->configuration, row.configuration);
    if (!line->configurationOptions.empty()) row.configurationOptions = line->configurationOptions;
    Take(line->actuators, row.actuators);
    Take(line->analysisKeys, row.analysisKeys);
    Take(line->decoded, row.decoded);
  }
  // These two columns hang on the start kind and are set only now, when the source and the own
  // line have both had their say. Type 1600 states SlowInit and so waits 5000 ms for its first
  // answer.
  if (row.start == StartKind::SlowInit) {
    // The 5-baud wake-up takes longer to be answered.
    row.firstAnswerTimeoutMs = 5000;
    row.wakeUpEndRequest = RequestOfText("10 C0", RequestPurpose::Start);
  } else {
    // Needed for a copy of a slow-init type that states another start: it would otherwise keep the
    // long timeout and the closing request of its source. The default is read from a fresh
    // EcuProfile, so the number is written in one place.
    row.firstAnswerTimeoutMs = EcuProfile{}.firstAnswerTimeoutMs;
    row.wakeUpEndRequest.reset();
  }
  return row;
}

// Builds the rows of the catalogue's types and adds the user-defined one, which is expected not to
// be in the catalogue's list, or it would appear twice.
std::vector<EcuProfile> MakeTable() {
  std::vector<EcuProfile> rows;
  for (std::int32_t type : CatalogueEcuTypes()) rows.push_back(MakeRow(type));
  rows.push_back(MakeRow(UserDefinedEcuType));
  // ProfileOf needs ascending types for its search. The user's row was appended last, though its
  // number belongs between 500 and 1000.
  std::sort(rows.begin(), rows.end(),
            [](const EcuProfile& a, const EcuProfile& b) { return a.type < b.type; });
  return rows;
}

// The one shared table. It is built at the first call, and C++ guarantees that threads calling at
// the same time wait for that single construction. Nothing changes it afterwards, so references
// and spans into it stay valid.
const std::vector<EcuProfile>& Table() {
  static const std::vector<EcuProfile> table = MakeTable();
  return table;
}

}  // namespace

// Returns a row by value for any number, known or not, so callers need no check for a missing
// type.
EcuProfile ProfileOf(std::int32_t ecuType) {
  const std::vector<EcuProfile>& table = Table();
  const auto found = std::lower_bound(
      table.begin(), table.end(), ecuType,
      [](const EcuProfile& row, std::int32_t type) { return row.type < type; });
  // The bound may be the next higher type or the end, hence both tests before the row is taken.
  if (found != table.end() && found->type == ecuType) return *found;
  // A number outside the table gets a row made on the spot, which is not added to the table: each
  // such call builds it again, and EcuProfiles never lists it.
  return MakeRow(ecuType);
}

// A view of the shared table in ascending order of type, the user-defined row included. The caller
// does not own the rows.
std::span<const EcuProfile> EcuProfiles() { return Table(); }

// Looks up an option by its exact text, as the panel shows it. The first match wins, so two
// options of one type need different texts; nullptr means that the type has no such option.
const ConfigurationOption* FindConfigurationOption(const EcuProfile& row, std::string_view text) {
  // An empty text counts as no selection, and is turned away before it could match an option
  // without a text.
  if (text.empty()) return nullptr;
  for (const ConfigurationOption& option : row.configurationOptions) {
    if (option.text == text) return &option;
  }
  return nullptr;
}

// Names the columns that the catalogue reports as stated, followed by those in the type's own
// line. Nothing is taken from the line of a source, so a copy without a line adds nothing here. A
// new field of ProfileLine needs an entry below as well as one in MakeRow.
std::vector<std::string_view> StatedColumns(std::int32_t ecuType) {
  std::vector<std::string_view> columns = CatalogueStatedColumns(ecuType);
  const ProfileLine* line = OwnLine(ecuType);
  // Without a line the catalogue's columns are the whole answer.
  if (line == nullptr) return columns;
  // Takes the columns by reference, so each call below appends to the result in the order written.
  // The names are literals, which keeps the views valid after the return.
  const auto add = [&columns](bool stated, std::string_view column) {
    if (stated) columns.push_back(column);
  };
  add(line->testerAddress.has_value(), "testerAddress");
  add(line->elmTesterByte.has_value(), "elmTesterByte");
  add(line->start.has_value(), "start");
  // The timeout and the closing request have no field in the line; MakeRow derives them from the
  // start kind, so stating the start states them too. Type 1600 thus reports start, both of these,
  // kLineAdapterStart and analysisKeys from its line.
  add(line->start.has_value(), "firstAnswerTimeoutMs");
  add(line->start.has_value(), "wakeUpEndRequest");
  add(line->kLineAdapterStart.has_value(), "kLineAdapterStart");
  add(line->lengthByte.has_value(), "lengthByte");
  add(line->marksReceivedRows.has_value(), "marksReceivedRows");
  add(!line->sequence.empty(), "sequence");
  add(line->modes.has_value(), "modes");
  add(line->identification.has_value(), "identification");
  add(line->configuration.has_value(), "configuration");
  add(!line->configurationOptions.empty(), "configurationOptions");
  add(line->actuators.has_value(), "actuators");
  add(line->analysisKeys.has_value(), "analysisKeys");
  // A stated false counts as well: 1805 reports decoded although its value is false.
  add(line->decoded.has_value(), "decoded");
  return columns;
}

// Picks the digit for the K-line channel set-up. Slow init is asked first and wins, so a type with
// both slow init and a length byte gives '2'.
char PlnChannelVariant(const EcuProfile& profile) {
  // This looks at start and not at kLineAdapterStart: 1603, which states only the former, gives
  // '2' just like 1600.
  if (profile.start == StartKind::SlowInit) return '2';
  if (profile.lengthByte) return '3';
  return '1';
}

// The ELM command for the header. On CAN it sets the request identifier as three hex digits, so
// 0x7E0 gives AT SH7E0.
std::string ElmHeaderCommand(const EcuProfile& profile) {
  // A type without a CAN identifier gets no header here; AT SW00 turns off the periodic wake-up
  // messages of the ELM327 instead.
  if (!profile.canRequestId) return "AT SW00";
  return "AT SH" + UpperHex(*profile.canRequestId, 3);
}

// Chooses the ELM327 protocol: 4 is KWP with 5-baud init, 5 is KWP with fast init, and 6 is CAN
// with 11-bit identifiers at 500 kbaud.
std::string ElmProtocolCommand(const EcuProfile& profile, bool canBus) {
  // Slow init is a matter of the K-line, so it decides before the bus flag is looked at. That flag
  // comes from the caller and is not compared with the row.
  if (profile.start == StartKind::SlowInit) return "AT SP4";
  return canBus ? "AT SP6" : "AT SP5";
}

// Writes the channel set-up line of the adapter in one of two forms. Both addresses are arguments,
// so a caller that wants the tester address of the row has to pass it itself.
std::string AdapterChannelSetup(const EcuProfile& profile, std::uint8_t ecuAddress,
                                std::uint8_t testerAddress) {
  // A CAN identifier settles the form, and both addresses are then ignored. For 0x7E0 the shift by
  // 5 gives 0xFC00 and the command DS:01:1T1P1 FC00 1:81; the largest identifier, 0x7FF, gives
  // 0xFFE0 and still fits the four digits.
  if (profile.canRequestId) {
    // The adapter takes the 11-bit identifier left-aligned in a 16-bit word.
    return "DS:01:1T1P1 " + UpperHex(static_cast<unsigned>(*profile.canRequestId) << 5, 4) +
           " 1:81";
  }
  // The n is a placeholder at index 8, counted from 0, and is overwritten on the next line.
  // Changing the text before it means changing that index too.
  std::string command = "DS:01:0TnP1 ";
  command[8] = PlnChannelVariant(profile);
  // With variant 1, ECU address 0x10 and tester address 0xF1 the result is DS:01:0T1P1 10 F1 1:81.
  // The space before the first address comes from the end of the template.
  return command + UpperHex(ecuAddress, 2) + ' ' + UpperHex(testerAddress, 2) + " 1:81";
}

}  // namespace kovir
