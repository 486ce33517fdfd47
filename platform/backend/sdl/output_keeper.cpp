#include "platform/backend/sdl/output_keeper.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/backend/sdl/sdl_audio.h"
#include "platform/core/say_once.h"

namespace tlb {

namespace {

// A lost device is tried again about once a second.
constexpr int64_t kRetryUs = 1'000'000;
// A device that asks for no block for this long, or four of its blocks if
// longer, while it has something to play, is lost: a server asks for a block
// at least every one, and a busy machine may hold it a few hundred
// milliseconds (a new stream waits longer: see SdlOutput::Stalled). The
// keeper looks when a stall would be due, about once a second while
// something plays.
constexpr int64_t kStallUs = 1'000'000;

// A device asks for its first block as soon as it is started; behind SDL's
// block of silence it asks only once the server has played some of that. A
// device that does not ask in time is let go and another opened, up to three
// in all; but only where the block is longer than another try takes (the wait
// and an opening), or the try would cost more than the silence.
constexpr int64_t kFirstBlockUs = 10'000;
constexpr int64_t kAnotherTryUs = 30'000;
constexpr int kOpenAttempts = 3;

int64_t StallUs(const SdlOutput& output) { return std::max(kStallUs, 4 * output.BlockUs()); }

std::mutex givenUpLock;
std::atomic<bool> givenUp{false};

// What was said on standard error, each once in a program's life.
SayOnce lostSaid, backSaid, openFailSaid;

}  // namespace

void GiveUp(std::shared_ptr<void> thing) {
  // Never freed, and reachable for as long as the process lives.
  static auto* kept = new std::vector<std::shared_ptr<void>>;
  std::lock_guard<std::mutex> g(givenUpLock);
  if (thing) kept->push_back(std::move(thing));
  givenUp = true;
}

bool AudioGivenUp() { return givenUp; }

// ---- DeviceCloser ----

struct DeviceCloser::State {
  std::mutex lock;
  std::condition_variable closed;
  int closing = 0;
};

DeviceCloser::DeviceCloser() : state_(std::make_shared<State>()) {}

DeviceCloser::~DeviceCloser() { Finish(NowUs() + kRetryUs); }

void DeviceCloser::Close(std::unique_ptr<OutputFeed> feed) {
  JoinClosed();
  if (!feed) return;
  if (!feed->OnDevice()) return;  // an unheard feed stops as it goes
  {
    std::lock_guard<std::mutex> g(state_->lock);
    ++state_->closing;
  }
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The thread owns the feed: given up, it frees it should it ever return.
  closing_.push_back({std::thread([state = state_, done, feed = feed.release()] {
                        delete feed;
                        // What SDL keeps for a thread it did not start (its last error, for one).
                        SDL_TLSCleanup();
                        std::lock_guard<std::mutex> g(state->lock);
                        --state->closing;
                        *done = true;
                        state->closed.notify_all();
                      }),
                      done});
}

void DeviceCloser::JoinClosed() {
  for (auto it = closing_.begin(); it != closing_.end();) {
    if (!*it->done) {
      ++it;
      continue;
    }
    it->thread.join();
    it = closing_.erase(it);
  }
}

bool DeviceCloser::Finish(int64_t deadlineUs) {
  {
    // Those given up before are waited for no more.
    std::unique_lock<std::mutex> g(state_->lock);
    while (state_->closing > givenUp_ && NowUs() < deadlineUs)
      state_->closed.wait_for(g, std::chrono::microseconds(std::max<int64_t>(1, deadlineUs - NowUs())));
  }
  JoinClosed();
  if (closing_.empty()) return true;
  for (Closing& c : closing_) c.thread.detach();
  givenUp_ += int(closing_.size());
  closing_.clear();
  GiveUp(nullptr);
  return false;
}

// ---- OutputKeeper ----

OutputKeeper::OutputKeeper(int quickBlockFrames, int64_t holdFirstStartUs)
    : quickBlockFrames_(quickBlockFrames), holdFirstStartUs_(holdFirstStartUs) {}

OutputKeeper::~OutputKeeper() {
  if (thread_.joinable()) Finish(NowUs() + kRetryUs, NowUs() + 2 * kRetryUs);
}

std::function<void()> OutputKeeper::LossHandler() {
  return [keeper = weak_from_this()] {
    if (auto k = keeper.lock()) k->Wake();
  };
}

void OutputKeeper::Keep(std::vector<SdlOutput*> lasting, SdlOutput* quick) {
  lasting_ = std::move(lasting);
  quick_ = quick;
  if (quick_) UpdateServerLatencies();
  thread_ = std::thread([this] {
    Run();
    SDL_TLSCleanup();
    std::lock_guard<std::mutex> g(lock_);
    stopped_ = true;
    wake_.notify_all();
  });
}

bool OutputKeeper::Finish(int64_t stopDeadlineUs, int64_t closeDeadlineUs) {
  {
    std::unique_lock<std::mutex> g(lock_);
    ending_ = true;
    wake_.notify_all();
    while (!stopped_ && thread_.joinable() && NowUs() < stopDeadlineUs)
      wake_.wait_for(g, std::chrono::microseconds(std::max<int64_t>(1, stopDeadlineUs - NowUs())));
    if (!stopped_ && thread_.joinable()) {
      thread_.detach();
      GiveUp(nullptr);
      return false;
    }
  }
  if (thread_.joinable()) thread_.join();
  for (SdlOutput* output : Outputs()) closer_.Close(output->TakeFeed());
  closer_.Finish(closeDeadlineUs);
  return true;
}

void OutputKeeper::Played(SdlOutput* output) {
  {
    std::lock_guard<std::mutex> g(lock_);
    bool wake = false;
    if (output == quick_ && !quickOpen_) wake = quickWanted_ = true;
    if (anyUnheard_) wake = retryWanted_ = true;
    if (!watching_) {
      watching_ = wake = true;
      watchSinceUs_ = NowUs();
    }
    if (!wake) return;
  }
  wake_.notify_all();
}

bool OutputKeeper::QuickOpenOnDevice() {
  std::lock_guard<std::mutex> g(lock_);
  return quickOpen_ && quickOnDevice_;
}

std::vector<SdlOutput*> OutputKeeper::Outputs() const {
  std::vector<SdlOutput*> all = lasting_;
  if (quick_) all.push_back(quick_);
  return all;
}

void OutputKeeper::Wake() {
  {
    std::lock_guard<std::mutex> g(lock_);
    woken_ = true;
  }
  wake_.notify_all();
}

void OutputKeeper::UpdateServerLatencies() {
  // The sink runs at the latency of the shortest stream open on it.
  SdlOutput& longOutput = *lasting_.front();
  const int rate = quick_->mixer().SampleRate();
  const bool quickOnDevice = quick_->OnDevice();
  const int64_t sink = ServerSinkFrames(quickOnDevice ? quickBlockFrames_ : longOutput.BlockFrames(), rate);
  longOutput.mixer().SetLatencyFrames(ServerLatencyFrames(longOutput.BlockFrames(), sink, rate));
  quick_->mixer().SetLatencyFrames(quickOnDevice ? ServerLatencyFrames(quickBlockFrames_, sink, rate) : 0);
}

bool OutputKeeper::AnyUnheard() const {
  for (SdlOutput* output : Outputs())
    if (output->Unheard()) return true;
  return false;
}

bool OutputKeeper::AnySoundingOnDevice() const {
  for (SdlOutput* output : Outputs())
    if (output->OnDevice() && output->Sounding()) return true;
  return false;
}

bool OutputKeeper::MoveLostOutputsOn(int64_t nowUs, int64_t watchSinceUs) {
  bool moved = false;
  for (SdlOutput* output : Outputs()) {
    if (!output->TakeLost() && !output->Stalled(nowUs, watchSinceUs, StallUs(*output))) continue;
    lostSaid("The sound output was lost: the program goes on without sound and opens it again as soon as it can.\n");
    closer_.Close(output->MoveOnFromLostDevice());
    moved = true;
  }
  return moved;
}

bool OutputKeeper::RetryUnheard(bool quickCloses) {
  bool tried = false;
  for (SdlOutput* output : Outputs()) {
    if (!output->Unheard() || (output == quick_ && quickCloses)) continue;
    Reopen(*output);
    tried = true;
  }
  return tried;
}

void OutputKeeper::Reopen(SdlOutput& output, bool forSound) {
  for (int attempt = 1;; ++attempt) {
    if (!output.OpenDevice()) {
      if (!output.Unheard()) {
        openFailSaid("The sound output could not be opened again (%s): sounds are not heard until it opens.\n",
                     SDL_GetError());
        closer_.Close(output.PlayUnheard());
      }
      return;
    }
    if (attempt == 1 && holdFirstStartUs_ > 0) std::this_thread::sleep_for(std::chrono::microseconds(holdFirstStartUs_));
    output.Start();
    // A device whose first block waits behind SDL's block of silence is
    // opened again: the sound a child just asked for would start late.
    if (!forSound || output.BlockUs() <= kAnotherTryUs || attempt == kOpenAttempts ||
        output.FirstBlockWithin(kFirstBlockUs))
      break;
    closer_.Close(output.TakeFeed());
  }
  if (lostSaid.Said()) backSaid("The sound output is back.\n");
}

OutputKeeper::QuickPlan OutputKeeper::PlanQuick() {
  QuickPlan plan;
  if (!quick_) return plan;
  plan.open = std::exchange(quickWanted_, false) && !quickOpen_;
  if (!quickOpen_) return plan;
  const int64_t quietSince = quick_->mixer().QuietSinceUs();
  if (quick_->mixer().HoldIfQuiet(kSoundOutputQuietCloseUs, NowUs())) {
    plan.close = true;
    quickOpen_ = false;
  } else {
    plan.closeAtUs = (quietSince < 0 ? NowUs() : quietSince) + kSoundOutputQuietCloseUs;
  }
  return plan;
}

int64_t OutputKeeper::StallDueUs() const {
  int64_t due = INT64_MAX;
  for (SdlOutput* output : Outputs()) due = std::min(due, output->StallDueUs(NowUs(), watchSinceUs_, StallUs(*output)));
  return due;
}

void OutputKeeper::Run() {
  int64_t retryAtUs = INT64_MAX;
  std::unique_lock<std::mutex> g(lock_);
  while (!ending_) {
    woken_ = false;
    // Whether the quick output opens or closes is settled under the lock, so
    // that a sound played while it closes asks for it again.
    const QuickPlan quick = PlanQuick();
    const bool retryNow = std::exchange(retryWanted_, false);
    const int64_t watchSinceUs = watchSinceUs_;
    g.unlock();
    bool changed = quick.open || quick.close;
    // A lost output is tried again at once: the server may be back already.
    if (MoveLostOutputsOn(NowUs(), watchSinceUs)) {
      changed = true;
      retryAtUs = NowUs();
    }
    if (retryNow || NowUs() >= retryAtUs) {
      changed = RetryUnheard(quick.close) || changed;
      retryAtUs = NowUs() + kRetryUs;
    }
    if (quick.open) Reopen(*quick_, /*forSound=*/true);
    if (quick.close) closer_.Close(quick_->TakeFeed());
    if (changed && quick_) UpdateServerLatencies();
    g.lock();
    if (quick.open) quickOpen_ = true;
    quickOnDevice_ = quick_ && quick_->OnDevice();
    anyUnheard_ = AnyUnheard();
    if (!anyUnheard_) retryAtUs = INT64_MAX;
    // Looked at under the lock, so that a sound played meanwhile is seen here or
    // in Played.
    const bool sounding = AnySoundingOnDevice();
    if (sounding && !watching_) watchSinceUs_ = NowUs();
    watching_ = sounding;
    // Anything that changed is looked at again at once (when to close, what to retry).
    if (changed || woken_ || quickWanted_ || retryWanted_) continue;
    // Sleeps until the next retry, close or stall due; with every output on
    // its device and nothing playing, until woken.
    const int64_t untilUs = std::min({quick.closeAtUs, retryAtUs, StallDueUs()});
    if (untilUs == INT64_MAX) wake_.wait(g);
    else wake_.wait_for(g, std::chrono::microseconds(std::max<int64_t>(0, untilUs - NowUs())));
  }
}

}  // namespace tlb
