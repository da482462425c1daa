#pragma once

// The diagnostic program without its window: where a diagnostic session lives.
//
// DiagnosticProgram owns the program's state and life: the startup settings and their saving at
// close, the ECU selection and its data files, the session engine with its port, timers and
// exchange log, the decoder display (changed by the results the decoders hand back), the
// parameter list, the recording and the 250 ms presentation cycle. A window shows what the
// program tells it through ProgramObserver and forwards the user's clicks; the views that only a
// window can draw (gauges, charts, the analysis grid, the configuration editors) register their
// own sections of the presentation cycle with the program.
//
// The platform comes in from outside (clock, timers, the factory of the serial port), so the
// whole program runs on a manual clock and a scripted port in tests. The timers are the
// program's: the presentation cycle's 250 ms and the status bar's one-second refresh of the port
// and adapter; the system's clock and timers, when the window makes them, are kept by the
// program for its life.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/request_scheduler.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/engine/session_observer.h"
#include "diagnostics/engine/startup_settings.h"
#include "diagnostics/program/analysis_run.h"
#include "diagnostics/program/configuration_values.h"
#include "diagnostics/program/folder_files.h"
#include "diagnostics/program/parameter_choice.h"
#include "diagnostics/program/parameter_recorder.h"
#include "diagnostics/program/program_observer.h"
#include "diagnostics/program/reading_state.h"
#include "diagnostics/program/screen.h"
#include "diagnostics/views/analysis_file.h"
#include "diagnostics/views/adapter_choice.h"
#include "diagnostics/views/analysis_table.h"
#include "diagnostics/views/configuration_options.h"
#include "diagnostics/views/live_charts.h"
#include "diagnostics/views/parameter_list.h"
#include "diagnostics/views/parameter_recording.h"
#include "diagnostics/views/presentation_cycle.h"
#include "diagnostics/views/tolerance_analysis.h"
#include "diagnostics/views/user_ecu_packs.h"
#include "diagnostics/views/warning_limits.h"
#include "platform/clock.h"
#include "platform/file_bytes.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timers.h"

namespace kovir {

class SessionEngine;

// Where the program finds its files.
struct ProgramOptions {
  std::filesystem::path programFolder;
  std::filesystem::path settingsStoreFile;  // the user's own under $XDG_CONFIG_HOME when empty
  // The decimal separator of the files read and written (data files, limits, recordings);
  // what is shown has the decimal comma whatever the settings.
  char decimalSeparator = '.';
  WallClock wallClock;  // the log's clock; the system's when empty
  // The desktop's double-click interval: a key clicked twice within it is pressed once.
  std::uint32_t doubleClickMs = DefaultDoubleClickMs;
};

// The platform the program runs on. Not owned: it outlives the program (or the program keeps it,
// see KeptPlatform).
struct ProgramPlatform {
  Clock& clock;    // the session engine's clock
  Timers& timers;  // the session engine's timers, which time its waits and silences
  // The presentation cycle's 250 ms timer, the status bar's one-second refresh and the timers
  // of the panels' own views (live charts, configuration value).
  Timers& presentationTimers;
  std::function<std::unique_ptr<SerialPort>()> makePort;
};

// The parts of the platform the program keeps for its life: the system's clock and timers when
// its window makes them rather than borrowing a test's.
struct KeptPlatform {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Timers> timers;
};

class DiagnosticProgram final {
 public:
  // The program tells nothing until a window attaches (AttachWindow).
  DiagnosticProgram(ProgramOptions options, ProgramPlatform platform, KeptPlatform kept = {});
  ~DiagnosticProgram();
  DiagnosticProgram(const DiagnosticProgram&) = delete;
  DiagnosticProgram& operator=(const DiagnosticProgram&) = delete;

  // The window the program tells what to show; the program outlives it. When the window goes
  // (nullptr), the program tells nothing more, and the sections its views registered are no
  // longer run.
  void AttachWindow(ProgramObserver* window);

  // The start of a run: makes the folders the program writes to, reads the startup settings and
  // selects the ECU of the last run; the status bar's refresh starts. Returns the messages for
  // the user (data files missing).
  std::vector<std::string> Open();
  // The end of a run: saves the startup settings, once. Returns why they could not be saved.
  std::optional<std::string> Close();

  // What the program holds, to be read; it changes only by the program's verbs.
  const SelectedEcu& Selection() const { return selected_; }
  const StartupSettings& Settings() const { return settings_; }
  const DecoderDisplay& Display() const { return display_; }
  // The session: its state (State()), whether a wait holds its inputs (StepPending()), whether
  // the port closes after a stop (Stopping()).
  const SessionEngine& Engine() const { return *engine_; }
  const ExchangeLog& Log() const { return *log_; }
  // What the parameter rows hold of the session: what the views, the recording and the analysis
  // file ask before they show or keep a value.
  const ReadingState& Reading() const { return *reading_; }
  const Timer& PresentationTimer() const { return *presentationTimer_; }
  // A timer of a view's own (live charts, the configuration value), on the presentation timers.
  std::unique_ptr<Timer> MakeViewTimer(std::function<void()> tick);
  // The live charts' model over the selected ECU: it follows the ticks, and a hand choice of
  // the lines is the selection's until another ECU is chosen.
  std::unique_ptr<LiveCharts> MakeLiveCharts();

  // What the screen shows, and the verbs that change it; each tells the window.
  const Screen& Shown() const { return screen_; }
  void ShowEcuTree();  // "Выбор блока"
  void ShowTroubleCodes();  // "ЧТЕНИЕ И СТИРАНИЕ КОДОВ НЕИСПРАВНОСТЕЙ": the codes are read
  void ShowIdentification();  // "ЧТЕНИЕ ИДЕНТИФИКАТОРОВ"
  void ShowConfiguration();   // "ДОПОЛНИТЕЛЬНЫЕ РЕЖИМЫ"
  // A view of the parameter panel; the big values, gauges and charts give way to the list while
  // no parameter is ticked.
  void ShowView(ParameterView view);
  // The choice of a chart line's parameter takes the list's place.
  void ShowChartLineChoice();
  // The ticks changed: the big values (and with `gaugesToo` the gauges) give way to the list
  // when no parameter is ticked.
  void EmptyViewsGiveWayToList(bool gaugesToo);
  void ExitOneLevel();  // "ВЫХОД"
  // What the user chose or typed: the window shows it already, the next key pressed goes by it.
  void ChooseActuator(std::string item, std::string value);
  void ChooseConfigurationOption(const ConfigurationChoice& choice);
  void SetAnalysisWriting(bool writing);  // "Запись" of the analysis
  // The analysis report in place of its grid, or the grid again (told even when unchanged).
  void ShowAnalysisReport(bool shown);
  // The warning limits' colouring of the values switched on or off (N27).
  void SwitchLimitColouring();

  // The ECU tree and the ECU choice.
  // A node of the tree clicked; a user ECU's node shows the user ECU chooser.
  void ShowNode(std::int32_t nodeType);
  // "Выбрать": loads the data files of the chosen node (and user ECU), lists its parameters and
  // offers its modes. A file that cannot be loaded is shown, and the selection in force kept.
  // Another ECU ends the recording.
  void ChooseEcu(std::int32_t nodeType, int userEcuIndex);
  // The selected ECU's list afresh and its analysis table; the window is told to set up its
  // modes and lists (at the start of a run, at a choice and when the engine detects the type).
  void PresentSelectedEcu();

  // The session.
  // The start/stop button. Once the ECU answers the session started, the window is told to close
  // the refusals of a port still on show (ProgramObserver::ClosePortRefusals).
  void StartOrStop();
  // A key that posts a command. The actuator and configuration keys make their command of what
  // their panel shows at the press (its request, item and value; a value that does not fit is
  // refused with its reason shown, and nothing is posted; a key without a request for the item
  // posts its code alone, which ends at the next answer); the other codes are posted as they
  // are. `clickedAtEventMs`: the time stamp of the input event that made the key's click (the
  // desktop's), by which a double click is judged; nothing for a click no event made.
  void PostCommand(std::uint8_t command,
                   std::optional<std::uint32_t> clickedAtEventMs = std::nullopt);
  // Whether the actuator or configuration key of this command writes anything for what its panel
  // has chosen (the actuator, the configuration option): a key that would write nothing is
  // disabled while so. "СБРОС" of the trouble codes is available only once the codes panel's
  // visit has listed the ECU's answer to its read (an answer without codes too): before that a
  // press of it is not taken, and the window keeps it disabled, enabling it as it shows the
  // list (ShowDecoderDisplay). The other keys always post their code.
  bool KeyWritesForTheChoice(std::uint8_t command) const;
  void UserMessageClosed();
  // The chosen actuator set to the typed value, the chosen configuration option written: the
  // keys of PostCommand.
  void SetActuator(std::optional<std::uint32_t> clickedAtEventMs = std::nullopt);
  void WriteConfiguration(std::optional<std::uint32_t> clickedAtEventMs = std::nullopt);
  // "Настройка" > "Выбор адаптера" OK: the choice stored (Files()) and in force, the next
  // session logged again, and the window told to close the refusals of the port it replaces
  // (ProgramObserver::ClosePortRefusals). Returns why it could not be stored (nothing is then
  // applied).
  std::optional<std::string> ChooseAdapter(bool typedByHand, const std::string& portText,
                                           AdapterChoice choice);

  // "ПРОСМОТР ПАРАМЕТРОВ": the parameters are polled and listed with the ticks stored for the
  // type (stored again) and its warning limits.
  void ShowParameters();

  // The parts the program is composed of, each with its own state, files and verbs.
  ParameterChoice& Choice() { return *choice_; }  // ticks, warning limits, the list
  const ParameterChoice& Choice() const { return *choice_; }
  ParameterRecorder& Recorder() { return *recorder_; }  // "Запись параметров"
  const ParameterRecorder& Recorder() const { return *recorder_; }
  AnalysisRun& Analysis() { return *analysisRun_; }  // "АНАЛИЗ"
  const AnalysisRun& Analysis() const { return *analysisRun_; }
  FolderFiles& Files() { return *files_; }  // settings, adapter choice, user ECU packs
  ConfigurationValues& Configuration() { return *configuration_; }  // the values read back
  const ConfigurationValues& Configuration() const { return *configuration_; }

  // The presentation cycle; the window's views register their sections.
  void SetSection(PresentationCycle::Section section, PresentationCycle::SectionRun run);
  void PresentationTick();
  // The status bar's port and adapter, every second from Open() on.
  void StatusTick();

 private:
  class EngineObserver;
  void ShowError(const std::string& message) { observer_->ShowError(message); }
  // The screen changed: the engine polls by it from its next answer on, and the window shows it.
  void TellScreen();
  void PlanPolling();  // the engine's plan afresh from the screen
  // The reading state told what of the parameter rows the screen has the engine poll.
  void TellReadingThePolling();
  bool AnyParameterTicked() const;
  AnswerOutcome Dispatch(std::int32_t ecuType, AnswerPayload payload, std::uint8_t payloadLength,
                         std::uint8_t pendingCommand);
  PresentationCycle::Outcome AnalysisSection();
  void EnableLog();  // an adapter chosen: the next session is logged again
  // What a decoder handed back for an answer, shown: its display changes, the configuration
  // values it read (then waiting for the panel), the value box and the refresh of the write
  // status. The pending command and the messages are the engine's; Dispatch hands them on.
  void ShowDecoderResult(const DecoderResult& result);

  ProgramOptions options_;
  KeptPlatform kept_;  // first in, last out: the engine and the timers run on it
  ProgramPlatform platform_;
  ProgramObserver* observer_;
  std::vector<PresentationCycle::Section> windowSections_;  // registered by a window's views
  std::unique_ptr<EngineObserver> engineObserver_;
  SettingsStore store_;
  StartupSettings settings_;
  SelectedEcu selected_;
  // The decoder of the chosen type, found once each time another type is chosen.
  struct ChosenDecoder {
    std::int32_t ecuType = 0;
    const RegisteredDecoder* decoder = nullptr;
  };
  std::optional<ChosenDecoder> decoder_;
  DecoderDisplay display_;
  std::unique_ptr<ConfigurationValues> configuration_;
  PresentationCycle presentation_;
  bool closed_ = false;
  std::unique_ptr<SerialPort> port_;
  std::unique_ptr<ExchangeLog> log_;
  std::unique_ptr<SessionEngine> engine_;
  std::unique_ptr<ReadingState> reading_;
  std::unique_ptr<Timer> presentationTimer_;  // the 250 ms presentation cycle
  std::unique_ptr<Timer> statusBarTimer_;     // the status bar's port and adapter, every second
  Screen screen_;
  // The codes panel shown last has listed the ECU's answer to its read: "СБРОС" is taken.
  bool codesListed_ = false;
  std::unique_ptr<FolderFiles> files_;
  std::unique_ptr<ParameterChoice> choice_;
  std::unique_ptr<ParameterRecorder> recorder_;
  std::unique_ptr<AnalysisRun> analysisRun_;
};

}  // namespace kovir
