/*
 * Runs a fixed table of section callbacks in enum order and keeps one failing section from
 * stopping the rest. Tick and RunSection both ask GuardHolds first, then pass an index to Run,
 * which makes the call and catches its exceptions. A section's enum value is its slot in both the
 * callback table and the failure flags.
 */
#include "diagnostics/views/presentation_cycle.h"

#include <exception>
#include <string>

#include "platform/platform_error.h"

namespace kovir {

void PresentationCycle::SetSection(Section section, SectionRun run) {
  sections_[static_cast<std::size_t>(section)] = std::move(run);
}

bool PresentationCycle::GuardHolds(Section section, const Guards& g) {
  switch (section) {
    case Section::ConfigurationReadBack:
      return g.configurationVisible && g.configValuesReady;
    case Section::RecordingSample:
      return g.recordingActive;
    case Section::Measurements:
      return true;
    case Section::ToleranceAnalysis:
      return g.analysisVisible && g.analysisCapable;
    case Section::ListView:
      return g.listVisible;
    case Section::BigValues:
      return g.bigValuesVisible;
    case Section::Gauges:
      return g.gaugesVisible;
    case Section::Charts:
      return g.chartsVisible;
  }
  return false;
}

void PresentationCycle::Tick(const Guards& guards) {
  if (!guards.newData) return;
  for (std::size_t i = 0; i < SectionCount; ++i) {
    if (!GuardHolds(static_cast<Section>(i), guards)) continue;
    // Leaves the later sections out of this tick: EndTick from slot 3 means slots 4 to 7 are not
    // tried.
    if (Run(i) == Outcome::EndTick) return;
  }
}

// Does not look at newData, and drops the outcome because no later section depends on it.
void PresentationCycle::RunSection(Section section, const Guards& guards) {
  if (GuardHolds(section, guards)) Run(static_cast<std::size_t>(section));
}

PresentationCycle::Outcome PresentationCycle::Run(std::size_t i) {
  if (i >= SectionCount || !sections_[i]) return Outcome::Continue;
  Outcome outcome = Outcome::Continue;
  try {
    outcome = sections_[i]();
    // Reached only when the call returned normally, so the next failure is reported again.
    failing_[i] = false;
  } catch (const std::exception& error) {
    // A file that cannot be appended fails every tick: say so once, not four times a second.
    if (!failing_[i] && report_) {
      // The platform's texts are told whole; what() would end at a NUL byte.
      const auto* platformError = dynamic_cast<const PlatformError*>(&error);
      report_(platformError != nullptr ? platformError->Text() : std::string(error.what()));
    }
    failing_[i] = true;
  }
  // After a caught exception this is still Continue, as the assignment never happened.
  return outcome;
}

}  // namespace kovir
