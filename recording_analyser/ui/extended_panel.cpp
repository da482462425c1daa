/*
 * Builds the lists, boxes, chart and popup menu of one chart view and connects them to view_,
 * which does the drawing. Each handler that draws from the lists or moves axes first takes a
 * snapshot of the widgets with Chart3Controls and hands it to view_, so the widgets themselves
 * hold the user's choices. The axis and visibility boxes of the first data set come from the
 * context's shared controls and are only placed and connected here.
 */
#include "recording_analyser/ui/extended_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "chart_views/processing_methods.h"
#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "recording_analyser/ui/view_colours.h"

namespace kovir::recording_analyser {

using chart_views::Box;
using chart_views::Named;

// By the time the body runs, context_.controls must hold the CB_A and CB_V boxes at indexes 9 to
// 11, because they are put into the grid and connected below.
ExtendedPanel::ExtendedPanel(const PanelContext& context, QWidget* parent)
    : ValueChartPanel(context, 3, parent), view_(context.loader, context.Chart(3), context.axes) {
  namespace colours = chart_views::chart_colours;
  chart_views::ViewControls& controls = context_.controls;
  ComboBox11 = List("ComboBox11", parent);
  ComboBox15 = List("ComboBox15", parent);
  ComboBox16 = List("ComboBox16", parent);
  ComboBox17 = List("ComboBox17", parent);
  ComboBox18 = List("ComboBox18", parent);
  // All three boxes get the names in the same order, so the current index is the position in
  // ProcessingMethodNames that Chart3Controls passes on.
  for (QComboBox* methods : {ComboBox16, ComboBox17, ComboBox18}) {
    for (std::string_view method : chart_views::ProcessingMethodNames) {
      methods->addItem(chart_views::Text(method));
    }
    chart_views::SelectItem(methods, 0);
  }

  // X and Y, then each method box with its series' boxes.
  QGridLayout* grid17 = ListGrid(parent, "Panel17");
  QWidget* panel17 = grid17->parentWidget();
  CB_D2_2_1 = Box("CB_D2_2_1", "D2", false, panel17, true);
  CB_D2_2_2 = Box("CB_D2_2_2", "D2", false, panel17, true);
  CB_D2_2_3 = Box("CB_D2_2_3", "D2", false, panel17, true);
  // Each "D2" box on a black patch of its own, its caption in the colour of its ДАТА2 series.
  const std::pair<QCheckBox*, QColor> d2Boxes[] = {
      {CB_D2_2_1, colours::clGreen}, {CB_D2_2_2, colours::clWhite}, {CB_D2_2_3, colours::clGray}};
  std::vector<QWidget*> d2Patches;
  // Patches are stored in the order of d2Boxes, which must match the order of the rows below,
  // where they are looked up by row - 1.
  for (const auto& [box, colour] : d2Boxes) {
    auto* patch = new QWidget(panel17);
    ColourOnBlack(patch, colour);
    auto* patchLayout = new QHBoxLayout(patch);
    patchLayout->setContentsMargins(4, 0, 4, 0);
    box->setParent(patch);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; font-weight: bold; }")
                           .arg(chart_views::ReadableOnBlack(colour).name()));
    patchLayout->addWidget(box);
    d2Patches.push_back(patch);
  }
  ListColours(ComboBox16, colours::clRed);
  ListColours(ComboBox17, colours::clBlue);
  ListColours(ComboBox18, colours::clYellow);
  grid17->addWidget(ComboBox15, 0, 0);
  grid17->addWidget(ComboBox11, 0, 1);
  // The boxes number is one-based, so 10 picks CB_A[9] and CB_V[9].
  const struct {
    QComboBox* method;
    int boxes;
  } rows[] = {{ComboBox16, 10}, {ComboBox17, 11}, {ComboBox18, 12}};
  // Row 0 already holds the X and Y lists; each method box spans the two columns beneath them.
  int row = 1;
  for (const auto& r : rows) {
    grid17->addWidget(r.method, row, 0, 1, 2);
    grid17->addWidget(d2Patches[static_cast<std::size_t>(row - 1)], row, 2);
    grid17->addWidget(controls.CB_A[static_cast<std::size_t>(r.boxes - 1)], row, 3);
    grid17->addWidget(controls.CB_V[static_cast<std::size_t>(r.boxes - 1)], row, 4);
    ++row;
  }
  grid17->setColumnStretch(0, 1);
  grid17->setColumnStretch(1, 1);

  // The chart is placed first, since the panel, the styling and the popup menu all take it from
  // controls.Chart3.
  controls.Chart3 = chart_views::ChartPlace(context_.Chart(3), "Chart3", parent);
  controls.Panel14 = chart_views::ViewPanel(parent, "Panel14", controls.Chart3,
                                            NumberedAxisStrip(controls, parent, "Panel18", 17, 7, 18, true),
                                            NumberedAxisStrip(controls, parent, "Panel15", 13, 8, 14, true),
                                            {NumberedAxisStrip(controls, parent, "Panel16", 15, 9, 16, false),
                                             panel17});
  chart_views::StyleChart3(*controls.Chart3);
  controls.Panel14->setVisible(false);

  // Connected only after the lists are filled and preselected, so building the view draws nothing.
  for (QComboBox* list : {ComboBox15, ComboBox11, ComboBox16, ComboBox17, ComboBox18}) {
    connect(list, &QComboBox::currentIndexChanged, this, &ExtendedPanel::ComboBox15Change);
  }
  // Qt emits clicked for user actions and not for setChecked, so setting a box from code does not
  // run the handler.
  for (QCheckBox* box : {controls.CB_A[9], controls.CB_A[10], controls.CB_A[11]}) {
    connect(box, &QCheckBox::clicked, this, &ExtendedPanel::CB10_AClick);
  }
  // Series 0 to 2 belong to the shared visibility boxes and 3 to 5 to the "D2" boxes; CB_D2_2_2,
  // for example, shows or hides series 4.
  const std::pair<QCheckBox*, std::size_t> seriesBoxes[] = {{controls.CB_V[9], 0}, {controls.CB_V[10], 1},
                                                            {controls.CB_V[11], 2}, {CB_D2_2_1, 3},
                                                            {CB_D2_2_2, 4},         {CB_D2_2_3, 5}};
  for (const auto& [box, series] : seriesBoxes) {
    connect(box, &QCheckBox::clicked, this,
            [this, box = box, series = series] { view_.ShowLine(series, box->isChecked()); });
  }

  PopupMenu3 = BuildPopupMenu(controls.Chart3, {"PopupMenu3", {"N11", "N12", "N13", "N14", "N19", "N25"}});
  N13 = processingItem_;
}

// Slot s of each array belongs to method box s and to the shared boxes at index 9 + s. A list with
// nothing chosen passes index -1 and an empty caption.
ExtendedControls ExtendedPanel::Chart3Controls() const {
  ExtendedControls c;
  c.xItem = ComboBox15->currentIndex();
  c.yItem = ComboBox11->currentIndex();
  c.methods = {ComboBox16->currentIndex(), ComboBox17->currentIndex(), ComboBox18->currentIndex()};
  for (std::size_t s = 0; s < 3; ++s) {
    c.visible[s] = context_.controls.CB_V[9 + s]->isChecked();
    c.rightAxis[s] = context_.controls.CB_A[9 + s]->isChecked();
  }
  c.data2Visible = {CB_D2_2_1->isChecked(), CB_D2_2_2->isChecked(), CB_D2_2_3->isChecked()};
  c.noGrafics = context_.NoGrafics();
  c.xCaption = ComboBox15->currentText().toStdString();
  c.yCaption = ComboBox11->currentText().toStdString();
  return c;
}

void ExtendedPanel::DrawAfterData1Load() { view_.DrawAfterData1Load(Chart3Controls()); }

void ExtendedPanel::SpeedButton5Click() {
  for (QComboBox* methods : {ComboBox16, ComboBox17, ComboBox18}) {
    // Without the blocker each reset that changes an index would run ComboBox15Change and draw by
    // methods before the raw pairs are drawn. It lasts for one pass of the loop, so signals work
    // again afterwards.
    const QSignalBlocker quiet(methods);  // set from the program: no change handling
    methods->setCurrentIndex(0);
  }
  // The snapshot is taken after the resets, so it carries method index 0 three times.
  view_.ReplotRawPairs(Chart3Controls(), context_.PlotRows());
  context_.ShowPlotDone(true);
}

void ExtendedPanel::ComboBox15Change() {
  view_.DrawByMethods(Chart3Controls(), context_.PlotRows());
  // Reports the plot as done only while drawing is not switched off, unlike SpeedButton5Click,
  // which reports it regardless.
  context_.ShowPlotDone(!context_.NoGrafics());
}

// Passes the state of all three axis boxes, so it need not know which one was clicked.
void ExtendedPanel::CB10_AClick() { view_.PutOnChosenAxes(Chart3Controls()); }

}  // namespace kovir::recording_analyser
