// The demo as `make demo` runs it, offscreen: the demo program folder made by the build, ecusim
// with the demo's script, and the main window on the K-line adapter. Pressing start must give
// a session whose list shows values that change.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_data_files.h"
#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/trouble_codes_panel.h"
#include "diagnostics/ui/window_test_options.h"
#include "diagnostics/views/analysis_table.h"
#include "platform/cp1251.h"
#include "recording_analyser/ui/recording_analyser_window.h"
#include "session_analyser/sample_range_analysis.h"
#include "session_analyser/sample_table.h"
#include "session_analyser/ui/session_analyser_window.h"
#include "testing/ecusim/kline_ecu_simulator.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/ecusim_child.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ProcessEventsUntil;
using kovir::testing::TempFolder;

// A copy of the demo folder with ecusim's terminal as the port, as run-demo.sh sets it up.
DiagnosticsWindowOptions InstallDemo(const TempFolder& home, const std::string& port,
                          std::vector<std::string>& messages) {
  std::filesystem::copy(KOVIR_DEMO_FOLDER, home.Path(),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_BLOK=100\r\nTYPE_USER_BLOK=0\r\nTYPE_ADAPTER=0\r\n"
                              "COM_NAME=" + port + "\r\n");
  DiagnosticsWindowOptions options;
  options.programFolder = home.Path();
  options.settingsStoreFile = home / "config/kovir/registry.ini";
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  return options;
}

// The options of an analyser window whose "Открыть" takes `file`.
template <typename Options>
Options OpeningOptions(const TempFolder& folder, const std::filesystem::path& file,
                       std::function<void(const std::string&)> showMessage) {
  Options options;
  options.programFolder = folder.Path();
  options.openDialog = [file](QWidget*) { return file.string(); };
  options.showMessage = std::move(showMessage);
  return options;
}

// The list's shown values by parameter name.
std::map<std::string, std::string> ListValues(const DiagnosticsWindow& form1) {
  std::map<std::string, std::string> values;
  for (int row = 1; row < form1.listView_->StringGrid1->rowCount(); ++row) {
    const QTableWidgetItem* name = form1.listView_->StringGrid1->item(row, 0);
    const QTableWidgetItem* value = form1.listView_->StringGrid1->item(row, 1);
    if (name != nullptr && value != nullptr) {
      values[name->text().toStdString()] = value->text().toStdString();
    }
  }
  return values;
}

TEST(DemoFolder, RowsAreNamedWhereTheirMeaningIsKnownAndTheRestByNumber) {
  const EcuDataFiles files = ReadEcuDataFiles(KOVIR_DEMO_FOLDER, 100, 0);
  ASSERT_EQ(files.params.size(), 88u) << "the parameter count of ECU type 100";
  EXPECT_TRUE(files.warnings.empty());
  struct Case {
    std::size_t row;
    std::string name;
    std::string code;
    std::string request;
  };
  for (const Case& c : {Case{0, "Температура охлаждающей жидкости, °С", "TOG", "2101"},
                        Case{3, "Обороты двигателя, об/мин", "FREQ", "2101"},
                        Case{10, "Напряжение в бортовой сети, В", "UBAT", "2101"},
                        Case{16, "Путевой расход топлива, л/100км", "RTOP", "2101"},
                        Case{29, "Признак холостого хода", "PRIZHH", "2101"},
                        Case{5, "Параметр 5", "P5", "2101"},
                        Case{75, "Параметр 75", "P75", "2103"},
                        Case{87, "Параметр 87", "P87", "2103"}}) {
    EXPECT_EQ(files.params[c.row].name, c.name) << c.row;
    EXPECT_EQ(files.params[c.row].code, c.code) << c.row;
    EXPECT_EQ(files.params[c.row].request, c.request) << c.row;
  }
  EXPECT_EQ(files.params[31].displayKind, 1) << "a flag is shown as yes or no";
  EXPECT_EQ(files.params[29].displayKind, 1) << "the idle flag too";
  ASSERT_FALSE(files.dtcTexts.empty());
  EXPECT_EQ(files.dtcTexts.front().substr(0, 5), "0115 ");
}

// "АНАЛИЗ" ticks the rows the analysis takes its values from, and only those: every row of the
// demo has a short code of its own, so none stands for the analysis's unused (empty) keys.
TEST(DemoFolder, AnalysisTicksOnlyTheRowsItAnalyses) {
  EcuDataFiles files = ReadEcuDataFiles(KOVIR_DEMO_FOLDER, 100, 0);
  const auto count = static_cast<std::int32_t>(files.params.size());
  ASSERT_EQ(count, 88);
  ParamTable params;
  DtcTextTable texts;
  ApplyEcuDataFiles(std::move(files), texts, params);
  AnalysisTable table;
  DopLimitTable limits;
  EXPECT_EQ(BuildAnalysisTable(table, limits, params, count,
                               std::filesystem::path(KOVIR_DEMO_FOLDER) / "DATA_ECU/100.dop"),
            std::nullopt);
  SelectAnalysedParameters(params, count, table);
  std::vector<std::string> ticked;
  for (std::int32_t row = 0; row < count; ++row) {
    if (params[static_cast<std::size_t>(row)].selected) {
      ticked.push_back(params[static_cast<std::size_t>(row)].code);
    }
  }
  EXPECT_EQ(ticked, (std::vector<std::string>{"TOG", "DROS", "FREQ", "KKDV", "UOZ", "SPEED",
                                              "UBAT", "DLIV", "MAF", "PRIZHH"}));
}

// The demo as run-demo.sh starts it: ecusim with the demo's script, and the window's options on a
// copy of the demo folder.
class DemoSession : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(ecu.Terminal().empty()); }
  DiagnosticsWindowOptions Options() { return InstallDemo(home, ecu.Terminal(), messages); }
  // Stops the session; nothing was reported on the way.
  void Stop(DiagnosticsWindow& form1) {
    form1.ToolButton3Click();
    EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }));
    EXPECT_TRUE(messages.empty()) << messages.front();
  }

  kovir::testing::EcusimChild ecu{KOVIR_ECUSIM, {"--end-with-parent", KOVIR_DEMO_SCRIPT}, {}};
  TempFolder home;
  std::vector<std::string> messages;
};

TEST_F(DemoSession, StartGivesAListWhoseValuesChangeWithinFiveSeconds) {
  WindowWithProgram form1(Options());
  form1.show();
  EXPECT_TRUE(messages.empty()) << messages.front();

  const auto started = std::chrono::steady_clock::now();
  form1.ToolButton3Click();
  form1.modeMenu_->Key_ReadParametrsClick();
  // The battery's wave moves it every 1.5 s; the engine speed holds still while the engine idles.
  const std::string battery = "Напряжение в бортовой сети, В";
  auto shown = [&form1, &battery] {
    const auto values = ListValues(form1);
    const auto value = values.find(battery);
    return value != values.end() && !value->second.empty() && value->second != "- - -";
  };
  ASSERT_TRUE(ProcessEventsUntil(shown, 5000)) << "the battery voltage in the list";
  const std::map<std::string, std::string> first = ListValues(form1);
  const int left = 5000 - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - started)
                                               .count());
  EXPECT_TRUE(ProcessEventsUntil([&] { return ListValues(form1).at(battery) != first.at(battery); },
                                 std::max(left, 0)))
      << "the battery voltage stays at " << first.at(battery);

  // The charts follow the same values; a picture of them for people to look at.
  form1.parameterChoice_->Key_GraficClick();
  ProcessEventsUntil([&] { return form1.chartsView_->Charts().SeparateLine(3).size() >= 8; });
  kovir::testing::SaveSnapshot(form1, "demo-live-chart.png");
  Stop(form1);
}

// The demo's trouble codes with their texts: 0300 stays, 0562 comes after 15 s.
TEST_F(DemoSession, TroubleCodeComesBesideTheOneThatStays) {
  WindowWithProgram form1(Options());
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().NewData == 1; }));
  form1.modeMenu_->Key_ReadErrorsClick();
  const std::string stays =
      "MSA : 0300 Случайные или множественные пропуски воспламенения (демо)\n";
  const std::string comes = "A : 0562 Низкое напряжение бортовой сети (демо)\n";
  auto codes = [&form1] { return form1.troubleCodes_->Memo1->toPlainText().toStdString(); };
  EXPECT_TRUE(ProcessEventsUntil([&] { return codes() == stays; })) << codes();
  EXPECT_TRUE(ProcessEventsUntil([&] { return codes() == stays + comes; }, 30000)) << codes();
  Stop(form1);
}

// What a mechanic does next in the demo: a parameter recording saved as .apm and the tolerance
// analysis's samples saved as .akd; each opens in its analyser with the battery voltage moving
// (the engine speed holds still while the engine idles).
TEST_F(DemoSession, RecordingAndAnalysisFileOpenInTheAnalysers) {
  DiagnosticsWindowOptions options = Options();
  options.chooseSaveFile = [this](const SaveDialogSettings& dialog) {
    return home / (std::string("demo.") + dialog.defaultExtension);
  };
  WindowWithProgram form1(options);
  form1.show();
  form1.ToolButton3Click();
  form1.modeMenu_->Key_ReadParametrsClick();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().NewData == 1; }));
  form1.parameterChoice_->Key_DopuskiClick();
  ASSERT_TRUE(form1.analysisView_->CB_WriteAnaliz->isChecked()) << "\"Запись\" is ticked from the start";
  // The demo's limits give verdicts: the battery within them, the engine still cold.
  auto verdict = [&form1](const std::string& caption) {
    for (int row = 1; row < form1.analysisView_->StringGrid_HH_New->rowCount(); ++row) {
      const QTableWidgetItem* name = form1.analysisView_->StringGrid_HH_New->item(row, 0);
      const QTableWidgetItem* norm = form1.analysisView_->StringGrid_HH_New->item(row, 4);
      if (name != nullptr && norm != nullptr && name->text().toStdString() == caption) {
        return norm->text().toStdString();
      }
    }
    return std::string();
  };
  EXPECT_TRUE(ProcessEventsUntil([&] {
    return verdict("Напряжение в бортовой сети, В") == "Да" &&
           verdict("Температура охлаждающей жидкости, °С") == "Нет";
  })) << verdict("Напряжение в бортовой сети, В") << " "
      << verdict("Температура охлаждающей жидкости, °С");
  form1.N6->trigger();
  ASSERT_TRUE(
      ProcessEventsUntil([&] { return form1.Program().Recorder().Recording().RecordSampleCount >= 12; }));
  form1.N8->trigger();
  form1.apm1->trigger();
  form1.KeySaveAnalizClick();
  // The analysis polls the rows it analyses, and the demo's ECU gives each of them: nothing is
  // told about the demo's own data.
  Stop(form1);

  TempFolder analyserHome;
  std::vector<std::string> analyserMessages;
  auto collect = [&analyserMessages](const std::string& text) {
    analyserMessages.push_back(text);
  };
  recording_analyser::RecordingAnalyserWindow recordings(OpeningOptions<recording_analyser::RecordingAnalyserWindowOptions>(
      analyserHome, home / "demo.apm", collect));
  recordings.Button1Click();
  EXPECT_TRUE(analyserMessages.empty()) << analyserMessages.front();
  ASSERT_EQ(recordings.YOfX().ComboBox7->count(), 89);
  EXPECT_EQ(recordings.YOfX().ComboBox7->itemText(1).toStdString(),
            "Температура охлаждающей жидкости, °С");
  const auto& recorded = recordings.Loader().Data1();
  ASSERT_GE(recorded.LastRow(), 11);
  std::set<long double> voltages;  // column 00B: row 10, the battery voltage
  for (std::int32_t r = 0; r <= recorded.LastRow(); ++r) {
    voltages.insert(recorded.table.Value(static_cast<std::size_t>(r), 11));
  }
  EXPECT_GT(voltages.size(), 1u) << "the recorded battery voltage moves";

  session_analyser::SessionAnalyserWindow sessions(OpeningOptions<session_analyser::SessionAnalyserWindowOptions>(
      analyserHome, home / "demo.akd", collect));
  sessions.Button1Click();
  EXPECT_TRUE(analyserMessages.empty()) << analyserMessages.front();
  const auto& samples = sessions.Samples();
  ASSERT_GE(samples.LastSampleIndex(), 1);
  constexpr std::int32_t SpeedSlot = 2;
  constexpr std::int32_t BatterySlot = 1;
  // A sample waits until every analysed row was read since the one before, which here takes
  // more than one tick: the ticks between hold no sample.
  std::set<long double> analysedVoltages;
  std::int32_t sampled = 0;
  for (std::int32_t r = 0; r <= samples.LastSampleIndex(); ++r) {
    if (samples.Key(r, SpeedSlot).empty()) continue;
    ++sampled;
    EXPECT_EQ(samples.Key(r, SpeedSlot), "FREQ") << r;
    EXPECT_EQ(samples.Key(r, BatterySlot), "UBAT") << r;
    analysedVoltages.insert(samples.Value(r, BatterySlot));
  }
  EXPECT_GE(sampled, 2);
  EXPECT_GT(analysedVoltages.size(), 1u) << "the analysed battery voltage moves";
}

// The demo's script as script lines of what it answers `elapsed` after the ECU started: the
// moving bytes at their values then.
std::string DemoAnswersAt(const kovir::testing::EcuScript& script, std::chrono::milliseconds elapsed) {
  std::string lines;
  for (const auto& entry : kovir::testing::EcuScriptAnswersAt(script, elapsed)) {
    lines += HexBytes(entry.request) + " = " + HexBytes(entry.answer) + "\n";
  }
  return lines;
}

// The demo's analysis page over minutes of the session's own clock, the demo's ECU answering as
// ecusim does with its script (its moving bytes set four times a second): idle time grows within
// the first minute, while the cold engine idles; "ОТЧЕТ" stays disabled until the engine has
// idled warm for more than 60 s (from 160 s on, the analysis taking it to idle after 5 s), and is
// enabled during that first warm idling, on the sample where the warm idling passes 60 s.
TEST(DemoAnalysis, IdleTimeGrowsWithinAMinuteAndTheReportComesWithTheFirstWarmIdling) {
  TempFolder home;
  std::vector<std::string> messages;
  DiagnosticsWindowOptions options = InstallDemo(home, "", messages);
  std::ifstream in(KOVIR_DEMO_SCRIPT);
  std::stringstream scriptText;
  scriptText << in.rdbuf();
  const kovir::testing::EcuScript script = kovir::testing::ParseEcuScript(scriptText.str());
  ASSERT_TRUE(script.errors.empty());
  SimulatedEcuSession session(home, scriptText.str(), SimulatedEcuSession::Adapter::KLine,
                              "TYPE_BLOK=100\r\nTYPE_USER_BLOK=0\r\n");
  session.Attach(options);
  const std::uint32_t ecuStartedMs = session.NowMs();
  WindowWithProgram form1(options);
  ASSERT_EQ(form1.Program().Selection().ecuType, 100);
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.modeMenu_->Key_ReadParametrsClick();
  form1.parameterChoice_->Key_DopuskiClick();
  const ToleranceAnalysis& analysis = form1.Program().Analysis().Analysis();
  constexpr std::size_t IdleTime = 22, WarmIdleTime = 23;

  // The session's clock on to `seconds` after the ECU started, the script's moving bytes set
  // every 250 ms; stops early once `done` holds.
  const auto runUntil = [&](double seconds, const std::function<bool()>& done) {
    const auto until = ecuStartedMs + static_cast<std::uint32_t>(seconds * 1000);
    while (session.NowMs() < until) {
      session.Answer(DemoAnswersAt(script, std::chrono::milliseconds(session.NowMs() - ecuStartedMs)));
      const std::uint32_t next = std::min(session.NowMs() + 250, until);
      session.AdvanceUntil([&] { return session.NowMs() >= next; }, 1000);
      if (done()) return true;
    }
    return false;
  };
  EXPECT_TRUE(runUntil(60, [&] { return analysis.AnalysisStats[IdleTime] > 0; }))
      << "no idle time within the first minute";
  EXPECT_FALSE(runUntil(160 + 60, [&] { return form1.analysisView_->KeyReport->isEnabled(); }))
      << "\"ОТЧЕТ\" before 60 s of warm idling: " << analysis.AnalysisStats[WarmIdleTime] << " s";
  // The analysis counts its times on the clock: the first warm idling is long enough.
  ASSERT_TRUE(runUntil(240, [&] { return form1.analysisView_->KeyReport->isEnabled(); }))
      << "warm idling " << analysis.AnalysisStats[WarmIdleTime] << " s";
  EXPECT_GT(analysis.AnalysisStats[WarmIdleTime], 60.0);
  EXPECT_LE(analysis.AnalysisStats[WarmIdleTime], 60.5);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// The demo for ten minutes on the session's clock as the program meets it: the presentation
// cycle's ticks now and then late by up to 20 ms (a busy event loop delays a timer), and "АНАЛИЗ"
// chosen 130 ms after a tick, then "Начать запись". No message about the demo's own data comes.
// The analysis file saved after 7 minutes of idling and driving gives the session analyser the
// page's idle and warm-idle times but for the ticks before the file's first sample: the page's
// first sample, which the fresh analysis's reset leaves out of the file, and the step to the next
// (the page's total less the analyser's, less the analyser's own first tick); the idlings after
// the first, the warm ones among them, count the same samples and the same time in both.
TEST(DemoAnalysis, SavedFileGivesTheSessionAnalyserThePagesIdleTimesButForTheTicksBeforeIt) {
  TempFolder home;
  std::vector<std::string> messages;
  DiagnosticsWindowOptions options = InstallDemo(home, "", messages);
  std::ifstream in(KOVIR_DEMO_SCRIPT);
  std::stringstream scriptText;
  scriptText << in.rdbuf();
  const kovir::testing::EcuScript script = kovir::testing::ParseEcuScript(scriptText.str());
  ASSERT_TRUE(script.errors.empty());
  SimulatedEcuSession session(home, scriptText.str(), SimulatedEcuSession::Adapter::KLine,
                              "TYPE_BLOK=100\r\nTYPE_USER_BLOK=0\r\n");
  session.Attach(options, SimulatedEcuSession::ViewTimers::TestTicks);
  const std::uint32_t ecuStartedMs = session.NowMs();
  WindowWithProgram form1(options);
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.modeMenu_->Key_ReadParametrsClick();

  // The clock on to `atMs` in steps of 5 ms, the script's moving bytes as they are then.
  const auto runTo = [&](std::uint32_t atMs) {
    const std::chrono::milliseconds elapsed(session.NowMs() - ecuStartedMs);
    session.Answer(DemoAnswersAt(script, elapsed));
    session.AdvanceUntil([&] { return session.NowMs() >= atMs; }, 1000, 5);
  };
  // The presentation ticks on a grid of 250 ms from the session's start; tick k comes 0, 5, 10,
  // 15 or 20 ms late.
  std::uint32_t tick = (session.NowMs() - ecuStartedMs) / 250 + 1;
  const auto nextTick = [&] {
    const std::uint32_t lateMs = 5 * ((tick * 7 + tick / 3) % 5);
    runTo(ecuStartedMs + 250 * tick + lateMs);
    form1.Timer4Timer();
    ++tick;
  };
  for (int k = 0; k < 8; ++k) nextTick();
  runTo(ecuStartedMs + 250 * (tick - 1) + 130);
  form1.parameterChoice_->Key_DopuskiClick();
  form1.N6->trigger();
  ASSERT_TRUE(form1.Program().Recorder().Recording().RecordingActive)
      << "\"Начать запись\" records";
  const std::uint32_t analysisOpenedMs = session.NowMs();

  const ToleranceAnalysis& analysis = form1.Program().Analysis().Analysis();
  while (session.NowMs() < analysisOpenedMs + 7 * 60 * 1000) nextTick();
  ASSERT_FALSE(form1.Program().Analysis().SaveFile(home / "demo.akd", ExistingFile::Keep));
  const std::array<double, 3> page = {analysis.AnalysisStats[21], analysis.AnalysisStats[22],
                                      analysis.AnalysisStats[23]};
  while (session.NowMs() < ecuStartedMs + 10 * 60 * 1000) nextTick();
  EXPECT_TRUE(messages.empty()) << messages.front();

  session_analyser::SampleTable table;
  table.Load(home / "demo.akd");
  session_analyser::AnalysisResults results{};
  session_analyser::AnalyzeSampleRange(table, 0, table.LastSampleIndex(), results);
  // The page saw idling from its first sample: its confirmation counted the ticks before the
  // file's first sample, which the analyser's confirmation starts from.
  const long double before = page[0] - results[21] - 0.25L;
  std::ostringstream figures;
  figures << "page: total " << page[0] << " s, idle " << page[1] << " s, warm idle " << page[2]
          << " s; session analyser: total " << static_cast<double>(results[21]) << " s, idle "
          << static_cast<double>(results[22]) << " s, warm idle "
          << static_cast<double>(results[23]) << " s";
  ASSERT_GE(before, 0.25L) << figures.str();
  EXPECT_LE(before, 0.75L) << figures.str();
  EXPECT_GT(page[2], 100) << "two warm idlings " << figures.str();
  EXPECT_EQ(results[22], page[1] - before) << figures.str();
  EXPECT_EQ(results[23], page[2]) << figures.str();
}

// A port where nothing answers (the ignition off): a real pseudo-terminal that never writes back.
// From the first repeat of the start request on, the status bar says that the ECU does not
// answer, and until an answer the list shows no value as if it had been read.
TEST(SilentPort, NoAnswerIsToldWithinThreeSecondsOfTheFirstRepeatAndNoValueShowsMeanwhile) {
  std::string error;
  std::optional<kovir::testing::PseudoTerminal> terminal = kovir::testing::PseudoTerminal::Open(error);
  ASSERT_TRUE(terminal.has_value()) << error;
  TempFolder home;
  std::vector<std::string> messages;
  WindowWithProgram form1(InstallDemo(home, terminal->SlavePath(), messages));
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 1; }));
  form1.modeMenu_->Key_ReadParametrsClick();

  // When the program's writes reach the line: the start request, then its repeats 2 s apart.
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> writes;
  std::set<std::string> shownValues;
  const auto watch = [&] {
    std::array<std::uint8_t, 256> bytes{};
    if (terminal->ReadMaster(bytes, std::chrono::milliseconds(0)) > 0) {
      if (writes.empty() || Clock::now() - writes.back() > std::chrono::milliseconds(1000)) {
        writes.push_back(Clock::now());
      }
    }
    for (const auto& [name, value] : ListValues(form1)) shownValues.insert(value);
  };
  const auto told = [&] {
    watch();
    return form1.StatusPanel2->text().toStdString() == "Нет ответа от ЭБУ";
  };
  ASSERT_TRUE(ProcessEventsUntil(told, 20000)) << form1.StatusPanel2->text().toStdString();
  const Clock::time_point toldAt = Clock::now();
  // The repeat itself goes out after the wait before each request, so it may reach the line
  // after the status bar has said so.
  ASSERT_TRUE(ProcessEventsUntil([&] { watch(); return writes.size() >= 2; }))
      << "the start request and its first repeat";
  EXPECT_LE(toldAt - writes[1], std::chrono::seconds(3));
  EXPECT_EQ(shownValues.count("0"), 0u) << "a value shown as read before any answer";
  EXPECT_FALSE(form1.Program().Choice().ValuesRead());

  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }));
}

}  // namespace
}  // namespace kovir::diagnostics
