#pragma once
// A recorder of what one stream (a sink input) gives a private server, apart
// from the other streams the sink mixes with it.
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/pulse_daemon.h"

namespace tlb::testing {

// Records one sink input with parec into a WAV file (16-bit stereo 44.1 kHz).
class StreamRecorder {
 public:
  StreamRecorder(const PulseDaemon& daemon, int sinkInput, std::string wavPath);
  ~StreamRecorder();
  // False, with the reason, when parec cannot be started.
  bool Start(std::string& why);
  // Stops recording; the samples can be read then.
  void Stop();
  // The recording, mono, in -1..1; empty when there is none.
  std::vector<float> Samples() const;

 private:
  const PulseDaemon& daemon_;
  int sinkInput_;
  std::string wavPath_;
  pid_t pid_ = -1;
};

}  // namespace tlb::testing
