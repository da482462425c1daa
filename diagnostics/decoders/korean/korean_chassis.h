#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Hyundai and KIA units beside the engine: automatic gearboxes, immobilisers, four-wheel
// drive, electric power steering and ABS/ESP. None of them answers identification requests, and
// none flags a row received.
// CAN automatic gearboxes (answers 61 A0 and A1), three layouts.
// K-line automatic gearboxes (answer 61 41, or 61 01 for 1555-1558).
// Immobilisers (answer 71 12): 1540 and 1541; 1542 and 1543; KIA 2040 and 2041.
// Four-wheel drive (answer 61 C0).
// Electric power steering (answer 61 01, or 61 A2 for 1563).
// ABS/ESP (answer 61 01; 1571 also 61 02-04).
std::span<const RegisteredDecoder> KoreanChassisDecoders();

}  // namespace kovir
