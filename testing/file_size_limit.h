#pragma once

#include <cstdint>
#include <sys/resource.h>

namespace kovir::testing {

// Makes every file of this process look as if the disk filled at `bytes`: a write that would
// pass the limit writes what still fits and the next one fails (EFBIG), which is how a write to
// a filling disk ends part-way. The limit is lifted again when the object goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace kovir::testing
