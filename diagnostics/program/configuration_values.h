#pragma once

#include <cstdint>
#include <string>

#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/views/configuration_options.h"

namespace kovir {

// "ДОПОЛНИТЕЛЬНЫЕ РЕЖИМЫ": the configuration values the unit's answers gave (kept in the display
// the program owns), whether the panel has yet to take them, and the status of a write.
class ConfigurationValues {
 public:
  ConfigurationValues(const SelectedEcu& selected, DecoderDisplay& display)
      : selected_(selected), display_(display) {}

  // Values read that the panel has not taken yet.
  bool Ready() const { return ready_ == 1; }
  // An answer's result: its configuration values into the display, waiting for the panel when
  // it read some.
  void Take(const DecoderResult& result);
  // The value the unit gave for `option`, for its editor; the values are then taken.
  ConfigurationReadBack ReadBack(const std::string& option);
  // The status of a write is cleared when its ten seconds are over.
  void ClearStatus() { display_.valueLabel.clear(); }
  // Another ECU type: nothing read waits for the panel.
  void Forget() { ready_ = 0; }

 private:
  const SelectedEcu& selected_;
  DecoderDisplay& display_;
  std::uint8_t ready_ = 0;
};

}  // namespace kovir
