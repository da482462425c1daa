#include "diagnostics/engine/exchange_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "platform/number_format.h"
#include "platform/cp1251.h"
#include "platform/file_error.h"

namespace kovir {

namespace {

// Sessions started in one second for one ECU type get " (2)", " (3)", ... up to this many
// names before the start gives up and reports the folder as unusable.
constexpr int MaxSameSecondFiles = 1000;

// One open file descriptor, closed when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }

  // Writes all of `bytes` at the end of the file, or nothing: a write that fails part-way (a
  // full disk) is cut off again, so the file never ends in half a line. 0 on success, else the
  // errno of the failure.
  int AppendWhole(std::string_view bytes) {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return errno;
    const int errorNumber = WriteAll(bytes);
    if (errorNumber != 0 && S_ISREG(status.st_mode)) {
      // Best effort: if even this fails, the failure reported is still the write's.
      (void)::ftruncate(descriptor_, status.st_size);
    }
    return errorNumber;
  }

  // Writes all of `bytes`; 0 on success, else the errno of the failure.
  int WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (written == 0) return EIO;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
  }

  // Closes and returns 0, or the errno of a close that lost data (a full disk on NFS).
  int Close() {
    const int descriptor = std::exchange(descriptor_, -1);
    return ::close(descriptor) == 0 ? 0 : errno;
  }

 private:
  int descriptor_;
};

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string FourDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", value);
  return text;
}

// "dd<sep>mm<sep>yyyy hh<sep>mm<sep>ss": the file name uses "-" and "_", the lines "/" and ":".
std::string DateTimeText(const LocalDateTime& at, char dateSeparator, char timeSeparator) {
  return TwoDigits(at.day) + dateSeparator + TwoDigits(at.month) + dateSeparator +
         FourDigits(at.year) + ' ' + TwoDigits(at.hour) + timeSeparator + TwoDigits(at.minute) +
         timeSeparator + TwoDigits(at.second);
}

// One line in code page 1251 with its CR LF.
std::string LineBytes(const LocalDateTime& at, std::string_view marker, std::string_view text) {
  std::string line = DateTimeText(at, '/', ':');
  line += marker;
  line += text;
  std::string bytes = Utf8ToCp1251(line);
  bytes += "\r\n";
  return bytes;
}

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
  for (std::uint8_t byte : bytes) text += UpperHex(byte, 2);
  return text;
}

ExchangeLog::ExchangeLog(std::filesystem::path programFolder, WallClock wallClock,
                         std::function<void(const std::string&)> reportError)
    : programFolder_(std::move(programFolder)),
      wallClock_(wallClock ? std::move(wallClock) : SystemWallClock()),
      reportError_(std::move(reportError)) {}

void ExchangeLog::StartSession(std::int32_t ecuType, std::string_view ecuName) {
  // A new session gets a new chance even when the previous one's file failed; and with the log
  // switched off it has no file, so no line can go to an earlier session's file.
  failed_ = false;
  fileName_.clear();
  if (!enabled_) return;

  // The name and the two first lines share one reading, so the name tells when the file began.
  const LocalDateTime at = wallClock_();
  const std::filesystem::path folder = programFolder_ / "LOG";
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
    descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    errorNumber = descriptor < 0 ? errno : 0;
  }
  OpenFile out(descriptor);
  if (!out.IsOpen()) {
    Fail(errorNumber, file);
    return;
  }
  fileName_ = file;

  std::string text = LineBytes(at, LogMarker::Info, ProgramVersionLabel);
  text += LineBytes(at, LogMarker::Info, std::to_string(ecuType) + '_' + std::string(ecuName));
  errorNumber = out.AppendWhole(text);
  if (errorNumber == 0) errorNumber = out.Close();
  if (errorNumber != 0) Fail(errorNumber, fileName_);
}

void ExchangeLog::Line(std::string_view marker, std::string_view text) {
  if (!enabled_ || failed_ || fileName_.empty()) return;
  const std::string bytes = LineBytes(wallClock_(), marker, text);
  // Open, append, close: the file is whole whenever the program stops. No O_CREAT: a file
  // removed under a running session is reported rather than silently begun again half-way.
  OpenFile out(::open(fileName_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  int errorNumber = out.IsOpen() ? out.AppendWhole(bytes) : errno;
  if (errorNumber == 0) errorNumber = out.Close();
  if (errorNumber != 0) Fail(errorNumber, fileName_);
}

void ExchangeLog::Fail(int errorNumber, const std::filesystem::path& file) {
  // Reported once; the session goes on without its log until the next start.
  failed_ = true;
  if (reportError_) reportError_(FileErrorMessage(errorNumber, file));
}

}  // namespace kovir
