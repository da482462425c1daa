#include <fcntl.h>
#include <sys/file.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QGuiApplication>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/program/session_log_first_line.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/user_ecu_pack_dialog.h"
#include "diagnostics/ui/about_dialog.h"
#include "diagnostics/ui/adapter_dialog.h"
#include "diagnostics/ui/window_test_options.h"
#include "platform/file_error.h"
#include "platform/program_folder.h"
#include "platform/serial_port_list.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/event_wait.h"
#include "testing/manual_clock.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_stacking.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::IniNumber;
using kovir::testing::IniText;
using kovir::testing::PseudoTerminal;
using kovir::testing::TempFolder;

// Records what the system is asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<std::string> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

class DiagnosticsDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& terminal : terminals) {
      std::string error;
      terminal = PseudoTerminal::Open(error);
      ASSERT_TRUE(terminal) << error;
    }
    std::filesystem::create_directories(home / "ini");
    home.Write("DATA_ECU/100.rec",
               kovir::testing::ParameterFile(kovir::testing::NumberedParameters(88)));
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
  }

  DiagnosticsWindowOptions Options() {
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    // Only the test's own terminals are ever probed.
    options.listSerialPorts = [this] {
      const std::vector<std::filesystem::path> lockFolders{home / "lock"};
      return ListSerialPorts({Path(0), Path(1)}, [lockFolders](const std::string& path) {
        return SerialPortIsFree(path, lockFolders);
      });
    };
    return options;
  }
  std::string Path(int k) const { return terminals[k]->SlavePath(); }
  static std::string Text(const QLabel* label) { return label->text().toStdString(); }
  std::optional<std::string> StoredPort() const {
    return SettingsStore(home / "config/registry.ini")
        .ReadString(std::string(ProgramSettingsKey) + "\\SETUP", "COM_NAME");
  }

  // Types a port by hand, picks an adapter kind and presses OK.
  void ChooseByHand(DiagnosticsWindow& form1, const std::string& typed, int adapterType) {
    form1.SelectAdapterClick();
    AdapterDialog& dialog = *form1.adapterDialog_;
    dialog.CheckBox2->setChecked(true);
    dialog.CheckBox2Click();
    dialog.Edit1->setText(QString::fromStdString(typed));
    dialog.ComboBox2->setCurrentIndex(adapterType);
    dialog.BitBtn1Click();
  }

  std::optional<PseudoTerminal> terminals[2];
  TempFolder home;
  std::vector<std::string> messages;
};

TEST_F(DiagnosticsDialogs, TypedTerminalPathBecomesThePortEverywhere) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(messages.empty()) << messages[0];
  ChooseByHand(form1, Path(0), 0);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(form1.Program().Settings().portName, Path(0));
  EXPECT_EQ(IniText(home / "setup.ini", "SETUP", "COM_NAME", ""), Path(0));
  EXPECT_EQ(StoredPort(), Path(0));
  EXPECT_EQ(Text(form1.StatusPanel0), Path(0));
  EXPECT_EQ(Text(form1.modeMenu_->Label2), "Адаптер: К-линия");
  EXPECT_EQ(Text(form1.StatusPanel1), "К-линия");
  EXPECT_FALSE(form1.adapterDialog_->isVisible());
  // Start-up reads only the main window's file: the dialog's file is not it.
  EXPECT_FALSE(std::filesystem::exists(home / "ini/setup.ini"));
}

TEST_F(DiagnosticsDialogs, TypedTextThatIsNoTerminalIsRefusedAndNothingIsWritten) {
  const std::string regular = home.Write("notes.txt", "text").string();
  for (const std::string& typed :
       {std::string("/etc/passwd"), std::string("/dev/../etc/passwd"), regular,
        std::string("/dev/null")}) {
    WindowWithProgram form1(Options());
    messages.clear();
    const std::string panel = Text(form1.StatusPanel0);
    ChooseByHand(form1, typed, 2);
    ASSERT_EQ(messages.size(), 1u) << typed;
    EXPECT_NE(messages[0].find(NotASerialPortText), std::string::npos) << messages[0];
    EXPECT_EQ(form1.Program().Settings().portName, "") << typed;
    EXPECT_EQ(form1.Program().Settings().adapterType, AdapterKind::KLine) << typed;
    EXPECT_EQ(Text(form1.StatusPanel0), panel);
    EXPECT_EQ(Text(form1.modeMenu_->Label2), "Адаптер: К-линия");
    EXPECT_FALSE(std::filesystem::exists(home / "setup.ini")) << typed;
    EXPECT_FALSE(StoredPort()) << typed;
    EXPECT_TRUE(form1.adapterDialog_->isVisible()) << "left open to be put right";
  }
}

TEST_F(DiagnosticsDialogs, PlnAdapterIsNamedAsTheDialogNamesItAlsoAfterTheTimer) {
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_ADAPTER=1\r\n");
  WindowWithProgram form1(Options());
  EXPECT_EQ(Text(form1.StatusPanel1), "ПЛН") << "start-up's own name until the first tick";
  form1.Timer9Timer();
  EXPECT_EQ(Text(form1.StatusPanel1), "ПЛН-мини");
  ChooseByHand(form1, Path(1), 1);
  EXPECT_EQ(Text(form1.modeMenu_->Label2), "Адаптер: \"КОВИР ПЛН-мини\"");
  EXPECT_EQ(Text(form1.StatusPanel1), "ПЛН-мини");
  form1.Timer9Timer();
  EXPECT_EQ(Text(form1.StatusPanel1), "ПЛН-мини");
  EXPECT_EQ(Text(form1.StatusPanel0), Path(1));
  EXPECT_EQ(form1.Program().Settings().adapterType, AdapterKind::Pln);
}

// The status bar's refresh is the program's, on the timers the window is given: a second on a
// manual clock brings the port and the adapter's name without any timer of the window's.
TEST_F(DiagnosticsDialogs, StatusBarRefreshRunsOnTheProgramsTimers) {
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_ADAPTER=1\r\n");
  kovir::testing::ManualClock clock;
  DiagnosticsWindowOptions options = Options();
  options.engineClock = &clock;
  options.engineTimers = &clock;
  options.presentationTimers = &clock;
  WindowWithProgram form1(options);
  EXPECT_EQ(Text(form1.StatusPanel1), "ПЛН") << "start-up's own name until the first tick";
  // Another port and the PLN adapter chosen: the status bar learns of them at its next tick.
  AdapterChoice choice = form1.Program().Files().StoredAdapterChoice();
  choice.adapterType = AdapterKind::Pln;
  ASSERT_EQ(form1.Program().ChooseAdapter(false, Path(1), choice), std::nullopt);
  clock.AdvanceMs(999);
  EXPECT_EQ(Text(form1.StatusPanel1), "ПЛН");
  EXPECT_NE(Text(form1.StatusPanel0), Path(1));
  clock.AdvanceMs(1);
  EXPECT_EQ(Text(form1.StatusPanel1), "ПЛН-мини");
  EXPECT_EQ(Text(form1.StatusPanel0), Path(1));
}

TEST_F(DiagnosticsDialogs, UnwritableSetupIniChangesNeitherTheStoreNorTheWindow) {
  std::filesystem::create_directories(home / "setup.ini");  // a folder stands in its place
  WindowWithProgram form1(Options());
  messages.clear();
  ChooseByHand(form1, Path(0), 2);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Не удается записать файл " + (home / "setup.ini").string() +
                                      "\nДоступ к файлу запрещен"}));
  EXPECT_FALSE(StoredPort());
  EXPECT_EQ(form1.Program().Settings().portName, "");
  EXPECT_EQ(form1.Program().Settings().adapterType, AdapterKind::KLine);
  EXPECT_EQ(Text(form1.modeMenu_->Label2), "Адаптер: К-линия");
  EXPECT_EQ(Text(form1.StatusPanel0), "");
}

TEST_F(DiagnosticsDialogs, DelayBoxSetsTheLongAnswerTimeoutAtOnce) {
  WindowWithProgram form1(Options());
  form1.SelectAdapterClick();
  form1.adapterDialog_->CheckBox3->setChecked(true);
  form1.adapterDialog_->ComboBox3->setCurrentIndex(2);
  ChooseByHand(form1, Path(0), 2);
  EXPECT_EQ(form1.Program().Settings().longKeepAlive, 1);
  EXPECT_EQ(form1.Program().Settings().elmVariant, 2);
  const std::filesystem::path written = home / "setup.ini";
  EXPECT_EQ(IniNumber(written, "SETUP", "TIMES_ON", 0), 1);
  EXPECT_EQ(IniNumber(written, "SETUP", "TYPE_ELM327", 0), 2);
}

TEST_F(DiagnosticsDialogs, HeldTerminalIsNotListedAndTheStoredPortIsChosen) {
  home.Write("setup.ini", "[SETUP]\r\nCOM_NAME=" + Path(1) + "\r\nTYPE_ELM327=3\r\n");
  testing::FileDescriptor held(::open(Path(0).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
  ASSERT_EQ(::flock(held.Get(), LOCK_EX | LOCK_NB), 0);
  WindowWithProgram form1(Options());
  const AdapterDialog& dialog = *form1.adapterDialog_;
  ASSERT_EQ(dialog.ComboBox1->count(), 1);
  EXPECT_EQ(dialog.ComboBox1->itemText(0).toStdString(), Path(1));
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(dialog.ComboBox3->currentText().toStdString(), "Type 4");
  EXPECT_FALSE(dialog.Edit1->isVisibleTo(form1.adapterDialog_));
  EXPECT_FALSE(dialog.CheckBox1->isVisibleTo(form1.adapterDialog_));
}

TEST_F(DiagnosticsDialogs, FreeTerminalsAreListedAndAnUnknownStoredPortSelectsNone) {
  home.Write("setup.ini", "[SETUP]\r\nCOM_NAME=/dev/ttyUSB7\r\n");
  WindowWithProgram form1(Options());
  const AdapterDialog& dialog = *form1.adapterDialog_;
  ASSERT_EQ(dialog.ComboBox1->count(), 2);
  EXPECT_EQ(dialog.ComboBox1->itemText(0).toStdString(), Path(0));
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1);
}

TEST_F(DiagnosticsDialogs, ChosenListedPortIsStoredWithItsIndex) {
  WindowWithProgram form1(Options());
  form1.SelectAdapterClick();
  form1.adapterDialog_->ComboBox1->setCurrentIndex(1);
  form1.adapterDialog_->BitBtn1Click();
  EXPECT_EQ(form1.Program().Settings().portName, Path(1));
  EXPECT_EQ(IniNumber(home / "setup.ini", "SETUP", "COM", -5), 1);
}

TEST_F(DiagnosticsDialogs, AdapterMenuReplacesTheItemsAndPreselectsTheStoredKind) {
  struct Case {
    const char* name;
    const char* setupIni;
    int fallbackStore;  // -1: none
    int expected;
  };
  const Case cases[] = {
      {"main window's file", "[SETUP]\r\nTYPE_ADAPTER=2\r\n", 1, 2},
      {"adapter key of the store", "", 1, 1},
      {"nothing stored", "", -1, 0},
  };
  for (const Case& c : cases) {
    home.Write("ini/setup.ini", c.setupIni);
    std::filesystem::remove(home / "config/registry.ini");
    if (c.fallbackStore >= 0) {
      SettingsStore(home / "config/registry.ini")
          .WriteInteger(std::string(AdapterFallbackKey) + "\\SETUP", "TYPE_ADAPTER",
                        c.fallbackStore);
    }
    WindowWithProgram form1(Options());
    form1.SelectAdapterClick();
    const QComboBox* items = form1.adapterDialog_->ComboBox2;
    ASSERT_EQ(items->count(), 3) << c.name;
    EXPECT_EQ(items->itemText(1).toStdString(), "Адаптер: \"КОВИР ПЛН-мини/ПЛН-Экспресс");
    EXPECT_EQ(items->currentIndex(), c.expected) << c.name;
    EXPECT_TRUE(form1.adapterDialog_->isVisible());
    form1.adapterDialog_->BitBtn2Click();
    EXPECT_FALSE(form1.adapterDialog_->isVisible());
  }
}

// A stored port name passes the same check as a typed one before the session writes to it.
TEST_F(DiagnosticsDialogs, SessionRefusesAStoredPortThatIsNoTerminal) {
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=/etc/passwd\r\n");
  WindowWithProgram form1(Options());
  messages.clear();
  form1.ToolButton3Click();
  kovir::testing::ProcessEventsFor(50);
  EXPECT_EQ(messages, (std::vector<std::string>{std::string(NotASerialPortText) +
                                                "\n/etc/passwd"}));
  EXPECT_EQ(form1.Program().Engine().State().LinkActive, 0);
  EXPECT_TRUE(std::filesystem::is_empty(home / "LOG"));
}

TEST_F(DiagnosticsDialogs, PacksAreInstalledAndRemovedFromTheHiddenMenuItem) {
  home.Write("USER_ECU/list.txt", "0;A;16;\r\n1;B;17;\r\n");
  home.Write("pack/c.pack", "</op>\r\nC;18;\r\n<\\op>\r\n</dt>\r\n0;21 01;\r\n<\\dt>\r\n");
  WindowWithProgram form1(Options());
  messages.clear();
  EXPECT_FALSE(form1.N4->isVisible());
  form1.N4Click();
  form1.N4Click();
  UserEcuPackDialog& packs = *form1.userEcuPackDialog_;
  EXPECT_TRUE(packs.isVisible());
  EXPECT_EQ(packs.windowTitle().toStdString(), "Управление пользовательскими блоками");
  ASSERT_EQ(packs.ListBox1->count(), 2) << "opened twice, each ECU once";

  packs.OpenDialog1 = [] { return std::filesystem::path(); };
  packs.Button1Click();
  EXPECT_TRUE(messages.empty()) << "a cancelled choice does nothing";
  packs.OpenDialog1 = [this] { return home / "pack/c.pack"; };
  packs.Button1Click();
  EXPECT_EQ(messages, (std::vector<std::string>{"БЛОК ДОБАВЛЕН"}));
  ASSERT_EQ(packs.ListBox1->count(), 3);
  EXPECT_EQ(packs.ListBox1->item(2)->text().toStdString(), "C");
  EXPECT_EQ(TempFolder::Read(home / "USER_ECU/2.dt"), "0;21 01;\r\n");

  messages.clear();
  packs.ListBox1->setCurrentRow(-1);
  packs.Button2Click();
  EXPECT_TRUE(messages.empty()) << "nothing selected, nothing removed";
  EXPECT_EQ(packs.ListBox1->count(), 3);
  packs.ListBox1->setCurrentRow(0);
  packs.Button2Click();
  EXPECT_EQ(messages, (std::vector<std::string>{"БЛОК УДАЛЕН"}));
  ASSERT_EQ(packs.ListBox1->count(), 2);
  EXPECT_EQ(packs.ListBox1->item(0)->text().toStdString(), "B");
  EXPECT_EQ(TempFolder::Read(home / "USER_ECU/list.txt"), "0;B;17;\r\n1;C;18;\r\n");
  EXPECT_EQ(TempFolder::Read(home / "USER_ECU/1.dt"), "0;21 01;\r\n");
}

TEST_F(DiagnosticsDialogs, AboutBoxShowsTheVersionTheLogBeginsWith) {
  WindowWithProgram form1(Options());
  form1.N7Click();
  const AboutDialog& about = *form1.aboutDialog_;
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.windowTitle().toStdString(), "О программе");
  EXPECT_EQ(Text(about.Label2), "Версия ПО: 0.6.0");
  EXPECT_TRUE(about.Memo1->isReadOnly());
  EXPECT_FALSE(about.Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(about.Label1->font().bold());
  EXPECT_NE(about.Label1->styleSheet().toStdString().find("navy"), std::string::npos);

  const std::string firstLine = SessionLogFirstLine(
      home.Path(), [] { return LocalDateTime{2026, 12, 13, 9, 5, 3}; }, 100, "LADA");
  EXPECT_TRUE(firstLine.ends_with(" -I- " + Text(about.Label2))) << firstLine;

  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  form1.aboutDialog_->Label1Click();
  QDesktopServices::unsetUrlHandler("https");
  EXPECT_EQ(catcher.opened, (std::vector<std::string>{MakerWebPage}));
  form1.aboutDialog_->BitBtn1Click();
  EXPECT_FALSE(about.isVisible());
}

// The adapter dialog with the program's own boxes, as the mechanic meets it: offscreen, and under
// a window manager (openbox) on a real X server, where the dialog stays above every window.
class AdapterDialogBoxes : public DiagnosticsDialogs {
 protected:
  void SetUp() override {
    DiagnosticsDialogs::SetUp();
    if (HasFatalFailure()) return;
    form1.emplace(WindowOptions());
    form1->show();
    ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] {
      return form1->windowHandle() != nullptr && form1->windowHandle()->isExposed();
    }));
    dialog = form1->adapterDialog_;
  }

  // The window's options: the test's, with the program's own boxes.
  virtual DiagnosticsWindowOptions WindowOptions() {
    DiagnosticsWindowOptions options = Options();
    options.showMessage = nullptr;
    return options;
  }

  // The menu's "Выбор адаптера", the dialog on the screen.
  bool OpenTheDialog() {
    form1->SelectAdapterClick();
    return kovir::testing::ProcessEventsUntil([&] {
      return dialog->isVisible() && dialog->windowHandle() != nullptr &&
             dialog->windowHandle()->isExposed();
    });
  }

  // "Ручной выбор порта" ticked with a click on its box, and the field laid out under it.
  bool TickManualPort() {
    QTest::mouseClick(dialog->CheckBox2, Qt::LeftButton, {},
                      QPoint(8, dialog->CheckBox2->height() / 2));
    return kovir::testing::ProcessEventsUntil([&] {
      return dialog->Edit1->isVisible() &&
             dialog->Edit1->geometry().top() > dialog->CheckBox2->geometry().bottom() &&
             dialog->Edit1->geometry().bottom() < dialog->Label2->geometry().top();
    });
  }

  // A click into the port field beside its text's end, where a mechanic clicks.
  void ClickIntoThePortField() {
    QTest::mouseClick(dialog->Edit1, Qt::LeftButton, {},
                      QPoint(dialog->Edit1->width() - 8, dialog->Edit1->height() / 2));
  }

  // The visible box whose text begins with `start`, if any.
  static QMessageBox* ShownBox(const std::string& start) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box != nullptr && box->isVisible() && box->text().toStdString().starts_with(start)) {
        return box;
      }
    }
    return nullptr;
  }

  // The object name of the widget the keys go to now.
  static std::string FocusedName() {
    QWidget* focused = QApplication::focusWidget();
    return focused == nullptr ? "nothing" : focused->objectName().toStdString();
  }

  // Keys typed where the keyboard's keys go (" " is the space bar): on a real X server through its
  // keyboard, which the server hands to the focused window; elsewhere to the widget that has the
  // focus.
  static bool TypeWhereTheFocusIs(const std::string& text) {
    if (OnTheXServer()) return kovir::testing::TypeOnTheXServer(text);
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return false;
    QTest::keyClicks(focused, QString::fromStdString(text));
    return true;
  }

  static bool OnTheXServer() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

  // The X window a box stands in now: a box that joins the layer above the others is shown in a
  // window of its own made for it, which the widget's own winId() does not follow.
  static WId XWindowOf(QWidget* box) { return box->windowHandle()->winId(); }

  // Whether the window manager has let `window` go from its list (off the X server there is
  // none to ask).
  static bool GoneFromTheWindowManager(WId window) {
    return !OnTheXServer() || kovir::testing::ProcessEventsUntil([&] {
      const std::vector<WId> stacking = kovir::testing::WindowManagerStacking();
      return kovir::testing::StackingPlace(stacking, window) ==
             static_cast<std::ptrdiff_t>(stacking.size());
    });
  }

  std::optional<WindowWithProgram> form1;
  AdapterDialog* dialog = nullptr;
};

// "Ручной выбор порта" with a port that does not exist typed after a click into the field: the
// typed name replaces the "1" the field opens with, and OK refuses the port with the dialog left
// open. The refusal's box is the dialog's own, stacked above it (a box of the main window opened
// beneath the dialog, unseen), and goes once answered; a box still open when the dialog is
// cancelled goes with it, and none comes after.
TEST_F(AdapterDialogBoxes, RefusedPortStandsAboveTheDialogUntilAnswered) {
  ASSERT_TRUE(OpenTheDialog());
  ASSERT_TRUE(TickManualPort());
  ClickIntoThePortField();
  QTest::keyClicks(dialog->Edit1, QStringLiteral("ttyKOVIRNONE"));
  EXPECT_EQ(dialog->Edit1->text().toStdString(), "ttyKOVIRNONE");

  QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
  QMessageBox* box = nullptr;
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] {
    box = ShownBox("Порт не найден");
    return box != nullptr;
  }));
  EXPECT_EQ(box->text().toStdString(), "Порт не найден\n/dev/ttyKOVIRNONE");
  EXPECT_EQ(box->parentWidget(), dialog);
  EXPECT_FALSE(box->isModal()) << "the main window's stop stays within reach";
  EXPECT_TRUE(dialog->isVisible()) << "left open to be put right";
  EXPECT_TRUE(form1->Program().Settings().portName.empty());
  if (OnTheXServer()) {
    std::string seen;
    EXPECT_TRUE(kovir::testing::ProcessEventsUntilStacked(
        {form1->winId(), dialog->winId(), box->winId()}, seen))
        << "the window, the dialog and the box " << seen;
  }

  // Answered: the box goes, from the screen and from the window manager's list.
  QPointer<QMessageBox> answered(box);
  const WId answeredWindow = OnTheXServer() ? box->winId() : 0;
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil(
      [&] { return answered.isNull() || !answered->isVisible(); }));
  EXPECT_TRUE(GoneFromTheWindowManager(answeredWindow));
  EXPECT_TRUE(dialog->isVisible());

  // Refused again, and the dialog cancelled over its open box: the box goes with the dialog.
  QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return ShownBox("Порт не найден"); }));
  QPointer<QMessageBox> left(ShownBox("Порт не найден"));
  QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil([&] { return left.isNull() || !left->isVisible(); }));
  // Nothing of the dialog's comes once it is closed.
  kovir::testing::ProcessEventsFor(500);
  EXPECT_EQ(ShownBox("Порт не найден"), nullptr);
}

// The port field is selected whenever it is shown (by the tick, or with the dialog shown again),
// and the first click into it keeps it selected, so that what is typed replaces it; a further
// click places the cursor as usual.
TEST_F(AdapterDialogBoxes, TypedPathAfterAClickReplacesTheFieldsText) {
  ASSERT_TRUE(OpenTheDialog());
  ASSERT_TRUE(TickManualPort());
  EXPECT_EQ(dialog->Edit1->selectedText().toStdString(), "1");
  ClickIntoThePortField();
  QTest::keyClicks(dialog->Edit1, QStringLiteral("/dev/pts/3"));
  EXPECT_EQ(dialog->Edit1->text().toStdString(), "/dev/pts/3");

  QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
  ASSERT_FALSE(dialog->isVisible());
  ASSERT_TRUE(OpenTheDialog());
  ASSERT_TRUE(dialog->Edit1->isVisible());
  EXPECT_EQ(dialog->Edit1->selectedText().toStdString(), "/dev/pts/3");
  ClickIntoThePortField();
  QTest::keyClicks(dialog->Edit1, QStringLiteral("ttyS0"));
  EXPECT_EQ(dialog->Edit1->text().toStdString(), "ttyS0");
  ClickIntoThePortField();
  QTest::keyClicks(dialog->Edit1, QStringLiteral("1"));
  EXPECT_EQ(dialog->Edit1->text().toStdString(), "ttyS01");
}

// The path typed at once after ticking "Ручной выбор порта" goes where the keys go: the tick puts
// the focus in the field with its "1" selected, so the path replaces it. Unticking hands the keys
// back to the box, away from the hidden field, and ticking it again from the keyboard puts them in
// the field once more; OK takes the path typed.
TEST_F(AdapterDialogBoxes, PathTypedRightAfterTheTickIsThePortTaken) {
  ASSERT_TRUE(OpenTheDialog());
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return dialog->isActiveWindow(); }));
  ASSERT_TRUE(TickManualPort());
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil(
      [&] { return QApplication::focusWidget() == dialog->Edit1; }))
      << "the focus is on " << FocusedName();
  EXPECT_EQ(dialog->Edit1->selectedText().toStdString(), "1");
  ASSERT_TRUE(TypeWhereTheFocusIs(Path(0)));
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil(
      [&] { return dialog->Edit1->text().toStdString() == Path(0); }))
      << "the path typed went elsewhere: the field holds " << dialog->Edit1->text().toStdString();

  // Unticked with a click: the field goes, and the keys go to the box.
  QTest::mouseClick(dialog->CheckBox2, Qt::LeftButton, {},
                    QPoint(8, dialog->CheckBox2->height() / 2));
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !dialog->Edit1->isVisible(); }));
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil(
      [&] { return QApplication::focusWidget() == dialog->CheckBox2; }))
      << "the focus is on " << FocusedName();

  // Ticked again with the space bar: the field is back with the focus, all of it selected.
  ASSERT_TRUE(TypeWhereTheFocusIs(" "));
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return dialog->Edit1->isVisible(); }));
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil(
      [&] { return QApplication::focusWidget() == dialog->Edit1; }))
      << "the focus is on " << FocusedName();
  EXPECT_EQ(dialog->Edit1->selectedText().toStdString(), Path(0));

  QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil([&] { return !dialog->isVisible(); }));
  EXPECT_EQ(form1->Program().Settings().portName, Path(0));
  EXPECT_EQ(Text(form1->StatusPanel0), Path(0));
}

// The adapter came back under another device name: the start refuses the stored one with a box
// of the main window, and the mechanic opens "Выбор адаптера" without closing it.
class StartRefusalUnderTheAdapterDialog : public AdapterDialogBoxes {
 protected:
  void SetUp() override {
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=ttyKOVIROLD\r\nTYPE_BLOK=100\r\n");
    AdapterDialogBoxes::SetUp();
  }
};

// The start's "Порт не найден" stands above the adapter dialog while the dialog is open (beneath
// it, it went unread), and goes once the new port typed there is taken: no word about the old
// port is left on the screen over the right one.
TEST_F(StartRefusalUnderTheAdapterDialog, GoesOnceTheNewPortIsTakenAndStandsAboveTheDialogTillThen) {
  QTest::mouseClick(form1->SpeedButton2, Qt::LeftButton);
  QPointer<QMessageBox> refusal;
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] {
    refusal = ShownBox("Порт не найден");
    return refusal != nullptr && refusal->windowHandle() != nullptr &&
           refusal->windowHandle()->isExposed();
  }));
  EXPECT_EQ(refusal->text().toStdString(), "Порт не найден\n/dev/ttyKOVIROLD");
  EXPECT_EQ(refusal->parentWidget(), static_cast<QWidget*>(&*form1)) << "a box of the main window";
  EXPECT_FALSE(refusal->isModal());

  ASSERT_TRUE(OpenTheDialog());
  ASSERT_FALSE(refusal.isNull());
  EXPECT_TRUE(refusal->isVisible());
  if (OnTheXServer()) {
    std::string seen;
    EXPECT_TRUE(kovir::testing::ProcessEventsUntilStacked(
        {form1->winId(), dialog->winId(), XWindowOf(refusal)}, seen))
        << "the window, the dialog and the start's box " << seen;
  }

  ASSERT_TRUE(TickManualPort());
  ClickIntoThePortField();
  QTest::keyClicks(dialog->Edit1, QString::fromStdString(Path(0)));
  ASSERT_FALSE(refusal.isNull());
  const WId refusalWindow = OnTheXServer() ? XWindowOf(refusal) : 0;
  QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Text(form1->StatusPanel0), Path(0));
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil(
      [&] { return refusal.isNull() || !refusal->isVisible(); }))
      << "the old port's refusal is still on the screen";
  EXPECT_TRUE(GoneFromTheWindowManager(refusalWindow))
      << "the window manager still keeps the old port's refusal";
  EXPECT_EQ(ShownBox("Порт не найден"), nullptr);
}

// The adapter out and back under the same name, as a mechanic re-plugs it: the stored port's name
// leads to the terminal of a session with the simulated ECU while the adapter is in, and nowhere
// while it is out.
class PortRefusalOverAWorkingSession : public AdapterDialogBoxes {
 protected:
  void SetUp() override {
    home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + PortName() + "\r\n");
    AdapterDialogBoxes::SetUp();
  }
  // The window goes before the session whose clock and port it runs on.
  void TearDown() override { form1.reset(); }

  DiagnosticsWindowOptions WindowOptions() override {
    DiagnosticsWindowOptions options = AdapterDialogBoxes::WindowOptions();
    session.Attach(options);
    return options;
  }

  std::string PortName() const { return (home / "ttyUSB0").string(); }

  // The box of the main window that reads `text`, once it is on the screen (null if none comes).
  QPointer<QMessageBox> BoxOnTheScreen(const std::string& text) {
    QPointer<QMessageBox> box;
    session.AdvanceUntil([&] {
      box = ShownBox(text);
      return box != nullptr;
    });
    if (box == nullptr) return box;
    EXPECT_EQ(box->text().toStdString(), text);
    EXPECT_EQ(box->parentWidget(), static_cast<QWidget*>(&*form1));
    EXPECT_TRUE(kovir::testing::ProcessEventsUntil([&] {
      return box.isNull() || (box->windowHandle() != nullptr && box->windowHandle()->isExposed());
    }));
    return box;
  }

  // The adapter plugged in again and the start pressed with `refusal` open: the box stays while
  // the session starts, and goes once the ECU answers it, from the window manager's list too.
  void PlugInAndStartUntilTheEcuAnswers(const QPointer<QMessageBox>& refusal) {
    ASSERT_FALSE(refusal.isNull());
    const WId refusalWindow = OnTheXServer() ? XWindowOf(refusal) : 0;
    std::filesystem::create_symlink(Path(0), PortName());
    QTest::mouseClick(form1->SpeedButton2, Qt::LeftButton);
    const SessionEngine& engine = form1->Program().Engine();
    ASSERT_TRUE(session.AdvanceUntil([&] { return engine.State().LinkActive == 1; }));
    EXPECT_TRUE(!refusal.isNull() && refusal->isVisible()) << "gone before the ECU answered";
    ASSERT_TRUE(session.AdvanceUntil([&] { return engine.Answered(); }));
    EXPECT_TRUE(kovir::testing::ProcessEventsUntil(
        [&] { return refusal.isNull() || !refusal->isVisible(); }))
        << "a refusal of the port stays over the working session";
    EXPECT_TRUE(GoneFromTheWindowManager(refusalWindow));
  }

  SimulatedEcuSession session{home};
};

// The start's "Порт не найден" open, the adapter back under its name, the start: the box goes once
// the ECU answers. The adapter pulled out of that session is told in a box of its own, which goes
// in its turn once the ECU answers the next session.
TEST_F(PortRefusalOverAWorkingSession, GoesOnceTheEcuAnswersAndALaterLossIsTold) {
  QTest::mouseClick(form1->SpeedButton2, Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(PlugInAndStartUntilTheEcuAnswers(
      BoxOnTheScreen("Порт не найден\n" + PortName())));

  // Pulled out: the port reports the device gone as the system's port does.
  std::filesystem::remove(PortName());
  session.Unplug(AdapterDisconnectedText);
  const QPointer<QMessageBox> lost =
      BoxOnTheScreen(std::string(AdapterDisconnectedText) + "\n" + PortName());
  ASSERT_FALSE(lost.isNull()) << "a loss after the answer is told";
  ASSERT_NO_FATAL_FAILURE(PlugInAndStartUntilTheEcuAnswers(lost));
  EXPECT_EQ(ShownBox("Порт не найден"), nullptr);
  EXPECT_EQ(ShownBox("Адаптер отключен"), nullptr);
}

}  // namespace
}  // namespace kovir::diagnostics

#include "dialogs_test.moc"
