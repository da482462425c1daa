/*
 * Loads and saves the adapter dialog's choice in two places, setup.ini and the settings store, and
 * hands an accepted choice to the running program. Reading prefers the file and falls back to the
 * store for some values. Accepting goes in a fixed order: resolve the port, save, then change the
 * caller's choice and settings, so that an exception on the way leaves those two as they were.
 */
#include "diagnostics/views/adapter_choice.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/number_format.h"
#include "platform/program_folder.h"

namespace kovir {

namespace {

std::string SetupKey() { return std::string(ProgramSettingsKey) + "\\" + SetupSection; }

// The integer of setup.ini, else of the store when missing or -1, else 0.
std::int32_t ReadWithFallback(const IniFile& ini, const SettingsStore& store, const char* name) {
  // -1 is both the default and a value that may stand in the file, so a missing key and a written
  // -1 take the same way to the store.
  const std::int32_t value = ini.ReadInteger(SetupSection, name, -1);
  if (value != -1) return value;
  return store.ReadInteger(SetupKey(), name).value_or(0);
}

constexpr std::int32_t BuiltInPortCount = 256;

}  // namespace

AdapterChoice ReadAdapterChoice(const IniFile& dialogIni, const SettingsStore& store) {
  AdapterChoice choice;
  choice.comName = dialogIni.ReadString(SetupSection, "COM_NAME", "");
  // An existing but empty COM_NAME line also falls back to the store.
  if (choice.comName.empty()) {
    choice.comName = store.ReadString(SetupKey(), "COM_NAME").value_or(std::string());
  }
  choice.adapterType = AdapterKindFromStored(ReadWithFallback(dialogIni, store, "TYPE_ADAPTER"));
  choice.elmVariant = ReadWithFallback(dialogIni, store, "TYPE_ELM327");
  // Any number but 1 becomes 0: TIMES_ON=2 reads as off.
  choice.logFile = dialogIni.ReadInteger(SetupSection, "LOG_FILE", 0) == 1 ? 1 : 0;
  choice.timesOn = dialogIni.ReadInteger(SetupSection, "TIMES_ON", 0) == 1 ? 1 : 0;
  return choice;
}

void SaveAdapterChoice(IniFile& dialogIni, SettingsStore& store, const AdapterChoice& choice) {
  // The file goes first because its failure raises, and the store lines below must then not run.
  dialogIni.WriteStrings(SetupSection, {{"COM", std::to_string(choice.comIndex)},
                                        {"COM_NAME", choice.comName},
                                        {"TYPE_ADAPTER", std::to_string(StoredAdapterKind(choice.adapterType))},
                                        {"LOG_FILE", std::to_string(choice.logFile)},
                                        {"TIMES_ON", std::to_string(choice.timesOn)},
                                        {"TYPE_ELM327", std::to_string(choice.elmVariant)}});
  const std::string key = SetupKey();
  store.WriteInteger(key, "COM", choice.comIndex);
  store.WriteString(key, "COM_NAME", choice.comName);
  store.WriteInteger(key, "TYPE_ADAPTER", StoredAdapterKind(choice.adapterType));
  store.WriteInteger(key, "TYPE_ELM327", choice.elmVariant);
  store.WriteInteger(key, "LOG_FILE", choice.logFile);
  store.WriteInteger(key, "TIMES_ON", choice.timesOn);
}

std::string TypedPortName(std::string_view typed) {
  // Digits only, so "-1" is never taken for a number and passes through as text.
  const bool digits =
      !typed.empty() && std::all_of(typed.begin(), typed.end(), [](char c) {
        return c >= '0' && c <= '9';
      });
  if (digits) {
    // Digits that give no 32-bit number, such as 99999999999, fall through and are returned as
    // typed.
    const std::optional<std::int32_t> number = TryStrToInt(typed);
    if (number && *number >= 1 && *number <= BuiltInPortCount) {
      // Devices count from 0: "12" gives /dev/ttyS11 and "256" gives /dev/ttyS255.
      return "/dev/ttyS" + std::to_string(*number - 1);
    }
  }
  return std::string(typed);
}

void AcceptAdapterChoice(bool typedByHand, std::string_view portText, AdapterChoice& choice,
                         IniFile& dialogIni, SettingsStore& store, StartupSettings& settings) {
  // Work is done on a copy, since both the port check and the save can raise.
  AdapterChoice accepted = choice;
  if (typedByHand) {
    // Empty hand-typed text goes to the check too and is refused there, whereas an empty list
    // choice skips it.
    accepted.comName = SerialDevicePath(TypedPortName(portText));
  } else {
    accepted.comName = portText.empty() ? std::string() : SerialDevicePath(portText);
  }
  SaveAdapterChoice(dialogIni, store, accepted);
  choice = accepted;
  settings.portName = choice.comName;
  settings.adapterType = choice.adapterType;
  settings.elmVariant = choice.elmVariant;
  settings.longKeepAlive = choice.timesOn;
}

}  // namespace kovir
