// What the recording (record.tmp, the .apm file) and the analysis file keep of a session with the
// January ECU (type 100) behind a scripted K-line adapter, on the manual clock: only values that
// answers of the session wrote, on the clock's ticks, so that a silence is a gap on their time
// axis; and what the user is told when there is nothing to record or a parameter is not given.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/program/shown_to_the_user.h"
#include "platform/cp1251.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "chart_views/line_data.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/column_stats.h"
#include "recording_analyser/recording_reader.h"
#include "recordfile/record_analiz_file.h"
#include "session_analyser/sample_range_analysis.h"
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

// Block 01 with the coolant byte b[10] at 0x7B: 123 - 40 = 83 degrees in row 0 (or another
// coolant byte: 0x64 is 100 - 40 = 60 degrees); row 9 is b[19], 0 unless given.
Bytes Block01(std::uint8_t coolantByte = 0x7B, std::uint8_t row9 = 0) {
  Bytes block = {0x61, 0x01};
  for (int k = 2; k < 32; ++k) block.push_back(k == 10 ? coolantByte : k == 19 ? row9 : 0x00);
  return block;
}
// Block 03 whose b[2] is 0x80: row 75 is b[2] × 5 / 256 = 2.5 (0xC0: 3.75).
Bytes Block03(std::uint8_t row75Byte = 0x80) {
  return {0x61, 0x03, row75Byte, 0x40, 0x40, 0x40, 0x40, 0x40, 0x00, 0x00, 0x00, 0x00};
}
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
      // A start while the port stays open is the reconnection after a silence.
      if (session > 0 && port->IsOpen()) reconnectedAtMs.push_back(clock.TickCount());
      ++session;
      firstBlock03 = true;
      return;
    }
    if (command && written == command->request) {
      // "Response pending" at once, the answer later.
      commandHeardAtMs = clock.TickCount();
      const int heardIn = session;
      clock.Defer(30, [this, heardIn] {
        if (port->IsOpen() && session == heardIn) port->Receive(Reply({0x7F, 0x30, 0x78}));
      });
      clock.Defer(30 + command->answerAfterMs, [this, heardIn] {
        if (!port->IsOpen() || session != heardIn) return;
        port->Receive(Reply(command->answer));
        commandAnsweredAtMs = clock.TickCount();
      });
      return;
    }
    if (silent) return;
    if (script && (written == Request2101 || written == Request2103)) {
      const std::uint8_t block = written == Request2101 ? 0x01 : 0x03;
      const Bytes payload = script(block);
      const int heardIn = session;
      clock.Defer(answerDelayMs, [this, heardIn, block, payload] {
        if (!port->IsOpen() || session != heardIn) return;
        port->Receive(Reply(payload));
        answeredAtMs.push_back(clock.TickCount());
        scripted.push_back({clock.TickCount(), block, payload});
      });
      return;
    }
    std::optional<Bytes> reply;
    std::uint32_t delayMs = answerDelayMs;
    if (written == Request2101) reply = Reply(Block01(coolantByte, row9Byte));
    if (written == Request2103 && pendingBlock03After) {
      // "Response pending" at once, block 03 after the wait, and from then on other values.
      const std::uint32_t waitMs = *std::exchange(pendingBlock03After, std::nullopt);
      const int heardIn = session;
      clock.Defer(20, [this, heardIn] {
        if (!port->IsOpen() || session != heardIn) return;
        port->Receive(Reply({0x7F, 0x21, 0x78}));
        waitFromMs = clock.TickCount();
      });
      clock.Defer(20 + waitMs, [this, heardIn] {
        if (!port->IsOpen() || session != heardIn) return;
        coolantByte = 0x7C;
        row75Byte = 0xC0;
        port->Receive(Reply(Block03(row75Byte)));
        waitUntilMs = clock.TickCount();
        answeredAtMs.push_back(clock.TickCount());
      });
      return;
    }
    bool block03 = false;
    if (written == Request2103) {
      reply = refuseBlock03 ? Reply({0x7F, 0x21, 0x12}) : Reply(Block03(row75Byte));
      if (!nextBlock03.empty()) {
        reply = Reply(nextBlock03.front());
        nextBlock03.erase(nextBlock03.begin());
      }
      if (firstBlock03 && lateFirstBlock03) delayMs = 1500;
      firstBlock03 = false;
      block03 = true;
    }
    if (!reply) return;
    const int heardIn = session;
    const bool whole = *reply == Reply(Block03(row75Byte));
    clock.Defer(delayMs, [this, heardIn, answer = *reply, block03, whole] {
      if (!port->IsOpen() || session != heardIn) return;
      port->Receive(answer);
      answeredAtMs.push_back(clock.TickCount());
      if (block03) block03AnsweredAtMs.emplace_back(clock.TickCount(), whole);
    });
  }

  // Type 100 loaded again with the rows carrying the codes `codeOf` gives them.
  void ReinstallWithCodes(const std::function<std::string(int)>& codeOf) {
    std::string rec;
    for (int row = 0; row < 88; ++row) {
      rec += testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                        .code = codeOf(row), .unit = "", .max = 0, .min = 0,
                                        .request = row < 75 ? "2101" : "2103"});
    }
    home.Write("DATA_ECU/100.rec", rec);
    program->ChooseEcu(100, 0);
    ASSERT_EQ(program->Selection().params[0].code, codeOf(0));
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
  // The slot of the analysis file that holds parameter row `row`.
  std::optional<std::size_t> AnalysisSlotOf(int row) const {
    const AnalysisTable& table = program->Analysis().Rows();
    for (std::size_t slot = 0; slot + 1 < AnalysisSlotCount; ++slot) {
      if (table[slot].paramIndex == row) return slot;
    }
    return std::nullopt;
  }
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
  std::uint8_t coolantByte = 0x7B;
  std::uint8_t row9Byte = 0;
  std::uint8_t row75Byte = 0x80;
  std::uint32_t answerDelayMs = 20;  // from the request to the ECU's answer
  // The next 21 03 is answered "7F 21 78" at once and block 03 this long after, with coolant 84
  // and row 75 at 3.75 from then on; the wait runs from waitFromMs to waitUntilMs.
  std::optional<std::uint32_t> pendingBlock03After;
  std::uint32_t waitFromMs = 0;
  std::uint32_t waitUntilMs = 0;
  // A command the ECU answers "7F 30 78" at once and then `answer` after `answerAfterMs`.
  struct PendingCommand {
    Bytes request;
    Bytes answer;
    std::uint32_t answerAfterMs;
  };
  std::optional<PendingCommand> command;
  std::uint32_t commandHeardAtMs = 0;
  std::uint32_t commandAnsweredAtMs = 0;
  std::vector<std::uint32_t> reconnectedAtMs;  // the clock when a reconnection's start went out
  std::vector<std::uint32_t> takenAtMs;  // the clock when each sample was seen taken
  std::vector<std::uint32_t> answeredAtMs;  // the clock when each answer of the ECU went out
  // When set, the ECU answers 21 01 and 21 03 with what it gives for the block (01 or 03), and
  // each answer is noted as it goes out.
  std::function<Bytes(std::uint8_t block)> script;
  struct ScriptedAnswer {
    std::uint32_t atMs;
    std::uint8_t block;
    Bytes payload;
  };
  std::vector<ScriptedAnswer> scripted;
  // The next answers to 21 03 (their payloads), before block 03 as usual.
  std::vector<Bytes> nextBlock03;
  // The clock when each answer to 21 03 went out, and whether it was block 03 whole.
  std::vector<std::pair<std::uint32_t, bool>> block03AnsweredAtMs;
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
  const std::optional<std::size_t> coolantSlot = AnalysisSlotOf(0), row75Slot = AnalysisSlotOf(75);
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
  // The analysis polls the coolant and every row without a code: here only rows of block 01, so
  // that a sample, which waits for every row it takes, is taken on every tick.
  ReinstallWithCodes([](int row) {
    return row == 0 ? std::string("TOG") : row >= 75 ? "Z" + std::to_string(row) : std::string();
  });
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

  // Sample by sample, the time since the sample before is the time the clock says passed; no
  // sample repeated the last answer while the ECU was silent, so the gap is the silence, from
  // its last answer to its next, to within a tick.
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
  EXPECT_EQ(program->Recorder().StatusText(), RecordingNotPolledStatusText) << "told at once";
  Advance(5000);
  EXPECT_GT(program->Display().shownCodes.size(), 0u) << "the codes were read meanwhile";
  EXPECT_EQ(Recording().RecordSampleCount, 0);

  program->Recorder().Stop();
  EXPECT_EQ(program->Recorder().StatusText(), "");
  // Told before a file is chosen, the same for both saves.
  EXPECT_EQ(program->Recorder().NothingToSave(), std::string(RecordingEmptyText));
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
  EXPECT_EQ(program->Recorder().StatusText(), RecordingStatusText);
  EXPECT_EQ(program->Recorder().NothingToSave(), std::nullopt);
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

// A record.tmp that an earlier run left (closed over an unsaved recording) is no recording of this
// run: until this run takes a sample, both saves say there is no sample and write no file, and
// the earlier record.tmp stays as it was; what this run then records saves as its own samples only.
TEST_F(RecordingWhatWasRead, ARecordTmpOfAnEarlierRunIsNotSavedAsThisRunsRecording) {
  const std::string earlier = Utf8ToCp1251("Время;P0;\r\n0;20;\r\n0,25;21;\r\n0,5;22;\r\n");
  home.Write(RecordingTextFileName, earlier);
  TickOnTheList({0});
  StartSession();
  const auto apmFailure = [&](const std::filesystem::path& target) -> std::string {
    try {
      program->Recorder().SaveApm(target, ExistingFile::Keep);
    } catch (const PlatformError& error) {
      return error.what();
    }
    return "";
  };
  EXPECT_EQ(program->Recorder().NothingToSave(), std::string(RecordingEmptyText));
  EXPECT_EQ(program->Recorder().SaveText(home / "old.txt", ExistingFile::Keep),
            "Неудача!\nВ записи нет ни одного отсчета");
  EXPECT_EQ(apmFailure(home / "old.apm"), "В записи нет ни одного отсчета");
  EXPECT_FALSE(std::filesystem::exists(home / "old.txt"));
  EXPECT_FALSE(std::filesystem::exists(home / "old.apm"));
  EXPECT_EQ(TempFolder::Read(home / RecordingTextFileName), earlier);

  program->Recorder().Start();
  ASSERT_TRUE(AdvanceUntil([&] { return Recording().RecordSampleCount >= 2; }));
  program->Recorder().Stop();
  const std::int64_t samples = Recording().RecordSampleCount;
  EXPECT_EQ(program->Recorder().NothingToSave(), std::nullopt);
  ASSERT_EQ(program->Recorder().SaveText(home / "new.txt", ExistingFile::Keep), RecordingSavedText);
  ASSERT_EQ(apmFailure(home / "new.apm"), "");
  // The header and one line per sample of this run, each with its tick and the coolant read
  // (83), none of the earlier run's.
  const std::vector<std::string> lines = Lines(Cp1251ToUtf8(TempFolder::Read(home / "new.txt")));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(samples) + 1);
  EXPECT_EQ(lines[0], "Время;P0;");
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> fields = Fields(lines[k]);
    ASSERT_EQ(fields.size(), 2u) << lines[k];
    EXPECT_EQ(Seconds(fields[0]),
              static_cast<double>(Recording().SampleTick(static_cast<std::int64_t>(k) - 1)) * 0.25);
    EXPECT_EQ(fields[1], "83") << lines[k];
  }
  const std::vector<TRecordAnalizFile> records = Records(home / "new.apm");
  ASSERT_EQ(records.size(), static_cast<std::size_t>(samples) * 89) << "the time and 88 rows";
  for (std::int64_t s = 0; s < samples; ++s) {
    EXPECT_EQ(records[static_cast<std::size_t>(s) * 89].time,
              static_cast<long double>(Recording().SampleTick(s)));
    EXPECT_EQ(records[static_cast<std::size_t>(s) * 89 + 1].value, static_cast<long double>(Coolant));
  }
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
  // One box tells the one event: the adapter's failure with its device, then the recording's end.
  ASSERT_EQ(shown.errors.size(), 1u);
  EXPECT_EQ(shown.errors[0].rfind("Устройство отключено\n", 0), 0u) << shown.errors[0];
  const std::string ended = std::string("\n") + RecordingEndedWithTheLinkText;
  EXPECT_TRUE(shown.errors[0].ends_with(ended)) << shown.errors[0];
  EXPECT_EQ(program->Recorder().StatusText(), "");
  StartSession();
  Advance(2000);
  EXPECT_EQ(Recording().RecordSampleCount, taken);
}

// Whether "Начать запись" would throw away samples that no save has taken, and so asks first:
// samples and no save (running or stopped), a save of either kind after the last sample, a
// sample after a save, a save that failed, no sample at all, and no session to start in.
struct UnsavedCase {
  const char* name;
  std::uint32_t recordMs;  // the recording runs that long before anything else
  enum class Save { None, Text, Apm, TextOntoAnExistingFile } save;
  std::uint32_t recordAfterSaveMs;
  bool stop;         // "Остановить запись" at the end
  bool stopSession;  // and the session stopped
  bool asks;
};
class RecordingUnsaved : public RecordingWhatWasRead,
                         public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(RecordingUnsaved, StartAsksOnlyOverSamplesNoSaveHasTaken) {
  const UnsavedCase& unsaved = GetParam();
  TickOnTheList({0});
  StartSession();
  program->Recorder().Start();
  ASSERT_TRUE(Recording().RecordingActive);
  EXPECT_FALSE(program->Recorder().StartDiscardsUnsavedSamples()) << "no sample yet";
  Advance(unsaved.recordMs);
  const std::int64_t taken = Recording().RecordSampleCount;
  ASSERT_EQ(taken > 0, unsaved.recordMs >= 1000);
  switch (unsaved.save) {
    case UnsavedCase::Save::None:
      break;
    case UnsavedCase::Save::Text:
      ASSERT_EQ(program->Recorder().SaveText(home / "saved.txt", ExistingFile::Keep),
                RecordingSavedText);
      break;
    case UnsavedCase::Save::Apm:
      program->Recorder().SaveApm(home / "saved.apm", ExistingFile::Keep);
      break;
    case UnsavedCase::Save::TextOntoAnExistingFile:
      home.Write("notes.txt", "the mechanic's notes");
      ASSERT_NE(program->Recorder().SaveText(home / "notes.txt", ExistingFile::Keep),
                RecordingSavedText);
      break;
  }
  Advance(unsaved.recordAfterSaveMs);
  ASSERT_EQ(Recording().RecordSampleCount > taken, unsaved.recordAfterSaveMs >= 1000);
  if (unsaved.stop) program->Recorder().Stop();
  if (unsaved.stopSession) StopSession();
  EXPECT_EQ(program->Recorder().StartDiscardsUnsavedSamples(), unsaved.asks);
  // A start afresh holds nothing to lose.
  if (!unsaved.stopSession) {
    program->Recorder().Start();
    EXPECT_FALSE(program->Recorder().StartDiscardsUnsavedSamples());
  }
}

using Save = UnsavedCase::Save;
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingUnsaved,
    ::testing::Values(
        UnsavedCase{"NoSample", 0, Save::None, 0, false, false, false},
        UnsavedCase{"NoSampleStopped", 0, Save::None, 0, true, false, false},
        UnsavedCase{"Unsaved", 1500, Save::None, 0, false, false, true},
        UnsavedCase{"UnsavedStopped", 1500, Save::None, 0, true, false, true},
        UnsavedCase{"SavedAsText", 1500, Save::Text, 0, false, false, false},
        UnsavedCase{"SavedAsTextStopped", 1500, Save::Text, 0, true, false, false},
        UnsavedCase{"SavedAsApm", 1500, Save::Apm, 0, false, false, false},
        UnsavedCase{"SavedAsApmStopped", 1500, Save::Apm, 0, true, false, false},
        UnsavedCase{"SampleAfterTextSave", 1500, Save::Text, 1500, false, false, true},
        UnsavedCase{"SampleAfterApmSave", 1500, Save::Apm, 1500, true, false, true},
        UnsavedCase{"FailedSave", 1500, Save::TextOntoAnExistingFile, 0, false, false, true},
        // Without a session "Начать запись" starts nothing: there is nothing to ask.
        UnsavedCase{"UnsavedWithoutASession", 1500, Save::None, 0, true, true, false}),
    [](const ::testing::TestParamInfo<UnsavedCase>& info) { return std::string(info.param.name); });

// Whether closing the program would lose samples that no save has taken, and so asks first: the
// same rule as "Начать запись", whatever ended the recording and with or without a session
// (the .apm samples live only in this run); never over a recording saved after its last sample,
// an empty one, or none.
struct CloseCase {
  const char* name;
  bool startSession;
  bool startRecording;
  std::uint32_t recordMs;  // the recording runs that long before the save and the end
  Save save;
  enum class End { None, Stop, Unplug, RecordTmpGone, StopAndStopTheSession } end;
  bool asks;
};
void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.name; }
class RecordingAtClose : public RecordingWhatWasRead,
                         public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RecordingAtClose, CloseAsksOnlyOverSamplesNoSaveHasTaken) {
  const CloseCase& close = GetParam();
  TickOnTheList({0});
  if (close.startSession) StartSession();
  if (close.startRecording) {
    program->Recorder().Start();
    ASSERT_TRUE(Recording().RecordingActive);
  }
  Advance(close.recordMs);
  const std::int64_t taken = Recording().RecordSampleCount;
  ASSERT_EQ(taken > 0, close.startRecording && close.recordMs >= 1000);
  if (close.save == Save::Text) {
    ASSERT_EQ(program->Recorder().SaveText(home / "saved.txt", ExistingFile::Keep),
              RecordingSavedText);
  } else if (close.save == Save::Apm) {
    program->Recorder().SaveApm(home / "saved.apm", ExistingFile::Keep);
  }
  switch (close.end) {
    case CloseCase::End::None:
      break;
    case CloseCase::End::Stop:
      program->Recorder().Stop();
      break;
    case CloseCase::End::Unplug:
      port->Disconnect("Устройство отключено");
      ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 0; }));
      break;
    case CloseCase::End::RecordTmpGone:
      std::filesystem::remove(home / RecordingTextFileName);
      ASSERT_TRUE(AdvanceUntil([&] { return !Recording().RecordingActive; }));
      break;
    case CloseCase::End::StopAndStopTheSession:
      program->Recorder().Stop();
      StopSession();
      break;
  }
  EXPECT_EQ(Recording().RecordingActive,
            close.startRecording && close.end == CloseCase::End::None);
  EXPECT_EQ(Recording().RecordSampleCount, taken) << "no sample after the save or the end";
  EXPECT_EQ(program->Recorder().HoldsUnsavedSamples(), close.asks);
}

using CloseEnd = CloseCase::End;
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingAtClose,
    ::testing::Values(
        CloseCase{"NoSessionNoRecording", false, false, 0, Save::None, CloseEnd::None, false},
        CloseCase{"NoRecording", true, false, 1500, Save::None, CloseEnd::None, false},
        CloseCase{"Empty", true, true, 0, Save::None, CloseEnd::None, false},
        CloseCase{"EmptyStoppedByAnUnplug", true, true, 0, Save::None, CloseEnd::Unplug, false},
        CloseCase{"UnsavedRunning", true, true, 1500, Save::None, CloseEnd::None, true},
        CloseCase{"UnsavedStopped", true, true, 1500, Save::None, CloseEnd::Stop, true},
        CloseCase{"UnsavedStoppedByAnUnplug", true, true, 1500, Save::None, CloseEnd::Unplug, true},
        CloseCase{"UnsavedEndedByAFailedWrite", true, true, 1500, Save::None,
                  CloseEnd::RecordTmpGone, true},
        CloseCase{"UnsavedSessionStopped", true, true, 1500, Save::None,
                  CloseEnd::StopAndStopTheSession, true},
        CloseCase{"SavedAsTextRunning", true, true, 1500, Save::Text, CloseEnd::None, false},
        CloseCase{"SavedAsTextStoppedByAnUnplug", true, true, 1500, Save::Text, CloseEnd::Unplug,
                  false},
        CloseCase{"SavedAsApmStopped", true, true, 1500, Save::Apm, CloseEnd::Stop, false},
        CloseCase{"SavedAsApmStoppedByAnUnplug", true, true, 1500, Save::Apm, CloseEnd::Unplug,
                  false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// "АНАЛИЗ" during a recording ticks what it analyses: with an analysis table that binds the
// recorded coolant (code TOG) the samples go on, there and back on the list; with one that binds
// no row of the type (every code unknown to it) nothing is polled, no sample is taken, and the
// status bar says why within 3 s in place of "Запись", there and back on the list.
struct AnalysisCase {
  const char* name;
  bool coolantAnalysed;
};
class RecordingThroughAnalysis : public RecordingWhatWasRead,
                                 public ::testing::WithParamInterface<AnalysisCase> {};

TEST_P(RecordingThroughAnalysis, SamplesGoOnOrTheStatusBarSaysWhy) {
  if (!GetParam().coolantAnalysed) {
    // The same rows under codes that no row of the analysis table carries.
    ReinstallWithCodes([](int row) { return "Z" + std::to_string(row); });
  }
  TickOnTheList({0});
  StartSession();
  program->Recorder().Start();
  Advance(1500);
  ASSERT_GT(Recording().RecordSampleCount, 0);
  EXPECT_EQ(program->Recorder().StatusText(), RecordingStatusText);

  for (const ParameterView view : {ParameterView::Analysis, ParameterView::List}) {
    SCOPED_TRACE(view == ParameterView::Analysis ? "АНАЛИЗ" : "СПИСОК");
    program->ShowView(view);
    if (view == ParameterView::Analysis) program->Analysis().Start();
    const std::int64_t before = Recording().RecordSampleCount;
    Advance(3000);
    if (GetParam().coolantAnalysed) {
      EXPECT_GE(Recording().RecordSampleCount, before + 4) << "the samples go on";
      EXPECT_EQ(program->Recorder().StatusText(), RecordingStatusText);
    } else {
      EXPECT_LE(Recording().RecordSampleCount, before + 1) << "no row polled, none taken";
      EXPECT_EQ(program->Recorder().StatusText(), RecordingNotPolledStatusText);
    }
  }
  EXPECT_TRUE(Recording().RecordingActive) << "the user can always stop and save";
  EXPECT_EQ(program->Recorder().NothingToSave(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    AnalysisTables, RecordingThroughAnalysis,
    ::testing::Values(AnalysisCase{"TableBindsTheRecordedRow", true},
                      AnalysisCase{"TableBindsNoRowOfTheType", false}),
    [](const ::testing::TestParamInfo<AnalysisCase>& info) { return std::string(info.param.name); });

// An actuator command answered "7F 30 78" and then its answer after 1.5 s and after 4 s: nothing
// is polled meanwhile, so the recording takes no sample in the wait, and the wait is a gap of its
// length in record.tmp and the .apm file; the status bar says so once the wait passes 2 s.
struct CommandCase {
  const char* name;
  std::uint32_t answerAfterMs;
};
class RecordingThroughACommand : public RecordingWhatWasRead,
                                 public ::testing::WithParamInterface<CommandCase> {};

TEST_P(RecordingThroughACommand, WaitForTheAnswerIsAGapInTheRecording) {
  const CommandCase& c = GetParam();
  const Bytes fanOn =
      Request(ActuatorRequest(100, "Управление реле вентилятора", Command::ActuatorOn, "", nullptr)
                  ->bytes);
  command = PendingCommand{fanOn, {0x70, 0x0A, 0x06}, c.answerAfterMs};
  TickOnTheList({0});
  StartSession();
  program->Recorder().Start();
  Advance(2000);
  ASSERT_GT(Recording().RecordSampleCount, 2);
  program->ChooseActuator("Управление реле вентилятора", "");
  program->PostCommand(Command::ActuatorOn);
  ASSERT_TRUE(AdvanceUntil([&] { return commandHeardAtMs != 0; }));
  bool waitTold = false;
  ASSERT_TRUE(AdvanceUntil([&] {
    waitTold = waitTold || program->Recorder().StatusText() == RecordingWaitingStatusText;
    return commandAnsweredAtMs != 0;
  }, c.answerAfterMs + 1000));
  // Past 2 s without a sample the status bar says the recording waits.
  if (c.answerAfterMs >= 3000) {
    EXPECT_TRUE(waitTold);
  }
  Advance(2000);
  EXPECT_EQ(program->Recorder().StatusText(), RecordingStatusText) << "samples again";
  program->Recorder().Stop();

  // No sample in the wait (the one after the command went out may still take the answer before
  // it), and the gap in record.tmp and the .apm file is the wait.
  for (const std::uint32_t at : takenAtMs) {
    EXPECT_FALSE(at > commandHeardAtMs + 250 && at <= commandAnsweredAtMs) << "sample at " << at;
  }
  const auto samples = TextSamples();
  ASSERT_EQ(static_cast<std::int64_t>(samples.size()), Recording().RecordSampleCount);
  double widest = 0;
  std::size_t widestAt = 0;
  for (std::size_t k = 1; k < samples.size(); ++k) {
    const double step = Seconds(samples[k][0]) - Seconds(samples[k - 1][0]);
    if (step > widest) {
      widest = step;
      widestAt = k;
    }
  }
  EXPECT_NEAR(widest, c.answerAfterMs / 1000.0, 0.6) << "the wait, to within two ticks";
  program->Recorder().SaveApm(home / "command.apm", ExistingFile::Keep);
  const std::vector<TRecordAnalizFile> apm = Records(home / "command.apm");
  ASSERT_EQ(apm.size(), samples.size() * 89);
  EXPECT_DOUBLE_EQ(static_cast<double>(apm[widestAt * 89].value - apm[(widestAt - 1) * 89].value),
                   widest);
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    AnswerTimes, RecordingThroughACommand,
    ::testing::Values(CommandCase{"AnsweredAfterOneAndAHalfSeconds", 1500},
                      CommandCase{"AnsweredAfterFourSeconds", 4000}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The ECU is silent until the tester starts it again ("81" answered "C1 EF 8F"), and the first
// block answer after that comes with another coolant: no sample is taken on the reconnection,
// and the first sample after the silence holds the first block answer after it.
TEST_F(RecordingWhatWasRead, ReconnectionIsNoReadingTheFirstSampleAfterASilenceHoldsTheNextAnswer) {
  TickOnTheList({0});
  StartSession();
  program->Recorder().Start();
  Advance(2000);
  silent = true;
  Advance(500);  // the last answer before the silence may still be sampled
  const std::int64_t before = Recording().RecordSampleCount;
  ASSERT_GT(before, 2);
  const std::size_t reconnectionsBefore = reconnectedAtMs.size();
  ASSERT_TRUE(AdvanceUntil([&] { return reconnectedAtMs.size() > reconnectionsBefore; }, 30000));
  // The start's answer is in; the blocks are answered again, with 60 degrees.
  Advance(100);
  EXPECT_EQ(Recording().RecordSampleCount, before) << "the reconnection is no reading";
  coolantByte = 0x64;
  silent = false;
  const std::size_t answersBefore = answeredAtMs.size();
  ASSERT_TRUE(AdvanceUntil([&] { return Recording().RecordSampleCount > before; }, 10000));
  ASSERT_GT(answeredAtMs.size(), answersBefore);
  EXPECT_EQ(Recording().RecordedValue(before, 0), 60.0f) << "the first sample after the silence";
  EXPECT_GE(takenAtMs[static_cast<std::size_t>(before)], answeredAtMs[answersBefore]);
  const auto samples = TextSamples();
  ASSERT_GT(samples.size(), static_cast<std::size_t>(before));
  EXPECT_EQ(samples[static_cast<std::size_t>(before) - 1][1], "83");
  EXPECT_EQ(samples[static_cast<std::size_t>(before)][1], "60");
}

// "Запись" of the analysis unticked for 3 s and ticked again: the working file's times go on
// from the last sample written without a gap; a silence of the ECU stays one.
TEST_F(RecordingWhatWasRead, AnalysisFilePausedByTheUserGoesOnWithoutAGap) {
  TickOnTheList({0});
  program->ShowView(ParameterView::Analysis);
  program->Analysis().Start();
  StartSession();
  Advance(4000);
  const auto times = [&] {
    std::vector<long double> at;
    const std::vector<TRecordAnalizFile> records = Records(program->Analysis().WorkingFile().Path());
    for (std::size_t k = 0; k < records.size(); k += AnalysisSlotCount) at.push_back(records[k].time);
    return at;
  };
  const std::size_t beforePause = times().size();
  ASSERT_GT(beforePause, 2u);
  program->SetAnalysisWriting(false);
  Advance(3000);
  EXPECT_EQ(times().size(), beforePause) << "nothing written in the pause";
  program->SetAnalysisWriting(true);
  Advance(3000);
  const std::vector<long double> paused = times();
  ASSERT_GT(paused.size(), beforePause + 2);
  for (std::size_t k = 1; k < paused.size(); ++k) {
    EXPECT_LE(paused[k] - paused[k - 1], 0.5L) << "no gap at sample " << k;
  }
  // A silence while writing is a gap.
  silent = true;
  Advance(4000);
  silent = false;
  Advance(3000);
  const std::vector<long double> silenced = times();
  long double widest = 0;
  for (std::size_t k = 1; k < silenced.size(); ++k) widest = std::max(widest, silenced[k] - silenced[k - 1]);
  EXPECT_GT(widest, 3.0L) << "the silence is a gap";
}

// A silence of 3 s (the answer time-out) under the tolerance analysis: the statistics take a
// sample only when the working file does, so no held value shifts them.
TEST_F(RecordingWhatWasRead, ToleranceStatisticsTakeNoSampleTheFileDoesNot) {
  TickOnTheList({0});
  program->ShowView(ParameterView::Analysis);
  program->Analysis().Start();
  StartSession();
  Advance(4000);
  const auto written = [&] {
    return Records(program->Analysis().WorkingFile().Path()).size() / AnalysisSlotCount;
  };
  const std::size_t fileBefore = written();
  const std::int32_t statisticsBefore = program->Analysis().Analysis().TotalSampleCount;
  ASSERT_GT(fileBefore, 2u);
  silent = true;
  const std::uint32_t lastAnswerMs = answeredAtMs.back();
  Advance(3000);
  EXPECT_LE(program->Analysis().Analysis().TotalSampleCount, statisticsBefore + 1)
      << "no sample of the held values after the last answer at " << lastAnswerMs;
  silent = false;
  Advance(2000);
  EXPECT_EQ(program->Analysis().Analysis().TotalSampleCount - statisticsBefore,
            static_cast<std::int32_t>(written() - fileBefore));
}


// Rows 0 and 75 ticked, from 21 01 and 21 03 in turn, answered at once: each tick brings a new
// reading of one of them, so record.tmp and the .apm file hold a sample on every tick, each with
// the latest reading of both rows.
TEST_F(RecordingWhatWasRead, RowsOfTwoRequestsAreRecordedOnEveryTick) {
  TickOnTheList({0, 75});
  StartSession();
  program->Recorder().Start();
  Advance(5000);
  program->Recorder().Stop();
  const auto samples = TextSamples();
  ASSERT_GE(samples.size(), 16u);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    EXPECT_DOUBLE_EQ(Seconds(samples[k][0]), Seconds(samples[0][0]) + 0.25 * static_cast<double>(k)) << k;
    EXPECT_EQ(samples[k][1], "83");
    EXPECT_EQ(samples[k][2], "2,5");
  }
  program->Recorder().SaveApm(home / "two.apm", ExistingFile::Keep);
  const std::vector<TRecordAnalizFile> apm = Records(home / "two.apm");
  ASSERT_EQ(apm.size(), samples.size() * 89);
  for (std::size_t k = 1; k < samples.size(); ++k) {
    EXPECT_EQ(apm[k * 89].value - apm[(k - 1) * 89].value, 0.25L) << k;
  }
}

// Another row ticked on the list during a recording of rows 0 and 75 changes the polled rows:
// the first sample after it waits until both recorded rows were read again, which takes an
// answer to each of the two requests.
TEST_F(RecordingWhatWasRead, ChangeOfThePolledRowsIsABreak) {
  TickOnTheList({0, 75});
  StartSession();
  program->Recorder().Start();
  Advance(3000);
  const std::int64_t before = Recording().RecordSampleCount;
  ASSERT_GT(before, 4);
  const std::size_t answersBefore = answeredAtMs.size();
  TickOnTheList({0, 5, 75});
  ASSERT_TRUE(Recording().RecordingActive);
  ASSERT_TRUE(AdvanceUntil([&] { return Recording().RecordSampleCount > before; }));
  ASSERT_GE(answeredAtMs.size(), answersBefore + 2);
  EXPECT_GE(takenAtMs[static_cast<std::size_t>(before)], answeredAtMs[answersBefore + 1])
      << "the first sample after the change holds two answers after it";
}

// How the ECU stops giving row 75 for a while, its block 03 answered three times in a row: refused
// ("подфункция не поддерживается", busy, conditions not correct), or answered too short to carry
// it ("61 03", whose b[2] is past the answer).
struct StopCase {
  const char* name;
  Bytes answer;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
const StopCase StopCases[] = {
    {"Refused", {0x7F, 0x21, 0x12}},
    {"RefusedBusy", {0x7F, 0x21, 0x21}},
    {"RefusedConditions", {0x7F, 0x21, 0x22}},
    {"AnsweredWithoutTheRow", {0x61, 0x03}},
};

// The stretches in which the ECU did not give row 75: from the first answer to 21 03 that was not
// block 03 to the next block 03, on the clock.
std::vector<std::pair<std::uint32_t, std::uint32_t>> StretchesWithout(
    const std::vector<std::pair<std::uint32_t, bool>>& block03AnsweredAtMs) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stretches;
  std::optional<std::uint32_t> from;
  for (const auto& [atMs, whole] : block03AnsweredAtMs) {
    if (!whole && !from) from = atMs;
    if (whole && from) stretches.emplace_back(*std::exchange(from, std::nullopt), atMs);
  }
  return stretches;
}

class RecordingARowNoLongerGiven : public RecordingWhatWasRead,
                                   public ::testing::WithParamInterface<StopCase> {};

// Rows 0 and 75 recorded, row 75 read and then not given for three rounds while block 01 keeps
// coming, twice: no sample in a stretch holds row 75's last value, 2.5, in record.tmp, the buffer
// or the .apm file; it holds the 0 of a row not given, as a row the ECU never gave does, the list
// shows it as not read, and the samples go on with row 0. The user is told once. Answered again,
// row 75 comes back with its new value, 3.75.
TEST_P(RecordingARowNoLongerGiven, NoSampleHoldsItsLastValueUntilItIsGivenAgain) {
  TickOnTheList({0, 75});
  StartSession();
  program->Recorder().Start();
  Advance(2000);
  ASSERT_GE(Recording().RecordSampleCount, 4);
  const auto listed = [&](std::size_t row) {
    for (const ListGridRow& line : program->Choice().List().rows) {
      if (line.parameter == row) return line.value;
    }
    return std::string("not listed");
  };
  for (std::size_t stop = 0; stop < 2; ++stop) {
    nextBlock03.assign(3, GetParam().answer);
    row75Byte = 0xC0;  // given again at 3.75
    // Not given, it shows as not read, as at the start.
    ASSERT_TRUE(AdvanceUntil([&] { return program->Reading().Withheld(75); }));
    EXPECT_EQ(listed(75), AwaitingValueText);
    EXPECT_EQ(listed(0), "83");
    ASSERT_TRUE(
        AdvanceUntil([&] { return StretchesWithout(block03AnsweredAtMs).size() > stop; }));
    Advance(2000);
  }
  program->Recorder().Stop();
  const auto stretches = StretchesWithout(block03AnsweredAtMs);
  ASSERT_EQ(stretches.size(), 2u);

  EXPECT_EQ(shown.errors, std::vector<std::string>{"ЭБУ не передает параметры: P75"});
  const auto samples = TextSamples();
  const std::int64_t count = Recording().RecordSampleCount;
  ASSERT_EQ(static_cast<std::int64_t>(samples.size()), count);
  ASSERT_EQ(static_cast<std::int64_t>(takenAtMs.size()), count);
  program->Recorder().SaveApm(home / "stopped.apm", ExistingFile::Keep);
  const std::vector<TRecordAnalizFile> apm = Records(home / "stopped.apm");
  ASSERT_EQ(apm.size(), static_cast<std::size_t>(count) * 89);
  std::array<int, 2> inStretch{};
  for (std::int64_t k = 0; k < count; ++k) {
    const auto at = static_cast<std::size_t>(k);
    const std::uint32_t takenMs = takenAtMs[at];
    EXPECT_EQ(samples[at][1], "83") << "sample " << k;
    const float row75 = Recording().RecordedValue(k, 75);
    EXPECT_EQ(apm[at * 89 + 1 + 75].value, static_cast<long double>(row75)) << "sample " << k;
    if (takenMs < stretches[0].first) {
      EXPECT_EQ(row75, Row75) << "sample " << k << " before the first stretch";
      continue;
    }
    EXPECT_NE(samples[at][2], "2,5") << "sample " << k << " at " << takenMs;
    bool without = false;
    for (std::size_t n = 0; n < stretches.size(); ++n) {
      if (takenMs > stretches[n].first && takenMs < stretches[n].second) {
        without = true;
        ++inStretch[n];
      }
    }
    if (without) {
      EXPECT_EQ(row75, 0.0f) << "sample " << k << " at " << takenMs;
      EXPECT_EQ(samples[at][2], "0") << "sample " << k;
    } else if (takenMs > stretches[0].second && takenMs != stretches[1].first &&
               takenMs != stretches[1].second) {
      EXPECT_EQ(row75, 3.75f) << "sample " << k << " at " << takenMs;
    }
  }
  EXPECT_GE(inStretch[0], 2) << "the samples go on with row 0";
  EXPECT_GE(inStretch[1], 2) << "the samples go on with row 0";
  // Given again, row 75 is recorded and shown with the new reading.
  EXPECT_EQ(Recording().RecordedValue(count - 1, 75), 3.75f);
  EXPECT_EQ(samples.back()[2], "3,75");
  EXPECT_EQ(listed(75), "3,75");
}

INSTANTIATE_TEST_SUITE_P(Stops, RecordingARowNoLongerGiven, ::testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.name); });

class UserEcuRowNoLongerGiven : public RecordingWhatWasRead,
                                public ::testing::WithParamInterface<StopCase> {};

// The user-defined ECU (type 999) keeps its parameters' requests in its own list: U0 comes from
// block 01 (b[10]) and U1 from block 03 (b[2]) by its formulas, while both rows of its .rec file
// name 21 01. U1 read (128) and then not given for three rounds: it is no longer read, no sample
// in the stretch holds its last value (it holds 0), and the user is told once.
TEST_P(UserEcuRowNoLongerGiven, IsWithheldAndToldAsAnyTypesRow) {
  home.Write("USER_ECU/list.txt", "0;Mine;16;0;0;0;2;0;18 00;;\r\n");
  // x itself: k1 = -1, k4 = -1, the others 0.
  home.Write("USER_ECU/0.dt",
             "0;21 01;10;0;-1;0;0;-1;0;2;6101;\r\n1;21 03;2;0;-1;0;0;-1;0;2;6103;\r\n");
  home.Write("USER_ECU/0.err", "");
  std::string rec;
  for (const char* name : {"U0", "U1"}) {
    rec += testing::ParamRecordBytes({.name = name, .displayKind = 0, .code = "", .unit = "",
                                      .max = 0, .min = 0, .request = "2101"});
  }
  home.Write("USER_ECU/0.rec", rec);
  program->ShowNode(999);
  program->ChooseEcu(999, 0);
  ASSERT_EQ(program->Selection().ecuType, 999);
  ASSERT_EQ(program->Selection().paramCount, 2);
  ASSERT_TRUE(program->Choice().Restore());
  program->Choice().TakeTicks({true, true}, false);
  program->ShowView(ParameterView::List);
  StartSession();
  program->Recorder().Start();
  const TRecord& u1 = program->Selection().params[1];
  ASSERT_TRUE(AdvanceUntil([&] { return u1.read && u1.value == 128.0f; }));
  Advance(1000);

  nextBlock03.assign(3, GetParam().answer);
  ASSERT_TRUE(AdvanceUntil([&] { return program->Reading().Withheld(1); }))
      << "U1 sampled with its last value";
  EXPECT_FALSE(program->Reading().Read(1)) << "its last value no reading of now";
  ASSERT_TRUE(AdvanceUntil([&] { return !StretchesWithout(block03AnsweredAtMs).empty(); }));
  Advance(1000);
  program->Recorder().Stop();
  const auto [fromMs, untilMs] = StretchesWithout(block03AnsweredAtMs).front();
  const std::int64_t count = Recording().RecordSampleCount;
  ASSERT_EQ(static_cast<std::int64_t>(takenAtMs.size()), count);
  std::size_t inStretch = 0;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::uint32_t atMs = takenAtMs[static_cast<std::size_t>(k)];
    if (atMs <= fromMs || atMs >= untilMs) continue;
    ++inStretch;
    EXPECT_EQ(Recording().RecordedValue(k, 1), 0.0f) << "sample " << k << " at " << atMs;
    EXPECT_EQ(Recording().RecordedValue(k, 0), 123.0f) << "sample " << k << " at " << atMs;
  }
  EXPECT_GE(inStretch, 1u) << "the samples go on with U0";
  EXPECT_EQ(shown.errors, std::vector<std::string>{"ЭБУ не передает параметры: U1"});
}

INSTANTIATE_TEST_SUITE_P(Stops, UserEcuRowNoLongerGiven, ::testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "АНАЛИЗ" with the analysed rows on both requests (the coolant TOG in row 0 and the idle flag
// PRIZHH in row 9 from 21 01, UBAT in row 75 from 21 03, and every row without a code), the
// engine idling warm: the tolerance analysis samples as the rows are read and counts its time
// on the clock. Each analysis sample is noted with the clock's time and what it left.
class AnalysisOnTheClock : public RecordingWhatWasRead {
 protected:
  struct Taken {
    std::uint32_t atMs;
    double totalTime;     // "Общее время тестирования", s
    double warmIdleTime;  // s
    bool idle;
    bool report;          // "ОТЧЕТ" enabled
    double lowVoltageTime;  // "Время работы при напряжении в бортовой сети меньше 12.5В", s
  };

  void OpenAnalysis() {
    ReinstallWithCodes([](int row) {
      return row == 0 ? std::string("TOG") : row == 9 ? std::string("PRIZHH")
                       : row == 75 ? std::string("UBAT") : std::string();
    });
    row9Byte = 1;
    StartSession();
    program->ShowView(ParameterView::Analysis);
    program->Analysis().Start();
  }
  const ToleranceAnalysis& Statistics() const { return program->Analysis().Analysis(); }
  // The clock on by `ms` in steps of 10 ms.
  void Watch(std::uint32_t ms) {
    for (std::uint32_t step = 0; step < ms; step += 10) {
      clock.AdvanceMs(10);
      const std::int32_t total = Statistics().TotalSampleCount;
      if (total == lastTotal_) continue;
      lastTotal_ = total;
      taken.push_back({clock.TickCount(), Statistics().AnalysisStats[21],
                       Statistics().AnalysisStats[23], Statistics().IdleActive == 1,
                       Statistics().ReportEnabled(), Statistics().AnalysisStats[131]});
    }
  }
  void WatchUntilTheFirstSample() {
    for (std::uint32_t waited = 0; taken.empty() && waited < 5000; waited += 10) Watch(10);
    ASSERT_FALSE(taken.empty());
  }
  // Ticks of 250 ms between two samples.
  static std::int64_t TicksBetween(const Taken& earlier, const Taken& later) {
    return (later.atMs - earlier.atMs + 125) / 250;
  }
  std::vector<long double> FileTimes() const {
    std::vector<long double> at;
    const std::vector<TRecordAnalizFile> records = Records(program->Analysis().WorkingFile().Path());
    for (std::size_t k = 0; k < records.size(); k += AnalysisSlotCount) at.push_back(records[k].time);
    return at;
  }

  std::vector<Taken> taken;

 private:
  std::int32_t lastTotal_ = 0;
};

struct ClockCase {
  const char* name;
  std::uint32_t answerDelayMs;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
class AnalysisKeepsTheClock : public AnalysisOnTheClock,
                              public ::testing::WithParamInterface<ClockCase> {};

// An ECU answering at once gives a sample on every tick, 120 ticks 30 s; one answering every
// request 0.4 s late fewer samples but the same time, each sample counting the ticks since the
// one before. Idling is confirmed on the sample that reaches 5 s of the flag, "ОТЧЕТ" comes on
// the one that reaches more than 60 s of warm idling, and the session analyser's figures of the
// saved .akd are the page's (its total from the first sample to the last, one tick less).
TEST_P(AnalysisKeepsTheClock, TotalIdleAndReportTimesAreTheClocks) {
  const bool prompt = GetParam().answerDelayMs < 250;
  answerDelayMs = GetParam().answerDelayMs;
  OpenAnalysis();
  WatchUntilTheFirstSample();
  Watch(119 * 250);
  const Taken& first = taken.front();
  const Taken& last = taken.back();
  const std::int64_t ticks = TicksBetween(first, last) + 1;
  EXPECT_DOUBLE_EQ(last.totalTime, static_cast<double>(ticks) / 4);
  if (prompt) {
    EXPECT_EQ(ticks, 120);
    EXPECT_EQ(taken.size(), 120u) << "a sample every tick";
    EXPECT_DOUBLE_EQ(last.totalTime, 30.0);
  } else {
    EXPECT_GE(ticks, 118);
    EXPECT_LT(taken.size(), 80u) << "fewer samples than ticks";
    EXPECT_GE(last.totalTime, 29.5);
  }
  // The working file steps as the samples do: a tick, or the ticks a slow answer took. It
  // starts anew after the first sample (the fresh analysis's reset), which it therefore lacks.
  const std::vector<long double> times = FileTimes();
  ASSERT_EQ(times.size() + 1, taken.size());
  for (std::size_t k = 1; k < times.size(); ++k) {
    EXPECT_EQ(times[k] - times[k - 1], TicksBetween(taken[k], taken[k + 1]) * 0.25L) << k;
  }

  // Idle from the sample that reaches 20 ticks (5 s) with the flag, set from the first.
  const auto confirmed = std::find_if(taken.begin(), taken.end(), [](const Taken& t) { return t.idle; });
  ASSERT_NE(confirmed, taken.end());
  ASSERT_NE(confirmed, taken.begin());
  EXPECT_GE(confirmed->totalTime, 5.0);
  EXPECT_LT(std::prev(confirmed)->totalTime, 5.0);
  if (prompt) {
    EXPECT_EQ(confirmed - taken.begin(), 19) << "the 20th sample";
  }

  // "ОТЧЕТ" on the sample that reaches more than 240 ticks (60 s) of warm idling.
  Watch(40000);
  const auto report = std::find_if(taken.begin(), taken.end(), [](const Taken& t) { return t.report; });
  ASSERT_NE(report, taken.end()) << "no report after " << taken.back().totalTime << " s";
  EXPECT_GT(report->warmIdleTime, 60.0);
  EXPECT_LE(std::prev(report)->warmIdleTime, 60.0);
  if (prompt) {
    EXPECT_DOUBLE_EQ(report->warmIdleTime, 60.25);
    EXPECT_DOUBLE_EQ(report->totalTime, 65.0);
  } else {
    EXPECT_LE(report->totalTime, 65.75);
  }

  // The session analyser reads the saved file's time column as the page counted it, but for the
  // page's first sample, which the file lacks, and the file's first, which only starts its
  // range: the total is the time from the file's first sample to its last, and the flag's 5 s
  // before idling count from the file's first sample.
  ASSERT_FALSE(program->Analysis().SaveFile(home / "clock.akd", ExistingFile::Keep));
  session_analyser::SampleTable table;
  table.Load(home / "clock.akd");
  session_analyser::AnalysisResults results{};
  session_analyser::AnalyzeSampleRange(table, 0, table.LastSampleIndex(), results);
  const double page = Statistics().AnalysisStats[21];
  const long double firstStep = TicksBetween(taken[0], taken[1]) * 0.25L;
  EXPECT_EQ(results[21], page - 0.25L - firstStep);
  const std::vector<long double> saved = FileTimes();
  EXPECT_EQ(results[21], saved.back() - saved.front());
  if (prompt) {
    EXPECT_EQ(results[22], static_cast<long double>(Statistics().AnalysisStats[22]) - 0.25L);
    EXPECT_EQ(results[23], static_cast<long double>(Statistics().AnalysisStats[23]) - 0.25L);
  } else {
    EXPECT_NEAR(static_cast<double>(results[22]), Statistics().AnalysisStats[22], 0.75);
    EXPECT_NEAR(static_cast<double>(results[23]), Statistics().AnalysisStats[23], 0.75);
  }
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnalysisKeepsTheClock,
    ::testing::Values(ClockCase{"AtOnce", 20}, ClockCase{"FourTenthsOfASecondLate", 400}),
    [](const auto& info) { return std::string(info.param.name); });

struct BreakCase {
  const char* name;
  bool silence;  // else a "response pending" wait
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
class AnalysisAcrossABreak : public AnalysisOnTheClock,
                             public ::testing::WithParamInterface<BreakCase> {};

// A "response pending" wait of 1.5 s, or a silence of 5 s, in the middle of the analysis: no
// sample and no time in it; the first sample after it waits until both requests were answered
// again and holds their new values; every other sample counts the ticks since the one before.
TEST_P(AnalysisAcrossABreak, NoSampleAndNoTimeInTheBreak) {
  OpenAnalysis();
  WatchUntilTheFirstSample();
  Watch(4000);
  std::uint32_t breakFromMs = 0;
  std::uint32_t breakUntilMs = 0;
  if (GetParam().silence) {
    silent = true;
    breakFromMs = answeredAtMs.back();
    Watch(5000);
    coolantByte = 0x7C;
    row75Byte = 0xC0;
    const std::size_t answersBefore = answeredAtMs.size();
    silent = false;
    for (std::uint32_t waited = 0; answeredAtMs.size() == answersBefore && waited < 10000; waited += 10) {
      Watch(10);
    }
    ASSERT_GT(answeredAtMs.size(), answersBefore);
    breakUntilMs = answeredAtMs[answersBefore];
  } else {
    pendingBlock03After = 1500;
    for (std::uint32_t waited = 0; waitUntilMs == 0 && waited < 5000; waited += 10) Watch(10);
    ASSERT_NE(waitUntilMs, 0u);
    breakFromMs = waitFromMs;
    breakUntilMs = waitUntilMs;
  }
  Watch(4000);

  std::size_t after = 0;  // the first sample after the break
  for (std::size_t k = 0; k < taken.size(); ++k) {
    EXPECT_FALSE(taken[k].atMs > breakFromMs + 250 && taken[k].atMs < breakUntilMs)
        << "sample at " << taken[k].atMs << " in the break " << breakFromMs << ".." << breakUntilMs;
    if (after == 0 && taken[k].atMs >= breakUntilMs) after = k;
  }
  ASSERT_GT(after, 0u);
  // Every sample counts the ticks since the one before, but the first after the break one.
  for (std::size_t k = 1; k < taken.size(); ++k) {
    const double counted = taken[k].totalTime - taken[k - 1].totalTime;
    EXPECT_DOUBLE_EQ(counted, k == after ? 0.25 : TicksBetween(taken[k - 1], taken[k]) * 0.25)
        << "sample " << k;
  }
  EXPECT_GT(TicksBetween(taken[after - 1], taken[after]), GetParam().silence ? 12 : 4);
  // The first sample after holds both rows as the answers after the break gave them.
  const std::optional<std::size_t> coolantSlot = AnalysisSlotOf(0), row75Slot = AnalysisSlotOf(75);
  ASSERT_TRUE(coolantSlot && row75Slot);
  // The working file starts anew after the first sample (the fresh analysis's reset).
  const std::vector<TRecordAnalizFile> records = Records(program->Analysis().WorkingFile().Path());
  ASSERT_EQ(records.size(), (taken.size() - 1) * AnalysisSlotCount);
  const std::size_t at = (after - 1) * AnalysisSlotCount;
  EXPECT_EQ(records[at + *coolantSlot].value, 84.0L);
  EXPECT_EQ(records[at + *row75Slot].value, 3.75L);
  EXPECT_EQ(records[at - AnalysisSlotCount + *coolantSlot].value, 83.0L);
  EXPECT_EQ(records[at - AnalysisSlotCount + *row75Slot].value, 2.5L);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, AnalysisAcrossABreak,
    ::testing::Values(BreakCase{"ResponsePending", false}, BreakCase{"Silence", true}),
    [](const auto& info) { return std::string(info.param.name); });

class AnalysisOfARowNoLongerGiven : public AnalysisOnTheClock,
                                    public ::testing::WithParamInterface<StopCase> {};

// "АНАЛИЗ" with UBAT (row 75, 2.5 V) read and then not given for three rounds: no sample of the
// working file holds its last value in the stretch (it holds the 0 of an analysed row not given),
// and the statistics count no time of the stretch for it: the time under 12.5 V grows by the
// ticks of every sample that read UBAT, and not at all in the stretch, while the total time goes
// on. Given again (3.75 V), it counts again. The user is told once.
TEST_P(AnalysisOfARowNoLongerGiven, NoSampleAndNoTimeOfItsLastValue) {
  OpenAnalysis();
  WatchUntilTheFirstSample();
  Watch(3000);
  nextBlock03.assign(3, GetParam().answer);
  row75Byte = 0xC0;
  for (std::uint32_t waited = 0; StretchesWithout(block03AnsweredAtMs).empty() && waited < 10000;
       waited += 10) {
    Watch(10);
  }
  const auto stretches = StretchesWithout(block03AnsweredAtMs);
  ASSERT_EQ(stretches.size(), 1u);
  const auto [fromMs, untilMs] = stretches[0];
  Watch(2000);

  const std::optional<std::size_t> row75Slot = AnalysisSlotOf(75);
  ASSERT_TRUE(row75Slot);
  // The working file starts anew after the first sample (the fresh analysis's reset).
  const std::vector<TRecordAnalizFile> records = Records(program->Analysis().WorkingFile().Path());
  ASSERT_EQ(records.size(), (taken.size() - 1) * AnalysisSlotCount);
  std::size_t inStretch = 0;
  for (std::size_t k = 1; k < taken.size(); ++k) {
    const double total = taken[k].totalTime - taken[k - 1].totalTime;
    const double low = taken[k].lowVoltageTime - taken[k - 1].lowVoltageTime;
    const long double ubat = records[(k - 1) * AnalysisSlotCount + *row75Slot].value;
    const std::uint32_t atMs = taken[k].atMs;
    EXPECT_GT(total, 0.0) << "sample " << k;
    if (atMs > fromMs && atMs < untilMs) {
      ++inStretch;
      EXPECT_EQ(ubat, 0.0L) << "sample " << k << " at " << atMs;
      EXPECT_EQ(low, 0.0) << "sample " << k << " at " << atMs;
    } else if (atMs < fromMs || atMs > untilMs) {
      EXPECT_EQ(ubat, atMs < fromMs ? 2.5L : 3.75L) << "sample " << k << " at " << atMs;
      EXPECT_DOUBLE_EQ(low, total) << "sample " << k << " at " << atMs;
    }
  }
  EXPECT_GE(inStretch, 2u) << "the samples go on with the other rows";
  EXPECT_EQ(shown.errors, std::vector<std::string>{"ЭБУ не передает параметры: P75"});
}

INSTANTIATE_TEST_SUITE_P(Stops, AnalysisOfARowNoLongerGiven, ::testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows 0 and 75 recorded while the ECU answers each block at random: whole with a new value, or
// refused, or too short to carry the row. Whatever the order, a sample holds of each row the value
// of the last answer that carried it, unless an answer to its request has come since without it:
// then the 0 of a row not given. So no sample holds a value older than one round of the poll. The
// user hears of each row once at most.
TEST_F(RecordingWhatWasRead, NoSampleHoldsAValueAnAnswerNoLongerCarries) {
  for (const std::uint32_t sequence : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("random sequence " + std::to_string(sequence));
    std::mt19937 random(sequence);
    script = [&random](std::uint8_t block) -> Bytes {
      const std::uint32_t pick = random() % 20;
      if (pick < 2) return {0x7F, 0x21, 0x12};
      if (pick < 3) return {0x7F, 0x21, 0x21};
      if (pick < 4) return {0x7F, 0x21, 0x22};
      if (pick < 6) return {0x61, block};
      const auto value = static_cast<std::uint8_t>(0x30 + random() % 0xC0);
      return block == 0x01 ? Block01(value) : Block03(value);
    };
    scripted.clear();
    takenAtMs.clear();
    shown.errors.clear();
    TickOnTheList({0, 75});
    StartSession();
    program->Recorder().Start();
    Advance(20000);
    program->Recorder().Stop();
    StopSession();
    const std::int64_t count = Recording().RecordSampleCount;
    ASSERT_EQ(static_cast<std::int64_t>(takenAtMs.size()), count);
    ASSERT_GE(count, 10);
    std::array<int, 2> zeros{};
    for (std::int64_t k = 0; k < count; ++k) {
      const std::uint32_t atMs = takenAtMs[static_cast<std::size_t>(k)];
      for (const auto& [row, block] :
           {std::pair{0, std::uint8_t{0x01}}, std::pair{75, std::uint8_t{0x03}}}) {
        // The last answer to the row's block before the sample; one on the sample's tick may
        // have come before it or after.
        const ScriptedAnswer* last = nullptr;
        bool tied = false;
        for (const ScriptedAnswer& answer : scripted) {
          if (answer.block != block || answer.atMs > atMs) continue;
          if (answer.atMs == atMs) tied = true;
          else last = &answer;
        }
        if (tied || last == nullptr) continue;
        float expected = 0;
        if (last->payload.size() > 2 && last->payload[0] == 0x61) {
          expected = row == 0 ? static_cast<float>(last->payload[10] - 40)
                              : static_cast<float>(last->payload[2] * 5.0 / 256.0);
        }
        EXPECT_EQ(Recording().RecordedValue(k, row), expected)
            << "sample " << k << " at " << atMs << ", row " << row << ", its block's answer at "
            << last->atMs;
        if (expected == 0) ++zeros[row == 0 ? 0 : 1];
      }
    }
    EXPECT_GT(zeros[0] + zeros[1], 0) << "some samples fall in a row's stretch not given";
    for (const char* name : {"P0", "P75"}) {
      const auto told =
          std::count_if(shown.errors.begin(), shown.errors.end(), [&](const std::string& e) {
            return e.rfind(ParametersNotGivenText, 0) == 0 && e.find(name) != std::string::npos;
          });
      EXPECT_LE(told, 1) << name;
    }
  }
}

// The types whose requests follow the answers (the ECU profile's sequence). Each request of the
// sequence has the answer the ECU gives it, with one byte that changes with every answer (so
// that a reading of an earlier answer never passes for the latest), and the rows that byte
// gives, as the type's decoder writes them.
struct CheckedRow {
  int row;
  std::uint8_t mask = 0;  // a flag row: the changing byte & mask; 0: a number row
  long double scale = 1;  // a number row: the byte × scale / divisor
  long double divisor = 1;
  float ValueOf(std::uint8_t byte) const {
    if (mask != 0) return static_cast<float>(byte & mask);
    long double value = static_cast<long double>(byte) * scale;
    if (divisor != 1) value /= divisor;
    return static_cast<float>(value);
  }
};
struct SequenceStep {
  Bytes request;
  Bytes answer;  // its byte at `changingAt` changes with every answer
  std::size_t changingAt;
  std::vector<int> carries;  // every row within the type's count that the answer writes
  std::vector<CheckedRow> checked;
};
std::vector<int> RowRun(int first, int last) {
  std::vector<int> rows;
  for (int row = first; row <= last; ++row) rows.push_back(row);
  return rows;
}
// Flag rows from `first` on, one for each bit of `bits` in turn.
std::vector<CheckedRow> FlagRows(int first, std::initializer_list<std::uint8_t> bits) {
  std::vector<CheckedRow> rows;
  for (const std::uint8_t bit : bits) rows.push_back({first++, bit});
  return rows;
}
struct SequenceCase {
  const char* name;
  std::int32_t type;
  std::uint8_t address;  // the ECU's K-line address
  std::int32_t rows;     // the type's parameter count
  std::vector<SequenceStep> steps;  // in the order the sequence asks them, the first one's first
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
// The types whose rows within their count come from more than one request of the sequence
// (132, 154 and 170 take all of theirs from one).
const SequenceCase SequenceCases[] = {
    {"Aps4Immobiliser130", 130, 0xC0, 6,
     {{{0x21, 0x23}, {0x61, 0x23, 0x00}, 2, RowRun(0, 4), FlagRows(1, {0x10, 0x08, 0x04, 0x02})},
      {{0x30, 0x64, 0x01}, {0x70, 0x64, 0x01, 0x00}, 3, {5}, {{5}}}}},
    {"Aps6Immobiliser131", 131, 0xC0, 30,
     {{{0x21, 0x23}, {0x61, 0x23, 0x00, 0x00, 0x00}, 2, RowRun(0, 23),
       FlagRows(0, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01})},
      {{0x30, 0x65, 0x01}, {0x70, 0x65, 0x01, 0x00}, 3, {24}, {{24}}},
      {{0x30, 0x51, 0x01}, {0x70, 0x51, 0x01, 0x00}, 3, {25}, {{25}}},
      {{0x30, 0x64, 0x01}, {0x70, 0x64, 0x01, 0x00}, 3, {26}, {{26}}},
      {{0x30, 0x50, 0x01}, {0x70, 0x50, 0x01, 0x00}, 3, {27}, {{27}}},
      {{0x30, 0x66, 0x01}, {0x70, 0x66, 0x01, 0x00}, 3, {28}, {{28}}},
      {{0x30, 0x67, 0x01}, {0x70, 0x67, 0x01, 0x00}, 3, {29}, {{29}}}}},
    {"KalinaNormaBody140", 140, 0xA0, 40,
     {{{0x21, 0x30}, {0x61, 0x30, 0x00, 0x00, 0, 0, 0, 0, 0, 0}, 3, RowRun(0, 12), {{6}}},
      {{0x21, 0x35}, {0x61, 0x35, 0x00, 0, 0, 0, 0}, 2, RowRun(13, 24), {{13}}},
      {{0x31, 0x10, 0x00, 0x00, 0x00}, {0x71, 0x10, 0x00, 0x00, 0x00, 0x19}, 4, RowRun(25, 39),
       {{38}}}}},
    {"KalinaLuxBody141", 141, 0xA0, 30,
     {{{0x21, 0x33}, {0x61, 0x33, 0x00, 0x00, 0x00, 0x00}, 4, RowRun(0, 4), {{0}}},
      {{0x21, 0x34}, {0x61, 0x34, 0x00, 0x00, 0x00, 0x00}, 2, RowRun(5, 17),
       FlagRows(5, {0x01, 0x02, 0x04, 0x08, 0x10})},
      {{0x21, 0x35}, {0x61, 0x35, 0x00, 0x00, 0x00}, 4, RowRun(18, 29), {{29}}}}},
    {"Abs81Bosch161", 161, 0x22, 17,
     {{{0x21, 0x02}, {0x61, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0}, 3, RowRun(0, 3),
       {{0, 0, 0.05625L}}},
      {{0x21, 0x03}, {0x61, 0x03, 0x00, 0x00}, 2, {4, 5}, {{4, 0, 0.079L}}},
      {{0x21, 0x04}, {0x61, 0x04, 0x00, 0x00, 0x80}, 3, RowRun(6, 16),
       FlagRows(9, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80})}}},
    {"Abs90Niva162", 162, 0x22, 17,
     {{{0x21, 0x02}, {0x61, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, {0, 1, 2, 3, 5},
       {{0, 0, 0.05625L}}},
      {{0x21, 0x03}, {0x61, 0x03, 0x00, 0x00}, 3, {4, 8}, {{4, 0, 20.32L, 255}}},
      {{0x21, 0x04}, {0x61, 0x04, 0x00, 0x00, 0x80}, 3, {6, 7, 9, 10, 11, 12, 13, 14, 15, 16},
       FlagRows(9, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80})}}},
    {"UazBody330", 330, 0xA0, 38,
     {{{0x21, 0x30}, {0x61, 0x30, 0, 0x00, 0, 0, 0, 0, 0, 0}, 3, RowRun(0, 12), {{6}}},
      {{0x21, 0x65}, {0x61, 0x65, 0x00, 0, 0, 0, 0}, 2, RowRun(13, 23), {{13}}},
      {{0x31, 0x11, 0x00}, {0x71, 0x11, 0x00, 0, 0, 0, 0x00}, 6, RowRun(24, 26),
       FlagRows(24, {0x80, 0x40, 0x20})},
      {{0x31, 0x10, 0x00}, {0x71, 0x10, 0x00, 0, 0, 0}, 2, RowRun(27, 37),
       FlagRows(27, {0x01, 0x04, 0x08, 0x40, 0x80})}}},
};

// The ECU of the case's type behind the K-line adapter: it answers the start, and each request
// of its sequence 20 ms after it as `reply` decides, its changing byte taking the next of the
// values its checked rows tell apart. Each answer that reaches the program is noted with the
// number of presentation ticks before it; each tick with the list's texts of the checked rows and
// the number of samples recorded by then.
class RecordingASequence : public RecordingWhatWasRead,
                           public ::testing::WithParamInterface<SequenceCase> {
 protected:
  enum class Reply { Answer, Refuse, Silence };
  struct Heard {
    std::size_t ticksBefore;  // the ticks of the recorded session before the answer came
    int step;                 // -1: the answer to the start
    bool positive;
    std::uint8_t changing;    // the changing byte of a positive answer
    // The step of the request written next (-1: another request), chosen when the answer came.
    std::optional<int> nextAsked;
  };
  struct Tick {
    std::map<int, std::string> listed;  // the checked rows' texts in the list
    std::int64_t samples;               // recorded by the end of the tick
  };

  RecordingASequence() {
    port->DuringWrite([this](std::span<const std::uint8_t> bytes) {
      HeardBySequenceEcu(Bytes(bytes.begin(), bytes.end()));
    });
  }

  Bytes ToEcu(const Bytes& data) const {
    return BuildKLineFrame(data, GetParam().address, 0xF1, false);
  }
  Bytes FromEcu(const Bytes& data) const {
    return BuildKLineFrame(data, 0xF1, GetParam().address, false);
  }
  // The values of a step's changing byte in turn: none 0, each different from the one before in
  // the bits its checked flag rows read (all of them, when it gives a number).
  static std::vector<std::uint8_t> ChangingValues(const SequenceStep& step) {
    std::uint8_t bits = 0;
    for (const CheckedRow& row : step.checked) bits |= row.mask == 0 ? 0xFF : row.mask;
    std::vector<std::uint8_t> values;
    for (int value = 1; value <= 0xFF; ++value) {
      if ((value & ~bits) == 0) values.push_back(static_cast<std::uint8_t>(value));
    }
    return values;
  }
  void HeardBySequenceEcu(const Bytes& written) {
    const SequenceCase& c = GetParam();
    int asked = -1;
    for (std::size_t step = 0; step < c.steps.size(); ++step) {
      if (written == ToEcu(c.steps[step].request)) asked = static_cast<int>(step);
    }
    if (!heard.empty() && !heard.back().nextAsked) heard.back().nextAsked = asked;
    if (written == ToEcu({0x81})) Send(-1, {0xC1, 0xEF, 0x8F}, true, 0);
    for (std::size_t step = 0; step < c.steps.size(); ++step) {
      if (written != ToEcu(c.steps[step].request)) continue;
      const int at = static_cast<int>(step);
      switch (reply(step)) {
        case Reply::Silence:
          return;
        case Reply::Refuse:
          Send(at, {0x7F, c.steps[step].request[0], 0x12}, false, 0);
          return;
        case Reply::Answer: {
          const std::vector<std::uint8_t> values = ChangingValues(c.steps[step]);
          const std::uint8_t changing = values[answersGiven[step]++ % values.size()];
          Bytes answer = c.steps[step].answer;
          answer[c.steps[step].changingAt] = changing;
          Send(at, answer, true, changing);
          return;
        }
      }
    }
  }
  void Send(int step, const Bytes& answer, bool positive, std::uint8_t changing) {
    clock.Defer(20, [this, step, positive, changing, frame = FromEcu(answer)] {
      // A stopped session takes nothing, though its port stays open a while.
      if (!port->IsOpen() || program->Engine().State().LinkActive != 1) return;
      const std::uint64_t decoded = program->Reading().AnswersDecoded();
      port->Receive(frame);
      // Taken at once: no tick comes between the answer and its decoding.
      EXPECT_EQ(program->Reading().AnswersDecoded(), decoded + 1) << "step " << step;
      heard.push_back({recording ? TicksSoFar() : 0, step, positive, changing, std::nullopt});
    });
  }
  // The presentation ticks of the recorded session so far: each refreshes the list.
  std::size_t TicksSoFar() const { return static_cast<std::size_t>(shown.listShown - listShownBefore); }
  // The type loaded with every row naming the sequence's first request, or the request whose
  // answer carries it; every row ticked on the list.
  void Install(bool namedByCarrier) {
    const SequenceCase& c = GetParam();
    std::vector<std::string> requestOf(static_cast<std::size_t>(c.rows), HexText(c.steps[0].request));
    if (namedByCarrier) {
      for (const SequenceStep& step : c.steps) {
        for (const int row : step.carries) requestOf[static_cast<std::size_t>(row)] = HexText(step.request);
      }
    }
    std::string rec;
    for (int row = 0; row < c.rows; ++row) {
      rec += testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                        .code = "", .unit = "", .max = 0, .min = 0,
                                        .request = requestOf[static_cast<std::size_t>(row)]});
    }
    const std::string type = std::to_string(c.type);
    home.Write("DATA_ECU/" + type + ".rec", rec);
    home.Write("DATA_ECU/" + type + ".err", "");
    program->ChooseEcu(c.type, 0);
    ASSERT_EQ(program->Selection().ecuType, c.type);
    ASSERT_EQ(program->Selection().paramCount, c.rows);
    ASSERT_TRUE(program->Choice().Restore());
    program->Choice().TakeTicks(std::vector<bool>(static_cast<std::size_t>(c.rows), true), false);
    program->ShowView(ParameterView::List);
  }
  static std::string HexText(const Bytes& bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
      text += Digits[byte >> 4];
      text += Digits[byte & 0x0F];
    }
    return text;
  }
  std::string Listed(int row) const {
    for (const ListGridRow& line : program->Choice().List().rows) {
      if (line.parameter == static_cast<std::size_t>(row)) return line.value;
    }
    return "not listed";
  }
  // A session of the installed type recorded from its first answer on; nothing heard before.
  void StartRecordedSession() {
    heard.clear();
    ticks.clear();
    answersGiven.assign(GetParam().steps.size(), 0);
    recording = false;
    StartSession();
    program->Recorder().Start();
    listShownBefore = shown.listShown;
    recording = true;
  }
  // The clock moves on `ms`; each tick is noted as it comes (at most one in 10 ms).
  void AdvanceNotingTheTicks(std::uint32_t ms) {
    for (std::uint32_t step = 0; step < ms; step += 10) {
      clock.AdvanceMs(10);
      while (ticks.size() < TicksSoFar()) {
        Tick tick{{}, Recording().RecordSampleCount};
        for (const SequenceStep& s : GetParam().steps) {
          for (const CheckedRow& row : s.checked) tick.listed[row.row] = Listed(row.row);
        }
        ticks.push_back(std::move(tick));
      }
    }
  }

  // What tick `t` must show and record of a row of step `s`, by the answers the ECU gave before
  // it and the request chosen after the last of them: the value of the last answer that carried
  // it while the sequence has gone on in its turn since (no refusal, no start again, no step left
  // out); nothing once the ECU has refused the row's request since, or some request has been
  // asked twice since (a whole round went by without the row's answer), or before the row's
  // answer came at all; either in between.
  enum class Due { Value, Nothing, Either };
  struct Expected {
    Due due;
    std::uint8_t changing;  // of the last answer that carried the row
  };
  Expected ExpectedOf(std::size_t s, std::size_t t) const {
    const std::size_t steps = GetParam().steps.size();
    std::optional<std::size_t> last;
    std::size_t count = 0;
    for (; count < heard.size() && heard[count].ticksBefore <= t; ++count) {
      if (heard[count].step == static_cast<int>(s) && heard[count].positive) last = count;
    }
    if (!last) return {Due::Nothing, 0};
    std::vector<bool> askedSince(steps, false);
    bool inTurn = true;
    std::size_t next = (s + 1) % steps;
    for (std::size_t at = *last + 1; at < count; ++at) {
      const Heard& h = heard[at];
      if (h.step < 0) {
        inTurn = false;
        continue;
      }
      const auto step = static_cast<std::size_t>(h.step);
      if (step == s || askedSince[step]) return {Due::Nothing, 0};
      askedSince[step] = true;
      inTurn = inTurn && h.positive && step == next;
      next = (step + 1) % steps;
    }
    // The request chosen after the last answer: asked again, it shows the round gone by; the
    // row's own request, in its turn or not, is the round coming back to it.
    if (const std::optional<int> chosen = heard[count - 1].nextAsked; chosen && *chosen >= 0) {
      const auto step = static_cast<std::size_t>(*chosen);
      if (step != s && askedSince[step]) return {Due::Nothing, 0};
      inTurn = inTurn && step == next;
    }
    return {inTurn ? Due::Value : Due::Either, heard[*last].changing};
  }
  // Every tick's list and every sample of the recording (record.tmp, the .apm file) against what
  // the answers before it give each checked row. Counts, per row, the ticks it was due a value
  // and nothing.
  void CheckEveryTick(std::map<int, std::pair<int, int>>& dueCounts) {
    const SequenceCase& c = GetParam();
    const std::int64_t count = Recording().RecordSampleCount;
    ASSERT_FALSE(ticks.empty());
    ASSERT_EQ(ticks.back().samples, count);
    const auto samples = TextSamples();
    ASSERT_EQ(static_cast<std::int64_t>(samples.size()), count);
    const std::filesystem::path apmFile = home / (std::string(c.name) + ".apm");
    program->Recorder().SaveApm(apmFile, ExistingFile::Replace);
    const std::vector<TRecordAnalizFile> apm = Records(apmFile);
    const auto perSample = static_cast<std::size_t>(c.rows) + 1;
    ASSERT_EQ(apm.size(), static_cast<std::size_t>(count) * perSample);
    std::int64_t sampled = 0;
    for (std::size_t t = 0; t < ticks.size(); ++t) {
      // The tick's sample, if it took one.
      std::optional<std::size_t> k;
      if (ticks[t].samples > sampled) k = static_cast<std::size_t>(sampled);
      sampled = ticks[t].samples;
      for (std::size_t s = 0; s < c.steps.size(); ++s) {
        const Expected expected = ExpectedOf(s, t);
        for (const CheckedRow& checked : c.steps[s].checked) {
          const int row = checked.row;
          const float value = checked.ValueOf(expected.changing);
          const std::string& shown = ticks[t].listed.at(row);
          const bool showsNothing = shown == AwaitingValueText || shown == NotReceivedText;
          const std::string trace = "tick " + std::to_string(t) + ", row " +
                                    std::to_string(row) + ", listed " + shown;
          switch (expected.due) {
            case Due::Value:
              ++dueCounts[row].first;
              EXPECT_EQ(shown, FormatShortestFloat(value, ',')) << trace;
              break;
            case Due::Nothing:
              ++dueCounts[row].second;
              EXPECT_TRUE(showsNothing) << trace << ", " << value << " due at most";
              break;
            case Due::Either:
              if (!showsNothing) {
                EXPECT_EQ(shown, FormatShortestFloat(value, ',')) << trace;
              }
              break;
          }
          if (!k) continue;
          // The sample holds what the list shows: the value, or 0 for a row not given.
          const float recorded = Recording().RecordedValue(static_cast<std::int64_t>(*k), row);
          EXPECT_EQ(recorded, showsNothing ? 0.0f : value) << trace << ", sample " << *k;
          EXPECT_EQ(apm[*k * perSample + 1 + static_cast<std::size_t>(row)].value,
                    static_cast<long double>(recorded)) << trace;
          ASSERT_GT(samples[*k].size(), static_cast<std::size_t>(row) + 1);
          EXPECT_EQ(samples[*k][static_cast<std::size_t>(row) + 1], FormatGeneral(recorded, ','))
              << trace;
        }
      }
    }
  }
  // How often the user was told that the ECU does not give the row.
  long TimesToldNotGiven(int row) const {
    const std::string name = "P" + std::to_string(row);
    long told = 0;
    for (const std::string& error : shown.errors) {
      if (error.rfind(ParametersNotGivenText, 0) != 0) continue;
      const std::string names = error.substr(std::string(ParametersNotGivenText).size());
      for (std::size_t start = 0; start <= names.size();) {
        const std::size_t end = std::min(names.find(", ", start), names.size());
        if (names.substr(start, end - start) == name) ++told;
        start = end + 2;
      }
    }
    return told;
  }

  // Decides the reply to each request of the sequence heard (by its step).
  std::function<Reply(std::size_t step)> reply = [](std::size_t) { return Reply::Answer; };
  std::vector<Heard> heard;
  std::vector<Tick> ticks;
  std::vector<std::size_t> answersGiven;  // per step: its positive answers so far
  int listShownBefore = 0;  // the list's refreshes before the recorded session's ticks
  bool recording = false;
};

// Each type with its data file naming every row by the sequence's first request, then by the
// request whose answer carries it: the ECU answers every round, then refuses each request of its
// sequence in turn for a few rounds, answering again in between. A refusal cuts the sequence
// short, so the requests after the refused one are not asked while it lasts. No sample of the
// recording (record.tmp, the .apm file) and no list holds a reading of an earlier round: each
// checked row holds the value of the answer that carries it in this round, or nothing while that
// answer did not come. The user hears once of each row withheld.
TEST_P(RecordingASequence, RowIsRecordedOnlyWhileTheRoundBringsTheAnswerThatCarriesIt) {
  const SequenceCase& c = GetParam();
  // A round of the sequence: each request goes out 200 ms after the answer before it.
  const auto roundMs = static_cast<std::uint32_t>(c.steps.size() * 250);
  std::map<int, std::pair<int, int>> dueCounts;
  for (const bool namedByCarrier : {false, true}) {
    SCOPED_TRACE(namedByCarrier ? "rows named by the requests that carry them"
                                : "rows named by the first request");
    Install(namedByCarrier);
    std::optional<std::size_t> refused;
    reply = [&refused](std::size_t step) {
      return refused == step ? Reply::Refuse : Reply::Answer;
    };
    StartRecordedSession();
    AdvanceNotingTheTicks(2 * roundMs);
    for (std::size_t step = 0; step < c.steps.size(); ++step) {
      refused = step;
      AdvanceNotingTheTicks(3 * roundMs);
      refused.reset();
      AdvanceNotingTheTicks(2 * roundMs);
    }
    program->Recorder().Stop();
    StopSession();
    ASSERT_GE(Recording().RecordSampleCount, static_cast<std::int64_t>(c.steps.size() * 5));
    CheckEveryTick(dueCounts);
  }
  for (const SequenceStep& step : c.steps) {
    for (const CheckedRow& checked : step.checked) {
      EXPECT_GT(dueCounts[checked.row].first, 0) << "row " << checked.row << " shown read";
      EXPECT_GT(dueCounts[checked.row].second, 0) << "row " << checked.row << " shown withheld";
      EXPECT_EQ(TimesToldNotGiven(checked.row), 1) << "row " << checked.row;
    }
  }
}

// The ECU answers, refuses or keeps silent at random (after a silence the request, or the start,
// goes out again): whatever it does, no sample and no list shows a row's reading older than one
// whole round of its sequence, on both layouts of the data file.
TEST_P(RecordingASequence, NoReadingIsOlderThanARoundWhateverTheEcuDoes) {
  const SequenceCase& c = GetParam();
  std::map<int, std::pair<int, int>> dueCounts;
  std::mt19937 random(static_cast<std::uint32_t>(c.type));
  int silences = 0;
  reply = [&random, &silences](std::size_t) {
    const std::uint32_t pick = random() % 100;
    if (pick < 5) ++silences;
    return pick < 5 ? Reply::Silence : pick < 25 ? Reply::Refuse : Reply::Answer;
  };
  for (const bool namedByCarrier : {false, true}) {
    SCOPED_TRACE(namedByCarrier ? "rows named by the requests that carry them"
                                : "rows named by the first request");
    Install(namedByCarrier);
    silences = 0;
    StartRecordedSession();
    AdvanceNotingTheTicks(40000);
    program->Recorder().Stop();
    StopSession();
    EXPECT_GT(silences, 0);
    ASSERT_GE(Recording().RecordSampleCount, 20);
    CheckEveryTick(dueCounts);
  }
  for (const SequenceStep& step : c.steps) {
    for (const CheckedRow& checked : step.checked) {
      EXPECT_GT(dueCounts[checked.row].first, 0) << "row " << checked.row << " shown read";
      EXPECT_LE(TimesToldNotGiven(checked.row), 1) << "row " << checked.row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, RecordingASequence, ::testing::ValuesIn(SequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir::recording_readings
