#include "diagnostics/program/diagnostic_program.h"

#include <algorithm>
#include <bitset>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/decoders/common/sequence_rows.h"
#include "diagnostics/decoders/user_ecu/user_ecu_decoder.h"
#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/pressed_command.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/views/analysis_report.h"
#include "diagnostics/views/big_values.h"
#include "diagnostics/program/navigation.h"
#include "diagnostics/program/port_refusal.h"
#include "platform/file_error.h"
#include "platform/ini_file.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir {

// The engine's news: the program keeps its own part (the presentation timer, the detected
// type, the user ECU's trouble codes) and passes the rest on to the window.
class DiagnosticProgram::EngineObserver final : public SessionObserver {
 public:
  explicit EngineObserver(DiagnosticProgram& program) : program_(program) {}

  void ShowLinkStatus(std::string_view text) override {
    adapterGone_ = text == AdapterDisconnectedText;
    // The ECU fell silent or asks to wait: the poll breaks off, and what the rows hold is no
    // reading of the round after it.
    if (text == NoEcuAnswerText || text == EcuAsksToWaitText) program_.reading_->PollBroken();
    Window().ShowLinkStatus(text);
    // The ECU answers a session on its port: a refusal of a port still on show (the start's
    // "Порт не найден", an earlier session's "Адаптер отключен") tells of a port put right since.
    // One that comes later in the session is shown as ever.
    if (!ecuAnswered_ && program_.engine_->Answered()) {
      ecuAnswered_ = true;
      Window().ClosePortRefusals();
    }
  }
  void ShowSessionRunning(bool running) override { Window().ShowSessionRunning(running); }
  void SetSessionActionEnabled(bool enabled) override {
    Window().SetSessionActionEnabled(enabled);
  }
  void ShowLinkDown() override {
    // Nothing more comes of this session: the recording ends with it, and says so, rather than
    // run on under a status bar that no longer shows it. A lost adapter is told in a box of its
    // own next: the recording's end is told in that one box.
    if (program_.recorder_->EndWithTheLink()) {
      if (adapterGone_) {
        recordingEndUntold_ = true;
      } else {
        Window().ShowError(RecordingEndedWithTheLinkText);
      }
    }
    Window().ShowLinkDown();
  }
  void SetPresentationTimer(bool enabled) override {
    program_.presentationTimer_->SetEnabled(enabled);
  }
  void ShowError(const std::string& message) override {
    const std::string text = std::exchange(recordingEndUntold_, false)
                                 ? message + "\n" + RecordingEndedWithTheLinkText
                                 : message;
    if (RefusesThePort(message, program_.settings_.portName)) {
      Window().ShowPortRefusal(text);
    } else {
      Window().ShowError(text);
    }
  }
  // The recording's end, should no box of the adapter have come to tell it in.
  void TellRecordingEnd() {
    if (std::exchange(recordingEndUntold_, false)) Window().ShowError(RecordingEndedWithTheLinkText);
  }
  void ShowDetectedEcu() override {
    // The detected type is the one chosen now: it is what is saved at close.
    program_.settings_.ecuType = program_.selected_.ecuType;
    program_.configuration_->Forget();
    program_.PresentSelectedEcu();
    program_.recorder_->EndOnEcuChange();
  }
  void ShowUserMessage(const std::string& text) override { Window().ShowUserMessage(text); }
  void ShowValuesCleared() override {
    ecuAnswered_ = false;
    // Nothing of an earlier session may stay on show under the new one's status.
    program_.reading_->SessionStarted();
    program_.choice_->ResetList();
    Window().ShowList();
    Window().ShowValuesCleared();
  }
  void ShowRefusal(RequestPurpose, const std::string& text) override { Window().ShowError(text); }
  void ShowIdentificationRefused(std::optional<std::size_t> line,
                                 const std::string& text) override {
    // Said in the field the ECU does not fill, rather than a field left blank.
    auto& lines = program_.display_.identification;
    lines[line && *line < lines.size() ? *line : 0] = text;
    Window().ShowDecoderDisplay();
  }

 private:
  ProgramObserver& Window() { return *program_.observer_; }
  DiagnosticProgram& program_;
  bool adapterGone_ = false;          // the link status says the adapter is lost
  bool recordingEndUntold_ = false;   // the recording ended with it, to be told in its box
  bool ecuAnswered_ = false;          // the session started last has had the ECU's answer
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

// Whether `answer` is the ECU's answer to the selected type's read of its trouble codes
// (`answered` being the request it answers): the codes it carries, none included, are listed by
// it. A refusal or a "response pending" lists nothing.
bool AnswersTheCodesRead(const SelectedEcu& ecu, const SpelledRequest& answered,
                         std::span<const std::uint8_t> answer) {
  const EcuProfile& row = ecu.ecuType.Row();
  const std::vector<std::uint8_t>& read =
      row.userDefined ? UserEcuOf(ecu).entry.readCodesRequest.Bytes() : row.readCodesRequest.bytes;
  return !read.empty() && answered.bytes == read && !answer.empty() &&
         answer[0] == static_cast<std::uint8_t>(read[0] + 0x40);
}

}  // namespace

DiagnosticProgram::DiagnosticProgram(ProgramOptions options, ProgramPlatform platform,
                                     KeptPlatform kept)
    : options_(std::move(options)),
      kept_(std::move(kept)),
      platform_(std::move(platform)),
      observer_(&Nowhere()),
      engineObserver_(std::make_unique<EngineObserver>(*this)),
      store_(options_.settingsStoreFile.empty() ? SettingsStore::DefaultPath()
                                                : options_.settingsStoreFile) {
  const auto showError = [this](const std::string& text) { ShowError(text); };
  files_ = std::make_unique<FolderFiles>(options_.programFolder, store_);
  configuration_ = std::make_unique<ConfigurationValues>(selected_, display_);
  port_ = platform_.makePort();
  log_ = std::make_unique<ExchangeLog>(options_.programFolder,
                                       options_.wallClock ? options_.wallClock : SystemWallClock(),
                                       [this](const std::string& text) { ShowError(text); });
  engine_ = std::make_unique<SessionEngine>(
      selected_, settings_,
      SessionEngine::Environment{*port_, platform_.timers, platform_.clock, *log_,
                                 *engineObserver_});
  reading_ = std::make_unique<ReadingState>(selected_, *engine_);
  engine_->SetDispatch([this](std::int32_t ecuType, AnswerPayload payload,
                              std::uint8_t payloadLength, std::uint8_t pendingCommand) {
    return Dispatch(ecuType, payload, payloadLength, pendingCommand);
  });
  screen_.mainMenu = true;  // a run opens on the mode menu
  PlanPolling();
  engine_->SetProgramFolder(options_.programFolder);
  engine_->SetDoubleClickInterval(options_.doubleClickMs);

  presentationTimer_ = platform_.presentationTimers.CreateTimer([this] { PresentationTick(); });
  presentationTimer_->SetInterval(250);
  choice_ = std::make_unique<ParameterChoice>(selected_, *reading_, options_.programFolder,
                                              options_.decimalSeparator, showError);
  recorder_ = std::make_unique<ParameterRecorder>(
      selected_, *reading_, platform_.clock, options_.programFolder, options_.decimalSeparator,
      [this]() -> ProgramObserver& { return *observer_; });
  analysisRun_ = std::make_unique<AnalysisRun>(selected_, *engine_, *reading_, platform_.clock,
                                               *presentationTimer_, options_.programFolder,
                                               showError);

  presentation_.SetSection(PresentationCycle::Section::ListView, [this] {
    choice_->RefreshList();
    observer_->ShowList();
    return PresentationCycle::Outcome::Continue;
  });
  presentation_.SetErrorReport(showError);
  presentation_.SetSection(PresentationCycle::Section::RecordingSample,
                           [this] { return recorder_->Sample(); });
  presentation_.SetSection(PresentationCycle::Section::ToleranceAnalysis,
                           [this] { return AnalysisSection(); });
  presentationTimer_->SetEnabled(true);
}

DiagnosticProgram::~DiagnosticProgram() = default;


std::vector<std::string> DiagnosticProgram::Open() {
  // A bare program folder gets the folders the program writes to, so this run's settings are
  // saved at close.
  CreateWritableFolders(options_.programFolder);
  settings_ = files_->ReadSettings();
  log_->SetEnabled(true);
  if (!statusBarTimer_) {
    statusBarTimer_ = platform_.presentationTimers.CreateTimer([this] { StatusTick(); });
    statusBarTimer_->SetInterval(1000);
    statusBarTimer_->SetEnabled(true);
  }
  std::vector<std::string> warnings =
      StartUpSelection(selected_, options_.programFolder, settings_);
  // The rows of the stored type's answer-driven sequence are judged by the answers that carry
  // them from the first session on, as after a choice in the tree.
  selected_.sequenceRows = SequenceRowsOf(selected_.ecuType.Row());
  return warnings;
}

void DiagnosticProgram::StatusTick() {
  engineObserver_->TellRecordingEnd();
  recorder_->WatchSamples();
  // The adapter dialog's names, not the start-up's: the PLN adapter is shown as the PLN-mini.
  observer_->ShowPortAndAdapter(settings_.portName,
                                ChosenAdapterCaptionsFor(settings_.adapterType).statusCaption);
}

std::optional<std::string> DiagnosticProgram::Close() {
  if (closed_) return std::nullopt;
  closed_ = true;
  return files_->SaveSettings(settings_);
}

AnswerOutcome DiagnosticProgram::Dispatch(std::int32_t ecuType, AnswerPayload payload,
                                          std::uint8_t payloadLength,
                                          std::uint8_t pendingCommand) {
  DecoderContext context(selected_.params, selected_.dtcTexts, display_);
  context.SetDecimalSeparator(NumberTextSeparator);
  // A configuration command pending is decoded for the option it was pressed for, whatever the
  // panel shows now.
  const PressedCommand* pressed = engine_->State().PendingPress();
  const bool configurationPending =
      pressed != nullptr && pressed->code >= Command::ConfigurationRead &&
      pressed->code <= Command::ConfigurationWrite;
  context.BeginAnswer(pendingCommand,
                      configurationPending ? pressed->item : screen_.configurationChoice.option);
  // The user-defined ECU's decoder decodes by its own data files.
  const UserEcuDefinition userEcu = UserEcuOf(selected_);
  context.SetUserEcu(&userEcu);
  // Which rows this answer wrote: a sample takes only rows written since the sample before.
  std::bitset<ParamTableSize> written;
  context.TrackWrites(&written);
  if (!decoder_ || decoder_->ecuType != ecuType) {
    decoder_ = ChosenDecoder{ecuType, FindEcuDecoder(ecuType)};
  }
  DecoderResult result = DispatchAnswer(decoder_->decoder, context, Answer(payload, payloadLength));
  context.TrackWrites(nullptr);
  reading_->AnswerDecoded(written, payload.first(payloadLength));
  // The codes panel's visit has its codes listed as this answer is shown: "СБРОС" is taken from
  // then on, and the window enables it as it shows the list.
  if (screen_.troubleCodes &&
      AnswersTheCodesRead(selected_, engine_->Requests().Current(), payload.first(payloadLength))) {
    codesListed_ = true;
  }
  ShowDecoderResult(result);
  // The pending command and the messages are the session's: the engine applies them.
  return AnswerOutcome{result.command, std::move(result.userMessages)};
}

void DiagnosticProgram::ShowDecoderResult(const DecoderResult& result) {
  ApplyToDisplay(result, display_);
  configuration_->Take(result);
  // After "Стоп" no presentation tick runs: a configuration value read by the answer the stopped
  // link read is taken into the panel at once, where the panel is still shown.
  if (!presentationTimer_->Enabled()) {
    PresentationCycle::Guards guards;
    guards.configurationVisible = screen_.configuration;
    guards.configValuesReady = configuration_->Ready();
    presentation_.RunSection(PresentationCycle::Section::ConfigurationReadBack, guards);
  }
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
  // Whether the node is a user ECU's is the selection's to decide; showing it is the screen's.
  screen_.userChooser = selected_.userChooserVisible;
  TellScreen();
}

void DiagnosticProgram::ChooseEcu(std::int32_t nodeType, int userEcuIndex) {
  SelectionOutcome outcome = SelectionOutcome::NothingSelected;
  std::string error;
  try {
    outcome = kovir::ChooseEcu(selected_, options_.programFolder, nodeType, userEcuIndex,
                               options_.decimalSeparator);
  } catch (const PlatformError& failure) {
    error = failure.Text();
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
  recorder_->EndOnEcuChange();
}

void DiagnosticProgram::PresentSelectedEcu() {
  // Which answer of the type's sequence carries which row: the decoders know it, and the engine
  // and the readings judge the rows by it.
  selected_.sequenceRows = SequenceRowsOf(selected_.ecuType.Row());
  reading_->EcuChanged();
  choice_->ResetList();
  choice_->RefreshList();
  std::optional<std::string> analysisError;
  if (selected_.profile.analysisCapable) analysisError = analysisRun_->BuildTableOfType();
  observer_->ShowSelectedEcu();
  if (analysisError) ShowError(*analysisError);
}

void DiagnosticProgram::ShowParameters() {
  PostCommand(Command::Parameters);
  screen_.analysisReport = false;  // the analysis opens on its grid
  ShowView(ParameterView::List);
  const bool paramonWritable = choice_->Restore();
  std::vector<bool> ticks;
  const std::int32_t count = std::clamp<std::int32_t>(selected_.paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < count; ++r) ticks.push_back(selected_.params[r].selected);
  choice_->TakeTicks(ticks, paramonWritable);
  choice_->RebuildList();
  choice_->RefreshList();
  observer_->ShowParameterChoice();
}

void DiagnosticProgram::ShowEcuTree() {
  // The tree is then the screen: every panel of the session's modes gives way to it, so none of
  // them polls beside the panel chosen after it.
  screen_.ecuTree = true;
  screen_.parameters = screen_.configuration = screen_.mainMenu = false;
  screen_.identification = screen_.troubleCodes = false;
  TellScreen();
}

void DiagnosticProgram::ShowTroubleCodes() {
  PostCommand(Command::ReadCodes);
  // The list shows the codes read since it is shown: none of an earlier visit's. Nor is "СБРОС"
  // taken before this visit's codes are listed: codes cleared unseen are lost to the mechanic.
  codesListed_ = false;
  display_.shownCodes.clear();
  display_.stagingCodes.clear();
  observer_->ShowDecoderDisplay();
  ShowModePanel(screen_, ModePanel::TroubleCodes);
  TellScreen();
}

void DiagnosticProgram::ShowIdentification() {
  engine_->AskIdentificationAgain();
  ShowModePanel(screen_, ModePanel::Identification);
  TellScreen();
}

void DiagnosticProgram::ShowConfiguration() {
  ShowModePanel(screen_, ModePanel::Configuration);
  TellScreen();
}

bool DiagnosticProgram::AnyParameterTicked() const {
  return !FirstSelectedRows(selected_.params, selected_.paramCount, 1).empty();
}

void DiagnosticProgram::ShowView(ParameterView view) {
  Screen& s = screen_;
  const bool chartsBefore = s.charts;
  // The working panels of the mode menu give way to the parameter panel.
  if (view != ParameterView::Measurements) ShowModePanel(s, ModePanel::Parameters);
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
  // The next key pressed goes by it; a command pending keeps what it was pressed for.
  screen_.actuatorItem = std::move(item);
  screen_.actuatorValue = std::move(value);
}

void DiagnosticProgram::ChooseConfigurationOption(const ConfigurationChoice& choice) {
  // The next key pressed goes by it; the wheel-size decoder reads the chosen option while no
  // configuration command is pending, and the value it reads comes back in its result.
  screen_.configurationChoice = choice;
}

void DiagnosticProgram::SetAnalysisWriting(bool writing) {
  if (screen_.analysisWriting == writing) return;
  screen_.analysisWriting = writing;
  TellScreen();
}

void DiagnosticProgram::ShowAnalysisReport(bool shown) {
  screen_.analysisReport = shown;
  TellScreen();
}

void DiagnosticProgram::SwitchLimitColouring() {
  screen_.limitColouring = !screen_.limitColouring;
  TellScreen();
}

void DiagnosticProgram::TellScreen() {
  // First the plan: the engine may answer before the window has shown anything.
  PlanPolling();
  observer_->ShowScreen(screen_);
}

void DiagnosticProgram::PlanPolling() {
  engine_->SetPollPlan(PollPlanFor(screen_));
  TellReadingThePolling();
}

void DiagnosticProgram::TellReadingThePolling() {
  const PollPlan plan = PollPlanFor(screen_);
  // What of the parameter rows the engine polls now: another panel's requests take the place of
  // the parameters' (the codes, the identification, the configuration), and the mode menu polls
  // only its idle request.
  using Polling = ReadingState::Polling;
  Polling polling = plan.parameters ? Polling::Parameters
                    : plan.idle     ? Polling::IdleRequest
                                    : Polling::None;
  if (plan.troubleCodes || plan.identification || plan.configuration) polling = Polling::None;
  reading_->SetPolling(polling);
}

void DiagnosticProgram::StartOrStop() { engine_->StartOrStop(); }

void DiagnosticProgram::PostCommand(std::uint8_t command,
                                    std::optional<std::uint32_t> clickedAtEventMs) {
  // "СБРОС" before the visit's codes are listed is no press: its key is not available then.
  if (command == Command::ClearCodes && !KeyWritesForTheChoice(command)) return;
  if (!IsPressedCommandCode(command)) {
    engine_->PostCommand(command);
    return;
  }
  // The command is made now, of what the panel shows at the press: what is chosen later never
  // changes it.
  std::string refusal;
  std::optional<PressedCommand> pressed =
      CommandOfKey(selected_, command, screen_.actuatorItem, screen_.actuatorValue,
                   screen_.configurationChoice, NumberTextSeparator, &refusal);
  if (!refusal.empty()) {
    ShowError(refusal);
    return;
  }
  if (pressed) {
    pressed->clickedAtEventMs = clickedAtEventMs;
    engine_->PostCommand(std::move(*pressed));
  } else {
    // A key without a request for the chosen item posts its code alone, which replaces the
    // pending command and ends at the next answer with nothing written for it.
    engine_->PostCommand(command);
  }
}

bool DiagnosticProgram::KeyWritesForTheChoice(std::uint8_t command) const {
  const EcuProfile& row = selected_.ecuType.Row();
  if (command >= Command::ActuatorOn && command <= Command::ActuatorQuery) {
    return ActuatorKeyWrites(row, screen_.actuatorItem, command);
  }
  if (command >= Command::ConfigurationRead && command <= Command::ResetWithLearning) {
    return ConfigurationKeyWrites(row, command, screen_.configurationChoice.option);
  }
  if (command == Command::ClearCodes) return screen_.troubleCodes && codesListed_;
  return true;
}

void DiagnosticProgram::UserMessageClosed() { engine_->UserMessageClosed(); }

void DiagnosticProgram::SetActuator(std::optional<std::uint32_t> clickedAtEventMs) {
  PostCommand(Command::ActuatorSet, clickedAtEventMs);
}

void DiagnosticProgram::WriteConfiguration(std::optional<std::uint32_t> clickedAtEventMs) {
  PostCommand(Command::ConfigurationWrite, clickedAtEventMs);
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

std::optional<std::string> DiagnosticProgram::ChooseAdapter(bool typedByHand,
                                                             const std::string& portText,
                                                             AdapterChoice choice) {
  if (auto failure = files_->StoreAdapterChoice(typedByHand, portText, choice, settings_)) {
    return failure;
  }
  EnableLog();
  observer_->ClosePortRefusals();
  return std::nullopt;
}

PresentationCycle::Outcome DiagnosticProgram::AnalysisSection() {
  // The analysis file is a recording too: it takes no sample that no answer wrote.
  if (!analysisRun_->ReadingsReady()) return PresentationCycle::Outcome::Continue;
  std::optional<std::string> error;
  const AnalysisSampleOutcome outcome = analysisRun_->Sample(screen_.analysisWriting, error);
  if (error) {
    // Told once: the analysis goes on unwritten until the user ticks "Запись" again.
    screen_.analysisWriting = false;
    TellScreen();
    ShowError(*error);
  }
  observer_->ShowAnalysis(outcome);
  return outcome.endTick ? PresentationCycle::Outcome::EndTick
                         : PresentationCycle::Outcome::Continue;
}

void DiagnosticProgram::SetSection(PresentationCycle::Section section,
                                   PresentationCycle::SectionRun run) {
  presentation_.SetSection(section, std::move(run));
  windowSections_.push_back(section);
}

void DiagnosticProgram::AttachWindow(ProgramObserver* window) {
  observer_ = window != nullptr ? window : &Nowhere();
  if (window != nullptr) return;
  for (const PresentationCycle::Section section : windowSections_) {
    presentation_.SetSection(section, {});
  }
  windowSections_.clear();
}

void DiagnosticProgram::PresentationTick() {
  const Screen& shown = screen_;
  engineObserver_->TellRecordingEnd();
  TellReadingThePolling();
  reading_->Tick();
  PresentationCycle::Guards guards;
  guards.newData = reading_->ValuesArrived();
  guards.configurationVisible = shown.configuration;
  guards.configValuesReady = configuration_->Ready();
  guards.analysisVisible = shown.analysis;
  guards.analysisCapable = selected_.profile.analysisCapable;
  guards.listVisible = shown.list;
  guards.bigValuesVisible = shown.bigValues;
  guards.gaugesVisible = shown.gauges;
  guards.chartsVisible = shown.charts;
  guards.recordingActive = recorder_->Recording().RecordingActive;
  presentation_.Tick(guards);
  // Outside the sample too: with no new data the recording's section does not run.
  recorder_->WatchSamples();
}

}  // namespace kovir
