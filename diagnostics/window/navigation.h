#pragma once

namespace kovir {

// Which working panels and data views of the main window are visible (each panel's own flag:
// the panels are not exclusive, a menu command can show one beside another).
struct PanelVisibility {
  bool mainMenu = true;  // Panel_MainMenu
  bool tree = false;     // Panel2
  bool parameters = false;  // Panel3
  bool troubleCodes = false;  // Panel4
  bool identification = false;  // Panel6
  bool configuration = false;  // Panel8
  bool list = false;     // Panel33
  bool charts = false;   // Panel34
  bool gauges = false;   // Panel35
  bool analysis = false;  // Panel36
  bool bigValues = false;  // Panel37
  bool measurements = false;  // Panel38
};

// The exit button goes one level back: from a data view to the list, from the list or a working
// panel to the mode menu. The first rule that matches decides; with nothing to leave, nothing
// changes. Returns whether the mode menu was shown (its buttons then take the menu's width).
bool ExitOneLevel(PanelVisibility& panels);

}  // namespace kovir
