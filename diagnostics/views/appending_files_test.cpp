// Every file the programs write line by line or record by record keeps the same rule on a disk
// that fills up: an append that fails part-way is cut back, so the file ends on its last whole
// line or record, and the user is told once, with the file's path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/views/analysis_file.h"
#include "diagnostics/views/parameter_recording.h"
#include "platform/platform_error.h"
#include "recordfile/record_analiz_file.h"
#include "testing/case_name.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using kovir::testing::FileSizeLimit;
using kovir::testing::TempFolder;

// One of the appending writers, set up in its own program folder.
class AppendingWriter {
 public:
  virtual ~AppendingWriter() = default;
  virtual std::filesystem::path File() const = 0;
  // What the file holds before the disk fills: a few lines or samples.
  virtual void Begin() = 0;
  // One more line or sample.
  virtual void AppendOne() = 0;
  // The messages the user has been shown.
  std::vector<std::string> messages;
};

ParamTable TickedParams() {
  ParamTable params;
  for (int r = 0; r < 3; ++r) {
    params[static_cast<std::size_t>(r)].name = "P" + std::to_string(r);
    params[static_cast<std::size_t>(r)].selected = true;
  }
  // 4.98046875 and 13.6 are the values whose text was cut on a full disk.
  params[0].value = 4.98046875f;
  params[1].value = 13.6f;
  params[2].value = -1250.0f;
  return params;
}

class TextRecordingWriter final : public AppendingWriter {
 public:
  explicit TextRecordingWriter(const TempFolder& home) : recording_(home / RecordingTextFileName) {}
  std::filesystem::path File() const override { return recording_.TextFile(); }
  void Begin() override {
    recording_.Start(100, params_, 3, ',');
    recording_.Sample(params_);
    recording_.Sample(params_);
  }
  void AppendOne() override {
    try {
      recording_.Sample(params_);
    } catch (const PlatformError& error) {
      messages.push_back(error.what());
    }
  }
  ParameterRecording& Recording() { return recording_; }

 private:
  ParamTable params_ = TickedParams();
  ParameterRecording recording_;
};

class ExchangeLogWriter final : public AppendingWriter {
 public:
  explicit ExchangeLogWriter(const TempFolder& home)
      : log_(home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 5, 3}; },
             [this](const std::string& text) { messages.push_back(text); }) {}
  std::filesystem::path File() const override { return log_.FileName(); }
  void Begin() override {
    log_.StartSession(100, "LADA(ВАЗ) Январь 5.1 Р-83");
    log_.Line(LogMarker::Sent, "21 01");
  }
  void AppendOne() override { log_.Line(LogMarker::KLineFrame, "83F1106101AA90"); }

 private:
  ExchangeLog log_;
};

class AnalysisFileWriter final : public AppendingWriter {
 public:
  explicit AnalysisFileWriter(const TempFolder& home) : file_(home / AnalysisWorkingFileName) {}
  std::filesystem::path File() const override { return file_.Path(); }
  void Begin() override {
    AppendOne();
    AppendOne();
  }
  void AppendOne() override {
    file_.BeginSample();
    file_.EndSample(table_, params_);
    if (auto error = file_.TakeError()) messages.push_back(*error);
  }

 private:
  ParamTable params_ = TickedParams();
  AnalysisTable table_{};
  AnalysisFile file_;
};

enum class Writer { TextRecording, ExchangeLog, AnalysisFile };

std::unique_ptr<AppendingWriter> MakeWriter(Writer writer, const TempFolder& home) {
  switch (writer) {
    case Writer::TextRecording:
      return std::make_unique<TextRecordingWriter>(home);
    case Writer::ExchangeLog:
      return std::make_unique<ExchangeLogWriter>(home);
    case Writer::AnalysisFile:
      return std::make_unique<AnalysisFileWriter>(home);
  }
  return nullptr;
}

// Where the disk fills within the append: before its first byte, in its middle, or one byte
// before its end.
enum class Room { Nothing, Half, AllButOneByte };

struct Case {
  const char* name;
  Writer writer;
  Room room;
  // What the file is made of: text lines (ending in CR LF) or 48-byte records.
  bool records;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class AppendingFileOnAFullDisk : public ::testing::TestWithParam<Case> {};

TEST_P(AppendingFileOnAFullDisk, EndsOnItsLastWholeUnitAndIsToldOnceWithThePath) {
  const Case& c = GetParam();
  // The size of one append, from a twin on a disk with room.
  TempFolder twinHome;
  const auto twin = MakeWriter(c.writer, twinHome);
  twin->Begin();
  const auto sizeBefore = std::filesystem::file_size(twin->File());
  twin->AppendOne();
  const auto unit = std::filesystem::file_size(twin->File()) - sizeBefore;
  ASSERT_GT(unit, 2u);
  const std::uintmax_t room = c.room == Room::Nothing ? 0 : c.room == Room::Half ? unit / 2 : unit - 1;

  TempFolder home;
  const auto writer = MakeWriter(c.writer, home);
  writer->Begin();
  const std::string before = TempFolder::Read(writer->File());
  ASSERT_TRUE(writer->messages.empty());
  {
    const FileSizeLimit fullDisk(before.size() + room);
    writer->AppendOne();
  }
  EXPECT_EQ(TempFolder::Read(writer->File()), before) << "the torn append is cut back";
  ASSERT_EQ(writer->messages.size(), 1u);
  EXPECT_NE(writer->messages[0].find(writer->File().string()), std::string::npos)
      << writer->messages[0];

  // The disk has room again: nothing more is told, and the file still ends on a whole unit.
  writer->AppendOne();
  EXPECT_EQ(writer->messages.size(), 1u);
  const std::string after = TempFolder::Read(writer->File());
  if (c.records) {
    EXPECT_EQ(after.size() % RecordSize, 0u);
  } else {
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.substr(after.size() - 2), "\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, AppendingFileOnAFullDisk,
    ::testing::Values(Case{"RecordTmpNoRoom", Writer::TextRecording, Room::Nothing, false},
                      Case{"RecordTmpHalfALine", Writer::TextRecording, Room::Half, false},
                      Case{"RecordTmpAllButTheLineFeed", Writer::TextRecording, Room::AllButOneByte, false},
                      Case{"ExchangeLogNoRoom", Writer::ExchangeLog, Room::Nothing, false},
                      Case{"ExchangeLogHalfALine", Writer::ExchangeLog, Room::Half, false},
                      Case{"ExchangeLogAllButTheLineFeed", Writer::ExchangeLog, Room::AllButOneByte, false},
                      Case{"RecAnzTmpNoRoom", Writer::AnalysisFile, Room::Nothing, true},
                      Case{"RecAnzTmpHalfASample", Writer::AnalysisFile, Room::Half, true},
                      Case{"RecAnzTmpAllButOneByte", Writer::AnalysisFile, Room::AllButOneByte, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return testing::CaseName(info.param.name); });

// After a recording ended on a full disk, "Сохранить запись" saves exactly the whole lines, so
// its success message never stands over a torn line.
TEST(TextRecordingOnAFullDisk, SavedCopyHoldsTheWholeLinesOnly) {
  TempFolder home;
  TextRecordingWriter writer(home);
  writer.Begin();
  const std::string before = TempFolder::Read(writer.File());
  {
    const FileSizeLimit fullDisk(before.size() + 20);
    writer.AppendOne();
  }
  ASSERT_EQ(writer.messages.size(), 1u);
  ASSERT_TRUE(writer.Recording().SaveText(home / "saved.txt", ExistingFile::Keep));
  EXPECT_EQ(TempFolder::Read(home / "saved.txt"), before);
}

// Should a torn line be left behind all the same (the cut itself failed), the copy stops before
// it; a file without one whole line is not saved at all.
TEST(TextRecordingOnAFullDisk, CopyOfATornFileStopsAtItsLastWholeLine) {
  TempFolder home;
  TextRecordingWriter writer(home);
  writer.Begin();
  const std::string whole = TempFolder::Read(writer.File());
  home.Write(RecordingTextFileName, whole + "0,75;4,98046");
  ASSERT_TRUE(writer.Recording().SaveText(home / "saved.txt", ExistingFile::Keep));
  EXPECT_EQ(TempFolder::Read(home / "saved.txt"), whole);

  home.Write(RecordingTextFileName, "Время;P0;P");
  EXPECT_FALSE(writer.Recording().SaveText(home / "none.txt", ExistingFile::Keep));
  EXPECT_FALSE(std::filesystem::exists(home / "none.txt"));
}

}  // namespace
}  // namespace kovir
