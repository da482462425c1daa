/*
 * Declares the decoding functions for Chery control units and the accessor that lists them for
 * registration. Every decoder has the same signature: it receives the caller's mutable context and
 * a read-only answer. The answer is a view that cannot be copied and does not own its buffer, so
 * the buffer must stay alive until the decoder returns.
 */
#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Chery engine controllers that send one 61 01 block.
void DecodeCheryTiggoDelphi(DecoderContext& context, const Answer& answer);
void DecodeCheryA15(DecoderContext& context, const Answer& answer);
void DecodeCheryA3A5(DecoderContext& context, const Answer& answer);
void DecodeCheryQq6Uaes(DecoderContext& context, const Answer& answer);
void DecodeCheryQq6Siemens(DecoderContext& context, const Answer& answer);
void DecodeCheryB11Delphi(DecoderContext& context, const Answer& answer);
void DecodeCheryUaes(DecoderContext& context, const Answer& answer);
void DecodeCheryQq3Siemens372(DecoderContext& context, const Answer& answer);
void DecodeCheryQq3Siemens472(DecoderContext& context, const Answer& answer);
void DecodeCheryQq3Troitec(DecoderContext& context, const Answer& answer);

// The Chery engine controllers read one local identifier at a time.
void DecodeCheryQqMm372(DecoderContext& context, const Answer& answer);
void DecodeCheryQq3Mm472(DecoderContext& context, const Answer& answer);
void DecodeCheryQq3AtMm372(DecoderContext& context, const Answer& answer);
void DecodeCheryA11Mpi(DecoderContext& context, const Answer& answer);
void DecodeCheryA11Efi2v(DecoderContext& context, const Answer& answer);

// The Chery body units, gearboxes, ABS and airbag unit.
void DecodeCheryForaBcm(DecoderContext& context, const Answer& answer);
void DecodeCheryQq6Bcm(DecoderContext& context, const Answer& answer);
void DecodeCheryQq6Atech(DecoderContext& context, const Answer& answer);
void DecodeCheryQq6Amt(DecoderContext& context, const Answer& answer);
void DecodeCheryAbs(DecoderContext& context, const Answer& answer);
void DecodeCherySrs(DecoderContext& context, const Answer& answer);

// The span does not own the entries it shows, so the array behind it has to outlive every user of
// the result.
std::span<const RegisteredDecoder> CheryDecoders();

}  // namespace kovir
