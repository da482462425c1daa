/*
 * Builds the lists, boxes and chart of one panel and turns changes of the lists and boxes into
 * calls on `view_`, which does the drawing. The constructor creates the widgets, lays them out and
 * connects them last. The named handlers take a new snapshot with Chart3Controls() and pass it on,
 * so the widgets themselves are the record of what is chosen. The host supplies the method names,
 * the rows to plot and the notice that a plot is done, and tells whether there is a second set;
 * without one, code that walks Data2Boxes() has to expect null.
 */
#include "chart_views/ui/extended_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <vector>

#include "chart_views/ui/axis_controls.h"
#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"
#include "chart_views/ui/view_colours.h"
#include "chart_views/ui/view_layout.h"

namespace kovir::chart_views {

// `host` is already moved from when `view_` is built, so the redraw callback is taken from
// `host_`; this holds as long as `host_` is declared before `view_`.
ExtendedPanel::ExtendedPanel(const YOfXSource& source, ChartModel& chart3, AxisSyncController& axes,
                             ViewPanelHost host, QWidget* parent)
    : QObject(parent), host_(std::move(host)), view_(source, chart3, axes, host_.redraw) {
  namespace colours = chart_colours;
  ComboBox11 = ParameterListBox("ComboBox11", parent);
  ComboBox15 = ParameterListBox("ComboBox15", parent);
  ComboBox16 = ParameterListBox("ComboBox16", parent);
  ComboBox17 = ParameterListBox("ComboBox17", parent);
  ComboBox18 = ParameterListBox("ComboBox18", parent);
  for (QComboBox* methods : MethodLists()) {
    for (std::string_view method : host_.methodNames) methods->addItem(Text(method));
    SelectItem(methods, 0);
  }
  QCheckBox** visible[] = {&CB10_V, &CB11_V, &CB12_V};
  QCheckBox** rightAxis[] = {&CB10_A, &CB11_A, &CB12_A};
  for (int s = 0; s < 3; ++s) {
    *visible[s] = Box(QStringLiteral("CB%1_V").arg(10 + s), QStringLiteral("Видимость"), true, parent);
    *rightAxis[s] = Box(QStringLiteral("CB%1_A").arg(10 + s), QStringLiteral("Правая ось"), false, parent);
  }
  LimitEditor** editors[] = {&SpinEdit13, &SpinEdit14, &SpinEdit15, &SpinEdit16, &SpinEdit17, &SpinEdit18};
  for (int k = 13; k <= 18; ++k) *editors[k - 13] = DisabledLimitEditor(QStringLiteral("SpinEdit%1").arg(k), parent);
  CheckBox7 = Box("CheckBox7", "Auto", true, parent);
  CheckBox8 = Box("CheckBox8", "Auto", true, parent);
  CheckBox9 = Box("CheckBox9", "Auto", true, parent);

  // X and Y, then each method box with its series' boxes.
  QGridLayout* grid17 = ListGrid(parent, "Panel17");
  Panel17 = grid17->parentWidget();
  std::array<QWidget*, 3> d2Patches{};
  // Without a second set the patches stay null, and the layout and the connections below skip
  // them.
  if (host_.secondSet) {
    CB_D2_2_1 = Box("CB_D2_2_1", "D2", false, Panel17, true);
    CB_D2_2_2 = Box("CB_D2_2_2", "D2", false, Panel17, true);
    CB_D2_2_3 = Box("CB_D2_2_3", "D2", false, Panel17, true);
    // Each "D2" box on a black patch of its own, its caption in the colour of its second-set
    // series.
    const std::array<QColor, 3> d2Colours{colours::clGreen, colours::clWhite, colours::clGray};
    for (std::size_t k = 0; k < 3; ++k) {
      QCheckBox* box = Data2Boxes()[k];
      auto* patch = new QWidget(Panel17);
      ColourOnBlack(patch, d2Colours[k]);
      auto* patchLayout = new QHBoxLayout(patch);
      patchLayout->setContentsMargins(4, 0, 4, 0);
      box->setParent(patch);
      box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; font-weight: bold; }")
                             .arg(ReadableOnBlack(d2Colours[k]).name()));
      patchLayout->addWidget(box);
      d2Patches[k] = patch;
    }
  }
  ListColours(ComboBox16, colours::clRed);
  ListColours(ComboBox17, colours::clBlue);
  ListColours(ComboBox18, colours::clYellow);
  grid17->addWidget(ComboBox15, 0, 0);
  grid17->addWidget(ComboBox11, 0, 1);
  // Row k + 1 holds method k: its list across columns 0 and 1, under the X and Y lists, then the
  // D2 patch, the right axis box and the visibility box. Column 2 stays empty without a second
  // set.
  for (int row = 1; row <= 3; ++row) {
    const auto k = static_cast<std::size_t>(row - 1);
    grid17->addWidget(MethodLists()[k], row, 0, 1, 2);
    if (d2Patches[k] != nullptr) grid17->addWidget(d2Patches[k], row, 2);
    grid17->addWidget(RightAxisBoxes()[k], row, 3);
    grid17->addWidget(VisibleBoxes()[k], row, 4);
  }
  grid17->setColumnStretch(0, 1);
  grid17->setColumnStretch(1, 1);

  Chart3 = ChartPlace(chart3, "Chart3", parent);
  Panel14 = ViewPanel(parent, "Panel14", Chart3,
                      AxisStrip(parent, "Panel18", SpinEdit17, CheckBox9, SpinEdit18, true, 4),
                      AxisStrip(parent, "Panel15", SpinEdit13, CheckBox7, SpinEdit14, true, 4),
                      {AxisStrip(parent, "Panel16", SpinEdit15, CheckBox8, SpinEdit16, false, 4), Panel17});
  StyleChart3(*Chart3);
  Panel14->setVisible(false);

  // Connected after the method lists were filled: the first item added to an empty QComboBox
  // changes its current index, which would start a drawing before the panel is complete.
  for (QComboBox* list : {ComboBox15, ComboBox11, ComboBox16, ComboBox17, ComboBox18}) {
    connect(list, &QComboBox::currentIndexChanged, this, &ExtendedPanel::ComboBox15Change);
  }
  for (QCheckBox* box : RightAxisBoxes()) connect(box, &QCheckBox::toggled, this, &ExtendedPanel::CB10_AClick);
  // `CB10_VClick` .. `CB12_VClick` show series 0 .. 2, `CB_D2_2_1Click` .. `CB_D2_2_3Click`
  // series 3 .. 5.
  for (std::size_t s = 0; s < 6; ++s) {
    // For example, s = 4 takes Data2Boxes()[1]. The lambda below copies the box and s, as both
    // variables are gone by the time it runs.
    QCheckBox* box = s < 3 ? VisibleBoxes()[s] : Data2Boxes()[s - 3];
    if (box == nullptr) continue;
    connect(box, &QCheckBox::toggled, this, [this, box, s] { view_.ShowLine(s, box->isChecked()); });
  }
}

// The casts tie array positions to enum values: editors 0 to 5 become 12 to 17 and auto boxes 0 to
// 2 become 6 to 8. Reordering an array or an enum would bind other controls with no compile error.
void ExtendedPanel::BindAxisControls(AxisControls& controls) const {
  const std::array<LimitEditor*, 6> editors = AxisEditors();
  for (std::size_t k = 0; k < editors.size(); ++k) controls.Bind(static_cast<AxisEditor>(12 + k), editors[k]);
  const std::array<QCheckBox*, 3> boxes = AutoBoxes();
  for (std::size_t k = 0; k < boxes.size(); ++k) controls.Bind(static_cast<AutoBox>(6 + k), boxes[k]);
}

ExtendedControls ExtendedPanel::Chart3Controls() const {
  ExtendedControls c;
  c.x = ChosenParameter(ComboBox15);
  c.y = ChosenParameter(ComboBox11);
  c.methods = {ComboBox16->currentIndex(), ComboBox17->currentIndex(), ComboBox18->currentIndex()};
  for (std::size_t s = 0; s < 3; ++s) {
    c.visible[s] = VisibleBoxes()[s]->isChecked();
    c.rightAxis[s] = RightAxisBoxes()[s]->isChecked();
    // The null test comes first, so a missing D2 box counts as not visible.
    c.data2Visible[s] = Data2Boxes()[s] != nullptr && Data2Boxes()[s]->isChecked();
  }
  c.noGrafics = host_.NoGrafics();
  c.xCaption = ComboBox15->currentText().toStdString();
  c.yCaption = ComboBox11->currentText().toStdString();
  return c;
}

void ExtendedPanel::DrawAfterData1Load() { view_.DrawAfterData1Load(Chart3Controls()); }

// The reset comes before the snapshot, so the controls passed on carry item 0 of each method list.
void ExtendedPanel::SpeedButton5Click() {
  for (QComboBox* methods : MethodLists()) SelectItem(methods, 0);  // set from the program: no change handling
  view_.ReplotRawPairs(Chart3Controls(), host_.plotRows());
  host_.showPlotDone();
}

// One handler for the five lists: a change in one redraws with the current choices of them all.
// The done notice is left out while NoGrafics() holds, whereas SpeedButton5Click gives it
// regardless.
void ExtendedPanel::ComboBox15Change() {
  view_.DrawByMethods(Chart3Controls(), host_.plotRows());
  if (!host_.NoGrafics()) host_.showPlotDone();
}

// Asks the host for no rows and gives no done notice, unlike the two handlers above.
void ExtendedPanel::CB10_AClick() { view_.PutOnChosenAxes(Chart3Controls()); }

}  // namespace kovir::chart_views
