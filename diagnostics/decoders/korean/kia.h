#pragma once

#include <span>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

// The KIA engine decoders. The first generation (2000, 2002, 2001) and the second (2003, 2004,
// 2006) differ in their signed forms and word scales; 2005 shares the Hyundai 1.4 L layout.
std::span<const RegisteredDecoder> KiaDecoders();

}  // namespace kovir
