#pragma once
// The SDL audio outputs behind the mixers: one for sounds, one for music.
#include <cstdint>
#include <memory>

#include "platform/media/audio_device.h"

namespace tlb {

// On a sound server, the block of the output for the sounds that answer a
// child at once (93 ms): a sound starts on a quiet stream within a few
// milliseconds whatever its block, and the block is what the stream holds in
// reserve against the program's thread being late.
inline constexpr int kQuickBlockFrames = 4096;

struct SdlAudioOptions {
  // The quick output's block on a sound server. Other sizes are for measuring;
  // 0 plays every sound on the long output, for the same.
  int quickBlockFrames = kQuickBlockFrames;
  // Holds each device the keeper opens this long between opening and
  // starting it, on its first try, as a busy machine may: SDL's thread then
  // passes the device paused. For tests.
  int holdFirstStartMs = 0;
};

// Opens the default audio device. When none can be opened, opens a silent
// output that keeps real time instead (saying so once on standard error), so
// that media players still play.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(const SdlAudioOptions& options = {});

// The output's rate and block size in frames, for measurements; false for a
// device that is not this one.
bool SdlAudioFormat(AudioDevice* device, int& rate, int& blockFrames);
// The same for the output the MIDI songs play on; false when they play on the
// sound output above (or the device is not this one).
bool SdlMusicFormat(AudioDevice* device, int& rate, int& blockFrames);

// On a sound server the output for sounds that must start at once opens when
// such a sound plays and closes after this long with nothing on it.
inline constexpr int64_t kSoundOutputQuietCloseUs = 3'000'000;
// True while that output is open (on other outputs it is always open); false
// for a device that is not this one.
bool SdlSoundOutputOpen(AudioDevice* device);

}  // namespace tlb
