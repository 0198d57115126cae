/*
 * Works out each frame, from the watched pipe's timer and flame, whether the warm-up object should
 * be active, and raises the event only when that state changes to on.
 */
#include "game/stage/hazards/fire_warm_up.h"

#include "game/stage/hazards/fire_pipe.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(FireWarmUp, "FireWarmUp") {
    t.Field("pipe", &FireWarmUp::pipe);
    t.Field("warmUp", &FireWarmUp::warmUp);
    t.Field("warmUpTime", &FireWarmUp::warmUpTime);
}

void FireWarmUp::Awake() {
    if (!pipe) pipe.Reset(GetComponent<FirePipe>());
}

void FireWarmUp::LateUpdate() {
    platform::SceneObject* w = warmUp.Get();
    const FirePipe* p = pipe.Get();
    if (!w || !p) return;
    const platform::SceneObject* fire = p->fire.Get();
    const bool lit = fire && fire->activeSelf();
    // The timer also runs while the flame burns, so a lit flame rules the warm-up out. Unlit with
    // warmUpTime 0.9, a timer of 1.0 gives false and 0.8 gives true.
    const bool on = !lit && p->timer <= warmUpTime;
    if (w->activeSelf() == on) return;
    w->SetActive(on);
    if (on) OnWarmUpStarted.Raise(w->transform()->position());
}

}  // namespace Gloopa
