#pragma once

// Checks that both analysers' windows pass alike, written once: the open dialog under Qt's
// Russian texts, and the window opened inside a screen of a given size.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTranslator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "platform/qt/qt_translations.h"
#include "platform/qt/screen_fit.h"
#include "testing/dialog_language.h"
#include "testing/temp_folder.h"

namespace kovir::chart_views {

// Opens the window's file dialog with `open` while Qt's Russian translation is loaded: the
// dialog tells no English word but the filter's own names, its buttons read "Открыть" and
// "Отмена", and cancelling it loads nothing.
template <class Window, class Options>
void ExpectOpenDialogTellsNoEnglishWord(const char* filter, void (Window::*open)()) {
  QTranslator* translator = InstallQtTranslations();
  ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
  const std::unique_ptr<QTranslator> removeAtEnd(translator);
  kovir::testing::TempFolder home;
  std::vector<std::string> messages;
  Options options;
  options.programFolder = home.Path();
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  Window form1(options);
  std::vector<std::string> english;
  std::vector<std::string> buttons;
  // The filter's names are the program's own ("All files" among them).
  const QStringList filters = QString::fromUtf8(filter).split(QStringLiteral(";;"));
  EXPECT_TRUE(kovir::testing::LookAtModalDialog([&] { (form1.*open)(); }, [&](QWidget* dialog) {
    english = kovir::testing::EnglishWordsTold(dialog, {filters.begin(), filters.end()});
    buttons = kovir::testing::ButtonTexts(dialog);
  }));
  EXPECT_EQ(english, std::vector<std::string>{});
  EXPECT_THAT(buttons, ::testing::Contains("Открыть"));
  EXPECT_THAT(buttons, ::testing::Contains("Отмена"));
  EXPECT_TRUE(messages.empty()) << "a cancelled dialog loads nothing";
  QCoreApplication::removeTranslator(translator);
}

// On a screen of `screenSize` the window opens inside it, its frame included, with its own
// size where the screen is larger, and its texts whole once `load` has loaded a file.
inline void ExpectWindowOpensInsideTheScreen(QWidget& window, QSize screenSize,
                                             const std::function<void()>& load) {
  using kovir::testing::ProcessEventsUntil;
  const QSize ownSize = window.size();
  // The offscreen screen is smaller than the window; shown first, the window takes its own size
  // back and is fitted into the screen of the test's size.
  window.showNormal();
  window.resize(ownSize);
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.size() == ownSize; }));
  const QRect screen(QPoint(0, 0), screenSize);
  FitIntoScreen(window, screen);
  ASSERT_TRUE(ProcessEventsUntil([&] { return screen.contains(window.frameGeometry()); }))
      << window.frameGeometry().width() << "x" << window.frameGeometry().height();
  if (screenSize.width() >= 1280) {
    EXPECT_EQ(window.width(), ownSize.width());
  }
  load();
  ASSERT_TRUE(ProcessEventsUntil([&] { return ShownChartsAreUpToDate(window); }));
  // The layout settles after the load's texts arrive.
  ProcessEventsUntil([&] { return kovir::testing::CutTexts(window).empty(); });
  EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(window)), "");
}

}  // namespace kovir::chart_views
