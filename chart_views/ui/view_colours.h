#pragma once

// The colours of the Y=F(x), extended and offset views' lists and "D2" marks: each in the colour
// of the line it names, on black.

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPalette>

#include "chart_views/ui/chart_colours.h"

namespace kovir::chart_views {

// A "D2" label or box in the colour of the second set's line it names, on black so that white stays
// readable (a colour too dark for black is lightened).
template <class Widget>
void ColourOnBlack(Widget* widget, const QColor& colour) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, ReadableOnBlack(colour));
  widget->setPalette(palette);
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

// A list on black, its text in the colour of the line it chooses (lightened where too dark).
inline void ListColours(QComboBox* list, const QColor& line) {
  const QColor text = ReadableOnBlack(line);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::Button, Qt::black);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  list->setPalette(palette);
}

}  // namespace kovir::chart_views
