#pragma once
// What the benchmarks measure of their own process: processor time (every
// thread, user and system) and the peak resident memory; and the processor
// time of another process.
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace tlb::bench {

inline double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// utime + stime of process `pid` (every thread), in seconds; -1 when it is gone.
inline double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// How often the threads of process `pid` have given up the processor, for a
// wait or when another took it: each is a wake-up later. -1 when it is gone.
inline long long ProcessSwitches(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  long long sum = 0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "status");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        sum += std::atoll(line.c_str() + line.find(':') + 1);
        any = true;
      }
    }
  }
  return any ? sum : -1;
}

// What this machine charges for a thread that does nothing but wake `perSecond`
// times a second, as a share of one core in %, over `seconds`: what each
// wake-up costs varies much between machines (a virtual machine's timers cost
// many times a real one's), and the figures above it are made of wake-ups.
inline double BareWakeUpsPercent(int perSecond, double seconds) {
  const double before = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < int(perSecond * seconds); ++i)
    std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(i + 1) * 1'000'000 / perSecond));
  return 100 * (CpuSeconds() - before) / seconds;
}

}  // namespace tlb::bench
