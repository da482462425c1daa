#include "recordfile/record_file_reader.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_error.h"
#include "platform/platform_error.h"
#include "recordfile/record_file_error.h"

namespace kovir {

namespace {

// Records per read: a recording holds up to some seven million records, so they are fetched in
// blocks rather than one read of the device per record.
constexpr std::uint64_t RecordsPerBlock = 4096;

}  // namespace

RecordFileReader::RecordFileReader(const std::filesystem::path& path) : path_(path) {
  std::error_code error;
  if (std::filesystem::is_directory(path_, error)) ThrowRecordFileError(EISDIR, path_);

  errno = 0;
  in_.open(path_, std::ios::binary);
  if (!in_) ThrowRecordFileError(errno, path_);

  // The size of the file as opened, not as named: the name may be replaced meanwhile.
  errno = 0;
  in_.seekg(0, std::ios::end);
  const std::streamoff size = in_.tellg();
  if (!in_ || size < 0) ThrowRecordFileError(errno, path_);
  in_.seekg(0, std::ios::beg);
  if (!in_) ThrowRecordFileError(errno, path_);

  const auto fileSize = static_cast<std::uint64_t>(size);
  recordCount_ = fileSize / RecordSize;
  trailingBytes_ = static_cast<std::size_t>(fileSize % RecordSize);
}

std::optional<TRecordAnalizFile> RecordFileReader::Next() {
  if (bufferPos_ + RecordSize > buffer_.size()) {
    // The block is used up; a block that came back short means the file lost records after it
    // was measured, which is reported once its whole records have been handed out.
    if (recordsRead_ >= recordCount_ || failed_) return std::nullopt;
    if (!in_.good()) {
      failed_ = true;  // raised once; nothing more will come from this stream
      if (in_.bad()) ThrowRecordFileError(readErrno_, path_);
      throw PlatformError(FileErrorMessage(ReadBeyondEndOfFileText, path_));
    }

    const std::uint64_t records = std::min(RecordsPerBlock, recordCount_ - recordsRead_);
    buffer_.resize(static_cast<std::size_t>(records * RecordSize));
    errno = 0;
    in_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
    readErrno_ = errno;
    const auto got = static_cast<std::size_t>(in_.gcount());
    buffer_.resize(got - got % RecordSize);
    bufferPos_ = 0;
    if (buffer_.empty()) return Next();  // raises the error of the short read
  }

  const DecodedRecord decoded =
      DecodeRecord(std::span<const std::uint8_t, RecordSize>(buffer_.data() + bufferPos_, RecordSize));
  bufferPos_ += RecordSize;
  ++recordsRead_;
  if (decoded.keyLengthClamped) ++clampedKeys_;
  return decoded.record;
}

}  // namespace kovir
