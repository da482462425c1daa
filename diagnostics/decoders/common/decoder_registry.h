#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "diagnostics/decoders/common/answer.h"
#include "diagnostics/decoders/common/decoder_context.h"
#include "diagnostics/decoders/common/row_table.h"

namespace kovir {

// One step of a decoder: what it does with an answer of one service, given its row blocks.
using AnswerStep = void (*)(DecoderContext& context, const Answer& answer,
                            std::span<const RowBlock> blocks);
// Answer service -> step. The first route of the answer's service identifier b[0] takes it; a
// last route for EveryOtherService takes the answers no route before it names (a decoder whose
// blocks are the rest of its answers); else an answer no route names changes nothing.
inline constexpr std::int16_t EveryOtherService = -1;
struct AnswerRoute {
  std::int16_t service;
  AnswerStep step;
};

// The ECU types one decoder serves: one, or the few that share a controller. Written as a
// literal list in the registry row ({1680, 1683}); a list that is empty or longer than the
// capacity does not compile.
class EcuTypeList {
 public:
  static constexpr std::size_t Capacity = 6;

  consteval EcuTypeList(std::initializer_list<std::int32_t> ecuTypes) {
    if (ecuTypes.size() == 0 || ecuTypes.size() > Capacity) {
      throw "a decoder serves between one and EcuTypeList::Capacity ECU types";
    }
    for (const std::int32_t ecuType : ecuTypes) types_[count_++] = ecuType;
  }

  constexpr const std::int32_t* begin() const { return types_.data(); }
  constexpr const std::int32_t* end() const { return types_.data() + count_; }
  constexpr std::size_t size() const { return count_; }

 private:
  std::array<std::int32_t, Capacity> types_{};
  std::size_t count_ = 0;
};

// A decoder that exists, as one registry row: the ECU types whose answers it decodes (each type
// in exactly one row; the dispatch table is made from these lists), its name, its routes from
// answer service to step, and its row tables (which its block steps read, and which the
// self-check keeps inside the parameter table and the answer buffer).
struct RegisteredDecoder {
  EcuTypeList ecuTypes;
  std::string_view name;
  std::span<const AnswerRoute> routes;
  std::span<const RowBlock> blocks;
};

// The one entry of every decoder: the answer to the step its service routes to.
void DecodeAnswer(const RegisteredDecoder& decoder, DecoderContext& context, const Answer& answer);

// Every decoder built so far, of every make.
std::span<const RegisteredDecoder> RegisteredDecoders();

// The decoder of an ECU type; nullptr for a type no registry row names.
const RegisteredDecoder* FindEcuDecoder(std::int32_t ecuType);

// Hands one complete answer to `decoder` (nothing when there is none), under what the
// context's BeginAnswer set, and returns what the decoder wants done beyond its rows and texts.
DecoderResult DispatchAnswer(const RegisteredDecoder* decoder, DecoderContext& context,
                             const Answer& answer);

// The same for the decoder of an ECU type, found by its number (the tools and checks that take
// a type's number; a session keeps the decoder of its chosen type instead).
DecoderResult DispatchEcuAnswer(std::int32_t ecuType, DecoderContext& context,
                                const Answer& answer);

}  // namespace kovir
