// The "Запись параметров" menu of the main window: starting, sampling, stopping and saving a
// recording during a session with the simulated ECU, with the presentation cycle ticked
// directly.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/window_test_options.h"
#include "platform/cp1251.h"
#include "platform/number_format.h"
#include "testing/dialog_language.h"
#include "testing/file_size_limit.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ApmRecord;
using kovir::testing::ApmRecords;
using kovir::testing::ApmRecordSize;
using kovir::testing::NumberedParameters;
using kovir::testing::ParameterFile;
using kovir::testing::TempFolder;

QTreeWidgetItem* TreeItemOfType(QTreeWidgetItem* item, int type) {
  if (item->data(0, Qt::UserRole).toInt() == type) return item;
  for (int i = 0; i < item->childCount(); ++i) {
    if (QTreeWidgetItem* found = TreeItemOfType(item->child(i), type)) return found;
  }
  return nullptr;
}

// ECU types 100 (88 rows "P0".."P87") and 103 (45 rows "Q0".."Q44") installed, type 100 loaded.
// Every row is ticked; the simulated ECU's block 01 writes rows 0..73 and no answer the others,
// which the user is told once, at the recording's first sample (TakeNotGiven).
class DiagnosticsRecording : public ::testing::Test {
 protected:
  DiagnosticsRecording() {
    for (const auto& [type, prefix, rows] : {std::tuple{100, "P", 88}, std::tuple{103, "Q", 45}}) {
      home.Write("DATA_ECU/" + std::to_string(type) + ".rec",
                 ParameterFile(NumberedParameters(rows, prefix, "2101")));
      home.Write("DATA_ECU/" + std::to_string(type) + ".err", "0100 A\r\n");
    }
  }

  DiagnosticsWindowOptions Options() {
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    options.chooseSaveFile = RecordedSaveDialog(dialogs, chosenFile);
    // The presentation cycle ticks only when a test ticks it.
    session.Attach(options, SimulatedEcuSession::ViewTimers::TestTicks);
    return options;
  }

  // Ticks of the presentation cycle after the session's first answer, each after an answer of
  // the ECU (`block`): a sample takes only values read since the one before.
  void Tick(DiagnosticsWindow& form, int count) {
    for (int i = 0; i < count; ++i) {
      if (form.Program().Engine().State().LinkActive == 1) {
        ASSERT_TRUE(session.AnswerUntilDecoded(block));
      }
      form.Timer4Timer();
    }
  }
  void SelectType(DiagnosticsWindow& form, int type) {
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < form.TreeView1->topLevelItemCount() && item == nullptr; ++i) {
      item = TreeItemOfType(form.TreeView1->topLevelItem(i), type);
    }
    ASSERT_NE(item, nullptr);
    form.TreeView1->setCurrentItem(item);
    form.SelectEBUClick();
    ASSERT_EQ(form.Program().Selection().ecuType, type);
  }
  // A recording started once the session has read its rows, with `samples` samples taken (and
  // the message of its first sample).
  void RecordSamples(DiagnosticsWindow& form, int samples) {
    ASSERT_TRUE(session.StartUntilRowsRead(form));
    form.N6Click();
    Tick(form, samples);
    TakeNotGiven();
  }
  std::filesystem::path TextFile() const { return home / "record.tmp"; }
  // The one message of the recording's first sample: rows 74..87 are not given.
  void TakeNotGiven() {
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "ЭБУ не передает параметры: P74, P75, P76, P77, P78, P79, P80, "
                                "P81, P82, P83, P84, P85, P86, P87");
    messages.erase(messages.begin());
  }
  // Both saves of a recording without a sample: each says so before any file dialog opens, and
  // neither writes a file.
  void ExpectBothSavesTellNoSample(DiagnosticsWindow& form1) {
    chosenFile = home / "saved.txt";
    form1.N9Click();
    chosenFile = home / "saved.apm";
    form1.apm1Click();
    EXPECT_TRUE(dialogs.empty()) << dialogs.front();
    EXPECT_EQ(messages, (std::vector<std::string>{"Неудача!\nВ записи нет ни одного отсчета",
                                                  "В записи нет ни одного отсчета"}));
    EXPECT_FALSE(std::filesystem::exists(home / "saved.txt"));
    EXPECT_FALSE(std::filesystem::exists(home / "saved.apm"));
  }

  TempFolder home;
  SimulatedEcuSession session{home};  // answers "21 01"; outlives every test's window
  std::vector<std::string> messages;
  std::vector<std::string> dialogs;
  std::filesystem::path chosenFile;
  JanuaryBlock01 block;  // what the ECU answers "21 01" with
};

TEST_F(DiagnosticsRecording, MenuHoldsTheFourCommandsInOrder) {
  WindowWithProgram form1(Options());
  QMenu* menu = nullptr;
  for (QAction* action : form1.menuBar()->actions()) {
    if (action->text().toStdString() == "Запись параметров") menu = action->menu();
  }
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> items;
  for (QAction* action : menu->actions()) items.push_back(action->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"Начать запись", "Остановить запись",
                                             "Сохранить запись",
                                             "Сохранить запись в формате (*.apm)"}));
  // It follows "Допуски" in the menu bar.
  std::vector<std::string> titles;
  for (QAction* action : form1.menuBar()->actions()) titles.push_back(action->text().toStdString());
  const auto limits = std::find(titles.begin(), titles.end(), "Допуски");
  ASSERT_NE(limits, titles.end());
  ASSERT_NE(limits + 1, titles.end());
  EXPECT_EQ(*(limits + 1), "Запись параметров");
}

TEST_F(DiagnosticsRecording, StartBeforeTheFirstAnswerStartsNothingAndSaysWhy) {
  WindowWithProgram form1(Options());
  form1.N6->trigger();
  EXPECT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_FALSE(std::filesystem::exists(TextFile()));
  EXPECT_TRUE(form1.StatusPanel3->text().isEmpty());
  EXPECT_TRUE(form1.parameterChoice_->CheckListBox1->isEnabled());
  EXPECT_EQ(messages, std::vector<std::string>{RecordingNoSessionText});
  form1.Timer4Timer();
  EXPECT_EQ(form1.Program().Recorder().Recording().RecordSampleCount, 0);
  // There is nothing to save then, and the saves say why and write nothing.
  chosenFile = home / "saved.txt";
  form1.N9Click();
  EXPECT_EQ(messages.back(), "Неудача!\nЗапись еще не сделана");
  EXPECT_FALSE(std::filesystem::exists(chosenFile));
  chosenFile = home / "saved.apm";
  form1.apm1Click();
  EXPECT_EQ(messages.back(), RecordingNotMadeText);
  EXPECT_FALSE(std::filesystem::exists(chosenFile));
}

TEST_F(DiagnosticsRecording, StartLocksTheTicksEachTickSamplesAndStopUnlocks) {
  WindowWithProgram form1(Options());
  form1.modeMenu_->Key_ReadParametrsClick();
  form1.parameterChoice_->Key_UnSelectAllClick();
  form1.parameterChoice_->CheckListBox1->item(13)->setCheckState(Qt::Checked);
  form1.parameterChoice_->CheckListBox1Click();
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  // Row 13 is the word at 24 (low byte first) * 0,1: 0,1, which a float holds only nearly.
  block = JanuaryBlock01().WordLowFirst(24, 1);
  ASSERT_TRUE(session.AnswerUntilDecoded(block));
  form1.N6Click();
  EXPECT_TRUE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_EQ(form1.StatusPanel3->text().toStdString(), "Запись");
  EXPECT_FALSE(form1.parameterChoice_->CheckListBox1->isEnabled());
  EXPECT_FALSE(form1.parameterChoice_->Key_SelectAll->isEnabled());
  EXPECT_FALSE(form1.parameterChoice_->Key_UnSelectAll->isEnabled());
  Tick(form1, 2);
  EXPECT_EQ(form1.Program().Recorder().Recording().RecordSampleCount, 2);
  form1.N8Click();
  Tick(form1, 2);
  EXPECT_EQ(form1.Program().Recorder().Recording().RecordSampleCount, 2) << "no sample after the stop";
  EXPECT_TRUE(form1.StatusPanel3->text().isEmpty());
  EXPECT_TRUE(form1.parameterChoice_->CheckListBox1->isEnabled());
  EXPECT_TRUE(form1.parameterChoice_->Key_SelectAll->isEnabled());
  EXPECT_TRUE(form1.parameterChoice_->Key_UnSelectAll->isEnabled());
  // Each sample's time is the tick it was taken on, an answer of the ECU after the one before.
  const ParameterRecording& recording = form1.Program().Recorder().Recording();
  const auto time = [&](std::int64_t sample) {
    return FormatGeneral(static_cast<long double>(recording.SampleTick(sample)) * 0.25L, ',');
  };
  EXPECT_LT(recording.SampleTick(0), recording.SampleTick(1));
  EXPECT_EQ(TempFolder::Read(TextFile()),
            Utf8ToCp1251("Время;P13;\r\n" + time(0) + ";0,100000001490116;\r\n" + time(1) +
                         ";0,100000001490116;\r\n"));
  EXPECT_TRUE(messages.empty());
}

// A recording stopped before its first sample: both saves say there is nothing to save before
// any file dialog opens.
TEST_F(DiagnosticsRecording, SaveWithoutASampleSaysSoBeforeTheFileDialog) {
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  form1.N6Click();
  form1.N8Click();
  ASSERT_EQ(form1.Program().Recorder().Recording().RecordSampleCount, 0);
  ExpectBothSavesTellNoSample(form1);
}

// The save dialog asks before it returns the name of an existing file (the dialog's own test is
// in file_dialog_language_test): a name it returns that is taken is one the user agreed to
// replace, and both saves then replace that file.
TEST_F(DiagnosticsRecording, TextAndApmSavesReplaceAFileTheUserAgreedToReplace) {
  WindowWithProgram form1(Options());
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 3));

  chosenFile = home.Write("old.txt", "the mechanic's notes");
  form1.N9Click();
  EXPECT_EQ(messages, std::vector<std::string>{"Файл успешно записан!"});
  EXPECT_EQ(TempFolder::Read(chosenFile), TempFolder::Read(TextFile()));
  chosenFile = home / "new.txt";
  form1.N9Click();
  EXPECT_EQ(messages.back(), "Файл успешно записан!");
  EXPECT_EQ(TempFolder::Read(chosenFile), TempFolder::Read(TextFile()));

  chosenFile = home.Write("old.apm", "an older recording");
  form1.apm1Click();
  EXPECT_EQ(std::filesystem::file_size(chosenFile), 3 * 89 * ApmRecordSize());
  EXPECT_EQ(ApmRecords(chosenFile)[89].key, "KD100-000");
  EXPECT_EQ(ApmRecords(chosenFile)[89].value,
            static_cast<long double>(form1.Program().Recorder().Recording().SampleTick(1)) * 0.25L);
  EXPECT_EQ(messages.size(), 2u);

  // A cancelled dialog does nothing.
  chosenFile.clear();
  form1.N9Click();
  form1.apm1Click();
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(dialogs, (std::vector<std::string>{
                         "SaveDialog1|Text Files (*.txt)|", "SaveDialog1|Text Files (*.txt)|",
                         "SaveDialog4|Files APM (*.apm)|apm", "SaveDialog1|Text Files (*.txt)|",
                         "SaveDialog4|Files APM (*.apm)|apm"}));
}

// A save onto a full file system names the reason and the path.
TEST_F(DiagnosticsRecording, SavesOntoAFullDiskNameTheReasonAndThePath) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WindowWithProgram form1(Options());
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 3));
  chosenFile = "/dev/full";
  form1.apm1Click();
  form1.N9Click();
  EXPECT_EQ(messages, (std::vector<std::string>{"Диск заполнен\n/dev/full",
                                                "Неудача!\nДиск заполнен\n/dev/full"}));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// The disk fills in the middle of a sample's line: the recording ends with one box that names the
// reason and record.tmp and says the recording stopped and what it took can be saved; the file
// ends on its last whole line, and "Сохранить запись" saves exactly those lines, so its success
// is no success over a torn line.
TEST_F(DiagnosticsRecording, FullDiskEndsTheRecordingOnAWholeLineAndTheSaveHoldsOnlyWholeLines) {
  WindowWithProgram form1(Options());
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 2));
  const std::string before = TempFolder::Read(TextFile());
  // The answer the sample takes comes in before the disk is full: the exchange log's line too.
  ASSERT_TRUE(session.AnswerUntilDecoded(block));
  {
    const kovir::testing::FileSizeLimit fullDisk(before.size() + 30);
    form1.Timer4Timer();
  }
  ASSERT_EQ(messages.size(), 1u);
  // The limit stands in for the disk: its reason is the file size's (EFBIG), then the path.
  EXPECT_NE(messages[0].find("\n" + TextFile().string()), std::string::npos) << messages[0];
  EXPECT_TRUE(messages[0].ends_with("\n" + TextFile().string() + "\n" +
                                    "Запись остановлена: не удалось записать в файл. Записанное "
                                    "можно сохранить"))
      << messages[0];
  EXPECT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_TRUE(form1.StatusPanel3->text().isEmpty());
  EXPECT_EQ(TempFolder::Read(TextFile()), before);
  Tick(form1, 2);
  EXPECT_EQ(messages.size(), 1u) << "told once";

  chosenFile = home / "saved.txt";
  form1.N9Click();
  EXPECT_EQ(messages.back(), "Файл успешно записан!");
  EXPECT_EQ(TempFolder::Read(chosenFile), before);
}

// A disk that is full (record.tmp leads to /dev/full from the third sample on): one box names the
// reason and record.tmp, then says the recording stopped and what it took can be saved, as the
// adapter's loss is told.
TEST_F(DiagnosticsRecording, FullDiskIsToldInOneBoxThatSaysTheRecordingStopped) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WindowWithProgram form1(Options());
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 2));
  const std::string before = TempFolder::Read(TextFile());
  std::filesystem::remove(TextFile());
  std::filesystem::create_symlink("/dev/full", TextFile());
  Tick(form1, 1);
  EXPECT_EQ(messages, std::vector<std::string>{"Диск заполнен\n" + TextFile().string() +
                                               "\nЗапись остановлена: не удалось записать в "
                                               "файл. Записанное можно сохранить"});
  EXPECT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_TRUE(form1.StatusPanel3->text().isEmpty());
  // What record.tmp took is there to be saved, and no more.
  std::filesystem::remove(TextFile());
  home.Write("record.tmp", before);
  chosenFile = home / "kept.apm";
  form1.apm1Click();
  EXPECT_EQ(std::filesystem::file_size(chosenFile), 2 * 89 * ApmRecordSize());
  EXPECT_EQ(messages.size(), 1u);
}

// The lines of a record.tmp after its header, each as its fields.
std::vector<std::vector<std::string>> RecordTmpSamples(const std::string& text) {
  std::vector<std::vector<std::string>> samples;
  std::size_t at = text.find("\r\n");
  if (at == std::string::npos) return samples;
  for (std::size_t end = text.find("\r\n", at + 2); end != std::string::npos;
       at = end, end = text.find("\r\n", at + 2)) {
    std::vector<std::string> fields;
    const std::string line = text.substr(at + 2, end - at - 2);
    for (std::size_t from = 0, semicolon = line.find(';'); semicolon != std::string::npos;
         from = semicolon + 1, semicolon = line.find(';', from)) {
      fields.push_back(line.substr(from, semicolon - from));
    }
    samples.push_back(std::move(fields));
  }
  return samples;
}

// The disk fills in the middle of a sample's line: the .apm file saved afterwards holds exactly
// the samples whose lines record.tmp holds, sample by sample the same time and the same values.
TEST_F(DiagnosticsRecording, FullDiskLeavesTheApmWithTheSamplesRecordTmpHolds) {
  WindowWithProgram form1(Options());
  block = JanuaryBlock01().Byte(10, 0x7B).WordLowFirst(24, 137);
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 3));
  const std::string before = TempFolder::Read(TextFile());
  // The answer the sample takes comes in before the disk is full: the exchange log's line too.
  block = JanuaryBlock01().Byte(10, 0x7C).WordLowFirst(24, 138);
  ASSERT_TRUE(session.AnswerUntilDecoded(block));
  {
    const kovir::testing::FileSizeLimit fullDisk(before.size() + 30);
    form1.Timer4Timer();
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].ends_with(RecordingEndedByTheFileText)) << messages[0];
  ASSERT_EQ(TempFolder::Read(TextFile()), before);

  chosenFile = home / "kept.apm";
  form1.apm1Click();
  const std::vector<std::vector<std::string>> lines = RecordTmpSamples(Cp1251ToUtf8(before));
  const std::vector<ApmRecord> records = ApmRecords(chosenFile);
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(records.size(), lines.size() * 89) << "the time and 88 parameters per sample";
  for (std::size_t s = 0; s < lines.size(); ++s) {
    SCOPED_TRACE("sample " + std::to_string(s));
    ASSERT_EQ(lines[s].size(), 89u) << "every row is ticked";
    for (std::size_t column = 0; column < 89; ++column) {
      EXPECT_EQ(FormatGeneral(records[s * 89 + column].value, ','), lines[s][column])
          << records[s * 89 + column].key;
    }
  }
  EXPECT_EQ(messages.size(), 1u);
}

// A record.tmp an earlier run left (closed over its unsaved recording with "Да") is not this
// run's: before this run records, both saves say there is no sample before any file dialog opens
// and write nothing, the earlier record.tmp as it was; what this run records then saves as its
// own samples only.
TEST_F(DiagnosticsRecording, SaveInAFreshRunTellsNoSampleOverAnEarlierRunsRecordTmp) {
  const std::string earlier = Utf8ToCp1251("Время;P13;\r\n0;1;\r\n0,25;2;\r\n0,5;3;\r\n");
  home.Write("record.tmp", earlier);
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  messages.clear();
  ExpectBothSavesTellNoSample(form1);
  EXPECT_EQ(TempFolder::Read(TextFile()), earlier);
  messages.clear();

  form1.N6Click();
  Tick(form1, 2);
  TakeNotGiven();
  form1.N8Click();
  ASSERT_EQ(form1.Program().Recorder().Recording().RecordSampleCount, 2);
  chosenFile = home / "saved.txt";
  form1.N9Click();
  chosenFile = home / "saved.apm";
  form1.apm1Click();
  EXPECT_EQ(messages, std::vector<std::string>{"Файл успешно записан!"});
  // Every row is ticked: the header and this run's two samples, the same as the .apm file's, and
  // none of the earlier lines.
  const std::string saved = Cp1251ToUtf8(TempFolder::Read(home / "saved.txt"));
  EXPECT_TRUE(saved.starts_with("Время;P0;P1;")) << saved.substr(0, 40);
  const std::vector<std::vector<std::string>> lines = RecordTmpSamples(saved);
  const std::vector<ApmRecord> records = ApmRecords(home / "saved.apm");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(records.size(), 2u * 89u);
  for (std::size_t s = 0; s < lines.size(); ++s) {
    SCOPED_TRACE("sample " + std::to_string(s));
    ASSERT_EQ(lines[s].size(), 89u);
    for (std::size_t column = 0; column < 89; ++column) {
      EXPECT_EQ(FormatGeneral(records[s * 89 + column].value, ','), lines[s][column])
          << records[s * 89 + column].key;
    }
  }
}

TEST_F(DiagnosticsRecording, ChangingTheEcuTypeEndsTheRecordingAndTheFileKeepsTheFirstType) {
  WindowWithProgram form1(Options());
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 1));
  SelectType(form1, 100);
  EXPECT_TRUE(form1.Program().Recorder().Recording().RecordingActive) << "the same type loaded again";
  // The files loaded again hold no reading: the next sample waits for the ECU's answer.
  ASSERT_TRUE(session.UntilRowsRead(form1));
  Tick(form1, 1);
  SelectType(form1, 103);
  EXPECT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_TRUE(form1.StatusPanel3->text().isEmpty());
  EXPECT_TRUE(form1.parameterChoice_->CheckListBox1->isEnabled());
  Tick(form1, 2);
  EXPECT_EQ(form1.Program().Recorder().Recording().RecordSampleCount, 2);
  chosenFile = home / "first-type.apm";
  form1.apm1Click();
  const std::vector<ApmRecord> records = ApmRecords(chosenFile);
  ASSERT_EQ(records.size(), 2u * 89u) << "type 100's 88 parameters and the time, per sample";
  for (const ApmRecord& record : records) EXPECT_EQ(record.key.rfind("KD100-", 0), 0u);
  EXPECT_EQ(records.back().key, "KD100-058");
  EXPECT_TRUE(messages.empty());
}

TEST_F(DiagnosticsRecording, FailedStartShowsOneMessageAndLeavesTheRecordingOff) {
  std::filesystem::create_directories(TextFile());  // record.tmp cannot be created
  WindowWithProgram form1(Options());
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  form1.N6Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(TextFile().string()), std::string::npos) << messages[0];
  EXPECT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_TRUE(form1.StatusPanel3->text().isEmpty());
  EXPECT_TRUE(form1.parameterChoice_->CheckListBox1->isEnabled());
  Tick(form1, 3);
  EXPECT_EQ(messages.size(), 1u) << "no tick reports anything";
}

TEST_F(DiagnosticsRecording, FailedAppendEndsTheRecordingWithOneMessageAndTheSamplesCanBeSaved) {
  WindowWithProgram form1(Options());
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 2));
  std::filesystem::remove(TextFile());
  Tick(form1, 3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(TextFile().string()), std::string::npos) << messages[0];
  EXPECT_TRUE(messages[0].ends_with(std::string("\n") + RecordingEndedByTheFileText)) << messages[0];
  EXPECT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
  EXPECT_TRUE(form1.StatusPanel3->text().isEmpty());
  EXPECT_TRUE(form1.parameterChoice_->CheckListBox1->isEnabled());
  chosenFile = home / "kept.apm";
  form1.apm1Click();
  EXPECT_EQ(std::filesystem::file_size(chosenFile), 2 * 89 * ApmRecordSize())
      << "the samples record.tmp holds, without the one it could not take";
  EXPECT_EQ(messages.size(), 1u);
}

// "Начать запись" over a recording that holds samples: Qt's own question (its buttons in Russian)
// comes first unless a save of either kind has taken every sample; "Нет" leaves the recording,
// running or stopped, and record.tmp as they were, "Да" (or no question) starts afresh.
enum class SaveBefore { None, Text, Apm };
struct RestartCase {
  const char* name;
  bool stoppedBefore;  // "Остановить запись" before "Начать запись"
  SaveBefore save;
  QMessageBox::StandardButton answer;  // to the question, if one is asked
  bool asked;
  bool restarted;
};

class DiagnosticsRecordingRestart : public DiagnosticsRecording,
                                    public ::testing::WithParamInterface<RestartCase> {
 protected:
  kovir::testing::InstalledQtTranslations translations;
};

TEST_P(DiagnosticsRecordingRestart, AsksBeforeAnUnsavedRecordingIsThrownAway) {
  const RestartCase& restart = GetParam();
  ASSERT_TRUE(translations.Installed()) << "qt6-translations-l10n is not installed";
  WindowWithProgram form1(Options());  // the question is the program's own Qt box
  ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 3));
  if (restart.save == SaveBefore::Text) {
    chosenFile = home / "saved.txt";
    form1.N9Click();
  } else if (restart.save == SaveBefore::Apm) {
    chosenFile = home / "saved.apm";
    form1.apm1Click();
  }
  if (restart.stoppedBefore) form1.N8->trigger();
  const std::string before = TempFolder::Read(TextFile());
  const std::string statusBefore = form1.StatusPanel3->text().toStdString();
  messages.clear();

  std::string question;
  std::vector<std::string> buttons;
  const bool asked = kovir::testing::LookAtModalDialog(
      [&] { form1.N6->trigger(); },
      [&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        ASSERT_NE(box, nullptr);
        question = box->text().toStdString();
        buttons = kovir::testing::ButtonTexts(box);
        kovir::testing::SaveSnapshot(*box, std::string("restart-question-") + restart.name + ".png");
        box->button(restart.answer)->click();
      });
  EXPECT_EQ(asked, restart.asked);
  if (restart.asked) {
    EXPECT_EQ(question, RecordingRestartQuestionText);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Да", "Нет"}));
  }
  const ParameterRecording& recording = form1.Program().Recorder().Recording();
  if (restart.restarted) {
    EXPECT_TRUE(recording.RecordingActive);
    EXPECT_EQ(recording.RecordSampleCount, 0);
    EXPECT_EQ(TempFolder::Read(TextFile()), before.substr(0, before.find("\r\n") + 2))
        << "record.tmp holds its header only";
    EXPECT_EQ(form1.StatusPanel3->text().toStdString(), "Запись");
  } else {
    EXPECT_EQ(recording.RecordingActive, !restart.stoppedBefore);
    EXPECT_EQ(recording.RecordSampleCount, 3);
    EXPECT_EQ(TempFolder::Read(TextFile()), before);
    EXPECT_EQ(form1.StatusPanel3->text().toStdString(), statusBefore);
    EXPECT_EQ(form1.parameterChoice_->CheckListBox1->isEnabled(), restart.stoppedBefore);
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
  // A recording that goes on takes its samples as before.
  if (recording.RecordingActive) {
    const std::int64_t taken = recording.RecordSampleCount;
    Tick(form1, 1);
    EXPECT_EQ(recording.RecordSampleCount, taken + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiagnosticsRecordingRestart,
    ::testing::Values(
        RestartCase{"UnsavedRecordingYes", false, SaveBefore::None, QMessageBox::Yes, true, true},
        RestartCase{"UnsavedRecordingNo", false, SaveBefore::None, QMessageBox::No, true, false},
        RestartCase{"UnsavedStoppedYes", true, SaveBefore::None, QMessageBox::Yes, true, true},
        RestartCase{"UnsavedStoppedNo", true, SaveBefore::None, QMessageBox::No, true, false},
        RestartCase{"SavedAsText", false, SaveBefore::Text, QMessageBox::No, false, true},
        RestartCase{"SavedAsTextStopped", true, SaveBefore::Text, QMessageBox::No, false, true},
        RestartCase{"SavedAsApm", false, SaveBefore::Apm, QMessageBox::No, false, true},
        RestartCase{"SavedAsApmStopped", true, SaveBefore::Apm, QMessageBox::No, false, true}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// Closing the program (the window's close, as the title bar's close does it) over a recording that
// holds samples no save has taken, whether it still runs or the adapter's unplugging ended it:
// Qt's own question in Russian, "Нет" the default. "Нет" keeps the program open with the
// recording, its samples and record.tmp as they were and saves no settings; "Да" closes and
// saves them. A saved, an empty recording or none closes without the question.
enum class RecordingAtClose { None, Empty, Running, Unplugged, SavedAsText, SavedAsApm };
struct CloseCase {
  const char* name;
  RecordingAtClose recording;
  QMessageBox::StandardButton answer;  // to the question, if one is asked
  bool asked;
  bool closed;
};

void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.name; }
class DiagnosticsRecordingClose : public DiagnosticsRecording,
                                  public ::testing::WithParamInterface<CloseCase> {
 protected:
  // The window's close, with the question answered `answer` if it comes: whether it came, its
  // text, its buttons and which of them is the default go to the members below.
  bool Close(DiagnosticsWindow& form, QMessageBox::StandardButton answer, const char* name) {
    bool closed = false;
    asked = kovir::testing::LookAtModalDialog(
        [&] { closed = form.close(); },
        [&](QWidget* shown) {
          auto* box = qobject_cast<QMessageBox*>(shown);
          ASSERT_NE(box, nullptr);
          question = box->text().toStdString();
          buttons = kovir::testing::ButtonTexts(box);
          std::sort(buttons.begin(), buttons.end());
          noIsTheDefault = box->defaultButton() != nullptr &&
                           box->defaultButton() == box->button(QMessageBox::No);
          kovir::testing::SaveSnapshot(*box, std::string("close-question-") + name + ".png");
          if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            kovir::testing::SaveScreenSnapshot(*box, std::string("close-question-screen-") + name +
                                                         ".png");
          }
          box->button(answer)->click();
        });
    return closed;
  }
  std::string SavedSettings() const { return TempFolder::Read(home / "ini/setup.ini"); }

  kovir::testing::InstalledQtTranslations translations;
  bool asked = false;
  std::string question;
  std::vector<std::string> buttons;
  bool noIsTheDefault = false;
};

TEST_P(DiagnosticsRecordingClose, AsksBeforeAnUnsavedRecordingIsLost) {
  const CloseCase& close = GetParam();
  ASSERT_TRUE(translations.Installed()) << "qt6-translations-l10n is not installed";
  WindowWithProgram form1(Options());  // the question is the program's own Qt box
  ASSERT_TRUE(ShowActiveAtSize(form1, QSize(1024, 768)));
  switch (close.recording) {
    case RecordingAtClose::None:
      ASSERT_TRUE(session.StartUntilRowsRead(form1));
      break;
    case RecordingAtClose::Empty:
      ASSERT_TRUE(session.StartUntilRowsRead(form1));
      form1.N6->trigger();
      form1.N8->trigger();
      break;
    case RecordingAtClose::Running:
      ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 3));
      break;
    case RecordingAtClose::Unplugged:
    case RecordingAtClose::SavedAsText:
    case RecordingAtClose::SavedAsApm:
      ASSERT_NO_FATAL_FAILURE(RecordSamples(form1, 3));
      if (close.recording == RecordingAtClose::SavedAsText) {
        chosenFile = home / "saved.txt";
        form1.N9Click();
      } else if (close.recording == RecordingAtClose::SavedAsApm) {
        chosenFile = home / "saved.apm";
        form1.apm1Click();
      }
      // The box says what was taken can be saved; the recording has ended.
      session.Unplug("Устройство отключено");
      ASSERT_TRUE(session.AdvanceUntil(
          [&] { return form1.Program().Engine().State().LinkActive == 0; }));
      ASSERT_FALSE(form1.Program().Recorder().Recording().RecordingActive);
      ASSERT_FALSE(messages.empty());
      EXPECT_TRUE(messages.back().ends_with(RecordingEndedWithTheLinkText)) << messages.back();
      break;
  }
  const ParameterRecording& recording = form1.Program().Recorder().Recording();
  const bool wasRecording = recording.RecordingActive;
  const std::int64_t samples = recording.RecordSampleCount;
  const bool hadRecordTmp = std::filesystem::exists(TextFile());
  const std::string textBefore = hadRecordTmp ? TempFolder::Read(TextFile()) : "";
  const std::string setupBefore = SavedSettings();
  ASSERT_EQ(setupBefore.find("TYPE_BLOK"), std::string::npos) << "saved at close only";
  messages.clear();

  const bool closed = Close(form1, close.answer, close.name);
  EXPECT_EQ(asked, close.asked);
  if (close.asked) {
    EXPECT_EQ(question, "Запись не сохранена. Закрыть программу? Записанное будет потеряно.");
    EXPECT_EQ(buttons, (std::vector<std::string>{"Да", "Нет"}));
    EXPECT_TRUE(noIsTheDefault) << "a stray Enter keeps the program open";
  }
  EXPECT_EQ(closed, close.closed);
  EXPECT_EQ(form1.isVisible(), !close.closed);
  EXPECT_TRUE(messages.empty()) << messages.front();
  if (close.closed) {
    EXPECT_NE(SavedSettings().find("TYPE_BLOK=100"), std::string::npos)
        << "the settings saved at close";
    return;
  }
  // "Нет": the program, the recording and record.tmp as they were, the settings not yet saved.
  EXPECT_EQ(SavedSettings(), setupBefore);
  EXPECT_EQ(recording.RecordingActive, wasRecording);
  EXPECT_EQ(recording.RecordSampleCount, samples);
  ASSERT_TRUE(hadRecordTmp);
  EXPECT_EQ(TempFolder::Read(TextFile()), textBefore);
  if (wasRecording) {
    EXPECT_EQ(form1.StatusPanel3->text().toStdString(), "Запись");
    Tick(form1, 1);
    EXPECT_EQ(recording.RecordSampleCount, samples + 1) << "the recording goes on";
  }
  // What was kept saves as it would have, and a close after the save asks nothing.
  chosenFile = home / "kept.apm";
  form1.apm1Click();
  EXPECT_EQ(std::filesystem::file_size(chosenFile),
            static_cast<std::uintmax_t>(recording.RecordSampleCount) * 89 * ApmRecordSize());
  if (wasRecording) form1.N8->trigger();
  EXPECT_TRUE(Close(form1, QMessageBox::No, "after-the-save"));
  EXPECT_FALSE(asked);
  EXPECT_NE(SavedSettings().find("TYPE_BLOK=100"), std::string::npos);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiagnosticsRecordingClose,
    ::testing::Values(
        CloseCase{"UnpluggedNo", RecordingAtClose::Unplugged, QMessageBox::No, true, false},
        CloseCase{"UnpluggedYes", RecordingAtClose::Unplugged, QMessageBox::Yes, true, true},
        CloseCase{"RunningNo", RecordingAtClose::Running, QMessageBox::No, true, false},
        CloseCase{"RunningYes", RecordingAtClose::Running, QMessageBox::Yes, true, true},
        CloseCase{"SavedAsText", RecordingAtClose::SavedAsText, QMessageBox::No, false, true},
        CloseCase{"SavedAsApm", RecordingAtClose::SavedAsApm, QMessageBox::No, false, true},
        CloseCase{"Empty", RecordingAtClose::Empty, QMessageBox::No, false, true},
        CloseCase{"NoRecording", RecordingAtClose::None, QMessageBox::No, false, true}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir::diagnostics
