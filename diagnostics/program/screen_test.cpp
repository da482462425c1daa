#include "diagnostics/program/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kovir {
namespace {

// The plan in words: each kind of request polled, and whatever it carries with it.
std::string Describe(const PollPlan& plan) {
  std::string text;
  const auto add = [&text](std::string_view part) {
    if (!text.empty()) text += ", ";
    text += part;
  };
  if (plan.idle) add("idle");
  if (plan.parameters) add("parameters");
  if (!plan.actuatorItem.empty() || !plan.actuatorValue.empty()) {
    add("actuator '" + plan.actuatorItem + "' '" + plan.actuatorValue + "'");
  }
  if (plan.troubleCodes) add("trouble codes");
  if (plan.configuration) add("configuration");
  const ConfigurationChoice& choice = plan.configurationChoice;
  if (!choice.option.empty()) add("option '" + choice.option + "'");
  if (choice.switchedOn) add("on");
  if (choice.switchedOff) add("off");
  if (!choice.value.empty()) add("value '" + choice.value + "'");
  if (!choice.listItem.empty()) add("list item '" + choice.listItem + "'");
  if (plan.identification) add("identification");
  return text.empty() ? "nothing" : text;
}

const ConfigurationChoice WheelSize{"Размер колес", false, false, "2500", ""};
const ConfigurationChoice CourtesyLight{"Задержка выключения плафона освещения", true, false, "3",
                                        "10 с"};

struct ScreenCase {
  const char* name;
  Screen screen;
  std::string polled;
};

class PollPlanForScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PollPlanForScreen, PollsWhatTheScreenShows) {
  EXPECT_EQ(Describe(PollPlanFor(GetParam().screen)), GetParam().polled);
}

INSTANTIATE_TEST_SUITE_P(
    , PollPlanForScreen,
    ::testing::Values(
        ScreenCase{"NothingShownPollsNothing", Screen{}, "nothing"},
        ScreenCase{"ModeMenuKeepsTheLinkUpWithTheIdleRequest", Screen{.mainMenu = true}, "idle"},
        ScreenCase{"EcuTreeAndItsUserChooserPollNothing",
                   Screen{.ecuTree = true, .userChooser = true}, "nothing"},
        ScreenCase{"ParameterListPollsTheParametersWithTheChosenActuator",
                   Screen{.parameters = true,
                          .list = true,
                          .actuatorItem = "Управление реле бензонасоса",
                          .actuatorValue = "1"},
                   "parameters, actuator 'Управление реле бензонасоса' '1'"},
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
        ScreenCase{"ConfigurationPollsWithTheChosenOption",
                   Screen{.configuration = true, .configurationChoice = CourtesyLight},
                   "configuration, option 'Задержка выключения плафона освещения', on, "
                   "value '3', list item '10 с'"},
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
                   "idle, parameters, actuator 'Управление реле стартера' '', trouble codes, "
                   "configuration, option 'Размер колес', value '2500', identification"},
        ScreenCase{"SwitchesOfWhatIsOnShowPollNothing",
                   Screen{.analysisWriting = false, .analysisReport = true,
                          .limitColouring = true},
                   "nothing"}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovir
