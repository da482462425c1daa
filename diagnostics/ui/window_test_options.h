#pragma once

#include <string>
#include <vector>

#include "diagnostics/ui/tform1.h"
#include "testing/temp_folder.h"

namespace kovir::diagnostics {

// The main window as a window test opens it: the test's own program folder and settings store,
// the messages collected instead of shown, and the decimal comma in the files. A test adds what
// it needs on top (a save dialog's answer, the ports it offers).
inline TForm1Options WindowTestOptions(const testing::TempFolder& home,
                                       std::vector<std::string>& messages) {
  TForm1Options options;
  options.programFolder = home.Path();
  options.settingsStoreFile = home / "config/registry.ini";
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  options.decimalSeparator = ',';
  return options;
}

}  // namespace kovir::diagnostics
