#pragma once

#include <string>

#include "diagnostics/engine/panel_requests.h"
#include "diagnostics/engine/poll_plan.h"

namespace kovir {

// What the main window shows: the working panels, the parameter panel's view, the actuator and
// the configuration option chosen, and the smaller switches of what is on show. The program owns
// it and changes it by its verbs; the window sets its widgets from it, the presentation cycle
// runs the sections of the views it shows, and the engine polls by the plan derived from it
// (PollPlanFor). Each panel has its own flag: a menu command can show one beside another.
// The views of the parameter panel.
enum class ParameterView { List, Charts, Gauges, Analysis, BigValues, Measurements };

struct Screen {
  bool mainMenu = false;        // Panel_MainMenu, the mode keys
  bool ecuTree = false;         // Panel2, "Выбор блока"
  bool userChooser = false;     // Label1 and ComboBox1 under the tree: a user ECU's node chosen
  bool parameters = false;      // Panel3, "ПРОСМОТР ПАРАМЕТРОВ"
  bool troubleCodes = false;    // Panel4
  bool identification = false;  // Panel6
  bool configuration = false;   // Panel8, "ДОПОЛНИТЕЛЬНЫЕ РЕЖИМЫ"
  // The parameter panel's views.
  bool list = false;            // Panel33
  bool charts = false;          // Panel34, "ГРАФИК"
  bool gauges = false;          // Panel35, "МОНИТОР"
  bool analysis = false;        // Panel36, "АНАЛИЗ"
  bool bigValues = false;       // Panel37, "ЗНАЧЕНИЯ"
  bool measurements = false;    // Panel38, "ИЗМЕРЕНИЯ"
  bool analysisWriting = true;  // "Запись" of the analysis ticked (CB_WriteAnaliz)
  bool analysisReport = false;  // the analysis report (Memo4) in place of its grid
  // The warning limits colour the values (N27 then reads "Выключить").
  bool limitColouring = false;
  std::string actuatorItem{};   // ComboBox2
  std::string actuatorValue{};  // IO_Value
  ConfigurationChoice configurationChoice{};
};

// The working panels the mode menu leads to.
enum class ModePanel { Parameters, TroubleCodes, Identification, Configuration };

// A mode panel shown is the screen, however it is reached (the mode menu's keys, the menu items
// from beside another panel): the other mode panels, the tree and the mode menu give way to it,
// so every panel on show is one the engine polls, and "ВЫХОД" goes back to the mode menu in one
// step. Leaving the parameter panel leaves its views too.
void ShowModePanel(Screen& screen, ModePanel panel);

// What the engine polls while the screen shows this: the mode menu keeps the link up with the
// idle request, each working panel polls its own requests. The chosen actuator and option are
// no part of it: a key pressed makes its command of them there and then (CommandOfKey), and
// what is chosen later never changes a command pending. A new view mode that needs requests
// gets its row here.
PollPlan PollPlanFor(const Screen& screen);

}  // namespace kovir
