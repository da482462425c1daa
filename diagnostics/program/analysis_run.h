#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/program/reading_state.h"
#include "diagnostics/views/analysis_file.h"
#include "diagnostics/views/analysis_table.h"
#include "diagnostics/views/tolerance_analysis.h"
#include "platform/file_bytes.h"
#include "platform/clock.h"
#include "platform/timers.h"

namespace kovir {

class SessionEngine;
class ReadingState;

// "АНАЛИЗ": the tolerance analysis of the selected type, its rows and limits (DATA_ECU/<type>.dop),
// the grid it shows, its working file (rec_anz.tmp) and report, and their saves.
class AnalysisRun {
 public:
  AnalysisRun(SelectedEcu& selected, SessionEngine& engine, ReadingState& reading,
              const Clock& clock, const Timer& presentationTimer,
              const std::filesystem::path& programFolder,
              std::function<void(const std::string&)> showError);

  const ToleranceAnalysis& Analysis() const { return *analysis_; }
  const AnalysisTable& Rows() const { return table_; }
  const AnalysisGrid& View() const { return grid_; }
  const AnalysisFile& WorkingFile() const { return *file_; }

  // The analysed rows of the selected type and their limits; the message when the limit file
  // could not be read.
  std::optional<std::string> BuildTableOfType();
  // "АНАЛИЗ": the analysis starts afresh, polls only what it analyses and writes anew.
  void Start();
  void Restart();  // "СБРОС НАКОПЛЕННЫХ ЗНАЧЕНИЙ"
  std::vector<std::string> Report() const;
  // "СОХРАНИТЬ": the working file copied; "Неудача!" with the reason and the path when it
  // failed. `existing`: the user agreed to replace a file of that name.
  std::optional<std::string> SaveFile(const std::filesystem::path& target,
                                      ExistingFile existing) const;
  // "СОХРАНИТЬ ДАННЫЕ": the grid as text.
  void SaveGridText(const std::filesystem::path& target, ExistingFile existing) const;  // throws

  // Whether the analysed rows give a sample now, by the rule of the recording (a new reading of
  // one of them, each polled one read since the last break of the poll, or withheld by the ECU):
  // a sample, of the statistics and of the working file alike, waits until they do, and the ticks
  // it waits are a gap in the working file. The analysed rows the ECU does not give are told once
  // per "АНАЛИЗ".
  bool ReadingsReady();
  // One sample of the presentation cycle, written to the working file when `writing`, its time
  // the tick it is taken on; a write that failed is handed back once in `error`. The user's pause
  // of "Запись" is no gap: the time from a sample to the next one counts only when the next one is
  // written, so the times go on from the last sample written when writing resumes, while a
  // silence, which takes no sample, stays a gap. The statistics count the time each sample stands
  // for (the ticks since the sample before, one after a break or a fresh start), pause or not.
  AnalysisSampleOutcome Sample(bool writing, std::optional<std::string>& error);

 private:
  SelectedEcu& selected_;
  // The rows of the parameter table the working file records (its slots and the idle flag).
  std::vector<std::int32_t> AnalysedRows() const;

  SessionEngine& engine_;
  ReadingState& reading_;
  const Clock& clock_;
  // Where the statistics' samples stand against the readings, and the ticks each stands for.
  ReadingSampler sampler_;
  // The working file's clock is the statistics' own: a sample's tick there is its tick in the
  // sampling, less the steps to the samples the user's pause left unwritten. So the file steps
  // exactly as the statistics count, and the session analyser counts the same time.
  std::int64_t lastSampleTick_ = 0;  // the sampling's tick of the sample before (0 at its start)
  std::int64_t fileTick_ = 0;
  bool freshStatistics_ = true;  // the next sample is the first of a fresh analysis: one tick
  const Timer& presentationTimer_;
  std::filesystem::path folder_;
  std::function<void(const std::string&)> showError_;
  AnalysisTable table_{};
  DopLimitTable dopLimits_{};
  AnalysisGrid grid_;
  std::unique_ptr<ToleranceAnalysis> analysis_;
  std::unique_ptr<AnalysisFile> file_;
};

}  // namespace kovir
