#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// A decoder that exists: its name in the dispatch table, its function, and its row tables (for
// the self-check that every table stays inside the parameter table and the answer buffer).
struct RegisteredDecoder {
  std::string_view name;
  EcuAnswerDecoder decode;
  std::span<const RowBlock> blocks;
};

// Every decoder built so far, of every make.
std::span<const RegisteredDecoder> RegisteredDecoders();

// The decoder of an ECU type; nullptr for a type without one (or whose decoder is not built).
EcuAnswerDecoder FindEcuDecoder(std::int32_t ecuType);

// Hands one complete answer to the decoder of the ECU type; nothing for a type without one.
void DispatchEcuAnswer(std::int32_t ecuType, DecoderContext& context, const Answer& answer);

}  // namespace kovir
