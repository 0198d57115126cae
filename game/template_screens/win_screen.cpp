/*
 * Awake subscribes Show to the flow's win and keeps the subscription in winSub_; LoadNextLevel
 * raises its event before calling the flow's own LoadNextLevel.
 */
#include "game/template_screens/win_screen.h"

#include "platform/core/reflect.h"

namespace Gloopa {

void WinScreen::Awake() {
    winSub_ = ChapterFlow::OnWinGame(
        this, [this] { Show(); }, this);
}

void WinScreen::LoadNextLevel() {
    OnNextButton.Raise();
    ChapterFlow::LoadNextLevel();
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::WinScreen, "WinScreen") {
    t.Base("ScreenUI");
    t.Method("LoadNextLevel", &Gloopa::WinScreen::LoadNextLevel);
}
