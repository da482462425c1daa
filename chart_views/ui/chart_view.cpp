#include "chart_views/ui/chart_view.h"

#include <QChart>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QList>
#include <QLocale>
#include <QMetaObject>
#include <QPen>
#include <QPointF>
#include <QValueAxis>
#include <cmath>

#include "chart_views/display_reduction.h"

namespace kovir::chart_views {
namespace {

// Qt Charts cannot draw an axis whose ends are equal: such a range is drawn one unit wider on
// each side, with its value in the middle.
std::pair<double, double> DrawnRange(double minimum, double maximum) {
  double low = std::min(minimum, maximum);
  double high = std::max(minimum, maximum);
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
  return {low, high};
}

}  // namespace

ChartView::ChartView(ChartModel& model, QWidget* parent)
    : QChartView(parent),
      model_(model),
      pointsStale_(model.SeriesCount(), true),
      stateStale_(model.SeriesCount(), true) {
  auto* chart = new QChart();
  chart->legend()->hide();
  // Axis labels with the decimal comma, as every other number of the views, whatever the
  // system's locale: Qt's own Russian number data, without digit grouping.
  QLocale labels(QLocale::Russian, QLocale::Russia);
  labels.setNumberOptions(QLocale::OmitGroupSeparator);
  chart->setLocale(labels);
  chart->setLocalizeNumbers(true);
  chart->setMargins(QMargins(4, 4, 4, 4));
  left_ = new QValueAxis(chart);
  right_ = new QValueAxis(chart);
  bottom_ = new QValueAxis(chart);
  chart->addAxis(left_, Qt::AlignLeft);
  chart->addAxis(right_, Qt::AlignRight);
  chart->addAxis(bottom_, Qt::AlignBottom);
  for (std::size_t i = 0; i < model.SeriesCount(); ++i) {
    auto* series = new QLineSeries(chart);
    chart->addSeries(series);
    series->attachAxis(bottom_);
    series->attachAxis(left_);
    series_.push_back(series);
  }
  setChart(chart);
  titlePixels_ = QFontInfo(left_->titleFont()).pixelSize();
  // A title made smaller fits the axis as the plot area now is; when the area changes, it fits again.
  connect(chart, &QChart::plotAreaChanged, this, [this] { FitAxisTitles(); });
  // Without a frame the view's own coordinates are those of the chart's viewport, so a pointer
  // position maps to the plot area directly.
  setFrameShape(QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing, false);
  // The whole chart is painted on every change. Painting only what changed leaves the text of an
  // axis label that became shorter (a new scale's "0" over the old "-40") on an X server's
  // screen: the chart's labels do not always report the room they drew in before.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  model_.SetChangeListener([this](const ChartModel::Change& change) {
    switch (change.kind) {
      case ChartModel::Change::Kind::Points: pointsStale_.at(change.series) = true; break;
      case ChartModel::Change::Kind::SeriesState: stateStale_.at(change.series) = true; break;
      case ChartModel::Change::Kind::Axes: break;
    }
    ScheduleRefresh();
  });
  Refresh();
}

ChartView::~ChartView() { model_.SetChangeListener({}); }

QValueAxis* ChartView::ValueAxis(AxisSide side) const {
  switch (side) {
    case AxisSide::Left: return left_;
    case AxisSide::Right: return right_;
    case AxisSide::Bottom: break;
  }
  return bottom_;
}

void ChartView::SetSeriesStyle(std::size_t series, const QColor& colour, int penWidth) {
  QPen pen(colour);
  pen.setWidth(penWidth);
  series_.at(series)->setPen(pen);
}

void ChartView::ShowPointMarks(qreal size) {
  for (QLineSeries* series : series_) {
    series->setMarkerSize(size);
    series->setPointsVisible(true);
  }
}

void ChartView::SetChartColours(const QColor& background, const QColor& axes, const QColor& grid,
                                const QColor& titles) {
  chart()->setBackgroundBrush(background);
  chart()->setPlotAreaBackgroundBrush(background);
  chart()->setPlotAreaBackgroundVisible(true);
  for (QValueAxis* axis : {left_, right_, bottom_}) {
    axis->setLinePenColor(axes);
    axis->setLabelsColor(axes);
    axis->setGridLineColor(grid);
    axis->setTitleBrush(titles);
  }
}

double ChartView::BottomAxisValueAt(int widgetX) const {
  const QRectF plotArea = chart()->plotArea();
  const QPointF scenePoint = mapToScene(QPoint(widgetX, 0));
  const QPointF chartPoint = chart()->mapFromScene(scenePoint);
  const AxisModel& bottom = model_.Axis(AxisSide::Bottom);
  return AxisValueAtPixel(chartPoint.x(), plotArea.left(), plotArea.width(), bottom.Minimum(), bottom.Maximum());
}

void ChartView::ScheduleRefresh() {
  if (refreshPosted_) return;
  refreshPosted_ = true;
  QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  MeasureAxisLabels();
  ScheduleRefresh();
}

void ChartView::showEvent(QShowEvent* event) {
  QChartView::showEvent(event);
  MeasureAxisLabels();
}

void ChartView::MeasureAxisLabels() {
  // Qt Charts keeps the room an axis's labels need, measured once, for every later layout. It
  // measures again when the axis's range changes, but only while the axis has a plot area to lay
  // out against: a range set while the chart is hidden (or too small for a plot area) leaves the
  // room of the range before, and the new, wider labels are cut to "…", also after any resize,
  // which reuses that room. Hiding and showing an axis has it measure its labels again.
  for (QValueAxis* axis : {left_, right_, bottom_}) {
    if (!axis->isVisible()) continue;
    axis->setVisible(false);
    axis->setVisible(true);
  }
  if (chart()->layout() != nullptr) chart()->layout()->activate();
}

void ChartView::Refresh() {
  refreshPosted_ = false;
  const AxisModel& bottom = model_.Axis(AxisSide::Bottom);
  const int width = static_cast<int>(std::lround(chart()->plotArea().width()));
  const bool viewChanged = bottom.Minimum() != reducedBottomMinimum_ || bottom.Maximum() != reducedBottomMaximum_ ||
                           width != reducedWidth_;
  reducedBottomMinimum_ = bottom.Minimum();
  reducedBottomMaximum_ = bottom.Maximum();
  reducedWidth_ = width;
  // A series builds its drawn line anew whenever its points or one of its axes change. The
  // series that get new points are emptied first, so the axes below change on empty series and
  // each of them builds its line once, from its new points, at the end.
  std::vector<std::size_t> refilled;
  std::vector<QList<QPointF>> points;
  for (std::size_t i = 0; i < series_.size(); ++i) {
    if (!viewChanged && !pointsStale_[i]) continue;
    pointsStale_[i] = false;
    refilled.push_back(i);
    points.push_back(PointsToShow(i));
    if (!series_[i]->points().isEmpty()) series_[i]->clear();
  }
  for (std::size_t i = 0; i < series_.size(); ++i) {
    if (stateStale_[i]) ShowSeriesState(i);
  }
  // A range set while the chart is hidden is measured when the chart is shown; one set while it
  // is shown but has no plot area, here.
  if (ShowAxes() && isVisible() && chart()->plotArea().isEmpty()) MeasureAxisLabels();
  FitAxisTitles();
  for (std::size_t k = 0; k < refilled.size(); ++k) series_[refilled[k]]->replace(points[k]);
}

void ChartView::FitAxisTitles() {
  // A parameter's name is its axis's title: rather a smaller title read whole than one cut off.
  constexpr int SmallestTitlePixels = 9;
  if (fittingTitles_) return;
  fittingTitles_ = true;
  bool changed = false;
  const QRectF plot = chart()->plotArea();
  for (const AxisSide side : {AxisSide::Left, AxisSide::Right, AxisSide::Bottom}) {
    QValueAxis* axis = ValueAxis(side);
    const QString title = axis->titleText();
    if (title.isEmpty()) continue;
    // The room along the axis, less the title's own margins.
    const qreal room = (side == AxisSide::Bottom ? plot.width() : plot.height()) - 8;
    QFont font = axis->titleFont();
    int pixels = titlePixels_;
    font.setPixelSize(pixels);
    while (pixels > SmallestTitlePixels && QFontMetricsF(font).horizontalAdvance(title) > room) {
      font.setPixelSize(--pixels);
    }
    if (axis->titleFont() != font) {
      axis->setTitleFont(font);
      changed = true;
    }
  }
  // Lay the chart out for the new sizes now: its titles are never shown in a size they were not
  // measured for. The new plot area fits the titles again, inside this call.
  if (changed && chart()->layout() != nullptr) chart()->layout()->activate();
  fittingTitles_ = false;
}

bool ChartView::ShowAxes() {
  bool changed = false;
  for (const AxisSide side : {AxisSide::Left, AxisSide::Right, AxisSide::Bottom}) {
    const AxisModel& axis = model_.Axis(side);
    QValueAxis* shown = ValueAxis(side);
    const auto [low, high] = DrawnRange(axis.Minimum(), axis.Maximum());
    changed = changed || shown->min() != low || shown->max() != high;
    shown->setRange(low, high);
    const QString title = QString::fromStdString(axis.Title());
    if (shown->titleText() != title) shown->setTitleText(title);
  }
  return changed;
}

void ChartView::ShowSeriesState(std::size_t i) {
  stateStale_[i] = false;
  QLineSeries* series = series_[i];
  QValueAxis* wanted = model_.VerticalAxisOf(i) == VerticalAxis::Right ? right_ : left_;
  QValueAxis* other = wanted == left_ ? right_ : left_;
  if (series->attachedAxes().contains(other)) series->detachAxis(other);
  if (!series->attachedAxes().contains(wanted)) series->attachAxis(wanted);
  series->setVisible(model_.Shown(i));
}

QList<QPointF> ChartView::PointsToShow(std::size_t i) const {
  const AxisModel& bottom = model_.Axis(AxisSide::Bottom);
  const ChartPoints reduced =
      ReduceForDisplay(model_.Points(i), model_.Display(i), bottom.Minimum(), bottom.Maximum(), reducedWidth_);
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(reduced.size()));
  // Qt draws no line to or from a point whose Y is not a number: a break in the line.
  for (const ChartPoint& p : reduced) points.append(QPointF(p.x, p.gap ? qQNaN() : p.y));
  return points;
}

}  // namespace kovir::chart_views
