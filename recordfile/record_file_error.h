#pragma once

#include <filesystem>

namespace kovir {

// A failed open, read or write of a recording, thrown as the message the user sees. A stream that
// fails without telling why (no error number) is still a failure of the device.
[[noreturn]] void ThrowRecordFileError(int errorNumber, const std::filesystem::path& path);

}  // namespace kovir
