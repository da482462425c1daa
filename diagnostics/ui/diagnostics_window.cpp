#include "diagnostics/ui/diagnostics_window.h"

#include "diagnostics/engine/folder_layout.h"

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
#include <array>
#include <optional>

#include "chart_views/ui/combo_box_fit.h"
#include "diagnostics/engine/ecu_tree.h"
#include "diagnostics/program/diagnostic_program.h"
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
#include "diagnostics/views/analysis_report.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/qt/message_box.h"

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

void FillTree(QTreeWidget* tree) {
  std::vector<EcuTreeNode> nodes = LoadBuiltInEcuTree();
  SortEcuTree(nodes);
  tree->setSortingEnabled(false);  // the order is the core's, not Qt's
  AddTreeItems(nodes, nullptr, tree);
}

void FillUserEcus(QComboBox* chooser, const SelectedEcu& selected) {
  chooser->clear();
  for (const std::string& name : selected.userEcus.names) chooser->addItem(Text(name));
}

std::int32_t SelectedNodeType(const QTreeWidget* tree) {
  const QTreeWidgetItem* item = tree->currentItem();
  return item != nullptr ? item->data(0, EcuTypeRole).toInt() : 0;
}

}  // namespace

// What the program tells the window, shown in its panels.
class DiagnosticsWindow::ProgramView final : public ProgramObserver {
 public:
  explicit ProgramView(DiagnosticsWindow& form) : form_(form) {}

  void ShowLinkStatus(std::string_view text) override {
    form_.StatusPanel2->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  void ShowLinkDown() override {
    // The program has ended the recording with the session and said so: the status bar and the
    // ticks show it ended.
    form_.ShowRecordingControls();
  }
  void ShowSessionRunning(bool running) override { form_.ShowButtonPicture(running); }
  void SetSessionActionEnabled(bool enabled) override {
    // Only the button is refused while the stopped session's port closes; the menu item and its
    // Ctrl+N stay enabled, and a start through them is taken once the port has closed.
    form_.SpeedButton2->setEnabled(enabled);
  }
  void ShowError(const std::string& message) override { form_.options_.showMessage(message); }
  void ShowPortRefusal(const std::string& message) override { form_.ShowPortRefusal(message); }
  void ClosePortRefusals() override { form_.ClosePortRefusals(); }
  void ShowSelectedEcu() override { form_.ShowSelectedEcu(); }
  void ShowParameterChoice() override { form_.ShowParameterChoice(); }
  void ShowUserMessage(const std::string& text) override {
    // The box is modal: it runs from the window's own event loop once the serial handler has
    // returned, and the engine holds its next request until the box is closed (a box of an
    // answer read after "Стоп" holds nothing: the port closes meanwhile).
    QMetaObject::invokeMethod(
        &form_,
        [this, text] {
          form_.userMessage_(text);
          form_.program_.UserMessageClosed();
        },
        Qt::QueuedConnection);
  }
  void ShowScreen(const Screen& screen) override { form_.ShowScreen(screen); }
  void ShowDecoderDisplay() override {
    const DecoderDisplay& display = form_.program_.Display();
    form_.troubleCodes_->ShowCodes(display.shownCodes);
    form_.identification_->ShowIdentification(display.identification);
    form_.parameterChoice_->GroupBox_IO->ShowValue(display.ioValue);
    form_.configuration_->ShowDisplay();
  }
  void ShowConfigurationValue(const std::string& text) override {
    form_.configuration_->ShowValue(text);
  }
  void RefreshValueStatus() override { form_.configuration_->RefreshValueStatus(); }
  void ShowList() override { form_.listView_->ShowList(); }
  void ShowValuesCleared() override {
    // The session that starts has read nothing yet: no view keeps a number of the one before.
    form_.bigValuesView_->ShowValuesCleared();
    form_.gaugesView_->ShowValuesCleared();
    form_.chartsView_->ShowValuesCleared();
  }
  void ShowRecording(bool sampleTaken) override {
    // A sample of a running recording changes nothing on show: the program tells a change of
    // its status with sampleTaken false.
    if (sampleTaken && !form_.StatusPanel3->text().isEmpty()) return;
    form_.ShowRecordingControls();
  }
  void ShowAnalysis(const AnalysisSampleOutcome& outcome) override {
    form_.analysisView_->ShowReportEnabled();
    form_.analysisView_->ShowGrid(form_.program_.Analysis().View());
    form_.analysisView_->ShowStatus(outcome);
  }
  void ShowPortAndAdapter(std::string_view portName, std::string_view adapterCaption) override {
    // The one-second tick names the adapter in the status bar only.
    form_.ShowPortAndAdapter(portName, {}, adapterCaption);
  }

 private:
  DiagnosticsWindow& form_;
};

DiagnosticsWindow::DiagnosticsWindow(DiagnosticProgram& program, DiagnosticsWindowOptions options,
                                     QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      view_(std::make_unique<ProgramView>(*this)),
      program_(program) {
  program_.AttachWindow(view_.get());
  if (!options_.chooseSaveFile) {
    options_.chooseSaveFile = [this](const SaveDialogSettings& dialogSettings) {
      QFileDialog dialog(this);
      dialog.setObjectName(QString::fromUtf8(dialogSettings.name));
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setNameFilter(QString::fromUtf8(dialogSettings.filter));
      dialog.setDefaultSuffix(QString::fromUtf8(dialogSettings.defaultExtension));
      // Qt's own question (in Russian) comes before a file of that name is replaced: a "no"
      // keeps the dialog open, so a name it returns that exists is one the user agreed to
      // replace.
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::filesystem::path();
      }
      return std::filesystem::path(dialog.selectedFiles().front().toStdString());
    };
  }
  if (!options_.showMessage) {
    ownBoxes_ = true;
    options_.showMessage = [this](const std::string& text) {
      // The start-up's boxes (a missing data file) are raised before the window is shown: they
      // come once it is, above it.
      if (made_) {
        ShowMessageModeless(this, text);
      } else {
        ShowMessageOnceWindowShown(this, text);
      }
    };
    closeMessage_ = [this](const std::string& text) { ShowMessage(this, text); };
  } else {
    closeMessage_ = options_.showMessage;
  }
  userMessage_ = options_.showUserMessage ? options_.showUserMessage : closeMessage_;
  if (!options_.askYesNo) {
    options_.askYesNo = [this](const std::string& question) { return AskYesNo(this, question); };
  }
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("KOVIR RAZORADODOD"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  setCentralWidget(central);
  BuildMenus();
  layout->addWidget(BuildTopBar(central));
  const std::initializer_list<QWidget*> panels = {
      modeMenu_ = new ModeMenuPanel(program_, central),
      BuildTreePanel(central),
      troubleCodes_ = new TroubleCodesPanel(program_, central),
      identification_ = new IdentificationPanel(central),
      BuildParameterPanel(central),
      configuration_ = new ConfigurationPanel(program_, central)};
  for (QWidget* panel : panels) layout->addWidget(panel, 1);
  ShowScreen(program_.Shown());
  // The panels handle their own keys; the analysis saves ask for a file in the window's dialog.
  connect(analysisView_->SpeedButton3, &QPushButton::clicked, this,
          &DiagnosticsWindow::SpeedButton3Click);
  connect(analysisView_->KeySaveAnaliz, &QPushButton::clicked, this,
          &DiagnosticsWindow::KeySaveAnalizClick);
  BuildStatusBar();
  FillTree(TreeView1);
  setMinimumSize(1024, 700);
  chart_views::FitComboBoxes(*this);
  FormCreate();
  CreateDialogs();
  made_ = true;
}

// The program outlives the window: from here on it tells nothing and runs none of the views'
// sections.
DiagnosticsWindow::~DiagnosticsWindow() { program_.AttachWindow(nullptr); }

void DiagnosticsWindow::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowButtonPicture(false);
  const std::vector<std::string> messages = program_.Open();
  const StartupSettings& settings = program_.Settings();
  // The start-up's captions: the PLN adapter is "ПЛН" until the first tick of the status bar.
  const AdapterCaptions captions = AdapterCaptionsFor(settings.adapterType);
  ShowPortAndAdapter(settings.portName, captions.menuCaption, captions.statusCaption);
  FillUserEcus(ComboBox1, program_.Selection());
  program_.PresentSelectedEcu();
  for (const std::string& message : messages) options_.showMessage(message);
}

void DiagnosticsWindow::ShowSelectedEcu() {
  const SelectedEcu& selected = program_.Selection();
  modeMenu_->ApplyProfile(selected.profile);
  identification_->ApplyProfile(selected.profile);
  parameterChoice_->ApplyProfile(selected.profile);
  configuration_->ApplyProfile(selected.profile);
  parameterChoice_->FillParameters(selected);
  listView_->ShowList();
  if (selected.profile.analysisCapable) analysisView_->ShowGrid(program_.Analysis().View());
  measurementsView_->FillLists();
  chartsView_->FillAxisLists();
}

void DiagnosticsWindow::ShowParameterChoice() {
  chartsView_->LayOutChartLegend();
  parameterChoice_->ShowTicks(program_.Selection());
  listView_->ShowList();
}

std::optional<DiagnosticsWindow::SaveChoice> DiagnosticsWindow::ChooseSaveFile(
    const SaveDialogSettings& dialog) {
  std::filesystem::path file = options_.chooseSaveFile(dialog);
  if (file.empty()) return std::nullopt;
  // The dialog returns a name that is taken only once the user has agreed to replace that
  // file; a file that takes a free name after the dialog closed was never agreed to.
  std::error_code error;
  const bool taken = std::filesystem::exists(std::filesystem::symlink_status(file, error));
  return SaveChoice{std::move(file), taken ? ExistingFile::Replace : ExistingFile::Keep};
}

void DiagnosticsWindow::KeySaveAnalizClick() {
  const std::optional<SaveChoice> target =
      ChooseSaveFile({"SaveDialog3", "Analiz Files (*.akd)", "akd"});
  if (!target) return;
  const std::optional<std::string> failure =
      program_.Analysis().SaveFile(target->file, target->existing);
  if (failure) options_.showMessage(*failure);
}

void DiagnosticsWindow::SpeedButton3Click() {
  const std::optional<SaveChoice> target =
      ChooseSaveFile({"SaveDialog2", "Text Files (*.txt)", ""});
  if (!target) return;
  try {
    program_.Analysis().SaveGridText(target->file, target->existing);
  } catch (const PlatformError& error) {
    options_.showMessage(error.Text());
  }
}

void DiagnosticsWindow::ShowListGrid() {
  program_.Choice().RefreshList();
  listView_->ShowList();
}

void DiagnosticsWindow::ShowPortAndAdapter(std::string_view portName,
                                           std::string_view menuCaption,
                                           std::string_view statusCaption) {
  const auto text = [](std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  };
  StatusPanel0->setText(text(portName));
  if (!menuCaption.empty()) modeMenu_->Label2->setText(text(menuCaption));
  if (!statusCaption.empty()) StatusPanel1->setText(text(statusCaption));
}

void DiagnosticsWindow::ShowScreen(const Screen& screen) {
  const std::array<std::pair<bool, QWidget*>, 12> panels = {
      {{screen.mainMenu, modeMenu_},
       {screen.ecuTree, ecuTree_},
       {screen.parameters, parameterPanel_},
       {screen.troubleCodes, troubleCodes_},
       {screen.identification, identification_},
       {screen.configuration, configuration_},
       {screen.list, listView_},
       {screen.charts, chartsView_},
       {screen.gauges, gaugesView_},
       {screen.analysis, analysisView_},
       {screen.bigValues, bigValuesView_},
       {screen.measurements, measurementsView_}}};
  for (const auto& [shown, panel] : panels) panel->setVisible(shown);
  Label1->setVisible(screen.userChooser);
  ComboBox1->setVisible(screen.userChooser);
  analysisView_->CB_WriteAnaliz->setChecked(screen.analysisWriting);
  analysisView_->ShowReport(screen.analysisReport);
  N27->setText(screen.limitColouring ? QStringLiteral("Выключить") : QStringLiteral("Включить"));
}

void DiagnosticsWindow::ToolButton1Click() { program_.ShowEcuTree(); }

void DiagnosticsWindow::TreeView1Click() {
  const bool wasVisible = program_.Shown().userChooser;
  program_.ShowNode(SelectedNodeType(TreeView1));
  if (program_.Shown().userChooser || wasVisible) FillUserEcus(ComboBox1, program_.Selection());
}

void DiagnosticsWindow::SelectEBUClick() {
  program_.ChooseEcu(SelectedNodeType(TreeView1), ComboBox1->currentIndex());
}

void DiagnosticsWindow::ToolButton3Click() { program_.StartOrStop(); }

void DiagnosticsWindow::Key_ExitClick() { program_.ExitOneLevel(); }

void DiagnosticsWindow::N27Click() {
  program_.SwitchLimitColouring();
  ShowListGrid();
}

void DiagnosticsWindow::Timer4Timer() { program_.PresentationTick(); }

void DiagnosticsWindow::Timer9Timer() { program_.StatusTick(); }

void DiagnosticsWindow::ShowButtonPicture(bool running) {
  struct Face {
    const char* file;
    const char* caption;  // in place of a missing picture
    const char* hint;
  };
  static constexpr Face StartFace{"start.bmp", "Старт", "Начать тестирование"};
  static constexpr Face StopFace{"stop.bmp", "Стоп", "Остановить тестирование"};
  const Face& face = running ? StopFace : StartFace;
  const std::filesystem::path folder = ButtonPictureFolder(options_.programFolder);
  const QPixmap picture(QString::fromStdString((folder / face.file).string()));
  SpeedButton2->setToolTip(QString::fromUtf8(face.hint));
  if (!picture.isNull()) {
    SpeedButton2->setIcon(QIcon(picture));
    SpeedButton2->setText(QString());
    return;
  }
  // The pictures are optional: without one the button says in words what it does, and there
  // is nothing for the user to put right, so nothing is told.
  SpeedButton2->setIcon(QIcon());
  SpeedButton2->setText(QString::fromUtf8(face.caption));
}

void DiagnosticsWindow::FormClose() {
  // The window closes all the same; only this run's settings are lost, and the message says
  // which file could not be written.
  if (std::optional<std::string> error = program_.Close()) closeMessage_(*error);
}

bool DiagnosticsWindow::FormCloseQuery() {
  return !program_.Recorder().HoldsUnsavedSamples() ||
         options_.askYesNo(RecordingCloseQuestionText);
}

void DiagnosticsWindow::closeEvent(QCloseEvent* event) {
  // A close the user declined saves nothing: the settings are saved once, when the window goes.
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

}  // namespace kovir::diagnostics
