#pragma once

// Where the main window (DiagnosticsWindow) finds its files, how it reports to the user and which
// platform its program runs on. The program uses the defaults; tests give a folder of their own,
// collect the messages instead of showing boxes, and put the session on a manual clock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/timers.h"

namespace kovir {
struct LocalDateTime;  // a reading of the wall clock, as the exchange log names its files
class DiagnosticProgram;
}  // namespace kovir

namespace kovir::diagnostics {

// A save dialog of the main window: its name, its filter in the file dialog's form, and the
// extension added to a name typed without one (none when empty).
struct SaveDialogSettings {
  const char* name;
  const char* filter;
  const char* defaultExtension;
};

struct DiagnosticsWindowOptions {
  std::filesystem::path programFolder;
  std::filesystem::path settingsStoreFile;  // the program's default, the user's own, when empty
  // Shows a message; by default a box that does not hold back the engine (the message at close
  // is the one modal box, since the window goes away behind it).
  std::function<void(const std::string&)> showMessage;
  // The decimal separator of the files the program reads and writes (data files, limits,
  // recordings): the user's regional settings. What the window shows and reads from its boxes
  // has the decimal comma whatever the settings.
  char decimalSeparator = '.';
  std::function<LocalDateTime()> wallClock;  // the log's clock; the system's when empty
  // Two clicks of one key within this are one press; the desktop's double-click interval when
  // unset.
  std::optional<std::uint32_t> doubleClickMs;
  // Shows a decoder's message for the user (a reset carried out) and returns once it is closed;
  // by default a modal box. Without it, a given showMessage stands in for it.
  std::function<void(const std::string&)> showUserMessage;
  // Asks the user a question that a "no" answers safely; true for "yes". By default Qt's own
  // question box with its "Да" and "Нет".
  std::function<bool(const std::string&)> askYesNo;
  // Asks where to save; an empty path means the user cancelled. By default a file dialog,
  // which asks before it returns the name of an existing file: a name it returns that is taken
  // is one the user agreed to replace.
  std::function<std::filesystem::path(const SaveDialogSettings&)> chooseSaveFile;
  // The serial ports the adapter dialog offers, probed once when it is made; by default the
  // system's serial devices that no other program holds. Without it no port is listed.
  std::function<std::vector<std::string>()> listSerialPorts;
  // The session engine's clock and timers, which time its waits and silences. Not owned: they
  // outlive the window. When not given, the program runs on the system's, which it keeps.
  Clock* engineClock = nullptr;
  Timers* engineTimers = nullptr;
  // The timers of the program's presentation cycle and status bar and of the panels' own views
  // (live charts, configuration value). Not owned; the event loop's, kept by the program, when
  // not given.
  Timers* presentationTimers = nullptr;
  // Makes the serial port the sessions use; the system's serial port when not given.
  std::function<std::unique_ptr<SerialPort>()> makePort;
};
DiagnosticsWindowOptions DefaultDiagnosticsWindowOptions();

// The program on the platform the options give, made before its window: it outlives the window.
std::unique_ptr<DiagnosticProgram> MakeProgram(const DiagnosticsWindowOptions& options);

}  // namespace kovir::diagnostics
