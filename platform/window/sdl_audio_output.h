#pragma once
// Plays the mixer through an SDL audio device (mono, 16-bit, 48 kHz).
//
// Two clocks: a run with free frame times lets the device pull the mix on its
// own thread (real time). A run with a fixed frame duration (headless,
// screenshots) hands the device exactly one frame of samples per frame, and
// the device thread waits for them, so what is played (or written by SDL's
// disk driver) lines up sample for sample with game time.
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"

namespace platform {

enum class AudioClockMode { RealTime, FollowGameTime };

/// Opens the default SDL audio device; null (and `whyNot` set) when there is
/// none, in which case the game stays silent.
std::unique_ptr<AudioOutput> OpenSdlAudio(Mixer& mixer, AudioClockMode mode, std::string& whyNot);

}  // namespace platform
