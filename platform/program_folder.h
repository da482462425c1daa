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

// A serial port name as the user gives it: a bare name ("ttyUSB0") gets "/dev/" in front,
// a name with a '/' is a path and is kept as it is, an empty name stays empty. Windows names get
// no mapping: "COM1" becomes "/dev/COM1".
std::string SerialDevicePath(std::string_view portName);

}  // namespace kovir
