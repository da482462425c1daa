/*
 * Measures how much a recorded column changes from record to record and lays the figures out as
 * grid rows. VariabilityGraphOf ties a chosen series to its data set, column and record range, and
 * VariabilityAnalysis runs ComputeVariability for up to three such graphs. The graphs share one
 * stats array, so the rows of one are formatted before the next computation overwrites it.
 */
#include "recording_analyser/variability.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/number_format.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/captions/parameter_captions.h"

namespace kovir::recording_analyser {

namespace {

constexpr std::size_t VariabilityEntries = 11;
constexpr const char* VariabilityLabels[VariabilityEntries] = {"MIN ", "MAX ", "SRED ", "DELTA ", "PROC ", "-1- ",
                                                               "-2- ", "-3- ", "-4- ", "-5- ", "-6- "};

}  // namespace

void ComputeVariability(const DataSet& set, std::int32_t start, std::int32_t stop, std::int32_t column,
                        ColumnStats& stats1) {
  if (stats1.size() < ColumnStatsSize) stats1.resize(ColumnStatsSize, 0.0L);
  // These start values stay in the result when no record is read, so an empty range reports MIN
  // 999999 and MAX -999999.
  double minimum = 999999;
  double maximum = -999999;
  double sum = 0;
  double count = 0;
  double smallestStep = 999999;
  double largestStep = -999999;
  double bands[4] = {0, 0, 0, 0};

  const DataTable& table = set.table;
  // An empty table gives -1 here, so the loop below does not run.
  const std::int64_t lastLoaded =
      std::min<std::int64_t>(set.LastRow(), static_cast<std::int64_t>(table.RowCount()) - 1);
  const bool columnInside = column >= 0 && static_cast<std::size_t>(column) < table.ColumnCount();
  auto valueAt = [&](std::int64_t r) {
    if (!columnInside || r < 0 || r > lastLoaded) return 0.0;
    return static_cast<double>(table.Value(static_cast<std::size_t>(r), static_cast<std::size_t>(column)));
  };

  double previous = valueAt(start);
  // The sum is formed in 64 bits so that the largest start cannot overflow; a start of -1 begins
  // at record 0 with an earlier value of 0, which adds no change.
  const std::int64_t from = std::max<std::int64_t>(static_cast<std::int64_t>(start) + 1, 0);
  const std::int64_t to = std::min<std::int64_t>(stop, lastLoaded);
  for (std::int64_t r = from; r <= to; ++r) {
    const double v = valueAt(r);
    if (previous != 0) {
      // In percent of the size of the earlier value, so a fall from -10 to -12 is a 20 % change
      // like a rise from 10 to 12.
      const double s = std::fabs(previous - v) * 100 / std::fabs(previous);
      if (s < smallestStep && s > 1) smallestStep = s;
      if (s > largestStep) largestStep = s;
      if (s > 10 && s <= 25) {
        bands[0] += 1;
      } else if (s > 25 && s <= 50) {
        bands[1] += 1;
      } else if (s > 50 && s <= 100) {
        bands[2] += 1;
      } else if (s > 100) {
        bands[3] += 1;
      }
    }
    previous = v;
    if (v < minimum) minimum = v;
    if (v > maximum) maximum = v;
    sum += v;
    count += 1;
    // At the 201st value the count becomes 100.5 and the sum is halved with it, so the mean does
    // not move, but values read later weigh twice as much as those before.
    if (count > 200) {
      sum /= 2;
      count /= 2;
    }
  }

  stats1[0] = minimum;
  stats1[1] = maximum;
  stats1[2] = count == 0 ? 0.0L : static_cast<long double>(sum / count);
  stats1[3] = std::fabs(stats1[1]) - std::fabs(stats1[0]);
  // The mean is the divisor, so a zero mean gives PROC 0; MIN 5, MAX 15 and mean 10 give 10 * 100
  // / 10 = 100.
  stats1[4] = stats1[2] == 0 ? 0.0L : stats1[3] * 100 / stats1[2];
  stats1[5] = smallestStep;
  stats1[6] = largestStep;
  for (int k = 0; k < 4; ++k) stats1[7 + k] = bands[k];
}

std::optional<VariabilityGraph> VariabilityGraphOf(const DataSetLoader& loader, chart_views::ChosenSeriesId series,
                                                   std::int32_t start, std::int32_t stop) {
  if (!series || series->column > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  const DataSet& set = SetOf(loader, *series);
  VariabilityGraph graph;
  // The graph borrows the loader's data set, so the loader must outlive it.
  graph.set = &set;
  graph.column = static_cast<std::int32_t>(series->column);
  graph.start = start;
  graph.stop = stop;
  graph.caption = GetParameterCaption(set.table.Key(0, series->column));
  return graph;
}

StatsGrid VariabilityAnalysis(std::span<const VariabilityGraph> graphs, ColumnStats& stats1, char decimalSeparator) {
  StatsGrid grid;
  grid.rowCount = 34;
  int row = 1;
  for (const VariabilityGraph& graph : graphs.first(std::min<std::size_t>(graphs.size(), 3))) {
    if (graph.set == nullptr) {
      // A graph without a set still uses up its 11 row numbers, so the next graph keeps its place.
      row += VariabilityEntries;
      continue;
    }
    ComputeVariability(*graph.set, graph.start, graph.stop, graph.column, stats1);
    for (std::size_t k = 0; k < VariabilityEntries; ++k) {
      // MIN and MAX are recorded values; the rest is computed and keeps 15 digits.
      const std::string value =
          k < 2 ? FormatShortestFloat(stats1[k], decimalSeparator) : FormatGeneral(stats1[k], decimalSeparator);
      grid.rows.push_back({row++, VariabilityLabels[k] + graph.caption, value});
    }
  }
  return grid;
}

}  // namespace kovir::recording_analyser
