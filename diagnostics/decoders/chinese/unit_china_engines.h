#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The engine controllers that the BYD, Geely, Great Wall and Chery blocks share.
void DecodeChinaMe797(DecoderContext& context, const Answer& answer);
void DecodeChinaM797Maf(DecoderContext& context, const Answer& answer);
void DecodeChinaM797Map(DecoderContext& context, const Answer& answer);
void DecodeChinaMt20uV1(DecoderContext& context, const Answer& answer);
void DecodeChinaMt20uV2(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> ChinaEngineDecoders();

}  // namespace kovir
