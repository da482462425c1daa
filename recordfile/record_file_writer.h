#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

#include "platform/file_bytes.h"
#include "recordfile/record_analiz_file.h"

namespace kovir {

// Writes whole records to an .apm or .akd file.
// - Replace: the records go to a temporary file beside the target, and Finish() puts it in the
//   target's place; an earlier file of that name is replaced only by a complete new one, and a
//   writer destroyed without Finish() leaves it untouched. With ExistingFile::Keep (the user
//   was not asked about a file of that name) an existing target is never replaced: the writer
//   refuses it when made, and Finish() when the name was taken meanwhile.
// - Append: records are added to the end of the file (created when missing), as the growing
//   analysis file needs across timer ticks; Finish() closes. The file only ever ends on a whole
//   record: an append that fails part-way (a full disk) cuts the file back to the last whole
//   record before it raises, and a file that already ends in part of a record is cut back to
//   its last whole record when it is opened (CutBytes() tells how many bytes went), so that
//   every record appended after it reads back in its place.
// Every failure raises PlatformError with the platform's file error text.
class RecordFileWriter {
 public:
  enum class Mode { Replace, Append };

  RecordFileWriter(std::filesystem::path path, Mode mode,
                   ExistingFile existing = ExistingFile::Replace);
  ~RecordFileWriter();
  RecordFileWriter(const RecordFileWriter&) = delete;
  RecordFileWriter& operator=(const RecordFileWriter&) = delete;

  void Append(const TRecordAnalizFile& record);
  void Append(std::span<const TRecordAnalizFile> records);
  // Records already encoded (EncodeRecord's bytes), written as they are.
  void Append(std::span<const RecordBytes> records);
  void Finish();

  // Append: the bytes of a partial record that ended the file when it was opened and were cut.
  std::uint64_t CutBytes() const { return cutBytes_; }

 private:
  void AppendBytes(std::span<const std::uint8_t> bytes);

  std::filesystem::path path_;
  std::filesystem::path writingPath_;
  Mode mode_;
  ExistingFile existing_;
  std::FILE* file_ = nullptr;  // Replace
  int appendFd_ = -1;          // Append
  bool appendRegular_ = false;  // a regular file, which can be cut back
  std::uint64_t wholeSize_ = 0;  // Append: the file's size up to its last whole record
  std::uint64_t cutBytes_ = 0;
};

}  // namespace kovir
