// Smoke test of the programs on a sound server (a private one with a null sink,
// started here before SDL; the test is skipped where no server is installed):
// the games menu's music reaches the sink; while only music plays the server
// is not held at a short latency; a tile's spoken name is heard over the
// music when the pointer comes onto it through the X server; and when the
// server is killed and started again, the music comes back by itself. Then,
// without a window: a rhyme's recording played alone, and right after a click
// sound, is heard where its position says; short sounds played over music
// are each heard whole; the output for quick sounds closes after a quiet spell
// and opens again for the next sound; and a recording playing while the server
// goes away and comes back goes on where its position says.
//
//   smoke_sound_server SERVER_FOLDER DATA_FOLDER [XDOTOOL] [pipewire]
//
// With "pipewire" the server is a private PipeWire with its PulseAudio service
// instead (by hand: the tests run on PulseAudio).
//
// Everything heard is recorded from the sink's monitor; the raw recordings
// (s16le stereo 44.1 kHz) and the server's log stay in the server's folder.
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/src/m_hry.h"
#include "games/src/tq2_hry.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/formats/wav_reader.h"
#include "platform/media/playsound.h"
#include "platform/ui/forms.h"
#include "tests/smoke/smoke_checks.h"
#include "tests/support/heard_whole.h"
#include "tests/support/monitor_recorder.h"
#include "tests/support/monotonic_clock.h"
#include "tests/support/position_readings.h"
#include "tests/support/pulse_daemon.h"
#include "tests/support/signal_measures.h"
#include "tests/support/sink_queries.h"
#include "tests/support/sound_only_backend.h"

using namespace tlb;
using tlb::testing::MonitorRecorder;
using tlb::testing::MonotonicUs;
using tlb::testing::FollowPosition;
using tlb::testing::PulseDaemon;
using tlb::testing::Reading;
using tlb::testing::WaitFor;
using tlb::testing::SleepMs;

namespace {

constexpr int kRate = MonitorRecorder::kRate;
// The latency the monitor is recorded at while the sink's own is looked at:
// it holds the sink at none shorter.
constexpr int kMonitorLatencyMs = 250;
// What a recording's position may differ from where it is heard.
constexpr double kPositionToleranceMs = 30;
// Below this the server wakes too often for sound that nothing answers to at once.
constexpr double kLeastLatencyMs = 20;
// After the server comes back, the music and the recordings are heard again within this.
constexpr double kBackWithinS = 3;
// The program's output is back on the server within this: it tries again every second.
constexpr double kReopenWithinS = 1.5;
// And a recording goes on where its position says, to within this.
constexpr double kBackPositionToleranceMs = 100;

// How long a monitor that has just started may take to give its first samples.
constexpr int kMonitorSettlesWithinMs = 5000;
// The menu's music is looked for this long after the menu shows, and must be heard within kMusicHeardWithinS.
constexpr int64_t kMusicLookedForMs = 10000;
constexpr double kMusicHeardWithinS = 5;
// The sink's latency while only the music plays: this many looks this far apart;
// the music alone is taken from the first look to this before the last ends.
constexpr int kMusicAloneLooks = 6;
constexpr int kMusicAloneLookGapMs = 400;
constexpr int64_t kMusicAloneEndsBeforeUs = 300'000;
// The tile the pointer is moved onto (the menu's AVI_obr1), and how long the
// pointer's moves and the rest that makes the menu speak its name may take.
constexpr int kHoveredTile = 1;
constexpr int64_t kNameSpokenWithinMs = 15000;
// A spoken name starts on the sink within this of the menu speaking it.
constexpr int64_t kNameHeardWithinUs = 1'000'000;
// What the monitor, recorded at 250 ms, may hold back of what the sink rendered.
constexpr int64_t kMonitorBehindUs = 2'000'000;
// The name in four parts, each free to sit up to 30 ms off.
constexpr int kNameParts = 4;
constexpr int kNamePartSlackMs = 30;
// How long the killed server stays away while the games program runs on.
constexpr int64_t kServerAwayMs = 5000;
// The rhyme's position is read this often, and from this on after Play before
// the sink's latency is looked at, this many times this far apart, then for this long.
constexpr int kPositionReadEveryMs = 7;
constexpr int64_t kRhymeFollowedBeforeLooksMs = 1000;
constexpr int kRhymeLatencyLooks = 4;
constexpr int kRhymeLatencyLookGapMs = 300;
constexpr int64_t kRhymeFollowedAfterLooksMs = 2500;
// Quiet before the rhyme's Play, after a click's end, and after the rhyme for the monitor to catch up.
constexpr int kQuietBeforeRhymeMs = 500;
constexpr int kQuietAfterClickMs = 200;
constexpr int kMonitorCatchesUpMs = 600;
// The rhyme's first sound is looked for from this before Play.
constexpr int64_t kLookBeforePlayUs = 50'000;
// Short sounds: how many a round, and at least how many must be heard whole over at most this many rounds.
constexpr int kShortSoundsARound = 12;
constexpr int kWholeWanted = 10;
constexpr int kMostRounds = 3;
// The output for quick sounds is looked at this long after it should have closed,
// and a sound opens it within this many looks this far apart; the streams are
// counted this long after.
constexpr int64_t kQuietCloseMarginUs = 1'000'000;
constexpr int kOpenLooks = 40;
constexpr int kOpenLookGapMs = 5;
constexpr int kStreamsCountedAfterMs = 300;
// The rhyme over a server that stops: followed this long before the stop, the
// server away this long, and followed this long after it is back.
constexpr int64_t kRhymeBeforeStopMs = 1500;
constexpr int64_t kRhymeServerAwayMs = 3000;
constexpr int64_t kRhymeFollowedBackMs = 6000;

// What every scenario shares: the server, what the checks are given, and the
// recordings to list when a check fails.
struct SoundServerRun {
  PulseDaemon& daemon;
  bool pipewire = false;
  std::string data;     // the sample data folder
  std::string xdotool;  // empty: the pointer is not moved
  tlb::smoke::SmokeChecks expect;
  std::vector<std::string> recordings;

  std::string Sound(const char* name) const { return data + "/zvuky/" + name; }
};

// Pumps the program's messages for `ms` of its clock.
void PumpFor(Backend& backend, int64_t ms) {
  const int64_t until = backend.NowMs() + ms;
  PumpUntil([&] { return backend.NowMs() >= until; });
}

// The smallest configured latency the sink showed over `samples` looks, `gapMs` apart,
// with `wait` doing the waiting between them; -1 when it could not be read.
template <typename Wait>
double LeastConfiguredLatency(const PulseDaemon& daemon, int samples, int gapMs, Wait wait, std::string& seen) {
  double least = -1;
  for (int i = 0; i < samples; ++i) {
    if (auto l = tlb::testing::ReadSinkLatency(daemon.Env(), PulseDaemon::kSink)) {
      least = least < 0 ? l->configuredMs : std::min(least, l->configuredMs);
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%s%.1f/%.1f", seen.empty() ? "" : " ", l->currentMs, l->configuredMs);
      seen += buffer;
    }
    wait(gapMs);
  }
  return least;
}

// Starts recording the sink's monitor, its file listed in the run's recordings
// for a failed run to show; false, said why, when it cannot. With `settled`,
// waits until the monitor gives its first samples: a sink that has stood idle
// renders a long way ahead, and its monitor starts a second or two late.
bool StartRecording(MonitorRecorder& monitor, SoundServerRun& run, bool settled) {
  run.recordings.push_back(monitor.RawPath());
  std::string why;
  if (!monitor.Start(why)) {
    std::printf("%s\n", why.c_str());
    return false;
  }
  if (settled) WaitFor([&] { return monitor.SampleCount() > 0; }, kMonitorSettlesWithinMs, 10);
  return true;
}

// How far the positions read were from the heard position: the time since the
// recording's first sample was heard. Readings in the first 300 ms and at the
// end are left out: the position holds at the end, and at the start it may hold
// behind for a few blocks, since a server plays a stream's first block at once
// or after the whole of its latency, and only the blocks that follow tell which.
struct Deviation {
  double least = 0, most = 0, median = 0;
  int count = 0;
  int within = 0;  // readings within the tolerance
};
Deviation CompareWithHeard(const std::vector<Reading>& readings, int64_t firstSampleUs, int64_t lengthMs) {
  Deviation d;
  std::vector<double> diffs;
  for (const Reading& r : readings) {
    if (r.positionMs < 300 || r.positionMs >= lengthMs) continue;
    diffs.push_back(double(r.positionMs) - double(r.atUs - firstSampleUs) / 1000.0);
    if (std::fabs(diffs.back()) <= kPositionToleranceMs) ++d.within;
  }
  d.count = int(diffs.size());
  if (diffs.empty()) return d;
  d.least = *std::min_element(diffs.begin(), diffs.end());
  d.most = *std::max_element(diffs.begin(), diffs.end());
  d.median = tlb::testing::Median(diffs);
  return d;
}

// How long after `sinceUs` a stream of the program's was on the server, in s; -1
// when none came within twice kReopenWithinS. (A sink's monitor shows the sound
// itself only a second or two after the server starts, so it cannot time this.)
template <typename Wait>
double StreamBack(const PulseDaemon& daemon, int64_t sinceUs, Wait wait) {
  while (MonotonicUs() - sinceUs < int64_t(2 * kReopenWithinS * 1e6)) {
    if (tlb::testing::CountSinkInputs(daemon.Env()) > 0) return double(MonotonicUs() - sinceUs) / 1e6;
    wait(20);
  }
  return -1;
}

// Readings at `atUs`, interpolated; -1 outside them.
double PositionAt(const std::vector<Reading>& readings, int64_t atUs) {
  for (size_t i = 1; i < readings.size(); ++i) {
    const Reading& a = readings[i - 1];
    const Reading& b = readings[i];
    if (a.atUs <= atUs && atUs <= b.atUs && b.atUs > a.atUs)
      return double(a.positionMs) + double(b.positionMs - a.positionMs) * double(atUs - a.atUs) / double(b.atUs - a.atUs);
  }
  return -1;
}

// Where the recording `sound` is heard on the monitor from `onset` on, against its
// position: pieces of a fifth of a second every quarter second from a second after
// its first sound (the monitor's timing settles by then), each found in the recording near the position read when it
// was heard (rendered, plus the sink's latency). The differences, position less
// heard, in ms.
std::vector<double> HeardAgainstPosition(const MonitorRecorder& monitor, const std::vector<float>& heard, long onset,
                                         const std::vector<float>& sound, const std::vector<Reading>& readings,
                                         double sinkMs) {
  std::vector<double> diffs;
  for (long k = onset + kRate; size_t(k + kRate / 5) < heard.size(); k += kRate / 4) {
    const std::vector<float> piece(heard.begin() + k, heard.begin() + k + kRate / 5);
    const int64_t heardUs = monitor.SampleTimeUs(size_t(k)) + int64_t(sinkMs * 1000);
    const double position = PositionAt(readings, heardUs);
    if (position < 0) continue;
    const long expected = long(position * kRate / 1000);
    const size_t from = size_t(std::max<long>(0, expected - kRate / 2));
    tlb::testing::Match m = tlb::testing::FindWave(sound, piece, from, size_t(expected + kRate / 2));
    if (m.index < 0 || m.score < 0.5) continue;
    diffs.push_back(position - double(m.index) * 1000 / kRate);
  }
  return diffs;
}

// The menu's music: the first sound on the sink after the menu showed (the menu makes no other).
void CheckMenuMusicHeard(SoundServerRun& run, Backend& backend, const MonitorRecorder& monitor,
                         tq::TFORM_Menu* menu, int64_t shownUs) {
  long musicAt = -1;
  const int64_t limit = backend.NowMs() + kMusicLookedForMs;
  PumpUntil([&] {
    std::vector<float> heard = monitor.Samples();
    musicAt = tlb::testing::FindOnset(heard, monitor.SampleAtUs(shownUs), 0.003f);
    return (musicAt >= 0 && menu->AVI_obr9->Visible()) || backend.NowMs() >= limit;
  });
  const double musicDelayS = musicAt >= 0 ? double(monitor.SampleTimeUs(size_t(musicAt)) - shownUs) / 1e6 : -1;
  std::printf("the menu's music heard %.2f s after the menu showed (-1: not at all)\n", musicDelayS);
  run.expect("the menu's music reaches the sink within a few seconds",
             musicAt >= 0 && musicDelayS < kMusicHeardWithinS);
}

// A stretch of the monitor's clock, in MonotonicUs().
struct Stretch {
  int64_t fromUs, toUs;
};

// Music alone: the sink's latency; returns the stretch the music played alone.
Stretch CheckLatencyWhileMusicAlone(SoundServerRun& run, Backend& backend) {
  const int64_t fromUs = MonotonicUs();
  std::string seen;
  const double least = LeastConfiguredLatency(run.daemon, kMusicAloneLooks, kMusicAloneLookGapMs,
                                              [&](int ms) { PumpFor(backend, ms); }, seen);
  const int64_t toUs = MonotonicUs() - kMusicAloneEndsBeforeUs;
  std::printf("while only the music plays the sink's latency (current/configured ms): %s\n", seen.c_str());
  // PipeWire's PulseAudio service reports no sink latency.
  if (!run.pipewire)
    run.expect("while only music plays the sink is not held at a short latency", least >= kLeastLatencyMs);
  return {fromUs, toUs};
}

// The pointer comes onto a tile through the X server, in two moves as a hand
// makes them, and the tile's spoken name is heard over the music: it
// correlates with the monitor clearly better than with the music alone.
void CheckHoveredTileSpeaks(SoundServerRun& run, SdlBackend& backend, const MonitorRecorder& monitor,
                            tq::TFORM_Menu* menu, Stretch musicAlone) {
  const std::vector<float> spoken = tlb::testing::LoadWavAt44k(run.Sound("iko_kim1.WAV"));
  const int s = backend.Scale();
  TControl* tile = menu->AVI_obr1;
  Point corner = tile->ClientToScreen({0, 0});
  Point at{corner.x * s + tile->Width() * s / 2, corner.y * s + tile->Height() * s / 2};
  // The program goes on taking its messages while xdotool moves the pointer.
  const std::string move = run.xdotool + " mousemove " + std::to_string(at.x - 6) + " " + std::to_string(at.y - 4) +
                           " sleep 0.2 mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " &";
  const int64_t movedUs = MonotonicUs();
  run.expect("xdotool moves the pointer", std::system(move.c_str()) == 0);
  // The menu speaks a tile's name once the pointer has rested on it a while;
  // the name is then looked for once the monitor holds all of it.
  const int64_t hoverLimit = backend.NowMs() + kNameSpokenWithinMs;
  PumpUntil([&] { return tq::MenuUnit().AnnouncedTile == kHoveredTile || backend.NowMs() >= hoverLimit; });
  const int64_t wholeUs = MonotonicUs() + int64_t(spoken.size()) * 1'000'000 / kRate + kNameHeardWithinUs;
  PumpUntil([&] {
    const size_t n = monitor.SampleCount();
    return (n > 0 && monitor.SampleTimeUs(n - 1) >= wholeUs) || MonotonicUs() >= wholeUs + kMonitorBehindUs;
  });
  std::printf("the pointer moved to %d,%d on the X screen (%d,%d on the program's); the menu has tile %d under "
              "it and spoke tile %d's name\n",
              at.x, at.y, backend.CursorPos().x, backend.CursorPos().y, tq::MenuUnit().HoveredTile,
              tq::MenuUnit().AnnouncedTile);
  std::vector<float> heard = monitor.Samples();
  const size_t from = monitor.SampleAtUs(movedUs);
  tlb::testing::Match name = tlb::testing::FindWave(heard, spoken, from, heard.size());
  std::vector<float> alone(heard.begin() + long(monitor.SampleAtUs(musicAlone.fromUs)),
                           heard.begin() + long(monitor.SampleAtUs(musicAlone.toUs)));
  tlb::testing::Match music = tlb::testing::FindWave(alone, spoken, 0, alone.size());
  const double afterS = name.index >= 0 ? double(monitor.SampleTimeUs(size_t(name.index)) - movedUs) / 1e6 : -1;
  // In parts, each free to sit a little off: a moment where the server fell
  // behind shifts what follows, which the whole pattern would not forgive.
  const size_t slack = size_t(kRate) * kNamePartSlackMs / 1000;
  const double nameParts = tlb::testing::PiecewiseScore(heard, spoken, name.index, kNameParts, slack);
  const double musicParts = tlb::testing::PiecewiseScore(alone, spoken, music.index, kNameParts, slack);
  std::printf("tile 1's name against the monitor, %.2f s after the pointer came: correlation %.3f whole, %.3f in "
              "parts; against music alone (%.1f s of it): %.3f whole, %.3f in parts\n",
              afterS, name.score, nameParts, double(alone.size()) / kRate, music.score, musicParts);
  run.expect("the tile's spoken name is heard over the music",
             nameParts >= 0.3 && nameParts >= 2 * std::max(0.0, musicParts));
}

// The server is killed as a crash would and comes back a few seconds later:
// the program runs on meanwhile, and its music comes back by itself. False
// when the monitor cannot be recorded.
bool CheckMusicBackAfterCrash(SoundServerRun& run, Backend& backend, tq::TFORM_Menu* menu) {
  bool restarted = false;
  int64_t backUs = 0;
  const std::string said = tlb::smoke::StandardError(run.daemon.Dir() + "/stderr-games.txt", [&] {
    run.daemon.Kill(SIGKILL);
    PumpFor(backend, kServerAwayMs);
    restarted = run.daemon.Restart();
    backUs = MonotonicUs();
  });
  std::printf("the server killed and started again; the program said: %s", said.c_str());
  run.expect("the server starts again", restarted);
  run.expect("the program says once that the sound output was lost",
             said.find("The sound output was lost") != std::string::npos && said.find("lost") == said.rfind("lost"));
  run.expect("the program runs on meanwhile", menu->Visible() && menu->AVI_obr9->Visible());
  if (!restarted) return true;
  MonitorRecorder again(run.daemon, kMonitorLatencyMs, run.daemon.Dir() + "/monitor-games-back.raw");
  if (!StartRecording(again, run, false)) return false;
  const double streamS = StreamBack(run.daemon, backUs, [&](int ms) { PumpFor(backend, ms); });
  long backAt = -1;
  const int64_t until = backend.NowMs() + int64_t(kBackWithinS * 1000) + 2000;
  PumpUntil([&] {
    backAt = tlb::testing::FindOnset(again.Samples(), 0, 0.003f);
    return backAt >= 0 || backend.NowMs() >= until;
  });
  const double backS = backAt >= 0 ? double(again.SampleTimeUs(size_t(backAt)) - backUs) / 1e6 : -1;
  std::printf("after the server answered, the program's stream was on it again in %.2f s and the menu's music "
              "heard on the sink in %.2f s (-1: not at all)\n",
              streamS, backS);
  run.expect("the program opens its output again within a second or so", streamS >= 0 && streamS <= kReopenWithinS);
  run.expect("the music comes back within 3 s of the server's return", backAt >= 0 && backS <= kBackWithinS);
  again.Stop();
  return true;
}

// The games program in its window, the monitor recorded at a latency that holds
// the sink at none shorter. Before its device closes, opens the device of the
// part without a window into `windowless`, so that SDL's sound stays started
// all through, as in a program's run: started again in one process, SDL's
// PulseAudio driver loses a request it made to the server, which the leak
// checker reports. False when the monitor cannot be recorded.
bool GamesMenuOnServer(SoundServerRun& run, std::unique_ptr<AudioDevice>& windowless) {
  MonitorRecorder monitor(run.daemon, kMonitorLatencyMs, run.daemon.Dir() + "/monitor-games.raw");
  if (!StartRecording(monitor, run, true)) return false;
  SdlBackend backend;
  StartProgramRun(&backend);
  tq::StartGamesProgram();
  auto* menu = tq::FORM_Menu;
  const int64_t shownUs = MonotonicUs();
  menu->Show();
  CheckMenuMusicHeard(run, backend, monitor, menu, shownUs);
  const Stretch musicAlone = CheckLatencyWhileMusicAlone(run, backend);
  if (run.xdotool.empty())
    std::printf("no xdotool: the tile's spoken name is left out\n");
  else
    CheckHoveredTileSpeaks(run, backend, monitor, menu, musicAlone);
  monitor.Stop();
  if (!CheckMusicBackAfterCrash(run, backend, menu)) return false;
  menu->Close();
  Application->ProcessMessages();
  EndProgramRun();
  windowless = CreateSdlAudioDevice();
  return true;
}

// A recording played without a window, and what is known of it.
struct Rhyme {
  std::shared_ptr<const WaveData> wave;
  std::vector<float> samples;  // at the sink's rate
  float peak = 0;
  long onset = -1;  // its first sound: the first sample above a quarter of its peak
};

// The rhyme's position against where it is heard: played alone, while only the
// long output is open and the sink runs at its long latency; or right after a
// click, while the output for quick sounds is open and holds the sink at its
// short latency. The click has ended by then, so the rhyme's first sound is
// found by its onset over silence in both.
void CheckRhymePosition(SoundServerRun& run, AudioDevice& device, const MonitorRecorder& monitor, const Rhyme& rhyme,
                        const char* when, bool afterClick) {
  SleepMs(kQuietBeforeRhymeMs);
  if (afterClick) {
    run.expect("the click plays", PlaySound(run.Sound("kim_ok.wav").c_str(), nullptr, SND_ASYNC | SND_FILENAME));
    while (PlaySoundPlaying()) SleepMs(5);
    SleepMs(kQuietAfterClickMs);
  }
  auto stream = device.OpenWave(rhyme.wave, /*quickStart=*/false);
  const int64_t playedUs = MonotonicUs();
  stream->Play();
  std::string seen;
  std::vector<Reading> readings = FollowPosition(*stream, kRhymeFollowedBeforeLooksMs, kPositionReadEveryMs);
  const double sinkMs = LeastConfiguredLatency(run.daemon, kRhymeLatencyLooks, kRhymeLatencyLookGapMs,
                                               [](int ms) { SleepMs(ms); }, seen);
  std::vector<Reading> more = FollowPosition(*stream, kRhymeFollowedAfterLooksMs, kPositionReadEveryMs);
  readings.insert(readings.end(), more.begin(), more.end());
  stream.reset();
  SleepMs(kMonitorCatchesUpMs);
  std::printf("%s: the sink's latency while the rhyme plays (current/configured ms): %s\n", when, seen.c_str());
  if (!afterClick && !run.pipewire)
    run.expect("a rhyme played alone does not hold the sink at a short latency", sinkMs >= kLeastLatencyMs);
  std::vector<float> heard = monitor.Samples();
  const size_t from = monitor.SampleAtUs(playedUs - kLookBeforePlayUs);
  const float peak = tlb::testing::Peak(heard, from, from + rhyme.samples.size());
  const long onset = tlb::testing::FindOnset(heard, from, peak / 4);
  if (onset < 0 || rhyme.onset < 0) {
    std::printf("%s: the rhyme's onset not found from sample %zu of %zu\n", when, from, heard.size());
    run.expect((std::string(when) + ": the rhyme is heard on the sink").c_str(), false);
    return;
  }
  // Where its first sample was rendered, counted back from its onset: a sink
  // that has just started renders nothing to its monitor until a stream
  // gives it sound, so the recording may begin after that sample.
  const int64_t renderedUs = monitor.SampleTimeUs(size_t(onset)) - int64_t(rhyme.onset) * 1'000'000 / kRate;
  // Heard once the sink's clock reaches it: its configured latency after it was rendered.
  const int64_t firstUs = renderedUs + int64_t(std::max(0.0, sinkMs) * 1000);
  Deviation d = CompareWithHeard(readings, firstUs, rhyme.wave->durationMs());
  std::printf("%s: first sample rendered %.1f ms after Play, heard %.1f ms later; position less heard "
              "position over %d readings: %.1f..%.1f ms, median %.1f, %d within %.0f ms\n",
              when, double(renderedUs - playedUs) / 1000, sinkMs, d.count, d.least, d.most, d.median, d.within,
              kPositionToleranceMs);
  // The heard position is known to a few tens of milliseconds only: the sink
  // renders ahead of its clock in pieces of up to its latency, and the monitor
  // shows when a piece was rendered, not when each sample in it is played. So
  // the position is judged by the middle of its readings: a latency the
  // program gets wrong moves all of them.
  run.expect((std::string(when) + ": the rhyme is heard where its position says").c_str(),
             d.count > 0 && std::fabs(d.median) <= kPositionToleranceMs);
}

// Tile names and clicks over the menu's music, each heard whole: no silence
// inserted when the output for quick sounds falls behind, nothing lost.
// PipeWire's PulseAudio service records no single stream apart: there without
// music. Silence that a stop of the whole machine explains is no fault of the
// program's; at least kWholeWanted sounds must be heard whole, so on a machine
// that stops that often more rounds are played.
void CheckShortSoundsWhole(SoundServerRun& run, AudioDevice& device) {
  std::vector<std::string> paths;
  for (const char* name : {"iko_kim1.WAV", "kim_otoc.wav", "iko_knp.WAV", "tlesk.wav", "iko_p1.WAV", "knp_p.WAV"})
    paths.push_back(run.Sound(name));
  const std::vector<tlb::testing::ShortSound> sounds = tlb::testing::LoadShortSounds(paths);
  int heardWhole = 0, unexplained = 0;
  bool measured = true;
  for (int round = 0; round < kMostRounds && measured && heardWhole < kWholeWanted; ++round) {
    const tlb::testing::WholeSounds whole =
        tlb::testing::PlayOverMusic(run.daemon, device, sounds, kShortSoundsARound,
                                    run.pipewire ? "" : run.data + "/hudba/h_menu.mid", run.daemon.Dir());
    run.recordings.push_back(run.daemon.Dir() + "/monitor-sounds.raw");
    measured = whole.measured;
    if (!whole.measured) std::printf("short sounds: not measured: %s\n", whole.why.c_str());
    std::printf("short sounds%s: %d of %d not heard whole, %d of them off by no more than the machine stopped "
                "(%d stops of 3 ms or more, at most %.0f ms)%s%s\n",
                run.pipewire ? "" : " over music", whole.broken, whole.played, whole.explained, whole.stalls,
                double(whole.longestStallUs) / 1000, whole.detail.empty() ? "" : "; heard/own span:",
                whole.detail.c_str());
    heardWhole += whole.HeardWhole();
    unexplained += whole.Unexplained();
  }
  run.expect("short sounds are each heard whole but where the machine stopped",
             measured && unexplained == 0 && heardWhole >= kWholeWanted);
}

// The output for quick sounds closes after a quiet spell, and the next sound opens it again.
void CheckQuickOutputClosesWhenQuiet(SoundServerRun& run, AudioDevice& device) {
  PlaySound(nullptr, nullptr, 0);
  const int64_t quietUs = kSoundOutputQuietCloseUs + kQuietCloseMarginUs;
  SleepMs(quietUs / 1000);
  const bool openWhenQuiet = SdlSoundOutputOpen(&device);
  const int streamsWhenQuiet = tlb::testing::CountSinkInputs(run.daemon.Env());
  std::printf("after %.1f s of quiet: the quick output %s, %d stream(s) on the server\n", double(quietUs) / 1e6,
              openWhenQuiet ? "open" : "closed", streamsWhenQuiet);
  run.expect("after a quiet spell the output for quick sounds is closed", !openWhenQuiet);
  run.expect("and only the long output's stream is on the server", streamsWhenQuiet == 1);
  PlaySound(run.Sound("kim_ok.wav").c_str(), nullptr, SND_ASYNC | SND_FILENAME);
  bool openAtSound = false;
  for (int i = 0; i < kOpenLooks && !openAtSound; ++i) {
    SleepMs(kOpenLookGapMs);
    openAtSound = SdlSoundOutputOpen(&device);
  }
  SleepMs(kStreamsCountedAfterMs);
  std::printf("after a sound: the quick output %s, %d stream(s) on the server\n", openAtSound ? "open" : "closed",
              tlb::testing::CountSinkInputs(run.daemon.Env()));
  run.expect("a sound opens the output for quick sounds again", openAtSound);
  PlaySound(nullptr, nullptr, 0);
}

// The rhyme plays while the server is stopped and, a few seconds later,
// started again: it goes on unheard in the meantime, and once the server is
// back it is heard again where its position says. False when the monitor
// cannot be recorded.
bool CheckRhymeOverServerRestart(SoundServerRun& run, AudioDevice& device, const Rhyme& rhyme) {
  auto stream = device.OpenWave(rhyme.wave, /*quickStart=*/false);
  stream->Play();
  std::vector<Reading> readings = FollowPosition(*stream, kRhymeBeforeStopMs, kPositionReadEveryMs);
  bool restarted = false;
  int64_t backUs = 0;
  const std::string said = tlb::smoke::StandardError(run.daemon.Dir() + "/stderr-rhyme.txt", [&] {
    run.daemon.Kill(SIGTERM);
    std::vector<Reading> down = FollowPosition(*stream, kRhymeServerAwayMs, kPositionReadEveryMs);
    readings.insert(readings.end(), down.begin(), down.end());
    restarted = run.daemon.Restart();
    backUs = MonotonicUs();
  });
  std::printf("the server stopped and started again mid-rhyme; the program said: %s", said.c_str());
  run.expect("the server starts again", restarted);
  if (!restarted) return true;
  MonitorRecorder again(run.daemon, kMonitorLatencyMs, run.daemon.Dir() + "/monitor-rhyme-back.raw");
  if (!StartRecording(again, run, false)) return false;
  auto follow = [&](int ms) {
    std::vector<Reading> more = FollowPosition(*stream, ms, kPositionReadEveryMs);
    readings.insert(readings.end(), more.begin(), more.end());
  };
  const double streamS = StreamBack(run.daemon, backUs, follow);
  follow(kRhymeFollowedBackMs);
  const auto sink = tlb::testing::ReadSinkLatency(run.daemon.Env(), PulseDaemon::kSink);
  again.Stop();
  std::vector<float> heard = again.Samples();
  const long onset = tlb::testing::FindOnset(heard, 0, rhyme.peak / 16);
  const double backS = onset >= 0 ? double(again.SampleTimeUs(size_t(onset)) - backUs) / 1e6 : -1;
  const std::vector<double> diffs =
      onset >= 0 ? HeardAgainstPosition(again, heard, onset, rhyme.samples, readings, sink ? sink->configuredMs : 0)
                 : std::vector<double>{};
  const double median = tlb::testing::Median(diffs);
  std::printf("after the server answered, the program's stream was on it again in %.2f s and the rhyme heard "
              "in %.2f s (-1: not at all); its position less what is heard over %zu pieces: %.1f..%.1f ms, "
              "median %.1f\n",
              streamS, backS, diffs.size(), diffs.empty() ? 0 : *std::min_element(diffs.begin(), diffs.end()),
              diffs.empty() ? 0 : *std::max_element(diffs.begin(), diffs.end()), median);
  run.expect("the program opens its output again within a second or so", streamS >= 0 && streamS <= kReopenWithinS);
  run.expect("the rhyme is heard again within 3 s of the server's return", onset >= 0 && backS <= kBackWithinS);
  run.expect("and where its position says", diffs.size() >= 4 && std::fabs(median) <= kBackPositionToleranceMs);
  stream.reset();
  return true;
}

// Without a window: the program's own device behind PlaySound. False when a
// check cannot go on.
bool WithoutWindowOnServer(SoundServerRun& run, std::unique_ptr<AudioDevice> windowless) {
  tlb::testing::SoundOnlyBackend backend(std::move(windowless));
  SetBackend(&backend);
  AudioDevice* device = backend.Audio();
  run.expect("the audio device opens on the server", device != nullptr);
  if (!device) return false;
  MonitorRecorder monitor(run.daemon, kMonitorLatencyMs, run.daemon.Dir() + "/monitor-rhyme.raw");
  if (!StartRecording(monitor, run, true)) return false;
  SleepMs(kQuietBeforeRhymeMs);
  Rhyme rhyme;
  rhyme.wave = std::make_shared<const WaveData>(LoadWavFile(run.Sound("lym1.wav")));
  rhyme.samples = tlb::testing::LoadWavAt44k(run.Sound("lym1.wav"));
  rhyme.peak = tlb::testing::Peak(rhyme.samples);
  rhyme.onset = tlb::testing::FindOnset(rhyme.samples, 0, rhyme.peak / 4);
  CheckRhymePosition(run, *device, monitor, rhyme, "alone", false);
  CheckRhymePosition(run, *device, monitor, rhyme, "right after a click", true);
  CheckShortSoundsWhole(run, *device);
  CheckQuickOutputClosesWhenQuiet(run, *device);
  monitor.Stop();
  const bool wentOn = CheckRhymeOverServerRestart(run, *device, rhyme);
  SetBackend(nullptr);
  return wentOn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: smoke_sound_server SERVER_FOLDER DATA_FOLDER [XDOTOOL] [pipewire]\n");
    return 2;
  }
  // Each line as it comes: a sanitizer's abort must not take the checks printed before it.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string xdotool;
  bool pipewire = false;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "pipewire") pipewire = true;
    else xdotool = argv[i];
  }
  std::unique_ptr<PulseDaemon> server =
      tlb::testing::StartServer(argv[1], pipewire ? PulseDaemon::Kind::PipeWire : PulseDaemon::Kind::PulseAudio);
  if (!server->Ready()) return tlb::testing::NotStartedExitCode(*server);
  // On PipeWire, through its PulseAudio service, as SDL picks it first on such a desktop.
  if (pipewire) setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  SoundServerRun run{*server, pipewire, argv[2], xdotool, {}, {}};
  std::unique_ptr<AudioDevice> windowless;
  if (!GamesMenuOnServer(run, windowless)) return 1;
  if (!WithoutWindowOnServer(run, std::move(windowless))) return 1;

  if (run.expect.failures) {
    std::printf("what the sink rendered (s16le, stereo, 44100 Hz):");
    for (const std::string& r : run.recordings) std::printf(" %s", r.c_str());
    std::printf("\nthe server's log: %s\n", server->LogPath().c_str());
  }
  // The recordings and the log stay for a look only when something was wrong.
  server->Stop();
  if (run.expect.failures == 0) std::filesystem::remove_all(server->Dir());
  return run.expect.failures == 0 ? 0 : 1;
}
