/*
 * Tiles the gauges row by row from the top left, in three rows of equal cells whose size follows
 * the panel up to a maximum.
 */
#include "diagnostics/window/gauge_layout.h"

#include <algorithm>

#include "platform/number_format.h"

namespace kovir {

namespace {

int Divided(int size, int parts) {
  // Dividing as long double keeps the fraction for Round: 800 / 3 gives 267, where integer
  // division gives 266.
  return static_cast<int>(Round(static_cast<long double>(size) / parts));
}

}  // namespace

std::array<GaugePlace, GaugeCount> LayOutGauges(int width, int height,
                                                const std::array<GaugePlace, GaugeCount>& current) {
  const bool wide = width >= GaugePanelWideWidth;
  const int perRow = wide ? 4 : 3;
  const int gaugeWidth = std::min(Divided(width, perRow), GaugeMaxWidth);
  const int gaugeHeight = std::min(Divided(height, 3), GaugeMaxHeight);
  std::array<GaugePlace, GaugeCount> places = current;
  for (std::size_t k = 0; k < GaugeCount; ++k) {
    const int index = static_cast<int>(k);
    if (index >= perRow * 3) {
      // Only top changes, so a parked gauge keeps its current left, width and height.
      places[k].top = GaugeParkedTop;
      continue;
    }
    places[k] = {(index % perRow) * gaugeWidth, (index / perRow) * gaugeHeight, gaugeWidth,
                 gaugeHeight};
  }
  return places;
}

}  // namespace kovir
