#pragma once
// A recorder of what a private server's sink renders (its monitor), that knows
// when each sample was rendered on MonotonicUs()'s clock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pulse_daemon.h"
#include "tests/support/signal_measures.h"

namespace tlb::testing {

// Records the sink's monitor (s16le stereo 44100 Hz, kept as mono) on a thread
// of its own. A record stream on a monitor holds the sink at its own latency
// or below: record at 250 ms while the sink's own latency is looked at, and
// at a few milliseconds only to time how quickly a sound starts.
class MonitorRecorder {
 public:
  static constexpr int kRate = kSinkRate;

  MonitorRecorder(const PulseDaemon& daemon, int latencyMs, std::string rawPath);
  ~MonitorRecorder();
  // Connects and starts recording; false with the reason when it cannot.
  bool Start(std::string& why);
  // Stops recording and writes the raw samples (s16le stereo) to the file.
  void Stop();

  // The recording so far, mono, in -1..1.
  std::vector<float> Samples() const;
  size_t SampleCount() const;
  // When sample `index` was rendered on the sink, on MonotonicUs()'s clock.
  // The sink renders every sample, silence too, at a steady rate, so the samples
  // lie on a line against the clock while the sink's latency stays; a read
  // returns after the samples it holds were rendered, so each read bounds that
  // line from below, and the tightest bound of the reads in the two seconds
  // after the sample is taken. (The record latency the server reports for a monitor is no
  // help: it counts the sink's own latency with a sign that the simple API loses.)
  // A sample is heard once the sink's clock reaches it: about the sink's
  // configured latency after this time, as the sink renders that far ahead.
  int64_t SampleTimeUs(size_t index) const;
  // The first sample rendered at or after `monoUs`.
  size_t SampleAtUs(int64_t monoUs) const;
  const std::string& RawPath() const { return rawPath_; }

 private:
  // One read: the samples it ended at and where that end was rendered.
  struct Mark {
    size_t endSample;
    int64_t returnedUs;  // when the read holding the samples up to endSample returned
  };
  void Run();
  // Where sample 0 lies on the line near sample `index` (see SampleTimeUs); the
  // caller holds mutex_.
  int64_t LineStartUs(size_t index) const;
  static constexpr int64_t kLineSpanUs = 2'000'000;

  std::string server_;
  std::string sink_;
  int latencyMs_;
  std::string rawPath_;
  void* simple_ = nullptr;  // pa_simple
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<int16_t> raw_;  // interleaved stereo
  std::vector<float> mono_;
  std::vector<Mark> marks_;
};

}  // namespace tlb::testing
