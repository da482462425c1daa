#pragma once

namespace kovir::diagnostics {

// The application title (task bar), distinct from the main window's caption.
inline constexpr const char* ApplicationTitle = "KOVIR Diagnostics";

int ProgramEntry(int argc, char** argv);

}  // namespace kovir::diagnostics
