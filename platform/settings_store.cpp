#include "platform/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/number_format.h"

namespace kovir {

namespace {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // A session started without HOME (a service, a bare sudo) still has a home in the user database.
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file)
    : file_(std::move(file), IniFile::Encoding::Utf8) {}

std::filesystem::path SettingsStore::DefaultPath() {
  std::filesystem::path configFolder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
    configFolder = config;
  } else {
    configFolder = HomeFolder() / ".config";
  }
  return configFolder / "kovir" / "registry.ini";
}

bool SettingsStore::KeyExists(std::string_view keyPath) const {
  return file_.SectionExists(keyPath);
}

void SettingsStore::CreateKey(std::string_view keyPath) {
  if (file_.SectionExists(keyPath)) return;
  MakeFolder();
  file_.CreateSection(keyPath);
}

std::optional<std::string> SettingsStore::ReadString(std::string_view keyPath,
                                                     std::string_view name) const {
  if (!file_.ValueExists(keyPath, name)) return std::nullopt;
  return file_.ReadString(keyPath, name, {});
}

std::optional<std::int32_t> SettingsStore::ReadInteger(std::string_view keyPath,
                                                       std::string_view name) const {
  const std::optional<std::string> value = ReadString(keyPath, name);
  if (!value) return std::nullopt;
  return TryStrToInt(*value);
}

void SettingsStore::WriteString(std::string_view keyPath, std::string_view name,
                                std::string_view value) {
  MakeFolder();
  file_.WriteString(keyPath, name, value);
}

void SettingsStore::WriteInteger(std::string_view keyPath, std::string_view name,
                                 std::int32_t value) {
  MakeFolder();
  file_.WriteInteger(keyPath, name, value);
}

void SettingsStore::MakeFolder() const {
  // A first run has no settings folder yet. When it cannot be made, the write that follows fails
  // and reports the file it could not write, which is the message the user needs.
  const std::filesystem::path folder = file_.Path().parent_path();
  if (folder.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

}  // namespace kovir
