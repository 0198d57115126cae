/*
 * Starts a named track on the world's mixer and keeps the music switch in the preference store.
 * The stored switch is the lasting state: SetMusicOn writes it and Start copies it to the mixer.
 */
#include "game/audio/music_player.h"

#include "game/audio/music_tracks.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa {

GLOOPA_COMPONENT(MusicPlayer, "MusicPlayer") {
    t.Field("track", &MusicPlayer::track);
    t.Field("gain", &MusicPlayer::gain);
    t.Field("fadeSeconds", &MusicPlayer::fadeSeconds);
}

bool MusicPlayer::MusicOn() { return platform::PreferenceStore::GetInt(kMusicKey, 1) != 0; }

void MusicPlayer::SetMusicOn(bool on) {
    platform::PreferenceStore::SetInt(kMusicKey, on ? 1 : 0);
    // With no current world only the preference changes, and the next Start picks it up.
    if (platform::World* w = platform::World::Current())
        w->System<platform::AudioSystem>().mixer().SetMusicMuted(!on);
}

void MusicPlayer::Start() {
    platform::World* w = world();
    if (!w) return;
    auto& audio = w->System<platform::AudioSystem>();
    // Music that is switched off is muted, not skipped: the track still starts below, so
    // SetMusicOn(true) only has to unmute it.
    audio.mixer().SetMusicMuted(!MusicOn());
    if (!audio.hasOutput()) return;  // nobody listens: render nothing
    auto clip = MusicTracks::Get(track);
    if (!clip) {
        platform::Log::Warning("MusicPlayer on '" + gameObject()->name() + "': no music track named '" +
                               track + "'");
        return;
    }
    audio.mixer().PlayMusic(std::move(clip), gain, fadeSeconds);
}

}  // namespace Gloopa
