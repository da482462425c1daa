#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/engine/param_table.h"

namespace kovir {

struct UserEcuDefinition;

// What decoders show in the window besides the parameter table: the trouble-code lists, the
// identification texts, the actuator value, the configuration values. The window shows it;
// only decoders write it.
struct DecoderDisplay {
  std::vector<std::string> shownCodes;    // Memo1: the trouble-code list the user sees
  std::vector<std::string> stagingCodes;  // Memo3: where a new list is built
  std::array<std::string, 8> identification{};  // Label61B .. Label68B
  std::string ioValue;                    // IO_Value
  std::array<double, 101> configValues{};
  std::uint8_t configValuesReady = 0;
  // The wheel-size dialogue of the ABS unit: the chosen option, the value box and its label.
  std::string configurationOption;  // ComboBox3 (read)
  std::string valueText;            // Edit1
  std::string valueLabel;           // Label34
  bool valueTimerEnabled = false;   // Timer12
  // Messages for the user (a confirmed reset, say), in the order the decoders gave them. The
  // window shows each in a message box once the decoder has returned, and empties the list; a
  // decoder never shows anything itself.
  std::vector<std::string> userMessages;
};

// Exactly what a decoder may touch: parameter values and received flags, the trouble-code text
// table (read), the display, and the pending command.
class DecoderContext {
 public:
  DecoderContext(ParamTable& params, const DtcTextTable& dtcTexts, DecoderDisplay& display,
                 std::uint8_t& commandState)
      : params_(params), dtcTexts_(dtcTexts), display_(display), commandState_(commandState) {}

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
  std::uint8_t& CommandState() { return commandState_; }

  // Hands a message to the window (see DecoderDisplay::userMessages).
  void ShowUserMessage(std::string text) { display_.userMessages.push_back(std::move(text)); }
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
  std::uint8_t& commandState_;
  std::bitset<ParamTableSize>* written_ = nullptr;
  char decimalSeparator_ = '.';
  const UserEcuDefinition* userEcu_ = nullptr;
};

// The one signature of every answer decoder.
class Answer;
using EcuAnswerDecoder = void (*)(DecoderContext& context, const Answer& answer);

}  // namespace kovir
