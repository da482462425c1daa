#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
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

// Whether a save may put its file in place of a file of that name that the user already has:
// only once the user has said so (the save dialog asks first). Keep never touches an existing
// file (a link or a folder of that name included): the save fails with "Файл уже существует"
// and the path, also when that name appears while the new file is being written.
enum class ExistingFile { Keep, Replace };

// Saves `bytes` as `target`: written to a temporary file beside it, flushed to the disk and
// only then moved to the target's name, so that a failure at any point (a full disk, a folder
// the user may not write) leaves an existing target whole and no part-written file behind.
// A replaced file's permissions stay with the new one; a link is followed, not replaced.
// Raises PlatformError with the platform's file error text and the target's path.
void SaveFileBytes(const std::filesystem::path& target, std::string_view bytes,
                   ExistingFile existing);

// Saves the first `length` bytes of `source` (all of them by default) as `target` by the same
// rule, copied in blocks, so that a long recording is never held in memory whole.
void SaveFileCopy(const std::filesystem::path& source, const std::filesystem::path& target,
                  ExistingFile existing,
                  std::uint64_t length = std::numeric_limits<std::uint64_t>::max());

// Moves the complete file `written` to `target`'s name: over an existing file with Replace;
// with Keep only while the name is free, checked in the same step as the move where the file
// system allows. Returns 0, or the errno of the failure (EEXIST: the name is taken); `written`
// is then left for the caller to remove.
int MoveIntoPlace(const std::filesystem::path& written, const std::filesystem::path& target,
                  ExistingFile existing);

// SaveFileBytes with Replace, for the program's own files (user ECU packs and their list).
void WriteFileBytesReplacing(const std::filesystem::path& target, std::string_view bytes);

// A byte-for-byte copy of `source` in place of `target`: SaveFileCopy with Replace.
void CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);

// A byte-for-byte copy of `source` (its first `length` bytes at most) as a new file `target`.
// The target is created exclusively, so an existing file (a link or a folder of that name
// included) is never touched and the copy fails, also when that name appears between the user's
// choice and the copy. A copy that fails after creating the target removes what it created.
// Raises PlatformError with the platform's file error text.
void CopyFileRefusingExisting(const std::filesystem::path& source,
                              const std::filesystem::path& target,
                              std::uint64_t length = std::numeric_limits<std::uint64_t>::max());

// The append rule of every file written line by line or record by record (the text recording,
// the exchange log, the recording and analysis files): an append puts all of its bytes at the
// end of the file or none of them. A write that fails part-way (a full disk) is cut back to the
// size the file had before it, so the file still ends on its last whole line or record, and
// the next append goes on from there. `descriptor` is open for writing at the end of the file.
// Returns 0, or the errno of the failure (the caller reports it once, with the file's path).
// The file's size is asked only after a failure, so an append costs one write call.
int AppendWhole(int descriptor, std::string_view bytes);

// How many leading bytes of `file` are whole lines: up to and including its last line feed
// (0 for a file without one). A copy of that many bytes never ends in a torn line. Raises
// PlatformError with the platform's file error text.
std::uint64_t WholeLinesLength(const std::filesystem::path& file);

}  // namespace kovir
