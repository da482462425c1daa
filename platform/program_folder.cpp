#include "platform/program_folder.h"

#include <cstdlib>
#include <system_error>

namespace kovir {

std::filesystem::path ProgramFolder() {
  // Read on every call: the folder is asked for rarely, and tests point it elsewhere.
  const char* home = std::getenv("KOVIR_HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home);
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.has_parent_path()) return executable.parent_path();
  // Without /proc the working folder is the best guess; the files then show up as not found.
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

std::filesystem::path ProgramPath(std::string_view relative) {
  std::filesystem::path result = ProgramFolder();
  while (!relative.empty()) {
    const std::size_t end = relative.find_first_of("/\\");
    const std::string_view name = relative.substr(0, end);
    relative = end == std::string_view::npos ? std::string_view() : relative.substr(end + 1);
    // Names from ini files and tables must not lead out of the program folder.
    if (name.empty() || name == "." || name == "..") continue;
    result /= std::string(name);
  }
  return result;
}

std::string SerialDevicePath(std::string_view portName) {
  if (portName.empty() || portName.find('/') != std::string_view::npos) {
    return std::string(portName);
  }
  return "/dev/" + std::string(portName);
}

}  // namespace kovir
