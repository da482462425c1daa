#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kovir {

// Installing and removing user-defined ECUs in the folder USER_ECU. ECU n is the line of
// list.txt that begins with n and ";" (line n, from 0, in a list written here), and the files
// <n>.dt, <n>.err, <n>.txt and <n>.rec. The lines of list.txt and of a pack are split as the
// engine splits list.txt and the .dt file (SplitTextLines: CR LF, LF and a lone CR each end a
// line), so no line written here can read as two there. Lines are copied byte for byte and
// written with CR LF; list.txt keeps the encoding the user wrote it in (UTF-8, with its byte order
// mark if it had one, or code page 1251: a pack's line goes into it in that encoding) and is
// always replaced whole, so a failure never leaves it half written.

inline constexpr const char* UserEcuAddedText = "БЛОК ДОБАВЛЕН";
inline constexpr const char* UserEcuRemovedText = "БЛОК УДАЛЕН";

// The installed ECUs as the pack dialog lists them: one item per line of list.txt that has at
// least two ";", its name the text between the first two.
struct InstalledUserEcus {
  std::vector<std::string> names;  // UTF-8
  std::vector<std::size_t> lines;  // the line of list.txt, that is the ECU's number, per item
};

// Reads list.txt of `userEcuFolder`. A missing list raises PlatformError with the file error,
// a listed line whose first field is not an integer the conversion error.
InstalledUserEcus ReadInstalledUserEcus(const std::filesystem::path& userEcuFolder);

// What a pack puts where: the lines between "</op>" and "<\op>" (the last of them, after
// "<n>;", becomes the list line), "</dt>", "</err>", "</txt>" and their closing markers.
// Markers are whole lines, exact; any closing marker ends the section that is open; lines
// outside a section are dropped. Each file's content ends every line with CR LF.
struct UserEcuPack {
  std::string listLine;  // "<n>;" and the op line; empty when the pack has no op line
  std::string dt;
  std::string err;
  std::string txt;
};
UserEcuPack SplitUserEcuPack(std::string_view packBytes, std::size_t number);

// Installs a pack as the next ECU: n = the number of lines of list.txt, or the first number
// after it that no line names in its field 0 as the engine reads it, so no installed ECU's
// files are touched. Reads the list and the pack first, then writes <n>.dt, <n>.err and
// <n>.txt, then list.txt with the list line added as its last line (a pack without an op line
// leaves list.txt as it was: no empty line is written into it). Returns n. A file that
// cannot be read or written raises PlatformError; a list or pack that cannot be read changes
// nothing, and list.txt stays as it was unless it was the last step.
std::size_t InstallUserEcuPack(const std::filesystem::path& userEcuFolder,
                               const std::filesystem::path& packFile);

// Removes ECU `number` (its line of list.txt) and moves every later ECU down by one: its line
// renumbered, its .dt, .err, .txt and .rec renamed (the engine loads the .rec with the others,
// so a renumbered ECU keeps its own parameter names). Every line of list.txt must begin with an
// integer field ended by ";" or the line's end; one that does not raises the conversion error
// before any file is touched. A number beyond the list changes nothing. A missing file of an
// ECU is not an error; one that cannot be deleted or renamed raises its file error.
// In a list whose lines do not carry their own positions (written elsewhere), renaming by
// position would move other ECUs' files: there only the line goes, with the files of the
// number it names when no other line names that number too.
void RemoveUserEcu(const std::filesystem::path& userEcuFolder, std::size_t number);

}  // namespace kovir
