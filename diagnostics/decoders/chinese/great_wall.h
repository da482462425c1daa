#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Great Wall engine controllers.
// The Great Wall ABS units and airbag unit.
std::span<const RegisteredDecoder> GreatWallDecoders();

}  // namespace kovir
