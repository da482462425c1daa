#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kovir {

// Which answer decoder serves which ECU type: each type has at most one decoder, several types
// share one. The table is read from the registry rows (RegisteredDecoder::ecuTypes), where each
// decoder names its own types; nothing else names a decoder.
struct EcuDecoderEntry {
  std::int32_t ecuType;
  std::string_view decoderName;  // "DecodeLadaJanuary51R83"
};

// The whole table, ascending by ECU type.
std::span<const EcuDecoderEntry> EcuDecoderTable();

// The decoder name of a type; empty for a type without a decoder (the auto-detection types, the
// types whose answers are not decoded, and unknown numbers).
std::string_view EcuDecoderName(std::int32_t ecuType);

// The distinct decoder names, ascending.
std::vector<std::string_view> EcuDecoderNames();

}  // namespace kovir
