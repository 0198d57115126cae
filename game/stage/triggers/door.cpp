/*
 * Links a door to one stage trigger at creation and plays its opening animation and effect
 * whenever that trigger activates; nothing here closes it again.
 */
#include "game/stage/triggers/door.h"

#include "game/stage/authoring_warning.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(Door, "Door") {
    t.Field("openTrigger", &Door::openTrigger);
    t.Field("openedVFX", &Door::openedVFX);
}

void Door::Awake() {
    if (StageTrigger* t = openTrigger.Get())
        links_.Add(t, t->OnTriggerActivated, this, &Door::Open);
    else
        WarnAuthoring(this, "has no openTrigger; it never opens");
    // An animator on the door's own object wins over one on a child.
    platform::Animator* a = GetComponent<platform::Animator>();
    if (!a) a = GetComponentInChildren<platform::Animator>();
    anim.Reset(a);
}

void Door::Open(StageTrigger*) {
    // Counts every activation, even when the door has no animator or effect.
    ++timesOpened;
    if (platform::Animator* a = anim.Get()) a->SetTrigger("open");
    if (platform::SceneObject* fx = openedVFX.Get()) fx->SetActive(true);
}

}  // namespace Gloopa
