// Smoke test of the programs on a sound server (a private one with a null sink,
// started here before SDL; the test is skipped where none can be started):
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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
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
#include "tests/support/pulse_daemon.h"
#include "tests/support/sound_only_backend.h"

using namespace tlb;
using tlb::testing::MonitorRecorder;
using tlb::testing::MonotonicUs;
using tlb::testing::PulseDaemon;

namespace {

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
// The tile the pointer is moved onto (the menu's AVI_obr1), and how long the
// pointer's moves and the rest that makes the menu speak its name may take.
constexpr int kHoveredTile = 1;
constexpr int64_t kNameSpokenWithinMs = 15000;
// A spoken name starts on the sink within this of the menu speaking it.
constexpr int64_t kNameHeardWithinUs = 1'000'000;
// What the monitor, recorded at 250 ms, may hold back of what the sink rendered.
constexpr int64_t kMonitorBehindUs = 2'000'000;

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

// Starts recording the sink's monitor, its file listed in `recordings` for a
// failed run to show; false, said why, when it cannot. With `settled`, waits
// until the monitor gives its first samples: a sink that has stood idle
// renders a long way ahead, and its monitor starts a second or two late.
bool StartRecording(MonitorRecorder& monitor, std::vector<std::string>& recordings, bool settled) {
  recordings.push_back(monitor.RawPath());
  std::string why;
  if (!monitor.Start(why)) {
    std::printf("%s\n", why.c_str());
    return false;
  }
  for (int i = 0; settled && i < 300 && monitor.SampleCount() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return true;
}

float Peak(const std::vector<float>& v, size_t from, size_t to) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) peak = std::max(peak, std::fabs(v[i]));
  return peak;
}

// A position read while the recording played, on the monotonic clock.
struct Reading {
  int64_t atUs;
  int64_t positionMs;
};

// Plays the stream for `ms` while reading its position every few milliseconds.
std::vector<Reading> FollowPosition(AudioStream& stream, int64_t ms) {
  std::vector<Reading> readings;
  const int64_t end = MonotonicUs() + ms * 1000;
  while (MonotonicUs() < end) {
    readings.push_back({MonotonicUs(), stream.PositionMs()});
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
  return readings;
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
  std::sort(diffs.begin(), diffs.end());
  d.least = diffs.front();
  d.most = diffs.back();
  d.median = diffs[diffs.size() / 2];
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
  const int rate = MonitorRecorder::kRate;
  std::vector<double> diffs;
  for (long k = onset + rate; size_t(k + rate / 5) < heard.size(); k += rate / 4) {
    const std::vector<float> piece(heard.begin() + k, heard.begin() + k + rate / 5);
    const int64_t heardUs = monitor.SampleTimeUs(size_t(k)) + int64_t(sinkMs * 1000);
    const double position = PositionAt(readings, heardUs);
    if (position < 0) continue;
    const long expected = long(position * rate / 1000);
    const size_t from = size_t(std::max<long>(0, expected - rate / 2));
    tlb::testing::Match m = tlb::testing::FindWave(sound, piece, from, size_t(expected + rate / 2));
    if (m.index < 0 || m.score < 0.5) continue;
    diffs.push_back(position - double(m.index) * 1000 / rate);
  }
  return diffs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: smoke_sound_server SERVER_FOLDER DATA_FOLDER [XDOTOOL] [pipewire]\n");
    return 2;
  }
  // Each line as it comes: a sanitizer's abort must not take the checks printed before it.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string data = argv[2];
  std::string xdotool;
  bool pipewire = false;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "pipewire") pipewire = true;
    else xdotool = argv[i];
  }
  std::unique_ptr<PulseDaemon> server =
      tlb::testing::StartServer(argv[1], pipewire ? PulseDaemon::Kind::PipeWire : PulseDaemon::Kind::PulseAudio);
  if (!server->Ready()) return tlb::testing::NotStartedExitCode(*server);
  PulseDaemon& daemon = *server;
  // On PipeWire, through its PulseAudio service, as SDL picks it first on such a desktop.
  if (pipewire) setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  tlb::smoke::SmokeChecks expect;
  const int rate = MonitorRecorder::kRate;
  const std::vector<float> spoken = tlb::testing::LoadWavAt44k(data + "/zvuky/iko_kim1.WAV");
  const std::vector<float> rhyme = tlb::testing::LoadWavAt44k(data + "/zvuky/lym1.wav");
  const std::string rhymePath = data + "/zvuky/lym1.wav";
  const std::string clickPath = data + "/zvuky/kim_ok.wav";
  std::vector<std::string> recordings;
  // The device of the part without a window opens before the window's device
  // closes, so that SDL's sound stays started all through, as in a program's
  // run: started again in one process, SDL's PulseAudio driver loses a request
  // it made to the server, which the leak checker reports.
  std::unique_ptr<AudioDevice> windowless;

  // The games program in its window, the monitor recorded at a latency that holds the sink at none shorter.
  {
    MonitorRecorder monitor(daemon, 250, daemon.Dir() + "/monitor-games.raw");
    if (!StartRecording(monitor, recordings, true)) return 1;
    SdlBackend backend;
    StartProgramRun(&backend);
    tq::StartGamesProgram();
    auto* menu = tq::FORM_Menu;
    const int64_t shownUs = MonotonicUs();
    menu->Show();
    // The music: the first sound on the sink after the menu showed (the menu makes no other).
    long musicAt = -1;
    int64_t limit = backend.NowMs() + 10000;
    PumpUntil([&] {
      std::vector<float> heard = monitor.Samples();
      musicAt = tlb::testing::FindOnset(heard, monitor.SampleAtUs(shownUs), 0.003f);
      return (musicAt >= 0 && menu->AVI_obr9->Visible()) || backend.NowMs() >= limit;
    });
    const double musicDelayS = musicAt >= 0 ? double(monitor.SampleTimeUs(size_t(musicAt)) - shownUs) / 1e6 : -1;
    std::printf("the menu's music heard %.2f s after the menu showed (-1: not at all)\n", musicDelayS);
    expect("the menu's music reaches the sink within a few seconds", musicAt >= 0 && musicDelayS < 5);

    // Music alone: the sink's latency, and what the spoken name correlates with in music.
    const int64_t aloneFromUs = MonotonicUs();
    std::string seen;
    const double least =
        LeastConfiguredLatency(daemon, 6, 400, [&](int ms) { PumpFor(backend, ms); }, seen);
    const int64_t aloneToUs = MonotonicUs() - 300000;
    std::printf("while only the music plays the sink's latency (current/configured ms): %s\n", seen.c_str());
    // PipeWire's PulseAudio service reports no sink latency.
    if (!pipewire) expect("while only music plays the sink is not held at a short latency", least >= kLeastLatencyMs);

    if (xdotool.empty()) {
      std::printf("no xdotool: the tile's spoken name is left out\n");
    } else {
      const int s = backend.Scale();
      TControl* tile = menu->AVI_obr1;
      Point corner = tile->ClientToScreen({0, 0});
      Point at{corner.x * s + tile->Width() * s / 2, corner.y * s + tile->Height() * s / 2};
      // Two moves, as a hand makes them, while the program goes on taking its messages.
      const std::string move = xdotool + " mousemove " + std::to_string(at.x - 6) + " " + std::to_string(at.y - 4) +
                               " sleep 0.2 mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " &";
      const int64_t movedUs = MonotonicUs();
      expect("xdotool moves the pointer", std::system(move.c_str()) == 0);
      // The menu speaks a tile's name once the pointer has rested on it a while;
      // the name is then looked for once the monitor holds all of it.
      const int64_t hoverLimit = backend.NowMs() + kNameSpokenWithinMs;
      PumpUntil([&] { return tq::MenuUnit().AnnouncedTile == kHoveredTile || backend.NowMs() >= hoverLimit; });
      const int64_t wholeUs = MonotonicUs() + int64_t(spoken.size()) * 1'000'000 / rate + kNameHeardWithinUs;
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
      std::vector<float> alone(heard.begin() + long(monitor.SampleAtUs(aloneFromUs)),
                               heard.begin() + long(monitor.SampleAtUs(aloneToUs)));
      tlb::testing::Match music = tlb::testing::FindWave(alone, spoken, 0, alone.size());
      const double afterS = name.index >= 0 ? double(monitor.SampleTimeUs(size_t(name.index)) - movedUs) / 1e6 : -1;
      // In four parts, each free to sit up to 30 ms off: a moment where the server fell
      // behind shifts what follows, which the whole pattern would not forgive.
      const size_t slack = size_t(rate) * 30 / 1000;
      const double nameParts = tlb::testing::PiecewiseScore(heard, spoken, name.index, 4, slack);
      const double musicParts = tlb::testing::PiecewiseScore(alone, spoken, music.index, 4, slack);
      std::printf("tile 1's name against the monitor, %.2f s after the pointer came: correlation %.3f whole, %.3f in "
                  "parts; against music alone (%.1f s of it): %.3f whole, %.3f in parts\n",
                  afterS, name.score, nameParts, double(alone.size()) / rate, music.score, musicParts);
      expect("the tile's spoken name is heard over the music",
             nameParts >= 0.3 && nameParts >= 2 * std::max(0.0, musicParts));
    }
    // The server is killed as a crash would and comes back five seconds later:
    // the program runs on meanwhile, and its music comes back by itself.
    monitor.Stop();
    bool restarted = false;
    int64_t backUs = 0;
    const std::string said = tlb::smoke::StandardError(daemon.Dir() + "/stderr-games.txt", [&] {
      daemon.Kill(SIGKILL);
      PumpFor(backend, 5000);
      restarted = daemon.Restart();
      backUs = MonotonicUs();
    });
    std::printf("the server killed and started again; the program said: %s", said.c_str());
    expect("the server starts again", restarted);
    expect("the program says once that the sound output was lost",
           said.find("The sound output was lost") != std::string::npos && said.find("lost") == said.rfind("lost"));
    expect("the program runs on meanwhile", menu->Visible() && menu->AVI_obr9->Visible());
    if (restarted) {
      MonitorRecorder again(daemon, 250, daemon.Dir() + "/monitor-games-back.raw");
      if (!StartRecording(again, recordings, false)) return 1;
      const double streamS = StreamBack(daemon, backUs, [&](int ms) { PumpFor(backend, ms); });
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
      expect("the program opens its output again within a second or so", streamS >= 0 && streamS <= kReopenWithinS);
      expect("the music comes back within 3 s of the server's return", backAt >= 0 && backS <= kBackWithinS);
      again.Stop();
    }
    menu->Close();
    Application->ProcessMessages();
    EndProgramRun();
    windowless = CreateSdlAudioDevice();
  }

  // A rhyme's recording without a window: the program's own device behind PlaySound.
  {
    tlb::testing::SoundOnlyBackend backend(std::move(windowless));
    SetBackend(&backend);
    AudioDevice* device = backend.Audio();
    expect("the audio device opens on the server", device != nullptr);
    if (!device) return 1;
    MonitorRecorder monitor(daemon, 250, daemon.Dir() + "/monitor-rhyme.raw");
    if (!StartRecording(monitor, recordings, true)) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto wave = std::make_shared<const WaveData>(LoadWavFile(rhymePath));
    const int64_t lengthMs = wave->durationMs();
    const float rhymePeak = Peak(rhyme, 0, rhyme.size());
    const long rhymeOnset = tlb::testing::FindOnset(rhyme, 0, rhymePeak / 4);

    // The rhyme's position against where it is heard: played alone, while only the long
    // output is open and the sink runs at its long latency; and right after a click,
    // while the output for quick sounds is open and holds the sink at its short
    // latency. The click has ended by then, so the rhyme's first sound is found by its
    // onset over silence in both.
    auto followRhyme = [&](const char* when, bool afterClick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (afterClick) {
        expect("the click plays", PlaySound(clickPath.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
        while (PlaySoundPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      auto stream = device->OpenWave(wave, /*quickStart=*/false);
      const int64_t playedUs = MonotonicUs();
      stream->Play();
      std::string seen;
      std::vector<Reading> readings = FollowPosition(*stream, 1000);
      const double sinkMs = LeastConfiguredLatency(
          daemon, 4, 300, [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }, seen);
      std::vector<Reading> more = FollowPosition(*stream, 2500);
      readings.insert(readings.end(), more.begin(), more.end());
      stream.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      std::printf("%s: the sink's latency while the rhyme plays (current/configured ms): %s\n", when, seen.c_str());
      if (!afterClick && !pipewire)
        expect("a rhyme played alone does not hold the sink at a short latency", sinkMs >= kLeastLatencyMs);
      std::vector<float> heard = monitor.Samples();
      const size_t from = monitor.SampleAtUs(playedUs - 50000);
      const float peak = Peak(heard, from, from + rhyme.size());
      const long onset = tlb::testing::FindOnset(heard, from, peak / 4);
      if (onset < 0 || rhymeOnset < 0) {
        std::printf("%s: the rhyme's onset not found from sample %zu of %zu\n", when, from, heard.size());
        expect((std::string(when) + ": the rhyme is heard on the sink").c_str(), false);
        return;
      }
      // Where its first sample was rendered, counted back from its onset: a sink
      // that has just started renders nothing to its monitor until a stream
      // gives it sound, so the recording may begin after that sample.
      const int64_t renderedUs =
          monitor.SampleTimeUs(size_t(onset)) - int64_t(rhymeOnset) * 1'000'000 / MonitorRecorder::kRate;
      // Heard once the sink's clock reaches it: its configured latency after it was rendered.
      const int64_t firstUs = renderedUs + int64_t(std::max(0.0, sinkMs) * 1000);
      Deviation d = CompareWithHeard(readings, firstUs, lengthMs);
      std::printf("%s: first sample rendered %.1f ms after Play, heard %.1f ms later; position less heard "
                  "position over %d readings: %.1f..%.1f ms, median %.1f, %d within %.0f ms\n",
                  when, double(renderedUs - playedUs) / 1000, sinkMs, d.count, d.least, d.most, d.median, d.within,
                  kPositionToleranceMs);
      // The heard position is known to a few tens of milliseconds only: the sink
      // renders ahead of its clock in pieces of up to its latency, and the monitor
      // shows when a piece was rendered, not when each sample in it is played. So
      // the position is judged by the middle of its readings: a latency the
      // program gets wrong moves all of them.
      expect((std::string(when) + ": the rhyme is heard where its position says").c_str(),
             d.count > 0 && std::fabs(d.median) <= kPositionToleranceMs);
    };
    followRhyme("alone", false);
    followRhyme("right after a click", true);

    // Tile names and clicks over the menu's music, each heard whole: no silence
    // inserted when the output for quick sounds falls behind, nothing lost.
    {
      std::vector<std::string> paths;
      for (const char* name : {"iko_kim1.WAV", "kim_otoc.wav", "iko_knp.WAV", "tlesk.wav", "iko_p1.WAV", "knp_p.WAV"})
        paths.push_back(data + "/zvuky/" + name);
      const std::vector<tlb::testing::ShortSound> sounds = tlb::testing::LoadShortSounds(paths);
      // PipeWire's PulseAudio service records no single stream apart: there without music.
      // Silence that a stop of the whole machine explains is no fault of the
      // program's; at least 10 sounds must be heard whole, so on a machine
      // that stops that often up to two more rounds are played.
      constexpr int kWholeWanted = 10;
      int heardWhole = 0, unexplained = 0, rounds = 0;
      bool measured = true;
      for (; rounds < 3 && measured && heardWhole < kWholeWanted; ++rounds) {
        const tlb::testing::WholeSounds whole = tlb::testing::PlayOverMusic(
            daemon, *device, sounds, 12, pipewire ? "" : data + "/hudba/h_menu.mid", daemon.Dir());
        recordings.push_back(daemon.Dir() + "/monitor-sounds.raw");
        measured = whole.measured;
        if (!whole.measured) std::printf("short sounds: not measured: %s\n", whole.why.c_str());
        std::printf("short sounds%s: %d of %d not heard whole, %d of them off by no more than the machine stopped "
                    "(%d stops of 3 ms or more, at most %.0f ms)%s%s\n",
                    pipewire ? "" : " over music", whole.broken, whole.played, whole.explained, whole.stalls,
                    double(whole.longestStallUs) / 1000, whole.detail.empty() ? "" : "; heard/own span:",
                    whole.detail.c_str());
        heardWhole += whole.HeardWhole();
        unexplained += whole.Unexplained();
      }
      expect("short sounds are each heard whole but where the machine stopped",
             measured && unexplained == 0 && heardWhole >= kWholeWanted);
    }

    // The output for quick sounds after a quiet spell, and at the next sound.
    PlaySound(nullptr, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(kSoundOutputQuietCloseUs + 1'000'000));
    const bool openWhenQuiet = SdlSoundOutputOpen(device);
    const int streamsWhenQuiet = tlb::testing::CountSinkInputs(daemon.Env());
    std::printf("after %.1f s of quiet: the quick output %s, %d stream(s) on the server\n",
                double(kSoundOutputQuietCloseUs + 1'000'000) / 1e6, openWhenQuiet ? "open" : "closed",
                streamsWhenQuiet);
    expect("after a quiet spell the output for quick sounds is closed", !openWhenQuiet);
    expect("and only the long output's stream is on the server", streamsWhenQuiet == 1);
    PlaySound(clickPath.c_str(), nullptr, SND_ASYNC | SND_FILENAME);
    bool openAtSound = false;
    for (int i = 0; i < 40 && !openAtSound; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      openAtSound = SdlSoundOutputOpen(device);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::printf("after a sound: the quick output %s, %d stream(s) on the server\n", openAtSound ? "open" : "closed",
                tlb::testing::CountSinkInputs(daemon.Env()));
    expect("a sound opens the output for quick sounds again", openAtSound);
    PlaySound(nullptr, nullptr, 0);
    monitor.Stop();

    // The rhyme plays while the server is stopped and, three seconds later,
    // started again: it goes on unheard in the meantime, and once the server is
    // back it is heard again where its position says.
    {
      auto stream = device->OpenWave(wave, /*quickStart=*/false);
      stream->Play();
      std::vector<Reading> readings = FollowPosition(*stream, 1500);
      bool restarted = false;
      int64_t backUs = 0;
      const std::string said = tlb::smoke::StandardError(daemon.Dir() + "/stderr-rhyme.txt", [&] {
        daemon.Kill(SIGTERM);
        std::vector<Reading> down = FollowPosition(*stream, 3000);
        readings.insert(readings.end(), down.begin(), down.end());
        restarted = daemon.Restart();
        backUs = MonotonicUs();
      });
      std::printf("the server stopped and started again mid-rhyme; the program said: %s", said.c_str());
      expect("the server starts again", restarted);
      if (restarted) {
        MonitorRecorder again(daemon, 250, daemon.Dir() + "/monitor-rhyme-back.raw");
        if (!StartRecording(again, recordings, false)) return 1;
        auto follow = [&](int ms) {
          std::vector<Reading> more = FollowPosition(*stream, ms);
          readings.insert(readings.end(), more.begin(), more.end());
        };
        const double streamS = StreamBack(daemon, backUs, follow);
        follow(6000);
        const auto sink = tlb::testing::ReadSinkLatency(daemon.Env(), PulseDaemon::kSink);
        again.Stop();
        std::vector<float> heard = again.Samples();
        const long onset = tlb::testing::FindOnset(heard, 0, rhymePeak / 16);
        const double backS = onset >= 0 ? double(again.SampleTimeUs(size_t(onset)) - backUs) / 1e6 : -1;
        const std::vector<double> diffs =
            onset >= 0 ? HeardAgainstPosition(again, heard, onset, rhyme, readings, sink ? sink->configuredMs : 0)
                       : std::vector<double>{};
        std::vector<double> sorted = diffs;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        std::printf("after the server answered, the program's stream was on it again in %.2f s and the rhyme heard "
                    "in %.2f s (-1: not at all); its position less what is heard over %zu pieces: %.1f..%.1f ms, "
                    "median %.1f\n",
                    streamS, backS, sorted.size(), sorted.empty() ? 0 : sorted.front(),
                    sorted.empty() ? 0 : sorted.back(), median);
        expect("the program opens its output again within a second or so", streamS >= 0 && streamS <= kReopenWithinS);
        expect("the rhyme is heard again within 3 s of the server's return", onset >= 0 && backS <= kBackWithinS);
        expect("and where its position says",
               sorted.size() >= 4 && std::fabs(median) <= kBackPositionToleranceMs);
      }
      stream.reset();
    }
    SetBackend(nullptr);
  }

  if (expect.failures) {
    std::printf("what the sink rendered (s16le, stereo, 44100 Hz):");
    for (const std::string& r : recordings) std::printf(" %s", r.c_str());
    std::printf("\nthe server's log: %s\n", daemon.LogPath().c_str());
  }
  // The recordings and the log stay for a look only when something was wrong.
  daemon.Stop();
  if (expect.failures == 0) std::filesystem::remove_all(daemon.Dir());
  return expect.failures == 0 ? 0 : 1;
}
