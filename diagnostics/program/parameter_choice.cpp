/*
 * Moves the ticks and warning limits of the selected ECU between selected_ and their ini files,
 * and turns its parameter rows into the list grid. Restore fills selected_.params and
 * selected_.tolerances; RebuildList and RefreshList carry the rows into listGrid_, and both end in
 * ShowOnlyReadValues, which asks reading_ which rows hold a real reading. Failures on the tick
 * file go to showError_, while LimitParameters and SaveLimits hand the error text back to the
 * caller.
 */
#include "diagnostics/program/parameter_choice.h"

#include <algorithm>

#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/program/reading_state.h"
#include "platform/ini_file.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir {

// Holds references to `selected` and `reading`, so both must outlive this object.
ParameterChoice::ParameterChoice(SelectedEcu& selected, const ReadingState& reading,
                                 std::filesystem::path programFolder, char decimalSeparator,
                                 std::function<void(const std::string&)> showError)
    : selected_(selected),
      reading_(reading),
      folder_(std::move(programFolder)),
      decimalSeparator_(decimalSeparator),
      showError_(std::move(showError)) {}

bool ParameterChoice::Restore() {
  // A paramon.ini that cannot be written is told once: the ticks are then not stored again into
  // the same file.
  bool paramonWritable = true;
  try {
    IniFile paramon(TickedParametersFile(folder_));
    RestoreSelectedParameters(paramon, selected_.ecuType, selected_.paramCount, selected_.params);
  } catch (const PlatformError& error) {
    paramonWritable = false;
    showError_(error.Text());
  }
  // Stands after the catch, so the limits are read even when the ticks could not be restored.
  const IniFile limits(WarningLimitFile(folder_, selected_.ecuType));
  ReadToleranceLimits(limits, selected_.paramCount, decimalSeparator_, selected_.tolerances);
  return paramonWritable;
}

void ParameterChoice::TakeTicks(const std::vector<bool>& ticks, bool store) {
  // The shorter of the two bounds the loop: with 40 parameters and 25 ticks, rows 0 to 24 are set
  // and the rest keep their ticks.
  const std::int32_t count =
      std::min<std::int32_t>(selected_.paramCount, static_cast<std::int32_t>(ticks.size()));
  for (std::int32_t r = 0; r < count; ++r) selected_.params[r].selected = ticks[r];
  if (!store) return;
  try {
    IniFile paramon(TickedParametersFile(folder_));
    StoreSelection(paramon, selected_.ecuType, selected_.params, count);
  } catch (const PlatformError& error) {
    // The new ticks stay in force in memory; only the file lacks them.
    showError_(error.Text());
  }
}

void ParameterChoice::TickAll(std::int32_t count, bool ticked) {
  try {
    IniFile paramon(TickedParametersFile(folder_));
    SetAllParametersSelected(paramon, selected_.ecuType, selected_.params, count, ticked);
  } catch (const PlatformError& error) {
    showError_(error.Text());
  }
}

void ParameterChoice::ResetList() {
  RebuildList();
  // Covers rows already read too, whose values RebuildList alone would keep.
  for (ListGridRow& row : listGrid_.rows) row.value = AwaitingValueText;  // until the first answer
}

bool ParameterChoice::ValuesRead() const {
  // New data waiting for the views comes from an answer too.
  return reading_.Answered();
}

void ParameterChoice::RebuildList() {
  listGrid_ = BuildListGrid(selected_.params, selected_.paramCount, NumberTextSeparator);
  // A zero nobody read must not look like a reading.
  ShowOnlyReadValues();
}

void ParameterChoice::ClearList() { listGrid_ = ListGrid{}; }

void ParameterChoice::RefreshList() {
  // Without new data the grid keeps its texts, placeholders included.
  if (!reading_.ValuesArrived()) return;
  RefreshListGrid(listGrid_, selected_.params, selected_.paramCount, reading_.UsesReceivedFlags(),
                  NumberTextSeparator);
  ShowOnlyReadValues();
}

void ParameterChoice::ShowOnlyReadValues() {
  // A row that no answer of this session wrote keeps the placeholder.
  for (ListGridRow& row : listGrid_.rows) {
    // "- - -" says the same of the rows whose answers flag them.
    if (row.parameter < ParamTableSize && !reading_.Read(static_cast<std::int32_t>(row.parameter)) &&
        row.value != NotReceivedText) {
      // Rows with an index outside the parameter table are left alone, as reading_ tracks none for
      // them.
      row.value = AwaitingValueText;
    }
  }
}

std::optional<std::vector<std::string>> ParameterChoice::LimitParameters(
    std::int32_t ecuType, std::string& error) const {
  try {
    return ParameterNamesOfType(folder_, ecuType);
  } catch (const PlatformError& failure) {
    // `error` is written only here, so on success it keeps what the caller had in it.
    error = failure.Text();
    return std::nullopt;
  }
}

ShownLimits ParameterChoice::LimitsOf(std::int32_t ecuType, int parameter) const {
  const IniFile limits(WarningLimitFile(folder_, ecuType));
  return ReadShownLimits(limits, parameter, decimalSeparator_);
}

std::optional<std::string> ParameterChoice::SaveLimits(std::int32_t ecuType, int parameter,
                                                       bool active, const std::string& minimum,
                                                       const std::string& maximum) {
  try {
    // The file follows the `ecuType` argument, which need not be the selected type;
    // selected_.tolerances is not touched.
    IniFile limits(WarningLimitFile(folder_, ecuType));
    SaveWarningLimits(limits, parameter, active, minimum, maximum, decimalSeparator_);
  } catch (const PlatformError& error) {
    return error.Text();
  }
  return std::nullopt;
}

}  // namespace kovir
