#pragma once
// The older coin: plays a "Collect" animation and goes away a moment after it
// was taken, counting once however often the ball touches it meanwhile. Its
// announcement carries the coin's position too; nothing in the game listens.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace platform {
class Animator;
}

namespace Gloopa::CoinUI::Deprecated {

class Collectable : public platform::Component {
  public:
    /// An older coin was taken: its value and its world position.
    static inline platform::Event<int, platform::Vec3> OnCollectableCollected{
        "CoinUI.Deprecated.Collectable.OnCollectableCollected"};

    int value = 1;
    platform::Ref<platform::SceneObject> collectFX;
    platform::Ref<platform::Animator> anim;
    /// Seconds (scaled) from pickup to removal.
    float delayToDestroyCoin = 0.5f;
    bool collected = false;

    void Start() override;
    void OnTriggerEnter(platform::Component* other) override;
    /// Removes the coin and its collect effect.
    void DeactivateVisual();

  private:
    void Collect();
};

}  // namespace Gloopa::CoinUI::Deprecated
