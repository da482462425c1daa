#pragma once

// Forwards to the charts' folder under its present name (see old_names.h).
#include "analyser_views/old_names.h"
#include "chart_views/ui/chart_colours.h"
