#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The GAZ, UAZ, ZAZ and IZH ECU decoders: the Bosch ME17.9.7 and ME17.9.71 engines, the Mikas
// engines, the UAZ climate and body units. Parameter blocks and trouble codes only: none of them
// shows identification or actuator replies or confirms a command.
std::span<const RegisteredDecoder> RusOtherDecoders();

}  // namespace kovir
