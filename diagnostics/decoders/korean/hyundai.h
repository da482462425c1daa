#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Hyundai ECU decoders, by family.
// K-line petrol engines 1.1-1.6 L, layouts v.1 and v.3.
// K-line petrol engines 1.1-1.6 L, layouts v.2 and v.4 (1511-1513 share 1503, 1509, 1510).
// K-line petrol engines 1.8/2.0 L v.2.
// K-line petrol engines 1.8/2.0 L v.1.
// K-line petrol engines 2.7 L v.1.
// K-line petrol engines 2.0 L v.3 and 2.4 L v.1.
// CAN petrol engines 2.0/2.4 L, versions 3 and 4.
// CAN petrol engines 2.0/2.4 L, version 1.
// CAN petrol engines 2.0 L v.2, 2.4 L v.4, 2.0 L v.5.
// CAN petrol engines with a layout of their own: 2.7 L, 1.8 L, 3.3 L, M(G) 7.9.8 (also 1524 and
// 1529), 2.4 L v.2.
// CAN petrol engines 1.4 L (also 1596; KIA 2005 shares the layout).
// Diesel engines.
std::span<const RegisteredDecoder> HyundaiDecoders();

std::span<const RegisteredDecoder> HyundaiDieselDecoders();

}  // namespace kovir
