/*
 * Runs pactl against the private server through RunWithEnv and parses its text. SinkInputs
 * underlies the count, single-stream and waiting helpers, each of which gives -1 when pactl cannot
 * be run.
 */
#include "tests/support/sink_queries.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/monotonic_clock.h"

namespace tlb::testing {

std::optional<SinkLatency> ReadSinkLatency(const PulseEnv& env, const std::string& sink) {
  std::string out;
  if (!RunWithEnv(env, "pactl list sinks", out)) return std::nullopt;
  std::istringstream in(out);
  bool ours = false;
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) continue;
    line = line.substr(at);
    // Each "Sink #" header starts a new block, so a latency line is taken only after the named
    // sink's Name line in the same block.
    if (line.rfind("Sink #", 0) == 0) ours = false;
    if (line.rfind("Name: ", 0) == 0) ours = line.substr(6) == sink;
    double current = 0, configured = 0;
    // Microseconds to milliseconds: 25000 usec gives 25.
    if (ours && std::sscanf(line.c_str(), "Latency: %lf usec, configured %lf usec", &current, &configured) == 2)
      return SinkLatency{current / 1000.0, configured / 1000.0};
  }
  return std::nullopt;
}

std::optional<std::vector<int>> SinkInputs(const PulseEnv& env) {
  std::string out;
  if (!RunWithEnv(env, "pactl list short sink-inputs", out)) return std::nullopt;
  std::istringstream in(out);
  std::vector<int> ids;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) ids.push_back(std::atoi(line.c_str()));
  return ids;
}

int CountSinkInputs(const PulseEnv& env) {
  const auto ids = SinkInputs(env);
  return ids ? int(ids->size()) : -1;
}

int OnlySinkInput(const PulseEnv& env) {
  const auto ids = SinkInputs(env);
  return ids && ids->size() == 1 ? ids->front() : -1;
}

int WaitForOnlySinkInput(const PulseEnv& env, double withinS) {
  int id = -1;
  // Sleeps before each look, withinS * 10 times: 2 s gives 20 looks. Below 0.1 s it never looks
  // and returns -1.
  for (int i = 0; i < int(withinS * 10) && id < 0; ++i) {
    SleepS(0.1);
    id = OnlySinkInput(env);
  }
  return id;
}

}  // namespace tlb::testing
