#include "diagnostics/ui/tform1.h"

#include <array>
#include <cerrno>
#include <optional>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnostics/engine/ecu_tree.h"
#include "diagnostics/window/analysis_report.h"
#include "diagnostics/window/navigation.h"
#include "diagnostics/ui/panel_widgets.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/program_folder.h"
#include "platform/serial_port_list.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/qt_timers.h"

namespace kovir::diagnostics {

namespace {

constexpr int EcuTypeRole = Qt::UserRole;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

void AddTreeItems(const std::vector<EcuTreeNode>& nodes, QTreeWidgetItem* parent,
                  QTreeWidget* tree) {
  for (const EcuTreeNode& node : nodes) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, Text(node.caption));
    item->setData(0, EcuTypeRole, EcuTypeSelectedBy(node));
    AddTreeItems(node.children, item, tree);
  }
}

}  // namespace

TForm1Options DefaultTForm1Options() {
  TForm1Options options;
  options.programFolder = ProgramFolder();
  options.settingsStoreFile = SettingsStore::DefaultPath();
  options.decimalSeparator = LocaleDecimalSeparator();
  options.listSerialPorts = [] {
    return ListSerialPorts(DefaultSerialPortPatterns(), [](const std::string& devicePath) {
      return SerialPortIsFree(devicePath, DefaultSerialLockFolders());
    });
  };
  return options;
}

TForm1::TForm1(TForm1Options options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      ownTimers_(std::make_unique<QtTimers>()),
      timers_(options_.windowTimers ? options_.windowTimers : ownTimers_.get()),
      program_(std::make_unique<DiagnosticProgram>(
          ProgramOptions{options_.programFolder, options_.settingsStoreFile,
                         options_.decimalSeparator, options_.wallClock},
          ProgramPlatform{options_.engineClock ? *options_.engineClock : clock_,
                          options_.engineTimers ? *options_.engineTimers : *ownTimers_, *timers_,
                          options_.makePort ? options_.makePort : [] {
                            return std::unique_ptr<SerialPort>(std::make_unique<QtSerialPort>());
                          }},
          static_cast<ProgramObserver&>(*this))),
      selected_(program_->Selection()),
      settings_(program_->Settings()),
      display_(program_->Display()) {
  if (!options_.chooseSaveFile) {
    options_.chooseSaveFile = [this](const SaveDialogSettings& dialogSettings) {
      QFileDialog dialog(this);
      dialog.setObjectName(QString::fromUtf8(dialogSettings.name));
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setNameFilter(QString::fromUtf8(dialogSettings.filter));
      dialog.setDefaultSuffix(QString::fromUtf8(dialogSettings.defaultExtension));
      // The dialogs never asked before replacing a file; the save itself keeps the old file
      // whole until the new one is complete.
      dialog.setOption(QFileDialog::DontConfirmOverwrite);
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::filesystem::path();
      }
      return std::filesystem::path(dialog.selectedFiles().front().toStdString());
    };
  }
  if (!options_.showMessage) {
    options_.showMessage = [this](const std::string& text) { ShowMessageModeless(this, text); };
    closeMessage_ = [this](const std::string& text) { ShowMessage(this, text); };
  } else {
    closeMessage_ = options_.showMessage;
  }
  userMessage_ = options_.showUserMessage ? options_.showUserMessage : closeMessage_;
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("KOVIR RAZORADODOD"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  setCentralWidget(central);
  BuildMenus();
  layout->addWidget(BuildTopBar(central));
  const std::initializer_list<QWidget*> panels = {
      Panel_MainMenu = new ModeMenuPanel(central),       BuildTreePanel(central),
      Panel4 = new TroubleCodesPanel(central), Panel6 = new IdentificationPanel(central),
      BuildParameterPanel(central), Panel8 = new ConfigurationPanel(*program_, *timers_, central)};
  for (QWidget* panel : panels) {
    layout->addWidget(panel, 1);
    if (panel != Panel_MainMenu) panel->hide();
  }
  connect(Panel_MainMenu->Key_ReadErrors, &QPushButton::clicked, this,
          &TForm1::Key_ReadErrorsClick);
  connect(Panel_MainMenu->Key_ReadParametrs, &QPushButton::clicked, this,
          &TForm1::Key_ReadParametrsClick);
  connect(Panel_MainMenu->Key_ReadIdentificator, &QPushButton::clicked, this,
          &TForm1::Key_ReadIdentificatorClick);
  connect(Panel_MainMenu->Key_DopMode, &QPushButton::clicked, this, &TForm1::Key_DopModeClick);
  connect(Panel8->btn_get_value, &QPushButton::clicked, this, &TForm1::btn_get_valueClick);
  connect(Panel8->btn_set_value, &QPushButton::clicked, this, &TForm1::btn_set_valueClick);
  connect(Panel8->btn_soft_reset, &QPushButton::clicked, this, &TForm1::btn_soft_resetClick);
  connect(Panel8->btn_hard_reset, &QPushButton::clicked, this, &TForm1::btn_hard_resetClick);
  connect(Panel8->btn_learning, &QPushButton::clicked, this, &TForm1::btn_learningClick);
  connect(Panel36->SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(Panel36->SpeedButton3, &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
  connect(Panel36->KeyReport, &QPushButton::clicked, this, &TForm1::KeyReportClick);
  connect(Panel36->KeySaveAnaliz, &QPushButton::clicked, this, &TForm1::KeySaveAnalizClick);
  connect(Panel4->Key_Clear_Errors, &QPushButton::clicked, this, &TForm1::Key_Clear_ErrorsClick);
  BuildStatusBar();
  FillTree();
  setMinimumSize(1024, 700);
  FormCreate();
  CreateDialogs();
  CreateDopuskiDialog();
}

// The charts go first, as their timer and section need the program and the window's timers.
TForm1::~TForm1() { delete Panel34; }

void TForm1::FillTree() {
  std::vector<EcuTreeNode> tree = LoadBuiltInEcuTree();
  SortEcuTree(tree);
  TreeView1->setSortingEnabled(false);  // the order is the core's, not Qt's
  AddTreeItems(tree, nullptr, TreeView1);
}

void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowButtonPicture(false, false);
  const std::vector<std::string> messages = program_->Open();
  StatusPanel0->setText(Text(settings_.portName));
  const AdapterCaptions captions = AdapterCaptionsFor(settings_.adapterType);
  if (!captions.menuCaption.empty()) {
    Panel_MainMenu->Label2->setText(Text(captions.menuCaption));
    StatusPanel1->setText(Text(captions.statusCaption));
  }
  ComboBox1->clear();
  for (const std::string& name : selected_.userEcus.names) ComboBox1->addItem(Text(name));
  ApplyModeProfile();
  FillParameterLists();
  for (const std::string& message : messages) options_.showMessage(message);
}

void TForm1::ApplyModeProfile() {
  const EcuModeProfile& profile = selected_.profile;
  Panel_MainMenu->ApplyProfile(profile);

  Panel6->ApplyProfile(profile);

  Panel32->ApplyProfile(profile);

  Panel8->ApplyProfile(profile);
}

void TForm1::FillParameterLists() {
  Panel32->FillParameters(selected_);
  program_->ResetList();
  ShowListGrid();
  if (selected_.profile.analysisCapable) BuildAnalysisTableOfType();
  Panel38->FillLists();
  Panel34->FillAxisLists();
}

void TForm1::BuildAnalysisTableOfType() {
  const std::optional<std::string> error = program_->BuildAnalysisTableOfType();
  Panel36->ShowGrid(program_->AnalysisView());
  if (error) options_.showMessage(*error);
}

void TForm1::StopAnalysisWriting() { Panel36->CB_WriteAnaliz->setChecked(false); }

void TForm1::ShowAnalysis(const AnalysisSampleOutcome& outcome) {
  Panel36->KeyReport->setEnabled(program_->Analysis().ReportEnabled());
  Panel36->ShowGrid(program_->AnalysisView());
  Panel36->ShowStatus(outcome);
}

void TForm1::Key_DopuskiClick() {
  HideMenuPanels();
  Panel3->show();
  HideAll({Panel33, Panel35, Panel34});
  Panel36->show();
  HideAll({Panel37, Panel38});
  Panel36->FitColumns();
  program_->StartAnalysis();
  Panel36->KeyReport->setEnabled(program_->Analysis().ReportEnabled());
  Panel36->ShowReport(false);
  Panel32->ShowTicks(selected_);
}

void TForm1::SpeedButton1Click() {
  program_->RestartAnalysis();
  Panel36->KeyReport->setEnabled(program_->Analysis().ReportEnabled());
}

void TForm1::KeyReportClick() {
  Panel36->ShowReport(Panel36->Memo4->isHidden());
  // Rebuilt on every click, also when hiding: the report is a snapshot of this moment.
  Panel36->SetReportText(program_->AnalysisReport());
}

void TForm1::KeySaveAnalizClick() {
  const std::filesystem::path target =
      options_.chooseSaveFile({"SaveDialog3", "Analiz Files (*.akd)", "akd"});
  if (target.empty()) return;
  try {
    program_->SaveAnalysisFile(target);
  } catch (const PlatformError&) {
    // No sample written yet, or the target cannot be written: the earlier file stays whole.
    options_.showMessage(SaveFailedText);
  }
}

void TForm1::SpeedButton3Click() {
  const std::filesystem::path target =
      options_.chooseSaveFile({"SaveDialog2", "Text Files (*.txt)", ""});
  if (target.empty()) return;
  try {
    WriteAnalysisGridText(target, program_->AnalysisView());
  } catch (const PlatformError& error) {
    ShowError(error.what());
  }
}

void TForm1::ShowListGrid() {
  program_->RefreshList();
  ShowList();
}

void TForm1::ShowList() { Panel33->ShowList(); }

void TForm1::RefreshDecoderDisplay() {
  Panel4->ShowCodes(display_.shownCodes);
  Panel6->ShowIdentification(display_.identification);
  Panel32->GroupBox_IO->ShowValue(display_.ioValue);
  Panel8->ShowDisplay();
}

ShownViews TForm1::CurrentViews() const {
  ShownViews shown;
  shown.configuration = !Panel8->isHidden();
  shown.analysis = !Panel36->isHidden();
  shown.list = !Panel33->isHidden();
  shown.bigValues = !Panel37->isHidden();
  shown.gauges = !Panel35->isHidden();
  shown.charts = !Panel34->isHidden();
  shown.analysisWriting = Panel36->CB_WriteAnaliz->isChecked();
  return shown;
}

PanelView TForm1::CurrentPanelView() const {
  PanelView view;
  view.mainMenu = !Panel_MainMenu->isHidden();
  view.parameters = !Panel3->isHidden();
  view.troubleCodes = !Panel4->isHidden();
  view.configuration = !Panel8->isHidden();
  view.identification = !Panel6->isHidden();
  view.actuatorItem = Panel32->GroupBox_IO->CurrentActuator();
  view.actuatorValue = Panel32->GroupBox_IO->CurrentValue();
  view.configurationChoice = Panel8->CurrentChoice();
  view.decimalSeparator = NumberTextSeparator;
  return view;
}

std::int32_t TForm1::SelectedNodeType() const {
  const QTreeWidgetItem* item = TreeView1->currentItem();
  return item != nullptr ? item->data(0, EcuTypeRole).toInt() : 0;
}

void TForm1::HideMenuPanels() {
  Panel2->hide();
  Panel4->hide();
  Panel6->hide();
  Panel_MainMenu->hide();
}

void TForm1::PostCommand(std::uint8_t command) { program_->PostCommand(command); }

void TForm1::ToolButton1Click() {
  Panel2->show();
  Panel3->hide();
  Panel8->hide();
  Panel_MainMenu->hide();
}

void TForm1::TreeView1Click() {
  const bool wasVisible = selected_.userChooserVisible;
  program_->ShowNode(SelectedNodeType());
  Label1->setVisible(selected_.userChooserVisible);
  ComboBox1->setVisible(selected_.userChooserVisible);
  if (selected_.userChooserVisible || wasVisible) {
    ComboBox1->clear();
    for (const std::string& name : selected_.userEcus.names) ComboBox1->addItem(Text(name));
  }
}

void TForm1::SelectEBUClick() {
  std::string error;
  const SelectionOutcome outcome =
      program_->ChooseEcu(SelectedNodeType(), ComboBox1->currentIndex(), error);
  if (!error.empty()) {
    ApplyModeProfile();  // the set-up is that of whatever selection is in force
    FillParameterLists();
    options_.showMessage(error);
    program_->EndRecordingOnEcuChange();
    return;
  }
  if (outcome == SelectionOutcome::NothingSelected) return;
  for (const std::string& warning : selected_.loadWarnings) options_.showMessage(warning);
  ApplyModeProfile();
  FillParameterLists();
  Panel2->hide();
  Panel_MainMenu->show();
  program_->EndRecordingOnEcuChange();
}

void TForm1::ToolButton3Click() { program_->StartOrStop(); }

void TForm1::Key_ReadErrorsClick() {
  PostCommand(Command::ReadCodes);
  Panel2->hide();
  Panel3->hide();
  Panel6->hide();
  Panel4->show();
  Panel_MainMenu->hide();
}

void TForm1::Key_Clear_ErrorsClick() { PostCommand(Command::ClearCodes); }

void TForm1::Key_ReadParametrsClick() {
  Panel34->LayOutChartLegend();
  PostCommand(Command::Parameters);
  Panel2->hide();
  Panel6->hide();
  Panel4->hide();
  ShowListView();
  Panel36->ShowReport(false);
  const bool paramonWritable = program_->RestoreParameterChoice();
  Panel32->ShowTicks(selected_);
  TakeCheckMarks(paramonWritable);
}

void TForm1::ShowListView() {
  Panel3->show();
  Panel33->show();
  HideAll({Panel34, Panel35, Panel36, Panel37, Panel38});
  Panel_MainMenu->hide();
}

void TForm1::Key_ReadIdentificatorClick() {
  Panel6->show();
  Panel_MainMenu->hide();
}

void TForm1::Key_DopModeClick() {
  Panel8->show();
  Panel_MainMenu->hide();
}

void TForm1::Key_ExitClick() {
  PanelVisibility panels;
  const std::array<std::pair<bool*, QWidget*>, 12> bindings = {{
      {&panels.mainMenu, Panel_MainMenu}, {&panels.tree, Panel2}, {&panels.parameters, Panel3},
      {&panels.troubleCodes, Panel4}, {&panels.identification, Panel6},
      {&panels.configuration, Panel8}, {&panels.list, Panel33}, {&panels.charts, Panel34},
      {&panels.gauges, Panel35}, {&panels.analysis, Panel36}, {&panels.bigValues, Panel37},
      {&panels.measurements, Panel38}}};
  for (const auto& [flag, panel] : bindings) *flag = !panel->isHidden();
  ExitOneLevel(panels);
  for (const auto& [flag, panel] : bindings) panel->setVisible(*flag);
}

void TForm1::Key_IO_OnClick() { PostCommand(Command::ActuatorOn); }
void TForm1::Key_IO_OffClick() { PostCommand(Command::ActuatorOff); }
void TForm1::Key_IO_ReturnClick() { PostCommand(Command::ActuatorReturn); }
void TForm1::Key_IO_TValueClick() { PostCommand(Command::ActuatorQuery); }

void TForm1::Key_IO_SetClick() {
  program_->SetActuator(Panel32->GroupBox_IO->CurrentActuator(),
                        Panel32->GroupBox_IO->CurrentValue());
}

void TForm1::btn_get_valueClick() { PostCommand(Command::ConfigurationRead); }

void TForm1::btn_set_valueClick() {
  program_->WriteConfiguration(Panel8->CurrentChoice());
}

void TForm1::btn_soft_resetClick() { PostCommand(Command::SoftReset); }
void TForm1::btn_hard_resetClick() { PostCommand(Command::HardReset); }
void TForm1::btn_learningClick() { PostCommand(Command::ResetWithLearning); }

void TForm1::CheckListBox1Click() { TakeCheckMarks(true); }

void TForm1::TakeCheckMarks(bool store) {
  if (Panel3->isHidden()) return;
  program_->TakeTicks(Panel32->Ticks(), store);
  program_->RebuildList();
  ShowListGrid();
  RefreshGaugeViewsForSelection();
  Panel34->RelayForSelection();
}

void TForm1::Key_SelectAllClick() {
  Panel32->TickAll(true);
  program_->TickAll(Panel32->CheckListBox1->count(), true);
  if (!Panel3->isHidden()) {
    program_->RebuildList();
    ShowListGrid();
    RefreshGaugeViewsForSelection();
    Panel34->RelayForSelection();
  }
}

void TForm1::Key_UnSelectAllClick() {
  Panel32->TickAll(false);
  program_->TickAll(Panel32->CheckListBox1->count(), false);
  program_->ClearList();
  ShowListGrid();
  EmptyGaugeViews();
  Panel34->RelayForSelection();
}

void TForm1::Key_SpisokClick() {
  Panel2->hide();
  Panel4->hide();
  Panel6->hide();
  ShowListView();
}

void TForm1::N27Click() {
  limitsOn_ = !limitsOn_;
  N27->setText(limitsOn_ ? QStringLiteral("Выключить") : QStringLiteral("Включить"));
  ShowListGrid();
}

void TForm1::Timer4Timer() { program_->Timer4Timer(); }

void TForm1::ShowButtonPicture(bool running, bool warn) {
  struct Face {
    const char* file;
    const char* caption;  // in place of a missing picture
    const char* hint;
  };
  static constexpr Face StartFace{"start.bmp", "Старт", "Начать тестирование"};
  static constexpr Face StopFace{"stop.bmp", "Стоп", "Остановить тестирование"};
  const Face& face = running ? StopFace : StartFace;
  const std::filesystem::path folder = options_.programFolder / "BMP";
  const QPixmap picture(QString::fromStdString((folder / face.file).string()));
  SpeedButton2->setToolTip(QString::fromUtf8(face.hint));
  if (!picture.isNull()) {
    SpeedButton2->setIcon(QIcon(picture));
    SpeedButton2->setText(QString());
    return;
  }
  // A missing picture never holds up a start or a stop: the button says in words what it does.
  SpeedButton2->setIcon(QIcon());
  SpeedButton2->setText(QString::fromUtf8(face.caption));
  // Told once per run, at the first start or stop (a first start on a bare folder has its own
  // message about the data files), naming every picture that is missing.
  if (!warn || pictureWarned_) return;
  pictureWarned_ = true;
  std::string message;
  for (const Face* each : {&StartFace, &StopFace}) {
    const std::filesystem::path path = folder / each->file;
    if (!QPixmap(QString::fromStdString(path.string())).isNull()) continue;
    std::error_code error;
    const int reason = std::filesystem::exists(path, error) ? EIO : ENOENT;
    if (!message.empty()) message += '\n';
    message += FileErrorMessage(reason, path);
  }
  ShowError(message);
}

void TForm1::ShowLinkStatus(std::string_view text) {
  StatusPanel2->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::ShowLinkDown() {
  // The recording stays on and goes on with the next session's data, but nothing is recorded
  // now: "Запись" comes back with the next sample.
  StatusPanel3->setText(QString());
}

void TForm1::ShowSessionRunning(bool running) {
  ShowButtonPicture(running, true);
}

void TForm1::SetSessionActionEnabled(bool enabled) {
  SpeedButton2->setEnabled(enabled);
  N13->setEnabled(enabled);
}

void TForm1::ShowError(const std::string& message) { options_.showMessage(message); }

void TForm1::ShowDetectedEcu() {
  ApplyModeProfile();
  FillParameterLists();
}

void TForm1::ShowUserMessage(const std::string& text) {
  // The box is modal: it runs from the window's own event loop once the serial handler has
  // returned, and the engine holds its next request until the box is closed.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        userMessage_(text);
        program_->UserMessageClosed();
      },
      Qt::QueuedConnection);
}

void TForm1::FormClose() {
  // The window closes all the same; only this run's settings are lost, and the message says
  // which file could not be written.
  if (std::optional<std::string> error = program_->Close()) closeMessage_(*error);
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace kovir::diagnostics
