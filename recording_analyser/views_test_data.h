#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "recording_analyser/data_set_loader.h"
#include "recordfile/record_analiz_file.h"
#include "testing/manual_clock.h"
#include "testing/temp_folder.h"

namespace kovir::recording_analyser::testing {

// The values of one sample, column 0 (the time column) first.
using SampleValues = std::vector<long double>;

// The key of column `column` of a recording of the diagnostic program for ECU type `ecuType`.
inline std::string KdKey(int ecuType, int column) {
  char key[16];
  std::snprintf(key, sizeof key, "KD%d-%03X", ecuType, column);
  return key;
}

// A recording of the diagnostic program: one row per sample, column c keyed KdKey(ecuType, c).
// A NaN value leaves its cell out of the recording (no key in that row).
inline std::string KdRecording(const std::vector<SampleValues>& samples, int ecuType = 100) {
  std::string bytes;
  for (std::size_t sample = 0; sample < samples.size(); ++sample) {
    for (std::size_t column = 0; column < samples[sample].size(); ++column) {
      if (samples[sample][column] != samples[sample][column]) continue;
      TRecordAnalizFile record;
      record.time = static_cast<long double>(sample);
      record.key = KdKey(ecuType, static_cast<int>(column));
      record.value = samples[sample][column];
      record.slot = static_cast<std::int32_t>(column);
      record.valid = 1;
      const RecordBytes encoded = EncodeRecord(record);
      bytes.append(encoded.begin(), encoded.end());
    }
  }
  return bytes;
}

// The recording analyser's four charts with their axis controller on a manual clock, a loader
// and a folder for the recordings: what every view of the window draws into. Errors the
// controller reports are collected.
struct RecordingCharts {
  kovir::testing::TempFolder folder;
  DataSetLoader loader;
  kovir::testing::ManualClock clock;
  chart_views::ChartModel chart1{6};
  chart_views::ChartModel chart2{6};
  chart_views::ChartModel chart3{6};
  chart_views::ChartModel chart4{3};
  std::vector<std::string> errors;
  chart_views::AxisSyncController axes{chart_views::SyncedCharts::Chart1To4,
                                       {&chart1, &chart2, &chart3, &chart4},
                                       clock,
                                       [this](const std::string& e) { errors.push_back(e); }};
};

}  // namespace kovir::recording_analyser::testing
