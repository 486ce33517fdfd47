#pragma once
// Keeps a device's outputs playing, on a thread of its own so that opening and
// closing never hold the program:
// - An output whose device is lost goes on unheard in real time, and its device
//   is opened again at once and then about once a second until it opens, or at
//   once when a sound is played on it: when a sound server comes back, the
//   music and the recordings go on where they are, and the heard position with
//   them. A device is lost when SDL says so, or when it has asked for no block
//   for much longer than a block lasts while it has something to play (a
//   driver that asks only when its server does never reports a server gone).
// - On a sound server, the output for quick sounds is opened by the first sound
//   played on it and closed once nothing has sounded on it for
//   kSoundOutputQuietCloseUs, so that the server wakes at its short latency
//   only while such sounds play. The sink runs at the latency of the shortest
//   stream open on it, so the heard positions of both outputs follow.
// - A device closes apart, on a thread of its own: SDL's close waits for the
//   device's thread, which sleeps up to two blocks, or for ever on a frozen
//   server. A sound played meanwhile opens the next device at once.
// While nothing plays and every output is on its device, the thread sleeps
// until something is played.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_output.h"

namespace tlb {

// Keeps `thing` for the rest of the process, never freed: an SDL thread stuck
// in a frozen server may still touch it.
void GiveUp(std::shared_ptr<void> thing);
// True once anything was given up: SDL's audio must then not be quit, as
// quitting waits for the stuck thread.
bool AudioGivenUp();

// Closes SDL devices on threads of their own.
class DeviceCloser {
 public:
  DeviceCloser();
  ~DeviceCloser();
  // Closes what `feed` opened, apart; an unheard feed stops at once.
  void Close(std::unique_ptr<OutputFeed> feed);
  // Waits until every device closed, up to `deadlineUs` (NowUs's clock); a
  // device that has not closed by then is given up. False when one was.
  bool Finish(int64_t deadlineUs);

 private:
  struct State;
  struct Closing {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinClosed();
  std::shared_ptr<State> state_;
  std::vector<Closing> closing_;
  int givenUp_ = 0;
};

class OutputKeeper : public std::enable_shared_from_this<OutputKeeper> {
 public:
  // On a sound server the quick output's block is `quickBlockFrames`. A
  // device it opens is held `holdFirstStartUs` before it starts, on the first
  // try (see SdlAudioOptions). The keeper runs once given its outputs (Keep).
  explicit OutputKeeper(int quickBlockFrames = 0, int64_t holdFirstStartUs = 0);
  ~OutputKeeper();
  OutputKeeper(const OutputKeeper&) = delete;
  OutputKeeper& operator=(const OutputKeeper&) = delete;

  // What an output of this keeper's calls when SDL reports its device gone;
  // given to the output before it opens. It does nothing once the keeper is gone.
  std::function<void()> LossHandler();
  // Starts keeping `lasting`, the outputs that stay open (opened, and started
  // after this), and `quick`, when given, the sound server's output for quick
  // sounds, closed until a sound wants it.
  void Keep(std::vector<SdlOutput*> lasting, SdlOutput* quick);

  // A voice started playing on `output`: the quick output opens if it is
  // closed, an output playing unheard tries its device again at once, and the
  // device is watched for a stall while it plays.
  void Played(SdlOutput* output);
  bool QuickOpenOnDevice();

  // Stops the thread, waiting up to `stopDeadlineUs`, then closes every
  // output's device, waiting up to `closeDeadlineUs`. False when the thread
  // did not stop (it is stuck opening or closing a device): it is then left
  // to itself, and the keeper and its outputs must be given up, not freed.
  bool Finish(int64_t stopDeadlineUs, int64_t closeDeadlineUs);

 private:
  std::vector<SdlOutput*> Outputs() const;
  void Wake();
  void Run();
  // What a pass does about the quick output, settled under the lock: open it
  // (a sound wants it), close it (quiet long enough), or when to look again.
  struct QuickPlan {
    bool open = false;
    bool close = false;
    int64_t closeAtUs = INT64_MAX;
  };
  QuickPlan PlanQuick();
  // When the first output playing on its device would be stalled.
  int64_t StallDueUs() const;
  // Moves the outputs whose device was lost or stalled to play unheard; true when any moved.
  bool MoveLostOutputsOn(int64_t nowUs, int64_t watchSinceUs);
  // Tries the device of every output playing unheard again (the quick output
  // unless it closes); true when it tried any.
  bool RetryUnheard(bool quickCloses);
  // Opens an output's device again, or plays it unheard (saying why once).
  // For the sound that opens the quick output, a device that does not ask for
  // its first block in time is let go and another opened (see kFirstBlockUs);
  // not after a loss, as a server just back may well be that slow.
  void Reopen(SdlOutput& output, bool forSound = false);
  void UpdateServerLatencies();
  bool AnyUnheard() const;
  bool AnySoundingOnDevice() const;

  std::vector<SdlOutput*> lasting_;
  SdlOutput* quick_ = nullptr;
  int quickBlockFrames_;
  int64_t holdFirstStartUs_;
  DeviceCloser closer_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool ending_ = false;
  bool stopped_ = false;  // the thread has returned
  bool woken_ = false;
  bool quickWanted_ = false;
  bool quickOpen_ = false;
  bool quickOnDevice_ = false;
  bool retryWanted_ = false;
  bool anyUnheard_ = false;
  bool watching_ = false;       // a device is watched for a stall: something plays on it
  int64_t watchSinceUs_ = 0;    // since when
  std::thread thread_;
};

}  // namespace tlb
