// The real audio output: SDL audio devices on one driver, each with a callback
// running its own mixer. Every stream is a voice of its output's mixer. A
// stream's position is the frame being heard: the mixer follows the times at
// which the device takes its blocks and takes off what the device and the
// system buffer after that (see AudioClock), so that the position moves
// smoothly and never runs ahead of the sound, and a stream plays until its last
// frame has been heard. While nothing plays on an output its callback waits
// inside the mixer, so that an idle output costs no processor time; the file
// output alone goes on writing silence, as a recording must.
//
// Which outputs are open depends on what plays the sound:
// - On a sound server (PulseAudio, or PipeWire), the server wakes as often as
//   the shortest block of any stream open on it asks, whether the stream plays
//   or not. So the long output stays open and plays the MIDI songs and the
//   recordings opened for a long play; the quick output plays the sounds that
//   answer a child at once, and is open only from the first such sound until a
//   few seconds after the last (see OutputKeeper).
// - On a sound card, the sound output (256 frames) plays every wave and the
//   music output (2048 frames) the songs; both stay open.
// - When the music output cannot be opened (SDL's null output, for one, takes
//   a single output), and on the file output (a recording must be one file
//   holding everything), everything plays on one output of 512 frames, a
//   compromise between the two.
//
// An output whose device is lost (the sound server went away, the card was
// unplugged) goes on unheard in real time and is opened again as soon as it
// can be (see OutputKeeper). At exit an output that does not answer (a frozen
// server) is given up rather than waited for.
//
// SDL's null and file outputs have no clock of their own: they sleep a fixed
// time a block, a little less than it lasts, so the blocks are paced to the
// wall clock here instead (see OutputPacer). After the machine stopped for a
// while (a virtual machine does, up to 150 ms at a time) the blocks missed are
// handed at once, so that real time is kept; SDL's fixed sleep would keep them
// from catching up. So the null output is a thread of our own, SDL's file
// output is told to sleep not at all, and the pacer does all the waiting. With
// no sound device at all, the device falls back to that silent output, which
// keeps real time, so that the media players open, play and end as they would
// with sound; the system then reports no wave-output device, so the programs
// switch sound and music off.
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/output_keeper.h"
#include "platform/backend/sdl/sdl_output.h"
#include "platform/core/say_once.h"
#include "platform/formats/midi_file.h"
#include "platform/formats/wav_reader.h"
#include "platform/media/midi_synth.h"
#include "platform/media/mixer.h"

namespace tlb {

namespace {

// The sound output's block on a card: 256 frames are 5.8 ms at 44.1 kHz, and
// mixing a block takes well under a tenth of its length.
constexpr int kSoundBlockFrames = 256;
// The block of the one output when the songs play on it too (11.6 ms): a
// sound still starts quickly, and the device's thread wakes half as often.
constexpr int kSharedBlockFrames = 512;
// The music output's block on a card (46 ms): a song's start and end wait a
// block or two more, which nobody notices under background music.
constexpr int kMusicBlockFrames = 2048;
// The long output's block on a sound server (186 ms): the server wakes for it
// only some 14 times a second.
constexpr int kLongBlockFrames = 8192;
// The quick output's block through SDL's PipeWire driver (23 ms), PipeWire's
// usual quantum.
constexpr int kPipeWireQuickBlockFrames = 1024;
constexpr int kRate = 44100;
// At exit the keeper is waited for up to half a second, and the devices to
// close up to a second in all: a device that answers closes in two of its
// blocks (0.37 s on a sound server).
constexpr int64_t kExitKeeperUs = 500'000;
constexpr int64_t kExitCloseUs = 1'000'000;

// Frames from handing a block to its being heard on the outputs that stay open
// (a sound server's outputs count theirs in the keeper, which knows the
// sink's). SDL plays the block it is handed after the one playing now; JACK
// holds one more. What the system adds below that is not reported and not
// counted. The file and null outputs take the block at once.
int64_t OutputLatencyFrames(OutputKind kind, int blockFrames) {
  if (kind == OutputKind::Null || kind == OutputKind::File) return 0;
  if (kind == OutputKind::Jack) return 2 * int64_t(blockFrames);
  return blockFrames;
}

class SdlStream : public AudioStream {
 public:
  SdlStream(std::unique_ptr<MixerVoice> voice, int rate, int64_t lengthMs, std::weak_ptr<OutputKeeper> keeper,
            SdlOutput* output)
      : voice_(std::move(voice)), rate_(rate), length_(lengthMs), keeper_(std::move(keeper)), output_(output) {}

  void Play() override {
    voice_->Play();
    if (auto keeper = keeper_.lock()) keeper->Played(output_);
  }
  void Pause() override { voice_->Pause(NowUs()); }
  void Seek(int64_t ms) override { voice_->SeekFrame(std::clamp<int64_t>(ms, 0, length_) * rate_ / 1000); }
  int64_t PositionMs() const override {
    int64_t now = NowUs();
    if (voice_->Frame() >= voice_->LengthFrames() && !voice_->Sounding(now)) return length_;
    return std::min(length_, voice_->HeardFrame(now) * 1000 / rate_);
  }
  int64_t LengthMs() const override { return length_; }
  bool Playing() const override { return voice_->Sounding(NowUs()); }

 private:
  std::unique_ptr<MixerVoice> voice_;
  int rate_;
  int64_t length_;
  std::weak_ptr<OutputKeeper> keeper_;  // the keeper of the output this plays on, if it has one
  SdlOutput* output_;
};

class SdlAudioDevice : public AudioDevice {
 public:
  explicit SdlAudioDevice(const SdlAudioOptions& options) : options_(options) {}
  ~SdlAudioDevice() override {
    DropEffect();
    const int64_t start = NowUs();
    if (keeper_ && !keeper_->Finish(start + kExitKeeperUs, start + kExitCloseUs)) {
      // The keeper's thread is stuck in SDL: it and all it touches stay.
      GiveUp(keeper_);
      GiveUp(std::shared_ptr<SdlOutput>(std::move(quick_)));
      GiveUp(std::shared_ptr<SdlOutput>(std::move(long_)));
    }
    keeper_.reset();
    long_.reset();
    quick_.reset();
    // Quitting SDL's audio waits for every device's thread.
    if (subsystem_ && !AudioGivenUp()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // No sound device: the null output, one for sounds and songs alike.
  void OpenSilent() {
    silent_ = true;
    OpenNull();
  }

  bool Audible() const override { return !silent_; }

  // Opens the outputs for the current driver; false when there is no output
  // at all (Failure says why).
  bool OpenOutputs() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failed();
    subsystem_ = true;
    kind_ = CurrentOutputKind();
    switch (kind_) {
      case OutputKind::Null:
        OpenNull();
        return true;
      case OutputKind::File:
        return OpenFile();
      case OutputKind::SoundServer:
        return OpenServerOutputs();
      case OutputKind::Card:
      case OutputKind::Jack:
        return OpenCardOutputs();
    }
    return false;
  }

  // What the driver said when no output would open.
  const std::string& Failure() const { return failure_; }

  std::unique_ptr<AudioStream> OpenWave(std::shared_ptr<const WaveData> wave, bool quickStart) override {
    int64_t lengthMs = wave->durationMs();
    // On a sound server a long play goes to the long output, which is always open.
    SdlOutput& output = OnServer() && (!quickStart || !quick_) ? *long_ : SoundOutput();
    return Open(output, std::make_unique<WaveSource>(std::move(wave), Rate()), lengthMs);
  }

  std::unique_ptr<AudioStream> OpenMidi(std::shared_ptr<const MidiSong> song, const std::string& soundFontPath) override {
    SdlOutput& output = long_ ? *long_ : *quick_;
    int64_t lengthMs = song->lengthUs / 1000;
    return Open(output, std::make_unique<MidiSynthSource>(std::move(song), soundFontPath, output.mixer().SampleRate()),
                lengthMs);
  }

  int Rate() { return SoundOutput().mixer().SampleRate(); }
  int BlockFrames() const { return quick_ ? quick_->BlockFrames() : long_->BlockFrames(); }
  // The output the MIDI songs play on, when it is not the sound output.
  bool MusicFormat(int& rate, int& blockFrames) const {
    if (!long_) return false;
    rate = long_->mixer().SampleRate();
    blockFrames = long_->BlockFrames();
    return true;
  }
  bool SoundOutputOpen() const { return OnServer() ? keeper_->QuickOpenOnDevice() : quick_ != nullptr; }

 private:
  bool OnServer() const { return kind_ == OutputKind::SoundServer; }
  SdlOutput& SoundOutput() { return quick_ ? *quick_ : *long_; }

  // The null output: one output for sounds and songs, mixed into nothing by a
  // thread of its own at the pace of real time.
  void OpenNull() {
    kind_ = OutputKind::Null;
    quick_ = std::make_unique<SdlOutput>(kind_, kSharedBlockFrames, kRate);
    quick_->PlayUnheard();
  }

  // The file output: one output, as a recording must be one file holding
  // everything, and the pacer alone waits for each block's time (unless the
  // user set a delay).
  bool OpenFile() {
    setenv("SDL_DISKAUDIODELAY", "0", 0);
    quick_ = std::make_unique<SdlOutput>(kind_, kSharedBlockFrames);
    if (!quick_->OpenDevice(kRate)) {
      quick_.reset();
      return Failed();
    }
    Start(*quick_);
    return true;
  }

  // A sound server: the long output stays open; the quick output opens when a
  // sound wants it (none with a quick block of 0: every sound plays on the long output).
  bool OpenServerOutputs() {
    // Through SDL's PipeWire driver an output cannot wait for a sound, so a
    // sound follows the silence it handed over last, up to a block.
    const int quickBlockFrames = CallsBackOnServerThread()
                                     ? std::min(options_.quickBlockFrames, kPipeWireQuickBlockFrames)
                                     : options_.quickBlockFrames;
    keeper_ = std::make_shared<OutputKeeper>(quickBlockFrames, int64_t(options_.holdFirstStartMs) * 1000);
    long_ = NewOutput(kLongBlockFrames);
    if (!long_->OpenDevice(kRate)) {
      long_.reset();
      keeper_.reset();
      return Failed();
    }
    // The server asks for a stream's first blocks, and for more after it fell
    // behind, all at once: they queue behind one another.
    long_->mixer().SetServerStream(true);
    const int rate = long_->mixer().SampleRate();
    if (quickBlockFrames > 0) {
      quick_ = NewOutput(quickBlockFrames, rate);
      quick_->mixer().SetServerStream(true);
    } else {
      long_->mixer().SetLatencyFrames(
          ServerLatencyFrames(kLongBlockFrames, ServerSinkFrames(kLongBlockFrames, rate), rate));
    }
    keeper_->Keep({long_.get()}, quick_.get());
    long_->Start();
    return true;
  }

  // A card (or JACK): the sound output and the music output both stay open;
  // where the second cannot be opened (SDL's null output, for one, takes a
  // single output), the songs play on the sound output with a longer block.
  bool OpenCardOutputs() {
    keeper_ = std::make_shared<OutputKeeper>();
    quick_ = NewOutput(kSoundBlockFrames);
    if (!quick_->OpenDevice(kRate)) {
      quick_.reset();
      return Failed();
    }
    long_ = NewOutput(kMusicBlockFrames);
    if (long_->OpenDevice(quick_->mixer().SampleRate())) {
      Keep({quick_.get(), long_.get()});
      return true;
    }
    long_.reset();
    // Nothing plays yet: it opens again with the longer block (or the short one
    // again should that fail).
    quick_->Close();
    quick_ = NewOutput(kSharedBlockFrames);
    if (!quick_->OpenDevice(kRate)) {
      quick_ = NewOutput(kSoundBlockFrames);
      if (!quick_->OpenDevice(kRate)) {
        quick_.reset();
        return Failed();
      }
    }
    Keep({quick_.get()});
    return true;
  }

  // An output that tells the keeper when its device is lost.
  std::unique_ptr<SdlOutput> NewOutput(int blockFrames, int rate = 0) {
    auto output = std::make_unique<SdlOutput>(kind_, blockFrames, rate);
    output->OnLost(keeper_->LossHandler());
    return output;
  }

  // Starts an output that stays open, its heard position taking off what its
  // driver buffers.
  void Start(SdlOutput& output) {
    output.mixer().SetLatencyFrames(OutputLatencyFrames(kind_, output.BlockFrames()));
    output.Start();
  }

  // A card's outputs open again should their device be lost: the keeper runs
  // before they start, as their callbacks tell it.
  void Keep(std::vector<SdlOutput*> outputs) {
    keeper_->Keep(outputs, nullptr);
    for (SdlOutput* output : outputs) Start(*output);
  }

  bool Failed() {
    const char* error = SDL_GetError();
    failure_ = error && *error ? error : "no reason given";
    return false;
  }

  std::unique_ptr<AudioStream> Open(SdlOutput& output, std::unique_ptr<SampleSource> source, int64_t lengthMs) {
    Mixer& mixer = output.mixer();
    return std::make_unique<SdlStream>(mixer.Add(std::move(source)), mixer.SampleRate(), lengthMs, keeper_, &output);
  }

  SdlAudioOptions options_;
  bool subsystem_ = false;
  bool silent_ = false;  // on the null driver, started when nothing else opened
  OutputKind kind_ = OutputKind::Card;
  std::string failure_;
  // quick_ plays the sounds and long_ the songs, where a second output opens.
  // On a sound server long_ plays the songs and the long plays, and quick_ the
  // sounds that must start at once, opened by the keeper when one wants it.
  std::shared_ptr<OutputKeeper> keeper_;
  std::unique_ptr<SdlOutput> quick_;
  std::unique_ptr<SdlOutput> long_;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(const SdlAudioOptions& options) {
  auto device = std::make_unique<SdlAudioDevice>(options);
  if (device->OpenOutputs()) return device;
  const std::string failure = device->Failure();
  device.reset();
  device = std::make_unique<SdlAudioDevice>(options);
  device->OpenSilent();
  static SayOnce noDevice;
  noDevice("No sound device was found: the program runs without sound (the output said: %s).\n", failure.c_str());
  return device;
}

bool SdlAudioFormat(AudioDevice* device, int& rate, int& blockFrames) {
  auto* sdl = dynamic_cast<SdlAudioDevice*>(device);
  if (!sdl) return false;
  rate = sdl->Rate();
  blockFrames = sdl->BlockFrames();
  return true;
}

bool SdlMusicFormat(AudioDevice* device, int& rate, int& blockFrames) {
  auto* sdl = dynamic_cast<SdlAudioDevice*>(device);
  return sdl && sdl->MusicFormat(rate, blockFrames);
}

bool SdlSoundOutputOpen(AudioDevice* device) {
  auto* sdl = dynamic_cast<SdlAudioDevice*>(device);
  return sdl && sdl->SoundOutputOpen();
}

}  // namespace tlb
