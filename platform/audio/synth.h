#pragma once
// Builds short sound effects from tones and noise, so the game ships no sound
// files: each clip is the sum of a few partials, each with its own start,
// length, waveform, pitch sweep and attack/decay envelope.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Partial {
    float start = 0;       // seconds from the clip's start
    float seconds = 0.2f;  // length
    Wave wave = Wave::Sine;
    float fromHz = 440;  // frequency at the start ...
    float toHz = 440;    // ... and at the end (exponential sweep)
    float gain = 0.5f;
    float attack = 0.005f;   // seconds of linear fade-in
    float decay = 0.1f;      // time constant of the exponential fade-out; <= 0: none
    float vibratoHz = 0;     // frequency wobble, in Hz ...
    float vibratoDepth = 0;  // ... and as a fraction of the frequency
};

/// Renders the partials into one clip; it lasts until the last partial ends.
AudioClip Synthesize(const std::string& name, const std::vector<Partial>& partials, int sampleRate = 48000);

/// Renders the partials as a loop `loopSeconds` long: whatever rings past the
/// end (a last note's tail) is added back onto the start, so the clip plays
/// round without a seam.
AudioClip SynthesizeLoop(const std::string& name, const std::vector<Partial>& partials, float loopSeconds,
                         int sampleRate = 48000);

}  // namespace platform
