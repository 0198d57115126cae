#include "game/audio/sound_toggle.h"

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

void SoundToggle::Toggle() {
    SoundEffects::SetMuted(!SoundEffects::Muted());
    ShowState();
}

void SoundToggle::ShowState() {
    if (auto* l = label.Get()) l->text = SoundEffects::Muted() ? offText : onText;
}

}  // namespace Gloopa
