#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/engine/folder_layout.h"
#include "platform/ini_file.h"

namespace kovir {

// The user's warning limits as the dialog "Настройка допусков предупреждения" edits them: one
// ini file per ECU type, ini/d<type>.ini, one section per parameter named by its row index
// (0-based, in the order of the type's parameter file), keys AKTIVE (1 on, 0 off), MIN and MAX
// (numbers with the decimal separator of the user's regional settings). The main window reads
// the same file into its limit table when the type is selected or the parameter panel opens.

// One item of the dialog's ECU list: every catalogue type from 100 to 3000 that has a name, in
// increasing order.
struct DopuskiEcu {
  std::int32_t type;
  std::string name;
};
std::vector<DopuskiEcu> DopuskiEcuTypes();

// The parameter names of a catalogue type, from DATA_ECU/<type>.rec in file order. A file that
// cannot be read raises PlatformError with the platform's file error.
std::vector<std::string> ParameterNamesOfType(const std::filesystem::path& programFolder,
                                              std::int32_t ecuType);

// What the dialog shows for one parameter. A control without a value keeps what it shows: the
// check box changes only for AKTIVE 0 or 1, and a parameter never saved (no AKTIVE) leaves both
// value boxes empty; otherwise they show MIN and MAX (-99999 and 99999 when missing). The file
// is read with `decimalSeparator` (the user's regional settings); the boxes show the number text
// of the windows, with the decimal comma.
struct ShownLimits {
  std::optional<bool> active;
  std::optional<std::string> minimum;
  std::optional<std::string> maximum;
};
ShownLimits ReadShownLimits(const IniFile& limits, std::int32_t parameter, char decimalSeparator);

// "Сохранить": both limits are converted before anything is written, so a typing slip never
// switches the check on with stale limits; a text that is not a number raises PlatformError
// ("'%s' is not a valid floating point value") and the file stays as it was. AKTIVE, MIN and
// MAX are then written in one save (PlatformError "Не удается записать файл %s" when it fails). The
// boxes are read with the decimal comma they show; the file is written with `decimalSeparator`.
void SaveWarningLimits(IniFile& limits, std::int32_t parameter, bool active,
                       std::string_view minimumText, std::string_view maximumText,
                       char decimalSeparator);

}  // namespace kovir
