#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/engine/user_ecu_list.h"

namespace kovir {

struct EcuProfile;

// Which actuator controls the parameter panel shows.
enum class ActuatorControls {
  None,
  Full,     // list, on, off, return, set, query, captions and value box
  OnOff,    // list, on, off and the caption
  OnOffReturn,  // list, on, off, return and the caption
};

// How the main window is set up for one ECU type: the mode buttons, the ECU caption, the
// identification captions, the actuator box, the configuration panel and the reset group.
// A profile is complete: nothing of an earlier ECU type's set-up survives in it.
struct EcuModeProfile {
  // Mode menu. "Offered" means visible and enabled.
  bool readErrorsVisible = true;
  bool readParametersVisible = true;
  bool readIdentificationVisible = false;
  bool readIdentificationEnabled = true;
  bool additionalModesVisible = false;
  bool additionalModesEnabled = true;
  std::string ecuCaption;  // Label3

  // Identification panel: the first `identificationRows` label pairs are shown.
  int identificationRows = 0;
  std::array<std::string, 8> identificationCaptions{};

  // Parameter panel.
  bool analysisKeysVisible = false;  // Key_Dopuski and Key_Izmer
  ActuatorControls actuatorControls = ActuatorControls::None;
  std::vector<std::string> actuatorItems;

  // Configuration panel.
  bool configurationVisible = false;  // GroupBox_Param
  std::vector<std::string> configurationOptions;
  bool valueEditorVisible = false;    // Label6 and Edit1
  bool onOffChoiceVisible = false;    // RadioButton1 and RadioButton2
  bool valueListVisible = false;      // ComboBox4

  // Reset group.
  bool resetGroupVisible = true;
  bool softResetVisible = true;
  bool hardResetVisible = false;
  bool learningVisible = false;
  std::string learningCaption = "СБРОС С ОБУЧЕНИЕМ";

  // Engine state.
  std::uint8_t autodetectMode = 0;
  bool analysisCapable = false;
  std::int32_t paramCount = 0;
};

// The set-up for the type of `row`. For the user-defined ECU, `userEcu` is its list entry (its
// name goes into the caption; the parameter count comes from the entry when it is loaded).
EcuModeProfile ConfigureEcuModes(const EcuProfile& row, const TRecordUserECU* userEcu = nullptr);

}  // namespace kovir
