#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The Nissan ECU decoders, by unit family: engines on K-line (1100, 1102) and CAN (1101), CVT
// gearboxes, electric power steering, body control modules, instrument clusters, all-wheel
// drive and climate control.
std::span<const RegisteredDecoder> NissanDecoders();

// The body modules' and clusters' table lines, for their tests: the rows a line names and the
// number of values the line gives.
struct NissanTableLine {
  std::int32_t ecuType;
  int firstRow;
  int lastRow;
  int fields;
};
std::vector<NissanTableLine> NissanBodyTableLines();

}  // namespace kovir
