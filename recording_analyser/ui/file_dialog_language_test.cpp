// The open dialog as the program shows it: Qt's own dialog with its texts in Russian.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <string>
#include <vector>

#include "recording_analyser/ui/tform1.h"
#include "platform/qt/qt_translations.h"
#include "testing/dialog_language.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using ::testing::Contains;

TEST(RecordingAnalyserFileDialog, TheOpenDialogTellsNoEnglishWord) {
  QTranslator* translator = InstallQtTranslations();
  ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
  kovir::testing::TempFolder home;
  std::vector<std::string> messages;
  TForm1Options options;
  options.programFolder = home.Path();
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  TForm1 form1(options);
  std::vector<std::string> english;
  std::vector<std::string> buttons;
  // The filter's names are the program's own ("All files" among them).
  const QStringList filters = QString::fromUtf8(OpenDialog1Filter).split(QStringLiteral(";;"));
  EXPECT_TRUE(kovir::testing::LookAtModalDialog([&] { form1.Button1Click(); }, [&](QWidget* dialog) {
    english = kovir::testing::EnglishWordsTold(dialog, {filters.begin(), filters.end()});
    buttons = kovir::testing::ButtonTexts(dialog);
  }));
  EXPECT_EQ(english, std::vector<std::string>{});
  EXPECT_THAT(buttons, Contains("Открыть"));
  EXPECT_THAT(buttons, Contains("Отмена"));
  EXPECT_TRUE(messages.empty()) << "a cancelled dialog loads nothing";
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
}  // namespace kovir::recording_analyser
