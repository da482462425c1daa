#include "diagnostics/program/screen.h"

namespace kovir {

PollPlan PollPlanFor(const Screen& screen) {
  PollPlan plan;
  plan.idle = screen.mainMenu;
  plan.parameters = screen.parameters;
  plan.troubleCodes = screen.troubleCodes;
  plan.configuration = screen.configuration;
  plan.identification = screen.identification;
  return plan;
}

}  // namespace kovir
