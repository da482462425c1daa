/*
 * Builds a chart's popup menu and carries out its items. A handler that needs a position reads the
 * popup's bottom-axis value and passes it to a method that takes the value as an argument. The two
 * marks set that way are kept in `marks_`, and the analysis item later works from them alone.
 * Results leave through the functions, range editors and axis controller given in the setup.
 */
#include "chart_views/ui/record_menu.h"

#include <QAction>
#include <QMenu>
#include <string>
#include <utility>

#include "chart_views/axis_sync_controller.h"
#include "chart_views/cursor_picking.h"
#include "chart_views/ui/chart_view.h"
#include "chart_views/ui/form_widgets.h"
#include "chart_views/ui/limit_editor.h"

namespace kovir::chart_views {

// `marks_` starts from `setup_`, since the parameter has been moved from by then; this needs
// `setup_` declared before `marks_`.
RecordMenu::RecordMenu(ChartView* chart1, RecordMenuSetup setup)
    : QObject(chart1), chart1_(chart1), setup_(std::move(setup)), marks_(setup_.marks) {
  PopupMenu1 = Named(new QMenu(chart1), "PopupMenu1");
  // Takes the member pointer by reference, so an item that is not added leaves its member null.
  const auto item = [&](QAction*& action, const PopupItemName& name, void (RecordMenu::*handler)()) {
    action = Named(PopupMenu1->addAction(QString::fromUtf8(name.caption)), name.name);
    connect(action, &QAction::triggered, this, handler);
  };
  item(N1, {"N1", "Стартовая позиция"}, &RecordMenu::N1Click);
  item(N2, {"N2", "Конечная позиция"}, &RecordMenu::N2Click);
  item(N3, {"N3", "Анализ (от CT до КН)"}, &RecordMenu::N3Click);
  item(N4, {"N4", "Значения записи"}, &RecordMenu::N4Click);
  const struct {
    QAction** start;
    QAction** end;
    void (RecordMenu::*startClick)();
    void (RecordMenu::*endClick)();
  } rangeItems[] = {{&N9, &N10, &RecordMenu::N9Click, &RecordMenu::N10Click},
                    {&N21, &N22, &RecordMenu::N21Click, &RecordMenu::N22Click}};
  // The first range gets `N9` and `N10`, the second `N21` and `N22`; a third would get no items,
  // as the table ends there.
  for (std::size_t k = 0; k < setup_.ranges.size() && k < std::size(rangeItems); ++k) {
    item(*rangeItems[k].start, setup_.ranges[k].start, rangeItems[k].startClick);
    item(*rangeItems[k].end, setup_.ranges[k].end, rangeItems[k].endClick);
  }
  if (setup_.bottomLimits != nullptr) {
    item(N16, {"N16", "Минимальное значения по нижней оси"}, &RecordMenu::N16Click);
    item(N17, {"N17", "Максимальное значения по нижней оси"}, &RecordMenu::N17Click);
  }
  new ChartPopup(chart1, PopupMenu1);
}

double RecordMenu::PopupBottomValue() const { return PopupValue(setup_.popupBottomValue, *chart1_); }

// When the mark is not taken, `N3` keeps its caption.
void RecordMenu::MarkStart(double bottomAxisValue) {
  if (marks_.MarkStart(bottomAxisValue)) N3->setText(Text(marks_.N3Caption()));
}

void RecordMenu::MarkEnd(double bottomAxisValue) {
  if (marks_.MarkEnd(bottomAxisValue)) N3->setText(Text(marks_.N3Caption()));
}

void RecordMenu::AnalyseMarkedRecords() {
  if (marks_.AllowAnalysis()) setup_.analyseMarkedRecords(marks_.AnalysisStartRecord(), marks_.AnalysisEndRecord());
  setup_.showPage(1);
}

void RecordMenu::ShowRecordValues(double bottomAxisValue) {
  // Tests whether there is a record, not its number, so a record 0 would still be shown.
  if (const auto record = RecordAtCursor(bottomAxisValue)) setup_.showRecordValues(*record);
  setup_.showPage(2);
}

// `range` counts from 0 in the order of the setup's ranges; an index past the last one does
// nothing.
void RecordMenu::RangeEndAt(std::size_t range, bool start, double bottomAxisValue) {
  if (range >= setup_.ranges.size()) return;
  const RecordMenuRange& r = setup_.ranges[range];
  // The editor's change handler reads the same number back.
  if (const auto record = r.range->SetFromCursor(start, bottomAxisValue)) {
    (start ? r.startEditor : r.endEditor)->SetText(std::to_string(*record));
  }
}

void RecordMenu::BottomLimitAt(AxisEnd end, double bottomAxisValue) {
  // The 1 stands for `Chart1`, the chart whose limits this menu sets.
  if (setup_.bottomLimits != nullptr) setup_.bottomLimits->BottomLimitFromCursor(1, end, bottomAxisValue);
}

void RecordMenu::N1Click() { MarkStart(PopupBottomValue()); }
void RecordMenu::N2Click() { MarkEnd(PopupBottomValue()); }
// Needs no pointer value: the marks were placed by earlier clicks.
void RecordMenu::N3Click() { AnalyseMarkedRecords(); }
void RecordMenu::N4Click() { ShowRecordValues(PopupBottomValue()); }
void RecordMenu::N9Click() { RangeEndAt(0, true, PopupBottomValue()); }
void RecordMenu::N10Click() { RangeEndAt(0, false, PopupBottomValue()); }
void RecordMenu::N21Click() { RangeEndAt(1, true, PopupBottomValue()); }
void RecordMenu::N22Click() { RangeEndAt(1, false, PopupBottomValue()); }
void RecordMenu::N16Click() { BottomLimitAt(AxisEnd::Lower, PopupBottomValue()); }
void RecordMenu::N17Click() { BottomLimitAt(AxisEnd::Upper, PopupBottomValue()); }

}  // namespace kovir::chart_views
