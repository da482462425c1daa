#include "platform/file_error.h"

#include <cerrno>
#include <system_error>

namespace kovir {

std::string FileErrorText(int errorNumber, const std::filesystem::path& path) {
  switch (errorNumber) {
    case ENOENT: {
      // The user fixes a missing file and a missing folder differently, so they read apart.
      const std::filesystem::path folder = path.parent_path();
      std::error_code error;
      if (folder.empty() || std::filesystem::is_directory(folder, error)) return FileNotFoundText;
      return PathNotFoundText;
    }
    case ENOTDIR:
      return PathNotFoundText;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return FileAccessDeniedText;
    case EMFILE:
    case ENFILE:
      return TooManyOpenFilesText;
    case ENOSPC:
    case EDQUOT:
      return DiskFullText;
    default:
      return "I/O error " + std::to_string(errorNumber);
  }
}

std::string FileErrorMessage(std::string_view text, const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) full = path;
  return std::string(text) + "\n" + full.lexically_normal().string();
}

std::string FileErrorMessage(int errorNumber, const std::filesystem::path& path) {
  return FileErrorMessage(FileErrorText(errorNumber, path), path);
}

std::string PortErrorMessage(std::string_view reason, std::string_view devicePath) {
  return std::string(reason) + "\n" + std::string(devicePath);
}

std::string UnableToWriteText(const std::filesystem::path& path) {
  return "Unable to write to " + path.string();
}

}  // namespace kovir
