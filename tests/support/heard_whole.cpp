#include "tests/support/heard_whole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/backend/sdl/sdl_audio.h"
#include "platform/formats/midi_file.h"
#include "platform/media/audio_device.h"
#include "platform/media/playsound.h"
#include "platform/media/sound_font.h"
#include "tests/support/monitor_recorder.h"
#include "tests/support/monotonic_clock.h"
#include "tests/support/signal_measures.h"
#include "tests/support/sink_queries.h"
#include "tests/support/stall_watch.h"
#include "tests/support/stream_recorder.h"

namespace tlb::testing {

namespace {

constexpr int kRate = MonitorRecorder::kRate;
// A sound heard whole lasts as long as its recording, to within this.
constexpr double kToleranceMs = 3;
// The music's stream is looked for this long, and must still be alone this long after.
constexpr double kMusicAloneWithinS = 7.5;
constexpr double kMusicStaysAloneS = 1.5;
// Music alone is recorded this long first, to line the two recordings up by.
constexpr double kMusicFirstS = 2.0;
// Sounds follow each other this far apart, and every fifth after a quiet spell
// this much longer than the one that closes the output for quick sounds.
constexpr double kBetweenSoundsS = 0.4;
constexpr double kPastQuietCloseS = 0.7;
// The recording goes on this long after the last sound.
constexpr double kAfterLastS = 1.0;
// Stops of the machine of this much and more are noted: a sleeping thread wakes within a millisecond otherwise.
constexpr int64_t kLeastStallUs = 3'000;
// A sound is looked for from this before it was played.
constexpr int64_t kLookBeforePlayUs = 50'000;

// The music's stream alone on the server (an output for quick sounds still open
// from sounds played before closes after its quiet spell) and still alone a
// moment later; -1 when it is not.
int MusicStreamAlone(const PulseEnv& env) {
  const int music = WaitForOnlySinkInput(env, kMusicAloneWithinS);
  SleepS(kMusicStaysAloneS);
  return music >= 0 && OnlySinkInput(env) == music ? music : -1;
}

// When each sound was played and when it ended.
struct Played {
  std::vector<int64_t> playedUs, endedUs;
};

Played PlayInTurn(const std::vector<ShortSound>& sounds, int count) {
  Played played;
  for (int i = 0; i < count; ++i) {
    SleepS(i % 5 == 0 ? double(kSoundOutputQuietCloseUs) / 1e6 + kPastQuietCloseS : kBetweenSoundsS);
    played.playedUs.push_back(MonotonicUs());
    PlaySound(sounds[size_t(i) % sounds.size()].path.c_str(), nullptr, SND_ASYNC | SND_FILENAME);
    while (PlaySoundPlaying()) SleepS(0.005);
    played.endedUs.push_back(MonotonicUs());
  }
  return played;
}

// Judges each sound's span in `rest`, what the other outputs delivered, into `result`.
void JudgeSpans(const std::vector<ShortSound>& sounds, const Played& played, int64_t endUs,
                const MonitorRecorder& monitor, const std::vector<float>& rest, const StallWatch& stalls,
                WholeSounds& result) {
  const size_t count = played.playedUs.size();
  for (size_t i = 0; i < count; ++i) {
    const ShortSound& sound = sounds[i % sounds.size()];
    const size_t from = monitor.SampleAtUs(played.playedUs[i] - kLookBeforePlayUs);
    const size_t to = std::min(monitor.SampleAtUs(i + 1 < count ? played.playedUs[i + 1] : endUs),
                               from + sound.samples.size() + kRate / 2);
    const HeardSpan span = MeasureSpan(rest, sound.samples, from, to);
    if (span.at >= 0 && std::fabs(span.heardMs - span.ownMs) <= kToleranceMs) continue;
    ++result.broken;
    // Each stop inserts at most what it lasted: several over one sound add up.
    const int64_t stopped = stalls.TotalWithin(played.playedUs[i], played.endedUs[i]);
    const int64_t longest = stalls.LongestWithin(played.playedUs[i], played.endedUs[i]);
    if (span.at >= 0 && std::fabs(span.heardMs - span.ownMs) <= double(stopped) / 1000 + kToleranceMs)
      ++result.explained;
    char line[256];
    std::snprintf(line, sizeof line, " %s %.1f/%.1f ms (machine stopped %.0f ms, at most %.0f at once)",
                  std::filesystem::path(sound.path).filename().c_str(), span.heardMs, span.ownMs,
                  double(stopped) / 1000, double(longest) / 1000);
    result.detail += line;
  }
}

}  // namespace

LoopingMusic::LoopingMusic(AudioDevice& device, const std::string& midiPath) {
  auto song = std::make_shared<const MidiSong>(LoadMidiFile(midiPath));
  stream_ = device.OpenMidi(song, FindSoundFont());
  stream_->Play();
  thread_ = std::thread([this] {
    while (!stop_) {
      if (!stream_->Playing()) {
        stream_->Seek(0);
        stream_->Play();
      }
      SleepS(0.2);
    }
  });
}

LoopingMusic::~LoopingMusic() {
  stop_ = true;
  thread_.join();
}

std::vector<ShortSound> LoadShortSounds(const std::vector<std::string>& paths) {
  std::vector<ShortSound> sounds;
  for (const std::string& path : paths) sounds.push_back({path, LoadWavAt44k(path)});
  return sounds;
}

WholeSounds PlayOverMusic(const PulseDaemon& daemon, AudioDevice& device, const std::vector<ShortSound>& sounds,
                          int count, const std::string& midiPath, const std::string& folder) {
  WholeSounds result;
  const bool withMusic = !midiPath.empty();
  std::unique_ptr<LoopingMusic> music;
  int musicStream = -1;
  if (withMusic) {
    music = std::make_unique<LoopingMusic>(device, midiPath);
    musicStream = MusicStreamAlone(daemon.Env());
    if (musicStream < 0) {
      result.why = "the music's stream is not the only one on the server";
      return result;
    }
  } else {
    SleepS(kMusicStaysAloneS);
  }
  MonitorRecorder monitor(daemon, 250, folder + "/monitor-sounds.raw");
  StreamRecorder musicAlone(daemon, musicStream, folder + "/music-stream.wav");
  if (!monitor.Start(result.why) || (withMusic && !musicAlone.Start(result.why))) return result;
  SleepS(kMusicFirstS);
  const StallWatch stalls(kLeastStallUs);
  const Played played = PlayInTurn(sounds, count);
  SleepS(kAfterLastS);
  const int64_t endUs = MonotonicUs();
  // The monitor first: the music's recording then runs past its end.
  monitor.Stop();
  musicAlone.Stop();
  std::vector<float> rest = monitor.Samples();
  long shift = 0;
  if (withMusic && !Subtract(monitor.Samples(), musicAlone.Samples(), kRate / 2, kRate, kRate, rest, shift)) {
    result.why = "the music's stream does not line up with the sink's monitor";
    return result;
  }
  result.measured = true;
  result.played = count;
  result.stalls = stalls.Count();
  result.longestStallUs = stalls.Longest();
  JudgeSpans(sounds, played, endUs, monitor, rest, stalls, result);
  return result;
}

}  // namespace tlb::testing
