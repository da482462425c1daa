#pragma once

namespace kovir::session_analyser {

// The application title (task bar), distinct from the main window's caption.
inline constexpr const char* ApplicationTitle = "Анализатор данных полученых из программы KOVIR RAZORADODOD";

int SessionAnalyserEntry(int argc, char** argv);

}  // namespace kovir::session_analyser
