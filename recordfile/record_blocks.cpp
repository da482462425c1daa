/*
 * Opens a record file with plain descriptor calls and hands it out in blocks of whole records. The
 * constructor measures the file once, and NextBlock counts down from that measure, so records
 * added later are not read. The returned span views the one buffer, which the next call refills.
 */
#include "recordfile/record_blocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_file_error.h"

namespace kovir {

namespace {

using namespace RecordLayout;

}  // namespace

RecordBlockFile::RecordBlockFile(const std::filesystem::path& path, std::size_t recordsPerBlock)
    : path_(path), recordsPerBlock_(std::max<std::size_t>(recordsPerBlock, 1)) {
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // errno goes in by value, so the close inside fail cannot overwrite it.
  if (descriptor_ < 0) ThrowRecordFileError(errno, path_);
  // A constructor that throws runs no destructor: the descriptor is closed here.
  const auto fail = [this](int errorNumber) {
    ::close(descriptor_);
    descriptor_ = -1;
    ThrowRecordFileError(errorNumber, path_);
  };
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) fail(errno);
  if (S_ISDIR(status.st_mode)) fail(EISDIR);
  const auto size = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
  recordCount_ = size / RecordSize;
  trailingBytes_ = static_cast<std::size_t>(size % RecordSize);
}

RecordBlockFile::~RecordBlockFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::span<const std::uint8_t> RecordBlockFile::NextBlock() {
  // With 5000 records and blocks of 4096, the calls give 4096, 904 and then 0 records. At 0 the
  // buffer is empty and the loop makes no read.
  const std::uint64_t left = recordCount_ - recordsRead_;
  const auto records = static_cast<std::size_t>(std::min<std::uint64_t>(left, recordsPerBlock_));
  buffer_.resize(records * RecordSize);
  std::size_t got = 0;
  while (got < buffer_.size()) {
    const ssize_t n = ::read(descriptor_, buffer_.data() + got, buffer_.size() - got);
    if (n < 0) {
      // A signal interrupted the read before any byte arrived, so it is repeated.
      if (errno == EINTR) continue;
      ThrowRecordFileError(errno, path_);
    }
    if (n == 0) throw PlatformError(FileErrorMessage(ReadBeyondEndOfFileText, path_));
    got += static_cast<std::size_t>(n);
  }
  recordsRead_ += records;
  return buffer_;
}

}  // namespace kovir
