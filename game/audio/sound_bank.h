#pragma once
// The game's sound effects, synthesised once on first use (the game ships no
// sound files): "bounce", "coin", "spike", "cushion", "button", "door",
// "shape", "win", "click", "pipe_in", "pipe_out", "hatch", "wall_hole",
// "refuse", "machine_in", "machine_out", "floor_break", "fire_warm", "wrong"
// and "coin_tick".
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Gloopa {

class SoundBank {
  public:
    /// The clip of that name, or null for an unknown name.
    static std::shared_ptr<const platform::AudioClip> Get(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace Gloopa
