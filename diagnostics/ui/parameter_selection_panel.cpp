#include "diagnostics/ui/parameter_selection_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/ui/actuator_panel.h"
#include "diagnostics/ui/panel_widgets.h"

namespace kovir::diagnostics {

ParameterSelectionPanel::ParameterSelectionPanel(QWidget* parent) : QWidget(parent) {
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

  GroupBox_IO = new ActuatorPanel(this);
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
}

void ParameterSelectionPanel::ApplyProfile(const EcuModeProfile& profile) {
  Key_Dopuski->setVisible(profile.analysisKeysVisible);
  Key_Izmer->setVisible(profile.analysisKeysVisible);
  GroupBox_IO->ApplyProfile(profile);
}

void ParameterSelectionPanel::FillParameters(const SelectedEcu& selected) {
  const QSignalBlocker blocker(CheckListBox1);
  CheckListBox1->clear();
  const std::int32_t count = std::clamp<std::int32_t>(selected.paramCount, 0, ParamTableSize);
  for (std::int32_t r = 0; r < count; ++r) {
    const QString name = QString::fromStdString(selected.params[r].name);
    auto* item = new QListWidgetItem(name, CheckListBox1);
    // Pointing at a parameter shows its name whole, however narrow the column; pointing between
    // items shows no hint.
    item->setToolTip(name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(selected.params[r].selected ? Qt::Checked : Qt::Unchecked);
  }
}

void ParameterSelectionPanel::ShowTicks(const SelectedEcu& selected) {
  const QSignalBlocker blocker(CheckListBox1);
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    CheckListBox1->item(i)->setCheckState(selected.params[i].selected ? Qt::Checked
                                                                      : Qt::Unchecked);
  }
}

void ParameterSelectionPanel::TickAll(bool ticked) {
  const QSignalBlocker blocker(CheckListBox1);
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    CheckListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

std::vector<bool> ParameterSelectionPanel::Ticks() const {
  std::vector<bool> ticks;
  for (int r = 0; r < CheckListBox1->count(); ++r) {
    ticks.push_back(CheckListBox1->item(r)->checkState() == Qt::Checked);
  }
  return ticks;
}

void ParameterSelectionPanel::SetChoiceEnabled(bool enabled) {
  CheckListBox1->setEnabled(enabled);
  Key_SelectAll->setEnabled(enabled);
  Key_UnSelectAll->setEnabled(enabled);
}

}  // namespace kovir::diagnostics
