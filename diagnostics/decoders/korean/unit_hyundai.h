#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Hyundai ECU decoders, by family.

// K-line petrol engines 1.1-1.6 L, layouts v.1 and v.3.
void DecodeHyundaiEngine1500(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1501(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1502(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1504(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1505(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1506(DecoderContext& context, const Answer& answer);
// K-line petrol engines 1.1-1.6 L, layouts v.2 and v.4 (1511-1513 share 1503, 1509, 1510).
void DecodeHyundaiEngine1510(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1509(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1503(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1507(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1508(DecoderContext& context, const Answer& answer);
// K-line petrol engines 1.8/2.0 L v.2.
void DecodeHyundaiEngine1517(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1518(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1522(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1523(DecoderContext& context, const Answer& answer);
// K-line petrol engines 1.8/2.0 L v.1.
void DecodeHyundaiEngine1514(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1515(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1516(DecoderContext& context, const Answer& answer);
// K-line petrol engines 2.7 L v.1.
void DecodeHyundaiEngine1519(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1520(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1521(DecoderContext& context, const Answer& answer);
// K-line petrol engines 2.0 L v.3 and 2.4 L v.1.
void DecodeHyundaiEngine1581(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1582(DecoderContext& context, const Answer& answer);
// CAN petrol engines 2.0/2.4 L, versions 3 and 4.
void DecodeHyundaiEngine1598(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1599(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1580(DecoderContext& context, const Answer& answer);
// CAN petrol engines 2.0/2.4 L, version 1.
void DecodeHyundaiEngine1526(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1528(DecoderContext& context, const Answer& answer);
// CAN petrol engines 2.0 L v.2, 2.4 L v.4, 2.0 L v.5.
void DecodeHyundaiEngine1590(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1592(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1593(DecoderContext& context, const Answer& answer);
// CAN petrol engines with a layout of their own: 2.7 L, 1.8 L, 3.3 L, M(G) 7.9.8 (also 1524 and
// 1529), 2.4 L v.2.
void DecodeHyundaiEngine1527(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1591(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1594(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1595(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1597(DecoderContext& context, const Answer& answer);
// CAN petrol engines 1.4 L (also 1596; KIA 2005 shares the layout).
void DecodeHyundaiEngine1525(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> HyundaiDecoders();

// Diesel engines.
void DecodeHyundaiEngine1583(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1584(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1585(DecoderContext& context, const Answer& answer);
void DecodeHyundaiEngine1586(DecoderContext& context, const Answer& answer);

std::span<const RegisteredDecoder> HyundaiDieselDecoders();

}  // namespace kovir
