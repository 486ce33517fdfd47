#pragma once
// A line said on standard error once in the program's life, however often its
// cause comes back (a settings file that cannot be saved, a lost sound output):
// the user learns of it, and the error output does not fill up with it.
#include <atomic>

namespace tlb {

class SayOnce {
 public:
  // Prints the line (printf's format) the first time only; true when it printed.
  bool operator()(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool Said() const { return said_.load(); }

 private:
  std::atomic<bool> said_{false};
};

}  // namespace tlb
