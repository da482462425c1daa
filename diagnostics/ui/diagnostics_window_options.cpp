/*
 * Provides the main window's default options and builds from a set of options the program behind
 * the window. The defaults take the folder, separator and port list from the system. Building the
 * program then fills in the clock, timers, port maker or double-click time wherever an option is
 * null or unset.
 */
#include "diagnostics/ui/diagnostics_window_options.h"

#include <QGuiApplication>
#include <QStyleHints>

#include "diagnostics/program/diagnostic_program.h"
#include "platform/number_format.h"
#include "platform/program_folder.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/qt_timers.h"
#include "platform/serial_port_list.h"

namespace kovir::diagnostics {

DiagnosticsWindowOptions DefaultDiagnosticsWindowOptions() {
  DiagnosticsWindowOptions options;
  options.programFolder = ProgramFolder();
  options.decimalSeparator = LocaleDecimalSeparator();
  options.listSerialPorts = [] {
    return ListSerialPorts(DefaultSerialPortPatterns(), [](const std::string& devicePath) {
      return SerialPortIsFree(devicePath, DefaultSerialLockFolders());
    });
  };
  return options;
}

// What the options leave out is the system's (the steady clock, the event loop's timers, the
// serial port), made here and kept by the program: the window holds none of it.
std::unique_ptr<DiagnosticProgram> MakeProgram(const DiagnosticsWindowOptions& options) {
  KeptPlatform kept;
  if (options.engineClock == nullptr) kept.clock = std::make_unique<SteadyClock>();
  // One QtTimers serves both roles. With both given, kept.timers stays null and the choices below
  // do not reach it.
  if (options.engineTimers == nullptr || options.presentationTimers == nullptr) {
    kept.timers = std::make_unique<QtTimers>();
  }
  ProgramPlatform platform{options.engineClock ? *options.engineClock : *kept.clock,
                           options.engineTimers ? *options.engineTimers : *kept.timers,
                           options.presentationTimers ? *options.presentationTimers : *kept.timers,
                           options.makePort ? options.makePort : [] {
                             return std::unique_ptr<SerialPort>(std::make_unique<QtSerialPort>());
                           }};
  const int desktopInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // A given value wins, even 0. The sign test comes before the cast because -1 would become
  // 4294967295 ms.
  const std::uint32_t doubleClickMs = options.doubleClickMs.value_or(
      desktopInterval > 0 ? static_cast<std::uint32_t>(desktopInterval) : DefaultDoubleClickMs);
  // Moving kept passes on ownership only: the clock and timers stay at the heap addresses platform
  // was built from.
  return std::make_unique<DiagnosticProgram>(
      ProgramOptions{options.programFolder, options.settingsStoreFile, options.decimalSeparator,
                     options.wallClock, doubleClickMs},
      std::move(platform), std::move(kept));
}

}  // namespace kovir::diagnostics
