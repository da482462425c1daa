/*
 * Checks a chart view against a real model: points, limits, titles and styles go in through the
 * model or the view, and the results are read from the Qt series and axes, from the texts in the
 * scene or from the pixels of a rendered image. The fixture shows one view of two series; tests
 * that need other counts or styles build their own. Changes of the model reach the chart from the
 * event loop, so a test of such a change either waits with ProcessEventsUntil for a visible effect
 * or calls Refresh() and goes on at once.
 */
#include "chart_views/ui/chart_view.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_styles.h"
#include "testing/allocation_count.h"
#include "testing/event_wait.h"

namespace kovir::chart_views {
namespace {

using testing::ProcessEventsUntil;

// Each x is the point's index, so a test can name the points next to a visible end exactly; the
// phase gives different lines different values.
ChartPoints LongLine(std::size_t count, double phase) {
  ChartPoints line;
  line.reserve(count);
  for (std::size_t i = 0; i < count; ++i) line.push_back({static_cast<double>(i), 1000 * std::sin(i / 500.0 + phase)});
  return line;
}

class ChartViewTest : public ::testing::Test {
 protected:
  ChartViewTest() : view(model) {
    view.resize(800, 500);
    view.show();
  }
  bool AttachedTo(std::size_t series, AxisSide side) {
    return view.LineSeries(series)->attachedAxes().contains(view.ValueAxis(side));
  }
  // Declared before the view: members are built in this order and destroyed in reverse, so the
  // model outlives the view that refers to it.
  ChartModel model{2};
  ChartView view;
};

TEST_F(ChartViewTest, ASeriesMovedToTheRightAxisAndBack) {
  model.SetPoints(0, {{0, 1}, {1, 2}});
  model.SetPoints(1, {{0, 100}, {1, 300}});
  model.SetVerticalAxis(1, VerticalAxis::Right);
  ASSERT_TRUE(ProcessEventsUntil([&] { return AttachedTo(1, AxisSide::Right); }));
  EXPECT_FALSE(AttachedTo(1, AxisSide::Left));
  EXPECT_TRUE(AttachedTo(1, AxisSide::Bottom));
  EXPECT_EQ(view.ValueAxis(AxisSide::Right)->max(), 300);
  EXPECT_EQ(view.ValueAxis(AxisSide::Left)->max(), 2);
  model.SetVerticalAxis(1, VerticalAxis::Left);
  ASSERT_TRUE(ProcessEventsUntil([&] { return AttachedTo(1, AxisSide::Left); }));
  EXPECT_FALSE(AttachedTo(1, AxisSide::Right));
  EXPECT_EQ(view.ValueAxis(AxisSide::Left)->max(), 300);
}

// The texts the chart draws: its axis labels and titles.
QStringList DrawnTexts(const ChartView& view) {
  QStringList texts;
  // The scene also holds items that are not text, which the cast filters out; toPlainText() drops
  // any markup, so callers compare bare text.
  for (const QGraphicsItem* item : view.scene()->items()) {
    if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item); text != nullptr && text->isVisible()) {
      texts.append(text->toPlainText());
    }
  }
  return texts;
}

TEST_F(ChartViewTest, AxisLabelsShowTheDecimalCommaUnderAnyLocale) {
  model.SetPoints(0, {{0.25, 800.5}, {1.75, 801.25}});
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.LineSeries(0)->count() > 0; }));
  ASSERT_TRUE(ProcessEventsUntil([&] { return DrawnTexts(view).join("").contains(u','); }));
  const QStringList texts = DrawnTexts(view);
  EXPECT_TRUE(texts.filter(QStringLiteral("800,")).size() > 0) << texts.join(" | ").toStdString();
  for (const QString& text : texts) EXPECT_FALSE(text.contains(u'.')) << text.toStdString();
}

TEST_F(ChartViewTest, ALongLineIsDrawnReducedWithItsEndsKept) {
  const ChartPoints line = LongLine(65536, 0);
  model.SetPoints(0, line);
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.LineSeries(0)->count() > 0; }));
  const int width = static_cast<int>(std::lround(view.chart()->plotArea().width()));
  // At most four points for each pixel column and two more: a plot area 700 pixels wide may draw
  // 2802 of the 65536 points.
  EXPECT_LE(view.LineSeries(0)->count(), 4 * width + 2);
  EXPECT_EQ(view.LineSeries(0)->at(0), QPointF(line.front().x, line.front().y));
  EXPECT_EQ(view.LineSeries(0)->at(view.LineSeries(0)->count() - 1), QPointF(line.back().x, line.back().y));
  EXPECT_EQ(model.Points(0).size(), 65536u);  // the data keeps every point
}

// A break in a line: the series holds a point without a value there, and the chart draws
// nothing between the pieces on either side, what it shows being what the line holds.
TEST_F(ChartViewTest, ABreakInALineIsDrawnAsNothing) {
  model.SetPoints(0, {{0, 0}, {1, 10}, GapAt(1.5), {2, 10}, {3, 0}});
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.LineSeries(0)->count() == 5; }));
  EXPECT_TRUE(std::isnan(view.LineSeries(0)->at(2).y()));
  EXPECT_EQ(view.LineSeries(0)->at(3), QPointF(2, 10));
  QImage image(view.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    view.render(&painter);
  }
  const QColor pen = view.LineSeries(0)->pen().color();
  const QRectF plot = view.chart()->plotArea();
  const QValueAxis* bottom = view.ValueAxis(AxisSide::Bottom);
  // Counts the pixels of the pen's colour in the column where x falls: with limits 0 to 3, x 1.5
  // is half the plot width from its left edge. The image has the view's size, so plot positions
  // serve as pixel positions.
  const auto penPixelsAt = [&](double x) {
    const int column = static_cast<int>(plot.left() + plot.width() * (x - bottom->min()) / (bottom->max() - bottom->min()));
    int count = 0;
    for (int row = static_cast<int>(plot.top()); row < static_cast<int>(plot.bottom()); ++row) {
      const QColor seen = image.pixelColor(column, row);
      // The comparison adds 1 or 0. A total difference below 60 over the three channels still
      // counts, which lets slightly blended edge pixels through.
      count += std::abs(seen.red() - pen.red()) + std::abs(seen.green() - pen.green()) +
                       std::abs(seen.blue() - pen.blue()) < 60;
    }
    return count;
  };
  EXPECT_GT(penPixelsAt(0.5), 0) << "the line is drawn where it has points";
  EXPECT_GT(penPixelsAt(2.5), 0);
  // A line joining the points at 1 and 2 would cross both 1.3 and 1.7, one on each side of the gap
  // at 1.5.
  EXPECT_EQ(penPixelsAt(1.3), 0) << "nothing drawn across the break";
  EXPECT_EQ(penPixelsAt(1.7), 0);
}

TEST_F(ChartViewTest, AxisLimitsOfTheModelAreShownAndALimitChangeRedoesTheReduction) {
  model.SetPoints(0, LongLine(65536, 1));
  model.Axis(AxisSide::Bottom).SetAutomatic(false);
  model.Axis(AxisSide::Bottom).SetMinimum(1000);
  model.Axis(AxisSide::Bottom).SetMaximum(2000);
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.ValueAxis(AxisSide::Bottom)->min() == 1000; }));
  EXPECT_EQ(view.ValueAxis(AxisSide::Bottom)->max(), 2000);
  // 1001 points lie in view: the reduction keeps them all but one beyond each end.
  EXPECT_EQ(view.LineSeries(0)->at(0).x(), 999);
  // Keeping a neighbour outside each limit lets the line run on to the edges of the plot area. A
  // reduction left over from the whole line would start at 0.
  EXPECT_EQ(view.LineSeries(0)->at(view.LineSeries(0)->count() - 1).x(), 2001);
}

// A zoom reads only the points it shows: on six lines of a million points each it takes memory in
// step with the plot area's width, none in step with the lines.
TEST(ChartViewZoom, ZoomOnSixLinesOfAMillionPointsAllocatesNothingInStepWithTheLines) {
  constexpr std::size_t Points = 1'000'000;
  ChartModel model{6};
  ChartView view(model);
  view.resize(800, 500);
  view.show();
  for (std::size_t i = 0; i < 6; ++i) model.SetPoints(i, LongLine(Points, static_cast<double>(i)));
  model.Axis(AxisSide::Bottom).SetAutomatic(false);
  // Draws the whole lines first, outside the counted block, so that the counts below cover the
  // zooms alone.
  view.Refresh();
  const std::size_t lineBytes = Points * sizeof(ChartPoint);
  struct Zoom {
    double minimum, maximum;
    double firstX, lastX;  // drawn: the nearest point beyond each visible end, or the line's end
  };
  // The first range begins on a point and still takes its neighbour 249999; the second begins
  // between points, at 400000.5, so 400000 is the nearest one below; the third begins before the
  // line and ends on its last point, so the line's own ends are expected.
  for (const Zoom& zoom : {Zoom{250'000, 750'000, 249'999, 750'001}, Zoom{400'000.5, 400'100, 400'000, 400'101},
                           Zoom{-10, 999'999, 0, 999'999}}) {
    {
      const testing::AllocationCount allocated;
      model.Axis(AxisSide::Bottom).SetRange(zoom.minimum, zoom.maximum);
      view.Refresh();
      // The limit is an eighth of one line's size for all six lines together, so copying even a
      // single line would exceed it.
      EXPECT_LT(allocated.Bytes(), lineBytes / 8) << zoom.minimum << " .. " << zoom.maximum;
    }
    const QLineSeries* drawn = view.LineSeries(5);
    ASSERT_GT(drawn->count(), 2);
    EXPECT_EQ(drawn->at(0).x(), zoom.firstX);
    EXPECT_EQ(drawn->at(drawn->count() - 1).x(), zoom.lastX);
  }
}

TEST_F(ChartViewTest, HiddenSeriesAreNotDrawnAndEqualLimitsArePaddedForDrawingOnly) {
  model.SetPoints(0, {{0, 5}, {1, 5}});
  model.SetShown(1, false);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !view.LineSeries(1)->isVisible(); }));
  EXPECT_EQ(model.Axis(AxisSide::Left).Minimum(), 5);
  // Both points have y 5, so the model's range is one value; the drawn axis gets 1 more on each
  // side while the model still says 5.
  EXPECT_EQ(view.ValueAxis(AxisSide::Left)->min(), 4);
  EXPECT_EQ(view.ValueAxis(AxisSide::Left)->max(), 6);
}

TEST_F(ChartViewTest, APixelMapsToTheBottomAxisValueContinuedBeyondThePlotArea) {
  model.SetPoints(0, {{0, 1}, {100, 2}});
  view.Refresh();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.chart()->plotArea().width() > 100; }));
  const QRectF plot = view.chart()->plotArea();
  // plotArea() is in the chart's coordinates; going through the scene gives the widget pixels that
  // BottomAxisValueAt takes.
  const QPoint left = view.mapFromScene(view.chart()->mapToScene(plot.topLeft()));
  const QPoint right = view.mapFromScene(view.chart()->mapToScene(plot.topRight()));
  EXPECT_NEAR(view.BottomAxisValueAt(left.x()), 0, 0.5);
  EXPECT_NEAR(view.BottomAxisValueAt(right.x()), 100, 0.5);
  // The plot area is narrower than the 800-pixel view, so 50 pixels stand for more than 50 * 100 /
  // 800 = 6.25 units, beyond the 5 asked for.
  EXPECT_LT(view.BottomAxisValueAt(left.x() - 50), -5);
  EXPECT_GT(view.BottomAxisValueAt(right.x() + 50), 105);
}

TEST_F(ChartViewTest, StylesAndAxisTitlesAreShown) {
  view.SetSeriesStyle(0, chart_colours::clGreen, 4);
  EXPECT_EQ(view.LineSeries(0)->pen().color(), QColor("#008000"));
  EXPECT_EQ(view.LineSeries(0)->pen().width(), 4);
  model.Axis(AxisSide::Bottom).SetTitle("Запись");
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.ValueAxis(AxisSide::Bottom)->titleText() == "Запись"; }));
  EXPECT_FALSE(view.chart()->legend()->isVisible());
}

TEST(ChartStyles, SixLineChartHasTheLineColoursOfItsListsAndTheRecordTitle) {
  ChartModel model(6);
  ChartView view(model);
  StyleChart1(view);
  EXPECT_EQ(view.LineSeries(1)->pen().color(), QColor("#008000"));
  EXPECT_EQ(view.LineSeries(5)->pen().color(), QColor("#808080"));
  EXPECT_EQ(view.LineSeries(5)->pen().width(), 4);
  EXPECT_EQ(model.Axis(AxisSide::Bottom).Title(), "Запись");
  EXPECT_EQ(view.chart()->backgroundBrush().color(), QColor("#C0C0C0"));
  ChartModel firstSetOnlyYOfX(3);
  ChartView chart2(firstSetOnlyYOfX);
  StyleChart2(chart2);
  EXPECT_EQ(chart2.LineSeries(2)->pen().width(), 5);
}

TEST_F(ChartViewTest, TheLinesArePaintedInTheirColours) {
  view.SetChartColours(chart_colours::clBlack, chart_colours::clWhite, chart_colours::clWhite, chart_colours::clYellow);
  view.SetSeriesStyle(0, chart_colours::clRed, 4);
  model.SetPoints(0, LongLine(65536, 0));
  view.Refresh();
  QImage image(view.size(), QImage::Format_ARGB32);
  QPainter painter(&image);
  view.render(&painter);
  painter.end();
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    // Only exact matches count, so blended edge pixels are left out; the axes, grid and titles
    // were given other colours and add nothing.
    for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == chart_colours::clRed ? 1 : 0;
  }
  EXPECT_GT(red, 1000);
}

TEST_F(ChartViewTest, AnAxisTitleTooLongForItsAxisIsDrawnSmallerAndWhole) {
  const std::string name = "Температура охлаждающей жидкости, °С";
  model.SetPoints(0, {{0, 1}, {1, 2}});
  model.Axis(AxisSide::Left).SetTitle(name);
  model.Axis(AxisSide::Bottom).SetTitle("Запись");
  // The low view leaves the left axis too short for the long title at its own size; the short
  // bottom title serves as the reference for that size.
  view.resize(800, 300);
  const QString whole = QString::fromStdString(name);
  ASSERT_TRUE(ProcessEventsUntil([&] { return DrawnTexts(view).contains(whole); })) << DrawnTexts(view).join(" | ").toStdString();
  // QFontInfo reports the pixel size in use, even for a font sized in points, where
  // QFont::pixelSize() gives -1.
  const int leftPixels = QFontInfo(view.ValueAxis(AxisSide::Left)->titleFont()).pixelSize();
  EXPECT_LT(leftPixels, QFontInfo(view.ValueAxis(AxisSide::Bottom)->titleFont()).pixelSize());
  EXPECT_GE(leftPixels, 9);
  // Given room again, the title takes its own size back.
  view.resize(800, 700);
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return QFontInfo(view.ValueAxis(AxisSide::Left)->titleFont()).pixelSize() ==
           QFontInfo(view.ValueAxis(AxisSide::Bottom)->titleFont()).pixelSize();
  }));
}

TEST(YOfXCharts, MarkEveryPointAtLeastFivePixelsAcross) {
  ChartModel model(6);
  // Both styles run on the same model, each with a fresh view, so that marks set by one cannot
  // pass for those of the other.
  for (void (*style)(ChartView&) : {&StyleChart2, &StyleChart3}) {
    ChartView view(model);
    style(view);
    for (std::size_t series = 0; series < model.SeriesCount(); ++series) {
      EXPECT_TRUE(view.LineSeries(series)->pointsVisible()) << series;
      EXPECT_GE(view.LineSeries(series)->markerSize(), 5) << series;
    }
  }
}

}  // namespace
}  // namespace kovir::chart_views
