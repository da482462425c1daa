/*
 * Copies the working panels' flags into the engine's poll plan, and moves the screen from one mode
 * panel to another by rewriting those same flags.
 */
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

void ShowModePanel(Screen& screen, ModePanel panel) {
  screen.ecuTree = screen.mainMenu = false;
  screen.parameters = panel == ModePanel::Parameters;
  screen.troubleCodes = panel == ModePanel::TroubleCodes;
  screen.identification = panel == ModePanel::Identification;
  screen.configuration = panel == ModePanel::Configuration;
  // The parameter panel keeps its view flags as they stand, so a view set before this call, such
  // as charts, survives it.
  if (panel == ModePanel::Parameters) return;
  screen.list = screen.charts = screen.gauges = false;
  screen.analysis = screen.bigValues = screen.measurements = false;
}

}  // namespace kovir
