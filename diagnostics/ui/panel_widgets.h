#pragma once

// Small makers shared by the main window's panels: every control gets its name as it is made,
// so that the panels' code reads as the list of controls they show.
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/views/big_values.h"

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

// The colour of a name or value against its warning limits.
inline QColor LimitFontColour(FontColour colour) {
  switch (colour) {
    case FontColour::Green:
      return QColor(0, 128, 0);
    case FontColour::Red:
      return Qt::red;
    case FontColour::Default:
      break;
  }
  return Qt::black;
}

// A panel of the status bar: its usual width while the bar has room, and never narrower than its
// text, so that a long text (the recording's reason for taking no sample) is shown whole and the
// usual widths of the panels beside it give way instead.
class StatusBarPanel final : public QLabel {
 public:
  StatusBarPanel(int usualWidth, QWidget* parent) : QLabel(parent), usualWidth_(usualWidth) {}
  QSize sizeHint() const override {
    const QSize text = QLabel::sizeHint();
    return {std::max(text.width(), usualWidth_), text.height()};
  }

 private:
  int usualWidth_;
};

// A panel's command keys, each with its code: enabled when it writes something for what the
// panel has chosen, disabled when it would write nothing (the program says which).
inline void EnableKeysThatWrite(const DiagnosticProgram& program,
                                std::initializer_list<std::pair<QPushButton*, std::uint8_t>> keys) {
  for (const auto& [key, command] : keys) key->setEnabled(program.KeyWritesForTheChoice(command));
}

inline void HideAll(std::initializer_list<QWidget*> widgets) {
  for (QWidget* widget : widgets) widget->hide();
}

// Writes a grid cell, touching it only when its text changes: the grids are rewritten every
// presentation tick, and an unchanged cell is not repainted.
inline void SetGridCell(QTableWidget* grid, int row, int column, const std::string& text) {
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) {
    grid->setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
  } else if (item->text().toStdString() != text) {
    item->setText(QString::fromStdString(text));
  }
}

}  // namespace kovir::diagnostics
