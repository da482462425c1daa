/*
 * Gathers the window's default options from the running system: the program folder, the settings
 * file, the decimal separator and a serial port lister.
 */
#include "diagnostics/ui/tform1_options.h"

#include "platform/number_format.h"
#include "platform/program_folder.h"
#include "platform/serial_port_list.h"
#include "platform/settings_store.h"

namespace kovir::diagnostics {

TForm1Options DefaultTForm1Options() {
  TForm1Options options;
  options.programFolder = ProgramFolder();
  options.settingsStoreFile = SettingsStore::DefaultPath();
  options.decimalSeparator = LocaleDecimalSeparator();
  // Stored as a function, so the ports and their lock state are looked up at each call.
  options.listSerialPorts = [] {
    return ListSerialPorts(DefaultSerialPortPatterns(), [](const std::string& devicePath) {
      return SerialPortIsFree(devicePath, DefaultSerialLockFolders());
    });
  };
  return options;
}

}  // namespace kovir::diagnostics
