#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/request.h"

namespace kovir {

struct EcuProfile;

// A command of the user as the key was pressed: its code, the request it writes to the ECU, and
// what it was pressed for (the actuator or the configuration option, and what is done to it),
// all fixed at the press. What the screen shows later, another actuator or option picked while
// the command waits for its answer, never changes it: the ECU gets what was pressed, or nothing.
struct PressedCommand {
  std::uint8_t code = 0;  // the pending command's code (`CommandState`)
  ChosenRequest request;  // its bytes, serving the command
  std::string item;       // the actuator, the configuration option, or the reset
  std::string value;      // what is done to it, in the key's words

  // What became of it at the ECU (the engine's): whether an answer to its request has come,
  // and how many of its writes in a row met the answer time-out instead.
  bool answered = false;
  int unansweredWrites = 0;
};

// The command a key of the actuator panel makes (20 on, 21 off, 22 return control, 23 set the
// typed value, 24 query) for the chosen actuator; nothing when the type or the item has no
// request for the key. A value that does not fit the request's byte is refused: nothing, and
// `refusal` says why.
std::optional<PressedCommand> ActuatorCommand(const EcuProfile& row, std::string_view item,
                                              std::uint8_t code, std::string_view value,
                                              std::string* refusal = nullptr);
// The command a key of the configuration panel makes (26 read, 27 write, 28-30 resets) for the
// chosen option and its value; nothing when the type or the option has none. A value that does
// not fit the request is refused: nothing, and `refusal` says why.
std::optional<PressedCommand> ConfigurationCommand(const EcuProfile& row, std::uint8_t code,
                                                   const ConfigurationChoice& choice,
                                                   char decimalSeparator,
                                                   std::string* refusal = nullptr);
// The command a key makes, whichever panel it is on, from what that panel shows: the actuator
// and its value box, or the configuration's choice.
std::optional<PressedCommand> CommandOfKey(const EcuProfile& row, std::uint8_t code,
                                           std::string_view actuatorItem,
                                           std::string_view actuatorValue,
                                           const ConfigurationChoice& choice,
                                           char decimalSeparator, std::string* refusal = nullptr);
// Whether a key with this code makes a command of its own request (the actuator and
// configuration keys), rather than a code the panels' requests follow (the codes read or
// cleared, the parameters).
bool IsPressedCommandCode(std::uint8_t code);

// "ЭБУ не ответил на команду: <item> (<value>)": its request went out, was repeated and met
// silence both times.
std::string PressedCommandUnansweredText(const PressedCommand& command);
// "Команда не выполнена, связь остановлена: <item> (<value>)": the session ended (stopped,
// silent for a minute, the adapter lost) or began anew before the ECU answered it.
std::string PressedCommandDroppedText(const PressedCommand& command);

}  // namespace kovir
