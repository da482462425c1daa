/*
 * Declares the decoders for the Great Wall units, all with one signature, and the accessor that
 * lists them for registration. A decoder gets its answer by reference to a view of a buffer owned
 * elsewhere, so it must not keep that reference after returning.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Great Wall engine controllers.
void DecodeGreatWallDelphiMt20(DecoderContext& context, const Answer& answer);
void DecodeGreatWallGw413ef(DecoderContext& context, const Answer& answer);
void DecodeGreatWallUecus2g(DecoderContext& context, const Answer& answer);
void DecodeGreatWallDeepSpaceflight(DecoderContext& context, const Answer& answer);
void DecodeGreatWallDeepDelphi(DecoderContext& context, const Answer& answer);
void DecodeGreatWallMe797(DecoderContext& context, const Answer& answer);
void DecodeGreatWallMit(DecoderContext& context, const Answer& answer);
void DecodeGreatWallMit2(DecoderContext& context, const Answer& answer);
void DecodeHoverH5(DecoderContext& context, const Answer& answer);
void DecodeHoverH5Test(DecoderContext& context, const Answer& answer);

// The Great Wall ABS units and airbag unit.
void DecodeGreatWallAbs(DecoderContext& context, const Answer& answer);
void DecodeHoverH5Abs(DecoderContext& context, const Answer& answer);
void DecodeGreatWallSrs(DecoderContext& context, const Answer& answer);

// The result is a view of the table, not a copy, and callers cannot change the entries through it.
std::span<const RegisteredDecoder> GreatWallDecoders();

}  // namespace kovir
