// The analysis view of the main window: the grid it lays out for the loaded ECU type, the
// samples the presentation cycle feeds it and its keys.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <utility>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/window_test_options.h"
#include "diagnostics/views/analysis_catalogue.h"
#include "platform/cp1251.h"
#include "testing/event_wait.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_tidiness.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ProcessEventsUntil;
using kovir::testing::ParameterFile;
using kovir::testing::ParameterFileRow;
using kovir::testing::ToleranceLimitFile;
using kovir::testing::TempFolder;


ParameterFileRow Parameter(const std::string& name, const std::string& code) {
  return {.name = name, .displayKind = 0, .code = code, .unit = "", .max = 0, .min = 0,
          .request = "2101"};
}

// The January ECU (type 100) with one parameter per analysis code, then three without a code.
// The codes the tests give values lie where the January's block 01 writes them: the coolant
// (TOG) at row 0, b10 - 40; the battery (UBAT) at row 10, b20 * 0,05 + 5,2; the idle flag
// (PRIZHH) at row 21, bit 0x10 of b2.
class DiagnosticsAnalysisView : public ::testing::Test {
 protected:
  DiagnosticsAnalysisView() {
    std::filesystem::create_directories(home / "ini");
    std::vector<ParameterFileRow> rows;
    for (std::string_view code : AnalysisSourceCodes) {
      rows.push_back(Parameter("P_" + std::string(code), std::string(code)));
    }
    std::swap(rows[RowOf("UBAT")], rows[10]);
    for (int r = 0; r < 3; ++r) rows.push_back(Parameter("Free" + std::to_string(r), ""));
    home.Write("DATA_ECU/100.rec", ParameterFile(rows));
    home.Write("DATA_ECU/100.err", "0100 A\r\n");
    home.Write("DATA_ECU/100.dop", ToleranceLimitFile({{"UBAT", 12.5L, 14.5L}}));
  }

  DiagnosticsWindowOptions Options() {
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    options.chooseSaveFile = RecordedSaveDialog(dialogs, chosenFile);
    session.Attach(options, SimulatedEcuSession::ViewTimers::EventLoop);
    return options;
  }

  static std::size_t RowOf(std::string_view code) {
    for (std::size_t r = 0; r < AnalysisSourceCodes.size(); ++r) {
      if (AnalysisSourceCodes[r] == code) return r;
    }
    return 0;
  }
  // The ECU answers `block` from now on, and the session runs until the program has decoded it.
  bool Answer(const JanuaryBlock01& block) {
    answering = block;
    return session.AnswerUntilDecoded(block);
  }
  // A sample of the running view, ticked directly after an answer of the ECU: a sample takes
  // only values read since the one before.
  void AnsweredSample(DiagnosticsWindow& form) {
    ASSERT_TRUE(session.AnswerUntilDecoded(answering));
    form.Timer4Timer();
  }
  // A warm engine: TOG 90.
  static JanuaryBlock01 Warm() { return JanuaryBlock01().Byte(10, 130); }
  static std::string Cell(const DiagnosticsWindow& form, int row, int column) {
    const QTableWidgetItem* item = form.analysisView_->StringGrid_HH_New->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
  }
  static std::string Status(const DiagnosticsWindow& form) {
    return form.analysisView_->Label_Dop_Status_HH_New->text().toStdString();
  }

  // Samples of the running view, ticked directly, each after an answer (the timer may add its
  // own between them while the window's events run; while an answer comes in, they wait).
  void RunSamples(DiagnosticsWindow& form, int count) {
    for (int i = 0; i < count; ++i) AnsweredSample(form);
  }

  TempFolder home;
  SimulatedEcuSession session{home};  // answers "21 01"; its first answer before any view
  std::vector<std::string> messages;
  std::vector<std::string> dialogs;
  std::filesystem::path chosenFile;
  JanuaryBlock01 answering;  // what the ECU answers "21 01" with
};

TEST_F(DiagnosticsAnalysisView, GridShowsEveryBoundStatisticWithItsLimits) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ASSERT_GE(form1.Program().Selection().paramCount, 25);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(form1.analysisView_->StringGrid_HH_New->rowCount(), 222);
  EXPECT_EQ(Cell(form1, 0, 3), "Мах");
  EXPECT_EQ(Cell(form1, 2, 0), "Напряжение в бортовой сети, В");
  EXPECT_EQ(Cell(form1, 2, 2), "12,5");
  EXPECT_EQ(Cell(form1, 2, 3), "14,5");
  EXPECT_EQ(Cell(form1, 1, 2), "---");
  EXPECT_FALSE(form1.analysisView_->KeyReport->isEnabled());
  EXPECT_TRUE(form1.analysisView_->CB_WriteAnaliz->isChecked());
  EXPECT_TRUE(form1.analysisView_->Memo4->isHidden());
}

TEST_F(DiagnosticsAnalysisView, OpeningTheViewPollsTheAnalysedParametersOnly) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.parameterChoice_->Key_DopuskiClick();
  EXPECT_FALSE(form1.analysisView_->isHidden());
  EXPECT_FALSE(form1.parameterPanel_->isHidden());
  EXPECT_TRUE(form1.listView_->isHidden());
  EXPECT_TRUE(form1.modeMenu_->isHidden());
  const std::int32_t count = form1.Program().Selection().paramCount;
  for (int r = 0; r < count; ++r) {
    const TRecord& row = form1.Program().Selection().params[static_cast<std::size_t>(r)];
    // Each of the analysis codes is also the key of an analysis row.
    const bool analysed = row.code.empty() || RowOf(row.code) < AnalysisSourceCodes.size();
    EXPECT_EQ(row.selected, analysed) << r;
    EXPECT_EQ(form1.parameterChoice_->CheckListBox1->item(r)->checkState() == Qt::Checked, analysed) << r;
  }
  EXPECT_FALSE(std::filesystem::exists(home / "ini/paramon.ini"))
      << "the analysis selection is not stored";
}

TEST_F(DiagnosticsAnalysisView, SamplesShowIdlingWarmUpAndEnableTheReport) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.show();
  form1.parameterChoice_->Key_DopuskiClick();
  ASSERT_TRUE(Answer(JanuaryBlock01().Byte(10, 100)));  // TOG 60
  ASSERT_TRUE(ProcessEventsUntil([&] { return Status(form1) == "Двигатель не прогрет"; }));
  EXPECT_NE(form1.analysisView_->Label_Dop_Status_HH_New->styleSheet().indexOf("red"), -1);
  const JanuaryBlock01 warm = Warm().Byte(20, 166);  // UBAT 13,5
  ASSERT_TRUE(Answer(warm));
  ASSERT_TRUE(ProcessEventsUntil([&] { return Status(form1) == "Двигатель не на холостом ходу"; }));
  ASSERT_TRUE(ProcessEventsUntil([&] { return Cell(form1, 2, 1) == "13,5"; }));
  EXPECT_EQ(Cell(form1, 2, 4), "Да");
  EXPECT_EQ(Cell(form1, 1, 4), "-- -- --");

  // The ticks themselves, without waiting a minute: the idle flag set on every sample, each
  // sample counting the ticks it stands for (one at least), idling from the sample that has had
  // the flag for 20 ticks (5 s), "ОТЧЕТ" from more than 240 ticks (60 s) of warm idling.
  ASSERT_TRUE(Answer(JanuaryBlock01(warm).Byte(2, 0x10)));  // PRIZHH
  const ToleranceAnalysis& analysis = form1.Program().Analysis().Analysis();
  for (int sample = 0; analysis.IdleActive == 0; ++sample) {
    ASSERT_LT(sample, 20) << "idling after 20 samples, 20 ticks at least";
    EXPECT_EQ(Status(form1), "Двигатель не на холостом ходу");
    AnsweredSample(form1);
  }
  EXPECT_EQ(analysis.IdleConfirmCount, 20);
  EXPECT_EQ(Status(form1), "Двигатель на холостом ходу");
  while (analysis.WarmIdleSampleCount <= 240) {
    EXPECT_FALSE(form1.analysisView_->KeyReport->isEnabled());
    AnsweredSample(form1);
  }
  EXPECT_TRUE(form1.analysisView_->KeyReport->isEnabled());

  // The reset waits for the next sample while the timer runs, then starts afresh from it.
  ASSERT_TRUE(form1.Program().PresentationTimer().Enabled());
  form1.analysisView_->SpeedButton1Click();
  EXPECT_TRUE(form1.analysisView_->KeyReport->isEnabled());
  AnsweredSample(form1);
  EXPECT_FALSE(form1.analysisView_->KeyReport->isEnabled());
  EXPECT_EQ(form1.Program().Analysis().Analysis().TotalSampleCount, 1);
  EXPECT_EQ(Status(form1), "Двигатель не на холостом ходу");
}

// At the smallest window size the value, limit and verdict columns hold their widest texts in
// the grid's bold 19-pixel type ("Значение", "Норма", "-- -- --"); the captions take the rest of
// the grid, and one too long for it shows whole as its hint.
TEST_F(DiagnosticsAnalysisView, ColumnsHoldTheirTextsAndALongCaptionShowsAsItsHint) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.show();
  form1.resize(1024, 768);
  ASSERT_TRUE(ProcessEventsUntil([&] { return form1.size() == QSize(1024, 768); }));
  form1.parameterChoice_->Key_DopuskiClick();
  ASSERT_TRUE(Answer(Warm()));
  RunSamples(form1, 2);
  const QTableWidget* grid = form1.analysisView_->StringGrid_HH_New;
  ASSERT_TRUE(ProcessEventsUntil([&] { return grid->isVisible(); }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(Cell(form1, 0, 1), "Значение");
  EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(*form1.analysisView_)), "");
  int widths = grid->columnWidth(0);
  for (int column = 1; column < 5; ++column) {
    EXPECT_GE(grid->columnWidth(column), 70) << column;
    widths += grid->columnWidth(column);
  }
  EXPECT_EQ(widths, grid->viewport()->width()) << "the captions take what the other columns leave";
  const auto hintOf = [&](const char* caption) {
    const QList<QTableWidgetItem*> found = grid->findItems(QString::fromUtf8(caption), Qt::MatchExactly);
    return found.size() == 1 ? found.front()->toolTip().toStdString() : std::string("not one row");
  };
  EXPECT_EQ(hintOf("Напряжение на датчике кислорода после нейтрализатора (ДК2), В"),
            "Напряжение на датчике кислорода после нейтрализатора (ДК2), В");
  EXPECT_EQ(hintOf("Нагрузка на двигатель, %"), "") << "a caption that fits needs no hint";
}

TEST_F(DiagnosticsAnalysisView, ReadingParametersHidesTheReport) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.analysisView_->Memo4->show();
  form1.modeMenu_->Key_ReadParametrsClick();
  EXPECT_TRUE(form1.analysisView_->Memo4->isHidden());
}

TEST_F(DiagnosticsAnalysisView, SaveCopiesTheWorkingFileAndReplacesAnEarlierCopy) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.parameterChoice_->Key_DopuskiClick();
  ASSERT_TRUE(Answer(Warm()));
  RunSamples(form1, 2);
  chosenFile = home / "saved.akd";
  form1.KeySaveAnalizClick();
  EXPECT_EQ(dialogs.back(), "SaveDialog3|Analiz Files (*.akd)|akd");
  const std::string first = TempFolder::Read(chosenFile);
  // The first sample after opening the view went with the deferred reset.
  EXPECT_EQ(first.size(), 1104u);
  EXPECT_EQ(first, TempFolder::Read(home / "rec_anz.tmp"));
  RunSamples(form1, 3);
  form1.KeySaveAnalizClick();
  EXPECT_EQ(TempFolder::Read(chosenFile), TempFolder::Read(home / "rec_anz.tmp"));
  EXPECT_GT(TempFolder::Read(chosenFile).size(), first.size());
  EXPECT_TRUE(messages.empty());
}

TEST_F(DiagnosticsAnalysisView, SaveWithoutAnySampleSaysItFailedAndKeepsTheTarget) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.parameterChoice_->Key_DopuskiClick();
  chosenFile = home.Write("saved.akd", "an earlier analysis");
  form1.KeySaveAnalizClick();
  ASSERT_EQ(messages.size(), 1u);
  // The reason and the file it concerns: no sample has made the working file yet.
  EXPECT_EQ(messages[0], "Неудача!\nФайл не найден\n" + (home / "rec_anz.tmp").string());
  EXPECT_EQ(TempFolder::Read(chosenFile), "an earlier analysis");
  chosenFile.clear();  // cancelled: nothing happens
  form1.KeySaveAnalizClick();
  EXPECT_EQ(messages.size(), 1u);
}

// A save onto a full file system: "Неудача!", then the reason and the path.
TEST_F(DiagnosticsAnalysisView, SaveOntoAFullDiskNamesTheReasonAndThePath) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  form1.parameterChoice_->Key_DopuskiClick();
  RunSamples(form1, 3);
  ASSERT_GT(std::filesystem::file_size(home / "rec_anz.tmp"), 0u);
  chosenFile = "/dev/full";
  form1.KeySaveAnalizClick();
  EXPECT_EQ(messages, std::vector<std::string>{"Неудача!\nДиск заполнен\n/dev/full"});
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(DiagnosticsAnalysisView, OpeningTheViewDeletesTheWorkingFile) {
  home.Write("rec_anz.tmp", "left from the last run");
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  EXPECT_TRUE(std::filesystem::exists(home / "rec_anz.tmp"));
  form1.parameterChoice_->Key_DopuskiClick();
  EXPECT_FALSE(std::filesystem::exists(home / "rec_anz.tmp"));
}

TEST_F(DiagnosticsAnalysisView, GridExportWritesOneLinePerDataRow) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.parameterChoice_->Key_DopuskiClick();
  ASSERT_TRUE(Answer(Warm()));
  RunSamples(form1, 1);
  chosenFile = home / "grid.txt";
  form1.SpeedButton3Click();
  EXPECT_EQ(dialogs.back(), "SaveDialog2|Text Files (*.txt)|");
  const std::string text = TempFolder::Read(chosenFile);
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 221u);
  EXPECT_EQ(Cp1251ToUtf8(text.substr(0, text.find("\r\n"))),
            Cell(form1, 1, 0) + ";" + Cell(form1, 1, 1) + ";---;---;-- -- --;");
}

TEST_F(DiagnosticsAnalysisView, ReportShowsAndHidesAFreshSnapshot) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.parameterChoice_->Key_DopuskiClick();
  ASSERT_TRUE(Answer(Warm()));
  RunSamples(form1, 1);
  form1.analysisView_->KeyReportClick();
  EXPECT_FALSE(form1.analysisView_->Memo4->isHidden());
  EXPECT_TRUE(form1.analysisView_->StringGrid_HH_New->isHidden());
  const QStringList lines = form1.analysisView_->Memo4->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 221 + 2);
  EXPECT_EQ(lines[221].toStdString(), "--- Анализ данных ---");
  EXPECT_EQ(lines[0].toStdString(), Cell(form1, 1, 0) + ";90;---;---;-- -- --;");
  form1.analysisView_->KeyReportClick();
  EXPECT_TRUE(form1.analysisView_->Memo4->isHidden());
  EXPECT_FALSE(form1.analysisView_->StringGrid_HH_New->isHidden());
  ASSERT_TRUE(Answer(Warm().Byte(10, 131)));  // TOG 91
  RunSamples(form1, 1);
  form1.analysisView_->KeyReportClick();
  EXPECT_EQ(form1.analysisView_->Memo4->toPlainText().split('\n')[0].toStdString(),
            Cell(form1, 1, 0) + ";91;---;---;-- -- --;");
}

TEST_F(DiagnosticsAnalysisView, WorkingFileThatCannotBeWrittenIsToldOnceAndRecordingStops) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  form1.parameterChoice_->Key_DopuskiClick();
  std::filesystem::create_directories(home / "rec_anz.tmp");  // stands in for a locked file
  ASSERT_TRUE(Answer(Warm()));
  RunSamples(form1, 4);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("rec_anz.tmp"), std::string::npos);
  EXPECT_FALSE(form1.analysisView_->CB_WriteAnaliz->isChecked());
  EXPECT_EQ(Status(form1), "Двигатель не на холостом ходу");
  EXPECT_GE(form1.Program().Analysis().Analysis().TotalSampleCount, 4);
}

}  // namespace
}  // namespace kovir::diagnostics
