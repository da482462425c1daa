#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "diagnostics/engine/configuration_option.h"
#include "diagnostics/engine/ecu_profile.h"

namespace kovir {

// The configuration options of the body units and clusters as the configuration panel shows
// them: which entry of the configuration values each option reads back, and in which editor.
// The options are the chosen type's row's (EcuProfile::configurationOptions), in the order
// the option list offers them.
//
// The panel never sends anything itself: the decoders store what the ECU reports in the
// configuration values and raise the ready flag, and the presentation cycle brings the value of
// the option selected at that moment into its editor (ReadBackConfiguration).

// What one read-back changes in the editors. A control without a value keeps what it shows.
struct ConfigurationReadBack {
  std::optional<bool> switchedOn;        // true: "Включено" checked, "Выключено" unchecked
  std::optional<std::string> valueText;  // the value box
  std::optional<int> listIndex;          // the value list; -1 selects no item
};

// One tick's read-back of the configuration values into the editors, for the option selected
// at that moment. The ready flag is cleared first, so one refresh by a decoder is shown once;
// the other entries wait until their own option is selected and refreshed again. With no option
// selected, or an option without a read-back, nothing else changes.
ConfigurationReadBack ReadBackConfiguration(const EcuProfile& row, std::string_view option,
                                            std::span<const double> configValues,
                                            std::uint8_t& configValuesReady,
                                            char decimalSeparator);

// How the editors change when the user chooses an option. A control without a value keeps its
// visibility; `listItems`, when given, replaces the value list's items with none selected.
struct ConfigurationEditorSwitch {
  std::optional<bool> valueEditorVisible;  // the caption "Значение" and the value box
  std::optional<bool> onOffChoiceVisible;  // both radio buttons
  std::optional<bool> valueListVisible;
  std::optional<std::span<const std::string_view>> listItems;
};

// Only the body unit 143 (radio buttons or the value box) and the cluster 1680 (value list or
// value box) switch editors; every other type keeps the editors its set-up gave it.
ConfigurationEditorSwitch SwitchConfigurationEditor(const EcuProfile& row,
                                                    std::string_view option);

}  // namespace kovir
