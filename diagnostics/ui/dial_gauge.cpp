#include "diagnostics/ui/dial_gauge.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "platform/number_format.h"

namespace kovir::diagnostics {

namespace {

constexpr int ScaleSteps = 10;
constexpr int SubSteps = 2;
constexpr double StartAngle = 225;  // degrees, counter-clockwise from three o'clock
constexpr double SweepAngle = 270;  // clockwise

// Where a value lies on the scale, 0 at its start and 1 at its end; outside values stop at
// the ends, and a scale without length keeps the pointer at its start.
double ScaleFraction(double value, double start, double end) {
  if (!std::isfinite(value) || end == start) return 0;
  return std::clamp((value - start) / (end - start), 0.0, 1.0);
}

QPointF OnDial(QPointF centre, double radius, double fraction) {
  const double angle = (StartAngle - SweepAngle * fraction) * M_PI / 180;
  return {centre.x() + radius * std::cos(angle), centre.y() - radius * std::sin(angle)};
}

QFont PixelFont(const QFont& base, int pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(std::max(pixels, 6));
  font.setBold(bold);
  return font;
}

}  // namespace

DialGauge::DialGauge(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setMinimumSize(0, 0);
}

void DialGauge::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void DialGauge::SetUnit(const QString& unit) {
  if (unit == unit_) return;
  unit_ = unit;
  update();
}

void DialGauge::SetScale(double start, double end) {
  if (start == scaleStart_ && end == scaleEnd_) return;
  scaleStart_ = start;
  scaleEnd_ = end;
  update();
}

void DialGauge::SetLimits(double lower, double upper) {
  if (lower == lowerLimit_ && upper == upperLimit_) return;
  lowerLimit_ = lower;
  upperLimit_ = upper;
  update();
}

void DialGauge::SetValue(double value) {
  // NaN never equals itself: a value that is no number repaints each time, which is harmless.
  if (value == value_) return;
  value_ = value;
  update();
}

void DialGauge::SetRemembered(double maximum, double minimum) {
  rememberedMax_ = maximum;
  rememberedMin_ = minimum;
}

void DialGauge::SetFontColour(const QColor& colour) {
  if (colour == fontColour_) return;
  fontColour_ = colour;
  update();
}

void DialGauge::SetDecimalSeparator(char separator) {
  if (separator == decimalSeparator_) return;
  decimalSeparator_ = separator;
  update();
}

QString DialGauge::ValueText() const {
  if (!std::isfinite(value_)) return QStringLiteral("---");
  QString text = QString::number(value_, 'f', 1);
  text.replace(QLatin1Char('.'), QLatin1Char(decimalSeparator_));
  return text;
}

int DialGauge::Overflow() const {
  if (value_ < lowerLimit_) return -1;
  if (value_ > upperLimit_) return 1;
  return 0;
}

void DialGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
  if (area.width() < 8 || area.height() < 8) return;

  // Caption on top, value and unit below, the dial between them.
  const int textPixels = std::clamp(static_cast<int>(area.height() / 10), 9, 18);
  const QFont captionFont = PixelFont(font(), textPixels, true);
  const QFont valueFont = PixelFont(font(), textPixels + 2, true);
  const double captionHeight = QFontMetricsF(captionFont).height();
  const double valueHeight = QFontMetricsF(valueFont).height();
  const QRectF captionRect(area.left(), area.top(), area.width(), captionHeight);
  const QRectF valueRect(area.left(), area.bottom() - valueHeight, area.width(), valueHeight);
  const QRectF dialArea(area.left(), captionRect.bottom(), area.width(),
                        valueRect.top() - captionRect.bottom());
  const double radius = std::min(dialArea.width(), dialArea.height()) / 2;

  painter.setPen(fontColour_);
  painter.setFont(captionFont);
  painter.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetricsF(captionFont).elidedText(caption_, Qt::ElideRight, area.width()));
  painter.setFont(valueFont);
  const QString valueLine = unit_.isEmpty() ? ValueText() : ValueText() + ' ' + unit_;
  painter.drawText(valueRect, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetricsF(valueFont).elidedText(valueLine, Qt::ElideRight, area.width()));
  if (radius < 6) return;

  const QPointF centre = dialArea.center();
  // The bevel: a ring lit from the top left, then the black scale face.
  QRadialGradient bevel(centre - QPointF(radius / 3, radius / 3), radius * 1.6);
  bevel.setColorAt(0, QColor(235, 235, 235));
  bevel.setColorAt(1, QColor(90, 90, 90));
  painter.setPen(Qt::NoPen);
  painter.setBrush(bevel);
  painter.drawEllipse(centre, radius, radius);
  const double face = radius * 0.92;
  painter.setBrush(Qt::black);
  painter.drawEllipse(centre, face, face);

  // Steps and sub-steps, with a label at each step.
  const double tickOuter = face * 0.92;
  const QFont labelFont = PixelFont(font(), static_cast<int>(face / 6), false);
  painter.setFont(labelFont);
  const QFontMetricsF labelMetrics(labelFont);
  for (int i = 0; i <= ScaleSteps * SubSteps; ++i) {
    const double fraction = static_cast<double>(i) / (ScaleSteps * SubSteps);
    const bool step = i % SubSteps == 0;
    painter.setPen(QPen(Qt::white, step ? 2 : 1));
    painter.drawLine(OnDial(centre, tickOuter, fraction),
                     OnDial(centre, tickOuter * (step ? 0.82 : 0.9), fraction));
    if (!step) continue;
    const double scaleValue = scaleStart_ + (scaleEnd_ - scaleStart_) * fraction;
    const QString label = QString::number(static_cast<qlonglong>(Round(scaleValue)));
    const QPointF at = OnDial(centre, tickOuter * 0.62, fraction);
    const QSizeF size(labelMetrics.horizontalAdvance(label), labelMetrics.height());
    painter.drawText(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size),
                     Qt::AlignCenter, label);
  }

  // The overflow marks sit in the gap of the dial, at the end whose limit was passed.
  const double markRadius = std::max(face / 10, 2.0);
  const int overflow = Overflow();
  for (const int side : {-1, 1}) {
    const QPointF at = OnDial(centre, face * 0.78, side < 0 ? -0.06 : 1.06);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(overflow == side ? QColor(Qt::red) : QColor(40, 40, 40));
    painter.drawEllipse(at, markRadius, markRadius);
  }

  // The pointer and its hub.
  const double fraction = ScaleFraction(value_, scaleStart_, scaleEnd_);
  painter.setPen(QPen(QColor(0, 255, 0), std::max(2.0, face / 30), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, OnDial(centre, tickOuter * 0.95, fraction));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 255, 0));
  painter.drawEllipse(centre, face / 12, face / 12);
}

}  // namespace kovir::diagnostics
