#include "platform/program_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/file_error.h"
#include "platform/platform_error.h"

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

std::string SerialDeviceNamed(std::string_view portName) {
  if (!portName.empty() && portName.front() == '/') return std::string(portName);
  return "/dev/" + std::string(portName);
}

std::string SerialDevicePath(std::string_view portName) {
  const std::string given = SerialDeviceNamed(portName);
  const auto refuse = [&given](std::string_view reason) {
    throw PlatformError(PortErrorMessage(reason, given));
  };
  if (portName.empty()) refuse(NotASerialPortText);

  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(given, error);
  if (error) refuse(PortErrorText(error.value()));
  const std::string device = resolved.string();
  if (!device.starts_with("/dev/")) refuse(NotASerialPortText);
  struct stat status {};
  if (::stat(device.c_str(), &status) != 0) refuse(PortErrorText(errno));
  if (!S_ISCHR(status.st_mode)) refuse(NotASerialPortText);
  // Only an open descriptor tells a terminal from another character device; the line
  // settings are not touched.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) refuse(PortErrorText(errno));
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  if (!terminal) refuse(NotASerialPortText);

  const std::filesystem::path givenPath(given);
  return givenPath.lexically_normal().string() == given ? given : device;
}

}  // namespace kovir
