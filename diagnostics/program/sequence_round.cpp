#include "diagnostics/program/sequence_round.h"

#include <algorithm>

#include "diagnostics/engine/refusals.h"

namespace kovir {

void SequenceRound::Restart() {
  lastAnswered_.clear();
  nextLookedAt_ = true;
  passedBy_.reset();
}

std::optional<std::size_t> SequenceRound::TurnOf(const SequenceRows& sequence,
                                                 std::span<const std::uint8_t> request) {
  if (request.empty()) return std::nullopt;
  for (std::size_t turn = 0; turn < sequence.carriers.size(); ++turn) {
    if (std::ranges::equal(sequence.carriers[turn].request, request)) return turn;
  }
  return std::nullopt;
}

void SequenceRound::PassBy(const SequenceRows& sequence, std::size_t from, std::size_t to) {
  const std::size_t count = sequence.carriers.size();
  if (from >= count || to >= count) return;
  for (std::size_t turn = (from + 1) % count; turn != to; turn = (turn + 1) % count) {
    passedBy_ |= sequence.carriers[turn].rows;
  }
}

void SequenceRound::Answered(const SequenceRows& sequence, std::span<const std::uint8_t> request,
                             const ReceivedAnswer& answer) {
  const bool refusal = answer.length > 0 && answer.bytes[0] == 0x7F;
  // The ECU has the request and asks for time: nothing is chosen after it.
  if (refusal && answer.bytes[2] == ResponsePendingCode) return;
  nextLookedAt_ = false;
  const std::optional<std::size_t> turn = TurnOf(sequence, request);
  if (!turn) return;
  const bool positive = answer.length > 0 && answer.bytes[0] == request[0] + 0x40;
  // The start of the communication or its end answers whatever was asked: no answer of it.
  if (!positive && !refusal) return;
  if (const std::optional<std::size_t> before = TurnOf(sequence, lastAnswered_)) {
    PassBy(sequence, *before, *turn);
  }
  // Read again, whatever the round passed by: the answer that carries its rows has come.
  if (positive) passedBy_ &= ~sequence.carriers[*turn].rows;
  lastAnswered_.assign(request.begin(), request.end());
}

void SequenceRound::AskedNext(const SequenceRows& sequence, const NextRequest& next) {
  // Not chosen yet (the user has a message of the last answer to close first): looked at later.
  if (nextLookedAt_ || !next.chosen) return;
  nextLookedAt_ = true;
  const std::optional<std::size_t> before = TurnOf(sequence, lastAnswered_);
  const std::optional<std::size_t> turn = TurnOf(sequence, next.bytes);
  if (before && turn) PassBy(sequence, *before, *turn);
}

bool SequenceRound::PassedBy(std::int32_t row) const {
  return row >= 0 && row < static_cast<std::int32_t>(ParamTableSize) &&
         passedBy_.test(static_cast<std::size_t>(row));
}

}  // namespace kovir
