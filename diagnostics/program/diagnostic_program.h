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
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/exchange_log.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/request_scheduler.h"
#include "diagnostics/engine/screen.h"
#include "diagnostics/engine/session.h"
#include "diagnostics/engine/session_observer.h"
#include "diagnostics/engine/startup_settings.h"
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
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timers.h"

namespace kovir {

class SessionEngine;

// What the program tells its window. The session's own news (link status, start/stop button,
// errors, user messages) come as the engine gives them; the rest is the program's.
class ProgramObserver : public SessionObserver {
 public:
  // The presentation timer is the program's own; a window has nothing to do for it.
  void SetPresentationTimer(bool) override {}

  // What the screen shows changed (DiagnosticProgram::Shown()): the window sets its panels from
  // it.
  virtual void ShowScreen(const Screen& screen) = 0;
  // The engine's detected type reaches the window as ShowSelectedEcu.
  void ShowDetectedEcu() override {}
  // The selected ECU changed (chosen, detected or read at the start): the window sets up the
  // mode keys, the parameter choice, the list (DiagnosticProgram::List()), the analysis grid and
  // the views' lists from the selection.
  virtual void ShowSelectedEcu() = 0;
  // "ПРОСМОТР ПАРАМЕТРОВ" began: the ticks (the selection's) and the list are shown afresh.
  virtual void ShowParameterChoice() = 0;
  // The decoder display changed (trouble codes, identification, actuator value, configuration).
  virtual void ShowDecoderDisplay() = 0;
  // A configuration value read from the ECU: the value box shows it.
  virtual void ShowConfigurationValue(const std::string& text) = 0;
  // The status of a configuration write was set: the window's ten-second refresh clears it.
  virtual void RefreshValueStatus() = 0;
  // The rows of the parameter list (DiagnosticProgram::List()) have new values.
  virtual void ShowList() = 0;
  // The recording started, stopped or ended; with `sampleTaken`, a sample was recorded (after
  // a lost link, the status comes back with it).
  virtual void ShowRecording(bool sampleTaken) = 0;
  // A tick of the tolerance analysis: its grid (DiagnosticProgram::AnalysisView()), the report
  // key and the status line.
  virtual void ShowAnalysis(const AnalysisSampleOutcome& outcome) = 0;
  // The status bar's once-a-second news: the port and the adapter's caption (none when empty).
  virtual void ShowPortAndAdapter(std::string_view portName, std::string_view adapterCaption) = 0;
};

// Where the program finds its files.
struct ProgramOptions {
  std::filesystem::path programFolder;
  std::filesystem::path settingsStoreFile;  // the user's own under $XDG_CONFIG_HOME when empty
  // The decimal separator of the files read and written (data files, limits, recordings);
  // what is shown has the decimal comma whatever the settings.
  char decimalSeparator = '.';
  WallClock wallClock;  // the log's clock; the system's when empty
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
  // The program tells nothing until a window attaches (SetObserver), unless it is given one.
  DiagnosticProgram(ProgramOptions options, ProgramPlatform platform, KeptPlatform kept = {});
  DiagnosticProgram(ProgramOptions options, ProgramPlatform platform, ProgramObserver& observer,
                    KeptPlatform kept = {});
  ~DiagnosticProgram();
  DiagnosticProgram(const DiagnosticProgram&) = delete;
  DiagnosticProgram& operator=(const DiagnosticProgram&) = delete;

  // The window the program tells what to show; the program outlives it.
  void SetObserver(ProgramObserver& observer) { observer_ = &observer; }
  // The window goes: the program tells nothing more, and the sections its views registered are
  // no longer run.
  void DetachWindow();

  // The start of a run: makes the folders the program writes to, reads the startup settings and
  // selects the ECU of the last run; the status bar's refresh starts. Returns the messages for
  // the user (data files missing).
  std::vector<std::string> Open();
  // The end of a run: saves the startup settings, once. Returns why they could not be saved.
  std::optional<std::string> Close();

  // What the program holds, to be read; it changes only by the program's verbs.
  const ProgramOptions& Options() const { return options_; }
  const SelectedEcu& Selection() const { return selected_; }
  const StartupSettings& Settings() const { return settings_; }
  const DecoderDisplay& Display() const { return display_; }
  const Session& State() const;
  bool StepPending() const;  // the engine holds its inputs until a wait is over
  bool Stopping() const;     // the port closes after a stop
  const ExchangeLog& Log() const { return *log_; }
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
  // What the user chose or typed: the window shows it already, the next request goes by it.
  void ChooseActuator(std::string item, std::string value);
  void ChooseConfigurationOption(const ConfigurationChoice& choice);
  void SetAnalysisWriting(bool writing);  // "Запись" of the analysis

  // The ECU tree and the ECU choice.
  void ShowNode(std::int32_t nodeType);  // a node of the tree clicked
  // "Выбрать": loads the data files of the chosen node (and user ECU), lists its parameters and
  // offers its modes. A file that cannot be loaded is shown, and the selection in force kept.
  // Another ECU ends the recording.
  void ChooseEcu(std::int32_t nodeType, int userEcuIndex);
  // The selected ECU's list afresh and its analysis table; the window is told to set up its
  // modes and lists (at the start of a run, at a choice and when the engine detects the type).
  void PresentSelectedEcu();

  // The session.
  void StartOrStop();  // the start/stop button
  void PostCommand(std::uint8_t command);
  void UserMessageClosed();
  // The chosen actuator set to the typed value, the chosen configuration option written. A
  // request whose value does not fit is refused with its reason shown, before the wire.
  void SetActuator();
  void WriteConfiguration();
  void EnableLog();  // an adapter chosen: the next session is logged again

  // The configuration panel: the value the ECU gave for `option` into its editor (the ready
  // flag is then cleared), and the status label cleared after its ten seconds.
  ConfigurationReadBack ReadBackConfiguration(const std::string& option);
  void ClearConfigurationStatus();
  // Whether configuration values read from the ECU wait for the panel's next read-back.
  bool ConfigValuesReady() const { return configValuesReady_ == 1; }
  // What a decoder handed back for an answer, shown: its display changes, the configuration
  // values it read (then ready for the read-back), the value box and the refresh of the write
  // status. The pending command and the messages are the engine's; Dispatch hands them on.
  void ShowDecoderResult(const DecoderResult& result);

  // "Настройка" > "Выбор адаптера": the choice stored beside the program and in the settings
  // store, the adapter kind the dialog shows first, and OK: the choice stored and in force, the
  // next session logged again. Returns why it could not be stored (nothing is then applied).
  AdapterChoice StoredAdapterChoice() const;
  std::int32_t PreselectedAdapter() const;
  std::optional<std::string> ChooseAdapter(bool typedByHand, const std::string& portText,
                                           AdapterChoice choice);

  // "Допуски" > "Настройка": the parameter names of any catalogue type (nothing, and the reason
  // in `error`, when its parameter file cannot be read), a parameter's limits as its limit file
  // holds them, and "Сохранить": the limits written to the file only; the selected type's
  // limits in force are read again at the next ECU choice or "ПРОСМОТР ПАРАМЕТРОВ" and colour the
  // list as they were until then. Returns why they could not be written.
  std::optional<std::vector<std::string>> WarningLimitParameters(std::int32_t ecuType,
                                                                 std::string& error) const;
  ShownLimits WarningLimitsOf(std::int32_t ecuType, int parameter) const;
  std::optional<std::string> SaveWarningLimits(std::int32_t ecuType, int parameter, bool active,
                                               const std::string& minimum,
                                               const std::string& maximum);

  // "Пользовательские блоки": the installed user ECUs, a pack installed, an ECU removed (by its
  // list.txt line). Each returns why it failed.
  std::optional<std::string> ReadUserEcuPacks(InstalledUserEcus& installed) const;
  std::optional<std::string> AddUserEcuPack(const std::filesystem::path& pack);
  std::optional<std::string> RemoveUserEcuPack(std::size_t line);

  // "ПРОСМОТР ПАРАМЕТРОВ": the parameters are polled and listed with the ticks stored for the
  // type (stored again) and its warning limits.
  void ShowParameters();

  // The parameter list and its ticks (paramon.ini).
  // "ПАРАМЕТРЫ": the stored ticks and the warning limits of the type; false when paramon.ini
  // cannot be written (told once).
  bool RestoreParameterChoice();
  void TakeTicks(const std::vector<bool>& ticks, bool store);
  void TickAll(std::int32_t count, bool ticked);
  const ListGrid& List() const { return listGrid_; }
  // Whether the parameter rows hold values read from the ECU: not before the first answer of
  // the last session started (nor before any session), when they hold the zeros of the start or
  // of the data files.
  bool ValuesRead() const;
  void ResetList();    // every ticked row waits for its first value
  void RebuildList();  // the ticked rows as they are
  void ClearList();    // no row
  void RefreshList();  // new values into the rows

  // The recording ("Запись параметров").
  const ParameterRecording& Recording() const { return *recording_; }
  void StartRecording();
  void StopRecording();
  // What "Сохранить запись" tells: "Файл успешно записан!", or "Неудача!" with the reason.
  std::string SaveRecordingText(const std::filesystem::path& target);
  void SaveRecordingApm(const std::filesystem::path& target);  // throws PlatformError
  // Loading another ECU (or another user ECU) ends the recording.
  void EndRecordingOnEcuChange();

  // The tolerance analysis ("АНАЛИЗ") and its working file.
  const ToleranceAnalysis& Analysis() const { return *analysis_; }
  const AnalysisTable& AnalysisRows() const { return analysisTable_; }
  const AnalysisGrid& AnalysisView() const { return analysisGrid_; }
  const AnalysisFile& AnalysisWorkingFile() const { return *analysisFile_; }
  // The analysed rows of the selected type and their limits; the message when the limit file
  // could not be read.
  std::optional<std::string> BuildAnalysisTableOfType();
  // "АНАЛИЗ": the analysis starts afresh, polls only what it analyses and writes anew.
  void StartAnalysis();
  void RestartAnalysis();  // "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ"
  std::vector<std::string> AnalysisReport() const;
  void SaveAnalysisFile(const std::filesystem::path& target) const;  // throws PlatformError
  // "СОХРАНИТЬ ДАННЫЕ": the analysis grid as text.
  void SaveAnalysisGridText(const std::filesystem::path& target) const;  // throws PlatformError

  // The presentation cycle; the window's views register their sections.
  void SetSection(PresentationCycle::Section section, PresentationCycle::SectionRun run);
  void PresentationTick();
  // The status bar's port and adapter, every second from Open() on.
  void StatusTick();

 private:
  class EngineObserver;
  void ShowError(const std::string& message) { observer_->ShowError(message); }
  void TellScreen() { observer_->ShowScreen(screen_); }
  bool AnyParameterTicked() const;
  AnswerOutcome Dispatch(std::int32_t ecuType, AnswerPayload payload, std::uint8_t payloadLength,
                         std::uint8_t pendingCommand);
  PresentationCycle::Outcome RecordingSection();
  // Whether a sample now would hold values that answers of this session wrote.
  bool SampleHoldsReadings() const;
  void ShowOnlyReadValues();
  PresentationCycle::Outcome AnalysisSection();

  ProgramOptions options_;
  KeptPlatform kept_;  // first in, last out: the engine and the timers run on it
  ProgramPlatform platform_;
  ProgramObserver* observer_;
  std::vector<PresentationCycle::Section> windowSections_;  // registered by a window's views
  std::unique_ptr<EngineObserver> engineObserver_;
  SettingsStore store_;
  StartupSettings settings_;
  SelectedEcu selected_;
  DecoderDisplay display_;
  // Configuration values read and not yet shown by the read-back (1), or none (0).
  std::uint8_t configValuesReady_ = 0;
  ListGrid listGrid_;
  PresentationCycle presentation_;
  bool closed_ = false;
  std::unique_ptr<SerialPort> port_;
  std::unique_ptr<ExchangeLog> log_;
  std::unique_ptr<SessionEngine> engine_;
  std::unique_ptr<Timer> presentationTimer_;  // the 250 ms presentation cycle
  std::unique_ptr<Timer> statusBarTimer_;     // the status bar's port and adapter, every second
  std::unique_ptr<ParameterRecording> recording_;
  std::int32_t recordedUserEcu_ = 0;  // the user ECU in force when the recording started
  Screen screen_;
  AnalysisTable analysisTable_{};
  DopLimitTable dopLimits_{};
  AnalysisGrid analysisGrid_;
  std::unique_ptr<ToleranceAnalysis> analysis_;
  std::unique_ptr<AnalysisFile> analysisFile_;
};

}  // namespace kovir
