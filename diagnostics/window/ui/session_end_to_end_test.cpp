// The diagnostic program against the ECU simulator through a pseudo-terminal: the real window,
// the real serial port and timers, and a simulated K-line ECU that echoes and answers.
#include <signal.h>

#include <QApplication>
#include <QComboBox>

#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/window/ui/tform1.h"
#include "platform/cp1251.h"
#include "platform/number_format.h"
#include "recording_analyser/ui/tform1.h"
#include "platform/file_error.h"
#include "testing/decode/decode_tool.h"
#include "testing/ecusim_child.h"
#include "testing/event_wait.h"
#include "testing/param_record_builder.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::TempFolder;

using kovir::testing::ProcessEventsFor;
using kovir::testing::ProcessEventsUntil;

// ecusim of this build as a child process.
class EcuSimulator : public kovir::testing::EcusimChild {
 public:
  explicit EcuSimulator(std::vector<std::string> extra = {},
                        const std::filesystem::path& diagnostics = {})
      : EcusimChild(KOVIR_ECUSIM, std::move(extra), diagnostics) {}
};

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

// The ECU type an installation is made for, and the adapter it is reached through.
struct InstalledEcu {
  int type = 100;
  int rows = 88;                  // rows "P0".."P<rows - 1>"
  std::string request = "2101";   // every row's request
  int adapterType = 0;            // TYPE_ADAPTER; 0 leaves the key out
};

// A small installation in `home` for one ECU type, with the simulator's terminal as the port,
// and window options that collect the messages.
TForm1Options InstallEcu(const TempFolder& home, const EcuSimulator& ecu, const InstalledEcu& installed,
                         const std::string& dtcTexts, std::vector<std::string>& messages) {
  std::string rec;
  for (int row = 0; row < installed.rows; ++row) {
    rec += kovir::testing::ParamRecordBytes({.name = "P" + std::to_string(row), .displayKind = 0,
                                             .code = "", .unit = "", .max = 0, .min = 0,
                                             .request = installed.request});
  }
  const std::string type = std::to_string(installed.type);
  home.Write("DATA_ECU/" + type + ".rec", rec);
  home.Write("DATA_ECU/" + type + ".err", dtcTexts);
  // The warning-limit dialog lists the parameters of the first catalogue type at start.
  if (installed.type != 100) home.Write("DATA_ECU/100.rec", rec);
  std::string setup = "[SETUP]\r\nCOM_NAME=" + ecu.Terminal() + "\r\n";
  if (installed.type != 100) setup += "TYPE_BLOK=" + type + "\r\n";
  if (installed.adapterType != 0) {
    setup += "TYPE_ADAPTER=" + std::to_string(installed.adapterType) + "\r\n";
  }
  home.Write("ini/setup.ini", setup);
  std::filesystem::copy(std::filesystem::path(KOVIR_SOURCE_BMP), home / "BMP");
  TForm1Options options;
  options.programFolder = home.Path();
  options.settingsStoreFile = home / "config/registry.ini";
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  return options;
}

// ECU type 100 (rows "P0".."P87", all polled with 21 01) on the K-line adapter.
TForm1Options InstallJanuaryEcu(const TempFolder& home, const EcuSimulator& ecu,
                                const std::string& dtcTexts, std::vector<std::string>& messages) {
  return InstallEcu(home, ecu, InstalledEcu{}, dtcTexts, messages);
}

TEST(SessionEndToEnd, KLineSessionWithTheSimulatedEcuIsLogged) {
  EcuSimulator ecu;
  ASSERT_FALSE(ecu.Terminal().empty());
  TempFolder home;
  std::vector<std::string> messages;
  const TForm1Options options = InstallJanuaryEcu(home, ecu, "0100 A\r\n", messages);
  TForm1 form1(options);
  form1.ToolButton3Click();
  auto parameterAnswerLogged = [&form1] {
    if (form1.Log().FileName().empty()) return false;
    const auto lines = LogLines(form1.Log().FileName());
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind(" -M- 6101", 0) == 0;
    });
  };
  ASSERT_TRUE(ProcessEventsUntil(parameterAnswerLogged)) << "the simulator's answer to 21 01";
  EXPECT_EQ(form1.Engine().State().NewData, 1);
  form1.ToolButton3Click();
  // A stop pressed during the wait before a request takes effect once the request is out.
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();

  const auto lines = LogLines(form1.Log().FileName());
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], " -I- Версия ПО: 0.6.0");
  EXPECT_EQ(lines[1], " -I- 100_ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");
  auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // The echo of the start frame (81 10 F1 81 03) is logged and dropped when it comes on its own;
  // on a busy machine it comes in one chunk with the answer and is skipped unlogged, so the
  // log is not asked for it here.
  EXPECT_TRUE(has(" -A- 83F110C1EF8FC3"));
  EXPECT_TRUE(has(" -M- C1EF8F"));
  EXPECT_TRUE(has(" ->- 2101")) << "the idle request after the start answer";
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
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().NewData == 1; }));
  form1.Key_ReadErrorsClick();
  const std::string codes = "MSA : 0300 Пропуски\n";
  ProcessEventsUntil([&] { return form1.Memo1->toPlainText().toStdString() == codes; });
  EXPECT_EQ(form1.Memo1->toPlainText().toStdString(), codes);

  form1.Key_ReadParametrsClick();
  auto cell = [&form1](int row, int column) {
    const QTableWidgetItem* item = form1.StringGrid1->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
  };
  ProcessEventsUntil([&] { return cell(1, 1) == "83"; });
  ASSERT_GT(form1.StringGrid1->rowCount(), 1);
  EXPECT_EQ(form1.StringGrid1->item(0, 0)->text().toStdString(), "Наименование параметра");
  EXPECT_EQ(form1.StringGrid1->item(1, 0)->text().toStdString(), "P0");
  EXPECT_EQ(form1.StringGrid1->item(1, 1)->text().toStdString(), "83");
  kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-list.png");
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// The adapter pulled out mid-session: the session ends at once rather than after the silent
// minute, nothing looks live any more, and the message and the log name the port.
TEST(SessionEndToEnd, SimulatorKilledMidSessionEndsTheSessionAndNamesThePort) {
  EcuSimulator ecu;
  ASSERT_FALSE(ecu.Terminal().empty());
  TempFolder home;
  std::vector<std::string> messages;
  TForm1 form1(InstallJanuaryEcu(home, ecu, "0100 A\r\n", messages));
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return form1.StatusPanel2->text().toStdString() == "Связь с ЭБУ установлена";
  }));
  ecu.Kill(SIGKILL);
  // Within one watchdog period at the very most.
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }, 61000));
  ProcessEventsUntil([&] { return !messages.empty(); });
  EXPECT_NE(form1.StatusPanel2->text().toStdString(), "Связь с ЭБУ установлена");
  EXPECT_FALSE(form1.Timer4().Enabled()) << "the last values are no longer shown as live";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], std::string(AdapterDisconnectedText) + "\n" + ecu.Terminal());
  const auto lines = LogLines(form1.Log().FileName());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind(" -L- link lost on " + ecu.Terminal() + ": ", 0), 0u)
      << lines.back();
}

// No BMP folder: the button says "Старт" and "Стоп", the program's own (modeless) warning
// does not hold up the stop, and the simulated ECU hears nothing after it.
TEST(SessionEndToEnd, WithoutPicturesStartAndStopWorkAndNothingIsSentAfterTheStop) {
  TempFolder home;
  const std::filesystem::path heard = home / "ecusim.txt";
  EcuSimulator ecu({"--verbose"}, heard);
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options = InstallJanuaryEcu(home, ecu, "0100 A\r\n", messages);
  std::filesystem::remove_all(home / "BMP");
  options.showMessage = nullptr;  // the program's own message boxes
  TForm1 form1(options);
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Старт");
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().NewData == 1; }));
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Стоп");
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Старт");

  auto requestsHeard = [&heard] {
    const std::string text = TempFolder::Read(heard);
    std::size_t count = 0;
    for (std::size_t at = text.find("ecusim: <- "); at != std::string::npos;
         at = text.find("ecusim: <- ", at + 1)) {
      ++count;
    }
    return count;
  };
  // What was written before the stop reaches the simulator; then the port closes 3 s later.
  ProcessEventsFor(300);
  const std::size_t beforeClose = requestsHeard();
  EXPECT_GT(beforeClose, 0u);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !form1.Engine().Stopping(); }));
  ProcessEventsFor(300);
  EXPECT_EQ(requestsHeard(), beforeClose) << "a request went out after the stop";

  int boxes = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    ++boxes;
    EXPECT_NE(box->text().toStdString().find((home / "BMP/stop.bmp").string()),
              std::string::npos);
    box->close();
  }
  EXPECT_EQ(boxes, 1) << "one warning names the missing pictures";
}

// The January ECU behind the maker's PLN adapter, whose lines come in pieces: the channel is
// set up, the adapter's data lines carry the trouble codes and the live values.
TEST(SessionEndToEnd, PlnAdapterTroubleCodesAndLiveValuesOfTheJanuaryEcu) {
  TempFolder home;
  std::string block = "61 01";
  for (int k = 2; k < 32; ++k) block += k == 10 ? " 7B" : " 00";
  const auto script = home.Write("ecu.script", "18 00 FF 00 = 58 01 03 00 E0\n21 01 = " +
                                                   block + "\n");
  EcuSimulator ecu({"--adapter=pln", "--split=3", script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options =
      InstallEcu(home, ecu, InstalledEcu{.type = 100, .rows = 88, .request = "2101", .adapterType = 1},
                 "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n", messages);
  options.decimalSeparator = ',';
  TForm1 form1(options);
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().NewData == 1; }));
  form1.Key_ReadErrorsClick();
  const std::string codes = "MSA : 0300 Пропуски\n";
  ProcessEventsUntil([&] { return form1.Memo1->toPlainText().toStdString() == codes; });
  EXPECT_EQ(form1.Memo1->toPlainText().toStdString(), codes);

  form1.Key_ReadParametrsClick();
  auto cell = [&form1](int row, int column) {
    const QTableWidgetItem* item = form1.StringGrid1->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
  };
  ProcessEventsUntil([&] { return cell(1, 1) == "83"; });
  EXPECT_EQ(cell(1, 0), "P0");
  EXPECT_EQ(cell(1, 1), "83");
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();

  const auto lines = LogLines(form1.Log().FileName());
  auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(" --- PS"));
  EXPECT_TRUE(has(" ->- DD:01:81"));
  EXPECT_TRUE(has(" --- PD:03:C1EF8F")) << "the start answer";
  EXPECT_TRUE(has(" ->- DD:02:2101"));
  std::string blockLine = " --- PD:20:6101";
  for (int k = 2; k < 32; ++k) blockLine += k == 10 ? "7B" : "00";
  EXPECT_TRUE(has(blockLine));
  EXPECT_TRUE(has(" ->- DD:04:1800FF00"));
  EXPECT_TRUE(has(" --- PD:05:58010300E0"));
}

// A CAN engine controller behind the PLN adapter, which puts another line before every data
// line in the same write: the channel is set up for CAN and the type's own start request goes
// out.
TEST(SessionEndToEnd, PlnAdapterCanEngineExchangesAnswers) {
  TempFolder home;
  // Block 01 of the M74: row 0 is b[4] / 10.
  std::string block = "62 00 01";
  for (int k = 3; k < 59; ++k) block += k == 4 ? " 78" : " 00";
  const auto script = home.Write("ecu.script", "22 00 01 = " + block + "\n");
  EcuSimulator ecu({"--adapter=pln", "--extra-line=OK", "--join", script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options =
      InstallEcu(home, ecu, InstalledEcu{.type = 108, .rows = 87, .request = "220001", .adapterType = 1},
                 "0300 A\r\n", messages);
  TForm1 form1(options);
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return form1.StatusPanel2->text().toStdString() == "Связь с ЭБУ установлена";
  }));
  form1.Key_ReadParametrsClick();
  auto cell = [&form1](int row, int column) {
    const QTableWidgetItem* item = form1.StringGrid1->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
  };
  ProcessEventsUntil([&] { return cell(1, 1) == "12"; });
  EXPECT_EQ(cell(1, 0), "P0");
  EXPECT_EQ(cell(1, 1), "12");
  std::string blockLine = " --- PD:3B:620001";
  for (int k = 3; k < 59; ++k) blockLine += k == 4 ? "78" : "00";
  auto count = [&form1](const std::string& line) {
    const auto lines = LogLines(form1.Log().FileName());
    return std::count(lines.begin(), lines.end(), line);
  };
  // The start request's answer, then the answers to the polled rows.
  ASSERT_TRUE(ProcessEventsUntil([&] { return count(blockLine) >= 3; }));
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();

  EXPECT_EQ(count(" --- PS"), 1);
  EXPECT_GE(count(" ->- DD:03:220001"), 3) << "the start request, then the rows' requests";
  EXPECT_GE(count(" --- OK"), 3) << "the line before each data line";
}

// The January ECU behind an ELM327: the chip is set up with the K-line chain, then the trouble
// codes and the live values come as hexadecimal text after the echo of each request.
TEST(SessionEndToEnd, Elm327TroubleCodesAndLiveValuesOfTheJanuaryEcu) {
  TempFolder home;
  std::string block = "61 01";
  for (int k = 2; k < 32; ++k) block += k == 10 ? " 7B" : " 00";
  const auto script = home.Write("ecu.script", "18 00 FF 00 = 58 01 03 00 E0\n21 01 = " +
                                                   block + "\n");
  EcuSimulator ecu({"--adapter=elm327", script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options =
      InstallEcu(home, ecu, InstalledEcu{.type = 100, .rows = 88, .request = "2101", .adapterType = 2},
                 "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n", messages);
  options.decimalSeparator = ',';
  TForm1 form1(options);
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().NewData == 1; }));
  form1.Key_ReadErrorsClick();
  const std::string codes = "MSA : 0300 Пропуски\n";
  ProcessEventsUntil([&] { return form1.Memo1->toPlainText().toStdString() == codes; });
  EXPECT_EQ(form1.Memo1->toPlainText().toStdString(), codes);

  form1.Key_ReadParametrsClick();
  auto cell = [&form1](int row, int column) {
    const QTableWidgetItem* item = form1.StringGrid1->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
  };
  ProcessEventsUntil([&] { return cell(1, 1) == "83"; });
  EXPECT_EQ(cell(1, 0), "P0");
  EXPECT_EQ(cell(1, 1), "83");
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();

  const auto lines = LogLines(form1.Log().FileName());
  auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  for (const char* command : {"AT E1", "AT H0", "AT SP5", "AT IB10", "AT SH8110F1", "AT SW00",
                              "2101", "18 00 FF 00"}) {
    EXPECT_TRUE(has(std::string(" ->- ") + command)) << command;
  }
  EXPECT_TRUE(has(" --- ATZELM327v1.5>"));
  EXPECT_TRUE(has(" -1- 58010300E0"));
  std::string blockLine = " -1- 6101";
  for (int k = 2; k < 32; ++k) blockLine += k == 10 ? "7B" : "00";
  EXPECT_TRUE(has(blockLine));
}

// A CAN engine controller behind an ELM327: its long answer comes in the chip's multi-frame
// form, and an error text of the chip in mid-session does not stall the session.
TEST(SessionEndToEnd, Elm327CanEngineMultiFrameAnswerAndAnErrorTextInMidSession) {
  TempFolder home;
  std::string block = "62 00 01";
  for (int k = 3; k < 59; ++k) block += k == 4 ? " 78" : " 00";
  const auto script =
      home.Write("ecu.script", "22 00 01 = " + block + "\n19 02 8F = \"CAN ERROR\"\n");
  EcuSimulator ecu({"--adapter=elm327", script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options =
      InstallEcu(home, ecu, InstalledEcu{.type = 108, .rows = 87, .request = "220001", .adapterType = 2},
                 "0300 A\r\n", messages);
  TForm1 form1(options);
  form1.show();
  form1.ToolButton3Click();
  form1.Key_ReadParametrsClick();
  auto cell = [&form1](int row, int column) {
    const QTableWidgetItem* item = form1.StringGrid1->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
  };
  ProcessEventsUntil([&] { return cell(1, 1) == "12"; });
  EXPECT_EQ(cell(1, 1), "12");
  std::string blockLine = " -1- 620001";
  for (int k = 3; k < 59; ++k) blockLine += k == 4 ? "78" : "00";
  auto lines = [&form1] { return LogLines(form1.Log().FileName()); };
  auto count = [&lines](const std::string& line) {
    const auto all = lines();
    return std::count(all.begin(), all.end(), line);
  };
  EXPECT_GE(count(blockLine), 1) << "all 59 bytes of the multi-frame answer";

  // The trouble codes: the chip answers "CAN ERROR", the answer time-out sends the start
  // request, and its answer comes as before.
  form1.Key_ReadErrorsClick();
  const std::string errorLine = " --- 19028FCANERROR>";
  ASSERT_TRUE(ProcessEventsUntil([&] { return count(errorLine) >= 1; }));
  const auto answersBefore = count(blockLine);
  ASSERT_TRUE(ProcessEventsUntil([&] { return count(blockLine) > answersBefore; }, 10000))
      << "the session goes on after the error text";
  EXPECT_EQ(form1.Engine().State().LinkActive, 1);
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();
  const auto all = lines();
  EXPECT_NE(std::find(all.begin(), all.end(), " ->- AT SH7E0"), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), " ->- AT IB10"), all.end()) << "no K-line baud rate";
}

// Engine auto-detection: type 117 finds the January 5.1 by the length of its block 01 (format
// byte 0x9E, 30 data bytes), loads its files and starts over with it on a reopened port.
// `address` is where the simulated ECU listens: at 0x11 the first three start requests go
// unanswered, the fourth is the first at the second address.
void DetectTheJanuaryEcu(const std::string& address, bool answeredAfterwards) {
  TempFolder home;
  std::string block = "61 01";
  for (int k = 2; k < 30; ++k) block += k == 10 ? " 7B" : " 00";  // coolant 83 degrees
  const auto script = home.Write("ecu.script", "21 01 = " + block + "\n");
  EcuSimulator ecu({"--address=" + address, script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options = InstallJanuaryEcu(home, ecu, "0100 A\r\n", messages);
  home.Write("ini/setup.ini", "[SETUP]\r\nCOM_NAME=" + ecu.Terminal() + "\r\nTYPE_BLOK=117\r\n");
  TForm1 form1(options);
  ASSERT_EQ(form1.Selection().ecuType, 117);
  ASSERT_EQ(form1.CheckListBox1->count(), 0) << "a detection type loads no files";
  form1.ToolButton3Click();
  const std::filesystem::path detectionLog = [&form1] {
    ProcessEventsUntil([&form1] { return !form1.Log().FileName().empty(); });
    return form1.Log().FileName();
  }();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Selection().ecuType == 100; }, 30000));
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return form1.Engine().State().LinkActive == 1 && form1.Log().FileName() != detectionLog;
  }));
  EXPECT_EQ(form1.Selection().paramCount, 88);
  EXPECT_EQ(form1.CheckListBox1->count(), 88) << "the parameter lists of type 100";
  EXPECT_EQ(form1.CheckListBox1->item(0)->text().toStdString(), "P0");
  EXPECT_EQ(form1.Label3->text().toStdString(), ConfigureEcuModes(100).ecuCaption);
  EXPECT_EQ(form1.Settings().ecuType, 100) << "saved at close";
  const auto first = LogLines(detectionLog);
  EXPECT_NE(std::find(first.begin(), first.end(), " -M- " + [&] {
              std::string digits = "6101";
              for (int k = 2; k < 30; ++k) digits += k == 10 ? "7B" : "00";
              return digits;
            }()),
            first.end())
      << "the detection answer";
  const auto second = LogLines(form1.Log().FileName());
  ASSERT_GE(second.size(), 2u);
  EXPECT_EQ(second[1], " -I- 100_ЭБУ: LADA(ВАЗ) Январь 5.1 Р-83");

  if (answeredAfterwards) {
    // The new session polls type 100, and its decoder takes the block: the coolant row.
    form1.show();
    form1.Key_ReadParametrsClick();
    auto cell = [&form1](int row, int column) {
      const QTableWidgetItem* item = form1.StringGrid1->item(row, column);
      return item != nullptr ? item->text().toStdString() : std::string();
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return cell(1, 1) == "83"; }));
  }
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(SessionEndToEnd, Type117FindsTheJanuaryEcuAtTheSecondAddressAndStartsOverWithIt) {
  DetectTheJanuaryEcu("11", false);
}

TEST(SessionEndToEnd, Type117DetectionHandsTheNextBlockToTheJanuaryDecoder) {
  DetectTheJanuaryEcu("10", true);
}

// A recording of the January ECU's live values, saved through the menu as an .apm file, then
// opened as ДАТА1 by the recording analyser: every column holds, sample by sample, what the
// decoder makes of the simulator's answers.
TEST(SessionEndToEnd, RecordingOfTheJanuaryEcuOpensInTheRecordingAnalyser) {
  TempFolder home;
  std::string block = "61 01";
  for (int k = 2; k < 32; ++k) {
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02X", (k * 37 + 11) & 0xFF);
    block += byte;
  }
  const auto script = home.Write("ecu.script", "21 01 = " + block + "\n");
  EcuSimulator ecu({script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());

  // What the decoder of type 100 writes for the start answer and the block: "row <k> = <value>".
  std::vector<std::string> expected(88, "0");
  {
    std::ostringstream out, err;
    const std::vector<std::string> arguments = {"--ecu", "100", "C1 EF 8F", block};
    ASSERT_EQ(kovir::testing::RunDecodeTool(arguments, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
      std::size_t row = 0;
      char value[64] = {};
      if (std::sscanf(line.c_str(), "row %zu = %63s", &row, value) == 2 && row < expected.size()) {
        expected[row] = value;
      }
    }
  }
  ASSERT_NE(expected[0], "0") << "the block writes the coolant row";

  std::vector<std::string> messages;
  TForm1Options options = InstallJanuaryEcu(home, ecu, "0100 A\r\n", messages);
  const std::filesystem::path saved = home / "session.apm";
  options.chooseSaveFile = [&saved](const SaveDialogSettings&) { return saved; };
  TForm1 form1(options);
  form1.show();
  form1.ToolButton3Click();
  form1.Key_ReadParametrsClick();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return FormatGeneral(form1.Selection().params[0].value, '.') == expected[0];
  })) << "the block decoded";
  form1.N6->trigger();
  ASSERT_TRUE(form1.Recording().RecordingActive);
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Recording().RecordSampleCount >= 8; }, 20000));
  form1.N8->trigger();
  form1.apm1->trigger();
  const std::int64_t samples = form1.Recording().RecordSampleCount;
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(std::filesystem::file_size(saved), static_cast<std::uintmax_t>(samples) * 89 * 48);

  TempFolder analyserHome;  // no modul.set: no derived columns
  std::vector<std::string> analyserMessages;
  recording_analyser::TForm1Options analyserOptions;
  analyserOptions.programFolder = analyserHome.Path();
  analyserOptions.openDialog = [&saved](QWidget*) { return saved.string(); };
  analyserOptions.showMessage = [&analyserMessages](const std::string& text) {
    analyserMessages.push_back(text);
  };
  recording_analyser::TForm1 analyser(analyserOptions);
  analyser.Button1Click();
  EXPECT_TRUE(analyserMessages.empty()) << analyserMessages.front();
  for (QComboBox* list :
       {analyser.ComboBox1, analyser.ComboBox2, analyser.ComboBox3, analyser.ComboBox4,
        analyser.ComboBox5, analyser.ComboBox6, analyser.ComboBox7, analyser.ComboBox8,
        analyser.ComboBox9, analyser.ComboBox10, analyser.ComboBox11, analyser.ComboBox15,
        analyser.CB4_1, analyser.CB4_2, analyser.CB4_3, analyser.CB_Lim_1}) {
    EXPECT_EQ(list->count(), 89) << list->objectName().toStdString();
  }
  EXPECT_EQ(analyser.ComboBox7->itemText(0).toStdString(), "ALL_TIME");
  EXPECT_EQ(analyser.ComboBox7->itemText(1).toStdString(),
            "Температура охлаждающей жидкости, °С");
  const auto& data = analyser.Loader().Data1();
  ASSERT_EQ(data.LastRow(), samples - 1);
  for (std::int32_t r = 0; r <= data.LastRow(); ++r) {
    EXPECT_EQ(data.table.Value(static_cast<std::size_t>(r), 0), r * 0.25L) << "row " << r;
    for (std::size_t column = 1; column <= 88; ++column) {
      EXPECT_EQ(FormatGeneral(data.table.Value(static_cast<std::size_t>(r), column), '.'),
                expected[column - 1])
          << "row " << r << " column " << column;
    }
  }
}

// The wheel size of the ABS unit 161: read into the value box, written, and the confirmation
// in the status label until the label's 10 s timer clears it.
TEST(SessionEndToEnd, WheelSizeIsReadAndWrittenAndTheConfirmationIsCleared) {
  TempFolder home;
  std::string block = "61 01 40";
  for (int k = 3; k < 20; ++k) block += " 00";
  // 1750 is written as Round((1750 - 1700) * 254 / 200) = 64 = 0x40.
  const auto script = home.Write("ecu.script", "21 01 = " + block + "\n3B 01 40 = 7B 01\n");
  EcuSimulator ecu({"--address=22", script.string()});
  ASSERT_FALSE(ecu.Terminal().empty());
  std::vector<std::string> messages;
  TForm1Options options =
      InstallEcu(home, ecu, InstalledEcu{.type = 161, .rows = 17, .request = "2101"}, "", messages);
  options.decimalSeparator = ',';
  TForm1 form1(options);
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().NewData == 1; }));
  form1.Key_DopModeClick();
  form1.ComboBox3->setCurrentIndex(0);
  emit form1.ComboBox3->activated(0);
  ASSERT_EQ(form1.ComboBox3->currentText().toStdString(), "Размер колес");

  form1.btn_get_valueClick();
  const std::string read = "1750,3937007874";  // 64 * 200 / 254 + 1700
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Edit1->text().toStdString() == read; }))
      << form1.Edit1->text().toStdString();

  form1.Edit1->setText("1750");
  form1.btn_set_valueClick();
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return form1.Label34->text().toStdString() == "Значение установлено"; }));
  EXPECT_TRUE(form1.Timer12().Enabled());
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Label34->text().isEmpty(); }, 20000))
      << "cleared within the timer's 10 s";
  EXPECT_TRUE(form1.Timer12().Enabled()) << "the timer is never stopped";
  form1.ToolButton3Click();
  EXPECT_TRUE(ProcessEventsUntil([&] { return form1.Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace kovir::diagnostics
