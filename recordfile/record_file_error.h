#pragma once

#include <filesystem>

namespace kovir {

// A failed open, read or write of a recording, thrown as the message the user sees. A stream that
// fails without telling why (no error number) is still a failure of the device.
[[noreturn]] void ThrowRecordFileError(int errorNumber, const std::filesystem::path& path);

// The refusal of a file that holds whole records but not one the loader can place (another file
// chosen by mistake): both analysers give it with the file's path on a second line and keep what
// they had loaded.
inline constexpr const char* NoValidRecordText = "В файле нет ни одной правильной записи";

}  // namespace kovir
