#pragma once
// A private sound server with a null sink, for tests and benchmarks that play
// through the real SDL output: its own runtime folder, socket, cookie and
// client configuration, so that nothing is shared with a desktop's own server
// and no client ever starts one by itself. Its sockets lie in a short folder
// under /tmp, as a socket's path holds 107 characters at most wherever the
// project is checked out; its log, home and state in a folder of the caller's.
// Beside it: sink_queries.h asks it about its sink and streams,
// monitor_recorder.h and stream_recorder.h record what it plays.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace tlb::testing {

// The environment a client of the private server needs, as NAME=VALUE.
struct PulseEnv {
  std::vector<std::string> vars;
  // Sets every variable in this process (before SDL starts, so that it sees them).
  void Apply() const;
  // The variables as a prefix of a shell command ("env 'A=b' ... ").
  std::string ShellPrefix() const;
  // The value of one variable; empty when absent.
  std::string Get(const std::string& name) const;
};

class PulseDaemon {
 public:
  enum class Kind { PulseAudio, PipeWire };
  static constexpr const char* kSink = "tulimbo_null";

  // Starts the server in a new folder under `parent` (made when missing), its
  // sockets in a new folder under /tmp, and waits until it answers. On failure
  // Ready() is false and Why() says why. The sockets' folder is removed on
  // destruction, and by a watcher of its own when this process ends otherwise
  // (killed, or aborted by a sanitizer), which then also kills the server.
  explicit PulseDaemon(const std::string& parent, Kind kind = Kind::PulseAudio);
  ~PulseDaemon();
  PulseDaemon(const PulseDaemon&) = delete;
  PulseDaemon& operator=(const PulseDaemon&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Why() const { return why_; }
  // False when the server's programs are not installed here: the only failure
  // to start that a test may skip for.
  bool Installed() const { return installed_; }
  const PulseEnv& Env() const { return env_; }
  const std::string& Dir() const { return dir_; }
  const std::string& LogPath() const { return log_; }
  const std::string& Socket() const { return socket_; }
  // The processes that do the server's work (the daemon; under PipeWire its
  // three processes), for their processor time.
  std::vector<pid_t> ServerPids() const;
  // Stops the server (also done on destruction).
  void Stop();
  // Ends the server at once with `signal` (SIGTERM or SIGKILL), as a crash or
  // a shutdown would, and waits until it is gone; its folder stays.
  void Kill(int signal);
  // Starts it again in the same folder, on the same socket; false, said why, when it does not answer.
  bool Restart();

 private:
  bool StartPulseAudio();
  bool StartPipeWire();
  bool WaitUntilAnswering(int timeoutMs);
  // False, said why, when `path` is too long for a Unix socket.
  bool SocketFits(const std::string& path);
  // Starts the watcher that cleans up after this process if it ends without destructing.
  void WatchForOwnEnd();
  // Notes the server's process group for the watcher, or that none runs.
  void NoteServerGroup();

  Kind kind_;
  bool ready_ = false;
  bool installed_ = true;
  std::string why_;
  std::string dir_;
  std::string runtime_;  // the sockets' folder, the server's XDG_RUNTIME_DIR
  std::string log_;
  std::string socket_;
  PulseEnv env_;
  pid_t pid_ = -1;  // the daemon, or the session holding PipeWire's processes (a group of its own)
  pid_t watcher_ = -1;
  int watcherPipe_ = -1;  // its end closes when this process ends, however it ends
};

// A private server started under `parent`, its environment set in this process
// and its folder said on standard output. When it does not start, it says why
// on standard output, its folder is removed and Ready() is false.
std::unique_ptr<PulseDaemon> StartServer(const std::string& parent, PulseDaemon::Kind kind);
// What a test ends with when its server did not start: skipped (77) where no
// server is installed, failed where one is and still does not start.
inline int NotStartedExitCode(const PulseDaemon& daemon) { return daemon.Installed() ? 1 : 77; }

// Runs a shell command with the server's environment and returns what it printed
// (standard output); false when it could not be run or failed.
bool RunWithEnv(const PulseEnv& env, const std::string& command, std::string& output);

}  // namespace tlb::testing
