/*
 * Reads what a window tells the user, from the accessibility tree or from its buttons, and holds a
 * modal dialog open long enough for a test to look at it. EnglishWordsTold walks the tree through
 * Collect, which passes one list and one set of seen words down the recursion. LookAtModalDialog
 * works by timer, because the call that opens the dialog does not return until the dialog is
 * closed.
 */
#include "testing/dialog_language.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <set>

#include "platform/qt/qt_translations.h"

namespace kovir::testing {
namespace {

bool ListEntry(QAccessible::Role role) {
  switch (role) {
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
    case QAccessible::Row:
      return true;
    default:
      return false;
  }
}

void Collect(QAccessibleInterface* node, int depth, const std::vector<QString>& ownTexts,
             std::vector<std::string>& words, std::set<QString>& seen) {
  if (node == nullptr || !node->isValid() || depth > 64) return;
  // Returning here leaves out the entry's children as well as its own text.
  if (ListEntry(node->role())) return;
  static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
  for (const QAccessible::Text kind :
       {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
    QString text = node->text(kind);
    if (text.contains(QLatin1Char('/'))) continue;
    // Only the known texts are cut out, so an English word standing beside one of them is still
    // reported.
    for (const QString& own : ownTexts) text.remove(own);
    for (auto match = latinWord.globalMatch(text); match.hasNext();) {
      const QString word = match.next().captured();
      if (seen.insert(word).second) {
        // The message quotes the text as the control gives it, before the cuts above.
        words.push_back(word.toStdString() + " in \"" + node->text(kind).toStdString() + "\"");
      }
    }
  }
  for (int i = 0; i < node->childCount(); ++i) {
    Collect(node->child(i), depth + 1, ownTexts, words, seen);
  }
}

}  // namespace

std::vector<std::string> EnglishWordsTold(QWidget* window, const std::vector<QString>& ownTexts) {
  std::vector<std::string> words;
  std::set<QString> seen;
  Collect(QAccessible::queryAccessibleInterface(window), 0, ownTexts, words, seen);
  return words;
}

std::vector<std::string> ButtonTexts(QWidget* window) {
  std::vector<std::string> texts;
  for (const QPushButton* button : window->findChildren<QPushButton*>()) {
    texts.push_back(QString(button->text()).remove(QLatin1Char('&')).toStdString());
  }
  return texts;
}

bool LookAtModalDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
  bool seen = false;
  // Polls from inside the dialog's own event loop until it is shown; the timer stops with the
  // dialog, and never outlives this call.
  QTimer poll;
  poll.setInterval(20);
  int polls = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // A dialog that never shows itself as expected is closed all the same, so that a failing
    // test ends.
    if (++polls > 750) {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    // Stopped before look runs, since look may process events and a further tick would enter this
    // handler again.
    poll.stop();
    seen = true;
    look(dialog);
    // Ends the dialog's event loop, which lets open return below.
    dialog->reject();
  });
  poll.start();
  open();
  poll.stop();
  return seen;
}

InstalledQtTranslations::InstalledQtTranslations() : translator_(InstallQtTranslations()) {}

InstalledQtTranslations::~InstalledQtTranslations() {
  // Null means that no translation was installed, so there is nothing to take out or delete.
  if (translator_ == nullptr) return;
  QCoreApplication::removeTranslator(translator_);
  delete translator_;
}

}  // namespace kovir::testing
