#include "tests/support/pulse_daemon.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/monotonic_clock.h"

namespace tlb::testing {

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool OnPath(const char* program) {
  std::string out;
  return RunWithEnv({}, std::string("command -v ") + program, out) && !out.empty();
}

std::string Tail(const std::string& path, size_t lines) {
  std::ifstream in(path);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::string out;
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += "  " + all[i] + "\n";
  return out;
}

// Runs `argv` as a child in a process group of its own, with `env` added to this
// process's environment less `unset`, its output going to `log`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::vector<std::string>& unset, const std::string& log) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);
  for (const std::string& name : unset) unsetenv(name.c_str());
  for (const std::string& var : env) {
    size_t eq = var.find('=');
    setenv(var.substr(0, eq).c_str(), var.substr(eq + 1).c_str(), 1);
  }
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
  }
  int null = open("/dev/null", O_RDONLY);
  if (null >= 0) dup2(null, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  std::fprintf(stderr, "cannot run %s\n", args[0]);
  _exit(127);
}

}  // namespace

void PulseEnv::Apply() const {
  for (const std::string& var : vars) {
    size_t eq = var.find('=');
    setenv(var.substr(0, eq).c_str(), var.substr(eq + 1).c_str(), 1);
  }
}

std::string PulseEnv::ShellPrefix() const {
  if (vars.empty()) return "";
  std::string out = "env";
  for (const std::string& var : vars) out += " " + Quote(var);
  return out + " ";
}

std::string PulseEnv::Get(const std::string& name) const {
  for (const std::string& var : vars)
    if (var.compare(0, name.size() + 1, name + "=") == 0) return var.substr(name.size() + 1);
  return "";
}

std::unique_ptr<PulseDaemon> StartServer(const std::string& parent, PulseDaemon::Kind kind) {
  const char* name = kind == PulseDaemon::Kind::PipeWire ? "PipeWire" : "PulseAudio";
  auto daemon = std::make_unique<PulseDaemon>(parent, kind);
  if (!daemon->Ready()) {
    std::printf("no %s server of its own can be started here: %s\n", name, daemon->Why().c_str());
    std::error_code ec;
    if (!daemon->Dir().empty()) fs::remove_all(daemon->Dir(), ec);
    return daemon;
  }
  daemon->Env().Apply();
  std::printf("a %s server of its own in %s\n", name, daemon->Dir().c_str());
  return daemon;
}

bool RunWithEnv(const PulseEnv& env, const std::string& command, std::string& output) {
  output.clear();
  const std::string line = "LC_ALL=C " + env.ShellPrefix() + "sh -c " + Quote(command) + " 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PulseDaemon::PulseDaemon(const std::string& parent, Kind kind) : kind_(kind) {
  std::error_code ec;
  fs::create_directories(parent, ec);
  const char* name = kind == Kind::PulseAudio ? "pulse-XXXXXX" : "pipewire-XXXXXX";
  std::string pattern = (fs::absolute(parent) / name).string();
  if (!mkdtemp(pattern.data())) {
    why_ = "cannot make a folder under " + parent;
    return;
  }
  dir_ = pattern;
  chmod(dir_.c_str(), 0700);
  // Not under TMPDIR either, which may lie as deep as the checkout.
  std::string runtime = "/tmp/tlb-pulse-XXXXXX";
  if (!mkdtemp(runtime.data())) {
    why_ = "cannot make a folder under /tmp";
    return;
  }
  runtime_ = runtime;
  WatchForOwnEnd();
  fs::create_directories(dir_ + "/home", ec);
  fs::create_directories(dir_ + "/state", ec);
  log_ = dir_ + "/server.log";
  // No client may start a server of its own, whatever the desktop's configuration says.
  std::ofstream(dir_ + "/client.conf") << "autospawn = no\n";
  ready_ = kind == Kind::PulseAudio ? StartPulseAudio() : StartPipeWire();
  if (!ready_) Stop();
}

PulseDaemon::~PulseDaemon() {
  Stop();
  std::error_code ec;
  if (!runtime_.empty()) fs::remove_all(runtime_, ec);
  if (watcherPipe_ >= 0) close(watcherPipe_);
  if (watcher_ > 0) waitpid(watcher_, nullptr, 0);
}

void PulseDaemon::WatchForOwnEnd() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  // The watcher reads until the pipe closes, which happens when this process
  // ends; by then a destructor has removed the folder, or nothing has.
  const std::string script =
      "cat >/dev/null; group=$(cat \"$1/server-group\" 2>/dev/null); "
      "if [ -n \"$group\" ]; then kill -KILL \"-$group\"; fi; rm -rf -- \"$1\"";
  const pid_t pid = fork();
  if (pid == 0) {
    // A session of its own, so that what kills this process's group leaves it.
    setsid();
    dup2(ends[0], 0);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execl("/bin/sh", "sh", "-c", script.c_str(), "sh", runtime_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[0]);
  if (pid < 0) {
    close(ends[1]);
    return;
  }
  watcher_ = pid;
  watcherPipe_ = ends[1];
}

void PulseDaemon::NoteServerGroup() {
  const std::string file = runtime_ + "/server-group";
  if (pid_ > 0) std::ofstream(file) << pid_ << "\n";
  else std::remove(file.c_str());
}

bool PulseDaemon::SocketFits(const std::string& path) {
  constexpr size_t kMost = sizeof(sockaddr_un::sun_path) - 1;
  if (path.size() <= kMost) return true;
  why_ = "the server's socket " + path + " would be " + std::to_string(path.size()) +
         " characters long, more than the " + std::to_string(kMost) + " a Unix socket's path holds";
  return false;
}

bool PulseDaemon::StartPulseAudio() {
  if (!OnPath("pulseaudio") || !OnPath("pactl")) {
    why_ = "pulseaudio or pactl is not installed (Debian: pulseaudio, pulseaudio-utils)";
    installed_ = false;
    return false;
  }
  socket_ = runtime_ + "/native";
  if (!SocketFits(socket_)) return false;
  env_.vars = {"PULSE_SERVER=unix:" + socket_, "PULSE_CLIENTCONFIG=" + dir_ + "/client.conf",
               "PULSE_COOKIE=" + dir_ + "/cookie", "PULSE_RUNTIME_PATH=" + runtime_, "SDL_AUDIODRIVER=pulseaudio"};
  // The daemon's own folders; no session bus and no display, so that it announces
  // itself nowhere a desktop's clients would look.
  const std::vector<std::string> daemonEnv = {
      "HOME=" + dir_ + "/home",           "XDG_RUNTIME_DIR=" + runtime_,
      "PULSE_RUNTIME_PATH=" + runtime_,   "PULSE_STATE_PATH=" + dir_ + "/state",
      "PULSE_COOKIE=" + dir_ + "/cookie", "PULSE_CLIENTCONFIG=" + dir_ + "/client.conf",
      "XDG_CONFIG_HOME=" + dir_ + "/home/.config", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime_ + "/no-bus"};
  // The server's threads run at a raised priority, as a desktop's server's do,
  // where the user may raise it (root, or a desktop's real-time service).
  // Without it, a busy machine's other processes hold the server back and it
  // inserts silence into the streams it mixes. Its sink's thread is not made real-time, though a desktop's may be:
  // that moves when the null sink renders, and with it the monitor's time line
  // the tests read the heard position from, by some 25 ms.
  const std::vector<std::string> argv = {"pulseaudio",
                                         "-n",
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--use-pid-file=no",
                                         "--system=no",
                                         "--realtime=no",
                                         "--high-priority=yes",
                                         "--disallow-exit=yes",
                                         "--log-level=info",
                                         "-L",
                                         std::string("module-null-sink sink_name=") + kSink + " rate=44100 channels=2",
                                         "-L",
                                         "module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
  pid_ = Spawn(argv, daemonEnv, {"DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER"}, log_);
  if (pid_ < 0) {
    why_ = "cannot start a process";
    return false;
  }
  NoteServerGroup();
  return WaitUntilAnswering(10000);
}

bool PulseDaemon::StartPipeWire() {
  for (const char* p : {"pipewire", "wireplumber", "pipewire-pulse", "dbus-run-session", "pactl"}) {
    if (!OnPath(p)) {
      why_ = std::string(p) + " is not installed";
      installed_ = false;
      return false;
    }
  }
  socket_ = runtime_ + "/pulse/native";
  if (!SocketFits(socket_)) return false;
  env_.vars = {"PULSE_SERVER=unix:" + socket_,       "PULSE_CLIENTCONFIG=" + dir_ + "/client.conf",
               "PULSE_COOKIE=" + dir_ + "/cookie",     "PULSE_RUNTIME_PATH=" + runtime_ + "/pulse",
               "PIPEWIRE_RUNTIME_DIR=" + runtime_,    "SDL_AUDIODRIVER=pipewire"};
  const std::vector<std::string> serverEnv = {
      "HOME=" + dir_ + "/home", "XDG_RUNTIME_DIR=" + runtime_, "PIPEWIRE_RUNTIME_DIR=" + runtime_,
      "PULSE_RUNTIME_PATH=" + runtime_ + "/pulse", "XDG_CONFIG_HOME=" + dir_ + "/home/.config",
      "XDG_STATE_HOME=" + dir_ + "/state", "XDG_DATA_HOME=" + dir_ + "/home/.local/share"};
  // A session bus of its own for the session manager, its socket in the
  // server's runtime folder (a session bus's own lies in /tmp, where a server
  // killed leaves it behind); each process's id goes to a file.
  const std::string busConfig = dir_ + "/session-bus.conf";
  std::ofstream(busConfig) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" << runtime_ << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
  const std::string script = "pipewire & echo $! > " + Quote(dir_ + "/pids") +
                             "; sleep 0.5; wireplumber & echo $! >> " + Quote(dir_ + "/pids") +
                             "; pipewire-pulse & echo $! >> " + Quote(dir_ + "/pids") + "; wait";
  pid_ = Spawn({"dbus-run-session", "--config-file=" + busConfig, "--", "sh", "-c", script}, serverEnv,
               {"DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS"}, log_);
  if (pid_ < 0) {
    why_ = "cannot start a process";
    return false;
  }
  NoteServerGroup();
  if (!WaitUntilAnswering(15000)) return false;
  // The server may answer before it can make a sink (seen once in some forty starts).
  std::string out;
  auto within5s = [&](const std::string& command) {
    const int64_t until = MonotonicUs() + 5'000'000;
    while (!RunWithEnv(env_, command, out)) {
      if (MonotonicUs() >= until) return false;
      SleepMs(100);
    }
    return true;
  };
  if (!within5s(std::string("pactl load-module module-null-sink sink_name=") + kSink + " rate=44100 channels=2") ||
      !within5s(std::string("pactl set-default-sink ") + kSink)) {
    why_ = "the null sink cannot be made; the server's log " + log_ + ":\n" + Tail(log_, 20);
    return false;
  }
  return true;
}

bool PulseDaemon::WaitUntilAnswering(int timeoutMs) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out;
  while (std::chrono::steady_clock::now() < limit) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      NoteServerGroup();
      why_ = "the server ended at once; its log " + log_ + ":\n" + Tail(log_, 20);
      return false;
    }
    if (RunWithEnv(env_, "pactl info", out)) return true;
    SleepMs(50);
  }
  why_ = "the server does not answer within " + std::to_string(timeoutMs / 1000) + " s; its log " + log_ + ":\n" +
         Tail(log_, 20);
  return false;
}

std::vector<pid_t> PulseDaemon::ServerPids() const {
  if (pid_ < 0) return {};
  if (kind_ == Kind::PulseAudio) return {pid_};
  std::vector<pid_t> pids;
  std::ifstream in(dir_ + "/pids");
  for (long p; in >> p;) pids.push_back(pid_t(p));
  return pids;
}

void PulseDaemon::Stop() { Kill(SIGTERM); }

void PulseDaemon::Kill(int signal) {
  if (pid_ <= 0) return;
  kill(kind_ == Kind::PulseAudio ? pid_ : -pid_, signal);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      NoteServerGroup();
      return;
    }
    SleepMs(50);
  }
  kill(kind_ == Kind::PulseAudio ? pid_ : -pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  NoteServerGroup();
}

bool PulseDaemon::Restart() {
  Kill(SIGTERM);
  ready_ = kind_ == Kind::PulseAudio ? StartPulseAudio() : StartPipeWire();
  return ready_;
}

}  // namespace tlb::testing
