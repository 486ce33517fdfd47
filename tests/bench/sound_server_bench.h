#pragma once
// What the benchmarks on a private sound server share: the server's processor
// time and wake-ups, and the middle and worst of times measured where some
// sounds may not have been heard.
#include <sys/types.h>

#include <algorithm>
#include <vector>

#include "tests/bench/bench_measure.h"
#include "tests/support/pulse_daemon.h"
#include "tests/support/signal_measures.h"

namespace tlb::bench {

// The time given for a sound that was not heard.
constexpr double kNotHeard = -1;

// The processor time of the server's processes together, in seconds.
inline double ServerCpuSeconds(const testing::PulseDaemon& daemon) {
  double sum = 0;
  for (pid_t p : daemon.ServerPids()) sum += std::max(0.0, ProcessCpuSeconds(p));
  return sum;
}

// How often the server's threads were switched to, all together.
inline long long ServerSwitches(const testing::PulseDaemon& daemon) {
  long long sum = 0;
  for (pid_t p : daemon.ServerPids()) sum += std::max(0LL, ProcessSwitches(p));
  return sum;
}

// The median of the times of sounds heard; kNotHeard when none was.
inline double MedianHeard(std::vector<double> times) {
  times.erase(std::remove(times.begin(), times.end(), kNotHeard), times.end());
  return times.empty() ? kNotHeard : testing::Median(times);
}

// The longest time; kNotHeard when there is none.
inline double Worst(const std::vector<double>& times) {
  return times.empty() ? kNotHeard : *std::max_element(times.begin(), times.end());
}

inline long NotHeardCount(const std::vector<double>& times) {
  return long(std::count(times.begin(), times.end(), kNotHeard));
}

}  // namespace tlb::bench
