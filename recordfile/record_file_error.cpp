/*
 * Throws an errno value as a PlatformError that names the path, with 0 reported as EIO.
 */
#include "recordfile/record_file_error.h"

#include <cerrno>

#include "platform/file_error.h"
#include "platform/platform_error.h"

namespace kovir {

void ThrowRecordFileError(int errorNumber, const std::filesystem::path& path) {
  throw PlatformError(FileErrorMessage(errorNumber != 0 ? errorNumber : EIO, path));
}

}  // namespace kovir
