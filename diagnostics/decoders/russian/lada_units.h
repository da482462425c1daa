#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The LADA units beside the engine: climate, immobilisers, body electronics, power steering,
// ABS/ESP, airbags, gearboxes and instrument clusters; these decoders, for LadaDecoders().
std::span<const RegisteredDecoder> LadaUnitDecoders();

}  // namespace kovir
