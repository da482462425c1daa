/*
 * Turns a key press into a command fixed at that moment, and later puts its outcome into words for
 * the user. The `CommandOfKey` overload taking the selected ECU picks the builder by key code:
 * clearing codes goes to `ClearCodesCommand`, the rest to the overload on the profile row, which
 * splits actuator keys from configuration keys. Each builder obtains a request first and gives
 * nothing when there is none; otherwise `Made` assembles the result. The text functions share no
 * state: they read the command given to them, and `PressedCommandEndText` chooses among them by
 * the flags the command has gathered since the press.
 */
#include "diagnostics/engine/pressed_command.h"

#include <algorithm>
#include <utility>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/refusals.h"
#include "diagnostics/engine/session.h"

namespace kovir {

namespace {

// The request serves the pressed command: its refusal, its repeat and its answer are judged as
// the command's.
PressedCommand Made(std::uint8_t code, ChosenRequest request, RequestPurpose purpose,
                    std::string item, std::string value) {
  // Set on the local copy before it is moved into the command, so any purpose or code the request
  // arrived with is overwritten and the profile's own request stays as it was.
  request.purpose = purpose;
  request.command = code;
  PressedCommand command;
  command.code = code;
  command.request = std::move(request);
  command.item = std::move(item);
  command.value = std::move(value);
  return command;
}

// What the actuator key does, in its caption's words.
std::string ActuatorKeyText(std::uint8_t code, std::string_view value) {
  switch (code) {
    case Command::ActuatorOn:
      return "Включить устройство";
    case Command::ActuatorOff:
      return "Выключить устройство";
    case Command::ActuatorReturn:
      return "Вернуть управление ЭБУ";
    case Command::ActuatorSet:
      return "Установить значение " + std::string(value);
    // The query key lands here; `value` counts only for the set key.
    default:
      return "Запрос текущего состояния";
  }
}

// What is written to the option: the on/off choice, the list's item or the typed value.
std::string WrittenValueText(const ConfigurationChoice& choice) {
  // The first match wins: a switch choice goes before a list item, and the typed value is used
  // only when the other three are unset.
  if (choice.switchedOn) return "Включено";
  if (choice.switchedOff) return "Выключено";
  if (!choice.listItem.empty()) return choice.listItem;
  return choice.value;
}

}  // namespace

std::string CommandNaming(const PressedCommand& command) {
  return command.item + " (" + command.value + ")";
}

// Must read the same as `CommandNaming` of what `ClearCodesCommand` builds, whose item and value
// are spelled out separately there; change both together.
std::string ClearCodesNaming() { return "Коды неисправностей (СБРОС)"; }

bool IsPressedCommandCode(std::uint8_t code) {
  // The range tests rely on the codes being consecutive: 20 to 24 for the actuator, 26 to 30 for
  // the configuration. Code 25 falls in neither range.
  return code == Command::ClearCodes ||
         (code >= Command::ActuatorOn && code <= Command::ActuatorQuery) ||
         (code >= Command::ConfigurationRead && code <= Command::ResetWithLearning);
}

std::optional<PressedCommand> ActuatorCommand(const EcuProfile& row, std::string_view item,
                                              std::uint8_t code, std::string_view value,
                                              std::string* refusal) {
  auto request = ActuatorRequest(row, item, code, value, refusal);
  if (!request) return std::nullopt;
  // Item and value are copied into strings of the command's own, so it does not depend on the
  // panel's text after this call.
  return Made(code, std::move(*request), RequestPurpose::Command, std::string(item),
              ActuatorKeyText(code, value));
}

std::optional<PressedCommand> ConfigurationCommand(const EcuProfile& row, std::uint8_t code,
                                                   const ConfigurationChoice& choice,
                                                   char decimalSeparator, std::string* refusal) {
  auto request = ConfigurationRequest(row, code, choice, decimalSeparator, refusal);
  if (!request) return std::nullopt;
  // The code decides the purpose as well as the words: read and write serve the configuration and
  // name the option, while the resets are all named "Сброс" and told apart by their value.
  switch (code) {
    case Command::ConfigurationRead:
      return Made(code, std::move(*request), RequestPurpose::Configuration, choice.option,
                  "Узнать значение");
    case Command::ConfigurationWrite:
      return Made(code, std::move(*request), RequestPurpose::Configuration, choice.option,
                  "Установить значение " + WrittenValueText(choice));
    case Command::SoftReset:
      return Made(code, std::move(*request), RequestPurpose::Reset, "Сброс", "SOFT RESET");
    case Command::HardReset:
      return Made(code, std::move(*request), RequestPurpose::Reset, "Сброс", "HARD RESET");
    // Coming from `CommandOfKey`, whose range ends at `ResetWithLearning`, only that code gets
    // here.
    default:
      return Made(code, std::move(*request), RequestPurpose::Reset, "Сброс",
                  "СБРОС С ОБУЧЕНИЕМ");
  }
}

std::optional<PressedCommand> CommandOfKey(const EcuProfile& row, std::uint8_t code,
                                           std::string_view actuatorItem,
                                           std::string_view actuatorValue,
                                           const ConfigurationChoice& choice,
                                           char decimalSeparator, std::string* refusal) {
  if (code >= Command::ActuatorOn && code <= Command::ActuatorQuery) {
    return ActuatorCommand(row, actuatorItem, code, actuatorValue, refusal);
  }
  if (code >= Command::ConfigurationRead && code <= Command::ResetWithLearning) {
    return ConfigurationCommand(row, code, choice, decimalSeparator, refusal);
  }
  // A code outside both ranges gives nothing and leaves `refusal` untouched, so an empty result
  // does not always come with a reason.
  return std::nullopt;
}

std::optional<PressedCommand> ClearCodesCommand(const SelectedEcu& ecu) {
  const EcuProfile& row = ecu.ecuType.Row();
  ChosenRequest request = row.clearCodesRequest;
  if (row.userDefined) {
    // Clamped while still signed: an index of -1 becomes 0, where a direct cast to `size_t` would
    // give a huge number, and one past the end becomes the last row.
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int32_t>(ecu.userEcuIndex, 0, UserEcuListSize - 1));
    request = ecu.userEcus.rows[index].clearCodesRequest.Request();
  }
  // A request without bytes is how a missing clear request shows, for a built-in type and a
  // user-defined ECU alike.
  if (request.bytes.empty()) return std::nullopt;
  return Made(Command::ClearCodes, std::move(request), RequestPurpose::Command,
              "Коды неисправностей", "СБРОС");
}

std::optional<PressedCommand> CommandOfKey(const SelectedEcu& ecu, std::uint8_t code,
                                           std::string_view actuatorItem,
                                           std::string_view actuatorValue,
                                           const ConfigurationChoice& choice,
                                           char decimalSeparator, std::string* refusal) {
  // Handled before the row overload because a user-defined ECU keeps its clear request in the
  // selection's `userEcus`, which the row alone does not give.
  if (code == Command::ClearCodes) return ClearCodesCommand(ecu);
  return CommandOfKey(ecu.ecuType.Row(), code, actuatorItem, actuatorValue, choice,
                      decimalSeparator, refusal);
}

std::string PressedCommandUnansweredText(const PressedCommand& command) {
  return CommandUnansweredText(CommandNaming(command));
}

// `code` is the ECU's reason for refusing, not the key's code held in `command.code`.
std::string PressedCommandRefusedText(const PressedCommand& command, std::uint8_t code) {
  return CommandRefusedText(CommandNaming(command), code);
}

std::string PressedCommandNotCarriedOutText(const PressedCommand& command,
                                            std::string_view reason) {
  return "Команда не выполнена, " + std::string(reason) + ": " + CommandNaming(command);
}

std::string MayHaveBeenCarriedOutText(std::string_view cause, const PressedCommand& command) {
  // A comma follows `cause` directly, so it must come capitalised and without closing punctuation.
  return std::string(cause) + ", команда могла быть выполнена, проверьте результат: " +
         CommandNaming(command);
}

std::string PressedCommandUntakenText(const PressedCommand& command) {
  return MayHaveBeenCarriedOutText("Адаптер не ответил", command);
}

std::string PressedCommandInterruptedText(const PressedCommand& command) {
  return MayHaveBeenCarriedOutText("Адаптер прервал обмен", command);
}

std::string PressedCommandStoppedOpenText(const PressedCommand& command) {
  return MayHaveBeenCarriedOutText("Связь остановлена", command);
}

std::string PressedCommandAmbiguousText(const PressedCommand& command) {
  return MayHaveBeenCarriedOutText("Ответ ЭБУ мог относиться к другому запросу", command);
}

std::string PressedCommandUnansweredOpenText(const PressedCommand& command) {
  return MayHaveBeenCarriedOutText("ЭБУ не ответил на команду", command);
}

std::string PressedCommandCarriedOutLateText(const PressedCommand& command) {
  return "Команда выполнена с опозданием: " + CommandNaming(command);
}

bool SameCommand(const PressedCommand& one, const PressedCommand& other) {
  // Only what was fixed at the press is compared. Times, write counts, answers and the click
  // number are left out, so a command already written still equals a fresh press of the same key.
  return one.code == other.code && one.request.bytes == other.request.bytes &&
         one.request.purpose == other.request.purpose && one.item == other.item &&
         one.value == other.value;
}

std::string PressedCommandEndText(const PressedCommand& command,
                                  std::string_view unwrittenReason) {
  // The order of these tests decides the wording when several flags are set. `unwrittenReason`
  // matters only here; once written, the command's own fate is told.
  if (!command.written) return PressedCommandNotCarriedOutText(command, unwrittenReason);
  if (command.openAtLinkEnd) return PressedCommandStoppedOpenText(command);
  if (command.writeUntaken) return PressedCommandUntakenText(command);
  if (command.interrupted) return PressedCommandInterruptedText(command);
  if (command.answerAmbiguous) return PressedCommandAmbiguousText(command);
  // Tested after the flags that leave the outcome open: a command refused on its first write and
  // interrupted on its second is told as interrupted, since the second may have reached the ECU.
  // Tested before silence, so a refusal followed by an unanswered repeat is still told as a
  // refusal.
  if (command.refusal) return PressedCommandRefusedText(command, *command.refusal);
  return command.silenceMayBeAnEarlierWrites ? PressedCommandUnansweredOpenText(command)
                                             : PressedCommandUnansweredText(command);
}

}  // namespace kovir
