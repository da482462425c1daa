#include "diagnostics/window/ui/tform1.h"

#include <cerrno>

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnostics/decoders/common/decoder_registry.h"
#include "diagnostics/engine/ecu_tree.h"
#include "platform/file_error.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/program_folder.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/qt_timers.h"

namespace kovir::diagnostics {

namespace {

constexpr int EcuTypeRole = Qt::UserRole;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QPushButton* ModeButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setMinimumHeight(56);
  QFont font = button->font();
  font.setBold(true);
  button->setFont(font);
  return button;
}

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
  return options;
}

TForm1::TForm1(TForm1Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), store_(options_.settingsStoreFile) {
  if (!options_.showMessage) {
    options_.showMessage = [this](const std::string& text) { ShowMessage(this, text); };
  }
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("KOVIR RAZORADODOD"));
  timers_ = std::make_unique<QtTimers>();
  port_ = std::make_unique<QtSerialPort>();
  log_ = std::make_unique<ExchangeLog>(options_.programFolder,
                                       options_.wallClock ? options_.wallClock : SystemWallClock(),
                                       [this](const std::string& text) { ShowError(text); });
  engine_ = std::make_unique<SessionEngine>(
      selected_, settings_, SessionEngine::Environment{*port_, *timers_, clock_, *log_, *this});
  engine_->SetDispatch([this](std::int32_t ecuType, Session& session) {
    DecoderContext context(selected_.params, selected_.dtcTexts, display_, session.CommandState);
    const Answer answer(session.Payload, session.PayloadLength);
    DispatchEcuAnswer(ecuType, context, answer);
  });
  engine_->SetPanelView([this] {
    PanelView view;
    view.mainMenu = !Panel_MainMenu->isHidden();
    view.parameters = !Panel3->isHidden();
    view.configuration = !Panel8->isHidden();
    view.decimalSeparator = options_.decimalSeparator;
    return view;
  });
  // The presentation cycle shows the session's values; its views come with the parameter panel.
  timer4_ = timers_->CreateTimer([] {});
  timer4_->SetInterval(250);
  timer4_->SetEnabled(true);
  BuildWindow();
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  setCentralWidget(central);

  auto* settingsMenu = menuBar()->addMenu(QStringLiteral("Настройка"));
  SelectAdapter = settingsMenu->addAction(QStringLiteral("Выбор адаптера"));
  SelectAdapter->setObjectName("SelectAdapter");
  N3 = settingsMenu->addAction(QStringLiteral("Выбор блока"));
  N3->setObjectName("N3");
  connect(N3, &QAction::triggered, this, &TForm1::ToolButton1Click);
  auto* diagnosticsMenu = menuBar()->addMenu(QStringLiteral("Диагностика"));
  N13 = diagnosticsMenu->addAction(QStringLiteral("Старт диагностики"));
  N13->setObjectName("N13");
  N13->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(N13, &QAction::triggered, this, &TForm1::ToolButton3Click);

  Panel_UpMenu = new QWidget(central);
  Panel_UpMenu->setObjectName("Panel_UpMenu");
  auto* upLayout = new QHBoxLayout(Panel_UpMenu);
  SpeedButton2 = new QPushButton(Panel_UpMenu);
  SpeedButton2->setObjectName("SpeedButton2");
  SpeedButton2->setIconSize(QSize(24, 24));
  SpeedButton2->setToolTip(QStringLiteral("Начать тестирование"));
  upLayout->addWidget(SpeedButton2);
  connect(SpeedButton2, &QPushButton::clicked, this, &TForm1::ToolButton3Click);
  SpeedButton6 = new QPushButton(QStringLiteral("Выбор блока"), Panel_UpMenu);
  SpeedButton6->setObjectName("SpeedButton6");
  SpeedButton6->setToolTip(QStringLiteral("Выбор блока"));
  upLayout->addWidget(SpeedButton6);
  upLayout->addStretch();
  layout->addWidget(Panel_UpMenu);
  connect(SpeedButton6, &QPushButton::clicked, this, &TForm1::ToolButton1Click);

  Panel_MainMenu = new QWidget(central);
  Panel_MainMenu->setObjectName("Panel_MainMenu");
  auto* menuLayout = new QVBoxLayout(Panel_MainMenu);
  Label3 = new QLabel(Panel_MainMenu);
  Label3->setObjectName("Label3");
  Label3->setWordWrap(true);
  Label2 = new QLabel(QStringLiteral("Label2"), Panel_MainMenu);
  Label2->setObjectName("Label2");
  Key_ReadErrors = ModeButton("Key_ReadErrors", "ЧТЕНИЕ И СТИРАНИЕ КОДОВ НЕИСПРАВНОСТЕЙ",
                              Panel_MainMenu);
  Key_ReadParametrs = ModeButton("Key_ReadParametrs", "ПРОСМОТР ПАРАМЕТРОВ", Panel_MainMenu);
  Key_ReadIdentificator =
      ModeButton("Key_ReadIdentificator", "ЧТЕНИЕ ИДЕНТИФИКАТОРОВ", Panel_MainMenu);
  Key_DopMode = ModeButton("Key_DopMode", "ДОПОЛНИТЕЛЬНЫЕ РЕЖИМЫ", Panel_MainMenu);
  menuLayout->addWidget(Label3);
  menuLayout->addWidget(Label2);
  for (QPushButton* button : {Key_ReadErrors, Key_ReadParametrs, Key_ReadIdentificator,
                              Key_DopMode}) {
    menuLayout->addWidget(button);
  }
  menuLayout->addStretch();
  layout->addWidget(Panel_MainMenu, 1);

  Panel2 = new QWidget(central);
  Panel2->setObjectName("Panel2");
  auto* treeLayout = new QVBoxLayout(Panel2);
  TreeView1 = new QTreeWidget(Panel2);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeLayout->addWidget(TreeView1, 1);
  auto* chooserLayout = new QHBoxLayout();
  Label1 = new QLabel(QStringLiteral("Выбор пользовательского блока"), Panel2);
  Label1->setObjectName("Label1");
  ComboBox1 = new QComboBox(Panel2);
  ComboBox1->setObjectName("ComboBox1");
  SelectEBU = new QPushButton(QStringLiteral("OK"), Panel2);
  SelectEBU->setObjectName("SelectEBU");
  chooserLayout->addWidget(Label1);
  chooserLayout->addWidget(ComboBox1, 1);
  chooserLayout->addWidget(SelectEBU);
  treeLayout->addLayout(chooserLayout);
  layout->addWidget(Panel2, 1);
  Label1->hide();
  ComboBox1->hide();
  Panel2->hide();
  connect(TreeView1, &QTreeWidget::itemClicked, this, &TForm1::TreeView1Click);
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &TForm1::SelectEBUClick);
  connect(SelectEBU, &QPushButton::clicked, this, &TForm1::SelectEBUClick);

  // The parameter and configuration panels are filled by their own views.
  Panel3 = new QWidget(central);
  Panel3->setObjectName("Panel3");
  Panel3->hide();
  Panel8 = new QWidget(central);
  Panel8->setObjectName("Panel8");
  Panel8->hide();
  layout->addWidget(Panel3, 1);
  layout->addWidget(Panel8, 1);

  StatusPanel0 = new QLabel(this);
  StatusPanel1 = new QLabel(this);
  StatusPanel2 = new QLabel(this);
  StatusPanel3 = new QLabel(this);
  StatusPanel2->setMinimumWidth(220);
  for (QLabel* panel : {StatusPanel0, StatusPanel1, StatusPanel2, StatusPanel3}) {
    panel->setMinimumWidth(120);
    statusBar()->addWidget(panel);
  }
  FillTree();
}

void TForm1::FillTree() {
  std::vector<EcuTreeNode> tree = LoadBuiltInEcuTree();
  SortEcuTree(tree);
  TreeView1->setSortingEnabled(false);  // the order is the core's, not Qt's
  AddTreeItems(tree, nullptr, TreeView1);
}

void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);
  const QPixmap startPicture(
      QString::fromStdString((options_.programFolder / "BMP" / "start.bmp").string()));
  if (!startPicture.isNull()) SpeedButton2->setIcon(QIcon(startPicture));
  const IniFile setupIni(options_.programFolder / "ini" / "setup.ini");
  settings_ = ReadStartupSettings(setupIni, store_);
  StatusPanel0->setText(Text(settings_.portName));
  log_->SetEnabled(true);
  const AdapterCaptions captions = AdapterCaptionsFor(settings_.adapterType);
  if (!captions.menuCaption.empty()) {
    Label2->setText(Text(captions.menuCaption));
    StatusPanel1->setText(Text(captions.statusCaption));
  }
  const auto messages =
      StartUpSelection(selected_, options_.programFolder, settings_, options_.decimalSeparator);
  ComboBox1->clear();
  for (const std::string& name : selected_.userEcus.names) ComboBox1->addItem(Text(name));
  ApplyModeProfile();
  for (const std::string& message : messages) options_.showMessage(message);
}

void TForm1::ApplyModeProfile() {
  const EcuModeProfile& profile = selected_.profile;
  Key_ReadErrors->setVisible(profile.readErrorsVisible);
  Key_ReadParametrs->setVisible(profile.readParametersVisible);
  Key_ReadIdentificator->setVisible(profile.readIdentificationVisible);
  Key_ReadIdentificator->setEnabled(profile.readIdentificationEnabled);
  Key_DopMode->setVisible(profile.additionalModesVisible);
  Key_DopMode->setEnabled(profile.additionalModesEnabled);
  Label3->setText(Text(profile.ecuCaption));
}

std::int32_t TForm1::SelectedNodeType() const {
  const QTreeWidgetItem* item = TreeView1->currentItem();
  return item != nullptr ? item->data(0, EcuTypeRole).toInt() : 0;
}

void TForm1::ToolButton1Click() {
  Panel2->show();
  Panel3->hide();
  Panel8->hide();
  Panel_MainMenu->hide();
}

void TForm1::TreeView1Click() {
  const bool wasVisible = selected_.userChooserVisible;
  kovir::TreeView1Click(selected_, options_.programFolder, SelectedNodeType());
  Label1->setVisible(selected_.userChooserVisible);
  ComboBox1->setVisible(selected_.userChooserVisible);
  if (selected_.userChooserVisible || wasVisible) {
    ComboBox1->clear();
    for (const std::string& name : selected_.userEcus.names) ComboBox1->addItem(Text(name));
  }
}

void TForm1::SelectEBUClick() {
  SelectionOutcome outcome = SelectionOutcome::NothingSelected;
  try {
    outcome = kovir::SelectEBUClick(selected_, options_.programFolder, SelectedNodeType(),
                                    ComboBox1->currentIndex(), options_.decimalSeparator);
  } catch (const PlatformError& error) {
    ApplyModeProfile();  // the set-up is that of whatever selection is in force
    options_.showMessage(error.what());
    return;
  }
  if (outcome == SelectionOutcome::NothingSelected) return;
  settings_.ecuType = selected_.ecuType;
  settings_.userEcuIndex = selected_.userEcuIndex;
  ApplyModeProfile();
  Panel2->hide();
  Panel_MainMenu->show();
}

void TForm1::ToolButton3Click() { engine_->ToolButton3Click(); }

void TForm1::ShowButtonPicture(const char* file, const char* hint) {
  const std::filesystem::path path = options_.programFolder / "BMP" / file;
  const QPixmap picture(QString::fromStdString(path.string()));
  if (picture.isNull()) {
    // The session runs all the same, with the picture and hint it had.
    ShowError(FileErrorText(ENOENT, path));
    return;
  }
  SpeedButton2->setIcon(QIcon(picture));
  SpeedButton2->setToolTip(QString::fromUtf8(hint));
}

void TForm1::ShowLinkStatus(std::string_view text) {
  StatusPanel2->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::ShowSessionRunning(bool running) {
  if (running) {
    ShowButtonPicture("stop.bmp", "Остановить тестирование");
  } else {
    ShowButtonPicture("start.bmp", "Начать тестирование");
  }
}

void TForm1::SetSessionActionEnabled(bool enabled) {
  SpeedButton2->setEnabled(enabled);
  N13->setEnabled(enabled);
}

void TForm1::SetPresentationTimer(bool enabled) { timer4_->SetEnabled(enabled); }

void TForm1::ShowError(const std::string& message) { options_.showMessage(message); }

void TForm1::FormClose() {
  if (closed_) return;
  closed_ = true;
  IniFile setupIni(options_.programFolder / "ini" / "setup.ini");
  try {
    SaveStartupSettings(setupIni, store_, settings_);
  } catch (const PlatformError& error) {
    // The window closes all the same; only this run's settings are lost.
    options_.showMessage(error.what());
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace kovir::diagnostics
