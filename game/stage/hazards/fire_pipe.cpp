#include "game/stage/hazards/fire_pipe.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace Gloopa {

GLOOPA_COMPONENT(FirePipe, "FirePipe") {
    t.Field("fire", &FirePipe::fire);
    t.Field("timeToActivate", &FirePipe::timeToActivate);
}

void FirePipe::Start() { timer = timeToActivate; }

void FirePipe::Update() {
    timer -= platform::Time::deltaTime();
    if (timer > 0.f) return;
    if (platform::SceneObject* f = fire.Get()) f->SetActive(!f->activeSelf());
    // The overshoot of the last frame is dropped, so the period drifts by up
    // to one frame per switch; nobody can see that on a flame.
    timer = timeToActivate;
}

}  // namespace Gloopa
