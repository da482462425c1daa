/*
 * Shows the trouble codes as read-only text and passes the clear key's click to the program as a
 * command. The click leaves the text as it is; the memo changes only through ShowCodes.
 */
#include "diagnostics/ui/trouble_codes_panel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/panel_widgets.h"

namespace kovir::diagnostics {

TroubleCodesPanel::TroubleCodesPanel(DiagnosticProgram& program, QWidget* parent)
    : QWidget(parent), program_(program) {
  setObjectName("Panel4");
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Key_Clear_Errors = new CommandKey("Key_Clear_Errors", "СБРОС", this);
  layout->addWidget(Memo1, 1);
  layout->addWidget(Key_Clear_Errors, 0, Qt::AlignRight);
  connect(Key_Clear_Errors, &QPushButton::clicked, this,
          &TroubleCodesPanel::Key_Clear_ErrorsClick);
  EnableKeysThatWrite(program_, {{Key_Clear_Errors, Command::ClearCodes}});
}

// The key's command carries the time stamp of the click's event, by which a double click is one
// press.
void TroubleCodesPanel::Key_Clear_ErrorsClick() {
  program_.PostCommand(Command::ClearCodes, Key_Clear_Errors->ClickEventMs());
}

void TroubleCodesPanel::ShowCodes(const std::vector<std::string>& shownCodes) {
  std::string text;
  // Each code ends with a line break, so "P0101" and "P0300" become "P0101\nP0300\n"; an empty
  // list gives empty text, which clears the memo.
  for (const std::string& line : shownCodes) text += line + "\n";
  const QString codes = QString::fromStdString(text);
  if (Memo1->toPlainText() != codes) Memo1->setPlainText(codes);
  // Done even when the text is unchanged, as the key's availability can change while the list
  // stays the same.
  EnableKeysThatWrite(program_, {{Key_Clear_Errors, Command::ClearCodes}});
}

}  // namespace kovir::diagnostics
