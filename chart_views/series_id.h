#pragma once

#include <cstddef>
#include <optional>

namespace kovir::chart_views {

// Which of a view's data sets a series is a column of.
enum class DataSetChoice { First, Second };

// A series a view can draw: a column of the first or the second data set. The items of the
// views' series lists carry it, so a line is chosen by what it is, never by where its item
// stands in a list.
struct SeriesId {
  DataSetChoice set = DataSetChoice::First;
  std::size_t column = 0;
  friend bool operator==(const SeriesId&, const SeriesId&) = default;
};

// The series a list chooses: none without a selection, or for an item that stands for no series.
using ChosenSeriesId = std::optional<SeriesId>;

}  // namespace kovir::chart_views
