#include "recordfile/record_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_bytes.h"
#include "recordfile/record_file_error.h"

namespace kovir {

namespace {

// Records encoded per write: one write call per batch, with a buffer that stays small even when
// a whole recording of millions of records is handed over at once.
constexpr std::size_t RecordsPerWrite = 4096;

}  // namespace

RecordFileWriter::RecordFileWriter(std::filesystem::path path, Mode mode, ExistingFile whenTaken)
    : path_(std::move(path)), mode_(mode), existing_(whenTaken) {
  if (mode_ == Mode::Append) {
    appendFd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (appendFd_ < 0) ThrowRecordFileError(errno, path_);
    struct stat status {};
    if (::fstat(appendFd_, &status) != 0) {
      const int errorNumber = errno;
      ::close(std::exchange(appendFd_, -1));
      ThrowRecordFileError(errorNumber, path_);
    }
    appendRegular_ = S_ISREG(status.st_mode);
    if (appendRegular_) {
      const auto size = static_cast<std::uint64_t>(status.st_size);
      wholeSize_ = size - size % RecordSize;
      // A partial record at the end (an earlier append that the disk cut short) would shift
      // every record added after it; the new records start after the last whole one.
      if (wholeSize_ != size) {
        if (::ftruncate(appendFd_, static_cast<off_t>(wholeSize_)) != 0) {
          const int errorNumber = errno;
          ::close(std::exchange(appendFd_, -1));
          ThrowRecordFileError(errorNumber, path_);
        }
        cutBytes_ = size - wholeSize_;
      }
      ::lseek(appendFd_, static_cast<off_t>(wholeSize_), SEEK_SET);
    }
    return;
  }

  std::error_code error;
  // A name the user was not asked about is left to whatever has it (a link or a folder too).
  if (existing_ == ExistingFile::Keep &&
      std::filesystem::exists(std::filesystem::symlink_status(path_, error))) {
    ThrowRecordFileError(EEXIST, path_);
  }
  // Saving over a link writes the file it points to and keeps the link.
  if (existing_ == ExistingFile::Replace && std::filesystem::is_symlink(path_, error)) {
    std::filesystem::path linked = std::filesystem::weakly_canonical(path_, error);
    if (!error) path_ = std::move(linked);
  }
  // A folder of that name is not a file the records could replace.
  if (std::filesystem::is_directory(path_, error)) ThrowRecordFileError(EISDIR, path_);

  struct stat existing {};
  const bool exists = ::stat(path_.c_str(), &existing) == 0;
  // A device or a pipe (/dev/full) is no file to keep: written directly, never replaced by a
  // file of its name.
  if (exists && !S_ISREG(existing.st_mode)) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) ThrowRecordFileError(errno, path_);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      const int errorNumber = errno;
      ::close(fd);
      ThrowRecordFileError(errorNumber, path_);
    }
    return;
  }
  const int fd = CreateTemporaryBeside(path_, writingPath_);
  // The new file keeps the permissions of the one it replaces.
  if (exists) ::fchmod(fd, existing.st_mode & 07777);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    const int errorNumber = errno;
    ::close(fd);
    ::unlink(writingPath_.c_str());
    ThrowRecordFileError(errorNumber, path_);
  }
}

RecordFileWriter::~RecordFileWriter() {
  if (appendFd_ >= 0) ::close(appendFd_);
  if (file_ == nullptr) return;
  std::fclose(file_);
  // An unfinished replacement is dropped; the earlier file of that name was never touched.
  if (mode_ == Mode::Replace && !writingPath_.empty()) ::unlink(writingPath_.c_str());
}

void RecordFileWriter::Append(const TRecordAnalizFile& record) {
  Append(std::span<const TRecordAnalizFile>(&record, 1));
}

void RecordFileWriter::AppendBytes(std::span<const std::uint8_t> bytes) {
  if (mode_ == Mode::Replace) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      ThrowRecordFileError(errno, path_);
    }
    return;
  }
  // What a failed write left of its records goes again, so the file ends on a whole record.
  const int errorNumber = AppendWhole(
      appendFd_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (errorNumber != 0) ThrowRecordFileError(errorNumber, path_);
  wholeSize_ += bytes.size();
}

void RecordFileWriter::Append(std::span<const TRecordAnalizFile> records) {
  if (file_ == nullptr && appendFd_ < 0) throw std::logic_error("RecordFileWriter::Append after Finish");
  std::vector<std::uint8_t> buffer;
  buffer.reserve(std::min(records.size(), RecordsPerWrite) * RecordSize);
  while (!records.empty()) {
    const std::size_t count = std::min(records.size(), RecordsPerWrite);
    buffer.clear();
    for (const TRecordAnalizFile& record : records.first(count)) {
      const RecordBytes bytes = EncodeRecord(record);
      buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    }
    AppendBytes(buffer);
    records = records.subspan(count);
  }
}

void RecordFileWriter::Append(std::span<const RecordBytes> records) {
  if (file_ == nullptr && appendFd_ < 0) throw std::logic_error("RecordFileWriter::Append after Finish");
  // RecordBytes is a plain array of bytes, so the records lie one after another in memory.
  static_assert(sizeof(RecordBytes) == RecordSize);
  while (!records.empty()) {
    const std::size_t count = std::min(records.size(), RecordsPerWrite);
    AppendBytes(std::span<const std::uint8_t>(records.front().data(), count * RecordSize));
    records = records.subspan(count);
  }
}

void RecordFileWriter::Finish() {
  if (mode_ == Mode::Append) {
    if (appendFd_ < 0) throw std::logic_error("RecordFileWriter::Finish called twice");
    if (::close(std::exchange(appendFd_, -1)) != 0) ThrowRecordFileError(errno, path_);
    return;
  }
  if (file_ == nullptr) throw std::logic_error("RecordFileWriter::Finish called twice");
  std::FILE* file = std::exchange(file_, nullptr);

  errno = 0;
  bool written = std::fflush(file) == 0;
  if (writingPath_.empty()) {  // a device written directly
    const int errorNumber = errno;
    if (std::fclose(file) != 0 || !written) {
      ThrowRecordFileError(written ? errno : errorNumber, path_);
    }
    return;
  }
  // The replaced file is gone once the rename is done, so the new one must be on the disk first.
  if (written && mode_ == Mode::Replace) written = ::fsync(::fileno(file)) == 0;
  int errorNumber = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    errorNumber = errno;
  }

  if (written) {
    errorNumber = MoveIntoPlace(writingPath_, path_, existing_);
    if (errorNumber == 0) return;
  }
  ::unlink(writingPath_.c_str());
  ThrowRecordFileError(errorNumber, path_);
}

}  // namespace kovir
