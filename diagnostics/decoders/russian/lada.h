#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// Every LADA decoder: the engines and the other units (lada_units.h).
std::span<const RegisteredDecoder> LadaDecoders();

}  // namespace kovir
