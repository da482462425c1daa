// Whole sessions of the diagnostic program with the simulated ECU and adapters behind a scripted
// port, on a manual clock: the bytes ecusim would put on a terminal, the log and the values the
// window would show, in milliseconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_catalogue_test_support.h"
#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/program/shown_to_the_user.h"
#include "platform/cp1251.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "testing/ecusim/ecu_that_can_fall_silent.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/ecusim/simulated_line.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using testing::EcuScript;
using testing::FakeSerialPort;
using testing::ManualClock;
using testing::PseudoTerminal;
using testing::SimulatedLine;
using testing::TempFolder;

std::vector<std::string> LogLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  const std::string text = Cp1251ToUtf8(TempFolder::Read(file));
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start + 19, end - start - 19));
    start = end + 2;
  }
  return lines;
}

EcuScript Script(const std::string& text) {
  EcuScript script = testing::ParseEcuScript(text);
  EXPECT_TRUE(script.errors.empty()) << testing::DescribeEcuScriptError(script.errors.front());
  return script;
}

// A full 61 01 block of `length` bytes whose coolant byte b[10] is 0x7B (83 degrees).
std::string JanuaryBlock(int length = 32) {
  std::string block = "61 01";
  for (int k = 2; k < length; ++k) block += k == 10 ? " 7B" : " 00";
  return block;
}

// Block 01 of the M74 (CAN): row 0 is b[4] / 10.
std::string CanEngineBlock() {
  std::string block = "62 00 01";
  for (int k = 3; k < 59; ++k) block += k == 4 ? " 78" : " 00";
  return block;
}

const std::string JanuaryScript =
    "18 00 FF 00 = 58 01 03 00 E0\n21 01 = " + JanuaryBlock() + "\n";
const std::string MisfireTexts = "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n";  // "Пропуски"

// The ECU type an installation is made for, and the adapter it is reached through.
struct InstalledEcu {
  int type = 100;
  int rows = 88;                  // rows "P0".."P<rows - 1>"
  std::string request = "2101";   // every row's request
  int adapterType = 0;            // TYPE_ADAPTER; 0 leaves the key out
};

// A small installation for one ECU type in a folder of its own; the port name names a terminal,
// for which the scripted port with the simulated device stands in.
class SessionEndToEnd : public ::testing::Test {
 protected:
  SessionEndToEnd() {
    std::string error;
    terminal = PseudoTerminal::Open(error);
    EXPECT_TRUE(terminal) << error;
  }

  const std::string& Terminal() const { return terminal->SlavePath(); }

  void Install(const InstalledEcu& installed, const std::string& dtcTexts,
               int settingsType = 0) {
    std::string rec;
    for (int row = 0; row < installed.rows; ++row) {
      rec += testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                        .code = "", .unit = "", .max = 0, .min = 0,
                                        .request = installed.request});
    }
    const std::string type = std::to_string(installed.type);
    home.Write("DATA_ECU/" + type + ".rec", rec);
    home.Write("DATA_ECU/" + type + ".err", dtcTexts);
    std::string setup = "[SETUP]\r\nCOM_NAME=" + Terminal() + "\r\n";
    const int selected = settingsType != 0 ? settingsType : installed.type;
    if (selected != 100) setup += "TYPE_BLOK=" + std::to_string(selected) + "\r\n";
    if (installed.adapterType != 0) {
      setup += "TYPE_ADAPTER=" + std::to_string(installed.adapterType) + "\r\n";
    }
    home.Write("ini/setup.ini", setup);
  }

  // The program with `device` at the far end of the line, opened as at the start of a run.
  void Run(std::unique_ptr<testing::Device> device, char decimalSeparator = '.') {
    device_ = std::move(device);
    program = std::make_unique<DiagnosticProgram>(
        ProgramOptions{home.Path(), home / "config/registry.ini", decimalSeparator,
                       [this] {
                         const auto seconds = clock.NowMicroseconds() / 1'000'000;
                         return LocalDateTime{2026, 12, 13, 9, static_cast<int>(seconds / 60 % 60),
                                              static_cast<int>(seconds % 60)};
                       }},
        ProgramPlatform{clock, clock, clock,
                        [this] {
                          auto made = std::make_unique<FakeSerialPort>(clock, clock);
                          port = made.get();
                          line = std::make_unique<SimulatedLine>(*made, clock, clock,
                                                                 std::move(device_));
                          return made;
                        }});
    program->AttachWindow(&shown);
    const std::vector<std::string> messages = program->Open();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(program->Shown().mainMenu) << "a run opens on the mode menu";
  }

  // The clock moves on until `done` holds, at most `limitMs`.
  bool AdvanceUntil(const std::function<bool()>& done, std::uint32_t limitMs = 5000) {
    for (std::uint32_t waited = 0; !done(); waited += 10) {
      if (waited >= limitMs) return false;
      clock.AdvanceMs(10);
    }
    return true;
  }

  // "ОШИБКИ": the trouble codes panel instead of the main menu.
  void ReadCodes() {
    program->ShowTroubleCodes();
  }
  // "ПАРАМЕТРЫ": the list of the stored ticks.
  void ReadParameters() { program->ShowParameters(); }
  // The start, trouble code 0300 with all three status letters, then the coolant row of the
  // list from block 01.
  void TroubleCodesThenLiveValuesOfTheJanuaryEcu() {
    program->StartOrStop();
    ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().NewData == 1; }));
    ReadCodes();
    const std::vector<std::string> codes = {"MSA : 0300 Пропуски"};
    EXPECT_TRUE(AdvanceUntil([&] { return program->Display().shownCodes == codes; }));
    EXPECT_EQ(program->Display().shownCodes, codes);

    ReadParameters();
    EXPECT_TRUE(AdvanceUntil([&] { return Value(0) == "83"; }));
  }
  std::string Name(std::size_t row) const {
    const ListGrid& list = program->Choice().List();
    return row < list.rows.size() ? list.rows[row].name : std::string();
  }
  std::string Value(std::size_t row) const {
    const ListGrid& list = program->Choice().List();
    return row < list.rows.size() ? list.rows[row].value : std::string();
  }
  std::vector<std::string> Lines() const { return LogLines(program->Log().FileName()); }
  bool Logged(const std::string& line) const {
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::ptrdiff_t Count(const std::string& line) const {
    const auto lines = Lines();
    return std::count(lines.begin(), lines.end(), line);
  }
  // The stop button, and the session's end.
  void Stop() {
    program->StartOrStop();
    EXPECT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 0; }));
    EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
  }

  std::optional<PseudoTerminal> terminal;
  TempFolder home;
  ManualClock clock;
  FakeSerialPort* port = nullptr;
  std::unique_ptr<testing::Device> device_;  // until the program makes its port
  std::unique_ptr<SimulatedLine> line;
  ShownToTheUser shown;
  std::unique_ptr<DiagnosticProgram> program;
};

TEST_F(SessionEndToEnd, KLineSessionWithTheSimulatedEcuIsLogged) {
  Install(InstalledEcu{}, "0100 A\r\n");
  Run(testing::KLineEcu({}));
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] {
    if (program->Log().FileName().empty()) return false;
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind(" -M- 6101", 0) == 0;
    });
  })) << "the simulator's answer to 21 01";
  EXPECT_EQ(program->Engine().State().NewData, 1);
  // A stop pressed during the wait before a request takes effect once the request is out.
  Stop();

  const auto lines = Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], " -I- Версия ПО: 0.6.0");
  EXPECT_EQ(lines[1], " -I- 100_ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
  // The echo of the start frame (81 10 F1 81 03) is logged and dropped when it comes on its own;
  // when it comes in one chunk with the answer it is skipped unlogged, so the log is not asked
  // for it here.
  EXPECT_TRUE(Logged(" -A- 83F110C1EF8FC3"));
  EXPECT_TRUE(Logged(" -M- C1EF8F"));
  EXPECT_TRUE(Logged(" ->- 2101")) << "the idle request after the start answer";
  EXPECT_EQ(shown.linkStatus, "Остановка связи");
}

// The main road: a session with the simulated January ECU, its trouble codes, then live values
// of the ticked parameters in the list. Trouble code 0300 with all three status letters.
TEST_F(SessionEndToEnd, TroubleCodesAndLiveValuesOfTheJanuaryEcu) {
  Install(InstalledEcu{}, MisfireTexts);
  Run(testing::KLineEcu(Script(JanuaryScript)), ',');
  ASSERT_NO_FATAL_FAILURE(TroubleCodesThenLiveValuesOfTheJanuaryEcu());
  ASSERT_GT(program->Choice().List().rows.size(), 0u);
  EXPECT_EQ(Name(0), "P0");
  EXPECT_EQ(Value(0), "83");
  Stop();
}

// The ignition off: an ECU at another address hears the start request and never answers. The
// user is told so from the first repeat on, no zero shows as if it had been read, and the
// watchdog's stop stays told until the next start.
TEST_F(SessionEndToEnd, SilentEcuIsToldAndShowsNoValueUntilItAnswers) {
  Install(InstalledEcu{}, "0100 A\r\n");
  Run(testing::KLineEcu({}, 0x33));
  program->StartOrStop();
  ReadParameters();
  program->ShowView(ParameterView::BigValues);
  const auto noValueShown = [&] {
    for (const ListGridRow& row : program->Choice().List().rows) {
      if (row.value.find('0') != std::string::npos) return false;
    }
    return true;
  };
  ASSERT_GT(program->Choice().List().rows.size(), 0u);
  EXPECT_TRUE(noValueShown()) << Value(0);
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 1; }));
  const std::size_t startWrites = port->Writes().size();
  EXPECT_EQ(shown.linkStatus, "") << "nothing is repeated yet";

  // The first repeat of the start request, 2 s after it.
  ASSERT_TRUE(AdvanceUntil([&] { return port->Writes().size() > startWrites; }, 3000));
  EXPECT_TRUE(AdvanceUntil([&] { return shown.linkStatus == NoEcuAnswerText; }, 3000));
  EXPECT_EQ(shown.linkStatus, "Нет ответа от ЭБУ");
  program->Choice().RebuildList();  // a tick changed meanwhile
  EXPECT_TRUE(noValueShown()) << Value(0);
  EXPECT_FALSE(program->Choice().ValuesRead());

  // The minute runs out: the session ends and says why, and keeps saying it.
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 0; }, 61000));
  EXPECT_EQ(shown.linkStatus, "Нет ответа от ЭБУ");
  EXPECT_FALSE(shown.sessionRunning);
  clock.AdvanceMs(10000);
  EXPECT_EQ(shown.linkStatus, "Нет ответа от ЭБУ");
  program->Choice().RebuildList();
  EXPECT_TRUE(noValueShown()) << Value(0);
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();

  // The next start begins afresh.
  program->StartOrStop();
  EXPECT_EQ(shown.linkStatus, "");
}

// A session that answers shows what it read from the first answer on, the zeros it read
// included.
TEST_F(SessionEndToEnd, ValuesShowFromTheFirstAnswerOn) {
  Install(InstalledEcu{}, MisfireTexts);
  // The whole block, so that the rows the list shows are written by it; the coolant row, which
  // the list shows first, is b[10] - 40 of it: 28 reads 0.
  std::string block = "21 01 = 61 01";
  for (int k = 2; k < 32; ++k) block += k == 10 ? " 28" : " 00";
  Run(testing::KLineEcu(Script(block + "\n")));
  program->StartOrStop();
  ReadParameters();
  EXPECT_EQ(Value(0), "-- -- -- --");
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().NewData == 1; }));
  EXPECT_TRUE(program->Choice().ValuesRead());
  EXPECT_EQ(shown.linkStatus, "Связь с ЭБУ установлена");
  // The start's answer writes no row; the block's answer writes the row the list shows first.
  ASSERT_FALSE(program->Choice().List().rows.empty());
  const std::size_t first = program->Choice().List().rows[0].parameter;
  ASSERT_TRUE(AdvanceUntil([&] { return program->Selection().params[first].read; }));
  program->Choice().RebuildList();
  EXPECT_EQ(Value(0), "0") << "a zero read is shown";
  Stop();
}

// The type-100 ECU behind the K-line, which refuses every request it has no answer for with
// 7F <service> 11, as ecusim does, and which the test can make fall silent.
class SessionWithAnEcuThatSaysNo : public SessionEndToEnd {
 protected:
  void RunJanuary(const std::string& script = JanuaryScript) {
    Install(InstalledEcu{}, MisfireTexts);
    auto made = std::make_unique<testing::EcuThatCanFallSilent>(testing::KLineEcu(Script(script)));
    ecu = made.get();
    Run(std::move(made));
  }
  // Started, on the parameter list, with the coolant (the list's first row) read.
  void Polling() {
    program->StartOrStop();
    ReadParameters();
    ASSERT_TRUE(AdvanceUntil([&] { return Value(0) == "83"; })) << Value(0);
  }
  // The writes to the ECU that carry `request` ("30 0A 06 01").
  std::size_t WritesOf(const std::vector<std::uint8_t>& request) const {
    std::size_t count = 0;
    for (const auto& write : port->Writes()) {
      if (std::search(write.begin(), write.end(), request.begin(), request.end()) != write.end()) {
        ++count;
      }
    }
    return count;
  }
  // The coolant row's value in every sample of the recording.
  std::vector<float> RecordedCoolant() const {
    std::vector<float> values;
    const ParameterRecording& recording = program->Recorder().Recording();
    for (std::int64_t k = 0; k < recording.RecordSampleCount; ++k) {
      values.push_back(recording.RecordedValue(k, 0));
    }
    return values;
  }

  testing::EcuThatCanFallSilent* ecu = nullptr;
};

// "Управление реле вентилятора", "Включить устройство": the ECU refuses, the user is told why
// within seconds, the request is not sent for ever, and the list moves with the engine again.
TEST_F(SessionWithAnEcuThatSaysNo, RefusedActuatorIsToldAndTheListMovesAgain) {
  RunJanuary();
  Polling();
  const std::vector<std::uint8_t> fanOn = {0x30, 0x0A, 0x06, 0x01};
  program->ChooseActuator("Управление реле вентилятора", "");
  program->PostCommand(Command::ActuatorOn);
  const std::string told =
      "ЭБУ отклонил команду: Управление реле вентилятора (Включить устройство): сервис не "
      "поддерживается";
  ASSERT_TRUE(AdvanceUntil([&] { return !shown.errors.empty(); }, 5000));
  EXPECT_EQ(shown.errors, std::vector<std::string>{told});
  EXPECT_LE(WritesOf(fanOn), 3u);
  EXPECT_GE(WritesOf(fanOn), 1u);

  // The engine warms up: the list follows within the next few answers.
  std::string warmer = "21 01 = 61 01";
  for (int k = 2; k < 32; ++k) warmer += k == 10 ? " 8C" : " 00";
  ecu->LoadScript(Script(warmer + "\n"));
  EXPECT_TRUE(AdvanceUntil([&] { return Value(0) == "100"; }, 4000)) << Value(0);
  clock.AdvanceMs(10000);
  EXPECT_LE(WritesOf(fanOn), 3u) << "the refused command is not asked again";
  EXPECT_EQ(shown.errors.size(), 1u) << "told once";
}

// Stop, the ignition off, start: the list shows nothing of the session before.
TEST_F(SessionWithAnEcuThatSaysNo, RestartOnASilentEcuShowsNoValueOfThePreviousSession) {
  RunJanuary();
  Polling();
  Stop();
  ASSERT_TRUE(AdvanceUntil([&] { return !program->Engine().Stopping(); }));
  ecu->FallSilent();
  program->StartOrStop();
  const auto noValueShown = [&] {
    for (const ListGridRow& row : program->Choice().List().rows) {
      if (row.value != AwaitingValueText) return false;
    }
    return true;
  };
  ASSERT_FALSE(program->Choice().List().rows.empty());
  EXPECT_TRUE(noValueShown()) << Value(0);
  ASSERT_TRUE(AdvanceUntil([&] { return shown.linkStatus == NoEcuAnswerText; }, 3000));
  clock.AdvanceMs(5000);
  EXPECT_TRUE(noValueShown()) << Value(0);
}

// Quick restarts with a recording running: no sample holds the start's zeros.
TEST_F(SessionWithAnEcuThatSaysNo, RecordingAcrossRestartsHoldsNoSampleNoAnswerWrote) {
  RunJanuary();
  Polling();
  program->Recorder().Start();
  ASSERT_TRUE(program->Recorder().Recording().RecordingActive);
  // Block 01 writes rows 0..73: the rest of the ticked rows are never given, which is told once
  // for the whole recording.
  ASSERT_TRUE(AdvanceUntil([&] { return !shown.errors.empty(); }));
  EXPECT_EQ(shown.errors, std::vector<std::string>{
                              "ЭБУ не передает параметры: P74, P75, P76, P77, P78, P79, P80, "
                              "P81, P82, P83, P84, P85, P86, P87"});
  shown.errors.clear();
  for (int restart = 0; restart < 5; ++restart) {
    clock.AdvanceMs(1000);
    Stop();
    ASSERT_TRUE(AdvanceUntil([&] { return !program->Engine().Stopping(); }));
    program->StartOrStop();
    ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().NewData == 1; }));
  }
  clock.AdvanceMs(1000);
  const std::vector<float> coolant = RecordedCoolant();
  ASSERT_GT(coolant.size(), 5u);
  for (std::size_t k = 0; k < coolant.size(); ++k) EXPECT_EQ(coolant[k], 83.0f) << "sample " << k;
}

// The ignition off mid-recording: told from the first repeat; nothing held is recorded, neither
// in the answer time-out nor after it.
TEST_F(SessionWithAnEcuThatSaysNo, SilenceMidRecordingIsToldAndRecordsNoHeldValues) {
  RunJanuary();
  Polling();
  program->Recorder().Start();
  clock.AdvanceMs(2000);
  ASSERT_GT(program->Recorder().Recording().RecordSampleCount, 0);
  ASSERT_EQ(shown.linkStatus, "Связь с ЭБУ установлена");
  ecu->FallSilent();
  clock.AdvanceMs(500);  // the last answer before the silence may still be sampled
  const std::int64_t lastAnswered = program->Recorder().Recording().RecordSampleCount;
  ASSERT_TRUE(AdvanceUntil([&] { return shown.linkStatus == NoEcuAnswerText; }, 3500))
      << "the first repeat after the answer time-out says so";
  const std::int64_t atTheTimeOut = program->Recorder().Recording().RecordSampleCount;
  // No sample repeated the last answer meanwhile: there is nothing to take back.
  EXPECT_EQ(atTheTimeOut, lastAnswered);
  clock.AdvanceMs(250);
  const std::int64_t samples = program->Recorder().Recording().RecordSampleCount;
  EXPECT_EQ(samples, atTheTimeOut);
  EXPECT_GT(samples, 0);
  clock.AdvanceMs(8000);
  EXPECT_EQ(program->Recorder().Recording().RecordSampleCount, samples);
  EXPECT_EQ(shown.linkStatus, NoEcuAnswerText);
}

// The analysis file written through a silence: it grows while the ECU answers, and takes no
// sample that only repeats the last answer, neither in the answer time-out nor after it.
TEST_F(SessionWithAnEcuThatSaysNo, AnalysisFileTakesNoSampleWhileTheEcuIsSilent) {
  RunJanuary();
  Polling();
  program->ShowView(ParameterView::Analysis);
  program->Analysis().Start();
  program->SetAnalysisWriting(true);
  const std::filesystem::path file = home / AnalysisWorkingFileName;
  const auto size = [&] {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    return error ? std::uintmax_t{0} : bytes;
  };
  ASSERT_TRUE(AdvanceUntil([&] { return size() > 0; }, 3000)) << "written while answered";
  ecu->FallSilent();
  clock.AdvanceMs(500);  // the last answer before the silence may still be sampled
  const std::uintmax_t lastAnswered = size();
  ASSERT_TRUE(AdvanceUntil([&] { return shown.linkStatus == NoEcuAnswerText; }, 3500));
  const std::uintmax_t atTheTimeOut = size();
  // No sample repeated the last answer meanwhile: there is nothing to take back.
  EXPECT_EQ(atTheTimeOut, lastAnswered);
  clock.AdvanceMs(250);
  const std::uintmax_t written = size();
  EXPECT_EQ(written, atTheTimeOut);
  EXPECT_GT(written, 0u);
  clock.AdvanceMs(8000);
  EXPECT_EQ(size(), written);
}

// The adapter pulled out mid-session: the session ends at once rather than after the silent
// minute, nothing looks live any more, and the message and the log name the port.
TEST_F(SessionEndToEnd, SimulatorKilledMidSessionEndsTheSessionAndNamesThePort) {
  Install(InstalledEcu{}, "0100 A\r\n");
  Run(testing::KLineEcu({}));
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return shown.linkStatus == "Связь с ЭБУ установлена"; }));
  line->Unplug();
  // Within one watchdog period at the very most.
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 0; }, 61000));
  AdvanceUntil([&] { return !shown.errors.empty(); });
  EXPECT_NE(shown.linkStatus, "Связь с ЭБУ установлена");
  EXPECT_EQ(shown.linkStatus, "Адаптер отключен");
  EXPECT_FALSE(program->PresentationTimer().Enabled())
      << "the last values are no longer shown as live";
  ASSERT_EQ(shown.errors.size(), 1u);
  EXPECT_EQ(shown.errors[0], std::string(AdapterDisconnectedText) + "\n" + Terminal());
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind(" -L- link lost on " + Terminal() + ": ", 0), 0u) << lines.back();
}

// The adapter out and back under the same name, with the start's "Порт не найден" on show, and
// later a lost adapter's "Адаптер отключен": the window is told to close them once the ECU
// answers a session on the port, not at the session's start; a loss that comes later is told.
TEST_F(SessionEndToEnd, PortRefusalsGoOnceTheEcuAnswersASessionOnThePort) {
  Install(InstalledEcu{}, "0100 A\r\n");
  // The port's name leads to the terminal while the adapter is plugged in, and nowhere before.
  const std::string portName = (home / "ttyUSB0").string();
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + portName + "\r\n");
  Run(testing::KLineEcu({}));
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return !shown.portRefusals.empty(); }));

  std::filesystem::create_symlink(Terminal(), portName);
  const std::string lost = std::string(AdapterDisconnectedText) + "\n" + portName;
  for (const std::string& refusal : {"Порт не найден\n" + portName, lost}) {
    ASSERT_EQ(shown.portRefusalsOnShow, std::vector<std::string>{refusal});
    program->StartOrStop();
    ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 1; }));
    EXPECT_EQ(shown.portRefusalsOnShow.size(), 1u) << "no answer yet: " << refusal;
    ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().Answered(); }));
    EXPECT_TRUE(shown.portRefusalsOnShow.empty()) << refusal;
    line->Unplug();
    ASSERT_TRUE(AdvanceUntil([&] { return !shown.portRefusalsOnShow.empty(); }));
    EXPECT_EQ(shown.portRefusalsOnShow, std::vector<std::string>{lost}) << "a later loss is told";
  }
}

// After the stop the simulated ECU hears nothing: what was written before it reaches the line,
// then the port closes 3 s later.
TEST_F(SessionEndToEnd, NothingIsSentAfterTheStop) {
  Install(InstalledEcu{}, "0100 A\r\n");
  Run(testing::KLineEcu({}));
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().NewData == 1; }));
  EXPECT_TRUE(shown.sessionRunning);
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().LinkActive == 0; }));
  EXPECT_FALSE(shown.sessionRunning);

  clock.AdvanceMs(300);
  const std::size_t beforeClose = port->Writes().size();
  EXPECT_GT(beforeClose, 0u);
  ASSERT_TRUE(AdvanceUntil([&] { return !program->Engine().Stopping(); }));
  clock.AdvanceMs(300);
  EXPECT_EQ(port->Writes().size(), beforeClose) << "a request went out after the stop";
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

// The January ECU behind the maker's PLN adapter, whose lines come in pieces: the channel is
// set up, the adapter's data lines carry the trouble codes and the live values.
TEST_F(SessionEndToEnd, PlnAdapterTroubleCodesAndLiveValuesOfTheJanuaryEcu) {
  Install(InstalledEcu{.type = 100, .rows = 88, .request = "2101", .adapterType = 1},
          MisfireTexts);
  Run(testing::PlnAdapter(Script(JanuaryScript), {.splitWrites = 3}), ',');
  ASSERT_NO_FATAL_FAILURE(TroubleCodesThenLiveValuesOfTheJanuaryEcu());
  EXPECT_EQ(Name(0), "P0");
  EXPECT_EQ(Value(0), "83");
  Stop();

  EXPECT_TRUE(Logged(" --- PS"));
  EXPECT_TRUE(Logged(" ->- DD:01:81"));
  EXPECT_TRUE(Logged(" --- PD:03:C1EF8F")) << "the start answer";
  EXPECT_TRUE(Logged(" ->- DD:02:2101"));
  std::string blockLine = " --- PD:20:6101";
  for (int k = 2; k < 32; ++k) blockLine += k == 10 ? "7B" : "00";
  EXPECT_TRUE(Logged(blockLine));
  EXPECT_TRUE(Logged(" ->- DD:04:1800FF00"));
  EXPECT_TRUE(Logged(" --- PD:05:58010300E0"));
}

// A CAN engine controller behind the PLN adapter, which puts another line before every data
// line in the same write: the channel is set up for CAN and the type's own start request goes
// out.
TEST_F(SessionEndToEnd, PlnAdapterCanEngineExchangesAnswers) {
  Install(InstalledEcu{.type = 108, .rows = 87, .request = "220001", .adapterType = 1},
          "0300 A\r\n");
  Run(testing::PlnAdapter(Script("22 00 01 = " + CanEngineBlock() + "\n"),
                          {.splitWrites = 1, .extraLine = "OK", .joinLines = true}));
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return shown.linkStatus == "Связь с ЭБУ установлена"; }));
  ReadParameters();
  EXPECT_TRUE(AdvanceUntil([&] { return Value(0) == "12"; }));
  EXPECT_EQ(Name(0), "P0");
  EXPECT_EQ(Value(0), "12");
  std::string blockLine = " --- PD:3B:620001";
  for (int k = 3; k < 59; ++k) blockLine += k == 4 ? "78" : "00";
  // The start request's answer, then the answers to the polled rows.
  ASSERT_TRUE(AdvanceUntil([&] { return Count(blockLine) >= 3; }));
  Stop();

  EXPECT_EQ(Count(" --- PS"), 1);
  EXPECT_GE(Count(" ->- DD:03:220001"), 3) << "the start request, then the rows' requests";
  EXPECT_GE(Count(" --- OK"), 3) << "the line before each data line";
}

// The January ECU behind an ELM327: the chip is set up with the K-line chain, then the trouble
// codes and the live values come as hexadecimal text after the echo of each request.
TEST_F(SessionEndToEnd, Elm327TroubleCodesAndLiveValuesOfTheJanuaryEcu) {
  Install(InstalledEcu{.type = 100, .rows = 88, .request = "2101", .adapterType = 2},
          MisfireTexts);
  Run(testing::Elm327Adapter(Script(JanuaryScript)), ',');
  ASSERT_NO_FATAL_FAILURE(TroubleCodesThenLiveValuesOfTheJanuaryEcu());
  EXPECT_EQ(Name(0), "P0");
  EXPECT_EQ(Value(0), "83");
  Stop();

  for (const char* command : {"AT E1", "AT H0", "AT SP5", "AT IB10", "AT SH8110F1", "AT SW00",
                              "2101", "18 00 FF 00"}) {
    EXPECT_TRUE(Logged(std::string(" ->- ") + command)) << command;
  }
  EXPECT_TRUE(Logged(" --- ATZELM327v1.5>"));
  EXPECT_TRUE(Logged(" -1- 58010300E0"));
  std::string blockLine = " -1- 6101";
  for (int k = 2; k < 32; ++k) blockLine += k == 10 ? "7B" : "00";
  EXPECT_TRUE(Logged(blockLine));
}

// A CAN engine controller behind an ELM327: its long answer comes in the chip's multi-frame
// form, and an error text of the chip in mid-session does not stall the session.
TEST_F(SessionEndToEnd, Elm327CanEngineMultiFrameAnswerAndAnErrorTextInMidSession) {
  Install(InstalledEcu{.type = 108, .rows = 87, .request = "220001", .adapterType = 2},
          "0300 A\r\n");
  Run(testing::Elm327Adapter(
      Script("22 00 01 = " + CanEngineBlock() + "\n19 02 8F = \"CAN ERROR\"\n")));
  program->StartOrStop();
  ReadParameters();
  EXPECT_TRUE(AdvanceUntil([&] { return Value(0) == "12"; }));
  EXPECT_EQ(Value(0), "12");
  std::string blockLine = " -1- 620001";
  for (int k = 3; k < 59; ++k) blockLine += k == 4 ? "78" : "00";
  EXPECT_GE(Count(blockLine), 1) << "all 59 bytes of the multi-frame answer";

  // The trouble codes: the chip answers "CAN ERROR", the answer time-out sends the start
  // request, and its answer comes as before.
  ReadCodes();
  const std::string errorLine = " --- 19028FCANERROR>";
  ASSERT_TRUE(AdvanceUntil([&] { return Count(errorLine) >= 1; }));
  const auto answersBefore = Count(blockLine);
  ASSERT_TRUE(AdvanceUntil([&] { return Count(blockLine) > answersBefore; }, 10000))
      << "the session goes on after the error text";
  EXPECT_EQ(program->Engine().State().LinkActive, 1);
  Stop();
  EXPECT_TRUE(Logged(" ->- AT SH7E0"));
  EXPECT_FALSE(Logged(" ->- AT IB10")) << "no K-line baud rate";
}

// An ELM327 whose chip passes on, once, a stale exchange (the late answer of an earlier block
// request) in the same read as the exchange of the request that carries `marker`.
class Elm327WithAStaleExchangeOnce final : public testing::Device {
 public:
  Elm327WithAStaleExchangeOnce(std::unique_ptr<testing::Device> chip, std::string marker,
                               std::string stale)
      : chip_(std::move(chip)), marker_(std::move(marker)), stale_(std::move(stale)) {}
  void LoadScript(const EcuScript& script) override { chip_->LoadScript(script); }
  testing::DeviceReply Feed(std::span<const std::uint8_t> bytes) override {
    testing::DeviceReply reply = chip_->Feed(bytes);
    const std::string written(bytes.begin(), bytes.end());
    if (!done_ && written.find(marker_) != std::string::npos && !reply.delayed.empty()) {
      done_ = true;
      reply.delayed.front().insert(reply.delayed.front().begin(), stale_.begin(), stale_.end());
    }
    return reply;
  }
  bool HasPartial() const override { return chip_->HasPartial(); }
  std::optional<std::string> Pause() override { return chip_->Pause(); }
  bool Done() const { return done_; }

 private:
  std::unique_ptr<testing::Device> chip_;
  std::string marker_;
  std::string stale_;
  bool done_ = false;
};

// "Управление реле вентилятора", "Включить устройство" through an ELM327 whose chip passes on the
// command's answer in one read with a stale exchange: the answer is taken in that read, and the
// command is written once.
TEST_F(SessionEndToEnd, Elm327ActuatorAnswerSharingAReadWithAStaleExchangeIsWrittenOnce) {
  Install(InstalledEcu{.type = 100, .rows = 88, .request = "2101", .adapterType = 2},
          MisfireTexts);
  const std::string fanOn = "30 0A 06 01";
  auto made = std::make_unique<Elm327WithAStaleExchangeOnce>(
      testing::Elm327Adapter(Script(JanuaryScript + fanOn + " = 70 0A 06 01\n")), fanOn,
      "2101\r" + JanuaryBlock() + "\r\r>");
  const Elm327WithAStaleExchangeOnce* chip = made.get();
  Run(std::move(made));
  program->StartOrStop();
  ReadParameters();
  ASSERT_TRUE(AdvanceUntil([&] { return Value(0) == "83"; })) << Value(0);
  program->ChooseActuator("Управление реле вентилятора", "");
  program->PostCommand(Command::ActuatorOn);
  ASSERT_TRUE(AdvanceUntil([&] { return chip->Done(); }));
  clock.AdvanceMs(10000);
  std::size_t written = 0;
  for (const auto& write : port->Writes()) {
    written += std::string(write.begin(), write.end()) == fanOn + "\r";
  }
  EXPECT_EQ(written, 1u) << "the command written again";
  EXPECT_EQ(Count(" -1- 700A0601"), 1) << "its answer handed on";
  EXPECT_EQ(program->Engine().State().ConnectAttempts, 0) << "an answer time-out";
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
  Stop();
}

// An ELM327 whose chip, once, passes on nothing of the exchange of the request that carries
// `marker`: its answer is lost on the way.
class Elm327LosingAnAnswerOnce final : public testing::Device {
 public:
  Elm327LosingAnAnswerOnce(std::unique_ptr<testing::Device> chip, std::string marker)
      : chip_(std::move(chip)), marker_(std::move(marker)) {}
  void LoadScript(const EcuScript& script) override { chip_->LoadScript(script); }
  testing::DeviceReply Feed(std::span<const std::uint8_t> bytes) override {
    testing::DeviceReply reply = chip_->Feed(bytes);
    const std::string written(bytes.begin(), bytes.end());
    if (!lost_ && written.find(marker_) != std::string::npos) {
      lost_ = true;
      reply.delayed.clear();
    }
    return reply;
  }
  bool HasPartial() const override { return chip_->HasPartial(); }
  std::optional<std::string> Pause() override { return chip_->Pause(); }

 private:
  std::unique_ptr<testing::Device> chip_;
  std::string marker_;
  bool lost_ = false;
};

// "Управление реле вентилятора", "Включить устройство" through an ELM327 that loses its answer
// (the chip echoes the command and never closes its exchange); "Управление лампой CE" is picked
// meanwhile. The answer time-out asks the ECU's start in the repeat's place: the fan's command ends
// there, told by name that it may have been carried out (the ECU's silence is not known: its
// exchange is still owed), and goes out no more, when the ECU answers again or ever; the CE
// lamp's, which nobody pressed, never.
TEST_F(SessionEndToEnd, Elm327CommandWhoseAnswerWasLostEndsAtTheStartRequest) {
  Install(InstalledEcu{.type = 100, .rows = 88, .request = "2101", .adapterType = 2},
          MisfireTexts);
  const std::string fanOn = "30 0A 06 01";
  const std::string lampOn = "30 0C 06 01";
  Run(std::make_unique<Elm327LosingAnAnswerOnce>(
      testing::Elm327Adapter(Script(JanuaryScript + fanOn + " = 70 0A 06 01\n" + lampOn +
                                    " = 70 0C 06 01\n")),
      fanOn));
  const auto written = [&](const std::string& request) {
    std::size_t count = 0;
    for (const std::string& text : port->WrittenTexts()) count += text == request + "\r";
    return count;
  };
  program->StartOrStop();
  ReadParameters();
  ASSERT_TRUE(AdvanceUntil([&] { return Value(0) == "83"; })) << Value(0);
  program->ChooseActuator("Управление реле вентилятора", "");
  program->PostCommand(Command::ActuatorOn);
  ASSERT_TRUE(AdvanceUntil([&] { return written(fanOn) >= 1; }));
  program->ChooseActuator("Управление лампой CE", "");
  clock.AdvanceMs(10000);
  EXPECT_EQ(written("81"), 1u) << "the answer time-out's start request";
  EXPECT_EQ(written(fanOn), 1u) << "never written after the start request";
  EXPECT_EQ(written(lampOn), 0u) << "a command nobody pressed";
  EXPECT_EQ(Count(" -1- 700A0601"), 0) << "no answer of it handed on";
  EXPECT_EQ(shown.errors, std::vector<std::string>{
                              "Адаптер не ответил, команда могла быть выполнена, проверьте "
                              "результат: Управление реле вентилятора (Включить устройство)"});
  EXPECT_EQ(Value(0), "83") << "the parameters are read again";
  shown.errors.clear();
  Stop();
}

// The wheel size of the ABS unit 161: read into the value box, written, and the confirmation for
// the status label with its clearing timer started.
TEST_F(SessionEndToEnd, WheelSizeIsReadAndWritten) {
  std::string block = "61 01 40";
  for (int k = 3; k < 20; ++k) block += " 00";
  Install(InstalledEcu{.type = 161, .rows = 17, .request = "2101"}, "");
  // 1750 is written as Round((1750 - 1700) * 254 / 200) = 64 = 0x40.
  Run(testing::KLineEcu(Script("21 01 = " + block + "\n3B 01 40 = 7B 01\n"), 0x22), ',');
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return program->Engine().State().NewData == 1; }));
  program->ShowConfiguration();
  ConfigurationChoice choice;
  choice.option = "Размер колес";
  // The wheel-size decoder reads the chosen option which the choice keeps.
  program->ChooseConfigurationOption(choice);

  program->PostCommand(Command::ConfigurationRead);
  const std::string read = "1750,3937007874";  // 64 * 200 / 254 + 1700
  EXPECT_TRUE(AdvanceUntil([&] { return shown.configurationValue == read; }))
      << shown.configurationValue;

  choice.value = "1750";
  program->ChooseConfigurationOption(choice);
  program->WriteConfiguration();
  ASSERT_TRUE(AdvanceUntil([&] { return program->Display().valueLabel == "Значение установлено"; }));
  EXPECT_TRUE(shown.valueStatusRefreshed);
  Stop();
}

// A user-defined ECU (type 999) decodes by its own files, and its trouble codes take the same road
// to the display as every other type's: the formula row takes the word of block 01, the code list
// comes from its text file.
TEST_F(SessionEndToEnd, UserEcuDecodesByItsFilesAndListsItsCodes) {
  home.Write("USER_ECU/list.txt", "0;Mine;16;0;0;0;1;0;18 00;;\r\n");
  home.Write("USER_ECU/0.dt", "0;21 01;5;1;-1;0;0;-1;0;2;6101;\r\n");
  home.Write("USER_ECU/0.err", "0102 first\r\n0102 second\r\n0304 other\r\n");
  home.Write("USER_ECU/0.rec", testing::ParamRecordBytes({.name = "U0", .displayKind = 0,
                                                          .code = "", .unit = "", .max = 0,
                                                          .min = 0, .request = "2101"}));
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + Terminal() +
                                  "\r\nTYPE_BLOK=999\r\nTYPE_USER_BLOK=0\r\n");
  Run(testing::KLineEcu(Script("21 01 = 61 01 00 00 00 34 12\n"
                               "18 00 = 58 02 01 02 00 03 04 00\n")));
  ASSERT_EQ(program->Selection().ecuType, 999);
  program->StartOrStop();
  ReadParameters();
  EXPECT_TRUE(AdvanceUntil([&] { return program->Selection().params[0].value == 0x1234; }));
  EXPECT_TRUE(program->Selection().params[0].received) << "the formula decoded it";
  EXPECT_EQ(Name(0), "U0");
  EXPECT_TRUE(program->Display().shownCodes.empty());

  ReadCodes();
  const std::vector<std::string> codes = {"0102 first", "0102 second", "0304 other"};
  EXPECT_TRUE(AdvanceUntil([&] { return program->Display().shownCodes == codes; }));
  EXPECT_GT(shown.displayShown, 0);
  Stop();
}

// A user-defined ECU's formula rows in the list, through each adapter kind: a row its formulas
// write shows its number from the answer that wrote it, as a compiled decoder's row does; a row
// they never write shows "- - -". Rows from 21 01 (bytes 10 and 19) and from 21 03 (bytes 2
// and 3), one of each data type, a row of an unknown data type and one whose prefix no answer
// begins with.
struct UserEcuAdapter {
  const char* name;
  int adapterType;  // TYPE_ADAPTER
  std::function<std::unique_ptr<testing::Device>(const EcuScript&)> device;
};
void PrintTo(const UserEcuAdapter& adapter, std::ostream* out) { *out << adapter.name; }

class UserEcuList : public SessionEndToEnd, public ::testing::WithParamInterface<UserEcuAdapter> {};

TEST_P(UserEcuList, RowsTheFormulasWriteShowTheirNumbers) {
  home.Write("USER_ECU/list.txt", "0;Mine;16;0;0;0;6;0;18 00;14 00;\r\n");
  home.Write("USER_ECU/0.dt",
             // x - 40 of the unsigned byte b[10]
             "0;21 01;10;0;-1;-40;0;-1;0;2;6101;\r\n"
             // x / 4 of the word b[19] + 256 b[20]
             "1;21 01;19;1;-1;0;0;-0.25;0;2;6101;\r\n"
             // the signed byte b[2]
             "2;21 03;2;2;-1;0;0;-1;0;2;6103;\r\n"
             // x / 4 of the unsigned byte b[3]
             "3;21 03;3;0;-1;0;0;-0.25;0;2;6103;\r\n"
             // data type 3: no such type
             "4;21 01;2;3;-1;0;0;-1;0;2;6101;\r\n"
             // an answer 61 02 never comes
             "5;21 01;2;0;-1;0;0;-1;0;2;6102;\r\n");
  home.Write("USER_ECU/0.err", "");
  std::string rec;
  for (int row = 0; row < 6; ++row) {
    rec += testing::ParamRecordBytes({.name = "U" + std::to_string(row), .displayKind = 0,
                                      .code = "", .unit = "", .max = 0, .min = 0,
                                      .request = row == 2 || row == 3 ? "2103" : "2101"});
  }
  home.Write("USER_ECU/0.rec", rec);
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + Terminal() +
                                  "\r\nTYPE_BLOK=999\r\nTYPE_USER_BLOK=0\r\nTYPE_ADAPTER=" +
                                  std::to_string(GetParam().adapterType) + "\r\n");
  // b[10] = 7B (123), b[19] b[20] = 40 1F (8000); b[2] = F6 (-10 signed), b[3] = 0F (15).
  std::string block01 = "61 01";
  for (int k = 2; k < 32; ++k) {
    block01 += k == 10 ? " 7B" : k == 19 ? " 40" : k == 20 ? " 1F" : " 00";
  }
  Run(GetParam().device(Script("21 01 = " + block01 + "\n21 03 = 61 03 F6 0F\n")));
  ASSERT_EQ(program->Selection().ecuType, 999);
  program->StartOrStop();
  ReadParameters();
  const std::vector<std::string> expected = {"83", "2000", "-10", "3,75", "- - -", "- - -"};
  const auto listed = [&] {
    std::vector<std::string> values;
    for (std::size_t row = 0; row < expected.size(); ++row) values.push_back(Value(row));
    return values;
  };
  EXPECT_TRUE(AdvanceUntil([&] { return listed() == expected; }, 10000))
      << ::testing::PrintToString(listed());
  // Rounds of the poll later the list still says the same.
  const std::uint32_t polledAt = clock.TickCount();
  ASSERT_TRUE(AdvanceUntil([&] { return clock.TickCount() >= polledAt + 5000; }, 6000));
  EXPECT_EQ(listed(), expected);
  Stop();
}

INSTANTIATE_TEST_SUITE_P(
    , UserEcuList,
    ::testing::Values(
        UserEcuAdapter{"KLine", 0,
                       [](const EcuScript& script) { return testing::KLineEcu(script); }},
        UserEcuAdapter{"Elm327", 2,
                       [](const EcuScript& script) { return testing::Elm327Adapter(script); }},
        UserEcuAdapter{"PlnAdapter", 1,
                       [](const EcuScript& script) { return testing::PlnAdapter(script); }}),
    [](const ::testing::TestParamInfo<UserEcuAdapter>& info) {
      return std::string(info.param.name);
    });

// Engine auto-detection: type 117 finds the January 5.1 by the length of its block 01 (format
// byte 0x9E, 30 data bytes), loads its files and starts over with it on a reopened port.
// `address` is where the simulated ECU listens: at 0x11 the first three start requests go
// unanswered, the fourth is the first at the second address.
struct Detection {
  const char* name;
  std::uint8_t address;
  bool answeredAfterwards;
};

class SessionEndToEndDetection : public SessionEndToEnd,
                                 public ::testing::WithParamInterface<Detection> {};

TEST_P(SessionEndToEndDetection, Type117FindsTheJanuaryEcuAndStartsOverWithIt) {
  Install(InstalledEcu{}, "0100 A\r\n", 117);
  Run(testing::KLineEcu(Script("21 01 = " + JanuaryBlock(30) + "\n"), GetParam().address));
  ASSERT_EQ(program->Selection().ecuType, 117);
  ASSERT_EQ(program->Selection().paramCount, 0) << "a detection type loads no files";
  program->StartOrStop();
  ASSERT_TRUE(AdvanceUntil([&] { return !program->Log().FileName().empty(); }));
  const std::filesystem::path detectionLog = program->Log().FileName();
  ASSERT_TRUE(AdvanceUntil([&] { return program->Selection().ecuType == 100; }, 30000));
  ASSERT_TRUE(AdvanceUntil([&] {
    return program->Engine().State().LinkActive == 1 && program->Log().FileName() != detectionLog;
  }));
  EXPECT_EQ(program->Selection().paramCount, 88);
  ASSERT_GE(program->Selection().params.size(), 1u) << "the parameter lists of type 100";
  EXPECT_EQ(program->Selection().params[0].name, "P0");
  EXPECT_EQ(shown.ecuShown, 1) << "the window shows the modes of the found type";
  EXPECT_EQ(program->Selection().profile.ecuCaption, ConfigureEcuModes(100).ecuCaption);
  EXPECT_EQ(program->Settings().ecuType, 100) << "saved at close";
  std::string digits = "6101";
  for (int k = 2; k < 30; ++k) digits += k == 10 ? "7B" : "00";
  const auto first = LogLines(detectionLog);
  EXPECT_NE(std::find(first.begin(), first.end(), " -M- " + digits), first.end())
      << "the detection answer";
  const auto second = Lines();
  ASSERT_GE(second.size(), 2u);
  EXPECT_EQ(second[1], " -I- 100_ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");

  if (GetParam().answeredAfterwards) {
    // The new session polls type 100, and its decoder takes the block: the coolant row.
    ReadParameters();
    ASSERT_TRUE(AdvanceUntil([&] { return Value(0) == "83"; }));
  }
  Stop();
}

INSTANTIATE_TEST_SUITE_P(
    , SessionEndToEndDetection,
    ::testing::Values(
        // Type117FindsTheJanuaryEcuAtTheSecondAddressAndStartsOverWithIt
        Detection{"AtTheSecondAddress", 0x11, false},
        // Type117DetectionHandsTheNextBlockToTheJanuaryDecoder
        Detection{"HandsTheNextBlockToTheJanuaryDecoder", 0x10, true}),
    [](const ::testing::TestParamInfo<Detection>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir
