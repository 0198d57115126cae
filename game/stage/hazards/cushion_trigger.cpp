/*
 * Passes the ball's entry into and exit from the trigger on to an animator as two separate
 * triggers; anything not tagged Player is ignored, and without an animator nothing happens.
 */
#include "game/stage/hazards/cushion_trigger.h"

#include "platform/anim/animator.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(CushionTrigger, "CushionTrigger") {}

void CushionTrigger::Awake() { anim.Reset(GetComponentInChildren<platform::Animator>(true)); }

void CushionTrigger::OnTriggerEnter(platform::Component* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (auto* a = anim.Get()) a->SetTrigger("enter");
}

void CushionTrigger::OnTriggerExit(platform::Component* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (auto* a = anim.Get()) a->SetTrigger("exit");
}

}  // namespace Gloopa
