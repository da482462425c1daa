/*
 * Lays out a chart with six lines and the lists, boxes and limit editors that steer it, and
 * answers their changes. A new choice in a list asks the host for that line's points and refills
 * the line through `lines_`; the visibility and axis boxes only pass their states on to `lines_`.
 * Loading a whole set goes past `lines_` and writes to the chart model directly. The state of the
 * boxes and lists is read from the controls at each event, so the panel keeps no copy of it.
 */
#include "chart_views/ui/six_line_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <cmath>

#include "chart_views/ui/axis_controls.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/view_layout.h"

namespace kovir::chart_views {

namespace {

// round(), halves to even.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

SixLinePanel::SixLinePanel(ChartModel& chart1, AxisSyncController& axes, ViewPanelHost host, QWidget* parent)
    : QObject(parent), chart_(chart1), axes_(axes), host_(std::move(host)), lines_(chart1, axes) {
  // Assigns through a reference to the member, so that Lists() returns the real controls from here
  // on.
  const auto list = [&](QComboBox*& control, const char* name) {
    control = ParameterListBox(name, parent);
    control->setEnabled(false);
  };
  list(ComboBox1, "ComboBox1");
  list(ComboBox2, "ComboBox2");
  list(ComboBox3, "ComboBox3");
  list(ComboBox4, "ComboBox4");
  list(ComboBox5, "ComboBox5");
  list(ComboBox6, "ComboBox6");
  QCheckBox** visible[] = {&CB1_V, &CB2_V, &CB3_V, &CB4_V, &CB5_V, &CB6_V};
  QCheckBox** rightAxis[] = {&CB1_A, &CB2_A, &CB3_A, &CB4_A, &CB5_A, &CB6_A};
  for (int line = 1; line <= 6; ++line) {
    const auto k = static_cast<std::size_t>(line - 1);
    *visible[k] = Box(QStringLiteral("CB%1_V").arg(line), QStringLiteral("Видимость"), true, parent);
    *rightAxis[k] = Box(QStringLiteral("CB%1_A").arg(line), QStringLiteral("Правая ось"), false, parent);
  }
  LimitEditor** editors[] = {&SpinEdit1, &SpinEdit2, &SpinEdit3, &SpinEdit4, &SpinEdit5, &SpinEdit6};
  for (int k = 1; k <= 6; ++k) *editors[k - 1] = DisabledLimitEditor(QStringLiteral("SpinEdit%1").arg(k), parent);
  CheckBox1 = Box("CheckBox1", "Auto", true, parent);
  CheckBox2 = Box("CheckBox2", "Auto", true, parent);
  CheckBox3 = Box("CheckBox3", "Auto", true, parent);

  Panel3 = Named(new QWidget(parent), "Panel3");
  Panel3->setMinimumHeight(127);
  // The strips and list panels take the controls as plain pointers, so the editors, boxes and
  // lists have to exist before this point.
  Panel6 = AxisStrip(Panel3, "Panel6", SpinEdit5, CheckBox3, SpinEdit6, false, 4);
  Panel4 = ListPanel(Panel3, "Panel4",
                     {{ComboBox1, CB1_A, CB1_V}, {ComboBox2, CB2_A, CB2_V}, {ComboBox3, CB3_A, CB3_V}});
  Panel5 = ListPanel(Panel3, "Panel5",
                     {{ComboBox4, CB4_A, CB4_V}, {ComboBox5, CB5_A, CB5_V}, {ComboBox6, CB6_A, CB6_V}});
  Chart1 = ChartPlace(chart1, "Chart1", parent);
  Panel1 = ViewPanel(parent, "Panel1", Chart1, AxisStrip(parent, "Panel7", SpinEdit1, CheckBox1, SpinEdit2, true, 4),
                     AxisStrip(parent, "Panel2", SpinEdit3, CheckBox2, SpinEdit4, true, 4), {Panel3});
  // Fixed before the next line, which reads this height to work out the room for the lists.
  Panel6->setFixedHeight(std::max(32, Panel6->sizeHint().height()));
  // With a strip of 32, lists that need 90 give 122 and the panel stays at 127; lists that need
  // 110 make it 142.
  Panel3->setFixedHeight(std::max(127, Panel6->height() + Panel4->sizeHint().height()));
  StyleChart1(*Chart1);
  WhenResized(Panel3, [this] { LayOutLists(); });

  // Connected last, so that giving the boxes their first states above runs no handler.
  const std::array<QComboBox*, 6> lists = Lists();
  ColourSixLineLists(lists);
  for (int line = 1; line <= 6; ++line) {
    const auto k = static_cast<std::size_t>(line - 1);
    connect(lists[k], &QComboBox::currentIndexChanged, this, [this, line] { ComboBoxChange(line); });
    connect(VisibleBoxes()[k], &QCheckBox::toggled, this, [this, line] { CB_VClick(line); });
    // Takes no line number, because the handler reads all six lines again.
    connect(RightAxisBoxes()[k], &QCheckBox::toggled, this, [this] { CB1_AClick(); });
  }
}

// The position in the array becomes the enumerator, so AxisEditors() and AutoBoxes() must keep the
// order of `AxisEditor` and `AutoBox`.
void SixLinePanel::BindAxisControls(AxisControls& controls) const {
  const std::array<LimitEditor*, 6> editors = AxisEditors();
  for (std::size_t k = 0; k < editors.size(); ++k) controls.Bind(static_cast<AxisEditor>(k), editors[k]);
  const std::array<QCheckBox*, 3> boxes = AutoBoxes();
  for (std::size_t k = 0; k < boxes.size(); ++k) controls.Bind(static_cast<AutoBox>(k), boxes[k]);
}

void SixLinePanel::LayOutLists() {
  // A width of 101 gives 50.5 and so 50, which leaves one free pixel between the halves; 103 gives
  // 51.5 and so 52, and the halves overlap by one.
  const int halfWidth = RoundHalfEven(Panel3->width() / 2.0);
  const int stripHeight = Panel6->height();
  Panel6->setGeometry(0, 0, Panel3->width(), stripHeight);
  const int listsHeight = Panel3->height() - stripHeight;
  Panel4->setGeometry(0, stripHeight, halfWidth, listsHeight);
  // Placed from the right edge, so an odd pixel falls in the middle and not at the side.
  Panel5->setGeometry(Panel3->width() - halfWidth, stripHeight, halfWidth, listsHeight);
}

void SixLinePanel::DrawAllLines(const std::function<ChartPoints(ChosenSeriesId series)>& points) {
  // Computed in full first, then shown: nothing runs between the lines.
  std::vector<ChartPoints> lines;
  // The order of the lists is the order of the series, so the index below fits both.
  for (QComboBox* list : Lists()) lines.push_back(points(ChosenSeries(list)));
  for (std::size_t series = 0; series < lines.size(); ++series) {
    // Each line is hidden while its points change and stays so until all six have theirs.
    chart_.SetShown(series, false);
    chart_.SetPoints(series, std::move(lines[series]));
  }
  for (std::size_t series = 0; series < lines.size(); ++series) chart_.SetShown(series, true);
}

// `line` must be 1 to 6: it becomes an array index without a check.
void SixLinePanel::PlotChart1Series(int line) {
  const auto series = static_cast<std::size_t>(line - 1);
  const bool visible = VisibleBoxes()[series]->isChecked();
  // The host is asked for points only when the line is visible. A hidden line, or one the host
  // gives nothing for, is refilled with an empty set, and no finished plot is announced.
  std::optional<ChartPoints> points = visible ? host_.sixLine(ChosenSeries(Lists()[series])) : std::nullopt;
  const bool plotted = points.has_value();
  lines_.Refill(series, visible, RightAxisBoxes()[series]->isChecked(), plotted ? std::move(*points) : ChartPoints{});
  if (plotted) host_.showPlotDone();
}

void SixLinePanel::ComboBoxChange(int line) {
  if (host_.NoGrafics()) return;
  PlotChart1Series(line);
  // Follows the plot, so that the automatic axes are worked out with the line's new points.
  if (host_.sixLineAutoAxesFollow) axes_.RefreshChart1AutoAxes();
}

void SixLinePanel::CB_VClick(int line) {
  const auto series = static_cast<std::size_t>(line - 1);
  lines_.ShowLine(series, VisibleBoxes()[series]->isChecked());
  if (host_.sixLineAutoAxesFollow) axes_.RefreshChart1AutoAxes();
}

// Collects the boxes of all six lines, whichever was clicked, and hands them over in one call.
void SixLinePanel::CB1_AClick() {
  std::array<bool, 6> visible{};
  std::array<bool, 6> rightAxis{};
  for (std::size_t series = 0; series < 6; ++series) {
    visible[series] = VisibleBoxes()[series]->isChecked();
    rightAxis[series] = RightAxisBoxes()[series]->isChecked();
  }
  lines_.PutOnChosenAxes(visible, rightAxis);
}

}  // namespace kovir::chart_views
