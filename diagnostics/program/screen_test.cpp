/*
 * Checks which requests are polled for a given screen, by putting the plan into words and
 * comparing them with the expected text. Each case goes from a Screen through PollPlanFor and
 * Describe to a string, so a request polled needlessly fails a case just as a missing one does.
 */
#include "diagnostics/program/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kovir {
namespace {

// The plan in words: each kind of request polled. The actuator and option chosen are no part of
// it: a key makes its command of them at the press.
std::string Describe(const PollPlan& plan) {
  std::string text;
  const auto add = [&text](std::string_view part) {
    // The separator goes in only when something is already there: idle alone gives "idle", idle
    // and parameters give "idle, parameters".
    if (!text.empty()) text += ", ";
    text += part;
  };
  // The order of these checks fixes the order of the words, and the expected strings must follow
  // it: configuration comes before identification here, though Screen declares them the other way
  // round.
  if (plan.idle) add("idle");
  if (plan.parameters) add("parameters");
  if (plan.troubleCodes) add("trouble codes");
  if (plan.configuration) add("configuration");
  if (plan.identification) add("identification");
  return text.empty() ? "nothing" : text;
}

// The values are positional, so they must keep the member order of ConfigurationChoice. The cases
// use these two to show that a chosen option leaves the plan unchanged, with its panel shown or
// not.
const ConfigurationChoice WheelSize{"Размер колес", false, false, "2500", ""};
const ConfigurationChoice CourtesyLight{"Задержка выключения плафона освещения", true, false, "3",
                                        "10 с"};

// The name becomes the last part of the test's name, so it must be unique among the cases and hold
// only letters, digits and underscores, as GoogleTest requires.
struct ScreenCase {
  const char* name;
  Screen screen;
  std::string polled;
};

class PollPlanForScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PollPlanForScreen, PollsWhatTheScreenShows) {
  EXPECT_EQ(Describe(PollPlanFor(GetParam().screen)), GetParam().polled);
}

// The empty first argument leaves the suite name without a prefix, and the lambda at the end names
// each test by its case instead of its index. A case sets only the fields it is about, in the
// order Screen declares them, and the rest keep their defaults. As analysisWriting starts true,
// the last case sets it to false to try its other state.
INSTANTIATE_TEST_SUITE_P(
    , PollPlanForScreen,
    ::testing::Values(
        ScreenCase{"NothingShownPollsNothing", Screen{}, "nothing"},
        ScreenCase{"ModeMenuKeepsTheLinkUpWithTheIdleRequest", Screen{.mainMenu = true}, "idle"},
        ScreenCase{"EcuTreeAndItsUserChooserPollNothing",
                   Screen{.ecuTree = true, .userChooser = true}, "nothing"},
        ScreenCase{"ParameterListPollsTheParametersWhateverActuatorIsChosen",
                   Screen{.parameters = true,
                          .list = true,
                          .actuatorItem = "Управление реле бензонасоса",
                          .actuatorValue = "1"},
                   "parameters"},
        ScreenCase{"ChartsPollTheParameters", Screen{.parameters = true, .charts = true},
                   "parameters"},
        ScreenCase{"AnalysisPollsTheParameters", Screen{.parameters = true, .analysis = true},
                   "parameters"},
        ScreenCase{"MeasurementsAloneHaveNoRequestOfTheirOwn", Screen{.measurements = true},
                   "nothing"},
        ScreenCase{"ActuatorChosenBesideTheMenuIsNotPolled",
                   Screen{.mainMenu = true,
                          .actuatorItem = "Желаемые обороты ХХ",
                          .actuatorValue = "300"},
                   "idle"},
        ScreenCase{"TroubleCodesPollTheirRequest", Screen{.troubleCodes = true}, "trouble codes"},
        ScreenCase{"IdentificationPollsItsChain", Screen{.identification = true},
                   "identification"},
        ScreenCase{"ConfigurationPollsItsRequestWhateverOptionIsChosen",
                   Screen{.configuration = true, .configurationChoice = CourtesyLight},
                   "configuration"},
        ScreenCase{"ConfigurationChoiceWithoutItsPanelIsNotPolled",
                   Screen{.parameters = true, .configurationChoice = WheelSize}, "parameters"},
        ScreenCase{"PanelsShownTogetherArePolledTogether",
                   Screen{.mainMenu = true,
                          .parameters = true,
                          .troubleCodes = true,
                          .identification = true,
                          .configuration = true,
                          .list = true,
                          .actuatorItem = "Управление реле стартера",
                          .configurationChoice = WheelSize},
                   "idle, parameters, trouble codes, configuration, identification"},
        ScreenCase{"SwitchesOfWhatIsOnShowPollNothing",
                   Screen{.analysisWriting = false, .analysisReport = true,
                          .limitColouring = true},
                   "nothing"}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir
