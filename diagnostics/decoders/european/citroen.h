#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Citroen and Peugeot engine-controller decoders (1805-1807 and 1820 have none).
std::span<const RegisteredDecoder> CitroenDecoders();

}  // namespace kovir
