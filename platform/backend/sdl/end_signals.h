#pragma once
// SIGINT and SIGTERM ask the program to end, as closing its window does. Such a
// signal may land on any of the process's threads (the sound library's among
// them) while the program's thread sleeps on the display's connection for up
// to a second: the handler also makes a pipe readable, which that sleep
// watches, so that the program wakes at once.
namespace tlb {

class EndSignals {
 public:
  // Handles both signals until destroyed, when the handlers before come back.
  // One at a time in a process.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Readable from a signal until Take; -1 when no pipe could be made (the
  // program then notices the signal after its sleep).
  int WakeFd() const;
  // True once after each signal (several at once count once).
  bool Take();
};

}  // namespace tlb
