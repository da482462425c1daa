/*
 * Computes where the gauges lie in their panel and which numbers stand along a gauge's scale.
 * LayOutGauges fills a grid row by row and falls back on the places passed in for gauges that do
 * not fit. GaugeScaleTexts first computes the values, then tries more and more decimals until the
 * texts are exact or at least distinct.
 */
#include "diagnostics/views/gauge_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/number_format.h"

namespace kovir {

namespace {

// Divides in floating point so that the half survives until Round: 1006 / 4 = 251.5 gives 252,
// where integer division would give 251.
int Divided(int size, int parts) {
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
    // Three rows hold 9 gauges on a narrow panel and all 12 on a wide one, so only the narrow
    // panel parks any.
    if (index >= perRow * 3) {
      places[k].top = GaugeParkedTop;
      continue;
    }
    places[k] = {(index % perRow) * gaugeWidth, (index / perRow) * gaugeHeight, gaugeWidth,
                 gaugeHeight};
  }
  return places;
}

}  // namespace kovir

namespace kovir {

std::vector<std::string> GaugeScaleTexts(double start, double end, int steps, char decimalSeparator) {
  // Keeps the division by `steps` below from dividing by zero; the result then has both ends.
  steps = std::max(steps, 1);
  std::vector<long double> values;
  for (int step = 0; step <= steps; ++step) {
    values.push_back(start + (static_cast<long double>(end) - start) * step / steps);
  }
  // The scale's ends come from the data file as whole numbers, so a tenth of their span needs at
  // most one decimal.
  constexpr int MaxDecimals = 3;
  const auto scaled = [](long double value, int decimals) { return value * std::pow(10.0L, decimals); };
  const auto texts = [&](int decimals) {
    std::vector<std::string> result;
    for (const long double value : values) {
      const long double rounded = std::isfinite(value) ? std::round(scaled(value, decimals)) / std::pow(10.0L, decimals)
                                                        : value;
      result.push_back(FormatGeneral(rounded, decimalSeparator));
    }
    return result;
  };
  const auto exact = [&](int decimals) {
    return std::all_of(values.begin(), values.end(), [&](long double value) {
      const long double units = scaled(value, decimals);
      // The tolerance absorbs rounding noise, as in 8.8 * 10, but not a real remainder. Infinite
      // or NaN values never count as exact.
      return std::isfinite(units) && std::fabs(units - std::round(units)) <= 1e-15L * std::max(1.0L, std::fabs(units));
    });
  };
  const auto distinct = [](std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return std::adjacent_find(list.begin(), list.end()) == list.end();
  };
  for (int decimals = 0; decimals <= MaxDecimals; ++decimals) {
    if (exact(decimals)) return texts(decimals);
  }
  // A scale whose steps are finer still: as many decimals as tell its numbers apart.
  constexpr int MostDecimals = 15;
  // For 0 to 0.0002 in ten steps, four decimals still repeat numbers and five separate them.
  for (int decimals = 0; decimals < MostDecimals; ++decimals) {
    std::vector<std::string> result = texts(decimals);
    if (distinct(result)) return result;
  }
  // Reached when numbers coincide at every precision, such as equal ends of 0.12345.
  return texts(MostDecimals);
}

}  // namespace kovir
