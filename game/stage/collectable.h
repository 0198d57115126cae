#pragma once
// A coin on a stage. The ball (tag "Player") entering its trigger takes it:
// the optional collect effect is left behind where the coin was, the coin's
// value is announced and the coin is removed.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class Collectable : public platform::Component {
  public:
    /// A coin was taken; the argument is its value.
    static inline platform::Event<int> OnCollectableCollected{"Collectable.OnCollectableCollected"};

    /// Coins this pickup is worth.
    int value = 1;
    /// Effect shown where the coin was taken (optional).
    platform::Ref<platform::SceneObject> collectFX;

    void OnTriggerEnter(platform::Component* other) override;
};

}  // namespace Gloopa
