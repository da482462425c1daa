#pragma once

#include <filesystem>
#include <string>

namespace kovir {

// The platform's texts for file failures, as the user has always seen them.
inline constexpr const char* FileNotFoundText = "File not found";
inline constexpr const char* PathNotFoundText = "Path not found";
inline constexpr const char* FileAccessDeniedText = "File access denied";
inline constexpr const char* TooManyOpenFilesText = "Too many open files";
inline constexpr const char* DiskFullText = "Disk full";
inline constexpr const char* ReadBeyondEndOfFileText = "Read beyond end of file";

// The text for an errno value from opening, reading or writing `path`. A missing file whose
// folder exists is "File not found"; a missing folder is "Path not found".
std::string FileErrorText(int errorNumber, const std::filesystem::path& path = {});

// "Unable to write to %s", the message of a settings file that cannot be written.
std::string UnableToWriteText(const std::filesystem::path& path);

}  // namespace kovir
