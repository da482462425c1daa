/*
 * Clears flags of the Screen from the innermost view outwards, and returns at the first level
 * found open.
 */
#include "diagnostics/program/navigation.h"

#include <initializer_list>

namespace kovir {

bool ExitOneLevel(Screen& p) {
  if (p.measurements || p.bigValues || p.analysis || p.gauges || p.charts) {
    p.measurements = p.bigValues = p.analysis = p.gauges = p.charts = false;
    p.list = true;
    p.mainMenu = false;
    return false;
  }
  if (p.list) {
    p.list = p.charts = p.gauges = p.analysis = p.bigValues = p.measurements = false;
    p.parameters = false;
    p.mainMenu = true;
    return true;
  }
  // With two panels open, the earlier in this order closes and the other stays beside the menu
  // until the next exit.
  for (bool* panel : {&p.identification, &p.configuration, &p.troubleCodes, &p.ecuTree}) {
    if (*panel) {
      *panel = false;
      p.mainMenu = true;
      return true;
    }
  }
  return false;
}

}  // namespace kovir
