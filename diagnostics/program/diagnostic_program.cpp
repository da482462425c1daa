#include "diagnostics/program/diagnostic_program.h"

#include <algorithm>

#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/decoders/user_ecu/user_ecu_decoder.h"
#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/views/analysis_report.h"
#include "diagnostics/views/big_values.h"
#include "diagnostics/views/navigation.h"
#include "platform/ini_file.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir {

// The engine's news: the program keeps its own part (the presentation timer, the detected
// type, the user ECU's trouble codes) and passes the rest on to the window.
class DiagnosticProgram::EngineObserver final : public SessionObserver {
 public:
  explicit EngineObserver(DiagnosticProgram& program) : program_(program) {}

  void ShowLinkStatus(std::string_view text) override { Window().ShowLinkStatus(text); }
  void ShowSessionRunning(bool running) override { Window().ShowSessionRunning(running); }
  void SetSessionActionEnabled(bool enabled) override {
    Window().SetSessionActionEnabled(enabled);
  }
  void ShowLinkDown() override { Window().ShowLinkDown(); }
  void SetPresentationTimer(bool enabled) override {
    program_.presentationTimer_->SetEnabled(enabled);
  }
  void ShowError(const std::string& message) override { Window().ShowError(message); }
  void ShowDetectedEcu() override {
    // The detected type is the one chosen now: it is what is saved at close.
    program_.settings_.ecuType = program_.selected_.ecuType;
    program_.configValuesReady_ = 0;
    program_.PresentSelectedEcu();
    program_.EndRecordingOnEcuChange();
  }
  void ShowUserMessage(const std::string& text) override { Window().ShowUserMessage(text); }
  void ShowValuesCleared() override {
    // Nothing of an earlier session may stay on show under the new one's status.
    program_.ResetList();
    Window().ShowList();
    Window().ShowValuesCleared();
  }
  void ShowRefusal(RequestPurpose purpose, const std::string& text) override {
    if (purpose != RequestPurpose::Identification) {
      Window().ShowError(text);
      return;
    }
    // Said once where the answers would have stood, rather than fields left blank.
    program_.display_.identification = {};
    program_.display_.identification[0] = text;
    Window().ShowDecoderDisplay();
  }

 private:
  ProgramObserver& Window() { return *program_.observer_; }
  DiagnosticProgram& program_;
};

namespace {

// What the program tells while no window is attached: nothing is shown.
class NoWindow final : public ProgramObserver {
 public:
  void ShowLinkStatus(std::string_view) override {}
  void ShowSessionRunning(bool) override {}
  void SetSessionActionEnabled(bool) override {}
  void ShowError(const std::string&) override {}
  void ShowUserMessage(const std::string&) override {}
  void ShowScreen(const Screen&) override {}
  void ShowSelectedEcu() override {}
  void ShowParameterChoice() override {}
  void ShowDecoderDisplay() override {}
  void ShowConfigurationValue(const std::string&) override {}
  void RefreshValueStatus() override {}
  void ShowList() override {}
  void ShowRecording(bool) override {}
  void ShowAnalysis(const AnalysisSampleOutcome&) override {}
  void ShowPortAndAdapter(std::string_view, std::string_view) override {}
};

ProgramObserver& Nowhere() {
  static NoWindow nowhere;
  return nowhere;
}

}  // namespace

DiagnosticProgram::DiagnosticProgram(ProgramOptions options, ProgramPlatform platform,
                                     KeptPlatform kept)
    : DiagnosticProgram(std::move(options), std::move(platform), Nowhere(), std::move(kept)) {}

DiagnosticProgram::DiagnosticProgram(ProgramOptions options, ProgramPlatform platform,
                                     ProgramObserver& observer, KeptPlatform kept)
    : options_(std::move(options)),
      kept_(std::move(kept)),
      platform_(std::move(platform)),
      observer_(&observer),
      engineObserver_(std::make_unique<EngineObserver>(*this)),
      store_(options_.settingsStoreFile.empty() ? SettingsStore::DefaultPath()
                                                : options_.settingsStoreFile) {
  port_ = platform_.makePort();
  log_ = std::make_unique<ExchangeLog>(options_.programFolder,
                                       options_.wallClock ? options_.wallClock : SystemWallClock(),
                                       [this](const std::string& text) { ShowError(text); });
  engine_ = std::make_unique<SessionEngine>(
      selected_, settings_,
      SessionEngine::Environment{*port_, platform_.timers, platform_.clock, *log_,
                                 *engineObserver_});
  engine_->SetDispatch([this](std::int32_t ecuType, AnswerPayload payload,
                              std::uint8_t payloadLength, std::uint8_t pendingCommand) {
    return Dispatch(ecuType, payload, payloadLength, pendingCommand);
  });
  screen_.mainMenu = true;  // a run opens on the mode menu
  engine_->SetScreen(screen_);
  engine_->SetProgramFolder(options_.programFolder);

  presentation_.SetSection(PresentationCycle::Section::ListView, [this] {
    RefreshList();
    observer_->ShowList();
    return PresentationCycle::Outcome::Continue;
  });
  presentation_.SetErrorReport([this](const std::string& text) { ShowError(text); });
  recording_ = std::make_unique<ParameterRecording>(options_.programFolder / RecordingTextFileName);
  presentation_.SetSection(PresentationCycle::Section::RecordingSample,
                           [this] { return RecordingSection(); });
  analysis_ = std::make_unique<ToleranceAnalysis>();
  analysisFile_ = std::make_unique<AnalysisFile>(options_.programFolder / AnalysisWorkingFileName);
  presentation_.SetSection(PresentationCycle::Section::ToleranceAnalysis,
                           [this] { return AnalysisSection(); });
  presentationTimer_ = platform_.presentationTimers.CreateTimer([this] { PresentationTick(); });
  presentationTimer_->SetInterval(250);
  presentationTimer_->SetEnabled(true);
}

DiagnosticProgram::~DiagnosticProgram() = default;

const Session& DiagnosticProgram::State() const { return engine_->State(); }
bool DiagnosticProgram::StepPending() const { return engine_->StepPending(); }
bool DiagnosticProgram::Stopping() const { return engine_->Stopping(); }

std::vector<std::string> DiagnosticProgram::Open() {
  // A bare program folder gets the folders the program writes to, so this run's settings are
  // saved at close.
  CreateWritableFolders(options_.programFolder);
  const IniFile setupIni(options_.programFolder / "ini" / "setup.ini");
  settings_ = ReadStartupSettings(setupIni, store_);
  log_->SetEnabled(true);
  if (!statusBarTimer_) {
    statusBarTimer_ = platform_.presentationTimers.CreateTimer([this] { StatusTick(); });
    statusBarTimer_->SetInterval(1000);
    statusBarTimer_->SetEnabled(true);
  }
  return StartUpSelection(selected_, options_.programFolder, settings_, options_.decimalSeparator);
}

void DiagnosticProgram::StatusTick() {
  // The adapter dialog's names, not the start-up's: the PLN adapter is shown as the PLN-mini.
  observer_->ShowPortAndAdapter(settings_.portName,
                                ChosenAdapterCaptionsFor(settings_.adapterType).statusCaption);
}

std::optional<std::string> DiagnosticProgram::Close() {
  if (closed_) return std::nullopt;
  closed_ = true;
  IniFile setupIni(options_.programFolder / "ini" / "setup.ini");
  try {
    SaveStartupSettings(setupIni, store_, settings_);
  } catch (const PlatformError& error) {
    // The program ends all the same; only this run's settings are lost, and the message says
    // which file could not be written.
    return std::string(error.what());
  }
  return std::nullopt;
}

AnswerOutcome DiagnosticProgram::Dispatch(std::int32_t ecuType, AnswerPayload payload,
                                          std::uint8_t payloadLength,
                                          std::uint8_t pendingCommand) {
  DecoderContext context(selected_.params, selected_.dtcTexts, display_);
  context.SetDecimalSeparator(NumberTextSeparator);
  context.BeginAnswer(pendingCommand, screen_.configurationChoice.option);
  // The user-defined ECU's decoder (type 999) decodes by its own data files.
  const UserEcuDefinition userEcu = UserEcuOf(selected_);
  context.SetUserEcu(&userEcu);
  DecoderResult result = DispatchEcuAnswer(ecuType, context, Answer(payload, payloadLength));
  ShowDecoderResult(result);
  // The pending command and the messages are the session's: the engine applies them.
  return AnswerOutcome{result.command, std::move(result.userMessages)};
}

void DiagnosticProgram::ShowDecoderResult(const DecoderResult& result) {
  ApplyToDisplay(result, display_);
  if (result.configurationRead) configValuesReady_ = 1;
  observer_->ShowDecoderDisplay();
  if (result.valueText) {
    // The value box is the screen's: the next write goes by it unless the user types another.
    screen_.configurationChoice.value = *result.valueText;
    observer_->ShowConfigurationValue(*result.valueText);
  }
  if (result.refreshValueStatus) observer_->RefreshValueStatus();
}

void DiagnosticProgram::ShowNode(std::int32_t nodeType) {
  kovir::ChooseNode(selected_, options_.programFolder, nodeType);
}

void DiagnosticProgram::ChooseEcu(std::int32_t nodeType, int userEcuIndex) {
  SelectionOutcome outcome = SelectionOutcome::NothingSelected;
  std::string error;
  try {
    outcome = kovir::ChooseEcu(selected_, options_.programFolder, nodeType, userEcuIndex,
                               options_.decimalSeparator);
  } catch (const PlatformError& failure) {
    error = failure.what();
  }
  if (error.empty()) {
    if (outcome == SelectionOutcome::NothingSelected) return;
    settings_.ecuType = selected_.ecuType;
    settings_.userEcuIndex = selected_.userEcuIndex;
    for (const std::string& warning : selected_.loadWarnings) ShowError(warning);
  }
  // The set-up is that of whatever selection is in force.
  PresentSelectedEcu();
  if (!error.empty()) {
    ShowError(error);
  } else {
    // The chosen ECU's modes are offered.
    screen_.ecuTree = false;
    screen_.mainMenu = true;
    TellScreen();
  }
  EndRecordingOnEcuChange();
}

void DiagnosticProgram::PresentSelectedEcu() {
  ResetList();
  RefreshList();
  std::optional<std::string> analysisError;
  if (selected_.profile.analysisCapable) analysisError = BuildAnalysisTableOfType();
  observer_->ShowSelectedEcu();
  if (analysisError) ShowError(*analysisError);
}

void DiagnosticProgram::ShowParameters() {
  PostCommand(Command::Parameters);
  ShowView(ParameterView::List);
  const bool paramonWritable = RestoreParameterChoice();
  std::vector<bool> ticks;
  const std::int32_t count = std::clamp<std::int32_t>(selected_.paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < count; ++r) ticks.push_back(selected_.params[r].selected);
  TakeTicks(ticks, paramonWritable);
  RebuildList();
  RefreshList();
  observer_->ShowParameterChoice();
}

void DiagnosticProgram::ShowEcuTree() {
  screen_.ecuTree = true;
  screen_.parameters = screen_.configuration = screen_.mainMenu = false;
  TellScreen();
}

void DiagnosticProgram::ShowTroubleCodes() {
  PostCommand(Command::ReadCodes);
  screen_.ecuTree = screen_.parameters = screen_.identification = false;
  screen_.troubleCodes = true;
  screen_.mainMenu = false;
  TellScreen();
}

void DiagnosticProgram::ShowIdentification() {
  engine_->AskIdentificationAgain();
  screen_.identification = true;
  screen_.mainMenu = false;
  TellScreen();
}

void DiagnosticProgram::ShowConfiguration() {
  screen_.configuration = true;
  screen_.mainMenu = false;
  TellScreen();
}

bool DiagnosticProgram::AnyParameterTicked() const {
  return !FirstSelectedRows(selected_.params, selected_.paramCount, 1).empty();
}

void DiagnosticProgram::ShowView(ParameterView view) {
  Screen& s = screen_;
  const bool chartsBefore = s.charts;
  if (view != ParameterView::Measurements) {
    // The working panels of the mode menu give way to the parameter panel.
    s.ecuTree = s.troubleCodes = s.identification = s.mainMenu = false;
    s.parameters = true;
  }
  s.list = view == ParameterView::List;
  s.charts = view == ParameterView::Charts;
  s.gauges = view == ParameterView::Gauges;
  s.analysis = view == ParameterView::Analysis;
  s.bigValues = view == ParameterView::BigValues;
  s.measurements = view == ParameterView::Measurements;
  const bool needsTicks = view == ParameterView::Charts || view == ParameterView::Gauges ||
                          view == ParameterView::BigValues;
  if (needsTicks && !AnyParameterTicked()) {
    // Nothing to draw: the list is shown instead.
    s.charts = s.gauges = s.bigValues = false;
    s.list = true;
    // "МОНИТОР" has always left the live charts as they were when it gave way.
    if (view == ParameterView::Gauges) s.charts = chartsBefore;
  }
  TellScreen();
}

void DiagnosticProgram::ShowChartLineChoice() {
  screen_.list = screen_.mainMenu = false;
  TellScreen();
}

void DiagnosticProgram::EmptyViewsGiveWayToList(bool gaugesToo) {
  if (AnyParameterTicked()) return;
  const bool bigValues = screen_.bigValues;
  const bool gauges = gaugesToo && screen_.gauges;
  if (!bigValues && !gauges) return;
  if (bigValues) screen_.bigValues = false;
  if (gauges) screen_.gauges = false;
  screen_.list = true;
  screen_.mainMenu = false;
  TellScreen();
}

void DiagnosticProgram::ExitOneLevel() {
  kovir::ExitOneLevel(screen_);
  TellScreen();
}

void DiagnosticProgram::ChooseActuator(std::string item, std::string value) {
  screen_.actuatorItem = std::move(item);
  screen_.actuatorValue = std::move(value);
}

void DiagnosticProgram::ChooseConfigurationOption(const ConfigurationChoice& choice) {
  // The wheel-size decoder reads the chosen option; the value it reads comes back in its result.
  screen_.configurationChoice = choice;
}

void DiagnosticProgram::SetAnalysisWriting(bool writing) {
  if (screen_.analysisWriting == writing) return;
  screen_.analysisWriting = writing;
  TellScreen();
}

void DiagnosticProgram::StartOrStop() { engine_->StartOrStop(); }

void DiagnosticProgram::PostCommand(std::uint8_t command) { engine_->PostCommand(command); }

void DiagnosticProgram::UserMessageClosed() { engine_->UserMessageClosed(); }

void DiagnosticProgram::SetActuator() {
  std::string refusal;
  ActuatorRequest(selected_.ecuType, screen_.actuatorItem, Command::ActuatorSet,
                  screen_.actuatorValue, &refusal);
  if (!refusal.empty()) {
    ShowError(refusal);
    return;
  }
  PostCommand(Command::ActuatorSet);
}

void DiagnosticProgram::WriteConfiguration() {
  std::string refusal;
  ConfigurationRequest(selected_.ecuType, Command::ConfigurationWrite, screen_.configurationChoice,
                       NumberTextSeparator, &refusal);
  if (!refusal.empty()) {
    ShowError(refusal);
    return;
  }
  PostCommand(Command::ConfigurationWrite);
}

void DiagnosticProgram::EnableLog() { log_->SetEnabled(true); }

std::unique_ptr<Timer> DiagnosticProgram::MakeViewTimer(std::function<void()> tick) {
  return platform_.presentationTimers.CreateTimer(std::move(tick));
}

std::unique_ptr<LiveCharts> DiagnosticProgram::MakeLiveCharts() {
  // Whether the lines are the user's hand choice is the selection's, which the program keeps:
  // the charts only tell it.
  return std::make_unique<LiveCharts>(
      selected_, [this](bool byHand) { selected_.chartChoiceActive = byHand; },
      NumberTextSeparator);
}

ConfigurationReadBack DiagnosticProgram::ReadBackConfiguration(const std::string& option) {
  return kovir::ReadBackConfiguration(selected_.ecuType, option, display_.configValues,
                                      configValuesReady_, NumberTextSeparator);
}

void DiagnosticProgram::ClearConfigurationStatus() { display_.valueLabel.clear(); }

AdapterChoice DiagnosticProgram::StoredAdapterChoice() const {
  return ReadAdapterChoice(IniFile(AdapterChoiceFile(options_.programFolder)), store_);
}

std::int32_t DiagnosticProgram::PreselectedAdapter() const {
  return PreselectedAdapterType(IniFile(options_.programFolder / "ini" / "setup.ini"), store_);
}

std::optional<std::string> DiagnosticProgram::ChooseAdapter(bool typedByHand,
                                                             const std::string& portText,
                                                             AdapterChoice choice) {
  try {
    IniFile dialogIni(AdapterChoiceFile(options_.programFolder));
    AcceptAdapterChoice(typedByHand, portText, choice, dialogIni, store_, settings_);
  } catch (const PlatformError& error) {
    return std::string(error.what());
  }
  EnableLog();
  return std::nullopt;
}

std::optional<std::vector<std::string>> DiagnosticProgram::WarningLimitParameters(
    std::int32_t ecuType, std::string& error) const {
  try {
    return ParameterNamesOfType(options_.programFolder, ecuType);
  } catch (const PlatformError& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

ShownLimits DiagnosticProgram::WarningLimitsOf(std::int32_t ecuType, int parameter) const {
  const IniFile limits(WarningLimitFile(options_.programFolder, ecuType));
  return ReadShownLimits(limits, parameter, options_.decimalSeparator);
}

std::optional<std::string> DiagnosticProgram::SaveWarningLimits(std::int32_t ecuType,
                                                                 int parameter, bool active,
                                                                 const std::string& minimum,
                                                                 const std::string& maximum) {
  try {
    IniFile limits(WarningLimitFile(options_.programFolder, ecuType));
    kovir::SaveWarningLimits(limits, parameter, active, minimum, maximum,
                             options_.decimalSeparator);
  } catch (const PlatformError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

std::optional<std::string> DiagnosticProgram::ReadUserEcuPacks(InstalledUserEcus& installed) const {
  try {
    installed = ReadInstalledUserEcus(options_.programFolder / "USER_ECU");
  } catch (const PlatformError& error) {
    installed = InstalledUserEcus{};
    return std::string(error.what());
  }
  return std::nullopt;
}

std::optional<std::string> DiagnosticProgram::AddUserEcuPack(const std::filesystem::path& pack) {
  try {
    InstallUserEcuPack(options_.programFolder / "USER_ECU", pack);
  } catch (const PlatformError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

std::optional<std::string> DiagnosticProgram::RemoveUserEcuPack(std::size_t line) {
  try {
    RemoveUserEcu(options_.programFolder / "USER_ECU", line);
  } catch (const PlatformError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

bool DiagnosticProgram::RestoreParameterChoice() {
  // A paramon.ini that cannot be written is told once: the ticks are then not stored again into
  // the same file.
  bool paramonWritable = true;
  try {
    IniFile paramon(options_.programFolder / "ini" / "paramon.ini");
    RestoreSelectedParameters(paramon, selected_.ecuType, selected_.paramCount, selected_.params);
  } catch (const PlatformError& error) {
    paramonWritable = false;
    ShowError(error.what());
  }
  const IniFile limits(options_.programFolder / "ini" /
                       ("d" + std::to_string(selected_.ecuType) + ".ini"));
  ReadToleranceLimits(limits, selected_.paramCount, options_.decimalSeparator,
                      selected_.tolerances);
  return paramonWritable;
}

void DiagnosticProgram::TakeTicks(const std::vector<bool>& ticks, bool store) {
  const std::int32_t count =
      std::min<std::int32_t>(selected_.paramCount, static_cast<std::int32_t>(ticks.size()));
  for (std::int32_t r = 0; r < count; ++r) selected_.params[r].selected = ticks[r];
  if (!store) return;
  try {
    IniFile paramon(options_.programFolder / "ini" / "paramon.ini");
    StoreSelection(paramon, selected_.ecuType, selected_.params, count);
  } catch (const PlatformError& error) {
    ShowError(error.what());
  }
}

void DiagnosticProgram::TickAll(std::int32_t count, bool ticked) {
  try {
    IniFile paramon(options_.programFolder / "ini" / "paramon.ini");
    SetAllParametersSelected(paramon, selected_.ecuType, selected_.params, count, ticked);
  } catch (const PlatformError& error) {
    ShowError(error.what());
  }
}

void DiagnosticProgram::ResetList() {
  RebuildList();
  for (ListGridRow& row : listGrid_.rows) row.value = AwaitingValueText;  // until the first answer
}

bool DiagnosticProgram::ValuesRead() const {
  // New data waiting for the views comes from an answer too.
  return engine_->Answered() || engine_->State().NewData == 1;
}

void DiagnosticProgram::RebuildList() {
  listGrid_ = BuildListGrid(selected_.params, selected_.paramCount, NumberTextSeparator);
  // A zero nobody read must not look like a reading.
  if (!ValuesRead()) {
    for (ListGridRow& row : listGrid_.rows) row.value = AwaitingValueText;
  }
  ShowOnlyReadValues();
}

void DiagnosticProgram::ClearList() { listGrid_ = ListGrid{}; }

void DiagnosticProgram::RefreshList() {
  const Session& state = engine_->State();
  if (state.NewData != 1) return;
  RefreshListGrid(listGrid_, selected_.params, selected_.paramCount, state.UsesReceivedFlags == 1,
                  NumberTextSeparator);
  ShowOnlyReadValues();
}

void DiagnosticProgram::ShowOnlyReadValues() {
  // A row that no answer of this session wrote keeps the placeholder.
  for (ListGridRow& row : listGrid_.rows) {
    // "- - -" says the same of the rows whose answers flag them.
    if (row.parameter < ParamTableSize && !selected_.params[row.parameter].read &&
        row.value != NotReceivedText) {
      row.value = AwaitingValueText;
    }
  }
}

void DiagnosticProgram::StartRecording() {
  // Nothing to record before the session's first answer.
  if (engine_->State().NewData != 1) return;
  try {
    recording_->Start(selected_.ecuType, selected_.params, selected_.paramCount,
                      options_.decimalSeparator);
  } catch (const PlatformError& error) {
    observer_->ShowRecording(false);
    ShowError(error.what());
    return;
  }
  recordedUserEcu_ = selected_.userEcuIndex;
  observer_->ShowRecording(false);
}

void DiagnosticProgram::StopRecording() {
  recording_->Stop();
  observer_->ShowRecording(false);
}

std::string DiagnosticProgram::SaveRecordingText(const std::filesystem::path& target) {
  std::string failure;
  return recording_->SaveText(target, &failure) ? std::string(RecordingSavedText)
                                                : RecordingSaveFailedMessage(failure);
}

void DiagnosticProgram::SaveRecordingApm(const std::filesystem::path& target) {
  recording_->SaveApm(target);
}

void DiagnosticProgram::EndRecordingOnEcuChange() {
  if (!recording_->RecordingActive) return;
  // Another user ECU has other parameters under the same type number.
  if (recording_->RecordsEcu(selected_.ecuType, selected_.paramCount) &&
      selected_.userEcuIndex == recordedUserEcu_) {
    return;
  }
  StopRecording();
}

bool DiagnosticProgram::SampleHoldsReadings() const {
  // Between a start and its first data answer the rows hold the start's zeros; while the ECU is
  // silent past the answer time-out they hold what it said last. Neither is a reading.
  if (engine_->Silent()) return false;
  const std::int32_t rows =
      std::clamp<std::int32_t>(selected_.paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
  for (std::int32_t r = 0; r < rows; ++r) {
    if (selected_.params[static_cast<std::size_t>(r)].read) return true;
  }
  return false;
}

PresentationCycle::Outcome DiagnosticProgram::RecordingSection() {
  // Left out rather than written: the files have no place to mark a sample as not read.
  if (recording_->RecordingActive && !SampleHoldsReadings()) {
    return PresentationCycle::Outcome::Continue;
  }
  ParameterRecording::SampleOutcome outcome = ParameterRecording::SampleOutcome::Idle;
  try {
    outcome = recording_->Sample(selected_.params);
  } catch (const PlatformError& error) {
    // The recording has ended: told once, and what it took can still be saved.
    observer_->ShowRecording(false);
    ShowError(error.what());
    return PresentationCycle::Outcome::Continue;
  }
  if (outcome == ParameterRecording::SampleOutcome::Full) {
    observer_->ShowRecording(false);
    ShowError(RecordingFullText);
  } else if (outcome == ParameterRecording::SampleOutcome::Taken) {
    observer_->ShowRecording(true);
  }
  return PresentationCycle::Outcome::Continue;
}

std::optional<std::string> DiagnosticProgram::BuildAnalysisTableOfType() {
  std::optional<std::string> error =
      BuildAnalysisTable(analysisTable_, dopLimits_, selected_.params, selected_.paramCount,
                         DopLimitFile(options_.programFolder, selected_.ecuType));
  analysisGrid_ = LayOutAnalysisGrid(analysisTable_, NumberTextSeparator);
  return error;
}

void DiagnosticProgram::StartAnalysis() {
  RestartAnalysis();
  // The analysis polls only what it analyses; this choice is not stored as the user's own.
  SelectAnalysedParameters(selected_.params, selected_.paramCount, analysisTable_);
  analysisFile_->Restart();
  if (std::optional<std::string> error = analysisFile_->TakeError()) ShowError(*error);
}

void DiagnosticProgram::RestartAnalysis() {
  analysis_->StartAfresh(engine_->State().AnalysisFirstSample, presentationTimer_->Enabled());
}

std::vector<std::string> DiagnosticProgram::AnalysisReport() const {
  return BuildAnalysisReport(analysisGrid_, analysisTable_, analysis_->AnalysisStats);
}

void DiagnosticProgram::SaveAnalysisFile(const std::filesystem::path& target) const {
  analysisFile_->SaveCopy(target);
}

void DiagnosticProgram::SaveAnalysisGridText(const std::filesystem::path& target) const {
  WriteAnalysisGridText(target, analysisGrid_);
}

PresentationCycle::Outcome DiagnosticProgram::AnalysisSection() {
  // The analysis file is a recording too: it takes no sample that no answer wrote.
  if (!SampleHoldsReadings()) return PresentationCycle::Outcome::Continue;
  analysisFile_->writing = screen_.analysisWriting;
  const AnalysisSampleOutcome outcome =
      analysis_->Sample(analysisTable_, selected_.params, engine_->State().AnalysisFirstSample,
                        analysisFile_.get());
  if (std::optional<std::string> error = analysisFile_->TakeError()) {
    // Told once: the analysis goes on unwritten until the user ticks "Запись" again.
    screen_.analysisWriting = false;
    TellScreen();
    ShowError(*error);
  }
  analysis_->ShowValues(analysisGrid_, analysisTable_, NumberTextSeparator);
  observer_->ShowAnalysis(outcome);
  return outcome.endTick ? PresentationCycle::Outcome::EndTick
                         : PresentationCycle::Outcome::Continue;
}

void DiagnosticProgram::SetSection(PresentationCycle::Section section,
                                   PresentationCycle::SectionRun run) {
  presentation_.SetSection(section, std::move(run));
  windowSections_.push_back(section);
}

void DiagnosticProgram::DetachWindow() {
  observer_ = &Nowhere();
  for (const PresentationCycle::Section section : windowSections_) {
    presentation_.SetSection(section, {});
  }
  windowSections_.clear();
}

void DiagnosticProgram::PresentationTick() {
  const Screen& shown = screen_;
  PresentationCycle::Guards guards;
  guards.newData = engine_->State().NewData == 1;
  guards.configurationVisible = shown.configuration;
  guards.configValuesReady = configValuesReady_ == 1;
  guards.analysisVisible = shown.analysis;
  guards.analysisCapable = selected_.profile.analysisCapable;
  guards.listVisible = shown.list;
  guards.bigValuesVisible = shown.bigValues;
  guards.gaugesVisible = shown.gauges;
  guards.chartsVisible = shown.charts;
  guards.recordingActive = recording_->RecordingActive;
  presentation_.Tick(guards);
}

}  // namespace kovir
