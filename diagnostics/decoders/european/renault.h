#pragma once

#include <span>

#include "diagnostics/decoders/common/common_steps.h"
#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// Automatic gearboxes on the K-line and on CAN (renault_gearbox.cpp).
std::span<const RegisteredDecoder> RenaultGearboxDecoders();

// Climate control on CAN, v.1-v.3 (renault_climate.cpp).
std::span<const RegisteredDecoder> RenaultClimateDecoders();

// The chassis units: airbag, power steering, all-wheel drive, ABS (renault_chassis.cpp).
std::span<const RegisteredDecoder> RenaultChassisDecoders();

// Body electronics, the EMM and the instrument clusters (renault_body.cpp).
std::span<const RegisteredDecoder> RenaultBodyDecoders();

// The LADA units on Renault platforms: the CAN v.2 cluster and the Vesta's power steering
// (renault_lada.cpp).
std::span<const RegisteredDecoder> RenaultLadaDecoders();

// The power-steering units that list their codes from 59, the Renault Logan's and the LADA
// Vesta's: blocks 61 and 62, and answer 58 listed as well, since they are asked for their codes
// with "18 00 FF 00".
inline constexpr AnswerRoute PowerSteering59Routes[] = {
    {0x61, ReadRowBlocks}, {0x62, ReadRowBlocks}, {0x58, ListCodes58}, {0x59, ListCodes59}};

// The Renault ECU decoders: the engine controllers (renault.cpp) and, through the
// functions above, the gearboxes, climate, chassis, body and LADA units.
std::span<const RegisteredDecoder> RenaultDecoders();

}  // namespace kovir
