#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "recordfile/record_analiz_file.h"

namespace kovir {

// Streams the records of an .apm or .akd file from the first to the last whole record. A
// trailing piece shorter than a record is not an error of the file: it is reported by
// TrailingBytes() once the records are read. Opening a file that cannot be opened raises
// PlatformError with the platform's file error text ("File not found").
class RecordFileReader {
 public:
  explicit RecordFileReader(const std::filesystem::path& path);

  // The number of whole records in the file and the bytes after the last of them.
  std::uint64_t RecordCount() const { return recordCount_; }
  std::size_t TrailingBytes() const { return trailingBytes_; }
  // Records with a key length byte above 10 seen so far.
  std::uint64_t ClampedKeyCount() const { return clampedKeys_; }

  // The next record, or nullopt after the last whole record. A read error of the device raises
  // PlatformError; the records read before it stay read. A file that lost records while it was
  // read raises "Read beyond end of file" after the records that were still there. Once raised,
  // the error is not raised again: Next() then returns nullopt.
  std::optional<TRecordAnalizFile> Next();

 private:
  std::filesystem::path path_;
  std::ifstream in_;
  std::uint64_t recordCount_ = 0;
  std::uint64_t recordsRead_ = 0;
  std::size_t trailingBytes_ = 0;
  std::uint64_t clampedKeys_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::size_t bufferPos_ = 0;
  int readErrno_ = 0;    // errno of the last block read
  bool failed_ = false;  // the read error has been raised
};

}  // namespace kovir
