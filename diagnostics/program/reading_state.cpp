#include "diagnostics/program/reading_state.h"

#include <algorithm>

#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/request_in_flight.h"
#include "diagnostics/engine/session_engine.h"

namespace kovir {

namespace {

// A round completed after the one in which the row was first waited for may still have begun
// after its request went out; the round after that has asked it for certain.
constexpr std::uint32_t RoundsBeforeWithheld = 2;

}  // namespace

ReadingState::ReadingState(SelectedEcu& selected, const SessionEngine& engine)
    : selected_(selected),
      engine_(engine),
      waitedFrom_(ParamTableSize, 0),
      lapsed_(ParamTableSize, false),
      told_(ParamTableSize, false),
      writtenAt_(ParamTableSize, 0),
      passedOverAt_(ParamTableSize, 0) {}

void ReadingState::Break() {
  ++breaks_;
  answersAtBreak_ = answersDecoded_;
}

void ReadingState::PollBroken() { Break(); }

void ReadingState::SetPolling(Polling polling) {
  if (polling != polling_) {
    Break();
    // Another screen: what the rows hold was read for the one before. Only a row both screens
    // poll keeps its reading; the others hold nothing until this screen's answers write them, and
    // so does what the answer to the request chosen for the screen before brings back, should it
    // come after the change (AnswerDecoded).
    for (std::int32_t row = 0; row < selected_.paramCount && row < static_cast<std::int32_t>(ParamTableSize); ++row) {
      if (Read(row) && !(PolledBy(polling_, row) && PolledBy(polling, row))) Forget(row);
    }
    chosenBeforeScreen_ = engine_.Requests().OutgoingSet();
  }
  polling_ = polling;
  NotePolledRows();
}

void ReadingState::Forget(std::int32_t row) {
  // As at the session's start: no value, no reading.
  TRecord& record = selected_.params[static_cast<std::size_t>(row)];
  record.value = 0;
  record.read = false;
  record.received = false;
}

void ReadingState::NotePolledRows() {
  std::bitset<ParamTableSize> polled;
  for (std::int32_t row = 0; row < selected_.paramCount && row < static_cast<std::int32_t>(ParamTableSize); ++row) {
    if (Polled(row)) polled.set(static_cast<std::size_t>(row));
  }
  if (polled == polledRows_) return;
  polledRows_ = polled;
  Break();
}

void ReadingState::NoteExchange() {
  if (SessionRunning() && engine_.Requests().Current().purpose != RequestPurpose::RowPoll) Break();
}

void ReadingState::AnswerDecoded(const std::bitset<ParamTableSize>& written,
                                 std::span<const std::uint8_t> answer) {
  // The rows ticked or unticked since the answer before, or the answer that ends a command,
  // configuration or identification exchange (which writes no row the poll does): the rows'
  // readings before it are of another poll. While the exchange runs no row is written, so no
  // sample is taken.
  NotePolledRows();
  NoteExchange();
  ++answersDecoded_;
  // No request was chosen since the screen changed: the answer is to a request of the screen
  // before. What it wrote is a reading of this one only for the rows this screen polls with that
  // very request; the others (another panel's request, a step of a sequence this screen may
  // never take) it has not asked.
  const bool ofScreenBefore =
      chosenBeforeScreen_ && *chosenBeforeScreen_ == engine_.Requests().OutgoingSet();
  if (!ofScreenBefore) chosenBeforeScreen_.reset();
  const SpelledRequest& asked = engine_.Requests().Current();
  for (std::size_t row = 0; row < ParamTableSize; ++row) {
    if (!written.test(row)) continue;
    const auto at = static_cast<std::int32_t>(row);
    if (ofScreenBefore && Inside(at) &&
        !(asked.purpose == RequestPurpose::RowPoll && Polled(at) &&
          std::ranges::equal(RowRequest(selected_, at).Bytes(), asked.bytes))) {
      Forget(at);
      continue;
    }
    writtenAt_[row] = answersDecoded_;
    lapsed_[row] = false;  // given again
  }
  NotePassedOver(written, answer);
  // Decoded before the request after it is chosen: a choice moves the count.
  outgoingSetAtAnswer_ = engine_.Requests().OutgoingSet();
  round_.Answered(Sequence(), engine_.Requests().Current().bytes, ReceivedAnswer(answer));
}

const SequenceRows& ReadingState::Sequence() const {
  static const SequenceRows None;
  return selected_.sequenceRows.ecuType == selected_.ecuType ? selected_.sequenceRows : None;
}

void ReadingState::NotePassedOver(const std::bitset<ParamTableSize>& written,
                                  std::span<const std::uint8_t> answer) {
  // Only an answer that carries what the row poll asked: a refusal, a "response pending" or the
  // ECU's start writes no row by its nature. Of the rows, those this answer carries, whatever
  // request their data file names: in a sequence whose requests follow the answers, another
  // answer of the sequence neither gives nor withholds them.
  const SpelledRequest& asked = engine_.Requests().Current();
  if (asked.purpose != RequestPurpose::RowPoll || asked.bytes.empty() ||
      !RepeatsRequest(asked.bytes, ReceivedAnswer(answer))) {
    return;
  }
  const std::int32_t rows =
      std::clamp<std::int32_t>(selected_.paramCount, 0, static_cast<std::int32_t>(ParamTableSize));
  for (std::int32_t row = 0; row < rows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    if (!written.test(at) && RequestCarriesRow(selected_, row, asked.bytes)) {
      passedOverAt_[at] = answersDecoded_;
    }
  }
}

void ReadingState::SessionStarted() {
  Break();
  std::fill(waitedFrom_.begin(), waitedFrom_.end(), 0);
  std::fill(lapsed_.begin(), lapsed_.end(), false);
  idleAnswered_ = false;
  chosenBeforeScreen_.reset();
  round_.Restart();
}

bool ReadingState::Inside(std::int32_t row) const {
  return row >= 0 && row < selected_.paramCount && row < static_cast<std::int32_t>(ParamTableSize);
}

bool ReadingState::Polled(std::int32_t row) const { return PolledBy(polling_, row); }

bool ReadingState::PolledBy(Polling polling, std::int32_t row) const {
  if (!Inside(row)) return false;
  switch (polling) {
    case Polling::None:
      return false;
    case Polling::IdleRequest:
      // The user-defined ECU's idle polling goes through all its parameters in turn.
      return selected_.ecuType == UserDefinedEcuType ||
             selected_.params[static_cast<std::size_t>(row)].request == selected_.params[0].request;
    case Polling::Parameters:
      return selected_.params[static_cast<std::size_t>(row)].selected;
  }
  return false;
}

void ReadingState::Tick() {
  if (!SessionRunning()) return;
  // The request chosen after the last answer tells the round's course before its answer comes.
  const RequestInFlight& requests = engine_.Requests();
  round_.AskedNext(Sequence(),
                   {requests.Pending() ? requests.Current().bytes : requests.Outgoing().bytes,
                    requests.Pending() || requests.OutgoingSet() != outgoingSetAtAnswer_});
  idleAnswered_ = false;
  if (polling_ == Polling::IdleRequest && selected_.ecuType != UserDefinedEcuType) {
    for (std::int32_t row = 0; row < selected_.paramCount && row < static_cast<std::int32_t>(ParamTableSize); ++row) {
      if (Polled(row) && Read(row)) {
        idleAnswered_ = true;
        break;
      }
    }
  }
  const std::uint32_t round = engine_.State().PollRounds;
  // Rows past the type's count are neither polled nor read: none is waited for or withheld.
  const std::int32_t rows = std::clamp<std::int32_t>(
      selected_.paramCount, 0, static_cast<std::int32_t>(waitedFrom_.size()));
  std::fill(waitedFrom_.begin() + rows, waitedFrom_.end(), 0);
  std::fill(lapsed_.begin() + rows, lapsed_.end(), false);
  for (std::int32_t row = 0; row < rows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    std::uint32_t& from = waitedFrom_[at];
    if (!Polled(row)) {
      // A row unticked is waited for afresh should it be ticked again unread.
      if (!Read(row)) from = 0;
      lapsed_[at] = false;
      continue;
    }
    if (Read(row) && NoLongerGiven(row)) {
      // Its last value is no reading of now: the row holds none, as at the session's start, and
      // is withheld until an answer writes it again.
      TRecord& record = selected_.params[at];
      record.value = 0;
      record.read = false;
      lapsed_[at] = true;
    }
    if (!Read(row) && from == 0) from = round + 1;
  }
}

bool ReadingState::NoLongerGiven(std::int32_t row) const {
  const auto at = static_cast<std::size_t>(row);
  // Its request refused, or answered since its last reading by an answer that carried the
  // request and not the row: the poll asks each request once a round, so that round gives no
  // reading of it. Or its sequence's round went past the answer that carries it.
  return selected_.params[at].refused || passedOverAt_[at] > writtenAt_[at] ||
         round_.PassedBy(row);
}

bool ReadingState::ValuesArrived() const { return engine_.State().NewData == 1; }

bool ReadingState::Answered() const { return engine_.Answered() || ValuesArrived(); }

bool ReadingState::UsesReceivedFlags() const { return engine_.State().UsesReceivedFlags == 1; }

bool ReadingState::SessionRunning() const { return engine_.State().LinkActive == 1; }

bool ReadingState::SessionAnswered() const {
  return SessionRunning() && Answered();
}

bool ReadingState::Silent() const { return engine_.Silent(); }

bool ReadingState::Read(std::int32_t row) const {
  return Inside(row) && selected_.params[static_cast<std::size_t>(row)].read;
}

bool ReadingState::Withheld(std::int32_t row) const {
  if (!Inside(row) || Read(row)) return false;
  const auto at = static_cast<std::size_t>(row);
  if (selected_.params[at].refused || lapsed_[at]) return true;
  // Not read yet, and the round went past its answer: the ECU did not give it in this round.
  if (Polled(row) && round_.PassedBy(row)) return true;
  if (idleAnswered_ && polling_ == Polling::IdleRequest && Polled(row)) return true;
  const std::uint32_t from = waitedFrom_[at];
  return from != 0 && engine_.State().PollRounds >= from - 1 + RoundsBeforeWithheld;
}

bool ReadingState::SampleReady(std::span<const std::int32_t> rows, std::uint64_t sampledAt,
                               std::uint64_t startedAt) const {
  if (!ValuesArrived() || Silent() || polling_ == Polling::None) return false;
  const std::uint64_t since = std::max(answersAtBreak_, startedAt);
  // Read in this session (a new session's start clears it) and written after `after`.
  const auto writtenAfter = [&](std::int32_t row, std::uint64_t after) {
    return Read(row) && writtenAt_[static_cast<std::size_t>(row)] > after;
  };
  bool anyNew = false;
  for (const std::int32_t row : rows) {
    if (Withheld(row)) continue;
    if (!Polled(row) || !writtenAfter(row, since)) return false;
    anyNew = anyNew || writtenAfter(row, sampledAt);
  }
  if (!rows.empty()) return anyNew;
  // A sample of no row still needs a reading of the session since the sample before.
  for (std::int32_t row = 0; row < selected_.paramCount && row < static_cast<std::int32_t>(ParamTableSize); ++row) {
    if (writtenAfter(row, std::max(since, sampledAt))) return true;
  }
  return false;
}

ReadingState::NoSample ReadingState::WhyNoSample(std::span<const std::int32_t> rows) const {
  if (!SessionRunning() || !ValuesArrived()) return NoSample::NoSession;
  if (Silent()) return NoSample::Silent;
  if (polling_ == Polling::None) return NoSample::NotPolled;
  for (const std::int32_t row : rows) {
    if (!Withheld(row) && !Polled(row)) return NoSample::NotPolled;
  }
  return NoSample::Waiting;
}

std::vector<std::int32_t> ReadingState::WithheldAmong(std::span<const std::int32_t> rows) const {
  std::vector<std::int32_t> withheld;
  for (const std::int32_t row : rows) {
    if (Withheld(row)) withheld.push_back(row);
  }
  return withheld;
}

void ReadingState::EcuChanged() {
  // The rows are the loaded type's: none of them has stopped being given.
  std::fill(lapsed_.begin(), lapsed_.end(), false);
  if (selected_.ecuType == toldOfType_ && selected_.userEcuIndex == toldOfUserEcu_) return;
  toldOfType_ = selected_.ecuType;
  toldOfUserEcu_ = selected_.userEcuIndex;
  std::fill(told_.begin(), told_.end(), false);
}

std::vector<std::int32_t> ReadingState::TakeUntoldWithheld(std::span<const std::int32_t> rows) {
  std::vector<std::int32_t> untold;
  for (const std::int32_t row : WithheldAmong(rows)) {
    if (told_[static_cast<std::size_t>(row)]) continue;
    told_[static_cast<std::size_t>(row)] = true;
    untold.push_back(row);
  }
  return untold;
}

void ReadingSampler::Start(std::uint32_t nowMs) {
  clock_.Start(nowMs);
  answersAtStart_ = reading_.AnswersDecoded();
  answersAtLastSample_ = answersAtStart_;
  sampled_ = false;
}

ReadingSampler::Taken ReadingSampler::Take(std::uint32_t nowMs) {
  const std::int64_t before = clock_.LastTick();
  const std::int64_t tick = clock_.Next(nowMs);
  // After a break (the start included) the time before the sample is a wait or a silence, or
  // the round that read every row again: it counts one tick.
  const bool afterBreak = !sampled_ || reading_.Breaks() != breaksAtLastSample_;
  sampled_ = true;
  answersAtLastSample_ = reading_.AnswersDecoded();
  breaksAtLastSample_ = reading_.Breaks();
  return Taken{tick, afterBreak ? 1 : tick - before};
}

std::string RowNames(const SelectedEcu& selected, std::span<const std::int32_t> rows) {
  std::string names;
  for (const std::int32_t row : rows) {
    if (row < 0 || row >= static_cast<std::int32_t>(ParamTableSize)) continue;
    if (!names.empty()) names += ", ";
    names += selected.params[static_cast<std::size_t>(row)].name;
  }
  return names;
}

}  // namespace kovir
