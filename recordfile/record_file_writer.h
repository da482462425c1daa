#pragma once

#include <cstdio>
#include <filesystem>
#include <span>

#include "recordfile/record_analiz_file.h"

namespace kovir {

// Writes whole records to an .apm or .akd file.
// - Replace: the records go to a temporary file beside the target, and Finish() puts it in the
//   target's place; an earlier file of that name is replaced only by a complete new one, and a
//   writer destroyed without Finish() leaves it untouched.
// - Append: records are added to the end of the file (created when missing), as the growing
//   analysis file needs across timer ticks; Finish() flushes and closes.
// Every failure raises PlatformError with the platform's file error text.
class RecordFileWriter {
 public:
  enum class Mode { Replace, Append };

  RecordFileWriter(std::filesystem::path path, Mode mode);
  ~RecordFileWriter();
  RecordFileWriter(const RecordFileWriter&) = delete;
  RecordFileWriter& operator=(const RecordFileWriter&) = delete;

  void Append(const TRecordAnalizFile& record);
  void Append(std::span<const TRecordAnalizFile> records);
  void Finish();

 private:
  std::filesystem::path path_;
  std::filesystem::path writingPath_;
  Mode mode_;
  std::FILE* file_ = nullptr;
};

}  // namespace kovir
