/*
 * Edits a limit as free text with step arrows. The line edit's text is the only state: the integer
 * is worked out from it on demand, and typing, stepping and SetText all report through the one
 * textChanged connection.
 */
#include "analyser_views/ui/limit_editor.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/number_format.h"

namespace kovir::analyser_views {

LimitEditor::LimitEditor(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  // Set before the connection below, so the initial "0" is not reported as a change.
  lineEdit()->setText("0");
  connect(lineEdit(), &QLineEdit::textChanged, this, &LimitEditor::TextChanged);
}

std::string LimitEditor::Text() const { return lineEdit()->text().toStdString(); }

void LimitEditor::SetText(std::string_view text) {
  const QString newText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Setting an equal text again would still move the cursor to the end.
  if (lineEdit()->text() != newText) lineEdit()->setText(newText);
}

int LimitEditor::Value() const { return StrToIntDef(Text(), 0); }

void LimitEditor::stepBy(int steps) {
  // Widened to 64 bits so that a step past 2147483647 is clamped instead of overflowing.
  const auto stepped = static_cast<std::int64_t>(Value()) + steps;
  const auto clamped = std::clamp<std::int64_t>(stepped, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max());
  SetText(std::to_string(clamped));
}

QValidator::State LimitEditor::validate(QString& input, int& /*pos*/) const {
  for (const QChar c : input) {
    // isDigit() also accepts digits of other scripts, hence the ASCII bound. Order is not checked,
    // so a lone "-" passes.
    if (!(c.isDigit() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c != u',') {
      QApplication::beep();
      return QValidator::Invalid;
    }
  }
  return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled LimitEditor::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

}  // namespace kovir::analyser_views
