#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "diagnostics/engine/adapter_kind.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"

namespace kovir {

// Settings-store keys. The first is only ever read (the fallback of ini/setup.ini at start);
// the second is written at close and by the adapter dialog; the third is only read by the
// adapter menu command.
inline constexpr const char* FallbackSettingsKey = "SOFTWARE\\MEV_SOFT\\DIVAZOVAZO";
inline constexpr const char* ProgramSettingsKey = "SOFTWARE\\KOVIR_MEV_SOFT\\KOVIR_DIAGNOSTICS";
inline constexpr const char* AdapterFallbackKey = "SOFTWARE\\KOVIR_MEV_SOFT";
inline constexpr const char* SetupSection = "SETUP";
inline constexpr std::int32_t SettingsVersion = 20;

// What the main window restores at start and saves at close.
struct StartupSettings {
  std::int32_t ecuType = 100;      // TYPE_BLOK
  std::int32_t userEcuIndex = 0;   // TYPE_USER_BLOK, always a row of the user ECU list
  std::string portName;            // COM_NAME
  AdapterKind adapterType = AdapterKind::KLine;  // TYPE_ADAPTER
  std::int32_t longKeepAlive = 0;  // TIMES_ON (never written)
  std::int32_t elmVariant = 0;     // TYPE_ELM327 (never written)
};

// Makes the folders of the program folder that the program writes to (ini, LOG) when they are
// missing, so that a first start on a bare folder can save its settings at close. The data
// folders (DATA_ECU, USER_ECU) are the user's and are never made. A folder that cannot be made
// is left to the first write into it, which reports the file it could not write.
void CreateWritableFolders(const std::filesystem::path& programFolder);

// Reads ini/setup.ini section SETUP; a key that is missing or holds -1 (an empty COM_NAME) is
// taken from the fallback key of the settings store, else the default. A TYPE_USER_BLOK outside
// the user ECU list (0..100) is not used: the first user ECU is taken instead.
StartupSettings ReadStartupSettings(const IniFile& setupIni, SettingsStore& store);

// Writes TYPE_BLOK, TYPE_USER_BLOK, COM_NAME and TYPE_ADAPTER to ini/setup.ini, then the same
// four and VERSIA = 20 to the program's key of the settings store. When ini/setup.ini cannot
// be written, PlatformError "Не удается записать файл ..." is raised and the store is not written.
void SaveStartupSettings(IniFile& setupIni, SettingsStore& store, const StartupSettings& settings);

// The adapter kind the adapter dialog preselects: TYPE_ADAPTER of ini/setup.ini, else of the
// store's adapter key, else 0.
std::int32_t PreselectedAdapterType(const IniFile& setupIni, const SettingsStore& store);

// The adapter caption of the mode menu and the status bar for an adapter kind; empty texts for
// a stored number that names no kind (the captions are then left as they are).
struct AdapterCaptions {
  std::string menuCaption;
  std::string statusCaption;
};
AdapterCaptions AdapterCaptionsFor(AdapterKind adapterType);

// The same captions as the adapter dialog's OK and the status bar's one-second tick write
// them: for the PLN adapter they name only the PLN-mini ("ПЛН-мини"), unlike the start-up's.
AdapterCaptions ChosenAdapterCaptionsFor(AdapterKind adapterType);

}  // namespace kovir
