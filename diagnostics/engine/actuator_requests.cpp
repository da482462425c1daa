/*
 * Turns an actuator's caption and a command into the request bytes for the chosen ECU. The body
 * unit has a table of complete requests; for the other families the caption and the family's
 * column give an identifier, around which the request is built. Both public functions use the same
 * lookups, so a key reported as writing and the request later built for it agree on which commands
 * an item takes. They differ on the typed value, which is examined just when the request is built.
 */
#include "diagnostics/engine/actuator_requests.h"

#include <array>
#include <initializer_list>
#include <vector>
#include <utility>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/session.h"

namespace kovir {

namespace {

// Columns of the identifier table: the families of ECU types that share identifiers.
enum Column { January51 = 0, January72 = 1, BoschM797 = 2, CanEngines = 3, Hyundai = 4 };

// One caption with its identifier in each family. The positions in `id` are the values of Column,
// so a new family needs a place in both, in the same order.
struct ActuatorIdentifiers {
  std::string_view item;
  std::array<int, 5> id;  // -1: the item is not in that family's list
};

// Captions are compared byte for byte, so their spelling here must match the item passed in. The
// size must equal the number of rows: a larger one would add rows with an empty caption and
// identifier 0, which an empty item would match. The same number can mean different items: 0x0D is
// the purge valve for January72 but the second fan relay for BoschM797.
constexpr std::array<ActuatorIdentifiers, 22> Identifiers = {{
    {"Управление форсунками", {0x01, -1, -1, -1, -1}},
    {"Управление форсункой 1-го цилиндра", {-1, 0x01, 0x01, 0x01, 0x39}},
    {"Управление форсункой 2-го цилиндра", {-1, 0x02, 0x02, 0x02, 0x3A}},
    {"Управление форсункой 3-го цилиндра", {-1, 0x03, 0x03, 0x03, 0x3B}},
    {"Управление форсункой 4-го цилиндра", {-1, 0x04, 0x04, 0x04, 0x3C}},
    {"Управление катушкой зажигания 1-го и 4-го цилиндра", {0x05, 0x05, -1, -1, -1}},
    {"Управление катушкой зажигания 2-го и 3-го цилиндра", {0x06, 0x06, -1, -1, -1}},
    {"Управление катушкой зажигания 1-го цилиндра", {-1, -1, 0x05, 0x05, 0x31}},
    {"Управление катушкой зажигания 2-го цилиндра", {-1, -1, 0x06, 0x06, 0x32}},
    {"Управление катушкой зажигания 3-го цилиндра", {-1, -1, 0x07, 0x07, 0x33}},
    {"Управление катушкой зажигания 4-го цилиндра", {-1, -1, 0x08, 0x08, 0x34}},
    {"Управление реле бензонасоса", {0x09, 0x09, 0x09, 0x09, 0x12}},
    {"Управление реле вентилятора", {0x0A, 0x0A, 0x0A, 0x0A, 0x1A}},
    {"Управление реле кондиционера", {0x0B, 0x0B, 0x0B, 0x0B, 0x13}},
    {"Управление лампой CE", {0x0C, 0x0C, 0x0C, 0x0C, 0x10}},
    {"Управление клапанном продувки адсорбера", {-1, 0x0D, 0x10, -1, 0x20}},
    {"Управление реле вентилятора 2", {-1, -1, 0x0D, 0x0D, 0x1B}},
    {"Управление реле стартера", {-1, -1, 0x0E, 0x0E, -1}},
    {"Управление клапаном масла", {-1, -1, -1, -1, 0x24}},
    {"Желаемое положение регулятора ХХ", {0x41, 0x41, 0x41, -1, -1}},
    {"Желаемые обороты ХХ", {0x42, 0x42, 0x42, 0x42, -1}},
    {"Коэффициент коррекции СО", {0x61, -1, -1, -1, -1}},
}};

// The regulators take a value; every other item is switched.
bool IsRegulator(std::string_view item) {
  // The captions repeat those of Identifiers. If one were reworded in the table alone, the item
  // would count as switched: it would accept on and off and reject set and query.
  return item == "Желаемое положение регулятора ХХ" || item == "Желаемые обороты ХХ" ||
         item == "Коэффициент коррекции СО";
}

// The body unit's routines: only "on" has requests.
const std::array<std::pair<std::string_view, TableRequest>, 8> BodyUnitRoutines = {{
    {"Управление моторедуктором двери водителя (открыть)", "31 10 11 00 20"},
    {"Управление моторедукторами дверей пассажиров (открыть)", "31 10 12 00 20"},
    {"Управление всеми моторедуктороми дверей (закрыть)", "31 10 14 00 20"},
    {"Управление моторедуктором задней двери (открыть)", "31 10 18 00 20"},
    {"Указатель поворотов левого борта", "31 10 30 00 20"},
    {"Указатель поворотов правого борта", "31 10 40 00 20"},
    {"Индикатор состояния", "31 10 80 00 30"},
    {"Звуковой сигнал", "31 10 00 01 30"},
}};

// The body unit and None have no column. Leaving out a default case lets the compiler warn when a
// new ActuatorSet value is not handled; the last return covers values outside the enumeration.
std::optional<Column> ColumnOf(ActuatorSet actuators) {
  switch (actuators) {
    case ActuatorSet::January51:
      return January51;
    case ActuatorSet::January72:
      return January72;
    case ActuatorSet::BoschM797:
      return BoschM797;
    case ActuatorSet::CanEngines:
      return CanEngines;
    case ActuatorSet::Hyundai:
      return Hyundai;
    case ActuatorSet::BodyUnit:
    case ActuatorSet::None:
      return std::nullopt;
  }
  return std::nullopt;
}

// The item's identifier in the family's column when the command is one of the item's: the
// switched items are switched on, off and handed back; the regulators are handed back, set and
// asked.
std::optional<std::uint8_t> CommandedIdentifier(Column column, std::string_view item,
                                                std::uint8_t command) {
  // Stays -1 for an unknown caption and becomes -1 for an item the family lacks, so one check
  // covers both.
  int id = -1;
  for (const auto& entry : Identifiers) {
    if (entry.item == item) id = entry.id[column];
  }
  if (id < 0) return std::nullopt;
  const bool regulator = IsRegulator(item);
  switch (command) {
    case Command::ActuatorOn:
    case Command::ActuatorOff:
      if (regulator) return std::nullopt;
      break;
    // Handing control back to the unit applies to switched items and regulators alike.
    case Command::ActuatorReturn:
      break;
    case Command::ActuatorSet:
    case Command::ActuatorQuery:
      if (!regulator) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  // Negative values are gone by now and the table's identifiers all fit in a byte.
  return static_cast<std::uint8_t>(id);
}

// Points into the static table, so the caller does not own the result. Null means the caption is
// unknown or the command is not "on".
const TableRequest* BodyUnitRoutine(std::string_view item, std::uint8_t command) {
  if (command != Command::ActuatorOn) return nullptr;
  for (const auto& [caption, request] : BodyUnitRoutines) {
    if (caption == item) return &request;
  }
  return nullptr;
}

}  // namespace

// Looks at item and command but not at a value: a true result for a regulator's set command can
// still be followed by a refusal in ActuatorRequest.
bool ActuatorKeyWrites(const EcuProfile& row, std::string_view item, std::uint8_t command) {
  if (row.actuators == ActuatorSet::BodyUnit) return BodyUnitRoutine(item, command) != nullptr;
  const auto column = ColumnOf(row.actuators);
  return column && CommandedIdentifier(*column, item, command).has_value();
}

// Returns nothing when the item or command does not exist for this ECU, or when the value gives no
// byte. `refusal` is written in the second case alone and may be null, so a caller that wants to
// tell the cases apart should clear it first.
std::optional<ChosenRequest> ActuatorRequest(const EcuProfile& row, std::string_view item,
                                            std::uint8_t command, std::string_view value,
                                            std::string* refusal) {
  const ActuatorSet actuators = row.actuators;
  if (actuators == ActuatorSet::BodyUnit) {
    const TableRequest* routine = BodyUnitRoutine(item, command);
    if (routine == nullptr) return std::nullopt;
    return routine->Request();
  }
  const auto column = ColumnOf(actuators);
  if (!column) return std::nullopt;
  const std::optional<std::uint8_t> id = CommandedIdentifier(*column, item, command);
  if (!id) return std::nullopt;

  // The service and identifier, then the control option and its value.
  const auto request = [&](std::initializer_list<std::uint8_t> tail) {
    ChosenRequest chosen;
    // CAN engines use service 2F with a two-byte identifier, the others service 30 with one byte.
    // Switching the fuel pump relay on gives 2F 00 09 06 01 for CanEngines and 30 09 06 01 for
    // January51.
    chosen.bytes = *column == CanEngines
                       ? std::vector<std::uint8_t>{0x2F, 0x00, *id}
                       : std::vector<std::uint8_t>{0x30, *id};
    chosen.bytes.insert(chosen.bytes.end(), tail);
    return chosen;
  };
  // This family switches with option 07 and a full or zero value: its fuel pump relay goes on with
  // 30 12 07 FF and off with 30 12 07 00. Its column has no regulators, so the last return is
  // reached for handing back alone; a regulator added to the column would need its own set and
  // query branches here.
  if (*column == Hyundai) {
    if (command == Command::ActuatorOn) return request({0x07, 0xFF});
    if (command == Command::ActuatorOff) return request({0x07, 0x00});
    return request({0x00});
  }
  switch (command) {
    case Command::ActuatorOn:
      return request({0x06, 0x01});
    case Command::ActuatorOff:
      return request({0x06, 0x00});
    case Command::ActuatorReturn:
      return request({0x00});
    case Command::ActuatorQuery:
      return request({0x01});
    // CommandedIdentifier has already turned away unknown commands, so what arrives here is
    // ActuatorSet for a regulator.
    default: {
      // The identity function means the integer is sent unscaled: 50 for the idle regulator
      // position on January51 gives 30 41 07 32.
      const ByteValue set = ByteFromInteger(value, [](std::int64_t v) { return v; });
      if (!set.byte) {
        if (refusal != nullptr) *refusal = set.refusal;
        return std::nullopt;
      }
      return request({0x07, *set.byte});
    }
  }
}

}  // namespace kovir
