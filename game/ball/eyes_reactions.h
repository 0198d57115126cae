#pragma once
// The eyes of a shape visual: blink on every bounce, close on death.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace platform {
class Animator;
}

namespace Gloopa {

class EyesReactions : public platform::Component {
  public:
    /// The animator on this object, taken on start.
    platform::Ref<platform::Animator> anim;

    void Start() override;
    void OnDestroy() override;

    void BallDeath(platform::Vec3 position);
    void BallBounce(platform::Vec3 position);
    void BallMove(float speed);

  private:
    std::vector<platform::Subscription> subs_;
};

}  // namespace Gloopa
