/*
 * Loads the main window's settings at start, writes them back at close and supplies the adapter
 * captions. A setting is looked up in the ini file first, then in the settings store, and last
 * comes a built-in default. Saving writes the ini file before the store, under a different store
 * key from the one the start-up falls back to, so the ini file is what carries values from one run
 * to the next. The caption functions use neither source and depend only on the adapter kind passed
 * in.
 */
#include "diagnostics/engine/startup_settings.h"

#include "diagnostics/engine/folder_layout.h"

#include "diagnostics/engine/user_ecu_list.h"

namespace kovir {

namespace {

// Joins with a backslash, so AdapterFallbackKey becomes SOFTWARE\KOVIR_MEV_SOFT\SETUP.
std::string SetupKey(const char* key) { return std::string(key) + "\\" + SetupSection; }

std::int32_t ReadSetting(const IniFile& ini, const SettingsStore& store, const char* name,
                         std::int32_t fallback) {
  // -1 doubles as the mark for a missing key, so a setting read through here cannot use -1 as a
  // real value in the ini file. A stored 0 is a real value and stops the search.
  const std::int32_t value = ini.ReadInteger(SetupSection, name, -1);
  if (value != -1) return value;
  return store.ReadInteger(SetupKey(FallbackSettingsKey), name).value_or(fallback);
}

}  // namespace

void CreateWritableFolders(const std::filesystem::path& programFolder) {
  for (const std::filesystem::path& folder : {IniFolder(programFolder), LogFolder(programFolder)}) {
    // With an error code passed in, a folder that cannot be made does not throw, and the loop
    // still goes on to the next one.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
  }
}

StartupSettings ReadStartupSettings(const IniFile& setupIni, SettingsStore& store) {
  // Opening the fallback key for reading creates it, empty, as the registry did. Nothing
  // depends on it, so a store that cannot be written does not stop the start.
  try {
    store.CreateKey(SetupKey(FallbackSettingsKey));
  } catch (const std::exception&) {
  }

  StartupSettings settings;
  settings.ecuType = ReadSetting(setupIni, store, "TYPE_BLOK", 100);
  settings.userEcuIndex = ReadSetting(setupIni, store, "TYPE_USER_BLOK", 0);
  // Checked after the lookup, so an index from the store is held to the same range as one from the
  // ini file.
  if (settings.userEcuIndex < 0 ||
      settings.userEcuIndex >= static_cast<std::int32_t>(UserEcuListSize)) {
    settings.userEcuIndex = 0;
  }
  settings.portName = setupIni.ReadString(SetupSection, "COM_NAME", "");
  if (settings.portName.empty()) {
    settings.portName =
        store.ReadString(SetupKey(FallbackSettingsKey), "COM_NAME").value_or(std::string());
  }
  settings.adapterType = AdapterKindFromStored(ReadSetting(setupIni, store, "TYPE_ADAPTER", 0));
  settings.longKeepAlive = ReadSetting(setupIni, store, "TIMES_ON", 0);
  settings.elmVariant = ReadSetting(setupIni, store, "TYPE_ELM327", 0);
  return settings;
}

void SaveStartupSettings(IniFile& setupIni, SettingsStore& store,
                         const StartupSettings& settings) {
  setupIni.WriteStrings(SetupSection, {{"TYPE_BLOK", std::to_string(settings.ecuType)},
                                       {"TYPE_USER_BLOK", std::to_string(settings.userEcuIndex)},
                                       {"COM_NAME", settings.portName},
                                       {"TYPE_ADAPTER", std::to_string(StoredAdapterKind(settings.adapterType))}});
  const std::string key = SetupKey(ProgramSettingsKey);
  store.WriteInteger(key, "TYPE_BLOK", settings.ecuType);
  store.WriteInteger(key, "TYPE_USER_BLOK", settings.userEcuIndex);
  store.WriteString(key, "COM_NAME", settings.portName);
  store.WriteInteger(key, "TYPE_ADAPTER", StoredAdapterKind(settings.adapterType));
  // The version sits in its own VERSIA subkey beside SETUP, not among the four settings.
  store.WriteInteger(std::string(ProgramSettingsKey) + "\\VERSIA", "VERSIA", SettingsVersion);
}

// Same lookup as ReadSetting but with another store key, and the number comes back raw, without
// passing through AdapterKindFromStored.
std::int32_t PreselectedAdapterType(const IniFile& setupIni, const SettingsStore& store) {
  const std::int32_t value = setupIni.ReadInteger(SetupSection, "TYPE_ADAPTER", -1);
  if (value != -1) return value;
  return store.ReadInteger(SetupKey(AdapterFallbackKey), "TYPE_ADAPTER").value_or(0);
}

AdapterCaptions AdapterCaptionsFor(AdapterKind adapterType) {
  switch (adapterType) {
    case AdapterKind::KLine:
      return {"Адаптер: К-линия", "К-линия"};
    case AdapterKind::Pln:
      return {"Адаптер: \"КОВИР ПЛН-мини/ПЛН-Экспресс\"", "ПЛН"};
    case AdapterKind::Elm327:
      return {"Адаптер: ELM327", "ELM327"};
  }
  // Reached when the value matches no enumerator, which an enum converted from a stored number can
  // hold.
  return {};
}

AdapterCaptions ChosenAdapterCaptionsFor(AdapterKind adapterType) {
  switch (adapterType) {
    case AdapterKind::KLine:
      return {"Адаптер: К-линия", "К-линия"};
    case AdapterKind::Pln:
      return {"Адаптер: \"КОВИР ПЛН-мини\"", "ПЛН-мини"};
    case AdapterKind::Elm327:
      return {"Адаптер: ELM327", "ELM327"};
  }
  return {};
}

}  // namespace kovir
