#pragma once
// Starts the level's chapter music: sits on the level and names its track.
// The track carries on across levels of the same chapter and fades into the
// next chapter's. Nothing is rendered when the game has no sound device. The
// MUSIC switch is its own preference ("Music": 1 or absent plays, 0 is off),
// apart from the effects' SOUND switch.
#include <string>

#include "platform/core/component.h"

namespace Gloopa {

class MusicPlayer : public platform::Component {
  public:
    /// One of MusicTracks' names.
    std::string track = "Meadow";
    /// Gain of the loop in the mix.
    float gain = 0.45f;
    /// Seconds the change from another chapter's track takes.
    float fadeSeconds = 1.f;

    static constexpr const char* kMusicKey = "Music";
    static bool MusicOn();
    /// Stores the switch and applies it to the running mixer.
    static void SetMusicOn(bool on);

    void Start() override;
};

}  // namespace Gloopa
