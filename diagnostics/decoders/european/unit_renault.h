#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// Body electronics, the EMM and the instrument clusters (unit_renault_body.cpp).
std::span<const RegisteredDecoder> RenaultBodyDecoders();

// The Renault ECU decoders: engine controllers, automatic gearboxes, climate control, the chassis
// units and, through RenaultBodyDecoders, the body units.
std::span<const RegisteredDecoder> RenaultDecoders();

}  // namespace kovir
