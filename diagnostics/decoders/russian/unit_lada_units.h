/*
 * Declares the decoding functions of the LADA units other than the engine and the function that
 * returns them as a list. They have the same signature as the engine decoders in unit_lada.h, so
 * one table type can hold both groups as function pointers. The answer comes in as a const
 * reference and is only read through it, while the context is not const and is the parameter
 * through which results can leave, since the functions return nothing. The list is a span: it owns
 * no entries, so whatever it points to has to outlive its users.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The LADA units beside the engine: climate, immobilisers, body electronics, power steering,
// ABS/ESP, airbags, gearboxes and instrument clusters.
void DecodeLada2110Heater(DecoderContext& context, const Answer& answer);
void DecodeLadaKalinaClimate(DecoderContext& context, const Answer& answer);
void DecodeLadaPrioraHeater(DecoderContext& context, const Answer& answer);
void DecodeLadaPrioraPanasonicClimate(DecoderContext& context, const Answer& answer);
void DecodeLadaPrioraHellaClimate(DecoderContext& context, const Answer& answer);
void DecodeLadaVisteonClimate(DecoderContext& context, const Answer& answer);
void DecodeLadaAps4Immo(DecoderContext& context, const Answer& answer);
void DecodeLadaAps6Immo(DecoderContext& context, const Answer& answer);
void DecodeLadaAps61Immo(DecoderContext& context, const Answer& answer);
void DecodeLadaKalinaNormaBody(DecoderContext& context, const Answer& answer);
void DecodeLadaKalinaLuxBody(DecoderContext& context, const Answer& answer);
void DecodeLadaPrioraBody(DecoderContext& context, const Answer& answer);
void DecodeLadaBcm(DecoderContext& context, const Answer& answer);
void DecodeLadaPrioraBuso(DecoderContext& context, const Answer& answer);
void DecodeLadaEpsAviaagregat(DecoderContext& context, const Answer& answer);
void DecodeLadaEpsKaluga(DecoderContext& context, const Answer& answer);
void DecodeLadaEpsSever(DecoderContext& context, const Answer& answer);
void DecodeLadaEpsKemz(DecoderContext& context, const Answer& answer);
void DecodeLadaEpsMando(DecoderContext& context, const Answer& answer);
void DecodeLadaAbs53(DecoderContext& context, const Answer& answer);
void DecodeLadaAbs81(DecoderContext& context, const Answer& answer);
void DecodeLadaAbs90Niva(DecoderContext& context, const Answer& answer);
void DecodeLadaAbs90Granta(DecoderContext& context, const Answer& answer);
void DecodeLadaEsp90Granta(DecoderContext& context, const Answer& answer);
void DecodeLadaAutolivAirbag(DecoderContext& context, const Answer& answer);
void DecodeLadaTakataAirbag(DecoderContext& context, const Answer& answer);
void DecodeLadaAutomatic(DecoderContext& context, const Answer& answer);
void DecodeLadaAmtZf(DecoderContext& context, const Answer& answer);
void DecodeLadaCluster(DecoderContext& context, const Answer& answer);

// These decoders, for LadaDecoders().
std::span<const RegisteredDecoder> LadaUnitDecoders();

}  // namespace kovir
