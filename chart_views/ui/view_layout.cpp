/*
 * Builds the widgets that frame a main window with chart views and keeps its result tables fitted
 * to their room. BuildWindowFrame makes the column and the splitter, and PlaceSplitter later joins
 * the view area and the result pages in them, so it needs the frame the first returned. Toolbar,
 * RangeStrip and ViewPanel append to their parent's vertical layout, so the order of the calls is
 * the order from top to bottom. One table of result pages drives both their creation and their
 * clearing. The combo box helpers work in pairs: AddParameter and AddSeries store a column in an
 * item, and ChosenParameter and ChosenSeries read it back.
 */
#include "chart_views/ui/view_layout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QMainWindow>
#include <QProgressBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "platform/qt/message_box.h"

namespace kovir::chart_views {

// A function the caller has already set is left alone. The dialog function keeps the `filter`
// pointer, not a copy of the text, and the message function keeps `window`, so both must live as
// long as the options may be used. A cancelled dialog gives a null QString, which becomes an empty
// std::string.
void CompleteWindowOptions(WindowOptions& options, QWidget* window, const char* filter) {
  if (!options.openDialog) {
    options.openDialog = [filter](QWidget* dialogParent) {
      return QFileDialog::getOpenFileName(dialogParent, QString(), QString(), QString::fromUtf8(filter)).toStdString();
    };
  }
  if (!options.showMessage) {
    options.showMessage = [window](const std::string& text) { ShowMessage(window, text); };
  }
}

namespace {

// The result pages both windows have, as they are before any result.
struct ResultPage {
  // A pointer to member, so that one constant table can serve the controls of whichever window is
  // passed in.
  QTableWidget* WindowControls::*grid;
  const char* name;
  // Counts the header row: 500 means a header and 499 rows of results.
  int rows;
  const char* caption;  // none: the window's own
};
// The order here is the order of the tabs. The one entry without a caption takes the window's own,
// and ClearResultPages skips it for that reason.
constexpr ResultPage ResultPages[] = {{&WindowControls::StringGrid1, "StringGrid1", 500, nullptr},
                                      {&WindowControls::StringGrid2, "StringGrid2", 500, "Анализ (от CT до КН)"},
                                      {&WindowControls::StringGrid3, "StringGrid3", 50, "Запись №"},
                                      {&WindowControls::StringGrid4, "StringGrid4", 5, "Обработка (от СТ до КН)"},
                                      {&WindowControls::StringGrid5, "StringGrid5", 5, "Значение"}};

}  // namespace

void AddResultPages(WindowControls& controls, QWidget* parent, int minimumHeight, const char* firstCaption,
                    const GridMaker& grid) {
  controls.PageControl1 = Named(new QTabWidget(parent), "PageControl1");
  QTabWidget* pages = controls.PageControl1;
  pages->setMinimumHeight(minimumHeight);
  for (const ResultPage& page : ResultPages) {
    // A reference to the window's own pointer, so the assignment below fills the field in
    // `controls`.
    QTableWidget*& made = controls.*page.grid;
    made = grid(page.name, page.rows, pages);
    pages->addTab(made, QString::fromUtf8(page.caption != nullptr ? page.caption : firstCaption));
  }
  pages->setCurrentIndex(0);
}

// Needs the pages AddResultPages made, since it goes through the same table and uses the stored
// pointers unchecked.
void ClearResultPages(WindowControls& controls, int headerRows) {
  for (const ResultPage& page : ResultPages) {
    if (page.caption == nullptr) continue;
    QTableWidget* grid = controls.*page.grid;
    // Rows taken away take their texts with them; the header row stays as it is.
    grid->setRowCount(headerRows);
    // With the header in the cells (`headerRows` 1) a 500-row page gets 500 - 1 + 1 = 500 rows;
    // with the grid's own header (0) it gets 499, as the header takes no row. The new rows have no
    // items.
    grid->setRowCount(page.rows - 1 + headerRows);
    // The tab is looked up by its grid, so the caption lands on the right page even if the tabs'
    // positions differ from the table's order.
    controls.PageControl1->setTabText(controls.PageControl1->indexOf(grid), QString::fromUtf8(page.caption));
  }
}

// The splitter is not yet in the column when this returns. What the window adds to the column
// before it calls PlaceSplitter therefore stands above the splitter, and what it adds afterwards
// stands below.
WindowFrame BuildWindowFrame(QMainWindow* window) {
  WindowFrame frame;
  frame.central = new QWidget(window);
  frame.column = new QVBoxLayout(frame.central);
  frame.column->setContentsMargins(0, 0, 0, 0);
  frame.column->setSpacing(0);
  window->setCentralWidget(frame.central);
  frame.splitter = Named(new QSplitter(Qt::Vertical, frame.central), "Splitter1");
  frame.splitter->setHandleWidth(7);
  frame.splitter->setChildrenCollapsible(false);
  frame.splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: #008000; }"));
  frame.viewArea = Named(new QWidget(frame.splitter), "ViewArea");
  // ViewPanel casts its parent's layout to QVBoxLayout without a check, so the view area must have
  // a vertical layout before views are added to it.
  auto* views = new QVBoxLayout(frame.viewArea);
  views->setContentsMargins(0, 0, 0, 0);
  views->setSpacing(0);
  return frame;
}

// Adding a widget that is already in the splitter moves it to the end, so these two calls fix the
// order: views at index 0, pages at index 1. The stretch factors below rely on those indexes.
void PlaceSplitter(const WindowFrame& frame, QWidget* pages, int viewHeight) {
  frame.splitter->addWidget(frame.viewArea);
  frame.splitter->addWidget(pages);
  frame.splitter->setStretchFactor(0, 1);
  frame.splitter->setStretchFactor(1, 0);
  frame.splitter->setSizes({viewHeight, 192});
  frame.column->addWidget(frame.splitter, 1);
}

// Value columns are measured first and the name column gets the remainder. With room 570, one
// minimum of 70 and only short values, the value column is 70 and the name column 500. Names are
// then wrapped to that width, so the row heights must come last.
void FitNameAndValueColumns(QTableWidget* grid, int room, const std::vector<int>& minimumWidths,
                            int smallestName) {
  const QFontMetricsF metrics(grid->font());
  // The item delegate keeps this much free on each side of a cell's text, and the grid line is
  // drawn inside the column.
  const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) +
                      (grid->showGrid() ? 1 : 0);
  // The width a cell needs to show its text on one line; a cell without an item needs none.
  const auto needed = [&](const QTableWidgetItem* item) {
    return item == nullptr ? 0 : static_cast<int>(std::ceil(metrics.horizontalAdvance(item->text()))) + margins;
  };
  int valueWidths = 0;
  for (std::size_t k = 0; k < minimumWidths.size(); ++k) {
    // Column 0 holds the names, so minimumWidths[0] belongs to column 1. The grid must have a
    // column for each entry.
    const int column = static_cast<int>(k) + 1;
    int width = minimumWidths[k];
    for (int row = 0; row < grid->rowCount(); ++row) width = std::max(width, needed(grid->item(row, column)));
    if (grid->columnWidth(column) != width) grid->setColumnWidth(column, width);
    valueWidths += width;
  }
  // When the values take more than `room`, the difference is negative and `smallestName` wins; the
  // columns together are then wider than the room.
  const int nameWidth = std::max(smallestName, room - valueWidths);
  if (grid->columnWidth(0) != nameWidth) grid->setColumnWidth(0, nameWidth);
  // A name too long for its column wraps and its row grows to show it whole: cut at the column's
  // end, names that differ only past their common start ("Время работы при ...") would read the
  // same. The hint keeps the whole name on one line. A grown row keeps its own height in its name
  // cell, to go back to when the name fits again.
  constexpr int OwnRowHeightRole = Qt::UserRole + 0x4B52;
  grid->setWordWrap(true);
  // Kept at 1 or more, so that the rectangle for wrapping has a positive width even when the name
  // column is narrower than its margins.
  const int textWidth = std::max(1, nameWidth - margins);
  for (int row = 0; row < grid->rowCount(); ++row) {
    QTableWidgetItem* name = grid->item(row, 0);
    if (name == nullptr) continue;
    const bool tooLong = needed(name) > nameWidth;
    const QString hint = tooLong ? name->text() : QString();
    if (name->toolTip() != hint) name->setToolTip(hint);
    const QVariant own = name->data(OwnRowHeightRole);
    if (!tooLong) {
      // Only a row that was grown here has a stored height. The mark is removed as the height is
      // restored, so the next growth measures the row afresh.
      if (own.isValid()) {
        name->setData(OwnRowHeightRole, QVariant());
        grid->setRowHeight(row, own.toInt());
      }
      continue;
    }
    // On a repeated pass the row is already grown, so the stored height is used. Taking the
    // current one would count the extra lines as padding and make the row taller with each pass.
    const int ownHeight = own.isValid() ? own.toInt() : grid->rowHeight(row);
    if (!own.isValid()) name->setData(OwnRowHeightRole, ownHeight);
    // The room one line has in its row above and below the letters stays round the lines.
    const int padding = std::max(2, ownHeight - static_cast<int>(std::ceil(metrics.height())));
    // A height in pixels, not a number of lines. The rectangle is 1e6 high so that only its width
    // limits the text. For a row 30 high and a font 18.4 high, the padding is 30 - 19 = 11; two
    // lines of 36.8 round up to 37, and the row becomes 48.
    const int lines = static_cast<int>(std::ceil(
        metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, name->text()).height()));
    const int height = std::max(ownHeight, lines + padding);
    if (grid->rowHeight(row) != height) grid->setRowHeight(row, height);
  }
}

void FitResultColumns(QTableWidget* grid, int width) { FitNameAndValueColumns(grid, width - 30, {70}, 0); }

QProgressBar* ProgressBar(QWidget* parent) {
  auto* bar = Named(new QProgressBar(parent), "ProgressBar1");
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

// The parent must already have a QVBoxLayout, as the cast below is unchecked. Each new button is
// also written through `entry.control`, so those pointers must point to the window's fields.
QWidget* Toolbar(QWidget* parent, std::initializer_list<ToolbarButtonEntry> buttons) {
  QWidget* bar = Named(new QWidget(parent), "Panel8");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 4);
  bool first = true;
  for (const ToolbarButtonEntry& entry : buttons) {
    auto* button = Named(new QPushButton(QString::fromUtf8(entry.caption), bar), entry.name);
    button->setFlat(true);
    button->setFixedSize(entry.width, 33);
    button->setEnabled(first);
    row->addWidget(button);
    *entry.control = button;
    first = false;
  }
  row->addStretch(1);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(bar);
  return bar;
}

QWidget* RangeStrip(QWidget* parent) {
  QWidget* strip = Named(new QWidget(parent), "Panel19");
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(strip);
  return strip;
}

QFont StripFont(const QWidget* strip) {
  QFont bold = strip->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  return bold;
}

QLabel* StripLabel(QWidget* strip, const char* name, const char* caption) {
  auto* text = Named(new QLabel(QString::fromUtf8(caption), strip), name);
  text->setFont(StripFont(strip));
  return text;
}

// `first` goes to the top or the left end and `second` to the opposite end, pushed there by the
// stretch. The caller picks which limit is which: the upper one first for a side strip, the lower
// one first for a bottom strip.
QWidget* AxisStrip(QWidget* owner, const char* name, QWidget* first, QWidget* autoBox, QWidget* second, bool vertical,
                   int margin) {
  QWidget* strip = BlackStrip(name, owner);
  // The two layout classes are siblings, so one side of the conditional is cast to their common
  // base to give the expression a type.
  QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(strip)) : new QHBoxLayout(strip);
  box->setContentsMargins(margin, margin, margin, margin);
  box->addWidget(first);
  // The caption white on the black strip; the box itself keeps the style's colours, so that its
  // tick shows dark on the white box.
  QPalette caption = autoBox->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    caption.setColor(group, QPalette::WindowText, Qt::white);
  }
  // The disabled group gets its own gray, so a disabled box can still be told from an enabled one.
  caption.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
  autoBox->setPalette(caption);
  box->addWidget(autoBox);
  box->addStretch(1);
  box->addWidget(second);
  if (vertical) KeepNarrow(strip);
  return strip;
}

// Each kind of control has a fixed grid column, so a list without one of its boxes leaves that
// cell empty and the boxes of the other rows stay aligned.
QWidget* ListPanel(QWidget* owner, const char* name, std::initializer_list<ListRow> rows, int verticalSpacing) {
  QWidget* panel = Named(new QWidget(owner), name);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(verticalSpacing);
  int line = 0;
  for (const ListRow& row : rows) {
    grid->addWidget(row.list, line, 0);
    if (row.rightAxis != nullptr) grid->addWidget(row.rightAxis, line, 1);
    if (row.visible != nullptr) grid->addWidget(row.visible, line, 2);
    ++line;
  }
  grid->setColumnStretch(0, 1);
  return panel;
}

void ColourSixLineLists(std::span<QComboBox* const, 6> lists) {
  using namespace chart_colours;
  const QColor colours[] = {clRed, clGreen, clYellow, clBlue, clWhite, clTeal};
  for (std::size_t k = 0; k < lists.size(); ++k) {
    // The selector names the item view as well, so the opened list has the same colours as the
    // closed box.
    lists[k]->setStyleSheet(QStringLiteral("QComboBox, QComboBox QAbstractItemView { background-color: black; color: %1; }")
                                .arg(ReadableOnBlack(colours[k]).name()));
  }
}

ChartView* ChartPlace(ChartModel& model, const QString& name, QWidget* parent) {
  auto* chart = Named(new ChartView(model, parent), name);
  chart->setMinimumSize(200, 120);
  chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return chart;
}

// The side strips keep their own width and the chart takes the rest; likewise the widgets of
// `below` keep their height and the chart's row takes what is left. Panels added to the same
// parent have equal stretch.
QWidget* ViewPanel(QWidget* parent, const char* name, ChartView* chart, QWidget* left, QWidget* right,
                   std::initializer_list<QWidget*> below) {
  QWidget* panel = Named(new QWidget(parent), name);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  chart->setParent(panel);
  if (left != nullptr) middle->addWidget(left);
  middle->addWidget(chart, 1);
  if (right != nullptr) middle->addWidget(right);
  column->addLayout(middle, 1);
  for (QWidget* widget : below) column->addWidget(widget);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(panel, 1);
  return panel;
}

QComboBox* ParameterListBox(const QString& name, QWidget* parent) {
  auto* list = Named(new QComboBox(parent), name);
  list->setMinimumContentsLength(24);
  // Bases the width on the 24 characters set above instead of on the longest item.
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return list;
}

namespace {

// Runs a rule after each resize of the widget it watches.
class ResizeRule : public QObject {
 public:
  // The watched widget is also the parent, so the rule is destroyed with it and needs no other
  // owner. Whatever the rule captures must live as long as the widget.
  ResizeRule(QWidget* watched, std::function<void()> rule) : QObject(watched), rule_(std::move(rule)) {
    watched->installEventFilter(this);
  }
  // Runs before the widget's own resize handler, with the new size already set. Returning false
  // lets the event go on to the widget.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Resize) rule_();
    return false;
  }

 private:
  std::function<void()> rule_;
};

}  // namespace

void WhenResized(QWidget* widget, std::function<void()> rule) { new ResizeRule(widget, std::move(rule)); }

// No column is stored as an invalid QVariant, which keeps it distinct from column 0.
void AddParameter(QComboBox* list, const QString& caption, ParameterColumn column) {
  list->addItem(caption, column ? QVariant::fromValue<qulonglong>(*column) : QVariant());
}

// An empty selection also gives an invalid QVariant, so it and an item without a column both read
// as none.
ParameterColumn ChosenParameter(const QComboBox* list) {
  const QVariant column = list->currentData();
  if (!column.isValid()) return std::nullopt;
  return static_cast<std::size_t>(column.toULongLong());
}

// A series item keeps its column under the role a parameter item keeps its column, and its data
// set under the next role.
constexpr int SeriesSetRole = Qt::UserRole + 1;

void AddSeries(QComboBox* list, const QString& caption, ChosenSeriesId series) {
  list->addItem(caption, series ? QVariant::fromValue<qulonglong>(series->column) : QVariant());
  // addItem appends, so the new item is the last one. The set is stored as 1 or 2, and an item
  // without a series gets no set at all.
  if (series) list->setItemData(list->count() - 1, series->set == DataSetChoice::First ? 1 : 2, SeriesSetRole);
}

ChosenSeriesId ChosenSeries(const QComboBox* list) {
  const int item = list->currentIndex();
  if (item < 0) return std::nullopt;
  const QVariant column = list->itemData(item);
  const QVariant set = list->itemData(item, SeriesSetRole);
  // Both parts must be present. An item made by AddParameter has a column but no set, and so reads
  // as no series.
  if (!column.isValid() || !set.isValid()) return std::nullopt;
  return SeriesId{set.toInt() == 1 ? DataSetChoice::First : DataSetChoice::Second,
                  static_cast<std::size_t>(column.toULongLong())};
}

// The panel is not put into any layout here; the caller places it and can reach it as the grid's
// parentWidget().
QGridLayout* ListGrid(QWidget* parent, const char* name) {
  auto* grid = new QGridLayout(Named(new QWidget(parent), name));
  grid->setContentsMargins(4, 2, 4, 2);
  return grid;
}

LimitEditor* DisabledLimitEditor(const QString& name, QWidget* parent) {
  auto* editor = Named(new LimitEditor(parent), name);
  editor->setEnabled(false);
  return editor;
}

}  // namespace kovir::chart_views
