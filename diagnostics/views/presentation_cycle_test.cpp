/*
 * Checks which sections run, in what order, and how failures are reported. The fixture fills every
 * slot with a callback that appends its index to ran, and collects error messages in reports. Each
 * test sets guards, replaces a callback where it needs other behaviour, ticks the cycle and
 * compares the two lists.
 */
#include "diagnostics/views/presentation_cycle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kovir {
namespace {

using Section = PresentationCycle::Section;
using Outcome = PresentationCycle::Outcome;

class PresentationCycleTest : public ::testing::Test {
 protected:
  PresentationCycleTest() {
    for (std::size_t i = 0; i < PresentationCycle::SectionCount; ++i) {
      // The index is captured by value because the callback runs long after the loop variable is
      // gone.
      cycle.SetSection(static_cast<Section>(i), [this, i] {
        ran.push_back(static_cast<int>(i));
        return Outcome::Continue;
      });
    }
    cycle.SetErrorReport([this](const std::string& message) { reports.push_back(message); });
  }
  PresentationCycle cycle;
  std::vector<int> ran;
  std::vector<std::string> reports;
};

TEST_F(PresentationCycleTest, NothingRunsBeforeTheFirstAnswer) {
  PresentationCycle::Guards guards;
  guards.listVisible = true;
  guards.recordingActive = true;
  cycle.Tick(guards);
  // Measurements has no guard of its own, so an empty list shows that newData alone holds back the
  // whole tick.
  EXPECT_TRUE(ran.empty());
}

TEST_F(PresentationCycleTest, SectionsRunInOrderUnderTheirGuards) {
  PresentationCycle::Guards guards;
  guards.newData = true;
  guards.recordingActive = true;
  guards.listVisible = true;
  guards.configurationVisible = true;  // but no values ready
  guards.analysisVisible = true;       // but the type is not analysable
  cycle.Tick(guards);
  // Slots 0 and 3 are missing because each has only one of its two flags set.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 4}));
  ran.clear();
  guards.configValuesReady = true;
  guards.analysisCapable = true;
  guards.listVisible = false;
  guards.chartsVisible = true;
  cycle.Tick(guards);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 7}));
}

TEST_F(PresentationCycleTest, AnalysisCanEndTheTick) {
  // Replaces the fixture's callback, so it must record its own index 3.
  cycle.SetSection(Section::ToleranceAnalysis, [this] {
    ran.push_back(3);
    return Outcome::EndTick;
  });
  PresentationCycle::Guards guards;
  guards.newData = true;
  guards.analysisVisible = guards.analysisCapable = true;
  guards.listVisible = true;
  cycle.Tick(guards);
  // The list view's guard holds, yet 4 is absent: the tick ended at 3.
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}

TEST_F(PresentationCycleTest, FailingSectionIsReportedOnceAndTheOthersStillRun) {
  bool fail = true;
  cycle.SetSection(Section::RecordingSample, [&fail]() -> Outcome {
    if (fail) throw std::runtime_error("Unable to write to record.tmp");
    return Outcome::Continue;
  });
  PresentationCycle::Guards guards;
  guards.newData = true;
  guards.recordingActive = true;
  guards.listVisible = true;
  for (int tick = 0; tick < 3; ++tick) cycle.Tick(guards);
  EXPECT_EQ(reports, (std::vector<std::string>{"Unable to write to record.tmp"}));
  // The throwing callback records nothing, so 1 is absent while 2 and 4 run in each of the three
  // ticks.
  EXPECT_EQ(ran, (std::vector<int>{2, 4, 2, 4, 2, 4}));
  // The successful fourth tick clears the failure flag, so the fifth adds the second report.
  fail = false;
  cycle.Tick(guards);
  fail = true;
  cycle.Tick(guards);
  EXPECT_EQ(reports.size(), 2u) << "a new failure after a success is reported again";
}

}  // namespace
}  // namespace kovir
