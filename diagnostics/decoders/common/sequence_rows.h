#pragma once

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/ecu_selection.h"

namespace kovir {

// The rows each request of the type's answer-driven sequence carries: those that the decoder's
// row blocks write from the answer to it (its service + 0x40, then the bytes of the request after
// the service, which the ECU repeats), when a route of the decoder takes that service. A request
// whose answer writes no row has no entry; a type without a sequence or a decoder has none.
SequenceRows SequenceRowsOf(const EcuProfile& profile);

}  // namespace kovir
