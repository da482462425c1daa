#pragma once

// For the tests of the windows that hold the views: a right click as the user makes it, the numbers a user reads
// in a window, and a look at every text of every view.

#include <QApplication>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/limit_editor.h"
#include "testing/event_wait.h"
#include "testing/window_snapshot.h"
#include "testing/window_tidiness.h"

namespace kovir::chart_views {

// Right-clicks `chart` at `position` (the chart's own coordinates): the context-menu event
// reaches the chart's viewport as a mouse click's does. Then moves the pointer `moveBy` pixels
// to the right; returns whether the pointer is there, so that a test knows it has moved.
inline bool RightClickThenMovePointer(ChartView* chart, const QPoint& position, int moveBy) {
  QWidget* viewport = chart->viewport();
  const QPoint global = chart->mapToGlobal(position);
  QCursor::setPos(global);
  QContextMenuEvent click(QContextMenuEvent::Mouse, viewport->mapFromGlobal(global), global);
  QApplication::sendEvent(viewport, &click);
  const QPoint moved = global + QPoint(moveBy, 0);
  QCursor::setPos(moved);
  return QCursor::pos() == moved;
}

// The text of a result grid's cell as the user reads it: grid row r (1-based, under the header) is
// table row r - 1; an empty cell reads as "".
inline std::string Cell(const QTableWidget* grid, int gridRow, int column) {
  const QTableWidgetItem* item = grid->item(gridRow - 1, column);
  return item == nullptr ? std::string() : item->text().toStdString();
}

// Every number text of `window` (grid values, page captions, menu items, labels, editors, memos,
// chart axis labels) that has a decimal point, such as "15.5". The grids' caption column is left
// out: it holds the fixed names of the name tables, which are quoted as they stand ("<0.8").
inline std::vector<std::string> NumbersWithADecimalPoint(const QWidget& window) {
  static const QRegularExpression pointNumber(QStringLiteral("\\d\\.\\d"));
  std::vector<std::string> found;
  const auto look = [&](const QString& text) {
    if (text.contains(pointNumber)) found.push_back(text.toStdString());
  };
  for (const QTableWidget* grid : window.findChildren<QTableWidget*>()) {
    for (int row = 0; row < grid->rowCount(); ++row) {
      for (int column = 1; column < grid->columnCount(); ++column) {
        if (const QTableWidgetItem* item = grid->item(row, column)) look(item->text());
      }
    }
  }
  for (const QTabWidget* pages : window.findChildren<QTabWidget*>()) {
    for (int page = 0; page < pages->count(); ++page) look(pages->tabText(page));
  }
  for (const QMenu* menu : window.findChildren<QMenu*>()) {
    for (const QAction* action : menu->actions()) look(action->text());
  }
  for (const QLabel* label : window.findChildren<QLabel*>()) look(label->text());
  for (const QLineEdit* line : window.findChildren<QLineEdit*>()) look(line->text());
  for (const QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>()) look(memo->toPlainText());
  for (const ChartView* chart : window.findChildren<ChartView*>()) {
    for (const QGraphicsItem* item : chart->scene()->items()) {
      if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item)) look(text->toPlainText());
    }
  }
  return found;
}

// Whether every shown chart of `window` draws what its model holds (the axis titles, a line for
// each series with points) and has laid itself out for its present size: what a look at its texts
// waits for, since a chart shows its model's changes from the event loop.
inline bool ShownChartsAreUpToDate(const QWidget& window) {
  for (const ChartView* chart : window.findChildren<ChartView*>()) {
    if (!chart->isVisible()) continue;
    const ChartModel& model = chart->Model();
    for (const AxisSide side : {AxisSide::Left, AxisSide::Right, AxisSide::Bottom}) {
      if (chart->ValueAxis(side)->titleText() != QString::fromStdString(model.Axis(side).Title())) return false;
    }
    for (std::size_t series = 0; series < model.SeriesCount(); ++series) {
      if (model.Points(series).empty() != (chart->LineSeries(series)->count() == 0)) return false;
    }
    if (chart->chart()->plotArea().width() <= 0 || chart->chart()->size().toSize() != chart->viewport()->size()) {
      return false;
    }
  }
  return true;
}

// The texts a chart draws itself (axis labels and titles), in the view's coordinates.
inline std::vector<std::pair<QString, QRectF>> ChartTexts(const ChartView& view) {
  std::vector<std::pair<QString, QRectF>> texts;
  for (const QGraphicsItem* item : view.scene()->items()) {
    if (!item->isVisible()) continue;
    QString text;
    if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item)) text = rich->toPlainText();
    if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item)) text = simple->text();
    if (text.trimmed().isEmpty()) continue;
    texts.emplace_back(text, view.mapFromScene(item->sceneBoundingRect()).boundingRect());
  }
  return texts;
}

// The labels a chart writes left of its plot area (its left axis's), from the top.
inline std::vector<std::string> LeftAxisLabels(const ChartView& view) {
  std::vector<std::pair<QString, QRectF>> labels;
  const QRectF plot = view.mapFromScene(view.chart()->mapToScene(view.chart()->plotArea())).boundingRect();
  for (const auto& text : ChartTexts(view)) {
    if (text.second.right() <= plot.left() + 1) labels.push_back(text);
  }
  std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.second.top() < b.second.top(); });
  std::vector<std::string> result;
  for (const auto& label : labels) result.push_back(label.first.toStdString());
  return result;
}

// The shown charts of `panel` whose pixels on the screen are not what they draw now: a text an
// earlier scale left behind ("-40" under a new "0"), or one the screen kept from a layout that
// came before. Only the X server's screen shows this; the picture a widget renders for a test is
// always made afresh. Charts that do not lie wholly on the screen are left out. Waits for the
// pending paints before it tells.
inline std::vector<kovir::testing::TextFinding> ChartsNotShownAsDrawn(const QWidget& panel) {
  const auto differing = [&panel] {
    std::vector<std::pair<std::string, int>> found;
    for (const ChartView* view : panel.findChildren<ChartView*>()) {
      QScreen* screen = view->screen();
      const QRect global(view->mapToGlobal(QPoint(0, 0)), view->size());
      if (!view->isVisible() || screen == nullptr || !screen->geometry().contains(global)) continue;
      const QImage shown = screen->grabWindow(0, global.x(), global.y(), global.width(), global.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
      const QImage drawn = const_cast<ChartView*>(view)->grab().toImage().convertToFormat(QImage::Format_RGB32);
      if (shown.size() != drawn.size()) {
        found.emplace_back(view->objectName().toStdString(), -1);
        continue;
      }
      int pixels = 0;
      for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) pixels += shown.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
      }
      if (pixels > 0) found.emplace_back(view->objectName().toStdString(), pixels);
    }
    return found;
  };
  std::vector<std::pair<std::string, int>> last;
  kovir::testing::ProcessEventsUntil([&] { return (last = differing()).empty(); });
  std::vector<kovir::testing::TextFinding> result;
  for (const auto& [name, pixels] : last) {
    result.push_back({name, pixels < 0 ? std::string("not the size it draws")
                                       : std::to_string(pixels) + " pixels on the screen differ from what it draws"});
  }
  return result;
}

// The shown limit editors of `window` that cannot show a six-digit limit with its sign whole.
inline std::vector<std::string> EditorsTooNarrowForSixDigits(const QWidget& window) {
  std::vector<std::string> narrow;
  for (const LimitEditor* editor : window.findChildren<LimitEditor*>()) {
    if (!editor->isVisible()) continue;
    const QLineEdit* line = editor->findChild<QLineEdit*>();
    if (line == nullptr || line->width() < line->fontMetrics().horizontalAdvance(QStringLiteral("-999999"))) {
      narrow.push_back(editor->objectName().toStdString());
    }
  }
  return narrow;
}

// The name a window size gives a parameterised test case: "At1024x768".
inline std::string WindowSizeName(const QSize& size) {
  return "At" + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// One view of a window, and how a test shows it.
struct ViewToShow {
  std::string name;
  std::function<void()> show;
};

// Shows each view of `window` in turn and, under it, each page of `pages`; once the shown charts
// draw their models, looks for cut, overlapping and faint texts. Each view is saved as
// "<snapshotPrefix><view>-<width>x<height>.png". Returns what was found, each finding once, as a
// text for the test's message: empty when every text is whole, apart and readable on its colour.
inline std::string UnreadableTextsInEveryViewAndPage(QWidget& window, QTabWidget& pages,
                                                     const std::vector<ViewToShow>& views,
                                                     const std::string& snapshotPrefix) {
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<kovir::testing::TextFinding> cut;
  std::vector<kovir::testing::TextFinding> overlapping;
  std::vector<kovir::testing::TextFinding> faint;
  std::string problems;
  const auto keep = [&](const std::vector<kovir::testing::TextFinding>& found,
                        std::vector<kovir::testing::TextFinding>& into) {
    for (const kovir::testing::TextFinding& f : found) {
      if (seen.insert({f.widget, f.text}).second) into.push_back(f);
    }
  };
  for (const ViewToShow& view : views) {
    view.show();
    for (int page = 0; page < pages.count(); ++page) {
      pages.setCurrentIndex(page);
      QWidget* shown = pages.currentWidget();
      if (!kovir::testing::ProcessEventsUntil([&] { return shown->isVisible() && ShownChartsAreUpToDate(window); })) {
        problems += view.name + " page " + std::to_string(page) + ": the charts did not show their models\n";
      }
      keep(kovir::testing::CutTexts(window), cut);
      keep(kovir::testing::OverlappingTexts(window), overlapping);
      keep(kovir::testing::FaintTexts(window), faint);
    }
    const std::string snapshot = snapshotPrefix + view.name + "-" + std::to_string(window.width()) + "x" +
                                 std::to_string(window.height()) + ".png";
    if (!kovir::testing::SaveSnapshot(window, snapshot)) problems += snapshot + " not saved\n";
  }
  if (!cut.empty()) problems += std::to_string(cut.size()) + " cut texts:\n" + kovir::testing::Describe(cut);
  if (!overlapping.empty()) {
    problems += std::to_string(overlapping.size()) + " overlapping texts:\n" + kovir::testing::Describe(overlapping);
  }
  if (!faint.empty()) problems += std::to_string(faint.size()) + " faint texts:\n" + kovir::testing::Describe(faint);
  return problems;
}

}  // namespace kovir::chart_views
