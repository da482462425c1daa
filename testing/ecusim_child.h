#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kovir::testing {

// ecusim as a child process of a test; its first line of output is the terminal to open. With a
// `diagnostics` file its standard error (what --verbose shows) goes there. It ends with SIGTERM
// when the object goes.
class EcusimChild {
 public:
  EcusimChild(const std::filesystem::path& program, std::vector<std::string> extra,
              const std::filesystem::path& diagnostics);
  ~EcusimChild();
  EcusimChild(const EcusimChild&) = delete;
  EcusimChild& operator=(const EcusimChild&) = delete;

  const std::string& Terminal() const { return terminal_; }
  // Ends the simulator; with SIGKILL the line goes away as an unplugged adapter does.
  void Kill(int signal);

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string terminal_;
};

}  // namespace kovir::testing
