#include "platform/backend/sdl/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tlb {

namespace {

// What the handler touches: only what is safe in a signal handler.
std::atomic<bool> requested{false};
int wakeRead = -1, wakeWrite = -1;
struct sigaction before[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

void OnEndSignal(int) {
  const int saved = errno;
  requested = true;
  if (wakeWrite >= 0) {
    const char byte = 1;
    // A full pipe is readable already.
    [[maybe_unused]] ssize_t n = write(wakeWrite, &byte, 1);
  }
  errno = saved;
}

}  // namespace

EndSignals::EndSignals() {
  static_assert(std::atomic<bool>::is_always_lock_free);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead = ends[0];
    wakeWrite = ends[1];
  }
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &before[i]);
}

EndSignals::~EndSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &before[i], nullptr);
  if (wakeRead >= 0) close(wakeRead);
  if (wakeWrite >= 0) close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

int EndSignals::WakeFd() const { return wakeRead; }

bool EndSignals::Take() {
  if (!requested.load()) return false;
  // Emptied first: a signal that comes meanwhile is taken now or wakes the next wait.
  char bytes[64];
  while (wakeRead >= 0 && read(wakeRead, bytes, sizeof bytes) > 0) {
  }
  return requested.exchange(false);
}

}  // namespace tlb
