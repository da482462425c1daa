#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_modes.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/param_table.h"
#include "diagnostics/engine/startup_settings.h"
#include "diagnostics/engine/user_ecu_list.h"
#include "platform/ini_file.h"

namespace kovir {

// The user's warning limits of one parameter row.
struct ToleranceRow {
  std::uint8_t active = 255;
  long double minimum = -99999;
  long double maximum = 99999;
};

// The requests of a type's answer-driven sequence (EcuProfile::sequence), each with the rows that
// the answer to it writes, as the type's decoder tables have them: for these types the requests
// follow the answers, so the request a row's data file names is not the one whose answer carries
// the row. Empty for a type without a sequence.
struct SequenceRows {
  std::int32_t ecuType = -1;  // the type they are of: another type's are not looked at
  struct Carrier {
    std::vector<std::uint8_t> request;
    std::bitset<ParamTableSize> rows;  // what its answer writes
  };
  // In the order the sequence asks them, round after round: after the last, the first again.
  // A request of the sequence whose answer writes no row has no place here.
  std::vector<Carrier> carriers;
};

// Everything the choice of an ECU type governs: the type with its row, its window set-up, its
// data files in force, the ticked parameters and the warning limits.
struct SelectedEcu {
  ChosenEcuType ecuType;
  std::int32_t userEcuIndex = 0;
  std::int32_t paramCount = 0;
  EcuModeProfile profile;
  ParamTable params;
  DtcTextTable dtcTexts;
  std::vector<ToleranceRow> tolerances = std::vector<ToleranceRow>(ParamTableSize);
  UserEcuList userEcus;
  UserEcuParams userEcuParams{};
  bool chartChoiceActive = false;  // the charts show the user's own choice of parameters
  bool userChooserVisible = false;  // the user ECU choice under the tree
  std::vector<std::string> loadWarnings;  // what the last load of data files skipped
  // Why the files of the type in force did not load at start-up (empty when they did): a
  // user-defined ECU so left has nothing to ask and is not started.
  std::string loadFailure;
  // The rows each request of the type's sequence carries; the program sets them for the type in
  // force (they are the decoders' to know).
  SequenceRows sequenceRows;
};

// The request that polls a parameter row: the user-defined ECU keeps its parameters' requests
// in its own list (USER_ECU/<n>.dt), every other type in the row itself.
const TableRequest& RowRequest(const SelectedEcu& selected, std::int32_t row);

// Whether the answer to `request` is the one that carries `row`: for a row that an answer of the
// type's sequence writes, the request of that answer, whatever request the row's data file
// names (an answer of the sequence that never writes the row does not give it, and its refusal
// does not withhold it; only the round that does not reach the row's own answer does); for any
// other row, its own request.
bool RequestCarriesRow(const SelectedEcu& selected, std::int32_t row,
                       std::span<const std::uint8_t> request);

// Ticks rows 0..paramCount-1 (the parameter list starts with every row ticked).
void SelectAllParameters(ParamTable& params, std::int32_t paramCount);

// A session starts: rows 0..paramCount inclusive hold no value, nothing received, read or
// refused.
void ClearRowsForSession(SelectedEcu& selected);

// Restores the ticks of the type from ini/paramon.ini (section = type, key = row, 1 ticked,
// 0 not, anything else leaves the row as it is). Rows without a key are written with 1 at once.
void RestoreSelectedParameters(IniFile& paramon, std::int32_t ecuType, std::int32_t paramCount,
                               ParamTable& params);

// The warning limits of rows 0..paramCount-1 from ini/d<type>.ini (section = row: AKTIVE,
// MIN, MAX); missing values give 255, -99999 and 99999.
void ReadToleranceLimits(const IniFile& limits, std::int32_t paramCount, char decimalSeparator,
                         std::vector<ToleranceRow>& tolerances);

// A click on a tree node: the user ECU chooser is shown only for a node that carries the
// user-defined ECU, and then refilled from USER_ECU/list.txt.
void ChooseNode(SelectedEcu& selected, const std::filesystem::path& programFolder,
                std::int32_t nodeType);

enum class SelectionOutcome {
  NothingSelected,  // the node carries no ECU type; the tree stays
  Autodetect,       // an auto-detection type: set up, nothing loaded
  Loaded,           // the type and its data files are in force
};

// Selects the ECU type of a tree node (double click or OK); for the user ECU node, `userChoice`
// is the item of the chooser. Both data files (and for the user
// ECU its formula file) are read before anything changes: a file that cannot be read raises
// PlatformError and leaves the previous selection wholly in force. After the files are in
// force, paramon.ini may still fail to be written: that raises PlatformError too.
SelectionOutcome ChooseEcu(SelectedEcu& selected, const std::filesystem::path& programFolder,
                           std::int32_t nodeType, std::int32_t userChoice, char decimalSeparator);

// The selection after an engine controller was detected (its type already in
// selected.ecuType): its set-up and its data files put in force, every row ticked; the ticks
// of paramon.ini and the warning limits are not read. A file that cannot be read raises
// PlatformError; the type's set-up is in force then, with no row (ParamCount 0), since the
// table still holds an earlier type's rows.
void LoadDetectedEcu(SelectedEcu& selected, const std::filesystem::path& programFolder);

// The selection at program start: the user ECU list, the stored type set up, and (unless the
// type asks for auto-detection) its data files loaded. Failures are not raised but returned
// as texts to show, each once; after a failed load the tables stay empty, no row is in force,
// and `loadFailure` holds why.
std::vector<std::string> StartUpSelection(SelectedEcu& selected,
                                          const std::filesystem::path& programFolder,
                                          const StartupSettings& settings);

}  // namespace kovir
