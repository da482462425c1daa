#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/param_table.h"
#include "diagnostics/views/big_values.h"

namespace kovir {

// The gauge view shows the first twelve ticked parameters as dial gauges, gauge k for the k-th
// ticked row. The set-up runs when the view is opened and when the choice changes; the refresh
// on every presentation tick.

inline constexpr std::size_t GaugeCount = 12;

// What the set-up writes into one gauge: caption = the short code, unit, scale and limits from
// the row's Min and Max (the limits drive the overflow mark), value and the remembered extremes
// = the current value. A row no answer of the session in progress has written (`read` false)
// gives the gauge no value: it writes "—" and its pointer rests at the scale start, with no
// overflow mark, rather than show the zero of the start as a reading.
struct GaugeSettings {
  std::size_t parameter = 0;  // the ParamTable row shown
  std::string caption;
  std::string unit;
  std::int32_t scaleMin = 0;
  std::int32_t scaleMax = 0;
  std::int32_t lowerLimit = 0;
  std::int32_t upperLimit = 0;
  float value = 0;
  float rememberedMax = 0;
  float rememberedMin = 0;
  bool read = false;
};

// The set-up: settings for gauges 1.. of the first twelve ticked rows; the gauges beyond are
// hidden. With none ticked the view gives way to the list.
struct GaugeSetUp {
  std::vector<GaugeSettings> gauges;
  bool switchToList = false;
};
GaugeSetUp SetUpGauges(const ParamTable& params, std::int32_t paramCount);

// One refresh of a gauge: the new value (none for a display kind the gauge cannot show, which
// keeps its value) and its font colour. The colour is set on every refresh, so a gauge goes back
// to its default colour once colouring is off or its place shows a row without active limits.
// A row not read yet (`read` false) gives no value and the default colour: the gauge shows no
// value, and a zero nobody read is neither inside nor outside the limits.
struct GaugeRefresh {
  std::optional<float> value;
  FontColour fontColour = FontColour::Default;
  bool read = true;
};
std::vector<GaugeRefresh> RefreshGauges(const ParamTable& params, std::int32_t paramCount,
                                        const std::vector<ToleranceRow>& tolerances,
                                        bool limitsOn);

}  // namespace kovir
