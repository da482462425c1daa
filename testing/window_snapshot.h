#pragma once

#include <string>

class QWidget;

namespace kovir::testing {

// Grabs the widget into <KOVIR_TEST_OUTPUT, or test-output in the build folder>/<fileName> as
// a PNG, for people to look at.
// Returns false when the picture could not be made or saved.
bool SaveSnapshot(QWidget& widget, const std::string& fileName);

// Saves what the screen shows where `widget` lies, into the same folder: on an X server, the
// pixels a user sees, which may differ from what the widget draws when a paint was missed.
bool SaveScreenSnapshot(const QWidget& widget, const std::string& fileName);

}  // namespace kovir::testing
