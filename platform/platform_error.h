#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace kovir {

// A failure the user must see, carrying the platform's own message text ("File not found",
// "Не удается записать файл ini/setup.ini", "'12a' is not a valid integer value"). The window shows
// Text() in a message box; the core never shows anything itself.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& text)
      : std::runtime_error(text), text_(std::make_shared<const std::string>(text)) {}
  explicit PlatformError(const char* text) : PlatformError(std::string(text)) {}

  // The whole text. what() ends at the first NUL byte, and a text that tells what a file holds
  // must reach the user whole, its reason and path included. Shared, so that copying the error
  // while it is thrown cannot fail.
  const std::string& Text() const noexcept { return *text_; }

 private:
  std::shared_ptr<const std::string> text_;
};

}  // namespace kovir
