#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "testing/event_wait.h"
#include "testing/temp_folder.h"

namespace kovir::diagnostics {

// The program of a window test, made first.
struct ProgramOfTheWindow {
  explicit ProgramOfTheWindow(const DiagnosticsWindowOptions& options)
      : program(MakeProgram(options)) {}
  std::unique_ptr<DiagnosticProgram> program;
};

// The main window over its program, as the program's entry makes them: the program is made
// first and outlives the window.
class WindowWithProgram : private ProgramOfTheWindow, public DiagnosticsWindow {
 public:
  explicit WindowWithProgram(DiagnosticsWindowOptions options)
      : ProgramOfTheWindow(options), DiagnosticsWindow(*program, std::move(options)) {}
};

// The main window as a window test opens it: the test's own program folder and settings store,
// the messages collected instead of shown, and the decimal comma in the files. A test adds what
// it needs on top (a save dialog's answer, the ports it offers).
inline DiagnosticsWindowOptions WindowTestOptions(const testing::TempFolder& home,
                                                  std::vector<std::string>& messages) {
  DiagnosticsWindowOptions options;
  options.programFolder = home.Path();
  options.settingsStoreFile = home / "config/registry.ini";
  options.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
  options.decimalSeparator = ',';
  return options;
}

// A save dialog that answers whatever `chosen` holds when it is asked (empty: cancelled) and notes
// each time it was asked, as "name|filter|default extension".
inline std::function<std::filesystem::path(const SaveDialogSettings&)> RecordedSaveDialog(
    std::vector<std::string>& asked, const std::filesystem::path& chosen) {
  return [&asked, &chosen](const SaveDialogSettings& dialog) {
    asked.push_back(std::string(dialog.name) + "|" + dialog.filter + "|" + dialog.defaultExtension);
    return chosen;
  };
}

// The window shown at this size in the screen's corner and made the active one, as a user has it
// on a screen of that size; false when it is not so by the deadline.
inline bool ShowActiveAtSize(QWidget& window, QSize size) {
  window.showNormal();
  window.move(0, 0);
  window.resize(size);
  window.activateWindow();
  return ::kovir::testing::ProcessEventsUntil(
      [&] { return window.size() == size && window.isActiveWindow(); });
}

}  // namespace kovir::diagnostics
