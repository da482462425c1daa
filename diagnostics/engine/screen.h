#pragma once

#include <string>

#include "diagnostics/engine/panel_requests.h"

namespace kovir {

// What the main window shows: the working panels, the parameter panel's view, the actuator and
// the configuration option chosen. The program owns it and changes it by its verbs; the window
// sets its widgets from it, the engine chooses its next request by it and the presentation
// cycle runs the sections of the views it shows. Each panel has its own flag: a menu command can
// show one beside another.
// The views of the parameter panel.
enum class ParameterView { List, Charts, Gauges, Analysis, BigValues, Measurements };

struct Screen {
  bool mainMenu = false;        // Panel_MainMenu, the mode keys
  bool ecuTree = false;         // Panel2, "Выбор блока"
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
  std::string actuatorItem;     // ComboBox2
  std::string actuatorValue;    // IO_Value
  ConfigurationChoice configurationChoice;
};

}  // namespace kovir
