/*
 * Awake subscribes Show to the flow's loss and keeps the subscription in loseSub_; ResetLevel
 * raises its event before calling the flow's reset.
 */
#include "game/template_screens/lose_screen.h"

#include "platform/core/reflect.h"

namespace Gloopa {

void LoseScreen::Awake() {
    loseSub_ = ChapterFlow::OnLoseGame(
        this, [this] { Show(); }, this);
}

void LoseScreen::ResetLevel() {
    OnRetryButton.Raise();
    ChapterFlow::ResetLevel();
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::LoseScreen, "LoseScreen") {
    t.Base("ScreenUI");
    t.Method("ResetLevel", &Gloopa::LoseScreen::ResetLevel);
}
