#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// Automatic gearboxes on the K-line and on CAN (unit_renault_gearbox.cpp).
std::span<const RegisteredDecoder> RenaultGearboxDecoders();

// Climate control on CAN, v.1-v.3 (unit_renault_climate.cpp).
std::span<const RegisteredDecoder> RenaultClimateDecoders();

// The chassis units: airbag, power steering (the LADA Vesta's too), all-wheel drive, ABS
// (unit_renault_chassis.cpp).
std::span<const RegisteredDecoder> RenaultChassisDecoders();

// Body electronics, the EMM and the instrument clusters (unit_renault_body.cpp).
std::span<const RegisteredDecoder> RenaultBodyDecoders();

// The Renault ECU decoders: the engine controllers (unit_renault.cpp) and, through the
// functions above, the gearboxes, climate, chassis and body units.
std::span<const RegisteredDecoder> RenaultDecoders();

}  // namespace kovir
