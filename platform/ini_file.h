#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovir {

// An ini file with the semantics of the Windows profile functions that the settings files were
// always written for:
// - section and key names compare without regard to letter case; blanks around names and
//   values are ignored; a value enclosed in matching quotes loses the quotes;
// - the first occurrence of a section or key wins;
// - lines that are not "[section]" or "key=value" (comments, blank lines) are kept as they are;
// - writing a key replaces its line in place, or adds it at the end of its section, or adds the
//   section at the end of the file; every other line of the file is kept;
// - the file is code page 1251 with CRLF line ends on disk (UTF-8 for the settings store);
//   names and values are UTF-8 in the program.
//
// What is written reads back the same: a value with outer blanks or in quotes is written in one
// more pair of quotes, and line breaks in a value become blanks. A section or key name that
// could not be read back as written (a section with "]", a key with "=" or beginning with "["
// or ";", a line break, in a code page 1251 file a character that code page lacks) is refused
// with "Не удается записать файл <path>", and the file is left as it was.
//
// The file is read when the object is made (a missing file is an empty one). Every Write*
// saves the whole file at once, through a temporary file that replaces the old one, so a failed
// write never leaves a half-written file. A file that cannot be written raises PlatformError
// "Не удается записать файл <path>".
class IniFile {
 public:
  enum class Encoding { Cp1251, Utf8 };

  explicit IniFile(std::filesystem::path path, Encoding encoding = Encoding::Cp1251);

  const std::filesystem::path& Path() const { return path_; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names in order

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // A missing key, or a value that does not parse, gives the fallback.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  long double ReadFloat(std::string_view section, std::string_view key, long double fallback,
                        char decimalSeparator) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteFloat(std::string_view section, std::string_view key, long double value,
                  char decimalSeparator);
  // Many keys of one section with one save of the file.
  void WriteStrings(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& keysAndValues);
  // Adds the section, empty, at the end of the file when it does not exist yet.
  void CreateSection(std::string_view section);

 private:
  void RequireNames(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& keysAndValues) const;
  void Save(const std::vector<std::string>& lines) const;

  std::filesystem::path path_;
  Encoding encoding_;
  std::vector<std::string> lines_;
  // The file exists but could not be read (a folder, a device, no permission): it is never
  // replaced, since its content is unknown.
  bool unreadable_ = false;
};

}  // namespace kovir
