#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kovir::testing {

// A fresh, empty folder for one test, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

  // Writes `bytes` to the relative path, making folders on the way; returns the full path.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
  // The whole content of a file ("" when it does not exist).
  static std::string Read(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
};

}  // namespace kovir::testing
