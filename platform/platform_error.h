#pragma once

#include <stdexcept>
#include <string>

namespace kovir {

// A failure the user must see, carrying the platform's own message text ("File not found",
// "Не удается записать файл ini/setup.ini", "'12a' is not a valid integer value"). The window shows
// what() in a message box; the core never shows anything itself.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kovir
