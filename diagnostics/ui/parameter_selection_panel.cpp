/*
 * Holds the tick list of parameters and the keys that switch between the parameter views. A change
 * of ticks goes from the list widget to the program's choice, which renews the list rows, and then
 * to the views that show them. Ticks written by the code itself are set with the list's signals
 * blocked, so they do not come back as clicks. Row i of the list stands for row i of the selected
 * ECU's parameter table, and filling, showing and reading the ticks all rely on that.
 */
#include "diagnostics/ui/parameter_selection_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/actuator_panel.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/panel_widgets.h"
#include "diagnostics/ui/parameter_list_panel.h"

namespace kovir::diagnostics {

// The view pointers are used later without a null check, so the views must exist before a tick
// changes or a view key is pressed.
ParameterSelectionPanel::ParameterSelectionPanel(DiagnosticProgram& program, Views views,
                                                 QWidget* parent)
    : QWidget(parent), program_(program), views_(views) {
  setObjectName("Panel32");
  setFixedWidth(320);
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(Utf8("ВЫБОР ПАРАМЕТРОВ"), this));
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName("CheckListBox1");
  column->addWidget(CheckListBox1, 1);
  auto* selectRow = new QHBoxLayout();
  Key_SelectAll = NamedButton("Key_SelectAll", "ВЫДЕЛИТЬ ВСЕ", this);
  Key_UnSelectAll = NamedButton("Key_UnSelectAll", "УБРАТЬ ВСЕ", this);
  selectRow->addWidget(Key_SelectAll);
  selectRow->addWidget(Key_UnSelectAll);
  column->addLayout(selectRow);

  GroupBox_IO = new ActuatorPanel(program_, this);
  column->addWidget(GroupBox_IO);

  auto* keys = new QGridLayout();
  Key_Spisok = NamedButton("Key_Spisok", "СПИСОК", this);
  Key_Dopuski = NamedButton("Key_Dopuski", "АНАЛИЗ", this);
  Key_Izmer = NamedButton("Key_Izmer", "ИЗМЕРЕНИЯ", this);
  Key_Value = NamedButton("Key_Value", "ЗНАЧЕНИЯ", this);
  Key_Monitor = NamedButton("Key_Monitor", "МОНИТОР", this);
  Key_Grafic = NamedButton("Key_Grafic", "ГРАФИК", this);
  keys->addWidget(Key_Grafic, 0, 0);
  keys->addWidget(Key_Monitor, 0, 1);
  keys->addWidget(Key_Value, 1, 0);
  keys->addWidget(Key_Spisok, 1, 1);
  keys->addWidget(Key_Dopuski, 2, 0);
  keys->addWidget(Key_Izmer, 2, 1);
  column->addLayout(keys);

  // The signal's item is ignored, because the handler reads all ticks again. itemChanged also
  // fires for changes to an item's flags, hint or tick made in code, hence the signal blockers in
  // the methods that write them.
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { CheckListBox1Click(); });
  connect(Key_SelectAll, &QPushButton::clicked, this,
          &ParameterSelectionPanel::Key_SelectAllClick);
  connect(Key_UnSelectAll, &QPushButton::clicked, this,
          &ParameterSelectionPanel::Key_UnSelectAllClick);
  connect(Key_Spisok, &QPushButton::clicked, this, &ParameterSelectionPanel::Key_SpisokClick);
  connect(Key_Dopuski, &QPushButton::clicked, this, &ParameterSelectionPanel::Key_DopuskiClick);
  connect(Key_Grafic, &QPushButton::clicked, this, &ParameterSelectionPanel::Key_GraficClick);
  connect(Key_Value, &QPushButton::clicked, this, &ParameterSelectionPanel::Key_ValueClick);
  connect(Key_Monitor, &QPushButton::clicked, this, &ParameterSelectionPanel::Key_MonitorClick);
  connect(Key_Izmer, &QPushButton::clicked, this, &ParameterSelectionPanel::Key_IzmerClick);
}

// One flag of the profile governs both the analysis and the measurement key. The other four view
// keys are the same for every profile.
void ParameterSelectionPanel::ApplyProfile(const EcuModeProfile& profile) {
  Key_Dopuski->setVisible(profile.analysisKeysVisible);
  Key_Izmer->setVisible(profile.analysisKeysVisible);
  GroupBox_IO->ApplyProfile(profile);
}

void ParameterSelectionPanel::FillParameters(const SelectedEcu& selected) {
  // Without the blocker, setting up each item would run the click handler and store the ticks of a
  // half-filled list.
  const QSignalBlocker blocker(CheckListBox1);
  CheckListBox1->clear();
  // The count is held between 0 and ParamTableSize, so a bad count cannot lead the loop outside
  // the table.
  const std::int32_t count = std::clamp<std::int32_t>(selected.paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < count; ++r) {
    const QString name = QString::fromStdString(selected.params[r].name);
    // Giving the list as parent appends the item at the end and makes the list its owner, so the
    // next clear deletes it.
    auto* item = new QListWidgetItem(name, CheckListBox1);
    // Pointing at a parameter shows its name whole, however narrow the column; pointing between
    // items shows no hint.
    item->setToolTip(name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(selected.params[r].selected ? Qt::Checked : Qt::Unchecked);
  }
}

// Goes by the number of items in the list, not by paramCount, so the list must have been filled
// for the same selection first.
void ParameterSelectionPanel::ShowTicks(const SelectedEcu& selected) {
  const QSignalBlocker blocker(CheckListBox1);
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    CheckListBox1->item(i)->setCheckState(selected.params[i].selected ? Qt::Checked
                                                                      : Qt::Unchecked);
  }
}

// Changes only the boxes on screen. TicksChanged stores the same state in the program's choice
// right after.
void ParameterSelectionPanel::TickAll(bool ticked) {
  const QSignalBlocker blocker(CheckListBox1);
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    CheckListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

// Entry r is the tick of list row r, and an empty list gives an empty vector.
std::vector<bool> ParameterSelectionPanel::Ticks() const {
  std::vector<bool> ticks;
  for (int r = 0; r < CheckListBox1->count(); ++r) {
    ticks.push_back(CheckListBox1->item(r)->checkState() == Qt::Checked);
  }
  return ticks;
}

// Locks only the choice of parameters; the view keys and the actuator group are left as they are.
void ParameterSelectionPanel::SetChoiceEnabled(bool enabled) {
  CheckListBox1->setEnabled(enabled);
  Key_SelectAll->setEnabled(enabled);
  Key_UnSelectAll->setEnabled(enabled);
}

void ParameterSelectionPanel::CheckListBox1Click() { TicksChanged(TickChange::Clicked); }

void ParameterSelectionPanel::Key_SelectAllClick() { TicksChanged(TickChange::AllTicked); }

void ParameterSelectionPanel::Key_UnSelectAllClick() { TicksChanged(TickChange::AllCleared); }

// Shared path of a single click and the two keys. It stores the ticks first, then renews the
// program's list, then the views, because each step reads what the one before has left.
void ParameterSelectionPanel::TicksChanged(TickChange change) {
  const bool cleared = change == TickChange::AllCleared;
  if (change == TickChange::Clicked) {
    // A tick counts only while the parameters are shown.
    if (!program_.Shown().parameters) return;
    program_.Choice().TakeTicks(Ticks(), true);
  } else {
    // The keys (and their menu items) store all or none whatever is shown; clearing empties
    // the list and the views at once.
    TickAll(!cleared);
    // The count comes from the filled list, so the number of stored ticks matches the rows on
    // screen.
    program_.Choice().TickAll(CheckListBox1->count(), !cleared);
    // Ticking all while the parameters are not shown ends here, with the ticks stored but the list
    // not rebuilt. Clearing goes on, so no view keeps old parameters.
    if (!cleared && !program_.Shown().parameters) return;
  }
  if (cleared) {
    program_.Choice().ClearList();
  } else {
    program_.Choice().RebuildList();
  }
  // ShowList copies the program's rows as they stand, so the rows must be renewed before it is
  // called.
  program_.Choice().RefreshList();
  views_.list->ShowList();
  const Screen& shown = program_.Shown();
  // Big values and gauges are renewed only while shown. Otherwise their keys set them up when they
  // are next opened.
  if (shown.bigValues) views_.bigValues->Fill();
  if (shown.gauges) {
    if (cleared) {
      views_.gauges->HideGauges();
    } else {
      // The result is not needed here, since the call below decides whether an empty gauge view
      // gives way to the list.
      views_.gauges->SetUp();
    }
  }
  // With nothing ticked the big values give way to the (empty) list; the gauges too when the
  // last tick was taken off by hand, while after "УБРАТЬ ВСЕ" the gauge panel stays, empty.
  program_.EmptyViewsGiveWayToList(!cleared);
  // The charts are told of every change that gets this far, whichever view is shown.
  views_.charts->RelayForSelection();
}

void ParameterSelectionPanel::Key_SpisokClick() { program_.ShowView(ParameterView::List); }

// The values are filled before the view is switched, so it opens with the parameters ticked now.
void ParameterSelectionPanel::Key_ValueClick() {
  views_.bigValues->Fill();
  program_.ShowView(ParameterView::BigValues);
}

void ParameterSelectionPanel::Key_GraficClick() {
  views_.charts->Key_GraficClick();
  program_.ShowView(ParameterView::Charts);
}

// The gauges are set up for the current ticks before the switch. Whether the gauge view really
// came up is then read back from the program, and the gauges are placed only if it did.
void ParameterSelectionPanel::Key_MonitorClick() {
  views_.gauges->SetUp();
  program_.ShowView(ParameterView::Gauges);
  if (program_.Shown().gauges) views_.gauges->LayOut();
}

void ParameterSelectionPanel::Key_IzmerClick() {
  program_.ShowView(ParameterView::Measurements);
}

// The view is switched before its columns are fitted and the analysis is started. The report key's
// state is refreshed after the start, and the report itself is turned off.
void ParameterSelectionPanel::Key_DopuskiClick() {
  program_.ShowView(ParameterView::Analysis);
  views_.analysis->FitColumns();
  program_.Analysis().Start();
  views_.analysis->ShowReportEnabled();
  program_.ShowAnalysisReport(false);
  // The boxes are written again from the selection once the analysis has started, so they match
  // the ticks the program holds at that point.
  ShowTicks(program_.Selection());
}

}  // namespace kovir::diagnostics
