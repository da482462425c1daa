/*
 * Turns errno values into the wording a user sees and joins that wording with a path.
 * SystemErrorText is the base table; FileErrorText and PortErrorText decide a few codes themselves
 * and hand the rest to it. FileErrorMessage and PortErrorMessage put the reason on the first line
 * and the path on the second, while UnableToWriteMessage puts its fixed text and path first and
 * the reason below.
 */
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kovir {

std::string SystemErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return FileNotFoundText;
    case ENOTDIR:
      return PathNotFoundText;
    case EACCES:
    case EPERM:
    case EISDIR:  // a folder where a file belongs cannot be opened as one
      return FileAccessDeniedText;
    case EROFS:
      return ReadOnlyFileSystemText;
    case EMFILE:
    case ENFILE:
      return TooManyOpenFilesText;
    case ENOSPC:
    case EDQUOT:
      return DiskFullText;
    case EEXIST:
      return FileExistsText;
    case EBUSY:
      return DeviceBusyText;
    case ENODEV:
    case ENXIO:
      return DeviceGoneText;
    case 0:  // a failure the system gave no reason for
    case EIO:
      return InputOutputErrorText;
    default:
      break;
  }
  // strerror_r's GNU form may return a static text instead of filling the buffer.
  char buffer[256] = {};
  const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
  return text != nullptr && text[0] != '\0' ? std::string(text)
                                            : "Error " + std::to_string(errorNumber);
}

std::string FileErrorText(int errorNumber, const std::filesystem::path& path) {
  if (errorNumber == ENOENT) {
    // The user fixes a missing file and a missing folder differently, so they read apart.
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    // A bare name such as a.rec has an empty parent and belongs to the current folder, so only the
    // file can be missing. If is_directory itself fails it returns false, and the path is reported
    // as not found.
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return FileNotFoundText;
    return PathNotFoundText;
  }
  return SystemErrorText(errorNumber);
}

std::string PortErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return PortNotFoundText;
    case EACCES:
    case EPERM:
      return PortAccessDeniedText;
    default:
      return SystemErrorText(errorNumber);
  }
}

std::string FileErrorMessage(std::string_view text, const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  // Making the path absolute can fail, for instance when the current folder has been deleted; the
  // path is then shown as given, so the reason still reaches the user.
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
  return std::string(UnableToWriteFileText) + " " + path.string();
}

std::string UnableToWriteMessage(const std::filesystem::path& path, int errorNumber) {
  // With 0 there is no reason to tell, so the second line is left out; FileErrorText would turn 0
  // into the input/output text.
  if (errorNumber == 0) return UnableToWriteText(path);
  return UnableToWriteText(path) + "\n" + FileErrorText(errorNumber, path);
}

}  // namespace kovir
