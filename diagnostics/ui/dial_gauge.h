#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace kovir::diagnostics {

// A 270-degree dial gauge: a black scale from the scale start to its end in 10 steps of 2
// sub-steps with labels in whole numbers, a lime pointer, the caption above the dial, the unit
// and the value (one decimal) below it, and a red overflow mark at the end of the scale whose
// limit the value has passed. Caption, unit and value are written in the font colour, which
// the warning limits set.
//
// Setting a new value schedules one repaint; setting the same value again paints nothing.
class DialGauge : public QWidget {
 public:
  explicit DialGauge(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  void SetUnit(const QString& unit);
  void SetScale(double start, double end);
  void SetLimits(double lower, double upper);  // beyond them the overflow mark shows
  void SetValue(double value);
  void SetRemembered(double maximum, double minimum);  // kept, not drawn
  void SetFontColour(const QColor& colour);
  void SetDecimalSeparator(char separator);  // of the value text, the user's regional one

  const QString& Caption() const { return caption_; }
  const QString& Unit() const { return unit_; }
  double ScaleStart() const { return scaleStart_; }
  double ScaleEnd() const { return scaleEnd_; }
  double LowerLimit() const { return lowerLimit_; }
  double UpperLimit() const { return upperLimit_; }
  double Value() const { return value_; }
  double RememberedMaximum() const { return rememberedMax_; }
  double RememberedMinimum() const { return rememberedMin_; }
  const QColor& FontColour() const { return fontColour_; }
  // The value as the gauge writes it ("##0.0", the decimal separator set).
  QString ValueText() const;
  // Which overflow mark shows: -1 below the lower limit, 1 above the upper one, 0 none.
  int Overflow() const;

  static QColor DefaultFontColour() { return Qt::black; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QString unit_;
  double scaleStart_ = 0;
  double scaleEnd_ = 100;
  double lowerLimit_ = 0;
  double upperLimit_ = 100;
  double value_ = 0;
  double rememberedMax_ = 0;
  double rememberedMin_ = 0;
  QColor fontColour_ = DefaultFontColour();
  char decimalSeparator_ = '.';
};

}  // namespace kovir::diagnostics
