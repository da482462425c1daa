#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kovir {

// Where serial adapters appear: the built-in ports, USB serial bridges, USB modems and the
// stable names the system gives USB adapters.
std::vector<std::string> DefaultSerialPortPatterns();

// The folders where serial programs leave their "LCK..<device name>" lock files.
std::vector<std::filesystem::path> DefaultSerialLockFolders();

// True when the device opens for reading and writing (O_RDWR | O_NOCTTY | O_NONBLOCK), is a
// terminal, and no other program holds it: not in exclusive mode (the open is refused then),
// no flock() on it, and no lock file in `lockFolders` whose owner still runs ("LCK..ttyUSB0",
// or for a device in a folder below /dev its path there with '_' for '/': "LCK..pts_3"). The device is
// closed at once; its line settings are not touched.
bool SerialPortIsFree(const std::string& devicePath,
                      const std::vector<std::filesystem::path>& lockFolders);

using SerialPortProbe = std::function<bool(const std::string& devicePath)>;

// The ports to offer: the paths matching `patterns` (shell wildcards), in pattern order and,
// within a pattern, in natural order (ttyS2 before ttyS10), each device once (a link to a
// device already listed is left out), that `probe` accepts.
std::vector<std::string> ListSerialPorts(const std::vector<std::string>& patterns,
                                         const SerialPortProbe& probe);

}  // namespace kovir
