#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/engine/param_table.h"
#include "diagnostics/engine/session.h"

namespace kovir {

struct UserEcuDefinition;

// What decoders show besides the parameter table: the trouble-code lists, the identification
// texts, the actuator value, the configuration values and the status of a configuration write.
// It is the program's: the program changes it by the results the decoders hand back
// (ApplyToDisplay) and the window shows it; a decoder only reads it. A list of codes is built in
// stagingCodes and replaces the shown list only when a line differs.
struct DecoderDisplay {
  std::vector<std::string> shownCodes;    // the trouble-code list the user sees
  std::vector<std::string> stagingCodes;  // where a new list is built
  std::array<std::string, 8> identification{};  // the identification texts, one per line
  std::string ioValue;                    // the state an actuator replied with
  std::array<double, 101> configValues{};
  std::string valueLabel;  // the status of a configuration write ("Значение установлено")
};

// What a decoder wants done beyond writing its rows: the engine and the program do it once the
// decoder has returned. Its display changes (the fields from stagingCodes on) are applied to the
// display by ApplyToDisplay; a field left empty leaves the display as it was.
struct DecoderResult {
  // The pending command once the answer is handled (Command::None: the answer finished it;
  // Command::ActuatorAnswered: an actuator replied); nothing when it stands.
  std::optional<std::uint8_t> command;
  // A configuration value read from the ECU, for the value box the user edits.
  std::optional<std::string> valueText;
  // Messages for the user (a confirmed reset, say), in order: the session's next request waits
  // until the user has closed each one's box.
  std::vector<std::string> userMessages;
  // The status of a configuration write was set: its refresh clears it some seconds later.
  bool refreshValueStatus = false;

  // The trouble-code list the answer built (the display's staging list after it), and the list
  // to show instead of the shown one (given only when the two differ).
  std::optional<std::vector<std::string>> stagingCodes;
  std::optional<std::vector<std::string>> shownCodes;
  // Identification texts set, by line.
  std::array<std::optional<std::string>, 8> identification{};
  // The state an actuator replied with.
  std::optional<std::string> ioValue;
  // Configuration values read, as {entry, value} in the order they were read; `configurationRead`
  // says the answer read the configuration, so that the program shows the values once.
  std::vector<std::pair<std::size_t, double>> configValues;
  bool configurationRead = false;
  // The status of a configuration write.
  std::optional<std::string> valueLabel;
};

// The result's display changes written into `display`, as the program shows them. A
// configuration entry past the display's values is dropped.
inline void ApplyToDisplay(const DecoderResult& result, DecoderDisplay& display) {
  if (result.stagingCodes) display.stagingCodes = *result.stagingCodes;
  if (result.shownCodes) display.shownCodes = *result.shownCodes;
  for (std::size_t line = 0; line < result.identification.size(); ++line) {
    if (result.identification[line]) display.identification[line] = *result.identification[line];
  }
  if (result.ioValue) display.ioValue = *result.ioValue;
  for (const auto& [entry, value] : result.configValues) {
    if (entry < display.configValues.size()) display.configValues[entry] = value;
  }
  if (result.valueLabel) display.valueLabel = *result.valueLabel;
}

// Exactly what a decoder may touch: parameter values and received flags, the trouble-code text
// table (read), the display as it is shown (read), and what the answer is decoded under (the
// pending command and the configuration option chosen, both read). Whatever else a decoder wants
// done, its display changes too, it records in the result, which the dispatch of the answer
// hands back.
class DecoderContext {
 public:
  DecoderContext(ParamTable& params, const DtcTextTable& dtcTexts, const DecoderDisplay& display)
      : params_(params), dtcTexts_(dtcTexts), display_(display) {}

  // Writes row values and received flags, as SetValue and SetReceived do, for code that writes
  // many rows in one go (the row tables): taken once, it keeps the table at hand instead of
  // reaching it through the context for every row. Valid while the context is.
  class RowWriter {
   public:
    // The value as the row holds it: a result that is a float already (an exact integer, say)
    // skips the extended-precision step.
    void SetStoredValue(std::size_t row, float value) const {
      if (row >= ParamTableSize) return;
      rows_[row].value = value;
      rows_[row].read = true;
      if (written_ != nullptr) written_->set(row);
    }
    void SetValue(std::size_t row, long double value) const {
      SetStoredValue(row, static_cast<float>(value));
    }
    void SetReceived(std::size_t row) const {
      if (row >= ParamTableSize) return;
      rows_[row].received = true;
    }
    // For a loop that writes many rows itself (a run of bit rows): the table, which always
    // holds ParamTableSize rows, and the record of written rows (none when nobody asked for one).
    // Such a loop keeps the rules above: a row beyond the table is neither written nor flagged.
    TRecord* Table() const { return rows_; }
    std::bitset<ParamTableSize>* WrittenRecord() const { return written_; }

   private:
    friend class DecoderContext;
    RowWriter(TRecord* rows, std::bitset<ParamTableSize>* written)
        : rows_(rows), written_(written) {}
    TRecord* rows_;  // the table always holds ParamTableSize rows
    std::bitset<ParamTableSize>* written_;
  };
  RowWriter Rows() { return RowWriter(&*params_.begin(), written_); }

  void SetValue(std::size_t row, long double value) { Rows().SetValue(row, value); }
  void SetStoredValue(std::size_t row, float value) { Rows().SetStoredValue(row, value); }
  void SetReceived(std::size_t row) { Rows().SetReceived(row); }
  float Value(std::size_t row) const { return row < ParamTableSize ? params_[row].value : 0.0f; }

  const DtcTextTable& DtcTexts() const { return dtcTexts_; }
  // The trouble-code lists as this answer leaves them so far: its own when it set them, else the
  // display's.
  const std::vector<std::string>& ShownCodes() const {
    return result_.shownCodes ? *result_.shownCodes : display_.shownCodes;
  }
  const std::vector<std::string>& StagingCodes() const {
    return result_.stagingCodes ? *result_.stagingCodes : display_.stagingCodes;
  }
  // A new list starts empty in staging.
  void StartCodeList() { result_.stagingCodes.emplace(); }
  // The staging list to add lines to: the display's, until this answer changes it.
  std::vector<std::string>& StagingCodesToBuild() {
    if (!result_.stagingCodes) result_.stagingCodes = display_.stagingCodes;
    return *result_.stagingCodes;
  }
  // The list to show instead of the shown one.
  void ShowCodes(std::vector<std::string> lines) { result_.shownCodes = std::move(lines); }
  // Identification line `line` (0-7; another line is ignored) shows `text`.
  void ShowIdentification(std::size_t line, std::string text) {
    if (line < result_.identification.size()) result_.identification[line] = std::move(text);
  }
  // The state an actuator replied with.
  void ShowActuatorValue(std::string value) { result_.ioValue = std::move(value); }
  // A configuration value read: `entry` of the values the panel reads back.
  void StoreConfigurationValue(std::size_t entry, double value) {
    result_.configValues.emplace_back(entry, value);
    result_.configurationRead = true;
  }
  // The status of a configuration write (see also RefreshValueStatus).
  void ShowValueStatus(std::string text) { result_.valueLabel = std::move(text); }

  // What the next answer is decoded under: the session's pending command and the configuration
  // option the user has chosen. Starts a fresh result.
  void BeginAnswer(std::uint8_t pendingCommand, std::string configurationOption = {}) {
    pendingCommand_ = pendingCommand;
    configurationOption_ = std::move(configurationOption);
    result_ = DecoderResult{};
  }
  // The pending command as this answer leaves it so far.
  std::uint8_t PendingCommand() const { return result_.command.value_or(pendingCommand_); }
  const std::string& ConfigurationOption() const { return configurationOption_; }

  // The answer finished the pending command.
  void FinishCommand() { result_.command = Command::None; }
  // An actuator replied to the pending command.
  void ActuatorAnswered() { result_.command = Command::ActuatorAnswered; }
  // A configuration value read, for the value box.
  void ShowValueText(std::string text) { result_.valueText = std::move(text); }
  // A message for the user (see DecoderResult::userMessages).
  void ShowUserMessage(std::string text) { result_.userMessages.push_back(std::move(text)); }
  // The status of a configuration write was set (see DecoderResult::refreshValueStatus).
  void RefreshValueStatus() { result_.refreshValueStatus = true; }
  const DecoderResult& Result() const { return result_; }
  // The result of the answer, handed back by its dispatch; the next one starts empty.
  DecoderResult TakeResult() { return std::exchange(result_, DecoderResult{}); }
  // The decimal separator of the user's regional settings, for the value texts a decoder
  // writes (FormatGeneral(value, context.DecimalSeparator())). The window sets it; '.' else.
  char DecimalSeparator() const { return decimalSeparator_; }
  void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }

  // Rows written by decoders while this is set (for the program's readings, the test harness and
  // the decode tool).
  void TrackWrites(std::bitset<ParamTableSize>* written) { written_ = written; }

  // The user-defined ECU in force, whose data files say how its answers decode;
  // none for every other type.
  const UserEcuDefinition* UserEcu() const { return userEcu_; }
  void SetUserEcu(const UserEcuDefinition* userEcu) { userEcu_ = userEcu; }

 private:
  ParamTable& params_;
  const DtcTextTable& dtcTexts_;
  const DecoderDisplay& display_;
  std::uint8_t pendingCommand_ = Command::None;
  std::string configurationOption_;
  DecoderResult result_;
  std::bitset<ParamTableSize>* written_ = nullptr;
  char decimalSeparator_ = '.';
  const UserEcuDefinition* userEcu_ = nullptr;
};

// The one signature of every answer decoder.
class Answer;
using EcuAnswerDecoder = void (*)(DecoderContext& context, const Answer& answer);

}  // namespace kovir
