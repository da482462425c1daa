// The main window over a whole session: the simulated ECU behind a scripted port, on a manual
// clock that times the engine, the presentation cycle, the status bar and the panels' timers.
// What only a window shows is checked here (the buttons, the boxes, the grids, the menus, a
// screenshot); the sessions themselves are the program's tests (diagnostics/program).
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/configuration_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/trouble_codes_panel.h"
#include "diagnostics/ui/window_test_options.h"
#include "platform/number_format.h"
#include "recording_analyser/ui/recording_analyser_window.h"
#include "testing/decode/decode_tool.h"
#include "testing/ecusim/pseudo_terminal.h"
#include "testing/ecusim/simulated_line.h"
#include "testing/fake_serial_port.h"
#include "testing/manual_clock.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::TempFolder;

// The ECU type an installation is made for, and the adapter it is reached through.
struct InstalledEcu {
  int type = 100;
  int rows = 88;                  // rows "P0".."P<rows - 1>"
  std::string request = "2101";   // every row's request
};

// A small installation in a folder of its own for one ECU type, the window on the manual clock
// and a scripted port with the simulated device behind it; the port name names a terminal, for
// which the scripted port stands in. The window's messages are collected.
class SessionEndToEnd : public ::testing::Test {
 protected:
  SessionEndToEnd() {
    std::string error;
    terminal = kovir::testing::PseudoTerminal::Open(error);
    EXPECT_TRUE(terminal) << error;
  }

  DiagnosticsWindowOptions Install(const InstalledEcu& installed, const std::string& dtcTexts) {
    const std::string rec = kovir::testing::ParameterFile(
        kovir::testing::NumberedParameters(installed.rows, "P", installed.request));
    const std::string type = std::to_string(installed.type);
    home.Write("DATA_ECU/" + type + ".rec", rec);
    home.Write("DATA_ECU/" + type + ".err", dtcTexts);
    // The warning-limit dialog lists the parameters of the first catalogue type when opened.
    if (installed.type != 100) home.Write("DATA_ECU/100.rec", rec);
    std::string setup = "[SETUP]\r\nCOM_NAME=" + terminal->SlavePath() + "\r\n";
    if (installed.type != 100) setup += "TYPE_BLOK=" + type + "\r\n";
    home.Write("ini/setup.ini", setup);
    std::filesystem::copy(std::filesystem::path(KOVIR_SOURCE_BMP), home / "BMP");
    DiagnosticsWindowOptions options;
    options.programFolder = home.Path();
    options.settingsStoreFile = home / "config/registry.ini";
    options.showMessage = [this](const std::string& text) { messages.push_back(text); };
    options.engineClock = &clock;
    options.engineTimers = &clock;
    options.presentationTimers = &clock;
    options.makePort = [this] {
      auto made = std::make_unique<kovir::testing::FakeSerialPort>(clock, clock);
      port = made.get();
      line = std::make_unique<kovir::testing::SimulatedLine>(*made, clock, clock,
                                                             std::move(device));
      return std::unique_ptr<SerialPort>(std::move(made));
    };
    return options;
  }

  // The simulated K-line ECU with these answers besides the built-in ones.
  void Answering(const std::string& script, std::uint8_t address = 0x10) {
    const kovir::testing::EcuScript parsed = kovir::testing::ParseEcuScript(script);
    EXPECT_TRUE(parsed.errors.empty());
    device = kovir::testing::KLineEcu(parsed, address);
  }

  // The clock moves on and the window's events run until `done` holds, at most `limitMs`.
  bool AdvanceUntil(const std::function<bool()>& done, std::uint32_t limitMs = 5000) {
    for (std::uint32_t waited = 0;; waited += 10) {
      QCoreApplication::processEvents();
      if (done()) return true;
      if (waited >= limitMs) return false;
      clock.AdvanceMs(10);
    }
  }

  std::optional<kovir::testing::PseudoTerminal> terminal;
  TempFolder home;
  kovir::testing::ManualClock clock;
  std::unique_ptr<kovir::testing::Device> device = kovir::testing::KLineEcu({});
  kovir::testing::FakeSerialPort* port = nullptr;
  std::unique_ptr<kovir::testing::SimulatedLine> line;
  std::vector<std::string> messages;
};

std::string Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item != nullptr ? item->text().toStdString() : std::string();
}

// The main road as the window shows it: the trouble code in the memo, then the live values of
// the ticked parameters in the list, as a screenshot.
TEST_F(SessionEndToEnd, TroubleCodesAndLiveValuesOfTheJanuaryEcuInTheWindow) {
  std::string block = "61 01";
  for (int k = 2; k < 32; ++k) block += k == 10 ? " 7B" : " 00";
  Answering("18 00 FF 00 = 58 01 03 00 E0\n21 01 = " + block + "\n");
  DiagnosticsWindowOptions options = Install(InstalledEcu{}, "0300 \xcf\xf0\xee\xef\xf3\xf1\xea\xe8\r\n");
  options.decimalSeparator = ',';
  WindowWithProgram form1(options);
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(AdvanceUntil([&] { return form1.Program().Engine().State().NewData == 1; }));
  form1.modeMenu_->Key_ReadErrorsClick();
  const std::string codes = "MSA : 0300 Пропуски\n";
  AdvanceUntil([&] { return form1.troubleCodes_->Memo1->toPlainText().toStdString() == codes; });
  EXPECT_EQ(form1.troubleCodes_->Memo1->toPlainText().toStdString(), codes);

  form1.modeMenu_->Key_ReadParametrsClick();
  AdvanceUntil([&] { return Cell(form1.listView_->StringGrid1, 1, 1) == "83"; });
  ASSERT_GT(form1.listView_->StringGrid1->rowCount(), 1);
  EXPECT_EQ(Cell(form1.listView_->StringGrid1, 0, 0), "Наименование параметра");
  EXPECT_EQ(Cell(form1.listView_->StringGrid1, 1, 0), "P0");
  EXPECT_EQ(Cell(form1.listView_->StringGrid1, 1, 1), "83");
  kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-list.png");
  form1.ToolButton3Click();
  EXPECT_TRUE(AdvanceUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }));
  EXPECT_EQ(form1.StatusPanel2->text().toStdString(), "Остановка связи");
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// No BMP folder: the button says "Старт" and "Стоп", which is all the user needs, and no message
// box comes up.
TEST_F(SessionEndToEnd, WithoutPicturesStartAndStopWorkWithTextButtonsAndNoMessage) {
  DiagnosticsWindowOptions options = Install(InstalledEcu{}, "0100 A\r\n");
  std::filesystem::remove_all(home / "BMP");
  options.showMessage = nullptr;  // the program's own message boxes
  WindowWithProgram form1(options);
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Старт");
  form1.ToolButton3Click();
  ASSERT_TRUE(AdvanceUntil([&] { return form1.Program().Engine().State().NewData == 1; }));
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Стоп");
  form1.ToolButton3Click();
  ASSERT_TRUE(AdvanceUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }));
  EXPECT_EQ(form1.SpeedButton2->text().toStdString(), "Старт");
  ASSERT_TRUE(AdvanceUntil([&] { return !form1.Program().Engine().Stopping(); }));
  EXPECT_FALSE(port->IsOpen());

  int boxes = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    ++boxes;
    ADD_FAILURE() << box->text().toStdString();
    box->close();
  }
  EXPECT_EQ(boxes, 0) << "the missing pictures are no fault to tell";
}

// A recording of the January ECU's live values, saved through the menu as an .apm file, then
// opened as ДАТА1 by the recording analyser: every column holds, sample by sample, what the
// decoder makes of the simulated ECU's answers.
TEST_F(SessionEndToEnd, RecordingOfTheJanuaryEcuOpensInTheRecordingAnalyser) {
  std::string block = "61 01";
  for (int k = 2; k < 32; ++k) {
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02X", (k * 37 + 11) & 0xFF);
    block += byte;
  }
  Answering("21 01 = " + block + "\n");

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

  DiagnosticsWindowOptions options = Install(InstalledEcu{}, "0100 A\r\n");
  const std::filesystem::path saved = home / "session.apm";
  options.chooseSaveFile = [&saved](const SaveDialogSettings&) { return saved; };
  WindowWithProgram form1(options);
  form1.show();
  form1.ToolButton3Click();
  form1.modeMenu_->Key_ReadParametrsClick();
  ASSERT_TRUE(AdvanceUntil([&] {
    return FormatGeneral(form1.Program().Selection().params[0].value, '.') == expected[0];
  })) << "the block decoded";
  form1.N6->trigger();
  ASSERT_TRUE(form1.Program().Recorder().Recording().RecordingActive);
  ASSERT_TRUE(
      AdvanceUntil([&] { return form1.Program().Recorder().Recording().RecordSampleCount >= 8; }, 20000));
  form1.N8->trigger();
  form1.apm1->trigger();
  const std::int64_t samples = form1.Program().Recorder().Recording().RecordSampleCount;
  form1.ToolButton3Click();
  EXPECT_TRUE(AdvanceUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }));
  // The simulated ECU answers block 01 only: the rows of block 03 are never given, which the
  // user is told once; their columns hold the start's 0.
  EXPECT_EQ(messages, std::vector<std::string>{"ЭБУ не передает параметры: P75, P76, P77, P78, "
                                               "P79, P80, P81, P82, P83, P84, P85, P86, P87"});
  ASSERT_EQ(std::filesystem::file_size(saved), static_cast<std::uintmax_t>(samples) * 89 * 48);
  // The first sample waited for block 03 to be known as not given: its time is the tick it was
  // taken on, and the samples after it follow tick by tick.
  const long double firstTime =
      static_cast<long double>(form1.Program().Recorder().Recording().SampleTick(0)) * 0.25L;

  TempFolder analyserHome;  // no modul.set: no derived columns
  std::vector<std::string> analyserMessages;
  recording_analyser::RecordingAnalyserWindowOptions analyserOptions;
  analyserOptions.programFolder = analyserHome.Path();
  analyserOptions.openDialog = [&saved](QWidget*) { return saved.string(); };
  analyserOptions.showMessage = [&analyserMessages](const std::string& text) {
    analyserMessages.push_back(text);
  };
  recording_analyser::RecordingAnalyserWindow analyser(analyserOptions);
  analyser.Button1Click();
  EXPECT_TRUE(analyserMessages.empty()) << analyserMessages.front();
  for (QComboBox* list :
       {analyser.SixLines().ComboBox1, analyser.SixLines().ComboBox2,
        analyser.SixLines().ComboBox3, analyser.SixLines().ComboBox4,
        analyser.SixLines().ComboBox5, analyser.SixLines().ComboBox6, analyser.YOfX().ComboBox7,
        analyser.YOfX().ComboBox8, analyser.YOfX().ComboBox9, analyser.YOfX().ComboBox10,
        analyser.Extended().ComboBox11, analyser.Extended().ComboBox15, analyser.Offset().CB4_1,
        analyser.Offset().CB4_2, analyser.Offset().CB4_3, analyser.CB_Lim_1}) {
    EXPECT_EQ(list->count(), 89) << list->objectName().toStdString();
  }
  EXPECT_EQ(analyser.YOfX().ComboBox7->itemText(0).toStdString(), "ALL_TIME");
  EXPECT_EQ(analyser.YOfX().ComboBox7->itemText(1).toStdString(),
            "Температура охлаждающей жидкости, °С");
  const auto& data = analyser.Loader().Data1();
  ASSERT_EQ(data.LastRow(), samples - 1);
  for (std::int32_t r = 0; r <= data.LastRow(); ++r) {
    EXPECT_EQ(data.table.Value(static_cast<std::size_t>(r), 0), firstTime + r * 0.25L) << "row " << r;
    for (std::size_t column = 1; column <= 88; ++column) {
      EXPECT_EQ(FormatGeneral(data.table.Value(static_cast<std::size_t>(r), column), '.'),
                expected[column - 1])
          << "row " << r << " column " << column;
    }
  }
}

// The wheel size of the ABS unit 161: read into the value box, written, and the confirmation
// in the status label until the label's 10 s timer clears it.
TEST_F(SessionEndToEnd, WheelSizeIsReadAndWrittenAndTheConfirmationIsCleared) {
  std::string block = "61 01 40";
  for (int k = 3; k < 20; ++k) block += " 00";
  // 1750 is written as Round((1750 - 1700) * 254 / 200) = 64 = 0x40.
  Answering("21 01 = " + block + "\n3B 01 40 = 7B 01\n", 0x22);
  DiagnosticsWindowOptions options = Install(InstalledEcu{.type = 161, .rows = 17, .request = "2101"}, "");
  options.decimalSeparator = ',';
  WindowWithProgram form1(options);
  form1.show();
  form1.ToolButton3Click();
  ASSERT_TRUE(AdvanceUntil([&] { return form1.Program().Engine().State().NewData == 1; }));
  form1.modeMenu_->Key_DopModeClick();
  form1.configuration_->ComboBox3->setCurrentIndex(0);
  emit form1.configuration_->ComboBox3->activated(0);
  ASSERT_EQ(form1.configuration_->ComboBox3->currentText().toStdString(), "Размер колес");

  form1.configuration_->btn_get_valueClick();
  const std::string read = "1750,3937007874";  // 64 * 200 / 254 + 1700
  EXPECT_TRUE(AdvanceUntil([&] { return form1.configuration_->Edit1->text().toStdString() == read; }))
      << form1.configuration_->Edit1->text().toStdString();

  form1.configuration_->Edit1->setText("1750");
  form1.configuration_->btn_set_valueClick();
  ASSERT_TRUE(AdvanceUntil(
      [&] { return form1.configuration_->Label34->text().toStdString() == "Значение установлено"; }));
  EXPECT_TRUE(form1.configuration_->Timer12().Enabled());
  EXPECT_TRUE(AdvanceUntil([&] { return form1.configuration_->Label34->text().isEmpty(); }, 20000))
      << "cleared within the timer's 10 s";
  EXPECT_TRUE(form1.configuration_->Timer12().Enabled()) << "the timer is never stopped";
  form1.ToolButton3Click();
  EXPECT_TRUE(AdvanceUntil([&] { return form1.Program().Engine().State().LinkActive == 0; }));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace kovir::diagnostics
