#include "diagnostics/views/sample_ticks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kovir {
namespace {

struct TicksCase {
  const char* name;
  std::uint32_t startMs;
  std::vector<std::uint32_t> takenAtMs;
  std::vector<std::int64_t> ticks;
};

// A sample's tick is the nearest 250-ms tick since the start, at least one after the last; the
// millisecond clock may wrap in between.
TEST(SampleTicks, NearestTickSinceTheStartAndNeverTheSameTwice) {
  const std::vector<TicksCase> cases = {
      {"a tick every 250 ms", 1000, {1000, 1250, 1500, 1750}, {0, 1, 2, 3}},
      {"a timer firing a little early or late", 1000, {1130, 1370, 1620}, {1, 2, 3}},
      {"an 8-s silence is 32 ticks", 0, {250, 500, 8500}, {1, 2, 34}},
      {"two samples on one tick", 0, {250, 260, 270}, {1, 2, 3}},
      {"the clock wraps", 0xFFFFFF06u, {0xFFFFFF06u, 0u, 500u}, {0, 1, 3}},
  };
  for (const TicksCase& c : cases) {
    SampleTicks ticks;
    ticks.Start(c.startMs);
    std::vector<std::int64_t> got;
    for (const std::uint32_t ms : c.takenAtMs) got.push_back(ticks.Next(ms));
    EXPECT_EQ(got, c.ticks) << c.name;
  }
}

}  // namespace
}  // namespace kovir
