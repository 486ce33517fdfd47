#include "platform/backend/sdl/sdl_output.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace tlb {

OutputKind CurrentOutputKind() {
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string name = driver ? driver : "";
  if (name == "pulseaudio" || name == "pipewire") return OutputKind::SoundServer;
  if (name == "jack") return OutputKind::Jack;
  if (name == "dummy") return OutputKind::Null;
  if (name == "disk") return OutputKind::File;
  return OutputKind::Card;
}

bool CallsBackOnServerThread() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver && std::string(driver) == "pipewire";
}

int64_t MsFrames(double ms, int rate) { return int64_t(ms * rate / 1000.0); }

int64_t ServerSinkFrames(int blockFrames, int rate) {
  return std::max(int64_t(blockFrames) / 2 - MsFrames(20, rate), MsFrames(1.5, rate));
}

int64_t ServerLatencyFrames(int blockFrames, int64_t sinkFrames, int rate) {
  return int64_t(blockFrames) / 2 + sinkFrames + MsFrames(5, rate);
}

int64_t NowUs() {
  static const double ticksPerUs = double(SDL_GetPerformanceFrequency()) / 1e6;
  return int64_t(double(SDL_GetPerformanceCounter()) / ticksPerUs);
}

// ---- OutputFeed ----

OutputFeed::OutputFeed(OutputKind kind, std::function<void()> onLost) : kind_(kind), onLost_(std::move(onLost)) {}

void OutputFeed::SetMixer(std::shared_ptr<Mixer> mixer) {
  mixer_ = std::move(mixer);
  if (kind_ == OutputKind::Null || kind_ == OutputKind::File) StartPacing();
}

OutputFeed::~OutputFeed() {
  Release();
  // Closing waits for SDL's thread to end, and a frozen server can hold it.
  if (id_) SDL_CloseAudioDevice(id_);
  if (unheard_.joinable()) unheard_.join();
}

SDL_AudioDeviceID OutputFeed::Open(SDL_AudioSpec want, SDL_AudioSpec& have, int allowedChanges) {
  want.callback = Callback;
  want.userdata = this;
  // Set before the device's thread can call for a block: a stall counts from
  // the opening, and the file output, a recording of what would be heard,
  // must go on taking silence in real time, or the pauses between sounds
  // would be missing from it.
  lastBlockUs_ = NowUs();
  blocksSinceStart_ = 0;
  idleWait_ = kind_ != OutputKind::File && !CallsBackOnServerThread();
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowedChanges);
  if (!id_) return 0;
  lastBlockUs_ = NowUs();
  return id_;
}

void OutputFeed::RunUnheard(int blockFrames) {
  StartPacing();
  unheard_ = std::thread([this, blockFrames] {
    std::vector<int16_t> block(size_t(blockFrames) * 2);
    while (!released_) FillBlock(block.data(), blockFrames);
  });
}

void OutputFeed::Release() {
  released_ = true;
  if (mixer_) mixer_->WakeWaiting();
}

bool OutputFeed::FirstBlockBy(int64_t deadlineUs) {
  std::unique_lock<std::mutex> g(firstBlockLock_);
  while (firstBlock_ == FirstBlock::Awaited && NowUs() < deadlineUs)
    firstBlockTaken_.wait_for(g, std::chrono::microseconds(deadlineUs - NowUs()));
  FirstBlock awaited = FirstBlock::Awaited;
  return !firstBlock_.compare_exchange_strong(awaited, FirstBlock::Refused) && awaited == FirstBlock::Taken;
}

bool OutputFeed::TakeFirstBlock() {
  if (firstBlock_.load(std::memory_order_relaxed) == FirstBlock::Taken) return true;
  FirstBlock awaited = FirstBlock::Awaited;
  if (!firstBlock_.compare_exchange_strong(awaited, FirstBlock::Taken)) return awaited == FirstBlock::Taken;
  std::lock_guard<std::mutex> g(firstBlockLock_);
  firstBlockTaken_.notify_all();
  return true;
}

void OutputFeed::StartPacing() {
  pacer_ = std::make_unique<OutputPacer>(mixer_->SampleRate(), OutputPacer::kMaxLateUs, OutputPacer::kSlackUs);
}

void OutputFeed::Callback(void* user, Uint8* stream, int len) {
  static_cast<OutputFeed*>(user)->FillBlock(reinterpret_cast<int16_t*>(stream), len / 4);
}

void OutputFeed::FillBlock(int16_t* block, int frames) {
  lastBlockUs_ = NowUs();
  // Let go, refused, or lost: the voices belong to the next output.
  if (released_ || !TakeFirstBlock() || TellIfLost()) {
    std::memset(block, 0, size_t(frames) * 4);
    return;
  }
  // With nothing to play the device's thread sleeps here instead of mixing
  // silence every block; the next Play wakes it, and its block goes out at once.
  const bool waited = idleWait_ && mixer_->WaitWhileSilent(released_);
  if (waited) blocksSinceStart_ = 0;
  if (released_) {
    std::memset(block, 0, size_t(frames) * 4);
    return;
  }
  if (pacer_) Pace(waited, frames);
  // Let go while it waited for the block's time: a device took the voices over.
  if (released_) {
    std::memset(block, 0, size_t(frames) * 4);
    return;
  }
  // A block that takes long to mix (a synthesiser loading its sounds) is no stall.
  lastBlockUs_ = NowUs();
  mixing_ = true;
  mixer_->Mix(block, frames, NowUs());
  mixing_ = false;
  lastBlockUs_ = NowUs();
  ++blocksSinceStart_;
}

bool OutputFeed::TellIfLost() {
  // A lost device may still call for blocks, and they go nowhere: the keeper
  // is told and moves the output on.
  if (!id_ || SDL_GetAudioDeviceStatus(id_) != SDL_AUDIO_STOPPED) return false;
  if (!lost_.exchange(true) && onLost_) onLost_();
  return true;
}

void OutputFeed::Pace(bool waited, int frames) {
  const uint64_t plays = mixer_->PlayCount();
  if (waited) pacer_->Restart();
  else if (plays != playCount_) pacer_->StartAgainIfBehind(NowUs());
  playCount_ = plays;
  const int64_t wait = pacer_->WaitUs(NowUs(), frames);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
}

// ---- SdlOutput ----

SdlOutput::SdlOutput(OutputKind kind, int blockFrames, int rate) : kind_(kind), blockFrames_(blockFrames) {
  if (rate > 0) mixer_ = std::make_shared<Mixer>(rate);
}

SdlOutput::~SdlOutput() { Close(); }

bool SdlOutput::OpenDevice(int rate) {
  SDL_AudioSpec want{}, have{};
  want.freq = mixer_ ? mixer_->SampleRate() : rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = Uint16(BlockFrames());
  auto feed = std::make_unique<OutputFeed>(kind_, onLost_);
  if (!feed->Open(want, have, mixer_ ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE)) return false;
  // The mixer is made once the device's rate is known.
  if (!mixer_) {
    mixer_ = std::make_shared<Mixer>(have.freq);
    blockFrames_ = have.samples;
  }
  TakeFeed();
  mixer_->Reopened(NowUs());
  feed->SetMixer(mixer_);
  feed_ = std::move(feed);
  return true;
}

std::unique_ptr<OutputFeed> SdlOutput::MoveOnFromLostDevice() {
  std::unique_ptr<OutputFeed> left = TakeFeed();
  mixer_->TakeBackUnheard(NowUs());
  PlayUnheard();  // nothing left to hand back
  return left;
}

std::unique_ptr<OutputFeed> SdlOutput::PlayUnheard() {
  if (Unheard()) return nullptr;
  std::unique_ptr<OutputFeed> left = TakeFeed();
  mixer_->Reopened(NowUs());
  feed_ = std::make_unique<OutputFeed>(kind_, onLost_);
  feed_->SetMixer(mixer_);
  feed_->RunUnheard(BlockFrames());
  return left;
}

std::unique_ptr<OutputFeed> SdlOutput::TakeFeed() {
  if (feed_) feed_->Release();
  return std::move(feed_);
}

int64_t SdlOutput::StallDueUs(int64_t nowUs, int64_t sinceUs, int64_t stallUs) const {
  if (!OnDevice() || !Sounding()) return INT64_MAX;
  // A server may ask for a new stream's first blocks at once and for the next
  // only when its sink, idle until then, has rendered what it holds.
  if (feed_->BlocksSinceStart() < kSteadyBlocks) stallUs *= 3;
  if (feed_->Mixing()) return nowUs + stallUs;
  return std::max(sinceUs, feed_->LastBlockUs()) + stallUs;
}

}  // namespace tlb
