#include "game/stage/hazards/win_visual.h"

#include "game/stage/gameplay_manager.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(WinVisual, "WinVisual") {
    t.Field("visual", &WinVisual::visual);
    t.Method("Show", &WinVisual::Show);
    t.Method("Hide", &WinVisual::Hide);
}

void WinVisual::Start() {
    Hide();
    GameplayManager::OnLevelEnded.Add(this, &WinVisual::Show);
}

void WinVisual::Show() {
    if (platform::SceneObject* v = visual.Get()) v->SetActive(true);
    // Reacts once: later level ends change nothing.
    GameplayManager::OnLevelEnded.Remove(this, &WinVisual::Show);
}

void WinVisual::Hide() {
    if (platform::SceneObject* v = visual.Get()) v->SetActive(false);
}

void WinVisual::OnDestroy() { GameplayManager::OnLevelEnded.Remove(this, &WinVisual::Show); }

}  // namespace Gloopa
