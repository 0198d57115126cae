/*
 * Moves a piece through its states from trigger contacts, setting each flag before raising the
 * matching event so that a repeated contact cannot report twice.
 */
#include "game/stage/debris.h"

#include "platform/core/layers.h"
#include "platform/core/reflect.h"

namespace Gloopa {

GLOOPA_COMPONENT(Debris, "Debris") {}

void Debris::OnTriggerEnter(platform::Component* other) {
    if (!other || sucked) return;
    if (!collected) {
        if (!other->gameObject()->CompareTag("Player")) return;
        collected = true;
        const int layer = platform::Layers::NameToLayer("Debris");
        if (layer >= 0) gameObject()->SetLayer(layer);
        OnCollected.Raise(transform());
        // One contact makes at most one step; the intake needs a later one.
        return;
    }
    if (!other->gameObject()->CompareTag("Debris")) return;
    sucked = true;
    OnSucked.Raise(transform());
}

}  // namespace Gloopa
