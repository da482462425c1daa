/*
 * Declares the decoding functions of the LADA engines and the function that hands out a decoder
 * list. The decoders share one signature, an answer to read and a context to write to, so a table
 * can hold them as plain function pointers. The list comes back as a span, a view that owns
 * nothing and relies on storage that outlives it.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The LADA engine decoders.
void DecodeLadaJanuary51R83(DecoderContext& context, const Answer& answer);
void DecodeLadaJanuary51Euro2(DecoderContext& context, const Answer& answer);
void DecodeLadaJanuary72(DecoderContext& context, const Answer& answer);
void DecodeLadaMp70Euro2(DecoderContext& context, const Answer& answer);
void DecodeLadaMp70Euro3(DecoderContext& context, const Answer& answer);
void DecodeLadaM797Euro2(DecoderContext& context, const Answer& answer);
void DecodeLadaM797Euro3(DecoderContext& context, const Answer& answer);
void DecodeLadaMe1797Euro3(DecoderContext& context, const Answer& answer);
void DecodeLadaM74Kline(DecoderContext& context, const Answer& answer);
void DecodeLadaM74Can(DecoderContext& context, const Answer& answer);
void DecodeLadaMe1797Can(DecoderContext& context, const Answer& answer);
void DecodeLadaM74MapCan(DecoderContext& context, const Answer& answer);
void DecodeLadaM86Can(DecoderContext& context, const Answer& answer);

// Every LADA decoder: the engines above and the other units (unit_lada_units.h).
std::span<const RegisteredDecoder> LadaDecoders();

}  // namespace kovir
