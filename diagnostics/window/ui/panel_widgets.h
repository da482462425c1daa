#pragma once

// Small makers shared by the main window's panels: every control gets its name as it is made,
// so that the panels' code reads as the list of controls they show.
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace kovir::diagnostics {

inline QString Utf8(const char* text) { return QString::fromUtf8(text); }

inline QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(Utf8(caption), parent);
  button->setObjectName(name);
  return button;
}

inline QWidget* NamedPanel(const char* name, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  return panel;
}

}  // namespace kovir::diagnostics
