/*
 * Checks how PressClicks tells a new press of a command key from a click that belongs to the press
 * before it, and how it reports where the last press stands. The first test replays rows of clicks
 * through Clicked, with the standing of the previous press written into the row, so it covers the
 * decision and the numbering apart from LastPressOf. The second walks one press from its click to
 * its end and checks LastPressOf, Untaken and TakenSince along the way. Times are plain numbers in
 * the commands, so no clock or waiting is involved.
 */
#include "diagnostics/engine/press_clicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/engine/session.h"

namespace kovir {
namespace {

// The body unit's turn signal switched on, or its driver's door opened, as the key makes it.
PressedCommand ClickedKey(const char* item, std::vector<std::uint8_t> bytes, std::uint32_t atMs) {
  PressedCommand command;
  command.code = Command::ActuatorOn;
  command.request.bytes = std::move(bytes);
  command.request.purpose = RequestPurpose::Command;
  command.request.command = Command::ActuatorOn;
  command.item = item;
  command.value = "Включить устройство";
  // The event time stamp stays unset here, so WithinDoubleClick falls back to this moment unless
  // MadeByEventAt adds a stamp.
  command.pressedAtMs = atMs;
  return command;
}
// The two keys share code and value and differ in item and request bytes, which is what makes them
// different commands to Clicked.
PressedCommand IndicatorClicked(std::uint32_t atMs) {
  return ClickedKey("Указатель поворотов левого борта", {0x31, 0x10, 0x30, 0x00, 0x20}, atMs);
}
PressedCommand DoorClicked(std::uint32_t atMs) {
  return ClickedKey("Управление моторедуктором двери водителя (открыть)", {0x31, 0x10, 0x11, 0x00, 0x20},
             atMs);
}

// The click made by an input event with this time stamp, on the desktop's event clock.
PressedCommand MadeByEventAt(PressedCommand command, std::uint32_t eventMs) {
  // The stamps in the table lie far from the pressedAtMs values, and the gaps differ too: 10000
  // and 10600 with events 50000 and 50300 are 600 ms apart by one clock and 300 by the other, so
  // the result shows which clock was used.
  command.clickedAtEventMs = eventMs;
  return command;
}

// Clicks of one key (and of others) across silences, answers and ends: each click with where
// the press of the click before it stands, and whether it is a press of its own.
TEST(PressClicks, AClickIsAPressOfItsOwnOnceThePressBeforeHasEndedAndTheIntervalIsOver) {
  using Last = PressClicks::LastPress;
  struct Click {
    PressedCommand command;
    // Has no effect on a row's first click, or on one after Forget: with no last click stored,
    // Clicked accepts it without looking at this.
    Last last;  // where the last click's press stands at this click
    bool own;   // a press of its own
    bool forgetBefore = false;  // a panel, a code or "Стоп" clicked just before
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
  };
  // The rows rely on a default interval of exactly 400 ms: 10000 to 10400 is still one press,
  // while 16000 to 16401 is two. A click that is refused does not become the last click, so in the
  // rows with a third click at 10750 the gap is 750 ms from 10000, not 450 from 10300. Across the
  // wrap, 0x0000002C - 0xFFFFFF00 is 300 in unsigned arithmetic, and 0x00000158 - 0xFFFFFF00 is
  // 600.
  const std::vector<Case> cases = {
      {"one key pressed into three silences, each press told at once",
       {{IndicatorClicked(10000), Last::Ended, true},
        {IndicatorClicked(22000), Last::Ended, true},
        {IndicatorClicked(34000), Last::Ended, true}}},
      {"one key pressed into a silence right after its press before was carried out",
       {{IndicatorClicked(10000), Last::Ended, true}, {IndicatorClicked(10450), Last::Ended, true}}},
      {"a double click into a silence is one press, told once",
       {{IndicatorClicked(10000), Last::Ended, true}, {IndicatorClicked(10300), Last::Ended, false}}},
      {"a double click whose first click was written and answered is one press",
       {{DoorClicked(10000), Last::Ended, true}, {DoorClicked(10400), Last::Ended, false}}},
      {"a second click past the interval while the first waits for its slot or answer",
       {{DoorClicked(10000), Last::Ended, true}, {DoorClicked(12500), Last::UnderWay, false}}},
      {"a second click past the interval while a wait holds the first",
       {{DoorClicked(10000), Last::Ended, true}, {DoorClicked(10900), Last::Untaken, false}}},
      {"the press before told unanswered, refused or replaced, then the key again",
       {{DoorClicked(10000), Last::Ended, true},
        {DoorClicked(16000), Last::Ended, true},
        {DoorClicked(16401), Last::Ended, true}}},
      {"another key between two clicks of one key: each a press of its own",
       {{IndicatorClicked(10000), Last::Ended, true},
        {DoorClicked(10100), Last::UnderWay, true},
        {IndicatorClicked(10200), Last::UnderWay, true}}},
      {"a panel clicked between two clicks of one key",
       {{IndicatorClicked(10000), Last::Ended, true}, {IndicatorClicked(10100), Last::Ended, true, true}}},
      {"a double click the busy program came to 0.6 s apart is one press by its events 0.3 s apart",
       {{MadeByEventAt(DoorClicked(10000), 50000), Last::Ended, true},
        {MadeByEventAt(DoorClicked(10600), 50300), Last::Ended, false}}},
      {"clicks 0.6 s apart the busy program came to 0.3 s apart are two presses once the first ended",
       {{MadeByEventAt(DoorClicked(10000), 50000), Last::Ended, true},
        {MadeByEventAt(DoorClicked(10300), 50600), Last::Ended, true}}},
      {"clicks no event made are judged by the moments the engine took them",
       {{DoorClicked(10000), Last::Ended, true},
        {DoorClicked(10300), Last::Ended, false},
        {DoorClicked(10750), Last::Ended, true}}},
      {"only one of two clicks made by an event: judged by the moments the engine took them",
       {{MadeByEventAt(DoorClicked(10000), 50000), Last::Ended, true},
        {DoorClicked(10300), Last::Ended, false},
        {DoorClicked(10750), Last::Ended, true},
        {MadeByEventAt(DoorClicked(11050), 90000), Last::Ended, false}}},
      {"a double click across the wrap of the event clock is one press",
       {{MadeByEventAt(DoorClicked(10000), 0xFFFFFF00), Last::Ended, true},
        {MadeByEventAt(DoorClicked(10600), 0x0000002C), Last::Ended, false}}},
      {"two clicks 0.6 s apart across the wrap of the event clock are two presses",
       {{MadeByEventAt(DoorClicked(10000), 0xFFFFFF00), Last::Ended, true},
        {MadeByEventAt(DoorClicked(10300), 0x00000158), Last::Ended, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each row, so numbering restarts at 1 and no last click carries over.
    PressClicks clicks;
    std::uint64_t numbered = 0;
    for (std::size_t k = 0; k < c.clicks.size(); ++k) {
      SCOPED_TRACE("click " + std::to_string(k + 1));
      // Forget drops the last click but keeps the counter, so the next click is accepted even 100
      // ms later and still gets the next number.
      if (c.clicks[k].forgetBefore) clicks.Forget();
      // Clicked writes the number into its argument, so it needs a copy of the constant row.
      PressedCommand command = c.clicks[k].command;
      EXPECT_EQ(clicks.Clicked(command, c.clicks[k].last), c.clicks[k].own);
      if (c.clicks[k].own) {
        EXPECT_EQ(command.click, ++numbered);
        clicks.Taken(command.click);
      }
      // Checked after refused clicks too: they must not use up a number.
      EXPECT_EQ(clicks.Count(), numbered);
    }
  }
}

// Where the last click's press stands, as the engine sees it: not taken while a wait holds it,
// under way while it is the pending press and its outcome has not come, else ended.
TEST(PressClicks, TheLastPressIsUntakenUnderWayOrEnded) {
  using Last = PressClicks::LastPress;
  PressClicks clicks;
  EXPECT_EQ(clicks.LastPressOf(nullptr), Last::Ended) << "no click yet";
  PressedCommand first = DoorClicked(1000);
  // Gives the press number 1, above the initial taken number 0, which is why it counts as untaken
  // until Taken is called.
  ASSERT_TRUE(clicks.Clicked(first, Last::Ended));
  ASSERT_NE(clicks.Untaken(), nullptr);
  EXPECT_EQ(clicks.Untaken()->click, first.click);
  // The untaken check comes before the pending press is looked at, so a null pending press does
  // not make it Ended.
  EXPECT_EQ(clicks.LastPressOf(nullptr), Last::Untaken);
  clicks.Taken(first.click);
  EXPECT_EQ(clicks.Untaken(), nullptr);
  EXPECT_TRUE(clicks.TakenSince(first.click));
  EXPECT_FALSE(clicks.TakenSince(first.click + 1));
  // Copied after the numbering, so its click number matches the last click; without that match
  // LastPressOf would say Ended.
  PressedCommand pending = first;
  EXPECT_EQ(clicks.LastPressOf(&pending), Last::UnderWay);
  pending.written = true;
  EXPECT_EQ(clicks.LastPressOf(&pending), Last::UnderWay) << "its answer still to come";
  pending.answered = true;
  EXPECT_EQ(clicks.LastPressOf(&pending), Last::Ended) << "carried out";
  PressedCommand other = IndicatorClicked(1200);
  // Only the click number ties a pending press to the last click, so any different number will do
  // here.
  other.click = first.click + 7;
  EXPECT_EQ(clicks.LastPressOf(&other), Last::Ended) << "another click's press is pending";
  EXPECT_EQ(clicks.LastPressOf(nullptr), Last::Ended) << "told, or replaced";
  clicks.Forget();
  EXPECT_EQ(clicks.Untaken(), nullptr);
}

}  // namespace
}  // namespace kovir
