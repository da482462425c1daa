#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "analyser_views/axis_sync_controller.h"
#include "analyser_views/chart_model.h"
#include "analyser_views/y_of_x.h"
#include "recording_analyser/data_set_loader.h"

namespace kovir::recording_analyser {

// The Y=F(x) view (`Chart2`) and the extended Y=F(x) view (`Chart3`) of the recording analyser:
// what each of their handlers redraws, shows, hides and posts, worked on the charts' models and
// the axis controller. The window reads its controls into the structs below and calls the
// handler of the same name; it shows the models and writes nothing back but what a handler
// returns. Every plot is computed from the data sets in one pass, with no window events in
// between, so no handler runs inside another's plot.

// The rows both views plot: the processing range of each data set (`ProcessingRangeStart1` ..
// `ProcessingRangeEnd2`, ends inclusive; an end below its start plots nothing; rows past a set's
// loaded rows are never read) and the limit variable, whose column is a ДАТА1 column that judges
// the rows of both sets.
struct YOfXRows {
  std::int32_t start1 = 0;
  std::int32_t end1 = 0;
  std::int32_t start2 = 0;
  std::int32_t end2 = 0;
  analyser_views::LimitVariable limit;
};

// `Chart2`'s series in its model: `Series7` .. `Series9` (ДАТА1), `Series16` .. `Series18` (ДАТА2).
inline constexpr std::size_t Series7 = 0;
inline constexpr std::size_t Series16 = 3;

// The controls of `Panel11` as the handlers read them. List items are indices of `ComboBox7` ..
// `ComboBox10` (-1 without a selection); item i is column i of both tables.
struct YOfXControls {
  int xItem = -1;                               // `ComboBox8`
  std::array<int, 3> yItems{-1, -1, -1};        // `ComboBox7`, `ComboBox9`, `ComboBox10`
  std::array<bool, 3> visible{true, true, true};  // `CB7_V`, `CB8_V`, `CB9_V`
  std::array<bool, 3> rightAxis{};              // `CB7_A`, `CB8_A`, `CB9_A`
  bool data2 = false;                           // `CB_D2_1` "DATA 2"
  bool noGrafics = false;                       // `No_Grafics` "Не рисовать графики"
  std::string xCaption;                         // `ComboBox8`'s text, the bottom axis title
};

class YOfXView {
 public:
  // The loader, the chart's model (six series) and the controller must outlive the view.
  YOfXView(const DataSetLoader& loader, analyser_views::ChartModel& chart2, analyser_views::AxisSyncController& axes);

  // The ДАТА1 load's drawing of `Series7` .. `Series9`: every loaded row, no range and no limit,
  // the lines shown and the bottom axis titled; nothing with "Не рисовать графики" checked. The
  // ДАТА2 lines keep their points.
  void DrawAfterData1Load(const YOfXControls& controls);
  // "Y=F(x)": replots and shows the ДАТА1 lines, whatever their boxes and "Не рисовать графики"
  // say; the ДАТА2 lines, the axes and the title stay; posts code 7.
  void SpeedButton4Click(const YOfXControls& controls, const YOfXRows& rows);
  // A new X: all six lines replotted, the three axes automatic with their Auto boxes checked and
  // flags set, the ДАТА1 lines shown, the ДАТА2 lines shown only with "DATA 2"; posts code 7.
  void ComboBox8Change(const YOfXControls& controls, const YOfXRows& rows);
  // A new Y of line 0, 1 or 2 (`ComboBox7`, `ComboBox9`, `ComboBox10`): the pair of lines
  // replotted and both shown, whatever their boxes say; bottom and left axes automatic.
  void YListChange(int line, const YOfXControls& controls, const YOfXRows& rows);
  // `CB7_AClick` (any of the three "Правая ось" boxes).
  void CB7_AClick(const YOfXControls& controls);
  // `CB7_VClick`, `CB8_VClick`, `CB9_VClick`.
  void VisibilityClick(int line, const YOfXControls& controls);
  // `CB_D2_1Click`.
  void CB_D2_1Click(const YOfXControls& controls);

 private:
  // A ДАТА1 (data1) or ДАТА2 line of `yItem` against `xItem` over the set's range.
  analyser_views::ChartPoints Line(bool data1, int xItem, int yItem, const YOfXRows& rows) const;

  const DataSetLoader& loader_;
  analyser_views::ChartModel& chart_;
  analyser_views::AxisSyncController& axes_;
};

// `Chart3`'s series in its model: `Series10` .. `Series12` (ДАТА1), `Series13` .. `Series15` (ДАТА2).
inline constexpr std::size_t Series10 = 0;
inline constexpr std::size_t Series13 = 3;

// The controls of `Panel17`. Item i of `ComboBox15` and `ComboBox11` is column i of both tables;
// a method box's index is the processing method of one ДАТА1 series and the ДАТА2 series beside it.
struct ExtendedControls {
  int xItem = -1;                                 // `ComboBox15`
  int yItem = -1;                                 // `ComboBox11`
  std::array<int, 3> methods{};                   // `ComboBox16`, `ComboBox17`, `ComboBox18`
  std::array<bool, 3> visible{true, true, true};  // `CB10_V`, `CB11_V`, `CB12_V`
  std::array<bool, 3> rightAxis{};                // `CB10_A`, `CB11_A`, `CB12_A`
  std::array<bool, 3> data2Visible{};             // `CB_D2_2_1`, `CB_D2_2_2`, `CB_D2_2_3` "D2"
  bool noGrafics = false;
  std::string xCaption;  // `ComboBox15`'s text
  std::string yCaption;  // `ComboBox11`'s text
};

class ExtendedYOfXView {
 public:
  ExtendedYOfXView(const DataSetLoader& loader, analyser_views::ChartModel& chart3,
                   analyser_views::AxisSyncController& axes);

  // The ДАТА1 load's drawing: `Series10` .. `Series12` cleared, those whose method box is at
  // "Исходные данные" filled with the raw pairs of every loaded row, all three shown; the ДАТА2
  // series hidden. Nothing with "Не рисовать графики" checked.
  void DrawAfterData1Load(const ExtendedControls& controls);
  // `ComboBox15Change`, bound to all five boxes: all six series redrawn, each by its method, the
  // three axes automatic with their Auto boxes checked, titles from the lists, each series shown
  // exactly when its box is checked; posts code 13.
  void ComboBox15Change(const ExtendedControls& controls, const YOfXRows& rows);
  // "расширеный Y=F(x)", after the window has set the method boxes back to "Исходные данные":
  // when ДАТА1's range is not the whole recording, the three ДАТА1 series are redrawn raw from
  // the range and shown; otherwise a series that still shows a method curve (or no curve at all
  // where its box now asks for the raw pairs) is redrawn raw and shown, and a series that already
  // holds the raw pairs stays as it is. The ДАТА2 series are not touched. Posts code 13.
  void SpeedButton5Click(const ExtendedControls& controls, const YOfXRows& rows);
  // `CB10_AClick`: visible ДАТА1 series move to the axis of their box; the ДАТА2 series stay on
  // the left axis.
  void CB10_AClick(const ExtendedControls& controls);
  // `CB10_VClick` .. `CB12_VClick` (series 0 .. 2) and `CB_D2_2_1Click` .. `CB_D2_2_3Click`
  // (series 3 .. 5): the series shown when its box is checked.
  void VisibilityClick(std::size_t series, bool checked);

  // Whether a ДАТА1 series holds the raw pairs of its range (not a method curve).
  bool ShowsRawPairs(std::size_t series) const { return series < rawShown_.size() && rawShown_[series]; }

 private:
  analyser_views::ChartPoints RawPairs(bool data1, int xItem, int yItem, const YOfXRows* rows) const;
  void RedrawRaw(std::size_t series, const ExtendedControls& controls, const YOfXRows& rows);

  const DataSetLoader& loader_;
  analyser_views::ChartModel& chart_;
  analyser_views::AxisSyncController& axes_;
  std::array<bool, 3> rawShown_{};
};

}  // namespace kovir::recording_analyser
