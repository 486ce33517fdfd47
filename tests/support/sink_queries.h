#pragma once
// What a private server says of its null sink and the streams playing on it,
// asked with pactl.
#include <optional>
#include <string>
#include <vector>

#include "tests/support/pulse_daemon.h"

namespace tlb::testing {

// What `pactl list sinks` says of the sink's latency: "Latency: X usec, configured Y usec".
struct SinkLatency {
  double currentMs = 0;
  double configuredMs = 0;
};
std::optional<SinkLatency> ReadSinkLatency(const PulseEnv& env, const std::string& sink);

// The indexes of the streams playing on the server (`pactl list short
// sink-inputs`); nullopt when it cannot be asked.
std::optional<std::vector<int>> SinkInputs(const PulseEnv& env);
// How many streams play on the server; -1 when it cannot be asked.
int CountSinkInputs(const PulseEnv& env);
// The index of the one stream playing on the server; -1 unless there is exactly one.
int OnlySinkInput(const PulseEnv& env);
// Waits up to `withinS`, looking every tenth of a second, until one stream
// alone plays on the server (as the music's does once an output for quick
// sounds has closed after its quiet spell); its index, or -1 when none did.
int WaitForOnlySinkInput(const PulseEnv& env, double withinS);

}  // namespace tlb::testing
