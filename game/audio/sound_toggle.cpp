/*
 * Flips one of two stored switches, music or effects, and shows its state on a label. The state is
 * read back through On() each time, so the component keeps no copy of it.
 */
#include "game/audio/sound_toggle.h"

#include "game/audio/music_player.h"
#include "game/audio/sound_effects.h"
#include "platform/core/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace Gloopa {

GLOOPA_COMPONENT(SoundToggle, "SoundToggle") {
    t.Field("button", &SoundToggle::button);
    t.Field("label", &SoundToggle::label);
    t.Field("onText", &SoundToggle::onText);
    t.Field("offText", &SoundToggle::offText);
    t.Field("music", &SoundToggle::music);
    t.Method("Toggle", &SoundToggle::Toggle);
}

void SoundToggle::Awake() {
    if (!button) button.Reset(GetComponent<platform::Button>());
    if (auto* b = button.Get()) b->onClick.AddListener(this, [this] { Toggle(); });
    ShowState();
}

void SoundToggle::OnDestroy() {
    if (auto* b = button.Get()) b->onClick.RemoveListener(this);
}

bool SoundToggle::On() const { return music ? MusicPlayer::MusicOn() : !SoundEffects::Muted(); }

void SoundToggle::Toggle() {
    // The two setters take opposite senses: music is given the new "on" state, while SetMuted is
    // given the current one, so sound that is on becomes muted.
    if (music)
        MusicPlayer::SetMusicOn(!On());
    else
        SoundEffects::SetMuted(On());
    ShowState();
}

void SoundToggle::ShowState() {
    if (auto* l = label.Get()) l->text = On() ? onText : offText;
}

}  // namespace Gloopa
