#include "platform/file_bytes.h"

#include <fcntl.h>
#include <stdio.h>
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

namespace {

// The file a save writes to. Replacing, a link is followed: saving over a link writes the file
// it points to and keeps the link. Keeping, any name already taken (a link or a folder
// included) is refused before anything is written. A folder is never a file to replace.
std::filesystem::path SaveTarget(const std::filesystem::path& requested, ExistingFile existing) {
  std::error_code error;
  if (existing == ExistingFile::Keep) {
    if (std::filesystem::exists(std::filesystem::symlink_status(requested, error))) {
      ThrowFileError(EEXIST, requested);
    }
    return requested;
  }
  std::filesystem::path target = requested;
  if (std::filesystem::is_symlink(target, error)) {
    std::filesystem::path linked = std::filesystem::weakly_canonical(target, error);
    if (!error) target = std::move(linked);
  }
  if (std::filesystem::is_directory(target, error)) ThrowFileError(EISDIR, target);
  return target;
}

// The temporary file of one save, beside its target: removed again unless it was put in place,
// so a save that fails at any step leaves nothing of itself behind. A target that is a device
// or a pipe (/dev/null, /dev/full) holds no file to keep: it is written directly, never replaced
// by a file of its name.
class SaveInProgress {
 public:
  explicit SaveInProgress(std::filesystem::path target) : target_(std::move(target)) {
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd_ < 0) ThrowFileError(errno, target_);
      direct_ = true;
      return;
    }
    fd_ = CreateTemporaryBeside(target_, temporary_);
    if (exists) ::fchmod(fd_, existing.st_mode & 07777);
  }
  ~SaveInProgress() {
    if (fd_ >= 0) ::close(fd_);
    if (!direct_ && !placed_) ::unlink(temporary_.c_str());
  }
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;

  void Write(const char* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
      const ssize_t count = ::write(fd_, data + written, size - written);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) ThrowFileError(count < 0 ? errno : EIO, target_);
      written += static_cast<std::size_t>(count);
    }
  }

  void PutInPlace(ExistingFile existing) {
    if (direct_) {
      if (::close(std::exchange(fd_, -1)) != 0) ThrowFileError(errno, target_);
      return;
    }
    // The replaced file is gone once the move is done, so the new one must be on the disk first.
    if (::fsync(fd_) != 0) ThrowFileError(errno, target_);
    if (::close(std::exchange(fd_, -1)) != 0) ThrowFileError(errno, target_);
    if (const int errorNumber = MoveIntoPlace(temporary_, target_, existing); errorNumber != 0) {
      ThrowFileError(errorNumber, target_);
    }
    placed_ = true;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool direct_ = false;
  bool placed_ = false;
};

}  // namespace

int MoveIntoPlace(const std::filesystem::path& written, const std::filesystem::path& target,
                  ExistingFile existing) {
  if (existing == ExistingFile::Replace) {
    return ::rename(written.c_str(), target.c_str()) == 0 ? 0 : errno;
  }
  // The refusal and the move in one step, so a file that took the name meanwhile stays.
  if (::renameat2(AT_FDCWD, written.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without that move: a new link never replaces a name either.
  if (::link(written.c_str(), target.c_str()) == 0) {
    ::unlink(written.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Nor links: the name is checked just before the move.
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) return EEXIST;
  return ::rename(written.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void SaveFileBytes(const std::filesystem::path& requested, std::string_view bytes,
                   ExistingFile existing) {
  SaveInProgress save(SaveTarget(requested, existing));
  save.Write(bytes.data(), bytes.size());
  save.PutInPlace(existing);
}

void SaveFileCopy(const std::filesystem::path& source, const std::filesystem::path& requested,
                  ExistingFile existing, std::uint64_t length) {
  std::error_code ignored;
  if (std::filesystem::is_directory(source, ignored)) ThrowFileError(EISDIR, source);
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (in < 0) ThrowFileError(errno, source);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closeSource{in};
  SaveInProgress save(SaveTarget(requested, existing));
  // In blocks, so that a long recording is never held in memory whole.
  std::vector<char> block(1 << 16);
  std::uint64_t left = length;
  while (left > 0) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), left));
    const ssize_t got = ::read(in, block.data(), wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowFileError(errno, source);
    if (got == 0) break;
    left -= static_cast<std::uint64_t>(got);
    save.Write(block.data(), static_cast<std::size_t>(got));
  }
  save.PutInPlace(existing);
}

void WriteFileBytesReplacing(const std::filesystem::path& target, std::string_view bytes) {
  SaveFileBytes(target, bytes, ExistingFile::Replace);
}

void CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target) {
  SaveFileCopy(source, target, ExistingFile::Replace);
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
