#pragma once

#include <array>
#include <string>
#include <vector>

#include "diagnostics/views/gauge_settings.h"

namespace kovir {

// Where a gauge lies in the gauge panel, in pixels of the panel's client area.
struct GaugePlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const GaugePlace&, const GaugePlace&) = default;
};

// Below this client width the panel shows three gauges per row and only nine in all.
inline constexpr int GaugePanelWideWidth = 1000;
// A gauge grows no larger than this, however large the panel.
inline constexpr int GaugeMaxWidth = 252;
inline constexpr int GaugeMaxHeight = 226;
// Where the gauges that a narrow panel has no room for are put: below any panel's bottom.
inline constexpr int GaugeParkedTop = 1000;

// The gauge layout for a panel of client size `width` x `height`. A panel 1000 wide or more
// shows four gauges per row (width/4 each), a narrower one three (width/3) with gauges 10-12
// moved to top 1000, keeping their left and size from `current`; the height is height/3. Each
// division rounds halves to even, and the sizes are capped at 252 x 226.
std::array<GaugePlace, GaugeCount> LayOutGauges(int width, int height,
                                                const std::array<GaugePlace, GaugeCount>& current);

// The numbers of a gauge scale from `start` to `end` in `steps` equal steps, one per step's end.
// Each is written with the fewest decimals (up to three) that keep every number of the scale
// exact, or failing that tell them all apart; trailing zeros are dropped. A scale of 8..16 reads
// 8, 8,8, 9,6, 10,4 ... 16 rather than rounding two of its steps each to 10 and 14.
std::vector<std::string> GaugeScaleTexts(double start, double end, int steps, char decimalSeparator);

}  // namespace kovir
