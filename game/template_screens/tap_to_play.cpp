/*
 * Keeps waitingForTap in step with visibility: Show sets it, Hide clears it, and HandleTap ignores
 * presses while it is false. Awake ends in Show, so the overlay starts out waiting.
 */
#include "game/template_screens/tap_to_play.h"

#include "platform/core/reflect.h"
#include "platform/ui/button.h"

namespace Gloopa {

void TapToPlay::Show() {
    waitingForTap = true;
    ScreenUI::Show();
}

void TapToPlay::Hide() {
    waitingForTap = false;
    ScreenUI::Hide();
}

void TapToPlay::Awake() {
    if (platform::Button* b = tapButton.Get()) b->onClick.AddListener(this, [this] { HandleTap(); });
    Show();
}

void TapToPlay::OnDestroy() {
    // The listener captures this object, so it must not stay on a button that outlives the
    // overlay.
    if (platform::Button* b = tapButton.GetEvenIfDying()) b->onClick.RemoveListener(this);
}

void TapToPlay::HandleTap() {
    if (!waitingForTap) return;
    OnTapped.Raise();
    Hide();
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::TapToPlay, "TapToPlay") {
    t.Base("ScreenUI");
    t.Field("waitingForTap", &Gloopa::TapToPlay::waitingForTap);
    t.Field("tapButton", &Gloopa::TapToPlay::tapButton);
}
