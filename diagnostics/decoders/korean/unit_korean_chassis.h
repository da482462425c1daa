#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Hyundai and KIA units beside the engine: automatic gearboxes, immobilisers, four-wheel
// drive, electric power steering and ABS/ESP. None of them answers identification requests, and
// none flags a row received.

// CAN automatic gearboxes (answers 61 A0 and A1), three layouts.
void DecodeHyundaiGearbox1531(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1532(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1533(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1534(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1535(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1536(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1537(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1538(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1539(DecoderContext& context, const Answer& answer);
void DecodeKiaGearbox2030(DecoderContext& context, const Answer& answer);
// K-line automatic gearboxes (answer 61 41, or 61 01 for 1555-1558).
void DecodeHyundaiGearbox1530(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1555(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1556(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1557(DecoderContext& context, const Answer& answer);
void DecodeHyundaiGearbox1558(DecoderContext& context, const Answer& answer);
// Immobilisers (answer 71 12): 1540 and 1541; 1542 and 1543; KIA 2040 and 2041.
void DecodeHyundaiImmobiliser1540(DecoderContext& context, const Answer& answer);
void DecodeHyundaiImmobiliser1542(DecoderContext& context, const Answer& answer);
void DecodeKiaImmobiliser2040(DecoderContext& context, const Answer& answer);
// Four-wheel drive (answer 61 C0).
void DecodeHyundai4wd1550(DecoderContext& context, const Answer& answer);
void DecodeHyundai4wd1551(DecoderContext& context, const Answer& answer);
// Electric power steering (answer 61 01, or 61 A2 for 1563).
void DecodeHyundaiSteering1560(DecoderContext& context, const Answer& answer);
void DecodeHyundaiSteering1561(DecoderContext& context, const Answer& answer);
void DecodeHyundaiSteering1562(DecoderContext& context, const Answer& answer);
void DecodeHyundaiSteering1563(DecoderContext& context, const Answer& answer);
void DecodeHyundaiSteering1564(DecoderContext& context, const Answer& answer);
void DecodeHyundaiSteering1565(DecoderContext& context, const Answer& answer);
void DecodeHyundaiSteering1566(DecoderContext& context, const Answer& answer);
// ABS/ESP (answer 61 01; 1571 also 61 02-04).
void DecodeHyundaiAbs1570(DecoderContext& context, const Answer& answer);
void DecodeHyundaiAbs1571(DecoderContext& context, const Answer& answer);
void DecodeHyundaiAbs1572(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> KoreanChassisDecoders();

}  // namespace kovir
