#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "diagnostics/ui/command_key.h"

class QPlainTextEdit;

namespace kovir {
class DiagnosticProgram;
}

namespace kovir::diagnostics {

// The trouble-code panel (Panel4): the codes the ECU reports, one a line, and the key that
// clears them. The key asks the program to clear the codes, and is available only while the
// program takes it (once this visit's codes are listed); the panel only shows what the decoders
// put out.
class TroubleCodesPanel : public QWidget {
 public:
  TroubleCodesPanel(DiagnosticProgram& program, QWidget* parent);

  void Key_Clear_ErrorsClick();

  // Rewrites the memo only when the list changed, so a reader's scroll position and selection
  // survive the repeated reads of an unchanged list. "СБРОС" is enabled with the list that makes
  // it available.
  void ShowCodes(const std::vector<std::string>& shownCodes);

  QPlainTextEdit* Memo1 = nullptr;
  CommandKey* Key_Clear_Errors = nullptr;

 private:
  DiagnosticProgram& program_;
};

}  // namespace kovir::diagnostics
