#include "platform/file_bytes.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/file_error.h"
#include "platform/platform_error.h"

namespace kovir {

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) {
    throw PlatformError(FileErrorMessage(EISDIR, file));
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PlatformError(FileErrorMessage(errno != 0 ? errno : ENOENT, file));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw PlatformError(FileErrorMessage(errno != 0 ? errno : EIO, file));
  return bytes;
}

}  // namespace kovir
