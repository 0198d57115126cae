#include "game/stage/collectable.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa {

GLOOPA_COMPONENT(Collectable, "Collectable") {
    t.Field("value", &Collectable::value);
    t.Field("collectFX", &Collectable::collectFX);
}

void Collectable::OnTriggerEnter(platform::Component* other) {
    // A coin whose removal is already pending was taken earlier in this step.
    if (!other || !gameObject()->IsAlive()) return;
    if (!other->gameObject()->CompareTag("Player")) return;
    if (platform::SceneObject* fx = collectFX.Get()) {
        fx->transform()->SetParent(nullptr, true);
        fx->SetActive(true);
    }
    OnCollectableCollected.Raise(value);
    platform::Destroy(gameObject());
}

}  // namespace Gloopa
