/*
 * Merges decoded configuration values into the shared display and reads them back by option.
 */
#include "diagnostics/program/configuration_values.h"

#include "platform/number_format.h"

namespace kovir {

void ConfigurationValues::Take(const DecoderResult& result) {
  for (const auto& [entry, value] : result.configValues) {
    // An entry past the display's end is dropped.
    if (entry < display_.configValues.size()) display_.configValues[entry] = value;
  }
  // Not cleared otherwise, so an answer without configuration leaves earlier values waiting.
  if (result.configurationRead) ready_ = 1;
}

ConfigurationReadBack ConfigurationValues::ReadBack(const std::string& option) {
  return ReadBackConfiguration(selected_.ecuType.Row(), option, display_.configValues, ready_,
                               NumberTextSeparator);
}

}  // namespace kovir
