/*
 * Takes a coin once when something tagged "Player" enters its trigger, then removes it after a
 * delay. Collect starts the animation and the effect, announces the pickup and schedules
 * DeactivateVisual, which destroys both objects.
 */
#include "game/coin_ui/deprecated/collectable.h"

#include "maker/generic_routines.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::CoinUI::Deprecated {

GLOOPA_COMPONENT(Collectable, "Deprecated.Collectable") {
    t.Field("value", &Collectable::value);
    t.Field("collectFX", &Collectable::collectFX);
    t.Field("anim", &Collectable::anim);
    t.Field("delayToDestroyCoin", &Collectable::delayToDestroyCoin);
    t.Method("DeactivateVisual", &Collectable::DeactivateVisual);
}

void Collectable::Start() { collected = false; }

void Collectable::OnTriggerEnter(platform::Component* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Collect();
}

void Collectable::Collect() {
    if (collected) return;
    // Set before the event is raised, so a listener or a second touch during the delay cannot
    // count the coin again.
    collected = true;
    if (auto* a = anim.Get()) a->SetTrigger("Collect");
    if (platform::SceneObject* fx = collectFX.Get()) {
        // Detached with its world placement kept. Destroying the coin no longer takes the effect
        // along, so DeactivateVisual destroys it separately.
        fx->transform()->SetParent(nullptr, true);
        fx->SetActive(true);
    }
    OnCollectableCollected.Raise(value, transform()->position());
    MorvoResources::MorvoUtils::GenericRoutines::DoAfterTime(
        delayToDestroyCoin, [this] { DeactivateVisual(); }, this);
}

void Collectable::DeactivateVisual() {
    if (platform::SceneObject* fx = collectFX.Get()) platform::Destroy(fx);
    platform::Destroy(gameObject());
}

}  // namespace Gloopa::CoinUI::Deprecated
