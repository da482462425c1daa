/*
 * Ties one program folder and one settings store to the functions that read and write startup
 * settings, the adapter choice and user ECU packs. Paths are worked out from the folder on each
 * call, and ini files are opened anew, so no open file is kept between calls. Operations that
 * report failure turn a PlatformError into its text; an empty optional means success.
 */
#include "diagnostics/program/folder_files.h"

#include "diagnostics/engine/folder_layout.h"
#include "platform/ini_file.h"
#include "platform/platform_error.h"

namespace kovir {

FolderFiles::FolderFiles(std::filesystem::path programFolder, SettingsStore& store)
    : folder_(std::move(programFolder)), store_(store) {}

// Has no catch, so a PlatformError raised while reading reaches the caller.
StartupSettings FolderFiles::ReadSettings() {
  const IniFile setupIni(SettingsFile(folder_));
  return ReadStartupSettings(setupIni, store_);
}

std::optional<std::string> FolderFiles::SaveSettings(const StartupSettings& settings) {
  IniFile setupIni(SettingsFile(folder_));
  try {
    SaveStartupSettings(setupIni, store_, settings);
  } catch (const PlatformError& error) {
    // The program ends all the same; only this run's settings are lost, and the message says
    // which file could not be written.
    return error.Text();
  }
  return std::nullopt;
}

AdapterChoice FolderFiles::StoredAdapterChoice() const {
  return ReadAdapterChoice(IniFile(AdapterChoiceFile(folder_)), store_);
}

// Reads the settings file, whereas StoredAdapterChoice reads the separate adapter choice file.
std::int32_t FolderFiles::PreselectedAdapter() const {
  return PreselectedAdapterType(IniFile(SettingsFile(folder_)), store_);
}

// The choice is taken by value, so the caller's own copy stays as it was; settings is passed on by
// reference.
std::optional<std::string> FolderFiles::StoreAdapterChoice(bool typedByHand,
                                                           const std::string& portText,
                                                           AdapterChoice choice,
                                                           StartupSettings& settings) {
  try {
    IniFile dialogIni(AdapterChoiceFile(folder_));
    AcceptAdapterChoice(typedByHand, portText, choice, dialogIni, store_, settings);
  } catch (const PlatformError& error) {
    return error.Text();
  }
  return std::nullopt;
}

std::optional<std::string> FolderFiles::ReadUserEcuPacks(InstalledUserEcus& installed) const {
  try {
    installed = ReadInstalledUserEcus(UserEcuFolder(folder_));
  } catch (const PlatformError& error) {
    // A throw skips the assignment above, so without this reset the caller would keep the packs
    // from an earlier read beside the error.
    installed = InstalledUserEcus{};
    return error.Text();
  }
  return std::nullopt;
}

std::optional<std::string> FolderFiles::AddUserEcuPack(const std::filesystem::path& pack) {
  try {
    InstallUserEcuPack(UserEcuFolder(folder_), pack);
  } catch (const PlatformError& error) {
    return error.Text();
  }
  return std::nullopt;
}

// The line number is handed on unchanged, so it must follow RemoveUserEcu's own counting.
std::optional<std::string> FolderFiles::RemoveUserEcuPack(std::size_t line) {
  try {
    RemoveUserEcu(UserEcuFolder(folder_), line);
  } catch (const PlatformError& error) {
    return error.Text();
  }
  return std::nullopt;
}

}  // namespace kovir
