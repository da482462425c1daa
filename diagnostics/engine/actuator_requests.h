#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/engine/request_forms.h"

namespace kovir {

struct EcuProfile;

// The request of an actuator command (20 on, 21 off, 22 return control, 23 set the value typed
// into the value box, 24 query) for the actuator of the row's set chosen by its caption. Nothing when the type
// or the item has no request for that command. A value that does not fit the request's byte is
// refused: nothing, and `refusal` says why.
std::optional<ChosenRequest> ActuatorRequest(const EcuProfile& row, std::string_view item,
                                            std::uint8_t command, std::string_view value,
                                            std::string* refusal = nullptr);

}  // namespace kovir
