#include "diagnostics/ui/dial_gauge.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "diagnostics/views/gauge_layout.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

namespace {

constexpr int ScaleSteps = 10;
constexpr int SubSteps = 2;
constexpr double StartAngle = 225;  // degrees, counter-clockwise from three o'clock
constexpr double SweepAngle = 270;  // clockwise
constexpr int MinimumLabelPixels = 7;
constexpr const char* NoValueText = "—";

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

// Whether the segment `line` passes through `rect`.
bool Crosses(const QRectF& rect, const QLineF& line) {
  if (rect.contains(line.p1()) || rect.contains(line.p2())) return true;
  const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                          {rect.topRight(), rect.bottomRight()},
                          {rect.bottomRight(), rect.bottomLeft()},
                          {rect.bottomLeft(), rect.topLeft()}};
  for (const QLineF& edge : edges) {
    if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection) return true;
  }
  return false;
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
  if (hasValue_ && value == value_) return;
  value_ = value;
  hasValue_ = true;
  update();
}

void DialGauge::ClearValue() {
  if (!hasValue_) return;
  hasValue_ = false;
  value_ = 0;
  update();
}

double DialGauge::PointerFraction() const {
  return hasValue_ ? ScaleFraction(value_, scaleStart_, scaleEnd_) : 0;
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
  if (!hasValue_) return QString::fromUtf8(NoValueText);
  if (!std::isfinite(value_)) return QStringLiteral("---");
  QString text = QString::number(value_, 'f', 1);
  text.replace(QLatin1Char('.'), QLatin1Char(decimalSeparator_));
  return text;
}

int DialGauge::Overflow() const {
  if (!hasValue_) return 0;
  if (value_ < lowerLimit_) return -1;
  if (value_ > upperLimit_) return 1;
  return 0;
}

DialGauge::Geometry DialGauge::Layout() const {
  Geometry g;
  const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
  // Caption on top, value and unit below, the dial between them.
  const int textPixels = std::clamp(static_cast<int>(area.height() / 10), 9, 18);
  g.captionFont = PixelFont(font(), textPixels, true);
  g.valueFont = PixelFont(font(), textPixels + 2, true);
  const double captionHeight = QFontMetricsF(g.captionFont).height();
  const double valueHeight = QFontMetricsF(g.valueFont).height();
  g.captionRect = QRectF(area.left(), area.top(), area.width(), captionHeight);
  g.valueRect = QRectF(area.left(), area.bottom() - valueHeight, area.width(), valueHeight);
  const QRectF dialArea(area.left(), g.captionRect.bottom(), area.width(),
                        g.valueRect.top() - g.captionRect.bottom());
  g.radius = std::max(0.0, std::min(dialArea.width(), dialArea.height()) / 2);
  g.centre = dialArea.center();
  g.face = g.radius * 0.92;
  g.tickOuter = g.face * 0.92;
  g.labelFont = PixelFont(font(), static_cast<int>(g.face / 6), false);
  // A text wider than the gauge is written smaller, in the room its own size keeps, so that the
  // dial stays where it is while the value changes.
  const auto whole = [&](const QString& text, const QFont& font, const QRectF& rect) {
    int pixels = font.pixelSize();
    while (pixels > MinimumLabelPixels &&
           QFontMetricsF(PixelFont(font, pixels, true)).horizontalAdvance(text) > rect.width()) {
      --pixels;
    }
    return GaugeText{text, rect, pixels};
  };
  g.caption = whole(caption_, g.captionFont, g.captionRect);
  g.valueLine = whole(ValueLineText(), g.valueFont, g.valueRect);
  return g;
}

QString DialGauge::ValueLineText() const {
  // Without a value the unit would stand beside nothing.
  return unit_.isEmpty() || !hasValue_ ? ValueText() : ValueText() + ' ' + unit_;
}

DialGauge::GaugeText DialGauge::CaptionText() const { return Layout().caption; }
DialGauge::GaugeText DialGauge::ValueLine() const { return Layout().valueLine; }

QLineF DialGauge::TickLine(const Geometry& g, int tick) {
  const double fraction = static_cast<double>(tick) / (ScaleSteps * SubSteps);
  const bool step = tick % SubSteps == 0;
  return {OnDial(g.centre, g.tickOuter, fraction), OnDial(g.centre, g.tickOuter * (step ? 0.82 : 0.9), fraction)};
}

QRectF DialGauge::OverflowMark(const Geometry& g, int side) {
  const double markRadius = std::max(g.face / 10, 2.0);
  const QPointF at = OnDial(g.centre, g.face * 0.78, side < 0 ? -0.06 : 1.06);
  return {at - QPointF(markRadius, markRadius), QSizeF(2 * markRadius, 2 * markRadius)};
}

std::vector<DialGauge::GaugeText> DialGauge::ScaleLabels() const { return ScaleLabels(Layout()); }

std::vector<DialGauge::GaugeText> DialGauge::ScaleLabels(const Geometry& g) const {
  if (g.radius < 6) return {};
  if (placedLabels_ && placedLabels_->size == size() && placedLabels_->start == scaleStart_ &&
      placedLabels_->end == scaleEnd_ && placedLabels_->font == font() &&
      placedLabels_->decimalSeparator == decimalSeparator_) {
    return placedLabels_->labels;
  }
  placedLabels_ = PlacedLabels{size(), scaleStart_, scaleEnd_, font(), decimalSeparator_, PlaceScaleLabels(g)};
  return placedLabels_->labels;
}

std::vector<DialGauge::GaugeText> DialGauge::PlaceScaleLabels(const Geometry& g) const {
  // Numbers keep at least this far from one another and from the marks of the dial, so that no
  // two run together and none touches a step or an overflow mark; they stay on the face.
  constexpr double Gap = 3;
  std::vector<QLineF> ticks;
  for (int i = 0; i <= ScaleSteps * SubSteps; ++i) ticks.push_back(TickLine(g, i));
  std::vector<QRectF> marks;
  for (const int side : {-1, 1}) marks.push_back(OverflowMark(g, side));
  const auto clear = [&](const QRectF& rect) {
    const QRectF around = rect.adjusted(-Gap, -Gap, Gap, Gap);
    for (const QLineF& tick : ticks) {
      if (Crosses(around, tick)) return false;
    }
    for (const QRectF& mark : marks) {
      if (around.intersects(mark)) return false;
    }
    return true;
  };
  // The numbers of every `every`-th step in `font`, each as far out on its step's radius as the
  // marks let it; none when one of them finds no place or two come closer than the gap.
  const std::vector<std::string> texts = GaugeScaleTexts(scaleStart_, scaleEnd_, ScaleSteps, decimalSeparator_);
  const auto place = [&](const QFont& font, int every) -> std::optional<std::vector<GaugeText>> {
    const QFontMetricsF metrics(font);
    std::vector<GaugeText> labels;
    for (int step = 0; step <= ScaleSteps; step += every) {
      const double fraction = static_cast<double>(step) / ScaleSteps;
      const QString text = QString::fromStdString(texts[static_cast<std::size_t>(step)]);
      const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
      const QPointF direction = OnDial(QPointF(0, 0), 1, fraction);
      // The corner farthest from the centre, for the number centred at `radius`.
      const auto reach = [&](double radius) {
        return std::hypot(std::abs(direction.x()) * radius + size.width() / 2,
                          std::abs(direction.y()) * radius + size.height() / 2);
      };
      const auto rectAt = [&](double radius) {
        return QRectF(g.centre + direction * radius - QPointF(size.width() / 2, size.height() / 2), size);
      };
      double radius = g.tickOuter * 0.8;
      while (radius >= 0 && (reach(radius) > g.face - 1 || !clear(rectAt(radius)))) radius -= 1;
      if (radius < 0) return std::nullopt;
      const QRectF rect = rectAt(radius);
      for (const GaugeText& other : labels) {
        if (other.rect.adjusted(-Gap, -Gap, Gap, Gap).intersects(rect)) return std::nullopt;
      }
      labels.push_back({text, rect});
    }
    return labels;
  };
  // All eleven numbers where they fit, else every second, every fifth or only the ends, each a
  // little smaller before fewer; the ends down to the smallest legible size.
  const int largest = std::max(g.labelFont.pixelSize(), MinimumLabelPixels);
  for (const int every : {1, 2, 5, 10}) {
    const int smallest = every == 10 ? MinimumLabelPixels : std::max(MinimumLabelPixels, largest * 3 / 4);
    for (int pixels = largest; pixels >= smallest; --pixels) {
      if (auto labels = place(PixelFont(g.labelFont, pixels, false), every)) {
        for (GaugeText& label : *labels) label.pixels = pixels;
        return *labels;
      }
    }
  }
  return {};
}

void DialGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (width() < 12 || height() < 12) return;
  const Geometry g = Layout();
  painter.setPen(fontColour_);
  // Only a gauge too small for any legible text cuts one.
  for (const GaugeText& line : {g.caption, g.valueLine}) {
    const QFont lineFont = PixelFont(font(), line.pixels, true);
    painter.setFont(lineFont);
    painter.drawText(line.rect, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(lineFont).elidedText(line.text, Qt::ElideRight, line.rect.width()));
  }
  if (g.radius < 6) return;

  const QPointF centre = g.centre;
  const double radius = g.radius;
  // The bevel: a ring lit from the top left, then the black scale face.
  QRadialGradient bevel(centre - QPointF(radius / 3, radius / 3), radius * 1.6);
  bevel.setColorAt(0, QColor(235, 235, 235));
  bevel.setColorAt(1, QColor(90, 90, 90));
  painter.setPen(Qt::NoPen);
  painter.setBrush(bevel);
  painter.drawEllipse(centre, radius, radius);
  const double face = g.face;
  painter.setBrush(Qt::black);
  painter.drawEllipse(centre, face, face);

  // Steps and sub-steps, then the labels of the steps.
  const double tickOuter = g.tickOuter;
  for (int i = 0; i <= ScaleSteps * SubSteps; ++i) {
    painter.setPen(QPen(Qt::white, i % SubSteps == 0 ? 2 : 1));
    painter.drawLine(TickLine(g, i));
  }
  painter.setPen(Qt::white);
  for (const GaugeText& label : ScaleLabels(g)) {
    painter.setFont(PixelFont(g.labelFont, label.pixels, false));
    painter.drawText(label.rect, Qt::AlignCenter, label.text);
  }

  // The overflow marks sit in the gap of the dial, at the end whose limit was passed.
  const int overflow = Overflow();
  for (const int side : {-1, 1}) {
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(overflow == side ? QColor(Qt::red) : QColor(40, 40, 40));
    painter.drawEllipse(OverflowMark(g, side));
  }

  // The pointer and its hub.
  const double fraction = PointerFraction();
  painter.setPen(QPen(QColor(0, 255, 0), std::max(2.0, face / 30), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, OnDial(centre, tickOuter * 0.95, fraction));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 255, 0));
  painter.drawEllipse(centre, face / 12, face / 12);
}

}  // namespace kovir::diagnostics
