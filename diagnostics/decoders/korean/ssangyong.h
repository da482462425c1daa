#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The SsangYong 2.3 L engine controller (ECU type 2400).
std::span<const RegisteredDecoder> SsangYongDecoders();

}  // namespace kovir
