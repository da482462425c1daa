/*
 * Declares six engine-controller decoders with one common signature, an answer to read and a
 * context to change, and OpelDecoders, which gives callers a read-only span over registration
 * entries without handing them ownership.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Opel engine-controller decoders.
void DecodeOpelEngine2300(DecoderContext& context, const Answer& answer);
void DecodeOpelEngine2301(DecoderContext& context, const Answer& answer);
void DecodeOpelEngine2302(DecoderContext& context, const Answer& answer);
void DecodeOpelEngine2303(DecoderContext& context, const Answer& answer);
void DecodeOpelEngine2304(DecoderContext& context, const Answer& answer);
void DecodeOpelEngine2305(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> OpelDecoders();

}  // namespace kovir
