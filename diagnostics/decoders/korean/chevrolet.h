#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// Engine controllers answering by local identifier, and the Lacetti automatic gearbox.
void DecodeLacettiSiriusD42(DecoderContext& context, const Answer& answer);     // 1700
void DecodeLacettiEngine15L16L(DecoderContext& context, const Answer& answer);  // 1701
void DecodeNexiaE3(DecoderContext& context, const Answer& answer);              // 1702
void DecodeLacetti15(DecoderContext& context, const Answer& answer);            // 1703
void DecodeLacetti16(DecoderContext& context, const Answer& answer);            // 1704
void DecodeLacettiSirius(DecoderContext& context, const Answer& answer);        // 1705
void DecodeLacettiAutomatic(DecoderContext& context, const Answer& answer);     // 1730
// The Lacetti Delphi engine controller, answering by data identifier (1706; also 1203).

// The Chevrolet and Daewoo ECU decoders.
std::span<const RegisteredDecoder> ChevroletDecoders();

}  // namespace kovir
