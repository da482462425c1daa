#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The BYD FLYER engine controller and the F3 ABS unit.
std::span<const RegisteredDecoder> BydDecoders();

}  // namespace kovir
