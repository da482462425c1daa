#pragma once

#include <string_view>

namespace kovir {

// Whether a message of the session refuses the port `portName` (not found, no access, busy, not
// a terminal, the adapter lost): the reason on its first line and the port's device on its
// second, as every port failure is told (PortErrorMessage), whatever follows. The device is the
// one the name gives (SerialDeviceNamed) or, for a name that holds "." or "..", the one it leads
// to. Such a message says nothing once another port is put in force, and goes from the screen
// then.
bool RefusesThePort(std::string_view message, std::string_view portName);

}  // namespace kovir
