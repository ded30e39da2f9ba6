// The dry-run watch: a device whose calls jitter, or whose clock drifts a little from machine
// time, never shows as running dry; one that falls behind for good does, once, by about as much.
#include "hosts/shared/dryrunwatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 512;

struct Case {
  const char* name;
  double driftPerMille;     // the device's clock against machine time
  std::int64_t fallAtCall;  // -1: never
  std::int64_t fallSamples;
  int expectedDryRuns;
};

TEST(DryRunWatch, TellsAFallForGoodFromJitterAndDrift) {
  for (const Case& c : {Case{"steady with jitter", 0.0, -1, 0, 0},
                        Case{"drifting slow", -0.3, -1, 0, 0},
                        Case{"drifting fast", 0.3, -1, 0, 0},
                        Case{"ran dry", 0.0, 300, 400, 1},
                        Case{"ran dry while drifting", -0.3, 300, 200, 1}}) {
    SCOPED_TRACE(c.name);
    hosts::DryRunWatch watch(kRate, kBuffer);
    int dryRuns = 0;
    std::int64_t fell = 0;
    std::int64_t behind = 0;
    for (std::int64_t call = 0; call < 3000; ++call) {  // 32 s
      if (call == c.fallAtCall) behind = c.fallSamples;
      const std::int64_t position = call * kBuffer;
      // The call comes up to 300 samples late, in a fixed pattern; and always when the device
      // has played `position` samples on its own clock, plus what it fell behind.
      const double jitter = (call * 7919 % 13) * 25.0;
      const double deviceSeconds = (position + behind + jitter) / double(kRate);
      const auto elapsed =
          static_cast<std::int64_t>(std::llround(deviceSeconds * (1.0 + c.driftPerMille / 1000) * kRate));
      if (const std::int64_t f = watch.Call(position, elapsed)) {
        ++dryRuns;
        fell = f;
      }
    }
    EXPECT_EQ(dryRuns, c.expectedDryRuns);
    if (c.expectedDryRuns > 0) {
      EXPECT_NEAR(fell, c.fallSamples, 40);
    }
  }
}

}  // namespace
