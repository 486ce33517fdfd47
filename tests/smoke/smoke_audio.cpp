// Smoke test of the real audio outputs (no sound card needed): on SDL's null
// output, on ALSA's null device and on SDL's file output, a MIDI song and a WAV
// sound played together both reach their ends, their positions moving and never
// going back. ALSA takes two outputs, so the song plays on the music output with
// its long blocks; on the file output everything plays on the one output, and
// the recording holds the sound. (SDL's null output takes one output only.)
// The null and file outputs, which have no clock of their own, take sound in
// real time: a long sound's position moves one second a second. And on a
// machine without a sound device (ALSA pointed at a device that is not there)
// the device is a silent output that plays in real time too, counted as no
// wave-output device, and says so once on standard error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_audio.h"
#include "platform/formats/midi_file.h"
#include "platform/formats/wav_reader.h"
#include "platform/media/sound_font.h"
#include "tests/smoke/smoke_checks.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/stall_watch.h"

using namespace tlb;
using Clock = std::chrono::steady_clock;

namespace {

// One stream's course as polled: whether its position moved before the end or
// went back, and whether it ended.
struct Course {
  AudioStream* stream;
  int64_t previous = 0;
  bool moved = false;
  bool backwards = false;
  bool ended = false;
  int looks = 0;              // polls that found it playing
  int64_t longestGapUs = 0;   // the longest time between two polls before it ended
  int64_t endedUs = 0;        // when a poll first found it ended, after Play
  std::vector<int64_t> seen;  // the positions those polls read
};

enum class MusicOutput { Own, Shared, Either };

struct Output {
  const char* driver;
  const char* alsaDevice;  // AUDIODEV, for the ALSA driver
  MusicOutput music;
  bool mustOpen;
  // The device takes blocks as fast as they come (ALSA's null device): a sound
  // is taken in a few milliseconds, and its position moves only over the time
  // its last blocks take to be heard. A poll held longer than that (a busy
  // machine) finds it ended at its first or second look (the first may come
  // before its first frame is heard), and cannot tell whether it moved.
  bool noClock;
};

void PlayTogether(const Output& out, const std::string& recording, tlb::smoke::SmokeChecks& expect) {
  setenv("SDL_AUDIODRIVER", out.driver, 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  if (out.alsaDevice) setenv("AUDIODEV", out.alsaDevice, 1);
  const std::string name = out.driver;
  auto device = CreateSdlAudioDevice();
  if (!device && !out.mustOpen) {
    std::printf("%s: no output here, left out\n", out.driver);
    return;
  }
  expect((name + ": the output opens").c_str(), device != nullptr);
  if (!device) return;
  int rate = 0, block = 0;
  bool musicOutput = SdlMusicFormat(device.get(), rate, block);
  if (musicOutput) expect((name + ": the music output takes long blocks").c_str(), block >= 1024);
  SdlAudioFormat(device.get(), rate, block);
  expect((name + ": sounds play in short blocks").c_str(), block <= 512);
  if (out.music == MusicOutput::Shared)
    expect((name + ": songs play on the one output").c_str(), !musicOutput);
  else if (out.music == MusicOutput::Own)
    expect((name + ": songs play on an output of their own").c_str(), musicOutput);

  testing::Bytes wavBytes = testing::WavFile(400, 22050, 1, 660);
  auto wave = device->OpenWave(std::make_shared<const WaveData>(ReadWav(wavBytes.data(), wavBytes.size())));
  std::unique_ptr<AudioStream> song;
  const std::string font = FindSoundFont();
  if (!font.empty()) {
    testing::Bytes midiBytes = testing::MidiWithTempoChange();
    song = device->OpenMidi(std::make_shared<const MidiSong>(ReadMidi(midiBytes.data(), midiBytes.size())), font);
  } else {
    std::printf("no soundfont installed: the song is left out\n");
  }
  std::vector<Course> courses{{wave.get()}};
  if (song) courses.push_back({song.get()});

  const auto start = Clock::now();
  for (auto& c : courses) c.stream->Play();
  const auto limit = start + std::chrono::seconds(8);
  auto lastLook = start;
  while (Clock::now() < limit && std::any_of(courses.begin(), courses.end(), [](const Course& c) { return !c.ended; })) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto now = Clock::now();
    const int64_t gapUs = std::chrono::duration_cast<std::chrono::microseconds>(now - lastLook).count();
    lastLook = now;
    for (auto& c : courses) {
      if (c.ended) continue;
      bool playing = c.stream->Playing();
      int64_t pos = c.stream->PositionMs();
      c.backwards |= pos < c.previous;
      c.moved |= playing && pos > 0 && pos < c.stream->LengthMs();
      c.previous = pos;
      c.ended = !playing;
      c.longestGapUs = std::max(c.longestGapUs, gapUs);
      if (playing) {
        ++c.looks;
        if (c.seen.size() < 12) c.seen.push_back(pos);
      } else {
        c.endedUs = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
      }
    }
  }
  const char* names[] = {"WAV", "MIDI"};
  for (size_t i = 0; i < courses.size(); ++i) {
    const Course& c = courses[i];
    const std::string what = name + ": the " + names[i] + " stream";
    std::string seen;
    for (int64_t p : c.seen) seen += " " + std::to_string(p);
    std::printf("%s of %lld ms ended %.1f ms after Play; looked at %d times while it played (at most %.1f ms "
                "apart), its positions:%s\n",
                what.c_str(), (long long)c.stream->LengthMs(), c.endedUs / 1000.0, c.looks, c.longestGapUs / 1000.0,
                seen.c_str());
    expect((what + " plays to its end").c_str(), c.ended && c.stream->PositionMs() == c.stream->LengthMs());
    if (out.noClock && c.looks < 2)
      std::printf("%s: looked at %d times while it played: whether its position moved is not known\n", what.c_str(),
                  c.looks);
    else
      expect((what + "'s position moves while it plays").c_str(), c.moved);
    expect((what + "'s position never goes back").c_str(), !c.backwards);
  }
  wave.reset();
  song.reset();
  device.reset();
  if (name == "disk") {
    std::ifstream in(recording, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      int16_t s = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
      loud += std::abs(int(s)) > 1000;
    }
    expect("disk: the recording holds the sound", loud > 1000);
  }
}

// Seconds of sound a second of wall time, read from a playing sound's
// position every 20 ms over two seconds: the median of the rates between
// readings a second or more apart, so that a reading the machine stopped
// just before (the output has not made the stop up yet) does not decide it.
double SoundPerSecond(AudioDevice& device) {
  testing::Bytes bytes = testing::WavFile(2600, 22050, 1, 660);
  auto wave = device.OpenWave(std::make_shared<const WaveData>(ReadWav(bytes.data(), bytes.size())));
  wave->Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  struct Reading {
    Clock::time_point at;
    int64_t ms;
  };
  std::vector<Reading> readings;
  const auto t1 = Clock::now();
  for (int i = 0; i <= 100; ++i) {
    std::this_thread::sleep_until(t1 + std::chrono::milliseconds(20 * i));
    readings.push_back({Clock::now(), wave->PositionMs()});
  }
  std::vector<double> rates;
  for (size_t i = 0; i < readings.size(); ++i)
    for (size_t j = i + 50; j < readings.size(); ++j)
      rates.push_back(double(readings[j].ms - readings[i].ms) / 1000.0 /
                      std::chrono::duration<double>(readings[j].at - readings[i].at).count());
  std::nth_element(rates.begin(), rates.begin() + long(rates.size() / 2), rates.end());
  return rates[rates.size() / 2];
}

void KeepsRealTime(const char* driver, const std::string& recording, tlb::smoke::SmokeChecks& expect) {
  setenv("SDL_AUDIODRIVER", driver, 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  auto device = CreateSdlAudioDevice();
  expect((std::string(driver) + ": the output opens").c_str(), device != nullptr);
  if (!device) return;
  double rate = SoundPerSecond(*device);
  std::printf("%s: %.4f s of sound a second\n", driver, rate);
  expect((std::string(driver) + ": takes 0.99-1.01 s of sound a second").c_str(), rate >= 0.99 && rate <= 1.01);
}

void WithoutASoundDevice(const std::string& scratch, tlb::smoke::SmokeChecks& expect) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "no_such_device", 1);
  std::unique_ptr<AudioDevice> device;
  std::string said = tlb::smoke::StandardError(scratch, [&] {
    device = CreateSdlAudioDevice();
    device.reset();
    device = CreateSdlAudioDevice();
  });
  // The line gives the reason the output gave: here, ALSA's for the missing device.
  const std::string line = "No sound device was found: the program runs without sound (the output said: ";
  size_t first = said.find(line);
  std::printf("no device: standard error: %s", said.c_str());
  expect("no device: standard error says so, with the output's reason",
         first != std::string::npos && said.compare(first + line.size(), 3, ").\n") != 0);
  expect("no device: and says it once", first == std::string::npos || said.find(line, first + 1) == std::string::npos);
  expect("no device: a silent output opens", device != nullptr);
  if (!device) return;
  expect("no device: it counts as no wave-output device", !device->Audible());
  double rate = SoundPerSecond(*device);
  std::printf("no device: %.4f s of sound a second\n", rate);
  expect("no device: a sound plays in real time", rate >= 0.99 && rate <= 1.01);
  // A sound plays to its end on time, also after another device has tried the
  // missing card and fallen back in its turn: the silent output is a thread of
  // its own, which the other device's start and end leave running. A stop of
  // the whole machine at its end is allowed for.
  testing::Bytes bytes = testing::WavFile(700, 22050, 1, 660);
  for (const char* when : {"", " after another device came and went"}) {
    if (*when) CreateSdlAudioDevice().reset();
    auto wave = device->OpenWave(std::make_shared<const WaveData>(ReadWav(bytes.data(), bytes.size())));
    const testing::StallWatch stalls(10'000);
    const int64_t startUs = testing::MonotonicUs();
    wave->Play();
    while (wave->Playing() && testing::MonotonicUs() < startUs + 3'000'000)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int64_t endUs = testing::MonotonicUs();
    const double took = double(endUs - startUs) / 1e6;
    const double stopped = double(stalls.LongestWithin(startUs, endUs)) / 1e6;
    std::printf("no device: a 0.7 s sound ended after %.3f s%s (the machine stopped for %.3f s at most)\n", took, when,
                stopped);
    expect((std::string("no device: a sound ends on time") + when).c_str(),
           !wave->Playing() && wave->PositionMs() == 700 && took >= 0.69 && took <= 0.74 + stopped);
  }
  unsetenv("AUDIODEV");
}

}  // namespace

int main(int argc, char** argv) {
  std::string recording = argc > 1 ? argv[1] : "smoke_audio.raw";
  tlb::smoke::SmokeChecks expect;
  const Output outputs[] = {
      {"dummy", nullptr, MusicOutput::Either, true, false},
      {"alsa", "null", MusicOutput::Own, false, true},
      {"disk", nullptr, MusicOutput::Shared, true, false},
  };
  for (const Output& out : outputs) PlayTogether(out, recording, expect);
  KeepsRealTime("dummy", recording, expect);
  KeepsRealTime("disk", recording, expect);
  WithoutASoundDevice(recording + ".stderr", expect);
  return expect.failures ? 1 : 0;
}
