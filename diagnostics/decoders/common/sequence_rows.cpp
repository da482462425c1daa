#include "diagnostics/decoders/common/sequence_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

namespace {

// The requests of the sequence in the order it asks them: from the first step's request on,
// each followed by the request its answer calls for, until the sequence comes back to one it
// has asked; then any request that chain does not reach, in the same way.
std::vector<std::vector<std::uint8_t>> AskedInTurn(std::span<const AnswerSequenceStep> steps) {
  std::vector<std::vector<std::uint8_t>> order;
  const auto known = [&order](const std::vector<std::uint8_t>& request) {
    return std::ranges::find(order, request) != order.end();
  };
  for (const AnswerSequenceStep& start : steps) {
    const std::vector<std::uint8_t>* request = &start.next.Bytes();
    while (!request->empty() && !known(*request)) {
      order.push_back(*request);
      const std::vector<std::uint8_t>& asked = *request;
      // The step that the answer to it matches: its service + 0x40 and the option it repeats.
      const auto step = std::ranges::find_if(steps, [&asked](const AnswerSequenceStep& s) {
        return s.service < 0 ||
               (s.service == asked[0] + 0x40 && asked.size() > 1 && s.option == asked[1]);
      });
      if (step == steps.end()) break;
      request = &step->next.Bytes();
    }
  }
  return order;
}

}  // namespace

SequenceRows SequenceRowsOf(const EcuProfile& profile) {
  SequenceRows sequence;
  sequence.ecuType = profile.type;
  const RegisteredDecoder* decoder = FindEcuDecoder(profile.type);
  if (decoder == nullptr) return sequence;
  for (const std::vector<std::uint8_t>& request : AskedInTurn(profile.sequence)) {
    // A service whose answer identifier would not fit a byte is no request of a row.
    if (request.empty() || request[0] >= 0xC0 || request.size() > AnswerBufferSize) continue;
    std::array<std::uint8_t, AnswerBufferSize> payload{};
    std::ranges::copy(request, payload.begin());
    payload[0] = static_cast<std::uint8_t>(request[0] + 0x40);
    const Answer answer(payload, static_cast<std::uint8_t>(request.size()));
    const bool routed = std::ranges::any_of(decoder->routes, [&](const AnswerRoute& route) {
      return route.service == answer.b(0) || route.service == EveryOtherService;
    });
    if (!routed) continue;
    SequenceRows::Carrier carrier{request, {}};
    for (const RowBlock& block : decoder->blocks) {
      if (!BlockMatches(block, answer)) continue;
      for (const std::span<const RowFormula> formulas :
           {std::span<const RowFormula>(block.rows), block.shared}) {
        for (const RowFormula& formula : formulas) {
          const int row = formula.row + block.rowBase;
          if (row >= 0 && row < static_cast<int>(ParamTableSize)) {
            carrier.rows.set(static_cast<std::size_t>(row));
          }
        }
      }
    }
    if (carrier.rows.any()) sequence.carriers.push_back(std::move(carrier));
  }
  return sequence;
}

}  // namespace kovir
