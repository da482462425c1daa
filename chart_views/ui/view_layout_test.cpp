#include "chart_views/ui/view_layout.h"

#include "chart_views/ui/chart_colours.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QStyle>
#include <QTableWidget>

#include <cmath>

namespace kovir::chart_views {
namespace {

QTableWidget* BoldGrid(int rows) {
  auto* grid = new QTableWidget(rows, 2);
  QFont font = grid->font();
  font.setBold(true);
  font.setPixelSize(16);
  grid->setFont(font);
  return grid;
}

// What a cell's text needs: its width at the grid's font rounded up, the delegate's margin on each
// side and the grid line.
int Needed(const QTableWidget& grid, const QString& text) {
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return static_cast<int>(std::ceil(QFontMetricsF(grid.font()).horizontalAdvance(text))) + 2 * margin + 1;
}

// The luminances of sRGB's primaries and extremes: the weights of its definition.
TEST(LineColours, LuminanceIsTheScreensBrightnessFromBlackToWhite) {
  const struct {
    QColor colour;
    double luminance;
  } cases[] = {{chart_colours::clBlack, 0.0},   {chart_colours::clWhite, 1.0},
               {chart_colours::clRed, 0.2126},  {chart_colours::clBlue, 0.0722},
               {QColor(0, 255, 0), 0.7152},     {chart_colours::clGray, 0.2158605}};
  for (const auto& c : cases) {
    EXPECT_NEAR(RelativeLuminance(c.colour), c.luminance, 1e-6) << c.colour.name().toStdString();
  }
}

// A caption on black in a line's colour: dark colours are lightened to 0.30 above black, keeping
// their hue; colours bright enough stay as they are.
TEST(LineColours, CaptionsOnBlackReadAndKeepTheirLinesHue) {
  using namespace chart_colours;
  for (const QColor& line : {clRed, clGreen, clBlue, clTeal, clGray}) {
    const QColor caption = ReadableOnBlack(line);
    EXPECT_GE(RelativeLuminance(caption), 0.30) << line.name().toStdString();
    EXPECT_LT(RelativeLuminance(caption), 0.33) << line.name().toStdString() << " lightened further than needed";
    EXPECT_EQ(caption.hue(), line.hue()) << line.name().toStdString();
  }
  for (const QColor& line : {clWhite, clYellow, clSilver}) EXPECT_EQ(ReadableOnBlack(line), line);
}

// A caption on a strip of a line's colour: black on the bright colours, white on the dark ones,
// at least 0.30 apart in brightness on every one of them.
TEST(LineColours, CaptionsOnALinesColourAreBlackOrWhiteWhicheverReads) {
  using namespace chart_colours;
  const struct {
    QColor strip;
    QColor text;
  } cases[] = {{clRed, clWhite},    {clGreen, clWhite}, {clYellow, clBlack}, {clBlue, clWhite},
               {QColor(0, 255, 255), clBlack}, {clGray, clWhite}, {clSilver, clBlack}, {clTeal, clWhite}};
  for (const auto& c : cases) {
    const QColor text = ReadableOn(c.strip);
    EXPECT_EQ(text, c.text) << c.strip.name().toStdString();
    EXPECT_GE(std::abs(RelativeLuminance(text) - RelativeLuminance(c.strip)), 0.30) << c.strip.name().toStdString();
  }
}

TEST(ResultColumns, ShortValuesKeepSeventyPixelsAndTheNameColumnTheRest) {
  std::unique_ptr<QTableWidget> grid(BoldGrid(2));
  grid->setItem(0, 0, new QTableWidgetItem("MIN Обороты"));
  grid->setItem(0, 1, new QTableWidgetItem("5"));
  FitResultColumns(grid.get(), 600);
  EXPECT_EQ(grid->columnWidth(1), 70);
  EXPECT_EQ(grid->columnWidth(0), 500);
  EXPECT_EQ(grid->item(0, 0)->toolTip(), QString());
}

TEST(ResultColumns, TheValueColumnGrowsToItsWidestTextAndALongNameGetsItsHint) {
  std::unique_ptr<QTableWidget> grid(BoldGrid(3));
  const QString widest = QStringLiteral("-98839,2716153936");
  const QString name = QStringLiteral("PROC Напряжение на датчике кислорода после нейтрализатора (ДК2), В");
  grid->setItem(0, 1, new QTableWidgetItem("Значение"));
  grid->setItem(1, 0, new QTableWidgetItem(name));
  grid->setItem(1, 1, new QTableWidgetItem(widest));
  grid->setItem(2, 0, new QTableWidgetItem("MIN"));
  grid->setItem(2, 1, new QTableWidgetItem("0,07"));
  FitResultColumns(grid.get(), 400);
  EXPECT_EQ(grid->columnWidth(1), Needed(*grid, widest));
  EXPECT_EQ(grid->columnWidth(0), 400 - 30 - Needed(*grid, widest));
  EXPECT_EQ(grid->item(1, 0)->toolTip(), name);
  EXPECT_EQ(grid->item(2, 0)->toolTip(), QString());
  // Wide enough again, the name needs no hint.
  FitResultColumns(grid.get(), 2000);
  EXPECT_EQ(grid->item(1, 0)->toolTip(), QString());
}

// Names that share a long start read differently: a name too long for its column wraps and its
// row grows to show it whole, the hint keeps it on one line, and a row goes back to its own
// height once its name fits.
TEST(ResultColumns, ALongNameWrapsAndItsRowGrowsSoNamesThatShareTheirStartDiffer) {
  const QStringList names = {
      QStringLiteral("Время работы при напряжении в бортовой сети (на ХХ) по условию 1, сек"),
      QStringLiteral("Время работы при напряжении в бортовой сети (на ХХ) по условию 2, сек"),
      QStringLiteral("Время работы при Угол опережения зажигания (на ХХ) по условию 1, сек"),
      QStringLiteral("MIN"),
  };
  std::unique_ptr<QTableWidget> grid(BoldGrid(static_cast<int>(names.size())));
  for (int row = 0; row < names.size(); ++row) {
    grid->setItem(row, 0, new QTableWidgetItem(names[row]));
    grid->setItem(row, 1, new QTableWidgetItem("12,5"));
  }
  const int ownHeight = grid->rowHeight(0);
  FitResultColumns(grid.get(), 400);
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid.get()) + 1;
  const int textWidth = grid->columnWidth(0) - 2 * margin - 1;
  const QFontMetricsF metrics(grid->font());
  for (int row = 0; row < 3; ++row) {
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, names[row]);
    EXPECT_GE(wrapped.height(), 2 * metrics.height()) << row << ": the name should need two lines";
    EXPECT_GE(grid->rowHeight(row), static_cast<int>(std::ceil(wrapped.height()))) << row;
    EXPECT_TRUE(grid->wordWrap());
    EXPECT_EQ(grid->item(row, 0)->toolTip(), names[row]);
  }
  EXPECT_EQ(grid->rowHeight(3), ownHeight);
  FitResultColumns(grid.get(), 2000);
  for (int row = 0; row < names.size(); ++row) {
    EXPECT_EQ(grid->rowHeight(row), ownHeight) << row;
    EXPECT_EQ(grid->item(row, 0)->toolTip(), QString()) << row;
  }
}

}  // namespace
}  // namespace kovir::chart_views
