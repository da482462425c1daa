#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Suzuki ECU decoders: answers 61 into fixed rows (no row is flagged received) and the
// trouble codes of answer 58.

// Engines.
void DecodeSuzukiEngine2100(DecoderContext& context, const Answer& answer);
void DecodeSuzukiEngine2101(DecoderContext& context, const Answer& answer);
void DecodeSuzukiEngine2102(DecoderContext& context, const Answer& answer);
void DecodeSuzukiEngine2103(DecoderContext& context, const Answer& answer);

// Automatic gearbox.
void DecodeSuzukiGearbox2120(DecoderContext& context, const Answer& answer);

// Body control modules.
void DecodeSuzukiBcm2130(DecoderContext& context, const Answer& answer);
void DecodeSuzukiBcm2131(DecoderContext& context, const Answer& answer);

// Heating and air conditioning.
void DecodeSuzukiClimate2140(DecoderContext& context, const Answer& answer);
void DecodeSuzukiClimate2141(DecoderContext& context, const Answer& answer);

// SPS units.
void DecodeSuzukiSps2150(DecoderContext& context, const Answer& answer);
void DecodeSuzukiSps2151(DecoderContext& context, const Answer& answer);

// ABS units.
void DecodeSuzukiAbs2160(DecoderContext& context, const Answer& answer);
void DecodeSuzukiAbs2161(DecoderContext& context, const Answer& answer);

// All-wheel drive.
void DecodeSuzuki4wd2170(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> SuzukiDecoders();

}  // namespace kovir
