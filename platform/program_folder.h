#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kovir {

// The folder that holds DATA_ECU, USER_ECU, ini, LOG and BMP: the folder named by the
// environment variable KOVIR_HOME when it is set and not empty, else the executable's folder.
std::filesystem::path ProgramFolder();

// A path below the program folder from a relative path written with '/' or '\' separators
// ("ini\setup.ini"); the names keep their case. The result never leaves the program folder:
// leading separators, empty names, "." and ".." are dropped ("..\..\etc/passwd" gives
// <folder>/etc/passwd), and an empty path gives the folder itself.
std::filesystem::path ProgramPath(std::string_view relative);

// Why a port name was refused although the device exists: a file that is not a terminal
// device under /dev (a regular file, /dev/null, a link leading out of /dev).
inline constexpr const char* NotASerialPortText = "Это не последовательный порт";

// The device path of a serial port name as the user gives it or the settings hold it: a name
// without a leading '/' is taken in /dev ("ttyUSB0" and "pts/3" give "/dev/ttyUSB0" and
// "/dev/pts/3"); a path is kept as it is. The session opens and writes to this path, so only a
// terminal is accepted: the path, with its links followed and "." and ".." resolved, must
// lead to an existing character device under /dev that is a terminal (it is opened for a
// moment, without becoming the controlling terminal, to ask). The result is the path as given
// (a stable link name such as /dev/serial/by-id/... is kept), or the resolved path when the
// given one holds "." or ".." or repeated separators. Anything else raises PlatformError with
// the system's reason, or NotASerialPortText, and the path on a second line.
std::string SerialDevicePath(std::string_view portName);

// The path a port name names, as given and not yet checked: "/dev/" and the name, or the name
// itself when it begins with '/'. A refusal of SerialDevicePath names it on its second line.
std::string SerialDeviceNamed(std::string_view portName);

}  // namespace kovir
