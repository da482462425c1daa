/*
 * Checks the gauge from outside, through its setters, its text and geometry queries, and the paint
 * events Qt sends it. Only the repaint test shows the widget and runs the event loop. The others
 * set values, sizes and scales and read the results back directly, or render into a pixmap. The
 * last test walks a grid of sizes and scales on a single gauge, so every layout is asked for right
 * after the one before it.
 */
#include "diagnostics/ui/dial_gauge.h"

#include <limits>
#include <string>
#include <vector>

#include <QEvent>
#include <QFontMetricsF>
#include <QPixmap>
#include <gtest/gtest.h>

#include "testing/event_wait.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::ProcessEventsFor;
using kovir::testing::ProcessEventsUntil;

class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  // The base class returns false, so the paint event still reaches the gauge after it is counted.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

TEST(DialGauge, ANewValueSchedulesOneRepaintAndTheSameValueNone) {
  DialGauge gauge;
  gauge.resize(200, 150);
  PaintCounter counter;
  gauge.installEventFilter(&counter);
  gauge.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return counter.paints > 0; }));
  // Showing a window can bring more than one paint. They are let through before the counter is
  // reset, so that none is taken for a repaint of SetValue.
  ProcessEventsFor(50);
  counter.paints = 0;
  // Both values are set before events run again, so their repaint requests must merge into one
  // paint.
  gauge.SetValue(12);
  gauge.SetValue(13);
  ASSERT_TRUE(ProcessEventsUntil([&] { return counter.paints > 0; }));
  // The wait above ends at the first paint; this one gives a surplus second paint time to arrive.
  ProcessEventsFor(50);
  EXPECT_EQ(counter.paints, 1);
  counter.paints = 0;
  gauge.SetValue(13);
  gauge.SetFontColour(DialGauge::DefaultFontColour());
  ProcessEventsFor(50);
  EXPECT_EQ(counter.paints, 0);
}

TEST(DialGauge, OverflowMarkBeyondEitherLimit) {
  DialGauge gauge;
  gauge.SetLimits(0, 100);
  struct Case {
    double value;
    int overflow;
  };
  // The limits themselves still count as within range: 0 and 100 give no mark, while -0.1 and
  // 100.5 do.
  for (const Case& c : {Case{-0.1, -1}, Case{0, 0}, Case{100, 0}, Case{100.5, 1}}) {
    gauge.SetValue(c.value);
    EXPECT_EQ(gauge.Overflow(), c.overflow) << c.value;
  }
}

TEST(DialGauge, ValueTextHasOneDecimalAndTheRegionalSeparator) {
  DialGauge gauge;
  gauge.SetDecimalSeparator(',');
  struct Case {
    double value;
    const char* text;
  };
  // The text is rounded, not cut (-7.26 becomes -7,3), and thousands are not grouped. A NaN gives
  // dashes with no separator.
  for (const Case& c : {Case{0, "0,0"}, Case{1234.56, "1234,6"}, Case{-7.26, "-7,3"},
                        Case{std::numeric_limits<double>::quiet_NaN(), "---"}}) {
    gauge.SetValue(c.value);
    EXPECT_EQ(gauge.ValueText().toStdString(), c.text) << c.value;
  }
}

// A scale without length, a value that is no number and sizes down to nothing paint without
// failing.
TEST(DialGauge, PaintsAtAnySizeAndWithAnyScale) {
  DialGauge gauge;
  gauge.SetCaption(QStringLiteral("Очень длинный код параметра"));
  gauge.SetUnit(QStringLiteral("об/мин"));
  for (const auto& [start, end] : {std::pair{0.0, 0.0}, std::pair{100.0, -100.0},
                                   std::pair{-1e9, 1e9}}) {
    gauge.SetScale(start, end);
    for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -5.0, 1e12}) {
      gauge.SetValue(value);
      for (const QSize size : {QSize(0, 0), QSize(5, 5), QSize(30, 200), QSize(252, 226)}) {
        gauge.resize(size);
        // grab() paints at once into a pixmap, so the gauge needs neither showing nor an event
        // loop.
        const QPixmap picture = gauge.grab();
        // For the empty size the picture is compared with itself, so that case checks only that
        // painting returns.
        EXPECT_EQ(picture.size(), size.isEmpty() ? picture.size() : size);
      }
    }
  }
}

// The gauge sizes of the gauge view at 1024×768 and 1280×800 and below them, on scales from a
// few units to long negative numbers: no two scale numbers touch or read the same, each stays
// inside the gauge, the caption and value line are whole, and a gauge of the window's sizes
// writes the two ends.
TEST(DialGauge, ScaleNumbersNeverTouchAndTheTextsAreWhole) {
  struct Scale {
    double start;
    double end;
  };
  const Scale scales[] = {{0, 100}, {0, 1000}, {0, 6000}, {-40, 150}, {8, 16}, {0, 7}, {-1000, 1000},
                          {-100000, 100000}, {-1000000, 1000000}, {-2147483647, 2147483647}};
  const QSize sizes[] = {{120, 110}, {170, 150}, {200, 180}, {230, 226}, {252, 226}, {252, 180}};
  DialGauge gauge;
  gauge.SetCaption(QStringLiteral("UOZ_CYLIND"));
  gauge.SetUnit(QStringLiteral("град.ПКВ"));
  gauge.SetDecimalSeparator(',');
  gauge.SetValue(-987654.321);
  for (const QSize size : sizes) {
    gauge.resize(size);
    const QRectF inside(QPointF(0, 0), QSizeF(size));
    for (const Scale& scale : scales) {
      gauge.SetScale(scale.start, scale.end);
      const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " +
                               std::to_string(scale.start) + ".." + std::to_string(scale.end);
      const std::vector<DialGauge::GaugeText> labels = gauge.ScaleLabels();
      // The widest 32-bit scale may leave a small dial without numbers, never with touching ones.
      if (size.height() >= 180 && scale.end <= 1000000) {
        // This must be an ASSERT: front() and back() below are undefined on an empty list.
        ASSERT_GE(labels.size(), 2u) << name;
        EXPECT_EQ(labels.front().text, QString::number(static_cast<qlonglong>(scale.start))) << name;
        EXPECT_EQ(labels.back().text, QString::number(static_cast<qlonglong>(scale.end))) << name;
      }
      for (std::size_t a = 0; a < labels.size(); ++a) {
        EXPECT_TRUE(inside.contains(labels[a].rect)) << name << " " << labels[a].text.toStdString();
        EXPECT_GE(labels[a].pixels, 7) << name;
        for (std::size_t b = a + 1; b < labels.size(); ++b) {
          // Growing one rectangle by a pixel on each side demands a gap. A label ending at x = 40
          // fails against one starting at 40.5 on the same row.
          EXPECT_FALSE(labels[a].rect.adjusted(-1, -1, 1, 1).intersects(labels[b].rect))
              << name << ": " << labels[a].text.toStdString() << " / " << labels[b].text.toStdString();
          // Numbers are written whole, so the scale 0..7 has only eight different texts for eleven
          // steps, and some steps must go unlabelled.
          EXPECT_NE(labels[a].text, labels[b].text) << name << ": two numbers of one scale read the same";
        }
      }
      for (const DialGauge::GaugeText& line : {gauge.CaptionText(), gauge.ValueLine()}) {
        // Rebuilds the font the line is drawn in. Without bold the text would measure narrower
        // than it is painted.
        QFont font = gauge.font();
        font.setPixelSize(line.pixels);
        font.setBold(true);
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line.text), line.rect.width())
            << name << " " << line.text.toStdString();
      }
    }
  }
  // A scale of ten steps that fits writes every step's number.
  gauge.resize(252, 226);
  gauge.SetScale(0, 100);
  EXPECT_EQ(gauge.ScaleLabels().size(), 11u);
  EXPECT_EQ(gauge.ValueLine().text.toStdString(), "-987654,3 град.ПКВ");
}

}  // namespace
}  // namespace kovir::diagnostics
