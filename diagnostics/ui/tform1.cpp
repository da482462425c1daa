/*
 * Turns button clicks, menu actions and timer ticks in the main window into calls on the
 * diagnostic program, and shows what the program reports back in the window's panels. Calls go
 * down through the TForm1 slots to program_, and news comes up through ProgramView, the observer
 * the constructor registers. The program holds the selected ECU, the ticks, the recording and the
 * current screen, so the slots mostly forward and then redraw from its state. Construction order
 * matters: message and file dialogs are settled first, then the panels are built, and only then
 * does FormCreate open the program and fill them.
 */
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
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/window/analysis_report.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/configuration_panel.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/identification_panel.h"
#include "diagnostics/ui/measurements_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/panel_widgets.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/trouble_codes_panel.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/qt/message_box.h"

namespace kovir::diagnostics {

namespace {

// Item data slot, in column 0 of the tree, where AddTreeItems stores a node's ECU type and
// SelectedNodeType reads it back.
constexpr int EcuTypeRole = Qt::UserRole;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Walks the nodes depth first, adding each item before its children, so the tree keeps the order
// of the vectors. A null parent marks the top level, where items attach to the tree itself. Qt's
// parent items and tree own what is created here, so nothing is deleted by hand.
void AddTreeItems(const std::vector<EcuTreeNode>& nodes, QTreeWidgetItem* parent,
                  QTreeWidget* tree) {
  for (const EcuTreeNode& node : nodes) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, Text(node.caption));
    item->setData(0, EcuTypeRole, EcuTypeSelectedBy(node));
    AddTreeItems(node.children, item, tree);
  }
}

// SortEcuTree has to run before the items are made, since nothing reorders them afterwards.
void FillTree(QTreeWidget* tree) {
  std::vector<EcuTreeNode> nodes = LoadBuiltInEcuTree();
  SortEcuTree(nodes);
  tree->setSortingEnabled(false);  // the order is the core's, not Qt's
  AddTreeItems(nodes, nullptr, tree);
}

// Clearing first keeps a refill from doubling the names. An entry's position in the box equals its
// position in userEcus.names, and SelectEBUClick passes that position to the program, so names
// must not be skipped or sorted here.
void FillUserEcus(QComboBox* chooser, const SelectedEcu& selected) {
  chooser->clear();
  for (const std::string& name : selected.userEcus.names) chooser->addItem(Text(name));
}

// Gives 0 when no item is current, so callers pass 0 on as the type in that case.
std::int32_t SelectedNodeType(const QTreeWidget* tree) {
  const QTreeWidgetItem* item = tree->currentItem();
  return item != nullptr ? item->data(0, EcuTypeRole).toInt() : 0;
}

}  // namespace

// What the program tells the window, shown in its panels.
class TForm1::ProgramView final : public ProgramObserver {
 public:
  explicit ProgramView(TForm1& form) : form_(form) {}

  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  // ShowPortAndAdapter does the same.
  void ShowLinkStatus(std::string_view text) override {
    form_.StatusPanel2->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  void ShowLinkDown() override {
    // The recording stays on and goes on with the next session's data, but nothing is recorded
    // now: "Запись" comes back with the next sample.
    form_.StatusPanel3->setText(QString());
  }
  // The second argument lets a missing picture be reported; FormCreate passes false for the first
  // drawing of the button.
  void ShowSessionRunning(bool running) override { form_.ShowButtonPicture(running, true); }
  // The button and the N13 action are switched together, so neither stays usable while the other
  // is disabled.
  void SetSessionActionEnabled(bool enabled) override {
    form_.SpeedButton2->setEnabled(enabled);
    form_.N13->setEnabled(enabled);
  }
  void ShowError(const std::string& message) override { form_.options_.showMessage(message); }
  void ShowSelectedEcu() override { form_.ShowSelectedEcu(); }
  void ShowParameterChoice() override { form_.ShowParameterChoice(); }
  void ShowUserMessage(const std::string& text) override {
    // The box is modal: it runs from the window's own event loop once the serial handler has
    // returned, and the engine holds its next request until the box is closed.
    QMetaObject::invokeMethod(
        &form_,
        [this, text] {
          // The text was captured by value because this runs after ShowUserMessage has returned,
          // when the caller's string may be gone. UserMessageClosed must come after the box call,
          // as it is what lets the engine go on.
          form_.userMessage_(text);
          form_.program_.UserMessageClosed();
        },
        Qt::QueuedConnection);
  }
  void ShowScreen(const Screen& screen) override { form_.ShowScreen(screen); }
  // One decoder display feeds four places at once: the codes, the identification, the actuator
  // value and the configuration panel, which is told to redraw without being handed the data.
  void ShowDecoderDisplay() override {
    const DecoderDisplay& display = form_.program_.Display();
    form_.Panel4->ShowCodes(display.shownCodes);
    form_.Panel6->ShowIdentification(display.identification);
    form_.Panel32->GroupBox_IO->ShowValue(display.ioValue);
    form_.Panel8->ShowDisplay();
  }
  void ShowConfigurationValue(const std::string& text) override {
    form_.Panel8->ShowValue(text);
  }
  void RefreshValueStatus() override { form_.Panel8->RefreshValueStatus(); }
  void ShowList() override { form_.Panel33->ShowList(); }
  // Samples arrive often, so one that finds the status text already there changes nothing.
  // ShowLinkDown empties that text, so the next sample passes the test and redraws the controls.
  // Calls without a sample, such as a change of the recording state, redraw regardless.
  void ShowRecording(bool sampleTaken) override {
    // A sample taken after a lost link brings the status back.
    if (sampleTaken && !form_.StatusPanel3->text().isEmpty()) return;
    form_.ShowRecordingControls();
  }
  void ShowAnalysis(const AnalysisSampleOutcome& outcome) override {
    form_.Panel36->KeyReport->setEnabled(form_.program_.Analysis().ReportEnabled());
    form_.Panel36->ShowGrid(form_.program_.AnalysisView());
    form_.Panel36->ShowStatus(outcome);
  }
  void ShowPortAndAdapter(std::string_view portName, std::string_view adapterCaption) override {
    form_.StatusPanel0->setText(
        QString::fromUtf8(portName.data(), static_cast<qsizetype>(portName.size())));
    // An empty caption means there is no adapter text to show, and the previous one stays in the
    // status bar.
    if (adapterCaption.empty()) return;
    form_.StatusPanel1->setText(
        QString::fromUtf8(adapterCaption.data(), static_cast<qsizetype>(adapterCaption.size())));
  }

 private:
  TForm1& form_;
};

// The observer is registered before the panels exist, and options_.showMessage is filled in before
// FormCreate, which may need it at once. Keep new steps that touch a panel after the panel list
// below, and those that need the program's settings after FormCreate.
TForm1::TForm1(DiagnosticProgram& program, TForm1Options options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      view_(std::make_unique<ProgramView>(*this)),
      program_(program) {
  program_.SetObserver(*view_);
  // A caller can supply its own file chooser, which then replaces the Qt dialog entirely. Both
  // kinds share one convention: an empty path means the user cancelled.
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
  // Ordinary messages use a modeless box, so a running session is not held up by them. Messages at
  // closing use ShowMessage instead. A handler supplied in the options serves both purposes.
  if (!options_.showMessage) {
    options_.showMessage = [this](const std::string& text) { ShowMessageModeless(this, text); };
    closeMessage_ = [this](const std::string& text) { ShowMessage(this, text); };
  } else {
    closeMessage_ = options_.showMessage;
  }
  // Messages for the user fall back to the closing handler and not to the modeless one, because
  // UserMessageClosed is called as soon as this function returns.
  userMessage_ = options_.showUserMessage ? options_.showUserMessage : closeMessage_;
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("KOVIR RAZORADODOD"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  setCentralWidget(central);
  BuildMenus();
  layout->addWidget(BuildTopBar(central));
  // The assignments inside the braces set the panel members while the list is built; elements of a
  // braced list are evaluated left to right, which is also the order in the layout.
  const std::initializer_list<QWidget*> panels = {
      Panel_MainMenu = new ModeMenuPanel(central),       BuildTreePanel(central),
      Panel4 = new TroubleCodesPanel(central), Panel6 = new IdentificationPanel(central),
      BuildParameterPanel(central),
      Panel8 = new ConfigurationPanel(program_, program_.PresentationTimers(), central)};
  // Each panel gets the same stretch factor. Qt layouts give hidden widgets no room, so the panels
  // that are shown share the space below the top bar.
  for (QWidget* panel : panels) layout->addWidget(panel, 1);
  // Needs the panel pointers to be set, since ShowScreen calls setVisible through each of them
  // without a null check.
  ShowScreen(program_.Shown());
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
  FillTree(TreeView1);
  setMinimumSize(1024, 700);
  FormCreate();
  CreateDialogs();
}

// The program outlives the window: from here on it tells nothing and runs none of the views'
// sections.
TForm1::~TForm1() { program_.DetachWindow(); }

// Opens the program and brings the window in line with its settings. The messages Open returns are
// kept back until the end, so they appear over a window that is already filled.
void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowButtonPicture(false, false);
  const std::vector<std::string> messages = program_.Open();
  const StartupSettings& settings = program_.Settings();
  StatusPanel0->setText(Text(settings.portName));
  const AdapterCaptions captions = AdapterCaptionsFor(settings.adapterType);
  // With no menu caption for the adapter type, both adapter texts keep what they had.
  if (!captions.menuCaption.empty()) {
    Panel_MainMenu->Label2->setText(Text(captions.menuCaption));
    StatusPanel1->setText(Text(captions.statusCaption));
  }
  FillUserEcus(ComboBox1, program_.Selection());
  program_.PresentSelectedEcu();
  for (const std::string& message : messages) options_.showMessage(message);
}

// Refreshes the panels after a change of ECU. The profile is applied to the panels first, then the
// parameters are filled in, and the list, measurement and axis choices follow from the new
// selection. The analysis grid is drawn only for an ECU whose profile supports analysis.
void TForm1::ShowSelectedEcu() {
  const SelectedEcu& selected = program_.Selection();
  Panel_MainMenu->ApplyProfile(selected.profile);
  Panel6->ApplyProfile(selected.profile);
  Panel32->ApplyProfile(selected.profile);
  Panel8->ApplyProfile(selected.profile);
  Panel32->FillParameters(selected);
  Panel33->ShowList();
  if (selected.profile.analysisCapable) Panel36->ShowGrid(program_.AnalysisView());
  Panel38->FillLists();
  Panel34->FillAxisLists();
}

void TForm1::ShowParameterChoice() {
  Panel34->LayOutChartLegend();
  Panel36->ShowReport(false);
  Panel32->ShowTicks(program_.Selection());
  Panel33->ShowList();
}

// The view is brought up before its columns are fitted. The report button is read after
// StartAnalysis, so it reflects the new run and not the previous one, and the report starts
// hidden.
void TForm1::Key_DopuskiClick() {
  program_.ShowView(ParameterView::Analysis);
  Panel36->FitColumns();
  program_.StartAnalysis();
  Panel36->KeyReport->setEnabled(program_.Analysis().ReportEnabled());
  Panel36->ShowReport(false);
  Panel32->ShowTicks(program_.Selection());
}

void TForm1::SpeedButton1Click() {
  program_.RestartAnalysis();
  Panel36->KeyReport->setEnabled(program_.Analysis().ReportEnabled());
}

void TForm1::KeyReportClick() {
  // Toggles the report. isHidden tells whether the memo itself was hidden, whereas isVisible would
  // also be false whenever a parent is not shown.
  Panel36->ShowReport(Panel36->Memo4->isHidden());
  // Rebuilt on every click, also when hiding: the report is a snapshot of this moment.
  Panel36->SetReportText(program_.AnalysisReport());
}

// The dialog's empty path ends the save quietly. A PlatformError is answered with one fixed text,
// unlike SpeedButton3Click, which shows the error's own words.
void TForm1::KeySaveAnalizClick() {
  const std::filesystem::path target =
      options_.chooseSaveFile({"SaveDialog3", "Analiz Files (*.akd)", "akd"});
  if (target.empty()) return;
  try {
    program_.SaveAnalysisFile(target);
  } catch (const PlatformError&) {
    // No sample written yet, or the target cannot be written: the earlier file stays whole.
    options_.showMessage(SaveFailedText);
  }
}

// Writes the analysis grid as text from the program's current view, so the file matches the
// program's state at the click.
void TForm1::SpeedButton3Click() {
  const std::filesystem::path target =
      options_.chooseSaveFile({"SaveDialog2", "Text Files (*.txt)", ""});
  if (target.empty()) return;
  try {
    WriteAnalysisGridText(target, program_.AnalysisView());
  } catch (const PlatformError& error) {
    options_.showMessage(error.what());
  }
}

// The program's list has to be refreshed first, because the panel then draws from it.
void TForm1::ShowListGrid() {
  program_.RefreshList();
  Panel33->ShowList();
}

void TForm1::ShowScreen(const Screen& screen) {
  const std::array<std::pair<bool, QWidget*>, 12> panels = {{
      {screen.mainMenu, Panel_MainMenu}, {screen.ecuTree, Panel2}, {screen.parameters, Panel3},
      {screen.troubleCodes, Panel4}, {screen.identification, Panel6},
      {screen.configuration, Panel8}, {screen.list, Panel33}, {screen.charts, Panel34},
      {screen.gauges, Panel35}, {screen.analysis, Panel36}, {screen.bigValues, Panel37},
      {screen.measurements, Panel38}}};
  // Each of the twelve panels is set on every call, hidden ones included, so nothing of the
  // previous screen remains. A new panel needs its own row here and a larger array size.
  for (const auto& [shown, panel] : panels) panel->setVisible(shown);
  Panel36->CB_WriteAnaliz->setChecked(screen.analysisWriting);
}

void TForm1::ToolButton1Click() { program_.ShowEcuTree(); }

// The old visibility is saved before ShowNode, which can change it. The names are refilled when
// the chooser is visible before or after the click; if it was hidden and stays hidden, the refill
// is skipped.
void TForm1::TreeView1Click() {
  const SelectedEcu& selected = program_.Selection();
  const bool wasVisible = selected.userChooserVisible;
  program_.ShowNode(SelectedNodeType(TreeView1));
  Label1->setVisible(selected.userChooserVisible);
  ComboBox1->setVisible(selected.userChooserVisible);
  if (selected.userChooserVisible || wasVisible) FillUserEcus(ComboBox1, selected);
}

// With nothing chosen in the box its index is -1, and with no tree item the type is 0; both go to
// the program as they are.
void TForm1::SelectEBUClick() {
  program_.ChooseEcu(SelectedNodeType(TreeView1), ComboBox1->currentIndex());
}

// One slot serves both directions; the program decides from its own state whether this is a start
// or a stop.
void TForm1::ToolButton3Click() { program_.StartOrStop(); }

void TForm1::Key_ReadErrorsClick() { program_.ShowTroubleCodes(); }

void TForm1::Key_Clear_ErrorsClick() { program_.PostCommand(Command::ClearCodes); }

void TForm1::Key_ReadParametrsClick() { program_.ShowParameters(); }

void TForm1::Key_ReadIdentificatorClick() { program_.ShowIdentification(); }

void TForm1::Key_DopModeClick() { program_.ShowConfiguration(); }

void TForm1::Key_ExitClick() { program_.ExitOneLevel(); }

void TForm1::Key_IO_OnClick() { program_.PostCommand(Command::ActuatorOn); }
void TForm1::Key_IO_OffClick() { program_.PostCommand(Command::ActuatorOff); }
void TForm1::Key_IO_ReturnClick() { program_.PostCommand(Command::ActuatorReturn); }
void TForm1::Key_IO_TValueClick() { program_.PostCommand(Command::ActuatorQuery); }

void TForm1::Key_IO_SetClick() { program_.SetActuator(); }

void TForm1::btn_get_valueClick() { program_.PostCommand(Command::ConfigurationRead); }

void TForm1::btn_set_valueClick() { program_.WriteConfiguration(); }

void TForm1::btn_soft_resetClick() { program_.PostCommand(Command::SoftReset); }
void TForm1::btn_hard_resetClick() { program_.PostCommand(Command::HardReset); }
void TForm1::btn_learningClick() { program_.PostCommand(Command::ResetWithLearning); }

void TForm1::CheckListBox1Click() { TakeCheckMarks(true); }

// Does nothing while the parameters screen is not shown. Otherwise the ticks reach the program
// before the list is rebuilt from them, and the gauges and charts are laid out last, from the
// finished selection. The flag is passed on to TakeTicks.
void TForm1::TakeCheckMarks(bool store) {
  if (!program_.Shown().parameters) return;
  program_.TakeTicks(Panel32->Ticks(), store);
  program_.RebuildList();
  ShowListGrid();
  RefreshGaugeViewsForSelection();
  Panel34->RelayForSelection();
}

// The boxes and the program are ticked separately, with the box count telling the program how many
// rows there are. Both happen whatever the screen; only the redrawing depends on the parameters
// being shown.
void TForm1::Key_SelectAllClick() {
  Panel32->TickAll(true);
  program_.TickAll(Panel32->CheckListBox1->count(), true);
  if (program_.Shown().parameters) {
    program_.RebuildList();
    ShowListGrid();
    RefreshGaugeViewsForSelection();
    Panel34->RelayForSelection();
  }
}

// Empties the list and the gauges directly instead of rebuilding them from the ticks, and does so
// whichever screen is shown.
void TForm1::Key_UnSelectAllClick() {
  Panel32->TickAll(false);
  program_.TickAll(Panel32->CheckListBox1->count(), false);
  program_.ClearList();
  ShowListGrid();
  EmptyGaugeViews();
  Panel34->RelayForSelection();
}

void TForm1::Key_SpisokClick() { program_.ShowView(ParameterView::List); }

void TForm1::N27Click() {
  limitsOn_ = !limitsOn_;
  // The caption names what the next click will do: with the limits on it offers to switch them
  // off.
  N27->setText(limitsOn_ ? QStringLiteral("Выключить") : QStringLiteral("Включить"));
  ShowListGrid();
}

void TForm1::Timer4Timer() { program_.PresentationTick(); }

void TForm1::Timer9Timer() { program_.RefreshPortAndAdapter(); }

void TForm1::ShowButtonPicture(bool running, bool warn) {
  struct Face {
    const char* file;
    const char* caption;  // in place of a missing picture
    const char* hint;
  };
  static constexpr Face StartFace{"start.bmp", "Старт", "Начать тестирование"};
  static constexpr Face StopFace{"stop.bmp", "Стоп", "Остановить тестирование"};
  // The button shows the action a click would take, so a running session gets the stop face.
  const Face& face = running ? StopFace : StartFace;
  const std::filesystem::path folder = options_.programFolder / "BMP";
  const QPixmap picture(QString::fromStdString((folder / face.file).string()));
  SpeedButton2->setToolTip(QString::fromUtf8(face.hint));
  // QPixmap is null both for an absent file and for one it cannot load. When the picture loads,
  // the text is cleared so that words from an earlier fallback do not stay beside it.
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
  // Set before the message goes out, so another start or stop cannot announce it again.
  pictureWarned_ = true;
  std::string message;
  // Checks both pictures although only one is needed now, as there will be no second message. With
  // both files absent the message has two lines, start.bmp first.
  for (const Face* each : {&StartFace, &StopFace}) {
    const std::filesystem::path path = folder / each->file;
    if (!QPixmap(QString::fromStdString(path.string())).isNull()) continue;
    std::error_code error;
    // A file that exists but did not load counts as a read error, an absent one as not found. The
    // error_code overload keeps exists from throwing; if the check itself fails it returns false,
    // and the file is reported as not found.
    const int reason = std::filesystem::exists(path, error) ? EIO : ENOENT;
    if (!message.empty()) message += '\n';
    message += FileErrorMessage(reason, path);
  }
  options_.showMessage(message);
}

void TForm1::FormClose() {
  // The window closes all the same; only this run's settings are lost, and the message says
  // which file could not be written.
  if (std::optional<std::string> error = program_.Close()) closeMessage_(*error);
}

// The program is closed while the window and its message boxes still exist. The event is accepted
// whatever Close reported, so a failed write cannot keep the window open.
void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace kovir::diagnostics
