#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace kovir {

// The per-user settings store that stands in for the registry: one file per user, a section
// per key path ("SOFTWARE\KOVIR_MEV_SOFT\KOVIR_DIAGNOSTICS\SETUP"), values stored as text.
// Key paths and value names compare without regard to letter case, as registry names do.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);

  // $XDG_CONFIG_HOME/kovir/registry.ini, or ~/.config/kovir/registry.ini when the variable is
  // unset or empty.
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& Path() const { return file_.Path(); }

  bool KeyExists(std::string_view keyPath) const;
  // Opening a key creates it, empty, when it does not exist yet.
  void CreateKey(std::string_view keyPath);

  std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name) const;
  // A value that is missing or does not read as an integer gives nullopt.
  std::optional<std::int32_t> ReadInteger(std::string_view keyPath, std::string_view name) const;

  void WriteString(std::string_view keyPath, std::string_view name, std::string_view value);
  void WriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value);

 private:
  // Makes the folder of the store file on the first write.
  void MakeFolder() const;

  IniFile file_;
};

}  // namespace kovir
