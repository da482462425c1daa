#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <optional>

#include "platform/cp1251.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir {

namespace {

constexpr std::string_view Blanks = " \t\r\n\v\f";
constexpr std::string_view LineEnd = "\r\n";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(Blanks);
  return text.substr(first, last - first + 1);
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// One unit of a name for comparison without regard to case: ASCII letters and the Cyrillic
// letters (the names of these files are Latin or Russian) fold to lower case; any other byte
// compares as it is. Code points and raw bytes never collide: folded code points are below 0x80
// or at 0x400 and above, raw bytes lie in 0x80..0xFF.
std::uint32_t NextFoldedUnit(std::string_view text, std::size_t& i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) {
    ++i;
    return (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
  }
  if ((byte == 0xD0 || byte == 0xD1) && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((next & 0xC0) == 0x80) {
      i += 2;
      const std::uint32_t codePoint = ((byte & 0x1Fu) << 6) | (next & 0x3Fu);
      if (codePoint >= 0x410 && codePoint <= 0x42F) return codePoint + 0x20;  // А..Я
      if (codePoint >= 0x400 && codePoint <= 0x40F) return codePoint + 0x50;  // Ѐ..Џ, Ё
      return codePoint;
    }
  }
  ++i;
  return byte;
}

bool SameName(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (NextFoldedUnit(a, i) != NextFoldedUnit(b, j)) return false;
  }
  return i == a.size() && j == b.size();
}

enum class LineKind { Other, Section, Key };

// What one line of the file is. Views point into the line.
struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;
  std::string_view value;
};

ParsedLine ParseLine(std::string_view line) {
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() == ';') return {};
  if (text.front() == '[') {
    // A header without its closing bracket opens nothing; the line is kept like a comment.
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return {};
    return {LineKind::Section, Trim(text.substr(1, close - 1)), {}};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  const std::string_view name = Trim(text.substr(0, equals));
  if (name.empty()) return {};
  return {LineKind::Key, name, Unquote(Trim(text.substr(equals + 1)))};
}

// The lines of one section: its header and the lines up to the next header.
struct SectionLines {
  std::size_t header = 0;
  std::size_t end = 0;
};

std::optional<SectionLines> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
  const std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ParsedLine line = ParseLine(lines[i]);
    if (line.kind != LineKind::Section || !SameName(line.name, wanted)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && ParseLine(lines[end]).kind != LineKind::Section) ++end;
    return SectionLines{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, SectionLines section,
                                   std::string_view key) {
  const std::string_view wanted = Trim(key);
  for (std::size_t i = section.header + 1; i < section.end; ++i) {
    const ParsedLine line = ParseLine(lines[i]);
    if (line.kind == LineKind::Key && SameName(line.name, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<std::string_view> FindValue(const std::vector<std::string>& lines,
                                          std::string_view section, std::string_view key) {
  const std::optional<SectionLines> found = FindSection(lines, section);
  if (!found) return std::nullopt;
  const std::optional<std::size_t> index = FindKey(lines, *found, key);
  if (!index) return std::nullopt;
  return ParseLine(lines[*index]).value;
}

// A name or value written with a line break in it would split its line and could open a new
// section; the breaks become blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

// A value that begins or ends with a blank, or stands in matching quotes, would lose them when
// read; one more pair of quotes keeps it whole, as the profile functions take off only one.
std::string ProtectedValue(std::string_view value) {
  std::string text = OneLine(value);
  if (!text.empty() && (Trim(text).size() != text.size() || Unquote(text).size() != text.size())) {
    text = "\"" + text + "\"";
  }
  return text;
}

void SetValue(std::vector<std::string>& lines, std::string_view section, std::string_view key,
              std::string_view value) {
  const std::string sectionName(Trim(section));
  const std::string keyName(Trim(key));
  const std::string valueText = ProtectedValue(value);
  // A line "=value" is no key at all; writing it would only add a line nobody can read.
  if (keyName.empty()) return;

  const std::optional<SectionLines> found = FindSection(lines, sectionName);
  if (!found) {
    lines.push_back("[" + sectionName + "]");
    lines.push_back(keyName + "=" + valueText);
    return;
  }
  if (const std::optional<std::size_t> index = FindKey(lines, *found, keyName)) {
    // The key keeps the spelling it has in the file.
    std::string line = std::string(ParseLine(lines[*index]).name) + "=" + valueText;
    lines[*index] = std::move(line);
    return;
  }
  // After the last key of the section, so blank lines and the comments of the next section stay
  // where they are.
  std::size_t insertAt = found->header + 1;
  for (std::size_t i = found->header + 1; i < found->end; ++i) {
    if (ParseLine(lines[i]).kind == LineKind::Key) insertAt = i + 1;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyName + "=" + valueText);
}

std::vector<std::string> SplitLines(std::string_view text) {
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

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and tells whether the data reached the file system.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

enum class ReadOutcome { Read, Missing, Unreadable };

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& content) {
  // Non-blocking, so that a path naming a pipe does not hang the program; it is refused below.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.Valid()) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadOutcome::Missing : ReadOutcome::Unreadable;
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return ReadOutcome::Unreadable;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return ReadOutcome::Unreadable;
    }
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return ReadOutcome::Read;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Writes `bytes` as the new content of `target`: into a fresh file beside it, then renamed over
// it, so the old content stays whole until the new one is complete on disk. 0 on success, else
// the errno of the step that failed.
int ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return EISDIR;
  if (exists && !S_ISREG(existing.st_mode)) return EACCES;
  if (exists && ::access(target.c_str(), W_OK) != 0) return errno;

  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // The temporary name stays short enough for the file system whatever the file is called.
  const std::string stem = target.filename().string().substr(0, 64);
  const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder / ("." + stem + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter.fetch_add(1)));
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  FileDescriptor file(fd);
  if (!file.Valid()) return EEXIST;

  // The replaced file keeps its permissions (the creation mask may have narrowed them).
  int errorNumber = 0;
  if (exists && ::fchmod(file.Get(), mode) != 0) errorNumber = errno;
  if (errorNumber == 0 && !WriteAll(file.Get(), bytes)) errorNumber = errno;
  if (errorNumber == 0 && ::fsync(file.Get()) != 0) errorNumber = errno;
  if (!file.Close() && errorNumber == 0) errorNumber = errno != 0 ? errno : EIO;
  if (errorNumber == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) errorNumber = errno;
  if (errorNumber != 0) ::unlink(temporary.c_str());
  return errorNumber;
}

// Whether a name, written, reads back as itself: a section name cannot hold "]" nor a key name
// "=" (either ends the name), a key cannot begin with "[" or ";" (its line would read as a
// header or a comment), no name holds a line break, and in a code page 1251 file every character
// must exist in that code page.
bool NameRoundTrips(std::string_view name, bool isSection, IniFile::Encoding encoding) {
  const std::string_view trimmed = Trim(name);
  if (trimmed.find_first_of("\r\n") != std::string_view::npos) return false;
  if (isSection) {
    if (trimmed.find(']') != std::string_view::npos) return false;
  } else if (trimmed.find('=') != std::string_view::npos ||
             (!trimmed.empty() && (trimmed.front() == '[' || trimmed.front() == ';'))) {
    return false;
  }
  return encoding != IniFile::Encoding::Cp1251 || Cp1251ToUtf8(Utf8ToCp1251(trimmed)) == trimmed;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, Encoding encoding)
    : path_(std::move(path)), encoding_(encoding) {
  std::string content;
  switch (ReadWholeFile(path_, content)) {
    case ReadOutcome::Missing:
      break;
    case ReadOutcome::Unreadable:
      // What cannot be read must not be overwritten with what little we know of it.
      unreadable_ = true;
      break;
    case ReadOutcome::Read:
      lines_ = SplitLines(encoding_ == Encoding::Cp1251 ? Cp1251ToUtf8(content) : content);
      break;
  }
}

bool IniFile::SectionExists(std::string_view section) const {
  return FindSection(lines_, section).has_value();
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindValue(lines_, section, key).has_value();
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const std::optional<SectionLines> found = FindSection(lines_, section);
  if (!found) return keys;
  for (std::size_t i = found->header + 1; i < found->end; ++i) {
    const ParsedLine line = ParseLine(lines_[i]);
    if (line.kind != LineKind::Key) continue;
    bool seen = false;
    for (const std::string& key : keys) seen = seen || SameName(key, line.name);
    if (!seen) keys.emplace_back(line.name);
  }
  return keys;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return std::string(FindValue(lines_, section, key).value_or(fallback));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  const std::optional<std::string_view> value = FindValue(lines_, section, key);
  if (!value) return fallback;
  return TryStrToInt(*value).value_or(fallback);
}

long double IniFile::ReadFloat(std::string_view section, std::string_view key,
                               long double fallback, char decimalSeparator) const {
  const std::optional<std::string_view> value = FindValue(lines_, section, key);
  if (!value) return fallback;
  return TryStrToFloat(*value, decimalSeparator).value_or(fallback);
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) {
  WriteStrings(section, {{std::string(key), std::string(value)}});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, long double value,
                         char decimalSeparator) {
  WriteString(section, key, FormatGeneral(value, decimalSeparator));
}

void IniFile::WriteStrings(std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& keysAndValues) {
  // The change is made on a copy and kept only once the file holds it, so the object never
  // shows values the file does not have.
  RequireNames(section, keysAndValues);
  std::vector<std::string> lines = lines_;
  for (const auto& [key, value] : keysAndValues) {
    // The value as the file will hold it: a character code page 1251 lacks is written as '?',
    // and the object shows what the file has.
    SetValue(lines, section, key, encoding_ == Encoding::Cp1251 ? Cp1251ToUtf8(Utf8ToCp1251(value)) : value);
  }
  Save(lines);
  lines_ = std::move(lines);
}

void IniFile::CreateSection(std::string_view section) {
  RequireNames(section, {});
  if (SectionExists(section)) return;
  std::vector<std::string> lines = lines_;
  lines.push_back("[" + std::string(Trim(section)) + "]");
  Save(lines);
  lines_ = std::move(lines);
}

void IniFile::RequireNames(std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& keysAndValues) const {
  bool readable = NameRoundTrips(section, true, encoding_);
  for (const auto& entry : keysAndValues) readable = readable && NameRoundTrips(entry.first, false, encoding_);
  if (!readable) throw PlatformError(UnableToWriteText(path_));
}

void IniFile::Save(const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += LineEnd;
  }
  if (encoding_ == Encoding::Cp1251) text = Utf8ToCp1251(text);

  // A link keeps pointing at the file it names; the file behind it is the one replaced.
  std::filesystem::path target = path_;
  std::error_code error;
  if (std::filesystem::is_symlink(path_, error)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path_, error);
    if (!error) target = resolved;
  }
  // A file that is there but could not be read is never replaced: its content is unknown.
  const int errorNumber = unreadable_ ? EACCES : ReplaceFile(target, text);
  if (errorNumber != 0) throw PlatformError(UnableToWriteMessage(path_, errorNumber));
}

}  // namespace kovir
