#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Chery engine controllers that send one 61 01 block.
// The Chery engine controllers read one local identifier at a time.
// The Chery body units, gearboxes, ABS and airbag unit.
std::span<const RegisteredDecoder> CheryDecoders();

}  // namespace kovir
