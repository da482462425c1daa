#pragma once

// Small builders the views and the windows that hold them make their controls with, so that a
// control is named, started and coloured the same way in each.

#include <QCheckBox>
#include <QComboBox>
#include <QPalette>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

#include <string_view>

namespace kovir::chart_views {

// The UTF-8 text of the core as a Qt string.
inline QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}

// The widget under the name the tests and the handlers find it by.
template <class Widget>
Widget* Named(Widget* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// A check box; the views' boxes stay disabled until a data set is loaded.
inline QCheckBox* Box(const QString& name, const QString& caption, bool checked, QWidget* parent,
                      bool enabled = false) {
  auto* box = Named(new QCheckBox(caption, parent), name);
  box->setChecked(checked);
  box->setEnabled(enabled);
  return box;
}

// A black strip with white text, under an axis's editors and Auto boxes.
inline QWidget* BlackStrip(const QString& name, QWidget* parent) {
  auto* strip = Named(new QWidget(parent), name);
  strip->setAutoFillBackground(true);
  QPalette palette = strip->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  strip->setPalette(palette);
  return strip;
}

// A side strip of an axis: 72 pixels, or as wide as its limit editors need.
inline void KeepNarrow(QWidget* strip) {
  strip->setMinimumWidth(72);
  strip->setSizePolicy(QSizePolicy::Fixed, strip->sizePolicy().verticalPolicy());
}

// Chooses an item from the program: no change handler runs.
inline void SelectItem(QComboBox* list, int index) {
  const QSignalBlocker blocker(list);
  list->setCurrentIndex(index);
}

}  // namespace kovir::chart_views
