// The main window's file dialogs as the program shows them: Qt's own dialog with its texts in
// Russian.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/user_ecu_pack_dialog.h"
#include "diagnostics/ui/adapter_dialog.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/window_test_options.h"
#include "testing/dialog_language.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ButtonTexts;
using kovir::testing::EnglishWordsTold;
using kovir::testing::LookAtModalDialog;
using kovir::testing::NumberedParameters;
using kovir::testing::ParameterFile;
using kovir::testing::TempFolder;
using ::testing::Contains;

class DiagnosticsFileDialogs : public ::testing::Test {
 protected:
  kovir::testing::InstalledQtTranslations translations;
  TempFolder home;
  std::vector<std::string> messages;
};

TEST_F(DiagnosticsFileDialogs, SaveAndOpenDialogsTellNoEnglishWord) {
  ASSERT_TRUE(translations.Installed()) << "qt6-translations-l10n is not installed";
  // A recording with a sample, so that both of its saves open their dialogs.
  SimulatedEcuSession session{home};
  home.Write("DATA_ECU/100.rec", ParameterFile(NumberedParameters(88, "P", "2101")));
  home.Write("DATA_ECU/100.err", "0100 A\r\n");
  DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
  session.Attach(options, SimulatedEcuSession::ViewTimers::TestTicks);
  WindowWithProgram form1(options);
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  form1.N6Click();
  ASSERT_TRUE(session.AnswerUntilDecoded(JanuaryBlock01()));
  form1.Timer4Timer();
  ASSERT_GT(form1.Program().Recorder().Recording().RecordSampleCount, 0);
  messages.clear();
  const struct {
    const char* name;
    std::function<void()> open;
    const char* filter;
    const char* accept;
  } dialogs[] = {
      {"Сохранить запись", [&] { form1.N9Click(); }, "Text Files (*.txt)", "Сохранить"},
      {"Сохранить запись в формате (*.apm)", [&] { form1.apm1Click(); }, "Files APM (*.apm)",
       "Сохранить"},
      {"Добавить (user ECU pack)", [&] { form1.userEcuPackDialog_->Button1Click(); }, PackFileFilter, "Открыть"},
  };
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    std::vector<std::string> english;
    std::vector<std::string> buttons;
    ASSERT_TRUE(LookAtModalDialog(dialog.open, [&](QWidget* shown) {
      english = EnglishWordsTold(shown, {QString::fromUtf8(dialog.filter)});
      buttons = ButtonTexts(shown);
    }));
    EXPECT_EQ(english, std::vector<std::string>{});
    EXPECT_THAT(buttons, Contains(dialog.accept));
    EXPECT_THAT(buttons, Contains("Отмена"));
  }
  EXPECT_TRUE(messages.empty()) << "a cancelled dialog does nothing";
}

TEST_F(DiagnosticsFileDialogs, TheAdapterDialogCancelsInRussian) {
  WindowWithProgram form1(WindowTestOptions(home, messages));
  EXPECT_EQ(form1.adapterDialog_->BitBtn2->text().toStdString(), "Отмена");
}

// Runs `open`, which shows a save dialog; once the dialog is up, chooses `file` in it and answers
// the question the dialog may ask about replacing that file with `answer`. A dialog still open
// after that is cancelled. Returns the question asked (empty when none was) and, in
// `stayedOpen`, whether the dialog stayed open after the choice.
std::string ChooseExistingFile(const std::function<void()>& open, const std::filesystem::path& file,
                               QMessageBox::StandardButton answer, bool& stayedOpen) {
  std::string question;
  bool chosen = false;
  stayedOpen = false;
  // The question comes up while the dialog's own handler runs, so a timer of its own answers it
  // (a timer does not fire again while its handler runs).
  QTimer answerer;
  answerer.setInterval(20);
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    question = box->text().toStdString();
    box->button(answer)->click();
  });
  answerer.start();
  QTimer poll;
  poll.setInterval(20);
  int polls = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (++polls > 750) {  // a failing test still ends
      if (modal != nullptr) modal->close();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr || !dialog->isVisible() || chosen) return;
    // In the file's folder first, then its name typed: a whole path typed into the name box lets
    // the dialog, still reading its folder on a busy machine, take the name in another folder.
    const QString folder = QString::fromStdString(file.parent_path().string());
    if (QDir(dialog->directory().absolutePath()) != QDir(folder)) {
      dialog->setDirectory(folder);
      return;  // typed at the next poll, once the dialog shows the folder
    }
    chosen = true;
    // Typed as the user types it: selectFile() leaves a name box that has the focus alone.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(file.filename().string()));
    // Returns once the dialog has asked and been answered (this timer answers it meanwhile).
    static_cast<QDialog*>(dialog)->accept();
    stayedOpen = dialog->isVisible();
    if (stayedOpen) dialog->reject();
  });
  poll.start();
  open();
  poll.stop();
  answerer.stop();
  return question;
}

// Every save of the main window asks with Qt's own question before it replaces a file: "no"
// leaves the file's bytes as they were, "yes" replaces it.
TEST_F(DiagnosticsFileDialogs, SaveDialogsAskBeforeReplacingAFile) {
  ASSERT_TRUE(translations.Installed()) << "qt6-translations-l10n is not installed";
  // What each save has to write: the analysis file's records, and the recording this run makes
  // below over the record.tmp an earlier run left.
  home.Write("record.tmp", "\xC2\xF0\xE5\xEC\xFF;\r\n0;\r\n");
  home.Write("rec_anz.tmp", std::string(48, '\x01'));
  SimulatedEcuSession session{home};
  home.Write("DATA_ECU/100.rec", ParameterFile(NumberedParameters(88, "P", "2101")));
  home.Write("DATA_ECU/100.err", "0100 A\r\n");
  DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
  session.Attach(options, SimulatedEcuSession::ViewTimers::TestTicks);
  WindowWithProgram form1(options);
  messages.clear();
  // The .apm save of a recording without a sample writes nothing and says so before any dialog
  // opens: there is no question to ask.
  const std::filesystem::path apm = home.Write("old.apm", "the user's own file");
  form1.apm1Click();
  EXPECT_EQ(messages, std::vector<std::string>{RecordingEmptyText});
  EXPECT_EQ(TempFolder::Read(apm), "the user's own file");
  // A recording with a sample, so that "Сохранить запись" opens its dialog.
  ASSERT_TRUE(session.StartUntilRowsRead(form1));
  form1.N6Click();
  ASSERT_TRUE(session.AnswerUntilDecoded(JanuaryBlock01()));
  form1.Timer4Timer();
  form1.N8Click();
  ASSERT_GT(form1.Program().Recorder().Recording().RecordSampleCount, 0);
  messages.clear();
  const struct {
    const char* name;
    std::function<void()> open;
    const char* file;
    const char* refusal;
  } saves[] = {
      {"Сохранить запись", [&] { form1.N9Click(); }, "old.txt", nullptr},
      {"СОХРАНИТЬ (.akd)", [&] { form1.KeySaveAnalizClick(); }, "old.akd", nullptr},
      {"СОХРАНИТЬ ДАННЫЕ", [&] { form1.SpeedButton3Click(); }, "grid.txt", nullptr},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.name);
    const std::filesystem::path file = home.Write(save.file, "the user's own file");
    bool stayedOpen = false;
    const std::string question = ChooseExistingFile(save.open, file, QMessageBox::No, stayedOpen);
    EXPECT_NE(question.find(std::string(save.file) + " уже существует"), std::string::npos)
        << question;
    EXPECT_TRUE(stayedOpen) << "a no leaves the user in the dialog";
    EXPECT_EQ(TempFolder::Read(file), "the user's own file");
    EXPECT_TRUE(messages.empty()) << messages.front();

    EXPECT_FALSE(ChooseExistingFile(save.open, file, QMessageBox::Yes, stayedOpen).empty());
    EXPECT_FALSE(stayedOpen);
    if (save.refusal != nullptr) {
      EXPECT_EQ(TempFolder::Read(file), "the user's own file") << "nothing to write";
      EXPECT_EQ(messages, std::vector<std::string>{save.refusal});
      messages.clear();
      continue;
    }
    EXPECT_NE(TempFolder::Read(file), "the user's own file") << "a yes replaces the file";
    EXPECT_FALSE(std::filesystem::exists(home / (std::string(save.file) + ".part")));
    messages.clear();
  }
  EXPECT_EQ(TempFolder::Read(home / "old.txt"), TempFolder::Read(home / "record.tmp"));
  EXPECT_EQ(TempFolder::Read(home / "old.akd"), TempFolder::Read(home / "rec_anz.tmp"));
}

}  // namespace
}  // namespace kovir::diagnostics
