// Whole sessions of the diagnostic program, without a window: the installed January ECU (type
// 100) on a scripted K-line adapter that echoes, on a manual clock.
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/program/shown_to_the_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/pressed_command.h"
#include "diagnostics/engine/session_engine.h"
#include "testing/spelled_choice.h"
#include "platform/ini_file.h"
#include "platform/number_format.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"

namespace kovir {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::FakeSerialPort;
using testing::PseudoTerminal;
using testing::ManualClock;
using testing::TempFolder;

Bytes Request(const Bytes& data) { return BuildKLineFrame(data, 0x10, 0xF1, false); }
Bytes Reply(const Bytes& data) { return BuildKLineFrame(data, 0xF1, 0x10, false); }

const Bytes StartFrame = {0x81, 0x10, 0xF1, 0x81, 0x03};
const Bytes StartAnswer = {0x83, 0xF1, 0x10, 0xC1, 0xEF, 0x8F, 0xC3};
const Bytes Request2101 = {0x82, 0x10, 0xF1, 0x21, 0x01, 0xA5};

// A full 61 01 block whose coolant byte b[10] is 0x7B: 123 - 40 = 83 degrees in row 0.
Bytes Block2101() {
  Bytes block = {0x61, 0x01};
  for (int k = 2; k < 32; ++k) block.push_back(k == 10 ? 0x7B : 0x00);
  return block;
}

// Type 100 installed with rows "P0".."P87", all polled with 21 01, and trouble code 0300; the
// port name names a terminal, for which the scripted port stands in.
class DiagnosticProgramTest : public ::testing::Test {
 protected:
  DiagnosticProgramTest() {
    std::string error;
    terminal = PseudoTerminal::Open(error);
    EXPECT_TRUE(terminal) << error;
    std::string rec;
    for (int row = 0; row < 88; ++row) {
      rec += testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                        .code = "", .unit = "", .max = 0, .min = 0,
                                        .request = "2101"});
    }
    home.Write("DATA_ECU/100.rec", rec);
    home.Write("DATA_ECU/100.err", "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n");  // "Пропуски"
    home.Write("ini/setup.ini",
               "[SETUP]\r\nCOM_NAME=" + (terminal ? terminal->SlavePath() : "") + "\r\n");
    MakeProgram();
  }

  void MakeProgram() {
    program.reset();
    program = std::make_unique<DiagnosticProgram>(
        ProgramOptions{home.Path(), home / "config/registry.ini", ',',
                       [] { return LocalDateTime{2026, 12, 13, 9, 5, 3}; }},
        ProgramPlatform{clock, clock, clock,
                        [this] {
                          auto made = std::make_unique<FakeSerialPort>(clock, clock);
                          port = made.get();
                          return made;
                        }});
    program->AttachWindow(&shown);
    port->SetEcho(true);  // the K-line adapter hears its own transmission
  }

  // The ECU answers the start frame, every time or only the first.
  void AnswerStart(bool once = false) { port->Answer(StartFrame, {StartAnswer}, 20, 0, once); }

  // The program opened on the parameter list with every row ticked, the session started and its
  // first block of values shown.
  void StartOnTheList() {
    EXPECT_TRUE(program->Open().empty());
    ASSERT_TRUE(program->Choice().Restore());
    program->Choice().TakeTicks(std::vector<bool>(88, true), false);
    program->Choice().ResetList();
    program->ShowView(ParameterView::List);
    program->StartOrStop();
    clock.AdvanceMs(1000);
  }
  std::string Value(std::size_t row) const {
    const ListGrid& list = program->Choice().List();
    return row < list.rows.size() ? list.rows[row].value : std::string();
  }
  std::size_t Count(const Bytes& frame) const {
    std::size_t count = 0;
    for (const Bytes& write : port->Writes()) count += write == frame;
    return count;
  }

  std::optional<PseudoTerminal> terminal;
  TempFolder home;
  ManualClock clock;
  FakeSerialPort* port = nullptr;
  ShownToTheUser shown;
  std::unique_ptr<DiagnosticProgram> program;
};

TEST_F(DiagnosticProgramTest, StatusBarIsToldThePortAndAdapterEverySecondAfterOpening) {
  ASSERT_TRUE(terminal);
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + terminal->SlavePath() +
                                  "\r\nTYPE_ADAPTER=1\r\n");
  clock.AdvanceMs(2000);
  EXPECT_EQ(shown.portAndAdapterShown, 0) << "nothing to tell before the settings are read";
  program->Open();
  clock.AdvanceMs(999);
  EXPECT_EQ(shown.portAndAdapterShown, 0);
  clock.AdvanceMs(1);
  EXPECT_EQ(shown.portAndAdapterShown, 1);
  EXPECT_EQ(shown.portShown, terminal->SlavePath());
  EXPECT_EQ(shown.adapterShown, "ПЛН-мини") << "the PLN adapter as the adapter dialog names it";
  clock.AdvanceMs(1000);
  EXPECT_EQ(shown.portAndAdapterShown, 2);
}

TEST_F(DiagnosticProgramTest, SessionFromTheStartRequestToValuesInTheList) {
  ASSERT_TRUE(program->Open().empty());
  program->Choice().ResetList();
  ASSERT_EQ(program->Choice().List().rows.size(), 88u);
  EXPECT_EQ(program->Choice().List().rows[0].name, "P0");
  EXPECT_EQ(Value(0), "-- -- -- --") << "no value before the first answer";

  AnswerStart();
  port->Answer(Request2101, {Reply(Block2101())}, 20);
  program->ShowView(ParameterView::List);
  program->StartOrStop();
  clock.AdvanceMs(299);
  EXPECT_TRUE(port->Writes().empty()) << "the wake-up pulse comes first";
  clock.AdvanceMs(1);
  ASSERT_EQ(port->Writes().size(), 1u);
  EXPECT_EQ(port->Writes()[0], StartFrame);
  clock.AdvanceMs(700);
  EXPECT_EQ(shown.linkStatus, "Связь с ЭБУ установлена");
  EXPECT_TRUE(shown.sessionRunning);
  EXPECT_GE(Count(Request2101), 1u);
  EXPECT_EQ(program->Engine().State().NewData, 1);
  EXPECT_EQ(Value(0), "83");
  EXPECT_GT(shown.listShown, 0);
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();

  program->StartOrStop();
  clock.AdvanceMs(3500);
  EXPECT_FALSE(port->IsOpen());
  EXPECT_EQ(program->Engine().State().LinkActive, 0);
  EXPECT_EQ(Value(0), "83") << "the list keeps the last values";
}

TEST_F(DiagnosticProgramTest, TroubleCodesAndIdentificationReachTheDisplay) {
  AnswerStart();
  port->Answer(Request({0x18, 0x00, 0xFF, 0x00}), {Reply({0x58, 0x01, 0x03, 0x00, 0xE0})}, 20);
  Bytes identification = {0x5A, 0x90};
  for (char c : std::string("XTA21700080000001")) identification.push_back(static_cast<std::uint8_t>(c));
  port->Answer(Request({0x1A, 0x90}), {Reply(identification)}, 20);
  port->Answer(Request2101, {Reply(Block2101())}, 20);  // the idle request of the main menu
  ASSERT_TRUE(program->Open().empty());
  ASSERT_TRUE(program->Shown().mainMenu) << "a run opens on the mode menu";
  program->StartOrStop();
  clock.AdvanceMs(600);
  ASSERT_EQ(program->Engine().State().LinkActive, 1);

  program->ShowTroubleCodes();
  clock.AdvanceMs(1000);
  EXPECT_EQ(program->Display().shownCodes, (std::vector<std::string>{"MSA : 0300 Пропуски"}));
  EXPECT_GT(shown.displayShown, 0);

  program->ExitOneLevel();
  program->ShowIdentification();
  clock.AdvanceMs(1000);
  EXPECT_EQ(program->Display().identification[0], "XTA21700080000001");
  EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
}

// The program's verbs set what the screen shows, and the request after an answer goes by it, by
// the pending command and by the answer (type 100, every row polled with 21 01).
TEST_F(DiagnosticProgramTest, NextRequestFollowsTheScreenTheCommandAndTheAnswer) {
  using Verbs = std::function<void(DiagnosticProgram&)>;
  const Verbs modeMenu = [](DiagnosticProgram&) {};
  const Verbs codes = [](DiagnosticProgram& p) { p.ShowTroubleCodes(); };
  const Verbs identification = [](DiagnosticProgram& p) { p.ShowIdentification(); };
  const Verbs list = [](DiagnosticProgram& p) { p.ShowView(ParameterView::List); };
  struct Case {
    const char* name;
    Verbs screen;
    std::uint8_t command;
    Bytes answer;
    const char* request;
  };
  const std::vector<Case> cases = {
      {"the mode menu asks its idle request", modeMenu, Command::None, {0x61, 0x01}, "2101"},
      {"the trouble codes are read", codes, Command::ReadCodes, {0x61, 0x01}, "18 00 FF 00"},
      {"clearing is asked for until confirmed", codes, Command::ClearCodes, {0x7F, 0x14, 0x22},
       "14 00 00"},
      {"a confirmed clearing reads the codes again", codes, Command::ClearCodes,
       {0x54, 0x00, 0x00}, "18 00 FF 00"},
      {"leaving the trouble codes brings back the idle request",
       [](DiagnosticProgram& p) {
         p.ShowTroubleCodes();
         p.ExitOneLevel();
       },
       Command::ReadCodes, {0x58, 0x00}, "2101"},
      {"the identification starts its chain", identification, Command::None, {0x61, 0x01},
       "1A 90"},
      {"the identification goes on with its chain", identification, Command::None, {0x5A, 0x90},
       "1A 91"},
      {"the list polls the ticked rows", list, Command::Parameters, {0x61, 0x01}, "2101"},
      {"the chosen actuator is set to the typed value",
       [](DiagnosticProgram& p) {
         p.ShowView(ParameterView::List);
         p.ChooseActuator("Желаемые обороты ХХ", "80");
       },
       Command::ActuatorSet, {0x61, 0x01}, "30 42 07 50"},
      {"the chosen actuator's state is asked",
       [](DiagnosticProgram& p) {
         p.ShowView(ParameterView::Gauges);  // no tick: the list is shown instead
         p.ChooseActuator("Коэффициент коррекции СО", "");
       },
       Command::ActuatorQuery, {0x61, 0x01}, "30 61 01"},
  };
  for (const Case& c : cases) {
    MakeProgram();
    ASSERT_TRUE(program->Open().empty()) << c.name;
    c.screen(*program);
    Session session;
    session.CommandState = c.command;
    // An actuator key makes its command of what the screen shows at the press.
    const Screen& shownNow = program->Shown();
    std::string refusal;
    session.Pressed = CommandOfKey(program->Selection().ecuType.Row(), c.command,
                                   shownNow.actuatorItem, shownNow.actuatorValue,
                                   shownNow.configurationChoice, NumberTextSeparator, &refusal);
    const testing::SpelledChoice next = testing::SpellFor(
        0, ChooseNextRequest(PollPlanFor(program->Shown()), session, program->Selection(),
                             ReceivedAnswer(c.answer)));
    EXPECT_EQ(next.currentRequest, std::optional<std::string>(c.request)) << c.name;
    EXPECT_TRUE(refusal.empty()) << c.name << ": " << refusal;
  }
}

// The user ECU chooser, the warning limits' colouring and the analysis report are the screen's:
// each changes by its verb and the window is told, and none of them changes what is polled.
TEST_F(DiagnosticProgramTest, ChooserColouringAndReportAreToldByTheirVerbs) {
  ASSERT_TRUE(program->Open().empty());
  const Screen opening = program->Shown();
  EXPECT_FALSE(opening.userChooser);
  EXPECT_FALSE(opening.limitColouring) << "N27 opens on \"Включить\"";
  EXPECT_FALSE(opening.analysisReport);

  int told = shown.screenShown;
  program->ShowNode(999);  // the user ECUs' node
  EXPECT_TRUE(program->Shown().userChooser);
  EXPECT_TRUE(shown.screen.userChooser);
  EXPECT_EQ(shown.screenShown, ++told);
  program->ShowNode(100);
  EXPECT_FALSE(shown.screen.userChooser);
  EXPECT_EQ(shown.screenShown, ++told);

  program->SwitchLimitColouring();
  EXPECT_TRUE(shown.screen.limitColouring);
  EXPECT_EQ(shown.screenShown, ++told);
  program->SwitchLimitColouring();
  EXPECT_FALSE(shown.screen.limitColouring);
  EXPECT_EQ(shown.screenShown, ++told);

  program->ShowView(ParameterView::Analysis);
  program->ShowAnalysisReport(true);
  EXPECT_TRUE(shown.screen.analysisReport);
  program->ShowAnalysisReport(true);
  EXPECT_TRUE(shown.screen.analysisReport) << "told again: the window may have hidden it";
  program->ShowParameters();
  EXPECT_FALSE(shown.screen.analysisReport) << "the parameters open on the analysis grid";
  EXPECT_TRUE(shown.screen.list);
}

// The ECU falls silent after one block: the pending request is repeated every 3 s, four times,
// then the start is asked for again; a minute without an answer ends the session.
TEST_F(DiagnosticProgramTest, SilentEcuGetsItsRepeatsThenTheWatchdogEndsTheSession) {
  AnswerStart(true);
  port->Answer(Request2101, {Reply(Block2101())}, 20, 0, true);
  StartOnTheList();
  ASSERT_EQ(Value(0), "83");
  const std::vector<Bytes> before = port->Writes();
  ASSERT_EQ(before.size(), 3u) << "start, the answered 21 01, the unanswered one";
  ASSERT_EQ(before[2], Request2101);

  clock.AdvanceMs(5 * 3000 + 500);
  const std::vector<Bytes> writes = port->Writes();
  ASSERT_GE(writes.size(), 8u);
  for (std::size_t i = 3; i < 7; ++i) EXPECT_EQ(writes[i], Request2101) << i;
  EXPECT_EQ(writes[7], StartFrame);
  EXPECT_EQ(program->Engine().State().LinkActive, 1);

  clock.AdvanceMs(60000);
  EXPECT_EQ(program->Engine().State().LinkActive, 0);
  EXPECT_FALSE(port->IsOpen());
  EXPECT_FALSE(shown.sessionRunning);
  EXPECT_EQ(shown.linkStatus, "Нет ответа от ЭБУ");
  EXPECT_EQ(shown.linkDownShown, 1);
  EXPECT_EQ(Value(0), "83") << "the list keeps the last values";
}

TEST_F(DiagnosticProgramTest, RecordingTakesASampleEveryPresentationTick) {
  AnswerStart();
  port->Answer(Request2101, {Reply(Block2101())}, 20);
  StartOnTheList();
  ASSERT_EQ(Value(0), "83");
  program->Recorder().Start();
  ASSERT_TRUE(program->Recorder().Recording().RecordingActive);
  EXPECT_EQ(shown.recordingShown, 1);
  clock.AdvanceMs(1000);
  EXPECT_EQ(program->Recorder().Recording().RecordSampleCount, 4);
  const std::string text = TempFolder::Read(home / RecordingTextFileName);
  EXPECT_NE(text.find(";P0;P1;"), std::string::npos) << text.substr(0, 40);

  program->Recorder().Stop();
  EXPECT_FALSE(program->Recorder().Recording().RecordingActive);
  clock.AdvanceMs(1000);
  EXPECT_EQ(program->Recorder().Recording().RecordSampleCount, 4);
}

TEST_F(DiagnosticProgramTest, ClosingSavesTheSettingsOnce) {
  ASSERT_TRUE(program->Open().empty());
  const std::string port = terminal ? terminal->SlavePath() : "";
  // "Выбор адаптера": the ELM327 on the same port.
  AdapterChoice choice = program->Files().StoredAdapterChoice();
  choice.adapterType = AdapterKind::Elm327;
  ASSERT_EQ(program->ChooseAdapter(false, port, choice), std::nullopt);
  EXPECT_EQ(program->Close(), std::nullopt);
  const IniFile setupIni(home / "ini/setup.ini");
  EXPECT_EQ(setupIni.ReadString("SETUP", "COM_NAME", ""), terminal ? terminal->SlavePath() : "");
  EXPECT_EQ(setupIni.ReadInteger("SETUP", "TYPE_BLOK", -1), 100);
  EXPECT_EQ(setupIni.ReadInteger("SETUP", "TYPE_ADAPTER", -1), 2);

  choice.adapterType = AdapterKind::Pln;
  ASSERT_EQ(program->ChooseAdapter(false, port, choice), std::nullopt);
  EXPECT_EQ(program->Close(), std::nullopt);
  EXPECT_EQ(IniFile(home / "ini/setup.ini").ReadInteger("SETUP", "TYPE_ADAPTER", -1), 2)
      << "saved at the first close only";
}

}  // namespace
}  // namespace kovir
