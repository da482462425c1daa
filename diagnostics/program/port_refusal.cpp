#include "diagnostics/program/port_refusal.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/program_folder.h"

namespace kovir {

bool RefusesThePort(std::string_view message, std::string_view portName) {
  if (portName.empty()) return false;  // "no port chosen" names none
  const std::size_t firstEnd = message.find('\n');
  if (firstEnd == std::string_view::npos || firstEnd == 0) return false;
  std::string_view device = message.substr(firstEnd + 1);
  device = device.substr(0, device.find('\n'));
  const std::string named = SerialDeviceNamed(portName);
  if (device == named) return true;
  // A session opens the path the name leads to when the name is not in its plain form.
  std::error_code unknown;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(named, unknown);
  return !unknown && device == resolved.string();
}

}  // namespace kovir
