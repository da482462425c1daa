#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Fiat engine-controller decoders.
std::span<const RegisteredDecoder> FiatDecoders();

}  // namespace kovir
