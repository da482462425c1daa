#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "diagnostics/engine/startup_settings.h"
#include "diagnostics/views/adapter_choice.h"
#include "diagnostics/views/user_ecu_packs.h"
#include "platform/settings_store.h"

namespace kovir {

// The program folder's own files that no view owns: the startup settings (ini/setup.ini and the
// settings store), the adapter dialog's choice (setup.ini beside the program) and the user ECU
// packs (USER_ECU). Each verb returns why it failed, and a failure changes nothing else.
class FolderFiles {
 public:
  FolderFiles(std::filesystem::path programFolder, SettingsStore& store);

  // The program folder itself (where the pack dialog starts).
  const std::filesystem::path& Folder() const { return folder_; }

  // The settings of the last run (each missing key from the store), and this run's saved at
  // close.
  StartupSettings ReadSettings();
  std::optional<std::string> SaveSettings(const StartupSettings& settings);

  // "Настройка" > "Выбор адаптера": the choice stored beside the program and in the store, the
  // adapter kind the dialog shows first, and OK: the choice stored and put in `settings`.
  AdapterChoice StoredAdapterChoice() const;
  std::int32_t PreselectedAdapter() const;
  std::optional<std::string> StoreAdapterChoice(bool typedByHand, const std::string& portText,
                                                AdapterChoice choice, StartupSettings& settings);

  // "Пользовательские блоки": the installed user ECUs, a pack installed, an ECU removed (by its
  // list.txt line).
  std::optional<std::string> ReadUserEcuPacks(InstalledUserEcus& installed) const;
  std::optional<std::string> AddUserEcuPack(const std::filesystem::path& pack);
  std::optional<std::string> RemoveUserEcuPack(std::size_t line);

 private:
  std::filesystem::path folder_;
  SettingsStore& store_;
};

}  // namespace kovir
