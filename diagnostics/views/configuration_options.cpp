#include "diagnostics/views/configuration_options.h"

#include <cmath>

#include "diagnostics/engine/ecu_profile.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

using Editor = ConfigurationEditor;

// The nearest integer, halves to even, kept as a float: a value beyond the 64-bit range is
// whole already, so nothing is ever converted to an integer that cannot hold it.
long double RoundedToInteger(long double value) {
  constexpr long double WholeFrom = 4611686018427387904.0L;  // 2^62
  if (std::fabs(value) >= WholeFrom) return value;
  return static_cast<long double>(Round(value));
}

// The item a reported entry selects: -1 (none) unless its rounded value is an index of the list.
int ListIndexOf(long double entry, std::size_t itemCount) {
  if (!std::isfinite(entry)) return -1;
  const long double rounded = RoundedToInteger(entry);
  if (rounded < 0 || rounded >= static_cast<long double>(itemCount)) return -1;
  return static_cast<int>(rounded);
}

}  // namespace

ConfigurationReadBack ReadBackConfiguration(const EcuProfile& row, std::string_view option,
                                            std::span<const double> configValues,
                                            std::uint8_t& configValuesReady,
                                            char decimalSeparator) {
  configValuesReady = 0;
  ConfigurationReadBack readBack;
  const ConfigurationOption* chosen = FindConfigurationOption(row, option);
  if (chosen == nullptr || chosen->entry < 0 ||
      static_cast<std::size_t>(chosen->entry) >= configValues.size()) {
    return readBack;
  }
  const long double entry = configValues[static_cast<std::size_t>(chosen->entry)];
  switch (chosen->editor) {
    case Editor::OnOff:
      // Anything but 0 or 1 does not fit the radio buttons: they keep what they show.
      if (entry == 0) readBack.switchedOn = false;
      if (entry == 1) readBack.switchedOn = true;
      break;
    case Editor::RoundedNumber:
      if (std::isfinite(entry)) {
        readBack.valueText = FormatGeneral(RoundedToInteger(entry), decimalSeparator);
      }
      break;
    case Editor::Number:
      readBack.valueText = FormatGeneral(entry, decimalSeparator);
      break;
    case Editor::Hundredfold:
      readBack.valueText = FormatGeneral(entry * 100, decimalSeparator);
      break;
    case Editor::List:
      readBack.listIndex = ListIndexOf(entry, chosen->listItems.size());
      break;
    case Editor::DecoderFilled:
      break;
  }
  return readBack;
}

ConfigurationEditorSwitch SwitchConfigurationEditor(const EcuProfile& row,
                                                    std::string_view option) {
  ConfigurationEditorSwitch editors;
  const ConfigurationOption* chosen = FindConfigurationOption(row, option);
  if (chosen == nullptr) return editors;
  const ConfigurationSet set = row.configuration;
  if (set == ConfigurationSet::ComfortUnit) {
    const bool onOff = chosen->editor == Editor::OnOff;
    editors.valueEditorVisible = !onOff;
    editors.onOffChoiceVisible = onOff;
  } else if (set == ConfigurationSet::InstrumentCluster) {
    const bool valueBox = chosen->editor == Editor::Hundredfold;
    editors.valueEditorVisible = valueBox;
    editors.valueListVisible = !valueBox;
    // The oil-pressure warning keeps the hidden list's items.
    if (!valueBox) editors.listItems = chosen->listItems;
  }
  return editors;
}

}  // namespace kovir
