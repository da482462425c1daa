#pragma once

#include <string>

class QWidget;

namespace kovir {

// The platform's plain message box: the text and an OK button, titled with the application's
// title, as the programs report file errors and results.
void ShowMessage(QWidget* parent, const std::string& text);

}  // namespace kovir
