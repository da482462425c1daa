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

// Whether the key of this command writes a request for the item of the row's set, whatever the
// value box holds (a value that does not fit is refused with its reason, so that key still says
// something). A key that would write nothing for the chosen item is disabled while it is chosen:
// the on and off keys of a regulator, the value and query keys of a switched item, every key
// while no item is chosen.
bool ActuatorKeyWrites(const EcuProfile& row, std::string_view item, std::uint8_t command);

}  // namespace kovir
