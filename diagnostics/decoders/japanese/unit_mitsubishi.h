#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Mitsubishi ECU decoders: answers 61, one local identifier per small group of values, into
// fixed rows, each written row flagged received; trouble codes of answer 58.
void DecodeMitsubishiEngine1900(DecoderContext& context, const Answer& answer);
void DecodeMitsubishiGearbox1930(DecoderContext& context, const Answer& answer);
void DecodeMitsubishiGearbox1931(DecoderContext& context, const Answer& answer);
void DecodeMitsubishiAbs1960(DecoderContext& context, const Answer& answer);
void DecodeMitsubishi4wd1970(DecoderContext& context, const Answer& answer);
void DecodeMitsubishiCluster1990(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> MitsubishiDecoders();

}  // namespace kovir
