#include "diagnostics/engine/ecu_selection.h"

#include "diagnostics/engine/folder_layout.h"

#include <algorithm>
#include <utility>

#include "diagnostics/engine/ecu_data_files.h"
#include "diagnostics/engine/ecu_profile.h"
#include "platform/platform_error.h"

namespace kovir {

namespace {

std::int32_t RowsInTable(std::int32_t paramCount) {
  return std::clamp<std::int32_t>(paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
}

const TRecordUserECU* UserEcuEntry(const SelectedEcu& selected, std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(UserEcuListSize)) return nullptr;
  return &selected.userEcus.rows[static_cast<std::size_t>(index)];
}

// What a load reads before it changes anything.
struct PendingLoad {
  EcuModeProfile profile;
  std::int32_t userEcuIndex = 0;
  std::int32_t paramCount = 0;
  UserEcuParams userEcuParams{};
  EcuDataFiles files;
};

PendingLoad ReadForType(const SelectedEcu& selected, const std::filesystem::path& programFolder,
                        const EcuProfile& row, std::int32_t userEcuIndex) {
  PendingLoad load;
  load.userEcuIndex = userEcuIndex;
  load.profile = ConfigureEcuModes(row, UserEcuEntry(selected, userEcuIndex));
  load.paramCount = load.profile.paramCount;
  if (load.profile.autodetectMode == 1) return load;
  std::vector<std::string> formulaWarnings;
  if (row.userDefined) {
    load.paramCount = UserEcuEntryToLoad(selected.userEcus, userEcuIndex).parameterCount;
    load.userEcuParams = selected.userEcuParams;
    // The formula file's numbers are read with whichever mark they were written: the user's
    // settings do not come into it.
    formulaWarnings = ReadUserEcuParams(programFolder, userEcuIndex, load.userEcuParams);
  }
  load.files = ReadEcuDataFiles(programFolder, row.type, userEcuIndex);
  load.files.warnings.insert(load.files.warnings.begin(), formulaWarnings.begin(),
                             formulaWarnings.end());
  return load;
}

void PutInForce(SelectedEcu& selected, const EcuProfile& row, PendingLoad load) {
  selected.loadWarnings.clear();
  selected.loadFailure.clear();
  selected.ecuType = row;
  selected.profile = std::move(load.profile);
  selected.paramCount = load.paramCount;
  if (selected.profile.autodetectMode == 1) return;
  if (row.userDefined) {
    selected.userEcuIndex = load.userEcuIndex;
    selected.userEcuParams = std::move(load.userEcuParams);
  }
  // A .rec shorter than the type's row count gives the rows it holds; the rest are empty and
  // are not polled.
  selected.paramCount = std::min(selected.paramCount, static_cast<std::int32_t>(load.files.params.size()));
  selected.loadWarnings = std::move(load.files.warnings);
  ApplyEcuDataFiles(std::move(load.files), selected.dtcTexts, selected.params);
  SelectAllParameters(selected.params, selected.paramCount);
}

}  // namespace

void ClearRowsForSession(SelectedEcu& selected) {
  const std::int32_t lastRow =
      std::min<std::int32_t>(selected.paramCount, static_cast<std::int32_t>(ParamTableSize) - 1);
  for (std::int32_t row = 0; row <= lastRow; ++row) {
    TRecord& record = selected.params[static_cast<std::size_t>(row)];
    record.value = 0;
    record.received = false;
    record.read = false;
    record.refused = false;
  }
}

const TableRequest& RowRequest(const SelectedEcu& selected, std::int32_t row) {
  if (selected.ecuType.Row().userDefined) {
    return selected.userEcuParams[static_cast<std::size_t>(
        std::clamp<std::int32_t>(row, 0, static_cast<std::int32_t>(UserEcuParamsSize) - 1))]
        .request;
  }
  return selected.params[static_cast<std::size_t>(
      std::clamp<std::int32_t>(row, 0, static_cast<std::int32_t>(ParamTableSize) - 1))].request;
}

bool RequestCarriesRow(const SelectedEcu& selected, std::int32_t row,
                       std::span<const std::uint8_t> request) {
  if (row < 0 || row >= static_cast<std::int32_t>(ParamTableSize)) return false;
  if (selected.sequenceRows.ecuType == selected.ecuType) {
    bool inSequence = false;
    for (const SequenceRows::Carrier& carrier : selected.sequenceRows.carriers) {
      if (!carrier.rows.test(static_cast<std::size_t>(row))) continue;
      if (std::ranges::equal(carrier.request, request)) return true;
      inSequence = true;
    }
    if (inSequence) return false;
  }
  return std::ranges::equal(RowRequest(selected, row).Bytes(), request);
}

void SelectAllParameters(ParamTable& params, std::int32_t paramCount) {
  for (std::int32_t row = 0; row < RowsInTable(paramCount); ++row) {
    params[static_cast<std::size_t>(row)].selected = true;
  }
}

void RestoreSelectedParameters(IniFile& paramon, std::int32_t ecuType, std::int32_t paramCount,
                               ParamTable& params) {
  const std::string section = std::to_string(ecuType);
  std::vector<std::pair<std::string, std::string>> missing;
  for (std::int32_t row = 0; row < RowsInTable(paramCount); ++row) {
    const std::string key = std::to_string(row);
    const std::int32_t value = paramon.ReadInteger(section, key, -1);
    TRecord& record = params[static_cast<std::size_t>(row)];
    if (value == -1) missing.emplace_back(key, "1");
    else if (value == 0) record.selected = false;
    else if (value == 1) record.selected = true;
  }
  if (!missing.empty()) paramon.WriteStrings(section, missing);
}

void ReadToleranceLimits(const IniFile& limits, std::int32_t paramCount, char decimalSeparator,
                         std::vector<ToleranceRow>& tolerances) {
  tolerances.resize(ParamTableSize);
  for (std::int32_t row = 0; row < RowsInTable(paramCount); ++row) {
    const std::string section = std::to_string(row);
    ToleranceRow& limit = tolerances[static_cast<std::size_t>(row)];
    // The flag is a byte: a missing key (-1) reads as 255.
    limit.active = static_cast<std::uint8_t>(limits.ReadInteger(section, "AKTIVE", -1) & 0xFF);
    limit.minimum = limits.ReadFloat(section, "MIN", -99999, decimalSeparator);
    limit.maximum = limits.ReadFloat(section, "MAX", 99999, decimalSeparator);
  }
}

void ChooseNode(SelectedEcu& selected, const std::filesystem::path& programFolder,
                std::int32_t nodeType) {
  selected.userChooserVisible = ProfileOf(nodeType).userDefined;
  if (selected.userChooserVisible) selected.userEcus = ReadUserEcuList(programFolder);
}

SelectionOutcome ChooseEcu(SelectedEcu& selected, const std::filesystem::path& programFolder,
                           std::int32_t nodeType, std::int32_t userChoice, char decimalSeparator) {
  if (nodeType == 0) return SelectionOutcome::NothingSelected;
  // The one look-up of the chosen type's row: everything after reads the row.
  const EcuProfile row = ProfileOf(nodeType);
  const bool userDefined = row.userDefined;
  // Item k of the chooser stands for the user ECU whose line made that item.
  if (userDefined && (userChoice < 0 || static_cast<std::size_t>(userChoice) >=
                                                 selected.userEcus.indices.size())) {
    return SelectionOutcome::NothingSelected;
  }
  const std::int32_t userEcuIndex =
      userDefined ? selected.userEcus.indices[static_cast<std::size_t>(userChoice)]
                      : selected.userEcuIndex;
  PendingLoad load = ReadForType(selected, programFolder, row, userEcuIndex);
  selected.chartChoiceActive = false;
  PutInForce(selected, row, std::move(load));
  if (selected.profile.autodetectMode == 1) return SelectionOutcome::Autodetect;

  IniFile paramon(TickedParametersFile(programFolder));
  RestoreSelectedParameters(paramon, nodeType, selected.paramCount, selected.params);
  const IniFile limits(WarningLimitFile(programFolder, nodeType));
  ReadToleranceLimits(limits, selected.paramCount, decimalSeparator, selected.tolerances);
  return SelectionOutcome::Loaded;
}

void LoadDetectedEcu(SelectedEcu& selected, const std::filesystem::path& programFolder) {
  const EcuProfile row = selected.ecuType.Row();
  try {
    // A detected engine controller is never the user-defined ECU: no formula file comes into it.
    PendingLoad load = ReadForType(selected, programFolder, row, selected.userEcuIndex);
    PutInForce(selected, row, std::move(load));
  } catch (const PlatformError&) {
    // The detected type is set up, but the rows in the table are an earlier type's: none of
    // them may be polled or shown under this type's names.
    selected.loadWarnings.clear();
    selected.profile = ConfigureEcuModes(row, UserEcuEntry(selected, selected.userEcuIndex));
    selected.paramCount = 0;
    throw;
  }
}

std::vector<std::string> StartUpSelection(SelectedEcu& selected,
                                          const std::filesystem::path& programFolder,
                                          const StartupSettings& settings) {
  std::vector<std::string> messages;
  selected.userEcus = ReadUserEcuList(programFolder);
  messages = selected.userEcus.warnings;
  selected.userEcuIndex = settings.userEcuIndex;

  // The stored type is set up even when its files fail to load, so the window shows which
  // type is chosen; the tables stay empty.
  selected.ecuType = settings.ecuType;
  const EcuProfile row = selected.ecuType.Row();
  selected.profile = ConfigureEcuModes(row, UserEcuEntry(selected, settings.userEcuIndex));
  selected.paramCount = selected.profile.paramCount;
  if (selected.profile.autodetectMode == 1) return messages;
  try {
    PendingLoad load =
        ReadForType(selected, programFolder, row, settings.userEcuIndex);
    PutInForce(selected, row, std::move(load));
    messages.insert(messages.end(), selected.loadWarnings.begin(), selected.loadWarnings.end());
  } catch (const PlatformError& error) {
    // No rows of this type are in force, so none may be polled or shown.
    selected.paramCount = 0;
    selected.loadFailure = error.Text();
    // A bad line of list.txt that is this ECU's own is told once.
    if (std::find(messages.begin(), messages.end(), selected.loadFailure) == messages.end()) {
      messages.push_back(selected.loadFailure);
    }
  }
  return messages;
}

}  // namespace kovir
