/*
 * Implements the latch on the single flag `activated`, which decides whether an activation is
 * announced.
 */
#include "game/stage/triggers/stage_trigger.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(StageTrigger, "StageTrigger") { t.Method("Deactivate", &StageTrigger::Deactivate); }

void StageTrigger::ActivateTrigger() {
    if (activated) return;
    // Set before the raise, so a listener that activates the trigger again returns early and one
    // that deactivates it is not overwritten.
    activated = true;
    OnTriggerActivated.Raise(this);
}

void StageTrigger::Deactivate() {
    platform::Log::Info("Deactivating button " + name());
    activated = false;
}

}  // namespace Gloopa
