#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Suzuki ECU decoders: answers 61 into fixed rows (no row is flagged received) and the
// trouble codes of answer 58: engines, automatic gearbox, body control modules, heating and air
// conditioning, SPS units, ABS units and all-wheel drive.
std::span<const RegisteredDecoder> SuzukiDecoders();

}  // namespace kovir
