#include "chart_views/ui/view_layout.h"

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

}  // namespace
}  // namespace kovir::chart_views
