/*
 * Backs the dialog that edits warning limits: it lists ECU types and their parameter names, then
 * loads and saves one parameter's limits in an IniFile the caller supplies. A name's position in
 * the ParameterNamesOfType result is the `parameter` index that picks the ini section. Window text
 * uses NumberTextSeparator, while ini text uses the caller's decimalSeparator.
 */
#include "diagnostics/views/warning_limits.h"

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/ecu_data_files.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

// A missing AKTIVE key: the parameter was never saved.
constexpr std::int32_t NeverSaved = -1;

}  // namespace

std::vector<DopuskiEcu> DopuskiEcuTypes() {
  std::vector<DopuskiEcu> types;
  // Rows keep the order of EcuProfiles and are not sorted here, so the list's increasing order
  // rests on that table.
  for (const EcuProfile& row : EcuProfiles()) {
    if (!row.name.empty()) types.push_back({row.type, std::string(row.name)});
  }
  return types;
}

std::vector<std::string> ParameterNamesOfType(const std::filesystem::path& programFolder,
                                              std::int32_t ecuType) {
  std::vector<std::string> names;
  for (TRecord& record : ReadParamFile(DataFile(programFolder, ecuType, ".rec"))) {
    names.push_back(std::move(record.name));
  }
  return names;
}

ShownLimits ReadShownLimits(const IniFile& limits, std::int32_t parameter, char decimalSeparator) {
  const std::string section = std::to_string(parameter);
  const std::int32_t active = limits.ReadInteger(section, "AKTIVE", NeverSaved);
  ShownLimits shown;
  if (active == 0 || active == 1) shown.active = active == 1;
  // Tested apart from the flag: a stored 5 leaves `active` empty yet still shows the limits, while
  // -1, missing or stored, ends here.
  if (active == NeverSaved) return shown;
  shown.minimum = NumberText(limits.ReadFloat(section, "MIN", -99999, decimalSeparator));
  shown.maximum = NumberText(limits.ReadFloat(section, "MAX", 99999, decimalSeparator));
  return shown;
}

void SaveWarningLimits(IniFile& limits, std::int32_t parameter, bool active,
                       std::string_view minimumText, std::string_view maximumText,
                       char decimalSeparator) {
  const long double minimum = StrToFloat(minimumText, NumberTextSeparator);
  const long double maximum = StrToFloat(maximumText, NumberTextSeparator);
  // With decimalSeparator '.', a typed "12,5" is stored as 12.5.
  limits.WriteStrings(std::to_string(parameter),
                      {{"AKTIVE", active ? "1" : "0"},
                       {"MIN", FormatGeneral(minimum, decimalSeparator)},
                       {"MAX", FormatGeneral(maximum, decimalSeparator)}});
}

}  // namespace kovir
