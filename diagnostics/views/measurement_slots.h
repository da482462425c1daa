#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/param_table.h"

namespace kovir {

// The five measurement slots: each times how long its parameter takes to rise from the From
// value to the To value (idle to 3000 rpm, coolant 20 to 90 °C), in whole 250 ms ticks. A slot
// arms when its value is seen below From, counts the ticks at or above From and below To, and
// finishes with a result line when the value reaches To; the tick that reaches To is not counted.
// The slots advance on every presentation tick whatever view is shown. A slot whose row no answer
// of the session in progress has written is skipped like one without a parameter: the zero of the
// start is no reading, so it neither arms, counts nor finishes the measurement.
//
// A From or To box that holds no number skips its slot like an empty box, so the other slots go
// on counting; each such entry is told to the user once, not on every tick.
class MeasurementSlots {
 public:
  static constexpr std::size_t SlotCount = 5;

  struct Slot {
    std::int64_t TickCount = 0;  // ticks counted at or above From and below To
    std::int32_t Phase = 0;      // 0 never armed, 1 armed and counting, 2 finished
  };

  // What the user set in one slot's group: the item of its parameter list (0 = no parameter,
  // i = ParamTable row i - 1) and the two boxes as typed.
  struct Entry {
    int parameterItem = 0;
    std::string fromText;
    std::string toText;
  };
  using Entries = std::array<Entry, SlotCount>;

  struct TickResult {
    std::vector<std::string> lines;  // finished measurements, for the result memo
    // The elapsed time of each slot that ran (its result box); none for a skipped slot, whose
    // box keeps its text.
    std::array<std::optional<std::string>, SlotCount> resultTexts;
    std::vector<std::string> errors;  // entries that are no number, each told once
  };

  // One tick: slots 1..5 in order.
  TickResult Tick(const Entries& entries, const ParamTable& params, std::int32_t paramCount,
                  char decimalSeparator);

  // Another parameter chosen for a slot: the count starts again, the phase stays, so a finished
  // slot stays finished until its new value is below From.
  void ParameterChanged(std::size_t slot);

  const Slot& operator[](std::size_t slot) const { return slots_.at(slot); }

  // The elapsed time as the result box and the result line show it: ticks / 4 seconds, four
  // significant digits ("0,75", "1,235E04").
  static std::string ElapsedText(std::int64_t ticks, char decimalSeparator);

 private:
  // Converts one box; a text that is no number gives nothing and, the first time that text is
  // seen in that box, an error for the user.
  std::optional<long double> Convert(std::optional<std::string>& reported, const std::string& text,
                                     char decimalSeparator, std::vector<std::string>& errors);

  std::array<Slot, SlotCount> slots_{};
  // The bad text last told for each slot's From and To box, until the box reads well again.
  std::array<std::optional<std::string>, SlotCount> reportedFrom_;
  std::array<std::optional<std::string>, SlotCount> reportedTo_;
};

}  // namespace kovir
