#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Mitsubishi ECU decoders: answers 61, one local identifier per small group of values, into
// fixed rows, each written row flagged received; trouble codes of answer 58.
std::span<const RegisteredDecoder> MitsubishiDecoders();

}  // namespace kovir
