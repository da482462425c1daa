#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The engine controllers that the BYD, Geely, Great Wall and Chery blocks share.
std::span<const RegisteredDecoder> ChinaEngineDecoders();

}  // namespace kovir
