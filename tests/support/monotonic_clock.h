#pragma once
// The one clock of the sound tests and benchmarks: microseconds of the
// monotonic clock, which the recorders, the stall watch and the checks all
// read, so that their times compare.
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace tlb::testing {

inline int64_t MonotonicUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline void SleepS(double seconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(int64_t(seconds * 1e6)));
}

inline void SleepMs(int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Looks every `stepMs` until `done` or `ms` have passed; whether it is done.
inline bool WaitFor(const std::function<bool()>& done, int64_t ms, int stepMs = 5) {
  const int64_t until = MonotonicUs() + ms * 1000;
  while (!done()) {
    if (MonotonicUs() >= until) return false;
    SleepMs(stepMs);
  }
  return true;
}

}  // namespace tlb::testing
