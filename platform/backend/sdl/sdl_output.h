#pragma once
// One audio output and the mixer it runs: an SDL audio device whose callback
// mixes, or, while no device can be had, a thread of its own that mixes into
// nothing at the pace of real time (unheard), so that its sounds still end on
// time. The mixer outlives both: an output that closes and opens again keeps
// its voices.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/media/mixer.h"
#include "platform/media/output_pacer.h"

namespace tlb {

// What SDL's current driver plays into.
enum class OutputKind {
  Card,         // a sound card, through ALSA or the like
  SoundServer,  // PulseAudio or PipeWire: a server mixes every program's streams
  Jack,         // the JACK server, whose period SDL follows whatever it asks
  Null,         // SDL's null output: heard nowhere, no clock of its own
  File,         // SDL's disk output: a recording, no clock of its own
};
OutputKind CurrentOutputKind();
// True when SDL's current driver calls the callback on the sound server's
// processing thread (PipeWire's): a callback that waits there holds every
// stream the server runs with it, so it must mix silence instead.
bool CallsBackOnServerThread();

// The clock the outputs stamp their blocks with, in microseconds.
int64_t NowUs();

int64_t MsFrames(double ms, int rate);
// What a sound server's sink buffers for an output of `blockFrames`: half a
// block less 20 ms, as PulseAudio sets it, and 1.5 ms at the least.
int64_t ServerSinkFrames(int blockFrames, int rate);
// Frames from the callback handing a block to a sound server to its being
// heard, at most: half a block in the stream's buffer, the sink's buffer (that
// of the shortest stream on it), and up to 5 ms the server takes to move it.
int64_t ServerLatencyFrames(int blockFrames, int64_t sinkFrames, int rate);

// What mixes an output's blocks: an SDL device's callback, or the thread that
// plays it unheard. Letting it go (Release) stops it mixing at once; an SDL
// device is closed only when it is destroyed, which waits for SDL's thread, so
// that can be done apart.
class OutputFeed {
 public:
  OutputFeed(OutputKind kind, std::function<void()> onLost);
  ~OutputFeed();
  OutputFeed(const OutputFeed&) = delete;
  OutputFeed& operator=(const OutputFeed&) = delete;

  // Opens the default device, paused until Start; the SDL device's id, 0 when
  // it would not open.
  SDL_AudioDeviceID Open(SDL_AudioSpec want, SDL_AudioSpec& have, int allowedChanges);
  // The mixer it runs, given before it starts.
  void SetMixer(std::shared_ptr<Mixer> mixer);
  // Mixes on a thread of its own at the pace of real time, into nothing.
  void RunUnheard(int blockFrames);
  void Start() { SDL_PauseAudioDevice(id_, 0); }
  // From now on it mixes nothing (its blocks are silence) and waits for no sound.
  void Release();
  // True when the device asked for its first block by `deadlineUs` (NowUs's
  // clock), waiting for it until then; otherwise it is refused: it mixes
  // nothing from then on, and is to be let go. SDL opens a device paused, and
  // its thread may pass once before the device is started, handing the
  // server a block of silence that every block after it follows; the next
  // block is then asked for only once the server has played some of that.
  bool FirstBlockBy(int64_t deadlineUs);

  bool OnDevice() const { return id_ != 0; }
  // True once after SDL reported the device gone.
  bool TakeLost() { return lost_.exchange(false); }
  // When a block was last asked for; 0 before the first.
  int64_t LastBlockUs() const { return lastBlockUs_.load(); }
  // True while the callback mixes a block.
  bool Mixing() const { return mixing_.load(); }
  // Blocks mixed since it opened or last waited for a sound.
  int BlocksSinceStart() const { return blocksSinceStart_.load(); }

 private:
  static void Callback(void* user, Uint8* stream, int len);
  void FillBlock(int16_t* block, int frames);
  // False when the first block was refused (see FirstBlockBy).
  bool TakeFirstBlock();
  // True when SDL reports the device gone, telling the keeper the first time.
  bool TellIfLost();
  // Waits until the block is due, on an output without a clock of its own.
  void Pace(bool waited, int frames);
  void StartPacing();

  std::shared_ptr<Mixer> mixer_;
  OutputKind kind_;
  // Told on the device's thread when SDL reports it gone; set before it opens.
  const std::function<void()> onLost_;
  SDL_AudioDeviceID id_ = 0;
  bool idleWait_ = true;
  std::unique_ptr<OutputPacer> pacer_;  // on an output without a clock of its own
  uint64_t playCount_ = 0;              // the mixer's PlayCount() at the last block, on the callback's thread
  std::atomic<bool> released_{false};
  std::atomic<bool> lost_{false};
  std::atomic<int64_t> lastBlockUs_{0};
  std::atomic<bool> mixing_{false};
  std::atomic<int> blocksSinceStart_{0};
  enum class FirstBlock { Awaited, Taken, Refused };
  std::atomic<FirstBlock> firstBlock_{FirstBlock::Awaited};
  std::mutex firstBlockLock_;
  std::condition_variable firstBlockTaken_;
  std::thread unheard_;
};

class SdlOutput {
 public:
  static constexpr int kSteadyBlocks = 4;

  // `rate` > 0 makes the mixer at once, for an output that opens later.
  SdlOutput(OutputKind kind, int blockFrames, int rate = 0);
  ~SdlOutput();

  // Called on the device's thread, once, when SDL reports the device gone (the
  // sound server went away, the card was unplugged). Set before the output
  // opens or starts.
  void OnLost(std::function<void()> lost) { onLost_ = std::move(lost); }

  // Opens the default output on a device, paused until Start. The first time,
  // at `rate` or the rate the output prefers (so that sound is resampled only
  // once), which the mixer then takes; later, at the mixer's rate. An output
  // playing unheard goes over to the device. False when it cannot be opened.
  bool OpenDevice(int rate = 0);
  void Start() { feed_->Start(); }
  // True when the device, just started, asks for its first block within
  // `withinUs`, waiting for it until then; otherwise the device is refused,
  // and is to be taken back (TakeFeed): a block of silence went ahead of
  // everything it would play (see OutputFeed::FirstBlockBy).
  bool FirstBlockWithin(int64_t withinUs) { return feed_->FirstBlockBy(NowUs() + withinUs); }
  // Instead of a device, a thread of its own takes the blocks, paced to real
  // time, and the sound goes nowhere; for an output whose mixer is made
  // already and whose device would not open, or was lost. The device it
  // leaves is handed back, to be closed apart (see TakeFeed).
  std::unique_ptr<OutputFeed> PlayUnheard();
  // The same for an output whose device was lost: what the device took and
  // never played is played again, unheard or on the next device.
  std::unique_ptr<OutputFeed> MoveOnFromLostDevice();
  // Stops mixing and hands back what mixed: it no longer touches the voices,
  // and destroying it closes its device (which may take a while). The mixer
  // stays for the streams still holding voices.
  std::unique_ptr<OutputFeed> TakeFeed();
  // The same, closing the device before it returns.
  void Close() { TakeFeed(); }

  bool IsOpen() const { return feed_ != nullptr; }
  bool OnDevice() const { return feed_ && feed_->OnDevice(); }
  bool Unheard() const { return feed_ && !feed_->OnDevice(); }
  // True once after the device was reported gone.
  bool TakeLost() { return OnDevice() && feed_->TakeLost(); }
  // True when the device has something to play and has asked for no block
  // since `sinceUs` (or its last block, if later) for longer than `stallUs`,
  // three times that until it has taken kSteadyBlocks since it started: a
  // driver that calls for blocks only when its server asks for them never
  // reports a server gone.
  bool Stalled(int64_t nowUs, int64_t sinceUs, int64_t stallUs) const { return nowUs >= StallDueUs(nowUs, sinceUs, stallUs); }
  // When it would be stalled should no block be asked for till then; never
  // while it has nothing to play or is not on a device.
  int64_t StallDueUs(int64_t nowUs, int64_t sinceUs, int64_t stallUs) const;
  // A voice plays or fades out on it.
  bool Sounding() const { return mixer_->QuietSinceUs() < 0; }
  Mixer& mixer() { return *mixer_; }
  // The block in frames: fixed when the output first opens.
  int BlockFrames() const { return blockFrames_.load(); }
  int64_t BlockUs() const { return int64_t(BlockFrames()) * 1'000'000 / mixer_->SampleRate(); }

 private:
  OutputKind kind_;
  std::shared_ptr<Mixer> mixer_;
  std::atomic<int> blockFrames_;
  std::function<void()> onLost_;
  std::unique_ptr<OutputFeed> feed_;
};

}  // namespace tlb
