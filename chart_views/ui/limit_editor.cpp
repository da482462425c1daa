#include "chart_views/ui/limit_editor.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/number_format.h"

namespace kovir::chart_views {

LimitEditor::LimitEditor(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  lineEdit()->setText("0");
  reported_ = lineEdit()->text();
  connect(lineEdit(), &QLineEdit::textChanged, this, &LimitEditor::ReportTyping);
  connect(this, &QAbstractSpinBox::editingFinished, this, &LimitEditor::ReportLeaving);
}

namespace {

// "12," is "12" on its way to "12,5": a handler that read it now would rewrite it to "12" under
// the user's fingers, and the comma could never be typed.
bool EndsInSeparator(const QString& text) { return text.endsWith(QLatin1Char(NumberTextSeparator)); }

// The widest text a limit takes: six digits and a sign.
constexpr const char* LongestLimitText = "-999999";

}  // namespace

void LimitEditor::ReportTyping(const QString& text) {
  if (EndsInSeparator(text)) return;
  reported_ = text;
  emit TextChanged(text);
}

void LimitEditor::ReportLeaving() {
  const QString text = lineEdit()->text();
  if (text == reported_) return;
  reported_ = text;
  emit TextChanged(text);
}

QSize LimitEditor::sizeHint() const {
  ensurePolished();
  // As a spin box sizes itself around its longest value: the text, room for the cursor, then the
  // frame and arrow buttons of the style.
  const int textWidth = fontMetrics().horizontalAdvance(QString::fromLatin1(LongestLimitText)) + 2;
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QSize content(textWidth, lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

QSize LimitEditor::minimumSizeHint() const { return sizeHint(); }

std::string LimitEditor::Text() const { return lineEdit()->text().toStdString(); }

void LimitEditor::SetText(std::string_view text) {
  const QString newText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (lineEdit()->text() != newText) lineEdit()->setText(newText);
}

int LimitEditor::Value() const { return StrToIntDef(Text(), 0); }

void LimitEditor::stepBy(int steps) {
  const auto stepped = static_cast<std::int64_t>(Value()) + steps;
  const auto clamped = std::clamp<std::int64_t>(stepped, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max());
  SetText(std::to_string(clamped));
}

QValidator::State LimitEditor::validate(QString& input, int& /*pos*/) const {
  for (const QChar c : input) {
    if (!(c.isDigit() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c != u',') {
      QApplication::beep();
      return QValidator::Invalid;
    }
  }
  return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled LimitEditor::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

}  // namespace kovir::chart_views
