/*
 * Records the private server's sink monitor on its own thread, keeping the raw stereo frames for a
 * file and a mono copy for measuring. After each read it stores a mark: the mono sample count so
 * far and the clock time the read returned. From these marks, SampleTimeUs and SampleAtUs convert
 * between sample indices and clock times. Start must succeed before anything is read, and Stop
 * joins the thread before the stream is freed and the file is written.
 */
#include "tests/support/monitor_recorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <climits>
#include <fstream>

#include "tests/support/monotonic_clock.h"

namespace tlb::testing {

MonitorRecorder::MonitorRecorder(const PulseDaemon& daemon, int latencyMs, std::string rawPath)
    : server_("unix:" + daemon.Socket()),
      sink_(PulseDaemon::kSink),
      latencyMs_(latencyMs),
      rawPath_(std::move(rawPath)) {}

MonitorRecorder::~MonitorRecorder() { Stop(); }

bool MonitorRecorder::Start(std::string& why) {
  pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(kRate), 2};
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.tlength = uint32_t(-1);
  attr.prebuf = uint32_t(-1);
  attr.minreq = uint32_t(-1);
  // Only the fragment size is set; the server chooses the other fields. For example, 250 ms of s16
  // stereo at 44100 Hz is 44100 bytes.
  attr.fragsize = uint32_t(pa_usec_to_bytes(pa_usec_t(latencyMs_) * 1000, &spec));
  int error = 0;
  const std::string device = sink_ + ".monitor";
  pa_simple* s = pa_simple_new(server_.c_str(), "tulimbo-test", PA_STREAM_RECORD, device.c_str(), "monitor", &spec,
                               nullptr, &attr, &error);
  if (!s) {
    why = std::string("cannot record the sink's monitor: ") + pa_strerror(error);
    return false;
  }
  simple_ = s;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void MonitorRecorder::Run() {
  auto* s = static_cast<pa_simple*>(simple_);
  // Reads of at most 5 ms keep the marks close together whatever the stream's latency.
  const size_t frames = std::max<size_t>(1, std::min<size_t>(size_t(kRate) * latencyMs_ / 1000, kRate / 200));
  std::vector<int16_t> block(frames * 2);
  while (!stop_) {
    int error = 0;
    // A failed read ends the thread, so the recording stops at that point.
    if (pa_simple_read(s, block.data(), block.size() * sizeof(int16_t), &error) < 0) break;
    // The time is taken straight after the read returns, before conversion and locking, so the
    // mark stays as close as possible to when the samples were rendered.
    const int64_t now = MonotonicUs();
    const std::vector<float> mono = StereoToMono(block.data(), frames);
    std::lock_guard<std::mutex> lock(mutex_);
    raw_.insert(raw_.end(), block.begin(), block.end());
    mono_.insert(mono_.end(), mono.begin(), mono.end());
    marks_.push_back({mono_.size(), now});
  }
}

void MonitorRecorder::Stop() {
  // Does nothing when Start failed or Stop already ran (the destructor calls it again), so the
  // file is written only once.
  if (!simple_) return;
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  pa_simple_free(static_cast<pa_simple*>(simple_));
  simple_ = nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  std::ofstream out(rawPath_, std::ios::binary);
  out.write(reinterpret_cast<const char*>(raw_.data()), std::streamsize(raw_.size() * sizeof(int16_t)));
}

std::vector<float> MonitorRecorder::Samples() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mono_;
}

size_t MonitorRecorder::SampleCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mono_.size();
}

int64_t MonitorRecorder::LineStartUs(size_t index) const {
  if (marks_.empty()) return 0;
  // The reads from the one holding the sample on, for two seconds: the line
  // moves when the sink's latency changes (another stream opens or closes), so
  // it is taken from the reads near the sample, after it.
  auto first = std::lower_bound(marks_.begin(), marks_.end(), index,
                                [](const Mark& m, size_t i) { return m.endSample < i; });
  // An index past the last mark uses the last read.
  if (first == marks_.end()) --first;
  int64_t start = INT64_MAX;
  for (auto it = first; it != marks_.end() && it->returnedUs <= first->returnedUs + kLineSpanUs; ++it)
    start = std::min(start, it->returnedUs - int64_t(it->endSample) * 1000000 / kRate);
  return start;
}

int64_t MonitorRecorder::SampleTimeUs(size_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return LineStartUs(index) + int64_t(index) * 1000000 / kRate;
}

size_t MonitorRecorder::SampleAtUs(int64_t monoUs) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first read that returned at or after the time, and the line near it.
  auto it = std::find_if(marks_.begin(), marks_.end(), [&](const Mark& m) { return m.returnedUs >= monoUs; });
  // A time after the last read maps to the end of the recording.
  if (it == marks_.end()) return mono_.size();
  const int64_t since = monoUs - LineStartUs(it->endSample);
  if (since <= 0) return 0;
  return std::min(mono_.size(), size_t(since * kRate / 1000000));
}

}  // namespace tlb::testing
