/*
 * Turns the ticked parameter rows into gauge settings and, later, into refreshes. Both functions
 * take their rows from the same FirstSelectedRows call, so the k-th refresh belongs to the k-th
 * gauge only while the ticked rows are those of the set-up.
 */
#include "diagnostics/views/gauge_settings.h"

namespace kovir {

GaugeSetUp SetUpGauges(const ParamTable& params, std::int32_t paramCount) {
  GaugeSetUp setUp;
  for (const std::size_t row : FirstSelectedRows(params, paramCount, GaugeCount)) {
    const TRecord& record = params[row];
    GaugeSettings gauge;
    gauge.parameter = row;
    gauge.caption = record.code;
    gauge.unit = record.unit;
    gauge.scaleMin = record.min;
    gauge.scaleMax = record.max;
    gauge.lowerLimit = record.min;
    gauge.upperLimit = record.max;
    gauge.value = record.value;
    gauge.rememberedMax = record.value;
    gauge.rememberedMin = record.value;
    gauge.read = record.read;
    setUp.gauges.push_back(std::move(gauge));
  }
  setUp.switchToList = setUp.gauges.empty();
  return setUp;
}

std::vector<GaugeRefresh> RefreshGauges(const ParamTable& params, std::int32_t paramCount,
                                        const std::vector<ToleranceRow>& tolerances,
                                        bool limitsOn) {
  std::vector<GaugeRefresh> gauges;
  for (const std::size_t row : FirstSelectedRows(params, paramCount, GaugeCount)) {
    const TRecord& record = params[row];
    GaugeRefresh gauge;
    // Leaves before the limits are looked at, so value stays empty and the colour stays Default.
    if (!record.read) {
      gauge.read = false;
      gauges.push_back(gauge);
      continue;
    }
    // A yes/no parameter moves the pointer between 0 and its value; a hexadecimal one shows
    // its number.
    if (record.displayKind <= 2) gauge.value = record.value;
    // Must be asked before tolerances[row] is read. The colour is judged even for a display kind
    // above 2, whose value stays empty.
    if (LimitsColourRow(row, tolerances, limitsOn)) {
      gauge.fontColour =
          OutsideLimits(record.value, tolerances[row]) ? FontColour::Red : FontColour::Green;
    }
    gauges.push_back(gauge);
  }
  return gauges;
}

}  // namespace kovir
