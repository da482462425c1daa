#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// Climate control on CAN, v.1-v.3 (unit_renault_climate.cpp).
std::span<const RegisteredDecoder> RenaultClimateDecoders();

// The chassis units: airbag, power steering (the LADA Vesta's too), all-wheel drive, ABS
// (unit_renault_chassis.cpp).
std::span<const RegisteredDecoder> RenaultChassisDecoders();

// Body electronics, the EMM and the instrument clusters (unit_renault_body.cpp).
std::span<const RegisteredDecoder> RenaultBodyDecoders();

// The Renault ECU decoders: engine controllers, automatic gearboxes, climate control, the chassis
// units and, through RenaultBodyDecoders, the body units.
std::span<const RegisteredDecoder> RenaultDecoders();

}  // namespace kovir
