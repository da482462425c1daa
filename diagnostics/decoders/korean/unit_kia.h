#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The KIA engine decoders. The first generation (2000, 2002, 2001) and the second (2003, 2004,
// 2006) differ in their signed forms and word scales; 2005 shares the Hyundai 1.4 L layout.
void DecodeKiaEngine2000(DecoderContext& context, const Answer& answer);
void DecodeKiaEngine2001(DecoderContext& context, const Answer& answer);
void DecodeKiaEngine2002(DecoderContext& context, const Answer& answer);
void DecodeKiaEngine2003(DecoderContext& context, const Answer& answer);
void DecodeKiaEngine2004(DecoderContext& context, const Answer& answer);
void DecodeKiaEngine2005(DecoderContext& context, const Answer& answer);
void DecodeKiaEngine2006(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> KiaDecoders();

}  // namespace kovir
