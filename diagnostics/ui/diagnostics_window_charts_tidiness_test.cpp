// Every text of the live charts and the gauges is whole, apart from the others and readable on its
// colour, at 1024×768 and 1280×800, with long names, six lines and long negative values, and with
// the five separate charts of an engine's usual parameters.

#include <QAction>
#include <QChart>
#include <QFontMetricsF>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <span>
#include <algorithm>
#include <string>
#include <vector>

#include "chart_views/ui/window_testing.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/dial_gauge.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_choice_dialog.h"
#include "diagnostics/ui/parameter_selection_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/window_test_options.h"
#include "testing/event_wait.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"
#include "testing/window_tidiness.h"

namespace kovir::diagnostics {
namespace {

using chart_views::ChartTexts;
using chart_views::ChartView;
using chart_views::ChartsNotShownAsDrawn;
using kovir::testing::ParameterFile;
using kovir::testing::ParameterFileRow;
using kovir::testing::ProcessEventsUntil;
using kovir::testing::TextFinding;

// Twelve parameters with names as long as a mechanic meets them, codes and units of the field's
// full width, scales from a few units to a million either side of zero.
struct LongParameter {
  const char* name;
  const char* code;
  const char* unit;
  std::int32_t min;
  std::int32_t max;
  float value;
};
const std::array<LongParameter, 12> Parameters = {{
    {"Температура охлаждающей жидкости", "TWAT_SENSR", "град.С", -40, 150, -38.7654321f},
    {"Обороты двигателя на холостом ходу", "NXX_TARGET", "об/мин", 0, 6000, -5999.87654321f},
    {"Массовый расход воздуха по датчику", "GBC_MASSAF", "кг/час", -1000, 1000, -987.654321098f},
    {"Коррекция времени впрыска топлива", "FCO_CORREC", "мсек", -100000, 100000, -98765.4321098765f},
    {"Положение дроссельной заслонки", "THR_POSITN", "%", 0, 100, -0.00123456789f},
    {"Угол опережения зажигания цилиндра", "UOZ_CYLIND", "град.ПКВ", -1000000, 1000000, -987654.321098f},
    {"Напряжение бортовой сети автомобиля", "UACC_BOARD", "Вольт", 0, 20, -19.8765432109f},
    {"Давление во впускном коллекторе", "PMAP_INTAK", "кПа", 0, 250, -249.876543210f},
    {"Скорость автомобиля по датчику", "VSS_SPEEDK", "км/час", 0, 250, -123.456789012f},
    {"Сигнал датчика кислорода первого", "LAMBDA_UPS", "мВольт", 0, 1000, -999.876543210f},
    {"Желаемые обороты холостого хода", "NXX_DESIRE", "об/мин", 0, 3000, -2999.87654321f},
    {"Положение регулятора холостого хода", "RXX_POSITN", "шаг", -255, 255, -254.876543210f},
}};

// The five parameters a mechanic charts first, with the scales of the engine's data file.
const std::array<LongParameter, 5> EngineParameters = {{
    {"Температура охлаждающей жидкости, °С", "TOG", "°С", -40, 120, 54.0f},
    {"Положение дроссельной заслонки, %", "DROS", "%", 0, 100, 28.5f},
    {"Обороты двигателя, об/мин", "FREQ", "об/мин", 0, 6000, 2840.0f},
    {"Угол опережения зажигания, °ПКВ", "UOZ", "°ПКВ", -20, 60, 14.5f},
    {"Напряжение в бортовой сети, В", "UBAT", "В", 8, 16, 13.7f},
}};

// Where `label` draws its text, in `view`'s coordinates; a word-wrapped label wraps at its width.
QRectF DrawnText(const QLabel& label, const QWidget& view) {
  const QRect space = label.contentsRect();
  const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
  const QRect text = label.fontMetrics().boundingRect(space, flags, label.text());
  return QRectF(text.intersected(space).translated(label.mapTo(&view, QPoint(0, 0))));
}

// The labels drawn over a chart that cover a text of the chart (its axis labels and titles), and
// those whose wrapped text is taller than the label: what the general look at sibling texts does
// not see, since a chart's texts are not widgets.
std::vector<TextFinding> LabelsOverChartTexts(const QWidget& panel) {
  std::vector<TextFinding> found;
  for (const ChartView* view : panel.findChildren<ChartView*>()) {
    if (!view->isVisible()) continue;
    std::vector<std::pair<QString, QRectF>> chartTexts;
    for (const QGraphicsItem* item : view->scene()->items()) {
      if (!item->isVisible()) continue;
      QString text;
      if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item)) text = rich->toPlainText();
      if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item)) text = simple->text();
      if (text.trimmed().isEmpty()) continue;
      chartTexts.emplace_back(text, view->mapFromScene(item->sceneBoundingRect()).boundingRect());
    }
    for (const QLabel* label : view->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      const QRectF drawn = DrawnText(*label, *view);
      const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
      if (label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text()).height() >
          label->contentsRect().height()) {
        found.push_back({label->objectName().toStdString(), label->text().toStdString()});
      }
      for (const auto& [text, rect] : chartTexts) {
        const QRectF common = drawn.intersected(rect);
        if (common.width() <= 2 || common.height() <= 2) continue;
        found.push_back({label->objectName().toStdString() + " / " + view->objectName().toStdString(),
                         (label->text() + " / " + text).toStdString()});
      }
    }
  }
  return found;
}

// The chart texts the chart shortened with an ellipsis because their room was too small ("12..."
// for 120), and the labels drawn over a chart's plot, where they hide its line.
std::vector<TextFinding> ChartTextsCutOrOverThePlot(const QWidget& panel) {
  std::vector<TextFinding> found;
  for (const ChartView* view : panel.findChildren<ChartView*>()) {
    if (!view->isVisible()) continue;
    for (const auto& [text, rect] : ChartTexts(*view)) {
      if (text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026))) {
        found.push_back({view->objectName().toStdString(), text.toStdString()});
      }
    }
    const QRectF plot = view->mapFromScene(view->chart()->mapToScene(view->chart()->plotArea())).boundingRect();
    for (const QLabel* label : view->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      const QRectF common = DrawnText(*label, *view).intersected(plot);
      if (common.width() > 2 && common.height() > 2) {
        found.push_back({label->objectName().toStdString() + " / " + view->objectName().toStdString(),
                         label->text().toStdString()});
      }
    }
  }
  return found;
}

// The shown gauges' texts that are cut (a caption or value line wider than the gauge writes it)
// and their scale numbers that touch one another or read the same: the gauge paints them, no
// widget holds them.
std::vector<TextFinding> GaugeTextsCutOrTouching(const GaugesPanel& panel) {
  std::vector<TextFinding> found;
  for (const DialGauge* gauge : panel.Ab270Meter) {
    if (!gauge->isVisible() || !QRect(QPoint(0, 0), panel.size()).intersects(gauge->geometry())) continue;
    const std::string name = gauge->objectName().toStdString();
    for (const DialGauge::GaugeText& line : {gauge->CaptionText(), gauge->ValueLine()}) {
      QFont font = gauge->font();
      font.setPixelSize(line.pixels);
      font.setBold(true);
      if (QFontMetricsF(font).horizontalAdvance(line.text) > line.rect.width()) {
        found.push_back({name, line.text.toStdString()});
      }
    }
    const std::vector<DialGauge::GaugeText> labels = gauge->ScaleLabels();
    for (std::size_t a = 0; a < labels.size(); ++a) {
      for (std::size_t b = a + 1; b < labels.size(); ++b) {
        if (labels[a].text == labels[b].text) found.push_back({name, "twice on the scale: " + labels[a].text.toStdString()});
        if (!labels[a].rect.intersects(labels[b].rect)) continue;
        found.push_back({name, (labels[a].text + " / " + labels[b].text).toStdString()});
      }
    }
  }
  return found;
}

class DiagnosticsChartsTidiness : public ::testing::TestWithParam<QSize> {
 protected:
  explicit DiagnosticsChartsTidiness(std::span<const LongParameter> rows = Parameters) : rows_(rows) {}

  // The parameters are those of a user-defined ECU (type 999): no compiled decoder writes values
  // this long, but its formula file can. Row r is k4 * x / k1 of byte 2 + r of its block 01 (61
  // 01 ...), with k1 = 10^9 and k4 the row's value * 10^9 / 2, so that x = 2 gives the value and
  // x = 1 half of it.
  void SetUp() override {
    std::filesystem::create_directories(home / "ini");
    std::vector<ParameterFileRow> rows;
    std::string formulas;
    for (const LongParameter& p : rows_) {
      const std::size_t r = rows.size();
      rows.push_back({.name = p.name, .displayKind = 0, .code = p.code, .unit = p.unit,
                      .max = p.max, .min = p.min, .request = "2101"});
      const long long k4 = std::llround(static_cast<double>(p.value) * 1e9 / 2);
      formulas += std::to_string(r) + ";21 01;" + std::to_string(2 + r) + ";0;1000000000;0;0;" +
                  std::to_string(k4) + ";0;2;6101;\r\n";
    }
    home.Write("USER_ECU/list.txt",
               "0;Long;16;0;0;0;" + std::to_string(rows.size()) + ";0;18 00;;\r\n");
    home.Write("USER_ECU/0.dt", formulas);
    home.Write("USER_ECU/0.err", "0100 A\r\n");
    home.Write("USER_ECU/0.rec", ParameterFile(rows));
    DiagnosticsWindowOptions options = WindowTestOptions(home, messages);
    session.Attach(options, SimulatedEcuSession::ViewTimers::TestTicks);
    form1 = std::make_unique<WindowWithProgram>(std::move(options));
    ASSERT_TRUE(session.StartUntilFirstAnswer(*form1));
    form1->showNormal();
    form1->resize(GetParam());
    ASSERT_TRUE(ProcessEventsUntil([&] { return form1->size() == GetParam(); }));
    form1->modeMenu_->Key_ReadParametrsClick();
    form1->parameterChoice_->Key_UnSelectAllClick();
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
      form1->parameterChoice_->CheckListBox1->item(r)->setCheckState(Qt::Checked);
    }
  }

  // Presentation ticks with every value long and negative, from the ECU's answers: each line
  // gets points and each label its longest text, its whole value on every other tick and the last.
  void RunTicks(int count) {
    for (int i = 0; i < count; ++i) {
      const bool whole = i % 2 == 0 || i == count - 1;
      std::string block = "61 01";
      for (std::size_t r = 0; r < rows_.size(); ++r) block += whole ? " 02" : " 01";
      ASSERT_TRUE(session.AnswerUntilDecoded("21 01", block));
      form1->Timer4Timer();
    }
  }

  // Shows each view in turn; once the view has laid itself out, looks at its texts. Returns what
  // was found, each finding once, as a text for the test's message.
  std::string UnreadableTexts(const std::vector<chart_views::ViewToShow>& views) {
    std::set<std::pair<std::string, std::string>> seen;
    std::string problems;
    const auto keep = [&](const char* kind, const std::vector<TextFinding>& found) {
      for (const TextFinding& f : found) {
        if (seen.insert({f.widget, f.text}).second) problems += std::string(kind) + " " + f.widget + ": " + f.text + "\n";
      }
    };
    for (const chart_views::ViewToShow& view : views) {
      view.show();
      RunTicks(70);
      QWidget* panel = form1->gaugesView_->isVisible() ? static_cast<QWidget*>(form1->gaugesView_)
                                                   : static_cast<QWidget*>(form1->chartsView_);
      if (!ProcessEventsUntil([&] {
            return panel->isVisible() && panel->geometry() == panel->parentWidget()->contentsRect() &&
                   chart_views::ShownChartsAreUpToDate(*panel);
          })) {
        problems += view.name + ": the view did not settle\n";
      }
      keep("cut", kovir::testing::CutTexts(*panel));
      keep("overlapping", kovir::testing::OverlappingTexts(*panel));
      keep("faint", kovir::testing::FaintTexts(*panel));
      keep("over the chart", LabelsOverChartTexts(*panel));
      keep("chart", ChartTextsCutOrOverThePlot(*panel));
      keep("screen", ChartsNotShownAsDrawn(*panel));
      keep("gauge", GaugeTextsCutOrTouching(*form1->gaugesView_));
      const std::string snapshot = "KOVIR_DIAGNOSTICS-tidy-" + view.name + "-" + std::to_string(form1->width()) +
                                   "x" + std::to_string(form1->height()) + ".png";
      if (!kovir::testing::SaveSnapshot(*form1, snapshot)) problems += snapshot + " not saved\n";
    }
    return problems;
  }

  std::span<const LongParameter> rows_;
  kovir::testing::TempFolder home;
  // The user ECU at 0x10 behind the K-line interface. The session's first answer comes before any
  // view is shown; while the session runs on, only the test's own ticks reach the views. It
  // outlives the window.
  SimulatedEcuSession session{home, SimulatedEcuSession::DefaultScript(),
                              SimulatedEcuSession::Adapter::KLine,
                              "TYPE_BLOK=999\r\nTYPE_USER_BLOK=0\r\n"};
  std::vector<std::string> messages;
  std::unique_ptr<WindowWithProgram> form1;
};

class EngineChartsTidiness : public DiagnosticsChartsTidiness {
 protected:
  EngineChartsTidiness() : DiagnosticsChartsTidiness(EngineParameters) {}

  // The left axis labels of separate chart `k` (1..5), from the top.
  std::vector<std::string> LeftAxisLabels(int k) {
    return chart_views::LeftAxisLabels(*form1->chartsView_->Chart[static_cast<std::size_t>(k - 1)]);
  }
};

// Five separate charts share the panel: each axis label whole, on whole numbers where the scale's
// steps are whole, and each current value beside the plot rather than over its line; the gauges
// of the same five (the battery's 8..16 among them) write no scale number twice.
TEST_P(EngineChartsTidiness, FiveSeparateChartsShowWholeAxisLabelsAndKeepTheirPlotsClear) {
  const std::vector<chart_views::ViewToShow> views{
      {"separate-five", [&] { form1->parameterChoice_->Key_GraficClick(); }},
      {"gauges-five", [&] { form1->parameterChoice_->Key_MonitorClick(); }}};
  EXPECT_EQ(UnreadableTexts(views), "");
  form1->parameterChoice_->Key_GraficClick();
  ASSERT_EQ(form1->chartsView_->Charts().ShownSeparateCharts(), 5);
  EXPECT_EQ(LeftAxisLabels(1), (std::vector<std::string>{"120", "40", "-40"}));
  EXPECT_EQ(LeftAxisLabels(3), (std::vector<std::string>{"6000", "3000", "0"}));
  EXPECT_EQ(LeftAxisLabels(5), (std::vector<std::string>{"16", "12", "8"}));
  EXPECT_EQ(form1->chartsView_->LabelVal[4]->text().toStdString(), "13,7");
}

// The left axis labels of each engine parameter's scale, from the top.
const std::array<std::vector<std::string>, 5> EngineScaleLabels = {{
    {"120", "40", "-40"}, {"100", "50", "0"}, {"6000", "3000", "0"}, {"60", "20", "-20"}, {"16", "12", "8"}}};

// "Выбор параметра" gives chart 1 the throttle (0..100) in place of the coolant (-40..120): each
// chart then writes the labels of its own parameter's scale, whole, and nothing of the scale it
// showed before, neither among its texts nor on the screen; the same holds as soon as "ГРАФИК"
// shows the charts, before the charts have plotted a point.
TEST_P(EngineChartsTidiness, AnotherParameterForAChartLeavesNoLabelOfItsOldScale) {
  ChartsPanel& charts = *form1->chartsView_;
  const auto settled = [&] {
    return ProcessEventsUntil([&] {
      return charts.Panel_Graf->isVisible() && chart_views::ShownChartsAreUpToDate(*form1->chartsView_);
    });
  };
  const auto problems = [&] {
    std::string found;
    for (const auto& f : ChartTextsCutOrOverThePlot(charts)) found += "chart " + f.widget + ": " + f.text + "\n";
    for (const auto& f : LabelsOverChartTexts(charts)) found += "over the chart " + f.widget + ": " + f.text + "\n";
    for (const auto& f : ChartsNotShownAsDrawn(charts)) found += "screen " + f.widget + ": " + f.text + "\n";
    return found;
  };
  // The scale chart k shows once the lines are chosen by hand: that of the parameter it charts.
  const auto scaleOf = [&](int k) {
    const int row = charts.Charts().ChartLineParam(k);
    return row >= 0 && row < 5 ? EngineScaleLabels[static_cast<std::size_t>(row)] : std::vector<std::string>{};
  };
  const auto scalesShown = [&](const std::function<std::vector<std::string>(int)>& expected) {
    for (int k = 1; k <= 5; ++k) {
      if (LeftAxisLabels(k) != expected(k)) return false;
    }
    return true;
  };
  // While the lines follow the selection, chart k charts the k-th selected parameter.
  const auto selectedScale = [](int k) { return EngineScaleLabels[static_cast<std::size_t>(k - 1)]; };
  form1->parameterChoice_->Key_GraficClick();
  ASSERT_TRUE(settled());
  ProcessEventsUntil([&] { return scalesShown(selectedScale); });
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(LeftAxisLabels(k), selectedScale(k)) << k;
  EXPECT_EQ(problems(), "");
  RunTicks(8);

  form1->findChild<QAction*>("N21")->trigger();
  auto* dialog = form1->findChild<ParameterChoiceDialog*>("Form_SelParm");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  dialog->ListBox1->setCurrentRow(1);
  dialog->BitBtn1->click();
  // The view timers are the test's: the chooser's re-setup runs when the test says.
  charts.Timer11Timer();
  RunTicks(8);
  ASSERT_EQ(charts.Charts().ChartLineParam(1), 1);
  ASSERT_TRUE(settled());
  ASSERT_EQ(charts.Charts().ShownSeparateCharts(), 5);
  ProcessEventsUntil([&] { return scalesShown(scaleOf); });
  for (int k = 1; k <= 5; ++k) {
    ASSERT_FALSE(scaleOf(k).empty()) << k;
    EXPECT_EQ(LeftAxisLabels(k), scaleOf(k)) << k;
  }
  EXPECT_EQ(problems(), "");
  const std::string snapshot = "KOVIR_DIAGNOSTICS-tidy-separate-five-chosen-" + std::to_string(form1->width()) + "x" +
                               std::to_string(form1->height()) + ".png";
  EXPECT_TRUE(kovir::testing::SaveSnapshot(*form1, snapshot));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, EngineChartsTidiness, ::testing::Values(QSize(1024, 768), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return chart_views::WindowSizeName(info.param);
                         });

TEST_P(DiagnosticsChartsTidiness, NoTextOfTheChartsOrGaugesIsCutCoveredOrFaint) {
  ChartsPanel& charts = *form1->chartsView_;
  const std::vector<chart_views::ViewToShow> views{
      {"separate", [&] { form1->parameterChoice_->Key_GraficClick(); }},
      {"common", [&] { charts.RadioButton4->click(); }},
      {"yfx",
       [&] {
         charts.RadioButton5->click();
         // The longest names on both axes.
         charts.CB_Graf_efx_x->setCurrentIndex(11);
         charts.CB_Graf_efx_y->setCurrentIndex(6);
         charts.CB_Graf_efx_xChange();
       }},
      {"gauges", [&] { form1->parameterChoice_->Key_MonitorClick(); }}};
  EXPECT_EQ(UnreadableTexts(views), "");
}

// A separate chart writes its parameter's name on one line above the plot, whole when it fits
// beside the current value and otherwise shortened with "…" at its end, the whole name in its
// hint; the plot keeps its height rather than giving it to a second line of the name.
TEST_P(DiagnosticsChartsTidiness, SeparateChartNamesStayOnOneLineWithTheWholeNameInTheirHint) {
  ChartsPanel& charts = *form1->chartsView_;
  form1->parameterChoice_->Key_GraficClick();
  RunTicks(8);
  ASSERT_TRUE(ProcessEventsUntil([&] { return charts.Panel_Graf->isVisible() && chart_views::ShownChartsAreUpToDate(charts); }));
  ASSERT_EQ(charts.Charts().ShownSeparateCharts(), 5);
  const QString ellipsis(QChar(0x2026));
  for (std::size_t k = 0; k < 5; ++k) {
    const QLabel& head = *charts.LabelHead[k];
    const QString name = QString::fromUtf8(Parameters[k].name);
    const QFontMetrics metrics = head.fontMetrics();
    EXPECT_EQ(head.toolTip(), name) << k + 1;
    EXPECT_LT(metrics.boundingRect(head.contentsRect(), static_cast<int>(head.alignment()) |
                                                           (head.wordWrap() ? Qt::TextWordWrap : 0),
                                   head.text())
                  .height(),
              2 * metrics.lineSpacing())
        << k + 1 << ": " << head.text().toStdString();
    EXPECT_LE(metrics.horizontalAdvance(head.text()), head.contentsRect().width()) << k + 1;
    if (head.text() != name) {
      EXPECT_GT(metrics.horizontalAdvance(name), head.contentsRect().width()) << k + 1;
      EXPECT_TRUE(head.text().endsWith(ellipsis)) << k + 1 << ": " << head.text().toStdString();
      EXPECT_TRUE(name.startsWith(head.text().chopped(1))) << k + 1 << ": " << head.text().toStdString();
    }
    const ChartView& view = *charts.Chart[k];
    const QRectF plot = view.mapFromScene(view.chart()->mapToScene(view.chart()->plotArea())).boundingRect();
    EXPECT_GE(plot.height(), view.height() / 3.0) << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, DiagnosticsChartsTidiness,
                         ::testing::Values(QSize(1024, 768), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return chart_views::WindowSizeName(info.param);
                         });

}  // namespace
}  // namespace kovir::diagnostics

// A window size reads as one in a failing case's name.
void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << "x" << size.height(); }
