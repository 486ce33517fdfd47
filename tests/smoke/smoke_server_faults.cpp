// Smoke tests of the sound outputs on a sound server of the test's own that
// misbehaves (skipped where no such server can be started); one case a run:
// - pipewire_killed: through SDL's PipeWire driver, whose device never says
//   that its server went away, a long recording plays while the server is
//   killed: its position keeps going in real time, the loss is said once on
//   standard error, and the sound is heard again once a new server runs.
// - frozen_at_exit: the games program plays its menu's music; the server is
//   stopped (SIGSTOP) and the program asked to end, by Esc in its menu (with
//   xdotool) or by SIGTERM, also sent to a thread other than the one that
//   waits for input: it ends within 3 s, at once or after its keeper found the
//   output stalled.
// - play_as_quick_closes: a sound played at moments of the quick output's
//   closing starts on the sink within 50 ms of Play, also when the device is
//   held before it starts (SDL's thread then passes it paused, sending the
//   server a block of silence). Meanwhile the program's quiet outputs hold
//   nothing another program records.
// - play_as_quick_closes_pipewire: the same through SDL's PipeWire driver, on
//   PipeWire, within 50 ms of the output opening: never behind more than its
//   short block of silence.
// - sound_after_restart: the server is killed and started again while the
//   quick output is open, and while only the long output is (quiet): a sound
//   played soon after is heard less at most its first 0.1 s.
//
//   smoke_server_faults CASE SERVER_FOLDER DATA_FOLDER [PROGRAM [XDOTOOL]]
//
// The raw recordings of the sink's monitor and the server's log stay in the
// server's folder when a check fails.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_audio.h"
#include "platform/formats/wav_reader.h"
#include "tests/smoke/smoke_checks.h"
#include "tests/support/monitor_recorder.h"
#include "tests/support/monotonic_clock.h"
#include "tests/support/position_readings.h"
#include "tests/support/pulse_daemon.h"
#include "tests/support/signal_measures.h"
#include "tests/support/sink_queries.h"
#include "tests/support/stall_watch.h"

using namespace tlb;
using tlb::testing::MonitorRecorder;
using tlb::testing::MonotonicUs;
using tlb::testing::PulseDaemon;
using tlb::testing::FollowPosition;
using tlb::testing::Reading;
using tlb::testing::WaitFor;
using tlb::testing::SleepMs;

namespace {

constexpr int kRate = MonitorRecorder::kRate;
// How far the monitor's time line may be off what the sink renders.
constexpr double kTimingSlackMs = 10;

// A sound whose every part differs from the others, so that a piece heard is
// found in it: noise, low-passed so that its lower band carries it too.
std::shared_ptr<const WaveData> Noise(int64_t ms) {
  auto wave = std::make_shared<WaveData>();
  wave->sampleRate = kRate;
  wave->channels = 1;
  uint32_t seed = 12345;
  double low = 0;
  for (int64_t i = 0; i < ms * kRate / 1000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    low = 0.9 * low + 0.1 * (double(seed >> 8) / double(1 << 24) * 2 - 1);
    wave->samples.push_back(int16_t(std::lround(low * 4 * 8000)));
  }
  return wave;
}

std::vector<float> AsFloats(const WaveData& wave) {
  std::vector<float> out;
  for (int16_t s : wave.samples) out.push_back(float(s) / 32768.0f);
  return out;
}

// Where the first frame of `sound`, played at `playedUs`, lies on the sink's
// time line, in ms after Play: found from a piece heard near its end, when the
// monitor's time line has settled (just after a server starts, the monitor
// may miss what the sink first renders). A sound whose first 0.1 s went
// unheard lies 0.1 s before where it started; -1e9 when it is not heard.
double FirstFrameAfterPlayMs(const MonitorRecorder& monitor, const std::vector<float>& sound, int64_t playedUs) {
  const std::vector<float> heard = monitor.Samples();
  long last = -1;
  for (size_t i = 0; i < heard.size(); ++i)
    if (std::fabs(heard[i]) > 0.05f) last = long(i);
  const long piece = kRate / 10;
  const long at = last - kRate / 2;
  if (at < 0) return -1e9;
  const std::vector<float> part(heard.begin() + at, heard.begin() + at + piece);
  const tlb::testing::Match m = tlb::testing::FindWave(sound, part, 0, sound.size() - size_t(piece));
  if (m.index < 0 || m.score < 0.5) return -1e9;
  const int64_t firstUs = monitor.SampleTimeUs(size_t(at)) - int64_t(m.index) * 1'000'000 / kRate;
  return double(firstUs - playedUs) / 1000;
}

bool StartMonitor(MonitorRecorder& monitor, bool settled) {
  std::string why;
  if (!monitor.Start(why)) {
    std::printf("the monitor cannot be recorded: %s\n", why.c_str());
    return false;
  }
  return !settled || WaitFor([&] { return monitor.SampleCount() > 0; }, 3000, 10);
}

// The last position read at or before `atUs`.
int64_t LastPositionAt(const std::vector<Reading>& readings, int64_t atUs) {
  int64_t position = -1;
  for (const Reading& r : readings)
    if (r.atUs <= atUs) position = r.positionMs;
  return position;
}

// The longest time the position stood still in the readings, in ms.
int64_t LongestStandStill(const std::vector<Reading>& readings) {
  int64_t longest = 0;
  size_t since = 0;
  for (size_t i = 1; i < readings.size(); ++i) {
    if (readings[i].positionMs != readings[since].positionMs) since = i;
    longest = std::max(longest, (readings[i].atUs - readings[since].atUs) / 1000);
  }
  return longest;
}

int PipeWireKilled(PulseDaemon& daemon, const std::string& data, tlb::smoke::SmokeChecks& expect) {
  // The server's environment names SDL's PipeWire driver.
  daemon.Env().Apply();
  std::unique_ptr<AudioDevice> device = CreateSdlAudioDevice();
  expect("the device opens on PipeWire", device && device->Audible());
  if (!device || !device->Audible()) return 1;
  // The rhyme three times over: long enough to outlast the server's death and return.
  WaveData rhyme = LoadWavFile(data + "/zvuky/lym1.wav");
  auto longer = std::make_shared<WaveData>(rhyme);
  for (int i = 0; i < 2; ++i) longer->samples.insert(longer->samples.end(), rhyme.samples.begin(), rhyme.samples.end());
  auto stream = device->OpenWave(longer, /*quickStart=*/false);
  stream->Play();
  constexpr int kReadEveryMs = 10;
  std::vector<Reading> readings = FollowPosition(*stream, 2000, kReadEveryMs);
  int64_t killedUs = 0, backUs = 0;
  bool restarted = false;
  constexpr int64_t kDownMs = 6000;
  const std::string said = tlb::smoke::StandardError(daemon.Dir() + "/stderr-pipewire.txt", [&] {
    daemon.Kill(SIGKILL);
    killedUs = MonotonicUs();
    const std::vector<Reading> down = FollowPosition(*stream, kDownMs, kReadEveryMs);
    readings.insert(readings.end(), down.begin(), down.end());
    restarted = daemon.Restart();
    backUs = MonotonicUs();
  });
  std::printf("the server killed 2 s into the recording; the program said: %s", said.c_str());
  const int64_t atKill = LastPositionAt(readings, killedUs);
  const int64_t late = LastPositionAt(readings, killedUs + 3'000'000), end = LastPositionAt(readings, killedUs + kDownMs * 1000);
  const int64_t still = LongestStandStill(readings);
  std::printf("position at the kill %lld ms, 3 s later %lld, %lld s later %lld; it stood still %lld ms at most\n",
              (long long)atKill, (long long)late, (long long)(kDownMs / 1000), (long long)end, (long long)still);
  expect("while the server is gone the position goes on in real time",
         end - late >= (kDownMs - 3000) * 9 / 10 && end - late <= (kDownMs - 3000) * 11 / 10);
  expect("and stands still no longer than it takes to find the device stalled", still <= 2000);
  const size_t lost = said.find("The sound output was lost");
  expect("the program says once that the sound output was lost",
         lost != std::string::npos && said.find("The sound output was lost", lost + 1) == std::string::npos);
  expect("the server starts again", restarted);
  if (!restarted) return 1;
  MonitorRecorder monitor(daemon, 250, daemon.Dir() + "/monitor-pipewire-back.raw");
  if (!StartMonitor(monitor, false)) return 1;
  long onset = -1;
  WaitFor([&] { return (onset = tlb::testing::FindOnset(monitor.Samples(), 0, 0.01f)) >= 0; }, 8000, 20);
  const double backS = onset >= 0 ? double(monitor.SampleTimeUs(size_t(onset)) - backUs) / 1e6 : -1;
  std::printf("the recording heard on the new server %.2f s after it answered (-1: not at all)\n", backS);
  expect("the recording is heard again on the new server", onset >= 0 && backS <= 4);
  monitor.Stop();
  return 0;
}

// Runs the program with the server's environment, its output in `log`.
pid_t StartProgram(const std::string& program, const PulseDaemon& daemon, const std::string& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  daemon.Env().Apply();
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr)) _exit(127);
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

void SignalServer(const PulseDaemon& daemon, int signal) {
  for (pid_t pid : daemon.ServerPids()) kill(pid, signal);
}

// A thread of `pid` other than its first that SIGTERM may land on (one that
// does not block it, as SDL's own threads do); -1 when it has none.
pid_t OtherThreadTakingTerm(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(tasks, ec)) {
    const pid_t tid = pid_t(std::atol(entry.path().filename().c_str()));
    if (tid == pid) continue;
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigBlk:", 0) != 0) continue;
      const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
      if (!(blocked & (1ull << (SIGTERM - 1)))) return tid;
    }
  }
  return -1;
}

// How the program is asked to end.
enum class EndBy { Term, TermOnOtherThread, Esc };

// Asks the program to end; false when it could not be asked.
bool AskToEnd(pid_t pid, EndBy how, const std::string& xdotool, std::string& thread) {
  switch (how) {
    case EndBy::Term:
      return kill(pid, SIGTERM) == 0;
    case EndBy::TermOnOtherThread: {
      // The signal lands on the thread it is sent to, not on the one that
      // sleeps on the display.
      const pid_t tid = OtherThreadTakingTerm(pid);
      std::ifstream name("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/comm");
      std::getline(name, thread);
      return tid > 0 && syscall(SYS_tgkill, pid, tid, SIGTERM) == 0;
    }
    case EndBy::Esc:
      // Through the X server, to the window under the pointer (the whole screen).
      return std::system((xdotool + " mousemove 400 300 key Escape").c_str()) == 0;
  }
  return false;
}

int FrozenAtExit(PulseDaemon& daemon, const std::string& program, const std::string& xdotool,
                 tlb::smoke::SmokeChecks& expect) {
  if (program.empty()) {
    std::printf("no program given\n");
    return 2;
  }
  struct Case {
    const char* name;
    EndBy how;
    // At once: the output's device is stuck in the frozen server. Later: the
    // keeper found the output stalled and is stuck opening it again.
    int64_t frozenMs;
  };
  std::vector<Case> cases = {{"SIGTERM", EndBy::Term, 0},
                             {"SIGTERM", EndBy::Term, 2500},
                             {"SIGTERM to a thread other than its first", EndBy::TermOnOtherThread, 0},
                             {"Esc in the menu", EndBy::Esc, 0},
                             {"Esc in the menu", EndBy::Esc, 2500}};
  if (xdotool.empty()) {
    std::printf("no xdotool: the program is not ended with Esc\n");
    cases.erase(std::remove_if(cases.begin(), cases.end(), [](const Case& c) { return c.how == EndBy::Esc; }),
                cases.end());
  }
  int run = 0;
  for (const Case& c : cases) {
    const std::string log = daemon.Dir() + "/program-" + std::to_string(++run) + ".txt";
    // The music is heard once the menu is up and its loop runs: the program
    // opens its output long before, and on a busy machine may still be
    // loading the menu 1.5 s later.
    MonitorRecorder monitor(daemon, 250, daemon.Dir() + "/monitor-exit-" + std::to_string(run) + ".raw");
    if (!StartMonitor(monitor, false)) return 1;
    const pid_t pid = StartProgram(program, daemon, log);
    const bool music =
        WaitFor([&] { return tlb::testing::FindOnset(monitor.Samples(), 0, 0.01f) >= 0; }, 30000, 50);
    monitor.Stop();
    SleepMs(1500);
    SignalServer(daemon, SIGSTOP);
    SleepMs(c.frozenMs);
    const int64_t askedUs = MonotonicUs();
    std::string thread;
    const bool asked = AskToEnd(pid, c.how, xdotool, thread);
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5000, 10);
    const double endedS = double(MonotonicUs() - askedUs) / 1e6;
    SignalServer(daemon, SIGCONT);
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("server frozen %lld ms before the program was asked to end by %s%s%s: its music %s, it %s after "
                "%.2f s; it said: %s\n",
                (long long)c.frozenMs, c.name, thread.empty() ? "" : " ", thread.c_str(),
                music ? "played" : "did not play", ended ? "ended" : "was killed", endedS, said.c_str());
    expect("the program's music plays on the server", music);
    expect((std::string("the program is asked to end by ") + c.name).c_str(), asked);
    // Frozen and asked to end at once, nothing was lost before: a new stream
    // that waits for its server is no stall.
    if (c.frozenMs == 0) expect("no output was lost before the freeze", said.find("lost") == std::string::npos);
    expect((std::string("asked to end by ") + c.name +
            " while the server is frozen, the program ends (its window with it) within 3 s")
               .c_str(),
           ended && endedS <= 3 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return 0;
}

// The program's audio device on the server through SDL's `driver`; null, said why, when it does not open.
std::unique_ptr<AudioDevice> OpenOnServer(const PulseDaemon& daemon, const char* driver,
                                          tlb::smoke::SmokeChecks& expect, const SdlAudioOptions& options = {}) {
  daemon.Env().Apply();
  setenv("SDL_AUDIODRIVER", driver, 1);
  std::unique_ptr<AudioDevice> device = CreateSdlAudioDevice(options);
  const bool audible = device && device->Audible();
  expect("the device opens on the server", audible);
  return audible ? std::move(device) : nullptr;
}

// A sound played at moments of the quick output's closing starts on the sink
// within 50 ms of Play (and of the hold, below), or, `fromOpen`, of its output
// being open again.
int PlayAsQuickCloses(PulseDaemon& daemon, const char* driver, bool fromOpen, tlb::smoke::SmokeChecks& expect) {
  // A few milliseconds of latency: only to time how soon a sound starts. It
  // starts first: SDL's PulseAudio driver loses a request it makes as it starts
  // when the sink changes meanwhile, which the leak checker reports.
  MonitorRecorder monitor(daemon, 5, daemon.Dir() + "/monitor-closing.raw");
  if (!StartMonitor(monitor, true)) return 1;
  // SDL opens a device paused, and its thread may pass once before the device
  // is started, sending the server a block of silence for the sound to follow.
  // Held before it starts, every device the keeper opens first meets that:
  // the sound may then come as much later as it was held, not a block.
  for (const int holdMs : {0, 12}) {
    SdlAudioOptions options;
    options.holdFirstStartMs = holdMs;
    std::unique_ptr<AudioDevice> device = OpenOnServer(daemon, driver, expect, options);
    if (!device) return 1;
    // With nothing to play, the program's outputs must not hold the server:
    // another program that starts recording the sink gets a second's sound in a second.
    MonitorRecorder other(daemon, 50, daemon.Dir() + "/monitor-other.raw");
    std::string why;
    const bool started = other.Start(why);
    SleepMs(1000);
    const double recordedS = started ? double(other.SampleCount()) / kRate : 0;
    other.Stop();
    std::printf("another program recorded %.2f s of the sink in a second while the program was quiet\n", recordedS);
    expect("while the program is quiet, the server goes on for other programs", recordedS >= 0.7);
    auto stream = device->OpenWave(Noise(300), /*quickStart=*/true);
    // At the close decision, and at moments of the close that follows (SDL's
    // thread takes two quick blocks, 186 ms, to end).
    for (int64_t afterMs : {0, 60, 120, 170}) {
      stream->Seek(0);
      stream->Play();
      WaitFor([&] { return !stream->Playing(); }, 3000);
      const bool closed = WaitFor([&] { return !SdlSoundOutputOpen(device.get()); }, 8000, 1);
      SleepMs(afterMs);
      stream->Seek(0);
      const tlb::testing::StallWatch stalls(5'000);
      const int64_t playedUs = MonotonicUs();
      stream->Play();
      WaitFor([&] { return SdlSoundOutputOpen(device.get()); }, 600, 1);
      const double openMs = double(MonotonicUs() - playedUs) / 1000;
      SleepMs(600);
      const std::vector<float> heard = monitor.Samples();
      const long onset = tlb::testing::FindOnset(heard, monitor.SampleAtUs(playedUs - 20'000), 0.05f);
      const double startMs = onset >= 0 ? double(monitor.SampleTimeUs(size_t(onset)) - playedUs) / 1000 : -1;
      const double stoppedMs = double(stalls.LongestWithin(playedUs, playedUs + int64_t(startMs * 1000))) / 1000;
      std::printf("played %lld ms after the quick output's close was decided, its device held %d ms before it "
                  "started: on the sink %.1f ms after Play (-1: not at all), open %.1f ms after; the machine stood "
                  "still %.1f ms at most meanwhile, %d times in all\n",
                  (long long)afterMs, holdMs, startMs, openMs, stoppedMs, stalls.Count());
      if (fromOpen)
        expect("a sound played as the quick output closes starts on the sink within 50 ms of its output opening",
               closed && onset >= 0 && startMs - openMs <= 50);
      else
        expect("a sound played as the quick output closes starts on the sink within 50 ms (and the hold)",
               closed && onset >= 0 && startMs <= 50 + holdMs);
    }
    // The next device opens on a settled sink: SDL's PulseAudio driver loses
    // a request it makes as it opens while the sink changes.
    device.reset();
    WaitFor([&] { return tlb::testing::CountSinkInputs(daemon.Env()) == 0; }, 5000, 20);
    SleepMs(500);
  }
  monitor.Stop();
  return 0;
}

int SoundAfterRestart(PulseDaemon& daemon, tlb::smoke::SmokeChecks& expect) {
  std::unique_ptr<AudioDevice> device = OpenOnServer(daemon, "pulseaudio", expect);
  if (!device) return 1;
  const auto noise = Noise(3000);
  const std::vector<float> noiseSamples = AsFloats(*noise);
  auto restart = [&](const char* when) {
    daemon.Kill(SIGKILL);
    SleepMs(500);
    const bool back = daemon.Restart();
    expect((std::string("the server starts again ") + when).c_str(), back);
    return back;
  };
  struct Case {
    const char* name;
    bool quick;
    int64_t afterMs;  // Play this long after the server answered
  };
  for (const Case& c : {Case{"a sound 0.3 s after a restart while the quick output was open", true, 300},
                        Case{"a recording 2 s after a restart while the long output was quiet", false, 2000}}) {
    auto stream = device->OpenWave(noise, c.quick);
    if (c.quick) {
      // The quick output opens for a sound and stays open a while after it.
      stream->Play();
      WaitFor([&] { return !stream->Playing(); }, 3000);
      stream->Seek(0);
    } else {
      WaitFor([&] { return !SdlSoundOutputOpen(device.get()); }, 8000, 10);
    }
    if (!restart(c.name)) return 1;
    const int64_t backUs = MonotonicUs();
    // A few milliseconds of latency: what the sink renders is heard at once.
    MonitorRecorder monitor(daemon, 5, daemon.Dir() + "/monitor-restart-" + std::to_string(c.quick) + ".raw");
    if (!StartMonitor(monitor, false)) return 1;
    SleepMs(std::max<int64_t>(0, c.afterMs - (MonotonicUs() - backUs) / 1000));
    const int64_t playedUs = MonotonicUs();
    stream->Play();
    bool quickBack = false;
    if (c.quick) quickBack = WaitFor([&] { return SdlSoundOutputOpen(device.get()); }, 1000, 1);
    const double quickBackMs = double(MonotonicUs() - playedUs) / 1000;
    WaitFor([&] { return !stream->Playing(); }, 5000);
    SleepMs(1000);
    monitor.Stop();
    const double firstMs = FirstFrameAfterPlayMs(monitor, noiseSamples, playedUs);
    std::printf("%s: its first frame on the sink %.0f ms after Play (-1e9: not heard)", c.name, firstMs);
    if (c.quick) std::printf("; the quick output on the server %.1f ms after Play", quickBackMs);
    std::printf("\n");
    expect((std::string(c.name) + " is heard, less at most its first 0.1 s").c_str(),
           firstMs >= -100 - kTimingSlackMs && firstMs <= 1000);
    if (c.quick) expect("the quick output is on the server within 0.1 s of Play", quickBack && quickBackMs <= 100);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: smoke_server_faults pipewire_killed|frozen_at_exit|play_as_quick_closes[_pipewire]|"
                 "sound_after_restart "
                 "SERVER_FOLDER DATA_FOLDER [PROGRAM [XDOTOOL]]\n");
    return 2;
  }
  // Each line as it comes: a sanitizer's abort must not take the checks printed before it.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string which = argv[1], data = argv[3], program = argc > 4 ? argv[4] : "";
  const std::string xdotool = argc > 5 ? argv[5] : "";
  const bool onPipeWire = which == "pipewire_killed" || which == "play_as_quick_closes_pipewire";
  std::unique_ptr<PulseDaemon> server =
      tlb::testing::StartServer(argv[2], onPipeWire ? PulseDaemon::Kind::PipeWire : PulseDaemon::Kind::PulseAudio);
  if (!server->Ready()) return tlb::testing::NotStartedExitCode(*server);
  PulseDaemon& daemon = *server;
  tlb::smoke::SmokeChecks expect;
  int code = 2;
  if (which == "pipewire_killed") code = PipeWireKilled(daemon, data, expect);
  else if (which == "frozen_at_exit") code = FrozenAtExit(daemon, program, xdotool, expect);
  else if (which == "play_as_quick_closes") code = PlayAsQuickCloses(daemon, "pulseaudio", false, expect);
  // SDL's PipeWire driver opens a device far more slowly under the sanitizers
  // or on a busy machine, so its sound is timed from the opening.
  else if (which == "play_as_quick_closes_pipewire") code = PlayAsQuickCloses(daemon, "pipewire", true, expect);
  else if (which == "sound_after_restart") code = SoundAfterRestart(daemon, expect);
  else std::fprintf(stderr, "no such case: %s\n", which.c_str());
  if (code == 0 && expect.failures) code = 1;
  if (code != 0) std::printf("the server's folder, with its log and what the sink rendered: %s\n", daemon.Dir().c_str());
  daemon.Stop();
  if (code == 0) std::filesystem::remove_all(daemon.Dir());
  return code;
}
