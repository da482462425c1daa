// What the recording (record.tmp, the .apm file) and the analysis file keep of a session with the
// January ECU (type 100) behind a scripted K-line adapter, on the manual clock: only values that
// answers of the session wrote, on the clock's ticks, so that a silence is a gap on their time
// axis; and what the user is told when there is nothing to record or a parameter is not given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/program/shown_to_the_user.h"
#include "platform/cp1251.h"
#include "platform/platform_error.h"
#include "chart_views/line_data.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/column_stats.h"
#include "recording_analyser/recording_reader.h"
#include "recordfile/record_analiz_file.h"
#include "session_analyser/sample_table.h"
#include "session_analyser/session_views.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir::recording_readings {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::FakeSerialPort;
using testing::ManualClock;
using testing::PseudoTerminal;
using testing::TempFolder;

Bytes Request(const Bytes& data) { return BuildKLineFrame(data, 0x10, 0xF1, false); }
Bytes Reply(const Bytes& data) { return BuildKLineFrame(data, 0xF1, 0x10, false); }

const Bytes StartFrame = {0x81, 0x10, 0xF1, 0x81, 0x03};
const Bytes StartAnswer = {0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3};
const Bytes Request2101 = Request({0x21, 0x01});
const Bytes Request2103 = Request({0x21, 0x03});
const Bytes ReadCodes = Request({0x18, 0x00, 0xFF, 0x00});

// Block 01 with the coolant byte b[10] at 0x7B: 123 - 40 = 83 degrees in row 0.
Bytes Block01() {
  Bytes block = {0x61, 0x01};
  for (int k = 2; k < 32; ++k) block.push_back(k == 10 ? 0x7B : 0x00);
  return block;
}
// Block 03 whose b[2] is 0x80: row 75 is b[2] × 5 / 256 = 2.5.
Bytes Block03() { return {0x61, 0x03, 0x80, 0x40, 0x40, 0x40, 0x40, 0x40, 0x00, 0x00, 0x00, 0x00}; }
constexpr float Coolant = 83.0f;
constexpr float Row75 = 2.5f;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end = line.find(';'); end != std::string::npos; end = line.find(';', start)) {
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}
std::vector<TRecordAnalizFile> Records(const std::filesystem::path& file) {
  const std::string bytes = TempFolder::Read(file);
  std::vector<TRecordAnalizFile> records;
  for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
    RecordBytes record{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), RecordSize, record.begin());
    records.push_back(DecodeRecord(record).record);
  }
  return records;
}

// Type 100 installed with rows "P0".."P87": rows 0..74 polled with 21 01, rows 75..87 with
// 21 03; row 0 is the coolant (code TOG), row 75 the battery of the analysis (code UBAT). The ECU
// answers both blocks 20 ms after the request, unless a case makes it answer the first 21 03 of
// each session 1.5 s late, refuse 21 03 (7F 21 12), or fall silent for a while.
class RecordingWhatWasRead : public ::testing::Test {
 protected:
  RecordingWhatWasRead() {
    std::string error;
    terminal = PseudoTerminal::Open(error);
    EXPECT_TRUE(terminal) << error;
    std::string rec;
    for (int row = 0; row < 88; ++row) {
      rec += testing::ParamRecordBytes(
          {.name = "P" + std::to_string(row), .displayKind = 0,
           .code = row == 0 ? "TOG" : row == 75 ? "UBAT" : "", .unit = "", .max = 0, .min = 0,
           .request = row < 75 ? "2101" : "2103"});
    }
    home.Write("DATA_ECU/100.rec", rec);
    home.Write("DATA_ECU/100.err", "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n");
    home.Write("ini/setup.ini",
               "[SETUP]\r\nCOM_NAME=" + (terminal ? terminal->SlavePath() : "") + "\r\n");
    program = std::make_unique<DiagnosticProgram>(
        ProgramOptions{home.Path(), home / "config/registry.ini", ',',
                       [] { return LocalDateTime{2026, 12, 13, 9, 5, 3}; }},
        ProgramPlatform{clock, clock, clock, [this] {
                          auto made = std::make_unique<FakeSerialPort>(clock, clock);
                          port = made.get();
                          return made;
                        }});
    program->AttachWindow(&shown);
    port->SetEcho(true);
    port->Answer(StartFrame, {StartAnswer}, 20);
    port->Answer(ReadCodes, {Reply({0x58, 0x01, 0x03, 0x00, 0xE0})}, 20);
    port->DuringWrite([this](std::span<const std::uint8_t> bytes) { Heard(Bytes(bytes.begin(), bytes.end())); });
    EXPECT_TRUE(program->Open().empty());
    program->PresentSelectedEcu();  // as the window does at the start of a run
  }

  // The ECU hears a request: block 01 and block 03 as the case wants them.
  void Heard(const Bytes& written) {
    if (written == StartFrame) {
      ++session;
      firstBlock03 = true;
      return;
    }
    if (silent) return;
    std::optional<Bytes> reply;
    std::uint32_t delayMs = 20;
    if (written == Request2101) reply = Reply(Block01());
    if (written == Request2103) {
      reply = refuseBlock03 ? Reply({0x7F, 0x21, 0x12}) : Reply(Block03());
      if (firstBlock03 && lateFirstBlock03) delayMs = 1500;
      firstBlock03 = false;
    }
    if (!reply) return;
    const int heardIn = session;
    clock.Defer(delayMs, [this, heardIn, answer = *reply] {
      if (!port->IsOpen() || session != heardIn) return;
      port->Receive(answer);
      answeredAtMs.push_back(clock.TickCount());
    });
  }

  // The list with `rows` ticked (stored for the type, so a later start keeps them).
  void TickOnTheList(const std::vector<int>& rows) {
    ASSERT_TRUE(program->Choice().Restore());
    std::vector<bool> ticks(88, false);
    for (int row : rows) ticks[static_cast<std::size_t>(row)] = true;
    program->Choice().TakeTicks(ticks, false);
    program->ShowView(ParameterView::List);
  }
  // The start button, and the clock on until the session's first answer.
  void StartSession() {
    program->StartOrStop();
    ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().NewData == 1; }));
  }
  // The stop button, and the clock on until the port is closed.
  void StopSession() {
    program->StartOrStop();
    ASSERT_TRUE(AdvanceUntil([&] {
      return program->Engine().State().LinkActive == 0 && !program->Engine().Stopping();
    }));
  }
  // The clock moves on until `done` holds, at most `limitMs`; each sample the recording takes
  // meanwhile is noted with the clock's time.
  bool AdvanceUntil(const std::function<bool()>& done, std::uint32_t limitMs = 5000) {
    for (std::uint32_t waited = 0; !done(); waited += 10) {
      if (waited >= limitMs) return false;
      Advance(10);
    }
    return true;
  }
  void Advance(std::uint32_t ms) {
    for (std::uint32_t step = 0; step < ms; step += 10) {
      clock.AdvanceMs(10);
      const auto count = static_cast<std::size_t>(program->Recorder().Recording().RecordSampleCount);
      if (takenAtMs.size() > count) takenAtMs.resize(count);  // samples taken back
      while (takenAtMs.size() < count) takenAtMs.push_back(clock.TickCount());
    }
  }
  const ParameterRecording& Recording() const { return program->Recorder().Recording(); }
  // The time column of record.tmp and the recorded rows' values, line by line.
  std::vector<std::vector<std::string>> TextSamples() const {
    std::vector<std::vector<std::string>> samples;
    const std::vector<std::string> lines = Lines(Cp1251ToUtf8(TempFolder::Read(home / RecordingTextFileName)));
    for (std::size_t k = 1; k < lines.size(); ++k) samples.push_back(Fields(lines[k]));
    return samples;
  }
  static double Seconds(const std::string& text) {
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    return std::stod(dotted);
  }

  std::optional<PseudoTerminal> terminal;
  TempFolder home;
  ManualClock clock;
  FakeSerialPort* port = nullptr;
  ShownToTheUser shown;
  std::unique_ptr<DiagnosticProgram> program;
  int session = 0;
  bool firstBlock03 = true;
  bool lateFirstBlock03 = false;
  bool refuseBlock03 = false;
  bool silent = false;
  std::vector<std::uint32_t> takenAtMs;  // the clock when each sample was seen taken
  std::vector<std::uint32_t> answeredAtMs;  // the clock when each answer of the ECU went out
};

// Three starts, the first 21 03 of each session answered 1.5 s late: no sample holds row 75
// before block 03 wrote it, in the buffer, record.tmp or the .apm file.
TEST_F(RecordingWhatWasRead, LateBlockHoldsTheSamplesBackUntilItsRowIsRead) {
  lateFirstBlock03 = true;
  TickOnTheList({0, 75});
  StartSession();
  program->Recorder().Start();
  ASSERT_TRUE(Recording().RecordingActive);
  for (int start = 0; start < 3; ++start) {
    if (start > 0) StartSession();
    Advance(4000);
    StopSession();
  }
  ASSERT_GE(Recording().RecordSampleCount, 10);
  for (std::int64_t k = 0; k < Recording().RecordSampleCount; ++k) {
    EXPECT_EQ(Recording().RecordedValue(k, 0), Coolant) << "sample " << k;
    EXPECT_EQ(Recording().RecordedValue(k, 75), Row75) << "sample " << k;
  }
  const auto samples = TextSamples();
  ASSERT_EQ(static_cast<std::int64_t>(samples.size()), Recording().RecordSampleCount);
  for (const auto& fields : samples) {
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1], "83");
    EXPECT_EQ(fields[2], "2,5");
  }
  program->Recorder().SaveApm(home / "late.apm", ExistingFile::Keep);
  const std::vector<TRecordAnalizFile> records = Records(home / "late.apm");
  ASSERT_EQ(records.size(), static_cast<std::size_t>(Recording().RecordSampleCount) * 89);
  for (std::size_t at = 0; at < records.size(); at += 89) {
    EXPECT_EQ(records[at + 1 + 75].value, static_cast<long double>(Row75)) << "sample " << at / 89;
  }
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

// The same ECU on "АНАЛИЗ": the analysis file holds no sample before both analysed rows are read.
TEST_F(RecordingWhatWasRead, LateBlockHoldsTheAnalysisFileBackUntilItsRowIsRead) {
  lateFirstBlock03 = true;
  ASSERT_TRUE(program->Selection().profile.analysisCapable);
  TickOnTheList({0, 75});
  program->ShowView(ParameterView::Analysis);
  program->Analysis().Start();
  for (int start = 0; start < 3; ++start) {
    StartSession();
    Advance(4000);
    StopSession();
  }
  const AnalysisTable& table = program->Analysis().Rows();
  std::optional<std::size_t> coolantSlot, row75Slot;
  for (std::size_t slot = 0; slot + 1 < AnalysisSlotCount; ++slot) {
    if (table[slot].paramIndex == 0) coolantSlot = slot;
    if (table[slot].paramIndex == 75) row75Slot = slot;
  }
  ASSERT_TRUE(coolantSlot && row75Slot);
  const std::vector<TRecordAnalizFile> records = Records(program->Analysis().WorkingFile().Path());
  ASSERT_GE(records.size(), 10 * AnalysisSlotCount);
  ASSERT_EQ(records.size() % AnalysisSlotCount, 0u);
  for (std::size_t at = 0; at < records.size(); at += AnalysisSlotCount) {
    EXPECT_EQ(records[at + *coolantSlot].value, static_cast<long double>(Coolant)) << at;
    EXPECT_EQ(records[at + *row75Slot].value, static_cast<long double>(Row75)) << at;
  }
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

// The ECU refuses block 03: row 75 no longer holds the recording back once a polling round went
// by without it, the user is told once which ticked parameter is not given, and its column holds
// the start's 0.
TEST_F(RecordingWhatWasRead, RefusedBlockIsToldOnceAndHoldsNothingBack) {
  refuseBlock03 = true;
  TickOnTheList({0, 75});
  StartSession();
  program->Recorder().Start();
  for (int start = 0; start < 3; ++start) {
    if (start > 0) StartSession();
    Advance(4000);
    StopSession();
  }
  EXPECT_EQ(shown.errors, std::vector<std::string>{"ЭБУ не передает параметры: P75"});
  ASSERT_GE(Recording().RecordSampleCount, 10);
  for (std::int64_t k = 0; k < Recording().RecordSampleCount; ++k) {
    EXPECT_EQ(Recording().RecordedValue(k, 0), Coolant) << "sample " << k;
    EXPECT_EQ(Recording().RecordedValue(k, 75), 0.0f) << "sample " << k;
  }
}

// The ECU is silent for 8 s in the middle of a recording: the first sample after the silence
// has the time of the last before it plus the time that passed, in record.tmp and the .apm file;
// both analysers' loaders read the gap, and the statistics are those of the samples.
TEST_F(RecordingWhatWasRead, SilenceIsAGapOnTheTimeAxisThatBothAnalysersRead) {
  TickOnTheList({0});
  program->ShowView(ParameterView::Analysis);
  program->Analysis().Start();
  StartSession();
  program->Recorder().Start();
  Advance(3000);
  ASSERT_GE(Recording().RecordSampleCount, 8);
  silent = true;
  const std::uint32_t lastAnswerMs = answeredAtMs.back();
  Advance(8000);
  const std::size_t answersBefore = answeredAtMs.size();
  silent = false;
  Advance(6000);
  program->Recorder().Stop();
  StopSession();
  ASSERT_GT(answeredAtMs.size(), answersBefore);
  const std::uint32_t nextAnswerMs = answeredAtMs[answersBefore];
  const double silence = (nextAnswerMs - lastAnswerMs) / 1000.0;
  ASSERT_GT(silence, 8.0);
  const std::int64_t count = Recording().RecordSampleCount;
  ASSERT_EQ(static_cast<std::int64_t>(takenAtMs.size()), count);

  // Sample by sample, the time since the sample before is the time the clock says passed; the
  // samples that only repeated the last answer while the ECU was silent have been taken back,
  // so the gap is the silence, from its last answer to its next, to within a tick.
  const auto samples = TextSamples();
  ASSERT_EQ(static_cast<std::int64_t>(samples.size()), count);
  std::int64_t gapAt = -1;
  for (std::int64_t k = 1; k < count; ++k) {
    const double written = Seconds(samples[static_cast<std::size_t>(k)][0]) -
                           Seconds(samples[static_cast<std::size_t>(k - 1)][0]);
    const double passed = (takenAtMs[static_cast<std::size_t>(k)] - takenAtMs[static_cast<std::size_t>(k - 1)]) / 1000.0;
    EXPECT_NEAR(written, passed, 0.25) << "sample " << k;
    if (written > 1) {
      EXPECT_EQ(gapAt, -1) << "one gap only, at sample " << k;
      gapAt = k;
      EXPECT_NEAR(written, silence, 0.25) << "the silence, to within a tick";
    }
  }
  ASSERT_GT(gapAt, 0) << "no gap";
  EXPECT_LE(takenAtMs[static_cast<std::size_t>(gapAt - 1)], lastAnswerMs + 250)
      << "the last sample before the gap holds the last answer";
  EXPECT_NEAR(Seconds(samples.back()[0]) - Seconds(samples.front()[0]),
              (takenAtMs.back() - takenAtMs.front()) / 1000.0, 0.25)
      << "the recording's time is the clock's";
  // The same in the .apm file.
  const std::vector<TRecordAnalizFile> apm = [&] {
    program->Recorder().SaveApm(home / "gap-check.apm", ExistingFile::Keep);
    return Records(home / "gap-check.apm");
  }();
  ASSERT_EQ(apm.size(), static_cast<std::size_t>(count) * 89);
  EXPECT_NEAR(static_cast<double>(apm[static_cast<std::size_t>(gapAt) * 89].value -
                                  apm[static_cast<std::size_t>(gapAt - 1) * 89].value),
              silence, 0.25);

  program->Recorder().SaveApm(home / "gap.apm", ExistingFile::Keep);
  recording_analyser::Recording read =
      recording_analyser::ReadRecording(home / "gap.apm", recording_analyser::DataSetKind::Data1);
  ASSERT_EQ(static_cast<std::int64_t>(read.table.RowCount()), count) << "a row per sample";
  for (std::int64_t k = 0; k < count; ++k) {
    EXPECT_DOUBLE_EQ(static_cast<double>(read.table.Value(static_cast<std::size_t>(k), 0)),
                     Seconds(samples[static_cast<std::size_t>(k)][0]))
        << "sample " << k;
    EXPECT_EQ(read.table.Value(static_cast<std::size_t>(k), 1), static_cast<long double>(Coolant));
  }
  recording_analyser::DataSet set;
  set.table = std::move(read.table);
  set.rowClock = read.rowClock;
  set.timeInTicks = recording_analyser::TimeColumnRunsInTicks(set.table);  // as a load finds it
  recording_analyser::ColumnStats stats = recording_analyser::MakeColumnStats();
  recording_analyser::ComputeColumnStats(
      set, 2, recording_analyser::StatsRowChoice::Records(0, static_cast<std::int32_t>(count - 1)),
      stats);
  EXPECT_EQ(stats[0], Coolant) << "MIN";
  EXPECT_EQ(stats[1], Coolant) << "MAX";
  // The recording analyser's line breaks once, at the gap, and nowhere else.
  const chart_views::ChartPoints line =
      chart_views::KeyedFilteredLinePoints(recording_analyser::ChartDataSet(set), 1);
  std::vector<double> breaks;
  for (const chart_views::ChartPoint& point : line) {
    if (point.gap) breaks.push_back(point.x);
  }
  EXPECT_EQ(breaks, std::vector<double>{static_cast<double>(gapAt) - 0.5});

  // The analysis file: the same gap on its Time, and the session analyser's table holds no
  // sample on the ticks of the gap.
  const std::vector<TRecordAnalizFile> analysed = Records(program->Analysis().WorkingFile().Path());
  ASSERT_GE(analysed.size(), 8 * AnalysisSlotCount);
  std::vector<long double> times;
  for (std::size_t at = 0; at < analysed.size(); at += AnalysisSlotCount) times.push_back(analysed[at].time);
  long double widest = 0;
  std::size_t widestAt = 0;
  for (std::size_t k = 1; k < times.size(); ++k) {
    if (times[k] - times[k - 1] > widest) {
      widest = times[k] - times[k - 1];
      widestAt = k;
    }
  }
  EXPECT_NEAR(static_cast<double>(widest), silence, 0.25) << "the silence, to within a tick";
  session_analyser::SampleTable table;
  table.Load(program->Analysis().WorkingFile().Path());
  const auto rowOf = [](long double time) { return session_analyser::SampleRowOfTime(time); };
  EXPECT_TRUE(table.HasKey(rowOf(times[widestAt - 1]), 0));
  EXPECT_TRUE(table.HasKey(rowOf(times[widestAt]), 0));
  for (std::int32_t row = rowOf(times[widestAt - 1]) + 1; row < rowOf(times[widestAt]); ++row) {
    for (std::int32_t slot = 0; slot < session_analyser::SampleTable::Slots; ++slot) {
      EXPECT_FALSE(table.HasKey(row, slot)) << "row " << row << " slot " << slot;
    }
  }
  // The session analyser's line of the coolant breaks once, over the ticks of the gap.
  const std::int32_t coolantSlot = [&] {
    for (std::size_t slot = 0; slot + 1 < AnalysisSlotCount; ++slot) {
      if (program->Analysis().Rows()[slot].paramIndex == 0) return static_cast<std::int32_t>(slot);
    }
    return -1;
  }();
  ASSERT_GE(coolantSlot, 0);
  const chart_views::ChartPoints drawn = session_analyser::SixLineSeries(
      table, chart_views::SeriesId{chart_views::DataSetChoice::First, static_cast<std::size_t>(coolantSlot)});
  std::vector<double> gaps;
  for (const chart_views::ChartPoint& point : drawn) {
    if (point.gap) gaps.push_back(point.x);
    else EXPECT_EQ(point.y, Coolant) << "no value made up at " << point.x;
  }
  EXPECT_EQ(gaps, std::vector<double>{static_cast<double>(rowOf(times[widestAt - 1]) + 1)});
  // The analysis polls every row without a short code, and no answer writes row 74.
  EXPECT_EQ(shown.errors, std::vector<std::string>{"ЭБУ не передает параметры: P74"});
}

// Started on the trouble-code screen, where no parameter is polled, the recording holds no sample
// until a parameter view polls; the time on the codes is a gap before its first sample. Stopped
// without a sample, neither save writes a file, and each says why.
TEST_F(RecordingWhatWasRead, ScreenPollingNoParameterTakesNoSampleAndAnEmptyRecordingIsNotSaved) {
  TickOnTheList({0});
  StartSession();
  program->ShowTroubleCodes();
  program->Recorder().Start();
  ASSERT_TRUE(Recording().RecordingActive);
  Advance(5000);
  EXPECT_GT(program->Display().shownCodes.size(), 0u) << "the codes were read meanwhile";
  EXPECT_EQ(Recording().RecordSampleCount, 0);

  program->Recorder().Stop();
  EXPECT_THROW(
      {
        try {
          program->Recorder().SaveApm(home / "empty.apm", ExistingFile::Keep);
        } catch (const PlatformError& error) {
          EXPECT_EQ(std::string(error.what()), RecordingEmptyText);
          throw;
        }
      },
      PlatformError);
  EXPECT_FALSE(std::filesystem::exists(home / "empty.apm"));
  EXPECT_EQ(program->Recorder().SaveText(home / "empty.txt", ExistingFile::Keep),
            RecordingSaveFailedMessage(RecordingEmptyText));
  EXPECT_FALSE(std::filesystem::exists(home / "empty.txt"));

  program->Recorder().Start();
  Advance(2000);
  EXPECT_EQ(Recording().RecordSampleCount, 0) << "still on the codes";
  program->ShowView(ParameterView::List);
  ASSERT_TRUE(AdvanceUntil([&] { return Recording().RecordSampleCount > 0; }));
  EXPECT_GE(Recording().SampleTick(0), 2000 / 250) << "the codes' time is a gap before it";
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

// "Начать запись" with nothing to record says why and starts nothing.
TEST_F(RecordingWhatWasRead, StartWithNothingToRecordSaysWhy) {
  TickOnTheList({0});
  program->Recorder().Start();
  EXPECT_FALSE(Recording().RecordingActive);
  EXPECT_EQ(shown.errors, std::vector<std::string>{RecordingNoSessionText});
  // The session runs, the ECU has not answered its start yet.
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 1; }));
  ASSERT_EQ(program->Engine().State().NewData, 0);
  program->Recorder().Start();
  EXPECT_FALSE(Recording().RecordingActive);
  EXPECT_EQ(shown.errors.back(), RecordingNoAnswerText);
  EXPECT_FALSE(std::filesystem::exists(home / RecordingTextFileName));
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().NewData == 1; }));
  program->Recorder().Start();
  EXPECT_TRUE(Recording().RecordingActive);
  EXPECT_EQ(shown.errors.size(), 2u);
}

// The adapter is pulled out during a recording: the recording ends with the session and the user
// is told, so the status bar's "Запись" is gone with reason; the next session records nothing
// into it.
TEST_F(RecordingWhatWasRead, AdapterLossEndsTheRecordingAndSaysSo) {
  TickOnTheList({0});
  StartSession();
  program->Recorder().Start();
  Advance(2000);
  ASSERT_GT(Recording().RecordSampleCount, 0);
  const int told = shown.recordingShown;
  port->Disconnect("Устройство отключено");
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 0; }));
  EXPECT_FALSE(Recording().RecordingActive);
  const std::int64_t taken = Recording().RecordSampleCount;
  EXPECT_GT(shown.recordingShown, told) << "the window is told the recording ended";
  EXPECT_NE(std::find(shown.errors.begin(), shown.errors.end(),
                      std::string(RecordingEndedWithTheLinkText)),
            shown.errors.end());
  StartSession();
  Advance(2000);
  EXPECT_EQ(Recording().RecordSampleCount, taken);
}

}  // namespace
}  // namespace kovir::recording_readings
