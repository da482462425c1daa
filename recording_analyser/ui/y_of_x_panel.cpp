#include "recording_analyser/ui/y_of_x_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_styles.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "recording_analyser/ui/view_colours.h"

namespace kovir::recording_analyser {

using chart_views::Box;
using chart_views::Named;

YOfXPanel::YOfXPanel(const PanelContext& context, QWidget* parent)
    : ValueChartPanel(context, 2, parent), view_(context.loader, context.Chart(2), context.axes) {
  namespace colours = chart_views::chart_colours;
  // These controls are shared through the context. The CB_A and CB_V boxes used below are not
  // created here, so they must exist before this constructor runs.
  chart_views::ViewControls& controls = context_.controls;
  ComboBox7 = List("ComboBox7", parent);
  ComboBox8 = List("ComboBox8", parent);
  ComboBox9 = List("ComboBox9", parent);
  ComboBox10 = List("ComboBox10", parent);

  // The lists with their boxes, "DATA 2" and the "D2" labels beside the Y lists.
  QGridLayout* grid11 = ListGrid(parent, "Panel11");
  // The widget the grid is installed on; the lists made with parent move to it when they are added
  // to the grid.
  QWidget* panel11 = grid11->parentWidget();
  CB_D2_1 = Box("CB_D2_1", "DATA 2", false, panel11, true);
  LB_2_A = Named(new QLabel("D2", panel11), "LB_2_A");
  LB_2_B = Named(new QLabel("D2", panel11), "LB_2_B");
  LB_2_C = Named(new QLabel("D2", panel11), "LB_2_C");
  ColourOnBlack(LB_2_A, colours::clGreen);
  ColourOnBlack(LB_2_B, colours::clWhite);
  ColourOnBlack(LB_2_C, colours::clGray);
  ListColours(ComboBox7, colours::clRed);
  ListColours(ComboBox9, colours::clBlue);
  ListColours(ComboBox10, colours::clYellow);
  // The last number counts boxes from 1, so 7, 8 and 9 become indices 6, 7 and 8.
  const struct {
    QComboBox* list;
    QLabel* d2;
    int boxes;
  } rows[] = {{ComboBox7, LB_2_A, 7}, {ComboBox9, LB_2_B, 8}, {ComboBox10, LB_2_C, 9}};
  int row = 0;
  for (const auto& r : rows) {
    grid11->addWidget(r.list, row, 0);
    grid11->addWidget(r.d2, row, 1);
    grid11->addWidget(controls.CB_A[static_cast<std::size_t>(r.boxes - 1)], row, 2);
    grid11->addWidget(controls.CB_V[static_cast<std::size_t>(r.boxes - 1)], row, 3);
    ++row;
  }
  // The loop leaves row at 3, which puts the X list in a fourth row below the Y lists.
  grid11->addWidget(ComboBox8, row, 0);
  grid11->addWidget(CB_D2_1, row, 3);
  grid11->setColumnStretch(0, 1);

  // The chart must be placed first, as the panel, the styling and the popup menu all use this
  // pointer.
  controls.Chart2 = chart_views::ChartPlace(context_.Chart(2), "Chart2", parent);
  controls.Panel9 = chart_views::ViewPanel(parent, "Panel9", controls.Chart2,
                                           NumberedAxisStrip(controls, parent, "Panel10", 7, 4, 8, true),
                                           NumberedAxisStrip(controls, parent, "Panel13", 11, 6, 12, true),
                                           {NumberedAxisStrip(controls, parent, "Panel12", 9, 5, 10, false), panel11});
  chart_views::StyleChart2(*controls.Chart2);
  controls.Panel9->setVisible(false);

  // Connected after the layout is built, so index changes during the setup above trigger no
  // redraw.
  connect(ComboBox8, &QComboBox::currentIndexChanged, this, &YOfXPanel::ComboBox8Change);
  const QComboBox* yLists[] = {ComboBox7, ComboBox9, ComboBox10};
  for (int line = 0; line < 3; ++line) {
    const auto k = static_cast<std::size_t>(6 + line);
    // The line is captured by value because the handler outlives the loop. A list's signal also
    // fires when code changes its index, whereas a box's clicked signal does not fire on
    // setChecked.
    connect(yLists[line], &QComboBox::currentIndexChanged, this, [this, line] { YListChange(line); });
    connect(controls.CB_A[k], &QCheckBox::clicked, this, &YOfXPanel::CB7_AClick);
    connect(controls.CB_V[k], &QCheckBox::clicked, this, [this, line] { CB_VClick(line); });
  }
  connect(CB_D2_1, &QCheckBox::clicked, this, &YOfXPanel::CB_D2_1Click);

  PopupMenu2 = BuildPopupMenu(controls.Chart2, {"PopupMenu2", {"N5", "N6", "N7", "N8", "N18", "N24"}});
  // Valid only after BuildPopupMenu, which sets processingItem_ to the third item, named N7.
  N7 = processingItem_;
}

// With nothing selected, an index is -1 and the X caption is empty; both are passed on as they
// are.
YOfXControls YOfXPanel::Chart2Controls() const {
  YOfXControls c;
  c.xItem = ComboBox8->currentIndex();
  c.yItems = {ComboBox7->currentIndex(), ComboBox9->currentIndex(), ComboBox10->currentIndex()};
  for (std::size_t line = 0; line < 3; ++line) {
    c.visible[line] = context_.controls.CB_V[6 + line]->isChecked();
    c.rightAxis[line] = context_.controls.CB_A[6 + line]->isChecked();
  }
  c.data2 = CB_D2_1->isChecked();
  c.noGrafics = context_.NoGrafics();
  c.xCaption = ComboBox8->currentText().toStdString();
  return c;
}

void YOfXPanel::DrawAfterData1Load() { view_.DrawAfterData1Load(Chart2Controls()); }

// Reports the plot as done whatever NoGrafics says, unlike the list handlers, which report true
// only when it is off.
void YOfXPanel::SpeedButton4Click() {
  view_.Replot(Chart2Controls(), context_.PlotRows());
  context_.ShowPlotDone(true);
}

void YOfXPanel::ComboBox8Change() {
  view_.DrawForNewX(Chart2Controls(), context_.PlotRows());
  context_.ShowPlotDone(!context_.NoGrafics());
}

// Passes the changed line along with the full snapshot, so the view knows which of the three lists
// was changed.
void YOfXPanel::YListChange(int line) {
  view_.DrawForNewY(line, Chart2Controls(), context_.PlotRows());
  context_.ShowPlotDone(!context_.NoGrafics());
}

// Takes no line number: one click on any of the three axis boxes hands over the state of them all.
void YOfXPanel::CB7_AClick() { view_.PutOnChosenAxes(Chart2Controls()); }
void YOfXPanel::CB_VClick(int line) { view_.ShowLine(line, Chart2Controls()); }
void YOfXPanel::CB_D2_1Click() { view_.ShowSecondSetLines(Chart2Controls()); }

}  // namespace kovir::recording_analyser
