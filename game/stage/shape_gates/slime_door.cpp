/*
 * Opens or closes the door on each shape announcement by comparing the new shape with the wanted
 * one. The open state follows the shape, while the separate active flag is changed only through
 * its setter once the door is awake.
 */
#include "game/stage/shape_gates/slime_door.h"

#include "game/ball/jelly_shaper.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(SlimeDoor, "SlimeDoor") {
    t.Field("shapeToEnter", &SlimeDoor::shapeToEnter);
    t.Field("openedVFX", &SlimeDoor::openedVFX);
    t.Field("anim", &SlimeDoor::anim);
}

void SlimeDoor::Awake() {
    shapeSub_ = JellyShaper::OnSlimeShapeUpdate.Subscribe(this, &SlimeDoor::HandleSlimeShapeUpdated);
    active = true;
}

void SlimeDoor::HandleSlimeShapeUpdated(JellyShapeType shape) {
    if (shape == shapeToEnter)
        Open();
    else
        Close();
}

void SlimeDoor::Open() {
    // Recorded before the animator is looked up, so a door without one still reports its state
    // correctly.
    open_ = true;
    if (platform::Animator* a = anim.Get()) a->SetBool("Open", true);
    if (platform::SceneObject* fx = openedVFX.Get()) fx->SetActive(true);
}

void SlimeDoor::Close() {
    open_ = false;
    if (platform::Animator* a = anim.Get()) a->SetBool("Open", false);
    // Closing shows the effect as well, exactly as opening does.
    if (platform::SceneObject* fx = openedVFX.Get()) fx->SetActive(true);
}

}  // namespace Gloopa
