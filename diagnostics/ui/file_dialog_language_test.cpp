// The main window's file dialogs as the program shows them: Qt's own dialog with its texts in
// Russian.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTranslator>
#include <string>
#include <vector>

#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/user_ecu_pack_dialog.h"
#include "diagnostics/ui/adapter_dialog.h"
#include "diagnostics/ui/window_test_options.h"
#include "platform/qt/qt_translations.h"
#include "testing/dialog_language.h"
#include "testing/temp_folder.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ButtonTexts;
using kovir::testing::EnglishWordsTold;
using kovir::testing::LookAtModalDialog;
using kovir::testing::TempFolder;
using ::testing::Contains;

class DiagnosticsFileDialogs : public ::testing::Test {
 protected:
  DiagnosticsFileDialogs() : translator(InstallQtTranslations()) {}
  ~DiagnosticsFileDialogs() override {
    if (translator != nullptr) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }

  QTranslator* translator;
  TempFolder home;
  std::vector<std::string> messages;
};

TEST_F(DiagnosticsFileDialogs, SaveAndOpenDialogsTellNoEnglishWord) {
  ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
  WindowWithProgram form1(WindowTestOptions(home, messages));
  messages.clear();  // the empty program folder's missing data files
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

}  // namespace
}  // namespace kovir::diagnostics
