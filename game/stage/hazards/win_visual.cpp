/*
 * Switches one object off at the start and on again when the level-won event arrives, holding its
 * subscription only until then.
 */
#include "game/stage/hazards/win_visual.h"

#include "game/stage/gameplay_manager.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(WinVisual, "WinVisual") {
    t.Field("visual", &WinVisual::visual);
    t.Method("Show", &WinVisual::Show);
    t.Method("Hide", &WinVisual::Hide);
}

// A Hide called before the win keeps the subscription, so the win still shows the object; a Show
// called early uses it up.
void WinVisual::Start() {
    Hide();
    sub_ = GameplayManager::OnLevelEnded.Subscribe(this, &WinVisual::Show);
}

void WinVisual::Show() {
    if (platform::SceneObject* v = visual.Get()) v->SetActive(true);
    // Reacts once: later level ends change nothing.
    sub_.Reset();
}

void WinVisual::Hide() {
    if (platform::SceneObject* v = visual.Get()) v->SetActive(false);
}

void WinVisual::OnDestroy() { sub_.Reset(); }

}  // namespace Gloopa
