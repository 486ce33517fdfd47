#pragma once
// Notes when the whole machine stood still: a thread that sleeps a millisecond
// at a time and records each wake-up that came later than a least stop. On a
// machine with a core to spare a sleeping thread wakes within a millisecond or
// two; a later wake-up is the system or its host stopping every process (seen
// on a virtual machine: stops of 20-150 ms a few times a second). A check that
// times something against the wall clock allows for such stops: nothing a
// program does makes up for a stop that falls at the moment it is timed, and a
// sound server stopped with it takes what the stop lasted at once when it
// wakes, more than any stream holds in reserve.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/monotonic_clock.h"

namespace tlb::testing {

class StallWatch {
 public:
  // Times are microseconds of MonotonicUs().
  explicit StallWatch(int64_t minUs) : minUs_(minUs) {
    thread_ = std::thread([this] {
      int64_t before = MonotonicUs();
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int64_t now = MonotonicUs();
        if (now - before - 1000 >= minUs_) {
          std::lock_guard<std::mutex> g(lock_);
          stalls_.push_back({before + 1000, now});
        }
        before = now;
      }
    });
  }
  ~StallWatch() {
    stop_ = true;
    thread_.join();
  }

  // The longest stop that overlapped [fromUs, toUs), 0 for none.
  int64_t LongestWithin(int64_t fromUs, int64_t toUs) const {
    std::lock_guard<std::mutex> g(lock_);
    int64_t longest = 0;
    for (const Stall& s : stalls_)
      if (s.toUs > fromUs && s.fromUs < toUs) longest = std::max(longest, s.toUs - s.fromUs);
    return longest;
  }
  int64_t Longest() const { return LongestWithin(INT64_MIN, INT64_MAX); }
  // How long the machine stood still within [fromUs, toUs), all stops together.
  int64_t TotalWithin(int64_t fromUs, int64_t toUs) const {
    std::lock_guard<std::mutex> g(lock_);
    int64_t total = 0;
    for (const Stall& s : stalls_) total += std::max<int64_t>(0, std::min(s.toUs, toUs) - std::max(s.fromUs, fromUs));
    return total;
  }
  int Count() const {
    std::lock_guard<std::mutex> g(lock_);
    return int(stalls_.size());
  }

 private:
  struct Stall {
    int64_t fromUs, toUs;
  };
  int64_t minUs_;
  mutable std::mutex lock_;
  std::vector<Stall> stalls_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tlb::testing
