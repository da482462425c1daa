#include "diagnostics/engine/request_scheduler.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/engine/ecu_profile.h"
#include "diagnostics/engine/request_in_flight.h"
#include "platform/number_format.h"

namespace kovir {

namespace {

class Scheduler {
 public:
  Scheduler(const PollPlan& plan, Session& session, const SelectedEcu& ecu,
            const ReceivedAnswer& answer, bool pressTakesTheSlot = true)
      : plan_(plan), s_(session), ecu_(ecu), profile_(ecu.ecuType.Row()),
        pressTakesTheSlot_(pressTakesTheSlot),
        answer_(answer), b_(answer.Payload()), paramCount_(std::clamp<std::int32_t>(
                                 ecu.paramCount, 0, static_cast<std::int32_t>(ParamTableSize))) {}

  ScheduledRequest Run() {
    if (plan_.idle) {
      if (profile_.userDefined) NextUserParameter();
      else Set(ecu_.params[0].request.Request());
    }
    if (plan_.parameters) Parameters();
    if (plan_.troubleCodes) TroubleCodes();
    if (plan_.configuration) Configuration();
    if (pressTakesTheSlot_ && s_.PendingPress() != nullptr) {
      // A command the user pressed takes the next slot whatever panels are shown beside its own
      // (the identification's chain, another panel's polling): it goes out at once or never.
      SetPressedCommand();
    } else if (plan_.identification && !profile_.userDefined) {
      Identification();
    }
    SpecialAnswers();
    return std::move(result_);
  }

 private:
  // To set a request: the link spells it for its adapter. A request set serves no command until
  // For() says it does, so a later rule's request never keeps the purpose of the one it
  // replaced.
  void Set(ChosenRequest request) {
    result_.request = std::move(request);
    For(RequestPurpose::RowPoll);
  }
  // The request set last serves this purpose.
  void For(RequestPurpose purpose) {
    result_.request->purpose = purpose;
    result_.request->command = 0;
  }
  // The request set last clears the codes: a command of the user, which has no press of its own
  // to carry it (the pressed commands carry their purpose in their request).
  void ForClearing() {
    For(RequestPurpose::Command);
    result_.request->command = Command::ClearCodes;
  }
  // The user-defined ECU's requests are written in plain hexadecimal (blanks allowed); they go
  // out in the adapter's form like every catalogue request, never as an empty command.
  void SetUser(const TableRequest& request) { Set(request.Request()); }

  const TRecordUserECU& UserEcu() const {
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int32_t>(ecu_.userEcuIndex, 0, UserEcuListSize - 1));
    return ecu_.userEcus.rows[index];
  }

  // The user's parameters in turn, each with its own request. A block the ECU refused in this
  // round is asked once a round, however many parameters use it: the others are passed over,
  // as is a parameter whose formula line names no request.
  void NextUserParameter() {
    const std::int32_t count = std::clamp<std::int32_t>(ecu_.paramCount, 1, UserEcuParamsSize);
    for (std::int32_t tries = 0; tries <= count; ++tries) {
      const std::int32_t index = std::clamp<std::int32_t>(s_.PollIndex, 0, UserEcuParamsSize - 1);
      // A new round, the poll come back to index 0 after the last parameter, asks every refused
      // block once again. The session's first round begins with what its start left refused: a
      // block refused at the start waits for the next round, as with every other type.
      if (index == 0 && s_.PollRounds > 0) s_.RefusedThisRound.clear();
      const TableRequest& request = ecu_.userEcuParams[static_cast<std::size_t>(index)].request;
      ++s_.PollIndex;
      if (s_.PollIndex >= ecu_.paramCount) {
        s_.PollIndex = 0;
        ++s_.PollRounds;
      }
      if (!request.Bytes().empty() && !RefusedThisRound(request.Bytes())) {
        SetUser(request);
        return;
      }
    }
  }

  // After the start's answer: row 0's request. A user ECU's parameter file need not name one (its
  // requests are in its formula file): its parameters' own requests follow then.
  void SetFirstRow() {
    if (profile_.userDefined && ecu_.params[0].request.Bytes().empty()) {
      NextUserParameter();
      return;
    }
    Set(ecu_.params[0].request.Request());
  }

  void Parameters() {
    if (s_.CommandState >= Command::ActuatorOn && s_.CommandState <= Command::ActuatorQuery) {
      if (SetPressedCommand()) return;
      // A code without a command pressed for it has no request: it ends, and the parameters are
      // polled again.
      s_.CommandState = Command::None;
    }
    if (profile_.userDefined) {
      NextUserParameter();
      return;
    }
    Set(ecu_.params[static_cast<std::size_t>(PollNextRow())].request.Request());
    for (const AnswerSequenceStep& sequence : profile_.sequence) {
      if (sequence.service < 0 || (b_[0] == sequence.service && b_[1] == sequence.option)) {
        Set(sequence.next.Request());
        break;
      }
    }
  }

  // The next ticked row after the one polled last, passing over rows whose request the answer
  // just carried; row 0 when the search runs off the end.
  std::int32_t PollNextRow() {
    while (true) {
      bool hit = false;
      for (std::int32_t tries = 0; tries < paramCount_; ++tries) {
        ++s_.PollIndex;
        if (s_.PollIndex >= paramCount_) {
          s_.PollIndex = 0;
          break;
        }
        if (ecu_.params[static_cast<std::size_t>(s_.PollIndex)].selected) {
          hit = true;
          break;
        }
      }
      if (!hit) s_.PollIndex = 0;
      if (s_.PollIndex == 0) {
        ++s_.PollRounds;
        // A new round asks every refused block once again.
        s_.RefusedThisRound.clear();
        return 0;
      }
      const std::vector<std::uint8_t>& request =
          ecu_.params[static_cast<std::size_t>(s_.PollIndex)].request.Bytes();
      if (!RepeatsRequest(request, answer_) && !RefusedThisRound(request)) return s_.PollIndex;
    }
  }

  bool RefusedThisRound(const std::vector<std::uint8_t>& request) const {
    return std::find(s_.RefusedThisRound.begin(), s_.RefusedThisRound.end(), request) !=
           s_.RefusedThisRound.end();
  }

  // The codes read, or cleared: "СБРОС" pressed goes out as it was made at the press; the code
  // alone (a type without a clear request) asks what its type's table holds.
  void TroubleCodes() {
    const bool clearing = s_.CommandState == Command::ClearCodes;
    if (clearing && SetPressedCommand()) return;
    if (profile_.userDefined) {
      const TRecordUserECU& user = UserEcu();
      SetUser(clearing ? user.clearCodesRequest : user.readCodesRequest);
    } else {
      Set(clearing ? profile_.clearCodesRequest : profile_.readCodesRequest);
    }
    if (clearing) ForClearing();
  }

  void Configuration() {
    const std::uint8_t command = s_.CommandState;
    const bool pending =
        command >= Command::ConfigurationRead && command <= Command::ResetWithLearning;
    if (pending) {
      if (SetPressedCommand()) return;
      // A code without a command pressed for it ends: nothing is sent for it, and the panel's
      // idle request goes on.
      s_.CommandState = Command::None;
    }
    if (auto idle = ConfigurationIdleRequest(profile_)) Set(*idle);
  }

  // The pending command's request, as the user pressed it: never one built from what the screen
  // shows now. Whether there is one.
  bool SetPressedCommand() {
    const PressedCommand* pressed = s_.PendingPress();
    if (pressed == nullptr || pressed->request.bytes.empty()) return false;
    // Made at the press, it serves the command already.
    result_.request = pressed->request;
    unwrittenPress_ = !pressed->written;
    return true;
  }

  void Identification() {
    std::optional<ChosenRequest> request;
    if (!s_.IdentificationRefused) {
      switch (s_.IdentificationNext) {
        case Session::IdentificationTurn::Repeat:
          request = ChosenRequest{s_.IdentificationAsked};
          break;
        case Session::IdentificationTurn::PassOver:
          request = IdentificationRequestAfter(profile_, s_.IdentificationAsked,
                                               s_.RefusedIdentifiers);
          break;
        case Session::IdentificationTurn::Answered:
          request = IdentificationRequest(profile_, b_);
          // A request the ECU refused is not asked again: the chain goes on after it.
          if (request && IsRefusedIdentifier(request->bytes)) {
            request = IdentificationRequestAfter(profile_, request->bytes, s_.RefusedIdentifiers);
          }
          break;
      }
    }
    s_.IdentificationNext = Session::IdentificationTurn::Answered;
    if (!request) {
      // No chain, or the ECU refused all of it: the idle request keeps the link up until the
      // user asks again.
      if (!s_.IdentificationRefused && !IdentificationRequests(profile_).empty()) {
        s_.IdentificationRefused = true;
      }
      if (s_.IdentificationRefused) Set(ecu_.params[0].request.Request());
      return;
    }
    s_.IdentificationAsked = request->bytes;
    Set(*request);
    For(RequestPurpose::Identification);
  }

  bool IsRefusedIdentifier(const std::vector<std::uint8_t>& request) const {
    return std::find(s_.RefusedIdentifiers.begin(), s_.RefusedIdentifiers.end(), request) !=
           s_.RefusedIdentifiers.end();
  }

  void SpecialAnswers() {
    switch (b_[0]) {
      case 0x54:  // trouble codes cleared: read them again
        // Another command pressed meanwhile is no part of the clearing: it goes out first, and
        // the clearing's answer does not end it.
        if (s_.PendingPress() != nullptr && s_.CommandState != Command::ClearCodes) return;
        if (profile_.userDefined) SetUser(UserEcu().readCodesRequest);
        else Set(profile_.readCodesRequest);
        s_.CommandState = Command::ReadCodes;
        return;
      case 0x85:  // the end of the 5-baud wake-up
        if (profile_.wakeUpEndRequest) {
          Set(*profile_.wakeUpEndRequest);
          For(RequestPurpose::Start);
        }
        return;
      case 0xC1:  // communication started
        if (ecu_.profile.autodetectMode == 1) {
          s_.AutodetectCounter = 0;
          s_.AutodetectState = 1;
          static const TableRequest Autodetection = "21 01";
          Set(Autodetection.Request());
        } else if (!unwrittenPress_) {  // a command pressed is written before any poll
          SetFirstRow();
        }
        return;
      case 0x50:  // diagnostic session started
        if (unwrittenPress_) return;
        SetFirstRow();
        return;
      case 0xC2:  // communication stopped
        result_.stopCommunication = true;
        return;
      default:
        return;
    }
  }

  const PollPlan& plan_;
  Session& s_;
  const SelectedEcu& ecu_;
  // The chosen type's row, as the selection holds it.
  const EcuProfile& profile_;
  // A pending press takes the slot; not when the request that keeps the link up is asked for.
  bool pressTakesTheSlot_;
  const ReceivedAnswer& answer_;
  AnswerPayload b_;  // the answer, zero past its length
  std::int32_t paramCount_;
  ScheduledRequest result_;
  // The request set is a pressed command not written yet: it goes out at once or never, so
  // an answer of the start does not put the first row's request before it.
  bool unwrittenPress_ = false;
};

}  // namespace

ScheduledRequest ChooseNextRequest(const PollPlan& plan, Session& session,
                                   const SelectedEcu& ecu, const ReceivedAnswer& answer) {
  return Scheduler(plan, session, ecu, answer).Run();
}

ScheduledRequest ChooseIdleRequest(Session& session, const SelectedEcu& ecu) {
  PollPlan idle;
  idle.idle = true;
  return Scheduler(idle, session, ecu, ReceivedAnswer{}, false).Run();
}

}  // namespace kovir
