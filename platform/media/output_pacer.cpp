/*
 * Counts the frames handed since a schedule's start to tell when each block is due, and starts the
 * schedule again when it has not started or runs late.
 */
#include "platform/media/output_pacer.h"

namespace tlb {

OutputPacer::OutputPacer(int rate, int64_t maxLateUs, int64_t slackUs)
    : rate_(rate > 0 ? rate : 1), maxLateUs_(maxLateUs), slackUs_(slackUs) {}

// Multiplying before dividing avoids rounding each frame: 441 frames at 44100 give 10,000 us.
int64_t OutputPacer::NextDueUs() const { return startUs_ + framesHanded_ * 1'000'000 / rate_; }

int64_t OutputPacer::BlockDue(int64_t nowUs, int frames) {
  int64_t due = NextDueUs();
  if (!started_ || nowUs - due > maxLateUs_) {
    started_ = true;
    startUs_ = nowUs;
    framesHanded_ = 0;
    due = nowUs;
  }
  framesHanded_ += frames;
  return due;
}

void OutputPacer::StartAgainIfBehind(int64_t nowUs) {
  if (started_ && nowUs - NextDueUs() > slackUs_) started_ = false;
}

int64_t OutputPacer::WaitUs(int64_t nowUs, int frames) {
  int64_t wait = BlockDue(nowUs, frames) - nowUs;
  return wait > slackUs_ ? wait : 0;
}

}  // namespace tlb
