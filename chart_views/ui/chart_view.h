#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <cstddef>
#include <vector>

#include "chart_views/chart_model.h"

class QLineSeries;
class QValueAxis;

namespace kovir::chart_views {

// A chart of a view on Qt Charts: it shows a ChartModel and owns no data. Each series of
// the model is a QLineSeries filled by one replace() with the points the display needs
// (ReduceForDisplay over the plot area's pixel columns, redone when the data, the bottom axis's
// limits or the plot area's width change); the left, right and bottom axes are QValueAxis with
// the model's limits (a range of one value is padded for drawing) and titles. Changes of the
// model are shown once per burst, from the event loop; Refresh() shows them at once.
//
// No legend and no chart title. Colours and pen widths are set per series (SetSeriesStyle); the
// chart's background, plot area and axis colours by SetChartColours.
class ChartView : public QChartView {
  Q_OBJECT

 public:
  // The model must outlive the view.
  explicit ChartView(ChartModel& model, QWidget* parent = nullptr);
  ~ChartView() override;

  ChartModel& Model() const { return model_; }

  void SetSeriesStyle(std::size_t series, const QColor& colour, int penWidth);
  // Every point of every series also drawn as a mark `size` pixels across, so that a line of one
  // point (or of points on one spot) shows.
  void ShowPointMarks(qreal size);
  // Background and back wall, axis lines and labels, grid lines, axis titles.
  void SetChartColours(const QColor& background, const QColor& axes, const QColor& grid, const QColor& titles);

  // The bottom axis's value at a horizontal position of this widget: linear over the plot area
  // from the model's bottom minimum to its maximum, continued beyond both ends; 0 for a plot
  // area narrower than one pixel.
  double BottomAxisValueAt(int widgetX) const;

  // Shows the model's current state now.
  void Refresh();

  // For tests and the benchmark: what is drawn.
  QLineSeries* LineSeries(std::size_t series) const { return series_.at(series); }
  QValueAxis* ValueAxis(AxisSide side) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ScheduleRefresh();
  // Sets each axis to its model's range; true when a range changed.
  bool ShowAxes();
  // Has Qt Charts measure the labels of every shown axis again and lays the chart out with the
  // room they need.
  void MeasureAxisLabels();
  void ShowSeriesState(std::size_t series);
  // Each axis title at the largest size, down to a floor, at which it fits the length of its axis.
  void FitAxisTitles();
  // The points series `series` draws: its line reduced for the plot area as it is now.
  QList<QPointF> PointsToShow(std::size_t series) const;

  ChartModel& model_;
  std::vector<QLineSeries*> series_;
  std::vector<bool> pointsStale_;
  std::vector<bool> stateStale_;
  QValueAxis* left_ = nullptr;
  QValueAxis* right_ = nullptr;
  QValueAxis* bottom_ = nullptr;
  bool refreshPosted_ = false;
  // The axis titles' own size, before any was made smaller to fit.
  int titlePixels_ = 0;
  bool fittingTitles_ = false;
  // What the drawn points were reduced for.
  double reducedBottomMinimum_ = 0;
  double reducedBottomMaximum_ = 0;
  int reducedWidth_ = -1;
};

}  // namespace kovir::chart_views
