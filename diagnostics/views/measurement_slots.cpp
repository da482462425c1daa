/*
 * Times rises by polling: each Tick call parses a slot's two boxes, compares the row's current
 * value with them and moves the slot between phases. Phase, count and the last reported bad texts
 * persist between calls, while lines, box texts and errors go back in a fresh result. Time is a
 * number of calls, not a clock reading, so the seconds hold only if Tick runs every 250 ms.
 */
#include "diagnostics/views/measurement_slots.h"

#include "platform/number_format.h"

namespace kovir {

std::string MeasurementSlots::ElapsedText(std::int64_t ticks, char decimalSeparator) {
  // The cast keeps the quarters: 3 ticks give 0.75, where integer division would give 0.
  return FormatGeneral4(static_cast<long double>(ticks) / 4, decimalSeparator);
}

std::optional<long double> MeasurementSlots::Convert(std::optional<std::string>& reported,
                                                     const std::string& text,
                                                     char decimalSeparator,
                                                     std::vector<std::string>& errors) {
  if (const std::optional<long double> value = TryStrToFloat(text, decimalSeparator)) {
    reported.reset();
    return value;
  }
  // An empty optional differs from every string, so a first bad text is reported; the same text on
  // the next tick matches and stays silent.
  if (reported != text) {
    errors.push_back("'" + text + "' is not a valid floating point value");
    reported = text;
  }
  return std::nullopt;
}

MeasurementSlots::TickResult MeasurementSlots::Tick(const Entries& entries,
                                                    const ParamTable& params,
                                                    std::int32_t paramCount,
                                                    char decimalSeparator) {
  TickResult result;
  for (std::size_t n = 0; n < SlotCount; ++n) {
    const Entry& entry = entries[n];
    Slot& slot = slots_[n];
    if (entry.parameterItem <= 0 || entry.parameterItem > paramCount ||
        entry.parameterItem > static_cast<int>(ParamTableSize)) {
      continue;
    }
    if (entry.fromText.empty()) reportedFrom_[n].reset();
    if (entry.toText.empty()) reportedTo_[n].reset();
    if (entry.fromText.empty() || entry.toText.empty()) continue;
    // Both boxes are converted before anything changes: a slot with a bad box is left as it
    // is, like one with an empty box.
    const std::optional<long double> from =
        Convert(reportedFrom_[n], entry.fromText, decimalSeparator, result.errors);
    // Runs even if From failed, so two bad boxes give two errors in one tick.
    const std::optional<long double> to =
        Convert(reportedTo_[n], entry.toText, decimalSeparator, result.errors);
    if (!from || !to) continue;

    const TRecord& row = params[static_cast<std::size_t>(entry.parameterItem - 1)];
    if (!row.read) continue;
    const auto v = static_cast<long double>(row.value);
    // Finish first, count next, re-arm last: the finishing tick is not counted, and a value
    // that jumps from below From to To in one tick gives 0 seconds.
    if (slot.Phase == 1 && v >= *to) {
      slot.Phase = 2;
      result.lines.push_back(row.name + ": от " + entry.fromText + " до " + entry.toText +
                             " за время " + ElapsedText(slot.TickCount, decimalSeparator) +
                             " сек.");
    }
    if (v >= *from && slot.Phase == 1 && v < *to) ++slot.TickCount;
    // Applies in every phase: a dip below From in mid-count discards the ticks so far, and a
    // finished slot can measure again.
    if (v < *from) {
      slot.TickCount = 0;
      slot.Phase = 1;
    }
    result.resultTexts[n] = ElapsedText(slot.TickCount, decimalSeparator);
  }
  return result;
}

void MeasurementSlots::ParameterChanged(std::size_t slot) {
  if (slot < SlotCount) slots_[slot].TickCount = 0;
}

}  // namespace kovir
