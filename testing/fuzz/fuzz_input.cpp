/*
 * Gives a fuzzing process one temporary folder, made on first use and removed at normal exit, and
 * a way to stop it when a check fails.
 */
#include "testing/fuzz/fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kovir::fuzzing {

namespace {

std::filesystem::path workFolder;

void RemoveWorkFolder() {
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing out of the exit handler.
  std::filesystem::remove_all(workFolder, ignored);
}

}  // namespace

const std::filesystem::path& WorkFolder() {
  if (workFolder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kovir-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) OracleFailed("no temporary folder");
    workFolder = pattern;
    std::atexit(RemoveWorkFolder);
  }
  return workFolder;
}

void OracleFailed(const char* what) {
  std::fprintf(stderr, "fuzz oracle failed: %s\n", what);
  // Aborting skips the exit handlers, so the work folder is left behind.
  std::abort();
}

}  // namespace kovir::fuzzing
