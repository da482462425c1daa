#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/session.h"

namespace kovir {

// Which rows of an answer-driven sequence the polling round went past without the answer that
// carries them.
//
// The sequence asks its requests in a fixed turn (SequenceRows::carriers), each after the answer
// to the one before. When the ECU refuses one, falls silent and is started again, or a command
// comes between, the poll takes the turn up again at another request, and the requests between
// are not asked in that round: the rows their answers carry hold readings of an earlier round.
// Such a row is passed by from the moment the round is known to miss it (the request chosen next
// is not the next one of the turn) until the answer that carries it comes again. Only bytes
// count: which request of the sequence the ECU answered or refused last, and which one it
// answers, refuses or is asked next, whatever the request was for.
class SequenceRound {
 public:
  // A session starts: nothing of the sequence asked yet, no row passed by.
  void Restart();
  // The ECU answered `request` with `answer` (a "response pending" is no answer yet, and changes
  // nothing). When both are of the sequence (a positive answer or a refusal), the requests of
  // the sequence between the one answered or refused before and this one were not asked in
  // between (all the others, when it is the same one), and a positive answer gives its own rows
  // again. Whatever they are, the request chosen next is looked at (AskedNext).
  void Answered(const SequenceRows& sequence, std::span<const std::uint8_t> request,
                const ReceivedAnswer& answer);
  // What goes out after the last answer: the request chosen then (or, while none is chosen yet,
  // the one answered last, still waiting to be replaced).
  struct NextRequest {
    std::span<const std::uint8_t> bytes;
    bool chosen = false;  // chosen after the last answer, or written since
  };
  // Once the request after the last answer is chosen, the requests of the sequence between the
  // one answered last and it are passed by at once, before its answer comes (all the others,
  // when it is the same one). One outside the sequence tells nothing.
  void AskedNext(const SequenceRows& sequence, const NextRequest& next);
  bool PassedBy(std::int32_t row) const;

 private:
  static std::optional<std::size_t> TurnOf(const SequenceRows& sequence,
                                           std::span<const std::uint8_t> request);
  // The carriers strictly after `from` and before `to` in the turn (all but `from` when equal)
  // are passed by.
  void PassBy(const SequenceRows& sequence, std::size_t from, std::size_t to);

  std::vector<std::uint8_t> lastAnswered_;  // the request of the sequence answered last
  bool nextLookedAt_ = true;  // the request chosen after the last answer was looked at
  std::bitset<ParamTableSize> passedBy_;
};

}  // namespace kovir
