#include "diagnostics/program/screen.h"

namespace kovir {

PollPlan PollPlanFor(const Screen& screen) {
  PollPlan plan;
  plan.idle = screen.mainMenu;
  plan.parameters = screen.parameters;
  if (plan.parameters) {
    plan.actuatorItem = screen.actuatorItem;
    plan.actuatorValue = screen.actuatorValue;
  }
  plan.troubleCodes = screen.troubleCodes;
  plan.configuration = screen.configuration;
  if (plan.configuration) plan.configurationChoice = screen.configurationChoice;
  plan.identification = screen.identification;
  return plan;
}

}  // namespace kovir
