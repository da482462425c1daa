#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Geely engine controllers and ABS unit.
std::span<const RegisteredDecoder> GeelyDecoders();

}  // namespace kovir
