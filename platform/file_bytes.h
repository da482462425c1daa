#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kovir {

// The whole content of a file. A file that cannot be opened or read (a folder included) raises
// PlatformError with the platform's file error text ("File not found").
std::string ReadFileBytes(const std::filesystem::path& file);

// A new, empty file beside `target` for a replacement to be written into: "<name>.part", then
// "<name>.1.part", ... Each name is created exclusively, so an existing file is never
// overwritten; the file gets the permissions a new file gets from the user's umask. Returns
// its descriptor, open for writing, and its path in `created`; raises PlatformError naming
// the target.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& created);

// Puts `bytes` in place of `target`: written to a temporary file beside it, flushed to the disk
// and renamed over it, so that a failure at any point leaves an existing target whole. The
// new file keeps the permissions of the one it replaces; a link is followed, not replaced.
// Raises PlatformError with the platform's file error text.
void WriteFileBytesReplacing(const std::filesystem::path& target, std::string_view bytes);

// A byte-for-byte copy of `source` in place of `target`, by the same rule.
void CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);

// A byte-for-byte copy of `source` as a new file `target`. The target is created exclusively,
// so an existing file (a link or a folder of that name included) is never touched and the copy
// fails, also when that name appears between the user's choice and the copy. A copy that fails
// after creating the target removes what it created. Raises PlatformError with the platform's
// file error text.
void CopyFileRefusingExisting(const std::filesystem::path& source,
                              const std::filesystem::path& target);

}  // namespace kovir
