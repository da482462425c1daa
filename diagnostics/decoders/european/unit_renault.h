#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Renault ECU decoders.

// Engine controllers.
void DecodeRenaultEms3132(DecoderContext& context, const Answer& answer);
void DecodeRenaultEms3134(DecoderContext& context, const Answer& answer);
void DecodeRenaultEms3130Can(DecoderContext& context, const Answer& answer);
void DecodeRenaultEms3132V2(DecoderContext& context, const Answer& answer);
void DecodeRenaultEms3134V2(DecoderContext& context, const Answer& answer);
void DecodeRenaultAirbagCan(DecoderContext& context, const Answer& answer);
void DecodeRenaultPowerSteering(DecoderContext& context, const Answer& answer);
void DecodeRenaultLoganPowerSteering(DecoderContext& context, const Answer& answer);
void DecodeLadaVestaPowerSteering(DecoderContext& context, const Answer& answer);
void DecodeRenaultAwdV2(DecoderContext& context, const Answer& answer);
void DecodeRenaultAwdV1(DecoderContext& context, const Answer& answer);
void DecodeRenaultAbs(DecoderContext& context, const Answer& answer);
void DecodeRenaultAbsCanV1(DecoderContext& context, const Answer& answer);
void DecodeRenaultAbsCanV2(DecoderContext& context, const Answer& answer);

// Automatic gearboxes.
void DecodeRenaultAutoGearbox(DecoderContext& context, const Answer& answer);
void DecodeRenaultAutoGearboxCan(DecoderContext& context, const Answer& answer);

// Climate control.
void DecodeRenaultClimateCanV1(DecoderContext& context, const Answer& answer);
void DecodeRenaultClimateCanV2(DecoderContext& context, const Answer& answer);
void DecodeRenaultClimateCanV3(DecoderContext& context, const Answer& answer);

// Body electronics, the EMM and the instrument clusters (unit_renault_body.cpp).
std::span<const RegisteredDecoder> RenaultBodyDecoders();

std::span<const RegisteredDecoder> RenaultDecoders();

}  // namespace kovir
