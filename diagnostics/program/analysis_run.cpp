#include "diagnostics/program/analysis_run.h"

#include <algorithm>
#include <utility>

#include "diagnostics/engine/folder_layout.h"
#include "diagnostics/engine/session_engine.h"
#include "diagnostics/program/reading_state.h"
#include "diagnostics/views/analysis_catalogue.h"
#include "diagnostics/views/analysis_report.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"

namespace kovir {

AnalysisRun::AnalysisRun(SelectedEcu& selected, SessionEngine& engine,
                         ReadingState& reading, const Clock& clock,
                         const Timer& presentationTimer,
                         const std::filesystem::path& programFolder,
                         std::function<void(const std::string&)> showError)
    : selected_(selected),
      engine_(engine),
      reading_(reading),
      clock_(clock),
      sampler_(reading),
      presentationTimer_(presentationTimer),
      folder_(programFolder),
      showError_(std::move(showError)),
      analysis_(std::make_unique<ToleranceAnalysis>()),
      file_(std::make_unique<AnalysisFile>(AnalysisWorkingFile(programFolder))) {}

std::optional<std::string> AnalysisRun::BuildTableOfType() {
  std::optional<std::string> error =
      BuildAnalysisTable(table_, dopLimits_, selected_.params, selected_.paramCount,
                         DopLimitFile(folder_, selected_.ecuType));
  grid_ = LayOutAnalysisGrid(table_, NumberTextSeparator);
  return error;
}

void AnalysisRun::Start() {
  Restart();
  // The analysis polls only what it analyses; this choice is not stored as the user's own.
  SelectAnalysedParameters(selected_.params, selected_.paramCount, table_);
  // What the rows hold now was read before: the first sample waits for answers after it.
  sampler_.Start(clock_.TickCount());
  lastSampleTick_ = 0;
  file_->Restart();
  if (std::optional<std::string> error = file_->TakeError()) showError_(*error);
}

std::vector<std::int32_t> AnalysisRun::AnalysedRows() const {
  std::vector<std::int32_t> rows;
  const auto add = [&](std::size_t row) {
    if (!table_[row].Bound()) return;
    const std::int32_t parameter = table_[row].paramIndex;
    if (std::find(rows.begin(), rows.end(), parameter) == rows.end()) rows.push_back(parameter);
  };
  for (std::size_t slot = 0; slot + 1 < AnalysisSlotCount; ++slot) add(slot);
  add(IdleFlagRow);
  return rows;
}

bool AnalysisRun::ReadingsReady() {
  const std::vector<std::int32_t> rows = AnalysedRows();
  const std::vector<std::int32_t> untold = reading_.TakeUntoldWithheld(rows);
  if (!untold.empty()) showError_(std::string(ParametersNotGivenText) + RowNames(selected_, untold));
  return sampler_.Ready(rows);
}

void AnalysisRun::Restart() {
  freshStatistics_ = true;
  analysis_->StartAfresh(engine_.State().AnalysisFirstSample, presentationTimer_.Enabled());
}

std::vector<std::string> AnalysisRun::Report() const {
  return BuildAnalysisReport(grid_, table_, analysis_->AnalysisStats);
}

std::optional<std::string> AnalysisRun::SaveFile(const std::filesystem::path& target,
                                                 ExistingFile existing) const {
  try {
    file_->SaveCopy(target, existing);
    return std::nullopt;
  } catch (const PlatformError& error) {
    // No sample written yet, or the target cannot be written: an earlier file stays whole.
    return std::string(SaveFailedText) + "\n" + error.Text();
  }
}

void AnalysisRun::SaveGridText(const std::filesystem::path& target, ExistingFile existing) const {
  WriteAnalysisGridText(target, grid_, existing);
}

AnalysisSampleOutcome AnalysisRun::Sample(bool writing, std::optional<std::string>& error) {
  file_->writing = writing;
  const ReadingSampler::Taken taken = sampler_.Take(clock_.TickCount());
  // The file's tick is the sample's own: a step to a sample the user's pause leaves unwritten is
  // left out, a silence is not. The file and the statistics thus round the clock once, alike.
  if (writing) fileTick_ += taken.tick - lastSampleTick_;
  lastSampleTick_ = taken.tick;
  file_->SetSampleTick(fileTick_);
  const AnalysisSampleOutcome outcome =
      analysis_->Sample(table_, selected_.params, engine_.State().AnalysisFirstSample, file_.get(),
                        std::exchange(freshStatistics_, false) ? 1 : taken.ticks);
  error = file_->TakeError();
  analysis_->ShowValues(grid_, table_, NumberTextSeparator);
  return outcome;
}

}  // namespace kovir
