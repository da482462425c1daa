#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_error.h"
#include "platform/platform_error.h"

namespace kovir {

namespace {

// Names tried for the temporary file before giving up; each is taken only if it does not exist.
constexpr int TemporaryNameAttempts = 100;

[[noreturn]] void ThrowFileError(int errorNumber, const std::filesystem::path& path) {
  throw PlatformError(FileErrorMessage(errorNumber != 0 ? errorNumber : EIO, path));
}

}  // namespace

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

int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& created) {
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    std::filesystem::path candidate = target;
    candidate += attempt == 0 ? std::string(".part") : "." + std::to_string(attempt) + ".part";
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) ThrowFileError(errno, target);
  }
  ThrowFileError(EEXIST, target);
}

void WriteFileBytesReplacing(const std::filesystem::path& requested, std::string_view bytes) {
  std::filesystem::path target = requested;
  std::error_code error;
  // Saving over a link writes the file it points to and keeps the link.
  if (std::filesystem::is_symlink(target, error)) {
    std::filesystem::path linked = std::filesystem::weakly_canonical(target, error);
    if (!error) target = std::move(linked);
  }
  if (std::filesystem::is_directory(target, error)) ThrowFileError(EISDIR, target);

  std::filesystem::path temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
  auto fail = [&](int errorNumber) {
    ::close(fd);
    ::unlink(temporary.c_str());
    ThrowFileError(errorNumber, target);
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) fail(count < 0 ? errno : EIO);
    written += static_cast<std::size_t>(count);
  }
  // The replaced file is gone once the rename is done, so the new one must be on the disk first.
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int errorNumber = errno;
    ::unlink(temporary.c_str());
    ThrowFileError(errorNumber, target);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int errorNumber = errno;
    ::unlink(temporary.c_str());
    ThrowFileError(errorNumber, target);
  }
}

void CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target) {
  WriteFileBytesReplacing(target, ReadFileBytes(source));
}

void CopyFileRefusingExisting(const std::filesystem::path& source,
                              const std::filesystem::path& target, std::uint64_t length) {
  std::error_code ignored;
  if (std::filesystem::is_directory(source, ignored)) ThrowFileError(EISDIR, source);
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (in < 0) ThrowFileError(errno, source);
  // O_EXCL: the name is taken only if nothing has it, in one step with the check.
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (out < 0) {
    const int errorNumber = errno;
    ::close(in);
    ThrowFileError(errorNumber, target);
  }
  auto fail = [&](int errorNumber, const std::filesystem::path& path) {
    ::close(in);
    ::close(out);
    ::unlink(target.c_str());  // the file this copy created, and nobody else's
    ThrowFileError(errorNumber, path);
  };
  // In blocks, so that a long recording is never held in memory whole.
  std::vector<char> block(1 << 16);
  std::uint64_t left = length;
  while (left > 0) {
    const ssize_t got =
        ::read(in, block.data(), static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), left)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno, source);
    if (got == 0) break;
    left -= static_cast<std::uint64_t>(got);
    std::size_t written = 0;
    while (written < static_cast<std::size_t>(got)) {
      const ssize_t count = ::write(out, block.data() + written, static_cast<std::size_t>(got) - written);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) fail(count < 0 ? errno : EIO, target);
      written += static_cast<std::size_t>(count);
    }
  }
  ::close(in);
  if (::close(out) != 0) {
    const int errorNumber = errno;
    ::unlink(target.c_str());
    ThrowFileError(errorNumber, target);
  }
}

int AppendWhole(int descriptor, std::string_view bytes) {
  std::size_t written = 0;
  int errorNumber = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      errorNumber = count < 0 ? errno : EIO;
      break;
    }
    written += static_cast<std::size_t>(count);
  }
  if (errorNumber != 0 && written > 0) {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) >= written) {
      const off_t whole = status.st_size - static_cast<off_t>(written);
      // Best effort: if even this fails, the failure reported is still the write's.
      if (::ftruncate(descriptor, whole) == 0) ::lseek(descriptor, whole, SEEK_SET);
    }
  }
  return errorNumber;
}

std::uint64_t WholeLinesLength(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) ThrowFileError(errno, file);
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    const int errorNumber = !known ? errno : S_ISDIR(status.st_mode) ? EISDIR : EACCES;
    ::close(fd);
    ThrowFileError(errorNumber, file);
  }
  // From the end backwards: a whole line ends the file unless an append was torn.
  std::vector<char> block(1 << 12);
  auto end = static_cast<std::uint64_t>(status.st_size);
  while (end > 0) {
    const std::uint64_t start = end > block.size() ? end - block.size() : 0;
    const auto size = static_cast<std::size_t>(end - start);
    const ssize_t got = ::pread(fd, block.data(), size, static_cast<off_t>(start));
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(size)) {
      const int errorNumber = got < 0 ? errno : EIO;
      ::close(fd);
      ThrowFileError(errorNumber, file);
    }
    for (std::size_t i = size; i > 0; --i) {
      if (block[i - 1] == '\n') {
        ::close(fd);
        return start + i;
      }
    }
    end = start;
  }
  ::close(fd);
  return 0;
}

}  // namespace kovir
