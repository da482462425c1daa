/*
 * Checks that installing Qt's Russian catalogue changes what the application translates, and that
 * a folder without it changes nothing. The translator list belongs to the one application object,
 * so the guard struct undoes each installation when its test ends.
 */
#include "platform/qt/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "testing/temp_folder.h"

namespace kovir {
namespace {

// Removes the translator again, so that later tests of this process see Qt's own texts.
struct InstalledTranslator {
  explicit InstalledTranslator(QTranslator* installed) : translator(installed) {}
  ~InstalledTranslator() {
    if (translator != nullptr) {
      QCoreApplication::removeTranslator(translator);
      // Deleting the translator also takes it off its parent's child list, so the application does
      // not delete it again.
      delete translator;
    }
  }
  QTranslator* translator;
};

// Gives back the source text itself when no installed translator knows it.
std::string Translated(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}

TEST(QtTranslations, TheStandardDialogsAndButtonsReadRussian) {
  const InstalledTranslator installed(InstallQtTranslations());
  ASSERT_NE(installed.translator, nullptr) << "qt6-translations-l10n is not installed";
  // The ampersand is part of the lookup text, so "Open" and "&Open" are separate entries.
  const struct {
    const char* context;
    const char* english;
    const char* russian;
  } texts[] = {
      {"QPlatformTheme", "Cancel", "Отмена"},
      {"QPlatformTheme", "Open", "Открыть"},
      {"QPlatformTheme", "Save", "Сохранить"},
      {"QFileDialog", "&Open", "&Открыть"},
      {"QFileDialog", "&Save", "&Сохранить"},
  };
  for (const auto& text : texts) {
    EXPECT_EQ(Translated(text.context, text.english), text.russian) << text.context << " " << text.english;
  }
}

TEST(QtTranslations, WithoutTheFileTheProgramKeepsQtsOwnTexts) {
  testing::TempFolder empty;
  const InstalledTranslator installed(InstallQtTranslations(QString::fromStdString(empty.Path().string())));
  EXPECT_EQ(installed.translator, nullptr);
  EXPECT_EQ(Translated("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
}  // namespace kovir
