#pragma once
// The chapters' music: one loop per chapter ("Meadow", "Candy", "Lagoon",
// "Twilight"), composed by rule from a few choices per chapter (tempo, key,
// chord progression, instruments) with a fixed seed for the tune, and rendered
// with the sound-effect synthesiser on first use. The same name always gives
// the same samples; a loop ends where it begins, so it plays round without a
// seam. Tracks are rendered at a lower rate than the mix (they hold no high
// partials) and normalised to one loudness.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Gloopa {

class MusicTracks {
  public:
    /// RMS every track is rendered to (full scale 1).
    static constexpr float kLoopRms = 0.12f;
    /// The loop of that name, rendered on the first call; null for an unknown name.
    static std::shared_ptr<const platform::AudioClip> Get(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace Gloopa
