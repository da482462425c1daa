/*
 * Computes the points of one curve: the asked records are cut to the loaded rows, then the formula
 * of the chosen type is applied. Types 0 to 5 go record by record through TypeValue, while the
 * relaxation and the two types that follow graph 1 have functions of their own. ColumnValues
 * answers none outside the loaded rows, the record formulas pass that none on, and the loops then
 * add no point. X is the number of points already stored, so a dropped record moves the later ones
 * left, and values are narrowed to double only when a point is stored.
 */
#include "chart_views/offset_curves.h"

#include <cmath>
#include <optional>
#include <vector>

namespace kovir::chart_views {
namespace {

using Value = std::optional<long double>;

// v[r] of a column, or none outside the readable rows.
class ColumnValues {
 public:
  // The last row is read once, here, and the set is held by reference: the set must outlive this
  // object and keep its rows while a curve is computed.
  ColumnValues(const DataSetView& set, std::size_t column) : set_(set), column_(column), last_(ReadableLastRow(set)) {}
  Value operator[](std::int64_t row) const {
    if (row < 0 || row > last_) return std::nullopt;
    return set_.Value(static_cast<std::size_t>(row), column_);
  }
  // Has no range check, unlike operator[]: a negative row would turn into a huge index. Callers
  // pass only rows of the range already cut to the loaded ones.
  bool Keyed(std::int64_t row) const { return set_.KeyPresent(static_cast<std::size_t>(row), column_); }

 private:
  const DataSetView& set_;
  std::size_t column_;
  std::int64_t last_;
};

// Means of v[from] .. v[to], summed in increasing record order.
Value WindowMean(const ColumnValues& v, std::int64_t from, std::int64_t to) {
  long double sum = 0;
  for (std::int64_t k = from; k <= to; ++k) {
    const Value value = v[k];
    // One value outside the loaded rows voids the whole mean; it is not taken over fewer values.
    if (!value) return std::nullopt;
    sum += *value;
  }
  return sum / static_cast<long double>(to - from + 1);
}

Value Mean2(Value a, Value b) {
  if (!a || !b) return std::nullopt;
  return (*a + *b) / 2;
}

// Types 0 to 5 at record r of the range s .. e: the rule for e overrides the rule for s, which
// overrides the rule for the records between (this matters for ranges of one to three records).
Value TypeValue(OffsetCurveType type, const ColumnValues& v, std::int64_t r, std::int64_t s, std::int64_t e) {
  constexpr std::int64_t HalfWidth = 10;
  if (type == OffsetCurveType::Variant4 && (r == s || r == e)) {
    // The step points into the range: the start reads r, r + 1, r + 2 and the stop r, r - 1, r -
    // 2. A range of one or two records therefore reads rows beyond its other end, which works as
    // long as they are loaded.
    const int step = r == e ? -1 : 1;
    const Value a = v[r];
    const Value b = v[r + step];
    const Value c = v[r + 2 * step];
    if (!a || !b || !c) return std::nullopt;
    return (5 * *a + 2 * *b - *c) / 6;
  }
  // From here on s < r < e holds, so the formulas can use r - 1 and r + 1 without leaving the
  // range.
  if (r == s || r == e) return v[r];
  switch (type) {
    case OffsetCurveType::Raw:
      return v[r];
    case OffsetCurveType::Variant1:
      return Mean2(v[r], v[r + 1]);
    case OffsetCurveType::Variant2:
      // At r = e - 1 the record after next would lie past the stop, so the record keeps its own
      // value.
      return r < e - 1 ? Mean2(v[r], v[r + 2]) : v[e - 1];
    case OffsetCurveType::Variant3: {
      const Value now = v[r];
      // This is the stored value, not the one drawn for that record, so holding back does not
      // accumulate: after 10, inner records 10.5 and 10.9 are drawn as 10 and 10.5.
      const Value before = v[r - 1];
      if (!now || !before) return std::nullopt;
      return *now > 1.05L * *before ? *now : *before;
    }
    case OffsetCurveType::Variant4: {
      const Value a = v[r - 1];
      const Value b = v[r];
      const Value c = v[r + 1];
      if (!a || !b || !c) return std::nullopt;
      return (*a + *b + *c) / 3;
    }
    case OffsetCurveType::Approximation1:
      // The window is cut at record 0, not at the range's start, and near the end it shrinks
      // symmetrically towards e - 1.
      if (r < HalfWidth) return WindowMean(v, 0, 2 * r);
      // The window stays centred on r while its upper end rests at e - 1. With e = 30, record 25
      // averages 21 to 29 and record 29 only itself.
      if (r + HalfWidth > e - 1) return WindowMean(v, 2 * r - e + 1, e - 1);
      return WindowMean(v, r - HalfWidth, r + HalfWidth);
    default:
      return std::nullopt;
  }
}

ChartPoints Variant6(const ColumnValues& v, std::int64_t s, std::int64_t e) {
  constexpr int Passes = 101;
  ChartPoints points;
  if (e - s + 1 < 4) return points;
  std::vector<long double> w(static_cast<std::size_t>(e - s + 1));
  // Reading without a test for none relies on s .. e lying inside the loaded rows. Keys are not
  // asked for here.
  for (std::int64_t r = s; r <= e; ++r) w[static_cast<std::size_t>(r - s)] = *v[r];
  for (int pass = 0; pass < Passes; ++pass) {
    for (std::size_t i = 0; i + 3 < w.size(); ++i) {
      // The outer two values come out unchanged and the inner two become (b + c) / 2 minus and
      // plus (d - a) / 6: 0, 8, 0, 8 turns into 0, 8/3, 16/3, 8. Results go back into w at once,
      // so the next window, one record further, already reads them.
      const long double a = w[i], b = w[i + 1], c = w[i + 2], d = w[i + 3];
      const long double m = (a + b + c + d) / 4;
      const long double q = (a - b - c + d) / 4;
      const long double l = (d - a) / 2;
      w[i] = m - l + q;
      w[i + 1] = m - l / 3 - q;
      w[i + 2] = m + l / 3 - q;
      w[i + 3] = m + l + q;
    }
  }
  // One point for each window position, so a range of four records gives a single point.
  for (std::size_t i = 0; i + 3 < w.size(); ++i) points.push_back({static_cast<double>(points.size()), static_cast<double>(w[i])});
  return points;
}

// "Variant 7" follows graph 1's direction K records earlier, "Variant 8" opposes it.
ChartPoints FollowGraph1(bool follow, const ColumnValues& v, const ColumnValues& g, std::int64_t lag, std::int64_t s,
                         std::int64_t e) {
  ChartPoints points;
  for (std::int64_t r = s; r <= e; ++r) {
    if (!v.Keyed(r)) continue;
    Value point;
    // The first record past this test, s + lag + 1, reads graph 1 at s and s + 1, so a lag of zero
    // or more never looks before the start.
    if (r <= s + lag || r == e) {
      point = v[r];
    } else {
      const Value p = g[r - lag - 1];
      const Value q = g[r - lag];
      const Value now = v[r];
      const Value before = v[r - 1];
      // If one of the four is missing, point stays empty and the record is left out.
      if (p && q && now && before) {
        const long double d = std::fabs(*now - *before);
        const long double up = follow ? *before + d : *before - d;
        const long double down = follow ? *before - d : *before + d;
        point = *q > *p ? up : (*q < *p ? down : *before);
      }
    }
    if (point) points.push_back({static_cast<double>(points.size()), static_cast<double>(*point)});
  }
  return points;
}

}  // namespace

ChartPoints OffsetCurve(const OffsetCurveRequest& request, const DataSetView& set, std::size_t column,
                        const DataSetView& data1) {
  ChartPoints points;
  const RowSpan range = ReadableRows(set, request.start, request.stop);
  // The type is tested as a number before the cast, so the switches below meet only listed
  // enumerators.
  if (range.Empty() || request.type < 0 || request.type > static_cast<int>(OffsetCurveType::Variant9)) return points;
  const auto type = static_cast<OffsetCurveType>(request.type);
  const ColumnValues v(set, column);
  const std::int64_t s = range.first;
  const std::int64_t e = range.last;

  if (!request.firstSet && type != OffsetCurveType::Raw) return points;
  switch (type) {
    case OffsetCurveType::Variant6:
      return Variant6(v, s, e);
    case OffsetCurveType::Variant7:
    case OffsetCurveType::Variant8: {
      if (request.graph != 2) return points;
      const ColumnValues g(data1, request.graph1Column);
      return FollowGraph1(type == OffsetCurveType::Variant7, v, g, request.lag, s, e);
    }
    case OffsetCurveType::Variant9:
      return points;
    default:
      break;
  }
  for (std::int64_t r = s; r <= e; ++r) {
    // Only the record being drawn needs a key; the neighbours its formula reads count whether
    // keyed or not.
    if (!v.Keyed(r)) continue;
    if (const Value value = TypeValue(type, v, r, s, e)) {
      points.push_back({static_cast<double>(points.size()), static_cast<double>(*value)});
    }
  }
  return points;
}

ChartPoints OffsetRawCurve(const DataSetView& set, std::size_t column, std::int64_t lastRecord) {
  ChartPoints points;
  // The cut uses this set's own rows, so a last record taken from a longer set is harmless: 3 on a
  // set of two rows gives two points.
  const RowSpan records = ReadableRows(set, 0, lastRecord);
  for (std::int64_t o = records.first; o <= records.last; ++o) {
    points.push_back({static_cast<double>(points.size()), static_cast<double>(set.Value(static_cast<std::size_t>(o), column))});
  }
  return points;
}

}  // namespace kovir::chart_views
