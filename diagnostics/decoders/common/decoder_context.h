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
// Decoders write it (a list of codes is built in stagingCodes before it is shown); the window
// shows it. The program takes the configuration values once (configValuesReady) and clears the
// status when its time is up.
struct DecoderDisplay {
  std::vector<std::string> shownCodes;    // the trouble-code list the user sees
  std::vector<std::string> stagingCodes;  // where a new list is built
  std::array<std::string, 8> identification{};  // the identification texts, one per line
  std::string ioValue;                    // the state an actuator replied with
  std::array<double, 101> configValues{};
  std::uint8_t configValuesReady = 0;
  std::string valueLabel;  // the status of a configuration write ("Значение установлено")
};

// What a decoder wants done beyond writing its rows and texts: the engine and the program do it
// once the decoder has returned.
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
};

// Exactly what a decoder may touch: parameter values and received flags, the trouble-code text
// table (read), the display, and what the answer is decoded under (the pending command and the
// configuration option chosen, both read). Whatever else a decoder wants done it records in the
// result, which the dispatch of the answer hands back.
class DecoderContext {
 public:
  DecoderContext(ParamTable& params, const DtcTextTable& dtcTexts, DecoderDisplay& display)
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
  DecoderDisplay& Display() { return display_; }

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

  // Rows written by decoders while this is set (for the test harness and the decode tool).
  void TrackWrites(std::bitset<ParamTableSize>* written) { written_ = written; }

  // The user-defined ECU in force (type 999), whose data files say how its answers decode;
  // none for every other type.
  const UserEcuDefinition* UserEcu() const { return userEcu_; }
  void SetUserEcu(const UserEcuDefinition* userEcu) { userEcu_ = userEcu; }

 private:
  ParamTable& params_;
  const DtcTextTable& dtcTexts_;
  DecoderDisplay& display_;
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
