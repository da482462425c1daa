// Fuzz target for ini files (setup.ini, paramon.ini, d<type>.ini and the settings store): users
// and other programs edit them, so any content must read, and one write must change only what
// it writes.
//
// Oracles: after one WriteString, either the write is refused and the file is as it was, or
// the file read afresh gives the written value back under the written names, and its lines are
// the old lines with exactly the written line replaced or added (and its section header when
// the section was new): every other line, section and key reads back unchanged.
//
// Input: the file, then the section, the key and the value, separated by PartSeparator; the
// first byte of the key chooses the encoding (odd: UTF-8, the settings store's).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "platform/platform_error.h"
#include "testing/fuzz/fuzz_input.h"

namespace {

using kovir::IniFile;
using kovir::fuzzing::OracleFailed;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines as the ini reader splits them: at LF, one CR before it dropped.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// The old lines are kept in the new ones: at most one of them replaced, or new lines added in
// one place (a key, or a section header and its key at the end).
bool KeepsEveryOtherLine(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  if (after.size() == before.size()) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
    return changed <= 1;
  }
  if (after.size() < before.size() || after.size() > before.size() + 2) return false;
  const std::size_t added = after.size() - before.size();
  std::size_t first = 0;
  while (first < before.size() && before[first] == after[first]) ++first;
  for (std::size_t i = first; i < before.size(); ++i) {
    if (before[i] != after[i + added]) return false;
  }
  return true;
}

// What a value reads back as: line breaks are written as blanks, and a code page 1251 file holds
// only what that code page has.
std::string ExpectedValue(std::string value, IniFile::Encoding encoding) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (encoding == IniFile::Encoding::Cp1251) value = kovir::Cp1251ToUtf8(kovir::Utf8ToCp1251(value));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = kovir::fuzzing::SplitParts({data, size}, 4);
  const std::string& content = parts[0];
  const std::string& section = parts[1];
  const std::string& key = parts[2];
  const std::string& value = parts[3];
  const IniFile::Encoding encoding =
      !key.empty() && (key[0] & 1) != 0 ? IniFile::Encoding::Utf8 : IniFile::Encoding::Cp1251;

  const std::filesystem::path file = kovir::fuzzing::WorkFolder() / "f.ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  IniFile ini(file, encoding);
  // Every read must work on any content.
  (void)ini.ReadSection(section);
  (void)ini.ReadInteger(section, key, -1);
  (void)ini.ReadFloat(section, key, 0, ',');

  try {
    ini.WriteString(section, key, value);
  } catch (const kovir::PlatformError&) {
    if (ReadBytes(file) != content) OracleFailed("a refused write changed the file");
    return 0;
  }
  const std::string written = ReadBytes(file);
  const IniFile reread(file, encoding);
  const auto decode = [encoding](const std::string& bytes) {
    return encoding == IniFile::Encoding::Cp1251 ? kovir::Cp1251ToUtf8(bytes) : bytes;
  };
  if (key.find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
    // A key of blanks names nothing: the file is saved as it was.
    if (Lines(decode(written)) != Lines(decode(content))) OracleFailed("a write of no key changed the file");
    return 0;
  }
  if (reread.ReadString(section, key, "\x01missing") != ExpectedValue(value, encoding)) {
    OracleFailed("the written value does not read back");
  }
  if (ini.ReadString(section, key, "\x01missing") != reread.ReadString(section, key, "\x01missing")) {
    OracleFailed("the object and its file disagree");
  }
  if (!KeepsEveryOtherLine(Lines(decode(content)), Lines(decode(written)))) {
    OracleFailed("a write changed a line it does not own");
  }
  return 0;
}
