#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/engine/startup_settings.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"

namespace kovir {

// What the adapter dialog keeps in its own setup.ini (in the program folder itself, section
// SETUP) and in the program's key of the settings store, subkey SETUP.
struct AdapterChoice {
  std::int32_t comIndex = -1;    // COM: the item of the port list, -1 for none
  std::string comName;           // COM_NAME: the port's device path
  AdapterKind adapterType = AdapterKind::KLine;  // TYPE_ADAPTER
  std::int32_t logFile = 0;      // LOG_FILE
  std::int32_t timesOn = 0;      // TIMES_ON
  std::int32_t elmVariant = 0;   // TYPE_ELM327
};

// What the dialog shows when it is made: COM_NAME from setup.ini, when empty from the store;
// TYPE_ADAPTER and TYPE_ELM327 from setup.ini, when missing or -1 from the store, else 0;
// LOG_FILE and TIMES_ON from setup.ini only (1 ticks the box, anything else leaves it clear).
// COM is not read: the port is chosen by its name.
AdapterChoice ReadAdapterChoice(const IniFile& dialogIni, const SettingsStore& store);

// Writes the six keys to setup.ini (COM, COM_NAME, TYPE_ADAPTER, LOG_FILE, TIMES_ON,
// TYPE_ELM327), then to the store (COM, COM_NAME, TYPE_ADAPTER, TYPE_ELM327, LOG_FILE,
// TIMES_ON). When setup.ini cannot be written PlatformError "Не удается записать файл ..." is raised
// and the store is not touched.
void SaveAdapterChoice(IniFile& dialogIni, SettingsStore& store, const AdapterChoice& choice);

// The port a hand-typed text names: a port number n (1..256) stands for /dev/ttyS<n-1>, the
// n-th built-in port; any other text is a device path or name, taken as it is. Whether it is
// a port at all is SerialDevicePath's check.
std::string TypedPortName(std::string_view typed);

// OK of the dialog. The port is the text typed by hand (`typedByHand`, see TypedPortName) or
// the chosen item of the port list (empty when none is chosen, which stays possible: the
// session start then says so); it must pass SerialDevicePath, and its path becomes COM_NAME.
// The choice is saved; then the running program takes the port, the adapter kind, the ELM327
// mode and the delay setting. Raises PlatformError, with nothing stored or applied, when the
// port is refused or setup.ini cannot be written.
void AcceptAdapterChoice(bool typedByHand, std::string_view portText, AdapterChoice& choice,
                         IniFile& dialogIni, SettingsStore& store, StartupSettings& settings);

}  // namespace kovir
