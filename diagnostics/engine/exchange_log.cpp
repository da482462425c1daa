#include "diagnostics/engine/exchange_log.h"

#include "diagnostics/engine/folder_layout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "platform/cp1251.h"
#include "platform/file_bytes.h"
#include "platform/file_error.h"

namespace kovir {

namespace {

// Sessions started in one second for one ECU type get " (2)", " (3)", ... up to this many
// names before the start gives up and reports the folder as unusable.
constexpr int MaxSameSecondFiles = 1000;

// Appends value with at least `width` digits, as printf's "%0*d" writes it.
void AppendDigits(std::string& out, int value, int width) {
  char text[16];
  if (value >= 0 && value < (width == 2 ? 100 : 10000)) {
    for (int i = width - 1; i >= 0; --i) {
      text[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    out.append(text, static_cast<std::size_t>(width));
    return;
  }
  const int length = std::snprintf(text, sizeof text, "%0*d", width, value);
  if (length > 0) out.append(text, static_cast<std::size_t>(length));
}

// "dd<sep>mm<sep>yyyy hh<sep>mm<sep>ss": the file name uses "-" and "_", the lines "/" and ":".
void AppendDateTime(std::string& out, const LocalDateTime& at, char dateSeparator,
                    char timeSeparator) {
  AppendDigits(out, at.day, 2);
  out += dateSeparator;
  AppendDigits(out, at.month, 2);
  out += dateSeparator;
  AppendDigits(out, at.year, 4);
  out += ' ';
  AppendDigits(out, at.hour, 2);
  out += timeSeparator;
  AppendDigits(out, at.minute, 2);
  out += timeSeparator;
  AppendDigits(out, at.second, 2);
}

std::string DateTimeText(const LocalDateTime& at, char dateSeparator, char timeSeparator) {
  std::string text;
  AppendDateTime(text, at, dateSeparator, timeSeparator);
  return text;
}

// Appends UTF-8 text in code page 1251; the texts of the exchange are ASCII and go as they are.
void AppendCp1251(std::string& out, std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    out += text;
  } else {
    out += Utf8ToCp1251(text);
  }
}

void AppendHexBytes(std::string& out, std::span<const std::uint8_t> bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  for (std::uint8_t byte : bytes) {
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
  }
}

// A session's lines keep one allocation: room for the longest frame in hexadecimal.
constexpr std::size_t LineCapacity = 1024;

}  // namespace

WallClock SystemWallClock() {
  return [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    LocalDateTime reading;
    if (localtime_r(&now, &local) == nullptr) return reading;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    reading.hour = local.tm_hour;
    reading.minute = local.tm_min;
    reading.second = local.tm_sec;
    return reading;
  };
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  AppendHexBytes(text, bytes);
  return text;
}

ExchangeLog::ExchangeLog(std::filesystem::path programFolder, WallClock wallClock,
                         std::function<void(const std::string&)> reportError)
    : programFolder_(std::move(programFolder)),
      wallClock_(wallClock ? std::move(wallClock) : SystemWallClock()),
      reportError_(std::move(reportError)) {
  line_.reserve(LineCapacity);
}

ExchangeLog::~ExchangeLog() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void ExchangeLog::CloseFile() {
  const int descriptor = std::exchange(descriptor_, -1);
  // A close that loses data (a full disk on NFS) is reported for the file it belongs to, unless
  // that file has been reported already.
  if (descriptor >= 0 && ::close(descriptor) != 0 && !failed_ && reportError_) {
    reportError_(FileErrorMessage(errno, fileName_));
  }
}

void ExchangeLog::StartSession(std::int32_t ecuType, std::string_view ecuName) {
  CloseFile();
  // A new session gets a new chance even when the previous one's file failed; and with the log
  // switched off it has no file, so no line can go to an earlier session's file.
  failed_ = false;
  presenceChecked_ = false;
  fileName_.clear();
  if (!enabled_) return;

  // The name and the two first lines share one reading, so the name tells when the file began.
  const LocalDateTime at = wallClock_();
  const std::filesystem::path folder = LogFolder(programFolder_);
  std::error_code ignored;
  // A folder that cannot be made shows as the file's own failure just below ("Path not found").
  std::filesystem::create_directories(folder, ignored);

  const std::string stem = DateTimeText(at, '-', '_') + '_' + std::to_string(ecuType);
  std::filesystem::path file;
  int errorNumber = EEXIST;
  int descriptor = -1;
  // Never reuse a name: a session started in the same second as the last one would empty the
  // file the mechanic may still need, so it takes the next free " (n)" name instead.
  for (int copy = 1; copy <= MaxSameSecondFiles && descriptor < 0 && errorNumber == EEXIST;
       ++copy) {
    file = folder / (copy == 1 ? stem + ".log" : stem + " (" + std::to_string(copy) + ").log");
    descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    errorNumber = descriptor < 0 ? errno : 0;
  }
  if (descriptor < 0) {
    Fail(errorNumber, file);
    return;
  }
  descriptor_ = descriptor;
  fileName_ = file;

  line_.clear();
  BeginLine(at, LogMarker::Info);
  AppendCp1251(line_, ProgramVersionLabel);
  line_ += "\r\n";
  BeginLine(at, LogMarker::Info);
  line_ += std::to_string(ecuType);
  line_ += '_';
  AppendCp1251(line_, ecuName);
  line_ += "\r\n";
  // The file was made just now: the first look for it comes with the first exchange line.
  errorNumber = AppendWhole(descriptor_, line_);
  if (errorNumber != 0) Fail(errorNumber, fileName_);
}

void ExchangeLog::Line(std::string_view marker, std::string_view text) {
  if (!Writing()) return;
  line_.clear();
  BeginLine(wallClock_(), marker);
  AppendCp1251(line_, text);
  WriteLine();
}

void ExchangeLog::HexLine(std::string_view marker, std::span<const std::uint8_t> bytes) {
  if (!Writing()) return;
  line_.clear();
  BeginLine(wallClock_(), marker);
  AppendHexBytes(line_, bytes);
  WriteLine();
}

void ExchangeLog::HexLines(std::string_view firstMarker, std::span<const std::uint8_t> firstBytes,
                           std::string_view secondMarker, std::span<const std::uint8_t> secondBytes) {
  if (!Writing()) return;
  line_.clear();
  BeginLine(wallClock_(), firstMarker);
  AppendHexBytes(line_, firstBytes);
  line_ += "\r\n";
  BeginLine(wallClock_(), secondMarker);
  AppendHexBytes(line_, secondBytes);
  WriteLine();
}

void ExchangeLog::BeginLine(const LocalDateTime& at, std::string_view marker) {
  AppendDateTime(line_, at, '/', ':');
  AppendCp1251(line_, marker);
}

void ExchangeLog::WriteLine() {
  line_ += "\r\n";
  // No new file is begun for a removed one: that is reported instead.
  int errorNumber = FileStillThere() ? AppendWhole(descriptor_, line_) : ENOENT;
  if (errorNumber != 0) Fail(errorNumber, fileName_);
}

bool ExchangeLog::FileStillThere() {
  // One look at the file's links costs as much as writing a line; once a second is enough for
  // a report, and the lines in between go nowhere a mechanic could read either way.
  const auto now = std::chrono::steady_clock::now();
  if (presenceChecked_ && now - lastPresenceCheck_ < std::chrono::seconds(1)) return true;
  presenceChecked_ = true;
  lastPresenceCheck_ = now;
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return true;  // the write will tell
  return status.st_nlink > 0;
}

void ExchangeLog::Fail(int errorNumber, const std::filesystem::path& file) {
  // Reported once; the session goes on without its log until the next start.
  failed_ = true;
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (reportError_) reportError_(FileErrorMessage(errorNumber, file));
}

}  // namespace kovir
