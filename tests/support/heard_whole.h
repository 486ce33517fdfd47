#pragma once
// Whether short sounds played over music reach a sound server whole: the
// sink's monitor is recorded together with the music's own stream, recorded
// apart (what the server took from that stream), and the music is lined up
// with the monitor and taken off it. What is left is exactly what the other
// outputs delivered, and each sound in it must last as long as its recording:
// silence the server inserted when an output fell behind makes it longer, a
// piece lost makes it shorter.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pulse_daemon.h"

namespace tlb {
class AudioDevice;
class AudioStream;
}  // namespace tlb

namespace tlb::testing {

// A MIDI song on the device's music output, started again whenever it ends.
class LoopingMusic {
 public:
  LoopingMusic(AudioDevice& device, const std::string& midiPath);
  ~LoopingMusic();

 private:
  std::unique_ptr<AudioStream> stream_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A short sound and its recording at 44.1 kHz, mono.
struct ShortSound {
  std::string path;
  std::vector<float> samples;
};
std::vector<ShortSound> LoadShortSounds(const std::vector<std::string>& paths);

// Plays `count` sounds of `sounds` in turn through PlaySound over the music of
// `midiPath` (none when empty), each to its end; every fifth comes after a
// quiet spell that closes the output for quick sounds, the others 0.4 s after
// the one before. Then tells how many were not heard whole, and of those how
// many the stops of the whole machine while they played explain (see
// StallWatch): the server, stopped with every process, takes what a stop
// lasted at once when it wakes, and what a stream holds in reserve at that
// moment makes the silence it inserts shorter, never longer; several stops
// over one sound add up. Under load a sound over such a stop has also been
// heard shorter, a piece of it missing from what the server mixed (27 ms
// after a stop of 40 ms); that too is explained where it is no more than the
// stops. Recordings go into `folder`.
struct WholeSounds {
  bool measured = false;
  std::string why;     // when not measured
  int played = 0;
  int broken = 0;      // not heard whole
  int explained = 0;   // of those, off by no more than the machine stood still while they played
  int stalls = 0;      // stops of the machine of 3 ms or more while they played
  int64_t longestStallUs = 0;
  std::string detail;  // each broken one: its name, heard and own span, how long the machine stood still
  int HeardWhole() const { return played - broken; }
  int Unexplained() const { return broken - explained; }
};
WholeSounds PlayOverMusic(const PulseDaemon& daemon, AudioDevice& device, const std::vector<ShortSound>& sounds,
                          int count, const std::string& midiPath, const std::string& folder);

}  // namespace tlb::testing
