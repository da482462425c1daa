#include "diagnostics/decoders/common/sequence_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "diagnostics/decoders/common/decoder_registry.h"

namespace kovir {

SequenceRows SequenceRowsOf(const EcuProfile& profile) {
  SequenceRows sequence;
  sequence.ecuType = profile.type;
  const RegisteredDecoder* decoder = FindEcuDecoder(profile.type);
  if (decoder == nullptr) return sequence;
  for (const AnswerSequenceStep& step : profile.sequence) {
    const std::vector<std::uint8_t>& request = step.next.Bytes();
    // A service whose answer identifier would not fit a byte is no request of a row.
    if (request.empty() || request[0] >= 0xC0 || request.size() > AnswerBufferSize) continue;
    if (std::ranges::any_of(sequence.carriers, [&](const SequenceRows::Carrier& known) {
          return known.request == request;
        })) {
      continue;
    }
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
