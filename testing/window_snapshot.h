#pragma once

#include <string>

class QWidget;

namespace kovir::testing {

// Grabs the widget into <KOVIR_TEST_OUTPUT, or test-output in the build folder>/<fileName> as
// a PNG, for people to look at.
// Returns false when the picture could not be made or saved.
bool SaveSnapshot(QWidget& widget, const std::string& fileName);

}  // namespace kovir::testing
