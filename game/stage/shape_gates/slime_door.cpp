#include "game/stage/shape_gates/slime_door.h"

#include "game/ball/jelly_shaper.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(SlimeDoor, "SlimeDoor") {
    t.Field("shapeToEnter", &SlimeDoor::shapeToEnter);
    t.Field("openedVFX", &SlimeDoor::openedVFX);
    t.Field("anim", &SlimeDoor::anim);
    t.Field("active", &SlimeDoor::active);
}

void SlimeDoor::Awake() {
    shapeSub_ = JellyShaper::OnSlimeShapeUpdate.Subscribe(this, &SlimeDoor::HandleSlimeShapeUpdated);
    active = true;
}

void SlimeDoor::HandleSlimeShapeUpdated(JellyShapeType shape) { SetOpen(shape == shapeToEnter); }

void SlimeDoor::SetOpen(bool open) {
    if (platform::Animator* a = anim.Get()) a->SetBool("Open", open);
    // Closing shows the effect too, exactly as opening does.
    if (platform::SceneObject* vfx = openedVFX.Get()) vfx->SetActive(true);
}

}  // namespace Gloopa
