/*
 * Builds the five slots' controls and carries data between them and the slot logic in
 * measurements_. The constructor connects each parameter list to its slot and registers the
 * section callback. Each run of that callback reads the boxes, calls Tick once for all slots and
 * then shows the lines, result texts and errors it returns. FillLists replaces the parameter names
 * without telling the slots.
 */
#include "diagnostics/ui/measurements_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/ui/panel_widgets.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

MeasurementsPanel::MeasurementsPanel(DiagnosticProgram& program,
                                     std::function<void(const std::string&)> showError,
                                     QWidget* parent)
    : QWidget(parent), program_(program), showError_(std::move(showError)) {
  setObjectName("Panel38");
  // Five groups and the result memo, a sixth of the view each.
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  for (std::size_t n = 0; n < GroupBoxA.size(); ++n) {
    // Object names count from 1 while the arrays count from 0, so n = 0 makes GroupBox1A,
    // CB1B_Izmer and Izmer_EDIT1A.
    const int slot = static_cast<int>(n) + 1;
    auto* group = new QGroupBox(QString("Параметр %1").arg(slot), this);
    group->setObjectName(QString("GroupBox%1A").arg(slot));
    auto* grid = new QGridLayout(group);
    auto* parameter = new QComboBox(group);
    parameter->setObjectName(QString("CB%1B_Izmer").arg(slot));
    // The list's width follows the 16-character minimum set below and not its longest item, so a
    // long parameter name cannot widen the group.
    parameter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    parameter->setMinimumContentsLength(16);
    auto* from = new QLineEdit(QStringLiteral("0"), group);
    from->setObjectName(QString("Izmer_EDIT%1A").arg(slot));
    auto* to = new QLineEdit(QStringLiteral("5"), group);
    to->setObjectName(QString("Izmer_EDIT%1B").arg(slot));
    auto* result = new QLineEdit(group);
    result->setObjectName(QString("Izmer_EDIT%1C").arg(slot));
    result->setReadOnly(true);
    // Room for a limit such as "3000,5" and a time such as "1,235E04".
    const int boxWidth = result->fontMetrics().horizontalAdvance(QStringLiteral("0000,000E00"));
    for (QLineEdit* box : {from, to, result}) box->setMinimumWidth(boxWidth);
    auto* kindCaption = new QLabel(Utf8("Тип измерения"), group);
    auto* kind = new QComboBox(group);
    kind->setObjectName(QString("CB%1A_Izmer").arg(slot));
    kind->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    kindCaption->hide();
    kind->hide();
    grid->addWidget(new QLabel(Utf8("Параметр:"), group), 0, 0);
    grid->addWidget(parameter, 0, 1, 1, 5);
    grid->addWidget(new QLabel(Utf8("Значение от:"), group), 1, 0);
    grid->addWidget(from, 1, 1);
    grid->addWidget(new QLabel(Utf8("до"), group), 1, 2);
    grid->addWidget(to, 1, 3);
    grid->addWidget(new QLabel(Utf8("Результат(время изменения):"), group), 1, 4);
    grid->addWidget(result, 1, 5);
    grid->addWidget(kindCaption, 0, 6);
    grid->addWidget(kind, 1, 6);
    grid->setColumnStretch(5, 1);
    rows->addWidget(group, 1);
    GroupBoxA[n] = group;
    CBB_Izmer[n] = parameter;
    CBA_Izmer[n] = kind;
    Izmer_EDITA[n] = from;
    Izmer_EDITB[n] = to;
    Izmer_EDITC[n] = result;
  }
  Memo5 = new QPlainTextEdit(this);
  Memo5->setObjectName("Memo5");
  rows->addWidget(Memo5, 1);
  // The handlers are listed in slot order, because entry n is connected to list n. They take no
  // argument, so Qt drops the index that the signal carries.
  const std::array<void (MeasurementsPanel::*)(), 5> changes = {
      &MeasurementsPanel::CB1B_IzmerChange, &MeasurementsPanel::CB2B_IzmerChange,
      &MeasurementsPanel::CB3B_IzmerChange, &MeasurementsPanel::CB4B_IzmerChange,
      &MeasurementsPanel::CB5B_IzmerChange};
  for (std::size_t n = 0; n < changes.size(); ++n) {
    connect(CBB_Izmer[n], &QComboBox::currentIndexChanged, this, changes[n]);
  }
  // The callback captures this panel, so the panel must be alive whenever the program runs the
  // section.
  program_.SetSection(PresentationCycle::Section::Measurements,
                      [this] { return MeasurementSection(); });
}

void MeasurementsPanel::FillLists() {
  const SelectedEcu& selected = program_.Selection();
  // A negative count becomes 0 and a count above ParamTableSize is cut to it, so the loop below
  // reads only rows that the table has.
  const std::int32_t count = std::clamp<std::int32_t>(selected.paramCount, 0, ParamTableSize);
  QStringList names;
  names.reserve(count + 1);
  // The empty item shifts the parameters by one: index 0 means no parameter, and table row r
  // stands at index r + 1. The reserve above counts this extra item.
  names.append(QString());
  for (std::int32_t r = 0; r < count; ++r) {
    names.append(QString::fromStdString(selected.params[r].name));
  }
  for (QComboBox* list : CBB_Izmer) {
    // Filled by the program, not chosen by the user: the slots keep their counts.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(names);
    // A refill drops the earlier choice, and each list goes back to the empty item.
    list->setCurrentIndex(0);
  }
}

// Each handler passes on its zero-based slot number, so the first list reports slot 0 and the
// fifth slot 4. They run when a list's index changes, except while FillLists blocks the signals.
void MeasurementsPanel::CB1B_IzmerChange() { measurements_.ParameterChanged(0); }
void MeasurementsPanel::CB2B_IzmerChange() { measurements_.ParameterChanged(1); }
void MeasurementsPanel::CB3B_IzmerChange() { measurements_.ParameterChanged(2); }
void MeasurementsPanel::CB4B_IzmerChange() { measurements_.ParameterChanged(3); }
void MeasurementsPanel::CB5B_IzmerChange() { measurements_.ParameterChanged(4); }

// Gathers the five slots' entries afresh on each run, so an edit to a limit box counts from the
// next run without a handler of its own. The limits go to Tick as the typed text, and nothing is
// parsed here.
PresentationCycle::Outcome MeasurementsPanel::MeasurementSection() {
  const SelectedEcu& selected = program_.Selection();
  MeasurementSlots::Entries entries;
  for (std::size_t n = 0; n < MeasurementSlots::SlotCount; ++n) {
    // The index is passed unshifted, so 0 still stands for the empty item and 1 for table row 0.
    entries[n] = {CBB_Izmer[n]->currentIndex(), Izmer_EDITA[n]->text().toStdString(),
                  Izmer_EDITB[n]->text().toStdString()};
  }
  const MeasurementSlots::TickResult result = measurements_.Tick(
      entries, selected.params, selected.paramCount, NumberTextSeparator);
  // Lines are appended, so results already in the memo stay there.
  for (const std::string& line : result.lines) {
    Memo5->appendPlainText(QString::fromStdString(line));
  }
  for (std::size_t n = 0; n < MeasurementSlots::SlotCount; ++n) {
    // A slot without a result text keeps what its box shows. A text equal to the one shown is not
    // written again, which spares a needless update on each run.
    if (result.resultTexts[n] && Izmer_EDITC[n]->text().toStdString() != *result.resultTexts[n]) {
      Izmer_EDITC[n]->setText(QString::fromStdString(*result.resultTexts[n]));
    }
  }
  // Errors are reported last, when the memo and the result boxes are already up to date. They do
  // not stop the cycle, as the outcome is Continue in either case.
  for (const std::string& error : result.errors) showError_(error);
  return PresentationCycle::Outcome::Continue;
}

}  // namespace kovir::diagnostics
