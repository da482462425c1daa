#include "diagnostics/views/measurement_slots.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kovir {
namespace {

using Entries = MeasurementSlots::Entries;

struct SequenceCase {
  const char* name;
  const char* from;
  const char* to;
  std::vector<float> values;  // one per tick
  std::vector<std::string> lines;
  std::vector<std::string> resultTexts;  // the result box after each tick
  std::int32_t phase;
};

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class MeasurementSequence : public ::testing::TestWithParam<SequenceCase> {};

// Slot 1 on row 2 ("Обороты"), the decimal separator a comma.
TEST_P(MeasurementSequence, LinesAndResultBox) {
  const SequenceCase& c = GetParam();
  ParamTable params;
  params[2].name = "Обороты";
  params[2].read = true;  // the values below are what answers wrote
  MeasurementSlots slots;
  Entries entries;
  entries[0] = {3, c.from, c.to};
  std::vector<std::string> lines;
  std::vector<std::string> texts;
  for (const float value : c.values) {
    params[2].value = value;
    const auto result = slots.Tick(entries, params, 5, ',');
    EXPECT_TRUE(result.errors.empty());
    lines.insert(lines.end(), result.lines.begin(), result.lines.end());
    ASSERT_TRUE(result.resultTexts[0].has_value());
    texts.push_back(*result.resultTexts[0]);
    for (std::size_t n = 1; n < MeasurementSlots::SlotCount; ++n) {
      EXPECT_FALSE(result.resultTexts[n].has_value()) << "slot without a parameter";
    }
  }
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(texts, c.resultTexts);
  EXPECT_EQ(slots[0].Phase, c.phase);
}

INSTANTIATE_TEST_SUITE_P(
    Slot1, MeasurementSequence,
    ::testing::Values(
        // Not armed at 3; re-armed at -1; 1, 2 and 4 counted; finished at 6, not counted.
        SequenceCase{"RiseFromZeroToFive", "0", "5", {3, -1, 1, 2, 4, 6},
                     {"Обороты: от 0 до 5 за время 0,75 сек."},
                     {"0", "0", "0,25", "0,5", "0,75", "0,75"}, 2},
        SequenceCase{"JumpInOneTickTakesZeroSeconds", "0", "5", {-1, 7},
                     {"Обороты: от 0 до 5 за время 0 сек."}, {"0", "0"}, 2},
        SequenceCase{"NeverBelowFromNeverArms", "0", "5", {1, 2, 6}, {}, {"0", "0", "0"}, 0},
        // Frozen after finishing until the value drops below From, which re-arms with 0.
        SequenceCase{"FinishedCountStaysUntilRearmed", "0", "5", {-1, 1, 9, 2, -3},
                     {"Обороты: от 0 до 5 за время 0,25 сек."}, {"0", "0,25", "0,25", "0,25", "0"},
                     1},
        // The boxes' texts go into the line as typed.
        SequenceCase{"TextsAsTyped", "0,50", "2", {0, 1, 2},
                     {"Обороты: от 0,50 до 2 за время 0,25 сек."}, {"0", "0,25", "0,25"}, 2},
        // A falling range: re-armed below From, finished at To on the next tick, every tick.
        SequenceCase{"ToBelowFromAddsAZeroLineEveryTickAfterTheFirst", "5", "2", {3, 3, 3},
                     {"Обороты: от 5 до 2 за время 0 сек.", "Обороты: от 5 до 2 за время 0 сек."},
                     {"0", "0", "0"}, 1}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

class MeasurementSlotsTest : public ::testing::Test {
 protected:
  MeasurementSlotsTest() {
    for (int r = 0; r < 5; ++r) {
      params[r].name = "P" + std::to_string(r);
      params[r].read = true;  // the values the tests set are what answers wrote
    }
    for (std::size_t n = 0; n < MeasurementSlots::SlotCount; ++n) {
      entries[n] = {static_cast<int>(n) + 1, "0", "5"};  // slot n on row n
    }
  }
  MeasurementSlots::TickResult TickAll(float value) {
    for (int r = 0; r < 5; ++r) params[r].value = value;
    return slots.Tick(entries, params, 5, ',');
  }
  ParamTable params;
  MeasurementSlots slots;
  Entries entries;
};

TEST_F(MeasurementSlotsTest, ChoosingAnotherParameterZeroesTheCountAndKeepsThePhase) {
  TickAll(-1);
  TickAll(1);
  TickAll(1);
  ASSERT_EQ(slots[0].TickCount, 2);
  slots.ParameterChanged(0);
  EXPECT_EQ(slots[0].TickCount, 0);
  EXPECT_EQ(slots[0].Phase, 1);
  EXPECT_EQ(slots[1].TickCount, 2);
  TickAll(6);
  slots.ParameterChanged(1);
  EXPECT_EQ(slots[1].Phase, 2) << "a finished slot stays finished";
  slots.ParameterChanged(9);  // no such slot: nothing happens
}

// A box that holds no number skips its slot like an empty box; the user hears of it once per
// entry, and the other slots keep counting.
TEST_F(MeasurementSlotsTest, BoxWithoutANumberSkipsItsSlotAndIsToldOnce) {
  entries[0].fromText = "abc";
  auto result = TickAll(-1);
  EXPECT_EQ(result.errors, std::vector<std::string>{"'abc' is not a valid floating point value"});
  EXPECT_FALSE(result.resultTexts[0].has_value());
  for (int tick = 0; tick < 3; ++tick) {
    result = TickAll(1);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_FALSE(result.resultTexts[0].has_value());
  }
  EXPECT_EQ(slots[0].Phase, 0);
  EXPECT_EQ(slots[4].TickCount, 3);
  EXPECT_EQ(result.resultTexts[4], "0,75");

  // Another bad entry is told again; so is the same one after the box read well in between.
  entries[0].fromText = "1..";
  EXPECT_EQ(TickAll(1).errors.size(), 1u);
  entries[0].fromText = "0";
  EXPECT_TRUE(TickAll(1).errors.empty());
  entries[0].fromText = "abc";
  EXPECT_EQ(TickAll(1).errors.size(), 1u);

  // Both boxes bad: each is told; the slot's state is left as it was.
  entries[2].fromText = "x";
  entries[2].toText = "y";
  const std::int64_t count = slots[2].TickCount;
  EXPECT_EQ(TickAll(-5).errors.size(), 2u);
  EXPECT_EQ(slots[2].TickCount, count);
  EXPECT_EQ(slots[2].Phase, 1);
}

TEST_F(MeasurementSlotsTest, EmptyBoxesAndMissingParametersAreSkippedSilently) {
  entries[0].fromText = "";
  entries[1].toText = "";
  entries[2].parameterItem = 0;
  entries[3].parameterItem = 6;  // beyond the type's five rows
  entries[4].parameterItem = -1;
  for (int tick = 0; tick < 2; ++tick) {
    const auto result = TickAll(-1);
    EXPECT_TRUE(result.errors.empty());
    for (const auto& text : result.resultTexts) EXPECT_FALSE(text.has_value());
  }
  for (std::size_t n = 0; n < MeasurementSlots::SlotCount; ++n) EXPECT_EQ(slots[n].Phase, 0);
  // An empty box forgets the bad text told before it.
  entries[0].fromText = "abc";
  EXPECT_EQ(TickAll(-1).errors.size(), 1u);
  entries[0].fromText = "";
  TickAll(-1);
  entries[0].fromText = "abc";
  EXPECT_EQ(TickAll(-1).errors.size(), 1u);
}

TEST(MeasurementElapsedText, QuartersOfASecondInFourDigits) {
  struct Case {
    std::int64_t ticks;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{1, "0,25"}, Case{3, "0,75"}, Case{4, "1"},
                        Case{39996, "9999"}, Case{40000, "1E04"}, Case{49384, "1,235E04"},
                        Case{4000000, "1E06"}}) {
    EXPECT_EQ(MeasurementSlots::ElapsedText(c.ticks, ','), c.text) << c.ticks;
  }
  EXPECT_EQ(MeasurementSlots::ElapsedText(3, '.'), "0.75");
}


// A slot takes no sample of a row no answer of the session has written: the zero of the start
// would arm it (0 is below From 1) and a stale value could finish it.
TEST_F(MeasurementSlotsTest, SlotTakesNoSampleOfARowNotRead) {
  entries[0] = {1, "1", "5"};
  params[0].read = false;
  for (int i = 0; i < 3; ++i) {
    const auto result = slots.Tick(entries, params, 5, ',');
    EXPECT_FALSE(result.resultTexts[0].has_value()) << "the result box keeps its text";
    EXPECT_TRUE(result.lines.empty());
  }
  EXPECT_EQ(slots[0].Phase, 0) << "a zero nobody read does not arm the slot";
  params[0].read = true;  // read as zero: below From, the slot arms
  const auto armed = slots.Tick(entries, params, 5, ',');
  EXPECT_EQ(slots[0].Phase, 1);
  EXPECT_EQ(armed.resultTexts[0], std::optional<std::string>("0"));
  params[0].value = 2;
  slots.Tick(entries, params, 5, ',');
  params[0].value = 3;
  slots.Tick(entries, params, 5, ',');
  params[0].read = false;  // a new session: the rows start unread again
  params[0].value = 0;
  slots.Tick(entries, params, 5, ',');
  EXPECT_EQ(slots[0].TickCount, 2) << "no tick is timed for a value nobody read";
  EXPECT_EQ(slots[0].Phase, 1) << "and none re-arms the slot";
  params[0].read = true;
  params[0].value = 6;
  const auto finished = slots.Tick(entries, params, 5, ',');
  ASSERT_EQ(finished.lines.size(), 1u);
  EXPECT_EQ(finished.lines[0], "P0: от 1 до 5 за время 0,5 сек.");
}

}  // namespace
}  // namespace kovir
