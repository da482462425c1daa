/*
 * Writes two small recordings to a temporary folder, loads them as the two data sets, and checks
 * the way from a list item to chart points. The generated values encode their own sample and
 * column, so a wrong row or column shows in the number itself.
 */
#include "recording_analyser/chart_data_set.h"

#include <gtest/gtest.h>

#include <string>

#include "recordfile/record_analiz_file.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser {
namespace {

using chart_views::ChartPoint;
using chart_views::ChartPoints;

// A recording of `columns` columns keyed "<prefix>0", "<prefix>1", ... over `samples` samples,
// value = base + 100 * sample + column.
std::string RecordingBytesFromBase(const std::string& prefix, int columns, int samples, long double base) {
  std::string bytes;
  for (int sample = 0; sample < samples; ++sample) {
    for (int column = 0; column < columns; ++column) {
      TRecordAnalizFile record;
      // The time equals the sample number, so times and row numbers coincide in these recordings.
      record.time = sample;
      record.key = prefix + std::to_string(column);
      record.value = base + 100.0L * sample + column;
      record.slot = column;
      record.valid = 1;
      const RecordBytes encoded = EncodeRecord(record);
      bytes.append(encoded.begin(), encoded.end());
    }
  }
  return bytes;
}

class ChartDataSetTest : public ::testing::Test {
 protected:
  // Gives the lists 3 + 2 = 5 items, 0 to 4. The base of 5000 keeps values of the second set apart
  // from those of the first.
  void SetUp() override {
    loader.LoadData1(folder.Write("data1.apm", RecordingBytesFromBase("A", 3, 4, 0)));
    loader.LoadData2(folder.Write("data2.apm", RecordingBytesFromBase("B", 2, 3, 5000)));
  }
  testing::TempFolder folder;
  DataSetLoader loader;
};

TEST_F(ChartDataSetTest, WithThreeData1ItemsItemThreeDrawsData2ColumnZero) {
  ASSERT_EQ(loader.Data1ItemCount(), 3);
  EXPECT_EQ(PlotChart1Series(loader, ComparisonSeries(loader, 2)), (ChartPoints{{0, 2}, {1, 102}, {2, 202}, {3, 302}}));
  // Item 3 is the first past the three columns of the first set, hence column 0 of the second.
  EXPECT_EQ(PlotChart1Series(loader, ComparisonSeries(loader, 3)), (ChartPoints{{0, 5000}, {1, 5100}, {2, 5200}}));
  const auto item = ComparisonSeries(loader, 4);
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(item->set, chart_views::DataSetChoice::Second);
  EXPECT_EQ(item->column, 1u);
  EXPECT_EQ(ComparisonItemOf(loader, *item), 4u);
}

TEST_F(ChartDataSetTest, AnItemTheListsDoNotHoldDrawsNothing) {
  EXPECT_TRUE(PlotChart1Series(loader, ComparisonSeries(loader, -1)).empty());
  // One past the last item, 4.
  EXPECT_TRUE(PlotChart1Series(loader, ComparisonSeries(loader, 5)).empty());
}

TEST_F(ChartDataSetTest, TheViewReadsTheLoadedRowsKeysAndValues) {
  const ChartDataSet data2(loader.Data2());
  EXPECT_EQ(data2.LastLoadedRow(), 2);
  EXPECT_TRUE(data2.KeyPresent(2, 1));
  EXPECT_FALSE(data2.KeyPresent(2, 7));
  // Base 5000, sample 1, column 1: 5000 + 100 + 1.
  EXPECT_EQ(data2.Value(1, 1), 5101.0L);
  // Row 9 was not loaded and reads as zero.
  EXPECT_EQ(data2.Value(9, 1), 0.0L);
}

}  // namespace
}  // namespace kovir::recording_analyser
