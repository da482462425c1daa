#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QTranslator;
class QWidget;

namespace kovir::testing {

// The English words (two or more Latin letters in a row) that a window tells over the
// accessibility tree: the names, descriptions and values of its controls, column headers
// included. Left out are what the user brought rather than the program says: the entries of
// the folder and file lists and any text with a path in it; and `ownTexts`, the program's own
// texts that are English on purpose (a dialog's file filter). Each word comes once, with the
// text it stood in ("Cancel" in "Cancel").
std::vector<std::string> EnglishWordsTold(QWidget* window, const std::vector<QString>& ownTexts = {});

// The texts of the push buttons in `window`, without their mnemonic marks ("&Открыть" reads
// "Открыть"), in the order of the widget tree.
std::vector<std::string> ButtonTexts(QWidget* window);

// Runs `open` (which shows a modal dialog and returns once it is closed) and, as soon as the
// dialog is up, hands it to `look` and closes it. Returns whether a dialog came up.
bool LookAtModalDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& look);

// Qt's own Russian texts (the programs' InstallQtTranslations) for the life of the object, taken
// out of the application again when it goes, so that later tests see Qt as it was.
class InstalledQtTranslations {
 public:
  InstalledQtTranslations();
  ~InstalledQtTranslations();
  InstalledQtTranslations(const InstalledQtTranslations&) = delete;
  InstalledQtTranslations& operator=(const InstalledQtTranslations&) = delete;
  // False when qt6-translations-l10n is not installed: Qt's texts stay English.
  bool Installed() const { return translator_ != nullptr; }

 private:
  QTranslator* translator_;
};

}  // namespace kovir::testing
