#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "chart_views/chart_model.h"
#include "platform/timers.h"

namespace kovir::chart_views {

// The axis editors, Auto boxes and deferred axis sync of the views' charts.
//
// Every axis of `Chart1` .. `Chart4` has two integer limit editors and an "Auto" box. Typing a
// limit holds that end of the axis at once and, 100 ms later, unchecks the axis's Auto box;
// checking an Auto box makes the axis fit its data again and, 100 ms later, copies the fitted
// limits back into the chart's editors. The copy is deferred through one pending slot,
// `PendingAxisSync` (a post overwrites a code not yet run), run by `Timer1` (100 ms on the
// platform timers: posting while it runs keeps its period); each tick runs one action, stops the
// timer and clears the slot.
//
// The controller owns the editors' texts and the boxes' states, and keeps the event rules on
// which all of this rests: writing a different text into an editor runs its change handler
// (nested, when the handler rewrites its own text), setting a box to the other state runs its
// click handler, and writing the text or state a control already has runs nothing. The window
// forwards what the user does (EditorTextChanged, BoxToggled) and shows what the controller
// writes (ControlsDisplay, called before the handler runs). The charts are reached through their
// axes only (ChartAxes: the chart model, or a fake in tests).
//
// Failures (a text that is no number, a limit outside the 32-bit range, a limit the chart
// refuses) end the handling where they arise and are reported once, with the platform's text,
// through the error report; what was done before stays. A tick whose action fails still stops
// the timer and clears the slot, so the failure is not repeated every 100 ms.

// The 24 limit editors; a window with three charts has the first 18.
enum class AxisEditor {
  SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6, SpinEdit7, SpinEdit8, SpinEdit9,
  SpinEdit10, SpinEdit11, SpinEdit12, SpinEdit13, SpinEdit14, SpinEdit15, SpinEdit16, SpinEdit17, SpinEdit18,
  SpinEdit4LMax, SpinEdit4LMin, SpinEdit4RMax, SpinEdit4RMin, SpinEdit4BMin, SpinEdit4BMax,
};
inline constexpr int AxisEditorCount = 24;

// The 12 Auto boxes; a window with three charts has the first 9. Box k - 1 has `AxisAutoFlags` index k.
enum class AutoBox {
  CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9,
  CB4_L_A, CB4_R_A, CB4_B_A,
};
inline constexpr int AutoBoxCount = 12;

enum class AxisEnd { Lower, Upper };

// One row of the editor table: the axis end an editor bounds and the code it posts.
struct AxisEditorRow {
  AxisEditor editor;
  const char* name;
  int chart;  // 1 .. 4
  AxisSide side;
  AxisEnd end;
  int code;
  // `SpinEdit3` .. `SpinEdit6`, `SpinEdit9`, `SpinEdit10` make their end non-automatic before
  // they look at the text.
  bool endNonAutomaticFirst;
};

// One row of the box table: the axis a box makes automatic, its flag and the code it posts when
// checked (its chart's copy code).
struct AutoBoxRow {
  AutoBox box;
  const char* name;
  int chart;
  AxisSide side;
  int flag;
  int code;
};

const AxisEditorRow& EditorRow(AxisEditor editor);
const AutoBoxRow& BoxRow(AutoBox box);
// The editor of one end of a chart's axis, and the box of a chart's axis.
AxisEditor EditorOf(int chart, AxisSide side, AxisEnd end);
AutoBox BoxOf(int chart, AxisSide side);
// The code that copies a chart's limits into its editors: 1, 7, 13, 17.
int ChartSyncCode(int chart);

// The charts whose axes a window keeps in sync; the flags and codes that apply follow from them.
enum class SyncedCharts {
  Chart1To4 = 4,  // four charts: codes 1 .. 17, flags 1 .. 12
  Chart1To3 = 3,  // `Chart1` .. `Chart3`: codes 1 .. 13, flags 1 .. 9
};

// How the window shows what the controller writes into its controls.
struct ControlsDisplay {
  std::function<void(AxisEditor, const std::string&)> showEditorText;
  std::function<void(AutoBox, bool)> showBoxChecked;
};

class AxisSyncController {
 public:
  // `charts[k - 1]` is `Chart<k>`; a window that syncs three charts gives no `Chart4`. The charts
  // and the timers must outlive the controller.
  // A handler that names a chart the controller was not given (`Chart4` of a three-chart window)
  // does nothing.
  AxisSyncController(SyncedCharts synced, std::array<ChartAxes*, 4> charts, Timers& timers,
                     std::function<void(const std::string&)> reportError, ControlsDisplay display = {});
  ~AxisSyncController();
  AxisSyncController(const AxisSyncController&) = delete;
  AxisSyncController& operator=(const AxisSyncController&) = delete;

  // The window's widgets, once they exist.
  void SetDisplay(ControlsDisplay display) { display_ = std::move(display); }

  SyncedCharts Synced() const { return synced_; }
  bool Has(AxisEditor editor) const;
  bool Has(AutoBox box) const;
  bool HasChart(int chart) const;

  // Controls. Editors start at "0", boxes checked.
  const std::string& EditorText(AxisEditor editor) const;
  bool BoxChecked(AutoBox box) const;

  // What the user did: a new text typed into an editor, a box clicked (the window connects its
  // widgets' text-changed and toggled signals here). The same text or state runs nothing.
  void EditorTextChanged(AxisEditor editor, std::string_view text);
  void BoxToggled(AutoBox box, bool checked);
  // What another handler of the window writes, under the same rules.
  void SetEditorText(AxisEditor editor, std::string_view text);
  void SetBoxChecked(AutoBox box, bool checked);

  // `AxisAutoFlags` (index 1 .. 12, or 1 .. 9), all false at start.
  bool AutoFlag(int index) const;
  void SetAutoFlag(int index, bool value);

  // `PendingAxisSync` and `Timer1`: a post sets the code and enables the timer (a code of a
  // chart the controller was not given is not posted).
  int PendingAxisSync() const { return pending_; }
  void Post(int code);
  bool Timer1Enabled() const;
  // `Timer1`'s tick (`Timer1Timer`): the pending copy runs, the timer stops and nothing is
  // pending any more; the timer calls it.
  void RunPendingSync();

  // The view handlers' shared step (`CB1_AClick`, `CB7_AClick`, `CB10_AClick`, `CB13_AClick`
  // after moving their series): every axis of the chart whose box is checked is made automatic,
  // the chart's flags take the boxes' states, and the chart's copy code is posted.
  void ReapplyAutoBoxes(int chart);
  // `RefreshChart1AutoAxes` and `RefreshChart4AutoAxes` (where a window's six-line lists and
  // `Chart4` refresh their axes): for each checked box of the chart, right, bottom, left in this
  // order: the axis made automatic, its flag set, the copy code posted.
  void RefreshChart1AutoAxes();
  void RefreshChart4AutoAxes();
  // What a load does to the axes: both ends of `Chart1`'s three axes and of the left and bottom
  // axes of `Chart2` and `Chart3` automatic, `CheckBox1` .. `CheckBox5` checked, code 8 posted,
  // every flag true.
  void ResetAfterLoad();

  // The popup items that set a bottom-axis limit from the pointer (`N16`, `N17` on `Chart1`,
  // `N18`, `N24` on `Chart2`, `N19`, `N25` on `Chart3`, `N20`, `N26` on `Chart4`). The bottom-axis
  // value under the pointer, in 15 significant digits with its sign and exponent, rounded half to
  // even, becomes the limit when it lies below the axis's maximum (lower) or above its minimum
  // (upper): its editor shows it, the axis's Auto box is unchecked and its flag cleared, the
  // chart's copy is posted and the end is held there. Otherwise nothing changes.
  void BottomLimitFromCursor(int chart, AxisEnd end, double bottomAxisValue);

 private:
  ChartAxes& Chart(int chart) const;
  AxisModel& AxisOf(int chart, AxisSide side) const;
  int ChartCount() const;
  int FlagCount() const;
  template <typename Handler>
  void Reporting(Handler handler);
  void WriteEditor(AxisEditor editor, std::string_view text);
  void WriteBox(AutoBox box, bool checked);
  void ApplyEditorText(AxisEditor editor);
  void ApplyAutoBox(AutoBox box);
  void RunAction(int code);
  void CopyAsText(int chart);
  void CopyAsIntegers(int chart);
  void Recheck(std::initializer_list<int> flags);
  void Refresh(int chart, std::initializer_list<AxisSide> order);

  SyncedCharts synced_;
  std::array<ChartAxes*, 4> charts_;
  std::function<void(const std::string&)> reportError_;
  ControlsDisplay display_;
  std::array<std::string, AxisEditorCount> texts_;
  std::array<bool, AutoBoxCount> checked_;
  std::array<bool, AutoBoxCount + 1> flags_{};
  int pending_ = 0;
  // While step A writes the automatic ends, the editors' handler rounds them outward.
  bool copyingAutomaticEnds_ = false;
  std::unique_ptr<Timer> timer1_;
};

}  // namespace kovir::chart_views
