/*
 * Offers the Fiat decoders to callers: each takes one answer and a changeable context, and
 * FiatDecoders returns a non-owning view of their entries.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Fiat engine-controller decoders.
void DecodeFiatEngine2200(DecoderContext& context, const Answer& answer);
void DecodeFiatEngine2201(DecoderContext& context, const Answer& answer);
void DecodeFiatEngine2202(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> FiatDecoders();

}  // namespace kovir
