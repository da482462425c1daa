#pragma once

#include <array>
#include <ostream>

namespace kovir::testing {

// The idle confirmation where the engine warms up: samples every one or two ticks up to tick 60,
// the idle flag on from the sample on tick 10 (which stands for the ticks since the sample
// before), the coolant at 80 °C from the sample before, on or after the one that completes the
// 5 s. Idling runs from the 20th tick with the flag: tick 29 at one sample a tick, tick 28 at one
// every second tick (the flag's first sample stands for ticks 9 and 10). The sample that
// completes the 20 ticks idles for its ticks from the 20th on, and is warm idling when warm.
// The diagnostic program's analysis page and the session analyser, reading the same samples from
// the analysis file, must both come to these figures.
struct WarmEntryCase {
  const char* name;
  int ticksPerSample;
  int warmFromTick;  // the first sample with the coolant at 80 °C
  int idleTicks;     // up to tick 60
  int warmIdleTicks;
};
inline void PrintTo(const WarmEntryCase& c, std::ostream* os) { *os << c.name; }

inline constexpr std::array<WarmEntryCase, 6> WarmEntryCases = {{
    {"EveryTickWarmBefore", 1, 28, 32, 32},
    {"EveryTickWarmAtTheConfirmation", 1, 29, 32, 32},
    {"EveryTickWarmAfter", 1, 30, 32, 31},
    {"EverySecondTickWarmBefore", 2, 26, 33, 33},
    {"EverySecondTickWarmAtTheConfirmation", 2, 28, 33, 33},
    {"EverySecondTickWarmAfter", 2, 30, 33, 32},
}};

}  // namespace kovir::testing
