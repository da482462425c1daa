// The diagnostic program against the ECU simulator through a pseudo-terminal: the real window,
// the real serial port and timers, and a simulated K-line ECU that echoes and answers.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics/window/ui/tform1.h"
#include "platform/cp1251.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

extern char** environ;

namespace kovir::diagnostics {
namespace {

using kovir::testing::TempFolder;

// ecusim as a child process; its first line of output is the terminal to open.
class EcuSimulator {
 public:
  explicit EcuSimulator(std::vector<std::string> extra = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = KOVIR_ECUSIM;
    std::vector<std::string> arguments = {program, "--lifetime=60"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    FILE* out = fdopen(pipeFds[0], "r");
    char line[256] = {};
    if (out != nullptr && fgets(line, sizeof line, out) != nullptr) {
      terminal_ = line;
      while (!terminal_.empty() && (terminal_.back() == '\n' || terminal_.back() == '\r')) {
        terminal_.pop_back();
      }
    }
    output_ = out;
  }
  ~EcuSimulator() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ != nullptr) fclose(output_);
  }
  const std::string& Terminal() const { return terminal_; }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string terminal_;
};

void RunEventsFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::vector<std::string> LogLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  const std::string text = Cp1251ToUtf8(TempFolder::Read(file));
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start + 19, end - start - 19));
    start = end + 2;
  }
  return lines;
}

// A small installation in `home` for ECU type 100 (rows "P0".."P87", all polled with 21 01),
// with the simulator's terminal as the port, and window options that collect the messages.
TForm1Options InstallJanuaryEcu(const TempFolder& home, const EcuSimulator& ecu,
                                const std::string& dtcTexts, std::vector<std::string>& messages) {
  std::string rec;
  for (int row = 0; row < 88; ++row) {
    rec += kovir::testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                             .code = "", .unit = "", .max = 0, .min = 0,
                                             .request = "2101"});
  }
  home.Write("DATA_ECU/100.rec", rec);
  home.Write("DATA_ECU/100.err", dtcTexts);
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + ecu.Terminal() + "\r\n");
  std::filesystem::copy(std::filesystem::path(KOVIR_SOURCE_BMP), home / "BMP");
  TForm1Options options;
  options.programFolder = home.Path();
  options.settingsStoreFile = home / "config/registry.ini";
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  return options;
}

TEST(SessionEndToEnd, KLineSessionWithTheSimulatedEcuIsLogged) {
  EcuSimulator ecu;
  ASSERT_FALSE(ecu.Terminal().empty());
  TempFolder home;
  std::vector<std::string> messages;
  const TForm1Options options = InstallJanuaryEcu(home, ecu, "0100 A\r\n", messages);
  TForm1 form1(options);
  form1.ToolButton3Click();
  RunEventsFor(1500);
  form1.ToolButton3Click();
  EXPECT_TRUE(messages.empty()) << messages.front();

  const auto lines = LogLines(form1.Log().FileName());
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], " -I- Версия ПО: 0.6.0");
  EXPECT_EQ(lines[1], " -I- 100_ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
  auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(" -A- 8110F18103")) << "the echo of the start frame, then dropped";
  EXPECT_TRUE(has(" -A- 83F110C1EF8FC3"));
  EXPECT_TRUE(has(" -M- C1EF8F"));
  EXPECT_TRUE(has(" ->- 2101")) << "the idle request after the start answer";
  const bool parameterAnswer = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind(" -M- 6101", 0) == 0;
  });
  EXPECT_TRUE(parameterAnswer) << "the simulator's answer to 21 01";
  EXPECT_EQ(form1.Engine().State().NewData, 1);
  EXPECT_EQ(form1.StatusPanel2->text().toStdString(), "Остановка связи");
}

// The main road: a session with the simulated January ECU, its trouble codes, then live values
// of the ticked parameters in the list.
TEST(SessionEndToEnd, TroubleCodesAndLiveValuesOfTheJanuaryEcu) {
  TempFolder home;
  // Trouble code 0300 with all three status letters; a full 61 01 block with the coolant
  // byte b[10] = 0x7B (83 degrees).
  std::string block = "61 01";
  for (int k = 2; k < 32; ++k) block += k == 10 ? " 7B" : " 00";
  const auto script = home.Write("ecu.script", "18 00 FF 00 = 58 01 03 00 E0\n21 01 = " +
                                                   block + "\n");
  EcuSimulator ecu({script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options =
      InstallJanuaryEcu(home, ecu, "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n", messages);
  options.decimalSeparator = ',';
  TForm1 form1(options);
  form1.show();
  form1.ToolButton3Click();
  RunEventsFor(600);
  form1.Key_ReadErrorsClick();
  RunEventsFor(900);
  EXPECT_EQ(form1.Memo1->toPlainText().toStdString(), "MSA : 0300 Пропуски\n");

  form1.Key_ReadParametrsClick();
  RunEventsFor(900);
  ASSERT_GT(form1.StringGrid1->rowCount(), 1);
  EXPECT_EQ(form1.StringGrid1->item(0, 0)->text().toStdString(), "Наименование параметра");
  EXPECT_EQ(form1.StringGrid1->item(1, 0)->text().toStdString(), "P0");
  EXPECT_EQ(form1.StringGrid1->item(1, 1)->text().toStdString(), "83");
  kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-list.png");
  form1.ToolButton3Click();
  RunEventsFor(100);
  EXPECT_EQ(form1.Engine().State().LinkActive, 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace kovir::diagnostics
