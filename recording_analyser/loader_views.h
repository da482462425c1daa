#pragma once

#include <cstddef>
#include <optional>

#include "chart_views/parameter_views.h"
#include "recording_analyser/chart_data_set.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// What the recording analyser's Y=F(x) (`Chart2`) and extended Y=F(x) (`Chart3`) views read: ДАТА1
// and ДАТА2, each list item standing for a ДАТА1 column, the same in both tables.

using chart_views::ExtendedControls;
using chart_views::Series10;
using chart_views::Series13;
using chart_views::Series16;
using chart_views::Series7;
using chart_views::YOfXControls;
using chart_views::YOfXRows;

// ДАТА1 and ДАТА2 as the views read them; ДАТА2 counts as loaded while its column count is above
// 0 (a ДАТА1 load sets it to 0).
class LoaderYOfXSource final : public chart_views::YOfXSource {
 public:
  explicit LoaderYOfXSource(const DataSetLoader& loader) : loader_(loader), data1_(loader.Data1()), data2_(loader.Data2()) {}

  const chart_views::DataSetView& Data1() const override { return data1_; }
  const chart_views::DataSetView* Data2() const override {
    return loader_.Data2ColumnCount() > 0 ? &data2_ : nullptr;
  }

 private:
  const DataSetLoader& loader_;
  ChartDataSet data1_;
  ChartDataSet data2_;
};

// The parameter a ДАТА1 list item (`ComboBox7` .. `ComboBox11`, `ComboBox15`) stands for: its
// column in both sets; none without a selection (-1) or for an item the lists do not hold.
inline chart_views::ParameterColumn Data1Parameter(const DataSetLoader& loader, int item) {
  if (item < 0 || static_cast<std::size_t>(item) >= loader.Data1ListItems().size()) return std::nullopt;
  return loader.Data1ItemColumn(static_cast<std::size_t>(item));
}

}  // namespace kovir::recording_analyser
