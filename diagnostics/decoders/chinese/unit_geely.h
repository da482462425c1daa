/*
 * Declares the Geely decoders, all with one signature, and the accessor that returns their
 * registration table as a span over storage it does not own.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Geely engine controllers and ABS unit.
void DecodeGeelyM797(DecoderContext& context, const Answer& answer);
void DecodeGeelyMt20u2(DecoderContext& context, const Answer& answer);
void DecodeGeelyDelphiMt20(DecoderContext& context, const Answer& answer);
void DecodeGeelyAbsMk70(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> GeelyDecoders();

}  // namespace kovir
