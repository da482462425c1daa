#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/request.h"

namespace kovir {

struct EcuProfile;
struct SelectedEcu;

// A command of the user as the key was pressed: its code, the request it writes to the ECU, and
// what it was pressed for (the actuator or the configuration option, and what is done to it),
// all fixed at the press. What the screen shows later, another actuator or option picked while
// the command waits for its answer, never changes it: the ECU gets what was pressed, or nothing.
struct PressedCommand {
  std::uint8_t code = 0;  // the pending command's code (`CommandState`)
  ChosenRequest request;  // its bytes, serving the command
  std::string item;       // the actuator, the configuration option, or the reset
  std::string value;      // what is done to it, in the key's words

  // What became of it at the ECU (the engine's): when it was pressed (the tick), whether its
  // request has been written, whether an answer to it has come, how many of its writes in a
  // row met the answer time-out instead, the reason of the ECU's last refusal of it (nothing
  // once it was taken up), and whether the ECU's "response pending" to the request before it
  // held it back.
  std::uint32_t pressedAtMs = 0;
  // The time stamp of the input event that made the click (the mouse or key release), on the
  // desktop's event clock, not the engine's: a busy program may come to two clicks further apart
  // than the user made them. Nothing when no event of the user made it.
  std::optional<std::uint32_t> clickedAtEventMs;
  bool written = false;
  // How often it has been written: a write of it after the first is a repeat, and an earlier
  // write may still have its answer to come.
  int writes = 0;
  // The place of its first write in the order asked (AnswersOwed::WritesSoFar): the writes of its
  // request from there on are its own, those before an earlier press's.
  std::uint64_t firstWriteOrder = 0;
  bool answered = false;
  int unansweredWrites = 0;
  std::optional<std::uint8_t> refusal;
  bool heldByWait = false;
  // The link's mark of its last write (Link::LastWriteMark), and whether, at its end, the adapter
  // still owed that write's exchange (nothing of it come, or its echo come and its prompt not) or
  // closed it leaving nothing known (it ended at a later line's echo, or showed no echo of it): it
  // may still reach the ECU, or have reached it, and what the ECU did is not known yet.
  std::uint64_t lastWriteMark = 0;
  bool writeUntaken = false;
  // The adapter closed its last write's exchange with a text of its own other than the ECU's
  // silence after the write's echo ("STOPPED": a character reached the busy chip): the write may
  // have reached the ECU.
  bool interrupted = false;
  // Told that it may be carried out, it is watched for its answer; once its write's exchange has
  // closed without one, only until this tick (the adapter passes its exchanges on in order, so an
  // answer that comes out of its place comes soon after).
  std::optional<std::uint32_t> watchedUntilMs;
  // The user clicked again (another key, another panel, "Стоп") while a wait of the engine held
  // the click back: from that click on the command is not what the user wants, and a write of it
  // that the wait was about to make does not go out. Why it then ends unwritten (one of the
  // NotWritten reasons below).
  bool replacedByClick = false;
  std::string_view clickReason;
  // The session ended (a stop, a lost adapter) while the exchange of its last write was still
  // open: its answer time had not run, or the ECU had asked to wait for it.
  bool openAtLinkEnd = false;
  // A positive answer that could be its own came while it waited, and the order asked gives it to
  // another write (whose_answer.h): unless its own answer comes, whether it was carried out is not
  // known.
  bool answerAmbiguous = false;
  // Met by a silence, no message of the ECU at all, while an earlier write was still in the order
  // (whose_answer.h): its own answer may come behind that one's (a slow ECU may carry it out yet).
  // Not written again, and told so.
  bool silenceMayBeAnEarlierWrites = false;
  // Which click of the session engine made it: a second click of the same key before the command
  // went out is the same press.
  std::uint64_t click = 0;
};

// Whether two presses make the same command: the same key, request, item and value.
bool SameCommand(const PressedCommand& one, const PressedCommand& other);

// How long after its press a command may still be written first: one that could not go out by
// then is never written (an actuator that starts long after the press drives a device the
// mechanic no longer expects).
inline constexpr std::uint32_t PressedCommandFirstWriteMs = 3000;
// How long after its press a command may still be written at all, its repeats after a silence or
// a refusal included: past it the command ends where it would have been written again.
inline constexpr std::uint32_t PressedCommandLifeMs = 5000;
// The double-click interval of a desktop that says none (Qt's and most desktops' own default):
// two clicks of one key within it are one press.
inline constexpr std::uint32_t DefaultDoubleClickMs = 400;

// The command a key of the actuator panel makes (20 on, 21 off, 22 return control, 23 set the
// typed value, 24 query) for the chosen actuator; nothing when the type or the item has no
// request for the key. A value that does not fit the request's byte is refused: nothing, and
// `refusal` says why.
std::optional<PressedCommand> ActuatorCommand(const EcuProfile& row, std::string_view item,
                                              std::uint8_t code, std::string_view value,
                                              std::string* refusal = nullptr);
// The command a key of the configuration panel makes (26 read, 27 write, 28-30 resets) for the
// chosen option and its value; nothing when the type or the option has none. A value that does
// not fit the request is refused: nothing, and `refusal` says why.
std::optional<PressedCommand> ConfigurationCommand(const EcuProfile& row, std::uint8_t code,
                                                   const ConfigurationChoice& choice,
                                                   char decimalSeparator,
                                                   std::string* refusal = nullptr);
// The command a key makes, whichever panel it is on, from what that panel shows: the actuator
// and its value box, or the configuration's choice.
std::optional<PressedCommand> CommandOfKey(const EcuProfile& row, std::uint8_t code,
                                           std::string_view actuatorItem,
                                           std::string_view actuatorValue,
                                           const ConfigurationChoice& choice,
                                           char decimalSeparator, std::string* refusal = nullptr);
// "СБРОС" of the trouble codes: the selected type's clear request (the user-defined ECU's own),
// named "Коды неисправностей (СБРОС)"; nothing when the type has none.
std::optional<PressedCommand> ClearCodesCommand(const SelectedEcu& ecu);
// The command any key makes, clearing the codes included, for the selected ECU.
std::optional<PressedCommand> CommandOfKey(const SelectedEcu& ecu, std::uint8_t code,
                                           std::string_view actuatorItem,
                                           std::string_view actuatorValue,
                                           const ConfigurationChoice& choice,
                                           char decimalSeparator, std::string* refusal = nullptr);
// Whether a key with this code makes a command of its own request (the actuator and
// configuration keys, clearing the codes), rather than a code the panels' requests follow (the
// codes read, the parameters).
bool IsPressedCommandCode(std::uint8_t code);

// How the user is told of a command: "<item> (<key>)", the actuator or option (or "Сброс") and
// the key pressed, in the key's words.
std::string CommandNaming(const PressedCommand& command);
// The same for clearing the trouble codes, which carries no press of its own: the codes and
// their panel's key, "Коды неисправностей (СБРОС)".
std::string ClearCodesNaming();

// "ЭБУ не ответил на команду: <item> (<value>)": its request went out, was repeated and met
// silence both times, or the ECU kept asking to wait for it.
std::string PressedCommandUnansweredText(const PressedCommand& command);
// "ЭБУ отклонил команду: <item> (<value>): <reason>": the ECU refused it, and refused its
// repeat or met it with silence.
std::string PressedCommandRefusedText(const PressedCommand& command, std::uint8_t code);
// Why a command was never written, in "Команда не выполнена, <reason>: <item> (<value>)".
inline constexpr const char* NotWrittenNoAnswer = "нет ответа от ЭБУ";
inline constexpr const char* NotWrittenEcuAsksToWait = "ЭБУ просит подождать ответа";
// The ECU answers, but so slowly that the link was busy with its answer to the request before the
// command until the command's first-write time was over.
inline constexpr const char* NotWrittenEcuSlow = "связь занята медленным ответом ЭБУ";
// A box of the program's own (a reset's confirmation) held the session until the command's
// first-write time was over: the ECU answered.
inline constexpr const char* NotWrittenMessageOpen = "было открыто сообщение программы";
inline constexpr const char* NotWrittenLinkStopped = "связь остановлена";
inline constexpr const char* NotWrittenReplaced = "выбрана другая команда";
// "Команда не выполнена, <reason>: <item> (<value>)": the command was never written (pressed
// while the ECU did not answer, held past its first-write time by a silence or a wait, or
// replaced by another press or screen before it could go out) or the session ended before the
// ECU answered it.
std::string PressedCommandNotCarriedOutText(const PressedCommand& command, std::string_view reason);
// What the first words of an end whose outcome is not known say: its cause, then "команда могла
// быть выполнена, проверьте результат: <item> (<value>)". They promise no later word, since none
// may come; where the ECU's answer does come, what it did is told once more.
std::string MayHaveBeenCarriedOutText(std::string_view cause, const PressedCommand& command);
// "Адаптер не ответил, команда могла быть выполнена, проверьте результат: <item> (<value>)": the
// adapter still owes its last write's exchange (nothing of it came, or its echo came and its
// prompt did not), so what the ECU does, or did, with it is not known.
std::string PressedCommandUntakenText(const PressedCommand& command);
// "Адаптер прервал обмен, команда могла быть выполнена, проверьте результат: <item> (<value>)":
// the adapter closed its exchange with a text of its own ("STOPPED") rather than the ECU's answer
// or its silence, after the write may have reached the ECU.
std::string PressedCommandInterruptedText(const PressedCommand& command);
// "Связь остановлена, команда могла быть выполнена, проверьте результат: <item> (<value>)": the
// session ended (a stop, a lost adapter) while the command's exchange was still open: its answer
// time had not run, or the ECU had asked to wait for it.
std::string PressedCommandStoppedOpenText(const PressedCommand& command);
// "Ответ ЭБУ мог относиться к другому запросу, команда могла быть выполнена, проверьте результат:
// <item> (<value>)": a positive answer that could be its own came, and could as well be the answer
// of another request still owed one; its own answer never came.
std::string PressedCommandAmbiguousText(const PressedCommand& command);
// "ЭБУ не ответил на команду, команда могла быть выполнена, проверьте результат: <item> (<value>)":
// the ECU sent nothing at all to it, while an earlier write was still owed an answer that the ECU
// gives first; its own answer may still come behind that one.
std::string PressedCommandUnansweredOpenText(const PressedCommand& command);
// "Команда выполнена с опозданием: <item> (<value>)": a command told in those words that the ECU
// carried out, its positive answer come since.
std::string PressedCommandCarriedOutLateText(const PressedCommand& command);
// How a press that ends without its outcome is told: written, that its answer never came ("ЭБУ
// не ответил на команду"), or the ECU's last refusal of it ("ЭБУ отклонил команду"), unless the
// session ended with its exchange open (PressedCommandStoppedOpenText), or the adapter still owes
// its last write's exchange (PressedCommandUntakenText) or interrupted it
// (PressedCommandInterruptedText), or a positive answer that may be its own came
// (PressedCommandAmbiguousText), or its silence may be an earlier write's
// (PressedCommandUnansweredOpenText); never written, "Команда не выполнена, <unwrittenReason>". A
// written command's end is its own, whatever ended it (another press, a stop, a start request):
// the replacement's wording would hide that it went out.
std::string PressedCommandEndText(const PressedCommand& command, std::string_view unwrittenReason);

}  // namespace kovir
