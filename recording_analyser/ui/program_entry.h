#pragma once

namespace kovir::recording_analyser {

// The application title (task bar), distinct from the main window's caption.
inline constexpr const char* ApplicationTitle = "Анализатор данных (версия 1.7)";

int RecorderAnalyserEntry(int argc, char** argv);

}  // namespace kovir::recording_analyser
