/*
 * Keeps each chart axis in step with its two limit editors and its Auto box. A changed text or
 * tick is stored, shown and applied, and leaves a code in a single pending slot; the 100 ms timer
 * then runs that code, which either unticks the box of a hand-set axis or copies a chart's limits
 * into its editors. Copying goes through the same handlers as typing, so it holds the ends it
 * copies and posts codes of its own, which RunPendingSync drops. The auto flags tell a copy which
 * boxes must end up ticked.
 */
#include "chart_views/axis_sync_controller.h"

#include <cmath>
#include <stdexcept>

#include "chart_views/cursor_picking.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir::chart_views {
namespace {

using enum AxisSide;
using enum AxisEnd;

// EditorRow indexes this table by the enum value, so the rows must stand in enum order. The number
// is the code a change posts, whose SyncCodes row unticks the Auto box of the same axis: 3 from
// SpinEdit3 or SpinEdit4 leads to CheckBox2. The last column holds the end even when the text is
// then empty or rejected.
constexpr AxisEditorRow Editors[AxisEditorCount] = {
    {AxisEditor::SpinEdit1, "SpinEdit1", 1, Left, Upper, 2, false},
    {AxisEditor::SpinEdit2, "SpinEdit2", 1, Left, Lower, 2, false},
    {AxisEditor::SpinEdit3, "SpinEdit3", 1, Right, Upper, 3, true},
    {AxisEditor::SpinEdit4, "SpinEdit4", 1, Right, Lower, 3, true},
    {AxisEditor::SpinEdit5, "SpinEdit5", 1, Bottom, Lower, 4, true},
    {AxisEditor::SpinEdit6, "SpinEdit6", 1, Bottom, Upper, 4, true},
    {AxisEditor::SpinEdit7, "SpinEdit7", 2, Left, Upper, 5, false},
    {AxisEditor::SpinEdit8, "SpinEdit8", 2, Left, Lower, 5, false},
    {AxisEditor::SpinEdit9, "SpinEdit9", 2, Bottom, Lower, 6, true},
    {AxisEditor::SpinEdit10, "SpinEdit10", 2, Bottom, Upper, 6, true},
    {AxisEditor::SpinEdit11, "SpinEdit11", 2, Right, Upper, 9, false},
    {AxisEditor::SpinEdit12, "SpinEdit12", 2, Right, Lower, 9, false},
    {AxisEditor::SpinEdit13, "SpinEdit13", 3, Right, Upper, 11, false},
    {AxisEditor::SpinEdit14, "SpinEdit14", 3, Right, Lower, 11, false},
    {AxisEditor::SpinEdit15, "SpinEdit15", 3, Bottom, Lower, 12, false},
    {AxisEditor::SpinEdit16, "SpinEdit16", 3, Bottom, Upper, 12, false},
    {AxisEditor::SpinEdit17, "SpinEdit17", 3, Left, Upper, 10, false},
    {AxisEditor::SpinEdit18, "SpinEdit18", 3, Left, Lower, 10, false},
    {AxisEditor::SpinEdit4LMax, "SpinEdit4LMax", 4, Left, Upper, 14, false},
    {AxisEditor::SpinEdit4LMin, "SpinEdit4LMin", 4, Left, Lower, 14, false},
    {AxisEditor::SpinEdit4RMax, "SpinEdit4RMax", 4, Right, Upper, 15, false},
    {AxisEditor::SpinEdit4RMin, "SpinEdit4RMin", 4, Right, Lower, 15, false},
    {AxisEditor::SpinEdit4BMin, "SpinEdit4BMin", 4, Bottom, Lower, 16, false},
    {AxisEditor::SpinEdit4BMax, "SpinEdit4BMax", 4, Bottom, Upper, 16, false},
};

// Also indexed by the enum value. The first number is the flag, which must stay one above the
// box's position because Recheck subtracts 1 to get the box back; the second is the copy code,
// shared by the three boxes of a chart.
constexpr AutoBoxRow Boxes[AutoBoxCount] = {
    {AutoBox::CheckBox1, "CheckBox1", 1, Left, 1, 1},    {AutoBox::CheckBox2, "CheckBox2", 1, Right, 2, 1},
    {AutoBox::CheckBox3, "CheckBox3", 1, Bottom, 3, 1},  {AutoBox::CheckBox4, "CheckBox4", 2, Left, 4, 7},
    {AutoBox::CheckBox5, "CheckBox5", 2, Bottom, 5, 7},  {AutoBox::CheckBox6, "CheckBox6", 2, Right, 6, 7},
    {AutoBox::CheckBox7, "CheckBox7", 3, Left, 7, 13},   {AutoBox::CheckBox8, "CheckBox8", 3, Right, 8, 13},
    {AutoBox::CheckBox9, "CheckBox9", 3, Bottom, 9, 13}, {AutoBox::CB4_L_A, "CB4_L_A", 4, Left, 10, 17},
    {AutoBox::CB4_R_A, "CB4_R_A", 4, Right, 11, 17},     {AutoBox::CB4_B_A, "CB4_B_A", 4, Bottom, 12, 17},
};

// What a tick does for each code.
enum class SyncAction { None, CopyAsText, CopyAsIntegers, Uncheck, CopyAfterLoad };
struct SyncCodeRow {
  SyncAction action;
  int chart;         // CopyAsText, CopyAsIntegers
  AutoBox box;       // Uncheck
};
// The position in the table is the code. Columns an action does not use hold fillers, so CheckBox1
// in a copy row does not refer to that box.
constexpr SyncCodeRow SyncCodes[18] = {
    {SyncAction::None, 0, AutoBox::CheckBox1},
    {SyncAction::CopyAsText, 1, AutoBox::CheckBox1},      // 1
    {SyncAction::Uncheck, 0, AutoBox::CheckBox1},         // 2
    {SyncAction::Uncheck, 0, AutoBox::CheckBox2},         // 3
    {SyncAction::Uncheck, 0, AutoBox::CheckBox3},         // 4
    {SyncAction::Uncheck, 0, AutoBox::CheckBox4},         // 5
    {SyncAction::Uncheck, 0, AutoBox::CheckBox5},         // 6
    {SyncAction::CopyAsIntegers, 2, AutoBox::CheckBox1},  // 7
    {SyncAction::CopyAfterLoad, 0, AutoBox::CheckBox1},   // 8
    {SyncAction::Uncheck, 0, AutoBox::CheckBox6},         // 9
    {SyncAction::Uncheck, 0, AutoBox::CheckBox7},         // 10
    {SyncAction::Uncheck, 0, AutoBox::CheckBox8},         // 11
    {SyncAction::Uncheck, 0, AutoBox::CheckBox9},         // 12
    {SyncAction::CopyAsIntegers, 3, AutoBox::CheckBox1},  // 13
    {SyncAction::Uncheck, 0, AutoBox::CB4_L_A},           // 14
    {SyncAction::Uncheck, 0, AutoBox::CB4_R_A},           // 15
    {SyncAction::Uncheck, 0, AutoBox::CB4_B_A},           // 16
    {SyncAction::CopyAsText, 4, AutoBox::CheckBox1},      // 17
};

// The order in which a copy writes a chart's limits.
constexpr std::pair<AxisSide, AxisEnd> CopyOrder[6] = {{Left, Upper}, {Left, Lower}, {Bottom, Upper},
                                                       {Bottom, Lower}, {Right, Upper}, {Right, Lower}};

constexpr int SyncTimerIntervalMs = 100;

// A limit editor's text for a whole number, saturating where a 64-bit integer ends: such a text
// is refused by the integer check that follows.
std::string IntegerText(long double wholeNumber) { return std::to_string(Round(wholeNumber)); }

// The whole number next to an automatic end on the side away from the data: the ceiling of an
// upper end, the floor of a lower one.
long double OutwardWhole(long double limit, AxisEnd end) { return end == Upper ? std::ceil(limit) : std::floor(limit); }

double End(const AxisModel& axis, AxisEnd end) { return end == Upper ? axis.Maximum() : axis.Minimum(); }

// An end has to be held as well as set, or the next Fit would replace its value.
void SetEndNonAutomatic(AxisModel& axis, AxisEnd end) {
  if (end == Upper) {
    axis.SetAutomaticMaximum(false);
  } else {
    axis.SetAutomaticMinimum(false);
  }
}

void SetEnd(AxisModel& axis, AxisEnd end, double value) {
  if (end == Upper) {
    axis.SetMaximum(value);
  } else {
    axis.SetMinimum(value);
  }
}

}  // namespace

const AxisEditorRow& EditorRow(AxisEditor editor) { return Editors[static_cast<int>(editor)]; }
const AutoBoxRow& BoxRow(AutoBox box) { return Boxes[static_cast<int>(box)]; }

AxisEditor EditorOf(int chart, AxisSide side, AxisEnd end) {
  for (const AxisEditorRow& row : Editors) {
    if (row.chart == chart && row.side == side && row.end == end) return row.editor;
  }
  throw std::out_of_range("no limit editor for chart " + std::to_string(chart));
}

AutoBox BoxOf(int chart, AxisSide side) {
  for (const AutoBoxRow& row : Boxes) {
    if (row.chart == chart && row.side == side) return row.box;
  }
  throw std::out_of_range("no Auto box for chart " + std::to_string(chart));
}

// The Left box can stand for the whole chart: the codes are 1, 7, 13 and 17 for charts 1 to 4.
int ChartSyncCode(int chart) { return BoxRow(BoxOf(chart, Left)).code; }

AxisSyncController::AxisSyncController(SyncedCharts synced, std::array<ChartAxes*, 4> charts, Timers& timers,
                                       std::function<void(const std::string&)> reportError, ControlsDisplay display)
    : synced_(synced), charts_(charts), reportError_(std::move(reportError)), display_(std::move(display)) {
  // The controls on screen must start with these values, since no display call announces them.
  // Writing "0" into a fresh editor counts as no change and runs no handler.
  texts_.fill("0");
  checked_.fill(true);
  timer1_ = timers.CreateTimer([this] { RunPendingSync(); });
  timer1_->SetInterval(SyncTimerIntervalMs);
}

AxisSyncController::~AxisSyncController() = default;

bool AxisSyncController::Has(AxisEditor editor) const { return HasChart(EditorRow(editor).chart); }

bool AxisSyncController::Has(AutoBox box) const { return HasChart(BoxRow(box).chart); }

int AxisSyncController::FlagCount() const { return 3 * ChartCount(); }

int AxisSyncController::ChartCount() const { return static_cast<int>(synced_); }

ChartAxes& AxisSyncController::Chart(int chart) const {
  ChartAxes* axes = chart >= 1 && chart <= 4 ? charts_[chart - 1] : nullptr;
  if (axes == nullptr) throw std::out_of_range("no chart " + std::to_string(chart));
  return *axes;
}

AxisModel& AxisSyncController::AxisOf(int chart, AxisSide side) const { return Chart(chart).Axis(side); }

const std::string& AxisSyncController::EditorText(AxisEditor editor) const { return texts_[static_cast<int>(editor)]; }
bool AxisSyncController::BoxChecked(AutoBox box) const { return checked_[static_cast<int>(box)]; }

// A PlatformError ends the handler and becomes a message, but what was stored before it stays, so
// a refused text remains in its editor. Other exceptions, such as the out_of_range from Chart(),
// pass on to the caller.
template <typename Handler>
void AxisSyncController::Reporting(Handler handler) {
  try {
    handler();
  } catch (const PlatformError& error) {
    if (reportError_) reportError_(error.what());
  }
}

void AxisSyncController::EditorTextChanged(AxisEditor editor, std::string_view text) {
  if (!Has(editor)) return;
  Reporting([&] { WriteEditor(editor, text); });
}

void AxisSyncController::BoxToggled(AutoBox box, bool checked) {
  if (!Has(box)) return;
  Reporting([&] { WriteBox(box, checked); });
}

void AxisSyncController::SetEditorText(AxisEditor editor, std::string_view text) { EditorTextChanged(editor, text); }
void AxisSyncController::SetBoxChecked(AutoBox box, bool checked) { BoxToggled(box, checked); }

bool AxisSyncController::AutoFlag(int index) const {
  return index >= 1 && index <= FlagCount() && flags_[static_cast<std::size_t>(index)];
}

void AxisSyncController::SetAutoFlag(int index, bool value) {
  if (index >= 1 && index <= FlagCount()) flags_[static_cast<std::size_t>(index)] = value;
}

void AxisSyncController::Post(int code) {
  // With three charts the highest code is 13, so 14 to 17, which belong to chart 4, are ignored.
  const int highestCode = ChartSyncCode(ChartCount());
  if (code < 1 || code > highestCode) return;
  const SyncCodeRow& row = SyncCodes[code];
  const bool chartsPresent = row.action == SyncAction::CopyAfterLoad
                                 ? HasChart(1) && HasChart(2) && HasChart(3)
                                 : HasChart(row.action == SyncAction::Uncheck ? BoxRow(row.box).chart : row.chart);
  if (!chartsPresent) return;
  // There is one slot, so a later code replaces one still waiting; methods that post more than
  // once rely on the last one winning.
  pending_ = code;
  timer1_->SetEnabled(true);
}

bool AxisSyncController::Timer1Enabled() const { return timer1_->Enabled(); }

void AxisSyncController::RunPendingSync() {
  const int code = pending_;
  Reporting([&] { RunAction(code); });
  // Clearing the slot after the action drops the codes its own handlers posted. A copy of chart 1
  // can post 2, 4 and 3 from its editors; a 3 left pending would untick CheckBox2 on the next
  // tick. Reporting has caught any PlatformError by now, so a failed action is cleared too.
  timer1_->SetEnabled(false);
  pending_ = 0;
}

// The event rules: only a different text or state runs the handler, which sees the new one.
void AxisSyncController::WriteEditor(AxisEditor editor, std::string_view text) {
  std::string& shown = texts_[static_cast<int>(editor)];
  // This test also ends the recursion: ApplyEditorText writes the rounded text back, and writing
  // the same text again does nothing.
  if (shown == text) return;
  shown = std::string(text);
  if (display_.showEditorText) display_.showEditorText(editor, shown);
  ApplyEditorText(editor);
}

void AxisSyncController::WriteBox(AutoBox box, bool checked) {
  bool& shown = checked_[static_cast<int>(box)];
  if (shown == checked) return;
  shown = checked;
  if (display_.showBoxChecked) display_.showBoxChecked(box, checked);
  ApplyAutoBox(box);
}

// The change handler of a limit editor (`TForm1.SpinEdit1Change` ...).
void AxisSyncController::ApplyEditorText(AxisEditor editor) {
  const AxisEditorRow& row = EditorRow(editor);
  AxisModel& axis = AxisOf(row.chart, row.side);
  if (row.endNonAutomaticFirst) SetEndNonAutomatic(axis, row.end);
  const std::string text = EditorText(editor);  // a copy: the nested run rewrites it
  // An empty field or a lone minus occurs midway through typing; returning here sets no limit and
  // reports nothing.
  if (text.empty() || text == "-") return;
  const long double typed = StrToFloat(text, NumberTextSeparator);
  const std::string integerText = IntegerText(copyingAutomaticEnds_ ? OutwardWhole(typed, row.end) : typed);
  // Typing 12.4 writes 12 here, which runs this handler again, nested, with the whole number; the
  // outer run then sets the same limit a second time. During a text copy 12.4 becomes 13 for an
  // upper end and 12 for a lower one.
  WriteEditor(editor, integerText);
  const std::int32_t value = StrToInt(integerText);
  // Strict on both sides: with a minimum of 0, an upper text of 0 stays in the editor but does not
  // reach the axis. A value that passes is in order, so SetEnd will not refuse it.
  const bool applies = row.end == Upper ? value > axis.Minimum() : value < axis.Maximum();
  if (!applies) return;
  SetEndNonAutomatic(axis, row.end);
  // After a hand edit the box is unticked only when the timer runs this code, and that holds the
  // axis's other end at its current value too.
  Post(row.code);
  SetEnd(axis, row.end, value);
}

// The click handler of an Auto box (`TForm1.CheckBox1Click` ...).
void AxisSyncController::ApplyAutoBox(AutoBox box) {
  const AutoBoxRow& row = BoxRow(box);
  AxisModel& axis = AxisOf(row.chart, row.side);
  if (BoxChecked(box)) {
    // Both ends are refitted now. The posted copy then writes them to the editors, whose handlers
    // hold each limit they accept, so a ticked box does not mean that the axis stays automatic.
    axis.SetAutomatic(true);
    SetAutoFlag(row.flag, true);
    Post(row.code);
    return;
  }
  axis.SetAutomatic(false);
  SetAutoFlag(row.flag, false);
  if (box == AutoBox::CheckBox9) {
    // `Chart3`'s bottom axis takes the limits its editors show; a text that is no integer counts
    // as 0, and a crossed limit is refused by the chart.
    axis.SetMinimum(StrToIntDef(EditorText(AxisEditor::SpinEdit15), 0));
    axis.SetMaximum(StrToIntDef(EditorText(AxisEditor::SpinEdit16), 0));
  }
}

void AxisSyncController::RunAction(int code) {
  if (code < 1 || code > 17) return;
  const SyncCodeRow& row = SyncCodes[code];
  switch (row.action) {
    case SyncAction::None:
      return;
    case SyncAction::CopyAsText:
      CopyAsText(row.chart);
      if (row.chart == 1) {
        Recheck({1, 3, 2});
      } else {
        Recheck({10, 11, 12});
      }
      return;
    case SyncAction::CopyAsIntegers:
      CopyAsIntegers(row.chart);
      if (row.chart == 2) {
        Recheck({4, 5, 6});
      } else {
        Recheck({7, 8, 9});
      }
      return;
    case SyncAction::Uncheck:
      WriteBox(row.box, false);
      return;
    case SyncAction::CopyAfterLoad:
      CopyAsText(1);
      Recheck({1, 3, 2});
      CopyAsIntegers(2);
      CopyAsIntegers(3);
      // ResetAfterLoad can leave flags 6 to 9 set over unticked boxes, and this is where those
      // boxes get ticked.
      Recheck({4, 5, 6, 7, 8, 9});
      return;
  }
}

// Step A: each limit in the general format; each editor's handler then rounds it and holds the end.
// Here the handler rounds outward, upper up and lower down, so that the held range keeps every
// point the automatic one showed: rounded to the nearest, a battery recorded up to 14,2 V would be
// cut at 14 and its highest records drawn above the frame. A text typed by the user still goes
// to the nearest whole number.
void AxisSyncController::CopyAsText(int chart) {
  // Cleared on the normal and the throwing way out, or a text typed later would be rounded outward
  // as well.
  copyingAutomaticEnds_ = true;
  try {
    for (const auto& [side, end] : CopyOrder) {
      WriteEditor(EditorOf(chart, side, end), NumberText(End(AxisOf(chart, side), end)));
    }
  } catch (...) {
    copyingAutomaticEnds_ = false;
    throw;
  }
  copyingAutomaticEnds_ = false;
}

// Step B: upper limits up to the next integer, lower limits down to it.
void AxisSyncController::CopyAsIntegers(int chart) {
  for (const auto& [side, end] : CopyOrder) {
    // The text is already whole, so the handler's rounding leaves it alone and
    // copyingAutomaticEnds_ is not needed: 812.7 to 4567.2 becomes 812 to 4568.
    WriteEditor(EditorOf(chart, side, end), IntegerText(OutwardWhole(End(AxisOf(chart, side), end), end)));
  }
}

// A box already ticked is left alone. One that is unticked while its flag is set gets ticked, and
// its handler makes the axis automatic again after the copy had held it.
void AxisSyncController::Recheck(std::initializer_list<int> flags) {
  for (const int flag : flags) {
    if (AutoFlag(flag)) WriteBox(static_cast<AutoBox>(flag - 1), true);
  }
}

bool AxisSyncController::HasChart(int chart) const {
  return chart >= 1 && chart <= ChartCount() && charts_[chart - 1] != nullptr;
}

void AxisSyncController::ReapplyAutoBoxes(int chart) {
  if (!HasChart(chart)) return;
  Reporting([&] {
    for (const AxisSide side : {Left, Bottom, Right}) {
      const AutoBox box = BoxOf(chart, side);
      // Set on the axis directly, because the box is already ticked and WriteBox would see no
      // change.
      if (BoxChecked(box)) AxisOf(chart, side).SetAutomatic(true);
      SetAutoFlag(BoxRow(box).flag, BoxChecked(box));
    }
    Post(ChartSyncCode(chart));
  });
}

// Unlike ReapplyAutoBoxes, this leaves the flags of unticked boxes alone and posts nothing when no
// box is ticked.
void AxisSyncController::Refresh(int chart, std::initializer_list<AxisSide> order) {
  if (!HasChart(chart)) return;
  Reporting([&] {
    for (const AxisSide side : order) {
      const AutoBox box = BoxOf(chart, side);
      if (!BoxChecked(box)) continue;
      AxisOf(chart, side).SetAutomatic(true);
      SetAutoFlag(BoxRow(box).flag, true);
      Post(ChartSyncCode(chart));
    }
  });
}

void AxisSyncController::RefreshChart1AutoAxes() { Refresh(1, {Right, Bottom, Left}); }
void AxisSyncController::RefreshChart4AutoAxes() { Refresh(4, {Right, Bottom, Left}); }

void AxisSyncController::ResetAfterLoad() {
  if (!HasChart(1) || !HasChart(2) || !HasChart(3)) return;
  Reporting([&] {
    // The axes are reset directly, since WriteBox below does nothing for a box that is already
    // ticked.
    for (const AxisSide side : {Left, Bottom, Right}) AxisOf(1, side).SetAutomatic(true);
    for (const int chart : {2, 3}) {
      AxisOf(chart, Left).SetAutomatic(true);
      AxisOf(chart, Bottom).SetAutomatic(true);
    }
    for (const AutoBox box : {AutoBox::CheckBox1, AutoBox::CheckBox2, AutoBox::CheckBox3, AutoBox::CheckBox4,
                              AutoBox::CheckBox5}) {
      WriteBox(box, true);
    }
    // This must follow the box writes, which can post 1 or 7: the last code wins, and 8 covers all
    // three charts.
    Post(8);
    for (int flag = 1; flag <= FlagCount(); ++flag) SetAutoFlag(flag, true);
  });
}

void AxisSyncController::BottomLimitFromCursor(int chart, AxisEnd end, double bottomAxisValue) {
  if (!HasChart(chart)) return;
  Reporting([&] {
    AxisModel& axis = AxisOf(chart, Bottom);
    const double value = BottomAxisValueAtCursor(bottomAxisValue);
    if (!std::isfinite(value)) return;
    const std::int64_t n = Round(value);
    const auto limit = static_cast<double>(n);
    // The rounded value is what counts: with a maximum of 60, a cursor at 59.7 gives 60 and cannot
    // become the lower limit.
    const bool applies = end == Upper ? limit > axis.Minimum() : limit < axis.Maximum();
    if (!applies) return;
    const AxisEditor editor = EditorOf(chart, Bottom, end);
    const AutoBox box = BoxOf(chart, Bottom);
    // When the editor already shows this number its handler does not run, which is why the end is
    // held and set again below.
    WriteEditor(editor, std::to_string(n));
    SetEndNonAutomatic(axis, end);
    // Cleared here as well because WriteBox does nothing for an unticked box; a flag left set
    // would make the coming Recheck tick it again.
    SetAutoFlag(BoxRow(box).flag, false);
    WriteBox(box, false);
    // Replaces the untick code the editor may have posted. The box is already unticked, and the
    // copy brings the chart's other editors up to date.
    Post(ChartSyncCode(chart));
    SetEnd(axis, end, limit);
  });
}

}  // namespace kovir::chart_views
