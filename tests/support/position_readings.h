#pragma once
// A stream's position read every few milliseconds while it plays, each with
// the time it was read on the tests' one clock, so that it can be set against
// what a recorder heard at that time.
#include <cstdint>
#include <vector>

#include "platform/media/audio_device.h"
#include "tests/support/monotonic_clock.h"

namespace tlb::testing {

struct Reading {
  int64_t atUs;
  int64_t positionMs;
};

// Reads the stream's position every `everyMs` for `ms`.
inline std::vector<Reading> FollowPosition(AudioStream& stream, int64_t ms, int everyMs) {
  std::vector<Reading> readings;
  const int64_t end = MonotonicUs() + ms * 1000;
  while (MonotonicUs() < end) {
    readings.push_back({MonotonicUs(), stream.PositionMs()});
    SleepMs(everyMs);
  }
  return readings;
}

}  // namespace tlb::testing
