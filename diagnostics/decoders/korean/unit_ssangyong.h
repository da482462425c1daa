#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The SsangYong 2.3 L engine controller (ECU type 2400).
void DecodeSsangYongEngine2400(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> SsangYongDecoders();

}  // namespace kovir
