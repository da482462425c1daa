/*
 * Builds the main window, wires its widgets to a session engine, and turns each click into a
 * command byte, a panel switch or a change to the selected ECU. Data comes back two ways: the
 * engine hands each answer to a decoder that fills display_, which is copied to the widgets at
 * once, while the slower views are redrawn from selected_.params when timer4_ ticks. Which panels
 * are hidden is itself state, since the engine and the timer both read it to decide what is
 * wanted. A change of ECU must run ApplyModeProfile and FillParameterLists, because captions,
 * lists and grids are laid out for one type. Settings are read once in FormCreate and written once
 * in FormClose.
 */
#include "diagnostics/window/ui/tform1.h"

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

#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/actuator_requests.h"
#include "diagnostics/engine/ecu_tree.h"
#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/window/navigation.h"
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

// Item data slot in which AddTreeItems leaves the ECU type and from which SelectedNodeType reads
// it back, so a click needs no search through the node list.
constexpr int EcuTypeRole = Qt::UserRole;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Walks the nodes depth first and creates the items in the order given, so the caller must sort
// beforehand. A null parent makes top-level items; the recursive call passes the new item as
// parent. Qt owns the items through their parent or the tree.
void AddTreeItems(const std::vector<EcuTreeNode>& nodes, QTreeWidgetItem* parent,
                  QTreeWidget* tree) {
  for (const EcuTreeNode& node : nodes) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, Text(node.caption));
    item->setData(0, EcuTypeRole, EcuTypeSelectedBy(node));
    AddTreeItems(node.children, item, tree);
  }
}

// Writes a cell only when its text differs, which spares needless repaints when the timer redraws
// a grid with the same values. An empty cell gets its item here, so after this call
// grid->item(row, column) is not null for a cell within the grid.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) {
    grid->setItem(row, column, new QTableWidgetItem(Text(text)));
  } else if (item->text().toStdString() != text) {
    item->setText(Text(text));
  }
}

}  // namespace

// Fills in only folders, settings path, separator and port listing. The message, file dialog,
// clock and engine timer hooks stay as the options type leaves them, and the constructor supplies
// a stand-by for each one that is empty.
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

// The options parameter has been moved from once options_ is built, so everything after that,
// store_ included, must read options_. The order in the body matters too: port, timers and log
// exist before the engine that uses them, and the widgets exist before FormCreate writes to them.
TForm1::TForm1(TForm1Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), store_(options_.settingsStoreFile) {
  // An empty path is the answer for a cancelled dialog, and the save handlers return on it without
  // writing anything.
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
  // Ordinary messages use a modeless box so that they do not hold up a running session, while
  // closeMessage_ uses the blocking one. A caller that supplies its own showMessage gets both
  // kinds through it.
  if (!options_.showMessage) {
    options_.showMessage = [this](const std::string& text) { ShowMessageModeless(this, text); };
    closeMessage_ = [this](const std::string& text) { ShowMessage(this, text); };
  } else {
    closeMessage_ = options_.showMessage;
  }
  userMessage_ = options_.showUserMessage ? options_.showUserMessage : closeMessage_;
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("KOVIR RAZORADODOD"));
  timers_ = std::make_unique<QtTimers>();
  port_ = std::make_unique<QtSerialPort>();
  log_ = std::make_unique<ExchangeLog>(options_.programFolder,
                                       options_.wallClock ? options_.wallClock : SystemWallClock(),
                                       [this](const std::string& text) { ShowError(text); });
  // Timers and clock can be replaced through the options, in which case the engine runs on the
  // caller's time instead of the window's own.
  engine_ = std::make_unique<SessionEngine>(
      selected_, settings_,
      SessionEngine::Environment{*port_, options_.engineTimers ? *options_.engineTimers : *timers_,
                                 options_.engineClock ? *options_.engineClock : clock_, *log_,
                                 *this});
  // Runs once for each answer the engine passes on. The context is built afresh around the shared
  // parameter table and display_, so decoded results outlive it, and the refresh that follows
  // carries them to the widgets before the next answer is handled.
  engine_->SetDispatch([this](std::int32_t ecuType, Session& session) {
    DecoderContext context(selected_.params, selected_.dtcTexts, display_, session.CommandState);
    context.SetDecimalSeparator(NumberTextSeparator);
    const Answer answer(session.Payload, session.PayloadLength);
    DispatchEcuAnswer(ecuType, context, answer);
    RefreshDecoderDisplay();
  });
  engine_->SetPanelView([this] { return CurrentPanelView(); });
  engine_->SetProgramFolder(options_.programFolder);
  // Hands over the decoder's pending messages once. A moved-from vector has no guaranteed content,
  // so the explicit clear is what ensures that the same message is not delivered again.
  engine_->SetUserMessageSource([this] {
    std::vector<std::string> messages = std::move(display_.userMessages);
    display_.userMessages.clear();
    return messages;
  });

  // A section returns Continue to let the same tick go on to later work, or EndTick to stop there.
  // The list has no reason to stop a tick, unlike AnalysisSection.
  presentation_.SetSection(PresentationCycle::Section::ListView, [this] {
    ShowListGrid();
    return PresentationCycle::Outcome::Continue;
  });
  analysis_ = std::make_unique<ToleranceAnalysis>();
  analysisFile_ = std::make_unique<AnalysisFile>(options_.programFolder / AnalysisWorkingFileName);
  presentation_.SetSection(PresentationCycle::Section::ToleranceAnalysis,
                           [this] { return AnalysisSection(); });
  presentation_.SetErrorReport([this](const std::string& text) { ShowError(text); });
  SetGaugeSections();
  SetUpRecording();
  // Taken from timers_ even when the options replace the engine's timers, so redrawing keeps its
  // own pace.
  timer4_ = timers_->CreateTimer([this] { Timer4Timer(); });
  timer4_->SetInterval(250);
  timer4_->SetEnabled(true);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  setCentralWidget(central);
  BuildMenus();
  layout->addWidget(BuildTopBar(central));
  // The panels share one layout with equal stretch, and hiding is what selects between them: a
  // hidden widget takes no room, so the visible panel fills the window. The whole list is built
  // before the loop body first compares against Panel_MainMenu.
  for (QWidget* panel : {BuildModeMenu(central), BuildTreePanel(central),
                         BuildTroubleCodePanel(central), BuildIdentificationPanel(central),
                         BuildParameterPanel(central), BuildConfigurationPanel(central)}) {
    layout->addWidget(panel, 1);
    if (panel != Panel_MainMenu) panel->hide();
  }
  BuildStatusBar();
  FillTree();
  setMinimumSize(1024, 700);
  // Needs the engine, the analysis objects and the widgets built above, since it fills lists and
  // draws grids that read from them.
  FormCreate();
  CreateDialogs();
  CreateDopuskiDialog();
}

TForm1::~TForm1() = default;

void TForm1::FillTree() {
  std::vector<EcuTreeNode> tree = LoadBuiltInEcuTree();
  SortEcuTree(tree);
  TreeView1->setSortingEnabled(false);  // the order is the core's, not Qt's
  AddTreeItems(tree, nullptr, TreeView1);
}

// Brings the window to its first usable state. The settings must be read before StartUpSelection,
// which picks the ECU from them, and the selection must be made before the profile and the
// parameter lists are applied.
void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);
  // A bare program folder gets the folders the program writes to, so this run's settings are
  // saved at close.
  CreateWritableFolders(options_.programFolder);
  // Shows the start face without a warning; a missing picture is reported only from
  // ShowSessionRunning.
  ShowButtonPicture(false, false);
  const IniFile setupIni(options_.programFolder / "ini" / "setup.ini");
  settings_ = ReadStartupSettings(setupIni, store_);
  StatusPanel0->setText(Text(settings_.portName));
  log_->SetEnabled(true);
  const AdapterCaptions captions = AdapterCaptionsFor(settings_.adapterType);
  // An adapter type without a caption leaves both labels as they were built.
  if (!captions.menuCaption.empty()) {
    Label2->setText(Text(captions.menuCaption));
    StatusPanel1->setText(Text(captions.statusCaption));
  }
  // The messages are collected here but shown only at the end, when the window already displays
  // the selection they refer to.
  const auto messages =
      StartUpSelection(selected_, options_.programFolder, settings_, options_.decimalSeparator);
  ComboBox1->clear();
  for (const std::string& name : selected_.userEcus.names) ComboBox1->addItem(Text(name));
  ApplyModeProfile();
  FillParameterLists();
  for (const std::string& message : messages) options_.showMessage(message);
}

// Copies the selected type's profile onto the controls. It sets visibility both ways, on and off,
// so nothing shown for the previous type is left behind, and it can be run again at any time,
// though that drops the user's choices in the combo boxes it refills.
void TForm1::ApplyModeProfile() {
  const EcuModeProfile& profile = selected_.profile;
  Key_ReadErrors->setVisible(profile.readErrorsVisible);
  Key_ReadParametrs->setVisible(profile.readParametersVisible);
  Key_ReadIdentificator->setVisible(profile.readIdentificationVisible);
  Key_ReadIdentificator->setEnabled(profile.readIdentificationEnabled);
  Key_DopMode->setVisible(profile.additionalModesVisible);
  Key_DopMode->setEnabled(profile.additionalModesEnabled);
  Label3->setText(Text(profile.ecuCaption));

  // The eight label pairs are fixed and only the first identificationRows are shown. With 5 rows,
  // pairs 0 to 4 are visible and 5 to 7 are hidden.
  for (int i = 0; i < 8; ++i) {
    const bool shown = i < profile.identificationRows;
    LabelA[i]->setText(Text(profile.identificationCaptions[i]));
    LabelA[i]->setVisible(shown);
    LabelB[i]->setVisible(shown);
  }

  Key_Dopuski->setVisible(profile.analysisKeysVisible);
  Key_Izmer->setVisible(profile.analysisKeysVisible);
  const ActuatorControls controls = profile.actuatorControls;
  GroupBox_IO->setVisible(controls != ActuatorControls::None);
  ComboBox2->clear();
  for (const std::string& item : profile.actuatorItems) ComboBox2->addItem(Text(item));
  // Adding to an empty combo box makes Qt select its first item. Index -1 undoes that, so the item
  // text read by CurrentPanelView is empty until the user chooses.
  ComboBox2->setCurrentIndex(-1);
  // The control sets are nested: None hides the whole group, OnOffReturn adds the return key to on
  // and off, and Full adds the value field with its set and query keys.
  const bool full = controls == ActuatorControls::Full;
  Key_IO_Return->setVisible(full || controls == ActuatorControls::OnOffReturn);
  Key_IO_Set->setVisible(full);
  Key_IO_TValue->setVisible(full);
  Label_IO->setVisible(full);
  IO_Value->setVisible(full);

  GroupBox_Param->setVisible(profile.configurationVisible);
  ComboBox3->clear();
  for (const std::string& option : profile.configurationOptions) ComboBox3->addItem(Text(option));
  ComboBox3->setCurrentIndex(-1);  // no option is chosen until the user picks one
  Label6->setVisible(profile.valueEditorVisible);
  Edit1->setVisible(profile.valueEditorVisible);
  RadioButton1->setVisible(profile.onOffChoiceVisible);
  RadioButton2->setVisible(profile.onOffChoiceVisible);
  ComboBox4->setVisible(profile.valueListVisible);
  GroupBox2->setVisible(profile.resetGroupVisible);
  btn_soft_reset->setVisible(profile.softResetVisible);
  btn_hard_reset->setVisible(profile.hardResetVisible);
  btn_learning->setVisible(profile.learningVisible);
  btn_learning->setText(Text(profile.learningCaption));
}

// Rebuilds everything laid out per parameter: check list, value grid, analysis table, measurement
// and chart lists. Signals are blocked so that filling the check list is not taken for the user's
// own ticks, whose handler writes them to paramon.ini.
void TForm1::FillParameterLists() {
  const QSignalBlocker blocker(CheckListBox1);
  CheckListBox1->clear();
  // Keeps the loop inside the parameter table: a count of -1 gives no rows, and one above
  // ParamTableSize stops at the table's end. Row r of the check list stands for params[r], and the
  // other methods index both with the same number.
  const std::int32_t count = std::clamp<std::int32_t>(selected_.paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < count; ++r) {
    auto* item = new QListWidgetItem(Text(selected_.params[r].name), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(selected_.params[r].selected ? Qt::Checked : Qt::Unchecked);
  }
  listGrid_ = BuildListGrid(selected_.params, selected_.paramCount, NumberTextSeparator);
  for (ListGridRow& row : listGrid_.rows) row.value = "-- -- -- --";  // until the first answer
  ShowListGrid();
  if (selected_.profile.analysisCapable) BuildAnalysisTableOfType();
  FillMeasurementLists();
  FillChartAxisLists();
}

// A table that could not be built fully is still laid out and shown, and the error is reported
// afterwards, so the grid and analysisTable_ stay in step whatever the outcome.
void TForm1::BuildAnalysisTableOfType() {
  const std::optional<std::string> error =
      BuildAnalysisTable(analysisTable_, dopLimits_, selected_.params, selected_.paramCount,
                         DopLimitFile(options_.programFolder, selected_.ecuType));
  analysisGrid_ = LayOutAnalysisGrid(analysisTable_, NumberTextSeparator);
  ShowAnalysisGrid();
  if (error) options_.showMessage(*error);
}

// Grid row 0 holds the headers, so data row n comes from rows[n - 1]: six analysed parameters make
// seven grid rows.
void TForm1::ShowAnalysisGrid() {
  const int rows = static_cast<int>(analysisGrid_.rows.size()) + 1;
  if (StringGrid_HH_New->rowCount() != rows) StringGrid_HH_New->setRowCount(rows);
  for (int column = 0; column < 5; ++column) {
    SetCell(StringGrid_HH_New, 0, column, AnalysisGridHeaders[static_cast<std::size_t>(column)]);
  }
  for (int n = 1; n < rows; ++n) {
    const AnalysisGridRow& row = analysisGrid_.rows[static_cast<std::size_t>(n - 1)];
    SetCell(StringGrid_HH_New, n, 0, row.caption);
    SetCell(StringGrid_HH_New, n, 1, row.value);
    SetCell(StringGrid_HH_New, n, 2, row.minimum);
    SetCell(StringGrid_HH_New, n, 3, row.maximum);
    SetCell(StringGrid_HH_New, n, 4, row.verdict);
  }
}

// One analysis step per tick. The check box is read first, so ticking or clearing it takes effect
// with the next sample. The sample must come before ShowValues and the redraw, or the grid would
// lag one tick behind the status text.
PresentationCycle::Outcome TForm1::AnalysisSection() {
  analysisFile_->writing = CB_WriteAnaliz->isChecked();
  const AnalysisSampleOutcome outcome =
      analysis_->Sample(analysisTable_, selected_.params, engine_->State().AnalysisFirstSample,
                        analysisFile_.get());
  if (std::optional<std::string> error = analysisFile_->TakeError()) {
    // Told once: the analysis goes on unwritten until the user ticks "Запись" again.
    CB_WriteAnaliz->setChecked(false);
    ShowError(*error);
  }
  KeyReport->setEnabled(analysis_->ReportEnabled());
  analysis_->ShowValues(analysisGrid_, analysisTable_, NumberTextSeparator);
  ShowAnalysisGrid();
  Label_Dop_Status_HH_New->setText(Text(outcome.status));
  Label_Dop_Status_HH_New->setStyleSheet(outcome.statusRed ? QStringLiteral("color: red")
                                                           : QStringLiteral("color: black"));
  return outcome.endTick ? PresentationCycle::Outcome::EndTick
                         : PresentationCycle::Outcome::Continue;
}

// Switches to the analysis view and starts it from nothing: counters, report view, polled
// parameters and working file. Check marks are changed with signals blocked, because the click
// handler would otherwise store the analysis choice over the user's.
void TForm1::Key_DopuskiClick() {
  for (QWidget* panel : {Panel2, Panel4, Panel6, Panel_MainMenu}) panel->hide();
  Panel3->show();
  for (QWidget* view : {Panel33, Panel35, Panel34}) view->hide();
  Panel36->show();
  for (QWidget* view : {Panel37, Panel38}) view->hide();
  // The other four columns take 4 x 70 = 280 pixels and the caption column gets the rest: a panel
  // 1000 wide leaves 718. Below a width of 352 the floor of 70 applies.
  StringGrid_HH_New->setColumnWidth(0, std::max(70, Panel36->contentsRect().width() - 282));
  for (int column = 1; column < 5; ++column) StringGrid_HH_New->setColumnWidth(column, 70);
  analysis_->StartAfresh(engine_->State().AnalysisFirstSample, timer4_->Enabled());
  KeyReport->setEnabled(analysis_->ReportEnabled());
  ShowReport(false);
  // The analysis polls only what it analyses; this choice is not stored as the user's own.
  SelectAnalysedParameters(selected_.params, selected_.paramCount, analysisTable_);
  const QSignalBlocker blocker(CheckListBox1);
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    CheckListBox1->item(i)->setCheckState(selected_.params[i].selected ? Qt::Checked
                                                                       : Qt::Unchecked);
  }
  analysisFile_->Restart();
  if (std::optional<std::string> error = analysisFile_->TakeError()) ShowError(*error);
}

// Restarts the analysis alone; the parameter choice, the open view and the working file stay as
// they are.
void TForm1::SpeedButton1Click() {
  analysis_->StartAfresh(engine_->State().AnalysisFirstSample, timer4_->Enabled());
  KeyReport->setEnabled(analysis_->ReportEnabled());
}

// The report and the grid take turns, so exactly one of them is unhidden after this call.
void TForm1::ShowReport(bool shown) {
  Memo4->setVisible(shown);
  StringGrid_HH_New->setVisible(!shown);
}

void TForm1::KeyReportClick() {
  ShowReport(Memo4->isHidden());
  // Rebuilt on every click, also when hiding: the report is a snapshot of this moment.
  QString text;
  for (const std::string& line :
       BuildAnalysisReport(analysisGrid_, analysisTable_, analysis_->AnalysisStats)) {
    if (!text.isEmpty()) text += '\n';
    text += Text(line);
  }
  Memo4->setPlainText(text);
}

// Copies the analysis working file as it stands, whereas SpeedButton3Click writes out the grid
// currently on screen.
void TForm1::KeySaveAnalizClick() {
  const std::filesystem::path target =
      options_.chooseSaveFile({"SaveDialog3", "Analiz Files (*.akd)", "akd"});
  if (target.empty()) return;
  try {
    analysisFile_->SaveCopy(target);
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
    WriteAnalysisGridText(target, analysisGrid_);
  } catch (const PlatformError& error) {
    ShowError(error.what());
  }
}

// Values are recomputed only when the engine has marked new data, but the cells and colours are
// always redrawn. That lets N27Click and a changed selection show at once, even with no session
// running.
void TForm1::ShowListGrid() {
  if (engine_->State().NewData == 1) {
    RefreshListGrid(listGrid_, selected_.params, selected_.paramCount,
                    engine_->State().UsesReceivedFlags == 1, NumberTextSeparator);
  }
  const int rows = static_cast<int>(listGrid_.rows.size()) + 1;
  if (StringGrid1->rowCount() != rows) StringGrid1->setRowCount(rows);
  SetCell(StringGrid1, 0, 0, "Наименование параметра");
  SetCell(StringGrid1, 0, 1, "Значение");
  for (int n = 1; n < rows; ++n) {
    const ListGridRow& row = listGrid_.rows[static_cast<std::size_t>(n - 1)];
    SetCell(StringGrid1, n, 0, row.name);
    SetCell(StringGrid1, n, 1, row.value);
    const LimitColour colour =
        LimitColourOf(row, selected_.tolerances, limitsOn_, NumberTextSeparator);
    for (int column = 0; column < 2; ++column) {
      QTableWidgetItem* item = StringGrid1->item(n, column);
      // Clearing both roles with an empty QVariant gives the cell back its normal colours; without
      // it a value that returned within its limits would stay coloured. The item exists because
      // SetCell has just filled both columns.
      if (colour == LimitColour::Default) {
        item->setData(Qt::BackgroundRole, QVariant());
        item->setData(Qt::ForegroundRole, QVariant());
      } else {
        item->setBackground(colour == LimitColour::Outside ? Qt::red : Qt::blue);
        item->setForeground(Qt::white);
      }
    }
  }
}

// The codes are joined with a line break after each and compared with the memo first, because
// setPlainText would reset the user's scroll position and text selection on each answer.
void TForm1::RefreshDecoderDisplay() {
  const QString codes = Text([this] {
    std::string text;
    for (const std::string& line : display_.shownCodes) text += line + "\n";
    return text;
  }());
  if (Memo1->toPlainText() != codes) Memo1->setPlainText(codes);
  for (int i = 0; i < 8; ++i) LabelB[i]->setText(Text(display_.identification[i]));
  // An empty decoded value means there is nothing to show, so whatever the user has typed in the
  // field stays.
  if (IO_Value->text().toStdString() != display_.ioValue && !display_.ioValue.empty()) {
    IO_Value->setText(Text(display_.ioValue));
  }
  RefreshConfigurationDisplay();
}

// Serves both the check in btn_set_valueClick and the engine's panel view, so a choice is judged
// and used from the same reading of the controls. Both switch flags can be false when neither
// button is chosen.
ConfigurationChoice TForm1::CurrentConfigurationChoice() const {
  ConfigurationChoice choice;
  choice.option = ComboBox3->currentText().toStdString();
  choice.switchedOn = RadioButton1->isChecked();
  choice.switchedOff = RadioButton2->isChecked();
  choice.value = Edit1->text().toStdString();
  choice.listItem = ComboBox4->currentText().toStdString();
  return choice;
}

// The engine calls this when it needs to know what is on screen. isHidden reports only an explicit
// hide, so the answer does not depend on whether the window itself is being shown, as isVisible
// would.
PanelView TForm1::CurrentPanelView() const {
  PanelView view;
  view.mainMenu = !Panel_MainMenu->isHidden();
  view.parameters = !Panel3->isHidden();
  view.troubleCodes = !Panel4->isHidden();
  view.configuration = !Panel8->isHidden();
  view.identification = !Panel6->isHidden();
  view.actuatorItem = ComboBox2->currentText().toStdString();
  view.actuatorValue = IO_Value->text().toStdString();
  view.configurationChoice = CurrentConfigurationChoice();
  view.decimalSeparator = NumberTextSeparator;
  return view;
}

// Returns 0 when no node is current; a node without a stored type also yields 0, through toInt.
std::int32_t TForm1::SelectedNodeType() const {
  const QTreeWidgetItem* item = TreeView1->currentItem();
  return item != nullptr ? item->data(0, EcuTypeRole).toInt() : 0;
}

void TForm1::PostCommand(std::uint8_t command) { engine_->PostCommand(command); }

void TForm1::ToolButton1Click() {
  Panel2->show();
  Panel3->hide();
  Panel8->hide();
  Panel_MainMenu->hide();
}

// The kovir:: prefix is needed because the member of the same name hides the free function that
// does the selection work.
void TForm1::TreeView1Click() {
  const bool wasVisible = selected_.userChooserVisible;
  kovir::TreeView1Click(selected_, options_.programFolder, SelectedNodeType());
  Label1->setVisible(selected_.userChooserVisible);
  ComboBox1->setVisible(selected_.userChooserVisible);
  // The list is refilled while the chooser is shown, and once more when it has just disappeared so
  // that old names do not linger. Moving between two nodes without a chooser leaves it alone.
  if (selected_.userChooserVisible || wasVisible) {
    ComboBox1->clear();
    for (const std::string& name : selected_.userEcus.names) ComboBox1->addItem(Text(name));
  }
}

// Three ways out. A failed load redraws the window for whatever selection is now in force and
// keeps the tree open; no selection changes nothing; success also updates settings_ and returns to
// the main menu. Since settings_ changes only on success, a failed choice is not saved at close.
// Both the failure and success paths end the recording, as its parameters belong to the former
// set-up.
void TForm1::SelectEBUClick() {
  SelectionOutcome outcome = SelectionOutcome::NothingSelected;
  try {
    outcome = kovir::SelectEBUClick(selected_, options_.programFolder, SelectedNodeType(),
                                    ComboBox1->currentIndex(), options_.decimalSeparator);
  } catch (const PlatformError& error) {
    ApplyModeProfile();  // the set-up is that of whatever selection is in force
    FillParameterLists();
    options_.showMessage(error.what());
    EndRecordingOnEcuChange();
    return;
  }
  if (outcome == SelectionOutcome::NothingSelected) return;
  for (const std::string& warning : selected_.loadWarnings) options_.showMessage(warning);
  settings_.ecuType = selected_.ecuType;
  settings_.userEcuIndex = selected_.userEcuIndex;
  ApplyModeProfile();
  FillParameterLists();
  Panel2->hide();
  Panel_MainMenu->show();
  EndRecordingOnEcuChange();
}

void TForm1::ToolButton3Click() { engine_->ToolButton3Click(); }

void TForm1::Key_ReadErrorsClick() {
  PostCommand(Command::ReadCodes);
  Panel2->hide();
  Panel3->hide();
  Panel6->hide();
  Panel4->show();
  Panel_MainMenu->hide();
}

void TForm1::Key_Clear_ErrorsClick() { PostCommand(Command::ClearCodes); }

// Opens the list view with the stored selection and limits of this ECU type. ShowListView has to
// come before TakeCheckMarks, which returns at once while Panel3 is hidden and would then leave
// the grid unbuilt.
void TForm1::Key_ReadParametrsClick() {
  LayOutChartLegend();
  PostCommand(Command::Parameters);
  Panel2->hide();
  Panel6->hide();
  Panel4->hide();
  ShowListView();
  ShowReport(false);
  // A paramon.ini that cannot be written is told once: the check marks below are then not
  // stored again into the same file.
  bool paramonWritable = true;
  try {
    IniFile paramon(options_.programFolder / "ini" / "paramon.ini");
    RestoreSelectedParameters(paramon, selected_.ecuType, selected_.paramCount, selected_.params);
  } catch (const PlatformError& error) {
    paramonWritable = false;
    ShowError(error.what());
  }
  // Limits are kept in one file per type: type 12 reads d12.ini.
  const IniFile limits(options_.programFolder / "ini" /
                       ("d" + std::to_string(selected_.ecuType) + ".ini"));
  ReadToleranceLimits(limits, selected_.paramCount, options_.decimalSeparator,
                      selected_.tolerances);
  {
    const QSignalBlocker blocker(CheckListBox1);
    for (int i = 0; i < CheckListBox1->count(); ++i) {
      CheckListBox1->item(i)->setCheckState(selected_.params[i].selected ? Qt::Checked
                                                                         : Qt::Unchecked);
    }
  }
  TakeCheckMarks(paramonWritable);
}

// Panel33 to Panel38 are alternative views that go with Panel3, so showing one means hiding the
// other five.
void TForm1::ShowListView() {
  Panel3->show();
  Panel33->show();
  for (QWidget* view : {Panel34, Panel35, Panel36, Panel37, Panel38}) view->hide();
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

// Reads the panels into flags, lets ExitOneLevel decide what one step back means, and writes the
// flags to the same panels. One table of pairs serves both directions, so a panel added to it is
// both read and restored.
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

// The request is built here only to learn whether it would be refused, and the result is dropped.
// PostCommand carries just the command byte; the item and value reach the engine through
// CurrentPanelView.
void TForm1::Key_IO_SetClick() {
  // A value that does not fit the request is refused here, before it can reach the wire.
  std::string refusal;
  ActuatorRequest(selected_.ecuType, ComboBox2->currentText().toStdString(), Command::ActuatorSet,
                  IO_Value->text().toStdString(), &refusal);
  if (!refusal.empty()) {
    ShowError(refusal);
    return;
  }
  PostCommand(Command::ActuatorSet);
}

void TForm1::btn_get_valueClick() { PostCommand(Command::ConfigurationRead); }

// Same trial as in Key_IO_SetClick: the built request is discarded and only the refusal text
// counts.
void TForm1::btn_set_valueClick() {
  std::string refusal;
  ConfigurationRequest(selected_.ecuType, Command::ConfigurationWrite, CurrentConfigurationChoice(),
                       NumberTextSeparator, &refusal);
  if (!refusal.empty()) {
    ShowError(refusal);
    return;
  }
  PostCommand(Command::ConfigurationWrite);
}

void TForm1::btn_soft_resetClick() { PostCommand(Command::SoftReset); }
void TForm1::btn_hard_resetClick() { PostCommand(Command::HardReset); }
void TForm1::btn_learningClick() { PostCommand(Command::ResetWithLearning); }

void TForm1::CheckListBox1Click() { TakeCheckMarks(true); }

// Makes the check marks the current selection and rebuilds the views from it. The flags must be
// set first, since the grid, gauges and charts are all derived from them. With store false the ini
// file is left alone; a failed store is reported and the views still follow the new marks.
void TForm1::TakeCheckMarks(bool store) {
  if (Panel3->isHidden()) return;
  // The smaller count protects both sides: with 40 parameters and 38 list rows, only 38 are read.
  const std::int32_t count = std::min<std::int32_t>(selected_.paramCount, CheckListBox1->count());
  for (std::int32_t r = 0; r < count; ++r) {
    selected_.params[r].selected = CheckListBox1->item(r)->checkState() == Qt::Checked;
  }
  if (store) {
    try {
      IniFile paramon(options_.programFolder / "ini" / "paramon.ini");
      StoreSelection(paramon, selected_.ecuType, selected_.params, count);
    } catch (const PlatformError& error) {
      ShowError(error.what());
    }
  }
  listGrid_ = BuildListGrid(selected_.params, selected_.paramCount, NumberTextSeparator);
  ShowListGrid();
  RefreshGaugeViewsForSelection();
  RelayChartsForSelection();
}

// Sets all the boxes with signals blocked and then stores the result in one go, instead of once
// per row. Unlike TakeCheckMarks it also works while Panel3 is hidden, so the callers take care of
// the views.
void TForm1::TickAllParameters(bool ticked) {
  {
    const QSignalBlocker blocker(CheckListBox1);
    for (int i = 0; i < CheckListBox1->count(); ++i) {
      CheckListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
  }
  try {
    IniFile paramon(options_.programFolder / "ini" / "paramon.ini");
    SetAllParametersSelected(paramon, selected_.ecuType, selected_.params, CheckListBox1->count(),
                             ticked);
  } catch (const PlatformError& error) {
    ShowError(error.what());
  }
}

// The views are rebuilt only while the parameter panel is open; Key_ReadParametrsClick builds them
// anew when it is opened later.
void TForm1::Key_SelectAllClick() {
  TickAllParameters(true);
  if (!Panel3->isHidden()) {
    listGrid_ = BuildListGrid(selected_.params, selected_.paramCount, NumberTextSeparator);
    ShowListGrid();
    RefreshGaugeViewsForSelection();
    RelayChartsForSelection();
  }
}

// With nothing selected there is no grid to build: an empty ListGrid leaves the header row alone.
void TForm1::Key_UnSelectAllClick() {
  TickAllParameters(false);
  listGrid_ = ListGrid{};
  ShowListGrid();
  EmptyGaugeViews();
  RelayChartsForSelection();
}

void TForm1::Key_SpisokClick() {
  Panel2->hide();
  Panel4->hide();
  Panel6->hide();
  ShowListView();
}

// The menu text names what the next click will do, so it reads "Выключить" while the limits are
// on. Redrawing here applies the colours without waiting for a tick.
void TForm1::N27Click() {
  limitsOn_ = !limitsOn_;
  N27->setText(limitsOn_ ? QStringLiteral("Выключить") : QStringLiteral("Включить"));
  ShowListGrid();
}

// Gathers all the conditions before the cycle starts, so each section of one tick is judged by the
// same snapshot, even if an earlier section changes a check box or a panel.
void TForm1::Timer4Timer() {
  PresentationCycle::Guards guards;
  guards.newData = engine_->State().NewData == 1;
  guards.configurationVisible = !Panel8->isHidden();
  guards.configValuesReady = display_.configValuesReady == 1;
  guards.analysisVisible = !Panel36->isHidden();
  guards.analysisCapable = selected_.profile.analysisCapable;
  guards.listVisible = !Panel33->isHidden();
  guards.bigValuesVisible = !Panel37->isHidden();
  guards.gaugesVisible = !Panel35->isHidden();
  guards.chartsVisible = !Panel34->isHidden();
  guards.recordingActive = recording_->RecordingActive;
  presentation_.Tick(guards);
}

// Shows the action a click would take, not the present state: the stop face while running, the
// start face otherwise. The hint is set first because it applies with or without a picture.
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
  // QPixmap comes out null for a file that is absent or cannot be decoded, so both cases fall
  // through to the caption.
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
  // Both pictures are tried, not just the one needed now, because the warning is given only once.
  // If both fail, the message has two lines.
  for (const Face* each : {&StartFace, &StopFace}) {
    const std::filesystem::path path = folder / each->file;
    if (!QPixmap(QString::fromStdString(path.string())).isNull()) continue;
    std::error_code error;
    // Tells a file that is there but would not load (EIO) from one that is absent (ENOENT). The
    // error_code overload keeps exists from throwing; a failed check counts as absent.
    const int reason = std::filesystem::exists(path, error) ? EIO : ENOENT;
    if (!message.empty()) message += '\n';
    message += FileErrorMessage(reason, path);
  }
  ShowError(message);
}

// A string_view need not end in a zero byte, so its length is passed along with the pointer.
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

// Both controls are switched together, so neither still offers the action while the other refuses
// it.
void TForm1::SetSessionActionEnabled(bool enabled) {
  SpeedButton2->setEnabled(enabled);
  N13->setEnabled(enabled);
}

// Stopping this timer halts the whole presentation cycle, not just one view; answers still reach
// the decoder display through the engine's dispatch.
void TForm1::SetPresentationTimer(bool enabled) { timer4_->SetEnabled(enabled); }

void TForm1::ShowError(const std::string& message) { options_.showMessage(message); }

// Called once selected_ already holds the detected type. Clearing configValuesReady keeps values
// read from the former type from being presented as this one's on the next tick. The panels are
// not switched, so the user stays where he was.
void TForm1::ShowDetectedEcu() {
  // The detected type is the one chosen now: it is what the window saves at close.
  settings_.ecuType = selected_.ecuType;
  display_.configValuesReady = 0;
  ApplyModeProfile();
  FillParameterLists();
  EndRecordingOnEcuChange();
}

// Goes through display_ and not straight to the memo, because the next decoder refresh would
// overwrite text that display_ does not hold.
void TForm1::ShowTroubleCodes(const std::vector<std::string>& lines) {
  display_.shownCodes = lines;
  RefreshDecoderDisplay();
}

// The text is captured by value, as the caller's string may be gone when the queued call runs.
// Using the window as context object drops the call if the window is destroyed first.
// UserMessageClosed must follow the box, since it is what lets the engine go on.
void TForm1::ShowUserMessage(const std::string& text) {
  // The box is modal: it runs from the window's own event loop once the serial handler has
  // returned, and the engine holds its next request until the box is closed.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        userMessage_(text);
        engine_->UserMessageClosed();
      },
      Qt::QueuedConnection);
}

// Saves the settings once, however often the window is closed; the flag is set before the save, so
// a failed one is not tried again. The message goes through closeMessage_, because a modeless box
// would not hold up the close until it is read.
void TForm1::FormClose() {
  if (closed_) return;
  closed_ = true;
  IniFile setupIni(options_.programFolder / "ini" / "setup.ini");
  try {
    SaveStartupSettings(setupIni, store_, settings_);
  } catch (const PlatformError& error) {
    // The window closes all the same; only this run's settings are lost, and the message says
    // which file could not be written.
    closeMessage_(error.what());
  }
}

// Accepts the event whatever FormClose met, so a settings file that cannot be written does not
// keep the window open.
void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace kovir::diagnostics
