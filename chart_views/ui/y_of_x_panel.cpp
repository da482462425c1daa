/*
 * Builds the controls of the Y=F(x) view and turns each user action into one call on `view_`. A
 * handler takes a snapshot of all the controls with Chart2Controls, adds the host's processing
 * ranges where points are to be plotted, and then reports progress through the host. The
 * constructor creates the controls, lays them out and connects them last, so setting them up runs
 * no handler.
 */
#include "chart_views/ui/y_of_x_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "chart_views/ui/axis_controls.h"
#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/view_colours.h"
#include "chart_views/ui/view_layout.h"

namespace kovir::chart_views {

// `host_` must stay declared before `view_`: members are initialised in declaration order, and
// `view_` reads `host_.redraw` because the parameter `host` has already been moved from.
YOfXPanel::YOfXPanel(const YOfXSource& source, ChartModel& chart2, AxisSyncController& axes, ViewPanelHost host,
                     QWidget* parent)
    : QObject(parent), host_(std::move(host)), view_(source, chart2, axes, host_.redraw) {
  namespace colours = chart_colours;
  ComboBox7 = ParameterListBox("ComboBox7", parent);
  ComboBox8 = ParameterListBox("ComboBox8", parent);
  ComboBox9 = ParameterListBox("ComboBox9", parent);
  ComboBox10 = ParameterListBox("ComboBox10", parent);
  QCheckBox** visible[] = {&CB7_V, &CB8_V, &CB9_V};
  QCheckBox** rightAxis[] = {&CB7_A, &CB8_A, &CB9_A};
  for (int line = 0; line < 3; ++line) {
    *visible[line] = Box(QStringLiteral("CB%1_V").arg(7 + line), QStringLiteral("Видимость"), true, parent);
    *rightAxis[line] = Box(QStringLiteral("CB%1_A").arg(7 + line), QStringLiteral("Правая ось"), false, parent);
  }
  LimitEditor** editors[] = {&SpinEdit7, &SpinEdit8, &SpinEdit9, &SpinEdit10, &SpinEdit11, &SpinEdit12};
  // The name and the member must agree: k = 9 fills index 2, `SpinEdit9`.
  for (int k = 7; k <= 12; ++k) *editors[k - 7] = DisabledLimitEditor(QStringLiteral("SpinEdit%1").arg(k), parent);
  CheckBox4 = Box("CheckBox4", "Auto", true, parent);
  CheckBox5 = Box("CheckBox5", "Auto", true, parent);
  CheckBox6 = Box("CheckBox6", "Auto", true, parent);

  // The lists with their boxes, and with a second set "DATA 2" and the "D2" labels beside the Y
  // lists.
  QGridLayout* grid11 = ListGrid(parent, "Panel11");
  Panel11 = grid11->parentWidget();
  // Without a second set these four pointers stay null, which is why the layout and the
  // connections below test them.
  if (host_.secondSet) {
    CB_D2_1 = Box("CB_D2_1", "DATA 2", false, Panel11, true);
    LB_2_A = Named(new QLabel("D2", Panel11), "LB_2_A");
    LB_2_B = Named(new QLabel("D2", Panel11), "LB_2_B");
    LB_2_C = Named(new QLabel("D2", Panel11), "LB_2_C");
    ColourOnBlack(LB_2_A, colours::clGreen);
    ColourOnBlack(LB_2_B, colours::clWhite);
    ColourOnBlack(LB_2_C, colours::clGray);
  }
  ListColours(ComboBox7, colours::clRed);
  ListColours(ComboBox9, colours::clBlue);
  ListColours(ComboBox10, colours::clYellow);
  const std::array<QLabel*, 3> d2Labels{LB_2_A, LB_2_B, LB_2_C};
  for (int row = 0; row < 3; ++row) {
    const auto k = static_cast<std::size_t>(row);
    // The control numbers do not run in step, since `ComboBox8` is the X list: row 1 puts
    // `ComboBox9` beside `CB8_A` and `CB8_V`.
    grid11->addWidget(YLists()[k], row, 0);
    if (d2Labels[k] != nullptr) grid11->addWidget(d2Labels[k], row, 1);
    grid11->addWidget(RightAxisBoxes()[k], row, 2);
    grid11->addWidget(VisibleBoxes()[k], row, 3);
  }
  grid11->addWidget(ComboBox8, 3, 0);
  if (CB_D2_1 != nullptr) grid11->addWidget(CB_D2_1, 3, 3);
  grid11->setColumnStretch(0, 1);

  Chart2 = ChartPlace(chart2, "Chart2", parent);
  Panel9 = ViewPanel(parent, "Panel9", Chart2, AxisStrip(parent, "Panel10", SpinEdit7, CheckBox4, SpinEdit8, true, 4),
                     AxisStrip(parent, "Panel13", SpinEdit11, CheckBox6, SpinEdit12, true, 4),
                     {AxisStrip(parent, "Panel12", SpinEdit9, CheckBox5, SpinEdit10, false, 4), Panel11});
  StyleChart2(*Chart2);
  // An explicit hide keeps the view hidden when its parent is shown.
  Panel9->setVisible(false);

  // These signals also fire when code changes a list or box, not only when the user does.
  connect(ComboBox8, &QComboBox::currentIndexChanged, this, &YOfXPanel::ComboBox8Change);
  for (int line = 0; line < 3; ++line) {
    const auto k = static_cast<std::size_t>(line);
    // `line` is captured by value because the loop variable is gone when the signal arrives.
    connect(YLists()[k], &QComboBox::currentIndexChanged, this, [this, line] { YListChange(line); });
    // One handler serves all three boxes, as it reads them all afresh.
    connect(RightAxisBoxes()[k], &QCheckBox::toggled, this, &YOfXPanel::CB7_AClick);
    connect(VisibleBoxes()[k], &QCheckBox::toggled, this, [this, line] { CB_VClick(line); });
  }
  if (CB_D2_1 != nullptr) connect(CB_D2_1, &QCheckBox::toggled, this, &YOfXPanel::CB_D2_1Click);
}

void YOfXPanel::BindAxisControls(AxisControls& controls) const {
  const std::array<LimitEditor*, 6> editors = AxisEditors();
  // The arrays' order must match the enumerators: `SpinEdit7` is bound as 6 and `SpinEdit12` as
  // 11, `CheckBox4` as 3 and `CheckBox6` as 5.
  for (std::size_t k = 0; k < editors.size(); ++k) controls.Bind(static_cast<AxisEditor>(6 + k), editors[k]);
  const std::array<QCheckBox*, 3> boxes = AutoBoxes();
  for (std::size_t k = 0; k < boxes.size(); ++k) controls.Bind(static_cast<AutoBox>(3 + k), boxes[k]);
}

YOfXControls YOfXPanel::Chart2Controls() const {
  YOfXControls c;
  c.x = ChosenParameter(ComboBox8);
  c.y = {ChosenParameter(ComboBox7), ChosenParameter(ComboBox9), ChosenParameter(ComboBox10)};
  for (std::size_t line = 0; line < 3; ++line) {
    c.visible[line] = VisibleBoxes()[line]->isChecked();
    c.rightAxis[line] = RightAxisBoxes()[line]->isChecked();
  }
  c.data2 = CB_D2_1 != nullptr && CB_D2_1->isChecked();
  c.noGrafics = host_.NoGrafics();
  c.xCaption = ComboBox8->currentText().toStdString();
  return c;
}

// Asks the host for no ranges and reports no progress.
void YOfXPanel::DrawAfterData1Load() { view_.DrawAfterData1Load(Chart2Controls()); }

// Reports the plot done without asking NoGrafics, which holds back list changes only. The host
// must have set `plotRows` and `showPlotDone`, since calling an empty std::function throws.
void YOfXPanel::SpeedButton4Click() {
  view_.Replot(Chart2Controls(), host_.plotRows());
  host_.showPlotDone();
}

void YOfXPanel::ComboBox8Change() {
  view_.DrawForNewX(Chart2Controls(), host_.plotRows());
  // `view_` is called even with plotting switched off and learns of it from the snapshot; only the
  // progress report is held back here.
  if (!host_.NoGrafics()) host_.showPlotDone();
}

void YOfXPanel::YListChange(int line) {
  view_.DrawForNewY(line, Chart2Controls(), host_.plotRows());
  if (!host_.NoGrafics()) host_.showPlotDone();
}

// The three box handlers pass no ranges and leave the progress bar alone.
void YOfXPanel::CB7_AClick() { view_.PutOnChosenAxes(Chart2Controls()); }
void YOfXPanel::CB_VClick(int line) { view_.ShowLine(line, Chart2Controls()); }
void YOfXPanel::CB_D2_1Click() { view_.ShowSecondSetLines(Chart2Controls()); }

}  // namespace kovir::chart_views
