#include "diagnostics/ui/dial_gauge.h"

#include <limits>

#include <QEvent>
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
  ProcessEventsFor(50);
  counter.paints = 0;
  gauge.SetValue(12);
  gauge.SetValue(13);
  ASSERT_TRUE(ProcessEventsUntil([&] { return counter.paints > 0; }));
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
        const QPixmap picture = gauge.grab();
        EXPECT_EQ(picture.size(), size.isEmpty() ? picture.size() : size);
      }
    }
  }
}

}  // namespace
}  // namespace kovir::diagnostics
