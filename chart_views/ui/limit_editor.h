#pragma once

#include <QAbstractSpinBox>
#include <QSize>
#include <QString>
#include <string>
#include <string_view>

namespace kovir::chart_views {

// An integer spin edit without bounds, as the views' limit and range editors are: any
// 32-bit integer; typing accepts digits, "+", "-" and the comma (anything else is refused with a
// beep), so a number in the making ("-", "12,5") can stand in it for its change handler to judge;
// the arrow buttons and keys add or subtract 1 from the integer in the text, a text that is no
// integer counting as 0. TextChanged is emitted for every new text, typed or set by the program
// (SetText), and not for the text it already shows; a text that still ends in the decimal comma
// ("12,") is a number being typed and is reported only when the user leaves the editor, so that
// its handler never reads it as a whole number while the fraction is on its way. The editor is
// wide enough for its longest value, six digits and a sign.
class LimitEditor : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit LimitEditor(QWidget* parent = nullptr);

  std::string Text() const;
  void SetText(std::string_view text);
  // The spin edit's value: the text as an integer, 0 when it is not one.
  int Value() const;

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void TextChanged(const QString& text);

 protected:
  StepEnabled stepEnabled() const override;

 private:
  void ReportTyping(const QString& text);
  void ReportLeaving();

  // The last text reported, so that leaving reports a held-back text once.
  QString reported_;
};

}  // namespace kovir::chart_views
