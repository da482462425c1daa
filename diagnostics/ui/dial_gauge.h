#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QLineF>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

namespace kovir::diagnostics {

// A 270-degree dial gauge: a black scale from the scale start to its end in 10 steps of 2
// sub-steps with labels in whole numbers, a lime pointer, the caption above the dial, the unit
// and the value (one decimal) below it, and a red overflow mark at the end of the scale whose
// limit the value has passed. Caption, unit and value are written in the font colour, which
// the warning limits set.
//
// Until a value is set, and again after ClearValue, the gauge has no value: its value line reads
// "—" and the pointer rests at the scale start with no overflow mark.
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
  void ClearValue();  // no reading to show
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
  bool HasValue() const { return hasValue_; }
  // Where the pointer stands: 0 at the scale start, 1 at its end.
  double PointerFraction() const;
  double RememberedMaximum() const { return rememberedMax_; }
  double RememberedMinimum() const { return rememberedMin_; }
  const QColor& FontColour() const { return fontColour_; }
  // The value as the gauge writes it ("##0.0", the decimal separator set).
  QString ValueText() const;
  // Which overflow mark shows: -1 below the lower limit, 1 above the upper one, 0 none.
  int Overflow() const;

  // A text the gauge writes, the rectangle it is written in and its font's pixel size (bold for
  // the caption and the value line), at the gauge's present size.
  struct GaugeText {
    QString text;
    QRectF rect;
    int pixels = 0;
  };
  // The caption and the value line ("-12,5 об/мин") are written whole: a text too wide for the
  // gauge is written smaller, down to the smallest legible size.
  GaugeText CaptionText() const;
  GaugeText ValueLine() const;
  // The numbers of the scale: those of all eleven steps where they fit on the face apart from one
  // another and from the step and overflow marks; otherwise those of every second or fifth step,
  // or only the ends.
  std::vector<GaugeText> ScaleLabels() const;

  static QColor DefaultFontColour() { return Qt::black; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the parts of the gauge go at its present size.
  struct Geometry {
    QRectF captionRect;
    QRectF valueRect;
    QPointF centre;
    double radius = 0;  // of the bevel; the dial is drawn only when it is 6 or more
    double face = 0;    // of the black scale face
    double tickOuter = 0;
    QFont captionFont;
    QFont valueFont;
    GaugeText caption;
    GaugeText valueLine;
    QFont labelFont;
  };
  Geometry Layout() const;
  // Step `tick` of the 20 steps and sub-steps, and the overflow mark below (-1) or above (1).
  static QLineF TickLine(const Geometry& geometry, int tick);
  static QRectF OverflowMark(const Geometry& geometry, int side);
  std::vector<GaugeText> ScaleLabels(const Geometry& geometry) const;
  std::vector<GaugeText> PlaceScaleLabels(const Geometry& geometry) const;
  QString ValueLineText() const;

  QString caption_;
  QString unit_;
  double scaleStart_ = 0;
  double scaleEnd_ = 100;
  double lowerLimit_ = 0;
  double upperLimit_ = 100;
  double value_ = 0;
  bool hasValue_ = false;
  double rememberedMax_ = 0;
  double rememberedMin_ = 0;
  QColor fontColour_ = DefaultFontColour();
  char decimalSeparator_ = '.';
  // The scale's numbers as last placed, and for which size, scale, font and separator: placing
  // them again on every new value would cost each repaint a search.
  struct PlacedLabels {
    QSize size;
    double start = 0;
    double end = 0;
    QFont font;
    char decimalSeparator = '.';
    std::vector<GaugeText> labels;
  };
  mutable std::optional<PlacedLabels> placedLabels_;
};

}  // namespace kovir::diagnostics
