/*
 * Declares engine-controller decoders that each take one answer and a context they may change,
 * plus CitroenDecoders, which returns a read-only, non-owning view of registration entries, so the
 * storage behind it must outlive its users.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Citroen and Peugeot engine-controller decoders (1805-1807 and 1820 have none).
void DecodeCitroenC3SagemS2000(DecoderContext& context, const Answer& answer);
void DecodeCitroenC4Nfu16(DecoderContext& context, const Answer& answer);
void DecodeCitroenC4Rfj20(DecoderContext& context, const Answer& answer);
void DecodeCitroenC4Td16(DecoderContext& context, const Answer& answer);
void DecodePeugeotMm6lp(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> CitroenDecoders();

}  // namespace kovir
