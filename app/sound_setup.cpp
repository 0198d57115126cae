#include "app/sound_setup.h"

#include "app/options.h"
#include "game/audio/music_player.h"
#include "game/audio/music_tracks.h"
#include "game/audio/sound_bank.h"
#include "game/audio/sound_effects.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#ifdef GLOOPA_HAS_WINDOW
#include "platform/window/sdl_audio_output.h"
#endif

namespace gloopa_app {

void OpenSound(platform::World& world, const Options& opts) {
    if (opts.headless && !opts.sound) return;
#ifdef GLOOPA_HAS_WINDOW
    // Fixed-frame runs (headless, screenshots) feed the device one frame of
    // samples per frame, so the sound follows game time exactly.
    const bool fixedFrames = opts.headless || !opts.screenshotPath.empty();
    auto& audio = world.System<platform::AudioSystem>();
    std::string whyNot;
    auto out = platform::OpenSdlAudio(
        audio.mixer(),
        fixedFrames ? platform::AudioClockMode::FollowGameTime : platform::AudioClockMode::RealTime, whyNot);
    if (!out) {
        platform::Log::Info("Sound: no audio device (" + whyNot + "); the game plays silently");
        return;
    }
    audio.SetOutput(std::move(out));
#else
    platform::Log::Info("Sound: built without SDL; the game plays silently");
#endif
}

void PrepareSceneSound(platform::World& world) {
    // The players render nothing without an output, nor does this.
    if (!world.System<platform::AudioSystem>().hasOutput()) return;
    for (const Gloopa::MusicPlayer* player : world.FindObjectsOfType<Gloopa::MusicPlayer>(true))
        Gloopa::MusicTracks::Get(player->track);
    // The effects are rendered all at once, on the first one asked for.
    if (!world.FindObjectsOfType<Gloopa::SoundEffects>(true).empty()) Gloopa::SoundBank::Names();
}

}  // namespace gloopa_app
