#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The GAZ, UAZ, ZAZ and IZH ECU decoders: the Bosch ME17.9.7 and ME17.9.71 engines, the Mikas
// engines, the UAZ climate and body units. Parameter blocks and trouble codes only: none of them
// shows identification or actuator replies or confirms a command.
void DecodeGazMe1797Euro3(DecoderContext& context, const Answer& answer);
void DecodeGazMe1797Euro4(DecoderContext& context, const Answer& answer);
void DecodeMikas103(DecoderContext& context, const Answer& answer);
void DecodeMikas103Plus(DecoderContext& context, const Answer& answer);
void DecodeMikas76(DecoderContext& context, const Answer& answer);
void DecodeMikas11Euro2(DecoderContext& context, const Answer& answer);
void DecodeGazType203(DecoderContext& context, const Answer& answer);
void DecodeGazMe17971Euro5(DecoderContext& context, const Answer& answer);
void DecodeUazClimate(DecoderContext& context, const Answer& answer);
void DecodeUazBody(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> RusOtherDecoders();

}  // namespace kovir
