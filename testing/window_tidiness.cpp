#include "testing/window_tidiness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QChartView>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kovir::testing {
namespace {

QString NameOf(const QObject& object) {
  return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className()) : object.objectName();
}

TextFinding Finding(const QObject& object, const QString& where, const QString& text) {
  QString name = NameOf(object);
  if (!where.isEmpty()) name += QStringLiteral(" ") + where;
  return {name.toStdString(), text.toStdString()};
}

// The width a text needs at `font`: its widest line.
int TextWidth(const QFont& font, const QString& text) {
  // Texts are laid out at fractional widths: what a text needs is its advance rounded up.
  const QFontMetricsF exact(font);
  qreal widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, exact.horizontalAdvance(line));
  return static_cast<int>(std::ceil(widest));
}

// A button's caption as it is drawn: "&" marks the mnemonic and "&&" is one ampersand.
QString WithoutMnemonic(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

bool LooksElided(const QString& text) {
  return text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026));
}

// A text and where it is drawn, in its parent's (or its chart scene's) coordinates.
struct PlacedText {
  const QObject* owner;
  QString text;
  QRectF rect;
  // For a chart's text, all its lines as laid out (a text too wide for its width wraps).
  QRectF whole;
};

// Where a label draws its text, in the label's own coordinates; whether it fits. Word-wrapped,
// rich-text and picture labels lay their text out themselves and are left out.
bool LabelText(const QLabel& label, QRect& drawn, bool& fits) {
  if (label.text().isEmpty() || label.wordWrap() || Qt::mightBeRichText(label.text())) return false;
  QRect space = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
  const QFontMetrics metrics(label.font());
  // A framed label without an indent of its own keeps half an "x" free at its side.
  const int frameIndent = label.frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  const int indent = label.indent() > 0 ? label.indent() : frameIndent;
  if (label.alignment() & Qt::AlignLeft) space.setLeft(space.left() + indent);
  if (label.alignment() & Qt::AlignRight) space.setRight(space.right() - indent);
  const QString text = WithoutMnemonic(label.text());
  const int width = TextWidth(label.font(), text);
  const int height = metrics.lineSpacing() * static_cast<int>(text.count(QLatin1Char('\n')) + 1);
  fits = width <= space.width();
  drawn = QStyle::alignedRect(label.layoutDirection(), label.alignment(),
                              QSize(std::min(width, space.width()), std::min(height, space.height())), space);
  return true;
}

// Where a button draws its caption, in the button's own coordinates; whether it fits.
bool ButtonText(const QAbstractButton& button, QRect& drawn, bool& fits) {
  if (button.text().isEmpty()) return false;
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
    element = QStyle::SE_CheckBoxContents;
  } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
    element = QStyle::SE_RadioButtonContents;
  } else if (qobject_cast<const QPushButton*>(&button) == nullptr) {
    return false;
  }
  if (const auto* push = qobject_cast<const QPushButton*>(&button); push != nullptr && push->isFlat()) {
    option.features |= QStyleOptionButton::Flat;
  }
  QRect space = button.style()->subElementRect(element, &option, &button);
  if (!option.icon.isNull()) space.setLeft(space.left() + option.iconSize.width() + 4);
  const QFontMetrics metrics(button.font());
  const QString text = WithoutMnemonic(button.text());
  const int width = TextWidth(button.font(), text);
  fits = width <= space.width();
  const Qt::Alignment alignment =
      element == QStyle::SE_PushButtonContents ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
  drawn = QStyle::alignedRect(button.layoutDirection(), alignment,
                              QSize(std::min(width, space.width()), std::min(metrics.height(), space.height())), space);
  return true;
}

// The horizontal part of [left, left + width) the view's viewport shows.
int ShownWidth(const QAbstractItemView& view, int left, int width) {
  const int right = std::min(left + width, view.viewport()->width());
  return std::max(0, right - std::max(left, 0));
}

void CutHeaderSections(const QHeaderView& header, std::vector<TextFinding>& found) {
  if (header.model() == nullptr || header.orientation() != Qt::Horizontal) return;
  const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  for (int section = 0; section < header.count(); ++section) {
    if (header.isSectionHidden(section)) continue;
    const QString text = header.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    const QVariant fontData = header.model()->headerData(section, Qt::Horizontal, Qt::FontRole);
    const QFont font = fontData.isValid() ? fontData.value<QFont>() : header.font();
    const int space =
        ShownWidth(header, header.sectionViewportPosition(section), header.sectionSize(section)) - 2 * margin;
    if (TextWidth(font, text) > space) {
      found.push_back(Finding(header, QStringLiteral("header %1").arg(section), text));
    }
  }
}

void CutCells(const QTableView& grid, std::vector<TextFinding>& found) {
  const QAbstractItemModel* model = grid.model();
  if (model == nullptr) return;
  // The item delegate keeps this much free on each side of a cell's text; the grid line is drawn
  // inside the column.
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  const int gridLine = grid.showGrid() ? 1 : 0;
  for (int column = 0; column < model->columnCount(); ++column) {
    if (grid.isColumnHidden(column)) continue;
    const int space =
        ShownWidth(grid, grid.columnViewportPosition(column), grid.columnWidth(column) - gridLine) - 2 * margin;
    for (int row = 0; row < model->rowCount(); ++row) {
      if (grid.isRowHidden(row)) continue;
      const QModelIndex index = model->index(row, column);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const QVariant fontData = index.data(Qt::FontRole);
      const QFont font = fontData.isValid() ? fontData.value<QFont>() : grid.font();
      if (TextWidth(font, text) <= space) continue;
      // A cell too narrow for its text, whose hint shows the text whole, is read by pointing at it.
      if (index.data(Qt::ToolTipRole).toString() == text) continue;
      found.push_back(Finding(grid, QStringLiteral("cell %1,%2").arg(row).arg(column), text));
    }
  }
}

// A combo box's current item too wide for the box's text field, unless the box's hint holds it
// whole; and a drop-down list narrower than its widest item.
void CutListItems(const QComboBox& list, std::vector<TextFinding>& found) {
  const QString current = list.currentText();
  if (!current.isEmpty()) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    option.currentText = current;
    option.subControls = QStyle::SC_All;
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    if (TextWidth(list.font(), current) > field.width() - 2 && list.toolTip() != current) {
      found.push_back(Finding(list, QStringLiteral("current item"), current));
    }
  }
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  const int dropDown = std::max(list.width(), list.view()->minimumWidth()) - 2 * list.view()->frameWidth();
  for (int item = 0; item < list.count(); ++item) {
    if (TextWidth(list.view()->font(), list.itemText(item)) + 2 * margin <= dropDown) continue;
    found.push_back(Finding(list, QStringLiteral("drop-down"), list.itemText(item)));
  }
}

// The texts a chart draws (titles, axis titles, axis labels) that are shown, where they are
// drawn in the scene, without the margins of their text documents.
std::vector<PlacedText> ChartTexts(const QChartView& chart) {
  std::vector<PlacedText> texts;
  for (const QGraphicsItem* item : chart.scene()->items()) {
    if (!item->isVisible()) continue;
    if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item)) {
      const QString plain = text->toPlainText();
      if (plain.trimmed().isEmpty()) continue;
      // Where the letters are: the text's tight box on its first baseline, inside the document's
      // margin (axis labels are one line; a title of several lines is measured by its widest).
      const qreal margin = text->document()->documentMargin();
      const QFontMetricsF metrics(text->font());
      QRectF letters;
      qreal baseline = margin + metrics.ascent();
      for (const QString& line : plain.split(QLatin1Char('\n'))) {
        letters |= metrics.tightBoundingRect(line).translated(margin, baseline);
        baseline += metrics.lineSpacing();
      }
      texts.push_back({&chart, plain, text->mapRectToScene(letters),
                       text->mapRectToScene(text->boundingRect().adjusted(margin, margin, -margin, -margin))});
    } else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item)) {
      if (simple->text().trimmed().isEmpty()) continue;
      texts.push_back({&chart, simple->text(), simple->sceneBoundingRect(), simple->sceneBoundingRect()});
    }
  }
  return texts;
}

void AddOverlaps(const std::vector<PlacedText>& texts, std::vector<TextFinding>& found) {
  for (std::size_t a = 0; a < texts.size(); ++a) {
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      // Line boxes include the room above and below the letters: neighbouring texts may share a
      // pixel or two of it without one covering the other.
      const QRectF common = texts[a].rect.intersected(texts[b].rect);
      if (common.width() <= 2 || common.height() <= 2) continue;
      found.push_back({(NameOf(*texts[a].owner) + QStringLiteral(" / ") + NameOf(*texts[b].owner)).toStdString(),
                       (texts[a].text + QStringLiteral(" / ") + texts[b].text).toStdString()});
    }
  }
}

// A colour's relative luminance: its sRGB channels made linear, weighted by how bright the eye
// sees each.
double RelativeLuminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QPalette::ColorGroup GroupOf(const QWidget& widget) {
  return widget.isEnabled() ? QPalette::Active : QPalette::Disabled;
}

// The colour `widget`'s caption is drawn on: a combo box fills its own box; any other widget
// shows the background of the nearest of itself and its parents that fills one.
QColor BackgroundOf(const QWidget& widget, const QComboBox* list) {
  if (list != nullptr) {
    return list->palette().color(GroupOf(*list), list->isEditable() ? QPalette::Base : QPalette::Button);
  }
  const auto fillsItsBackground = [](const QWidget& candidate) {
    return candidate.autoFillBackground() || (candidate.testAttribute(Qt::WA_StyledBackground) &&
                                              candidate.styleSheet().contains(QStringLiteral("background")));
  };
  // The window itself always paints its background.
  const QWidget* painter = &widget;
  while (painter->parentWidget() != nullptr && !fillsItsBackground(*painter)) painter = painter->parentWidget();
  return painter->palette().color(GroupOf(*painter), painter->backgroundRole());
}

QString ColourName(const QColor& colour) { return colour.name(QColor::HexRgb).toUpper(); }

}  // namespace

std::vector<TextFinding> FaintTexts(const QWidget& window) {
  std::vector<TextFinding> found;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    const auto* list = qobject_cast<const QComboBox*>(widget);
    QString caption;
    QPalette::ColorRole textRole = widget->foregroundRole();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      caption = label->text();
    } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
      caption = box->text();
    } else if (list != nullptr) {
      caption = list->currentText();
      textRole = list->isEditable() ? QPalette::Text : QPalette::ButtonText;
    }
    if (caption.trimmed().isEmpty()) continue;
    const QColor text = widget->palette().color(GroupOf(*widget), textRole);
    const QColor background = BackgroundOf(*widget, list);
    if (std::abs(RelativeLuminance(text) - RelativeLuminance(background)) >= MinimumLuminanceDifference) continue;
    found.push_back(Finding(*widget, QString(),
                            caption + QStringLiteral(" (%1 on %2)").arg(ColourName(text), ColourName(background))));
  }
  return found;
}

std::vector<TextFinding> CutTexts(const QWidget& window) {
  std::vector<TextFinding> found;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    QRect drawn;
    bool fits = true;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      if (LabelText(*label, drawn, fits) && !fits) found.push_back(Finding(*label, QString(), label->text()));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      if (ButtonText(*button, drawn, fits) && !fits) found.push_back(Finding(*button, QString(), button->text()));
    } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
      CutHeaderSections(*header, found);
    } else if (const auto* grid = qobject_cast<const QTableView*>(widget)) {
      CutCells(*grid, found);
    } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
      CutListItems(*list, found);
    } else if (const auto* chart = qobject_cast<const QChartView*>(widget)) {
      // A chart clips what it draws to its view: a text wrapped or pushed past the view's edge
      // is cut as surely as an elided one.
      const QRectF view = chart->mapToScene(chart->viewport()->rect()).boundingRect();
      for (const PlacedText& text : ChartTexts(*chart)) {
        if (LooksElided(text.text) || !view.contains(text.whole)) {
          found.push_back(Finding(*chart, QString(), text.text));
        }
      }
    }
  }
  return found;
}

std::vector<TextFinding> OverlappingTexts(const QWidget& window) {
  std::vector<TextFinding> found;
  std::map<const QWidget*, std::vector<PlacedText>> byParent;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    QRect drawn;
    bool fits = true;
    bool hasText = false;
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      hasText = LabelText(*label, drawn, fits);
      text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      hasText = ButtonText(*button, drawn, fits);
      text = button->text();
    } else if (const auto* chart = qobject_cast<const QChartView*>(widget)) {
      AddOverlaps(ChartTexts(*chart), found);
    }
    if (!hasText || widget->parentWidget() == nullptr) continue;
    // A text shows only inside its widget.
    drawn = drawn.intersected(widget->rect());
    if (drawn.isEmpty()) continue;
    const QRectF placed(drawn.translated(widget->pos()));
    byParent[widget->parentWidget()].push_back({widget, text, placed, placed});
  }
  for (const auto& [parent, texts] : byParent) AddOverlaps(texts, found);
  return found;
}

std::string Describe(const std::vector<TextFinding>& findings) {
  std::string lines;
  for (const TextFinding& finding : findings) lines += finding.widget + ": " + finding.text + "\n";
  return lines;
}

}  // namespace kovir::testing
