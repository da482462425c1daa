#pragma once

#include <filesystem>
#include <string>

namespace kovir {

// The whole content of a file. A file that cannot be opened or read (a folder included) raises
// PlatformError with the platform's file error text ("File not found").
std::string ReadFileBytes(const std::filesystem::path& file);

}  // namespace kovir
