#pragma once

#include <string>

class QWidget;

namespace kovir::testing {

// Grabs the widget into <KOVIR_TEST_OUTPUT or the temporary folder>/<fileName> as a PNG.
// Returns false when the picture could not be made or saved.
bool SaveSnapshot(QWidget& widget, const std::string& fileName);

}  // namespace kovir::testing
