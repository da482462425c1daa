#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The BYD FLYER engine controller and the F3 ABS unit.
void DecodeBydFlyerDelphi(DecoderContext& context, const Answer& answer);
void DecodeBydF3Abs(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> BydDecoders();

}  // namespace kovir
