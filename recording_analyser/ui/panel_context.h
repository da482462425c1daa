#pragma once

// What the recording analyser's own view (the offset view) and its results reach of the window
// frame that holds them: the loader, the charts' models and axis controller, the frame's range
// strip, result pages and progress bar, and the window's services (messages, the pointer's
// bottom-axis value). What the view sets or fills beyond that is named in its own small struct of
// targets (offset_panel.h). The frame owns all of it and hands it over; the view does not know the
// frame.

#include <QString>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/chart_model.h"
#include "chart_views/marks_and_ranges.h"
#include "chart_views/ui/view_layout.h"
#include "recording_analyser/column_stats.h"
#include "recording_analyser/data_set_loader.h"
#include "recording_analyser/rule_analysis.h"
#include "recording_analyser/value_statistics.h"
#include "recording_analyser/loader_views.h"

class QCheckBox;
class QComboBox;
class QTabWidget;
class QWidget;

namespace kovir::recording_analyser {

// The results of the last statistics, `ColumnStats1` and `ColumnStats2` (ДАТА1, ДАТА2): every
// statistic of the window and its menus writes there, and one whose marks allow none shows the
// counts the last one left. The window owns them and hands them to those that compute.
struct StatisticsResults {
  ColumnStats ColumnStats1 = MakeColumnStats();
  ColumnStats ColumnStats2 = MakeColumnStats();
};

// The processing ranges and limit bounds the Y=F(x) views plot, as the range strip and the record
// menu set them. The window owns them.
struct PlotRanges {
  chart_views::ProcessingRange ProcessingRange1;  // `ProcessingRangeStart1`, `ProcessingRangeEnd1`
  chart_views::ProcessingRange ProcessingRange2;
  std::int32_t LimitMin = 0;
  std::int32_t LimitMax = 0;
};

// The charts' models: `Chart1` .. `Chart4`.
using ChartModels = std::array<chart_views::ChartModel*, 4>;

struct PanelContext {
  const DataSetLoader& loader;
  ChartModels charts;
  chart_views::AxisSyncController& axes;
  // The range strip, the result pages and the progress bar of the frame.
  const chart_views::WindowControls& controls;
  std::function<void(const std::string&)> showMessage;
  // The bottom-axis value a chart's popup items act on.
  std::function<double(chart_views::ChartView&)> popupBottomValue;

  chart_views::ChartModel& Chart(int chart) const { return *charts[static_cast<std::size_t>(chart - 1)]; }
  // Each plot is computed in one pass: the bar shows it done.
  void ShowPlotDone(bool plotted) const;
  // Shows a page from the program (a change the user did not make runs no PageControl1Change).
  void ShowPage(int page) const;
  // A value statistics result: its message, rows, page caption and page.
  void ShowGridUpdate(QTableWidget* grid, const ValueStatsUpdate& update) const;
};

// A parameter list of the offset view and the range strip.
inline QComboBox* List(const QString& name, QWidget* parent) { return chart_views::ParameterListBox(name, parent); }
// A limit or range editor, disabled until a recording is loaded.
inline chart_views::LimitEditor* SpinEditBox(const QString& name, QWidget* parent) {
  return chart_views::DisabledLimitEditor(name, parent);
}
// A grid of two columns whose first row is a fixed, empty header: grid row r is table row r - 1.
QTableWidget* Grid(const QString& name, int rows, QWidget* parent);
// The widths of a result grid's two columns: the grid's width less 100, and 70.
void SetGridColumns(QTableWidget* grid);

// Writes a grid's rows: grid row r is table row r - 1 under the header. Rows not written keep
// their text.
template <class Row>
void FillGrid(QTableWidget* grid, int rowCount, const std::vector<Row>& rows, const std::string Row::*label,
              const std::string Row::*value) {
  grid->setRowCount(std::max(0, rowCount - 1));
  for (const Row& row : rows) {
    if (row.row < 1 || row.row >= rowCount) continue;
    grid->setItem(row.row - 1, 0, new QTableWidgetItem(QString::fromStdString(row.*label)));
    grid->setItem(row.row - 1, 1, new QTableWidgetItem(QString::fromStdString(row.*value)));
  }
}

}  // namespace kovir::recording_analyser
