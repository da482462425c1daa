#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/views/user_ecu_packs.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "diagnostics/engine/user_ecu_list.h"
#include "platform/cp1251.h"
#include "platform/file_bytes.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"

namespace kovir {

namespace {

constexpr const char* ListFileName = UserEcuListFileName;
constexpr const char* EcuFileExtensions[] = {".dt", ".err", ".txt", ".rec"};

std::filesystem::path EcuFile(const std::filesystem::path& folder, std::size_t number,
                              const char* extension) {
  return folder / (std::to_string(number) + extension);
}

// The number a list line gives its ECU, as the engine reads it: field 0, ended by ";".
std::optional<std::int32_t> EcuNumber(std::string_view line) {
  const std::vector<std::string_view> fields = SplitUserEcuFields(line);
  return fields.empty() ? std::nullopt : TryStrToInt(fields[0]);
}

bool NamedByAnyLine(const std::vector<std::string_view>& lines, std::size_t number) {
  return std::any_of(lines.begin(), lines.end(), [number](std::string_view line) {
    const auto named = EcuNumber(line);
    return named && *named >= 0 && static_cast<std::size_t>(*named) == number;
  });
}

template <typename Lines>
std::string JoinLines(const Lines& lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// list.txt as the user or the program wrote it: its encoding and its byte order mark are kept
// by every write here, and its lines are those of the text after the mark.
struct ListFile {
  explicit ListFile(std::string bytesRead)
      : bytes(std::move(bytesRead)),
        form(TextFileFormOf(bytes)),
        lines(SplitTextLines(TextFileBody(bytes))) {}
  ListFile(const ListFile&) = delete;  // the lines are views of its own bytes
  ListFile& operator=(const ListFile&) = delete;

  std::string Utf8(std::string_view field) const { return TextOfFileToUtf8(field, form); }

  template <typename Lines>
  std::string WithLines(const Lines& kept) const {
    return (form.byteOrderMark ? std::string(Utf8ByteOrderMark) : std::string()) + JoinLines(kept);
  }

  std::string bytes;
  TextFileForm form;
  std::vector<std::string_view> lines;
};

// The first field of a list line must be an integer; the platform's conversion error quotes it
// as every message of the user ECUs' files does, in UTF-8 with the characters it cannot show
// escaped. An escaped text holds a backslash, so it is no number either.
void RequireInteger(std::string_view field, const ListFile& list) {
  if (!TryStrToInt(field)) StrToInt(ControlCharactersEscaped(list.Utf8(field)));
}

void DeleteFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::remove(file, error) && error) {
    throw PlatformError(FileErrorMessage(error.value(), file));
  }
}

// Moves `from` to `to`; nothing to move is not an error (a pack brings no .rec).
void MoveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) return;
  std::filesystem::rename(from, to, error);
  if (error) throw PlatformError(FileErrorMessage(error.value(), from));
}

}  // namespace

InstalledUserEcus ReadInstalledUserEcus(const std::filesystem::path& userEcuFolder) {
  const ListFile list(ReadFileBytes(userEcuFolder / ListFileName));
  InstalledUserEcus installed;
  const std::vector<std::string_view>& lines = list.lines;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::string_view> fields = SplitUserEcuFields(lines[k]);
    if (fields.size() < 2) continue;
    RequireInteger(fields[0], list);
    installed.names.push_back(list.Utf8(fields[1]));
    installed.lines.push_back(k);
  }
  return installed;
}

UserEcuPack SplitUserEcuPack(std::string_view packBytes, std::size_t number) {
  enum class Section { None, Op, Dt, Err, Txt };
  UserEcuPack pack;
  Section section = Section::None;
  for (std::string_view line : SplitTextLines(packBytes)) {
    if (line == "</op>") {
      section = Section::Op;
    } else if (line == "</dt>") {
      section = Section::Dt;
    } else if (line == "</err>") {
      section = Section::Err;
    } else if (line == "</txt>") {
      section = Section::Txt;
    } else if (line == "<\\op>" || line == "<\\dt>" || line == "<\\err>" || line == "<\\txt>") {
      section = Section::None;
    } else {
      switch (section) {
        case Section::Op:
          pack.listLine = std::to_string(number) + ";" + std::string(line);
          break;
        case Section::Dt:
          (pack.dt += line) += "\r\n";
          break;
        case Section::Err:
          (pack.err += line) += "\r\n";
          break;
        case Section::Txt:
          (pack.txt += line) += "\r\n";
          break;
        case Section::None:
          break;
      }
    }
  }
  return pack;
}

std::size_t InstallUserEcuPack(const std::filesystem::path& userEcuFolder,
                               const std::filesystem::path& packFile) {
  const std::filesystem::path listFile = userEcuFolder / ListFileName;
  const ListFile list(ReadFileBytes(listFile));
  std::vector<std::string_view> lines = list.lines;
  // Line k is ECU k in a list written here, so the new ECU takes the first free line; a list
  // written elsewhere may name that number already, and its files are that ECU's.
  std::size_t number = lines.size();
  while (NamedByAnyLine(lines, number)) ++number;
  const std::string packBytes = ReadFileBytes(packFile);
  const UserEcuPack pack = SplitUserEcuPack(TextFileBody(packBytes), number);
  WriteFileBytesReplacing(EcuFile(userEcuFolder, number, ".dt"), pack.dt);
  WriteFileBytesReplacing(EcuFile(userEcuFolder, number, ".err"), pack.err);
  WriteFileBytesReplacing(EcuFile(userEcuFolder, number, ".txt"), pack.txt);
  // A pack without an op line has no line to list: an empty line would stand in list.txt as a
  // line without a number, which a removal refuses.
  if (pack.listLine.empty()) return number;
  // The pack's line goes in in the list's encoding: a list of two encodings would read as
  // neither. A list of ASCII alone takes the pack's.
  std::string listLine = pack.listLine;
  if (list.form.encoding != TextFileEncoding::Ascii) {
    const TextFileForm packForm = TextFileFormOf(packBytes);
    listLine = Utf8ToTextFile(TextOfFileToUtf8(listLine, packForm), list.form);
  }
  lines.push_back(listLine);
  WriteFileBytesReplacing(listFile, list.WithLines(lines));
  return number;
}

void RemoveUserEcu(const std::filesystem::path& userEcuFolder, std::size_t number) {
  const std::filesystem::path listFile = userEcuFolder / ListFileName;
  const ListFile list(ReadFileBytes(listFile));
  const std::vector<std::string_view>& lines = list.lines;
  if (number >= lines.size()) return;

  // Every line is checked first: a bad one stops the removal with no file touched.
  bool ownPositions = true;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view field = lines[k].substr(0, lines[k].find(';'));
    RequireInteger(field, list);
    ownPositions = ownPositions && TryStrToInt(field) == static_cast<std::int32_t>(k);
  }
  if (!ownPositions) {
    std::vector<std::string_view> kept = lines;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(number));
    const auto named = EcuNumber(lines[number]);
    if (named && *named >= 0 && !NamedByAnyLine(kept, static_cast<std::size_t>(*named))) {
      for (const char* extension : EcuFileExtensions) {
        DeleteFile(EcuFile(userEcuFolder, static_cast<std::size_t>(*named), extension));
      }
    }
    WriteFileBytesReplacing(listFile, list.WithLines(kept));
    return;
  }

  std::vector<std::string> kept;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t separator = lines[k].find(';');
    if (k < number) {
      kept.emplace_back(lines[k]);
    } else if (k > number) {
      const std::string_view rest =
          separator == std::string_view::npos ? std::string_view() : lines[k].substr(separator + 1);
      kept.push_back(std::to_string(k - 1) + ";" + std::string(rest));
    }
  }

  for (const char* extension : EcuFileExtensions) {
    DeleteFile(EcuFile(userEcuFolder, number, extension));
  }
  for (std::size_t k = number + 1; k < lines.size(); ++k) {
    for (const char* extension : EcuFileExtensions) {
      // A file the ECU below lacks must not be left to the one moving into its place.
      DeleteFile(EcuFile(userEcuFolder, k - 1, extension));
      MoveFile(EcuFile(userEcuFolder, k, extension), EcuFile(userEcuFolder, k - 1, extension));
    }
  }
  WriteFileBytesReplacing(listFile, list.WithLines(kept));
}

}  // namespace kovir
