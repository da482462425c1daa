/*
 * Turns X/Y pairs into the curve of a chosen processing method. ApplyProcessingMethod sorts the
 * pairs by X, ReducePairsByX merges neighbours with equal X into one value per group, and a
 * drawing rule then turns the group values into points. The Methods table links each method number
 * to its group value and its rule. Reduction depends on the sort, and the approximations depend on
 * the early return for fewer than two groups.
 */
#include "chart_views/processing_methods.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kovir::chart_views {
namespace {

enum class GroupValue { Mean, Minimum, Maximum, AbsSpread, Count, MinimumThenLastMaximum };

// Works on the finished group values, so one rule can serve several group values: each
// approximation is used with mean, minimum and maximum.
enum class DrawingRule { EveryGroup, TwoPointMean, Ramp, EndPoints, Approximation1, Approximation2, Approximation3 };

struct Method {
  GroupValue value;
  DrawingRule rule;
};

// Items 1 .. 17 of the method boxes.
constexpr Method Methods[ProcessingMethodCount] = {
    {GroupValue::Mean, DrawingRule::EveryGroup},  // 0: not a method (raw pairs)
    {GroupValue::Mean, DrawingRule::EveryGroup},
    {GroupValue::Minimum, DrawingRule::EveryGroup},
    {GroupValue::Maximum, DrawingRule::EveryGroup},
    {GroupValue::AbsSpread, DrawingRule::EveryGroup},
    {GroupValue::Mean, DrawingRule::TwoPointMean},
    {GroupValue::Mean, DrawingRule::Ramp},
    {GroupValue::MinimumThenLastMaximum, DrawingRule::EndPoints},
    {GroupValue::Count, DrawingRule::EveryGroup},
    {GroupValue::Mean, DrawingRule::Approximation1},
    {GroupValue::Minimum, DrawingRule::Approximation1},
    {GroupValue::Maximum, DrawingRule::Approximation1},
    {GroupValue::Mean, DrawingRule::Approximation2},
    {GroupValue::Minimum, DrawingRule::Approximation2},
    {GroupValue::Maximum, DrawingRule::Approximation2},
    {GroupValue::Mean, DrawingRule::Approximation3},
    {GroupValue::Minimum, DrawingRule::Approximation3},
    {GroupValue::Maximum, DrawingRule::Approximation3},
};

// The approximations of types 1 and 2 lengthen a list of more than four groups by copies of its
// last group, so that the curve reaches the last X.
std::size_t ExtendedLast(std::vector<ChartPoint>& groups, std::size_t copies) {
  // Needs at least one group, or the subtraction would wrap. Returns the index of the last entry:
  // six groups with 5 copies become 11 entries and give 10, while four groups stay as they are and
  // give 3.
  const std::size_t n = groups.size() - 1;
  if (n <= 3) return n;
  // Taken as a copy because insert must not be given a reference into the vector it is growing.
  const ChartPoint lastGroup = groups.back();
  groups.insert(groups.end(), copies, lastGroup);
  return n + copies;
}

// Moving mean over up to 21 groups centred on the current one. Near either end the window shrinks
// on both sides so that it stays centred, and the first and last entries keep their own values.
ChartPoints ApproximationType1(std::vector<ChartPoint> v) {
  constexpr std::size_t HalfWidth = 10;
  const std::size_t last = ExtendedLast(v, 5);
  ChartPoints points;
  points.reserve(last + 1);
  // Both ends are inclusive, and `to` must not be below `from` because the indices are unsigned.
  const auto windowMean = [&v](std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t k = from; k <= to; ++k) sum += v[k].y;
    return sum / static_cast<double>(to - from + 1);
  };
  for (std::size_t g = 0; g <= last; ++g) {
    double a = v[g].y;
    if (g == 0 || g == last) {
      a = v[g].y;
    } else if (g < HalfWidth && 2 * g <= last) {
      a = windowMean(0, 2 * g);
    } else if (g + HalfWidth > last - 1) {
      // With last = 25 and g = 15 the window is 6..24, nine entries on each side of 15. The
      // earlier branches leave only cases where 2 * g + 1 is not below `last`, so the unsigned
      // subtraction does not wrap.
      a = windowMean(2 * g + 1 - last, last - 1);
    } else {
      a = windowMean(g - HalfWidth, g + HalfWidth);
    }
    points.push_back({v[g].x, a});
  }
  return points;
}

ChartPoints ApproximationType2(std::vector<ChartPoint> v) {
  constexpr int Passes = 101;
  const std::size_t last = ExtendedLast(v, 3);
  std::vector<long double> w(v.size());  // SmoothedValues
  for (std::size_t g = 0; g < v.size(); ++g) w[g] = v[g].y;
  // A window takes four values; shorter lists skip the smoothing and are drawn from their group
  // values.
  if (last >= 3) {
    for (int pass = 0; pass < Passes; ++pass) {
      // Windows overlap and work in place, so each one starts from values the previous window has
      // changed; the order of j affects the result.
      for (std::size_t j = 0; j + 3 <= last; ++j) {
        // Apart from rounding, a window keeps its outer values and replaces the inner two. For 0,
        // 6, 0, 3: a = 2.25, b = -0.75, c = 1.5, giving 0, 2.5, 3.5, 3. The casts round to double
        // before the long double sums, so removing them can alter the last digits.
        const auto a = static_cast<double>((w[j] + w[j + 1] + w[j + 2] + w[j + 3]) / 4);
        const auto b = static_cast<double>((w[j] - w[j + 1] - w[j + 2] + w[j + 3]) / 4);
        const auto c = static_cast<double>((w[j + 3] - w[j]) / 2);
        const long double la = a, lb = b, lc = c;
        w[j] = la - lc + lb;
        w[j + 1] = la - lc / 3 - lb;
        w[j + 2] = la + lc / 3 - lb;
        w[j + 3] = la + lc + lb;
      }
    }
  }
  ChartPoints points;
  points.reserve(last + 1);
  // The last three entries are drawn unsmoothed. With six groups last is 8, so entries 6 to 8, the
  // added copies, are the unsmoothed ones and all six real groups show smoothed values.
  const std::size_t unsmoothedFrom = last < 2 ? 0 : last - 2;
  for (std::size_t g = 0; g < unsmoothedFrom; ++g) points.push_back({v[g].x, static_cast<double>(w[g])});
  for (std::size_t g = unsmoothedFrom; g <= last; ++g) points.push_back(v[g]);
  return points;
}

ChartPoints ApproximationType3(const std::vector<ChartPoint>& v) {
  const std::size_t n = v.size() - 1;
  // Two groups give no third value for the end weights: the two group values are drawn as they are.
  if (n < 2) return ChartPoints(v.begin(), v.end());
  ChartPoints points;
  points.reserve(n + 1);
  // The end weights give the value at the end of the least-squares line through three equally
  // spaced values: 1, 2, 6 becomes 0.5, 3, 5.5.
  points.push_back({v[0].x, (5 * v[0].y + 2 * v[1].y - v[2].y) / 6});
  for (std::size_t g = 1; g < n; ++g) points.push_back({v[g].x, (v[g - 1].y + v[g].y + v[g + 1].y) / 3});
  points.push_back({v[n].x, (-v[n - 2].y + 2 * v[n - 1].y + 5 * v[n].y) / 6});
  return points;
}

}  // namespace

void SortPairsByX(std::span<ChartPoint> pairs) {
  // NaN has no order under `<` and would break the sort's requirements, so pairs with a NaN X go
  // behind the sorted part first. Pairs with equal X keep their incoming order.
  const auto placed = std::stable_partition(pairs.begin(), pairs.end(),
                                            [](const ChartPoint& p) { return !std::isnan(p.x); });
  std::stable_sort(pairs.begin(), placed, [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
}

// Expects equal X values side by side; in an unsorted list the same X would give several groups.
ChartPoints ReducePairsByX(int method, std::span<const ChartPoint> sortedPairs) {
  ChartPoints groups;
  if (method < 1 || method >= ProcessingMethodCount) return groups;
  const GroupValue kind = Methods[method].value;
  std::size_t begin = 0;
  while (begin < sortedPairs.size()) {
    const double x = sortedPairs[begin].x;
    // Starting one past `begin` guarantees progress: a NaN X is not equal even to itself and forms
    // a group of one.
    std::size_t end = begin + 1;
    while (end < sortedPairs.size() && sortedPairs[end].x == x) ++end;
    double sum = 0;
    double smallest = sortedPairs[begin].y;
    double largest = sortedPairs[begin].y;
    for (std::size_t k = begin; k < end; ++k) {
      const double y = sortedPairs[k].y;
      sum += y;
      smallest = std::min(smallest, y);
      largest = std::max(largest, y);
    }
    const auto count = static_cast<double>(end - begin);
    const bool lastGroup = end == sortedPairs.size();
    double value = 0;
    switch (kind) {
      case GroupValue::Mean: value = sum / count; break;
      case GroupValue::Minimum: value = smallest; break;
      case GroupValue::Maximum: value = largest; break;
      // A difference of magnitudes, not of values: 2 and 7 give 5, while -5 and 3 give 3 - 5 = -2.
      case GroupValue::AbsSpread: value = std::fabs(largest) - std::fabs(smallest); break;
      case GroupValue::Count: value = count; break;
      // Used with EndPoints, this draws a line from the smallest Y at the first X to the largest Y
      // at the last X.
      case GroupValue::MinimumThenLastMaximum: value = lastGroup ? largest : smallest; break;
    }
    groups.push_back({x, value});
    begin = end;
  }
  return groups;
}

ChartPoints ApplyProcessingMethod(int method, std::span<ChartPoint> pairs) {
  if (method < 0 || method >= ProcessingMethodCount) return {};
  if (method == 0) return SortedForChart(ChartPoints(pairs.begin(), pairs.end()));
  // Reorders the caller's own list, so row order is lost after the call.
  SortPairsByX(pairs);
  ChartPoints v = ReducePairsByX(method, pairs);
  // From here on there are at least two groups, so n is 1 or more and the ramp can divide by it.
  if (v.size() <= 1) return v;
  const std::size_t n = v.size() - 1;
  ChartPoints points;
  switch (Methods[method].rule) {
    case DrawingRule::EveryGroup:
      return v;
    case DrawingRule::TwoPointMean:
      points.reserve(n + 1);
      for (std::size_t g = 0; g <= n; ++g) {
        // Averages with the previous group's original value, not the averaged one: 2, 4, 8, 10
        // becomes 2, 3, 6, 10.
        points.push_back(g == 0 || g == n ? v[g] : ChartPoint{v[g].x, (v[g].y + v[g - 1].y) / 2});
      }
      return points;
    case DrawingRule::Ramp:
      points.reserve(n + 1);
      for (std::size_t g = 0; g <= n; ++g) {
        // Steps evenly by group index, not by distance in X: three groups running from 0 to 4 give
        // 0, 2, 4 even at X = 0, 1, 10.
        points.push_back({v[g].x, v[0].y + static_cast<double>(g) * (v[n].y - v[0].y) / static_cast<double>(n)});
      }
      return points;
    case DrawingRule::EndPoints:
      return {v[0], v[n]};
    case DrawingRule::Approximation1:
      return ApproximationType1(std::move(v));
    case DrawingRule::Approximation2:
      return ApproximationType2(std::move(v));
    case DrawingRule::Approximation3:
      return ApproximationType3(v);
  }
  return points;
}

}  // namespace kovir::chart_views
