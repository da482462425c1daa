#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/param_table.h"

namespace kovir {

// The big-value view shows the first four ticked parameters in very large type, one per quarter
// of the view (places A, B, C, D: top left, top right, bottom left, bottom right). The fill runs
// when the view is opened and when the choice changes; the refresh on every presentation tick.
// Both are plain functions of the parameter table, so the window only copies their texts and
// colours into its labels.

inline constexpr std::size_t BigValuePlaceCount = 4;

// The first `limit` ticked rows among 0..paramCount-1, in row order: the k-th of them goes to
// place (or gauge) k.
std::vector<std::size_t> FirstSelectedRows(const ParamTable& params, std::int32_t paramCount,
                                           std::size_t limit);

// A font colour the warning limits decide. Default is black for the labels and the gauge's own
// text colour for a gauge.
enum class FontColour { Default, Green, Red };

// Whether a value lies outside its warning limits: below the minimum, or not at or below the
// maximum (so a value that is no number counts as outside).
bool OutsideLimits(float value, const ToleranceRow& limits);

// Whether the row's warning limits colour it: colouring is switched on and the row's limits are
// active (Active = 1). A row without limits never does.
bool LimitsColourRow(std::size_t row, const std::vector<ToleranceRow>& tolerances, bool limitsOn);

struct BigValuePlace {
  std::size_t parameter = 0;  // the ParamTable row shown
  std::string name;
  std::string value;
};

// What the fill shows: places A.. for the first four ticked rows (fewer when fewer are ticked;
// the places beyond are hidden but keep their quarter). With none ticked the view gives way to
// the list.
struct BigValueFill {
  std::vector<BigValuePlace> places;
  bool switchToList = false;
};

// A place's value while no answer of the session in progress has written its row: the row holds
// the zero of the start (or an earlier session's value), which is no reading.
inline constexpr const char* NoBigValueText = "—";

// The value text of a place: the number, whatever the row's display kind (a yes/no parameter
// shows 0 or 1, not "НЕТ"/"ДА"), once the row has been read; NoBigValueText until then.
std::string BigValueText(const TRecord& row, char decimalSeparator);

// Names and values of places A to D.
BigValueFill FillBigValues(const ParamTable& params, std::int32_t paramCount,
                           char decimalSeparator);

// One refresh of a place: the new value text and both label colours. The name is not rewritten.
struct BigValueRefresh {
  std::string value;
  FontColour nameColour = FontColour::Default;
  FontColour valueColour = FontColour::Default;
};

// Every tick: the value text of each shown place, black unless colouring is on and the row's
// limits are active; then the name turns green and the value red when it lies outside. A row not
// read yet lies neither inside nor outside: its "—" stays black.
std::vector<BigValueRefresh> RefreshBigValues(const ParamTable& params, std::int32_t paramCount,
                                              const std::vector<ToleranceRow>& tolerances,
                                              bool limitsOn, char decimalSeparator);

}  // namespace kovir
