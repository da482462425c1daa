#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// Engines: K-line (1100, 1102) and CAN (1101).
void DecodeNissanEngine1100(DecoderContext& context, const Answer& answer);
void DecodeNissanEngine1101(DecoderContext& context, const Answer& answer);
void DecodeNissanEngine1102(DecoderContext& context, const Answer& answer);

// CVT gearboxes.
void DecodeNissanGearbox1110(DecoderContext& context, const Answer& answer);
void DecodeNissanGearbox1111(DecoderContext& context, const Answer& answer);

// Electric power steering.
void DecodeNissanSteering1140(DecoderContext& context, const Answer& answer);
void DecodeNissanSteering1141(DecoderContext& context, const Answer& answer);
void DecodeNissanSteering1142(DecoderContext& context, const Answer& answer);

// Body control modules.
void DecodeNissanBcm1130(DecoderContext& context, const Answer& answer);
void DecodeNissanBcm1131(DecoderContext& context, const Answer& answer);

// Instrument clusters.
void DecodeNissanCluster1190(DecoderContext& context, const Answer& answer);
void DecodeNissanCluster1191(DecoderContext& context, const Answer& answer);
void DecodeNissanCluster1192(DecoderContext& context, const Answer& answer);

// The Nissan ECU decoders, by unit family (all-wheel drive and climate control on answer routes).
std::span<const RegisteredDecoder> NissanDecoders();

// The body modules' and clusters' table lines, for their tests: the rows a line names and the
// number of fields its field list gives (0 when it does not read as one).
struct NissanTableLine {
  std::int32_t ecuType;
  int firstRow;
  int lastRow;
  int fields;
};
std::vector<NissanTableLine> NissanBodyTableLines();

}  // namespace kovir
