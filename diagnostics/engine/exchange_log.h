#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kovir {

// A reading of the local wall clock: the log's names and lines carry local date and time.
struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using WallClock = std::function<LocalDateTime()>;
WallClock SystemWallClock();

// Line markers of the exchange log; each is five characters with its blanks.
namespace LogMarker {
inline constexpr std::string_view Info = " -I- ";
inline constexpr std::string_view KLineFrame = " -A- ";
inline constexpr std::string_view KLinePayload = " -M- ";
inline constexpr std::string_view AdapterText = " --- ";
inline constexpr std::string_view ElmAnswer = " -E- ";
// The ELM327's payload of one answer: " -1- " when it was handed on, " -0- " when not.
inline constexpr std::string_view ElmNothingHandedOn = " -0- ";
inline constexpr std::string_view ElmHandedOn = " -1- ";
inline constexpr std::string_view Sent = " ->- ";
inline constexpr std::string_view FirstCommandRepeat = " -2- ";
inline constexpr std::string_view AnswerRepeat = " -3- ";
// Received bytes the link could not take (a wrong checksum, more than the buffers hold).
inline constexpr std::string_view Dropped = " -X- ";
// The adapter went away mid-session: the port and the system's reason.
inline constexpr std::string_view LinkLost = " -L- ";
}  // namespace LogMarker

// The version label the log's first line carries.
inline constexpr std::string_view ProgramVersionLabel = "Версия ПО: 0.6.0";

// Bytes as two upper-case hexadecimal digits each, no separators ("83F1106101AA90").
std::string HexBytes(std::span<const std::uint8_t> bytes);

// The exchange log of a diagnostic session: LOG/<dd-mm-yyyy> <hh_mm_ss>_<ECU type>.log in the
// program folder, one file per session start, code page 1251 with CRLF line ends. Every line
// is "dd/mm/yyyy hh:mm:ss" + marker + text. The file stays open for the session and each line
// goes out with one write the moment it is given (nothing is held back in a buffer), so the
// file is complete whenever the program stops; a line that fails part-way (a full disk) is cut
// off again, so the file never ends in half a line.
//
// A session started in the same second as an earlier one of the same type gets its own file
// ("... (2).log") instead of emptying the earlier one. A file that cannot be created or
// written is reported once through the error callback; logging is then off until the next
// session start, and the session goes on. A file removed under a running session is reported
// in the same way (it is looked for before the first line and then at most once a second) and
// never begun again.
class ExchangeLog {
 public:
  ExchangeLog(std::filesystem::path programFolder, WallClock wallClock,
              std::function<void(const std::string&)> reportError);
  ~ExchangeLog();
  ExchangeLog(const ExchangeLog&) = delete;
  ExchangeLog& operator=(const ExchangeLog&) = delete;

  // LogEnabled: with false no file is created and no line is written.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  // Session start: creates the file and writes the two " -I- " lines (the version label, then
  // "<type>_<name>").
  void StartSession(std::int32_t ecuType, std::string_view ecuName);
  // One line with this marker and text (UTF-8; written in code page 1251).
  void Line(std::string_view marker, std::string_view text);
  // One line whose text is the bytes as HexBytes gives them; no text is built unless the line
  // is written.
  void HexLine(std::string_view marker, std::span<const std::uint8_t> bytes);
  // Two lines of hexadecimal bytes (a received frame and its data bytes) that go out together in
  // one write, each with its own reading of the clock.
  void HexLines(std::string_view firstMarker, std::span<const std::uint8_t> firstBytes,
                std::string_view secondMarker, std::span<const std::uint8_t> secondBytes);
  // Whether a line given now is written (on, this session's file open and not failed): a caller
  // builds a line's text only then.
  bool Writing() const { return enabled_ && !failed_ && descriptor_ >= 0; }

  // LogFileName: the file of the current session, empty before the first start.
  const std::filesystem::path& FileName() const { return fileName_; }

 private:
  void Fail(int errorNumber, const std::filesystem::path& file);
  // Appends the time and the marker to line_.
  void BeginLine(const LocalDateTime& at, std::string_view marker);
  // Writes line_ (its last line without CR LF) to the session's file.
  void WriteLine();
  // Whether the session's file still has a name in its folder.
  bool FileStillThere();
  void CloseFile();

  std::filesystem::path programFolder_;
  WallClock wallClock_;
  std::function<void(const std::string&)> reportError_;
  bool enabled_ = true;
  bool failed_ = false;  // this session's file failed: no more lines until the next start
  std::filesystem::path fileName_;
  int descriptor_ = -1;  // the session's file, open from its start to the next start
  std::string line_;     // the line being written, kept to spare an allocation per line
  bool presenceChecked_ = false;
  std::chrono::steady_clock::time_point lastPresenceCheck_{};
};

}  // namespace kovir
