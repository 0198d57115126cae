/*
 * Filters trigger contacts down to objects tagged "Player" and invokes the authored event for
 * each; no state is kept, so re-entering fires again.
 */
#include "game/stage/triggers/event_trigger.h"

#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(EventTrigger, "EventTrigger") {
    t.Field("OnPlayerEnterTrigger", &EventTrigger::OnPlayerEnterTrigger);
}

void EventTrigger::OnTriggerEnter(platform::Component* other) {
    if (other && other->gameObject()->CompareTag("Player")) OnPlayerEnterTrigger.Invoke();
}

}  // namespace Gloopa
