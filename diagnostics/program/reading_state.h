#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/program/sequence_round.h"
#include "diagnostics/views/sample_ticks.h"

namespace kovir {

class SessionEngine;

// What the parameter rows hold of the session in progress, in one place: the presentation, the
// list, the recording and the analysis file ask it rather than the engine's flags.
//
// A row is read once an answer of this session wrote it. A row is withheld when the ECU refused
// its request, or when a whole polling round went by, with the row ticked and polled, and no
// answer wrote it, or (on the mode menu, whose idle request goes round no poll) when the answer
// to the idle request, which is the row's request too, came and did not write it: the ECU does
// not give it, and nothing waits for it any more. A row read before stops being given when its
// request is refused, or answered by an answer that carries the request and not the row: the
// poll asks each request once a round, so that whole round gives no reading of it. With the types
// whose requests follow the answers, a row is judged by the answer that carries it, and it stops
// being given too when the round goes past that answer without it (not asked, because an earlier
// request of the sequence was refused or the sequence was started again elsewhere: SequenceRound),
// from the moment the round is known to miss it. What it holds is then no reading of now: it
// holds no value again, as at the session's start, and is withheld (and told, as a row never
// given is) until an answer writes it again; so no view shows, no file records and no statistic
// counts its last value as if it were read on every tick.
//
// A row holds only readings of the screen shown: when the screen changes what it polls (the
// mode menu's idle request, the parameters, another panel's requests), a row that the screen
// before and the new one do not both poll holds no value until an answer of the new screen
// writes it, and what the answer to a request chosen for the screen before wrote is a reading
// only of the rows the new screen polls with that very request. So a panel shown again, or the
// same rows reached through another panel, shows only what its own rounds read, never the
// readings of an earlier visit or of another panel's requests.
//
// A sample of a set of rows (a recording's, the analysis file's, the tolerance statistics') is
// taken on every tick that brings a new reading of one of them, with each row's latest reading,
// as long as every one of them was read since the last break of the poll (or is withheld). A
// break is the start of the sampling itself, a session's start or reconnection, a change of the
// polled rows, a command, configuration or identification exchange, a "response pending" and a
// silence: after one, the first sample waits until every row is read again. So no sample holds a
// value older than one round of the poll, none is taken while the ECU is silent, makes the
// session wait, or while the screen does not poll the rows (trouble codes, identification,
// configuration; the mode menu polls only row 0's request), and nothing held across a wait is
// sampled: that time is a gap in the files.
class ReadingState {
 public:
  // The rows are the selection's: a row the ECU stops giving is cleared in it (Tick).
  ReadingState(SelectedEcu& selected, const SessionEngine& engine);

  // A session starts: nothing is read, nothing is known to be withheld.
  void SessionStarted();
  // What the screen has the engine poll now, of the parameter rows.
  enum class Polling {
    None,         // another panel's requests: trouble codes, identification, configuration
    IdleRequest,  // the mode menu: row 0's request, which writes the rows it shares
    Parameters,   // a parameter view: the ticked rows in turn
  };
  void SetPolling(Polling polling);
  // Once per presentation tick, before anything asks: notes from which polling round each
  // polled row is waited for, and clears the rows read before that the ECU no longer gives.
  void Tick();
  // The poll broke off: the ECU fell silent or asked to wait ("response pending"). What the rows
  // hold was read before it.
  void PollBroken();
  // The breaks of the poll since the program started: a sample after one stands for one tick.
  std::uint64_t Breaks() const { return breaks_; }
  // An answer of the ECU was decoded: `written` holds the rows it wrote (none for the answer to
  // a start request, a command or a trouble-code read); `answer` is its payload, the service
  // first.
  void AnswerDecoded(const std::bitset<ParamTableSize>& written,
                     std::span<const std::uint8_t> answer);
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

  // Whether a sample of `rows` is taken now: values arrived, the ECU not silent, each row of them
  // polled now and written by an answer of this session since the last break and since the
  // sampling started (when AnswersDecoded() was `startedAt`), or withheld, and at least one of
  // them written after the sample before (taken when AnswersDecoded() was `sampledAt`). With no
  // row: a row read since then. A row the screen does not poll holds what it was given before, no
  // reading of now: no sample is taken until it is polled and read again.
  bool SampleReady(std::span<const std::int32_t> rows, std::uint64_t sampledAt = 0,
                   std::uint64_t startedAt = 0) const;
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
  void Break();
  // The row holds no reading any more: no value, as at the session's start.
  void Forget(std::int32_t row);
  bool PolledBy(Polling polling, std::int32_t row) const;
  // A break when the rows polled now are not those polled before.
  void NotePolledRows();
  // A break when the request answered is not a row poll (a command, a configuration or
  // identification exchange, a start).
  void NoteExchange();
  // The rows of the request answered that an answer carrying it did not write.
  void NotePassedOver(const std::bitset<ParamTableSize>& written,
                      std::span<const std::uint8_t> answer);
  // A polled row read before that the ECU no longer gives.
  bool NoLongerGiven(std::int32_t row) const;
  // The answer-driven sequence of the type in force (none for another type's).
  const SequenceRows& Sequence() const;

  SelectedEcu& selected_;
  const SessionEngine& engine_;
  Polling polling_ = Polling::None;
  // Per row: 1 + the polling round from which it was waited for; 0 while it is not.
  std::vector<std::uint32_t> waitedFrom_;
  // Per row: read in this session, then no longer given while polled; it holds no value until
  // an answer writes it again.
  std::vector<bool> lapsed_;
  std::vector<bool> told_;  // per row: the user was told the ECU does not give it
  SequenceRound round_;  // the rows the sequence's round went past without their answer
  // The engine's count of requests set when the screen last changed what it polls, until a
  // request is chosen for the new screen: an answer before then is to the screen before.
  std::optional<std::uint64_t> chosenBeforeScreen_;
  std::uint64_t outgoingSetAtAnswer_ = 0;  // the engine's count of requests set, at the last answer
  bool idleAnswered_ = false;  // an answer to the idle request wrote rows in this session
  std::uint64_t answersDecoded_ = 0;
  // Per row: the count of answers decoded when an answer last wrote it (0: none since the start
  // of the program).
  std::vector<std::uint64_t> writtenAt_;
  // Per row: the count of answers decoded when an answer that carried the row's request last
  // did not write it (0: none).
  std::vector<std::uint64_t> passedOverAt_;
  std::uint64_t breaks_ = 0;
  std::uint64_t answersAtBreak_ = 0;  // the answers decoded at the last break
  std::bitset<ParamTableSize> polledRows_;  // the rows polled when last looked at
  std::int32_t toldOfType_ = -1;  // the ECU type and user ECU told_ is of
  std::int32_t toldOfUserEcu_ = -1;
};

// One sampling of a set of rows by the rule of the readings (a recording, the analysis): where it
// stands against the reading state, and the ticks of its samples on the clock.
class ReadingSampler {
 public:
  explicit ReadingSampler(const ReadingState& reading) : reading_(reading) {}

  // The sampling starts now, tick 0, and its first sample waits until every row is read anew.
  void Start(std::uint32_t nowMs);
  bool Ready(std::span<const std::int32_t> rows) const {
    return reading_.SampleReady(rows, answersAtLastSample_, answersAtStart_);
  }
  struct Taken {
    std::int64_t tick;   // since the start, on the clock: the ticks without a sample are a gap
    std::int64_t ticks;  // the time it stands for: the ticks since the sample before, one after a break
  };
  // A sample is taken now.
  Taken Take(std::uint32_t nowMs);

 private:
  const ReadingState& reading_;
  SampleTicks clock_;
  std::uint64_t answersAtStart_ = 0;
  std::uint64_t answersAtLastSample_ = 0;
  std::uint64_t breaksAtLastSample_ = 0;
  bool sampled_ = false;  // a sample was taken since the start
};

// The names of rows, as the user reads them in a message: "P1, P2".
std::string RowNames(const SelectedEcu& selected, std::span<const std::int32_t> rows);

// What the user is told once when ticked parameters are not given by the ECU.
inline constexpr const char* ParametersNotGivenText = "ЭБУ не передает параметры: ";

}  // namespace kovir
