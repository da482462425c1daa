// Whole sessions of the diagnostic program, without a window: the installed January ECU (type
// 100) on a scripted K-line adapter that echoes, on a manual clock.
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/program/port_refusal.h"
#include "diagnostics/program/shown_to_the_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "diagnostics/engine/adapter_kind.h"
#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/kline_frame.h"
#include "diagnostics/engine/pressed_command.h"
#include "diagnostics/engine/request_forms.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/views/big_values.h"
#include "testing/spelled_choice.h"
#include "platform/ini_file.h"
#include "platform/number_format.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/command_answers.h"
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

// "СБРОС" is taken only once the codes panel's visit has listed the ECU's answer to its read (an
// answer without codes too), whichever way the panel was reached: the mode menu's key, or the
// menu's "Чтение ошибок" beside the configuration. The ECU answers its idle request 800 ms late
// and the codes in two pieces 200 ms apart. Pressed before the visit's first codes answer, or
// while that answer comes, the key writes nothing to the ECU; pressed once the codes are listed,
// 14 00 00 goes out once, after the visit's 18 00 FF 00.
TEST_F(DiagnosticProgramTest, ClearKeyIsTakenOnlyOnceTheVisitsCodesAreListed) {
  enum class Way { ModeMenuKey, MenuBesideTheConfiguration };
  enum class Press { BeforeTheFirstCodesAnswer, WhileTheCodesAnswerComes, OnceListed };
  const Bytes codesRead = Request({0x18, 0x00, 0xFF, 0x00});
  const Bytes clear = Request({0x14, 0x00, 0x00});
  const Bytes misfire = Reply({0x58, 0x01, 0x03, 0x00, 0xE0});
  const Bytes none = Reply({0x58, 0x00});
  struct Timing {
    const char* name;
    Press press;
    Bytes codesAnswer;
    std::vector<std::string> listed;
    bool carriedOut;
  };
  const std::vector<Timing> timings = {
      {"pressed before the visit's first codes answer", Press::BeforeTheFirstCodesAnswer, misfire,
       {"MSA : 0300 Пропуски"}, false},
      {"pressed while the codes answer comes", Press::WhileTheCodesAnswerComes, misfire,
       {"MSA : 0300 Пропуски"}, false},
      {"pressed once the codes are listed", Press::OnceListed, misfire, {"MSA : 0300 Пропуски"},
       true},
      {"pressed once an answer without codes is listed", Press::OnceListed, none,
       {" Ошибки не обнаружены"}, true},
  };
  const auto writesOf = [this](const Bytes& frame, std::size_t from = 0) {
    const std::vector<Bytes> writes = port->Writes();
    std::vector<std::size_t> at;
    for (std::size_t k = from; k < writes.size(); ++k) {
      if (writes[k] == frame) at.push_back(k);
    }
    return at;
  };
  // The clock moves on until `done`, 10 ms at a time, at most 5 s.
  const auto advanceUntil = [this](const std::function<bool()>& done) {
    for (int waited = 0; waited < 5000 && !done(); waited += 10) clock.AdvanceMs(10);
    return done();
  };
  for (const Way way : {Way::ModeMenuKey, Way::MenuBesideTheConfiguration}) {
    for (const Timing& t : timings) {
      SCOPED_TRACE(std::string(way == Way::ModeMenuKey ? "the mode menu's key, "
                                                       : "the menu beside the configuration, ") +
                   t.name);
      MakeProgram();
      AnswerStart();
      port->Answer(Request2101, {Reply(Block2101())}, 800);
      // The codes' frame in two pieces: its header and first data bytes, then the rest.
      port->Answer(codesRead,
                   {Bytes(t.codesAnswer.begin(), t.codesAnswer.begin() + 5),
                    Bytes(t.codesAnswer.begin() + 5, t.codesAnswer.end())},
                   20, 200);
      port->Answer(clear, {Reply({0x54, 0x00, 0x00})}, 20);
      ASSERT_TRUE(program->Open().empty());
      program->StartOrStop();
      ASSERT_TRUE(advanceUntil([&] { return writesOf(Request2101).size() >= 2; }));
      if (way == Way::MenuBesideTheConfiguration) program->ShowConfiguration();
      // The key, 50 ms after an idle request went out: its answer comes 750 ms after the key.
      const std::size_t polls = writesOf(Request2101).size();
      ASSERT_TRUE(advanceUntil([&] { return writesOf(Request2101).size() > polls; }));
      clock.AdvanceMs(50);
      const std::size_t visit = port->Writes().size();
      program->ShowTroubleCodes();
      switch (t.press) {
        case Press::BeforeTheFirstCodesAnswer:
          clock.AdvanceMs(100);
          ASSERT_TRUE(writesOf(codesRead, visit).empty());
          break;
        case Press::WhileTheCodesAnswerComes:
          ASSERT_TRUE(advanceUntil([&] { return !writesOf(codesRead, visit).empty(); }));
          clock.AdvanceMs(100);  // its first piece is in, the second 120 ms away
          ASSERT_TRUE(program->Display().shownCodes.empty());
          break;
        case Press::OnceListed:
          ASSERT_TRUE(advanceUntil([&] { return program->Display().shownCodes == t.listed; }))
              << "the codes are never shown";
          ASSERT_FALSE(writesOf(codesRead, visit).empty());
          break;
      }
      EXPECT_EQ(program->KeyWritesForTheChoice(Command::ClearCodes), t.carriedOut);
      program->PostCommand(Command::ClearCodes);
      for (int ms = 0; ms < 6000; ms += 10) clock.AdvanceMs(10);
      const std::vector<std::size_t> clears = writesOf(clear, visit);
      if (t.carriedOut) {
        ASSERT_EQ(clears.size(), 1u);
        const std::vector<std::size_t> reads = writesOf(codesRead, visit);
        ASSERT_FALSE(reads.empty());
        EXPECT_LT(reads.front(), clears.front()) << "the visit's codes were read first";
      } else {
        EXPECT_TRUE(clears.empty()) << "cleared " << clears.size() << " times";
      }
      EXPECT_EQ(program->Display().shownCodes, t.listed);
      EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
      // The session ends, and every answer the port has on its way comes, before the next case
      // makes its own port.
      program->StartOrStop();
      clock.AdvanceMs(4000);
    }
  }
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

  // Each repeat's answer time runs from its write, 200 ms after the time-out that chose it.
  clock.AdvanceMs(5 * 3200 + 500);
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

// The session's refusals of its port (not found at the start, the adapter lost) are told as
// such, and the window is told to close them once "Выбор адаптера" puts a port in force; the
// session's other messages are no refusal of the port.
TEST_F(DiagnosticProgramTest, PortRefusalsAreToldAsSuchAndGoOnceAPortIsTaken) {
  ASSERT_TRUE(terminal);
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=ttyKOVIRNONE\r\n");
  MakeProgram();
  ASSERT_TRUE(program->Open().empty());
  program->StartOrStop();
  clock.AdvanceMs(100);
  EXPECT_EQ(shown.portRefusals, std::vector<std::string>{"Порт не найден\n/dev/ttyKOVIRNONE"});
  EXPECT_EQ(shown.errors, shown.portRefusals);
  EXPECT_EQ(shown.portRefusalsClosed, 0);

  // A port refused in the dialog changes nothing in force: its own box tells it.
  AdapterChoice choice = program->Files().StoredAdapterChoice();
  ASSERT_NE(program->ChooseAdapter(true, "ttyKOVIRNONE2", choice), std::nullopt);
  EXPECT_EQ(shown.portRefusalsClosed, 0);
  ASSERT_EQ(program->ChooseAdapter(true, terminal->SlavePath(), choice), std::nullopt);
  EXPECT_EQ(shown.portRefusalsClosed, 1);

  // The adapter lost in a session on the new port: a refusal of that port.
  AnswerStart();
  program->StartOrStop();
  clock.AdvanceMs(1000);
  ASSERT_EQ(program->Engine().State().LinkActive, 1);
  port->Disconnect("Адаптер отключен");
  for (int ms = 0; ms < 3000; ms += 10) clock.AdvanceMs(10);
  ASSERT_EQ(shown.portRefusals.size(), 2u);
  EXPECT_EQ(shown.portRefusals[1], "Адаптер отключен\n" + terminal->SlavePath());

  // No port at all is no refusal of one.
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=\r\n");
  MakeProgram();
  shown.errors.clear();
  shown.portRefusals.clear();
  ASSERT_TRUE(program->Open().empty());
  program->StartOrStop();
  clock.AdvanceMs(100);
  EXPECT_EQ(shown.errors.size(), 1u);
  EXPECT_TRUE(shown.portRefusals.empty());
}

// Which messages refuse the port in force: the reason, then the device its name gives on the
// second line, whatever follows.
TEST(PortRefusal, NamesTheDeviceOfThePortOnItsSecondLine) {
  struct Case {
    std::string message;
    std::string portName;
    bool refuses;
  };
  const std::vector<Case> cases = {
      {"Порт не найден\n/dev/ttyUSB0", "ttyUSB0", true},
      {"Порт не найден\n/dev/ttyUSB0", "/dev/ttyUSB0", true},
      {"Устройство занято\n/dev/pts/3", "pts/3", true},
      {"Адаптер отключен\n/dev/ttyUSB0\nЗапись параметров остановлена", "ttyUSB0", true},
      {"Порт не найден\n/dev/ttyUSB0", "ttyUSB1", false},
      {"Порт не найден\n/dev/ttyUSB0", "", false},
      {"Порт не найден", "ttyUSB0", false},
      {"\n/dev/ttyUSB0", "ttyUSB0", false},
      {"Файл не найден\n/opt/kovir/USER_ECU/0.dt", "ttyUSB0", false},
      {"Ошибка\n/dev/ttyUSB0x", "ttyUSB0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusesThePort(c.message, c.portName), c.refuses) << c.message << " / " << c.portName;
  }
}

// An ECU that the test steers, for the installed type, behind an adapter: it answers each request
// (a command as the protocol and the type's decoder give its answer, testing::CommandAnswer; any
// other its service + 0x40 and the request's bytes after the service; block 01 for 21 01), unless it
// is silent, the line loses the answer, or it refuses the command; it keeps the requests it
// heard. The line may also bring noise around what it passes on, and answers late.
class SteeredEcu {
 public:
  virtual ~SteeredEcu() = default;

  // The type of the ECU: its commands are answered as its decoder reads the answers
  // (testing::CommandAnswer), with the routine's state byte and status byte given here (a
  // negative status: none).
  std::int32_t ecuType = 0;
  std::uint8_t routineState = 0;
  int routineStatus = -1;
  bool silent = false;
  bool silentFromNextCommand = false;  // falls silent as it hears the next command
  int commandAnswersToLose = 0;        // the answers to the next commands the line loses
  int commandsToRefuse = 0;            // the next commands refused with 7F <service> 22
  int pollAnswersToLose = 0;           // the answers to the next requests that are no command
  // The next request that is no command is answered "response pending" (7F <service> 78) at
  // once, and its answer comes this long after.
  std::uint32_t pendingNextPollMs = 0;
  // The same for the next command: "response pending" at once, its answer this long after.
  std::uint32_t pendingNextCommandMs = 0;
  // An ECU slower to answer a command: its answer comes this long after the write (0: as usual),
  // or, for the requests named here, after theirs.
  std::uint32_t commandAnswerDelayMs = 0;
  std::map<Bytes, std::uint32_t> answerDelays;
  // Of the answers that go out, the share (in percent) with noise around them, and the share
  // that comes late: after the tester's answer time-out, in the send wait of its next request,
  // or held back by the adapter and passed on with the next exchange.
  int noisePercent = 0;
  int latePercent = 0;
  // Of the commands heard, the share (in percent) the ECU answers slower than the tester's answer
  // time-out: 3.3-6 s after the write, every write it heard (a repeat gets an answer of its own).
  int slowCommandPercent = 0;
  // Every answer, however late its delay makes it (answerDelays), goes out behind the answers of
  // the requests heard before it, as an ECU busy with one request at a time gives them; else only
  // a slow command's (slowCommandPercent) holds the later ones back. A lost answer holds nothing.
  bool answersInTheOrderAsked = false;
  // Of the answers that go out, the share (in percent) behind what other stations put on the
  // line (K-line): a frame to the tester from another address, one for another station, a false
  // start to the tester whose sum fits with the answer's head. They count as answers behind noise.
  int otherStationsPercent = 0;
  std::uint8_t coolantByte = 0x7B;  // block 01's b[10]: row 0 is b[10] - 40 degrees
  // Each command heard, before it is answered, and each one the ECU carried out: its positive
  // answer reached the tester while the command was the request in flight (one that comes after
  // the tester wrote another request is lost to it, as a lost answer is).
  std::function<void(const Bytes&)> commandHeard;
  std::function<void(const Bytes&)> carriedOut;
  // A command the ECU carried out whose positive answer reached the tester late, in order before
  // the exchange of the request the tester wrote after it (an adapter that held it back).
  std::function<void(const Bytes&)> carriedOutLate;
  // Every answer of the ECU as it reaches the tester, whenever it comes, and whether it is positive.
  std::function<void(const Bytes&, bool)> answerArrived;
  // Every request heard, before it is answered.
  std::function<void(const Bytes&)> requestHeard;
  // On the K-line: each frame written, before its echo comes back (a message delivered here reaches
  // the tester between the write and its echo).
  std::function<void()> beforeEcho;
  // Messages that reach the port right behind the next answer to a request that is no command, in
  // the same read (a command's slow answer, the ECU's second word): on the K-line each a frame of
  // its own, through an ELM327 each a line of its own in that exchange, before its prompt.
  std::vector<Bytes> behindNextPollAnswer;
  // Whether the request being heard is a command of the tester's, where its bytes alone do not
  // say (a configuration read whose request the poll sends too, a routine the poll runs);
  // unset, the bytes say it.
  std::function<bool(const Bytes&)> writtenAsCommand;
  // The ECU's whole answer to a request, where it gives more than the request's bytes back.
  std::map<Bytes, Bytes> replies;
  std::vector<Bytes> heard;  // the data of every request, in order
  // Answers that came behind noise, in time (not late), and those of them the tester did not
  // take: it went on only after its answer time-out.
  std::size_t answersBehindNoise = 0;
  std::size_t answersLostToNoise = 0;
  std::size_t lateAnswers = 0;
  std::string firstLoss;  // the story up to the first answer lost to noise

  // The last requests heard and answers passed on, with their times: a failure's story.
  std::string Story() const {
    std::string story;
    for (std::size_t k = story_.size() > 16 ? story_.size() - 16 : 0; k < story_.size(); ++k) {
      story += "\n  " + story_[k];
    }
    return story;
  }

  void Pressed(const std::string& what) { Note("pressed " + what); }
  // Which request heard (its place in `heard`) the answer passed on last answers: answerArrived
  // may ask. The K-line ECU and the PLN adapter say it; nothing before the first.
  std::optional<std::size_t> ArrivedIndex() const { return arrivedIndex_; }
  // A message of the ECU reaches the tester now, whatever was asked (a late answer the test
  // places at a moment of its choosing), as the adapter passes it on.
  virtual void DeliverMessage(const Bytes& message) = 0;

  std::size_t Heard(const Bytes& data) const {
    return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), data));
  }
  // The commands heard (what a user's key sends: actuators, routines, writes, resets).
  static bool IsCommand(const Bytes& data) {
    return !data.empty() && (data[0] == 0x30 || data[0] == 0x2F || data[0] == 0x31 ||
                             data[0] == 0x3B || data[0] == 0x2E || data[0] == 0x11 ||
                             data[0] == 0x14);
  }
  std::vector<Bytes> CommandsHeard() const {
    std::vector<Bytes> commands;
    for (const Bytes& data : heard) {
      if (IsCommand(data)) commands.push_back(data);
    }
    return commands;
  }

 protected:
  explicit SteeredEcu(ManualClock& clock) : clock_(clock) {}

  // The ECU hears a request's data: the reply it gives (none: silent, or the answer lost), and
  // whether it is positive.
  std::optional<Bytes> Answer(const Bytes& data, bool& positive) {
    // A noisy answer after which the tester waited out its time-out was lost to the noise.
    if (noisyAnswerAt_ && clock_.TickCount() - *noisyAnswerAt_ >= 2000) {
      if (++answersLostToNoise == 1) firstLoss = Story();
    }
    noisyAnswerAt_.reset();
    const bool command = writtenAsCommand ? writtenAsCommand(data) : IsCommand(data);
    heard.push_back(data);
    heardAsCommand_.push_back(command);
    heardAtMs_.push_back(clock_.TickCount());
    Note("heard " + HexBytes(data));
    if (requestHeard) requestHeard(data);
    if (command && commandHeard) commandHeard(data);
    if (silentFromNextCommand && command) {
      silentFromNextCommand = false;
      silent = true;
    }
    if (silent) return std::nullopt;
    if (data.empty()) return std::nullopt;  // a frame without a request asks nothing
    Bytes reply;
    positive = true;
    if (data == Bytes{0x81}) {
      reply = {0xC1, 0xEF, 0x8F};
    } else if (data == Bytes{0x21, 0x01}) {
      reply = Block2101();
      reply[10] = coolantByte;
    } else if (command && commandsToRefuse > 0) {
      --commandsToRefuse;
      reply = {0x7F, data[0], 0x22};
      positive = false;
    } else if (const auto given = replies.find(data); given != replies.end()) {
      reply = given->second;
    } else if (command) {
      // A command's answer is what its service carries back and the ECU's own report.
      reply = testing::CommandAnswer(ecuType, data, routineState, routineStatus);
    } else {
      reply = data;
      reply[0] = static_cast<std::uint8_t>(data[0] + 0x40);
    }
    if (command && commandAnswersToLose > 0) {
      --commandAnswersToLose;
      return std::nullopt;
    }
    if (!command && pollAnswersToLose > 0) {
      --pollAnswersToLose;
      return std::nullopt;
    }
    return reply;
  }
  // The answer to `request` reaches the tester now.
  void Arrived(const Bytes& request, bool positive, bool noisy, bool late) {
    if (answerArrived) answerArrived(request, positive);
    Note(std::string("the answer to ") + HexBytes(request) + (positive ? "" : " (negative)") +
         (noisy ? " behind noise" : "") + (late ? " late" : "") + " arrived");
    if (positive && carriedOut && !heard.empty() && heard.back() == request &&
        heardAsCommand_.back()) {
      carriedOut(request);
    }
    if (!heard.empty() && heard.back() == request) answered_.insert(heard.size() - 1);
    // Only an answer to the request in flight is the tester's to take; a refusal that the order
    // asked gives to an earlier write of its service, still owed an answer, the tester leaves on
    // purpose.
    if (noisy && !late && !heard.empty() && heard.back() == request &&
        (positive || !RefusalMayBeAnEarlierWrites(request))) {
      ++answersBehindNoise;
      noisyAnswerAt_ = clock_.TickCount();
    }
    if (late) ++lateAnswers;
  }
  // A late answer that the request's next write overtook is not passed on: the ECU answers
  // the newer one (the two could not be told apart on the line).
  bool OvertakenLate(std::size_t index, const Bytes& request) {
    if (std::find(heard.begin() + static_cast<std::ptrdiff_t>(index) + 1, heard.end(),
                  request) == heard.end()) {
      return false;
    }
    Note("the late answer to " + HexBytes(request) + " overtaken by its next write");
    return true;
  }
  // How long the ECU asks to wait before its answer to `data`: nothing unless it is the next
  // request that is no command after pendingNextPollMs was set.
  std::uint32_t PendingBefore(const Bytes& data) {
    std::uint32_t& next = heardAsCommand_.back() ? pendingNextCommandMs : pendingNextPollMs;
    if (next == 0) return 0;
    Note("response pending for " + HexBytes(data));
    return std::exchange(next, 0);
  }
  // How long after the write the answer to the request heard last comes.
  std::uint32_t AnswerDelay(std::uint32_t usualMs) const {
    if (const auto own = answerDelays.find(heard.back()); own != answerDelays.end()) {
      return own->second;
    }
    return heardAsCommand_.back() && commandAnswerDelayMs > 0 ? commandAnswerDelayMs : usualMs;
  }
  bool Chance(int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random_) < percent;
  }
  std::uint32_t Between(std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random_);
  }
  // When a late answer comes: after the answer time-out, while the repeat waits its send wait,
  // after the repeat is written, or in the send wait of the request after it.
  std::uint32_t LateDelay() { return Between(3000, 3700); }

  void Note(std::string event) {
    story_.push_back(std::to_string(clock_.TickCount()) + " ms: " + std::move(event));
  }

  // The answer of a command slower than the answer time-out, when this one is to be (the share
  // drawn only where some are).
  bool SlowCommandAnswer() {
    return slowCommandPercent > 0 && heardAsCommand_.back() && Chance(slowCommandPercent);
  }
  // The ECU answers in the order it was asked: the answer of a request heard while a slower
  // answer of an earlier one is still to come goes out right behind that one. When the answer
  // due `atMs` from now goes out.
  std::uint32_t InTheOrderAsked(std::uint32_t atMs, bool slow) {
    const std::uint32_t now = clock_.TickCount();
    if (slowerAnswerAt_ && static_cast<std::int32_t>(*slowerAnswerAt_ - (now + atMs)) >= 0) {
      Note("its answer waits behind the slower one");
      atMs = *slowerAnswerAt_ - now + 1;
      slowerAnswerAt_ = now + atMs;
    }
    if (slow || answersInTheOrderAsked) slowerAnswerAt_ = now + atMs;
    return atMs;
  }

  // Whether a request of the same service and other bytes, a poll's or a command's, was heard within
  // the time its answer can come (35.5 s) before the request heard last, its answer never arrived,
  // and the tester may still take a message for it by the order asked: no later request answered
  // in its place since.
  bool RefusalMayBeAnEarlierWrites(const Bytes& request) const {
    for (std::size_t k = 0; k + 1 < heard.size(); ++k) {
      if (!answered_.contains(k) && heard[k] != request &&
          !heard[k].empty() && !request.empty() && heard[k][0] == request[0] &&
          heardAtMs_.back() - heardAtMs_[k] <= 35500 && !PassedSince(k)) {
        return true;
      }
    }
    return false;
  }
  // Whether a request heard after the one at `k` (before the one heard last) was answered in its
  // place: the ECU answers in the order asked, so the one at `k` was answered before it or never.
  bool PassedSince(std::size_t k) const {
    for (std::size_t j = k + 1; j + 1 < heard.size(); ++j) {
      if (answered_.contains(j)) return true;
    }
    return false;
  }

  ManualClock& clock_;
  std::optional<std::size_t> arrivedIndex_;
  std::vector<bool> heardAsCommand_;  // beside `heard`: whether each was a command
  std::vector<std::uint32_t> heardAtMs_;  // beside `heard`: when each was heard
  std::set<std::size_t> answered_;        // the places in `heard` whose answer arrived
  std::vector<std::string> story_;
  std::mt19937 random_{1998};
  std::optional<std::uint32_t> noisyAnswerAt_;
  std::optional<std::uint32_t> slowerAnswerAt_;  // the last answer held behind a slow one
};

// The ECU on a K-line adapter that hears its own transmission: each write comes back as its
// echo, and the answer 25 ms after it. Noise bursts of 1-40 bytes, starting with a byte that
// could be a frame's format byte (80-BF), one that cannot (C0-FF) or a low one, and never holding
// the tester's address F1, come before the echo, between the echo and the answer, and after it.
class SteeredKLineEcu : public SteeredEcu {
 public:
  // Block 01 of another station: b[10] 0xD2, 170 degrees in row 0, a value the ECU never sends.
  static constexpr std::uint8_t OtherStationsCoolant = 0xD2;

  SteeredKLineEcu(FakeSerialPort& port, ManualClock& clock, std::int32_t type)
      : SteeredEcu(clock), port_(port), address_(GetEcuKLineAddress(type)) {
    port_.SetEcho(false);  // the line's echo is this ECU's, so that noise may come before it
    port_.DuringWrite([this](std::span<const std::uint8_t> frame) { Hear(frame); });
  }
  ~SteeredKLineEcu() override {
    port_.DuringWrite(nullptr);
    port_.SetEcho(true);
  }
  SteeredKLineEcu(const SteeredKLineEcu&) = delete;
  SteeredKLineEcu& operator=(const SteeredKLineEcu&) = delete;
  void DeliverMessage(const Bytes& message) override {
    Note("delivered " + HexBytes(message));
    port_.Receive(BuildKLineFrame(message, 0xF1, address_, false));
  }

 private:
  Bytes Noise() {
    Bytes noise;
    const std::uint32_t kind = Between(0, 2);
    noise.push_back(static_cast<std::uint8_t>(kind == 0   ? Between(0x80, 0xBF)
                                              : kind == 1 ? Between(0xC0, 0xFF)
                                                          : Between(0x00, 0x7F)));
    for (std::uint32_t n = Between(1, 40); noise.size() < n;) {
      const auto byte = static_cast<std::uint8_t>(Between(0x00, 0xFF));
      if (byte != 0xF1) noise.push_back(byte);
    }
    return noise;
  }
  // What another station puts on the line just before an answer: a frame to the tester from
  // another address with its block 01, the same frame for another station, or the head of a
  // "frame" to the tester from another address whose sum fits with the answer's first three
  // bytes (82 F1 29 before 83 F1 10).
  Bytes OtherStationsFrame(const Bytes& answer) {
    Bytes block = Block2101();
    block[10] = OtherStationsCoolant;
    const std::uint32_t kind = Between(0, 2);
    const auto other = static_cast<std::uint8_t>(answer[2] - 0x82 - 0xF1 - answer[0] - answer[1]);
    if (kind == 2 && other != address_) return {0x82, 0xF1, other};
    return kind == 1 ? BuildKLineFrame(block, 0x33, address_, false)
                     : BuildKLineFrame(block, 0xF1, 0x33, false);
  }
  void Hear(std::span<const std::uint8_t> frame) {
    if (beforeEcho) beforeEcho();
    Bytes echo = Chance(noisePercent) ? Noise() : Bytes{};
    echo.insert(echo.end(), frame.begin(), frame.end());
    port_.Receive(echo);
    // The tester's frames: format byte 80 + length (or 80 and a length byte), target, source.
    if (frame.size() < 4 || (frame[0] & 0xC0) != 0x80 || frame[1] != address_) return;
    std::size_t length = frame[0] & 0x3F;
    std::size_t start = 3;
    if (length == 0) {
      length = frame[3];
      start = 4;
    }
    if (frame.size() < start + length + 1) return;
    const Bytes data(frame.begin() + static_cast<std::ptrdiff_t>(start),
                     frame.begin() + static_cast<std::ptrdiff_t>(start + length));
    bool positive = false;
    const std::optional<Bytes> reply = Answer(data, positive);
    if (!reply) return;
    const Bytes answer = BuildKLineFrame(*reply, 0xF1, address_, false);
    const std::uint32_t pendingMs = PendingBefore(data);
    if (pendingMs > 0) {
      const Bytes wait = BuildKLineFrame(Bytes{0x7F, data[0], 0x78}, 0xF1, address_, false);
      clock_.Defer(25, [this, wait] { port_.Receive(wait); });
    }
    const bool late = Chance(latePercent);
    const bool slow = !late && SlowCommandAnswer();
    if (slow) Note("the ECU answers " + HexBytes(data) + " slower than the time-out");
    const std::uint32_t at = InTheOrderAsked(
        (late ? LateDelay() : slow ? Between(3300, 6000) : AnswerDelay(25)) + pendingMs, slow);
    bool noisy = Chance(noisePercent);
    Bytes before = noisy ? Noise() : Bytes{};
    const Bytes after = Chance(noisePercent) ? Noise() : Bytes{};
    if (otherStationsPercent > 0 && Chance(otherStationsPercent)) {
      const Bytes frame = OtherStationsFrame(answer);
      before.insert(before.end(), frame.begin(), frame.end());
      noisy = true;
    }
    // Noise before the answer comes with it, or in a read of its own just before it.
    if (!before.empty() && Chance(50)) {
      clock_.Defer(at - 3, [this, before] { port_.Receive(before); });
      before.clear();
    }
    const std::size_t index = heard.size() - 1;
    const bool poll = !IsCommand(data);
    clock_.Defer(at, [this, index, data, positive, noisy, late, before, answer, after, poll] {
      if (late && OvertakenLate(index, data)) return;
      Bytes bytes = before;
      bytes.insert(bytes.end(), answer.begin(), answer.end());
      bytes.insert(bytes.end(), after.begin(), after.end());
      if (poll) {
        for (const Bytes& message : std::exchange(behindNextPollAnswer, {})) {
          Note("behind it: " + HexBytes(message));
          const Bytes frame = BuildKLineFrame(message, 0xF1, address_, false);
          bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
      }
      port_.Receive(bytes);
      arrivedIndex_ = index;
      Arrived(data, positive, noisy, late);
    });
  }

  FakeSerialPort& port_;
  std::uint8_t address_;
};

// The ECU behind an ELM327 (echo on, headers off), as the chip passes it on: the echo of each
// request at once, each message of the ECU on a line of its own, then the prompt; "NO DATA" when
// the ECU says nothing; a "response pending" line now and then before a command's answer. Noise
// lines (characters that are no hexadecimal digit) come before the echo, between the lines and
// after the answer; a late exchange is passed on after the tester's answer time-out, or held
// back and passed on with the next one in one read.
class SteeredElmChip : public SteeredEcu {
 public:
  SteeredElmChip(FakeSerialPort& port, ManualClock& clock) : SteeredEcu(clock), port_(port) {
    port_.SetEcho(false);
    port_.DuringWrite([this](std::span<const std::uint8_t> written) { Hear(written); });
  }
  ~SteeredElmChip() override {
    port_.DuringWrite(nullptr);
    port_.SetEcho(true);
  }
  SteeredElmChip(const SteeredElmChip&) = delete;
  SteeredElmChip& operator=(const SteeredElmChip&) = delete;
  // (An exchange of its own: the message's line and the prompt.)
  void DeliverMessage(const Bytes& message) override {
    Note("delivered " + HexBytes(message));
    Deliver(HexBytes(message) + "\r\r>", nullptr);
  }

  // The adapter's link stops passing bytes both ways (a wireless adapter whose link drops): what
  // the tester writes meanwhile reaches the chip, and so the ECU, only when the link wakes, and
  // what the chip had to pass on waits with it.
  void StallLink() {
    Note("the adapter's link stalls");
    linkStalled_ = true;
  }
  // The link stalls once the next request has reached the chip: its exchange is owed.
  void StallAtNextWrite() { stallAtNextWrite_ = true; }
  // The link stalls right after it has passed on the next prompt, the chip idle (what the tester
  // writes next waits in the link, its echo owed), and wakes `wakeAfterMs` later.
  void StallAfterNextPrompt(std::uint32_t wakeAfterMs) { stallAfterPromptWakeMs_ = wakeAfterMs; }
  // At the wake the lines the link held reach the chip in one burst. A chip that echoes every line
  // that waited first and then answers them in turn, each answer without its echo (as the
  // project's own stand-in does); or one that each next line's characters stop while it is busy
  // with the line before: the ECU has heard that line, and the chip says "STOPPED" in place of its
  // answer (only the last line is answered).
  bool echoFirstAtWake = false;
  bool interruptedAtWake = false;
  void WakeLink() {
    if (!linkStalled_) return;
    Note("the adapter's link wakes");
    linkStalled_ = false;
    std::string text;
    std::vector<std::function<void()>> arrivals;
    for (auto& [held, then] : heldOutput_) {
      text += held;
      if (then) arrivals.push_back(std::move(then));
    }
    heldOutput_.clear();
    if (!text.empty()) port_.ReceiveText(text);
    for (const auto& arrived : arrivals) arrived();
    hearingHeldWrites_ = true;
    const std::vector<std::vector<std::uint8_t>> held = std::exchange(heldWrites_, {});
    if (echoFirstAtWake && !held.empty()) {
      std::string echoes;
      for (const std::vector<std::uint8_t>& written : held) {
        std::string line(written.begin(), written.end());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        echoes += line + "\r";
      }
      Note("the chip echoes every line that waited");
      port_.ReceiveText(echoes);
      omitEcho_ = true;
    }
    for (std::size_t k = 0; k < held.size(); ++k) {
      interruptNext_ = interruptedAtWake && k + 1 < held.size();
      Hear(held[k]);
    }
    omitEcho_ = false;
    interruptNext_ = false;
    hearingHeldWrites_ = false;
  }
  bool LinkStalled() const { return linkStalled_; }
  // The commands the tester wrote into the stalled link.
  std::size_t commandsWrittenIntoStall = 0;
  // Each command written into the stalled link, as it is written.
  std::function<void(const Bytes&)> writtenIntoStall;
  // The ECU is hearing what the tester wrote into the link while it was stalled, now it wakes.
  bool HearingHeldWrites() const { return hearingHeldWrites_; }

  // The adapter stalls (a USB or Bluetooth hold-up): the requests written meanwhile reach the
  // ECU, and their exchanges queue up in the chip.
  bool stalled = false;
  std::vector<std::string> queued;  // the requests' texts, in order
  // The stall ends: every queued exchange is passed on in one read (or each in a read of its own,
  // a millisecond apart), each request with its usual answer, block 01 with b[10] at
  // `olderCoolant` in all but the newest, which has `newestCoolant`.
  void EndStall(std::uint8_t olderCoolant, std::uint8_t newestCoolant,
                bool readPerExchange = false) {
    stalled = false;
    std::size_t newest = queued.size();
    for (std::size_t k = 0; k < queued.size(); ++k) {
      if (queued[k] == "2101") newest = k;
    }
    std::string burst;
    for (std::size_t k = 0; k < queued.size(); ++k) {
      Bytes block = Block2101();
      block[10] = k == newest ? newestCoolant : olderCoolant;
      const std::string answer = queued[k] == "2101" ? HexBytes(block)
                                 : queued[k] == "81" ? "C1EF8F"
                                                     : "NO DATA";
      const std::string exchange = queued[k] + "\r" + answer + "\r\r>";
      if (readPerExchange) {
        Pass(static_cast<std::uint32_t>(k), exchange);
      } else {
        burst += exchange;
      }
    }
    queued.clear();
    if (!readPerExchange) port_.ReceiveText(burst);
  }

 private:
  std::string NoiseLine() {
    static constexpr std::string_view Characters = "GHIJKLMNPQRSTUVWXYZ#$%&*+-=/_~";
    std::string line;
    for (std::uint32_t n = Between(1, 20); line.size() < n;) {
      line += Characters[Between(0, static_cast<std::uint32_t>(Characters.size() - 1))];
    }
    return line + "\r";
  }
  static int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  void Pass(std::uint32_t delayMs, std::string text, std::function<void()> then = nullptr) {
    clock_.Defer(delayMs, [this, text = std::move(text), then = std::move(then)]() mutable {
      Deliver(std::move(text), std::move(then));
    });
  }
  // The chip's text reaches the tester, or waits while the link is stalled.
  void Deliver(std::string text, std::function<void()> then) {
    if (linkStalled_) {
      heldOutput_.emplace_back(std::move(text), std::move(then));
      return;
    }
    port_.ReceiveText(text);
    if (then) then();
    if (stallAfterPromptWakeMs_ && text.find('>') != std::string::npos) {
      StallLink();
      clock_.Defer(*std::exchange(stallAfterPromptWakeMs_, std::nullopt), [this] { WakeLink(); });
    }
  }
  void Hear(std::span<const std::uint8_t> written) {
    if (linkStalled_) {
      std::string digits;
      for (char c : std::string(written.begin(), written.end())) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) digits += c;
      }
      Bytes data;
      for (std::size_t k = 0; k + 1 < digits.size(); k += 2) {
        data.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(k, 2), nullptr, 16)));
      }
      if (!written.empty() && written[0] != 'A' &&
          (writtenAsCommand ? writtenAsCommand(data) : IsCommand(data))) {
        ++commandsWrittenIntoStall;
        if (writtenIntoStall) writtenIntoStall(data);
        Note("a command written into the stalled link: " + HexBytes(data));
      }
      heldWrites_.emplace_back(written.begin(), written.end());
      return;
    }
    std::string text(written.begin(), written.end());
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (stallAtNextWrite_ && !text.starts_with("AT")) {
      stallAtNextWrite_ = false;
      StallLink();
    }
    if (text.starts_with("AT")) {
      Pass(10, text + "\r" + (text == "AT Z" ? "ELM327 v1.5" : "OK") + "\r\r>");
      return;
    }
    Bytes data;
    std::string digits;
    for (char c : text) {
      if (c != ' ') digits += c;
    }
    for (std::size_t k = 0; k + 1 < digits.size(); k += 2) {
      const int high = Digit(digits[k]);
      const int low = Digit(digits[k + 1]);
      if (high < 0 || low < 0) return;
      data.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    if (data.empty()) return;
    if (stalled) {
      heard.push_back(data);
      heardAsCommand_.push_back(IsCommand(data));
      heardAtMs_.push_back(clock_.TickCount());
      queued.push_back(text);
      return;
    }
    // An exchange held back goes out with this one, in one read.
    std::string held = std::exchange(held_, std::string());
    std::function<void()> heldArrived = std::exchange(heldArrived_, nullptr);
    bool positive = false;
    const std::optional<Bytes> reply = Answer(data, positive);
    if (interruptNext_) {
      Note("the next line stops the chip: " + HexBytes(data) + " answered STOPPED");
      Pass(10, held + (omitEcho_ ? "" : text + "\r") + "STOPPED\r\r>", heldArrived);
      return;
    }
    const bool noisy = reply && Chance(noisePercent);
    const auto noise = [&](bool wanted) { return wanted && Chance(50) ? NoiseLine() : ""; };
    std::string exchange = noise(noisy) + (omitEcho_ ? "" : text + "\r") + noise(noisy);
    std::string answer;
    std::uint32_t pendingMs = 0;
    if (!reply) {
      answer = "NO DATA\r";
    } else {
      if (const std::uint32_t waitMs = PendingBefore(data); waitMs > 0) {
        exchange += "7F " + HexByte(data[0]) + " 78\r";
        pendingMs = waitMs;
      } else if (heardAsCommand_.back() && positive && Chance(10)) {
        exchange += "7F " + HexByte(data[0]) + " 78\r";
        pendingMs = Between(300, 1500);
      }
      answer = HexBytes(*reply) + "\r";
      if (!IsCommand(data)) {
        for (const Bytes& message : std::exchange(behindNextPollAnswer, {})) {
          Note("behind it: " + HexBytes(message));
          answer += HexBytes(message) + "\r";
        }
      }
      answer += noise(noisy);
    }
    answer += "\r>";
    const bool late = reply && Chance(latePercent);
    std::function<void()> arrived = [this, data, positive, noisy, late,
                                     answered = reply.has_value()] {
      if (answered) Arrived(data, positive, noisy, late);
    };
    if (hearingHeldWrites_) {
      // What the stalled link held reaches the ECU as it wakes, and the exchanges come back in
      // order, behind those of the writes before: a command carried out then is the tester's.
      arrived = [this, arrived, data, positive = positive && reply.has_value(),
                 command = static_cast<bool>(heardAsCommand_.back())] {
        arrived();
        if (positive && command && carriedOutLate) carriedOutLate(data);
      };
    }
    if (late) {
      if (heldArrived) Pass(10, held, heldArrived);
      if (Chance(50)) {
        held_ = exchange + answer;
        // (A copy of the flag, not a reference into the vector, which grows meanwhile.)
        heldArrived_ = [this, arrived, data, positive,
                        command = static_cast<bool>(heardAsCommand_.back())] {
          arrived();
          if (positive && command && carriedOutLate) carriedOutLate(data);
        };
        return;
      }
      const std::size_t index = heard.size() - 1;
      clock_.Defer(LateDelay(), [this, index, data, text = exchange + answer, arrived] {
        if (OvertakenLate(index, data)) return;
        Deliver(text, arrived);
      });
      return;
    }
    if (pendingMs > 0) {
      Pass(10, held + exchange, heldArrived);
      Pass(10 + pendingMs, answer, arrived);
    } else if (const std::uint32_t delayMs = AnswerDelay(0); delayMs > 0 && reply) {
      // The echo at once, the slow ECU's answer and the prompt when it answers.
      Pass(std::min<std::uint32_t>(10, delayMs), held + exchange, heldArrived);
      Pass(delayMs, answer, arrived);
    } else {
      Pass(10, held + exchange + answer, [heldArrived, arrived] {
        if (heldArrived) heldArrived();
        arrived();
      });
    }
  }

  FakeSerialPort& port_;
  std::string held_;
  std::function<void()> heldArrived_;
  bool linkStalled_ = false;
  bool stallAtNextWrite_ = false;
  std::optional<std::uint32_t> stallAfterPromptWakeMs_;
  bool hearingHeldWrites_ = false;
  bool omitEcho_ = false;       // the line's echo went out with the others at the wake
  bool interruptNext_ = false;  // the next line's characters stop the chip on this one
  std::vector<std::vector<std::uint8_t>> heldWrites_;  // written into the stalled link
  std::vector<std::pair<std::string, std::function<void()>>> heldOutput_;
};

// The ECU behind the PLN adapter: the channel set-up ("DS:...") is answered "PS", each request
// ("DD:<count>:<bytes>", its sum byte and CR) with the ECU's answer as a "PD" line 25 ms later,
// a "response pending" line first where the ECU asks to wait; nothing when the ECU is silent.
class SteeredPlnAdapter : public SteeredEcu {
 public:
  SteeredPlnAdapter(FakeSerialPort& port, ManualClock& clock) : SteeredEcu(clock), port_(port) {
    port_.SetEcho(false);
    port_.DuringWrite([this](std::span<const std::uint8_t> written) { Hear(written); });
  }
  ~SteeredPlnAdapter() override {
    port_.DuringWrite(nullptr);
    port_.SetEcho(true);
  }
  SteeredPlnAdapter(const SteeredPlnAdapter&) = delete;
  SteeredPlnAdapter& operator=(const SteeredPlnAdapter&) = delete;
  void DeliverMessage(const Bytes& message) override {
    Note("delivered " + HexBytes(message));
    port_.ReceiveText(Line(message));
  }

 private:
  static std::string Line(const Bytes& message) {
    return "PD:" + HexByte(static_cast<std::uint8_t>(message.size())) + ":" + HexBytes(message) +
           "\r";
  }
  void Hear(std::span<const std::uint8_t> written) {
    // The command's characters, its sum byte and CR.
    if (written.size() < 2) return;
    const std::string text(written.begin(), written.end() - 2);
    if (text.starts_with("DS:")) {
      clock_.Defer(10, [this] { port_.ReceiveText("PS\r"); });
      return;
    }
    if (!text.starts_with("DD:") || text.size() < 6) return;
    Bytes data;
    for (std::size_t k = 6; k + 1 < text.size(); k += 2) {
      data.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(k, 2), nullptr, 16)));
    }
    bool positive = false;
    const std::optional<Bytes> reply = Answer(data, positive);
    if (!reply) return;
    const std::uint32_t pendingMs = PendingBefore(data);
    if (pendingMs > 0) {
      const Bytes wait = {0x7F, data[0], 0x78};
      clock_.Defer(25, [this, wait] { port_.ReceiveText(Line(wait)); });
    }
    const bool slow = SlowCommandAnswer();
    if (slow) Note("the ECU answers " + HexBytes(data) + " slower than the time-out");
    const std::size_t index = heard.size() - 1;
    clock_.Defer(InTheOrderAsked((slow ? Between(3300, 6000) : AnswerDelay(25)) + pendingMs, slow),
                 [this, data, positive, index, answer = Line(*reply)] {
                   port_.ReceiveText(answer);
                   arrivedIndex_ = index;
                   Arrived(data, positive, false, false);
                 });
  }

  FakeSerialPort& port_;
};

// Through an ELM327 the adapter stalls for 20 s while a recording runs, then passes on every
// exchange it queued in one read, or in one read per exchange: block 01 with 40 degrees in the
// older answers and 60 in the newest, the one that answers the request in flight. The first
// sample after the stall holds 60, and no sample ever holds 40.
TEST_F(DiagnosticProgramTest, AfterAnAdapterStallTheFirstValueRecordedIsTheNewestAnswers) {
  for (const bool readPerExchange : {false, true}) {
    SCOPED_TRACE(readPerExchange ? "a read per exchange" : "one read");
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + (terminal ? terminal->SlavePath() : "") +
                                    "\r\nTYPE_ADAPTER=" +
                                    std::to_string(StoredAdapterKind(AdapterKind::Elm327)) +
                                    "\r\n");
    MakeProgram();
    SteeredElmChip chip(*port, clock);
    StartOnTheList();
    if (HasFatalFailure()) return;
    for (int step = 0; step < 100 && program->Engine().State().NewData != 1; ++step) {
      clock.AdvanceMs(100);
    }
    ASSERT_EQ(Value(0), "83");
    program->Recorder().Start();
    ASSERT_TRUE(program->Recorder().Recording().RecordingActive);
    clock.AdvanceMs(2000);
    const ParameterRecording& recording = program->Recorder().Recording();
    ASSERT_GT(recording.RecordSampleCount, 4);

    chip.stalled = true;
    clock.AdvanceMs(20000);
    ASSERT_GE(std::count(chip.queued.begin(), chip.queued.end(), "2101"), 2)
        << "the request before the stall and a repeat of it";
    const std::int64_t before = recording.RecordSampleCount;
    // The ECU says nothing for a while after the burst: the first sample after it can hold only
    // what the burst brought.
    chip.silent = true;
    chip.EndStall(0x50, 0x64, readPerExchange);
    for (int step = 0; step < 400 && recording.RecordSampleCount == before; ++step) {
      clock.AdvanceMs(5);
    }
    ASSERT_GT(recording.RecordSampleCount, before) << "no sample after the stall";
    EXPECT_EQ(recording.RecordedValue(before, 0), 60.0f) << "the first sample after the stall";
    clock.AdvanceMs(2000);
    for (std::int64_t k = 0; k < recording.RecordSampleCount; ++k) {
      EXPECT_NE(recording.RecordedValue(k, 0), 40.0f)
          << "an older answer of the burst, sample " << k;
    }
    EXPECT_EQ(program->Engine().State().LinkActive, 1);
  }
}

// The files of a user ECU (USER_ECU/0.*) as a mechanic writes them: the formula lines `dt` of its
// `rows` parameters, named U0, U1, ..., whose parameter file names `recRequest` for every row.
void WriteUserEcuFiles(TempFolder& home, const std::string& dt, int rows,
                       const std::string& recRequest = "") {
  home.Write("USER_ECU/list.txt",
             "0;Mine;16;0;0;0;" + std::to_string(rows) + ";0;18 00;14 00;\r\n");
  home.Write("USER_ECU/0.dt", dt);
  home.Write("USER_ECU/0.err", "");
  std::string rec;
  for (int row = 0; row < rows; ++row) {
    rec += testing::ParamRecordBytes({.name = "U" + std::to_string(row), .displayKind = 0,
                                      .code = "", .unit = "", .max = 0, .min = 0,
                                      .request = recRequest});
  }
  home.Write("USER_ECU/0.rec", rec);
}

// The actuators of type 100 (January 5.1), by their identifiers, and its configuration-less
// panel; type 143 (the body unit) for the configuration writes.
class PressedCommandTest : public DiagnosticProgramTest {
 protected:
  // The program on type 100's parameter panel, or on the configuration panel of the body unit
  // 143 (45 rows read with 22 00 01), the ABS unit 161 (17 rows read with 21 01) or the
  // instrument cluster 191 (45 rows read with 21 01), started and answered; on the K-line
  // adapter or through an ELM327. `rowRequest` names another request for every row (the body
  // unit 140, 40 rows, polls its sequence from 21 30).
  void StartPolling(std::int32_t type = 100, AdapterKind adapter = AdapterKind::KLine,
                    const std::string& rowRequest = "") {
    {
      if (type != 100) {
        const int rows = type == 161 ? 17 : type == 140 ? 40 : 45;
        std::string rec;
        for (int row = 0; row < rows; ++row) {
          rec += testing::ParamRecordBytes({.name = "B" + std::to_string(row), .displayKind = 0,
                                            .code = "", .unit = "", .max = 0, .min = 0,
                                            .request = !rowRequest.empty() ? rowRequest
                                                       : type == 143       ? "220001"
                                                                           : "2101"});
        }
        home.Write("DATA_ECU/" + std::to_string(type) + ".rec", rec);
        home.Write("DATA_ECU/" + std::to_string(type) + ".err", "");
      }
      home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" +
                                      (terminal ? terminal->SlavePath() : "") +
                                      "\r\nTYPE_BLOK=" + std::to_string(type) +
                                      "\r\nTYPE_ADAPTER=" +
                                      std::to_string(StoredAdapterKind(adapter)) + "\r\n");
      MakeProgram();
    }
    MakeSteeredEcu(adapter, type);
    ASSERT_TRUE(program->Open().empty());
    ASSERT_EQ(program->Selection().ecuType, type);
    if (type != 100) {
      program->ShowConfiguration();
    } else {
      program->ShowParameters();
    }
    program->StartOrStop();
    clock.AdvanceMs(1500);
    // The ELM327 is set up first, its reset after a wait of 1.5 s.
    for (int step = 0; step < 100 && program->Engine().State().NewData != 1; ++step) {
      clock.AdvanceMs(100);
    }
    ASSERT_EQ(program->Engine().State().NewData, 1) << "the ECU answers";
  }
  // The ECU of the type behind the adapter, as the tests steer it.
  void MakeSteeredEcu(AdapterKind adapter, std::int32_t type) {
    if (adapter == AdapterKind::Elm327) {
      ecu = std::make_unique<SteeredElmChip>(*port, clock);
    } else if (adapter == AdapterKind::Pln) {
      ecu = std::make_unique<SteeredPlnAdapter>(*port, clock);
    } else {
      ecu = std::make_unique<SteeredKLineEcu>(*port, clock, type);
    }
    ecu->ecuType = type;
  }
  // The user picks an actuator (and types its value) on the parameter panel.
  void Pick(const std::string& item, const std::string& value = "") {
    program->ChooseActuator(item, value);
  }
  // The configuration panel: an option and the value typed for it.
  void PickOption(const std::string& option, const std::string& value) {
    ConfigurationChoice choice;
    choice.option = option;
    choice.value = value;
    program->ChooseConfigurationOption(choice);
  }
  // The messages shown that tell of a command ending without its outcome.
  std::vector<std::string> CommandEndsTold() const {
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.starts_with("ЭБУ не ответил на команду") ||
          text.starts_with("Команда не выполнена") || text.starts_with("ЭБУ отклонил команду")) {
        told.push_back(text);
      }
    }
    return told;
  }

  // The same, and the ends that leave the outcome open where an answer or a silence may have been
  // another write's.
  std::vector<std::string> CommandEndsToldOrLeftOpen() const {
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.starts_with("ЭБУ не ответил на команду") ||
          text.starts_with("Команда не выполнена") || text.starts_with("ЭБУ отклонил команду") ||
          text.starts_with("Ответ ЭБУ мог относиться к другому запросу")) {
        told.push_back(text);
      }
    }
    return told;
  }

  // The key pressed, and the time let run until the command's end is told (10 s at the most):
  // what the ends told say then.
  std::vector<std::string> PressUntilItsEndIsTold(std::uint8_t code) {
    program->PostCommand(code);
    for (int ms = 0; ms < 10000 && CommandEndsTold().empty(); ms += 5) clock.AdvanceMs(5);
    return CommandEndsTold();
  }

  // A kind of command and how it is pressed: the type it is pressed for, its request and its
  // naming in every end told.
  struct CommandKind {
    const char* name;
    std::int32_t type;
    Bytes request;
    std::string naming;  // "<item> (<key>)"
    std::function<void()> press;
    bool troubleCodes = false;  // pressed on the trouble-code panel
  };
  // An actuator, a configuration write, a reset and, with `clearing`, the codes cleared.
  std::vector<CommandKind> CommandKinds(bool clearing);

  static const char* AdapterName(AdapterKind adapter) {
    return adapter == AdapterKind::KLine    ? "K-line"
           : adapter == AdapterKind::Elm327 ? "ELM327"
                                            : "PLN";
  }
  // The command pressed while a poll is in flight: chosen at its answer, it then waits its send
  // wait (a click in a send wait takes that wait's write at once).
  void PressWhileAPollIsInFlight(std::uint8_t code) {
    for (int ms = 0; ms < 1000 && program->Engine().StepPending(); ++ms) clock.AdvanceMs(1);
    program->PostCommand(code);
  }
  // The engine waits to write a pressed command (its send wait).
  bool CommandDue() const {
    return program->Engine().StepPending() &&
           IsUsersCommand(program->Engine().Requests().Outgoing().purpose);
  }
  // The body unit 140 polling its sequence (21 30, 21 35, 31 10 00 00 00) on the parameter panel
  // for `settleMs`, the ECU answering in full (WholeAnswers), on a fresh program.
  void PollTheBodyUnitsSequence(AdapterKind adapter, std::uint32_t settleMs);
  // The user-defined ECU 0 of USER_ECU behind the adapter, its ECU giving `replies` (the list's
  // requests are its own polls, none a command), its `rows` loaded and shown on the parameter
  // panel, then polled for 10 s: it is never told silent.
  void PollTheUserEcu(AdapterKind adapter, const std::map<Bytes, Bytes>& replies,
                      std::int32_t rows) {
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + (terminal ? terminal->SlavePath() : "") +
                                    "\r\nTYPE_BLOK=999\r\nTYPE_USER_BLOK=0\r\nTYPE_ADAPTER=" +
                                    std::to_string(StoredAdapterKind(adapter)) + "\r\n");
    MakeProgram();
    MakeSteeredEcu(adapter, 999);
    ecu->writtenAsCommand = [](const Bytes&) { return false; };
    ecu->replies = replies;
    ASSERT_EQ(program->Open(), std::vector<std::string>{});
    ASSERT_EQ(program->Selection().paramCount, rows);
    program->ShowParameters();
    program->StartOrStop();
    for (int ms = 0; ms < 10000; ms += 50) {
      clock.AdvanceMs(50);
      ASSERT_NE(shown.linkStatus, NoEcuAnswerText) << "at " << ms << " ms" << ecu->Story();
    }
  }
  // A case of a table ends: its session stopped, its ECU gone.
  void EndCase() {
    if (program->Engine().State().LinkActive == 1) program->StartOrStop();
    clock.AdvanceMs(4000);
    ecu.reset();
  }

  std::unique_ptr<SteeredEcu> ecu;
};

const Bytes FuelPumpOn = {0x30, 0x09, 0x06, 0x01};
const Bytes CeLampOn = {0x30, 0x0C, 0x06, 0x01};
const Bytes CeLampOff = {0x30, 0x0C, 0x06, 0x00};
const Bytes InjectorsOn = {0x30, 0x01, 0x06, 0x01};
const Bytes IdleSpeed80 = {0x30, 0x42, 0x07, 0x50};
const Bytes IdleSpeed120 = {0x30, 0x42, 0x07, 0x78};
const Bytes CourtesyLight3s = {0x31, 0x01, 0x00, 0x03, 0x2C, 0x01};    // 300 = 01 2C, low first
const Bytes WiperDelay50 = {0x31, 0x01, 0x00, 0x01, 0x05};            // 50 / 10

const std::string FuelPumpItem = "Управление реле бензонасоса";
const std::string CeLampItem = "Управление лампой CE";
// The words that leave a command's outcome open: an answer that may be another write's, and a
// silence that may be an earlier write's.
const std::string MayHaveAnsweredAnother =
    "Ответ ЭБУ мог относиться к другому запросу, команда могла быть выполнена, проверьте "
    "результат: ";
const std::string UnansweredMayBeCarriedOut =
    "ЭБУ не ответил на команду, команда могла быть выполнена, проверьте результат: ";

std::vector<PressedCommandTest::CommandKind> PressedCommandTest::CommandKinds(bool clearing) {
  std::vector<CommandKind> kinds = {
      {"fuel pump on", 100, FuelPumpOn, FuelPumpItem + " (Включить устройство)",
       [this] {
         Pick(FuelPumpItem);
         program->PostCommand(Command::ActuatorOn);
       }},
      {"courtesy light delay written", 143, CourtesyLight3s,
       "Задержка выключения плафона освещения (Установить значение 3)",
       [this] {
         PickOption("Задержка выключения плафона освещения", "3");
         program->WriteConfiguration();
       }},
      {"cluster's soft reset", 191, Bytes{0x11, 0x01}, "Сброс (SOFT RESET)",
       [this] { program->PostCommand(Command::SoftReset); }},
  };
  if (clearing) {
    kinds.push_back({"codes cleared", 100, Bytes{0x14, 0x00, 0x00}, "Коды неисправностей (СБРОС)",
                     [this] { program->PostCommand(Command::ClearCodes); }, true});
  }
  return kinds;
}

// A key pressed while the command before it waits for its answer, the ECU silent or its answer
// lost, then another item picked: the ECU gets the pressed command and nothing built from what
// the screen shows since; each command is written as often as its fate calls for, and a command
// whose outcome never comes is told once, by its item.
TEST_F(PressedCommandTest, TheEcuGetsTheCommandAsPressedWhateverIsPickedAfterIt) {
  struct Case {
    const char* name;
    std::int32_t type;
    std::function<void()> run;
    std::vector<std::pair<Bytes, std::size_t>> writes;  // each command and how often it is heard
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"refused once, another item picked, the repeat carried out", 100,
       [this] {
         Pick(FuelPumpItem);
         ecu->commandsToRefuse = 1;
         program->PostCommand(Command::ActuatorOn);
         Pick(CeLampItem);
         clock.AdvanceMs(5000);
       },
       {{FuelPumpOn, 2}, {CeLampOn, 0}},
       {}},
      {"silent for 20 s, another item picked, then answering", 100,
       [this] {
         Pick(FuelPumpItem);
         ecu->silentFromNextCommand = true;
         program->PostCommand(Command::ActuatorOn);
         clock.AdvanceMs(1000);
         Pick(CeLampItem);
         clock.AdvanceMs(19000);
         ecu->silent = false;
         clock.AdvanceMs(10000);
       },
       // (Met by silence at its write and at its repeat: the first write's answer may still come.)
       {{FuelPumpOn, 2}, {CeLampOn, 0}},
       {UnansweredMayBeCarriedOut + "Управление реле бензонасоса (Включить устройство)"}},
      {"the answer lost, the start request in the repeat's place, another item picked", 100,
       [this] {
         // Five silences in this session: from now on the repeat after a silence is "81".
         ecu->silent = true;
         clock.AdvanceMs(15500);
         ecu->silent = false;
         clock.AdvanceMs(5000);
         Pick(FuelPumpItem);
         ecu->commandAnswersToLose = 1;
         program->PostCommand(Command::ActuatorOn);
         clock.AdvanceMs(1000);
         Pick(CeLampItem);
         clock.AdvanceMs(8000);
       },
       {{FuelPumpOn, 1}, {CeLampOn, 0}},
       {"ЭБУ не ответил на команду: Управление реле бензонасоса (Включить устройство)"}},
      {"a value typed anew while the set command waits", 100,
       [this] {
         Pick("Желаемые обороты ХХ", "80");
         ecu->commandsToRefuse = 1;
         program->SetActuator();
         Pick("Желаемые обороты ХХ", "120");
         clock.AdvanceMs(5000);
       },
       {{IdleSpeed80, 2}, {IdleSpeed120, 0}},
       {}},
      // The first, written and its answer lost, is told when its exchange ends unanswered.
      {"two presses in a row: the second goes out as it was pressed", 100,
       [this] {
         Pick(FuelPumpItem);
         ecu->commandAnswersToLose = 1;
         program->PostCommand(Command::ActuatorOn);
         clock.AdvanceMs(1000);
         Pick(CeLampItem);
         ecu->commandsToRefuse = 1;
         program->PostCommand(Command::ActuatorOff);
         Pick("Управление форсунками");
         clock.AdvanceMs(8000);
       },
       // The lamp's refusal is the pump's by the order asked (the earliest write of its service
       // still owed): the lamp is not written again for it, and, its own answer never come, it is
       // told unanswered.
       {{FuelPumpOn, 1}, {CeLampOff, 1}, {CeLampOn, 0}, {InjectorsOn, 0}},
       {"ЭБУ не ответил на команду: Управление реле бензонасоса (Включить устройство)",
        "ЭБУ не ответил на команду: Управление лампой CE (Выключить устройство)"}},
      {"a second press before the first could go out: the first is told, never written", 100,
       [this] {
         Pick(FuelPumpItem);
         program->PostCommand(Command::ActuatorOn);
         Pick(CeLampItem);
         program->PostCommand(Command::ActuatorOn);
         clock.AdvanceMs(5000);
       },
       {{FuelPumpOn, 0}, {CeLampOn, 1}},
       {"Команда не выполнена, выбрана другая команда: Управление реле бензонасоса "
        "(Включить устройство)"}},
      {"the screen left before the command could go out: told, never written", 100,
       [this] {
         Pick(FuelPumpItem);
         program->PostCommand(Command::ActuatorOn);
         program->ShowTroubleCodes();
         clock.AdvanceMs(5000);
       },
       {{FuelPumpOn, 0}},
       {"Команда не выполнена, выбрана другая команда: Управление реле бензонасоса "
        "(Включить устройство)"}},
      {"stopped while the command waits", 100,
       [this] {
         Pick(FuelPumpItem);
         ecu->silentFromNextCommand = true;
         program->PostCommand(Command::ActuatorOn);
         clock.AdvanceMs(2000);
         Pick(CeLampItem);
         program->StartOrStop();
         clock.AdvanceMs(5000);
       },
       // It went out: its end is that its answer never came, whatever ended it.
       {{FuelPumpOn, 1}, {CeLampOn, 0}},
       {"ЭБУ не ответил на команду: Управление реле бензонасоса (Включить устройство)"}},
      {"a configuration write refused once, another option picked", 143,
       [this] {
         PickOption("Задержка выключения плафона освещения", "3");
         ecu->commandsToRefuse = 1;
         program->WriteConfiguration();
         PickOption("Задержка стеклоочистителей после омывателя", "50");
         clock.AdvanceMs(5000);
       },
       {{CourtesyLight3s, 2}, {WiperDelay50, 0}},
       {}},
      {"a configuration write met by silence, another option picked", 143,
       [this] {
         PickOption("Задержка выключения плафона освещения", "3");
         ecu->silentFromNextCommand = true;
         program->WriteConfiguration();
         clock.AdvanceMs(1000);
         PickOption("Задержка стеклоочистителей после омывателя", "50");
         clock.AdvanceMs(20000);
         ecu->silent = false;
         clock.AdvanceMs(10000);
       },
       {{CourtesyLight3s, 2}, {WiperDelay50, 0}},
       {UnansweredMayBeCarriedOut +
        "Задержка выключения плафона освещения (Установить значение 3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeProgram();
    shown.errors.clear();
    StartPolling(c.type);
    if (HasFatalFailure()) return;
    c.run();
    for (const auto& [command, times] : c.writes) {
      EXPECT_EQ(ecu->Heard(command), times) << HexBytes(command);
    }
    for (const Bytes& command : ecu->CommandsHeard()) {
      EXPECT_TRUE(std::any_of(c.writes.begin(), c.writes.end(),
                              [&](const auto& expected) {
                                return expected.first == command && expected.second > 0;
                              }))
          << "a command nobody pressed: " << HexBytes(command);
    }
    EXPECT_EQ(CommandEndsTold(), c.told);
    if (program->Engine().State().LinkActive == 1) program->StartOrStop();
    clock.AdvanceMs(4000);
    ecu.reset();
  }
}


// "Узнать значение" for the wheel size of the ABS unit 161, its answer coming after the option
// was cleared: the answer is read for the option the key was pressed for (b[2] = 0: 1700 mm).
TEST_F(PressedCommandTest, ConfigurationAnswerIsReadForTheOptionPressed) {
  StartPolling(161);
  if (HasFatalFailure()) return;
  PickOption("Размер колес", "");
  ecu->silentFromNextCommand = true;  // the answer is a while coming
  program->PostCommand(Command::ConfigurationRead);
  clock.AdvanceMs(1000);
  PickOption("", "");
  ecu->silent = false;
  clock.AdvanceMs(5000);
  EXPECT_EQ(shown.configurationValue, "1700");
  EXPECT_EQ(program->Engine().State().CommandState, Command::None) << "the read is done";
}

// A command is written at the link's first free moment after its press, before any poll or start
// request, or never: pressed while the ECU does not answer, or held by the request before it past
// 3 s, it ends, told once by name, and is not written when the ECU answers again. For an
// actuator, a configuration write and a reset, on the K-line and through an ELM327.
TEST_F(PressedCommandTest, WrittenWithinThreeSecondsOfThePressOrNeverAndToldOnce) {
  using Kind = CommandKind;
  const std::vector<Kind> kinds = CommandKinds(false);
  // What happens around the press; W is the tick a request of the poll was written (answered
  // 25 ms later on the K-line, 10 ms through the ELM327, the next one written 200 ms after
  // that). Returns the tick of the press.
  using Situation = std::function<std::uint32_t(const Kind&)>;
  const auto atW = [this] {
    const std::size_t heard = ecu->heard.size();
    for (int ms = 0; ms < 10000 && ecu->heard.size() == heard; ++ms) clock.AdvanceMs(1);
  };
  const auto pressNow = [this](const Kind& kind) {
    kind.press();
    return clock.TickCount();
  };
  // The ECU falls silent `beforeMs` before the press, the link status saying `status` at it, and
  // answers again `afterMs` after it.
  const auto pressInSilence = [&](const Kind& kind, std::uint32_t beforeMs, const char* status,
                                  std::uint32_t afterMs) {
    ecu->silent = true;
    clock.AdvanceMs(beforeMs);
    EXPECT_EQ(shown.linkStatus, status);
    const std::uint32_t pressed = pressNow(kind);
    clock.AdvanceMs(afterMs);
    ecu->silent = false;
    return pressed;
  };
  struct Row {
    const char* name;
    Situation situation;
    std::string told;  // the reason of "Команда не выполнена, <reason>: <naming>"; "" carried out
    // Through an ELM327 the poll's "NO DATA" has freed the link: the command is written at once,
    // and its own "NO DATA" ends it, told as unanswered.
    bool elmWrittenAfterChipText = false;
  };
  const std::vector<Row> rows = {
      {"the ECU silent from 0.3 s before the press, for 16 s (the link still up)",
       [&](const Kind& kind) {
         atW();
         clock.AdvanceMs(100);
         // The poll written at W + 225 (W + 210) goes unanswered.
         return pressInSilence(kind, 300, "Связь с ЭБУ установлена", 15700);
       },
       "нет ответа от ЭБУ", true},
      {"pressed 5 s into a silence (\"Нет ответа от ЭБУ\" shown)",
       [&](const Kind& kind) { return pressInSilence(kind, 5000, "Нет ответа от ЭБУ", 14000); },
       "нет ответа от ЭБУ"},
      {"pressed while the start request awaits its answer",
       [&](const Kind& kind) {
         program->StartOrStop();
         clock.AdvanceMs(4000);
         ecu->silent = true;  // the session's first request goes unanswered
         program->StartOrStop();
         atW();
         clock.AdvanceMs(100);
         const std::uint32_t pressed = pressNow(kind);
         ecu->silent = false;
         return pressed;
       },
       "нет ответа от ЭБУ"},
      {"the poll's \"response pending\" holding the link 3.5 s past the press",
       [&](const Kind& kind) {
         atW();
         clock.AdvanceMs(100);
         ecu->pendingNextPollMs = 4000;  // 78 at W + 250, its answer at W + 4250
         clock.AdvanceMs(650);
         EXPECT_EQ(shown.linkStatus, "ЭБУ просит подождать ответа");
         return pressNow(kind);
       },
       "ЭБУ просит подождать ответа"},
      // (The click takes the write its send wait ends in: the poll, held 2.7 s by the ECU's
      // "response pending", goes after the command.)
      {"pressed in the send wait of a poll whose answer comes 2.7 s after its \"response "
       "pending\": the command goes first",
       [&](const Kind& kind) {
         atW();
         // Answered at W + 25 (W + 10), the next poll written at W + 225 (W + 210).
         clock.AdvanceMs(75);
         ecu->pendingNextPollMs = 2700;
         return pressNow(kind);
       },
       ""},
      {"the poll's answer lost, its time-out 0.1 s after the press",
       [&](const Kind& kind) {
         atW();
         clock.AdvanceMs(100);
         ecu->pollAnswersToLose = 1;  // the poll written at W + 225 (W + 210)
         clock.AdvanceMs(3000);
         return pressNow(kind);
       },
       ""},
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327}) {
    for (const Kind& kind : kinds) {
      for (const Row& row : rows) {
        SCOPED_TRACE(std::string(adapter == AdapterKind::KLine ? "K-line, " : "ELM327, ") +
                     kind.name + ", " + row.name);
        MakeProgram();
        shown.errors.clear();
        StartPolling(kind.type, adapter);
        if (HasFatalFailure()) return;
        // Every write of the command: the tick, and the requests the ECU heard before i
        std::vector<std::pair<std::uint32_t, std::size_t>> writes;
        ecu->commandHeard = [&](const Bytes& data) {
          if (data == kind.request) writes.emplace_back(clock.TickCount(), ecu->heard.size() - 1);
        };
        std::size_t heardBefore = 0;
        const std::uint32_t pressed = [&] {
          const std::uint32_t at = row.situation(kind);
          heardBefore = ecu->heard.size();
          return at;
        }();
        std::size_t toldAt = 0;  // the number of writes when its end was told
        for (int ms = 0; ms < 25000; ms += 10) {
          clock.AdvanceMs(10);
          if (toldAt == 0 && !CommandEndsTold().empty()) toldAt = writes.size() + 1;
        }
        if (adapter == AdapterKind::Elm327 && row.elmWrittenAfterChipText) {
          ASSERT_EQ(writes.size(), 1u);
          EXPECT_LE(writes[0].first - pressed, 300u) << "written at once";
          EXPECT_EQ(CommandEndsTold(),
                    std::vector<std::string>{"ЭБУ не ответил на команду: " + kind.naming});
        } else if (row.told.empty()) {
          ASSERT_FALSE(writes.empty()) << "never written";
          EXPECT_LE(writes[0].first - pressed, 3000u);
          EXPECT_EQ(writes[0].second, heardBefore) << "a request went before the command";
          EXPECT_EQ(writes.size(), 1u) << "carried out at once";
          EXPECT_TRUE(CommandEndsTold().empty());
        } else {
          EXPECT_TRUE(writes.empty()) << "written " << writes[0].first - pressed
                                      << " ms after the press";
          EXPECT_EQ(CommandEndsTold(), std::vector<std::string>{"Команда не выполнена, " +
                                                                row.told + ": " + kind.naming});
          EXPECT_EQ(toldAt, 1u) << "told before anything was written";
        }
        if (program->Engine().State().LinkActive == 1) program->StartOrStop();
        clock.AdvanceMs(4000);
        ecu.reset();
      }
    }
  }
}

// The lines of the session's exchange log.
std::vector<std::string> ExchangeLogLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A command lives 5 s from its press: its first write within 3 s, its repeat (after a silence or
// a refusal) only in the place of what the link writes then, and never after the ECU is asked to
// start again or past 5 s. The ECU falls silent 1.5 s before the press, at it, or as it hears the
// command, for 2 to 25 s, then answers the command or refuses it: on the K-line, through an
// ELM327 and through the PLN adapter, for an actuator, a configuration write, a reset and
// clearing the codes. A press not carried out is told once, by name; every write of the command
// has its line in the exchange log.
TEST_F(PressedCommandTest, EveryWriteWithinFiveSecondsOfThePressAndBeforeAnyStartRequest) {
  const std::vector<CommandKind> kinds = CommandKinds(true);
  enum class SilenceFrom { BeforeThePress, ThePress, TheFirstWrite };
  const std::pair<SilenceFrom, const char*> starts[] = {
      {SilenceFrom::BeforeThePress, "silent from 1.5 s before the press"},
      {SilenceFrom::ThePress, "silent from the press"},
      {SilenceFrom::TheFirstWrite, "silent from the first write"}};
  const std::uint32_t silences[] = {2000, 6000, 12000, 25000};
  const AdapterKind adapters[] = {AdapterKind::KLine, AdapterKind::Elm327, AdapterKind::Pln};
  for (const AdapterKind adapter : adapters) {
    for (const CommandKind& kind : kinds) {
      for (const auto& [from, fromName] : starts) {
        for (const std::uint32_t silenceMs : silences) {
          for (const bool refusing : {false, true}) {
            SCOPED_TRACE(std::string(adapter == AdapterKind::KLine    ? "K-line, "
                                     : adapter == AdapterKind::Elm327 ? "ELM327, "
                                                                      : "PLN adapter, ") +
                         kind.name + ", " + fromName + " for " + std::to_string(silenceMs) +
                         " ms, then " + (refusing ? "refusing" : "answering"));
            MakeProgram();
            shown.errors.clear();
            StartPolling(kind.type, adapter);
            if (HasFatalFailure()) return;
            if (kind.troubleCodes) {
              program->ShowTroubleCodes();
              clock.AdvanceMs(1000);
            }
            // Every write of the command: its tick and the requests the ECU heard before it.
            std::vector<std::pair<std::uint32_t, std::size_t>> writes;
            bool carriedOut = false;
            std::optional<std::uint32_t> silentSince;
            ecu->commandHeard = [&](const Bytes& data) {
              if (data != kind.request) return;
              writes.emplace_back(clock.TickCount(), ecu->heard.size() - 1);
              if (ecu->silentFromNextCommand) silentSince = clock.TickCount();
            };
            ecu->carriedOut = [&](const Bytes& data) { carriedOut |= data == kind.request; };
            if (from == SilenceFrom::BeforeThePress) {
              ecu->silent = true;
              silentSince = clock.TickCount();
              clock.AdvanceMs(1500);
            }
            const std::size_t heardBefore = ecu->heard.size();
            const std::uint32_t pressed = clock.TickCount();
            if (from == SilenceFrom::ThePress) {
              ecu->silent = true;
              silentSince = pressed;
            }
            if (from == SilenceFrom::TheFirstWrite) ecu->silentFromNextCommand = true;
            kind.press();
            // Until well past the silence's end, when the ECU answers again.
            while (clock.TickCount() < pressed + 3000 + silenceMs + 8000) {
              clock.AdvanceMs(10);
              if (silentSince && ecu->silent && clock.TickCount() >= *silentSince + silenceMs) {
                ecu->silent = false;
                if (refusing) ecu->commandsToRefuse = 100;
              }
            }
            // The ECU was asked to start again after the press: nothing of the command after.
            std::size_t firstStart = ecu->heard.size();
            for (std::size_t k = heardBefore; k < ecu->heard.size(); ++k) {
              if (ecu->heard[k] == Bytes{0x81}) {
                firstStart = k;
                break;
              }
            }
            for (const auto& [at, index] : writes) {
              EXPECT_LE(at - pressed, writes.front().first == at ? PressedCommandFirstWriteMs
                                                                 : PressedCommandLifeMs)
                  << "written " << at - pressed << " ms after the press" << ecu->Story();
              EXPECT_LT(index, firstStart)
                  << "written after a start request, " << at - pressed << " ms after the press"
                  << ecu->Story();
            }
            const std::vector<std::string> told = CommandEndsToldOrLeftOpen();
            if (carriedOut) {
              EXPECT_TRUE(told.empty()) << "carried out, and told: " << told.front();
            } else {
              ASSERT_EQ(told.size(), 1u) << "a press not carried out is told once" << ecu->Story();
              EXPECT_TRUE(told.front().ends_with(": " + kind.naming) ||
                          told.front().find(": " + kind.naming + ": ") != std::string::npos)
                  << told.front();
            }
            // Every write has its line: sent after an answer (" ->- ") or at the answer time-out
            // (" -3- "), in the adapter's spelling of the command's bytes.
            std::size_t logged = 0;
            for (std::string line : ExchangeLogLines(program->Log().FileName())) {
              std::erase(line, ' ');
              const bool written = line.find("->-") != std::string::npos ||
                                   line.find("-3-") != std::string::npos;
              logged += written && line.ends_with(HexBytes(kind.request));
            }
            EXPECT_EQ(logged, writes.size()) << "a write of the command missing in the log";
            if (program->Engine().State().LinkActive == 1) program->StartOrStop();
            clock.AdvanceMs(4000);
            ecu.reset();
          }
        }
      }
    }
  }
}

// Through an ELM327 an exchange the chip closes with its own text frees the link at once for a
// command: one pressed just after a poll's "NO DATA" goes out within the send wait, and a "NO
// DATA" to a command ends that command, told, while the next press goes out as usual.
TEST_F(PressedCommandTest, Elm327ChipTextFreesTheLinkForTheCommand) {
  StartPolling(100, AdapterKind::Elm327);
  if (HasFatalFailure()) return;
  std::vector<std::uint32_t> writes;
  ecu->commandHeard = [&](const Bytes& data) {
    if (data == FuelPumpOn) writes.push_back(clock.TickCount());
  };
  // The next poll gets "NO DATA"; the press comes just after the chip's prompt.
  ecu->pollAnswersToLose = 1;
  for (int ms = 0; ms < 5000 && ecu->pollAnswersToLose > 0; ++ms) clock.AdvanceMs(1);
  clock.AdvanceMs(20);
  Pick(FuelPumpItem);
  const std::uint32_t pressed = clock.TickCount();
  program->PostCommand(Command::ActuatorOn);
  clock.AdvanceMs(2000);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_LE(writes[0] - pressed, 300u) << "held by the poll's \"NO DATA\"";
  EXPECT_TRUE(CommandEndsTold().empty());

  // The command gets "NO DATA": it ends at once, told; the polls go on, and the next press is
  // written at once and carried out.
  ecu->commandAnswersToLose = 1;
  program->PostCommand(Command::ActuatorOn);
  for (int ms = 0; ms < 3000 && CommandEndsTold().empty(); ++ms) clock.AdvanceMs(1);
  EXPECT_EQ(CommandEndsTold(), std::vector<std::string>{"ЭБУ не ответил на команду: " +
                                                        FuelPumpItem + " (Включить устройство)"});
  EXPECT_LE(clock.TickCount() - writes.back(), 300u) << "ended by the chip's text";
  clock.AdvanceMs(1000);
  EXPECT_EQ(shown.linkStatus, "Связь с ЭБУ установлена");
  shown.errors.clear();
  bool carriedOut = false;
  ecu->carriedOut = [&](const Bytes& data) { carriedOut |= data == FuelPumpOn; };
  const std::size_t before = writes.size();
  program->PostCommand(Command::ActuatorOn);
  clock.AdvanceMs(2000);
  EXPECT_EQ(writes.size(), before + 1);
  EXPECT_TRUE(carriedOut);
  EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
}

// A key clicked while the command pressed before it waits the send wait of its write: that
// command is not written after the click that replaced it (told, never written), and the new one
// goes out next; the same for the trouble codes opened while the command waits.
TEST_F(PressedCommandTest, CommandReplacedByAClickInItsSendWaitIsNotWrittenAfterIt) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327, AdapterKind::Pln}) {
    for (const bool leavesThePanel : {false, true}) {
      SCOPED_TRACE(std::string(adapter == AdapterKind::KLine    ? "K-line, "
                               : adapter == AdapterKind::Elm327 ? "ELM327, "
                                                                : "PLN adapter, ") +
                   (leavesThePanel ? "the trouble codes opened" : "another key clicked"));
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      std::vector<std::pair<Bytes, std::uint32_t>> writes;
      bool ceLampCarriedOut = false;
      ecu->commandHeard = [&](const Bytes& data) { writes.emplace_back(data, clock.TickCount()); };
      ecu->carriedOut = [&](const Bytes& data) { ceLampCarriedOut |= data == CeLampOn; };
      // The fuel pump pressed while a poll is in flight: it is chosen at the poll's answer and
      // waits its send wait; the click comes in the middle of that wait.
      const std::size_t heard = ecu->heard.size();
      for (int ms = 0; ms < 5000 && ecu->heard.size() == heard; ++ms) clock.AdvanceMs(1);
      Pick(FuelPumpItem);
      program->PostCommand(Command::ActuatorOn);
      for (int ms = 0; ms < 1000 && !program->Engine().StepPending(); ++ms) clock.AdvanceMs(1);
      ASSERT_TRUE(program->Engine().StepPending());
      clock.AdvanceMs(100);
      ASSERT_TRUE(program->Engine().StepPending()) << "the send wait is over";
      const std::uint32_t clicked = clock.TickCount();
      if (leavesThePanel) {
        program->ExitOneLevel();
        program->ShowTroubleCodes();
      } else {
        Pick(CeLampItem);
        program->PostCommand(Command::ActuatorOn);
      }
      for (int ms = 0; ms < 6000; ms += 10) clock.AdvanceMs(10);
      for (const auto& [data, at] : writes) {
        EXPECT_NE(data, FuelPumpOn) << "written " << at - clicked << " ms after the click";
      }
      EXPECT_EQ(CommandEndsTold(),
                std::vector<std::string>{"Команда не выполнена, выбрана другая команда: " +
                                         FuelPumpItem + " (Включить устройство)"});
      if (!leavesThePanel) {
        ASSERT_EQ(writes.size(), 1u) << ecu->Story();
        EXPECT_EQ(writes[0].first, CeLampOn);
        EXPECT_LE(writes[0].second - clicked, PressedCommandFirstWriteMs);
        EXPECT_TRUE(ceLampCarriedOut);
      } else {
        EXPECT_TRUE(writes.empty()) << ecu->Story();
      }
      if (program->Engine().State().LinkActive == 1) program->StartOrStop();
      clock.AdvanceMs(4000);
      ecu.reset();
    }
  }
}

// The codes' "СБРОС" written, the mechanic turns to the parameters and presses an actuator key
// before the ECU's 54 comes: the clearing's answer turns the trouble codes back to reading only
// for the clearing, and the key pressed goes out next.
TEST_F(PressedCommandTest, CodesClearedDoNotEndAKeyPressedBeforeTheirAnswer) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327}) {
    SCOPED_TRACE(adapter == AdapterKind::KLine ? "K-line" : "ELM327");
    MakeProgram();
    shown.errors.clear();
    StartPolling(100, adapter);
    if (HasFatalFailure()) return;
    program->ExitOneLevel();
    program->ShowTroubleCodes();
    clock.AdvanceMs(1000);
    std::optional<std::uint32_t> clicked;
    std::vector<std::uint32_t> writes;
    bool carriedOut = false;
    ecu->commandHeard = [&](const Bytes& data) {
      if (data == FuelPumpOn) writes.push_back(clock.TickCount());
    };
    ecu->carriedOut = [&](const Bytes& data) { carriedOut |= data == FuelPumpOn; };
    ecu->requestHeard = [&](const Bytes& data) {
      if (data != Bytes{0x14, 0x00, 0x00} || clicked) return;
      // Within the same millisecond, before the ECU's answer.
      clock.Defer(0, [&] {
        program->ExitOneLevel();
        program->ShowParameters();
        Pick(FuelPumpItem);
        clicked = clock.TickCount();
        program->PostCommand(Command::ActuatorOn);
      });
    };
    program->PostCommand(Command::ClearCodes);
    for (int ms = 0; ms < 6000; ms += 10) clock.AdvanceMs(10);
    ASSERT_TRUE(clicked.has_value()) << "the codes were never cleared" << ecu->Story();
    ASSERT_EQ(writes.size(), 1u) << ecu->Story();
    EXPECT_LE(writes[0] - *clicked, PressedCommandFirstWriteMs);
    EXPECT_TRUE(carriedOut);
    EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
    if (program->Engine().State().LinkActive == 1) program->StartOrStop();
    clock.AdvanceMs(4000);
    ecu.reset();
  }
}

// The ECU falls silent just after a poll is written. The status bar says "Нет ответа от ЭБУ"
// as soon whether or not the mechanic presses a key every 3 s meanwhile, and keeps saying it
// while the presses go on: through an ELM327 a command's "NO DATA" counts toward the silence as a
// poll's does, on the K-line and through the PLN adapter the command waits for the link.
TEST_F(PressedCommandTest, SilenceIsToldAsSoonWhetherOrNotAKeyIsPressed) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327, AdapterKind::Pln}) {
    SCOPED_TRACE(adapter == AdapterKind::KLine    ? "K-line"
                 : adapter == AdapterKind::Elm327 ? "ELM327"
                                                  : "PLN adapter");
    std::optional<std::uint32_t> toldWithoutPresses;
    for (const bool pressing : {false, true}) {
      SCOPED_TRACE(pressing ? "a key pressed every 3 s" : "no key pressed");
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      Pick(FuelPumpItem);
      const std::size_t heard = ecu->heard.size();
      for (int ms = 0; ms < 5000 && ecu->heard.size() == heard; ++ms) clock.AdvanceMs(1);
      ecu->silent = true;
      const std::uint32_t silentFrom = clock.TickCount();
      std::optional<std::uint32_t> told;
      std::size_t presses = 0;
      std::uint32_t pressedAt = 0;
      while (clock.TickCount() - silentFrom < 30000) {
        const std::uint32_t since = clock.TickCount() - silentFrom;
        // Pressed again once the box of the press before has come, 3 s after it at the soonest.
        if (pressing && since >= 100 && since < 26000 && CommandEndsTold().size() == presses &&
            (presses == 0 || clock.TickCount() - pressedAt >= 3000)) {
          program->PostCommand(Command::ActuatorOn);
          pressedAt = clock.TickCount();
          ++presses;
        }
        clock.AdvanceMs(10);
        if (shown.linkStatus == NoEcuAnswerText) {
          if (!told) told = clock.TickCount() - silentFrom;
        } else if (told) {
          ADD_FAILURE() << "the silence told at " << *told << " ms, gone at "
                        << clock.TickCount() - silentFrom << " ms: " << shown.linkStatus;
          break;
        }
        if (!program->Engine().State().LinkActive) break;  // the watchdog's minute is not up
      }
      ASSERT_TRUE(told.has_value()) << "never told in 30 s";
      if (!pressing) {
        toldWithoutPresses = told;
        EXPECT_LE(*told, 4000u);
      } else {
        EXPECT_GE(presses, 7u);
        ASSERT_TRUE(toldWithoutPresses.has_value());
        EXPECT_LE(*told, *toldWithoutPresses) << "told later while a key is pressed";
        // Every press is carried out or told: here none can be carried out.
        EXPECT_EQ(CommandEndsTold().size(), presses);
      }
      if (program->Engine().State().LinkActive == 1) program->StartOrStop();
      clock.AdvanceMs(4000);
      ecu.reset();
    }
  }
}

// The answers the ECU gives in full where a decoder needs more than the request's bytes back:
// the body unit 140's sequence (21 30 → 21 35 → 31 10 00 00 00), the ABS unit 161's wheel size
// (21 01) and a routine result of the comfort unit 143.
// The body unit 140's routine keys (only "Включить устройство" has requests): each item and the
// routine it starts, which names how long it runs in its last byte.
const std::vector<std::pair<std::string, Bytes>> BodyUnitRoutines = {
    {"Управление моторедуктором двери водителя (открыть)", {0x31, 0x10, 0x11, 0x00, 0x20}},
    {"Управление моторедукторами дверей пассажиров (открыть)", {0x31, 0x10, 0x12, 0x00, 0x20}},
    {"Управление всеми моторедуктороми дверей (закрыть)", {0x31, 0x10, 0x14, 0x00, 0x20}},
    {"Управление моторедуктором задней двери (открыть)", {0x31, 0x10, 0x18, 0x00, 0x20}},
    {"Указатель поворотов левого борта", {0x31, 0x10, 0x30, 0x00, 0x20}},
    {"Указатель поворотов правого борта", {0x31, 0x10, 0x40, 0x00, 0x20}},
    {"Индикатор состояния", {0x31, 0x10, 0x80, 0x00, 0x30}},
    {"Звуковой сигнал", {0x31, 0x10, 0x00, 0x01, 0x30}},
};

const std::map<Bytes, Bytes> WholeAnswers = {
    {{0x21, 0x30}, {0x61, 0x30, 0x18, 0x0C, 0, 0, 0, 0, 0, 0}},
    {{0x21, 0x35}, {0x61, 0x35, 0x22, 0, 0, 0, 0}},
    {{0x31, 0x10, 0x00, 0x00, 0x00}, {0x71, 0x10, 0x00, 0x00, 0x2A, 0x19}},
    {{0x21, 0x01}, {0x61, 0x01, 0x7F, 0x00}},
    {{0x31, 0x03, 0x00, 0x02}, {0x71, 0x03, 0x00, 0x02, 0x01}},
};

void PressedCommandTest::PollTheBodyUnitsSequence(AdapterKind adapter, std::uint32_t settleMs) {
  MakeProgram();
  shown.errors.clear();
  StartPolling(140, adapter, "2130");
  if (HasFatalFailure()) return;
  ecu->replies = WholeAnswers;
  program->ExitOneLevel();
  program->ShowParameters();
  clock.AdvanceMs(settleMs);
}

// The types whose decoders end the pending command on an answer that a poll or a sequence gets
// too: the body unit 140 (61 30 also answers its configuration read, and ends whatever command is
// pending), the ABS unit 161 (61 01, its wheel size, is what its configuration panel polls) and
// the comfort unit 143 (every 71 ends the command); and "СБРОС" of the codes. Pressed at every
// phase of the poll or sequence that runs at the click (each request just written, around its
// answer, in the send wait of the next), the panel of the key shown at the click, the ECU
// answering everything: each press is written as the command within 3 s of its click (and never
// past 5 s) and carried out, and nothing is told.
TEST_F(PressedCommandTest, PressAtEveryPhaseOfThePollIsWrittenWithinThreeSecondsOfItsClick) {
  enum class Panel { Parameters, TroubleCodes, Configuration };
  // The user goes back to the mode menu, and on to the panel.
  const auto show = [this](Panel panel) {
    program->ExitOneLevel();
    if (panel == Panel::Parameters) program->ShowParameters();
    if (panel == Panel::TroubleCodes) program->ShowTroubleCodes();
    if (panel == Panel::Configuration) program->ShowConfiguration();
  };
  struct Case {
    const char* name;
    std::int32_t type;
    const char* rowRequest;
    Panel polled;              // the panel shown while the poll runs
    std::vector<Bytes> cycle;  // the requests it goes round
    Panel pressedOn;           // the panel of the key
    Bytes request;
    std::function<void()> press;
    // Its answer ends it (the decoder's confirmation, the codes cleared, the routine's 71).
    bool once = true;
  };
  const std::vector<Bytes> bodySequence = {
      {0x21, 0x30}, {0x21, 0x35}, {0x31, 0x10, 0x00, 0x00, 0x00}};
  const std::vector<Case> cases = {
      {"140, a routine key on the parameter panel", 140, "2130", Panel::Parameters, bodySequence,
       Panel::Parameters, Bytes{0x31, 0x10, 0x11, 0x00, 0x20},
       [this] {
         Pick("Управление моторедуктором двери водителя (открыть)");
         program->PostCommand(Command::ActuatorOn);
       }},
      {"140, the configuration read as the sequence runs", 140, "2130", Panel::Parameters,
       bodySequence, Panel::Configuration, Bytes{0x21, 0x30},
       [this] {
         PickOption("Конфигурация работы с автономной сиреной", "");
         program->PostCommand(Command::ConfigurationRead);
       }},
      // "СБРОС" is taken once the visit's codes are listed: pressed as the panel reads them.
      {"140, \"СБРОС\" of the codes as they are read", 140, "2130", Panel::TroubleCodes,
       {{0x18, 0x00}}, Panel::TroubleCodes, Bytes{0x14},
       [this] { program->PostCommand(Command::ClearCodes); }},
      {"161, the wheel size read as the panel polls it", 161, "2101", Panel::Configuration,
       {{0x21, 0x01}}, Panel::Configuration, Bytes{0x21, 0x01},
       [this] {
         PickOption("Размер колес", "");
         program->PostCommand(Command::ConfigurationRead);
       }},
      {"143, an option read as the panel polls", 143, "220001", Panel::Configuration,
       {{0x22, 0x00, 0x01}}, Panel::Configuration, Bytes{0x31, 0x03, 0x00, 0x02},
       [this] {
         PickOption("Включение плафона после выключении зажигания", "");
         program->PostCommand(Command::ConfigurationRead);
       }},
  };
  // After the write of a request: its answer comes 25 ms later on the K-line (10 ms through the
  // ELM327), the next request is written 200 ms after the answer.
  const std::uint32_t offsets[] = {0, 9, 10, 11, 24, 25, 26, 120, 224, 225, 226};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327}) {
    for (const Case& c : cases) {
      for (const Bytes& phase : c.cycle) {
        for (const std::uint32_t offset : offsets) {
          SCOPED_TRACE(std::string(adapter == AdapterKind::KLine ? "K-line, " : "ELM327, ") +
                       c.name + ", " + std::to_string(offset) + " ms after " + HexBytes(phase) +
                       " was written");
          MakeProgram();
          shown.errors.clear();
          StartPolling(c.type, adapter, c.rowRequest);
          if (HasFatalFailure()) return;
          ecu->replies = WholeAnswers;
          show(c.polled);
          clock.AdvanceMs(1500);
          // The command's writes: its bytes going out as a command, not as the poll's own.
          std::vector<std::uint32_t> writes;
          ecu->requestHeard = [&](const Bytes& data) {
            if (data == c.request &&
                IsUsersCommand(program->Engine().Requests().Outgoing().purpose)) {
              writes.push_back(clock.TickCount());
            }
          };
          bool phaseMet = false;
          for (int ms = 0; ms < 5000 && !phaseMet; ++ms) {
            const std::size_t heard = ecu->heard.size();
            clock.AdvanceMs(1);
            phaseMet = ecu->heard.size() > heard && ecu->heard.back() == phase;
          }
          ASSERT_TRUE(phaseMet) << "the poll never wrote " << HexBytes(phase) << ecu->Story();
          clock.AdvanceMs(offset);
          const std::uint32_t clicked = clock.TickCount();
          ecu->Pressed(HexBytes(c.request));
          if (c.pressedOn != c.polled) show(c.pressedOn);
          c.press();
          // Until the command has gone out and ended, then a second more for any late write.
          for (int ms = 0; ms < 6000; ms += 10) {
            clock.AdvanceMs(10);
            if (!writes.empty() && program->Engine().State().PendingPress() == nullptr) break;
          }
          clock.AdvanceMs(1000);
          if (writes.empty()) {
            ADD_FAILURE() << "never written" << ecu->Story();
          } else {
            EXPECT_LE(writes.front() - clicked, PressedCommandFirstWriteMs) << ecu->Story();
            if (c.once) {
              EXPECT_EQ(writes.size(), 1u) << "written again once answered" << ecu->Story();
            }
            for (const std::uint32_t at : writes) {
              EXPECT_LE(at - clicked, PressedCommandLifeMs) << ecu->Story();
            }
          }
          EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
          EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << "never carried out";
          if (program->Engine().State().LinkActive == 1) program->StartOrStop();
          clock.AdvanceMs(4000);
          ecu.reset();
        }
      }
    }
  }
}

// The ECU falls silent; 1.5 s later a key is pressed and its command goes out into the silence.
// While the silence is told the mechanic presses the other key, or stops the session, or stops
// and starts it again. On every adapter the first press is told once, by name, that the ECU did
// not answer it (it went out: the replacement's wording would hide that), the second is told
// that it was not carried out, and nothing more is told when the ECU answers again. Where its
// exchange closes in the link's own time (the other press), its silence may be the poll's, still
// owed since the ECU fell silent at it (on the K-line and the PLN adapter; an ELM327 closed the
// poll's exchange): its outcome is left open.
TEST_F(PressedCommandTest, ACommandWrittenIntoASilenceIsToldOnceHoweverItEnds) {
  enum class Then { AnotherPress, Stop, StopAndStart };
  const std::string first = FuelPumpItem + " (Включить устройство)";
  const std::string second = CeLampItem + " (Включить устройство)";
  const std::pair<AdapterKind, const char*> adapters[] = {
      {AdapterKind::KLine, "K-line"}, {AdapterKind::Elm327, "ELM327"}, {AdapterKind::Pln, "PLN"}};
  const std::pair<Then, const char*> thens[] = {{Then::AnotherPress, "another press"},
                                                {Then::Stop, "a stop"},
                                                {Then::StopAndStart, "a stop and a start"}};
  for (const auto& [adapter, adapterName] : adapters) {
    for (const auto& [then, thenName] : thens) {
      SCOPED_TRACE(std::string(adapterName) + ", then " + thenName);
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      ecu->silent = true;
      clock.AdvanceMs(1500);
      Pick(FuelPumpItem);
      program->PostCommand(Command::ActuatorOn);
      for (int ms = 0; ms < 3000 && ecu->Heard(FuelPumpOn) == 0; ms += 10) clock.AdvanceMs(10);
      ASSERT_EQ(ecu->Heard(FuelPumpOn), 1u) << "written into the silence" << ecu->Story();
      for (int ms = 0; ms < 6000 && shown.linkStatus != NoEcuAnswerText; ms += 10) {
        clock.AdvanceMs(10);
      }
      ASSERT_EQ(shown.linkStatus, NoEcuAnswerText);
      switch (then) {
        case Then::AnotherPress:
          Pick(CeLampItem);
          program->PostCommand(Command::ActuatorOn);
          break;
        case Then::Stop:
          program->StartOrStop();
          break;
        case Then::StopAndStart:
          program->StartOrStop();
          clock.AdvanceMs(4000);
          program->StartOrStop();
          break;
      }
      clock.AdvanceMs(8000);
      ecu->silent = false;
      clock.AdvanceMs(10000);
      std::vector<std::string> expected = {
          then == Then::AnotherPress && adapter != AdapterKind::Elm327
              ? UnansweredMayBeCarriedOut + first
              : "ЭБУ не ответил на команду: " + first};
      if (then == Then::AnotherPress) {
        expected.push_back("Команда не выполнена, нет ответа от ЭБУ: " + second);
      }
      std::vector<std::string> told = CommandEndsTold();
      std::sort(told.begin(), told.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(told, expected) << ecu->Story();
      EXPECT_EQ(ecu->Heard(CeLampOn), 0u);
      if (program->Engine().State().LinkActive == 1) program->StartOrStop();
      clock.AdvanceMs(4000);
      ecu.reset();
    }
  }
}

// Through an ELM327 the adapter's link stops passing bytes, both ways, with the poll's exchange
// under way (its request written, the chip's prompt owed), for 2 to 20 s; a key is pressed 0.3 or
// 1.5 s later. No byte of the command is written before the chip's prompt: the command goes out
// after the prompt that comes when the link wakes, if its 3 s allow, and is carried out; or it is
// told by its 3-s mark, and nothing of it reaches the ECU when the link wakes.
TEST_F(PressedCommandTest, AStalledElm327GetsNoCommandBeforeItsPrompt) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  for (const std::uint32_t stallMs : {2000u, 5000u, 10000u, 20000u}) {
    for (const std::uint32_t pressAfterMs : {300u, 1500u}) {
      SCOPED_TRACE("a stall of " + std::to_string(stallMs) + " ms, the press " +
                   std::to_string(pressAfterMs) + " ms into it");
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, AdapterKind::Elm327);
      if (HasFatalFailure()) return;
      auto& chip = static_cast<SteeredElmChip&>(*ecu);
      chip.StallAtNextWrite();
      for (int ms = 0; ms < 1000 && !chip.LinkStalled(); ++ms) clock.AdvanceMs(1);
      ASSERT_TRUE(chip.LinkStalled());
      const std::uint32_t wakeAt = clock.TickCount() + stallMs;
      clock.Defer(stallMs, [&chip] { chip.WakeLink(); });
      clock.AdvanceMs(pressAfterMs);
      std::vector<std::uint32_t> heardAt;
      ecu->commandHeard = [&](const Bytes&) { heardAt.push_back(clock.TickCount()); };
      Pick(FuelPumpItem);
      program->PostCommand(Command::ActuatorOn);
      const std::uint32_t pressedAt = clock.TickCount();
      std::optional<std::uint32_t> toldAt;
      for (int ms = 0; ms < 30000; ms += 5) {
        clock.AdvanceMs(5);
        if (!toldAt && !CommandEndsTold().empty()) toldAt = clock.TickCount();
      }
      EXPECT_EQ(chip.commandsWrittenIntoStall, 0u) << ecu->Story();
      if (wakeAt + 300 < pressedAt + PressedCommandFirstWriteMs) {
        // The prompt comes within the command's 3 s: it goes out then, once, and is carried out.
        ASSERT_EQ(heardAt.size(), 1u) << ecu->Story();
        EXPECT_GE(heardAt.front(), wakeAt);
        EXPECT_LE(heardAt.front() - pressedAt, PressedCommandFirstWriteMs);
        EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
      } else {
        EXPECT_TRUE(heardAt.empty()) << "carried out when the link woke" << ecu->Story();
        EXPECT_EQ(CommandEndsTold(),
                  std::vector<std::string>{"Команда не выполнена, нет ответа от ЭБУ: " + naming});
        // At its 3-s mark at the latest; sooner where the answer time-out's repeat asks the ECU
        // to start again, after which nothing of the command may go out.
        ASSERT_TRUE(toldAt.has_value());
        EXPECT_LE(*toldAt - pressedAt, PressedCommandFirstWriteMs + 10);
      }
      EXPECT_EQ(program->Engine().State().LinkActive, 1);
      if (program->Engine().State().LinkActive == 1) program->StartOrStop();
      clock.AdvanceMs(4000);
      ecu.reset();
    }
  }
}

// An ELM327 stalls right after "Включить устройство" of the fuel pump was written; the key is
// clicked again 0.7 s and 1.3 s later, then "Выключить устройство". The repeat clicks ask for the
// press whose write awaits its answer: nothing is written for them and no box is shown, never
// "выбрана другая команда". The switching on is written once and carried out at the wake, and
// the switching off goes out after it, once.
TEST_F(PressedCommandTest, ARepeatClickWhileAnElm327StallsTheWriteIsTheSamePress) {
  const Bytes fuelPumpOff = {0x30, 0x09, 0x06, 0x00};
  for (const std::uint32_t wakeAfterMs : {2000u, 2600u}) {
    SCOPED_TRACE("the link wakes " + std::to_string(wakeAfterMs) + " ms after the write");
    MakeProgram();
    shown.errors.clear();
    StartPolling(100, AdapterKind::Elm327);
    if (HasFatalFailure()) return;
    auto& chip = static_cast<SteeredElmChip&>(*ecu);
    std::size_t onCarriedOut = 0;
    ecu->carriedOut = [&](const Bytes& data) { onCarriedOut += data == FuelPumpOn; };
    // Clicked in a send wait, the command is the next write, and the link stalls with it.
    for (int ms = 0; ms < 1000 && !program->Engine().StepPending(); ++ms) clock.AdvanceMs(1);
    chip.StallAtNextWrite();
    Pick(FuelPumpItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 1000 && !chip.LinkStalled(); ++ms) clock.AdvanceMs(1);
    ASSERT_TRUE(chip.LinkStalled());
    ASSERT_EQ(ecu->Heard(FuelPumpOn), 1u) << "the chip has it; its answer waits in the link";
    clock.Defer(wakeAfterMs, [&chip] { chip.WakeLink(); });
    clock.AdvanceMs(700);
    program->PostCommand(Command::ActuatorOn);
    clock.AdvanceMs(600);
    program->PostCommand(Command::ActuatorOn);
    clock.AdvanceMs(400);
    program->PostCommand(Command::ActuatorOff);
    for (int ms = 0; ms < 12000; ms += 5) clock.AdvanceMs(5);
    EXPECT_EQ(ecu->Heard(FuelPumpOn), 1u) << ecu->Story();
    EXPECT_EQ(onCarriedOut, 1u) << ecu->Story();
    EXPECT_EQ(ecu->Heard(fuelPumpOff), 1u) << ecu->Story();
    for (const std::string& text : shown.errors) {
      EXPECT_EQ(text.find("выбрана другая команда"), std::string::npos) << text << ecu->Story();
      EXPECT_EQ(text.find("Включить устройство"), std::string::npos) << text << ecu->Story();
    }
    EndCase();
  }
}

// The instrument cluster 191 confirms a reset (51 ..) and the session waits for the box
// "Команда сброс: выполнена" to be closed. A key pressed under the box (the window's box is modal,
// so only a press that reaches the program some other way) is never lost: carried out at the
// close when its 3 s allow, else told once; and the session polls again as soon as the box is
// closed.
TEST_F(PressedCommandTest, AKeyPressedUnderTheResetBoxIsCarriedOutAtItsCloseOrTold) {
  struct Row {
    std::uint32_t pressAfterBoxMs;
    std::uint32_t closeAfterBoxMs;
    bool carriedOut;
  };
  const Row rows[] = {{500, 1000, true}, {200, 2500, true}, {1500, 10000, false},
                      {3000, 32000, false}};
  const Bytes hardReset = {0x11, 0x90};
  for (const Row& row : rows) {
    SCOPED_TRACE("pressed " + std::to_string(row.pressAfterBoxMs) + " ms after the box came, closed " +
                 std::to_string(row.closeAfterBoxMs) + " ms after it came");
    MakeProgram();
    shown.errors.clear();
    StartPolling(191, AdapterKind::Elm327);
    if (HasFatalFailure()) return;
    const auto boxes = [this] {
      return std::count(shown.errors.begin(), shown.errors.end(), "Команда сброс: выполнена");
    };
    program->PostCommand(Command::SoftReset);
    for (int ms = 0; ms < 3000 && boxes() == 0; ++ms) clock.AdvanceMs(1);
    ASSERT_EQ(boxes(), 1);
    const std::uint32_t boxAt = clock.TickCount();
    clock.AdvanceMs(row.pressAfterBoxMs);
    program->PostCommand(Command::HardReset);
    const std::uint32_t pressedAt = clock.TickCount();
    const std::size_t heardUnderTheBox = ecu->heard.size();
    clock.AdvanceMs(boxAt + row.closeAfterBoxMs - clock.TickCount());
    EXPECT_EQ(ecu->heard.size(), heardUnderTheBox) << "nothing goes out while the box is open";
    program->UserMessageClosed();
    const std::uint32_t closedAt = clock.TickCount();
    for (int ms = 0; ms < 1000 && ecu->heard.size() == heardUnderTheBox; ++ms) clock.AdvanceMs(1);
    ASSERT_GT(ecu->heard.size(), heardUnderTheBox) << "the session polls again at the close";
    EXPECT_LE(clock.TickCount() - closedAt, 300u);
    clock.AdvanceMs(6000);
    if (row.carriedOut) {
      EXPECT_EQ(ecu->Heard(hardReset), 1u) << ecu->Story();
      EXPECT_EQ(boxes(), 2) << "its confirmation's box";
      EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
    } else {
      EXPECT_EQ(ecu->Heard(hardReset), 0u) << ecu->Story();
      // The ECU answered all along: what held the command was the program's own box.
      EXPECT_EQ(CommandEndsTold(),
                std::vector<std::string>{
                    "Команда не выполнена, было открыто сообщение программы: Сброс (HARD RESET)"});
    }
    (void)pressedAt;
    if (boxes() > 1) program->UserMessageClosed();
    if (program->Engine().State().LinkActive == 1) program->StartOrStop();
    clock.AdvanceMs(4000);
    ecu.reset();
  }
}

// The body unit 140's routine keys ("Включить устройство" on the horn, the turn signals, the
// status lamp, the door motors), the ECU answering at once: each press writes its routine once
// and the ECU runs it once, its 71 ending the command; the sequence's own request (21 30, after
// the routine's 71 10) goes out right after; nothing is told.
TEST_F(PressedCommandTest, ABodyUnitRoutineRunsOncePerPress) {
  const std::vector<std::pair<std::string, Bytes>>& routines = BodyUnitRoutines;
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327}) {
    for (const auto& [item, routine] : routines) {
      SCOPED_TRACE(std::string(adapter == AdapterKind::KLine ? "K-line, " : "ELM327, ") + item);
      PollTheBodyUnitsSequence(adapter, 1000);
      if (HasFatalFailure()) return;
      std::size_t carried = 0;
      ecu->carriedOut = [&carried, &routine = routine](const Bytes& data) {
        carried += data == routine;
      };
      Pick(item);
      program->PostCommand(Command::ActuatorOn);
      clock.AdvanceMs(6000);
      EXPECT_EQ(ecu->Heard(routine), 1u) << ecu->Story();
      EXPECT_EQ(carried, 1u);
      const auto at = std::find(ecu->heard.begin(), ecu->heard.end(), routine);
      ASSERT_NE(at, ecu->heard.end());
      ASSERT_NE(at + 1, ecu->heard.end());
      EXPECT_EQ(*(at + 1), (Bytes{0x21, 0x30})) << "the sequence goes on" << ecu->Story();
      EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
      EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
      if (program->Engine().State().LinkActive == 1) program->StartOrStop();
      clock.AdvanceMs(4000);
      ecu.reset();
    }
  }
}

// Every way a panel can be shown beside the panel of a key: the body unit's configuration after
// the identification, "Выбор блока" and the same unit again (the tree is the screen: it hides the
// identification too); the parameters opened from the menu over the configuration, which stays
// shown; the codes opened from the menu over the configuration. The command pressed goes out in
// the next slot, whatever else is polled, and is carried out.
TEST_F(PressedCommandTest, APressedCommandTakesTheNextSlotBesideAnyPanel) {
  struct Case {
    const char* name;
    std::function<void()> reach;  // from the configuration panel, the session polling
    Bytes request;
    std::function<void()> press;
  };
  const auto readSiren = [this] {
    PickOption("Конфигурация работы с автономной сиреной", "");
    program->PostCommand(Command::ConfigurationRead);
  };
  const std::vector<Case> cases = {
      {"the identification, \"Выбор блока\", the same unit, then the configuration",
       [this] {
         program->ExitOneLevel();
         program->ShowIdentification();
         clock.AdvanceMs(1500);
         program->ShowEcuTree();
         program->ChooseEcu(140, 0);
         program->ShowConfiguration();
       },
       {0x21, 0x30}, readSiren},
      {"the parameters from the menu over the configuration",
       [this] { program->ShowParameters(); }, {0x31, 0x10, 0x00, 0x01, 0x30},
       [this] {
         Pick("Звуковой сигнал");
         program->PostCommand(Command::ActuatorOn);
       }},
      {"the codes from the menu over the configuration", [this] { program->ShowTroubleCodes(); },
       {0x21, 0x30}, readSiren},
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(adapter == AdapterKind::KLine ? "K-line, " : "ELM327, ") + c.name);
      MakeProgram();
      shown.errors.clear();
      StartPolling(140, adapter, "2130");
      if (HasFatalFailure()) return;
      ecu->replies = WholeAnswers;
      c.reach();
      clock.AdvanceMs(1500);
      ASSERT_EQ(program->Engine().State().LinkActive, 1);
      // The requests written after the press, and whether each went out as the command.
      std::vector<std::pair<Bytes, bool>> after;
      ecu->requestHeard = [&](const Bytes& data) {
        after.emplace_back(data,
                           IsUsersCommand(program->Engine().Requests().Outgoing().purpose));
      };
      c.press();
      const std::uint32_t pressedAt = clock.TickCount();
      std::optional<std::uint32_t> writtenAt;
      for (int ms = 0; ms < 5000; ++ms) {
        clock.AdvanceMs(1);
        if (!writtenAt && !after.empty() && after.back().second) writtenAt = clock.TickCount();
      }
      ASSERT_GE(after.size(), 2u) << ecu->Story();
      // The request in flight at the press, or the one its answer's send wait had chosen, then
      // the command.
      const auto command = std::find_if(after.begin(), after.end(),
                                        [](const auto& write) { return write.second; });
      ASSERT_NE(command, after.end()) << "never written" << ecu->Story();
      EXPECT_EQ(command->first, c.request);
      EXPECT_LE(command - after.begin(), 1) << ecu->Story();
      ASSERT_TRUE(writtenAt.has_value());
      EXPECT_LE(*writtenAt - pressedAt, 500u);
      EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
      EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << "never carried out";
      if (program->Engine().State().LinkActive == 1) program->StartOrStop();
      clock.AdvanceMs(4000);
      ecu.reset();
    }
  }
}

// The body unit 140 holding two codes, 03 01 and E0 01, and answering everything else in full.
std::map<Bytes, Bytes> BodyUnitAnswersWithCodes() {
  std::map<Bytes, Bytes> answers = WholeAnswers;
  answers[{0x18, 0x00}] = {0x58, 0x02, 0x03, 0x01, 0xE0, 0x01};
  return answers;
}

// Every mode panel, however it is reached (the mode menu's keys, the menu items from beside
// another panel, "ВЫХОД", "Выбор блока" and back, the same panel again after another), is the
// screen alone, asks its own requests within one round and shows what they read: the body unit
// 140 on its configuration panel, every row ticked and polled from 21 30 (its sequence then asks
// 21 35 and 31 10 00 00 00), the ECU answering everything.
TEST_F(PressedCommandTest, EveryPanelShownIsReadHoweverItIsReached) {
  enum class Panel { Parameters, TroubleCodes, Identification, Configuration };
  struct Case {
    const char* name;
    std::function<void()> reach;  // from the configuration panel, the session polling
    Panel panel;
  };
  // Back to the mode menu, on to a panel by its key, and 2 s of its polling.
  const auto visit = [this](void (DiagnosticProgram::*show)()) {
    program->ExitOneLevel();
    (program.get()->*show)();
    clock.AdvanceMs(2000);
  };
  const std::vector<Case> cases = {
      {"the codes by the mode menu's key",
       [this] {
         program->ExitOneLevel();
         program->ShowTroubleCodes();
       },
       Panel::TroubleCodes},
      {"the codes from the menu beside the configuration", [this] { program->ShowTroubleCodes(); },
       Panel::TroubleCodes},
      {"the codes from the menu beside the parameters",
       [this, visit] {
         visit(&DiagnosticProgram::ShowParameters);
         program->ShowTroubleCodes();
       },
       Panel::TroubleCodes},
      {"the codes after \"Выбор блока\" and the same unit",
       [this] {
         program->ShowEcuTree();
         program->ChooseEcu(140, 0);
         program->ShowTroubleCodes();
       },
       Panel::TroubleCodes},
      {"the codes again after the configuration",
       [this, visit] {
         visit(&DiagnosticProgram::ShowTroubleCodes);
         visit(&DiagnosticProgram::ShowConfiguration);
         program->ExitOneLevel();
         program->ShowTroubleCodes();
       },
       Panel::TroubleCodes},
      {"the parameters by the mode menu's key",
       [this] {
         program->ExitOneLevel();
         program->ShowParameters();
       },
       Panel::Parameters},
      {"the parameters from the menu beside the configuration",
       [this] { program->ShowParameters(); }, Panel::Parameters},
      {"the parameters from the menu beside the codes",
       [this, visit] {
         visit(&DiagnosticProgram::ShowTroubleCodes);
         program->ShowParameters();
       },
       Panel::Parameters},
      {"the parameters again after the configuration",
       [this, visit] {
         visit(&DiagnosticProgram::ShowParameters);
         visit(&DiagnosticProgram::ShowConfiguration);
         program->ExitOneLevel();
         program->ShowParameters();
       },
       Panel::Parameters},
      {"the parameters after \"Выбор блока\" and the same unit",
       [this] {
         program->ShowEcuTree();
         program->ChooseEcu(140, 0);
         program->ShowParameters();
       },
       Panel::Parameters},
      {"the identification by its key after the parameters",
       [this, visit] {
         visit(&DiagnosticProgram::ShowParameters);
         program->ExitOneLevel();
         program->ShowIdentification();
       },
       Panel::Identification},
      {"the configuration by its key after the codes",
       [this, visit] {
         visit(&DiagnosticProgram::ShowTroubleCodes);
         program->ExitOneLevel();
         program->ShowConfiguration();
       },
       Panel::Configuration},
  };
  // What each panel asks within one round, and what no other panel shown beside it may ask.
  const std::map<Panel, std::vector<Bytes>> asks = {
      {Panel::Parameters, {{0x21, 0x30}, {0x21, 0x35}, {0x31, 0x10, 0x00, 0x00, 0x00}}},
      {Panel::TroubleCodes, {{0x18, 0x00}}},
      {Panel::Identification, {{0x1A, 0x80}}},
      {Panel::Configuration, {{0x21, 0x35}}},
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327, AdapterKind::Pln}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + c.name);
      MakeProgram();
      shown.errors.clear();
      StartPolling(140, adapter, "2130");
      if (HasFatalFailure()) return;
      program->Choice().TickAll(40, true);
      ecu->replies = BodyUnitAnswersWithCodes();
      // An earlier visit of each panel left its codes and values.
      program->ExitOneLevel();
      program->ShowTroubleCodes();
      clock.AdvanceMs(2000);
      program->ExitOneLevel();
      program->ShowParameters();
      clock.AdvanceMs(3000);
      program->ExitOneLevel();
      program->ShowConfiguration();
      clock.AdvanceMs(2000);
      ASSERT_FALSE(program->Display().shownCodes.empty()) << "the earlier visit read the codes";
      // From now on the ECU holds no code of those, and gives other values: what the panel shows
      // must be of its own visit.
      ecu->replies[{0x18, 0x00}] = {0x58, 0x01, 0x01, 0x02};
      ecu->replies[{0x21, 0x30}] = {0x61, 0x30, 0x18, 0x0C, 0x2D, 0, 0, 0, 0, 0};
      ecu->replies[{0x21, 0x35}] = {0x61, 0x35, 0x41, 0, 0x07, 0, 0};
      c.reach();
      const Screen& screen = program->Shown();
      EXPECT_EQ(screen.parameters, c.panel == Panel::Parameters);
      EXPECT_EQ(screen.troubleCodes, c.panel == Panel::TroubleCodes);
      EXPECT_EQ(screen.identification, c.panel == Panel::Identification);
      EXPECT_EQ(screen.configuration, c.panel == Panel::Configuration);
      EXPECT_FALSE(screen.mainMenu || screen.ecuTree);
      if (c.panel == Panel::TroubleCodes) {
        EXPECT_TRUE(program->Display().shownCodes.empty()) << "an earlier visit's codes listed";
      }
      // The request chosen before the click may still go out in its send wait.
      std::vector<Bytes> heard;
      bool firstWrite = true;
      ecu->requestHeard = [&](const Bytes& data) {
        if (!std::exchange(firstWrite, false)) heard.push_back(data);
      };
      // A round of the slowest panel, its sequence's three requests, is well within 3 s.
      clock.AdvanceMs(3000);
      ASSERT_EQ(program->Engine().State().LinkActive, 1) << ecu->Story();
      for (const Bytes& request : asks.at(c.panel)) {
        EXPECT_NE(std::find(heard.begin(), heard.end(), request), heard.end())
            << HexBytes(request) << " never asked" << ecu->Story();
      }
      for (const auto& [panel, requests] : asks) {
        for (const Bytes& request : requests) {
          const bool own = std::ranges::count(asks.at(c.panel), request) > 0;
          if (!own) {
            EXPECT_EQ(std::ranges::count(heard, request), 0)
                << HexBytes(request) << " asked beside the panel" << ecu->Story();
          }
        }
      }
      if (c.panel == Panel::TroubleCodes) {
        const std::vector<std::string>& codes = program->Display().shownCodes;
        const auto listed = [&codes](std::string_view code) {
          return std::ranges::any_of(codes, [code](const std::string& line) {
            return line.find(code) != std::string::npos;
          });
        };
        EXPECT_TRUE(listed("0102"));
        EXPECT_FALSE(listed("0301") || listed("E001")) << "codes the ECU no longer holds";
      }
      if (c.panel == Panel::Parameters) {
        program->PresentationTick();
        // Row 7 is b4 of 61 30, row 13 b2 and row 22 b4 of 61 35: this visit's numbers.
        EXPECT_EQ(Value(7), "45");
        EXPECT_EQ(Value(13), "65");
        EXPECT_EQ(Value(22), "7");
        for (std::size_t row = 0; row < 40; ++row) {
          EXPECT_TRUE(program->Selection().params[row].read) << "row " << row;
        }
      }
      EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
      EndCase();
    }
  }
}

// The body unit's data file names 21 01 for every row, which the unit answers with no row: the
// parameter panel asks only 21 01, never its sequence. Rows 13-24, read by the configuration's
// 21 35 between two visits of the parameters, hold nothing on the second visit: "- - -" in the
// list, no reading on any view and none in a recording, whatever the configuration read.
TEST_F(PressedCommandTest, ARowNoRoundAsksIsNotReadAfterAnEarlierVisit) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327}) {
    for (const bool viaConfiguration : {false, true}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) +
                   (viaConfiguration ? ", the configuration between" : ", the codes between"));
      MakeProgram();
      shown.errors.clear();
      StartPolling(140, adapter, "2101");
      if (HasFatalFailure()) return;
      program->Choice().TickAll(40, true);
      ecu->replies = BodyUnitAnswersWithCodes();
      ecu->replies[{0x21, 0x35}] = {0x61, 0x35, 0x41, 0x00, 0x1E, 0x00, 0x33};
      program->ExitOneLevel();
      program->ShowParameters();
      clock.AdvanceMs(3000);
      program->ExitOneLevel();
      if (viaConfiguration) {
        program->ShowConfiguration();
      } else {
        program->ShowTroubleCodes();
      }
      clock.AdvanceMs(3000);
      program->ExitOneLevel();
      clock.AdvanceMs(1000);
      program->ShowParameters();
      program->Recorder().Start();
      std::vector<Bytes> heard;
      ecu->requestHeard = [&](const Bytes& data) { heard.push_back(data); };
      for (int tick = 0; tick < 100; ++tick) {
        clock.AdvanceMs(100);
        program->PresentationTick();
        for (const std::size_t row : {13u, 22u, 24u}) {
          ASSERT_FALSE(program->Selection().params[row].read) << "row " << row << " at tick " << tick;
          ASSERT_TRUE(Value(row) == NotReceivedText || Value(row) == AwaitingValueText)
              << "row " << row << " shows " << Value(row) << " at tick " << tick;
          // The big values and the gauges go by the same reading.
          ASSERT_EQ(BigValueText(program->Selection().params[row], ','), NoBigValueText);
        }
      }
      EXPECT_EQ(std::ranges::count(heard, Bytes{0x21, 0x35}), 0);
      EXPECT_GT(std::ranges::count(heard, Bytes{0x21, 0x01}), 10);
      // Withheld by now, and told as such; the recording holds no value of theirs.
      EXPECT_TRUE(program->Reading().Withheld(13));
      EXPECT_TRUE(std::ranges::any_of(shown.errors, [](const std::string& text) {
        return text.starts_with(ParametersNotGivenText);
      }));
      EXPECT_EQ(Value(13), NotReceivedText);
      // The screen reads none of the ticked rows: the recording takes no sample, so none holds
      // the configuration's 65, 30 or 51.
      program->Recorder().Stop();
      EXPECT_EQ(program->Recorder().Recording().RecordSampleCount, 0);
      EndCase();
    }
  }
}

// A row not ticked is still read on every answer that carries it, so a measurement slot timing it
// runs whatever is ticked: type 100's 21 01 carries all 88 rows, and only row 1 is ticked. Left
// for the mode menu and shown again, the parameters read it anew within a round and it stays
// read on every tick after.
TEST_F(PressedCommandTest, ARowTheAskedRequestCarriesIsReadTickedOrNot) {
  StartPolling(100, AdapterKind::KLine);
  if (HasFatalFailure()) return;
  std::vector<bool> onlyRow1(88, false);
  onlyRow1[1] = true;
  program->Choice().TakeTicks(onlyRow1, false);
  program->ExitOneLevel();
  clock.AdvanceMs(1000);
  program->ShowParameters();
  program->Choice().TakeTicks(onlyRow1, false);
  for (int tick = 1; tick <= 40; ++tick) {
    clock.AdvanceMs(250);
    program->PresentationTick();
    if (tick < 4) continue;  // a round, and the first answer of this screen
    ASSERT_TRUE(program->Selection().params[5].read) << "tick " << tick;
    ASSERT_EQ(program->Selection().params[0].value, 83.0F) << "tick " << tick;
  }
  EndCase();
}

// "Стоп" clicked while the engine waits to write the pressed command (the 200 ms before each
// write) is taken like any click: the command does not go out, on any adapter and at any moment of
// the wait, and is told as not carried out. A repeat of a command the ECU left unanswered, due in
// that wait, does not go out either: the command is told by the end of the write that did.
TEST_F(PressedCommandTest, AStopInTheSendWaitKeepsTheCommandFromGoingOut) {
  const std::string naming = "Управление реле бензонасоса (Включить устройство)";
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327, AdapterKind::Pln}) {
    // Through an ELM327 a lost answer is the chip's "NO DATA", which ends the command at once.
    for (const bool repeat : {false, true}) {
      if (repeat && adapter == AdapterKind::Elm327) continue;
      for (const std::uint32_t intoTheWaitMs : {0u, 60u, 130u, 199u}) {
        SCOPED_TRACE(std::string(AdapterName(adapter)) + (repeat ? ", its repeat" : "") + ", " +
                     std::to_string(intoTheWaitMs) + " ms into the wait");
        shown.errors.clear();
        StartPolling(100, adapter);
        if (HasFatalFailure()) return;
        Pick(FuelPumpItem);
        if (repeat) ecu->commandAnswersToLose = 1;
        PressWhileAPollIsInFlight(Command::ActuatorOn);
        // The command's first write, then (its answer lost) the wait of its repeat.
        for (int ms = 0; ms < 3000 && !CommandDue(); ++ms) clock.AdvanceMs(1);
        if (repeat) {
          for (int ms = 0; ms < 4000 && ecu->Heard(FuelPumpOn) == 0; ++ms) clock.AdvanceMs(1);
          for (int ms = 0; ms < 4000 && !CommandDue(); ++ms) clock.AdvanceMs(1);
        }
        ASSERT_TRUE(CommandDue()) << ecu->Story();
        const std::size_t writtenBefore = ecu->Heard(FuelPumpOn);
        ASSERT_EQ(writtenBefore, repeat ? 1u : 0u);
        clock.AdvanceMs(intoTheWaitMs);
        program->StartOrStop();
        clock.AdvanceMs(6000);
        EXPECT_EQ(program->Engine().State().LinkActive, 0);
        EXPECT_EQ(ecu->Heard(FuelPumpOn), writtenBefore) << "written after Стоп" << ecu->Story();
        EXPECT_EQ(CommandEndsTold(),
                  std::vector<std::string>{repeat ? "ЭБУ не ответил на команду: " + naming
                                                  : "Команда не выполнена, связь остановлена: " +
                                                        naming});
        EndCase();
      }
    }
  }
}

// "Стоп" at every moment of a command's exchange, on every adapter: the answer already on its way
// is read, so what the command is told is what the ECU did with it, and nothing at all is written
// after the click (no request in the command's place). Only a command whose exchange is still open
// when the port closes is told that it may have been carried out; "ЭБУ не ответил на команду" only
// where the ECU's silence to it is known.
TEST_F(PressedCommandTest, AStopAtEveryMomentOfACommandsExchangeTellsWhatTheEcuDid) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  const std::string stoppedOpen =
      "Связь остановлена, команда могла быть выполнена, проверьте результат: " + naming;
  // What the ECU does with the command.
  struct Ecu {
    std::uint32_t answerDelayMs = 0;  // its answer this long after the write (0: at once)
    std::uint32_t pendingMs = 0;      // "response pending" at once, its answer this long after
    int refusals = 0;                 // refused this many times
    bool silent = false;              // its answer lost
    bool adapterLost = false;         // the adapter gone 0.5 s after the click
  };
  struct Case {
    const char* name;
    Ecu ecu;
    // When "Стоп" is clicked: this long after the write (nothing: 100 ms into its send wait).
    std::optional<std::uint32_t> afterWriteMs;
    bool carriedOut;  // what the ECU did with it
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"in the send wait before the write", {}, std::nullopt, false,
       {"Команда не выполнена, связь остановлена: " + naming}},
      {"its answer due in 20 ms", {.answerDelayMs = 30}, 10, true, {}},
      {"its answer due in 60 ms", {.answerDelayMs = 70}, 9, true, {}},
      {"within a response pending, the answer 1.5 s later", {.pendingMs = 1500}, 200, true, {}},
      // (The ECU carries it out after the port closed: the tester cannot know.)
      {"within a response pending, the answer after the port closed", {.pendingMs = 4000}, 200,
       true, {stoppedOpen}},
      {"its refusal due in 20 ms", {.answerDelayMs = 30, .refusals = 1}, 10, false,
       {"ЭБУ отклонил команду: " + naming + ": условия не выполнены"}},
      {"the ECU silent to it", {.silent = true}, 5, false,
       {"ЭБУ не ответил на команду: " + naming}},
      // (The ECU carries it out once the adapter is gone: the tester cannot know.)
      {"within a response pending, the adapter lost", {.pendingMs = 1500, .adapterLost = true},
       200, true, {stoppedOpen}},
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", Стоп " + c.name);
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      std::size_t positiveAnswers = 0;
      ecu->answerArrived = [&](const Bytes& data, bool positive) {
        positiveAnswers += positive && data == FuelPumpOn;
      };
      ecu->commandAnswerDelayMs = c.ecu.answerDelayMs;
      ecu->pendingNextCommandMs = c.ecu.pendingMs;
      ecu->commandsToRefuse = c.ecu.refusals;
      ecu->commandAnswersToLose = c.ecu.silent ? 1 : 0;
      Pick(FuelPumpItem);
      PressWhileAPollIsInFlight(Command::ActuatorOn);
      std::size_t writesAtClick = 0;
      if (c.afterWriteMs) {
        for (int ms = 0; ms < 3000 && ecu->Heard(FuelPumpOn) == 0; ++ms) clock.AdvanceMs(1);
        ASSERT_EQ(ecu->Heard(FuelPumpOn), 1u) << ecu->Story();
        clock.AdvanceMs(*c.afterWriteMs);
      } else {
        for (int ms = 0; ms < 3000 && !CommandDue(); ++ms) clock.AdvanceMs(1);
        ASSERT_TRUE(CommandDue()) << ecu->Story();
        clock.AdvanceMs(100);
      }
      writesAtClick = port->Writes().size();
      program->StartOrStop();
      if (c.ecu.adapterLost) {
        clock.AdvanceMs(500);
        port->Disconnect("Input/output error");
      }
      // The port closes 3 s after the click; the ECU's answers still to come come meanwhile.
      for (int ms = 0; ms < 6000 && (port->IsOpen() || ms < 4500); ms += 10) clock.AdvanceMs(10);
      EXPECT_FALSE(port->IsOpen());
      EXPECT_EQ(port->Writes().size(), writesAtClick) << "written after Стоп" << ecu->Story();
      EXPECT_EQ(ecu->Heard(FuelPumpOn), c.afterWriteMs ? 1u : 0u) << ecu->Story();
      EXPECT_EQ(positiveAnswers > 0, c.carriedOut) << ecu->Story();
      std::vector<std::string> told;
      for (const std::string& text : shown.errors) {
        if (text.find(naming) != std::string::npos) told.push_back(text);
      }
      EXPECT_EQ(told, c.told) << ecu->Story();
      EndCase();
    }
  }
}

// "Стоп" clicked while a command's answer is on its way (due in 20 ms, or 1.5 s after a "response
// pending"), on every adapter: the answer the stopped link reads is taken as without the stop.
// The instrument cluster's reset raises its box "Команда сброс: выполнена", the queried actuator's
// value fills the actuator value box, the option read fills the configuration value (the ABS
// unit's wheel size in the value box, the comfort unit's delay read back into its editor), as the
// same exchange shows them without the stop. Nothing of the command's end is told, nothing is
// written after the click, and the box holds nothing: the port closes 3 s after the click while
// the box is still open.
TEST_F(PressedCommandTest, AnAnswerReadAfterAStopIsShownAsWithoutIt) {
  const std::string courtesyDelay = "Задержка выключения плафона освещения";
  std::string readBack;  // the comfort unit's editor, as its panel reads the values back
  struct Kind {
    const char* name;
    std::int32_t type;
    Bytes request;
    std::optional<Bytes> reply;  // the ECU's whole positive answer, where it is more than an echo
    std::string naming;
    std::function<void()> press;
    std::function<std::string()> shownResult;  // what the answer shows
    std::string expected;
  };
  const auto boxes = [this] {
    return std::to_string(
               std::count(shown.errors.begin(), shown.errors.end(), "Команда сброс: выполнена")) +
           " box";
  };
  const std::vector<Kind> kinds = {
      {"the cluster's soft reset", 191, Bytes{0x11, 0x01}, std::nullopt, "Сброс (SOFT RESET)",
       [this] { program->PostCommand(Command::SoftReset); }, boxes, "1 box"},
      {"the cluster's hard reset", 191, Bytes{0x11, 0x90}, std::nullopt, "Сброс (HARD RESET)",
       [this] { program->PostCommand(Command::HardReset); }, boxes, "1 box"},
      {"the CO coefficient queried", 100, Bytes{0x30, 0x61, 0x01}, Bytes{0x70, 0x61, 0x01, 0x2A},
       "Коэффициент коррекции СО (Запрос текущего состояния)",
       [this] {
         Pick("Коэффициент коррекции СО");
         program->PostCommand(Command::ActuatorQuery);
       },
       [this] { return program->Display().ioValue; }, "42"},
      // (Its request is the panel's poll: the ECU's block 01 carries b[2] = 0, 1700 mm.)
      {"the ABS unit's wheel size read", 161, Bytes{0x21, 0x01}, std::nullopt,
       "Размер колес (Узнать значение)",
       [this] {
         PickOption("Размер колес", "");
         program->PostCommand(Command::ConfigurationRead);
       },
       [this] { return shown.configurationValue; }, "1700"},
      // 500 hundredths of a second, low byte first.
      {"the comfort unit's delay read", 143, Bytes{0x31, 0x03, 0x00, 0x03},
       Bytes{0x71, 0x03, 0x00, 0x03, 0xF4, 0x01}, courtesyDelay + " (Узнать значение)",
       [&, this] {
         PickOption(courtesyDelay, "");
         program->PostCommand(Command::ConfigurationRead);
       },
       [&readBack] { return readBack; }, "5"},
  };
  struct Moment {
    const char* name;
    std::uint32_t answerDelayMs;
    std::uint32_t pendingMs;
    std::uint32_t clickAfterWriteMs;
  };
  const Moment moments[] = {{"its answer due in 20 ms", 30, 0, 10},
                            {"a response pending, its answer 1.5 s later", 0, 1500, 200}};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (const Kind& kind : kinds) {
      for (const Moment& moment : moments) {
        for (const bool stop : {false, true}) {
          SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + kind.name + ", " + moment.name +
                       (stop ? ", Стоп clicked" : ", no stop"));
          shown = ShownToTheUser{};
          readBack.clear();
          StartPolling(kind.type, adapter);
          if (HasFatalFailure()) return;
          program->SetSection(PresentationCycle::Section::ConfigurationReadBack, [&, this] {
            const ConfigurationReadBack values = program->Configuration().ReadBack(courtesyDelay);
            if (values.valueText) readBack = *values.valueText;
            return PresentationCycle::Outcome::Continue;
          });
          if (kind.reply) ecu->replies[kind.request] = *kind.reply;
          // The command's write, whatever else asks the same bytes.
          ecu->writtenAsCommand = [this](const Bytes& data) {
            const SpelledRequest& outgoing = program->Engine().Requests().Outgoing();
            return IsUsersCommand(outgoing.purpose) && outgoing.bytes == data;
          };
          std::optional<std::uint32_t> heardAt;
          ecu->commandHeard = [&](const Bytes& data) {
            if (data == kind.request && !heardAt) heardAt = clock.TickCount();
          };
          bool answerArrived = false;
          ecu->answerArrived = [&](const Bytes& data, bool positive) {
            answerArrived = answerArrived || (positive && data == kind.request && heardAt &&
                                              port->IsOpen());
          };
          ecu->commandAnswerDelayMs = moment.answerDelayMs;
          ecu->pendingNextCommandMs = moment.pendingMs;
          kind.press();
          for (int ms = 0; ms < 3000 && !heardAt; ++ms) clock.AdvanceMs(1);
          ASSERT_TRUE(heardAt.has_value()) << ecu->Story();
          std::size_t writesAtClick = 0;
          if (stop) {
            clock.AdvanceMs(moment.clickAfterWriteMs);
            writesAtClick = port->Writes().size();
            program->StartOrStop();
            const std::uint32_t clickedAt = clock.TickCount();
            // The box, shown meanwhile, is left open.
            for (int ms = 0; ms < 6000 && port->IsOpen(); ms += 10) clock.AdvanceMs(10);
            EXPECT_FALSE(port->IsOpen()) << "a box holds the port's close";
            EXPECT_EQ(kind.shownResult(), kind.expected) << "shown by the port's close";
            // (The click is taken once a wait of the engine under way is over: 200 ms at most.)
            EXPECT_LE(clock.TickCount() - clickedAt, 3210u);
            clock.AdvanceMs(500);
            EXPECT_EQ(port->Writes().size(), writesAtClick) << "written after Стоп" << ecu->Story();
          } else {
            for (int ms = 0; ms < 4000 && kind.shownResult() != kind.expected; ms += 10) {
              clock.AdvanceMs(10);
            }
            clock.AdvanceMs(500);
          }
          EXPECT_TRUE(answerArrived) << ecu->Story();
          EXPECT_EQ(kind.shownResult(), kind.expected) << ecu->Story();
          std::vector<std::string> told;
          for (const std::string& text : shown.errors) {
            if (text.find(kind.naming) != std::string::npos) told.push_back(text);
          }
          EXPECT_TRUE(told.empty()) << told.front() << ecu->Story();
          // (The wheel size's request is the panel's poll too.)
          if (kind.type != 161) {
            EXPECT_EQ(ecu->Heard(kind.request), 1u) << ecu->Story();
          }
          if (kind.shownResult() == "1 box") program->UserMessageClosed();
          EndCase();
        }
      }
    }
  }
}

// Through an ELM327 whose link stalls as the command reaches the chip (the ECU hears it, and what
// the chip passes on waits in the link), "Стоп" 0.4 s after the write: while the chip owes the
// command's exchange the stopped link reads on until the port closes 3 s after the click, whatever
// the write's answer time. Woken 2 s after the click, the command is told by what the ECU did with
// it: carried out, its value shown and nothing told (or, told before that the adapter did not
// answer, "Команда выполнена с опозданием" once); refused, "ЭБУ отклонил команду"; the chip's "NO
// DATA" after its echo, "ЭБУ не ответил на команду". Woken after the port closed, or never, it is
// told only that it may have been carried out. Nothing is written after the click.
TEST_F(PressedCommandTest, AStopBehindAStalledElm327ReadsUntilThePortCloses) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  const std::string stoppedOpen =
      "Связь остановлена, команда могла быть выполнена, проверьте результат: " + naming;
  const Bytes query = {0x30, 0x61, 0x01};
  const std::string queryNaming = "Коэффициент коррекции СО (Запрос текущего состояния)";
  struct Case {
    const char* name;
    bool queried;  // the CO coefficient queried rather than the fuel pump switched on
    int refusals;
    bool silent;
    std::optional<std::uint32_t> wakeAfterClickMs;  // nothing: the link never wakes
    bool carriedOut;
    std::vector<std::string> told;  // (carried out: nothing, or its late carrying out)
  };
  // (Woken 2.8 s after the click: past the write's own answer time, before the port closes.)
  const std::vector<Case> cases = {
      {"carried out, woken 2 s after the click", false, 0, false, 2000, true, {}},
      {"carried out, woken 2.8 s after the click", false, 0, false, 2800, true, {}},
      {"queried, woken 2 s after the click", true, 0, false, 2000, true, {}},
      {"queried, woken 2.8 s after the click", true, 0, false, 2800, true, {}},
      {"refused, woken 2 s after the click", false, 1, false, 2000, false,
       {"ЭБУ отклонил команду: " + naming + ": условия не выполнены"}},
      {"refused, woken 2.8 s after the click", false, 1, false, 2800, false,
       {"ЭБУ отклонил команду: " + naming + ": условия не выполнены"}},
      {"not answered, woken 2 s after the click", false, 0, true, 2000, false,
       {"ЭБУ не ответил на команду: " + naming}},
      {"not answered, woken 2.8 s after the click", false, 0, true, 2800, false,
       {"ЭБУ не ответил на команду: " + naming}},
      {"carried out, woken after the port closed", false, 0, false, 4000, false, {stoppedOpen}},
      {"the link never woken", false, 0, false, std::nullopt, false, {stoppedOpen}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown = ShownToTheUser{};
    StartPolling(100, AdapterKind::Elm327);
    if (HasFatalFailure()) return;
    auto& chip = static_cast<SteeredElmChip&>(*ecu);
    const Bytes& request = c.queried ? query : FuelPumpOn;
    const std::string& named = c.queried ? queryNaming : naming;
    if (c.queried) ecu->replies[query] = {0x70, 0x61, 0x01, 0x2A};
    ecu->commandsToRefuse = c.refusals;
    ecu->commandAnswersToLose = c.silent ? 1 : 0;
    std::optional<std::uint32_t> heardAt;
    ecu->commandHeard = [&](const Bytes& data) {
      if (data != request || heardAt) return;
      heardAt = clock.TickCount();
      chip.StallLink();
    };
    bool positiveWhileOpen = false;
    ecu->answerArrived = [&](const Bytes& data, bool positive) {
      positiveWhileOpen = positiveWhileOpen || (positive && data == request && port->IsOpen());
    };
    if (c.queried) {
      Pick("Коэффициент коррекции СО");
      program->PostCommand(Command::ActuatorQuery);
    } else {
      Pick(FuelPumpItem);
      program->PostCommand(Command::ActuatorOn);
    }
    for (int ms = 0; ms < 3000 && !heardAt; ++ms) clock.AdvanceMs(1);
    ASSERT_TRUE(heardAt.has_value()) << ecu->Story();
    clock.AdvanceMs(400);
    const std::size_t writesAtClick = port->Writes().size();
    program->StartOrStop();
    const std::uint32_t clickedAt = clock.TickCount();
    if (c.wakeAfterClickMs) clock.Defer(*c.wakeAfterClickMs, [&chip] { chip.WakeLink(); });
    for (int ms = 0; ms < 6000 && port->IsOpen(); ms += 10) clock.AdvanceMs(10);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_LE(clock.TickCount() - clickedAt, 3210u);
    clock.AdvanceMs(2000);
    EXPECT_EQ(port->Writes().size(), writesAtClick) << "written after Стоп" << ecu->Story();
    EXPECT_EQ(ecu->Heard(request), 1u) << ecu->Story();
    EXPECT_EQ(positiveWhileOpen, c.carriedOut) << ecu->Story();
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.find(named) != std::string::npos) told.push_back(text);
    }
    // Told before that the adapter did not answer, the command is told no more, or what the ECU
    // did with it once.
    const std::string untaken =
        "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + named;
    if (!told.empty() && told.front() == untaken) {
      std::vector<std::string> expected = {untaken};
      if (c.carriedOut) expected.push_back("Команда выполнена с опозданием: " + named);
      if (!c.carriedOut && c.told.front() != stoppedOpen) expected.push_back(c.told.front());
      EXPECT_EQ(told, expected) << ecu->Story();
    } else {
      EXPECT_EQ(told, c.told) << ecu->Story();
    }
    if (c.queried) {
      EXPECT_EQ(program->Display().ioValue, "42") << ecu->Story();
    }
    EndCase();
  }
}

// The fuel pump switched on (30 09 06 01), its answer 3.5 s after its write where the ECU answered,
// is told unanswered at the answer time-out; its positive answer (70 09 06 and the pump's state)
// comes while the next command pressed is in flight. Where that command is the fan's (30 0A 06 01,
// another identifier), the answer carries back the switching on and not the fan: it is told carried
// out late, once, and is not taken for the fan's answer, whose own answer (carried out, or refused
// twice) tells that one's end. Where it is the pump switched off (30 09 06 00), both answers read
// alike, 70 09 06 and a state: the one in flight takes it, as the ECU answers what it was asked
// last, so the switching off is carried out without a word; its own answer, come after, reads
// alike for the switching on alone of the requests still owed an answer, which is told carried
// out late.
TEST_F(PressedCommandTest, AnAnswerAfterTheTimeOutIsTheCommandsItRepeatsNotTheNextOnes) {
  const Bytes fuelPumpOff = {0x30, 0x09, 0x06, 0x00};
  const Bytes fanOn = {0x30, 0x0A, 0x06, 0x01};
  const std::string fanItem = "Управление реле вентилятора";
  const std::string on = FuelPumpItem + " (Включить устройство)";
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const bool alike : {false, true}) {
      for (const bool nextRefused : {false, true}) {
        if (alike && nextRefused) continue;  // the late answer would read as its repeat's
        const Bytes next = alike ? fuelPumpOff : fanOn;
        const std::string nextItem = alike ? FuelPumpItem : fanItem;
        const std::string nextNamed =
            nextItem + (alike ? " (Выключить устройство)" : " (Включить устройство)");
        SCOPED_TRACE(std::string(AdapterName(adapter)) +
                     (alike ? ", the pump switched off next" : ", the fan next") +
                     (nextRefused ? ", refused" : ", carried out"));
        shown.errors.clear();
        StartPolling(100, adapter);
        if (HasFatalFailure()) return;
        ecu->answerDelays[FuelPumpOn] = 3500;
        ecu->answerDelays[next] = 600;
        Pick(FuelPumpItem);
        program->PostCommand(Command::ActuatorOn);
        for (int ms = 0; ms < 3000 && ecu->Heard(FuelPumpOn) == 0; ++ms) clock.AdvanceMs(1);
        ASSERT_EQ(ecu->Heard(FuelPumpOn), 1u) << ecu->Story();
        if (nextRefused) ecu->commandsToRefuse = 2;
        clock.AdvanceMs(500);
        Pick(nextItem);
        program->PostCommand(alike ? Command::ActuatorOff : Command::ActuatorOn);
        clock.AdvanceMs(8000);
        std::vector<std::string> told;
        for (const std::string& text : shown.errors) {
          if (text.find(FuelPumpItem) != std::string::npos ||
              text.find(fanItem) != std::string::npos) {
            told.push_back(text);
          }
        }
        // Switched on late: its answer, read while the next command was in flight, is taken for
        // that one where it reads alike; the next one's own answer, come after it, then names the
        // only command still owed an answer.
        std::vector<std::string> expected = {"ЭБУ не ответил на команду: " + on,
                                             "Команда выполнена с опозданием: " + on};
        if (nextRefused) {
          expected.push_back("ЭБУ отклонил команду: " + nextNamed + ": условия не выполнены");
        }
        EXPECT_EQ(told, expected) << ecu->Story();
        EXPECT_EQ(ecu->Heard(FuelPumpOn), 1u) << ecu->Story();
        EXPECT_EQ(ecu->Heard(next), nextRefused ? 2u : 1u) << ecu->Story();
        EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
        EndCase();
      }
    }
  }
}

// Every key whose command is a control (30), a routine (31), a write (3B, 2E), a reset (11) or the
// codes cleared (14), of the types 100, 140, 143, 191 and 330, on every adapter, the ECU answering
// at once as the type's decoder reads the answer: a control's state that is not the value written
// (and, pressed after the other key of the same item, that key's value), the body unit's state
// after routine 10 (never the options written), the comfort unit's option write with and without
// a status byte unlike the value. Each press is written once, carried out once by that answer, told
// nothing, and nothing of it is written again.
TEST_F(PressedCommandTest, EveryKeyIsCarriedOutOnceByTheAnswerItsServiceGivesBack) {
  struct Key {
    std::int32_t type;
    Bytes request;
    std::function<void()> press;
  };
  const auto actuator = [this](std::string item, std::uint8_t code, std::string value = "") {
    return [this, item, code, value] {
      Pick(item, value);
      program->PostCommand(code);
    };
  };
  const auto option = [this](std::string name, bool on, std::string value = "") {
    return [this, name, on, value] {
      ConfigurationChoice choice;
      choice.option = name;
      choice.switchedOn = on;
      choice.switchedOff = !on && value.empty();
      choice.value = value;
      program->ChooseConfigurationOption(choice);
      program->WriteConfiguration();
    };
  };
  const auto key = [this](std::uint8_t code) { return [this, code] { program->PostCommand(code); }; };
  const std::string idle = "Желаемое положение регулятора ХХ";
  std::vector<Key> keys = {
      {100, {0x30, 0x09, 0x06, 0x00}, actuator(FuelPumpItem, Command::ActuatorOff)},
      {100, FuelPumpOn, actuator(FuelPumpItem, Command::ActuatorOn)},
      {100, {0x30, 0x09, 0x00}, actuator(FuelPumpItem, Command::ActuatorReturn)},
      {100, InjectorsOn, actuator("Управление форсунками", Command::ActuatorOn)},
      {100, {0x30, 0x01, 0x06, 0x00}, actuator("Управление форсунками", Command::ActuatorOff)},
      {100, {0x30, 0x41, 0x07, 0x32}, actuator(idle, Command::ActuatorSet, "50")},
      {100, {0x30, 0x41, 0x01}, actuator(idle, Command::ActuatorQuery)},
      {100, {0x30, 0x41, 0x00}, actuator(idle, Command::ActuatorReturn)},
      {140, {0x3B, 0x31, 0x0F}, option("Конфигурация работы с автономной сиреной", true)},
      {140, {0x3B, 0x31, 0xF0}, option("Конфигурация работы с автономной сиреной", false)},
      {143, {0x31, 0x01, 0x00, 0x02, 0x01},
       option("Включение плафона после выключении зажигания", true)},
      {143, {0x31, 0x01, 0x00, 0x02, 0x00},
       option("Включение плафона после выключении зажигания", false)},
      {143, {0x31, 0x01, 0x00, 0x06, 0x01},
       option("Авто разблокировка дверей после выключении зажигания", true)},
      {143, CourtesyLight3s, option("Задержка выключения плафона освещения", false, "3")},
      {191, {0x11, 0x01}, key(Command::SoftReset)},
      {330, RequestOfText(ClearCodesRequestText(330)).bytes, key(Command::ClearCodes)},
  };
  for (const auto& [item, request] : BodyUnitRoutines) {
    keys.push_back({140, request, actuator(item, Command::ActuatorOn)});
  }
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (const int status : {-1, 0x07}) {
      std::int32_t type = 0;
      for (const Key& k : keys) {
        // A status byte is the comfort unit's routines' alone.
        if (status >= 0 && k.type != 143) continue;
        SCOPED_TRACE(std::string(AdapterName(adapter)) + ", type " + std::to_string(k.type) + ", " +
                     HexBytes(k.request) + (status >= 0 ? ", a status byte" : ""));
        if (k.type != type) {
          if (type != 0) EndCase();
          type = k.type;
          shown.errors.clear();
          StartPolling(type, adapter);
          if (HasFatalFailure()) return;
          ecu->routineStatus = status;
          if (k.request[0] == 0x14) {
            // "СБРОС" is taken once the visit's codes are listed.
            program->ShowTroubleCodes();
            for (int ms = 0; ms < 10000 && !program->KeyWritesForTheChoice(Command::ClearCodes);
                 ms += 10) {
              clock.AdvanceMs(10);
            }
            ASSERT_TRUE(program->KeyWritesForTheChoice(Command::ClearCodes)) << ecu->Story();
          }
        }
        const std::size_t heardBefore = ecu->Heard(k.request);
        std::size_t carriedOut = 0;
        ecu->carriedOut = [&](const Bytes& data) { carriedOut += data == k.request; };
        // Past the double-click interval of the key before, whatever it was.
        clock.AdvanceMs(DefaultDoubleClickMs + 100);
        k.press();
        for (int ms = 0; ms < 3000 && ecu->Heard(k.request) == heardBefore; ms += 10) {
          clock.AdvanceMs(10);
        }
        // Past the answer time-out after the write, when a repeat would have gone out.
        for (int ms = 0; ms < 3600; ms += 10) clock.AdvanceMs(10);
        ecu->carriedOut = nullptr;
        EXPECT_EQ(ecu->Heard(k.request) - heardBefore, 1u) << ecu->Story();
        EXPECT_EQ(carriedOut, 1u) << ecu->Story();
        EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
        EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front() << ecu->Story();
        shown.errors.clear();
      }
      EndCase();
    }
  }
}

// On the K-line the fuel pump switched on is told refused or unanswered; then its positive answer
// (70 09 06 and the pump's state) reaches the tester between a later write and that write's echo:
// a poll's, or the fan's switching on. It answers nothing of the request just written, and is
// told once "Команда выполнена с опозданием"; the fan is carried out by its own answer.
TEST_F(PressedCommandTest, ALateAnswerBetweenAWriteAndItsEchoIsStillTold) {
  const std::string on = FuelPumpItem + " (Включить устройство)";
  const Bytes fanOn = {0x30, 0x0A, 0x06, 0x01};
  for (const bool refused : {true, false}) {
    for (const bool afterTheFan : {false, true}) {
      SCOPED_TRACE(std::string(refused ? "refused" : "unanswered") +
                   (afterTheFan ? ", before the fan's echo" : ", before a poll's echo"));
      shown.errors.clear();
      StartPolling(100, AdapterKind::KLine);
      if (HasFatalFailure()) return;
      if (refused) {
        ecu->commandsToRefuse = 2;
      } else {
        ecu->commandAnswersToLose = 2;
      }
      Pick(FuelPumpItem);
      program->PostCommand(Command::ActuatorOn);
      for (int ms = 0; ms < 8000 && CommandEndsTold().empty(); ms += 5) clock.AdvanceMs(5);
      ASSERT_EQ(CommandEndsTold().size(), 1u) << ecu->Story();
      std::size_t fanCarriedOut = 0;
      ecu->carriedOut = [&](const Bytes& data) { fanCarriedOut += data == fanOn; };
      bool delivered = false;
      ecu->beforeEcho = [&] {
        if (delivered || (afterTheFan && ecu->Heard(fanOn) == 0)) return;
        delivered = true;
        ecu->DeliverMessage(testing::CommandAnswer(100, FuelPumpOn));
      };
      // The fan's write is the next one after the click: the message comes before its echo.
      if (afterTheFan) {
        // Pressed once the ECU is heard again: a key pressed in its silence is not written.
        for (int ms = 0; ms < 6000 && program->Engine().Silent(); ms += 5) clock.AdvanceMs(5);
        Pick("Управление реле вентилятора");
        program->PostCommand(Command::ActuatorOn);
      }
      for (int ms = 0; ms < 6000; ms += 5) clock.AdvanceMs(5);
      ASSERT_TRUE(delivered) << ecu->Story();
      std::vector<std::string> told;
      for (const std::string& text : shown.errors) {
        if (text.find(FuelPumpItem) != std::string::npos) told.push_back(text);
      }
      ASSERT_EQ(told.size(), 2u) << ecu->Story();
      EXPECT_EQ(told.back(), "Команда выполнена с опозданием: " + on) << ecu->Story();
      if (afterTheFan) {
        EXPECT_EQ(ecu->Heard(fanOn), 1u) << ecu->Story();
        EXPECT_EQ(fanCarriedOut, 1u) << ecu->Story();
      }
      EXPECT_EQ(ecu->Heard(FuelPumpOn), 2u) << "the write and its repeat, no more" << ecu->Story();
      ecu->beforeEcho = nullptr;
      ecu->carriedOut = nullptr;
      EndCase();
    }
  }
}

// "СБРОС" of type 100's codes (14 00 00) on every adapter, the ECU confirming the clearing as ECUs
// differ in doing: naming the group asked (54 00 00), naming all the groups (54 FF 00), or with
// its service alone (54). Any 54 confirms it: written once, carried out once, told nothing.
TEST_F(PressedCommandTest, AnyAnswer54ConfirmsTheClearingOnEveryAdapter) {
  const Bytes clear = {0x14, 0x00, 0x00};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (const Bytes& answer : {Bytes{0x54, 0x00, 0x00}, Bytes{0x54, 0xFF, 0x00}, Bytes{0x54}}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", answered " + HexBytes(answer));
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      ecu->replies[clear] = answer;
      // "СБРОС" is taken once the visit's codes are listed.
      program->ShowTroubleCodes();
      for (int ms = 0; ms < 10000 && !program->KeyWritesForTheChoice(Command::ClearCodes);
           ms += 10) {
        clock.AdvanceMs(10);
      }
      ASSERT_TRUE(program->KeyWritesForTheChoice(Command::ClearCodes)) << ecu->Story();
      std::size_t carriedOut = 0;
      ecu->carriedOut = [&](const Bytes& data) { carriedOut += data == clear; };
      program->PostCommand(Command::ClearCodes);
      for (int ms = 0; ms < 3000 && ecu->Heard(clear) == 0; ms += 10) clock.AdvanceMs(10);
      // Past the answer time-out after the write and the press's 5 s.
      for (int ms = 0; ms < 6000; ms += 10) clock.AdvanceMs(10);
      ecu->carriedOut = nullptr;
      EXPECT_EQ(ecu->Heard(clear), 1u) << ecu->Story();
      EXPECT_EQ(carriedOut, 1u) << ecu->Story();
      EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
      EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front() << ecu->Story();
      EndCase();
    }
  }
}

// A user-defined ECU (type 999) whose list polls block 21 05 and local routines 01-03 with
// options of the user's own (31 01 AA BB, 31 02 CC, 31 03 00 02), the ECU answering each routine
// 71, its local identifier and its report, as the protocol names local routines: on every adapter
// each answer is taken and decoded (85, 102 and 119 from the report's first byte), the ECU is never
// told silent and never started again. A fifth row (31 04 AA) the ECU answers with another
// routine's answer (71 05 11): that row shows no value, the others are polled as often, and the
// user is told once "Ответ ЭБУ не соответствует запросу: 31 04 AA".
TEST_F(PressedCommandTest, AUserEcusRoutinesArePairedByTheirLocalIdentifierAndARowAnsweredOtherwiseIsTold) {
  const Bytes routine1 = {0x31, 0x01, 0xAA, 0xBB};
  const Bytes routine2 = {0x31, 0x02, 0xCC};
  const Bytes routine3 = {0x31, 0x03, 0x00, 0x02};
  const Bytes answeredOtherwise = {0x31, 0x04, 0xAA};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    SCOPED_TRACE(AdapterName(adapter));
    std::filesystem::remove_all(home / "USER_ECU");
    shown.errors.clear();
    // Each row is the first byte of its answer's report (b[2]).
    WriteUserEcuFiles(
        home,
        "0;21 05;2;0;-1;0;0;-1;0;2;6105;\r\n1;31 01 AA BB;2;0;-1;0;0;-1;0;2;7101;\r\n"
        "2;31 02 CC;2;0;-1;0;0;-1;0;2;7102;\r\n3;31 03 00 02;2;0;-1;0;0;-1;0;2;7103;\r\n"
        "4;31 04 AA;2;0;-1;0;0;-1;0;2;7104;\r\n",
        5);
    PollTheUserEcu(adapter,
                   {{{0x21, 0x05}, {0x61, 0x05, 0x7B, 0x40, 0x1F}},
                    {routine1, {0x71, 0x01, 0x55, 0x66, 0x77, 0x88}},
                    {routine2, {0x71, 0x02, 0x66, 0x01}},
                    {routine3, {0x71, 0x03, 0x77, 0x00, 0x06}},
                    {answeredOtherwise, {0x71, 0x05, 0x11}}},
                   5);
    if (HasFatalFailure()) return;
    const ParamTable& rows = program->Selection().params;
    EXPECT_EQ(rows[0].value, 123.0F) << ecu->Story();
    EXPECT_EQ(rows[1].value, 85.0F) << ecu->Story();
    EXPECT_EQ(rows[2].value, 102.0F) << ecu->Story();
    EXPECT_EQ(rows[3].value, 119.0F) << ecu->Story();
    EXPECT_FALSE(rows[4].read) << ecu->Story();
    for (const Bytes& routine : {routine1, routine2, routine3, answeredOtherwise}) {
      EXPECT_GT(ecu->Heard(routine), 5u) << HexBytes(routine) << ecu->Story();
      EXPECT_LE(ecu->Heard(routine), ecu->Heard({0x21, 0x05}) + 1) << HexBytes(routine);
    }
    if (adapter == AdapterKind::KLine) {
      EXPECT_EQ(ecu->Heard(Bytes{0x81}), 1u) << "started again" << ecu->Story();
    }
    EXPECT_EQ(shown.errors,
              std::vector<std::string>{"Ответ ЭБУ не соответствует запросу: 31 04 AA"});
    EndCase();
  }
}

// Type 100's list with rows 0-74 read from block 21 01 and rows 75-87 from block 21 03, on every
// adapter: the ECU answers 21 03 in full, then for 20 s with block 05's
// answer (61 05 …), then in full again. Answered so, the ECU has not fallen silent: the user is told
// once "Ответ ЭБУ не соответствует запросу: 21 03", block 03's rows show "-- -- -- --" (they had
// values), block 01 is read every round as before, no time-out is waited out, the link is never
// started again and "Нет ответа от ЭБУ" is never shown; once the ECU answers 21 03 in full again,
// its rows show its values again, and nothing more is told.
TEST_F(PressedCommandTest, ACatalogueBlockAnsweredWithAnotherBlocksAnswerIsToldAndPassedOver) {
  const Bytes block01 = {0x21, 0x01};
  const Bytes block03 = {0x21, 0x03};
  // Row 75 is b[2] * 5 / 256 (2.5), row 86 the idle regulator's step by b[9]'s low bits (16).
  const Bytes answer03 = {0x61, 0x03, 0x80, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x03, 0x18, 0x19};
  const Bytes answer05 = {0x61, 0x05, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29};
  std::string rec;
  for (int row = 0; row < 88; ++row) {
    rec += testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                      .code = "", .unit = "", .max = 0, .min = 0,
                                      .request = row >= 75 ? "2103" : "2101"});
  }
  home.Write("DATA_ECU/100.rec", rec);
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    SCOPED_TRACE(AdapterName(adapter));
    shown.errors.clear();
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + (terminal ? terminal->SlavePath() : "") +
                                    "\r\nTYPE_BLOK=100\r\nTYPE_ADAPTER=" +
                                    std::to_string(StoredAdapterKind(adapter)) + "\r\n");
    MakeProgram();
    MakeSteeredEcu(adapter, 100);
    ecu->replies = {{block03, answer03}};
    ASSERT_TRUE(program->Open().empty());
    program->ShowParameters();
    program->StartOrStop();
    const auto block03Shown = [&] {
      const ParamTable& rows = program->Selection().params;
      return rows[75].read && rows[75].value == 2.5F && rows[86].read && rows[86].value == 16.0F;
    };
    for (int ms = 0; ms < 10000 && !block03Shown(); ms += 50) clock.AdvanceMs(50);
    ASSERT_TRUE(block03Shown()) << Value(75) << ecu->Story();
    ASSERT_TRUE(shown.errors.empty()) << shown.errors.front();

    ecu->replies[block03] = answer05;
    const std::size_t starts = ecu->Heard(Bytes{0x81});
    const std::size_t reads01 = ecu->Heard(block01);
    const std::size_t reads03 = ecu->Heard(block03);
    std::optional<int> silenceShownAt;
    for (int ms = 0; ms < 20000; ms += 50) {
      clock.AdvanceMs(50);
      if (shown.linkStatus == NoEcuAnswerText && !silenceShownAt) silenceShownAt = ms;
    }
    EXPECT_EQ(silenceShownAt, std::nullopt) << ecu->Story();
    EXPECT_EQ(shown.errors,
              std::vector<std::string>{"Ответ ЭБУ не соответствует запросу: 21 03"});
    for (std::size_t row = 75; row < 88; ++row) {
      EXPECT_EQ(Value(row), "-- -- -- --") << row << ecu->Story();
    }
    EXPECT_EQ(Value(0), "83");
    // Every round asks each block once: block 01 as often as block 03, and no time-out between.
    const std::size_t asked01 = ecu->Heard(block01) - reads01;
    const std::size_t asked03 = ecu->Heard(block03) - reads03;
    EXPECT_GT(asked03, 20u) << ecu->Story();
    EXPECT_GE(asked01 + 1, asked03) << ecu->Story();
    EXPECT_LE(asked01, asked03 + 1) << ecu->Story();
    EXPECT_EQ(ecu->Heard(Bytes{0x81}), starts) << "started again" << ecu->Story();

    ecu->replies[block03] = answer03;
    for (int ms = 0; ms < 5000 && !block03Shown(); ms += 50) clock.AdvanceMs(50);
    EXPECT_TRUE(block03Shown()) << Value(75) << ecu->Story();
    EXPECT_EQ(shown.errors.size(), 1u);
    EndCase();
  }
}

// The comfort unit's courtesy light switched on (31 01 00 02 01) on the K-line (whose repeat after a
// silence is the command's), its ECU slower than the answer time-out and asking no wait: the write
// gets no answer in its time, and its positive answer (71 01 00 02, with or without a status byte)
// reaches the tester while the repeat is written, before the repeat's echo, the repeat unanswered;
// or the repeat is refused (7F 31 22) and the positive answer comes while the link waits to write
// the repeat after the refusal. Either way that answer is the first write's: the command is carried
// out, told nothing, and never written a third time.
TEST_F(PressedCommandTest, AFirstWritesLatePositiveCarriesTheCommandOutBeforeAnyFurtherWrite) {
  const Bytes lightOn = {0x31, 0x01, 0x00, 0x02, 0x01};
  const std::string option = "Включение плафона после выключении зажигания";
  for (const bool beforeTheRepeatsEcho : {true, false}) {
    for (const int status : {-1, 0x00}) {
      SCOPED_TRACE(std::string(beforeTheRepeatsEcho ? "before the repeat's echo"
                                                    : "in the wait after the repeat's refusal") +
                   (status < 0 ? ", no status byte" : ", a status byte"));
      shown.errors.clear();
      StartPolling(143, AdapterKind::KLine);
      if (HasFatalFailure()) return;
      bool delivered = false;
      const auto deliver = [&] {
        delivered = true;
        ecu->DeliverMessage(testing::CommandAnswer(143, lightOn, 0, status));
      };
      if (beforeTheRepeatsEcho) {
        ecu->commandAnswersToLose = 2;
        // The frame written after the command's first write is its repeat: the line is silent
        // between.
        ecu->beforeEcho = [&] {
          if (ecu->Heard(lightOn) == 1 && !delivered) deliver();
        };
      } else {
        ecu->commandAnswersToLose = 1;
        ecu->commandHeard = [&](const Bytes& data) {
          if (data == lightOn && ecu->Heard(lightOn) == 2) ecu->commandsToRefuse = 1;
        };
        ecu->answerArrived = [&](const Bytes& request, bool positive) {
          // Within the wait before the next write (its send wait is 200 ms).
          if (request == lightOn && !positive && !delivered) clock.Defer(60, deliver);
        };
      }
      ConfigurationChoice choice;
      choice.option = option;
      choice.switchedOn = true;
      program->ChooseConfigurationOption(choice);
      program->WriteConfiguration();
      for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
      ASSERT_TRUE(delivered) << ecu->Story();
      EXPECT_EQ(ecu->Heard(lightOn), 2u) << "the write and its repeat" << ecu->Story();
      EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
      for (const std::string& text : shown.errors) {
        EXPECT_EQ(text.find(option), std::string::npos) << text << ecu->Story();
      }
      ecu->beforeEcho = nullptr;
      ecu->answerArrived = nullptr;
      ecu->commandHeard = nullptr;
      EndCase();
    }
  }
}

// The body unit 140 polling its sequence (its routine 31 10 00 00 00 among it), on the K-line and
// the PLN adapter: "all doors closed" pressed and carried out, then the driver's door motor pressed,
// refused at once, and its repeat carried out slower than the answer time-out, so that it is told
// refused. Its positive answer (71 10 and the unit's state) then comes among the polls. The closing
// and the sequence's routine read alike, but both were answered: of the requests still owed an
// answer only the door reads alike, and it is told carried out late, once.
TEST_F(PressedCommandTest, ALatePositiveIsToldWhereItsRequestIsTheOnlyOneOwed) {
  const std::string doorItem = "Управление моторедуктором двери водителя (открыть)";
  const std::string closeItem = "Управление всеми моторедуктороми дверей (закрыть)";
  const std::string door = doorItem + " (Включить устройство)";
  const Bytes doorRequest = {0x31, 0x10, 0x11, 0x00, 0x20};
  const Bytes closingRequest = {0x31, 0x10, 0x14, 0x00, 0x20};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    SCOPED_TRACE(AdapterName(adapter));
    PollTheBodyUnitsSequence(adapter, 1500);
    if (HasFatalFailure()) return;
    Pick(closeItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 3000 && ecu->Heard(closingRequest) == 0; ms += 5) clock.AdvanceMs(5);
    clock.AdvanceMs(1000);
    ASSERT_EQ(ecu->Heard(closingRequest), 1u) << ecu->Story();
    ASSERT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front() << ecu->Story();
    ecu->commandsToRefuse = 1;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == doorRequest && ecu->Heard(doorRequest) == 2) ecu->answerDelays[data] = 3500;
    };
    Pick(doorItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.find(doorItem) != std::string::npos || text.find(closeItem) != std::string::npos) {
        told.push_back(text);
      }
    }
    EXPECT_EQ(told, (std::vector<std::string>{
                        "ЭБУ отклонил команду: " + door + ": условия не выполнены",
                        "Команда выполнена с опозданием: " + door}))
        << ecu->Story();
    EXPECT_EQ(ecu->Heard(doorRequest), 2u) << ecu->Story();
    ecu->requestHeard = nullptr;
    EndCase();
  }
}

// The body unit 140 polling its sequence (its routine 31 10 00 00 00 among it), the driver's door
// motor pressed and told unanswered (its writes lost) or refused. The positive answer 71 10 and the
// unit's state reads alike for the door and for the sequence's poll: out of its place, it names the
// door only where no write of the poll is still owed an answer.
// - On the K-line, whose repeat after a silence writes the request again, the poll written again
//   and both its writes answered late (the first answer taken as the repeat's, the second coming
//   in order behind it, in the wait before the next write or after that write): the second is the
//   poll's, and nothing more is told of the door, which never moved.
// - Through the PLN adapter, whose repeats after a silence are start requests first, the last
//   start's late answer (C1) taken while the poll's repeat is in flight, then the poll's own
//   answer: that answer is the poll's.
// - The door's own positive with the poll answered, or after the poll's repeat was answered and
//   other requests after it, on both: told carried out late.
TEST_F(PressedCommandTest, ALateWordNamesTheDoorOnlyWhereNoWriteOfThePollIsStillOwed) {
  const std::string doorItem = "Управление моторедуктором двери водителя (открыть)";
  const std::string door = doorItem + " (Включить устройство)";
  const Bytes doorRequest = {0x31, 0x10, 0x11, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
  const std::string unanswered = "ЭБУ не ответил на команду: " + door;
  const std::string refused = "ЭБУ отклонил команду: " + door + ": условия не выполнены";
  const std::string late = "Команда выполнена с опозданием: " + door;
  enum class Then { PollsTwoWritesLate, DoorsOwnPositive, StartsAnswerForThePoll };
  struct Case {
    const char* name;
    std::vector<AdapterKind> adapters;
    bool pollRepeatedFirst;  // the poll written again after a silence and answered, before the door
    bool doorRefusedThenSlow;  // else its writes lost
    Then then;
    std::uint32_t secondAnswerMs;  // the poll's second write's answer, after that write
    std::vector<std::string> told;
  };
  const std::vector<AdapterKind> both = {AdapterKind::KLine, AdapterKind::Pln};
  const std::vector<Case> cases = {
      {"the poll's two writes answered late, the second 10 ms behind the first",
       {AdapterKind::KLine}, false, false, Then::PollsTwoWritesLate, 310, {unanswered}},
      {"the poll's two writes answered late, the second in the wait before the next write",
       {AdapterKind::KLine}, false, false, Then::PollsTwoWritesLate, 400, {unanswered}},
      {"the poll's two writes answered late, the second at the end of that wait",
       {AdapterKind::KLine}, false, false, Then::PollsTwoWritesLate, 495, {unanswered}},
      {"the poll's two writes answered late, the second after the next write",
       {AdapterKind::KLine}, false, false, Then::PollsTwoWritesLate, 510, {unanswered}},
      {"the poll's two writes answered late, the second just before the next one's answer",
       {AdapterKind::KLine}, false, false, Then::PollsTwoWritesLate, 520, {unanswered}},
      {"the start's late answer taken for the poll, then the poll's own answer",
       {AdapterKind::Pln}, false, false, Then::StartsAnswerForThePoll, 0, {unanswered}},
      {"the door's own positive late, the poll answered", both, false, false,
       Then::DoorsOwnPositive, 0, {unanswered, late}},
      {"the poll repeated and answered, others after it, the door refused and carried out late",
       both, true, true, Then::DoorsOwnPositive, 0, {refused, late}},
  };
  // On the K-line the door's repeat after its silence is its own write: met by silence too, the
  // first write's answer may still come.
  const std::string unansweredTwice = UnansweredMayBeCarriedOut + door;
  for (const Case& c : cases) {
    for (const AdapterKind adapter : c.adapters) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + c.name);
      std::vector<std::string> expected = c.told;
      if (adapter == AdapterKind::KLine && expected.front() == unanswered) {
        expected.front() = unansweredTwice;
      }
      PollTheBodyUnitsSequence(adapter, 1500);
      if (HasFatalFailure()) return;
      if (c.pollRepeatedFirst) {
        // The sequence's poll loses its next answer (the steered ECU counts the routine's poll
        // among its commands), is written again and answered; the other requests follow.
        const std::size_t before = ecu->Heard(routinePoll);
        ecu->requestHeard = [&](const Bytes& data) {
          if (data == routinePoll && ecu->Heard(routinePoll) == before + 1) {
            ecu->commandAnswersToLose = 1;
          }
        };
        for (int ms = 0; ms < 8000 && ecu->Heard(routinePoll) < before + 2; ms += 5) {
          clock.AdvanceMs(5);
        }
        ASSERT_EQ(ecu->Heard(routinePoll), before + 2) << ecu->Story();
        clock.AdvanceMs(1500);
      }
      // The PLN adapter's repeat after the door's silence is a start request, which ends it.
      const std::size_t doorWrites =
          c.doorRefusedThenSlow || adapter == AdapterKind::KLine ? 2 : 1;
      if (c.doorRefusedThenSlow) {
        // Refused at once, its repeat carried out slower than the answer time-out.
        ecu->commandsToRefuse = 1;
        ecu->requestHeard = [&](const Bytes& data) {
          if (data == doorRequest && ecu->Heard(doorRequest) == 2) ecu->answerDelays[data] = 3500;
        };
      } else {
        ecu->requestHeard = nullptr;
        ecu->commandAnswersToLose = static_cast<int>(doorWrites);
      }
      Pick(doorItem);
      ASSERT_EQ(PressUntilItsEndIsTold(Command::ActuatorOn),
                std::vector<std::string>{expected.front()})
          << ecu->Story();
      ASSERT_EQ(ecu->Heard(doorRequest), doorWrites) << ecu->Story();
      int stage = 0;
      if (c.then == Then::PollsTwoWritesLate) {
        ecu->requestHeard = [&](const Bytes& data) {
          if (data != routinePoll) return;
          ++stage;
          if (stage == 1) ecu->answerDelays[routinePoll] = 3500;
          if (stage == 2) ecu->answerDelays[routinePoll] = c.secondAnswerMs;
          if (stage == 3) ecu->answerDelays.erase(routinePoll);
        };
      } else if (c.then == Then::DoorsOwnPositive && !c.doorRefusedThenSlow) {
        ecu->requestHeard = nullptr;
        clock.AdvanceMs(1000);
        ecu->DeliverMessage(testing::CommandAnswer(140, doorRequest));

      } else if (c.then == Then::StartsAnswerForThePoll) {
        // The ECU falls silent at the poll; the adapter's repeats and starts meet silence, until
        // the poll's repeat after the starts: the last start's answer comes while it is in
        // flight, and the poll's own answer, in order, right behind it.
        ecu->requestHeard = [&](const Bytes& data) {
          if (stage == 0 && data == routinePoll) {
            ecu->silent = true;
            stage = 1;
          } else if (stage == 1 && data == Bytes{0x81}) {
            stage = 2;
          } else if (stage == 2 && data == routinePoll) {
            stage = 3;
            ecu->silent = false;
            ecu->answerDelays[routinePoll] = 150;
            clock.Defer(100, [&] { ecu->DeliverMessage(Bytes{0xC1, 0xEF, 0x8F}); });
          } else if (stage == 3 && data == routinePoll) {
            ecu->answerDelays.erase(routinePoll);
          }
        };
      }
      for (int ms = 0; ms < 40000 && stage < 3 && c.then != Then::DoorsOwnPositive; ms += 10) {
        clock.AdvanceMs(10);
      }
      ASSERT_TRUE(stage >= 3 || c.then == Then::DoorsOwnPositive) << ecu->Story();
      for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
      std::vector<std::string> told;
      for (const std::string& text : shown.errors) {
        if (text.find(doorItem) != std::string::npos) told.push_back(text);
      }
      EXPECT_EQ(told, expected) << ecu->Story();
      EXPECT_EQ(ecu->Heard(doorRequest), doorWrites) << ecu->Story();
      ecu->requestHeard = nullptr;
      EndCase();
    }
  }
}

// Type 100's injectors on the K-line (whose repeat after a silence writes the command again)
// switched off, both writes unanswered, told so; then switched on, both its writes answered late:
// the first answer is taken as the repeat's and carries the switching on out; the second, in order
// behind it (in the wait before the next write, or after that write), comes out of its place. It
// reads alike for the switching off (70 01 06 and the state), but the switching on was written
// twice and answered once: it names nothing, and the injectors are never told switched off while
// the ECU had just switched them on.
TEST_F(PressedCommandTest, TheSecondLateAnswerOfACommandWrittenTwiceNamesNotItsOtherValue) {
  const std::string item = "Управление форсунками";
  // (Both writes met by silence: the first write's answer may still come.)
  const std::string unanswered = UnansweredMayBeCarriedOut + item + " (Выключить устройство)";
  for (const std::uint32_t secondAnswerMs : {310u, 400u, 495u, 510u, 520u}) {
    SCOPED_TRACE("the second answer " + std::to_string(secondAnswerMs) + " ms after the repeat");
    shown.errors.clear();
    StartPolling(100, AdapterKind::KLine);
    if (HasFatalFailure()) return;
    Pick(item);
    ecu->commandAnswersToLose = 2;
    ASSERT_EQ(PressUntilItsEndIsTold(Command::ActuatorOff), std::vector<std::string>{unanswered})
        << ecu->Story();
    int writes = 0;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data != InjectorsOn) return;
      ++writes;
      ecu->answerDelays[InjectorsOn] = writes == 1 ? 3500 : secondAnswerMs;
    };
    clock.AdvanceMs(700);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.find(item) != std::string::npos) told.push_back(text);
    }
    EXPECT_EQ(told, std::vector<std::string>{unanswered}) << ecu->Story();
    EXPECT_EQ(ecu->Heard(InjectorsOn), 2u) << ecu->Story();
    EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
    ecu->requestHeard = nullptr;
    ecu->answerDelays.clear();
    EndCase();
  }
}

// One read may hold more than the answer the link takes: the ECU's late positive to a command told
// refused, right behind a poll's answer (on the K-line a frame of its own, through an ELM327 a line
// of its own in the poll's exchange). It is logged and heard as the command's late answer:
// "Команда выполнена с опозданием", so the mechanic does not press again what the ECU carried out.
// A refusal of the service of the command pressed next, behind a poll's answer in one read, came
// before that command was written: it is logged, and is no refusal of it; the command is written
// and carried out on its own answer, told nothing.
TEST_F(PressedCommandTest, EveryMessageOfTheReadBehindTheAnswerTakenIsHeard) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  // The log line of the payload behind the answer taken (the last one that shows it), and the
  // line after it.
  const auto logged = [&](const Bytes& payload) {
    const std::vector<std::string> lines = ExchangeLogLines(program->Log().FileName());
    const auto at = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& line) {
      return line.ends_with(" " + HexBytes(payload));
    });
    if (at == lines.rend() || at == lines.rbegin()) return std::string("not logged");
    return *(at - 1);
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Elm327}) {
    {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", a late positive of a command told refused");
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      Pick(FuelPumpItem);
      ecu->commandsToRefuse = 2;
      ASSERT_EQ(PressUntilItsEndIsTold(Command::ActuatorOn),
                std::vector<std::string>{"ЭБУ отклонил команду: " + naming +
                                         ": условия не выполнены"})
          << ecu->Story();
      const Bytes carriedOut = testing::CommandAnswer(100, FuelPumpOn);
      ecu->behindNextPollAnswer = {carriedOut};
      for (int ms = 0; ms < 2000; ms += 10) clock.AdvanceMs(10);
      ASSERT_TRUE(ecu->behindNextPollAnswer.empty()) << ecu->Story();
      EXPECT_EQ(std::count(shown.errors.begin(), shown.errors.end(),
                           "Команда выполнена с опозданием: " + naming),
                1)
          << ecu->Story();
      EXPECT_TRUE(logged(carriedOut).ends_with(" -X- a message behind the answer taken"))
          << logged(carriedOut);
      EXPECT_EQ(ecu->Heard(FuelPumpOn), 2u);
      EndCase();
    }
    {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", a refusal of the next command's service");
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      Pick(FuelPumpItem);
      const Bytes refusal = {0x7F, 0x30, 0x22};
      ecu->behindNextPollAnswer = {refusal};
      PressWhileAPollIsInFlight(Command::ActuatorOn);
      for (int ms = 0; ms < 4000; ms += 10) clock.AdvanceMs(10);
      ASSERT_TRUE(ecu->behindNextPollAnswer.empty()) << ecu->Story();
      EXPECT_EQ(CommandEndsTold(), std::vector<std::string>{}) << ecu->Story();
      EXPECT_EQ(ecu->Heard(FuelPumpOn), 1u) << ecu->Story();
      EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
      EXPECT_TRUE(logged(refusal).ends_with(" -X- a message behind the answer taken"))
          << logged(refusal);
      EndCase();
    }
  }
}

// A user-defined ECU whose row 31 01 AA BB the ECU answers 71 10 and a report, the answer of its
// routine 10, which the next row asks (31 10 AB) and which the ECU answers as asked every round.
// That answer carries back no request still owed an answer: routine 10's row has had its answer.
// So it is the first row's, naming something else: told once, the row passed over each round,
// the other rows read every round and the link never started again.
TEST_F(PressedCommandTest, AUserEcusRowAnsweredWithAnAnsweredRowsRoutineIsToldOnceAndPassedOver) {
  const Bytes otherwise = {0x31, 0x01, 0xAA, 0xBB};
  const Bytes routine10 = {0x31, 0x10, 0xAB};
  const Bytes block = {0x21, 0x05};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    SCOPED_TRACE(AdapterName(adapter));
    std::filesystem::remove_all(home / "USER_ECU");
    shown.errors.clear();
    // Each row is the first byte of its answer's report (b[2]).
    WriteUserEcuFiles(home,
                      "0;31 01 AA BB;2;0;-1;0;0;-1;0;2;7101;\r\n"
                      "1;31 10 AB;2;0;-1;0;0;-1;0;2;7110;\r\n2;21 05;2;0;-1;0;0;-1;0;2;6105;\r\n",
                      3);
    PollTheUserEcu(adapter,
                   {{otherwise, {0x71, 0x10, 0x55, 0x66}},
                    {routine10, {0x71, 0x10, 0x77}},
                    {block, {0x61, 0x05, 0x7B, 0x40, 0x1F}}},
                   3);
    if (HasFatalFailure()) return;
    const ParamTable& rows = program->Selection().params;
    EXPECT_FALSE(rows[0].read) << ecu->Story();
    EXPECT_EQ(rows[1].value, 119.0F) << ecu->Story();
    EXPECT_EQ(rows[2].value, 123.0F) << ecu->Story();
    EXPECT_GT(ecu->Heard(block), 10u) << ecu->Story();
    for (const Bytes& row : {otherwise, routine10}) {
      EXPECT_GE(ecu->Heard(row) + 1, ecu->Heard(block)) << HexBytes(row) << ecu->Story();
      EXPECT_LE(ecu->Heard(row), ecu->Heard(block) + 1) << HexBytes(row) << ecu->Story();
    }
    if (adapter == AdapterKind::KLine) {
      EXPECT_EQ(ecu->Heard(Bytes{0x81}), 1u) << "started again" << ecu->Story();
    }
    EXPECT_EQ(shown.errors,
              std::vector<std::string>{"Ответ ЭБУ не соответствует запросу: 31 01 AA BB"});
    EndCase();
  }
}

// The fuel pump switched on while the program runs late: the wait before a write of it (its
// first write, its repeat after a refusal, its repeat after a silence) ends past the press's mark
// for that write (3 s from the click for the first, 5 s for any), the clock having moved on in the
// wait. The write is not made, and the press ends once, as it would have at its mark.
TEST_F(PressedCommandTest, AWriteWhoseWaitEndsPastItsPresssMarkIsNotMade) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  enum class Wait { FirstWrite, RepeatAfterARefusal, RepeatAfterASilence };
  struct Case {
    const char* name;
    Wait wait;
    std::uint32_t lateMs;  // how long the program is held in the wait
    std::size_t written;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"its first write", Wait::FirstWrite, 3100, 0,
       "Команда не выполнена, связь занята медленным ответом ЭБУ: " + naming},
      {"its repeat after a refusal", Wait::RepeatAfterARefusal, 5100, 1,
       "ЭБУ отклонил команду: " + naming + ": условия не выполнены"},
      {"its repeat after a silence", Wait::RepeatAfterASilence, 2100, 1,
       "ЭБУ не ответил на команду: " + naming},
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + c.name);
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      if (c.wait == Wait::RepeatAfterARefusal) ecu->commandsToRefuse = 1;
      if (c.wait == Wait::RepeatAfterASilence) ecu->commandAnswersToLose = 1;
      Pick(FuelPumpItem);
      PressWhileAPollIsInFlight(Command::ActuatorOn);
      // The wait before the write in question.
      if (c.wait != Wait::FirstWrite) {
        for (int ms = 0; ms < 3000 && ecu->Heard(FuelPumpOn) == 0; ++ms) clock.AdvanceMs(1);
        ASSERT_EQ(ecu->Heard(FuelPumpOn), 1u) << ecu->Story();
        clock.AdvanceMs(1);
      }
      for (int ms = 0; ms < 4000 && !CommandDue(); ++ms) clock.AdvanceMs(1);
      ASSERT_TRUE(CommandDue()) << ecu->Story();
      clock.Block(std::chrono::milliseconds(c.lateMs));
      for (int ms = 0; ms < 8000; ms += 10) clock.AdvanceMs(10);
      EXPECT_EQ(ecu->Heard(FuelPumpOn), c.written) << ecu->Story();
      EXPECT_EQ(CommandEndsTold(), std::vector<std::string>{c.told}) << ecu->Story();
      EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
      EndCase();
    }
  }
}

// Two clicks of one key 5, 30, 150 and 300 ms apart (within the desktop's double-click interval,
// 400 ms by default) or 700 ms apart, at every phase of the poll, on every adapter: a second click
// before the command went out is the same press, carried out once and never told "выбрана другая
// команда"; so is one while its write awaits its answer (the ECU's one answer carries out both),
// and one within the double-click interval whatever came between, its answer included: a double
// click never runs a device twice. Only one past that interval and after the answer is a press of
// its own, written after the first.
TEST_F(PressedCommandTest, TwoClicksOfOneKeyBeforeItsAnswerOrInADoubleClickAreOnePress) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    StartPolling(100, adapter);
    if (HasFatalFailure()) return;
    std::size_t samePresses = 0;
    std::size_t ownPresses = 0;
    for (const std::uint32_t gapMs : {5u, 30u, 150u, 300u, 700u}) {
      for (std::uint32_t phaseMs = 0; phaseMs < 250; phaseMs += 10) {
        SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + std::to_string(gapMs) +
                     " ms apart, " + std::to_string(phaseMs) + " ms after a poll's write");
        shown.errors.clear();
        const std::size_t heardBefore = ecu->Heard(FuelPumpOn);
        const std::size_t pollsBefore = ecu->Heard({0x21, 0x01});
        for (int ms = 0; ms < 3000 && ecu->Heard({0x21, 0x01}) == pollsBefore; ++ms) {
          clock.AdvanceMs(1);
        }
        clock.AdvanceMs(phaseMs);
        Pick(FuelPumpItem);
        std::size_t answers = 0;
        ecu->answerArrived = [&](const Bytes& data, bool positive) {
          answers += positive && data == FuelPumpOn;
        };
        program->PostCommand(Command::ActuatorOn);
        clock.AdvanceMs(gapMs);
        const bool answeredAtTheSecond = answers > 0 && gapMs > DefaultDoubleClickMs;
        program->PostCommand(Command::ActuatorOn);
        for (int ms = 0; ms < 3000 && program->Engine().State().PendingPress() != nullptr; ++ms) {
          clock.AdvanceMs(1);
        }
        clock.AdvanceMs(1000);
        ecu->answerArrived = nullptr;
        (answeredAtTheSecond ? ownPresses : samePresses) += 1;
        EXPECT_EQ(ecu->Heard(FuelPumpOn) - heardBefore, answeredAtTheSecond ? 2u : 1u)
            << ecu->Story();
        EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front() << ecu->Story();
      }
    }
    EXPECT_GT(samePresses, 30u);
    EXPECT_GT(ownPresses, 0u) << "a click after the interval and the answer is a press of its own";
    EndCase();
  }
}

// The body unit 140's routines share their service and identifier (31 10), and the ECU answers each
// as the protocol has it: 71 10 and the unit's state, nothing of the options written. The driver's
// door motor (31 10 11 00 20) refused once and its repeat answered 3.5 s late, the same door told
// unanswered with its answer 3.5 s late, or the sequence's own routine 31 10 00 00 00 answered
// 3.5 s late: that late answer comes while "all doors closed" (31 10 14 00 20), pressed meanwhile,
// is in flight. Nothing in its bytes tells it from the closing's answer, but the ECU answers in the
// order it was asked, the door's write before the closing's: the closing is never written again,
// and the message names neither until the closing's own answer comes behind it, in its place (the
// stopping link reading on for the closing's open exchange after "Стоп" too). Then the door is told
// carried out late and the closing is carried out by its own answer, without a word; where that
// never comes, one message came for two writes alike, and the closing is told that it may have
// been carried out. The sequence's poll, likewise, is answered in the order it was asked: its late
// answer, come while the closing is in flight, is the poll's, and the closing waits for its own;
// where that never comes, the closing may have been carried out, and is told so.
TEST_F(PressedCommandTest, ALateAnswerOfAnotherRoutineOfTheSameIdentifierIsTheRoutineInFlights) {
  const std::string doorItem = "Управление моторедуктором двери водителя (открыть)";
  const std::string closeItem = "Управление всеми моторедуктороми дверей (закрыть)";
  const std::string door = doorItem + " (Включить устройство)";
  const Bytes doorRequest = {0x31, 0x10, 0x11, 0x00, 0x20};
  const Bytes closingRequest = {0x31, 0x10, 0x14, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
  enum class Late { RefusedDoor, UnansweredDoor, Poll };
  struct Case {
    const char* name;
    Late late;
    std::vector<std::string> doorTold;
  };
  const std::vector<Case> cases = {
      {"the door refused, its repeat answered late", Late::RefusedDoor,
       {"ЭБУ отклонил команду: " + door + ": условия не выполнены"}},
      {"the door told unanswered, answered late", Late::UnansweredDoor,
       {"ЭБУ не ответил на команду: " + door}},
      {"the sequence's routine answered late", Late::Poll, {}},
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const Case& c : cases) {
      for (const bool closingAnswered : {true, false}) {
        for (const bool stop : {false, true}) {
          SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + c.name +
                       (closingAnswered ? ", the closing answered" : ", the closing unanswered") +
                       (stop ? ", Стоп after the closing's write" : ""));
          PollTheBodyUnitsSequence(adapter, 1500);
          if (HasFatalFailure()) return;
          // The late write: the door's (its repeat after the refusal), or the sequence's routine.
          std::optional<std::uint32_t> lateWrittenAt;
          std::optional<std::uint32_t> closingWrittenAt;
          ecu->requestHeard = [&](const Bytes& data) {
            if (data == closingRequest && !closingWrittenAt) closingWrittenAt = clock.TickCount();
            const bool lateOne = c.late == Late::Poll ? data == routinePoll
                                 : c.late == Late::RefusedDoor
                                     ? data == doorRequest && ecu->Heard(doorRequest) == 2
                                     : data == doorRequest;
            if (!lateOne || lateWrittenAt) return;
            lateWrittenAt = clock.TickCount();
            ecu->answerDelays[data] = 3500;
          };
          if (c.late != Late::Poll) {
            Pick(doorItem);
            if (c.late == Late::RefusedDoor) ecu->commandsToRefuse = 1;
            program->PostCommand(Command::ActuatorOn);
          }
          for (int ms = 0; ms < 6000 && !lateWrittenAt; ms += 5) clock.AdvanceMs(5);
          ASSERT_TRUE(lateWrittenAt.has_value()) << ecu->Story();
          // The closing, pressed 0.5 s later, goes out in the place of the repeat after the late
          // one's answer time-out.
          clock.AdvanceMs(500);
          Pick(closeItem);
          if (closingAnswered) {
            ecu->answerDelays[closingRequest] = 600;
          } else {
            ecu->commandAnswersToLose = 2;
          }
          program->PostCommand(Command::ActuatorOn);
          for (int ms = 0; ms < 3500 && !closingWrittenAt; ms += 5) clock.AdvanceMs(5);
          ASSERT_TRUE(closingWrittenAt.has_value()) << ecu->Story();
          ASSERT_LT(*closingWrittenAt, *lateWrittenAt + 3500) << "in flight at the late answer";
          if (stop) {
            clock.AdvanceMs(100);
            program->StartOrStop();
          }
          for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
          std::vector<std::string> expected = c.doorTold;
          // The closing's own answer, come behind the door's, shows the order: the door was
          // carried out late. The sequence's poll names no command.
          if (closingAnswered && c.late != Late::Poll) {
            expected.push_back("Команда выполнена с опозданием: " + door);
          }
          if (!closingAnswered) {
            expected.push_back("Ответ ЭБУ мог относиться к другому запросу, команда могла быть "
                               "выполнена, проверьте результат: " + closeItem +
                               " (Включить устройство)");
          }
          std::vector<std::string> told;
          for (const std::string& text : shown.errors) {
            if (text.find(doorItem) != std::string::npos ||
                text.find(closeItem) != std::string::npos) {
              told.push_back(text);
            }
          }
          EXPECT_EQ(told, expected) << ecu->Story();
          // (Its repeat would come past its 5 s: the closing was pressed 2.7 s before its write.)
          EXPECT_EQ(ecu->Heard(closingRequest), 1u) << ecu->Story();
          EndCase();
        }
      }
    }
  }
}

// The body unit 140 on the K-line (whose repeat after a silence writes the command again): the
// driver's door motor written, and its repeat after the answer time-out. Its writes are owed
// nothing once both are answered (the first answer taken as the repeat's, the second out of its
// place), or once the longest time the program takes an answer (35.5 s) has passed since them. Then
// the closing of all doors, its answers lost, is told unanswered and its own late positive says it
// was carried out; or its first write's positive comes before its repeat's echo, and it is carried
// out, told nothing, whatever follows ("Стоп" included). Within those 35.5 s of the door's
// unanswered write the closing's positive could as well be the door's, and names neither.
TEST_F(PressedCommandTest, ACommandWrittenTwiceIsOwedNothingOnceAnsweredTwiceOrPastItsTime) {
  const std::string doorItem = "Управление моторедуктором двери водителя (открыть)";
  const std::string closeItem = "Управление всеми моторедуктороми дверей (закрыть)";
  const std::string closing = closeItem + " (Включить устройство)";
  const Bytes doorRequest = {0x31, 0x10, 0x11, 0x00, 0x20};
  const Bytes closingRequest = {0x31, 0x10, 0x14, 0x00, 0x20};
  // (Both its writes met by silence: the first write's answer may still come.)
  const std::string unanswered = UnansweredMayBeCarriedOut + closing;
  const std::string late = "Команда выполнена с опозданием: " + closing;
  enum class Closing { ToldThenItsPositive, PositiveBeforeItsRepeatsEcho };
  struct Case {
    const char* name;
    bool doorsFirstAnswerLost;  // else both its writes answered 3.5 s after them
    std::uint32_t waitAfterTheDoorMs;
    Closing then;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"both door writes answered, the closing told unanswered", false, 2000,
       Closing::ToldThenItsPositive, {unanswered, late}},
      {"both door writes answered, the closing's positive before its repeat's echo, Стоп", false,
       2000, Closing::PositiveBeforeItsRepeatsEcho, {}},
      {"the door's first write unanswered, the closing told unanswered past 35.5 s", true, 36000,
       Closing::ToldThenItsPositive, {unanswered, late}},
      {"the door's first write unanswered, the closing told unanswered within 35.5 s", true, 2000,
       Closing::ToldThenItsPositive, {unanswered}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PollTheBodyUnitsSequence(AdapterKind::KLine, 1500);
    if (HasFatalFailure()) return;
    // The answers of the next writes of a request the line loses (the sequence's routine counts
    // among the commands of the steered ECU: it is named by its bytes).
    std::map<Bytes, int> toLose;
    ecu->requestHeard = [&](const Bytes& data) {
      if (auto lose = toLose.find(data); lose != toLose.end() && lose->second > 0) {
        --lose->second;
        ecu->commandAnswersToLose = 1;
      }
    };
    if (c.doorsFirstAnswerLost) {
      toLose[doorRequest] = 1;
    } else {
      ecu->answerDelays[doorRequest] = 3500;
    }
    Pick(doorItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 8000; ms += 10) clock.AdvanceMs(10);
    ASSERT_EQ(ecu->Heard(doorRequest), 2u) << ecu->Story();
    ASSERT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
    ecu->answerDelays.erase(doorRequest);
    for (std::uint32_t ms = 0; ms < c.waitAfterTheDoorMs; ms += 10) clock.AdvanceMs(10);
    bool delivered = false;
    if (c.then == Closing::ToldThenItsPositive) {
      toLose[closingRequest] = 2;
    } else {
      toLose[closingRequest] = 2;
      ecu->beforeEcho = [&] {
        if (ecu->Heard(closingRequest) == 1 && !delivered) {
          delivered = true;
          ecu->DeliverMessage(testing::CommandAnswer(140, closingRequest));
        }
      };
    }
    Pick(closeItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 9000; ms += 10) clock.AdvanceMs(10);
    ASSERT_EQ(ecu->Heard(closingRequest), 2u) << ecu->Story();
    if (c.then == Closing::ToldThenItsPositive) {
      ecu->DeliverMessage(testing::CommandAnswer(140, closingRequest));
    } else {
      ASSERT_TRUE(delivered) << ecu->Story();
      program->StartOrStop();
    }
    for (int ms = 0; ms < 5000; ms += 10) clock.AdvanceMs(10);
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.find(doorItem) != std::string::npos || text.find(closeItem) != std::string::npos) {
        told.push_back(text);
      }
    }
    EXPECT_EQ(told, c.told) << ecu->Story();
    ecu->beforeEcho = nullptr;
    ecu->requestHeard = nullptr;
    EndCase();
  }
}

// The body unit 140 through the PLN adapter, an ECU slower than the answer time-out.
// - The driver's door motor refused 3.24 s after its write, while the rear door's, pressed
//   meanwhile, is in flight: the refusal names only its service and is taken as the rear door's,
//   which is written again; the rear door's two positives come one behind the other. The refusal
//   may have been the driver's door's, so the second positive reads alike for both, and names
//   neither: the driver's door is never told carried out.
// - The driver's door told unanswered; then the sequence's poll of its routine answered 3.5 s after
//   its write, right after the right turn signal written in its repeat slot, and the signal's own
//   positive 4 s after its write. The poll's answer is the poll's, the ECU answering in the order
//   it was asked, and no word names the driver's door, which never moved.
TEST_F(PressedCommandTest, ASlowAnswerTakenForTheNextCommandNamesNoOlderCommand) {
  const std::string doorItem = "Управление моторедуктором двери водителя (открыть)";
  const std::string door = doorItem + " (Включить устройство)";
  const Bytes doorRequest = {0x31, 0x10, 0x11, 0x00, 0x20};
  const std::string rearItem = "Управление моторедуктором задней двери (открыть)";
  const Bytes rearRequest = {0x31, 0x10, 0x18, 0x00, 0x20};
  const std::string signalItem = "Указатель поворотов правого борта";
  const Bytes signalRequest = {0x31, 0x10, 0x40, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
  const auto toldOfTheDoor = [&] {
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.find(doorItem) != std::string::npos) told.push_back(text);
    }
    return told;
  };
  {
    SCOPED_TRACE("the driver's door's slow refusal taken for the rear door's");
    PollTheBodyUnitsSequence(AdapterKind::Pln, 1500);
    if (HasFatalFailure()) return;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == doorRequest) {
        ecu->commandsToRefuse = 1;
        ecu->answerDelays[doorRequest] = 3240;
      }
    };
    ecu->answerDelays[rearRequest] = 500;
    Pick(doorItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 1000; ms += 10) clock.AdvanceMs(10);
    Pick(rearItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
    ASSERT_EQ(ecu->Heard(doorRequest), 1u) << ecu->Story();
    // The refusal may be either door's: the rear door is not written again for it.
    ASSERT_EQ(ecu->Heard(rearRequest), 1u) << "the refusal taken as the rear door's" << ecu->Story();
    const std::vector<std::string> told = toldOfTheDoor();
    EXPECT_EQ(told.size(), 1u) << ecu->Story();
    for (const std::string& text : told) {
      EXPECT_FALSE(text.starts_with("Команда выполнена с опозданием")) << text << ecu->Story();
    }
    ecu->requestHeard = nullptr;
    EndCase();
  }
  {
    SCOPED_TRACE("a slow poll answered right after the signal written in its repeat slot");
    PollTheBodyUnitsSequence(AdapterKind::Pln, 1500);
    if (HasFatalFailure()) return;
    std::map<Bytes, int> toLose = {{doorRequest, 1}};
    ecu->requestHeard = [&](const Bytes& data) {
      if (auto lose = toLose.find(data); lose != toLose.end() && lose->second > 0) {
        --lose->second;
        ecu->commandAnswersToLose = 1;
      }
    };
    Pick(doorItem);
    ASSERT_EQ(PressUntilItsEndIsTold(Command::ActuatorOn),
              std::vector<std::string>{"ЭБУ не ответил на команду: " + door})
        << ecu->Story();
    clock.AdvanceMs(2000);
    std::optional<std::uint32_t> pollWrittenAt;
    std::optional<std::uint32_t> signalWrittenAt;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == routinePoll && !pollWrittenAt) {
        pollWrittenAt = clock.TickCount();
        ecu->answerDelays[routinePoll] = 3500;
      } else if (data == routinePoll) {
        ecu->answerDelays.erase(routinePoll);
      }
      if (data == signalRequest && !signalWrittenAt) {
        signalWrittenAt = clock.TickCount();
        ecu->commandAnswersToLose = 1;
        clock.Defer(4000, [&] { ecu->DeliverMessage(testing::CommandAnswer(140, signalRequest)); });
      }
    };
    for (int ms = 0; ms < 6000 && !pollWrittenAt; ms += 5) clock.AdvanceMs(5);
    ASSERT_TRUE(pollWrittenAt.has_value()) << ecu->Story();
    clock.AdvanceMs(500);
    Pick(signalItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 3500 && !signalWrittenAt; ms += 5) clock.AdvanceMs(5);
    ASSERT_TRUE(signalWrittenAt.has_value()) << ecu->Story();
    ASSERT_LT(*signalWrittenAt, *pollWrittenAt + 3500) << "in flight at the poll's answer";
    for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
    EXPECT_EQ(toldOfTheDoor(), std::vector<std::string>{"ЭБУ не ответил на команду: " + door})
        << ecu->Story();
    ecu->requestHeard = nullptr;
    EndCase();
  }
  {
    SCOPED_TRACE("the rear door's press replaced by another key while its repeat is in flight");
    PollTheBodyUnitsSequence(AdapterKind::Pln, 1500);
    if (HasFatalFailure()) return;
    // Every command answered 3.24 s after its write, in order; the driver's door refused.
    ecu->commandAnswerDelayMs = 3240;
    std::optional<std::uint32_t> rearWrittenAt;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == doorRequest) ecu->commandsToRefuse = 1;
      if (data == rearRequest && !rearWrittenAt) rearWrittenAt = clock.TickCount();
    };
    Pick(doorItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 1000; ms += 10) clock.AdvanceMs(10);
    Pick(rearItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 12000 && !rearWrittenAt; ms += 5) clock.AdvanceMs(5);
    ASSERT_TRUE(rearWrittenAt.has_value()) << ecu->Story();
    // The driver's door's refusal comes in the rear door's flight: it may be either's.
    for (int ms = 0; ms < 1000; ms += 10) clock.AdvanceMs(10);
    // Another key, clicked while the rear door's exchange is open, replaces its press.
    Pick(signalItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 12000; ms += 10) clock.AdvanceMs(10);
    ASSERT_EQ(ecu->Heard(doorRequest), 1u) << ecu->Story();
    for (const std::string& text : toldOfTheDoor()) {
      EXPECT_FALSE(text.starts_with("Команда выполнена с опозданием")) << text << ecu->Story();
    }
    ecu->requestHeard = nullptr;
    EndCase();
  }
}

// The body unit 140's right turn signal written in the repeat slot of the sequence's poll of its
// routine (31 10 00 00 00), whose answer has not come. Every answer of routine 10 reads 71 10 and
// the unit's state, so the signal's positive reads alike for the poll's write still owed. A
// positive that may be the signal's own has come: the signal is never written again (the lamp
// would be switched twice). A second positive after it is the signal's, the ECU answering in the
// order it was asked, and nothing is told; with one alone, on the K-line and the PLN adapter the
// answers cannot tell a missed poll from a slow one whose answer came in the signal's place, and
// the signal is told that it may have been carried out. Through an ELM327 the chip closed the
// poll's exchange with "NO DATA": the positive in the signal's own exchange is the signal's. A
// click of the same key later is a press of its own.
TEST_F(PressedCommandTest, ACommandWrittenInTheSlotOfAPollStillOwedIsWrittenOnce) {
  const std::string signalItem = "Указатель поворотов правого борта";
  const std::string maybe = "Ответ ЭБУ мог относиться к другому запросу, команда могла быть "
                            "выполнена, проверьте результат: " + signalItem +
                            " (Включить устройство)";
  const Bytes signalRequest = {0x31, 0x10, 0x40, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
  enum class Then { OwnAnswerOnly, PollsThenOwn, PollsOnly };
  struct Case {
    const char* name;
    AdapterKind adapter;
    Then then;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"the poll missed, the signal answered 20 ms after its write", AdapterKind::KLine,
       Then::OwnAnswerOnly, {maybe}},
      {"the poll missed, the signal answered 20 ms after its write", AdapterKind::Pln,
       Then::OwnAnswerOnly, {maybe}},
      {"the poll's NO DATA, the signal's positive in its own exchange", AdapterKind::Elm327,
       Then::OwnAnswerOnly, {}},
      {"the poll's slow answer first, the signal's own after it", AdapterKind::KLine,
       Then::PollsThenOwn, {}},
      {"the poll's slow answer first, the signal's own after it", AdapterKind::Pln,
       Then::PollsThenOwn, {}},
      {"the poll's slow answer, the signal's never", AdapterKind::KLine, Then::PollsOnly, {maybe}},
      {"the poll's slow answer, the signal's never", AdapterKind::Pln, Then::PollsOnly, {maybe}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdapterName(c.adapter)) + ", " + c.name);
    PollTheBodyUnitsSequence(c.adapter, 1500);
    if (HasFatalFailure()) return;
    const auto toldOfTheSignal = [&] {
      std::vector<std::string> told;
      for (const std::string& text : shown.errors) {
        if (text.find(signalItem) != std::string::npos) told.push_back(text);
      }
      return told;
    };
    std::optional<std::uint32_t> pollWrittenAt;
    std::optional<std::uint32_t> signalWrittenAt;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == routinePoll && !pollWrittenAt) {
        pollWrittenAt = clock.TickCount();
        ecu->commandAnswersToLose = 1;  // (the routine counts among the steered ECU's commands)
      }
      if (data != signalRequest || signalWrittenAt) return;
      signalWrittenAt = clock.TickCount();
      if (c.then != Then::OwnAnswerOnly) {
        clock.Defer(10, [&] { ecu->DeliverMessage(WholeAnswers.at(routinePoll)); });
      }
      if (c.then == Then::PollsOnly) ecu->commandAnswersToLose = 1;
    };
    ecu->answerDelays[signalRequest] = 20;
    for (int ms = 0; ms < 6000 && !pollWrittenAt; ms += 5) clock.AdvanceMs(5);
    ASSERT_TRUE(pollWrittenAt.has_value()) << ecu->Story();
    // Clicked just before the poll's answer time-out: its repeat after the time-out would come
    // within the press's 5 s.
    clock.AdvanceMs(2900);
    Pick(signalItem);
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 3500 && !signalWrittenAt; ms += 5) clock.AdvanceMs(5);
    ASSERT_TRUE(signalWrittenAt.has_value()) << ecu->Story();
    if (c.adapter != AdapterKind::Elm327) {
      EXPECT_GE(*signalWrittenAt, *pollWrittenAt + 3000) << "in the poll's repeat slot";
    }
    for (int ms = 0; ms < 8000; ms += 10) clock.AdvanceMs(10);
    EXPECT_EQ(ecu->Heard(signalRequest), 1u) << ecu->Story();
    EXPECT_EQ(toldOfTheSignal(), c.told) << ecu->Story();
    EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
    // The same key again: a press of its own, written and carried out, told nothing.
    program->PostCommand(Command::ActuatorOn);
    for (int ms = 0; ms < 6000; ms += 10) clock.AdvanceMs(10);
    EXPECT_EQ(ecu->Heard(signalRequest), 2u) << ecu->Story();
    EXPECT_EQ(toldOfTheSignal(), c.told) << ecu->Story();
    ecu->requestHeard = nullptr;
    EndCase();
  }
}

// The presses of a key around a poll whose answer the line loses, each its own run.
class PressesAroundAMissedPoll : public PressedCommandTest {
 protected:
  const std::string signalItem = "Указатель поворотов правого борта";
  const Bytes signalRequest = {0x31, 0x10, 0x40, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};

  // The body unit's sequence polled through the adapter; the line loses the answer of the next
  // poll of routine 10, and `clickMs` after that poll's write the right turn signal is picked.
  // `signalHeard` sees each write of the signal as the ECU hears it.
  void MissThePollThenPickTheSignal(AdapterKind adapter, std::uint32_t clickMs,
                                    std::function<void()> signalHeard) {
    PollTheBodyUnitsSequence(adapter, 1500);
    if (HasFatalFailure()) return;
    pollWrittenAt_.reset();
    ecu->requestHeard = [this, signalHeard = std::move(signalHeard)](const Bytes& data) {
      if (data == routinePoll && !pollWrittenAt_) {
        pollWrittenAt_ = clock.TickCount();
        ecu->commandAnswersToLose = 1;  // (the routine counts among the steered ECU's commands)
      }
      if (data == signalRequest) signalHeard();
    };
    for (int ms = 0; ms < 6000 && !pollWrittenAt_; ms += 5) clock.AdvanceMs(5);
    ASSERT_TRUE(pollWrittenAt_.has_value()) << ecu->Story();
    clock.AdvanceMs(clickMs);
    Pick(signalItem);
  }

 private:
  std::optional<std::uint32_t> pollWrittenAt_;
};

// The body unit 140's right turn signal clicked at every phase of the sequence's poll of routine
// 10 (31 10 00 00 00), whose answer the line loses: 0-3.4 s after the poll's write, every 200 ms,
// so the press is written in the poll's own wait, at its answer time-out and in the slot of its
// repeat; then the same key again. The ECU answers every write of the signal, carrying it out: each
// press reaches the ECU once, never again after a positive that may be its own, and is told nothing
// or, where that positive read alike for the poll still owed (not through an ELM327, whose
// exchanges say whose a line is), that it may have been carried out; or, clicked where no slot
// comes within its 3 s, it is never written and told so.
TEST_F(PressesAroundAMissedPoll, EachPressMovesTheDeviceOnce) {
  const std::string maybe = "Ответ ЭБУ мог относиться к другому запросу, команда могла быть "
                            "выполнена, проверьте результат: " + signalItem +
                            " (Включить устройство)";
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (std::uint32_t clickMs = 0; clickMs <= 3400; clickMs += 200) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", clicked " + std::to_string(clickMs) +
                   " ms after the poll's write");
      std::size_t carriedOut = 0;
      MissThePollThenPickTheSignal(adapter, clickMs, [&] {
        EXPECT_EQ(ecu->Heard(signalRequest), carriedOut + 1)
            << "written again once carried out" << ecu->Story();
      });
      if (HasFatalFailure()) return;
      ecu->carriedOut = [&](const Bytes& data) { carriedOut += data == signalRequest ? 1 : 0; };
      for (int press = 0; press < 2; ++press) {
        const std::size_t writesBefore = ecu->Heard(signalRequest);
        const std::size_t toldBefore = shown.errors.size();
        program->PostCommand(Command::ActuatorOn);
        for (int ms = 0; ms < 8000; ms += 10) clock.AdvanceMs(10);
        EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
        const std::vector<std::string> told(shown.errors.begin() + static_cast<long>(toldBefore),
                                            shown.errors.end());
        // Written once and carried out, told nothing or that it may have been; or, clicked while
        // the poll's wait left no slot within its 3 s, never written and told so.
        if (ecu->Heard(signalRequest) == writesBefore) {
          EXPECT_EQ(told, std::vector<std::string>{"Команда не выполнена, нет ответа от ЭБУ: " +
                                                   signalItem + " (Включить устройство)"})
              << ecu->Story();
        } else {
          EXPECT_EQ(ecu->Heard(signalRequest), writesBefore + 1) << ecu->Story();
          // (Through an ELM327 the chip closed the poll's exchange: the positive in the signal's
          // own exchange is the signal's.)
          EXPECT_TRUE(told.empty() ||
                      (told == std::vector<std::string>{maybe} && adapter != AdapterKind::Elm327))
              << ecu->Story();
        }
      }
      ecu->requestHeard = nullptr;
      ecu->carriedOut = nullptr;
      EndCase();
    }
  }
}

// The same presses with an ECU slower than the answer time-out: every answer of the signal comes
// 3.2-3.6 s after its write. Where the first press is written while the poll's write is still
// owed, its silence may be the poll's (the ECU answers in the order it was asked, and the signal's
// own answer may come behind): it is written once, and its end leaves its outcome open (in words
// that name no answer where none came), or, once
// its own positive has come, says it was carried out late. The same key again, nothing else owed,
// may be written again after its own time-out; no press is ever written after its own positive
// reached the tester, and none is told refused.
TEST_F(PressesAroundAMissedPoll, EachPressOfAnEcuSlowerThanTheTimeOutIsWrittenOnceWhileAPollIsOwed) {
  const std::string naming = signalItem + " (Включить устройство)";
  const std::vector<std::string> ends = {
      "Ответ ЭБУ мог относиться к другому запросу, команда могла быть выполнена, проверьте "
      "результат: " + naming,
      "ЭБУ не ответил на команду: " + naming,
      "ЭБУ не ответил на команду, команда могла быть выполнена, проверьте результат: " + naming,
      "Команда выполнена с опозданием: " + naming,
      "Адаптер не ответил, команда могла быть выполнена, проверьте результат: " + naming,
      "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: " + naming,
      "Команда не выполнена, нет ответа от ЭБУ: " + naming};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (std::uint32_t clickMs = 0; clickMs <= 3400; clickMs += 200) {
      const std::uint32_t answerMs = 3200 + (clickMs / 200 % 3) * 200;
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", clicked " + std::to_string(clickMs) +
                   " ms after the poll's write, answered " + std::to_string(answerMs) +
                   " ms after each write");
      std::size_t positivesOfThePress = 0;
      MissThePollThenPickTheSignal(adapter, clickMs, [&] {
        EXPECT_EQ(positivesOfThePress, 0u) << "written after its own positive" << ecu->Story();
      });
      if (HasFatalFailure()) return;
      ecu->answerArrived = [&](const Bytes& data, bool positive) {
        positivesOfThePress += data == signalRequest && positive ? 1 : 0;
      };
      ecu->answerDelays[signalRequest] = answerMs;
      for (int press = 0; press < 2; ++press) {
        const std::size_t writesBefore = ecu->Heard(signalRequest);
        const std::size_t toldBefore = shown.errors.size();
        positivesOfThePress = 0;
        program->PostCommand(Command::ActuatorOn);
        for (int ms = 0; ms < 10000; ms += 10) clock.AdvanceMs(10);
        EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
        const std::size_t writes = ecu->Heard(signalRequest) - writesBefore;
        EXPECT_LE(writes, press == 0 ? 1u : 2u) << ecu->Story();
        for (std::size_t k = toldBefore; k < shown.errors.size(); ++k) {
          EXPECT_NE(std::find(ends.begin(), ends.end(), shown.errors[k]), ends.end())
              << shown.errors[k] << ecu->Story();
          if (writes == 0) {
            EXPECT_EQ(shown.errors[k], ends.back()) << ecu->Story();
          }
        }
      }
      ecu->requestHeard = nullptr;
      ecu->answerArrived = nullptr;
      EndCase();
    }
  }
}

// The fuel pump switched on, its write and its repeat met by silence, is told "ЭБУ не ответил на
// команду"; then its positive answer reaches the port while the link waits to write: in the send
// wait after a poll's answer, in the repeat's wait after a poll's answer time-out, or (on the
// K-line, whose repeat after the command's own time-out is still the command's) in the repeat's
// wait after that time-out, the command's write still in flight. It is read before the write,
// told once as carried out late, and the request written next is answered as its own, on the
// K-line and the PLN adapter.
TEST_F(PressedCommandTest, ALateAnswerInASendWaitIsToldAsTheCommandsAndNotDropped) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  enum class Wait { AfterAPollsAnswer, AfterAPollsTimeOut, AfterTheCommandsTimeOut };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const Wait wait :
         {Wait::AfterAPollsAnswer, Wait::AfterAPollsTimeOut, Wait::AfterTheCommandsTimeOut}) {
      if (wait == Wait::AfterTheCommandsTimeOut && adapter != AdapterKind::KLine) continue;
      SCOPED_TRACE(std::string(AdapterName(adapter)) +
                   (wait == Wait::AfterAPollsAnswer    ? ", in the send wait after a poll's answer"
                    : wait == Wait::AfterAPollsTimeOut ? ", in the repeat's wait after a poll's time-out"
                                                       : ", in the repeat's wait after the command's time-out"));
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      Pick(FuelPumpItem);
      ecu->commandAnswersToLose = 2;
      program->PostCommand(Command::ActuatorOn);
      for (int ms = 0; ms < 10000 && CommandEndsTold().empty(); ++ms) clock.AdvanceMs(1);
      // (The PLN adapter's first repeat after a silence asks the ECU to start: the command ends.
      // On the K-line its repeat is met by silence too: the first write's answer may still come.)
      const std::vector<std::string> unanswered = {
          adapter == AdapterKind::KLine
              ? UnansweredMayBeCarriedOut + naming
              : "ЭБУ не ответил на команду: " + naming};
      ASSERT_EQ(CommandEndsTold(), unanswered);
      const std::size_t writes = ecu->Heard(FuelPumpOn);
      ASSERT_EQ(writes, adapter == AdapterKind::KLine ? 2u : 1u);
      if (wait != Wait::AfterTheCommandsTimeOut) {
        for (int ms = 0; ms < 4000 && program->Engine().Silent(); ++ms) clock.AdvanceMs(1);
        ASSERT_FALSE(program->Engine().Silent()) << "the ECU answers again" << ecu->Story();
      }
      if (wait == Wait::AfterAPollsTimeOut) {
        ecu->pollAnswersToLose = 1;
        for (int ms = 0; ms < 4000 && !program->Engine().Silent(); ++ms) clock.AdvanceMs(1);
        ASSERT_TRUE(program->Engine().Silent()) << ecu->Story();
      } else if (wait == Wait::AfterAPollsAnswer) {
        bool pollAnswered = false;
        ecu->answerArrived = [&](const Bytes& data, bool positive) {
          pollAnswered = pollAnswered || (positive && data == Bytes{0x21, 0x01});
        };
        for (int ms = 0; ms < 4000 && !pollAnswered; ++ms) clock.AdvanceMs(1);
        ASSERT_TRUE(pollAnswered);
        ecu->answerArrived = nullptr;
      }
      ASSERT_TRUE(program->Engine().StepPending()) << "the next write waits its send wait";
      clock.AdvanceMs(100);
      const std::size_t heardBefore = ecu->heard.size();
      ecu->DeliverMessage({0x70, 0x09, 0x06, 0x01});
      for (int ms = 0; ms < 3000; ms += 10) clock.AdvanceMs(10);
      EXPECT_EQ(CommandEndsTold(), unanswered);
      EXPECT_EQ(std::count(shown.errors.begin(), shown.errors.end(),
                           "Команда выполнена с опозданием: " + naming),
                1)
          << ecu->Story();
      EXPECT_GT(ecu->heard.size(), heardBefore + 3) << "the poll goes on" << ecu->Story();
      EXPECT_FALSE(program->Engine().Silent());
      EXPECT_EQ(ecu->Heard(FuelPumpOn), writes);
      EndCase();
    }
  }
}

// The adapter is lost (the port closes with an error) while the link waits to write a pressed
// command: its first write, or its repeat after the ECU refused it. The write the closed port
// refuses is no write: the command is told it was never carried out, or by the ECU's refusal of
// the write that did go out; never that it may have been carried out.
TEST_F(PressedCommandTest, AnAdapterLostInTheSendWaitWritesNothingAndTellsTheTruth) {
  const std::string naming = FuelPumpItem + " (Включить устройство)";
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (const bool refusedFirst : {false, true}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) +
                   (refusedFirst ? ", its repeat after a refusal due" : ", its first write due"));
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      Pick(FuelPumpItem);
      if (refusedFirst) ecu->commandsToRefuse = 1;
      PressWhileAPollIsInFlight(Command::ActuatorOn);
      if (refusedFirst) {
        for (int ms = 0; ms < 3000 && ecu->Heard(FuelPumpOn) == 0; ++ms) clock.AdvanceMs(1);
        for (int ms = 0; ms < 3000 && !CommandDue(); ++ms) clock.AdvanceMs(1);
      } else {
        for (int ms = 0; ms < 3000 && !CommandDue(); ++ms) clock.AdvanceMs(1);
      }
      ASSERT_TRUE(CommandDue()) << ecu->Story();
      ASSERT_EQ(ecu->Heard(FuelPumpOn), refusedFirst ? 1u : 0u);
      clock.AdvanceMs(50);
      port->Disconnect("Input/output error");
      for (int ms = 0; ms < 5000; ms += 10) clock.AdvanceMs(10);
      EXPECT_EQ(program->Engine().State().LinkActive, 0);
      EXPECT_EQ(ecu->Heard(FuelPumpOn), refusedFirst ? 1u : 0u) << ecu->Story();
      EXPECT_EQ(CommandEndsTold(),
                std::vector<std::string>{refusedFirst ? "ЭБУ отклонил команду: " + naming +
                                                            ": условия не выполнены"
                                                      : "Команда не выполнена, связь остановлена: " +
                                                            naming});
      for (const std::string& text : shown.errors) {
        EXPECT_EQ(text.find("могла быть выполнена"), std::string::npos) << text;
      }
      EndCase();
    }
  }
}

// An ECU that answers every request 2.7 s (or 1.5 s) after it, within the answer time-out: the
// link is up all along. A key clicked at every millisecond of the send wait after the poll's
// answer takes that wait's write: the command goes out before any poll, within its 3 s, and is
// carried out; nothing says the ECU does not answer.
TEST_F(PressedCommandTest, AClickInTheSendWaitOfASlowEcuTakesThatWrite) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    for (const std::uint32_t answerMs : {2700u, 1500u}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", the ECU answering after " +
                   std::to_string(answerMs) + " ms");
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      ecu->answerDelays[{0x21, 0x01}] = answerMs;
      ecu->commandAnswerDelayMs = answerMs;
      Pick(FuelPumpItem);
      std::optional<std::uint32_t> pollAnsweredAt;
      std::optional<std::uint32_t> commandAnsweredAt;
      ecu->answerArrived = [&](const Bytes& data, bool positive) {
        if (positive && data == Bytes{0x21, 0x01}) pollAnsweredAt = clock.TickCount();
        if (positive && data == FuelPumpOn) commandAnsweredAt = clock.TickCount();
      };
      for (std::uint32_t phaseMs = 0; phaseMs < LinkSteps::SendWaitMs; ++phaseMs) {
        SCOPED_TRACE("clicked " + std::to_string(phaseMs) + " ms after the poll's answer");
        // A poll's answer (the ECU slow from the first poll after the last command).
        pollAnsweredAt.reset();
        for (int ms = 0; ms < 8000 && !pollAnsweredAt; ++ms) clock.AdvanceMs(1);
        ASSERT_TRUE(pollAnsweredAt.has_value()) << ecu->Story();
        clock.AdvanceMs(phaseMs);
        const std::uint32_t pressedAt = clock.TickCount();
        const std::size_t heardBefore = ecu->heard.size();
        const std::size_t writesBefore = ecu->Heard(FuelPumpOn);
        commandAnsweredAt.reset();
        program->PostCommand(Command::ActuatorOn);
        for (int ms = 0; ms < 3500 && ecu->Heard(FuelPumpOn) == writesBefore; ms += 5) {
          clock.AdvanceMs(5);
        }
        ASSERT_EQ(ecu->Heard(FuelPumpOn), writesBefore + 1) << ecu->Story();
        EXPECT_LE(clock.TickCount() - pressedAt, PressedCommandFirstWriteMs);
        EXPECT_EQ(ecu->heard[heardBefore], FuelPumpOn) << "a request went before the command";
        for (int ms = 0; ms < 4000 && !commandAnsweredAt; ms += 5) clock.AdvanceMs(5);
        ASSERT_TRUE(commandAnsweredAt.has_value()) << ecu->Story();
        EXPECT_EQ(ecu->Heard(FuelPumpOn), writesBefore + 1) << "written once";
        EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front() << ecu->Story();
        EXPECT_NE(shown.linkStatus, "Нет ответа от ЭБУ");
        if (HasFailure()) return;
      }
      ecu->answerArrived = nullptr;
      EndCase();
    }
  }
}

// "Выбор блока" asks nothing of the ECU: the link is kept up with the request asked last, so the
// ECU, answering everything, is never told silent nor started again (the PLN adapter's empty
// command has no answer), and a key pressed as the same unit is chosen again is carried out.
TEST_F(PressedCommandTest, TheTreeTellsNoSilenceOnAnyAdapter) {
  for (const AdapterKind adapter : {AdapterKind::Pln, AdapterKind::KLine, AdapterKind::Elm327}) {
    SCOPED_TRACE(AdapterName(adapter));
    MakeProgram();
    shown.errors.clear();
    StartPolling(140, adapter, "2130");
    if (HasFatalFailure()) return;
    ecu->replies = BodyUnitAnswersWithCodes();
    clock.AdvanceMs(2000);
    const std::size_t startsBefore = ecu->Heard({0x81});
    const std::size_t heardBefore = ecu->heard.size();
    program->ShowEcuTree();
    for (int ms = 0; ms < 20000; ms += 50) {
      clock.AdvanceMs(50);
      ASSERT_NE(shown.linkStatus, NoEcuAnswerText) << "at " << ms << " ms" << ecu->Story();
    }
    EXPECT_EQ(ecu->Heard({0x81}), startsBefore) << ecu->Story();
    EXPECT_GT(ecu->heard.size(), heardBefore + 20) << "the link is kept up";
    EXPECT_EQ(program->Engine().State().LinkActive, 1);
    program->ChooseEcu(140, 0);
    program->ShowConfiguration();
    PickOption("Конфигурация работы с автономной сиреной", "");
    program->PostCommand(Command::ConfigurationRead);
    for (int ms = 0; ms < 5000 && program->Engine().State().PendingPress() != nullptr; ++ms) {
      clock.AdvanceMs(1);
    }
    EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << "never carried out";
    EXPECT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
    EXPECT_EQ(ecu->Heard({0x81}), startsBefore);
    EndCase();
  }
}

// The files of a user ECU (USER_ECU/0.*) as a mechanic writes them: three parameters of block
// 21 05, whose answer 61 05 7B 40 1F gives 52,25 (0,75·b[2] − 40), 2000 (the word b[3..4] over 4)
// and 123 (b[2]). `recRequest` is the request field of the parameter file's rows.
void WriteUserEcu(TempFolder& home, const std::string& recRequest) {
  WriteUserEcuFiles(home,
                    "0;21 05;2;0;-1;-40;0;-0,75;0;2;6105;\r\n"
                    "1;21 05;3;1;-1;0;0;-0,25;0;2;6105;\r\n2;21 05;2;0;-1;0;0;-1;0;2;6105;\r\n",
                    3, recRequest);
}

// A user ECU whose files do not load is told once at start-up, in Russian with the file's full
// path, the line and the field, and is not started: the start says the same, nothing is written
// to the port, and the status bar never says "Нет ответа от ЭБУ".
TEST_F(DiagnosticProgramTest, UserEcuWhoseFilesDoNotLoadIsToldAndNotStarted) {
  ASSERT_TRUE(terminal);
  const std::string folder = (home / "USER_ECU").string();
  const std::string head = "Ошибка в файле пользовательского блока: ";
  struct Case {
    const char* name;
    std::string file;  // a file of USER_ECU written over the good one ("": removed)
    std::string text;
    std::string told;
  };
  const Case cases[] = {
      {"a number with a letter", "0.dt", "0;21 05;2;0;-1;-40;0;-0,75x;0;2;6105;\r\n",
       head + "строка 1, поле 8 (k4): '-0,75x' не является числом\n" + folder + "/0.dt"},
      // A NUL byte would end the text at the quoted field on its way to the box: it is shown
      // escaped, and the reason and the path follow it.
      {"a NUL byte in a factor", "0.dt",
       "0;21 05;2;0;1" + std::string(1, '\0') + ",5;-40;0;-0,75;0;2;6105;\r\n",
       head + "строка 1, поле 5 (k1): '1\\x00,5' не является числом\n" + folder + "/0.dt"},
      {"a NUL byte on its list line", "list.txt",
       "0;Mine;1" + std::string(1, '\0') + "6;0;0;0;3;0;18 00;14 00;\r\n",
       head + "строка 1, поле 3 (адрес): '1\\x006' не является числом от 0 до 255\n" + folder +
           "/list.txt"},
      {"a bad integer", "0.dt", "0;21 05;2;0;-1;-40;0;-0,75;0;2;6105;\r\n1;21 05;3a;1;-1;0;0;-1;0;2;6105;\r\n",
       head + "строка 2, поле 3 (смещение данных): '3a' не является целым числом\n" + folder +
           "/0.dt"},
      {"a formula line cut short", "0.dt", "0;21 05;2;0;-1;-40;0;\r\n",
       head + "строка 1: полей, закрытых \";\", в строке: 7 из 11\n" + folder + "/0.dt"},
      {"its list line cut short", "list.txt", "0;Mine;16;\r\n",
       head + "строка 1: полей, закрытых \";\", в строке: 3 из 10\n" + folder + "/list.txt"},
      {"a bad address on its list line", "list.txt", "0;Mine;0x1G;0;0;0;3;0;18 00;14 00;\r\n",
       head + "строка 1, поле 3 (адрес): '0x1G' не является числом от 0 до 255\n" + folder +
           "/list.txt"},
      {"no list line of its own", "list.txt", "1;Other;16;0;0;0;3;0;18 00;14 00;\r\n",
       head + "нет строки блока 0\n" + folder + "/list.txt"},
      {"no parameter file", "0.rec", "", "Файл не найден\n" + folder + "/0.rec"},
      {"no formula file", "0.dt", "", "Файл не найден\n" + folder + "/0.dt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(home / "USER_ECU");
    WriteUserEcu(home, "2105");
    if (c.text.empty()) {
      std::filesystem::remove(home / "USER_ECU" / c.file);
    } else {
      home.Write("USER_ECU/" + c.file, c.text);
    }
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + terminal->SlavePath() +
                                    "\r\nTYPE_BLOK=999\r\nTYPE_USER_BLOK=0\r\n");
    MakeProgram();
    port->Answer(BuildKLineFrame(Bytes{0x81}, 0x10, 0xF1, false),
                 {Reply(Bytes{0xC1, 0xEF, 0x8F})}, 20);
    EXPECT_EQ(program->Open(), std::vector<std::string>{c.told});
    ASSERT_EQ(program->Selection().ecuType, 999);
    shown.errors.clear();
    program->ShowParameters();
    program->StartOrStop();
    for (int ms = 0; ms < 10000; ms += 100) {
      clock.AdvanceMs(100);
      ASSERT_NE(shown.linkStatus, NoEcuAnswerText);
    }
    EXPECT_EQ(shown.errors, std::vector<std::string>{c.told}) << "the start says why";
    EXPECT_EQ(program->Engine().State().LinkActive, 0);
    EXPECT_TRUE(port->Writes().empty()) << "nothing written";
  }
}

// A user ECU's parameter file need not name the requests its formula file names: the start's
// answer is followed by the formula file's own requests on every adapter, never by a frame or a
// line without a request, and the ECU that answers them is never told silent.
TEST_F(PressedCommandTest, UserEcuIsPolledByItsFormulaRequestsOnEveryAdapter) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327}) {
    SCOPED_TRACE(AdapterName(adapter));
    std::filesystem::remove_all(home / "USER_ECU");
    WriteUserEcu(home, "");
    PollTheUserEcu(adapter, {{{0x21, 0x05}, {0x61, 0x05, 0x7B, 0x40, 0x1F}}}, 3);
    if (HasFatalFailure()) return;
    const ParamTable& rows = program->Selection().params;
    EXPECT_EQ(rows[0].value, 52.25F) << ecu->Story();
    EXPECT_EQ(rows[1].value, 2000.0F);
    EXPECT_EQ(rows[2].value, 123.0F);
    EXPECT_EQ(ecu->Heard(Bytes{}), 0u) << "a request without bytes was written" << ecu->Story();
    EXPECT_GT(ecu->Heard({0x21, 0x05}), 10u) << ecu->Story();
    EXPECT_TRUE(shown.errors.empty()) << shown.errors.front();
    EndCase();
  }
}

// The unit and the keys a long run of presses goes through: the actuators of the January 5.1
// (type 100) on its parameter panel; the routines of the body unit 140 while its sequence runs;
// "СБРОС" of the body unit's codes while they are read; the ABS unit 161's wheel size read while
// its configuration panel polls the same request; the options of the comfort unit 143, read and
// switched on, each confirmed by a 71 answer.
enum class PressedKeys { JanuaryActuators, BodyUnitRoutines, BodyUnitCodesCleared, AbsWheelSize,
                         ComfortUnitOptions, ClusterResets };

// The faults of a long run of presses: the adapter, and what the line and the ECU do.
// The words of a press whose refusal or positive may have been another write's, and of one met by
// a silence that may have been an earlier write's.
// The naming of the press whose outcome the words leave open, as either says it (nothing: other
// words).
std::optional<std::string> OutcomeLeftOpen(const std::string& tell) {
  for (const std::string* words : {&MayHaveAnsweredAnother, &UnansweredMayBeCarriedOut}) {
    if (tell.starts_with(*words)) return tell.substr(words->size());
  }
  return std::nullopt;
}

struct FaultMix {
  const char* name;
  AdapterKind adapter;
  int noisePercent = 0;  // answers with noise around them (K-line bytes, ELM327 lines)
  int latePercent = 0;   // answers late (ELM327: also held back and passed on with the next one)
  std::size_t leastCarriedOut;
  // K-line answers behind frames of other stations and false starts (see SteeredEcu).
  int otherStationsPercent = 0;
  PressedKeys keys = PressedKeys::JanuaryActuators;
  // Through an ELM327, the share of presses (in percent) that the adapter's link stalls around:
  // for 2-20 s, from up to 1.5 s before the press.
  int stallPercent = 0;
  // The share of presses written into a silence after which the mechanic presses again while
  // the silence is told.
  int secondPressPercent = 0;
  // Through an ELM327, the share of presses (in percent) that the adapter's link stalls right
  // after the next prompt for, the press pending: for 2-20 s, the command written into the stall.
  int stallAfterPromptPercent = 0;
  // How the chip takes the lines the stalled link passes on at once (SteeredElmChip).
  bool echoFirstAtWake = false;
  bool interruptedAtWake = false;
  // The longest stall of the adapter's link.
  std::uint32_t longestStallMs = 20000;
  // K-line and PLN adapter: the share of commands (in percent) the ECU answers slower than the
  // answer time-out, every write of them (SteeredEcu::slowCommandPercent).
  int slowCommandPercent = 0;
};

void PrintTo(const FaultMix& mix, std::ostream* os) { *os << mix.name; }

class ThousandPresses : public PressedCommandTest,
                        public ::testing::WithParamInterface<FaultMix> {};

// A thousand presses of random keys for random actuators (one fixed random sequence: every run
// is the same), under lost answers, refusals, silences before and after the command is written,
// silences of 1-20 s that begin just before or just after a press, other items picked and values
// typed between the press and its outcome, and presses that replace a command still waiting; on
// the K-line and through an ELM327, with noise around the answers and answers that come late:
// every command that reaches the ECU is the one pressed last, with the value pressed, and
// reaches it first within 3 s of its press or never; one the ECU carried out is not written
// again; one that ends without its outcome is told once, by its item and why; no answer that
// came behind noise is lost to it.
TEST_P(ThousandPresses, ReachTheEcuAsPressed) {
  const FaultMix& mix = GetParam();
  const bool january = mix.keys == PressedKeys::JanuaryActuators;
  const bool bodyUnit =
      mix.keys == PressedKeys::BodyUnitRoutines || mix.keys == PressedKeys::BodyUnitCodesCleared;
  StartPolling(january                                   ? 100
               : bodyUnit                                ? 140
               : mix.keys == PressedKeys::AbsWheelSize  ? 161
               : mix.keys == PressedKeys::ClusterResets ? 191
                                                         : 143,
               mix.adapter, bodyUnit ? "2130" : "");
  if (HasFatalFailure()) return;
  if (!january) {
    ecu->replies = WholeAnswers;
    // A configuration read whose bytes the poll sends too is a command when it goes out as one.
    ecu->writtenAsCommand = [this](const Bytes& data) {
      const SpelledRequest& outgoing = program->Engine().Requests().Outgoing();
      return IsUsersCommand(outgoing.purpose) && outgoing.bytes == data;
    };
    if (mix.keys == PressedKeys::BodyUnitRoutines) {
      program->ExitOneLevel();
      program->ShowParameters();
    } else if (mix.keys == PressedKeys::BodyUnitCodesCleared) {
      program->ExitOneLevel();
      program->ShowTroubleCodes();
    }
    clock.AdvanceMs(1000);
  }
  ecu->noisePercent = mix.noisePercent;
  ecu->latePercent = mix.latePercent;
  ecu->slowCommandPercent = mix.slowCommandPercent;
  ecu->otherStationsPercent = mix.otherStationsPercent;
  // The steps at which row 0 held the value of another station.
  std::size_t otherStationsValues = 0;
  struct Actuator {
    std::string item;
    std::uint8_t id;
    bool regulator;  // takes a value: set and query, no on and off
  };
  const std::vector<Actuator> actuators = {
      {"Управление форсунками", 0x01, false},
      {"Управление катушкой зажигания 1-го и 4-го цилиндра", 0x05, false},
      {FuelPumpItem, 0x09, false},
      {"Управление реле вентилятора", 0x0A, false},
      {"Управление реле кондиционера", 0x0B, false},
      {CeLampItem, 0x0C, false},
      {"Желаемое положение регулятора ХХ", 0x41, true},
      {"Желаемые обороты ХХ", 0x42, true},
      {"Коэффициент коррекции СО", 0x61, true},
  };
  const std::uint8_t keys[] = {Command::ActuatorOn, Command::ActuatorOff, Command::ActuatorReturn,
                               Command::ActuatorSet, Command::ActuatorQuery};
  // The request a key sends for an actuator, by the January 5.1's identifiers; none where the
  // key has none for it.
  const auto requestOf = [](const Actuator& a, std::uint8_t key,
                            int value) -> std::optional<Bytes> {
    switch (key) {
      case Command::ActuatorOn:
        return a.regulator ? std::nullopt : std::optional<Bytes>(Bytes{0x30, a.id, 0x06, 0x01});
      case Command::ActuatorOff:
        return a.regulator ? std::nullopt : std::optional<Bytes>(Bytes{0x30, a.id, 0x06, 0x00});
      case Command::ActuatorReturn:
        return Bytes{0x30, a.id, 0x00};
      case Command::ActuatorSet:
        return a.regulator ? std::optional<Bytes>(Bytes{0x30, a.id, 0x07,
                                                        static_cast<std::uint8_t>(value)})
                           : std::nullopt;
      default:
        return a.regulator ? std::optional<Bytes>(Bytes{0x30, a.id, 0x01}) : std::nullopt;
    }
  };
  const auto keyText = [](std::uint8_t key, int value) -> std::string {
    switch (key) {
      case Command::ActuatorOn:
        return "Включить устройство";
      case Command::ActuatorOff:
        return "Выключить устройство";
      case Command::ActuatorReturn:
        return "Вернуть управление ЭБУ";
      case Command::ActuatorSet:
        return "Установить значение " + std::to_string(value);
      default:
        return "Запрос текущего состояния";
    }
  };

  // The body unit's routines, and the comfort unit's options, by the low byte of their routine
  // identifier.
  const std::vector<std::pair<std::string, Bytes>>& routines = BodyUnitRoutines;
  const std::vector<std::pair<std::string, std::uint8_t>> comfortOptions = {
      {"Включение плафона после выключении зажигания", 0x02},
      {"Авто разблокировка дверей после выключении зажигания", 0x06},
      {"Режим ступенчатой разблокировки дверей", 0x05},
      {"Режим автоматического опускания/поднимания стекол", 0x07},
  };
  // The command pending, as the test pressed it, and what became of it.
  struct Pending {
    Bytes request;
    std::string naming;  // "<item> (<key>)"
    std::uint32_t pressedAt = 0;   // its click
    std::size_t heardAtPress = 0;  // the requests the ECU had heard before the press
    std::size_t writes = 0;
    bool carriedOut = false;
    bool ended = false;
    // Its answer ends it. (Kept for keys that no answer would confirm: they would go out again
    // until their time is over.)
    bool once = true;
    // Ended told that the adapter had not taken its last write up (no echo of it came), and then
    // told what became of it once the adapter gave that write's exchange back.
    bool untakenTold = false;
    bool lateTold = false;
    bool heardLate = false;  // the ECU heard it after it was told as untaken
    bool ecuCarriedOut = false;  // and carried it out, its positive answer passed on
    // Written into a stalled link: the ECU hears it when the link wakes, if ever.
    bool writtenIntoStall = false;
    // Its writes (their places in what the ECU heard), and whether the ECU's positive answer to
    // one of them reached the tester (K-line, PLN adapter: the steered ECU says which write an
    // answer is for).
    std::vector<std::size_t> heardAt = {};
    bool ownWriteCarriedOut = false;
    // Told that its answer may have been another write's, and so that it may be carried out.
    bool outcomeLeftOpen = false;
    // That answer read alike for another request heard before it (the other value of the same
    // control, another routine of the same identifier): it names neither, and no late word is owed.
    bool ownAnswerReadsAlike = false;
  };
  std::optional<Pending> pending;
  // The presses told as untaken by the adapter, in the order told: the ECU may hear them when the
  // adapter wakes, and one more word tells what became of each.
  std::vector<Pending> untakenPresses;
  std::size_t heardAfterUntaken = 0;  // writes of such presses that reached the ECU late
  std::size_t toldCarriedOutLate = 0;
  std::size_t toldLateOtherwise = 0;  // refused, or not answered, when the adapter woke
  std::size_t promptStalls = 0;
  // Presses that a new press replaced after they were written and before their outcome: each is
  // carried out by its answer, or told once by its true end (its answer never came, or refused).
  std::vector<Pending> replacedWritten;
  // A press carried out by a positive that read alike for another request, replaced by the next
  // press while its outcome was open: its words, if any, come as the next write goes out (then).
  std::optional<std::string> replacedAlike;
  std::optional<std::uint32_t> replacedAlikeToldBy;
  // The stalls, the boxes' closing and the second presses draw from a sequence of their own.
  std::mt19937 extra(114);
  const auto extraChance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(extra) < percent;
  };
  auto* chip = dynamic_cast<SteeredElmChip*>(ecu.get());
  if (chip != nullptr) {
    chip->echoFirstAtWake = mix.echoFirstAtWake;
    chip->interruptedAtWake = mix.interruptedAtWake;
    chip->writtenIntoStall = [&](const Bytes& data) {
      if (pending && !pending->ended && pending->request == data) pending->writtenIntoStall = true;
    };
  }
  std::size_t stalls = 0;
  std::size_t secondPresses = 0;
  // The box the confirmed reset raises holds the session until it is closed: the mechanic closes
  // it 0-6 s after it came, pressing keys meanwhile.
  std::size_t boxesLookedAt = 0;  // the messages looked at for a box so far
  std::optional<std::uint32_t> boxClosesAt;
  std::size_t pressesUnderABox = 0;
  const auto closeBoxWhenDue = [&] {
    bool boxCame = false;
    for (; boxesLookedAt < shown.errors.size(); ++boxesLookedAt) {
      boxCame = boxCame || shown.errors[boxesLookedAt] == "Команда сброс: выполнена";
    }
    if (boxCame && !boxClosesAt) {
      boxClosesAt =
          clock.TickCount() + std::uniform_int_distribution<std::uint32_t>(0, 6000)(extra);
      ecu->Pressed("a box held the session, closed at " + std::to_string(*boxClosesAt));
    }
    if (boxClosesAt && clock.TickCount() >= *boxClosesAt) {
      boxClosesAt.reset();
      program->UserMessageClosed();
    }
  };
  // Silences of 1-25 s that begin at a command's first write or within the second after it, from
  // a sequence of their own.
  std::mt19937 afterWrites(1106);
  const auto afterWriteChance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(afterWrites) < percent;
  };
  std::uint32_t silentUntil = 0;
  std::size_t endedUnwritten = 0;  // presses told, never written
  // Presses told as unanswered within the send wait of their first write: the ELM327's "NO DATA".
  std::size_t endedByChipText = 0;
  std::uint32_t lastWriteAt = 0;
  // Presses that a new press replaced within their first 3 s, before they could be written: each
  // is told at the new press, as not carried out.
  std::size_t replacedUnwritten = 0;
  // Presses of the key whose command had not gone out yet: the same press.
  std::size_t samePresses = 0;
  // Presses in flight taken as answered by the late answer of another request that reads alike (the
  // other value of the same control): nothing on the line tells the two apart.
  std::size_t answeredAlike = 0;
  std::optional<std::string> replacedUntold;  // the naming of the one replaced last, until told
  const std::size_t mostWrites = mix.latePercent > 0 ? 4 : 3;
  std::size_t presses = 0;
  std::size_t carriedOut = 0;
  std::size_t told = 0;
  std::size_t nobodyPressed = 0;
  // Through an ELM327 "ЭБУ не ответил на команду" says the ECU's silence to the command is known:
  // the commands told so since their last write, and the positive answers that came after all.
  std::vector<Bytes> toldUnanswered;
  std::size_t contradicted = 0;
  std::size_t interruptedTold = 0;
  // The presses told "ЭБУ не ответил на команду" or "ЭБУ отклонил команду": an ECU slower than the
  // answer time-out may carry one out after all, and its positive answer is then told once
  // ("Команда выполнена с опозданием"), only when the ECU did carry it out.
  std::vector<Pending> unansweredPresses;
  std::size_t toldLateAfterUnanswered = 0;
  // (A press told refused too: the ECU may carry out the repeat after its refusal, slower than
  // the answer time-out.)
  std::set<std::string> writtenNamings;  // every press the ECU heard
  const auto noteUnanswered = [&](const std::string& tell, const Pending& press) {
    const bool leftOpen = OutcomeLeftOpen(tell).has_value();
    const bool unanswered = !leftOpen && tell.starts_with("ЭБУ не ответил на команду");
    if (!unanswered && !tell.starts_with("ЭБУ отклонил команду") && !leftOpen) return;
    if (unanswered) toldUnanswered.push_back(press.request);
    // (Its positive answer may have reached the port already, unread when the words were told:
    // then the words about it are looked at together, and the ECU did carry it out.)
    unansweredPresses.push_back(press);
    // Words that leave its outcome open are no words the ECU contradicts.
    unansweredPresses.back().outcomeLeftOpen = leftOpen;
  };
  ecu->commandHeard = [&](const Bytes& data) {
    // A new write of the same bytes has an answer of its own.
    std::erase(toldUnanswered, data);
    // A press told as untaken reaches the ECU when the adapter wakes: what it told allows that.
    // (The newest of them: the ECU hears the held writes in the order written, and an older press
    // whose write it heard already is done with.)
    const auto untaken = std::find_if(
        untakenPresses.rbegin(), untakenPresses.rend(),
        [&](const Pending& press) { return !press.lateTold && press.request == data; });
    if ((!pending || pending->ended || data != pending->request) &&
        untaken != untakenPresses.rend()) {
      ++heardAfterUntaken;
      untaken->heardLate = true;
      return;
    }
    // A written press a new one replaced while its write waited in the stalled link: its exchange
    // is still open, and the ECU hears it as the link wakes.
    const bool heldWrite = chip != nullptr && chip->HearingHeldWrites();
    if (heldWrite && (!pending || pending->ended || data != pending->request) &&
        std::any_of(replacedWritten.begin(), replacedWritten.end(), [&](const Pending& press) {
          return press.writtenIntoStall && !press.ended && press.request == data;
        })) {
      return;
    }
    if (!pending || pending->ended || data != pending->request) {
      ++nobodyPressed;
      ADD_FAILURE() << "a command nobody pressed (or that ended): " << HexBytes(data)
                    << ecu->Story();
      return;
    }
    EXPECT_TRUE(!pending->carriedOut || !pending->once)
        << "written again once carried out: " << HexBytes(data) << ecu->Story();
    // (A write the stalled link held was written in time: the ECU hears it as the link wakes.)
    if (pending->writes == 0 && !heldWrite) {
      EXPECT_LE(clock.TickCount() - pending->pressedAt, PressedCommandFirstWriteMs)
          << "first written long after its press: " << HexBytes(data) << ecu->Story();
    }
    lastWriteAt = clock.TickCount();
    writtenNamings.insert(pending->naming);
    if (!heldWrite) {
      EXPECT_LE(clock.TickCount() - pending->pressedAt, PressedCommandLifeMs)
          << "written more than 5 s after its press: " << HexBytes(data) << ecu->Story();
    }
    // The ECU asked to start again since the press: nothing of the command goes out after it.
    EXPECT_EQ(std::find(ecu->heard.begin() + static_cast<std::ptrdiff_t>(pending->heardAtPress),
                        ecu->heard.end(), Bytes{0x81}),
              ecu->heard.end())
        << "written after a start request: " << HexBytes(data) << ecu->Story();
    if (pending->writes == 0 && !ecu->silent && afterWriteChance(8)) {
      const std::uint32_t silenceMs =
          std::uniform_int_distribution<std::uint32_t>(1000, 25000)(afterWrites);
      const auto fall = [&, silenceMs] {
        if (ecu->silent) return;
        ecu->silent = true;
        silentUntil = clock.TickCount() + silenceMs;
        ecu->Pressed("the ECU falls silent after the first write until " +
                     std::to_string(silentUntil));
      };
      // At the write (its answer lost with the rest) or within the second after it.
      if (afterWriteChance(50)) {
        fall();
      } else {
        clock.Defer(std::uniform_int_distribution<std::uint32_t>(0, 1000)(afterWrites), fall);
      }
    }
    // Once, again after a silence, again after a refusal: never over and over. A late answer
    // is a silence to the tester: silent, refused, then silent again earns one more.
    ++pending->writes;
    pending->heardAt.push_back(ecu->heard.size() - 1);
    if (replacedAlike && !replacedAlikeToldBy) replacedAlikeToldBy = clock.TickCount() + 100;
    EXPECT_TRUE(pending->writes <= mostWrites || !pending->once)
        << "written over and over: " << HexBytes(data) << ecu->Story();
  };
  std::size_t messagesSeen = 0;
  // The ends told since the last look, in order: each names the pending command, which ends
  // with it (the ECU silent at it and its repeat, or refusing it twice). Only the messages
  // shown since the last look are read: the run looks after every step of the clock.
  const auto takeTells = [&] {
    for (; messagesSeen < shown.errors.size(); ++messagesSeen) {
      const std::string& tell = shown.errors[messagesSeen];
      if (!tell.starts_with("ЭБУ не ответил на команду") &&
          !tell.starts_with("Команда не выполнена") && !tell.starts_with("ЭБУ отклонил команду") &&
          !tell.starts_with("Адаптер не ответил,") &&
          !tell.starts_with("Адаптер прервал обмен,") &&
          !tell.starts_with("Команда выполнена с опозданием") &&
          !tell.starts_with("Ответ ЭБУ мог относиться")) {
        continue;
      }
      ++told;
      // Words that leave a written press's outcome open where an answer could not be told apart
      // from another write's: the pending press, a replaced one, or one written before.
      if (const std::optional<std::string> open = OutcomeLeftOpen(tell)) {
        const std::string& naming = *open;
        if (replacedAlike && *replacedAlike == naming && replacedAlikeToldBy &&
            static_cast<std::int32_t>(*replacedAlikeToldBy - clock.TickCount()) >= 0) {
          replacedAlike.reset();
          replacedAlikeToldBy.reset();
          continue;
        }
        Pending* named = pending && pending->naming == naming ? &*pending : nullptr;
        // (The one replaced last: a replaced press is told as the next write goes out.)
        for (auto replacedPress = replacedWritten.rbegin(); replacedPress != replacedWritten.rend();
             ++replacedPress) {
          if (named == nullptr && !replacedPress->ended && !replacedPress->carriedOut &&
              replacedPress->naming == naming) {
            named = &*replacedPress;
          }
        }
        EXPECT_TRUE(writtenNamings.contains(naming))
            << "told it may be carried out, never written: " << tell << ecu->Story();
        if (named != nullptr && !named->carriedOut && !named->ended) {
          EXPECT_GT(named->writes, 0u) << "told it may be carried out, never written: " << tell;
          named->ended = true;
          noteUnanswered(tell, *named);
        }
        continue;
      }
      // Words that say the command may be carried out: the adapter still owed its write's
      // exchange, or cut that exchange short ("STOPPED").
      const std::string owedWords =
          "Адаптер не ответил, команда могла быть выполнена, проверьте результат: ";
      const std::string interruptedWords = "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: ";
      const std::string untakenWords =
          tell.starts_with(interruptedWords) ? interruptedWords : owedWords;
      if (tell.starts_with(untakenWords)) {
        interruptedTold += untakenWords == interruptedWords;
        // A written press a new one replaced, or the pending one: either wrote into an adapter
        // that has not taken it up.
        const auto replacedUntaken = std::find_if(
            replacedWritten.begin(), replacedWritten.end(), [&](const Pending& replacedPress) {
              return !replacedPress.ended && !replacedPress.carriedOut &&
                     tell == untakenWords + replacedPress.naming;
            });
        Pending* untakenPress = replacedUntaken != replacedWritten.end() ? &*replacedUntaken
                                : pending && !pending->ended && tell == untakenWords +
                                                                            pending->naming
                                    ? &*pending
                                    : nullptr;
        if (untakenPress == nullptr) {
          ADD_FAILURE() << "told as untaken, no written press of that name: " << tell
                        << ecu->Story();
          continue;
        }
        untakenPress->ended = true;
        untakenPress->untakenTold = true;
        untakenPresses.push_back(*untakenPress);
        continue;
      }
      // What became of a press told as untaken, once the adapter gave its exchange back: carried
      // out late, refused or not answered, told once, after the ECU heard it. Words a written press
      // still open shares go to that press first.
      const bool openNamesIt =
          (pending && !pending->ended && pending->writes > 0 &&
           (tell == "ЭБУ не ответил на команду: " + pending->naming ||
            tell == "ЭБУ отклонил команду: " + pending->naming + ": условия не выполнены")) ||
          std::any_of(replacedWritten.begin(), replacedWritten.end(),
                      [&](const Pending& replacedPress) {
                        return !replacedPress.ended && !replacedPress.carriedOut &&
                               (tell == "ЭБУ не ответил на команду: " + replacedPress.naming ||
                                tell == "ЭБУ отклонил команду: " + replacedPress.naming +
                                            ": условия не выполнены");
                      });
      // The newest such press of that name: the engine watches an older one only a short while
      // after its exchange closed without its answer.
      const auto late = std::find_if(
          untakenPresses.rbegin(), untakenPresses.rend(), [&](const Pending& press) {
            return !press.lateTold && (press.writes > 0 || press.heardLate) &&
                   (tell == "Команда выполнена с опозданием: " + press.naming ||
                    (!openNamesIt && (tell == "ЭБУ не ответил на команду: " + press.naming ||
                                      tell == "ЭБУ отклонил команду: " + press.naming +
                                                  ": условия не выполнены")));
          });
      if (late != untakenPresses.rend()) {
        // The words match what the ECU did with it.
        EXPECT_EQ(tell.starts_with("Команда выполнена с опозданием"), late->ecuCarriedOut)
            << tell << " (pressed at " << late->pressedAt << ")" << ecu->Story();
        late->lateTold = true;
        noteUnanswered(tell, *late);
        ++(tell.starts_with("Команда выполнена с опозданием") ? toldCarriedOutLate
                                                               : toldLateOtherwise);
        continue;
      }
      // Of the presses of that name, the one whose own write the ECU carried out, where the
      // steered ECU says which write an answer is for; else the oldest.
      const auto lateNamed = [&](const Pending& press) {
        return !press.lateTold && tell == "Команда выполнена с опозданием: " + press.naming;
      };
      auto lateAfterUnanswered =
          std::find_if(unansweredPresses.begin(), unansweredPresses.end(),
                       [&](const Pending& press) {
                         return lateNamed(press) && press.ownWriteCarriedOut &&
                                !press.outcomeLeftOpen && !press.ownAnswerReadsAlike;
                       });
      if (lateAfterUnanswered == unansweredPresses.end()) {
        lateAfterUnanswered =
            std::find_if(unansweredPresses.begin(), unansweredPresses.end(), lateNamed);
      }
      if (lateAfterUnanswered != unansweredPresses.end()) {
        EXPECT_TRUE(lateAfterUnanswered->ecuCarriedOut)
            << "told carried out late, the ECU did not: " << tell << ecu->Story();
        lateAfterUnanswered->lateTold = true;
        ++toldLateAfterUnanswered;
        continue;
      }
      EXPECT_FALSE(tell.starts_with("Команда выполнена с опозданием"))
          << "carried out late, never told as untaken, or before the ECU heard it: " << tell
          << ecu->Story();
      if (replacedUntold && tell == "Команда не выполнена, выбрана другая команда: " +
                                        *replacedUntold) {
        replacedUntold.reset();
        continue;
      }
      // A written press a new one replaced is told by its own end, once its exchange is over.
      const auto replacedEnd = std::find_if(
          replacedWritten.begin(), replacedWritten.end(), [&](const Pending& replacedPress) {
            return !replacedPress.ended && !replacedPress.carriedOut &&
                   (tell == "ЭБУ не ответил на команду: " + replacedPress.naming ||
                    tell == "ЭБУ отклонил команду: " + replacedPress.naming +
                                ": условия не выполнены");
          });
      if (replacedEnd != replacedWritten.end()) {
        replacedEnd->ended = true;
        noteUnanswered(tell, *replacedEnd);
        continue;
      }
      if (!pending.has_value()) {
        ++messagesSeen;  // the failure is told once
        FAIL() << "an end told with no command pressed: " << tell << ecu->Story();
      }
      EXPECT_FALSE(pending->ended) << "told twice: " << pending->naming << ecu->Story();
      EXPECT_FALSE(pending->carriedOut)
          << "told after it was carried out: " << pending->naming << ecu->Story();
      // Each end names the command and why: silent at it and its repeat, refused (the steered ECU
      // says "conditions not correct"), or never written (the ECU silent, asking to wait, so slow
      // that the link was busy with its answer, or the program's own box open).
      const std::vector<std::string> ends = {
          "ЭБУ не ответил на команду: " + pending->naming,
          "ЭБУ отклонил команду: " + pending->naming + ": условия не выполнены",
          "Команда не выполнена, нет ответа от ЭБУ: " + pending->naming,
          "Команда не выполнена, ЭБУ просит подождать ответа: " + pending->naming,
          "Команда не выполнена, связь занята медленным ответом ЭБУ: " + pending->naming,
          "Команда не выполнена, было открыто сообщение программы: " + pending->naming};
      const auto end = std::find(ends.begin(), ends.end(), tell);
      EXPECT_NE(end, ends.end()) << "an end that does not name the command and why: " << tell
                                 << " (" << pending->naming << ")" << ecu->Story();
      if (end - ends.begin() >= 2) {
        EXPECT_EQ(pending->writes, 0u) << "told as never written: " << tell << ecu->Story();
        ++endedUnwritten;
      }
      if (end == ends.begin() && pending->writes == 1 && clock.TickCount() - lastWriteAt < 300) {
        ++endedByChipText;
      }
      noteUnanswered(tell, *pending);
      pending->ended = true;
    }
  };
  ecu->answerArrived = [&](const Bytes& data, bool positive) {
    // A press told (or about to be told: its words may not have been looked at yet) as untaken
    // that the ECU has now carried out: the words to come must say so.
    if (!positive) return;
    for (Pending& untakenPress : untakenPresses) {
      if (!untakenPress.lateTold && untakenPress.request == data) untakenPress.ecuCarriedOut = true;
    }
    for (Pending& replacedPress : replacedWritten) {
      if (!replacedPress.ended && replacedPress.request == data) replacedPress.ecuCarriedOut = true;
    }
    if (pending && !pending->ended && pending->request == data) pending->ecuCarriedOut = true;
    for (Pending& unansweredPress : unansweredPresses) {
      if (!unansweredPress.lateTold && unansweredPress.request == data) {
        unansweredPress.ecuCarriedOut = true;
      }
    }
    // The ECU's answer to one of a press's own writes.
    const auto ownWrite = [&](const Pending& press) {
      const std::optional<std::size_t> index = ecu->ArrivedIndex();
      return press.request == data && index &&
             std::find(press.heardAt.begin(), press.heardAt.end(), *index) != press.heardAt.end();
    };
    const auto readsAlike = [&](const Pending& press) {
      const Bytes head = testing::PositiveAnswerHead(press.request);
      return std::any_of(ecu->heard.begin(), ecu->heard.end(), [&](const Bytes& other) {
        return other != press.request && testing::PositiveAnswerHead(other) == head;
      });
    };
    // A later write of the same bytes (another press of the key) was heard before the answer
    // came: the answer reads alike for it, and is taken as its own.
    const auto laterWriteAlike = [&](const Pending& press) {
      const std::optional<std::size_t> index = ecu->ArrivedIndex();
      return index && std::find(ecu->heard.begin() + static_cast<std::ptrdiff_t>(*index) + 1,
                                ecu->heard.end(), press.request) != ecu->heard.end();
    };
    const auto noteOwnWrite = [&](Pending& press) {
      if (!ownWrite(press)) return;
      press.ownWriteCarriedOut = true;
      press.ownAnswerReadsAlike =
          press.ownAnswerReadsAlike || readsAlike(press) || laterWriteAlike(press);
    };
    if (pending) noteOwnWrite(*pending);
    if (pending && !pending->ended && !pending->carriedOut && pending->writes > 0 &&
        data != pending->request && !ecu->heard.empty() && ecu->heard.back() == pending->request &&
        testing::PositiveAnswerHead(data) == testing::PositiveAnswerHead(pending->request)) {
      pending->carriedOut = true;
      ++answeredAlike;
    }
    for (Pending& press : replacedWritten) noteOwnWrite(press);
    for (Pending& unansweredPress : unansweredPresses) noteOwnWrite(unansweredPress);
    // Every word told before this answer came, looked at now: none may have said the ECU did not
    // answer this command since its last write.
    takeTells();
    if (chip != nullptr && SteeredEcu::IsCommand(data) &&
        std::find(toldUnanswered.begin(), toldUnanswered.end(), data) != toldUnanswered.end()) {
      ++contradicted;
      ADD_FAILURE() << "told that the ECU did not answer, then carried out: " << HexBytes(data)
                    << ecu->Story();
    }
  };
  // The ECU carried out the pending press and its answer came late, behind another exchange:
  // the tester takes it as the press's outcome (it is not written again), telling nothing.
  ecu->carriedOutLate = [&](const Bytes& data) {
    takeTells();
    if (pending && !pending->ended && data == pending->request && !pending->carriedOut &&
        pending->writes > 0) {
      pending->carriedOut = true;
      ++carriedOut;
    }
  };
  ecu->carriedOut = [&](const Bytes& data) {
    // An end told before the answer came (the answer time-out ran out first) is no end told
    // after it.
    takeTells();
    // One answer to bytes in flight carries out the press they were written for and any press of
    // the same bytes after it.
    for (Pending& replacedPress : replacedWritten) {
      if (!replacedPress.ended && data == replacedPress.request && !replacedPress.carriedOut) {
        replacedPress.carriedOut = true;
        ++carriedOut;
      }
    }
    if (pending && !pending->ended && data == pending->request && !pending->carriedOut) {
      pending->carriedOut = true;
      ++carriedOut;
    }
  };
  // The clock moves on in steps, the ECU's silence ending when due, other items picked and
  // values typed now and then.
  std::mt19937 random(98);
  const auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const auto anyActuator = [&]() -> const Actuator& {
    return actuators[std::uniform_int_distribution<std::size_t>(0, actuators.size() - 1)(random)];
  };
  // Silences of 1-20 s that begin just before or just after a press, from a sequence of their own
  // (the presses and the ECU's other faults keep theirs).
  std::mt19937 silences(2026);
  const auto silenceChance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(silences) < percent;
  };
  const auto fallSilent = [&] {
    if (ecu->silent) return;
    ecu->silent = true;
    silentUntil =
        clock.TickCount() + std::uniform_int_distribution<std::uint32_t>(1000, 20000)(silences);
    ecu->Pressed("the ECU falls silent until " + std::to_string(silentUntil));
  };
  const auto run = [&](std::uint32_t ms, bool picks) {
    for (std::uint32_t waited = 0; waited < ms; waited += 50) {
      clock.AdvanceMs(50);
      if (ecu->silent && silentUntil == 0) {
        silentUntil = clock.TickCount() +
                      std::uniform_int_distribution<std::uint32_t>(500, 9000)(random);
      }
      if (ecu->silent && clock.TickCount() >= silentUntil) {
        ecu->silent = false;
        silentUntil = 0;
      }
      if (picks && chance(8)) {
        if (january) {
          Pick(anyActuator().item,
               std::to_string(std::uniform_int_distribution<int>(0, 255)(random)));
        } else if (mix.keys == PressedKeys::BodyUnitRoutines) {
          Pick(routines[std::uniform_int_distribution<std::size_t>(0, 7)(random)].first);
        } else if (mix.keys == PressedKeys::ComfortUnitOptions) {
          PickOption(comfortOptions[std::uniform_int_distribution<std::size_t>(0, 3)(random)].first,
                     "");
        }
      }
      closeBoxWhenDue();
      takeTells();
      // Its positive answer came out of its place (late, behind a later exchange): the tester
      // pairs it with the press, which ends carried out, untold and never written again.
      if (pending && !pending->ended && !pending->carriedOut && pending->ecuCarriedOut &&
          pending->writes > 0) {
        const PressedCommand* engines = program->Engine().State().PendingPress();
        if (engines == nullptr || engines->request.bytes != pending->request) {
          pending->carriedOut = true;
          ++carriedOut;
        }
      }
      const float otherStations = SteeredKLineEcu::OtherStationsCoolant - 40.0f;
      otherStationsValues += program->Selection().params[0].value == otherStations;
    }
  };

  // A press replaced by the next: unwritten, it was told, or it ends told at the new press (the
  // user's change of mind within its first 3 s).
  const auto replaced = [&] {
    // (One pressed again while the same bytes were in flight is carried out by their answer.)
    if (pending && !pending->ended && pending->carriedOut && pending->ownAnswerReadsAlike &&
        pending->writes > 0) {
      replacedAlike = pending->naming;
      replacedAlikeToldBy.reset();
    }
    if (!pending || pending->ended || pending->carriedOut) return;
    if (pending->writes > 0 || pending->writtenIntoStall) {
      replacedWritten.push_back(*pending);
      return;
    }
    EXPECT_LT(clock.TickCount() - pending->pressedAt, PressedCommandFirstWriteMs)
        << "never written and never told: " << pending->naming << ecu->Story();
    ++replacedUnwritten;
    replacedUntold = pending->naming;
  };
  // A key drawn and its item picked: the request it sends (none: the key has none for the item,
  // and replaces the pending command with nothing), its naming, whether its answer ends it, and
  // the click.
  struct Key {
    std::optional<Bytes> request;
    std::string naming;
    bool once = true;
    std::function<void()> click;
  };
  const auto drawKey = [&]() -> Key {
    switch (mix.keys) {
      case PressedKeys::JanuaryActuators: {
        const Actuator& actuator = anyActuator();
        const std::uint8_t key = keys[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
        const int value = std::uniform_int_distribution<int>(0, 255)(random);
        Pick(actuator.item, std::to_string(value));
        return {requestOf(actuator, key, value), actuator.item + " (" + keyText(key, value) + ")",
                true, [this, key] {
                  if (key == Command::ActuatorSet) {
                    program->SetActuator();
                  } else {
                    program->PostCommand(key);
                  }
                }};
      }
      case PressedKeys::BodyUnitRoutines: {
        const auto& [item, request] = routines[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
        const std::uint8_t key = keys[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
        Pick(item);
        // The ECU's 71 to the routine's start says it runs it: one press, one run.
        return {key == Command::ActuatorOn ? std::optional<Bytes>(request) : std::nullopt,
                item + " (" + keyText(key, 0) + ")", true,
                [this, key] { program->PostCommand(key); }};
      }
      case PressedKeys::BodyUnitCodesCleared:
        return {Bytes{0x14}, "Коды неисправностей (СБРОС)", true,
                [this] { program->PostCommand(Command::ClearCodes); }};
      case PressedKeys::AbsWheelSize:
        PickOption("Размер колес", "");
        return {Bytes{0x21, 0x01}, "Размер колес (Узнать значение)", true,
                [this] { program->PostCommand(Command::ConfigurationRead); }};
      case PressedKeys::ClusterResets: {
        static const std::vector<std::tuple<std::uint8_t, Bytes, std::string>> resets = {
            {Command::SoftReset, {0x11, 0x01}, "SOFT RESET"},
            {Command::HardReset, {0x11, 0x90}, "HARD RESET"},
            {Command::ResetWithLearning, {0x11, 0x91}, "СБРОС С ОБУЧЕНИЕМ"}};
        const auto& [code, request, key] =
            resets[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
        return {request, "Сброс (" + key + ")", true,
                [this, code = code] { program->PostCommand(code); }};
      }
      case PressedKeys::ComfortUnitOptions:
      default: {
        const auto& [option, routine] =
            comfortOptions[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
        ConfigurationChoice choice;
        choice.option = option;
        if (chance(50)) {
          program->ChooseConfigurationOption(choice);
          return {Bytes{0x31, 0x03, 0x00, routine}, option + " (Узнать значение)", true,
                  [this] { program->PostCommand(Command::ConfigurationRead); }};
        }
        choice.switchedOn = true;
        program->ChooseConfigurationOption(choice);
        return {Bytes{0x31, 0x01, 0x00, routine, 0x01}, option + " (Установить значение Включено)",
                true, [this] { program->WriteConfiguration(); }};
      }
    }
  };
  while (presses < 1000) {
    // The ECU falls silent now and then shortly before the press.
    const bool silentBefore = silenceChance(6);
    if (silentBefore) fallSilent();
    // Now and then the adapter's link stalls for 2-20 s, from up to 1.5 s before the press.
    // It stalls with an exchange under way (a request written, the chip's prompt owed), as it
    // does while the poll runs. (A link that stalls while the chip is idle after its prompt cannot
    // be told from a quiet one: a command written then reaches the ECU when it wakes.)
    if (chip != nullptr && mix.stallPercent > 0 && !chip->LinkStalled() &&
        extraChance(mix.stallPercent)) {
      ++stalls;
      chip->StallAtNextWrite();
      for (int step = 0; step < 200 && !chip->LinkStalled(); ++step) run(50, true);
      clock.Defer(std::uniform_int_distribution<std::uint32_t>(2000, mix.longestStallMs)(extra),
                  [chip] { chip->WakeLink(); });
      run(std::uniform_int_distribution<std::uint32_t>(0, 30)(extra) * 50, true);
    }
    run(std::uniform_int_distribution<std::uint32_t>(0, 12)(random) * 50, true);
    // The actuators of the January are pressed when no wait holds the session's inputs; the other
    // keys whenever they come, waits included: each press's marks count from its click.
    while (january && program->Engine().StepPending()) clock.AdvanceMs(5);
    const Key key = drawKey();
    takeTells();
    // The same key clicked again before its command's outcome came (not written yet, or its write
    // awaiting its answer), or within the double-click interval of its click, is the same press:
    // it keeps its click, and nothing is told of it.
    const bool samePress =
        key.request && pending && *key.request == pending->request &&
        key.naming == pending->naming &&
        ((!pending->ended && !pending->carriedOut) ||
         clock.TickCount() - pending->pressedAt <= DefaultDoubleClickMs);
    samePresses += samePress;
    if (!samePress) {
      replaced();
      pending.reset();
      if (key.request) {
        pending = Pending{*key.request, key.naming, clock.TickCount(), ecu->heard.size()};
        pending->once = key.once;
      }
    }
    ecu->Pressed(key.request ? HexBytes(*key.request) : key.naming + ": a key without a request");
    // Now and then the adapter's link stalls right after the next prompt, the press pending: its
    // command goes out in the next slot into the stalled adapter.
    if (chip != nullptr && mix.stallAfterPromptPercent > 0 && !chip->LinkStalled() &&
        extraChance(mix.stallAfterPromptPercent)) {
      ++promptStalls;
      chip->StallAfterNextPrompt(std::uniform_int_distribution<std::uint32_t>(2000, mix.longestStallMs)(extra));
    }
    key.click();
    pressesUnderABox += boxClosesAt.has_value();
    // A press clicked in a wait is taken when the wait is over (a box when the mechanic closes it).
    while (!january && program->Engine().StepPending()) {
      // Under a box nothing moves until the mechanic closes it.
      clock.AdvanceMs(boxClosesAt && *boxClosesAt > clock.TickCount()
                          ? *boxClosesAt - clock.TickCount()
                          : 1);
      closeBoxWhenDue();
    }
    ++presses;
    takeTells();  // a press the ECU cannot take now ends at once
    EXPECT_FALSE(replacedUntold.has_value())
        << "replaced before it was written, and not told: " << *replacedUntold << ecu->Story();
    replacedUntold.reset();
    if (chance(20)) ecu->commandAnswersToLose = 1;
    if (chance(10)) ecu->commandsToRefuse = chance(30) ? 2 : 1;
    if (chance(10)) ecu->silentFromNextCommand = true;
    if (chance(5)) ecu->silent = true;
    // Or shortly after it, within the second after the press.
    if (!silentBefore && silenceChance(6)) {
      clock.Defer(std::uniform_int_distribution<std::uint32_t>(0, 1000)(silences), fallSilent);
    }
    // Now and then the next press comes before this one's outcome.
    if (chance(10)) continue;
    bool pressAgain = false;
    for (int step = 0; step < 300 && pending && !pending->carriedOut && !pending->ended; ++step) {
      run(50, true);
      // Written into a silence, and the silence told: the mechanic may press again at once.
      if (mix.secondPressPercent > 0 && pending->writes > 0 && !pending->carriedOut &&
          !pending->ended && program->Engine().Silent() &&
          extraChance(mix.secondPressPercent)) {
        pressAgain = true;
        break;
      }
    }
    // Told that its write met the silence, the mechanic may press again while the silence is
    // still told.
    if (!pressAgain && mix.secondPressPercent > 0 && pending && pending->writes > 0 &&
        !pending->carriedOut && ecu->silent && extraChance(mix.secondPressPercent)) {
      for (int step = 0; step < 100 && !program->Engine().Silent(); ++step) run(50, true);
      pressAgain = program->Engine().Silent();
    }
    if (pressAgain) {
      ++secondPresses;
      ecu->commandAnswersToLose = 0;
      ecu->commandsToRefuse = 0;
      ecu->silentFromNextCommand = false;
      continue;
    }
    // A command lives 5 s: within 15 s it is carried out or its end is told.
    EXPECT_TRUE(!pending || pending->carriedOut || pending->ended)
        << "neither carried out nor told: " << pending->naming << ecu->Story();
    // Told that the ECU does not answer (the command not written, or written and not answered),
    // the user waits until the link is up again before pressing again.
    if (pending && pending->ended && !pending->carriedOut) {
      for (int step = 0; step < 600 && (ecu->silent || program->Engine().Silent()); ++step) {
        run(50, true);
      }
    }
    // What the ECU was told to do about this command is not carried over to the next.
    ecu->commandAnswersToLose = 0;
    ecu->commandsToRefuse = 0;
    ecu->silentFromNextCommand = false;
  }
  run(20000, false);
  replaced();
  run(20000, false);
  EXPECT_EQ(nobodyPressed, 0u);
  // Told that the ECU did not answer it or refused it, while the ECU's positive answer to one of
  // its own writes reached the tester: words the ECU contradicts, unless "Команда выполнена с
  // опозданием" followed (an ECU slower than the answer time-out, one that carried out the repeat
  // after its refusal), or that answer read alike for another request written before it.
  std::size_t contradictedByTheEcu = 0;
  for (const Pending& press : unansweredPresses) {
    if (!press.ownWriteCarriedOut || press.lateTold || press.ownAnswerReadsAlike ||
        press.outcomeLeftOpen) {
      continue;
    }
    ++contradictedByTheEcu;
    ADD_FAILURE() << "told as not carried out, the ECU carried it out and nothing more was told: "
                  << press.naming << " (pressed at " << press.pressedAt << ")";
  }
  for (const Pending& replacedPress : replacedWritten) {
    EXPECT_TRUE(replacedPress.carriedOut || replacedPress.ended)
        << "written, replaced, then neither carried out nor told: " << replacedPress.naming;
  }
  if (chip != nullptr) {
    // Only a stall right after a prompt, which the tester cannot see, takes a command.
    if (mix.stallAfterPromptPercent == 0) {
      EXPECT_EQ(chip->commandsWrittenIntoStall, 0u);
    }
    if (mix.stallPercent > 0) {
      EXPECT_GT(stalls, 30u);
    }
    if (mix.stallAfterPromptPercent > 0) {
      EXPECT_GT(promptStalls, 30u);
      EXPECT_GT(chip->commandsWrittenIntoStall, 10u);
      EXPECT_GT(untakenPresses.size(), 10u);
      // The interrupted chip never passes on the answer of a command a later line stopped.
      if (!mix.interruptedAtWake) {
        EXPECT_GT(toldCarriedOutLate, 5u);
      }
    }
    if (mix.interruptedAtWake && mix.longestStallMs < 10000) {
      EXPECT_GE(interruptedTold, 5u);
    }
  }
  // Each press told as untaken is told what became of it at most once, and only after the ECU
  // heard it again.
  EXPECT_LE(toldCarriedOutLate + toldLateOtherwise, untakenPresses.size());
  std::cout << "presses " << presses << ", carried out " << carriedOut << ", told " << told
            << ", told as untaken " << untakenPresses.size() << " (heard late "
            << heardAfterUntaken << ", then told carried out late " << toldCarriedOutLate
            << ", refused or not answered " << toldLateOtherwise << "), stalls after a prompt "
            << promptStalls << ", commands written into a stall "
            << (chip != nullptr ? chip->commandsWrittenIntoStall : 0u)
            << ", heard though nobody pressed them " << nobodyPressed
            << ", told interrupted " << interruptedTold
            << ", told unanswered then carried out " << contradicted << ", same presses "
            << samePresses << ", told unanswered then carried out late " << toldLateAfterUnanswered
            << ", answered by an answer reading alike " << answeredAlike
            << "\n";
  if (mix.secondPressPercent > 0) {
    EXPECT_GT(secondPresses, 10u);
  }
  if (mix.keys == PressedKeys::ClusterResets) {
    EXPECT_GT(pressesUnderABox, 10u);
  }
  EXPECT_GT(carriedOut, mix.leastCarriedOut) << "told " << told << ", never written "
                                             << endedUnwritten << ", ended by the chip's text "
                                             << endedByChipText << ", replaced after their write "
                                             << replacedWritten.size() << ", stalls " << stalls
                                             << ", second presses " << secondPresses
                                             << ", presses under a box " << pressesUnderABox;
  EXPECT_GT(told, 10u);
  // Through an ELM327 the chip's "NO DATA" frees the link at once: a press in a silence is
  // written then, and its "NO DATA" ends it, told, at once.
  EXPECT_GT(mix.adapter == AdapterKind::Elm327 ? endedUnwritten + endedByChipText : endedUnwritten,
            10u)
      << "the silences around the presses met commands not written";
  EXPECT_LT(replacedUnwritten, 100u);
  EXPECT_EQ(program->Engine().State().LinkActive, 1) << "the session outlives the silences";
  EXPECT_EQ(ecu->answersLostToNoise, 0u)
      << "of " << ecu->answersBehindNoise << " answers behind noise; the first:" << ecu->firstLoss;
  if (mix.noisePercent > 0 || mix.otherStationsPercent > 0) {
    EXPECT_GT(ecu->answersBehindNoise, 300u);
  }
  EXPECT_EQ(otherStationsValues, 0u) << "a value of another station taken";
  if (mix.latePercent > 0) {
    EXPECT_GT(ecu->lateAnswers, 50u);
  }
}

// Five hundred presses on each adapter, each followed by "Стоп" at a random moment (before the write, in its send
// wait, with the answer on its way, within a "response pending", after the outcome), against an
// ECU that answers at once, slowly (up to 2.5 s), after a "response pending" (up to 5 s), refuses
// or is silent to the command, the session started again after each: nothing is written after the
// click; what each press is told is what the ECU did with it, read while the port was open; words
// that the command may have been carried out only where its answer had not come when the port
// closed.
class PressesAndStops : public PressedCommandTest, public ::testing::WithParamInterface<AdapterKind> {
};

TEST_P(PressesAndStops, EveryStopTellsWhatTheEcuDid) {
  const AdapterKind adapter = GetParam();
  StartPolling(100, adapter);
  if (HasFatalFailure()) return;
  std::mt19937 random(2512);
  const auto between = [&](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
  };
  const std::vector<std::pair<std::string, std::uint8_t>> actuators = {
      {FuelPumpItem, 0x09}, {"Управление реле вентилятора", 0x0A}, {CeLampItem, 0x0C}};
  enum class Ecu { Prompt, Slow, Pending, Refuses, Silent };
  // What the ECU did with the press, as it reached the port while the port was open.
  bool heard = false;
  bool positiveArrived = false;
  bool refusalArrived = false;
  Bytes request;
  ecu->commandHeard = [&](const Bytes& data) { heard = heard || data == request; };
  ecu->answerArrived = [&](const Bytes& data, bool positive) {
    if (data != request || !port->IsOpen()) return;
    (positive ? positiveArrived : refusalArrived) = true;
  };
  std::size_t writesAfterStop = 0;
  std::size_t contradicted = 0;
  std::size_t unkept = 0;
  std::map<std::string, std::size_t> ends;  // how the presses ended, by their first words
  // (Each stop is a session of its own, with its own exchange log: five hundred a run keep the
  // program folder small.)
  constexpr int Presses = 500;
  for (int press = 0; press < Presses; ++press) {
    const auto& [item, id] = actuators[between(0, 2)];
    const bool on = between(0, 1) == 1;
    request = {0x30, id, 0x06, static_cast<std::uint8_t>(on ? 0x01 : 0x00)};
    const std::string naming = item + (on ? " (Включить устройство)" : " (Выключить устройство)");
    heard = positiveArrived = refusalArrived = false;
    const auto kind = static_cast<Ecu>(between(0, 4));
    ecu->commandAnswerDelayMs = kind == Ecu::Slow ? between(20, 2500) : 0;
    ecu->pendingNextCommandMs = kind == Ecu::Pending ? between(300, 5000) : 0;
    ecu->commandsToRefuse = kind == Ecu::Refuses ? 2 : 0;
    ecu->commandAnswersToLose = kind == Ecu::Silent ? 2 : 0;
    clock.AdvanceMs(between(0, 400));  // any phase of the poll
    port->ClearEvents();  // the port's record of this press's session only
    const std::size_t toldBefore = shown.errors.size();
    Pick(item);
    ecu->Pressed(naming);
    program->PostCommand(on ? Command::ActuatorOn : Command::ActuatorOff);
    clock.AdvanceMs(between(0, 1500));
    const std::size_t writesAtClick = port->Writes().size();
    ecu->Pressed("Стоп");
    program->StartOrStop();
    // (The manual clock runs every event due within a step in its order.)
    for (int ms = 0; ms < 6000 && port->IsOpen(); ms += 250) clock.AdvanceMs(250);
    clock.AdvanceMs(1000);
    if (port->Writes().size() != writesAtClick) {
      ++writesAfterStop;
      ADD_FAILURE() << "written after Стоп: " << naming << ecu->Story();
    }
    std::vector<std::string> told;
    for (std::size_t k = toldBefore; k < shown.errors.size(); ++k) {
      if (shown.errors[k].find(naming) != std::string::npos) told.push_back(shown.errors[k]);
    }
    const auto wrong = [&](const std::string& why) {
      ++contradicted;
      ADD_FAILURE() << why << ": " << (told.empty() ? "nothing told" : told.front())
                    << (heard ? ", heard" : "") << (positiveArrived ? ", carried out" : "")
                    << (refusalArrived ? ", refused" : "") << ecu->Story();
    };
    if (told.empty()) {
      ++ends["carried out, untold"];
      if (!positiveArrived) wrong("neither carried out nor told");
    } else {
      const std::string& first = told.front();
      ++ends[first.substr(0, first.find(':'))];
      if (told.size() > 1 && !(told.size() == 2 && told[1].starts_with("Команда выполнена с опозданием") &&
                               positiveArrived)) {
        wrong("told more than once");
      }
      if (first.starts_with("Команда не выполнена")) {
        if (heard) wrong("told not carried out, the ECU heard it");
      } else if (first.starts_with("ЭБУ не ответил на команду")) {
        if (positiveArrived || refusalArrived) wrong("told unanswered, the ECU answered");
      } else if (first.starts_with("ЭБУ отклонил команду")) {
        if (!refusalArrived || positiveArrived) wrong("told refused, the ECU did not refuse");
      } else if (first.find("команда могла быть выполнена, проверьте результат") !=
                 std::string::npos) {
        if (!heard) wrong("told it may be carried out, the ECU never heard it");
        if (positiveArrived || refusalArrived) {
          ++unkept;
          ADD_FAILURE() << "its answer came while the port was open, and was not told: " << first
                        << ecu->Story();
        }
      } else {
        wrong("words of no end");
      }
    }
    // The next session.
    ecu->commandAnswerDelayMs = 0;
    ecu->pendingNextCommandMs = 0;
    ecu->commandsToRefuse = 0;
    ecu->commandAnswersToLose = 0;
    program->StartOrStop();
    for (int step = 0; step < 100 && !program->Engine().Answered(); ++step) clock.AdvanceMs(100);
    ASSERT_TRUE(program->Engine().Answered()) << ecu->Story();
    clock.AdvanceMs(300);
  }
  std::cout << "presses " << Presses << ", written after Стоп " << writesAfterStop << ", told in words the ECU "
            << "contradicts " << contradicted << ", answers come while open and left untold "
            << unkept << "\n";
  for (const auto& [words, count] : ends) std::cout << "  " << count << " " << words << "\n";
  EXPECT_EQ(writesAfterStop, 0u);
  EXPECT_EQ(contradicted, 0u);
  EXPECT_EQ(unkept, 0u);
  // Every moment was met: carried out untold after the click, never written, refused, unanswered,
  // and left open when the port closed.
  EXPECT_GT(ends["carried out, untold"], 50u);
  // (A click in a send wait takes that wait's write, so fewer presses are still unwritten at the
  // click on "Стоп" than there were when the chosen poll went first.)
  EXPECT_GT(ends["Команда не выполнена, связь остановлена"], 25u);
  EXPECT_GT(ends["ЭБУ отклонил команду"], 20u);
  EXPECT_GT(ends["ЭБУ не ответил на команду"], 20u);
  EXPECT_GT(ends["Связь остановлена, команда могла быть выполнена, проверьте результат"], 10u);
  EndCase();
}

INSTANTIATE_TEST_SUITE_P(StopsAtRandomMoments, PressesAndStops,
                         ::testing::Values(AdapterKind::KLine, AdapterKind::Pln,
                                           AdapterKind::Elm327),
                         [](const ::testing::TestParamInfo<AdapterKind>& info) {
                           return std::string(info.param == AdapterKind::KLine   ? "KLine"
                                              : info.param == AdapterKind::Pln ? "Pln"
                                                                               : "Elm327");
                         });

INSTANTIATE_TEST_SUITE_P(
    FaultMixes, ThousandPresses,
    ::testing::Values(FaultMix{"KLineLostRefusedSilent", AdapterKind::KLine, 0, 0, 250},
                      FaultMix{"KLineNoiseAroundEchoAndAnswer", AdapterKind::KLine, 40, 0, 250},
                      // (A refusal that may be an earlier command's, still owed its answer, has no command written
                      // again: fewer are carried out by a repeat.)
                      FaultMix{"KLineLateAnswers", AdapterKind::KLine, 0, 10, 180},
                      FaultMix{"KLineNoiseAndLateAnswers", AdapterKind::KLine, 40, 10, 180},
                      FaultMix{"Elm327LostRefusedSilent", AdapterKind::Elm327, 0, 0, 230},
                      FaultMix{"Elm327NoiseLines", AdapterKind::Elm327, 40, 0, 230},
                      FaultMix{"Elm327LateAndStaleExchanges", AdapterKind::Elm327, 0, 10, 150},
                      // (The floors below hold the run's one random sequence; each repeat's
                      // answer time running from its write moves that sequence's timeline.)
                      FaultMix{"Elm327NoiseLinesAndStaleExchanges", AdapterKind::Elm327, 40, 10,
                               160},
                      FaultMix{"KLineOtherStationsAroundAnswers", AdapterKind::KLine, 0, 0, 250,
                               40},
                      FaultMix{"KLineBodyUnitRoutines", AdapterKind::KLine, 0, 0, 50, 0,
                               PressedKeys::BodyUnitRoutines},
                      FaultMix{"Elm327BodyUnitRoutines", AdapterKind::Elm327, 0, 0, 40, 0,
                               PressedKeys::BodyUnitRoutines},
                      FaultMix{"KLineBodyUnitCodesCleared", AdapterKind::KLine, 0, 0, 400, 0,
                               PressedKeys::BodyUnitCodesCleared},
                      FaultMix{"Elm327BodyUnitCodesCleared", AdapterKind::Elm327, 0, 0, 380, 0,
                               PressedKeys::BodyUnitCodesCleared},
                      FaultMix{"KLineAbsWheelSizeRead", AdapterKind::KLine, 0, 0, 420, 0,
                               PressedKeys::AbsWheelSize},
                      FaultMix{"Elm327AbsWheelSizeRead", AdapterKind::Elm327, 0, 0, 420, 0,
                               PressedKeys::AbsWheelSize},
                      FaultMix{"KLineComfortUnitOptions", AdapterKind::KLine, 0, 0, 410, 0,
                               PressedKeys::ComfortUnitOptions},
                      FaultMix{"Elm327ComfortUnitOptions", AdapterKind::Elm327, 0, 0, 400, 0,
                               PressedKeys::ComfortUnitOptions},
                      FaultMix{"Elm327StalledAdapter", AdapterKind::Elm327, 0, 0, 200, 0,
                               PressedKeys::JanuaryActuators, 10},
                      FaultMix{"Elm327StalledAdapterBodyUnitRoutines", AdapterKind::Elm327, 0, 0,
                               25, 0, PressedKeys::BodyUnitRoutines, 10},
                      FaultMix{"KLineSecondPressInASilence", AdapterKind::KLine, 0, 0, 180, 0,
                               PressedKeys::JanuaryActuators, 0, 60},
                      FaultMix{"Elm327SecondPressInASilence", AdapterKind::Elm327, 0, 0, 190, 0,
                               PressedKeys::JanuaryActuators, 0, 60},
                      FaultMix{"PlnSecondPressInASilence", AdapterKind::Pln, 0, 0, 210, 0,
                               PressedKeys::JanuaryActuators, 0, 60},
                      // An ECU that answers a third of the commands slower than the answer
                      // time-out, each write of them: every press told refused or unanswered
                      // whose write it carried out is told "Команда выполнена с опозданием".
                      FaultMix{.name = "KLineEcuSlowerThanTheTimeOut",
                               .adapter = AdapterKind::KLine,
                               .leastCarriedOut = 100,
                               .slowCommandPercent = 35},
                      FaultMix{.name = "PlnEcuSlowerThanTheTimeOut",
                               .adapter = AdapterKind::Pln,
                               .leastCarriedOut = 100,
                               .slowCommandPercent = 35},
                      FaultMix{"Elm327ClusterResetsUnderTheBox", AdapterKind::Elm327, 0, 0, 350, 0,
                               PressedKeys::ClusterResets},
                      FaultMix{"Elm327StallAfterThePromptWithAPressPending", AdapterKind::Elm327, 0,
                               0, 200, 0, PressedKeys::JanuaryActuators, 0, 0, 10},
                      FaultMix{"Elm327EchoFirstAfterStalls", AdapterKind::Elm327, 0, 0, 150, 0,
                               PressedKeys::JanuaryActuators, 10, 0, 10, true, false},
                      FaultMix{"Elm327InterruptedAfterStalls", AdapterKind::Elm327, 0, 0, 150, 0,
                               PressedKeys::JanuaryActuators, 10, 0, 10, false, true},
                      // Woken mostly before the presses' 5-s marks: the burst stops the chip on
                      // commands still pending.
                      FaultMix{"Elm327InterruptedAfterShortStalls", AdapterKind::Elm327, 0, 0, 150,
                               0, PressedKeys::JanuaryActuators, 10, 0, 10, false, true, 6000}),
    [](const ::testing::TestParamInfo<FaultMix>& info) { return std::string(info.param.name); });

// The body unit 140, its ECU answering each request after 400 ms, polling its sequence with the
// left turn signal chosen; the ECU falls silent right after it hears the sequence's routine
// 31 10 00 00 00, and "Включить устройство" is clicked while "Нет ответа от ЭБУ" is shown, the ECU
// answering again shortly after the click. Whatever key was pressed before (the same one, told so
// in the silence before or carried out; another one), each such press is told at once, once, and
// never written, also when the same key is pressed so into three silences in a row.
TEST_F(PressedCommandTest, APressIntoASilenceIsToldOnceWhateverWasPressedBefore) {
  const std::string item = "Указатель поворотов левого борта";
  const Bytes indicator = {0x31, 0x10, 0x30, 0x00, 0x20};
  const Bytes doorRequest = {0x31, 0x10, 0x11, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};
  const std::string told = "Команда не выполнена, нет ответа от ЭБУ: " + item + " (Включить устройство)";
  enum class Before { Nothing, SameKeyCarriedOut, AnotherKeyCarriedOut };
  struct Case {
    const char* name;
    std::vector<AdapterKind> adapters;
    Before before;             // pressed and carried out while the ECU answered
    int silences;              // the key pressed into each of them
    std::uint32_t pressAtMs;   // after the ECU heard the routine and fell silent
    std::uint32_t againAfterMs;  // after the click, the ECU answers again
  };
  const std::vector<AdapterKind> all = {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327};
  const std::vector<Case> cases = {
      {"the same key into three silences in a row, the ECU back 0.2 s after each click", all,
       Before::Nothing, 3, 3600, 200},
      {"the same key into three silences in a row, the ECU back 1.8 s after each click", all,
       Before::Nothing, 3, 3900, 1800},
      {"the same key into three silences, 3.75 s in, the ECU back 1 s after", all,
       Before::Nothing, 3, 3750, 1000},
      {"the same key carried out before, then into a silence", all, Before::SameKeyCarriedOut, 1,
       3600, 700},
      {"another key carried out before, then into a silence", all, Before::AnotherKeyCarriedOut,
       1, 3900, 1200},
      {"the same key carried out before, then into two silences late in them", all,
       Before::SameKeyCarriedOut, 2, 7000, 1500},
  };
  for (const Case& c : cases) {
    for (const AdapterKind adapter : c.adapters) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + c.name);
      PollTheBodyUnitsSequence(adapter, 1500);
      if (HasFatalFailure()) return;
      for (const auto& [request, reply] : WholeAnswers) ecu->answerDelays[request] = 400;
      ecu->answerDelays[indicator] = 400;
      ecu->answerDelays[doorRequest] = 400;
      clock.AdvanceMs(1000);
      if (c.before != Before::Nothing) {
        const Bytes& request = c.before == Before::SameKeyCarriedOut ? indicator : doorRequest;
        Pick(c.before == Before::SameKeyCarriedOut
                 ? item
                 : "Управление моторедуктором двери водителя (открыть)");
        program->PostCommand(Command::ActuatorOn);
        for (int ms = 0; ms < 4000 && ecu->Heard(request) == 0; ms += 10) clock.AdvanceMs(10);
        ASSERT_EQ(ecu->Heard(request), 1u) << ecu->Story();
        clock.AdvanceMs(1000);
        ASSERT_TRUE(CommandEndsTold().empty()) << CommandEndsTold().front();
      }
      Pick(item);
      for (int silence = 0; silence < c.silences; ++silence) {
        SCOPED_TRACE("silence " + std::to_string(silence + 1));
        shown.errors.clear();
        bool fell = false;
        ecu->requestHeard = [&](const Bytes& data) {
          if (!fell && data == routinePoll) {
            fell = true;
            ecu->silent = true;
          }
        };
        for (int ms = 0; ms < 10000 && !fell; ++ms) clock.AdvanceMs(1);
        ASSERT_TRUE(fell) << ecu->Story();
        ecu->requestHeard = nullptr;
        clock.AdvanceMs(c.pressAtMs);
        ASSERT_EQ(shown.linkStatus, NoEcuAnswerText) << ecu->Story();
        const std::size_t written = ecu->Heard(indicator);
        ecu->Pressed(item);
        program->PostCommand(Command::ActuatorOn);
        EXPECT_EQ(CommandEndsTold(), std::vector<std::string>{told}) << "at the click" << ecu->Story();
        clock.AdvanceMs(c.againAfterMs);
        ecu->silent = false;
        for (int ms = 0; ms < 8000; ms += 10) clock.AdvanceMs(10);
        EXPECT_EQ(CommandEndsTold(), std::vector<std::string>{told}) << ecu->Story();
        EXPECT_EQ(ecu->Heard(indicator), written) << ecu->Story();
      }
      EndCase();
    }
  }
}

// Presses of the body unit 140's keys while its answers come late or are lost, each case on the
// adapters it reaches; the ECU's answers are built from the decoder that reads them.
class SlowOrMissedAnswers : public PressedCommandTest {
 protected:
  static constexpr const char* DoorItem = "Управление моторедуктором двери водителя (открыть)";
  static constexpr const char* RearItem = "Управление моторедуктором задней двери (открыть)";
  static constexpr const char* SignalItem = "Указатель поворотов правого борта";
  static constexpr const char* LeftSignalItem = "Указатель поворотов левого борта";
  const Bytes doorRequest = {0x31, 0x10, 0x11, 0x00, 0x20};
  const Bytes rearRequest = {0x31, 0x10, 0x18, 0x00, 0x20};
  const Bytes signalRequest = {0x31, 0x10, 0x40, 0x00, 0x20};
  const Bytes leftSignalRequest = {0x31, 0x10, 0x30, 0x00, 0x20};
  const Bytes routinePoll = {0x31, 0x10, 0x00, 0x00, 0x00};

  // What was told of the item.
  std::vector<std::string> ToldOf(const std::string& item) const {
    std::vector<std::string> told;
    for (const std::string& text : shown.errors) {
      if (text.find(item) != std::string::npos) told.push_back(text);
    }
    return told;
  }
  static std::string Maybe(const std::string& item) {
    return "Ответ ЭБУ мог относиться к другому запросу, команда могла быть выполнена, проверьте "
           "результат: " + item + " (Включить устройство)";
  }
  // The messages reach the port in one read, as the adapter passes them on.
  void DeliverInOneRead(AdapterKind adapter, const std::vector<Bytes>& messages) {
    std::string text;
    Bytes frames;
    for (const Bytes& message : messages) {
      if (adapter == AdapterKind::Pln) {
        text += "PD:" + HexByte(static_cast<std::uint8_t>(message.size())) + ":" +
                HexBytes(message) + "\r";
      } else if (adapter == AdapterKind::Elm327) {
        text += HexBytes(message) + "\r";
      } else {
        const Bytes frame = BuildKLineFrame(message, 0xF1, GetEcuKLineAddress(140), false);
        frames.insert(frames.end(), frame.begin(), frame.end());
      }
    }
    if (adapter == AdapterKind::Elm327) text += "\r>";
    if (adapter == AdapterKind::KLine) {
      port->Receive(frames);
    } else {
      port->ReceiveText(text);
    }
  }
  // Time runs in steps of `stepMs` until `done` holds, `limitMs` at the most.
  void RunUntil(const std::function<bool()>& done, int limitMs, int stepMs = 5) {
    for (int ms = 0; ms < limitMs && !done(); ms += stepMs) clock.AdvanceMs(stepMs);
  }
};

// The driver's door's write goes unanswered; in the 200 ms wait of its repeat three lines reach
// the port in one read: the communication start's late answer, the block poll's late refusal and
// the door's own positive answer. Every one of them is acted on before the repeat: the door is
// carried out by its own answer and never written again (the motor would run twice), and nothing
// is told of it.
TEST_F(SlowOrMissedAnswers, EveryLineReadInARepeatsWaitIsActedOnBeforeTheRepeat) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    SCOPED_TRACE(AdapterName(adapter));
    PollTheBodyUnitsSequence(adapter, 1500);
    if (HasFatalFailure()) return;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == doorRequest && ecu->Heard(doorRequest) == 1) ecu->commandAnswersToLose = 1;
    };
    Pick(DoorItem);
    program->PostCommand(Command::ActuatorOn);
    RunUntil([&] { return ecu->Heard(doorRequest) == 1; }, 3000);
    ASSERT_EQ(ecu->Heard(doorRequest), 1u) << ecu->Story();
    // The door's answer time-out: its repeat waits its send wait.
    RunUntil([&] { return CommandDue(); }, 6000, 1);
    ASSERT_TRUE(CommandDue()) << ecu->Story();
    clock.AdvanceMs(100);
    DeliverInOneRead(adapter, {{0xC1, 0xEF, 0x8F},
                               {0x7F, 0x21, 0x22},
                               testing::CommandAnswer(140, doorRequest)});
    RunUntil([] { return false; }, 8000, 10);
    EXPECT_EQ(ecu->Heard(doorRequest), 1u) << "written again after its own positive" << ecu->Story();
    EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{}) << ecu->Story();
    EXPECT_EQ(program->Engine().State().PendingPress(), nullptr);
    ecu->requestHeard = nullptr;
    EndCase();
  }
}

// Through the PLN adapter, every door answered late: the driver's door (A) is written, and its
// answer is lost to the line; the rear door (B), clicked before A's answer time-out, is written at
// it. A's refusal 7F 31 22 comes 0.05 s into B's flight, or 35 ms before B's write (read in the
// wait before it); B's own positive 3.24 s after its write. A refusal that may be A's never has B
// written again (B's door would run twice): B ends by its own answer or its time, its outcome left
// open. With and without a click of A's key again while B's exchange is open, the ECU refusing
// every write of the driver's door: that door is never told carried out.
TEST_F(SlowOrMissedAnswers, ARefusalThatMayBeAnotherDoorsWritesNoDoorAgain) {
  enum class Refusal { IntoBsFlight, BeforeBsWrite };
  for (const Refusal refusal : {Refusal::IntoBsFlight, Refusal::BeforeBsWrite}) {
    for (const bool clickAAgain : {false, true}) {
      SCOPED_TRACE(std::string(refusal == Refusal::IntoBsFlight ? "0.05 s into B's flight"
                                                                : "35 ms before B's write") +
                   (clickAAgain ? ", A clicked again" : ""));
      PollTheBodyUnitsSequence(AdapterKind::Pln, 1500);
      if (HasFatalFailure()) return;
      std::optional<std::uint32_t> rearWrittenAt;
      ecu->requestHeard = [&](const Bytes& data) {
        if (data == doorRequest && ecu->Heard(doorRequest) == 1) {
          ecu->commandAnswersToLose = 1;  // delivered below, at the moment the case needs
        } else if (data == doorRequest) {
          ecu->commandsToRefuse = 1;
          ecu->answerDelays[doorRequest] = 3240;
        }
        if (data == rearRequest && !rearWrittenAt) rearWrittenAt = clock.TickCount();
      };
      ecu->answerDelays[rearRequest] = 3240;
      Pick(DoorItem);
      program->PostCommand(Command::ActuatorOn);
      RunUntil([&] { return ecu->Heard(doorRequest) == 1; }, 3000);
      ASSERT_EQ(ecu->Heard(doorRequest), 1u) << ecu->Story();
      clock.AdvanceMs(1000);
      Pick(RearItem);
      program->PostCommand(Command::ActuatorOn);
      if (refusal == Refusal::BeforeBsWrite) {
        // A's answer time-out: B waits its send wait of 200 ms.
        RunUntil([&] { return CommandDue(); }, 4000, 1);
        ASSERT_TRUE(CommandDue()) << ecu->Story();
        clock.AdvanceMs(165);
        ASSERT_FALSE(rearWrittenAt.has_value()) << ecu->Story();
        ecu->DeliverMessage({0x7F, 0x31, 0x22});
      }
      RunUntil([&] { return rearWrittenAt.has_value(); }, 4000, 1);
      ASSERT_TRUE(rearWrittenAt.has_value()) << ecu->Story();
      if (refusal == Refusal::IntoBsFlight) {
        clock.AdvanceMs(50);
        ecu->DeliverMessage({0x7F, 0x31, 0x22});
      }
      if (clickAAgain) {
        clock.AdvanceMs(1500);
        Pick(DoorItem);
        program->PostCommand(Command::ActuatorOn);
      }
      RunUntil([] { return false; }, 15000, 10);
      if (refusal == Refusal::IntoBsFlight) {
        EXPECT_EQ(ecu->Heard(rearRequest), 1u) << "written again for A's refusal" << ecu->Story();
        for (const std::string& text : ToldOf(RearItem)) {
          EXPECT_FALSE(text.starts_with("ЭБУ отклонил команду")) << text << ecu->Story();
        }
      }
      for (const std::string& text : ToldOf(DoorItem)) {
        EXPECT_FALSE(text.starts_with("Команда выполнена с опозданием")) << text << ecu->Story();
      }
      ecu->requestHeard = nullptr;
      EndCase();
    }
  }
}

// The ECU misses the sequence's poll of routine 10; the right turn signal (A), clicked just before
// that poll's answer time-out, is written in its repeat slot and answered 20 ms after its write.
// The ECU speaks: the status bar says so at once, and the left signal (B), clicked 0.5 s later, is
// written after A and carried out, never turned away "нет ответа от ЭБУ". By the order asked the
// two positives are the poll's and A's (the three alike writes owe three answers, and the ECU may
// have been slow on the poll), so B, whose own may have been dropped, is told that it may have been
// carried out.
TEST_F(SlowOrMissedAnswers, AfterAMissedPollTheSilenceEndsWithTheEcusNextMessage) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    SCOPED_TRACE(AdapterName(adapter));
    PollTheBodyUnitsSequence(adapter, 1500);
    if (HasFatalFailure()) return;
    std::optional<std::uint32_t> pollWrittenAt;
    std::optional<std::uint32_t> signalAnsweredAt;
    std::size_t leftCarriedOut = 0;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == routinePoll && !pollWrittenAt) {
        pollWrittenAt = clock.TickCount();
        ecu->commandAnswersToLose = 1;  // (the routine counts among the steered ECU's commands)
      }
    };
    ecu->answerArrived = [&](const Bytes& request, bool) {
      if (request == signalRequest && !signalAnsweredAt) signalAnsweredAt = clock.TickCount();
    };
    ecu->carriedOut = [&](const Bytes& data) { leftCarriedOut += data == leftSignalRequest; };
    ecu->answerDelays[signalRequest] = 20;
    RunUntil([&] { return pollWrittenAt.has_value(); }, 6000);
    ASSERT_TRUE(pollWrittenAt.has_value()) << ecu->Story();
    clock.AdvanceMs(2900);
    Pick(SignalItem);
    program->PostCommand(Command::ActuatorOn);
    RunUntil([&] { return signalAnsweredAt.has_value(); }, 3500, 1);
    ASSERT_TRUE(signalAnsweredAt.has_value()) << ecu->Story();
    clock.AdvanceMs(1);
    EXPECT_EQ(shown.linkStatus, "Связь с ЭБУ установлена") << ecu->Story();
    clock.AdvanceMs(500);
    EXPECT_EQ(shown.linkStatus, "Связь с ЭБУ установлена") << ecu->Story();
    Pick(LeftSignalItem);
    program->PostCommand(Command::ActuatorOn);
    RunUntil([] { return false; }, 8000, 10);
    EXPECT_EQ(ecu->Heard(leftSignalRequest), 1u) << ecu->Story();
    EXPECT_EQ(leftCarriedOut, 1u) << ecu->Story();
    EXPECT_EQ(ToldOf(LeftSignalItem),
              std::vector<std::string>{std::string("Ответ ЭБУ мог относиться к другому запросу, "
                                                   "команда могла быть выполнена, проверьте "
                                                   "результат: ") +
                                       LeftSignalItem + " (Включить устройство)"})
        << ecu->Story();
    EXPECT_EQ(ecu->Heard(signalRequest), 1u) << ecu->Story();
    ecu->requestHeard = nullptr;
    ecu->answerArrived = nullptr;
    ecu->carriedOut = nullptr;
    EndCase();
  }
}

// Where the answers, their order and their time tell whose a positive is, no "мог относиться":
// - the ECU misses the poll of routine 10; the driver's door, clicked just before that poll's
//   time-out, is written in its repeat slot and refused: by the order asked the refusal is the
//   poll's (the earliest write of its service), so the door is not written again for it; met by
//   its own silence then, it is repeated on the K-line and answered 1.5 s later, and through the
//   PLN adapter (whose repeat after a silence is a start request) told unanswered;
// - the ECU misses that poll, then answers its next two writes 20 ms after each, in their place;
//   then the right turn signal, answered 20 ms after its write: the missed write is owed nothing.
TEST_F(SlowOrMissedAnswers, APositiveTheOrderAskedTellsIsOwnIsNotHedged) {
  enum class Then { DoorRefusedThenAnswered, TwoPollsAnsweredThenTheSignal };
  for (const Then then : {Then::DoorRefusedThenAnswered, Then::TwoPollsAnsweredThenTheSignal}) {
    for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) +
                   (then == Then::DoorRefusedThenAnswered ? ", the door refused, then answered"
                                                          : ", two polls answered in place"));
      PollTheBodyUnitsSequence(adapter, 1500);
      if (HasFatalFailure()) return;
      const bool door = then == Then::DoorRefusedThenAnswered;
      const std::string item = door ? DoorItem : SignalItem;
      const Bytes& request = door ? doorRequest : signalRequest;
      std::optional<std::uint32_t> pollWrittenAt;
      ecu->requestHeard = [&](const Bytes& data) {
        if (data == routinePoll && !pollWrittenAt) {
          pollWrittenAt = clock.TickCount();
          ecu->commandAnswersToLose = 1;  // (the routine counts among the steered ECU's commands)
        } else if (data == routinePoll) {
          ecu->answerDelays[routinePoll] = 20;
        }
        if (data == doorRequest && ecu->Heard(doorRequest) == 1) {
          ecu->commandsToRefuse = 1;
          ecu->answerDelays[doorRequest] = 25;
        } else if (data == doorRequest) {
          ecu->answerDelays[doorRequest] = 1500;
        }
      };
      ecu->answerDelays[signalRequest] = 20;
      RunUntil([&] { return pollWrittenAt.has_value(); }, 6000);
      ASSERT_TRUE(pollWrittenAt.has_value()) << ecu->Story();
      if (door) {
        clock.AdvanceMs(2900);
      } else {
        // The poll's repeat and its next write in the sequence, each answered in its place.
        const std::size_t missed = ecu->Heard(routinePoll);
        RunUntil([&] { return ecu->Heard(routinePoll) == missed + 2; }, 12000);
        ASSERT_EQ(ecu->Heard(routinePoll), missed + 2) << ecu->Story();
        clock.AdvanceMs(300);
      }
      Pick(item);
      program->PostCommand(Command::ActuatorOn);
      RunUntil([] { return false; }, 9000, 10);
      const bool pln = adapter == AdapterKind::Pln;
      EXPECT_EQ(ecu->Heard(request), door && !pln ? 2u : 1u) << ecu->Story();
      EXPECT_EQ(ToldOf(item), door && pln ? std::vector<std::string>{"ЭБУ не ответил на команду: " +
                                                                      item + " (Включить устройство)"}
                                          : std::vector<std::string>{})
          << ecu->Story();
      EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
      ecu->requestHeard = nullptr;
      EndCase();
    }
  }
}

// The rear door, its writes dropped by the ECU, is told so; the polls written after it are
// answered in their place, which passes its writes: no message goes to them by the order asked,
// though they read alike and the exception keeps them owed for 35.5 s. The driver's door, pressed
// then, its first write's positive 3.1 s late (after the answer time-out, in the wait before its
// repeat), is carried out by it: it is written once and told nothing, never "мог относиться".
TEST_F(SlowOrMissedAnswers, APassedWriteMakesNoPositiveAmbiguous) {
 for (const std::uint32_t lateMs : {3100u, 3203u, 3206u, 3210u, 3220u}) {
  SCOPED_TRACE(std::to_string(lateMs) + " ms after its write");
  const AdapterKind adapter = AdapterKind::KLine;
  PollTheBodyUnitsSequence(adapter, 1500);
  if (HasFatalFailure()) return;
  ecu->requestHeard = [&, lateMs](const Bytes& data) {
    if (data == rearRequest && ecu->Heard(rearRequest) == 1) ecu->commandAnswersToLose = 2;
    if (data == doorRequest) {
      ecu->answerDelays[doorRequest] = ecu->Heard(doorRequest) == 1 ? lateMs : 20;
    }
  };
  Pick(RearItem);
  program->PostCommand(Command::ActuatorOn);
  RunUntil([&] { return !ToldOf(RearItem).empty(); }, 10000, 10);
  // (Met by silence at its repeat too, behind its own first write still owed.)
  ASSERT_EQ(ToldOf(RearItem), std::vector<std::string>{UnansweredMayBeCarriedOut +
                                                       std::string(RearItem) +
                                                       " (Включить устройство)"})
      << ecu->Story();
  clock.AdvanceMs(2000);  // the polls answered in their place
  Pick(DoorItem);
  program->PostCommand(Command::ActuatorOn);
  RunUntil([] { return false; }, 9000, 10);
  // (Come after the repeat's write, before its echo, it is the first write's all the same.)
  EXPECT_EQ(ecu->Heard(doorRequest), lateMs < 3200 ? 1u : 2u) << ecu->Story();
  EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{}) << ecu->Story();
  EXPECT_EQ(ToldOf(RearItem).size(), 1u) << ecu->Story();
  EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
  ecu->requestHeard = nullptr;
  EndCase();
 }
}

}  // namespace
}  // namespace kovir

namespace kovir {
namespace {

// What the user is told of a press says what the ECU sent, each case on the adapters it reaches:
// a silence as a silence, a refusal as a refusal, an answer that may be another write's as such
// only while that write can still be answered by the order asked; and a key pressed once the ECU
// speaks again is written.
class ToldAsTheEcuAnswered : public SlowOrMissedAnswers {
 protected:
  // What the driver's door is told.
  const std::string doorNaming = std::string(DoorItem) + " (Включить устройство)";
  const std::string doorOpen =
      "ЭБУ не ответил на команду, команда могла быть выполнена, проверьте результат: " +
      doorNaming;
  const std::string doorUnanswered = "ЭБУ не ответил на команду: " + doorNaming;
  const std::string doorLate = "Команда выполнена с опозданием: " + doorNaming;

  // The body unit's sequence polled through the adapter: at the next write of `poll` the ECU does
  // `atPoll`, `clickMs` after it the driver's door is clicked, and at every write of the door the
  // ECU does `atDoor`; time runs until the door's first write. When the poll and the door were
  // first written are kept below.
  void ClickTheDoorAfterThePoll(AdapterKind adapter, const Bytes& poll, std::uint32_t clickMs,
                                std::function<void()> atPoll, std::function<void()> atDoor) {
    PollTheBodyUnitsSequence(adapter, 1500);
    if (HasFatalFailure()) return;
    pollWrittenAt.reset();
    doorWrittenAt.reset();
    ecu->requestHeard = [this, poll, atPoll = std::move(atPoll),
                         atDoor = std::move(atDoor)](const Bytes& data) {
      if (data == poll && !pollWrittenAt) {
        pollWrittenAt = clock.TickCount();
        atPoll();
      }
      if (data == doorRequest) {
        if (!doorWrittenAt) doorWrittenAt = clock.TickCount();
        atDoor();
      }
    };
    RunUntil([&] { return pollWrittenAt.has_value(); }, 6000);
    ASSERT_TRUE(pollWrittenAt.has_value()) << ecu->Story();
    clock.AdvanceMs(clickMs);
    Pick(DoorItem);
    program->PostCommand(Command::ActuatorOn);
    RunUntil([&] { return doorWrittenAt.has_value(); }, 4000, 1);
    ASSERT_TRUE(doorWrittenAt.has_value()) << ecu->Story();
  }
  std::optional<std::uint32_t> pollWrittenAt;
  std::optional<std::uint32_t> doorWrittenAt;
};

// The ECU falls silent for 4.2 s; at the silence's time-out the link writes the start request, and
// the ECU comes back: its held answer of the poll reaches the port 50 ms after that write, and the
// start's own answer 0.4 s after it. The fuel pump's key, clicked 0.1-0.35 s after the ECU's first
// message, while the start request still awaits its answer, is written after that exchange (within
// 3 s of the click), carried out once, and nothing is told of it.
TEST_F(ToldAsTheEcuAnswered, AKeyPressedOnceTheEcuSpeaksAgainWaitsForTheStartAndIsWritten) {
  for (const AdapterKind adapter : {AdapterKind::Pln, AdapterKind::Elm327}) {
   for (const std::uint32_t clickMs : {100u, 225u, 340u}) {
    SCOPED_TRACE(std::string(AdapterName(adapter)) + ", clicked " + std::to_string(clickMs) +
                 " ms after the ECU's first message");
    MakeProgram();
    shown.errors.clear();
    StartPolling(100, adapter);
    if (HasFatalFailure()) return;
    clock.AdvanceMs(2000);
    const Bytes poll = {0x21, 0x01};
    std::optional<std::uint32_t> silentFrom;
    std::optional<std::uint32_t> startWrittenAt;
    std::size_t carriedOut = 0;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == poll && !silentFrom) {
        silentFrom = clock.TickCount();
        ecu->silent = true;
      }
      if (data == Bytes{0x81} && silentFrom && !startWrittenAt &&
          clock.TickCount() - *silentFrom >= 2900) {
        startWrittenAt = clock.TickCount();
        ecu->silent = false;
        ecu->answerDelays[data] = 400;
      }
    };
    ecu->carriedOut = [&](const Bytes& data) { carriedOut += data == FuelPumpOn ? 1 : 0; };
    RunUntil([&] { return startWrittenAt.has_value(); }, 12000, 1);
    ASSERT_TRUE(startWrittenAt.has_value()) << ecu->Story();
    ASSERT_EQ(shown.linkStatus, NoEcuAnswerText) << ecu->Story();
    clock.AdvanceMs(50);
    ecu->DeliverMessage(Block2101());
    clock.AdvanceMs(1);
    EXPECT_EQ(shown.linkStatus, "Связь с ЭБУ установлена") << ecu->Story();
    clock.AdvanceMs(clickMs - 1);
    Pick(FuelPumpItem);
    const std::uint32_t clickedAt = clock.TickCount();
    std::optional<std::uint32_t> writtenAt;
    ecu->commandHeard = [&](const Bytes& data) {
      if (data == FuelPumpOn && !writtenAt) writtenAt = clock.TickCount();
    };
    program->PostCommand(Command::ActuatorOn);
    EXPECT_EQ(CommandEndsToldOrLeftOpen(), std::vector<std::string>{}) << "at the click";
    RunUntil([] { return false; }, 8000, 5);
    ASSERT_TRUE(writtenAt.has_value()) << ecu->Story();
    EXPECT_GT(*writtenAt, *startWrittenAt + 400) << "written before the start's answer";
    EXPECT_LE(*writtenAt - clickedAt, PressedCommandFirstWriteMs);
    EXPECT_EQ(ecu->Heard(FuelPumpOn), 1u) << ecu->Story();
    EXPECT_EQ(carriedOut, 1u) << ecu->Story();
    EXPECT_EQ(CommandEndsToldOrLeftOpen(), std::vector<std::string>{}) << ecu->Story();
    EXPECT_EQ(ToldOf(FuelPumpItem), std::vector<std::string>{}) << ecu->Story();
    ecu->requestHeard = nullptr;
    ecu->commandHeard = nullptr;
    ecu->carriedOut = nullptr;
    EndCase();
   }
  }
}

// The ECU falls silent at the sequence's poll of routine 10 (31 10 00 00 00); the driver's door,
// clicked 0.4-2.8 s after that poll's write, is written in the poll's repeat slot, once: its silence
// may be the poll's, and its own answer may come behind that one. With the ECU gone for 12 s it is
// told that the ECU did not answer it and that it may have been carried out, in words that name no
// answer, since none came. With the ECU back 4 s after the door's write, answering the polls again,
// the door's own positive then carries it out once and is told late.
TEST_F(ToldAsTheEcuAnswered, ACommandMetBySilenceWhileAPollIsOwedIsToldAsUnansweredAndOpen) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const std::uint32_t clickMs : {400u, 1600u, 2800u}) {
      for (const bool back : {false, true}) {
        SCOPED_TRACE(std::string(AdapterName(adapter)) + ", clicked " + std::to_string(clickMs) +
                     " ms after the poll's write" + (back ? ", the ECU back 4 s after the door's" : ""));
        ClickTheDoorAfterThePoll(
            adapter, routinePoll, clickMs, [this] { ecu->silent = true; }, [] {});
        if (HasFatalFailure()) return;
        EXPECT_LE(*doorWrittenAt - *pollWrittenAt, 3300u) << "written in the poll's repeat slot";
        RunUntil([&] { return clock.TickCount() - *doorWrittenAt >= 4000; }, 5000, 1);
        EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{doorOpen}) << ecu->Story();
        if (back) {
          // The ECU answers again; the door's own positive comes behind the first answer taken.
          ecu->silent = false;
          std::size_t answers = 0;
          ecu->answerArrived = [&](const Bytes&, bool) { ++answers; };
          RunUntil([&] { return answers > 0; }, 8000, 1);
          ASSERT_GT(answers, 0u) << ecu->Story();
          ecu->answerArrived = nullptr;
          clock.AdvanceMs(100);
          ecu->DeliverMessage(testing::CommandAnswer(140, doorRequest));
        } else {
          RunUntil([&] { return clock.TickCount() - *doorWrittenAt >= 12000; }, 9000, 10);
          ecu->silent = false;
        }
        RunUntil([] { return false; }, 6000, 10);
        EXPECT_EQ(ecu->Heard(doorRequest), 1u) << ecu->Story();
        const std::vector<std::string> told = back ? std::vector<std::string>{doorOpen, doorLate}
                                                   : std::vector<std::string>{doorOpen};
        EXPECT_EQ(ToldOf(DoorItem), told) << ecu->Story();
        ecu->requestHeard = nullptr;
        EndCase();
      }
    }
  }
}

// The driver's door, clicked while the sequence's block poll 21 35 is in flight, its answer lost,
// is written in that poll's repeat slot and met by 3 s of silence: its silence may be the poll's,
// so it is told unanswered with its outcome open and not written again; answered 1 s later, it is
// told carried out late. Where the poll's refusal 7F 21 22 comes 40 ms into the door's write, every
// earlier write has had its answer: the silence is the door's own, it is repeated as after any
// silence of its own, and told "ЭБУ не ответил на команду".
TEST_F(ToldAsTheEcuAnswered, ACommandsSilenceIsItsOwnOnceEveryEarlierWriteHasHadItsAnswer) {
  const Bytes blockPoll = {0x21, 0x35};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const bool refusedInTheDoorsFlight : {false, true}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) +
                   (refusedInTheDoorsFlight ? ", the poll refused 40 ms into the door's write"
                                            : ", the door answered 1 s after its silence"));
      ClickTheDoorAfterThePoll(
          adapter, blockPoll, 1000, [this] { ecu->pollAnswersToLose = 1; },
          [this] { ecu->commandAnswersToLose = 1; });
      if (HasFatalFailure()) return;
      if (refusedInTheDoorsFlight) {
        clock.AdvanceMs(40);
        ecu->DeliverMessage({0x7F, 0x21, 0x22});
        RunUntil([] { return false; }, 9000, 10);
        EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{doorUnanswered}) << ecu->Story();
        // (What follows a silence of its own is the link's: a repeat, or a start request.)
        EXPECT_LE(ecu->Heard(doorRequest), 2u) << ecu->Story();
      } else {
        RunUntil([&] { return clock.TickCount() - *doorWrittenAt >= 3900; }, 5000, 1);
        EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{doorOpen}) << ecu->Story();
        // Its positive comes while a block poll, whose answer it cannot be, is in flight.
        RunUntil([&] { return ecu->heard.back()[0] == 0x21; }, 2000, 1);
        clock.AdvanceMs(100);
        ecu->DeliverMessage(testing::CommandAnswer(140, doorRequest));
        RunUntil([] { return false; }, 6000, 10);
        EXPECT_EQ(ToldOf(DoorItem), (std::vector<std::string>{doorOpen, doorLate})) << ecu->Story();
        EXPECT_EQ(ecu->Heard(doorRequest), 1u) << ecu->Story();
      }
      ecu->requestHeard = nullptr;
      EndCase();
    }
  }
}

// The fuel pump's relay switched off is refused 7F 30 22 and its repeat goes unanswered: told
// refused. Later, every poll since answered in its place and in its time (or, through the PLN
// adapter, a start request answered C1 since), the relay switched on is refused 0.03 s after its
// write: no earlier write of the service can still be answered by the order asked, so the refusal
// is its own. It is repeated as after any refusal and told refused with the ECU's reason, never
// that it may have been carried out.
TEST_F(ToldAsTheEcuAnswered, ARefusalIsTheCommandsOwnOnceTheOlderWriteIsPassed) {
  const std::string refusedOff =
      "ЭБУ отклонил команду: " + FuelPumpItem + " (Выключить устройство): условия не выполнены";
  const std::string refusedOn =
      "ЭБУ отклонил команду: " + FuelPumpItem + " (Включить устройство): условия не выполнены";
  const Bytes pumpOff = {0x30, 0x09, 0x06, 0x00};
  struct Case {
    const char* name;
    std::vector<AdapterKind> adapters;
    std::uint32_t laterMs;  // from the end told of "off" to the click of "on"
    bool startBetween;      // a poll lost, the start request written at its time-out and answered
  };
  const std::vector<Case> cases = {
      {"8 s of polls answered in place", {AdapterKind::KLine, AdapterKind::Pln, AdapterKind::Elm327},
       8000, false},
      {"20 s of polls answered in place", {AdapterKind::KLine, AdapterKind::Pln}, 20000, false},
      {"31 s of polls answered in place", {AdapterKind::KLine, AdapterKind::Pln}, 31000, false},
      {"a start request answered between", {AdapterKind::Pln}, 0, true},
  };
  for (const Case& c : cases) {
    for (const AdapterKind adapter : c.adapters) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", " + c.name);
      MakeProgram();
      shown.errors.clear();
      StartPolling(100, adapter);
      if (HasFatalFailure()) return;
      clock.AdvanceMs(60000);  // past the first silences of a session
      ecu->requestHeard = [&](const Bytes& data) {
        if (data == pumpOff && ecu->Heard(pumpOff) == 1) ecu->commandsToRefuse = 1;
        if (data == pumpOff && ecu->Heard(pumpOff) == 2) ecu->commandAnswersToLose = 1;
      };
      Pick(FuelPumpItem);
      program->PostCommand(Command::ActuatorOff);
      RunUntil([&] { return !ToldOf(FuelPumpItem).empty(); }, 10000);
      ASSERT_EQ(ToldOf(FuelPumpItem), std::vector<std::string>{refusedOff}) << ecu->Story();
      ASSERT_EQ(ecu->Heard(pumpOff), 2u) << ecu->Story();
      if (c.startBetween) {
        bool started = false;
        ecu->requestHeard = [&](const Bytes& data) {
          if (data == Bytes{0x21, 0x01} && ecu->pollAnswersToLose == 0 && !started) {
            ecu->pollAnswersToLose = 1;
          }
          if (data == Bytes{0x81}) started = true;
        };
        RunUntil([&] { return started; }, 8000, 1);
        ASSERT_TRUE(started) << ecu->Story();
        ecu->requestHeard = nullptr;
        clock.AdvanceMs(30);  // its answer taken
      } else {
        ecu->requestHeard = nullptr;
        clock.AdvanceMs(c.laterMs);
      }
      ecu->requestHeard = [&](const Bytes& data) {
        if (data == FuelPumpOn) {
          ecu->commandsToRefuse = 1;
          ecu->answerDelays[FuelPumpOn] = 30;
        }
      };
      program->PostCommand(Command::ActuatorOn);
      RunUntil([&] { return ToldOf(FuelPumpItem).size() > 1; }, 10000);
      EXPECT_EQ(ToldOf(FuelPumpItem), (std::vector<std::string>{refusedOff, refusedOn}))
          << ecu->Story();
      EXPECT_EQ(ecu->Heard(FuelPumpOn), 2u) << "repeated after its refusal" << ecu->Story();
      ecu->requestHeard = nullptr;
      EndCase();
    }
  }
}

// Two door keys of the body unit pressed one after the other, the ECU slower than the answer
// time-out and answering in the order asked; the doors' positives (71 10 and the unit's state) read
// alike.
// - On the K-line: the driver's door, then "all doors close", clicked before the door's time-out,
//   written in its repeat slot. The door's positive comes, then the refusal of "all doors": 50 ms
//   behind it in the same flight, or 3.4 s after its write as the door's came. The order tells: the
//   positive is the door's, told carried out late, and "all doors" is never told carried out.
// - Through the PLN adapter: the passengers' doors, then the driver's door written in their repeat
//   slot and met by silence, which may be the passengers' doors' write's: it is not written again,
//   and its outcome is left open. The passengers' doors' positive alone comes 0.1 s later. One
//   message for two writes alike names neither: neither door is told carried out late.
TEST_F(ToldAsTheEcuAnswered, AnEarlierCommandsOwedWriteIsAnsweredFirst) {
  const Bytes allDoors = {0x31, 0x10, 0x14, 0x00, 0x20};
  const Bytes passengers = {0x31, 0x10, 0x12, 0x00, 0x20};
  const std::string allDoorsItem = "Управление всеми моторедуктороми дверей (закрыть)";
  const std::string passengersItem = "Управление моторедукторами дверей пассажиров (открыть)";
  const std::string door = std::string(DoorItem) + " (Включить устройство)";
  const std::string late = "Команда выполнена с опозданием: ";
  enum class Variant { RefusalInTheSameFlight, RefusalAsSlow, LonePositive };
  for (const Variant variant :
       {Variant::RefusalInTheSameFlight, Variant::RefusalAsSlow, Variant::LonePositive}) {
    const AdapterKind adapter = variant == Variant::LonePositive ? AdapterKind::Pln : AdapterKind::KLine;
    SCOPED_TRACE(std::string(AdapterName(adapter)) +
                 (variant == Variant::RefusalInTheSameFlight ? ", the refusal 50 ms behind"
                  : variant == Variant::RefusalAsSlow        ? ", the refusal 3.4 s after its write"
                                                             : ", a lone positive"));
    PollTheBodyUnitsSequence(adapter, 1500);
    if (HasFatalFailure()) return;
    clock.AdvanceMs(60000);  // past the first silences of a session
    const Bytes& first = variant == Variant::LonePositive ? passengers : doorRequest;
    const Bytes& second = variant == Variant::LonePositive ? doorRequest : allDoors;
    const std::string firstItem = variant == Variant::LonePositive ? passengersItem : DoorItem;
    const std::string secondItem = variant == Variant::LonePositive ? DoorItem : allDoorsItem;
    std::optional<std::uint32_t> firstAt;
    std::optional<std::uint32_t> secondAt;
    ecu->requestHeard = [&](const Bytes& data) {
      if (data == first && !firstAt) {
        firstAt = clock.TickCount();
        ecu->commandAnswersToLose = 1;  // delivered below, in the order asked
      }
      if (data == second) {
        if (!secondAt) secondAt = clock.TickCount();
        if (variant == Variant::LonePositive) {
          ecu->commandAnswersToLose = 1;
        } else {
          ecu->commandsToRefuse = 1;
          ecu->answerDelays[second] = 3400;
        }
      }
    };
    Pick(firstItem);
    program->PostCommand(Command::ActuatorOn);
    RunUntil([&] { return firstAt.has_value(); }, 3000);
    ASSERT_TRUE(firstAt.has_value()) << ecu->Story();
    clock.AdvanceMs(2000);
    Pick(secondItem);
    program->PostCommand(Command::ActuatorOn);
    RunUntil([&] { return secondAt.has_value(); }, 3000, 1);
    ASSERT_TRUE(secondAt.has_value()) << ecu->Story();
    if (variant == Variant::LonePositive) {
      // The driver's door's answer time-out: its silence may be the passengers' doors' write's,
      // still owed, so it ends there, never written again.
      RunUntil([&] { return !ToldOf(secondItem).empty(); }, 4000, 1);
      ASSERT_EQ(ToldOf(secondItem).size(), 1u) << ecu->Story();
      clock.AdvanceMs(100);
      ecu->DeliverMessage(testing::CommandAnswer(140, first));
    } else {
      RunUntil([&] { return clock.TickCount() - *firstAt >= 3400; }, 4000, 1);
      ecu->DeliverMessage(testing::CommandAnswer(140, first));
      if (variant == Variant::RefusalInTheSameFlight) {
        ecu->answerDelays.erase(second);
        clock.AdvanceMs(50);
        ecu->DeliverMessage({0x7F, 0x31, 0x22});
        ecu->answerDelays[second] = 25;  // its repeat refused in its place
      }
    }
    RunUntil([] { return false; }, 15000, 10);
    const auto naming = [](const std::string& item) { return item + " (Включить устройство)"; };
    const std::string firstUnanswered = "ЭБУ не ответил на команду: " + naming(firstItem);
    const std::string secondOpen =
        "Ответ ЭБУ мог относиться к другому запросу, команда могла быть выполнена, проверьте "
        "результат: " + naming(secondItem);
    if (variant == Variant::LonePositive) {
      const std::string secondSilent = UnansweredMayBeCarriedOut + naming(secondItem);
      EXPECT_EQ(ToldOf(firstItem), std::vector<std::string>{firstUnanswered}) << ecu->Story();
      EXPECT_EQ(ToldOf(secondItem), std::vector<std::string>{secondSilent}) << ecu->Story();
      EXPECT_EQ(ecu->Heard(second), 1u) << "written again after a positive that may be its own"
                                       << ecu->Story();
    } else {
      EXPECT_EQ(ToldOf(firstItem),
                (std::vector<std::string>{firstUnanswered, late + naming(firstItem)}))
          << ecu->Story();
      // Refused in its place, and its repeat refused: its own outcome. Or, its refusal come after
      // its time-out, the positive alone in its turn left its outcome open.
      const std::string secondsOwn =
          variant == Variant::RefusalInTheSameFlight
              ? "ЭБУ отклонил команду: " + naming(secondItem) + ": условия не выполнены"
              : secondOpen;
      EXPECT_EQ(ToldOf(secondItem), std::vector<std::string>{secondsOwn}) << ecu->Story();
    }
    ecu->requestHeard = nullptr;
    EndCase();
  }
}

}  // namespace
}  // namespace kovir

namespace kovir {
namespace {

// The ECU answers in the order it was asked: it may be slow, and it may drop a request, but it
// never answers a later write before an earlier one. Each case on the adapters it reaches, the
// steered ECU answering every request behind the answers due before it, the doors' positives
// built by the body unit's decoder (71 10 and the unit's state, alike for every routine).
class AnsweredInTheOrderAsked : public ToldAsTheEcuAnswered {
 protected:
  const Bytes passengers = {0x31, 0x10, 0x12, 0x00, 0x20};
  const Bytes allDoors = {0x31, 0x10, 0x14, 0x00, 0x20};
  const std::string passengersItem = "Управление моторедукторами дверей пассажиров (открыть)";
  const std::string allDoorsItem = "Управление всеми моторедуктороми дверей (закрыть)";

  static std::string Naming(const std::string& item) { return item + " (Включить устройство)"; }
  static std::string Unanswered(const std::string& item) {
    return "ЭБУ не ответил на команду: " + Naming(item);
  }
  static std::string SilentOpen(const std::string& item) {
    return UnansweredMayBeCarriedOut + Naming(item);
  }
  static std::string Late(const std::string& item) {
    return "Команда выполнена с опозданием: " + Naming(item);
  }
  static Bytes Positive(const Bytes& request) { return testing::CommandAnswer(140, request); }

  // The body unit's sequence polled through the adapter, past the first silences of a session, the
  // ECU answering in the order asked; each write of a request named in `atWrite` is heard with its
  // count of writes so far, so that a case sets that write's answer.
  void Start(AdapterKind adapter) {
    PollTheBodyUnitsSequence(adapter, 1500);
    if (HasFatalFailure()) return;
    clock.AdvanceMs(60000);
    ecu->answersInTheOrderAsked = true;
    writtenAt.clear();
    ecu->requestHeard = [this](const Bytes& data) {
      writtenAt[data].push_back(clock.TickCount());
      if (const auto step = atWrite.find(data); step != atWrite.end()) {
        step->second(writtenAt[data].size());
      }
    };
  }
  // How many times the request was written since Start.
  std::size_t Writes(const Bytes& request) const {
    const auto found = writtenAt.find(request);
    return found == writtenAt.end() ? 0 : found->second.size();
  }
  void Press(const std::string& item) {
    Pick(item);
    program->PostCommand(Command::ActuatorOn);
  }
  void WaitForWrite(const Bytes& request, std::size_t writes) {
    RunUntil([&] { return Writes(request) >= writes; }, 6000, 1);
    ASSERT_EQ(Writes(request), writes) << ecu->Story();
  }
  // `first` pressed and written, then `second` pressed `afterMs` after that write and written.
  void PressOneThenAnother(const std::string& firstItem, const Bytes& first, std::uint32_t afterMs,
                           const std::string& secondItem, const Bytes& second) {
    Press(firstItem);
    WaitForWrite(first, 1);
    if (HasFatalFailure()) return;
    clock.AdvanceMs(afterMs);
    Press(secondItem);
    WaitForWrite(second, 1);
  }
  void Finish() {
    ecu->requestHeard = nullptr;
    atWrite.clear();
    EndCase();
  }
  // As Start, with the list's first row read from the routine's answer (the unit's state) and the
  // others from 21 30: what keeps the link up after a command's silence is then the routine poll,
  // whose answer reads alike with the doors', written right behind the door.
  void StartWithTheRoutineFirst(AdapterKind adapter) {
    std::string rec;
    for (int row = 0; row < 40; ++row) {
      rec += testing::ParamRecordBytes({.name = "B" + std::to_string(row), .displayKind = 0,
                                        .code = "", .unit = "", .max = 0, .min = 0,
                                        .request = row == 0 ? "3110000000" : "2130"});
    }
    home.Write("DATA_ECU/140.rec", rec);
    home.Write("DATA_ECU/140.err", "");
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + (terminal ? terminal->SlavePath() : "") +
                                    "\r\nTYPE_BLOK=140\r\nTYPE_ADAPTER=" +
                                    std::to_string(StoredAdapterKind(adapter)) + "\r\n");
    MakeProgram();
    shown.errors.clear();
    MakeSteeredEcu(adapter, 140);
    ecu->replies = WholeAnswers;
    ASSERT_TRUE(program->Open().empty());
    program->ShowParameters();
    program->StartOrStop();
    RunUntil([this] { return program->Engine().State().NewData == 1; }, 10000, 100);
    ASSERT_EQ(program->Engine().State().NewData, 1) << "the ECU answers";
    clock.AdvanceMs(60000);
    ecu->answersInTheOrderAsked = true;
    writtenAt.clear();
    ecu->requestHeard = [this](const Bytes& data) {
      writtenAt[data].push_back(clock.TickCount());
      if (const auto step = atWrite.find(data); step != atWrite.end()) {
        step->second(writtenAt[data].size());
      }
    };
  }
  // A request of the body unit's routine 10: every answer of one reads alike (71 10 and the
  // unit's state).
  static bool Routine10(const Bytes& request) {
    return request.size() >= 2 && request[0] == 0x31 && request[1] == 0x10;
  }

  std::map<Bytes, std::function<void(std::size_t)>> atWrite;
  std::map<Bytes, std::vector<std::uint32_t>> writtenAt;
};

// The passengers' doors (P), their answer 7.3 s after their write, and the driver's door (D),
// clicked 2 s into P's flight and written in P's repeat slot, met by silence while the ECU is
// still at P: D's silence may be P's, so D is not written again and its outcome is left open. The
// ECU then answers P, then D (its answer behind P's), and every poll written meanwhile behind them:
// two positives for the two writes, in the order asked. D is told carried out late, and so is P.
// With P clicked 1 s after the write of a slow block poll (answered 6.9 s after it) and written in
// that poll's repeat slot, P's own silence may be the poll's too: its outcome is left open, and it
// is not written again. D, clicked once the poll's answer has ended the silence, is written in the
// next slot; P's positive comes in D's flight, reading alike for both, and D's own after D's
// time-out: D ends with its outcome open, then both are told carried out late.
TEST_F(AnsweredInTheOrderAsked, ACommandMetBySilenceBehindAnEarlierCommandsWriteMovesOnce) {
  const Bytes blockPoll = {0x21, 0x35};
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const bool slowPollFirst : {false, true}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) +
                   (slowPollFirst ? ", the passengers' doors in a slow poll's repeat slot" : ""));
      Start(adapter);
      if (HasFatalFailure()) return;
      atWrite[passengers] = [this](std::size_t) { ecu->answerDelays[passengers] = 7300; };
      atWrite[doorRequest] = [this](std::size_t) { ecu->answerDelays[doorRequest] = 4000; };
      if (slowPollFirst) {
        const std::size_t before = Writes(blockPoll);
        atWrite[blockPoll] = [this, before](std::size_t write) {
          if (write == before + 1) {
            ecu->answerDelays[{0x21, 0x35}] = 6900;
          } else {
            ecu->answerDelays.erase({0x21, 0x35});
          }
        };
        bool pollAnswered = false;
        ecu->answerArrived = [&](const Bytes& request, bool) {
          pollAnswered = pollAnswered || request == blockPoll;
        };
        WaitForWrite(blockPoll, before + 1);
        if (HasFatalFailure()) return;
        clock.AdvanceMs(1000);
        Press(passengersItem);
        WaitForWrite(passengers, 1);
        if (HasFatalFailure()) return;
        RunUntil([&] { return pollAnswered; }, 5000, 1);
        ASSERT_TRUE(pollAnswered) << ecu->Story();
        ecu->answerArrived = nullptr;
        Press(DoorItem);
        WaitForWrite(doorRequest, 1);
      } else {
        PressOneThenAnother(passengersItem, passengers, 2000, DoorItem, doorRequest);
      }
      if (HasFatalFailure()) return;
      RunUntil([] { return false; }, 15000, 10);
      EXPECT_EQ(Writes(doorRequest), 1u) << "the driver's door motor runs twice" << ecu->Story();
      EXPECT_EQ(Writes(passengers), 1u) << ecu->Story();
      EXPECT_EQ(ToldOf(DoorItem),
                (std::vector<std::string>{slowPollFirst ? Maybe(DoorItem) : SilentOpen(DoorItem),
                                          Late(DoorItem)}))
          << ecu->Story();
      EXPECT_EQ(ToldOf(passengersItem),
                (std::vector<std::string>{
                    slowPollFirst ? SilentOpen(passengersItem) : Unanswered(passengersItem),
                    Late(passengersItem)}))
          << ecu->Story();
      Finish();
    }
  }
}

// On the K-line (whose repeat after a command's own silence is the command's), an ECU that works
// through its requests one at a time (4.1 s each): door A, unanswered at its time-out with nothing
// owed before it, is repeated; its first write's positive comes in the repeat's flight and carries
// it out. Door B, clicked at once, is written in the next send wait and met by silence while the
// ECU is at A's repeat: B is not written again. A's repeat's positive then goes to A's write still
// owed, B's to B, told carried out late.
TEST_F(AnsweredInTheOrderAsked, ACommandMetBySilenceBehindAnEarlierPressesRepeatIsWrittenOnce) {
  {
    const AdapterKind adapter = AdapterKind::KLine;
    Start(adapter);
    if (HasFatalFailure()) return;
    atWrite[doorRequest] = [this](std::size_t write) {
      ecu->answerDelays[doorRequest] = write == 1 ? 4100 : 5000;  // done at 4.1 s, then 8.2 s
    };
    atWrite[rearRequest] = [this](std::size_t) { ecu->answerDelays[rearRequest] = 8000; };
    bool aCarriedOut = false;
    ecu->answerArrived = [&](const Bytes& request, bool positive) {
      aCarriedOut = aCarriedOut || (request == doorRequest && positive);
    };
    Press(DoorItem);
    RunUntil([&] { return aCarriedOut; }, 6000, 1);
    ASSERT_TRUE(aCarriedOut) << ecu->Story();
    ASSERT_EQ(Writes(doorRequest), 2u) << "repeated after its own silence" << ecu->Story();
    ecu->answerArrived = nullptr;
    Press(RearItem);
    WaitForWrite(rearRequest, 1);
    if (HasFatalFailure()) return;
    RunUntil([] { return false; }, 15000, 10);
    EXPECT_EQ(Writes(rearRequest), 1u) << "the rear door motor runs twice" << ecu->Story();
    EXPECT_EQ(ToldOf(RearItem), (std::vector<std::string>{SilentOpen(RearItem), Late(RearItem)}))
        << ecu->Story();
    EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{}) << ecu->Story();
    Finish();
  }
}

// On the K-line (its line echoes every write): the driver's door, ignored by the ECU (its write
// dropped), and "all doors", clicked into the door's flight and written in its repeat slot,
// answered 3.25 s after its write (where its repeat would be in flight). "All doors" is met by
// silence behind the door's owed write: not written again. Its one positive may be the door's (the order gives it to the door's write) or
// its own (the door dropped): it names neither, and the door is never told carried out.
TEST_F(AnsweredInTheOrderAsked, OnePositiveForTwoCommandsWritesNamesNeither) {
  Start(AdapterKind::KLine);
  if (HasFatalFailure()) return;
  atWrite[doorRequest] = [this](std::size_t) { ecu->commandAnswersToLose = 1; };
  atWrite[allDoors] = [this](std::size_t) { ecu->answerDelays[allDoors] = 3250; };
  PressOneThenAnother(DoorItem, doorRequest, 1500, allDoorsItem, allDoors);
  if (HasFatalFailure()) return;
  // (Past the 35.5 s in which an answer of "all doors" could still come.)
  RunUntil([] { return false; }, 40000, 10);
  EXPECT_EQ(Writes(allDoors), 1u) << "the doors closed twice" << ecu->Story();
  EXPECT_EQ(Writes(doorRequest), 1u) << ecu->Story();
  EXPECT_EQ(ToldOf(allDoorsItem), std::vector<std::string>{SilentOpen(allDoorsItem)})
      << ecu->Story();
  EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{Unanswered(DoorItem)}) << ecu->Story();
  Finish();
}

// The passengers' doors refused 6 s after their write; the driver's door, clicked into their
// flight, written in their repeat slot, answered 6.1 s after the passengers' write (behind their
// refusal, in its own flight); then the driver's door pressed again and refused in its place. By
// the order asked the refusal is the passengers' doors', the first positive the driver's door's:
// the passengers' doors are never told carried out, the driver's door's first press is carried out
// and its second told refused.
TEST_F(AnsweredInTheOrderAsked, ARefusalOfAnEarlierCommandIsNeverToldCarriedOut) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    SCOPED_TRACE(AdapterName(adapter));
    Start(adapter);
    if (HasFatalFailure()) return;
    atWrite[passengers] = [this](std::size_t) {
      ecu->commandsToRefuse = 1;
      ecu->answerDelays[passengers] = 6000;
    };
    atWrite[doorRequest] = [this](std::size_t write) {
      if (write == 1) {
        ecu->answerDelays[doorRequest] = 2000;  // (held behind the refusal)
      } else {
        ecu->answerDelays.erase(doorRequest);
        ecu->commandsToRefuse = 1;
      }
    };
    PressOneThenAnother(passengersItem, passengers, 2000, DoorItem, doorRequest);
    if (HasFatalFailure()) return;
    RunUntil([] { return false; }, 8000, 10);
    EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{}) << ecu->Story();
    Press(DoorItem);
    RunUntil([] { return false; }, 10000, 10);
    for (const std::string& text : ToldOf(passengersItem)) {
      EXPECT_NE(text, Late(passengersItem)) << ecu->Story();
    }
    const std::vector<std::string> told = ToldOf(DoorItem);
    ASSERT_EQ(told.size(), 1u) << ecu->Story();
    EXPECT_TRUE(told.front().starts_with("ЭБУ отклонил команду: " + Naming(DoorItem)))
        << told.front() << ecu->Story();
    Finish();
  }
}

// Door A unanswered at its time-out, door B clicked into A's flight and written in its repeat
// slot; A's positive comes 0.25-0.8 s into B's flight, B's own 0.3-1.0 s after B's time-out: two
// positives for the two alike writes, in the order asked. Both doors moved: A is told carried out
// late, and B, whose end left its outcome open, is told so too.
TEST_F(AnsweredInTheOrderAsked, TwoPositivesForTwoAlikeWritesSettleBothInTheOrderAsked) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const std::pair<std::uint32_t, std::uint32_t>& moments :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{250, 300}, {500, 600}, {800, 1000}}) {
      const std::uint32_t intoB = moments.first;
      const std::uint32_t afterBsTimeOut = moments.second;
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", A's positive " + std::to_string(intoB) +
                   " ms into B's flight, B's " + std::to_string(afterBsTimeOut) +
                   " ms after its time-out");
      Start(adapter);
      if (HasFatalFailure()) return;
      atWrite[doorRequest] = [this](std::size_t) { ecu->commandAnswersToLose = 1; };
      atWrite[rearRequest] = [this, afterBsTimeOut](std::size_t) {
        ecu->answerDelays[rearRequest] = 3000 + afterBsTimeOut;
      };
      PressOneThenAnother(DoorItem, doorRequest, 1500, RearItem, rearRequest);
      if (HasFatalFailure()) return;
      clock.AdvanceMs(intoB);
      ecu->DeliverMessage(Positive(doorRequest));
      RunUntil([] { return false; }, 12000, 10);
      EXPECT_EQ(Writes(rearRequest), 1u) << ecu->Story();
      EXPECT_EQ(Writes(doorRequest), 1u) << ecu->Story();
      EXPECT_EQ(ToldOf(DoorItem), (std::vector<std::string>{Unanswered(DoorItem), Late(DoorItem)}))
          << ecu->Story();
      EXPECT_EQ(ToldOf(RearItem), (std::vector<std::string>{Maybe(RearItem), Late(RearItem)}))
          << ecu->Story();
      Finish();
    }
  }
}

// The ECU falls silent at its read of the sequence's poll of routine 10 (31 10 00 00 00); the
// driver's door, clicked 1.6 s later, is written in the poll's repeat slot and told that its
// outcome is open. 12 s after the poll's write the ECU answers the poll (71 10 ...) and then the
// door (71 10 ...): the first settles the poll's one owed write, the second can only be the
// door's, which ran: it is told carried out late.
TEST_F(AnsweredInTheOrderAsked, ACommandsPositiveBehindThePollsAlikeAnswerIsToldLate) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    SCOPED_TRACE(AdapterName(adapter));
    ClickTheDoorAfterThePoll(
        adapter, routinePoll, 1600, [this] { ecu->silent = true; }, [] {});
    if (HasFatalFailure()) return;
    RunUntil([&] { return clock.TickCount() - *pollWrittenAt >= 12000; }, 13000, 10);
    EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{doorOpen}) << ecu->Story();
    ecu->DeliverMessage(Positive(routinePoll));
    clock.AdvanceMs(30);
    ecu->DeliverMessage(Positive(doorRequest));
    ecu->silent = false;
    RunUntil([] { return false; }, 8000, 10);
    EXPECT_EQ(ecu->Heard(doorRequest), 1u) << ecu->Story();
    EXPECT_EQ(ToldOf(DoorItem), (std::vector<std::string>{doorOpen, doorLate})) << ecu->Story();
    ecu->requestHeard = nullptr;
    EndCase();
  }
}

// The driver's door met by silence at its write and at what follows it (on the K-line its repeat,
// through the PLN adapter a start request, which ends it); the ECU's refusal of its first write
// (7F 31 22) comes 6.6 s after it, in the turn of a later request, and no press takes it: the
// door's is the earliest write of its service owed, so it settles it. "All doors", pressed then, is
// answered "response pending" and then its positive: carried out, told nothing.
TEST_F(AnsweredInTheOrderAsked, ARefusalNoPressTookSettlesTheOneWriteOfItsService) {
 for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
  SCOPED_TRACE(AdapterName(adapter));
  Start(adapter);
  if (HasFatalFailure()) return;
  atWrite[doorRequest] = [this](std::size_t write) {
    if (write == 1) {
      ecu->commandsToRefuse = 1;
      ecu->answerDelays[doorRequest] = 6600;
    } else {
      ecu->commandAnswersToLose = 1;
    }
  };
  atWrite[allDoors] = [this](std::size_t) { ecu->answerDelays.erase(doorRequest); };
  std::optional<std::uint32_t> refusedAt;
  ecu->answerArrived = [&](const Bytes& request, bool positive) {
    if (request == doorRequest && !positive && !refusedAt) refusedAt = clock.TickCount();
  };
  Press(DoorItem);
  RunUntil([&] { return refusedAt.has_value(); }, 8000, 1);
  ASSERT_TRUE(refusedAt.has_value()) << ecu->Story();
  const bool kLine = adapter == AdapterKind::KLine;
  ASSERT_EQ(Writes(doorRequest), kLine ? 2u : 1u) << ecu->Story();
  ecu->answerArrived = nullptr;
  ecu->pendingNextCommandMs = 1500;
  Press(allDoorsItem);
  RunUntil([] { return false; }, 8000, 10);
  EXPECT_EQ(Writes(allDoors), 1u) << ecu->Story();
  EXPECT_EQ(ToldOf(allDoorsItem), std::vector<std::string>{}) << ecu->Story();
  EXPECT_EQ(ToldOf(DoorItem),
            std::vector<std::string>{kLine ? SilentOpen(DoorItem) : Unanswered(DoorItem)})
      << ecu->Story();
  Finish();
 }
}

// On the K-line: the driver's door met by silence at its write and at its repeat; then the polls
// written after it are answered in their place, once each. Each of those answers can only be its
// poll's, so the ECU has answered, or dropped, the door's writes before them: the right turn
// signal, clicked 0.3 s into the polls, refused 0.3 s after its write, has its own refusal. It is
// told refused with the ECU's reason and repeated, never that it may have been carried out.
TEST_F(AnsweredInTheOrderAsked, ARefusalOfTheCommandInFlightIsItsOwnOnceEarlierWritesArePassed) {
  Start(AdapterKind::KLine);
  if (HasFatalFailure()) return;
  atWrite[doorRequest] = [this](std::size_t) { ecu->commandAnswersToLose = 1; };
  atWrite[signalRequest] = [this](std::size_t) {
    ecu->commandsToRefuse = 1;
    ecu->answerDelays[signalRequest] = 300;
  };
  Press(DoorItem);
  RunUntil([&] { return !ToldOf(DoorItem).empty(); }, 8000, 1);
  ASSERT_EQ(ToldOf(DoorItem), std::vector<std::string>{SilentOpen(DoorItem)}) << ecu->Story();
  ASSERT_EQ(Writes(doorRequest), 2u) << ecu->Story();
  clock.AdvanceMs(300);
  Press(SignalItem);
  RunUntil([] { return false; }, 8000, 10);
  EXPECT_EQ(ToldOf(SignalItem),
            std::vector<std::string>{"ЭБУ отклонил команду: " + Naming(SignalItem) +
                                     ": условия не выполнены"})
      << ecu->Story();
  EXPECT_EQ(Writes(signalRequest), 2u) << "repeated after its refusal" << ecu->Story();
  Finish();
}

// The driver's door (A) and then the rear door (B), clicked 0-3.4 s after A's first write, every
// 400 ms, so that B takes A's repeat slot, the send wait after A's answer, or a slot of the polls;
// the ECU answering in the order asked, A in its time (2.8 s after its write) or its first write
// dropped, B slower than the answer time-out (3.3 s) or its first write dropped. What each door is
// told is held against what the ECU sent: B is written once wherever an earlier write was still
// owed its answer at B's write (it may be repeated only where nothing was, as after any silence of
// its own); a door whose positive reached the tester is never left told only that the ECU did not
// answer, nor one told nothing; a door whose positive never came is never told carried out.
TEST_F(AnsweredInTheOrderAsked, EachWordSaysWhatTheEcuSentForTwoDoorsAtEveryPhase) {
  enum class Drop { None, AsFirst, BsFirst };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const Drop drop : {Drop::None, Drop::AsFirst, Drop::BsFirst}) {
      for (std::uint32_t clickMs = 0; clickMs <= 3400; clickMs += 400) {
        SCOPED_TRACE(std::string(AdapterName(adapter)) + ", B clicked " +
                     std::to_string(clickMs) + " ms after A's write" +
                     (drop == Drop::AsFirst   ? ", A's first write dropped"
                      : drop == Drop::BsFirst ? ", B's first write dropped"
                                              : ""));
        Start(adapter);
        if (HasFatalFailure()) return;
        atWrite[doorRequest] = [this, drop](std::size_t write) {
          if (drop == Drop::AsFirst && write == 1) ecu->commandAnswersToLose = 1;
          ecu->answerDelays[doorRequest] = 2800;
        };
        // Whether a write before B's first was still owed its answer then (lost ones for ever).
        std::size_t answers = 0;
        const std::size_t heardBefore = ecu->heard.size();
        std::optional<bool> owedAtBsWrite;
        atWrite[rearRequest] = [&, drop](std::size_t write) {
          if (write == 1) owedAtBsWrite = ecu->heard.size() - 1 - heardBefore > answers;
          if (drop == Drop::BsFirst && write == 1) ecu->commandAnswersToLose = 1;
          ecu->answerDelays[rearRequest] = 3300;
        };
        std::map<Bytes, std::size_t> positives;
        ecu->answerArrived = [&](const Bytes& request, bool positive) {
          ++answers;
          if (positive) ++positives[request];
        };
        Press(DoorItem);
        WaitForWrite(doorRequest, 1);
        if (HasFatalFailure()) return;
        clock.AdvanceMs(clickMs);
        Press(RearItem);
        RunUntil([] { return false; }, 20000, 10);
        if (owedAtBsWrite.value_or(false)) {
          EXPECT_EQ(Writes(rearRequest), 1u) << "written again behind an owed write" << ecu->Story();
        }
        for (const auto& [item, request] :
             {std::pair<std::string, Bytes>{DoorItem, doorRequest}, {RearItem, rearRequest}}) {
          const std::vector<std::string> told = ToldOf(item);
          const bool cameBack = positives[request] > 0;
          if (Writes(request) == 0) continue;  // (not written: told why, whatever the ECU did)
          if (cameBack) {
            EXPECT_TRUE(told.empty() || told.back() == Late(item) ||
                        told.back().find("могла быть выполнена") != std::string::npos)
                << item << ": " << (told.empty() ? "" : told.back()) << ecu->Story();
          } else {
            EXPECT_FALSE(told.empty()) << item << ecu->Story();
            EXPECT_EQ(std::count(told.begin(), told.end(), Late(item)), 0) << item << ecu->Story();
          }
        }
        EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
        ecu->answerArrived = nullptr;
        Finish();
      }
    }
  }
}

// The sequence's poll of routine 10 is refused slowly: 7F 31 22 comes 3.6 s after its write, past
// its answer time-out. The driver's door, clicked 1.6 s into the poll's flight, is written in the
// poll's repeat slot, so the refusal reaches the tester some 0.4 s into the door's flight. The ECU
// answers in the order asked, so the refusal is the poll's (the earliest write of its service
// still owed), and the door's own positive, 0.3-2 s after its write, comes behind it: the door is
// carried out by its own answer, written once, and nothing is told of it.
TEST_F(AnsweredInTheOrderAsked, APollsSlowRefusalInTheDoorsFlightLeavesTheDoorItsOwnPositive) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const std::uint32_t positiveMs : {300u, 700u, 1200u, 2000u}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", the door's positive " +
                   std::to_string(positiveMs) + " ms after its write");
      Start(adapter);
      if (HasFatalFailure()) return;
      std::optional<std::uint32_t> pollAt;
      atWrite[routinePoll] = [&](std::size_t) {
        if (!pollAt) {
          pollAt = clock.TickCount();
          ecu->commandsToRefuse = 1;  // (the routine counts among the steered ECU's commands)
          ecu->answerDelays[routinePoll] = 3600;
        } else {
          ecu->answerDelays.erase(routinePoll);
        }
      };
      atWrite[doorRequest] = [this, positiveMs](std::size_t) {
        ecu->answerDelays[doorRequest] = positiveMs;
      };
      std::optional<std::uint32_t> refusedAt;
      ecu->answerArrived = [&](const Bytes& request, bool positive) {
        if (request == routinePoll && !positive && !refusedAt) refusedAt = clock.TickCount();
      };
      RunUntil([&] { return pollAt.has_value(); }, 6000, 1);
      ASSERT_TRUE(pollAt.has_value()) << ecu->Story();
      clock.AdvanceMs(1600);
      Press(DoorItem);
      WaitForWrite(doorRequest, 1);
      if (HasFatalFailure()) return;
      RunUntil([] { return false; }, 10000, 10);
      const std::uint32_t doorAt = writtenAt[doorRequest].front();
      ASSERT_LE(doorAt - *pollAt, 3300u) << "written in the poll's repeat slot" << ecu->Story();
      ASSERT_TRUE(refusedAt.has_value()) << ecu->Story();
      ASSERT_GT(*refusedAt, doorAt) << ecu->Story();
      ASSERT_LT(*refusedAt - doorAt, 500u) << "the refusal early in the door's flight"
                                           << ecu->Story();
      EXPECT_EQ(Writes(doorRequest), 1u) << "the driver's door motor runs twice" << ecu->Story();
      EXPECT_EQ(ToldOf(DoorItem), std::vector<std::string>{}) << ecu->Story();
      ecu->answerArrived = nullptr;
      Finish();
    }
  }
}

// Three doors pressed one after another, each clicked 1.5 s into the flight of the one before and
// written in its repeat slot: the driver's door (A), the rear door (B), the passengers' doors (C).
// The ECU, slower than the answer time-out, answers in the order asked: A's positive 4 s after its
// write, in B's flight, B's 4 s after its own, in C's flight; C it ignores (never answers it), or
// answers 3.5 s after its write, past C's time-out. Each positive goes to the earliest write still
// owed that it can answer: A's is named once B's own has come, so A ends told carried out late.
// With C answered, B's is named once C's has come, and all three end told late; with C ignored,
// B's positive may as well be C's (B dropped), so B and C are left told only that the ECU may have
// carried them out (never nothing, never late). No door is written twice.
TEST_F(AnsweredInTheOrderAsked, ThreeDoorsEachInTheRepeatSlotOfTheOneBeforeAreToldWhatTheEcuDid) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const bool cIgnored : {true, false}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) +
                   (cIgnored ? ", C ignored" : ", C answered after its time-out"));
      Start(adapter);
      if (HasFatalFailure()) return;
      atWrite[doorRequest] = [this](std::size_t) { ecu->answerDelays[doorRequest] = 4000; };
      atWrite[rearRequest] = [this](std::size_t) { ecu->answerDelays[rearRequest] = 4000; };
      atWrite[passengers] = [this, cIgnored](std::size_t) {
        if (cIgnored) {
          ecu->commandAnswersToLose = 1;
        } else {
          ecu->answerDelays[passengers] = 3500;
        }
      };
      PressOneThenAnother(DoorItem, doorRequest, 1500, RearItem, rearRequest);
      if (HasFatalFailure()) return;
      clock.AdvanceMs(1500);
      Press(passengersItem);
      WaitForWrite(passengers, 1);
      if (HasFatalFailure()) return;
      // Each written at the answer time-out of the one before (3 s and the 200-ms wait).
      ASSERT_LE(writtenAt[rearRequest].front() - writtenAt[doorRequest].front(), 3300u);
      ASSERT_LE(writtenAt[passengers].front() - writtenAt[rearRequest].front(), 3300u);
      // (Past the 35.5 s in which an answer of C could still come.)
      RunUntil([] { return false; }, 45000, 10);
      for (const auto& [item, request] :
           {std::pair<std::string, Bytes>{DoorItem, doorRequest}, {RearItem, rearRequest},
            {passengersItem, passengers}}) {
        EXPECT_EQ(Writes(request), 1u) << item << ": its motor runs twice" << ecu->Story();
      }
      for (const std::string& item : {std::string(DoorItem), std::string(RearItem)}) {
        const std::vector<std::string> told = ToldOf(item);
        // With C ignored, B's positive is B's or C's (B dropped): the tester cannot tell, so B is
        // left hedged, never told carried out for a positive that may have been another's.
        if (cIgnored && item == RearItem) {
          EXPECT_TRUE(!told.empty() && told.back() == Maybe(item))
              << item << ": " << (told.empty() ? "told nothing" : told.back()) << ecu->Story();
          EXPECT_EQ(std::count(told.begin(), told.end(), Late(item)), 0) << item << ecu->Story();
          continue;
        }
        EXPECT_TRUE(!told.empty() && told.back() == Late(item))
            << item << ": " << (told.empty() ? "told nothing" : told.back()) << ecu->Story();
        EXPECT_EQ(std::count(told.begin(), told.end(), Late(item)), 1) << item << ecu->Story();
      }
      const std::vector<std::string> toldC = ToldOf(passengersItem);
      EXPECT_FALSE(toldC.empty()) << "C told nothing" << ecu->Story();
      if (cIgnored) {
        for (const std::string& text : toldC) {
          EXPECT_TRUE(text == Maybe(passengersItem) || text == SilentOpen(passengersItem))
              << text << ecu->Story();
        }
      } else {
        EXPECT_TRUE(!toldC.empty() && toldC.back() == Late(passengersItem))
            << (toldC.empty() ? "told nothing" : toldC.back()) << ecu->Story();
      }
      Finish();
    }
  }
}

// The passengers' doors (P) pressed three times and the driver's door (D) between them: P, D, P,
// D, P, each clicked 1.5 s into the flight of the one before and written in its repeat slot. The
// ECU drops every write of D, and answers each of P 3.5 or 4.5 s after its write (past its
// time-out, in the next door's flight), in the order asked. D never moved: neither press of it is
// ever told carried out, late or in silence (a press told nothing was carried out), and each
// passengers' press moves once.
TEST_F(AnsweredInTheOrderAsked, ADoorTheEcuDropsBetweenThePassengersDoorsIsNeverToldCarriedOut) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const std::uint32_t passengersMs : {3500u, 4500u}) {
      SCOPED_TRACE(std::string(AdapterName(adapter)) + ", the passengers' doors answered " +
                   std::to_string(passengersMs) + " ms after each write");
      Start(adapter);
      if (HasFatalFailure()) return;
      atWrite[doorRequest] = [this](std::size_t) { ecu->commandAnswersToLose = 1; };
      atWrite[passengers] = [this, passengersMs](std::size_t) {
        ecu->answerDelays[passengers] = passengersMs;
      };
      PressOneThenAnother(passengersItem, passengers, 1500, DoorItem, doorRequest);
      if (HasFatalFailure()) return;
      for (const auto& [item, request, writes] :
           {std::tuple<std::string, Bytes, std::size_t>{passengersItem, passengers, 2},
            {DoorItem, doorRequest, 2},
            {passengersItem, passengers, 3}}) {
        clock.AdvanceMs(1500);
        Press(item);
        WaitForWrite(request, writes);
        if (HasFatalFailure()) return;
      }
      RunUntil([] { return false; }, 45000, 10);
      EXPECT_EQ(Writes(passengers), 3u) << ecu->Story();
      EXPECT_EQ(Writes(doorRequest), 2u) << ecu->Story();
      const std::vector<std::string> told = ToldOf(DoorItem);
      for (const std::string& text : told) {
        EXPECT_NE(text, Late(DoorItem)) << ecu->Story();
      }
      EXPECT_GE(told.size(), 2u) << "a press of the door the ECU dropped told nothing"
                                 << ecu->Story();
      Finish();
    }
  }
}

// The driver's door (D), refused by the ECU 3.3 or 6.1 s after its write (past its time-out), and
// the passengers' doors (P), clicked 1.5 s into D's flight and written in its repeat slot, so that
// the refusal comes in P's flight. P's positive, behind the refusal in the order asked, reaches the
// tester 30 or 150 ms after P's own time-out, in the wait before the next write. The refusal is
// D's, the positive P's: D is never told carried out, and P ends carried out (told late, or told
// nothing) and written once.
TEST_F(AnsweredInTheOrderAsked, ARefusedDoorIsNeverToldCarriedOutByTheNextDoorsLatePositive) {
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const std::uint32_t refusalMs : {3300u, 6100u}) {
      for (const std::uint32_t afterTimeOutMs : {30u, 150u}) {
        SCOPED_TRACE(std::string(AdapterName(adapter)) + ", the driver's door refused " +
                     std::to_string(refusalMs) + " ms after its write, the passengers' positive " +
                     std::to_string(afterTimeOutMs) + " ms after their time-out");
        Start(adapter);
        if (HasFatalFailure()) return;
        atWrite[doorRequest] = [this, refusalMs](std::size_t) {
          ecu->commandsToRefuse = 1;
          ecu->answerDelays[doorRequest] = refusalMs;
        };
        // (Delivered below, at the moment the case needs.)
        atWrite[passengers] = [this](std::size_t) { ecu->commandAnswersToLose = 1; };
        PressOneThenAnother(DoorItem, doorRequest, 1500, passengersItem, passengers);
        if (HasFatalFailure()) return;
        const std::uint32_t passengersAt = writtenAt[passengers].front();
        ASSERT_LE(passengersAt - writtenAt[doorRequest].front(), 3300u) << ecu->Story();
        RunUntil([&] { return clock.TickCount() - passengersAt >= 3000 + afterTimeOutMs; }, 4000,
                 1);
        ecu->DeliverMessage(Positive(passengers));
        RunUntil([] { return false; }, 10000, 10);
        for (const std::string& text : ToldOf(DoorItem)) {
          EXPECT_NE(text, Late(DoorItem)) << ecu->Story();
        }
        const std::vector<std::string> told = ToldOf(passengersItem);
        EXPECT_TRUE(told.empty() || told.back() == Late(passengersItem))
            << (told.empty() ? "" : told.back()) << ecu->Story();
        EXPECT_EQ(Writes(passengers), 1u) << ecu->Story();
        Finish();
      }
    }
  }
}

// On the K-line, the list's first row read from the routine's answer: the block poll 21 35 is
// answered 6.5 s after its write; the driver's door, clicked 1 s into its flight and written in
// its repeat slot, is met by silence while 21 35 is owed, and told that its outcome is open. The
// routine poll that keeps the link up goes next; in its flight come 21 35's answer, the door's
// positive (0.2-2.5 s into it) and right behind it the poll's own, alike. By the order the first
// positive is the door's, its write the earliest owed that the answer fits: the door is told
// carried out late, and written once.
TEST_F(AnsweredInTheOrderAsked, APositiveInTheRoutinePollsTurnGoesToTheDoorsEarlierWrite) {
  const Bytes blockPoll = {0x21, 0x35};
  for (const std::uint32_t intoPollMs : {200u, 1000u, 2500u}) {
    SCOPED_TRACE("the door's positive " + std::to_string(intoPollMs) +
                 " ms into the routine poll's flight");
    StartWithTheRoutineFirst(AdapterKind::KLine);
    if (HasFatalFailure()) return;
    std::optional<std::uint32_t> blockAt;
    atWrite[blockPoll] = [&](std::size_t) {
      if (!blockAt) {
        blockAt = clock.TickCount();
        ecu->answerDelays[blockPoll] = 6500;
      } else {
        ecu->answerDelays.erase(blockPoll);
      }
    };
    atWrite[doorRequest] = [this, intoPollMs](std::size_t) {
      ecu->answerDelays[doorRequest] = 3200 + intoPollMs;
    };
    std::optional<std::uint32_t> doorAnsweredAt;
    ecu->answerArrived = [&](const Bytes& request, bool positive) {
      if (request == doorRequest && positive && !doorAnsweredAt) doorAnsweredAt = clock.TickCount();
    };
    RunUntil([&] { return blockAt.has_value(); }, 6000, 1);
    ASSERT_TRUE(blockAt.has_value()) << ecu->Story();
    clock.AdvanceMs(1000);
    Press(DoorItem);
    WaitForWrite(doorRequest, 1);
    if (HasFatalFailure()) return;
    const std::size_t doorHeard = ecu->heard.size() - 1;
    RunUntil([] { return false; }, 12000, 10);
    ASSERT_GT(ecu->heard.size(), doorHeard + 1) << ecu->Story();
    ASSERT_EQ(ecu->heard[doorHeard + 1], routinePoll) << "the routine poll next" << ecu->Story();
    const std::vector<std::uint32_t>& polls = writtenAt[routinePoll];
    const auto poll = std::find_if(polls.begin(), polls.end(), [&](std::uint32_t at) {
      return at > writtenAt[doorRequest].front();
    });
    ASSERT_NE(poll, polls.end()) << ecu->Story();
    const std::uint32_t pollAt = *poll;
    ASSERT_TRUE(doorAnsweredAt.has_value()) << ecu->Story();
    ASSERT_GT(*doorAnsweredAt, pollAt) << ecu->Story();
    ASSERT_LT(*doorAnsweredAt - pollAt, 3000u) << "in the routine poll's flight" << ecu->Story();
    EXPECT_EQ(Writes(doorRequest), 1u) << ecu->Story();
    EXPECT_EQ(ToldOf(DoorItem), (std::vector<std::string>{doorOpen, doorLate})) << ecu->Story();
    ecu->answerArrived = nullptr;
    Finish();
  }
}

// On the K-line, the list's first row read from the routine's answer: the driver's door (D),
// written in the repeat slot of a block poll 21 35 answered 6.5 s late, is met by silence and told
// that its outcome is open; the routine poll (R) goes next and is met by silence too, and the rear
// door (B), clicked 0.6 s into R's flight, is written in R's repeat slot. In B's flight, 0.3 or
// 1.5 s in, comes D's positive: alike for D's owed write and for R's, which is later. The order
// gives it to the earlier, D's, told carried out late; R's answer follows it, and then B's own in
// its time, or none (B dropped). B is told nothing where its answer came, and otherwise never told
// that it was carried out.
TEST_F(AnsweredInTheOrderAsked, APositiveAlikeForADoorAndALaterPollGoesToTheDoorInACommandsTurn) {
  const Bytes blockPoll = {0x21, 0x35};
  for (const std::uint32_t intoBMs : {300u, 1500u}) {
    for (const bool bDropped : {false, true}) {
      SCOPED_TRACE("the driver's door's positive " + std::to_string(intoBMs) +
                   " ms into the rear door's flight" + (bDropped ? ", the rear door dropped" : ""));
      StartWithTheRoutineFirst(AdapterKind::KLine);
      if (HasFatalFailure()) return;
      std::optional<std::uint32_t> blockAt;
      atWrite[blockPoll] = [&](std::size_t) {
        if (!blockAt) {
          blockAt = clock.TickCount();
          ecu->answerDelays[blockPoll] = 6500;
        } else {
          ecu->answerDelays.erase(blockPoll);
        }
      };
      // D at 3.2 s after 21 35, R at 6.4 s, B at 9.6 s: D's positive `intoBMs` into B's flight.
      atWrite[doorRequest] = [this, intoBMs](std::size_t) {
        ecu->answerDelays[doorRequest] = 6400 + intoBMs;
      };
      atWrite[rearRequest] = [this, bDropped](std::size_t) {
        if (bDropped) {
          ecu->commandAnswersToLose = 1;
        } else {
          ecu->answerDelays[rearRequest] = 2000;
        }
      };
      std::optional<std::uint32_t> doorAnsweredAt;
      ecu->answerArrived = [&](const Bytes& request, bool positive) {
        if (request == doorRequest && positive && !doorAnsweredAt) {
          doorAnsweredAt = clock.TickCount();
        }
      };
      RunUntil([&] { return blockAt.has_value(); }, 6000, 1);
      ASSERT_TRUE(blockAt.has_value()) << ecu->Story();
      clock.AdvanceMs(1000);
      Press(DoorItem);
      WaitForWrite(doorRequest, 1);
      if (HasFatalFailure()) return;
      const std::size_t doorHeard = ecu->heard.size() - 1;
      RunUntil([&] { return ecu->heard.size() > doorHeard + 1; }, 4000, 1);
      ASSERT_GT(ecu->heard.size(), doorHeard + 1) << ecu->Story();
      ASSERT_EQ(ecu->heard[doorHeard + 1], routinePoll) << "the routine poll next" << ecu->Story();
      clock.AdvanceMs(600);
      Press(RearItem);
      WaitForWrite(rearRequest, 1);
      if (HasFatalFailure()) return;
      ASSERT_EQ(ecu->heard[doorHeard + 2], rearRequest) << "in R's repeat slot" << ecu->Story();
      const std::uint32_t rearAt = writtenAt[rearRequest].front();
      RunUntil([] { return false; }, 15000, 10);
      ASSERT_TRUE(doorAnsweredAt.has_value()) << ecu->Story();
      ASSERT_GT(*doorAnsweredAt, rearAt) << ecu->Story();
      ASSERT_LT(*doorAnsweredAt - rearAt, 3000u) << "in the rear door's flight" << ecu->Story();
      EXPECT_EQ(Writes(doorRequest), 1u) << ecu->Story();
      EXPECT_EQ(ToldOf(DoorItem), (std::vector<std::string>{doorOpen, doorLate})) << ecu->Story();
      const std::vector<std::string> toldB = ToldOf(RearItem);
      if (bDropped) {
        EXPECT_FALSE(toldB.empty()) << "the dropped rear door told nothing" << ecu->Story();
        EXPECT_EQ(std::count(toldB.begin(), toldB.end(), Late(RearItem)), 0) << ecu->Story();
      } else {
        EXPECT_EQ(toldB, std::vector<std::string>{}) << ecu->Story();
        EXPECT_EQ(Writes(rearRequest), 1u) << ecu->Story();
      }
      ecu->answerArrived = nullptr;
      Finish();
    }
  }
}

// The driver's door (A), then the rear door (B), clicked 0-3.4 s after A's first write, every
// 400 ms, then the passengers' doors (C), clicked 1.5 s after B's write: B takes A's repeat slot,
// the send wait after A's answer or a slot of the polls, and C one of B's. The ECU answers in the
// order asked: A in its time (2.8 s after its write) or slower than the answer time-out (4 s), B
// and C slower too (3.3 and 3.6 s), with none dropped, or A's or B's first write dropped. What each
// door is told is held against what the ECU sent. A door whose positive reached the tester while
// no write alike before it was still owed (unanswered, and not passed by a poll answered in its
// place) ends told carried out late, or told nothing: never in words that leave its outcome open.
// "ЭБУ не ответил на команду" is said of a door only where no write before its own was owed at its
// answer time-out. A door whose positive never came is never told carried out, late or by saying
// nothing.
TEST_F(AnsweredInTheOrderAsked, EachWordSaysWhatTheEcuSentForThreeDoorsAtEveryPhase) {
  enum class Drop { None, AsFirst, BsFirst };
  // A write the ECU heard since the case began, and when its answer reached the tester.
  struct Heard {
    Bytes request;
    std::uint32_t atMs = 0;
    std::optional<std::uint32_t> answeredAtMs;
    bool positive = false;
  };
  const std::vector<std::pair<std::string, Bytes>> doors = {
      {DoorItem, doorRequest}, {RearItem, rearRequest}, {passengersItem, passengers}};
  const auto run = [&](AdapterKind adapter, Drop drop, std::uint32_t aMs, std::uint32_t clickMs) {
    SCOPED_TRACE(std::string(AdapterName(adapter)) + ", A answered " + std::to_string(aMs) +
                 " ms after its write, B clicked " + std::to_string(clickMs) +
                 " ms after A's write" +
                 (drop == Drop::AsFirst   ? ", A's first write dropped"
                  : drop == Drop::BsFirst ? ", B's first write dropped"
                                          : ""));
    Start(adapter);
    if (HasFatalFailure()) return;
    std::vector<Heard> writes;
    const std::size_t heardBefore = ecu->heard.size();
    ecu->requestHeard = [&, counted = ecu->requestHeard](const Bytes& data) {
      writes.push_back({data, clock.TickCount(), std::nullopt, false});
      counted(data);
    };
    ecu->answerArrived = [&](const Bytes&, bool positive) {
      const std::optional<std::size_t> index = ecu->ArrivedIndex();
      if (!index || *index < heardBefore || *index - heardBefore >= writes.size()) return;
      Heard& write = writes[*index - heardBefore];
      if (!write.answeredAtMs) {
        write.answeredAtMs = clock.TickCount();
        write.positive = positive;
      }
    };
    atWrite[doorRequest] = [this, drop, aMs](std::size_t write) {
      if (drop == Drop::AsFirst && write == 1) ecu->commandAnswersToLose = 1;
      ecu->answerDelays[doorRequest] = aMs;
    };
    atWrite[rearRequest] = [this, drop](std::size_t write) {
      if (drop == Drop::BsFirst && write == 1) ecu->commandAnswersToLose = 1;
      ecu->answerDelays[rearRequest] = 3300;
    };
    atWrite[passengers] = [this](std::size_t) { ecu->answerDelays[passengers] = 3600; };
    Press(DoorItem);
    WaitForWrite(doorRequest, 1);
    if (HasFatalFailure()) return;
    clock.AdvanceMs(clickMs);
    Press(RearItem);
    RunUntil([&] { return Writes(rearRequest) > 0; }, 6000, 1);
    if (Writes(rearRequest) > 0) clock.AdvanceMs(1500);
    Press(passengersItem);
    // (Past the 35.5 s in which a late answer could still come, and anything held for it.)
    RunUntil([] { return false; }, 40000, 10);

    // Whether the write at `j` was passed by `atMs`: a write after it and before `k`, of a request
    // whose answer reads unlike the doors', had its answer in its place (within its time, before
    // the next write) by then, so the ECU was done with the one at `j`.
    const auto passed = [&](std::size_t j, std::size_t k, std::uint32_t atMs) {
      for (std::size_t i = j + 1; i < k; ++i) {
        const Heard& write = writes[i];
        if (Routine10(write.request) || !write.answeredAtMs || *write.answeredAtMs > atMs) continue;
        const std::uint32_t next = i + 1 < writes.size() ? writes[i + 1].atMs : atMs + 1;
        if (*write.answeredAtMs < std::min(write.atMs + 3000, next)) return true;
      }
      return false;
    };
    // Whether a write before the one at `k` (only those alike with it, of another request, or any)
    // was still owed at `atMs`: heard within the 35.5 s its answer can take, unanswered, and not
    // passed.
    const auto owedBefore = [&](std::size_t k, std::uint32_t atMs, bool alikeOnly) {
      for (std::size_t j = 0; j < k; ++j) {
        const Heard& write = writes[j];
        if (alikeOnly && (!Routine10(write.request) || write.request == writes[k].request)) {
          continue;
        }
        if (atMs - write.atMs > 35500) continue;
        if (write.answeredAtMs && *write.answeredAtMs <= atMs) continue;
        if (!passed(j, k, atMs)) return true;
      }
      return false;
    };
    for (const auto& door : doors) {
      // (Named apart rather than bound, so that a lambda below may capture them.)
      const std::string& item = door.first;
      const Bytes& request = door.second;
      if (Writes(request) == 0) continue;  // (not written: told why, whatever the ECU did)
      const std::vector<std::string> told = ToldOf(item);
      // The door's write whose positive reached the tester first, if any did.
      std::optional<std::size_t> carried;
      for (std::size_t k = 0; k < writes.size(); ++k) {
        if (writes[k].request == request && writes[k].positive &&
            (!carried || *writes[k].answeredAtMs < *writes[*carried].answeredAtMs)) {
          carried = k;
        }
      }
      if (carried) {
        if (!owedBefore(*carried, *writes[*carried].answeredAtMs, true)) {
          EXPECT_TRUE(told.empty() || told.back() == Late(item))
              << item << ": " << (told.empty() ? "" : told.back()) << ecu->Story();
        }
      } else {
        EXPECT_FALSE(told.empty()) << item << ": never carried out, told nothing" << ecu->Story();
        EXPECT_EQ(std::count(told.begin(), told.end(), Late(item)), 0) << item << ecu->Story();
      }
      if (std::count(told.begin(), told.end(), Unanswered(item)) > 0) {
        const std::size_t first = static_cast<std::size_t>(
            std::find_if(writes.begin(), writes.end(),
                         [&](const Heard& write) { return write.request == request; }) -
            writes.begin());
        EXPECT_FALSE(owedBefore(first, writes[first].atMs + 3000, false))
            << item << ": told unanswered while an earlier write was owed" << ecu->Story();
      }
    }
    EXPECT_EQ(program->Engine().State().PendingPress(), nullptr) << ecu->Story();
    ecu->answerArrived = nullptr;
    Finish();
  };
  for (const AdapterKind adapter : {AdapterKind::KLine, AdapterKind::Pln}) {
    for (const Drop drop : {Drop::None, Drop::AsFirst, Drop::BsFirst}) {
      for (const std::uint32_t aMs : {2800u, 4000u}) {
        for (std::uint32_t clickMs = 0; clickMs <= 3400; clickMs += 400) {
          run(adapter, drop, aMs, clickMs);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kovir
