#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/window_test_options.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "diagnostics/program/diagnostic_program.h"  // the session's state
#include "diagnostics/ui/actuator_panel.h"
#include "diagnostics/ui/configuration_panel.h"
#include "diagnostics/ui/identification_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/trouble_codes_panel.h"
#include "diagnostics/views/parameter_list.h"
#include "platform/platform_error.h"
#include "platform/qt/screen_fit.h"
#include "testing/event_wait.h"
#include "testing/manual_clock.h"
#include "platform/cp1251.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"
#include "testing/window_stacking.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::IniNumber;
using kovir::testing::IniText;
using kovir::testing::NumberedParameters;
using kovir::testing::ParameterFile;
using kovir::testing::TempFolder;

class DiagnosticsMainWindow : public ::testing::Test {
 protected:
  DiagnosticsMainWindow() { std::filesystem::create_directories(home / "ini"); }

  DiagnosticsWindowOptions Options() {
    return WindowTestOptions(home, messages);
  }

  void WriteDataFiles(std::int32_t type, int rows, std::string_view request = "") {
    home.Write("DATA_ECU/" + std::to_string(type) + ".rec",
               ParameterFile(NumberedParameters(rows, "P", request)));
    home.Write("DATA_ECU/" + std::to_string(type) + ".err", "0100 A\r\n");
  }

  QTreeWidgetItem* FindItem(QTreeWidget* tree, const QStringList& path) {
    QTreeWidgetItem* item = nullptr;
    for (const QString& caption : path) {
      const int count = item != nullptr ? item->childCount() : tree->topLevelItemCount();
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < count && next == nullptr; ++i) {
        QTreeWidgetItem* child = item != nullptr ? item->child(i) : tree->topLevelItem(i);
        if (child->text(0) == caption) next = child;
      }
      if (next == nullptr) return nullptr;
      item = next;
    }
    return item;
  }

  // Type 100 with three rows of block 01, the window at 1024x768 with the program's own boxes,
  // on the parameter screen, its session on the simulated ECU started and answered.
  bool StartParametersWithProgramBoxes() {
    WriteDataFiles(100, 3, "2101");
    boxesSession = std::make_unique<SimulatedEcuSession>(home);
    DiagnosticsWindowOptions options = Options();
    options.showMessage = nullptr;  // the program's own boxes
    boxesSession->Attach(options);
    boxesWindow = std::make_unique<WindowWithProgram>(std::move(options));
    if (!ShowActiveAtSize(*boxesWindow, QSize(1024, 768))) return false;
    boxesWindow->modeMenu_->Key_ReadParametrsClick();
    return boxesSession->StartUntilFirstAnswer(*boxesWindow);
  }

  TempFolder home;
  std::vector<std::string> messages;
  // StartParametersWithProgramBoxes's session and window; the window goes first.
  std::unique_ptr<SimulatedEcuSession> boxesSession;
  std::unique_ptr<WindowWithProgram> boxesWindow;
};

TEST_F(DiagnosticsMainWindow, FirstStartOpensTheModeMenuForTheJanuaryEcu) {
  WriteDataFiles(100, 88);
  WindowWithProgram form1(Options());
  form1.show();
  EXPECT_EQ(form1.windowTitle().toStdString(), "KOVIR RAZORADODOD");
  EXPECT_TRUE(form1.windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form1.modeMenu_->Label3->text().toStdString(), "ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
  EXPECT_EQ(form1.modeMenu_->Label2->text().toStdString(), "Адаптер: К-линия");
  EXPECT_TRUE(form1.modeMenu_->isVisible());
  EXPECT_FALSE(form1.ecuTree_->isVisible());
  EXPECT_TRUE(form1.modeMenu_->Key_ReadIdentificator->isVisible());
  EXPECT_FALSE(form1.modeMenu_->Key_DopMode->isVisible());
  EXPECT_EQ(form1.Program().Selection().paramCount, 88);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-main.png"));
}

TEST_F(DiagnosticsMainWindow, MissingDataFilesAreReportedAndTheWindowStaysUsable) {
  WindowWithProgram form1(Options());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Путь не найден\n" + (home / "DATA_ECU/100.err").string());
  // The warning-limit dialog reads the first type's parameters when the user opens it.
  form1.N28->trigger();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Путь не найден\n" + (home / "DATA_ECU/100.rec").string());
  EXPECT_EQ(form1.modeMenu_->Label3->text().toStdString(), "ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
}

TEST_F(DiagnosticsMainWindow, TreeSelectionSetsUpTheModeMenu) {
  WriteDataFiles(100, 88);
  WriteDataFiles(1540, 6);
  WindowWithProgram form1(Options());
  form1.show();
  form1.ToolButton1Click();
  EXPECT_TRUE(form1.ecuTree_->isVisible());
  EXPECT_FALSE(form1.modeMenu_->isVisible());
  EXPECT_EQ(form1.TreeView1->topLevelItemCount(), 25);
  EXPECT_EQ(form1.TreeView1->topLevelItem(0)->text(0).toStdString(), "BYD");

  // A make node selects nothing: the tree stays.
  form1.TreeView1->setCurrentItem(form1.TreeView1->topLevelItem(0));
  form1.SelectEBUClick();
  EXPECT_TRUE(form1.ecuTree_->isVisible());

  // The immobiliser variant node carries its type although it has children.
  QTreeWidgetItem* variant = FindItem(
      form1.TreeView1, {"HYUNDAI", "ACCENT (LC) (2004-2007)", "Иммобилизатор", "G 1.5 SOHC"});
  ASSERT_NE(variant, nullptr);
  ASSERT_GT(variant->childCount(), 0);
  form1.TreeView1->setCurrentItem(variant);
  form1.SelectEBUClick();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form1.Program().Selection().ecuType, 1540);
  EXPECT_FALSE(form1.ecuTree_->isVisible());
  EXPECT_TRUE(form1.modeMenu_->isVisible());
  EXPECT_EQ(form1.Program().Settings().ecuType, 1540);
}

TEST_F(DiagnosticsMainWindow, FailedSelectionKeepsTheTreeAndThePreviousType) {
  WriteDataFiles(100, 88);
  WindowWithProgram form1(Options());
  form1.show();
  form1.ToolButton1Click();
  QTreeWidgetItem* make = FindItem(form1.TreeView1, {"CHEVROLET"});
  ASSERT_NE(make, nullptr);
  QTreeWidgetItem* leaf = make;
  while (leaf->childCount() > 0) leaf = leaf->child(0);
  ASSERT_NE(leaf->data(0, Qt::UserRole).toInt(), 0);
  form1.TreeView1->setCurrentItem(leaf);
  form1.SelectEBUClick();
  const std::string missing =
      "DATA_ECU/" + std::to_string(leaf->data(0, Qt::UserRole).toInt()) + ".err";
  EXPECT_EQ(messages, (std::vector<std::string>{"Файл не найден\n" + (home / missing).string()}));
  EXPECT_TRUE(form1.ecuTree_->isVisible());
  EXPECT_EQ(form1.Program().Selection().ecuType, 100);
  EXPECT_EQ(form1.modeMenu_->Label3->text().toStdString(), "ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
}

TEST_F(DiagnosticsMainWindow, ClosingSavesTheSelectionAndStartingAgainRestoresIt) {
  WriteDataFiles(100, 88);
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_BLOK=117\r\nTYPE_ADAPTER=2\r\nCOM_NAME=ttyUSB0\r\n");
  {
    WindowWithProgram form1(Options());
    EXPECT_FALSE(form1.modeMenu_->Key_ReadErrors->isVisibleTo(&form1));
    EXPECT_FALSE(form1.modeMenu_->Key_ReadParametrs->isVisibleTo(&form1));
    EXPECT_EQ(form1.modeMenu_->Label2->text().toStdString(), "Адаптер: ELM327");
    EXPECT_EQ(form1.StatusPanel0->text().toStdString(), "ttyUSB0");
    EXPECT_EQ(form1.StatusPanel1->text().toStdString(), "ELM327");
    form1.close();
  }
  const std::filesystem::path setup = home / "ini/setup.ini";
  EXPECT_EQ(IniNumber(setup, "SETUP", "TYPE_BLOK", 0), 117);
  EXPECT_EQ(IniText(setup, "SETUP", "COM_NAME", ""), "ttyUSB0");
  EXPECT_TRUE(messages.empty());
}

// A first start on an empty program folder: one message for the missing data file of the main
// window (the warning-limit dialog reads nothing until it is opened), and the close saves this
// run's settings all the same.
TEST(DiagnosticsFirstStart, EmptyProgramFolderStartsWithTheDataFileMessagesAndSavesAtClose) {
  TempFolder home;
  std::vector<std::string> messages;
  DiagnosticsWindowOptions options;
  options.programFolder = home.Path();
  options.settingsStoreFile = home / "config/registry.ini";
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  {
    WindowWithProgram form1(options);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Путь не найден\n" + (home / "DATA_ECU/100.err").string()}));
    EXPECT_TRUE(std::filesystem::is_directory(home / "LOG"));
    EXPECT_FALSE(std::filesystem::exists(home / "DATA_ECU")) << "the data files are the user's";
    form1.close();
  }
  EXPECT_EQ(messages.size(), 1u);
  const std::filesystem::path setup = home / "ini/setup.ini";
  EXPECT_EQ(IniNumber(setup, "SETUP", "TYPE_BLOK", 0), 100);
  EXPECT_EQ(IniNumber(setup, "SETUP", "TYPE_ADAPTER", -1), 0);
}

TEST_F(DiagnosticsMainWindow, SaveThatStillFailsAtCloseNamesTheFile) {
  WriteDataFiles(100, 88);
  std::filesystem::remove_all(home / "ini");
  home.Write("ini", "a file where the folder should be");
  {
    WindowWithProgram form1(Options());
    form1.close();
  }
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Не удается записать файл " + (home / "ini/setup.ini").string() +
                                      "\nПуть не найден"}));
}

TEST_F(DiagnosticsMainWindow, UnknownAdapterKindKeepsTheDesignCaption) {
  WriteDataFiles(100, 88);
  home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_ADAPTER=5\r\n");
  WindowWithProgram form1(Options());
  EXPECT_EQ(form1.modeMenu_->Label2->text().toStdString(), "Label2");
}

}  // namespace
}  // namespace kovir::diagnostics

namespace kovir::diagnostics {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

using kovir::testing::ProcessEventsFor;
using kovir::testing::ProcessEventsUntil;

class DiagnosticsSession : public DiagnosticsMainWindow {
 protected:
  DiagnosticsSession() {
    WriteDataFiles(100, 88);
    std::filesystem::copy(std::filesystem::path(KOVIR_SOURCE_BMP), home / "BMP");
    // A pseudo-terminal stands in for the adapter: no real port is ever opened.
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      home.Write("ini/setup.ini", std::string("[SETUP]\r\nCOM_NAME=") + name + "\r\n");
    }
  }
  ~DiagnosticsSession() override {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  // The engine's time moves only when the test moves it, so none of its waits can race the
  // window, however slowly the machine runs.
  DiagnosticsWindowOptions OptionsOnEngineTime() {
    DiagnosticsWindowOptions options = Options();
    options.engineClock = &engineTime;
    options.engineTimers = &engineTime;
    return options;
  }
  // Moves the engine's time on, a few milliseconds at a time, until the session has begun.
  bool LinkBecomesActive(DiagnosticsWindow& form1) {
    return ProcessEventsUntil([&] {
      if (form1.Program().Engine().State().LinkActive == 1) return true;
      engineTime.AdvanceMs(5);
      return false;
    });
  }
  kovir::testing::ManualClock engineTime;
  int master_ = -1;
  int slave_ = -1;
};

TEST_F(DiagnosticsSession, WindowKeepsPaintingWhileTheEngineWaits) {
  WindowWithProgram form1(OptionsOnEngineTime());
  form1.show();
  PaintCounter counter;
  form1.modeMenu_->Label3->installEventFilter(&counter);
  form1.ToolButton3Click();
  ASSERT_TRUE(form1.Program().Engine().StepPending()) << "the wait after opening the port";
  form1.modeMenu_->Label3->update();
  // Painting goes on while the engine waits out the 300 ms after opening the port.
  ASSERT_TRUE(ProcessEventsUntil([&] { return counter.paints > 0; }));
  EXPECT_TRUE(form1.Program().Engine().StepPending());
  engineTime.AdvanceMs(299);
  EXPECT_TRUE(form1.Program().Engine().StepPending()) << "the wait is not over before its 300 ms";
  // The wake-up that follows takes its own few milliseconds of engine time.
  ASSERT_TRUE(LinkBecomesActive(form1));
  EXPECT_FALSE(form1.Program().Engine().StepPending());
  EXPECT_EQ(form1.SpeedButton2->toolTip().toStdString(), "Остановить тестирование");
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The start frame reaches the adapter once the port has written it out.
  std::string written;
  ProcessEventsUntil([&] {
    pollfd ready{master_, POLLIN, 0};
    char bytes[64];
    if (poll(&ready, 1, 0) == 1) {
      const ssize_t count = read(master_, bytes, sizeof bytes);
      if (count > 0) written.append(bytes, static_cast<std::size_t>(count));
    }
    return written.size() >= 5;
  });
  ASSERT_GE(written.size(), 5u);
  EXPECT_EQ(written.substr(0, 5), std::string("\x81\x10\xF1\x81\x03", 5));
}

// A session silent for a minute ends: the status bar no longer says the link is up or that a
// recording is being taken.
TEST_F(DiagnosticsSession, WatchdogStopClearsTheLinkAndRecordingStatus) {
  SimulatedEcuSession session(home);
  DiagnosticsWindowOptions options = Options();
  session.Attach(options);
  WindowWithProgram form1(std::move(options));
  form1.show();
  // The ECU answers the start and the first request: the link is up and a recording runs.
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ASSERT_EQ(form1.StatusPanel2->text().toStdString(), "Связь с ЭБУ установлена");
  form1.N6Click();
  ASSERT_EQ(form1.StatusPanel3->text().toStdString(), "Запись");
  // Then it falls silent, and the session ends within the minute that follows.
  session.FallSilent();
  EXPECT_TRUE(session.AdvanceUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }, 61000));
  EXPECT_EQ(form1.Program().Engine().State().LinkActive, 0);
  EXPECT_EQ(form1.StatusPanel2->text().toStdString(), "Нет ответа от ЭБУ");
  EXPECT_EQ(form1.StatusPanel3->text().toStdString(), "");
  EXPECT_EQ(form1.SpeedButton2->toolTip().toStdString(), "Начать тестирование");
  // The recording has ended with the session, and the user is told so.
  EXPECT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::string(RecordingEndedWithTheLinkText)),
            messages.end());
}

// Only the button is refused while the port closes: the menu item "Старт диагностики" and its
// Ctrl+N stay enabled.
TEST_F(DiagnosticsSession, StartButtonIsRefusedWhileThePortCloses) {
  WindowWithProgram form1(Options());
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 1; }));
  form1.ToolButton3Click();
  EXPECT_FALSE(form1.SpeedButton2->isEnabled());
  EXPECT_TRUE(form1.N13->isEnabled());
  EXPECT_EQ(form1.StatusPanel2->text().toStdString(), "Остановка связи");
  EXPECT_EQ(form1.SpeedButton2->toolTip().toStdString(), "Начать тестирование");
  EXPECT_FALSE(form1.Program().PresentationTimer().Enabled());
}

// Without the BMP folder the button says in words what it does, which is all the user needs:
// nothing is told, neither at the start-up nor at the start or the stop.
TEST_F(DiagnosticsSession, MissingButtonPicturesGiveATextButtonAndNoMessage) {
  std::filesystem::remove_all(home / "BMP");
  WindowWithProgram form1(Options());
  EXPECT_TRUE(messages.empty()) << "the start-up shows no picture warning of its own";
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Старт");
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 1; }));
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Стоп");
  EXPECT_EQ(form1.SpeedButton2->toolTip().toStdString(), "Остановить тестирование");
  EXPECT_TRUE(form1.SpeedButton2->icon().isNull());
  EXPECT_TRUE(messages.empty()) << messages.front();
  form1.ToolButton3Click();
  EXPECT_EQ(form1.Program().Engine().State().LinkActive, 0) << "the stop takes effect at once";
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Старт");
  EXPECT_EQ(form1.SpeedButton2->toolTip().toStdString(), "Начать тестирование");
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(DiagnosticsSession, PicturesInPlaceShowNoText) {
  WindowWithProgram form1(Options());
  EXPECT_TRUE(form1.SpeedButton2->text().isEmpty());
  EXPECT_FALSE(form1.SpeedButton2->icon().isNull());
}

// The program's own message boxes: one raised while a session runs returns at once, so the
// engine goes on (a modal box here would hold this test forever).
TEST_F(DiagnosticsSession, DefaultMessageBoxDoesNotHoldBackTheStop) {
  std::filesystem::remove_all(home / "BMP");
  DiagnosticsWindowOptions options = Options();
  options.showMessage = nullptr;
  options.chooseSaveFile = [this](const SaveDialogSettings&) { return home / "saved.txt"; };
  WindowWithProgram form1(options);
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 1; }));
  form1.N9Click();  // nothing recorded yet: the save fails and says so
  form1.ToolButton3Click();
  EXPECT_EQ(form1.Program().Engine().State().LinkActive, 0);
  EXPECT_TRUE(form1.Program().Engine().Stopping());
  int boxes = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    ++boxes;
    EXPECT_EQ(box->text().toStdString(), "Неудача!\nЗапись еще не сделана");
    box->close();
  }
  EXPECT_EQ(boxes, 1);
}

// A K-line answer frame from the ECU to the tester, short header.
std::string AnswerFrame(std::vector<std::uint8_t> data) {
  std::vector<std::uint8_t> frame = {static_cast<std::uint8_t>(0x80 + data.size()), 0xF1, 0x10};
  frame.insert(frame.end(), data.begin(), data.end());
  std::uint8_t sum = 0;
  for (std::uint8_t byte : frame) sum = static_cast<std::uint8_t>(sum + byte);
  frame.push_back(sum);
  return std::string(frame.begin(), frame.end());
}

// The LADA cluster 191 confirms a reset: its message is shown in a box once, from the window's
// own event loop, and while the box is open nothing goes to the adapter and the bytes that come
// from it wait until the box is closed. Its values then show in the list (its rows are flagged
// received).
std::vector<std::string> ExchangeLogLines(const std::filesystem::path& folder);

TEST_F(DiagnosticsSession, ResetMessageHoldsTheSessionUntilItsBoxIsClosed) {
  WriteDataFiles(191, 45, "220001");  // the mode menu's idle request: 22 00 01
  const std::string port = IniText(home / "ini/setup.ini", "SETUP", "COM_NAME", "");
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + port + "\r\nTYPE_BLOK=191\r\n");
  auto readAdapter = [this] {
    std::string bytes;
    pollfd ready{master_, POLLIN, 0};
    char chunk[256];
    while (poll(&ready, 1, 0) == 1) {
      const ssize_t count = read(master_, chunk, sizeof chunk);
      if (count <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(count));
    }
    return bytes;
  };
  auto writeAdapter = [this](const std::string& frame) {
    ASSERT_EQ(write(master_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  };
  // 62 00 01 with b21 b22 = 80 00: rows 9 and 10.
  std::vector<std::uint8_t> block(25, 0);
  block[0] = 0x62;
  block[2] = 0x01;
  block[21] = 0x80;

  DiagnosticsWindowOptions options = Options();
  std::vector<std::string> boxes;
  std::string sentWhileOpen;
  bool row9WrittenWhileOpen = true;
  bool pendingWhileOpen = false;
  DiagnosticsWindow* window = nullptr;
  options.showUserMessage = [&](const std::string& text) {
    boxes.push_back(text);
    pendingWhileOpen = window->Program().Engine().StepPending();
    writeAdapter(AnswerFrame(block));
    ProcessEventsFor(600);  // longer than the wait before a request
    sentWhileOpen = readAdapter();
    row9WrittenWhileOpen = window->Program().Selection().params[9].value != 0;
  };
  WindowWithProgram form1(options);
  window = &form1;
  ASSERT_EQ(form1.Program().Selection().ecuType, 191);
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 1; }));
  ProcessEventsFor(100);
  readAdapter();  // the start frame
  writeAdapter(AnswerFrame({0xC1, 0xEF, 0x8F}));  // the start's answer: the idle request follows
  ASSERT_TRUE(ProcessEventsUntil([&] { return !readAdapter().empty(); }));
  // The user asks for a soft reset on the configuration panel, and goes back to the mode menu
  // once it is on its way.
  form1.Program().ShowConfiguration();
  form1.Program().PostCommand(Command::SoftReset);
  // The idle request's answer, its rows 9 and 10 at zero: the reset goes out next.
  std::vector<std::uint8_t> zeros = block;
  zeros[21] = 0;
  writeAdapter(AnswerFrame(zeros));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !readAdapter().empty(); }));
  form1.Program().ExitOneLevel();
  writeAdapter(AnswerFrame({0x51, 0x01}));  // the reset carried out
  ASSERT_TRUE(ProcessEventsUntil([&] { return !readAdapter().empty(); }))
      << "the session goes on once the box is closed";
  EXPECT_EQ(boxes, (std::vector<std::string>{"Команда сброс: выполнена"}));
  EXPECT_TRUE(pendingWhileOpen);
  EXPECT_TRUE(sentWhileOpen.empty()) << "nothing is sent while the box is open";
  EXPECT_FALSE(row9WrittenWhileOpen) << "the answer that came meanwhile waits for the box";
  // What came while the box was open is read at the end of the next request's send wait, before
  // that request is written: it came before it and answers nothing. The request's own answer is
  // taken.
  ASSERT_TRUE(ProcessEventsUntil([&] {
    const std::vector<std::string> log = ExchangeLogLines(home / "LOG");
    const auto dropped = std::find(log.begin(), log.end(), " -X- no answer to the request in flight");
    return dropped != log.end() && std::find_if(dropped, log.end(), [](const std::string& line) {
                                     return line.starts_with(" ->- ");
                                   }) != log.end();
  }));
  EXPECT_EQ(form1.Program().Selection().params[9].value, 0);
  writeAdapter(AnswerFrame(block));
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Selection().params[9].value != 0; }));
  EXPECT_EQ(boxes.size(), 1u);

  ParamTable params = form1.Program().Selection().params;
  for (TRecord& row : params) row.selected = false;
  params[9].selected = true;
  params[10].selected = true;
  ListGrid grid = BuildListGrid(params, 45, ',');
  RefreshListGrid(grid, params, 45, form1.Program().Engine().State().UsesReceivedFlags == 1, ',');
  ASSERT_EQ(grid.rows.size(), 2u);
  EXPECT_EQ(grid.rows[0].value, "64");
  EXPECT_EQ(grid.rows[1].value, "196608");
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }));
}

// An empty port name would open the folder /dev/: refused before anything is opened or logged.
TEST_F(DiagnosticsSession, EmptyPortNameIsRefusedAndNothingIsLogged) {
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=\r\n");
  WindowWithProgram form1(Options());
  form1.ToolButton3Click();
  ProcessEventsFor(50);
  EXPECT_EQ(messages, (std::vector<std::string>{"Порт не выбран"}));
  EXPECT_EQ(form1.Program().Engine().State().LinkActive, 0);
  EXPECT_TRUE(std::filesystem::is_empty(home / "LOG"));
}

TEST_F(DiagnosticsSession, PortThatWillNotOpenIsNamedAndWritesNoLog) {
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + (home / "no-such-tty").string() + "\r\n");
  WindowWithProgram form1(Options());
  form1.ToolButton3Click();
  ProcessEventsFor(50);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("\n" + (home / "no-such-tty").string()), std::string::npos)
      << messages[0];
  EXPECT_TRUE(std::filesystem::is_empty(home / "LOG"));
}

}  // namespace
}  // namespace kovir::diagnostics

namespace kovir::diagnostics {
namespace {

class DiagnosticsNavigation : public DiagnosticsMainWindow {
 protected:
  DiagnosticsNavigation() { WriteDataFiles(100, 88); }
};

TEST_F(DiagnosticsNavigation, ExitGoesBackOneLevel) {
  WindowWithProgram form1(Options());
  form1.Key_ExitClick();  // nothing to leave
  EXPECT_FALSE(form1.modeMenu_->isHidden());
  form1.modeMenu_->Key_ReadParametrsClick();
  EXPECT_TRUE(form1.modeMenu_->isHidden());
  EXPECT_FALSE(form1.parameterPanel_->isHidden());
  EXPECT_FALSE(form1.listView_->isHidden());
  form1.Key_ExitClick();
  EXPECT_FALSE(form1.modeMenu_->isHidden());
  EXPECT_TRUE(form1.parameterPanel_->isHidden());
  form1.modeMenu_->Key_ReadErrorsClick();
  EXPECT_FALSE(form1.troubleCodes_->isHidden());
  form1.Key_ExitClick();
  EXPECT_TRUE(form1.troubleCodes_->isHidden());
  EXPECT_FALSE(form1.modeMenu_->isHidden());
  form1.modeMenu_->Key_ReadIdentificatorClick();
  EXPECT_FALSE(form1.identification_->isHidden());
  form1.Key_ExitClick();
  EXPECT_TRUE(form1.identification_->isHidden());
}

TEST_F(DiagnosticsNavigation, ButtonsPostTheirCommands) {
  WindowWithProgram form1(Options());
  struct Case {
    std::function<void()> click;
    std::uint8_t command;
  };
  for (const Case& c :
       {Case{[&] { form1.modeMenu_->Key_ReadErrorsClick(); }, Command::ReadCodes},
        // "СБРОС" is taken only once the visit's codes are listed, which no session has done
        // here: the read of the codes stays pending.
        Case{[&] { form1.troubleCodes_->Key_Clear_ErrorsClick(); }, Command::ReadCodes},
        Case{[&] { form1.modeMenu_->Key_ReadParametrsClick(); }, Command::Parameters},
        Case{[&] { form1.parameterChoice_->GroupBox_IO->Key_IO_OnClick(); }, Command::ActuatorOn},
        Case{[&] { form1.parameterChoice_->GroupBox_IO->Key_IO_OffClick(); },
             Command::ActuatorOff},
        Case{[&] { form1.parameterChoice_->GroupBox_IO->Key_IO_ReturnClick(); },
             Command::ActuatorReturn},
        Case{[&] { form1.parameterChoice_->GroupBox_IO->Key_IO_TValueClick(); },
             Command::ActuatorQuery},
        Case{[&] { form1.configuration_->btn_get_valueClick(); }, Command::ConfigurationRead},
        Case{[&] { form1.configuration_->btn_soft_resetClick(); }, Command::SoftReset},
        Case{[&] { form1.configuration_->btn_hard_resetClick(); }, Command::HardReset},
        Case{[&] { form1.configuration_->btn_learningClick(); }, Command::ResetWithLearning}}) {
    c.click();
    EXPECT_EQ(form1.Program().Engine().State().CommandState, c.command);
  }
}

// "Управление реле вентилятора", "Включить устройство" against the simulated January ECU, which
// refuses what it has no answer for (7F 30 11): the refusal is told within seconds, and the list
// follows the engine again.
TEST_F(DiagnosticsMainWindow, RefusedActuatorIsToldAndTheListFollowsTheEngineAgain) {
  home.Write("DATA_ECU/100.rec", ParameterFile(NumberedParameters(3, "P", "2101")));
  home.Write("DATA_ECU/100.err", "0100 A\r\n");
  SimulatedEcuSession session(home);
  DiagnosticsWindowOptions options = Options();
  session.Attach(options);
  WindowWithProgram form1(std::move(options));
  form1.show();
  form1.modeMenu_->Key_ReadParametrsClick();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  const QTableWidget* grid = form1.listView_->StringGrid1;
  const auto coolant = [&] {
    const QTableWidgetItem* item = grid->item(1, 1);
    return item != nullptr ? item->text().toStdString() : std::string();
  };
  ASSERT_TRUE(session.AnswerUntilDecoded(JanuaryBlock01().Byte(10, 0x7B)));
  ASSERT_TRUE(session.AdvanceUntil([&] { return coolant() == "83"; })) << coolant();

  form1.parameterChoice_->GroupBox_IO->ComboBox2->setCurrentText(
      QStringLiteral("Управление реле вентилятора"));
  form1.parameterChoice_->GroupBox_IO->Key_IO_OnClick();
  ASSERT_TRUE(session.AdvanceUntil([&] { return !messages.empty(); }, 5000));
  EXPECT_EQ(messages, std::vector<std::string>{"ЭБУ отклонил команду: Управление реле "
                                                "вентилятора (Включить устройство): сервис не "
                                                "поддерживается"});
  EXPECT_EQ(form1.Program().Engine().State().CommandState, Command::None);

  ASSERT_TRUE(session.AnswerUntilDecoded("21 01", JanuaryBlock01().Byte(10, 0x8C).Hex(), 4000));
  EXPECT_TRUE(session.AdvanceUntil([&] { return coolant() == "100"; }, 4000)) << coolant();
  EXPECT_EQ(messages.size(), 1u);
}

// The lines of the session's exchange log, without their date and time, read as code page 1251
// text (the requests and frames are plain ASCII).
std::vector<std::string> ExchangeLogLines(const std::filesystem::path& folder) {
  std::vector<std::string> lines;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 19) lines.push_back(line.substr(19));
    }
  }
  return lines;
}

// The program's box whose text begins with `start`, shown or not yet; none when there is none.
QMessageBox* ProgramBox(const std::string& start) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box != nullptr && box->text().toStdString().starts_with(start)) return box;
  }
  return nullptr;
}

// The program's boxes on show, in the order they were made.
std::vector<QMessageBox*> OpenProgramBoxes() {
  std::vector<QMessageBox*> open;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box != nullptr && box->isVisible()) open.push_back(box);
  }
  return open;
}

// The fuel pump's command, which the simulated January ECU refuses (7F 30 11), ends with its box
// while the mechanic has the actuator list open. The list stays open, and the click on
// "Управление лампой CE" chooses the lamp: no key under the list takes it, nothing more is
// written, and the box comes once the list has closed. On a real X server (with Qt's xcb) a box
// shown takes the focus and closes an open popup, as on a desktop; offscreen too.
TEST_F(DiagnosticsMainWindow, ABoxLeavesAnOpenListOpenAndTakesNoClickMeantForIt) {
  ASSERT_TRUE(StartParametersWithProgramBoxes());
  SimulatedEcuSession& session = *boxesSession;
  WindowWithProgram& form1 = *boxesWindow;
  ActuatorPanel& panel = *form1.parameterChoice_->GroupBox_IO;
  const auto written = [&](const std::string& request) {
    const std::vector<std::string> lines = ExchangeLogLines(home / "LOG");
    return std::count(lines.begin(), lines.end(), " ->- " + request);
  };

  panel.ComboBox2->setCurrentText(QStringLiteral("Управление реле бензонасоса"));
  QTest::mouseClick(panel.Key_IO_On, Qt::LeftButton);
  panel.ComboBox2->showPopup();
  QAbstractItemView* list = panel.ComboBox2->view();
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return list->isVisible(); }));
  const QModelIndex lamp =
      list->model()->index(panel.ComboBox2->findText(QStringLiteral("Управление лампой CE")), 0);
  list->scrollTo(lamp);
  const QPoint lampAt = list->viewport()->mapToGlobal(list->visualRect(lamp).center());

  // The request and its repeat, both refused: the command has ended, and its box is made.
  ASSERT_TRUE(session.AdvanceUntil([&] { return ProgramBox("ЭБУ отклонил команду") != nullptr; }));
  const auto pumpWrites = written("30 09 06 01");
  EXPECT_EQ(pumpWrites, 2);
  // What a shown box does to the list it does within a few rounds of the server's events.
  kovir::testing::ProcessEventsFor(300);
  EXPECT_TRUE(list->isVisible()) << "the box leaves the open list open";
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(form1, "KOVIR_DIAGNOSTICS-list-open-screen.png"));
  }

  QWidget* under = QApplication::widgetAt(lampAt);
  ASSERT_NE(under, nullptr);
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(lampAt));
  EXPECT_EQ(panel.ComboBox2->currentText().toStdString(), "Управление лампой CE");
  QMessageBox* box = nullptr;
  EXPECT_TRUE(kovir::testing::ProcessEventsUntil([&] {
    box = ProgramBox("ЭБУ отклонил команду");
    return box != nullptr && box->isVisible();
  })) << "the box comes once the list has closed";
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(form1, "KOVIR_DIAGNOSTICS-box-after-the-list-screen.png"));
  }
  session.AdvanceUntil([] { return false; }, 1000);
  EXPECT_EQ(written("30 09 06 01"), pumpWrites) << "no command goes out again";
  EXPECT_EQ(written("30 0C 06 01"), 0);
  if (box != nullptr) box->close();
}

// The ECU falls silent, and the fuel pump's key is clicked three times while "Нет ответа от ЭБУ"
// is shown, each box left open. Each press is told in a box of its own, and each box comes where
// no other lies: centred over the window like the one before it, a box of the same words would
// lie exactly over it, and the press would look lost.
TEST_F(DiagnosticsMainWindow, EachPressIntoASilenceIsToldInABoxSeenAsANewOne) {
  ASSERT_TRUE(StartParametersWithProgramBoxes());
  SimulatedEcuSession& session = *boxesSession;
  WindowWithProgram& form1 = *boxesWindow;
  ActuatorPanel& panel = *form1.parameterChoice_->GroupBox_IO;
  panel.ComboBox2->setCurrentText(QStringLiteral("Управление реле бензонасоса"));
  session.FallSilent();
  ASSERT_TRUE(session.AdvanceUntil(
      [&] { return form1.StatusPanel2->text().toStdString() == "Нет ответа от ЭБУ"; }));
  for (std::size_t press = 1; press <= 3; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    QTest::mouseClick(panel.Key_IO_On, Qt::LeftButton);
    ASSERT_TRUE(session.AdvanceUntil([&] { return OpenProgramBoxes().size() >= press; }, 3000))
        << form1.StatusPanel2->text().toStdString();
    const std::vector<QMessageBox*> open = OpenProgramBoxes();
    for (const QMessageBox* box : open) {
      EXPECT_EQ(box->text().toStdString(),
                "Команда не выполнена, нет ответа от ЭБУ: Управление реле бензонасоса (Включить "
                "устройство)");
      EXPECT_EQ(std::count_if(open.begin(), open.end(),
                              [&](const QMessageBox* other) { return other->pos() == box->pos(); }),
                1)
          << "a box lies exactly over another";
    }
    // Past the desktop's double-click interval: the next click is a press of its own.
    session.AdvanceUntil([] { return false; }, 1000);
  }
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(form1, "KOVIR_DIAGNOSTICS-three-boxes-screen.png"));
  }
  for (QMessageBox* box : OpenProgramBoxes()) box->close();
}

// The first start on a program folder without the data files, as the program opens its window:
// fitted into the screen, then shown, maximised. The box "Путь не найден" raised while the window
// is made is the window's own modeless box and comes once the window is shown. Under a window
// manager (openbox on a real X server) it is stacked above the window: a box shown before its
// window ended below it, and the mechanic never saw it.
TEST_F(DiagnosticsMainWindow, StartUpBoxComesAboveTheMaximisedWindow) {
  DiagnosticsWindowOptions options = Options();
  options.showMessage = nullptr;  // the program's own boxes
  WindowWithProgram form1(std::move(options));
  QMessageBox* box = ProgramBox("Путь не найден");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), "Путь не найден\n" + (home / "DATA_ECU/100.err").string());
  EXPECT_EQ(box->parentWidget(), &form1);
  EXPECT_FALSE(box->isModal());
  EXPECT_FALSE(box->isVisible()) << "the box waits for its window";
  PaintCounter boxPaints;
  box->installEventFilter(&boxPaints);

  FitIntoScreen(form1);
  form1.show();
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return box->isVisible(); }));
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    EXPECT_TRUE(kovir::testing::ProcessEventsUntil(
        [&] { return (form1.windowState() & Qt::WindowMaximized) != 0; }));
    std::string seen;
    EXPECT_TRUE(kovir::testing::ProcessEventsUntilStacked({form1.winId(), box->winId()}, seen))
        << "the window and the box " << seen;
    // The screen's picture once the box has painted itself there.
    kovir::testing::ProcessEventsUntil([&] { return boxPaints.paints > 0; });
    EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(form1, "KOVIR_DIAGNOSTICS-start-up-box-screen.png"));
  }
  box->removeEventFilter(&boxPaints);
  box->close();
}

// The simulated January ECU answers one "21 02" 3.6 s late, after the answer time-out and the
// repeat, and answers the repeat too; twice in a session. No answer is taken for another request,
// the fan relay reaches the ECU within 2 s of its press, and the start/stop button stops and
// starts within 4 s each.
TEST_F(DiagnosticsMainWindow, AnAnswerLatePastTheRepeatLeavesTheSessionInStep) {
  std::vector<testing::ParameterFileRow> rows = NumberedParameters(3, "P", "2101");
  rows[2].request = "2102";
  home.Write("DATA_ECU/100.rec", ParameterFile(rows));
  home.Write("DATA_ECU/100.err", "0100 A\r\n");
  std::string block02 = "61 02";
  for (int k = 2; k < 20; ++k) block02 += " 00";
  SimulatedEcuSession session(home, SimulatedEcuSession::DefaultScript() +
                                        "21 02 = " + block02 + "\n30 0A 06 01 = 70 0A 06\n");
  DiagnosticsWindowOptions options = Options();
  session.Attach(options);
  WindowWithProgram form1(std::move(options));
  form1.show();
  form1.modeMenu_->Key_ReadParametrsClick();
  form1.parameterChoice_->Key_SelectAllClick();
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  for (int late = 0; late < 2; ++late) {
    session.AnswerLateOnce({0x21, 0x02}, 3600);
    // 8 s of session, the line read every millisecond: the late answer and the answer to its
    // repeat come in reads of their own.
    session.AdvanceUntil([] { return false; }, 8000, 1);
  }
  // Each answer handed on (a payload line with no drop after it) answers the request sent last.
  const std::vector<std::string> log = ExchangeLogLines(home / "LOG");
  std::string sent = "81";  // the start frame goes out unlogged
  int taken = 0;
  for (std::size_t k = 0; k < log.size(); ++k) {
    if (log[k].starts_with(" ->- ")) sent = log[k].substr(5);
    if (!log[k].starts_with(" -M- ")) continue;
    // A frame for the ECU is the interface's echo of the request.
    if (k == 0 || !log[k - 1].starts_with(" -A- ") || log[k - 1].substr(7, 2) != "F1") continue;
    if (k + 1 < log.size() && log[k + 1].starts_with(" -X- ")) continue;  // left, not taken
    const std::string payload = log[k].substr(5);
    std::string request;
    for (char c : sent) {
      if (c != ' ') request.push_back(c);
    }
    ASSERT_GE(payload.size(), 2u);
    ASSERT_GE(request.size(), 2u);
    const int service = std::stoi(request.substr(0, 2), nullptr, 16);
    const int answer = std::stoi(payload.substr(0, 2), nullptr, 16);
    if (service == 0x81) {
      EXPECT_EQ(answer, 0xC1) << k;
    } else {
      EXPECT_EQ(answer, service + 0x40) << "line " << k << ": " << payload << " for " << sent;
      EXPECT_EQ(payload.substr(2, 2), request.substr(2, 2))
          << "line " << k << ": " << payload << " for " << sent;
    }
    ++taken;
  }
  EXPECT_GT(taken, 40);

  form1.parameterChoice_->GroupBox_IO->ComboBox2->setCurrentText(
      QStringLiteral("Управление реле вентилятора"));
  form1.parameterChoice_->GroupBox_IO->Key_IO_OnClick();
  const auto fanWritten = [&] {
    const std::vector<std::string> lines = ExchangeLogLines(home / "LOG");
    return std::count(lines.begin(), lines.end(), " ->- 30 0A 06 01");
  };
  EXPECT_TRUE(session.AdvanceUntil([&] { return fanWritten() == 1; }, 2000))
      << "the press reaches the ECU within 2 s";
  session.AdvanceUntil([] { return false; }, 5000);
  EXPECT_EQ(fanWritten(), 1) << "and goes out once";

  form1.ToolButton3Click();  // stop
  EXPECT_TRUE(session.AdvanceUntil(
      [&] { return form1.Program().Engine().State().LinkActive == 0; }, 4000))
      << "stopped within 4 s";
  EXPECT_TRUE(form1.Program().Engine().Stopping()) << "the port still closes";
  form1.ToolButton3Click();  // start again at once: taken once the port has closed
  EXPECT_TRUE(session.AdvanceUntil(
      [&] { return form1.Program().Engine().State().LinkActive == 1; }, 4000))
      << "started within 4 s";
  form1.ToolButton3Click();
  session.AdvanceUntil([&] { return !form1.Program().Engine().Stopping(); }, 4000);
}

// A click of `key` as the desktop hands it over: its press and its release, the release stamped
// `releasedAtMs` on the desktop's event clock.
void ClickMadeAt(QPushButton* key, std::uint32_t releasedAtMs) {
  const QPointF inside = QRectF(key->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, inside, key->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  press.setTimestamp(releasedAtMs - 80);
  QApplication::sendEvent(key, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, key->mapToGlobal(inside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  release.setTimestamp(releasedAtMs);
  QApplication::sendEvent(key, &release);
}

// The fan relay's key double-clicked on a busy machine: the user makes the two clicks 0.3 s apart,
// within the desktop's double-click interval (0.4 s), but the program comes to the second 0.6 s
// after the first, by which time the ECU has carried out the first. One press: the relay's request
// is written once.
TEST_F(DiagnosticsMainWindow, ADoubleClickTheProgramComesToLateSwitchesTheActuatorOnce) {
  WriteDataFiles(100, 3, "2101");
  SimulatedEcuSession session(home, SimulatedEcuSession::DefaultScript() +
                                        "30 0A 06 01 = 70 0A 06\n");
  DiagnosticsWindowOptions options = Options();
  options.doubleClickMs = 400;  // the desktop's
  session.Attach(options);
  WindowWithProgram form1(std::move(options));
  ASSERT_TRUE(ShowActiveAtSize(form1, QSize(1024, 768)));
  form1.modeMenu_->Key_ReadParametrsClick();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ActuatorPanel& panel = *form1.parameterChoice_->GroupBox_IO;
  panel.ComboBox2->setCurrentText(QStringLiteral("Управление реле вентилятора"));
  ASSERT_TRUE(panel.Key_IO_On->isEnabled());
  int clicks = 0;
  QObject::connect(panel.Key_IO_On, &QPushButton::clicked, [&] { ++clicks; });
  const auto written = [&](const std::string& request) {
    const std::vector<std::string> lines = ExchangeLogLines(home / "LOG");
    return std::count(lines.begin(), lines.end(), " ->- " + request);
  };
  const SessionEngine& engine = form1.Program().Engine();

  ClickMadeAt(panel.Key_IO_On, 1'000'000);
  // The event loop stalls: the engine's clock moves 0.6 s on before the second click is handled.
  const std::uint32_t firstTakenAt = session.NowMs();
  session.AdvanceUntil([&] { return session.NowMs() - firstTakenAt >= 600; }, 600);
  ASSERT_EQ(written("30 0A 06 01"), 1) << "the first click's request went out";
  const PressedCommand* pending = engine.State().PendingPress();
  ASSERT_TRUE(pending == nullptr || pending->answered) << "and the ECU carried it out";

  ClickMadeAt(panel.Key_IO_On, 1'000'300);
  EXPECT_EQ(clicks, 2);
  // Two polls after the second click: a press of its own would have gone out before them.
  const auto pollsBefore = written("2101");
  EXPECT_TRUE(session.AdvanceUntil([&] { return written("2101") >= pollsBefore + 2; }, 3000));
  EXPECT_EQ(written("30 0A 06 01"), 1) << "the double click is one press";
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// A start pressed with Ctrl+N while the stopped session's port closes (3 s), this long after the
// stop.
struct StartDuringTheClose {
  const char* name;
  std::uint32_t afterStopMs;
};
void PrintTo(const StartDuringTheClose& start, std::ostream* out) { *out << start.name; }

class CtrlNDuringTheClose : public DiagnosticsMainWindow,
                            public ::testing::WithParamInterface<StartDuringTheClose> {
 protected:
  // The pixels of `picture` that are plainly coloured (the start picture's green), not grey.
  static int ColouredPixels(const QImage& picture) {
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, y);
        const int high = std::max({colour.red(), colour.green(), colour.blue()});
        const int low = std::min({colour.red(), colour.green(), colour.blue()});
        if (high - low > 60) ++coloured;
      }
    }
    return coloured;
  }
};

// The menu item "Старт диагностики" and its Ctrl+N stay enabled while the port closes; only the
// start/stop button is refused, and shows its picture greyed. The key's start is taken once the
// port has closed: a new session then runs with the ECU.
TEST_P(CtrlNDuringTheClose, StartsTheSessionOnceThePortHasClosed) {
  WriteDataFiles(100, 3, "2101");
  SimulatedEcuSession session(home);
  DiagnosticsWindowOptions options = Options();
  session.Attach(options);
  WindowWithProgram form1(std::move(options));
  form1.showNormal();
  form1.move(0, 0);
  form1.resize(1024, 768);
  form1.activateWindow();
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form1.isActiveWindow(); }));
  const SessionEngine& engine = form1.Program().Engine();
  const auto pressCtrlN = [&] { QTest::keyClick(&form1, Qt::Key_N, Qt::ControlModifier); };
  const auto buttonColours = [&] { return ColouredPixels(form1.SpeedButton2->grab().toImage()); };

  form1.modeMenu_->Key_ReadParametrsClick();
  pressCtrlN();  // start
  ASSERT_TRUE(session.AdvanceUntil([&] { return engine.State().NewData == 1; }));
  pressCtrlN();  // stop
  ASSERT_TRUE(session.AdvanceUntil([&] { return engine.State().LinkActive == 0; }));
  const std::uint32_t stoppedAt = session.NowMs();
  session.AdvanceUntil([&] { return session.NowMs() - stoppedAt >= GetParam().afterStopMs; },
                       GetParam().afterStopMs);
  ASSERT_TRUE(engine.Stopping()) << "the port still closes";
  EXPECT_FALSE(form1.SpeedButton2->isEnabled());
  EXPECT_EQ(buttonColours(), 0) << "the disabled button shows its picture greyed";
  EXPECT_TRUE(form1.N13->isEnabled());
  EXPECT_TRUE(kovir::testing::SaveSnapshot(
      form1, std::string("KOVIR_DIAGNOSTICS-closing-") + GetParam().name + ".png"));
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(
        form1, std::string("KOVIR_DIAGNOSTICS-closing-screen-") + GetParam().name + ".png"));
  }

  pressCtrlN();  // start, while the port closes
  bool startedWhileClosing = false;
  EXPECT_TRUE(session.AdvanceUntil(
      [&] {
        if (engine.State().LinkActive == 1 && engine.Stopping()) startedWhileClosing = true;
        return engine.State().LinkActive == 1 && engine.State().NewData == 1;
      },
      6000))
      << "a session runs with the ECU again";
  EXPECT_FALSE(startedWhileClosing);
  EXPECT_GE(session.NowMs() - stoppedAt, 3000u) << "started once the port had closed";
  EXPECT_TRUE(form1.SpeedButton2->isEnabled());
  EXPECT_TRUE(form1.N13->isEnabled());
  EXPECT_GT(buttonColours(), 0) << "the enabled button shows its picture in colour";
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(DiagnosticsMainWindow, CtrlNDuringTheClose,
                         ::testing::Values(StartDuringTheClose{"HalfASecondAfterTheStop", 500},
                                           StartDuringTheClose{"TwoAndAHalfSecondsAfterTheStop",
                                                               2500}),
                         [](const ::testing::TestParamInfo<StartDuringTheClose>& info) {
                           return std::string(info.param.name);
                         });

// A key that would write nothing for the chosen actuator is disabled while it is chosen, and its
// state follows the list: a click on it then posts nothing.
TEST_F(DiagnosticsNavigation, ActuatorKeysThatWriteNothingAreDisabled) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(ShowActiveAtSize(form1, QSize(1024, 768)));
  form1.modeMenu_->Key_ReadParametrsClick();
  ActuatorPanel& panel = *form1.parameterChoice_->GroupBox_IO;
  struct Case {
    const char* item;
    std::array<bool, 5> enabled;  // on, off, return, set, query
  };
  for (const Case& c : {Case{"Желаемое положение регулятора ХХ", {false, false, true, true, true}},
                        Case{"Управление реле бензонасоса", {true, true, true, false, false}},
                        Case{"Коэффициент коррекции СО", {false, false, true, true, true}},
                        Case{"", {false, false, false, false, false}}}) {
    panel.ComboBox2->setCurrentIndex(panel.ComboBox2->findText(QString::fromUtf8(c.item)));
    const std::array<QPushButton*, 5> keys = {panel.Key_IO_On, panel.Key_IO_Off,
                                              panel.Key_IO_Return, panel.Key_IO_Set,
                                              panel.Key_IO_TValue};
    for (std::size_t k = 0; k < keys.size(); ++k) {
      EXPECT_EQ(keys[k]->isEnabled(), c.enabled[k]) << c.item << ", " << keys[k]->objectName().toStdString();
    }
    if (c.item == std::string_view("Желаемое положение регулятора ХХ")) {
      EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-actuator-regulator.png"));
    }
  }
  panel.ComboBox2->setCurrentIndex(panel.ComboBox2->findText(QStringLiteral("Желаемые обороты ХХ")));
  QTest::mouseClick(panel.Key_IO_On, Qt::LeftButton);
  EXPECT_EQ(form1.Program().Engine().State().CommandState, Command::Parameters)
      << "the on key posts nothing for a regulator";
  EXPECT_TRUE(messages.empty());
  // The query key makes its command; with no session running it ends at once, told by name.
  QTest::mouseClick(panel.Key_IO_TValue, Qt::LeftButton);
  EXPECT_EQ(messages, std::vector<std::string>{"Команда не выполнена, связь остановлена: "
                                               "Желаемые обороты ХХ (Запрос текущего состояния)"});
}

TEST_F(DiagnosticsNavigation, ActuatorValueThatDoesNotFitIsRefusedWhenPosted) {
  WindowWithProgram form1(Options());
  form1.modeMenu_->Key_ReadParametrsClick();
  form1.parameterChoice_->GroupBox_IO->ComboBox2->setCurrentText(QStringLiteral("Желаемые обороты ХХ"));
  form1.parameterChoice_->GroupBox_IO->IO_Value->setText(QStringLiteral("300"));
  form1.parameterChoice_->GroupBox_IO->Key_IO_SetClick();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(form1.Program().Engine().State().CommandState, Command::Parameters);
  form1.parameterChoice_->GroupBox_IO->IO_Value->setText(QStringLiteral("80"));
  form1.parameterChoice_->GroupBox_IO->Key_IO_SetClick();
  // The value fits: the command is made and posted; with no session running it ends at once.
  EXPECT_EQ(messages, (std::vector<std::string>{messages.front(),
                                                 "Команда не выполнена, связь остановлена: "
                                                 "Желаемые обороты ХХ (Установить значение 80)"}));
}

TEST_F(DiagnosticsNavigation, TickedParametersMakeTheGridAndAreStored) {
  WindowWithProgram form1(Options());
  form1.modeMenu_->Key_ReadParametrsClick();
  EXPECT_EQ(form1.listView_->StringGrid1->rowCount(), 89);
  form1.parameterChoice_->Key_UnSelectAllClick();
  EXPECT_EQ(form1.listView_->StringGrid1->rowCount(), 1) << "the header row alone";
  form1.parameterChoice_->CheckListBox1->item(5)->setCheckState(Qt::Checked);
  EXPECT_EQ(form1.listView_->StringGrid1->rowCount(), 2);
  EXPECT_EQ(form1.listView_->StringGrid1->item(1, 0)->text().toStdString(), "P5");
  const std::filesystem::path paramon = home / "ini/paramon.ini";
  EXPECT_EQ(IniNumber(paramon, "100", "5", -1), 1);
  EXPECT_EQ(IniNumber(paramon, "100", "4", -1), 0);
  form1.parameterChoice_->Key_SelectAllClick();
  EXPECT_EQ(form1.listView_->StringGrid1->rowCount(), 89);
}

// One click, one message: the parameter list does not store its check marks again into the
// paramon.ini that has just failed, and the message says why.
TEST_F(DiagnosticsNavigation, UnwritableParamonIsToldOnceWithItsReason) {
  std::filesystem::create_directories(home / "ini/paramon.ini");  // a folder in its place
  WindowWithProgram form1(Options());
  messages.clear();
  form1.modeMenu_->Key_ReadParametrsClick();
  EXPECT_EQ(messages, (std::vector<std::string>{"Не удается записать файл " +
                                                (home / "ini/paramon.ini").string() +
                                                "\nДоступ к файлу запрещен"}));
  EXPECT_EQ(form1.listView_->StringGrid1->rowCount(), 89) << "the list is shown all the same";
}

// A user-defined ECU's parameter list in the window, as a mechanic opens it with the ECU
// answering through a K-line interface or an ELM327: the rows its formula file writes show
// their numbers, a row of an unknown data type and one whose prefix no answer begins with show
// "- - -".
class UserEcuListWindow : public DiagnosticsMainWindow {};

TEST_F(UserEcuListWindow, FormulaRowsShowTheirNumbers) {
  home.Write("USER_ECU/list.txt", "0;Mine;16;0;0;0;5;0;18 00;14 00;\r\n");
  // The window's files take the decimal comma.
  home.Write("USER_ECU/0.dt",
             // b[10] - 40; the word b[19] + 256 b[20], over 4; the signed byte b[2] of 61 03
             "0;21 01;10;0;-1;-40;0;-1;0;2;6101;\r\n"
             "1;21 01;19;1;-1;0;0;-0,25;0;2;6101;\r\n"
             "2;21 03;2;2;-1;0;0;-1;0;2;6103;\r\n"
             // data type 7: no such type; an answer 61 02 never comes
             "3;21 01;2;7;-1;0;0;-1;0;2;6101;\r\n"
             "4;21 01;2;0;-1;0;0;-1;0;2;6102;\r\n");
  home.Write("USER_ECU/0.err", "");
  home.Write("USER_ECU/0.rec",
             ParameterFile({{.name = "Температура", .request = "2101"},
                            {.name = "Обороты", .request = "2101"},
                            {.name = "Угол", .request = "2103"},
                            {.name = "Неизвестный тип", .request = "2101"},
                            {.name = "Блок 02", .request = "2101"}}));
  const std::vector<std::string> names = {"Температура", "Обороты", "Угол", "Неизвестный тип",
                                          "Блок 02"};
  const std::vector<std::string> expected = {"83", "2000", "-10", "- - -", "- - -"};
  std::string block01 = "61 01";
  for (int k = 2; k < 32; ++k) {
    block01 += k == 10 ? " 7B" : k == 19 ? " 40" : k == 20 ? " 1F" : " 00";
  }
  const std::string script = "21 01 = " + block01 + "\n21 03 = 61 03 F6\n";
  for (const auto adapter : {SimulatedEcuSession::Adapter::KLine,
                             SimulatedEcuSession::Adapter::Elm327}) {
    SCOPED_TRACE(adapter == SimulatedEcuSession::Adapter::KLine ? "K-line" : "ELM327");
    SimulatedEcuSession session(home, script, adapter, "TYPE_BLOK=999\r\nTYPE_USER_BLOK=0\r\n");
    DiagnosticsWindowOptions options = Options();
    session.Attach(options);
    WindowWithProgram form1(std::move(options));
    form1.show();
    ASSERT_EQ(form1.Program().Selection().ecuType, 999);
    ASSERT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(form1.Program().Selection().paramCount, 5);
    form1.modeMenu_->Key_ReadParametrsClick();
    ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
    const QTableWidget* grid = form1.listView_->StringGrid1;
    const auto column = [grid](int column) {
      std::vector<std::string> texts;
      for (int row = 1; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, column);
        texts.push_back(item != nullptr ? item->text().toStdString() : std::string());
      }
      return texts;
    };
    EXPECT_TRUE(session.AdvanceUntil([&] { return column(1) == expected; }, 10000))
        << ::testing::PrintToString(column(1));
    EXPECT_EQ(column(0), names);
    EXPECT_TRUE(form1.listView_->isVisible());
    if (adapter == SimulatedEcuSession::Adapter::KLine) {
      EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-user-ecu-list.png"));
      if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(
            form1, "KOVIR_DIAGNOSTICS-user-ecu-list-screen.png"));
      }
    }
  }
}

// The block of the README's text that follows the line `heading` (a fenced block, without its
// fences); empty when there is none.
std::string ReadmeBlockAfter(const std::string& readme, const std::string& heading) {
  const std::size_t at = readme.find("\n" + heading + "\n");
  if (at == std::string::npos) return "";
  const std::size_t open = readme.find("```\n", at);
  if (open == std::string::npos) return "";
  const std::size_t begin = open + 4;
  const std::size_t close = readme.find("```\n", begin);
  return close == std::string::npos ? "" : readme.substr(begin, close - begin);
}

// The README's lines as a file on disk: code page 1251, CR LF.
std::string AsWindowsFile(const std::string& utf8Lines) {
  std::string text;
  std::size_t start = 0;
  for (std::size_t end = utf8Lines.find('\n'); end != std::string::npos;
       end = utf8Lines.find('\n', start)) {
    text += utf8Lines.substr(start, end - start) + "\r\n";
    start = end + 1;
  }
  return Utf8ToCp1251(text);
}

// A mechanic with the README only: its example unit's text files copied into USER_ECU, the
// parameter file made from the README's table by the command it names, run as it says in the
// program folder (the built command, which stands beside the built program), the unit chosen as
// it says, on a computer whose settings have the decimal point while the example's formula file
// has the comma; started against the simulated ECU, the list shows the numbers the README
// promises, with no message.
TEST_F(UserEcuListWindow, ReadmeExampleShowsTheNumbersItPromises) {
  std::ifstream file(KOVIR_SOURCE_README, std::ios::binary);
  ASSERT_TRUE(file) << KOVIR_SOURCE_README;
  const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string list = ReadmeBlockAfter(readme, "bytes 3 and 4 (low byte first). `USER_ECU/list.txt`:");
  const std::string formulas = ReadmeBlockAfter(readme, "`USER_ECU/0.dt`:");
  const std::string texts = ReadmeBlockAfter(readme, "`USER_ECU/0.err`:");
  const std::string setup = ReadmeBlockAfter(readme, "with the program closed, by its number n (field 1 of its line of `list.txt`):");
  ASSERT_NE(list, "");
  ASSERT_NE(formulas, "");
  ASSERT_NE(texts, "");
  ASSERT_TRUE(setup.starts_with("[SETUP]\n")) << setup;
  home.Write("USER_ECU/list.txt", AsWindowsFile(list));
  home.Write("USER_ECU/0.dt", AsWindowsFile(formulas));
  home.Write("USER_ECU/0.err", AsWindowsFile(texts));
  // The table as an editor saves what was copied (UTF-8), and the command as the README gives
  // it, run in the program folder with the built command in place of its name.
  const std::string table = ReadmeBlockAfter(readme, "this table (see below), `USER_ECU/0-rec.txt`:");
  const std::string command = ReadmeBlockAfter(
      readme, "with this command, run in the program folder (`build/diagnostics/ui/` after `make run`):");
  ASSERT_NE(table, "");
  home.Write("USER_ECU/0-rec.txt", table);
  QStringList words = QString::fromStdString(command).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  ASSERT_EQ(words.size(), 3) << command;
  for (QString& word : words) word = word.trimmed();
  ASSERT_EQ(words.front().toStdString(), "./kovir_make_rec");
  const std::filesystem::path built(KOVIR_MAKE_REC);
  EXPECT_EQ(built.parent_path(), std::filesystem::path(KOVIR_PROGRAM_BUILD_FOLDER))
      << "the command stands beside the program";
  QProcess makeRec;
  makeRec.setWorkingDirectory(QString::fromStdString(home.Path().string()));
  makeRec.start(QString::fromStdString(built.string()), words.mid(1));
  ASSERT_TRUE(makeRec.waitForFinished(30000));
  EXPECT_EQ(makeRec.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(makeRec.exitCode(), 0) << makeRec.readAllStandardError().toStdString();
  EXPECT_EQ(makeRec.readAllStandardOutput().toStdString(),
            "Записан файл USER_ECU/0.rec: параметров 2\n");
  // The README's answer to 21 01: 61 01 7B 40 1F.
  SimulatedEcuSession session(home, "21 01 = 61 01 7B 40 1F\n", SimulatedEcuSession::Adapter::KLine,
                              AsWindowsFile(setup.substr(std::string("[SETUP]\n").size())));
  DiagnosticsWindowOptions options = Options();
  options.decimalSeparator = '.';
  session.Attach(options);
  WindowWithProgram form1(std::move(options));
  form1.show();
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(form1.Program().Selection().ecuType, 999);
  EXPECT_EQ(form1.modeMenu_->Label3->text().toStdString(),
            "ЭБУ: Пользовательский блок - Мой блок");
  form1.modeMenu_->Key_ReadParametrsClick();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  const QTableWidget* grid = form1.listView_->StringGrid1;
  const auto column = [grid](int column) {
    std::vector<std::string> cells;
    for (int row = 1; row < grid->rowCount(); ++row) {
      const QTableWidgetItem* item = grid->item(row, column);
      cells.push_back(item != nullptr ? item->text().toStdString() : std::string());
    }
    return cells;
  };
  const std::vector<std::string> promised = {"83", "2000"};
  EXPECT_TRUE(session.AdvanceUntil([&] { return column(1) == promised; }, 10000))
      << ::testing::PrintToString(column(1));
  EXPECT_EQ(column(0), (std::vector<std::string>{"Температура ОЖ", "Обороты двигателя"}));
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(form1.listView_->isVisible());
}

}  // namespace
}  // namespace kovir::diagnostics
