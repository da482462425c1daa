#include "diagnostics/engine/exchange_log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::TempFolder;

// "Версия ПО: 0.6.0" and "Январь 5.1" in code page 1251.
constexpr std::string_view VersionLabelCp1251 = "\xC2\xE5\xF0\xF1\xE8\xFF \xCF\xCE: 0.6.0";
constexpr std::string_view JanuaryNameCp1251 = "\xDF\xED\xE2\xE0\xF0\xFC 5.1";

// A wall clock that starts at 13-12-2026 09:05:03 and moves only when told to; it counts its
// readings so a test can see which step read it.
struct FakeWallClock {
  LocalDateTime now{2026, 12, 13, 9, 5, 3};
  int readings = 0;

  WallClock Clock() {
    return [this] {
      ++readings;
      return now;
    };
  }
};

// An exchange log in a fresh program folder, with its error reports collected.
struct LogFixture {
  TempFolder folder;
  FakeWallClock clock;
  std::vector<std::string> errors;
  ExchangeLog log{folder.Path(), clock.Clock(),
                  [this](const std::string& message) { errors.push_back(message); }};

  std::filesystem::path LogFolder() const { return folder / "LOG"; }
  std::string Content() const { return TempFolder::Read(log.FileName()); }
};

TEST(HexBytes, EveryByteIsTwoUpperCaseDigitsWithoutSeparators) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* text;
  };
  for (const Case& c : {Case{{}, ""}, Case{{0x00}, "00"}, Case{{0x0A, 0xFF, 0x5C}, "0AFF5C"},
                        Case{{0x83, 0xF1, 0x10, 0x61, 0x01, 0xAA, 0x90}, "83F1106101AA90"}}) {
    EXPECT_EQ(HexBytes(c.bytes), c.text);
  }
}

TEST(ExchangeLog, SessionStartNamesTheFileByOneClockReadingAndTheEcuType) {
  LogFixture f;
  f.log.StartSession(100, "Январь 5.1");
  EXPECT_EQ(f.log.FileName(), f.LogFolder() / "13-12-2026 09_05_03_100.log");
  EXPECT_TRUE(std::filesystem::is_regular_file(f.log.FileName()));
  EXPECT_EQ(f.clock.readings, 1);
  EXPECT_TRUE(f.errors.empty());
}

TEST(ExchangeLog, SessionStartWritesVersionAndEcuLinesInCodePage1251WithCrLf) {
  LogFixture f;
  f.clock.now = {2027, 1, 2, 0, 0, 9};
  f.log.StartSession(1524, "Январь 5.1");
  EXPECT_EQ(f.log.FileName().filename(), "02-01-2027 00_00_09_1524.log");
  EXPECT_EQ(f.Content(), "02/01/2027 00:00:09 -I- " + std::string(VersionLabelCp1251) +
                             "\r\n"
                             "02/01/2027 00:00:09 -I- 1524_" +
                             std::string(JanuaryNameCp1251) + "\r\n");
}

TEST(ExchangeLog, KLineAnswerFrameIsLoggedWholeAndAsItsDataBytes) {
  LogFixture f;
  f.log.StartSession(100, "Январь 5.1");
  const std::array<std::uint8_t, 7> frame{0x83, 0xF1, 0x10, 0x61, 0x01, 0xAA, 0x90};
  f.clock.now.second = 4;
  f.log.Line(LogMarker::KLineFrame, HexBytes(frame));
  f.log.Line(LogMarker::KLinePayload, HexBytes(std::span(frame).subspan(3, 3)));
  const std::string header = "13/12/2026 09:05:03 -I- " + std::string(VersionLabelCp1251) +
                             "\r\n13/12/2026 09:05:03 -I- 100_" + std::string(JanuaryNameCp1251) +
                             "\r\n";
  EXPECT_EQ(f.Content(), header +
                             "13/12/2026 09:05:04 -A- 83F1106101AA90\r\n"
                             "13/12/2026 09:05:04 -M- 6101AA\r\n");
  EXPECT_EQ(f.clock.readings, 3);  // the start, then one reading per line
}

// The receive step hands both lines of an answer over at once; they are the same two lines, each
// with its own clock reading, and nothing of them is held back after the call.
TEST(ExchangeLog, FrameAndDataLinesOfOneAnswerAreWrittenTogether) {
  LogFixture f;
  f.log.StartSession(100, "A");
  const std::string before = f.Content();
  const std::array<std::uint8_t, 7> frame{0x83, 0xF1, 0x10, 0x61, 0x01, 0xAA, 0x90};
  f.clock.now.second = 4;
  f.log.HexLines(LogMarker::KLineFrame, frame, LogMarker::KLinePayload, std::span(frame).subspan(3, 3));
  EXPECT_EQ(f.Content(), before +
                             "13/12/2026 09:05:04 -A- 83F1106101AA90\r\n"
                             "13/12/2026 09:05:04 -M- 6101AA\r\n");
  EXPECT_EQ(f.clock.readings, 3);
  f.log.SetEnabled(false);
  f.log.HexLines(LogMarker::KLineFrame, frame, LogMarker::KLinePayload, frame);
  EXPECT_EQ(f.clock.readings, 3);
}

// A frame logged from its bytes gives the same line as its hexadecimal text; with the log off,
// or before a session start, nothing is read or written (not even the clock).
TEST(ExchangeLog, HexLineIsTheBytesAsHexAndOnlyWhileWriting) {
  LogFixture f;
  const std::array<std::uint8_t, 4> frame{0x83, 0x0F, 0xA0, 0x00};
  EXPECT_FALSE(f.log.Writing());
  f.log.HexLine(LogMarker::KLineFrame, frame);
  f.log.StartSession(100, "A");
  EXPECT_TRUE(f.log.Writing());
  const std::string before = f.Content();
  f.log.HexLine(LogMarker::KLineFrame, frame);
  f.log.Line(LogMarker::KLineFrame, HexBytes(frame));
  EXPECT_EQ(f.Content(), before + "13/12/2026 09:05:03 -A- 830FA000\r\n"
                                  "13/12/2026 09:05:03 -A- 830FA000\r\n");
  f.log.SetEnabled(false);
  EXPECT_FALSE(f.log.Writing());
  const int readings = f.clock.readings;
  f.log.HexLine(LogMarker::KLineFrame, frame);
  EXPECT_EQ(f.clock.readings, readings);
  EXPECT_EQ(f.Content(), before + "13/12/2026 09:05:03 -A- 830FA000\r\n"
                                  "13/12/2026 09:05:03 -A- 830FA000\r\n");
}

TEST(ExchangeLog, EveryLineTakesItsOwnClockReadingAndItsMarker) {
  struct Case {
    std::string_view marker;
    const char* text;
    const char* line;
  };
  LogFixture f;
  f.log.StartSession(2, "");
  const std::string before = f.Content();
  std::string expected;
  int second = 10;
  for (const Case& c :
       {Case{LogMarker::AdapterText, "DD:03:6101AA", "--- DD:03:6101AA"},
        Case{LogMarker::ElmAnswer, "8 : 6101AA>", "-E- 8 : 6101AA>"},
        Case{LogMarker::Sent, "21 01", "->- 21 01"}, Case{LogMarker::Sent, "", "->- "},
        Case{LogMarker::FirstCommandRepeat, "AT Z", "-2- AT Z"},
        Case{LogMarker::AnswerRepeat, "DD:02:2101", "-3- DD:02:2101"},
        Case{" -1- ", "6101AA", "-1- 6101AA"},
        Case{LogMarker::Info, "Текст", "-I- \xD2\xE5\xEA\xF1\xF2"}}) {
    f.clock.now = {2026, 12, 31, 23, 59, second};
    f.log.Line(c.marker, c.text);
    expected += "31/12/2026 23:59:" + std::to_string(second) + " " + c.line + "\r\n";
    ++second;
  }
  EXPECT_EQ(f.Content(), before + expected);
}

TEST(ExchangeLog, SessionsStartedInOneSecondForOneTypeKeepSeparateFiles) {
  LogFixture f;
  f.log.StartSession(100, "A");
  const std::filesystem::path first = f.log.FileName();
  f.log.Line(LogMarker::Sent, "21 01");
  const std::string firstContent = f.Content();

  f.log.StartSession(100, "A");
  EXPECT_EQ(f.log.FileName(), f.LogFolder() / "13-12-2026 09_05_03_100 (2).log");
  f.log.Line(LogMarker::Sent, "81");
  f.log.StartSession(100, "A");
  EXPECT_EQ(f.log.FileName(), f.LogFolder() / "13-12-2026 09_05_03_100 (3).log");
  f.log.StartSession(101, "B");  // another type has its own name
  EXPECT_EQ(f.log.FileName(), f.LogFolder() / "13-12-2026 09_05_03_101.log");

  EXPECT_EQ(TempFolder::Read(first), firstContent);
  EXPECT_NE(firstContent.find("->- 21 01\r\n"), std::string::npos);
  EXPECT_NE(TempFolder::Read(f.LogFolder() / "13-12-2026 09_05_03_100 (2).log").find("->- 81"),
            std::string::npos);
  EXPECT_TRUE(f.errors.empty());
}

TEST(ExchangeLog, FileLeftByAnEarlierRunIsNeverEmptied) {
  LogFixture f;
  const auto earlier = f.folder.Write("LOG/13-12-2026 09_05_03_100.log", "earlier run\r\n");
  f.log.StartSession(100, "A");
  EXPECT_EQ(f.log.FileName(), f.LogFolder() / "13-12-2026 09_05_03_100 (2).log");
  EXPECT_EQ(TempFolder::Read(earlier), "earlier run\r\n");
}

TEST(ExchangeLog, UncreatableLogIsReportedOnceAndTheSessionGoesOnWithoutIt) {
  LogFixture f;
  // A regular file named LOG: the folder cannot be made, so no log file can be created.
  const auto blocker = f.folder.Write("LOG", "not a folder");

  EXPECT_NO_THROW(f.log.StartSession(100, "A"));
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0].substr(0, f.errors[0].find('\n')), "Путь не найден");
  EXPECT_NE(f.errors[0].find("\n" + f.LogFolder().string() + "/13-12-2026 09_05_03_100.log"),
            std::string::npos)
      << "the file that could not be made is named: " << f.errors[0];
  EXPECT_TRUE(f.log.FileName().empty());
  EXPECT_NO_THROW(f.log.Line(LogMarker::Sent, "21 01"));
  EXPECT_NO_THROW(f.log.Line(LogMarker::KLineFrame, "83F1106101AA90"));
  EXPECT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(TempFolder::Read(blocker), "not a folder");

  // The next session start tries again: once more reported while the obstacle stays ...
  f.log.StartSession(100, "A");
  EXPECT_EQ(f.errors.size(), 2u);
  // ... and logging normally once it has gone.
  std::filesystem::remove(blocker);
  f.log.StartSession(100, "A");
  f.log.Line(LogMarker::Sent, "21 01");
  EXPECT_EQ(f.errors.size(), 2u);
  EXPECT_EQ(f.log.FileName(), f.LogFolder() / "13-12-2026 09_05_03_100.log");
  EXPECT_NE(f.Content().find("->- 21 01\r\n"), std::string::npos);
}

TEST(ExchangeLog, LogFileLostDuringTheSessionIsReportedOnceAndNotBegunAgain) {
  LogFixture f;
  f.log.StartSession(100, "A");
  const std::filesystem::path file = f.log.FileName();
  std::filesystem::remove(file);

  EXPECT_NO_THROW(f.log.Line(LogMarker::Sent, "21 01"));
  EXPECT_NO_THROW(f.log.Line(LogMarker::Sent, "21 02"));
  EXPECT_EQ(f.errors, std::vector<std::string>{"Файл не найден\n" + file.string()});
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The disk fills in the middle of a line: the line is taken back whole, the failure is reported
// once, and the file ends with the last whole line.
TEST(ExchangeLog, LineOnAFullDiskIsWrittenWholeOrNotAtAll) {
  LogFixture f;
  f.log.StartSession(100, "A");
  f.log.Line(LogMarker::Sent, "21 01");
  const std::string before = f.Content();
  {
    const testing::FileSizeLimit fullDisk(before.size() + 10);
    f.log.Line(LogMarker::Sent, "21 02 and a line longer than what is left of the disk");
  }
  EXPECT_EQ(f.Content(), before);
  EXPECT_EQ(f.errors.size(), 1u);
  ASSERT_GE(before.size(), 2u);
  EXPECT_EQ(before.substr(before.size() - 2), "\r\n");
}

TEST(ExchangeLog, SwitchedOffLogCreatesNothingAndWritesNothing) {
  LogFixture f;
  f.log.SetEnabled(false);
  EXPECT_FALSE(f.log.Enabled());
  f.log.StartSession(100, "A");
  f.log.Line(LogMarker::Sent, "21 01");
  EXPECT_FALSE(std::filesystem::exists(f.LogFolder()));
  EXPECT_TRUE(f.log.FileName().empty());
  EXPECT_TRUE(f.errors.empty());

  // Switched on again, lines wait for a session start: this session has no file.
  f.log.SetEnabled(true);
  f.log.Line(LogMarker::Sent, "21 01");
  EXPECT_FALSE(std::filesystem::exists(f.LogFolder()));
  f.log.StartSession(100, "A");
  EXPECT_TRUE(std::filesystem::is_regular_file(f.log.FileName()));
}

TEST(ExchangeLog, SwitchingOffMidSessionStopsTheLines) {
  LogFixture f;
  f.log.StartSession(100, "A");
  const std::string header = f.Content();
  f.log.SetEnabled(false);
  f.log.Line(LogMarker::Sent, "21 01");
  EXPECT_EQ(f.Content(), header);
}

TEST(SystemWallClock, ReadsALocalDateAndTimeInRange) {
  const LocalDateTime now = SystemWallClock()();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_GE(now.hour, 0);
  EXPECT_LE(now.hour, 23);
  EXPECT_GE(now.minute, 0);
  EXPECT_LE(now.minute, 59);
  EXPECT_GE(now.second, 0);
  EXPECT_LE(now.second, 60);
}

}  // namespace
}  // namespace kovir
