// The warning-limit dialog of the "Допуски" menu. Its logic is in warning_limits; the
// configuration panel is configuration_panel.cpp.
#include "diagnostics/ui/tform1.h"
#include "diagnostics/ui/tform_dopuski.h"

namespace kovir::diagnostics {

void TForm1::CreateDopuskiDialog() {
  TForm_Dopuski::Options dialogOptions;
  dialogOptions.programFolder = options_.programFolder;
  dialogOptions.decimalSeparator = options_.decimalSeparator;
  dialogOptions.showMessage = [this](const std::string& text) { ShowError(text); };
  Form_Dopuski = new TForm_Dopuski(std::move(dialogOptions), this);
}

void TForm1::N28Click() {
  Form_Dopuski->show();
  Form_Dopuski->raise();
  Form_Dopuski->activateWindow();
}

}  // namespace kovir::diagnostics
