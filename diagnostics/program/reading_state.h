#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"

namespace kovir {

class SessionEngine;

// What the parameter rows hold of the session in progress, in one place: the presentation, the
// list, the recording and the analysis file ask it rather than the engine's flags.
//
// A row is read once an answer of this session wrote it. A row is withheld when the ECU refused
// its request, or when a whole polling round went by, with the row ticked and polled, and no
// answer wrote it, or (on the mode menu, whose idle request goes round no poll) when the answer
// to the idle request, which is the row's request too, came and did not write it: the ECU does
// not give it, and nothing waits for it any more. A sample of a
// set of rows (a recording's, the analysis file's) waits until each of them is polled and read
// since the sample before, or withheld; none is taken while the ECU is silent, while it makes the
// session wait (a command, "response pending", a reconnection, which writes no row) or while the
// screen does not poll them (trouble codes, identification, configuration; the mode menu polls
// only row 0's request), so that time is a gap in the files and what they hold is what was read:
// a value held since an earlier sample is never sampled again.
class ReadingState {
 public:
  ReadingState(const SelectedEcu& selected, const SessionEngine& engine);

  // A session starts: nothing is read, nothing is known to be withheld.
  void SessionStarted();
  // What the screen has the engine poll now, of the parameter rows.
  enum class Polling {
    None,         // another panel's requests: trouble codes, identification, configuration
    IdleRequest,  // the mode menu: row 0's request, which writes the rows it shares
    Parameters,   // a parameter view: the ticked rows in turn
  };
  void SetPolling(Polling polling) { polling_ = polling; }
  // Once per presentation tick, before anything asks: notes from which polling round each
  // polled row is waited for.
  void Tick();
  // An answer of the ECU was decoded: `written` holds the rows it wrote (none for the answer to
  // a start request, a command or a trouble-code read).
  void AnswerDecoded(const std::bitset<ParamTableSize>& written);
  // Answers decoded since the program started: a sample remembers the count it was taken at, and
  // the next one takes only rows written by the answers after it.
  std::uint64_t AnswersDecoded() const { return answersDecoded_; }

  // The session's answers have reached the rows: the views may show them.
  bool ValuesArrived() const;
  // The session started last has had an answer (it may have ended since): what the rows hold is
  // of its answers, not the zeros of its start.
  bool Answered() const;
  // The ECU type's answers flag the rows they decoded: a row not flagged shows "- - -".
  bool UsesReceivedFlags() const;
  // A session runs and has had an answer: there is something to record.
  bool SessionAnswered() const;
  // A session runs.
  bool SessionRunning() const;
  bool Silent() const;
  // Whether the screen has the engine poll this row now.
  bool Polled(std::int32_t row) const;
  bool Read(std::int32_t row) const;
  bool Withheld(std::int32_t row) const;

  // Whether a sample of `rows` holds readings now: values arrived, the ECU not silent, and each
  // row of them polled now and written by an answer of this session after the sample before
  // (taken when AnswersDecoded() was `sampledAt`), or withheld; at least one read (with no row,
  // a row read since). A row the screen does not poll holds what it was given before, no reading
  // of now: no sample is taken until it is polled again.
  bool SampleReady(std::span<const std::int32_t> rows, std::uint64_t sampledAt = 0) const;
  // Why a sample of `rows` takes nothing now, as the user is told it.
  enum class NoSample {
    NoSession,   // no session runs
    Silent,      // the ECU does not answer
    NotPolled,   // the screen does not poll the rows
    Waiting,     // polled, but no answer wrote them: a command or "response pending" waits
  };
  NoSample WhyNoSample(std::span<const std::int32_t> rows) const;
  // The rows of `rows` withheld now.
  std::vector<std::int32_t> WithheldAmong(std::span<const std::int32_t> rows) const;
  // The rows of `rows` withheld now that the user has not been told of yet, from now on told:
  // the user hears once of each row the ECU does not give, whoever waits for it (the recording,
  // the analysis file) and however often the session starts again.
  std::vector<std::int32_t> TakeUntoldWithheld(std::span<const std::int32_t> rows);
  // The selection was loaded: for another ECU type or user ECU, what the user was told is of
  // the one before; the same one loaded again gives the same rows.
  void EcuChanged();

 private:
  bool Inside(std::int32_t row) const;

  const SelectedEcu& selected_;
  const SessionEngine& engine_;
  Polling polling_ = Polling::None;
  // Per row: 1 + the polling round from which it was waited for; 0 while it is not.
  std::vector<std::uint32_t> waitedFrom_;
  std::vector<bool> told_;  // per row: the user was told the ECU does not give it
  bool idleAnswered_ = false;
  std::uint64_t answersDecoded_ = 0;
  // Per row: the count of answers decoded when an answer last wrote it (0: none since the start
  // of the program).
  std::vector<std::uint64_t> writtenAt_;
  std::int32_t toldOfType_ = -1;  // the ECU type and user ECU told_ is of
  std::int32_t toldOfUserEcu_ = -1;  // an answer to the idle request wrote rows in this session
};

// The names of rows, as the user reads them in a message: "P1, P2".
std::string RowNames(const SelectedEcu& selected, std::span<const std::int32_t> rows);

// What the user is told once when ticked parameters are not given by the ECU.
inline constexpr const char* ParametersNotGivenText = "ЭБУ не передает параметры: ";

}  // namespace kovir
