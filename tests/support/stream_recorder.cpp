/*
 * Runs parec in a child process to record one sink input's monitor stream from the private server
 * into a WAV file, then reads that file back as mono samples. Start forks the child, Stop
 * interrupts and reaps it, and Samples reads the file once Stop has run. The destructor calls
 * Stop.
 */
#include "tests/support/stream_recorder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

#include "platform/formats/wav_reader.h"
#include "tests/support/signal_measures.h"

namespace tlb::testing {

StreamRecorder::StreamRecorder(const PulseDaemon& daemon, int sinkInput, std::string wavPath)
    : daemon_(daemon), sinkInput_(sinkInput), wavPath_(std::move(wavPath)) {}

StreamRecorder::~StreamRecorder() { Stop(); }

bool StreamRecorder::Start(std::string& why) {
  std::string out;
  // Checking for parec before forking gives a readable reason instead of a child that silently
  // exits with 127.
  if (!RunWithEnv(daemon_.Env(), "command -v parec", out) || out.empty()) {
    why = "parec is not installed (Debian: pulseaudio-utils)";
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) {
    why = "cannot start a process";
    return false;
  }
  if (pid_ == 0) {
    // The child takes the daemon's environment so parec reaches the private server.
    daemon_.Env().Apply();
    // A long latency: the recorder must not hold the sink at a short one.
    const std::string stream = "--monitor-stream=" + std::to_string(sinkInput_);
    execlp("parec", "parec", stream.c_str(), "--format=s16le", "--rate=44100", "--channels=2",
           "--latency-msec=250", "--file-format=wav", wavPath_.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails; _exit skips the parent's copied destructors and exit handlers.
    _exit(127);
  }
  return true;
}

void StreamRecorder::Stop() {
  // A pid of -1 means never started or already stopped, so repeated calls and the destructor do
  // nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGINT);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::vector<float> StreamRecorder::Samples() const {
  try {
    const WaveData wave = LoadWavFile(wavPath_);
    // Unreadable or non-stereo files yield an empty vector, matching the header's contract.
    if (wave.channels != 2) return {};
    return StereoToMono(wave.samples.data(), size_t(wave.frames()));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace tlb::testing
