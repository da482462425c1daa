#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Opel engine-controller decoders.
std::span<const RegisteredDecoder> OpelDecoders();

}  // namespace kovir
