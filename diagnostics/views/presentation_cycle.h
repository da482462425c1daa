#pragma once

#include <array>
#include <functional>
#include <string>

namespace kovir {

// The 250 ms presentation cycle: the one place where the decoded values become something the
// user sees or keeps. Each tick runs its sections in a fixed order, each under its own guard;
// none runs before the session's first answer (NewData). A section whose view is not built has
// no function and is passed over.
class PresentationCycle {
 public:
  enum class Section {
    ConfigurationReadBack,  // configuration panel visible, values ready
    RecordingSample,        // recording running
    Measurements,           // always
    ToleranceAnalysis,      // analysis view visible, the type analysable
    ListView,               // list view visible
    BigValues,              // big-value view visible
    Gauges,                 // gauge view visible
    Charts,                 // chart view visible
  };
  static constexpr std::size_t SectionCount = 8;

  // What the guards look at, read at the start of the tick.
  struct Guards {
    bool newData = false;
    bool configurationVisible = false;  // Panel8
    bool configValuesReady = false;
    bool recordingActive = false;
    bool analysisVisible = false;       // Panel36
    bool analysisCapable = false;
    bool listVisible = false;           // Panel33
    bool bigValuesVisible = false;      // Panel37
    bool gaugesVisible = false;         // Panel35
    bool chartsVisible = false;         // Panel34
  };

  // What a section returns: Continue, or EndTick (the analysis ends the tick when the engine
  // is not in a state to be analysed).
  enum class Outcome { Continue, EndTick };
  using SectionRun = std::function<Outcome()>;

  void SetSection(Section section, SectionRun run);
  // A failed section is reported through this, once until it succeeds again; the other sections
  // of the tick still run.
  void SetErrorReport(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  void Tick(const Guards& guards);
  // One section out of the cycle, when its guard holds: what an answer brings while no tick runs
  // (the session stopped) is shown all the same.
  void RunSection(Section section, const Guards& guards);

 private:
  static bool GuardHolds(Section section, const Guards& guards);
  // Runs a section that is set, reporting its failure once.
  Outcome Run(std::size_t section);

  std::array<SectionRun, SectionCount> sections_;
  std::array<bool, SectionCount> failing_{};
  std::function<void(const std::string&)> report_;
};

}  // namespace kovir
