#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// What a message box shows for a file failure: the platform's text, then the file's full path
// on a second line, so the user knows which file to put right ("File not found\n/opt/kovir/
// DATA_ECU/100.err").
std::string FileErrorMessage(std::string_view text, const std::filesystem::path& path);
std::string FileErrorMessage(int errorNumber, const std::filesystem::path& path);

// What a message box shows for a serial port failure: the system's reason, then the port's
// device path on a second line.
std::string PortErrorMessage(std::string_view reason, std::string_view devicePath);

// "Unable to write to %s", the message of a settings file that cannot be written.
std::string UnableToWriteText(const std::filesystem::path& path);

}  // namespace kovir
